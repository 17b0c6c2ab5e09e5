// The time text and legend overlays.
#include "view/gui/OverlayRenderer.h"

#include <GL/gl.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <memory>

#include "common/gui/Tics.h"
#include "filters/ColorCurve.h"
#include "filters/gui/ColorCurveBtn.h"
#include "view/OverlaySettings.h"

namespace {

// Maps the page's family combo index (0 to 7, in the order of its list) to a toolkit family. Any
// index outside 1 to 6 falls to the default family.
wxFontFamily FamilyOf(unsigned family) {
    switch (family) {
        case 1: return wxFONTFAMILY_DECORATIVE;
        case 2: return wxFONTFAMILY_ROMAN;
        case 3: return wxFONTFAMILY_SCRIPT;
        case 4: return wxFONTFAMILY_SWISS;
        case 5: return wxFONTFAMILY_MODERN;
        case 6: return wxFONTFAMILY_TELETYPE;
        default: return wxFONTFAMILY_DEFAULT;  // 0, and 7 whose face is named
    }
}

// The overlay's 2-D set-up: a W x H projection with y upwards, textures modulated by white.
void Begin2D(int w, int h) {
    // All attributes and both matrices are pushed here, so End2D's pops hand the caller back its
    // GL state unchanged.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The projection is one unit per window pixel, with the origin at the bottom-left and y
    // growing upwards.
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, w, h);
    // Depth, lighting, culling and fog are switched off so the overlay lands on top of the scene
    // whatever is drawn there.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Modulating with opaque white passes the texture's colours and alpha through unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
}

// Pops in the reverse order of Begin2D's pushes. The texture is unbound first, though the
// attribute pop would also restore the binding.
void End2D() {
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

// A quad from (x0, y0) to (x1, y1) with the image's top row at the top.
void Quad(int x0, int y0, int x1, int y1) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2i(x0, y0);
    glTexCoord2f(1, 1);
    glVertex2i(x1, y0);
    glTexCoord2f(1, 0);
    glVertex2i(x1, y1);
    glTexCoord2f(0, 0);
    glVertex2i(x0, y1);
    glEnd();
}

// One process-wide pair of renderers, remembered together with the settings they were made for.
struct Renderers {
    std::unique_ptr<OverlayRenderer_cls> time, legend;
    const OverlaySettings_cls* settings = nullptr;
};

Renderers& TheRenderers() {
    // A function-local static, so it is built on the first call.
    static Renderers r;
    return r;
}

}  // namespace

OverlayRenderer_cls::OverlayRenderer_cls(const OverlaySettings_cls* s) : settings(s) {}

OverlayRenderer_cls::~OverlayRenderer_cls() = default;

// Only textures[0] is made, for the time text. The legend renderer makes all four and indexes them
// by particle type.
void OverlayRenderer_cls::MakeTexture1() { textures[0].Make(); }

void OverlayRenderer_cls::MakeTextures4() {
    for (GLName_cls& t : textures) t.Make();
}

// shrink_to_fit gives the memory back, so the staging buffer holds pixels only between an
// ImagesToRGBA and its Upload.
void OverlayRenderer_cls::ReleaseBuffer() {
    staging.clear();
    staging.shrink_to_fit();
    stagingWidth = stagingHeight = 0;
}

// OverlayCorner writes x and y. When it returns false they keep their previous values.
bool OverlayRenderer_cls::SetPosition(unsigned position, int row, int w, int h) {
    return OverlayCorner(position, row, w, h, x, y);
}

// The bitmap is 24-bit and starts black, so everything not covered by text becomes transparent in
// ImagesToRGBA.
wxImage OverlayRenderer_cls::PaintTimeText(double time) const {
    wxBitmap bitmap(kOverlayTimeWidth, kOverlayTimeHeight, 24);
    {
        // The DC lives in its own block so it releases the bitmap before ConvertToImage reads it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        const unsigned family = settings->FontFamily();
        wxFontInfo info(settings->FontPoint());
        info.Family(FamilyOf(family)).Light();
        // Only "Custom" names a face. The other families leave the face choice to the toolkit.
        if (family == 7) info.FaceName(settings->FontFace());
        dc.SetFont(wxFont(info));
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(OverlayTimeText(settings->timeTag.text, time), 0, 0);
    }
    return bitmap.ConvertToImage();
}

