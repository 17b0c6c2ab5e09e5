// The program's single-line entries: numeric and text entries that commit on Enter, Tab or
// Space by queuing an Enter character with their own id to the parent window.
#pragma once

#include "common/gui/TabCtrl.h"

#include <wx/textctrl.h>

/// Base of the entries. Keys, by character code:
/// - Tab: commits with Enter requested (when Tab commits), then moves the focus on
///   (TabCtrl_cls lists first, else the parent's tab order; Shift or Ctrl goes back).
/// - Space (when Space commits): commits without Enter, selects the text and queues the
///   Space character to the parent; the space is not typed.
/// - Enter: queued to the parent (which commits the bound item); then the focus moves on
///   when Enter navigates. Nothing is inserted.
/// Losing the focus hands nothing on and never changes a bound variable: within the window
/// the text is tidied as a commit would read it (NormaliseText), for another window it stays
/// as typed; either way a later Tab or Enter commits it. Coming back with the window keeps
/// the caret and selection; a focus gained by a click or Tab selects the whole text.
/// Text the user typed and the bound item has not taken yet (HoldsTypedText) stays until
/// it is committed or given up: the bound item decides at each refresh whether it still
/// applies, and Escape in the entry takes it back (the entry shows the accepted text, the
/// value the program showed last, again; the Escape then goes on to the window, where a
/// dialog cancels). GUI thread only.
class TextCtrlEX_cls : public wxTextCtrl, public TabCtrl_cls {
public:
    /// The style gains wxWANTS_CHARS, wxTE_PROCESS_ENTER and wxTE_PROCESS_TAB; window name "text".
    TextCtrlEX_cls(wxWindow* parent, wxWindowID id, const wxString& value,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0);
    ~TextCtrlEX_cls() override;

    /// True (default): Space commits; false: Space is typed into the text.
    void SetSpaceCommits(bool on) { m_spaceCommits = on; }
    /// True (default): Tab commits before moving the focus.
    void SetTabCommits(bool on) { m_tabCommits = on; }
    /// True (default): Enter moves the focus to the next control after committing.
    void SetEnterNavigates(bool on) { m_enterNavigates = on; }

    /// Parses and normalises the text where the class does so and remembers it as the last
    /// committed state; with `enterRequested` queues Enter to the parent when the entry
    /// changed since its last commit. Called by the commit keys (Tab, Enter, Space) and
    /// Escape only: the last commit is what the program was last handed or set.
    virtual void CommitText(bool enterRequested) = 0;
    /// Rewrites the text as a commit would read it (an int entry clamps, text that is no
    /// number shows its reading), without handing it on or counting it as committed.
    virtual void NormaliseText() {}

    /// Whether the text differs from the accepted text: what the program showed last (the
    /// Set functions, ShowText) or what the bound item took at its last commit (AcceptText).
    bool HoldsTypedText() const { return GetValue() != m_acceptedText; }
    /// The text as it stands now is accepted: the bound item has taken it.
    void AcceptText() { m_acceptedText = GetValue(); }
    /// Shows `text` as accepted text (no text event).
    void ShowText(const wxString& text);
    /// Takes typed text back, as Escape does: the entry shows the accepted text again.
    void GiveUpTypedText();

protected:
    /// Refuses the typed text for the reason `verdict` (an EntryVerdict other than
    /// ENTRY_TAKEN): the entry shows the accepted text again, and the user is told once in a
    /// message box which text was refused, why, and what the field keeps.
    void RefuseTyping(int verdict);
    /// Queues an Enter character (wxEVT_CHAR, key code 13) with this control's id to the parent.
    void QueueEnter();
    /// Queues a copy of `event` with this control's id to the parent.
    void QueueToParent(const wxKeyEvent& event);

