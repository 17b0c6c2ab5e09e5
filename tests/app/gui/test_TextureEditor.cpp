// The texture editor in the running program: opened from its menu item, it follows the
// selected Object filter, an edit is one undoable step, and it lets go of a deleted filter.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/MultiInputPanel.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterObject.h"
#include "filters/FilterStick.h"
#include "scene/gui/TexPropertyGUI.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

// A wrapped label as one line.
wxString OneLine(wxString text) {
    text.Replace("\n", " ");
    return text;
}

bool Shown(MultiInputPanel_cls* p, int item) {
    wxWindow* c = p->GetItemControl(item + 1);  // the entry of an entry-with-slider row
    return c && c->IsShown();
}

/// Chooses `index` in a combo item as the user's click does.
void Choose(MultiInputPanel_cls* p, int item, int index) {
    wxWindow* c = p->GetItemControl(item);
    ASSERT_NE(c, nullptr);
    auto* items = dynamic_cast<wxItemContainer*>(c);
    ASSERT_NE(items, nullptr);
    items->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, c->GetId());
    e.SetInt(index);
    p->OnComboBoxRoad(e);
    testsupport::DrainEvents();
}

}  // namespace

TEST(TextureEditor, FollowsTheSelectedObjectAndUndoesItsEdits) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    EXPECT_TRUE(shell.frame->GetMenuBar()->FindItem(ID_TEXTURE_EDITOR)->IsEnabled());
    shell.Post(ID_TEXTURE_EDITOR);
    TexPropertyCtrl_cls* ctrl = shell.core->GetTextureControl();
    ASSERT_NE(ctrl, nullptr);
    TexPropertyGUI_cls* gui = ctrl->gui;
    ASSERT_NE(gui, nullptr);
    EXPECT_TRUE(gui->IsShown());
    // nothing attached: disabled, the dependent rows hidden
    EXPECT_EQ(gui->GetTitle(), "Texture::Not selected");
    EXPECT_TRUE(gui->hint->IsShown());
    EXPECT_NE(OneLine(gui->hint->GetLabel()).Find("Select an Object or Stick filter"), wxNOT_FOUND);
    EXPECT_FALSE(gui->mainPanel->GetItemControl(gui->shaderItem)->IsEnabled());
    EXPECT_FALSE(Shown(gui->mainPanel, gui->alphaItem));
    EXPECT_FALSE(Shown(gui->pages[0], gui->degreeItem[0]));

    FilterCtrl_cls* objects = shell.core->GetFilterCtrl(1);
    shell.Post(ID_ADD_OBJECT);
    shell.Post(ID_ADD_OBJECT);
    ASSERT_EQ(objects->Count(), 2);
    auto* first = static_cast<FilterObject_cls*>(objects->GetNode(0));
    auto* second = static_cast<FilterObject_cls*>(objects->GetNode(1));
    shell.core->SelectFilter(first, true);
    testsupport::DrainEvents();
    EXPECT_EQ(gui->GetTitle(), "Texture::Object00");
    EXPECT_FALSE(gui->hint->IsShown());
    EXPECT_EQ(gui->Record(), &first->Data()->texture);
    EXPECT_TRUE(gui->mainPanel->GetItemControl(gui->shaderItem)->IsEnabled());

    // "transmit" shows Alpha and the interior's IOR; the choice is one undo step
    Choose(gui->mainPanel, gui->transmitItem, 1);
    EXPECT_EQ(first->Data()->texture.transmitType.value, 1u);
    EXPECT_TRUE(Shown(gui->mainPanel, gui->alphaItem));
    EXPECT_TRUE(Shown(gui->pages[2], gui->iorItem));
    Choose(gui->pages[0], gui->patternItem[1], 3);
    EXPECT_EQ(first->Data()->texture.normalPattern[1].value, 3u);
    EXPECT_TRUE(Shown(gui->pages[0], gui->degreeItem[1]));
    shell.Post(ID_UNDO);
    EXPECT_EQ(first->Data()->texture.normalPattern[1].value, 0u);
    EXPECT_FALSE(Shown(gui->pages[0], gui->degreeItem[1]));
    shell.Post(ID_UNDO);
    EXPECT_EQ(first->Data()->texture.transmitType.value, 0u);
    EXPECT_FALSE(Shown(gui->mainPanel, gui->alphaItem));
    shell.Post(ID_REDO);
    EXPECT_EQ(first->Data()->texture.transmitType.value, 1u);

    // the second filter's texture detaches the first: edits go to the second alone
    shell.core->SelectFilter(second, true);
    testsupport::DrainEvents();
    EXPECT_EQ(gui->GetTitle(), "Texture::Object01");
    EXPECT_EQ(first->Data()->texture.editor, nullptr);
    Choose(gui->pages[1], gui->reflectItem, 2);
    EXPECT_EQ(second->Data()->texture.reflectType.value, 2u);
    EXPECT_EQ(first->Data()->texture.reflectType.value, 0u);
    EXPECT_TRUE(Shown(gui->pages[1], gui->reflectMinItem));

    // deleting the filter leaves the editor showing nothing
    shell.Post(ID_FILTER_DELETE);
    ASSERT_EQ(objects->Count(), 1);
    EXPECT_EQ(gui->GetTitle(), "Texture::Not selected");
    EXPECT_TRUE(gui->hint->IsShown());
    EXPECT_NE(OneLine(gui->hint->GetLabel()).Find("Select an Object or Stick filter"), wxNOT_FOUND);
    EXPECT_EQ(gui->Record(), nullptr);
    EXPECT_FALSE(Shown(gui->pages[1], gui->reflectMinItem));

    // a Stick filter's surface is edited the same way
    shell.Post(ID_ADD_STICK);
    FilterBase_cls* stick = nullptr;
    for (int i = 0; i < objects->Count(); ++i)
        if (objects->GetNode(i)->Kind() == FILTER_STICK) stick = objects->GetNode(i);
    ASSERT_NE(stick, nullptr);
    shell.core->SelectFilter(stick, true);
    testsupport::DrainEvents();
    EXPECT_EQ(gui->Record(), &static_cast<FilterStick_cls*>(stick)->Data()->texture);
    EXPECT_EQ(gui->GetTitle(), "Texture::" + stick->GetData()->filterName.Value());
}

