// The "View and Camera Config" dialog in the running program: opened from its menu command
// with a page per view; a value typed into the camera panel keys the camera path at the
// current time and Undo takes it back; a fisheye view shows its distortion and grid boxes;
// "Default" resets a free camera and leaves a view that follows the camera path alone.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/StderrCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/MultiInputPanel.h"
#include "platform/FileNumbers.h"
#include "scene/AnchorPath.h"
#include "scene/CameraPath.h"
#include "timeline/ParamGroup.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/ParamGroupGUI.h"
#include "timeline/Parameter.h"
#include "view/ViewCameras.h"
#include "view/gui/CameraPathGUI.h"
#include "view/gui/MainGLCanvas.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

class CameraDialog : public ::testing::Test {
protected:
    void SetUp() override {
        shell = std::make_unique<Shell>(dir.File("Pelthorn3Configure.txt"));
        GoCommandHistory.Clear();
        shell->frame->PostMenuCommand(ID_VIEW_CAMERA_CONFIG);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Gui() && Gui()->IsShown(); }, 20000));
    }
    void TearDown() override {
        shell.reset();
        GoCommandHistory.Clear();
    }
    CameraPathGUI_cls* Gui() const {
        CameraPathCtrl_cls* c = shell->core->GetCameraControl();
        return c ? c->gui : nullptr;
    }
    /// Types `text` into the entry of `item` on `panel` and commits it, as Enter does.
    static void Type(MultiInputPanel_cls* panel, int item, const wxString& text) {
        auto* entry = dynamic_cast<wxTextCtrl*>(panel->GetItemControl(item));
        ASSERT_NE(entry, nullptr);
        entry->ChangeValue(text);
        panel->CommitItems(item, true);
        testsupport::DrainEvents();
    }
    /// The Translate and Rotate entries of view page `i` as they read.
    std::string Shown(int i) const {
        std::string s;
        for (int header : {Gui()->viewTranslateItem, Gui()->viewRotateItem})
            for (int k = 1; k <= 3; ++k) {
                auto* entry = dynamic_cast<wxTextCtrl*>(Gui()->pages[i]->GetItemControl(header + k));
                s += (entry ? std::string(entry->GetValue().utf8_str()) : "?") + " ";
            }
        return s;
    }
    /// The camera's position and angles as those entries write them ("%g").
    static std::string Held(const GLCamera_cls& c) {
        std::string s;
        for (double v : {c.pose.position[0], c.pose.position[1], c.pose.position[2], c.frame.roll, c.frame.pitch,
                         c.frame.yaw})
            s += platform::FormatG(v) + " ";
        return s;
    }
    static void Choose(MultiInputPanel_cls* panel, int item, int index) {
        auto* combo = dynamic_cast<AtoiComboCtrl_cls*>(panel->GetItemControl(item));
        ASSERT_NE(combo, nullptr);
        testsupport::ChooseInCombo(combo, index);
        testsupport::DrainEvents();
    }

    TempDir dir;
    std::unique_ptr<Shell> shell;
};

}  // namespace

TEST_F(CameraDialog, OpensFromItsMenuWithAPagePerView) {
    EXPECT_EQ(Gui()->GetTitle(), "View and Camera Config");
    ASSERT_EQ(Gui()->notebook->GetPageCount(), 5u);
    const char* names[] = {"View0", "View1", "View2", "View3", "Extra"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Gui()->notebook->GetPageText(i), names[i]);
    // The camera panel shows the path's values at the current time.
    auto* x = dynamic_cast<wxTextCtrl*>(Gui()->camera->GetItemControl(Gui()->translateItem + 1));
    ASSERT_NE(x, nullptr);
    double shown = 0;
    ASSERT_TRUE(x->GetValue().ToCDouble(&shown));
    EXPECT_DOUBLE_EQ(shown, -1.5);
}

