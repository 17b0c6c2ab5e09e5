// The filter pages in the running program: the Filter menu adds filters whose panels stand
// in list order; Up, Down, Delete and an edit in a panel are each undone and redone exactly
// (panels, names, settings, selection), a colour undone shows on its button; a double click
// on a panel asks nothing; a project read rebuilds the panels, its repeated filter names made
// unique; a Fog filter's density and alpha are listed in the lower panel.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/TabStops.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/gui/TopHalfPanel.h"
#include "common/CommandHistory.h"
#include "common/CommandIds.h"
#include "common/gui/AtoiComboCtrl.h"
#include "common/gui/BitmapPanel.h"
#include "common/gui/MultiInputPanel.h"
#include "common/gui/TextCtrlEX.h"
#include "common/gui/UserPrompts.h"
#include "filters/ColorCurve.h"
#include "filters/FilterBG.h"
#include "filters/FilterBoolean.h"
#include "filters/FilterCtrl.h"
#include "filters/FilterDataBox.h"
#include "filters/FilterFiltering.h"
#include "filters/gui/ColorCurveBtn.h"
#include "filters/gui/FilterPanelPain.h"
#include "timeline/ParamGroup.h"
#include "timeline/ParamViews.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/ParamGroupGUI.h"
#include "timeline/gui/TimeCtrlGUI.h"

using shelltest::Shell;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

std::string Rect(const wxRect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

FilterPanelPain_cls* Page(Shell& shell, int list) { return shell.frame->GetTopPanel()->FilterPage(list); }

/// The header labels of a page's panels in sizer order, and whether the list agrees.
std::string PanelNames(FilterPanelPain_cls* page) {
    std::string s;
    wxSizer* sizer = page->GetSizer();
    for (size_t i = 0; i < sizer->GetItemCount(); ++i) {
        wxWindow* w = sizer->GetItem(i)->GetWindow();
        auto* panel = dynamic_cast<MultiInputPanel_cls*>(w);
        s += (panel && panel->GetItemControl(2) ? panel->GetItemControl(2)->GetLabel().utf8_string() : "?") + ",";
    }
    return s;
}

std::string ListNames(FilterCtrl_cls* list) {
    std::string s;
    for (int i = 0; i < list->Count(); ++i) s += list->GetNode(i)->GetData()->Name() + ",";
    return s;
}

/// Everything a user could see change: the sections, the panels and the selection.
std::string State(Shell& shell, bool withSelection = true) {
    std::string s;
    for (int i = 0; i < 3; ++i) {
        FilterCtrl_cls* list = shell.core->GetFilterCtrl(i);
        s += list->WriteSection() + "panels " + PanelNames(Page(shell, i)) + "\n";
        EXPECT_EQ(PanelNames(Page(shell, i)), ListNames(list)) << "page " << i;
    }
    FilterBase_cls* sel = shell.core->SelectedFilter();
    if (!withSelection) return s;
    s += "selected " + (sel ? sel->GetData()->Name() : std::string("none"));
    return s;
}

/// Where two states part, with some context.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const size_t from = i > 120 ? i - 120 : 0;
    return ":\n  now  ..." + a.substr(from, 160) + "\n  then ..." + b.substr(from, 160);
}

wxColour PanelColour(Shell& shell, FilterBase_cls* f) {
    FilterGUI_cls* g = Page(shell, f->List()->ListIndex())->GUIOf(f);
    return g && g->Panel() ? g->Panel()->GetBackgroundColour() : wxColour();
}

/// Shows page `list` as a click on its tab does, and lets the relayouts it asked for run.
::testing::AssertionResult ShowPage(Shell& shell, int list) {
    shell.frame->GetTopPanel()->FilterBook()->SetSelection(size_t(list));
    FilterPanelPain_cls* page = Page(shell, list);
    return testsupport::WaitFor([&] { return page->IsShownOnScreen() && testsupport::DrainEvents(); },
                                "page " + std::to_string(list) + " on screen");
}

/// What a user would miss on page `list` (shown first): "" when every panel of the list is
/// shown with a size, in list order, each right under the rows of the one above (no rows
/// hidden by its kind or a collapse leave a gap), inside the page's scrolled area, and its
/// header comes into view when the page is scrolled to it.
std::string PageFaults(Shell& shell, int list) {
    FilterPanelPain_cls* page = Page(shell, list);
    FilterCtrl_cls* filters = shell.core->GetFilterCtrl(list);
    std::string faults;
    int virtualWidth = 0, virtualHeight = 0, unitX = 0, unitY = 0;
    page->GetVirtualSize(&virtualWidth, &virtualHeight);
    page->GetScrollPixelsPerUnit(&unitX, &unitY);
    if (int(page->GetSizer()->GetItemCount()) != filters->Count()) faults += "panel count differs from the list; ";
    int expectedTop = 0;
    for (int i = 0; i < filters->Count(); ++i) {
        const std::string name = filters->GetNode(i)->GetData()->Name();
        FilterGUI_cls* gui = page->GUIAt(i);
        MultiInputPanel_cls* panel = gui ? gui->Panel() : nullptr;
        if (!panel) {
            faults += name + " has no panel; ";
            continue;
        }
        if (page->GetSizer()->GetItem(size_t(i))->GetWindow() != panel) faults += name + " out of list order; ";
        if (!panel->IsShown() || panel->GetSize().x <= 0 || panel->GetSize().y <= 0) faults += name + " not shown; ";
        // Where the panel lies in the page's content, whatever the page is scrolled to.
        const int top = page->CalcUnscrolledPosition(panel->GetPosition()).y;
        const int height = panel->GetSize().y;
        const int rows = panel->GetSizer() ? panel->GetSizer()->GetMinSize().y : -1;
        if (panel->GetClientSize().y != rows)
            faults += name + " is " + std::to_string(panel->GetClientSize().y) + " high for rows of " +
                      std::to_string(rows) + "; ";
        if (top != expectedTop)
            faults += name + " starts at " + std::to_string(top) + ", not " + std::to_string(expectedTop) + "; ";
        if (top < 0 || top + height > virtualHeight)
            faults += name + " lies outside the scrolled area of " + std::to_string(virtualHeight) + "; ";
        expectedTop = top + height;
        // Scrolled to it, its header shows inside the page.
        wxWindow* header = panel->GetItemControl(2);
        if (!header || unitY <= 0) continue;
        page->Scroll(0, top / unitY);
        const auto inView = [&] {
            const wxRect visible(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
            return header->IsShownOnScreen() && visible.Contains(header->GetScreenRect());
        };
        if (!testsupport::PumpUntil(inView, 20000)) faults += name + "'s header not in view when scrolled to; ";
    }
    page->Scroll(0, 0);
    return faults;
}

/// The colour dialog of the program chooses `colour` (every other question as the shell's).
struct ColourChoice : shelltest::ScriptedPrompts {
    wxColour colour;
    int PickColour(wxWindow*, const wxColour&, bool, wxColour& chosen) override {
        chosen = colour;
        return wxID_OK;
    }
};

/// The colour shown on the screen in the middle of `w`, read back from the X server.
wxColour ScreenColour(wxWindow* w) {
    const wxSize size = w->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return wxColour();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxClientDC screen(w);
        wxMemoryDC dc(bitmap);
        dc.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(size.x / 2, size.y / 2), image.GetGreen(size.x / 2, size.y / 2),
                    image.GetBlue(size.x / 2, size.y / 2));
}

