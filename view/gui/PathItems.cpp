// The path items of a view.
#include "view/gui/PathItems.h"

#include <GL/gl.h>

#include <cmath>

#include "scene/AnchorPath.h"
#include "scene/CameraPath.h"
#include "view/StereoGram.h"
#include "view/ViewCameras.h"
#include "view/gui/AnchorPathGL.h"
#include "view/gui/CameraPathGL.h"
#include "view/gui/GLShared.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/SceneLists.h"
#include "view/gui/StereoGramGL.h"

// True only when the camera choice is CAMERA_PATH, a followed path exists and the view's path
// camera equals that path's transform. The null test comes before the dereference, so a missing
// followedPath yields false.
bool LooksThroughCameraPath(const MainGLCanvas_cls& view) {
    const ViewCameras_cls& c = view.cameras;
    return c.Choice() == CAMERA_PATH && c.followedPath && GLCamera_cls::Equals(c.path, c.followedPath->transform);
}

// The attribute push at the start and the pop at the end restore enable and current-colour state
// around both drawers. A camera path is skipped while the view is looking through it. An anchor
// path is skipped unless its visible flag is set.
void DrawPathItems(const MainGLCanvas_cls& view, bool pickPass, double t, double size) {
    CameraPath_cls* path = view.cameras.Path();
    AnchorPath_cls* anchor = view.cameras.Anchor();
    SceneLists_cls& lists = view.Shared().Lists();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    if (path && path->translate && !LooksThroughCameraPath(view)) {
        // The pick id on the name stack lets a selection-buffer hit identify this path. glPopName
        // after the drawing keeps the stack balanced.
        glPushName(GLuint(path->pickId));
        DrawCameraPathGL(*path, pickPass, lists);
        // Selection mode here does not take display lists: the marker is drawn only.
        if (!pickPass && GpStereoGram) DrawFocusMarker(*GpStereoGram, path->transform, t, size, AnchorCrossList(lists));
        glPopName();
    }
    if (anchor && anchor->translate && anchor->visible.value) {
        glPushName(GLuint(anchor->pickId));
        DrawAnchorPathGL(*anchor, pickPass, lists);
        glPopName();
    }
    glPopAttrib();
}

// Immediate-mode twin of the camera symbols. Type 2 draws the same three axis lines of half-length
// 0.5 as the anchor cross. Any other type draws the twelve cube edges plus four lines from the
// origin to (cos(angle/2), ±sin(angle/2), ±sin(angle/2)). All of it is scaled by size.
void DrawSymbolPickForm(int type, double size, double angle) {
    glPushMatrix();
    glScaled(size, size, size);
    glBegin(GL_LINES);
    if (type == 2) {
        for (int a = 0; a < 3; ++a) {
            double p[3] = {0, 0, 0};
            p[a] = -0.5;
            glVertex3dv(p);
            p[a] = 0.5;
            glVertex3dv(p);
        }
    } else {
        const double h = 0.1;
        // The twelve edges of the symbol cube: along x, y and z.
        for (double u : {-h, h})
            for (double v : {-h, h}) {
                glVertex3d(-h, u, v), glVertex3d(h, u, v);
                glVertex3d(u, -h, v), glVertex3d(u, h, v);
                glVertex3d(u, v, -h), glVertex3d(u, v, h);
            }
        const double half = angle * 3.14159 / 180.0 / 2.0;
        const double e = std::cos(half), f = std::sin(half);
        for (double u : {-f, f})
            for (double v : {-f, f}) glVertex3d(0, 0, 0), glVertex3d(e, u, v);
    }
    glEnd();
    glPopMatrix();
}
