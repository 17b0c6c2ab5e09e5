/*
 * Tests CommandHistory_cls, an undo list of command pairs with a cursor: Push stores a (do, undo)
 * pair, Redo runs the do command at the cursor and Undo runs the undo command before it.
 * BeginBlock and EndBlock wrap the steps between them in two extra steps, so that undo and redo
 * run the whole block as one unit. Commands raise update bits through Notify. The history merges
 * these bits and posts one menu id per bit, in a fixed order, through its poster when a step or
 * the outermost block ends; UPD_TIME also posts at once. The global GbSnapDataRefresh is set by
 * the snap bit and is reset in SetUp.
 */
#include <gtest/gtest.h>

#include "common/CommandHistory.h"

#include <string>
#include <vector>

#include "common/CommandSetValue.h"

namespace {

// Keeps every posted id in order, duplicates included, so a test can compare the exact sequence a
// history sends.
struct RecordingPoster : MenuCommandPoster_cls {
    std::vector<int> ids;
    void PostMenuCommand(int id) override { ids.push_back(id); }
};

// Writes one value into a shared int, logs its label, raises its flags, counts deaths.
struct Probe : CommandItem_cls {
    int* target;
    int value;
    std::vector<std::string>* log;
    int* deaths;
    // The log and the death counter are optional; a null pointer turns that bookkeeping off.
    Probe(int* t, int v, uint64_t flags, std::vector<std::string>* l = nullptr, int* d = nullptr)
        : CommandItem_cls(COMMAND_PLAIN, "probe", flags), target(t), value(v), log(l), deaths(d) {}
    // Counts destruction so tests can see when the history deletes a command, for example two
    // deaths for each dropped step.
    ~Probe() override {
        if (deaths) ++*deaths;
    }
    // Logs "d" for a redo run and "u" for an undo run, followed by the value written, so an undo
    // back to 0 logs "u0".
    void Execute(bool undo) override {
        *target = value;
        if (log) log->push_back((undo ? "u" : "d") + std::to_string(value));
        Notify();
    }
};

// One edit: push (new, old) and run it, as every editor does.
void Edit(CommandHistory_cls& h, int& var, int newValue, uint64_t flags = 0,
          std::vector<std::string>* log = nullptr, int* deaths = nullptr) {
    // The undo Probe copies var's value before Redo changes it, so it restores exactly the value
    // seen at push time; Redo then runs the new step.
    h.Push(new Probe(&var, newValue, flags, log, deaths), new Probe(&var, var, flags, log, deaths));
    h.Redo();
}

// SetUp points each fresh history at the recorder and clears GbSnapDataRefresh, a global that an
// earlier test may have left set.
struct HistoryTest : ::testing::Test {
    CommandHistory_cls h;
    RecordingPoster poster;
    void SetUp() override {
        h.SetPoster(&poster);
        GbSnapDataRefresh = false;
    }
};

}  // namespace

// Notify posts UPD_TIME's 6018 at once. When Redo finishes the step, the merged bits go out in
// table order: 6018 again, then 6017 for UPD_VIEWS, leaving nothing pending.
TEST_F(HistoryTest, TimeBitIsPostedAtOnceAndAgainWhenFired) {
    int v = 0;
    Edit(h, v, 1, UPD_VIEWS | UPD_TIME);
    EXPECT_EQ(poster.ids, (std::vector<int>{6018, 6018, 6017}));
    EXPECT_EQ(h.PendingUpdates(), 0u);
}

// Every bit posts its id, once per firing, in the fixed table order.
TEST_F(HistoryTest, EachBitPostsItsIdInTableOrder) {
    // Each row pairs a bit with the id it posts; the row order is the posting order checked at the
    // end.
    struct Case {
        uint64_t bit;
        int id;
    } table[] = {
        {UPD_TIME, 6018},           {UPD_ATTRIB_PAGES, 6020},   {UPD_VIEWS, 6017},
        {UPD_IMGSEQ_GUI, 6021},     {UPD_CAMERAPATH_GUI, 6022}, {UPD_COLORCURVE_GUI, 6023},
        {UPD_EXPORTER_GUI, 6024},   {UPD_DRAW_PAGES, 6025},     {UPD_LIGHT_GUI, 6026},
        {UPD_EXPOSURE_PAGE, 6027},  {UPD_STEREOGRAM_GUI, 6028}, {UPD_FILTER_PAGES, 6063},
        {UPD_FILTER_EVAL, 6061},    {UPD_TEXTURE_GUI, 6029},
    };
    // UPD_SNAP_REFRESH has no row because it posts no id, so it is seeded here.
    uint64_t all = UPD_SNAP_REFRESH;
    std::vector<int> order;
    for (const Case& c : table) {
        // UPD_TIME is skipped when tested alone because it also posts at Notify, which would give
        // two ids instead of one.
        if (c.bit != UPD_TIME) {
            poster.ids.clear();
            // Outside any block, a Notify followed by FireUpdates yields exactly the bit's own id.
            h.Notify(c.bit);
            h.FireUpdates();
            EXPECT_EQ(poster.ids, std::vector<int>{c.id}) << c.bit;
        }
        all |= c.bit;
        order.push_back(c.id);
    }
    // the snap bit posts nothing and sets the refresh flag
    poster.ids.clear();
    h.Notify(UPD_SNAP_REFRESH);
    h.FireUpdates();
    EXPECT_TRUE(poster.ids.empty());
    EXPECT_TRUE(GbSnapDataRefresh);

    // all at once, raised twice over by several commands: each id once, in order
    GbSnapDataRefresh = false;
    poster.ids.clear();
    int v = 0;
    h.BeginBlock("all");
    // Both edits raise the same bits; inside one block they merge, so EndBlock posts each id once
    // rather than twice.
    Edit(h, v, 1, all & ~UPD_TIME);
    Edit(h, v, 2, all & ~UPD_TIME);
    h.EndBlock("all");
    // Its row came first, so dropping the front of the list leaves the expected order.
    order.erase(order.begin());  // UPD_TIME was not raised
    EXPECT_EQ(poster.ids, order);
    EXPECT_TRUE(GbSnapDataRefresh);
}

