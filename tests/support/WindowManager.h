// A window manager (openbox) on the test's display while a test needs one: a top-level window
// then gets the manager's frame and its sizes reach the program as on a desktop.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <string>

#include <wx/gdicmn.h>

namespace testsupport {

/// Starts openbox on the test's display; ends it (and waits for it) when destroyed. One
/// that does not end within 10 s of being asked to fails the test at the line that made it,
/// and is killed. `file` and `line` are the caller's; leave them out.
class WindowManager {
public:
    explicit WindowManager(const char* file = __builtin_FILE(), int line = __builtin_LINE());
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    /// Waits until the window manager has announced itself on the screen and frames a
    /// window mapped now; fails when it could not be started or either does not happen in
    /// time.
    [[nodiscard]] ::testing::AssertionResult Running() const;

private:
    pid_t m_pid = -1;
    const char* m_file;
    int m_line;
};

/// The size the X server has for the top-level window titled `title`: its inside, without a
/// window manager's frame; (0, 0) when there is no such window.
wxSize XWindowSize(const char* title);

/// Whether the top-level window titled `title` sits in a window manager's frame (the manager
/// has taken it over); false when there is no such window.
bool IsFramed(const char* title);

/// Resizes the top-level window titled `title` to the inside size `inside` from outside the
/// program, as a user's drag on the window manager's frame does; true when it was found. The
/// new size reaches the program later, with the toolkit's events.
bool ResizeFromOutside(const char* title, const wxSize& inside);

/// Where the top-level window titled `title` shows on the screen, with the window manager's
/// frame around it (its title bar and close box) where one runs; an empty rectangle when
/// there is no such window.
wxRect OuterRect(const char* title);

/// Whether the top-level window titled `upper` shows above the one titled `lower` (their window
/// manager frames where one runs); false when either is missing.
bool StackedAbove(const char* upper, const char* lower);

/// Waits until the window manager has handled every request this program sent it before
/// the call (an activation a toolkit call asked for, a raise): a request of its own, sent
/// last, has been answered. Fails when the answer does not come within `timeoutMs`.
[[nodiscard]] ::testing::AssertionResult ManagerCaughtUp(int timeoutMs = 20000);

/// The title of the window the window manager has made active (its _NET_ACTIVE_WINDOW), or
/// "" when none is.
std::string ActiveWindowTitle();

}  // namespace testsupport
