// The view control bar: each camera choice of its combo shows the view its table names
// (markers one step along +x, +y and +z land on the expected sides of the pivot, drawn
// directly and off-screen), the upper views offer eight choices and the extra view nine,
// "Cam0" links the view to the camera path, the row sheds controls as it narrows and takes
// them back as it widens without a word from GTK, and the context menu toggles perspective,
// links and unlinks, and asks the frame for keys.
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>
#include <wx/tglbtn.h>

#include "common/CommandIds.h"
#include "common/gui/AppFonts.h"
#include "scene/AnchorPath.h"
#include "scene/CameraPath.h"
#include "tests/app/gui/StderrCapture.h"
#include "tests/support/KeptAppFonts.h"
#include "tests/support/ParamHistoryFixture.h"
#include "tests/support/WindowManager.h"
#include "tests/view/gui/ViewDrawerProbe.h"
#include "view/gui/FBO.h"
#include "view/gui/GLCanvasCtrl.h"
#include "view/gui/GLResources.h"
#include "view/gui/MainGLCanvas.h"

namespace {

constexpr double kStep = 0.3;  ///< marker distance from the pivot
const float kMarker[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0.5f, 1}, {1, 1, 1}};  // x, y, z, pivot

void Cube(double cx, double cy, double cz, double h) {
    const double v[8][3] = {{cx - h, cy - h, cz - h}, {cx + h, cy - h, cz - h}, {cx + h, cy + h, cz - h},
                            {cx - h, cy + h, cz - h}, {cx - h, cy - h, cz + h}, {cx + h, cy - h, cz + h},
                            {cx + h, cy + h, cz + h}, {cx - h, cy + h, cz + h}};
    const int f[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    glBegin(GL_QUADS);
    for (const auto& q : f)
        for (int k : q) glVertex3dv(v[k]);
    glEnd();
}

/// Three small coloured cubes one step along +x, +y and +z from the axis pivot, and a white
/// one at the pivot itself.
void DrawMarkers(MainGLCanvas_cls&, const SceneDrawArgs&) {
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    const double* p = GoAxisPivotPose.position;
    for (int m = 0; m < 4; ++m) {
        glColor3fv(kMarker[m]);
        double c[3] = {p[0], p[1], p[2]};
        if (m < 3) c[m] += kStep;
        Cube(c[0], c[1], c[2], 0.04);
    }
}

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

/// Centre of the pixels of marker m; false when none is seen.
bool Centre(const Shot& s, int m, double& x, double& y) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int j = 0; j < s.h; ++j)
        for (int i = 0; i < s.w; ++i) {
            const unsigned char* px = &s.rgba[4 * (size_t(j) * s.w + i)];
            bool match = true;
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(px[k]) - int(kMarker[m][k] * 255)) > 40) match = false;
            if (match) sx += i, sy += j, ++n;
        }
    if (n == 0) return false;
    x = sx / n, y = sy / n;
    return true;
}

