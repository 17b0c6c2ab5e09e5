// The program at rest paints nothing: with a sequence loaded and every window and modeless
// dialog of the program open, no window is painted once what opening them asked for is done.
#include "tests/app/gui/MenuDialogs.h"
#include "tests/app/gui/ShellFixture.h"
#include "tests/app/gui/ViewPixels.h"

#include <gtest/gtest.h>

#include <wx/eventfilter.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/CommandIds.h"
#include "data/DataLoader.h"
#include "filters/ColorCurve.h"
#include "filters/gui/ColorCurveGUI.h"
#include "timeline/TimeCtrl.h"
#include "view/ParticleAttrib.h"

using shelltest::Shell;
using testsupport::TempDir;

namespace {

// Every paint the toolkit delivers to any window of the program, counted by window.
class PaintCounter : public wxEventFilter {
public:
    PaintCounter() { wxEvtHandler::AddFilter(this); }
    ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) {
            if (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject())) ++m_paints[Describe(w)];
            m_last = wxGetLocalTimeMillis();
        }
        return Event_Skip;
    }
    /// No paint for `ms` milliseconds.
    bool QuietFor(int ms) const { return wxGetLocalTimeMillis() - m_last >= ms; }
    void Clear() { m_paints.clear(); }
    int Total() const {
        int n = 0;
        for (const auto& p : m_paints) n += p.second;
        return n;
    }
    /// The windows painted, the most painted first: "<count> x <window> in <its window>".
    std::string Report() const {
        std::vector<std::pair<int, std::string>> rows;
        for (const auto& p : m_paints) rows.emplace_back(p.second, p.first);
        std::sort(rows.rbegin(), rows.rend());
        std::ostringstream out;
        for (const auto& r : rows) out << "\n  " << r.first << " x " << r.second;
        return out.str();
    }

private:
    static std::string Describe(wxWindow* w) {
        std::string text = wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                           std::string(w->GetName().utf8_str()) + "\"";
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(w)))
            text += " in \"" + std::string(top->GetTitle().utf8_str()) + "\"";
        return text;
    }
    std::map<std::string, int> m_paints;
    wxLongLong m_last = wxGetLocalTimeMillis();
};

}  // namespace

TEST(RestingWindows, NothingPaintsAtRestWithEveryWindowOpen) {
    TempDir dir;
    const std::string first = viewpixels::WriteSequence(dir, 200, 2);
    Shell shell(dir.File("Pelthorn3Configure.txt"));
    GpDataLoader->SetFileAndLoad(wxString::FromUTF8(first));
    ASSERT_TRUE(testsupport::WaitFor([&] { return shell.core->GetTimeCtrl()->MaxFrame() == 1; }, "the sequence to load"));
    // Every dialog of the menus, the scene settings (answered at once) and the extra view.
    for (const shelltest::MenuDialog& d : shelltest::ModelessDialogs()) {
        shell.Post(d.command);
        testsupport::DrainEvents();
    }
    for (int id : {shelltest::SceneSettingsDialog().command, int(ID_EXTRA_PANEL)}) {
        shell.Post(id);
        testsupport::DrainEvents();
    }
    // The colour-curve editor shows a curve: swatch, ruler and graph have something to draw.
    ParticleAttrib_cls* const* attribs = shell.core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
    ColorCurve_cls* record = attribs[0]->col.get();
    record->useColorCurve.value = true;
    GpColorCurveCtrl->SetRecord(record);
    ASSERT_NE(GpColorCurveCtrl->gui, nullptr);
    ASSERT_TRUE(testsupport::WaitOnScreen(GpColorCurveCtrl->gui));
    // The views' own work (the first frames drawn, the dialogs following the current view)
    // comes to an end; the editor's own refreshes have run.
    PaintCounter counter;
    testsupport::DrainEvents();
    EXPECT_TRUE(testsupport::WaitFor([&] { return counter.QuietFor(500); }, "the windows to stop painting"))
        << "painted in the wait:" << counter.Report();
    counter.Clear();
    testsupport::Pump(1000);  // an idle second
    EXPECT_EQ(counter.Total(), 0) << "painted in an idle second:" << counter.Report();
    GpColorCurveCtrl->SetRecord(nullptr);
}
