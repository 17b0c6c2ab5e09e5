// The settings dialogs under GTK's own font: every control at least as large as the
// toolkit needs to show it whole, no two neighbours on top of each other; and GTK stays
// quiet (no warning, no critical) while the frame opens, a key is dragged and the
// dialogs are shown.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/KeyedRow.h"
#include "tests/app/gui/StderrCapture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>


#include <wx/combobox.h>
#include <wx/scrolwin.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandIds.h"
#include "common/CommandHistory.h"
#include "common/gui/DialogControl.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/ParamGroupGUI.h"
#include "timeline/gui/ParamTL.h"
#include "timeline/gui/ParametersPanel.h"
#include "timeline/gui/Scene.h"

using shelltest::Shell;
using testsupport::TempDir;
using shelltest::StderrCapture;

namespace {

// What does not fit in `w` and below it: a shown control smaller than its best size, or
// two shown siblings whose rectangles overlap.
void CollectFaults(wxWindow* w, const wxString& where, std::vector<std::string>& faults) {
    std::vector<wxWindow*> shown;
    for (wxWindow* child : w->GetChildren())
        if (child->IsShown() && !child->IsTopLevel()) shown.push_back(child);
    for (wxWindow* child : shown) {
        const wxSize size = child->GetSize();
        child->InvalidateBestSize();  // measured now, with the theme applied
        const wxSize best = child->GetBestSize();
        const wxString name = where + "/" + child->GetClassInfo()->GetClassName() + " \"" +
                              child->GetLabel() + "\"";
        // (a text field's wanted height follows its current height in wx's GTK port, so
        // only its width is compared)
        const bool text = dynamic_cast<wxTextCtrl*>(child) != nullptr;
        if (size.x < best.x || (!text && size.y < best.y))
            faults.push_back(std::string(name.utf8_str()) + wxString::Format(
                                 " is %dx%d, needs %dx%d", size.x, size.y, best.x, best.y)
                                 .ToStdString());
        CollectFaults(child, name, faults);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const wxRect a = shown[i]->GetRect(), b = shown[j]->GetRect();
            if (a.Intersects(b) && a.Intersect(b).GetWidth() > 0 && a.Intersect(b).GetHeight() > 0)
                faults.push_back(std::string(where.utf8_str()) + ": \"" +
                                 std::string(shown[i]->GetLabel().utf8_str()) + "\" overlaps \"" +
                                 std::string(shown[j]->GetLabel().utf8_str()) + "\"");
        }
}

// The shown dialogs of the program (every top-level window but the frame).
std::vector<wxTopLevelWindow*> ShownDialogs(wxWindow* frame) {
    std::vector<wxTopLevelWindow*> out;
    for (wxWindow* w : wxTopLevelWindows)
        if (w != frame && w->IsShown()) out.push_back(static_cast<wxTopLevelWindow*>(w));
    return out;
}

// Opens every settings dialog the user meets first: Data Loader, Preference (both pages),
// Save Image Sequence, Periodic Boundary and Scene Config; calls `check` with each shown.
void ForEachDialog(Shell& shell, const std::function<void(wxTopLevelWindow*)>& check) {
    for (int id : {ID_LOAD_PARTICLE_DATA, ID_PREFERENCE, ID_SAVE_IMAGE_SEQUENCE,
                   ID_PERIODIC_BOUNDARY}) {
        shell.Post(id);
        testsupport::DrainEvents();
        for (wxTopLevelWindow* d : ShownDialogs(shell.frame)) {
            if (auto* book = dynamic_cast<wxNotebook*>(d->FindWindow("notebook"))) {
                for (size_t page = 0; page < book->GetPageCount(); ++page) {
                    book->SetSelection(page);
                    testsupport::DrainEvents();
                    check(d);
                }
            } else {
                check(d);
            }
            d->Hide();
        }
        testsupport::DrainEvents();
    }
    // Scene Config runs modally from its menu item; shown modelessly here to be looked at.
    Scene_cls* scene = shell.frame->GetSceneControl();
    ASSERT_NE(scene, nullptr);
    scene->ReadFromTimeCtrl();
    scene->UpdateGUI(true);
    scene->dialog->Show();
    testsupport::DrainEvents();
    check(static_cast<wxTopLevelWindow*>(scene->dialog));
    scene->dialog->Hide();
    testsupport::DrainEvents();
}

// The frame at 1100 x 800 with room for the lower panel; its parameter tracks.
ParamGUICtrl_cls* WithRoomForTracks(Shell& shell) {
    shell.frame->SetSize(1100, 800);
    shell.core->GetFrameMain()->AdjustSash(true);
    testsupport::DrainEvents();
    return ParamGUICtrl_cls::Of(shell.core->GetTimeCtrl());
}

// Resizes the X window of the top-level window `top` to the client size `size` behind the
// toolkit's back, as a window manager does when it answers a size asked for earlier (a
// dialog's first size, before its controls took their theme's paddings) after a larger one
// was asked for. False when the toolkit's functions are not found.
bool ResizeAsTheWindowManagerDoes(wxWindow* top, const wxSize& size) {
    using GetWindow = void* (*)(void*);
    using Resize = void (*)(void*, int, int);
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto resize = reinterpret_cast<Resize>(dlsym(RTLD_DEFAULT, "gdk_window_resize"));
    void* window = getWindow && top->GetHandle() ? getWindow(top->GetHandle()) : nullptr;
    if (!window || !resize) return false;
    resize(window, size.x, size.y);
    return true;
}

}  // namespace

