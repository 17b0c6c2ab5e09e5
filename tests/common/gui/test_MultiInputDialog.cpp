// The editor dialog driven like a user drives it: typed Enter, Tab and Space, clicks and
// drags on a dialog that holds every item kind, each edit one undo step; OK on an
// untouched dialog changes nothing.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/CommandHistory.h"
#include "common/EntryNumber.h"
#include "common/gui/DualSlider.h"
#include "common/gui/IconSelector.h"
#include "common/gui/MultiInputDialog.h"

using testsupport::Pump;
using testsupport::PumpUntil;

namespace {

// Every variable the dialog binds. The doubles hold values whose "%g" text or slider grid
// would not read back exactly.
struct Bound {
    int integer = 5;
    int spin = 3;
    int intSlider = 10;
    float floatText = 0.29f;
    float floatSlider = 0.29f;
    double doubleText = 0.1;
    // "%g" prints six significant digits, so 1234.5678 would show as 1234.57; the value must
    // survive even though its text does not match it.
    double doubleText2 = 1234.5678;
    // With 100 positions per unit, 0.2875 lands at position 28.75, which no slider position can
    // hold.
    double doubleSlider = 0.2875;  // between two slider positions
    bool check = false;
    // The display item only shows this value; it is never written back.
    int display = 7;
    unsigned combo = 1;
    unsigned uintSpin = 4;
    wxString text = "abc";
    double dual[2] = {0.25, 0.75};
    unsigned icon = 0;
    wxString caption = "caption";
    int groupInt = 11;
    bool groupCheck = true;
};

// Exact == on the floats and doubles is deliberate: a value sent through text or a slider and back
// must come out bit for bit the same.
bool Same(const Bound& a, const Bound& b) {
    return a.integer == b.integer && a.spin == b.spin && a.intSlider == b.intSlider &&
           a.floatText == b.floatText && a.floatSlider == b.floatSlider &&
           a.doubleText == b.doubleText && a.doubleText2 == b.doubleText2 &&
           a.doubleSlider == b.doubleSlider && a.check == b.check && a.display == b.display &&
           a.combo == b.combo && a.uintSpin == b.uintSpin && a.text == b.text &&
           a.dual[0] == b.dual[0] && a.dual[1] == b.dual[1] && a.icon == b.icon &&
           a.caption == b.caption && a.groupInt == b.groupInt && a.groupCheck == b.groupCheck;
}

// Four solid 16x16 colours give the icon selector distinct images to click.
std::vector<wxBitmap> FourIcons() {
    std::vector<wxBitmap> icons;
    const wxColour colours[4] = {*wxRED, *wxGREEN, *wxBLUE, *wxBLACK};
    for (const auto& c : colours) {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), c.Red(), c.Green(), c.Blue());
        icons.emplace_back(image);
    }
    return icons;
}

// Drives a dialog as the user does: clicks, drags and typing through the X server.
class DrivenDialog : public ::testing::Test {
protected:
    // The simulator moves the pointer in screen coordinates, so client points are converted first.
    wxPoint ScreenPoint(wxWindow* w, int x, int y) { return w->ClientToScreen(wxPoint(x, y)); }
    wxPoint Centre(wxWindow* w) {
        const wxSize s = w->GetClientSize();
        return ScreenPoint(w, s.x / 2, s.y / 2);
    }

    // Events are drained after the click so its handlers have run before the caller checks
    // anything.
    void Click(const wxPoint& at) {
        EXPECT_TRUE(testsupport::MovePointer(sim, at));
        sim.MouseClick();
        testsupport::DrainEvents();
    }

    // The pointer moves in six equal steps between press and release, so the control gets motion
    // events; at k = 6 the integer arithmetic lands exactly on `to`.
    void Drag(const wxPoint& from, const wxPoint& to) {
        EXPECT_TRUE(testsupport::MovePointer(sim, from));
        sim.MouseDown();
        testsupport::DrainEvents();
        for (int k = 1; k <= 6; ++k) {
            EXPECT_TRUE(testsupport::MovePointer(sim, from + (to - from) * k / 6));
        }
        sim.MouseUp();
        testsupport::DrainEvents();
    }

