// Bound-widget panels: layout of groups and value-with-slider pairs, showing and folding,
// the commit roads with their callbacks, and the three commit modes.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/CommandHistory.h"
#include "common/FilterValueTarget.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/DualSlider.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/SliderEX.h"
#include "common/gui/WidgetCommon.h"

using testsupport::Pump;
using testsupport::PumpUntil;

namespace {

// Fixture for the single-panel tests: each test gets a fresh frame holding one panel, and the
// command history is cleared around each test, so every history count a test checks starts from
// zero.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoCommandHistory.Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "panel host", wxPoint(30, 30), wxSize(500, 600));
        // The panel is created before any item is added; items are then added by the test and only
        // become widgets when BuildAndShow runs.
        panel = CreateMultiInputPanel(&slot, frame);
    }
    void TearDown() override {
        // Destroy is deferred by wxWidgets, so the events are drained to let the frame and its
        // controls go before the history is cleared.
        frame->Destroy();
        testsupport::DrainEvents();
        GoCommandHistory.Clear();
    }
    // Turns the added items into controls in a vertical sizer, shows the frame and waits until it
    // is really on screen, so controls have their final sizes and can take focus or simulated
    // input.
    void BuildAndShow() {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        panel->CreateAndAddToSizer(sizer);
        frame->SetSizer(sizer);
        frame->Layout();
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->Raise();
        testsupport::DrainEvents();
    }
    // Records the keys dispatched to the panel's callbacks, in order.
    void RecordKeys(std::vector<int>& keys) {
        // Registers one recording callback per key in this list, skipping the label-click key, so
        // a test compares the exact order in which the panel fires its notices.
        for (int key : std::vector<int>{MIE_SELECT, MIE_LABEL_CLICK, MIE_COMMITTED, 3, MIE_CHECKBOX_CHANGED,
                        MIE_SELECT_CHANGED, MIE_BUTTON, MIE_VALUE_CHANGED, MIE_CLICK})
            if (key != MIE_LABEL_CLICK)
                panel->AddCallback([&keys, key](void*, void*) { keys.push_back(key); }, key,
                                   nullptr);
    }
    // The dynamic_cast gives nullptr when item `index` has no control of type W, which the tests
    // catch with ASSERT_NE before using it.
    template <class W>
    W* ControlOf(int index) {
        return dynamic_cast<W*>(panel->GetItemControl(index));
    }

    wxFrame* frame = nullptr;
    // Filled in by CreateMultiInputPanel with the panel it makes; its address is what the
    // callbacks receive as their default context.
    MultiInputPanel_cls* slot = nullptr;
    MultiInputPanel_cls* panel = nullptr;
};

TEST_F(PanelTest, CreateStoresThePanelInItsSlotAndUsesItAsDefaultContext) {
    EXPECT_EQ(slot, panel);
    void* seen = nullptr;
    bool flag = false;
    panel->AddItem(MI_CHECKBOX, &flag, "flag");
    BuildAndShow();
    panel->AddCallback([&](void* context, void*) { seen = context; }, MIE_COMMITTED, nullptr);
    ControlOf<wxCheckBox>(0)->SetValue(true);
    panel->CommitItems(0, true);
    // The context passed to a callback added with a null context is the address of `slot`, not the
    // panel pointer itself.
    EXPECT_EQ(seen, static_cast<void*>(&slot));
    EXPECT_TRUE(flag);
}

TEST_F(PanelTest, ValueWithSliderWidthsAndRange) {
    float f = 0.5f;
    double later = 1.0;
    // The pair takes two items after its header: the float entry 60 wide and a float slider 120
    // wide; the header comes back as index 0.
    const int header = panel->AddValueWithSlider(MI_FLOAT_TEXT, &f, "value", 60, 120);
    // MI_LAST_TWO applies the range to both the entry and its slider; with scale 100 the slider
    // counts positions 0 to 200, that is values 0 to 2.
    panel->SetItemRange(MI_LAST_TWO, 0, 200, 100);
    panel->AddItem(MI_DOUBLE_TEXT, &later, "later");
    ASSERT_EQ(header, 0);
    EXPECT_EQ(panel->GetItem(1).kind, MI_FLOAT_TEXT);
    EXPECT_EQ(panel->GetItem(2).kind, MI_FLOAT_SLIDER);
    EXPECT_EQ(panel->GetItem(1).controlWidth, 60);
    EXPECT_EQ(panel->GetItem(2).controlWidth, 120);
    // The item added after the pair takes the slider's width of 120 too, so the pair's second
    // width stays the width of later items.
    EXPECT_EQ(panel->GetItem(3).controlWidth, 120);
    EXPECT_TRUE(panel->GetItem(1).inGroup && panel->GetItem(2).inGroup);
    EXPECT_FALSE(panel->GetItem(3).inGroup);
    BuildAndShow();

    auto* slider = ControlOf<wxSlider>(2);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 200);
    // 0.5 times the scale of 100 gives position 50.
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_EQ(slider->GetSize().x, 120);
    // The entry and slider share one row.
    EXPECT_EQ(ControlOf<wxWindow>(1)->GetContainingSizer(), slider->GetContainingSizer());

    // The float entry does not clamp; its slider follows the committed value.
    ControlOf<wxTextCtrl>(1)->ChangeValue("5");
    std::vector<int> keys;
    RecordKeys(keys);
    panel->CommitItems(MI_ALL_ITEMS, true);
    EXPECT_EQ(f, 5.0f);
    // The committed 5 would be position 500, past the maximum, so the slider sits at 200 while the
    // variable keeps 5.
    EXPECT_EQ(slider->GetValue(), 200);
    EXPECT_EQ(GoCommandHistory.Cursor(), 1u) << "the refreshed slider must not commit again";
    // Only the value-changed notice comes from a commit through CommitItems; the commit notice is
    // not among the recorded keys here.
    EXPECT_EQ(keys, std::vector<int>{MIE_VALUE_CHANGED});
}

