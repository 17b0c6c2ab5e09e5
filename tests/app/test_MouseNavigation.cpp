// Mouse navigation without a window: each binding template routes buttons and modifiers as
// its table says, wheel parts from smooth scrolling add up to whole steps, moves are
// normalised and limited per step, and the camera gestures follow their formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/PreferenceSettings.h"
#include "common/GLCamera.h"
#include "view/CameraGesture.h"
#include "view/MouseMove.h"
#include "view/MouseTracker.h"

namespace {

// These bit flags let a case state its buttons and modifiers in one number, which Press splits
// into event fields.
enum { L = 1, M = 2, R = 4, SH = 8, CT = 16, AL = 32 };

MouseEventInfo Press(int bits, int x = 10, int y = 10) {
    MouseEventInfo e;
    e.left = bits & L, e.middle = bits & M, e.right = bits & R;
    e.shift = bits & SH, e.ctrl = bits & CT, e.alt = bits & AL;
    e.buttonDown = true;
    e.x = x, e.y = y;
    return e;
}

// Collecting every binding that matches means a case fails on an extra match as well as a missing
// one.
std::set<int> Matched(const MouseTracker_cls& t) {
    std::set<int> s;
    for (int b = 0; b < PREF_BINDING_COUNT; ++b)
        if (t.Match(b)) s.insert(b);
    return s;
}

// The camera sits at z = 10, looking down -z at a pivot at the origin, so the pivot distance
// starts at 10 and the tests measure against that.
GLCamera_cls TestCamera() {
    const double pos[3] = {0, 0, 10}, second[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0},
                 right[3] = {1, 0, 0};
    GLCamera_cls c(pos, second, dir, up, right);
    const double origin[3] = {0, 0, 0};
    c.SetPivot(origin);
    return c;
}

MouseMove_cls Move(float x0, float y0, float x1, float y1) {
    MouseMove_cls m;
    m.x0 = x0, m.y0 = y0, m.x1 = x1, m.y1 = y1;
    // The move is marked valid directly, so gesture tests need no tracker.
    m.valid = true;
    return m;
}

}  // namespace

TEST(MouseTracker, EachTemplateRoutesButtonsAsItsTableSays) {
    struct Case {
        int tmpl;
        int bits;
        std::set<int> bindings;
        bool menuClick;
    };
    // Left with Ctrl is bound to nothing in template 0. Alt with left acts as the middle button,
    // so it gives zoom in template 0 and rotation in template 1.
    const Case cases[] = {
        // "Defalut": rotate left, zoom middle, centre left+Shift+Ctrl, item left+Shift,
        // menu right, selection right+Shift; Alt makes left the middle button.
        {0, L, {PREF_GYRATION}, false},
        {0, M, {PREF_ZOOM}, false},
        {0, L | SH | CT, {PREF_CENTER}, false},
        {0, L | SH, {PREF_ITEM}, false},
        {0, R, {PREF_MENU}, true},
        {0, R | SH, {PREF_HITTEST}, false},
        {0, L | AL, {PREF_ZOOM}, false},
        {0, L | CT, {}, false},
        // "Blender Like": rotate middle, zoom middle+Ctrl, centre middle+Shift, item left,
        // menu right+Shift, selection right.
        {1, M, {PREF_GYRATION}, false},
        {1, M | CT, {PREF_ZOOM}, false},
        {1, M | SH, {PREF_CENTER}, false},
        {1, L, {PREF_ITEM}, false},
        {1, R | SH, {PREF_MENU}, true},
        {1, R, {PREF_HITTEST}, false},
        {1, L | AL, {PREF_GYRATION}, false},
    };
    for (const Case& c : cases) {
        PreferenceSettings_cls prefs;
        prefs.ApplyMouseTemplate(c.tmpl);
        MouseTracker_cls t(&prefs);
        t.Update(Press(c.bits));
        EXPECT_EQ(Matched(t), c.bindings) << "template " << c.tmpl << " bits " << c.bits;
        EXPECT_EQ(t.IsMenuClick(), c.menuClick) << "template " << c.tmpl << " bits " << c.bits;
    }
}

