// Texture uploads read back: raw RGBA drawn as a screen quad, RGB images of awkward
// widths, files and text canvases.
#include <gtest/gtest.h>

#include <wx/dc.h>
#include <wx/image.h>

#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/view/gui/GLTestCanvas.h"
#include "view/gui/GLTexture.h"
#include "view/gui/ScreenQuad.h"

namespace {

// Adds to the test canvas a way to read a texture's level 0 back as bytes, so uploads are checked
// texel by texel rather than only through drawing.
class GLTextureTest : public GLTestCanvas {
protected:
    // Binds `t`, asks GL for the level-0 size into `w` and `h`, sizes the buffer as channels × w ×
    // h with no row padding, reads it back in `format`, then unbinds so later drawing does not
    // find this texture bound.
    std::vector<unsigned char> Level0(const GLTexture_cls& t, GLenum format, int channels, int& w, int& h) {
        t.Bind();
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<unsigned char> out(size_t(channels) * w * h);
        // Rows must be packed unpadded to fit the buffer: a 7-wide RGB image has 21-byte rows, and
        // at the default alignment of 4 GL would write 24 + 24 + 21 = 69 bytes into the 63
        // allocated.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // A texture with no level 0 reports a size of zero, so the read is skipped.
        if (!out.empty()) glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }
};

}  // namespace

TEST_F(GLTextureTest, RGBAQuadDrawsItsFourTexelsInTheirCorners) {
    if (!ready) GTEST_SKIP() << "no GL context";
    // 2 x 2 texels, bottom row first: red, green / blue, white.
    const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLTexture_cls tex;
    tex.UploadRGBA(texels, 2, 2);
    ASSERT_NE(tex.Name(), 0u);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawTextureQuad(tex, kSize, kSize, kSize, kSize, 0, 0, false);
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    struct Spot {
        int x, y;
        unsigned char r, g, b;
    };
    // Each spot is 4 pixels in from a corner, inside the quarter of the quad covered by one texel;
    // the tolerance of 8 allows for filtering at the read point.
    const Spot spots[] = {{4, 4, 255, 0, 0}, {60, 4, 0, 255, 0}, {4, 60, 0, 0, 255}, {60, 60, 255, 255, 255}};
    for (const Spot& s : spots) {
        unsigned char px[4];
        Pixel(s.x, s.y, px);
        EXPECT_NEAR(px[0], s.r, 8) << s.x << "," << s.y;
        EXPECT_NEAR(px[1], s.g, 8) << s.x << "," << s.y;
        EXPECT_NEAR(px[2], s.b, 8) << s.x << "," << s.y;
    }
    tex.Release();
    EXPECT_EQ(tex.Name(), 0u);
}

