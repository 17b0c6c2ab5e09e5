// Loading, closing and reopening particle data with the real central object and frame: what
// the status line says, undo and redo of a load, a project that names its sequence, and a
// sequence with a damaged file in the middle.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/StderrCapture.h"
#include "tests/app/gui/ViewPixels.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/statusbr.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/gui/MultiInputPanel.h"
#include "data/PeriodicBoundary.h"
#include "data/gui/DataExporterGUI.h"
#include "data/gui/DataLoaderGUI.h"
#include "data/gui/GrammerBaseGUI.h"
#include "data/gui/PeriodicBoundaryGUI.h"
#include "common/CommandIds.h"
#include "data/DataExporter.h"
#include "data/DataLoader.h"
#include "data/DataSequenceSet.h"
#include "tools/DemoSequence.h"
#include "data/DataSequence.h"
#include "data/DataFrame.h"
#include "scene/CameraPath.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/TimeCtrlGUI.h"
#include "app/gui/Preference.h"
#include "platform/MemoryRelease.h"
#include "view/gui/FBO.h"
#include "view/gui/MainGLCanvas.h"
#include "app/gui/PreferenceGUI.h"
#include "tests/support/Sanitizer.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

constexpr int kLoadFrames = 5;
constexpr int kLoadParticles = 3000;
// What the box of a failed read adds to the reader's line.
const char* const kWholeFrameLeftOut = "\nThe whole frame was left out: none of its particles are shown.";
// What it adds when a header could not be read with the loader's default grammar.
const char* const kDefaultGrammarRead =
    "\nIts header was read with the grammar the sequence was opened with: Simple Binary, header Time Number, body "
    "x y z Vx Vy Vz Radius ID Type Value1.\nIt was the Data Loader's default.\nEvery file of the sequence is read "
    "with it: change it in File > Load Particle Data, then open the file again.";
// The same grammar, brought by a project that names the sequence.
const char* const kProjectGrammarRead =
    "\nIts header was read with the grammar the sequence was opened with: Simple Binary, header Time Number, body "
    "x y z Vx Vy Vz Radius ID Type Value1.\nIt was brought by the project just opened.\nEvery file of the sequence "
    "is read with it: change it in File > Load Particle Data, then open the file again.";
const char* const kOthersNotBoxed =
    "\nOther files of this sequence that cannot be read are not told in a box again; the status line names each "
    "when its frame is shown.";

/// Five binary frames in the loader's default grammar, particles crossing a periodic box.
std::string WriteLoadDemo(const TempDir& dir) { return viewpixels::WriteSequence(dir, kLoadParticles, kLoadFrames, 4.0f); }

double BoxSizeEntry(Shell& shell, int k) {
    PeriodicBoundaryGUI_cls* dialog = shell.core->GetPeriodicBoundaryControl()->gui;
    auto* text = dynamic_cast<wxTextCtrl*>(dialog->panel->GetItemControl(dialog->boxSizeFirst + k));
    double v = -1;
    if (text) text->GetValue().ToCDouble(&v);
    return v;
}

/// Line 7 of the text snapshot `path` becomes "abc def ghi".
void PutWordsOnLine7(const std::string& path) {
    std::string text = testsupport::ReadFile(path);
    size_t at = 0;
    for (int line = 1; line < 7; ++line) at = text.find('\n', at) + 1;
    text.replace(at, text.find('\n', at) - at, "abc def ghi");
    testsupport::WriteFile(path, text);
}

wxString Field(Shell& shell, int i) { return shell.frame->GetStatusBar()->GetStatusText(i); }

/// Shows scene frame `frame` as a step of the timeline does, and lets the frame prepare it.
void ShowFrame(Shell& shell, int frame) {
    shell.core->GetTimeCtrl()->SetFrame(frame, 0);
    shell.Post(ID_REDRAW_VIEWS);
}

[[nodiscard]] bool WaitForStatus(Shell& shell, const wxString& field0, const wxString& part1) {
    return testsupport::PumpUntil(
        [&] {
            shell.frame->UpdateStatusLine();
            return Field(shell, 0) == field0 && Field(shell, 1).Contains(part1);
        },
        20000);
}

/// Writes `frames` text frames of `particles` particles each into dir/txt, named as `o` names
/// them (o.FileName).
void WriteTextDemo(const TempDir& dir, DemoSequenceOptions& o, int frames, int particles) {
    o.frames = frames;
    o.particles = particles;
    std::string error;
    ASSERT_TRUE(DemoSequence_cls(o).WriteAll(dir.File("txt"), error)) << error;
}

}  // namespace

TEST(DataLoad, LoadCommandShowsFileFrameAndCountUndoRedoAndClose) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    const wxString seq = wxString::FromUTF8(dir.File("seq/"));
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GoCommandHistory.Clear();

    // What the loader's "Open File Sequence" does with the chosen file.
    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), kLoadFrames);
    EXPECT_EQ(shell.core->GetTimeCtrl()->MaxFrame(), kLoadFrames - 1);
    ASSERT_TRUE(WaitForStatus(shell, seq + "demo0000.dat", "3000 particles")) << Field(shell, 0) << " | " << Field(shell, 1);
    EXPECT_TRUE(Field(shell, 1).StartsWith("frame 0/4")) << Field(shell, 1);
    EXPECT_TRUE(shell.core->IsFrameLoaded(0));
    EXPECT_EQ(GpDataLoader->lastOpenedFile.text, wxString::FromUTF8(first));

    ShowFrame(shell, 3);
    ASSERT_TRUE(WaitForStatus(shell, seq + "demo0003.dat", "frame 3/4  3000 particles")) << Field(shell, 1);
    EXPECT_TRUE(shell.core->IsFrameReady(3, 0.0));

    // One undo step brings the state before the load back (no data), one redo loads again.
    shell.Post(ID_UNDO);
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), 0);
    EXPECT_EQ(GpDataSequenceSet->GetFileList(), wxString());
    shell.frame->UpdateStatusLine();
    EXPECT_EQ(Field(shell, 0), wxString());
    shell.Post(ID_REDO);
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), kLoadFrames);
    ASSERT_TRUE(WaitForStatus(shell, seq + "demo0003.dat", "3000 particles"));

    // Close Particle Data from the menu, undone by one step.
    ASSERT_TRUE(shell.frame->GetMenuBar()->FindItem(ID_CLOSE_PARTICLE_DATA)->IsEnabled());
    shell.Post(ID_CLOSE_PARTICLE_DATA);
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), 0);
    EXPECT_FALSE(shell.core->IsFrameLoaded(3));
    shell.Post(ID_UNDO);
    EXPECT_EQ(GpDataSequenceSet->GetFileList(), wxString::FromUTF8(first));
    EXPECT_TRUE(testsupport::ModalMessages().empty());
}

TEST(DataLoad, FramesHoldingKeysAreKeptLongestInTheCache) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), kLoadFrames);
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    ASSERT_EQ(time->MaxFrame(), kLoadFrames - 1);

    // A camera key at frame 3 (time 3/4) besides the path's first key at frame 0.
    GpAppCore->GetCameraPath()->translate->Component(0).SetKeyAt(0.75, 2.0, 0, 0);
    time->UpdateKeyFrameMarks();  // what every paint of the timeline slider does
    const DataSequence_cls* seq = GpDataSequenceSet->GetCurrent();
    std::vector<int> marked;
    for (int i = 0; i < kLoadFrames; ++i)
        if (seq->frames[size_t(i)]->keyFrameMark) marked.push_back(i);
    EXPECT_EQ(marked, (std::vector<int>{0, 3}));
    EXPECT_TRUE(time->KeyFrameMarks()[3]);

    // The marks follow the keys: undoing the key leaves frame 3 unmarked at the next paint.
    GoCommandHistory.Undo();
    time->UpdateKeyFrameMarks();
    EXPECT_FALSE(seq->frames[3]->keyFrameMark);
    EXPECT_TRUE(seq->frames[0]->keyFrameMark);
}

