// The About box's web link on a machine where no web browser can be started: the program
// says so in its own message, naming the address, and the toolkit opens no window of its own
// (its log dialog, its log window) for what it logs: that goes to standard error.
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/StderrCapture.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/gui/AboutBox.h"
#include "platform/Trace.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

std::set<wxWindow*> TopLevelWindows() {
    std::set<wxWindow*> out;
    for (wxWindow* w : wxTopLevelWindows) out.insert(w);
    return out;
}

std::string Titles(const std::vector<wxString>& titles) {
    std::string out;
    for (const wxString& t : titles) out += "\n  \"" + std::string(t.utf8_str()) + "\"";
    return out;
}

// The toolkit's log as the program has it: the test programs' own target is put aside (the
// toolkit would make its default one, which shows windows, on the first message) and the
// program's routing is set up; the test programs' target comes back afterwards.
class ProgramLog {
public:
    ProgramLog() : m_saved(wxLog::SetActiveTarget(nullptr)) { platform::RouteToolkitLogToStandardError(); }
    ~ProgramLog() {
        wxLog::FlushActive();
        delete wxLog::SetActiveTarget(m_saved);
        wxLog::SetRepetitionCounting(false);
    }
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

private:
    wxLog* m_saved;
};

// The About box over the shell's frame, its pages opened into `opened`; `browser`: whether
// one starts. Shown by the caller.
AboutBox_cls* NewAboutBox(Shell& shell, std::vector<std::string>& opened, bool browser) {
    return new AboutBox_cls(shell.frame, wxID_ANY, "About Pelthorn3", "Pelthorn3 ver. 0.82\n",
                            [&opened, browser](const wxString& url) {
                                opened.push_back(url.utf8_string());
                                return browser;
                            });
}

/// The About box over a shell's frame, shown, active, with "OK" holding the keyboard and the
/// pointer off the link (whose colour changes under it); a browser starts for the link, its
/// pages opened into `opened`. Destroyed with the helper.
struct ShownAboutBox {
    ShownAboutBox() = default;
    ~ShownAboutBox() {
        if (box) box->Destroy();
        testsupport::DrainEvents();
    }
    ShownAboutBox(const ShownAboutBox&) = delete;
    ShownAboutBox& operator=(const ShownAboutBox&) = delete;

    ::testing::AssertionResult Show() {
        box = NewAboutBox(shell, opened, true);
        ok = box->FindWindow(wxID_OK);
        link = box->Link();
        if (!ok) return ::testing::AssertionFailure() << "the box has no \"OK\"";
        ::testing::AssertionResult done = testsupport::ShowAndWait(box);
        wxUIActionSimulator sim;
        if (done) done = testsupport::MovePointer(sim, box->ClientToScreen(wxPoint(5, 5)));
        // (the keys go to the active window: until the box is, to the frame)
        if (done)
            done = testsupport::WaitFor([&] { return box->IsActive() && wxWindow::FindFocus() == ok; },
                                        "the box to be active with \"OK\" holding the keyboard");
        if (done && !testsupport::DrainEvents()) return ::testing::AssertionFailure() << "events kept coming";
        return done;
    }

    TempDir dir;
    Shell shell{dir.File("Pelthorn3Configure.txt")};
    std::vector<std::string> opened;
    AboutBox_cls* box = nullptr;
    wxWindow* ok = nullptr;
    wxWindow* link = nullptr;
};

/// The link as it is drawn on screen now.
wxImage LinkOnScreen(wxWindow* link) {
    const wxSize size = link->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxClientDC screen(link);
        wxMemoryDC dc(bitmap);
        dc.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

/// Where two pictures of one window differ so that an eye sees it (by a quarter of a colour
/// channel's range at least): how many pixels, and the rectangle holding them.
struct LinkChange {
    int pixels = 0;
    wxRect box;
};

LinkChange CompareLinkPictures(const wxImage& a, const wxImage& b) {
    LinkChange d;
    if (a.GetSize() != b.GetSize()) return {-1, wxRect()};
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (std::max({std::abs(a.GetRed(x, y) - b.GetRed(x, y)), std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)),
                          std::abs(a.GetBlue(x, y) - b.GetBlue(x, y))}) >= 64) {
                d.box = d.pixels++ ? d.box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
            }
    return d;
}

}  // namespace

