// Image sequences written by the running program from the demo data: "Render Anim" plays
// the work area and the main view writes one numbered file per step, pictures following
// the moving data; stereo written separately gives left/right pairs; "Abort Anim" ends the
// run after the frame being drawn; a frame at the view's size shows the particles as the
// view's snapshot does.
#include "tests/app/gui/ShellFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <wx/dir.h>
#include <wx/image.h>
#include <wx/textentry.h>
#include <wx/tglbtn.h>

#include "app/gui/AppCore.h"
#include "app/gui/FrameMain.h"
#include "app/gui/TopHalfPanel.h"
#include "common/gui/ButtonEX.h"
#include "common/gui/MultiInputPanel.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ImageWriterWait.h"
#include "view/gui/MainGLCanvas.h"
#include "common/CommandIds.h"
#include "tools/DemoSequence.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TestFiles.h"
#include "timeline/TimeCtrl.h"
#include "view/StereoGram.h"
#include "view/gui/ImgSequence.h"
#include "view/gui/ImgSequenceGUI.h"
#include "view/DrawOptions.h"
#include "view/gui/GLCanvasCtrl.h"
#include "view/gui/FBO.h"
#include "view/gui/GLResources.h"
#include "view/gui/GLShared.h"

using shelltest::Shell;
using testsupport::FileExists;
using testsupport::TempDir;

namespace {

constexpr int kRunFrames = 10;

std::string WriteRunDemo(const TempDir& dir, int frames = kRunFrames) {
    DemoSequenceOptions o;
    o.grammar = SnapshotGrammar();
    o.frames = frames;
    o.particles = 3000;
    o.dt = 4.0;  // the cluster turns visibly from frame to frame
    std::string error;
    const std::string folder = dir.File("seq");
    EXPECT_TRUE(DemoSequence_cls(o).WriteAll(folder, error)) << error;
    return folder + "/" + o.FileName(0);
}

std::string Frame(const TempDir& dir, const char* tag, int k) {
    char name[48];
    std::snprintf(name, sizeof name, "img/shot%s%04d.png", tag, k);
    return dir.File(name);
}

/// RGB bytes of an image file; empty when it cannot be read.
std::vector<unsigned char> Pixels(const std::string& path) {
    wxImage img;
    if (!FileExists(path) || !img.LoadFile(wxString::FromUTF8(path))) return {};
    return std::vector<unsigned char>(img.GetData(), img.GetData() + size_t(3) * img.GetWidth() * img.GetHeight());
}

/// Share of the pixels that differ by more than a little between two pictures.
double Difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size() || a.empty()) return 1.0;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::abs(int(a[i]) - int(b[i])) > 24;
    return double(n) / double(a.size());
}

struct SequenceShell {
    /// `screen`: the usable screen area the frame opens on, and its size from the start
    /// (default: the display's, the frame then made 800 x 600 once shown).
    explicit SequenceShell(const TempDir& dir, int frames = kRunFrames, const FrameRect* screen = nullptr)
        : shell(dir.File("Pelthorn3Configure.txt"), screen) {
        mkdir(dir.File("img").c_str(), 0700);
        if (!screen) shell.frame->SetSize(800, 600);
        shell.core->LoadData(wxString::FromUTF8(WriteRunDemo(dir, frames).c_str()));
        testsupport::DrainEvents();
        time = shell.core->GetTimeCtrl();
        seq = shell.core->GetImgSequence();
        shell.Post(ID_SAVE_IMAGE_SEQUENCE);
        seq->files.pattern = wxString::FromUTF8(dir.File("img/shot%04d.png"));
        seq->outputWidth.value = 160;
        seq->outputHeight.value = 120;
        seq->UpdateGUI(true);
        // The user's buffer size: 512 x 512 is plenty for 160 x 120 pictures.
        GoRenderConfig.bufferSizeIndex.value = 1;
    }
    void Press(int id) {
        wxCommandEvent e(wxEVT_BUTTON, id);
        seq->gui->GetEventHandler()->ProcessEvent(e);
    }
    /// The user closes the dialog, saves a snapshot as `path` and opens the dialog again.
    void SnapshotThenReopen(const std::string& path) {
        Press(wxID_CANCEL);
        shell.prompts.fileAnswer = wxID_OK;
        shell.prompts.filePath = wxString::FromUTF8(path);
        const size_t asked = shell.prompts.fileQuestions.size();
        shell.Post(ID_SAVE_SNAPSHOT);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return shell.prompts.fileQuestions.size() > asked; }, 20000));
        testsupport::AwaitWriter(GoImageSaver);
        EXPECT_TRUE(FileExists(path));
        shell.Post(ID_SAVE_IMAGE_SEQUENCE);
        EXPECT_TRUE(seq->gui->IsShown());
    }
    /// The text the dialog's item `index` shows.
    wxString FieldText(int index) const {
        auto* text = dynamic_cast<wxTextEntry*>(seq->gui->panel->GetItemControl(index));
        return text ? text->GetValue() : wxString("(no text field)");
    }
    [[nodiscard]] bool WaitForTheEnd(int timeoutMs = 60000) {
        const bool ended = testsupport::PumpUntil([this] { return !seq->running && !time->IsPlaying(); }, timeoutMs);
        testsupport::AwaitWriter(GoImageSaver);
        return ended;
    }
    Shell shell;  ///< puts the buffer size back as it found it
    TimeCtrl_cls* time = nullptr;
    ImgSequence_cls* seq = nullptr;
};

}  // namespace

TEST(ImageSequenceRun, TenStepsOfTheDemoWriteTenDifferingNumberedFiles) {
    TempDir dir;
    SequenceShell s(dir);
    ASSERT_EQ(s.time->MaxFrame(), kRunFrames - 1);
    ASSERT_TRUE(s.seq->CaptureViewAvailable());
    s.Press(ID_IMGSEQ_RENDER_ANIM);
    ASSERT_TRUE(s.WaitForTheEnd());
    std::vector<std::vector<unsigned char>> pictures;
    for (int k = 0; k < kRunFrames; ++k) {
        pictures.push_back(Pixels(Frame(dir, "", k)));
        ASSERT_EQ(pictures.back().size(), size_t(3) * 160 * 120) << "frame " << k;
    }
    EXPECT_FALSE(FileExists(Frame(dir, "", kRunFrames)));
    for (int k = 1; k < kRunFrames; ++k)
        EXPECT_GT(Difference(pictures[k - 1], pictures[k]), 0.002) << "frames " << k - 1 << " and " << k;
    EXPECT_EQ(s.seq->gui->renderAnimButton->GetLabel(), "Render Anim");
    EXPECT_TRUE(GoImageSaver.TakeFailures().empty());
}

