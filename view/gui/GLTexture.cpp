// Texture uploads from bytes, images, files and canvases.
#include "view/gui/GLTexture.h"

#include <GL/gl.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <vector>

namespace {

// Sets wrap and filter on whatever texture is currently bound to GL_TEXTURE_2D, so each upload
// calls it right after binding its own name. Clamping to the edge keeps linear filtering from
// blending in texels from the opposite border.
void SetClampLinear() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

}  // namespace

void EnsureImageHandlers() {
    // Each handler is added only when missing, because LoadFile calls this before every load.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF)) wxImage::AddHandler(new wxTIFFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TGA)) wxImage::AddHandler(new wxTGAHandler);
}

bool TextureSizeFits(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // The proxy target allocates no storage. When the driver cannot take this size and format, it
    // reports a width of 0 for the proxy, and the query below reads that width.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint w = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w != 0;
}

int MaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

GLTexture_cls::GLTexture_cls() = default;
GLTexture_cls::~GLTexture_cls() = default;

void GLTexture_cls::Release() {
    name_.Release();
}

void GLTexture_cls::Bind() const {
    glBindTexture(GL_TEXTURE_2D, name_.Name());
}

void GLTexture_cls::UploadRGBA(const unsigned char* bytes, int width, int height) {
    // Make reuses an existing name, so a second upload replaces the image of the same texture
    // instead of creating a new one.
    glBindTexture(GL_TEXTURE_2D, name_.Make());
    SetClampLinear();
    GLint align = 4;
    // The context's unpack alignment is saved here and restored after the upload, so other code
    // using the same context keeps its own setting.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // RGBA rows are always whole words
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool GLTexture_cls::UploadImage(const wxImage& image) {
    if (!image.IsOk()) return false;
    const int w = image.GetWidth(), h = image.GetHeight();
    // GL refuses a larger image and would leave a texture without any (drawn blank).
    if (!TextureSizeFits(w, h)) return false;
    // Binding and Make come only after the size check, so a refused image leaves the current
    // texture untouched.
    glBindTexture(GL_TEXTURE_2D, name_.Make());
    SetClampLinear();
    GLint align = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    const unsigned char* rgb = image.GetData();
    if (image.HasAlpha()) {
        const unsigned char* a = image.GetAlpha();
        // wxImage keeps alpha in a separate plane, so the two are interleaved here. For example,
        // pixel p = 2 takes rgb[6..8] and a[2] into bytes[8..11].
        std::vector<unsigned char> bytes(size_t(4) * w * h);
        for (size_t p = 0; p < size_t(w) * h; ++p) {
            bytes[4 * p] = rgb[3 * p];
            bytes[4 * p + 1] = rgb[3 * p + 1];
            bytes[4 * p + 2] = rgb[3 * p + 2];
            bytes[4 * p + 3] = a[p];
        }
        // At four bytes per pixel, every row length is a multiple of 4, so alignment 4 matches
        // exactly.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    } else {
        // wxImage rows are packed: three bytes per pixel, no padding. GL's default row
        // alignment of 4 only matches that when the width is a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, w % 4 == 0 ? 4 : 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool GLTexture_cls::LoadFile(const std::string& path, bool mirror) {
    if (path == "NONE") return false;
    EnsureImageHandlers();
    wxImage image;
    {
        wxLogNull quiet;  // the caller reports a failed load
        // wxBITMAP_TYPE_ANY lets the registered handlers detect the format from the file itself.
        if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY)) return false;
    }
    // Mirror(false) flips vertically, swapping the top and bottom rows.
    if (mirror) image = image.Mirror(false);
    return UploadImage(image);
}

wxDC* GLTexture_cls::CreateCanvas(int width, int height) {
    // The old DC is destroyed first so that it lets go of the old bitmap before bitmap_ is
    // replaced.
    dc_.reset();
    // Non-positive sizes become 1. For example, CreateCanvas(0, 20) makes a 1 x 20 canvas.
    canvasWidth = width > 0 ? width : 1;
    canvasHeight = height > 0 ? height : 1;
    bitmap_ = std::make_unique<wxBitmap>(canvasWidth, canvasHeight);
    dc_ = std::make_unique<wxMemoryDC>(*bitmap_);
    return dc_.get();
}

void GLTexture_cls::UploadCanvas() {
    if (!bitmap_) return;
    dc_.reset();  // deselects the bitmap so that it can be read
    const wxImage image = bitmap_->ConvertToImage();
    // With the bitmap freed, a further UploadCanvas returns at once until CreateCanvas runs again.
    bitmap_.reset();
    if (!image.IsOk()) return;
    const int w = image.GetWidth(), h = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    // Each pixel takes two bytes: its red value as luminance, then an alpha of 255. A 3 x 2 canvas
    // therefore needs 12 bytes.
    std::vector<unsigned char> bytes(size_t(2) * w * h);
    for (size_t p = 0; p < size_t(w) * h; ++p) {
        bytes[2 * p] = rgb[3 * p];
        bytes[2 * p + 1] = 255;
    }
    glBindTexture(GL_TEXTURE_2D, name_.Make());
    SetClampLinear();
    GLint align = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    // Rows are 2 * w bytes long, which is a multiple of 4 only for even widths. A width of 5 gives
    // 10-byte rows, so alignment 1 is needed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, bytes.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    glBindTexture(GL_TEXTURE_2D, 0);
}
