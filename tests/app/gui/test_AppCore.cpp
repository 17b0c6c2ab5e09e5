// Start-up, Quit and the configuration file, with the real central object and frame.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/ExpectedFiles.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>
#include <functional>

#include "common/CommandIds.h"
#include "platform/FileNumbers.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/SpinCtrlEX.h"
#include "filters/gui/ColorCurveGUI.h"
#include "scene/CameraPath.h"
#include "view/ExposureSettings.h"
#include "view/StereoGram.h"
#include "view/gui/CameraPathGUI.h"
#include "view/gui/GLResources.h"
#include "view/gui/GLShared.h"
#include "view/gui/StereoGramGUI.h"
#include "view/gui/ViewServices.h"
#include "app/ConfigSections.h"
#include "app/PreferenceSettings.h"
#include "common/ConfItemGroup.h"
#include "data/DataLoader.h"
#include "data/DataSequenceSet.h"
#include "data/PeriodicBoundary.h"
#include "data/gui/DataLoaderGUI.h"
#include "data/gui/PeriodicBoundaryGUI.h"
#include "scene/PovRayCtrl.h"
#include "app/gui/Preference.h"
#include "common/CommandHistory.h"
#include "filters/FilterCtrl.h"
#include "data/SnapshotReader.h"
#include "platform/TextDecoding.h"
#include "scene/CameraPath.h"
#include "timeline/Parameter.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamViews.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/PlayCtrlGUI.h"
#include "timeline/TimeCtrl.h"

using shelltest::Shell;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(AppCore, StartsWithoutConfigurationQuitWritesItRestartReadsItBack) {
    TempDir dir;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    {
        Shell shell(cfg);
        EXPECT_TRUE(testsupport::ModalTitles().empty()) << "a first start shows no message";
        EXPECT_EQ(shell.frame->GetTitle(), "Pelthorn 3 v 0.82");
        EXPECT_EQ(shell.frame->LastOpenedProject(), "None");
        EXPECT_FALSE(FileExists(cfg));

        // No: nothing happens, and the next Quit asks again
        shell.frame->SetLastOpenedProject(wxString::FromUTF8("/data/run \xC3\xA9t\xC3\xA9.ptp"));
        shell.prompts.yes = false;
        shell.Post(ID_QUIT);
        ASSERT_EQ(shell.prompts.questions.size(), 1u);
        EXPECT_EQ(shell.prompts.questions[0], "Query|Really Quit ?");
        EXPECT_NE(shell.core->GetFrameMain(), nullptr);
        EXPECT_FALSE(FileExists(cfg));

        shell.prompts.yes = true;
        shell.frame->PostMenuCommand(ID_QUIT);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->GetFrameMain() == nullptr; }));
        EXPECT_EQ(shell.prompts.questions.size(), 2u);
    }
    // the program-wide rows only, in their order (data loader, frame, image saving), each
    // ending in CR LF, UTF-8; no preferences, time or draw settings
    EXPECT_EQ(ReadFile(cfg), shelltest::ConfigFile("/data/run \xC3\xA9t\xC3\xA9.ptp"));

    Shell again(cfg);
    EXPECT_TRUE(testsupport::ModalTitles().empty());
    EXPECT_EQ(std::string(again.frame->LastOpenedProject().utf8_str()),
              "/data/run \xC3\xA9t\xC3\xA9.ptp");
    // the start title stays until a project is opened or saved: the remembered path is
    // not open, whatever asks for the title again
    EXPECT_EQ(again.frame->GetTitle(), "Pelthorn 3 v 0.82");
    again.frame->UpdateTitle();
    EXPECT_EQ(again.frame->GetTitle(), "Pelthorn 3 v 0.82");
}

TEST(AppCore, CloseBoxWritesNoConfigurationAndReadsCp932) {
    TempDir dir;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    // written by the Windows program: code page 932, CR LF, last line without LF
    WriteFile(cfg, "LastOpenedFilePTP=C:\\\x93\xFA\x96\x7B\\a.ptp\r\nLastOpenedFileIMG=x.png");
    const std::string before = ReadFile(cfg);
    {
        Shell shell(cfg);
        EXPECT_EQ(std::string(shell.frame->LastOpenedProject().utf8_str()),
                  "C:\\\xE6\x97\xA5\xE6\x9C\xAC\\a.ptp");
        EXPECT_EQ(shell.frame->LastOpenedImage(), "x.png");
        shell.frame->SetLastOpenedProject("/changed.ptp");
        shell.CloseFrame();
        EXPECT_TRUE(shell.prompts.questions.empty()) << "the close box asks nothing";
    }
    EXPECT_EQ(ReadFile(cfg), before);
}

TEST(AppCore, QuitReportsAConfigurationThatCannotBeWrittenAndStillQuits) {
    TempDir dir;
    Shell shell(dir.File("missing-folder/Pelthorn3Configure.txt"));
    shell.prompts.yes = true;
    shell.frame->PostMenuCommand(ID_QUIT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->GetFrameMain() == nullptr; }));
    const auto titles = testsupport::ModalTitles();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Warning");
    EXPECT_NE(testsupport::ModalMessages()[0].find("missing-folder"), wxString::npos);
}

