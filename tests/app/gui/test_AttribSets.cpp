// The particle attribute sets in the running program: a type coloured by velocity shows the
// rates between the snapshots (Linear interpolation) even while paused, and a choice on one
// Attrib page brings the dependent rows of all four pages up to date.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/gui/AppCore.h"
#include "app/gui/FrameMain.h"
#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/SliderEX.h"
#include "common/gui/TextCtrlEX.h"
#include "data/DataLoader.h"
#include "data/DataSequenceSet.h"
#include "data/SnapshotWriter.h"
#include "tests/app/gui/ViewPixels.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"
#include "timeline/TimeCtrl.h"
#include "view/OverlaySettings.h"
#include "view/ParticleAttrib.h"
#include "view/Snap.h"
#include "filters/gui/ColorCurveBtn.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/ParticleAttribPanel.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

/// Two snapshots, one time unit apart, of particles on a grid that move by `step` along x
/// while their files say they stand still.
std::string WriteStillVelocities(const TempDir& dir, float step) {
    // A six-by-six grid in the x-y plane: column i % side and row i / side each map to -0.5 + 0.2
    // steps, so i = 7 lands at (-0.3, -0.3) and i = 35 at (0.5, 0.5); every particle gets the same
    // radius and its index as id.
    const int side = 6;
    SnapshotParticles ps;
    ps.Resize(side * side);
    for (int i = 0; i < side * side; ++i) {
        ps.position[3 * i] = -0.5f + 0.2f * float(i % side);
        ps.position[3 * i + 1] = -0.5f + 0.2f * float(i / side);
        ps.radius[i] = 0.02f;
        ps.id[i] = i;
    }
    std::string error;
    // Frame f is written with the positions as they stand, then every x moves by `step`, so frame
    // 1 sits `step` to the right of frame 0. The literal "000" prefix pads only single-digit frame
    // numbers, which is enough for the two frames written here. EXPECT rather than ASSERT is used
    // because a failing ASSERT can only return from a void function.
    for (int f = 0; f < 2; ++f) {
        EXPECT_TRUE(WriteSnapshotFile(dir.File("still000" + std::to_string(f) + ".dat"), SnapshotGrammar(), f, ps,
                                      error))
            << error;
        for (int i = 0; i < side * side; ++i) ps.position[3 * i] += step;
    }
    return dir.File("still0000.dat");
}

// Counts the RGBA pixels whose red, green and blue each lie within 24 of the target colour scaled
// to 0..255; alpha is ignored. For c = {0, 1, 0}, the target is (0, 255, 0), and a pixel (20, 240,
// 10) counts.
int CountColour(const std::vector<unsigned char>& rgba, const float c[4]) {
    int n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        bool same = true;
        for (int k = 0; k < 3; ++k) same = same && std::abs(int(rgba[i + k]) - int(std::lround(c[k] * 255))) <= 24;
        n += same;
    }
    return n;
}

// The pixels of view 0's last paint that showed particles, as long as it lives (the
// services must outlive it).
struct ViewZeroPicture {
    // The probe runs on every paint of any view, but it keeps only view 0's frames that have an
    // allocated, non-empty snapshot. Each such paint overwrites `pixels`, so the member always
    // holds the latest picture of particles.
    explicit ViewZeroPicture(ViewServices_cls& services) : services_(services) {
        services_.paintProbe = [this](MainGLCanvas_cls& v) {
            if (v.ViewIndex() != 0 || !GpSnap || !GpSnap->allocated || GpSnap->count == 0) return;
            const wxSize size = v.GetClientSize();
            pixels = viewpixels::ReadBack(size.x, size.y);
        };
    }
    // Clearing the probe is what stops the services from calling a lambda that holds a dangling
    // `this`. For the same reason copies are deleted, since a copy would share the probe's
    // captured pointer to the original.
    ~ViewZeroPicture() { services_.paintProbe = nullptr; }
    ViewZeroPicture(const ViewZeroPicture&) = delete;
    ViewZeroPicture& operator=(const ViewZeroPicture&) = delete;
    std::vector<unsigned char> pixels;

private:
    ViewServices_cls& services_;
};

}  // namespace