/// The colour a constant colour record is painted in.
wxColour PaintedColour(const ColorCurve_cls& record) {
    const float* c = record.ConstantColor();
    return wxColour(static_cast<unsigned char>(c[0] * 255), static_cast<unsigned char>(c[1] * 255),
                    static_cast<unsigned char>(c[2] * 255));
}

bool SameColour(const wxColour& a, const wxColour& b) {
    return std::abs(a.Red() - b.Red()) <= 1 && std::abs(a.Green() - b.Green()) <= 1 &&
           std::abs(a.Blue() - b.Blue()) <= 1;
}

}  // namespace

TEST(FilterPages, ColourButtonsShowTheColourAnUndoGaveBack) {
    // Every filter kind with colour buttons: a colour chosen on its button, undone and redone
    // by Edit > Undo and Redo; the swatch on the page shows what the record holds each time.
    struct Case {
        int addId;
        const char* kind;
    };
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ColourChoice colours;
    colours.colour = wxColour(255, 0, 0);
    UserPrompts_cls::Install(&colours);
    for (const Case c : {Case{ID_ADD_GRID, "Grid"}, Case{ID_ADD_FOG, "Fog"}, Case{ID_ADD_BG, "BG"},
                         Case{ID_ADD_OBJECT, "Object"}}) {
        SCOPED_TRACE(c.kind);
        shell.Post(c.addId);
        FilterBase_cls* filter = nullptr;
        for (int l = 0; l < 3; ++l)
            for (int i = 0; i < shell.core->GetFilterCtrl(l)->Count(); ++i)
                if (shell.core->GetFilterCtrl(l)->GetNode(i)->GetData()->Name().rfind(c.kind, 0) == 0)
                    filter = shell.core->GetFilterCtrl(l)->GetNode(i);
        ASSERT_NE(filter, nullptr);
        const int list = filter->List()->ListIndex();
        FilterGUI_cls* gui = Page(shell, list)->GUIOf(filter);
        ASSERT_NE(gui, nullptr);
        MultiInputPanel_cls* panel = gui->Panel();
        if (auto* bg = dynamic_cast<FilterBGData_cls*>(filter->GetData())) {
            // A BG panel shows its colour for the "Color Curve" sky.
            for (int i = 0; i < panel->GetItemCount(); ++i)
                if (panel->GetItem(i).variable == &bg->bgType.value)
                    testsupport::ChooseInCombo(dynamic_cast<AtoiComboCtrl_cls*>(panel->GetItemControl(i)), 2);
            ASSERT_EQ(bg->bgType.value, 2u);
        }
        ColorCurve_cls* record = filter->GetData()->colors[0];
        ColorCurveBtn_cls* button = nullptr;
        for (wxWindow* w : panel->GetChildren())
            if (auto* b = dynamic_cast<ColorCurveBtn_cls*>(w); b && b->Record() == record) button = b;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(ShowPage(shell, list));
        // The page scrolled to the button, the whole button inside the page's visible area.
        FilterPanelPain_cls* page = Page(shell, list);
        int unitX = 0, unitY = 0;
        page->GetScrollPixelsPerUnit(&unitX, &unitY);
        const int top = page->CalcUnscrolledPosition(page->ScreenToClient(button->GetScreenPosition())).y;
        if (unitY > 0) page->Scroll(0, std::max(0, top - 10) / unitY);
        shell.frame->Raise();
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                const wxRect visible(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
                return button->IsShownOnScreen() && visible.Contains(button->GetScreenRect());
            },
            "the colour button in view"));
        const wxColour before = PaintedColour(*record);
        ASSERT_FALSE(SameColour(before, colours.colour));
        ASSERT_TRUE(testsupport::WaitFor([&] { return SameColour(ScreenColour(button), before); }, "the first colour"))
            << "the swatch shows " << ScreenColour(button).GetAsString().utf8_string();

        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.SetEventObject(button);
        click.m_x = button->GetClientSize().x / 2;
        click.m_y = 10;
        button->GetEventHandler()->ProcessEvent(click);
        ASSERT_TRUE(SameColour(PaintedColour(*record), colours.colour));
        EXPECT_TRUE(testsupport::WaitFor([&] { return SameColour(ScreenColour(button), colours.colour); }, "red"));
        shell.Post(ID_UNDO);
        ASSERT_TRUE(SameColour(PaintedColour(*record), before));
        EXPECT_TRUE(testsupport::WaitFor([&] { return SameColour(ScreenColour(button), before); }, "the colour undone"))
            << "the swatch shows " << ScreenColour(button).GetAsString().utf8_string();
        shell.Post(ID_REDO);
        EXPECT_TRUE(testsupport::WaitFor([&] { return SameColour(ScreenColour(button), colours.colour); }, "red redone"));
    }
    UserPrompts_cls::Install(&shell.prompts);
}

TEST(FilterPages, EveryPanelOfEveryPairOfKindsShowsOnItsPage) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    const std::vector<std::vector<int>> kindsOfList = {{ID_ADD_BOOLEAN, ID_ADD_FILTERING},
                                                       {ID_ADD_OBJECT, ID_ADD_GRID, ID_ADD_STICK},
                                                       {ID_ADD_DATABOX, ID_ADD_FOG, ID_ADD_COPYBOX, ID_ADD_BG}};
    for (int list = 0; list < 3; ++list) {
        ASSERT_TRUE(ShowPage(shell, list));
        for (int first : kindsOfList[size_t(list)])
            for (int second : kindsOfList[size_t(list)]) {
                shell.core->DeleteAllFilters();
                shell.Post(first);
                shell.Post(second);
                ASSERT_TRUE(testsupport::DrainEvents());
                const std::string names = ListNames(shell.core->GetFilterCtrl(list));
                ASSERT_EQ(shell.core->GetFilterCtrl(list)->Count(), 2) << names;
                EXPECT_EQ(PageFaults(shell, list), "") << "page " << list << ": " << names;
            }
    }
}

