#include "tests/support/GuiTestSupport.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stopwatch.h>
#include <wx/textentry.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {
namespace {

struct ModalState {
    int answer = wxID_CANCEL;
    std::vector<wxString> titles;
    std::vector<wxString> messages;
};

ModalState& State() {
    static ModalState state;
    return state;
}

// Answers every modal dialog at once, so tests never block on a window.
class AnsweringHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        State().titles.push_back(dialog->GetTitle());
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            State().messages.push_back(box->GetMessage());
        else
            State().messages.push_back(wxString());
        return State().answer;
    }
    void Exit(wxDialog*) override {}
};

AnsweringHook& Hook() {
    static AnsweringHook hook;
    return hook;
}

}  // namespace

void InstallModalHook() { Hook().Register(); }

void Pump(int ms) {
    wxStopWatch watch;
    do {
        if (wxTheApp) wxTheApp->Yield(true);
        if (ms > 0) wxMilliSleep(2);
    } while (watch.Time() < ms);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeoutMs) return false;
        if (wxTheApp) wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

::testing::AssertionResult WaitFor(const std::function<bool()>& done, const std::string& what, int timeoutMs) {
    if (PumpUntil(done, timeoutMs)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for " << what;
}

namespace {

// Every request sent so far has been handled by the X server and the events it answered
// with are read: from here on the toolkit sees them as pending.
void SyncWithServer() {
    if (auto* display = static_cast<Display*>(wxGetX11Display())) XSync(display, False);
}

// Passes in a row that find nothing to do before the queue counts as empty: an event
// handled in one pass may queue more, or make the server send more, for the next.
constexpr int kEmptyPasses = 3;

// The kind of an event and of the object it came from, as a drain that does not end
// names them: "wxTimerEvent from wxTimer".
std::string EventKind(const wxEvent& event) {
    const wxClassInfo* info = event.GetClassInfo();
    std::string kind = info ? wxString(info->GetClassName()).utf8_string() : std::string("event");
    kind += " (type " + std::to_string(event.GetEventType()) + ")";
    if (auto* object = event.GetEventObject())
        if (const wxClassInfo* from = object->GetClassInfo()) kind += " from " + wxString(from->GetClassName()).utf8_string();
    return kind;
}

// Counts the events handled while the queue is drained, so that a drain that does not end
// says what kept coming.
class EventTally : public wxEventFilter {
public:
    EventTally() { wxEvtHandler::AddFilter(this); }
    ~EventTally() override { wxEvtHandler::RemoveFilter(this); }
    EventTally(const EventTally&) = delete;
    EventTally& operator=(const EventTally&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_IDLE) ++counts_[EventKind(event)];
        return Event_Skip;
    }

    /// The most frequent kinds, most frequent first: "12 x wxTimerEvent ...".
    std::string Busiest(std::size_t most) const {
        std::vector<std::pair<int, std::string>> byCount;
        for (const auto& [kind, count] : counts_) byCount.emplace_back(count, kind);
        std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string text;
        for (std::size_t i = 0; i < byCount.size() && i < most; ++i)
            text += (i ? ", " : "") + std::to_string(byCount[i].first) + " x " + byCount[i].second;
        return text.empty() ? "no wx event" : text;
    }

private:
    std::map<std::string, int> counts_;
};

struct DrainOutcome {
    bool emptied = true;
    std::string busy;  ///< what kept the queue busy, when it did not empty
};

DrainOutcome Drain(int timeoutMs) {
    if (!wxTheApp) return {};
    EventTally tally;
    wxStopWatch watch;
    int empty = 0;
    int toolkitBusy = 0;
    int wxBusy = 0;
    int idleBusy = 0;
    for (;;) {
        SyncWithServer();
        const bool toolkit = wxTheApp->Pending();
        const bool queued = wxTheApp->HasPendingEvents();
        bool busy = toolkit || queued;
        wxTheApp->Yield(true);
        // Yield runs one idle pass and drops its answer: asked again, an idle handler that
        // wants more says so.
        const bool idle = wxTheApp->ProcessIdle();
        busy = busy || idle;
        toolkitBusy += toolkit;
        wxBusy += queued;
        idleBusy += idle;
        empty = busy ? 0 : empty + 1;
        if (empty >= kEmptyPasses) return {};
        if (watch.Time() > timeoutMs) {
            DrainOutcome outcome;
            outcome.emptied = false;
            outcome.busy = "passes with toolkit events pending " + std::to_string(toolkitBusy) +
                           ", with wx events queued " + std::to_string(wxBusy) +
                           ", with idle handlers asking for more " + std::to_string(idleBusy) +
                           "; events handled: " + tally.Busiest(4);
            return outcome;
        }
        if (!busy) wxMilliSleep(1);
    }
}

std::string DrainFailure(int timeoutMs, const DrainOutcome& outcome) {
    return "waited " + std::to_string(timeoutMs) + " ms for the event queue to empty (" + outcome.busy + ")";
}

}  // namespace

