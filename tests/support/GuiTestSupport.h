// Helpers of the window tests: pumping the event loop until something holds or until
// nothing is left to handle, answering modal dialogs without showing them or driving them
// with a limit, closing pop-up menus with a limit, and choosing in a combo box.
#pragma once

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxDialog;
class wxMenu;
class wxUIActionSimulator;
class wxWindow;

namespace testsupport {

/// Processes pending events for about `ms` milliseconds (at least one pass). Only for a wait
/// that is about time itself (clicks kept apart so they are no double click); a test that
/// needs a state waits for it with WaitFor, and one that only lets queued work run calls
/// DrainEvents.
void Pump(int ms = 0);

/// Pumps until `done` holds or `timeoutMs` passes; returns whether it held. It adds no
/// failure, so its answer must be used: a wait the test needs is WaitFor, which says what it
/// waited for; PumpUntil is for a poll whose caller retries or reports by itself.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000);

/// PumpUntil as an assertion: fails with "waited <ms> ms for <what>" when `done` does not
/// hold within `timeoutMs` (generous: the machine may be loaded).
[[nodiscard]] ::testing::AssertionResult WaitFor(const std::function<bool()>& done, const std::string& what,
                                                 int timeoutMs = 20000);

/// Handles what is queued until nothing is left: the X server has answered every request
/// so far (so the events it sends back are in), neither the toolkit nor wx has an event
/// pending and no idle handler asks for more, a few passes in a row. A redraw the toolkit
/// schedules for its next frame is not counted: a test that needs a paint waits for it.
/// When events keep coming for `timeoutMs` (a timer, a playback, a repaint that asks for
/// the next) the running test fails at the caller's line with "waited <ms> ms for the event
/// queue to empty" and the kinds of events that kept it busy. Returns whether it emptied.
/// The limit is generous: on a loaded machine a fisheye view's repaints take seconds each.
/// `file` and `line` are the caller's; leave them out.
bool DrainEvents(int timeoutMs = 30000, const char* file = __builtin_FILE(), int line = __builtin_LINE());

/// Shows `window` (a top-level window) and waits until it is on screen with its size and
/// what showing it queued (sizing, first paints) has run; fails when it never shows, or when
/// events keep coming after it shows (as DrainEvents does).
[[nodiscard]] ::testing::AssertionResult ShowAndWait(wxWindow* window, int timeoutMs = 20000);

/// Moves the pointer to `screen` (screen pixels) and waits until the X server has it there
/// and the motion events it sent are handled; fails, saying which, when either does not
/// happen within `timeoutMs`.
[[nodiscard]] ::testing::AssertionResult MovePointer(wxUIActionSimulator& sim, const wxPoint& screen, int timeoutMs = 20000);

/// Clicks the middle of the part of `window` its parents show (clear of the bands where
/// scroll bars come over a scrolled window's contents) through the X server, as the user
/// gives a control the focus, and waits until it has the focus and what the click queued has
/// run. A click that the window moved away from (a window manager placing its frame late) is
/// aimed again. Fails, saying what the pointer met, when the window shows no part to click or
/// the pointer or the focus does not get there within `timeoutMs`.
[[nodiscard]] ::testing::AssertionResult ClickForFocus(wxUIActionSimulator& sim, wxWindow* window, int timeoutMs = 20000);

/// Turns the mouse wheel where the pointer is, as the hardware does (X buttons 4 and 5):
/// `notches` > 0 away from the user (up), < 0 towards the user (down). Returns when the X
/// server has the clicks; the caller waits for what they should do. Fails when the X test
/// extension is missing.
[[nodiscard]] ::testing::AssertionResult TurnWheel(int notches);

/// Whether the X server shows the top-level window `topLevel` (a window manager, where one
/// runs, has mapped it) and the toolkit has had every event the server sent so far: what
/// the user sees, where a window only asked to show may still be waiting for the manager.
bool IsOnScreen(const wxWindow& topLevel);

/// Waits until IsOnScreen(topLevel) holds; fails saying which window when it does not
/// within `timeoutMs`.
[[nodiscard]] ::testing::AssertionResult WaitOnScreen(wxWindow* topLevel, int timeoutMs = 20000);

/// The pixels the X server shows in `screen` (screen coordinates, clipped to the screen),
/// as the user sees them: what the toolkit and the program have drawn there by now. An
/// empty image when there is no X display or nothing of the rectangle lies on the screen.
wxImage ScreenPixels(const wxRect& screen);

/// Whether `field` holds a selection, which the toolkit draws: a text entry (a choice box's
/// field too) or a spin control, whose selection wx does not tell and GTK is asked for.
/// False for any other window.
bool HoldsSelection(wxWindow* field);

/// Every modal dialog shown from now on returns `id` from ShowModal without appearing.
void SetModalAnswer(int id);

/// For a test that runs a modal dialog for real (SetModalAnswer(wxID_NONE)): made before
/// the call that runs the dialog, it waits inside the dialog's modal loop until a modal
/// dialog's own window is on screen (IsOnScreen) and then calls `act` with it once; `act`
/// ends it (a click on one of its buttons, a Close). When no modal dialog shows within
/// `timeoutMs`, or the one `act` had is still modal `timeoutMs` after `act` began (also
/// while `act` itself still runs, say in a nested modal dialog it opened), the running test
/// fails at the line that made the driver with "waited <ms> ms for <what> to show" or
/// "... to close", and the modal dialogs still running are ended with wxID_CANCEL, the
/// innermost first, so the test goes on instead of hanging. It stops when it is destroyed,
/// and fails the same way when no modal dialog has shown by then. `file` and `line` are the
/// caller's; leave them out.
class ModalDialogDriver {
public:
    ModalDialogDriver(std::function<void(wxDialog&)> act, const std::string& what, int timeoutMs = 20000,
                      const char* file = __builtin_FILE(), int line = __builtin_LINE());
    ~ModalDialogDriver();
    ModalDialogDriver(const ModalDialogDriver&) = delete;
    ModalDialogDriver& operator=(const ModalDialogDriver&) = delete;

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

/// For a test whose click pops up a real menu, which waits for the user in a loop of its
/// own inside the click's handling: made before the click, it calls `act` with a pop-up
/// menu once it is open, and again every 250 ms while it stays open (a key sent before the
/// menu holds the keyboard goes elsewhere). A menu still open `timeoutMs` after it opened
/// fails the running test at the line that made the driver with "waited <ms> ms for <what>
/// to close" and is closed by the driver, so the test goes on instead of hanging. `file`
/// and `line` are the caller's; leave them out.
class PopupMenuDriver {
public:
    PopupMenuDriver(std::function<void(wxMenu&)> act, const std::string& what, int timeoutMs = 20000,
                    const char* file = __builtin_FILE(), int line = __builtin_LINE());
    ~PopupMenuDriver();
    PopupMenuDriver(const PopupMenuDriver&) = delete;
    PopupMenuDriver& operator=(const PopupMenuDriver&) = delete;
    /// Pop-up menus opened and closed since the driver was made.
    int Opened() const;
    int Closed() const;

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

/// An act for PopupMenuDriver: Escape, as the user closes a menu without a choice.
void PressEscape(wxMenu& menu);

/// Titles and messages of the modal dialogs answered since the last ResetModals().
std::vector<wxString> ModalTitles();
std::vector<wxString> ModalMessages();
void ResetModals();

/// Entry `index` of a combo box chosen as a user would: selected, then the box's choice
/// event handled.
template <class Combo>
void ChooseInCombo(Combo* combo, int index) {
    combo->SetSelection(index);
    wxCommandEvent ev(wxEVT_COMBOBOX, combo->GetId());
    ev.SetEventObject(combo);
    ev.SetInt(index);
    combo->GetEventHandler()->ProcessEvent(ev);
}

}  // namespace testsupport
