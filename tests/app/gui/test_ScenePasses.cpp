// What the views' scene passes draw in the running program: with the items hidden the Grid
// filters still draw and a click on a filter region selects nothing; the particles' shadows
// fall on an Object filter, with one shadow-casting light and with several, and under
// either classification; a solid hides the ground grid behind it however the particles
// are drawn; particles in front of a solid show and those behind it are hidden (or seen
// through a translucent one) however they are drawn; the pivot marker shows inside a box;
// a stick passes behind the particles in front of it and in front of those behind it.
#include "tests/app/gui/ViewZeroFixture.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/Preference.h"
#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "data/DataSequenceSet.h"
#include "data/SnapshotWriter.h"
#include "filters/ColorCurve.h"
#include "filters/FilterBoolean.h"
#include "filters/FilterCopy.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterGrid.h"
#include "filters/FilterObject.h"
#include "filters/FilterStick.h"
#include "scene/LightSRCCtrl.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"
#include "view/DrawOptions.h"
#include "view/ParticleAttrib.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/SequenceRenderer.h"

namespace {

class ScenePasses : public shelltest::ViewZeroTest {
protected:
    void SetUp() override {
        GbParamUndoEnabled = 0;
        ViewZeroTest::SetUp();
        // The view's own toggles; no ground grid and no info line to tell apart.
        view->settings.showGrid.value = false;
        view->settings.showMessage.value = false;
        ASSERT_NE(lights, nullptr);
    }
    void TearDown() override {
        ViewZeroTest::TearDown();
        GbParamUndoEnabled = 1;
        GoCommandHistory.Clear();
    }
    /// A flat green box (the floor) across the scene at height `z`.
    FilterObjectData_cls* AddFloor(double z) {
        auto* f = static_cast<FilterObject_cls*>(shell->core->AddFilter(nullptr, FILTER_OBJECT));
        if (!f) return nullptr;
        FilterObjectData_cls* d = f->Data();
        const float dim[4] = {0, 0.15f, 0, 1}, green[4] = {0, 1, 0, 1}, black[4] = {0, 0, 0, 1};
        std::copy(dim, dim + 4, d->colors[0]->constantColor.values);
        std::copy(green, green + 4, d->colors[1]->constantColor.values);
        std::copy(black, black + 4, d->colors[2]->constantColor.values);
        d->SetTranslateKey(0, 0, z);
        d->SetScaleKey(6, 6, 0.02);
        return d;
    }
    /// Red particles in the four types' sets: points of `pointSize`, billboards and spheres
    /// of the constant radius `radius`, spheres of diffuse colour `diffuse` with a dark red
    /// ambient and no highlight, drawn without shaders. Returns the sets.
    ParticleAttrib_cls* const* RedParticles(float radius, int pointSize, const float diffuse[4]) {
        ParticleAttrib_cls* const* attribs = shell->core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
        for (int t = 0; t < 4; ++t) {
            ParticleAttrib_cls& a = *attribs[t];
            a.radiusType.value = 1;
            a.radiusFactorForConst.value = radius;
            a.pointSize.value = pointSize;
            a.drawQuality.value = 0;
            a.shaderType.value = 0;
            const float red[4] = {1, 0.1f, 0.1f, 1}, darkRed[4] = {0.3f, 0, 0, 1}, black[4] = {0, 0, 0, 1};
            std::copy(red, red + 4, a.col->constantColor.values);
            std::copy(diffuse, diffuse + 4, a.diffuse->constantColor.values);
            std::copy(darkRed, darkRed + 4, a.ambient->constantColor.values);
            std::copy(black, black + 4, a.specular->constantColor.values);
        }
        return attribs;
    }
    /// Writes `particles` as the one file `name` of a sequence and loads it.
    void LoadParticles(const SnapshotParticles& particles, const std::string& name) {
        std::string error;
        const std::string file = dir.File(name);
        ASSERT_TRUE(WriteSnapshotFile(file, SnapshotGrammar(), 0.0, particles, error)) << error;
        shell->core->LoadFileSequence(wxString::FromUTF8(file));
    }
    /// Pixels of the floor in full light (bright green).
    int LitFloor() const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i + 1] > 150 && rgba[i] < 100 && rgba[i + 2] < 100) ++n;
        return n;
    }
    /// The floor's pixels in full light drawn without shadows (`plain`) and with them
    /// (`shadowed`); the shadows are left off. False when a repaint failed.
    [[nodiscard]] bool LitFloorWithoutAndWithShadows(int& plain, int& shadowed) {
        DrawOptions_cls* options = shell->core->GetDrawOptions();
        options->shadow.value = 0;
        if (!Repaint()) return false;
        plain = LitFloor();
        options->shadow.value = 1;
        const bool repainted = Repaint();
        shadowed = LitFloor();
        options->shadow.value = 0;
        return repainted;
    }
    /// Pixels of the floor, lit or not (green ones, where no grey sphere stands).
    int Floor() const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i + 1] > rgba[i] + 8 && rgba[i + 1] > rgba[i + 2] + 8) ++n;
        return n;
    }
    /// The picture's colour about client pixel `at` (y down): the mean of its 3 x 3 block.
    std::array<int, 3> ColourAt(wxPoint at) const {
        std::array<int, 3> sum = {0, 0, 0};
        int n = 0;
        for (int y = at.y - 1; y <= at.y + 1; ++y)
            for (int x = at.x - 1; x <= at.x + 1; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const size_t i = 4 * (size_t(h - 1 - y) * size_t(w) + size_t(x));
                for (int k = 0; k < 3; ++k) sum[size_t(k)] += rgba[i + size_t(k)];
                ++n;
            }
        for (int& c : sum) c = n ? c / n : 0;
        return sum;
    }
    int Differing(const std::vector<unsigned char>& other) const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size() && i + 3 < other.size(); i += 4)
            if (std::abs(int(rgba[i]) - int(other[i])) + std::abs(int(rgba[i + 1]) - int(other[i + 1])) +
                    std::abs(int(rgba[i + 2]) - int(other[i + 2])) > 30)
                ++n;
        return n;
    }
};

}  // namespace

