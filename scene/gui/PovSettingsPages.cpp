// The dialog pages of the POV-Ray settings groups: Format, RenderType, Radiosity, Photons and
// Focal Blur, and the modal advanced trace settings. Every item edits the group's value, so
// the scene and .ini texts follow the page at once.
#include "scene/gui/PovSettingsPages.h"

#include <wx/translation.h>
#include <wx/window.h>

#include "common/CommandIds.h"
#include "common/gui/MultiInputDialog.h"
#include "common/gui/MultiInputNotifier.h"
#include "common/gui/MultiInputPanel.h"
#include "scene/PovFocalBlurSettings.h"
#include "scene/PovOutputSettings.h"
#include "scene/PovPhotonsSettings.h"
#include "scene/PovRadiositySettings.h"
#include "scene/PovRayCtrl.h"
#include "scene/PovRegionSettings.h"
#include "scene/PovTraceSettings.h"
#include "scene/gui/PageSettingsGUI.h"

namespace {

// Id of the unbound "Calc. Auto" button on the RenderType page; the notifier registration there
// matches clicks by it.
constexpr int ID_POV_CALC_NINIT = 6542;

/// A group header over the next `members` items (the panel reads the count once).
int AddGroup(MultiInputPanel_cls* p, int members, const wxString& label) {
    // The returned index is the header's own item; the Update functions pass it to ShowPageItem to
    // show or hide the whole group.
    return p->AddGroup(members, label);
}

wxString T(const char* text) { return wxGetTranslation(text); }

/// After a choice: the group updates what it shows, then the dialog refits.
void Refit(PageSettings_cls& group) {
    // With no page there is no top-level window to refit, and RefitPageDialog then returns at
    // once.
    RefitPageDialog(group, group.page ? wxGetTopLevelParent(group.page) : nullptr);
}

// Every item must be added before this call, since the page's controls are built here. A selection
// (MIE_SELECT) updates and then refits the dialog, while MIE_SELECT_CHANGED only updates. The
// lambda keeps a reference to the group, which must outlive the page. The last onChange makes the
// first visibility match the stored values.
void Finish(PageSettings_cls& group, wxSizer* sizer, std::function<void()> onChange) {
    group.page->CreateAndAddToSizer(sizer);
    group.page->GetNotifier()->Register(
        [onChange, &group](void*, void*) {
            onChange();
            Refit(group);
        },
        MIE_SELECT);
    group.page->GetNotifier()->Register([onChange](void*, void*) { onChange(); }, MIE_SELECT_CHANGED);
    onChange();
}

}  // namespace

// Format ---------------------------------------------------------------------------------------

void CreatePovOutputPage(PovOutputSettings_cls& s, wxWindow* parent, wxSizer* sizer) {
    MultiInputPanel_cls* p = CreateMultiInputPanel(&s.page, parent);
    // The template index is matched to the stored width and height before the combo is built from
    // it.
    s.sizeTemplate.FindIndex(s.width.value, s.height.value);
    AddGroup(p, 2, T("Output Format"));
    wxString sizes[ImgSizeTemplate_cls::kCount];
    for (int i = 0; i < ImgSizeTemplate_cls::kCount; ++i) sizes[i] = s.sizeTemplate.GetLabel(i);
    // The combo's item index is kept in the template.
    s.sizeTemplate.itemIndex = p->AddChoiceItem(MI_COMBO, &s.sizeTemplate.selected, ImgSizeTemplate_cls::kCount, sizes, "");
    const wxString formats[PovOutputSettings_cls::kFormatCount] = {
        "PNG(3x8bit)", "PNG(3x12bit)", "PNG(3x16bit)", "SYS(BMP/PICT)", "PPM", "JPEG", "EXR", "HDR"};
    p->AddChoiceItem(MI_COMBO, &s.format.value, PovOutputSettings_cls::kFormatCount, formats, "");
    // Kept so UpdatePovOutputPage can show the Width,Height group only for a custom size.
    s.itemSizeGroup = AddGroup(p, 2, T("Width,Height"));
    p->AddItem(MI_INT_SPIN, &s.width.value, "");
    // Width runs 40 to 8192 and height 30 to 8192, in steps of 1.
    p->SetItemRange(MI_LAST_ITEM, 40, 8192, 1);
    p->AddItem(MI_INT_SPIN, &s.height.value, "");
    p->SetItemRange(MI_LAST_ITEM, 30, 8192, 1);
    AddGroup(p, 3, "");
    // The first and last checkbox indices bound the tooltip loop below.
    const int first = p->AddItem(MI_CHECKBOX, &s.antialias.value, "Antialias(+A)");
    p->AddItem(MI_CHECKBOX, &s.jitter.value, "Jitter(+J)");
    p->AddItem(MI_CHECKBOX, &s.display.value, "Display(+D)");
    AddGroup(p, 3, "");
    p->AddItem(MI_CHECKBOX, &s.pauseWhenDone.value, "Pause(+P)");
    p->AddItem(MI_CHECKBOX, &s.outputAlpha.value, "Alpha(+UA)");
    const int last = p->AddItem(MI_CHECKBOX, &s.fileAbsolute.value, T("Absolute path"));
    const char* tips[6] = {"Antialias to decrease jaggies", "Add noise to decrease jaggies",
                           "Show rendering image on the display", "Pause when the rendering is finished",
                           "Sets alpha output on", "Use absolute file path"};
    // Finish runs before the tooltips are set because the controls exist only after
    // CreateAndAddToSizer.
    Finish(s, sizer, [&s]() { UpdatePovOutputPage(s); });
    int tip = 0;
    // The six tips go in order to the checkbox items from first to last; the group header between
    // them fails the kind test and takes none, and tip < 6 stops any overrun.
    for (int i = first; i <= last && tip < 6; ++i)
        if (p->GetItem(i).kind == MI_CHECKBOX)
            if (wxWindow* control = p->GetItemControl(i)) control->SetToolTip(T(tips[tip++]));
}