TEST(DataLoad, MissingFileSaysSoAndLeavesNoFrames) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.core->LoadData(wxString::FromUTF8(dir.File("none0000.dat")));
    testsupport::DrainEvents();
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), 0);
    ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
    EXPECT_TRUE(testsupport::ModalMessages()[0].Contains("none0000.dat"));
}

TEST(DataLoad, ProjectThatNamesTheSequenceReopensIt) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    const std::string project = dir.File("run.ptp");
    {
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        shell.core->LoadData(wxString::FromUTF8(first));
        ShowFrame(shell, 2);
        for (int k = 0; k < 3; ++k) GpPeriodicBoundary->periodicSize.values[k] = 2.0f + k;
        ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    }
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), 0);
    // The periodic boundary dialog is open while the project is read: it shows the
    // project's box at once.
    shell.Post(ID_PERIODIC_BOUNDARY);
    ASSERT_TRUE(shell.core->GetPeriodicBoundaryControl()->gui->IsShown());
    EXPECT_EQ(BoxSizeEntry(shell, 0), 1.0);
    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(BoxSizeEntry(shell, k), 2.0 + k) << k;
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), kLoadFrames);
    EXPECT_EQ(shell.core->GetTimeCtrl()->MaxFrame(), kLoadFrames - 1);
    // Opening puts the time at frame 0; its snapshot is read and shown.
    const wxString seq = wxString::FromUTF8(dir.File("seq/"));
    ASSERT_TRUE(WaitForStatus(shell, seq + "demo0000.dat", "3000 particles")) << Field(shell, 0);
    EXPECT_TRUE(shell.core->IsFrameLoaded(0));
    ShowFrame(shell, 4);
    ASSERT_TRUE(WaitForStatus(shell, seq + "demo0004.dat", "frame 4/4  3000 particles"));
    EXPECT_TRUE(testsupport::ModalMessages().empty());
}

TEST(DataLoad, DamagedMiddleFileIsNamedOnceAndTheOthersPlay) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    const std::string damaged = dir.File("seq/demo0002.dat");
    // Header whole, body cut short.
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);

    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.core->LoadData(wxString::FromUTF8(first));
    const wxString seq = wxString::FromUTF8(dir.File("seq/"));
    for (int pass = 0; pass < 2; ++pass) {
        for (int f = 0; f < kLoadFrames; ++f) {
            ShowFrame(shell, f);
            const wxString name = seq + wxString::Format("demo%04d.dat", f);
            if (f == 2) {
                ASSERT_TRUE(testsupport::PumpUntil([&] {
                    shell.frame->UpdateStatusLine();
                    return Field(shell, 0).StartsWith(name + ": ");
                }));
                EXPECT_FALSE(shell.core->IsFrameLoaded(2));
                // never blocks playback
                EXPECT_TRUE(shell.core->IsFrameReady(2, 0.0));
            } else {
                ASSERT_TRUE(WaitForStatus(shell, name, "3000 particles")) << f << ": " << Field(shell, 0);
            }
        }
    }
    testsupport::DrainEvents();
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 1u) << "one message for the damaged file, however often it is shown";
    EXPECT_TRUE(messages[0].Contains("demo0002.dat")) << messages[0];
}

TEST(DataLoad, SequenceLongerThanTheFrameSlotsIsCutWithOneMessage) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    // The five demo frames, then empty members up to one more than the slots.
    const int files = DataSequence_cls::kFrameSlots + 1;
    for (int f = kLoadFrames; f < files; ++f)
        std::ofstream(dir.File("seq/" + wxString::Format("demo%04d.dat", f).ToStdString()));
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.core->LoadData(wxString::FromUTF8(first));
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), 8000);
    EXPECT_EQ(shell.core->GetTimeCtrl()->MaxFrame(), 7999);
    const wxString seq = wxString::FromUTF8(dir.File("seq/"));
    ASSERT_TRUE(WaitForStatus(shell, seq + "demo0000.dat", "3000 particles")) << Field(shell, 0);
    testsupport::DrainEvents();
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Max file sequence number is 8000");
}

TEST(DataLoad, SequenceFillingEveryFrameSlotIsTakenWhole) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    for (int f = kLoadFrames; f < DataSequence_cls::kFrameSlots; ++f)
        std::ofstream(dir.File("seq/" + wxString::Format("demo%04d.dat", f).ToStdString()));
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.core->LoadData(wxString::FromUTF8(first));
    EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), DataSequence_cls::kFrameSlots);
    EXPECT_EQ(shell.core->GetTimeCtrl()->MaxFrame(), DataSequence_cls::kFrameSlots - 1);
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::ModalMessages().empty());
}

TEST(DataLoad, TimelineAndStatusLineShowTheSameMemoryFigure) {
    TempDir dir;
    // 40 000 particles: about 1.7 MB a frame, so that the figure is not 0.
    const std::string first = viewpixels::WriteSequence(dir, 40000, 3);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    ASSERT_TRUE(time->panels && time->panels->slider);
    EXPECT_TRUE(time->panels->slider->CaptionText().EndsWith("UsedMemoryMB=0"));

    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    for (int f = 0; f < 3; ++f) {
        ShowFrame(shell, f);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->IsFrameReady(f, 0.0); }));
    }
    shell.Post(ID_TIME_REFRESH);
    shell.frame->UpdateStatusLine();
    // "frame 2/2  40000 particles  N/4096 MB"
    const wxString status = Field(shell, 1);
    const int slash = status.Find("/4096 MB");
    ASSERT_NE(slash, wxNOT_FOUND) << status;
    long statusMB = -1;
    ASSERT_TRUE(status.Left(slash).AfterLast(' ').ToLong(&statusMB)) << status;
    EXPECT_GE(statusMB, 3) << status;
    EXPECT_TRUE(time->panels->slider->CaptionText().EndsWith(wxString::Format("UsedMemoryMB=%ld", statusMB)))
        << time->panels->slider->CaptionText() << " | " << status;
}

TEST(DataLoad, ClosingTheDataRepaintsTheTimelinesMemoryFigure) {
    TempDir dir;
    const std::string first = viewpixels::WriteSequence(dir, 40000, 2);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    ASSERT_TRUE(time->panels && time->panels->slider);
    TimeCtrlGUI_cls* slider = time->panels->slider;
    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    ShowFrame(shell, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->IsFrameReady(0, 0.0); }));
    // The figure each paint of the slider shows.
    int painted = -1;
    slider->memoryUsed = [&] { return painted = time->GetMemoryUsed(); };
    shell.Post(ID_TIME_REFRESH);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return painted > 0; })) << painted;
    testsupport::DrainEvents();  // paints still queued from the load land before the close
    painted = -1;

    shell.Post(ID_CLOSE_PARTICLE_DATA);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return painted == 0; }))
        << "the timeline still shows UsedMemoryMB=" << painted << " after Close Particle Data";
    slider->memoryUsed = nullptr;
}

// After Close Particle Data both memory figures read 0: the status line keeps its memory
// field ("0/<limit> MB"), as the timeline keeps "UsedMemoryMB=0".
TEST(DataLoad, ClosingTheDataLeavesZeroInTheStatusLinesMemoryField) {
    TempDir dir;
    const std::string first = viewpixels::WriteSequence(dir, 40000, 2);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    ShowFrame(shell, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->IsFrameReady(0, 0.0); }));
    const wxString limit = wxString::Format("/%d MB", GpDataSequenceSet->memoryLimit);
    shell.frame->UpdateStatusLine();
    ASSERT_TRUE(Field(shell, 1).EndsWith(limit)) << Field(shell, 1);
    ASSERT_FALSE(Field(shell, 1).EndsWith(" 0" + limit)) << Field(shell, 1);

    shell.Post(ID_CLOSE_PARTICLE_DATA);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Field(shell, 1) == "0" + limit; }))
        << "the status line's memory field reads \"" << Field(shell, 1) << "\" after Close Particle Data";
    EXPECT_TRUE(shell.core->GetTimeCtrl()->panels->slider->CaptionText().EndsWith("UsedMemoryMB=0"));
}