TEST(FilterPages, PanelsStayOnThePageAfterACollapseAResizeAndAReopenedProject) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    ASSERT_TRUE(ShowPage(shell, 1));
    shell.Post(ID_ADD_STICK);
    shell.Post(ID_ADD_OBJECT);
    shell.Post(ID_ADD_GRID);
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(PageFaults(shell, 1), "");
    // The Stick panel collapsed to its header: the Object panel moves up under it.
    FilterGUI_cls* stick = Page(shell, 1)->GUIAt(0);
    ASSERT_NE(stick, nullptr);
    stick->ToggleOpen();
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(PageFaults(shell, 1), "") << "collapsed";
    stick->ToggleOpen();
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(PageFaults(shell, 1), "") << "opened again";
    // The main window made lower and higher again (it keeps the width its column needs).
    for (const int height : {600, 960}) {
        const wxSize before = shell.frame->GetSize();
        shell.frame->SetSize(wxSize(before.x, height));
        ASSERT_TRUE(testsupport::WaitFor([&] { return shell.frame->GetSize() != before; }, "the frame's new size"));
        ASSERT_TRUE(testsupport::DrainEvents());
        EXPECT_EQ(PageFaults(shell, 1), "") << "at a height of " << shell.frame->GetSize().y;
    }
    // Saved and opened again.
    const std::string project = dir.File("scene.ptp");
    ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    shell.core->DeleteAllFilters();
    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    ASSERT_TRUE(testsupport::DrainEvents());
    EXPECT_EQ(ListNames(shell.core->GetFilterCtrl(1)), "Stick00,Object00,Grid00,");
    EXPECT_EQ(PageFaults(shell, 1), "") << "reopened";
}

TEST(FilterPages, EveryEditIsUndoneAndRedoneExactly) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    FilterCtrl_cls* bool0 = shell.core->GetFilterCtrl(0);
    FilterCtrl_cls* world = shell.core->GetFilterCtrl(2);
    std::vector<std::string> states{State(shell)};
    // The menu items of every kind are enabled.
    wxMenuBar* bar = shell.frame->GetMenuBar();
    for (int id : {ID_ADD_BOOLEAN, ID_ADD_FILTERING, ID_ADD_DATABOX, ID_ADD_COPYBOX, ID_ADD_OBJECT, ID_ADD_STICK,
                   ID_ADD_GRID, ID_ADD_FOG, ID_ADD_BG})
        EXPECT_TRUE(bar->FindItem(id)->IsEnabled()) << id;

    for (int id : {ID_ADD_BOOLEAN, ID_ADD_BOOLEAN, ID_ADD_FILTERING, ID_ADD_DATABOX}) {
        shell.Post(id);
        states.push_back(State(shell));
    }
    EXPECT_EQ(ListNames(bool0), "Boolean00,Boolean01,Filtering00,");
    EXPECT_EQ(ListNames(world), "DataBox00,");
    // The new filters' key-framed transforms are listed in the parameter panel, Scale keyed
    // to (1, 1, 1).
    ParamGUICtrl_cls* params = ParamGUICtrl_cls::Of(shell.core->GetTimeCtrl());
    ASSERT_NE(params, nullptr);
    FilterBase_cls* b1 = bool0->GetNode(1);
    EXPECT_NE(std::find(params->groups.begin(), params->groups.end(), b1->GetData()->group), params->groups.end());
    EXPECT_EQ(b1->GetData()->scale->GetValues(GdCurrentTime, -1), (std::vector<double>{1, 1, 1}));

    // Select Boolean01 as a click on its panel does; its panel turns (240, 230, 180).
    shell.core->SelectFilter(b1, true);
    testsupport::DrainEvents();
    EXPECT_EQ(PanelColour(shell, b1), wxColour(240, 230, 180));
    EXPECT_EQ(PanelColour(shell, bool0->GetNode(0)), wxColour(191, 216, 216));
    states.push_back(State(shell));

    // Up, Delete and an edit of BorderFactor in the panel, one step each.
    shell.Post(ID_FILTER_UP);
    EXPECT_EQ(ListNames(bool0), "Boolean01,Boolean00,Filtering00,");
    states.push_back(State(shell));
    shell.Post(ID_FILTER_DOWN);
    EXPECT_EQ(ListNames(bool0), "Boolean00,Boolean01,Filtering00,");
    states.push_back(State(shell));
    shell.Post(ID_FILTER_DOWN);
    EXPECT_EQ(ListNames(bool0), "Boolean00,Filtering00,Boolean01,");
    states.push_back(State(shell));

    FilterGUI_cls* gui = Page(shell, 0)->GUIOf(bool0->GetNode(2));
    ASSERT_NE(gui, nullptr);
    MultiInputPanel_cls* panel = gui->Panel();
    int borderItem = -1;
    auto* boolData = static_cast<FilterBooleanData_cls*>(bool0->GetNode(2)->GetData());
    for (int i = 0; i < panel->GetItemCount(); ++i)
        if (panel->GetItem(i).variable == &boolData->borderFactor.value) borderItem = i;
    ASSERT_GE(borderItem, 0);
    auto* entry = dynamic_cast<wxTextEntry*>(panel->GetItemControl(borderItem));
    ASSERT_NE(entry, nullptr);
    entry->ChangeValue("0.25");
    panel->CommitItems(borderItem, true);
    testsupport::DrainEvents();
    EXPECT_FLOAT_EQ(boolData->borderFactor.value, 0.25f);
    states.push_back(State(shell));

    shell.Post(ID_FILTER_DELETE);
    EXPECT_EQ(ListNames(bool0), "Boolean00,Filtering00,");
    EXPECT_EQ(shell.core->SelectedFilter(), nullptr);
    states.push_back(State(shell));

    // Back through every step, then forward again: each state exactly as it was.
    // The selection is no history step: it is compared where it changes with one (delete).
    for (std::string& st : states) st = st.substr(0, st.rfind("selected "));
    const size_t steps = states.size() - 1;
    for (size_t k = steps; k-- > 0;) {
        if (k == 5) continue;  // the selection is not a history step
        shell.Post(ID_UNDO);
        const std::string now = State(shell, false);
        EXPECT_TRUE(now == states[k]) << "undo to state " << k << FirstDifference(now, states[k]);
    }
    for (size_t k = 1; k <= steps; ++k) {
        if (k == 5) continue;
        shell.Post(ID_REDO);
        const std::string now = State(shell, false);
        EXPECT_TRUE(now == states[k]) << "redo to state " << k << FirstDifference(now, states[k]);
    }
    // Undoing the delete brings the filter back selected, its panel coloured so.
    shell.Post(ID_UNDO);
    FilterBase_cls* back = bool0->FindByName("Boolean01");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(shell.core->SelectedFilter(), back);
    EXPECT_EQ(PanelColour(shell, back), wxColour(240, 230, 180));
    EXPECT_FLOAT_EQ(static_cast<FilterBooleanData_cls*>(back->GetData())->borderFactor.value, 0.25f);
}

