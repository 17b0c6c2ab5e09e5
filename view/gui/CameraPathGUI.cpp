// The "View and Camera Config" dialog.
#include "view/gui/CameraPathGUI.h"

#include <algorithm>

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/BestSize.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/WidgetEX.h"
#include "filters/gui/ColorCurveBtn.h"
#include "scene/AnchorPath.h"
#include "scene/CameraPath.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"
#include "view/TagList.h"
#include "view/ViewCameras.h"
#include "view/gui/GLResources.h"
#include "view/gui/MainGLCanvas.h"
#include "timeline/gui/ParamKeyDialog.h"

namespace {

/// Update bits of the view pages' and the camera panel's commits.
constexpr uint32_t kViewUpdates = UPD_VIEWS | UPD_IMGSEQ_GUI | UPD_CAMERAPATH_GUI;

wxString Tr(const char* text) { return wxGetTranslation(text); }

/// Evaluates the group at the current time, so that its entries show the curve's values.
void LoadCurrentValues(ParamGroup_cls* g) {
    if (g) g->GetValues(-1, -1);
}

/// True when an entry left a value in the group that its curve does not hold now.
bool Typed(ParamGroup_cls* g) {
    if (!g) return false;
    for (int k = 0; k < 3; ++k) {
        const Parameter_cls& c = g->Component(k);
        if (c.cachedValue != c.Evaluate(GdCurrentTime, -1)) return true;
    }
    return false;
}

/// A row of a slider over lo..hi (step 1) with an entry after it on the same value; returns
/// the row's group header. `entryKind` is MI_FLOAT_TEXT or MI_DOUBLE_TEXT.
int SliderWithEntry(MultiInputPanel_cls* p, int entryKind, void* value, const wxString& label, double lo,
                    double hi) {
    const int two = 2;
    const int header = p->AddGroup(two, label);
    p->AddItem(entryKind == MI_DOUBLE_TEXT ? MI_DOUBLE_SLIDER : MI_FLOAT_SLIDER, value, "");
    p->AddItem(entryKind, value, "");
    p->SetItemRange(MI_LAST_TWO, lo, hi, 1);
    return header;
}

/// The widest text an entry in its font shows for a number of `digits` significant
/// digits: the shortest text that reads back exactly has up to 17 of them for a double and
/// 9 for a float, with a sign, a point and an exponent (a camera angle worked out near 0 is
/// such a value, "-1.2246467991473532e-16").
wxString WidestNumberText(const wxWindow* w, int digits) {
    wxChar widest = '0';
    int best = -1;
    for (wxChar c = '0'; c <= '9'; ++c) {
        const int x = w->GetTextExtent(wxString(c)).x;
        if (x > best) {
            best = x;
            widest = c;
        }
    }
    return "-" + wxString(widest) + "." + wxString(widest, size_t(digits - 1)) + "e-" + wxString(widest, 2);
}

/// Makes every number entry of the panel wide enough to show any value of its kind whole,
/// and the panel as wide as its rows then need. Call it while all its items are shown.
void FitNumberEntries(MultiInputPanel_cls* p) {
    if (!p) return;
    for (int i = 0; i < p->GetItemCount(); ++i) {
        const int kind = p->GetItem(i).kind;
        if (kind != MI_DOUBLE_TEXT && kind != MI_FLOAT_TEXT) continue;
        auto* entry = dynamic_cast<wxTextCtrl*>(p->GetItemControl(i));
        if (!entry) continue;
        // GTK pads an entry by its style only once it is shown, a few pixels more than it
        // tells before: two digits more than the widest value leave room for that.
        const wxString widest = WidestNumberText(entry, kind == MI_DOUBLE_TEXT ? 17 + 2 : 9 + 2);
        const int need = entry->GetSizeFromTextSize(entry->GetTextExtent(widest).x).x;
        const wxSize min = entry->GetMinSize();
        if (min.x < need) entry->SetMinSize(wxSize(need, min.y));
    }
    if (wxSizer* rows = p->GetSizer()) rows->SetSizeHints(p);
}

}  // namespace

