// The orientation indicator in a view's lower left corner: three coloured arrows turned
// like the view camera, rendered into a 256 x 256 off-screen buffer and shown at 64 x 64.
#pragma once

#include <memory>

#include "common/GLCamera.h"
#include "view/gui/GLNameRegistry.h"

class GLTexture_cls;
class wxWindow;
struct SceneLists_cls;

/// One per view. GUI thread with the shared context current.
class AxisIndicator_cls {
public:
    /// `lists`: the display lists of the context the indicator draws in (the arrow heads),
    /// borrowed; they outlive the indicator.
    AxisIndicator_cls(wxWindow* owner, SceneLists_cls& lists);
    ~AxisIndicator_cls();
    AxisIndicator_cls(const AxisIndicator_cls&) = delete;
    AxisIndicator_cls& operator=(const AxisIndicator_cls&) = delete;

    /// Renders the arrows for the view camera's orientation into the buffer (made on first
    /// use). The framebuffer binding, viewport, matrices and attributes are restored.
    /// Without framebuffer objects the camera is only kept, and Draw draws the arrows
    /// straight into the view.
    void Render(const GLCamera_cls& viewCamera);
    /// Shows the indicator as a 64 x 64 square with its lower left corner at (32, 0) of a
    /// viewWidth x viewHeight view (the 2-D pass). Attributes are restored.
    void Draw(int viewWidth, int viewHeight);

    /// Gives the buffer up (its names go to their context's registry; no GL call).
    void ReleaseBuffer();

    wxWindow* owner;  ///< the view, borrowed

private:
    bool EnsureBuffer();
    void DrawArrows(int size) const;

    SceneLists_cls& lists_;
    std::unique_ptr<GLTexture_cls> colour_;
    GLName_cls framebuffer_{GLNameKind::Framebuffer};
    GLName_cls depthBuffer_{GLNameKind::Renderbuffer};
    bool bufferFailed_ = false;  ///< the driver refused the buffer: draw straight into the view
    bool rendered_ = false;
    GLCamera_cls camera_;
};
