// Commands posted by data worker threads reach the GUI thread's handler, in order.
#include <gtest/gtest.h>

#include "data/gui/DataEventPoster.h"

#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/event.h>

#include "common/CommandHistory.h"
#include "tests/support/WorkerWait.h"

namespace {

// Records each menu event's id and the thread that handled it, so the test can check both the
// order and the thread after the worker posts.
class Receiver : public wxEvtHandler {
public:
    std::vector<int> ids;
    std::thread::id handledOn;
    Receiver() {
        Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            ids.push_back(e.GetId());
            handledOn = std::this_thread::get_id();
        });
    }
};

TEST(DataEventPoster, WorkerPostsAreHandledLaterOnTheGuiThread) {
    Receiver receiver;
    DataEventPoster_cls poster(&receiver);
    testsupport::WorkerThreads worker;
    worker.Start([&poster] {
        for (int k = 0; k < 100; ++k) {
            poster.PostMenuCommand(ID_REDRAW_VIEWS);
            poster.PostMenuCommand(ID_TIME_REFRESH);
        }
    });
    worker.JoinAll("the posting worker to end");
    EXPECT_TRUE(receiver.ids.empty());  // queued, not run on the worker
    // Pumps pending events for up to 1000 rounds until all 200 posts arrive, so a lost post fails
    // the test instead of hanging it.
    for (int k = 0; k < 1000 && receiver.ids.size() < 200; ++k) wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(receiver.ids.size(), 200u);
    // Posts from one worker arrive in the order sent, alternating the two ids.
    for (size_t k = 0; k < 200; k += 2) {
        EXPECT_EQ(receiver.ids[k], ID_REDRAW_VIEWS);
        EXPECT_EQ(receiver.ids[k + 1], ID_TIME_REFRESH);
    }
    // The handler ran on this test thread, the one pumping events, not on the worker.
    EXPECT_EQ(receiver.handledOn, std::this_thread::get_id());

    DataEventPoster_cls nowhere(nullptr);
    nowhere.PostMenuCommand(ID_TIME_REFRESH);  // no target: nothing happens
}

}  // namespace
