// The entries commit on Enter, Tab or Space only when their text changed, and an untouched
// entry reads back exactly the value it was given.
#include "tests/support/GuiTestSupport.h"

#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/SpinCtrlEX.h"
#include "common/gui/TextCtrlEX.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace {

// A panel that records the keys its controls queue to it.
struct KeyLog {
    struct Key {
        int code;
        int id;
    };
    std::vector<Key> keys;
    int Count(int code, int id) const {
        int n = 0;
        for (const Key& k : keys) n += k.code == code && k.id == id;
        return n;
    }
};

struct EntryTest : ::testing::Test {
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "entries", wxPoint(20, 20), wxSize(420, 220));
        panel = new wxPanel(frame);
        panel->Bind(wxEVT_CHAR, [this](wxKeyEvent& e) { log.keys.push_back({e.GetKeyCode(), e.GetId()}); });
        box = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(box);
    }
    void Show() {
        panel->Layout();
        frame->Show();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->Raise();
        testsupport::DrainEvents();
    }
    void Focus(wxWindow* w) {
        w->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == w; }, "the focus"));
        testsupport::DrainEvents();
    }
    // A click through the X server in the middle of `w`, as the user gives it the focus;
    // waits until it has the focus and what the click queued has run.
    void ClickInto(wxWindow* w) {
        wxUIActionSimulator sim;
        ASSERT_TRUE(testsupport::ClickForFocus(sim, w));
    }
    void TearDown() override {
        frame->Destroy();
        testsupport::DrainEvents();
    }
    template <class T>
    T* Add(T* w) {
        box->Add(w, 0, wxEXPAND | wxALL, 2);
        return w;
    }
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxBoxSizer* box = nullptr;
    KeyLog log;
};

}  // namespace

TEST_F(EntryTest, UntouchedEntriesReadBackTheirExactValues) {
    // Values worked out by the program carry every digit a double holds; the entry writes
    // them "%g", short enough to read in a narrow field, and keeps the exact value behind.
    struct Case {
        double value;
        const char* shown;
    };
    const Case cases[] = {{0.1, "0.1"},
                          {1234.5678, "1234.57"},
                          {0.29, "0.29"},
                          {1.0 / 3, "0.333333"},
                          {-7.25e-9, "-7.25e-09"},
                          {-11.30235691353567, "-11.3024"},
                          {1.4142135623730951, "1.41421"},
                          {0.35000000000000003, "0.35"},
                          {1.716868093549368e-15, "1.71687e-15"}};
    std::vector<AtofTextCtrl_cls*> entries;
    for (const Case& c : cases) entries.push_back(Add(new AtofTextCtrl_cls(panel, wxID_ANY, c.value)));
    auto* f = Add(new AtofTextCtrl_cls(panel, wxID_ANY, 0.1f));
    Show();
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->GetValue(), cases[i].shown) << cases[i].value;
        EXPECT_EQ(entries[i]->GetDouble(), cases[i].value) << entries[i]->GetValue();
        entries[i]->CommitText(true);  // as Tab does
        EXPECT_EQ(entries[i]->GetDouble(), cases[i].value) << "committed untouched: " << entries[i]->GetValue();
    }
    // Set afresh, the entry writes the new value the same way.
    entries[0]->SetDouble(-11.30235691353567);
    EXPECT_EQ(entries[0]->GetValue(), "-11.3024");
    EXPECT_EQ(entries[0]->GetDouble(), -11.30235691353567);
    entries[0]->SetFloat(1.41421356f);
    EXPECT_EQ(entries[0]->GetValue(), "1.41421");
    EXPECT_EQ(entries[0]->GetFloat(), 1.41421356f);
    EXPECT_EQ(f->GetValue(), "0.1");
    EXPECT_EQ(f->GetFloat(), 0.1f);
    f->CommitText(true);
    testsupport::DrainEvents();
    EXPECT_TRUE(log.keys.empty()) << "an untouched entry queued " << log.keys.size() << " Enter(s)";

    // Typing the same text again reads the same value; other text reads at double precision.
    entries[2]->ChangeValue("0.29 ");
    EXPECT_EQ(entries[2]->GetDouble(), 0.29);
    entries[1]->ChangeValue("1234.5678");
    EXPECT_EQ(entries[1]->GetDouble(), 1234.5678);
}

