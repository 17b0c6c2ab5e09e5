// Flushing and permission bits through POSIX calls.
#include "platform/FileSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace platform {

// The stdio buffer has to reach the kernel before fsync, or data still held in the FILE would not
// be flushed.
bool SyncToDisk(std::FILE* file) {
    if (!file || std::fflush(file) != 0) return false;
    return ::fsync(::fileno(file)) == 0;
}

bool FileMode(const std::string& path, unsigned& mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // 07777 keeps the rwx, set-id and sticky bits and drops the file-type bits; a folder or a
    // missing path gives false.
    mode = static_cast<unsigned>(st.st_mode & 07777);
    return true;
}

bool SetFileMode(std::FILE* file, unsigned mode) {
    return file && ::fchmod(::fileno(file), static_cast<mode_t>(mode)) == 0;
}

std::string ReplacementTarget(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself; a path that is not a link, or cannot be looked at, is its
    // own target.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return path;  // a link to nothing: as before
    struct stat target {};
    // A link is followed only when the end of its chain is a regular file.
    if (::stat(resolved, &target) != 0 || !S_ISREG(target.st_mode)) return path;
    return resolved;
}

FileState StateOf(const std::string& path) {
    FileState state;
    struct stat st {};
    // A missing file leaves every field zero, so two looks at a missing file compare equal.
    if (::stat(path.c_str(), &st) != 0) return state;
    state.exists = true;
    state.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    state.size = static_cast<long long>(st.st_size);
    state.device = static_cast<unsigned long long>(st.st_dev);
    state.inode = static_cast<unsigned long long>(st.st_ino);
    return state;
}

void SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // For example "a.txt" gives ".", "/a" gives "/", and "/x/y" gives "/x".
    const std::string folder =
        slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace platform
