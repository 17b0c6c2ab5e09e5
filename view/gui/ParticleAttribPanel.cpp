// The particle attribute page.
#include "view/gui/ParticleAttribPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/WidgetCommon.h"
#include "filters/gui/ColorCurveBtn.h"
#include "view/ParticleAttrib.h"
#include "view/gui/PageBinding.h"

void CreatePanelBinding(ParticleAttrib_cls& attrib, wxWindow* parent) {
    // BindPage runs any release callback already held before storing the new page, then leaves
    // releasePanel to delete it.
    BindPage<ParticleAttribPanel_cls>(attrib, parent, &ParticleAttrib_cls::panel, &ParticleAttrib_cls::releasePanel);
}

ParticleAttribPanel_cls::ParticleAttribPanel_cls(ParticleAttrib_cls* a, wxWindow* p) : attrib(a), parent(p) {}

// The tr helper fills each wxString array with the translation of its name list, index for index.
// Each combo's value is therefore the position of the chosen name.
void ParticleAttribPanel_cls::CreateControls(wxSizer* sizer) {
    const int twoMembers = 2;
    auto tr = [](const char* const* names, int n, wxString* out) {
        for (int i = 0; i < n; ++i) out[i] = wxGetTranslation(names[i]);
    };
    static const char* const kDraw[5] = {"Point", "Billboard", "Sphere", "Both", "Hide"};
    static const char* const kQuality[3] = {"Low", "Middle", "High"};
    static const char* const kBlend[2] = {"AlphaBlend", "Additive"};
    static const char* const kShader[4] = {"original", "Gouroud", "Phong", "Toon"};
    static const char* const kRadius[2] = {"Use Data", "Constant (unity)"};
    static const char* const kAlpha[2] = {"Constant (unity)", "Depend on R (power -2)"};
    wxString draw[5], quality[3], blend[2], shader[4], radius[2], alpha[2];
    tr(kDraw, 5, draw);
    tr(kQuality, 3, quality);
    tr(kBlend, 2, blend);
    tr(kShader, 4, shader);
    tr(kRadius, 2, radius);
    tr(kAlpha, 2, alpha);

    panel = CreateMultiInputPanel(&panel, parent);
    MultiInputPanel_cls* p = panel;
    p->labelWidth = 80;
    p->defaultControlWidth = -1;
    // A committed value changes how the frame is drawn and coloured; its undo and redo
    // bring the pages back to the value (the page that made the edit, and its twins).
    p->updateFlags = UPD_VIEWS | UPD_SNAP_REFRESH | UPD_ATTRIB_PAGES;
    ParticleAttrib_cls* a = attrib;
    p->AddGroup(twoMembers, wxGetTranslation("Type/Quality"));
    p->AddChoiceItem(MI_COMBO, &a->drawType.value, 5, draw, "");
    p->AddChoiceItem(MI_COMBO, &a->drawQuality.value, 3, quality, "");
    p->AddGroup(twoMembers, wxGetTranslation("Modes"));
    p->AddChoiceItem(MI_COMBO, &a->blendType.value, 2, blend, "");
    // The item indices kept here are the ones Sync later shows, hides or enables.
    shaderItem = p->AddChoiceItem(MI_COMBO, &a->shaderType.value, 4, shader, "");
    radiusItem = p->AddChoiceItem(MI_COMBO, &a->radiusType.value, 2, radius, wxGetTranslation("Radius"));
    radiusFactorItem = p->AddItem(MI_FLOAT_TEXT, &a->radiusFactor.value, wxGetTranslation("Radius Factor"));
    // There are two "Radius Factor" rows bound to different values: one for data radii and one for
    // the constant radius. Sync keeps at most one of them visible.
    radiusFactorConstItem =
        p->AddItem(MI_FLOAT_TEXT, &a->radiusFactorForConst.value, wxGetTranslation("Radius Factor"));
    pointSizeItem = p->AddValueWithSlider(MI_INT_TEXT, &a->pointSize.value, wxGetTranslation("Point Size"),
                                          MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_TWO, 1, 50, 0);
    p->AddChoiceItem(MI_COMBO, &a->alphaType.value, 2, alpha, wxGetTranslation("Alpha"));
    alphaFactorItem = p->AddValueWithSlider(MI_FLOAT_TEXT, &a->alphaFactro.value, wxGetTranslation("Alpha Factor"),
                                            MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_ITEM, 0, 100, 100);
    // The returned index is the group's. Showing or hiding it in Sync switches both the base and
    // the max rows together.
    baseMaxItem = p->AddGroup(twoMembers, wxGetTranslation("Base/Max"));
    p->AddItem(MI_FLOAT_TEXT, &a->alphaDependBase.value, "");
    p->AddItem(MI_FLOAT_TEXT, &a->alphaMax.value, "");
    const int oneMember = 1, threeMembers = 3;
    // The four colour buttons are child windows of the panel, each editing one of the attribute's
    // colour records.
    colorButton = new ColorCurveBtn_cls(p, a->col.get(), true, true, false);
    ambientButton = new ColorCurveBtn_cls(p, a->ambient.get(), true, true, false);
    diffuseButton = new ColorCurveBtn_cls(p, a->diffuse.get(), true, true, false);
    specularButton = new ColorCurveBtn_cls(p, a->specular.get(), true, true, false);
    colorItem = p->AddGroup(oneMember, wxGetTranslation("Color"));
    p->AddItem(MI_CUSTOM, colorButton, "");
    materialItem = p->AddGroup(threeMembers, wxGetTranslation("Material"));
    p->AddItem(MI_CUSTOM, ambientButton, wxGetTranslation("Ambient"));
    p->AddItem(MI_CUSTOM, diffuseButton, wxGetTranslation("Diffuse"));
    p->AddItem(MI_CUSTOM, specularButton, wxGetTranslation("Specular"));
    p->CreateAndAddToSizer(sizer);
    // A click on a colour button may change how the frame is coloured.
    p->AddCallback([this](void*, void*) {
        if (panel) panel->UpdateWidgets(MI_ALL_ITEMS);
        GbSnapDataRefresh = true;
        if (parent) WidgetCommon_cls::PostMenuCommand(wxGetTopLevelParent(parent), ID_REDRAW_VIEWS);
    }, MIE_CLICK, nullptr);

    // After a commit, every widget is reloaded from its value, which also picks up values changed
    // through undo or redo.
    p->AddCallback([this](void*, void*) {
        if (panel) panel->UpdateWidgets(MI_ALL_ITEMS);
    }, MIE_COMMITTED, nullptr);
    // When the upper panel has set onSelect, it decides what is synced. Otherwise only this page
    // lays itself out again.
    p->AddCallback([this](void*, void*) {
        if (onSelect)
            onSelect();
        else
            Sync();
    }, MIE_SELECT, nullptr);
    // The last-seen types start at -1, so this first Sync always lays the page out.
    Sync();
}

