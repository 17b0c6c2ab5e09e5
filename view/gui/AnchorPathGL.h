// The anchor as the views draw it: its cross, its gizmo and its path.
#pragma once

class AnchorPath_cls;
struct SceneLists_cls;

/// Draws the green anchor cross (size 0.2) while selected or away from the origin, the
/// gizmo while selected and not dragged, and unless `pickPass` the path points. Lighting
/// and texturing are left off; the cross is a list of `lists`. GL context current, GUI
/// thread.
void DrawAnchorPathGL(AnchorPath_cls& anchor, bool pickPass, SceneLists_cls& lists);
