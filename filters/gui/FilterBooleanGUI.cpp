// Boolean filter panel: operator and region, T/R/S rows, border width.
#include "filters/gui/FilterBooleanGUI.h"

#include <wx/intl.h>

#include "common/gui/MultiInputPanel.h"
#include "filters/FilterBoolean.h"

// Operator and region share one row. The transform mask 0 means all three rows: T, R and S.
void FilterBooleanGUI_cls::BuildRows() {
    auto* d = static_cast<FilterBooleanData_cls*>(filter_->GetData());
    MultiInputPanel_cls* p = panel_;
    p->updateFlags = 4102;
    p->labelWidth = 80;
    p->commitMode = MI_COMMIT_FILTER;
    // Unlike the labels, these entries are not passed through wxGetTranslation.
    static const wxString kOperators[3] = {"Intersect", "Difference", "Add"};
    static const wxString kRegions[3] = {"Box", "Plane", "Sphere"};
    p->AddGroup(2, wxGetTranslation("Operator"));
    p->AddChoiceItem(MI_COMBO, &d->operatorType.value, 3, kOperators, "");
    p->AddChoiceItem(MI_COMBO, &d->regionType.value, 3, kRegions, "");
    xyzRows_ = AddTransformRows(p, d, 0);
    // AddTransformRows left label width 20, control width 82 and direct commit. These are set back
    // so the Border row gets a wide label and commits through the filter.
    p->labelWidth = 80;
    p->defaultControlWidth = 80;
    p->commitMode = MI_COMMIT_FILTER;
    p->AddItem(MI_FLOAT_TEXT, &d->borderFactor.value, wxGetTranslation("Border"));
}
