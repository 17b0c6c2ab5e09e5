// A 2-D texture holder: uploads raw RGBA, images and image files, and text canvases drawn
// with a wxMemoryDC.
#pragma once

#include <memory>
#include <string>

#include "view/gui/GLNameRegistry.h"

class wxBitmap;
class wxDC;
class wxImage;
class wxMemoryDC;

/// Registers the PNG, JPEG, TIFF, GIF and TGA image handlers that are not registered yet
/// (registering one twice only logs a complaint). GUI thread.
void EnsureImageHandlers();

/// True when the current context takes a `width` x `height` RGBA texture (asked through
/// the proxy texture, so the driver's own limits count). GUI thread, a context current.
bool TextureSizeFits(int width, int height);
/// The current context's GL_MAX_TEXTURE_SIZE.
int MaxTextureSize();

/// Owns at most one GL texture name (0 = none) and, between CreateCanvas and UploadCanvas,
/// a canvas bitmap. GUI thread with the shared context current for every upload and bind.
/// Release and the destructor make no GL call: the name goes to its context's registry
/// (GLNameRegistry_cls), which deletes it while that context is current.
class GLTexture_cls {
public:
    GLTexture_cls();
    ~GLTexture_cls();
    GLTexture_cls(const GLTexture_cls&) = delete;
    GLTexture_cls& operator=(const GLTexture_cls&) = delete;

    /// Gives the GL texture up (deleted by its registry) and sets the name to 0.
    void Release();
    /// The GL texture name, 0 = none (also after the context it was made in has gone).
    unsigned Name() const { return name_.Name(); }
    /// glBindTexture(GL_TEXTURE_2D, name).
    void Bind() const;

    /// Creates the name when 0 and uploads `width` x `height` RGBA bytes (rows bottom-up as
    /// GL reads them), clamp-to-edge and linear filtering; leaves no texture bound.
    void UploadRGBA(const unsigned char* bytes, int width, int height);
    /// Uploads an image: RGBA from its colours and alpha when it has alpha, else GL_RGB
    /// straight from its data (unpack alignment 1 when the width is not a multiple of 4).
    /// Rows are uploaded in the image's order (top row first at t = 0). False, and the
    /// texture unchanged, for an empty image or one larger than the context takes.
    bool UploadImage(const wxImage& image);
    /// Loads `path` (type detected from the file; "NONE" loads nothing) and uploads it,
    /// flipped top to bottom with `mirror`. False, and the texture unchanged, when the
    /// file cannot be loaded or is larger than the context takes.
    bool LoadFile(const std::string& path, bool mirror);

    /// Makes a `width` x `height` canvas and returns the DC to draw on (owned here, valid
    /// until UploadCanvas).
    wxDC* CreateCanvas(int width, int height);
    /// Uploads the canvas as GL_LUMINANCE_ALPHA (luminance = red, alpha 255) and frees it.
    /// Nothing when there is no canvas.
    void UploadCanvas();

    int canvasWidth = 0, canvasHeight = 0;

private:
    GLName_cls name_{GLNameKind::Texture};
    std::unique_ptr<wxBitmap> bitmap_;
    std::unique_ptr<wxMemoryDC> dc_;
};
