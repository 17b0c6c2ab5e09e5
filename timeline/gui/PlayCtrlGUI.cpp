// The playback bar: controls, their handlers and the time model's call-backs.
#include "timeline/gui/PlayCtrlGUI.h"

#include "common/gui/AppFonts.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/SpinCtrlEX.h"
#include "timeline/PrefetchLimit.h"
#include "timeline/TimeCtrl.h"
#include "common/CommandIds.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

bool GbAbortDrawing = false;

namespace {

AtoiSpinCtrl_cls* MakeSpin(wxWindow* parent, int id) {
    // The program's spin control, as in the other fields: a number typed commits by Return,
    // Tab or Space (to the bar, as a Return or Space key with the spin's id), an arrow at
    // once; Escape, and the first Ctrl+Z or Ctrl+Y, take a typed number back.
    auto* s = new AtoiSpinCtrl_cls(parent, id, 1);
    // 50 pixels wide where the toolkit can draw it so (GTK's buttons need more).
    if (s->GetBestSize().x < 50) s->SetMinSize(wxSize(50, -1));
    s->SetRange(1, 99);
    return s;
}

// Shows `held`, the time model's value, in `spin`: a number typed over the value the spin
// showed stays while the model still holds that value.
void ShowHeld(AtoiSpinCtrl_cls* spin, int held) {
    const bool typed = spin->HoldsTypedValue();
    if (typed && spin->AcceptedValue() == held) return;
    if (typed || spin->GetValue() != held) spin->SetValueText(held);
}

}  // namespace

PlayCtrlGUI_cls::PlayCtrlGUI_cls(wxWindow* parent, TimeCtrl_cls* t, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"), time(t) {
    SetBackgroundColour(wxColour(216, 216, 216));
    SetFont(GetAppFont(1));
    m_keysRow = new wxBoxSizer(wxHORIZONTAL);
    m_stepsRow = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* sizer = m_keysRow;
    auto bmp = [](const char* art) {
        return wxArtProvider::GetBitmap(art, wxART_MAKE_CLIENT_ID_FROM_STR("wxART_TOOLBAR_C"));
    };
    auto bmpButton = [&](int bid, const char* art) {
        auto* b = new wxBitmapButtonEX(this, bid, bmp(art), wxDefaultPosition, wxDefaultSize, 4);
        sizer->Add(b, 0);
        return b;
    };

    AddLabel(sizer, wxGetTranslation("Set Key"));
    keyAnc = new wxButtonEX(this, ID_PLAY_KEY_ANC, "ANC", wxDefaultPosition, wxSize(60, -1));
    keyPos = new wxButtonEX(this, ID_PLAY_KEY_POS, "POS", wxDefaultPosition, wxSize(60, -1));
    keyPosRot = new wxButtonEX(this, ID_PLAY_KEY_POSROT, "POS+ROT", wxDefaultPosition, wxSize(90, -1));
    sizer->Add(keyAnc, 0);
    sizer->Add(keyPos, 0);
    sizer->Add(keyPosRot, 0);
    sizer->AddSpacer(10);
    goToStart = bmpButton(ID_PLAY_GOTO_START, "wxART_STARTPOINT");
    playBackward = bmpButton(ID_PLAY_BACKWARD, "wxART_PLAY_BACK");
    stepBackward = bmpButton(ID_PLAY_STEP_BACKWARD, "wxART_STEP_BACKWARD");
    stepForward = bmpButton(ID_PLAY_STEP_FORWARD, "wxART_STEP_FORWARD");
    playForward = bmpButton(ID_PLAY_FORWARD, "wxART_PLAY");
    goToEnd = bmpButton(ID_PLAY_GOTO_END, "wxART_ENDPOINT");
    sizer->AddSpacer(10);
    repeat = new wxToggleButton(this, ID_PLAY_REPEAT, "Repeat", wxDefaultPosition, wxSize(70, -1));
    sizer->Add(repeat, 0);
    sizer = m_stepsRow;
    AddLabel(sizer, wxGetTranslation("Stepping"));
    stepping = MakeSpin(this, ID_PLAY_STEPPING);
    sizer->Add(stepping, 0);
    AddLabel(sizer, wxGetTranslation("Interval"));
    interval = MakeSpin(this, ID_PLAY_INTERVAL);
    sizer->Add(interval, 0);
    sizer->AddSpacer(10);
    AddLabel(sizer, wxGetTranslation("Prefetch"));
    prefetchCtrl = MakeSpin(this, ID_PLAY_PREFETCH);
    sizer->Add(prefetchCtrl, 0);
    sizer->AddStretchSpacer(1);
    abort = new wxBitmapButtonEX(this, ID_PLAY_ABORT, bmp("wxART_DELETE"), wxDefaultPosition,
                                 wxDefaultSize, 4);
    abort->SetBackgroundColour(wxColour(255, 128, 128));
    sizer->Add(abort, 0);
    m_rows = new wxBoxSizer(wxHORIZONTAL);
    m_rows->Add(m_keysRow, 0, wxEXPAND);
    m_stepsItem = m_rows->Add(m_stepsRow, 1, wxEXPAND | wxLEFT, 10);
    SetSizer(m_rows);
    Bind(wxEVT_SIZE, &PlayCtrlGUI_cls::OnSize, this);

    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnKeyAnc, this, ID_PLAY_KEY_ANC);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnKeyPos, this, ID_PLAY_KEY_POS);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnKeyPosRot, this, ID_PLAY_KEY_POSROT);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnGoToStart, this, ID_PLAY_GOTO_START);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnPlayBackward, this, ID_PLAY_BACKWARD);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnStepBackward, this, ID_PLAY_STEP_BACKWARD);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnStepForward, this, ID_PLAY_STEP_FORWARD);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnPlayForward, this, ID_PLAY_FORWARD);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnGoToEnd, this, ID_PLAY_GOTO_END);
    Bind(wxEVT_BUTTON, &PlayCtrlGUI_cls::OnAbort, this, ID_PLAY_ABORT);
    Bind(wxEVT_TOGGLEBUTTON, &PlayCtrlGUI_cls::OnRepeat, this, ID_PLAY_REPEAT);
    Bind(wxEVT_CHAR, &PlayCtrlGUI_cls::OnSpinCommit, this);
    UpdateControls();
}

