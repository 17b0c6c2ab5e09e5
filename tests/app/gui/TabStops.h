// The controls Tab stops on in a window, in the order the window lists them, which of them
// holds the keyboard, and which fields draw a selection: what the keyboard tests of the main
// window and the dialogs walk.
#pragma once

#include <wx/control.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"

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

/// The windows below `w` that show text the user can select: fields, spin controls and the
/// fields of choice boxes.
inline void CollectEntries(wxWindow* w, std::vector<wxWindow*>& out) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (dynamic_cast<wxTextEntry*>(child) || dynamic_cast<wxSpinCtrl*>(child) ||
            dynamic_cast<wxSpinCtrlDouble*>(child))
            out.push_back(child);
        CollectEntries(child, out);
    }
}

/// The fields shown in the window `top` other than `focus` that draw a selection, described
/// with the text each shows ("" when none does).
inline std::string SelectedElsewhere(wxWindow* top, const wxWindow* focus) {
    std::vector<wxWindow*> entries;
    CollectEntries(top, entries);
    std::string out;
    for (wxWindow* w : entries) {
        if (w == focus || !w->IsShownOnScreen() || !testsupport::HoldsSelection(w)) continue;
        const auto* spin = dynamic_cast<const wxSpinCtrlBase*>(w);
        const wxString text = spin ? spin->GetTextValue() : dynamic_cast<const wxTextEntry*>(w)->GetValue();
        out += Describe(w) + " showing \"" + std::string(text.utf8_str()) + "\"; ";
    }
    return out;
}

/// The stop that holds the keyboard: the focused window or the stop it lies in.
inline wxWindow* StopWithFocus(const std::vector<wxWindow*>& stops) {
    for (wxWindow* w = wxWindow::FindFocus(); w && !w->IsTopLevel(); w = w->GetParent())
        for (wxWindow* s : stops)
            if (s == w) return s;
    return wxWindow::FindFocus();
}

/// The controls Tab visits in the top-level window `top`, pressed with real keys from the
/// one holding the keyboard round to it again, in order (at most `limit` presses). Fails,
/// saying where, when Tab leaves the keyboard nowhere or outside `top`, or does not come round.
inline ::testing::AssertionResult TabCycle(wxWindow* top, std::vector<wxWindow*>& cycle, int limit = 200) {
    cycle.clear();
    wxWindow* first = wxWindow::FindFocus();
    if (!first || wxGetTopLevelParent(first) != top)
        return ::testing::AssertionFailure() << "no control of the window holds the keyboard: " << Describe(first);
    cycle.push_back(first);
    wxUIActionSimulator sim;
    for (int step = 0; step < limit; ++step) {
        wxWindow* from = wxWindow::FindFocus();
        sim.Char(WXK_TAB);
        const bool moved = testsupport::PumpUntil([&] { return wxWindow::FindFocus() != from; }, 5000);
        testsupport::DrainEvents();
        wxWindow* now = wxWindow::FindFocus();
        if (!moved && now == first && cycle.size() == 1) return ::testing::AssertionSuccess();  // the one stop
        if (!moved || !now || wxGetTopLevelParent(now) != top)
            return ::testing::AssertionFailure() << "Tab on " << Describe(from) << " leaves the keyboard on " << Describe(now);
        if (now == first) return ::testing::AssertionSuccess();
        cycle.push_back(now);
    }
    return ::testing::AssertionFailure() << limit << " presses of Tab did not come round to " << Describe(first);
}

}  // namespace tabstops
