// Drawing the transform gizmo.
#include "view/gui/TransformGizmo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "common/GLCamera.h"
#include "common/ProgramPi.h"

// These three gizmos are chosen by GizmoForEditMode. Entries stay null until assigned.
TransformGizmo_cls* GpTransformGizmos[3] = {nullptr, nullptr, nullptr};

namespace {

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

TransformGizmo_cls* GizmoForEditMode(int mode) {
    // Mode 1 takes slot 2 and mode 2 takes slot 1; any other mode gives null.
    switch (mode) {
        case 0: return GpTransformGizmos[0];
        case 1: return GpTransformGizmos[2];
        case 2: return GpTransformGizmos[1];
        default: return nullptr;
    }
}

TransformGizmo_cls::TransformGizmo_cls(int k, int v) : kind(k), variant(v) {
    // Identity matrices and a 1 x 1 viewport keep ProjectAxis defined before the first
    // SaveMatrices.
    for (int i = 0; i < 16; ++i) modelview[i] = projection[i] = kIdentity[i];
    viewport[0] = viewport[1] = 0;
    viewport[2] = viewport[3] = 1;
}

void TransformGizmo_cls::SaveMatrices() {
    // The current GL matrices are captured for ProjectAxis, so call this after the view's camera
    // is set.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
}

void TransformGizmo_cls::Draw(const GLCamera_cls& position, double size, const GLCamera_cls& orientation,
                              int activeAxis) {
    if (kind == Rotation) {
        DrawRings(position, size, nullptr, orientation, activeAxis);
        return;
    }
    // Scale gizmos get cube ends (1); every other non-rotation kind gets cone ends (0).
    const int handle = kind == Scale ? 1 : 0;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(position.pose.position[0], position.pose.position[1], position.pose.position[2]);
    // For example, size 40 gives 1 gizmo unit per scene unit.
    const double s = 0.025 * size;
    glScaled(s, s, s);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);

    // Each axis gets a selection name (0 x, 1 y, 2 z). Its handle is drawn along x and then
    // rotated: 90 degrees about z maps x onto y, and -90 degrees about y maps x onto z.
    glPushName(0);
    glColor4f(1, 0, 0, 1);
    DrawAxisHandle(2 * handleLength[0], handle);
    glPopName();

    glPushName(1);
    glColor4f(0.2f, 1, 0.2f, 1);
    glPushMatrix();
    glRotated(90, 0, 0, 1);
    DrawAxisHandle(2 * handleLength[1], handle);
    glPopMatrix();
    glPopName();

    glPushName(2);
    glColor4f(0.2f, 0.2f, 1, 1);
    glPushMatrix();
    glRotated(-90, 0, 1, 0);
    DrawAxisHandle(2 * handleLength[2], handle);
    glPopMatrix();
    glPopName();