// A text without a variable of its own between two fields of a group (a frame range's
// " - ") shows its label there: a member of a group has no label beside it. Outside a group
// the label stands before the row once.
TEST_F(PanelTest, AnUnboundTextInAGroupShowsItsLabelBetweenItsNeighbours) {
    int low = 10, high = 90;
    const int header = panel->AddGroup(3, "Custom Region");
    panel->AddItem(MI_INT_TEXT, &low, "");
    // The -1 gives the text no variable; as the second of the group's 3 members it sits between
    // the two integer fields.
    const int dash = panel->AddUnboundItem(-1, " - ", MI_STATIC_TEXT);
    panel->AddItem(MI_INT_TEXT, &high, "");
    const int alone = panel->AddUnboundItem(-1, "alone", MI_STATIC_TEXT);
    BuildAndShow();
    wxWindow* text = panel->GetItemControl(dash);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), " - ");
    EXPECT_TRUE(text->IsShownOnScreen());
    // The control is at least as wide as the dash, so the spaces around it do not squeeze it away.
    EXPECT_GE(text->GetSize().x, text->GetTextExtent("-").x);
    const wxRect left = panel->GetItemControl(header + 1)->GetScreenRect();
    const wxRect right = panel->GetItemControl(header + 3)->GetScreenRect();
    const wxRect middle = text->GetScreenRect();
    EXPECT_LE(left.GetRight(), middle.GetLeft());
    EXPECT_LE(middle.GetRight(), right.GetLeft());
    // Outside any group the text's label goes to a separate label control, and the control itself
    // shows nothing.
    ASSERT_NE(panel->GetItem(alone).labelControl, nullptr);
    EXPECT_EQ(panel->GetItem(alone).labelControl->GetLabel(), "alone");
    EXPECT_EQ(panel->GetItemControl(alone)->GetLabel(), "");
}

TEST_F(PanelTest, HidingAGroupHeaderHidesItsMembersOnly) {
    int two = 2, a = 1, b = 2, c = 3;
    // An MI_GROUP header given the address of an int reads its member count from it: 2 here, so
    // items 1 and 2 belong to it and item 3 does not.
    panel->AddItem(MI_GROUP, &two, "group");
    panel->AddItem(MI_INT_TEXT, &a, "");
    panel->AddItem(MI_INT_TEXT, &b, "");
    panel->AddItem(MI_INT_TEXT, &c, "after");
    BuildAndShow();
    // Hiding the header hides its own label and its members, leaving the item after the group
    // alone.
    panel->ShowItem(0, false);
    EXPECT_FALSE(panel->GetItem(0).labelControl->IsShown());
    EXPECT_FALSE(panel->GetItemControl(1)->IsShown());
    EXPECT_FALSE(panel->GetItemControl(2)->IsShown());
    EXPECT_TRUE(panel->GetItemControl(3)->IsShown());
    EXPECT_TRUE(panel->GetItem(3).labelControl->IsShown());
}

// A header given its member count by value groups the same items as one given an address,
// and a count of 0 or less groups none.
TEST_F(PanelTest, AGroupGivenItsCountByValueHoldsThatManyMembers) {
    int a = 1, b = 2, c = 3, d = 4;
    // AddGroup stores no variable for the header, as the check on `variable` shows, and still
    // groups items 1 and 2.
    const int header = panel->AddGroup(2, "group");
    panel->AddItem(MI_INT_TEXT, &a, "");
    panel->AddItem(MI_INT_TEXT, &b, "");
    panel->AddItem(MI_INT_TEXT, &c, "after");
    // A count of -1 makes a header with no members, so hiding it leaves the next item, index 5,
    // shown.
    const int empty = panel->AddGroup(-1, "empty");
    panel->AddItem(MI_INT_TEXT, &d, "alone");
    BuildAndShow();
    EXPECT_EQ(panel->GetItem(header).variable, nullptr);
    panel->ShowItem(header, false);
    EXPECT_FALSE(panel->GetItemControl(1)->IsShown());
    EXPECT_FALSE(panel->GetItemControl(2)->IsShown());
    EXPECT_TRUE(panel->GetItemControl(3)->IsShown());
    panel->ShowItem(empty, false);
    EXPECT_TRUE(panel->GetItemControl(5)->IsShown());
}

TEST_F(PanelTest, ToggleCollapseFoldsFromAnIndexAndOpensAgain) {
    int v[5] = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) panel->AddItem(MI_INT_TEXT, &v[i], wxString::Format("v%d", i));
    BuildAndShow();
    auto shown = [&] {
        std::vector<bool> s;
        for (int i = 0; i < 5; ++i) s.push_back(panel->GetItemControl(i)->IsShown());
        return s;
    };
    // Folding from index 3 hides items 3 and 4 with their labels; the same call again shows them
    // all.
    panel->ToggleCollapse(3);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(panel->GetItem(4).labelControl->IsShown());
    panel->ToggleCollapse(3);
    EXPECT_EQ(shown(), (std::vector<bool>(5, true)));
}

TEST_F(PanelTest, CheckBoxClickCommitsOneStepAndNotifiesInOrder) {
    bool flag = false;
    panel->AddItem(MI_CHECKBOX, &flag, "flag");
    BuildAndShow();
    std::vector<int> keys;
    RecordKeys(keys);
    auto* box = ControlOf<wxCheckBox>(0);
    box->SetValue(true);
    // The event is built by hand and processed at once, as the toolkit would send it after a real
    // click, with SetInt(1) for the checked state.
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(1);
    box->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(flag);
    // A click fires value-changed, then committed, then checkbox-changed, and writes one undoable
    // step.
    EXPECT_EQ(keys, (std::vector<int>{MIE_VALUE_CHANGED, MIE_COMMITTED, MIE_CHECKBOX_CHANGED}));
    EXPECT_EQ(GoCommandHistory.Cursor(), 1u);
    GoCommandHistory.Undo();
    EXPECT_FALSE(flag);
}

TEST_F(PanelTest, SliderTrackAndReleaseRoads) {
    double d = 1.5;
    panel->AddItem(MI_DOUBLE_SLIDER, &d, "d");
    // MI_LAST_ITEM targets the slider just added; scale 100 makes 1.5 sit at position 150.
    panel->SetItemRange(MI_LAST_ITEM, 0, 200, 100);
    BuildAndShow();
    auto* slider = ControlOf<wxSlider>(0);
    EXPECT_EQ(slider->GetValue(), 150);
    std::vector<int> keys;
    RecordKeys(keys);
    // Sends a scroll event of the given type carrying the slider's current position, straight to
    // its handler.
    auto send = [&](wxEventType type) {
        wxScrollEvent event(type, slider->GetId(), slider->GetValue());
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    };
    // A track that does not move the value: only the commit notice.
    send(wxEVT_SCROLL_THUMBTRACK);
    EXPECT_EQ(keys, std::vector<int>{MIE_COMMITTED});
    keys.clear();
    slider->SetValue(75);
    send(wxEVT_SCROLL_THUMBTRACK);
    // Position 75 divided by the scale of 100 gives 0.75.
    EXPECT_EQ(d, 0.75);
    EXPECT_EQ(keys, (std::vector<int>{MIE_VALUE_CHANGED, MIE_COMMITTED}));
    slider->SetValue(20);
    send(wxEVT_SCROLL_THUMBTRACK);
    keys.clear();
    // The release reports a change even though nothing moved since the last track.
    send(wxEVT_SCROLL_THUMBRELEASE);
    // The release is compared with the value before the drag, 1.5, not with the last track, so it
    // still reports a change.
    EXPECT_EQ(keys, (std::vector<int>{MIE_VALUE_CHANGED, MIE_COMMITTED}));
    EXPECT_EQ(d, 0.2);
    // The drag's grouping of history steps is closed once the thumb is released.
    EXPECT_EQ(GoCommandHistory.BlockDepth(), 0);
    GoCommandHistory.Undo();
    // Undo goes from 0.2 straight back to 1.5, over all the tracks in between.
    EXPECT_EQ(d, 1.5) << "the whole drag is one undo step";
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
}

