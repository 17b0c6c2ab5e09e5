// The "Data Exporter" dialog.
#include "data/gui/DataExporterGUI.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/CommandSetValue.h"
#include "common/MenuCommandPoster.h"
#include "common/PathParts.h"
#include "common/gui/MessageHelpers.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/UserPrompts.h"
#include "common/gui/WidgetCommon.h"
#include "data/DataExporter.h"
#include "platform/ProgramPaths.h"

namespace {

// "ICONS/ImgSequence.png", the dialog's icon; empty when the file is missing.
const wxBitmap* DialogIcon() {
    // The icon is looked up once per process: `loaded` stays true even when the file is missing or
    // fails to load, so later dialogs never retry and get no icon.
    static wxBitmap icon;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        const std::string path = platform::FindProgramData("ICONS/ImgSequence.png");
        if (platform::PathExists(path)) {
            wxLogNull quiet;  // a broken icon file gives no icon, not a message box
            icon.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
        }
    }
    // A bitmap that did not load gives null, which the dialog constructor takes as "no icon".
    return icon.IsOk() ? &icon : nullptr;
}

}  // namespace

// The dialog is built once and then reused; the destructor clears `exporter.gui` while the
// exporter lives, so a destroyed dialog is built again on the next show.
void ShowDataExporterDialog(DataExporter_cls& exporter, wxWindow* mainFrame, MenuCommandPoster_cls* poster) {
    if (!exporter.gui) exporter.gui = new DataExporterGUI_cls(mainFrame, poster, &exporter);
    if (!exporter.gui->IsShown()) exporter.gui->Show();
    exporter.gui->SetFocus();
    exporter.gui->Raise();
}

void UpdateDataExporterDialog(DataExporter_cls& exporter) {
    if (exporter.gui) exporter.gui->UpdateControls();
}

// EndRun runs first; the button reset then clears `running` and, through UpdateControls, enables
// the button again only when RunUnavailableReason is empty.
void EndDataExportRun(DataExporter_cls& exporter) {
    exporter.EndRun();
    if (exporter.gui) exporter.gui->ResetExportButton();
}

DataExporterGUI_cls::DataExporterGUI_cls(wxWindow* mainFrame, MenuCommandPoster_cls* poster,
                                         DataExporter_cls* exporter)
    : wxDialogEXKey(mainFrame, wxID_ANY, _("Data Exporter"), wxDefaultPosition, wxDefaultSize, DialogIcon(),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialogBox"),
      GrammerBaseGUI_cls(exporter),
      poster_(poster),
      exporter_(exporter),
      exporterAlive_(exporter ? exporter->Lifetime() : std::weak_ptr<void>()) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    panel = CreateMultiInputPanel(&panel, this);
    panel->updateFlags = UPD_EXPORTER_GUI;
    panel->labelWidth = 160;
    panel->spacerWidth = 520;
    const wxString types[] = {_("Simple Binary"), _("Simple Ascii")};
    // The data type is an int item holding 0 or 1; the combo stores an unsigned index of
    // the same size and range.
    panel->AddChoiceItem(MI_COMBO, &exporter_->dataType.value, 2, types, _("Data Type"));
    // The slider and the text field are bound to the same initNum value, so both show one number;
    // their range 0..9999 matches the clamp in OnReference.
    panel->AddGroup(3, _("Initial sequence"));
    panel->AddItem(MI_INT_SLIDER, &exporter_->initNum.value, "");
    panel->SetItemRange(MI_LAST_ITEM, 0, 9999, 0);
    panel->AddItem(MI_INT_TEXT, &exporter_->initNum.value, "");
    panel->SetItemRange(MI_LAST_ITEM, 0, 9999, 0);
    panel->AddUnboundItem(ID_EXPORTER_REFERENCE, _("Reference"), MI_BUTTON);
    panel->defaultControlWidth = -1;
    panel->AddItem(MI_STRING_TEXT, &exporter_->output.path, "");
    panel->GetLastItem().spaceTypes = true;  // a file name may hold blanks
    panel->CreateAndAddToSizer(top);
    // The data type decides the lists' type and byte columns: apply and show them again.
    panel->AddCallback([this](void*, void*) { ApplyAndRefill(); }, MIE_SELECT_CHANGED, nullptr);

    // True here, unlike the loader: the editor's own Default button (ID_GRAMMER_DEFAULT) is bound
    // below to OnDefault.
    BuildEditor(this, top, true);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    exportButton = new wxButton(this, ID_EXPORTER_RUN, _("Export Data"));
    // At least 100 pixels wide, wider when the label's best size needs it.
    exportButton->SetMinSize(wxSize(std::max(100, exportButton->GetBestSize().x), -1));
    auto* copy = new wxButton(this, ID_EXPORTER_COPY_FROM_LOADER, _("Copy From Loader"));
    copy->SetMinSize(wxSize(std::max(100, copy->GetBestSize().x), -1));
    buttons->Add(exportButton, 0, wxALL, 2);
    buttons->Add(copy, 0, wxALL, 2);
    top->Add(buttons, 0, wxALL, 2);
    // The button's enabled state and tooltip are set before SetSizerAndFit sizes the dialog.
    UpdateControls();
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, &DataExporterGUI_cls::OnExportData, this, ID_EXPORTER_RUN);
    Bind(wxEVT_BUTTON, &DataExporterGUI_cls::OnReference, this, ID_EXPORTER_REFERENCE);
    Bind(wxEVT_BUTTON, &DataExporterGUI_cls::OnCopyFromLoader, this, ID_EXPORTER_COPY_FROM_LOADER);
    Bind(wxEVT_BUTTON, &DataExporterGUI_cls::OnDefault, this, ID_GRAMMER_DEFAULT);
}

