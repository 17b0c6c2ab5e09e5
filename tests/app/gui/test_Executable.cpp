// The real program under the test display: it starts without a configuration file, opens
// the project named on its command line (its title names it), quits through the Q key and
// the Yes of its question with exit code 0, and leaves its configuration file behind; a
// name on the command line that is not UTF-8 is told once instead.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <wx/process.h>
#include <wx/stream.h>
#include <wx/txtstrm.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "tests/app/gui/ExpectedFiles.h"
#include "tests/support/TestFiles.h"
#include "tools/DemoSequence.h"

namespace {

class WatchedProcess : public wxProcess {
public:
    bool ended = false;
    int status = -1;
    void OnTerminate(int, int code) override {
        ended = true;
        status = code;
    }
};

std::string FindProgram() {
    namespace fs = std::filesystem;
    const fs::path testDir =
        fs::path(std::string(wxStandardPaths::Get().GetExecutablePath().utf8_str())).parent_path();
    for (const fs::path& p : {testDir.parent_path() / "pelthorn3", testDir / "pelthorn3"})
        if (fs::exists(p)) return p.string();
    return std::string();
}

// Another process's windows are reached through Xlib and the XTEST extension, loaded at
// run time so that the test links nothing more than the program does.
class XInput {
public:
    XInput() {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return;
        open_ = reinterpret_cast<decltype(open_)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<decltype(close_)>(dlsym(x11_, "XCloseDisplay"));
        query_ = reinterpret_cast<decltype(query_)>(dlsym(x11_, "XQueryTree"));
        fetch_ = reinterpret_cast<decltype(fetch_)>(dlsym(x11_, "XFetchName"));
        free_ = reinterpret_cast<decltype(free_)>(dlsym(x11_, "XFree"));
        focus_ = reinterpret_cast<decltype(focus_)>(dlsym(x11_, "XSetInputFocus"));
        keycode_ = reinterpret_cast<decltype(keycode_)>(dlsym(x11_, "XKeysymToKeycode"));
        sync_ = reinterpret_cast<decltype(sync_)>(dlsym(x11_, "XSync"));
        attrs_ = reinterpret_cast<decltype(attrs_)>(dlsym(x11_, "XGetWindowAttributes"));
        focused_ = reinterpret_cast<decltype(focused_)>(dlsym(x11_, "XGetInputFocus"));
        fake_ = reinterpret_cast<decltype(fake_)>(dlsym(xtst_, "XTestFakeKeyEvent"));
        atom_ = reinterpret_cast<decltype(atom_)>(dlsym(x11_, "XInternAtom"));
        property_ = reinterpret_cast<decltype(property_)>(dlsym(x11_, "XGetWindowProperty"));
        if (open_ && close_ && query_ && fetch_ && free_ && focus_ && keycode_ && sync_ && attrs_ &&
            focused_ && fake_ && atom_ && property_)
            display_ = open_(nullptr);
        if (display_) {
            netName_ = atom_(display_, "_NET_WM_NAME", False);
            utf8_ = atom_(display_, "UTF8_STRING", False);
        }
    }
    ~XInput() {
        if (display_) close_(display_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    bool Ok() const { return display_ != nullptr; }

    /// The size of `w` (its client area, without the window manager's frame).
    wxSize Size(Window w) {
        XWindowAttributes a;
        if (!attrs_(display_, w, &a)) return wxSize();
        return wxSize(a.width, a.height);
    }

    /// A mapped window whose name satisfies `match`, searched from the root; 0 when none.
    Window FindWindow(const std::function<bool(const std::string&)>& match) {
        return Find(DefaultRootWindow(display_), match);
    }
    /// Gives `w` the keyboard (when it is still on screen).
    void Focus(Window w) {
        XWindowAttributes a;
        if (attrs_(display_, w, &a) && a.map_state == IsViewable) focus_(display_, w, RevertToParent, CurrentTime);
        sync_(display_, False);
    }
    /// Whether the keyboard goes to `w` or to a window inside it.
    bool HasKeyboard(Window w) {
        Window focus = 0;
        int revert = 0;
        focused_(display_, &focus, &revert);
        const Window root = DefaultRootWindow(display_);
        // None and PointerRoot are no window of ours
        while (focus != None && focus != PointerRoot && focus != root) {
            if (focus == w) return true;
            Window rootOut, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!query_(display_, focus, &rootOut, &parent, &children, &count)) return false;
            if (children) free_(children);
            focus = parent;
        }
        return false;
    }
    /// Types the key `sym` where the keyboard goes.
    void Press(KeySym sym) {
        const unsigned code = keycode_(display_, sym);
        fake_(display_, code, True, CurrentTime);
        fake_(display_, code, False, CurrentTime);
        sync_(display_, False);
    }

private:
    /// The window's name in UTF-8 as the toolkit sets it (_NET_WM_NAME), else its WM_NAME
    /// (which holds no title beyond Latin-1); false when it has neither.
    bool Name(Window w, std::string& name) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* bytes = nullptr;
        if (property_(display_, w, netName_, 0, 4096, False, utf8_, &type, &format, &count, &after, &bytes) ==
                Success &&
            bytes) {
            const bool found = type == utf8_ && format == 8;
            if (found) name.assign(reinterpret_cast<const char*>(bytes), count);
            free_(bytes);
            if (found) return true;
        }
        char* fetched = nullptr;
        if (!fetch_(display_, w, &fetched) || !fetched) return false;
        name = fetched;
        free_(fetched);
        return true;
    }

