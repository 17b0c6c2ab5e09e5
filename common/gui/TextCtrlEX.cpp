// Entries that commit on Enter, Tab or Space.
#include "common/gui/TextCtrlEX.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "common/EntryNumber.h"
#include "common/gui/MessageHelpers.h"
#include "platform/FileNumbers.h"

#include <cstdio>
#include "platform/Trace.h"

namespace {
const long kEntryStyle = wxWANTS_CHARS | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB;

std::string Utf8(const wxString& s) {
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

// Whether the text is one number and nothing else (blanks around it allowed), so that what
// the field shows is what a commit stores.
bool IsWholeNumber(const std::string& text, bool integer) {
    size_t used = 0;
    bool ok;
    if (integer) {
        int v = 0;
        ok = platform::ParseInt(text, v, &used);
    } else {
        double v = 0;
        ok = platform::ParseDouble(text, v, &used);
    }
    if (!ok) return false;
    while (used < text.size() && (text[used] == ' ' || text[used] == '\t')) ++used;
    return used == text.size();
}
}  // namespace

TextCtrlEX_cls::TextCtrlEX_cls(wxWindow* parent, wxWindowID id, const wxString& value,
                               const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style | kEntryStyle, wxDefaultValidator, "text"),
      m_acceptedText(value) {
    Bind(wxEVT_CHAR, &TextCtrlEX_cls::OnChar, this);
    Bind(wxEVT_CHAR_HOOK, &TextCtrlEX_cls::OnCharHook, this);
    Bind(wxEVT_TEXT_ENTER, &TextCtrlEX_cls::OnTextEnter, this);
    Bind(wxEVT_SET_FOCUS, &TextCtrlEX_cls::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &TextCtrlEX_cls::OnKillFocus, this);
    Bind(wxEVT_LEFT_DOWN, &TextCtrlEX_cls::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &TextCtrlEX_cls::OnLeftUp, this);
}

TextCtrlEX_cls::~TextCtrlEX_cls() {
    // The focus can leave while the window is torn down; the commit must not run then.
    Unbind(wxEVT_KILL_FOCUS, &TextCtrlEX_cls::OnKillFocus, this);
    Unbind(wxEVT_SET_FOCUS, &TextCtrlEX_cls::OnSetFocus, this);
}

void TextCtrlEX_cls::ShowText(const wxString& text) {
    m_acceptedText = text;
    ChangeValue(text);
}

void TextCtrlEX_cls::QueueEnter() { QueueEnterToParent(this); }

void TextCtrlEX_cls::QueueToParent(const wxKeyEvent& event) { QueueKeyToParent(this, event); }

void TextCtrlEX_cls::MoveFocus(bool backward) {
    MoveFocusOn(this, backward);
}

void TextCtrlEX_cls::HandleEnter() {
    // Normalise first (an int entry clamps), so the parent reads the committed text.
    CommitText(false);
    QueueEnter();
    if (m_enterNavigates) MoveFocus(false);
}

void TextCtrlEX_cls::OnChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_TAB: {
            if (m_tabCommits) CommitText(true);
            if (!FocusNext(event)) MoveFocus(event.ShiftDown() || event.ControlDown());
            return;
        }
        case WXK_SPACE:
            if (!m_spaceCommits || event.HasAnyModifiers()) break;
            CommitText(false);
            // GTK moves the cursor after the key handler; select once it is done.
            CallAfter([this] { SelectAll(); });
            QueueToParent(event);
            return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            HandleEnter();
            return;
        default:
            break;
    }
    event.Skip();
}

void TextCtrlEX_cls::OnCharHook(wxKeyEvent& event) {
    // The hook reaches the focused entry before its window: the text goes back first, so a
    // dialog that Escape cancels does not show it when opened again, and Ctrl+Z gives up the
    // typing instead of undoing a step the user does not see in the field.
    bool usedUp = false;
    if (GivesUpTyping(event, usedUp) && HoldsTypedText()) {
        GiveUpTypedText();
        SelectAll();
        if (usedUp) return;
    }
    event.Skip();
}

void TextCtrlEX_cls::GiveUpTypedText() {
    if (!HoldsTypedText()) return;
    ChangeValue(m_acceptedText);
    CommitText(false);  // the text shown is the last committed one again
}

