// The "Data Loader" dialog: built once, opening a sequence, the grammar check, Default,
// Ctrl+O and the boundary button's post.
#include "tests/support/GuiTestSupport.h"

#include "data/gui/DataLoaderGUI.h"

#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "common/MenuCommandPoster.h"
#include "common/gui/UserPrompts.h"
#include "data/DataLoader.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

// Records each posted menu command id instead of acting on it, so the Ctrl+O test can compare
// exactly what was posted.
class LoaderPoster : public MenuCommandPoster_cls {
public:
    std::vector<int> ids;
    void PostMenuCommand(int id) override { ids.push_back(id); }
};

// The dialog's questions are answered by script and its loads are recorded rather than read.
// Prompts and `loadData` are set before the dialog is shown so that its first open already uses
// them.
struct LoaderFixture {
    LoaderFixture() {
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        UserPrompts_cls::Install(&prompts);
        loader.loadData = [this](const wxString& p) { loads.push_back(p); };
        ShowDataLoaderDialog(loader, frame, &poster);
        // Read after the show call, because that call is what creates the dialog and stores it in
        // the loader.
        dialog = loader.gui;
    }
    ~LoaderFixture() {
        // Uninstalled first, since `prompts` is a member destroyed right after this body and must
        // not stay installed.
        UserPrompts_cls::Install(nullptr);
        frame->Destroy();  // the dialog goes with its parent
        // wxWidgets destroys top-level windows later, at idle time, so pumping events here
        // actually deletes the frame and its dialog before the next test.
        testsupport::DrainEvents();
    }
    wxFrame* frame;
    testsupport::ScriptedPrompts prompts;
    LoaderPoster poster;
    DataLoader_cls loader;
    std::vector<wxString> loads;
    // Not owned here: the frame owns the dialog.
    DataLoaderGUI_cls* dialog = nullptr;
};

TEST(DataLoaderGUI, BuiltOnceThenShownAgain) {
    LoaderFixture f;
    ASSERT_NE(f.dialog, nullptr);
    EXPECT_EQ(f.dialog->GetTitle(), "Data Loader");
    EXPECT_EQ(f.dialog->GetName(), "dialogBox");
    EXPECT_TRUE(f.dialog->IsShown());
    f.dialog->Hide();
    // A second show must reuse the dialog held in `loader.gui` and show it again, not build a new
    // one.
    ShowDataLoaderDialog(f.loader, f.frame, &f.poster);
    EXPECT_EQ(f.loader.gui, f.dialog);
    EXPECT_TRUE(f.dialog->IsShown());
}

TEST(DataLoaderGUI, OpenFileSequenceLoadsTheChosenFirstFile) {
    LoaderFixture f;
    wxCommandEvent ev;
    // First start: no file yet, the question starts in "./".
    f.prompts.fileAnswer = wxID_CANCEL;
    f.dialog->OnOpenFileSequence(ev);
    ASSERT_EQ(f.prompts.fileQuestions.size(), 1u);
    EXPECT_EQ(f.prompts.fileQuestions[0].message, "Coose first file");
    EXPECT_EQ(f.prompts.fileQuestions[0].directory, "./");
    EXPECT_TRUE(f.loads.empty());
    EXPECT_TRUE(f.dialog->IsShown());

    // With OK, the path goes to `loadData`, is written to the config as `LastOpenedFile`, and the
    // dialog hides.
    f.prompts.fileAnswer = wxID_OK;
    f.prompts.filePath = "/data/run/snap0010.dat";
    f.dialog->OnOpenFileSequence(ev);
    ASSERT_EQ(f.loads.size(), 1u);
    EXPECT_EQ(f.loads[0], "/data/run/snap0010.dat");
    EXPECT_NE(f.loader.WriteConfig().Find("LastOpenedFile=/data/run/snap0010.dat\r\n"), wxNOT_FOUND);
    EXPECT_FALSE(f.dialog->IsShown());

    // The next question starts from the last file.
    f.dialog->OnOpenFileSequence(ev);
    // Three questions so far (cancel, OK, this one), so index 2 is the newest; it splits the last
    // file into its folder and its name.
    ASSERT_EQ(f.prompts.fileQuestions.size(), 3u);
    EXPECT_EQ(f.prompts.fileQuestions[2].directory, "/data/run");
    EXPECT_EQ(f.prompts.fileQuestions[2].fileName, "snap0010.dat");
}

TEST(DataLoaderGUI, BodyWithoutXYZLoadsNothing) {
    LoaderFixture f;
    // The grammar check runs before any file question: no question is asked, nothing loads, and an
    // error box comes up, closed by the scripted modal answer.
    f.dialog->FillList(f.dialog->bodyList, {1, 5}, GrammerBaseGUI_cls::BODY);  // the lists are applied first
    testsupport::SetModalAnswer(wxID_OK);
    wxCommandEvent ev;
    f.prompts.fileAnswer = wxID_OK;
    f.prompts.filePath = "/x/a0000.dat";
    f.dialog->OnOpenFileSequence(ev);
    EXPECT_TRUE(f.prompts.fileQuestions.empty());
    EXPECT_TRUE(f.loads.empty());
    const auto titles = testsupport::ModalTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "Grammer Error");
}

TEST(DataLoaderGUI, DefaultAlwaysResetsTransformsAndListsOnlyOnYes) {
    LoaderFixture f;
    wxCommandEvent ev;
    // Each pass sets the same non-default state first, so the yes pass does not start from the no
    // pass's result.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        f.loader.ReadConfig("LoaderScale=4");
        f.loader.ReadConfig("LoaderLogarithm=1");
        f.loader.ReadConfig("LoaderTranslate=1 2 3");
        f.loader.SetBodyCodes({0, 8});
        f.prompts.yes = yes;
        f.dialog->OnDefault(ev);
        ASSERT_FALSE(f.prompts.questions.empty()) << "Default did not ask";
        EXPECT_EQ(f.prompts.questions.back(), "Inquery|Set to default ?");
        const SnapshotLoadSettings s = f.loader.MakeLoadSettings();
        EXPECT_EQ(s.scale, 1.0f);
        EXPECT_EQ(s.logarithm, 0u);
        EXPECT_EQ(s.translate[1], 0.0f);
        // Body codes return to 0 1 5 6 7 8 only when the user answers yes.
        EXPECT_EQ(s.grammar.bodyCodes, yes ? (std::vector<int>{0, 1, 5, 6, 7, 8}) : (std::vector<int>{0, 8}));
    }
}

TEST(DataLoaderGUI, CtrlOOpensAProject) {
    LoaderFixture f;
    // Ctrl+O, plain O and Ctrl+Shift+O in turn: only the first may post, giving one id.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = 'O';
    key.m_controlDown = true;
    f.dialog->OnKeyDown(key);
    wxKeyEvent plain(wxEVT_CHAR_HOOK);
    plain.m_keyCode = 'O';
    f.dialog->OnKeyDown(plain);
    wxKeyEvent shifted(wxEVT_CHAR_HOOK);
    shifted.m_keyCode = 'O';
    shifted.m_controlDown = true;
    shifted.m_shiftDown = true;
    f.dialog->OnKeyDown(shifted);
    EXPECT_EQ(f.poster.ids, std::vector<int>{6000});
}

}  // namespace
