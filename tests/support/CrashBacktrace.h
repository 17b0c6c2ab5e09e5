// A test program that crashes (a segmentation fault, an abort) writes the stack of the
// crashing thread to standard error before it ends the way it would have ended: ctest alone
// says only "SegFault", and a crash seen once under load may not come back for a debugger.
// The lines name each frame's program or library and offset ("test_app_gui(+0x1a2b3c)"):
// `addr2line -f -C -e <program> 0x1a2b3c` turns those of the program into functions and lines.
// The report runs on a stack of its own, so a stack overflow (whose fault leaves no room
// on the thread's stack for a handler) is reported too; that stack is the main thread's,
// where the tests run: a thread of a test that overflows its stack ends with no report.
// Under a sanitizer nothing is installed: the sanitizer's own report says more.
#pragma once

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "tests/support/Sanitizer.h"

namespace testsupport {

namespace crash_detail {

inline void Write(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// The stack the report runs on: backtrace_symbols_fd and the unwinder need some kilobytes.
inline constexpr std::size_t kStackBytes = 256 * 1024;

inline void OnCrash(int sig) {
    // Only calls that are safe in a signal handler, but for backtrace_symbols_fd, whose
    // library is loaded before (see below). The handler was reset on entry: raising the
    // signal again ends the program as the signal would have.
    Write("\n*** the test program crashed (signal ");
    char number[3] = {char('0' + sig / 10 % 10), char('0' + sig % 10), 0};
    Write(sig >= 10 ? number : number + 1);
    Write("); the stack of the crashing thread:\n");
    void* frames[64];
    const int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    raise(sig);
}

}  // namespace crash_detail

/// Installs the crash report for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (not under a
/// sanitizer). Call once, at the start of main.
inline void ShowStackOnCrash() {
    if (kUnderSanitizer) return;
    // backtrace loads the unwinder on its first call, which may allocate: done here, not in
    // the handler.
    void* warm[1];
    (void)backtrace(warm, 1);
    // Allocated once and kept for the life of the process, as the handler may run at any time.
    static char* const ownStack = new char[crash_detail::kStackBytes];
    stack_t alternate;
    std::memset(&alternate, 0, sizeof alternate);
    alternate.ss_sp = ownStack;
    alternate.ss_size = crash_detail::kStackBytes;
    sigaltstack(&alternate, nullptr);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = crash_detail::OnCrash;
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    for (int sig : signals) sigaction(sig, &action, nullptr);
}

}  // namespace testsupport
