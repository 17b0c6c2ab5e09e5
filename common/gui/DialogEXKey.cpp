// Base of the program's dialogs.
#include "common/gui/DialogEXKey.h"

#include "common/gui/BestSize.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/ShortcutForwarder.h"
#include "common/gui/WidgetCommon.h"
#include "common/gui/WidgetEX.h"

#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/control.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <typeinfo>

namespace {

constexpr int kScrollStep = 10;  // pixels a dialog's scrolled contents move per step

// Whether `window`, holding no windows, is a bare panel or window of the toolkit's: a square
// of colour, a spacer, which draws no keyboard and uses no key. The program's own drawn
// controls (a colour button, a curve, a view) are classes of their own.
bool BarePanel(const wxWindow* window) {
    return typeid(*window) == typeid(wxPanel) || typeid(*window) == typeid(wxWindow);
}

// The first control below `window`, in the order Tab visits them, that takes the keyboard.
wxWindow* FirstKeyboardControl(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        const bool control = dynamic_cast<wxControl*>(child) || child->GetChildren().empty();
        if (control && !BarePanel(child) && child->AcceptsFocusFromKeyboard()) return child;
        if (!control)
            if (wxWindow* inside = FirstKeyboardControl(child)) return inside;
    }
    return nullptr;
}

}  // namespace

// A list's rows lie in a window of the list's own, whose keyboard GTK reports to no parent:
// one filter, shared by every dialog alive, tells each dialog when a window of its own takes
// the keyboard.
class wxDialogEXKey::FocusWatch : public wxEventFilter {
public:
    FocusWatch() { wxEvtHandler::AddFilter(this); }
    ~FocusWatch() override { wxEvtHandler::RemoveFilter(this); }
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;
    /// The filter, made by the first dialog that asks and removed with the last one.
    static std::shared_ptr<FocusWatch> Shared() {
        static std::weak_ptr<FocusWatch> shared;
        std::shared_ptr<FocusWatch> watch = shared.lock();
        if (!watch) {
            watch = std::make_shared<FocusWatch>();
            shared = watch;
        }
        return watch;
    }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_SET_FOCUS) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        auto* dialog = window ? dynamic_cast<wxDialogEXKey*>(wxGetTopLevelParent(window)) : nullptr;
        if (dialog && window != dialog && !dialog->IsBeingDeleted()) dialog->NoteFocus(window);
        return Event_Skip;
    }
};

// In the static table so that a derived dialog's own Cancel handler (its table or a Bind)
// runs first; this one is the fallback.
wxBEGIN_EVENT_TABLE(wxDialogEXKey, wxDialog)
    EVT_BUTTON(wxID_CANCEL, wxDialogEXKey::OnCancelButton)
    EVT_CLOSE(wxDialogEXKey::OnCloseWindow)
wxEND_EVENT_TABLE()

wxDialogEXKey::wxDialogEXKey(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, const wxBitmap* icon,
                             long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style | wxFRAME_FLOAT_ON_PARENT, name) {
    SetBackgroundColour(wxColour("WHEAT"));
    // GTK gives key downs to the focused control, not to the dialog: Esc and Ctrl+W are
    // caught before any control sees them.
    Bind(wxEVT_CHAR_HOOK, &wxDialogEXKey::OnCharHook, this);
    Bind(wxEVT_KEY_DOWN, &wxDialogEXKey::OnKeyDown, this, GetId());
    Bind(wxEVT_CHILD_FOCUS, &wxDialogEXKey::OnChildFocus, this);
    m_focusWatch = FocusWatch::Shared();
    Bind(wxEVT_SIZE, &wxDialogEXKey::OnSize, this);
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive() && m_holdOnActivate) CallAfter([this] { HoldKeyboard(); });
        event.Skip();
    });
    // The layouts name widths chosen for another platform's font, and GTK's theme paddings
    // count only once the dialog is on screen: then every control gets what it needs; the
    // keyboard goes to one of its controls then too.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown() && event.GetEventObject() == this)
            CallAfter([this] {
                FitToBestSizes(this);
                FitWorkArea();
                HoldKeyboard();
            });
        // However it closes (OK has committed by then; Cancel, Escape, the close box), the
        // text typed and not committed goes with it: opened again, it shows the values.
        if (!event.IsShown() && event.GetEventObject() == this) {
            GiveUpTypedTextWithin(this);
            // (GTK's own choice when the dialog is shown, its first field, is no choice of
            // the user's: only the control that had the keyboard at the hiding counts)
            m_focusAtHide = m_hadFocus;
        }
        event.Skip();
    });
    if (icon && icon->IsOk()) {
        wxIcon ico;
        ico.CopyFromBitmap(*icon);
        SetIcon(ico);
    }
}

wxDialogEXKey::~wxDialogEXKey() = default;