void UpdatePovOutputPage(PovOutputSettings_cls& s) {
    if (!s.page) return;
    BeginPageUpdate(s);
    int w = 0, h = 0;
    // When GetSize returns false, the template's width and height overwrite the stored ones and
    // the controls are refreshed, and the Width,Height group is hidden; when it returns true, the
    // group is shown for entry by hand.
    const bool custom = s.sizeTemplate.GetSize(int(s.sizeTemplate.selected), w, h);
    if (!custom) {
        s.width.value = w;
        s.height.value = h;
        s.page->UpdateWidgets(MI_ALL_ITEMS);
    }
    ShowPageItem(s, s.itemSizeGroup, custom);
    EndPageUpdate(s);
}

// RenderType -----------------------------------------------------------------------------------

void CreatePovRegionPage(PovRegionSettings_cls& s, wxWindow* parent) {
    MultiInputPanel_cls* p = CreateMultiInputPanel(&s.page, parent);
    // Region index 2 is the custom region, and the Custom Region group shows only for it.
    const wxString regions[3] = {T("Render Working Area"), T("Render All Scene"), T("Custum")};
    p->AddChoiceItem(MI_COMBO, &s.region.value, 3, regions, T("Region to render"));
    s.itemCustom = AddGroup(p, 3, T("Custom Region"));
    p->AddItem(MI_INT_TEXT, &s.customMin.value, "");
    // The unbound " - " label is the second of the group's three items, between the minimum and
    // the maximum.
    p->AddUnboundItem(-1, " - ", MI_STATIC_TEXT);
    p->AddItem(MI_INT_TEXT, &s.customMax.value, "");
    AddGroup(p, 2, T("Initial sequence"));
    p->AddItem(MI_INT_SPIN, &s.initial.value, "");
    p->AddUnboundItem(ID_POV_CALC_NINIT, T("Calc. Auto"), MI_BUTTON);
    Finish(s, nullptr, [&s]() { UpdatePovRegionPage(s); });
    // The button sets the initial number from the group, and UpdatePageWidgets then shows the new
    // value in the spin control.
    p->GetNotifier()->Register(
        [&s](void*, void*) {
            s.CalcInitialNumber();
            UpdatePageWidgets(s);
        },
        MIE_BUTTON, ID_POV_CALC_NINIT);
}

void UpdatePovRegionPage(PovRegionSettings_cls& s) {
    if (!s.page) return;
    BeginPageUpdate(s);
    ShowPageItem(s, s.itemCustom, s.region.value == 2);
    EndPageUpdate(s);
}

// Radiosity ------------------------------------------------------------------------------------