// Work area 3..13, Stepping 5 (kept when asked): the run shows frames 3, 8 and 13 and writes
// one picture of each under its own number; none is written over another.
TEST(ImageSequenceRun, AWorkAreaOffTheSteppingGridWritesOnePicturePerStepToItsEnd) {
    TempDir dir;
    SequenceShell s(dir, 15);
    ASSERT_EQ(s.time->MaxFrame(), 14);
    s.time->SetWorkAreaMin(3);
    s.time->SetWorkAreaMax(13);
    s.time->SetAnimStep(5);
    testsupport::DrainEvents();
    std::vector<int> captured;  // the frame of each picture written, in order
    s.shell.prompts.yes = false;  // every question answered No: Stepping 5 is kept
    s.shell.core->GetViewServices().paintProbe = [&](MainGLCanvas_cls& v) {
        if (v.ViewIndex() == 0 && v.SequenceCaptureOn()) captured.push_back(s.time->Frame());
    };
    s.Press(ID_IMGSEQ_RENDER_ANIM);
    ASSERT_TRUE(s.WaitForTheEnd());
    EXPECT_EQ(s.time->AnimStep(), 5);
    EXPECT_EQ(s.time->Frame(), 13) << "the run reaches the work area's end";
    std::vector<std::vector<unsigned char>> pictures;
    for (int k = 0; k < 3; ++k) {
        pictures.push_back(Pixels(Frame(dir, "", k)));
        ASSERT_EQ(pictures.back().size(), size_t(3) * 160 * 120) << "file " << k;
    }
    EXPECT_FALSE(FileExists(Frame(dir, "", 3))) << "more files than steps";
    for (int k = 1; k < 3; ++k) EXPECT_GT(Difference(pictures[k - 1], pictures[k]), 0.002) << "files " << k - 1 << " and " << k;
    // The frames captured, in order: each step once.
    std::vector<int> firsts;
    for (int f : captured)
        if (firsts.empty() || firsts.back() != f) firsts.push_back(f);
    EXPECT_EQ(firsts, (std::vector<int>{3, 8, 13}));
    EXPECT_TRUE(GoImageSaver.TakeFailures().empty());
}

TEST(ImageSequenceRun, MotionBlurredRunWritesEveryFrameWithAllItsSamples) {
    // The same five frames written sharp and blurred (4 samples over half a frame).
    constexpr int kFrames = 5;
    std::vector<std::vector<unsigned char>> sharp, blurred;
    for (const bool blur : {false, true}) {
        SCOPED_TRACE(blur ? "blurred" : "sharp");
        TempDir dir;
        SequenceShell s(dir, kFrames);
        ASSERT_EQ(s.time->MaxFrame(), kFrames - 1);
        s.time->useMotionBlur.value = blur;
        s.time->motionBlur.count = 4;
        s.time->motionBlur.shutter = 0.5f;
        s.seq->UpdateGUI(true);  // the dialog's fields are what the run takes
        s.Press(ID_IMGSEQ_RENDER_ANIM);
        ASSERT_TRUE(s.WaitForTheEnd());
        for (int k = 0; k < kFrames; ++k) {
            (blur ? blurred : sharp).push_back(Pixels(Frame(dir, "", k)));
            ASSERT_EQ((blur ? blurred : sharp).back().size(), size_t(3) * 160 * 120) << "frame " << k << " written";
        }
        EXPECT_FALSE(FileExists(Frame(dir, "", kFrames)));
        EXPECT_TRUE(GoImageSaver.TakeFailures().empty());
    }
    // Each sample draws the data at its own time within the frame: the moving particles of
    // every frame before the last are smeared along their way.
    for (int k = 0; k + 1 < kFrames; ++k)
        EXPECT_GT(Difference(blurred[size_t(k)], sharp[size_t(k)]), 0.01) << "frame " << k;
    // The data have nowhere to move past the last frame: its samples are one picture, and
    // their whole accumulation is the sharp picture (a part of them would be darker).
    EXPECT_LT(Difference(blurred[kFrames - 1], sharp[kFrames - 1]), 0.001);
}

TEST(ImageSequenceRun, StereoSeparatelyWritesLeftAndRightPairs) {
    TempDir dir;
    SequenceShell s(dir);
    StereoGram_cls* stereo = s.shell.core->GetStereoGram();
    stereo->cameraSetting.value = STEREO_OFF_AXIS;
    stereo->outputType.value = STEREO_RED_CYAN;
    stereo->fileOutput.value = 1;
    s.time->workAreaMax.value = 2;
    s.Press(ID_IMGSEQ_RENDER_ANIM);
    ASSERT_TRUE(s.WaitForTheEnd());
    for (int k = 0; k <= 2; ++k) {
        EXPECT_TRUE(FileExists(Frame(dir, "L", k))) << k;
        EXPECT_TRUE(FileExists(Frame(dir, "R", k))) << k;
        EXPECT_FALSE(FileExists(Frame(dir, "", k))) << k;
        EXPECT_GT(Difference(Pixels(Frame(dir, "L", k)), Pixels(Frame(dir, "R", k))), 0.002) << k;
    }
}

TEST(ImageSequenceRun, AbortStopsAfterTheCurrentFrame) {
    TempDir dir;
    SequenceShell s(dir);
    s.Press(ID_IMGSEQ_RENDER_ANIM);
    // As soon as the second frame is saved, the user presses "Abort Anim".
    ASSERT_TRUE(testsupport::PumpUntil([&] { return s.seq->lastIndex >= 1; }, 30000));
    const int saved = s.seq->lastIndex;
    s.Press(ID_IMGSEQ_RENDER_ANIM);
    ASSERT_TRUE(s.WaitForTheEnd());
    int written = 0;
    for (int k = 0; k < kRunFrames; ++k) {
        if (!FileExists(Frame(dir, "", k))) break;
        ++written;
    }
    EXPECT_GE(written, saved + 1) << "every frame saved before the abort is written";
    EXPECT_LE(written, saved + 2) << "at most the frame being drawn is finished";
    for (int k = written; k < kRunFrames; ++k) EXPECT_FALSE(FileExists(Frame(dir, "", k))) << k;
    EXPECT_FALSE(s.time->IsPlaying());
    EXPECT_FALSE(s.shell.frame->GetTopPanel()->View(0)->CaptureOn());
}