    // Gives `w` the focus, types `text` over what it shows, then presses `key`.
    void TypeInto(wxWindow* w, const wxString& text, int key) {
        // Focus may land on a child of `w`, such as the text part of a spin control, so that also
        // counts.
        w->SetFocus();
        EXPECT_TRUE(testsupport::WaitFor([&] {
            wxWindow* f = wxWindow::FindFocus();
            return f && (f == w || f->GetParent() == w);
        }, "the focus"));
        // Selecting everything first makes the typed text replace the old value instead of joining
        // it.
        if (auto* t = dynamic_cast<wxTextCtrl*>(w)) t->SelectAll();
        if (auto* s = dynamic_cast<wxSpinCtrl*>(w)) s->SetSelection(-1, -1);
        testsupport::DrainEvents();
        sim.Text(text.utf8_str());
        testsupport::DrainEvents();
        // Enter, Tab and Space commit the entry; WXK_END only moves the caret, leaving the text
        // typed but not committed; Escape closes the dialog.
        sim.Char(key);
        testsupport::DrainEvents();
    }

    wxUIActionSimulator sim;
};

// A dialog with every item kind, shown modelessly so that the simulator can drive it.
class EveryKindDialog : public DrivenDialog {
protected:
    void SetUp() override {
        // History starts empty, so cursor and size checks count only this test's steps.
        GoCommandHistory.Clear();
        icons = FourIcons();
        host = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(900, 0), wxSize(200, 80));
        host->Show();
        dialog = new MultiInputDialog_cls(nullptr, host, wxID_ANY, "every kind", wxPoint(20, 20));
        MultiInputPanel_cls* p = dialog->panel;
        p->labelWidth = 90;
        p->defaultControlWidth = 220;
        idx.integer = dialog->AddItem(MI_INT_TEXT, &b.integer, "int");
        idx.spin = dialog->AddItem(MI_INT_SPIN, &b.spin, "spin");
        idx.intSlider = dialog->AddItem(MI_INT_SLIDER, &b.intSlider, "int slider");
        // The range is given in slider positions plus positions per unit: 0..200 at 100 per unit
        // spans 0.0 to 2.0, and 0..100 at 1 spans 0 to 100.
        dialog->SetItemRange(MI_LAST_ITEM, 0, 100, 1);
        idx.floatText = dialog->AddItem(MI_FLOAT_TEXT, &b.floatText, "float");
        idx.floatSlider = dialog->AddItem(MI_FLOAT_SLIDER, &b.floatSlider, "float slider");
        dialog->SetItemRange(MI_LAST_ITEM, 0, 200, 100);
        idx.doubleText = dialog->AddItem(MI_DOUBLE_TEXT, &b.doubleText, "double");
        idx.doubleText2 = dialog->AddItem(MI_DOUBLE_TEXT, &b.doubleText2, "double 2");
        idx.doubleSlider = dialog->AddItem(MI_DOUBLE_SLIDER, &b.doubleSlider, "double slider");
        dialog->SetItemRange(MI_LAST_ITEM, 0, 200, 100);
        idx.check = dialog->AddItem(MI_CHECKBOX, &b.check, "check");
        idx.display = dialog->AddItem(MI_INT_DISPLAY, &b.display, "display");
        const wxString choices[3] = {"zero", "one", "two"};
        idx.combo = dialog->AddChoiceItem(MI_COMBO, &b.combo, 3, choices, "combo");
        idx.uintSpin = dialog->AddItem(MI_UINT_SPIN, &b.uintSpin, "uint spin");
        idx.text = dialog->AddItem(MI_STRING_TEXT, &b.text, "text");
        idx.dual = dialog->AddItem(MI_DUAL_SLIDER, b.dual, "range");
        // The range slider spans 0.0 to 1.0, matching its 0.25 and 0.75.
        dialog->SetItemRange(MI_LAST_ITEM, 0, 100, 100);
        idx.icon = dialog->AddItem(MI_ICON_SELECTOR, &b.icon, "icons");
        // The selector keeps a pointer to `icons`, a fixture member that lives as long as the
        // dialog.
        p->GetLastItem().icons = &icons;
        custom = new wxPanel(p, wxID_ANY, wxDefaultPosition, wxSize(40, 20));
        idx.custom = dialog->AddItem(MI_CUSTOM, custom, "custom");
        idx.caption = dialog->AddItem(MI_STATIC_TEXT, &b.caption, "static");
        // Id 7001 is the id the button-click test listens for.
        idx.button = p->AddUnboundItem(7001, "Press", MI_BUTTON);
        // The group is given the count 2, matching the two items added right after it.
        int two = 2;
        idx.group = dialog->AddItem(MI_GROUP, &two, "group");
        idx.groupInt = dialog->AddItem(MI_INT_TEXT, &b.groupInt, "");
        idx.groupCheck = dialog->AddItem(MI_CHECKBOX, &b.groupCheck, "member");
        // Layout runs once all items are added; the dialog is shown modelessly and waited on,
        // because simulated input only reaches a window that is on screen.
        dialog->BuildAndLayout();
        dialog->Show();
        ASSERT_TRUE(PumpUntil([&] { return dialog->IsShownOnScreen(); }));
        // Raising the dialog keeps the host frame from catching clicks meant for it.
        dialog->Raise();
        testsupport::DrainEvents();
    }

    void TearDown() override {
        // Destroy is deferred, so events are drained to let it finish before the history is
        // cleared.
        if (dialog) dialog->Destroy();
        host->Destroy();
        testsupport::DrainEvents();
        GoCommandHistory.Clear();
    }

    // Maps an item index, as returned by AddItem, to its widget.
    wxWindow* Control(int index) { return dialog->panel->GetItemControl(index); }

    struct Indexes {
        int integer, spin, intSlider, floatText, floatSlider, doubleText, doubleText2,
            doubleSlider, check, display, combo, uintSpin, text, dual, icon, custom, caption,
            button, group, groupInt, groupCheck;
    } idx{};

    Bound b;
    std::vector<wxBitmap> icons;
    wxFrame* host = nullptr;
    MultiInputDialog_cls* dialog = nullptr;
    wxPanel* custom = nullptr;
};

