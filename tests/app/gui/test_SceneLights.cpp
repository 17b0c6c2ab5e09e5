// How the lights and the shadows of the scene passes show on what the views draw: every light
// lights a solid whatever its shader, the shadows of one, two or three casting lights fall on
// it whatever its shader, and what is translucent is blended once, so that it looks the same
// with shadows on as off where no shadow falls and loses just the shadowing light's share
// where one does.
#include "tests/app/gui/ViewZeroFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/CommandHistory.h"
#include "data/DataSequenceSet.h"
#include "data/SnapshotWriter.h"
#include "filters/ColorCurve.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterObject.h"
#include "scene/LightSRC.h"
#include "scene/LightSRCCtrl.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"
#include "view/DrawOptions.h"
#include "view/ParticleAttrib.h"
#include "view/StereoGram.h"
#include "view/ViewSettings.h"
#include "view/gui/GLResources.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/SequenceRenderer.h"

namespace {

using Colour = std::array<int, 3>;

std::string Text(const Colour& c) {
    return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

/// A view looking down on a green plane at z = 0 from above, lit by three parallel lights of
/// strength 0.5 from 45 degrees above the plane (light 0 from +x, light 1 from -x, light 2
/// from -y), off screen (the shadows need the buffers' stencil), without grid, items or info
/// line.
class SceneLights : public shelltest::ViewZeroTest {
protected:
    void SetUp() override {
        GbParamUndoEnabled = 0;
        GoRenderConfig.bufferSizeIndex.value = 2;  // 1024: enough for probes of a few pixels
        ViewZeroTest::SetUp();
        useFBO = true;
        view->settings.showGrid.value = false;
        view->settings.showItems.value = false;
        view->settings.showMessage.value = false;
        ASSERT_NE(lights, nullptr);
        const double from[3] = {0, -0.5, 4}, pivot[3] = {0, 0, 0};
        view->SetCameraChoice(CAMERA_FREE);
        std::copy(from, from + 3, view->cameras.free.pose.position);
        view->cameras.free.LookAt(pivot);
        lights->lightNumber.value = 3;
        const double towards[3][3] = {{0.7071, 0, 0.7071}, {-0.7071, 0, 0.7071}, {0, 0.7071, 0.7071}};
        for (int i = 0; i < 3; ++i) {
            LightSRC_cls& l = lights->Light(i);
            l.type.value = LIGHT_PARALLEL;
            l.visible.value = true;
            l.castShadow.value = false;
            l.fade.value = 0;
            l.strength->SetKeyFrame({0.5}, true, -1);
            Aim(i, towards[i]);
        }
    }
    void TearDown() override {
        ViewZeroTest::TearDown();
        GbParamUndoEnabled = 1;
        GoCommandHistory.Clear();
    }
    /// Spheres of radius `radius` at `centres`, white with a dim grey ambient colour and no
    /// highlight, of alpha factor `alpha`, drawn by `shader`, and billboards of that radius
    /// and alpha at `billboards` (a type of their own: every type is drawn by its own set
    /// then); loaded and repainted.
    void LoadSpheresAt(const std::vector<std::array<float, 3>>& centres, float radius, float alpha, unsigned shader,
                       const std::vector<std::array<float, 3>>& billboards = {}) {
        attribs = shell->core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
        shell->core->GetDrawOptions()->classify.value = billboards.empty() ? 0 : 1;
        for (int t = 0; t < 4; ++t) {
            ParticleAttrib_cls& a = *attribs[t];
            a.drawType.value = t == 1 ? 1 : 2;
            a.drawQuality.value = 1;
            a.radiusType.value = 1;
            a.radiusFactorForConst.value = radius;
            a.shaderType.value = shader;
            a.alphaFactro.value = alpha;
            const float white[4] = {0.8f, 0.8f, 0.8f, 1}, grey[4] = {0.15f, 0.15f, 0.15f, 1}, black[4] = {0, 0, 0, 1};
            std::copy(white, white + 4, a.diffuse->constantColor.values);
            std::copy(grey, grey + 4, a.ambient->constantColor.values);
            std::copy(black, black + 4, a.specular->constantColor.values);
        }
        SnapshotParticles ps;
        ps.Resize(int64_t(centres.size() + billboards.size()));
        for (size_t p = 0; p < centres.size() + billboards.size(); ++p) {
            const bool sphere = p < centres.size();
            for (size_t k = 0; k < 3; ++k) ps.position[3 * p + k] = sphere ? centres[p][k] : billboards[p - centres.size()][k];
            ps.radius[p] = 1.0f;
            ps.id[p] = int32_t(p);
            ps.type[p] = sphere ? 0 : 1;
        }
        std::string error;
        const std::string file = dir.File("spheres0000.dat");
        ASSERT_TRUE(WriteSnapshotFile(file, SnapshotGrammar(), 0.0, ps, error)) << error;
        GbSnapDataRefresh = true;
        shell->core->LoadFileSequence(wxString::FromUTF8(file));
        ASSERT_TRUE(Repaint());
    }
    /// A green plane of side 4 at z = 0: dim green ambient, half green diffuse, no highlight.
    FilterObjectData_cls* AddPlane() {
        auto* f = static_cast<FilterObject_cls*>(shell->core->AddFilter(nullptr, FILTER_OBJECT));
        if (!f) return nullptr;
        FilterObjectData_cls* d = f->Data();
        const float dim[4] = {0, 0.1f, 0, 1}, green[4] = {0, 0.5f, 0, 1}, black[4] = {0, 0, 0, 1};
        std::copy(dim, dim + 4, d->colors[0]->constantColor.values);
        std::copy(green, green + 4, d->colors[1]->constantColor.values);
        std::copy(black, black + 4, d->colors[2]->constantColor.values);
        d->objectType.value = OBJECT_PLANE;
        d->SetTranslateKey(0, 0, 0);
        d->SetScaleKey(4, 4, 1);
        return d;
    }
    /// The mean colour of the 5 x 5 pixels about world point `p` in the last picture.
    Colour ColourAt(const double p[3]) const {
        const wxPoint at = Pixel(p);
        Colour sum = {0, 0, 0};
        int n = 0;
        for (int y = at.y - 2; y <= at.y + 2; ++y)
            for (int x = at.x - 2; x <= at.x + 2; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const size_t i = 4 * (size_t(h - 1 - y) * size_t(w) + size_t(x));
                for (size_t k = 0; k < 3; ++k) sum[k] += rgba[i + k];
                ++n;
            }
        for (int& c : sum) c = n ? c / n : 0;
        return sum;
    }
    /// Pixels of the last picture that differ from `other` by more than `tolerance` in a
    /// channel.
    int Differing(const std::vector<unsigned char>& other, int tolerance) const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size() && i + 3 < other.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(int(rgba[i + k]) - int(other[i + k])) > tolerance) {
                    ++n;
                    break;
                }
        return n;
    }
    /// Pixels of the last picture brighter than the background.
    int Lit() const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 30) ++n;
        return n;
    }

    /// Made with the fixture, before the shell: the buffer size goes back to what it was.
    testsupport::KeptRenderSettings keptRenderSettings;
    ParticleAttrib_cls* const* attribs = nullptr;
};

}  // namespace