TEST_F(CameraDialog, TypedPathValueBecomesAKeyAndUndoTakesItBack) {
    ParamGroup_cls* t = GpAppCore->GetCameraPath()->translate;
    Type(Gui()->camera, Gui()->translateItem + 1, "2.5");
    EXPECT_DOUBLE_EQ(t->GetValues(0, -1)[0], 2.5);
    EXPECT_DOUBLE_EQ(t->GetValues(0, -1)[2], 1.5);  // the other components keep their keys
    ASSERT_TRUE(GoCommandHistory.CanUndo());
    GoCommandHistory.Undo();
    EXPECT_DOUBLE_EQ(t->GetValues(0, -1)[0], -1.5);
    EXPECT_FALSE(GoCommandHistory.CanUndo());  // the edit was one step

    // The anchor's entries key the anchor.
    Type(Gui()->camera, Gui()->translateItem + 4 + 4 + 2, "0.75");  // Anchor y
    EXPECT_DOUBLE_EQ(GpAppCore->GetAnchorPath()->translate->GetValues(0, -1)[1], 0.75);
}

TEST_F(CameraDialog, NumbersThePathCannotHoldAreRefusedAtTheField) {
    // Typed into the camera's x: the path keeps its curve, the field shows the value again,
    // the user is told once, and there is nothing to undo.
    ParamGroup_cls* t = GpAppCore->GetCameraPath()->translate;
    auto* x = dynamic_cast<wxTextCtrl*>(Gui()->camera->GetItemControl(Gui()->translateItem + 1));
    ASSERT_NE(x, nullptr);
    const wxString held = x->GetValue();
    testsupport::SetModalAnswer(wxID_OK);
    for (const char* text : {"1e400", "-1e400", "nan", "inf"}) {
        testsupport::ResetModals();
        Type(Gui()->camera, Gui()->translateItem + 1, text);
        EXPECT_DOUBLE_EQ(t->GetValues(0, -1)[0], -1.5) << text;
        EXPECT_EQ(x->GetValue(), held) << text;
        EXPECT_EQ(testsupport::ModalMessages().size(), 1u) << text;
        EXPECT_FALSE(GoCommandHistory.CanUndo()) << text;
    }
    testsupport::ResetModals();
}

TEST_F(CameraDialog, FisheyeShowsItsBoxesAndDefaultResetsOnlyAFreeCamera) {
    MainGLCanvas_cls* view = shell->frame->GetTopPanel()->View(0);
    MultiInputPanel_cls* page = Gui()->pages[0];
    const int group = Gui()->fisheyeItem[0];
    auto boxShown = [&] { return page->GetItemControl(group + 1)->IsShown(); };
    EXPECT_FALSE(boxShown());
    Choose(page, Gui()->geometryItem, GEOMETRY_FISHEYE);
    EXPECT_EQ(view->settings.geometry.value, int(GEOMETRY_FISHEYE));
    EXPECT_TRUE(boxShown());
    Choose(page, Gui()->geometryItem, GEOMETRY_ORTHOGRAPHIC);
    EXPECT_FALSE(boxShown());
    ASSERT_TRUE(GoCommandHistory.CanUndo());  // the geometry choice is undoable
    GoCommandHistory.Undo();
    EXPECT_EQ(view->settings.geometry.value, int(GEOMETRY_FISHEYE));

    // A moved free camera goes back to the default view.
    Gui()->notebook->SetSelection(0);
    view->cameras.free.pose.position[0] = 40;
    Gui()->OnDefault();
    EXPECT_NEAR(view->cameras.free.pose.position[0], -3.92, 1e-9);
    // A view following the camera path is left as it is.
    view->SetCameraChoice(CAMERA_PATH);
    view->cameras.free.pose.position[0] = 40;
    Gui()->OnDefault();
    EXPECT_EQ(view->cameras.free.pose.position[0], 40);
    view->SetCameraChoice(CAMERA_FREE);
}