bool DrainEvents(int timeoutMs, const char* file, int line) {
    const DrainOutcome outcome = Drain(timeoutMs);
    if (!outcome.emptied) ADD_FAILURE_AT(file, line) << DrainFailure(timeoutMs, outcome);
    return outcome.emptied;
}

bool DrainEventsAfterTests(int timeoutMs, std::string& busy) {
    const DrainOutcome outcome = Drain(timeoutMs);
    if (!outcome.emptied) busy = DrainFailure(timeoutMs, outcome);
    return outcome.emptied;
}

::testing::AssertionResult ShowAndWait(wxWindow* window, int timeoutMs) {
    window->Show();
    if (!PumpUntil(
            [window] {
                const wxSize size = window->GetClientSize();
                return window->IsShownOnScreen() && size.x > 0 && size.y > 0;
            },
            timeoutMs))
        return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for window \""
                                             << window->GetLabel().utf8_string() << "\" to show";
    const DrainOutcome outcome = Drain(timeoutMs);
    if (!outcome.emptied)
        return ::testing::AssertionFailure() << "window \"" << window->GetLabel().utf8_string()
                                             << "\" shows, but " << DrainFailure(timeoutMs, outcome);
    return ::testing::AssertionSuccess();
}

namespace {

// A function of the toolkit's own libraries (loaded already), or null.
template <class Function>
Function ToolkitFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

std::string Describe(const wxWindow* w) {
    return w ? wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " \"" + w->GetName().utf8_string() + "\""
             : std::string("none");
}

// What a click at the pointer meets, as far as this program can tell, for a failure's text.
std::string WindowsAtPointer() {
    const wxPoint at = wxGetMousePosition();
    std::string out = "at " + std::to_string(at.x) + "," + std::to_string(at.y) + " the program's window is " +
                      Describe(wxFindWindowAtPoint(at)) + ", the keyboard on " + Describe(wxWindow::FindFocus());
    if (wxWindow* capture = wxWindow::GetCapture()) out += ", the mouse captured by " + Describe(capture);
    using GrabCurrent = void* (*)();
    static const GrabCurrent grab = ToolkitFunction<GrabCurrent>("gtk_grab_get_current");
    if (grab && grab()) out += ", a toolkit grab is held";
    return out;
}

// The part of `window` a click can reach: its screen rectangle within the shown inside of
// each window round it, less, in a scrolled one, the band at its edges where the toolkit
// lays its scroll bars over the contents when the pointer comes near.
wxRect ClickablePart(const wxWindow& window) {
    const int scrollBarBand = 12;
    wxRect part = window.GetScreenRect();
    for (const wxWindow* up = window.GetParent(); up && !part.IsEmpty(); up = up->GetParent()) {
        wxRect inside(up->ClientToScreen(wxPoint(0, 0)), up->GetClientSize());
        if (dynamic_cast<const wxScrollHelper*>(up)) inside.Deflate(scrollBarBand);
        part.Intersect(inside);
        if (up->IsTopLevel()) break;
    }
    return part;
}

// Notes whether a window of this program has handled a mouse motion to one screen point.
class MotionWatch : public wxEventFilter {
public:
    explicit MotionWatch(const wxPoint& screen) : screen_(screen) { wxEvtHandler::AddFilter(this); }
    ~MotionWatch() override { wxEvtHandler::RemoveFilter(this); }
    MotionWatch(const MotionWatch&) = delete;
    MotionWatch& operator=(const MotionWatch&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MOTION)
            if (auto* window = wxDynamicCast(event.GetEventObject(), wxWindow))
                if (window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition()) == screen_) seen_ = true;
        return Event_Skip;
    }
    bool Seen() const { return seen_; }