TEST(ImageSequenceRun, SnapshotAsksOutsideThePaintAndProposesTheSequenceName) {
    TempDir dir;
    SequenceShell s(dir);
    MainGLCanvas_cls* view = s.shell.frame->GetTopPanel()->View(0);
    const std::string path = dir.File("img/snapshot.png");
    s.shell.prompts.fileAnswer = wxID_OK;
    s.shell.prompts.filePath = wxString::FromUTF8(path);
    s.shell.Post(ID_SAVE_SNAPSHOT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !s.shell.prompts.fileQuestions.empty(); }, 20000));
    testsupport::AwaitWriter(GoImageSaver);
    ASSERT_EQ(s.shell.prompts.fileQuestions.size(), 1u) << "asked once";
    EXPECT_FALSE(view->CaptureOn());
    wxImage img;
    ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(path)));
    EXPECT_EQ(img.GetWidth(), ImageSaver_cls::SnapshotWidth(view->GetClientSize().x));
    EXPECT_EQ(img.GetHeight(), view->GetClientSize().y);
    EXPECT_EQ(s.shell.frame->LastOpenedImage(), wxString::FromUTF8(path));
    // The sequence dialog then proposes the numbered name beside it.
    s.shell.Post(ID_SAVE_IMAGE_SEQUENCE);
    EXPECT_EQ(s.seq->files.path, wxString::FromUTF8(dir.File("img/preview%04d.png")));
}

TEST(ImageSequenceRun, RunStartAsksItsQuestionsAndActsOnTheAnswers) {
    const wxString caption = "Save Image Sequence|";
    const std::vector<wxString> expected = {caption + "Panel 0 is not linked to camera",
                                            caption + "Items are shown. Hide them ?",
                                            caption + "Partiecles are downsized.\nShow full particles?"};
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        TempDir dir;
        SequenceShell s(dir);
        MainGLCanvas_cls* view = s.shell.frame->GetTopPanel()->View(0);
        ASSERT_LT(view->CameraChoice(), CAMERA_PATH);
        ASSERT_TRUE(view->settings.showItems.value);
        s.shell.core->GetDrawOptions()->downSizing.value = 4;
        s.time->workAreaMax.value = 1;
        s.shell.prompts.yes = yes;
        s.Press(ID_IMGSEQ_RENDER_ANIM);
        ASSERT_TRUE(s.WaitForTheEnd());
        EXPECT_EQ(s.shell.prompts.questions, expected);
        EXPECT_EQ(view->CameraChoice() == CAMERA_PATH, yes);
        EXPECT_EQ(bool(view->settings.showItems.value), !yes);
        auto* bar = dynamic_cast<GLCanvasCtrl_cls*>(view->GetParent());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Toggle(1)->GetValue(), !yes) << "the bar's I toggle shows the state";
        EXPECT_EQ(s.shell.core->GetDrawOptions()->downSizing.value, yes ? 1 : 4);
        EXPECT_TRUE(FileExists(Frame(dir, "", 1))) << "the run goes on after the questions";
    }
}

TEST(ImageSequenceRun, NoQuestionWhenTheMainViewIsReady) {
    TempDir dir;
    SequenceShell s(dir);
    MainGLCanvas_cls* view = s.shell.frame->GetTopPanel()->View(0);
    view->LinkToCameraPath();
    view->SetShowItems(false);
    s.time->workAreaMax.value = 1;
    s.Press(ID_IMGSEQ_RENDER_ANIM);
    ASSERT_TRUE(s.WaitForTheEnd());
    EXPECT_TRUE(s.shell.prompts.questions.empty());
}

TEST(ImageSequenceRun, DialogShowsTheMainViewsSizeAndAngleWhenItOpens) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(700, 560);
    testsupport::DrainEvents();
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_NE(view, nullptr);
    view->projection.angle = 50;
    const wxSize size = view->GetClientSize();
    ASSERT_TRUE(size.x > 0 && size.y > 0);
    ASSERT_FALSE(size.x == 640 && size.y == 480);
    ImgSequence_cls* seq = shell.core->GetImgSequence();
    // The command is handled at once, before any paint of the view could report the size.
    wxCommandEvent open(wxEVT_MENU, ID_SAVE_IMAGE_SEQUENCE);
    shell.frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(seq->previewWidth, size.x);
    EXPECT_EQ(seq->previewHeight, size.y);
    EXPECT_FLOAT_EQ(seq->previewAngle, 50.0f);
    ASSERT_TRUE(seq->gui->IsShown());
    seq->gui->Hide();
}

TEST(ImageSequenceRun, AnaglyphThroughFisheyeAndPanoramaKeepsEachEyeInItsColours) {
    struct Case {
        int geometry;
        bool lens;
    };
    for (const Case c : {Case{GEOMETRY_FISHEYE, true}, Case{GEOMETRY_PANORAMA, false}}) {
        SCOPED_TRACE(testing::Message() << "geometry " << c.geometry << (c.lens ? " through the lens mesh" : ""));
        TempDir dir;
        SequenceShell s(dir);
        StereoGram_cls* stereo = s.shell.core->GetStereoGram();
        stereo->cameraSetting.value = STEREO_OFF_AXIS;
        stereo->outputType.value = STEREO_RED_CYAN;
        stereo->fileOutput.value = 0;
        MainGLCanvas_cls* view = s.shell.frame->GetTopPanel()->View(0);
        view->settings.geometry.value = c.geometry;
        view->settings.distortion.value = c.lens;
        const float white[4] = {1, 1, 1, 1};
        s.shell.ColourAllTypes(white, 4);
        s.shell.ParticlesOnly();  // the red and green axes of the grid would count as one eye
        s.time->workAreaMax.value = 0;
        s.Press(ID_IMGSEQ_RENDER_ANIM);
        ASSERT_TRUE(s.WaitForTheEnd());
        const std::vector<unsigned char> rgb = Pixels(Frame(dir, "", 0));
        ASSERT_FALSE(rgb.empty());
        int red = 0, cyan = 0;
        for (size_t i = 0; i < rgb.size(); i += 3) {
            const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
            red += r > 50 && g < r / 3 && b < r / 3;
            cyan += g > 50 && b > 50 && r < std::min(g, b) / 3;
        }
        EXPECT_GT(red, 20) << "the left eye's particles in red";
        EXPECT_GT(cyan, 20) << "the right eye's particles in cyan";
    }
}

TEST(ImageSequenceRun, PreviewFieldsFollowTheMainViewResizedWhileTheDialogIsOpen) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.frame->SetSize(700, 560);
    testsupport::DrainEvents();
    MainGLCanvas_cls* view = shell.frame->GetTopPanel()->View(0);
    ImgSequence_cls* seq = shell.core->GetImgSequence();
    shell.Post(ID_SAVE_IMAGE_SEQUENCE);
    ASSERT_TRUE(seq->gui->IsShown());
    auto field = [&](int i) {
        auto* text = dynamic_cast<wxTextEntry*>(seq->gui->panel->GetItemControl(seq->gui->previewWidthItem + i));
        return text ? text->GetValue() : wxString("(no text field)");
    };
    auto shows = [&](const wxSize& size, double angle) {
        double shownAngle = 0;
        return field(0) == wxString::Format("%d", size.x) && field(1) == wxString::Format("%d", size.y) &&
               field(2).ToCDouble(&shownAngle) && std::abs(shownAngle - angle) < 1e-3;
    };
    const wxSize before = view->GetClientSize();
    EXPECT_TRUE(shows(before, 35.0)) << field(0) << " " << field(1) << " " << field(2);

    // The user drags the main window larger and widens the view angle of view 0.
    shell.frame->SetSize(1000, 760);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view->GetClientSize() != before; }, 20000));
    view->settings.persAngle.value = 50;
    view->Refresh(false);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return shows(view->GetClientSize(), 50.0); }, 20000))
        << "shown " << field(0) << " x " << field(1) << ", " << field(2) << "; view "
        << view->GetClientSize().x << " x " << view->GetClientSize().y;
    EXPECT_EQ(seq->outputWidth.value, 640) << "the output size is the user's, not the window's";
    EXPECT_EQ(seq->outputHeight.value, 480);
    seq->gui->Hide();
}