TEST_F(CameraDialog, ViewPageShowsTheCameraItsViewLooksThrough) {
    // A view on Cam0 looks through its camera-path camera, an axis view through its axis
    // camera: the page's Translate and Rotate show that camera, not the free one.
    MainGLCanvas_cls* view = shell->frame->GetTopPanel()->View(0);
    ASSERT_GE(Gui()->viewTranslateItem, 0);
    ASSERT_GE(Gui()->viewRotateItem, 0);
    auto shown = [&] { return Shown(0); };
    auto held = [](const GLCamera_cls& c) { return Held(c); };
    const struct {
        const char* name;
        std::function<void()> choose;
        const GLCamera_cls* camera;
    } cases[] = {
        {"Cam0", [&] { view->LinkToCameraPath(); }, &view->cameras.path},
        {"axis view", [&] { view->SetCameraChoice(1); }, &view->cameras.axis},
        {"free", [&] { view->SetCameraChoice(CAMERA_FREE); }, &view->cameras.free},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        ASSERT_EQ(view->GetActiveCamera(), c.camera);
        if (c.camera != &view->cameras.free) {
            ASSERT_NE(held(*c.camera), held(view->cameras.free));
        }
        shell->frame->PostMenuCommand(ID_VIEW_CAMERA_CONFIG);
        EXPECT_TRUE(testsupport::WaitFor([&] { return shown() == held(*view->GetActiveCamera()); },
                                         "the page to show the view's camera"))
            << "shown " << shown() << "\nheld  " << held(*view->GetActiveCamera());
    }
}

TEST_F(CameraDialog, ViewPageFollowsTheCameraWhileTheMouseOrbitsTheView) {
    // The dialog stays open while the user orbits the view: its page shows the camera as it
    // turns, during the drag and after the release.
    MainGLCanvas_cls* view = shell->frame->GetTopPanel()->View(0);
    ASSERT_GE(Gui()->viewTranslateItem, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view->DrawCount() > 0; }, 10000));
    // Press where the dialog does not cover the view.
    const wxRect client(view->GetScreenPosition(), view->GetClientSize());
    Gui()->Move(client.GetRight() + 20, client.GetTop());
    ASSERT_TRUE(testsupport::WaitFor([&] { return !Gui()->GetScreenRect().Intersects(client); },
                                     "the dialog beside the view"));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Shown(0) == Held(*view->GetActiveCamera()); },
                                     "the page to show the camera"));
    const std::string before = Shown(0);

    wxUIActionSimulator sim;
    const wxPoint start = client.GetTopLeft() + wxSize(client.width / 3, client.height / 3);
    sim.MouseMove(start);
    testsupport::DrainEvents();
    sim.MouseDown(wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return view->Tracker().AnyButtonHeld(); }, "the press"));
    for (int step = 1; step <= 3; ++step) {
        sim.MouseMove(start + wxSize(25 * step, 8 * step));
        const wxPoint at = view->ScreenToClient(start + wxSize(25 * step, 8 * step));
        ASSERT_TRUE(testsupport::WaitFor(
            [&] { return view->Tracker().x == at.x && view->Tracker().y == at.y; }, "the move"));
        // Still held: the page shows where the camera is now.
        EXPECT_TRUE(testsupport::WaitFor([&] { return Shown(0) == Held(*view->GetActiveCamera()); },
                                         "the page to follow the drag"))
            << "step " << step << "\nshown " << Shown(0) << "\nheld  " << Held(*view->GetActiveCamera());
    }
    sim.MouseUp(wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !view->Tracker().AnyButtonHeld(); }, "the release"));
    EXPECT_TRUE(testsupport::WaitFor([&] { return Shown(0) == Held(*view->GetActiveCamera()); },
                                     "the page to show the camera after the drag"))
        << "shown " << Shown(0) << "\nheld  " << Held(*view->GetActiveCamera());
    EXPECT_NE(Shown(0), before);  // the orbit moved the camera
}