// Example for Sphere (draw type 2) with the constant radius (radius type 1): the point size row
// and the data-radius factor are hidden, the constant factor is shown and the radius combo is
// enabled. The Color group is hidden and Material is shown. For Point (0), the point size is
// shown, both factors are hidden and the radius combo is disabled.
void ParticleAttribPanel_cls::Sync() {
    if (!panel) return;
    const int drawType = int(attrib->drawType.value), alphaType = int(attrib->alphaType.value),
              radiusType = int(attrib->radiusType.value);
    // Returns early when none of the three types changed, which avoids a relayout on every select.
    if (drawType == lastDrawType && alphaType == lastAlphaType && radiusType == lastRadiusType) return;
    MultiInputPanel_cls* p = panel;
    if (drawType != 0) {
        p->ShowItem(pointSizeItem, false);
        p->ShowItem(radiusFactorItem, radiusType != 1);
        p->ShowItem(radiusFactorConstItem, radiusType == 1);
        p->EnableItem(radiusItem, true);
    } else {
        p->ShowItem(radiusFactorItem, false);
        p->ShowItem(radiusFactorConstItem, false);
        p->ShowItem(pointSizeItem, true);
        p->EnableItem(radiusItem, false);
    }
    p->ShowItem(colorItem, drawType < 2);
    p->ShowItem(materialItem, drawType >= 2);
    // Alpha type 1, "Depend on R", swaps the alpha factor row for the Base/Max group.
    p->ShowItem(alphaFactorItem, alphaType != 1);
    p->ShowItem(baseMaxItem, alphaType == 1);
    // Shown rows change the panel's height, so the panel and then its parent are laid out again.
    p->Layout();
    p->Refresh();
    if (parent) parent->Layout();
    // The types are remembered only after the layout, so a Sync that returned early keeps the old
    // values.
    lastDrawType = drawType;
    lastAlphaType = alphaType;
    lastRadiusType = radiusType;
}

void ParticleAttribPanel_cls::RefreshAll() {
    if (panel) panel->UpdateWidgets(MI_ALL_ITEMS);
}