// Both items write the same int; committing all of them must give one change notice and one
// history step, not one per item.
TEST_F(PanelTest, CommitAllOverTwoItemsOnOneVariablePushesOnePair) {
    int v = 3;
    panel->AddItem(MI_INT_TEXT, &v, "a");
    panel->AddItem(MI_INT_SPIN, &v, "b");
    BuildAndShow();
    ControlOf<wxTextCtrl>(0)->ChangeValue("8");
    int changed = 0;
    panel->AddCallback([&](void*, void* payload) {
        ++changed;
        // The payload of the notice is the index passed to CommitItems, here MI_ALL_ITEMS.
        EXPECT_EQ(*static_cast<int*>(payload), MI_ALL_ITEMS);
    }, MIE_VALUE_CHANGED, nullptr);
    panel->CommitItems(MI_ALL_ITEMS, true);
    EXPECT_EQ(v, 8);
    // After the commit the spin control shows the 8 the entry wrote, not its old 3.
    EXPECT_EQ(ControlOf<wxSpinCtrl>(1)->GetValue(), 8);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(GoCommandHistory.Cursor(), 1u);
}

// A filter list stand-in: settings addressed by name, set by the commands it makes.
class FakeFilterList : public FilterValueTarget_cls {
public:
    // Maps a setting's variable address to the name it is addressed by.
    std::map<const void*, wxString> names;
    // Counts GetItemAddress calls, so a test can tell whether the panel asked for an address.
    int asked = 0;
    // Gives the address "Boolean0::" plus the name for a known variable and an empty string for
    // any other.
    wxString GetItemAddress(const void* value) const override {
        ++const_cast<FakeFilterList*>(this)->asked;
        auto it = names.find(value);
        return it == names.end() ? wxString() : "Boolean0::" + it->second;
    }
    // A command that sets every double whose name makes up its address; the panel gets these from
    // MakeValueCommand.
    struct SetByAddress : CommandItem_cls {
        FakeFilterList* list;
        wxString address;
        double value;
        SetByAddress(FakeFilterList* l, const wxString& a, double v)
            : CommandItem_cls(COMMAND_PLAIN, "FilterDouble"), list(l), address(a), value(v) {}
        // The flag is ignored: each run writes the stored value into the matching variables.
        void Execute(bool) override {
            for (auto& [ptr, name] : list->names)
                if ("Boolean0::" + name == address) *static_cast<double*>(const_cast<void*>(ptr)) = value;
        }
    };
    // Each numeric overload turns its value into the double the command stores.
    CommandItem_cls* MakeValueCommand(const wxString& a, int v, uint64_t) override {
        return new SetByAddress(this, a, v);
    }
    CommandItem_cls* MakeValueCommand(const wxString& a, unsigned v, uint64_t) override {
        return new SetByAddress(this, a, v);
    }
    CommandItem_cls* MakeValueCommand(const wxString& a, float v, uint64_t) override {
        return new SetByAddress(this, a, v);
    }
    CommandItem_cls* MakeValueCommand(const wxString& a, double v, uint64_t) override {
        return new SetByAddress(this, a, v);
    }
    // A string value becomes a command writing 0.
    CommandItem_cls* MakeValueCommand(const wxString& a, const wxString&, uint64_t) override {
        return new SetByAddress(this, a, 0);
    }
};

// Each item is added under its own commit mode and filter context, then committed alone, to show
// how many history steps each mode adds and whether the list is asked for an address.
TEST_F(PanelTest, CommitModes) {
    FakeFilterList list;
    struct Case {
        const char* name;
        int mode;
        FilterValueTarget_cls* context;
        uint32_t steps;    // history steps one commit adds
        bool addressed;    // the list was asked for the address
    } cases[] = {
        {"direct", MI_COMMIT_DIRECT, nullptr, 0, false},
        {"undo", MI_COMMIT_UNDO, nullptr, 1, false},
        {"filter", MI_COMMIT_FILTER, &list, 1, true},
        {"filter without a list", MI_COMMIT_FILTER, nullptr, 0, false},
    };
    // All start at 1 so an undo can be checked against it; only the third value is named in the
    // list.
    double values[4] = {1, 1, 1, 1};
    list.names[&values[2]] = "Radius=";
    for (int i = 0; i < 4; ++i) {
        // The mode and context set before each AddItem belong to the item added then, since later
        // changes do not alter the earlier items' behaviour checked below.
        panel->commitMode = cases[i].mode;
        panel->filterContext = cases[i].context;
        panel->AddItem(MI_DOUBLE_TEXT, &values[i], cases[i].name);
    }
    BuildAndShow();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        const uint32_t cursor = GoCommandHistory.Cursor();
        const int asked = list.asked;
        ControlOf<wxTextCtrl>(i)->ChangeValue("2.5");
        panel->CommitItems(i, true);
        EXPECT_EQ(values[i], 2.5);
        EXPECT_EQ(GoCommandHistory.Cursor(), cursor + cases[i].steps);
        EXPECT_EQ(list.asked > asked, cases[i].addressed);
        // Only modes that add a step are undone and redone, each time back to 1 and again to 2.5.
        if (cases[i].steps) {
            GoCommandHistory.Undo();
            EXPECT_EQ(values[i], 1.0);
            GoCommandHistory.Redo();
            EXPECT_EQ(values[i], 2.5);
        }
    }
}

// A combo with a stored index past its three choices, a combo with no choices, and an unsigned
// spin given a negative value.
TEST_F(PanelTest, ChoicesAndUnsignedNeverTakeImpossibleIndexes) {
    unsigned stale = 7, none = 0, count = 4;
    const wxString choices[3] = {"a", "b", "c"};
    panel->AddChoiceItem(MI_COMBO, &stale, 3, choices, "stale");
    panel->AddChoiceItem(MI_COMBO, &none, 0, nullptr, "empty");
    panel->AddItem(MI_UINT_SPIN, &count, "count");
    BuildAndShow();
    // A stale index shows the last choice; a list without choices never commits -1.
    EXPECT_EQ(ControlOf<AtoiComboCtrl_cls>(0)->GetValue(), "c");
    // The spin takes -3 because it shows the unsigned variable through a signed control.
    ControlOf<wxSpinCtrl>(2)->SetValue(-3);
    panel->CommitItems(1, true);
    panel->CommitItems(2, true);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(count, 0u) << "a negative spin value must not wrap to 4294967293";
}

