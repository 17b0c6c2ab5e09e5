// Export runs with the real central object and frame: "Export Data" plays the work area and
// writes every frame once, in order; the run ends with repeat on and with the views hidden;
// "Abort Export" stops it; a file that cannot be written stops it with a message naming it.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/ViewPixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/dir.h>

#include "app/gui/TopHalfPanel.h"
#include "common/CommandIds.h"
#include "data/DataExporter.h"
#include "data/DataLoader.h"
#include "data/DataSequence.h"
#include "data/DataSequenceSet.h"
#include "tests/support/FullDisk.h"
#include "tools/DemoProject.h"
#include "tools/DemoSequence.h"
#include "data/ParticleData.h"
#include "data/gui/DataExporterGUI.h"
#include "data/SnapshotReader.h"
#include "data/ThreadFileReader.h"
#include "timeline/TimeCtrl.h"
#include "view/DrawOptions.h"
#include "view/gui/MainGLCanvas.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

constexpr int kFrames = 5;
constexpr int kParticles = 600;

/// `frames` binary frames in the loader's default grammar; returns the first file.
std::string WriteDemo(const TempDir& dir, int frames = kFrames) {
    return viewpixels::WriteSequence(dir, kParticles, frames, 4.0f);
}

/// Header, arrays and body of one file, as the frame cache reads it.
bool LoadFile(ParticleData_cls& pd, const std::string& path, const SnapshotLoadSettings& s) {
    if (!pd.Load(wxString::FromUTF8(path.c_str()), s)) return false;
    ParticleArrays_cls none;
    return ThreadFileReader_cls::ReadBody(wxString::FromUTF8(path.c_str()), s, pd.allocated ? pd.count : 0,
                                          pd.arrays ? *pd.arrays : none, 1)
        .ok;
}

std::string Source(const TempDir& dir, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "seq/demo%04d.dat", frame);
    return dir.File(name);
}

std::string Output(const TempDir& dir, int k) {
    char name[32];
    std::snprintf(name, sizeof name, "out/x%04d.dat", k);
    return dir.File(name);
}

/// The loaded demo (`frames` frames; or the files `write` makes, returning the first) and
/// the exporter's dialog with output pattern out/x%04d.dat; `before` runs in the program
/// before the data are loaded.
struct ExportShell {
    explicit ExportShell(const TempDir& dir, const std::function<void(Shell&)>& before = nullptr,
                         int frames = kFrames, const std::function<std::string()>& write = nullptr)
        : shell(dir.File("Pelthorn3Configure.txt")) {
        mkdir(dir.File("out").c_str(), 0700);
        if (before) before(shell);
        const std::string first = write ? write() : WriteDemo(dir, frames);
        shell.core->LoadData(wxString::FromUTF8(first.c_str()));
        testsupport::DrainEvents();
        shell.Post(ID_EXPORT_PARTICLE_DATA);
        exporter = GpAppCore->GetDataExporter();
        dialog = exporter->gui;
        exporter->output.path = wxString::FromUTF8(dir.File("out/x%04d.dat").c_str());
        UpdateDataExporterDialog(*exporter);
        time = shell.core->GetTimeCtrl();
        time->SetFrame(2, 0);  // a run starts from the work area's start wherever the time is
    }
    /// "Export Data", then the events until the run is over.
    [[nodiscard]] bool Run(int timeoutMs = 20000) {
        wxCommandEvent press(wxEVT_BUTTON, ID_EXPORTER_RUN);
        dialog->OnExportData(press);
        return testsupport::PumpUntil([this] { return !exporter->running && !exporter->exporting; }, timeoutMs);
    }
    Shell shell;
    DataExporter_cls* exporter = nullptr;
    DataExporterGUI_cls* dialog = nullptr;
    TimeCtrl_cls* time = nullptr;
};

}  // namespace