// A refused Open, a failed Save and a configuration that Quit cannot write are each told
// in a box and once on standard error, naming the file.
TEST(AppCore, FailedOpenSaveAndQuitAreToldOnStandardErrorOnce) {
    TempDir dir;
    Shell shell(dir.File("missing-folder/Pelthorn3Configure.txt"));
    WriteFile(dir.File("notes.ptp"), "nothing of ours\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(shell.frame->OpenProjectFile(wxString::FromUTF8(dir.File("notes.ptp"))));
    EXPECT_FALSE(shell.frame->SaveProjectTo(wxString::FromUTF8(dir.File("no-folder/scene.ptp"))));
    shell.prompts.yes = true;
    shell.frame->PostMenuCommand(ID_QUIT);
    const bool quit = testsupport::PumpUntil([&] { return shell.core->GetFrameMain() == nullptr; });
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(quit);
    EXPECT_EQ(testsupport::ModalMessages().size(), 3u);
    auto linesWith = [&stderrText](const std::string& what) {
        std::istringstream in(stderrText);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
        return n;
    };
    for (const char* what : {"notes.ptp", "no-folder/scene.ptp", "missing-folder/Pelthorn3Configure.txt"})
        EXPECT_EQ(linesWith(what), 1) << what << " on standard error:\n" << stderrText;
}

TEST(AppCore, UndecodableConfigurationIsReportedNotEmptied) {
    TempDir dir;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    const std::string userText = "LastOpenedFilePTP=/a.ptp\r\n\x81\x20\r\n";
    WriteFile(cfg, userText);
    testing::internal::CaptureStderr();
    Shell shell(cfg);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    // Told once on the terminal too, as every error is.
    EXPECT_NE(stderrText.find("Read Configure Fails" + cfg), std::string::npos) << stderrText;
    const auto titles = testsupport::ModalTitles();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Warning");
    EXPECT_TRUE(testsupport::ModalMessages()[0].StartsWith("Read Configure Fails" +
                                                           wxString::FromUTF8(cfg)));
    EXPECT_EQ(shell.frame->LastOpenedProject(), "None");

    // Quit writes the settings; the file the user had is kept beside them.
    shell.prompts.yes = true;
    shell.frame->PostMenuCommand(ID_QUIT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->GetFrameMain() == nullptr; }));
    EXPECT_EQ(ReadFile(cfg + ".unreadable"), userText);
    EXPECT_NE(ReadFile(cfg).find("LastOpenedFilePTP=None"), std::string::npos);
}

TEST(AppCore, DeletingTheCentralObjectFirstClosesTheFrameSafely) {
    TempDir dir;
    testsupport::ResetModals();
    const size_t windowsBefore = wxTopLevelWindows.GetCount();
    auto* core = new AppCore_cls(dir.File("Pelthorn3Configure.txt"));
    FrameMain_cls* frame = core->GetFrameMain();
    frame->Show();
    // modeless dialogs of the frame open, the timeline painted once
    frame->PostMenuCommand(ID_PREFERENCE);
    frame->PostMenuCommand(ID_LOAD_PARTICLE_DATA);
    frame->PostMenuCommand(ID_PERIODIC_BOUNDARY);
    testsupport::DrainEvents();
    ASSERT_GT(wxTopLevelWindows.GetCount(), windowsBefore + 3);

    // repaints and commands queued for the frame, then the central object goes first
    frame->Refresh();
    frame->PostMenuCommand(ID_UNDO);
    frame->PostMenuCommand(ID_TIME_REFRESH);
    delete core;
    // the frame and every window in it are gone with the models they show, at once
    EXPECT_EQ(GpFrameMain, nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windowsBefore);
    EXPECT_EQ(GpAppCore, nullptr);
    EXPECT_EQ(GpTimeCtrl, nullptr);
    EXPECT_EQ(GpTimeCtrlPanels, nullptr);
    EXPECT_EQ(GpPeriodicBoundary, nullptr);
    // nothing queued reaches a deleted object
    testsupport::DrainEvents();
}

// The central object hides its frame before it deletes it: the last view still binds the
// views' context, and every name made in it is deleted there, none only forgotten.
TEST(AppCore, TeardownDeletesTheViewsNamesWithTheirContextCurrent) {
    TempDir dir;
    testsupport::ResetModals();
    auto* core = new AppCore_cls(dir.File("Pelthorn3Configure.txt"));
    ASSERT_TRUE(testsupport::ShowAndWait(core->GetFrameMain()));
    ViewServices_cls& services = core->GetViewServices();
    const GLShared_cls* gl = services.GL();
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(
        testsupport::WaitFor([gl] { return gl->Names().LiveCount() > 0; }, "names made by the views' first paints"));
    const size_t made = gl->Names().LiveCount() + gl->Names().PendingCount();
    const size_t deletedBefore = gl->Names().DeletedCount(), forgottenBefore = gl->Names().ForgottenCount();
    int releases = 0;
    size_t deleted = 0, forgotten = 0;
    services.glReleased = [&](const GLShared_cls& owner) {
        ++releases;
        deleted = owner.Names().DeletedCount() - deletedBefore;
        forgotten = owner.Names().ForgottenCount() - forgottenBefore;
    };
    delete core;
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(forgotten, 0u) << "names only forgotten, without the context current";
    EXPECT_GE(deleted, made);
    EXPECT_TRUE(testsupport::DrainEvents());
}

