// A test's wait for the image writer, with a limit.
#pragma once

#include "tests/support/WorkerWait.h"
#include "view/ImageSaver.h"

namespace testsupport {

/// Waits until `saver`'s writer has ended, then collects its result (WaitForWriter returns
/// at once then). A writer still running after `timeoutMs` fails the test at the caller's
/// line, "waited <ms> ms for the image writer to finish", and ends the test program as
/// AwaitWorker does. `file` and `line` are the caller's; leave them out.
inline void AwaitWriter(ImageSaver_cls& saver, int timeoutMs = 60000, const char* file = __builtin_FILE(),
                        int line = __builtin_LINE()) {
    AwaitWorker([&saver] { return !saver.WriterRunning(); }, "the image writer to finish", timeoutMs, file, line);
    saver.WaitForWriter();
}

}  // namespace testsupport