TEST(DataExportRun, WritesEveryFrameOnceAsTheLoaderReadIt) {
    TempDir dir;
    ExportShell s(dir);
    ASSERT_TRUE(s.dialog->exportButton->IsEnabled());
    s.time->TogglePlay(-1);  // playing backwards from frame 2: the run plays forwards from 0
    ASSERT_TRUE(s.time->IsPlaying());
    // The main view exports what it shows and draws nothing while the run lasts.
    MainGLCanvas_cls* view = s.shell.frame->GetTopPanel()->View(0);
    int drawnWhileExporting = 0;
    ViewServices_cls& services = s.shell.core->GetViewServices();
    services.paintProbe = [&](MainGLCanvas_cls& v) {
        if (&v == view && s.exporter->exporting) ++drawnWhileExporting;
    };
    ASSERT_TRUE(s.Run());
    services.paintProbe = nullptr;
    EXPECT_EQ(drawnWhileExporting, 0);
    EXPECT_EQ(s.exporter->filesWritten, kFrames);
    // Default grammar, binary, stride 1: the very bytes of the files that were read.
    for (int k = 0; k < kFrames; ++k)
        EXPECT_EQ(testsupport::ReadFile(Output(dir, k)), testsupport::ReadFile(Source(dir, k))) << k;
    EXPECT_FALSE(testsupport::FileExists(Output(dir, kFrames)));
    EXPECT_EQ(s.dialog->exportButton->GetLabel(), "Export Data");
    EXPECT_FALSE(s.time->IsPlaying());
    EXPECT_TRUE(testsupport::ModalMessages().empty());
}

// Work area 3..13 with Stepping 5: the run writes the frames playback steps on, 3, 8 and the
// end 13, one file each, numbered without a gap.
TEST(DataExportRun, AWorkAreaOffTheSteppingGridIsWrittenToItsEndOneFilePerStep) {
    TempDir dir;
    ExportShell s(dir, nullptr, 15);
    ASSERT_EQ(s.time->MaxFrame(), 14);
    s.time->SetWorkAreaMin(3);
    s.time->SetWorkAreaMax(13);
    s.time->SetAnimStep(5);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.exporter->filesWritten, 3);
    const int frames[] = {3, 8, 13};
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(testsupport::ReadFile(Output(dir, k)) == testsupport::ReadFile(Source(dir, frames[k])))
            << "file " << k << " does not hold the bytes of frame " << frames[k];
    EXPECT_FALSE(testsupport::FileExists(Output(dir, 3)));
    EXPECT_EQ(s.time->Frame(), 13);
    EXPECT_TRUE(testsupport::ModalMessages().empty());
}

TEST(DataExportRun, ALongerSequenceLoadedAfterAProjectIsWrittenToItsEnd) {
    // A project of a 3-frame sequence (work area 0..2) is opened, then the 5-frame demo is
    // loaded: the run writes all 5 frames, or up to a work-area end the user set inside.
    struct Case {
        int userWorkEnd;  // -1: left where the project put it
        int files;
    };
    for (const Case c : {Case{-1, kFrames}, Case{1, 2}}) {
        SCOPED_TRACE("work area end " + std::to_string(c.userWorkEnd));
        TempDir dir;
        DemoSequenceOptions o;
        o.grammar = SnapshotGrammar();
        o.frames = 3;
        o.particles = 300;
        std::string error;
        ASSERT_TRUE(DemoSequence_cls(o).WriteAll(dir.File("first"), error)) << error;
        ASSERT_TRUE(WriteDemoProject(dir.File("first"), o, error)) << error;
        ExportShell s(dir, [&](Shell& shell) {
            ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(dir.File("first/" + DemoProjectName(o)))));
            testsupport::DrainEvents();
            TimeCtrl_cls* time = shell.core->GetTimeCtrl();
            ASSERT_EQ(time->MaxFrame(), 2);
            ASSERT_EQ(time->workAreaMax.value, 2u);
            if (c.userWorkEnd >= 0) time->SetWorkAreaMaxUndoable(c.userWorkEnd, -1);
        });
        ASSERT_EQ(s.time->MaxFrame(), kFrames - 1);
        // Go-to-end reaches the last frame the work area holds.
        s.time->GoToLimit(+1);
        EXPECT_EQ(s.time->Frame(), c.files - 1);
        ASSERT_TRUE(s.Run());
        EXPECT_EQ(s.exporter->filesWritten, c.files);
        for (int k = 0; k < c.files; ++k) {
            ASSERT_TRUE(testsupport::FileExists(Output(dir, k))) << k;
            EXPECT_TRUE(testsupport::ReadFile(Output(dir, k)) == testsupport::ReadFile(Source(dir, k))) << k;
        }
        EXPECT_FALSE(testsupport::FileExists(Output(dir, c.files)));
    }
}