// ------------------------------------------------------------------------- controller

CameraPathCtrl_cls::CameraPathCtrl_cls(wxWindow* f, const wxBitmap& i, std::function<MainGLCanvas_cls*(int)> v,
                                       CameraPath_cls* p, AnchorPath_cls* a)
    : frame(f), icon(i), views(std::move(v)), path(p), anchor(a) {}

CameraPathCtrl_cls::~CameraPathCtrl_cls() {
    DestroyOwnedGUI(gui);
}

void CameraPathCtrl_cls::CreateGUI(wxWindow* f) {
    gui = new CameraPathGUI_cls(this, f, wxPoint(x, y), wxSize(width, height));
    SetGUI(gui);
}

void CameraPathCtrl_cls::UpdateGUI(bool) {
    if (gui) gui->RefreshControls();
}

// ------------------------------------------------------------------------- dialog

CameraPathGUI_cls::CameraPathGUI_cls(CameraPathCtrl_cls* o, wxWindow* frame, const wxPoint& pos, const wxSize& size)
    : wxDialogEXKey(frame, wxID_ANY, Tr("View and Camera Config"), pos, size,
                    o->icon.IsOk() ? &o->icon : nullptr, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialogBox"),
      owner(o) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    notebook = new wxNotebook(this, ID_CAMERA_NOTEBOOK);
    static const char* const kPages[kViews] = {"View0", "View1", "View2", "View3", "Extra"};
    for (int i = 0; i < kViews; ++i) {
        MainGLCanvas_cls* view = owner->views ? owner->views(i) : nullptr;
        auto* page = new wxPanel(notebook);
        auto* pageSizer = new wxBoxSizer(wxVERTICAL);
        pages[i] = CreateMultiInputPanel(&pages[i], page);
        if (view) BuildViewPage(i, view);
        pages[i]->CreateAndAddToSizer(pageSizer);
        page->SetSizer(pageSizer);
        notebook->AddPage(page, kPages[i]);
        pages[i]->Enable(view != nullptr);
    }
    sizer->Add(notebook, 0, wxEXPAND);
    advanced = CreateMultiInputPanel(&advanced, this);
    BuildAdvanced();
    advanced->CreateAndAddToSizer(sizer);
    FitNumberEntries(advanced);
    camera = CreateMultiInputPanel(&camera, this);
    BuildCamera();
    camera->CreateAndAddToSizer(sizer);
    SetSizer(sizer);

    // Every panel: committed values of the path and anchor become keys; the views redraw.
    for (MultiInputPanel_cls* p : pages)
        p->GetNotifier()->Register([this](void*, void*) { OnCommitted(); }, MIE_COMMITTED);
    for (MultiInputPanel_cls* p : {advanced, camera}) {
        p->GetNotifier()->Register([this](void*, void*) { OnCommitted(); }, MIE_COMMITTED);
        // The side panels open and close from their header button.
        p->GetNotifier()->Register(
            [this, p](void*, void* payload) {
                auto* e = static_cast<wxCommandEvent*>(payload);
                if (e && e->GetId() != ID_CAMERA_PANEL_HEADER) return;
                p->ToggleCollapse(1);
                FitToContents();
            },
            MIE_BUTTON);
    }
    for (MultiInputPanel_cls* p : pages) {
        p->GetNotifier()->Register(
            [this](void*, void* payload) {
                auto* e = static_cast<wxCommandEvent*>(payload);
                if (e && e->GetId() == ID_CAMERA_VIEW_DEFAULT) OnDefault();
            },
            MIE_BUTTON);
        p->GetNotifier()->Register(
            [this](void*, void*) {
                UpdateFisheyeRows();
                if (owner && owner->frame) WidgetCommon_cls::PostMenuCommand(owner->frame, ID_APPLY_VIEW_SETTINGS);
            },
            MIE_SELECT);
    }
    notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CameraPathGUI_cls::OnPageChanged, this, ID_CAMERA_NOTEBOOK);
    Bind(wxEVT_IDLE, &CameraPathGUI_cls::OnIdle, this);

    // Both side panels start collapsed, as wide as the dialog.
    sizer->SetSizeHints(this);
    const int spacer = std::max(100, GetSize().x - 8);
    for (MultiInputPanel_cls* p : {advanced, camera}) {
        p->SetSpacerWidth(spacer);
        p->ToggleCollapse(1);
    }
    RefreshControls();
    FitToContents();
    // On screen GTK's theme paddings count: the controls take their sizes with them (a
    // stored size of an earlier opening may be too small for the rows shown now), then
    // the dialog fits its contents again.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown())
            CallAfter([this] { FitToContents(); });
        event.Skip();
    });
}

