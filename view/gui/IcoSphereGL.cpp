// Display lists of the icosphere levels.
#include "view/gui/IcoSphereGL.h"

#include <GL/gl.h>

#include <algorithm>

#include "view/IcoSphere.h"

void BuildIcoSphereLists(IcoSphere_cls& sphere) {
    if (sphere.built) return;
    sphere.built = 1;
    for (int pass = 0; pass < 2; ++pass) {
        const bool textured = pass == 0;
        for (int level = 0; level < 4; ++level) {
            const GLuint list = glGenLists(1);
            (textured ? sphere.texturedLists : sphere.plainLists)[level] = int(list);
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
    glCallList(GLuint(sphere.texturedLists[std::clamp(level, 0, 3)]));
}

void CallIcoSpherePlain(IcoSphere_cls& sphere, int level) {
    BuildIcoSphereLists(sphere);
    glCallList(GLuint(sphere.plainLists[std::clamp(level, 0, 3)]));
}