TEST_F(GLTextureTest, FittedQuadInModeOneIsASquareCentredInTheWidth) {
    if (!ready) GTEST_SKIP() << "no GL context";
    ShownGLCanvas wide(80, 60);
    ASSERT_TRUE(wide.ready);
    const unsigned char white[4] = {255, 255, 255, 255};
    GLTexture_cls tex;
    tex.UploadRGBA(white, 1, 1);
    glViewport(0, 0, 80, 60);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawTextureFitted(tex, 80, 60, 1, false);
    glFinish();
    unsigned char px[4];
    // The square is 60 wide in an 80-wide view, so it spans x = 10 to 70. Probing x = 5, 15 and 75
    // checks the left margin, the inside and the right margin.
    Pixel(5, 30, px);
    EXPECT_LT(px[0], 20);  // left of the 60 x 60 square starting at x = 10
    Pixel(15, 30, px);
    EXPECT_GT(px[0], 230);
    Pixel(75, 30, px);
    EXPECT_LT(px[0], 20);
    tex.Release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTextureTest, RGBImagesOfAnyWidthAndImagesWithAlphaUploadExactly) {
    if (!ready) GTEST_SKIP() << "no GL context";
    // The RGB rows are 90, 96 and 21 bytes long. Only the 32-wide row is a multiple of 4, so the
    // other two widths test uploads whose rows are not 4-byte aligned.
    for (int w : {30, 32, 7}) {
        wxImage image(w, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) image.SetRGB(x, y, (unsigned char)(x * 8), (unsigned char)(y * 60), 77);
        GLTexture_cls tex;
        tex.UploadImage(image);
        int tw = 0, th = 0;
        const auto bytes = Level0(tex, GL_RGB, 3, tw, th);
        ASSERT_EQ(tw, w);
        ASSERT_EQ(th, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = &bytes[3 * (size_t(y) * w + x)];
                ASSERT_EQ(p[0], x * 8) << "width " << w << " at " << x << "," << y;
                ASSERT_EQ(p[1], y * 60) << "width " << w << " at " << x << "," << y;
                ASSERT_EQ(p[2], 77);
            }
        tex.Release();
    }
    // After `InitAlpha`, only texel 1 gets alpha 100. Reading it back as RGBA (bytes 4 to 7) shows
    // that the alpha survives the upload next to its colour.
    wxImage alpha(3, 1);
    alpha.SetRGB(wxRect(0, 0, 3, 1), 9, 8, 7);
    alpha.InitAlpha();
    alpha.SetAlpha(1, 0, 100);
    GLTexture_cls tex;
    tex.UploadImage(alpha);
    int tw = 0, th = 0;
    const auto bytes = Level0(tex, GL_RGBA, 4, tw, th);
    ASSERT_EQ(tw, 3);
    EXPECT_EQ(bytes[4 * 1 + 3], 100);
    EXPECT_EQ(bytes[4 * 1 + 0], 9);
    tex.Release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTextureTest, FilesLoadMirroredOnRequestAndFailuresKeepTheTexture) {
    if (!ready) GTEST_SKIP() << "no GL context";
    EnsureImageHandlers();
    testsupport::TempDir dir;
    wxImage image(2, 2);
    image.SetRGB(0, 0, 200, 0, 0);  // top row red
    image.SetRGB(1, 0, 200, 0, 0);
    image.SetRGB(0, 1, 0, 0, 200);  // bottom row blue
    image.SetRGB(1, 1, 0, 0, 200);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(dir.File("two.png")), wxBITMAP_TYPE_PNG));

    GLTexture_cls tex;
    ASSERT_TRUE(tex.LoadFile(dir.File("two.png"), true));
    int w = 0, h = 0;
    auto bytes = Level0(tex, GL_RGB, 3, w, h);
    EXPECT_EQ(bytes[2], 200);  // mirrored: the first uploaded row is the image's bottom (blue)
    ASSERT_TRUE(tex.LoadFile(dir.File("two.png"), false));
    bytes = Level0(tex, GL_RGB, 3, w, h);
    // Without mirroring, the first uploaded row is the image's top, which is red.
    EXPECT_EQ(bytes[0], 200);

    // Each failed load below must leave the same texture name and the unmirrored contents in
    // place.
    const unsigned int name = tex.Name();
    EXPECT_FALSE(tex.LoadFile("NONE", false));
    EXPECT_FALSE(tex.LoadFile(dir.File("missing.png"), false));
    EXPECT_EQ(tex.Name(), name);
    bytes = Level0(tex, GL_RGB, 3, w, h);
    EXPECT_EQ(bytes[0], 200);  // contents kept

    // An image wider than the context takes is refused and the texture keeps its contents.
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    ASSERT_GT(most, 0);
    // One texel wider than `GL_MAX_TEXTURE_SIZE`, so both the file path and the direct upload must
    // refuse it, and the width stays 2.
    wxImage wide(most + 1, 1);
    ASSERT_TRUE(wide.SaveFile(wxString::FromUTF8(dir.File("wide.png")), wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(tex.LoadFile(dir.File("wide.png"), false));
    EXPECT_FALSE(tex.UploadImage(wide));
    bytes = Level0(tex, GL_RGB, 3, w, h);
    ASSERT_EQ(w, 2);
    EXPECT_EQ(bytes[0], 200);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    tex.Release();
}

TEST_F(GLTextureTest, CanvasUploadsAsLuminanceAndAlpha) {
    if (!ready) GTEST_SKIP() << "no GL context";
    GLTexture_cls tex;
    wxDC* dc = tex.CreateCanvas(16, 8);
    ASSERT_NE(dc, nullptr);
    dc->SetBackground(*wxBLACK_BRUSH);
    dc->Clear();
    dc->SetPen(*wxWHITE_PEN);
    dc->SetBrush(*wxWHITE_BRUSH);
    // This fills x = 8 to 15, the right half of the 16 × 8 canvas, in white.
    dc->DrawRectangle(8, 0, 8, 8);
    tex.UploadCanvas();
    int w = 0, h = 0;
    const auto bytes = Level0(tex, GL_LUMINANCE_ALPHA, 2, w, h);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 8);
    // Texel (2, 4) lies in the black half, at byte 2 × (4 × 16 + 2) = 132. Texel (12, 4) lies in
    // the white half.
    EXPECT_LT(bytes[2 * (4 * 16 + 2)], 20);
    EXPECT_GT(bytes[2 * (4 * 16 + 12)], 235);
    // The alpha byte of a black texel is still 255, so the canvas uploads fully opaque rather than
    // taking alpha from its brightness.
    EXPECT_EQ(bytes[2 * (4 * 16 + 2) + 1], 255);
    tex.UploadCanvas();  // no canvas: nothing happens
    tex.Release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