TEST(ImageSequenceRun, SnapshotNameWithoutANumberIsNumberedOnlyWhenTheUserSaysSo) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        TempDir dir;
        SequenceShell s(dir);
        const std::string shot = dir.File("img/shot.png");
        s.SnapshotThenReopen(shot);
        // The dialog proposes the snapshot's name as it stands.
        EXPECT_EQ(s.seq->files.path, wxString::FromUTF8(shot));
        EXPECT_EQ(s.FieldText(12), wxString::FromUTF8(shot));
        s.time->workAreaMax.value = 1;
        s.shell.prompts.questions.clear();
        s.shell.prompts.yes = yes;
        s.Press(ID_IMGSEQ_RENDER_ANIM);
        ASSERT_FALSE(s.shell.prompts.questions.empty());
        EXPECT_EQ(s.shell.prompts.questions[0], "Sequence Format error|Not Sequence. Append 4-digit tag ?");
        if (!yes) {
            // No ends the action: no run, no question of a run's start, nothing written.
            testsupport::DrainEvents();
            EXPECT_EQ(s.shell.prompts.questions.size(), 1u);
            EXPECT_FALSE(s.seq->running);
            EXPECT_FALSE(s.time->IsPlaying());
            EXPECT_EQ(s.seq->gui->renderAnimButton->GetLabel(), "Render Anim");
            EXPECT_FALSE(FileExists(Frame(dir, "", 0)));
            EXPECT_EQ(s.FieldText(12), wxString::FromUTF8(shot));
            continue;
        }
        // Yes numbers the name, and the run writes the numbered files beside the snapshot.
        EXPECT_EQ(s.FieldText(12), wxString::FromUTF8(dir.File("img/shot%04d.png")));
        ASSERT_TRUE(s.WaitForTheEnd());
        for (int k = 0; k <= 1; ++k) {
            wxImage img;
            ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(Frame(dir, "", k)))) << k;
            EXPECT_EQ(img.GetWidth(), 160) << k;
            EXPECT_EQ(img.GetHeight(), 120) << k;
        }
        EXPECT_FALSE(FileExists(Frame(dir, "", 2)));
        wxImage snapshot;
        ASSERT_TRUE(snapshot.LoadFile(wxString::FromUTF8(shot)));
        EXPECT_NE(snapshot.GetWidth(), 160) << "the snapshot itself is left alone";
    }
}

TEST(ImageSequenceRun, RenderSnapWritesAnUnnumberedNameAsItStands) {
    TempDir dir;
    SequenceShell s(dir);
    const std::string shot = dir.File("img/shot.png");
    s.SnapshotThenReopen(shot);
    wxImage snapshot;
    ASSERT_TRUE(snapshot.LoadFile(wxString::FromUTF8(shot)));
    ASSERT_NE(snapshot.GetWidth(), 160);
    s.shell.prompts.questions.clear();
    s.shell.prompts.yes = true;  // the run-start questions; no number is asked for
    s.Press(ID_IMGSEQ_RENDER_SNAP);
    ASSERT_TRUE(s.WaitForTheEnd());
    for (const wxString& q : s.shell.prompts.questions) EXPECT_EQ(q.Find("4-digit"), wxNOT_FOUND) << q;
    // The one frame is written under the name the user gave, at the output size.
    wxImage img;
    ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(shot)));
    EXPECT_EQ(img.GetWidth(), 160);
    EXPECT_EQ(img.GetHeight(), 120);
    EXPECT_FALSE(FileExists(Frame(dir, "", 0)));
    EXPECT_EQ(s.FieldText(12), wxString::FromUTF8(shot));
}

// A run whose files could not be written (a folder that does not exist, an extension that
// names no image format) is refused before it starts, with one message, by either button.
TEST(ImageSequenceRun, RunThatCouldWriteNothingIsRefusedWithOneMessage) {
    struct Case {
        const char* pattern;
        const char* told;  ///< what the message says besides the file
    };
    const Case cases[] = {{"nofolder/shot%04d.png", "No such file or directory"}, {"img/shot%04d.gif", ".gif"}};
    for (const Case& c : cases) {
        for (const int button : {ID_IMGSEQ_RENDER_ANIM, ID_IMGSEQ_RENDER_SNAP}) {
            SCOPED_TRACE(testing::Message() << c.pattern << (button == ID_IMGSEQ_RENDER_ANIM ? " Render Anim" : " Render Snap"));
            TempDir dir;
            SequenceShell s(dir);
            s.seq->files.pattern = wxString::FromUTF8(dir.File(c.pattern));
            s.seq->UpdateGUI(true);
            testsupport::ResetModals();
            s.Press(button);
            ASSERT_TRUE(s.WaitForTheEnd());
            testsupport::DrainEvents();
            const std::vector<wxString> messages = testsupport::ModalMessages();
            ASSERT_EQ(messages.size(), 1u);
            const wxString first = wxString::FromUTF8(dir.File(c.pattern)).BeforeLast('%');
            EXPECT_NE(messages[0].find(first), wxString::npos) << messages[0];
            EXPECT_NE(messages[0].find(c.told), wxString::npos) << messages[0];
            EXPECT_TRUE(s.shell.prompts.questions.empty()) << "refused before the run's questions";
            EXPECT_FALSE(s.seq->running);
            EXPECT_EQ(s.seq->gui->renderAnimButton->GetLabel(), "Render Anim");
            EXPECT_EQ(s.time->Frame(), 0) << "playback did not move";
            EXPECT_FALSE(FileExists(Frame(dir, "", 0)));
        }
    }
}

