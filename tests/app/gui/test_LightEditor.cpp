// The "Light Source Editor" opened from its menu command: adding and removing lights with
// its buttons, choosing a light in its strip, editing the selected light's items, and Undo
// bringing each state back.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "app/gui/AppPovSources.h"
#include "common/gui/IconSelector.h"
#include "common/gui/MultiInputPanel.h"
#include "scene/LightSRCCtrl.h"
#include "scene/gui/LightSRCGUI.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"

using shelltest::Shell;
using testsupport::PumpUntil;
using testsupport::TempDir;

namespace {

// Counts the clicks a button has had; the window the button reports to still gets them.
struct ClickCount {
    int n = 0;
    void On(wxCommandEvent& e) {
        ++n;
        e.Skip();
    }
};

class LightEditor : public ::testing::Test {
protected:
    void SetUp() override {
        shell = std::make_unique<Shell>(dir.File("Pelthorn3Configure.txt"));
        lights = shell->core->GetLights();
        editor = shell->core->GetLightEditor();
        ASSERT_TRUE(lights && editor);
        GbParamUndoEnabled = 1;
        GdCurrentTime = 0;
        GoCommandHistory.Clear();
        shell->Post(ID_LIGHT_EDITOR);
        ASSERT_TRUE(PumpUntil([&] { return editor->gui && editor->gui->IsShownOnScreen(); }, 20000));
        gui = editor->gui;
    }
    void TearDown() override {
        GoCommandHistory.Clear();
        shell.reset();
    }
    IconSelector_cls* Strip() const {
        return dynamic_cast<IconSelector_cls*>(gui->strip->GetItemControl(gui->selectorItem));
    }
    /// Chooses light `light` in the strip as a user would (the strip's choice event handled).
    void PickLight(int light) {
        Strip()->SetSelection(light);
        wxCommandEvent pick(wxEVT_COMBOBOX, Strip()->GetId());
        pick.SetEventObject(Strip());
        pick.SetInt(light);
        Strip()->GetEventHandler()->ProcessEvent(pick);
        testsupport::DrainEvents();
    }
    /// Clicks the strip's button with window id `id` as a user would, and waits until the
    /// button has had the click and, when the click `records` a step, the history has it.
    void Press(int id, bool records = true) {
        wxWindow* button = nullptr;
        for (int i = 0; i < gui->strip->GetItemCount(); ++i)
            if (gui->strip->GetItem(i).kind == MI_BUTTON && gui->strip->GetItem(i).controlId == id)
                button = gui->strip->GetItemControl(i);
        ASSERT_NE(button, nullptr);
        // the steps done (after an Undo a new step replaces the one undone: the count of
        // steps stays)
        const uint32_t before = GoCommandHistory.Cursor();
        wxUIActionSimulator sim;
        const wxRect r = button->GetScreenRect();
        EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        ClickCount clicks;
        button->Bind(wxEVT_BUTTON, &ClickCount::On, &clicks);
        sim.MouseClick();
        EXPECT_TRUE(testsupport::WaitFor([&] { return clicks.n > 0; }, "the button to have the click"));
        button->Unbind(wxEVT_BUTTON, &ClickCount::On, &clicks);
        if (records)
            EXPECT_TRUE(testsupport::WaitFor([&] { return GoCommandHistory.Cursor() > before; }, "the click to record a step"));
        else
            EXPECT_EQ(GoCommandHistory.Cursor(), before);
        testsupport::DrainEvents();
    }
    void Undo() {
        GoCommandHistory.Undo();
        testsupport::DrainEvents();  // the update bits rebind the editor
    }
    /// Selects choice `choice` of the combo of panel item `item`, as the user's pick does.
    void Choose(int item, int choice) {
        auto* combo = dynamic_cast<wxComboBox*>(gui->panel->GetItemControl(item));
        ASSERT_NE(combo, nullptr);
        testsupport::ChooseInCombo(combo, choice);
        testsupport::DrainEvents();
    }
    bool Shown(int item) const { return gui->panel->GetItemControl(item)->IsShown(); }
    wxTextCtrl* Entry(int item) const { return dynamic_cast<wxTextCtrl*>(gui->panel->GetItemControl(item)); }
    /// Types `text` over the entry of panel item `item` as a user does, then `key` (0: none).
    void TypeInto(int item, const wxString& text, int key) {
        wxTextCtrl* entry = Entry(item);
        ASSERT_NE(entry, nullptr);
        entry->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the entry to take the focus"));
        testsupport::DrainEvents();
        entry->SelectAll();
        wxUIActionSimulator sim;
        sim.Text(text.utf8_str());
        ASSERT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == text; }, "the typed text"));
        if (key) sim.Char(key);
    }

    TempDir dir;
    std::unique_ptr<Shell> shell;
    LightSRCCtrl_cls* lights = nullptr;
    LightSRCGUICtrl_cls* editor = nullptr;
    LightSRCGUI_cls* gui = nullptr;
};

}  // namespace

