// The main frame's POV-Ray commands: the dialog, and exports and renders of a snapshot or
// an animation run.
#include "app/gui/FrameMain.h"

#include "app/gui/AppCore.h"
#include "common/CommandIds.h"
#include "scene/PovRayCtrl.h"
#include "timeline/TimeCtrl.h"
#include "view/gui/MainGLCanvas.h"

void FrameMain_cls::OnPovRayConfig(wxCommandEvent&) {
    if (m_core && m_core->GetPovRay()) m_core->ShowPovDialog();
}

void FrameMain_cls::OnPovExportSnapshot(wxCommandEvent&) {
    if (!m_core || !m_core->GetPovRay()) return;
    // Also while a render runs: the files are replaced whole, and the render keeps reading
    // the ones it opened.
    m_core->ExportPovSnapshot(false);
}

void FrameMain_cls::OnPovRenderSnapshot(wxCommandEvent&) {
    PovRayCtrl_cls* pov = m_core ? m_core->GetPovRay() : nullptr;
    if (!pov) return;
    // Only a scene this export wrote whole is rendered: never the files of an earlier
    // export, nor a half-written scene. While a render runs the files are written again
    // and nothing more: one render at a time.
    if (m_core->ExportPovSnapshot(true) && !pov->RenderSnap()) m_core->TellSnapshotNotRendered();
}

void FrameMain_cls::OnPovAnimation(wxCommandEvent& event) {
    // ID_POV_EXPORT_ANIMATION writes the scenes of the run, ID_POV_RENDER_ANIMATION renders
    // them too; the same command again stops a run that is going.
    PovRayCtrl_cls* pov = m_core ? m_core->GetPovRay() : nullptr;
    if (!pov) return;
    MainGLCanvas_cls* view = GetMainView();
    TimeCtrl_cls* time = GetTimeCtrl();
    const bool render = event.GetId() == ID_POV_RENDER_ANIMATION;
    // A run that is to render its frames, and whose renderer cannot be started, is refused
    // before it writes anything (the command that stops a run is never refused).
    if (render && !pov->exporting && !pov->renderAfter && m_core->RefusePovRenderRun()) return;
    if (view && time && pov->ToggleExportAnim(render)) {
        m_core->ApplyPovAnimRange();
        view->BeginPovAnimation();
        time->TogglePlay(1);
    } else {
        // Also a run that could not start (no main view) ends at once.
        if (pov->exporting) pov->ToggleExportAnim(false);
        PostMenuCommand(ID_END_CAPTURE);
    }
}