TEST(MouseTracker, NotAssignedButtonNeverMatchesAndNoBindingsMatchNothing) {
    PreferenceSettings_cls prefs;
    *prefs.ButtonValue(PREF_GYRATION) = PREF_BTN_NONE;
    MouseTracker_cls t(&prefs);
    t.Update(Press(L | M | R));
    EXPECT_FALSE(t.MatchGyration());
    // A tracker built without preferences has no bindings and matches nothing.
    MouseTracker_cls none(nullptr);
    none.Update(Press(L));
    EXPECT_TRUE(Matched(none).empty());
}

TEST(MouseTracker, SmoothScrollPartsAddUpToWholeSteps) {
    MouseTracker_cls t;
    // Each notch is 120 units. Smaller rotations are summed until they make whole steps, and the
    // remainder is kept.
    auto wheel = [&](int rotation) {
        MouseEventInfo e;
        e.wheel = true;
        e.wheelRotation = rotation;
        e.wheelDelta = 120;
        t.Update(e);
        return t.WheelSteps();
    };
    EXPECT_EQ(wheel(40), 0);
    EXPECT_EQ(wheel(40), 0);
    EXPECT_EQ(wheel(40), 1);   // three parts make one step
    EXPECT_EQ(wheel(-120), -1);
    // After the -120 step nothing is left over. 300 gives 2 steps with 60 remaining, and the next
    // 60 completes a third step.
    EXPECT_EQ(wheel(300), 2);  // 60 left over
    EXPECT_EQ(wheel(60), 1);
    // Releasing everything drops the kept remainder, so 100 on its own stays below one step.
    t.ReleaseAll();
    EXPECT_EQ(wheel(100), 0);  // a lost capture forgets the part
}

TEST(MouseTracker, DraggingNeedsAHeldButtonAndAMove) {
    MouseTracker_cls t;
    t.Update(Press(L, 5, 5));
    EXPECT_EQ(t.pressX, 5);
    MouseEventInfo e;
    e.motion = true;
    e.left = true;
    e.x = 5, e.y = 5;
    t.Update(e);
    EXPECT_FALSE(t.Dragging());  // no move
    e.x = 9;
    t.Update(e);
    EXPECT_TRUE(t.Dragging());
    e.left = false;
    e.x = 12;
    t.Update(e);
    EXPECT_FALSE(t.Dragging());  // no button
}

TEST(MouseMove, NormalisedAndLimitedPerStepAndEmptyForAViewWithoutArea) {
    MouseTracker_cls t;
    t.Update(Press(L, 0, 0));
    t.StorePrevious();
    MouseEventInfo e;
    e.motion = e.left = true;
    e.x = 200, e.y = 50;
    t.Update(e);
    // Coordinates become -1 to 1 across the view with y pointing up. In a 200 by 100 view, (0, 0)
    // maps to (-1, 1) and (200, 50) maps to (1, 0).
    MouseMove_cls m = MouseMove_cls::FromTracker(t, 200, 100);
    ASSERT_TRUE(m.valid);
    EXPECT_FLOAT_EQ(m.x0, -1);
    EXPECT_FLOAT_EQ(m.y0, 1);
    EXPECT_FLOAT_EQ(m.x1, 1);
    EXPECT_FLOAT_EQ(m.y1, 0);
    // ClampStart moves the start point so each axis changes by at most 0.2. The raw deltas of 2
    // and -1 become 0.2 and -0.2.
    m.ClampStart();
    EXPECT_FLOAT_EQ(m.DeltaX(), 0.2f);
    EXPECT_FLOAT_EQ(m.DeltaY(), -0.2f);
    // A view with no area gives an invalid move, but its coordinates must still be finite, never
    // the result of dividing by zero.
    for (auto [w, h] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-5, -5}}) {
        const MouseMove_cls z = MouseMove_cls::FromTracker(t, w, h);
        EXPECT_FALSE(z.valid);
        EXPECT_TRUE(std::isfinite(z.x1) && std::isfinite(z.y1));
    }
}

