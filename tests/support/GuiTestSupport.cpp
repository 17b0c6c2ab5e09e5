#include "tests/support/GuiTestSupport.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>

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

}  // namespace

bool DrainEvents(int timeoutMs) {
    if (!wxTheApp) return true;
    wxStopWatch watch;
    int empty = 0;
    for (;;) {
        SyncWithServer();
        bool busy = wxTheApp->Pending() || wxTheApp->HasPendingEvents();
        wxTheApp->Yield(true);
        // Yield runs one idle pass and drops its answer: asked again, an idle handler that
        // wants more says so.
        if (wxTheApp->ProcessIdle()) busy = true;
        empty = busy ? 0 : empty + 1;
        if (empty >= kEmptyPasses) return true;
        if (watch.Time() > timeoutMs) return false;
        if (!busy) wxMilliSleep(1);
    }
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
    DrainEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MovePointer(wxUIActionSimulator& sim, const wxPoint& screen, int timeoutMs) {
    sim.MouseMove(screen);
    if (!PumpUntil([&] { return wxGetMousePosition() == screen; }, timeoutMs))
        return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for the pointer to reach "
                                             << screen.x << "," << screen.y;
    DrainEvents();
    return ::testing::AssertionSuccess();
}

void SetModalAnswer(int id) { State().answer = id; }

std::vector<wxString> ModalTitles() { return State().titles; }
std::vector<wxString> ModalMessages() { return State().messages; }

void ResetModals() {
    State().titles.clear();
    State().messages.clear();
    State().answer = wxID_CANCEL;
}

}  // namespace testsupport