void TextCtrlEX_cls::RefuseTyping(int verdict) {
    const wxString typed = GetValue();
    GiveUpTypedText();
    wxString pattern;
    switch (verdict) {
    case ENTRY_REFUSED_NO_NUMBER:
        pattern = wxGetTranslation("\"{}\" holds no number. The field keeps {}.");
        break;
    case ENTRY_REFUSED_NOT_POSITIVE:
        pattern = wxGetTranslation("\"{}\" is not above 0, as this value must be. The field keeps {}.");
        break;
    default:
        pattern = wxGetTranslation("\"{}\" is not a number this value can hold. The field keeps {}.");
        break;
    }
    ShowMessageBox(wxGetTopLevelParent(this), FormatMessageText(pattern, {typed, GetValue()}),
                   wxGetTranslation("Value refused"));
}

void TextCtrlEX_cls::OnTextEnter(wxCommandEvent&) {
    // Only reached when the Enter character was not seen (some input methods).
    HandleEnter();
}

void TextCtrlEX_cls::OnSetFocus(wxFocusEvent& event) {
    // Back from another window the user goes on where he was: the next key must not
    // replace what he typed.
    // Selected once the toolkit is done with the focus, if the entry still holds it then.
    if (SelectsAllOnFocus(this))
        CallAfter([this] {
            if (HasFocus()) SelectAll();
        });
    event.Skip();
}

void TextCtrlEX_cls::OnLeftDown(wxMouseEvent& event) {
    NotePress(this);
    event.Skip();
}

void TextCtrlEX_cls::OnLeftUp(wxMouseEvent& event) {
    // After the toolkit's own release handling, which may still move the caret.
    if (SelectsAllOnRelease())
        CallAfter([this] {
            long from = 0, to = 0;
            GetSelection(&from, &to);
            if (from == to && HasFocus()) SelectAll();
        });
    event.Skip();
}

void TextCtrlEX_cls::OnKillFocus(wxFocusEvent& event) {
    // Leaving the entry hands nothing on: the text stays the user's until a commit key (or
    // the value changing underneath) settles it, so a later Tab still commits it. Left for
    // a neighbour it is tidied to what a commit would read; left with the whole window it
    // stays as typed. Which of the two is known once the toolkit has told the window.
    if (!IsBeingDeleted())
        CallAfter([this] {
            if (WindowIsActive(this) && !HasFocus()) NormaliseText();
        });
    event.Skip();
}

// ---------------------------------------------------------------------------------------

AtofTextCtrl_cls::AtofTextCtrl_cls(wxWindow* parent, wxWindowID id, float value,
                                   const wxPoint& pos, const wxSize& size)
    : TextCtrlEX_cls(parent, id, wxString(), pos, size), m_asFloat(true) {
    SetFloat(value);
}

AtofTextCtrl_cls::AtofTextCtrl_cls(wxWindow* parent, wxWindowID id, double value,
                                   const wxPoint& pos, const wxSize& size)
    : TextCtrlEX_cls(parent, id, wxString(), pos, size) {
    SetDouble(value);
}

void AtofTextCtrl_cls::ShowValue(double value, const wxString& text) {
    m_shownText = text;
    m_shownValue = value;
    m_committed = value;
    m_committedSet = true;
    ShowText(text);
}

void AtofTextCtrl_cls::SetFloat(float value) { ShowValue(value, wxString::FromUTF8(platform::FormatG(value))); }

void AtofTextCtrl_cls::SetDouble(double value) { ShowValue(value, wxString::FromUTF8(platform::FormatG(value))); }

double AtofTextCtrl_cls::GetDouble() const {
    const wxString text = GetValue();
    if (text == m_shownText) return m_shownValue;
    return ParseEntryNumber(Utf8(text));
}

float AtofTextCtrl_cls::GetFloat() const { return static_cast<float>(GetDouble()); }

void AtofTextCtrl_cls::SetValueRule(bool asFloat, unsigned needs) {
    m_asFloat = asFloat;
    m_needs = needs;
}

int AtofTextCtrl_cls::TypedVerdict() const {
    if (!HoldsTypedText() || GetValue() == m_shownText) return ENTRY_TAKEN;
    return JudgeEntryReal(Utf8(GetValue()), m_asFloat, m_needs);
}