void CreatePovRadiosityPage(PovRadiositySettings_cls& s, wxWindow* parent) {
    MultiInputPanel_cls* p = CreateMultiInputPanel(&s.page, parent);
    const wxString types[3] = {T("No Radiosity (fast)"), T("Pretrace Only"), T("Fully Trace")};
    p->AddChoiceItem(MI_COMBO, &s.type.value, 3, types, T("radiosity"));
    s.itemRecursion = p->AddValueWithSlider(MI_INT_TEXT, &s.recursionLimit.value, "recursion_limit", MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 1, 20, 1);
    s.itemCount = p->AddValueWithSlider(MI_INT_TEXT, &s.count.value, T("ray count"), MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 35, 3200, 1);
    s.itemError = p->AddValueWithSlider(MI_FLOAT_TEXT, &s.errorBound.value, T("error bound"), MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 1, 200, 100);
    s.itemMinReuse = p->AddValueWithSlider(MI_FLOAT_TEXT, &s.minimumReuse.value, "minimum_reuse", MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 1, 30, 1000);
    s.itemNearest = p->AddValueWithSlider(MI_INT_TEXT, &s.nearestCount.value, "nearest_count", MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 3, 20, 1);
    const wxString offOn[2] = {"off", "on"};
    s.itemHighReproduce = p->AddChoiceItem(MI_COMBO, &s.highReproduce.value, 2, offOn, "High Reproducibility");
    s.itemTrace = AddGroup(p, 2, T("Trace Start/End"));
    p->AddItem(MI_FLOAT_TEXT, &s.traceStart.value, "");
    p->AddItem(MI_FLOAT_TEXT, &s.traceEnd.value, "");
    s.itemChecks = AddGroup(p, 3, "");
    p->AddItem(MI_CHECKBOX, &s.zeroAmbient.value, "ambient off");
    p->AddItem(MI_CHECKBOX, &s.media.value, "media on");
    p->AddItem(MI_CHECKBOX, &s.normal.value, "normal on");
    const wxString reuses[3] = {T("Not reuse pretrace"), T("Save Pretrace"), T("Load Pretrace")};
    s.itemReuse = p->AddChoiceItem(MI_COMBO, &s.reuse.value, 3, reuses, T("reuse pretrace"));
    Finish(s, nullptr, [&s]() { UpdatePovRadiosityPage(s); });
}

void UpdatePovRadiosityPage(PovRadiositySettings_cls& s) {
    if (!s.page) return;
    BeginPageUpdate(s);
    // Type 0 hides every item but the combo; types 1 and 2 show the main items.
    const bool on = s.type.value != 0;
    // The tweak items need radiosity on and the controller's povTweaks equal to 1; with no
    // controller they stay hidden.
    const bool tweaks = on && s.controller && s.controller->povTweaks.value == 1;
    for (int i : {s.itemRecursion, s.itemCount, s.itemError, s.itemTrace, s.itemChecks, s.itemReuse}) ShowPageItem(s, i, on);
    for (int i : {s.itemMinReuse, s.itemNearest, s.itemHighReproduce}) ShowPageItem(s, i, tweaks);
    EndPageUpdate(s);
}

// Photons --------------------------------------------------------------------------------------

void CreatePovPhotonsPage(PovPhotonsSettings_cls& s, wxWindow* parent) {
    MultiInputPanel_cls* p = CreateMultiInputPanel(&s.page, parent);
    const wxString types[2] = {T("No Photons"), T("Use Photons")};
    p->AddChoiceItem(MI_COMBO, &s.type.value, 2, types, T("Photon Mapping"));
    s.itemCount = p->AddValueWithSlider(MI_INT_TEXT, &s.count.value, T("photon (x1000)"), MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 2, 2500, 1);
    s.itemMaxTrace = p->AddValueWithSlider(MI_INT_TEXT, &s.maxTrace.value, "max_trace_level", MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 2, 10, 1);
    Finish(s, nullptr, [&s]() { UpdatePovPhotonsPage(s); });
}

void UpdatePovPhotonsPage(PovPhotonsSettings_cls& s) {
    if (!s.page) return;
    BeginPageUpdate(s);
    // Both photon items show only for type 1, Use Photons.
    ShowPageItem(s, s.itemCount, s.type.value != 0);
    ShowPageItem(s, s.itemMaxTrace, s.type.value != 0);
    EndPageUpdate(s);
}

// Focal Blur -----------------------------------------------------------------------------------

