// The grammar editor inside the "Data Loader" dialog: what the add menus offer for a list's
// state, the 16-code limit, moving and inserting rows, the ASCII columns, and a grammar
// edited through the menus being the one the loader then reads with.
#include "tests/support/GuiTestSupport.h"

#include "data/gui/GrammerBaseGUI.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "common/gui/MultiInputPanel.h"
#include "common/gui/UserPrompts.h"
#include "data/DataLoader.h"
#include "data/GrammerBase.h"
#include "data/ParticleData.h"
#include "data/SnapshotWriter.h"
#include "data/ThreadFileReader.h"
#include "data/gui/DataLoaderGUI.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

namespace {

std::vector<wxString> MenuLabels(const wxMenu* menu) {
    std::vector<wxString> labels;
    if (menu)
        for (const wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(item->GetItemLabelText() + (item->IsEnabled() ? "" : " (off)"));
    return labels;
}

struct GrammerFixture {
    GrammerFixture() {
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        prompts.yes = true;
        prompts.fileAnswer = wxID_OK;
        UserPrompts_cls::Install(&prompts);
        loader.loadData = [this](const wxString& p) { loads.push_back(p); };
        ShowDataLoaderDialog(loader, frame, nullptr);
        dialog = loader.gui;
    }
    ~GrammerFixture() {
        UserPrompts_cls::Install(nullptr);
        frame->Destroy();
        testsupport::DrainEvents();
    }
    void Menu(int id) {
        wxCommandEvent ev(wxEVT_MENU, id);
        dialog->GetEventHandler()->ProcessEvent(ev);
    }
    void Select(wxListCtrl* list, std::vector<long> rows) {
        for (long r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, wxLIST_STATE_SELECTED);
        for (long r : rows) list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    std::vector<long> Selected(wxListCtrl* list) {
        std::vector<long> rows;
        for (long r = 0; r < list->GetItemCount(); ++r)
            if (list->GetItemState(r, wxLIST_STATE_SELECTED)) rows.push_back(r);
        return rows;
    }
    wxFrame* frame;
    testsupport::ScriptedPrompts prompts;
    DataLoader_cls loader;
    std::vector<wxString> loads;
    DataLoaderGUI_cls* dialog = nullptr;
};

std::vector<int> Repeat(int code, int n, std::vector<int> head = {}) {
    for (int k = 0; k < n; ++k) head.push_back(code);
    return head;
}

TEST(GrammerBaseGUI, AddMenusOfferTheCodesTheListLacks) {
    GrammerFixture f;
    struct Case {
        int kind;
        std::vector<int> state;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {GrammerBaseGUI_cls::HEADER, {0, 1}, {2, 3, 4}},
        {GrammerBaseGUI_cls::HEADER, {}, {0, 1, 2, 3, 4}},
        {GrammerBaseGUI_cls::HEADER, {1, 2, 2}, {0, 2, 3, 4}},
        {GrammerBaseGUI_cls::HEADER, Repeat(2, 15), {0, 1, 2, 3, 4}},
        {GrammerBaseGUI_cls::HEADER, Repeat(2, 16), {}},
        {GrammerBaseGUI_cls::BODY, {0, 1, 5, 6, 7, 8}, {2, 3, 4}},
        {GrammerBaseGUI_cls::BODY, {0, 1, 6, 7, 8}, {5, 2, 3, 4}},
        {GrammerBaseGUI_cls::BODY, {}, {0, 1, 5, 6, 7, 8, 2, 3, 4}},
        {GrammerBaseGUI_cls::BODY, {4, 0, 4}, {1, 5, 6, 7, 8, 2, 3, 4}},
        {GrammerBaseGUI_cls::BODY, Repeat(3, 15, {0}), {}},
        {GrammerBaseGUI_cls::BODY, Repeat(3, 14, {0}), {1, 5, 6, 7, 8, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " rows " << c.state.size());
        wxListCtrl* list = c.kind == GrammerBaseGUI_cls::BODY ? f.dialog->bodyList : f.dialog->headerList;
        f.dialog->FillList(list, c.state, c.kind);
        f.dialog->PrepareMenu(c.kind);
        EXPECT_EQ(f.dialog->OfferedCodes(c.kind), c.offered);
        // The menu commands insert only what the menu offers: nothing beyond 16, no second field.
        for (int id = ID_GRAMMER_ADD_DUMMY; id <= ID_GRAMMER_ADD_VALUE1; ++id) f.Menu(id);
        const std::vector<int> after = GrammerBaseGUI_cls::ListCodes(list);
        EXPECT_LE(after.size(), 16u);
        if (c.offered.empty()) {
            EXPECT_EQ(after, c.state);
        }
    }
    // The labels as the user sees them.
    f.dialog->FillList(f.dialog->bodyList, {0}, GrammerBaseGUI_cls::BODY);
    f.dialog->PrepareMenu(GrammerBaseGUI_cls::BODY);
    EXPECT_EQ(f.dialog->bodyAddMenu->FindItem(ID_GRAMMER_ADD_RADIUS)->GetItemLabelText(), "Raius");
    EXPECT_EQ(f.dialog->bodyAddMenu->FindItem(ID_GRAMMER_ADD_XYZ), nullptr);
}

// Where the grammar was last set decides what the unreadable-header box says: a project's
// grammar moved in the dialog and moved back was set in the dialog; shown and applied
// without an edit, it is still the project's.
TEST(GrammerBaseGUI, AGrammarSetBackInTheDialogToTheProjectsWasSetInTheDialog) {
    GrammerFixture f;
    f.loader.linesOrigin = GrammarOrigin::Project;
    ASSERT_TRUE(f.loader.ReadConfig("DataLoadGrammerBody=0 1 5 6"));
    f.dialog->Refill();
    f.dialog->Apply();
    EXPECT_EQ(f.loader.Held().origin, GrammarOrigin::Project);
    f.Select(f.dialog->bodyList, {1});
    f.Menu(ID_GRAMMER_BODY_SWAP_DOWN);
    EXPECT_EQ(f.loader.BodyCodes(), (std::vector<int>{0, 5, 1, 6}));
    EXPECT_EQ(f.loader.Held().origin, GrammarOrigin::ThisSession);
    f.Select(f.dialog->bodyList, {2});
    f.Menu(ID_GRAMMER_BODY_SWAP_UP);
    ASSERT_EQ(f.loader.BodyCodes(), (std::vector<int>{0, 1, 5, 6}));
    EXPECT_EQ(f.loader.Held().origin, GrammarOrigin::ThisSession) << "set back in the dialog";
    // A project read afterwards brings its grammar again.
    ASSERT_TRUE(f.loader.ReadConfig("DataLoadGrammerBody=0 1 5 6"));
    EXPECT_EQ(f.loader.Held().origin, GrammarOrigin::Project);
}

TEST(GrammerBaseGUI, MovedRowsReorderTheCodesAndInsertGoesBeforeTheSelection) {
    GrammerFixture f;
    wxListCtrl* body = f.dialog->bodyList;
    f.dialog->FillList(body, {0, 1, 5, 6}, GrammerBaseGUI_cls::BODY);
    f.Select(body, {1, 2});
    wxCommandEvent down(wxEVT_BUTTON, ID_GRAMMER_BODY_DOWN);
    f.dialog->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(body), (std::vector<int>{0, 6, 1, 5}));
    EXPECT_EQ(f.Selected(body), (std::vector<long>{2, 3}));
    // What the list shows is the grammar held, after every edit.
    EXPECT_EQ(f.loader.BodyCodes(), (std::vector<int>{0, 6, 1, 5}));
    f.Menu(ID_GRAMMER_BODY_SWAP_DOWN);  // the lower one is last: the two swap
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(body), (std::vector<int>{0, 6, 5, 1}));
    EXPECT_EQ(f.loader.BodyCodes(), (std::vector<int>{0, 6, 5, 1}));
    f.Menu(ID_GRAMMER_BODY_SWAP_UP);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(body), (std::vector<int>{0, 5, 1, 6}));
    EXPECT_EQ(f.loader.BodyCodes(), (std::vector<int>{0, 5, 1, 6}));
    EXPECT_EQ(body->GetItemText(1, 1), "Radius");
    EXPECT_EQ(body->GetItemText(1, 3), "4");

    // Rows 2 and 4 selected: the new row goes before row 2, all renumbered from 0.
    f.dialog->FillList(body, {0, 1, 5, 6, 7}, GrammerBaseGUI_cls::BODY);
    f.Select(body, {2, 4});
    f.dialog->PrepareMenu(GrammerBaseGUI_cls::BODY);
    f.Menu(ID_GRAMMER_ADD_DUMMY3);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(body), (std::vector<int>{0, 1, 3, 5, 6, 7}));
    EXPECT_EQ(f.loader.BodyCodes(), (std::vector<int>{0, 1, 3, 5, 6, 7}));
    for (long r = 0; r < body->GetItemCount(); ++r) EXPECT_EQ(body->GetItemText(r, 0), wxString::Format("%ld", r));
    EXPECT_EQ(body->GetItemTextColour(2), wxColour("LIGHT GREY"));
    // The Delete menu removes the selected rows of the current list.
    f.Select(body, {0, 2});
    f.Menu(ID_GRAMMER_DELETE);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(body), (std::vector<int>{1, 5, 6, 7}));
    EXPECT_EQ(f.loader.BodyCodes(), (std::vector<int>{1, 5, 6, 7}));
    // The Delete key in the header list, as typed there.
    f.Select(f.dialog->headerList, {0});
    wxListEvent del(wxEVT_LIST_KEY_DOWN, f.dialog->headerList->GetId());
    del.m_code = WXK_DELETE;
    del.SetEventObject(f.dialog->headerList);
    f.dialog->headerList->GetEventHandler()->ProcessEvent(del);
    EXPECT_EQ(f.loader.HeaderCodes(), (std::vector<int>{1}));
}