bool AtofTextCtrl_cls::RefuseTypedText() {
    const int verdict = TypedVerdict();
    if (verdict == ENTRY_TAKEN) return false;
    RefuseTyping(verdict);
    return true;
}

void AtofTextCtrl_cls::NormaliseText() {
    // Text that is no number ("abc", "2x") commits its reading (0, 2): show that reading.
    // Text the commit will refuse stays as typed until then.
    if (TypedVerdict() != ENTRY_TAKEN) return;
    const wxString text = GetValue();
    if (text != m_shownText && !IsWholeNumber(Utf8(text), false)) {
        // The reading is still the user's text: the item has not taken it.
        const double v = GetDouble();
        m_shownText = wxString::FromUTF8(platform::FormatG(v));
        m_shownValue = v;
        ChangeValue(m_shownText);
    }
}

void AtofTextCtrl_cls::CommitText(bool enterRequested) {
    if (RefuseTypedText()) return;
    NormaliseText();
    const double v = GetDouble();
    const bool same = m_committedSet && (v == m_committed || (v != v && m_committed != m_committed));
    if (enterRequested && !same) {
        QueueEnter();
        platform::Trace("Send RETURN");
    }
    m_committed = v;
    m_committedSet = true;
}

// ---------------------------------------------------------------------------------------

AtoiTextCtrl_cls::AtoiTextCtrl_cls(wxWindow* parent, wxWindowID id, int value, const wxPoint& pos,
                                   const wxSize& size)
    : TextCtrlEX_cls(parent, id, wxString(), pos, size) {
    SetInt(value);
}

int AtoiTextCtrl_cls::GetInt() const {
    int v = 0;
    if (!platform::ParseInt(Utf8(GetValue()), v)) return 0;
    return v;
}

void AtoiTextCtrl_cls::SetInt(int value) {
    const wxString text = wxString::FromUTF8(platform::FormatInt(value));
    m_committedText = text;
    ShowText(text);
}

void AtoiTextCtrl_cls::SetRange(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
}

int AtoiTextCtrl_cls::TypedVerdict() const {
    if (m_needs == 0 || !HoldsTypedText()) return ENTRY_TAKEN;
    return JudgeEntryInt(Utf8(GetValue()), m_needs);
}

bool AtoiTextCtrl_cls::RefuseTypedText() {
    const int verdict = TypedVerdict();
    if (verdict == ENTRY_TAKEN) return false;
    RefuseTyping(verdict);
    return true;
}

int AtoiTextCtrl_cls::NormalisedInt() {
    int v = GetInt();
    if (TypedVerdict() != ENTRY_TAKEN) return v;  // the commit refuses it
    if (!(m_min == -1 && m_max == -1)) {
        if (v < m_min) v = m_min;
        if (v > m_max) v = m_max;
        const wxString text = wxString::FromUTF8(platform::FormatInt(v));
        if (text != GetValue()) ChangeValue(text);
    } else if (!IsWholeNumber(Utf8(GetValue()), true)) {
        // Text that is no number commits its reading: show that reading.
        ChangeValue(wxString::FromUTF8(platform::FormatInt(v)));
    }
    return v;
}

void AtoiTextCtrl_cls::CommitText(bool enterRequested) {
    if (RefuseTypedText()) return;
    const int v = NormalisedInt();
    int before = 0;
    const bool hadNumber = platform::ParseInt(Utf8(m_committedText), before);
    if (enterRequested && (!hadNumber || before != v)) QueueEnter();
    m_committedText = wxString::FromUTF8(platform::FormatInt(v));
}

// ---------------------------------------------------------------------------------------

AtoSTextCtrl_cls::AtoSTextCtrl_cls(wxWindow* parent, wxWindowID id, const wxString& text,
                                   const wxPoint& pos, const wxSize& size)
    : TextCtrlEX_cls(parent, id, text, pos, size), m_committed(text) {}

void AtoSTextCtrl_cls::CommitText(bool enterRequested) {
    const wxString text = GetValue();
    if (enterRequested && text != m_committed) QueueEnter();
    m_committed = text;
}
