// Texture editor: controller, dialog, bindings and visibility rules.
#include "scene/gui/TexPropertyGUI.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common/CommandHistory.h"
#include "common/gui/MultiInputPanel.h"

namespace {

// Binding::of is a plain function pointer, so a lambda that captures the layer cannot serve; one
// instantiation per layer gives BuildPages a pointer for layer 0 and one for layer 1.
template <int L>
void* PatternOf(TexProperty_cls& r) { return &r.normalPattern[L].value; }
template <int L>
void* DegreeOf(TexProperty_cls& r) { return &r.normalDegree[L].value; }
template <int L>
void* ScaleOf(TexProperty_cls& r) { return &r.normalScale[L].value; }

// A float entry with its slider over lo..hi in steps of 0.01.
int FloatRow(MultiInputPanel_cls* p, float* v, const wxString& label, double hi) {
    // Returns the header index, which the bindings and ShowItem use; the entry control follows it,
    // which is why the tooltips in BuildPages go to header + 1. With hi 10 the slider runs over
    // 0..1000, read in hundredths.
    const int header = p->AddValueWithSlider(MI_FLOAT_TEXT, v, label, 60, MI_KEEP_WIDTH);
    p->SetItemRange(MI_LAST_ITEM, 0, hi * 100, 100);
    return header;
}

}  // namespace

// ------------------------------------------------------------------------ controller

TexPropertyCtrl_cls::TexPropertyCtrl_cls(wxWindow* frame, const wxBitmap* icon) : frame_(frame), icon_(icon) {}

// Order matters: Hold(nullptr) clears a held record's editor if it still points here, and the
// dialog's back-pointer is cut before DestroyGUI so the dialog's destructor leaves the controller
// alone.
TexPropertyCtrl_cls::~TexPropertyCtrl_cls() {
    Hold(nullptr, "", nullptr);
    if (gui) {
        gui->Attach(nullptr, "");
        gui->control_ = nullptr;
    }
    gui = nullptr;
    DestroyGUI();
}

void TexPropertyCtrl_cls::CreateGUI(wxWindow* frame) {
    // The dialog is made at the controller's stored position and size.
    gui = new TexPropertyGUI_cls(this, frame, icon_, wxPoint(x, y), wxSize(width, height));
    SetGUI(gui);
    // The record chosen before the dialog existed becomes the dialog's.
    TexProperty_cls* record = heldRecord_;
    const wxString title = heldTitle_;
    FilterValueTarget_cls* target = heldTarget_;
    Hold(nullptr, "", nullptr);
    if (record) EditTexture(record, title, target);
}

void TexPropertyCtrl_cls::Hold(TexProperty_cls* record, const wxString& title, FilterValueTarget_cls* target) {
    // Re-holding the same record keeps its editor, and a record that another editor has taken is
    // left alone.
    if (heldRecord_ && heldRecord_ != record && heldRecord_->editor == this) heldRecord_->editor = nullptr;
    heldRecord_ = record;
    heldTitle_ = title;
    // A target without a record is dropped, so a later null record commits nothing.
    heldTarget_ = record ? target : nullptr;
    if (record) record->editor = this;
}

// Without a dialog the record is held with no target, so once the dialog exists its values are
// written directly.
void TexPropertyCtrl_cls::Attach(TexProperty_cls* record, const wxString& title) {
    if (gui)
        gui->Attach(record, title);
    else
        Hold(record, title, nullptr);
}

// The full flag is ignored: rules and controls are always refreshed in full.
void TexPropertyCtrl_cls::UpdateGUI(bool) {
    if (!gui) return;
    // an undone choice may show or hide rows
    gui->ApplyRules();
    gui->RefreshControls();
}

void TexPropertyCtrl_cls::EditTexture(TexProperty_cls* record, const wxString& title, FilterValueTarget_cls* target) {
    if (!gui) {
        Hold(record, title, target);
        return;
    }
    // Layout follows because attaching can show or hide the hint and rows.
    gui->AttachWithTarget(record, title, target);
    gui->Layout();
}

// ------------------------------------------------------------------------ dialog

