// The unit icosphere of the sphere particles and markers: the icosahedron, its subdivision
// into levels 0..3 (20, 80, 320, 1280 triangles) with normals and seam-corrected texture
// coordinates; the display lists per level (textured and plain) are made in
// view/gui/IcoSphereGL.h.
#pragma once

#include <memory>
#include <vector>

#include "view/GLObjects.h"

/// One emitted vertex: position on the unit sphere (also its normal) and texture u, v.
struct IcoVertex_cls {
    double p[3];
    double u, v;
};

class IcoSphere_cls {
public:
    /// The 12 vertices and 20 faces of the icosahedron; no lists yet.
    IcoSphere_cls();

    /// Triangles of subdivision `level` (clamped to 0..3), three vertices each; with
    /// `textured` the u, v of each triangle are corrected across the texture seam.
    std::vector<IcoVertex_cls> Triangles(int level, bool textured) const;
    /// Texture coordinates of a unit-sphere point: u = (atan2(y, -x) + pi) / 2pi,
    /// v = (atan2(z, sqrt(x^2 + y^2)) + pi/2) / pi (pi as 3.14159).
    static void TexCoord(const double p[3], double& u, double& v);

    /// The display lists per level, textured and plain (view/gui/IcoSphereGL.h); none until
    /// built.
    std::unique_ptr<GLObjects_cls> lists;
    double vertices[12][3];
    int faces[20][3];

private:
    void Subdivide(const double* a, const double* b, const double* c, int level, bool textured,
                   std::vector<IcoVertex_cls>& out) const;
    void EmitTriangle(const double* a, const double* b, const double* c, bool textured,
                      std::vector<IcoVertex_cls>& out) const;
};

/// The icosphere of the views whose context was made current last: a view of the one its
/// context's owner holds (GLShared_cls), which sets it and clears it when it goes; null
/// outside such a context (nothing that needs it is drawn then).
extern IcoSphere_cls* GpIcoSphere;
