// Whole-file writes through a temporary file and a rename.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/FileNumbers.h"
#include "platform/FileSync.h"
#include "platform/ProgramPaths.h"

namespace {

constexpr size_t kNoFault = static_cast<size_t>(-1);

/// Room left on the simulated full disk of every write (SimulateFullDisk); kNoFault: none.
std::atomic<size_t> gAtomicDiskRoom{kNoFault};

// Ways the tests break a write.
struct AtomicFaults {
    size_t failAfter = kNoFault;  ///< the write stops after this many bytes
    bool failSync = false;        ///< the flush to the disk fails
};

// A stream over a file descriptor that takes `left` bytes and then fails as a full disk.
struct AtomicBudget {
    int fd;
    size_t left;
};

ssize_t AtomicBudgetWrite(void* cookie, const char* buf, size_t size) {
    auto* budget = static_cast<AtomicBudget*>(cookie);
    const size_t allowed = size < budget->left ? size : budget->left;
    const ssize_t written = allowed ? ::write(budget->fd, buf, allowed) : 0;
    if (written < 0) return 0;  // errno says why
    budget->left -= static_cast<size_t>(written);
    if (static_cast<size_t>(written) < size) errno = ENOSPC;
    return written;
}

int AtomicBudgetClose(void* cookie) {
    auto* budget = static_cast<AtomicBudget*>(cookie);
    const int result = ::close(budget->fd);
    delete budget;
    return result;
}

/// A stdio stream writing to `fd` (which it closes), with `room` bytes before it fails.
std::FILE* AtomicStream(int fd, size_t room) {
    if (room == kNoFault) return ::fdopen(fd, "wb");
    cookie_io_functions_t io{};
    io.write = AtomicBudgetWrite;
    io.close = AtomicBudgetClose;
    auto* budget = new AtomicBudget{fd, room};
    std::FILE* f = ::fopencookie(budget, "wb", io);
    if (!f) delete budget;
    return f;
}

std::string AtomicWhy(int err) { return std::strerror(err ? err : EIO); }

std::string AtomicUserName(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? std::string(pw->pw_name) : platform::FormatUInt(uid);
}

std::string AtomicGroupName(gid_t gid) {
    const group* gr = ::getgrgid(gid);
    return gr ? std::string(gr->gr_name) : platform::FormatUInt(gid);
}

/// Gives the new file `fd` the owner and group of the file it replaces (`old`), as far as
/// the process may; returns what it could not keep, "" when all was kept.
std::string AtomicKeepOwner(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return std::string();
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return std::string();
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return std::string();
    const int err = errno;
    // Not the owner's to give: the group may still be, for a member of it.
    if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) now.st_gid = old.st_gid;
    const bool owner = now.st_uid != old.st_uid;
    const bool group = now.st_gid != old.st_gid;
    std::string lost;
    if (owner) lost = "owner \"" + AtomicUserName(old.st_uid) + "\"";
    if (group) lost += std::string(owner ? " and " : "") + "group \"" + AtomicGroupName(old.st_gid) + "\"";
    return "its " + lost + " could not be kept (" + AtomicWhy(err) + "): the file now belongs to " +
           AtomicUserName(now.st_uid) + ":" + AtomicGroupName(now.st_gid);
}

/// Bytes in the file `fd` now (after a flush of its stream).
size_t AtomicSizeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

std::string AtomicWriteFailed(size_t written, size_t total, int err) {
    std::string text = "write failed after " + platform::FormatUInt(written);
    if (total != kNoFault) text += " of " + platform::FormatUInt(total);
    return text + " bytes (" + AtomicWhy(err) + ")";
}

/// Lets `content` write into `f` and flushes the stream; false with `err` set to the
/// reason when either fails.
bool AtomicFill(std::FILE* f, const AtomicFile_cls::Content& content, int& err) {
    errno = 0;
    bool ok = content(f) && !std::ferror(f);
    err = errno;
    if (ok && std::fflush(f) != 0) {
        ok = false;
        err = errno;
    }
    return ok;
}

/// A target that is no regular file (a device, a pipe) is written in place: there is
/// nothing to replace, and nothing of it is removed on failure.
bool AtomicWriteInPlace(const std::string& path, const AtomicFile_cls::Content& content, size_t room,
                        AtomicWriteReport& report) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        report.reason = "cannot open the file for writing (" + AtomicWhy(errno) + ")";
        return false;
    }
    std::FILE* f = AtomicStream(fd, room);
    if (!f) {
        const int err = errno;
        ::close(fd);
        report.reason = "cannot open the file for writing (" + AtomicWhy(err) + ")";
        return false;
    }
    int err = 0;
    bool ok = AtomicFill(f, content, err);
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) report.reason = "write failed (" + AtomicWhy(err) + ")";
    return ok;
}

