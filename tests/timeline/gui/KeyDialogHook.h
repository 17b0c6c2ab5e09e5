// A modal-dialog hook that acts on a key dialog while it is shown, before the hook that
// answers it returns (hooks registered later are asked first).
#pragma once

#include <functional>
#include <utility>

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "common/gui/MultiInputDialog.h"

namespace keydialogtest {

/// Calls `act` with each bound-widget dialog that is shown while the hook lives.
class KeyDialogHook : public wxModalDialogHook {
public:
    explicit KeyDialogHook(std::function<void(MultiInputDialog_cls&)> act) : act_(std::move(act)) { Register(); }
    ~KeyDialogHook() override { Unregister(); }
    KeyDialogHook(const KeyDialogHook&) = delete;
    KeyDialogHook& operator=(const KeyDialogHook&) = delete;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* d = dynamic_cast<MultiInputDialog_cls*>(dialog)) act_(*d);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(MultiInputDialog_cls&)> act_;
};

}  // namespace keydialogtest