TEST(AboutLink, WithoutABrowserTheProgramSaysSoAndTheToolkitOpensNoWindow) {
    TempDir dir;
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    shelltest::StderrCapture capture;
    ProgramLog log;
    testsupport::ResetModals();
    testsupport::SetModalAnswer(wxID_OK);

    std::vector<std::string> opened;
    AboutBox_cls* box = NewAboutBox(shell, opened, false);  // no browser on this machine
    ASSERT_TRUE(testsupport::ShowAndWait(box));
    const std::set<wxWindow*> windows = TopLevelWindows();
    const wxString page = AboutBox_cls::ProductPage();

    wxUIActionSimulator sim;
    wxWindow* link = box->Link();
    ASSERT_TRUE(testsupport::MovePointer(sim, link->ClientToScreen(wxPoint(link->GetClientSize().x / 2,
                                                                           link->GetClientSize().y / 2))));
    sim.MouseClick();
    EXPECT_TRUE(testsupport::WaitFor([&] { return !testsupport::ModalTitles().empty(); }, "a message about the link"));
    // What the click left for the next idle time (where the toolkit shows what it logged).
    testsupport::DrainEvents();

    EXPECT_EQ(opened, std::vector<std::string>{page.utf8_string()}) << "the program's own road to the browser";
    // One message, the program's: it names the address and says what to do.
    ASSERT_EQ(testsupport::ModalMessages().size(), 1u) << "boxes shown:" << Titles(testsupport::ModalTitles());
    const std::string message = testsupport::ModalMessages()[0].utf8_string();
    EXPECT_NE(message.find(page.utf8_string()), std::string::npos) << message;
    EXPECT_NE(message.find("No web browser could be started"), std::string::npos) << message;
    EXPECT_EQ(testsupport::ModalTitles()[0].utf8_string(), "Web page");
    // The box stays, its link still showing the address (its menu copies it).
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->Link()->GetURL(), page);
    EXPECT_EQ(box->Link()->GetLabel(), page);
    EXPECT_EQ(TopLevelWindows(), windows) << "a window opened beside the box";

    // A message the toolkit logs itself (as its browser launch does when it fails) opens no
    // box and no log window at the next idle time: it is one line on standard error.
    // Twice, as a repeated failure would be: told once. (The log remembers its last message
    // for the whole process: each run of the test logs a message of its own.)
    static int runs = 0;
    const wxString url = page + "#" + std::to_string(++runs);
    testsupport::ResetModals();
    for (int i = 0; i < 2; ++i) wxLogError("Failed to open URL \"%s\" in default browser.", url);
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::ModalTitles().empty()) << "boxes shown:" << Titles(testsupport::ModalTitles());
    EXPECT_EQ(TopLevelWindows(), windows) << "a window opened for the toolkit's message";

    box->Destroy();
    testsupport::DrainEvents();
    capture.GtkComplaints();
    const std::string printed = capture.All();
    const std::string line = "pelthorn3: error: Failed to open URL \"" + url.utf8_string() + "\"";
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
    EXPECT_EQ(printed.find(line), printed.rfind(line)) << "told more than once:\n" << printed;
    EXPECT_NE(printed.find("No web browser could be started for " + std::string(page.utf8_str())), std::string::npos)
        << printed;
}

// The link is reached from "OK" with Tab (and Shift+Tab), and Return on it opens the page as
// a click does; Tab goes on to "OK" again.
TEST(AboutLink, TabReachesTheLinkAndReturnOpensIt) {
    ShownAboutBox about;
    ASSERT_TRUE(about.Show());
    wxWindow* ok = about.ok;
    wxWindow* link = about.link;
    wxUIActionSimulator sim;
    for (const int mods : {wxMOD_NONE, wxMOD_SHIFT}) {
        SCOPED_TRACE(mods == wxMOD_NONE ? "Tab" : "Shift+Tab");
        sim.Char(WXK_TAB, mods);
        EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == link; }, "the link to have the keyboard"));
        sim.Char(WXK_TAB, mods);
        EXPECT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == ok; }, "\"OK\" to have the keyboard again"));
    }
    sim.Char(WXK_TAB);
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == link; }, "the link to have the keyboard"));
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !about.opened.empty(); }, "Return on the link to open the page"));
    testsupport::DrainEvents();
    EXPECT_EQ(about.opened, std::vector<std::string>{std::string(AboutBox_cls::ProductPage())});
    EXPECT_TRUE(about.box->IsShown()) << "Return on the link pressed \"OK\"";
}

// The link holding the keyboard shows it: a frame round its address, drawn while it has the
// keyboard only. The pointer stays off the link, whose colour changes under it.
TEST(AboutLink, TheLinkHoldingTheKeyboardShowsAFrameRoundItsAddress) {
    ShownAboutBox about;
    ASSERT_TRUE(about.Show());
    wxUIActionSimulator sim;
    wxWindow* link = about.link;
    const wxImage plain = LinkOnScreen(link);

    // The frame: above, below and beside the address, and nowhere near the ends of the row
    // the link is laid out in (the address is centred in 480 pixels).
    sim.Char(WXK_TAB);
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == link; }, "the link to have the keyboard"));
    const bool marked = testsupport::PumpUntil([&] { return CompareLinkPictures(plain, LinkOnScreen(link)).pixels > 0; }, 5000);
    const LinkChange d = CompareLinkPictures(plain, LinkOnScreen(link));
    EXPECT_TRUE(marked) << "the link holding the keyboard looks as it did without it (or as good as)";
    const int textWidth = link->GetTextExtent(link->GetLabel()).x;
    EXPECT_GT(d.box.width, textWidth) << "the mark is not as wide as the address";
    EXPECT_LT(d.box.width, link->GetClientSize().x - 20) << "the mark is not round the address";
    EXPECT_GT(d.box.height, link->GetCharHeight()) << "the mark is not as high as the address";
    EXPECT_GE(d.pixels, textWidth) << "too few pixels mark the link";

    // Given up, the mark goes: the link looks as before.
    sim.Char(WXK_TAB);
    ASSERT_TRUE(testsupport::WaitFor([&] { return wxWindow::FindFocus() == about.ok; }, "\"OK\" to have the keyboard again"));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return CompareLinkPictures(plain, LinkOnScreen(link)).pixels == 0; }, 5000))
        << CompareLinkPictures(plain, LinkOnScreen(link)).pixels << " pixels still differ once the link gave the keyboard up";
    EXPECT_TRUE(about.opened.empty());
}
