// Ctrl+Z and Ctrl+Y typed in a field that holds typed text not yet committed: the first
// press gives the typing up (the field shows the value the program holds, as Escape does)
// and changes nothing else; the next press, in a field holding nothing typed, reaches the
// history (in the main window and in a dialog that is not modal) or nothing (in a modal
// dialog, whose keys never reach the main window).
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/SpinCtrlEX.h"
#include "data/DataLoader.h"
#include "data/gui/DataLoaderGUI.h"
#include "filters/FilterCtrl.h"
#include "filters/gui/FilterObjectGUI.h"
#include "filters/gui/FilterPanelPain.h"
#include "timeline/Parameter.h"
#include "timeline/ParamGroup.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/PlayCtrlGUI.h"
#include "timeline/gui/Scene.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

/// The text a field shows (an entry's or a spin control's).
wxString FieldText(wxWindow* field) {
    if (auto* entry = dynamic_cast<wxTextCtrl*>(field)) return entry->GetValue();
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(field)) return spin->GetTextValue();
    return wxString();
}

/// A field of a window with its value: `held` reads what the program holds for it.
struct UndoField {
    const char* name;
    wxWindow* control;
    std::function<double()> held;
    bool modal;           ///< in a modal dialog: no key reaches the history
    double commit = 2.5;  ///< CommitThenUndoAndRedo: the value committed (not 7)
};

struct UndoKey {
    int code;
    const char* name;
};

/// With `field` holding the keyboard and showing the value the program holds: 7 typed, then
/// `key` twice. The history is set up so that the key has a step to undo or redo, which
/// changes the held value to `stepped` (ignored in a modal dialog).
void TypeThenPressTwice(const UndoField& field, const UndoKey& key, double stepped) {
    SCOPED_TRACE(std::string(field.name) + ", " + key.name);
    wxUIActionSimulator sim;
    field.control->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == field.control; }, "the field to take the keyboard"));
    ASSERT_TRUE(testsupport::DrainEvents());
    const double held = field.held();
    const wxString shown = FieldText(field.control);
    const uint32_t steps = GoCommandHistory.Cursor();
    if (auto* entry = dynamic_cast<wxTextCtrl*>(field.control)) entry->SelectAll();
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(field.control)) spin->SetSelection(-1, -1);
    sim.Char('7');
    ASSERT_TRUE(testsupport::WaitFor([&] { return FieldText(field.control) == "7"; }, "the typed 7"))
        << "the field shows " << FieldText(field.control);

    // Typed: the typing goes, nothing else happens.
    sim.Char(key.code, wxMOD_CONTROL);
    EXPECT_TRUE(testsupport::WaitFor([&] { return FieldText(field.control) == shown; }, "the field to show the value it holds"))
        << key.name << " left the field showing " << FieldText(field.control) << ", not " << shown;
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(field.held(), held) << "the value changed";
    // A step undone here may have been the field's window's making: no second press then.
    ASSERT_EQ(GoCommandHistory.Cursor(), steps) << key.name << " with typed text moved the history";
    EXPECT_EQ(wxWindow::FindFocus(), field.control) << "the field lost the keyboard";

    // Nothing typed: the history's key, or nothing in a modal dialog.
    sim.Char(key.code, wxMOD_CONTROL);
    if (field.modal) {
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_EQ(GoCommandHistory.Cursor(), steps) << key.name << " in a modal dialog reached the history";
        EXPECT_EQ(field.held(), held);
    } else {
        EXPECT_TRUE(testsupport::WaitFor([&] { return field.held() == stepped; }, std::string(key.name) + " to reach the history"))
            << "the field holds " << field.held();
        ASSERT_TRUE(testsupport::DrainEvents());
    }
    EXPECT_EQ(wxWindow::FindFocus(), field.control) << "the field lost the keyboard";
}

const UndoKey kCtrlZ{'Z', "Ctrl+Z"}, kCtrlY{'Y', "Ctrl+Y"};

/// Commits `field.commit` in `field` with the keyboard, one step of the history; then Ctrl+Z
/// and Ctrl+Y each with typed text and without (TypeThenPressTwice): Ctrl+Z undoes the
/// commit, Ctrl+Y does it again.
void CommitThenUndoAndRedo(const UndoField& field) {
    SCOPED_TRACE(field.name);
    wxUIActionSimulator sim;
    field.control->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == field.control; }, "the field to take the keyboard"));
    ASSERT_TRUE(testsupport::DrainEvents());
    const double before = field.held();
    ASSERT_NE(before, field.commit);
    if (auto* entry = dynamic_cast<wxTextCtrl*>(field.control)) entry->SelectAll();
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(field.control)) spin->SetSelection(-1, -1);
    const wxString text = wxString::Format("%g", field.commit);
    sim.Text(text.utf8_str());
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(testsupport::WaitFor([&] { return field.held() == field.commit; }, "Return to commit " + text.utf8_string()));
    ASSERT_TRUE(testsupport::DrainEvents());
    TypeThenPressTwice(field, kCtrlZ, before);
    if (::testing::Test::HasFatalFailure()) return;
    TypeThenPressTwice(field, kCtrlY, field.commit);
}

}  // namespace