class BarFixture : public ParamHistoryFixture {
protected:
    void SetUp() override {
        ParamHistoryFixture::SetUp();
        InitAppFonts();  // the bar's fonts, as in the program (put back by `fonts`)
        GoAxisPivotPose = GLCameraPose_cls();
        GoPivotPose = GLCameraPose_cls();
        path = std::make_unique<CameraPath_cls>();
        anchor = std::make_unique<AnchorPath_cls>();
        services.scenePaths = {path.get(), anchor.get()};
        CreateGLResources();
        services.sceneDrawer = DrawMarkers;
        services.paintProbe = [this](MainGLCanvas_cls& v) {
            Shot s;
            const wxSize size = v.GetClientSize();
            s.w = size.x, s.h = size.y;
            s.rgba.resize(size_t(4) * s.w * s.h);
            glFinish();
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
            shot = std::move(s);
        };
    }
    void Make(int viewIndex, int choice, wxSize size = wxSize(480, 360)) {
        frame = new wxFrame(nullptr, wxID_ANY, "bar", wxDefaultPosition, size);
        bar = new GLCanvasCtrl_cls(frame, frame, services, viewIndex, choice, "bar");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(bar, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { posted.push_back(e.GetId()); });
        // The markers alone: no info lines over them.
        bar->View()->settings.showMessage.value = false;
        ASSERT_TRUE(testsupport::WaitFor([&] { return bar->View()->IsShownOnScreen(); }, "the view to show"));
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        testsupport::DrainEvents();
        services.scenePaths = {};
        ParamHistoryFixture::TearDown();
    }
    /// Paints once more and returns the picture. When the view does not paint within 30 s
    /// the test fails at the caller's line and the picture is empty: never the last one.
    const Shot& Paint(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        if (!PaintTimes(*bar->View(), 1, 5000)) {
            ADD_FAILURE_AT(file, line) << "waited 30000 ms for the view to paint";
            shot = Shot();
        }
        return shot;
    }
    /// Chooses `text` in `combo` as the user does.
    void Choose(wxComboBox* combo, const wxString& text) {
        combo->SetValue(text);
        wxCommandEvent e(wxEVT_COMBOBOX, combo->GetId());
        e.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(e);
    }

    testsupport::KeptAppFonts fonts;
    std::unique_ptr<CameraPath_cls> path;
    std::unique_ptr<AnchorPath_cls> anchor;
    ViewServices_cls services;
    wxFrame* frame = nullptr;
    GLCanvasCtrl_cls* bar = nullptr;
    Shot shot;
    std::vector<int> posted;
};

}  // namespace

TEST_F(BarFixture, EachAxisChoiceShowsTheViewItsNameSays) {
    Make(1, 0);
    Paint();  // the first paint sets the GL state up
    ASSERT_TRUE(GbFBOSupported);
    GoAxisPivotPose.position[0] = 5;  // away from the origin: the axis views follow their pivot
    GoAxisPivotPose.position[2] = -1;
    // Where the +x, +y and +z markers appear from the pivot: screen right R, left L, up U,
    // down D, or hidden on the line of sight (-).
    struct Case {
        int choice;
        const char* side;  ///< one letter for each of x, y, z
    };
    const Case cases[] = {{1, "-LU"}, {2, "-RU"}, {3, "R-U"}, {4, "L-U"}, {5, "LU-"}, {6, "RU-"}};
    for (int fbo = 0; fbo < 2; ++fbo) {
        services.useFBO = [fbo] { return fbo == 1; };
        for (const Case& c : cases) {
            Choose(bar->CameraCombo(), GLCanvasCtrl_cls::ChoiceName(c.choice));
            EXPECT_EQ(bar->View()->CameraChoice(), c.choice);
            EXPECT_EQ(bar->GeometryCombo()->GetValue(), GLCanvasCtrl_cls::GeometryName(1));
            const Shot& s = Paint();
            // The pivot lies in the middle of the view (hidden behind the marker on the line
            // of sight when that one stands in front of it).
            double px, py;
            const int sight = int(std::strchr(c.side, '-') - c.side);
            ASSERT_TRUE(Centre(s, 3, px, py) || Centre(s, sight, px, py)) << "choice " << c.choice;
            EXPECT_NEAR(px, s.w / 2.0, 3) << c.choice;
            EXPECT_NEAR(py, s.h / 2.0, 3) << c.choice;
            for (int m = 0; m < 3; ++m) {
                double x = 0, y = 0;
                const bool seen = Centre(s, m, x, y);
                const char want = c.side[m];
                if (want == '-') {
                    // on the line of sight: behind the pivot or in front of it, at the centre
                    if (seen) {
                        EXPECT_NEAR(x, px, 3) << c.choice << " marker " << m;
                    }
                    continue;
                }
                ASSERT_TRUE(seen) << "choice " << c.choice << " marker " << m << " fbo " << fbo;
                // One step of 0.3 in a view 1 unit high (GLOrthoScale 1): 0.3 of the height.
                const double step = 0.3 * s.h;
                const double dx = x - px, dy = y - py;  // rows run bottom-up: +dy is up
                const double ex = want == 'R' ? step : want == 'L' ? -step : 0;
                const double ey = want == 'U' ? step : want == 'D' ? -step : 0;
                EXPECT_NEAR(dx, ex, 3) << "choice " << c.choice << " marker " << m << " fbo " << fbo;
                EXPECT_NEAR(dy, ey, 3) << "choice " << c.choice << " marker " << m << " fbo " << fbo;
            }
        }
    }
    // Back to the free view: perspective again.
    Choose(bar->CameraCombo(), GLCanvasCtrl_cls::ChoiceName(0));
    EXPECT_EQ(bar->View()->settings.geometry.value, GEOMETRY_PERSPECTIVE);
    Paint();
    EXPECT_TRUE(bar->View()->projection.perspective);
}

