// The "Data Exporter" dialog: Reference and its undo, starting and aborting a run, the
// question for an unnumbered name, "Copy From Loader", and the disabled run without a view.
#include "tests/support/GuiTestSupport.h"

#include "data/gui/DataExporterGUI.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/MenuCommandPoster.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/UserPrompts.h"
#include "data/DataExporter.h"
#include "data/DataLoader.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

// Stands in for the main frame: it records the posted command ids instead of dispatching them, so
// tests can assert what a button started.
class Poster : public MenuCommandPoster_cls {
public:
    std::vector<int> ids;
    void PostMenuCommand(int id) override { ids.push_back(id); }
};

// loader is declared before exporter, so it exists when the exporter is built with its address.
// prompts answers yes and OK so that no dialog waits for a user.
struct Fixture {
    Fixture() : exporter(nullptr, &loader) {
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        prompts.yes = true;
        prompts.fileAnswer = wxID_OK;
        UserPrompts_cls::Install(&prompts);
        ShowDataExporterDialog(exporter, frame, &poster);
        dialog = exporter.gui;
    }
    // Uninstalls the scripted prompts first so later tests see none. Then it destroys the frame
    // and drains events so deferred deletion finishes inside this test.
    ~Fixture() {
        UserPrompts_cls::Install(nullptr);
        frame->Destroy();
        testsupport::DrainEvents();
    }
    wxFrame* frame;
    testsupport::ScriptedPrompts prompts;
    Poster poster;
    DataLoader_cls loader;
    DataExporter_cls exporter;
    DataExporterGUI_cls* dialog = nullptr;
};

TEST(DataExporterGUI, ReferenceTakesTheNumberAndIsUndoable) {
    Fixture f;
    ASSERT_NE(f.dialog, nullptr);
    EXPECT_EQ(f.dialog->GetTitle(), "Data Exporter");
    f.exporter.output.path = "/old/q%03d.dat";
    f.prompts.filePath = "/out/p0005.dat";
    wxCommandEvent ev;
    // Choosing /out/p0005.dat sets the first number to 5 and replaces its four digits with %04d,
    // keeping the width.
    f.dialog->OnReference(ev);
    EXPECT_EQ(f.exporter.initNum.value, 5);
    EXPECT_EQ(f.exporter.output.path, "/out/p%04d.dat");
    // The first name after BeginRun reproduces the chosen reference file.
    f.exporter.BeginRun();
    EXPECT_EQ(f.exporter.NextFileName(), "/out/p0005.dat");
    GoCommandHistory.Undo();
    EXPECT_EQ(f.exporter.output.path, "/old/q%03d.dat");
}

TEST(DataExporterGUI, ExportDataStartsAndAbortsARun) {
    Fixture f;
    wxCommandEvent ev;
    // Without the main view there is no run: the button is disabled and says why.
    EXPECT_FALSE(f.dialog->exportButton->IsEnabled());
    // runAvailable only takes effect once UpdateControls reads the exporter again.
    f.exporter.runAvailable = true;
    f.dialog->UpdateControls();
    ASSERT_TRUE(f.dialog->exportButton->IsEnabled());

    f.exporter.output.path = "/out/frame.dat";  // no number: the question, then "%04d"
    f.dialog->UpdateControls();                  // as the field shows it
    // Declining the question must leave the run unstarted, with nothing posted.
    f.prompts.yes = false;
    f.dialog->OnExportData(ev);
    EXPECT_TRUE(f.poster.ids.empty());
    ASSERT_FALSE(f.prompts.questions.empty());
    EXPECT_EQ(f.prompts.questions.back(), "Sequence Format error|Not Sequence. Append 4-digit tag ?");
    f.prompts.yes = true;
    // Body codes set in the list reach the exporter only when the run starts, as the check below
    // shows.
    f.dialog->FillList(f.dialog->bodyList, {0, 5}, GrammerBaseGUI_cls::BODY);
    f.dialog->OnExportData(ev);
    EXPECT_EQ(f.exporter.output.path, "/out/frame%04d.dat");
    // Starting posts the single id 6058; the second press below adds 6053 and stops the run.
    EXPECT_EQ(f.poster.ids, std::vector<int>{6058});
    EXPECT_EQ(f.exporter.BodyCodes(), (std::vector<int>{0, 5}));  // lists applied at the start
    EXPECT_TRUE(f.exporter.running);
    EXPECT_EQ(f.dialog->exportButton->GetLabel(), "Abort Export");

    f.dialog->OnExportData(ev);  // abort
    EXPECT_EQ(f.poster.ids, (std::vector<int>{6058, 6053}));
    EXPECT_FALSE(f.exporter.running);
    EXPECT_EQ(f.dialog->exportButton->GetLabel(), "Export Data");
}

