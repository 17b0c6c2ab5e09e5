// POV-Ray rendering dialog.
#include "scene/gui/PovRayGUI.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "common/CommandIds.h"
#include "common/gui/AppFonts.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/FileDialogEX.h"
#include "common/gui/MessageHelpers.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/SpinCtrlEX.h"
#include "common/gui/TextCtrlEX.h"
#include "common/gui/WidgetEX.h"
#include "scene/PovFocalBlurSettings.h"
#include "scene/PovOutputSettings.h"
#include "scene/PovPhotonsSettings.h"
#include "scene/PovRadiositySettings.h"
#include "scene/PovRayCtrl.h"
#include "scene/PovRegionSettings.h"
#include "scene/PovTraceSettings.h"
#include "scene/gui/PageSettingsGUI.h"
#include "scene/gui/PovSettingsPages.h"

namespace {

// SetStatus later paints this 10x10 sunken square green or red; the minimum size keeps sizers from
// shrinking it away.
wxPanel* StatusSquare(wxWindow* parent) {
    auto* p = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(10, 10), wxBORDER_SUNKEN);
    p->SetMinSize(wxSize(10, 10));
    // It shows by its colour whether the path exists and has no use for keys: no Tab stop,
    // never the keyboard's (it swallowed the digits and arrows typed).
    WidgetEX_cls::LeaveTabOrder(p);
    return p;
}

// An alarm button gets white text on red; wxNullColour puts back the theme's colours when the
// alarm ends.
void Paint(wxButton* b, const wxString& label, bool alarm) {
    if (!b) return;
    b->SetLabel(label);
    if (alarm) {
        b->SetForegroundColour(*wxWHITE);
        b->SetBackgroundColour(*wxRED);
    } else {
        b->SetForegroundColour(wxNullColour);
        b->SetBackgroundColour(wxNullColour);
    }
}

}  // namespace

