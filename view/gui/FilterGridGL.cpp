// The GL side of the Grid filter: each grid under its own transform, and the object list's
// grid pass.
#include "view/gui/FilterGridGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/GLCamera.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterGrid.h"
#include "timeline/ParamGroup.h"
#include "view/IcoSphere.h"
#include "view/gui/IcoSphereGL.h"
#include "view/gui/GridDrawing.h"
#include "view/gui/SceneLists.h"

namespace {

// Fills all three components from the group's values at t; a null group or a shorter list leaves
// the rest at `fallback`, so a scale group holding only {2} gives {2, 1, 1}.
void Values3(ParamGroup_cls* g, double t, double fallback, double out[3]) {
    const std::vector<double> v = g ? g->GetValues(t, 0) : std::vector<double>();
    for (int k = 0; k < 3; ++k) out[k] = k < int(v.size()) ? v[size_t(k)] : fallback;
}

}  // namespace

// Draws nothing when the filter is disabled or hidden for this eye; otherwise it translates,
// rotates about z, then x, then y, and scales before drawing the chosen grid type.
void DrawFilterGrid(FilterGrid_cls& grid, double t, const GLCamera_cls& camera, TagList_cls* tags,
                    SceneLists_cls& lists) {
    FilterGridData_cls* d = grid.Data();
    if (!d->filterValid.value || !d->ShownByEye()) return;
    double T[3], R[3], S[3];
    Values3(d->translate, t, 0.0, T);
    Values3(d->rotation, t, 0.0, R);
    Values3(d->scale, t, 1.0, S);
    float colour[4];
    d->LineColor(colour);
    glPushMatrix();
    // These bits cover the colour, the lighting, texture and normalize switches and the line
    // polygon mode of the sphere case, so the caller's state comes back at glPopAttrib.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    glTranslatef(float(T[0]), float(T[1]), float(T[2]));
    glColor4fv(colour);
    glRotatef(float(R[2]), 0, 0, 1);
    glRotatef(float(R[0]), 1, 0, 0);
    glRotatef(float(R[1]), 0, 1, 0);
    glScalef(float(S[0]), float(S[1]), float(S[2]));
    glEnable(GL_NORMALIZE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Coordinate labels are drawn only when the filter asks for them.
    TagList_cls* labels = d->gridCoord.value ? tags : nullptr;
    double a = d->gridMin.value, b = d->gridMax.value;
    // A reversed range spans the same two ends, and a cube shows its far faces either way.
    if (b < a) std::swap(a, b);
    // The line count is capped at kGridMaxDivisions, whatever the setting holds.
    const int n = std::min(d->gridLineNum.value, kGridMaxDivisions);
    switch (d->gridType.value) {
        case 0: DrawGridPlaneXY(a, b, n, 0, labels); break;
        case 1: DrawGridPlaneYZ(a, b, n, 0, labels); break;
        case 2: DrawGridPlaneXZ(a, b, n, 0, labels); break;
        case 3: {
            // DrawGridBox is given a copy, so the caller's camera is never handed on.
            GLCamera_cls own = camera;
            DrawGridBox(a, b, n, own, labels);
            break;
        }
        case 4: DrawScaleRings(lists, a, b, n, labels); break;
        case 5:
            // The sphere as a grid: the icosphere's edges.
            if (!GpIcoSphere) break;
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            CallIcoSphereTextured(*GpIcoSphere, 3);
            break;
        default: break;
    }
    glPopAttrib();
    glPopMatrix();
}

// Walks every filter in the list and draws only the grid ones; the cast holds because Kind() is
// checked first.
void DrawFilterGrids(FilterCtrl_cls& list, double t, const GLCamera_cls& camera, TagList_cls* tags,
                     SceneLists_cls& lists) {
    for (int i = 0; i < list.Count(); ++i) {
        FilterBase_cls* f = list.GetNode(i);
        if (f->Kind() == FILTER_GRID) DrawFilterGrid(*static_cast<FilterGrid_cls*>(f), t, camera, tags, lists);
    }
}
