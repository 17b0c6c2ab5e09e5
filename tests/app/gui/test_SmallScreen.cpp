// The main window on a 1024 x 768 screen under a window manager: at start and maximized it
// lies within the screen's usable area, with its close box, every notebook tab and the
// playback bar's stop button on the screen, and GTK says nothing on standard error. Each
// dialog on that screen lies within the usable area, with no control over another and
// every control within reach. The screen is an X server of the test's own; the program
// runs on it in a child of this test.
#include "tests/app/gui/MenuDialogs.h"
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/StderrCapture.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/bmpbuttn.h>
#include <wx/control.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "app/gui/TopHalfPanel.h"
#include "common/CommandIds.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/DialogEXKey.h"
#include "view/gui/ImgSequence.h"
#include "view/gui/ImgSequenceGUI.h"
#include "platform/ChildProcess.h"
#include "tests/support/ChildWithin.h"
#include "tests/support/ChildWithin.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/PlayCtrlGUI.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A virtual X server of 1024 x 768 pixels (or of the size given); it ends with the object.
class SmallXServer {
public:
    /// `file` and `line` are the caller's; leave them out.
    explicit SmallXServer(wxSize size = wxSize(kScreenWidth, kScreenHeight), const char* file = __builtin_FILE(),
                          int line = __builtin_LINE())
        : m_file(file), m_line(line) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // the server writes its number there
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string screen = std::to_string(size.x) + "x" + std::to_string(size.y) + "x24";
        std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // The number comes once the server takes clients (20 s at most on a loaded machine).
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        for (int waited = 0; m_pid > 0 && waited < 20000 && number.find('\n') == std::string::npos;) {
            const int r = poll(&p, 1, 100);
            if (r < 0 && errno != EINTR) break;
            if (r <= 0) {
                waited += 100;
                continue;
            }
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        const std::string digits = number.substr(0, number.find('\n'));
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) m_display = ":" + digits;
    }
    // A server that does not end within 10 s of the request fails the test that made it and
    // is killed; one that is not gone 10 s after that is left behind.
    ~SmallXServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        if (Reaped(10000)) return;
        ADD_FAILURE_AT(m_file, m_line) << "waited 10000 ms for the small screen's Xvfb to end; it is killed";
        kill(m_pid, SIGKILL);
        if (!Reaped(10000)) ADD_FAILURE_AT(m_file, m_line) << "waited 10000 ms for the killed Xvfb to end";
    }
    SmallXServer(const SmallXServer&) = delete;
    SmallXServer& operator=(const SmallXServer&) = delete;
    /// ":<number>", or "" when the server did not start.
    const std::string& Display() const { return m_display; }

private:
    // Whether the server has ended and been reaped within `ms`.
    bool Reaped(int ms) {
        for (int waited = 0; waited <= ms; waited += 10) {
            const pid_t r = waitpid(m_pid, nullptr, WNOHANG);
            if (r == m_pid || (r < 0 && errno != EINTR)) return true;
            usleep(10000);
        }
        return false;
    }
    pid_t m_pid = -1;
    std::string m_display;
    const char* m_file;  // where the test made the server
    int m_line;
};

// An environment variable changed for a while, put back as it was.
class EnvChange {
public:
    EnvChange(const char* name, const char* value) : m_name(name), m_had(wxGetEnv(name, &m_old)) {
        if (value)
            wxSetEnv(name, value);
        else
            wxUnsetEnv(name);
    }
    ~EnvChange() {
        if (m_had)
            wxSetEnv(m_name, m_old);
        else
            wxUnsetEnv(m_name);
    }
    EnvChange(const EnvChange&) = delete;
    EnvChange& operator=(const EnvChange&) = delete;

private:
    const char* m_name;
    wxString m_old;
    bool m_had;
};

