// The views' render settings (GoRenderConfig, the wide buffers' side) live as long as the
// process, registered with their defaults by the first frame: a test that changes them keeps
// the registered values and puts them back, so that no later shell draws with what it left.
#pragma once

#include "view/gui/GLResources.h"

namespace testsupport {

/// Registers the render settings when no frame has yet (a value read before then is not the
/// setting's), keeps "FBOBufferSize=", "LineWidth=" and WideBufferSide as they are, and puts
/// them back when destroyed.
class KeptRenderSettings {
public:
    KeptRenderSettings() : m_bufferSizeIndex((CreateGLResources(), GoRenderConfig.bufferSizeIndex.value)),
                           m_lineWidth(GoRenderConfig.lineWidth.value), m_wideSide(WideBufferSide()) {}
    ~KeptRenderSettings() {
        GoRenderConfig.bufferSizeIndex.value = m_bufferSizeIndex;
        GoRenderConfig.lineWidth.value = m_lineWidth;
        SetWideBufferSide(m_wideSide);
    }
    KeptRenderSettings(const KeptRenderSettings&) = delete;
    KeptRenderSettings& operator=(const KeptRenderSettings&) = delete;

private:
    unsigned m_bufferSizeIndex;
    float m_lineWidth;
    int m_wideSide;
};

}  // namespace testsupport