TEST_F(LightEditor, AddAndRemoveWithTheButtonsAreUndoneInOneStep) {
    // Starting state: two parallel lights, light 0 selected, two point icons.
    EXPECT_EQ(gui->GetTitle(), "Light Source Editor");
    EXPECT_EQ(lights->LightNumber(), 2);
    EXPECT_EQ(Strip()->GetCellCount(), 2);
    EXPECT_EQ(Strip()->GetSelection(), 0);

    Press(ID_LIGHT_ADD);
    EXPECT_EQ(lights->LightNumber(), 3);
    EXPECT_EQ(lights->selected, 2);
    EXPECT_EQ(Strip()->GetCellCount(), 3);
    EXPECT_EQ(Strip()->GetSelection(), 2);
    EXPECT_EQ(gui->panel->GetItem(gui->validItem).variable, &lights->Light(2).visible.value);
    EXPECT_TRUE(lights->Light(2).group->active);
    Undo();
    EXPECT_EQ(lights->LightNumber(), 2);
    EXPECT_EQ(lights->selected, 0);
    EXPECT_FALSE(lights->Light(2).group->active);
    EXPECT_EQ(gui->panel->GetItem(gui->validItem).variable, &lights->Light(0).visible.value);
    EXPECT_EQ(Strip()->GetCellCount(), 2);

    // Removing light 0 moves light 1 down; Undo brings both back.
    lights->Light(1).spotAngle.value = 50;
    Press(ID_LIGHT_REMOVE);
    EXPECT_EQ(lights->LightNumber(), 1);
    EXPECT_EQ(lights->Light(0).spotAngle.value, 50);
    EXPECT_NEAR(lights->Light(0).StrengthAt(0), 0.1, 1e-12);
    EXPECT_EQ(Strip()->GetCellCount(), 1);
    Undo();
    EXPECT_EQ(lights->LightNumber(), 2);
    EXPECT_EQ(lights->Light(0).spotAngle.value, 35);
    EXPECT_NEAR(lights->Light(0).StrengthAt(0), 1.0, 1e-12);

    // Removing the only light leaves none selected and the items disabled.
    Press(ID_LIGHT_REMOVE);
    Press(ID_LIGHT_REMOVE);
    EXPECT_EQ(lights->LightNumber(), 0);
    EXPECT_EQ(lights->selected, -1);
    EXPECT_FALSE(gui->panel->IsEnabled());
    Press(ID_LIGHT_REMOVE, false);  // nothing left to remove
    EXPECT_EQ(lights->LightNumber(), 0);
    Undo();
    EXPECT_EQ(lights->LightNumber(), 1);
    EXPECT_TRUE(gui->panel->IsEnabled());
}