TEST(AttribSets, TypeColouredByVelocityShowsTheRatesWhilePaused) {
    TempDir dir;
    const std::string first = WriteStillVelocities(dir, 0.5f);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(800, 600);
    shell.ParticlesOnly();
    shell.core->GetOverlaySettings()->showLegend.values[0] = false;
    // The rate the colour is meant to show is 0.5 per time unit, because the frames are 0.5 apart
    // in x and one unit apart in time. With scaling 0..1, that rate maps to ColorForValue(0.5),
    // while the file's zero velocity maps to ColorForValue(0).
    GpDataLoader->interpolateType.value = 0;  // Linear: the velocities become the rates
    ParticleAttrib_cls* type0 = shell.core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current)[0];
    type0->pointSize.value = 6;
    ColorCurve_cls& col = *type0->col;
    col.useColorCurve.value = true;
    col.dependType.value = 6;  // "Velocity"
    col.scalingMin.value = 0;
    col.scalingMax.value = 1;
    col.UpdateScaling();
    float moving[4], still[4];
    col.ColorForValue(0.5f, moving);
    col.ColorForValue(0.0f, still);
    // Precondition: the two colours must differ by more than 0.4 summed over the channels.
    // Otherwise CountColour, with its tolerance of 24/255 per channel, could match one colour when
    // looking for the other, and the two checks below would prove nothing.
    float apart = 0;
    for (int k = 0; k < 3; ++k) apart += std::abs(moving[k] - still[k]);
    ASSERT_GT(apart, 0.4f) << "the curve tells the two speeds apart";

    ViewZeroPicture probe(shell.core->GetViewServices());
    std::vector<unsigned char>& picture = probe.pixels;
    shell.core->LoadFileSequence(wxString::FromUTF8(first));
    // The sequence must be loaded and paused, so that any rate shown comes from interpolation and
    // not from playback.
    ASSERT_FALSE(shell.core->GetTimeCtrl()->IsPlaying());
    MainGLCanvas_cls* view = shell.frame->GetTopPanel()->View(0);
    // Refresh is asked for again only while no picture has arrived, so pumping continues until a
    // paint with particles has been captured.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        if (picture.empty()) view->Refresh(false);
        return !picture.empty();
    }, 20000));
    // There are 36 particles (6 × 6), each drawn with point size 6, so more than 36 matching
    // pixels means the particles are shown in the rate's colour rather than as single stray
    // pixels.
    EXPECT_GT(CountColour(picture, moving), 36) << "every particle in the colour of its rate";
    EXPECT_EQ(CountColour(picture, still), 0) << "none in the colour of the file's zero velocity";
}

TEST(AttribSets, AChoiceOnOnePageSyncsAllFourPages) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ParticleAttrib_cls* const* attribs = shell.core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
    // Each page is made as its tab is first chosen.
    wxNotebook* book = shell.frame->GetTopPanel()->AttribBook();
    ASSERT_EQ(book->GetPageCount(), 4u);
    // Selecting each tab builds its page. Going from 3 down to 0 makes every page exist and leaves
    // page 0 selected for the user's choice below.
    for (int t = 3; t >= 0; --t) {
        book->SetSelection(size_t(t));
        ASSERT_NE(attribs[t]->panel, nullptr) << t;
    }
    // Type 2 becomes spheres behind its page's back (as a replayed key would do it).
    attribs[2]->drawType.value = 2;
    ASSERT_TRUE(attribs[2]->panel->colorButton->IsShown());
    // The user picks Billboard for type 0 on its own page.
    auto* combo = dynamic_cast<wxComboBox*>(attribs[0]->panel->panel->GetItemControl(1));
    ASSERT_NE(combo, nullptr);
    testsupport::ChooseInCombo(combo, 1);
    testsupport::DrainEvents();
    EXPECT_EQ(attribs[0]->drawType.value, 1u);
    EXPECT_FALSE(attribs[2]->panel->colorButton->IsShown()) << "type 2's page shows its sphere rows";
    EXPECT_TRUE(attribs[2]->panel->ambientButton->IsShown());
}

