// Diagnostic trace lines and error lines. Trace lines go to the toolkit's debug log under
// one trace mask, off unless switched on (PELTHORN3_TRACE=1 in the environment, or
// EnableTrace); error lines go to standard error, once per call.
#pragma once

#include <string>

namespace platform {

/// The toolkit trace mask of the program's diagnostic lines.
constexpr const char* kTraceMask = "pelthorn3";

/// Switches the trace lines on or off for this process (off by default).
void EnableTrace(bool on);

/// True when trace lines are shown.
bool TraceEnabled();

/// Writes one diagnostic line ("Raise", "Saving") to the debug log when tracing is on.
/// `line` is plain text, never a format. Any thread may call it.
void Trace(const std::string& line);

/// Seconds since this process was started, as the system counts it (to about 10 ms), so a
/// trace line can tell how long start-up took including the loading of the libraries.
double SecondsSinceProcessStart();

/// Sends every message the toolkit logs, for the rest of the process, to standard error
/// as one line each ("pelthorn3: error: ..."); a message repeated at once is told once, with
/// its count. The toolkit then never opens a window of its own for a message (its log
/// dialog or log window): what the user must know the program tells in its own message.
/// Trace lines (EnableTrace) go the same way. GUI thread, at start.
void RouteToolkitLogToStandardError();

/// Writes one error line to standard error. `line` is plain text, never a format.
/// Any thread may call it.
void ReportError(const std::string& line);

}  // namespace platform
