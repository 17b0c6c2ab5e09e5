// Proves the window test harness: a real frame under the X server, typed input through
// the action simulator, a modal box answered by the dialog hook, the toolkit's asserts
// failing the test that raised them, or the whole run when no test was running, and waits
// that fail, saying what they waited for, when what they wait for does not happen.
#include "tests/support/GuiTestSupport.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ChildProcess.h"
#include "tests/support/ChildWithin.h"

#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <functional>
#include <memory>
#include <string>

TEST(GuiHarness, TypedTextReachesARealWindow) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "harness", wxPoint(50, 50), wxSize(300, 120));
    auto* text = new wxTextCtrl(frame, wxID_ANY);
    frame->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    frame->Raise();
    text->SetFocus();
    testsupport::DrainEvents();

    wxUIActionSimulator sim;
    sim.Text("abc12");
    EXPECT_TRUE(testsupport::PumpUntil([&] { return text->GetValue() == "abc12"; }))
        << "got \"" << text->GetValue().utf8_str().data() << "\"";
    frame->Destroy();
    testsupport::DrainEvents();
}

TEST(GuiHarness, ModalBoxesAreAnsweredByTheHook) {
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_YES);
    int answer = wxMessageBox("Quit?", "Query", wxYES_NO);
    EXPECT_EQ(answer, wxYES);
    ASSERT_EQ(testsupport::ModalTitles().size(), 1u);
    EXPECT_EQ(testsupport::ModalTitles()[0], "Query");
    EXPECT_EQ(testsupport::ModalMessages()[0], "Quit?");
    testsupport::ResetModals();
}

TEST(GuiHarness, AMovedPointerHasReachedTheWindowUnderIt) {
    // The toolkit holds motion events back to the next frame of its clock: a move counts as
    // done once the window has had it, not once the queue is empty.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pointer", wxPoint(50, 50), wxSize(300, 200));
    auto* panel = new wxPanel(frame);
    wxPoint last(-1, -1);
    // Each motion repaints, as a dragged control does: the clock's frames follow one another.
    panel->Bind(wxEVT_MOTION, [&](wxMouseEvent& e) {
        last = e.GetPosition();
        panel->Refresh();
    });
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(panel);
        dc.DrawCircle(last, 5);
    });
    ASSERT_TRUE(testsupport::ShowAndWait(frame));
    wxUIActionSimulator sim;
    for (int k = 0; k < 40; ++k) {
        const wxPoint at(20 + (k * 37) % 240, 20 + (k * 23) % 120);
        ASSERT_TRUE(testsupport::MovePointer(sim, panel->ClientToScreen(at)));
        EXPECT_EQ(last, at) << "move " << k;
    }
    frame->Destroy();
    testsupport::DrainEvents();
}

// Run only as a child of the test below: leaves an event behind whose handler asserts after
// this test (the last of its run) has returned.
TEST(GuiHarness, DISABLED_LeavesAnAssertingEventBehind) {
    wxTheApp->CallAfter([] { wxFAIL_MSG("asserting event left behind"); });
}

TEST(GuiHarness, AssertRaisedInAnEventHandlerFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            auto* frame = new wxFrame(nullptr, wxID_ANY, "asserting");
            frame->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { wxFAIL_MSG("raised in a handler"); });
            wxCommandEvent click(wxEVT_BUTTON);
            frame->GetEventHandler()->AddPendingEvent(click);
            testsupport::DrainEvents();
            frame->Destroy();
            testsupport::DrainEvents();
        },
        "raised in a handler");
}

TEST(GuiHarness, AssertAfterTheLastTestFailsTheRun) {
    const platform::ChildResult r = testsupport::RunChildWithin(
        "/proc/self/exe", {"--gtest_filter=GuiHarness.DISABLED_LeavesAnAssertingEventBehind", "--gtest_also_run_disabled_tests"},
        wxGetCwd().utf8_string(), "the child run of GuiHarness.DISABLED_LeavesAnAssertingEventBehind", 120000);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("asserting event left behind"), std::string::npos) << r.output;
}

// Run only in a group of two by ctest (tests/CMakeLists.txt), which expects it to fail there.
TEST(GuiHarness, DISABLED_StartsAWindowManager) {
    testsupport::WindowManager wm;
    EXPECT_TRUE(wm.Running());
}