// Copy From Loader puts the loader's header and body codes into the two lists, in their order.
TEST(DataExporterGUI, CopyFromLoaderShowsTheLoadersLists) {
    Fixture f;
    f.loader.SetHeaderCodes({2, 0, 1});
    f.loader.SetBodyCodes({0, 4, 8});
    wxCommandEvent ev;
    f.dialog->OnCopyFromLoader(ev);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(f.dialog->headerList), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(f.dialog->bodyList), (std::vector<int>{0, 4, 8}));
}


// The main frame's side of the history's update bits: the dialog's refresh (6024).
class RefreshingPoster : public MenuCommandPoster_cls {
public:
    // Defers the dialog refresh with CallAfter, so it runs after the event that triggered it
    // rather than inside it.
    explicit RefreshingPoster(DataExporter_cls& e) : exporter(e) {}
    DataExporter_cls& exporter;
    void PostMenuCommand(int id) override {
        if (id == ID_EXPORTER_DIALOG_REFRESH && exporter.gui)
            exporter.gui->CallAfter([this] { UpdateDataExporterDialog(exporter); });
    }
};

TEST(DataExporterGUI, APatternTypedBeforeAnotherFieldIsCommittedIsTheOneExported) {
    Fixture f;
    RefreshingPoster refresh(f.exporter);
    // Swaps in this test's poster and restores the frame's poster at the end, clearing the history
    // on both sides so no undo entries leak between tests.
    MenuCommandPoster_cls* framePoster = GoCommandHistory.Poster();
    GoCommandHistory.SetPoster(&refresh);
    GoCommandHistory.Clear();
    f.exporter.output.path = "bin%04d.dat";
    f.exporter.runAvailable = true;
    f.dialog->UpdateControls();
    ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
    // Items 3 and 5 of the panel are the initial-number entry and the pattern entry; the check
    // below confirms the pattern one.
    auto* initial = dynamic_cast<wxTextCtrl*>(f.dialog->panel->GetItemControl(3));
    auto* pattern = dynamic_cast<wxTextCtrl*>(f.dialog->panel->GetItemControl(5));
    ASSERT_TRUE(initial && pattern);
    EXPECT_EQ(pattern->GetValue().ToStdString(), "bin%04d.dat");

    wxUIActionSimulator sim;
    // Focus must settle and its events drain before SelectAll, so the typed text replaces the
    // field's content rather than adding to it.
    auto type = [&](wxTextCtrl* entry, const wxString& text) {
        entry->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the entry to take the focus"));
        testsupport::DrainEvents();
        entry->SelectAll();
        sim.Text(text.utf8_str());
        ASSERT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == text; }, "the typed text"));
    };
    // The pattern typed without Return, then 3 and Return in "Initial sequence": its commit
    // refreshes the dialog, and the pattern stays as typed.
    type(pattern, "asc%04d.txt");
    type(initial, "3");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(testsupport::WaitFor([&] { return f.exporter.initNum.value == 3; }, "the first number to be committed"));
    testsupport::DrainEvents();
    EXPECT_EQ(pattern->GetValue().ToStdString(), "asc%04d.txt");
    EXPECT_EQ(f.exporter.output.path.ToStdString(), "bin%04d.dat") << "not committed yet";

    // "Export Data" commits what the fields show before it starts the run.
    const wxRect r = f.dialog->exportButton->GetScreenRect();
    // Clicks the button at its centre with the simulated pointer, so the press goes through the
    // normal focus and click path.
    ASSERT_TRUE(testsupport::MovePointer(sim, wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    sim.MouseClick();
    ASSERT_TRUE(testsupport::WaitFor([&] { return !f.poster.ids.empty(); }, "the run to start"));
    EXPECT_EQ(f.poster.ids, std::vector<int>{6058});
    EXPECT_EQ(f.exporter.output.path.ToStdString(), "asc%04d.txt");
    // A run started from the committed values yields the typed pattern, numbered from 3.
    f.exporter.BeginRun();
    EXPECT_EQ(f.exporter.NextFileName().ToStdString(), "asc0003.txt");
    GoCommandHistory.SetPoster(framePoster);
    GoCommandHistory.Clear();
}

// Spaces in folder and file names must survive typing and Return and reach output.path unchanged.
TEST(DataExporterGUI, BlanksAreTypedIntoTheFileName) {
    Fixture f;
    ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
    auto* pattern = dynamic_cast<wxTextCtrl*>(f.dialog->panel->GetItemControl(5));
    ASSERT_NE(pattern, nullptr);
    const wxString typed = "/tmp/run 2/part %04d.dat";
    pattern->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == pattern; }, "the focus on the file name"));
    testsupport::DrainEvents();
    pattern->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(typed.utf8_str());
    ASSERT_TRUE(testsupport::WaitFor([&] { return pattern->GetValue() == typed; }, "the typed name"))
        << "shown: " << pattern->GetValue();
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(testsupport::WaitFor([&] { return f.exporter.output.path == typed; }, "the name to be committed"));
    // Clears the history so the undo entry of this commit does not reach other tests.
    GoCommandHistory.Clear();
}