TEST(DialogLayout, EveryControlShowsWholeAndNoneOverlap) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    int looked = 0;
    ForEachDialog(shell, [&](wxTopLevelWindow* d) {
        ++looked;
        std::vector<std::string> faults;
        CollectFaults(d, d->GetTitle(), faults);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults[0];
        for (const std::string& f : faults) ADD_FAILURE() << f;
        // the dialog itself is at least as large as its contents need
        const wxSize need = d->GetSizer() ? d->GetSizer()->GetMinSize() : wxSize();
        EXPECT_GE(d->GetClientSize().x, need.x) << d->GetTitle();
        EXPECT_GE(d->GetClientSize().y, need.y) << d->GetTitle();
    });
    EXPECT_EQ(looked, 6);  // Data Loader, Preference x2, Image Sequence, Periodic, Scene
}

// The group names of the lower panel show whole, descenders too ("LightSRC0", not "LiahtSRC0").
TEST(DialogLayout, TheLowerPanelsGroupNamesShowWhole) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ParamGUICtrl_cls* params = WithRoomForTracks(shell);
    ASSERT_NE(params, nullptr);
    std::vector<ParamGroupGUI_cls*> headers;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* c : w->GetChildren()) {
            if (auto* h = dynamic_cast<ParamGroupGUI_cls*>(c); h && h->IsShown()) headers.push_back(h);
            walk(c);
        }
    };
    walk(params->tracks);
    ASSERT_FALSE(headers.empty());
    bool light = false;
    for (ParamGroupGUI_cls* h : headers) {
        wxStaticText* name = h->nameLabel;
        const std::string text(name->GetLabel().utf8_str());
        light |= text == "LightSRC0";
        int w = 0, height = 0, descent = 0;
        name->GetTextExtent(name->GetLabel(), &w, &height, &descent);
        EXPECT_GE(name->GetSize().y, height) << "\"" << text << "\" shows " << name->GetSize().y << " of its "
                                             << height << " pixels (" << descent << " below the line)";
        EXPECT_GE(name->GetSize().x, w) << text;
        EXPECT_TRUE(wxRect(h->GetClientSize()).Contains(name->GetRect())) << "\"" << text << "\" within its row";
    }
    EXPECT_TRUE(light) << "no header \"LightSRC0\"";
}

TEST(DialogLayout, LoaderChoicesShowTheirWholeTexts) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_LOAD_PARTICLE_DATA);
    testsupport::DrainEvents();
    std::vector<wxTopLevelWindow*> shown = ShownDialogs(shell.frame);
    ASSERT_EQ(shown.size(), 1u);
    // every choice box is at least as wide as its longest choice needs
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* c : w->GetChildren()) {
            if (auto* combo = dynamic_cast<wxComboBox*>(c)) {
                int widest = 0;
                for (unsigned i = 0; i < combo->GetCount(); ++i)
                    widest = std::max(widest, combo->GetTextExtent(combo->GetString(i)).x);
                EXPECT_GT(combo->GetSize().x, widest) << combo->GetString(0);
            }
            walk(c);
        }
    };
    walk(shown[0]);
    shown[0]->Hide();
}

TEST(GtkQuiet, NoWarningsOpeningTheFrameDraggingAKeyAndShowingTheDialogs) {
    StderrCapture capture;
    {
        TempDir dir;
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        // a parameter with two keys in the lower panel, and a drag of the first key
        shelltest::KeyedRow keyed(shell);
        ParamTL_cls* strip = keyed.strip;
        ASSERT_NE(strip, nullptr);
        if (strip->IsShownOnScreen() && strip->GetClientSize().x > 100) {
            wxUIActionSimulator sim;
            const wxPoint o = strip->GetScreenPosition();
            const int y = o.y + strip->GetClientSize().y / 2;
            const int x0 = strip->PixelOf(0.2), x1 = strip->PixelOf(0.4);
            EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(o.x + x0, y)));
            sim.MouseDown();
            testsupport::DrainEvents();
            for (int step = 1; step <= 4; ++step) {
                EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(o.x + x0 + (x1 - x0) * step / 4, y)));
            }
            sim.MouseUp();
            testsupport::DrainEvents();
        } else {
            ADD_FAILURE() << "the key strip is not on screen";
        }

        ForEachDialog(shell, [](wxTopLevelWindow*) {});
        GoCommandHistory.Clear();
    }
    const std::vector<std::string> complaints = capture.GtkComplaints();
    for (const std::string& m : complaints) ADD_FAILURE() << m;
}

