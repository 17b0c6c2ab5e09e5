// A settings object's notebook page built into a shown frame, for the page tests.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "common/CommandHistory.h"
#include "tests/support/GuiTestSupport.h"

/// Fixture: the page BuildPage makes, laid out in a shown frame of `frameSize` (400 x 400
/// unless the test says otherwise before SetUp); the undo history is cleared around each test.
class ShownPageFixture : public ::testing::Test {
protected:
    /// Creates the page as a child of `parent` and its controls in `sizer`.
    virtual void BuildPage(wxFrame* parent, wxSizer* sizer) = 0;

    void SetUp() override {
        GoCommandHistory.Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(20, 20), frameSize);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        BuildPage(frame, sizer);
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

    wxSize frameSize{400, 400};
    wxFrame* frame = nullptr;
};

/// Fixture: `settings` (any type with a CreatePage(settings, parent) and
/// page->CreateControls(sizer)) with its page shown as ShownPageFixture does.
template <typename Settings>
class PageTestFrame : public ShownPageFixture {
protected:
    void BuildPage(wxFrame* parent, wxSizer* sizer) override {
        CreatePage(settings, parent);
        settings.page->CreateControls(sizer);
    }

    Settings settings;
};
