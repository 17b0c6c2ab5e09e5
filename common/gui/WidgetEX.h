// Mixin of the program's buttons, check box, sliders and small panels: key presses they do
// not use go on to the parent window under the parent's id; which keys a control uses.
#pragma once

class wxBookCtrlBase;
class wxDC;
class wxEvent;
class wxKeyEvent;
class wxPanel;
class wxRect;
class wxWindow;

class WidgetEX_cls {
public:
    virtual ~WidgetEX_cls() = default;

    /// The control this mixin belongs to.
    virtual wxWindow* GetWindow() = 0;

    /// Whether the control, holding the keyboard, uses the key of `event` itself (KeepsKey
    /// asks it for the program's drawn controls: a colour button Space and Return, the icon
    /// strip Left and Right). Default: no key.
    virtual bool UsesKey(const wxKeyEvent& event) const;

    /// The program's drawn controls that take the keyboard show that they hold it: a dotted
    /// frame just inside `rect` of `dc`, drawn when `window` has the keyboard.
    static void DrawKeyboardMark(wxDC& dc, const wxWindow* window, const wxRect& rect);
    /// The frame DrawKeyboardMark draws, just inside `rect` of `dc`, whoever has the keyboard.
    static void DrawDottedFrame(wxDC& dc, const wxRect& rect);
    /// Repaints `window` whenever it takes or leaves the keyboard (for DrawKeyboardMark).
    static void RepaintOnKeyboard(wxWindow* window);
    /// Takes `panel` out of the Tab order: a panel that has no use for keys (a picture, a
    /// status square, a row of pictures) is no Tab stop, and a click does not give it the
    /// keyboard. Its controls, if it holds any that take keys, stay Tab stops.
    static void LeaveTabOrder(wxPanel* panel);
    /// Scrolls every scrolled window that holds `control` (the innermost first) so that the
    /// control lies in its visible part, as far as it fits (its top left corner first), so
    /// that the control holding the keyboard is seen. Nothing moves where it is seen already.
    /// GUI thread.
    static void ScrollIntoView(wxWindow* control);

    /// Shows page `page` of `book` as its SetSelection does (its page events included), but
    /// leaves the keyboard where it is: the toolkit hands the page shown the keyboard, which
    /// activates the book's window over the one the user works in (a dialog following the
    /// view or light chosen in another window). A window of this program that held the
    /// keyboard is made active again, holding it. Nothing happens for the page shown already
    /// or one the book does not have. GUI thread.
    static void ShowBookPage(wxBookCtrlBase* book, int page);

    /// Queues a copy of `event`, with its id set to the parent window's id, to the parent
    /// window's event handler (handled after the current handler returns). Does nothing
    /// for a control without a parent. GUI thread.
    void ForwardCommand(wxEvent& event);

    /// Whether a key press belongs to the window rather than to a control: Ctrl, Alt or Meta
    /// held, or a function key. Controls that keep their keys still let these go on, so that
    /// the window's menu accelerators work whatever control has the focus.
    static bool IsWindowKey(const wxKeyEvent& event);

    /// Whether `window` is a field the user types text into: a text entry (a text field, an
    /// editable combo box) or a spin control. Null is none.
    static bool TakesTypedText(const wxWindow* window);

    /// A field that no longer holds the keyboard keeps its caret but draws no selection, so
    /// that the user sees where his typing goes: `window`'s selection is dropped when it is
    /// a field (TakesTypedText). GTK leaves a field selected when the keyboard leaves it in
    /// a window not yet active. GUI thread.
    static void DropSelection(wxWindow* window);
    /// DropSelection for every window below `window` (other top-level windows not entered)
    /// but `except`, the one holding the keyboard (may be null).
    static void DropSelectionsBelow(wxWindow* window, const wxWindow* except);

    /// Whether `window`, holding the keyboard, uses the key of `event` itself: a field the
    /// user types in (TakesTypedText) every key typed without Ctrl, Alt or Meta except the
    /// function keys (its typing, caret keys, Tab, Return, Escape; a spin also Up and Down);
    /// a slider the arrows, Page Up, Page Down, Home and End; a button Space and Return; a
    /// check box Space; a read-only choice box Up and Down; each without modifiers; a drawn
    /// control of the program's the keys it says it uses (UsesKey). Any other window (a
    /// view, a panel) and null use no key: every key is the window's.
    static bool KeepsKey(const wxWindow* window, const wxKeyEvent& event);

    /// The first look of a window's key hook (the main window's and the dialogs') at a key
    /// typed in the top-level window `top`: a key that the control holding the keyboard uses
    /// itself (KeepsKey) is skipped on to it, and Tab or Shift+Tab from any other control
    /// moves the keyboard on (TabCtrl_cls::MoveOnByTab). True when the key is settled so;
    /// false when it is the window's (a shortcut, an accelerator). GUI thread.
    static bool RouteToControl(wxWindow* top, wxKeyEvent& event);

    /// The key-down handling of the program's controls: a key the control uses itself
    /// (KeepsKey) and Tab go on to the toolkit; any other key goes to the parent
    /// (ForwardCommand), and the window's keys (IsWindowKey) go on as well, so that its
    /// accelerators and Alt+letter menus work whatever control has the focus. GUI thread.
    void HandOnKey(wxKeyEvent& event);
};