TEST(FilterPages, PickIdsSelectWithinTheirListOnly) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_BOOLEAN);
    shell.Post(ID_ADD_DATABOX);
    FilterBase_cls* box = shell.core->GetFilterCtrl(2)->GetNode(0);
    shell.core->SelectFilterById(60, true);
    EXPECT_EQ(shell.core->SelectedFilter(), box);
    // Index 1 of list 0 and index 5 of list 2 do not exist: the selection stays.
    for (int id : {21, 65, 39, 59, 99, 5}) {
        shell.core->SelectFilterById(id, true);
        EXPECT_EQ(shell.core->SelectedFilter(), box) << id;
    }
    shell.core->SelectFilterById(20, false);
    EXPECT_EQ(shell.core->SelectedFilter(), shell.core->GetFilterCtrl(0)->GetNode(0));
    EXPECT_FALSE(box->GetData()->selected);
    // Parameters of the filters are found by registry name (the undo commands' road).
    EXPECT_NE(shell.core->ParamRegistry().FindParamByName("DataBox00 Anchor x"), nullptr);
    EXPECT_EQ(shell.core->ParamRegistry().FindParamByName("DataBox07 Anchor x"), nullptr);
}

TEST(FilterPages, CollapsedPanelsAndProjectsRebuildThePages) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_BOOLEAN);
    shell.Post(ID_ADD_COPYBOX);
    shell.Post(ID_ADD_DATABOX);
    FilterCtrl_cls* bool0 = shell.core->GetFilterCtrl(0);
    FilterGUI_cls* gui = Page(shell, 0)->GUIAt(0);
    ASSERT_NE(gui, nullptr);
    // The open button collapses the rows after the header and is saved as FilterGUIOpen.
    gui->ToggleOpen();
    EXPECT_FALSE(bool0->GetNode(0)->GetData()->filterGUIOpen.value);
    EXPECT_FALSE(gui->Panel()->GetItemControl(4)->IsShown());
    EXPECT_TRUE(gui->Panel()->GetItemControl(2)->IsShown());
    const std::string project = dir.File("scene.ptp");
    ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    const std::string before = State(shell);

    shell.core->DeleteAllFilters();
    EXPECT_EQ(PanelNames(Page(shell, 0)), "");
    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    testsupport::DrainEvents();
    EXPECT_EQ(State(shell), before);
    FilterGUI_cls* reread = Page(shell, 0)->GUIAt(0);
    ASSERT_NE(reread, nullptr);
    EXPECT_FALSE(reread->Panel()->GetItemControl(4)->IsShown()) << "read back collapsed";
    // Saved again, the file is the same byte for byte.
    const std::string again = dir.File("again.ptp");
    ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(again)));
    std::string a = ReadFile(project), b = ReadFile(again);
    // Only the project's own path differs.
    const size_t pa = a.find("LastOpenedFilePTP="), pb = b.find("LastOpenedFilePTP=");
    ASSERT_NE(pa, std::string::npos);
    a.erase(pa, a.find('\n', pa) - pa);
    b.erase(pb, b.find('\n', pb) - pb);
    EXPECT_EQ(a, b);
}

TEST(FilterPages, FiltersOfKindsNotShownAreReportedWhenAProjectIsOpened) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_DATABOX);
    const std::string project = dir.File("scene.ptp");
    ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    std::string text = ReadFile(project);
    const std::string begin = "---FilterCtrl2Begin\n";
    const size_t at = text.find(begin);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + begin.size(),
                "-FilterBegin\nFilterType=9\r\nFilterValid=1\r\nFilterName=Kind9\r\n-FilterEnd\n");
    testsupport::WriteFile(project, text);
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    ASSERT_TRUE(testsupport::PumpUntil([] { return !testsupport::ModalMessages().empty(); }, 20000));
    EXPECT_NE(testsupport::ModalMessages().back().Find("1 filter(s)"), wxNOT_FOUND);
    // The rest of the section was read: the DataBox is back with its panel.
    EXPECT_EQ(ListNames(shell.core->GetFilterCtrl(2)), "DataBox00,");
    EXPECT_EQ(PanelNames(Page(shell, 2)), "DataBox00,");
    // A project without such blocks opens without a word.
    testsupport::ResetModals();
    ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::ModalMessages().empty());
}

// A project merged or edited by hand may hold one filter block three times. Each filter
// opened gets a name of its own, told once; a value typed into the second filter's panel
// changes the second alone (and its undo the second alone); saved and opened again, the
// three keep their names and values apart, and that project opens without a word.
TEST(FilterPages, RepeatedFilterBlocksOfAProjectStayApartThroughAnEditAndASave) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_BOOLEAN);
    const std::string project = dir.File("scene.ptp");
    ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    std::string text = ReadFile(project);
    const size_t from = text.find("-FilterBegin\n");
    const size_t to = text.find("-FilterEnd\n", from);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
    const std::string block = text.substr(from, to + std::string("-FilterEnd\n").size() - from);
    ASSERT_NE(block.find("FilterName=Boolean00\r\n"), std::string::npos) << block;
    text.insert(from, block + block);
    testsupport::WriteFile(project, text);

    FilterCtrl_cls* bool0 = shell.core->GetFilterCtrl(0);
    bool0->DeleteAll();
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);
    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    EXPECT_TRUE(testsupport::PumpUntil([] { return !testsupport::ModalMessages().empty(); }, 20000));
    testsupport::DrainEvents();
    EXPECT_EQ(testsupport::ModalMessages().size(), 1u);
    const wxString told = testsupport::ModalMessages().empty() ? wxString() : testsupport::ModalMessages()[0];
    EXPECT_NE(told.Find("\"Boolean00 (2)\""), wxNOT_FOUND) << told;
    EXPECT_NE(told.Find("\"Boolean00 (3)\""), wxNOT_FOUND) << told;
    const std::string names = "Boolean00,Boolean00 (2),Boolean00 (3),";
    ASSERT_EQ(bool0->Count(), 3);
    EXPECT_EQ(ListNames(bool0), names);
    EXPECT_EQ(PanelNames(Page(shell, 0)), names);

    auto border = [&](int i) { return static_cast<FilterBooleanData_cls*>(bool0->GetNode(i)->GetData())->borderFactor.value; };
    const float before = border(0);
    ASSERT_NE(before, 0.25f);
    FilterGUI_cls* gui = Page(shell, 0)->GUIOf(bool0->GetNode(1));
    ASSERT_NE(gui, nullptr);
    MultiInputPanel_cls* panel = gui->Panel();
    int borderItem = -1;
    for (int i = 0; i < panel->GetItemCount(); ++i)
        if (panel->GetItem(i).variable == &static_cast<FilterBooleanData_cls*>(bool0->GetNode(1)->GetData())->borderFactor.value)
            borderItem = i;
    ASSERT_GE(borderItem, 0);
    auto* entry = dynamic_cast<wxTextEntry*>(panel->GetItemControl(borderItem));
    ASSERT_NE(entry, nullptr);
    entry->ChangeValue("0.25");
    panel->CommitItems(borderItem, true);
    testsupport::DrainEvents();
    EXPECT_EQ(border(0), before);
    EXPECT_EQ(border(1), 0.25f);
    EXPECT_EQ(border(2), before);
    shell.Post(ID_UNDO);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(border(i), before) << "after the undo, filter " << i;
    shell.Post(ID_REDO);
    EXPECT_EQ(border(1), 0.25f);
    EXPECT_EQ(border(0), before);

    ASSERT_TRUE(shell.frame->SaveProjectTo(wxString::FromUTF8(project)));
    bool0->DeleteAll();
    testsupport::ResetModals();
    ASSERT_TRUE(shell.frame->OpenProjectFile(wxString::FromUTF8(project)));
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::ModalMessages().empty());
    ASSERT_EQ(ListNames(bool0), names);
    EXPECT_EQ(PanelNames(Page(shell, 0)), names);
    EXPECT_EQ(border(0), before);
    EXPECT_EQ(border(1), 0.25f);
    EXPECT_EQ(border(2), before);
}