// Rows are stacked top-down in one vertical sizer: renderer path, work folder, snapshot pattern
// and number, animation pattern, the settings notebook, the format notebook, the four actions,
// then Advanced and Set Default. The five group pages are built here and handed to the notebooks,
// which destroy them with the dialog.
PovRayGUI_cls::PovRayGUI_cls(PovRayCtrl_cls* controller, wxWindow* frame, std::function<void(int)> postToFrame)
    : wxDialogEXKey(frame, wxID_ANY, wxGetTranslation("Pov-Ray Rendering Configure"), wxDefaultPosition,
                    wxDefaultSize, nullptr, wxDEFAULT_DIALOG_STYLE, "dialogBox"),
      m_controller(controller),
      m_post(std::move(postToFrame)) {
    // Font 0 is applied only when it has been loaded.
    if (GoAppFonts[0].IsOk()) SetFont(GoAppFonts[0]);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    exeStatus = StatusSquare(this);
    row->Add(exeStatus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Exe Path")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    // The four text fields start from the controller's values; ReadControls copies what they show
    // back into it.
    exePath = new AtoSTextCtrl_cls(this, ID_EXE_PATH, controller->pathPovRay.text, wxDefaultPosition, wxSize(300, -1));
    row->Add(exePath, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    browseExe = new wxButton(this, ID_BROWSE_EXE, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    row->Add(browseExe, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    top->Add(row, 0, wxEXPAND);

    row = new wxBoxSizer(wxHORIZONTAL);
    workStatus = StatusSquare(this);
    row->Add(workStatus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("WorkPath")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    workPath = new AtoSTextCtrl_cls(this, ID_WORK_PATH, controller->pathPovWork.text, wxDefaultPosition, wxSize(300, -1));
    row->Add(workPath, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    browseWork = new wxButton(this, ID_BROWSE_WORK, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    row->Add(browseWork, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    top->Add(row, 0, wxEXPAND);

    row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "SnapFile"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    snapPattern = new AtoSTextCtrl_cls(this, wxID_ANY, controller->filePovSnap.text);
    row->Add(snapPattern, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(new wxStaticText(this, wxID_ANY, "current"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    snapNumber = new AtoiSpinCtrl_cls(this, wxID_ANY, controller->snapshotNumber);
    // The snapshot number is kept between 0 and 99999.
    snapNumber->SetRange(0, 99999);
    row->Add(snapNumber, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    top->Add(row, 0, wxEXPAND);

    row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "AnimFile"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    animPattern = new AtoSTextCtrl_cls(this, wxID_ANY, controller->filePovAnim.text);
    row->Add(animPattern, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    top->Add(row, 0, wxEXPAND);
    // Paths and file names may hold blanks: Space types one there rather than committing.
    for (AtoSTextCtrl_cls* text : {exePath, workPath, snapPattern, animPattern}) text->SetSpaceCommits(false);

    settingsBook = new wxNotebook(this, ID_SETTINGS_BOOK);
    // Each Create call builds the group's page as a child of the notebook and leaves it in the
    // group's page field, which AddPage below reads.
    CreatePovRadiosityPage(*controller->radiosity, settingsBook);
    CreatePovPhotonsPage(*controller->photons, settingsBook);
    CreatePovFocalBlurPage(*controller->focalBlur, settingsBook);
    // Tabs appear in the order added: Radiosity, Photons, Focal Blur.
    settingsBook->AddPage(static_cast<wxWindow*>(controller->radiosity->page), wxGetTranslation("Radiosity"));
    settingsBook->AddPage(static_cast<wxWindow*>(controller->photons->page), wxGetTranslation("Photons"));
    settingsBook->AddPage(static_cast<wxWindow*>(controller->focalBlur->page), wxGetTranslation("Focal Blur"));
    top->Add(settingsBook, 0, wxEXPAND | wxALL, 3);

    formatBook = new wxNotebook(this, ID_FORMAT_BOOK);
    CreatePovOutputPage(*controller->output, formatBook, nullptr);
    CreatePovRegionPage(*controller->region, formatBook);
    formatBook->AddPage(static_cast<wxWindow*>(controller->output->page), wxGetTranslation("Format"));
    formatBook->AddPage(static_cast<wxWindow*>(controller->region->page), wxGetTranslation("RenderType"));
    top->Add(formatBook, 0, wxEXPAND | wxALL, 3);

    row = new wxBoxSizer(wxHORIZONTAL);
    exportSnap = new wxButton(this, ID_EXPORT_SNAP, "ExportSnap");
    exportAnim = new wxButton(this, ID_EXPORT_ANIM, "ExportAnim");
    renderSnap = new wxButton(this, ID_RENDER_SNAP, "RenderSnap");
    renderAnim = new wxButton(this, ID_RENDER_ANIM, "RenderAnim");
    for (wxButton* b : {exportSnap, exportAnim, renderSnap, renderAnim}) row->Add(b, 1, wxALL, 2);
    top->Add(row, 0, wxEXPAND);

    row = new wxBoxSizer(wxHORIZONTAL);
    advanced = new wxButtonEX(this, ID_ADVANCED, wxGetTranslation("Advanced"));
    setDefault = new wxButtonEX(this, ID_SET_DEFAULT, wxGetTranslation("Set to Defalt"));
    row->Add(advanced, 0, wxALL, 2);
    row->AddStretchSpacer(1);
    row->Add(setDefault, 0, wxALL, 2);
    top->Add(row, 0, wxEXPAND);

    SetSizer(top);
    // One handler serves every button; OnButton skips any id it does not know, so the event
    // travels on.
    Bind(wxEVT_BUTTON, &PovRayGUI_cls::OnButton, this);
    // Every keystroke in a path field re-checks it, so the square follows the typing.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { CheckExePath(); }, ID_EXE_PATH);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { CheckWorkPath(); }, ID_WORK_PATH);
    // The renderer or the folder may have been made elsewhere meanwhile.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive()) return;
        CheckExePath();
        CheckWorkPath();
    });
    // Notebooks are fitted before the relayout so the dialog takes their minimum heights into its
    // size; the checks then colour the squares and the buttons show the idle or running state.
    FitNotebooks();
    Relayout();
    CheckExePath();
    CheckWorkPath();
    UpdateBusyState();
}

// With the page fields null, the Update...Page functions and the PageSettingsGUI helpers return
// early instead of reaching the destroyed panels. Nothing is cleared when the controller is null.
PovRayGUI_cls::~PovRayGUI_cls() {
    // The pages go with their notebooks: the groups forget them.
    if (m_controller)
        for (PageSettings_cls* g : std::initializer_list<PageSettings_cls*>{
                 m_controller->output.get(), m_controller->region.get(), m_controller->radiosity.get(),
                 m_controller->photons.get(), m_controller->focalBlur.get()})
            g->page = nullptr;
}

// Fields are copied as they stand, with no check; the squares are not updated here.
void PovRayGUI_cls::ReadControls() {
    m_controller->pathPovRay.text = exePath->GetValue();
    m_controller->pathPovWork.text = workPath->GetValue();
    m_controller->filePovSnap.text = snapPattern->GetValue();
    m_controller->filePovAnim.text = animPattern->GetValue();
    m_controller->snapshotNumber = snapNumber->GetValue();
}

// ChangeValue raises no wxEVT_TEXT, so the text handlers stay quiet while the fields are set, and
// the squares are checked once at the end instead.
void PovRayGUI_cls::UpdateGUI() {
    // The fields follow the controller, so values read from a file reach them before the
    // next name request copies the fields back.
    exePath->ChangeValue(m_controller->pathPovRay.text);
    workPath->ChangeValue(m_controller->pathPovWork.text);
    snapPattern->ChangeValue(m_controller->filePovSnap.text);
    animPattern->ChangeValue(m_controller->filePovAnim.text);
    snapNumber->SetValueText(m_controller->snapshotNumber);
    RefreshSettingsPages();
    CheckExePath();
    CheckWorkPath();
    UpdateBusyState();
}

// For each group, UpdatePageWidgets first pulls the values into the controls, then the group's
// Update function shows or hides items by those values.
void PovRayGUI_cls::RefreshSettingsPages() {
    UpdatePageWidgets(*m_controller->radiosity);
    UpdatePovRadiosityPage(*m_controller->radiosity);
    UpdatePageWidgets(*m_controller->photons);
    UpdatePovPhotonsPage(*m_controller->photons);
    // The size template is matched to the current width and height before the Format page's combo
    // is refreshed from it.
    m_controller->output->sizeTemplate.FindIndex(m_controller->output->width.value, m_controller->output->height.value);
    UpdatePageWidgets(*m_controller->output);
    UpdatePovOutputPage(*m_controller->output);
    UpdatePageWidgets(*m_controller->focalBlur);
    UpdatePovFocalBlurPage(*m_controller->focalBlur);
    UpdatePageWidgets(*m_controller->region);
    UpdatePovRegionPage(*m_controller->region);
    // Items shown or hidden change the pages' best heights, so the notebooks are refitted and the
    // dialog laid out again before repainting.
    FitNotebooks();
    Relayout();
    Refresh();
}

// The first four flags go to the action buttons in order; the fifth covers Advanced, Set Default
// and both browse buttons.
void PovRayGUI_cls::EnableControls(bool a, bool b, bool c, bool d, bool e) {
    exportSnap->Enable(a);
    exportAnim->Enable(b);
    renderSnap->Enable(c);
    renderAnim->Enable(d);
    for (wxWindow* w : {static_cast<wxWindow*>(advanced), static_cast<wxWindow*>(setDefault),
                        static_cast<wxWindow*>(browseExe), static_cast<wxWindow*>(browseWork)})
        w->Enable(e);
}

void PovRayGUI_cls::UpdateBusyState() {
    // An export creates a missing work folder: its dot turns green then. A renderer that
    // went away during a run turns its dot red when the run stops.
    CheckWorkPath();
    CheckExePath();
    const bool exporting = m_controller->exporting;
    const bool renderAfter = m_controller->renderAfter;
    // While exporting, only the button that can stop the run stays enabled: exportAnim for a plain
    // export, renderAnim when a render follows; exporting with renderAfter set gives (false,
    // false, false, true, false).
    if (exporting) EnableControls(false, !renderAfter, false, renderAfter, false);
    else EnableControls(true, true, true, true, true);
    // The Focal Blur page is not in this list and keeps whatever enabled state it had.
    for (PageSettings_cls* g : std::initializer_list<PageSettings_cls*>{
             m_controller->output.get(), m_controller->radiosity.get(), m_controller->photons.get(),
             m_controller->region.get()})
        EnablePage(*g, !exporting);
    // RenderAnim becomes a red Abort button for as long as renderAfter is set.
    Paint(renderAnim, renderAfter ? wxGetTranslation("Abort") : wxString("RenderAnim"), renderAfter);
    // When a render follows, exportAnim only reports progress in its label and keeps its colours;
    // otherwise it is the red Abort button while an export runs.
    if (renderAfter) exportAnim->SetLabel(exporting ? "Exporting..." : "ExportAnim");
    else Paint(exportAnim, exporting ? wxGetTranslation("Abort") : wxString("ExportAnim"), exporting);
    // RenderSnap shows the renderer's own state, whether or not an export runs.
    const bool idle = m_controller->IsRenderIdle();
    Paint(renderSnap, idle ? wxString("RenderSnap") : wxString("Rendering.."), !idle);
}

// Refresh repaints the square at once, since a new background colour alone does not.
void PovRayGUI_cls::SetStatus(wxPanel* square, bool ok) {
    square->SetBackgroundColour(ok ? *wxGREEN : *wxRED);
    square->SetToolTip(ok ? wxGetTranslation("File exists.") : wxGetTranslation("File dose not exist."));
    square->Refresh();
}

bool PovRayGUI_cls::CheckExePath() {
    const wxString path = exePath->GetValue();
    // A bare name is looked up on PATH, as the renderer is started.
    bool ok = wxFileExists(path);
    // Only a non-empty name with no '/' goes to PATH: "povray" is searched there, while
    // "bin/povray" is only tried against the current directory.
    if (!ok && !path.empty() && path.Find('/') == wxNOT_FOUND) {
        wxPathList list;
        list.AddEnvList("PATH");
        ok = !list.FindAbsoluteValidPath(path).empty();
    }
    SetStatus(exeStatus, ok);
    return ok;
}

// Only an existing directory passes; a plain file at that path turns the square red.
bool PovRayGUI_cls::CheckWorkPath() {
    const bool ok = wxDirExists(workPath->GetValue());
    SetStatus(workStatus, ok);
    return ok;
}

// Only the renderer is checked here; a missing work folder asks nothing. False when the user
// answers No.
bool PovRayGUI_cls::CheckBeforeRun() {
    if (CheckExePath()) return true;
    return AskYesNo(this, "Warning",
                    wxGetTranslation("Path discrepancy.") + "\n" + wxGetTranslation("Above warnings detected. Continue?") +
                        "\n");
}

// Uses the same height rule as RefitPageDialog, but fits both notebooks at once whichever page
// changed.
void PovRayGUI_cls::FitNotebooks() {
    for (wxNotebook* book : {formatBook, settingsBook}) {
        int best = 0;
        for (size_t i = 0; i < book->GetPageCount(); ++i) best = std::max(best, book->GetPage(i)->GetBestSize().y);
        // the tabs take what the theme gives them, often more than 30 pixels
        book->SetMinSize(wxSize(-1, std::max(best + 30, book->CalcSizeFromPage(wxSize(1, best)).y)));
    }
}

void PovRayGUI_cls::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    // An export or render takes what the pages show, typed text included.
    if (id == ID_EXPORT_SNAP || id == ID_EXPORT_ANIM || id == ID_RENDER_SNAP || id == ID_RENDER_ANIM)
        CommitPanelsWithin(this);
    // An action reaches the frame only when CheckBeforeRun passes and a post callback is set;
    // otherwise the click does nothing further.
    switch (id) {
        case ID_BROWSE_EXE: OnBrowseExe(); break;
        case ID_BROWSE_WORK: OnBrowseWork(); break;
        case ID_EXPORT_SNAP:
            if (CheckBeforeRun() && m_post) m_post(ID_POV_EXPORT_SNAPSHOT);
            break;
        case ID_EXPORT_ANIM:
            if (CheckBeforeRun() && m_post) m_post(ID_POV_EXPORT_ANIMATION);
            break;
        case ID_RENDER_SNAP:
            if (CheckBeforeRun() && m_post) m_post(ID_POV_RENDER_SNAPSHOT);
            break;
        case ID_RENDER_ANIM:
            if (CheckBeforeRun() && m_post) m_post(ID_POV_RENDER_ANIMATION);
            break;
        // The trace dialog is modal; its values reach the trace group only on OK.
        case ID_ADVANCED: EditPovTraceSettings(*m_controller->trace, this); break;
        case ID_SET_DEFAULT:
            // After SetDefaults the whole dialog, typed fields included, is rebuilt from the
            // controller, so typed but uncommitted text is replaced.
            m_controller->SetDefaults();
            UpdateGUI();
            break;
        default: event.Skip(); break;
    }
}

// Without the shared file dialog nothing is asked, but the fields are still re-read and refreshed.
// The dialog starts at the stored path and accepts only an existing file.
void PovRayGUI_cls::OnBrowseExe() {
    if (GpFileDialogEX) {
        GpFileDialogEX->SetMessage(wxGetTranslation("Choose path of Pov-Ray"));
        GpFileDialogEX->SetInitialPath(m_controller->pathPovRay.text);
        GpFileDialogEX->SetWildcard("povray files (povray)|povray*|all files|*");
        GpFileDialogEX->SetStyle(wxFD_FILE_MUST_EXIST);
        if (GpFileDialogEX->ShowModal() == wxID_OK) {
            m_controller->pathPovRay.text = GpFileDialogEX->GetPath();
            exePath->ChangeValue(m_controller->pathPovRay.text);
        }
    }
    CheckExePath();
    // ReadControls runs before UpdateGUI so text typed in the other fields is first stored in the
    // controller; UpdateGUI would otherwise overwrite it with the controller's older values.
    ReadControls();
    UpdateGUI();
}

// Same sequence as OnBrowseExe, with a folder dialog started at the stored work path; Cancel
// leaves the path and field as they were.
void PovRayGUI_cls::OnBrowseWork() {
    wxDirDialog dialog(this, "Choose Working Directory", m_controller->pathPovWork.text, wxDD_DEFAULT_STYLE,
                       wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    if (dialog.ShowModal() == wxID_OK) {
        m_controller->pathPovWork.text = dialog.GetPath();
        workPath->ChangeValue(m_controller->pathPovWork.text);
    }
    CheckWorkPath();
    ReadControls();
    UpdateGUI();
}
