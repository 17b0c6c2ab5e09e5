// The transform gizmo of a scene object.
#include "view/gui/SceneObjGizmo.h"

#include <GL/gl.h>

#include "scene/SceneObj.h"
#include "view/ModeIcon.h"
#include "view/gui/TransformGizmo.h"

void DrawSceneObjGizmo(const SceneObj_cls& object) {
    TransformGizmo_cls* gizmo = GizmoForEditMode(GiItemEditMode);
    if (!gizmo) return;
    double mv[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    // Sized by the depth of the object itself, not of the world origin, so the gizmo keeps
    // its size on screen wherever the object stands.
    const double* p = object.transform.pose.position;
    const double depth = -(mv[2] * p[0] + mv[6] * p[1] + mv[10] * p[2] + mv[14]);
    const GLboolean depthWasOn = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    // The rings show the object's own rotation: z ring by its yaw, y by its pitch, x by
    // its roll, as the Rotation values turn it.
    gizmo->Draw(object.transform, depth, object.transform, object.gizmoAxis);
    if (depthWasOn) glEnable(GL_DEPTH_TEST);
}
