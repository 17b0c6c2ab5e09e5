// The stereogram's GL side: the eye buffers, the colour masks, and the composition of the
// two eye images into a view and into one captured image.
#include "view/gui/StereoGramGL.h"

#include <GL/gl.h>

#include "common/GLCamera.h"
#include "view/StereoGram.h"
#include "view/gui/FBO.h"
#include "view/gui/ScreenQuad.h"

namespace {

// A missing or uncreated eye buffer simply draws nothing.
void Draw(FBO_cls* f, int vw, int vh, const StereoQuad& q) {
    if (f && f->Created()) DrawTextureIdQuad(f->texture.Name(), vw, vh, q);
}

/// Source alpha / one minus source alpha in white, no depth test: an eye image laid over.
void NormalBlending() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // White, so GL_MODULATE in DrawTextureIdQuad leaves the texels unchanged.
    glColor4f(1, 1, 1, 1);
}

}  // namespace

void DrawTextureIdQuad(unsigned texture, int vw, int vh, const StereoQuad& q) {
    if (!texture || vw <= 0 || vh <= 0) return;
    // The pushed bits restore the enables, the texture binding and environment, and the viewport
    // that this function changes.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT);
    PushOrtho2D(vw, vh);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);  // lit, the quad would take the material's colour, not the image
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBegin(GL_QUADS);
    // The four corners map texture (0,0)-(1,1) onto the whole of q.
    glTexCoord2f(0, 0), glVertex2i(q.x, q.y);
    glTexCoord2f(1, 0), glVertex2i(q.x + q.w, q.y);
    glTexCoord2f(1, 1), glVertex2i(q.x + q.w, q.y + q.h);
    glTexCoord2f(0, 1), glVertex2i(q.x, q.y + q.h);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    PopOrtho2D();
    glPopAttrib();
}

void ClearEyeBuffers(StereoGram_cls& stereo) {
    // Only buffers that exist and are created are touched; null slots stay null.
    for (FBO_cls* f : stereo.eyeBuffers)
        if (f && f->Created()) f->BindAndRelease();
}

void PrepareEyeBuffer(StereoGram_cls& stereo, int pass) {
    // Any pass other than 0 or 1 is ignored.
    if (pass != 0 && pass != 1) return;
    FBO_cls*& f = stereo.eyeBuffers[pass];
    if (!f)
        f = new FBO_cls(stereo.eyeBufferSize, stereo.eyeBufferSize);
    else
        f->SetSize(stereo.eyeBufferSize, stereo.eyeBufferSize);
    // New storage holds nothing defined: it starts black, so that accumulation starts from 0.
    const bool fresh = !f->Created() || f->OfOtherContext() || f->allocWidth != f->width ||
                       f->allocHeight != f->height || f->withAlpha;
    f->Allocate(false);
    // Only fresh storage is cleared; a buffer kept at the same size keeps its image.
    if (fresh) f->BindAndRelease();
}

void BeginEyePass(StereoGram_cls& stereo, int pass) {
    // EyeBuffer may give null, for example before PrepareEyeBuffer; then nothing is bound.
    FBO_cls* f = stereo.EyeBuffer(pass);
    if (!f) return;
    f->Allocate(false);
    f->Bind(false);  // keeps its colour: motion-blur samples add up
}

void EndEyePass(StereoGram_cls& stereo, int pass) {
    if (FBO_cls* f = stereo.EyeBuffer(pass)) f->Unbind();
}

void ApplyEyeColorMask(const StereoGram_cls& stereo, int pass) {
    // The colour is white, so the mask alone decides which channels this eye writes.
    glColor4f(1, 1, 1, 1);
    bool m[4];
    stereo.EyeColorMask(pass, m);
    glColorMask(m[0], m[1], m[2], m[3]);
}

void ResetColorMask() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }

void DrawLineStencil(const StereoGram_cls& stereo) {
    const int W = stereo.viewWidth, H = stereo.viewHeight;
    PushOrtho2D(W, H);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Every fragment of the lines writes 1 into the stencil whatever the tests give. Colour and
    // depth writes are off, so only the stencil changes.
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1);
    // Each line runs through the centres of its row's pixels; a line on the boundary
    // between two rows would land on either of them, depending on the rasteriser.
    glBegin(GL_LINES);
    for (int y : StereoGram_cls::LineStencilRows(H)) {
        glVertex2f(0.0f, float(y) + 0.5f);
        glVertex2f(float(W), float(y) + 0.5f);
    }
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // The op goes back to KEEP so later draws do not write the stencil. The stencil function stays
    // at ALWAYS, and the caller sets the test it needs.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    PopOrtho2D();
}

