// The program's message box: a notice or question wide enough for its whole caption.
#pragma once

// wx/generic/msgdlgg.h is not complete alone: wx/msgdlg.h declares what it builds on
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

/// A message box as wxMessageDialog makes it, but never narrower than its caption needs: a
/// short text under a longer caption would otherwise give a window whose title the window
/// manager cuts ("Seque... t error"). GUI thread.
class MessageDialogEX_cls : public wxGenericMessageDialog {
public:
    /// `style`: the wxMessageDialog flags (wxOK, wxYES_NO, wxICON_QUESTION, ...).
    MessageDialogEX_cls(wxWindow* parent, const wxString& message, const wxString& caption, long style);

    /// Width in pixels the caption needs in a title bar, with room for the window
    /// manager's icon and buttons beside it.
    int CaptionWidth() const;

    /// Runs the box; once it is answered, the control that held the keyboard when it was
    /// asked (in a dialog, say) has it again, its window raised, wherever the toolkit or
    /// the window manager would send the keyboard back (the box's parent).
    int ShowModal() override;

protected:
    void AddMessageDialogDetails(wxSizer* sizer) override;
};