// Edit > Preference's "NowUsed" shows the figure the status line shows, while the dialog
// is open: after the frames are read, and after Close Particle Data gave them back.
TEST(DataLoad, PreferencesNowUsedFollowsTheStatusLinesMemoryFigure) {
    TempDir dir;
    const std::string first = viewpixels::WriteSequence(dir, 40000, 3);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_PREFERENCE);
    PreferenceGUI_cls* gui = GpPreference ? GpPreference->GetPreferenceGUI() : nullptr;
    ASSERT_TRUE(gui && gui->IsShown());
    auto* nowUsed = dynamic_cast<wxTextCtrl*>(gui->performancePanel->GetItemControl(gui->nowUsedItem));
    ASSERT_NE(nowUsed, nullptr);
    ASSERT_EQ(nowUsed->GetValue(), "0");
    const wxString limit = wxString::Format("/%d MB", GpDataSequenceSet->memoryLimit);
    auto statusFigure = [&] {
        const wxString status = Field(shell, 1);
        return status.EndsWith(limit) ? status.Left(status.size() - limit.size()).AfterLast(' ') : wxString("?");
    };

    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    for (int f = 0; f < 3; ++f) {
        ShowFrame(shell, f);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->IsFrameReady(f, 0.0); })) << f;
    }
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            shell.frame->UpdateStatusLine();  // as the idle pass does after a read
            long mb = 0;
            return statusFigure().ToLong(&mb) && mb >= 3;
        },
        "a memory figure of a few MB on the status line"))
        << Field(shell, 1);
    EXPECT_TRUE(testsupport::WaitFor([&] { return nowUsed->GetValue() == statusFigure(); },
                                     "NowUsed to show the status line's figure"))
        << "NowUsed " << nowUsed->GetValue() << ", status line " << Field(shell, 1);

    shell.Post(ID_CLOSE_PARTICLE_DATA);
    ASSERT_TRUE(testsupport::WaitFor([&] { return statusFigure() == "0"; }, "0 MB on the status line"))
        << Field(shell, 1);
    EXPECT_TRUE(testsupport::WaitFor([&] { return nowUsed->GetValue() == "0"; }, "NowUsed to show 0"))
        << "NowUsed " << nowUsed->GetValue();
    gui->Hide();
}

TEST(DataLoad, TextSnapshotWithLinesPastItsCountReadsTheCountAndSaysSoOnce) {
    TempDir dir;
    DemoSequenceOptions o;  // ASCII frames: header time and count, body lines after them
    ASSERT_NO_FATAL_FAILURE(WriteTextDemo(dir, o, 2, 20));
    const std::string second = dir.File("txt/" + o.FileName(1));
    {
        std::ofstream extra(second, std::ios::app);
        extra << "\n1 2 3 4 5 6 0.1 99 0 0\nnot a particle\n";
    }
    shelltest::StderrCapture err;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GpDataLoader->dataType.value = 1;  // "Simple Ascii"
    shell.core->LoadData(wxString::FromUTF8(dir.File("txt/" + o.FileName(0))));
    ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 2);
    // Body lines are file lines 3 to 22; line 23 is blank, line 24 the first extra one.
    const wxString warning = wxString::FromUTF8(second) +
                             ": line 24: the body holds more than the 20 particles of the header; the rest of the "
                             "file is ignored";
    for (int round = 0; round < 2; ++round) {
        ShowFrame(shell, 1);
        EXPECT_TRUE(WaitForStatus(shell, warning, "20 particles")) << Field(shell, 0) << " | " << Field(shell, 1);
        ShowFrame(shell, 0);
        EXPECT_TRUE(WaitForStatus(shell, wxString::FromUTF8(dir.File("txt/" + o.FileName(0))), "20 particles"))
            << Field(shell, 0);
    }
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::ModalMessages().empty()) << "a file that reads is not an error";
    err.GtkComplaints();
    size_t said = 0;
    for (size_t at = err.All().find(warning.ToStdString()); at != std::string::npos;
         at = err.All().find(warning.ToStdString(), at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << err.All();
}

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// A text frame with lines past its count, mended on disk and read again through Edit >
// Remove Cache: the status line names the file as it reads now, not the lines the old file
// had too many; a file that still has extra lines after the mending is told with its new
// count, on standard error too.
TEST(DataLoad, RemoveCacheAfterMendingATextFrameDropsItsOldNote) {
    TempDir dir;
    DemoSequenceOptions o;
    ASSERT_NO_FATAL_FAILURE(WriteTextDemo(dir, o, 2, 20));
    const std::string second = dir.File("txt/" + o.FileName(1));
    const std::string good = testsupport::ReadFile(second);
    const auto withExtra = [&](const std::string& count) {
        // The header's count replaced, and a line past the 20 particles.
        std::string text = good;
        const size_t at = text.find('\n') + 1;
        text.replace(at, text.find('\n', at) - at, count);
        return text + "1 2 3 4 5 6 0.1 99 0 0\n";
    };
    testsupport::WriteFile(second, withExtra("20"));
    shelltest::StderrCapture err;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GpDataLoader->dataType.value = 1;  // "Simple Ascii"
    shell.core->LoadData(wxString::FromUTF8(dir.File("txt/" + o.FileName(0))));
    ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 2);
    const std::string old =
        second + ": line 23: the body holds more than the 20 particles of the header; the rest of the file is ignored";
    ShowFrame(shell, 1);
    ASSERT_TRUE(WaitForStatus(shell, wxString::FromUTF8(old), "20 particles")) << Field(shell, 0);

    struct Case {
        const char* what;
        int command;
        std::string text;   ///< the file after the mending
        std::string field;  ///< the status line's first field afterwards
        wxString count;
    };
    const std::string renewed =
        second + ": line 22: the body holds more than the 19 particles of the header; the rest of the file is ignored";
    const Case cases[] = {
        {"mended whole", ID_REMOVE_CACHE_SNAPSHOT, withExtra("21"), second, "21 particles"},
        {"extra lines again", ID_REMOVE_CACHE_ALL, withExtra("19"), renewed, "19 particles"},
        {"mended whole again", ID_REMOVE_CACHE_ALL, good, second, "20 particles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(second, c.text);
        shell.Post(c.command);
        ShowFrame(shell, 1);
        EXPECT_TRUE(WaitForStatus(shell, wxString::FromUTF8(c.field), c.count)) << Field(shell, 0);
    }
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::ModalMessages().empty()) << "a file that reads is not an error";
    err.GtkComplaints();
    EXPECT_EQ(Occurrences(err.All(), old), 1u) << err.All();
    EXPECT_EQ(Occurrences(err.All(), renewed), 1u) << err.All();
}