TEST_F(ScenePasses, WithItemsHiddenGridsStillDrawAndAClickOnARegionSelectsNothing) {
    GpPreference->ApplyMouseTemplate(1);  // "Blender Like": right selects
    auto* grid = static_cast<FilterGrid_cls*>(shell->core->AddFilter(nullptr, FILTER_GRID));
    ASSERT_NE(grid, nullptr);
    auto* region = shell->core->AddFilter(nullptr, FILTER_BOOLEAN);
    ASSERT_NE(region, nullptr);
    FilterData_cls* r = region->GetData();
    const double centre[3] = {0.4, 0.5, 0.6};
    r->SetTranslateKey(centre[0], centre[1], centre[2]);
    r->SetScaleKey(0.3, 0.3, 0.3);
    shell->core->SelectFilter(nullptr, 0);
    ASSERT_FALSE(r->selected);

    view->settings.showItems.value = false;
    grid->GetData()->filterValid.value = false;
    ASSERT_TRUE(Repaint());
    const std::vector<unsigned char> without = rgba;
    grid->GetData()->filterValid.value = true;
    ASSERT_TRUE(Repaint());
    EXPECT_GT(Differing(without), 400) << "the Grid filter's lines are missing";

    const wxPoint at = Pixel(centre);
    Click(wxMOUSE_BTN_RIGHT, at);
    EXPECT_FALSE(r->selected) << "a hidden region was picked";
    // The same click with the items shown selects it.
    view->settings.showItems.value = true;
    ASSERT_TRUE(Repaint());
    Click(wxMOUSE_BTN_RIGHT, at);
    EXPECT_TRUE(r->selected);
}

TEST_F(ScenePasses, ObjectFiltersDrawWhateverShowDataSays) {
    ASSERT_NE(AddFloor(-0.4), nullptr);
    view->settings.showItems.value = false;
    ASSERT_TRUE(Repaint());
    const int shown = Floor();
    view->settings.showData.value = false;
    ASSERT_TRUE(Repaint());
    EXPECT_GT(shown, 10000);
    // The floor only grows where the hidden particles stood in front of it.
    EXPECT_GE(Floor(), shown);
}

TEST_F(ScenePasses, ParticleShadowsFallOnAnObjectFilter) {
    useFBO = true;
    view->settings.showItems.value = false;
    LoadSpheres(300, 0.08f);
    ASSERT_NE(AddFloor(-0.4), nullptr);
    // Light 0 from above casts the shadows; light 1 adds nothing.
    const double above[3] = {0.3, 0.2, 0.933};
    Aim(0, above);
    lights->Light(1).strength->SetKeyFrame({0.0}, true, -1);
    lights->Light(1).castShadow.value = false;
    int plain = 0, shadowed = 0;
    ASSERT_TRUE(LitFloorWithoutAndWithShadows(plain, shadowed));
    EXPECT_GT(plain, 10000);
    EXPECT_LT(shadowed, plain - 500) << "no shadow on the floor: " << shadowed << " of " << plain;
    EXPECT_GT(shadowed, plain / 2) << "the floor is dark outside the shadows too";

    // Two casting lights (the second from the side, as strong): each light's own pass
    // lights the floor outside that light's shadows, so the floor stays lit and still
    // shows shadows.
    const double side[3] = {0.6, -0.6, 0.53};
    Aim(1, side);
    lights->Light(1).strength->SetKeyFrame({1.0}, true, -1);
    lights->Light(1).castShadow.value = true;
    int bothPlain = 0, bothShadowed = 0;
    ASSERT_TRUE(LitFloorWithoutAndWithShadows(bothPlain, bothShadowed));
    EXPECT_GT(bothShadowed, bothPlain / 2) << "the lights' own passes leave the floor dark";
    EXPECT_LT(bothShadowed, bothPlain - 500) << bothShadowed << " of " << bothPlain;
}