CameraPathGUI_cls::~CameraPathGUI_cls() {
    if (owner && owner->gui == this) {
        owner->gui = nullptr;
        owner->dialog = nullptr;
    }
}

void CameraPathGUI_cls::BuildViewPage(int i, MainGLCanvas_cls* view) {
    const int two = 2, three = 3;
    MultiInputPanel_cls* p = pages[i];
    p->labelWidth = 90;
    p->defaultControlWidth = -1;
    p->updateFlags = kViewUpdates;
    const wxString geometries[] = {Tr("Perspective"), Tr("Orthographic"), Tr("Fisheye"), Tr("Panoramic")};
    p->AddGroup(two, Tr("Geometry"));
    geometryItem = p->AddChoiceItem(MI_COMBO, &view->settings.geometry.value, 4, geometries, "");
    p->AddUnboundItem(ID_CAMERA_VIEW_DEFAULT, Tr("Default"), MI_BUTTON);
    // The camera of the view's choice; bound again on every refresh, as the choice changes.
    GLCamera_cls& cam = *view->GetActiveCamera();
    const int t = viewTranslateItem = p->AddGroup(three, Tr("Translate"));
    for (int k = 0; k < 3; ++k) p->AddItem(MI_DOUBLE_TEXT, &cam.pose.position[k], "");
    const int r = viewRotateItem = p->AddGroup(three, Tr("Rotate"));
    p->AddItem(MI_DOUBLE_TEXT, &cam.frame.roll, "");
    p->AddItem(MI_DOUBLE_TEXT, &cam.frame.pitch, "");
    p->AddItem(MI_DOUBLE_TEXT, &cam.frame.yaw, "");
    const int v = p->AddGroup(three, Tr("Pivot"));
    for (int k = 0; k < 3; ++k) p->AddItem(MI_DOUBLE_TEXT, &GoPivotPose.position[k], "");
    viewAngleItem = SliderWithEntry(p, MI_FLOAT_TEXT, &view->settings.persAngle.value, Tr("View Angle"), 1, 180);
    p->AddGroup(two, Tr("DepthMIN/MAX"));
    p->AddItem(MI_FLOAT_TEXT, &view->settings.depthMin.value, "");
    p->AddItem(MI_FLOAT_TEXT, &view->settings.depthMax.value, "");
    fisheyeItem[i] = p->AddGroup(two, "");
    p->AddItem(MI_CHECKBOX, &view->settings.distortion.value, Tr("Distortion"));
    p->AddItem(MI_CHECKBOX, &view->settings.fisheyeGrid.value, Tr("Fisheye Grid"));
    p->BuildControls();
    FitNumberEntries(p);
    p->TintXYZ(t + 1);
    p->TintXYZ(r + 1);
    p->TintXYZ(v + 1);
}

