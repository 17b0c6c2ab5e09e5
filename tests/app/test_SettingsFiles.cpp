#include <gtest/gtest.h>

#include "app/SettingsFiles.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/BusyFlags.h"
#include "tests/support/TestFiles.h"

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

/// Settings files with one writer ("Key=1") and one reader that records what it is offered,
/// and hooks that record what the program was asked.
struct Recorded {
    std::vector<std::string> offered;  ///< lines the reader saw, "!" + line when unlocked
    std::vector<std::string> events;   ///< "begin", "end" and reported messages
    std::string projectName = "before.ptp";
    SettingsFiles_cls files;

    explicit Recorded(const std::string& configPath, const std::string& readPath = std::string(),
                      const std::string& userPath = std::string())
        : files(configPath, Hooks(), readPath, userPath) {
        files.Sections().AddMarker("Key=");
        files.Sections().AddWriter(ROW_DATA_LOADER, "key", [] { return std::string("Key=1\r\n"); });
        files.Sections().AddReader(READ_DATA_LOADER, "key",
                                   [this](ParamTextStream_cls&, const std::string& line) {
                                       offered.push_back(GbGLLockForConfig ? line : "!" + line);
                                   });
    }
    SettingsFiles_cls::Hooks Hooks() {
        SettingsFiles_cls::Hooks h;
        h.beginRead = [this] { events.push_back("begin"); };
        h.endRead = [this] { events.push_back("end"); };
        h.projectName = [this] { return projectName; };
        h.setProjectName = [this](const std::string& path) { projectName = path; };
        h.reportReadFailure = [this](const std::string& message) { events.push_back(message); };
        return h;
    }
};

}  // namespace

TEST(SettingsFiles, AProjectWriteNamesTheProjectAndAFailedOneKeepsNameAndFile) {
    TempDir dir;
    Recorded r(dir.File("Pelthorn3Configure.txt"));
    const std::string project = dir.File("scene.ptp");
    std::string error;
    ASSERT_TRUE(r.files.Write(project, true, &error)) << error;
    EXPECT_EQ(ReadFile(project), "Key=1\r\n");
    EXPECT_EQ(r.projectName, project);

    // A folder that does not exist: nothing is written and the name goes back.
    const std::string nowhere = dir.File("missing/other.ptp");
    EXPECT_FALSE(r.files.Write(nowhere, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileExists(nowhere));
    EXPECT_EQ(r.projectName, project);

    // The configuration file never renames the project.
    ASSERT_TRUE(r.files.WriteConfigFile(&error)) << error;
    EXPECT_EQ(ReadFile(dir.File("Pelthorn3Configure.txt")), "Key=1\r\n");
    EXPECT_EQ(r.projectName, project);
}

TEST(SettingsFiles, ReadOffersAProjectsLinesLockedAndRefusesWhatIsNone) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* text;  ///< null: the file does not exist
        std::vector<std::string> offered;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"scene.ptp", "Key=2\nOther=3\n", {"Key=2", "Other=3"}, false},
        {"notes.ptp", "nothing of ours\n", {}, true},
        {"gone.ptp", nullptr, {}, true},
        {"Pelthorn3Configure.txt", nullptr, {}, false},  // first start: silence
        {"Pelthorn3Configure.txt", "", {}, false},       // an empty configuration is whole
    };
    for (const Case& c : cases) {
        Recorded r(dir.File(c.name));
        const std::string path = dir.File(c.name);
        if (c.text) WriteFile(path, c.text);
        r.files.Read(path);
        EXPECT_EQ(r.offered, c.offered) << c.name;
        EXPECT_FALSE(GbGLLockForConfig) << c.name;
        if (c.reported) {
            ASSERT_EQ(r.events.size(), 1u) << c.name;
            EXPECT_EQ(r.events[0].rfind("Read Configure Fails" + path + "\n", 0), 0u) << r.events[0];
        } else if (c.text) {
            EXPECT_EQ(r.events, (std::vector<std::string>{"begin", "end"})) << c.name;
        } else {
            EXPECT_TRUE(r.events.empty()) << c.name;
        }
        std::remove(path.c_str());
    }
}

