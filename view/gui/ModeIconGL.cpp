// Loading and drawing the item-edit-mode icons.
#include "view/gui/ModeIconGL.h"

#include <GL/gl.h>
#include <wx/image.h>
#include <wx/log.h>

#include <vector>

#include "platform/ProgramPaths.h"
#include "view/ModeIcon.h"
#include "view/gui/GLNameSet.h"
#include "view/gui/GLTexture.h"
#include "view/gui/ScreenQuad.h"

namespace {

using IconTexture = GLNameSet_cls<GLNameKind::Texture, 1>;

}  // namespace

// Turns each item-edit-mode icon's image into an RGBA texture and draws it as a quad in window
// pixels. LoadModeIcons loads each of the three icons whose texture name reads 0.
// LoadModeIconTexture sets width and height only after a successful upload. DrawModeIcon skips
// icons of zero size, so an image that failed to load is never drawn. DrawModeIcons wraps the
// three draws in a 2-D projection and passes as current the icon whose mode equals GiItemEditMode.
unsigned ModeIconTexture(const ModeIcon_cls& icon) { return IconTexture::NameIn(icon.texture); }

void LoadModeIconTexture(ModeIcon_cls& icon) {
    // The name is made before the image is read, so a failed load still leaves a texture name and
    // LoadModeIcons does not try that icon again.
    const GLuint texture = IconTexture::In(icon.texture)[0].Make();
    // Zeroed first so that every early return leaves the icon with no size, neither drawn nor hit.
    icon.width = icon.height = 0;
    EnsureImageHandlers();
    wxImage image;
    // A path starting with '/' is used as given; any other path, an empty one included, is looked
    // up as program data.
    const std::string path =
        !icon.imagePath.empty() && icon.imagePath[0] == '/' ? icon.imagePath : platform::FindProgramData(icon.imagePath);
    if (!platform::PathExists(path) || !image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY)) {
        wxLogError("Could not read the icon image %s.", wxString::FromUTF8(icon.imagePath));
        return;
    }
    image = image.Mirror(false);  // GL rows run bottom-up
    const int w = image.GetWidth(), h = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    // wxImage keeps RGB and alpha in separate arrays, so they are interleaved into four bytes per
    // pixel; an image without alpha gets 255, fully opaque. A 2x2 image, for example, gives 16
    // bytes.
    std::vector<unsigned char> bytes(size_t(4) * w * h);
    for (size_t p = 0; p < size_t(w) * h; ++p) {
        bytes[4 * p] = rgb[3 * p];
        bytes[4 * p + 1] = rgb[3 * p + 1];
        bytes[4 * p + 2] = rgb[3 * p + 2];
        bytes[4 * p + 3] = alpha ? alpha[p] : 255;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Each row is w*4 bytes, always a multiple of four, so an alignment of 4 needs no row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    icon.width = w;
    icon.height = h;
}

void DrawModeIcon(const ModeIcon_cls& icon, int viewWidth, bool current) {
    if (icon.width <= 0 || icon.height <= 0) return;
    // The rectangle is in window pixels of the 2-D projection: x comes from Left(viewWidth), y
    // from the icon directly.
    const int x0 = icon.Left(viewWidth), y0 = icon.y, x1 = x0 + icon.width, y1 = y0 + icon.height;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // The hover background and outline are drawn untextured before the icon, so the blended icon
    // lies on top of them.
    if (icon.hover) {
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.2f, 0.2f, 0.3f, 1);
        glRecti(x0, y0, x1, y1);
        glColor4f(0.3f, 0.3f, 0.5f, 1);
        glBegin(GL_LINE_LOOP);
        glVertex2i(x0, y0);
        glVertex2i(x1, y0);
        glVertex2i(x1, y1);
        glVertex2i(x0, y1);
        glEnd();
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, ModeIconTexture(icon));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // GL_MODULATE multiplies each texel by this colour, so the current mode's icon is near full
    // brightness and the others are dimmed to about a third.
    if (current)
        glColor4f(0.9f, 0.9f, 1.0f, 1);
    else
        glColor4f(0.3f, 0.3f, 0.28f, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2i(x1, y0);
    glTexCoord2f(1, 1);
    glVertex2i(x1, y1);
    glTexCoord2f(0, 1);
    glVertex2i(x0, y1);
    glEnd();
    glPopAttrib();
}

void LoadModeIcons() {
    for (ModeIcon_cls* icon : {&GoModeIconRotation, &GoModeIconTranslation, &GoModeIconScale})
        if (!ModeIconTexture(*icon)) LoadModeIconTexture(*icon);
}

void DrawModeIcons(int viewWidth, int viewHeight) {
    PushOrtho2D(viewWidth, viewHeight);
    for (const ModeIcon_cls* icon : {&GoModeIconScale, &GoModeIconRotation, &GoModeIconTranslation})
        DrawModeIcon(*icon, viewWidth, icon->mode == GiItemEditMode);
    PopOrtho2D();
}
