// The real yes/no box, answered with the keyboard and the window manager's close as a user
// answers it: only Yes (clicked, or Return on the default button) says yes; Escape and the
// close box say no, whatever the question.
#include "tests/support/GuiTestSupport.h"

#include "common/gui/MessageHelpers.h"
#include "common/gui/UserPrompts.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>

namespace {

enum class Answer { Escape, Return, ReturnOnNo, CloseBox, ClickYes, ClickNo };

const char* AnswerName(Answer a) {
    switch (a) {
        case Answer::Escape: return "Escape";
        case Answer::Return: return "Return";
        case Answer::ReturnOnNo: return "Return with No focused";
        case Answer::CloseBox: return "the close box";
        case Answer::ClickYes: return "a click on Yes";
        case Answer::ClickNo: return "a click on No";
    }
    return "?";
}

wxDialog* ModalBox() {
    for (wxWindow* w : wxTopLevelWindows) {
        auto* d = dynamic_cast<wxDialog*>(w);
        if (d && d->IsModal()) return d;
    }
    return nullptr;
}

// Inside the box's modal loop: once it is on screen, gives it the keyboard and answers it.
// `failure` says what went wrong when the box could not be answered; the box is then ended
// with a code no answer gives, so the test neither blocks nor passes by accident.
struct Answerer {
    explicit Answerer(Answer a) : answer(a) {
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnWatchdog(); });
    }
    Answer answer;
    std::string failure;
    bool answered = false;
    wxStopWatch watch;
    wxTimer watchdog;

    void Poll() {
        wxDialog* box = ModalBox();
        if (!box || !box->IsShownOnScreen()) {
            if (watch.Time() > 20000) {
                failure = "the box never showed";
                if (box) box->EndModal(wxID_ABORT);
                return;
            }
            wxMilliSleep(2);
            wxTheApp->CallAfter([this] { Poll(); });
            return;
        }
        Act(*box);
        // An answer ends the box; one that leaves it open fails (checked once, later: a
        // poll queued again and again would hold back the events the answer sends).
        if (answered) watchdog.StartOnce(20000);
    }

    void OnWatchdog() {
        if (wxDialog* box = ModalBox()) {
            failure = std::string("the box stayed open after ") + AnswerName(answer);
            box->EndModal(wxID_ABORT);
        }
    }

    void Act(wxDialog& box) {
        auto* yes = dynamic_cast<wxButton*>(box.FindWindow(wxID_YES));
        auto* no = dynamic_cast<wxButton*>(box.FindWindow(wxID_NO));
        if (!yes || !no) {
            failure = "the box has no Yes and No buttons";
            box.EndModal(wxID_ABORT);
            return;
        }
        wxUIActionSimulator sim;
        if (answer == Answer::CloseBox) {
            box.Close();  // what GTK does on the window manager's delete request
            answered = true;
            return;
        }
        wxButton* target = (answer == Answer::ReturnOnNo || answer == Answer::ClickNo) ? no : yes;
        const bool click = answer == Answer::ClickYes || answer == Answer::ClickNo;
        box.Raise();
        if (answer == Answer::ReturnOnNo) no->SetFocus();
        // Without a window manager the keys go to the window under the pointer.
        const wxRect r = target->GetScreenRect();
        if (!testsupport::MovePointer(sim, r.GetPosition() + wxPoint(r.width / 2, r.height / 2))) {
            failure = "the pointer did not reach the box";
            box.EndModal(wxID_ABORT);
            return;
        }
        if (answer == Answer::ReturnOnNo &&
            !testsupport::PumpUntil([&] { return wxWindow::FindFocus() == no; }, 20000)) {
            failure = "No never had the focus";
            box.EndModal(wxID_ABORT);
            return;
        }
        if (click)
            sim.MouseClick();
        else
            sim.Char(answer == Answer::Escape ? WXK_ESCAPE : WXK_RETURN);
        answered = true;
    }
};

// The questions the program asks, as its callers word them.
const struct Question {
    const char* caption;
    const char* text;
} kQuestions[] = {
    {"Query", "Really Quit ?"},
    {"Inquery", "Set to default ?"},
    {"Sequence Format error", "Not Sequence. Append 4-digit tag ?"},
    {"Output .pov file", "No Light"},
    {"Image Sequence", "Items are shown. Hide them ?"},
};

}  // namespace

TEST(AskYesNo, EscapeAndTheCloseBoxSayNoOnlyYesSaysYes) {
    struct Case {
        Answer answer;
        bool yes;
    } const cases[] = {
        {Answer::Escape, false},     {Answer::CloseBox, false}, {Answer::Return, true},
        {Answer::ReturnOnNo, false}, {Answer::ClickNo, false},  {Answer::ClickYes, true},
    };
    testsupport::SetModalAnswer(wxID_NONE);  // the box really runs
    for (const Question& q : kQuestions) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(q.text) + " / " + AnswerName(c.answer));
            Answerer answerer(c.answer);
            wxTheApp->CallAfter([&answerer] { answerer.Poll(); });
            const bool said = AskYesNo(nullptr, wxString(q.caption), wxString(q.text));
            answerer.watchdog.Stop();
            testsupport::DrainEvents();  // the answerer's last calls run while it lives
            ASSERT_EQ(answerer.failure, "");
            ASSERT_TRUE(answerer.answered);
            EXPECT_EQ(said, c.yes);
        }
    }
    testsupport::ResetModals();
}

// A question whose Yes loses something (another program's save) has No as its default:
// Return says No as Escape and the close box do; only a click on Yes says Yes.
TEST(AskYesNo, ReturnSaysNoWhereNoIsTheDefault) {
    struct Case {
        Answer answer;
        bool yes;
    } const cases[] = {
        {Answer::Return, false}, {Answer::Escape, false}, {Answer::CloseBox, false},
        {Answer::ClickNo, false}, {Answer::ClickYes, true},
    };
    testsupport::SetModalAnswer(wxID_NONE);  // the box really runs
    for (const Case& c : cases) {
        SCOPED_TRACE(AnswerName(c.answer));
        Answerer answerer(c.answer);
        wxTheApp->CallAfter([&answerer] { answerer.Poll(); });
        const bool said = AskYesNoDefaultNo(nullptr, "Save Project",
                                            "\"/tmp/shared.ptp\"\nhas changed on disk since this program opened or saved it.");
        answerer.watchdog.Stop();
        testsupport::DrainEvents();
        ASSERT_EQ(answerer.failure, "");
        ASSERT_TRUE(answerer.answered);
        EXPECT_EQ(said, c.yes);
    }
    testsupport::ResetModals();
}
