#include "tests/support/WindowManager.h"

#include "tests/support/GuiTestSupport.h"
#include "tests/support/TestGroups.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Windows of other clients may go while they are looked at: an error about one that is gone
// is no fault of the test. Queries go through this, which waits for the server's answers.
class XErrorsIgnored {
public:
    explicit XErrorsIgnored(Display* display) : m_display(display) {
        XSync(m_display, False);
        m_previous = XSetErrorHandler(IgnoreXError);
    }
    ~XErrorsIgnored() {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    XErrorsIgnored(const XErrorsIgnored&) = delete;
    XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
};

Window FindWindowTitled(Display* display, Window w, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, w, &name) && name) {
        const bool same = std::strcmp(name, title) == 0;
        XFree(name);
        if (same) return w;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindWindowTitled(display, children[i], title);
    if (children) XFree(children);
    return found;
}

// Whether `w` is a window on the screen now: a window manager that ended leaves its
// announcement on the root window, naming a window that is gone.
bool IsTopWindow(Display* display, Window w) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) found = children[i] == w;
    if (children) XFree(children);
    return found;
}

// Waits at most `timeoutMs` for the child `pid` to end; true once it has and is reaped.
bool Reaped(pid_t pid, int timeoutMs) {
    for (int waited = 0;; waited += 5) {
        const pid_t r = waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (waited >= timeoutMs) return false;
        wxMilliSleep(5);
    }
}

}  // namespace

namespace testsupport {

WindowManager::WindowManager(const char* file, int line) : m_file(file), m_line(line) {
    // In a run of several tests, a click after the manager started once failed to give the
    // focus under load: such a test runs alone (the list in tests/CMakeLists.txt).
    if (GroupTests() > 1)
        ADD_FAILURE_AT(file, line) << "a test that starts a window manager runs alone: name it among the tests "
                                      "run alone in tests/CMakeLists.txt (this run holds "
                                   << GroupTests() << " tests)";
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    char name[] = "openbox";
    char noSession[] = "--sm-disable";
    char* argv[] = {name, noSession, nullptr};
    if (posix_spawnp(&m_pid, name, &quiet, nullptr, argv, environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
}

WindowManager::~WindowManager() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    if (!Reaped(m_pid, 10000)) {
        ADD_FAILURE_AT(m_file, m_line) << "openbox did not end within 10000 ms of being asked to; killed";
        kill(m_pid, SIGKILL);
        if (!Reaped(m_pid, 10000)) ADD_FAILURE_AT(m_file, m_line) << "openbox did not end within 10000 ms of being killed";
    }
    // The manager moved the keyboard focus last, later than any input the toolkit has seen,
    // and the X server ignores a focus request stamped with an older time: the toolkit could
    // no longer give a window the focus until the user pressed something. A click on a
    // window of the program gives it a newer time; the pointer goes back where it was.
    const wxPoint pointer = wxGetMousePosition();
    // As wide as the screen: whatever the ended manager left where, the click lands on it.
    auto* spot = new wxFrame(nullptr, wxID_ANY, "focus time", wxPoint(0, 0), wxGetDisplaySize(),
                             wxFRAME_NO_TASKBAR | wxBORDER_NONE);
    bool clicked = false;
    spot->Bind(wxEVT_LEFT_UP, [&clicked](wxMouseEvent&) { clicked = true; });
    EXPECT_TRUE(ShowAndWait(spot));
    wxUIActionSimulator sim;
    spot->Raise();  // the windows the manager gave back may lie above a new one
    DrainEvents();
    EXPECT_TRUE(MovePointer(sim, spot->ClientToScreen(wxPoint(30, 30))));
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return clicked; }, "a click after the window manager ended"));
    // Moved back while a window of the program is still there: the simulated motion goes
    // through one (without any, GTK complains on standard error).
    EXPECT_TRUE(MovePointer(sim, pointer));
    spot->Destroy();
    DrainEvents();
}

