// Symbol, ring, cone, cube and shadow-prism drawing.
#include "view/gui/SceneLists.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "view/ShadowVolume.h"
#include "view/TagList.h"
#include "common/ProgramPi.h"

void BuildSymbolLists(SceneLists_cls& lists) {
    // The early return needs both list names non-zero; otherwise both lists are compiled here.
    if (lists.symbolCube.Name() && lists.anchorCross.Name()) return;
    glNewList(lists.symbolCube.Make(), GL_COMPILE);
    const double h = 0.1;
    // Two square loops at x = -h and x = +h, joined below by four x-parallel lines, give the
    // twelve edges of a cube of side 0.2 centred on the origin.
    for (double x : {-h, h}) {
        glBegin(GL_LINE_LOOP);
        glVertex3d(x, -h, -h);
        glVertex3d(x, h, -h);
        glVertex3d(x, h, h);
        glVertex3d(x, -h, h);
        glEnd();
    }
    glBegin(GL_LINES);
    for (double y : {-h, h})
        for (double z : {-h, h}) {
            glVertex3d(-h, y, z);
            glVertex3d(h, y, z);
        }
    glEnd();
    glEndList();

    glNewList(lists.anchorCross.Make(), GL_COMPILE);
    DrawAxisCross(0.5);
    glEndList();
}

void DrawAxisCross(double half) {
    glBegin(GL_LINES);
    glVertex3d(-half, 0, 0);
    glVertex3d(half, 0, 0);
    glVertex3d(0, -half, 0);
    glVertex3d(0, half, 0);
    glVertex3d(0, 0, -half);
    glVertex3d(0, 0, half);
    glEnd();
}

// Builds the symbol lists on first use, so callers can pass the returned name straight to
// glCallList.
unsigned AnchorCrossList(SceneLists_cls& lists) {
    BuildSymbolLists(lists);
    return lists.anchorCross.Name();
}

void BuildRingList(SceneLists_cls& lists) {
    if (lists.ring.Name()) return;
    glNewList(lists.ring.Make(), GL_COMPILE);
    glBegin(GL_LINE_STRIP);
    // Steps 0..360 in 5 degrees, giving 73 vertices. The last vertex repeats the first, so the
    // strip closes into a unit circle in the xy plane; DrawScaleRings scales it per ring.
    for (int d = 0; d <= 360; d += 5) {
        const double t = d * kProgramPi / 180.0;
        glVertex3d(std::cos(t), std::sin(t), 0);
    }
    glEnd();
    glEndList();
}

void EnsureConeList(SceneLists_cls& lists) {
    if (lists.cone.Name()) return;
    glNewList(lists.cone.Make(), GL_COMPILE);
    // Cone with apex at (1,0,0) and a base of radius 0.3 in the x = 0 plane, split into 16
    // segments. The i <= n loop repeats segment 0 to close the side.
    const int n = 16;
    const double r = 0.3;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= n; ++i) {
        const double t = 2.0 * kProgramPi * i / n;
        const double c = std::cos(t), s = std::sin(t);
        // The side's normal leans towards the apex: (r, cos, sin) normalised.
        const double len = std::sqrt(r * r + 1.0);
        glNormal3d(r / len, c / len, s / len);
        glVertex3d(1, 0, 0);  // apex first: the sides then face outward
        glVertex3d(0, r * c, r * s);
    }
    glEnd();
    glBegin(GL_POLYGON);
    glNormal3d(-1, 0, 0);
    // The base is walked with i decreasing so that it winds counter-clockwise when seen from -x,
    // matching its -x normal.
    for (int i = n - 1; i >= 0; --i) {
        const double t = 2.0 * kProgramPi * i / n;
        glVertex3d(0, r * std::cos(t), r * std::sin(t));
    }
    glEnd();
    glEndList();
}

void CallConeList(SceneLists_cls& lists) {
    EnsureConeList(lists);
    glCallList(lists.cone.Name());
}

void BuildCubeList(SceneLists_cls& lists) {
    if (lists.cube.Name()) return;
    glNewList(lists.cube.Make(), GL_COMPILE);
    // Each face counter-clockwise seen from outside.
    static const double kFaces[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
    };
    static const double kNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3dv(kNormals[f]);
        for (int v = 0; v < 4; ++v) glVertex3dv(kFaces[f][v]);
    }
    glEnd();
    glEndList();
}

void DrawCubeList(SceneLists_cls& lists) {
    BuildCubeList(lists);
    glCallList(lists.cube.Name());
}

