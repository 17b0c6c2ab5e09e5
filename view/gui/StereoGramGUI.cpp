// The "Stereogram Configure" dialog.
#include "view/gui/StereoGramGUI.h"

#include <cmath>

#include <wx/sizer.h>
#include <wx/translation.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/MessageHelpers.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/UserPrompts.h"
#include "common/gui/WidgetCommon.h"
#include "timeline/ParamGroup.h"
#include "view/StereoGram.h"

namespace {

wxString FocusText(double d) {
    // Non-finite distances read "infinite".
    if (!std::isfinite(d)) return wxGetTranslation("infinite");
    // FromCDouble ignores the locale, so the decimal point is always '.'; six decimals, so 2.5
    // shows as "2.500000".
    return wxString::FromCDouble(d, 6);
}

}  // namespace

// ------------------------------------------------------------------------- controller

StereoGramControl_cls::StereoGramControl_cls(wxWindow* f, StereoGram_cls* s, const wxBitmap& i)
    : stereo(s), frame(f), icon(i) {}

StereoGramControl_cls::~StereoGramControl_cls() {
    // The dialog is destroyed here because the controller owns it.
    DestroyOwnedGUI(gui);
}

void StereoGramControl_cls::CreateGUI(wxWindow* f) {
    // The dialog opens at the position and size kept by the controller's base class.
    gui = new StereoGramGUI_cls(this, f, wxPoint(x, y), wxSize(width, height));
    SetGUI(gui);
}

void StereoGramControl_cls::UpdateGUI(bool) {
    // The focus is updated even when no dialog exists yet, so stereo state stays current without
    // it. The `full` argument is unused.
    stereo->UpdateFocus(GdCurrentTime);
    if (!gui) return;
    gui->RefreshItems();
    gui->UpdateShownItems();
}

void StereoGramControl_cls::Show(wxWindow* f) {
    DialogControl_cls::Show(f);
    // Refreshing after showing makes the dialog open with the values at the current time.
    UpdateGUI(true);
}

void StereoGramControl_cls::SyncEyeParam() {
    const bool on = stereo->StereoOn();
    // Laying the lower panel out again is slow (every settings read comes here): only when
    // the track comes or goes.
    if ((stereo->eyeParam->active != 0) == on) return;
    stereo->eyeParam->SetActive(on);
    stereo->eyeParam->UpdateTrackPanel();
}

// ------------------------------------------------------------------------- dialog

StereoGramGUI_cls::StereoGramGUI_cls(StereoGramControl_cls* o, wxWindow* frame, const wxPoint& pos,
                                     const wxSize& size)
    : wxDialogEXKey(frame, wxID_ANY, wxGetTranslation("Stereogram Configure"), pos, size,
                    o->icon.IsOk() ? &o->icon : nullptr, wxDEFAULT_DIALOG_STYLE, "dialogBox"),
      owner(o) {
    StereoGram_cls* s = owner->stereo;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel = CreateMultiInputPanel(&panel, this);
    // Edits through the panel mark both the views and this dialog for updating.
    panel->updateFlags = UPD_VIEWS | UPD_STEREOGRAM_GUI;
    panel->labelWidth = 140;
    panel->defaultControlWidth = -1;
    panel->spacerWidth = 240;

    const wxString settings[] = {wxGetTranslation("0: Monogram"), wxGetTranslation("1: Off-Axis"),
                                 wxGetTranslation("2: Toe-In")};
    panel->AddChoiceItem(MI_COMBO, &s->cameraSetting.value, 3, settings, wxGetTranslation("Camera Setting"));
    const wxString types[] = {wxGetTranslation("No Parallax"),  wxGetTranslation("LEFT"),
                              wxGetTranslation("RIGHT"),        wxGetTranslation("LINE BY LINE"),
                              wxGetTranslation("RED-CYAN"),     wxGetTranslation("YELLOW-BLUE"),
                              wxGetTranslation("SIDE BY SIDE")};
    // A choice's position in the list is the value written to outputType.value, which
    // UpdateShownItems and ComposeEyes compare with the STEREO_ constants.
    typeItem = panel->AddChoiceItem(MI_COMBO, &s->outputType.value, 7, types, wxGetTranslation("Stereogram Type"));
    const wxString files[] = {wxGetTranslation("Combined"), wxGetTranslation("Separately")};
    fileItem = panel->AddChoiceItem(MI_COMBO, &s->fileOutput.value, 2, files, wxGetTranslation("File Output"));
    toeInItem = panel->AddItem(MI_DOUBLE_TEXT, &s->toeInAngle.value, wxGetTranslation("Toe-In Angle"));
    // MI_LAST_ITEM is the toe-in entry just added, limited to 0 to 45.
    panel->SetItemRange(MI_LAST_ITEM, 0, 45, 0);
    // The entry edits the cached value of the eye track's first component. RefreshItems reloads it
    // from the curve, and OnCommitted keys it.
    parallaxItem = panel->AddItem(MI_DOUBLE_TEXT, &s->eyeParam->Component(0).cachedValue,
                                  wxGetTranslation("Parallax Distance"));
    focusItem = panel->AddItem(MI_STRING_TEXT, &focusText, wxGetTranslation("Distance to Focus"), false);
    panel->CreateAndAddToSizer(sizer);
    // OnSelectChanged refuses bad combinations, OnSelect follows any combo use, and OnCommitted
    // follows a committed edit.
    panel->GetNotifier()->Register([this](void*, void*) { OnSelectChanged(); },
                                   MIE_SELECT_CHANGED);
    panel->GetNotifier()->Register([this](void*, void*) { OnSelect(); }, MIE_SELECT);
    panel->GetNotifier()->Register([this](void*, void*) { OnCommitted(); }, MIE_COMMITTED);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButtonEX(this, ID_STEREO_SET_DEFAULT, wxGetTranslation("Set to Defalt")), 0, wxALL, 2);
    buttons->AddStretchSpacer(1);
    auto* close = new wxButtonEX(this, ID_STEREO_CLOSE, wxGetTranslation("Close"));
    buttons->Add(close, 0, wxALL, 2);
    sizer->Add(buttons, 0, wxEXPAND);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    SetFocusOnShow(close);
    SetCloseId(ID_STEREO_CLOSE);

    Bind(wxEVT_BUTTON, &StereoGramGUI_cls::OnSetDefault, this, ID_STEREO_SET_DEFAULT);
    Bind(wxEVT_BUTTON, &StereoGramGUI_cls::OnClose, this, ID_STEREO_CLOSE);
    // Cancel (Esc) closes the same way as the Close button.
    Bind(wxEVT_BUTTON, &StereoGramGUI_cls::OnClose, this, wxID_CANCEL);  // Esc, Ctrl+W
    RefreshItems();
    UpdateShownItems();
}