::testing::AssertionResult WindowManager::Running() const {
    if (m_pid <= 0) return ::testing::AssertionFailure() << "openbox cannot be started";
    auto* display = static_cast<Display*>(wxGetX11Display());
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::testing::AssertionResult announced = WaitFor(
        [&] {
            XErrorsIgnored quiet(display);
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const bool set = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                                XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                             count == 1 && data && IsTopWindow(display, *reinterpret_cast<Window*>(data));
            if (data) XFree(data);
            return set;
        },
        "openbox to run");
    if (!announced) return announced;
    // openbox announces itself before it manages windows, and passes over a window mapped
    // while it still starts (one in a test program that ran a manager before): a window of
    // its own, mapped again now and then until the manager has framed it, shows that it
    // manages what maps from now on.
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 16, 16, 0, 0, 0);
    XStoreName(display, probe, "window manager probe");
    wxStopWatch mapped;
    XMapWindow(display, probe);
    XFlush(display);
    const ::testing::AssertionResult framed = WaitFor(
        [&] {
            XErrorsIgnored quiet(display);
            Window top = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            const bool queried = XQueryTree(display, probe, &top, &parent, &children, &count);
            if (children) XFree(children);
            if (queried && parent != root) return true;
            if (mapped.Time() > 500) {
                XMapWindow(display, probe);
                mapped.Start();
            }
            return false;
        },
        "openbox to frame a window");
    XDestroyWindow(display, probe);
    XSync(display, False);
    return framed;
}

wxSize XWindowSize(const char* title) {
    auto* display = static_cast<Display*>(wxGetX11Display());
    XErrorsIgnored quiet(display);
    const Window w = FindWindowTitled(display, DefaultRootWindow(display), title);
    if (!w) return wxSize(0, 0);
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, w, &root, &x, &y, &width, &height, &border, &depth)) return wxSize(0, 0);
    return wxSize(int(width), int(height));
}

bool IsFramed(const char* title) {
    auto* display = static_cast<Display*>(wxGetX11Display());
    XErrorsIgnored quiet(display);
    const Window w = FindWindowTitled(display, DefaultRootWindow(display), title);
    if (!w) return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent != root;
}

bool ResizeFromOutside(const char* title, const wxSize& inside) {
    auto* display = static_cast<Display*>(wxGetX11Display());
    XErrorsIgnored quiet(display);
    const Window w = FindWindowTitled(display, DefaultRootWindow(display), title);
    if (!w) return false;
    XResizeWindow(display, w, unsigned(inside.x), unsigned(inside.y));
    XFlush(display);
    return true;
}

namespace {

// The child of the root window that holds the top-level window titled `title`: the window
// manager's frame around it where one runs; 0 when there is no such window.
Window OuterWindow(Display* display, const char* title) {
    const Window root = DefaultRootWindow(display);
    Window w = FindWindowTitled(display, root, title);
    if (!w) return 0;
    for (;;) {
        Window top = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &top, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root || !parent) return w;
        w = parent;
    }
}

}  // namespace

wxRect OuterRect(const char* title) {
    auto* display = static_cast<Display*>(wxGetX11Display());
    XErrorsIgnored quiet(display);
    const Window w = OuterWindow(display, title);
    if (!w) return wxRect();
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a)) return wxRect();
    return wxRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
}

bool StackedAbove(const char* upper, const char* lower) {
    auto* display = static_cast<Display*>(wxGetX11Display());
    XErrorsIgnored quiet(display);
    const Window a = OuterWindow(display, upper);
    const Window b = OuterWindow(display, lower);
    if (!a || !b || a == b) return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    // The root's children come bottom first.
    int at = -1, bt = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == a) at = int(i);
        if (children[i] == b) bt = int(i);
    }
    if (children) XFree(children);
    return at >= 0 && bt >= 0 && at > bt;
}

::testing::AssertionResult ManagerCaughtUp(int timeoutMs) {
    auto* display = static_cast<Display*>(wxGetX11Display());
    if (!display) return ::testing::AssertionFailure() << "no X display";
    // The manager answers a request for the frame extents of a window it does not manage by
    // setting them on that window; it handles requests in the order they came.
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XSelectInput(display, probe, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync(display, False);
    auto answered = [&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool has = XGetWindowProperty(display, probe, extents, 0, 4, False, AnyPropertyType, &type, &format,
                                            &count, &after, &data) == Success &&
                         type != None;
        if (data) XFree(data);
        return has;
    };
    const bool done = PumpUntil(answered, timeoutMs);
    XDestroyWindow(display, probe);
    XSync(display, False);
    if (!done)
        return ::testing::AssertionFailure() << "waited " << timeoutMs
                                             << " ms for the window manager to answer a request sent after the others";
    // What it did for the earlier requests reaches the toolkit as events.
    DrainEvents(timeoutMs);
    return ::testing::AssertionSuccess();
}

std::string ActiveWindowTitle() {
    auto* display = static_cast<Display*>(wxGetX11Display());
    if (!display) return std::string();
    XErrorsIgnored quiet(display);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window w = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1)
        w = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    if (w == None) return std::string();
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

}  // namespace testsupport