void ComposeEyes(const StereoGram_cls& stereo, bool distortion) {
    const int W = stereo.viewWidth, H = stereo.viewHeight;
    if (W <= 0 || H <= 0) return;
    const StereoQuad fitted = StereoGram_cls::FittedQuad(stereo.ComposeFitMode(distortion), W, H);
    // Everything is pushed, so the stencil test, blend function and masks set here do not leak
    // out.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, W, H);
    NormalBlending();
    // With stereo off the view is composed as no parallax, which shows eye buffer 0 alone.
    const unsigned type = stereo.StereoOn() ? stereo.outputType.value : unsigned(STEREO_NO_PARALLAX);
    switch (type) {
        case STEREO_LINE_BY_LINE:
            // Eye 0 fills the whole quad, and eye 1 then overwrites only the rows whose stencil is
            // 1.
            Draw(stereo.eyeBuffers[0], W, H, fitted);
            glEnable(GL_STENCIL_TEST);
            DrawLineStencil(stereo);
            glStencilFunc(GL_EQUAL, 1, 1);
            Draw(stereo.eyeBuffers[1], W, H, fitted);
            glDisable(GL_STENCIL_TEST);
            break;
        case STEREO_SIDE_BY_SIDE: {
            StereoQuad q[2];
            stereo.SideBySideQuads(distortion, W, H, q);
            Draw(stereo.eyeBuffers[0], W, H, q[0]);
            Draw(stereo.eyeBuffers[1], W, H, q[1]);
            break;
        }
        case STEREO_RED_CYAN:
        case STEREO_YELLOW_BLUE:
            // The blend is additive: each eye adds only the channels its mask allows, so the two
            // images combine into one anaglyph.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            for (int pass = 0; pass < 2; ++pass) {
                ApplyEyeColorMask(stereo, pass);
                Draw(stereo.eyeBuffers[pass], W, H, fitted);
                ResetColorMask();
            }
            break;
        // Every other type shows eye buffer 0 only.
        default: Draw(stereo.eyeBuffers[0], W, H, fitted); break;
    }
    glPopAttrib();
}

void CombineForCapture(StereoGram_cls& stereo) {
    FBO_cls* a = stereo.eyeBuffers[0];
    FBO_cls* b = stereo.eyeBuffers[1];
    if (!a || !b || !a->Created() || !b->Created()) return;
    // Both buffers are square at eyeBufferSize (see PrepareEyeBuffer), so a's width serves as both
    // sides.
    const int S = a->width;
    if (!(stereo.StereoOn() && stereo.outputType.value == STEREO_SIDE_BY_SIDE)) {
        // Eye 1 is added onto eye 0 (GL_SRC_ALPHA, GL_ONE) in place.
        a->Bind(false);
        NormalBlending();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        Draw(b, S, S, StereoQuad{0, 0, S, S});
        a->Unbind();
        return;
    }
    // Eye 0 is the target here, so its image is first copied into a temporary buffer that can be
    // sampled while eye 0 is redrawn. The copy is freed when it goes out of scope.
    FBO_cls copy(S, S);
    copy.Allocate(false);
    copy.Bind(true);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    Draw(a, S, S, StereoQuad{0, 0, S, S});
    copy.Unbind();
    a->Bind(true);
    NormalBlending();
    // Each eye is squeezed into half the width; for example, with S = 1024 eye 0 fills x 0 to 512
    // and eye 1 fills x 512 to 1024.
    Draw(&copy, S, S, StereoQuad{0, 0, S / 2, S});
    Draw(b, S, S, StereoQuad{S / 2, 0, S / 2, S});
    a->Unbind();
}

void DrawFocusMarker(const StereoGram_cls& stereo, const GLCamera_cls& camera, double t, double size,
                     unsigned crossList) {
    // A list name of 0 means there is no cross to draw.
    if (!stereo.DrawsFocusMarker(t) || !crossList) return;
    const double f = stereo.FocusDistance(t);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(camera.pose.position[0] + f * camera.frame.direction[0],
                 camera.pose.position[1] + f * camera.frame.direction[1],
                 camera.pose.position[2] + f * camera.frame.direction[2]);
    // For example, size 50 gives a cross scale of 1.
    const double s = 0.02 * size;
    glScaled(s, s, s);
    glCallList(crossList);
    glPopMatrix();
}

void ReleaseEyeBuffers(StereoGram_cls& stereo) {
    for (int set = 0; set < StereoGram_cls::EYE_SET_COUNT; ++set) ReleaseEyeBufferSet(stereo, set);
}

void ReleaseEyeBufferSet(StereoGram_cls& stereo, int set) {
    if (set < 0 || set >= StereoGram_cls::EYE_SET_COUNT) return;
    // The set in use lives in eyeBuffers and the others in parkedBuffers. Nulling after delete
    // lets PrepareEyeBuffer make the set again.
    FBO_cls** pair = set == stereo.eyeSet ? stereo.eyeBuffers : stereo.parkedBuffers[set];
    for (int i = 0; i < 2; ++i) {
        delete pair[i];
        pair[i] = nullptr;
    }
}
