// The "Save Image Sequence" dialog.
#include "view/gui/ImgSequenceGUI.h"

#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "common/CommandIds.h"
#include "common/CommandHistory.h"
#include "common/CommandSetValue.h"
#include "common/PathParts.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/MessageHelpers.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/UserPrompts.h"
#include "timeline/TimeCtrl.h"
#include "view/gui/ImgSequence.h"

// Builds the whole dialog around one MultiInputPanel whose items are bound straight to the owner's
// fields, and to the time model's motion-blur fields when there is one. Typed text reaches those
// fields only when the panel commits (CommitAndTakePattern). The render buttons never start
// anything themselves: they check, then post ID_IMGSEQ_PRECHECK to the parent. The icon is passed
// only when it loaded.
ImgSequenceGUI_cls::ImgSequenceGUI_cls(ImgSequence_cls* o, wxWindow* parent, const wxPoint& pos,
                                       const wxSize& size)
    : wxDialogEXKey(parent, wxID_ANY, wxGetTranslation("Save Image Sequence"), pos, size,
                    o->icon.IsOk() ? &o->icon : nullptr, wxDEFAULT_DIALOG_STYLE, "dialogBox"),
      owner(o) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel = CreateMultiInputPanel(&panel, this);
    // Changes made through the panel carry UPD_IMGSEQ_GUI, the same flag that OnReference's
    // undoable pattern commands carry.
    panel->updateFlags = UPD_IMGSEQ_GUI;
    panel->labelWidth = 160;
    panel->defaultControlWidth = 90;
    panel->spacerWidth = 400;

    const int three = 3;
    panel->AddGroup(three, wxGetTranslation("Preview (W, H, V)"));
    // UpdateSizeFields reaches height and angle as previewWidthItem + 1 and + 2, so these three
    // items must stay added back to back.
    previewWidthItem = panel->AddItem(MI_INT_TEXT, &owner->previewWidth, "", false);
    panel->AddItem(MI_INT_TEXT, &owner->previewHeight, "", false);
    panel->AddItem(MI_FLOAT_TEXT, &owner->previewAngle, "", false);

    panel->AddGroup(three, wxGetTranslation("Output Size"));
    outputWidthItem = panel->AddItem(MI_INT_SPIN, &owner->outputWidth.value, "");
    // The spin controls keep the output width and height within 0 to 4096.
    panel->SetItemRange(MI_LAST_ITEM, 0, 4096, 0);
    outputHeightItem = panel->AddItem(MI_INT_SPIN, &owner->outputHeight.value, "");
    panel->SetItemRange(MI_LAST_ITEM, 0, 4096, 0);
    wxString labels[kCount];
    for (int i = 0; i < kCount; ++i) labels[i] = ImgSizeTemplate_cls::GetLabel(i);
    // The combo is bound to `selected`. Picking an entry fires the MIE_SELECT event that is
    // registered below.
    itemIndex = panel->AddChoiceItem(MI_COMBO, &selected, kCount, labels, "");

    panel->AddGroup(three, wxGetTranslation("Initial sequence"));
    panel->AddItem(MI_INT_TEXT, &owner->initialNumber.value, "");
    panel->AddUnboundItem(ID_IMGSEQ_CALC_AUTO, wxGetTranslation("Calc. Auto"), MI_BUTTON);
    panel->GetLastItem().controlWidth = 40;
    panel->AddUnboundItem(ID_IMGSEQ_REFERENCE, wxGetTranslation("Reference"), MI_BUTTON);
    panel->GetLastItem().controlWidth = 40;

    // The pattern row gets its own width setting (-1). The default of 90 is restored afterwards so
    // that the motion-blur row keeps it.
    panel->defaultControlWidth = -1;
    panel->AddItem(MI_STRING_TEXT, &owner->files.pattern, "");
    panel->GetLastItem().spaceTypes = true;  // a file name may hold blanks
    panel->defaultControlWidth = 90;

    // Without a time model there is no motion-blur row. The sample count is kept within 2 to 16.
    if (owner->time) {
        TimeCtrl_cls* t = owner->time;
        panel->AddGroup(three, wxGetTranslation("Motion Blur (Length/Quality)"));
        panel->AddItem(MI_CHECKBOX, &t->useMotionBlur.value, wxGetTranslation("Use"));
        panel->AddItem(MI_FLOAT_TEXT, &t->motionBlur.shutter, "");
        panel->AddItem(MI_INT_SPIN, &t->motionBlur.count, "");
        panel->SetItemRange(MI_LAST_ITEM, 2, 16, 0);
    }
    panel->CreateAndAddToSizer(sizer);
    // Every MIE_SELECT event of the panel runs OnTemplateChosen. It is registered after the
    // controls exist.
    panel->GetNotifier()->Register([this](void*, void*) { OnTemplateChosen(); }, MIE_SELECT);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    renderAnimButton = new wxButtonEX(this, ID_IMGSEQ_RENDER_ANIM, wxGetTranslation("Render Anim"));
    renderSnapButton = new wxButtonEX(this, ID_IMGSEQ_RENDER_SNAP, wxGetTranslation("Render Snap"));
    buttons->Add(renderAnimButton, 0, wxALL, 2);
    buttons->Add(renderSnapButton, 0, wxALL, 2);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButtonEX(this, wxID_CANCEL, wxGetTranslation("Close")), 0, wxALL, 2);
    sizer->Add(buttons, 0, wxEXPAND);
    unavailableNote = new wxStaticText(this, wxID_ANY, owner->CaptureUnavailableReason());
    unavailableNote->Wrap(380);
    sizer->Add(unavailableNote, 0, wxALL, 4);
    // Runs before SetSizeHints, so the note's final text and visibility count in the dialog's
    // minimum size.
    UpdateRenderButtons();
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    // "Render Anim" has the keyboard when the dialog opens, so that Return starts the run
    // (unless the user left the keyboard elsewhere when he closed it).
    SetFocusOnShow(renderAnimButton);

    Bind(wxEVT_BUTTON, &ImgSequenceGUI_cls::OnRenderAnim, this, ID_IMGSEQ_RENDER_ANIM);
    Bind(wxEVT_BUTTON, &ImgSequenceGUI_cls::OnRenderSnap, this, ID_IMGSEQ_RENDER_SNAP);
    Bind(wxEVT_BUTTON, &ImgSequenceGUI_cls::OnCalcAuto, this, ID_IMGSEQ_CALC_AUTO);
    Bind(wxEVT_BUTTON, &ImgSequenceGUI_cls::OnReference, this, ID_IMGSEQ_REFERENCE);
    Bind(wxEVT_BUTTON, &ImgSequenceGUI_cls::OnClose, this, wxID_CANCEL);
}