// Items 0 and 1 are plain entries; the scaled pair adds a header at 2, its entry at 3 and its
// slider at 4.
TEST_F(PanelTest, RealEntriesKeepTypedValuesWithinTheirRange) {
    // A range given without a slider scale is the entry's own: what is typed stays in it.
    // A range given with a scale is its slider's, in positions, and leaves the entry free.
    float single = 1, scaled = 1;
    double twice = 1;
    panel->AddItem(MI_FLOAT_TEXT, &single, "float");
    panel->SetItemRange(MI_LAST_ITEM, 0, 45, 0);
    panel->AddItem(MI_DOUBLE_TEXT, &twice, "double");
    panel->SetItemRange(MI_LAST_ITEM, -1, 1, 0);
    // MI_KEEP_WIDTH leaves both widths as they are.
    panel->AddValueWithSlider(MI_FLOAT_TEXT, &scaled, "scaled", MI_KEEP_WIDTH, MI_KEEP_WIDTH);
    // Range 1 to 200 at scale 100 applies to the slider's positions; the entry stays unclamped, as
    // the case table shows for 100 and -7.
    panel->SetItemRange(MI_LAST_TWO, 1, 200, 100);
    BuildAndShow();
    struct Case {
        const char* typed;
        float single;
        double twice;
        float scaled;
    } cases[] = {
        {"100", 45, 1, 100}, {"-7", 0, -1, -7}, {"0.5", 0.5f, 0.5, 0.5f},
        {"nan", 1, 1, 1},  // no value holds it: refused, each keeps its value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        single = 1, twice = 1, scaled = 1;
        panel->UpdateWidgets(MI_ALL_ITEMS);
        // The same text goes into the three entries; the slider at index 4 is left to follow its
        // entry.
        for (int item : {0, 1, 3}) ControlOf<wxTextCtrl>(item)->ChangeValue(c.typed);
        panel->CommitItems(MI_ALL_ITEMS, true);
        EXPECT_EQ(single, c.single);
        EXPECT_EQ(twice, c.twice);
        EXPECT_EQ(scaled, c.scaled);
    }
}

// The first spin is added at the default width, the second at 200 set just before it.
TEST_F(PanelTest, SpinControlsAreNeverNarrowerThanGtkDrawsThem) {
    // The default control width (80) is less than a GTK spin button with both arrows
    // needs; squeezed below that, GTK complains on every layout and clips the arrows.
    int a = 3;
    unsigned b = 4;
    panel->AddItem(MI_INT_SPIN, &a, "a");
    // The new default applies only to items added after it, so item 0 keeps the default.
    panel->defaultControlWidth = 200;
    panel->AddItem(MI_UINT_SPIN, &b, "b");
    BuildAndShow();
    auto* narrow = ControlOf<wxSpinCtrl>(0);
    auto* wide = ControlOf<wxSpinCtrl>(1);
    ASSERT_TRUE(narrow && wide);
    // Below its best size the narrow spin is widened to that size.
    EXPECT_GE(narrow->GetSize().x, narrow->GetBestSize().x);
    EXPECT_GT(narrow->GetSize().x, 80);
    EXPECT_EQ(wide->GetSize().x, 200) << "a width GTK accepts is kept as given";
}

// A dual slider's variable is an array of two doubles, low then high.
TEST_F(PanelTest, RangeSliderWithBothValuesChangedPushesTwoPairs) {
    double range[2] = {0.25, 0.75};
    panel->AddItem(MI_DUAL_SLIDER, range, "range");
    // With scale 100 and range 0 to 100 the values 0.25 and 0.75 sit at positions 25 and 75.
    panel->SetItemRange(MI_LAST_ITEM, 0, 100, 100);
    BuildAndShow();
    auto* dual = ControlOf<DualSlider_cls>(0);
    ASSERT_NE(dual, nullptr);
    EXPECT_EQ(dual->GetPosition(0), 25);
    EXPECT_EQ(dual->GetPosition(1), 75);
    dual->ApplyTypedValues(0, 1, 0.125, 0.875);
    panel->CommitItems(0, true);
    // The typed 0.125 and 0.875 are stored to hundredths, 0.13 and 0.88, at this scale.
    EXPECT_EQ(range[0], 0.13);
    EXPECT_EQ(range[1], 0.88);
    // Both ends changed, so the commit pushes two steps, the high one last.
    EXPECT_EQ(GoCommandHistory.Cursor(), 2u);
    // The first undo only takes the high end back; the second one restores the low end.
    GoCommandHistory.Undo();
    EXPECT_EQ(range[0], 0.13);
    EXPECT_EQ(range[1], 0.75);
    GoCommandHistory.Undo();
    EXPECT_EQ(range[0], 0.25);
}

// Changing the variable and refreshing, then typing into the display and committing, neither
// writes the variable nor adds a step.
TEST_F(PanelTest, DisplayItemShowsTheValueItWasBuiltWith) {
    int shown = 7;
    panel->AddItem(MI_INT_DISPLAY, &shown, "shown");
    BuildAndShow();
    shown = 9;
    panel->UpdateWidgets(MI_ALL_ITEMS);
    ControlOf<wxTextCtrl>(0)->ChangeValue("12");
    panel->CommitItems(MI_ALL_ITEMS, true);
    EXPECT_EQ(shown, 9);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}

// Records each forwarded key with its modifiers instead of passing it on.
class RecordingForwarder : public ShortcutForwarder_cls {
public:
    std::vector<std::pair<int, int>> keys;
    void ForwardKey(int code, int modifiers) override { keys.emplace_back(code, modifiers); }
};

TEST_F(PanelTest, KeysOfTheControlsReachTheMainWindowShortcuts) {
    RecordingForwarder forwarder;
    // Install takes a pointer to this local forwarder; it is uninstalled before any assertion that
    // can return, so none stays installed past the test.
    ShortcutForwarder_cls::Install(&forwarder);
    // Cleared first so the checks below see only the value this key press sets.
    GiForwardedKey = 0;
    GiForwardedKeyMods = 0;
    bool flag = false;
    panel->AddItem(MI_CHECKBOX, &flag, "flag");
    BuildAndShow();
    wxWindow* box = panel->GetItemControl(0);
    box->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == box; }, "the check box to take the focus"));
    wxUIActionSimulator sim;
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !forwarder.keys.empty(); }, "the key to be forwarded"));
    ShortcutForwarder_cls::Install(nullptr);
    ASSERT_FALSE(forwarder.keys.empty());
    // The pair recorded for the simulated Ctrl+z press must match what the globals hold.
    EXPECT_EQ(forwarder.keys.back(), std::make_pair(90, 2));
    // The main window replays the key from these two.
    EXPECT_EQ(GiForwardedKey, 90);
    EXPECT_EQ(GiForwardedKeyMods, 2);
    // The key press reaches the shortcuts without toggling the check box.
    EXPECT_FALSE(flag);
}

