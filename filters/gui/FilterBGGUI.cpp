// BG filter panel.
#include "filters/gui/FilterBGGUI.h"

#include <wx/intl.h>

#include <iterator>
#include <utility>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/CommandSetValue.h"
#include "common/gui/FileDialogEX.h"
#include "common/gui/MultiInputPanel.h"
#include "filters/FilterBG.h"
#include "filters/FilterCtrl.h"

// Each defaultControlWidth, labelWidth or commitMode setting applies to the items added after it.
// The item indices kept in the fields are what UpdateVisibility shows and hides.
void FilterBGGUI_cls::BuildRows() {
    auto* d = static_cast<FilterBGData_cls*>(filter_->GetData());
    MultiInputPanel_cls* p = panel_;
    p->updateFlags = 0x1006;
    p->commitMode = MI_COMMIT_FILTER;
    p->labelWidth = 105;
    p->defaultControlWidth = 160;
    const wxString types[3] = {wxGetTranslation("Star Field"), wxGetTranslation("Texture Map"),
                               wxGetTranslation("Color Curve")};
    // The order of the entries is the stored value: UpdateVisibility reads 0 as star field, 1 as
    // texture map and 2 as colour curve.
    typeItem = p->AddChoiceItem(MI_COMBO, &d->bgType.value, 3, types, wxGetTranslation("BG Type"));
    p->defaultControlWidth = 80;
    numSizeItem = p->AddGroup(2, wxGetTranslation("Num/Size"));
    p->AddItem(MI_INT_TEXT, &d->starNumber.value, "");
    p->AddItem(MI_FLOAT_TEXT, &d->starScale.value, "");
    alphaScaleItem = p->AddGroup(2, wxGetTranslation("Alpha/Scale"));
    p->AddItem(MI_FLOAT_TEXT, &d->brightness.value, "");
    p->AddItem(MI_FLOAT_TEXT, &d->bgScale.value, "");
    p->defaultControlWidth = 160;
    const wxString maps[2] = {wxGetTranslation("Fisheye"), wxGetTranslation("Spherical")};
    mapTypeItem = p->AddChoiceItem(MI_COMBO, &d->mappingType.value, 2, maps, wxGetTranslation("Map Type"));
    const wxString colourMaps[2] = {wxGetTranslation("Odd"), wxGetTranslation("Even")};
    // This shares its "Map Type" label with mapTypeItem, but the two are never shown together: one
    // belongs to type 1 and the other to type 2.
    colorMapItem = p->AddChoiceItem(MI_COMBO, &d->colorMap.value, 2, colourMaps, wxGetTranslation("Map Type"));
    colorItem = p->AddGroup(1, wxGetTranslation("Color"));
    // Colour record 0 gets the check area, so its left part switches between constant colour and
    // curve.
    p->AddItem(MI_CUSTOM, MakeFilterColorButton(p, filter_, 0, true), "");
    // The file names are typed directly; the ".." buttons choose them as undo steps.
    p->commitMode = MI_COMMIT_DIRECT;
    textureAItem = p->AddGroup(2, wxGetTranslation("Texture A"));
    p->AddItem(MI_STRING_TEXT, &d->textureA.text, "");
    p->GetLastItem().spaceTypes = true;  // a path may hold blanks
    p->GetLastItem().controlWidth = 140;
    p->defaultControlWidth = 30;
    // Id -1 leaves the button unbound. The returned item index is what AfterBuild hooks the
    // button's callback to.
    buttonA_ = p->AddUnboundItem(-1, "..", MI_BUTTON);
    p->defaultControlWidth = 160;
    textureBItem = p->AddGroup(2, wxGetTranslation("Texture B"));
    p->AddItem(MI_STRING_TEXT, &d->textureB.text, "");
    p->GetLastItem().spaceTypes = true;  // a path may hold blanks
    p->GetLastItem().controlWidth = 140;
    p->defaultControlWidth = 30;
    buttonB_ = p->AddUnboundItem(-1, "..", MI_BUTTON);
    // Only the rotation row is added; its header index goes to xyzRows_ so that Build tints it.
    xyzRows_ = AddTransformRows(p, d, FILTER_ROW_R);
}

void FilterBGGUI_cls::AfterBuild() {
    // A change in any of the three choices can change which rows show.
    for (int item : {typeItem, mapTypeItem, colorMapItem})
        panel_->AddItemCallback([this](void*, void*) { UpdateVisibility(); }, MIE_SELECT_CHANGED, item);
    panel_->AddItemCallback([this](void*, void*) { SelectTexture(0); }, MIE_BUTTON, buttonA_);
    panel_->AddItemCallback([this](void*, void*) { SelectTexture(1); }, MIE_BUTTON, buttonB_);
    // A name confirmed in its entry is a choice too, also when it is the name there already.
    panel_->AddItemCallback(
        [this](void*, void* payload) {
            auto* d = static_cast<FilterBGData_cls*>(filter_->GetData());
            const void* variable = static_cast<MultiInputItem_cls*>(payload)->variable;
            // The callback is registered for item -1 and so fires for every committed item; the
            // item's bound address picks the texture. For example, committing the Texture B entry
            // gives which = 1, and any other item's commit returns here.
            const int which = variable == &d->textureA.text ? 0 : variable == &d->textureB.text ? 1 : -1;
            if (which < 0) return;
            ReloadTexture(which);
            Post(ID_REDRAW_VIEWS);
        },
        MIE_COMMITTED, -1);
    // The rows are chosen at once from the loaded settings, before Build collapses or refreshes
    // the panel.
    UpdateVisibility();
}