TEST_F(EntryTest, TabCommitsOnlyAChangedEntryAndMovesOn) {
    auto* a = Add(new AtofTextCtrl_cls(panel, wxID_ANY, 1.5));
    auto* b = Add(new AtofTextCtrl_cls(panel, wxID_ANY, 2.0));
    Show();
    wxUIActionSimulator sim;

    Focus(a);
    sim.Char(WXK_TAB);  // untouched: no commit, focus moves on
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == b; }));
    EXPECT_EQ(log.Count(WXK_RETURN, a->GetId()), 0);

    Focus(a);
    a->SelectAll();
    sim.Text("2.75");
    sim.Char(WXK_TAB);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return log.Count(WXK_RETURN, a->GetId()) == 1; }));
    EXPECT_EQ(a->GetValue(), "2.75");
    EXPECT_EQ(a->GetDouble(), 2.75);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == b; }));

    // Losing the focus hands nothing on; the Tab after the focus came back commits the
    // typed text, and a Tab after that, with nothing typed, queues nothing.
    Focus(a);
    a->SelectAll();
    sim.Text("4");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return a->GetValue() == "4"; }));
    Focus(b);
    testsupport::DrainEvents();
    EXPECT_EQ(log.Count(WXK_RETURN, a->GetId()), 1);
    Focus(a);
    sim.Char(WXK_TAB);
    EXPECT_TRUE(testsupport::WaitFor([&] { return log.Count(WXK_RETURN, a->GetId()) == 2; },
                                     "the Tab to commit the text typed before the focus left"));
    EXPECT_EQ(a->GetDouble(), 4.0);
    Focus(a);
    sim.Char(WXK_TAB);
    testsupport::DrainEvents();
    EXPECT_EQ(log.Count(WXK_RETURN, a->GetId()), 2);
}

TEST_F(EntryTest, EnterIsForwardedAndAnIntEntryClampsFirst) {
    auto* n = Add(new AtoiTextCtrl_cls(panel, wxID_ANY, 5));
    auto* other = Add(new AtoiTextCtrl_cls(panel, wxID_ANY, 0));
    n->SetRange(0, 10);
    Show();
    wxUIActionSimulator sim;
    struct Case {
        const char* typed;
        int key;
        const char* text;
    } cases[] = {
        {"50", WXK_RETURN, "10"},
        {"abc", WXK_TAB, "0"},
        {"-3", WXK_RETURN, "0"},
        {"7", WXK_TAB, "7"},
    };
    int expected = 0;
    for (const Case& c : cases) {
        Focus(n);
        n->SelectAll();
        sim.Text(c.typed);
        sim.Char(c.key);
        ++expected;
        EXPECT_TRUE(testsupport::PumpUntil([&] { return log.Count(WXK_RETURN, n->GetId()) == expected; }))
            << c.typed;
        EXPECT_EQ(n->GetValue(), c.text) << c.typed;
        EXPECT_EQ(n->GetInt(), std::atoi(c.text));
    }
    EXPECT_EQ(log.Count(WXK_RETURN, other->GetId()), 0);
}

TEST_F(EntryTest, TextThatIsNoNumberShowsWhatTheCommitStored) {
    auto* f = Add(new AtofTextCtrl_cls(panel, wxID_ANY, 1.5f));
    auto* n = Add(new AtoiTextCtrl_cls(panel, wxID_ANY, 5));  // no range: no clamping
    Show();
    wxUIActionSimulator sim;
    struct Case {
        wxTextCtrl* entry;
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {
        {f, "abc", "0", 0.0}, {f, "2.5x", "2.5", 2.5}, {f, "1e3", "1e3", 1000.0},
        {f, "-0.25", "-0.25", -0.25}, {n, "abc", "0", 0.0}, {n, "12z", "12", 12.0},
        {n, "7", "7", 7.0},
    };
    for (const Case& c : cases) {
        Focus(c.entry);
        c.entry->SelectAll();
        sim.Text(c.typed);
        sim.Char(WXK_TAB);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() != c.entry; }))
            << c.typed;
        EXPECT_EQ(c.entry->GetValue(), c.shown) << c.typed;
        const double read = c.entry == f ? f->GetDouble() : n->GetInt();
        EXPECT_EQ(read, c.value) << c.typed;
    }
}

TEST_F(EntryTest, SpaceCommitsUnlessSwitchedOff) {
    auto* s = Add(new AtoSTextCtrl_cls(panel, wxID_ANY, "ab"));
    Show();
    wxUIActionSimulator sim;
    Focus(s);
    s->SetInsertionPointEnd();
    sim.Char(' ');
    ASSERT_TRUE(testsupport::PumpUntil([&] { return log.Count(' ', s->GetId()) == 1; }));
    EXPECT_EQ(s->GetValue(), "ab");
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        long from = 0, to = 0;
        s->GetSelection(&from, &to);
        return from == 0 && to == 2;
    })) << "the text is selected after a Space commit";

    s->SetSpaceCommits(false);
    s->SetInsertionPointEnd();
    sim.Char(' ');
    ASSERT_TRUE(testsupport::PumpUntil([&] { return s->GetValue() == "ab "; }));
    EXPECT_EQ(log.Count(' ', s->GetId()), 1);
}