private:
    wxPoint screen_;
    bool seen_ = false;
};

}  // namespace

::testing::AssertionResult ClickForFocus(wxUIActionSimulator& sim, wxWindow* window, int timeoutMs) {
    wxStopWatch watch;
    for (int aims = 1;; ++aims) {
        const wxRect r = ClickablePart(*window);
        const wxRect whole = window->GetScreenRect();
        if (r.width < std::min(whole.width, 4) || r.height < std::min(whole.height, 4)) {
            std::string shown;
            for (const wxWindow* up = window->GetParent(); up; up = up->GetParent()) {
                const wxRect in(up->ClientToScreen(wxPoint(0, 0)), up->GetClientSize());
                shown += "; " + Describe(up) + " shows " + std::to_string(in.width) + "x" + std::to_string(in.height) +
                         " at " + std::to_string(in.x) + "," + std::to_string(in.y);
                if (up->IsTopLevel()) break;
            }
            return ::testing::AssertionFailure() << Describe(window) << " " << whole.width << "x" << whole.height
                                                 << " at " << whole.x << "," << whole.y
                                                 << " lies outside what the windows round it show" << shown;
        }
        const wxPoint aim(r.x + r.width / 2, r.y + r.height / 2);
        const ::testing::AssertionResult moved = MovePointer(sim, aim, timeoutMs);
        if (!moved) return moved;
        sim.MouseClick();
        // A window manager may place the window after the aim was taken (the toolkit learns
        // where its frame went a little later): a click that missed is aimed again.
        bool missed = false;
        const int left = std::max(timeoutMs - static_cast<int>(watch.Time()), 1000);
        const bool focused = PumpUntil(
            [&] {
                if (wxWindow::FindFocus() == window) return true;
                missed = !ClickablePart(*window).Contains(aim);
                return missed;
            },
            left);
        if (focused && !missed) {
            DrainEvents(timeoutMs);
            return ::testing::AssertionSuccess();
        }
        if (!missed || aims == 3)
            return ::testing::AssertionFailure() << "waited " << left << " ms for the click (" << aims
                                                 << (aims == 1 ? " aim" : " aims") << ") to give the focus; "
                                                 << WindowsAtPointer();
    }
}

::testing::AssertionResult MovePointer(wxUIActionSimulator& sim, const wxPoint& screen, int timeoutMs) {
    // A window of this program has the motion when the pointer moves over it, or when it holds
    // the mouse (a capture, or the toolkit's own while a button is down over it).
    const wxPoint from = wxGetMousePosition();
    const bool moves = from != screen;
    const bool ours = wxFindWindowAtPoint(screen) != nullptr || wxWindow::GetCapture() != nullptr ||
                      (wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY) && wxFindWindowAtPoint(from) != nullptr);
    MotionWatch watch(screen);
    sim.MouseMove(screen);
    if (!PumpUntil([&] { return wxGetMousePosition() == screen; }, timeoutMs))
        return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for the pointer to reach "
                                             << screen.x << "," << screen.y;
    // The toolkit holds motion events back to the next frame of its clock, so an empty queue
    // does not yet mean the window has seen the move.
    if (moves && ours && !PumpUntil([&] { return watch.Seen(); }, timeoutMs))
        return ::testing::AssertionFailure() << "the pointer reached " << screen.x << "," << screen.y
                                             << ", but no window had the motion within " << timeoutMs << " ms; "
                                             << WindowsAtPointer();
    const DrainOutcome outcome = Drain(timeoutMs);
    if (!outcome.emptied)
        return ::testing::AssertionFailure() << "the pointer reached " << screen.x << "," << screen.y << ", but "
                                             << DrainFailure(timeoutMs, outcome);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TurnWheel(int notches) {
    // The toolkit's simulator knows three buttons; the wheel's are the X test extension's
    // buttons 4 and 5 (the toolkit links the extension, so it is loaded already).
    using FakeButton = int (*)(Display*, unsigned, int, unsigned long);
    static FakeButton fake = [] {
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!xtst) xtst = dlopen("libXtst.so.6", RTLD_NOW);
        return xtst ? reinterpret_cast<FakeButton>(dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
    }();
    auto* display = static_cast<Display*>(wxGetX11Display());
    if (!fake || !display) return ::testing::AssertionFailure() << "no X test extension to turn the wheel with";
    const unsigned button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        fake(display, button, True, CurrentTime);
        fake(display, button, False, CurrentTime);
    }
    XSync(display, False);
    return ::testing::AssertionSuccess();
}

