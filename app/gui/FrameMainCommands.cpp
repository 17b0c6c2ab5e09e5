// The main window's command table: one row per command id, each naming the member that
// handles it, and those handlers. The frame binds every row's id to its handler once.
#include "app/gui/FrameMain.h"

#include <algorithm>

#include "app/BusyFlags.h"
#include "app/gui/AppCore.h"
#include "app/gui/BtmHalfPanel.h"
#include "app/gui/Preference.h"
#include "app/gui/ShortcutKeys.h"
#include "app/gui/TopHalfPanel.h"
#include "common/CommandIds.h"
#include "data/DataExporter.h"
#include "data/DataLoader.h"
#include "data/gui/DataExporterGUI.h"
#include "data/gui/DataLoaderGUI.h"
#include "data/DataSequenceSet.h"
#include "data/gui/PeriodicBoundaryGUI.h"
#include "filters/FilterCtrl.h"
#include "filters/gui/ColorCurveGUI.h"
#include "filters/gui/FilterPanelPain.h"
#include "scene/LightSRCCtrl.h"
#include "scene/gui/LightSRCGUI.h"
#include "scene/gui/TexPropertyGUI.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/Scene.h"
#include "view/DepthSort.h"
#include "view/DrawOptions.h"
#include "view/ExposureSettings.h"
#include "view/ImageSaver.h"
#include "view/OverlaySettings.h"
#include "view/gui/CameraPathGUI.h"
#include "view/gui/ExposurePage.h"
#include "view/gui/ImgSequence.h"
#include "view/gui/ImgSequenceGUI.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/OptionPage.h"
#include "view/gui/OverlayPage.h"
#include "view/gui/StereoGramGUI.h"

namespace {

OptionPage_cls* OptionPageOf(const AppCore_cls* core) {
    return core && core->GetDrawOptions() ? core->GetDrawOptions()->page : nullptr;
}

OverlayPage_cls* OverlayPageOf(const AppCore_cls* core) {
    return core && core->GetOverlaySettings() ? core->GetOverlaySettings()->page : nullptr;
}

ExposurePage_cls* ExposurePageOf(const AppCore_cls* core) {
    return core && core->GetExposureSettings() ? core->GetExposureSettings()->page : nullptr;
}

}  // namespace