// Binary frames cut short, and text frames read as binary (a grammar that does not fit
// them): each bad file is named with the whole reason once on standard error and in full
// in the status line when it is shown; the load gives one box, and stepping and playing
// through the bad frames give no further one.
TEST(DataLoad, BadFramesOfASequenceGiveOneBoxAndTheirWholeReasonInTheStatusLine) {
    struct Case {
        const char* what;
        bool text;
        std::vector<int> bad;  ///< frames whose read fails
    };
    const Case cases[] = {
        {"binary cut short", false, {1, 2, 3}},
        {"text read as binary", true, {0, 1, 2, 3, 4, 5}},
    };
    constexpr int kFrames = 6;
    constexpr int kParticles = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetModals();
        TempDir dir;
        DemoSequenceOptions o;
        if (!c.text) o.grammar = SnapshotGrammar();  // "Simple Binary"
        o.frames = kFrames;
        o.particles = kParticles;
        std::string error;
        ASSERT_TRUE(DemoSequence_cls(o).WriteAll(dir.File("seq"), error)) << error;
        // The reason each bad file gives: its header's count against the file's size.
        std::vector<std::string> reasons(kFrames);
        for (int f : c.bad) {
            const std::string path = dir.File("seq/" + o.FileName(f));
            if (!c.text) std::filesystem::resize_file(path, 5000);
            std::ifstream in(path, std::ios::binary);
            int32_t count = 0;
            in.seekg(4);
            in.read(reinterpret_cast<char*>(&count), 4);
            reasons[size_t(f)] = path + ": byte 4: particle count " + std::to_string(count) + " needs " +
                                 std::to_string(8 + 40 * int64_t(count)) + " bytes, the file has " +
                                 std::to_string(std::filesystem::file_size(path));
        }
        shelltest::StderrCapture err;
        {
            Shell shell(dir.File("Pelthorn3Configure.txt"));
            GpDataLoader->dataType.value = 0;  // "Simple Binary", whatever the files are
            shell.core->LoadData(wxString::FromUTF8(dir.File("seq/" + o.FileName(0))));
            ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), kFrames);
            wxStatusBar* bar = shell.frame->GetStatusBar();
            for (int pass = 0; pass < 2; ++pass) {
                for (int f = 0; f < kFrames; ++f) {
                    ShowFrame(shell, f);
                    const std::string& reason = reasons[size_t(f)];
                    if (reason.empty()) {
                        const wxString name = wxString::FromUTF8(dir.File("seq/" + o.FileName(f)));
                        ASSERT_TRUE(WaitForStatus(shell, name, "3000 particles")) << f << ": " << Field(shell, 0);
                        continue;
                    }
                    // The whole reason, file name first, in a field wide enough to show it.
                    ASSERT_TRUE(testsupport::PumpUntil([&] {
                        shell.frame->UpdateStatusLine();
                        return Field(shell, 0) == wxString::FromUTF8(reason);
                    })) << f << ": " << Field(shell, 0);
                    wxRect field;
                    ASSERT_TRUE(bar->GetFieldRect(0, field));
                    EXPECT_GE(field.width, bar->GetTextExtent(Field(shell, 0)).x) << f;
                    EXPECT_TRUE(shell.core->IsFrameReady(f, 0.0)) << "a bad frame never holds playback";
                }
            }
            // Playing through them all, from the first frame to the last.
            TimeCtrl_cls* time = shell.core->GetTimeCtrl();
            ShowFrame(shell, 0);
            time->TogglePlay(1);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !time->IsPlaying(); }));
            EXPECT_EQ(time->Frame(), kFrames - 1);
            // A box the run's end would put up is up before the boxes are counted.
            EXPECT_TRUE(testsupport::DrainEvents());
            const std::vector<wxString> messages = testsupport::ModalMessages();
            ASSERT_EQ(messages.size(), 1u) << "one box for the load, none for the steps and the run";
            EXPECT_EQ(testsupport::ModalTitles()[0], "Warning");
            // The box gives the first failure's whole reason, and says that the others get
            // no box.
            bool known = false;
            for (int f : c.bad) known = known || messages[0].StartsWith(wxString::FromUTF8(reasons[size_t(f)] + "\n"));
            EXPECT_TRUE(known) << messages[0];
            EXPECT_TRUE(messages[0].EndsWith(kOthersNotBoxed)) << messages[0];
        }
        err.GtkComplaints();
        for (int f : c.bad) EXPECT_EQ(Occurrences(err.All(), reasons[size_t(f)]), 1u) << f << "\n" << err.All();
    }
}

// A failed read whose reason is longer than field 0's share of the status line: field 0
// takes the room of the empty fields, which keep a width that can be drawn; GTK says
// nothing on standard error (it reports a field narrower than its borders there).
TEST(DataLoad, ALongReasonInTheStatusLineLeavesEveryFieldDrawable) {
    TempDir dir;
    const std::string folder = "seq_" + std::string(90, 'x');
    DemoSequenceOptions o;
    o.grammar = SnapshotGrammar();  // "Simple Binary"
    o.frames = 3;
    o.particles = 10;
    std::string error;
    ASSERT_TRUE(DemoSequence_cls(o).WriteAll(dir.File(folder), error)) << error;
    const std::string gone = dir.File(folder + "/" + o.FileName(1));
    const std::string why = gone + ": cannot open the file: No such file or directory";
    shelltest::StderrCapture err;
    {
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        shell.core->LoadData(wxString::FromUTF8(dir.File(folder + "/" + o.FileName(0))));
        ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 3);
        std::filesystem::remove(gone);
        ShowFrame(shell, 1);
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            shell.frame->UpdateStatusLine();
            return Field(shell, 0) == wxString::FromUTF8(why);
        })) << Field(shell, 0);
        wxStatusBar* bar = shell.frame->GetStatusBar();
        wxRect field;
        ASSERT_TRUE(bar->GetFieldRect(0, field));
        ASSERT_GT(bar->GetTextExtent(Field(shell, 0)).x, bar->GetClientSize().x / 2) << "not longer than a share";
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(bar->GetFieldRect(i, field));
            EXPECT_GT(field.width, 0) << "field " << i << " of widths " << bar->GetStatusWidth(0) << " "
                                      << bar->GetStatusWidth(1) << " " << bar->GetStatusWidth(2) << " "
                                      << bar->GetStatusWidth(3);
        }
        bar->Refresh();
        bar->Update();
        EXPECT_TRUE(testsupport::DrainEvents());
    }
    EXPECT_TRUE(err.GtkComplaints().empty()) << err.All();
    EXPECT_EQ(Occurrences(err.All(), "*** BUG ***"), 0u) << err.All();
}

// A project whose snapshot files were moved away after it was saved: it opens, and which
// files are missing is said once in a box, once on standard error and in the status line,
// however often the views are drawn.
TEST(DataLoad, ProjectWhoseFilesWereMovedAwayNamesThemOnce) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    const std::string project = dir.File("run.ptp");
    {
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        shell.core->LoadData(wxString::FromUTF8(first));
        ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    }
    std::filesystem::rename(dir.File("seq"), dir.File("moved"));
    const std::string why = first + ": no such snapshot file";
    shelltest::StderrCapture err;
    {
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
        EXPECT_EQ(GpDataSequenceSet->GetFrameCount(), 0);
        for (int f = 0; f < 3; ++f) ShowFrame(shell, f);
        EXPECT_TRUE(testsupport::DrainEvents());
        shell.frame->UpdateStatusLine();
        EXPECT_EQ(Field(shell, 0), wxString::FromUTF8(why));
        const std::vector<wxString> messages = testsupport::ModalMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], wxString::FromUTF8(why));
        EXPECT_EQ(testsupport::ModalTitles()[0], "Warning");
        // Closing the data takes the list, and with it the word, away.
        shell.Post(ID_CLOSE_PARTICLE_DATA);
        shell.frame->UpdateStatusLine();
        EXPECT_EQ(Field(shell, 0), wxString());
    }
    err.GtkComplaints();
    EXPECT_EQ(Occurrences(err.All(), why), 1u) << err.All();
}

