// The settings of the views' GL drawing ("FBOBufferSize=", "LineWidth=", the background and
// outer colours, the tag settings) and the fixed GL set-up steps of a view's first paint.
// The GL objects the views share are those of their context's owner (view/gui/GLShared.h).
#pragma once

#include "common/ConfItem.h"
#include "common/ConfItemGroup.h"

#include <string>

#include <wx/string.h>

class ColorCurve_cls;
class ParamTextStream_cls;

/// "FBOBufferSize=" (unsigned, "3": index into 256, 512, 1024, 2048, 4096) and
/// "LineWidth=" (float, "5").
struct RenderConfig_cls {
    ConfItemGroup_cls group;
    ConfItemUINT_cls bufferSizeIndex;
    ConfItemFLOAT_cls lineWidth;
};
extern RenderConfig_cls GoRenderConfig;

/// The views' background colour ("BGColor", constant "0 0 0 0"); null before the first
/// CreateGLResources, then kept for the process.
extern ColorCurve_cls* GpBGColor;
/// The colour around a composed picture ("OutColor", constant "0 0 0 0"); as GpBGColor.
extern ColorCurve_cls* GpOutColor;

/// Offers a settings line to the render settings, then to BGColor and OutColor (which may
/// read their curve blocks from `stream`), then to the tag settings. GUI thread.
void ReadGLSettings(ParamTextStream_cls& stream, const std::string& line);
/// The render settings' lines, BGColor's, OutColor's and the tag settings' text, in this
/// order (empty before the first CreateGLResources).
wxString WriteGLSettings();

/// Registers the render settings and makes the BGColor, OutColor and tag settings records,
/// once per process (the settings files read and write them whether views exist or not).
/// Called by the main frame; no GL call.
void CreateGLResources();
/// The buffer size of "FBOBufferSize=", values above 4 taken as 4 (4096).
int RenderBufferSize();

/// The side of the square buffers a fisheye or panorama view composes its picture from,
/// and a capture of such a view draws into: kWideBufferSide unless set otherwise.
constexpr int kWideBufferSide = 4096;
int WideBufferSide();
/// Sets WideBufferSide (a power of two from 256 to 4096). The window tests compose at 1024
/// unless a test looks at the full size: at 4096 each paint of a wide view fills four
/// buffers of 16 M pixels, the dearest work of those tests under a software driver.
/// GUI thread.
void SetWideBufferSide(int side);

/// glutInit once per process (when a display exists).
void InitGlutOnce();
/// Clear colour (0,0,0,1), stencil 0, back-face culling, depth test, lighting, no colour
/// material, line stipple 2 / 0xAAAA.
void SetDefaultGLState();