TEST_F(BarFixture, UpperViewsOfferEightChoicesTheExtraViewNine) {
    Make(0, 0);
    EXPECT_EQ(bar->CameraCombo()->GetCount(), 8u);
    EXPECT_EQ(bar->CameraCombo()->GetString(7), "Cam0");
    EXPECT_EQ(bar->CameraCombo()->GetValue(), "Free");
    // Cam0 sets choice 7 and links the view to the scene's camera path.
    Choose(bar->CameraCombo(), "Cam0");
    EXPECT_EQ(bar->View()->CameraChoice(), CAMERA_PATH);
    EXPECT_TRUE(bar->View()->cameras.FollowsPath());
    Paint();
    EXPECT_NEAR(bar->View()->camera.pose.position[0], -1.5, 1e-9) << "the view stands on the path";
    frame->Destroy();
    testsupport::DrainEvents();
    frame = nullptr;
    bar = nullptr;

    Make(4, 0);
    ASSERT_EQ(bar->CameraCombo()->GetCount(), 9u);
    EXPECT_EQ(bar->CameraCombo()->GetString(8), "Copy of View 0");
    EXPECT_FALSE(bar->Toggle(0)->GetValue()) << "the extra view starts without its info line";
}

TEST_F(BarFixture, TogglesAndCheckBoxWriteTheSettingsAndSettingsShowInTheBar) {
    Make(0, 0);
    ViewSettings_cls& s = bar->View()->settings;
    wxToggleButton* d = bar->Toggle(3);
    d->SetValue(false);
    wxCommandEvent e(wxEVT_TOGGLEBUTTON, d->GetId());
    e.SetEventObject(d);
    d->GetEventHandler()->ProcessEvent(e);
    EXPECT_FALSE(s.showData.value);
    bar->PivotCheck()->SetValue(true);
    wxCommandEvent c(wxEVT_CHECKBOX, bar->PivotCheck()->GetId());
    c.SetEventObject(bar->PivotCheck());
    bar->PivotCheck()->GetEventHandler()->ProcessEvent(c);
    EXPECT_TRUE(s.pivotMode.value);

    // Lines read from a file show once the bar is synchronised.
    s.ReadLine("Panel0DisplayMode=4");
    s.ReadLine("Panel0GLGeometry=2");
    s.ReadLine("Panel0ShowGrid=0");
    bar->SyncChoices();
    bar->SyncToggles();
    EXPECT_EQ(bar->CameraCombo()->GetValue(), "From +Y to -Y");
    EXPECT_EQ(bar->GeometryCombo()->GetValue(), GLCanvasCtrl_cls::GeometryName(2));
    EXPECT_FALSE(bar->Toggle(2)->GetValue());
}