namespace {

wxPoint CentreOf(wxWindow* w) {
    const wxRect r = w->GetScreenRect();
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

/// A click into `entry` through the X server, waited for until the entry has the keyboard.
::testing::AssertionResult ClickInto(wxWindow* entry) {
    wxUIActionSimulator sim;
    if (::testing::AssertionResult moved = testsupport::MovePointer(sim, CentreOf(entry)); !moved) return moved;
    sim.MouseClick();
    return testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the entry to take the keyboard");
}

}  // namespace

TEST(FilterPages, ABooleanPanelFollowsEveryMoveOfTheTimeAndReturnInItKeysNothing) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_BOOLEAN);
    FilterCtrl_cls* bool0 = shell.core->GetFilterCtrl(0);
    ASSERT_EQ(bool0->Count(), 1);
    ParamGroup_cls* translate = bool0->GetNode(0)->GetData()->translate;
    Parameter_cls& y = translate->Component(1);
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    // A scene of 100 frames (the key times are matched at the width of a frame of it).
    time->SetMaxFrame(100);
    const int M = time->MaxFrame();
    // Translate y keyed 0 at frame 0 and 1.5 at frame 5.
    GbParamUndoEnabled = 0;
    y.SetTimeDependentValue(true);
    y.SetKeyAt(0.0, 0.0, 0, 0);
    y.SetKeyAt(5.0 / M, 1.5, 0, 0);
    GbParamUndoEnabled = 1;
    GoCommandHistory.Clear();
    ASSERT_EQ(y.GetKeyCount(), 2);
    const int xKeys = translate->Component(0).GetKeyCount(), zKeys = translate->Component(2).GetKeyCount();
    ASSERT_TRUE(ShowPage(shell, 0));

    MultiInputPanel_cls* panel = Page(shell, 0)->GUIOf(bool0->GetNode(0))->Panel();
    AtofTextCtrl_cls* ty = nullptr;
    for (int i = 0; i < panel->GetItemCount(); ++i)
        if (panel->GetItem(i).variable == &y.cachedValue) ty = dynamic_cast<AtofTextCtrl_cls*>(panel->GetItemControl(i));
    ASSERT_NE(ty, nullptr);
    TimelinePanels_cls* timeline = time->panels;
    ASSERT_NE(timeline, nullptr);
    TimeCtrlGUI_cls* slider = timeline->slider;
    auto sliderPoint = [&](int frame) {
        slider->width = slider->GetClientSize().x;
        slider->FrameToPixel(float(frame), float(frame), int(time->activeAreaMin.value), int(time->activeAreaMax.value));
        return slider->ClientToScreen(wxPoint(slider->pixel1, slider->GetClientSize().y / 2));
    };

    struct Case {
        const char* how;
        int frame;
    };
    const Case cases[] = {{"slider", 2}, {"frame entry", 3}, {"undo", 2}, {"redo", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string how = c.how;
        wxUIActionSimulator sim;
        if (how == "slider") {
            // The cursor dragged from the current frame to frame c.frame; the slider takes
            // the press on the cursor where its last paint put it.
            const wxPoint from = sliderPoint(time->Frame());
            slider->Refresh(false);
            ASSERT_TRUE(testsupport::WaitFor([&] { return slider->ClientToScreen(wxPoint(slider->cursorPixel, 0)).x == from.x; },
                                             "the slider to paint its cursor"));
            ASSERT_TRUE(testsupport::MovePointer(sim, from));
            sim.MouseDown();
            ASSERT_TRUE(testsupport::WaitFor([&] { return slider->HasCapture(); }, "the slider to take the press"));
            ASSERT_TRUE(testsupport::MovePointer(sim, sliderPoint(c.frame) + wxSize(0, 1)));
            ASSERT_TRUE(testsupport::MovePointer(sim, sliderPoint(c.frame)));
            sim.MouseUp();
            ASSERT_TRUE(testsupport::WaitFor([&] { return !slider->HasCapture(); }, "the slider to take the release"));
        } else if (how == "frame entry") {
            ASSERT_TRUE(ClickInto(timeline->entry->frameEntry));
            timeline->entry->frameEntry->SelectAll();
            sim.Text(std::to_string(c.frame).c_str());
            sim.Char(WXK_RETURN);
        } else {
            shell.Post(how == "undo" ? ID_UNDO : ID_REDO);
        }
        ASSERT_TRUE(testsupport::WaitFor([&] { return time->Frame() == c.frame; }, "the time to move"));
        // The panel shows the value of the new time, as the lower panel does.
        const double expected = y.Evaluate(double(c.frame) / M, -1);
        ASSERT_GT(expected, 0.0);
        ASSERT_LT(expected, 1.5);
        EXPECT_TRUE(testsupport::WaitFor([&] { return ty->GetDouble() == expected; },
                                         "T y to show frame " + std::to_string(c.frame) + "'s value"))
            << "it shows " << ty->GetValue() << ", not " << expected;

        // Return in T y with nothing typed keys nothing: the curve stays as it was.
        ASSERT_TRUE(ClickInto(ty));
        sim.Char(WXK_RETURN);
        testsupport::DrainEvents();
        EXPECT_EQ(y.GetKeyCount(), 2);
        EXPECT_EQ(translate->Component(0).GetKeyCount(), xKeys);
        EXPECT_EQ(translate->Component(2).GetKeyCount(), zKeys);
        EXPECT_DOUBLE_EQ(y.Evaluate(double(c.frame) / M, -1), expected);
    }
}

