// Stick filter panel.
#include "filters/gui/FilterStickGUI.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/window.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/CommandSetValue.h"
#include "common/gui/FileDialogEX.h"
#include "common/gui/MultiInputPanel.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterStick.h"

// The filter must be a stick filter; stick_ keeps the cast for typed access to its data.
FilterStickGUI_cls::FilterStickGUI_cls(FilterBase_cls* filter)
    : FilterGUI_cls(filter), stick_(static_cast<FilterStick_cls*>(filter)) {}

// The row and group indexes kept here are what Refresh shows, hides and enables by the chosen
// types.
void FilterStickGUI_cls::BuildRows() {
    FilterStickData_cls* d = stick_->Data();
    MultiInputPanel_cls* p = panel_;
    p->updateFlags = 4102;  // UPD_FILTER_EVAL, UPD_TIME, UPD_VIEWS
    p->labelWidth = 80;
    p->commitMode = MI_COMMIT_FILTER;
    const wxString kStickTypes[2] = {wxGetTranslation("Line"), wxGetTranslation("Cylinder")};
    const wxString kCalcTypes[2] = {wxGetTranslation("Load File"), wxGetTranslation("Calculate")};
    const wxString kCritTypes[3] = {wxGetTranslation("Step"), wxGetTranslation("Ramp"),
                                    wxGetTranslation("Step between A and B")};
    const wxString kSpecTypes[2] = {wxGetTranslation("Any Type"), wxGetTranslation("Connect between A and B")};
    // Its items follow the group index: the stick type combo is typeGroup + 1 and the calc type
    // combo is typeGroup + 2, the indexes AfterBuild binds.
    typeGroup = p->AddGroup(2, wxGetTranslation("Type/Calc"));
    p->AddChoiceItem(MI_COMBO, &d->stickType.value, 2, kStickTypes, "");
    p->AddChoiceItem(MI_COMBO, &d->calcType.value, 2, kCalcTypes, "");
    // defaultControlWidth holds for every item added after it, so it is set before each run of
    // rows and set back afterwards.
    p->defaultControlWidth = 88;
    radiusRow = p->AddValueWithSlider(MI_FLOAT_TEXT, &d->stickRadius.value, wxGetTranslation("Radius"),
                                      MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    // Limits the radius slider just added to 0..300.
    p->SetItemRange(MI_LAST_ITEM, 0, 300, 100);
    widthRow = p->AddValueWithSlider(MI_INT_TEXT, &d->stickWidth.value, wxGetTranslation("Line Width"),
                                     MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    // Limits the line width slider to 1..20.
    p->SetItemRange(MI_LAST_ITEM, 1, 20, 1);
    p->defaultControlWidth = 80;
    critTypeRow = p->AddChoiceItem(MI_COMBO, &d->critType.value, 3, kCritTypes, wxGetTranslation("Calculate Type"));
    p->defaultControlWidth = 88;
    critGroup = p->AddGroup(2, wxGetTranslation("Crit A/B"));
    p->AddItem(MI_FLOAT_TEXT, &d->critA.value, "");
    // Kept so that Refresh can disable B when the calculate type is Step.
    critBItem = p->AddItem(MI_FLOAT_TEXT, &d->critB.value, "");
    p->defaultControlWidth = 80;
    specTypeRow = p->AddChoiceItem(MI_COMBO, &d->specType.value, 2, kSpecTypes, wxGetTranslation("Connection"));
    p->defaultControlWidth = 88;
    specGroup = p->AddGroup(2, wxGetTranslation("Spec A/B"));
    p->AddItem(MI_INT_TEXT, &d->specA.value, "");
    p->AddItem(MI_INT_TEXT, &d->specB.value, "");
    // The path is written directly (a string setting has no value address).
    pathGroup = p->AddGroup(2, "");
    p->defaultControlWidth = 232;
    p->commitMode = MI_COMMIT_DIRECT;
    p->AddItem(MI_STRING_TEXT, &d->stickPath.text, wxGetTranslation("Path"));
    p->GetLastItem().spaceTypes = true;  // a path may hold blanks
    p->defaultControlWidth = 24;
    // No value address (-1): the button acts only through its MIE_BUTTON callback.
    chooseButton = p->AddUnboundItem(-1, "..", MI_BUTTON);
    p->defaultControlWidth = 80;
    // Rows added after this one go through the filter commit again.
    p->commitMode = MI_COMMIT_FILTER;
}

void FilterStickGUI_cls::AfterBuild() {
    const auto refresh = [this](void*, void*) {
        Refresh();
        Post(ID_PAGES_RELAYOUT);
    };
    // One callback serves the stick type, calc type, calculate type and connection combos: any of
    // them can change which rows show, so the page is laid out again.
    for (int item : {typeGroup + 1, typeGroup + 2, critTypeRow, specTypeRow})
        panel_->AddItemCallback(refresh, MIE_SELECT_CHANGED, item);
    panel_->AddItemCallback([this](void*, void*) { ChooseStickFile(); }, MIE_BUTTON, chooseButton);
    // A stick file that can not be used is told once, after the drawing that found it.
    // The filter may outlive this panel: the sink holds only a weak link to the panel's
    // way of telling the user.
    errorReporter_ = std::make_shared<std::function<void(const wxString&)>>(hooks_.reportError);
    std::weak_ptr<std::function<void(const wxString&)>> reporter = errorReporter_;
    stick_->errorSink = [reporter](const std::string& message) {
        // Without an application object the message is dropped.
        if (!wxTheApp) return;
        const wxString text = wxString::FromUTF8(message);
        // The call is queued to the event loop, so no message box opens inside a drawing.
        wxTheApp->CallAfter([reporter, text] {
            if (auto report = reporter.lock())
                if (*report) (*report)(text);
        });
    };
    Refresh();
}

void FilterStickGUI_cls::Refresh() {
    if (!panel_) return;
    const FilterStickData_cls* d = stick_->Data();
    panel_->Freeze();
    // Value 0 is Line: the width slider shows and the radius slider hides; for Cylinder it is the
    // other way round.
    const bool lines = d->stickType.value == 0;
    panel_->ShowItem(radiusRow, !lines);
    panel_->ShowItem(widthRow, lines);
    // Value 0 is Load File, which shows only the path row. Calculate shows the criteria and
    // connection rows, and Spec A/B also needs a connection other than Any Type: calcType 1 with
    // specType 0 hides Spec A/B.
    const bool load = d->calcType.value == 0;
    panel_->ShowItem(pathGroup, load);
    panel_->ShowItem(critTypeRow, !load);
    panel_->ShowItem(critGroup, !load);
    panel_->ShowItem(specTypeRow, !load);
    panel_->ShowItem(specGroup, !load && d->specType.value != 0);
    panel_->EnableItem(critBItem, d->critType.value != 0);  // Step uses A alone
    panel_->Layout();
    panel_->Thaw();
}

// Uses the chooseFile hook when set, otherwise the shared file dialog. An empty path, from Cancel
// or from having no dialog at all, changes nothing.
void FilterStickGUI_cls::ChooseStickFile() {
    const wxString message = "Select Mesh File";
    const wxString wildcard = "StickInfo (*.txt;*.bond)|*.txt;*.bond";
    wxString path;
    if (hooks_.chooseFile) {
        path = hooks_.chooseFile(message, wildcard);
    } else if (GpFileDialogEX) {
        GpFileDialogEX->SetMessage(message);
        GpFileDialogEX->SetWildcard(wildcard);
        if (GpFileDialogEX->ShowModal() == wxID_OK) path = GpFileDialogEX->GetPath();
    }
    if (path.empty()) return;
    FilterCtrl_cls* list = filter_->List();
    const wxString name = filter_->GetData()->filterName.Value();
    // The filter may be deleted and made again while the step is in the history: the
    // step finds it again by its list and name.
    const auto locate = [list, name]() -> void* {
        FilterBase_cls* f = list ? list->FindByName(name) : nullptr;
        // A filter found under the name but of another kind gives null rather than a wrong field.
        if (!f || f->Kind() != FILTER_STICK) return nullptr;
        return &static_cast<FilterStickData_cls*>(f->GetData())->stickPath.text;
    };
    const uint64_t flags = UPD_FILTER_EVAL | UPD_VIEWS;
    // The first command sets the chosen path and the second, the undo step, restores the path read
    // now, before Redo applies the new one.
    GoCommandHistory.Push(CommandSetValue_cls::MakeLocated(locate, path, flags),
                          CommandSetValue_cls::MakeLocated(locate, stick_->Data()->stickPath.Value(), flags));
    GoCommandHistory.Redo();
    // The path text shows the new value.
    panel_->UpdateWidgets(MI_ALL_ITEMS);
}

// The record the page hands to the texture editor when this filter is selected.
TexProperty_cls* FilterStickGUI_cls::TextureRecord() { return &stick_->Data()->texture; }
