// The "Preference" dialog and its two pages.
#include "app/gui/PreferenceGUI.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "app/gui/Preference.h"
#include "common/EntryNumber.h"
#include "common/CommandHistory.h"
#include "common/CommandSetValue.h"
#include "common/gui/MultiInputPanel.h"

namespace {

// Background for the modifier boxes that the middle-button emulation already uses;
// MarkEmulatedModifier sets it and resets the other boxes to the default colour.
const wxColour kEmulatedTint(216, 191, 191);

}  // namespace

// The dialog's icon is passed only when there is a controller and its bitmap is valid. The
// notebook fills the sizer, and both pages are built into it before the sizer fixes the dialog's
// minimum size.
PreferenceGUI_cls::PreferenceGUI_cls(Preference_cls* c, wxWindow* parent)
    : wxDialogEXKey(parent, wxID_ANY, wxGetTranslation("Preference"), wxDefaultPosition,
                    wxDefaultSize, (c && c->icon.IsOk()) ? &c->icon : nullptr,
                    wxDEFAULT_DIALOG_STYLE, "dialogBox"),
      controller(c) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    notebook = new wxNotebook(this, ID_NOTEBOOK_PREFERENCE, wxDefaultPosition, wxDefaultSize, 0,
                              "notebook");
    sizer->Add(notebook, 1, wxEXPAND);
    BuildMousePage();
    BuildPerformancePage();
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    // Cancel goes through OnCancel so that uncommitted field text is replaced by the stored values
    // before the dialog closes.
    Bind(wxEVT_BUTTON, &PreferenceGUI_cls::OnCancel, this, wxID_CANCEL);
}

// Clears the controller's dialog pointer. The controller is null here when Preference_cls detached
// the dialog first, in its destructor or in SetPerformanceTargets, and so must not be told.
PreferenceGUI_cls::~PreferenceGUI_cls() {
    if (controller) controller->DialogDestroyed();
}

void PreferenceGUI_cls::BuildMousePage() {
    const int fourMembers = 4;
    const int twoMembers = 2;
    // Six group names, indexed by binding: PREF_BINDING_COUNT must not exceed six.
    static const char* const kGroups[6] = {"Gyration", "Zoom", "Move Center",
                                           "Move Item", "Menu", "Item Selection"};
    static const char* const kButtons[4] = {"Left Mouse BTN", "Middle Mouse BTN",
                                            "Right Mouse BTN", "Not Assigned"};
    static const char* const kEmulate[4] = {"Left BTN + Shift", "Left BTN + Ctrl",
                                            "Left BTN + Alt", "Not Assigned"};
    static const char* const kTemplates[2] = {"Defalut", "Blender Like"};
    static const char* const kMods[3] = {"Shift", "Ctrl", "Alt"};

    mousePanel = CreateMultiInputPanel(&mousePanel, notebook);
    MultiInputPanel_cls* p = mousePanel;
    p->labelWidth = 100;
    p->comboWidthInGroup = 130;
    wxString buttons[4], emulate[4], templates[2];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = wxGetTranslation(kButtons[i]);
        emulate[i] = wxGetTranslation(kEmulate[i]);
    }
    for (int i = 0; i < 2; ++i) templates[i] = wxGetTranslation(kTemplates[i]);

    // Each binding is one group of four members: a button combo, then the Shift, Ctrl and Alt
    // boxes in the order of kMods. MarkEmulatedModifier relies on that order through
    // modifierItem_.
    for (int b = 0; b < PREF_BINDING_COUNT; ++b) {
        p->AddGroup(fourMembers, wxGetTranslation(kGroups[b]));
        buttonItem_[b] = p->AddChoiceItem(MI_COMBO, controller->ButtonValue(b), 4, buttons, "");
        for (int m = 0; m < 3; ++m)
            modifierItem_[b][m] =
                p->AddItem(MI_CHECKBOX, controller->ModifierValue(b, m), wxGetTranslation(kMods[m]));
    }
    emulateItem = p->AddChoiceItem(MI_COMBO, controller->EmulationValue(), 4, emulate,
                                   wxGetTranslation("MButton Emulate"));
    p->AddGroup(twoMembers, wxGetTranslation("Invert"));
    zoomInvertItem = p->AddItem(MI_CHECKBOX, controller->ZoomInvertValue(), wxGetTranslation("Zoom"));
    gyrationInvertItem =
        p->AddItem(MI_CHECKBOX, controller->GyrationInvertValue(), wxGetTranslation("Gyration"));
    // The choice itself is stored directly: OnTemplateSelected makes the index and the
    // bindings it sets one undo step.
    templateChoice_ = controller->templateIndex;
    // Only the template item is added while direct commit is set. The page's own mode is restored
    // before BuildControls, so the other items keep it.
    const auto pageMode = p->commitMode;
    p->commitMode = MI_COMMIT_DIRECT;
    templateItem = p->AddChoiceItem(MI_COMBO, &templateChoice_, 2, templates,
                                    wxGetTranslation("Template"));
    p->commitMode = pageMode;
    p->BuildControls();
    // The callbacks are attached after BuildControls, to the item handles that AddChoiceItem
    // returned.
    p->AddItemCallback([this](void*, void*) { OnTemplateSelected(); }, MIE_SELECT_CHANGED,
                       templateItem);
    p->AddItemCallback([this](void*, void*) { OnEmulateSelected(); }, MIE_SELECT_CHANGED,
                       emulateItem);
    notebook->AddPage(p, wxGetTranslation("Mouse"));
}