DataExporterGUI_cls::~DataExporterGUI_cls() {
    // The pointer is cleared only while the exporter is alive and still names this dialog;
    // otherwise `exporter_` may dangle and is not touched.
    if (!exporterAlive_.expired() && exporter_->gui == this) exporter_->gui = nullptr;
}

// Without a poster the command goes to the parent window through WidgetCommon.
void DataExporterGUI_cls::Post(int id) {
    if (poster_) poster_->PostMenuCommand(id);
    else WidgetCommon_cls::PostMenuCommand(GetParent(), id);
}

void DataExporterGUI_cls::UpdateControls() {
    if (panel) panel->UpdateWidgets(MI_ALL_ITEMS);
    if (!exportButton) return;
    const wxString why = exporter_->RunUnavailableReason();
    // An empty reason means a run can start; during a run the button stays enabled whatever the
    // reason, so it can still abort.
    exportButton->Enable(why.empty() || exporter_->running);
    exportButton->SetToolTip(why);
}

void DataExporterGUI_cls::OnExportData(wxCommandEvent&) {
    // One button both starts and aborts: while running, a press stops the export instead.
    if (exporter_->running) {
        StopExport();
        return;
    }
    const wxString why = exporter_->RunUnavailableReason();
    if (!why.empty()) {
        ShowMessageBox(this, why, _("Data Exporter"));
        return;
    }
    // Edits typed into the panel are committed first, so SetPattern parses the path as it is shown
    // now.
    panel->CommitItems(MI_ALL_ITEMS, true);
    exporter_->SetPattern(exporter_->output.path);
    panel->UpdateWidgets(MI_ALL_ITEMS);
    if (exporter_->output.path.empty()) {
        ShowMessageBox(this, _("No output file name."), _("Sequence Format error"));
        return;
    }
    // A negative digit count means the path has no number field; for example "out.dat" leads to
    // the question, and a yes rewrites it with a four-digit tag.
    if (exporter_->output.digitCount < 0) {
        if (!AskYesNo(this, wxString(_("Sequence Format error")), wxString(_("Not Sequence. Append 4-digit tag ?"))))
            return;
        exporter_->output.SetFourDigitPath();
        panel->UpdateWidgets(MI_ALL_ITEMS);
    }
    // The lists are applied only after every check has passed, so the run starts with the editor's
    // current grammar.
    ApplyAndRefill();
    Post(ID_START_EXPORT_RUN);
    exportButton->SetLabel(_("Abort Export"));
    exportButton->SetBackgroundColour(wxColour("RED"));
    exportButton->SetForegroundColour(wxColour("WHITE"));
    // `running` is set after the post; StopExport, ResetExportButton or EndDataExportRun clears it
    // again.
    exporter_->running = true;
}

void DataExporterGUI_cls::StopExport() {
    // No frame is exported after the abort, even one painted before the frame ends the run.
    exporter_->exporting = false;
    // The button is reset at once, without waiting for the main frame to end the capture.
    Post(ID_END_CAPTURE);
    ResetExportButton();
}

void DataExporterGUI_cls::ResetExportButton() {
    exporter_->running = false;
    if (!exportButton) return;
    exportButton->SetLabel(_("Export Data"));
    exportButton->SetBackgroundColour(wxNullColour);
    exportButton->SetForegroundColour(wxNullColour);
    UpdateControls();
}

void DataExporterGUI_cls::OnReference(wxCommandEvent&) {
    FileQuestion q;
    q.message = _("Select filename to export data");
    q.wildcard = "data(*.*)|*.*";
    q.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    // The current path is split so the save dialog opens in its directory with its file name
    // filled in.
    const PathParts_cls parts(exporter_->output.path);
    q.directory = parts.directory;
    q.fileName = parts.name + parts.extension;
    wxString chosen;
    // A cancelled dialog leaves the path and the first number unchanged.
    if (UserPrompts_cls::Current().PickFile(this, q, chosen) != wxID_OK) return;
    // A numbered name ("p0005.dat"): its number is where a run starts and the pattern holds
    // the number field in place of the digits ("p%04d.dat").
    const FileSequence_cls chosenSequence(chosen);
    const wxString newPath = chosenSequence.digitCount >= 0 ? chosenSequence.pattern : chosen;
    wxString* target = &exporter_->output.path;
    // The pair holds the new path and the path as it is now, so the change can be undone; Redo
    // then carries out the new value.
    GoCommandHistory.Push(new CommandSetValue_cls(target, newPath, UPD_EXPORTER_GUI),
                          new CommandSetValue_cls(target, *target, UPD_EXPORTER_GUI));
    GoCommandHistory.Redo();
    exporter_->SetPattern(exporter_->output.path);
    if (chosenSequence.digitCount >= 0)
        exporter_->initNum.value = static_cast<int>(std::clamp<long long>(chosenSequence.firstNumber, 0, 9999));
    panel->UpdateWidgets(MI_ALL_ITEMS);
}

void DataExporterGUI_cls::OnCopyFromLoader(wxCommandEvent&) {
    // The loader's lists are copied straight into the grammar, so Refill only shows them and does
    // not apply the editor's lists.
    exporter_->CopyGrammarFromLoader();
    Refill();
}

void DataExporterGUI_cls::OnDefault(wxCommandEvent&) { SetDefault(this); }