TEST(FilterPages, ADoubleClickOnAPanelSelectsItAndAsksNothing) {
    // A double click on a panel's background (as a quick triple click near a field ends):
    // the press selects the filter; no question opens, and the name, the panel's header and
    // the history stay as they were.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_BOOLEAN);
    FilterCtrl_cls* bool0 = shell.core->GetFilterCtrl(0);
    ASSERT_EQ(bool0->Count(), 1);
    FilterBase_cls* f = bool0->GetNode(0);
    ASSERT_TRUE(ShowPage(shell, 0));
    MultiInputPanel_cls* panel = Page(shell, 0)->GUIOf(f)->Panel();
    // A spot of the panel's own background: inside it, outside every control, and clear of
    // the right and bottom edges of what holds it, where the toolkit lays its overlay scroll
    // bars over the page; shown for a moment after the pointer moves, they take the clicks.
    const auto clearOfScrollBars = [&](const wxPoint& at) {
        const wxPoint screen = panel->ClientToScreen(at);
        for (wxWindow* w = panel->GetParent(); w && !w->IsTopLevel(); w = w->GetParent()) {
            const wxPoint origin = w->ClientToScreen(wxPoint(0, 0));
            const wxSize client = w->GetClientSize();
            if (screen.x > origin.x + client.x - 24 || screen.y > origin.y + client.y - 24) return false;
        }
        return true;
    };
    wxPoint spot(-1, -1);
    const wxSize size = panel->GetClientSize();
    for (int y = 2; y < size.y - 2 && spot.x < 0; y += 2)
        for (int x = size.x - 3; x > 2 && spot.x < 0; x -= 2) {
            bool onControl = false;
            for (wxWindow* child : panel->GetChildren())
                onControl = onControl || (child->IsShown() && child->GetRect().Inflate(2).Contains(x, y));
            if (!onControl && clearOfScrollBars(wxPoint(x, y))) spot = wxPoint(x, y);
        }
    ASSERT_GE(spot.x, 0) << "the panel shows no background";
    shell.core->SelectFilter(nullptr, true);
    testsupport::DrainEvents();
    const uint32_t steps = GoCommandHistory.Cursor();
    testsupport::ResetModals();

    wxUIActionSimulator sim;
    ASSERT_TRUE(testsupport::MovePointer(sim, panel->ClientToScreen(spot)));
    sim.MouseDblClick();
    ASSERT_TRUE(testsupport::WaitFor([&] { return shell.core->SelectedFilter() == f; }, "the press to select the filter"));
    EXPECT_TRUE(testsupport::DrainEvents());
    EXPECT_TRUE(testsupport::ModalTitles().empty()) << testsupport::ModalTitles().front();
    EXPECT_EQ(f->GetData()->Name(), "Boolean00");
    EXPECT_EQ(PanelNames(Page(shell, 0)), "Boolean00,");
    EXPECT_EQ(GoCommandHistory.Cursor(), steps);
}

TEST(FilterPages, AFogFiltersDensityAndAlphaAreListedInTheLowerPanel) {
    // As the Boolean, Object, DataBox and Grid groups are: the Fog filter's group shows in
    // the lower panel with its density and alpha rows; a density typed on its page is keyed
    // there, and the group goes and comes back with the filter.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_FOG);
    FilterCtrl_cls* world = shell.core->GetFilterCtrl(2);
    ASSERT_EQ(world->Count(), 1);
    FilterData_cls* data = world->GetNode(0)->GetData();
    ParamGUICtrl_cls* params = ParamGUICtrl_cls::Of(shell.core->GetTimeCtrl());
    ASSERT_NE(params, nullptr);
    ASSERT_NE(data->group, nullptr);
    ASSERT_EQ(data->group->children.size(), 1u);
    ParamGroup_cls* fog = data->group->children[0];
    ASSERT_EQ(fog->ComponentCount(), 2);
    const auto listed = [&] {
        auto* top = dynamic_cast<wxWindow*>(data->group->header);
        auto* head = dynamic_cast<wxWindow*>(fog->header);
        if (!top || !head || !top->IsShownOnScreen() || !head->IsShownOnScreen() || fog->rows.size() != 2u) return false;
        for (ParamRowView_cls* r : fog->rows)
            if (!dynamic_cast<wxWindow*>(r) || !dynamic_cast<wxWindow*>(r)->IsShownOnScreen()) return false;
        return true;
    };
    // Listed folded, as every filter's group: the folders of the group and of its density
    // and alpha opened as clicks on them do, each once it shows.
    const auto openFolders = [&]() -> ::testing::AssertionResult {
        for (ParamGroup_cls* g : {data->group, data->group->children[0]}) {
            const ::testing::AssertionResult shown = testsupport::WaitFor(
                [&] { return g->header && dynamic_cast<wxWindow*>(g->header)->IsShownOnScreen(); },
                "the header of " + g->displayName + " in the lower panel");
            if (!shown) return shown;
            BitmapPanel_cls* folder = dynamic_cast<ParamGroupGUI_cls*>(g->header)->folderButton;
            for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                wxMouseEvent e(type);
                e.SetEventObject(folder);
                folder->GetEventHandler()->ProcessEvent(e);
            }
        }
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(openFolders());
    EXPECT_TRUE(testsupport::WaitFor(listed, "the Fog group's density and alpha rows in the lower panel"));
    EXPECT_EQ(data->group->displayName, "Fog00");

    // The density typed on the filter's page is keyed at the current time.
    ASSERT_TRUE(ShowPage(shell, 2));
    MultiInputPanel_cls* panel = Page(shell, 2)->GUIOf(world->GetNode(0))->Panel();
    int density = -1;
    for (int i = 0; i < panel->GetItemCount(); ++i)
        if (panel->GetItem(i).variable == &fog->Component(0).cachedValue) density = i;
    ASSERT_GE(density, 0);
    dynamic_cast<wxTextEntry*>(panel->GetItemControl(density))->ChangeValue("0.25");
    panel->CommitItems(density, true);
    testsupport::DrainEvents();
    EXPECT_DOUBLE_EQ(fog->GetValues(GdCurrentTime, 0)[0], 0.25);

    // Deleted and brought back by undo: listed again.
    world->SelectFilter(world->GetNode(0));
    shell.Post(ID_FILTER_DELETE);
    ASSERT_EQ(world->Count(), 0);
    shell.Post(ID_UNDO);
    ASSERT_EQ(world->Count(), 1);
    data = world->GetNode(0)->GetData();
    fog = data->group->children[0];
    ASSERT_TRUE(openFolders());
    EXPECT_TRUE(testsupport::WaitFor(listed, "the Fog group's rows back in the lower panel"));
    EXPECT_DOUBLE_EQ(fog->GetValues(GdCurrentTime, 0)[0], 0.25);
}

TEST(FilterPages, NumbersAFilterCannotHoldAreRefusedAtItsField) {
    // The Fog filter's density typed on its page: a number no double holds, "nan" or "inf"
    // leaves the density's curve as it was, the field shows its value again, one message
    // says so, and nothing is added to the history.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_FOG);
    FilterCtrl_cls* world = shell.core->GetFilterCtrl(2);
    ASSERT_EQ(world->Count(), 1);
    ParamGroup_cls* fog = world->GetNode(0)->GetData()->group->children[0];
    ASSERT_TRUE(ShowPage(shell, 2));
    MultiInputPanel_cls* panel = Page(shell, 2)->GUIOf(world->GetNode(0))->Panel();
    int density = -1;
    for (int i = 0; i < panel->GetItemCount(); ++i)
        if (panel->GetItem(i).variable == &fog->Component(0).cachedValue) density = i;
    ASSERT_GE(density, 0);
    auto* entry = dynamic_cast<wxTextEntry*>(panel->GetItemControl(density));
    ASSERT_NE(entry, nullptr);
    const std::string before = fog->Component(0).WriteText();
    const wxString held = entry->GetValue();
    const size_t steps = GoCommandHistory.Size();
    testsupport::SetModalAnswer(wxID_OK);
    for (const char* text : {"1e400", "-1e400", "nan", "inf"}) {
        testsupport::ResetModals();
        entry->ChangeValue(text);
        panel->CommitItems(density, true);
        testsupport::DrainEvents();
        EXPECT_EQ(fog->Component(0).WriteText(), before) << text;
        EXPECT_EQ(entry->GetValue(), held) << text;
        EXPECT_EQ(testsupport::ModalMessages().size(), 1u) << text;
        EXPECT_EQ(GoCommandHistory.Size(), steps) << text;
    }
    testsupport::ResetModals();
}