// Ids go out only at EndBlock, once per bit and in table order, so 6020 comes before 6017 even
// though UPD_VIEWS was raised second. Three edits plus two block steps make Size 5. Undo walks
// from cursor 5 back to 0 in one call, with each undo Probe writing the 0 its variable held. Redo
// walks forward to 5, and each direction posts the same pair of ids.
TEST_F(HistoryTest, BlockPostsOnceWhenItClosesAndUndoRedoRunItAsOneUnit) {
    int a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    h.BeginBlock("three");
    Edit(h, a, 1, UPD_ATTRIB_PAGES, &log);
    Edit(h, b, 2, UPD_VIEWS, &log);
    Edit(h, c, 3, UPD_ATTRIB_PAGES, &log);
    EXPECT_TRUE(poster.ids.empty());
    h.EndBlock("three");
    EXPECT_EQ(poster.ids, (std::vector<int>{6020, 6017}));
    EXPECT_EQ(h.Size(), 5u);  // n + 2 steps

    log.clear();
    poster.ids.clear();
    h.Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"u0", "u0", "u0"}));
    EXPECT_EQ(a + b + c, 0);
    EXPECT_EQ(h.Cursor(), 0u);
    EXPECT_EQ(poster.ids, (std::vector<int>{6020, 6017}));

    log.clear();
    poster.ids.clear();
    h.Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"d1", "d2", "d3"}));
    EXPECT_EQ(poster.ids, (std::vector<int>{6020, 6017}));
    EXPECT_EQ(h.Cursor(), 5u);
    EXPECT_EQ(h.BlockDepth(), 0);
}

// Undo runs the block's undo commands last-first: the third edit's undo writes 2, then the second
// writes 1, then the first writes 0, so v ends at its value from before the block.
TEST_F(HistoryTest, UndoIsReverseOrderWithinABlock) {
    int v = 0;
    std::vector<std::string> log;
    h.BeginBlock("seq");
    Edit(h, v, 1, 0, &log);
    Edit(h, v, 2, 0, &log);
    Edit(h, v, 3, 0, &log);
    h.EndBlock("seq");
    log.clear();
    h.Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"u2", "u1", "u0"}));
    EXPECT_EQ(v, 0);
}

// After three steps with two undone, the cursor is at 1. A new push deletes both pairs past the
// cursor, four Probes in all, leaving the first step and the new one. So Size is 2, Redo has
// nothing left, and undo and redo then pass through 1 and 7 only.
TEST_F(HistoryTest, PushAfterUndoDropsTheRedoTail) {
    int v = 0, deaths = 0;
    std::vector<std::string> log;
    Edit(h, v, 1, 0, &log, &deaths);
    Edit(h, v, 2, 0, &log, &deaths);
    Edit(h, v, 3, 0, &log, &deaths);
    h.Undo();
    h.Undo();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(deaths, 0);
    Edit(h, v, 7, 0, &log, &deaths);
    EXPECT_EQ(deaths, 4);  // both commands of the two undone steps
    EXPECT_EQ(h.Size(), 2u);
    log.clear();
    h.Redo();  // nothing left to redo
    EXPECT_TRUE(log.empty());
    h.Undo();
    h.Undo();
    EXPECT_EQ(v, 0);
    h.Redo();
    h.Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"u1", "u0", "d1", "d7"}));
    EXPECT_EQ(v, 7);
}