    Window Find(Window w, const std::function<bool(const std::string&)>& match) {
        std::string n;
        if (Name(w, n)) {
            XWindowAttributes a;
            if (match(n) && attrs_(display_, w, &a) && a.map_state == IsViewable) return w;
        }
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!query_(display_, w, &root, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) found = Find(children[i], match);
        if (children) free_(children);
        return found;
    }

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    Display* display_ = nullptr;
    Display* (*open_)(const char*) = nullptr;
    int (*close_)(Display*) = nullptr;
    Status (*query_)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    Status (*fetch_)(Display*, Window, char**) = nullptr;
    int (*free_)(void*) = nullptr;
    int (*focus_)(Display*, Window, int, Time) = nullptr;
    KeyCode (*keycode_)(Display*, KeySym) = nullptr;
    int (*sync_)(Display*, Bool) = nullptr;
    Status (*attrs_)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*focused_)(Display*, Window*, int*) = nullptr;
    int (*fake_)(Display*, unsigned, Bool, unsigned long) = nullptr;
    Atom (*atom_)(Display*, const char*, Bool) = nullptr;
    int (*property_)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                     unsigned char**) = nullptr;
    Atom netName_ = 0;
    Atom utf8_ = 0;
};

/// Starts `program` with one argument from the source folder (the program's data folders),
/// told to `process` when it ends; returns its process id, 0 when it did not start.
/// `environment` is set on top of the test's own.
long Start(const std::string& program, const std::string& argument, WatchedProcess* process,
           const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    wxExecuteEnv env;
    env.cwd = PT_SOURCE_DIR;
    wxGetEnvMap(&env.env);
    for (const auto& [name, value] : environment) env.env[wxString::FromUTF8(name)] = wxString::FromUTF8(value);
    const char* const argv[] = {program.c_str(), argument.c_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC, process, &env);
}

