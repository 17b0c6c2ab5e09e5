// Mixin of the entries, spin control, combo box, sliders and icon strip: explicit lists of
// windows that Tab and Shift+Tab move the focus to.
#pragma once

#include <wx/window.h>
// after wx/window.h: wx/weakref.h uses std::is_base_of without including <type_traits>
#include <wx/weakref.h>

#include <vector>

class wxComboBox;
class wxKeyEvent;

class TabCtrl_cls {
public:
    virtual ~TabCtrl_cls() = default;

    /// Appends a window that Tab (without Shift or Ctrl) may move the focus to. The lists
    /// hold weak references: a destroyed window is skipped.
    void AddForward(wxWindow* window);
    /// Appends a window that Shift+Tab or Ctrl+Tab may move the focus to.
    void AddBackward(wxWindow* window);

    /// Gives the focus to the first window of the backward list (Shift or Ctrl held) or of
    /// the forward list that is shown on screen. False when there is no such window.
    bool FocusNext(const wxKeyEvent& event);

    /// Moves the keyboard on from `from` to the next control of its window in the tab order
    /// (the previous one with `backward`), as Tab does, coming round at the ends. GTK's own
    /// order also stops on parts of a control that are no window of the program's (the arrow
    /// of a read-only choice box), where no key reaches the control: those are passed over.
    /// False when nothing took the keyboard.
    static bool MoveFocusOn(wxWindow* from, bool backward);

    /// Tab or Shift+Tab (`event`) typed in the top-level window `top` with `focus` holding
    /// the keyboard (null: no window of the program's, as on a choice box's arrow): gives the
    /// keyboard to the next control, or the previous one with Shift, the explicit lists of
    /// `focus` first, and returns true. False for any other key. The windows' key hooks call
    /// it for every control that does not keep Tab itself (WidgetEX_cls::KeepsKey: a field
    /// commits its text first and moves on by itself).
    static bool MoveOnByTab(wxWindow* focus, wxWindow* top, const wxKeyEvent& event);

    /// Lets `box` take the keyboard back when its list closes and leaves it where no window
    /// of the program's has it: GTK leaves it on the box's arrow after a choice made with the
    /// mouse, where the box's own keys do not reach it and Shift+Tab would stop on the box
    /// itself. A choice that gave the keyboard to another window keeps it there.
    static void TakeKeyboardAfterList(wxComboBox* box);

protected:
    /// Whether `event` takes back the text typed in a field and not committed (the fields
    /// ask it in their key hooks, before their window sees the key): Escape, which then goes
    /// on to the window (a dialog cancels), and Ctrl+Z or Ctrl+Y (`usedUp` true), whose first
    /// press in a field holding typed text is the typing's; the next reaches the history.
    static bool GivesUpTyping(const wxKeyEvent& event, bool& usedUp);

    /// Queues to `control`'s parent a copy of `event` as a character event carrying
    /// `control`'s id (the commit contract of the entries: the parent commits that id).
    static void QueueKeyToParent(wxWindow* control, const wxKeyEvent& event);
    /// Queues to `control`'s parent a synthesized Enter character (key code 13) carrying
    /// `control`'s id.
    static void QueueEnterToParent(wxWindow* control);

    // The focus rules of the entries and spin controls, which call these from their own
    // handlers: a focus gained by Tab or given by the program selects the whole text; one
    // gained by a click selects it once the button is released (the toolkit places the
    // caret at the press), unless the press dragged a selection of its own; a focus that
    // comes back with its window leaves the text, caret and selection as the user left them.

    /// Whether the window holding `control` is the active one. The toolkit tells the window
    /// of its activation only after the control inside has had its focus event: a control
    /// that gains the focus in a window not yet active is brought back with its window, and
    /// one that loses it while its window stays active hands the focus to a neighbour.
    static bool WindowIsActive(const wxWindow* control);
    /// On a left button press on `control`: notes whether the press is giving it the focus.
    void NotePress(const wxWindow* control);
    /// On the focus gain of `control`: whether to select the whole text now.
    bool SelectsAllOnFocus(const wxWindow* control);
    /// On a left button release: whether the press gave the focus, so the whole text is to
    /// be selected now (when the press selected nothing itself). Clears the press note.
    bool SelectsAllOnRelease();

    std::vector<wxWeakRef<wxWindow>> m_forward;   ///< Tab targets, tried in order
    std::vector<wxWeakRef<wxWindow>> m_backward;  ///< Shift/Ctrl+Tab targets, tried in order

private:
    bool m_focusPress = false;  ///< see NotePress
};