TEST_F(PanelTest, LabelPressesAreReported) {
    int v = 1;
    panel->AddItem(MI_INT_TEXT, &v, "label");
    BuildAndShow();
    int labelClicks = 0;
    panel->AddCallback([&](void*, void* payload) {
        // The payload of a label-click notice is the mouse event; only left presses are counted.
        if (static_cast<wxMouseEvent*>(payload)->LeftDown()) ++labelClicks;
    }, MIE_LABEL_CLICK, nullptr);
    wxWindow* label = panel->GetItem(0).labelControl;
    ASSERT_NE(label, nullptr);
    wxUIActionSimulator sim;
    // The pointer goes 5 pixels into the label, halfway down, so the click lands on the label and
    // not on the control.
    EXPECT_TRUE(testsupport::MovePointer(sim, label->ClientToScreen(wxPoint(5, label->GetClientSize().y / 2))));
    sim.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return labelClicks > 0; }, 20000));
    EXPECT_EQ(v, 1);
}

// An integer slider given no range: a commit leaves the variable and the history untouched.
TEST_F(PanelTest, SliderWithoutRangeStaysPut) {
    int v = 0;
    panel->AddItem(MI_INT_SLIDER, &v, "unranged");
    BuildAndShow();
    auto* slider = ControlOf<wxSlider>(0);
    ASSERT_NE(slider, nullptr);
    panel->CommitItems(MI_ALL_ITEMS, true);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(GoCommandHistory.Size(), 0u);
}

TEST_F(PanelTest, CustomControlPressesAreReported) {
    auto* custom = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(60, 30));
    // The custom window is the item's variable and, as the last check shows, also its control.
    panel->AddItem(MI_CUSTOM, custom, "custom");
    BuildAndShow();
    std::vector<int> keys;
    RecordKeys(keys);
    wxUIActionSimulator sim;
    EXPECT_TRUE(testsupport::MovePointer(sim, custom->ClientToScreen(wxPoint(30, 15))));
    sim.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !keys.empty(); }, 20000));
    EXPECT_EQ(keys, std::vector<int>{MIE_CLICK});
    // A click on the custom window fires only the click notice.
    EXPECT_EQ(panel->GetItemControl(0), custom);
}


// A filter page in small: sliders between other rows on a page that scrolls, as a user meets
// them while scrolling, clicking, dragging and pressing keys.
class SliderWaysTest : public ::testing::Test {
public:
    // Builds a scrolling page with six entries, the four kinds of slider, then six more entries,
    // so the sliders sit in the middle of a page that must scroll to show them.
    void SetUp() override {
        GoCommandHistory.Clear();
        // Installed so keys the sliders forward go to a recorder.
        ShortcutForwarder_cls::Install(&forwarder);
        frame = new wxFrame(nullptr, wxID_ANY, "slider page", wxPoint(30, 30), wxSize(420, 240));
        page = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
        // One scroll unit is 5 pixels; CenterOnPage and ViewTop count in these units.
        page->SetScrollRate(0, 5);
        panel = CreateMultiInputPanel(&slot, page);
        for (int& row : above) panel->AddItem(MI_INT_TEXT, &row, "row");
        // The sliders are added 260 wide, then the default goes back to 80 for the rows below.
        panel->defaultControlWidth = 260;
        panel->AddItem(MI_INT_SLIDER, &whole, "int");
        // Scale 0 here: the int slider's positions are its values, and 40 sits at position 40.
        panel->SetItemRange(MI_LAST_ITEM, 0, 100, 0);
        panel->AddItem(MI_FLOAT_SLIDER, &single, "float");
        // Scale 100: the float 0.5 sits at 50 and the double 1.5 at 150 of 0 to 200.
        panel->SetItemRange(MI_LAST_ITEM, 0, 200, 100);
        panel->AddItem(MI_DOUBLE_SLIDER, &twice, "double");
        panel->SetItemRange(MI_LAST_ITEM, 0, 200, 100);
        panel->AddItem(MI_DUAL_SLIDER, range, "range");
        // The range 0.5 to 2.5 sits at positions 50 and 250 of 0 to 300.
        panel->SetItemRange(MI_LAST_ITEM, 0, 300, 100);
        panel->defaultControlWidth = 80;
        for (int& row : below) panel->AddItem(MI_INT_TEXT, &row, "row");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        panel->CreateAndAddToSizer(sizer);
        page->SetSizer(sizer);
        // FitInside gives the page a virtual size from the sizer, so it can scroll.
        page->FitInside();
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->Raise();
        testsupport::DrainEvents();
        // Each slider counts its own button releases and key presses, skipping the events on so
        // the slider still handles them.
        for (int k = 0; k < 4; ++k) {
            wxWindow* control = panel->GetItemControl(kFirstSlider + k);
            // The gesture's own events tell when it has arrived.
            auto released = [this](wxMouseEvent& e) { ++releases; e.Skip(); };
            control->Bind(wxEVT_LEFT_UP, released);
            control->Bind(wxEVT_MIDDLE_UP, released);
            control->Bind(wxEVT_RIGHT_UP, released);
            control->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { ++keyDowns; e.Skip(); });
        }
    }
    void TearDown() override {
        ShortcutForwarder_cls::Install(nullptr);
        frame->Destroy();
        testsupport::DrainEvents();
        GoCommandHistory.Clear();
    }

    // What slider k shows and what its variable holds, in slider positions.
    std::vector<int> Shown(int k) {
        // A dual slider gives its two positions, any other slider its one.
        wxWindow* control = panel->GetItemControl(kFirstSlider + k);
        if (auto* dual = dynamic_cast<DualSlider_cls*>(control)) return {dual->GetPosition(0), dual->GetPosition(1)};
        return {static_cast<wxSlider*>(control)->GetValue()};
    }
    // The variables of slider k turned into positions with the scale of 100 used above; the int
    // slider needs none.
    std::vector<int> Held(int k) {
        switch (k) {
        case 0: return {whole};
        case 1: return {SliderPositionOf(single, 100)};
        case 2: return {SliderPositionOf(twice, 100)};
        default: return {SliderPositionOf(range[0], 100), SliderPositionOf(range[1], 100)};
        }
    }
    // Scrolls the page so that `control` stands in the middle of what the page shows.
    void CenterOnPage(wxWindow* control) {
        int x = 0, y = 0;
        page->GetViewStart(&x, &y);
        // The control's top within the whole page: its offset from the page's visible top plus the
        // scrolled units times 5 pixels.
        const int inPage = control->GetScreenPosition().y - page->GetScreenPosition().y + y * 5;
        // The view start that puts the control's middle at the page's middle, in units; for a
        // control 300 pixels down, 30 high, in a 200 high page: (300 + 15 - 100) / 5 = 43.
        const int target = std::max(0, inPage + control->GetSize().y / 2 - page->GetClientSize().y / 2) / 5;
        page->Scroll(0, target);
        // Scrolling is waited for, since later pointer positions are read from the screen.
        ASSERT_TRUE(testsupport::WaitFor([&] {
            page->GetViewStart(&x, &y);
            return y == target;
        }, "the page to scroll to the slider"));
        testsupport::DrainEvents();
    }
    int ViewTop() {
        int x = 0, y = 0;
        page->GetViewStart(&x, &y);
        return y;
    }
    wxPoint OnControl(wxWindow* control, double fraction) {
        const wxSize size = control->GetClientSize();
        // Fraction 0 gives the control's first pixel column and 1 its last, both at half its
        // height.
        return control->ClientToScreen(wxPoint(static_cast<int>((size.x - 1) * fraction), size.y / 2));
    }

    // Six entries come before the sliders, so they are items 6 to 9.
    static constexpr int kFirstSlider = 6;
    wxFrame* frame = nullptr;
    wxScrolledWindow* page = nullptr;
    MultiInputPanel_cls* slot = nullptr;
    MultiInputPanel_cls* panel = nullptr;
    RecordingForwarder forwarder;
    int above[6] = {};
    int below[6] = {};
    int whole = 40;
    float single = 0.5f;
    double twice = 1.5;
    double range[2] = {0.5, 2.5};
    int releases = 0;
    int keyDowns = 0;
};