TEST_F(ScenePasses, ShadowsFallOnAnObjectPlaneUnderEitherClassification) {
    // Classified drawing leaves depth writes off after its particles: the plane drawn after
    // them must still stand in the depth buffer the shadow volumes are counted against.
    useFBO = true;
    view->settings.showItems.value = false;
    LoadSpheres(300, 0.08f);
    FilterObjectData_cls* plane = AddFloor(-0.4);
    ASSERT_NE(plane, nullptr);
    plane->objectType.value = OBJECT_PLANE;
    plane->SetScaleKey(6, 6, 1);
    const double above[3] = {0.3, 0.2, 0.933};
    Aim(0, above);
    lights->Light(1).strength->SetKeyFrame({0.0}, true, -1);
    lights->Light(1).castShadow.value = false;
    DrawOptions_cls* options = shell->core->GetDrawOptions();
    // The same spheres drawn either way: the same shadows on the plane.
    int darkened[2] = {0, 0};
    for (unsigned classify : {0u, 1u}) {
        options->classify.value = classify;
        int plain = 0, shadowed = 0;
        ASSERT_TRUE(LitFloorWithoutAndWithShadows(plain, shadowed));
        EXPECT_GT(plain, 10000) << "classification " << classify;
        EXPECT_LT(shadowed, plain - 500) << "classification " << classify << ": no shadow on the plane, "
                                         << shadowed << " of " << plain;
        EXPECT_GT(shadowed, plain / 2) << "classification " << classify;
        darkened[classify] = plain - shadowed;
    }
    EXPECT_NEAR(darkened[1], darkened[0], darkened[0] / 10)
        << "pixels of the plane in the shadows, with every type's own set against the first set's";
}

TEST_F(ScenePasses, ABoxHidesTheGroundGridHoweverTheParticlesAreDrawn) {
    // Tiny particles, so the pictures differ only where the box or the grid differs.
    LoadSpheres(30, 0.002f);
    view->settings.showItems.value = false;
    view->settings.showGrid.value = true;
    // A box standing on the grid's plane: the grid is behind it wherever it is seen.
    FilterObjectData_cls* box = AddFloor(0.6);
    ASSERT_NE(box, nullptr);
    box->SetScaleKey(1, 1, 1);
    DrawOptions_cls* options = shell->core->GetDrawOptions();
    ParticleAttrib_cls* const* attribs = shell->core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
    const double centre[3] = {0, 0, 0.6};
    // The pixels of the square of `half` pixels about the box's centre.
    auto nearBox = [&](int half, const std::function<void(const unsigned char*, size_t)>& each) {
        const wxPoint c = Pixel(centre);
        for (int y = c.y - half; y <= c.y + half; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h) {
                    const size_t i = 4 * (size_t(h - 1 - y) * size_t(w) + size_t(x));
                    each(&rgba[i], i);
                }
    };
    auto gridNearBox = [&] {
        int n = 0;
        nearBox(25, [&](const unsigned char* p, size_t) {
            if (std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 12 && p[0] > 50) ++n;
        });
        return n;
    };
    // Without the box the grid shows there.
    box->filterValid.value = false;
    ASSERT_TRUE(Repaint());
    ASSERT_GT(gridNearBox(), 30) << "no grid to hide";
    box->filterValid.value = true;
    const struct {
        unsigned classify;
        unsigned drawType;
        const char* name;
    } cases[] = {
        {0, 2, "spheres, first attribute set"},
        {1, 2, "spheres, every type its own set"},
        {0, 1, "billboards, first attribute set"},
        {1, 1, "billboards, every type its own set"},
    };
    std::vector<unsigned char> reference;
    for (const auto& c : cases) {
        options->classify.value = c.classify;
        for (int t = 0; t < 4; ++t) attribs[t]->drawType.value = c.drawType;
        GbSnapDataRefresh = true;
        ASSERT_TRUE(Repaint());
        EXPECT_LT(gridNearBox(), 3) << c.name << ": the grid shows through the box";
        // Its near faces, not its far ones, whatever drew the particles.
        if (reference.empty()) {
            reference = rgba;
            continue;
        }
        int differing = 0;
        nearBox(80, [&](const unsigned char* p, size_t i) {
            if (std::abs(p[0] - reference[i]) + std::abs(p[1] - reference[i + 1]) + std::abs(p[2] - reference[i + 2]) > 30)
                ++differing;
        });
        EXPECT_LT(differing, 40) << c.name;
    }
}

