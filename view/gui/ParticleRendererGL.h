// The GL side of the particle renderer: points, billboards (direct and through the vertex
// pipeline), lit spheres, per-type classified drawing and the shadow-volume pass.
#pragma once

#include "view/ParticleRenderer.h"

class ParticleAttrib_cls;
class ParticleData_cls;
class Snap_cls;

/// The renderer of one data sequence with its drawing. GUI thread only; the draw calls need
/// the GL context current.
class ParticleRendererGL_cls : public ParticleRenderer_cls {
public:
    /// Draws the frame of `snapshot` at time offset dt with the four attribute sets: builds
    /// or reuses GpSnap, then draws by set 0's draw options. With `keepOrder` the draw order
    /// of the previous draw is reused (the further sub-views of one view).
    void Draw(ParticleData_cls* snapshot, ParticleAttrib_cls* const attribs[4], double dt,
              bool keepOrder = false);
    /// Draws `frame` (already evaluated) with the four sets.
    void DrawFrame(Snap_cls& frame, ParticleAttrib_cls* const attribs[4], bool keepOrder = false);

    void DrawPoints(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls& a);
    void DrawPointsIndexed(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls& a);
    void DrawBillboards(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls& a);
    void DrawSpheres(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls& a);
    void DrawClassified(bool keepOrder, Snap_cls& frame, ParticleAttrib_cls* const attribs[4]);

    /// Four corners of a quad of unit half-size at `p` facing the eye.
    void EyeFacingCorners(const float p[3], float out[12]) const;

private:
    void DrawBillboardsChunked(Snap_cls& frame, ParticleAttrib_cls& a, const float tmpl[12], float size,
                               bool constRadius, bool constColour, const StrideFactors& f);
    void DrawBillboardsThreaded(Snap_cls& frame, ParticleAttrib_cls& a, const float tmpl[12], float size,
                                bool constRadius, const StrideFactors& f);
    void DrawSpheresBatched(Snap_cls& frame, ParticleAttrib_cls& a, float size, bool constRadius, bool uniform,
                            const float* source, float alphaFactor);
};
