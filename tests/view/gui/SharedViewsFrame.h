// A shown frame of views built with a test's own services: the views share the services' GL
// context and its objects (GLShared_cls), which go, every name released, with the last view.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "tests/support/GuiTestSupport.h"
#include "view/gui/GLResources.h"
#include "view/gui/MainGLCanvas.h"
#include "view/gui/ViewServices.h"

/// A frame at `position` holding `count` (1 or 2) views built with `services`, shown and
/// waited for; with `lastHidden` the last view stays hidden (it never gets a window, as the
/// main frame's views of an unused layout). Close (or the destructor) destroys the frame as
/// the close box does and waits until it is deleted.
struct SharedViewsFrame {
    SharedViewsFrame(ViewServices_cls& services, int count, const wxPoint& position = wxDefaultPosition,
                     bool lastHidden = false) {
        CreateGLResources();
        frame = new wxFrame(nullptr, wxID_ANY, "shared", position, wxSize(320, 200));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 0; i < count; ++i) {
            views[i] = new MainGLCanvas_cls(frame, frame, services, i, 0);
            views[i]->SetMinSize(wxSize(120, 100));
            sizer->Add(views[i], 0);
        }
        if (lastHidden) views[count - 1]->Hide();
        frame->SetSizer(sizer);
        frame->Show();
        const int shown = lastHidden ? count - 1 : count;
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
                for (int i = 0; i < shown; ++i)
                    if (!views[i]->IsShownOnScreen()) return false;
                return true;
            },
            "the views to be shown"));
    }
    ~SharedViewsFrame() { Close(); }
    SharedViewsFrame(const SharedViewsFrame&) = delete;
    SharedViewsFrame& operator=(const SharedViewsFrame&) = delete;

    void Close() {
        if (!frame) return;
        wxWindow* gone = frame;
        frame->Destroy();
        // A frame is deleted once the queue is idle; its views and their GL context with it.
        EXPECT_TRUE(testsupport::WaitFor([gone] { return !wxTopLevelWindows.Find(gone); }, "the frame to be deleted"));
        frame = nullptr;
        views[0] = views[1] = nullptr;
    }
    wxFrame* frame = nullptr;
    MainGLCanvas_cls* views[2] = {nullptr, nullptr};
};