// The lights and the shadows on a solid, for every shader, shadow mode, number of casting
// lights, second light on or off and the solid's alpha. A sphere above the plane casts one
// shadow spot on it for each light (light i's at spot[i]); the plane's colour away from the
// spots (`open`) holds every light that is on, and a spot of a casting light that is on holds
// all but that light, with "Show Shadow" too (its volumes show where they pass in front of
// the lit plane). What one light adds to the plane is measured with the shadows off:
// each light must add something (light 1 a third of the three, as they are alike), and a
// spot must lack exactly that light's share, no more (a dark redraw blended over a
// translucent solid leaves some) and no less (a second blend of the shadowed colour).
TEST_F(SceneLights, EveryLightAndEveryShadowShowOnASolidWhateverItsShaderModeAndAlpha) {
    FilterObjectData_cls* plane = AddPlane();
    ASSERT_NE(plane, nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadSpheresAt({{0, 0, 0.5f}}, 0.15f, 1.0f, 0));
    DrawOptions_cls* options = shell->core->GetDrawOptions();
    const double open[3] = {0, 0.75, 0}, spot[3][3] = {{-0.5, 0, 0}, {0.5, 0, 0}, {0, -0.5, 0}};
    // On light 0's volume between the sphere and its spot, in front of the plane's lit part.
    const double volume[3] = {-0.22, 0, 0.28};
    const char* const kShaders[4] = {"original", "Gouraud", "Phong", "Toon"};
    const char* const kModes[3] = {"no shadows", "Shadow Volume", "Show Shadow"};
    auto differ = [](const Colour& a, const Colour& b) {
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    };
    for (unsigned shader = 0; shader < 4; ++shader)
        for (float alpha : {1.0f, 0.4f}) {
            plane->texture.shaderType.value = shader;
            plane->texture.transmitType.value = alpha < 1.0f ? 1 : 0;
            plane->texture.alpha.value = alpha;
            const std::string solid = std::string(kShaders[shader]) + (alpha < 1.0f ? " translucent" : " opaque");
            // The plane in the open with every light on, and with each light off in turn.
            options->shadow.value = 0;
            for (int i = 0; i < 3; ++i) lights->Light(i).castShadow.value = false;
            ASSERT_TRUE(Repaint());
            const Colour all = ColourAt(open);
            ASSERT_GT(all[1], int(60 * alpha)) << solid << ": no lit plane, " << Text(all);
            Colour share[3];
            for (int i = 0; i < 3; ++i) {
                lights->Light(i).visible.value = false;
                ASSERT_TRUE(Repaint());
                const Colour without = ColourAt(open);
                lights->Light(i).visible.value = true;
                for (size_t c = 0; c < 3; ++c) share[i][c] = all[c] - without[c];
            }
            // The three lights are alike: each adds about a third of what they add together.
            const int together = share[0][1] + share[1][1] + share[2][1];
            for (int i = 0; i < 3; ++i)
                EXPECT_GT(share[i][1], int(25 * alpha))
                    << solid << ": light " << i << " adds " << Text(share[i]) << " to " << Text(all);
            EXPECT_NEAR(share[1][1], together / 3, 6) << solid << ": light 1 adds " << Text(share[1]);
            for (unsigned mode = 0; mode < 3; ++mode)
                for (int casting = 1; casting <= 3; ++casting)
                    for (bool secondOn : {true, false}) {
                        options->shadow.value = mode;
                        for (int i = 0; i < 3; ++i) lights->Light(i).castShadow.value = i < casting;
                        lights->Light(1).visible.value = secondOn;
                        ASSERT_TRUE(Repaint());
                        const std::string name = solid + ", " + kModes[mode] + ", " + std::to_string(casting) +
                                                 " casting, light 1 " + (secondOn ? "on" : "off");
                        Colour expectOpen = all;
                        if (!secondOn)
                            for (size_t c = 0; c < 3; ++c) expectOpen[c] -= share[1][c];
                        const Colour seen = ColourAt(open);
                        EXPECT_LE(differ(seen, expectOpen), 6)
                            << name << ": the open plane is " << Text(seen) << ", not " << Text(expectOpen);
                        // "Show Shadow" shows light 0's volume between the sphere and its spot,
                        // where it passes in front of the lit plane; under it the plane is
                        // shaded as under "Shadow Volume".
                        if (mode == 2) {
                            const Colour shown = ColourAt(volume);
                            EXPECT_GT(shown[0], expectOpen[0] + 60)
                                << name << ": no shadow volume shows in front of the plane, " << Text(shown);
                        }
                        for (int i = 0; i < 3; ++i) {
                            if (i == 1 && !secondOn) continue;  // no spot
                            Colour expect = expectOpen;
                            const bool shadows = mode != 0 && i < casting;
                            if (shadows)
                                for (size_t c = 0; c < 3; ++c) expect[c] -= share[i][c];
                            const Colour at = ColourAt(spot[i]);
                            EXPECT_LE(differ(at, expect), 6)
                                << name << ": light " << i << (shadows ? "'s shadow is " : "'s spot (no shadow) is ")
                                << Text(at) << ", not " << Text(expect);
                        }
                    }
            lights->Light(1).visible.value = true;
        }
}

