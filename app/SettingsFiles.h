// The configuration file and project files as the section registry reads and writes them:
// which files must prove to be projects, the lock around a read, the project's own name in
// "LastOpenedFilePTP=" and the report of a file that cannot be read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ConfigSections.h"

class SettingsFiles_cls {
public:
    /// What the files need from the program; every member may be left empty.
    struct Hooks {
        /// Around the offering of a file's lines to the sections (the frame freezes).
        std::function<void()> beginRead;
        std::function<void()> endRead;
        /// The project name kept for "LastOpenedFilePTP=", read and set around a project write.
        std::function<std::string()> projectName;
        std::function<void(const std::string& path)> setProjectName;
        /// A file that cannot be read: "Read Configure Fails" + path, a line feed and why.
        std::function<void(const std::string& message)> reportReadFailure;
    };

    /// `configPath`: where the configuration file is written; `configReadPath`: where it is
    /// read from ("" the same file); `userConfigPath`: where the settings go when the file
    /// read cannot be kept ("" platform::UserConfigFilePath()). GUI thread only.
    SettingsFiles_cls(std::string configPath, Hooks hooks, std::string configReadPath = std::string(),
                      std::string userConfigPath = std::string());

    /// Where the configuration file is written ("" nowhere: the file read could not be
    /// read and is the user's own).
    const std::string& ConfigPath() const { return m_configPath; }
    /// Where the configuration file is read from.
    const std::string& ConfigReadPath() const { return m_configReadPath; }
    /// The section registry; each owner plugs its reader and writer in at its place.
    ConfigSections_cls& Sections() { return m_sections; }

    /// Reads a configuration or project file. A missing configuration file is passed over
    /// in silence; any other file that cannot be read or decoded, is incomplete, or (a
    /// project) holds nothing of this program is reported and changes nothing. For the
    /// configuration file the report says what Quit will do: a file that will be replaced
    /// is first copied to `UnreadConfigCopyPath`; one whose bytes cannot even be read is
    /// left as it is, and the settings go to the user's own configuration file instead.
    void Read(const std::string& path);
    /// True when `line` starts with a key of one of the program's settings groups or with
    /// a section marker: a file without such a line is not a project.
    bool IsProgramLine(const std::string& line) const { return m_sections.IsProgramLine(line); }
    /// Offers every line to every section reader (inside beginRead / endRead, with the
    /// views locked), then runs the steps after a read. `fileName` names the file in what
    /// the read tells (see ConfigSections_cls::TakeRefusedLines).
    void ReadLines(const std::vector<std::string>& lines, const std::string& fileName = std::string());
    /// Writes the program-wide rows (full = false) or every row (full = true) to `path`
    /// through a temporary file. A project path becomes the project name first; when the
    /// write fails the name is restored, `error` says why and false is returned. After a
    /// write that could not keep the replaced file's owner or group, `notice` says so.
    bool Write(const std::string& path, bool full, std::string* error = nullptr, std::string* notice = nullptr);
    /// The configuration file (program-wide rows only); true without writing when there is
    /// no place to write it.
    bool WriteConfigFile(std::string* error = nullptr) {
        return m_configPath.empty() || Write(m_configPath, false, error);
    }
    /// Where a configuration file that could not be read is kept: its path + ".unreadable".
    std::string UnreadConfigCopyPath() const;

private:
    /// Copies the configuration file that could not be read to `UnreadConfigCopyPath`;
    /// false (and `error`) when it could not be copied.
    bool KeepUnreadConfig(std::string& error);
    /// Decides what Quit does with a configuration file that could not be read, and says
    /// it in a sentence for the report.
    std::string PlanForUnreadConfig();

    std::string m_configPath;
    std::string m_configReadPath;
    std::string m_userConfigPath;
    bool m_unreadConfig = false;  ///< the configuration file's last read failed
    Hooks m_hooks;
    ConfigSections_cls m_sections;
};