// The folder goes away while a run writes into it: the run stops at the first frame that
// cannot be written, with one message naming the file and why.
TEST(ImageSequenceRun, WriteThatFailsDuringARunStopsItWithOneMessage) {
    constexpr int kFrames = 30;
    TempDir dir;
    SequenceShell s(dir, kFrames);
    ASSERT_EQ(s.time->MaxFrame(), kFrames - 1);
    testsupport::ResetModals();
    s.Press(ID_IMGSEQ_RENDER_ANIM);
    ASSERT_TRUE(testsupport::WaitFor([&] { return s.seq->lastIndex >= 1; }, "the second frame to be saved", 30000));
    ASSERT_EQ(std::rename(dir.File("img").c_str(), dir.File("moved").c_str()), 0);
    ASSERT_TRUE(s.WaitForTheEnd());
    testsupport::DrainEvents();
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(wxString::FromUTF8(dir.File("img/shot"))), wxString::npos) << messages[0];
    EXPECT_NE(messages[0].find("No such file or directory"), wxString::npos) << messages[0];
    EXPECT_NE(messages[0].find("stopped"), wxString::npos) << messages[0];
    EXPECT_LT(s.seq->lastIndex, kFrames - 1) << "the run ended before the end of the work area";
    EXPECT_EQ(s.seq->gui->renderAnimButton->GetLabel(), "Render Anim");
    EXPECT_TRUE(FileExists(dir.File("moved/shot0000.png")));
}

// A file that cannot be written although its folder can (a folder of that name, a full
// disk) is told once, naming the file and the system's reason, for a run, a stereo pair
// and a snapshot alike.
TEST(ImageSequenceRun, FileThatCannotBeWrittenIsToldWithTheSystemsReason) {
    struct Blocker {
        const char* what;
        const char* reason;  ///< the system's own words, as the message must give them
        bool (*block)(const std::string& file);
    };
    const Blocker blockers[] = {
        {"a folder in place of the file", "Is a directory",
         [](const std::string& file) { return mkdir(file.c_str(), 0700) == 0; }},
        {"a full disk", "No space left on device",
         [](const std::string& file) { return symlink("/dev/full", file.c_str()) == 0; }},
    };
    enum Output { RUN, STEREO_PAIR, SNAPSHOT };
    for (const Blocker& b : blockers) {
        for (const Output output : {RUN, STEREO_PAIR, SNAPSHOT}) {
            SCOPED_TRACE(testing::Message() << b.what << (output == RUN ? ", run" : output == STEREO_PAIR ? ", stereo pair" : ", snapshot"));
            TempDir dir;
            SequenceShell s(dir);
            const std::string file = output == SNAPSHOT ? dir.File("img/shot.png") : Frame(dir, output == STEREO_PAIR ? "L" : "", 0);
            ASSERT_TRUE(b.block(file));
            testsupport::ResetModals();
            if (output == SNAPSHOT) {
                s.Press(wxID_CANCEL);
                s.shell.prompts.fileAnswer = wxID_OK;
                s.shell.prompts.filePath = wxString::FromUTF8(file);
                s.shell.Post(ID_SAVE_SNAPSHOT);
                ASSERT_TRUE(testsupport::WaitFor([&] { return !testsupport::ModalMessages().empty(); }, "the snapshot's message"));
                testsupport::AwaitWriter(GoImageSaver);
            } else {
                if (output == STEREO_PAIR) {
                    StereoGram_cls* stereo = s.shell.core->GetStereoGram();
                    stereo->cameraSetting.value = STEREO_OFF_AXIS;
                    stereo->outputType.value = STEREO_RED_CYAN;
                    stereo->fileOutput.value = 1;
                }
                s.Press(ID_IMGSEQ_RENDER_ANIM);
                ASSERT_TRUE(s.WaitForTheEnd());
            }
            testsupport::DrainEvents();
            const std::vector<wxString> messages = testsupport::ModalMessages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].StartsWith("ImgOutputFailed!!")) << messages[0];
            EXPECT_NE(messages[0].find(wxString::FromUTF8(file)), wxString::npos) << messages[0];
            EXPECT_NE(messages[0].find(b.reason), wxString::npos) << messages[0];
            if (output != SNAPSHOT) {
                EXPECT_NE(messages[0].find("stopped"), wxString::npos) << messages[0];
            }
        }
    }
}

// A full disk under every picture the program writes: a picture that stood under the name
// (the user said Yes to replacing it) is kept byte for byte and the one message says so; a
// name that held nothing holds nothing after; no temporary file is left in the folder.
TEST(ImageSequenceRun, AFullDiskKeepsThePictureItWouldReplace) {
    enum Output { SNAPSHOT, RENDER_SNAP, RENDER_ANIM, STEREO_PAIR };
    const char* const names[] = {"F7", "Render Snap", "Render Anim", "stereo L/R"};
    for (const Output output : {SNAPSHOT, RENDER_SNAP, RENDER_ANIM, STEREO_PAIR}) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(testing::Message() << names[output] << (existed ? ", a picture there" : ", no picture there"));
            TempDir dir;
            SequenceShell s(dir);
            std::vector<std::string> targets;  // the files the write would replace
            if (output == SNAPSHOT) targets = {dir.File("img/shot.png")};
            if (output == RENDER_SNAP) targets = {dir.File("img/snap.png")};
            if (output == RENDER_ANIM) targets = {Frame(dir, "", 0)};
            if (output == STEREO_PAIR) targets = {Frame(dir, "L", 0), Frame(dir, "R", 0)};
            if (existed)
                for (const std::string& t : targets) testsupport::WriteFile(t, "the user's picture " + t);
            const std::vector<std::string> before = testsupport::FolderNames(dir.File("img"));
            s.shell.prompts.questions.clear();
            s.shell.prompts.yes = true;  // replace what is there
            testsupport::ResetModals();
            {
                testsupport::FullDisk full(64);
                if (output == SNAPSHOT) {
                    s.Press(wxID_CANCEL);
                    s.shell.prompts.fileAnswer = wxID_OK;
                    s.shell.prompts.filePath = wxString::FromUTF8(targets[0]);
                    s.shell.Post(ID_SAVE_SNAPSHOT);
                    ASSERT_TRUE(testsupport::WaitFor([&] { return !testsupport::ModalMessages().empty(); }, "the snapshot's message"));
                    testsupport::AwaitWriter(GoImageSaver);
                } else {
                    if (output == RENDER_SNAP) {
                        s.seq->files.pattern = wxString::FromUTF8(targets[0]);
                        s.seq->UpdateGUI(true);
                    }
                    if (output == STEREO_PAIR) {
                        StereoGram_cls* stereo = s.shell.core->GetStereoGram();
                        stereo->cameraSetting.value = STEREO_OFF_AXIS;
                        stereo->outputType.value = STEREO_RED_CYAN;
                        stereo->fileOutput.value = 1;
                    }
                    s.Press(output == RENDER_SNAP ? ID_IMGSEQ_RENDER_SNAP : ID_IMGSEQ_RENDER_ANIM);
                    ASSERT_TRUE(s.WaitForTheEnd());
                }
                testsupport::DrainEvents();
            }
            for (const std::string& t : targets) {
                if (existed) {
                    EXPECT_TRUE(testsupport::ReadFile(t) == "the user's picture " + t) << t << " kept byte for byte";
                }
            }
            EXPECT_EQ(testsupport::FolderNames(dir.File("img")), before) << "nothing new, no temporary file";
            const std::vector<wxString> messages = testsupport::ModalMessages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].StartsWith("ImgOutputFailed!!")) << messages[0];
            EXPECT_NE(messages[0].find("No space left on device"), wxString::npos) << messages[0];
            EXPECT_EQ(messages[0].find(wxString::FromUTF8(AtomicWriteReport::KeptLine())) != wxString::npos, existed)
                << messages[0];
            EXPECT_FALSE(s.seq->running);
        }
    }
}

