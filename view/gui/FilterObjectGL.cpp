// Object filters in the views: the solids with their material, and the wire outline of
// the pick pass.
#include "view/gui/FilterObjectGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "filters/FilterCtrl.h"
#include "filters/FilterObject.h"
#include "platform/Trace.h"
#include "scene/PovText.h"
#include "scene/gui/ObjectMeshGL.h"
#include "timeline/ParamGroup.h"
#include "view/gui/FilterRegionGL.h"
#include "view/gui/SceneObjGizmo.h"

namespace {

// The group's values at t, cut or padded to exactly three with `fill`; a null group gives three
// `fill`s, and a two-value group gives {v0, v1, fill}.
std::vector<double> FilledValuesOf(ParamGroup_cls* g, double t, double fill) {
    std::vector<double> v = g ? g->GetValues(t, -1) : std::vector<double>();
    v.resize(3, fill);
    return v;
}

// A cube from -1 to 1 with one flat normal per face, so it lights without a caller's cube.
void CubeWithNormals() {
    static const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    glBegin(GL_QUADS);
    for (const auto& f : n) {
        glNormal3fv(f);
        // the four corners of face f, counter-clockwise seen from outside
        const int a = f[0] != 0 ? 0 : f[1] != 0 ? 1 : 2;
        // b and c are the two axes across the face, taken in cyclic order after the normal's axis
        // a.
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        const float s = f[a];
        const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            float p[3];
            p[a] = s;
            p[b] = uv[k][0];
            // On a negative face the second coordinate is mirrored to keep the winding
            // counter-clockwise from outside. For the -Z face (a=2, b=0, c=1, s=-1), uv (-1,-1)
            // gives (-1, 1, -1) and uv (1,-1) gives (1, 1, -1).
            p[c] = s > 0 ? uv[k][1] : -uv[k][1];
            glVertex3fv(p);
        }
    }
    glEnd();
}

// A radius-1 sphere with 32 slices, 16 stacks and smooth normals; the quadric is made and freed on
// every call.
void Sphere() {
    GLUquadric* q = gluNewQuadric();
    gluQuadricNormals(q, GLU_SMOOTH);
    gluSphere(q, 1.0, 32, 16);
    gluDeleteQuadric(q);
}

// The placement of the scene object at t (translate, rotation, scale), the same matrix the
// POV-Ray transform text gives, so the views and the renders agree.
void PlaceByTRS(FilterData_cls& d, double t) {
    // PlacementMatrix takes no time, so UpdateTransform(t) must run first. The result multiplies
    // the current matrix, so the caller pushes and pops around it.
    d.UpdateTransform(t);
    double m[16];
    d.PlacementMatrix(m);
    glMultMatrixd(m);
}

bool IsSeeThrough(const FilterObjectData_cls& d) {
    MaterialColors_cls m;
    d.MaterialAt0(m);
    // Only the diffuse alpha of the time-0 material counts.
    return m.diffuse[3] < 1.0f;
}

}  // namespace

