// Key forwarding of the program's controls.
#include "common/gui/WidgetEX.h"

#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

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
