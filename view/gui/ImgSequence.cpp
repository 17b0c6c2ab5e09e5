// The image-sequence controller: menu command, start and end of a run.
#include "view/gui/ImgSequence.h"

#include <vector>

#include <wx/log.h>
#include <wx/translation.h>

#include "common/CommandIds.h"
#include "common/CommandHistory.h"
#include "common/ReplacedFiles.h"
#include "common/gui/MessageHelpers.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/WidgetCommon.h"
#include "platform/ProgramPaths.h"
#include "timeline/TimeCtrl.h"
#include "view/gui/ViewServices.h"
#include "view/DrawOptions.h"
#include "view/gui/ImgSequenceGUI.h"
#include "view/gui/MainGLCanvas.h"
#include "view/StereoGram.h"

namespace {

wxBitmap LoadIcon() {
    wxBitmap bmp;
    const std::string path = platform::FindProgramData("ICONS/ImgSequence.png");
    if (!platform::PathExists(path)) return bmp;
    wxLogNull quiet;
    bmp.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return bmp;
}

}  // namespace

ImgSequence_cls::ImgSequence_cls(wxWindow* f, TimeCtrl_cls* t, const wxString& directory)
    : CaptureSequence_cls(directory), time(t), frame(f) {
    icon = LoadIcon();
}

ImgSequence_cls::~ImgSequence_cls() {
    if (GpCaptureSequence == this) GpCaptureSequence = nullptr;
    // The dialog is a child of the frame: destroyed with it, or here when the frame lives on.
    DestroyOwnedGUI(gui);
}

void ImgSequence_cls::CreateGUI(wxWindow* f) {
    gui = new ImgSequenceGUI_cls(this, f, wxPoint(x, y), wxSize(width, height));
    SetGUI(gui);
}

bool ImgSequence_cls::CaptureViewAvailable() const { return services && services->sequenceCaptureView; }

wxString ImgSequence_cls::CaptureUnavailableReason() const {
    if (CaptureViewAvailable()) return wxString();
    return wxGetTranslation(
        "Image sequences are written by the main view, which this version does not have yet.");
}

void ImgSequence_cls::UpdateGUI(bool) {
    if (gui && gui->panel) gui->panel->UpdateWidgets(MI_ALL_ITEMS);
    if (gui) gui->UpdateRenderButtons();
}

void ImgSequence_cls::ViewSizeChanged(bool outputToo) {
    // Only the size fields: the other fields may hold text the user is typing.
    if (gui && gui->IsShown()) gui->UpdateSizeFields(outputToo);
}

void ImgSequence_cls::OpenFromMenu(int viewWidth, int viewHeight, float viewAngle,
                                   const wxString& lastSnapshot) {
    SetViewSize(viewWidth, viewHeight, viewAngle, false);
    if (time) initialNumber.value = static_cast<int>(time->workAreaMin.value);
    GpCaptureSequence = this;
    SetPathFromSnapshot(lastSnapshot);
    // A dialog left open is only raised by Show: it must still show the proposed name and
    // number, or the next run would take back the stale text of its fields.
    const bool wasShown = gui && gui->IsShown();
    Show(frame);
    if (wasShown) UpdateGUI(true);
}

void ImgSequence_cls::StartRun(wxWindow* parent) {
    if (!running) return;  // only a button of the dialog asks for a run
    const wxString caption = wxGetTranslation("Save Image Sequence");
    // A run is written from the main view: it should follow the camera path and show the
    // scene without its editing items; each question's No keeps the view as it is.
    if (captureView && captureView->CameraChoice() < CAMERA_PATH &&
        AskYesNo(parent, caption, wxGetTranslation("Panel 0 is not linked to camera")))
        captureView->LinkToCameraPath();
    if (captureView && captureView->settings.showItems.value &&
        AskYesNo(parent, caption, wxGetTranslation("Items are shown. Hide them ?")))
        captureView->SetShowItems(false);
    if (time && time->animStep.value != 1) {
        wxString q = wxGetTranslation("Playing mode is Skipping: ");
        q << time->animStep.value << "\n" << wxGetTranslation("Change Skipping to 1 ?");
        if (AskYesNo(parent, caption, q)) {
            time->SetAnimStep(1);  // directly: a run's set-up is not an edit
            time->RefreshPanels();
        }
    }
    if (drawOptions && drawOptions->downSizing.value != 1) {
        wxString q = wxGetTranslation("Partiecles are downsized.");
        q << "\n" << wxGetTranslation("Show full particles?");
        if (AskYesNo(parent, caption, q)) {
            drawOptions->downSizing.value = 1;  // directly, as the skipping above
            GbSnapDataRefresh = true;           // the drawable frame holds the thinned set
            if (frame) WidgetCommon_cls::PostMenuCommand(frame, ID_DRAW_PAGES_REFRESH);
        }
    }
    // The files a run or a snap would write over (a snap's name is the last snapshot's, a
    // run's may be a sequence the user keeps) are asked about once, before anything is
    // written; the names follow the stepping as set up above.
    if (!ConfirmReplaces(parent)) {
        EndRun();
        return;
    }
    GpCaptureSequence = this;
    if (captureView)
        captureView->BeginSequenceCapture(this);
    else
        BeginCapture();
    if (!time) return;
    if (snapOnly) {
        if (!time->IsPlaying()) time->TogglePlay(1);
    } else {
        GoCommandHistory.BeginBlock("");
        time->GoToLimit(-1);
        if (!time->IsPlaying()) time->TogglePlay(1);
        GoCommandHistory.EndBlock("");
    }
    if (time->useMotionBlur.value) time->StartMotionBlur();
}

bool ImgSequence_cls::ConfirmReplaces(wxWindow* parent) {
    std::vector<int> steps;
    if (!time) {
        steps.push_back(0);
    } else if (snapOnly) {
        steps.push_back(time->GetStepIndex(-1, -1));
    } else {
        // The run plays the work area from its start; a step below one written before is
        // not written again (WouldSave).
        for (const auto& [frame, sub] : time->ForwardRunFrom(int(time->workAreaMin.value))) {
            const int step = time->GetStepIndex(frame, sub);
            if (steps.empty() || step >= steps.back()) steps.push_back(step);
        }
    }
    std::vector<int> eyes;
    if (captureView) {
        for (const StereoCaptureSave& save : MainGLCanvas_cls::Stereo().CapturePlan(captureView->CameraChoice()))
            eyes.push_back(save.eye);
    } else {
        eyes.push_back(0);
    }
    const std::vector<wxString> replaced = FilesReplacedBy(steps, eyes);
    if (replaced.empty()) return true;
    return AskYesNo(parent, wxGetTranslation("Save Image Sequence"), ReplaceQuestion(replaced));
}

void ImgSequence_cls::EndRun() {
    snapOnly = false;
    if (gui) gui->ResetRenderButton();
    running = false;
}

void ImgSequence_cls::AbortCapture() {
    if (frame) WidgetCommon_cls::PostMenuCommand(frame, ID_END_CAPTURE);
    EndRun();
}