TEST_F(CameraDialog, AngleRowsShowTheSliderBeforeItsEntry) {
    Gui()->camera->ToggleCollapse(1);  // open the camera panel
    Gui()->Relayout();
    testsupport::DrainEvents();
    CameraPath_cls* path = GpAppCore->GetCameraPath();
    ASSERT_NE(path, nullptr);
    const struct {
        MultiInputPanel_cls* panel;
        int header;
    } rows[] = {{Gui()->pages[0], Gui()->viewAngleItem}, {Gui()->camera, Gui()->pathAngleItem}};
    for (const auto& r : rows) {
        ASSERT_GE(r.header, 0);
        wxWindow* slider = r.panel->GetItemControl(r.header + 1);
        wxWindow* entry = r.panel->GetItemControl(r.header + 2);
        ASSERT_NE(dynamic_cast<wxSlider*>(slider), nullptr);
        ASSERT_NE(dynamic_cast<wxTextCtrl*>(entry), nullptr);
        EXPECT_LT(slider->GetScreenPosition().x, entry->GetScreenPosition().x);
    }
    // The entry still sets the path's angle, and its slider follows.
    Type(Gui()->camera, Gui()->pathAngleItem + 2, "60");
    EXPECT_DOUBLE_EQ(path->vAngle.value, 60);
    auto* slider = dynamic_cast<wxSlider*>(Gui()->camera->GetItemControl(Gui()->pathAngleItem + 1));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 60);
}

TEST_F(CameraDialog, NumberEntriesShowTheirWholeValue) {
    // Angles worked out by the camera carry every digit a double holds; the entries write
    // them "%g", and each entry of the xyz rows is wide enough to show a value typed with
    // every digit whole, on the view pages and in the camera panel once opened.
    Gui()->camera->ToggleCollapse(1);  // open the camera panel
    Gui()->Relayout();
    const double values[] = {1.7168680912345677, -1.2246467991473532e-16, -359.99999999999994};
    wxString texts[3];
    for (int k = 0; k < 3; ++k) {
        texts[k] = wxString::FromUTF8(platform::FormatShortest(values[k]));
        ASSERT_GE(texts[k].length(), 18u) << texts[k];
    }
    struct Row {
        MultiInputPanel_cls* panel;
        const char* label;
        bool fromVariable;  ///< the value reaches the entry from its variable, else typed
    };
    // The view's free camera lives with this shell; the pivot is shared by every view of
    // the process, so its entries only get the text.
    const Row rows[] = {{Gui()->pages[0], "Rotate", true},    {Gui()->pages[0], "Translate", true},
                        {Gui()->pages[0], "Pivot", false},    {Gui()->camera, "Translae", false},
                        {Gui()->camera, "Rotation", false},   {Gui()->camera, "Anchor", false}};
    std::vector<wxTextCtrl*> entries;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        int header = -1;
        for (int i = 0; i < r.panel->GetItemCount(); ++i)
            if (r.panel->GetItem(i).kind == MI_GROUP && r.panel->GetItem(i).label == r.label) header = i;
        ASSERT_GE(header, 0);
        for (int k = 0; k < 3; ++k) {
            auto* entry = dynamic_cast<wxTextCtrl*>(r.panel->GetItemControl(header + 1 + k));
            ASSERT_NE(entry, nullptr);
            if (r.fromVariable) {
                *static_cast<double*>(r.panel->GetItem(header + 1 + k).variable) = values[k];
                r.panel->UpdateWidgets(MI_ALL_ITEMS);
                ASSERT_EQ(entry->GetValue(), wxString::FromUTF8(platform::FormatG(values[k])));
            } else {
                entry->ChangeValue(texts[k]);
                ASSERT_EQ(entry->GetValue(), texts[k]);
            }
            entries.push_back(entry);
        }
    }
    // The text fits inside the entry with GTK's own padding and frame around it.
    auto cut = [&](wxTextCtrl* entry) {
        return entry->GetSize().x < entry->GetSizeFromTextSize(entry->GetTextExtent(entry->GetValue()).x).x;
    };
    EXPECT_TRUE(testsupport::WaitFor([&] { return std::none_of(entries.begin(), entries.end(), cut); }, "every entry to fit its text"));
    for (wxTextCtrl* entry : entries) EXPECT_FALSE(cut(entry)) << entry->GetValue() << " is cut";
    GoCommandHistory.Clear();
}

