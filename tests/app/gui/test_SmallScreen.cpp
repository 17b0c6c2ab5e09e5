// The main window on a 1024 x 768 screen under a window manager: at start and maximized it
// lies within the screen's usable area, with its close box, every notebook tab and the
// playback bar's stop button on the screen, and GTK says nothing on standard error. The
// screen is an X server of the test's own; the program runs on it in a child of this test.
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
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "app/gui/TopHalfPanel.h"
#include "platform/ChildProcess.h"
#include "tests/support/ChildWithin.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/PlayCtrlGUI.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A virtual X server of 1024 x 768 pixels; it ends with the object.
class SmallXServer {
public:
    /// `file` and `line` are the caller's; leave them out.
    explicit SmallXServer(const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : m_file(file), m_line(line) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // the server writes its number there
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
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
    SmallXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    platform::ChildResult r;
    {
        // The child runs on the small screen, not on a display of ctest's pool.
        EnvChange display("DISPLAY", server.Display().c_str());
        EnvChange pooled("CTEST_RESOURCE_GROUP_COUNT", nullptr);
        EnvChange grouped("PT_GROUP_TESTS", nullptr);  // the child runs one test of its own
        r = testsupport::RunChildWithin("/proc/self/exe",
                                        {"--gtest_filter=SmallScreen.DISABLED_TheFrameFitsTheScreenAtStartAndMaximized",
                                         "--gtest_also_run_disabled_tests"},
                                        wxGetCwd().utf8_string(), "the child run of the test on the small screen",
                                        300000);
    }
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}
