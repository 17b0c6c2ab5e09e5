// The GL side of the particle renderer: points, billboards (direct and through the vertex
// pipeline), lit spheres, per-type classified drawing and the shadow-volume pass.
#include "view/gui/ParticleRendererGL.h"

#include <GL/gl.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/CommandHistory.h"
#include "filters/ColorCurve.h"
#include "platform/Trace.h"
#include "timeline/gui/PlayCtrlGUI.h"
#include "view/DrawOptions.h"
#include "view/IcoSphere.h"
#include "view/gui/IcoSphereGL.h"
#include "view/ParticleAttrib.h"
#include "view/ParticleRenderer.h"
#include "view/Snap.h"
#include "view/gui/InfoPage.h"
#include "view/gui/ParticleAttribGL.h"
#include "view/gui/ShadowVolumeGL.h"

#ifndef GL_TRANSPOSE_MODELVIEW_MATRIX
// Defined only when the GL header lacks it, so the transposed modelview query below compiles.
#define GL_TRANSPOSE_MODELVIEW_MATRIX 0x84E3
#endif

namespace {

// The direct billboard path's fixed arrays: 300 quads of corners, texture coordinates and
// indices, the last two filled once for the process.
float GoChunkVertices[kBillboardDirectChunk * 12];
float GoChunkTexCoords[kBillboardDirectChunk * 8];
GLuint GoChunkIndices[kBillboardDirectChunk * 4];
// Set once the texture coordinates and indices are filled. The vertex array is rewritten for every
// chunk.
bool gChunkArraysFilled = false;

// Reused between draws so that a frame of the same size allocates nothing.
std::vector<GLuint> gIndices;
// Indexed by particle index, not by draw position, so DrawPoints can pass it beside the positions
// array.
std::vector<float> gPointColours;

// Quad q gets the texture corners (0,0), (1,0), (1,1), (0,1) and the indices 4q to 4q+3. Quad k of
// a chunk therefore reads vertices 12k to 12k+11 of GoChunkVertices.
void FillChunkArrays() {
    if (gChunkArraysFilled) return;
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int q = 0; q < kBillboardDirectChunk; ++q) {
        std::copy(uv, uv + 8, GoChunkTexCoords + 8 * q);
        for (int k = 0; k < 4; ++k) GoChunkIndices[4 * q + k] = GLuint(4 * q + k);
    }
    gChunkArraysFilled = true;
}

// An abort request ends the draw at the next check point and is cleared by the drawer.
bool TakeAbort() {
    if (!GbAbortDrawing) return false;
    GbAbortDrawing = false;
    return true;
}