::testing::AssertionResult Inside(const wxRect& outer, const wxRect& r) {
    if (!r.IsEmpty() && outer.Contains(r)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height
                                         << " is not inside (" << outer.x << ", " << outer.y << ") " << outer.width
                                         << " x " << outer.height;
}

// The right end of tab `page` of `book` in screen pixels, found where the notebook tells
// which tab a point lies on; -1 when no point of the notebook shows that tab.
int TabRightOnScreen(wxNotebook* book, int page) {
    const wxSize size = book->GetSize();
    int right = -1;
    for (int y = 1; y < std::min(size.y, 40); y += 3)
        for (int x = 0; x < size.x; ++x) {
            long flags = 0;
            if (book->HitTest(wxPoint(x, y), &flags) == page) right = std::max(right, x);
        }
    return right < 0 ? -1 : book->GetScreenPosition().x + right;
}

// What the user sees of the main window: the frame with its title bar inside the usable area,
// the stop button at the right end of the playback bar and every tab of the notebooks on the
// screen.
void ExpectWholeOnTheScreen(Shell& shell) {
    const wxRect screen(0, 0, kScreenWidth, kScreenHeight);
    const wxRect area = wxGetClientDisplayRect();
    const wxRect outer = testsupport::OuterRect(shell.frame->GetTitle().utf8_str());
    EXPECT_TRUE(Inside(area, outer)) << "the frame with the window manager's title bar and close box";

    ParamGUICtrl_cls* params = ParamGUICtrl_cls::Of(shell.core->GetTimeCtrl());
    ASSERT_NE(params, nullptr);
    PlayCtrlGUI_cls* bar = params->playBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->abort->IsShownOnScreen());
    EXPECT_TRUE(Inside(screen, bar->abort->GetScreenRect())) << "the stop button";
    EXPECT_TRUE(Inside(bar->GetScreenRect(), bar->abort->GetScreenRect())) << "the stop button within its bar";
    // Every control of the bar shows whole inside the bar, none over another.
    std::vector<wxRect> seen;
    for (wxWindow* c : bar->GetChildren()) {
        if (!c->IsShown()) continue;
        const wxRect r = c->GetScreenRect();
        EXPECT_TRUE(Inside(bar->GetScreenRect(), r)) << c->GetClassInfo()->GetClassName() << " " << c->GetLabel();
        EXPECT_GE(c->GetSize().x, c->GetEffectiveMinSize().x) << c->GetClassInfo()->GetClassName() << " " << c->GetLabel();
        for (const wxRect& other : seen) EXPECT_FALSE(other.Intersects(r)) << c->GetLabel() << " lies over a neighbour";
        seen.push_back(r);
    }

    TopHalfPanel_cls* top = shell.frame->GetTopPanel();
    for (wxNotebook* book : {top->AttribBook(), top->OptionBook(), top->FilterBook()}) {
        for (size_t page = 0; page < book->GetPageCount(); ++page) {
            const int right = TabRightOnScreen(book, int(page));
            EXPECT_GE(right, 0) << "tab \"" << book->GetPageText(page) << "\" shows nowhere";
            EXPECT_LT(right, kScreenWidth) << "tab \"" << book->GetPageText(page) << "\" ends off the screen";
        }
    }
}

std::string Named(const wxWindow* w) {
    wxString label = w->GetLabel();
    if (label.empty()) label = w->GetName();
    return std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str()) + " \"" + std::string(label.utf8_str()) + "\"";
}

// Shown siblings below `w` that lie over each other.
void ExpectNoOverlap(wxWindow* w) {
    std::vector<wxWindow*> shown;
    for (wxWindow* c : w->GetChildren())
        if (!c->IsTopLevel() && c->IsShown()) shown.push_back(c);
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const wxRect a = shown[i]->GetRect(), b = shown[j]->GetRect();
            EXPECT_FALSE(a.Intersects(b)) << Named(shown[i]) << " lies over " << Named(shown[j]);
        }
        ExpectNoOverlap(shown[i]);
    }
}

// The controls below `w` that the user works with: shown, enabled, taking the keyboard.
void CollectControls(wxWindow* w, std::vector<wxWindow*>& out) {
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel() || !c->IsShownOnScreen() || !c->IsEnabled()) continue;
        if (dynamic_cast<wxControl*>(c) && c->AcceptsFocusFromKeyboard())
            out.push_back(c);
        else
            CollectControls(c, out);
    }
}