TEST_F(SliderWaysTest, EveryWayASliderMovesIsOneUndoStepOrNoMoveAtAll) {
    wxUIActionSimulator sim;
    struct Way {
        const char* name;
        std::function<void(SliderWaysTest&, wxUIActionSimulator&, wxWindow*)> act;
    };
    // A click: pressed and released at `fraction` of the control's width, with a button and
    // keys held; waits until the control has had the release.
    auto click = [](double fraction, int button, int modifiers) {
        // Centres the control, puts the pointer on it, presses and releases with the modifiers
        // held around both, then waits for the release to reach the control.
        return [=](SliderWaysTest& t, wxUIActionSimulator& s, wxWindow* control) {
            t.CenterOnPage(control);
            ASSERT_TRUE(testsupport::MovePointer(s, t.OnControl(control, fraction)));
            const int before = t.releases;
            if (modifiers & wxMOD_SHIFT) s.KeyDown(WXK_SHIFT);
            if (modifiers & wxMOD_CONTROL) s.KeyDown(WXK_CONTROL);
            s.MouseDown(button);
            s.MouseUp(button);
            if (modifiers & wxMOD_CONTROL) s.KeyUp(WXK_CONTROL);
            if (modifiers & wxMOD_SHIFT) s.KeyUp(WXK_SHIFT);
            ASSERT_TRUE(testsupport::WaitFor([&] { return t.releases > before; }, "the click to arrive"));
            testsupport::Pump(400);  // the next click is no double click
        };
    };
    // Focuses the control and types the key, waiting until the control has seen the key press.
    auto key = [](int code, int modifiers) {
        return [=](SliderWaysTest& t, wxUIActionSimulator& s, wxWindow* control) {
            t.CenterOnPage(control);
            control->SetFocus();
            ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == control; }, "the slider to take the focus"));
            const int before = t.keyDowns;
            s.Char(code, modifiers);
            ASSERT_TRUE(testsupport::WaitFor([&] { return t.keyDowns > before; }, "the key to arrive"));
        };
    };
    // Turns the wheel over the slider's middle; a positive count turns it up.
    auto wheel = [](int notches) {
        return [=](SliderWaysTest& t, wxUIActionSimulator& s, wxWindow* control) {
            t.CenterOnPage(control);
            ASSERT_TRUE(testsupport::MovePointer(s, t.OnControl(control, 0.5)));
            const int top = t.ViewTop();
            ASSERT_TRUE(testsupport::TurnWheel(notches));
            // The page scrolls under the pointer, as it does over any other row.
            ASSERT_TRUE(testsupport::WaitFor([&] { return t.ViewTop() != top; }, "the wheel to scroll the page"));
        };
    };
    // Presses at `from`, moves in four equal steps to `to` and releases, waiting for the release.
    auto drag = [](double from, double to) {
        return [=](SliderWaysTest& t, wxUIActionSimulator& s, wxWindow* control) {
            t.CenterOnPage(control);
            ASSERT_TRUE(testsupport::MovePointer(s, t.OnControl(control, from)));
            const int before = t.releases;
            s.MouseDown();
            for (int step = 1; step <= 4; ++step)
                ASSERT_TRUE(testsupport::MovePointer(s, t.OnControl(control, from + (to - from) * step / 4)));
            s.MouseUp();
            ASSERT_TRUE(testsupport::WaitFor([&] { return t.releases > before; }, "the release to arrive"));
            testsupport::Pump(400);
        };
    };
    // Every way is tried on every slider; each must either move nothing or be undone by one undo.
    const Way ways[] = {
        {"wheel down", wheel(-1)},
        {"wheel up", wheel(1)},
        {"Right", key(WXK_RIGHT, 0)},
        {"Left", key(WXK_LEFT, 0)},
        {"Up", key(WXK_UP, 0)},
        {"Down", key(WXK_DOWN, 0)},
        {"Page Up", key(WXK_PAGEUP, 0)},
        {"Page Down", key(WXK_PAGEDOWN, 0)},
        {"Home", key(WXK_HOME, 0)},
        {"End", key(WXK_END, 0)},
        {"Ctrl+Right", key(WXK_RIGHT, wxMOD_CONTROL)},
        {"Ctrl+Page Down", key(WXK_PAGEDOWN, wxMOD_CONTROL)},
        {"minus", key('-', 0)},
        {"Ctrl+minus", key('-', wxMOD_CONTROL)},
        {"keypad plus", key(WXK_NUMPAD_ADD, 0)},
        {"click on the track's left end", click(0.0, wxMOUSE_BTN_LEFT, 0)},
        {"click on the track's right end", click(1.0, wxMOUSE_BTN_LEFT, 0)},
        {"click on the track", click(0.25, wxMOUSE_BTN_LEFT, 0)},
        {"Shift+click on the track", click(0.8, wxMOUSE_BTN_LEFT, wxMOD_SHIFT)},
        {"middle click on the track", click(0.7, wxMOUSE_BTN_MIDDLE, 0)},
        {"right click on the track", click(0.1, wxMOUSE_BTN_RIGHT, 0)},
        {"drag", drag(0.3, 0.6)},
        {"drag to the left end", drag(0.6, 0.0)},
    };
    const char* names[] = {"int slider", "float slider", "double slider", "range slider"};
    bool anyMoved = false;
    for (int k = 0; k < 4; ++k) {
        wxWindow* control = panel->GetItemControl(kFirstSlider + k);
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(names[k]) + ", " + way.name);
            // A plain drag could start off both thumbs of the range slider, so it starts on the
            // low thumb.
            if (k == 3 && way.name == std::string("drag")) {
                // The range slider is dragged by a thumb: start on the low one.
                auto* dual = static_cast<DualSlider_cls*>(control);
                // The low thumb's place as a fraction of the range; for position 50 of 0 to 300
                // that is 1/6.
                const double at = (dual->GetPosition(0) - dual->GetMinimum()) /
                                  double(dual->GetMaximum() - dual->GetMinimum());
                // Maps that fraction to a pixel, treating the track as 5 pixels in from each side,
                // then back to a fraction of the width; 260 wide at 1/6 gives (5 + 250/6) / 259,
                // about 0.18.
                const double left = (5 + (control->GetClientSize().x - 10) * at) / (control->GetClientSize().x - 1);
                drag(left, left + 0.2)(*this, sim, control);
            } else {
                way.act(*this, sim, control);
            }
            // Stops once an assertion inside a gesture has failed, as the state of the page is
            // unknown.
            if (HasFatalFailure()) return;
            testsupport::DrainEvents();
            // Read after the events have drained, so it reflects everything the gesture wrote.
            const std::vector<int> held = Held(k);
            EXPECT_EQ(Shown(k), held) << "the slider shows a value it does not hold";
            EXPECT_EQ(GoCommandHistory.BlockDepth(), 0);
            // No history step means no move; the next way starts from the same values.
            if (GoCommandHistory.Cursor() == 0) continue;  // it did not move
            anyMoved = true;
            GoCommandHistory.Undo();
            // Undo writes only the variables; the refresh is what lets the slider show them again.
            panel->UpdateWidgets(MI_ALL_ITEMS);  // what the page's refresh does after an undo
            EXPECT_EQ(GoCommandHistory.Cursor(), 0u) << "more than one undo step";
            const std::vector<int> before = Held(k);
            EXPECT_EQ(Shown(k), before);
            GoCommandHistory.Clear();
            // The undo must really have changed the values the move had made.
            EXPECT_NE(before, held);
        }
    }
    EXPECT_TRUE(anyMoved) << "no way moved any slider: the gestures did not reach them";
}