TEST(SettingsFiles, AConfigurationThatCouldNotBeReadIsKeptWhenTheSettingsAreWritten) {
    struct Case {
        const char* name;
        std::string text;  ///< what the user's file holds
    };
    // A path typed in Latin-1 (0xE9 then '/', neither UTF-8 nor code page 932), and a file
    // cut short inside a block.
    const std::vector<Case> cases = {
        {"undecodable", "PathPovRay=/opt/povray\r\nPathPovWork=/home/jos\xe9/POV\r\n"},
        {"cut short", "Key=7\r\n---AllLightSource\r\n---LightSRC 0\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string config = dir.File("Pelthorn3Configure.txt");
        WriteFile(config, c.text);
        Recorded r(config);
        r.files.Read(config);
        ASSERT_EQ(r.events.size(), 1u) << c.name;
        EXPECT_NE(r.events[0].find(r.files.UnreadConfigCopyPath()), std::string::npos)
            << c.name << ": the message says where the file is kept\n" << r.events[0];

        std::string error;
        ASSERT_TRUE(r.files.WriteConfigFile(&error)) << c.name << ": " << error;
        EXPECT_EQ(ReadFile(config), "Key=1\r\n") << c.name;
        EXPECT_EQ(ReadFile(r.files.UnreadConfigCopyPath()), c.text) << c.name;

        // Kept once: the next write replaces the program's own file, not the copy.
        WriteFile(r.files.UnreadConfigCopyPath(), "moved by the user");
        ASSERT_TRUE(r.files.WriteConfigFile(&error)) << c.name << ": " << error;
        EXPECT_EQ(ReadFile(r.files.UnreadConfigCopyPath()), "moved by the user") << c.name;
    }

    // A configuration that reads is replaced as always, and nothing is copied.
    TempDir dir;
    const std::string config = dir.File("Pelthorn3Configure.txt");
    WriteFile(config, "Key=3\r\n");
    Recorded r(config);
    r.files.Read(config);
    std::string error;
    ASSERT_TRUE(r.files.WriteConfigFile(&error)) << error;
    EXPECT_EQ(ReadFile(config), "Key=1\r\n");
    EXPECT_FALSE(FileExists(r.files.UnreadConfigCopyPath()));
}

// Settings are read wherever they can be read, and the report of a configuration that
// cannot be read says only what Quit then does: a file that cannot even be copied is left
// as it is and the settings of the run go to the user's own configuration file.
TEST(SettingsFiles, AConfigurationIsReadWhereItCanBeAndQuitDoesWhatTheReportSays) {
    struct Case {
        const char* name;
        const char* beside;    ///< the file beside the executable; null: a folder in its place
        bool besideWritable;   ///< Quit would write beside (else to the user's file)
        bool ownIsFolder;      ///< the user's own file is a folder
        std::vector<std::string> offered;
        const char* told;      ///< in the report; null: nothing reported
        const char* written;   ///< what the user's own file holds after Quit; null: nothing
    };
    const std::vector<Case> cases = {
        {"read-only beside, readable", "Key=5\r\n", false, false, {"Key=5"}, nullptr, "Key=1\r\n"},
        {"read-only beside, undecodable", "Key=/home/jos\xe9\r\n", false, false, {},
         "left as it is. At Quit the settings of this run are written to ", "Key=1\r\n"},
        {"a folder in its place", nullptr, true, false, {},
         "left as it is. At Quit the settings of this run are written to ", "Key=1\r\n"},
        {"the user's own file a folder", nullptr, false, true, {}, "at Quit no configuration file is written",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string beside = dir.File("exe/Pelthorn3Configure.txt");
        const std::string own = dir.File("xdg/Pelthorn3Configure.txt");
        std::filesystem::create_directories(dir.File("exe"));
        std::filesystem::create_directories(dir.File("xdg"));
        const std::string read = c.ownIsFolder ? own : beside;
        if (c.beside)
            WriteFile(read, c.beside);
        else
            std::filesystem::create_directories(read);
        Recorded r(c.besideWritable ? beside : own, read, own);
        r.files.Read(read);
        EXPECT_EQ(r.offered, c.offered);
        if (c.told) {
            ASSERT_EQ(r.events.size(), 1u);
            EXPECT_NE(r.events[0].find(c.told), std::string::npos) << r.events[0];
            EXPECT_EQ(r.events[0].find(".unreadable"), std::string::npos) << r.events[0];
        }
        std::string error;
        EXPECT_TRUE(r.files.WriteConfigFile(&error)) << error;
        if (c.written) {
            EXPECT_EQ(ReadFile(own), c.written);
            if (c.told) {
                EXPECT_NE(r.events[0].find(own + "."), std::string::npos) << r.events[0];
            }
        }
        // What was read, or could not be, is as it was, and no copy was made of it.
        if (c.beside) {
            EXPECT_EQ(ReadFile(read), c.beside);
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(read));
        }
        EXPECT_FALSE(FileExists(read + ".unreadable"));
    }
}
