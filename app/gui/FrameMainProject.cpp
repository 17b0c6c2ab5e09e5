// Open, Save and Save As of project files, and the frame title that names the project.
#include "app/gui/FrameMain.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/BusyFlags.h"
#include "common/CommandIds.h"
#include "app/ProjectFile.h"
#include "app/gui/AppCore.h"
#include "common/gui/FileDialogEX.h"
#include "common/gui/MessageHelpers.h"
#include "common/gui/MultiInputPanel.h"
#include "platform/FileSync.h"
#include "platform/ProgramPaths.h"
#include "platform/Trace.h"
#include "timeline/TimeCtrl.h"

#include <wx/menu.h>
#include <wx/toplevel.h>

namespace {
const char kProjectWildcard[] = "Project file (*.ptp)|*.ptp";
}

void FrameMain_cls::UpdateTitle() {
    // Only a project that was opened or saved in this session is named: the remembered
    // "LastOpenedFilePTP=" of the configuration file (after a cancelled or failed Open, say)
    // is not open, and Save would not write to it.
    SetTitle(m_projectLoaded ? ProjectFile_cls::TitleFor(m_lastPTP.text) : ProjectFile_cls::InitialTitle());
}

void FrameMain_cls::OnOpenProject(wxCommandEvent&) {
    if (!GpFileDialogEX) return;
    GpFileDialogEX->SetMessage(wxGetTranslation("Select a project file"));
    GpFileDialogEX->SetWildcard(kProjectWildcard);
    GpFileDialogEX->SetStyle(wxFD_OPEN);
    if (!m_lastPTP.text.empty()) GpFileDialogEX->SetInitialPath(m_lastPTP.text);
    if (GpFileDialogEX->ShowModal() == wxID_OK) OpenProjectFile(GpFileDialogEX->GetPath());
    UpdateTitle();
}

bool FrameMain_cls::OpenProjectFile(const wxString& given) {
    // A path relative to the folder the program was started in (a command-line argument)
    // is kept absolute: Save and the next start name the same file from any folder.
    const std::string file = platform::AbsolutePath(std::string(given.utf8_str()));
    const wxString path = wxString::FromUTF8(file);
    std::vector<std::string> lines;
    std::string error;
    // The file is checked whole before anything of the open scene is released.
    ProjectFile_cls::LineTest isProgramLine;
    if (m_core) isProgramLine = [this](const std::string& l) { return m_core->IsProgramLine(l); };
    const platform::FileState state = platform::StateOf(file);
    if (!ProjectFile_cls::LoadAndCheck(file, isProgramLine, lines, error)) {
        platform::ReportError("Read Configure Fails" + file + ": " + error);
        ShowMessageBox(this, "Read Configure Fails" + path + "\n" + wxString::FromUTF8(error),
                       "Warning");
        return false;
    }
    wxBusyCursor busy;
    if (GetStatusBar()) SetStatusText(wxGetTranslation("Reading Project..."), 3);
    // Text typed for the scene being closed is not the opened project's: Return must not
    // write it there, even where the new value reads the same.
    for (wxWindow* window : wxTopLevelWindows) GiveUpTypedTextWithin(window);
    if (m_core) {
        m_core->PrepareForProject();
        m_core->ReadConfigLines(lines, file);
    }
    // Save writes to the file that was opened, whatever path the file itself names.
    m_lastPTP.text = path;
    m_projectLoaded = true;
    m_projectState = state;
    PostMenuCommand(ID_PAGES_RELAYOUT);
    PostMenuCommand(ID_FILTERS_AT_TIME);
    PostMenuCommand(ID_DRAW_PAGES_REFRESH);
    if (m_core) m_core->AfterProjectRead();
    if (GetMenuBar() && GetTimeCtrl())
        GetMenuBar()->Check(ID_TIME_REMAP, GetTimeCtrl()->useTimeRemap.value);
    if (GetStatusBar()) SetStatusText(wxString(), 3);
    UpdateTitle();
    return true;
}

