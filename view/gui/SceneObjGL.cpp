// The GL side of scene objects: their placement on the matrix stack and their path.
#include <GL/gl.h>

#include "scene/SceneObj.h"

void SceneObj_cls::ApplyGLTransform() const {
    double m[16];
    PlacementMatrix(m);
    glMultMatrixd(m);
}

void SceneObj_cls::DrawPath() {
    if (!visible.value) return;
    const auto points = PathPoints();
    glColor4f(0.2f, 1, 0.2f, 1);
    glBegin(GL_POINTS);
    for (const auto& q : points) glVertex3d(q[0], q[1], q[2]);
    glEnd();
}
