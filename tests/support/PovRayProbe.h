// Runs the real POV-Ray on a small scene and returns its messages (where #debug output goes).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/TestFiles.h"

namespace povprobe {

inline const char* PovRayPath() { return "/usr/bin/povray"; }
inline bool Available() { return testsupport::FileExists(PovRayPath()); }

/// Runs `shellCommand` (a call of POV-Ray, through the shell, that writes its messages to
/// `messagesFile`) and returns whether it exited with 0. A command still running after
/// `seconds` is ended, and the running test fails at the caller's line, "waited <s> s for
/// POV-Ray" and the command, instead of holding the run until an outer limit kills it.
/// POV-Ray gives up on its own start when its worker thread is slow to come up ("Timed out
/// waiting for worker thread startup", seen on two cores busy with the sanitizer tests):
/// that run says nothing of the scene, so the command runs again, three times at most.
/// `file` and `line` are the caller's; leave them out.
inline bool RunPovRay(const std::string& shellCommand, const std::string& messagesFile, int seconds = 300,
                      const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    std::string quoted = "'";
    for (char c : shellCommand) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string limited = "timeout -k 10 " + std::to_string(seconds) + " sh -c " + quoted;
    for (int attempt = 1;; ++attempt) {
        const int status = std::system(limited.c_str());
        // timeout's own status when the limit ended the command: 124, or 137 after the kill
        if (status != -1 && WIFEXITED(status) && (WEXITSTATUS(status) == 124 || WEXITSTATUS(status) == 137)) {
            ADD_FAILURE_AT(file, line) << "waited " << seconds << " s for POV-Ray: " << shellCommand;
            return false;
        }
        if (status == 0) return true;
        if (attempt == 3 ||
            testsupport::ReadFile(messagesFile).find("Timed out waiting for worker thread startup") == std::string::npos)
            return false;
    }
}

/// Parses `scene` (no image is written) in a fresh folder; `ok` tells whether POV-Ray
/// exited with 0. Returns everything it printed.
inline std::string Run(const std::string& scene, bool& ok) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("probe.pov"), scene);
    const std::string cmd = "cd '" + dir.Path() + "' && " + PovRayPath() +
                            " +Iprobe.pov +W1 +H1 -D -P -F > out.txt 2>&1";
    ok = RunPovRay(cmd, dir.File("out.txt"));
    return testsupport::ReadFile(dir.File("out.txt"));
}

/// The numbers after "<tag> " on the first line of `out` that starts with it.
inline std::string Line(const std::string& out, const std::string& tag) {
    const std::string key = "\n" + tag + " ";
    const size_t at = out.find(key);
    if (at == std::string::npos) return std::string();
    const size_t end = out.find('\n', at + 1);
    return out.substr(at + key.size(), end - at - key.size());
}

}  // namespace povprobe
