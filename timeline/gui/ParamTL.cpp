// The key strip: drawing, mouse selection and drags, keys and the numerical key dialog.
#include "timeline/gui/ParamTL.h"

#include "common/CommandHistory.h"
#include "common/gui/MultiInputDialog.h"
#include "common/gui/WidgetEX.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamUndoBlock.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/ParamClipboard.h"
#include "timeline/gui/ParamKeyDialog.h"
#include "timeline/gui/ParamKeyGlyph.h"
#include "timeline/gui/ParametersPanel.h"

#include <wx/ctrlsub.h>
#include <wx/dcbuffer.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <memory>

// These start at defaults and hold until the first SyncTimeStatics. With an active area of 0 to 1,
// TimeAt and PixelOf map over the whole normalised range before that call.
int GiTLMaxFrame = 0;
int GiTLActiveMin = 0, GiTLActiveMax = 0;
int GiTLWorkMin = 0, GiTLWorkMax = 0;
double GdTLTime = 0.0;
double GdTLActiveStart = 0.0, GdTLActiveEnd = 1.0;
double GdTLWorkStart = 0.0, GdTLWorkEnd = 1.0;

namespace {

// "ICONS/Numerical.png" as the key dialogs' icon, loaded once by the first strip.
const wxIcon& StripIcon() {
    // The function-local static is built on the first call and reused afterwards. The constructor
    // calls this function, so the file is read when the first strip is built, not when the first
    // dialog opens.
    static const wxIcon icon = NumericalIcon();
    return icon;
}

const wxPen& SeparatorPen() {
    static const wxPen pen(wxColour(236, 236, 236), 1, wxPENSTYLE_SOLID);
    return pen;
}

}  // namespace

ParamTL_cls::ParamTL_cls(Parameter_cls* p, wxWindow* parent, ParametersPanel_cls* r,
                         const wxPoint& pos, const wxSize& size, wxWindowID id)
    : wxPanel(), parameter(p), row(r) {
    // This is set before Create because OnPaint fills every pixel itself through a buffered DC, so
    // the system must not erase the strip first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxWANTS_CHARS, "panel");
    margin = 8;
    if (p) label = wxString::FromUTF8(p->label.c_str());
    SetBackgroundColour(wxColour(216, 216, 216));
    // The parameter points back at its strip. The destructor undoes this only while the pointer is
    // still this strip.
    if (p) p->row = this;
    StripIcon();
    WidgetEX_cls::RepaintOnKeyboard(this);  // it shows when it holds the keyboard
    // The menu is built once and deleted in the destructor. UpdatePopupMenu re-enables and
    // relabels its items before each pop-up.
    menu = new wxMenu;
    menu->Append(ID_TL_INSERT_REMOVE_KEY, wxGetTranslation("Insert/Remove Key"));
    menu->Append(ID_TL_EDIT_KEY, wxGetTranslation("Edit Key"));
    menu->Append(ID_TL_EXPORT_POV, wxGetTranslation("Export to clipborad (.pov)"));

    Bind(wxEVT_PAINT, &ParamTL_cls::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &ParamTL_cls::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &ParamTL_cls::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &ParamTL_cls::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &ParamTL_cls::OnMouse, this);
    Bind(wxEVT_RIGHT_UP, &ParamTL_cls::OnMouse, this);
    Bind(wxEVT_MOTION, &ParamTL_cls::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &ParamTL_cls::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &ParamTL_cls::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ParamTL_cls::OnCaptureLost, this);
    Bind(wxEVT_MENU, &ParamTL_cls::OnInsertRemoveKey, this, ID_TL_INSERT_REMOVE_KEY);
    Bind(wxEVT_MENU, &ParamTL_cls::OnEditKey, this, ID_TL_EDIT_KEY);
    Bind(wxEVT_MENU, &ParamTL_cls::OnExportPov, this, ID_TL_EXPORT_POV);
}

ParamTL_cls::~ParamTL_cls() {
    // A strip destroyed in the middle of a drag still holds the mouse, so it releases it before it
    // goes.
    if (HasCapture()) ReleaseMouse();
    if (parameter && parameter->row == this) parameter->row = nullptr;
    delete menu;
}