TEST(DataExportRun, AFirstLoadLongerThanTheDefaultSceneIsWrittenToItsEnd) {
    // The program has run once and quit: its configuration file holds what it writes, which
    // is no time setting. The next start loads a sequence longer than the default scene.
    TempDir dir;
    {
        Shell first(dir.File("Pelthorn3Configure.txt"));
        first.prompts.yes = true;
        first.frame->PostMenuCommand(ID_QUIT);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return first.core->GetFrameMain() == nullptr; }));
    }
    const std::string config = testsupport::ReadFile(dir.File("Pelthorn3Configure.txt"));
    ASSERT_FALSE(config.empty());
    ASSERT_EQ(config.find("TimeWorkAreaMax="), std::string::npos);
    const int frames = 120;
    ExportShell s(dir, nullptr, frames);
    ASSERT_EQ(s.time->MaxFrame(), frames - 1);
    EXPECT_EQ(int(s.time->workAreaMax.value), frames - 1);
    EXPECT_EQ(int(s.time->activeAreaMax.value), frames - 1);
    s.time->GoToLimit(+1);
    EXPECT_EQ(s.time->Frame(), frames - 1);
    ASSERT_TRUE(s.Run(60000));
    EXPECT_EQ(s.exporter->filesWritten, frames);
    EXPECT_TRUE(testsupport::FileExists(Output(dir, frames - 1)));
    EXPECT_TRUE(testsupport::ReadFile(Output(dir, frames - 1)) == testsupport::ReadFile(Source(dir, frames - 1)));
    EXPECT_FALSE(testsupport::FileExists(Output(dir, frames)));
    EXPECT_TRUE(testsupport::ModalMessages().empty());
}

TEST(DataExportRun, EndsWithRepeatOnAndWithHiddenViewsWritingEachFrameOnce) {
    TempDir dir;
    ExportShell s(dir);
    s.time->repeat.value = 1;
    s.shell.frame->GetTopPanel()->Hide();  // no view paints
    // ASCII with the stride of the draw options.
    s.exporter->dataType.value = SNAPSHOT_ASCII;
    UpdateDataExporterDialog(*s.exporter);
    s.shell.core->GetDrawOptions()->downSizing.value = 4;
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.exporter->filesWritten, kFrames);
    EXPECT_FALSE(testsupport::FileExists(Output(dir, kFrames)));
    SnapshotLoadSettings reading;
    reading.grammar = s.exporter->Snapshot();
    SnapshotLoadSettings source;
    for (int k = 0; k < kFrames; ++k) {
        ParticleData_cls back, original;
        ASSERT_TRUE(LoadFile(back, Output(dir, k), reading)) << k;
        ASSERT_TRUE(LoadFile(original, Source(dir, k), source)) << k;
        ASSERT_EQ(back.count, kParticles / 4) << k;
        EXPECT_FLOAT_EQ(float(back.time), float(original.time)) << k;
        for (int i = 0; i < back.count; i += 37) {
            EXPECT_NEAR(back.position[3 * i + 1], original.position[3 * 4 * i + 1], 1e-6) << k << " " << i;
            EXPECT_EQ(back.id[i], original.id[4 * i]) << k << " " << i;
            EXPECT_EQ(back.type[i], original.type[4 * i]) << k << " " << i;
        }
    }
    // With repeat the playback goes on after the run, round the work area again (it keeps
    // posting its steps, so the queue never empties); the run does not start again.
    EXPECT_TRUE(s.time->IsPlaying());
    int wraps = 0;
    int last = s.time->Frame();
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
            const int now = s.time->Frame();
            wraps += now < last;
            last = now;
            return wraps >= 2;
        },
        "the playback to go round the work area once more"));
    EXPECT_FALSE(testsupport::FileExists(Output(dir, kFrames)));
}