TEST_F(ScenePasses, WhatLiesInFrontOfAnObjectIsDrawnInFrontHoweverTheParticlesAreDrawn) {
    // A red particle above a lit green plane and one below it, each on its own line of
    // sight through the plane. Points and billboards blend and write no depth: the plane
    // must still stand behind the first and in front of the second, also a translucent one.
    view->settings.showItems.value = false;
    ASSERT_TRUE(Repaint());
    const double* eye = view->camera.pose.position;
    ASSERT_GT(eye[2], 1.0) << "the view looks at the plane from above";
    const double onPlane[2][3] = {{-0.35, 0, 0}, {0.35, 0, 0}};
    const double depth = 0.3;  // along the line of sight, in front of the plane and behind it
    SnapshotParticles ps;
    ps.Resize(2);
    for (int p = 0; p < 2; ++p) {
        double u[3], len = 0;
        for (int k = 0; k < 3; ++k) u[k] = eye[k] - onPlane[p][k], len += u[k] * u[k];
        len = std::sqrt(len);
        for (int k = 0; k < 3; ++k) ps.position[size_t(3 * p + k)] = float(onPlane[p][k] + (p == 0 ? depth : -depth) * u[k] / len);
        ps.radius[size_t(p)] = 1.0f;
        ps.id[size_t(p)] = p;
    }
    const float red[4] = {1, 0.1f, 0.1f, 1};
    ParticleAttrib_cls* const* attribs = RedParticles(0.06f, 10, red);
    ASSERT_NO_FATAL_FAILURE(LoadParticles(ps, "pair0000.dat"));
    FilterObjectData_cls* plane = AddFloor(0);
    ASSERT_NE(plane, nullptr);
    plane->objectType.value = OBJECT_PLANE;
    plane->SetScaleKey(4, 4, 1);
    plane->texture.shaderType.value = 0;
    DrawOptions_cls* options = shell->core->GetDrawOptions();
    const wxPoint front = Pixel(onPlane[0]), behind = Pixel(onPlane[1]);
    auto text = [](const std::array<int, 3>& c) {
        return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
    };
    auto differ = [](const std::array<int, 3>& x, const std::array<int, 3>& y) {
        return std::abs(x[0] - y[0]) + std::abs(x[1] - y[1]) + std::abs(x[2] - y[2]);
    };
    auto setPlane = [&](bool translucent) {
        plane->texture.transmitType.value = translucent ? 1 : 0;
        plane->texture.alpha.value = 0.4f;
    };
    // The plane alone, opaque and translucent, where the particles stand.
    std::array<int, 3> planeAt[2][2];
    view->settings.showData.value = false;
    for (bool translucent : {false, true}) {
        setPlane(translucent);
        ASSERT_TRUE(Repaint());
        planeAt[translucent][0] = ColourAt(front);
        planeAt[translucent][1] = ColourAt(behind);
    }
    view->settings.showData.value = true;
    ASSERT_GT(planeAt[0][1][1], 120) << "no lit plane behind the second particle";
    const char* const kinds[3] = {"points", "billboards", "spheres"};
    for (unsigned drawType = 0; drawType < 3; ++drawType)
        for (unsigned classify : {0u, 1u}) {
            for (int t = 0; t < 4; ++t) attribs[t]->drawType.value = drawType;
            options->classify.value = classify;
            GbSnapDataRefresh = true;
            const std::string kind = std::string(kinds[drawType]) + ", classification " + std::to_string(classify);
            // The particles alone.
            plane->filterValid.value = false;
            ASSERT_TRUE(Repaint());
            const std::array<int, 3> alone[2] = {ColourAt(front), ColourAt(behind)};
            ASSERT_GT(alone[0][0], 80) << kind << ": no particle drawn, " << text(alone[0]);
            plane->filterValid.value = true;
            for (bool translucent : {false, true}) {
                setPlane(translucent);
                ASSERT_TRUE(Repaint());
                const std::string name = kind + (translucent ? ", translucent plane" : ", opaque plane");
                // In front: as the particle is drawn alone, nothing of the plane over it.
                const std::array<int, 3> f = ColourAt(front);
                EXPECT_LE(differ(f, alone[0]), 30)
                    << name << ": the particle in front is covered, " << text(f) << " against " << text(alone[0]);
                // Behind: the plane alone where it is opaque; else the particle through it.
                const std::array<int, 3> b = ColourAt(behind), p = planeAt[translucent][1];
                if (translucent) {
                    EXPECT_GT(differ(b, p), 30) << name << ": the particle behind is not seen through, " << text(b);
                    EXPECT_GT(differ(b, alone[1]), 30) << name << ": the particle behind is in front, " << text(b);
                } else {
                    EXPECT_LE(differ(b, p), 30) << name << ": the particle behind shows, " << text(b) << " against "
                                                << text(p);
                }
            }
        }
}

