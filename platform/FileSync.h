// Durable whole-file replacement on the local file system: flushing a file's data to the
// disk, and carrying an existing file's permission bits over to its replacement.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

/// Flushes the stdio buffer of `file` and then its data to the storage device (fsync).
/// False, with errno set, when either fails.
bool SyncToDisk(std::FILE* file);

/// Permission bits (rwx for owner, group, others, and the set-id and sticky bits) of the
/// existing file `path`; false when there is no such file.
bool FileMode(const std::string& path, unsigned& mode);

/// Gives the open `file` the permission bits `mode`. False, with errno set, on failure.
bool SetFileMode(std::FILE* file, unsigned mode);

/// The file that a whole-file replacement of `path` must replace: where `path` is a symbolic
/// link to an existing file, that file (the link stays a link); otherwise `path` itself.
std::string ReplacementTarget(const std::string& path);

/// What shows that a file was written since it was last looked at: whether it exists, its
/// modification time (nanoseconds), its size, and which file it is (device and inode): a
/// file renamed over the name is another file even where it kept the time and size of the
/// one it replaced (a copy that kept its time, two saves within the clock's step).
struct FileState {
    bool exists = false;
    long long modifiedNs = 0;
    long long size = 0;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FileState& o) const {
        return exists == o.exists && modifiedNs == o.modifiedNs && size == o.size && device == o.device &&
               inode == o.inode;
    }
    bool operator!=(const FileState& o) const { return !(*this == o); }
};

/// The state of the file `path` now (a link followed to its file).
FileState StateOf(const std::string& path);

/// Flushes the folder entry of `path` (after a rename into that folder) to the disk.
/// Best effort: a file system that cannot do it is not an error.
void SyncFolderOf(const std::string& path);

}  // namespace platform