TEST_F(EntryTest, SpinArrowCommitsTypingDoesNotUntilEnter) {
    auto* spin = Add(new AtoiSpinCtrl_cls(panel, wxID_ANY, 3));
    auto* other = Add(new AtoiTextCtrl_cls(panel, wxID_ANY, 0));
    Show();
    EXPECT_EQ(spin->GetMin(), -99999);
    EXPECT_EQ(spin->GetMax(), 99999);
    wxUIActionSimulator sim;
    Focus(spin);
    sim.Char(WXK_UP);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return log.Count(WXK_RETURN, spin->GetId()) == 1; }));
    EXPECT_EQ(spin->GetValue(), 4);

    Focus(spin);
    spin->SetSelection(-1, -1);
    sim.Text("12");
    Focus(other);
    testsupport::DrainEvents();
    EXPECT_EQ(log.Count(WXK_RETURN, spin->GetId()), 1);

    Focus(spin);
    spin->SetSelection(-1, -1);
    sim.Text("15");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return log.Count(WXK_RETURN, spin->GetId()) == 2; }));
    testsupport::DrainEvents();
    EXPECT_EQ(log.Count(WXK_RETURN, spin->GetId()), 2);  // one Enter for one commit
    EXPECT_EQ(spin->GetValue(), 15);
}

TEST_F(EntryTest, ComboIndexFollowsItsOwnList) {
    const wxString choices[] = {"points", "billboards", "spheres"};
    auto* combo = Add(new AtoiComboCtrl_cls(panel, wxID_ANY, "billboards", 3, choices));
    Show();
    EXPECT_EQ(combo->GetIndex(), 1);
    combo->SetIndex(2);
    EXPECT_EQ(combo->GetIndex(), 2);
    combo->SetIndex(7);  // outside the list: unchanged
    combo->SetIndex(-1);
    EXPECT_EQ(combo->GetIndex(), 2);
    combo->Clear();
    EXPECT_EQ(combo->GetIndex(), -1);
    EXPECT_EQ(combo->Count(), 0);
}

TEST_F(EntryTest, TabFollowsTheExplicitTargetsFirst) {
    auto* a = Add(new AtoiTextCtrl_cls(panel, wxID_ANY, 1));
    auto* b = Add(new AtoiTextCtrl_cls(panel, wxID_ANY, 2));
    auto* c = Add(new AtoiTextCtrl_cls(panel, wxID_ANY, 3));
    a->AddForward(b);  // destroyed below: skipped
    a->AddForward(c);
    c->AddBackward(a);
    Show();
    b->Destroy();
    testsupport::DrainEvents();
    wxUIActionSimulator sim;
    Focus(a);
    sim.Char(WXK_TAB);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == c; }));
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == a; }));
    EXPECT_EQ(log.keys.size(), 0u);  // nothing was edited: no commits
}

namespace {

// One kind of entry for the tables below: the control, what it shows at first, and the
// text typed over it.
struct EntryKind {
    const char* name;
    std::function<wxWindow*(wxWindow* parent)> make;
    const char* shown;
    const char* typed;
};

std::vector<EntryKind> EntryKinds() {
    return {
        {"real entry", [](wxWindow* p) { return new AtofTextCtrl_cls(p, wxID_ANY, 20.0); }, "20", "45"},
        {"whole-number entry", [](wxWindow* p) { return new AtoiTextCtrl_cls(p, wxID_ANY, 20); }, "20", "45"},
        {"text entry", [](wxWindow* p) { return new AtoSTextCtrl_cls(p, wxID_ANY, "old"); }, "old", "new"},
        {"spin control", [](wxWindow* p) { return new AtoiSpinCtrl_cls(p, wxID_ANY, 20); }, "20", "45"},
    };
}

wxString TextOf(wxWindow* w) {
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(w)) return spin->GetTextValue();
    return dynamic_cast<wxTextCtrl*>(w)->GetValue();
}

}  // namespace

