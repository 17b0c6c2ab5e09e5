// The transform gizmo drawn at a scene object in the views.
#pragma once

class SceneObj_cls;

/// Draws the gizmo of the item-edit mode (translation, scale or rotation; nothing for other
/// modes or before the gizmos exist) at `object`'s placement position, at a constant size on
/// screen (the eye depth of the position under the current modelview), the rotation rings
/// turned like the object, with its gizmo axis marked; depth test off while drawing,
/// restored after. GUI thread, GL context current.
void DrawSceneObjGizmo(const SceneObj_cls& object);
