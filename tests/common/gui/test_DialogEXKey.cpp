// The dialog base and its controller: Esc and Ctrl+W hide a modeless dialog, which reopens
// where it was left; the command bus queues in order.
#include "tests/support/GuiTestSupport.h"

#include "common/gui/DialogControl.h"
#include "common/gui/DialogEXKey.h"
#include "common/gui/WidgetCommon.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

class TestDialog : public wxDialogEXKey {
public:
    TestDialog(wxWindow* parent, const wxPoint& pos, const wxSize& size)
        : wxDialogEXKey(parent, wxID_ANY, "test dialog", pos, size) {
        auto* box = new wxBoxSizer(wxVERTICAL);
        text = new wxTextCtrl(this, wxID_ANY, "x");
        box->Add(text, 0, wxEXPAND | wxALL, 4);
        box->Add(new wxButton(this, wxID_CANCEL, "Calcel"), 0, wxALL, 4);
        SetSizer(box);
    }
    wxTextCtrl* text;
};

class TestController : public DialogControl_cls {
public:
    void CreateGUI(wxWindow* frame) override {
        ++creates;
        SetGUI(new TestDialog(frame, wxPoint(x, y), wxSize(width, height)));
    }
    void UpdateGUI(bool) override { ++updates; }
    int creates = 0;
    int updates = 0;
};

struct Fixture : ::testing::Test {
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(200, 100));
        frame->Show();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override {
        frame->Destroy();
        testsupport::DrainEvents();
    }
    // Shows the controller's dialog and puts the keyboard focus in its text field.
    TestDialog* ShowFocused(TestController& c) {
        c.Show(frame);
        auto* d = static_cast<TestDialog*>(c.dialog);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return d->IsShownOnScreen(); }));
        d->Raise();
        d->text->SetFocus();
        testsupport::DrainEvents();
        return d;
    }
    wxFrame* frame = nullptr;
};

using DialogEXKeyTest = Fixture;

}  // namespace

TEST_F(DialogEXKeyTest, EscAndCtrlWHideAndTheDialogReopensWhereItWasLeft) {
    TestController c;
    c.x = 60;
    c.y = 70;
    c.width = 300;
    c.height = 180;
    struct Case {
        int key;
        int mods;
        wxPoint moveTo;
        wxSize sizeTo;
    } cases[] = {
        {WXK_ESCAPE, wxMOD_NONE, wxPoint(240, 210), wxSize(320, 200)},
        {'W', wxMOD_CONTROL, wxPoint(300, 150), wxSize(280, 220)},
    };
    for (const Case& k : cases) {
        TestDialog* d = ShowFocused(c);
        d->SetSize(k.moveTo.x, k.moveTo.y, k.sizeTo.x, k.sizeTo.y);
        testsupport::DrainEvents();
        const wxPoint where = d->GetPosition();
        const wxSize size = d->GetSize();

        wxUIActionSimulator sim;
        sim.Char(k.key, k.mods);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !d->IsShown(); })) << "key " << k.key;
        EXPECT_EQ(c.x, where.x);
        EXPECT_EQ(c.y, where.y);
        EXPECT_EQ(c.width, size.x);
        EXPECT_EQ(c.height, size.y);

        // Hidden, not destroyed: the same window comes back, refilled, at the stored place.
        const int updates = c.updates;
        c.Show(frame);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return d->IsShownOnScreen(); }));
        testsupport::DrainEvents();
        EXPECT_EQ(c.dialog, d);
        EXPECT_EQ(c.creates, 1);
        EXPECT_EQ(c.updates, updates + 1);
        EXPECT_EQ(d->GetPosition(), where);
        EXPECT_EQ(d->GetSize(), size);
        d->CloseDialog(wxID_CANCEL);
    }
}