// Typed 45 over 20, a click elsewhere, a click back and Tab: the Tab hands 45 on, whatever
// the focus did in between.
TEST_F(EntryTest, TabAfterTheFocusLeftAndCameBackCommitsWhatWasTyped) {
    std::vector<EntryKind> kinds = EntryKinds();
    std::vector<wxWindow*> controls;
    for (const EntryKind& k : kinds) controls.push_back(Add(k.make(panel)));
    auto* elsewhere = Add(new AtofTextCtrl_cls(panel, wxID_ANY, 0.5));
    Show();
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive(); }, "the window to become active"));
    wxUIActionSimulator sim;
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        wxWindow* w = controls[i];
        ClickInto(elsewhere);
        ClickInto(w);  // selects the whole text: the typing replaces it
        sim.Text(kinds[i].typed);
        ASSERT_TRUE(testsupport::WaitFor([&] { return TextOf(w) == kinds[i].typed; }, "the typed text"))
            << "the entry shows " << TextOf(w);
        ClickInto(elsewhere);
        ClickInto(w);
        sim.Char(WXK_TAB);
        EXPECT_TRUE(testsupport::WaitFor([&] { return log.Count(WXK_RETURN, w->GetId()) == 1; },
                                         "the Tab to hand the typed text on"));
        EXPECT_EQ(TextOf(w), kinds[i].typed);
        EXPECT_EQ(log.Count(WXK_RETURN, elsewhere->GetId()), 0);
    }
}

// Typed 45 over 20, then another window and back: the entry holds 45 with the caret where
// the typing left it (the next key goes on, it does not replace), and Tab hands 45 on.
TEST_F(EntryTest, ComingBackToTheWindowKeepsTheCaretAndTheTypedText) {
    testsupport::WindowManager wm;
    ASSERT_TRUE(wm.Running());
    std::vector<EntryKind> kinds = EntryKinds();
    std::vector<wxWindow*> controls;
    for (const EntryKind& k : kinds) controls.push_back(Add(k.make(panel)));
    Show();
    ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::IsFramed("entries"); }, "the manager's frame"));
    auto* other = new wxFrame(nullptr, wxID_ANY, "another window", wxPoint(600, 300), wxSize(300, 200));
    auto* otherPanel = new wxPanel(other);
    ASSERT_TRUE(testsupport::ShowAndWait(other));
    wxUIActionSimulator sim;
    // The title bar is the manager's window, which tells the program of no motion: the
    // pointer is waited for where the server has it.
    auto clickAt = [&](const wxPoint& screen) {
        sim.MouseMove(screen);
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxGetMousePosition() == screen; }, "the pointer to get there"));
        sim.MouseClick();
    };
    // Away: a click into the other window; back: a click on this window's title bar.
    auto awayAndBack = [&](wxWindow* w) {
        clickAt(otherPanel->GetScreenRect().GetPosition() + wxPoint(40, 40));
        ASSERT_TRUE(testsupport::WaitFor([&] { return other->IsActive() && !frame->IsActive(); },
                                         "the other window to become active"));
        testsupport::DrainEvents();
        const wxRect outer = frame->GetScreenRect();
        const wxPoint inside = frame->ClientToScreen(wxPoint(0, 0));
        clickAt(wxPoint(outer.x + outer.width / 2, (outer.y + inside.y) / 2));
        ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive() && wxWindow::FindFocus() == w; },
                                         "the entry's window to become active again"));
        testsupport::DrainEvents();
    };
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        wxWindow* w = controls[i];
        const wxString typed = kinds[i].typed;
        ClickInto(controls[(i + 1) % controls.size()]);
        ClickInto(w);  // selects the whole text: the typing replaces it
        sim.Text(typed.utf8_str());
        ASSERT_TRUE(testsupport::WaitFor([&] { return TextOf(w) == typed; }, "the typed text"))
            << "the entry shows " << TextOf(w);
        awayAndBack(w);
        EXPECT_EQ(TextOf(w), typed);
        sim.Char(WXK_TAB);
        EXPECT_TRUE(testsupport::WaitFor([&] { return log.Count(WXK_RETURN, w->GetId()) == 1; },
                                         "the Tab to hand on the text typed before the window switch"));
        EXPECT_EQ(TextOf(w), typed);

        // Once more, and the next key goes on after the typed text.
        ClickInto(controls[(i + 1) % controls.size()]);
        ClickInto(w);
        sim.Text(typed.utf8_str());
        ASSERT_TRUE(testsupport::WaitFor([&] { return TextOf(w) == typed; }, "the typed text"))
            << "the entry shows " << TextOf(w);
        awayAndBack(w);
        sim.Char('7');
        EXPECT_TRUE(testsupport::WaitFor([&] { return TextOf(w) != typed; }, "the key typed after coming back"));
        EXPECT_EQ(TextOf(w), typed + "7") << "the key replaced the typed text instead of going on after it";
    }
    other->Destroy();
}
