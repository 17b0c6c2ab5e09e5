// The camera path as the views draw it: its symbol at the placement, its gizmo and its path.
#include "view/gui/CameraPathGL.h"

#include <GL/gl.h>

#include "scene/CameraPath.h"
#include "view/gui/PathItems.h"
#include "view/gui/SceneLists.h"
#include "view/gui/SceneObjGL.h"
#include "view/gui/SceneObjGizmo.h"

void DrawCameraPathGL(CameraPath_cls& path, bool pickPass, SceneLists_cls& lists) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.2f, 1, 0.2f, 1);
    glPushMatrix();
    ApplySceneObjTransformGL(path);
    // A path camera with fisheye geometry shows the cone; every other geometry the frustum.
    const int kind = path.geometry.value == 2 ? 1 : 0;
    if (pickPass) DrawSymbolPickForm(kind, 0.2, path.vAngle.value);
    else DrawCameraSymbol(lists, kind, 0.2, path.vAngle.value);
    glPopMatrix();
    if (path.selected && !path.dragged) {
        glPushMatrix();
        DrawSceneObjGizmo(path);
        glPopMatrix();
        glColor4f(0.2f, 1, 0.2f, 1);
    }
    if (!pickPass) DrawSceneObjPathGL(path);
}
