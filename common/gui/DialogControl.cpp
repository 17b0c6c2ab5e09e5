// Controller base of the settings dialogs.
#include "common/gui/DialogControl.h"

#include <wx/log.h>

#include "common/gui/DialogEXKey.h"

#include <cstdio>
#include "platform/Trace.h"

void DialogControl_cls::SetGUI(wxDialogEXKey* d) {
    dialog = d;
    // From now on, each close of the dialog writes its position and size into this controller's x,
    // y, width and height.
    if (dialog) dialog->SetGeometryStore(this);
}

void DialogControl_cls::DestroyGUI() {
    wxDialogEXKey* d = dialog;
    // The pointer is cleared before the dialog is destroyed, and the store is detached, so a late
    // close writes nothing into this controller.
    dialog = nullptr;
    if (!d) return;
    d->SetGeometryStore(nullptr);
    d->Destroy();
}

void DialogControl_cls::Show(wxWindow* frame) {
    if (!dialog) CreateGUI(frame);
    // CreateGUI may leave the dialog unset; then nothing is shown.
    if (!dialog) return;
    if (!dialog->IsShown()) {
        UpdateGUI(true);
        // Reopen where the user left it.
        if (x != -1 || y != -1) dialog->Move(x, y);
        if (width > 0 && height > 0) dialog->RestoreSize(wxSize(width, height));
        dialog->Show();
    }
    platform::Trace("Raise");
    dialog->Raise();
}

bool DialogControl_cls::RunModal(wxWindow* frame) {
    if (!dialog) CreateGUI(frame);
    if (!dialog) return false;
    // A dialog already shown modelessly cannot start a modal loop: it only takes the focus, and
    // the call counts as not confirmed.
    if (dialog->IsShown()) {
        dialog->SetFocus();
        return false;
    }
    UpdateGUI(true);
    if (x != -1 || y != -1) dialog->Move(x, y);
    if (width > 0 && height > 0) dialog->RestoreSize(wxSize(width, height));
    return dialog->ShowModal() == wxID_OK;
}