TEST(CameraGesture, OrbitKeepsThePivotDistanceAndAFlickGoesNoFurtherThanTheLimit) {
    PreferenceSettings_cls prefs;
    CameraGesture_cls g(&prefs);
    GLCamera_cls slow = TestCamera(), fast = TestCamera();
    // b moves 1.1 across, which ClampStart cuts to the 0.2 that a moves, so both orbits must land
    // in the same place.
    MouseMove_cls a = Move(0, 0, 0.2f, 0), b = Move(-0.9f, 0, 0.2f, 0);
    b.ClampStart();
    g.Init(1, a, 100, 100, 0);
    g.Orbit(slow);
    g.Init(1, b, 100, 100, 0);
    g.Orbit(fast);
    // Orbiting turns the camera about the pivot, so its distance from the pivot stays 10.
    EXPECT_NEAR(slow.PivotDistance(), 10.0, 1e-9);
    EXPECT_GT(std::fabs(slow.pose.position[0]), 1.0);  // it moved sideways
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(slow.pose.position[k], fast.pose.position[k], 1e-6);
    // Inverted, the same move goes the other way.
    *prefs.GyrationInvertValue() = true;
    GLCamera_cls inv = TestCamera();
    g.Init(1, a, 100, 100, 0);
    g.Orbit(inv);
    // With rotation inverted, the same move mirrors the sideways offset.
    EXPECT_NEAR(inv.pose.position[0], -slow.pose.position[0], 1e-9);
}

TEST(CameraGesture, PanMovesCameraAndPivotTogether) {
    CameraGesture_cls g;
    GLCamera_cls c = TestCamera();
    GLCameraPose_cls pose;  // pivot at the origin
    g.Init(1, Move(0, 0, 0.1f, 0.05f), 200, 100, 0);
    ASSERT_TRUE(g.Pan(c, pose));
    // speed = depth 10 x 0.5; x scaled by the aspect 2.
    EXPECT_NEAR(c.pose.position[0], -0.1 * 5 * 2, 1e-6);
    EXPECT_NEAR(c.pose.position[1], -0.05 * 5, 1e-6);
    EXPECT_NEAR(pose.position[0], c.pose.position[0], 1e-9);
    EXPECT_NEAR(pose.position[1], c.pose.position[1], 1e-9);
    // Panning leaves the depth along the view axis unchanged.
    EXPECT_NEAR(c.pose.position[2], 10, 1e-12);
}

TEST(CameraGesture, DragAndWheelZoomScaleThePivotDistance) {
    struct Case {
        bool invert;
        int choice;
        int steps;
        float dx, dy;
        double factor;
    };
    // The wheel scales by 1 + 0.1 per step, and a large burst stops at 0.1. Dragging gives (0.2 +
    // 1) - 0.2 x 0.1 = 1.18, or 0.82 when inverted. The axis-view cases give 1.2 for two steps and
    // 0.8 for a drag of -0.2.
    const Case cases[] = {
        {false, 0, 1, 0, 0, 1.1},     // a step away: 10 % further
        {false, 0, -1, 0, 0, 0.9},
        {true, 0, 1, 0, 0, 0.9},      // GUI_ZOOM_INVERT turns the wheel round
        {false, 0, -30, 0, 0, 0.1},   // a burst never reaches or passes the pivot
        {false, 0, 0, 0.1f, 0.2f, 1.18},  // drag: (dy + 1) - 0.2 dx
        {true, 0, 0, 0.1f, 0.2f, 0.82},
        {false, 3, 2, 0, 0, 1.2},     // axis views scale the orthographic extent
        {false, 5, 0, 0, -0.2f, 0.8},
    };
    for (const Case& c : cases) {
        PreferenceSettings_cls prefs;
        *prefs.ZoomInvertValue() = c.invert;
        CameraGesture_cls g(&prefs);
        GLCamera_cls cam = TestCamera();
        double ortho = 4.0;
        g.Init(1, Move(0, 0, c.dx, c.dy), 100, 100, c.choice);
        if (c.steps)
            g.WheelZoom(cam, c.steps, ortho);
        else
            g.DragZoom(cam, ortho);
        // Axis views are measured by how much the orthographic extent grew from 4. Other views are
        // measured by how much the pivot distance grew from 10.
        const double got = g.IsAxisView() ? ortho / 4.0 : cam.PivotDistance() / 10.0;
        EXPECT_NEAR(got, c.factor, 1e-6) << c.choice << " " << c.steps << " " << c.dx << " " << c.dy;
        if (g.IsAxisView()) {
            // In an axis view only the extent changes, and the camera's distance from the pivot
            // must stay 10.
            EXPECT_NEAR(cam.PivotDistance(), 10.0, 1e-12);
        }
    }
}