void ParamTL_cls::SyncTimeStatics() {
    // Without a time model, the shared values keep whatever they held before.
    TimeCtrl_cls* t = GpTimeCtrlPanels;
    if (!t) return;
    GiTLMaxFrame = t->MaxFrame();
    GiTLActiveMin = int(t->activeAreaMin.value);
    GiTLActiveMax = int(t->activeAreaMax.value);
    GiTLWorkMin = int(t->workAreaMin.value);
    GiTLWorkMax = int(t->workAreaMax.value);
    // The current time comes from GetNormalizedTime with -1. The area bounds are converted from
    // their frames. Draw and the mouse handlers read only these copies.
    GdTLTime = t->GetNormalizedTime(-1, 0);
    GdTLActiveStart = t->GetNormalizedTime(GiTLActiveMin, 0.0);
    GdTLActiveEnd = t->GetNormalizedTime(GiTLActiveMax, 0.0);
    GdTLWorkStart = t->GetNormalizedTime(GiTLWorkMin, 0.0);
    GdTLWorkEnd = t->GetNormalizedTime(GiTLWorkMax, 0.0);
}

void ParamTL_cls::UpdateSize() {
    const wxSize s = GetClientSize();
    width = s.x;
    height = s.y;
}

// TimeAt and PixelOf are an inverse pair over the active area, not the whole timeline.
double ParamTL_cls::TimeAt(int x) const { return PixelToTime(x, GdTLActiveStart, GdTLActiveEnd); }
int ParamTL_cls::PixelOf(double t) const { return TimeToPixel(t, GdTLActiveStart, GdTLActiveEnd); }

void ParamTL_cls::SetTimeDependToggle(int state) {
    if (row) row->SetToggleState(state);
}

void ParamTL_cls::UpdateTimeDependToggle() {
    if (row) row->UpdateTimeDependToggle();
}

// Ctrl retypes the selected keys when the drag starts. Ctrl+Alt makes them step keys. Ctrl alone
// toggles them: if the current key is auto Hermite they become linear, otherwise they become auto
// Hermite. The anchor and the drag time start equal, so the first preview has no offset.
void ParamTL_cls::DragStart(double t, bool ctrl, bool alt) {
    if (ctrl && parameter) {
        int type = PKT_STEP;
        if (!alt) {
            const int k = currentKey;
            const bool autoKey = k >= 0 && k < parameter->GetKeyCount() &&
                                 parameter->keys.Keys()[size_t(k)].type == PKT_HERMITE_AUTO;
            type = autoKey ? PKT_LINEAR : PKT_HERMITE_AUTO;
        }
        parameter->SetSelectedKeysType(type);
    }
    dragAnchor = dragTime = t;
}

// The pointer time is snapped to a frame. With Shift it is also truncated to a whole frame: with
// 100 frames, 0.257 becomes frame 25, time 0.25, before the second snap. The GiTLMaxFrame check
// avoids dividing by zero.
void ParamTL_cls::DragMotion(const StripDragPoint& point) {
    UpdateSize();
    buttonDown = point.leftDown;
    const double t = TimeAt(point.x);
    dragTime = SnapTimeToFrame(t, -1);
    if (point.shiftDown && GiTLMaxFrame > 0) {
        const int frame = int(GiTLMaxFrame * dragTime);
        dragTime = SnapTimeToFrame(double(frame) / GiTLMaxFrame, -1);
    }
    const int y = point.y;
    // For a 16-pixel strip, the band runs from -32 to 48, excluding both ends. A release outside
    // it moves nothing, and the preview is drawn hollow meanwhile.
    inBand = -2 * height < y && y < 3 * height;
}

// The clone carries the strip's id, which is how the row's OnStripMouse recognises a passed-on
// press. QueueEvent takes ownership of the clone.
void ParamTL_cls::PassToParent(const wxEvent& event) {
    wxWindow* p = GetParent();
    if (!p) return;
    wxEvent* copy = event.Clone();
    copy->SetId(GetId());
    p->GetEventHandler()->QueueEvent(copy);
}