bool AtomicWrite(const std::string& given, const AtomicFile_cls::Content& content, size_t total,
                 const AtomicFaults& faults, AtomicWriteReport& report) {
    report = AtomicWriteReport();
    // A file reached through a symbolic link is saved into the file the link leads to:
    // renaming over the link would leave that file as it was and the link gone.
    const std::string path = platform::ReplacementTarget(given);
    const size_t roomLeft = gAtomicDiskRoom.load(std::memory_order_acquire);
    const size_t room = faults.failAfter < roomLeft ? faults.failAfter : roomLeft;
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        report.reason = "cannot replace a folder (" + AtomicWhy(EISDIR) + ")";
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) return AtomicWriteInPlace(path, content, room, report);
    // From here on, a failure leaves the file under the name as it was.
    report.kept = exists;
    if (exists && ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) {
        // A file nobody may write is not replaced, by root neither.
        const int err = (old.st_mode & 0222) == 0 ? EACCES : errno;
        report.reason = "the file is read-only (" + AtomicWhy(err) + ")";
        return false;
    }
    const std::string tmp = AtomicFile_cls::TempPathFor(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        report.reason = "cannot open the file for writing (" + AtomicWhy(errno) + ")";
        return false;
    }
    auto fail = [&](std::FILE* f, std::string reason) {
        if (f) std::fclose(f);
        ::unlink(tmp.c_str());
        report.reason = std::move(reason);
        return false;
    };
    if (exists) {
        // The replacement keeps the owner, group and permissions of the file it replaces (a
        // shared project stays the team's, a private one private); a new file gets those of
        // the user and the umask. The owner first: a change of owner clears set-id bits.
        const std::string notice = AtomicKeepOwner(fd, old);
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            const int err = errno;
            ::close(fd);
            return fail(nullptr, "cannot give the new file the permissions of the old (" + AtomicWhy(err) + ")");
        }
        report.notice = notice;
    }
    std::FILE* f = AtomicStream(fd, room);
    if (!f) {
        const int err = errno;
        ::close(fd);
        return fail(nullptr, "cannot write a file beside it (" + AtomicWhy(err) + ")");
    }
    int err = 0;
    bool ok = AtomicFill(f, content, err);
    if (!ok) {
        std::fflush(f);
        return fail(f, AtomicWriteFailed(AtomicSizeOf(fd), total, err));
    }
    // On the disk before the rename: a crash right after it must not leave an empty or
    // partial file under the name.
    if (faults.failSync || ::fsync(fd) != 0) {
        err = faults.failSync ? EIO : errno;
        return fail(f, "cannot flush the new file to the disk (" + AtomicWhy(err) + ")");
    }
    if (std::fclose(f) != 0) return fail(nullptr, AtomicWriteFailed(kNoFault, total, errno));
    if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail(nullptr, "cannot replace the file (" + AtomicWhy(errno) + ")");
    platform::SyncFolderOf(path);
    report.kept = false;
    return true;
}

AtomicFile_cls::Content AtomicBytes(const std::string& bytes) {
    return [&bytes](std::FILE* f) { return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); };
}

bool AtomicWriteText(const std::string& path, const std::string& bytes, const AtomicFaults& faults,
                     std::string& error) {
    AtomicWriteReport report;
    if (AtomicWrite(path, AtomicBytes(bytes), bytes.size(), faults, report)) return true;
    error = report.Text(path);
    return false;
}

}  // namespace

std::string AtomicWriteReport::KeptLine() { return "The file already there is kept as it was."; }

std::string AtomicWriteReport::Text(const std::string& path) const {
    return path + ": " + reason + (kept ? "\n" + KeptLine() : std::string());
}

std::string AtomicFile_cls::TempPathFor(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The start of the name tells a user whose file a left-over temporary was; the hash of
    // the whole keeps names with the same start apart. Far below any name length limit.
    size_t cut = name.size() < 24 ? name.size() : 24;
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    static const char kHex[] = "0123456789abcdef";
    std::string hex(8, '0');
    for (int k = 7; k >= 0; --k, hash >>= 4) hex[static_cast<size_t>(k)] = kHex[hash & 15u];
    return folder + "." + name.substr(0, cut) + "-" + hex + "-" + platform::FormatInt(platform::ProcessId()) + ".tmp";
}

bool AtomicFile_cls::Write(const std::string& path, const std::string& bytes, AtomicWriteReport& report) {
    return AtomicWrite(path, AtomicBytes(bytes), bytes.size(), AtomicFaults(), report);
}

bool AtomicFile_cls::Write(const std::string& path, const std::string& bytes, std::string& error) {
    return AtomicWriteText(path, bytes, AtomicFaults(), error);
}

bool AtomicFile_cls::WriteWith(const std::string& path, const Content& content, AtomicWriteReport& report) {
    return AtomicWrite(path, content, kNoFault, AtomicFaults(), report);
}

bool AtomicFile_cls::WriteFailingAfter(const std::string& path, const std::string& bytes, size_t failAfter,
                                       std::string& error) {
    AtomicFaults faults;
    faults.failAfter = failAfter;
    return AtomicWriteText(path, bytes, faults, error);
}

bool AtomicFile_cls::WriteFailingSync(const std::string& path, const std::string& bytes, std::string& error) {
    AtomicFaults faults;
    faults.failSync = true;
    return AtomicWriteText(path, bytes, faults, error);
}

void AtomicFile_cls::SimulateFullDisk(size_t bytes) { gAtomicDiskRoom.store(bytes, std::memory_order_release); }
