// The colour-curve editor's ruler.
#include "filters/gui/ColorCurveTics.h"

#include "common/gui/WidgetEX.h"

#include <wx/dcbuffer.h>

#include "filters/ColorCurve.h"
#include "filters/gui/ColorCurveGUI.h"

ColorCurveTics_cls::ColorCurveTics_cls(ColorCurveGUI_cls* dialog)
    : wxPanel(dialog, wxID_ANY, wxDefaultPosition, wxSize(-1, 16), wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      dialog_(dialog) {
    // Custom background style is what wxAutoBufferedPaintDC expects; the window is not erased
    // before a paint, so Render must cover the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    Bind(wxEVT_PAINT, &ColorCurveTics_cls::OnPaint, this);
    WidgetEX_cls::LeaveTabOrder(this);  // a ruler: no keys of its own
}

// With no dialog or no record, only the background colour is painted. Otherwise the ruler's range
// is set again from the record's scalingMin and scalingMax on every paint, so a changed scaling
// shows at the next repaint.
void ColorCurveTics_cls::Render(wxDC& dc, const wxSize& size) {
    const ColorCurve_cls* record = dialog_ ? dialog_->Record() : nullptr;
    if (!record) {
        dc.SetBackground(wxBrush(backgroundColour));
        dc.Clear();
        return;
    }
    SetRange(size, record->scalingMin.value, record->scalingMax.value, 1);
    DrawTics(dc);
}

void ColorCurveTics_cls::OnPaint(wxPaintEvent& event) {
    wxAutoBufferedPaintDC dc(this);
    // Render takes the DC and size as arguments rather than reading them from the window.
    Render(dc, GetClientSize());
    event.Skip();
}