TEST(GrammerBaseGUI, RightClickOpensOneMenuTheRowMenuOrBelowTheRowsTheAddMenu) {
    GrammerFixture f;
    std::vector<wxMenu*> popped;
    f.dialog->popupMenu = [&popped](wxMenu* m) { popped.push_back(m); };
    f.dialog->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return f.dialog->IsShownOnScreen(); }));
    testsupport::DrainEvents();
    wxListCtrl* body = f.dialog->bodyList;
    wxListCtrl* header = f.dialog->headerList;
    f.dialog->FillList(header, {}, GrammerBaseGUI_cls::HEADER);  // nothing to click on but the list
    wxRect row;
    ASSERT_TRUE(body->GetItemRect(0, row));
    struct Click {
        wxListCtrl* list;
        wxPoint at;
        int kind;
        bool onRow;
    };
    const Click clicks[] = {
        {body, row.GetPosition() + wxPoint(40, row.height / 2), GrammerBaseGUI_cls::BODY, true},
        {body, wxPoint(60, body->GetClientSize().y - 20), GrammerBaseGUI_cls::BODY, false},
        {header, wxPoint(60, header->GetClientSize().y - 20), GrammerBaseGUI_cls::HEADER, false},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.kind);
        popped.clear();
        wxUIActionSimulator sim;
        EXPECT_TRUE(testsupport::MovePointer(sim, c.list->ClientToScreen(c.at)));
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !popped.empty(); }, 20000));
        testsupport::DrainEvents();
        EXPECT_EQ(f.dialog->currentList, c.kind);
        // One menu a click: a row's whole menu, or below the rows a menu of its own that
        // offers what the whole menu's add-field submenu offers (a submenu cannot pop up).
        wxMenu* add = c.kind == GrammerBaseGUI_cls::BODY ? f.dialog->bodyAddPopup : f.dialog->headerAddPopup;
        wxMenu* whole = c.kind == GrammerBaseGUI_cls::BODY ? f.dialog->bodyMenu : f.dialog->headerMenu;
        EXPECT_EQ(popped, std::vector<wxMenu*>{c.onRow ? whole : add});
        EXPECT_EQ(popped.at(0)->GetParent(), nullptr);
        if (!c.onRow) {
            EXPECT_EQ(MenuLabels(add), MenuLabels(whole->FindItem(ID_GRAMMER_INSERT)->GetSubMenu()));
        }
    }
    // The empty header list gets Time and Number again through its menu.
    f.Menu(ID_GRAMMER_ADD_NUMBER);
    f.Menu(ID_GRAMMER_ADD_TIME);
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(header), (std::vector<int>{1, 0}));
}