const std::vector<FrameMain_cls::CommandRow>& FrameMain_cls::CommandRows() {
    using F = FrameMain_cls;
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> r = {
            {ID_QUIT, &F::OnQuit},
            {ID_ABOUT, &F::OnAbout},
            {ID_OPEN_PROJECT, &F::OnOpenProject},
            {ID_SAVE_PROJECT, &F::OnSaveProject},
            {ID_SAVE_PROJECT_AS, &F::OnSaveProjectAs},
            {ID_LOAD_PARTICLE_DATA, &F::OnLoadParticleData},
            {ID_EXPORT_PARTICLE_DATA, &F::OnExportParticleData},
            {ID_EXPORT_PATH_CLIPBOARD, &F::OnExportPathToClipboard},
            {ID_SAVE_SNAPSHOT, &F::OnSaveSnapshot},
            {ID_SAVE_IMAGE_SEQUENCE, &F::OnSaveImageSequence},
            {ID_CLOSE_PARTICLE_DATA, &F::OnCloseParticleData},
            {ID_UNDO, &F::OnUndo},
            {ID_REDO, &F::OnRedo},
            {ID_MOVE_FRAME, &F::OnMoveFrame},
            {ID_TIME_REMAP, &F::OnTimeRemap},
            {ID_SCENE_CONFIG, &F::OnSceneConfig},
            {ID_PREFERENCE, &F::OnPreference},
            {ID_REDRAW_VIEWS, &F::OnRedrawViews},
            {ID_TIME_REFRESH, &F::OnTimeRefresh},
            {ID_STATUS_REFRESH, &F::OnStatusRefresh},
            {ID_ATTRIB_PAGES_REFRESH, &F::OnAttribPagesRefresh},
            {ID_IMGSEQ_DIALOG_REFRESH, &F::OnImgSeqDialogRefresh},
            {ID_CAMERA_DIALOG_REFRESH, &F::OnCameraDialogRefresh},
            {ID_COLOR_DIALOG_REFRESH, &F::OnColorDialogRefresh},
            {ID_EXPORTER_DIALOG_REFRESH, &F::OnExporterDialogRefresh},
            {ID_DRAW_PAGES_REFRESH, &F::OnDrawPagesRefresh},
            {ID_LIGHT_DIALOG_REFRESH, &F::OnLightDialogRefresh},
            {ID_EXPOSURE_PAGE_REFRESH, &F::OnExposurePageRefresh},
            {ID_STEREO_DIALOG_REFRESH, &F::OnStereoDialogRefresh},
            {ID_TEXTURE_DIALOG_REFRESH, &F::OnTextureDialogRefresh},
            {ID_BOTTOM_RELAYOUT, &F::OnBottomRelayout},
            {ID_REMOVE_CACHE_SNAPSHOT, &F::OnRemoveCacheSnapshot},
            {ID_REMOVE_CACHE_ALL, &F::OnRemoveCacheAll},
            {ID_FORWARD_KEY, &F::OnForwardKey},
            {ID_APPLY_VIEW_SETTINGS, &F::OnApplyViewSettings},
            {ID_LAYOUT_1, &F::OnLayout},
            {ID_LAYOUT_2V, &F::OnLayout},
            {ID_LAYOUT_2H, &F::OnLayout},
            {ID_LAYOUT_4A, &F::OnLayout},
            {ID_LAYOUT_4B, &F::OnLayout},
            {ID_EXTRA_PANEL, &F::OnExtraPanel},
            {ID_PARAM_PANEL_REFRESH, &F::DropParamSelection},
            {ID_VIEW_CAMERA_CONFIG, &F::OnViewCameraConfig},
            {ID_LIGHT_EDITOR, &F::OnLightEditor},
            {ID_COLOR_CURVE_EDITOR, &F::OnColorCurveEditor},
            {ID_TEXTURE_EDITOR, &F::OnTextureEditor},
            {ID_POVRAY_CONFIG, &F::OnPovRayConfig},
            {ID_STEREOGRAM_CONFIG, &F::OnStereogramConfig},
            {ID_PERIODIC_BOUNDARY, &F::OnPeriodicBoundary},
            {ID_DEBUG_UNLOCK, &F::OnDebugUnlock},
            {ID_DEBUG_SPECIAL, &F::OnDebugSpecial},
            {ID_ABOUT_OPENGL, &F::OnAboutOpenGL},
            {ID_END_CAPTURE, &F::OnEndCapture},
            {ID_SET_CAMERA_KEY_POS, &F::OnSetCameraKeyPos},
            {ID_SET_CAMERA_KEY_POSROT, &F::OnSetCameraKeyPosRot},
            {ID_SET_ANCHOR_KEY, &F::OnSetAnchorKey},
            {ID_IMGSEQ_PRECHECK, &F::OnImgSeqPrecheck},
            {ID_START_EXPORT_RUN, &F::StartExportRun},
            {ID_FILTER_ADD_MENU, &F::OnFilterAddMenu},
            {ID_FILTERS_AT_TIME, &F::OnFiltersAtTime},
            {ID_FILTER_CONTEXT_MENU, &F::OnFilterContextMenu},
            {ID_PAGES_RELAYOUT, &F::OnPagesRelayout},
            // Every add-filter item makes the filter kind its id names.
            {ID_ADD_BOOLEAN, &F::OnAddFilter},
            {ID_ADD_DATABOX, &F::OnAddFilter},
            {ID_ADD_OBJECT, &F::OnAddFilter},
            {ID_ADD_GRID, &F::OnAddFilter},
            {ID_ADD_FOG, &F::OnAddFilter},
            {ID_ADD_FILTERING, &F::OnAddFilter},
            {ID_ADD_COPYBOX, &F::OnAddFilter},
            {ID_ADD_STICK, &F::OnAddFilter},
            {ID_ADD_BG, &F::OnAddFilter},
            {ID_FILTER_DELETE, &F::OnFilterDelete},
            {ID_FILTER_UP, &F::OnFilterUp},
            {ID_FILTER_DOWN, &F::OnFilterDown},
            {ID_POV_EXPORT_SNAPSHOT, &F::OnPovExportSnapshot},
            {ID_POV_EXPORT_ANIMATION, &F::OnPovAnimation},
            {ID_POV_RENDER_SNAPSHOT, &F::OnPovRenderSnapshot},
            {ID_POV_RENDER_ANIMATION, &F::OnPovAnimation},
        };
        // Sorted by id for the look-up of FindCommandRow.
        std::sort(r.begin(), r.end(), [](const CommandRow& a, const CommandRow& b) { return a.id < b.id; });
        return r;
    }();
    return rows;
}