PlayCtrlGUI_cls::~PlayCtrlGUI_cls() {
    // Only while the time model is still published (see TimelinePanels_cls).
    if (time && GpTimeCtrlPanels == time && time->playCtrl == this) time->playCtrl = nullptr;
}

bool PlayCtrlGUI_cls::InTwoRows() const { return m_rows->GetOrientation() == wxVERTICAL; }

int PlayCtrlGUI_cls::OneRowWidth() const {
    return m_keysRow->GetMinSize().x + 10 + m_stepsRow->GetMinSize().x;
}

wxSize PlayCtrlGUI_cls::DoGetBestSize() const {
    const wxSize keys = m_keysRow->GetMinSize();
    const wxSize steps = m_stepsRow->GetMinSize();
    const int height = InTwoRows() ? keys.y + steps.y : std::max(keys.y, steps.y);
    return wxSize(std::max(keys.x, steps.x), height);
}

void PlayCtrlGUI_cls::OnSize(wxSizeEvent& event) {
    // Measured at every size: GTK's theme paddings count once the bar is on screen. Squeezed
    // below one row's width, a spin control or a button would be cut (and GTK complains of it
    // on standard error): the spin controls and the stop button go to a row of their own.
    event.Skip();
    const bool twoRows = GetClientSize().x < OneRowWidth();
    if (twoRows == InTwoRows()) return;
    m_rows->SetOrientation(twoRows ? wxVERTICAL : wxHORIZONTAL);
    m_stepsItem->SetBorder(twoRows ? 0 : 10);
    // The bar's height changes with its rows: the panel around it gives it the new height.
    InvalidateBestSize();
    CallAfter([this] {
        if (wxWindow* parent = GetParent()) parent->Layout();
    });
}

void PlayCtrlGUI_cls::AddLabel(wxSizer* sizer, const wxString& text) {
    // Centred vertically by two stretching spacers in a box that takes the bar's height
    // (an alignment flag in a vertical box would be refused).
    auto* box = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    box->AddStretchSpacer(1);
    box->Add(label, 0);
    box->AddStretchSpacer(1);
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
}

void PlayCtrlGUI_cls::UpdateControls() {
    ShowHeld(stepping, time->AnimStep());
    ShowHeld(interval, time->AnimInterp());
    ShowHeld(prefetchCtrl, time->prefetch);
    repeat->SetValue(time->repeat.value != 0);
}