// A construction broken at any step leaves no frame, window or program-wide pointer behind,
// and the next central object builds and quits as usual.
TEST(AppCore, AConstructionThatThrowsLeavesNoFrameAndNoPointerToIt) {
    TempDir dir;
    testsupport::ResetModals();
    const size_t windowsBefore = wxTopLevelWindows.GetCount();
    for (const char* step : {"models", "frame", "scene", "end"}) {
        SCOPED_TRACE(step);
        bool reached = false;
        const auto probe = [&](const std::string& at) {
            if (at != step) return;
            reached = true;
            throw std::runtime_error(at);
        };
        EXPECT_THROW(AppCore_cls core(dir.File("Pelthorn3Configure.txt"), nullptr, probe), std::runtime_error);
        EXPECT_TRUE(reached);
        EXPECT_EQ(GpAppCore, nullptr);
        EXPECT_EQ(GpFrameMain, nullptr);
        EXPECT_EQ(wxTopLevelWindows.GetCount(), windowsBefore);
        EXPECT_EQ(GpTimeCtrl, nullptr);
        EXPECT_EQ(GpTimeCtrlPanels, nullptr);
        EXPECT_EQ(GpDataLoader, nullptr);
        EXPECT_EQ(GpDataSequenceSet, nullptr);
        EXPECT_EQ(GpPreference, nullptr);
        EXPECT_EQ(GpPeriodicBoundary, nullptr);
        EXPECT_EQ(GpPovRayCtrl, nullptr);
        for (FilterCtrl_cls* list : GpFilterCtrls) EXPECT_EQ(list, nullptr);
        EXPECT_EQ(GoCommandHistory.Poster(), nullptr);
        testsupport::DrainEvents();  // nothing queued reaches the objects that went
    }
    EXPECT_TRUE(testsupport::ModalMessages().empty());

    Shell shell(dir.File("Pelthorn3Configure.txt"));
    EXPECT_EQ(GpAppCore, shell.core);
    ASSERT_NE(shell.frame, nullptr);
    EXPECT_TRUE(shell.core->WriteConfigFile());
}

namespace {

// An art provider that answers one of the program's icon ids with a 3 x 3 bitmap of its own
// and says when the toolkit deletes it.
class LowestArtProvider : public wxArtProvider {
public:
    explicit LowestArtProvider(bool* gone) : m_gone(gone) {}
    ~LowestArtProvider() override { *m_gone = true; }

protected:
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient&, const wxSize&) override {
        return id == "wxART_KILROY_HERE" ? wxBitmap(3, 3) : wxNullBitmap;
    }

private:
    bool* m_gone;
};

wxSize KilroySize() {
    return wxArtProvider::GetBitmap("wxART_KILROY_HERE", wxART_OTHER, wxDefaultSize).GetSize();
}

}  // namespace

// The central object shows the program's icons while it exists and takes them away when it
// goes, built whole or broken off: two in a row leave the toolkit's art providers as they
// found them, the one below answering again.
TEST(AppCore, TheProgramsIconsComeAndGoWithTheCentralObject) {
    TempDir dir;
    bool lowestGone = false;
    wxArtProvider::Push(new LowestArtProvider(&lowestGone));
    ASSERT_EQ(KilroySize(), wxSize(3, 3));
    {
        Shell shell(dir.File("Pelthorn3Configure.txt"));
        const wxSize icon = KilroySize();
        EXPECT_TRUE(icon.x > 3 && icon.y > 3) << "the program's own icon: " << icon.x << " x " << icon.y;
    }
    EXPECT_EQ(KilroySize(), wxSize(3, 3)) << "the first central object left its icons behind";
    const auto breakAtFrame = [](const std::string& at) {
        if (at == "frame") throw std::runtime_error(at);
    };
    EXPECT_THROW(AppCore_cls core(dir.File("Pelthorn3Configure.txt"), nullptr, breakAtFrame),
                 std::runtime_error);
    EXPECT_EQ(KilroySize(), wxSize(3, 3)) << "a broken construction left its icons behind";
    {
        Shell shell(dir.File("Pelthorn3Configure.txt"));
    }
    // The provider on top is the one pushed here: taking the top away deletes it.
    wxArtProvider::Pop();
    EXPECT_TRUE(lowestGone) << "a central object's art provider is still on the stack";
    for (int i = 0; i < 8 && !lowestGone; ++i) wxArtProvider::Pop();  // leave none of them behind
}

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsNumberItem(int code) {
    return code != CONF_STR;
}

// The numbers of a value text, read the "C" way.
std::vector<double> Numbers(const wxString& text) {
    std::vector<double> out;
    std::istringstream in(std::string(text.utf8_str()));
    in.imbue(std::locale::classic());
    std::string token;
    while (in >> token) out.push_back(std::strtod(token.c_str(), nullptr));
    return out;
}