bool ParamTL_cls::MoveDraggedKeys() {
    // One unnamed block, opened only when a key is about to move: a release that moves
    // nothing leaves the history as it was.
    ParamUndoBlock_cls block("");
    // The anchor is the current key's own time, so dt places that key under the snapped pointer.
    // For example, a key at 0.30 released at 0.42 gives dt 0.12.
    const double dt = dragTime - dragAnchor;
    bool moved = false;
    if (parameter->IsLinked()) {
        ParamGroup_cls* g = parameter->owner;
        ParamUndoBlock_cls inner("MoveSelectedKeyByXY", &block, GbParamUndoEnabled == 1);
        for (int i = 0; i < g->Dimension(); ++i)
            moved = g->Component(i).MoveSelectedKeys(dt, 0, -1, 0, 0, 0, 0, &inner) || moved;
    } else {
        // An unlinked parameter records its move straight into the outer block.
        moved = parameter->MoveSelectedKeys(dt, 0, -1, 0, 0, 0, 0, &block);
    }
    return moved;
}

void ParamTL_cls::OnMouse(wxMouseEvent& event) {
    UpdateSize();
    lastX = event.GetX();
    lastY = event.GetY();
    const double t = TimeAt(lastX);
    // This is the pick distance, in normalised time, within which a key counts as under the
    // pointer.
    const double e = PickTolerance(GdTLActiveStart, GdTLActiveEnd);
    bool handled = false;

    // The menu is refreshed before it pops up, so its items match the selection left by the right
    // press.
    if (event.RightUp()) {
        UpdatePopupMenu();
        PopupMenu(menu, lastX - 2, lastY - 2);
    }
    if (event.LeftDClick()) EditCurrentKey();
    if (!parameter) {
        PassToParent(event);
        event.Skip();
        return;
    }
    if (event.RightDown()) {
        // Right press selects only when a key lies within e of the pointer. A right-click on empty
        // strip therefore keeps the selection the menu acts on.
        if (parameter->FindKeyNear(t, e) != -1)
            parameter->SelectKeyAtLinked(t, e, 0, event.ShiftDown() ? 0 : 1);
        PassToParent(event);
        handled = true;
    } else if (event.LeftDown()) {
        parameter->SetPressTimeLinked(t);
        // The press time is recorded for rectangle selection, and selecting may set currentKey. A
        // drag starts only on a key of a time-dependent parameter. Otherwise the press goes on to
        // the row.
        parameter->SelectKeyAtLinked(t, e, event.ShiftDown() ? 1 : 0, event.ShiftDown() ? 0 : 1);
        if (currentKey != -1 && parameter->IsTimeDependent() && currentKey < parameter->GetKeyCount())
            parameter->DragStartLinked(parameter->GetKeyTime(currentKey), event.ControlDown(), event.AltDown());
        else
            PassToParent(event);
        // Capturing the mouse keeps motion and the release coming here after the pointer leaves
        // the strip.
        if (!HasCapture()) CaptureMouse();
        dragging = true;
        inBand = true;
        handled = true;
    } else if (event.Dragging()) {
        parameter->DragMotionLinked({event.GetX(), event.GetY(), event.LeftIsDown(), event.ShiftDown()});
        handled = true;
    } else if (event.LeftUp()) {
        if (dragging) {
            if (HasCapture()) ReleaseMouse();
            dragging = false;
            // With no current key the press started a rubber band, so the release selects the keys
            // from pressTime to the release time.
            if (currentKey == -1) {
                parameter->SelectKeysInRectLinked(pressTime, t, 0, 0, true);
            } else if (inBand) {
                // A release that moved nothing, such as one on the key's own frame, is handled as
                // a click that selects the key under the pointer.
                if (!MoveDraggedKeys())
                    parameter->SelectKeyAtLinked(t, e, event.ShiftDown() ? 1 : 0, 1);
            }
        }
        // This runs on every left release, drag or not, and clears the drag previews of the linked
        // strips.
        parameter->EndDragLinked();
        handled = true;
    }
    // The group's rows repaint only for events the parameter took. This strip repaints on every
    // mouse event, motion included.
    if (handled)
        parameter->RefreshGroupRows();
    Refresh(false);
    event.Skip();
}

void ParamTL_cls::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The drag is abandoned: nothing moves (keys move only on the release), the previews
    // go away.
    if (HasCapture()) ReleaseMouse();
    dragging = false;
    if (parameter) parameter->EndDragLinked();
    // Clearing buttonDown removes the preview glyphs and the rubber band from the next paint.
    buttonDown = false;
    Refresh(false);
}

