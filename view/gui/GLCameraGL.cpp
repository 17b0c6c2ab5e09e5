// The GL side of the placement record and the projection: loading their matrices.
#include "view/gui/GLCameraGL.h"

#include <GL/gl.h>

#include "common/GLCamera.h"
#include "common/GLProjection.h"

// The mode is switched and left at `matrixMode`, and its matrix is replaced by the camera's.
void LoadCameraModelview(const GLCamera_cls& camera, unsigned matrixMode) {
    double m[16];
    camera.ModelviewMatrix(m);
    glMatrixMode(GLenum(matrixMode));
    glLoadIdentity();
    glMultMatrixd(m);
}

// GL_PROJECTION is left current and set to identity, which ApplyProjection then multiplies.
void ApplyProjectionViewport(const GLProjection_cls& projection) {
    glViewport(0, 0, projection.width, projection.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

// This multiplies whatever matrix is current, so it is called after ApplyProjectionViewport.
void ApplyProjection(const GLProjection_cls& projection, const GLCamera_cls& camera, int fit) {
    double m[16];
    projection.Matrix(camera, fit, m);
    glMultMatrixd(m);
}
