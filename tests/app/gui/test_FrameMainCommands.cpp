// The frame's command table: every menu item and every id the other parts post has a row
// with its handler, and the rows keep to the id ranges of the command bus.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/MenuTable.h"
#include "app/gui/FrameMain.h"
#include "common/CommandIds.h"

TEST(MenuTable, EveryMenuItemHasAHandlerAndSubmenusHaveNone) {
    std::set<int> handled;
    for (const FrameMain_cls::CommandRow& c : FrameMain_cls::CommandRows()) handled.insert(c.id);
    const std::set<int> submenus = {6004, 6031, 6064, 6066, 6068};  // Export, Remove Cache, Bool, Object, World
    std::map<int, int> submenuUse;
    for (const MenuItemSpec& s : FrameMenuItems()) {
        if (s.kind == ITEM_SEPARATOR) continue;
        ASSERT_NE(s.text, nullptr);
        ASSERT_NE(s.format, nullptr);
        if (s.kind == ITEM_SUBMENU) {
            EXPECT_TRUE(submenus.count(s.id)) << s.text;
            EXPECT_FALSE(handled.count(s.id)) << s.text;
            ++submenuUse[s.submenu];
        } else {
            EXPECT_TRUE(handled.count(s.id)) << s.text << " (" << s.id << ") has no handler";
        }
    }
    for (int m : {MENU_EXPORT, MENU_REMOVE_CACHE, MENU_BOOL, MENU_OBJECT, MENU_WORLD})
        EXPECT_EQ(submenuUse[m], 1) << "submenu " << m;
}

TEST(MenuTable, CommandIdsStayInTheirRanges) {
    std::set<int> seen;
    for (const FrameMain_cls::CommandRow& c : FrameMain_cls::CommandRows()) {
        EXPECT_TRUE(seen.insert(c.id).second) << "duplicate " << c.id;
        const bool stock = c.id == 5006 || c.id == 5014;
        EXPECT_TRUE(stock || (c.id >= 6000 && c.id <= 6085)) << c.id;
        // 6059, and 6079..6081 (timeline pop-up, POV-Ray dialog, colour button) are not the frame's
        EXPECT_NE(c.id, 6059);
        EXPECT_FALSE(c.id >= 6079 && c.id <= 6081) << c.id;
    }
    // every internal bus id the other parts post has a handler
    for (int id :
         {6017, 6018, 6019, 6020, 6021, 6022, 6023, 6024, 6025, 6026, 6027, 6028, 6029, 6030,
          6034, 6035, 6042, 6053, 6054, 6055, 6056, 6057, 6058, 6060, 6061, 6062, 6063})
        EXPECT_TRUE(seen.count(id)) << id;
}