TEST(GtkQuiet, NoWarningsTurningTheWheelOverTheRowsAndClosingThePovRayDialog) {
    StderrCapture capture;
    {
        TempDir dir;
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        ParamGUICtrl_cls* params = WithRoomForTracks(shell);
        ASSERT_NE(params, nullptr);

        // More open rows than the lower panel shows, beside the program's own tracks (some
        // of them hidden), so the wheel scrolls the list.
        std::vector<std::string> labels;
        for (char c = 'a'; c <= 'p'; ++c) labels.push_back(std::string(1, c));
        auto group = std::make_unique<ParamGroup_cls>("Wheel", labels, 0, 0);
        params->AddGroup(group.get());
        shell.frame->Layout();
        params->Relayout();
        testsupport::DrainEvents();
        wxScrolledWindow* tracks = params->tracks;
        ASSERT_GT(tracks->GetVirtualSize().y, tracks->GetClientSize().y) << "the rows fit: nothing to scroll";

        wxUIActionSimulator sim;
        const wxRect area = tracks->GetScreenRect();
        EXPECT_TRUE(testsupport::MovePointer(sim, wxPoint(area.x + 40, area.y + area.height / 2)));
        for (int step = 0; step < 10; ++step) {
            const int before = tracks->GetViewStart().y;
            const int notches = step < 5 ? -1 : 1;  // five down, five back up
            ASSERT_TRUE(testsupport::TurnWheel(notches));
            EXPECT_TRUE(testsupport::WaitFor([&] { return tracks->GetViewStart().y != before; },
                                             "the rows to scroll at wheel step " + std::to_string(step)));
        }
        testsupport::DrainEvents();

        shell.Post(ID_POVRAY_CONFIG);
        testsupport::DrainEvents();
        std::vector<wxTopLevelWindow*> shown = ShownDialogs(shell.frame);
        ASSERT_EQ(shown.size(), 1u);
        wxTopLevelWindow* pov = shown[0];
        pov->Close();  // as the close box does
        EXPECT_TRUE(testsupport::WaitFor([&] { return !pov->IsShown(); }, "the POV-Ray dialog to close"));
        testsupport::DrainEvents();

        params->RemoveGroup(group.get());
        testsupport::DrainEvents();
    }
    // Each kind once, with its count (a wheel step printed scores of the same line).
    std::map<std::string, int> kinds;
    for (const std::string& m : capture.GtkComplaints()) {
        // "(program:pid): Gtk-CRITICAL **: hh:mm:ss.mmm: text"
        const size_t stars = m.find("**: ");
        const size_t text = stars == std::string::npos ? stars : m.find(": ", stars + 4);
        ++kinds[text == std::string::npos ? m : m.substr(text + 2)];
    }
    for (const auto& [text, count] : kinds) ADD_FAILURE() << count << " x " << text;
}

// The Data Loader shown for the first time grows to its controls' theme sizes; when the
// window manager's answer to its first, smaller size comes after that, the dialog is not laid
// out in less room than its controls need (GTK warned of "Open File Sequence" given 9 pixels:
// "Negative content height -1 (allocation 9, extents 5x5) ... GtkButton"), and it asks for its
// size again.
TEST(GtkQuiet, NoWarningsWhenTheDataLoadersFirstSizeIsAnsweredLate) {
    StderrCapture capture;
    {
        TempDir dir;
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        shell.Post(ID_LOAD_PARTICLE_DATA);
        ASSERT_TRUE(testsupport::DrainEvents());
        const std::vector<wxTopLevelWindow*> shown = ShownDialogs(shell.frame);
        ASSERT_EQ(shown.size(), 1u);
        wxTopLevelWindow* loader = shown[0];
        ASSERT_TRUE(testsupport::WaitOnScreen(loader));
        ASSERT_TRUE(testsupport::DrainEvents());
        const wxSize size = loader->GetClientSize();
        // (25 pixels less leave the bottom buttons 9 pixels, as in the case seen)
        ASSERT_TRUE(ResizeAsTheWindowManagerDoes(loader, size - wxSize(0, 25)));
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_TRUE(testsupport::WaitFor([&] { return loader->GetClientSize() == size; },
                                         "the Data Loader to have its size again"))
            << "it is " << loader->GetClientSize().x << "x" << loader->GetClientSize().y << ", was " << size.x << "x"
            << size.y;
        std::vector<std::string> faults;
        CollectFaults(loader, "Data Loader", faults);
        for (const std::string& f : faults) ADD_FAILURE() << f;
        loader->Hide();
        ASSERT_TRUE(testsupport::DrainEvents());
    }
    for (const std::string& m : capture.GtkComplaints()) ADD_FAILURE() << m;
}