void DrawCameraSymbol(SceneLists_cls& lists, int type, double size, double angle) {
    BuildSymbolLists(lists);
    glPushMatrix();
    glScaled(size, size, size);
    // e and f are the cosine and sine of half the opening angle. For angle 90 both are about
    // 0.707, so the frustum corners sit at x = 0.707.
    const double h = angle * kProgramPi / 180.0 / 2.0;
    const double e = std::cos(h), f = std::sin(h);
    if (type == 0) {
        glCallList(lists.symbolCube.Name());
        const double corners[4][3] = {{e, -f, -f}, {e, f, -f}, {e, f, f}, {e, -f, f}};
        glBegin(GL_LINE_LOOP);
        for (const auto& c : corners) glVertex3dv(c);
        glEnd();
        glBegin(GL_LINES);
        for (const auto& c : corners) {
            glVertex3d(0, 0, 0);
            glVertex3dv(c);
        }
        glEnd();
    } else if (type == 1) {
        glCallList(lists.symbolCube.Name());
        glBegin(GL_LINE_LOOP);
        // Points (e, f·cos r, f·sin r) have unit length, so this circle is the cone's rim on the
        // unit sphere.
        for (int t = 0; t < 360; t += 10) {
            const double r = t * kProgramPi / 180.0;
            glVertex3d(e, f * std::cos(r), f * std::sin(r));
        }
        glEnd();
        for (int arc = 0; arc < 2; ++arc) {
            glBegin(GL_LINE_STRIP);
            for (int t = -90; t <= 90; t += 10) {
                // u runs from -angle/2 to +angle/2 as t runs from -90 to 90. For angle 60, t = 90
                // gives u = 30 degrees, so each arc ends at (e, ±f) in its plane.
                const double u = t * angle / 180.0 * kProgramPi / 180.0;
                if (arc == 0)
                    glVertex3d(std::cos(u), std::sin(u), 0);
                else
                    glVertex3d(std::cos(u), 0, std::sin(u));
            }
            glEnd();
        }
        glBegin(GL_LINES);
        // At 90 degrees or more only the axis line is drawn; below that, four lines join the
        // origin to the arc ends.
        if (angle >= 90) {
            glVertex3d(0, 0, 0);
            glVertex3d(1, 0, 0);
        } else {
            const double ends[4][3] = {{e, -f, 0}, {e, f, 0}, {e, 0, f}, {e, 0, -f}};
            for (const auto& c : ends) {
                glVertex3d(0, 0, 0);
                glVertex3dv(c);
            }
        }
        glEnd();
    } else if (type == 2) {
        glCallList(lists.anchorCross.Name());
    }
    glPopMatrix();
}

void DrawScaleRings(SceneLists_cls& lists, double from, double to, int steps, TagList_cls* tags) {
    BuildRingList(lists);
    if (to < from) std::swap(from, to);  // a reversed range would never reach its end
    // Equal bounds give d = 1, so the loop draws the single ring at from and then stops. Zero or
    // negative steps count as one step.
    const double d = to == from ? 1.0 : to - from;
    const int n = steps <= 0 ? 1 : steps;
    const double step = d / n;
    for (int i = 0;; ++i) {
        const double x = from + i * step;
        // The 1e-6 slack keeps the last ring despite rounding. For example, from 0, to 1 and 4
        // steps draw radii 0, 0.25, 0.5, 0.75 and 1. Negative radii are skipped but counting
        // continues.
        if (x > to + 1e-6) break;
        if (x < 0) continue;
        glPushMatrix();
        glScaled(x, x, x);
        glCallList(lists.ring.Name());
        glPopMatrix();
        // Each drawn ring gets a tag labelled with its radius, placed at (x, 0, 0).
        if (tags) tags->Add(wxString::Format("%g", x), float(x), 0, 0);
    }
}

void RotateByAngles(double a, double b, const double in[3], double out[3]) {
    // Inputs are copied to locals first, so out may alias in. The result is a rotation by b about
    // the y axis followed by a rotation by a about the z axis.
    const double x = in[0], y = in[1], z = in[2];
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    out[2] = cb * z - sb * x;
    out[0] = cb * ca * x + sa * y + sb * ca * z;
    out[1] = ca * y - sa * cb * x - sb * sa * z;
}

void DrawShadowCylinder(int reverse, double a, double b, unsigned quality, double length) {
    // sides must be positive, because i % sides divides by it.
    const int sides = ShadowSides(quality);
    std::vector<std::array<double, 3>> nearRim(size_t(sides) + 1), farRim(size_t(sides) + 1);
    for (int i = 0; i <= sides; ++i) {
        // The i % sides term makes the last rim point equal the first, so the quad strip closes
        // exactly.
        const double t = 2.0 * kProgramPi * (i % sides) / sides;
        // The near rim sits at x = 0.1 with radius 0.98, and the far rim at x = length with the
        // same radius, before both are rotated by (a, b).
        const double n[3] = {0.1, 0.98 * std::cos(t), 0.98 * std::sin(t)};
        const double f[3] = {length, n[1], n[2]};
        RotateByAngles(a, b, n, nearRim[size_t(i)].data());
        RotateByAngles(a, b, f, farRim[size_t(i)].data());
    }
    // Far point first in each pair winds the sides outward (counter-clockwise from outside).
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= sides; ++i) {
        // A non-zero reverse swaps the order within each pair here and the walk direction of both
        // caps below. This flips the winding of the whole prism.
        if (reverse) {
            glVertex3dv(nearRim[size_t(i)].data());
            glVertex3dv(farRim[size_t(i)].data());
        } else {
            glVertex3dv(farRim[size_t(i)].data());
            glVertex3dv(nearRim[size_t(i)].data());
        }
    }
    glEnd();
    // The far cap faces along the axis: counter-clockwise in t from outside; the near cap
    // faces back.
    glBegin(GL_POLYGON);
    for (int i = 0; i < sides; ++i) glVertex3dv(farRim[size_t(reverse ? sides - 1 - i : i)].data());
    glEnd();
    glBegin(GL_POLYGON);
    for (int i = 0; i < sides; ++i) glVertex3dv(nearRim[size_t(reverse ? i : sides - 1 - i)].data());
    glEnd();
}