const FrameMain_cls::CommandRow* FrameMain_cls::FindCommandRow(int id) {
    const std::vector<CommandRow>& rows = CommandRows();
    const auto row = std::lower_bound(rows.begin(), rows.end(), id,
                                      [](const CommandRow& r, int wanted) { return r.id < wanted; });
    return row != rows.end() && row->id == id ? &*row : nullptr;
}

void FrameMain_cls::BindCommands() {
    for (const CommandRow& row : CommandRows()) {
        Bind(
            wxEVT_MENU,
            [this, run = row.run](wxCommandEvent& event) {
                if (m_hooks && m_hooks->onCommand) m_hooks->onCommand(event.GetId());
                (this->*run)(event);
            },
            row.id);
    }
    // A menu item without a row would reach the frame unheard: the tests hear of it.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const int id = event.GetId();
        if (!FindCommandRow(id) && m_hooks && m_hooks->onUnhandled) {
            for (const MenuItemSpec& s : FrameMenuItems())
                if (s.id == id && (s.kind == ITEM_NORMAL || s.kind == ITEM_CHECK)) {
                    m_hooks->onUnhandled(id);
                    break;
                }
        }
        event.Skip();
    });
}

// ---------------------------------------------------------------------------------------
// File

void FrameMain_cls::OnLoadParticleData(wxCommandEvent&) {
    if (GpDataLoader) ShowDataLoaderDialog(*GpDataLoader, this, this);
}

void FrameMain_cls::OnExportParticleData(wxCommandEvent&) {
    if (DataExporter_cls* exporter = Exporter()) ShowDataExporterDialog(*exporter, this, this);
}

void FrameMain_cls::OnExportPathToClipboard(wxCommandEvent&) {
    if (m_core) m_core->CopyPathToClipboard();
}

void FrameMain_cls::OnSaveSnapshot(wxCommandEvent&) {
    // The main view reads its next picture; the file is asked for after that paint.
    GoImageSaver.snapshotPath = m_lastIMG.text;
    if (m_top && m_top->View(0)) m_top->View(0)->RequestSnapshot();
}

void FrameMain_cls::OnSaveImageSequence(wxCommandEvent&) {
    // The dialog shows the main view's size and angle from the start; later paints of the
    // view keep them current.
    ImgSequence_cls* seq = m_core ? m_core->GetImgSequence() : nullptr;
    if (!seq) return;
    int w = seq->previewWidth, h = seq->previewHeight;
    float angle = seq->previewAngle;
    if (MainGLCanvas_cls* v = GetMainView()) {
        const wxSize size = v->GetClientSize();
        if (size.x > 0 && size.y > 0) w = size.x, h = size.y;
        angle = float(v->projection.angle);
    }
    seq->OpenFromMenu(w, h, angle, m_lastIMG.text);
}