// Closed and opened again three times, with a window manager around it and without, a
// dialog comes back at the size it had: as the toolkit first laid it out, and after the user
// made it larger. Sizes are compared once the dialog is on screen and, under a window
// manager, framed.
TEST_F(DialogEXKeyTest, ReopenedThreeTimesADialogKeepsItsSize) {
    struct Case {
        bool windowManager;
        wxSize userSize;  // the inside the user drags it to while first shown; (-1,-1) for none
    } cases[] = {
        {false, wxSize(-1, -1)},
        {false, wxSize(420, 260)},
        {true, wxSize(-1, -1)},
        {true, wxSize(420, 260)},
    };
    std::unique_ptr<testsupport::WindowManager> wm;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.windowManager ? "with" : "without") << " a window manager, size "
                                        << k.userSize.x << "x" << k.userSize.y);
        if (k.windowManager && !wm) {
            wm = std::make_unique<testsupport::WindowManager>();
            ASSERT_TRUE(wm->Running());
        }
        TestController c;
        TestDialog* d = nullptr;
        // On screen: under a window manager once the manager has put its frame around it.
        auto onScreen = [&](const char* what) {
            return testsupport::WaitFor(
                [&] {
                    return d->IsShownOnScreen() && (!k.windowManager || (testsupport::IsFramed("test dialog") &&
                                                                         d->GetSize() != d->GetClientSize()));
                },
                what);
        };
        c.Show(frame);
        d = static_cast<TestDialog*>(c.dialog);
        ASSERT_TRUE(onScreen("the dialog shown"));
        if (k.userSize.x > 0) {
            // The user drags once the dialog has settled: the toolkit's own requests for its
            // first size have reached the X server, or one landing after the drag undoes it.
            ASSERT_TRUE(testsupport::DrainEvents());
            ASSERT_TRUE(testsupport::WaitFor(
                [&] { return testsupport::XWindowSize("test dialog") == d->GetClientSize(); },
                "the X server to hold the size the dialog asked for"));
            ASSERT_TRUE(testsupport::DrainEvents());
            ASSERT_TRUE(testsupport::ResizeFromOutside("test dialog", k.userSize));
            ASSERT_TRUE(testsupport::WaitFor(
                [&] {
                    return d->GetClientSize() == k.userSize &&
                           testsupport::XWindowSize("test dialog") == k.userSize;
                },
                "the user's size"));
        }
        ASSERT_TRUE(testsupport::DrainEvents());
        for (int round = 1; round <= 3; ++round) {
            // The size it has as it closes (read in the same turn: nothing comes between).
            const wxSize outer = d->GetSize();
            const wxSize inner = d->GetClientSize();
            if (k.userSize.x > 0) {
                EXPECT_EQ(inner, k.userSize) << "closing " << round;
            }
            d->CloseDialog(wxID_CANCEL);
            ASSERT_TRUE(testsupport::WaitFor([&] { return !d->IsShown(); }, "the dialog hidden"));
            ASSERT_TRUE(testsupport::DrainEvents());
            c.Show(frame);
            ASSERT_TRUE(onScreen("the dialog shown again"));
            ASSERT_TRUE(testsupport::DrainEvents());
            EXPECT_EQ(d->GetClientSize(), inner) << "opening " << round;
            EXPECT_EQ(d->GetSize(), outer) << "opening " << round;
            // What the X server has on the screen.
            EXPECT_EQ(testsupport::XWindowSize("test dialog"), inner) << "opening " << round;
        }
        d->CloseDialog(wxID_CANCEL);
        ASSERT_TRUE(testsupport::WaitFor([&] { return !d->IsShown(); }, "the dialog hidden"));
        d->Destroy();
        ASSERT_TRUE(testsupport::DrainEvents());
    }
}