// A snapshot name no image can be written under is refused at once, and the sequence
// dialog then does not propose a name made from it.
TEST(ImageSequenceRun, RefusedSnapshotIsToldAndNotProposedForASequence) {
    TempDir dir;
    SequenceShell s(dir);
    s.Press(wxID_CANCEL);
    const wxString before = s.seq->files.path;
    const std::string shot = dir.File("img/shot2.gif");
    s.shell.prompts.fileAnswer = wxID_OK;
    s.shell.prompts.filePath = wxString::FromUTF8(shot);
    testsupport::ResetModals();
    s.shell.Post(ID_SAVE_SNAPSHOT);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !testsupport::ModalMessages().empty(); }, "the snapshot's message"));
    testsupport::AwaitWriter(GoImageSaver);
    testsupport::DrainEvents();
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(wxString::FromUTF8(shot)), wxString::npos) << messages[0];
    EXPECT_NE(messages[0].find(".gif"), wxString::npos) << messages[0];
    EXPECT_FALSE(FileExists(shot));
    EXPECT_NE(s.shell.frame->LastOpenedImage(), wxString::FromUTF8(shot));
    s.shell.Post(ID_SAVE_IMAGE_SEQUENCE);
    EXPECT_EQ(s.seq->files.path, before);
    EXPECT_EQ(s.seq->files.path.Find(".gif"), wxNOT_FOUND) << s.seq->files.path;
}

// A snapshot (F7) named without extension is written with ".png": the file dialog asks about
// the name as typed, so a picture under the written name is asked about before it is
// replaced. No leaves it byte for byte and writes nothing; Yes replaces it.
TEST(ImageSequenceRun, SnapshotNamedWithoutExtensionAsksAboutThePngItWrites) {
    struct Case {
        const char* what;
        bool existing;
        bool yes;
    };
    for (const Case& c : {Case{"No", true, false}, Case{"Yes", true, true}, Case{"no file there", false, false}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SequenceShell s(dir);
        s.Press(wxID_CANCEL);
        const std::string written = dir.File("img/ov.png");
        if (c.existing) testsupport::WriteFile(written, "the user's picture");
        const wxString before = s.shell.frame->LastOpenedImage();
        s.shell.prompts.questions.clear();
        s.shell.prompts.yes = c.yes;
        s.shell.prompts.fileAnswer = wxID_OK;
        s.shell.prompts.filePath = wxString::FromUTF8(dir.File("img/ov"));
        const size_t asked = s.shell.prompts.fileQuestions.size();
        s.shell.Post(ID_SAVE_SNAPSHOT);
        ASSERT_TRUE(testsupport::WaitFor([&] { return s.shell.prompts.fileQuestions.size() > asked; }, "the file question"));
        testsupport::DrainEvents();
        testsupport::AwaitWriter(GoImageSaver);
        testsupport::DrainEvents();
        const wxString question = "Select a image file to save|\"" + wxString::FromUTF8(written) + "\" already exists.\nReplace it?";
        EXPECT_EQ(s.shell.prompts.questions, c.existing ? std::vector<wxString>{question} : std::vector<wxString>{});
        wxImage img;
        if (c.existing && !c.yes) {
            EXPECT_TRUE(testsupport::ReadFile(written) == "the user's picture") << "the file is left byte for byte";
            EXPECT_EQ(s.shell.frame->LastOpenedImage(), before);
        } else {
            EXPECT_TRUE(img.LoadFile(wxString::FromUTF8(written))) << "the snapshot is written as ov.png";
        }
    }
}

// "Render Snap" proposes the name of the snapshot just saved: a snap that would write over
// an existing file asks first, as the snapshot's file dialog does. No (and Escape, which
// answers No) leaves the file as it was and starts nothing; Yes replaces it; a name that
// is free is written without a question.
TEST(ImageSequenceRun, RenderSnapAsksBeforeItReplacesAFile) {
    struct Case {
        const char* what;
        const char* name;      ///< the dialog's file name, in img/
        const char* existing;  ///< the file there before the snap ("": none), in img/
        bool yes;
        const char* written;   ///< the file the snap writes, in img/ (the one asked about)
        bool stereoPair = false;  ///< stereo written separately: `other` is the left eye's file
        bool blur = false;        ///< motion blur on
        const char* other = "";   ///< a further file the snap writes, absent before it
    };
    const Case cases[] = {
        {"the snapshot's own name, No", "shot.png", "shot.png", false, "shot.png"},
        {"the snapshot's own name, Yes", "shot.png", "shot.png", true, "shot.png"},
        {"a numbered name whose frame exists, No", "seq%04d.png", "seq0000.png", false, "seq0000.png"},
        {"a free name", "fresh.png", "", true, "fresh.png"},
        // The writer adds ".png" to a name without extension: that file is asked about.
        {"a name without extension, No", "ov", "ov.png", false, "ov.png"},
        {"a name without extension, Yes", "ov", "ov.png", true, "ov.png"},
        {"a numbered name without extension, No", "seq%04d", "seq0000.png", false, "seq0000.png"},
        {"a numbered name without extension, Yes", "seq%04d", "seq0000.png", true, "seq0000.png"},
        {"stereo separately, only the right eye's file there, No", "pair%04d.png", "pairR0000.png", false,
         "pairR0000.png", true, false, "pairL0000.png"},
        {"stereo separately, only the right eye's file there, Yes", "pair%04d", "pairR0000.png", true,
         "pairR0000.png", true, false, "pairL0000.png"},
        {"motion blur, No", "blur%04d", "blur0000.png", false, "blur0000.png", false, true},
        {"motion blur, Yes", "blur", "blur.png", true, "blur.png", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SequenceShell s(dir);
        const std::string target = dir.File(std::string("img/") + c.written);
        if (*c.existing) s.SnapshotThenReopen(dir.File(std::string("img/") + c.existing));  // F7, then F8
        const std::string before = testsupport::ReadFile(target);
        s.seq->files.pattern = wxString::FromUTF8(dir.File(std::string("img/") + c.name));
        s.seq->UpdateGUI(true);
        if (c.stereoPair) {
            StereoGram_cls* stereo = s.shell.core->GetStereoGram();
            stereo->cameraSetting.value = STEREO_OFF_AXIS;
            stereo->outputType.value = STEREO_RED_CYAN;
            stereo->fileOutput.value = 1;
        }
        if (c.blur) {
            s.time->useMotionBlur.value = 1;
            s.time->motionBlur.count = 4;
            s.time->motionBlur.shutter = 0.5f;
        }
        s.shell.prompts.questions.clear();
        s.shell.prompts.yes = c.yes;
        s.Press(ID_IMGSEQ_RENDER_SNAP);
        ASSERT_TRUE(s.WaitForTheEnd());
        testsupport::DrainEvents();
        const wxString asked = "Save Image Sequence|\"" + wxString::FromUTF8(target) + "\" already exists.\nReplace it?";
        const auto& questions = s.shell.prompts.questions;
        const bool wasAsked = std::find(questions.begin(), questions.end(), asked) != questions.end();
        EXPECT_EQ(wasAsked, *c.existing != '\0');
        wxImage img;
        ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(target))) << target;
        if (*c.existing && !c.yes) {
            EXPECT_EQ(testsupport::ReadFile(target), before) << "the file is left byte for byte";
            EXPECT_NE(img.GetWidth(), 160);
            EXPECT_FALSE(s.seq->running);
            EXPECT_EQ(s.seq->gui->renderAnimButton->GetLabel(), "Render Anim");
            EXPECT_FALSE(s.shell.frame->GetTopPanel()->View(0)->CaptureOn());
            if (*c.other) {
                EXPECT_FALSE(FileExists(dir.File(std::string("img/") + c.other))) << "nothing is written";
            }
        } else {
            EXPECT_EQ(img.GetWidth(), 160) << "the snap's frame at the output size";
            EXPECT_EQ(img.GetHeight(), 120);
            if (*c.other) {
                EXPECT_TRUE(FileExists(dir.File(std::string("img/") + c.other)));
            }
        }
    }
}