void DrawFilterObject(FilterObject_cls& object, const ObjectDrawContext& c) {
    FilterObjectData_cls* d = object.Data();
    if (!d->filterValid.value || !d->ShownByEye()) return;
    const unsigned type = d->objectType.value;
    // Type values above OBJECT_IMPORT draw nothing here, and HasSeeThroughObject ignores them too.
    if (type > OBJECT_IMPORT) return;
    // Meshes draw only in pass 1, and box, plane and sphere only in pass 0.
    if ((type == OBJECT_IMPORT) != (c.pass == 1)) return;
    // An Opaque pass skips see-through objects and a SeeThrough pass skips opaque ones.
    if (c.opacity != ObjectOpacity::Any && IsSeeThrough(*d) != (c.opacity == ObjectOpacity::SeeThrough)) return;
    if (type == OBJECT_IMPORT) {
        const std::string problem = d->LoadMesh(c.dataFrame);
        if (!problem.empty()) {
            platform::ReportError(problem);
            if (c.reportError) c.reportError(problem);
        }
        // A mesh with no vertices returns before any shader or GL state is touched.
        if (d->mesh.vertices.empty()) return;
    }
    if (c.useShader) c.useShader(d->texture.shaderType.value, c.shaderArg);
    // Blend, material, culling and normalisation changes below are undone by the pop at the end.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
    glPushMatrix();
    MaterialColors_cls m;
    d->MaterialAt0(m);
    glEnable(GL_BLEND);
    // With shareBlend the source times its alpha is added onto the frame; otherwise it is blended
    // over it.
    glBlendFunc(GL_SRC_ALPHA, c.shareBlend ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
    // With colour material off, the glColor below leaves the material just set alone.
    glDisable(GL_COLOR_MATERIAL);
    glColor4fv(m.diffuse);  // for the unlit fixed pipeline
    PlaceByTRS(*d, c.time);
    // The placement may scale, so normals are renormalised for lighting.
    glEnable(GL_NORMALIZE);
    switch (type) {
        case OBJECT_BOX:
            // Halving the -1..1 cube gives the unit cube the wire outline draws.
            glScaled(0.5, 0.5, 0.5);
            if (c.drawCube) c.drawCube(); else CubeWithNormals();
            break;
        case OBJECT_PLANE:
            glScaled(0.5, 0.5, 0.5);
            glBegin(GL_QUADS);
            glNormal3f(0, 0, 1);
            glVertex3f(-1, -1, 0);
            glVertex3f(1, -1, 0);
            glVertex3f(1, 1, 0);
            glVertex3f(-1, 1, 0);
            glEnd();
            break;
        case OBJECT_SPHERE:
            // Radius 0.5, so the sphere's diameter is 1 like the box.
            glScaled(0.5, 0.5, 0.5);
            if (c.drawSphere) c.drawSphere(); else Sphere();
            break;
        default: {
            // Mesh triangles show from both sides.
            glDisable(GL_CULL_FACE);
            // the affine map: columns ArrayVector0, 1, 2 and the origin
            double a[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
            // Column-major, so arrayVector[col] fills column col. The translation column stays
            // zero and a[15] is 1.
            for (int col = 0; col < 3; ++col)
                for (int k = 0; k < 3; ++k) a[4 * col + k] = d->arrayVector[col].values[k];
            glMultMatrixd(a);
            DrawObjectMeshGL(d->mesh);
        }
    }
    glPopMatrix();
    glPopAttrib();
    if (c.stopShader) c.stopShader();
}

// Unlike DrawFilterObject, this has no filterValid check, so a disabled object keeps its outline.
void DrawFilterObjectOutline(FilterObject_cls& object, double t) {
    FilterObjectData_cls* d = object.Data();
    if (!d->ShownByEye()) return;
    if (d->selected) {
        // The gizmo is placed at the translate value at t, written into the pose just before it is
        // drawn.
        const std::vector<double> T = FilledValuesOf(d->translate, t, 0);
        for (int k = 0; k < 3; ++k) d->transform.pose.position[k] = T[k];
        DrawSceneObjGizmo(*d);
        glColor4f(0.8f, 0.7f, 0.3f, 1.0f);
    } else {
        glColor4f(0.3f, 0.8f, 0.3f, 1.0f);
    }
    glPushMatrix();
    PlaceByTRS(*d, t);
    DrawUnitCubeEdges();
    glPopMatrix();
}

void DrawFilterObjects(FilterCtrl_cls& list, const ObjectDrawContext& context) {
    for (int i = 0; i < list.Count(); ++i)
        if (FilterBase_cls* f = list.GetNode(i); f->Kind() == FILTER_OBJECT)
            DrawFilterObject(*static_cast<FilterObject_cls*>(f), context);
}

// This uses DrawFilterObject's tests without pass or opacity and without loading a mesh, so an
// unreadable import still counts.
bool HasSeeThroughObject(FilterCtrl_cls& list) {
    for (int i = 0; i < list.Count(); ++i) {
        FilterBase_cls* f = list.GetNode(i);
        if (f->Kind() != FILTER_OBJECT) continue;
        const FilterObjectData_cls* d = static_cast<FilterObject_cls*>(f)->Data();
        if (d->filterValid.value && d->ShownByEye() && d->objectType.value <= OBJECT_IMPORT && IsSeeThrough(*d))
            return true;
    }
    return false;
}
