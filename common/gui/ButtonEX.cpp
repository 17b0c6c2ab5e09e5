// Buttons that hand keys and right presses to their parent.
#include "common/gui/ButtonEX.h"

namespace {

// The same for both kinds of button: Space and Return press it, other keys go on to the
// parent (WidgetEX_cls::HandOnKey), a right press is queued to the parent too.
void BindButtonForwarding(wxWindow* button, WidgetEX_cls* mixin) {
    button->Bind(wxEVT_KEY_DOWN, [mixin](wxKeyEvent& event) { mixin->HandOnKey(event); });
    button->Bind(wxEVT_RIGHT_DOWN, [button](wxMouseEvent& event) {
        if (wxWindow* parent = button->GetParent()) parent->GetEventHandler()->AddPendingEvent(event);
        event.Skip();
    });
}

}  // namespace

wxButtonEX::wxButtonEX(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name)
    : wxButton(parent, id, label, pos, size, style, wxDefaultValidator, name) {
    BindButtonForwarding(this, this);
}

wxBitmapButtonEX::wxBitmapButtonEX(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : wxBitmapButton(parent, id, bitmap, pos, size, style, wxDefaultValidator, name) {
    BindButtonForwarding(this, this);
}
