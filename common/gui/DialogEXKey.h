// Base of the program's dialogs: Esc and Ctrl+W close them through their Cancel road, a
// modeless one hides instead of being destroyed, and closing stores its geometry.
#pragma once

#include <wx/dialog.h>
// after wx/dialog.h: wx/weakref.h uses std::is_base_of without including <type_traits>
#include <wx/weakref.h>

#include <memory>

class wxBoxSizer;
class wxScrolledWindow;

/// A dialog's remembered position and size (-1 = the toolkit's default).
struct DialogGeometry {
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
};

class wxDialogEXKey : public wxDialog {
public:
    /// `icon` may be null. The style gains wxFRAME_FLOAT_ON_PARENT; background "WHEAT".
    wxDialogEXKey(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  const wxBitmap* icon = nullptr,
                  long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                  const wxString& name = wxDialogNameStr);
    ~wxDialogEXKey() override;

    /// The one way the program's dialogs close themselves: stores position and size in the
    /// geometry store (when set), ends a modal loop with `returnCode`, hides a modeless
    /// dialog (never destroys it).
    void CloseDialog(int returnCode);

    /// wxID_NONE switches Ctrl+W off; any other id (default wxID_CANCEL) leaves it on.
    void SetCloseId(int id) { m_closeId = id; }
    int GetCloseId() const { return m_closeId; }
    /// Where position and size are written at each close (not owned); null (default): none.
    void SetGeometryStore(DialogGeometry* store) { m_geometry = store; }
    DialogGeometry* GetGeometryStore() const { return m_geometry; }

    /// Gives the hidden dialog the size `size` (outer, as the geometry store holds it) before
    /// it is shown again. When `size` is the one stored at the last close, the inside it had
    /// then comes back: a hidden dialog has no window-manager frame, so an outer size given to
    /// it would become its inside and the dialog would grow by the frame at each reopening.
    void RestoreSize(const wxSize& size);

    /// The control that takes the keyboard when the dialog is shown while none of its
    /// controls had it when the dialog was last hidden (not owned; null, the default: the
    /// dialog's first control).
    void SetFocusOnShow(wxWindow* control) { m_focusOnShow = control; }

    /// Lays the dialog out again after its content changed and fits it to its sizer, within
    /// the work area of its screen (FitWorkArea).
    void Relayout();

    /// Keeps the dialog within the work area of its screen: when its contents need more room
    /// than that, they move into a scrolled window that fills the dialog (the controls keep
    /// their order and the keyboard's road through them), and the dialog takes the room there
    /// is; a dialog that would lie partly off the area is moved onto it. GUI thread.
    void FitWorkArea();
    /// The scrolled window holding the contents once they needed it; null before.
    wxScrolledWindow* GetContentScroller() const { return m_scroller; }

    /// A vertical sizer holding `text` as a label centred vertically between two stretch
    /// spacers.
    static wxBoxSizer* CreateCenteredLabel(wxWindow* parent, const wxString& text);

    /// Key down on the dialog itself: forwarded to the main window's shortcuts
    /// (ShortcutForwarder_cls), then skipped on.
    void OnKeyDown(wxKeyEvent& event);

private:
    /// Esc and Ctrl+W cancel; the control holding the keyboard keeps the keys it uses and
    /// Tab and Shift+Tab move the keyboard on from every other control
    /// (WidgetEX_cls::RouteToControl); Ctrl+Z and Ctrl+Y in a settings panel's text field
    /// undo and redo.
    void OnCharHook(wxKeyEvent& event);
    /// Whether `window` lies in a bound-widget panel of its window.
    static bool InsideSettingsPanel(const wxWindow* window);
    /// Once the dialog is shown: the keyboard goes to the control that had it when the
    /// dialog was hidden, else to the one named by SetFocusOnShow, else to the first; the
    /// other fields draw no selection. A modal dialog not yet active waits for its
    /// activation, so the window it returns to keeps the keyboard.
    void HoldKeyboard();
    /// Whether `control` is one of the dialog's shown, enabled controls that take the keyboard.
    bool CanHoldKeyboard(wxWindow* control) const;
    /// A control of the dialog took the keyboard: the one that had it draws no selection.
    void OnChildFocus(wxChildFocusEvent& event);
    /// `now` (or the window the toolkit says holds the keyboard) took the keyboard.
    void NoteFocus(wxWindow* now);
    class FocusWatch;
    /// Sees the keyboard go to windows that tell their parents nothing (a list's rows).
    std::shared_ptr<FocusWatch> m_focusWatch;
    /// The dialog's inside is smaller than its contents need: laid out there, GTK would
    /// squeeze its buttons below their theme's paddings.
    bool SmallerThanContents() const;
    /// A new size: the contents are laid out in it, unless it is smaller than they need (a
    /// window manager's late answer to a size asked for before the dialog grew to its
    /// controls' theme sizes): then the dialog asks for the size they need again.
    void OnSize(wxSizeEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();

    int m_closeId = wxID_CANCEL;
    DialogGeometry* m_geometry = nullptr;  ///< not owned: the controller's geometry
    wxSize m_closedSize;        ///< outer size at the last close (default: never closed)
    wxSize m_closedClientSize;  ///< inside size at the last close
    wxWeakRef<wxWindow> m_hadFocus;     ///< the control that had the keyboard last
    wxWeakRef<wxWindow> m_focusAtHide;  ///< the one that had it when the dialog was hidden
    wxWeakRef<wxWindow> m_focusOnShow;  ///< see SetFocusOnShow
    bool m_holdOnActivate = false;      ///< shown modal, the keyboard is given once it is active
    wxScrolledWindow* m_scroller = nullptr;  ///< see FitWorkArea; a child window
    wxSize m_largestFraming;  ///< the largest window manager's frame seen (outer minus inside size)
};