TEST(DataExportRun, GrammarEditedInTheDialogIsWrittenAndTheLoaderReadsItBack) {
    TempDir dir;
    ExportShell s(dir);
    DataExporterGUI_cls* d = s.dialog;
    auto menu = [d](int id) {
        wxCommandEvent ev(wxEVT_MENU, id);
        d->GetEventHandler()->ProcessEvent(ev);
    };
    auto select = [](wxListCtrl* list, std::vector<long> rows) {
        for (long r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, wxLIST_STATE_SELECTED);
        for (long r : rows) list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    };
    // Header: Dummy*10 before Time and Number. Body: the type first, no velocity and no
    // value, a Dummy*3 at the end.
    select(d->headerList, {0});
    d->PrepareMenu(GrammerBaseGUI_cls::HEADER);
    menu(ID_GRAMMER_ADD_DUMMY10);
    select(d->bodyList, {1, 5});  // Vx Vy Vz, Value1
    d->PrepareMenu(GrammerBaseGUI_cls::BODY);
    menu(ID_GRAMMER_DELETE);       // 0 5 6 7
    select(d->bodyList, {3});
    menu(ID_GRAMMER_BODY_SWAP_UP);
    menu(ID_GRAMMER_BODY_SWAP_UP);
    menu(ID_GRAMMER_BODY_SWAP_UP);  // 7 0 5 6
    select(d->bodyList, {});
    menu(ID_GRAMMER_ADD_DUMMY3);
    s.exporter->dataType.value = SNAPSHOT_ASCII;
    UpdateDataExporterDialog(*s.exporter);
    s.shell.core->GetDrawOptions()->downSizing.value = 3;
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.exporter->HeaderCodes(), (std::vector<int>{4, 0, 1}));
    EXPECT_EQ(s.exporter->BodyCodes(), (std::vector<int>{7, 0, 5, 6, 3}));
    ASSERT_EQ(s.exporter->filesWritten, kFrames);

    // The loader set to the same grammar reads the exported sequence back.
    SnapshotLoadSettings source;
    std::vector<ParticleData_cls> originals(kFrames);
    for (int k = 0; k < kFrames; ++k) ASSERT_TRUE(LoadFile(originals[k], Source(dir, k), source));
    GpDataLoader->dataType.value = SNAPSHOT_ASCII;
    GpDataLoader->SetHeaderCodes(s.exporter->HeaderCodes());
    GpDataLoader->SetBodyCodes(s.exporter->BodyCodes());
    s.shell.core->LoadData(wxString::FromUTF8(Output(dir, 0).c_str()));
    ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), kFrames);
    DataSequence_cls* seq = GpDataSequenceSet->GetCurrent();
    for (int k = 0; k < kFrames; ++k) {
        GpDataSequenceSet->PrepareFrame(k, 0.0, false, true);
        const ParticleData_cls& back = *seq->frames[k]->data;
        const ParticleData_cls& original = originals[k];
        ASSERT_EQ(back.count, kParticles / 3) << k;
        EXPECT_NEAR(back.time, original.time, 1e-6) << k;
        for (int i = 0; i < back.count; i += 11) {
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.position[3 * i + c], original.position[9 * i + c], 1e-6);
            EXPECT_NEAR(back.radius[i], original.radius[3 * i], 1e-6);
            EXPECT_EQ(back.id[i], original.id[3 * i]);
            EXPECT_EQ(back.type[i], original.type[3 * i]);
            EXPECT_EQ(back.value1[i], 0.0f);  // not exported
        }
    }
}