namespace {


int IgnoreGoneWindow(Display*, XErrorEvent*) { return 0; }

// The X window of the top-level window `window`, or 0 while it has none.
unsigned long XWindowOf(const wxWindow& window) {
    using GetWindow = void* (*)(void*);
    using GetXid = unsigned long (*)(void*);
    static const GetWindow getWindow = ToolkitFunction<GetWindow>("gtk_widget_get_window");
    static const GetXid getXid = ToolkitFunction<GetXid>("gdk_x11_window_get_xid");
    if (!getWindow || !getXid || !window.GetHandle()) return 0;
    void* gdkWindow = getWindow(window.GetHandle());
    return gdkWindow ? getXid(gdkWindow) : 0;
}

}  // namespace

bool IsOnScreen(const wxWindow& topLevel) {
    auto* display = static_cast<Display*>(wxGetX11Display());
    if (!display) return topLevel.IsShownOnScreen();
    const unsigned long xid = XWindowOf(topLevel);
    if (!xid) return false;
    // The window may go while it is looked at: that error is no fault of the test.
    XSync(display, False);
    int (*handler)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreGoneWindow);
    XWindowAttributes a{};
    const bool viewable = XGetWindowAttributes(display, xid, &a) && a.map_state == IsViewable;
    XSync(display, False);
    XSetErrorHandler(handler);
    if (!viewable) return false;
    SyncWithServer();
    return !wxTheApp->Pending();
}


wxImage ScreenPixels(const wxRect& screen) {
    auto* display = static_cast<Display*>(wxGetX11Display());
    if (!display) return wxImage();
    SyncWithServer();
    const Window root = DefaultRootWindow(display);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, root, &a)) return wxImage();
    const wxRect r = screen.Intersect(wxRect(0, 0, a.width, a.height));
    if (r.IsEmpty()) return wxImage();
    XImage* x = XGetImage(display, root, r.x, r.y, unsigned(r.width), unsigned(r.height), AllPlanes, ZPixmap);
    if (!x) return wxImage();
    wxImage out(r.width, r.height);
    for (int row = 0; row < r.height; ++row)
        for (int col = 0; col < r.width; ++col) {
            const unsigned long p = XGetPixel(x, col, row);
            out.SetRGB(col, row, (p & x->red_mask) >> 16, (p & x->green_mask) >> 8, p & x->blue_mask);
        }
    XDestroyImage(x);
    return out;
}

bool HoldsSelection(wxWindow* field) {
    if (dynamic_cast<wxSpinCtrl*>(field) || dynamic_cast<wxSpinCtrlDouble*>(field)) {
        // GTK's spin button is its entry.
        using Bounds = int (*)(void*, int*, int*);
        static const Bounds bounds = ToolkitFunction<Bounds>("gtk_editable_get_selection_bounds");
        int from = 0, to = 0;
        return bounds && field->GetHandle() && bounds(field->GetHandle(), &from, &to) && from != to;
    }
    auto* entry = dynamic_cast<wxTextEntry*>(field);
    if (!entry) return false;
    long from = 0, to = 0;
    entry->GetSelection(&from, &to);
    return from != to;
}

