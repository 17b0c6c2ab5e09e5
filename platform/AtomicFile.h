// Whole-file writes that never leave a half-written file: the content goes to a temporary
// file beside the target, which replaces the target only after the complete write. Every
// file the program writes where a user's file may stand (projects, the configuration,
// pictures, exports, POV-Ray's files) is written through it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

/// What became of one whole-file write, besides success.
struct AtomicWriteReport {
    /// Why the write failed, in the system's words where it has them; "" after success.
    std::string reason;
    /// A file stood under the name before the write: after a failure it is kept as it was.
    bool kept = false;
    /// After a success: what the replacement could not take over from the file it replaced
    /// (its owner or group), for the user to be told; else "".
    std::string notice;

    /// The failure as one text: "<path>: <reason>", and when a file stood there a line
    /// saying it was kept.
    std::string Text(const std::string& path) const;
    /// The line that says the file under the name was kept.
    static std::string KeptLine();
};

class AtomicFile_cls {
public:
    /// Writes the file's content to the stream it is given; false when a write failed.
    using Content = std::function<bool(std::FILE*)>;

    /// Writes `bytes` as the whole file `path`. A temporary file (TempPathFor) is written
    /// beside it, flushed to the disk (fsync) and closed, then renamed over `path`. The new
    /// file keeps the permission bits, owner and group of the file it replaces (owner and
    /// group as far as the process may give them: `report.notice` says what it could not);
    /// a file that did not exist gets the mode the user's umask gives. A read-only file
    /// (no write permission for this process, or none for anybody) is not replaced. A
    /// symbolic link is followed to the file it leads to; a target that is no regular file
    /// (a device, a pipe) is written in place. On any failure the old file (if any) is left
    /// byte for byte as it was and the temporary file is removed. Any thread (one writer
    /// per path at a time).
    static bool Write(const std::string& path, const std::string& bytes, AtomicWriteReport& report);
    /// As above; on failure `error` is report.Text(path).
    static bool Write(const std::string& path, const std::string& bytes, std::string& error);
    /// The same for a file written piece by piece: `content` writes it to the stream.
    static bool WriteWith(const std::string& path, const Content& content, AtomicWriteReport& report);

    /// As Write, but the write of the temporary file fails after `failAfter` bytes, as a
    /// full disk would make it: the seam through which tests break a save midway.
    static bool WriteFailingAfter(const std::string& path, const std::string& bytes,
                                  size_t failAfter, std::string& error);

    /// As Write, but the flush of the temporary file to the disk fails, as an I/O error
    /// would make it: the old file must stay as it was.
    static bool WriteFailingSync(const std::string& path, const std::string& bytes,
                                 std::string& error);

    /// From now on every write in the process (any thread) fails once `bytes` bytes of
    /// it were written, with "No space left on device", as on a full disk; SIZE_MAX ends
    /// it. The seam through which tests fill the disk under every writer at once.
    static void SimulateFullDisk(size_t bytes);

    /// Name of the temporary file used for `path`: in the same folder, short whatever the
    /// length of the name (the start of the name, a hash of the whole, the process id).
    static std::string TempPathFor(const std::string& path);
};