    // The held axis also gets a guide line from -10 to 10 gizmo units along it.
    if (activeAxis >= 0 && activeAxis <= 2) {
        static const float kColour[3][3] = {{1, 0, 0}, {0.2f, 1, 0.2f}, {0, 0, 1}};
        glColor3fv(kColour[activeAxis]);
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        a[activeAxis] = -10;
        b[activeAxis] = 10;
        glBegin(GL_LINES);
        glVertex3dv(a);
        glVertex3dv(b);
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
}

void TransformGizmo_cls::DrawAxisHandle(double L, int handleKind) {
    // A zero length draws nothing. A negative length draws the handle on the negative side.
    if (L == 0) return;
    if (handleKind == 0) {
        static const double kRim[9][2] = {{0, -0.1},     {-0.0707, -0.0707}, {-0.1, 0},
                                          {-0.0707, 0.0707}, {0, 0.1},       {0.0707, 0.0707},
                                          {0.1, 0},      {0.0707, -0.0707},  {0, -0.1}};
        // The cone base is placed 0.6 toward the origin, so the tip always points away from it.
        // For example, L = 4 puts the tip at 4 and the base at 3.4, and L = -4 puts them at -4 and
        // -3.4.
        const double base = L > 0 ? L - 0.6 : L + 0.6;
        glBegin(GL_TRIANGLE_FAN);
        glVertex3d(L, 0, 0);
        // There are nine rim points of radius 0.1; the last repeats the first to close the fan's
        // eight sides.
        for (const auto& p : kRim) glVertex3d(base, p[0], p[1]);
        glEnd();
    } else {
        // The cube has half-side 0.2 and is centred on L: the strip makes its four sides and the
        // quads its two end caps.
        const double h = 0.2;
        const double x0 = L - h, x1 = L + h;
        glBegin(GL_QUAD_STRIP);
        glVertex3d(x0, -h, -h);
        glVertex3d(x1, -h, -h);
        glVertex3d(x0, h, -h);
        glVertex3d(x1, h, -h);
        glVertex3d(x0, h, h);
        glVertex3d(x1, h, h);
        glVertex3d(x0, -h, h);
        glVertex3d(x1, -h, h);
        glVertex3d(x0, -h, -h);
        glVertex3d(x1, -h, -h);
        glEnd();
        glBegin(GL_QUADS);
        glVertex3d(x0, -h, -h);
        glVertex3d(x0, -h, h);
        glVertex3d(x0, h, h);
        glVertex3d(x0, h, -h);
        glVertex3d(x1, -h, -h);
        glVertex3d(x1, h, -h);
        glVertex3d(x1, h, h);
        glVertex3d(x1, -h, h);
        glEnd();
    }
    // The stem always runs from the origin to L, under either end shape.
    glBegin(GL_LINES);
    glVertex3d(0, 0, 0);
    glVertex3d(L, 0, 0);
    glEnd();
}

void TransformGizmo_cls::DrawRing(double r, int axis) {
    // kA and kB hold two unit vectors spanning the plane perpendicular to the axis: axis 0 uses y
    // and z, axis 1 uses z and x, and axis 2 uses x and y.
    static const double kA[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    static const double kB[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    if (axis < 0 || axis > 2) return;
    glBegin(GL_LINE_LOOP);
    // The ring has 24 points, 15 degrees apart.
    for (int i = 0; i < 24; ++i) {
        const double t = i * 15.0 * kProgramPi / 180.0;
        const double c = r * std::cos(t), s = r * std::sin(t);
        glVertex3d(c * kA[axis][0] + s * kB[axis][0], c * kA[axis][1] + s * kB[axis][1],
                   c * kA[axis][2] + s * kB[axis][2]);
    }
    glEnd();
}

void TransformGizmo_cls::ProjectAxis(const double p[3], const double q[3]) {
    double wp[3] = {0, 0, 0}, wq[3] = {0, 0, 0};
    // The projection uses the matrices saved by SaveMatrices, not the current GL ones.
    gluProject(p[0], p[1], p[2], modelview, projection, viewport, &wp[0], &wp[1], &wp[2]);
    gluProject(q[0], q[1], q[2], modelview, projection, viewport, &wq[0], &wq[1], &wq[2]);
    // A larger window depth is farther, so axisAway is 1 when p lies farther than q.
    axisAway = wp[2] > wq[2] ? 1 : 0;
}

void TransformGizmo_cls::DrawRings(const GLCamera_cls& position, double size, const double* scale,
                                   const GLCamera_cls& orientation, int a) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(position.pose.position[0], position.pose.position[1], position.pose.position[2]);
    const double s = 0.05 * size;
    if (scale)
        glScaled(s * scale[0], s * scale[1], s * scale[2]);
    else
        glScaled(s, s, s);
    // Holding any axis dims the rings that are not held.
    const bool active = a != -1;
    const GLCameraFrame_cls& f = orientation.frame;

    // Yaw about z, then pitch about y, then roll about x, each in the frame the ones before
    // it turned: the ring of the axis turned about and its handle line, which starts at the
    // centre while that axis is the one held.
    struct Ring {
        int axis;          ///< 2 yaw (blue), 1 pitch (green), 0 roll (red); also the pick name
        double radius;
        double angle;
        double turn[3];    ///< axis of the rotation
        double line[3];    ///< direction of the handle line
        double lineEnd;
    };
    // The radii shrink from 1.4 to 1.2 so the rings nest. `variant` caps how many are drawn: 1
    // draws yaw only, 2 draws yaw and pitch, and 3 or more draws all three.
    const Ring rings[3] = {{2, 1.4, f.yaw, {0, 0, 1}, {1, 0, 0}, 1.6},
                           {1, 1.3, f.pitch, {0, 1, 0}, {1, 0, 0}, 1.5},
                           {0, 1.2, f.roll, {1, 0, 0}, {0, 0, 1}, 1.4}};
    for (int k = 0; k < 3 && k < variant; ++k) {
        const Ring& r = rings[k];
        const bool held = a == r.axis;
        double start = r.radius;
        if (held) {
            double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
            // The held axis is projected between -6 and +6 along itself. With p the negative end,
            // axisAway = 1 means the positive end faces the viewer.
            p[r.axis] = -6;
            q[r.axis] = 6;
            ProjectAxis(p, q);
            start = 0;
        }
        // The rotations are not popped per ring, so they accumulate: pitch is drawn in the frame
        // yaw turned, and roll in the frame both turned.
        glRotated(r.angle, r.turn[0], r.turn[1], r.turn[2]);
        float rgb[3] = {held ? 0.2f : 0.1f, held ? 0.2f : 0.1f, held ? 0.2f : 0.1f};
        // The axis channel is 1.0 when held, 0.4 while another ring is held, and 0.7 otherwise;
        // the other channels are 0.2 when held and 0.1 otherwise. For example, with pitch held,
        // yaw is (0.1, 0.1, 0.4).
        rgb[r.axis] = held ? 1.0f : (active ? 0.4f : 0.7f);
        glColor3f(rgb[0], rgb[1], rgb[2]);
        glPushName(static_cast<GLuint>(r.axis));
        DrawRing(r.radius, r.axis);
        glBegin(GL_LINES);
        // The handle runs from the ring out to lineEnd, or from the centre while held. For
        // example, yaw runs from 1.4 to 1.6 along x, or from 0 to 1.6 when held.
        glVertex3d(start * r.line[0], start * r.line[1], start * r.line[2]);
        glVertex3d(r.lineEnd * r.line[0], r.lineEnd * r.line[1], r.lineEnd * r.line[2]);
        glEnd();
        glPopName();
    }
    glPopMatrix();
    glPopAttrib();
}