// Clears the owner's pointers only while they still name this dialog, so a newer dialog is never
// detached.
ImgSequenceGUI_cls::~ImgSequenceGUI_cls() {
    if (owner && owner->gui == this) {
        owner->gui = nullptr;
        owner->dialog = nullptr;
    }
}

// GetSize is given the output size fields and the selected index. Its result decides whether the
// two spin controls stay editable. UpdateWidgets then shows the size now held.
void ImgSequenceGUI_cls::OnTemplateChosen() {
    const bool custom = ImgSizeTemplate_cls::GetSize(static_cast<int>(selected), owner->outputWidth.value, owner->outputHeight.value);
    panel->EnableItem(outputWidthItem, custom);
    panel->EnableItem(outputHeightItem, custom);
    panel->UpdateWidgets(MI_ALL_ITEMS);
}

// A step index of 12 for frame 0, sub-frame 0 gives an initial number of -12. Without a time model
// the number is left unchanged and only the widgets are refreshed.
void ImgSequenceGUI_cls::OnCalcAuto(wxCommandEvent&) {
    if (owner->time) owner->initialNumber.value = -owner->time->GetStepIndex(0, 0);
    panel->UpdateWidgets(MI_ALL_ITEMS);
}

// Cancelling the file question changes nothing. The question starts in the directory and name
// taken from files.path.
void ImgSequenceGUI_cls::OnReference(wxCommandEvent&) {
    FileQuestion q;
    q.message = wxGetTranslation("Select a image file to save");
    q.wildcard =
        "image(*.png;*.jpg;*.tif)|*.png;*.jpg;*.tif|png (*.png)|*.png|jpg (*.jpg)|*.jpg|tiff "
        "(*.tif)|*.tif";
    q.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const PathParts_cls parts(owner->files.path);
    q.directory = parts.directory;
    q.fileName = parts.name + parts.extension;
    wxString chosen;
    if (UserPrompts_cls::Current().PickFile(this, q, chosen) != wxID_OK) return;
    wxString* target = &owner->files.pattern;
    // Push receives the command that sets the chosen name and the command that restores the
    // pattern as it stands now. Redo then applies the first, so the pattern changes only through
    // the history. SetPattern afterwards makes the owner take the new text.
    GoCommandHistory.Push(new CommandSetValue_cls(target, chosen, UPD_IMGSEQ_GUI),
                          new CommandSetValue_cls(target, *target, UPD_IMGSEQ_GUI));
    GoCommandHistory.Redo();
    owner->SetPattern(owner->files.pattern);
    panel->UpdateWidgets(MI_ALL_ITEMS);
}

// Does nothing before the panel and its items exist (previewWidthItem is -1 until then).
void ImgSequenceGUI_cls::UpdateSizeFields(bool outputToo) {
    if (!panel || previewWidthItem < 0) return;
    for (int i = 0; i < 3; ++i) panel->UpdateWidgets(previewWidthItem + i);
    if (!outputToo) return;
    panel->UpdateWidgets(outputWidthItem);
    panel->UpdateWidgets(outputHeightItem);
}