TEST_F(BarFixture, NarrowBarsShedControlsGeometryFirst) {
    Make(0, 0, wxSize(1000, 300));
    auto shown = [&]() {
        return std::vector<bool>{bar->Toggle(0)->IsShown(), bar->CameraCombo()->IsShown(),
                                 bar->PivotCheck()->IsShown(), bar->GeometryCombo()->IsShown()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    int lastCount = 4;
    for (int w : {700, 500, 400, 300, 220, 160, 100}) {
        frame->SetClientSize(w, 300);
        testsupport::DrainEvents();
        const std::vector<bool> s = shown();
        int count = 0;
        for (bool b : s) count += b;
        // Controls go in a fixed order, never one before the one listed after it.
        for (int k = 1; k < 4; ++k) EXPECT_FALSE(s[k] && !s[k - 1]) << "width " << w;
        EXPECT_LE(count, lastCount) << "width " << w;
        lastCount = count;
        // Whatever is shown fits whole in the bar.
        int used = 0;
        for (wxWindow* c : {static_cast<wxWindow*>(bar->Toggle(0)), static_cast<wxWindow*>(bar->CameraCombo()),
                            static_cast<wxWindow*>(bar->PivotCheck()), static_cast<wxWindow*>(bar->GeometryCombo())})
            if (c->IsShown()) used += c->GetBestSize().x;
        if (s[0]) used += 3 * bar->Toggle(1)->GetBestSize().x;
        EXPECT_LE(used, w) << "width " << w;
    }
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false})) << "100 pixels show nothing";
}

// The extra view's bar in a narrow window, with the program's fonts: what it shows is whole
// (each control at least as large as GTK draws it, inside the row), the camera list stays
// while there is room for it and the toggles, and GTK says nothing.
TEST_F(BarFixture, ExtraViewBarShowsWholeControlsAtEveryWidth) {
    shelltest::StderrCapture capture;
    Make(4, 0, wxSize(600, 300));
    const std::vector<wxWindow*> controls = {bar->CameraCombo(), bar->GeometryCombo(), bar->PivotCheck(),
                                             bar->Toggle(0), bar->Toggle(1), bar->Toggle(2), bar->Toggle(3)};
    auto cut = [&](int w) {
        std::vector<std::string> faults;
        const int room = bar->ControlRow()->GetClientSize().x;
        for (wxWindow* c : controls) {
            if (!c->IsShown() || !bar->ControlRow()->IsShown()) continue;
            c->InvalidateBestSize();  // as GTK measures it now, with its theme
            const wxRect r = c->GetRect();
            const wxSize best = c->GetBestSize();
            if (r.width < best.x || r.x < 0 || r.GetRight() >= room)
                faults.push_back(wxString::Format("width %d: \"%s\" at %d, %d wide, needs %d, row %d", w,
                                                  c->GetLabel(), r.x, r.width, best.x, room)
                                     .ToStdString());
        }
        return faults;
    };
    for (int w : {600, 370, 400, 330, 300, 250, 200, 150, 370}) {
        frame->SetClientSize(w, 300);
        ASSERT_TRUE(testsupport::WaitFor([&] { return bar->GetSize().x == w; }, "the bar's new width"));
        // Whole once the row is laid out at the new width; what is still cut then fails.
        std::vector<std::string> faults;
        if (!testsupport::PumpUntil(
                [&] {
                    faults = cut(w);
                    return faults.empty();
                },
                20000))
            for (const std::string& f : faults) ADD_FAILURE() << f;
        // Room for the toggles and the camera list, which keeps its gap of 10 pixels to the
        // geometry list's place, as GTK measures them under the program's fonts.
        int toggles = 0;
        for (int i = 0; i < 4; ++i) {
            bar->Toggle(i)->InvalidateBestSize();
            toggles += bar->Toggle(i)->GetBestSize().x;
        }
        bar->CameraCombo()->InvalidateBestSize();
        const int withCamera = toggles + bar->CameraCombo()->GetBestSize().x + 10;
        ASSERT_LT(withCamera, 600) << "the widest bar has room for the camera list";
        if (w >= withCamera) {
            EXPECT_TRUE(bar->CameraCombo()->IsShown()) << "width " << w << ", " << withCamera << " needed";
            EXPECT_TRUE(bar->Toggle(0)->IsShown()) << "width " << w;
        }
    }
    for (const std::string& m : capture.GtkComplaints()) ADD_FAILURE() << m;
}

