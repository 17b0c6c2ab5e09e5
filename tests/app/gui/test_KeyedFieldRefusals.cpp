// Key-framed fields of the camera panel, the light editor and a filter's transform rows
// in the running program: a value whose curve would not stay finite is refused as a value
// the field's type cannot hold is, the field showing the held value again at once and
// one message saying why.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/MultiInputPanel.h"
#include "filters/FilterCtrl.h"
#include "filters/gui/FilterGUI.h"
#include "filters/gui/FilterPanelPain.h"
#include "scene/CameraPath.h"
#include "scene/LightSRC.h"
#include "scene/LightSRCCtrl.h"
#include "scene/gui/LightSRCGUI.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "view/gui/CameraPathGUI.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

// What a case needs of its window: the entry's panel and item once the window is open,
// the component the entry shows, and how the window shows the curve again.
struct Subject {
    const char* what;
    std::function<bool(Shell&)> open;
    std::function<MultiInputPanel_cls*(Shell&)> panel;
    std::function<int(Shell&)> item;
    std::function<Parameter_cls*(Shell&)> component;
    std::function<void(Shell&)> refresh;
};

FilterBase_cls* FirstFilterNamed(Shell& shell, const std::string& kind) {
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < shell.core->GetFilterCtrl(l)->Count(); ++i)
            if (shell.core->GetFilterCtrl(l)->GetNode(i)->GetData()->Name().rfind(kind, 0) == 0)
                return shell.core->GetFilterCtrl(l)->GetNode(i);
    return nullptr;
}

FilterGUI_cls* FilterGUIOf(Shell& shell, FilterBase_cls* filter) {
    if (!filter) return nullptr;
    return shell.frame->GetTopPanel()->FilterPage(filter->List()->ListIndex())->GUIOf(filter);
}

std::vector<Subject> Subjects() {
    auto cameraGui = [](Shell& s) {
        CameraPathCtrl_cls* c = s.core->GetCameraControl();
        return c ? c->gui : nullptr;
    };
    auto lightGui = [](Shell& s) { return s.core->GetLightEditor()->gui; };
    auto box = [](Shell& s) { return FirstFilterNamed(s, "Boolean"); };
    return {
        {"the camera's x",
         [=](Shell& s) {
             s.frame->PostMenuCommand(ID_VIEW_CAMERA_CONFIG);
             return testsupport::PumpUntil([&] { return cameraGui(s) && cameraGui(s)->IsShown(); }, 20000);
         },
         [=](Shell& s) { return cameraGui(s)->camera; }, [=](Shell& s) { return cameraGui(s)->translateItem + 1; },
         [](Shell& s) { return &s.core->GetCameraPath()->translate->Component(0); },
         [=](Shell& s) { cameraGui(s)->RefreshControls(); }},
        {"light 0's x",
         [=](Shell& s) {
             s.Post(ID_LIGHT_EDITOR);
             return testsupport::PumpUntil([&] { return lightGui(s) && lightGui(s)->IsShownOnScreen(); }, 20000);
         },
         [=](Shell& s) { return lightGui(s)->panel; }, [=](Shell& s) { return lightGui(s)->translateItem + 1; },
         [](Shell& s) { return &s.core->GetLights()->Light(0).translate->Component(0); },
         [](Shell& s) { s.Post(ID_LIGHT_DIALOG_REFRESH); }},
        {"a Boolean filter's T x",
         [=](Shell& s) {
             s.Post(ID_ADD_BOOLEAN);
             return FilterGUIOf(s, box(s)) != nullptr;
         },
         [=](Shell& s) { return FilterGUIOf(s, box(s))->Panel(); },
         [=](Shell& s) {
             MultiInputPanel_cls* panel = FilterGUIOf(s, box(s))->Panel();
             for (int i = 0; i < panel->GetItemCount(); ++i)
                 if (panel->GetItem(i).variable == &box(s)->GetData()->translate->Component(0).cachedValue) return i;
             return -1;
         },
         [=](Shell& s) { return &box(s)->GetData()->translate->Component(0); },
         [=](Shell& s) { s.frame->GetTopPanel()->FilterPage(box(s)->List()->ListIndex())->RefreshPanels(); }},
    };
}

}  // namespace

TEST(KeyedFieldRefusals, AValueWhoseCurveWouldNotStayFiniteIsRefusedAtOnceAndTold) {
    // The component is keyed at frame 0 with the lowest double; the time stands at frame 50.
    // The largest double typed there would make the slope between the two keys infinite.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.core->GetTimeCtrl()->SetFrame(50, 0);
    testsupport::DrainEvents();
    for (const Subject& c : Subjects()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.open(shell));
        Parameter_cls* p = c.component(shell);
        ASSERT_NE(p, nullptr);
        p->SetTimeDependentValue(true);
        p->keys.clear();
        p->AddKey(0, -1.7e308, PKT_LINEAR, 0, 0);
        p->UpdateAutoTangents();
        p->GetValue(GdCurrentTime, -1);  // the value the windows show, as a time change takes it
        GoCommandHistory.Clear();
        c.refresh(shell);
        MultiInputPanel_cls* panel = c.panel(shell);
        const int item = c.item(shell);
        ASSERT_GE(item, 0);
        auto* entry = dynamic_cast<wxTextCtrl*>(panel->GetItemControl(item));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == "-1.7e+308"; }, "the field to show the curve"))
            << entry->GetValue();
        const wxString held = entry->GetValue();

        testsupport::ResetModals();
        testsupport::SetModalAnswer(wxID_OK);
        entry->ChangeValue("1.7e308");
        panel->CommitItems(item, true);
        // At once: before anything else refreshes the window.
        EXPECT_EQ(entry->GetValue(), held);
        ASSERT_EQ(p->GetKeyCount(), 1) << p->WriteText();
        EXPECT_EQ(p->keys[0].value, -1.7e308);
        testsupport::DrainEvents();
        EXPECT_EQ(entry->GetValue(), held);
        const std::vector<wxString> titles = testsupport::ModalTitles();
        EXPECT_EQ(titles.size(), 1u);
        for (const wxString& title : titles) EXPECT_EQ(title, "Value refused");
        EXPECT_FALSE(GoCommandHistory.CanUndo()) << "a step was recorded for a value refused";

        // A value the curve can hold is keyed as before.
        testsupport::ResetModals();
        entry->ChangeValue("2.5");
        panel->CommitItems(item, true);
        testsupport::DrainEvents();
        EXPECT_EQ(p->GetKeyCount(), 2) << p->WriteText();
        EXPECT_TRUE(testsupport::ModalTitles().empty());
        // The edit is one step: one undo takes the key away and the field shows the curve.
        GoCommandHistory.Undo();
        c.refresh(shell);
        testsupport::DrainEvents();
        EXPECT_EQ(p->GetKeyCount(), 1) << "one undo of the edit: " << p->WriteText();
        EXPECT_EQ(entry->GetValue(), held);
        EXPECT_FALSE(GoCommandHistory.CanUndo()) << "the edit took more than one step";
        GoCommandHistory.Clear();
    }
    testsupport::ResetModals();
}