void FrameMain_cls::OnCloseParticleData(wxCommandEvent&) {
    if (m_core) m_core->CloseData();
}

// ---------------------------------------------------------------------------------------
// Edit

void FrameMain_cls::OnUndo(wxCommandEvent&) {
    if (m_core) m_core->Undo();
}

void FrameMain_cls::OnRedo(wxCommandEvent&) {
    if (m_core) m_core->Redo();
}

void FrameMain_cls::OnTimeRemap(wxCommandEvent& event) {
    // Directly, not undoable: the remap switch only chooses which curve drives time.
    if (GetTimeCtrl()) GetTimeCtrl()->useTimeRemap.value = event.IsChecked();
    if (ParamGUICtrl_cls* params = ParamGUICtrl_cls::Of(GetTimeCtrl())) params->UpdateAll();
}

void FrameMain_cls::OnSceneConfig(wxCommandEvent&) {
    if (m_scene) {
        m_scene->ReadFromTimeCtrl();
        if (m_scene->RunModal(this)) m_scene->ApplyToTimeCtrl();
    }
}

void FrameMain_cls::OnPreference(wxCommandEvent&) {
    if (GpPreference) GpPreference->Show(this);
}

void FrameMain_cls::OnRemoveCacheSnapshot(wxCommandEvent&) {
    if (!GpDataSequenceSet || !GetTimeCtrl()) return;
    GpDataSequenceSet->ReleaseFrames(-1, GetTimeCtrl()->GetDataFrame(-1), false);
    AfterCacheRemoved();
}

void FrameMain_cls::OnRemoveCacheAll(wxCommandEvent&) {
    if (!GpDataSequenceSet) return;
    GpDataSequenceSet->ReleaseFrames(-1, -2, false);
    AfterCacheRemoved();
}

void FrameMain_cls::AfterCacheRemoved() {
    // The shown frame is read again (a file put back since it failed shows at once), and
    // the status line stops naming a failure that has been forgotten.
    wxCommandEvent redraw(wxEVT_MENU, ID_REDRAW_VIEWS);
    OnRedrawViews(redraw);
}

// ---------------------------------------------------------------------------------------
// Refreshes asked for by the command history and the other parts

void FrameMain_cls::OnRedrawViews(wxCommandEvent&) {
    // The shown frame is prepared once, then every view draws again; the next paint clears
    // the pending redraw.
    GbRedrawPending = false;
    PrepareFrame(-1);
    // A playback step of an export run is written here even when no view shows it.
    ExportShownFrame();
    UpdateStatusLine();
    if (m_top) m_top->RedrawViews();
    if (m_extra && m_extra->IsShown()) m_extra->View()->RequestPaint();
}

void FrameMain_cls::OnTimeRefresh(wxCommandEvent&) {
    if (GetTimeCtrl()) GetTimeCtrl()->RefreshPanels();
    if (m_lower) m_lower->RefreshParams();
}

void FrameMain_cls::OnStatusRefresh(wxCommandEvent&) { UpdateStatusLine(); }

void FrameMain_cls::OnAttribPagesRefresh(wxCommandEvent&) {
    // A colour or attribute edit (or its undo): every page showing settings refreshes, the
    // filter pages with their colour buttons too.
    if (m_top) {
        m_top->RefreshAttribPages();
        for (int i = 0; i < 3; ++i)
            if (FilterPanelPain_cls* page = m_top->FilterPage(i)) page->RefreshPanels();
    }
    if (OptionPage_cls* page = OptionPageOf(m_core)) page->RefreshAll();
    if (ExposurePage_cls* page = ExposurePageOf(m_core)) page->RefreshAll();
}

void FrameMain_cls::OnImgSeqDialogRefresh(wxCommandEvent&) {
    if (ImgSequence_cls* seq = m_core ? m_core->GetImgSequence() : nullptr) seq->UpdateGUI(false);
}

