// The camera path as the views draw it: its symbol at the placement, its gizmo and its path.
#pragma once

class CameraPath_cls;
struct SceneLists_cls;

/// Draws the green camera symbol at the placement (a frustum of CameraVAngle, or the
/// fisheye cone when CameraGeometry is 2; size 0.2), the gizmo while selected and not
/// dragged, and unless `pickPass` the path points. Lighting and texturing are left off; the
/// symbol cube is a list of `lists`. GL context current, GUI thread.
void DrawCameraPathGL(CameraPath_cls& path, bool pickPass, SceneLists_cls& lists);