TEST(AttribSets, BillboardTexturesAreMadeAgainFromAProjectRead) {
    TempDir dir;
    const std::string first = viewpixels::WriteSequence(dir, 200, 2);
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    const std::string green = dir.File("green.png");
    {
        wxImage img(16, 16);
        img.SetRGB(wxRect(0, 0, 16, 16), 0, 255, 0);
        ASSERT_TRUE(img.SaveFile(wxString::FromUTF8(green), wxBITMAP_TYPE_PNG));
    }
    const std::string project = dir.File("green.ptp");
    const float white[4] = {1, 1, 1, 1};
    {
        Shell shell(cfg);
        shell.core->LoadFileSequence(wxString::FromUTF8(first));
        ParticleAttrib_cls* const* a = shell.core->GetSequenceRenderer()->Attribs(0);
        for (int t = 0; t < 4; ++t) {
            a[t]->drawType.value = 1;  // billboards
            a[t]->texFileBillboard.text = wxString::FromUTF8(green);
        }
        shell.prompts.fileAnswer = wxID_OK;
        shell.prompts.filePath = wxString::FromUTF8(project);
        shell.Post(ID_SAVE_PROJECT_AS);
    }
    Shell shell(cfg);
    ViewZeroPicture probe(shell.core->GetViewServices());
    std::vector<unsigned char>& picture = probe.pixels;
    shell.frame->SetSize(800, 600);
    shell.ParticlesOnly();
    shell.core->GetOverlaySettings()->showLegend.values[0] = false;
    MainGLCanvas_cls* view = shell.frame->GetTopPanel()->View(0);
    // Billboards with the default texture are drawn first: the textures exist before the read.
    shell.core->LoadFileSequence(wxString::FromUTF8(first));
    ParticleAttrib_cls* const* a = shell.core->GetSequenceRenderer()->Attribs(0);
    for (int t = 0; t < 4; ++t) {
        // White constant colours and the default texture give a baseline with no pure green. This
        // checks that any green seen later comes from the texture the project names.
        a[t]->drawType.value = 1;
        std::copy(white, white + 4, a[t]->col->constantColor.values);
    }
    GbSnapDataRefresh = true;
    // `paint` clears the old picture first, so a stale frame cannot satisfy the next count.
    auto paint = [&] {
        picture.clear();
        return testsupport::PumpUntil([&] {
            if (picture.empty()) view->Refresh(false);
            return !picture.empty();
        }, 20000);
    };
    const float pureGreen[4] = {0, 1, 0, 1};
    ASSERT_TRUE(paint());
    ASSERT_EQ(CountColour(picture, pureGreen), 0);
    shell.prompts.fileAnswer = wxID_OK;
    shell.prompts.filePath = wxString::FromUTF8(project);
    shell.Post(ID_OPEN_PROJECT);
    // After the project read, the texture path must be the green file again. The colours are reset
    // to white because the read may have replaced them, and then a fresh snapshot refresh is
    // requested before painting.
    ASSERT_EQ(a[0]->texFileBillboard.text, wxString::FromUTF8(green));
    for (int t = 0; t < 4; ++t) std::copy(white, white + 4, a[t]->col->constantColor.values);
    GbSnapDataRefresh = true;
    ASSERT_TRUE(paint());
    EXPECT_GT(CountColour(picture, pureGreen), 200) << "the billboards show the texture the project names";
}