TEST(GrammerBaseGUI, AddMenuPopsUpBelowTheRowsAndEscapeClosesIt) {
    GrammerFixture f;  // no seam: the real pop-up menu
    f.dialog->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return f.dialog->IsShownOnScreen(); }));
    testsupport::DrainEvents();
    for (wxListCtrl* list : {static_cast<wxListCtrl*>(f.dialog->bodyList), static_cast<wxListCtrl*>(f.dialog->headerList)}) {
        wxUIActionSimulator sim;
        EXPECT_TRUE(testsupport::MovePointer(sim, list->ClientToScreen(wxPoint(60, list->GetClientSize().y - 20))));
        // The menu waits for the user inside the click's handling: Escape comes from a timer.
        testsupport::PopupMenuDriver escape(testsupport::PressEscape, "the add menu");
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(testsupport::WaitFor([&] { return escape.Closed() == 1; }, "the add menu to open and close"));
        testsupport::DrainEvents();
        EXPECT_TRUE(f.dialog->IsShown());
    }
    // The lists are as they were: Escape added nothing.
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(f.dialog->bodyList), f.loader.BodyCodes());
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(f.dialog->headerList), f.loader.HeaderCodes());
}

TEST(GrammerBaseGUI, AsciiDataTypeShowsDashesInTypeAndByteColumns) {
    GrammerFixture f;
    auto* combo = dynamic_cast<wxComboBox*>(f.dialog->settingsPanel->GetItemControl(0));
    ASSERT_NE(combo, nullptr);
    testsupport::ChooseInCombo(combo, 1);
    EXPECT_EQ(f.loader.dataType.value, SNAPSHOT_ASCII);
    for (wxListCtrl* list : {static_cast<wxListCtrl*>(f.dialog->headerList), static_cast<wxListCtrl*>(f.dialog->bodyList)}) {
        for (long r = 0; r < list->GetItemCount(); ++r) {
            EXPECT_EQ(list->GetItemText(r, 2), "-");
            EXPECT_EQ(list->GetItemText(r, 3), "-");
            EXPECT_NE(list->GetItemText(r, 1), "-");
        }
    }
}

