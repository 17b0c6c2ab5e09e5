/*
 * Answers where files live by asking the system about the process, its working folder and the
 * environment. Data files are searched for in the working folder, then beside the executable, then
 * in the installed data folder. The configuration file is written beside the executable when that
 * folder allows it, else in a per-user folder. It is read from whichever of those exists. System
 * calls that fail fall back to a usable path rather than an error.
 */
#include "platform/ProgramPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PT_INSTALL_DATADIR
#define PT_INSTALL_DATADIR "/usr/local/share/pelthorn3"
#endif

namespace fs = std::filesystem;

namespace platform {

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc/self/exe link, the working folder is used instead.
    if (ec) return WorkingDirectory();
    return exe.parent_path().string();
}

std::string WorkingDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    // A working folder that is gone or cannot be read gives ".".
    if (ec) return ".";
    return cwd.string();
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    fs::path p(path);
    // Example: "../b" with working folder "/w/x" becomes "/w/x/../b", which normalises to "/w/b".
    if (!p.is_absolute()) p = fs::path(WorkingDirectory()) / p;
    std::string normal = p.lexically_normal().string();
    // "/dir/" and "/dir/." come back as "/dir/": a folder keeps no trailing '/'.
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

long ProcessId() { return static_cast<long>(::getpid()); }

std::string InstalledDataDir() { return PT_INSTALL_DATADIR; }

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderWriteProblem(const std::string& folder) {
    const std::string dir = folder.empty() ? std::string(".") : folder;
    struct stat st;
    // The text of stat's errno gives the reason, such as a missing folder.
    if (::stat(dir.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    // Creating an entry needs W_OK on the folder, and X_OK to reach into it. access checks the
    // real user and group ids.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return std::string();
}

std::string FindProgramData(const std::string& relative) {
    // A path starting with '/' is returned without checking that it exists.
    if (!relative.empty() && relative[0] == '/') return relative;
    const std::string candidates[] = {WorkingDirectory(), ExecutableDir(), InstalledDataDir()};
    for (const std::string& dir : candidates) {
        std::string path = dir + "/" + relative;
        if (PathExists(path)) return path;
    }
    return WorkingDirectory() + "/" + relative;
}

std::string UserConfigFilePath(const std::string& fileName) {
    std::string base;
    // XDG_CONFIG_HOME counts only when it is an absolute path; with neither it nor HOME set, /tmp
    // is used.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        base = "/tmp";
    }
    std::string folder = base + "/pelthorn3";
    std::error_code ec;
    // A folder that cannot be created is not reported here; the later write of the file fails
    // instead.
    fs::create_directories(folder, ec);
    return folder + "/" + fileName;
}

std::string ConfigFilePath(const std::string& fileName, const std::string& exeDir) {
    std::string dir = exeDir.empty() ? ExecutableDir() : exeDir;
    std::string beside = dir + "/" + fileName;
    // The folder must allow creating the file, and an existing file must itself allow writing.
    bool writable = ::access(dir.c_str(), W_OK) == 0 &&
                    (!PathExists(beside) || ::access(beside.c_str(), W_OK) == 0);
    return writable ? beside : UserConfigFilePath(fileName);
}

std::string ConfigReadPath(const std::string& fileName, const std::string& exeDir) {
    const std::string written = ConfigFilePath(fileName, exeDir);
    if (PathExists(written)) return written;
    // This is the same beside-the-executable path that ConfigFilePath tried before it chose the
    // user folder.
    const std::string beside = (exeDir.empty() ? ExecutableDir() : exeDir) + "/" + fileName;
    return PathExists(beside) ? beside : written;
}

}  // namespace platform