// What an entry or spin control shows, its text as the user sees it.
wxString ShownText(wxWindow* control) {
    // A spin's text is read as shown, which can differ from the value it parses to.
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(control)) return spin->GetTextValue();
    return dynamic_cast<wxTextCtrl*>(control)->GetValue();
}

// Types `text` over the whole of an entry or spin control, without committing it.
void TypeOver(wxUIActionSimulator& sim, wxWindow* control, const wxString& text) {
    control->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == control; }, "the control to take the focus"));
    testsupport::DrainEvents();
    // Selects everything first, so the typed text replaces the old text rather than adding to it.
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(control))
        spin->SetSelection(-1, -1);
    else
        dynamic_cast<wxTextCtrl*>(control)->SelectAll();
    sim.Text(text.utf8_str());
    // Waits until the control shows exactly the typed text, so later checks are not taken half
    // typed.
    ASSERT_TRUE(testsupport::WaitFor([&] { return ShownText(control) == text; }, "the typed text"));
}

// Each entry and spin is typed over and then checked under three refreshes: when only another
// field changed, when its own variable changed, and after Escape or a panel giving typed text up.
TEST_F(PanelTest, TypedTextStaysWhileItsValueStaysAndGivesWayWhenTheValueChanges) {
    int intValue = 4;
    float floatValue = 1.5f;
    double doubleValue = 2.25;
    wxString stringValue = "abc";
    int spinValue = 7;
    unsigned uspinValue = 8;
    int otherValue = 0;
    // Typed text that reads as the value the variable then takes gives way all the same:
    // the control shows the value as the program writes it, not the user's spelling.
    int intAs = 4;
    float floatAs = 1.5f;
    double doubleAs = 2.25;
    wxString stringAs = "abc";
    struct Case {
        const char* name;
        int index;
        const char* typed;
        std::function<void()> changeUnderneath;  // as a time move or an undo does
        const char* shownAfter;
    };
    // AddItem returns each item's index, so each case keeps the index of the control it checks.
    const std::vector<Case> cases = {
        {"int entry", panel->AddItem(MI_INT_TEXT, &intValue, "int"), "3", [&] { intValue = 9; }, "9"},
        {"float entry", panel->AddItem(MI_FLOAT_TEXT, &floatValue, "float"), "3", [&] { floatValue = 0.25f; }, "0.25"},
        {"double entry", panel->AddItem(MI_DOUBLE_TEXT, &doubleValue, "double"), "3", [&] { doubleValue = 6.75; }, "6.75"},
        {"text entry", panel->AddItem(MI_STRING_TEXT, &stringValue, "text"), "typed", [&] { stringValue = "new"; }, "new"},
        {"int spin", panel->AddItem(MI_INT_SPIN, &spinValue, "spin"), "3", [&] { spinValue = 12; }, "12"},
        {"unsigned spin", panel->AddItem(MI_UINT_SPIN, &uspinValue, "uspin"), "3", [&] { uspinValue = 1; }, "1"},
        {"int entry, typed as read", panel->AddItem(MI_INT_TEXT, &intAs, "int"), "09", [&] { intAs = 9; }, "9"},
        {"float entry, typed as read", panel->AddItem(MI_FLOAT_TEXT, &floatAs, "float"), "9.0", [&] { floatAs = 9; }, "9"},
        {"double entry, typed as read", panel->AddItem(MI_DOUBLE_TEXT, &doubleAs, "double"), "9.00", [&] { doubleAs = 9; }, "9"},
        {"text entry, typed as read", panel->AddItem(MI_STRING_TEXT, &stringAs, "text"), "new", [&] { stringAs = "new"; }, "new"},
    };
    // A field whose Return commits, so the panel refreshes while other fields hold typed text.
    const int other = panel->AddItem(MI_INT_TEXT, &otherValue, "other");
    BuildAndShow();
    wxUIActionSimulator sim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* control = panel->GetItemControl(c.index);
        const wxString before = ShownText(control);

        // Another field commits and the panel refreshes: the value stays, the text too.
        TypeOver(sim, control, c.typed);
        // One more than the value, so its commit always changes it, which the wait below depends
        // on.
        TypeOver(sim, panel->GetItemControl(other), std::to_string(otherValue + 1));
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(testsupport::WaitFor([&] { return otherValue != 0; }, "the other field's commit"));
        // Reset so the next case types 1 again and its wait sees a new change.
        otherValue = 0;
        // With its own variable unchanged, the refresh leaves the typed text in place.
        panel->UpdateWidgets(MI_ALL_ITEMS);
        testsupport::DrainEvents();
        EXPECT_EQ(ShownText(control).ToStdString(), c.typed);

        // The value changes underneath: the control shows it and the typed text is gone, so
        // Escape shows the value and Return writes nothing.
        c.changeUnderneath();
        // Refreshing after the variable changed replaces the typed text by the new value.
        panel->UpdateWidgets(MI_ALL_ITEMS);
        EXPECT_EQ(ShownText(control).ToStdString(), c.shownAfter);
        control->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == control; }, "the control to take the focus"));
        // Escape and Return on a field with no typed text must leave the history where it is.
        const uint32_t steps = GoCommandHistory.Cursor();
        sim.Char(WXK_ESCAPE);
        sim.Char(WXK_RETURN);
        testsupport::DrainEvents();
        EXPECT_EQ(ShownText(control).ToStdString(), c.shownAfter);
        EXPECT_EQ(GoCommandHistory.Cursor(), steps) << "nothing is written";

        // Escape takes typed text back to the value the control shows for the variable, and
        // so does a panel giving its typed text up (a closed dialog, an opened project).
        TypeOver(sim, control, c.typed);
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(testsupport::WaitFor([&] { return ShownText(control) == c.shownAfter; }, "Escape to take the text back"));
        TypeOver(sim, control, c.typed);
        // Gives up typed text in every control of the frame, bringing this one back to its value
        // without writing.
        GiveUpTypedTextWithin(frame);
        EXPECT_EQ(ShownText(control).ToStdString(), c.shownAfter);
        EXPECT_EQ(GoCommandHistory.Cursor(), steps);
        // The value before and the value after differ, so seeing it proves the refresh took place.
        EXPECT_NE(before.ToStdString(), c.shownAfter);
    }
}

