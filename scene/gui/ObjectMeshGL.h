// The GL drawing of an imported mesh.
#pragma once

class ObjectMesh_cls;

/// Draws the mesh's triangles in the current GL state (the owner sets transform, material
/// and culling). GL context current, GUI thread.
void DrawObjectMeshGL(const ObjectMesh_cls& mesh);