// Translucent spheres, each in nothing's shadow but its own side turned from the light, look
// the same with shadows on as off: what the shadow volumes mark on a sphere is blended once,
// with one casting light and with two, whatever the sphere's shader, in a plain view, in the
// four sub-views of a fisheye and a panorama view and in both eyes of a red-cyan stereo
// view, and with billboards among the spheres (one in front of a sphere, one beside them).
// Opaque spheres too.
TEST_F(SceneLights, SpheresInALitPlaceLookTheSameWithShadowsOnAsOff) {
    lights->Light(2).visible.value = false;
    DrawOptions_cls* options = shell->core->GetDrawOptions();
    const std::vector<std::array<float, 3>> centres = {{-0.6f, 0, 0.2f}, {0.6f, 0.3f, -0.2f}};
    const std::vector<std::array<float, 3>> billboards = {{-0.35f, -0.1f, 0.9f}, {0.1f, -0.6f, 0}};
    const struct {
        int geometry;
        bool stereo;
        bool billboards;
        const char* name;
    } geometries[] = {{GEOMETRY_PERSPECTIVE, false, false, "perspective"},
                      {GEOMETRY_FISHEYE, false, false, "fisheye"},
                      {GEOMETRY_PANORAMA, false, false, "panorama"},
                      {GEOMETRY_PERSPECTIVE, true, false, "red-cyan stereo"},
                      {GEOMETRY_PERSPECTIVE, false, true, "perspective with billboards"},
                      {GEOMETRY_FISHEYE, false, true, "fisheye with billboards"}};
    ASSERT_NE(GpStereoGram, nullptr);
    for (const auto& g : geometries)
        for (unsigned shader : {0u, 2u})
            for (float alpha : {1.0f, 0.4f}) {
                // The other views in their plain form only, the shaders in the plain view.
                if ((g.geometry != GEOMETRY_PERSPECTIVE || g.stereo) && (shader != 0 || alpha == 1.0f)) continue;
                const std::string row = std::string(g.name) + ", " + (shader ? "Phong" : "original") + ", alpha " +
                                        std::to_string(alpha).substr(0, 3);
                view->settings.geometry.value = g.geometry;
                GpStereoGram->cameraSetting.value = g.stereo ? STEREO_OFF_AXIS : STEREO_MONOGRAM;
                GpStereoGram->outputType.value = g.stereo ? STEREO_RED_CYAN : STEREO_NO_PARALLAX;
                ASSERT_NO_FATAL_FAILURE(LoadSpheresAt(centres, 0.4f, alpha, shader,
                                                      g.billboards ? billboards : std::vector<std::array<float, 3>>{}));
                options->shadow.value = 0;
                for (int i = 0; i < 3; ++i) lights->Light(i).castShadow.value = false;
                ASSERT_TRUE(Repaint());
                const std::vector<unsigned char> plain = rgba;
                const int shown = Lit();
                ASSERT_GT(shown, 1000) << row << ": no spheres drawn";
                for (int casting = 1; casting <= 2; ++casting) {
                    options->shadow.value = 1;
                    for (int i = 0; i < 3; ++i) lights->Light(i).castShadow.value = i < casting;
                    ASSERT_TRUE(Repaint());
                    const int differing = Differing(plain, 8);
                    EXPECT_LT(differing, shown / 100) << row << ", " << casting << " casting: " << differing << " of "
                                                      << shown << " pixels differ from the picture without shadows";
                }
            }
}
