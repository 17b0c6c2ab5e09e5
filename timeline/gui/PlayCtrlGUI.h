// The playback bar of the lower panel: camera and anchor key buttons, transport buttons,
// abort, "Repeat" and the "Stepping", "Interval" and "Prefetch" spin controls. Where the
// bar is narrower than one row of them (a small screen) it shows them in two rows.
#pragma once

#include <wx/panel.h>

class AtoiSpinCtrl_cls;
class TimeCtrl_cls;
class wxButton;
class wxBitmapButton;
class wxBoxSizer;
class wxSizeEvent;
class wxSizerItem;
class wxToggleButton;

/// Set by the abort button: the particle drawers stop between chunks. GUI thread.
extern bool GbAbortDrawing;

constexpr int ID_PLAY_KEY_POS = 6510;
constexpr int ID_PLAY_KEY_POSROT = 6511;
constexpr int ID_PLAY_KEY_ANC = 6512;
constexpr int ID_PLAY_GOTO_START = 6513;
constexpr int ID_PLAY_BACKWARD = 6514;
constexpr int ID_PLAY_STEP_BACKWARD = 6515;
constexpr int ID_PLAY_STEP_FORWARD = 6516;
constexpr int ID_PLAY_FORWARD = 6517;
constexpr int ID_PLAY_GOTO_END = 6518;
constexpr int ID_PLAY_STEPPING = 6525;
constexpr int ID_PLAY_INTERVAL = 6526;
constexpr int ID_PLAY_PREFETCH = 6527;
constexpr int ID_PLAY_REPEAT = 6528;
constexpr int ID_PLAY_ABORT = 6531;

/// GUI thread only. The time model is not owned; the bar clears the model's pointer to it
/// when destroyed.
class PlayCtrlGUI_cls : public wxPanel {
public:
    PlayCtrlGUI_cls(wxWindow* parent, TimeCtrl_cls* time, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~PlayCtrlGUI_cls() override;

    /// "Stepping", "Interval", "Prefetch" and "Repeat" from the time model. A number typed in
    /// a spin control and not committed stays while the model still holds the value it was
    /// typed over, as in the other fields; it gives way when the value changed.
    void UpdateControls();
    /// Light blue on the button of the playing direction, default colours otherwise.
    void UpdatePlayColour();
    /// Posts the views' redraw (6017) and the filters' re-evaluation (6061) to the frame.
    void PostRedraw();

    void OnKeyPos(wxCommandEvent& event);
    void OnKeyPosRot(wxCommandEvent& event);
    void OnKeyAnc(wxCommandEvent& event);
    void OnGoToStart(wxCommandEvent& event);
    void OnGoToEnd(wxCommandEvent& event);
    void OnStepBackward(wxCommandEvent& event);
    void OnStepForward(wxCommandEvent& event);
    void OnPlayBackward(wxCommandEvent& event);
    void OnPlayForward(wxCommandEvent& event);
    void OnAbort(wxCommandEvent& event);
    void OnRepeat(wxCommandEvent& event);
    /// The spin controls' commits: each takes the number its control shows into the time
    /// model as an undoable step (none when it holds that value already).
    void OnStepping();
    void OnInterval();
    void OnPrefetch();

    /// Whether the controls stand in two rows (the bar is narrower than one row of them).
    bool InTwoRows() const;
    /// The width the controls take in one row, in pixels, as GTK measures them now.
    int OneRowWidth() const;

    TimeCtrl_cls* time;
    wxButton* keyAnc = nullptr;
    wxButton* keyPos = nullptr;
    wxButton* keyPosRot = nullptr;
    wxBitmapButton* goToStart = nullptr;
    wxBitmapButton* playBackward = nullptr;
    wxBitmapButton* stepBackward = nullptr;
    wxBitmapButton* stepForward = nullptr;
    wxBitmapButton* playForward = nullptr;
    wxBitmapButton* goToEnd = nullptr;
    wxBitmapButton* abort = nullptr;
    wxToggleButton* repeat = nullptr;
    AtoiSpinCtrl_cls* stepping = nullptr;
    AtoiSpinCtrl_cls* interval = nullptr;
    AtoiSpinCtrl_cls* prefetchCtrl = nullptr;

protected:
    /// As wide as the wider of the two rows, as high as the rows stand now: the bar never
    /// asks its window for the width of one row.
    wxSize DoGetBestSize() const override;

private:
    void AddLabel(wxSizer* sizer, const wxString& text);
    void PostToFrame(int id);
    void OnSize(wxSizeEvent& event);
    void OnSpinCommit(wxKeyEvent& event);

    wxBoxSizer* m_rows = nullptr;       ///< the two rows, side by side or one above the other
    wxBoxSizer* m_keysRow = nullptr;    ///< key buttons, transport buttons and "Repeat"
    wxBoxSizer* m_stepsRow = nullptr;   ///< the spin controls and the stop button
    wxSizerItem* m_stepsItem = nullptr; ///< the second row's place in `m_rows`
};

/// Creates the playback bar of `time` as a child of `parent` and keeps it in
/// `time.playCtrl`. GUI thread.
PlayCtrlGUI_cls* CreatePlayCtrl(TimeCtrl_cls& time, wxWindow* parent);