void CameraPathGUI_cls::BuildAdvanced() {
    const int three = 3;
    MultiInputPanel_cls* p = advanced;
    p->labelWidth = 90;
    p->defaultControlWidth = -1;
    p->updateFlags = 0;
    p->AddUnboundItem(ID_CAMERA_PANEL_HEADER, Tr("[+]View Advanced Setting"), MI_BUTTON);
    colorButtons[0] = new ColorCurveBtn_cls(p, GpBGColor, true, false, false);
    colorButtons[1] = new ColorCurveBtn_cls(p, GpOutColor, true, false, false);
    colorButtons[2] = new ColorCurveBtn_cls(p, GpTagColor, true, false, false);
    p->AddGroup(three, Tr("Colors"));
    for (ColorCurveBtn_cls* b : colorButtons) p->AddItem(MI_CUSTOM, b, "");
    MainGLCanvas_cls* view = owner->views ? owner->views(0) : nullptr;
    const wxString grids[] = {Tr("Grid"), Tr("Grid+Circle"), Tr("Polar")};
    p->AddGroup(three, Tr("Grid and Width"));
    gridItem = p->AddChoiceItem(MI_COMBO, view ? &view->settings.gridType.value : &m_noGrid, 3, grids, "");
    p->AddItem(MI_FLOAT_TEXT, &GoRenderConfig.lineWidth.value, "");
    p->AddItem(MI_FLOAT_SLIDER, &GoRenderConfig.lineWidth.value, "");
    p->SetItemRange(MI_LAST_ITEM, 1, 10, 1);
    const wxString sizes[] = {"256x256", "512x512", "1024x1024", "2048x2048", "4096x4096"};
    p->AddChoiceItem(MI_COMBO, &GoRenderConfig.bufferSizeIndex.value, 5, sizes, Tr("Buffer Size"));
    const wxString fonts[] = {"HELVETICA_10", "HELVETICA_12", "HELVETICA_18", "TIMES_ROMAN_10", "TIMES_ROMAN_24"};
    p->AddChoiceItem(MI_COMBO, &GoTagConfig.fontIndex.value, 5, fonts, Tr("Tag Font"));
}

void CameraPathGUI_cls::BuildCamera() {
    const int two = 2, three = 3;
    MultiInputPanel_cls* p = camera;
    p->labelWidth = 90;
    p->defaultControlWidth = -1;
    p->updateFlags = kViewUpdates;
    CameraPath_cls* path = owner->path;
    AnchorPath_cls* anchor = owner->anchor;
    p->AddUnboundItem(ID_CAMERA_PANEL_HEADER, Tr("[+]Camera Setting"), MI_BUTTON);
    if (!path || !anchor) return;
    const wxString geometries[] = {Tr("Perspective"), Tr("Orthographic"), Tr("Fisheye"), Tr("Panoramic")};
    p->AddGroup(two, Tr("Camera Geom."));
    p->AddChoiceItem(MI_COMBO, &path->geometry.value, 4, geometries, "");
    p->AddItem(MI_CHECKBOX, &path->lookAnchor.value, Tr("Look Anchor"));
    pathAngleItem = SliderWithEntry(p, MI_DOUBLE_TEXT, &path->vAngle.value, Tr("View Angle"), 1, 180);
    SliderWithEntry(p, MI_FLOAT_TEXT, &path->fishEyeOffset.value, Tr("Fisheye Offset"), -90, 90);
    // The path's and the anchor's values are written straight into the curves' cached
    // values: the key that the commit then sets is the one undoable step of the edit.
    p->commitMode = MI_COMMIT_DIRECT;
    translateItem = p->AddGroup(three, Tr("Translae"));
    for (int k = 0; k < 3; ++k) p->AddItem(MI_DOUBLE_TEXT, &path->translate->Component(k).cachedValue, "");
    const int r = p->AddGroup(three, Tr("Rotation"));
    for (int k = 0; k < 3; ++k) p->AddItem(MI_DOUBLE_TEXT, &path->rotation->Component(k).cachedValue, "");
    const int a = p->AddGroup(three, Tr("Anchor"));
    for (int k = 0; k < 3; ++k) p->AddItem(MI_DOUBLE_TEXT, &anchor->translate->Component(k).cachedValue, "");
    p->commitMode = MI_COMMIT_UNDO;
    p->BuildControls();
    FitNumberEntries(p);
    p->TintXYZ(translateItem + 1);
    p->TintXYZ(r + 1);
    p->TintXYZ(a + 1);
}