void PlayCtrlGUI_cls::UpdatePlayColour() {
    const wxColour blue("LIGHT BLUE");
    if (time->IsPlaying() && time->direction == 1) {
        playForward->SetBackgroundColour(blue);
        playBackward->SetBackgroundColour(wxNullColour);
    } else if (time->IsPlaying() && time->direction == -1) {
        playForward->SetBackgroundColour(wxNullColour);
        playBackward->SetBackgroundColour(blue);
    } else {
        playForward->SetBackgroundColour(wxNullColour);
        playBackward->SetBackgroundColour(wxNullColour);
    }
    playForward->Refresh();
    playBackward->Refresh();
}

void PlayCtrlGUI_cls::PostToFrame(int id) {
    wxWindow* top = wxGetTopLevelParent(this);
    if (!top) return;
    wxCommandEvent e(wxEVT_MENU, id);
    top->GetEventHandler()->AddPendingEvent(e);
}

void PlayCtrlGUI_cls::PostRedraw() {
    PostToFrame(ID_REDRAW_VIEWS);
    PostToFrame(ID_FILTERS_AT_TIME);
}

void PlayCtrlGUI_cls::OnKeyPos(wxCommandEvent&) { PostToFrame(ID_SET_CAMERA_KEY_POS); }
void PlayCtrlGUI_cls::OnKeyPosRot(wxCommandEvent&) { PostToFrame(ID_SET_CAMERA_KEY_POSROT); }
void PlayCtrlGUI_cls::OnKeyAnc(wxCommandEvent&) { PostToFrame(ID_SET_ANCHOR_KEY); }

void PlayCtrlGUI_cls::OnGoToStart(wxCommandEvent&) {
    time->GoToLimit(-1);
    PostRedraw();
}
void PlayCtrlGUI_cls::OnGoToEnd(wxCommandEvent&) {
    time->GoToLimit(+1);
    PostRedraw();
}
void PlayCtrlGUI_cls::OnStepBackward(wxCommandEvent&) {
    time->StepSubFrame(-1);
    PostRedraw();
}
void PlayCtrlGUI_cls::OnStepForward(wxCommandEvent&) {
    time->StepSubFrame(+1);
    PostRedraw();
}
void PlayCtrlGUI_cls::OnPlayBackward(wxCommandEvent&) { time->TogglePlay(-1); }
void PlayCtrlGUI_cls::OnPlayForward(wxCommandEvent&) { time->TogglePlay(+1); }
void PlayCtrlGUI_cls::OnAbort(wxCommandEvent&) { GbAbortDrawing = true; }

void PlayCtrlGUI_cls::OnRepeat(wxCommandEvent&) {
    const int state = repeat->GetValue() ? 1 : 0;
    if (state != int(time->repeat.value)) time->SetRepeatUndoable(state, int(time->repeat.value));
}

void PlayCtrlGUI_cls::OnSpinCommit(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_SPACE) {
        event.Skip();
        return;
    }
    switch (event.GetId()) {
        case ID_PLAY_STEPPING: OnStepping(); break;
        case ID_PLAY_INTERVAL: OnInterval(); break;
        case ID_PLAY_PREFETCH: OnPrefetch(); break;
        default: event.Skip(); break;
    }
}

void PlayCtrlGUI_cls::OnStepping() {
    const int v = stepping->GetValue();
    if (v != int(time->animStep.value)) time->SetAnimStepUndoable(v, int(time->animStep.value));
    stepping->SetValueText(time->AnimStep());
}

void PlayCtrlGUI_cls::OnInterval() {
    const int v = interval->GetValue();
    if (v != int(time->animInterp.value)) time->SetAnimInterpUndoable(v, int(time->animInterp.value));
    interval->SetValueText(time->AnimInterp());
}

void PlayCtrlGUI_cls::OnPrefetch() {
    const int v = LimitPrefetch(prefetchCtrl->GetValue(), time->GetFrameCapacity());
    if (v != time->prefetch) time->SetPrefetchUndoable(v, time->prefetch);
    prefetchCtrl->SetValueText(time->prefetch);
}

PlayCtrlGUI_cls* CreatePlayCtrl(TimeCtrl_cls& time, wxWindow* parent) {
    time.playCtrl = new PlayCtrlGUI_cls(parent, &time);
    return time.playCtrl;
}