// The Data Loader dialog is open while a project of another grammar is opened: it shows
// the project's data type and lists at once, and "Open File Sequence" reads with them, so
// that no load mixes the lists of one grammar with the data type of another.
TEST(DataLoad, OpenLoaderDialogShowsTheGrammarOfAProjectOpenedMeanwhile) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);  // "Simple Binary", the standard body
    const std::string project = dir.File("run.ptp");
    {
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        shell.core->LoadData(wxString::FromUTF8(first));
        ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    }
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    // Another grammar before: "Simple Ascii" with ID, Type and x y z.
    GpDataLoader->dataType.value = 1;
    GpDataLoader->SetBodyCodes({6, 7, 0});
    // The exporter's dialog open too, on a list of its own.
    DataExporter_cls* exporter = shell.core->GetDataExporter();
    ASSERT_NE(exporter, nullptr);
    exporter->SetBodyCodes({6, 7, 0});
    shell.Post(ID_EXPORT_PARTICLE_DATA);
    ASSERT_NE(exporter->gui, nullptr);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(exporter->gui->bodyList), (std::vector<int>{6, 7, 0}));
    shell.Post(ID_LOAD_PARTICLE_DATA);
    DataLoaderGUI_cls* dialog = GpDataLoader->gui;
    ASSERT_NE(dialog, nullptr);
    auto* type = dynamic_cast<wxComboBox*>(dialog->settingsPanel->GetItemControl(0));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetValue(), "Simple Ascii");
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(dialog->bodyList), (std::vector<int>{6, 7, 0}));

    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    const std::vector<int> standard{0, 1, 5, 6, 7, 8};
    EXPECT_EQ(GpDataLoader->dataType.value, 0);
    EXPECT_EQ(GpDataLoader->BodyCodes(), standard);
    EXPECT_EQ(type->GetValue(), "Simple Binary");
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(dialog->bodyList), standard);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(dialog->headerList), (std::vector<int>{0, 1}));
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(exporter->gui->bodyList), exporter->BodyCodes());
    EXPECT_EQ(exporter->BodyCodes(), standard);

    // "Open File Sequence" on the same files reads them whole with the project's grammar.
    shell.prompts.fileAnswer = wxID_OK;
    shell.prompts.filePath = wxString::FromUTF8(first);
    wxCommandEvent ev;
    dialog->OnOpenFileSequence(ev);
    EXPECT_EQ(GpDataLoader->dataType.value, 0);
    EXPECT_EQ(GpDataLoader->BodyCodes(), standard);
    ASSERT_TRUE(WaitForStatus(shell, wxString::FromUTF8(first), "3000 particles")) << Field(shell, 0);
    EXPECT_TRUE(testsupport::DrainEvents());
    EXPECT_TRUE(testsupport::ModalMessages().empty()) << testsupport::ModalMessages()[0];
}

// A binary snapshot whose header claims far more particles than its body holds (up to the
// largest count the header can give): the load names the file and the whole reason once in
// a box, once on standard error and in the status line, and shows no particle; so does a
// project that names such a file.
TEST(DataLoad, HeaderCountFarBeyondTheBodyIsNamedOnce) {
    for (const int32_t count : {2000000000, 2147483647}) {
        SCOPED_TRACE(count);
        testsupport::ResetModals();
        TempDir dir;
        const std::string first = dir.File("huge0000.dat");
        {
            std::ofstream out(first, std::ios::binary);
            const float time = 0.0f;
            out.write(reinterpret_cast<const char*>(&time), 4);
            out.write(reinterpret_cast<const char*>(&count), 4);
            out << std::string(400, '\0');  // ten records of the standard layout
        }
        const std::string why = first + ": byte 4: particle count " + std::to_string(count) + " needs " +
                                std::to_string(8 + 40 * int64_t(count)) + " bytes, the file has 408";
        const std::string project = dir.File("huge.ptp");
        shelltest::StderrCapture err;
        {
            Shell shell(dir.File("Pelthorn3Configure.txt"));
            GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
            ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 1);
            for (int draw = 0; draw < 3; ++draw) ShowFrame(shell, 0);
            ASSERT_TRUE(testsupport::PumpUntil([&] {
                shell.frame->UpdateStatusLine();
                return Field(shell, 0) == wxString::FromUTF8(why);
            })) << Field(shell, 0);
            EXPECT_FALSE(Field(shell, 1).Contains("particles")) << Field(shell, 1);
            EXPECT_FALSE(shell.core->IsFrameLoaded(0));
            EXPECT_TRUE(testsupport::DrainEvents());
            ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
            EXPECT_EQ(testsupport::ModalMessages()[0], wxString::FromUTF8(why + kWholeFrameLeftOut + kDefaultGrammarRead));
            ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
        }
        testsupport::ResetModals();
        {
            Shell shell(dir.File("Pelthorn3Configure.txt"));
            ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
            ASSERT_TRUE(testsupport::PumpUntil([&] {
                shell.frame->UpdateStatusLine();
                return Field(shell, 0) == wxString::FromUTF8(why);
            })) << Field(shell, 0);
            EXPECT_TRUE(testsupport::DrainEvents());
            ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
            EXPECT_EQ(testsupport::ModalMessages()[0], wxString::FromUTF8(why + kWholeFrameLeftOut + kProjectGrammarRead));
        }
        err.GtkComplaints();
        EXPECT_EQ(Occurrences(err.All(), why), 2u) << "once for the load and once for the project\n" << err.All();
    }
}

// A file of a loaded sequence that goes away (moved or deleted after the files were
// counted): reaching its frame names it with the reason once in a box and on standard
// error, and in the status line whenever it is shown; the other frames play.
TEST(DataLoad, FileGoneAfterTheLoadIsNamedOnce) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    const std::string gone = dir.File("seq/demo0002.dat");
    const std::string why = gone + ": cannot open the file: No such file or directory";
    shelltest::StderrCapture err;
    {
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        shell.core->LoadData(wxString::FromUTF8(first));
        ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), kLoadFrames);
        std::filesystem::remove(gone);
        const wxString seq = wxString::FromUTF8(dir.File("seq/"));
        for (int pass = 0; pass < 2; ++pass) {
            for (int f = 0; f < kLoadFrames; ++f) {
                ShowFrame(shell, f);
                if (f != 2) {
                    ASSERT_TRUE(WaitForStatus(shell, seq + wxString::Format("demo%04d.dat", f), "3000 particles"))
                        << f << ": " << Field(shell, 0);
                    continue;
                }
                ASSERT_TRUE(testsupport::PumpUntil([&] {
                    shell.frame->UpdateStatusLine();
                    return Field(shell, 0) == wxString::FromUTF8(why);
                })) << Field(shell, 0);
                EXPECT_TRUE(shell.core->IsFrameReady(2, 0.0)) << "a gone file never holds playback";
            }
        }
        EXPECT_TRUE(testsupport::DrainEvents());
        ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
        EXPECT_EQ(testsupport::ModalMessages()[0], wxString::FromUTF8(why + kOthersNotBoxed));
    }
    err.GtkComplaints();
    EXPECT_EQ(Occurrences(err.All(), why), 1u) << err.All();
}

// Files moved away during playback and put back: Edit > Remove Cache forgets that they
// could not be read, and the next visit reads them (at once for the shown frame).
TEST(DataLoad, AFilePutBackIsReadAfterRemoveCache) {
    TempDir dir;
    const std::string first = WriteLoadDemo(dir);
    const std::string gone = dir.File("seq/demo0002.dat");
    const std::string why = gone + ": cannot open the file: No such file or directory";
    const wxString seq = wxString::FromUTF8(dir.File("seq/"));
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.core->LoadData(wxString::FromUTF8(first));
    ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), kLoadFrames);
    struct Case {
        int shown;  ///< frame shown when the cache is removed
        int command;
    };
    for (const Case c : {Case{2, ID_REMOVE_CACHE_ALL}, Case{0, ID_REMOVE_CACHE_ALL}, Case{2, ID_REMOVE_CACHE_SNAPSHOT}}) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << ", command " << c.command);
        std::filesystem::rename(gone, gone + ".away");
        shell.Post(ID_REMOVE_CACHE_ALL);  // a copy read before goes
        ShowFrame(shell, 2);
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            shell.frame->UpdateStatusLine();
            return Field(shell, 0) == wxString::FromUTF8(why);
        })) << Field(shell, 0);
        ShowFrame(shell, c.shown);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->IsFrameReady(c.shown, 0.0); }));
        std::filesystem::rename(gone + ".away", gone);
        shell.Post(c.command);
        if (c.shown != 2) ShowFrame(shell, 2);
        EXPECT_TRUE(WaitForStatus(shell, seq + "demo0002.dat", "3000 particles")) << Field(shell, 0);
        EXPECT_TRUE(shell.core->IsFrameLoaded(2));
    }
    EXPECT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(testsupport::ModalMessages().size(), 1u) << "one box for the load";
}