std::string WithoutLineEnd(const wxString& line) {
    std::string s(line.utf8_str());
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

// Every settings key of every group the configuration and project files hold, walked
// through the program's own section registry: each written line belongs to a listed
// group, no key starts another, every value survives a write and a read, values out of
// range are clamped to their documented range and read back the same, and a file that
// lacks a key leaves its value alone.
TEST(AppCore, EverySettingsKeyOfEveryGroupIsATable) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ConfigSections_cls& sections = shell.core->Sections();
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    time->useTimeRemap.value = true;  // its block is written too
    time->remap->InsertKey(0, 0.5, 40.0);

    const std::vector<ConfigSections_cls::NamedGroup> groups = sections.SettingsGroups();
    std::set<std::string> names;
    for (const auto& g : groups) names.insert(g.name);
    for (const char* expected :
         {"data loader", "frame", "image saver", "time", "draw options", "exposure",
          "data sequence 0", "data sequence 1", "data sequence 2", "data sequence 3",
          "periodic boundary", "stereogram", "preferences mouse", "preferences performance"})
        EXPECT_EQ(names.count(expected), 1u) << expected;

    // Every line written outside a block belongs to a listed group.
    const std::string original = sections.WriteText(true);
    const std::vector<std::string> lines = platform::SplitLines(original);
    bool inBlock = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l == "---TimeRemap" || StartsWith(l, "-ParamGroup=")) {
            inBlock = true;
            continue;
        }
        if (inBlock && !sections.IsProgramLine(l)) continue;  // the block's own lines
        inBlock = false;
        EXPECT_TRUE(sections.IsProgramLine(l)) << "line " << i + 1 << ": " << l;
        if (StartsWith(l, "DataSequence")) ++i;  // its path line
    }

    // Keys: well formed, and none the start of another (nor listed twice).
    std::vector<std::pair<std::string, ConfItem_cls*>> items;
    for (const auto& g : groups)
        for (ConfItem_cls* item : g.group->Items()) items.emplace_back(g.name, item);
    ASSERT_GE(items.size(), 60u);
    for (size_t i = 0; i < items.size(); ++i) {
        const wxString& key = items[i].second->key;
        // The views' "Distortion" and "FisheyeGrid" keys are written without "=".
        const bool bare = key.EndsWith("Distortion") || key.EndsWith("FisheyeGrid");
        EXPECT_TRUE(key.size() > 1 && (bare || key.EndsWith("="))) << items[i].first << ": " << key;
        EXPECT_EQ(key.find_first_of(" \t\r\n"), wxString::npos) << key;
        for (size_t j = 0; j < items.size(); ++j)
            if (i != j) {
                EXPECT_FALSE(items[j].second->key.StartsWith(key))
                    << items[i].first << " " << key << " / " << items[j].first << " "
                    << items[j].second->key;
            }
    }

    // The whole text reads back to the same bytes.
    sections.ReadLines(lines);
    ASSERT_EQ(sections.WriteText(true), original);

    // Documented ranges of values read from a file.
    struct Range {
        const char* key;
        double lo, hi;
    };
    const double big = 4294967295.0;
    const Range ranges[] = {
        {"DataLoadDataType=", SNAPSHOT_BINARY, SNAPSHOT_ASCII},
        {"InterpolateType=", 0, 2},
        {"VariableNumber=", 0, 2},
        {"LoaderLogarithm=", 0, 1},
        {"ImageJpegQuality=", 0, 100},
        {"ImageMultiThrad=", 0, 1},
        {"TimeMaxFrame=", 0, TimeCtrl_cls::kMaxSceneLength},
        {"TimeAnimStep=", 1, big},
        {"TimeAnimInterp=", 1, big},
        {"DownSizing=", 1, 1000},
        {"SortOrder=", 0, 2},
        {"Classify=", 0, 1},
        {"Shadow=", 0, 2},
        {"ExposureGamma=", 0.01f, 1000},
        {"ExposureHueOffset=", -180, 180},
        {"ExposureSaturation=", -100, 100},
        {"PeriodicType=", PERIODIC_NONE, PERIODIC_XYZ},
        {"PeriodicEffect=", PERIODIC_GUESS_VELOCITY, PERIODIC_ZERO_VELOCITY},
        {"StereogramType=", 0, 2},
        {"StereogramEye=", 0, 6},
        {"StereoGramToeInAngle=", 0, 45},
        {"SterogramDualOutput=", 0, 1},
        {"GUI_GYRATION=", PREF_BTN_LEFT, PREF_BTN_NONE},
        {"GUI_ZOOM=", PREF_BTN_LEFT, PREF_BTN_NONE},
        {"GUI_CENTER=", PREF_BTN_LEFT, PREF_BTN_NONE},
        {"GUI_ITEM=", PREF_BTN_LEFT, PREF_BTN_NONE},
        {"GUI_MENU=", PREF_BTN_LEFT, PREF_BTN_NONE},
        {"GUI_HITTEST=", PREF_BTN_LEFT, PREF_BTN_NONE},
        {"GUI_MBUTTON_EMULATE=", PREF_MOD_SHIFT, PREF_MOD_NONE},
        {"PREF_SORT_TYPE=", 0, 3},
        {"PREF_USE_FBO=", 0, 1},
    };
    auto rangeOf = [&](const wxString& key) -> const Range* {
        for (const Range& r : ranges)
            if (key == r.key) return &r;
        return nullptr;
    };
    for (const Range& r : ranges) {
        bool found = false;
        for (const auto& it : items) found = found || it.second->key == r.key;
        EXPECT_TRUE(found) << r.key << " is no longer registered";
    }

    auto read = [&](const std::string& line) { sections.ReadLines({line}); };
    const char* numberProbes[] = {"0",     "1",           "2",    "-1",   "7",   "0.5",
                                  "99999999999", "-99999999999", "1e30", "-1e30", "nan",
                                  "inf",   "abc",         "",     " 3",   "4x"};
    const char* arrayProbes[] = {"1 2 3", "0.5 -0.5 2 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
                                 "abc", "", "1e30 -1e30 nan", "2"};
    const char* stringProbes[] = {"", "a text  with blanks ", "/p/\xC3\xA9t\xC3\xA9.ptp"};
    for (const auto& [group, item] : items) {
        const std::string key(item->key.utf8_str());
        const bool array = item->typeCode == CONF_INTARRAY || item->typeCode == CONF_FLOATARRAY ||
                           item->typeCode == CONF_DOUBLEARRAY || item->typeCode == CONF_BOOLARRAY;
        std::vector<const char*> probes;
        if (!IsNumberItem(item->typeCode))
            probes.assign(std::begin(stringProbes), std::end(stringProbes));
        else if (array)
            probes.assign(std::begin(arrayProbes), std::end(arrayProbes));
        else
            probes.assign(std::begin(numberProbes), std::end(numberProbes));
        for (const char* probe : probes) {
            read(key + probe);
            const wxString written = item->WriteLine();
            if (!IsNumberItem(item->typeCode)) {
                EXPECT_EQ(WithoutLineEnd(written), key + probe) << group;
                continue;
            }
            const std::string w = WithoutLineEnd(written);
            EXPECT_EQ(w.find("nan"), std::string::npos) << group << ": " << key << probe;
            // An infinity comes only from the text that names one (the text an infinite
            // value is written as), and then reads back as it was written.
            if (std::string(probe) != "inf") {
                EXPECT_EQ(w.find("inf"), std::string::npos) << group << ": " << key << probe;
            }
            // what was written reads back the same
            read(w);
            EXPECT_EQ(item->WriteLine(), written) << group << ": " << key << probe;
            if (const Range* r = rangeOf(item->key))
                for (double v : Numbers(item->ValueText())) {
                    EXPECT_GE(v, r->lo) << key << probe;
                    EXPECT_LE(v, r->hi) << key << probe;
                }
            // the time areas are frames of the scene
            for (const ConfItemUINT_cls* area : {&time->workAreaMin, &time->workAreaMax,
                                                 &time->activeAreaMin, &time->activeAreaMax})
                EXPECT_LE(area->value, time->maxFrame.value) << area->key << " after " << key << probe;
        }
    }
    // A file without a key leaves its value as it is. Every other key at a time (in the
    // order of their groups) is set and left out of the whole file read next, so each key
    // left out has the other keys of its group read beside it, and those of all other
    // groups (a file read per key would read the whole file some thousand times).
    for (size_t parity = 0; parity < 2; ++parity) {
        std::vector<size_t> left;
        std::vector<std::string> keys;
        std::vector<wxString> set;
        for (size_t k = parity; k < items.size(); k += 2) {
            const ConfItem_cls* item = items[k].second;
            left.push_back(k);
            keys.emplace_back(item->key.utf8_str());
            read(keys.back() + (IsNumberItem(item->typeCode) ? "1" : "kept"));
        }
        for (size_t k : left) set.push_back(items[k].second->WriteLine());
        std::vector<std::string> without;
        for (const std::string& l : lines)
            if (std::none_of(keys.begin(), keys.end(), [&](const std::string& key) { return StartsWith(l, key); }))
                without.push_back(l);
        sections.ReadLines(without);
        for (size_t i = 0; i < left.size(); ++i)
            EXPECT_EQ(items[left[i]].second->WriteLine(), set[i]) << items[left[i]].first << ": " << keys[i];
    }
    sections.ReadLines(lines);
    EXPECT_EQ(sections.WriteText(true), original);
    // Every read above queued a refresh of the Attrib pages and one of the views, some
    // thousand of each, and all of them would show the same values, those read last: one
    // of each shows them.
    shell.frame->GetEventHandler()->DeletePendingEvents();
    shell.Post(ID_ATTRIB_PAGES_REFRESH);
    shell.Post(ID_APPLY_VIEW_SETTINGS);
}

