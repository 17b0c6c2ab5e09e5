// Rendering and showing the orientation indicator.
#include "view/gui/AxisIndicator.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/gui/GLEntryPoints.h"
#include "common/GLProjection.h"
#include "view/gui/GLTexture.h"
#include "view/gui/SceneLists.h"
#include "view/gui/ScreenQuad.h"
#include "view/gui/GLCameraGL.h"

namespace {
// Side in pixels of the square off-screen colour texture and depth buffer; Draw shows it at 64 x
// 64, a quarter of this.
constexpr int kBufferSize = 256;
}

AxisIndicator_cls::AxisIndicator_cls(wxWindow* o, SceneLists_cls& lists)
    : owner(o), lists_(lists), colour_(new GLTexture_cls) {}

AxisIndicator_cls::~AxisIndicator_cls() = default;

// Clearing bufferFailed_ lets the next EnsureBuffer try to make the buffer again.
void AxisIndicator_cls::ReleaseBuffer() {
    framebuffer_.Release();
    depthBuffer_.Release();
    colour_->Release();
    bufferFailed_ = false;
}

// Once it has failed, this returns false without GL calls until ReleaseBuffer clears
// bufferFailed_.
bool AxisIndicator_cls::EnsureBuffer() {
    // A buffer whose context has gone reads 0 here and is made again in the current one.
    if (framebuffer_.Name()) return true;
    if (bufferFailed_) return false;
    // Extension entry points are loaded on first need; a driver without framebuffer objects leaves
    // the pointer null.
    if (!gl::GenFramebuffersEXT) LoadGLExtEntryPoints();
    if (!gl::GenFramebuffersEXT) {
        bufferFailed_ = true;
        return false;
    }
    // Storage only, no pixels: Render clears it before every draw.
    colour_->UploadRGBA(nullptr, kBufferSize, kBufferSize);
    // The caller's framebuffer binding is saved and restored at the end, so making the buffer
    // never changes where the caller draws.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previous);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_.Make());
    gl::BindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthBuffer_.Make());
    gl::RenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, kBufferSize, kBufferSize);
    gl::FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colour_->Name(), 0);
    gl::FramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                   depthBuffer_.Name());
    const GLenum status = gl::CheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    gl::BindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        // ReleaseBuffer resets bufferFailed_, so the flag must be set after it.
        ReleaseBuffer();
        bufferFailed_ = true;
        return false;
    }
    return true;
}

void AxisIndicator_cls::DrawArrows(int size) const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLProjection_cls projection(size, size, 15, 0.03, 5000);
    // Six units back from the origin along the view direction, turned like the view.
    GLCamera_cls eye = camera_;
    // Only the view's direction counts, not its position: a direction of (0, 0, -1) puts the eye
    // at (0, 0, 6), always 6 units from the arrows.
    for (int k = 0; k < 3; ++k) eye.pose.position[k] = -6.0 * camera_.frame.direction[k];
    eye.pivot[0] = eye.pivot[1] = eye.pivot[2] = 0;
    ApplyProjection(projection, eye, 0);
    LoadCameraModelview(eye, GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glLineWidth(5);
    // All three arrows share this shifted base, so each arrow runs from it one unit along its
    // axis.
    glTranslated(-0.25, -0.25, -0.25);
    auto arrow = [this] {
        glBegin(GL_LINES);
        glVertex3d(0, 0, 0);
        glVertex3d(1, 0, 0);
        glEnd();
        // The cone sits at 0.6 along the shaft, scaled to 0.4.
        glTranslated(0.6, 0, 0);
        glScaled(0.4, 0.4, 0.4);
        CallConeList(lists_);
    };
    glPushMatrix();
    glColor4f(1, 0.1f, 0.1f, 1);
    arrow();
    glPopMatrix();
    glPushMatrix();
    glColor4f(0.1f, 1, 0.1f, 1);
    // Turning x onto y draws the green arrow along +y.
    glRotated(90, 0, 0, 1);
    arrow();
    glPopMatrix();
    glPushMatrix();
    glColor4f(0.1f, 0.1f, 1, 1);
    // -90 degrees about y turns (1, 0, 0) into (0, 0, 1), the blue arrow.
    glRotated(-90, 0, 1, 0);
    arrow();
    glPopMatrix();
}

void AxisIndicator_cls::Render(const GLCamera_cls& viewCamera) {
    // The camera is kept even when the buffer fails, because Draw's direct path uses it.
    camera_ = viewCamera;
    // Reset first, so that a failed buffer sends Draw to the direct path.
    rendered_ = false;
    if (!EnsureBuffer()) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previous);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_.Name());
    glViewport(0, 0, kBufferSize, kBufferSize);
    glDisable(GL_SCISSOR_TEST);
    // A zero alpha clear leaves everything but the arrows transparent.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawArrows(kBufferSize);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(previous));
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    rendered_ = true;
}

void AxisIndicator_cls::Draw(int viewWidth, int viewHeight) {
    if (rendered_) {
        DrawTextureQuad(*colour_, viewWidth, viewHeight, 64, 64, 32, 0, false);
        return;
    }
    // No off-screen buffer: the arrows go straight into their corner of the view.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Viewport and scissor cover the same 64 x 64 square, so the depth clear touches only that
    // corner and the scene's depth cannot hide the arrows.
    glViewport(32, 0, 64, 64);
    glEnable(GL_SCISSOR_TEST);
    glScissor(32, 0, 64, 64);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawArrows(64);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
