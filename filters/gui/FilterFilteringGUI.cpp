// Filtering filter panel: type, index kind and the list text.
#include "filters/gui/FilterFilteringGUI.h"

#include <wx/intl.h>

#include "common/gui/MultiInputPanel.h"
#include "filters/FilterFiltering.h"

void FilterFilteringGUI_cls::BuildRows() {
    auto* d = static_cast<FilterFilteringData_cls*>(filter_->GetData());
    MultiInputPanel_cls* p = panel_;
    p->updateFlags = 4102;
    p->labelWidth = 80;
    p->commitMode = MI_COMMIT_FILTER;
    const wxString types[3] = {wxGetTranslation("Show following particles"),
                               wxGetTranslation("Hide following particles"), wxGetTranslation("Force showing")};
    const wxString indexTypes[2] = {wxGetTranslation("Particle index"), wxGetTranslation("Particle ID")};
    p->AddChoiceItem(MI_COMBO, &d->filteringType.value, 3, types, wxGetTranslation("Type"));
    p->AddChoiceItem(MI_COMBO, &d->indexType.value, 2, indexTypes, wxGetTranslation("Classify by"));
    // The list text is an edit like the others: one undo step, and a filter made again by a
    // redo gets it back.
    p->AddItem(MI_STRING_TEXT, &d->filteringString.text, wxGetTranslation("Particles"));
    p->GetLastItem().spaceTypes = true;  // blanks belong to the list text
}