/// Quits the program as a user does: Q on its main window `frame`, then Return on the
/// "Really Quit ?" box ("Query") it asks with, and waits until the program has ended. Each
/// key waits until its window has the keyboard, and a failure names the step that did not
/// happen. `poll` runs at every pass of every wait (it reads what the program prints).
::testing::AssertionResult QuitWithQ(XInput& x, Window frame, const WatchedProcess& process,
                                     const std::function<void()>& poll) {
    auto query = [&x] { return x.FindWindow([](const std::string& n) { return n == "Query"; }); };
    auto until = [&](const std::function<bool()>& done, int timeoutMs) {
        return testsupport::PumpUntil([&] { poll(); return done(); }, timeoutMs);
    };
    constexpr int kStepMs = 20000;
    x.Focus(frame);
    if (!until([&] { return process.ended || x.HasKeyboard(frame); }, kStepMs))
        return ::testing::AssertionFailure() << "the main window did not take the keyboard within " << kStepMs
                                             << " ms";
    if (process.ended) return ::testing::AssertionFailure() << "the program ended before Q was typed";

    // The window may have the keyboard before the toolkit has settled its focus inside it
    // (the sequence is still being read): Q again while no question comes.
    Window question = 0;
    int typed = 0;
    while (typed < 8 && !process.ended) {
        if (!x.HasKeyboard(frame)) {
            x.Focus(frame);
            if (!until([&] { return process.ended || x.HasKeyboard(frame); }, kStepMs))
                return ::testing::AssertionFailure() << "the main window lost the keyboard and did not take it back";
        }
        x.Press(XK_q);
        ++typed;
        if (until([&] { return process.ended || (question = query()) != 0; }, 5000)) break;
    }
    if (process.ended) return ::testing::AssertionFailure() << "the program ended without asking \"Really Quit ?\"";
    if (!question)
        return ::testing::AssertionFailure() << "Q typed " << typed
                                             << " times on the main window did not ask \"Really Quit ?\"";

    // A busy machine may map the box before it takes keys: answer again while it stands.
    int answered = 0;
    while (answered < 6 && question && !process.ended) {
        x.Focus(question);
        if (!until([&] { return process.ended || !query() || x.HasKeyboard(question); }, kStepMs))
            return ::testing::AssertionFailure() << "the \"Query\" box did not take the keyboard within " << kStepMs
                                                 << " ms";
        if (process.ended || !query()) break;
        x.Press(XK_Return);
        ++answered;
        if (until([&] { return process.ended || query() == 0; }, 5000)) break;
        question = query();
    }
    if (!process.ended) question = query();
    if (question && !process.ended)
        return ::testing::AssertionFailure() << "Return typed " << answered
                                             << " times on the \"Query\" box did not answer it";
    if (!until([&] { return process.ended; }, 30000))
        return ::testing::AssertionFailure() << "the question was answered, but the program did not quit";
    return ::testing::AssertionSuccess();
}

// A program that did not quit is killed, and the test fails.
// Appends what the program has written to its standard output and error so far.
void DrainOutput(WatchedProcess& process, std::string& terminal) {
    for (wxInputStream* in : {process.GetInputStream(), process.GetErrorStream()}) {
        char buffer[4096];
        while (in && in->CanRead()) {
            in->Read(buffer, sizeof buffer);
            terminal.append(buffer, in->LastRead());
            if (in->LastRead() == 0) break;
        }
    }
}

void KillUnquitProgram(long pid, WatchedProcess& process) {
    wxProcess::Kill(pid, wxSIGKILL);
    EXPECT_TRUE(testsupport::WaitFor([&] { return process.ended; }, "the killed program to end"));
    ADD_FAILURE() << "the program did not quit";
}

// A private copy of the program in a new temporary folder, so that the configuration file
// beside it lands there, and the test display's windows reached through `x`. Skipped when
// the program is not built.
class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string program = FindProgram();
        if (program.empty()) GTEST_SKIP() << "pelthorn3 is not built beside the tests";
        ASSERT_TRUE(x.Ok()) << "no X display, or libX11 / libXtst missing";
        std::filesystem::copy_file(program, copy);
    }

    /// Starts the copy on the project "scene.ptp" of the temporary folder, named on the
    /// command line by `argumentFor`(the project's absolute path, the folder the program
    /// starts in); checks that the title names the project by `project` (its absolute path
    /// as the program sees it), then quits with Q and checks the configuration file written
    /// at Quit.
    /// `folder`: the project's folder under the temporary one ("" that folder itself);
    /// `environment`: set for the program on top of the test's.
    void OpenCommandLineProjectAndQuitWithQ(
        const std::function<std::string(const std::string& project, const std::string& startFolder)>& argumentFor,
        const std::string& folder = std::string(),
        const std::vector<std::pair<std::string, std::string>>& environment = {});

    XInput x;
    testsupport::TempDir dir;
    const std::string copy = dir.File("pelthorn3");
};

