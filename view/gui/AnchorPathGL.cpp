// The anchor as the views draw it: its cross, its gizmo and its path.
#include "view/gui/AnchorPathGL.h"

#include <GL/gl.h>

#include "scene/AnchorPath.h"
#include "view/gui/PathItems.h"
#include "view/gui/SceneLists.h"
#include "view/gui/SceneObjGL.h"
#include "view/gui/SceneObjGizmo.h"

void DrawAnchorPathGL(AnchorPath_cls& anchor, bool pickPass, SceneLists_cls& lists) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.2f, 1, 0.2f, 1);
    // At the origin the cross would sit on the pivot marker: it shows there only while the
    // anchor is selected.
    const double* p = anchor.transform.pose.position;
    if (anchor.selected || p[0] != 0 || p[1] != 0 || p[2] != 0) {
        glPushMatrix();
        ApplySceneObjTransformGL(anchor);
        if (pickPass) DrawSymbolPickForm(2, 0.2, 35);
        else DrawCameraSymbol(lists, 2, 0.2, 35);
        glPopMatrix();
    }
    if (anchor.selected && !anchor.dragged) {
        glPushMatrix();
        DrawSceneObjGizmo(anchor);
        glPopMatrix();
        glColor4f(0.2f, 1, 0.2f, 1);
    }
    if (!pickPass) DrawSceneObjPathGL(anchor);
}