::testing::AssertionResult WaitOnScreen(wxWindow* topLevel, int timeoutMs) {
    if (PumpUntil([topLevel] { return IsOnScreen(*topLevel); }, timeoutMs)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for window \""
                                         << topLevel->GetLabel().utf8_string() << "\" to be on screen";
}

// Polls from timers' events, which the dialog's modal loop handles like the main loop. One
// timer looks for the dialog; once `act` has it, another keeps the limit, also while `act`
// runs: a timer does not fire again while its own handler runs, and `act` may run a loop of
// its own (a nested modal dialog). Neither is armed while `act` waits for the program: the
// look is armed again after each look, and the limit fires once, at the limit. A timer due
// every few milliseconds would be pending whenever the program takes longer than that to
// handle what came (under the sanitizers on a loaded machine), and a wait of `act` for the
// toolkit to have nothing left (DrainEvents, IsOnScreen) would never end.
class ModalDialogDriver::Watch {
public:
    Watch(std::function<void(wxDialog&)> act, std::string what, int timeoutMs, const char* file, int line)
        : act_(std::move(act)), what_(std::move(what)), timeoutMs_(timeoutMs), file_(file), line_(line),
          outer_(wxEventLoopBase::GetActive()) {
        look_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        limit_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { KeepLimit(); });
        look_.StartOnce(kLookMs);
    }
    ~Watch() {
        look_.Stop();
        limit_.Stop();
        if (!acted_ && !gaveUp_)
            ADD_FAILURE_AT(file_, line_) << what_ << " did not show as a modal dialog while the test waited for it";
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    void Look() {
        // Only once the dialog's own loop runs (a dialog ended while it is being shown,
        // before its loop starts, would leave that loop running), and once the server has
        // mapped it and the toolkit has had the news: a map that comes after the dialog
        // was hidden shows it again.
        wxDialog* d = wxEventLoopBase::GetActive() != outer_ ? ModalDialog(true) : nullptr;
        if (d && !IsOnScreen(*d)) d = nullptr;
        if (d) {
            acted_ = true;
            dialog_ = d;
            watch_.Start();
            limit_.StartOnce(timeoutMs_ + 1);
            act_(*d);
        } else if (watch_.Time() > timeoutMs_) {
            gaveUp_ = true;
            ADD_FAILURE_AT(file_, line_) << "waited " << timeoutMs_ << " ms for " << what_ << " to show";
            if (wxDialog* running = ModalDialog(false)) running->EndModal(wxID_CANCEL);
        } else {
            look_.StartOnce(kLookMs);
        }
    }

    void KeepLimit() {
        if (!wxTopLevelWindows.Find(dialog_) || !dialog_->IsModal()) return;
        const long left = timeoutMs_ - watch_.Time();
        if (left >= 0) {  // a timer may fire a little early
            limit_.StartOnce(int(left) + 1);
            return;
        }
        if (!gaveUp_) {
            gaveUp_ = true;
            ADD_FAILURE_AT(file_, line_) << "waited " << timeoutMs_ << " ms for " << what_ << " to close";
        }
        // The innermost first, one a tick: ending a dialog whose loop is not the running one
        // would end the running loop instead.
        if (wxDialog* innermost = InnermostModal()) innermost->EndModal(wxID_CANCEL);
        limit_.StartOnce(kLookMs);
    }

    static constexpr int kLookMs = 5;

    // The modal dialog running now (on screen, when `shown`), or null.
    static wxDialog* ModalDialog(bool shown) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w))
                if (d->IsModal() && (!shown || d->IsShownOnScreen())) return d;
        return nullptr;
    }
    // The modal dialog made last: one that a modal dialog opened runs inside its loop.
    static wxDialog* InnermostModal() {
        wxDialog* last = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w))
                if (d->IsModal()) last = d;
        return last;
    }

    std::function<void(wxDialog&)> act_;
    std::string what_;
    int timeoutMs_;
    const char* file_;
    int line_;
    const wxEventLoopBase* outer_;  ///< the loop that runs while no dialog does
    wxTimer look_;
    wxTimer limit_;
    wxStopWatch watch_;
    bool acted_ = false;
    bool gaveUp_ = false;
    wxDialog* dialog_ = nullptr;
};