// Undo and Redo on an empty history, or Redo at its end, change nothing. Clear deletes the step's
// two commands without running them, so v keeps 8 and neither direction is possible afterwards.
TEST_F(HistoryTest, EmptyEndAndClearedHistoriesDoNothing) {
    int v = 5;
    h.Undo();
    h.Redo();
    EXPECT_EQ(h.Cursor(), 0u);
    Edit(h, v, 6);
    h.Redo();  // at the end
    EXPECT_EQ(h.Cursor(), 1u);
    EXPECT_EQ(v, 6);
    int deaths = 0;
    Edit(h, v, 8, 0, nullptr, &deaths);
    h.Clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(h.Size(), 0u);
    h.Undo();
    h.Redo();
    EXPECT_EQ(v, 8);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
}

// A history emptied (after a project is read, say) forgets what its dropped steps raised:
// the next edit posts only its own bits.
TEST_F(HistoryTest, ClearDropsTheBitsOfTheClearedSteps) {
    // With no poster the bits stay pending, including those of the still-open block. Clear drops
    // them all, so once the poster returns and the block closes, the next edit posts only its own
    // id and the snap flag stays down.
    int v = 0;
    h.SetPoster(nullptr);  // no frame yet: the bits wait
    Edit(h, v, 1, UPD_VIEWS | UPD_COLORCURVE_GUI);
    h.BeginBlock("open");
    Edit(h, v, 2, UPD_DRAW_PAGES);
    ASSERT_NE(h.PendingUpdates(), 0u);
    h.Clear();
    EXPECT_EQ(h.PendingUpdates(), 0u);
    h.SetPoster(&poster);
    h.EndBlock("open");
    Edit(h, v, 3, UPD_LIGHT_GUI);
    EXPECT_EQ(poster.ids, std::vector<int>{ID_LIGHT_DIALOG_REFRESH});
    EXPECT_FALSE(GbSnapDataRefresh);
}

// The inner EndBlock only lowers the depth; the outer one closes the unit. One Undo crosses both
// blocks back to cursor 1 (v is 1) and one Redo returns to the end. Two Undos then reach v 0:
// first the outer unit, then the first edit.
TEST_F(HistoryTest, NestedBlocksAreOneUnit) {
    int v = 0;
    Edit(h, v, 1);
    h.BeginBlock("outer");
    Edit(h, v, 2);
    h.BeginBlock("inner");
    Edit(h, v, 3);
    Edit(h, v, 4);
    h.EndBlock("inner");
    EXPECT_EQ(h.BlockDepth(), 1);
    Edit(h, v, 5);
    h.EndBlock("outer");
    EXPECT_EQ(h.BlockDepth(), 0);
    h.Undo();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(h.Cursor(), 1u);
    h.Redo();
    EXPECT_EQ(v, 5);
    EXPECT_EQ(h.Cursor(), h.Size());
    h.Undo();
    h.Undo();
    EXPECT_EQ(v, 0);
}

// While the depth is above 0, Undo leaves the value, cursor and depth unchanged, and CanUndo
// reports false. After EndBlock, one Undo removes the whole block and goes back to v 1.
TEST_F(HistoryTest, UndoIsIgnoredWhileABlockIsOpen) {
    int v = 0;
    Edit(h, v, 1);
    h.BeginBlock("edit");
    Edit(h, v, 2);
    const uint32_t cursor = h.Cursor();
    h.Undo();
    EXPECT_EQ(v, 2);
    EXPECT_EQ(h.Cursor(), cursor);
    EXPECT_EQ(h.BlockDepth(), 1);
    EXPECT_FALSE(h.CanUndo());
    Edit(h, v, 3);
    h.EndBlock("edit");
    h.Undo();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(h.BlockDepth(), 0);
}

// EndBlock with no open block adds no step and keeps depth 0, so Size stays 2 and Undo takes back
// only the second edit.
TEST_F(HistoryTest, DepthNeverGoesBelowZero) {
    int v = 0;
    Edit(h, v, 1);
    Edit(h, v, 2);
    h.EndBlock("stray");  // no block open: ignored
    EXPECT_EQ(h.BlockDepth(), 0);
    EXPECT_EQ(h.Size(), 2u);
    h.Undo();  // undoes one step, not everything before a phantom block
    EXPECT_EQ(v, 1);
    EXPECT_EQ(h.Cursor(), 1u);

    // a block cleared while open: undoing its close never leaves the history stuck
    h.BeginBlock("b");
    // Clear runs while the block is open. The later EndBlock still returns depth to 0, and Undo
    // and Redo then move v between 1 and 5 without raising the depth.
    h.Clear();
    Edit(h, v, 5);
    h.EndBlock("b");
    EXPECT_EQ(h.BlockDepth(), 0);
    h.Undo();
    EXPECT_EQ(h.BlockDepth(), 0);
    EXPECT_EQ(v, 1);
    h.Redo();
    EXPECT_EQ(v, 5);
}