// Every item here edits through the pointers in the controller's performance targets. This is why
// SetPerformanceTargets throws away a hidden dialog instead of keeping items that point at the old
// variables.
void PreferenceGUI_cls::BuildPerformancePage() {
    const int twoMembers = 2;
    static const char* const kOffOn[2] = {"off", "on"};
    static const char* const kSort[4] = {"Precise", "Approximate 10", "Approximate 100",
                                         "Approximate 1000"};
    static const char* const kFBO[2] = {"Direct Drawing", "Use FBO as a buffer"};
    const PreferencePerformanceTargets& t = controller->PerformanceTargets();

    performancePanel = CreateMultiInputPanel(&performancePanel, notebook);
    MultiInputPanel_cls* p = performancePanel;
    p->labelWidth = 140;
    wxString offOn[2], sort[4], fbo[2];
    for (int i = 0; i < 2; ++i) {
        offOn[i] = wxGetTranslation(kOffOn[i]);
        fbo[i] = wxGetTranslation(kFBO[i]);
    }
    for (int i = 0; i < 4; ++i) sort[i] = wxGetTranslation(kSort[i]);

    p->AddGroup(twoMembers, wxGetTranslation("Memory Limit(MB)"));
    criticalItem = p->AddItem(MI_INT_TEXT, t.memoryLimitMB, wxGetTranslation("Critical"));
    // Below 1 MB every frame would be evicted at once; text with no number is refused
    // rather than read as 0 (and so as 1 MB).
    p->SetItemRange(MI_LAST_ITEM, 1, 1 << 30, 0);
    p->SetItemNeeds(MI_LAST_ITEM, ENTRY_NEEDS_NUMBER);
    // NowUsed is the one item that RefreshMemoryInUse updates on its own.
    nowUsedItem = p->AddItem(MI_INT_TEXT, t.memoryUsedMB, wxGetTranslation("NowUsed"), false);
    // The body reader has no answer to a negative worker count: 1 to 64 workers.
    dataThreadsItem = p->AddItem(MI_INT_SPIN, t.dataIOThreads, wxGetTranslation("Thread (Data I/O)"));
    p->SetItemRange(MI_LAST_ITEM, 1, 64, 0);
    jpegItem = p->AddItem(MI_INT_SPIN, t.jpegQuality, wxGetTranslation("JPEG Quality"));
    // The JPEG quality range is 0 to 100, with 0 allowed, unlike the memory limit.
    p->SetItemRange(MI_LAST_ITEM, 0, 100, 0);
    imageThreadItem = p->AddChoiceItem(MI_COMBO, t.imageMultiThread, 2, offOn,
                                       wxGetTranslation("Thread (Image I/O)"));
    // The sort and the drawing road change what every view shows, the extra view included:
    // their edits (and their undos) redraw the views.
    p->updateFlags = UPD_VIEWS;
    sortItem = p->AddChoiceItem(MI_COMBO, controller->SortTypeValue(), 4, sort,
                                wxGetTranslation("Z-Sort Algorithm"));
    fboItem = p->AddChoiceItem(MI_COMBO, controller->UseFBOValue(), 2, fbo, wxGetTranslation("FBO"));
    // Reset before any further item could be added, so only the sort and FBO edits redraw the
    // views.
    p->updateFlags = 0;
    p->BuildControls();
    notebook->AddPage(p, wxGetTranslation("Performance"));
}

// The template combo writes to templateChoice_, but undo steps change controller->templateIndex.
// Copying the index back first makes the combo show the value after an undo.
void PreferenceGUI_cls::RefreshAll() {
    if (controller) templateChoice_ = controller->templateIndex;
    mousePanel->UpdateWidgets(MI_ALL_ITEMS);
    performancePanel->UpdateWidgets(MI_ALL_ITEMS);
}