TEST(GrammerBaseGUI, GrammarEditedThroughTheMenusIsWhatTheLoaderReads) {
    GrammerFixture f;
    testsupport::TempDir dir;
    // Header: Dummy*3 before Time and Number. Body: x y z, ID, Value1, Dummy (no velocity).
    f.Select(f.dialog->headerList, {0});
    f.dialog->PrepareMenu(GrammerBaseGUI_cls::HEADER);
    f.Menu(ID_GRAMMER_ADD_DUMMY3);
    f.Select(f.dialog->bodyList, {1, 2, 4});  // Vx Vy Vz, Radius, Type
    wxListEvent del(wxEVT_LIST_KEY_DOWN, f.dialog->bodyList->GetId());
    del.m_code = WXK_DELETE;
    del.SetEventObject(f.dialog->bodyList);
    f.dialog->bodyList->GetEventHandler()->ProcessEvent(del);
    f.Select(f.dialog->bodyList, {});
    f.dialog->PrepareMenu(GrammerBaseGUI_cls::BODY);
    f.Menu(ID_GRAMMER_ADD_DUMMY);
    f.loader.dataType.value = SNAPSHOT_ASCII;

    SnapshotGrammar g;
    g.dataType = SNAPSHOT_ASCII;
    g.headerCodes = {3, 0, 1};
    g.bodyCodes = {0, 6, 8, 2};
    SnapshotParticles ps;
    ps.Resize(3);
    for (int i = 0; i < 3; ++i) {
        ps.position[3 * i] = 1.5f * i;
        ps.id[i] = 40 + i;
        ps.value1[i] = -2.25f * i;
    }
    const std::string file = dir.File("s0000.txt");
    std::string error;
    ASSERT_TRUE(WriteSnapshotFile(file, g, 0.5, ps, error)) << error;

    f.prompts.filePath = wxString::FromUTF8(file.c_str());
    wxCommandEvent open(wxEVT_BUTTON, ID_LOADER_OPEN_SEQUENCE);
    f.dialog->OnOpenFileSequence(open);
    ASSERT_EQ(f.loads.size(), 1u);
    const SnapshotLoadSettings s = f.loader.MakeLoadSettings();
    EXPECT_EQ(s.grammar.headerCodes, g.headerCodes);
    EXPECT_EQ(s.grammar.bodyCodes, g.bodyCodes);
    ParticleData_cls pd;
    ASSERT_TRUE(pd.Load(f.loads[0], s)) << pd.readError;
    ParticleArrays_cls none;
    const SnapshotReadResult r =
        ThreadFileReader_cls::ReadBody(f.loads[0], s, pd.count, pd.arrays ? *pd.arrays : none, 1);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(pd.count, 3);
    EXPECT_EQ(pd.time, 0.5);
    EXPECT_EQ(pd.position[6], 3.0f);
    EXPECT_EQ(pd.id[2], 42);
    EXPECT_EQ(pd.value1[2], -4.5f);
}

}  // namespace