TEST(GuiHarness, ListingTheTestsNeedsNoDisplay) {
    // What test discovery does at build time, where there may be no X server.
    const wxString display = wxGetenv("DISPLAY");
    wxUnsetEnv("DISPLAY");
    const platform::ChildResult r = testsupport::RunChildWithin("/proc/self/exe", {"--gtest_list_tests"},
                                                                wxGetCwd().utf8_string(),
                                                                "the child's listing of the tests", 120000);
    wxSetEnv("DISPLAY", display);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ListingTheTestsNeedsNoDisplay"), std::string::npos) << r.output;
}

namespace {

// A timer that fires every millisecond: while it runs the queue never empties, as while a
// playback runs.
class BusyTimer : public wxEvtHandler {
public:
    BusyTimer() : timer(this) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ++handled; });
    }
    void Start() { timer.Start(1); }
    void Stop() { timer.Stop(); }
    wxTimer timer;
    int handled = 0;
};

// An idle handler that always asks for more, as a view that animates from idle time does.
struct GreedyIdle {
    GreedyIdle() { wxTheApp->Bind(wxEVT_IDLE, &GreedyIdle::OnIdle, this); }
    ~GreedyIdle() { wxTheApp->Unbind(wxEVT_IDLE, &GreedyIdle::OnIdle, this); }
    GreedyIdle(const GreedyIdle&) = delete;
    GreedyIdle& operator=(const GreedyIdle&) = delete;
    void OnIdle(wxIdleEvent& e) {
        ++asked;
        e.RequestMore();
        e.Skip();
    }
    int asked = 0;
};

// Makes every idle event cost `ms`, and so every pass of a drain, as in a slow program.
class SlowIdle : public wxEventFilter {
public:
    explicit SlowIdle(int ms) : ms_(ms) { wxEvtHandler::AddFilter(this); }
    ~SlowIdle() override { wxEvtHandler::RemoveFilter(this); }
    SlowIdle(const SlowIdle&) = delete;
    SlowIdle& operator=(const SlowIdle&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_IDLE) wxMilliSleep(ms_);
        return Event_Skip;
    }

private:
    int ms_;
};

// Runs `statement` and keeps the failures it adds in `failures`, away from the running test.
template <class Statement>
void CatchFailures(::testing::TestPartResultArray& failures, Statement statement) {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    statement();
}