// Quit replaces the configuration file through a flushed temporary file that keeps the
// file's permissions; a configuration cut inside a block is reported, not half read.
TEST(AppCore, QuitKeepsTheConfigurationsPermissionsAndABrokenOneIsRefused) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    WriteFile(cfg, shelltest::ConfigFile("/old.ptp"));
    fs::permissions(cfg, fs::perms(0600));
    {
        Shell shell(cfg);
        shell.frame->SetLastOpenedProject("/new.ptp");
        shell.prompts.yes = true;
        shell.frame->PostMenuCommand(ID_QUIT);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return shell.core->GetFrameMain() == nullptr; }));
    }
    EXPECT_EQ(ReadFile(cfg), shelltest::ConfigFile("/new.ptp"));
    EXPECT_EQ(fs::status(cfg).permissions(), fs::perms(0600));

    // a remap marker whose block is missing would take every line after it
    WriteFile(cfg, "TimeUseTimeRemap=1\r\n---TimeRemap\n" + shelltest::ConfigFile("/cut.ptp"));
    Shell shell(cfg);
    const auto titles = testsupport::ModalTitles();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Warning");
    EXPECT_NE(testsupport::ModalMessages()[0].find("---TimeRemap"), wxString::npos)
        << testsupport::ModalMessages()[0];
    EXPECT_EQ(shell.frame->LastOpenedProject(), "None");
}