void CameraPathGUI_cls::RefreshControls() {
    if (!owner) return;
    UpdateFisheyeRows();
    if (owner->path) {
        LoadCurrentValues(owner->path->translate);
        LoadCurrentValues(owner->path->rotation);
    }
    if (owner->anchor) LoadCurrentValues(owner->anchor->translate);
    ColorCurve_cls* records[3] = {GpBGColor, GpOutColor, GpTagColor};
    for (int k = 0; k < 3; ++k)
        if (colorButtons[k] && colorButtons[k]->Record() != records[k]) colorButtons[k]->SetRecord(records[k]);
    for (int i = 0; i < kViews; ++i) BindViewCamera(i);
    for (MultiInputPanel_cls* p : pages) p->UpdateWidgets(MI_ALL_ITEMS);
    advanced->UpdateWidgets(MI_ALL_ITEMS);
    camera->UpdateWidgets(MI_ALL_ITEMS);
    for (ColorCurveBtn_cls* b : colorButtons)
        if (b) b->Refresh();
}

void CameraPathGUI_cls::SyncFromView() {
    if (!owner) return;
    for (int i = 0; i < kViews; ++i)
        if (owner->views && owner->views(i) && owner->views(i) == GpCurrentCanvas) {
            // The page follows the view the user works in, which keeps the keyboard.
            WidgetEX_cls::ShowBookPage(notebook, i);
            owner->viewIndex = i;
        }
    RefreshControls();
}

void CameraPathGUI_cls::BindViewCamera(int i) {
    MainGLCanvas_cls* view = owner && owner->views ? owner->views(i) : nullptr;
    GLCamera_cls* cam = view ? view->GetActiveCamera() : nullptr;
    if (!cam || !pages[i] || viewTranslateItem < 0 || viewRotateItem + 3 >= pages[i]->GetItemCount()) return;
    for (int k = 0; k < 3; ++k) pages[i]->GetItem(viewTranslateItem + 1 + k).variable = &cam->pose.position[k];
    pages[i]->GetItem(viewRotateItem + 1).variable = &cam->frame.roll;
    pages[i]->GetItem(viewRotateItem + 2).variable = &cam->frame.pitch;
    pages[i]->GetItem(viewRotateItem + 3).variable = &cam->frame.yaw;
}

void CameraPathGUI_cls::UpdateFisheyeRow(int i) {
    MainGLCanvas_cls* view = owner && owner->views ? owner->views(i) : nullptr;
    if (!view || fisheyeItem[i] < 0) return;
    const bool fisheye = view->settings.geometry.value == GEOMETRY_FISHEYE;
    if (fisheye == m_fisheyeShown[i]) return;
    m_fisheyeShown[i] = fisheye;
    pages[i]->ShowItem(fisheyeItem[i], fisheye);
    pages[i]->InvalidateBestSize();
}

void CameraPathGUI_cls::UpdateFisheyeRows() {
    bool before[kViews];
    std::copy(std::begin(m_fisheyeShown), std::end(m_fisheyeShown), before);
    for (int i = 0; i < kViews; ++i) UpdateFisheyeRow(i);
    if (std::equal(std::begin(before), std::end(before), std::begin(m_fisheyeShown))) return;
    FitToContents();
}

void CameraPathGUI_cls::FitToContents() {
    FitPanels();
    // Controls shown just now count GTK's theme paddings only once GTK has laid them out
    // (its layout pass runs before the program is idle again): measured then once more.
    m_measureWhenIdle = true;
}

