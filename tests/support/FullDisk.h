// A full disk under every writer of the program, and what a folder holds: the tests of
// writes that fail and must leave the user's files and nothing else behind.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"

namespace testsupport {

/// While alive, every file the program writes fails after `room` bytes with "No space left
/// on device", as on a full disk (AtomicFile_cls::SimulateFullDisk).
class FullDisk {
public:
    explicit FullDisk(size_t room) { AtomicFile_cls::SimulateFullDisk(room); }
    ~FullDisk() { AtomicFile_cls::SimulateFullDisk(static_cast<size_t>(-1)); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

/// Names of everything in `folder` (hidden names too), sorted; empty when it cannot be read.
inline std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
