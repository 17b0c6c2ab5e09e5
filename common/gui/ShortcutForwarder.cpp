// Keys handed on to the main window's shortcuts.
#include "common/gui/ShortcutForwarder.h"

#include <wx/dialog.h>
#include <wx/window.h>

int GiForwardedKey = 0;
int GiForwardedKeyMods = 0;

namespace {
ShortcutForwarder_cls*& ForwarderSlot() {
    static ShortcutForwarder_cls* forwarder = nullptr;
    return forwarder;
}
}  // namespace

void ShortcutForwarder_cls::Install(ShortcutForwarder_cls* forwarder) { ForwarderSlot() = forwarder; }
ShortcutForwarder_cls* ShortcutForwarder_cls::Installed() { return ForwarderSlot(); }

int ShortcutForwarder_cls::ModifierMask(const wxKeyEvent& event) {
    int mask = 0;
    if (event.AltDown()) mask |= 1;
    if (event.RawControlDown()) mask |= 2;
    if (event.ShiftDown()) mask |= 4;
    if (event.MetaDown()) mask |= 8;
    return mask;
}

bool ShortcutForwarder_cls::Forward(const wxKeyEvent& event) {
    // While a modal dialog runs, the main window must not change under it: its keys stay
    // its own.
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
        auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(window));
        if (dialog && dialog->IsModal()) return false;
    }
    GiForwardedKey = event.GetKeyCode();
    GiForwardedKeyMods = ModifierMask(event);
    ShortcutForwarder_cls* f = ForwarderSlot();
    if (!f) return false;
    f->ForwardKey(GiForwardedKey, GiForwardedKeyMods);
    return true;
}
