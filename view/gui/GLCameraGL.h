// The GL side of the placement record and the projection: loading their matrices.
#pragma once

class GLCamera_cls;
class GLProjection_cls;

/// Loads the camera's ModelviewMatrix into the given GL matrix stack (GL_MODELVIEW, ...).
void LoadCameraModelview(const GLCamera_cls& camera, unsigned matrixMode);
/// Sets the viewport to the projection's width x height and loads the identity into the
/// projection matrix.
void ApplyProjectionViewport(const GLProjection_cls& projection);
/// Multiplies the current matrix by the projection's Matrix for `camera` and `fit`.
void ApplyProjection(const GLProjection_cls& projection, const GLCamera_cls& camera, int fit);