wxImage OverlayRenderer_cls::PaintLegend(const ColorCurve_cls& record) const {
    wxBitmap bar(kLegendWidth, kLegendBarHeight, 24);
    {
        wxMemoryDC dc(bar);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // The last argument is true when ignoreAlpha is nonzero, which is the "Hide Alpha" entry
        // of the page's combo.
        PaintSwatch(record, dc, false, kLegendBarHeight, settings->ignoreAlpha.value != 0);
    }
    wxBitmap ruler(kLegendWidth, kLegendTicsHeight, 24);
    {
        wxMemoryDC dc(ruler);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // 1 is "Hide Tics" in the page's combo. With it, the ruler strip stays black and so
        // becomes fully transparent.
        if (settings->ignoreTics.value != 1) {
            Tics_cls tics;
            tics.SetColours(*wxBLACK, wxColour(192, 192, 192), *wxWHITE);
            // The ruler spans the record's scaling range, from scalingMin at one end to scalingMax
            // at the other, over the full legend width.
            tics.SetRange(wxSize(kLegendWidth, kLegendTicsHeight), record.scalingMin.value,
                          record.scalingMax.value, 1);
            tics.DrawTics(dc);
        }
    }
    // The bar on top of the ruler.
    wxImage image(kLegendWidth, kLegendHeight);
    // The bar goes at row 0 and the ruler directly below it at kLegendBarHeight, filling the 240 x
    // 34 image.
    image.Paste(bar.ConvertToImage(), 0, 0);
    image.Paste(ruler.ConvertToImage(), 0, kLegendBarHeight);
    return image;
}

// Converts packed RGB to RGBA. For example, a 240 x 34 legend gives 8160 pixels and 32640 staging
// bytes. Only exact (0,0,0) is transparent, so even (1,1,1) stays opaque, and the black parts of
// the tics vanish.
void OverlayRenderer_cls::ImagesToRGBA(const wxImage& image) {
    stagingWidth = image.GetWidth();
    stagingHeight = image.GetHeight();
    const size_t n = size_t(stagingWidth) * stagingHeight;
    staging.assign(4 * n, 0);
    const unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        staging[4 * i] = r;
        staging[4 * i + 1] = g;
        staging[4 * i + 2] = b;
        staging[4 * i + 3] = (r | g | b) ? 255 : 0;
    }
}

// Nearest filtering keeps the text and ruler pixels sharp when the quad is drawn at the image's
// own size.
void OverlayRenderer_cls::Upload(unsigned texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, stagingWidth, stagingHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 staging.data());
    // The staging buffer is freed right after the upload, so each draw converts its image afresh.
    ReleaseBuffer();
}

// Nothing is drawn while the time is hidden, or on an empty or negative-sized target.
void OverlayRenderer_cls::DrawTime(double time, int w, int h) {
    if (!settings || !settings->ShowsTime() || w <= 0 || h <= 0) return;
    if (!SetPosition(settings->timePos.value, 0, w, h)) return;
    MakeTexture1();
    // The texture is rebuilt on every call because the time text changes from frame to frame.
    ImagesToRGBA(PaintTimeText(time));
    Begin2D(w, h);
    Upload(textures[0].Name());
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // added onto the picture
    // The quad is 40 pixels high: 14 below the reference corner and 26 above it, which matches the
    // height of the painted bitmap.
    Quad(x, y - 14, x + kOverlayTimeWidth, y + 26);
    End2D();
}

// Each placement names a particle type, and that type selects both the record and the texture
// slot.
void OverlayRenderer_cls::DrawLegends(const ColorCurve_cls* const records[4], int w, int h) {
    if (!settings || w <= 0 || h <= 0) return;
    const std::vector<LegendPlacement> placements = settings->LegendPlacements(w, h);
    if (placements.empty()) return;
    MakeTextures4();
    Begin2D(w, h);
    // Ordinary alpha blending, so an opaque legend bar covers the picture instead of adding to it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const LegendPlacement& p : placements) {
        const ColorCurve_cls* record = records ? records[p.type] : nullptr;
        // A type whose record is null is skipped, leaving its placement empty.
        if (!record) continue;
        ImagesToRGBA(PaintLegend(*record));
        Upload(textures[p.type].Name());
        // The legend renderer's x and y are overwritten per placement. The time renderer is a
        // separate object and keeps its own corner.
        x = p.x;
        y = p.y;
        Quad(x, y, x + kLegendWidth, y + kLegendHeight);
    }
    End2D();
}

void DrawOverlays(int, int w, int h, const OverlaySettings_cls& settings, double time,
                  const ColorCurve_cls* const records[4]) {
    Renderers& r = TheRenderers();
    // The renderers are rebuilt on first use and whenever a different settings object is passed.
    // Settings at the same address keep the renderers.
    if (r.settings != &settings || !r.time) {
        r.time = std::make_unique<OverlayRenderer_cls>(&settings);
        r.legend = std::make_unique<OverlayRenderer_cls>(&settings);
        r.settings = &settings;
    }
    // The time text is drawn first, then the legends, each inside its own Begin2D/End2D pair.
    r.time->DrawTime(time, w, h);
    r.legend->DrawLegends(records, w, h);
}

// With time reset, the next DrawOverlays call builds a fresh pair.
void ReleaseOverlayRenderers() {
    Renderers& r = TheRenderers();
    r.time.reset();
    r.legend.reset();
    r.settings = nullptr;
}