// An untouched OK must add no undo step and send no MIE_VALUE_CHANGED notice.
TEST_F(EveryKindDialog, OkOnAnUntouchedDialogChangesNothing) {
    const Bound before = b;
    const size_t steps = GoCommandHistory.Size();
    int valueChanged = 0;
    dialog->notifier->Register([&](void*, void*) { ++valueChanged; }, MIE_VALUE_CHANGED);

    Click(Centre(dialog->okButton));
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    EXPECT_TRUE(Same(b, before)) << "0.1, 1234.5678, 0.29 and an off-grid slider value must survive OK untouched; got "
                                 << b.doubleText << " " << b.doubleText2 << " " << b.doubleSlider
                                 << " " << b.floatSlider;
    EXPECT_EQ(GoCommandHistory.Size(), steps);
    EXPECT_EQ(valueChanged, 0);
}

TEST_F(EveryKindDialog, EachEditIsOneUndoStepAndUndoRestoresIt) {
    // Each edit: what the user does, and what it must have changed.
    struct Edit {
        const char* what;
        std::function<void()> act;
        std::function<bool(const Bound&)> changed;
    };
    const std::vector<Edit> edits = {
        {"int entry, Enter", [&] { TypeInto(Control(idx.integer), "42", WXK_RETURN); },
         [](const Bound& v) { return v.integer == 42; }},
        {"double entry, Tab", [&] { TypeInto(Control(idx.doubleText), "2.5", WXK_TAB); },
         [](const Bound& v) { return v.doubleText == 2.5; }},
        {"float entry, Enter", [&] { TypeInto(Control(idx.floatText), "0.125", WXK_RETURN); },
         [](const Bound& v) { return v.floatText == 0.125f; }},
        {"text entry, Space", [&] { TypeInto(Control(idx.text), "xyz", WXK_SPACE); },
         [](const Bound& v) { return v.text == "xyz"; }},
        {"spin, Enter", [&] { TypeInto(Control(idx.spin), "17", WXK_RETURN); },
         [](const Bound& v) { return v.spin == 17; }},
        {"uint spin, Tab", [&] { TypeInto(Control(idx.uintSpin), "9", WXK_TAB); },
         [](const Bound& v) { return v.uintSpin == 9u; }},
        {"check box click",
         [&] {
             wxWindow* box = Control(idx.check);
             Click(ScreenPoint(box, 8, box->GetClientSize().y / 2));
         },
         [](const Bound& v) { return v.check; }},
        {"combo, arrow key",
         [&] {
             wxWindow* combo = Control(idx.combo);
             combo->SetFocus();
             testsupport::DrainEvents();
             // Down moves the combo from choice 1 to choice 2.
             sim.Char(WXK_DOWN);
             testsupport::DrainEvents();
         },
         [](const Bound& v) { return v.combo == 2u; }},
        {"icon strip click",
         [&] {
             wxWindow* strip = Control(idx.icon);
             // x = 50 is the middle of the third 20-pixel cell, so icon index 2 is expected.
             Click(ScreenPoint(strip, 2 * 20 + 10, strip->GetClientSize().y / 2));
         },
         [](const Bound& v) { return v.icon == 2u; }},
        {"int slider drag",
         [&] {
             wxWindow* s = Control(idx.intSlider);
             const wxSize z = s->GetClientSize();
             // On the 0..100 slider the drag runs from about 10 to 70 percent; > 40 leaves room
             // for the thumb's margins.
             Drag(ScreenPoint(s, z.x / 10, z.y / 2), ScreenPoint(s, z.x * 7 / 10, z.y / 2));
         },
         [](const Bound& v) { return v.intSlider > 40; }},
        {"double slider drag",
         [&] {
             wxWindow* s = Control(idx.doubleSlider);
             const wxSize z = s->GetClientSize();
             // On the 0.0 to 2.0 slider, 20 to 80 percent should end near 1.6, so > 1.0 allows
             // slack.
             Drag(ScreenPoint(s, z.x * 2 / 10, z.y / 2), ScreenPoint(s, z.x * 8 / 10, z.y / 2));
         },
         [](const Bound& v) { return v.doubleSlider > 1.0; }},
        {"range slider drag of the low thumb",
         [&] {
             auto* s = static_cast<DualSlider_cls*>(Control(idx.dual));
             const int y = s->GetClientSize().y / 2;
             // The drag starts on the low thumb's current column and ends at position 50, a value
             // of 0.5; the high thumb must keep 0.75.
             Drag(ScreenPoint(s, s->ColumnOf(s->GetPosition(0)), y),
                  ScreenPoint(s, s->ColumnOf(50), y));
         },
         [](const Bound& v) { return v.dual[0] > 0.4 && v.dual[1] == 0.75; }},
    };

    // states[0] is the start; states[k + 1] is the state after edit k.
    std::vector<Bound> states{b};
    for (const Edit& e : edits) {
        const uint32_t cursor = GoCommandHistory.Cursor();
        e.act();
        EXPECT_TRUE(PumpUntil([&] { return e.changed(b); }, 20000)) << e.what;
        // Each edit must advance the cursor, and an open block depth would mean a grouped step was
        // never closed.
        EXPECT_GT(GoCommandHistory.Cursor(), cursor) << e.what << ": no undo step";
        EXPECT_EQ(GoCommandHistory.BlockDepth(), 0) << e.what << ": a block stayed open";
        states.push_back(b);
    }
    EXPECT_EQ(b.display, 7) << "the display item is never committed";

    // One Undo per edit, newest first, each back to the state before that edit.
    for (size_t k = edits.size(); k-- > 0;) {
        GoCommandHistory.Undo();
        EXPECT_TRUE(Same(b, states[k])) << "undo of: " << edits[k].what;
    }
    // Every step is undone, and the history was cleared in SetUp, so the cursor is back at 0.
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);

    // Refreshed from the restored variables, OK finds nothing to commit.
    dialog->UpdateWidgets(MI_ALL_ITEMS);
    const size_t steps = GoCommandHistory.Size();
    Click(Centre(dialog->okButton));
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    EXPECT_TRUE(Same(b, states[0]));
    EXPECT_EQ(GoCommandHistory.Size(), steps);
}