StereoGramGUI_cls::~StereoGramGUI_cls() {
    // The owner's pointers are cleared only while they still point at this dialog, so a newer
    // dialog is not forgotten.
    if (owner && owner->gui == this) {
        owner->gui = nullptr;
        owner->dialog = nullptr;
    }
}

void StereoGramGUI_cls::RefreshItems() {
    if (!owner) return;
    StereoGram_cls* s = owner->stereo;
    s->eyeParam->Component(0).GetValue(GdCurrentTime);  // the entry shows the curve's value now
    // The focus entry is read-only text, so it is filled here from the distance UpdateFocus
    // computed.
    focusText = FocusText(s->focusDistance);
    panel->UpdateWidgets(MI_ALL_ITEMS);
}

void StereoGramGUI_cls::UpdateShownItems() {
    if (!owner) return;
    const StereoGram_cls* s = owner->stereo;
    const unsigned setting = s->cameraSetting.value, type = s->outputType.value;
    // For example, Toe-In with No Parallax shows the type item alone. Any other type with Toe-In
    // adds parallax, toe-in angle and focus.
    const bool on = setting != STEREO_MONOGRAM, typed = on && type != STEREO_NO_PARALLAX;
    panel->ShowItem(typeItem, on);
    panel->ShowItem(parallaxItem, typed);
    panel->ShowItem(toeInItem, typed && setting == STEREO_TOE_IN);
    panel->ShowItem(focusItem, typed && setting == STEREO_TOE_IN);
    panel->ShowItem(fileItem, typed && type >= STEREO_LINE_BY_LINE);
    Relayout();
}

void StereoGramGUI_cls::OnSelectChanged() {
    if (!owner) return;
    const StereoGram_cls* s = owner->stereo;
    if (!StereoGram_cls::IsRefusedCombination(s->outputType.value, s->fileOutput.value)) return;
    ShowMessageBox(this, wxGetTranslation("Saving LINE BY LINE images are not supported."),
                   wxGetTranslation("Warning"));
    // The undo reverses the refused selection, and UpdateWidgets then shows the restored value.
    GoCommandHistory.Undo();  // the selection just made
    panel->UpdateWidgets(MI_ALL_ITEMS);
}

void StereoGramGUI_cls::OnSelect() {
    if (!owner) return;
    // The order matters: focus and shown items first, then the eye track, then a redraw posted to
    // the frame to run later.
    owner->UpdateGUI(false);
    owner->SyncEyeParam();
    if (owner->frame) WidgetCommon_cls::PostMenuCommand(owner->frame, ID_REDRAW_VIEWS);
}

void StereoGramGUI_cls::OnCommitted() {
    if (!owner) return;
    // The change is keyed before UpdateGUI so that the refresh reads the keyed curve value back.
    owner->stereo->eyeParam->UpdateChangedKeys(GdCurrentTime);
    owner->UpdateGUI(false);
}

void StereoGramGUI_cls::OnSetDefault(wxCommandEvent&) {
    if (!owner) return;
    if (!UserPrompts_cls::Current().AskYesNo(this, wxGetTranslation("Query"), wxGetTranslation("Set to default ?")))
        return;
    // The defaults bypass the command history, so they cannot be undone.
    owner->stereo->RegisterSettings();  // directly: not an undoable edit
    owner->UpdateGUI(false);
    owner->SyncEyeParam();
    if (owner->frame) WidgetCommon_cls::PostMenuCommand(owner->frame, ID_REDRAW_VIEWS);
}

void StereoGramGUI_cls::OnClose(wxCommandEvent&) {
    if (owner) owner->UpdateGUI(false);
    CloseDialog(wxID_CANCEL);
}