// With no data the timeline marks no frame as read, at the first start and after Close
// Particle Data, though it keeps its length; with data it marks the frames read.
TEST(DataLoad, TheTimelineMarksNoFrameReadWithoutData) {
    TempDir dir;
    const std::string first = viewpixels::WriteSequence(dir, 40000, 5);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    ASSERT_TRUE(time->panels && time->panels->slider);
    TimeCtrlGUI_cls* slider = time->panels->slider;
    auto marked = [&] {
        std::vector<int> read;
        for (int f = 0; f <= time->MaxFrame(); ++f)
            if (slider->FrameMark(f) != 0) read.push_back(f);
        return read;
    };
    EXPECT_EQ(marked(), std::vector<int>{}) << "at the first start";

    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    ShowFrame(shell, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->IsFrameReady(0, 0.0); }));
    EXPECT_FALSE(marked().empty());
    EXPECT_NE(slider->FrameMark(0), 0) << "the shown frame is read";

    shell.Post(ID_CLOSE_PARTICLE_DATA);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return marked().empty(); }))
        << marked().size() << " frames still marked read after Close Particle Data";
}

// A memory limit lowered in Edit > Preference below what the frames read hold evicts frames
// once the program is idle; the timeline's caption is painted again with the figure the
// status line shows.
TEST(DataLoad, LoweringTheMemoryLimitEvictsAndBothFiguresFollow) {
    TempDir dir;
    // 100 000 particles: a few MB a frame, so that a limit of 8 MB holds only some of them.
    const int frames = 8;
    const std::string first = viewpixels::WriteSequence(dir, 100000, frames);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    ASSERT_TRUE(time->panels && time->panels->slider);
    TimeCtrlGUI_cls* slider = time->panels->slider;
    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    // Every frame read, the last one shown.
    for (int f = 0; f < frames; ++f) {
        ShowFrame(shell, f);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->IsFrameReady(f, 0.0); })) << f;
    }
    auto statusMB = [&] {
        shell.frame->UpdateStatusLine();
        const wxString status = Field(shell, 1);
        long mb = -1;
        const int slash = status.Find(wxString::Format("/%d MB", GpDataSequenceSet->memoryLimit));
        if (slash != wxNOT_FOUND) status.Left(slash).AfterLast(' ').ToLong(&mb);
        return int(mb);
    };
    const int before = statusMB();
    ASSERT_GE(before, 16) << Field(shell, 1);
    int painted = -1;
    slider->memoryUsed = [&] { return painted = time->GetMemoryUsed(); };
    shell.Post(ID_TIME_REFRESH);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return painted == before; })) << painted;
    testsupport::DrainEvents();
    // The memory figure each paint shows from now on, not worked out afresh by the test.
    int shown = painted;
    slider->memoryUsed = [&] { return shown = GpDataSequenceSet->memoryInUse; };

    shell.Post(ID_PREFERENCE);
    ASSERT_NE(GpPreference, nullptr);
    PreferenceGUI_cls* gui = GpPreference->GetPreferenceGUI();
    ASSERT_TRUE(gui && gui->IsShown());
    auto* critical = dynamic_cast<wxTextCtrl*>(gui->performancePanel->GetItemControl(gui->criticalItem));
    ASSERT_NE(critical, nullptr);
    critical->ChangeValue("8");
    gui->performancePanel->CommitItems(gui->criticalItem, true);
    ASSERT_EQ(GpDataSequenceSet->memoryLimit, 8);

    // Frames go until the data held fit the limit (the shown frame and the next stay).
    ASSERT_TRUE(testsupport::PumpUntil([&] { return statusMB() < before; }))
        << "nothing evicted: " << Field(shell, 1);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return shown == statusMB(); }))
        << "the timeline shows UsedMemoryMB=" << shown << ", the status line " << Field(shell, 1);
    int loaded = 0;
    for (int f = 0; f < frames; ++f) loaded += shell.core->IsFrameLoaded(f);
    EXPECT_LT(loaded, frames);
    slider->memoryUsed = nullptr;
    gui->Hide();
}

namespace {

/// Resident memory of this process (MB), as the system counts it.
long ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

/// Queues in the main view's context one long frame (a small buffer blended over and over)
/// and a few short ones behind it, and returns without waiting for them: the frames of the
/// next paint queue behind them, as on a machine whose drawing threads lag behind.
void QueueLongFrame(Shell& shell) {
    MainGLCanvas_cls* view = shell.frame->GetMainView();
    ASSERT_TRUE(view && view->SetCurrent(*view->SharedContext()));
    FBO_cls scratch(512, 512);
    scratch.bits = 8;
    scratch.Allocate(true);
    ASSERT_TRUE(scratch.Created());
    scratch.Bind(true);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(0.001f, 0.001f, 0.001f, 0.001f);
    // Every paint loads its own matrices.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int i = 0; i < 4096; ++i) glRectf(-1, -1, 1, 1);
    scratch.Unbind();
    glFlush();
    for (int i = 0; i < 6; ++i) {
        scratch.Bind(true);
        scratch.Unbind();
        glFlush();
    }
}

}  // namespace

// Close Particle Data gives the memory of the data back to the system, also what the views
// free only when they draw again without data (their vertex buffers among it): the process
// comes back near its size before the load. Frames drawn while the software GL driver lags
// behind (queued behind a long one) must not leave their particles in its frame records.
TEST(DataLoad, ClosingTheDataGivesItsMemoryBackAfterTheViewsDraw) {
    if (testsupport::kUnderSanitizer) GTEST_SKIP() << "the sanitizer's allocator holds freed memory back itself";
    struct Row {
        const char* what;
        bool behindLongFrame;
    };
    const Row rows[] = {
        {"each frame drawn once", false},
        {"each frame drawn behind a long frame", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const std::string first = viewpixels::WriteSequence(dir, 400000, 3);
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        testsupport::DrainEvents();
        platform::ReturnFreedMemory();
        const long before = ResidentMB();
        GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
        for (int f = 0; f < 3; ++f) {
            if (r.behindLongFrame) QueueLongFrame(shell);
            ShowFrame(shell, f);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->IsFrameReady(f, 0.0); })) << f;
            testsupport::DrainEvents();
        }
        const long loaded = ResidentMB();
        ASSERT_GT(loaded, before + 60) << "the frames read take memory";

        shell.Post(ID_CLOSE_PARTICLE_DATA);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return ResidentMB() < before + 15; }))
            << before << " MB before the load, " << loaded << " loaded, " << ResidentMB() << " after Close";
    }
}