void FrameMain_cls::OnCameraDialogRefresh(wxCommandEvent&) {
    if (CameraPathCtrl_cls* camera = m_core ? m_core->GetCameraControl() : nullptr)
        if (camera->gui && camera->gui->IsShown()) camera->gui->SyncFromView();
}

void FrameMain_cls::OnColorDialogRefresh(wxCommandEvent&) {
    if (ColorCurveCtrl_cls* curves = m_core ? m_core->GetColorCurveControl() : nullptr) curves->UpdateGUI(false);
}

void FrameMain_cls::OnExporterDialogRefresh(wxCommandEvent&) {
    if (DataExporter_cls* exporter = Exporter()) UpdateDataExporterDialog(*exporter);
}

void FrameMain_cls::OnDrawPagesRefresh(wxCommandEvent&) {
    if (OptionPage_cls* page = OptionPageOf(m_core)) {
        page->EnableShadowControls();
        page->RefreshAll();
    }
    if (OverlayPage_cls* page = OverlayPageOf(m_core)) page->RefreshAll();
    if (ExposurePage_cls* page = ExposurePageOf(m_core)) page->RefreshAll();
}

void FrameMain_cls::OnLightDialogRefresh(wxCommandEvent&) {
    // After a light edit, its undo, a file read, and each paint of the current view: the
    // tracks follow the light count, the shown editor its light.
    if (LightSRCCtrl_cls* lights = m_core ? m_core->GetLights() : nullptr) lights->UpdateGroupStates();
    if (LightSRCGUICtrl_cls* editor = m_core ? m_core->GetLightEditor() : nullptr) editor->UpdateGUI(false);
}

void FrameMain_cls::OnExposurePageRefresh(wxCommandEvent&) {
    if (ExposurePage_cls* page = ExposurePageOf(m_core)) page->RefreshAll();
}

void FrameMain_cls::OnStereoDialogRefresh(wxCommandEvent&) {
    StereoGramControl_cls* stereo = m_core ? m_core->GetStereoControl() : nullptr;
    if (!stereo) return;
    // An undo or redo of the camera setting comes here: the eye track comes or goes with it.
    stereo->SyncEyeParam();
    if (stereo->gui) stereo->UpdateGUI(false);
}

void FrameMain_cls::OnTextureDialogRefresh(wxCommandEvent&) {
    if (TexPropertyCtrl_cls* texture = m_core ? m_core->GetTextureControl() : nullptr) texture->UpdateGUI(false);
}

void FrameMain_cls::OnBottomRelayout(wxCommandEvent&) {
    // The lower panel's parameter rows take their sizes and scroll state again.
    if (ParamGUICtrl_cls* params = ParamGUICtrl_cls::Of(GetTimeCtrl())) params->Relayout();
}

void FrameMain_cls::OnForwardKey(wxCommandEvent&) {
    // A key a dialog did not use: a menu accelerator with a modifier or a function key runs
    // its command (Ctrl+Z undoes, F8 opens the sequence dialog); a plain letter never does
    // (Q typed in a dialog does not quit); anything else is a shortcut.
    if (m_forwardedKey < 32 || m_forwardedKey > 126 || m_forwardedMods != 0) {
        if (RunAccelerator(m_forwardedMods, m_forwardedKey)) return;
    }
    m_shortcuts->OnKey(m_forwardedMods, m_forwardedKey);
}

// ---------------------------------------------------------------------------------------
// View and Dialog

void FrameMain_cls::OnLayout(wxCommandEvent& event) {
    // The five layout items are consecutive ids, in the order of the layouts.
    if (m_top) m_top->SetLayout(event.GetId() - ID_LAYOUT_1);
}

void FrameMain_cls::OnExtraPanel(wxCommandEvent&) { ShowExtraPanel(!(m_extra && m_extra->IsShown())); }

void FrameMain_cls::OnViewCameraConfig(wxCommandEvent&) {
    if (CameraPathCtrl_cls* camera = m_core ? m_core->GetCameraControl() : nullptr) {
        camera->Show(this);
        if (camera->gui) camera->gui->SyncFromView();
    }
}