// "Render Anim" over names that hold files (a user's pictures, an earlier run) asks once,
// after the set-up questions and before anything is written, naming how many and the first
// few: No ends the run with every file as it was and nothing new; Yes writes over them. Only
// the files the run writes count: with stepping, the steps it plays; in stereo, each eye's.
TEST(ImageSequenceRun, RenderAnimAsksOnceBeforeItReplacesFiles) {
    struct Case {
        const char* what;
        bool stereoPair;
        int animStep;
        std::vector<std::string> existing;  ///< the user's files in img/ before the run
        size_t inRun;                       ///< how many of them (the first) the run writes
        bool yes;
        const char* question;               ///< after the caption; "" for none
    };
    const char* const four = "4 files already exist:\n\"<img>/shot0000.png\"\n\"<img>/shot0001.png\"\n"
                             "\"<img>/shot0002.png\"\n\"<img>/shot0003.png\"\nReplace them?";
    const Case cases[] = {
        {"plain, No", false, 1, {"shot0000.png", "shot0001.png", "shot0002.png", "shot0003.png"}, 4, false, four},
        {"plain, Yes", false, 1, {"shot0000.png", "shot0001.png", "shot0002.png", "shot0003.png"}, 4, true, four},
        {"stereo L/R, No", true, 1, {"shotR0002.png", "shotL0009.png", "shot0001.png"}, 2, false,
         "2 files already exist:\n\"<img>/shotR0002.png\"\n\"<img>/shotL0009.png\"\nReplace them?"},
        {"stereo L/R, Yes", true, 1, {"shotR0002.png", "shotL0009.png", "shot0001.png"}, 2, true,
         "2 files already exist:\n\"<img>/shotR0002.png\"\n\"<img>/shotL0009.png\"\nReplace them?"},
        // Every second frame and the work area's end: frames 0, 2, .., 8 and 9 are steps 0..5;
        // 6 and later are not written.
        {"stepping, No", false, 2, {"shot0005.png", "shot0006.png"}, 1, false,
         "\"<img>/shot0005.png\" already exists.\nReplace it?"},
        {"stepping, Yes", false, 2, {"shot0005.png", "shot0006.png"}, 1, true,
         "\"<img>/shot0005.png\" already exists.\nReplace it?"},
        {"other files only", false, 1, {"other0000.png"}, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SequenceShell s(dir);
        const std::string img = dir.File("img");
        for (const std::string& name : c.existing) testsupport::WriteFile(img + "/" + name, "the user's " + name);
        if (c.stereoPair) {
            StereoGram_cls* stereo = s.shell.core->GetStereoGram();
            stereo->cameraSetting.value = STEREO_OFF_AXIS;
            stereo->outputType.value = STEREO_RED_CYAN;
            stereo->fileOutput.value = 1;
        }
        s.time->animStep.value = c.animStep;
        s.shell.prompts.questions.clear();
        // The set-up questions ("Change Skipping to 1 ?" among them) are answered No: the
        // run steps as set.
        s.shell.prompts.answer = [&c](const wxString&, const wxString& q) {
            return q.Contains("already exist") ? c.yes : false;
        };
        s.Press(ID_IMGSEQ_RENDER_ANIM);
        ASSERT_TRUE(s.WaitForTheEnd());
        testsupport::DrainEvents();
        s.shell.prompts.answer = nullptr;
        wxString expected = c.question;
        expected.Replace("<img>", wxString::FromUTF8(img));
        std::vector<wxString> asked;
        for (const wxString& q : s.shell.prompts.questions)
            if (q.Contains("already exist")) asked.push_back(q);
        if (*c.question) {
            ASSERT_EQ(asked.size(), 1u) << "one question";
            EXPECT_EQ(asked[0], "Save Image Sequence|" + expected);
            EXPECT_EQ(s.shell.prompts.questions.back(), asked[0]) << "asked after the set-up questions";
        } else {
            EXPECT_TRUE(asked.empty());
        }
        const bool written = c.yes || !*c.question;
        size_t files = 0;
        if (wxDir folder(wxString::FromUTF8(img)); folder.IsOpened()) {
            wxString name;
            for (bool more = folder.GetFirst(&name); more; more = folder.GetNext(&name)) ++files;
        }
        if (!written) {
            EXPECT_EQ(files, c.existing.size()) << "nothing new is written";
            EXPECT_FALSE(s.seq->running);
            EXPECT_FALSE(s.time->IsPlaying());
            EXPECT_EQ(s.seq->gui->renderAnimButton->GetLabel(), "Render Anim");
            EXPECT_FALSE(s.shell.frame->GetTopPanel()->View(0)->CaptureOn());
        } else {
            const size_t steps = c.animStep == 2 ? 6 : kRunFrames;
            EXPECT_EQ(files, steps * (c.stereoPair ? 2 : 1) + c.existing.size() - c.inRun);
        }
        for (size_t k = 0; k < c.existing.size(); ++k) {
            const std::string& name = c.existing[k];
            if (written && k < c.inRun) {
                wxImage picture;
                EXPECT_TRUE(picture.LoadFile(wxString::FromUTF8(img + "/" + name))) << name << " is replaced";
            } else {
                EXPECT_TRUE(testsupport::ReadFile(img + "/" + name) == "the user's " + name) << name << " is left byte for byte";
            }
        }
    }
}

// A sequence frame written at the view's own size shows what the view shows: the same
// frame saved as a snapshot (F7) and by "Render Snap" covers as many pixels with its
// particles, as brightly, whether they are drawn as small points, billboards or spheres,
// also in an anaglyph, at 640 x 480 and at a larger size alike, with the user's buffer
// size of 2048; for a view whose window was larger before (its buffers drawn larger than it
// needs) and for one that never was larger than the picture.
TEST(ImageSequenceRun, FrameAtTheViewsSizeShowsTheParticlesAsTheViewDoes) {
    struct Measure {
        long lit = 0;          ///< pixels of a particle's colour
        double brightness = 0;  ///< the sum of every pixel's channels
    };
    const auto measure = [](const std::vector<unsigned char>& rgb) {
        Measure m;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            const int v = std::max({rgb[i], rgb[i + 1], rgb[i + 2]});
            m.lit += v > 40;
            m.brightness += rgb[i] + rgb[i + 1] + rgb[i + 2];
        }
        return m;
    };
    struct Row {
        wxSize size;
        bool neverLarger;  ///< the frame opens smaller than the view is made, not at 800 x 600
    };
    for (const Row& row : {Row{{640, 480}, false}, Row{{816, 712}, false}, Row{{640, 480}, true}}) {
        const wxSize size = row.size;
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y
                                        << (row.neverLarger ? ", never larger" : ", larger before"));
        TempDir dir;
        const FrameRect small{0, 0, 560, 420};
        SequenceShell s(dir, 2, row.neverLarger ? &small : nullptr);
        GoRenderConfig.bufferSizeIndex.value = 3;  // the program's own 2048
        MainGLCanvas_cls* view = s.shell.frame->GetTopPanel()->View(0);
        // Two views side by side, the frame sized so that view 0 has the size asked for (a
        // splitter passes on a part of each change: the part seen is allowed for).
        s.shell.frame->GetTopPanel()->SetLayout(2);
        double gain[2] = {1, 1};
        for (int round = 0; round < 16 && view->GetClientSize() != size; ++round) {
            const wxSize now = view->GetClientSize();
            const int step[2] = {int(std::lround((size.x - now.x) / gain[0])), int(std::lround((size.y - now.y) / gain[1]))};
            s.shell.frame->SetSize(s.shell.frame->GetSize() + wxSize(step[0], step[1]));
            (void)testsupport::PumpUntil([&] { return view->GetClientSize() != now; }, 5000);
            const wxSize moved = view->GetClientSize() - now;
            if (step[0] && moved.x) gain[0] = std::clamp(double(moved.x) / step[0], 0.2, 1.0);
            if (step[1] && moved.y) gain[1] = std::clamp(double(moved.y) / step[1], 0.2, 1.0);
        }
        ASSERT_EQ(view->GetClientSize(), size);
        if (row.neverLarger) {
            // No buffer of the views was made larger than the view's own side needs.
            const int side = (std::max(size.x, size.y) + 63) / 64 * 64;
            const FBOPool_cls* pool = view->Shared().Pool();
            ASSERT_TRUE(pool && pool->Slot(0));
            ASSERT_LE(pool->Slot(0)->allocWidth, side);
            for (int eye = 0; eye < 2; ++eye) {
                if (const FBO_cls* f = s.shell.core->GetStereoGram()->EyeBufferOfSet(StereoGram_cls::EYE_SET_VIEWS, eye)) {
                    ASSERT_LE(f->allocWidth, side) << "eye buffer " << eye;
                }
            }
        }
        s.shell.ParticlesOnly();
        s.shell.core->GetOverlaySettings()->showLegend.values[0] = false;
        s.shell.core->GetOverlaySettings()->timePos.value = 4;  // no time text
        const float white[4] = {1, 1, 1, 1};
        s.shell.ColourAllTypes(white, 4);
        s.seq->outputWidth.value = size.x;
        s.seq->outputHeight.value = size.y;
        ParticleAttrib_cls* const* attribs = s.shell.core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
        // The last case: points in a red-cyan anaglyph, written combined.
        const char* const kinds[4] = {"points", "billboards", "spheres", "red-cyan points"};
        StereoGram_cls* stereo = s.shell.core->GetStereoGram();
        for (unsigned kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(kinds[kind]);
            const unsigned drawType = kind < 3 ? kind : 0;
            if (kind == 3) {
                stereo->cameraSetting.value = STEREO_OFF_AXIS;
                stereo->outputType.value = STEREO_RED_CYAN;
                stereo->fileOutput.value = 0;
            }
            for (int t = 0; t < 4; ++t) {
                attribs[t]->drawType.value = drawType;
                attribs[t]->radiusType.value = 1;
                attribs[t]->radiusFactorForConst.value = 0.02f;
            }
            GbSnapDataRefresh = true;
            const std::string shot = dir.File("img/view" + std::to_string(kind) + ".png");
            const std::string frame = dir.File("img/frame" + std::to_string(kind) + ".png");
            s.shell.prompts.fileAnswer = wxID_OK;
            s.shell.prompts.filePath = wxString::FromUTF8(shot);
            const size_t asked = s.shell.prompts.fileQuestions.size();
            s.shell.Post(ID_SAVE_SNAPSHOT);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return s.shell.prompts.fileQuestions.size() > asked; }, 20000));
            testsupport::AwaitWriter(GoImageSaver);
            // The same frame written by the sequence, its view left where it stands.
            s.seq->files.pattern = wxString::FromUTF8(frame);
            s.seq->UpdateGUI(true);
            s.shell.prompts.yes = false;
            s.Press(ID_IMGSEQ_RENDER_SNAP);
            ASSERT_TRUE(s.WaitForTheEnd());
            const std::vector<unsigned char> a = Pixels(shot), b = Pixels(frame);
            ASSERT_EQ(a.size(), size_t(3) * size.x * size.y);
            ASSERT_EQ(b.size(), a.size());
            const Measure inView = measure(a), inFile = measure(b);
            ASSERT_GT(inView.lit, 200) << "the particles in the view";
            // Drawn at the view's scale, the frame differs from the view only where the view
            // went through a larger eye buffer than it drew in (its window was larger before).
            EXPECT_NEAR(double(inFile.lit) / inView.lit, 1.0, 0.1)
                << inFile.lit << " particle pixels in the file, " << inView.lit << " in the view";
            EXPECT_NEAR(inFile.brightness / inView.brightness, 1.0, 0.1)
                << "brightness " << inFile.brightness << " in the file, " << inView.brightness << " in the view";
        }
    }
}
