// The main frame's side of data export runs: the start over the work area, the frames shown
// by paints and playback steps handed to the exporter, and the end of a run.
#include "app/gui/FrameMain.h"

#include <algorithm>
#include <vector>

#include <wx/translation.h>

#include "app/BusyFlags.h"
#include "app/gui/AppCore.h"
#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/ReplacedFiles.h"
#include "common/gui/MessageHelpers.h"
#include "data/DataExporter.h"
#include "data/gui/DataExporterGUI.h"
#include "data/DataSequence.h"
#include "data/DataSequenceSet.h"
#include "platform/Trace.h"
#include "timeline/TimeCtrl.h"
#include "view/DrawOptions.h"

void FrameMain_cls::StartExportRun(wxCommandEvent&) {
    DataExporter_cls* exporter = Exporter();
    TimeCtrl_cls* time = GetTimeCtrl();
    // Only the exporter's dialog asks for a run (its button is then "Abort Export").
    if (!exporter || !exporter->running || exporter->exporting) return;
    DataSequence_cls* sequence = GpDataSequenceSet ? GpDataSequenceSet->GetCurrent() : nullptr;
    if (!time || !sequence || sequence->GetFrameCount() < 1) {
        EndDataExportRun(*exporter);
        ShowMessageBox(this, wxGetTranslation("No particle data is loaded: there is nothing to export."),
                       wxGetTranslation("Data Exporter"));
        return;
    }
    // Files of an earlier export, or the user's own, at the names the run will write are
    // asked about once, before anything changes; No ends the run with nothing written.
    if (!ConfirmExportReplaces(*exporter, *time, *sequence)) {
        EndDataExportRun(*exporter);
        return;
    }
    // Playback that is going on is stopped without ending a run (no ID_END_CAPTURE), so the
    // run can start it again, forwards, from the first frame.
    if (time->IsPlaying()) time->StopAt(time->Frame());
    GoCommandHistory.BeginBlock("");
    time->SetAnimInterpUndoable(1, time->AnimInterp());
    time->GoToLimit(-1);
    // The last frame forward playback shows: the work-area end on the step grid.
    exporter->BeginRun(time->GetSteppedFrame(int(time->workAreaMax.value), 0, true, false));
    UpdateDataExporterDialog(*exporter);  // the pattern field shows the number field of a numbered name
    // The first frame is written now: playback only paints the frames it steps to.
    ExportSceneFrame(time->Frame());
    if (exporter->exporting) time->TogglePlay(+1);
    GoCommandHistory.EndBlock("");
    if (m_top) m_top->RedrawViews();
}

bool FrameMain_cls::ConfirmExportReplaces(const DataExporter_cls& exporter, const TimeCtrl_cls& time,
                                          const DataSequence_cls& sequence) {
    // The scene frames the run plays (the work area from its start, one sub-frame per
    // frame, ending at a step back) and the data frame each shows.
    std::vector<int> dataFrames;
    int lastScene = -1;
    for (const auto& position : time.ForwardRunFrom(int(time.workAreaMin.value), false)) {
        if (position.first < lastScene) break;
        lastScene = position.first;
        dataFrames.push_back(sequence.Clamp(time.GetDataFrame(position.first)));
    }
    const std::vector<wxString> replaced = ExistingFiles(exporter.RunFileNames(dataFrames));
    if (replaced.empty()) return true;
    wxWindow* parent = exporter.gui && exporter.gui->IsShown() ? static_cast<wxWindow*>(exporter.gui) : this;
    return AskYesNo(parent, wxGetTranslation("Data Exporter"), ReplaceQuestion(replaced));
}

void FrameMain_cls::ExportShownFrame() {
    TimeCtrl_cls* time = GetTimeCtrl();
    if (DataExporter_cls* exporter = Exporter(); !time || !exporter || !exporter->exporting) return;
    ExportSceneFrame(time->Frame());
}

void FrameMain_cls::ExportSceneFrame(int sceneFrame) {
    DataExporter_cls* exporter = Exporter();
    TimeCtrl_cls* time = GetTimeCtrl();
    DataSequence_cls* sequence = GpDataSequenceSet ? GpDataSequenceSet->GetCurrent() : nullptr;
    if (!exporter || !exporter->exporting || !time || !sequence) return;
    if (sceneFrame == exporter->lastSceneFrame) return;  // every other view's paint of it
    const int dataFrame = time->GetDataFrame(sceneFrame);
    // The whole frame is exported, never an interpolated position: its body must be in.
    // While a wait for the reader is under way nothing is loaded here; the next paint or
    // step asks again.
    if (!GbGLLockForLoadingData) GpDataSequenceSet->PrepareFrame(dataFrame, 0.0, false, true);
    const DrawOptions_cls* options = m_core ? m_core->GetDrawOptions() : nullptr;
    const int stride = options ? std::max(1, options->downSizing.value) : 1;
    switch (exporter->ExportShownFrame(sequence, sceneFrame, dataFrame, stride)) {
        case RUN_COMPLETE:
            // Playback went back to an earlier frame: a wrap from the end with repeat (the
            // frame before the last was the one written last), or the user moved the time
            // back, which ends the run where it is.
            FinishExportRun(exporter->lastSceneFrame >= exporter->endSceneFrame - time->AnimStep());
            break;
        case RUN_FAILED: {
            // Files written before stay as they are; the one that failed was removed.
            const std::string why = exporter->lastError;
            platform::ReportError("Data export stopped: " + why);
            EndDataExportRun(*exporter);
            PostMenuCommand(ID_END_CAPTURE);  // stops playback
            // Frames left out before the failure are told in the same box.
            const wxString leftOut = exporter->TakeLeftOutReport();
            // Not from inside a paint: the message comes once the paint is over.
            CallAfter([this, why, leftOut] {
                ShowMessageBox(this,
                               wxGetTranslation("The data export stopped: a file could not be written.") + "\n" +
                                   wxString::FromUTF8(why.c_str()) + (leftOut.empty() ? wxString() : "\n\n" + leftOut),
                               wxGetTranslation("Error!"));
            });
            break;
        }
        default:
            break;
    }
}

void FrameMain_cls::FinishExportRun(bool reachedEnd) {
    DataExporter_cls* exporter = Exporter();
    if (!exporter || !exporter->exporting) return;
    // With repeat, playback wraps to the start as soon as it reaches the last frame of the
    // scene, before that frame is painted: it is written here.
    if (reachedEnd && exporter->Misses(exporter->endSceneFrame)) ExportSceneFrame(exporter->endSceneFrame);
    EndDataExportRun(*exporter);
    TellExportLeftOut();
}

void FrameMain_cls::TellExportLeftOut() {
    DataExporter_cls* exporter = Exporter();
    if (!exporter || exporter->exporting) return;
    const wxString text = exporter->TakeLeftOutReport();
    if (text.empty()) return;
    // Each read failure went to standard error when it was found: the box alone sums up.
    // Not from inside a paint or a playback step: the box comes once the handler is over.
    CallAfter([this, text] { ShowMessageBox(this, text, wxGetTranslation("Data Exporter")); });
}