// The same for the spin controls, whose typed text the toolkit rewrites as it reads it at any
// refresh: typed over and changed underneath at once, they show the program's "9".
TEST_F(PanelTest, TypedNumberInASpinGivesWayToTheProgramsSpellingOfTheNewValue) {
    // Both spins are typed with "09" and their variables set to 9, so text and value read alike
    // yet the control must show "9".
    int spinValue = 7;
    unsigned uspinValue = 8;
    struct Case {
        const char* name;
        int index;
        std::function<void()> changeUnderneath;
    };
    const std::vector<Case> cases = {
        {"int spin", panel->AddItem(MI_INT_SPIN, &spinValue, "spin"), [&] { spinValue = 9; }},
        {"unsigned spin", panel->AddItem(MI_UINT_SPIN, &uspinValue, "uspin"), [&] { uspinValue = 9; }},
    };
    BuildAndShow();
    wxUIActionSimulator sim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* control = panel->GetItemControl(c.index);
        // The text is typed but not committed, so only the refresh below can change what shows.
        TypeOver(sim, control, "09");
        c.changeUnderneath();
        panel->UpdateWidgets(MI_ALL_ITEMS);
        // The refresh shows the program's spelling, not the typed "09".
        EXPECT_EQ(ShownText(control).ToStdString(), "9");
        const uint32_t steps = GoCommandHistory.Cursor();
        sim.Char(WXK_RETURN);
        testsupport::DrainEvents();
        EXPECT_EQ(GoCommandHistory.Cursor(), steps) << "nothing is written";
    }
}

}  // namespace

// Each refused number is tried into its field both ways, with the modal messages cleared before
// every try so each try must raise exactly one.
TEST_F(PanelTest, NumbersTheirValueCannotHoldAreRefusedAtTheFieldAndToldOnce) {
    // Typed into a float or a double entry and committed by Enter in the field or by the
    // commit-all of a dialog's OK: the variable keeps its value, the field shows it again,
    // one message says so and the history has no step. Numbers the value holds still go in.
    float f = 2.5f;
    double d = 1.25;
    const int fi = panel->AddItem(MI_FLOAT_TEXT, &f, "float");
    const int di = panel->AddItem(MI_DOUBLE_TEXT, &d, "double");
    BuildAndShow();
    struct Case {
        const char* text;
        bool intoFloat;
    };
    const Case refused[] = {{"1e400", false}, {"-1e400", false}, {"1e39", true},  {"-3.5e38", true},
                            {"nan", false},   {"NaN", true},     {"inf", false}, {"-Infinity", true},
                            {"1e400", true}};
    // Any modal message is answered with OK, so the commit does not wait on it.
    testsupport::SetModalAnswer(wxID_OK);
    for (const Case& c : refused) {
        // Enter commits through the field itself; otherwise CommitItems commits all items, as a
        // dialog's OK does.
        for (const bool enterKey : {true, false}) {
            SCOPED_TRACE(std::string(c.text) + (c.intoFloat ? " into the float" : " into the double") +
                         (enterKey ? ", Enter" : ", commit all"));
            const int item = c.intoFloat ? fi : di;
            auto* entry = ControlOf<wxTextCtrl>(item);
            ASSERT_NE(entry, nullptr);
            const wxString held = entry->GetValue();
            // Cleared each time so the count below covers this try alone.
            testsupport::ResetModals();
            entry->ChangeValue(c.text);
            if (enterKey) {
                // A char event with Return is sent straight to the entry's handler, the road an
                // Enter key takes.
                wxKeyEvent enter(wxEVT_CHAR);
                enter.m_keyCode = WXK_RETURN;
                enter.SetEventObject(entry);
                entry->GetEventHandler()->ProcessEvent(enter);
            } else {
                panel->CommitItems(MI_ALL_ITEMS, true);
            }
            testsupport::DrainEvents();
            EXPECT_EQ(f, 2.5f);
            EXPECT_EQ(d, 1.25);
            EXPECT_EQ(entry->GetValue(), held);
            // One message per refused try; the checks on it below index it only after this assert
            // holds.
            ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
            EXPECT_TRUE(testsupport::ModalMessages()[0].Contains(c.text)) << testsupport::ModalMessages()[0];
            EXPECT_TRUE(testsupport::ModalMessages()[0].Contains(held)) << testsupport::ModalMessages()[0];
            // No try, refused either way, adds any history step.
            EXPECT_EQ(GoCommandHistory.Size(), 0u);
        }
    }
    testsupport::ResetModals();
    const struct {
        int item;
        const char* text;
        double expected;
    } taken[] = {{fi, "3e38", double(3e38f)}, {di, "1e308", 1e308}, {di, "1e-400", 0.0}, {di, "abc", 0.0}};
    // Values that fit are written without a message: 3e38 as the nearest float, 1e308 as is,
    // 1e-400 as 0.0, and text with no number as 0.0.
    for (const auto& c : taken) {
        ControlOf<wxTextCtrl>(c.item)->ChangeValue(c.text);
        panel->CommitItems(c.item, true);
        // The float is widened to double so both items compare against the same expected number.
        EXPECT_EQ(c.item == fi ? double(f) : d, c.expected) << c.text;
    }
    // None of the accepted values raises a message.
    EXPECT_TRUE(testsupport::ModalMessages().empty());
}