// The commit must come first: SetPattern then works on the pattern as typed, not on the last
// committed one.
void ImgSequenceGUI_cls::CommitAndTakePattern() {
    panel->CommitItems(MI_ALL_ITEMS, true);
    owner->SetPattern(owner->files.pattern);
    panel->UpdateWidgets(MI_ALL_ITEMS);
}

// "Render Anim" stays enabled during a run even when no view is available, so the run can still be
// aborted. An empty reason clears the tooltip and hides the note.
void ImgSequenceGUI_cls::UpdateRenderButtons() {
    const wxString why = owner->CaptureUnavailableReason();
    const bool available = why.empty();
    for (wxButtonEX* b : {renderAnimButton, renderSnapButton}) {
        if (!b) continue;
        b->Enable(available || (b == renderAnimButton && owner->running));
        b->SetToolTip(why);
    }
    if (unavailableNote) {
        unavailableNote->SetLabel(why);
        unavailableNote->Show(!available);
    }
}

// A second press while running becomes "Abort Anim": it posts ID_END_CAPTURE and resets the
// button. A pattern without a number field is asked about. On Yes a four-digit tag is appended; on
// No nothing starts.
void ImgSequenceGUI_cls::OnRenderAnim(wxCommandEvent&) {
    if (owner->running) {
        PostMenuCommand(GetParent(), ID_END_CAPTURE);
        ResetRenderButton();
        return;
    }
    CaptureSequence_cls::PatternState state = CaptureSequence_cls::PATTERN_EMPTY;
    wxString message;
    if (!CheckBeforeRun(state, message)) return;
    if (state == CaptureSequence_cls::PATTERN_NOT_NUMBERED) {
        if (!AskYesNo(this, wxGetTranslation("Sequence Format error"), message)) return;
        owner->AppendFourDigitTag();
        panel->UpdateWidgets(MI_ALL_ITEMS);
    }
    // The command is posted, so it is handled after running is set below. StartRun does nothing
    // while running is false.
    PostMenuCommand(GetParent(), ID_IMGSEQ_PRECHECK);
    renderAnimButton->SetLabel(wxGetTranslation("Abort Anim"));
    renderAnimButton->SetBackgroundColour(wxColour("RED"));
    renderAnimButton->SetForegroundColour(wxColour("WHITE"));
    owner->running = true;
}

// Unlike a run, a snap neither asks about an unnumbered pattern nor relabels the button. snapOnly
// makes StartRun play from the current step, and EndRun clears it.
void ImgSequenceGUI_cls::OnRenderSnap(wxCommandEvent&) {
    if (owner->running) return;
    CaptureSequence_cls::PatternState state = CaptureSequence_cls::PATTERN_EMPTY;
    wxString message;
    if (!CheckBeforeRun(state, message)) return;
    PostMenuCommand(GetParent(), ID_IMGSEQ_PRECHECK);
    owner->running = true;
    owner->snapOnly = true;
}

bool ImgSequenceGUI_cls::CheckBeforeRun(CaptureSequence_cls::PatternState& state, wxString& patternMessage) {
    if (!owner->CaptureViewAvailable()) {
        ShowMessageBox(this, owner->CaptureUnavailableReason(), wxGetTranslation("Save Image Sequence"));
        return false;
    }
    // Committing first means the checks below see what the fields show.
    CommitAndTakePattern();
    wxString problem;
    if (!owner->CheckOutputSize(&problem)) {
        ShowMessageBox(this, problem, wxGetTranslation("Save Image Sequence"));
        return false;
    }
    state = owner->CheckPattern(&patternMessage);
    if (state == CaptureSequence_cls::PATTERN_EMPTY) {
        ShowMessageBox(this, patternMessage, wxGetTranslation("Sequence Format error"));
        return false;
    }
    // A run that could write no file is refused before it starts, with one message.
    if (!owner->CheckTarget(&problem)) {
        ShowMessageBox(this, problem, wxGetTranslation("Save Image Sequence"));
        return false;
    }
    return true;
}

// Refreshing from the bound values drops text that was typed but not committed.
void ImgSequenceGUI_cls::OnClose(wxCommandEvent&) {
    panel->UpdateWidgets(MI_ALL_ITEMS);
    CloseDialog(wxID_CANCEL);
}

// wxNullColour gives the button its default colours back.
void ImgSequenceGUI_cls::ResetRenderButton() {
    renderAnimButton->SetLabel(wxGetTranslation("Render Anim"));
    renderAnimButton->SetBackgroundColour(wxNullColour);
    renderAnimButton->SetForegroundColour(wxNullColour);
    owner->running = false;
}