TEST_F(EveryKindDialog, OkCommitsTypedTextWithoutEnterAsOneStep) {
    // The text is typed but not committed, so the variable keeps its value until OK.
    TypeInto(Control(idx.doubleText2), "3.75", WXK_END);  // typed, not committed
    EXPECT_EQ(b.doubleText2, 1234.5678);
    const uint32_t cursor = GoCommandHistory.Cursor();
    Click(Centre(dialog->okButton));
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    EXPECT_EQ(b.doubleText2, 3.75);
    // OK commits the pending text as exactly one undo step.
    EXPECT_EQ(GoCommandHistory.Cursor(), cursor + 1);
    GoCommandHistory.Undo();
    EXPECT_EQ(b.doubleText2, 1234.5678);
}

TEST_F(EveryKindDialog, CancelCommitsNothing) {
    TypeInto(Control(idx.integer), "99", WXK_END);
    Click(Centre(dialog->cancelButton));
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    // Cancel drops the typed "99" and records no step.
    EXPECT_EQ(b.integer, 5);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}

TEST_F(EveryKindDialog, EscapeCommitsNothing) {
    TypeInto(Control(idx.integer), "99", WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    EXPECT_EQ(b.integer, 5);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}

// One click must reach both the notifier callback registered for id 7001 and a wxEVT_BUTTON
// handler bound on the dialog, and add no undo step.
TEST_F(EveryKindDialog, ButtonClickReachesTheCallbacksAndTheDialog) {
    int fromNotifier = 0, atDialog = 0;
    dialog->notifier->Register([&](void*, void*) { ++fromNotifier; }, MIE_BUTTON, 7001);
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++atDialog; }, 7001);
    Click(Centre(Control(idx.button)));
    EXPECT_TRUE(PumpUntil([&] { return atDialog == 1; }, 20000));
    EXPECT_EQ(fromNotifier, 1);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}

