/*
 * Checks when KeepToolkitSettingsInMemoryWithoutSessionBus sets GSETTINGS_BACKEND to "memory":
 * only when no backend is already set and no session bus is found, either as a non-empty bus
 * address or as a socket named bus in the runtime folder. SessionEnvironment clears the three
 * variables the decision reads for each case and puts them back when the case ends. ListenAt makes
 * the socket a running bus would leave, and Backend reads the result.
 */
#include <gtest/gtest.h>

#include "platform/DesktopSession.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The environment variables the decision reads, put back as they were at the end.
class SessionEnvironment {
public:
    // Each value is saved and then unset, so every case starts with none of the three set; saved_
    // keeps the order of kNames so the destructor's index i names the same variable.
    SessionEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~SessionEnvironment() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            // A variable that was unset before the case is unset again, so no case's value leaks
            // into the next case or the rest of the test program.
            if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else ::unsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[3] = {"GSETTINGS_BACKEND", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    std::vector<std::optional<std::string>> saved_;
};

// A listening socket at `path`, as the session's bus daemon leaves one.
int ListenAt(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zero-initialised and at most size-1 bytes are copied, so sun_path always ends
    // in a zero byte.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    // Binding is what creates the socket file at path; on success the descriptor stays open and
    // the caller closes it.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return -1;
    return fd;
}

std::string Backend() {
    const char* value = std::getenv("GSETTINGS_BACKEND");
    // "(unset)" lets the cases tell a missing variable apart from any value it could hold.
    return value ? value : "(unset)";
}

}  // namespace

// Without a session bus the toolkit's settings stay in memory, so that its failed writes
// print nothing; with a bus, or a store the user chose, nothing changes.
TEST(DesktopSession, ToolkitSettingsStayInMemoryOnlyWithoutASessionBus) {
    testsupport::TempDir withBus, withoutBus, withFileNamedBus;
    // The socket stays open through the whole loop and is closed only after the last case.
    const int socket = ListenAt(withBus.File("bus"));
    ASSERT_GE(socket, 0) << "a socket at " << withBus.File("bus");
    // A plain file named bus: only a socket counts as the bus, so this case still expects
    // "memory".
    std::ofstream(withFileNamedBus.File("bus")) << "not a socket";
    struct Case {
        const char* what;
        const char* backend;
        const char* busAddress;
        std::string runtimeDir;
        std::string expected;
    };
    // For example, "an empty bus address" sets the variable to "", which still counts as no bus,
    // and "a store the user chose" keeps "keyfile" even though no bus is present.
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, "", "memory"},
        {"the bus named", nullptr, "unix:path=/run/user/1000/bus", "", "(unset)"},
        {"the bus socket in the runtime folder", nullptr, nullptr, withBus.Path(), "(unset)"},
        {"a runtime folder without the socket", nullptr, nullptr, withoutBus.Path(), "memory"},
        {"a file named bus that is no socket", nullptr, nullptr, withFileNamedBus.Path(), "memory"},
        {"an empty bus address", nullptr, "", "", "memory"},
        {"a store the user chose", "keyfile", nullptr, "", "keyfile"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so its destructor restores the variables at the end of every
        // case.
        SessionEnvironment environment;
        if (c.backend) ::setenv("GSETTINGS_BACKEND", c.backend, 1);
        if (c.busAddress) ::setenv("DBUS_SESSION_BUS_ADDRESS", c.busAddress, 1);
        if (!c.runtimeDir.empty()) ::setenv("XDG_RUNTIME_DIR", c.runtimeDir.c_str(), 1);
        platform::KeepToolkitSettingsInMemoryWithoutSessionBus();
        EXPECT_EQ(Backend(), c.expected) << c.what;
    }
    ::close(socket);
}
