// The desktop session's message bus, as the toolkit's settings store looks for it.
#include "platform/DesktopSession.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace platform {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The bus is named in the environment, or its socket lies in the user's runtime folder.
bool SessionBusReachable() {
    if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
    if (!IsSet("XDG_RUNTIME_DIR")) return false;
    const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
    struct stat st {};
    return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

void KeepToolkitSettingsInMemoryWithoutSessionBus() {
    if (IsSet("GSETTINGS_BACKEND") || SessionBusReachable()) return;
    ::setenv("GSETTINGS_BACKEND", "memory", 0);
}

}  // namespace platform