// Each control of `dialog`, given the keyboard as Tab gives it, shows inside the dialog,
// and the pointer at its middle is on it: a click there reaches it.
void ExpectEveryControlWithinReach(wxTopLevelWindow* dialog) {
    std::vector<wxWindow*> controls;
    CollectControls(dialog, controls);
    EXPECT_FALSE(controls.empty());
    for (wxWindow* c : controls) {
        c->SetFocus();
        testsupport::DrainEvents();
        const wxRect inside(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
        const wxRect r = c->GetScreenRect();
        EXPECT_TRUE(Inside(inside, r)) << Named(c) << " in the dialog";
        const wxPoint middle(r.x + r.width / 2, r.y + r.height / 2);
        wxWindow* hit = wxFindWindowAtPoint(middle);
        bool onIt = false;
        for (wxWindow* h = hit; h && !onIt; h = h->GetParent()) onIt = h == c;
        EXPECT_TRUE(onIt) << "a click on the middle of " << Named(c) << " reaches " << (hit ? Named(hit) : "nothing");
    }
}

// Runs the disabled test `name` of this program in a child on a screen of its own, 1024 x 768
// unless another size is given.
void RunOnSmallScreen(const std::string& name, wxSize size = wxSize(kScreenWidth, kScreenHeight)) {
    SmallXServer server(size);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    platform::ChildResult r;
    {
        // The child runs on the small screen, not on a display of ctest's pool.
        EnvChange display("DISPLAY", server.Display().c_str());
        EnvChange pooled("CTEST_RESOURCE_GROUP_COUNT", nullptr);
        EnvChange grouped("PT_GROUP_TESTS", nullptr);  // the child runs one test of its own
        r = testsupport::RunChildWithin("/proc/self/exe", {"--gtest_filter=" + name, "--gtest_also_run_disabled_tests"},
                                        wxGetCwd().utf8_string(), "the child run of " + name + " on the small screen",
                                        300000);
    }
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

// Opens the dialog of `command` from the menus and waits until it shows in the window
// manager's frame; `dialog` is then the window shown besides the main window.
::testing::AssertionResult OpenInManagersFrame(Shell& shell, int command, wxTopLevelWindow*& dialog) {
    shell.Post(command);
    dialog = nullptr;
    return testsupport::WaitFor(
        [&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (w != shell.frame && w->IsShown()) dialog = static_cast<wxTopLevelWindow*>(w);
            return dialog && testsupport::IsFramed(dialog->GetTitle().utf8_str()) && testsupport::IsOnScreen(*dialog);
        },
        "the dialog to show in the window manager's frame");
}

}  // namespace

// Run only as a child of the test below, on its small screen.
TEST(SmallScreen, DISABLED_TheFrameFitsTheScreenAtStartAndMaximized) {
    ASSERT_EQ(wxGetDisplaySize(), wxSize(kScreenWidth, kScreenHeight)) << "not on the small screen";
    testsupport::WindowManager wm;
    ASSERT_TRUE(wm.Running());
    shelltest::StderrCapture capture;
    {
        TempDir dir;
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::IsFramed(shell.frame->GetTitle().utf8_str()); },
                                         "the window manager to frame the main window"));
        testsupport::DrainEvents();
        {
            SCOPED_TRACE("at start");
            ExpectWholeOnTheScreen(shell);
        }
        shell.frame->Maximize(true);
        EXPECT_TRUE(testsupport::WaitFor([&] { return shell.frame->IsMaximized(); }, "the frame to be maximized"));
        testsupport::DrainEvents();
        {
            SCOPED_TRACE("maximized");
            ExpectWholeOnTheScreen(shell);
        }
    }
    for (const std::string& m : capture.GtkComplaints()) ADD_FAILURE() << m;
    EXPECT_EQ(capture.All(), "") << "printed on standard error";
}

TEST(SmallScreen, TheFrameFitsA1024x768ScreenAtStartAndMaximized) {
    RunOnSmallScreen("SmallScreen.DISABLED_TheFrameFitsTheScreenAtStartAndMaximized");
}