// A field draws its selection only while it has the keyboard: the selection goes when a list
// beside it takes the keyboard, by a click or by Tab, as when another field takes it.
TEST_F(DialogEXKeyTest, AFieldDropsItsSelectionWhenAListTakesTheKeyboard) {
    class ListDialog : public wxDialogEXKey {
    public:
        explicit ListDialog(wxWindow* parent) : wxDialogEXKey(parent, wxID_ANY, "list dialog", wxPoint(40, 140)) {
            auto* box = new wxBoxSizer(wxVERTICAL);
            field = new wxTextCtrl(this, wxID_ANY, "1.5");
            box->Add(field, 0, wxEXPAND | wxALL, 4);
            list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(200, 120), wxLC_REPORT | wxBORDER_SUNKEN);
            list->AppendColumn("Data");
            list->InsertItem(0, "x");
            list->InsertItem(1, "y");
            box->Add(list, 1, wxEXPAND | wxALL, 4);
            box->Add(new wxButton(this, wxID_CANCEL, "Calcel"), 0, wxALL, 4);
            SetSizer(box);
            Fit();
        }
        wxTextCtrl* field;
        wxListCtrl* list;
    };
    auto* d = new ListDialog(frame);
    d->Show();
    ASSERT_TRUE(testsupport::WaitOnScreen(d));
    d->Raise();
    ASSERT_TRUE(testsupport::DrainEvents());
    wxUIActionSimulator sim;
    for (const bool byTab : {false, true}) {
        SCOPED_TRACE(byTab ? "Tab" : "a click");
        ASSERT_TRUE(testsupport::ClickForFocus(sim, d->field));
        d->field->SelectAll();
        ASSERT_TRUE(testsupport::HoldsSelection(d->field));
        if (byTab) {
            sim.Char(WXK_TAB);
        } else {
            const wxRect r = d->list->GetScreenRect();
            ASSERT_TRUE(testsupport::MovePointer(sim, wxPoint(r.x + r.width / 2, r.y + r.height - 10)));
            sim.MouseClick();
        }
        // (the list's rows lie in a window of its own, which takes the keyboard)
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                wxWindow* f = wxWindow::FindFocus();
                return f && (f == d->list || f->GetParent() == d->list);
            },
            "the list to take the keyboard"));
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_FALSE(testsupport::HoldsSelection(d->field)) << "the field still draws its selection";
    }
    d->Destroy();
    ASSERT_TRUE(testsupport::DrainEvents());
}

TEST_F(DialogEXKeyTest, CtrlWNeedsCtrlAloneAndAnOpenCloseId) {
    TestController c;
    struct Case {
        int key;
        int mods;
        int closeId;
        bool hides;
    } cases[] = {
        {'W', wxMOD_CONTROL | wxMOD_SHIFT, wxID_CANCEL, false},
        {'W', wxMOD_ALT, wxID_CANCEL, false},
        {'W', wxMOD_CONTROL, wxID_NONE, false},
        {WXK_ESCAPE, wxMOD_NONE, wxID_NONE, true},
        {'W', wxMOD_CONTROL, wxID_OK, true},
    };
    for (const Case& k : cases) {
        TestDialog* d = ShowFocused(c);
        d->SetCloseId(k.closeId);
        wxUIActionSimulator sim;
        sim.Char(k.key, k.mods);
        if (k.hides) {
            EXPECT_TRUE(testsupport::PumpUntil([&] { return !d->IsShown(); })) << k.key << "/" << k.mods;
        } else {
            testsupport::DrainEvents();
            EXPECT_TRUE(d->IsShown()) << k.key << "/" << k.mods << "/" << k.closeId;
        }
        d->CloseDialog(wxID_CANCEL);
        testsupport::DrainEvents();
    }
}

TEST_F(DialogEXKeyTest, ShowingAShownDialogRaisesWithoutRefilling) {
    TestController c;
    ShowFocused(c);
    const int updates = c.updates;
    c.Show(frame);
    EXPECT_EQ(c.updates, updates);
    EXPECT_EQ(c.creates, 1);
    // A modal run of a dialog already shown modelessly does not start.
    EXPECT_FALSE(c.RunModal(frame));
    EXPECT_EQ(c.updates, updates);
    c.dialog->CloseDialog(wxID_CANCEL);
}