ModalDialogDriver::ModalDialogDriver(std::function<void(wxDialog&)> act, const std::string& what, int timeoutMs,
                                     const char* file, int line)
    : m_watch(std::make_unique<Watch>(std::move(act), what, timeoutMs, file, line)) {}

ModalDialogDriver::~ModalDialogDriver() = default;

// Notes the pop-up menu open now, from the toolkit's open and close events. Its timer runs
// only while a menu is open: the test's own waits outside a menu (DrainEvents) find no timer
// of the driver's due, however slow the program is.
class PopupMenuDriver::Watch : public wxEventFilter {
public:
    Watch(std::function<void(wxMenu&)> act, std::string what, int timeoutMs, const char* file, int line)
        : act_(std::move(act)), what_(std::move(what)), timeoutMs_(timeoutMs), file_(file), line_(line) {
        wxEvtHandler::AddFilter(this);
        tick_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    }
    ~Watch() override {
        tick_.Stop();
        wxEvtHandler::RemoveFilter(this);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MENU_OPEN || type == wxEVT_MENU_CLOSE) {
            wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
            if (type == wxEVT_MENU_OPEN && menu && menu->m_popupShown && menu != open_) {
                open_ = menu;
                ++opened_;
                openFor_.Start();
                actedAgo_.Start(kRepeatMs);
                tick_.Start(20);
            } else if (type == wxEVT_MENU_CLOSE && menu && menu == open_) {
                open_ = nullptr;
                ++closed_;
                tick_.Stop();
            }
        }
        return Event_Skip;
    }

    int opened_ = 0;
    int closed_ = 0;

private:
    // A key sent before the menu holds the keyboard goes elsewhere: `act` comes again while
    // the menu stays open.
    static constexpr long kRepeatMs = 250;

    void Tick() {
        if (!open_ || !open_->m_popupShown || acting_) return;
        if (openFor_.Time() > timeoutMs_) {
            ADD_FAILURE_AT(file_, line_) << "waited " << timeoutMs_ << " ms for " << what_ << " to close";
            using Popdown = void (*)(void*);
            static const Popdown popdown = ToolkitFunction<Popdown>("gtk_menu_popdown");
            wxMenu* menu = open_;
            open_ = nullptr;
            ++closed_;
            tick_.Stop();
            if (popdown) popdown(menu->m_menu);
            return;
        }
        if (actedAgo_.Time() < kRepeatMs) return;
        actedAgo_.Start();
        acting_ = true;
        act_(*open_);
        acting_ = false;
    }

    std::function<void(wxMenu&)> act_;
    std::string what_;
    int timeoutMs_;
    const char* file_;
    int line_;
    wxTimer tick_;
    wxMenu* open_ = nullptr;
    wxStopWatch openFor_;
    wxStopWatch actedAgo_;
    bool acting_ = false;
};

PopupMenuDriver::PopupMenuDriver(std::function<void(wxMenu&)> act, const std::string& what, int timeoutMs,
                                 const char* file, int line)
    : m_watch(std::make_unique<Watch>(std::move(act), what, timeoutMs, file, line)) {}

PopupMenuDriver::~PopupMenuDriver() = default;

int PopupMenuDriver::Opened() const { return m_watch->opened_; }
int PopupMenuDriver::Closed() const { return m_watch->closed_; }

void PressEscape(wxMenu&) { wxUIActionSimulator().Char(WXK_ESCAPE); }

void SetModalAnswer(int id) { State().answer = id; }

std::vector<wxString> ModalTitles() { return State().titles; }
std::vector<wxString> ModalMessages() { return State().messages; }

void ResetModals() {
    State().titles.clear();
    State().messages.clear();
    State().answer = wxID_CANCEL;
}

}  // namespace testsupport