// Run only as a child of the test below, on its small screen.
TEST(SmallScreen, DISABLED_EveryDialogFitsTheScreen) {
    ASSERT_EQ(wxGetDisplaySize(), wxSize(kScreenWidth, kScreenHeight)) << "not on the small screen";
    testsupport::WindowManager wm;
    ASSERT_TRUE(wm.Running());
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    // With a sequence loaded "Render Anim" can run: it has the keyboard when its dialog opens.
    std::string error;
    ASSERT_TRUE(shell.LoadDemoSequence(dir.File("seq"), 2, 100, error)) << error;
    // What each dialog must be, shown under the window manager.
    auto check = [&](wxTopLevelWindow* dialog, int command) {
        testsupport::DrainEvents();
        SCOPED_TRACE(std::string(dialog->GetTitle().utf8_str()));
        EXPECT_TRUE(Inside(wxGetClientDisplayRect(), testsupport::OuterRect(dialog->GetTitle().utf8_str())))
            << "the dialog with its title bar";
        // Shown under the window manager, a control of the dialog holds the keyboard (the
        // dialog's own choice where it has one) and no other field draws a selection.
        wxWindow* focus = nullptr;
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
                focus = wxWindow::FindFocus();
                return focus && focus != dialog && wxGetTopLevelParent(focus) == dialog;
            },
            "a control of the dialog to have the keyboard"));
        if (command == ID_SAVE_IMAGE_SEQUENCE) {
            EXPECT_EQ(focus, static_cast<wxWindow*>(shell.core->GetImgSequence()->gui->renderAnimButton))
                << "the keyboard is on " << (focus ? Named(focus) : "nothing");
        }
        std::function<void(wxWindow*)> noSelection = [&](wxWindow* w) {
            for (wxWindow* c : w->GetChildren()) {
                long from = 0, to = 0;
                if (auto* entry = dynamic_cast<wxTextEntry*>(c); entry && c != focus && c->IsShownOnScreen()) {
                    entry->GetSelection(&from, &to);
                    EXPECT_EQ(from, to) << Named(c) << " draws a selection without the keyboard";
                }
                noSelection(c);
            }
        };
        noSelection(dialog);
        // Each page of each notebook in turn.
        std::vector<wxNotebook*> books;
        std::function<void(wxWindow*)> findBooks = [&](wxWindow* w) {
            for (wxWindow* c : w->GetChildren()) {
                if (auto* b = dynamic_cast<wxNotebook*>(c)) books.push_back(b);
                findBooks(c);
            }
        };
        findBooks(dialog);
        ExpectNoOverlap(dialog);
        ExpectEveryControlWithinReach(dialog);
        for (wxNotebook* book : books)
            for (size_t page = 1; page < book->GetPageCount(); ++page) {
                SCOPED_TRACE("page \"" + std::string(book->GetPageText(page).utf8_str()) + "\"");
                book->SetSelection(page);
                testsupport::DrainEvents();
                ExpectNoOverlap(dialog);
                ExpectEveryControlWithinReach(dialog);
            }
    };
    for (const shelltest::MenuDialog& d : shelltest::ModelessDialogs()) {
        SCOPED_TRACE(d.title);
        wxTopLevelWindow* dialog = nullptr;
        ASSERT_TRUE(OpenInManagersFrame(shell, d.command, dialog));
        check(dialog, d.command);
        dialog->Hide();
        testsupport::DrainEvents();
    }
    // The scene settings dialog runs modal: checked inside its loop.
    SCOPED_TRACE(shelltest::SceneSettingsDialog().title);
    testsupport::SetModalAnswer(wxID_NONE);
    bool checked = false;
    {
        testsupport::ModalDialogDriver driver(
            [&](wxDialog& dialog) {
                EXPECT_TRUE(testsupport::WaitFor(
                    [&] { return testsupport::IsFramed(dialog.GetTitle().utf8_str()) && testsupport::IsOnScreen(dialog); },
                    "the dialog to show in the window manager's frame"));
                check(&dialog, shelltest::SceneSettingsDialog().command);
                checked = true;
                dialog.Close();
            },
            "the scene settings dialog", 120000);
        shell.Post(shelltest::SceneSettingsDialog().command);
    }
    testsupport::SetModalAnswer(wxID_OK);
    EXPECT_TRUE(checked);
}

TEST(SmallScreen, EveryDialogFitsA1024x768Screen) { RunOnSmallScreen("SmallScreen.DISABLED_EveryDialogFitsTheScreen"); }

// Run only as a child of the tests below, on their small screens.
TEST(SmallScreen, DISABLED_EveryDialogShownThreeTimesStaysInsideTheWorkArea) {
    testsupport::WindowManager wm;
    ASSERT_TRUE(wm.Running());
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    const wxRect area = wxGetClientDisplayRect();
    for (const shelltest::MenuDialog& d : shelltest::ModelessDialogs()) {
        SCOPED_TRACE(d.title);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE("shown " + std::to_string(round) + " times");
            wxTopLevelWindow* dialog = nullptr;
            ASSERT_TRUE(OpenInManagersFrame(shell, d.command, dialog));
            ASSERT_TRUE(testsupport::DrainEvents());
            const std::string title(dialog->GetTitle().utf8_str());
            SCOPED_TRACE(title);
            // The window manager's answers to what the dialog asked come in their own time.
            (void)testsupport::PumpUntil([&] { return area.Contains(testsupport::OuterRect(title.c_str())); }, 3000);
            EXPECT_TRUE(Inside(area, testsupport::OuterRect(title.c_str()))) << "the dialog with its title bar";
            if (auto* d = dynamic_cast<wxDialogEXKey*>(dialog))
                d->CloseDialog(wxID_CANCEL);
            else
                dialog->Hide();
            ASSERT_TRUE(testsupport::WaitFor([&] { return !dialog->IsShown(); }, "the dialog to close"));
            ASSERT_TRUE(testsupport::DrainEvents());
        }
    }
}

TEST(SmallScreen, EveryDialogShownThreeTimesFitsA1024x768Screen) {
    RunOnSmallScreen("SmallScreen.DISABLED_EveryDialogShownThreeTimesStaysInsideTheWorkArea");
}

TEST(SmallScreen, EveryDialogShownThreeTimesFitsAn800x600Screen) {
    RunOnSmallScreen("SmallScreen.DISABLED_EveryDialogShownThreeTimesStaysInsideTheWorkArea", wxSize(800, 600));
}