TEST_F(ScenePasses, ThePivotMarkerShowsInsideABox) {
    view->settings.showItems.value = true;
    ASSERT_TRUE(Repaint());
    const double* pivot = view->camera.pivot;
    const double at[3] = {pivot[0], pivot[1], pivot[2]};
    // The marker's cyan about the pivot's pixel.
    auto marker = [&] {
        const wxPoint c = Pixel(at);
        int n = 0;
        for (int y = c.y - 30; y <= c.y + 30; ++y)
            for (int x = c.x - 30; x <= c.x + 30; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const unsigned char* p = &rgba[4 * (size_t(h - 1 - y) * size_t(w) + size_t(x))];
                if (p[0] < 120 && p[1] > 200 && p[2] > 200) ++n;
            }
        return n;
    };
    ASSERT_TRUE(Repaint());
    const int open = marker();
    ASSERT_GT(open, 5) << "no pivot marker to hide";
    FilterObjectData_cls* box = AddFloor(at[2]);
    ASSERT_NE(box, nullptr);
    shell->core->SelectFilter(nullptr, 0);
    box->SetTranslateKey(at[0], at[1], at[2]);
    box->SetScaleKey(1, 1, 1);
    ASSERT_TRUE(Repaint());
    EXPECT_GE(marker(), open * 9 / 10) << "the box hides the pivot marker";
}