void FrameMain_cls::ReportSaveFailure(const wxString& path, const std::string& error) {
    // The writer's text starts with the path, which the box gives on its own lines; long
    // lines are broken so that the box shows the whole name and the whole reason.
    const std::string name(path.utf8_str());
    const std::string reason = error.rfind(name + ": ", 0) == 0 ? error.substr(name.size() + 2) : error;
    platform::ReportError("The project could not be saved: " + name + ": " + reason);
    ShowMessageBox(this,
                   wxGetTranslation("The project could not be saved:") + "\n" + BreakLongLines(path) + "\n" +
                       BreakLongLines(wxString::FromUTF8(reason)),
                   wxGetTranslation("Error!"));
}

bool FrameMain_cls::SaveProjectTo(const wxString& path) {
    if (!m_core) return false;
    std::string error, notice;
    wxBusyCursor busy;
    const std::string file(path.utf8_str());
    if (!m_core->WriteConfig(file, true, &error, &notice)) {
        ReportSaveFailure(path, error);
        return false;
    }
    m_projectState = platform::StateOf(file);
    if (!notice.empty()) {
        // Saved, but the file no longer belongs to whom it belonged (a shared project).
        platform::ReportError("The project was saved: " + file + ": " + notice);
        ShowMessageBox(this,
                       wxGetTranslation("The project was saved:") + "\n" + BreakLongLines(path) + "\n" +
                           BreakLongLines(wxString::FromUTF8(notice)),
                       wxGetTranslation("Warning"));
    }
    return true;
}

bool FrameMain_cls::ReplaceChangedProject(const wxString& path) {
    const platform::FileState now = platform::StateOf(std::string(path.utf8_str()));
    // A file gone since holds nothing to lose; one as it was left needs no question.
    if (!m_projectState.exists || !now.exists || now == m_projectState) return true;
    // Yes loses the other program's save: Return, like Escape, keeps it.
    return AskYesNoDefaultNo(this, wxGetTranslation("Save Project"),
                             BreakLongLines("\"" + path + "\"") + "\n" +
                                 wxGetTranslation("has changed on disk since this program opened or saved it.") + "\n" +
                                 wxGetTranslation("Replace it with this project?") + "\n" +
                                 wxGetTranslation("No keeps the file on disk as it is and saves nothing."));
}

void FrameMain_cls::OnSaveProject(wxCommandEvent& event) {
    if (!m_projectLoaded) {
        OnSaveProjectAs(event);
        return;
    }
    if (GbGLLockForSaveOrQuit) return;
    GbGLLockForSaveOrQuit = true;
    if (ReplaceChangedProject(m_lastPTP.text)) SaveProjectTo(m_lastPTP.text);
    GbGLLockForSaveOrQuit = false;
    UpdateTitle();
}

void FrameMain_cls::OnSaveProjectAs(wxCommandEvent&) {
    if (!GpFileDialogEX) return;
    GpFileDialogEX->SetMessage(wxGetTranslation("Select a file"));
    GpFileDialogEX->SetWildcard(kProjectWildcard);
    GpFileDialogEX->SetStyle(wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // The dialog starts beside the current project, else in the working folder: never where
    // the shared dialog was last pointed at (the data loader leaves it in the data folder).
    const bool noPath = m_lastPTP.text.empty() || m_lastPTP.text == "None";
    wxString folder = noPath ? wxString() : wxFileName(m_lastPTP.text).GetPath();
    if (folder.empty()) folder = wxString::FromUTF8(platform::WorkingDirectory());
    GpFileDialogEX->SetDirectoryAndFile(
        folder, ProjectFile_cls::ProposedSaveName(m_lastPTP.text, m_projectLoaded));
    if (GpFileDialogEX->ShowModal() != wxID_OK) return;
    const wxString path = GpFileDialogEX->GetPath();
    if (!SaveProjectTo(path)) return;
    m_projectLoaded = true;
    m_lastPTP.text = path;
    UpdateTitle();
}