namespace {

// The generic list's window of rows (below its header), which takes the keys.
wxWindow* RowsWindow(wxListCtrl* list) {
    for (wxWindow* child : list->GetChildren())
        if (child->GetPosition().y > 0) return child;
    return list;
}

void TypeKey(wxListCtrl* list, int key) {
    wxWindow* rows = RowsWindow(list);
    wxKeyEvent ev(wxEVT_CHAR);
    ev.m_keyCode = key;
    ev.SetEventObject(rows);
    rows->GetEventHandler()->ProcessEvent(ev);
}

wxListCtrl* ListOf(GrammerFixture& f, int kind) {
    return kind == GrammerBaseGUI_cls::BODY ? static_cast<wxListCtrl*>(f.dialog->bodyList)
                                            : static_cast<wxListCtrl*>(f.dialog->headerList);
}

// Both lists laid out at their shown size, with whole rows in view.
[[nodiscard]] ::testing::AssertionResult ListsShowWholeRows(GrammerFixture& f) {
    for (int kind : {GrammerBaseGUI_cls::HEADER, GrammerBaseGUI_cls::BODY}) {
        wxListCtrl* list = ListOf(f, kind);
        if (!testsupport::PumpUntil([&] { return list->GetCountPerPage() >= GrammerBaseGUI_cls::kMinRows; }))
            return ::testing::AssertionFailure() << "list " << kind << " shows " << list->GetCountPerPage()
                                                 << " whole rows";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(GrammerBaseGUI, KeyInAListWithoutAWholeRowInViewIsLeftUnused) {
    GrammerFixture f;
    ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
    ASSERT_TRUE(ListsShowWholeRows(f));
    for (int kind : {GrammerBaseGUI_cls::HEADER, GrammerBaseGUI_cls::BODY}) {
        SCOPED_TRACE(kind);
        wxListCtrl* list = ListOf(f, kind);
        const std::vector<int> codes = GrammerBaseGUI_cls::ListCodes(list);
        f.Select(list, {1});
        list->SetItemState(1, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);  // the current row
        // Squeezed below its header's height plus one row, as a dialog laid out too small
        // leaves it: keys typed there change nothing (and raise no assertion).
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(0, row));
        list->SetSize(list->GetSize().x, row.y + row.height / 2);
        ASSERT_EQ(list->GetCountPerPage(), 0);
        for (int key : {int(WXK_DOWN), int(WXK_PAGEDOWN), int(WXK_END), int('x')}) TypeKey(list, key);
        EXPECT_EQ(f.Selected(list), std::vector<long>{1});
        EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(list), codes);
        // The dialog lays the list out whole again.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return list->GetCountPerPage() >= GrammerBaseGUI_cls::kMinRows; }));
    }
}

TEST(GrammerBaseGUI, ListsShowAFewWholeRowsWhateverTheLayoutAndFont) {
    GrammerFixture f;
    ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
    ASSERT_TRUE(ListsShowWholeRows(f));
    // The dialog's contents laid out in far less height than they need (as when they grew
    // after the dialog was fitted): the lists are not left squeezed.
    const wxSize size = f.dialog->GetClientSize();
    f.dialog->GetSizer()->SetDimension(wxPoint(0, 0), wxSize(size.x, 150));
    for (int kind : {GrammerBaseGUI_cls::HEADER, GrammerBaseGUI_cls::BODY}) {
        wxListCtrl* list = ListOf(f, kind);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return list->GetCountPerPage() >= GrammerBaseGUI_cls::kMinRows; }))
            << kind << ": " << list->GetCountPerPage() << " rows in view";
    }

    // A large font: the rows are taller, the lists keep as many of them.
    DataLoader_cls loader;
    GrammerBaseGUI_cls editor(&loader);
    wxDialog* dialog = new wxDialog(f.frame, wxID_ANY, "large");
    dialog->SetFont(wxFontInfo(28));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    editor.BuildEditor(dialog, sizer);
    dialog->SetSizerAndFit(sizer);
    dialog->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog->IsShownOnScreen(); }));
    for (wxListCtrl* list : {static_cast<wxListCtrl*>(editor.headerList), static_cast<wxListCtrl*>(editor.bodyList)})
        EXPECT_TRUE(testsupport::PumpUntil([&] { return list->GetCountPerPage() >= GrammerBaseGUI_cls::kMinRows; }))
            << list->GetCountPerPage() << " rows in view";
    dialog->Destroy();
    testsupport::DrainEvents();
}