// A text frame with a line that holds no numbers where a particle belongs: the frame is
// left out, its file and line are named once on standard error and in the status line, and
// the load gives one box with the same words, as a file cut short does.
TEST(DataLoad, TextFrameWithALineOfWordsIsNamedInOneBox) {
    struct Case {
        const char* what;
        int bad;              ///< frame whose line 7 is "abc def ghi"
        int64_t particles;
        int ioThreads;
    };
    const Case cases[] = {
        {"first frame", 0, 40, 4},
        {"middle frame, one reader", 2, 40, 1},
        {"middle frame of a long file", 2, 300000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        DemoSequenceOptions o;
        ASSERT_NO_FATAL_FAILURE(WriteTextDemo(dir, o, 4, c.particles));
        const std::string bad = dir.File("txt/" + o.FileName(c.bad));
        PutWordsOnLine7(bad);
        const std::string why = bad + ": line 7: value 1 'abc' is not a number";
        shelltest::StderrCapture err;
        {
            Shell shell(dir.File("Pelthorn3Configure.txt"));
            testsupport::ResetModals();
            GpDataLoader->dataType.value = 1;  // "Simple Ascii"
            GiDataIOThreads = c.ioThreads;
            shell.core->LoadData(wxString::FromUTF8(dir.File("txt/" + o.FileName(0))));
            ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 4);
            for (int pass = 0; pass < 2; ++pass)
                for (int f = 0; f < 4; ++f) {
                    ShowFrame(shell, f);
                    if (f == c.bad) {
                        EXPECT_TRUE(WaitForStatus(shell, wxString::FromUTF8(why), "")) << Field(shell, 0);
                    } else {
                        EXPECT_TRUE(WaitForStatus(shell, wxString::FromUTF8(dir.File("txt/" + o.FileName(f))),
                                                  std::to_string(c.particles) + " particles"))
                            << f << ": " << Field(shell, 0) << " | " << Field(shell, 1);
                    }
                }
            EXPECT_TRUE(testsupport::DrainEvents());
            const std::vector<wxString> messages = testsupport::ModalMessages();
            ASSERT_EQ(messages.size(), 1u) << "one box for the load";
            EXPECT_EQ(testsupport::ModalTitles()[0], "Warning");
            EXPECT_EQ(messages[0], wxString::FromUTF8(why + kWholeFrameLeftOut + kOthersNotBoxed));
            GiDataIOThreads = 4;
        }
        err.GtkComplaints();
        EXPECT_EQ(Occurrences(err.All(), why), 1u) << err.All();
    }
}

// Frames 0 and 1 cannot be read, and the read-ahead of frame 1 is looked at before frame 0
// has been read: the box, which comes once the handler has returned, names frame 0's
// file, the earliest that failed and the one the user opened.
TEST(DataLoad, TheBoxNamesTheEarliestFrameThatFailedWhicheverFailsFirst) {
    TempDir dir;
    DemoSequenceOptions o;
    ASSERT_NO_FATAL_FAILURE(WriteTextDemo(dir, o, 4, 40));
    for (int f : {0, 1}) PutWordsOnLine7(dir.File("txt/" + o.FileName(f)));
    const std::string first = dir.File("txt/" + o.FileName(0));
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    testsupport::ResetModals();
    GpDataLoader->dataType.value = 1;  // "Simple Ascii"
    shell.core->LoadData(wxString::FromUTF8(first));
    ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 4);
    DataSequence_cls* seq = GpDataSequenceSet->GetCurrent();
    // Before any event is handled: frame 1 is read and looked at, then frame 0.
    for (int f : {1, 0}) {
        seq->frames[size_t(f)]->Prepare(false, true);
        ASSERT_TRUE(seq->frames[size_t(f)]->IsLoaded()) << f;
        EXPECT_FALSE(seq->frames[size_t(f)]->IsReadable()) << f;
    }
    EXPECT_TRUE(testsupport::DrainEvents());
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 1u) << "one box for the load";
    EXPECT_EQ(messages[0], wxString::FromUTF8(first + ": line 7: value 1 'abc' is not a number" + kWholeFrameLeftOut +
                                              kOthersNotBoxed));
}

// Files whose header the grammar cannot read (text read as "Simple Binary"): the box says
// which grammar read them, that it is the Data Loader's and where it is changed.
TEST(DataLoad, AnUnreadableHeaderIsToldWithTheGrammarThatReadIt) {
    TempDir dir;
    DemoSequenceOptions o;
    ASSERT_NO_FATAL_FAILURE(WriteTextDemo(dir, o, 3, 40));
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    testsupport::ResetModals();
    GpDataLoader->dataType.value = 0;  // "Simple Binary", as a configuration of an earlier session may say
    shell.core->LoadData(wxString::FromUTF8(dir.File("txt/" + o.FileName(0))));
    ShowFrame(shell, 0);
    ASSERT_TRUE(testsupport::WaitFor([] { return !testsupport::ModalMessages().empty(); }, "the read failure's box"));
    EXPECT_TRUE(testsupport::DrainEvents());
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].StartsWith(wxString::FromUTF8(dir.File("txt/" + o.FileName(0)) + ": byte 4: particle count ")))
        << messages[0];
    EXPECT_NE(messages[0].find(wxString(kDefaultGrammarRead) + "\n"), wxString::npos) << messages[0];
    EXPECT_TRUE(messages[0].EndsWith(kOthersNotBoxed)) << messages[0];
}

namespace {

/// The loader dialog's "Data Type" combo, chosen as a user does (the dialog shown first).
void ChooseDataType(Shell& shell, int index) {
    shell.Post(ID_LOAD_PARTICLE_DATA);
    ASSERT_NE(GpDataLoader->gui, nullptr);
    auto* type = dynamic_cast<wxComboBox*>(GpDataLoader->gui->settingsPanel->GetItemControl(0));
    ASSERT_NE(type, nullptr);
    testsupport::ChooseInCombo(type, index);
    ASSERT_EQ(GpDataLoader->dataType.value, index);
}

/// Shows each frame of `files` in turn and waits until the status line names it with
/// `particles`.
void ExpectEveryFrameReads(Shell& shell, const std::vector<std::string>& files, const wxString& particles) {
    for (size_t i = files.size(); i-- > 0;) {
        ShowFrame(shell, int(i));
        EXPECT_TRUE(WaitForStatus(shell, wxString::FromUTF8(files[i]), particles))
            << "frame " << i << ": " << Field(shell, 0) << " | " << Field(shell, 1);
    }
}

}  // namespace

// Data Type set to binary for the next open while a text sequence is open: every frame read
// again (Remove Cache, a redo of the load) is read as text, the sequence was opened with; the
// project saved then names that grammar and reopens with its particles in a new program,
// whose configuration keeps the binary choice for the next open.
TEST(DataLoad, AnOpenSequenceIsReadWithTheGrammarItWasOpenedWith) {
    TempDir dir;
    DemoSequenceOptions o;
    ASSERT_NO_FATAL_FAILURE(WriteTextDemo(dir, o, 3, 40));
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) files.push_back(dir.File("txt/" + o.FileName(i)));
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    const std::string project = dir.File("run.ptp");
    {
        Shell shell(cfg);
        testsupport::ResetModals();
        ASSERT_NO_FATAL_FAILURE(ChooseDataType(shell, 1));  // "Simple Ascii"
        shell.prompts.fileAnswer = wxID_OK;
        shell.prompts.filePath = wxString::FromUTF8(files[0]);
        wxCommandEvent open;
        GpDataLoader->gui->OnOpenFileSequence(open);
        ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 3);
        ASSERT_NO_FATAL_FAILURE(ExpectEveryFrameReads(shell, files, "40 particles"));

        ASSERT_NO_FATAL_FAILURE(ChooseDataType(shell, 0));  // "Simple Binary", for the next open
        shell.Post(ID_REMOVE_CACHE_ALL);
        ASSERT_NO_FATAL_FAILURE(ExpectEveryFrameReads(shell, files, "40 particles"));
        // Closed and brought back by undo: the same grammar again.
        shell.core->CloseData();
        ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 0);
        shell.Post(ID_UNDO);
        ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 3);
        ASSERT_NO_FATAL_FAILURE(ExpectEveryFrameReads(shell, files, "40 particles"));
        EXPECT_TRUE(testsupport::DrainEvents());
        EXPECT_TRUE(testsupport::ModalMessages().empty()) << testsupport::ModalMessages()[0];

        ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
        shell.prompts.yes = true;
        shell.Post(ID_QUIT);
        ASSERT_TRUE(testsupport::WaitFor([&] { return shell.core->GetFrameMain() == nullptr; }, "the quit"));
    }
    EXPECT_NE(testsupport::ReadFile(project).find("DataLoadDataType=1\r\n"), std::string::npos);
    EXPECT_NE(testsupport::ReadFile(cfg).find("DataLoadDataType=0\r\n"), std::string::npos);

    Shell again(cfg);
    testsupport::ResetModals();
    EXPECT_EQ(GpDataLoader->dataType.value, 0);
    ASSERT_TRUE(again.frame->OpenProjectFile(wxString::FromUTF8(project)));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryFrameReads(again, files, "40 particles"));
    EXPECT_TRUE(testsupport::DrainEvents());
    EXPECT_TRUE(testsupport::ModalMessages().empty()) << testsupport::ModalMessages()[0];
}

