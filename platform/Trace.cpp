#include "platform/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include <unistd.h>

#include <wx/log.h>

namespace platform {

namespace {

// The environment switch is read once, before the first question about the mask.
void ReadEnvironmentSwitch() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* value = std::getenv("PELTHORN3_TRACE");
        if (value && *value && std::string(value) != "0") wxLog::AddTraceMask(kTraceMask);
    });
}

// A message of the toolkit's log as a line of this program's on standard error.
class ProgramLogFormatter : public wxLogFormatter {
public:
    wxString Format(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) const override {
        switch (level) {
            case wxLOG_FatalError:
            case wxLOG_Error: return "pelthorn3: error: " + msg;
            case wxLOG_Warning: return "pelthorn3: warning: " + msg;
            default: return "pelthorn3: " + msg;
        }
    }
};

}  // namespace

void RouteToolkitLogToStandardError() {
    auto* log = new wxLogStderr;
    delete log->SetFormatter(new ProgramLogFormatter);
    delete wxLog::SetActiveTarget(log);
    wxLog::SetRepetitionCounting(true);
}

void EnableTrace(bool on) {
    ReadEnvironmentSwitch();
    if (on)
        wxLog::AddTraceMask(kTraceMask);
    else
        wxLog::RemoveTraceMask(kTraceMask);
}

bool TraceEnabled() {
    ReadEnvironmentSwitch();
    return wxLog::IsAllowedTraceMask(kTraceMask);
}

void Trace(const std::string& line) {
    // The mask test first: the line is then not even converted while tracing is off.
    if (!TraceEnabled()) return;
    wxLogTrace(kTraceMask, "%s", wxString::FromUTF8(line.c_str()));
}

double SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the command
    // name (field 2) is in parentheses and may hold spaces, so fields count after its ')'.
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string::size_type close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0.0;
    const double elapsed = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 -
                           static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
    return elapsed > 0.0 ? elapsed : 0.0;
}

void ReportError(const std::string& line) {
    std::string text = line;
    if (text.empty() || text.back() != '\n') text += '\n';
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
