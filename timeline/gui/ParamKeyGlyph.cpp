// The glyph of a key frame on a key strip: one shape per interpolation type.
#include "timeline/gui/ParamKeyGlyph.h"

#include "timeline/ParamKey.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

// Mode 0 sets only the brush, so the outline is whatever pen the caller left on `dc`. Mode 1 sets
// both pen and brush, and any other mode changes neither.
void DrawParamKeyGlyph(wxDC& dc, const ParamKey_cls& key, int x, int mode, bool active) {
    if (mode == 0) {
        dc.SetBrush(key.selected ? *wxYELLOW_BRUSH : *wxGREY_BRUSH);
    } else if (mode == 1) {
        if (active) {
            dc.SetPen(*wxGREY_PEN);
            dc.SetBrush(*wxGREY_BRUSH);
        } else {
            dc.SetPen(*wxLIGHT_GREY_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
        }
    }
    // Every shape lies between rows 4 and 13 of the strip and is centred on x. A type other than
    // these five draws nothing.
    switch (key.type) {
    case PKT_LINEAR: {
        const wxPoint diamond[4] = {wxPoint(x - 4, 8), wxPoint(x, 4), wxPoint(x + 4, 8),
                                    wxPoint(x, 12)};
        dc.DrawPolygon(4, diamond, 0, 0, wxODDEVEN_RULE);
        break;
    }
    case PKT_HERMITE_AUTO:
        dc.DrawRoundedRectangle(x - 3, 5, 6, 6, 2);
        break;
    case PKT_HERMITE_SEMIAUTO:
        dc.DrawEllipse(x - 4, 4, 8, 8);
        break;
    case PKT_HERMITE:
        dc.DrawEllipse(x - 4, 4, 8, 8);
        // The inner ring is what tells a manual Hermite key from a semi-automatic one, which is
        // the outer circle alone.
        dc.DrawEllipse(x - 2, 6, 4, 4);
        break;
    case PKT_STEP:
        dc.DrawRectangle(x - 4, 5, 8, 8);
        break;
    default:
        break;
    }
}