// The real entries of the dialog write a camera's values "%g", as the program's real entries
// are written, not with every digit a double holds; a field committed as written changes
// nothing: the camera keeps its exact values and no step is recorded.
TEST_F(CameraDialog, RealEntriesWriteTheirValuesAsG) {
    MainGLCanvas_cls* view = shell->frame->GetTopPanel()->View(0);
    view->SetCameraChoice(CAMERA_FREE);
    GLCamera_cls& cam = *view->GetActiveCamera();
    cam.pose.position[0] = 1.716868093549368e-15;
    cam.pose.position[1] = 90.00007601981207;
    cam.pose.position[2] = 1.0 / 3;
    cam.frame.roll = -1.2246467991473532e-16;
    cam.frame.pitch = 90.00007601981207;
    cam.frame.yaw = 12.5;
    shell->frame->PostMenuCommand(ID_VIEW_CAMERA_CONFIG);
    // (the angles as the camera holds them once it has been shown)
    EXPECT_TRUE(testsupport::WaitFor([&] { return Shown(0).rfind("1.71687e-15 90.0001 0.333333 ", 0) == 0; },
                                     "the page to write the camera's position \"%g\""))
        << "shown " << Shown(0);
    EXPECT_EQ(Shown(0), Held(cam));
    GoCommandHistory.Clear();
    const GLCamera_cls before = cam;
    for (int header : {Gui()->viewTranslateItem, Gui()->viewRotateItem})
        for (int k = 1; k <= 3; ++k) Gui()->pages[0]->CommitItems(header + k, true);
    testsupport::DrainEvents();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cam.pose.position[k], before.pose.position[k]) << k;
    EXPECT_EQ(cam.frame.roll, before.frame.roll);
    EXPECT_EQ(cam.frame.pitch, before.frame.pitch);
    EXPECT_EQ(cam.frame.yaw, before.frame.yaw);
    EXPECT_EQ(GoCommandHistory.Cursor(), 0u);
}

namespace {

// What of `w` and below it does not show whole: a shown control smaller than the toolkit
// needs to draw it, or reaching past the client area of the window it sits in.
void CollectCutControls(wxWindow* w, const wxString& where, std::vector<std::string>& faults) {
    const wxSize room = w->GetClientSize();
    for (wxWindow* child : w->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        const wxString name = where + "/" + child->GetClassInfo()->GetClassName() + " \"" + child->GetLabel() + "\"";
        const wxRect r = child->GetRect();
        child->InvalidateBestSize();  // measured now, with the theme applied
        const wxSize best = child->GetBestSize();
        // (a text field's wanted height follows its current height in wx's GTK port)
        const bool text = dynamic_cast<wxTextCtrl*>(child) != nullptr;
        if (r.width < best.x || (!text && r.height < best.y))
            faults.push_back(std::string(name.utf8_str()) +
                             wxString::Format(" is %dx%d, needs %dx%d", r.width, r.height, best.x, best.y).ToStdString());
        if (r.x < 0 || r.y < 0 || r.GetRight() >= room.x || r.GetBottom() >= room.y)
            faults.push_back(std::string(name.utf8_str()) +
                             wxString::Format(" at %d,%d %dx%d is cut by its parent's %dx%d", r.x, r.y, r.width,
                                              r.height, room.x, room.y)
                                 .ToStdString());
        CollectCutControls(child, name, faults);
    }
}

}  // namespace