void ParamTL_cls::OnKeyDown(wxKeyEvent& event) {
    const int k = event.GetKeyCode();
    const int mods = event.GetModifiers();
    // Code 127, the ASCII delete character, is taken as Delete too. An owned parameter deletes the
    // selected keys of its whole group.
    if (parameter && (k == WXK_DELETE || k == 127)) {
        if (parameter->owner)
            parameter->owner->DeleteSelectedKeys();
        else
            parameter->DeleteSelectedKeys();
        parameter->RefreshGroupRows();
        return;
    }
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+C falls through to the top-level window.
    if (parameter && mods == wxMOD_CONTROL && k == 'C') {
        CopySelectedKeysToClipboard(*parameter);
        return;
    }
    if (parameter && mods == wxMOD_CONTROL && k == 'X') {
        CopySelectedKeysToClipboard(*parameter);
        // Cut deletes from this parameter only, unlike Delete, which acts on the whole group.
        parameter->DeleteSelectedKeys();
        parameter->RefreshGroupRows();
        return;
    }
    if (parameter && mods == wxMOD_CONTROL && k == 'V') {
        Refresh(true);
        return;
    }
    // All other keys are posted to the top-level window as if they came from it. AddPendingEvent
    // queues a copy of the event.
    if (wxWindow* top = wxGetTopLevelParent(this)) {
        wxKeyEvent copy(event);
        copy.SetId(top->GetId());
        copy.SetEventObject(top);
        top->GetEventHandler()->AddPendingEvent(copy);
    }
    if (WidgetEX_cls::IsWindowKey(event)) event.Skip();  // Alt+letter opens its menu
}

void ParamTL_cls::UpdatePopupMenu() {
    // The label is reset first because an earlier pop-up may have left it reading "Edit Value".
    menu->SetLabel(ID_TL_EDIT_KEY, wxGetTranslation("Edit Key"));
    if (!parameter) {
        menu->Enable(ID_TL_INSERT_REMOVE_KEY, false);
        menu->Enable(ID_TL_EDIT_KEY, false);
        return;
    }
    if (!parameter->IsTimeDependent()) {
        menu->Enable(ID_TL_INSERT_REMOVE_KEY, false);
        menu->Enable(ID_TL_EDIT_KEY, true);
        menu->SetLabel(ID_TL_EDIT_KEY, wxGetTranslation("Edit Value"));
        return;
    }
    menu->Enable(ID_TL_INSERT_REMOVE_KEY, true);
    // "Edit Key" needs a current key and exactly one selected key, the case EditCurrentKey places
    // at the key. The export item is never disabled here.
    menu->Enable(ID_TL_EDIT_KEY, currentKey != -1 && parameter->GetSelectedKeyCount() == 1);
}

void ParamTL_cls::OnInsertRemoveKey(wxCommandEvent&) {
    if (row) row->ToggleKey();
    if (parameter) currentKey = parameter->GetFirstSelectedKey();
}

void ParamTL_cls::OnEditKey(wxCommandEvent&) { EditCurrentKey(); }

void ParamTL_cls::OnExportPov(wxCommandEvent&) {
    if (parameter && parameter->owner) CopyPovCodeToClipboard(*parameter->owner);
}

void ParamTL_cls::EditCurrentKey() {
    if (parameter && currentKey != -1 && currentKey < parameter->GetKeyCount() &&
        parameter->GetSelectedKeyCount() == 1) {
        UpdateSize();
        // The dialog then opens beside the key rather than the pointer. For a key at pixel 100,
        // lastX becomes 160 and the dialog's x offset becomes 120.
        lastX = PixelOf(parameter->GetKeyTime(currentKey)) + 60;
    }
    ShowKeyDialog(lastX - 40, lastY - 20);
}