TEST(DataExportRun, AbortStopsTheRunAndPlayback) {
    TempDir dir;
    ExportShell s(dir);
    wxCommandEvent press(wxEVT_BUTTON, ID_EXPORTER_RUN);
    s.dialog->OnExportData(press);
    testsupport::Pump(0);  // one pass, no more: the first frame is written at once, the run goes on
    ASSERT_TRUE(s.exporter->exporting);
    s.dialog->OnExportData(press);  // "Abort Export"
    EXPECT_FALSE(s.exporter->exporting);
    EXPECT_EQ(s.dialog->exportButton->GetLabel(), "Export Data");
    testsupport::DrainEvents();
    EXPECT_FALSE(s.time->IsPlaying());
    EXPECT_LT(s.exporter->filesWritten, kFrames);
    EXPECT_FALSE(testsupport::FileExists(Output(dir, s.exporter->filesWritten)));
}

TEST(DataExportRun, FileThatCannotBeWrittenStopsTheRunAndIsNamed) {
    TempDir dir;
    ExportShell s(dir);
    ASSERT_EQ(mkdir(Output(dir, 2).c_str(), 0700), 0);  // the third name is a folder
    ASSERT_TRUE(s.Run());
    testsupport::DrainEvents();
    EXPECT_EQ(s.exporter->filesWritten, 2);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(testsupport::ReadFile(Output(dir, k)), testsupport::ReadFile(Source(dir, k))) << k;
    EXPECT_FALSE(testsupport::FileExists(Output(dir, 3)));
    EXPECT_FALSE(s.time->IsPlaying());
    const std::vector<wxString> messages = testsupport::ModalMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Contains("x0002.dat")) << messages[0];
}

// A full disk under an export run: a file that stood under the first name (the user said
// Yes to replacing it) is kept byte for byte and the one message says so; a name that held
// nothing holds nothing after; no temporary file is left in the folder.
TEST(DataExportRun, AFullDiskKeepsTheFileItWouldReplace) {
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "a file there" : "no file there");
        TempDir dir;
        ExportShell s(dir);
        if (existed) testsupport::WriteFile(Output(dir, 0), "the user's export");
        const std::vector<std::string> before = testsupport::FolderNames(dir.File("out"));
        s.shell.prompts.questions.clear();
        s.shell.prompts.yes = true;
        testsupport::ResetModals();
        {
            testsupport::FullDisk full(100);
            ASSERT_TRUE(s.Run());
            testsupport::DrainEvents();
        }
        EXPECT_EQ(s.shell.prompts.questions.size(), existed ? 1u : 0u);
        if (existed) {
            EXPECT_TRUE(testsupport::ReadFile(Output(dir, 0)) == "the user's export") << "kept byte for byte";
        }
        EXPECT_EQ(testsupport::FolderNames(dir.File("out")), before) << "nothing new, no temporary file";
        EXPECT_EQ(s.exporter->filesWritten, 0);
        EXPECT_FALSE(s.time->IsPlaying());
        const std::vector<wxString> messages = testsupport::ModalMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].Contains("x0000.dat")) << messages[0];
        EXPECT_TRUE(messages[0].Contains("No space left on device")) << messages[0];
        EXPECT_EQ(messages[0].Contains(wxString::FromUTF8(AtomicWriteReport::KeptLine())), existed) << messages[0];
    }
}