TEST(GrammerBaseGUI, AClickAfterMovesSelectsOnlyTheClickedRowAndDownMovesOnlyIt) {
    // "ID" clicked and moved up three times with the Up button, then "Radius" clicked: only
    // Radius is selected, and Down moves Radius alone.
    GrammerFixture f;
    ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
    ASSERT_TRUE(ListsShowWholeRows(f));
    wxListCtrl* body = f.dialog->bodyList;
    f.dialog->FillList(body, {0, 1, 5, 6, 7, 8}, GrammerBaseGUI_cls::BODY);
    testsupport::DrainEvents();
    wxUIActionSimulator sim;
    const auto clickRow = [&](long row) -> ::testing::AssertionResult {
        wxRect rect;
        if (!body->GetItemRect(row, rect)) return ::testing::AssertionFailure() << "no row " << row;
        const ::testing::AssertionResult moved =
            testsupport::MovePointer(sim, body->ClientToScreen(rect.GetPosition() + wxPoint(60, rect.height / 2)));
        if (!moved) return moved;
        sim.MouseClick();
        return testsupport::WaitFor([&] { return f.Selected(body) == std::vector<long>{row}; },
                                    "row " + std::to_string(row) + " alone to be selected");
    };
    const auto clickButton = [&](wxButton* button) -> ::testing::AssertionResult {
        const std::vector<int> codes = GrammerBaseGUI_cls::ListCodes(body);
        const ::testing::AssertionResult moved =
            testsupport::MovePointer(sim, button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        if (!moved) return moved;
        sim.MouseClick();
        return testsupport::WaitFor([&] { return GrammerBaseGUI_cls::ListCodes(body) != codes; },
                                    "the button to move the rows");
    };
    ASSERT_EQ(body->GetItemText(3, 1), "ID");
    ASSERT_TRUE(clickRow(3));
    for (int k = 0; k < 3; ++k) {
        testsupport::Pump(600);  // no double click
        ASSERT_TRUE(clickButton(f.dialog->bodyUp));
    }
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(body), (std::vector<int>{6, 0, 1, 5, 7, 8}));
    EXPECT_EQ(f.Selected(body), std::vector<long>{0});
    ASSERT_EQ(body->GetItemText(3, 1), "Radius");
    testsupport::Pump(600);
    EXPECT_TRUE(clickRow(3));
    EXPECT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(f.Selected(body), std::vector<long>{3}) << "only the clicked row";
    testsupport::Pump(600);
    ASSERT_TRUE(clickButton(f.dialog->bodyDown));
    EXPECT_EQ(GrammerBaseGUI_cls::ListCodes(body), (std::vector<int>{6, 0, 1, 7, 5, 8}));
    EXPECT_EQ(f.Selected(body), std::vector<long>{4});
}

// A full list numbers its rows 0 to 15: the number column shows "15" whole, at least as
// wide as the list itself makes a column to fit it (narrower, the list draws "1..." cut short).
TEST(GrammerBaseGUI, RowNumbersOfAFullListShowWhole) {
    GrammerFixture f;
    for (wxListCtrl* list : {static_cast<wxListCtrl*>(f.dialog->headerList), static_cast<wxListCtrl*>(f.dialog->bodyList)}) {
        f.dialog->FillList(list, Repeat(2, GrammerBase_cls::kMaxCodes),
                           list == f.dialog->headerList ? GrammerBaseGUI_cls::HEADER : GrammerBaseGUI_cls::BODY);
        ASSERT_EQ(list->GetItemText(GrammerBase_cls::kMaxCodes - 1, 0), "15");
        const int shown = list->GetColumnWidth(0);
        list->SetColumnWidth(0, wxLIST_AUTOSIZE);
        const int needed = list->GetColumnWidth(0);
        EXPECT_GE(shown, needed) << "the text \"15\" is " << list->GetTextExtent("15").x << " px wide";
    }
}