void wxDialogEXKey::OnCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const bool esc = code == WXK_ESCAPE && !event.HasAnyModifiers();
    const bool ctrlW = (code == 'W' || code == 'w') &&
                       event.GetModifiers() == wxMOD_CONTROL && m_closeId != wxID_NONE;
    if (esc || ctrlW) {
        // As if Cancel was pressed; not skipped, so the toolkit does not close it a second time.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(this);
        GetEventHandler()->AddPendingEvent(cancel);
        return;
    }
    // The control holding the keyboard keeps the keys it uses, as in the main window (a
    // button Return and Space, a check box Space); Tab moves on from every other control.
    if (WidgetEX_cls::RouteToControl(this, event)) return;
    // A text field would keep Ctrl+Z and Ctrl+Y to itself (GTK's field has no undo of its
    // own): in a settings panel they are the history's, as on the panel's other controls,
    // which hand their keys on by themselves.
    wxWindow* focus = wxWindow::FindFocus();
    if (ShortcutForwarder_cls::ModifierMask(event) == 2 && (code == 'Z' || code == 'Y') &&
        WidgetEX_cls::TakesTypedText(focus) && wxGetTopLevelParent(focus) == this &&
        InsideSettingsPanel(focus) && ShortcutForwarder_cls::Forward(event))
        return;
    event.Skip();
}

bool wxDialogEXKey::InsideSettingsPanel(const wxWindow* window) {
    for (const wxWindow* w = window; w && !w->IsTopLevel(); w = w->GetParent())
        if (dynamic_cast<const MultiInputPanel_cls*>(w)) return true;
    return false;
}

void wxDialogEXKey::OnKeyDown(wxKeyEvent& event) {
    ShortcutForwarder_cls::Forward(event);
    event.Skip();
}

void wxDialogEXKey::HoldKeyboard() {
    m_holdOnActivate = false;
    if (!IsShown()) return;
    // A modal dialog not yet given the focus by the window manager (or closed as soon as
    // shown) leaves the keyboard where it is until it is active: taken now, the window it
    // returns to at the close may never get it back.
    if (IsModal() && !IsActive()) {
        m_holdOnActivate = true;
        return;
    }
    wxWindow* target = nullptr;
    for (wxWindow* w : {m_focusAtHide.get(), m_focusOnShow.get()})
        if (CanHoldKeyboard(w)) {
            target = w;
            break;
        }
    if (!target) target = FirstKeyboardControl(this);
    if (!target) return;
    target->SetFocus();
    m_hadFocus = target;
    // GTK gives a window shown for the first time to its first field, text selected, before
    // the dialog chooses.
    WidgetEX_cls::DropSelectionsBelow(this, target);
    WidgetEX_cls::ScrollIntoView(target);
}

bool wxDialogEXKey::CanHoldKeyboard(wxWindow* control) const {
    if (!control || wxGetTopLevelParent(control) != this) return false;
    for (wxWindow* w = control; w && w != this; w = w->GetParent())
        if (!w->IsShown() || !w->IsEnabled()) return false;
    return control->AcceptsFocusFromKeyboard();
}

void wxDialogEXKey::OnChildFocus(wxChildFocusEvent& event) {
    NoteFocus(event.GetWindow());
    event.Skip();
}

void wxDialogEXKey::NoteFocus(wxWindow* now) {
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && wxGetTopLevelParent(focus) == this) now = focus;
    if (wxWindow* before = m_hadFocus.get(); before && before != now) WidgetEX_cls::DropSelection(before);
    m_hadFocus = now;
    // In the scrolled contents, where it is seen (once the toolkit's own scrolling is done).
    CallAfter([] { WidgetEX_cls::ScrollIntoView(wxWindow::FindFocus()); });
}

void wxDialogEXKey::OnCancelButton(wxCommandEvent&) { CloseDialog(wxID_CANCEL); }

void wxDialogEXKey::OnCloseWindow(wxCloseEvent& event) {
    if (!event.CanVeto()) {
        Destroy();
        return;
    }
    // The close box takes the Cancel road (a derived dialog's handler first).
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(this);
    GetEventHandler()->ProcessEvent(cancel);
}

void wxDialogEXKey::CloseDialog(int returnCode) {
    m_closedSize = GetSize();
    m_closedClientSize = GetClientSize();
    if (m_geometry) {
        const wxPoint p = GetPosition();
        const wxSize s = m_closedSize;
        m_geometry->x = p.x;
        m_geometry->y = p.y;
        m_geometry->width = s.x;
        m_geometry->height = s.y;
    }
    if (IsModal())
        EndModal(returnCode);
    else
        Hide();
}

void wxDialogEXKey::RestoreSize(const wxSize& size) {
    if (size == m_closedSize && m_closedClientSize.x > 0 && m_closedClientSize.y > 0) {
        // GTK maps a window again at the size it was last asked for, not at the one the user
        // dragged it to, and wx asks only for a size other than the one it knows: the size
        // goes through another one so that GTK is asked for it.
        SetClientSize(m_closedClientSize + wxSize(1, 1));
        SetClientSize(m_closedClientSize);
    } else {
        SetSize(size);
    }
}

