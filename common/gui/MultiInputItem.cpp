// Bound-widget items: building a control from its variable, committing it back, and
// refreshing it when the variable changed elsewhere.
#include "common/gui/MultiInputItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <wx/sizer.h>
#include <wx/window.h>

#include "common/CommandHistory.h"
#include "common/CommandSetValue.h"
#include "common/FilterValueTarget.h"
#include "common/gui/AppFonts.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/CheckBoxEX.h"
#include "common/gui/DualSlider.h"
#include "common/gui/IconSelector.h"
#include "common/gui/SliderEX.h"
#include "common/gui/SpinCtrlEX.h"
#include "common/gui/StaticTextEX.h"
#include "common/gui/TextCtrlEX.h"

namespace {

int IntPart(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The numeric variable of an entry or spin item, as a number; 0 for the other kinds.
double BoundNumber(int kind, const void* variable) {
    switch (kind) {
    case MI_INT_TEXT:
    case MI_INT_SPIN:
        return *static_cast<const int*>(variable);
    case MI_UINT_SPIN:
        return *static_cast<const unsigned*>(variable);
    case MI_FLOAT_TEXT:
        return *static_cast<const float*>(variable);
    case MI_DOUBLE_TEXT:
        return *static_cast<const double*>(variable);
    default:
        return 0;
    }
}

// A real typed into an entry, kept within the entry's own range. Only a range given
// without a slider scale (digits 0) is a range of values: the one given with a scale
// belongs to the entry's slider and counts in slider positions.
double KeepTypedRealInRange(double v, double minimum, double maximum, int digits) {
    if ((minimum == 0 && maximum == 0) || digits != 0) return v;
    if (!(v == v)) return minimum;
    return std::min(std::max(v, minimum), maximum);
}

// The filter lists know int, unsigned, float, double and text settings; a bool goes as
// int (bool settings of filters have no address, so the filter's command changes nothing).
template <class T>
const T& FilterArg(const T& v) { return v; }
int FilterArg(bool v) { return v ? 1 : 0; }

// Writes `value` into `*var` by the item's commit mode.
template <class T>
void WriteByMode(const MultiInputItem_cls& item, T* var, const T& value) {
    switch (item.commitMode) {
    case MI_COMMIT_FILTER:
        if (item.filterContext) {
            // The filter list finds the setting again by address when the command runs,
            // so the pair stays valid when the filter is deleted and recreated.
            const wxString address = item.filterContext->GetItemAddress(var);
            CommandItem_cls* doCmd = item.filterContext->MakeValueCommand(
                address, FilterArg(value), item.updateFlags);
            CommandItem_cls* undoCmd = item.filterContext->MakeValueCommand(
                address, FilterArg(*var), item.updateFlags);
            if (doCmd && undoCmd) {
                GoCommandHistory.Push(doCmd, undoCmd);
                GoCommandHistory.Redo();
            } else {
                delete doCmd;
                delete undoCmd;
            }
        } else {
            // No list to address the setting through: never leave a raw pointer into a
            // filter in the history; write it directly.
            *var = value;
        }
        break;
    case MI_COMMIT_UNDO:
        GoCommandHistory.Push(new CommandSetValue_cls(var, value, item.updateFlags),
                              new CommandSetValue_cls(var, *var, item.updateFlags));
        GoCommandHistory.Redo();
        break;
    default:
        *var = value;
        break;
    }
}

}  // namespace

void MultiInputItem_cls::Bind(int k, void* var, const wxString& text, bool on) {
    kind = k;
    variable = var;
    label = text;
    enabled = on;
    inGroup = false;
}

void MultiInputItem_cls::BindUnbound(int id, const wxString& text, int k, bool on) {
    Bind(k, nullptr, text, on);
    controlId = id;
}

void MultiInputItem_cls::SetWidths(int membersToCome, int labelW, int comboWidthInGroup,
                                   int defaultControlWidth) {
    labelWidth = labelW;
    controlWidth = (kind == MI_COMBO && membersToCome > 0) ? comboWidthInGroup
                                                            : defaultControlWidth;
}

void MultiInputItem_cls::SetRange(double minV, double maxV, int d) {
    minimum = minV;
    maximum = maxV;
    digits = d;
}

bool MultiInputItem_cls::IsCommitted() const {
    switch (kind) {
    case MI_INT_TEXT: case MI_INT_SPIN: case MI_INT_SLIDER: case MI_FLOAT_TEXT:
    case MI_FLOAT_SLIDER: case MI_DOUBLE_TEXT: case MI_DOUBLE_SLIDER: case MI_CHECKBOX:
    case MI_COMBO: case MI_UINT_SPIN: case MI_STRING_TEXT: case MI_DUAL_SLIDER:
    case MI_ICON_SELECTOR:
        return variable != nullptr;
    default:
        return false;
    }
}

bool MultiInputItem_cls::IsSlider() const {
    return kind == MI_INT_SLIDER || kind == MI_FLOAT_SLIDER || kind == MI_DOUBLE_SLIDER ||
           kind == MI_DUAL_SLIDER;
}

namespace {
// The label of a row: fixed width, or stretching when the label width is -1. Its presses
// reach the panel (wxStaticTextEX queues them), which reports them as label clicks.
wxStaticTextEX* AddRowLabel(wxSizer* row, wxWindow* panel, const wxString& text, int width) {
    auto* label = new wxStaticTextEX(panel, wxID_ANY, text, wxDefaultPosition, wxSize(width, -1),
                                     0, "staticText");
    row->Add(label, width == -1 ? 1 : 0, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    return label;
}
}  // namespace

wxSizer* MultiInputItem_cls::BuildGroupRow(wxWindow* panel) {
    row = new wxBoxSizer(wxHORIZONTAL);
    if (!label.empty()) labelControl = AddRowLabel(row, panel, label, labelWidth);
    return row;
}

wxSizer* MultiInputItem_cls::BuildRow(wxWindow* panel) {
    row = new wxBoxSizer(wxHORIZONTAL);
    if (kind != MI_BUTTON && !label.empty())
        labelControl = AddRowLabel(row, panel, label, labelWidth);
    return row;
}

void MultiInputItem_cls::PlaceControl() {
    if (!control || !row) return;
    control->Enable(enabled);
    const bool stretch = controlWidth == -1;
    int flags = wxFIXED_MINSIZE | wxLEFT;
    if (alignment == 1) flags |= wxRIGHT;
    if (stretch)
        flags |= wxEXPAND;
    else if (alignment != 1)
        flags |= wxALIGN_CENTER_VERTICAL;
    row->Add(control, stretch ? 1 : 0, flags, 2);
    // The widths were chosen for another platform's font: a control is never made smaller
    // than the toolkit needs to show it whole (a cut choice, a clipped caption, or a GTK
    // widget squeezed below its minimum, which GTK reports as a warning). Set after Add,
    // since a fixed-minimum sizer item takes the window's size then as its minimum.
    const wxSize best = control->GetBestSize();
    const wxSize need(stretch ? best.x : std::max(controlWidth, best.x), best.y);
    control->SetMinSize(need);
    control->SetSize(need);
    controlId = control->GetId();
}

wxWindow* MultiInputItem_cls::BuildControl(wxWindow* parent) {
    const wxSize size(controlWidth, -1);
    const int scale = digits == 0 ? 1 : digits;
    switch (kind) {
    case MI_INT_TEXT:
    case MI_INT_DISPLAY:
        control = new AtoiTextCtrl_cls(parent, wxID_ANY,
                                       variable ? *static_cast<int*>(variable) : 0,
                                       wxDefaultPosition, size);
        break;
    case MI_INT_SPIN:
    case MI_UINT_SPIN: {
        int v = 0;
        if (variable)
            v = kind == MI_INT_SPIN ? *static_cast<int*>(variable)
                                    : static_cast<int>(std::min<unsigned>(
                                          *static_cast<unsigned*>(variable), INT_MAX));
        control = new AtoiSpinCtrl_cls(parent, wxID_ANY, v, wxDefaultPosition, size);
        break;
    }
    case MI_INT_SLIDER:
        control = new SliderInt_cls(parent, wxID_ANY, variable ? *static_cast<int*>(variable) : 0,
                                    IntPart(minimum), IntPart(maximum), wxDefaultPosition, size);
        break;
    case MI_FLOAT_TEXT:
        control = new AtofTextCtrl_cls(parent, wxID_ANY,
                                       variable ? *static_cast<float*>(variable) : 0.0f,
                                       wxDefaultPosition, size);
        break;
    case MI_DOUBLE_TEXT:
        control = new AtofTextCtrl_cls(parent, wxID_ANY,
                                       variable ? *static_cast<double*>(variable) : 0.0,
                                       wxDefaultPosition, size);
        break;
    case MI_FLOAT_SLIDER:
        control = new SliderFloat_cls(
            parent, wxID_ANY,
            SliderPositionOf(variable ? *static_cast<float*>(variable) : 0.0f, scale),
            IntPart(minimum), IntPart(maximum), scale, wxDefaultPosition, size);
        break;
    case MI_DOUBLE_SLIDER:
        control = new SliderDouble_cls(
            parent, wxID_ANY,
            SliderPositionOf(variable ? *static_cast<double*>(variable) : 0.0, scale),
            IntPart(minimum), IntPart(maximum), scale, wxDefaultPosition, size);
        break;
    case MI_CHECKBOX: {
        // Outside a group the label stands in the row's own label control.
        auto* box = new wxCheckBoxEX(parent, wxID_ANY, inGroup ? label : wxString(),
                                     wxDefaultPosition, size, 0, "checkBox");
        box->SetValue(variable && *static_cast<bool*>(variable));
        control = box;
        break;
    }
    case MI_COMBO: {
        maximum = static_cast<double>(choices.size());
        wxString shown;
        if (!choices.empty() && variable) {
            // An index past the list (a stale file value) shows the last choice.
            const unsigned index = std::min<unsigned>(*static_cast<unsigned*>(variable),
                                                      static_cast<unsigned>(choices.size() - 1));
            shown = choices[index];
        }
        auto* combo = new AtoiComboCtrl_cls(parent, wxID_ANY, shown,
                                            static_cast<int>(choices.size()),
                                            choices.empty() ? nullptr : choices.data(),
                                            wxDefaultPosition, size);
        if (GetAppFont(0).IsOk()) combo->SetFont(GetAppFont(0));
        control = combo;
        break;
    }
    case MI_STRING_TEXT:
        control = new AtoSTextCtrl_cls(parent, wxID_ANY,
                                       variable ? *static_cast<wxString*>(variable) : wxString(),
                                       wxDefaultPosition, size);
        static_cast<AtoSTextCtrl_cls*>(control)->SetSpaceCommits(!spaceTypes);
        break;
    case MI_DUAL_SLIDER: {
        const double* v = static_cast<const double*>(variable);
        auto* dual = new DualSlider_cls(
            parent, this, wxID_ANY, v ? SliderPositionOf(v[0], scale) : 0,
            v ? SliderPositionOf(v[1], scale) : 0, IntPart(minimum), IntPart(maximum),
            wxDefaultPosition, controlWidth == -1 ? wxDefaultSize : size);
        // The scale is needed to read values back even when no range was given.
        dual->SetRange(IntPart(minimum), IntPart(maximum), scale);
        dual->SetBound(true);
        dual->SetDialogTitle(label);
        control = dual;
        break;
    }
    case MI_ICON_SELECTOR: {
        static const std::vector<wxBitmap> none;
        const std::vector<wxBitmap>& images = icons ? *icons : none;
        const int selection =
            variable ? static_cast<int>(*static_cast<unsigned*>(variable)) : 0;
        control = new IconSelector_cls(parent, wxID_ANY, selection,
                                       static_cast<int>(images.size()), images, wxDefaultPosition,
                                       size);
        break;
    }
    case MI_CUSTOM:
        control = static_cast<wxWindow*>(variable);
        break;
    case MI_STATIC_TEXT:
        // Unbound in a group (" - " between two fields), its label is its text: a member
        // has no label of its own in the row.
        control = new wxStaticTextEX(parent, wxID_ANY, !variable && inGroup ? label : GetText(),
                                     wxDefaultPosition, wxDefaultSize, 0, "staticText");
        break;
    case MI_BUTTON:
        control = new wxButtonEX(parent, controlId, label, wxDefaultPosition, size, 0, "button");
        break;
    default:
        control = nullptr;
        break;
    }
    if (control) controlId = control->GetId();
    RememberShown();
    return control;
}

void MultiInputItem_cls::ApplyValueRule() {
    if (!control) return;
    switch (kind) {
    case MI_FLOAT_TEXT:
    case MI_DOUBLE_TEXT:
        static_cast<AtofTextCtrl_cls*>(control)->SetValueRule(kind == MI_FLOAT_TEXT, needs);
        break;
    case MI_INT_TEXT:
        static_cast<AtoiTextCtrl_cls*>(control)->SetNeeds(needs);
        break;
    default:
        break;
    }
}

void MultiInputItem_cls::ApplyRange() {
    ApplyValueRule();
    if (!control || (minimum == 0 && maximum == 0)) return;
    switch (kind) {
    case MI_INT_TEXT:
    case MI_INT_DISPLAY:
        static_cast<AtoiTextCtrl_cls*>(control)->SetRange(IntPart(minimum), IntPart(maximum));
        break;
    case MI_INT_SPIN:
        static_cast<AtoiSpinCtrl_cls*>(control)->SetRange(IntPart(minimum), IntPart(maximum));
        break;
    case MI_DUAL_SLIDER:
        static_cast<DualSlider_cls*>(control)->SetRange(IntPart(minimum), IntPart(maximum),
                                                        digits == 0 ? 1 : digits);
        break;
    case MI_ICON_SELECTOR:
        static_cast<IconSelector_cls*>(control)->SetCellCount(IntPart(maximum));
        break;
    default:
        break;
    }
    RememberShown();
}

void MultiInputItem_cls::RememberShown() {
    if (!control) return;
    shownFor_ = variable;
    if (variable) {
        if (kind == MI_STRING_TEXT)
            shownString_ = *static_cast<const wxString*>(variable);
        else
            shownNumber_ = BoundNumber(kind, variable);
    }
    switch (kind) {
    case MI_INT_SLIDER:
    case MI_FLOAT_SLIDER:
    case MI_DOUBLE_SLIDER:
        shownPosition_ = static_cast<wxSlider*>(control)->GetValue();
        break;
    case MI_DUAL_SLIDER:
        shownLow_ = static_cast<DualSlider_cls*>(control)->GetValue(0);
        shownHigh_ = static_cast<DualSlider_cls*>(control)->GetValue(1);
        break;
    case MI_INT_TEXT:
    case MI_FLOAT_TEXT:
    case MI_DOUBLE_TEXT:
    case MI_STRING_TEXT:
        // What the entry shows now stands for the variable: set from it, or committed.
        static_cast<TextCtrlEX_cls*>(control)->AcceptText();
        break;
    case MI_INT_SPIN:
    case MI_UINT_SPIN:
        static_cast<SpinCtrlEX_cls*>(control)->AcceptValue();
        break;
    default:
        break;
    }
}

bool MultiInputItem_cls::ControlHoldsTypedText() const {
    if (!control) return false;
    switch (kind) {
    case MI_INT_TEXT:
    case MI_FLOAT_TEXT:
    case MI_DOUBLE_TEXT:
    case MI_STRING_TEXT:
        return static_cast<const TextCtrlEX_cls*>(control)->HoldsTypedText();
    case MI_INT_SPIN:
    case MI_UINT_SPIN:
        return static_cast<const SpinCtrlEX_cls*>(control)->HoldsTypedValue();
    default:
        return false;
    }
}

bool MultiInputItem_cls::VariableAsShown() const {
    if (!variable) return false;
    if (kind == MI_STRING_TEXT) return *static_cast<const wxString*>(variable) == shownString_;
    const double now = BoundNumber(kind, variable);
    return now == shownNumber_ || (now != now && shownNumber_ != shownNumber_);
}

bool MultiInputItem_cls::TypedTextStillApplies() const {
    // Text typed while the item edited another variable (another light) is not this one's;
    // text left in a window that was closed (cancelled) is given up with it, so the window
    // shows the values when it comes back; and text typed over a value the variable no
    // longer holds (another frame, an undo) would write into what the user did not see.
    const wxWindow* top = wxGetTopLevelParent(control);
    return shownFor_ == variable && (!top || top->IsShown()) && VariableAsShown();
}

void MultiInputItem_cls::GiveUpTypedText() {
    if (!ControlHoldsTypedText()) return;
    if (kind == MI_INT_SPIN || kind == MI_UINT_SPIN)
        static_cast<SpinCtrlEX_cls*>(control)->GiveUpTypedValue();
    else
        static_cast<TextCtrlEX_cls*>(control)->GiveUpTypedText();
}

bool MultiInputItem_cls::ControlUntouched() const {
    switch (kind) {
    case MI_INT_SLIDER:
    case MI_FLOAT_SLIDER:
    case MI_DOUBLE_SLIDER:
        // A slider can only show values on its grid: the position the item set from
        // the variable stands for the variable itself, rounded or not.
        return static_cast<wxSlider*>(control)->GetValue() == shownPosition_;
    default:
        return false;
    }
}

namespace {
template <class T>
T* VariableAs(void* variable) { return static_cast<T*>(variable); }

// Writes `value` by the item's commit mode when `*var` holds something else (ordinary
// equality: a NaN differs from everything). True when written.
template <class T>
bool WriteWhenChanged(const MultiInputItem_cls& item, T* var, const T& value) {
    if (value == *var) return false;
    WriteByMode(item, var, value);
    return true;
}

// A choice read back from its control; -1 (a text outside the list, no selection) is no
// choice, never an index.
bool WriteChoice(const MultiInputItem_cls& item, unsigned* var, int index) {
    return index >= 0 && WriteWhenChanged(item, var, static_cast<unsigned>(index));
}

// The spin control also shows negative numbers; an unsigned never wraps to 4e9.
unsigned SpinUnsigned(const wxWindow* control) {
    const int shown = static_cast<const wxSpinCtrl*>(control)->GetValue();
    return shown < 0 ? 0u : static_cast<unsigned>(shown);
}
}  // namespace

int MultiInputItem_cls::EnteredInt() const {
    const int v = static_cast<const AtoiTextCtrl_cls*>(control)->GetInt();
    if (minimum == 0 && maximum == 0) return v;
    return std::min(std::max(v, IntPart(minimum)), IntPart(maximum));
}

double MultiInputItem_cls::InEntryRange(double v) const {
    return KeepTypedRealInRange(v, minimum, maximum, digits);
}

bool MultiInputItem_cls::WriteRangeSlider() {
    // Low, then high: one write (or pair) per value the user moved.
    auto* dual = static_cast<DualSlider_cls*>(control);
    double* var = VariableAs<double>(variable);
    const double low = dual->GetValue(0);
    const double high = dual->GetValue(1);
    bool written = false;
    if (!(low == shownLow_)) written = WriteWhenChanged(*this, &var[0], low);
    if (!(high == shownHigh_)) written = WriteWhenChanged(*this, &var[1], high) || written;
    return written;
}

bool MultiInputItem_cls::RefuseTypedText() {
    // The kind may have changed since the control was built (a rebound item): the rule
    // follows the variable the commit writes.
    ApplyValueRule();
    switch (kind) {
    case MI_FLOAT_TEXT:
    case MI_DOUBLE_TEXT:
        return static_cast<AtofTextCtrl_cls*>(control)->RefuseTypedText();
    case MI_INT_TEXT:
        return static_cast<AtoiTextCtrl_cls*>(control)->RefuseTypedText();
    default:
        return false;
    }
}

bool MultiInputItem_cls::WriteControlValue() {
    switch (kind) {
    case MI_INT_TEXT:
        return WriteWhenChanged(*this, VariableAs<int>(variable), EnteredInt());
    case MI_INT_SPIN:
        return WriteWhenChanged(*this, VariableAs<int>(variable), static_cast<wxSpinCtrl*>(control)->GetValue());
    case MI_UINT_SPIN:
        return WriteWhenChanged(*this, VariableAs<unsigned>(variable), SpinUnsigned(control));
    case MI_INT_SLIDER:
        return WriteWhenChanged(*this, VariableAs<int>(variable), static_cast<wxSlider*>(control)->GetValue());
    case MI_FLOAT_TEXT:
        return WriteWhenChanged(*this, VariableAs<float>(variable),
                                static_cast<float>(InEntryRange(static_cast<AtofTextCtrl_cls*>(control)->GetFloat())));
    case MI_DOUBLE_TEXT:
        return WriteWhenChanged(*this, VariableAs<double>(variable),
                                InEntryRange(static_cast<AtofTextCtrl_cls*>(control)->GetDouble()));
    case MI_FLOAT_SLIDER:
        return WriteWhenChanged(*this, VariableAs<float>(variable),
                                static_cast<SliderFloat_cls*>(control)->GetValueF());
    case MI_DOUBLE_SLIDER:
        return WriteWhenChanged(*this, VariableAs<double>(variable),
                                static_cast<SliderDouble_cls*>(control)->GetValueD());
    case MI_CHECKBOX:
        return WriteWhenChanged(*this, VariableAs<bool>(variable), static_cast<wxCheckBox*>(control)->GetValue());
    case MI_COMBO:
        return WriteChoice(*this, VariableAs<unsigned>(variable),
                           static_cast<AtoiComboCtrl_cls*>(control)->GetIndex());
    case MI_ICON_SELECTOR:
        return WriteChoice(*this, VariableAs<unsigned>(variable),
                           static_cast<IconSelector_cls*>(control)->GetSelection());
    case MI_DUAL_SLIDER:
        return WriteRangeSlider();
    case MI_STRING_TEXT:
        return WriteWhenChanged(*this, VariableAs<wxString>(variable),
                                static_cast<wxTextCtrl*>(control)->GetValue());
    default:
        return false;
    }
}

bool MultiInputItem_cls::Commit() {
    refused = false;
    if (!IsCommitted() || !control) return false;
    if (ControlUntouched()) return false;
    if (RefuseTypedText()) {
        refused = true;
        return false;
    }
    const bool written = WriteControlValue();
    RememberShown();
    return written;
}

void MultiInputItem_cls::UpdateControl() {
    if (!control || !variable) return;
    // The user's uncommitted text is his until he commits it or takes it back (Escape),
    // as long as it is still meant for what the variable holds; otherwise it goes, even
    // where it happens to read as the new value: the control then shows the value as the
    // program writes it ("9", not the "09" or "9.0" typed).
    const bool typed = ControlHoldsTypedText();
    if (typed && TypedTextStillApplies()) return;
    switch (kind) {
    case MI_INT_TEXT: {
        auto* entry = static_cast<AtoiTextCtrl_cls*>(control);
        const int v = *static_cast<int*>(variable);
        if (typed || entry->GetInt() != v) entry->SetInt(v);
        break;
    }
    case MI_INT_SPIN:
    case MI_UINT_SPIN: {
        auto* spin = static_cast<AtoiSpinCtrl_cls*>(control);
        const int v = kind == MI_INT_SPIN
                          ? *static_cast<int*>(variable)
                          : static_cast<int>(std::min<unsigned>(*static_cast<unsigned*>(variable),
                                                                INT_MAX));
        if (typed || spin->GetValue() != v) spin->SetValueText(v);
        break;
    }
    case MI_INT_SLIDER: {
        auto* slider = static_cast<wxSlider*>(control);
        const int v = *static_cast<int*>(variable);
        if (slider->GetValue() != v) slider->SetValue(v);
        break;
    }
    case MI_FLOAT_TEXT: {
        auto* entry = static_cast<AtofTextCtrl_cls*>(control);
        const float v = *static_cast<float*>(variable);
        if (typed || !(entry->GetFloat() == v)) entry->SetFloat(v);
        break;
    }
    case MI_DOUBLE_TEXT: {
        auto* entry = static_cast<AtofTextCtrl_cls*>(control);
        const double v = *static_cast<double*>(variable);
        if (typed || !(entry->GetDouble() == v)) entry->SetDouble(v);
        break;
    }
    case MI_FLOAT_SLIDER: {
        auto* slider = static_cast<SliderFloat_cls*>(control);
        const float v = *static_cast<float*>(variable);
        if (!(slider->GetValueF() == v)) slider->SetValueF(v);
        break;
    }
    case MI_DOUBLE_SLIDER: {
        auto* slider = static_cast<SliderDouble_cls*>(control);
        const double v = *static_cast<double*>(variable);
        if (!(slider->GetValueD() == v)) slider->SetValueD(v);
        break;
    }
    case MI_CHECKBOX: {
        auto* box = static_cast<wxCheckBox*>(control);
        const bool v = *static_cast<bool*>(variable);
        if (box->GetValue() != v) box->SetValue(v);
        break;
    }
    case MI_COMBO: {
        // Values outside the list leave the text as it is.
        const unsigned v = *static_cast<unsigned*>(variable);
        if (v < choices.size())
            static_cast<AtoiComboCtrl_cls*>(control)->SetIndex(static_cast<int>(v));
        break;
    }
    case MI_STRING_TEXT: {
        auto* entry = static_cast<AtoSTextCtrl_cls*>(control);
        const wxString& v = *static_cast<wxString*>(variable);
        // Equal text is the value itself: typed or not, there is nothing to rewrite.
        if (entry->GetValue() != v) entry->ShowText(v);
        break;
    }
    case MI_DUAL_SLIDER: {
        auto* dual = static_cast<DualSlider_cls*>(control);
        const double* v = static_cast<const double*>(variable);
        if (!(dual->GetValue(0) == v[0]) || !(dual->GetValue(1) == v[1]))
            dual->SetValues(v[0], v[1]);
        break;
    }
    case MI_ICON_SELECTOR: {
        auto* strip = static_cast<IconSelector_cls*>(control);
        const unsigned v = *static_cast<unsigned*>(variable);
        if (strip->GetSelection() < 0 || static_cast<unsigned>(strip->GetSelection()) != v)
            strip->SetSelection(static_cast<int>(v));
        break;
    }
    case MI_CUSTOM:
        control->Refresh(false);
        break;
    default:
        break;
    }
    RememberShown();
}

void MultiInputItem_cls::Enable(bool on) {
    if (control) control->Enable(on);
    if (labelControl) labelControl->Enable(on);
}

void MultiInputItem_cls::Show(bool on) {
    if (control) control->Show(on);
    if (labelControl) labelControl->Show(on);
}

wxWindow* MultiInputItem_cls::GetControl() const {
    if ((kind >= MI_INT_TEXT && kind <= MI_STATIC_TEXT) || kind == MI_BUTTON) return control;
    return nullptr;
}

unsigned MultiInputItem_cls::GetIntValue() const {
    if (!variable) return 0;
    switch (kind) {
    case MI_INT_TEXT: case MI_INT_SPIN: case MI_INT_SLIDER: case MI_INT_DISPLAY:
    case MI_COMBO: case MI_UINT_SPIN: case MI_ICON_SELECTOR:
        return *static_cast<unsigned*>(variable);
    default:
        return 0;
    }
}

bool MultiInputItem_cls::GetBoolValue() const {
    return kind == MI_CHECKBOX && variable && *static_cast<bool*>(variable);
}

wxString MultiInputItem_cls::GetText() const {
    if ((kind == MI_STRING_TEXT || kind == MI_STATIC_TEXT) && variable)
        return *static_cast<wxString*>(variable);
    return wxString();
}
