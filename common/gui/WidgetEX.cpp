// Key forwarding of the program's controls.
#include "common/gui/WidgetEX.h"

#include "common/gui/TabCtrl.h"

#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <initializer_list>

bool WidgetEX_cls::UsesKey(const wxKeyEvent&) const { return false; }

void WidgetEX_cls::DrawKeyboardMark(wxDC& dc, const wxWindow* window, const wxRect& rect) {
    if (window && wxWindow::FindFocus() == window) DrawDottedFrame(dc, rect);
}

void WidgetEX_cls::DrawDottedFrame(wxDC& dc, const wxRect& rect) {
    // Black and white dots: seen on every colour a swatch may show.
    wxRect inner = rect;
    inner.Deflate(1);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(inner);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(inner);
}

void WidgetEX_cls::RepaintOnKeyboard(wxWindow* window) {
    auto repaint = [window](wxFocusEvent& event) {
        window->Refresh(false);
        event.Skip();
    };
    window->Bind(wxEVT_SET_FOCUS, repaint);
    window->Bind(wxEVT_KILL_FOCUS, repaint);
}

namespace {
// wxPanel keeps whether it takes the keyboard itself in a protected member of its base; a
// pointer to that member, formed in a class derived from wxPanel, reaches it on any panel.
struct PanelFocusAccess : wxPanel {
    static auto Container() { return &PanelFocusAccess::m_container; }
};
}  // namespace

void WidgetEX_cls::LeaveTabOrder(wxPanel* panel) {
    if (panel) (panel->*PanelFocusAccess::Container()).DisableSelfFocus();
}

namespace {
// The scroll position (in scroll units) at which the span [from, from + size) of a window's
// inside, given in the shown inside's pixels (0..shown), lies within it: `start` when it does
// already, else the least move that shows it, its start first when it is larger than `shown`.
int StartShowing(int start, int from, int size, int shown, int unit) {
    if (unit <= 0) return start;
    if (from < 0 || size > shown) return start + (from >= 0 ? from / unit : -((unit - 1 - from) / unit));
    const int over = from + size - shown;
    return over > 0 ? start + (over + unit - 1) / unit : start;
}
}  // namespace

void WidgetEX_cls::ScrollIntoView(wxWindow* control) {
    if (!control) return;
    for (wxWindow* child = control; child && !child->IsTopLevel(); child = child->GetParent()) {
        wxWindow* parent = child->GetParent();
        auto* scroller = dynamic_cast<wxScrollHelper*>(parent);
        if (!scroller || scroller->GetTargetWindow() != parent) continue;
        // Where the control lies in the scrolled window's shown inside, from the positions of
        // the windows between them (each in its parent's shown inside).
        wxPoint at = control->GetPosition();
        for (wxWindow* w = control->GetParent(); w && w != parent; w = w->GetParent())
            at += w->GetPosition() + w->GetClientAreaOrigin();
        const wxSize shown = parent->GetClientSize();
        int ux = 0, uy = 0, x = 0, y = 0;
        scroller->GetScrollPixelsPerUnit(&ux, &uy);
        scroller->GetViewStart(&x, &y);
        // With a few pixels round it, where the toolkit draws focus rings.
        const int margin = 3;
        const wxSize size = control->GetSize() + wxSize(2 * margin, 2 * margin);
        const int nx = StartShowing(x, at.x - margin, size.x, shown.x, ux);
        const int ny = StartShowing(y, at.y - margin, size.y, shown.y, uy);
        // (Scroll takes -1 for "as it is": the least start is 0)
        if (nx != x || ny != y) scroller->Scroll(std::max(nx, 0), std::max(ny, 0));
    }
}

void WidgetEX_cls::ShowBookPage(wxBookCtrlBase* book, int page) {
    if (!book || page < 0 || static_cast<size_t>(page) >= book->GetPageCount() || book->GetSelection() == page)
        return;
    wxWeakRef<wxWindow> had = wxWindow::FindFocus();
    wxWindow* hadTop = had ? wxGetTopLevelParent(had) : nullptr;
    book->SetSelection(static_cast<size_t>(page));
    if (!had || !hadTop || hadTop == wxGetTopLevelParent(book)) return;
    // Raising a top-level window asks the window manager to activate it, after the request
    // the page's keyboard made: the user's window ends up active.
    hadTop->Raise();
    had->SetFocus();
}

