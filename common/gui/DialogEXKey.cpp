// Base of the program's dialogs.
#include "common/gui/DialogEXKey.h"

#include "common/gui/BestSize.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/ShortcutForwarder.h"
#include "common/gui/WidgetCommon.h"
#include "common/gui/WidgetEX.h"

#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

// In the static table so that a derived dialog's own Cancel handler (its table or a Bind)
// runs first; this one is the fallback.
wxBEGIN_EVENT_TABLE(wxDialogEXKey, wxDialog)
    EVT_BUTTON(wxID_CANCEL, wxDialogEXKey::OnCancelButton)
    EVT_CLOSE(wxDialogEXKey::OnCloseWindow)
wxEND_EVENT_TABLE()

wxDialogEXKey::wxDialogEXKey(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, const wxBitmap* icon,
                             long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style | wxFRAME_FLOAT_ON_PARENT, name) {
    SetBackgroundColour(wxColour("WHEAT"));
    // GTK gives key downs to the focused control, not to the dialog: Esc and Ctrl+W are
    // caught before any control sees them.
    Bind(wxEVT_CHAR_HOOK, &wxDialogEXKey::OnCharHook, this);
    Bind(wxEVT_KEY_DOWN, &wxDialogEXKey::OnKeyDown, this, GetId());
    // The layouts name widths chosen for another platform's font, and GTK's theme paddings
    // count only once the dialog is on screen: then every control gets what it needs.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) CallAfter([this] { FitToBestSizes(this); });
        // However it closes (OK has committed by then; Cancel, Escape, the close box), the
        // text typed and not committed goes with it: opened again, it shows the values.
        if (!event.IsShown() && event.GetEventObject() == this) GiveUpTypedTextWithin(this);
        event.Skip();
    });
    if (icon && icon->IsOk()) {
        wxIcon ico;
        ico.CopyFromBitmap(*icon);
        SetIcon(ico);
    }
}

wxDialogEXKey::~wxDialogEXKey() = default;

void wxDialogEXKey::OnCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const bool esc = code == WXK_ESCAPE && !event.HasAnyModifiers();
    const bool ctrlW = (code == 'W' || code == 'w') &&
                       event.GetModifiers() == wxMOD_CONTROL && m_closeId != wxID_NONE;
    if (esc || ctrlW) {
        // As if Cancel was pressed; not skipped, so the toolkit does not close it a second time.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(this);
        GetEventHandler()->AddPendingEvent(cancel);
        return;
    }
    // The control holding the keyboard keeps the keys it uses, as in the main window (a
    // button Return and Space, a check box Space); Tab moves on from every other control.
    if (WidgetEX_cls::RouteToControl(this, event)) return;
    // A text field would keep Ctrl+Z and Ctrl+Y to itself (GTK's field has no undo of its
    // own): in a settings panel they are the history's, as on the panel's other controls,
    // which hand their keys on by themselves.
    wxWindow* focus = wxWindow::FindFocus();
    if (ShortcutForwarder_cls::ModifierMask(event) == 2 && (code == 'Z' || code == 'Y') &&
        WidgetEX_cls::TakesTypedText(focus) && wxGetTopLevelParent(focus) == this &&
        InsideSettingsPanel(focus) && ShortcutForwarder_cls::Forward(event))
        return;
    event.Skip();
}

bool wxDialogEXKey::InsideSettingsPanel(const wxWindow* window) {
    for (const wxWindow* w = window; w && !w->IsTopLevel(); w = w->GetParent())
        if (dynamic_cast<const MultiInputPanel_cls*>(w)) return true;
    return false;
}

void wxDialogEXKey::OnKeyDown(wxKeyEvent& event) {
    ShortcutForwarder_cls::Forward(event);
    event.Skip();
}

void wxDialogEXKey::OnCancelButton(wxCommandEvent&) { CloseDialog(wxID_CANCEL); }

void wxDialogEXKey::OnCloseWindow(wxCloseEvent& event) {
    if (!event.CanVeto()) {
        Destroy();
        return;
    }
    // The close box takes the Cancel road (a derived dialog's handler first).
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(this);
    GetEventHandler()->ProcessEvent(cancel);
}

void wxDialogEXKey::CloseDialog(int returnCode) {
    m_closedSize = GetSize();
    m_closedClientSize = GetClientSize();
    if (m_geometry) {
        const wxPoint p = GetPosition();
        const wxSize s = m_closedSize;
        m_geometry->x = p.x;
        m_geometry->y = p.y;
        m_geometry->width = s.x;
        m_geometry->height = s.y;
    }
    if (IsModal())
        EndModal(returnCode);
    else
        Hide();
}

void wxDialogEXKey::RestoreSize(const wxSize& size) {
    if (size == m_closedSize && m_closedClientSize.x > 0 && m_closedClientSize.y > 0) {
        // GTK maps a window again at the size it was last asked for, not at the one the user
        // dragged it to, and wx asks only for a size other than the one it knows: the size
        // goes through another one so that GTK is asked for it.
        SetClientSize(m_closedClientSize + wxSize(1, 1));
        SetClientSize(m_closedClientSize);
    } else {
        SetSize(size);
    }
}

void wxDialogEXKey::Relayout() {
    if (wxSizer* sizer = GetSizer()) {
        sizer->Layout();
        sizer->SetSizeHints(this);
        Layout();
    }
    Refresh(false);
}

wxBoxSizer* wxDialogEXKey::CreateCenteredLabel(wxWindow* parent, const wxString& text) {
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->AddStretchSpacer(1);
    box->Add(new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                              "staticText"),
             0, 0);
    box->AddStretchSpacer(1);
    return box;
}