// The Shininess row (a spin and a slider) shows the selected filter's value in both controls;
// the slider moved by the keyboard writes the filter's value as one undoable step and the spin
// follows.
TEST(TextureEditor, TheShininessSliderShowsAndDrivesTheSelectedFiltersValue) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_TEXTURE_EDITOR);
    TexPropertyCtrl_cls* ctrl = shell.core->GetTextureControl();
    ASSERT_NE(ctrl, nullptr);
    TexPropertyGUI_cls* gui = ctrl->gui;
    ASSERT_NE(gui, nullptr);
    ASSERT_TRUE(testsupport::WaitOnScreen(gui));
    shell.Post(ID_ADD_OBJECT);
    auto* object = static_cast<FilterObject_cls*>(shell.core->GetFilterCtrl(1)->GetNode(0));
    ASSERT_NE(object, nullptr);
    TexProperty_cls& texture = object->Data()->texture;
    texture.shininess.value = 40;
    shell.core->SelectFilter(object, true);
    testsupport::DrainEvents();
    ASSERT_EQ(gui->Record(), &texture);
    auto* spin = dynamic_cast<wxSpinCtrl*>(gui->mainPanel->GetItemControl(gui->shininessItem + 1));
    auto* slider = dynamic_cast<wxSlider*>(gui->mainPanel->GetItemControl(gui->shininessItem + 2));
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(spin->GetValue(), 40);
    EXPECT_EQ(slider->GetValue(), 40) << "the slider shows the default texture's value, not the filter's";

    GoCommandHistory.Clear();
    gui->Raise();
    slider->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == slider; }, "the slider to take the keyboard"));
    wxUIActionSimulator sim;
    sim.Char(WXK_PAGEUP);
    EXPECT_TRUE(testsupport::WaitFor([&] { return texture.shininess.value != 40; }, "the slider to write the filter's value"))
        << "the slider shows " << slider->GetValue();
    const int moved = texture.shininess.value;
    EXPECT_EQ(slider->GetValue(), moved);
    EXPECT_TRUE(testsupport::WaitFor([&] { return spin->GetValue() == moved; }, "the spin to follow"))
        << "the spin shows " << spin->GetValue();
    shell.Post(ID_UNDO);
    EXPECT_EQ(texture.shininess.value, 40);
    EXPECT_TRUE(testsupport::WaitFor([&] { return slider->GetValue() == 40 && spin->GetValue() == 40; },
                                     "both controls to show the value undone"));
    GoCommandHistory.Clear();
}

// The editor is made when first opened: it then edits the Object filter selected before it
// existed, and shows nothing when that filter was deleted meanwhile.
TEST(TextureEditor, OpenedLateItEditsTheFilterSelectedBeforeAndNotADeletedOne) {
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "filter deleted before the editor opens" : "filter still there");
        TempDir dir;
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        TexPropertyCtrl_cls* ctrl = shell.core->GetTextureControl();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->gui, nullptr) << "made before it was asked for";
        FilterCtrl_cls* objects = shell.core->GetFilterCtrl(1);
        shell.Post(ID_ADD_OBJECT);
        ASSERT_EQ(objects->Count(), 1);
        auto* object = static_cast<FilterObject_cls*>(objects->GetNode(0));
        object->Data()->texture.transmitType.value = 1;
        shell.core->SelectFilter(object, true);
        testsupport::DrainEvents();
        if (deleted) {
            shell.Post(ID_FILTER_DELETE);
            ASSERT_EQ(objects->Count(), 0);
        }

        shell.Post(ID_TEXTURE_EDITOR);
        TexPropertyGUI_cls* gui = ctrl->gui;
        ASSERT_NE(gui, nullptr);
        EXPECT_TRUE(gui->IsShown());
        if (deleted) {
            EXPECT_EQ(gui->GetTitle(), "Texture::Not selected");
            EXPECT_EQ(gui->Record(), nullptr);
            EXPECT_TRUE(gui->hint->IsShown());
            EXPECT_FALSE(gui->mainPanel->GetItemControl(gui->shaderItem)->IsEnabled());
            continue;
        }
        EXPECT_EQ(gui->GetTitle(), "Texture::Object00");
        EXPECT_EQ(gui->Record(), &object->Data()->texture);
        EXPECT_FALSE(gui->hint->IsShown());
        EXPECT_TRUE(gui->mainPanel->GetItemControl(gui->shaderItem)->IsEnabled());
        EXPECT_TRUE(Shown(gui->mainPanel, gui->alphaItem)) << "the record's \"transmit\" shows Alpha";
        // an edit is still one undo step on the filter found by its name
        Choose(gui->pages[1], gui->reflectItem, 2);
        EXPECT_EQ(object->Data()->texture.reflectType.value, 2u);
        shell.Post(ID_UNDO);
        EXPECT_EQ(object->Data()->texture.reflectType.value, 0u);
    }
}