// The three filter lists are project sections: an opened project's filters come into
// the lists of their kinds, and saving writes them back byte for byte; opening another
// project replaces them.
TEST(AppCore, FilterListsAreReadFromAndWrittenToTheProject) {
    TempDir dir;
    const std::string cfg = dir.File("Pelthorn3Configure.txt");
    WriteFile(cfg, shelltest::ConfigFile("/old.ptp"));
    Shell shell(cfg);
    ASSERT_NE(GpFilterCtrls[0], nullptr);
    GpFilterCtrls[0]->AddFilter(FILTER_BOOLEAN, -1, nullptr, nullptr, nullptr, nullptr);
    GpFilterCtrls[0]->AddFilter(FILTER_FILTERING, -1, nullptr, nullptr, nullptr, nullptr);
    GpFilterCtrls[2]->AddFilter(FILTER_DATABOX, -1, nullptr, nullptr, nullptr, nullptr);
    GpFilterCtrls[0]->SetValueByAddress("Boolean00::BorderFactor=", 0.5, 0);
    std::string sections;
    for (int i = 0; i < 3; ++i) sections += GpFilterCtrls[i]->WriteSection();
    const std::string project = dir.File("scene.ptp");
    ASSERT_TRUE(shell.core->WriteConfig(project, true));
    const std::string saved = ReadFile(project);
    EXPECT_NE(saved.find(sections), std::string::npos);

    GpFilterCtrls[0]->DeleteAll();
    GpFilterCtrls[2]->AddFilter(FILTER_COPY, -1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    std::string reread;
    for (int i = 0; i < 3; ++i) reread += GpFilterCtrls[i]->WriteSection();
    EXPECT_EQ(reread, sections);
    EXPECT_EQ(GpFilterCtrls[2]->Count(), 1);  // the CopyBox added before the open is gone
}

TEST(AppCore, SceneDialogsShowTheOpenedProjectWhetherShownOrClosed) {
    // Each dialog shows a value the project holds and the scene did not before the Open:
    // at once when it was shown, and when it is opened again after being closed.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ColorCurveCtrl_cls* curves = shell.core->GetColorCurveControl();
    CameraPathCtrl_cls* camera = shell.core->GetCameraControl();
    ASSERT_TRUE(curves && camera && GpBGColor && GpAppCore->GetCameraPath());
    // The background colour record lives as long as the process: the next test of this
    // process finds it as this one leaves it.
    struct KeepBackground {
        float max = GpBGColor->scalingMax.value;
        ~KeepBackground() { GpBGColor->scalingMax.value = max; }
    } keepBackground;
    curves->SetRecord(GpBGColor);
    auto number = [](wxWindow* w) {
        auto* entry = dynamic_cast<wxTextEntry*>(w);
        double v = -99;
        return entry && entry->GetValue().ToCDouble(&v) ? v : -99.0;
    };
    auto setCamera = [](double x) {
        GbParamUndoEnabled = 0;
        GpAppCore->GetCameraPath()->translate->SetKeyFrame({x, 0.25, 1.5}, true, 0.0);
        GbParamUndoEnabled = 1;
    };
    struct Dialog {
        const char* name;
        int menuId;
        std::function<wxWindow*()> window;
        std::function<double()> shown;
        std::function<void(bool project)> set;  ///< the project's value, or the scene's other one
        DialogControl_cls* control;
        double projectValue;
    };
    const Dialog dialogs[] = {
        {"colour curve editor", ID_COLOR_CURVE_EDITOR, [&] { return static_cast<wxWindow*>(curves->gui); },
         [&] { return number(curves->gui->scalingPanel->GetItemControl(curves->gui->maxItem)); },
         [](bool project) { GpBGColor->scalingMax.value = project ? 5.0f : 1.0f; }, curves, 5.0},
        {"view and camera", ID_VIEW_CAMERA_CONFIG, [&] { return static_cast<wxWindow*>(camera->gui); },
         [&] { return number(camera->gui->camera->GetItemControl(camera->gui->translateItem + 1)); },
         [&](bool project) { setCamera(project ? 2.5 : -1.5); }, camera, 2.5},
    };
    const std::string project = dir.File("p.ptp");
    for (const Dialog& d : dialogs) d.set(true);
    ASSERT_TRUE(shell.core->WriteConfig(project, true));

    for (const Dialog& d : dialogs)
        for (const bool closed : {false, true}) {
            SCOPED_TRACE(std::string(d.name) + (closed ? ", closed meanwhile" : ", shown throughout"));
            shell.Post(d.menuId);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return d.window() && d.window()->IsShown(); }, 20000));
            d.set(false);
            d.control->UpdateGUI(true);
            ASSERT_NE(d.shown(), d.projectValue);
            if (closed) d.window()->Hide();
            ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
            testsupport::DrainEvents();
            if (closed) {
                shell.Post(d.menuId);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return d.window()->IsShown(); }, 20000));
            }
            EXPECT_DOUBLE_EQ(d.shown(), d.projectValue);
            d.window()->Hide();
        }
    GoCommandHistory.Clear();
}

// A number typed in a playback bar's spin and not committed is the closed scene's: an Open
// shows the project's value there, the same as before, and Return then commits nothing new.
TEST(AppCore, ANumberTypedInThePlaybackBarGivesWayToAnOpenedProject) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    ASSERT_TRUE(time && time->playCtrl);
    const std::string project = dir.File("p.ptp");
    ASSERT_TRUE(shell.core->WriteConfig(project, true));
    AtoiSpinCtrl_cls* stepping = time->playCtrl->stepping;
    const int held = time->AnimStep();
    stepping->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == stepping; }, "Stepping to take the keyboard"));
    ASSERT_TRUE(testsupport::DrainEvents());
    stepping->SetSelection(-1, -1);
    wxUIActionSimulator sim;
    sim.Char('7');
    ASSERT_TRUE(testsupport::WaitFor([&] { return stepping->GetTextValue() == "7"; }, "the typed 7"));

    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(stepping->GetTextValue().utf8_string(), std::to_string(held)) << "Stepping after the Open";
    stepping->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == stepping; }, "Stepping to take the keyboard"));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(time->AnimStep(), held) << "Return committed the number typed before the Open";
    GoCommandHistory.Clear();
}

TEST(AppCore, LowerPanelListsTheCameraPathBeforeTheStereogramAndTheLights) {
    testsupport::TempDir dir;
    shelltest::Shell shell(dir.File("Pelthorn3Configure.txt"));
    ParamGUICtrl_cls* params = ParamGUICtrl_cls::Of(shell.core->GetTimeCtrl());
    ASSERT_NE(params, nullptr);
    std::vector<std::string> names;
    for (const ParamGroup_cls* g : params->groups) names.push_back(g->name);
    auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    ASSERT_LT(at("Camera Path"), names.size());
    ASSERT_LT(at("Stereogram"), names.size());
    EXPECT_LT(at("Camera Path"), at("Stereogram"));
    // The seven lights come last, after both.
    EXPECT_EQ(at("Stereogram") + 8, names.size()) << ::testing::PrintToString(names);
}