TexPropertyGUI_cls::TexPropertyGUI_cls(TexPropertyCtrl_cls* control, wxWindow* frame, const wxBitmap* icon,
                                       const wxPoint& pos, const wxSize& size)
    : wxDialogEXKey(frame, wxID_ANY, wxGetTranslation("Texture"), pos, size, icon,
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialogBox"),
      titlePrefix(wxGetTranslation("Texture::")),
      control_(control) {
    // Registered before the panels are built, so the controls first bind to default values.
    defaults_.Register(defaultGroup_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Without a record every control is grey: the dialog says where a texture is chosen.
    hint = new wxStaticText(this, wxID_ANY,
                            wxGetTranslation("No texture is chosen. Select an Object or Stick filter (click its "
                                             "panel on the Object page) to edit its texture here."));
    hint->Wrap(320);
    sizer->Add(hint, 0, wxEXPAND | wxALL, 6);
    BuildMainPanel(sizer);
    notebook = new wxNotebook(this, ID_TEXTURE_NOTEBOOK);
    BuildPages();
    sizer->Add(notebook, 0, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    // Starts with no record: defaults bound, every item disabled, the rule rows hidden and the
    // hint left shown.
    Attach(nullptr, "");
    Fit();
}

TexPropertyGUI_cls::~TexPropertyGUI_cls() {
    if (record_ && record_->editor == this) record_->editor = nullptr;
    record_ = nullptr;
    if (control_ && control_->gui == this) {
        control_->gui = nullptr;
        control_->dialog = nullptr;
    }
}

void TexPropertyGUI_cls::BuildMainPanel(wxSizer* sizer) {
    MultiInputPanel_cls* p = CreateMultiInputPanel(&mainPanel, this);
    // The main panel's edits also request filter evaluation and a view update, while the pages
    // only refresh this editor.
    p->updateFlags = UPD_TEXTURE_GUI | UPD_FILTER_EVAL | UPD_VIEWS;
    p->labelWidth = 100;
    const int one = 1;
    TexProperty_cls& d = defaults_;
    const wxString shaders[4] = {"original", "Gouroud", "Phong", "Toon"};
    p->AddGroup(one, wxGetTranslation("Shader"));
    shaderItem = p->AddChoiceItem(MI_COMBO, &d.shaderType.value, 4, shaders, "");
    // Combos get only their variable replaced on rebinding (slider false); entry-with-slider rows
    // are rebound as a group.
    bindings_.push_back({p, shaderItem, MI_COMBO, false, [](TexProperty_cls& r) -> void* { return &r.shaderType.value; }});
    shininessItem = p->AddValueWithSlider(MI_INT_SPIN, &d.shininess.value, wxGetTranslation("Shininess"), 60,
                                          MI_KEEP_WIDTH);
    // Both the spin and its slider are limited to 0..100.
    p->SetItemRange(MI_LAST_TWO, 0, 100, 0);
    bindings_.push_back(
        {p, shininessItem, MI_INT_SPIN, true, [](TexProperty_cls& r) -> void* { return &r.shininess.value; }});
    const wxString transmit[3] = {wxGetTranslation("no transmit"), wxGetTranslation("transmit"),
                                  wxGetTranslation("filtered")};
    p->AddGroup(one, wxGetTranslation("Transmit Type"));
    transmitItem = p->AddChoiceItem(MI_COMBO, &d.transmitType.value, 3, transmit, "");
    bindings_.push_back(
        {p, transmitItem, MI_COMBO, false, [](TexProperty_cls& r) -> void* { return &r.transmitType.value; }});
    alphaItem = FloatRow(p, &d.alpha.value, wxGetTranslation("Alpha"), 1);
    bindings_.push_back({p, alphaItem, MI_FLOAT_TEXT, true, [](TexProperty_cls& r) -> void* { return &r.alpha.value; }});
    p->CreateAndAddToSizer(sizer);
    // A changed choice, such as the transmit type, re-runs the rules so alpha and IOR appear or
    // vanish at once.
    p->AddCallback([this](void*, void*) { ApplyRules(); }, MIE_SELECT_CHANGED, nullptr);
}

void TexPropertyGUI_cls::BuildPages() {
    TexProperty_cls& d = defaults_;
    const int one = 1;
    const char* names[3] = {"Bump Map", "Mirror", "Interior"};
    for (int i = 0; i < 3; ++i) {
        pages[i] = CreateMultiInputPanel(&pages[i], notebook);
        pages[i]->labelWidth = 80;
        // the editor follows an undo of its pages too
        pages[i]->updateFlags = UPD_TEXTURE_GUI;
    }
    MultiInputPanel_cls* bump = pages[0];
    wxString patterns[kNormalPatternCount];
    // One label per normal pattern, so every pattern index has a combo entry.
    for (int k = 0; k < kNormalPatternCount; ++k) patterns[k] = NormalPatternLabel(unsigned(k));
    // Two normal layers, each with its pattern combo, degree (0..1) and scale (0..10).
    for (int l = 0; l < 2; ++l) {
        patternItem[l] = bump->AddChoiceItem(MI_COMBO, &d.normalPattern[l].value, kNormalPatternCount, patterns,
                                             wxGetTranslation("Normal"));
        bump->GetLastItem().controlWidth = 160;
        degreeItem[l] = FloatRow(bump, &d.normalDegree[l].value, wxGetTranslation("degree"), 1);
        scaleItem[l] = FloatRow(bump, &d.normalScale[l].value, wxGetTranslation("scale"), 10);
        bindings_.push_back({bump, patternItem[l], MI_COMBO, false, l ? PatternOf<1> : PatternOf<0>});
        bindings_.push_back({bump, degreeItem[l], MI_FLOAT_TEXT, true, l ? DegreeOf<1> : DegreeOf<0>});
        bindings_.push_back({bump, scaleItem[l], MI_FLOAT_TEXT, true, l ? ScaleOf<1> : ScaleOf<0>});
    }
    MultiInputPanel_cls* mirror = pages[1];
    const wxString reflect[3] = {wxGetTranslation("no mirror"), wxGetTranslation("mirror like"),
                                 wxGetTranslation("metal like")};
    const int reflectGroup = mirror->AddGroup(one, wxGetTranslation("Reflex Type"));
    reflectItem = mirror->AddChoiceItem(MI_COMBO, &d.reflectType.value, 3, reflect, "");
    reflectMinItem = FloatRow(mirror, &d.reflectMin.value, wxGetTranslation("Reflex min"), 1);
    reflectMaxItem = FloatRow(mirror, &d.reflectMax.value, wxGetTranslation("Reflex max"), 1);
    bindings_.push_back(
        {mirror, reflectItem, MI_COMBO, false, [](TexProperty_cls& r) -> void* { return &r.reflectType.value; }});
    bindings_.push_back(
        {mirror, reflectMinItem, MI_FLOAT_TEXT, true, [](TexProperty_cls& r) -> void* { return &r.reflectMin.value; }});
    bindings_.push_back(
        {mirror, reflectMaxItem, MI_FLOAT_TEXT, true, [](TexProperty_cls& r) -> void* { return &r.reflectMax.value; }});
    iorItem = FloatRow(pages[2], &d.ior.value, wxGetTranslation("IOR"), 2);
    bindings_.push_back({pages[2], iorItem, MI_FLOAT_TEXT, true, [](TexProperty_cls& r) -> void* { return &r.ior.value; }});
    for (int i = 0; i < 3; ++i) {
        // The pages go into no sizer; the notebook holds them.
        pages[i]->CreateAndAddToSizer(nullptr);
        notebook->AddPage(pages[i], wxGetTranslation(names[i]));
    }
    (void)reflectGroup;
    // The tooltips go on the combo and on the entry that follows each slider row's header.
    if (wxWindow* c = mirror->GetItemControl(reflectItem))
        c->SetToolTip(wxGetTranslation("Metal like reflection is affected by the color of material itself."));
    if (wxWindow* c = mirror->GetItemControl(reflectMinItem + 1))
        c->SetToolTip(wxGetTranslation("Reflection when viewed from a direction parallel to its normal."));
    if (wxWindow* c = mirror->GetItemControl(reflectMaxItem + 1))
        c->SetToolTip(wxGetTranslation(
            "Reflection when viewed from shallow angle.\nMany materials are more reflective in shallow angle."));
    // Only Bump Map and Mirror hold combos whose choice changes visibility; Interior has just the
    // IOR row.
    for (int i = 0; i < 2; ++i)
        pages[i]->AddCallback([this](void*, void*) { ApplyRules(); }, MIE_SELECT_CHANGED, nullptr);
}

void TexPropertyGUI_cls::Bind(TexProperty_cls& record) {
    // Each binding points its item at the matching field of `record`, so the same items serve the
    // held record or the defaults.
    for (const Binding& b : bindings_) {
        void* v = b.of(record);
        if (b.slider)
            b.panel->RebindValueWithSlider(b.index, b.kind, v);
        else
            b.panel->GetItem(b.index).variable = v;
    }
}

void TexPropertyGUI_cls::Attach(TexProperty_cls* record, const wxString& title) {
    AttachWithTarget(record, title, nullptr);
}

void TexPropertyGUI_cls::AttachWithTarget(TexProperty_cls* record, const wxString& title,
                                          FilterValueTarget_cls* target) {
    if (record_ && record_ != record && record_->editor == this) record_->editor = nullptr;
    record_ = record;
    MultiInputPanel_cls* panels[4] = {mainPanel, pages[0], pages[1], pages[2]};
    if (record) {
        SetTitle(titlePrefix + title);
        Bind(*record);
        record->editor = this;
    } else {
        SetTitle(titlePrefix + wxGetTranslation("Not selected"));
        Bind(defaults_);
    }
    // Edits of a filter's record are steps that find the filter again by its name.
    for (MultiInputPanel_cls* p : panels) {
        for (int i = 0; i < p->GetItemCount(); ++i) {
            MultiInputItem_cls& item = p->GetItem(i);
            // Filter commits need both a record and its target; otherwise the edit writes the
            // variable directly.
            item.commitMode = record && target ? MI_COMMIT_FILTER : MI_COMMIT_DIRECT;
            item.filterContext = record ? target : nullptr;
        }
        // The defaults stay visible but disabled when no record is attached.
        p->EnableAll(record != nullptr);
    }
    // The hint is shown or hidden only when its state must change, and the dialog is re-fitted
    // since its height changes.
    if (hint && hint->IsShown() != (record == nullptr)) {
        hint->Show(record == nullptr);
        Layout();
        Fit();
    }
    ApplyRules();
    RefreshControls();
}

// Index 0 of each combo is the "off" choice: transmit type 0 hides alpha and IOR, reflect type 0
// hides both reflex rows, and pattern 0 hides that layer's degree and scale. Without a record
// every such row is hidden.
void TexPropertyGUI_cls::ApplyRules() {
    const TexProperty_cls* r = record_;
    const bool on = r != nullptr;
    mainPanel->ShowItem(alphaItem, on && r->transmitType.value != 0);
    pages[2]->ShowItem(iorItem, on && r->transmitType.value != 0);
    pages[1]->ShowItem(reflectMinItem, on && r->reflectType.value != 0);
    pages[1]->ShowItem(reflectMaxItem, on && r->reflectType.value != 0);
    for (int l = 0; l < 2; ++l) {
        pages[0]->ShowItem(degreeItem[l], on && r->normalPattern[l].value != 0);
        pages[0]->ShowItem(scaleItem[l], on && r->normalPattern[l].value != 0);
    }
    FitNotebook();
}

// Each page is re-fitted first so its best height reflects the rows shown now.
void TexPropertyGUI_cls::FitNotebook() {
    int highest = 0;
    for (MultiInputPanel_cls* p : pages) {
        p->Layout();
        p->Fit();
        highest = std::max(highest, p->GetBestSize().y);
    }
    // The notebook gets the larger of the highest page plus 30 and its own size for such a page;
    // with a highest page of 200 it is at least 230 high.
    notebook->SetMinSize(wxSize(-1, std::max(highest + 30, notebook->CalcSizeFromPage(wxSize(1, highest)).y)));
    mainPanel->Layout();
    Layout();
    Fit();
}

// Needed after a rebinding or an undo, because the controls do not follow their variables by
// themselves.
void TexPropertyGUI_cls::RefreshControls() {
    mainPanel->UpdateWidgets(MI_ALL_ITEMS);
    for (MultiInputPanel_cls* p : pages) p->UpdateWidgets(MI_ALL_ITEMS);
}
