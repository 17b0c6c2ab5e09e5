// Reading and writing the configuration file and projects through the section registry.
#include "app/SettingsFiles.h"

#include <utility>

#include "platform/AtomicFile.h"
#include "app/BusyFlags.h"
#include "app/ProjectFile.h"
#include "platform/ProgramPaths.h"
#include "platform/TextDecoding.h"
#include "platform/Trace.h"

SettingsFiles_cls::SettingsFiles_cls(std::string configPath, Hooks hooks, std::string configReadPath,
                                     std::string userConfigPath)
    : m_configPath(std::move(configPath)),
      m_configReadPath(configReadPath.empty() ? m_configPath : std::move(configReadPath)),
      m_userConfigPath(std::move(userConfigPath)),
      m_hooks(std::move(hooks)) {}

void SettingsFiles_cls::Read(const std::string& path) {
    const bool isConfig = ProjectFile_cls::IsConfigFilePath(path);
    if (isConfig && !platform::PathExists(path)) return;  // first start: the defaults hold
    std::vector<std::string> lines;
    std::string error;
    // The configuration file may be empty or hold any of the program's settings; a project
    // must be recognisable as one. Both must be whole.
    ProjectFile_cls::LineTest isProgramLine;
    if (!isConfig) isProgramLine = [this](const std::string& l) { return IsProgramLine(l); };
    if (!ProjectFile_cls::LoadAndCheck(path, isProgramLine, lines, error)) {
        if (isConfig && path == m_configReadPath) error += "\n" + PlanForUnreadConfig();
        platform::ReportError("Read Configure Fails" + path + ": " + error);  // told on the terminal too
        if (m_hooks.reportReadFailure) m_hooks.reportReadFailure("Read Configure Fails" + path + "\n" + error);
        return;
    }
    if (isConfig && path == m_configPath) m_unreadConfig = false;
    ReadLines(lines, path);
}

std::string SettingsFiles_cls::PlanForUnreadConfig() {
    // Its settings are not used, but the file is the user's: the configuration written at
    // Quit must not replace it without a trace. Only a file whose bytes can be read now can
    // be copied then; any other stays as it is and the settings go elsewhere.
    if (m_configReadPath == m_configPath) {
        std::string bytes, why;
        if (platform::ReadFileBytes(m_configPath, bytes, why)) {
            m_unreadConfig = true;
            return "Its settings are not used. At Quit it is kept as " + UnreadConfigCopyPath() +
                   " and a new configuration file is written.";
        }
        m_configPath = m_userConfigPath.empty() ? platform::UserConfigFilePath() : m_userConfigPath;
        if (m_configPath == m_configReadPath) {
            m_configPath.clear();
            return "Its settings are not used and it is left as it is: at Quit no configuration file is written.";
        }
    }
    return "Its settings are not used and it is left as it is. At Quit the settings of this run are written to " +
           m_configPath + ".";
}

void SettingsFiles_cls::ReadLines(const std::vector<std::string>& lines, const std::string& fileName) {
    if (m_hooks.beginRead) m_hooks.beginRead();
    GbGLLockForConfig = true;
    m_sections.ReadLines(lines, fileName);
    GbGLLockForConfig = false;
    if (m_hooks.endRead) m_hooks.endRead();
}

bool SettingsFiles_cls::Write(const std::string& path, bool full, std::string* error, std::string* notice) {
    std::string localError;
    std::string& err = error ? *error : localError;
    if (path == m_configPath && m_unreadConfig && !KeepUnreadConfig(err)) return false;
    const bool isProject = !ProjectFile_cls::IsConfigFilePath(path);
    const bool named = isProject && m_hooks.projectName && m_hooks.setProjectName;
    std::string previous;
    if (named) {
        // A project names itself in "LastOpenedFilePTP=".
        previous = m_hooks.projectName();
        m_hooks.setProjectName(path);
    }
    AtomicWriteReport report;
    const bool ok = AtomicFile_cls::Write(path, m_sections.WriteText(full), report);
    if (!ok) err = report.Text(path);
    if (notice) *notice = report.notice;
    if (!ok && named) m_hooks.setProjectName(previous);
    return ok;
}

std::string SettingsFiles_cls::UnreadConfigCopyPath() const {
    return m_configPath + ".unreadable";
}

bool SettingsFiles_cls::KeepUnreadConfig(std::string& error) {
    // A file that has gone since the start leaves nothing to keep.
    if (!platform::PathExists(m_configPath)) {
        m_unreadConfig = false;
        return true;
    }
    std::string bytes;
    if (!platform::ReadFileBytes(m_configPath, bytes, error) ||
        !AtomicFile_cls::Write(UnreadConfigCopyPath(), bytes, error)) {
        error = m_configPath + " could not be read at the start and is left as it is: " + error;
        return false;
    }
    m_unreadConfig = false;
    return true;
}