void ParamTL_cls::ShowKeyDialog(int x, int y, const wxPoint& pos) {
    if (!parameter) return;
    const bool hasKey = currentKey != -1 && currentKey < parameter->GetKeyCount();
    double d = 0.0;
    // A parameter that is not time-dependent edits time 0. Otherwise the dialog edits the current
    // key's time, or the current time when there is no key.
    if (parameter->IsTimeDependent()) d = hasKey ? parameter->GetKeyTime(currentKey) : GdTLTime;
    // The small addition keeps a product just under a whole number, such as 2.9999999, from
    // truncating to the frame below.
    const int frame = int(GiTLMaxFrame * d + 0.00001);
    const wxPoint screen = GetScreenPosition();
    if (parameter->IsLinked()) {
        // A linked parameter edits all its components in the group's dialog instead.
        EditKeyDialog(*parameter->owner, screen, x, y, frame, d);
        return;
    }
    wxPoint at = screen + wxPoint(x, y);
    bool keyed = hasKey;
    // An explicit position always edits the current time, not a key, so currentKey is cleared.
    if (pos != wxDefaultPosition) {
        at = pos + wxPoint(x, y);
        currentKey = -1;
        keyed = false;
    }
    const wxString title = parameter->owner ? wxString::FromUTF8(parameter->owner->displayName.c_str())
                                            : wxGetTranslation("Numerical Input");
    auto* dialog = new MultiInputDialog_cls(nullptr, this, wxID_ANY, title, at);
    // Deleted on return: its callbacks refer to locals of this call.
    std::unique_ptr<MultiInputDialog_cls> owner(dialog);
    if (StripIcon().IsOk()) dialog->SetIcon(StripIcon());
    dialog->panel->labelWidth = 60;
    dialog->panel->commitMode = MI_COMMIT_DIRECT;

    int frameValue = frame;
    const std::vector<ParamKey_cls>& keys = parameter->keys;
    // These locals are what the dialog's items edit. A key's value and ease are used when one is
    // edited; otherwise the value is read at the current time and the ease starts at 0.
    double value = keyed ? keys[size_t(currentKey)].value : parameter->GetValue(GdTLTime, -1);
    double ease = keyed ? keys[size_t(currentKey)].ease : 0.0;
    // A dialog opened for a key edits that key, wherever the time stands: its type is the
    // preset and OK writes the value at its time.
    const double keyTime = keyed ? d : GdTLTime;
    const int preset = parameter->GetKeyTypeAt(keyTime);
    // The combo lists five names, so any type outside 0 to 4 is shown as the first.
    dialogType = preset < 0 || preset > 4 ? 0 : preset;
    unsigned int chosen = unsigned(dialogType);
    // The group holds the two items that follow: a slider from 0 to 30 and a text field, both
    // bound to `ease`.
    const int members = 2;
    // Shows which key is edited; not open to typing (the strip moves keys by dragging).
    dialog->AddItem(MI_INT_TEXT, &frameValue, wxGetTranslation("Frame"), false);
    dialog->AddItem(MI_DOUBLE_TEXT, &value, "Value");
    const int typeItem = dialog->AddChoiceItem(MI_COMBO, &chosen, 5, GoInterpTypeNames,
                                               wxGetTranslation("Interpolate Type"));
    easeGroupItem = dialog->AddGroup(members, "Ease Factor");
    dialog->AddItem(MI_DOUBLE_SLIDER, &ease, "");
    dialog->SetItemRange(MI_LAST_ITEM, 0, 30, 10);
    dialog->AddItem(MI_DOUBLE_TEXT, &ease, "");
    dialog->BuildAndLayout();

    // This reads the combo's live selection, because `chosen` is written only when the dialog
    // commits. The ease group is shown for semi-automatic keys alone. It is called once at setup
    // so the first layout matches the preset.
    auto onChange = [&](void*, void*) {
        if (auto* box = dynamic_cast<wxItemContainerImmutable*>(dialog->panel->GetItemControl(typeItem))) {
            const int sel = box->GetSelection();
            if (sel >= 0) dialogType = sel;
        }
        dialog->HideItem(easeGroupItem);
        if (dialogType == PKT_HERMITE_SEMIAUTO) dialog->ShowItem(easeGroupItem);
        dialog->Relayout();
        dialog->UpdateWidgets();
    };
    dialog->notifier->Register(onChange, MIE_SELECT, -1, false, nullptr);
    onChange(nullptr, nullptr);

    // The value keeps the curve finite, or the dialog does not take it.
    const double heldValue = value;
    const double heldEase = ease;
    dialog->acceptOk = [&]() {
        if (parameter->StaysFiniteWithKey(keyTime, value, ease, dialogType)) return true;
        value = heldValue;
        ease = heldEase;
        dialog->UpdateWidgets();
        TellCurveNotFinite(dialog, std::string(title.utf8_str()));
        return false;
    };

    if (dialog->ShowModal() != wxID_OK) return;
    // The committed choice replaces the live one, and the finiteness check is repeated with it.
    dialogType = int(chosen);
    if (!parameter->StaysFiniteWithKey(keyTime, value, ease, dialogType)) {
        TellCurveNotFinite(this, std::string(title.utf8_str()));
        return;
    }
    // The key shown takes the value and the type chosen, in one undo step; an existing key
    // left as it was adds no step.
    parameter->cachedValue = value;
    if (keyed) {
        const ParamKey_cls& k = parameter->keys.Keys()[size_t(currentKey)];
        const bool valueChanged = parameter->IsChangedAt(keyTime) || ease != k.ease;
        if (!valueChanged && k.type == dialogType) return;
        GoCommandHistory.BeginBlock("");
        if (valueChanged) parameter->KeyCachedValue(keyTime, 0, ease, -1);
        // The key's index is looked up by time after the value is keyed, and the type is set on
        // that key.
        parameter->SetKeyTypeUndoable(parameter->FindKey(keyTime, -1, 0), dialogType);
        GoCommandHistory.EndBlock("");
    } else {
        GoCommandHistory.BeginBlock("");
        parameter->KeyCachedValue(keyTime, 0, ease, -1);
        // A parameter that is not time-dependent holds its key at time 0.
        parameter->SetKeyTypeUndoable(parameter->FindKey(parameter->IsTimeDependent() ? keyTime : 0.0, -1, 0),
                                      dialogType);
        GoCommandHistory.EndBlock("");
    }
    parameter->RefreshGroupRows();
}

