// The controls Tab stops on in a window, in the order the window lists them, and which of
// them holds the keyboard: what the keyboard tests of the main window and the dialogs walk.
#pragma once

#include <wx/control.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

namespace tabstops {

/// The controls of `w` that Tab stops on, in the order the window lists them (its reading
/// order): shown, enabled, and taking the keyboard. A list is one stop (its rows lie in a
/// window of its own); a notebook is a stop, and its shown page's controls follow it; a
/// panel without windows inside is a control the program draws (a colour, a curve, an icon
/// strip, a key strip, a view).
inline void CollectStops(wxWindow* w, std::vector<wxWindow*>& out) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled()) continue;
        const bool list = dynamic_cast<wxListCtrl*>(child) != nullptr;
        const bool book = dynamic_cast<wxNotebook*>(child) != nullptr;
        const bool control = dynamic_cast<wxControl*>(child) || child->GetChildren().empty();
        if (list || (control && child->AcceptsFocusFromKeyboard())) out.push_back(child);
        if (!list && (book || !control)) CollectStops(child, out);
    }
}

/// A control for a failure message: its class, its label (or its name) and where it lies
/// in its window.
inline std::string Describe(const wxWindow* w) {
    if (!w) return "(no control of the program: GTK holds the keyboard elsewhere)";
    wxString label = w->GetLabel();
    if (label.empty()) label = w->GetName();
    int status = 0;
    char* type = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    const std::string kind = status == 0 && type ? type : typeid(*w).name();
    std::free(type);
    const wxPoint at = w->GetScreenPosition() - wxGetTopLevelParent(const_cast<wxWindow*>(w))->GetScreenPosition();
    return kind + " \"" + std::string(label.utf8_str()) + "\" at " + std::to_string(at.x) + "," + std::to_string(at.y);
}

/// The stop that holds the keyboard: the focused window or the stop it lies in.
inline wxWindow* StopWithFocus(const std::vector<wxWindow*>& stops) {
    for (wxWindow* w = wxWindow::FindFocus(); w && !w->IsTopLevel(); w = w->GetParent())
        for (wxWindow* s : stops)
            if (s == w) return s;
    return wxWindow::FindFocus();
}

}  // namespace tabstops
