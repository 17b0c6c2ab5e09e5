// Sliders; one drag is one undo block.
#include "common/gui/SliderEX.h"

#include "common/CommandHistory.h"

#include <wx/scrolwin.h>

#include <algorithm>
#include <climits>
#include <cmath>

int SliderPositionOf(double value, int scale) {
    const double p = std::round(value * (scale == 0 ? 1 : scale));
    if (!(p == p)) return 0;
    if (p >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (p <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(p);
}

wxSliderEX::wxSliderEX(wxWindow* parent, wxWindowID id, int value, int minimum, int maximum,
                       const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxSlider(parent, id, value, minimum, maximum, pos, size, style, wxDefaultValidator, name) {
    Bind(wxEVT_KEY_DOWN, &wxSliderEX::OnKeyDown, this);
    Bind(wxEVT_MOUSEWHEEL, &wxSliderEX::OnWheel, this);
}

void wxSliderEX::OnKeyDown(wxKeyEvent& event) {
    // The arrows and Page keys move the slider; the window's shortcuts get the others.
    HandOnKey(event);
}

void wxSliderEX::OnWheel(wxMouseEvent& event) {
    // Not skipped: the toolkit would move the knob, and the value would not follow it.
    wxScrollHelperBase* page = nullptr;
    wxWindow* view = nullptr;
    for (wxWindow* w = GetParent(); w && !page; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        page = dynamic_cast<wxScrollHelperBase*>(w);
        view = w;
    }
    if (!page || event.GetWheelDelta() == 0) return;
    const bool vertical = event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL;
    int unitX = 0, unitY = 0;
    page->GetScrollPixelsPerUnit(&unitX, &unitY);
    const int unit = vertical ? unitY : unitX;
    if (unit <= 0) return;
    // As far per notch as the toolkit scrolls the page beside the slider (GTK: the shown
    // length to the power 2/3), so the scroll keeps its pace over the slider.
    const wxSize shown = view->GetClientSize();
    const double notches = static_cast<double>(event.GetWheelRotation()) / event.GetWheelDelta();
    m_wheelRest += std::pow(std::max(1, vertical ? shown.y : shown.x), 2.0 / 3.0) * notches;
    const int units = static_cast<int>(m_wheelRest / unit);
    if (units == 0) return;
    m_wheelRest -= static_cast<double>(units) * unit;
    int x = 0, y = 0;
    page->GetViewStart(&x, &y);
    // A turn away from the user shows what lies above (or, sideways, to the right).
    if (vertical)
        page->Scroll(-1, std::max(0, y - units));
    else
        page->Scroll(std::max(0, x + units), -1);
}

// ---------------------------------------------------------------------------------------

SliderInt_cls::SliderInt_cls(wxWindow* parent, wxWindowID id, int value, int minimum,
                             int maximum, const wxPoint& pos, const wxSize& size)
    : wxSliderEX(parent, id, value, minimum, maximum, pos, size, wxSL_HORIZONTAL, "slider"),
      m_min(minimum),
      m_max(maximum) {
    SetPageSize(1);
    for (const wxEventTypeTag<wxMouseEvent>& press : {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN, wxEVT_LEFT_DCLICK,
                              wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK})
        Bind(press, &SliderInt_cls::OnPress, this);
    for (const wxEventTypeTag<wxMouseEvent>& release : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP})
        Bind(release, &SliderInt_cls::OnRelease, this);
    for (const wxEventTypeTag<wxScrollEvent>& step : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP,
                             wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN})
        Bind(step, &SliderInt_cls::OnStep, this);
    Bind(wxEVT_SCROLL_THUMBTRACK, &SliderInt_cls::OnThumbTrack, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &SliderInt_cls::OnThumbRelease, this);
    Bind(wxEVT_SCROLL_CHANGED, &SliderInt_cls::OnScrollChanged, this);
    Bind(wxEVT_KILL_FOCUS, &SliderInt_cls::OnKillFocus, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &SliderInt_cls::OnCaptureLost, this);
    // Bound after wxSliderEX's handler, so it runs first (dynamic handlers run newest first).
    Bind(wxEVT_KEY_DOWN, &SliderInt_cls::OnKeyDownWhileDragging, this);
}

SliderInt_cls::~SliderInt_cls() { EndDrag(); }

void SliderInt_cls::SetClampRange(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
    SetRange(minimum, maximum);
}

void SliderInt_cls::Clamp() {
    if (m_min == 0 && m_max == 0) return;
    const int p = GetValue();
    const int c = p < m_min ? m_min : (p > m_max ? m_max : p);
    if (c != p) SetValue(c);
}

void SliderInt_cls::StartDrag() {
    if (m_dragging) return;
    GoCommandHistory.BeginBlock("");
    m_dragging = true;
}

void SliderInt_cls::EndDrag() {
    m_pressed = false;
    m_endPending = false;
    if (!m_dragging) return;
    m_dragging = false;
    GoCommandHistory.EndBlock("");
}

void SliderInt_cls::OnPress(wxMouseEvent& event) {
    m_pressed = true;
    event.Skip();
}

void SliderInt_cls::OnRelease(wxMouseEvent& event) {
    // The toolkit handles the release after this handler and may move the knob once more
    // then: the press's block closes after that.
    if (m_pressed) {
        m_pressed = false;
        m_endPending = true;
        CallAfter([this] {
            if (m_endPending) EndDrag();
        });
    }
    event.Skip();
}

void SliderInt_cls::OnStep(wxScrollEvent& event) {
    // A press on the track jumps or pages the knob before any thumb track: it starts the
    // press's one undo step. The panel commits at the scroll end that follows.
    if (m_pressed || m_endPending) StartDrag();
    event.Skip();
}

void SliderInt_cls::OnThumbTrack(wxScrollEvent& event) {
    StartDrag();
    Clamp();
    event.Skip();  // the panel commits the new position inside the block
}

void SliderInt_cls::OnThumbRelease(wxScrollEvent& event) {
    // The block closes before the panel sees the release.
    EndDrag();
    event.Skip();
}

void SliderInt_cls::OnScrollChanged(wxScrollEvent& event) {
    // Every move ends with this event; a move during a press belongs to the press's step,
    // and a drag whose release got lost ends here.
    if (m_pressed || m_endPending)
        StartDrag();
    else
        EndDrag();
    Clamp();
    event.Skip();  // the panel commits a move that no thumb track reported
}

void SliderInt_cls::OnKillFocus(wxFocusEvent& event) {
    EndDrag();
    event.Skip();
}

void SliderInt_cls::OnCaptureLost(wxMouseCaptureLostEvent&) { EndDrag(); }

void SliderInt_cls::OnKeyDownWhileDragging(wxKeyEvent& event) {
    // A key (Ctrl+Z above all) must not act on a half-finished drag.
    if (m_dragging) return;
    event.Skip();
}

// ---------------------------------------------------------------------------------------

SliderFloat_cls::SliderFloat_cls(wxWindow* parent, wxWindowID id, int value, int minimum,
                                 int maximum, int scale, const wxPoint& pos, const wxSize& size)
    : SliderInt_cls(parent, id, value, minimum, maximum, pos, size), m_scale(scale == 0 ? 1 : scale) {}

float SliderFloat_cls::GetValueF() const {
    return static_cast<float>(static_cast<double>(GetValue()) / m_scale);
}

void SliderFloat_cls::SetValueF(float value) { SetValue(SliderPositionOf(value, m_scale)); }

SliderDouble_cls::SliderDouble_cls(wxWindow* parent, wxWindowID id, int value, int minimum,
                                   int maximum, int scale, const wxPoint& pos, const wxSize& size)
    : SliderInt_cls(parent, id, value, minimum, maximum, pos, size), m_scale(scale == 0 ? 1 : scale) {}

double SliderDouble_cls::GetValueD() const { return static_cast<double>(GetValue()) / m_scale; }

void SliderDouble_cls::SetValueD(double value) { SetValue(SliderPositionOf(value, m_scale)); }