void WidgetEX_cls::ForwardCommand(wxEvent& event) {
    wxWindow* self = GetWindow();
    wxWindow* parent = self ? self->GetParent() : nullptr;
    if (!parent) return;
    wxEvent* copy = event.Clone();
    copy->SetId(parent->GetId());
    parent->GetEventHandler()->QueueEvent(copy);
}

bool WidgetEX_cls::IsWindowKey(const wxKeyEvent& event) {
    if (event.RawControlDown() || event.AltDown() || event.MetaDown()) return true;
    const int key = event.GetKeyCode();
    return key >= WXK_F1 && key <= WXK_F24;
}

bool WidgetEX_cls::TakesTypedText(const wxWindow* window) {
    if (!window) return false;
    // A read-only combo box is a text entry for the toolkit, but nothing can be typed in it.
    if (dynamic_cast<const wxComboBox*>(window)) return !window->HasFlag(wxCB_READONLY);
    // GTK's spin controls are no text entries for the toolkit, though they hold one.
    return dynamic_cast<const wxTextEntry*>(window) || dynamic_cast<const wxSpinCtrl*>(window) ||
           dynamic_cast<const wxSpinCtrlDouble*>(window);
}

void WidgetEX_cls::DropSelection(wxWindow* window) {
    // A spin's field is no wxTextEntry here and tells no selection: its caret goes to the start.
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(window)) {
        spin->SetSelection(0, 0);
        return;
    }
    if (auto* spin = dynamic_cast<wxSpinCtrlDouble*>(window)) {
        spin->SetSelection(0, 0);
        return;
    }
    auto* entry = dynamic_cast<wxTextEntry*>(window);
    if (!entry) return;
    long from = 0, to = 0;
    entry->GetSelection(&from, &to);
    if (from != to) entry->SetSelection(to, to);
}

void WidgetEX_cls::DropSelectionsBelow(wxWindow* window, const wxWindow* except) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (child != except) DropSelection(child);
        DropSelectionsBelow(child, except);
    }
}

namespace {
bool IsKeyOf(int key, std::initializer_list<int> keys) {
    for (int k : keys)
        if (k == key) return true;
    return false;
}
}  // namespace

bool WidgetEX_cls::KeepsKey(const wxWindow* window, const wxKeyEvent& event) {
    if (!window || event.RawControlDown() || event.AltDown() || event.MetaDown()) return false;
    const int key = event.GetKeyCode();
    if (TakesTypedText(window)) return !(key >= WXK_F1 && key <= WXK_F24);
    if (const auto* own = dynamic_cast<const WidgetEX_cls*>(window); own && own->UsesKey(event)) return true;
    if (event.ShiftDown()) return false;
    if (dynamic_cast<const wxSlider*>(window))
        return IsKeyOf(key, {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN, WXK_PAGEUP, WXK_PAGEDOWN, WXK_HOME, WXK_END,
                             WXK_NUMPAD_LEFT, WXK_NUMPAD_RIGHT, WXK_NUMPAD_UP, WXK_NUMPAD_DOWN,
                             WXK_NUMPAD_PAGEUP, WXK_NUMPAD_PAGEDOWN, WXK_NUMPAD_HOME, WXK_NUMPAD_END});
    if (dynamic_cast<const wxCheckBox*>(window)) return key == WXK_SPACE;
    if (dynamic_cast<const wxAnyButton*>(window)) return IsKeyOf(key, {WXK_SPACE, WXK_RETURN, WXK_NUMPAD_ENTER});
    // A read-only combo box (TakesTypedText said no typing) or a plain choice.
    if (dynamic_cast<const wxComboBox*>(window) || dynamic_cast<const wxChoice*>(window))
        return IsKeyOf(key, {WXK_UP, WXK_DOWN, WXK_NUMPAD_UP, WXK_NUMPAD_DOWN});
    return false;
}

bool WidgetEX_cls::RouteToControl(wxWindow* top, wxKeyEvent& event) {
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && wxGetTopLevelParent(focus) != top) focus = nullptr;
    if (KeepsKey(focus, event)) {
        event.Skip();
        return true;
    }
    return TabCtrl_cls::MoveOnByTab(focus, top, event);
}

void WidgetEX_cls::HandOnKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_TAB || KeepsKey(GetWindow(), event)) {
        event.Skip();
        return;
    }
    ForwardCommand(event);
    if (IsWindowKey(event)) event.Skip();  // the window's accelerators and menus see it too
}