void CreatePovFocalBlurPage(PovFocalBlurSettings_cls& s, wxWindow* parent) {
    MultiInputPanel_cls* p = CreateMultiInputPanel(&s.page, parent);
    const wxString onOff[2] = {T("No Focal Blur"), T("Use Focal Blur")};
    p->AddChoiceItem(MI_COMBO, &s.focalBlur.value, 2, onOff, T("Focal Blur"));
    s.itemScale = p->AddValueWithSlider(MI_FLOAT_TEXT, &s.scale.value, T("scale"), MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 0, 1000, 1000);
    s.itemQuality = p->AddValueWithSlider(MI_INT_SPIN, &s.quality.value, T("Quality"), MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 0, 5, 1);
    const wxString types[5] = {T("Origin"), T("Anchor Pos"), T("Stereo Focus"), T("Distance"), T("Numeric")};
    s.itemLocationType = p->AddChoiceItem(MI_COMBO, &s.locationType.value, 5, types, T("Focus location"));
    s.itemDistance = p->AddValueWithSlider(MI_FLOAT_TEXT, &s.distance.value, T("Distance"), MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_ITEM, 0, 1000, 100);
    s.itemLocation = AddGroup(p, 3, "location");
    const int x = p->AddItem(MI_FLOAT_TEXT, &s.location.values[0], "");
    p->AddItem(MI_FLOAT_TEXT, &s.location.values[1], "");
    p->AddItem(MI_FLOAT_TEXT, &s.location.values[2], "");
    Finish(s, nullptr, [&s]() { UpdatePovFocalBlurPage(s); });
    // TintXYZ runs after Finish because it needs the three location controls to exist; x is the
    // first of them.
    p->TintXYZ(x);
}

void UpdatePovFocalBlurPage(PovFocalBlurSettings_cls& s) {
    if (!s.page) return;
    BeginPageUpdate(s);
    const bool on = s.focalBlur.value != 0;
    ShowPageItem(s, s.itemScale, on);
    ShowPageItem(s, s.itemQuality, on);
    ShowPageItem(s, s.itemLocationType, on);
    // Distance shows only for location type 3 and the numeric location only for 4, so Origin (0)
    // hides both.
    ShowPageItem(s, s.itemDistance, on && s.locationType.value == 3);
    ShowPageItem(s, s.itemLocation, on && s.locationType.value == 4);
    EndPageUpdate(s);
}

// Advanced -------------------------------------------------------------------------------------

void EditPovTraceSettings(PovTraceSettings_cls& s, wxWindow* parent) {
    // Working copies that live only while the dialog is open: their edits are direct, and
    // OK writes them back in one step, so the history keeps nothing that points at them.
    int level = s.maxTraceLevel.value;
    // Without an output group the dialog shows 0.15, 3 and 1, but on OK only max_trace_level is
    // written back.
    float threshold = s.output ? s.output->antialiasThreshold.value : 0.15f;
    int depth = s.output ? s.output->antialiasDepth.value : 3;
    unsigned bounding = s.output ? s.output->boundingMethod.value : 1;
    MultiInputDialog_cls dialog(nullptr, parent, wxID_ANY, T("Pov-Ray Advanced Settings"));
    // With direct commit each edit goes straight into the local copies above.
    dialog.panel->commitMode = MI_COMMIT_DIRECT;
    dialog.AddItem(MI_INT_SPIN, &level, "max_trace_level");
    dialog.SetItemRange(MI_LAST_ITEM, 1, 256, 1);
    dialog.panel->AddValueWithSlider(MI_FLOAT_TEXT, &threshold, T("AA Threshold"), MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    dialog.SetItemRange(MI_LAST_ITEM, 0, 59, 100);
    dialog.AddItem(MI_INT_SPIN, &depth, T("AA Depth"));
    dialog.SetItemRange(MI_LAST_ITEM, 2, 5, 1);
    const wxString methods[2] = {"default", "Binary Partitioning"};
    dialog.AddChoiceItem(MI_COMBO, &bounding, 2, methods, T("Bounding Method"));
    dialog.BuildAndLayout();
    // Cancel or close leaves the group exactly as it was.
    if (dialog.ShowModal() != wxID_OK) return;
    s.maxTraceLevel.value = level;
    if (s.output) {
        s.output->antialiasThreshold.value = threshold;
        s.output->antialiasDepth.value = depth;
        // The stored bounding method is always 0 or 1; any larger unsigned value becomes 1.
        s.output->boundingMethod.value = bounding > 1 ? 1 : bounding;
    }
}
