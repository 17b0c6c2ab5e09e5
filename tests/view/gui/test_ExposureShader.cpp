// The exposure program on Mesa: it builds from its two files, and a textured quad drawn
// through it shows the colours the exposure mapping computes.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

#include <cmath>
#include <memory>

#include "platform/gui/GLEntryPoints.h"
#include "tests/view/gui/GLTestCanvas.h"
#include "view/ExposureSettings.h"
#include "view/gui/ExposureSettingsGL.h"

namespace {

// Four cells of 16 pixels make a strip 64 wide and 16 tall. Cell i is centred at x = 16i + 8; for
// texel 2 that is 40, at y = 8.
constexpr int kTexels = 4, kCell = 16, kExposureW = kTexels * kCell, kExposureH = 16;  // a strip of the canvas
const unsigned char kTexture[kTexels][4] = {
    {51, 102, 153, 255}, {255, 0, 0, 255}, {255, 128, 0, 255}, {204, 102, 102, 255}};

class ExposureShaderTest : public GLTestCanvas {
protected:
    // ready stays true only when the base fixture made a context and LoadGL2EntryPoints returned
    // 0; every test skips otherwise.
    void SetUp() override {
        GLTestCanvas::SetUp();
        // As at the views' GL set-up: the program is built only when the entry points load.
        if (ready) ready = LoadGL2EntryPoints() == 0;
    }
    void TearDown() override {
        // The texture exists only if DrawAndRead ran, and it is deleted before the base TearDown,
        // while its context is still current.
        if (texture) glDeleteTextures(1, &texture);
        GLTestCanvas::TearDown();
    }

    // Draws the four texels across the canvas through the program and reads the centre
    // pixel of each cell.
    void DrawAndRead(ExposureSettings_cls& e, unsigned char out[kTexels][4]) {
        // The texture is uploaded on the first draw and reused by every later draw in the same
        // test.
        if (!texture) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Nearest filtering makes each 16-pixel cell show exactly one texel, so the centre
            // pixel is the mapping of that texel alone, never a blend of neighbours.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTexels, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexture);
        }
        // With identity matrices the quad from -1 to 1 fills the viewport, and texture coordinates
        // 0 to 1 spread the four texels one per cell.
        glViewport(0, 0, kExposureW, kExposureH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        // With blending off, the half-alpha case writes the program's RGB directly rather than
        // mixing it with the black clear.
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        BeginExposure(e);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0); glVertex2f(-1, -1);
        glTexCoord2f(1, 0); glVertex2f(1, -1);
        glTexCoord2f(1, 1); glVertex2f(1, 1);
        glTexCoord2f(0, 1); glVertex2f(-1, 1);
        glEnd();
        EndExposure(e);
        glDisable(GL_TEXTURE_2D);
        // The draw must finish before the back buffer, never swapped, is read.
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int i = 0; i < kTexels; ++i)
            glReadPixels(i * kCell + kCell / 2, kExposureH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out[i]);
    }

    // 0 means no texture has been made yet.
    GLuint texture = 0;
};

}  // namespace

TEST_F(ExposureShaderTest, ProgramBuildsAndFindsItsUniforms) {
    if (!ready) GTEST_SKIP() << "no GL context";
    ExposureSettings_cls e;
    ASSERT_TRUE(InitExposureShader(e, true));
    EXPECT_TRUE(e.shaderAvailable);
    EXPECT_NE(ExposureProgram(e), 0u);
    for (int i = 0; i < 9; ++i) {
        // Each of the other eight names must resolve; -1 would mean the uniform was not found.
        if (std::string(ExposureSettings_cls::kUniformNames[i]) == "exposure") continue;  // never set
        EXPECT_NE(e.uniformLocation[i], -1) << ExposureSettings_cls::kUniformNames[i];
    }
    // Without the OpenGL 2 entry points nothing is applied.
    ExposureSettings_cls off;
    // Given false, the call builds no program and leaves ExposureProgram at 0.
    EXPECT_FALSE(InitExposureShader(off, false));
    EXPECT_EQ(ExposureProgram(off), 0u);
}

TEST_F(ExposureShaderTest, DrawnColoursFollowTheMapping) {
    if (!ready) GTEST_SKIP() << "no GL context";
    ExposureSettings_cls e;
    ASSERT_TRUE(InitExposureShader(e, true));
    struct Setting {
        const char* what;
        double low, high;
        float gamma;
        int hue, saturation;
        float alpha;
        int blend;
    };
    const Setting settings[] = {
        {"neutral", 0, 1, 1, 0, 0, 1, 0},
        {"levels and gamma", 0.1, 0.9, 2.2f, 0, 0, 1, 0},
        {"hue +120", 0, 1, 1, 120, 0, 1, 0},
        {"hue -90 and saturation -50", 0, 1, 1, -90, -50, 1, 0},
        {"saturation +100", 0, 1, 1, 0, 100, 1, 0},
        {"eye buffer copy at half alpha", 0, 1, 1, 0, 0, 0.5f, 1},
    };
    // Each case sets the uniforms' sources on the same settings object, so every field must be set
    // each time.
    for (const Setting& s : settings) {
        e.level.values[0] = s.low;
        e.level.values[1] = s.high;
        e.gamma.value = s.gamma;
        e.hueOffset.value = s.hue;
        e.saturation.value = s.saturation;
        e.alpha = s.alpha;
        e.blendMode = s.blend;
        unsigned char got[kTexels][4];
        DrawAndRead(e, got);
        for (int i = 0; i < kTexels; ++i) {
            float in[4], want[4];
            for (int k = 0; k < 4; ++k) in[k] = kTexture[i][k] / 255.0f;
            // The CPU MapColour with the same Params gives the expected colour. RGB is compared
            // within 2 of 255 to absorb 8-bit rounding; alpha is not compared.
            ExposureSettings_cls::MapColour(e.Params(), in, want);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[i][k], want[k] * 255.0f, 2.0) << s.what << " texel " << i << " channel " << k;
        }
    }
    // The neutral program leaves the image as it was.
    e.level.values[0] = 0;
    // The neutral result is checked against the raw texture bytes, within 1, independently of
    // MapColour.
    e.level.values[1] = 1;
    e.gamma.value = 1;
    e.hueOffset.value = 0;
    e.saturation.value = 0;
    e.alpha = 1;
    e.blendMode = 0;
    unsigned char got[kTexels][4];
    DrawAndRead(e, got);
    for (int i = 0; i < kTexels; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], kTexture[i][k], 1) << i << " " << k;
}