// A long block runs in a loop: 100,000 steps undo and redo as one unit.
TEST_F(HistoryTest, VeryLongBlockUndoesAndRedoesWithoutRecursion) {
    constexpr int kSteps = 100000;
    int v = 0;
    h.BeginBlock("long");
    for (int i = 1; i <= kSteps; ++i) {
        // CommandSetValue_cls takes the target pointer, the value to write and the flags; each
        // undo writes i - 1, so undoing every step gives 0.
        h.Push(new CommandSetValue_cls(&v, i, UPD_VIEWS), new CommandSetValue_cls(&v, i - 1, UPD_VIEWS));
        h.Redo();
    }
    h.EndBlock("long");
    // The 100,000 UPD_VIEWS raises merge into one 6017 at EndBlock; Undo and Redo each post one
    // more.
    EXPECT_EQ(poster.ids, std::vector<int>{6017});
    EXPECT_EQ(h.Size(), static_cast<size_t>(kSteps + 2));
    poster.ids.clear();
    h.Undo();
    EXPECT_EQ(v, 0);
    EXPECT_EQ(h.Cursor(), 0u);
    h.Redo();
    EXPECT_EQ(v, kSteps);
    EXPECT_EQ(h.Cursor(), h.Size());
    EXPECT_EQ(poster.ids, (std::vector<int>{6017, 6017}));
}

// With no poster, even UPD_TIME waits in PendingUpdates and the snap flag stays down; SetPoster
// alone fires nothing. FireUpdates then posts 6018 and 6026 in table order and sets the flag.
TEST_F(HistoryTest, BitsWaitForTheMainFrame) {
    h.SetPoster(nullptr);
    int v = 0;
    Edit(h, v, 1, UPD_TIME | UPD_LIGHT_GUI | UPD_SNAP_REFRESH);
    EXPECT_EQ(h.PendingUpdates(), UPD_TIME | UPD_LIGHT_GUI | UPD_SNAP_REFRESH);
    EXPECT_FALSE(GbSnapDataRefresh);
    h.SetPoster(&poster);
    EXPECT_TRUE(poster.ids.empty());
    h.FireUpdates();
    EXPECT_EQ(poster.ids, (std::vector<int>{6018, 6026}));
    EXPECT_TRUE(GbSnapDataRefresh);
}

// UPD_TIME posts on Notify even inside an open block, and posts again when the block closes.
TEST_F(HistoryTest, TimeNotifyInsideABlockPostsAtOnce) {
    h.BeginBlock("t");
    h.Notify(UPD_TIME);
    EXPECT_EQ(poster.ids, std::vector<int>{6018});
    h.EndBlock("t");
    EXPECT_EQ(poster.ids, (std::vector<int>{6018, 6018}));
}

// A command that clears the history while it runs (a setter recording its own step)
// must not have itself deleted under its feet.
TEST_F(HistoryTest, CommandMayClearTheHistoryWhileRunning) {
    // Execute clears the history that is running it and then writes its own name; the test passes
    // only if the command outlives that Clear.
    struct Clearing : CommandItem_cls {
        CommandHistory_cls* h;
        int* ran;
        Clearing(CommandHistory_cls* hist, int* r) : h(hist), ran(r) {}
        void Execute(bool) override {
            h->Clear();
            name = "still alive";
            ++*ran;
        }
    };
    int ran = 0;
    h.Push(new Clearing(&h, &ran), new Clearing(&h, &ran));
    h.Redo();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(h.Size(), 0u);
}

// Commands run by a local history post to that history's poster, not to the poster of the global
// GoCommandHistory. The global poster is saved and restored, and the global history is cleared, so
// other tests find it as before.
TEST(CommandHistoryGlobal, CommandsNotifyTheHistoryRunningThem) {
    CommandHistory_cls local;
    RecordingPoster poster, globalPoster;
    local.SetPoster(&poster);
    MenuCommandPoster_cls* oldGlobal = GoCommandHistory.Poster();
    GoCommandHistory.SetPoster(&globalPoster);
    int v = 0;
    local.Push(new CommandSetValue_cls(&v, 1, UPD_DRAW_PAGES), new CommandSetValue_cls(&v, 0, UPD_DRAW_PAGES));
    local.Redo();
    EXPECT_EQ(poster.ids, std::vector<int>{6025});
    EXPECT_TRUE(globalPoster.ids.empty());
    GoCommandHistory.Push(new CommandSetValue_cls(&v, 2, UPD_VIEWS), new CommandSetValue_cls(&v, 1, UPD_VIEWS));
    GoCommandHistory.Redo();
    GoCommandHistory.Undo();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(globalPoster.ids, (std::vector<int>{6017, 6017}));
    GoCommandHistory.Clear();
    GoCommandHistory.SetPoster(oldGlobal);
}
