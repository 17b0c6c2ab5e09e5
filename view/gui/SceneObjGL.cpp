// The GL side of scene objects: their placement on the matrix stack and their path.
#include "view/gui/SceneObjGL.h"

#include <GL/gl.h>

#include "scene/SceneObj.h"

void ApplySceneObjTransformGL(const SceneObj_cls& object) {
    double m[16];
    object.PlacementMatrix(m);
    glMultMatrixd(m);
}

void DrawSceneObjPathGL(SceneObj_cls& object) {
    if (!object.visible.value) return;
    const auto points = object.PathPoints();
    glColor4f(0.2f, 1, 0.2f, 1);
    glBegin(GL_POINTS);
    for (const auto& q : points) glVertex3d(q[0], q[1], q[2]);
    glEnd();
}