TEST(FilterPages, TextTypedInAnObjectPanelGoesWhenTheTimeMovesAndReturnKeysNothing) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shell.Post(ID_ADD_OBJECT);
    FilterBase_cls* object = nullptr;
    for (int l = 0; l < 3; ++l)
        if (shell.core->GetFilterCtrl(l)->Count() == 1) object = shell.core->GetFilterCtrl(l)->GetNode(0);
    ASSERT_NE(object, nullptr);
    ParamGroup_cls* translate = object->GetData()->translate;
    Parameter_cls& x = translate->Component(0);
    TimeCtrl_cls* time = shell.core->GetTimeCtrl();
    time->SetMaxFrame(100);
    const int M = time->MaxFrame();
    // Translate x keyed 4 at frame 0, 9 at frame 6 and 0 at frame 10.
    GbParamUndoEnabled = 0;
    x.SetTimeDependentValue(true);
    x.SetKeyAt(0.0, 4.0, 0, 0);
    x.SetKeyAt(6.0 / M, 9.0, 0, 0);
    x.SetKeyAt(10.0 / M, 0.0, 0, 0);
    GbParamUndoEnabled = 1;
    ASSERT_EQ(x.GetKeyCount(), 3);
    ASSERT_TRUE(ShowPage(shell, object->List()->ListIndex()));
    MultiInputPanel_cls* panel = Page(shell, object->List()->ListIndex())->GUIOf(object)->Panel();
    AtofTextCtrl_cls* tx = nullptr;
    for (int i = 0; i < panel->GetItemCount(); ++i)
        if (panel->GetItem(i).variable == &x.cachedValue) tx = dynamic_cast<AtofTextCtrl_cls*>(panel->GetItemControl(i));
    ASSERT_NE(tx, nullptr);
    time->SetFrameUndoable(6, -1);
    ASSERT_TRUE(testsupport::WaitFor([&] { return tx->GetValue() == "9"; }, "T x to show frame 6's value"));
    GoCommandHistory.Clear();
    const double at7 = x.Evaluate(7.0 / M, -1);
    ASSERT_NE(at7, 9.0);

    struct Case {
        const char* how;
        int frame;  // where the road leaves the time
    };
    // 3 typed at frame 6, then the time moves to frame 7; 3 typed at frame 7, then an undo
    // takes the time back to frame 6.
    const Case cases[] = {{"step", 7}, {"undo", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        wxUIActionSimulator sim;
        ASSERT_TRUE(ClickInto(tx));
        tx->SelectAll();
        sim.Text("3");
        ASSERT_TRUE(testsupport::WaitFor([&] { return tx->GetValue() == "3"; }, "the typed 3"));
        if (std::string(c.how) == "step")
            time->SetFrameUndoable(7, -1);
        else
            shell.Post(ID_UNDO);
        ASSERT_TRUE(testsupport::WaitFor([&] { return time->Frame() == c.frame; }, "the time to move"));
        const double expected = x.Evaluate(double(c.frame) / M, -1);
        EXPECT_TRUE(testsupport::WaitFor([&] { return tx->GetDouble() == expected; },
                                         "T x to show frame " + std::to_string(c.frame) + "'s value"))
            << "it shows " << tx->GetValue();

        // Escape shows the value of the frame shown, and Return then keys nothing.
        ASSERT_TRUE(ClickInto(tx));
        sim.Char(WXK_ESCAPE);
        testsupport::DrainEvents();
        EXPECT_EQ(tx->GetDouble(), expected) << "it shows " << tx->GetValue();
        sim.Char(WXK_RETURN);
        testsupport::DrainEvents();
        EXPECT_EQ(x.GetKeyCount(), 3);
        EXPECT_DOUBLE_EQ(x.Evaluate(7.0 / M, -1), at7);
        EXPECT_DOUBLE_EQ(x.Evaluate(6.0 / M, -1), 9.0);
    }
}

// The Filtering filter's particle list typed in its panel is an undo step like any edit:
// undo and redo of it and of the filter's creation give back the text the filter had.
TEST(FilterPages, AParticleListTypedIsOneUndoStepAndARedoneFilterGetsItBack) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    FilterCtrl_cls* bool0 = shell.core->GetFilterCtrl(0);
    const std::string empty = State(shell, false);
    shell.Post(ID_ADD_FILTERING);
    ASSERT_EQ(ListNames(bool0), "Filtering00,");
    const std::string made = State(shell, false);
    auto text = [&]() -> wxString {
        FilterBase_cls* f = bool0->FindByName("Filtering00");
        return f ? static_cast<FilterFilteringData_cls*>(f->GetData())->filteringString.Value() : wxString("(none)");
    };
    ASSERT_EQ(text(), "0");
    MultiInputPanel_cls* panel = Page(shell, 0)->GUIOf(bool0->GetNode(0))->Panel();
    auto* data = static_cast<FilterFilteringData_cls*>(bool0->GetNode(0)->GetData());
    int listItem = -1;
    for (int i = 0; i < panel->GetItemCount(); ++i)
        if (panel->GetItem(i).variable == &data->filteringString.text) listItem = i;
    ASSERT_GE(listItem, 0);
    auto* entry = dynamic_cast<wxTextEntry*>(panel->GetItemControl(listItem));
    ASSERT_NE(entry, nullptr);
    entry->ChangeValue("1-3, 9");
    panel->CommitItems(listItem, true);
    testsupport::DrainEvents();
    ASSERT_EQ(text(), "1-3, 9");
    const std::string typed = State(shell, false);

    const struct {
        int id;
        const std::string& state;
        const char* what;
    } steps[] = {
        {ID_UNDO, made, "undo of the typing"},     {ID_UNDO, empty, "undo of the creation"},
        {ID_REDO, made, "redo of the creation"}, {ID_REDO, typed, "redo of the typing"},
        {ID_UNDO, made, "undo of the typing again"},
    };
    for (const auto& step : steps) {
        shell.Post(step.id);
        const std::string now = State(shell, false);
        EXPECT_TRUE(now == step.state) << step.what << FirstDifference(now, step.state);
    }
    GoCommandHistory.Redo();
    testsupport::DrainEvents();
    EXPECT_EQ(text(), "1-3, 9");
    // The panel of the filter made again shows the text it holds.
    MultiInputPanel_cls* again = Page(shell, 0)->GUIOf(bool0->GetNode(0))->Panel();
    auto* shown = dynamic_cast<wxTextEntry*>(again->GetItemControl(listItem));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetValue(), "1-3, 9");
}