void Executable::OpenCommandLineProjectAndQuitWithQ(
    const std::function<std::string(const std::string& project, const std::string& startFolder)>& argumentFor,
    const std::string& folder, const std::vector<std::pair<std::string, std::string>>& environment) {
    namespace fs = std::filesystem;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    if (!folder.empty()) fs::create_directories(dir.File(folder));
    // The path as the program sees it: the working folder it gets has its links resolved.
    const std::string project =
        ((fs::canonical(dir.Path()) / (folder.empty() ? std::string(".") : folder)).lexically_normal() / "scene.ptp")
            .string();
    testsupport::WriteFile(project,
                           "LastOpenedFilePTP=/elsewhere/scene.ptp\r\nTimeMaxFrame=123\r\n");

    auto* process = new WatchedProcess;
    const long pid = Start(copy, argumentFor(project, fs::canonical(PT_SOURCE_DIR).string()), process, environment);
    ASSERT_GT(pid, 0);

    const std::string title = "Pelthorn3 - " + project;
    Window frame = 0;
    auto named = [this](const std::string& name) {
        return x.FindWindow([&name](const std::string& n) { return n == name; });
    };
    EXPECT_TRUE(testsupport::WaitFor([&] { return process->ended || (frame = named(title)) != 0; },
                                     "a window titled \"" + title + "\"", 30000));
    EXPECT_NE(frame, 0u) << "no window titled \"" << title << "\"";
    EXPECT_FALSE(fs::exists(cfg)) << "starting writes no configuration";

    if (frame) {
        EXPECT_TRUE(QuitWithQ(x, frame, *process, [] {}));
    }
    if (!process->ended) {
        KillUnquitProgram(pid, *process);
    } else {
        EXPECT_EQ(process->status, 0);
        // Quit wrote the configuration; "LastOpenedFilePTP=" is the opened file, not the
        // path written inside it
        EXPECT_EQ(testsupport::ReadFile(cfg), shelltest::ConfigFile(project));
    }
    delete process;
}

}  // namespace

TEST_F(Executable, StartsOpensCommandLineProjectAndQuitsWithQ) {
    OpenCommandLineProjectAndQuitWithQ([](const std::string& project, const std::string&) { return project; });
}

// "pelthorn3 demo/demo.ptp": the project's path is kept absolute, in the title and in the
// configuration file, so the next start from another folder still finds it.
TEST_F(Executable, ProjectNamedRelativeToTheStartFolderIsKeptAbsolute) {
    OpenCommandLineProjectAndQuitWithQ([](const std::string& project, const std::string& startFolder) {
        const std::string relative = std::filesystem::path(project).lexically_relative(startFolder).string();
        EXPECT_FALSE(relative.empty() || relative[0] == '/') << relative;
        return relative;
    });
}

// A name is the bytes the user gave: under the C locale, a project in a folder named in
// UTF-8 ("é 日本") opens from the command line as it does through Ctrl+O.
TEST_F(Executable, NonAsciiProjectNameOpensUnderTheCLocale) {
    OpenCommandLineProjectAndQuitWithQ([](const std::string& project, const std::string&) { return project; },
                                       "\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", {{"LANG", "C"}, {"LC_ALL", "C"}});
}