// The box of a header that cannot be read says where the grammar the sequence was opened
// with came from: the default, the last session's configuration, this session's Data
// Loader, or the project just opened (a project without grammar lines takes the loader's).
TEST(DataLoad, TheBoxSaysWhereTheGrammarOfTheSequenceCameFrom) {
    TempDir dir;
    const std::string binary = WriteLoadDemo(dir);  // binary files, read here as text
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    const std::string ownGrammar = dir.File("own.ptp");
    const std::string noGrammar = dir.File("none.ptp");
    const std::string ascii =
        "Simple Ascii, header Time Number, body x y z Vx Vy Vz Radius ID Type Value1.\n";
    {
        Shell shell(cfg);
        GpDataLoader->dataType.value = 1;
        shell.core->LoadData(wxString::FromUTF8(binary));
        ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(ownGrammar)));
    }
    std::string text = testsupport::ReadFile(ownGrammar);
    ASSERT_NE(text.find("DataLoadDataType=1\r\n"), std::string::npos);
    for (const char* key : {"DataLoadDataType=", "DataLoadGrammerHead=", "DataLoadGrammerBody="}) {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        text.erase(at, text.find('\n', at) + 1 - at);
    }
    testsupport::WriteFile(noGrammar, text);

    struct Case {
        const char* name;
        const char* config;   // the configuration file at the start ("" none)
        bool setInDialog;     // "Simple Ascii" chosen in the dialog after the start
        std::string project;  // opened instead of a load ("" a load of the files)
        const char* origin;
    };
    const std::vector<Case> cases = {
        {"last session", "DataLoadDataType=1\r\n", false, "", "kept in the Data Loader from the last session"},
        {"this session", "", true, "", "set in the Data Loader in this session"},
        {"project", "", false, ownGrammar, "brought by the project just opened"},
        {"project without its own", "", true, noGrammar, "set in the Data Loader in this session"},
        {"project without its own, last session", "DataLoadDataType=1\r\n", false, noGrammar,
         "kept in the Data Loader from the last session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(cfg.c_str());
        if (*c.config) testsupport::WriteFile(cfg, c.config);
        Shell shell(cfg);
        testsupport::ResetModals();
        if (c.setInDialog) {
            ASSERT_NO_FATAL_FAILURE(ChooseDataType(shell, 1));
        }
        if (c.project.empty()) {
            shell.core->LoadData(wxString::FromUTF8(binary));
        } else {
            ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(c.project)));
        }
        ShowFrame(shell, 0);
        ASSERT_TRUE(testsupport::WaitFor([] { return !testsupport::ModalMessages().empty(); }, "the read failure's box"));
        EXPECT_TRUE(testsupport::DrainEvents());
        const std::vector<wxString> messages = testsupport::ModalMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].StartsWith(wxString::FromUTF8(binary) + ": line ")) << messages[0];
        EXPECT_NE(messages[0].find(wxString::FromUTF8("\nIts header was read with the grammar the sequence was opened "
                                                      "with: " + ascii + "It was " + c.origin + ".\n")),
                  wxString::npos)
            << messages[0];
    }
}

// Grammar edits in the Data Loader's and the Data Exporter's lists, with nothing opened or
// exported after them: a project saved with no sequence open keeps them, Quit keeps them in
// the configuration file, and the next start holds and shows them.
TEST(DataLoad, GrammarListEditsAreHeldWhenMadeAndKeptAtQuit) {
    TempDir dir;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    const std::string project = dir.File("lists.ptp");
    {
        Shell shell(cfg);
        wxUIActionSimulator sim;
        // Selects `row` of `list` and presses Delete on it, as typed.
        const auto deleteRow = [&](wxListCtrl* list, long row) -> ::testing::AssertionResult {
            const std::vector<int> before = GrammerBaseGUI_cls::ListCodes(list);
            list->SetFocus();
            const ::testing::AssertionResult focused = testsupport::WaitFor(
                [&] {
                    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
                        if (w == list) return true;
                    return false;
                },
                "the list to take the keyboard");
            if (!focused) return focused;
            for (long r = 0; r < list->GetItemCount(); ++r)
                list->SetItemState(r, r == row ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
            testsupport::DrainEvents();
            sim.Char(WXK_DELETE);
            return testsupport::WaitFor([&] { return GrammerBaseGUI_cls::ListCodes(list) != before; }, "the Delete key");
        };
        const auto clickButton = [&](wxButton* button, wxListCtrl* list) -> ::testing::AssertionResult {
            const std::vector<int> before = GrammerBaseGUI_cls::ListCodes(list);
            const ::testing::AssertionResult moved =
                testsupport::MovePointer(sim, button->GetScreenRect().GetPosition() + button->GetSize() / 2);
            if (!moved) return moved;
            sim.MouseClick();
            return testsupport::WaitFor([&] { return GrammerBaseGUI_cls::ListCodes(list) != before; }, "the button");
        };

        shell.Post(ID_LOAD_PARTICLE_DATA);
        DataLoaderGUI_cls* loader = GpDataLoader->gui;
        ASSERT_TRUE(testsupport::ShowAndWait(loader));
        ASSERT_TRUE(deleteRow(loader->bodyList, 1));  // "Vx Vy Vz"
        loader->headerList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);  // "Number"
        ASSERT_TRUE(clickButton(loader->headUp, loader->headerList));
        EXPECT_EQ(GpDataLoader->HeaderCodes(), (std::vector<int>{1, 0}));
        EXPECT_EQ(GpDataLoader->BodyCodes(), (std::vector<int>{0, 5, 6, 7, 8}));
        loader->Hide();

        shell.Post(ID_EXPORT_PARTICLE_DATA);
        DataExporter_cls* exporter = shell.core->GetDataExporter();
        ASSERT_TRUE(testsupport::ShowAndWait(exporter->gui));
        ASSERT_TRUE(deleteRow(exporter->gui->bodyList, 5));  // "Value1"
        EXPECT_EQ(exporter->BodyCodes(), (std::vector<int>{0, 1, 5, 6, 7}));
        exporter->gui->Hide();

        ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
        shell.prompts.yes = true;
        shell.Post(ID_QUIT);
        ASSERT_TRUE(testsupport::WaitFor([&] { return shell.core->GetFrameMain() == nullptr; }, "the quit"));
    }
    for (const std::string& file : {cfg, project}) {
        SCOPED_TRACE(file);
        const std::string text = testsupport::ReadFile(file);
        EXPECT_NE(text.find("DataLoadGrammerHead=1 0\r\n"), std::string::npos);
        EXPECT_NE(text.find("DataLoadGrammerBody=0 5 6 7 8\r\n"), std::string::npos);
        EXPECT_NE(text.find("DataExportGrammerBody=0 1 5 6 7\r\n"), std::string::npos);
    }
    Shell again(cfg);
    EXPECT_EQ(GpDataLoader->HeaderCodes(), (std::vector<int>{1, 0}));
    again.Post(ID_LOAD_PARTICLE_DATA);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(GpDataLoader->gui->headerList), (std::vector<int>{1, 0}));
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(GpDataLoader->gui->bodyList), (std::vector<int>{0, 5, 6, 7, 8}));
    again.Post(ID_EXPORT_PARTICLE_DATA);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(again.core->GetDataExporter()->gui->bodyList),
              (std::vector<int>{0, 1, 5, 6, 7}));
}