// The extra view's frame widened and narrowed under a window manager, again and again across
// the width where the pivot check box comes back (550 to 600 pixels), and bit by bit across
// every width where the row takes a control back: GTK says nothing.
TEST_F(BarFixture, ExtraViewBarWidenedPastEachControlKeepsGtkQuiet) {
    testsupport::WindowManager wm;
    ASSERT_TRUE(wm.Running());
    shelltest::StderrCapture capture;
    Make(4, 0, wxSize(550, 300));
    ASSERT_TRUE(testsupport::WaitFor([&] { return frame->GetSize() != frame->GetClientSize(); },
                                     "the window manager's frame around the window"));
    std::vector<int> widths;
    for (int i = 0; i < 9; ++i) widths.insert(widths.end(), {550, 600});
    for (int w = 150; w <= 800; w += 25) widths.push_back(w);
    for (int w = 800; w >= 150; w -= 50) widths.push_back(w);
    // Resized from outside, as the user's drag through the window manager does: the new
    // size comes to the program with GTK's allocation.
    for (int w : widths) {
        // The window manager may pass over a request that comes while it still places the
        // window (the first one, at the width the window was made with): asked again now
        // and then until the bar has the width.
        wxStopWatch asked;
        ASSERT_TRUE(testsupport::ResizeFromOutside("bar", wxSize(w, 300)));
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                if (bar->GetSize().x == w) return true;
                if (asked.Time() > 500) {
                    asked.Start();
                    return !testsupport::ResizeFromOutside("bar", wxSize(w, 300));
                }
                return false;
            },
            "the bar's new width"))
            << w << " wanted, " << bar->GetSize().x << " given";
        testsupport::DrainEvents();
        if (w == 800) {
            EXPECT_TRUE(bar->PivotCheck()->IsShown()) << "the widest bar shows the pivot check box";
        }
    }
    for (const std::string& m : capture.GtkComplaints()) ADD_FAILURE() << m;
}

TEST_F(BarFixture, ContextMenuTogglesPerspectiveLinksAndAsksForKeys) {
    Make(0, 0);
    MainGLCanvas_cls* v = bar->View();
    auto menu = [&](int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        v->GetEventHandler()->ProcessEvent(e);
        testsupport::DrainEvents();
    };
    menu(6553);
    EXPECT_EQ(v->settings.geometry.value, GEOMETRY_ORTHOGRAPHIC);
    menu(6553);
    EXPECT_EQ(v->settings.geometry.value, GEOMETRY_PERSPECTIVE);
    menu(6551);  // link
    EXPECT_EQ(v->CameraChoice(), CAMERA_PATH);
    EXPECT_EQ(bar->CameraCombo()->GetValue(), "Cam0");
    menu(6551);  // unlink
    EXPECT_EQ(v->CameraChoice(), CAMERA_FREE);
    EXPECT_EQ(bar->CameraCombo()->GetValue(), "Free");
    menu(6547);  // move to the camera's place
    EXPECT_EQ(v->CameraChoice(), CAMERA_PATH);
    menu(6552);  // unlink, the view staying
    EXPECT_EQ(v->CameraChoice(), CAMERA_FREE);
    EXPECT_NEAR(v->cameras.free.pose.position[0], -1.5, 1e-9);
    posted.clear();
    menu(6548);
    menu(6549);
    menu(6550);
    // A paint of the moved view asks the dialogs to refresh whenever it comes: only the key
    // requests are judged.
    std::vector<int> keys;
    for (int id : posted)
        if (id < ID_ATTRIB_PAGES_REFRESH || id > ID_TEXTURE_DIALOG_REFRESH) keys.push_back(id);
    EXPECT_EQ(keys, (std::vector<int>{ID_SET_CAMERA_KEY_POS, ID_SET_CAMERA_KEY_POSROT, ID_SET_ANCHOR_KEY}))
        << posted.size() << " posted";
}