void FrameMain_cls::OnLightEditor(wxCommandEvent&) {
    if (LightSRCGUICtrl_cls* editor = m_core ? m_core->GetLightEditor() : nullptr) editor->Show(this);
}

void FrameMain_cls::OnColorCurveEditor(wxCommandEvent&) {
    if (ColorCurveCtrl_cls* curves = m_core ? m_core->GetColorCurveControl() : nullptr) curves->Show(this);
}

void FrameMain_cls::OnTextureEditor(wxCommandEvent&) {
    if (TexPropertyCtrl_cls* texture = m_core ? m_core->GetTextureControl() : nullptr) texture->Show(this);
}

void FrameMain_cls::OnStereogramConfig(wxCommandEvent&) {
    if (StereoGramControl_cls* stereo = m_core ? m_core->GetStereoControl() : nullptr) stereo->Show(this);
}

void FrameMain_cls::OnPeriodicBoundary(wxCommandEvent&) {
    if (PeriodicBoundaryControl_cls* periodic = m_core ? m_core->GetPeriodicBoundaryControl() : nullptr)
        periodic->Show(this);
}

// ---------------------------------------------------------------------------------------
// Help

void FrameMain_cls::OnDebugUnlock(wxCommandEvent&) {
    // Frees a view whose paint guard was left set.
    GbPaintBusy = false;
}

void FrameMain_cls::OnDebugSpecial(wxCommandEvent&) {
    // The next parallel depth sort writes its state to "logA.txt" and "logB.txt".
    GbSpecialDebug = true;
}

// ---------------------------------------------------------------------------------------
// Image sequences and filters

void FrameMain_cls::OnImgSeqPrecheck(wxCommandEvent&) {
    if (ImgSequence_cls* seq = m_core ? m_core->GetImgSequence() : nullptr) {
        seq->captureView = GetMainView();  // the view the run is written from
        // Its questions are the dialog's: answered, the keyboard goes back to the dialog.
        wxWindow* asker = seq->gui && seq->gui->IsShown() ? static_cast<wxWindow*>(seq->gui) : this;
        seq->StartRun(asker);
    }
}

void FrameMain_cls::OnFiltersAtTime(wxCommandEvent&) {
    // The filters' placements and panels follow the displayed time.
    if (m_core && GetTimeCtrl()) {
        const double t = GetTimeCtrl()->GetNormalizedTime(-1, -1);
        for (int i = 0; i < 3; ++i)
            if (FilterCtrl_cls* list = m_core->GetFilterCtrl(i)) list->UpdateTransforms(t);
    }
    if (m_top)
        for (int i = 0; i < 3; ++i)
            if (FilterPanelPain_cls* page = m_top->FilterPage(i)) page->RefreshPanels();
}

void FrameMain_cls::OnFilterContextMenu(wxCommandEvent&) { PopupAtMouse(m_menus[MENU_FILTER_CONTEXT]); }

void FrameMain_cls::OnPagesRelayout(wxCommandEvent&) {
    if (m_top) {
        m_top->Freeze();
        m_top->RelayoutFilterPages();
        m_top->RelayoutFilterPages();
        m_top->Thaw();
    }
}

void FrameMain_cls::OnAddFilter(wxCommandEvent& event) {
    if (m_core) m_core->AddFilter(nullptr, FilterTypeForMenuId(event.GetId()));
}

void FrameMain_cls::OnFilterDelete(wxCommandEvent&) {
    if (m_core) m_core->DeleteSelectedFilter();
}

void FrameMain_cls::OnFilterUp(wxCommandEvent&) {
    if (m_core) m_core->MoveSelectedFilter(-1);
}

void FrameMain_cls::OnFilterDown(wxCommandEvent&) {
    if (m_core) m_core->MoveSelectedFilter(1);
}