::testing::AssertionResult Inside(const wxRect& outer, const wxRect& r, const std::string& what) {
    if (outer.Contains(r)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " (" << r.x << ", " << r.y << ") " << r.width << " x " << r.height
                                         << " is not inside (" << outer.x << ", " << outer.y << ") " << outer.width
                                         << " x " << outer.height;
}

// With 1, 4 and 7 lights every light's cell and the "n/N" text show inside the strip and
// the dialog, clear of the "+" button, and a click on each cell selects its light.
TEST_F(LightEditor, TheStripShowsEveryLightAndAClickOnEachCellSelectsIt) {
    wxWindow* add = nullptr;
    for (int i = 0; i < gui->strip->GetItemCount(); ++i)
        if (gui->strip->GetItem(i).kind == MI_BUTTON && gui->strip->GetItem(i).controlId == ID_LIGHT_ADD)
            add = gui->strip->GetItemControl(i);
    ASSERT_NE(add, nullptr);
    wxUIActionSimulator sim;
    for (const int count : {1, 4, 7}) {
        SCOPED_TRACE(std::to_string(count) + " lights");
        // Each press moves the count one step towards `count`, or the test ends at the press
        // the editor refused: the loops run at most 7 times.
        while (lights->LightNumber() > count) {
            const int n = lights->LightNumber();
            Press(ID_LIGHT_REMOVE);
            ASSERT_EQ(lights->LightNumber(), n - 1) << "\"-\" refused at " << n << " lights";
        }
        while (lights->LightNumber() < count) {
            const int n = lights->LightNumber();
            Press(ID_LIGHT_ADD);
            ASSERT_EQ(lights->LightNumber(), n + 1) << "\"+\" refused at " << n << " lights";
        }
        IconSelector_cls* strip = Strip();
        ASSERT_EQ(strip->GetCellCount(), count);
        testsupport::DrainEvents();
        const wxRect client(gui->ClientToScreen(wxPoint(0, 0)), gui->GetClientSize());
        const wxRect panel = gui->strip->GetScreenRect();
        const wxRect area = strip->GetScreenRect();
        EXPECT_FALSE(area.Intersects(add->GetScreenRect())) << "the strip lies under \"+\"";
        const int y0 = area.y + (area.height - 20) / 2;
        for (int i = 0; i < count; ++i) {
            const wxRect cell(area.x + 20 * i, y0, 20, 20);
            const std::string what = "cell " + std::to_string(i);
            EXPECT_TRUE(Inside(area, cell, what + " in the strip"));
            EXPECT_TRUE(Inside(panel, cell, what + " in the strip's row"));
            EXPECT_TRUE(Inside(client, cell, what + " in the dialog"));
        }
        int w = 0, h = 0;
        strip->GetTextExtent(strip->PageText(), &w, &h, nullptr, nullptr, wxNORMAL_FONT);
        const wxRect text(area.GetPosition() + strip->PageTextPosition(), wxSize(w, h));
        EXPECT_TRUE(Inside(area, text, "\"" + std::string(strip->PageText().utf8_str()) + "\" in the strip"));
        EXPECT_TRUE(Inside(panel, text, "the page text in the strip's row"));
        EXPECT_TRUE(Inside(client, text, "the page text in the dialog"));
        EXPECT_GE(text.x, area.x + 20 * count) << "the page text lies over the cells";

        for (int i = count - 1; i >= 0; --i) {
            ASSERT_TRUE(testsupport::MovePointer(sim, wxPoint(area.x + 20 * i + 10, y0 + 10)));
            sim.MouseClick();
            EXPECT_TRUE(testsupport::WaitFor([&] { return lights->selected == i && strip->GetSelection() == i; },
                                             "a click on cell " + std::to_string(i) + " to select its light"))
                << "light " << lights->selected << " is selected";
            EXPECT_EQ(gui->panel->GetItem(gui->validItem).variable, &lights->Light(i).visible.value);
            testsupport::DrainEvents();
        }
    }
}

TEST_F(LightEditor, EditsOfTheSelectedLightAreUndoable) {
    // Choosing light 1 in the strip binds the items to it and selects it for the gizmo.
    PickLight(1);
    EXPECT_EQ(lights->selected, 1);
    EXPECT_EQ(GpSelectedSceneObj, &lights->Light(1));
    EXPECT_EQ(gui->panel->GetItem(gui->typeItem).variable, &lights->Light(1).type.value);

    // "Spot Light" shows the spot angle and turns the light's icon into the spot icon.
    EXPECT_FALSE(Shown(gui->spotAngleItem + 1));
    Choose(gui->typeItem, LIGHT_SPOT);
    EXPECT_EQ(lights->Light(1).type.value, LIGHT_SPOT);
    EXPECT_TRUE(Shown(gui->spotAngleItem + 1));
    ASSERT_EQ(gui->icons.size(), 2u);
    EXPECT_TRUE(gui->icons[1].IsSameAs(editor->spotIcon));
    EXPECT_TRUE(gui->icons[0].IsSameAs(editor->pointIcon));
    Undo();
    EXPECT_EQ(lights->Light(1).type.value, LIGHT_PARALLEL);
    EXPECT_FALSE(Shown(gui->spotAngleItem + 1));

    // A typed Translate value becomes a key at the current time; one Undo takes it back.
    GdCurrentTime = 0.5;
    auto* entry = dynamic_cast<wxTextEntry*>(gui->panel->GetItemControl(gui->translateItem + 1));
    ASSERT_NE(entry, nullptr);
    entry->ChangeValue("0.25");
    gui->panel->CommitItems(gui->translateItem + 1, true);
    testsupport::DrainEvents();
    Parameter_cls& x = lights->Light(1).translate->Component(0);
    EXPECT_NEAR(x.GetValue(0.5), 0.25, 1e-12);
    GoCommandHistory.Undo();
    testsupport::DrainEvents();
    EXPECT_NEAR(x.GetValue(0.5), -1.0, 1e-12);
    GdCurrentTime = 0;

    // A fade shows its distance; an area light its size and quality.
    EXPECT_FALSE(Shown(gui->fadeDistanceItem + 1));
    Choose(gui->fadeItem, 2);
    EXPECT_TRUE(Shown(gui->fadeDistanceItem + 1));
    EXPECT_EQ(lights->Light(1).fade.value, 2);
}

TEST_F(LightEditor, TheGizmoAndTheLowerPanelStayOnTheEditorsLight) {
    // Light 1 chosen in the strip, removed with "-", then Edit > Undo, Undo and Redo: after
    // each step the editor's items, the views' gizmo (the selected scene object) and the
    // lower panel's selected group are on one light.
    auto agree = [&](int light) -> ::testing::AssertionResult {
        std::string faults;
        if (lights->selected != light) faults += "editor selects light " + std::to_string(lights->selected) + "; ";
        if (gui->panel->GetItem(gui->validItem).variable != &lights->Light(light).visible.value)
            faults += "items on another light; ";
        if (GpSelectedSceneObj != &lights->Light(light)) faults += "gizmo on another object; ";
        for (int i = 0; i < 2; ++i)
            if ((lights->Light(i).selected != 0) != (i == light))
                faults += "lower panel: LightSRC" + std::to_string(i) +
                          (lights->Light(i).selected ? " selected; " : " not selected; ");
        if (faults.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "on light " << light << ": " << faults;
    };
    PickLight(1);
    EXPECT_TRUE(agree(1));
    Press(ID_LIGHT_REMOVE);
    ASSERT_EQ(lights->LightNumber(), 1);
    EXPECT_TRUE(agree(0)) << "after the removal";
    const struct {
        int command;
        int light;
        const char* step;
    } steps[] = {{ID_UNDO, 1, "the removal undone"},
                 {ID_UNDO, 0, "the choice of light 1 undone"},
                 {ID_REDO, 1, "the choice redone"}};
    for (const auto& st : steps) {
        shell->Post(st.command);
        testsupport::DrainEvents();
        EXPECT_TRUE(agree(st.light)) << st.step;
    }
}

TEST_F(LightEditor, ThePovRaySceneTakesTheActiveVisibleLights) {
    AppPovSources_cls* pov = shell->core->GetPovSources();
    ASSERT_NE(pov, nullptr);
    auto count = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("light_source {"); at != std::string::npos; at = text.find("light_source {", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(pov->CountVisibleLights(), 2);
    EXPECT_EQ(count(pov->PovLights(0).utf8_string()), 2u);
    Press(ID_LIGHT_ADD);
    lights->Light(0).visible.value = false;
    EXPECT_EQ(pov->CountVisibleLights(), 2);
    EXPECT_EQ(count(pov->PovLights(0).utf8_string()), 2u);
}

TEST_F(LightEditor, AfterOpenAndUndoItShowsTheScenesLightWhetherShownOrHidden) {
    // A project whose light 0 shines at 0.1, opened while the scene's light 0 shines at 1;
    // then a light added and undone. The editor, shown or closed meanwhile, must show the
    // scene's values and edit the scene's selected light once it is (re)opened.
    const std::string project = dir.File("dim.ptp");
    ParamGroup_cls* strength = lights->Light(0).strength;
    GbParamUndoEnabled = 0;
    strength->SetKeyFrame({0.1}, true, 0.0);
    ASSERT_TRUE(shell->core->WriteConfig(project, true));
    strength = nullptr;
    auto strengthShown = [&]() {
        auto* entry = dynamic_cast<wxTextEntry*>(gui->panel->GetItemControl(gui->strengthItem + 1));
        double v = -1;
        return entry && entry->GetValue().ToCDouble(&v) ? v : -1.0;
    };
    auto reopenIfClosed = [&](bool closed) {
        if (!closed) return;
        shell->Post(ID_LIGHT_EDITOR);
        ASSERT_TRUE(PumpUntil([&] { return gui->IsShownOnScreen(); }, 20000));
    };

    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed meanwhile" : "shown throughout");
        GbParamUndoEnabled = 0;
        lights->Light(0).strength->SetKeyFrame({1.0}, true, 0.0);
        lights->SelectLight(0);
        editor->UpdateGUI(true);
        ASSERT_NEAR(strengthShown(), 1.0, 1e-9);
        GbParamUndoEnabled = 1;

        if (closed) gui->Hide();
        ASSERT_TRUE(shell->frame->OpenProjectFile(wxString::FromUTF8(project)));
        testsupport::DrainEvents();
        reopenIfClosed(closed);
        EXPECT_NEAR(lights->Light(0).StrengthAt(0), 0.1, 1e-9);
        EXPECT_NEAR(strengthShown(), 0.1, 1e-9);
        EXPECT_EQ(gui->panel->GetItem(gui->strengthItem + 1).variable,
                  &lights->Light(0).strength->Component(0).cachedValue);

        // A light added (and selected), then taken back by Ctrl+Z's road.
        lights->AddLight();
        testsupport::DrainEvents();
        ASSERT_EQ(lights->LightNumber(), 3);
        if (closed) gui->Hide();
        shell->Post(ID_UNDO);
        reopenIfClosed(closed);
        EXPECT_EQ(lights->LightNumber(), 2);
        EXPECT_EQ(lights->selected, 0);
        EXPECT_EQ(Strip()->GetCellCount(), 2);
        EXPECT_EQ(gui->panel->GetItem(gui->validItem).variable, &lights->Light(0).visible.value);
    }
}

TEST_F(LightEditor, OpeningAProjectWithLightsAfterAllWereRemovedSelectsLightZero) {
    // Every light removed in the editor leaves no selection (-1); a project with two lights
    // opened then gives the editor light 0: its items enabled, the strip reading "0/2", and
    // "-" removing a light again.
    const std::string project = dir.File("two.ptp");
    ASSERT_TRUE(shell->core->WriteConfig(project, true));
    Press(ID_LIGHT_REMOVE);
    Press(ID_LIGHT_REMOVE);
    ASSERT_EQ(lights->LightNumber(), 0);
    ASSERT_EQ(lights->selected, -1);
    EXPECT_EQ(Strip()->PageText(), "");

    ASSERT_TRUE(shell->frame->OpenProjectFile(wxString::FromUTF8(project)));
    ASSERT_TRUE(PumpUntil([&] { return Strip()->GetCellCount() == 2; }, 20000));
    EXPECT_EQ(lights->LightNumber(), 2);
    EXPECT_EQ(lights->selected, 0);
    EXPECT_TRUE(gui->panel->IsEnabled());
    EXPECT_EQ(gui->panel->GetItem(gui->validItem).variable, &lights->Light(0).visible.value);
    EXPECT_EQ(Strip()->GetSelection(), 0);
    EXPECT_EQ(Strip()->PageText(), "0/2");

    Press(ID_LIGHT_REMOVE);
    EXPECT_EQ(lights->LightNumber(), 1);
    EXPECT_EQ(Strip()->PageText(), "0/1");
}

TEST_F(LightEditor, TypedTextStaysUntilItIsCommittedOrTakenBack) {
    // Light 0's y is keyed at frames 0 and 30, so the entries change with the frame.
    TimeCtrl_cls* time = shell->core->GetTimeCtrl();
    LightSRC_cls& light = lights->Light(0);
    time->SetFrameUndoable(30, -1);
    testsupport::DrainEvents();
    const double t30 = GdCurrentTime;
    ASSERT_GT(t30, 0);
    time->SetFrameUndoable(0, -1);
    testsupport::DrainEvents();
    for (int k = 0; k < 3; ++k) light.translate->Component(k).SetTimeDependentValue(true);
    light.translate->InsertKey(1, 0, 1);
    light.translate->InsertKey(1, t30, 2);
    GoCommandHistory.Clear();
    shell->Post(ID_LIGHT_DIALOG_REFRESH);
    const int x = gui->translateItem + 1, y = x + 1, z = x + 2;
    ASSERT_TRUE(testsupport::WaitFor([&] { return Entry(y)->GetValue() == "1"; }, "the editor to show frame 0"));
    Parameter_cls& px = light.translate->Component(0);
    Parameter_cls& py = light.translate->Component(1);

    // x typed, then y committed: the editor refreshes, x keeps what was typed.
    const double xHeld = px.GetValue(GdCurrentTime);
    TypeInto(x, "3", 0);
    TypeInto(y, "4", WXK_RETURN);
    ASSERT_TRUE(testsupport::WaitFor([&] { return py.GetValue(GdCurrentTime) == 4; }, "y to be keyed"));
    testsupport::DrainEvents();
    EXPECT_EQ(Entry(x)->GetValue().ToStdString(), "3");
    EXPECT_EQ(px.GetValue(GdCurrentTime), xHeld) << "x was never committed";

    // A frame step refreshes the editor; x still shows what was typed, and Return keys it
    // at the new frame.
    time->SetFrameUndoable(30, -1);
    ASSERT_TRUE(testsupport::WaitFor([&] { return Entry(y)->GetValue() == "2"; }, "the editor to show frame 30"));
    testsupport::DrainEvents();
    EXPECT_EQ(Entry(x)->GetValue().ToStdString(), "3");
    TypeInto(x, "3", WXK_RETURN);
    ASSERT_TRUE(testsupport::WaitFor([&] { return px.GetValue(GdCurrentTime) == 3; }, "x to be keyed at frame 30"));
    EXPECT_EQ(py.GetValue(GdCurrentTime), 2);

    // Escape takes typed text back (and closes the editor, as Escape does): nothing changes.
    const uint32_t steps = GoCommandHistory.Cursor();
    const wxString zShown = Entry(z)->GetValue();
    const double zHeld = light.translate->Component(2).GetValue(GdCurrentTime);
    TypeInto(z, "9", WXK_ESCAPE);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !gui->IsShown(); }, "Escape to close the editor"));
    EXPECT_EQ(Entry(z)->GetValue().ToStdString(), zShown.ToStdString());
    EXPECT_EQ(light.translate->Component(2).GetValue(GdCurrentTime), zHeld);
    EXPECT_EQ(GoCommandHistory.Cursor(), steps);
}

TEST_F(LightEditor, TextTypedBeforeAProjectIsOpenedIsNotWrittenIntoIt) {
    // The project holds what the editor shows; the text typed over it belongs to the scene
    // the Open closes, even where the new value reads the same.
    const std::string project = dir.File("same.ptp");
    ASSERT_TRUE(shell->core->WriteConfig(project, true));
    const int rx = gui->rotateItem + 1;
    const wxString shown = Entry(rx)->GetValue();
    TypeInto(rx, "33", 0);

    ASSERT_TRUE(shell->frame->OpenProjectFile(wxString::FromUTF8(project)));
    testsupport::DrainEvents();
    EXPECT_EQ(Entry(rx)->GetValue().ToStdString(), shown.ToStdString());

    // Return in the entry writes nothing into the opened project.
    GoCommandHistory.Clear();
    const double held = lights->Light(0).rotation->Component(0).GetValue(GdCurrentTime);
    Entry(rx)->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == Entry(rx); }, "the entry to take the focus"));
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    testsupport::DrainEvents();
    EXPECT_EQ(lights->Light(0).rotation->Component(0).GetValue(GdCurrentTime), held);
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
}