// A settings read that turns stereo on shows the Distance of Eye track in the lower panel,
// one that turns it off hides it again, and one that leaves stereo as it was leaves the
// track as it was.
TEST(AppCore, ASettingsReadShowsTheDistanceOfEyeTrackOnlyWhileStereoIsOn) {
    testsupport::TempDir dir;
    shelltest::Shell shell(dir.File("Pelthorn3Configure.txt"));
    ConfigSections_cls& sections = shell.core->Sections();
    StereoGram_cls* stereo = shell.core->GetStereoGram();
    ASSERT_TRUE(stereo && stereo->eyeParam->header);
    auto* header = dynamic_cast<wxWindow*>(stereo->eyeParam->header);
    ASSERT_NE(header, nullptr);
    const auto settled = [&](bool shown) {
        return testsupport::WaitFor([&]() -> bool { return header->IsShown() == shown; },
                                    shown ? "the eye track to show" : "the eye track to hide");
    };
    ASSERT_TRUE(settled(false)) << "no eye track while stereo is off";
    for (const char* line : {"StereogramType=1", "StereogramType=2", "StereogramType=0", "StereogramType=0"}) {
        sections.ReadLines({line});
        const bool on = std::string(line) != "StereogramType=0";
        EXPECT_EQ(stereo->StereoOn(), on) << line;
        EXPECT_TRUE(settled(on)) << line;
        EXPECT_EQ(stereo->eyeParam->active != 0, on) << line;
    }
}

// Stereo switched on in the "Stereogram Configure" dialog shows the Distance of Eye track;
// Undo and Redo from the main window take it away and bring it back with the setting.
TEST(AppCore, UndoAndRedoOfTheCameraSettingTakeTheEyeTrackWithThem) {
    testsupport::TempDir dir;
    shelltest::Shell shell(dir.File("Pelthorn3Configure.txt"));
    StereoGram_cls* stereo = shell.core->GetStereoGram();
    StereoGramControl_cls* control = shell.core->GetStereoControl();
    ASSERT_TRUE(stereo && control && stereo->eyeParam->header);
    auto* header = dynamic_cast<wxWindow*>(stereo->eyeParam->header);
    ASSERT_NE(header, nullptr);
    const auto settled = [&](bool shown) {
        return testsupport::WaitFor([&]() -> bool { return header->IsShown() == shown; },
                                    shown ? "the eye track to show" : "the eye track to hide");
    };
    shell.Post(ID_STEREOGRAM_CONFIG);
    ASSERT_TRUE(testsupport::WaitFor([&] { return control->gui && control->gui->IsShownOnScreen(); }, "the dialog"));
    testsupport::DrainEvents();
    GoCommandHistory.Clear();
    auto* combo = dynamic_cast<AtoiComboCtrl_cls*>(control->gui->panel->GetItemControl(0));
    ASSERT_NE(combo, nullptr);
    testsupport::ChooseInCombo(combo, STEREO_OFF_AXIS);
    ASSERT_TRUE(settled(true)) << "chosen in the dialog";
    for (const bool undo : {true, false, true}) {
        shell.Post(undo ? ID_UNDO : ID_REDO);
        EXPECT_EQ(stereo->StereoOn(), !undo);
        EXPECT_TRUE(settled(!undo)) << (undo ? "undo" : "redo");
        EXPECT_EQ(stereo->eyeParam->active != 0, !undo);
    }
    control->gui->Hide();
    GoCommandHistory.Clear();
}

TEST(AppCore, ExportPathToClipboardDeclaresThePathsViewAngle) {
    testsupport::TempDir dir;
    shelltest::Shell shell(dir.File("Pelthorn3Configure.txt"));
    GpAppCore->GetCameraPath()->vAngle.value = 50;
    shell.Post(ID_EXPORT_PATH_CLIPBOARD);
    wxString text;
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    text = data.GetText();
    EXPECT_TRUE(text.StartsWith("#declare t0 = clock;\n")) << text;
    EXPECT_TRUE(text.Contains("\n#declare CameraVAngle = 50;\n")) << text;
    // The template follows and keeps its fallback for a text without the declaration.
    EXPECT_LT(text.Find("#declare CameraVAngle = 50;"), text.Find("#ifndef (CameraVAngle)")) << text;
}