TEST_F(ScenePasses, WhatLiesInFrontOfTheGridAndOfASolidShowsInItsOwnColourWithShadowsOrWithout) {
    // Red particles of three types over the ground grid: three in front of a green box,
    // three behind it and three beside it. However they are drawn, whatever their alpha,
    // with shadows or without, those in front of the box or of the grid show in their own
    // colour over what lies behind them, those behind an opaque box are hidden and those
    // behind a translucent one show through it, tinted.
    useFBO = true;
    view->settings.showItems.value = false;
    view->settings.showGrid.value = true;
    // Looking down on the grid from near: the grid's finest lines pass behind each particle.
    const double from[3] = {0.3, -1.5, 2.8}, pivot[3] = {0, 0.15, 0.3};
    view->SetCameraChoice(CAMERA_FREE);
    std::copy(from, from + 3, view->cameras.free.pose.position);
    view->cameras.free.LookAt(pivot);
    ASSERT_TRUE(Repaint());
    const double* eye = view->camera.pose.position;
    // Two lights from above, on the viewer's side: the particles' shadows fall off the lines
    // of sight through them and the viewer stands outside the volumes.
    const double above[3] = {0.3, 0.2, 0.933}, aside[3] = {-0.5, -0.3, 0.812};
    Aim(0, above);
    Aim(1, aside);
    lights->Light(0).castShadow.value = true;
    // Points on lines of sight through the box's top, off the grid's z axis (which stands in
    // front of what lies beyond it).
    const double top = 0.5, kX = 0.45;
    auto onSight = [&](double x, double y, double z) {
        std::array<double, 3> p = {x, y, top};
        const double s = (z - top) / (eye[2] - top);
        for (int k = 0; k < 3; ++k) p[size_t(k)] += s * (eye[k] - p[size_t(k)]);
        return p;
    };
    enum Role { kFront, kBehind, kBeside };
    struct Placed {
        Role role;
        int type;
        std::array<double, 3> at;
    };
    std::vector<Placed> placed;
    for (int type = 0; type < 3; ++type) {
        const double x = kX + 0.15 * (type - 1);
        placed.push_back({kFront, type, onSight(x, -0.15, 0.8)});
        placed.push_back({kBehind, type, onSight(x, 0.05, 0.1)});
        placed.push_back({kBeside, type, {x, 0.65, 0.3}});
    }
    SnapshotParticles ps;
    ps.Resize(int64_t(placed.size()));
    for (size_t p = 0; p < placed.size(); ++p) {
        for (int k = 0; k < 3; ++k) ps.position[3 * p + size_t(k)] = float(placed[p].at[size_t(k)]);
        ps.radius[p] = 1.0f;
        ps.id[p] = int32_t(p);
        ps.type[p] = placed[p].type;
    }
    // Spheres of half red, so that lit by both lights they stay below full red (as the box
    // below).
    const float halfRed[4] = {0.5f, 0.05f, 0.05f, 1};
    ParticleAttrib_cls* const* attribs = RedParticles(0.05f, 40, halfRed);
    ASSERT_NO_FATAL_FAILURE(LoadParticles(ps, "roles0000.dat"));
    FilterObjectData_cls* box = AddFloor(0.35);
    ASSERT_NE(box, nullptr);
    box->SetTranslateKey(kX, 0, 0.35);
    box->SetScaleKey(0.6, 0.6, 0.3);
    box->texture.shaderType.value = 0;
    // Half green: lit by both lights it stays below full green, each light's own picture
    // added over the whole gives the same colour as the two lights together.
    const float halfGreen[4] = {0, 0.5f, 0, 1};
    std::copy(halfGreen, halfGreen + 4, box->colors[1]->constantColor.values);
    DrawOptions_cls* options = shell->core->GetDrawOptions();

    enum Solid { kNone, kOpaque, kTranslucent };
    auto setSolid = [&](Solid solid) {
        box->filterValid.value = solid != kNone;
        box->texture.transmitType.value = solid == kTranslucent ? 1 : 0;
        box->texture.alpha.value = 0.4f;
    };
    // The picture's pixels about particle `p`'s centre where it shows at least half its
    // strongest red when drawn alone (`alone`).
    auto core = [&](const Placed& p, const std::vector<unsigned char>& alone) {
        const wxPoint c = Pixel(p.at.data());
        const int r = 5;
        std::vector<size_t> pixels;
        for (int y = c.y - r; y <= c.y + r; ++y)
            for (int x = c.x - r; x <= c.x + r; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h && (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r)
                    pixels.push_back(4 * (size_t(h - 1 - y) * size_t(w) + size_t(x)));
        int strongest = 0;
        for (size_t i : pixels) strongest = std::max(strongest, int(alone[i]));
        pixels.erase(std::remove_if(pixels.begin(), pixels.end(), [&](size_t i) { return 2 * int(alone[i]) < strongest; }),
                     pixels.end());
        return pixels;
    };
    auto colour = [](const std::vector<unsigned char>& picture, size_t i) {
        return std::to_string(picture[i]) + " " + std::to_string(picture[i + 1]) + " " + std::to_string(picture[i + 2]);
    };

    // The grid and the box alone (no box, opaque, translucent): what lies behind the particles.
    std::vector<unsigned char> scenery[3];
    view->settings.showData.value = false;
    for (Solid solid : {kNone, kOpaque, kTranslucent}) {
        setSolid(solid);
        ASSERT_TRUE(Repaint());
        scenery[solid] = rgba;
    }
    view->settings.showData.value = true;

    struct Kind {
        const char* name;
        unsigned classify;
        unsigned drawType[4];
    };
    const Kind kinds[] = {
        {"points", 0, {0, 0, 0, 0}},
        {"billboards", 0, {1, 1, 1, 1}},
        {"spheres", 0, {2, 2, 2, 2}},
        // Type 0 alone writes its depth: the others must not go by it.
        {"spheres, billboards and points by type", 1, {2, 1, 0, 0}},
    };
    // Each light's own picture is added over the whole with two casting lights.
    const struct {
        const char* name;
        unsigned shadow;
        bool twoLights;
    } shadowings[] = {{"no shadows", 0, false}, {"Shadow Volume of two lights", 1, true}, {"Show Shadow of one light", 2, false}};
    const char* const kSolids[3] = {"no box", "opaque box", "translucent box"};
    for (const Kind& kind : kinds)
        for (float alpha : {1.0f, 0.4f}) {
            options->classify.value = kind.classify;
            for (int t = 0; t < 4; ++t) {
                attribs[t]->drawType.value = kind.drawType[t];
                attribs[t]->alphaFactro.value = alpha;
            }
            GbSnapDataRefresh = true;
            // The particles alone: no grid, no box, no shadows.
            options->shadow.value = 0;
            setSolid(kNone);
            view->settings.showGrid.value = false;
            ASSERT_TRUE(Repaint());
            const std::vector<unsigned char> alone = rgba;
            view->settings.showGrid.value = true;
            std::vector<std::vector<size_t>> cores;
            for (const Placed& p : placed) {
                cores.push_back(core(p, alone));
                int red = 0;
                for (size_t i : cores.back()) red = std::max(red, int(alone[i]));
                ASSERT_GT(red, int(alpha * 150)) << kind.name << ": no particle of type " << p.type;
                ASSERT_GE(cores.back().size(), 9u) << kind.name << ": the particle of type " << p.type << " is too small";
            }
            for (Solid solid : {kNone, kOpaque, kTranslucent})
                for (const auto& shadowing : shadowings) {
                    setSolid(solid);
                    options->shadow.value = shadowing.shadow;
                    lights->Light(1).castShadow.value = shadowing.twoLights;
                    ASSERT_TRUE(Repaint());
                    const std::string name = std::string(kind.name) + ", alpha " + std::to_string(alpha).substr(0, 3) +
                                             ", " + kSolids[solid] + ", " + shadowing.name + ", type ";
                    const std::vector<unsigned char>& behind = scenery[solid];
                    for (size_t q = 0; q < placed.size(); ++q) {
                        const Placed& p = placed[q];
                        const std::string where = name + std::to_string(p.type) +
                                                  (p.role == kFront ? " in front of the box" :
                                                   p.role == kBehind ? " behind the box" : " beside the box");
                        int wrong = 0;
                        std::string first;
                        for (size_t i : cores[q]) {
                            bool right = true;
                            if (p.role == kBehind && solid == kOpaque) {
                                // Hidden: the box as it stands alone.
                                for (size_t c = 0; c < 3; ++c) right = right && std::abs(rgba[i + c] - behind[i + c]) <= 12;
                            } else if (p.role == kBehind && solid == kTranslucent) {
                                // Through the box: redder than the box alone, less red than alone.
                                right = rgba[i] > behind[i] + 20 && rgba[i] < alone[i] - 20;
                            } else {
                                // In front: its colour over what lies behind, which it hides or
                                // which shows through it as far as its alpha there lets it (alone
                                // over black, a particle of full red shows its alpha in its red).
                                const float through = 1.0f - alone[i] / 255.0f;
                                for (size_t c = 0; c < 3; ++c)
                                    right = right && rgba[i + c] >= alone[i + c] - 12 &&
                                            rgba[i + c] <= alone[i + c] + through * behind[i + c] + 12;
                            }
                            if (!right && !wrong++)
                                first = colour(rgba, i) + " with " + colour(alone, i) + " alone and " +
                                        colour(behind, i) + " behind it";
                        }
                        EXPECT_EQ(wrong, 0) << where << ": " << wrong << " of " << cores[q].size()
                                            << " pixels wrong, as " << first;
                    }
                }
        }
}

TEST_F(ScenePasses, AStickPassesBehindTheParticlesInFrontOfItAndInFrontOfThoseBehindIt) {
    // A stick across the view between two particles, a third particle in front of it a
    // quarter of the way along and a fourth behind it at three quarters: however the
    // particles and the stick are drawn, with a CopyBox or without, with shadows of one or
    // two lights or without, the stick shows over the particle behind it (a line in its own
    // colour, as where nothing lies behind it) and not over the one in front; a cylinder is
    // lit by a light that casts shadows as by one that casts none.
    useFBO = true;
    view->settings.showItems.value = false;
    ASSERT_TRUE(Repaint());
    const double* eye = view->camera.pose.position;
    const double ends[2][3] = {{-0.5, 0, 0}, {0.5, 0, 0}};
    const double along[2] = {0.25, 0.75};
    const double depth[2] = {0.3, -0.3};  // towards the eye: in front; away: behind
    SnapshotParticles ps;
    ps.Resize(4);
    double at[4][3];
    for (int p = 0; p < 4; ++p) {
        if (p < 2) {
            std::copy(ends[p], ends[p] + 3, at[p]);
        } else {
            double on[3], u[3], len = 0;
            for (int k = 0; k < 3; ++k) on[k] = ends[0][k] + along[p - 2] * (ends[1][k] - ends[0][k]);
            for (int k = 0; k < 3; ++k) u[k] = eye[k] - on[k], len += u[k] * u[k];
            len = std::sqrt(len);
            for (int k = 0; k < 3; ++k) at[p][k] = on[k] + depth[p - 2] * u[k] / len;
        }
        for (int k = 0; k < 3; ++k) ps.position[size_t(3 * p + k)] = float(at[p][k]);
        ps.radius[size_t(p)] = 1.0f;
        ps.id[size_t(p)] = p;
    }
    const float red[4] = {1, 0.1f, 0.1f, 1};
    ParticleAttrib_cls* const* attribs = RedParticles(0.06f, 40, red);
    ASSERT_NO_FATAL_FAILURE(LoadParticles(ps, "sticks0000.dat"));
    testsupport::WriteFile(dir.File("stick.txt"), "0 1\n");
    auto* stick = static_cast<FilterStick_cls*>(shell->core->AddFilter(shell->core->GetFilterCtrl(1), FILTER_STICK));
    ASSERT_NE(stick, nullptr);
    stick->Data()->stickPath.text = wxString::FromUTF8(dir.File("stick.txt"));
    stick->Data()->stickWidth.value = 6;
    stick->Data()->stickRadius.value = 0.02f;
    // One copy, in the data's own place: the copies' road draws the same picture.
    auto* copy = static_cast<FilterCopy_cls*>(shell->core->AddFilter(nullptr, FILTER_COPY));
    ASSERT_NE(copy, nullptr);
    for (int a = 0; a < 3; ++a) {
        copy->Data()->arrayMin[a].value = 0;
        copy->Data()->arrayMax[a].value = 1;
    }
    // Light 1 shines from behind the viewer: in its own picture (two casting lights) the
    // particle behind the stick is lit where the stick hides it.
    double fromEye[3], n = 0;
    for (int k = 0; k < 3; ++k) fromEye[k] = eye[k], n += eye[k] * eye[k];
    for (double& c : fromEye) c /= std::sqrt(n);
    Aim(1, fromEye);
    lights->Light(0).castShadow.value = true;
    DrawOptions_cls* options = shell->core->GetDrawOptions();
    const double middle[3] = {0, 0, 0};
    const wxPoint front = Pixel(at[2]), behind = Pixel(at[3]), open = Pixel(middle);
    auto text = [](const std::array<int, 3>& c) {
        return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
    };
    auto differ = [](const std::array<int, 3>& x, const std::array<int, 3>& y) {
        return std::abs(x[0] - y[0]) + std::abs(x[1] - y[1]) + std::abs(x[2] - y[2]);
    };
    const char* const kinds[3] = {"points", "billboards", "spheres"};
    std::array<int, 3> unshadowed = {0, 0, 0};  // the stick over the particle behind it, without shadows
    for (unsigned drawType = 0; drawType < 3; ++drawType)
        for (unsigned stickType : {0u, 1u})
            for (bool copies : {false, true})
                for (unsigned casting : {0u, 1u, 2u}) {
                    const unsigned shadow = casting > 0 ? 1 : 0;
                    const std::string name = std::string(kinds[drawType]) + (stickType ? ", cylinder" : ", line") +
                                             (copies ? ", CopyBox" : "") +
                                             (casting == 1 ? ", Shadow Volume of one light" :
                                              casting == 2 ? ", Shadow Volume of two lights" : "");
                    lights->Light(1).castShadow.value = casting == 2;
                    for (int t = 0; t < 4; ++t) attribs[t]->drawType.value = drawType;
                    stick->Data()->stickType.value = stickType;
                    copy->Data()->filterValid.value = copies;
                    options->shadow.value = shadow;
                    GbSnapDataRefresh = true;
                    stick->Data()->filterValid.value = false;
                    ASSERT_TRUE(Repaint());
                    const std::array<int, 3> alone[2] = {ColourAt(front), ColourAt(behind)};
                    ASSERT_GT(alone[0][0], 80) << name << ": no particle in front, " << text(alone[0]);
                    ASSERT_GT(alone[1][0], 80) << name << ": no particle behind, " << text(alone[1]);
                    stick->Data()->filterValid.value = true;
                    ASSERT_TRUE(Repaint());
                    const std::array<int, 3> f = ColourAt(front), b = ColourAt(behind), o = ColourAt(open);
                    EXPECT_LE(differ(f, alone[0]), 30)
                        << name << ": the stick is drawn over the particle in front of it, " << text(f) << " against "
                        << text(alone[0]);
                    EXPECT_GT(differ(b, alone[1]), 30)
                        << name << ": the stick is hidden by the particle behind it, " << text(b);
                    // The shadow-casting lights light the stick as the picture without shadows
                    // (no shadow falls on it there).
                    if (casting == 0) unshadowed = b;
                    if (casting > 0) {
                        EXPECT_LE(differ(b, unshadowed), 30) << name << ": the stick shows " << text(b)
                                                             << ", without shadows " << text(unshadowed);
                    }
                    // A line has one colour all along (a cylinder's shading changes along it);
                    // the red of the particle behind the stick does not show through either.
                    if (stickType == 0) {
                        EXPECT_LE(differ(b, o), 30) << name << ": the line over the particle behind it shows "
                                                    << text(b) << ", where nothing lies behind it " << text(o);
                    }
                    EXPECT_LE((b[0] - b[1]) - (o[0] - o[1]), 12)
                        << name << ": the particle behind the stick shows through it, " << text(b)
                        << " where nothing lies behind it " << text(o);
                    // A cylinder is a lit solid: light 1 lights it, whether it casts shadows
                    // (two casting lights) or not. Dimmed to nothing, it keeps casting them.
                    if (stickType == 1) {
                        const std::vector<double> strength = lights->Light(1).strength->GetValues(0.0, -1);
                        lights->Light(1).strength->SetKeyFrame({0.0}, true, -1);
                        ASSERT_TRUE(Repaint());
                        const std::array<int, 3> unlit = ColourAt(open);
                        lights->Light(1).strength->SetKeyFrame(strength, true, -1);
                        EXPECT_GT(differ(o, unlit), 30) << name << ": light 1 adds nothing to the cylinder, " << text(o)
                                                        << " with it and " << text(unlit) << " without";
                    }
                }
    options->shadow.value = 0;
}