TEST(AttribSets, EveryKindOfEditOnAnAttribPageIsShownAgainByUndoAndRedo) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ParticleAttrib_cls* attrib = shell.core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current)[0];
    wxNotebook* book = shell.frame->GetTopPanel()->AttribBook();
    book->SetSelection(0);
    ASSERT_NE(attrib->panel, nullptr);
    MultiInputPanel_cls* page = attrib->panel->panel;
    ASSERT_TRUE(testsupport::WaitFor([&] { return page->IsShownOnScreen() && testsupport::DrainEvents(); },
                                     "the Attrib page on screen"));
    // Known starting values, pushed onto the page by the refresh, followed by an empty history.
    // Together these make every case start from a recorded state that the page already shows.
    attrib->drawType.value = 0;
    attrib->pointSize.value = 2;
    attrib->alphaType.value = 0;
    shell.Post(ID_ATTRIB_PAGES_REFRESH);
    testsupport::DrainEvents();
    GoCommandHistory.Clear();

    // The control of `kind` bound to `variable`, and the value it shows.
    auto control = [&](const void* variable, int kind) -> wxWindow* {
        // Controls are matched by the address of the variable they are bound to and by their kind.
        // The result is null when the page has no such control.
        for (int i = 0; i < page->GetItemCount(); ++i)
            if (page->GetItem(i).variable == variable && page->GetItem(i).kind == kind) return page->GetItemControl(i);
        return nullptr;
    };
    // The first cast that succeeds decides how the displayed value is read. A control of any other
    // type reports -1, which never equals a wanted value here.
    auto shown = [](wxWindow* w) -> double {
        if (auto* e = dynamic_cast<AtoiTextCtrl_cls*>(w)) return e->GetInt();
        if (auto* e = dynamic_cast<AtofTextCtrl_cls*>(w)) return e->GetDouble();
        if (auto* s = dynamic_cast<SliderFloat_cls*>(w)) return s->GetValueF();
        if (auto* s = dynamic_cast<wxSlider*>(w)) return s->GetValue();
        if (auto* c = dynamic_cast<AtoiComboCtrl_cls*>(w)) return c->GetIndex();
        return -1;
    };
    wxUIActionSimulator sim;
    auto focus = [&](wxWindow* w) {
        w->SetFocus();
        return testsupport::WaitFor([&] { return wxWindow::FindFocus() == w; }, "the control to take the keyboard");
    };
    // SelectAll makes the typed text replace the old contents instead of adding to them, and
    // Return commits the entry.
    auto typeInto = [&](wxWindow* w, const char* text) {
        ASSERT_TRUE(focus(w));
        dynamic_cast<wxTextCtrl*>(w)->SelectAll();
        sim.Text(text);
        sim.Char(WXK_RETURN);
    };
    struct Case {
        const char* edit;
        std::function<void()> act;
        std::function<double()> value;
        std::vector<wxWindow*> showing;  // every control of the value
    };
    wxWindow* pointEntry = control(&attrib->pointSize.value, MI_INT_TEXT);
    wxWindow* pointSlider = control(&attrib->pointSize.value, MI_INT_SLIDER);
    wxWindow* alphaEntry = control(&attrib->alphaFactro.value, MI_FLOAT_TEXT);
    wxWindow* alphaSlider = control(&attrib->alphaFactro.value, MI_FLOAT_SLIDER);
    wxWindow* blend = control(&attrib->blendType.value, MI_COMBO);
    ASSERT_TRUE(pointEntry && pointSlider && alphaEntry && alphaSlider && blend);
    const Case cases[] = {
        {"Point Size slider dragged",
         [&] {
             // From the thumb near the left end (2 of 1 to 50) to near the right end.
             ASSERT_TRUE(pointSlider->IsShownOnScreen());
             const wxSize size = pointSlider->GetClientSize();
             // at(f) is the screen point at fraction f of the slider's width, at its vertical
             // middle.
             auto at = [&](double f) { return pointSlider->ClientToScreen(wxPoint(int((size.x - 1) * f), size.y / 2)); };
             ASSERT_TRUE(testsupport::MovePointer(sim, at(0.04)));
             sim.MouseDown();
             // The drag goes in four moves from 0.04 to 0.89 of the width, passing through 0.2525,
             // 0.465 and 0.6775.
             for (int step = 1; step <= 4; ++step) ASSERT_TRUE(testsupport::MovePointer(sim, at(0.04 + 0.85 * step / 4)));
             sim.MouseUp();
         },
         [&] { return double(attrib->pointSize.value); }, {pointEntry, pointSlider}},
        {"Point Size typed", [&] { typeInto(pointEntry, "10"); }, [&] { return double(attrib->pointSize.value); },
         {pointEntry, pointSlider}},
        {"Alpha Factor typed", [&] { typeInto(alphaEntry, "0.5"); },
         [&] { return double(attrib->alphaFactro.value); }, {alphaEntry, alphaSlider}},
        {"blend chosen", [&] { testsupport::ChooseInCombo(dynamic_cast<wxComboBox*>(blend), 1); },
         [&] { return double(attrib->blendType.value); }, {blend}},
    };
    // Each case records the value and history cursor before the edit, then waits until both the
    // value has changed and the cursor has advanced, which shows the edit became an undoable
    // command. Undo must then restore the old value and Redo the new one, and every control bound
    // to the value must display it within 1e-6. Because the history is not cleared between cases,
    // one case's redone value becomes the next case's starting point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        const double before = c.value();
        const uint32_t steps = GoCommandHistory.Cursor();
        c.act();
        ASSERT_TRUE(testsupport::WaitFor([&] { return c.value() != before && GoCommandHistory.Cursor() > steps; },
                                         "the edit to be recorded"));
        testsupport::DrainEvents();
        const double after = c.value();
        for (const char* way : {"undo", "redo"}) {
            const bool undo = std::string(way) == "undo";
            shell.Post(undo ? ID_UNDO : ID_REDO);
            const double want = undo ? before : after;
            ASSERT_TRUE(testsupport::WaitFor([&] { return c.value() == want; }, std::string("the ") + way));
            for (wxWindow* w : c.showing)
                EXPECT_TRUE(testsupport::WaitFor([&] { return std::fabs(shown(w) - want) < 1e-6; },
                                                 std::string("the page to show the value after the ") + way))
                    << "it shows " << shown(w) << ", not " << want;
        }
    }
}