// A name whose bytes are not UTF-8 (a Latin-1 "é") cannot be kept as the program keeps
// names: it is told once, on the terminal and in a box, with its stray byte written out,
// and nothing is opened; the program goes on and quits as usual.
TEST_F(Executable, ANameThatIsNotUtf8IsToldOnce) {
    const std::string project = dir.File("lat\xe9.ptp");
    testsupport::WriteFile(project, "TimeMaxFrame=123\r\n");
    auto* process = new WatchedProcess;
    process->Redirect();
    const long pid = Start(copy, project, process, {{"LANG", "C"}, {"LC_ALL", "C"}});
    ASSERT_GT(pid, 0);
    std::string terminal;
    auto drain = [&] { DrainOutput(*process, terminal); };
    auto named = [this](const char* name) {
        return x.FindWindow([name](const std::string& n) { return n == name; });
    };
    Window box = 0;
    EXPECT_TRUE(testsupport::WaitFor([&] { drain(); return process->ended || (box = named("Warning")) != 0; },
                                     "a \"Warning\" box", 30000));
    const std::string told = "its name \"" + dir.File("lat") + "\\xE9.ptp\" is not UTF-8 text";
    size_t count = 0;
    for (size_t at = terminal.find(told); at != std::string::npos; at = terminal.find(told, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << "on the terminal:\n" << terminal;
    if (box) {
        // Answered as a user does; a busy machine may map the box before it takes keys.
        EXPECT_TRUE(testsupport::WaitFor([&] {
            if (!named("Warning")) return true;
            x.Focus(box);
            if (x.HasKeyboard(box)) x.Press(XK_Return);
            return testsupport::PumpUntil([&] { return !named("Warning"); }, 1000);
        }, "the box to be answered", 30000));
    }
    Window frame = 0;
    EXPECT_TRUE(testsupport::WaitFor([&] { return process->ended || (frame = named("Pelthorn 3 v 0.82")) != 0; },
                                     "the main window with no project in its title", 30000));
    if (frame) {
        EXPECT_TRUE(QuitWithQ(x, frame, *process, drain));
    }
    if (!process->ended) KillUnquitProgram(pid, *process);
    drain();
    EXPECT_EQ(terminal.find(told, terminal.find(told) + 1), std::string::npos) << "told twice:\n" << terminal;
    EXPECT_EQ(testsupport::ReadFile(project), "TimeMaxFrame=123\r\n");
    delete process;
}

// As a user starts it from a terminal: at the size it takes on the test display, with a
// snapshot sequence named on its command line. It opens a whole window, and nothing of
// GTK's (warnings, criticals, pixman's complaints) reaches the terminal.
TEST_F(Executable, StartsWholeAndQuietOnTheTerminal) {
    DemoSequenceOptions demo;
    demo.frames = 2;
    demo.particles = 3000;
    demo.grammar.dataType = SNAPSHOT_BINARY;
    demo.box = 4;
    std::string error;
    ASSERT_TRUE(DemoSequence_cls(demo).WriteAll(dir.File("demo"), error)) << error;
    const std::string first = dir.File("demo/" + demo.FileName(0));

    auto* process = new WatchedProcess;
    process->Redirect();
    const long pid = Start(copy, first, process);
    ASSERT_GT(pid, 0);

    std::string terminal;
    auto drain = [&] { DrainOutput(*process, terminal); };
    Window frame = 0;
    ASSERT_TRUE(testsupport::WaitFor([&] {
        drain();
        return process->ended ||
               (frame = x.FindWindow([](const std::string& n) { return n == "Pelthorn 3 v 0.82"; })) != 0;
    }, "the main window", 30000));
    ASSERT_NE(frame, 0u) << "no main window";
    // The program runs a while as a user first sees it (the sequence is read and drawn, the
    // views settle), so that what its drawing prints is on the terminal: a time, not a state.
    if (testsupport::PumpUntil([&] { drain(); return process->ended; }, 2500))
        ADD_FAILURE() << "the program ended by itself:\n" << terminal;
    const wxSize size = x.Size(frame);
    EXPECT_GE(size.x, 1000) << "the window is " << size.x << " x " << size.y;
    EXPECT_GE(size.y, 600) << "the window is " << size.x << " x " << size.y;

    EXPECT_TRUE(QuitWithQ(x, frame, *process, drain));
    if (!process->ended) KillUnquitProgram(pid, *process);
    drain();
    for (const char* noise : {"Gtk-", "GLib-", "pixman", "Pango-", "GdkPixbuf-"})
        EXPECT_EQ(terminal.find(noise), std::string::npos) << "on the terminal:\n" << terminal;
    delete process;
}