TEST(FilterPages, PathsAndListsTypedInAFilterPanelKeepTheirBlanks) {
    // Every text entry of a filter panel holds a path or a particle list: Space types a
    // blank there instead of committing. Typed for real without Return and taken back with
    // Escape, so nothing is read.
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    const int kinds[] = {ID_ADD_FILTERING, ID_ADD_OBJECT, ID_ADD_STICK, ID_ADD_BG};
    for (int kind : kinds) shell.Post(kind);
    ASSERT_TRUE(testsupport::DrainEvents());
    int entries = 0;
    for (int list = 0; list < 3; ++list) {
        FilterCtrl_cls* filters = shell.core->GetFilterCtrl(list);
        for (int n = 0; n < filters->Count(); ++n) {
            FilterBase_cls* filter = filters->GetNode(n);
            ASSERT_TRUE(ShowPage(shell, list));
            MultiInputPanel_cls* panel = Page(shell, list)->GUIOf(filter)->Panel();
            for (int i = 0; i < panel->GetItemCount(); ++i) {
                if (panel->GetItem(i).kind != MI_STRING_TEXT) continue;
                auto* entry = dynamic_cast<wxTextCtrl*>(panel->GetItemControl(i));
                ASSERT_NE(entry, nullptr);
                SCOPED_TRACE(filter->GetData()->Name() + " item " + std::to_string(i));
                ++entries;
                const wxString* variable = static_cast<wxString*>(panel->GetItem(i).variable);
                const wxString before = *variable;
                // Rows the filter's other settings hide (an import path, a texture) are shown.
                panel->ShowItem(i, true);
                panel->EnableItem(i, true);
                ASSERT_TRUE(testsupport::WaitFor([&] { return entry->IsShownOnScreen(); }, "the entry shown"));
                entry->SetFocus();
                ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == entry; }, "the focus"));
                entry->SelectAll();
                wxUIActionSimulator sim;
                sim.Text("a b");
                EXPECT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == "a b"; }, "the blank"))
                    << "it shows " << entry->GetValue();
                sim.Char(WXK_ESCAPE);
                ASSERT_TRUE(testsupport::WaitFor([&] { return entry->GetValue() == before; }, "the value back"));
                EXPECT_EQ(*variable, before) << "Space committed the entry";
            }
        }
    }
    // Filtering's list, Object's import path, Stick's path and BG's two textures.
    EXPECT_EQ(entries, 5);
}

// At 800 x 600, with every kind of filter added, each filter page follows the keyboard:
// from its first control Tab and then Shift+Tab go through its controls, and the control
// holding the keyboard lies in the part of the page that is shown, with each key. (The
// pages stayed where they were: a 7 and Return went into a "Particles" field no one saw.)
TEST(FilterPages, EachPageScrollsToTheControlHoldingTheKeyboard) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    for (int id : {ID_ADD_BOOLEAN, ID_ADD_DATABOX, ID_ADD_FILTERING, ID_ADD_COPYBOX, ID_ADD_OBJECT, ID_ADD_STICK,
                   ID_ADD_GRID, ID_ADD_FOG, ID_ADD_BG, ID_ADD_OBJECT})
        shell.Post(id);
    shell.frame->SetSize(800, 600);
    ASSERT_TRUE(testsupport::DrainEvents());
    shell.frame->Raise();
    ASSERT_TRUE(testsupport::WaitFor([&] { return shell.frame->IsActive(); }, "the frame to become active"));
    wxUIActionSimulator sim;
    for (int list = 0; list < 3; ++list) {
        FilterPanelPain_cls* page = Page(shell, list);
        ASSERT_NE(page, nullptr);
        SCOPED_TRACE("filter page " + std::to_string(list));
        auto* book = dynamic_cast<wxNotebook*>(page->GetParent());
        ASSERT_NE(book, nullptr);
        book->SetSelection(size_t(book->FindPage(page)));
        ASSERT_TRUE(testsupport::WaitFor([&] { return page->IsShownOnScreen(); }, "the page to show"));
        ASSERT_TRUE(testsupport::DrainEvents());
        ASSERT_GT(page->GetVirtualSize().y, page->GetClientSize().y) << "the page shows all: nothing to scroll";
        page->Scroll(0, 0);
        // The page's first control that takes the keyboard.
        std::function<wxWindow*(wxWindow*)> first = [&](wxWindow* w) -> wxWindow* {
            for (wxWindow* c : w->GetChildren()) {
                if (!c->IsShown() || !c->IsEnabled()) continue;
                if (c->GetChildren().empty()) {
                    if (c->AcceptsFocusFromKeyboard()) return c;
                } else if (wxWindow* inside = first(c)) {
                    return inside;
                }
            }
            return nullptr;
        };
        wxWindow* start = first(page);
        ASSERT_NE(start, nullptr);
        start->SetFocus();
        ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == start; }, "the first control to take the keyboard"));
        ASSERT_TRUE(testsupport::DrainEvents());
        auto onPage = [&](wxWindow* w) {
            for (; w && !w->IsTopLevel(); w = w->GetParent())
                if (w == page) return true;
            return false;
        };
        int presses = 0;
        std::string hidden;
        for (const bool back : {false, true}) {
            for (int step = 0; step < 120; ++step) {
                wxWindow* from = wxWindow::FindFocus();
                sim.Char(WXK_TAB, back ? wxMOD_SHIFT : wxMOD_NONE);
                if (!testsupport::PumpUntil([&] { return wxWindow::FindFocus() != from; }, 5000)) break;
                ASSERT_TRUE(testsupport::DrainEvents());
                wxWindow* now = wxWindow::FindFocus();
                if (!onPage(now)) break;  // the keyboard left the page
                ++presses;
                // What the page shows of itself, within what its windows around it show.
                wxRect shown(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
                for (wxWindow* w = page->GetParent(); w; w = w->IsTopLevel() ? nullptr : w->GetParent())
                    shown.Intersect(wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize()));
                auto seen = [&] {
                    const wxRect r = now->GetScreenRect();
                    return shown.Contains(r.GetTopLeft()) && r.GetBottom() <= shown.GetBottom() &&
                           (r.GetRight() <= shown.GetRight() || r.width > shown.width);
                };
                if (!testsupport::PumpUntil(seen, 2000))
                    hidden += std::string(back ? "Shift+Tab" : "Tab") + " to " + tabstops::Describe(now) + " (" +
                              Rect(now->GetScreenRect()) + " outside " + Rect(shown) + "); ";
            }
        }
        EXPECT_GT(presses, 10) << "Tab stayed on the page for a few presses only";
        EXPECT_EQ(hidden, "") << "the keyboard went where the page does not show it";
    }
    GoCommandHistory.Clear();
}
