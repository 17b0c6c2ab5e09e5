// Explicit Tab targets of the program's controls.
#include "common/gui/TabCtrl.h"

#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/toplevel.h>

void TabCtrl_cls::AddForward(wxWindow* window) { m_forward.emplace_back(window); }
void TabCtrl_cls::AddBackward(wxWindow* window) { m_backward.emplace_back(window); }

bool TabCtrl_cls::FocusNext(const wxKeyEvent& event) {
    const bool back = event.ShiftDown() || event.ControlDown();
    for (const wxWeakRef<wxWindow>& ref : back ? m_backward : m_forward) {
        wxWindow* w = ref.get();
        if (w && w->IsShownOnScreen()) {
            w->SetFocus();
            return true;
        }
    }
    return false;
}

bool TabCtrl_cls::MoveFocusOn(wxWindow* from, bool backward) {
    wxWindow* top = from ? wxGetTopLevelParent(from) : nullptr;
    if (!top) return false;
    const int flags = backward ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward;
    // A choice box holds two such parts at most (its field and its arrow); a few more tries
    // cover a window that holds nothing else to go to.
    for (int tries = 0; tries < 4; ++tries) {
        if (!top->NavigateIn(flags)) return false;
        wxWindow* now = wxWindow::FindFocus();
        if (now && wxGetTopLevelParent(now) == top) return true;
    }
    return false;
}

bool TabCtrl_cls::MoveOnByTab(wxWindow* focus, wxWindow* top, const wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB || (event.GetModifiers() & ~wxMOD_SHIFT) != 0) return false;
    if (auto* own = dynamic_cast<TabCtrl_cls*>(focus); own && own->FocusNext(event)) return true;
    // GTK's order starts where GTK holds the keyboard, also where no window of the program's
    // has it.
    MoveFocusOn(focus ? focus : top, event.ShiftDown());
    return true;
}

void TabCtrl_cls::TakeKeyboardAfterList(wxComboBox* box) {
    box->Bind(wxEVT_COMBOBOX_CLOSEUP, [box](wxCommandEvent& event) {
        event.Skip();
        // After the toolkit has placed the keyboard for the closed list, and after what the
        // choice queued.
        box->CallAfter([box] {
            if (!wxWindow::FindFocus() && box->IsShownOnScreen() && box->IsEnabled() && WindowIsActive(box))
                box->SetFocus();
        });
    });
}

bool TabCtrl_cls::GivesUpTyping(const wxKeyEvent& event, bool& usedUp) {
    const int key = event.GetKeyCode();
    usedUp = event.GetModifiers() == wxMOD_CONTROL && (key == 'Z' || key == 'Y');
    return usedUp || (key == WXK_ESCAPE && !event.HasAnyModifiers());
}

void TabCtrl_cls::QueueKeyToParent(wxWindow* control, const wxKeyEvent& event) {
    wxWindow* parent = control ? control->GetParent() : nullptr;
    if (!parent) return;
    wxKeyEvent copy(event);
    copy.SetEventType(wxEVT_CHAR);
    copy.SetId(control->GetId());
    copy.SetEventObject(control);
    parent->GetEventHandler()->AddPendingEvent(copy);
}

void TabCtrl_cls::QueueEnterToParent(wxWindow* control) {
    wxKeyEvent enter(wxEVT_CHAR);
    enter.m_keyCode = WXK_RETURN;
    enter.m_uniChar = WXK_RETURN;
    QueueKeyToParent(control, enter);
}

bool TabCtrl_cls::WindowIsActive(const wxWindow* control) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<wxWindow*>(control)));
    return top && top->IsActive();
}

void TabCtrl_cls::NotePress(const wxWindow* control) {
    m_focusPress = wxWindow::FindFocus() != control;
}

bool TabCtrl_cls::SelectsAllOnFocus(const wxWindow* control) {
    if (!WindowIsActive(control)) {
        // Back with its window, also by a click on the control itself: the text, caret
        // and selection stay as the user left them, and the click places the caret.
        m_focusPress = false;
        return false;
    }
    return !m_focusPress;
}

bool TabCtrl_cls::SelectsAllOnRelease() {
    const bool select = m_focusPress;
    m_focusPress = false;
    return select;
}