// A type's colour chosen with the keyboard alone: from the type's tab, Tab reaches the
// page's colour button, which shows a dotted frame while it holds the keyboard, and Space
// (Return on another type's) opens the colour question; the colour answered is the type's
// (undoably), and neither key starts playback. Tab passed the button by, and Space played.
TEST(AttribSets, ATypesColourIsChosenWithTheKeyboardAlone) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ParticleAttrib_cls* const* attribs = shell.core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
    wxNotebook* book = shell.frame->GetTopPanel()->AttribBook();
    ASSERT_EQ(book->GetPageCount(), 4u);
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    testsupport::ScopedColourAnswer colours(shell.frame);
    wxUIActionSimulator sim;
    struct Case {
        int type;
        int key;
        wxColour answer;
    };
    const Case cases[] = {{0, WXK_SPACE, wxColour(0, 255, 0)}, {2, WXK_RETURN, wxColour(255, 0, 255)}};
    // Type 2's starting colour is saved, because the last case edits type 2 and the single Undo at
    // the end must give that colour back.
    const std::vector<float> type2(attribs[2]->col->ConstantColor(), attribs[2]->col->ConstantColor() + 4);
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        book->SetSelection(size_t(c.type));
        ASSERT_TRUE(testsupport::DrainEvents());
        ColorCurveBtn_cls* button = attribs[c.type]->panel->colorButton;
        ASSERT_TRUE(testsupport::WaitFor([&] { return button->IsShownOnScreen(); }, "the colour button to show"));
        book->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == book; }, "the type's tab to take the keyboard"));
        ASSERT_TRUE(testsupport::DrainEvents());
        // Tab is pressed at most 60 times. Each press must move the keyboard focus, so a key that
        // leaves focus where it was fails at once instead of spinning through all the presses.
        for (int presses = 0; presses < 60 && wxWindow::FindFocus() != button; ++presses) {
            wxWindow* from = wxWindow::FindFocus();
            sim.Char(WXK_TAB);
            ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() != from; }, "Tab to move on"));
            ASSERT_TRUE(testsupport::DrainEvents());
        }
        ASSERT_EQ(wxWindow::FindFocus(), button) << "Tab does not reach the colour button";
        // Its picture with the keyboard, and once Shift+Tab took the keyboard away, differ.
        const wxImage with = testsupport::ScreenPixels(button->GetScreenRect());
        sim.Char(WXK_TAB, wxMOD_SHIFT);
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() != button; }, "Shift+Tab to move back"));
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
                const wxImage now = testsupport::ScreenPixels(button->GetScreenRect());
                return now.IsOk() && with.IsOk() && now.GetSize() == with.GetSize() &&
                       memcmp(now.GetData(), with.GetData(), size_t(now.GetWidth()) * now.GetHeight() * 3) != 0;
            },
            "the button to show that it holds the keyboard"));
        sim.Char(WXK_TAB);
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == button; }, "Tab to come back to the button"));
        ASSERT_TRUE(testsupport::DrainEvents());
        colours.answer = c.answer;
        // The pointer into the type's colour is taken before the key press and read while waiting.
        // The comparison with answer / 255 is exact, because the answer goes from 0..255 to a
        // float.
        const float* rgba = attribs[c.type]->col->ConstantColor();
        sim.Char(c.key);
        EXPECT_TRUE(testsupport::WaitFor(
            [&] { return rgba[0] == c.answer.Red() / 255.0f && rgba[1] == c.answer.Green() / 255.0f && rgba[2] == c.answer.Blue() / 255.0f; },
            "the colour answered to be the type's"));
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_FALSE(time->IsPlaying()) << "the key started playback";
        EXPECT_EQ(wxWindow::FindFocus(), button) << "the keyboard left the button";
        // Playback is stopped so that the next case starts from a stopped timeline, whatever the
        // previous key did.
        time->StopPlayback();
    }
    // One Undo reverses only the latest recorded edit, which is type 2's colour from the second
    // case. The history is then cleared so that neither edit is left behind.
    GoCommandHistory.Undo();
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(std::vector<float>(attribs[2]->col->ConstantColor(), attribs[2]->col->ConstantColor() + 4), type2)
        << "Undo gives type 2 its colour back";
    GoCommandHistory.Clear();
}