TEST(DataExportRun, FramesThatCannotBeReadAreLeftOutAndNamedInOneMessage) {
    // Five ASCII snapshots of 3 particles: file 1 holds no byte, file 2 is cut short in its
    // body, file 4 holds no particle (a header that reads well).
    TempDir dir;
    auto write = [&dir] {
        mkdir(dir.File("seq").c_str(), 0700);
        for (int f = 0; f < 5; ++f) {
            const int n = f == 4 ? 0 : 3;
            std::string text = std::to_string(0.5 * f) + "\n" + std::to_string(n) + "\n";
            for (int i = 0; i < n; ++i)
                text += std::to_string(f + 0.25 * i) + " 1 2 0.5 0.25 0.125 0.1 " + std::to_string(i) + " 0 7\n";
            if (f == 1) text.clear();
            if (f == 2) text.resize(text.size() - 30);
            char name[32];
            std::snprintf(name, sizeof name, "seq/run%04d.txt", f);
            testsupport::WriteFile(dir.File(name), text);
        }
        return dir.File("seq/run0000.txt");
    };
    ExportShell s(dir, [](Shell&) { GpDataLoader->dataType.value = SNAPSHOT_ASCII; }, kFrames, write);
    ASSERT_EQ(GpDataSequenceSet->GetFrameCount(), 5);
    testsupport::ResetModals();
    ASSERT_TRUE(s.Run());
    ASSERT_TRUE(testsupport::PumpUntil([] {
        for (const wxString& title : testsupport::ModalTitles())
            if (title == "Data Exporter") return true;
        return false;
    })) << "the message saying what the run left out";

    // Numbered as written: x0001 holds frame 3, x0002 frame 4's header alone.
    EXPECT_EQ(s.exporter->filesWritten, 3);
    EXPECT_FALSE(testsupport::FileExists(Output(dir, 3)));
    SnapshotLoadSettings reading;
    reading.grammar = s.exporter->Snapshot();
    const int frameOfFile[3] = {0, 3, 4};
    for (int k = 0; k < 3; ++k) {
        ParticleData_cls back;
        ASSERT_TRUE(LoadFile(back, Output(dir, k), reading)) << k;
        EXPECT_DOUBLE_EQ(back.time, 0.5 * frameOfFile[k]) << k;
        EXPECT_EQ(back.count, frameOfFile[k] == 4 ? 0 : 3) << k;
        if (back.count > 0) {
            EXPECT_FLOAT_EQ(back.position[0], float(frameOfFile[k])) << k;
        }
    }

    // One message of the exporter's, naming both frames with the reader's words.
    wxString told;
    int boxes = 0;
    const std::vector<wxString> titles = testsupport::ModalTitles();
    const std::vector<wxString> messages = testsupport::ModalMessages();
    for (size_t k = 0; k < titles.size() && k < messages.size(); ++k) {
        if (titles[k] != "Data Exporter") continue;
        ++boxes;
        told = messages[k];
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(told.Contains("frame 1: ")) << told;
    EXPECT_TRUE(told.Contains("run0001.txt")) << told;
    EXPECT_TRUE(told.Contains("frame 2: ")) << told;
    EXPECT_TRUE(told.Contains("run0002.txt")) << told;
    EXPECT_TRUE(told.Contains("x0001.dat holds frame 3")) << told;
    EXPECT_FALSE(told.Contains("frame 3: ")) << told;
}

TEST(DataExportRun, WithoutDataNothingRunsAndTheUserIsTold) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_EXPORT_PARTICLE_DATA);
    DataExporter_cls* exporter = GpAppCore->GetDataExporter();
    exporter->output.path = wxString::FromUTF8(dir.File("x%04d.dat").c_str());
    UpdateDataExporterDialog(*exporter);
    wxCommandEvent press(wxEVT_BUTTON, ID_EXPORTER_RUN);
    exporter->gui->OnExportData(press);
    testsupport::DrainEvents();
    EXPECT_FALSE(exporter->running);
    EXPECT_FALSE(shell.core->GetTimeCtrl()->IsPlaying());
    ASSERT_EQ(testsupport::ModalMessages().size(), 1u);
    EXPECT_EQ(exporter->gui->exportButton->GetLabel(), "Export Data");
}