TEST(AppCore, DataDialogsShowWhatUndoAndRedoGiveBack) {
    // A value typed and committed in a modeless data dialog, then Undo and Redo from the
    // main window while the dialog stays open: its entry shows what the setting holds.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    PeriodicBoundaryControl_cls* periodic = shell.core->GetPeriodicBoundaryControl();
    ASSERT_TRUE(periodic && GpDataLoader && GpPeriodicBoundary);
    struct Dialog {
        const char* name;
        int menuId;
        std::function<wxWindow*()> window;
        std::function<wxWindow*()> entry;
        float* setting;
    };
    const Dialog dialogs[] = {
        {"Periodic Boundary", ID_PERIODIC_BOUNDARY, [&] { return static_cast<wxWindow*>(periodic->gui); },
         [&] { return periodic->gui->panel->GetItemControl(periodic->gui->boxSizeFirst); },
         &GpPeriodicBoundary->periodicSize.values[0]},
        {"Data Loader", ID_LOAD_PARTICLE_DATA, [&] { return static_cast<wxWindow*>(GpDataLoader->gui); },
         [&]() -> wxWindow* {
             MultiInputPanel_cls* p = GpDataLoader->gui->settingsPanel;
             for (int i = 0; i < p->GetItemCount(); ++i)
                 if (p->GetItem(i).variable == &GpDataLoader->translate.values[0]) return p->GetItemControl(i);
             return nullptr;
         },
         &GpDataLoader->translate.values[0]},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        shell.Post(d.menuId);
        ASSERT_TRUE(testsupport::WaitFor([&] { return d.window() && d.window()->IsShownOnScreen(); }, "the dialog"));
        testsupport::DrainEvents();
        GoCommandHistory.Clear();
        auto* entry = dynamic_cast<wxTextCtrl*>(d.entry());
        ASSERT_NE(entry, nullptr);
        const float before = *d.setting;
        entry->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the entry to take the focus"));
        testsupport::DrainEvents();
        entry->SelectAll();
        wxUIActionSimulator sim;
        sim.Text("7.5");
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(testsupport::WaitFor([&] { return *d.setting == 7.5f; }, "the commit"));
        ASSERT_NE(before, 7.5f);
        for (const bool undo : {true, false}) {
            SCOPED_TRACE(undo ? "undo" : "redo");
            shell.Post(undo ? ID_UNDO : ID_REDO);
            const float want = undo ? before : 7.5f;
            ASSERT_TRUE(testsupport::WaitFor([&] { return *d.setting == want; }, "the step"));
            EXPECT_TRUE(testsupport::WaitFor(
                [&] { return entry->GetValue() == wxString::FromUTF8(platform::FormatG(want)); }, "the entry to follow"))
                << "it shows " << entry->GetValue();
        }
        d.window()->Hide();
    }
    GoCommandHistory.Clear();
}

// A float or double setting whose line holds a number it cannot hold (beyond a double, a
// float's 1e39, "nan", "inf") keeps the value it had, the default at the start and the
// value before the Open for a project; the other lines of the file are read, and one box
// and one line on standard error name the lines refused.
TEST(AppCore, SettingsLinesHoldingNumbersTheyCannotHoldAreToldAndKeepTheirValue) {
    const char* texts[] = {"1e400", "-1e400", "nan", "inf", "-inf", "1e39"};
    auto boxesNaming = [](const std::string& what) {
        int n = 0;
        for (const wxString& m : testsupport::ModalMessages()) n += m.utf8_string().find(what) != std::string::npos;
        return n;
    };
    auto linesWith = [](const std::string& text, const std::string& what) {
        std::istringstream in(text);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
        return n;
    };
    for (const char* text : texts) {
        const bool floatOnly = std::string(text) == "1e39";  // a double holds it
        {
            SCOPED_TRACE(std::string("configuration file: LoaderScale=") + text);
            TempDir dir;
            const std::string cfg = dir.File("Pelthorn3Configure.txt");
            WriteFile(cfg, std::string("LoaderScale=") + text + "\r\nLoaderScaleValue1=2.5\r\nLastOpenedFileIMG=x.png\r\n");
            testing::internal::CaptureStderr();
            Shell shell(cfg);
            EXPECT_TRUE(testsupport::PumpUntil([] { return !testsupport::ModalMessages().empty(); }));
            testsupport::DrainEvents();
            const std::string err = testing::internal::GetCapturedStderr();
            ASSERT_NE(GpDataLoader, nullptr);
            EXPECT_EQ(GpDataLoader->scale.value, 1.0f) << "the default is not kept";
            EXPECT_EQ(GpDataLoader->scaleValue1.value, 2.5f) << "the line after it was not read";
            EXPECT_EQ(shell.frame->LastOpenedImage(), "x.png");
            EXPECT_EQ(testsupport::ModalMessages().size(), 1u);
            EXPECT_EQ(boxesNaming(std::string("LoaderScale=") + text), 1);
            EXPECT_EQ(boxesNaming(cfg), 1) << "the box does not name the file";
            EXPECT_EQ(linesWith(err, std::string("LoaderScale=") + text), 1) << err;
        }
        {
            SCOPED_TRACE(std::string("project file: ExposureGamma=") + text);
            TempDir dir;
            Shell shell(dir.File("Pelthorn3Configure.txt"));
            ExposureSettings_cls* exposure = shell.core->GetExposureSettings();
            StereoGram_cls* stereo = shell.core->GetStereoGram();
            ASSERT_NE(exposure, nullptr);
            ASSERT_NE(stereo, nullptr);
            exposure->gamma.value = 1.75f;
            stereo->toeInAngle.value = 2.5;
            const std::string project = dir.File("scene.ptp");
            const std::string toeIn = floatOnly ? "3" : text;
            WriteFile(project, std::string("ExposureGamma=") + text + "\r\nStereoGramToeInAngle=" + toeIn +
                                   "\r\nTimeAnimStep=4\r\n");
            testsupport::ResetModals();
            testing::internal::CaptureStderr();
            EXPECT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
            EXPECT_TRUE(testsupport::PumpUntil([] { return !testsupport::ModalMessages().empty(); }));
            testsupport::DrainEvents();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(exposure->gamma.value, 1.75f) << "the value before the Open is not kept";
            EXPECT_EQ(stereo->toeInAngle.value, floatOnly ? 3.0 : 2.5);
            EXPECT_EQ(shell.core->GetTimeCtrl()->AnimStep(), 4) << "the rest of the project was not read";
            EXPECT_EQ(testsupport::ModalMessages().size(), 1u);
            EXPECT_EQ(boxesNaming(std::string("ExposureGamma=") + text), 1);
            EXPECT_EQ(boxesNaming(std::string("StereoGramToeInAngle=") + text), floatOnly ? 0 : 1);
            EXPECT_EQ(boxesNaming(project), 1) << "the box does not name the file";
            EXPECT_EQ(linesWith(err, std::string("ExposureGamma=") + text), 1) << err;
        }
    }
}