// A list holding the keyboard tints its current row, and no other: Tab into the list tints its
// first row, Down moves the tint with the current row, Delete of that row leaves the tint on
// the row that is current then, and Tab away takes it off.
TEST(GrammerBaseGUI, TheCurrentRowOfAListHoldingTheKeyboardIsTinted) {
    GrammerFixture f;
    ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
    ASSERT_TRUE(ListsShowWholeRows(f));
    wxListCtrlEX* body = f.dialog->bodyList;
    const auto tinted = [&] {
        std::vector<long> rows;
        for (long r = 0; r < body->GetItemCount(); ++r)
            if (body->GetItemBackgroundColour(r) == body->KeyboardRowColour()) rows.push_back(r);
        return rows;
    };
    const auto current = [&] { return body->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); };
    const auto holds = [&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == body || focus->GetParent() == body);
    };
    ASSERT_NE(body->KeyboardRowColour(), body->GetBackgroundColour());
    EXPECT_EQ(tinted(), std::vector<long>{});

    wxUIActionSimulator sim;
    f.dialog->headDown->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == f.dialog->headDown; }, "the button"));
    sim.Char(WXK_TAB);
    ASSERT_TRUE(testsupport::WaitFor(holds, "Tab to give the body list the keyboard"));
    EXPECT_TRUE(testsupport::WaitFor([&] { return tinted() == std::vector<long>{0}; }, "the first row to be tinted"));

    sim.Char(WXK_DOWN);
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(testsupport::WaitFor([&] { return current() == 2 && tinted() == std::vector<long>{2}; },
                                     "the tint to follow the current row"));

    const int rows = body->GetItemCount();
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(testsupport::WaitFor([&] { return body->GetItemCount() == rows - 1; }, "Delete to take the row out"));
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(tinted(), current() < 0 ? std::vector<long>{} : std::vector<long>{current()});

    sim.Char(WXK_TAB);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !holds(); }, "Tab to move the keyboard on"));
    EXPECT_TRUE(testsupport::WaitFor([&] { return tinted().empty(); }, "the tint to go with the keyboard"));
}

// An empty list holding the keyboard has no row to tint: its inside is tinted whole (pixels
// read back), and is itself again once the keyboard has left.
TEST(GrammerBaseGUI, AnEmptyListHoldingTheKeyboardIsTintedWhole) {
    GrammerFixture f;
    ASSERT_TRUE(testsupport::ShowAndWait(f.dialog));
    ASSERT_TRUE(ListsShowWholeRows(f));
    wxListCtrlEX* header = f.dialog->headerList;
    f.dialog->FillList(header, {}, GrammerBaseGUI_cls::HEADER);
    ASSERT_TRUE(testsupport::DrainEvents());
    ASSERT_EQ(header->GetItemCount(), 0);
    // A spot inside, below the column titles.
    const wxRect list = header->GetScreenRect();
    const wxRect spot(list.x + list.width / 2, list.y + list.height * 2 / 3, 1, 1);
    const auto shows = [&](const wxColour& colour) {
        const wxImage pixel = testsupport::ScreenPixels(spot);
        return std::abs(pixel.GetRed(0, 0) - colour.Red()) + std::abs(pixel.GetGreen(0, 0) - colour.Green()) +
                   std::abs(pixel.GetBlue(0, 0) - colour.Blue()) <=
               6;
    };
    const wxColour own = header->GetBackgroundColour();
    ASSERT_TRUE(testsupport::WaitFor([&] { return shows(own); }, "the empty list to show its own colour"));
    const auto holds = [&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == header || focus->GetParent() == header);
    };

    wxUIActionSimulator sim;
    f.dialog->headUp->SetFocus();
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == f.dialog->headUp; }, "the button"));
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(testsupport::WaitFor(holds, "Shift+Tab to give the empty list the keyboard"));
    EXPECT_TRUE(testsupport::WaitFor([&] { return shows(header->KeyboardRowColour()); }, "the list to be tinted"));

    sim.Char(WXK_TAB);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !holds(); }, "Tab to move the keyboard on"));
    EXPECT_TRUE(testsupport::WaitFor([&] { return shows(own); }, "the tint to go with the keyboard"));
}