void FilterBGGUI_cls::RefreshRows() { UpdateVisibility(); }

void FilterBGGUI_cls::UpdateVisibility() {
    if (!panel_) return;
    const auto* d = static_cast<const FilterBGData_cls*>(filter_->GetData());
    // Type 0 shows Num/Size, type 1 shows the map type, texture A and, only under Fisheye (mapping
    // 0), texture B, and type 2 shows the colour and its mapping. Alpha/Scale is not in the list
    // and always shows.
    const unsigned type = d->bgType.value;
    const std::pair<int, bool> rows[] = {{numSizeItem, type == 0},
                                         {mapTypeItem, type == 1},
                                         {textureAItem, type == 1},
                                         {textureBItem, type == 1 && d->mappingType.value == 0},
                                         {colorItem, type == 2},
                                         {colorMapItem, type == 2}};
    unsigned shown = 0;
    // Bit i stands for row i. Type 1 with Fisheye sets bits 1 to 3, giving 14; with Spherical it
    // gives 6.
    for (size_t i = 0; i < std::size(rows); ++i) shown |= rows[i].second ? 1u << i : 0u;
    // When neither the bits nor the fold changed, nothing is relaid out, so a refresh at each time
    // step does not repaint the page.
    if (!ShownRowsChanged(shown)) return;
    // A collapsed panel keeps its rows hidden; they are chosen again when it opens.
    if (panel_->IsShownFlag())
        for (const auto& [item, on] : rows) panel_->ShowItem(item, on);
    // The layout also runs for a collapsed panel, since a change of fold alone also gets here.
    panel_->Layout();
    Post(ID_PAGES_RELAYOUT);
}

void FilterBGGUI_cls::ReloadTexture(int which) {
    auto* bg = static_cast<FilterBG_cls*>(filter_);
    // glCache is null before the first draw, and then there is nothing to reload.
    if (bg->glCache) bg->glCache->ReloadTexture(which);
}

void FilterBGGUI_cls::SelectTexture(int which) {
    // Without the shared file dialog, or with a which other than 0 or 1, nothing happens.
    if (!GpFileDialogEX || which < 0 || which > 1) return;
    GpFileDialogEX->SetMessage("Select Texture");
    GpFileDialogEX->SetWildcard("image (*.png;*.jpg)|*.png;*.jpg");
    // Cancel leaves the setting unchanged and pushes no step.
    if (GpFileDialogEX->ShowModal() != wxID_OK) return;
    const wxString path = GpFileDialogEX->GetPath();
    auto* d = static_cast<FilterBGData_cls*>(filter_->GetData());
    // The old name is read before the step is applied and becomes the undo value.
    const wxString old = (which == 0 ? d->textureA : d->textureB).text;
    // The filter may be deleted and restored while the step is in the history: the
    // command finds the setting again through the list and the filter's name.
    FilterCtrl_cls* list = filter_->List();
    FilterBase_cls* self = filter_;
    const wxString name = d->filterName.Value();
    // If the same object is still in the list, it is used; otherwise a filter of that name is
    // looked up. With no list, the object itself is used. The result is null when no BG filter is
    // found.
    auto locate = [list, self, name, which]() -> void* {
        FilterBase_cls* f = self;
        if (list) f = list->IndexOf(self) >= 0 ? self : list->FindByName(name);
        if (!f || f->Kind() != FILTER_BG) return nullptr;
        auto* data = static_cast<FilterBGData_cls*>(f->GetData());
        return which == 0 ? &data->textureA.text : &data->textureB.text;
    };
    const uint64_t flags = 0x1002;  // views and filter evaluation
    // The pair sets the new path and restores the old one. Redo then applies it, so choosing a
    // file is a single undo step.
    GoCommandHistory.Push(CommandSetValue_cls::MakeLocated(locate, path, flags),
                          CommandSetValue_cls::MakeLocated(locate, old, flags));
    GoCommandHistory.Redo();
    // The reload runs even when the same path is chosen, because the file may have changed on
    // disk.
    ReloadTexture(which);  // read again even when the same file was chosen
    // The entry shows the new path, since the command wrote the variable and not the control.
    panel_->UpdateWidgets(MI_ALL_ITEMS);
    Post(ID_REDRAW_VIEWS);
}