// Only the NowUsed control is refreshed, so a field being typed into elsewhere keeps its text.
void PreferenceGUI_cls::RefreshMemoryInUse() {
    performancePanel->UpdateWidgets(nowUsedItem);
}

// e is compared with the modifier index m. Emulation 1 ("Left BTN + Ctrl") tints the Ctrl box of
// every binding, and any value above 2 tints none.
void PreferenceGUI_cls::MarkEmulatedModifier() {
    const unsigned e = controller ? controller->Emulation() : unsigned{PREF_MOD_NONE};
    for (int b = 0; b < PREF_BINDING_COUNT; ++b)
        for (int m = 0; m < 3; ++m) {
            wxWindow* box = mousePanel->GetItemControl(modifierItem_[b][m]);
            // A control may be missing for an item, and then it is skipped.
            if (!box) continue;
            if (static_cast<unsigned>(m) == e)
                box->SetBackgroundColour(kEmulatedTint);
            else
                box->SetBackgroundColour(wxNullColour);
            // Refresh is needed so the changed background is repainted at once.
            box->Refresh();
        }
}

namespace {

// The fifteen mouse settings as plain values, to undo a template with.
struct MouseBindingValues {
    unsigned button[PREF_BINDING_COUNT];
    bool modifier[PREF_BINDING_COUNT][3];
    bool zoomInvert, gyrationInvert;
    unsigned emulation;

    // Reads each setting through the same pointers that the undo steps later write to, so before
    // and after hold exactly what the steps restore.
    explicit MouseBindingValues(PreferenceSettings_cls& s) {
        for (int b = 0; b < PREF_BINDING_COUNT; ++b) {
            button[b] = *s.ButtonValue(b);
            for (int m = 0; m < 3; ++m) modifier[b][m] = *s.ModifierValue(b, m);
        }
        zoomInvert = *s.ZoomInvertValue();
        gyrationInvert = *s.GyrationInvertValue();
        emulation = *s.EmulationValue();
    }
};

// Push records the new value and the old value as a do/undo pair, and Redo then performs the do
// step. For the bindings it writes a value ApplyMouseTemplate already set; for templateIndex this
// Redo is the only write.
template <class T>
void PushValueStep(T* target, T value, T old) {
    GoCommandHistory.Push(new CommandSetValue_cls(target, value, 0), new CommandSetValue_cls(target, old, 0));
    GoCommandHistory.Redo();
}

}  // namespace

// The order matters: a snapshot before, the template applied, a snapshot after, then the steps.
// Recording first would leave before and after equal, and Undo would restore nothing.
void PreferenceGUI_cls::OnTemplateSelected() {
    if (!controller) return;
    Preference_cls& c = *controller;
    // The combo commits directly, so templateChoice_ already holds the new index while the
    // controller still has the old one.
    const unsigned chosen = templateChoice_;
    const unsigned oldIndex = c.templateIndex;
    const MouseBindingValues before(c);
    c.ApplyMouseTemplate(static_cast<int>(chosen));
    const MouseBindingValues after(c);
    // One step: Undo gives back the bindings the template replaced, with the index.
    GoCommandHistory.BeginBlock(wxGetTranslation("Template"));
    PushValueStep(&c.templateIndex, chosen, oldIndex);
    for (int b = 0; b < PREF_BINDING_COUNT; ++b) {
        PushValueStep(c.ButtonValue(b), after.button[b], before.button[b]);
        for (int m = 0; m < 3; ++m) PushValueStep(c.ModifierValue(b, m), after.modifier[b][m], before.modifier[b][m]);
    }
    PushValueStep(c.ZoomInvertValue(), after.zoomInvert, before.zoomInvert);
    PushValueStep(c.GyrationInvertValue(), after.gyrationInvert, before.gyrationInvert);
    PushValueStep(c.EmulationValue(), after.emulation, before.emulation);
    GoCommandHistory.EndBlock(wxGetTranslation("Template"));
    // The template changed the values behind the widgets without going through them, so every
    // mouse control is refreshed, and the tint follows the new emulation.
    mousePanel->UpdateWidgets(MI_ALL_ITEMS);
    MarkEmulatedModifier();
}

void PreferenceGUI_cls::OnEmulateSelected() {
    MarkEmulatedModifier();
}

// Nothing is written on cancel. Committed edits stay in place and can be undone through the
// command history.
void PreferenceGUI_cls::OnCancel(wxCommandEvent&) {
    // Values typed into a field but not committed are dropped: show the stored ones.
    RefreshAll();
    CloseDialog(wxID_CANCEL);
}
