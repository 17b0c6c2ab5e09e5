// A running shell for the window tests: the central object with its frame, a configuration
// file in a temporary folder, and questions answered by the test.
#pragma once

#include <wx/frame.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/AppCore.h"
#include "app/gui/FrameMain.h"
#include "common/CommandHistory.h"
#include "common/gui/UserPrompts.h"
#include "filters/ColorCurve.h"
#include "data/DataSequenceSet.h"
#include "view/OverlaySettings.h"
#include "view/ParticleAttrib.h"
#include "view/Snap.h"
#include "view/gui/SequenceRenderer.h"
#include "view/gui/ViewScene.h"
#include "tools/DemoSequence.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/KeptAppFonts.h"
#include "tests/support/KeptRenderSettings.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

namespace shelltest {

/// Colours the view tests give the four particle types: red, green, blue and white, far apart
/// so that a pixel read back tells the type.
const float kTypeColours[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0.4f, 1, 1}, {1, 1, 1, 1}};

using testsupport::ScriptedPrompts;

class Shell {
public:
    /// `screenArea`: the usable area of the screen the frame opens on (default: the display's).
    explicit Shell(const std::string& configPath, const FrameRect* screenArea = nullptr) {
        testsupport::ResetModals();
        testsupport::SetModalAnswer(wxID_OK);
        UserPrompts_cls::Install(&prompts);
        core = new AppCore_cls(configPath, screenArea);
        frame = core->GetFrameMain();
        EXPECT_TRUE(testsupport::ShowAndWait(frame));
    }
    ~Shell() {
        CloseFrame();
        delete core;
        UserPrompts_cls::Install(nullptr);
        testsupport::ResetModals();
    }
    /// Destroys the frame (as the close box does) and waits until it is gone.
    void CloseFrame() {
        if (core->GetFrameMain()) {
            core->GetFrameMain()->Close(true);
            EXPECT_TRUE(testsupport::WaitFor([this] { return core->GetFrameMain() == nullptr; }, "the main frame to go"));
        }
        frame = nullptr;
    }
    /// Posts `id` to the frame and waits until the frame has handled it (what the command
    /// queued or started, such as a playback, may still be under way).
    void Post(int id) {
        frame->PostMenuCommand(id);
        // Queued behind the command on the same handler, so it runs once the command is done
        // (unless the command closed the frame).
        auto handled = std::make_shared<bool>(false);
        frame->CallAfter([handled] { *handled = true; });
        EXPECT_TRUE(testsupport::WaitFor([&] { return *handled || core->GetFrameMain() == nullptr; },
                                         "command " + std::to_string(id) + " to run"));
    }

    /// The views draw the particles only: no ground grid, pivot marker or scene items over them.
    void ParticlesOnly() {
        core->GetViewScene()->SetToggleSource([](const MainGLCanvas_cls&) {
            ViewToggles t;
            t.grid = t.items = false;
            return t;
        });
    }
    /// Every particle type of the current sequence in one constant colour and point size.
    void ColourAllTypes(const float rgba[4], int pointSize) {
        ParticleAttrib_cls* const* attribs = core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
        for (int t = 0; t < 4; ++t) {
            std::copy(rgba, rgba + 4, attribs[t]->col->constantColor.values);
            attribs[t]->pointSize.value = pointSize;
        }
        GbSnapDataRefresh = true;
    }

    /// Loads the sequence whose first file is `first`, drawn as particles only (no grid, scene
    /// items or legend): type t in colours[t], as points of `pointSize` pixels.
    void LoadTypesAsPoints(const std::string& first, const float colours[4][4], int pointSize) {
        ParticlesOnly();
        core->GetOverlaySettings()->showLegend.values[0] = false;
        ParticleAttrib_cls* const* attribs = core->GetSequenceRenderer()->Attribs(GpDataSequenceSet->current);
        for (int t = 0; t < 4; ++t) {
            std::copy(colours[t], colours[t] + 4, attribs[t]->col->constantColor.values);
            attribs[t]->pointSize.value = pointSize;
        }
        GbSnapDataRefresh = true;
        core->LoadFileSequence(wxString::FromUTF8(first));
    }

    /// Writes a sequence of `frames` binary snapshots of `particles` particles in the
    /// loader's default grammar into `folder` and loads it; false, with `error` saying why,
    /// when it cannot be written.
    bool LoadDemoSequence(const std::string& folder, int frames, int particles, std::string& error) {
        DemoSequenceOptions o;
        o.grammar = SnapshotGrammar();
        o.frames = frames;
        o.particles = particles;
        if (!DemoSequence_cls(o).WriteAll(folder, error)) return false;
        core->LoadData(wxString::FromUTF8(folder + "/" + o.FileName(0)));
        testsupport::DrainEvents();
        return true;
    }

    /// The program sets its fonts at its start: they go back as they were with the shell.
    testsupport::KeptAppFonts fonts;
    /// A program starts with its render settings as registered; what a test sets goes with
    /// its shell (as the program's do with its process).
    testsupport::KeptRenderSettings renderSettings;
    ScriptedPrompts prompts;
    AppCore_cls* core = nullptr;
    FrameMain_cls* frame = nullptr;
};

}  // namespace shelltest