// Blend type 1 ("Additive") adds the source colour weighted by its alpha. Any other value blends
// it over the destination.
void SetBlend(unsigned blendType) {
    glBlendFunc(GL_SRC_ALPHA, blendType == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// Points and billboards shown dark keep what lies behind them as far as their alpha lets it
// through (additive ones all of it) and add no colour of their own.
void SetSpriteBlend(unsigned blendType, SpriteShow show) {
    // A zero source factor adds no colour. The destination is kept whole for additive particles,
    // or dimmed by the source alpha otherwise.
    if (show == SpriteShow::Dark)
        glBlendFunc(GL_ZERO, blendType == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    else
        SetBlend(blendType);
}

// Points and billboards blend without writing depth, so that translucent particles mix in
// any order; the depth pass before see-through solids writes it.
void SpriteDepthWrites(bool depthPass) { glDepthMask(depthPass ? GL_TRUE : GL_FALSE); }

// Additive points add up in any order: they write no depth, but what stands in front of
// them (a solid drawn before them) still hides them.
void AdditivePointDepth(bool depthPass) {
    SpriteDepthWrites(depthPass);
    glEnable(GL_DEPTH_TEST);
}

// Below 2,000,001 particles progress is reported every 100,000. Above that it is reported every
// twentieth of the count, for example every 200,000 for 4,000,000.
int ProgressInterval(int count) { return count < 2000001 ? 100000 : count / 20; }

// The icosphere of the views' context (null outside a view's paint in a context without one).
IcoSphere_cls* Spheres() { return GpIcoSphere; }

// Draw quality 0, 1 and 2 give sphere levels 1, 2 and 3. Any larger value is clamped to level 3.
int SphereLevel(const ParticleAttrib_cls& a) { return int(std::min(a.drawQuality.value, 2u)) + 1; }

// The stride between drawn particles: at least 1, and 1 when the attributes have no draw options.
int DownSizingOf(const ParticleAttrib_cls& a) { return a.drawOptions ? std::max(a.drawOptions->DownSizing(), 1) : 1; }

// The ambient, diffuse and specular colours for one value, each with its alpha scaled. With cap
// set, the alpha is limited to 1.
void SetMaterials(const ParticleAttrib_cls& a, float value, float alphaScale, bool cap) {
    const ColorCurve_cls* records[3] = {a.ambient.get(), a.diffuse.get(), a.specular.get()};
    const GLenum names[3] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR};
    for (int k = 0; k < 3; ++k) {
        float c[4];
        records[k]->ColorForValue(value, c);
        c[3] *= alphaScale;
        if (cap) c[3] = std::min(c[3], 1.0f);
        glMaterialfv(GL_FRONT_AND_BACK, names[k], c);
    }
}

}  // namespace

// The abort flag is cleared at the start, so only a request made during this draw stops it. The
// downsizing of attribs[0] applies to every type.
void ParticleRendererGL_cls::Draw(ParticleData_cls* snapshot, ParticleAttrib_cls* const attribs[4], double dt,
                                  bool keepOrder) {
    GbAbortDrawing = false;
    Progress(0);
    const int s = DownSizingOf(*attribs[0]);
    const bool attribsChanged = AttribsChanged(attribs);
    bool rebuilt = false;
    // The snapshot is rebuilt when there is none, when the attributes changed, or when it is no
    // longer valid for this data, step and stride. The refresh flag is handed over so that a
    // pending refresh also forces a rebuild.
    if (!GpSnap || attribsChanged || !GpSnap->IsValidFor(snapshot, dt, s, &GbSnapDataRefresh)) {
        rebuilt = true;
        // The old snapshot is deleted before the new one is made, so two snapshots never coexist.
        delete GpSnap;
        GpSnap = nullptr;
        platform::Trace("MakeSnapshot\n");
        GpSnap = new Snap_cls(snapshot, attribs, dt, s);
        platform::Trace("MakeSnapshotEnd\n");
        NotifyInfoPage(snapshot, GpSnap);
    }
    // A rebuilt frame has a new count: its order cannot be the previous one.
    DrawFrame(*GpSnap, attribs, keepOrder && GiDrawOrderCount > 0 && !rebuilt);
    Progress(100);
}

// Only classified drawing reads all four attribute sets. Every other path draws the whole frame
// with attribs[0].
void ParticleRendererGL_cls::DrawFrame(Snap_cls& frame, ParticleAttrib_cls* const attribs[4], bool keepOrder) {
    ParticleAttrib_cls& a = *attribs[0];
    if (a.drawOptions && a.drawOptions->Classify() != 0) {
        DrawClassified(keepOrder, frame, attribs);
        return;
    }
    // Points and billboards cast no shadow volumes.
    if ((volumePass_ || spriteShow_ == SpriteShow::None) && a.drawType.value != 2) return;
    // Points whose colour uses no curve share one colour and take the indexed path. Points
    // coloured by a curve get one colour each.
    switch (a.drawType.value) {
    case 0:
        if (a.col->UsesCurve())
            DrawPoints(keepOrder, frame, a);
        else
            DrawPointsIndexed(keepOrder, frame, a);
        break;
    case 1: DrawBillboards(keepOrder, frame, a); break;
    case 2: DrawSpheres(keepOrder, frame, a); break;
    default: break;  // "Both" and "Hide" draw nothing here
    }
}

namespace {
// With keepOrder the previous GpDrawOrder is reused as is. The build runs over no particles when
// the frame is not allocated.
void BuildOrderFor(ParticleRenderer_cls& r, bool keepOrder, Snap_cls& frame, const ParticleAttrib_cls& a0) {
    if (keepOrder) return;
    // Only billboards at quality 1 ("Middle") build the order without the quality option.
    const bool quality = !(a0.drawType.value == 1 && a0.drawQuality.value == 1);
    const unsigned sortType = a0.drawOptions ? a0.drawOptions->SortOrder() : 0;
    r.BuildDrawOrder(frame.allocated ? int(frame.count) : 0, DownSizingOf(a0), frame.positions, sortType, quality,
                     r.FilterTime(), frame.Ids());
}
}  // namespace

void ParticleRendererGL_cls::DrawPointsIndexed(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls& a) {
    BuildOrderFor(*this, keepOrder, frame, a);
    const int count = GiDrawOrderCount;
    if (count <= 0) return;
    // Unsorted and unfiltered, the order is every stride-th particle from 0: the points
    // are then drawn straight from the positions, in the same order, without an index
    // array for the driver to scan and copy.
    const int stride = DownSizingOf(a);
    bool inOrder = true;
    // For example, stride 2 and count 3 give indices 0, 2 and 4, which are in order. The vertex
    // stride then becomes 3 floats times 2, so element k reads particle 2k.
    for (int k = 0; k < count && inOrder; ++k) inOrder = GpDrawOrder[k].index == int64_t(k) * stride;
    if (!inOrder) {
        // Only an order that is not in sequence needs the index copy.
        gIndices.resize(size_t(count));
        for (int k = 0; k < count; ++k) gIndices[size_t(k)] = GLuint(GpDrawOrder[k].index);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPointSize(PointSizeInBuffer(float(a.pointSize.value)));
    float c[4];
    a.col->ColorForValue(0.0f, c);
    // The shared colour's alpha is scaled by the alpha factor and by the stride's alpha factor.
    c[3] *= a.alphaFactro.value * PointStrideFactors(DownSizingOf(a)).alpha;
    // Blending is enabled only when the alpha is below 1, the points are additive or they are
    // shown dark. Opaque points draw plainly.
    const bool blend = c[3] < 1.0f || a.blendType.value == 1 || spriteShow_ == SpriteShow::Dark;
    if (blend) {
        glEnable(GL_BLEND);
        SetSpriteBlend(a.blendType.value, spriteShow_);
        // Additive points write depth only during the depth pass but are still depth-tested.
        if (a.blendType.value == 1) AdditivePointDepth(depthPass_);
    }
    glColor4fv(c);
    glEnableClientState(GL_VERTEX_ARRAY);
    // When indexing, a stride of 0 means the positions are read tightly packed.
    glVertexPointer(3, GL_FLOAT, inOrder ? GLsizei(3 * sizeof(float)) * stride : 0, frame.positions);
    // Drawn in calls of at most 1,000,000 points: for example, 2,500,000 points take three calls
    // of 1M, 1M and 0.5M. With glDrawArrays, first counts in strided elements.
    for (int first = 0; first < count; first += 1000000) {
        const int n = std::min(1000000, count - first);
        if (inOrder)
            glDrawArrays(GL_POINTS, first, n);
        else
            glDrawElements(GL_POINTS, n, GL_UNSIGNED_INT, gIndices.data() + first);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    // Blending is switched off and the depth test left on, whatever the draw set up.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void ParticleRendererGL_cls::DrawPoints(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls& a) {
    BuildOrderFor(*this, keepOrder, frame, a);
    const int count = GiDrawOrderCount;
    if (count <= 0) return;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glPointSize(PointSizeInBuffer(float(a.pointSize.value)));
    glEnable(GL_BLEND);
    SetSpriteBlend(a.blendType.value, spriteShow_);
    if (a.blendType.value == 1) AdditivePointDepth(depthPass_);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // The curve's scaling is refreshed before any colour is looked up.
    a.col->UpdateScaling();
    // Without a colour source every particle takes the curve's colour for value 0.
    const float* source = frame.GetColorSource(a, false);
    const float strideAlpha = PointStrideFactors(DownSizingOf(a)).alpha * a.alphaFactro.value;
    const float rf = a.GetRadiusFactor();
    // One colour per particle in an array indexed like the positions, then one draw call per
    // batch: the same picture as a glBegin per particle at a fraction of the calls.
    gPointColours.resize(size_t(4 * frame.count));
    gIndices.resize(size_t(count));
    for (int k = 0; k < count; ++k) {
        const int i = GpDrawOrder[k].index;
        float* c = &gPointColours[4 * size_t(i)];
        a.col->ColorForValue(source ? source[i] : 0.0f, c);
        // With radius-dependent alpha, the alpha becomes alpha / rf squared, capped at alphaMax.
        // For example, rf 2 and alpha 0.8 give 0.2. An rf of 0 gives alphaMax.
        if (a.alphaType.value == 1) c[3] = rf != 0.0f ? std::min(c[3] / (rf * rf), a.alphaMax.value) : a.alphaMax.value;
        c[3] *= strideAlpha;
        gIndices[size_t(k)] = GLuint(i);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, frame.positions);
    glColorPointer(4, GL_FLOAT, 0, gPointColours.data());
    const int interval = ProgressInterval(count);
    // Progress and the abort request are checked between batches, so an abort stops after the
    // batch in progress.
    for (int first = 0; first < count; first += interval) {
        glDrawElements(GL_POINTS, std::min(interval, count - first), GL_UNSIGNED_INT, gIndices.data() + first);
        Progress(int(int64_t(first) * 100 / count));
        if (TakeAbort()) break;
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void ParticleRendererGL_cls::DrawBillboards(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls& a) {
    BuildOrderFor(*this, keepOrder, frame, a);
    float m[16], tmpl[12];
    // The corner template is derived from the current modelview, read transposed, and shared by
    // every quad of the frame.
    glGetFloatv(GL_TRANSPOSE_MODELVIEW_MATRIX, m);
    TransformBillboardTemplate(m, tmpl);
    glDisable(GL_LIGHTING);
    float c[4];
    a.col->ColorForValue(0.0f, c);
    c[3] *= a.alphaFactro.value;
    glColor4fv(c);
    glEnable(GL_TEXTURE_2D);
    SetSpriteBlend(a.blendType.value, spriteShow_);
    glEnable(GL_DEPTH_TEST);
    SpriteDepthWrites(depthPass_);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, BillboardTexture(a));
    // The push is matched by the pop after the drawing.
    glPushMatrix();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const StrideFactors f = BillboardStrideFactors(DownSizingOf(a));
    const float size = a.GetRadiusFactor() * f.size;
    const bool constRadius = a.radiusType.value == 1, constColour = !a.col->UsesCurve();
    // The direct chunked path handles orders up to kBillboardChunkedLimit, and also any order
    // drawn in one colour with constant alpha. Larger varied orders go through the threaded
    // pipeline.
    if (GiDrawOrderCount <= kBillboardChunkedLimit || (constColour && a.alphaType.value == 0))
        DrawBillboardsChunked(frame, a, tmpl, size, constRadius, constColour, f);
    else
        DrawBillboardsThreaded(frame, a, tmpl, size, constRadius, f);
    platform::Trace("DrawBillboardEnd\n");
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

void ParticleRendererGL_cls::DrawBillboardsChunked(Snap_cls& frame, ParticleAttrib_cls& a, const float tmpl[12],
                                                   float size, bool constRadius, bool constColour,
                                                   const StrideFactors& f) {
    const int count = GiDrawOrderCount;
    // A radius factor of 0 gives invisible quads, so nothing is drawn.
    if (count <= 0 || size == 0.0f) return;
    FillChunkArrays();
    glTexCoordPointer(2, GL_FLOAT, 0, GoChunkTexCoords);
    glVertexPointer(3, GL_FLOAT, 0, GoChunkVertices);
    // The progress interval is rounded down to a multiple of the chunk size so that first %
    // interval can reach 0. For example, 1,000,000 particles give 20000 / 300 = 66 chunks, an
    // interval of 19,800.
    int interval = (count < 2000001 ? 20000 : count / 20) / kBillboardDirectChunk * kBillboardDirectChunk;
    interval = std::max(interval, kBillboardDirectChunk);
    const bool oneColour = constColour && a.alphaType.value == 0;
    const float fixedAlpha = f.alpha * a.alphaFactro.value;
    for (int first = 0; first < count; first += kBillboardDirectChunk) {
        if (first % interval == 0) Progress(int(int64_t(first) * 100 / count));
        const int n = std::min(kBillboardDirectChunk, count - first);
        for (int k = 0; k < n; ++k) {
            const int i = GpDrawOrder[first + k].index;
            const float* p = frame.positions + 3 * int64_t(i);
            // Each corner is the template corner scaled by the particle's radius and moved to its
            // position.
            const float r = constRadius ? size : size * frame.radius[i];
            float* v = GoChunkVertices + 12 * k;
            for (int j = 0; j < 4; ++j)
                for (int d = 0; d < 3; ++d) v[3 * j + d] = tmpl[3 * j + d] * r + p[d];
        }
        // In one colour, the whole chunk goes out in a single call, using the colour set in
        // DrawBillboards.
        if (oneColour) {
            glDrawElements(GL_QUADS, 4 * n, GL_UNSIGNED_INT, GoChunkIndices);
        } else {
            for (int k = 0; k < n; ++k) {
                const int i = GpDrawOrder[first + k].index;
                float c[4];
                // Per-particle colours come from the snapshot's colour array, not from the curve.
                std::copy(frame.colours + 4 * int64_t(i), frame.colours + 4 * int64_t(i) + 4, c);
                if (a.alphaType.value == 1) {
                    const float rr = size * frame.radius[i];
                    // The alpha becomes alpha / rr squared times the stride factor, capped at
                    // alphaMax. An rr of 0 gives alphaMax. A quad below kMinDrawnAlpha is not
                    // drawn.
                    c[3] = rr != 0.0f ? std::min(c[3] / (rr * rr) * f.alpha, a.alphaMax.value) : a.alphaMax.value;
                    if (c[3] < kMinDrawnAlpha) continue;
                } else {
                    c[3] *= fixedAlpha;
                }
                glColor4fv(c);
                glDrawElements(GL_QUADS, 4, GL_UNSIGNED_INT, GoChunkIndices + 4 * k);
            }
        }
        // An abort is checked once per chunk of 300.
        if (TakeAbort()) return;
    }
}

// The job carries only pointers and parameters. The callback draws in immediate mode with glBegin.
void ParticleRendererGL_cls::DrawBillboardsThreaded(Snap_cls& frame, ParticleAttrib_cls& a, const float tmpl[12],
                                                    float size, bool constRadius, const StrideFactors& f) {
    BillboardChunkJob job;
    job.order = GpDrawOrder;
    job.positions = frame.positions;
    job.radii = frame.radius;
    job.frameColours = frame.colours;
    std::copy(tmpl, tmpl + 12, job.corners);
    job.size = size;
    job.constRadius = constRadius;
    job.alphaType = a.alphaType.value;
    job.alphaFactor = f.alpha;
    job.alphaFactro = a.alphaFactro.value;
    job.alphaMax = a.alphaMax.value;
    // The client arrays are switched off around the pipeline and switched back on after, so
    // DrawBillboards' closing disables still pair with its enables.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    RunBillboardPipeline(
        job, GiDrawOrderCount,
        [](const float* corners, const float* colours, int64_t n) {
            platform::Trace("Routine Draw Begin\n");
            glBegin(GL_QUADS);
            for (int64_t k = 0; k < n; ++k) {
                const float* c = colours + 4 * k;
                // As in the chunked path, quads whose alpha falls below kMinDrawnAlpha are not
                // drawn.
                if (c[3] < kMinDrawnAlpha) continue;
                const float* v = corners + 12 * k;
                glColor4fv(c);
                glTexCoord2f(0, 0), glVertex3fv(v);
                glTexCoord2f(1, 0), glVertex3fv(v + 3);
                glTexCoord2f(1, 1), glVertex3fv(v + 6);
                glTexCoord2f(0, 1), glVertex3fv(v + 9);
            }
            glEnd();
            platform::Trace("Routine Draw End\n");
        },
        [] { return TakeAbort(); });
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void ParticleRendererGL_cls::DrawSpheres(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls& a) {
    BuildOrderFor(*this, keepOrder, frame, a);
    const StrideFactors f = ClampedStrideFactors(DownSizingOf(a));
    // The sphere stride factors come clamped, and their alpha scales every material alpha.
    const float alphaScale = a.alphaFactro.value * f.alpha;
    glEnable(GL_LIGHTING);
    SetMaterials(a, 0.0f, alphaScale, false);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
    glDisable(GL_TEXTURE_2D);
    // With shareBlend_ set, spheres always blend additively, whatever their own blend type.
    SetBlend(shareBlend_ ? 1u : a.blendType.value);
    // The shadow-volume pass writes no depth.
    glDepthMask(volumePass_ ? GL_FALSE : GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_NORMALIZE);
    const float size = a.GetRadiusFactor() * f.size;
    // Materials are set once when no colour record uses a curve and the filter has no border
    // boolean. Otherwise they are set per sphere.
    const bool uniform = !a.ambient->UsesCurve() && !a.diffuse->UsesCurve() && !a.specular->UsesCurve() &&
                         !(filter_ && filter_->HasBorderBoolean());
    const float* source = frame.GetColorSource(a, true);
    const int count = GiDrawOrderCount;
    // The volume pass draws shadow volumes instead of spheres, after marking which volumes hold
    // the eye. Constant and data radii have separate drawers.
    if (volumePass_) {
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        const double eye[3] = {eye_[0], eye_[1], eye_[2]};
        shadow.progress = progress;
        MarkEyeInsideUniform(shadow, GpDrawOrder, count, frame.positions, size, eye, lightDir_, angle1_, angle2_);
        glPushMatrix();
        if (a.radiusType.value == 1)
            DrawShadowVolumesUnity(shadow, GpDrawOrder, count, frame.positions, size);
        else
            DrawShadowVolumesScaled(shadow, GpDrawOrder, count, frame.positions, frame.radius, size);
        glPopMatrix();
    } else if (count > 0) {
        UseAttribShader(a, lightCount_);
        glPushMatrix();
        DrawSpheresBatched(frame, a, size, a.radiusType.value == 1, uniform, source, alphaScale);
        glPopMatrix();
        StopAttribShader(a);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

void ParticleRendererGL_cls::DrawSpheresBatched(Snap_cls& frame, ParticleAttrib_cls& a, float size, bool constRadius,
                                                bool uniform, const float* source, float alphaScale) {
    const int count = GiDrawOrderCount;
    // A radius factor of 0, or no icosphere in this context, draws nothing.
    if (size == 0.0f || !Spheres()) return;
    IcoSphere_cls& ico = *Spheres();
    const int level = SphereLevel(a);
    if (!uniform) {
        a.ambient->UpdateScaling();
        a.diffuse->UpdateScaling();
        a.specular->UpdateScaling();
    }
    // With a constant radius, the scale is applied once. Translations are divided by size because
    // they pass through it. For example, size 0.5 and a particle at (1,0,0) translate by (2,0,0),
    // which lands at 1 after scaling.
    if (constRadius) {
        // One push per batch of 300, the particles reached by relative translations.
        glScalef(size, size, size);
        for (int first = 0; first < count; first += 300) {
            // 150,000 is a multiple of the batch size 300, so progress and a flush come every 500
            // batches.
            if (first % 150000 == 0) {
                Progress(int(int64_t(first) * 100 / count));
                glFlush();
            }
            const int end = std::min(count, first + 300);
            glPushMatrix();
            const float* prev = nullptr;
            for (int k = first; k < end; ++k) {
                const int i = GpDrawOrder[k].index;
                const float* p = frame.positions + 3 * int64_t(i);
                // Within a batch each step moves from the previous particle. The batch's push and
                // pop return the matrix to the scaled origin.
                if (prev)
                    glTranslatef((p[0] - prev[0]) / size, (p[1] - prev[1]) / size, (p[2] - prev[2]) / size);
                else
                    glTranslatef(p[0] / size, p[1] / size, p[2] / size);
                prev = p;
                if (uniform) {
                    if (k == first)
                        CallIcoSphereTextured(ico, level);
                    else
                        CallIcoSpherePlain(ico, level);
                } else {
                    // Per-sphere materials here also scale the alpha by the particle's draw-order
                    // weight.
                    SetMaterials(a, source ? source[i] : 0.0f, alphaScale * GpDrawOrder[k].weight, false);
                    CallIcoSphereTextured(ico, level);
                }
            }
            glPopMatrix();
            if (TakeAbort()) return;
        }
        return;
    }
    // Data radii need their own scale, so each sphere gets its own push, translate and scale. An
    // abort is checked after every sphere.
    for (int k = 0; k < count; ++k) {
        const int i = GpDrawOrder[k].index;
        const float* p = frame.positions + 3 * int64_t(i);
        const float r = size * frame.radius[i];
        if (!uniform) SetMaterials(a, source ? source[i] : 0.0f, alphaScale, false);
        glPushMatrix();
        glTranslatef(p[0], p[1], p[2]);
        glScalef(r, r, r);
        CallIcoSphereTextured(ico, level);
        glPopMatrix();
        if (TakeAbort()) return;
    }
}

// d is the unit direction from the eye to p. U is the x axis with its component along d removed,
// or the y axis when d lies on the x axis, and W = U x d. For example, eye at the origin and p =
// (0,0,5) give U = (1,0,0) and W = (0,-1,0). A p at the eye keeps U = x and W = y.
void ParticleRendererGL_cls::EyeFacingCorners(const float p[3], float out[12]) const {
    double d[3] = {double(p[0]) - eye_[0], double(p[1]) - eye_[1], double(p[2]) - eye_[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    double U[3] = {1, 0, 0}, W[3] = {0, 1, 0};
    if (len > 0.0) {
        for (double& x : d) x /= len;
        const double ref[3] = {(d[1] == 0 && d[2] == 0) ? 0.0 : 1.0, (d[1] == 0 && d[2] == 0) ? 1.0 : 0.0, 0.0};
        const double dot = ref[0] * d[0] + ref[1] * d[1] + ref[2] * d[2];
        for (int k = 0; k < 3; ++k) U[k] = ref[k] - dot * d[k];
        const double ul = std::sqrt(U[0] * U[0] + U[1] * U[1] + U[2] * U[2]);
        for (double& x : U) x /= ul;
        W[0] = U[1] * d[2] - U[2] * d[1];
        W[1] = U[2] * d[0] - U[0] * d[2];
        W[2] = U[0] * d[1] - U[1] * d[0];
    }
    // The corners take the signs (-,-), (+,-), (+,+), (-,+) of U and W, matching the texture
    // corners of DrawQuadAt. The half-side is 1, and the caller scales it.
    const double su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k) out[3 * c + k] = float(su[c] * U[k] + sw[c] * W[k]);
}

namespace {
// One textured quad at `p`; the texture state follows only when the kind of the previous
// particle differs.
void DrawQuadAt(const float p[3], const float corners[12], int kind, int previousKind) {
    // The texture, lighting and normalisation state is changed only when the previous particle was
    // of another kind.
    if (kind != previousKind) {
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_NORMALIZE);
    }
    glBegin(GL_QUADS);
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int c = 0; c < 4; ++c) {
        glTexCoord2f(uv[2 * c], uv[2 * c + 1]);
        glVertex3f(corners[3 * c] + p[0], corners[3 * c + 1] + p[1], corners[3 * c + 2] + p[2]);
    }
    glEnd();
}
}  // namespace

// Each particle's type comes from frame.type, clamped to 3, and selects its attribute set.
// Per-type flags, sizes and colour sources are gathered once before the loop.
void ParticleRendererGL_cls::DrawClassified(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls* const attribs[4]) {
    BuildOrderFor(*this, keepOrder, frame, *attribs[0]);
    const int count = GiDrawOrderCount;
    for (int t = 0; t < 4; ++t) {
        attribs[t]->ambient->UpdateScaling();
        attribs[t]->diffuse->UpdateScaling();
        attribs[t]->specular->UpdateScaling();
    }
    float m[16], tmpl[12];
    glGetFloatv(GL_TRANSPOSE_MODELVIEW_MATRIX, m);
    TransformBillboardTemplate(m, tmpl);
    const StrideFactors f = ClampedStrideFactors(DownSizingOf(*attribs[0]));
    const bool border = filter_ && filter_->HasBorderBoolean();
    bool colConst[4], matConst[4];
    unsigned drawType[4], radiusType[4];
    float size[4];
    const float* matSource[4];
    for (int t = 0; t < 4; ++t) {
        const ParticleAttrib_cls& a = *attribs[t];
        colConst[t] = !a.col->UsesCurve();
        matConst[t] = !a.ambient->UsesCurve() && !a.diffuse->UsesCurve() && !a.specular->UsesCurve() && !border;
        drawType[t] = a.drawType.value;
        radiusType[t] = a.radiusType.value;
        size[t] = a.GetRadiusFactor() * f.size;
        matSource[t] = frame.GetColorSource(*attribs[t], true);
    }
    glEnable(GL_BLEND);
    // Billboards of every type use the texture of attribs[0].
    glBindTexture(GL_TEXTURE_2D, BillboardTexture(*attribs[0]));
    glEnable(GL_DEPTH_TEST);
    SpriteDepthWrites(depthPass_);
    glDisable(GL_LIGHTING);
    const int interval = ProgressInterval(count);
    if (volumePass_) {
        const double eye[3] = {eye_[0], eye_[1], eye_[2]};
        MarkEyeInsideClassified(shadow, GpDrawOrder, count, drawType, radiusType, size, frame.type, frame.positions,
                                frame.radius, eye, lightDir_, angle1_, angle2_);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        // In the volume pass only types drawn as spheres cast a volume. Progress and a flush come
        // every interval particles.
        for (int k = 0; k < count; ++k) {
            const int i = GpDrawOrder[k].index;
            const int t = std::min<int>(frame.type[i], 3);
            if (drawType[t] == 2) {
                const float r = radiusType[t] == 1 ? size[t] : size[t] * frame.radius[i];
                DrawShadowVolume(shadow, frame.positions + 3 * int64_t(i), r, k);
            }
            if (k % interval == 0) {
                Progress(int(int64_t(k) * 100 / count));
                glFlush();
            }
        }
        // The flags set while marking the eye-inside volumes are released once all volumes are
        // drawn.
        shadow.ReleaseFlags();
        glEnable(GL_DEPTH_TEST);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    wxStopWatch watch;
    long lastStatus = 0;
    // These track the previous particle, so unchanged blend, colour and texture state is not set
    // again.
    int prevType = -1, prevKind = -1, prevBlend = -1;
    float alpha = 1.0f;
    for (int k = 0; k < count; ++k) {
        // Progress is reported only on an interval boundary, and only when at least 200 ms have
        // passed since the last report.
        if (k % interval == 0 && watch.Time() - lastStatus > 200) {
            lastStatus = watch.Time();
            Progress(int(int64_t(k) * 100 / count));
        }
        const int i = GpDrawOrder[k].index;
        const int t = std::min<int>(frame.type[i], 3);
        const ParticleAttrib_cls& a = *attribs[t];
        float w = GpDrawOrder[k].weight;
        const int kind = int(drawType[t]);
        const bool sprite = kind == 0 || kind == 1;
        // With sprites hidden, point and billboard particles are skipped, while spheres still
        // draw.
        if (sprite && spriteShow_ == SpriteShow::None) continue;
        const SpriteShow show = sprite ? spriteShow_ : SpriteShow::Own;
        const unsigned blendType = shareBlend_ && kind == 2 ? 1u : a.blendType.value;
        // The blend key adds 2 for dark sprites: for example, additive dark gives 3 and
        // alpha-blended own colour gives 0.
        const int blend = int(blendType) + (show == SpriteShow::Dark ? 2 : 0);
        if (blend != prevBlend) {
            SetSpriteBlend(blendType, show);
            prevBlend = blend;
        }
        const float* p = frame.positions + 3 * int64_t(i);
        if (kind == 0) {
            // A point's colour is set again only for a new type, a per-particle colour or after
            // another kind. Consecutive constant-colour points of one type reuse it.
            if (t != prevType || !colConst[t] || prevKind != 0) {
                StopAttribShader(a);
                float c[4];
                std::copy(frame.colours + 4 * int64_t(i), frame.colours + 4 * int64_t(i) + 4, c);
                c[3] *= w * f.alpha;
                glColor4fv(c);
                glDisable(GL_LIGHTING);
                glDisable(GL_TEXTURE_2D);
                glPointSize(PointSizeInBuffer(float(a.pointSize.value)));
            }
            glBegin(GL_POINTS);
            glVertex3fv(p);
            glEnd();
        } else if (kind == 1 || kind == 2) {
            const float r = radiusType[t] == 1 ? size[t] : size[t] * frame.radius[i];
            w *= f.alpha;
            if (kind == 1) {
                // Billboard colour and alpha are recomputed on a type change, a colour curve,
                // radius-dependent alpha or a change of kind. Otherwise the cached alpha is
                // reused.
                if (t != prevType || !colConst[t] || a.alphaType.value != 0 || prevKind != 1) {
                    glEnable(GL_TEXTURE_2D);
                    glDisable(GL_LIGHTING);
                    float c[4];
                    std::copy(frame.colours + 4 * int64_t(i), frame.colours + 4 * int64_t(i) + 4, c);
                    // Here a radius of 0 gives alpha 0, and the quad is then skipped by the
                    // kMinDrawnAlpha test.
                    if (a.alphaType.value == 1) c[3] = r != 0.0f ? std::min(c[3] / (r * r), a.alphaMax.value) : 0.0f;
                    c[3] *= w;
                    glColor4fv(c);
                    StopAttribShader(a);
                    alpha = c[3];
                }
                if (alpha >= kMinDrawnAlpha) {
                    float corners[12];
                    // Quality 0 uses the shared template. Any other quality turns each quad to
                    // face the eye.
                    if (a.drawQuality.value != 0)
                        EyeFacingCorners(p, corners);
                    else
                        std::copy(tmpl, tmpl + 12, corners);
                    for (float& x : corners) x *= r;
                    DrawQuadAt(p, corners, 1, prevKind);
                }
            } else {
                if (t != prevType || !matConst[t] || a.alphaType.value != 0 || prevKind != 2) {
                    const float value = matSource[t] ? matSource[t][i] : 0.0f;
                    float scale = a.alphaFactro.value * w;
                    if (a.alphaType.value == 1) {
                        // The radius-dependent alpha replaces the factor; capped at AlphaMax first.
                        const float base = a.alphaDependBase.value;
                        const ColorCurve_cls* records[3] = {a.ambient.get(), a.diffuse.get(), a.specular.get()};
                        const GLenum names[3] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR};
                        for (int q = 0; q < 3; ++q) {
                            float c[4];
                            records[q]->ColorForValue(value, c);
                            // For example, base 1, r 0.5 and alpha 0.2 give 1 / 0.25 * 0.2 = 0.8.
                            // That is capped at alphaMax, then times the weight and capped at 1:
                            // with weight 0.5 the result is 0.4.
                            c[3] = r != 0.0f ? std::min(base * base / (r * r) * c[3], a.alphaMax.value) : 0.0f;
                            c[3] = std::min(c[3] * w, 1.0f);
                            glMaterialfv(GL_FRONT_AND_BACK, names[q], c);
                        }
                    } else {
                        SetMaterials(a, value, scale, true);
                    }
                    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
                    UseAttribShader(a, lightCount_);
                }
                // Lighting, normalisation and the depth test are switched on only when the
                // previous particle was not a sphere.
                if (prevKind != 2) {
                    glDisable(GL_TEXTURE_2D);
                    glEnable(GL_LIGHTING);
                    glEnable(GL_NORMALIZE);
                    glEnable(GL_DEPTH_TEST);
                }
                // Spheres always write depth. The sprite depth mode is restored right after each
                // sphere.
                glDepthMask(GL_TRUE);
                glPushMatrix();
                glTranslatef(p[0], p[1], p[2]);
                glScalef(r, r, r);
                if (Spheres()) CallIcoSphereTextured(*Spheres(), SphereLevel(a));
                glPopMatrix();
                SpriteDepthWrites(depthPass_);
            }
            // Only billboards and spheres check for an abort here. Points go straight on to the
            // next particle.
            prevType = t;
            prevKind = kind;
            if (TakeAbort()) break;
            continue;
        }
        // Points, and types drawn as "Both" or "Hide", which draw nothing here, only update the
        // trackers.
        prevType = t;
        prevKind = kind;
    }
    // The shader is stopped and the blend, lighting and texture state reset, whichever kind was
    // drawn last.
    StopAttribShader(*attribs[0]);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}