TEST(DataExporterGUI, EveryWayOfClosingGivesUpTheTypedPattern) {
    // Typed without Return, then the dialog closed and opened again: it shows the pattern
    // the exporter holds, whichever way it was closed.
    struct Way {
        const char* name;
        std::function<void(DataExporterGUI_cls*)> close;
    };
    const Way ways[] = {
        {"close box",
         [](DataExporterGUI_cls* d) {
             wxCloseEvent close(wxEVT_CLOSE_WINDOW, d->GetId());
             close.SetEventObject(d);
             close.SetCanVeto(true);
             d->GetEventHandler()->ProcessEvent(close);
         }},
        {"Escape", [](DataExporterGUI_cls*) { wxUIActionSimulator().Char(WXK_ESCAPE); }},
        {"hidden by the program", [](DataExporterGUI_cls* d) { d->Hide(); }},
    };
    // Builds a fresh fixture for each way, so each close starts from the same committed pattern.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Fixture f;
        f.exporter.output.path = "bin%04d.dat";
        f.dialog->UpdateControls();
        ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
        auto* pattern = dynamic_cast<wxTextCtrl*>(f.dialog->panel->GetItemControl(5));
        ASSERT_NE(pattern, nullptr);
        pattern->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == pattern; }, "the entry to take the focus"));
        testsupport::DrainEvents();
        pattern->SelectAll();
        wxUIActionSimulator().Text("asc%04d.txt");
        ASSERT_TRUE(testsupport::WaitFor([&] { return pattern->GetValue() == "asc%04d.txt"; }, "the typed text"));

        way.close(f.dialog);
        // Waits until the dialog is hidden, so showing it again really reopens it rather than
        // finding it still up.
        ASSERT_TRUE(testsupport::WaitFor([&] { return !f.dialog->IsShown(); }, "the dialog to close"));
        ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
        EXPECT_EQ(pattern->GetValue().ToStdString(), "bin%04d.dat");
        EXPECT_EQ(f.exporter.output.path.ToStdString(), "bin%04d.dat");
    }
}

}  // namespace