TEST(FieldUndoKeys, CtrlZAndCtrlYGiveTheTypingUpFirstThenReachTheHistory) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GbParamUndoEnabled = 1;
    FrameMain_cls* frame = shell.frame;

    // The main window: T y of the Object page, the Object just made (the step before).
    shell.Post(ID_ADD_OBJECT);
    ASSERT_EQ(shell.core->GetFilterCtrl(1)->Count(), 1);
    FilterBase_cls* object = shell.core->GetFilterCtrl(1)->GetNode(0);
    FilterPanelPain_cls* page = frame->GetTopPanel()->FilterPage(1);
    auto* gui = dynamic_cast<FilterObjectGUI_cls*>(page->GUIOf(object));
    ASSERT_NE(gui, nullptr);
    Parameter_cls& y = object->GetData()->translate->components[1];
    wxWindow* ty = nullptr;
    for (int i = 0; i < gui->Panel()->GetItemCount(); ++i)
        if (gui->Panel()->GetItem(i).variable == &y.cachedValue) ty = gui->Panel()->GetItemControl(i);
    ASSERT_NE(ty, nullptr);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent())) book->SetSelection(book->FindPage(page));
    frame->Raise();
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsActive() && ty->IsShownOnScreen(); }, "the Object page to show"));
    CommitThenUndoAndRedo({"T y of the Object page", ty, [&] { return y.Evaluate(-1, -1); }, false});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(shell.core->GetFilterCtrl(1)->Count(), 1) << "the Object went";

    // The main window: the playback bar's spin controls (without data, at most 3 ahead).
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    PlayCtrlGUI_cls* bar = time->playCtrl;
    ASSERT_NE(bar, nullptr);
    const UndoField barFields[] = {
        {"the playback bar's Stepping", bar->stepping, [&] { return double(time->AnimStep()); }, false, 4},
        {"the playback bar's Interval", bar->interval, [&] { return double(time->AnimInterp()); }, false, 4},
        {"the playback bar's Prefetch", bar->prefetchCtrl, [&] { return double(time->prefetch); }, false, 2},
    };
    for (const UndoField& field : barFields) {
        CommitThenUndoAndRedo(field);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(shell.core->GetFilterCtrl(1)->Count(), 1) << "the Object went";
    }

    // A modal dialog: Scene Config's length, with the Object's step in the history.
    Scene_cls* scene = frame->GetSceneControl();
    ASSERT_NE(scene, nullptr);
    bool played = false;
    testsupport::SetModalAnswer(wxID_NONE);
    {
        testsupport::ModalDialogDriver driver(
            [&](wxDialog& dialog) {
                wxWindow* length = scene->gui->panel->GetItemControl(0);
                const UndoField field{"Scene Config's length", length, [&] { return double(scene->sceneLength); }, true};
                TypeThenPressTwice(field, kCtrlZ, 0);
                if (!HasFatalFailure()) TypeThenPressTwice(field, kCtrlY, 0);
                played = true;
                dialog.Close();
            },
            "the scene dialog", 150000);
        shell.Post(ID_SCENE_CONFIG);
    }
    testsupport::SetModalAnswer(wxID_OK);
    EXPECT_TRUE(played);
    EXPECT_EQ(shell.core->GetFilterCtrl(1)->Count(), 1) << "the Object went";

    // A dialog that is not modal: the Data Loader's Translate y.
    DataLoader_cls* loader = GpDataLoader;
    ASSERT_NE(loader, nullptr);
    shell.Post(ID_LOAD_PARTICLE_DATA);
    ASSERT_TRUE(testsupport::WaitFor([&] { return loader->gui && loader->gui->IsShownOnScreen(); }, "the Data Loader to show"));
    MultiInputPanel_cls* settings = loader->gui->settingsPanel;
    wxWindow* translateY = nullptr;
    for (int i = 0; i < settings->GetItemCount(); ++i)
        if (settings->GetItem(i).variable == &loader->translate.values[1]) translateY = settings->GetItemControl(i);
    ASSERT_NE(translateY, nullptr);
    CommitThenUndoAndRedo({"the Data Loader's Translate y", translateY, [&] { return double(loader->translate.values[1]); }, false});
    loader->gui->Hide();
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(shell.core->GetFilterCtrl(1)->Count(), 1) << "the Object went";
    GoCommandHistory.Clear();
}
