// The GL side of scene objects: their placement on the matrix stack and their path. GL
// context current, GUI thread.
#pragma once

class SceneObj_cls;

/// Multiplies the current GL matrix by the object's PlacementMatrix, so that the views place
/// it exactly as its POV-Ray text does.
void ApplySceneObjTransformGL(const SceneObj_cls& object);
/// When the object is visible: the 100 points of its PathPoints as GL points in
/// (0.2, 1, 0.2, 1).
void DrawSceneObjPathGL(SceneObj_cls& object);
