// Display lists of the icosphere levels.
#include "view/gui/IcoSphereGL.h"

#include <GL/gl.h>

#include <algorithm>

#include "view/IcoSphere.h"
#include "view/gui/GLNameSet.h"

namespace {

// The textured lists of levels 0..3, then the plain ones.
using SphereLists = GLNameSet_cls<GLNameKind::List, 8>;

}  // namespace

void BuildIcoSphereLists(IcoSphere_cls& sphere) {
    // Built together, last the plain level 3: without it there are none in this context
    // (none yet, or the context they were built in has gone).
    if (SphereLists::NameIn(sphere.lists, 7)) return;
    SphereLists& lists = SphereLists::In(sphere.lists);
    for (int pass = 0; pass < 2; ++pass) {
        const bool textured = pass == 0;
        for (int level = 0; level < 4; ++level) {
            const GLuint list = lists[size_t(4 * pass + level)].Make();
            const std::vector<IcoVertex_cls> tris = sphere.Triangles(level, textured);
            glNewList(list, GL_COMPILE);
            glEnable(GL_NORMALIZE);
            glBegin(GL_TRIANGLES);
            for (const IcoVertex_cls& v : tris) {
                glNormal3dv(v.p);
                if (textured) glTexCoord2d(v.u, v.v);
                glVertex3dv(v.p);
            }
            glEnd();
            glEndList();
        }
    }
}

void CallIcoSphereTextured(IcoSphere_cls& sphere, int level) {
    BuildIcoSphereLists(sphere);
    glCallList(SphereLists::NameIn(sphere.lists, size_t(std::clamp(level, 0, 3))));
}

void CallIcoSpherePlain(IcoSphere_cls& sphere, int level) {
    BuildIcoSphereLists(sphere);
    glCallList(SphereLists::NameIn(sphere.lists, size_t(4 + std::clamp(level, 0, 3))));
}

unsigned IcoSphereList(const IcoSphere_cls& sphere, int level, bool textured) {
    return SphereLists::NameIn(sphere.lists, size_t((textured ? 0 : 4) + std::clamp(level, 0, 3)));
}