TEST_F(DialogEXKeyTest, RunModalIsTrueOnlyForOk) {
    TestController c;
    testsupport::SetModalAnswer(wxID_OK);
    EXPECT_TRUE(c.RunModal(frame));
    testsupport::SetModalAnswer(wxID_CANCEL);
    EXPECT_FALSE(c.RunModal(frame));
    EXPECT_EQ(c.creates, 1);
    EXPECT_EQ(c.updates, 2);
    testsupport::ResetModals();
}

TEST_F(DialogEXKeyTest, OtherKeysOnTheDialogReachTheShortcuts) {
    struct Recorder : ShortcutForwarder_cls {
        void ForwardKey(int code, int mods) override { keys.push_back({code, mods}); }
        std::vector<std::pair<int, int>> keys;
    } recorder;
    ShortcutForwarder_cls::Install(&recorder);
    TestController c;
    c.CreateGUI(frame);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'Z';
    key.m_controlDown = true;
    key.SetId(c.dialog->GetId());
    c.dialog->GetEventHandler()->ProcessEvent(key);
    ShortcutForwarder_cls::Install(nullptr);
    ASSERT_EQ(recorder.keys.size(), 1u);
    EXPECT_EQ(recorder.keys[0], std::make_pair(int('Z'), 2));
    c.dialog->Destroy();
}

TEST_F(DialogEXKeyTest, PostedCommandsArriveLaterAndInOrder) {
    std::vector<int> seen;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { seen.push_back(e.GetId()); });
    WidgetCommon_cls::PostMenuCommand(frame, 6018);
    WidgetCommon_cls::PostMenuCommand(frame, 6017);
    EXPECT_TRUE(seen.empty());  // queued, not handled inside the posting code
    ASSERT_TRUE(testsupport::PumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<int>{6018, 6017}));

    // A dialog reaches the frame that owns it.
    TestController c;
    c.CreateGUI(frame);
    std::vector<int> buttons;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { buttons.push_back(e.GetId()); });
    WidgetCommon_cls::PostEventToOwner(static_cast<TestDialog*>(c.dialog)->text, wxEVT_BUTTON, 6035);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !buttons.empty(); }));
    EXPECT_EQ(buttons[0], 6035);
    c.dialog->Destroy();
}

// Shown again, a dialog gives the keyboard to the control that had it when it was hidden,
// unless that control was disabled or hidden meanwhile: then to its first control that
// takes keys ("Calcel" after the field). Typed keys never go to a control the user cannot use.
TEST_F(DialogEXKeyTest, AControlDisabledOrHiddenWhileItsDialogWasHiddenIsNotGivenTheKeyboard) {
    TestController c;
    for (const bool disable : {true, false}) {
        SCOPED_TRACE(disable ? "disabled" : "hidden");
        TestDialog* d = ShowFocused(c);
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == d; },
                                         "the dialog to hold the keyboard"));
        wxUIActionSimulator sim;
        ASSERT_TRUE(testsupport::ClickForFocus(sim, d->text));
        d->CloseDialog(wxID_CANCEL);
        testsupport::DrainEvents();
        if (disable)
            d->text->Disable();
        else
            d->text->Hide();
        c.Show(frame);
        ASSERT_TRUE(testsupport::WaitFor([&] { return d->IsShownOnScreen(); }, "the dialog to show again"));
        wxWindow* cancel = d->FindWindow(wxID_CANCEL);
        EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == cancel; }, "\"Calcel\" to have the keyboard"))
            << "the keyboard is on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetLabel() : wxString("nothing"));
        d->text->Enable();
        d->text->Show();
        d->CloseDialog(wxID_CANCEL);
        testsupport::DrainEvents();
    }
}
