// Fog filter panel.
#include "filters/gui/FilterFogGUI.h"

#include <wx/intl.h>

#include "common/CommandIds.h"
#include "common/gui/MultiInputPanel.h"
#include "filters/FilterFog.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"

// The rows are: fog type, colour with alpha, density, and a near/far pair. Only one of density and
// near/far shows at a time.
void FilterFogGUI_cls::BuildRows() {
    auto* d = static_cast<FilterFogData_cls*>(filter_->GetData());
    MultiInputPanel_cls* p = panel_;
    p->updateFlags = 0x1006;
    p->labelWidth = 80;
    p->commitMode = MI_COMMIT_FILTER;
    const wxString types[3] = {"EXP", "EXP 2", "LINEAR"};
    typeItem = p->AddChoiceItem(MI_COMBO, &d->fogType.value, 3, types, wxGetTranslation("Fog Type"));
    p->AddGroup(2, wxGetTranslation("Color/alpha"));
    // Colour record 0 has no check area here.
    p->AddItem(MI_CUSTOM, MakeFilterColorButton(p, filter_, 0, false), "");
    // Alpha and density are bound to the parameter group's cached values under direct commit; the
    // value-changed callback from ConnectPanelCallbacks then keys them.
    p->commitMode = MI_COMMIT_DIRECT;
    p->AddItem(MI_DOUBLE_TEXT, &d->fogParams->Component(1).cachedValue, "");
    densityItem = p->AddItem(MI_DOUBLE_TEXT, &d->fogParams->Component(0).cachedValue, wxGetTranslation("Density"));
    p->commitMode = MI_COMMIT_FILTER;
    nearFarItem = p->AddGroup(2, wxGetTranslation("Near/Far"));
    p->AddItem(MI_FLOAT_TEXT, &d->fogStart.value, "");
    p->AddItem(MI_FLOAT_TEXT, &d->fogEnd.value, "");
    // The cached values are filled for the current time, so the controls first show the curve's
    // values.
    d->fogParams->GetValues(GdCurrentTime, -1);
}

void FilterFogGUI_cls::AfterBuild() {
    panel_->AddItemCallback([this](void*, void*) { UpdateVisibility(); }, MIE_SELECT_CHANGED, typeItem);
    UpdateVisibility();
}

void FilterFogGUI_cls::RefreshRows() { UpdateVisibility(); }

void FilterFogGUI_cls::UpdateVisibility() {
    if (!panel_) return;
    // Type 2 is LINEAR: near/far show and density hides. EXP and EXP 2 show the reverse.
    const bool linear = static_cast<FilterFogData_cls*>(filter_->GetData())->fogType.value == 2;
    // One bit is enough: 1 for linear, 0 otherwise.
    if (!ShownRowsChanged(linear ? 1u : 0u)) return;
    // A collapsed panel keeps its rows hidden; the choice shows once it opens again.
    if (panel_->IsShownFlag()) {
        panel_->ShowItem(densityItem, !linear);
        panel_->ShowItem(nearFarItem, linear);
    }
    panel_->Layout();
    Post(ID_PAGES_RELAYOUT);
}
