// Shared display lists of the views and the scene items: the camera and anchor symbols,
// the unit ring, the arrow-head cone, the cube, scale rings and the shadow-volume prism.
// Each list is compiled once per context, into the lists of that context's owner
// (GLShared_cls), and released by that context's name registry.
#pragma once

#include "view/gui/GLNameRegistry.h"

class TagList_cls;

/// The display lists one GL context's drawing shares: the camera and anchor symbols, the
/// unit ring, the arrow-head cone, the cube and the two floor grids. Each name reads 0
/// until its list is built (context current) and again once its context has gone, so the
/// next context builds its own. The views' lists belong to their context's owner
/// (GLShared_cls::Lists); a test drawing in a context of its own makes its own. No GL call
/// in the destructor. GUI thread.
struct SceneLists_cls {
    GLName_cls symbolCube{GLNameKind::List};
    GLName_cls anchorCross{GLNameKind::List};
    GLName_cls ring{GLNameKind::List};
    GLName_cls cone{GLNameKind::List};
    GLName_cls cube{GLNameKind::List};
    GLName_cls floorPlain{GLNameKind::List};  ///< the floor grid without its border
    GLName_cls floorOuter{GLNameKind::List};  ///< the outer floor grid, border and axes
};

// Each function below draws or builds with the context of `lists` current.

/// Builds the symbol cube (wire cube of side 0.2) and the anchor cross lists, once.
void BuildSymbolLists(SceneLists_cls& lists);
/// The anchor cross list (lines of length 1 along the three axes), built when needed.
unsigned AnchorCrossList(SceneLists_cls& lists);
/// Three lines through the origin along the axes, from -half to half.
void DrawAxisCross(double half);
/// Builds the unit ring list (XY plane, 5-degree steps), once.
void BuildRingList(SceneLists_cls& lists);
/// Builds the arrow-head cone list (apex (1,0,0), base radius 0.3 at x 0), once.
void EnsureConeList(SceneLists_cls& lists);
/// Calls the cone list, building it first when needed.
void CallConeList(SceneLists_cls& lists);
/// Builds the cube list ([-1,1]^3, outward normals), once.
void BuildCubeList(SceneLists_cls& lists);
/// Calls the cube list, building it first when needed.
void DrawCubeList(SceneLists_cls& lists);

/// Camera symbols scaled by `size`: type 0 a perspective frustum of vertical view angle
/// `angle` (degrees), type 1 the fisheye geometry, type 2 the anchor cross.
void DrawCameraSymbol(SceneLists_cls& lists, int type, double size, double angle);
/// Copies of the ring scaled from `from` to `to` in `steps` steps (steps <= 0 taken as 1;
/// negative radii skipped); with `tags`, a "%g" label of each radius at (radius, 0, 0).
void DrawScaleRings(SceneLists_cls& lists, double from, double to, int steps, TagList_cls* tags);

/// The shadow-volume prism for a unit radius: `sides` 8, 16 or 24 for `quality` 0, 1, 2;
/// radius 0.98 from x = 0.1 to x = `length` along the axis turned by the angles `a` and `b`
/// (radians); side quads and two caps, wound outward, or inward with `reverse`.
void DrawShadowCylinder(int reverse, double a, double b, unsigned quality, double length);
/// The turn DrawShadowCylinder applies to its vertices: z' = cos b z - sin b x,
/// x' = cos b cos a x + sin a y + sin b cos a z, y' = cos a y - sin a cos b x - sin b sin a z.
void RotateByAngles(double a, double b, const double in[3], double out[3]);
