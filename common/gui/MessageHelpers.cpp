// The program's message boxes.
#include "common/gui/MessageHelpers.h"

#include "common/gui/MessageDialogEX.h"
#include "common/gui/UserPrompts.h"
#include "platform/FileNumbers.h"

#include <wx/msgdlg.h>

#include <cstdio>
#include <cstdlib>

void ShowMessageBox(wxWindow* parent, const wxString& text, const wxString& caption) {
    // Through MessageDialogEX_cls the box is never narrower than its caption needs; the answer of
    // an OK-only box is dropped.
    MessageDialogEX_cls box(parent, text, caption, wxOK);
    box.ShowModal();
}

void ShowNarrowMessage(wxWindow* parent, const std::string& caption, const std::string& text) {
    // Narrow texts are UTF-8 here (the program's own and decoded file texts alike); an
    // invalid sequence falls back to the current locale's conversion.
    auto wide = [](const std::string& s) {
        wxString w = wxString::FromUTF8(s.data(), s.size());
        // FromUTF8 gives an empty string for bytes that are not valid UTF-8; the non-empty test
        // tells that apart from an empty input, which needs no second try.
        if (w.empty() && !s.empty()) w = wxString(s.c_str(), wxConvLocal);
        return w;
    };
    // The order flips here: this function takes the caption first, ShowMessageBox the text first.
    ShowMessageBox(parent, wide(text), wide(caption));
}

void ShowFatalErrorAndExit(wxWindow* parent, const std::string& caption, const std::string& text) {
    ShowNarrowMessage(parent, std::string(caption), std::string(text));
    // std::_Exit runs no exit handlers and does not flush stdio, so buffered output must be
    // written now or it is lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // Nothing more may run: windows, threads and statics are left to the system. The
    // failure is reported to whoever started the program.
    std::_Exit(1);
}

wxString BreakLongLines(const wxString& text, size_t width) {
    // With width 0 every cut would be 0, so the inner loop would never shorten the line and would
    // never end; the floor prevents that.
    if (width < 2) width = 2;
    wxString out;
    size_t lineStart = 0;
    // The test uses <= so an empty text, or the empty piece after a trailing '\n', still passes
    // once, and that '\n' is kept.
    while (lineStart <= text.length()) {
        size_t end = text.find('\n', lineStart);
        if (end == wxString::npos) end = text.length();
        wxString line = text.Mid(lineStart, end - lineStart);
        while (line.length() > width) {
            // A break after a '/' or a blank in the last third of the piece keeps names whole.
            size_t cut = width;
            // With width 10 the loop looks at positions 9 down to 7: in "aaaaaaa/bbbbbb" the '/'
            // at 7 gives a cut of 8, so "aaaaaaa/" then "bbbbbb"; with no '/' or blank there, the
            // cut falls at 10.
            for (size_t k = width; k > width * 2 / 3; --k) {
                if (line[k - 1] == '/' || line[k - 1] == ' ') {
                    cut = k;
                    break;
                }
            }
            out += line.Left(cut) + "\n";
            line = line.Mid(cut);
        }
        out += line;
        // The last piece gets no '\n' after it, so the output ends the way the input does.
        if (end == text.length()) break;
        out += "\n";
        lineStart = end + 1;
    }
    return out;
}

bool AskYesNo(wxWindow* parent, const wxString& caption, const wxString& question) {
    return UserPrompts_cls::Current().AskYesNo(parent, caption, question);
}

bool AskYesNoDefaultNo(wxWindow* parent, const wxString& caption, const wxString& question) {
    return UserPrompts_cls::Current().AskYesNoDefaultNo(parent, caption, question);
}

bool AskYesNo(wxWindow* parent, const wxChar* caption, const wxChar* question) {
    return AskYesNo(parent, wxString(caption ? caption : wxT("")),
                    wxString(question ? question : wxT("")));
}

// Each number is turned into text here, through the platform formatters, whose UTF-8 output is
// then widened.
MessageArg::MessageArg(int v) : text(wxString::FromUTF8(platform::FormatInt(v))) {}
MessageArg::MessageArg(long v) : text(wxString::FromUTF8(platform::FormatInt(v))) {}
MessageArg::MessageArg(long long v) : text(wxString::FromUTF8(platform::FormatInt(v))) {}
MessageArg::MessageArg(unsigned v) : text(wxString::FromUTF8(platform::FormatUInt(v))) {}
MessageArg::MessageArg(unsigned long v) : text(wxString::FromUTF8(platform::FormatUInt(v))) {}
MessageArg::MessageArg(unsigned long long v) : text(wxString::FromUTF8(platform::FormatUInt(v))) {}
MessageArg::MessageArg(double v) : text(wxString::FromUTF8(platform::FormatG(v, 6))) {}

wxString FormatMessageText(const wxString& pattern, std::initializer_list<MessageArg> args) {
    wxString out;
    auto next = args.begin();
    for (auto it = pattern.begin(); it != pattern.end(); ++it) {
        const wxUniChar c = *it;
        auto following = it + 1;
        // Only "{{" is an escape; a lone or doubled '}' is copied as it is. With pattern "{{} = {}
        // of {}" and the single argument 3, the result is "{} = 3 of {}", because the last "{}"
        // finds no argument left and falls to the copy branch.
        if (c == '{' && following != pattern.end() && *following == '{') {
            out += '{';
            ++it;
        } else if (c == '{' && following != pattern.end() && *following == '}' && next != args.end()) {
            out += next->text;
            ++next;
            ++it;
        } else {
            out += c;
        }
    }
    return out;
}

void ShowFormattedMessage(const wxString& caption, const wxString& pattern,
                          std::initializer_list<MessageArg> args) {
    ShowMessageBox(nullptr, FormatMessageText(pattern, args), caption);
}