// Each entry kind that has a slider beside it (int entry, int spin, float and double entries),
// in a group moved to another variable as the Texture editor moves its rows to the record
// it edits: the slider shows the new variable, follows a value typed in the entry and,
// dragged, writes that variable while the entry follows. The first variable is left alone.
TEST_F(DrivenDialog, ReboundSliderRowsFollowAndDriveTheirNewVariable) {
    struct Row {
        const char* name;
        int kind;
        // Value times digits gives the slider position: 0.4 at 100 per unit and the int 40 at 1
        // per unit both give 40.
        int digits;  // slider positions per unit
        const char* typed;
        double typedValue;
        int header = 0;
        double first = 0.1, second = 0.4;  // in units; ints hold them x 100
        int intFirst = 10, intSecond = 40;
        float floatFirst = 0.1f, floatSecond = 0.4f;
        // Each kind gets a pointer of its own type; both int kinds share the int fields.
        void* Variable(bool firstOne) {
            if (kind == MI_FLOAT_TEXT) return firstOne ? static_cast<void*>(&floatFirst) : &floatSecond;
            if (kind == MI_DOUBLE_TEXT) return firstOne ? static_cast<void*>(&first) : &second;
            return firstOne ? static_cast<void*>(&intFirst) : &intSecond;
        }
        double Value(bool firstOne) const {
            if (kind == MI_FLOAT_TEXT) return firstOne ? floatFirst : floatSecond;
            if (kind == MI_DOUBLE_TEXT) return firstOne ? first : second;
            return firstOne ? intFirst : intSecond;
        }
        // lround absorbs float error, so 0.4f * 100 gives position 40.
        int Position(bool firstOne) const { return static_cast<int>(std::lround(Value(firstOne) * digits)); }
    };
    std::vector<Row> rows = {{"int entry", MI_INT_TEXT, 1, "25", 25},
                             {"int spin", MI_INT_SPIN, 1, "25", 25},
                             {"float entry", MI_FLOAT_TEXT, 100, "0.25", 0.25},
                             {"double entry", MI_DOUBLE_TEXT, 100, "0.25", 0.25}};
    GoCommandHistory.Clear();
    auto* host = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(900, 0), wxSize(200, 80));
    host->Show();
    auto* dialog = new MultiInputDialog_cls(nullptr, host, wxID_ANY, "slider rows", wxPoint(20, 20));
    dialog->panel->labelWidth = 90;
    dialog->panel->defaultControlWidth = 240;
    for (Row& r : rows) {
        // The returned header index puts the entry at header + 1 and the slider at header + 2;
        // MI_LAST_TWO gives both the range.
        r.header = dialog->panel->AddValueWithSlider(r.kind, r.Variable(true), r.name, 80, 240);
        dialog->SetItemRange(MI_LAST_TWO, 0, 100, r.digits);
    }
    dialog->BuildAndLayout();
    // The rows are moved after layout, then UpdateWidgets makes the sliders show the second
    // variables (40, not 10).
    for (Row& r : rows) dialog->panel->RebindValueWithSlider(r.header, r.kind, r.Variable(false));
    dialog->UpdateWidgets(MI_ALL_ITEMS);
    dialog->Show();
    ASSERT_TRUE(testsupport::WaitOnScreen(dialog));
    dialog->Raise();
    testsupport::DrainEvents();

    // What the entry of row `r` shows, as a number.
    auto entryValue = [&](const Row& r) -> double {
        wxWindow* w = dialog->panel->GetItemControl(r.header + 1);
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(w)) return spin->GetValue();
        // Text entries are read with ParseEntryNumber; spins report their int value directly.
        return ParseEntryNumber(std::string(static_cast<wxTextCtrl*>(w)->GetValue().utf8_str()));
    };
    auto slider = [&](const Row& r) { return static_cast<wxSlider*>(dialog->panel->GetItemControl(r.header + 2)); };
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        const double firstBefore = r.Value(true);
        EXPECT_EQ(slider(r)->GetValue(), r.Position(false)) << "the slider shows the variable the row was moved to";

        TypeInto(dialog->panel->GetItemControl(r.header + 1), r.typed, WXK_RETURN);
        // The typed value must reach the second variable, which the slider then matches at 25.
        EXPECT_TRUE(testsupport::WaitFor([&] { return std::abs(r.Value(false) - r.typedValue) < 1e-6; },
                                         "the typed value to reach the variable"));
        EXPECT_EQ(slider(r)->GetValue(), r.Position(false)) << "the slider follows the value typed";

        const wxSize z = slider(r)->GetClientSize();
        // A drag from 20 to 90 percent should move the position well past 60 on the 0..100 range.
        Drag(ScreenPoint(slider(r), z.x * 2 / 10, z.y / 2), ScreenPoint(slider(r), z.x * 9 / 10, z.y / 2));
        EXPECT_TRUE(testsupport::WaitFor([&] { return r.Position(false) > 60; }, "the dragged slider to write the variable"))
            << "it holds " << r.Value(false);
        EXPECT_EQ(slider(r)->GetValue(), r.Position(false));
        // The entry may show fewer digits than the variable holds, hence the 1e-4 tolerance.
        EXPECT_TRUE(testsupport::WaitFor([&] { return std::abs(entryValue(r) - r.Value(false)) < 1e-4; },
                                         "the entry to follow the slider"))
            << "the entry shows " << entryValue(r) << ", the variable holds " << r.Value(false);
        // The variable the row was moved from must keep its value through both the typing and the
        // drag.
        EXPECT_EQ(r.Value(true), firstBefore) << "the variable the row was moved from";
    }
    // This test builds its own dialog outside the fixture, so it destroys it and clears the
    // history itself.
    dialog->Destroy();
    host->Destroy();
    testsupport::DrainEvents();
    GoCommandHistory.Clear();
}

}  // namespace
