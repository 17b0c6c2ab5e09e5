// A settings object's notebook page built into a shown frame, for the page tests.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "common/CommandHistory.h"
#include "tests/support/GuiTestSupport.h"

/// Fixture: `settings` (any type with a CreatePage(settings, parent) and
/// page->CreateControls(sizer))
/// with its page laid out in a shown 400 x 400 frame; the undo history is cleared around
/// each test.
template <typename Settings>
class PageTestFrame : public ::testing::Test {
protected:
    void SetUp() override {
        GoCommandHistory.Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(20, 20), wxSize(400, 400));
        CreatePage(settings, frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        settings.page->CreateControls(sizer);
        frame->SetSizer(sizer);
        frame->Show();
        ASSERT_TRUE(testsupport::WaitFor([&] { return frame->IsShownOnScreen(); }, "the frame to show"));
        testsupport::DrainEvents();
    }
    void TearDown() override {
        frame->Destroy();
        testsupport::DrainEvents();
        GoCommandHistory.Clear();
    }

    Settings settings;
    wxFrame* frame = nullptr;
};