// A run whose names hold files already (a user's own, an earlier export) asks once, before
// anything is written, naming how many and the first few: No ends it with every file as it
// was and nothing new; Yes writes the run over them. A folder free of them asks nothing.
TEST(DataExportRun, ARunThatWouldReplaceFilesAsksOnceFirst) {
    struct Case {
        const char* what;
        int dataType;
        int downSizing;
        const char* pattern;                ///< in out/
        std::vector<std::string> existing;  ///< the user's files there before, in out/
        size_t inRun;                       ///< how many of them (the first) the run writes
        bool yes;
        const char* question;               ///< after the caption; "" for none
    };
    const Case cases[] = {
        {"ASCII, No", SNAPSHOT_ASCII, 1, "y%04d.txt", {"y0001.txt"}, 1, false,
         "\"<out>/y0001.txt\" already exists.\nReplace it?"},
        {"ASCII, Yes", SNAPSHOT_ASCII, 1, "y%04d.txt", {"y0001.txt"}, 1, true,
         "\"<out>/y0001.txt\" already exists.\nReplace it?"},
        {"binary, No", SNAPSHOT_BINARY, 1, "x%04d.dat", {"x0000.dat", "x0004.dat", "x0005.dat"}, 2, false,
         "2 files already exist:\n\"<out>/x0000.dat\"\n\"<out>/x0004.dat\"\nReplace them?"},
        {"binary, Yes", SNAPSHOT_BINARY, 1, "x%04d.dat", {"x0000.dat", "x0004.dat", "x0005.dat"}, 2, true,
         "2 files already exist:\n\"<out>/x0000.dat\"\n\"<out>/x0004.dat\"\nReplace them?"},
        {"Downsize, No", SNAPSHOT_BINARY, 3, "x%04d.dat", {"x0002.dat", "x0003.dat"}, 2, false,
         "2 files already exist:\n\"<out>/x0002.dat\"\n\"<out>/x0003.dat\"\nReplace them?"},
        {"a numbered name starting later, Yes", SNAPSHOT_ASCII, 2, "y0003.txt", {"y0007.txt", "y0002.txt"}, 1, true,
         "\"<out>/y0007.txt\" already exists.\nReplace it?"},
        {"no file there", SNAPSHOT_ASCII, 1, "y%04d.txt", {"other0001.txt"}, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ExportShell s(dir);
        const std::string out = dir.File("out");
        s.exporter->dataType.value = c.dataType;
        s.shell.core->GetDrawOptions()->downSizing.value = c.downSizing;
        s.exporter->output.path = wxString::FromUTF8(out + "/" + c.pattern);
        UpdateDataExporterDialog(*s.exporter);
        for (const std::string& name : c.existing) testsupport::WriteFile(out + "/" + name, "the user's " + name);
        s.shell.prompts.questions.clear();
        s.shell.prompts.yes = c.yes;
        ASSERT_TRUE(s.Run());
        testsupport::DrainEvents();
        wxString expected = c.question;
        expected.Replace("<out>", wxString::FromUTF8(out));
        if (*c.question) {
            ASSERT_EQ(s.shell.prompts.questions.size(), 1u) << "one question";
            EXPECT_EQ(s.shell.prompts.questions[0], "Data Exporter|" + expected);
        } else {
            EXPECT_TRUE(s.shell.prompts.questions.empty());
        }
        const bool written = c.yes || !*c.question;
        std::vector<std::string> files;  // what the folder holds afterwards
        if (wxDir folder(wxString::FromUTF8(out)); folder.IsOpened()) {
            wxString name;
            for (bool more = folder.GetFirst(&name); more; more = folder.GetNext(&name)) files.push_back(name.utf8_string());
        }
        if (!written) {
            EXPECT_EQ(files.size(), c.existing.size()) << "nothing new is written";
            EXPECT_EQ(s.exporter->filesWritten, 0);
            EXPECT_FALSE(s.time->IsPlaying());
            EXPECT_EQ(s.dialog->exportButton->GetLabel(), "Export Data");
        } else {
            EXPECT_EQ(s.exporter->filesWritten, kFrames);
        }
        for (size_t k = 0; k < c.existing.size(); ++k) {
            // Files outside the run are never touched; within it, only a Yes replaces.
            const std::string& name = c.existing[k];
            if (written && k < c.inRun) {
                EXPECT_NE(testsupport::ReadFile(out + "/" + name), "the user's " + name) << name;
            } else {
                EXPECT_TRUE(testsupport::ReadFile(out + "/" + name) == "the user's " + name) << name << " is left byte for byte";
            }
        }
    }
}
