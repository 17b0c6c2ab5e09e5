// The GL drawing of an imported mesh.
#include "scene/gui/ObjectMeshGL.h"

#include <GL/gl.h>

#include <algorithm>

#include "scene/ObjectMesh.h"

void DrawObjectMeshGL(const ObjectMesh_cls& mesh) {
    const std::vector<int>& faces = mesh.faces;
    const std::vector<int>& normalIndices = mesh.normalIndices;
    const std::vector<float>& vertices = mesh.vertices;
    const std::vector<float>& normals = mesh.normals;
    if (vertices.empty()) return;
    // With per-vertex normals a face index addresses both arrays at the same offset: index 4 gives
    // v = 12, so the normal and the vertex are floats 12 to 14 of their own arrays.
    if (mesh.PerVertexNormals()) {
        // Short glBegin batches keep the driver's immediate-mode buffers small.
        constexpr size_t kBatch = 50 * 3;
        // Each batch holds 150 corners, fifty whole triangles, so no triangle is split between two
        // glBegin/glEnd pairs; 320 corners become batches of 150, 150 and 20.
        for (size_t first = 0; first < faces.size(); first += kBatch) {
            const size_t last = std::min(faces.size(), first + kBatch);
            glBegin(GL_TRIANGLES);
            for (size_t c = first; c < last; ++c) {
                const size_t v = 3 * static_cast<size_t>(faces[c]);
                glNormal3fv(&normals[v]);
                glVertex3fv(&vertices[v]);
            }
            glEnd();
        }
        return;
    }
    glBegin(GL_TRIANGLES);
    // Each corner takes its normal from its own index list, and the loop stops at the shorter of
    // the two lists, so extra face indices are never drawn.
    for (size_t c = 0; c < faces.size() && c < normalIndices.size(); ++c) {
        const size_t n = 3 * static_cast<size_t>(normalIndices[c]);
        const size_t v = 3 * static_cast<size_t>(faces[c]);
        glNormal3d(normals[n], normals[n + 1], normals[n + 2]);
        glVertex3d(vertices[v], vertices[v + 1], vertices[v + 2]);
    }
    glEnd();
}