// Every control of the dialog shows whole, and GTK says nothing, on each page, in each
// geometry (a fisheye view adds its Distortion and Fisheye Grid row), with the side panels
// opened and closed again.
TEST_F(CameraDialog, EveryControlShowsWholeAndGtkStaysQuiet) {
    shelltest::StderrCapture capture;
    CameraPathGUI_cls* gui = Gui();
    testsupport::DrainEvents();
    int looked = 0;
    auto check = [&](const std::string& state) {
        ++looked;
        // The dialog settles once GTK has drawn what was shown or hidden.
        // What is still cut once that time is over fails.
        std::vector<std::string> faults;
        if (!testsupport::PumpUntil(
                [&] {
                    faults.clear();
                    CollectCutControls(gui, "", faults);
                    return faults.empty();
                },
                20000))
            for (const std::string& f : faults) ADD_FAILURE() << state << ": " << f;
    };
    for (int page = 0; page < 5; ++page) {
        gui->notebook->SetSelection(size_t(page));
        check("page " + std::to_string(page));
        if (!gui->pages[page]->IsEnabled() || gui->geometryItem < 0) continue;
        for (int geometry : {GEOMETRY_FISHEYE, GEOMETRY_PANORAMA, GEOMETRY_FISHEYE}) {
            Choose(gui->pages[page], gui->geometryItem, geometry);
            check("page " + std::to_string(page) + " geometry " + std::to_string(geometry));
        }
    }
    // The side panels open and close from their header buttons.
    auto press = [](MultiInputPanel_cls* side) {
        wxWindow* header = side->GetItemControl(0);
        ASSERT_NE(header, nullptr);
        wxCommandEvent e(wxEVT_BUTTON, header->GetId());
        e.SetEventObject(header);
        header->GetEventHandler()->ProcessEvent(e);
    };
    const int closedHeight = gui->GetSize().y;
    for (MultiInputPanel_cls* side : {gui->advanced, gui->camera}) {
        press(side);
        check("side panel opened");
        EXPECT_TRUE(side->GetItemControl(side->GetItemCount() - 1)->IsShown());
    }
    EXPECT_GT(gui->GetSize().y, closedHeight);
    for (MultiInputPanel_cls* side : {gui->advanced, gui->camera}) {
        press(side);
        check("side panel closed");
    }
    // Closed again, the panels give their room back.
    EXPECT_EQ(gui->GetSize().y, closedHeight);
    // Closed and opened again, where a stored size of the last opening is given back.
    gui->CloseDialog(wxID_CANCEL);
    testsupport::DrainEvents();
    shell->frame->PostMenuCommand(ID_VIEW_CAMERA_CONFIG);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return gui->IsShown(); }, 20000));
    check("opened again");
    EXPECT_EQ(looked, 5 + 5 * 3 + 4 + 1);
    for (const std::string& m : capture.GtkComplaints()) ADD_FAILURE() << m;
    GoCommandHistory.Clear();
}

namespace {

wxString ClipboardText() {
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

}  // namespace

TEST(PathClipboard, MenuCommandPutsThePathAndItsTemplateOnTheClipboard) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    for (bool look : {false, true}) {
        GpAppCore->GetCameraPath()->lookAnchor.value = look;
        shell.frame->PostMenuCommand(ID_EXPORT_PATH_CLIPBOARD);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return ClipboardText().StartsWith("#declare t0 = clock;\n"); }, 20000));
        const wxString text = ClipboardText();
        EXPECT_TRUE(text.Contains("#declare Camera_Translate_x = -1.5;\n"));
        EXPECT_EQ(text.Contains("Anchor_Translate_x"), look);
        // The template beside the program ends the text: a camera using the declarations.
        EXPECT_TRUE(text.Contains("\tlocation CameraLocation\n"));
        EXPECT_EQ(text.Contains("look_at AnchorLocation"), look);
        EXPECT_FALSE(text.Contains("\r"));
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
    }
}

TEST(PathSelection, GroupHeaderClickMakesThePathTheGizmoTarget) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ParamGUICtrl_cls* params = ParamGUICtrl_cls::Of(shell.core->GetTimeCtrl());
    ASSERT_NE(params, nullptr);
    ParamGroup_cls* group = GpAppCore->GetCameraPath()->group;
    ASSERT_NE(group, nullptr);
    auto* header = dynamic_cast<ParamGroupGUI_cls*>(group->header);
    ASSERT_NE(header, nullptr);
    auto click = [&] {
        wxMouseEvent e(wxEVT_LEFT_DOWN);
        e.SetEventObject(header);
        header->GetEventHandler()->ProcessEvent(e);
    };
    click();
    EXPECT_TRUE(GpAppCore->GetCameraPath()->selected);
    EXPECT_EQ(GpSelectedSceneObj, GpAppCore->GetCameraPath());
    click();  // again: it stays the target
    EXPECT_EQ(GpSelectedSceneObj, GpAppCore->GetCameraPath());
    // A pick of the anchor moves both the group selection and the target.
    shell.core->SelectByPickName(1);
    EXPECT_FALSE(GpAppCore->GetCameraPath()->selected);
    EXPECT_EQ(GpSelectedSceneObj, GpAppCore->GetAnchorPath());
}