void CameraPathGUI_cls::FitPanels() {
    // Rows shown for the first time take the sizes GTK's theme gives them on screen.
    GrowToBestSizes(this);
    // Sizes measured or fixed for the rows shown before are dropped: each panel's and
    // page's minimum is its rows' again, the notebook's its tallest page and its tabs.
    for (MultiInputPanel_cls* p : pages) {
        p->SetMinSize(wxDefaultSize);
        p->InvalidateBestSize();
        p->GetParent()->SetMinSize(wxDefaultSize);
        p->GetParent()->InvalidateBestSize();
    }
    for (MultiInputPanel_cls* p : {advanced, camera}) {
        p->SetMinSize(wxDefaultSize);
        p->InvalidateBestSize();
    }
    notebook->SetMinSize(wxDefaultSize);
    notebook->InvalidateBestSize();
    SetMinSize(wxDefaultSize);
    Relayout();
    // The pages not shown get no size from GTK until they are: each is laid out now at
    // least as large as its rows need (the notebook is as large as the tallest page), so
    // that a row shown on such a page is never squeezed to nothing.
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        wxWindow* page = notebook->GetPage(i);
        const wxSize best = page->GetBestSize(), now = page->GetSize();
        page->SetSize(wxSize(std::max(best.x, now.x), std::max(best.y, now.y)));
        page->Layout();
    }
}

void CameraPathGUI_cls::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_measureWhenIdle) return;
    m_measureWhenIdle = false;
    FitPanels();
}

void CameraPathGUI_cls::OnCommitted() {
    if (!owner) return;
    // Values typed into the camera panel become keys at the current time, in one step. A
    // value whose curve would not stay finite is refused first, as one no number holds: the
    // field shows the curve's value again at once, and the user is told.
    std::vector<std::string> refused;
    if (owner->path && owner->anchor) {
        for (ParamGroup_cls* g : {owner->path->translate, owner->path->rotation, owner->anchor->translate}) {
            const std::vector<std::string> names = g->RefuseUnkeyableValues(-1);
            refused.insert(refused.end(), names.begin(), names.end());
        }
    }
    if (owner->path && owner->anchor && (Typed(owner->path->translate) || Typed(owner->path->rotation) ||
                                         Typed(owner->anchor->translate))) {
        GoCommandHistory.BeginBlock("");
        owner->path->translate->UpdateChangedKeys(-1);
        owner->path->rotation->UpdateChangedKeys(-1);
        owner->anchor->translate->UpdateChangedKeys(-1);
        GoCommandHistory.EndBlock("");
    }
    if (!refused.empty()) {
        camera->UpdateWidgets(MI_ALL_ITEMS);
        TellFieldCurveNotFinite(this, refused);
    }
    if (owner->frame) WidgetCommon_cls::PostMenuCommand(owner->frame, ID_REDRAW_VIEWS);
}

void CameraPathGUI_cls::OnDefault() {
    if (!owner || !owner->views) return;
    // The page the button sits on is the page shown.
    const int i = notebook->GetSelection();
    MainGLCanvas_cls* view = i >= 0 ? owner->views(i) : nullptr;
    if (!view) return;
    if (view->CameraChoice() == CAMERA_FREE) {
        view->ResetCamera();
        view->cameras.free.frame.UpdateAngles(true);
    }
    RefreshControls();
    if (owner->frame) WidgetCommon_cls::PostMenuCommand(owner->frame, ID_REDRAW_VIEWS);
}

void CameraPathGUI_cls::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    const int i = event.GetSelection();
    MainGLCanvas_cls* view = owner && owner->views && i >= 0 ? owner->views(i) : nullptr;
    if (!view || gridItem < 0) return;
    // The grid choice is the shown view's own.
    advanced->GetItem(gridItem).variable = &view->settings.gridType.value;
    advanced->UpdateWidgets(MI_ALL_ITEMS);
}
