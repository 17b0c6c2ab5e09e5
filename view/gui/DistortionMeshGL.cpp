// Drawing the lens mesh and its view.
#include "view/gui/DistortionMeshGL.h"

#include <GL/gl.h>

#include "common/GLCamera.h"
#include "common/GLProjection.h"
#include "view/DistortionMesh.h"
#include "view/gui/GLCameraGL.h"

// Returns before any GL call when the mesh is not loaded or a side is not positive; that also
// keeps the scale factors below from dividing by zero.
void DrawDistortionMesh(const DistortionMesh_cls& m, float q, float c, int workingCopy, int flip) {
    if (!m.loaded || m.width <= 0 || m.height <= 0) return;
    // Only a `workingCopy` of exactly 1 selects workU/workV; any other value draws with u/v.
    const std::vector<float>& uu = workingCopy == 1 ? m.workU : m.u;
    const std::vector<float>& vv = workingCopy == 1 ? m.workV : m.v;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // For example, q 1.5 and width 200 scale x and y by 0.075.
    glScalef(q * 10 / m.width, q * 10 / m.width, 10 / m.height);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < m.faceVertex.size(); ++i) {
        // Indices were checked when the file was read.
        const size_t vi = size_t(m.faceVertex[i] - 1), ti = size_t(m.faceTexture[i] - 1);
        // U is scaled about the centre 0.5 by 1 / c; for example, c 2 and u 1 give 0.75.
        glTexCoord2f((uu[ti] - 0.5f) / c + 0.5f, flip == -1 ? 1 - vv[ti] : vv[ti]);
        glVertex3f(m.x[vi], m.y[vi], -m.z[vi]);
    }
    glEnd();
    glPopMatrix();
}

void SetupDistortionView(int width, int height) {
    GLProjection_cls p(width, height, 35, 0.03, 5000);
    p.perspective = 0;
    // The camera sits at y = -10, looks along +y with z up, and pivots on the origin.
    const double pos[3] = {0, -10, 0};
    const double second[3] = {0, 0, 0};
    const double dir[3] = {0, 1, 0};
    const double up[3] = {0, 0, 1};
    GLCamera_cls cam;
    cam.pose = GLCameraPose_cls(pos[0], pos[1], pos[2], second);
    cam.frame.SetDirUp(dir, up);
    const double origin[3] = {0, 0, 0};
    cam.SetPivot(origin);
    // The viewport and projection are applied before the camera's modelview is loaded.
    ApplyProjectionViewport(p);
    ApplyProjection(p, cam, 1);
    LoadCameraModelview(cam, GL_MODELVIEW);
}
