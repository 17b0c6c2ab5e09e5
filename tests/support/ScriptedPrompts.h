// Questions to the user answered by the test, and a fixture of a shown frame that takes its
// dialogs' menu posts, for the dialog tests.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/gdicmn.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "common/CommandHistory.h"
#include "common/gui/ColourDialogEX.h"
#include "common/gui/UserPrompts.h"
#include "tests/support/GuiTestSupport.h"

namespace testsupport {

/// Answers yes/no and file questions from presets and records what was asked.
class ScriptedPrompts : public UserPrompts_cls {
public:
    bool yes = false;
    /// When set, answers each yes/no question instead of `yes`.
    std::function<bool(const wxString& caption, const wxString& question)> answer;
    int fileAnswer = wxID_CANCEL;
    wxString filePath;  ///< the path a file question gets with wxID_OK
    std::vector<wxString> questions;         ///< "caption|question" of each yes/no question
    std::vector<FileQuestion> fileQuestions;

    bool AskYesNo(wxWindow*, const wxString& caption, const wxString& question) override {
        questions.push_back(caption + "|" + question);
        return answer ? answer(caption, question) : yes;
    }
    std::vector<wxString> defaultNo;         ///< those of them asked with No as the default
    /// Recorded and answered as AskYesNo, and kept in `defaultNo` too.
    bool AskYesNoDefaultNo(wxWindow* parent, const wxString& caption, const wxString& question) override {
        defaultNo.push_back(caption + "|" + question);
        return AskYesNo(parent, caption, question);
    }
    int PickFile(wxWindow*, const FileQuestion& q, wxString& path) override {
        fileQuestions.push_back(q);
        if (fileAnswer == wxID_OK) path = filePath;
        return fileAnswer;
    }
};

/// While it lives: installed as the prompts, answering colour questions with `answer`
/// (cancelled while it is invalid) and keeping the colour each was preset with in `asked`,
/// with the program's shared colour dialog made over `parent`. Both are undone however the
/// test ends, so that no later test meets a pointer to it.
class ScopedColourAnswer : public UserPrompts_cls {
public:
    explicit ScopedColourAnswer(wxWindow* parent) {
        Install(this);
        GpColourDialogEX = new ColourDialogEX_cls(parent, *wxBLACK);
    }
    ~ScopedColourAnswer() override {
        Install(nullptr);
        delete GpColourDialogEX;
        GpColourDialogEX = nullptr;
    }
    ScopedColourAnswer(const ScopedColourAnswer&) = delete;
    ScopedColourAnswer& operator=(const ScopedColourAnswer&) = delete;

    int PickColour(wxWindow*, const wxColour& initial, bool, wxColour& chosen) override {
        asked = initial;
        if (!answer.IsOk()) return wxID_CANCEL;
        chosen = answer;
        return wxID_OK;
    }

    wxColour answer;
    wxColour asked;
};

/// Fixture: `prompts` installed, modal dialogs answered OK, and a shown `frame` whose menu
/// commands are recorded in `posted`; afterwards the frame goes, the undo history is
/// cleared and the prompts are uninstalled. A test fixture's own SetUp and TearDown call
/// these around their own steps.
class PromptedFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModals();
        SetModalAnswer(wxID_OK);
        UserPrompts_cls::Install(&prompts);
        frame = new wxFrame(nullptr, wxID_ANY, "frame");
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { posted.push_back(e.GetId()); });
        frame->Show();
    }
    void TearDown() override {
        frame->Destroy();
        DrainEvents();
        GoCommandHistory.Clear();
        UserPrompts_cls::Install(nullptr);
    }
    bool Posted(int id) const { return std::find(posted.begin(), posted.end(), id) != posted.end(); }

    ScriptedPrompts prompts;
    wxFrame* frame = nullptr;
    std::vector<int> posted;
};

}  // namespace testsupport
