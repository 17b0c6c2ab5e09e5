// fork and exec with a close-on-exec pipe that carries an exec failure back to the parent,
// so "no such program" is told apart from a program that ran and failed.
#include "platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr size_t kKeptOutput = 4096;
}

namespace {

// Why the file at `path` cannot be executed, "" when it can.
std::string FileExecProblem(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (access(path.c_str(), X_OK) != 0) return std::strerror(errno);
    return std::string();
}

}  // namespace

std::string ExecutableProblem(const std::string& program) {
    if (program.empty()) return "no program is named";
    if (program.find('/') != std::string::npos) return FileExecProblem(program);
    // A bare name is looked up on PATH, as execvp does.
    const char* env = std::getenv("PATH");
    const std::string path = env && *env ? env : "/bin:/usr/bin";
    std::string first;
    size_t at = 0;
    for (;;) {
        const size_t end = path.find(':', at);
        std::string dir = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (dir.empty()) dir = ".";
        const std::string why = FileExecProblem(dir + "/" + program);
        if (why.empty()) return why;
        if (first.empty() || first == std::strerror(ENOENT)) first = why;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return first.empty() ? std::string(std::strerror(ENOENT)) : first + " (looked up on PATH)";
}

bool MakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            part = path.substr(0, i);
            if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The child's side of the fork: only async-signal-safe calls. An exec that fails sends its
// errno through the status pipe.
[[noreturn]] void ExecChild(const std::string& workDir, char* const* argv, int outFd, int statusFd) {
    int err = 0;
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) err = errno;
    if (!err) {
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        dup2(outFd, 1);
        dup2(outFd, 2);
        // The program's own descriptors (the display connection, other pipes) are not
        // the renderer's: they close on exec, as the status pipe does.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execvp(argv[0], argv);
        err = errno;
    }
    ssize_t ignored = write(statusFd, &err, sizeof err);
    (void)ignored;
    _exit(127);
}

// Whether `child` has ended, without reaping it: its id stays its own until the reap.
bool ChildEnded(pid_t child, bool block) {
    for (;;) {
        siginfo_t info;
        info.si_pid = 0;
        if (waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) == 0)
            return info.si_pid == child;
        if (errno != EINTR) return true;  // nothing left to wait for
    }
}

// Reads the child's output until it has ended, not until the pipe closes: a program the
// child started (a wrapper script's renderer) may hold the pipe open long after the child
// was ended, and the call would wait for it. Returns whether the child's end was seen.
bool CollectOutput(int fd, pid_t child, std::string& output) {
    char buffer[4096];
    bool ended = false;
    size_t drained = 0;
    for (;;) {
        if (!ended) ended = ChildEnded(child, false);
        pollfd ready = {fd, POLLIN, 0};
        const int n = poll(&ready, 1, ended ? 0 : 100);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0 || ended) break;
            continue;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.append(buffer, size_t(got));
        if (output.size() > 2 * kKeptOutput) output.erase(0, output.size() - kKeptOutput);
        // What is left once the child has ended is taken, but not without end.
        if (ended && (drained += size_t(got)) > 64 * kKeptOutput) break;
    }
    return ended;
}

}  // namespace

long ChildSlot::Pid() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pid_;
}

void ChildSlot::Hold(long pid) {
    std::lock_guard<std::mutex> lock(mutex_);
    pid_ = pid;
}

bool ChildSlot::Signal(int signal) {
    // Under the lock the child cannot be let go, so it is not reaped before the signal.
    std::lock_guard<std::mutex> lock(mutex_);
    if (pid_ <= 0) return false;
    kill(pid_t(pid_), signal);
    return true;
}

bool ChildSlot::Terminate() { return Signal(SIGTERM); }

bool ChildSlot::Kill() { return Signal(SIGKILL); }

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workDir, ChildSlot* slot) {
    ChildResult result;
    if (program.empty()) {
        result.error = "no program given";
        return result;
    }
    if (!workDir.empty() && !MakeDirectories(workDir)) {
        result.error = "cannot create the folder " + workDir + ": " + std::strerror(errno);
        return result;
    }
    // Everything the child needs is prepared before the fork: after it only
    // async-signal-safe calls run there.
    std::vector<std::string> argvText;
    argvText.push_back(program);
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    int out[2], status[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    if (pipe2(status, O_CLOEXEC) != 0) {
        result.error = std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        result.error = std::strerror(errno);
        for (int fd : {out[0], out[1], status[0], status[1]}) close(fd);
        return result;
    }
    if (child == 0) ExecChild(workDir, argv.data(), out[1], status[1]);
    if (slot) slot->Hold(child);
    close(out[1]);
    close(status[1]);
    int err = 0;
    ssize_t got;
    do {
        got = read(status[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(status[0]);
    result.started = got != ssize_t(sizeof err);
    if (!result.started) result.error = std::strerror(err);
    const bool ended = CollectOutput(out[0], child, result.output);
    close(out[0]);
    if (!ended) ChildEnded(child, true);
    // Let go before the reap: from then on the number is no longer the child's.
    if (slot) {
        slot->Hold(0);
        if (slot->endSeen) slot->endSeen();
    }
    int wstatus = 0;
    while (waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (result.output.size() > kKeptOutput) result.output.erase(0, result.output.size() - kKeptOutput);
    if (WIFEXITED(wstatus)) result.exitCode = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus)) result.exitCode = 128 + WTERMSIG(wstatus);
    return result;
}

}  // namespace platform