// No failure when `says` is empty; else one, at `file`:`line`, whose message holds `says`.
::testing::AssertionResult FailedAtWith(const ::testing::TestPartResultArray& failures, const char* file, int line,
                                        const std::string& says) {
    if (says.empty()) {
        if (failures.size() == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "an unexpected failure: " << failures.GetTestPartResult(0).message();
    }
    if (failures.size() != 1) return ::testing::AssertionFailure() << failures.size() << " failures, not 1";
    const ::testing::TestPartResult& f = failures.GetTestPartResult(0);
    if (std::string(f.file_name() ? f.file_name() : "") != file || f.line_number() != line)
        return ::testing::AssertionFailure() << "failed at " << (f.file_name() ? f.file_name() : "?") << ":"
                                             << f.line_number() << ", not at line " << line;
    if (std::string(f.message()).find(says) == std::string::npos)
        return ::testing::AssertionFailure() << "the failure says \"" << f.message() << "\", not \"" << says << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(GuiHarness, ADrainThatDoesNotEndFailsAtTheCallerSayingWhatKeptItBusy) {
    struct Case {
        const char* name;
        const char* says;  ///< what the failure names as the cause
    };
    for (const Case& c : {Case{"a timer that keeps firing", "x wxTimerEvent"},
                          Case{"an idle handler asking for more", "idle handlers asking for more"}}) {
        BusyTimer busy;
        std::unique_ptr<GreedyIdle> idle;
        if (std::string(c.name) == "a timer that keeps firing")
            busy.Start();
        else
            idle = std::make_unique<GreedyIdle>();
        bool emptied = true;
        int line = 0;
        ::testing::TestPartResultArray failures;
        CatchFailures(failures, [&] {
            line = __LINE__ + 1;
            emptied = testsupport::DrainEvents(300);
        });
        busy.Stop();
        idle.reset();
        testsupport::DrainEvents();
        EXPECT_FALSE(emptied) << c.name;
        ASSERT_EQ(failures.size(), 1) << c.name;
        const ::testing::TestPartResult& f = failures.GetTestPartResult(0);
        EXPECT_TRUE(f.nonfatally_failed()) << c.name;
        EXPECT_STREQ(f.file_name(), __FILE__) << c.name;
        EXPECT_EQ(f.line_number(), line) << c.name;
        const std::string message = f.message();
        EXPECT_NE(message.find("waited 300 ms for the event queue to empty"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
    }
}

TEST(GuiHarness, ADrainOfWorkThatEndsRunsItAndPasses) {
    // Each step queues the next: the drain goes on until the last has run.
    int steps = 0;
    std::function<void()> step = [&] {
        if (++steps < 20) wxTheApp->CallAfter(step);
    };
    wxTheApp->CallAfter(step);
    bool emptied = false;
    ::testing::TestPartResultArray failures;
    CatchFailures(failures, [&] { emptied = testsupport::DrainEvents(); });
    EXPECT_TRUE(emptied);
    EXPECT_EQ(failures.size(), 0);
    EXPECT_EQ(steps, 20);
}

// A dialog a test runs for real ends however the test's part in it goes: closed by the
// test, or, when it does not show or the test's click does not close it, ended by the
// driver with a failure at the driver's line that says what it waited for. The driver finds
// the dialog by its own window, whatever its title, and keeps its limit while the test's
// part is held in a nested dialog.
TEST(GuiHarness, AModalDialogThatDoesNotShowOrCloseFailsAtTheDriversLine) {
    struct Case {
        const char* name;
        const char* title;
        bool runs;        ///< the dialog is run at all
        bool nested;      ///< the act runs a modal dialog of its own that nobody ends
        bool actCloses;   ///< the act ends it
        const char* says;  ///< the failure, empty when none
        int returns;      ///< what ShowModal gives
        int limitMs;      ///< the driver's: short where it runs out, ample where the dialog must show in time
    };
    const Case cases[] = {
        {"closed by the act", "modal", true, false, true, "", wxID_OK, 20000},
        {"titled outside Latin-1", "\u8a2d\u5b9a \u2192 \u0394", true, false, true, "", wxID_OK, 20000},
        {"left open by the act", "modal", true, false, false, "waited 300 ms for the test dialog to close", wxID_CANCEL,
         300},
        {"act held in a nested dialog", "modal", true, true, false, "waited 300 ms for the test dialog to close",
         wxID_CANCEL, 300},
        {"never run", "modal", false, false, false, "waited 300 ms for the test dialog to show", 0, 300},
    };
    testsupport::SetModalAnswer(wxID_NONE);  // the dialog really runs
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8(c.title), wxPoint(80, 80), wxSize(200, 120));
        int acted = 0;
        int returned = 0;
        int nestedReturned = 0;
        int line = 0;
        const auto act = [&](wxDialog& d) {
            ++acted;
            if (c.nested) {
                wxDialog inner(&d, wxID_ANY, "inner", wxPoint(120, 120), wxSize(150, 80));
                nestedReturned = inner.ShowModal();
            }
            if (c.actCloses && d.IsModal()) d.EndModal(wxID_OK);
        };
        ::testing::TestPartResultArray failures;
        CatchFailures(failures, [&] {
            line = __LINE__ + 1;
            testsupport::ModalDialogDriver driver(act, "the test dialog", c.limitMs);
            if (c.runs)
                returned = dialog->ShowModal();
            else
                EXPECT_TRUE(testsupport::PumpUntil([&] { return failures.size() > 0; }, 20000));
        });
        dialog->Destroy();
        testsupport::DrainEvents();
        EXPECT_EQ(returned, c.returns);
        EXPECT_EQ(acted, c.runs ? 1 : 0);
        if (c.nested) {
            EXPECT_EQ(nestedReturned, wxID_CANCEL) << "the nested dialog is ended too";
        }
        EXPECT_TRUE(FailedAtWith(failures, __FILE__, line, c.says));
    }
    testsupport::ResetModals();
}

// The driver's own watch leaves the toolkit nothing to do while the test's part in the dialog
// waits for the program: a drain there ends also when every pass of the program takes longer
// than the driver's looks are apart, as under the sanitizers on a loaded machine.
TEST(GuiHarness, ADrainInsideADrivenModalDialogEndsWhenTheProgramIsSlow) {
    testsupport::SetModalAnswer(wxID_NONE);  // the dialog really runs
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "modal", wxPoint(80, 80), wxSize(200, 120));
    bool emptied = false;
    ::testing::TestPartResultArray failures;
    CatchFailures(failures, [&] {
        const auto act = [&](wxDialog& d) {
            SlowIdle slow(8);
            emptied = testsupport::DrainEvents(3000);
            d.EndModal(wxID_OK);
        };
        testsupport::ModalDialogDriver driver(act, "the test dialog");
        dialog->ShowModal();
    });
    dialog->Destroy();
    testsupport::DrainEvents();
    testsupport::ResetModals();
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(FailedAtWith(failures, __FILE__, 0, ""));
}

// The same for a test that has a pop-up menu driver ready and waits before any menu opens.
TEST(GuiHarness, ADrainWithAPopUpMenuDriverReadyEndsWhenTheProgramIsSlow) {
    bool emptied = false;
    ::testing::TestPartResultArray failures;
    CatchFailures(failures, [&] {
        testsupport::PopupMenuDriver driver(testsupport::PressEscape, "the test menu");
        SlowIdle slow(30);
        emptied = testsupport::DrainEvents(3000);
    });
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(FailedAtWith(failures, __FILE__, 0, ""));
}

// A pop-up menu waits for the user in a loop of its own inside the click that opened it:
// the driver closes it with the test's act, or, when the act does not close it, fails at
// its line and closes it itself.
TEST(GuiHarness, APopUpMenuLeftOpenFailsAtTheDriversLineAndIsClosed) {
    struct Case {
        const char* name;
        void (*act)(wxMenu&);
        const char* says;  ///< the failure, empty when none
    };
    const Case cases[] = {
        {"closed by Escape", testsupport::PressEscape, ""},
        {"left open by the act", [](wxMenu&) {}, "waited 300 ms for the test menu to close"},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(60, 60), wxSize(240, 160));
    wxMenu menu;
    menu.Append(wxID_ANY, "first");
    menu.Append(wxID_ANY, "second");
    int popups = 0;
    frame->Bind(wxEVT_RIGHT_UP, [&](wxMouseEvent& e) {
        frame->PopupMenu(&menu, e.GetPosition());
        ++popups;
    });
    ASSERT_TRUE(testsupport::ShowAndWait(frame));
    wxUIActionSimulator sim;
    ASSERT_TRUE(testsupport::MovePointer(sim, frame->ClientToScreen(wxPoint(40, 40))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = popups;
        int line = 0;
        int opened = 0;
        int closed = 0;
        ::testing::TestPartResultArray failures;
        CatchFailures(failures, [&] {
            line = __LINE__ + 1;
            testsupport::PopupMenuDriver driver(c.act, "the test menu", 300);
            sim.MouseClick(wxMOUSE_BTN_RIGHT);
            EXPECT_TRUE(testsupport::WaitFor([&] { return popups > before; }, "the menu to open and close"));
            opened = driver.Opened();
            closed = driver.Closed();
        });
        testsupport::DrainEvents();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(FailedAtWith(failures, __FILE__, line, c.says));
    }
    frame->Destroy();
    testsupport::DrainEvents();
}

TEST(GuiHarness, WaitsThatTimeOutSayWhatTheyWaitedFor) {
    const ::testing::AssertionResult never = testsupport::WaitFor([] { return false; }, "the moon to turn blue", 50);
    EXPECT_FALSE(never);
    EXPECT_STREQ(never.message(), "waited 50 ms for the moon to turn blue");

    auto* frame = new wxFrame(nullptr, wxID_ANY, "busy", wxPoint(50, 50), wxSize(200, 100));
    ASSERT_TRUE(testsupport::ShowAndWait(frame));
    BusyTimer busy;
    busy.Start();
    const ::testing::AssertionResult shown = testsupport::ShowAndWait(frame, 300);
    busy.Stop();
    frame->Destroy();
    testsupport::DrainEvents();
    EXPECT_FALSE(shown);
    EXPECT_NE(std::string(shown.message()).find("window \"busy\" shows, but waited 300 ms for the event queue to empty"),
              std::string::npos)
        << shown.message();
}

// Run only as a child of the test below: leaves events behind that keep queueing more after
// this test (the last of its run) has returned.
TEST(GuiHarness, DISABLED_LeavesEventsComingBehind) {
    auto* left = new BusyTimer;  // lives on past the test, as a forgotten timer would
    left->Start();
}

TEST(GuiHarness, EventsThatKeepComingAfterTheLastTestFailTheRun) {
    const platform::ChildResult r = testsupport::RunChildWithin(
        "/proc/self/exe", {"--gtest_filter=GuiHarness.DISABLED_LeavesEventsComingBehind", "--gtest_also_run_disabled_tests"},
        wxGetCwd().utf8_string(), "the child run of GuiHarness.DISABLED_LeavesEventsComingBehind", 120000);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("after the tests: waited 10000 ms for the event queue to empty"), std::string::npos)
        << r.output;
}