void ParamTL_cls::OnPaint(wxPaintEvent& event) {
    // The buffered DC paints off screen and copies the result in at once. Draw also accepts any
    // other DC.
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
    event.Skip();
}

void ParamTL_cls::Draw(wxDC& dc) {
    dc.SetBackground(wxBrush(wxColour(216, 216, 216)));
    dc.Clear();
    UpdateSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    const int w0 = PixelOf(GdTLWorkStart);
    // A work end of exactly 0 is drawn as reaching fraction 1.0 instead.
    const int w1 = GdTLWorkEnd == 0.0 ? FractionToPixel(1.0) : PixelOf(GdTLWorkEnd);
    dc.DrawRectangle(w0, 0, w1 - w0, height);

    // The rubber band is drawn only while the button is down with no current key. Nothing is drawn
    // while its two ends share a pixel.
    if (buttonDown && currentKey == -1) {
        const int p0 = PixelOf(pressTime);
        const int p1 = PixelOf(dragTime);
        if (p0 != p1) {
            dc.SetPen(wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(std::min(p0, p1), 2, std::abs(p1 - p0), height - 4);
        }
    }
    dc.SetTextForeground(wxColour(128, 128, 128));
    dc.SetFont(wxFont(wxFontInfo(11)));
    dc.DrawText(label, 19, -2);
    dc.SetTextForeground(*wxLIGHT_GREY);
    dc.SetPen(SeparatorPen());
    // The one-pixel rectangle at row 0 is the separator between strips.
    dc.DrawRectangle(0, 0, width, 1);

    if (parameter) {
        // The value is written lighter than the label, in the separator's text colour.
        dc.DrawText(wxString::Format("%g", parameter->GetValue(-1, -1)), 154, -2);
        if (parameter->IsTimeDependent()) {
            // The black pen outlines the mode-0 glyphs, which set only their fill.
            dc.SetPen(*wxBLACK_PEN);
            for (const ParamKey_cls& k : parameter->keys.Keys())
                DrawParamKeyGlyph(dc, k, PixelOf(k.time), 0, true);
        }
        if (buttonDown) {
            for (const ParamKey_cls& k : parameter->keys.Keys())
                if (k.selected) DrawParamKeyGlyph(dc, k, PixelOf(dragTime - dragAnchor + k.time), 1, inBand);
        }
        dc.SetPen(*wxRED_PEN);
        // The red current-time line is drawn after the glyphs, so it lies on top of them.
        const int c = PixelOf(GdTLTime);
        dc.DrawLine(c, 0, c, height);
    } else {
        dc.DrawText("Not Assigned", 114, -2);
    }
    // The keyboard mark is drawn last, over everything, while the strip holds the keyboard.
    WidgetEX_cls::DrawKeyboardMark(dc, this, wxRect(GetClientSize()));
}