    bool m_tabCommits = true;
    bool m_enterNavigates = true;
    bool m_spaceCommits = true;

private:
    void OnChar(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void HandleEnter();
    void MoveFocus(bool backward);

    wxString m_acceptedText;  ///< see HoldsTypedText
};

/// Float / double entry. The text shows the value "%g" ("1.41421", "-11.3024", "1.71687e-15"),
/// short enough to read in a narrow field; the exact value stays behind the text until the
/// user edits it, so an untouched text reads back exactly the value last set and a commit of
/// an untouched entry never changes its variable. Typed text is read at double precision.
class AtofTextCtrl_cls : public TextCtrlEX_cls {
public:
    AtofTextCtrl_cls(wxWindow* parent, wxWindowID id, float value,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    AtofTextCtrl_cls(wxWindow* parent, wxWindowID id, double value,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    /// The value narrowed to float (see GetDouble).
    float GetFloat() const;
    /// The value set last when the text is unchanged since; else the leading number of the
    /// text at double precision, 0 when there is none. Locale-independent ('.' decimals).
    double GetDouble() const;
    /// Shows `value` "%g" ("0.1" for 0.1f); GetFloat reads it back exactly while untouched.
    void SetFloat(float value);
    /// Shows `value` "%g" ("1234.57" for 1234.5678); GetDouble reads it back exactly while
    /// untouched.
    void SetDouble(double value);

    /// The value behind the entry: a float (`asFloat`) or a double, needing what `needs`
    /// asks (EntryNeeds bits). Typed text that gives no value the rule allows (a number
    /// beyond the type's range, "nan", "inf", and what `needs` excludes) is refused. The
    /// type follows the constructor's value until this is called; nothing more is needed.
    void SetValueRule(bool asFloat, unsigned needs);
    /// When text typed since the last Set or commit is refused by the value rule: shows the
    /// accepted text again, tells the user once (RefuseTyping) and returns true. A commit
    /// checks this first; a bound item checks it before it reads the value.
    bool RefuseTypedText();

    /// Enter is queued when requested and the value differs from the last committed one;
    /// prints "Send RETURN" to standard output when it does.
    void CommitText(bool enterRequested) override;
    void NormaliseText() override;

private:
    void ShowValue(double value, const wxString& text);

    /// The verdict of the value rule on the text as it stands (ENTRY_TAKEN when untyped).
    int TypedVerdict() const;

    bool m_asFloat = false;   ///< see SetValueRule
    unsigned m_needs = 0;     ///< EntryNeeds bits, see SetValueRule
    wxString m_shownText;     ///< text written by the last Set; GetDouble trusts it while unchanged
    double m_shownValue = 0;  ///< exact value behind m_shownText
    double m_committed = 0;   ///< value at the last commit
    bool m_committedSet = false;
};

/// Integer entry with an optional clamp range.
class AtoiTextCtrl_cls : public TextCtrlEX_cls {
public:
    AtoiTextCtrl_cls(wxWindow* parent, wxWindowID id, int value,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    /// The leading base-10 integer of the text; 0 when there is none.
    int GetInt() const;
    /// Shows "%d" of `value`.
    void SetInt(int value);
    /// Commits clamp to [minimum, maximum]; (-1, -1), the default, means no clamp.
    void SetRange(int minimum, int maximum);
    /// What the value needs (EntryNeeds bits; nothing by default): typed text without it is
    /// refused instead of read (see RefuseTypedText).
    void SetNeeds(unsigned needs) { m_needs = needs; }
    /// As AtofTextCtrl_cls::RefuseTypedText, for the needs set.
    bool RefuseTypedText();

    /// Parses, clamps (when a range is set) and rewrites the text as "%d"; queues Enter when
    /// requested and the number differs from the last committed one.
    void CommitText(bool enterRequested) override;
    void NormaliseText() override { NormalisedInt(); }

private:
    /// NormaliseText, returning the number the text now reads as.
    int NormalisedInt();

    /// The verdict of the needs on the text as it stands (ENTRY_TAKEN when untyped).
    int TypedVerdict() const;

    int m_min = -1;
    int m_max = -1;
    unsigned m_needs = 0;  ///< EntryNeeds bits, see SetNeeds
    wxString m_committedText;  ///< text after the last commit (or the last Set)
};

/// Text entry (read and set with GetValue / SetValue).
class AtoSTextCtrl_cls : public TextCtrlEX_cls {
public:
    AtoSTextCtrl_cls(wxWindow* parent, wxWindowID id, const wxString& text,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    /// Queues Enter when requested and the text differs from the last committed text.
    void CommitText(bool enterRequested) override;

private:
    wxString m_committed;  ///< text at the last commit (or construction)
};