void wxDialogEXKey::Relayout() {
    if (wxSizer* sizer = GetSizer()) {
        sizer->Layout();
        sizer->SetSizeHints(this);
        Layout();
        FitWorkArea();
    }
    Refresh(false);
}

bool wxDialogEXKey::SmallerThanContents() const {
    wxSizer* sizer = GetSizer();
    if (!sizer) return false;
    const wxSize need = sizer->GetMinSize();
    const wxSize inside = GetClientSize();
    return inside.x < need.x || inside.y < need.y;
}

void wxDialogEXKey::OnSize(wxSizeEvent& event) {
    // The toolkit hears of the window manager's frame only once the manager has framed the
    // dialog, after it was fitted to the work area: fitted again, it lies inside it.
    if (const wxSize framing = GetSize() - GetClientSize();
        framing.x > m_largestFraming.x || framing.y > m_largestFraming.y) {
        m_largestFraming.IncTo(framing);
        if (IsShown()) CallAfter([this] { FitWorkArea(); });
    }
    if (!SmallerThanContents()) {
        event.Skip();  // laid out
        return;
    }
    // The size asked for comes after the late answer as a rule; where none comes, it is
    // asked for once more.
    CallAfter([this] {
        if (!SmallerThanContents()) return;
        const wxSize need = GetSizer()->GetMinSize();
        const wxSize inside = GetClientSize();
        SetClientSize(std::max(inside.x, need.x), std::max(inside.y, need.y));
    });
}

void wxDialogEXKey::FitWorkArea() {
    wxSizer* sizer = GetSizer();
    if (!sizer) return;
    const wxRect area = wxDisplay(this).GetClientArea();
    if (area.IsEmpty()) return;
    // The room inside the window manager's frame. Shown (again), the dialog is framed anew,
    // and the toolkit hears of the frame only after this runs: the largest framing seen
    // counts (and once the frame is heard of, OnSize fits the dialog again).
    m_largestFraming.IncTo(GetSize() - GetClientSize());
    const wxSize room = area.GetSize() - m_largestFraming;
    wxSizer* contents = m_scroller ? m_scroller->GetSizer() : sizer;
    wxSize need = contents->GetMinSize();
    if (!m_scroller) {
        if (need.x <= room.x && need.y <= room.y) return;
        // Too large for the screen: the toolkit would squeeze the controls over each other.
        // The contents move into a scrolled window, in their order.
        m_scroller = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL, "panel");
        m_scroller->SetBackgroundColour(GetBackgroundColour());
        const wxWindowList children = GetChildren();
        for (wxWindow* child : children)
            if (child != m_scroller && !child->IsTopLevel()) child->Reparent(m_scroller);
        SetSizer(nullptr, false);
        m_scroller->SetSizer(sizer);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(m_scroller, 1, wxEXPAND);
        SetSizer(top);
        m_scroller->SetScrollRate(kScrollStep, kScrollStep);
        // Keys the controls hand to their parent go on to the dialog, as before.
        auto handOn = [this](wxKeyEvent& event) {
            if (event.GetId() != m_scroller->GetId()) {
                event.Skip();
                return;
            }
            event.SetId(GetId());
            GetEventHandler()->ProcessEvent(event);
        };
        m_scroller->Bind(wxEVT_KEY_DOWN, handOn);
        m_scroller->Bind(wxEVT_CHAR, handOn);
        contents = sizer;
    }
    contents->Layout();
    need = contents->GetMinSize();
    // Shown whole where there is room; a scroll bar where there is not, beside the contents.
    const int bar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), 16);
    wxSize shown = need;
    if (shown.y > room.y) {
        // The scroll goes in steps of kScrollStep: the last step must reach the bottom.
        shown.y = room.y - (kScrollStep - (need.y - room.y) % kScrollStep) % kScrollStep;
        shown.x += bar;
    }
    if (shown.x > room.x) {
        shown.x = room.x;
        shown.y = std::min(shown.y + bar, room.y);
    }
    m_scroller->SetMinSize(shown);
    m_scroller->SetVirtualSize(need);
    SetMinClientSize(shown);
    SetClientSize(shown);
    Layout();
    m_scroller->FitInside();
    // On the area, also when the window manager or a remembered position put it elsewhere.
    const wxRect outer(GetPosition(), GetClientSize() + m_largestFraming);
    wxPoint at = outer.GetPosition();
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - outer.width));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - outer.height));
    if (IsShown() && at != outer.GetPosition()) Move(at);
}

wxBoxSizer* wxDialogEXKey::CreateCenteredLabel(wxWindow* parent, const wxString& text) {
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->AddStretchSpacer(1);
    box->Add(new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                              "staticText"),
             0, 0);
    box->AddStretchSpacer(1);
    return box;
}
