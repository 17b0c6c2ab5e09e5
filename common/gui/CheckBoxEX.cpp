// Check box that hands keys to its parent.
#include "common/gui/CheckBoxEX.h"

#include <wx/validate.h>

// Key downs go to WidgetEX_cls::HandOnKey, and each click is seen by OnClicked before any other
// handler.
wxCheckBoxEX::wxCheckBoxEX(wxWindow* parent, wxWindowID id, const wxString& label,
                           const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxCheckBox(parent, id, label, pos, size, style, wxDefaultValidator, name) {
    Bind(wxEVT_KEY_DOWN, &wxCheckBoxEX::OnKeyDown, this);
    Bind(wxEVT_CHECKBOX, &wxCheckBoxEX::OnClicked, this);
}

void wxCheckBoxEX::OnKeyDown(wxKeyEvent& event) { HandOnKey(event); }

void wxCheckBoxEX::OnClicked(wxCommandEvent& event) {
    // The validator receives the new state at each click, not only when the dialog transfers its
    // data; the event is skipped so other handlers still see the click.
    if (wxValidator* v = GetValidator()) v->TransferFromWindow();
    event.Skip();
}
