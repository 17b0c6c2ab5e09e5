// Starting an outside program (the POV-Ray renderer) without a shell, waiting for it and
// taking its exit status, and ending it early.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

/// What became of one run.
struct ChildResult {
    bool started = false;  ///< the program could be executed
    int exitCode = -1;     ///< its exit status; 128 + signal when a signal ended it
    std::string error;     ///< why it could not start ("No such file or directory")
    std::string output;    ///< the last few kilobytes it printed (standard output and error)
};

/// The id of the child a RunChild call runs, through which another thread ends it. The id
/// is held from the fork until the child's end has been seen, and let go before the child is
/// reaped: once reaped, the system may give the number to any other process, which a late
/// request would then signal. A request and the letting go exclude each other, so a signal
/// only ever reaches the child, running or ended but not yet reaped. Any thread.
class ChildSlot {
public:
    /// The child's id while it is held; 0 before the fork and from its end on.
    long Pid() const;
    /// Asks the child to end (SIGTERM); false, and nothing signalled, when no child is held.
    bool Terminate();
    /// Ends the child outright (SIGKILL, which it cannot ignore); false, and nothing
    /// signalled, when no child is held.
    bool Kill();
    /// RunChild's: holds `pid` from the fork on, lets it go (0) once the child has ended.
    void Hold(long pid);

    /// Tests' seam: run on RunChild's thread after the child's end was seen and before it is
    /// reaped, so that a request can be made in between. Set before the call.
    std::function<void()> endSeen;

private:
    bool Signal(int signal);
    mutable std::mutex mutex_;
    long pid_ = 0;
};

/// Runs `program` (a path, or a bare name looked up on PATH) with `args` in `workDir`,
/// which is created when missing, and waits until it has ended. Its output is collected,
/// never printed. `slot`, when given, holds the child while it runs, so that another thread
/// can end it. Any thread.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workDir, ChildSlot* slot = nullptr);

/// Why `program` (a path, or a bare name looked up on PATH as RunChild does) cannot be
/// started: "" when it names an executable file, else the reason ("No such file or
/// directory", "is a folder", "Permission denied"). Any thread.
std::string ExecutableProblem(const std::string& program);

/// Creates `path` and its missing parents; true when it exists as a folder afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform
