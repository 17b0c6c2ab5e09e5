// The GL side of the shadow volumes: the two prism lists and the stencil sequences that draw
// the volumes. GUI thread, the views' GL context current.
#pragma once

class ShadowVolume_cls;
struct ParticleRecord_cls;

/// Compiles `v.lists`, one list of outward faces and one of the same shape wound the other
/// way (made in the current context when there are none; they go to its registry): a
/// closed prism of radius 0.98 with ShadowSides(quality) sides from 0.1 to ShadowLength along
/// DirectionForAngles(angle1, angle2), for a unit radius.
void BuildShadowLists(ShadowVolume_cls& v, double angle1, double angle2);
/// The outward (`which` 0) or inward (1) prism list of `v`; 0 before BuildShadowLists and
/// once the context it was built in has gone.
unsigned ShadowPrismList(const ShadowVolume_cls& v, int which);

/// BuildShadowLists, then v.ComputeEyeInsideUniform / Classified.
void MarkEyeInsideUniform(ShadowVolume_cls& v, const ParticleRecord_cls* order, int count, const float* positions,
                          float size, const double eye[3], const double lightDir[3], double angle1, double angle2);
void MarkEyeInsideClassified(ShadowVolume_cls& v, const ParticleRecord_cls* order, int count,
                             const unsigned* drawType, const unsigned* radiusType, const float* typeSize,
                             const unsigned char* types, const float* positions, const float* radii,
                             const double eye[3], const double lightDir[3], double angle1, double angle2);

/// The stencil sequence of the record at `recordPos` (its eye-inside flag) for a volume at
/// `position` of radius `r`; nothing for r <= 0. Face culling of back faces must be on.
void DrawShadowVolume(const ShadowVolume_cls& v, const float position[3], float r, int recordPos);
/// Every record with the common radius `size` (nothing for size <= 0), in batches of 300
/// with relative translations; stops at an abort request. Releases the flags.
void DrawShadowVolumesUnity(ShadowVolume_cls& v, const ParticleRecord_cls* order, int count, const float* positions,
                            float size);
/// Every record with radius size x its own radius; stops at an abort request. Releases the
/// flags.
void DrawShadowVolumesScaled(ShadowVolume_cls& v, const ParticleRecord_cls* order, int count, const float* positions,
                             const float* radii, float size);
