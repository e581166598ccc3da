// The compose list on the live hub over small equipment and stone tables: which products it lists
// in each mode and how a row is drawn, the free stone count, a row's tap into the composition
// screen and the refresh that comes back from it, the back to the city or to a stone-list host,
// and its picture.
#include "scene/equipComposeList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equipComposeFixture.h"
#include "scene/backList.h"
#include "scene/bigCity.h"
#include "scene/equipCompose.h"
#include "support/pictures.h"

namespace {

using namespace composeTest;
namespace list = scene::equipComposeList;

class ComposeList : public ComposeHub {
protected:
    // The list is closed while the hub that holds it still stands. Tests that have closed it
    // themselves come through here again, so a repeated exit must do nothing.
    void TearDown() override {
        list::exit();
        ComposeHub::TearDown();
    }
    // Without a group the list opens in equipment mode; with one, such as 3, it shows that group's
    // stones. An empty host means that the hub itself is the opener, otherwise it holds a
    // list::Opener.
    void open(std::optional<std::int64_t> group = std::nullopt, std::any host = {}) {
        ASSERT_TRUE(list::create(hub::state().this_, std::move(host), group));
        list::onEnter();
        advance(0.6);
    }
    static ui::WidgetPtr at(const char* path) { return list::state().widget.at(path)->obj; }
    // Rows are numbered from 1, as in rowWidget. A row that does not exist gives null, which lets
    // a caller ask about row 1 of an empty list.
    static ui::WidgetPtr part(std::int64_t row, const char* name) {
        const ui::WidgetPtr widget = list::rowWidget(row);
        return widget ? std::dynamic_pointer_cast<ui::Widget>(widget->childByName(name)) : nullptr;
    }
    // Each row as drawn: "name count", with " shaded" when its shade shows.
    static std::vector<std::string> rows() {
        // Reads the drawn widgets, not the row data, so a row whose data changed without a redraw
        // is caught. Every row must have its widget and the three children, as their pointers are
        // used unchecked.
        std::vector<std::string> out;
        for (std::size_t i = 1; i <= list::state().rows.size(); ++i) {
            const auto n = static_cast<std::int64_t>(i);
            std::string line = part(n, "lb_name")->text() + " " + part(n, "lb_num")->text();
            if (part(n, "disable_layout")->isVisible()) line += " shaded";
            out.push_back(line);
        }
        return out;
    }
};

using equipComposeList_rows = ComposeList;

// In the second case equipment 1 needs 501 x10 and 505 x6 against 20 and 10 held, and 21 needs 5
// and 10, so neither is shaded; 30 lacks 599 and is. The total adds the held products, 2 + 0 + 0.
// In the first case the entry 509 with count 0 is enough to list equipment 1: being known unlocks
// a recipe, not being in stock.
TEST_F(equipComposeList_rows, equipmentModeListsUnlockedRecipesByIdWithTheirCountsAndShades) {
    struct Case {
        const char* what;
        std::map<std::int64_t, std::int64_t> bag;
        std::int64_t dungeon;
        std::vector<std::string> rows;
        const char* total;
    };
    const Case cases[] = {
        {"an unlocking material held 0 times lists its recipe; materials never",
         {{509, 0}, {501, 3}},
         0,
         {"短剑 0 shaded", "长枪 0 shaded"},
         "数量 0"},
        {"a material without a row counts 0 and shades its row; the others are enough",
         {{509, 1}, {501, 20}, {505, 10}, {1, 2}},
         0,
         {"短剑 2", "青铜攻击符 0", "长枪 0 shaded"},
         "数量 2"},
        {"limit 8 waits for dungeon stage 8", {{501, 1}}, 7, {"长枪 0 shaded"}, "数量 0"},
        {"and is listed from it", {{501, 1}, {40, 4}}, 8, {"长枪 0 shaded", "铁盾 4"}, "数量 4"},
        {"nothing unlocked", {}, 0, {}, "数量 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bag(c.bag);
        info().setMultiBattleClear(c.dungeon);
        open();
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(at("bottom_bar/char_num")->text(), c.total);
        EXPECT_EQ(at("top/label")->text(), "装备合成");
        // The last case lists nothing, so the part is tested for null before its visibility is
        // asked.
        EXPECT_FALSE(part(1, "lb_mp") && part(1, "lb_mp")->isVisible()) << "no mana on equipment";
        list::exit();
    }
}

// One piece is set aside however many teams carry the stone: 3 held and carried by two teams
// leaves 2, not 1. With none held the result stays 0 and does not drop to -1.
TEST_F(equipComposeList_rows, theFreeStoneCountKeepsOnePieceOfAKindATeamCarries) {
    struct Case {
        const char* what;
        std::int64_t held;  // of stone 10
        bool carried;       // by teams 1 and 6 (the two-player team)
        std::int64_t free;
    };
    const Case cases[] = {
        {"held 3, carried in two teams", 3, true, 2},
        {"held once and carried", 1, true, 0},
        {"not held", 0, true, 0},
        {"held 2, carried by none", 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Teams set by the previous case would otherwise still carry the stone in the last one.
        data().newTeamList.clear();
        // A stone that is not held has no entry at all, instead of an entry of 0.
        stones(c.held ? std::map<std::int64_t, std::int64_t>{{10, c.held}}
                      : std::map<std::int64_t, std::int64_t>{});
        // An empty slot and another stone of the same group must not be taken for stone 10.
        teamStones(2, Json::array({0, 11}));
        if (c.carried) {
            teamStones(1, Json::array({10, 0}));
            // Team 6 gives the id as text, so the slots of a team may hold numbers or strings.
            teamStones(6, Json::array({"10"}));
        }
        EXPECT_EQ(list::getStoneNumRemoveOnTeam(10), c.free);
    }
}

TEST_F(equipComposeList_rows, stoneModeListsTheLevelsReachedWithTheirManaAndHeldCounts) {
    // Level 2 only once level 1 has an entry; counts shown without the team's piece, shades by
    // the free count: level 2 needs one stone 10, whose only piece a team carries.
    stones({{5001, 4}, {10, 1}});
    teamStones(1, Json::array({10}));
    open(3);
    // Level 1 needs 5001 x2 of the 4 held and is free to compose. Level 2 has enough 5001 for its
    // 3, but no free stone 10, hence the shade. Level 3 is missing because stone 11 has no entry.
    EXPECT_EQ(rows(), (std::vector<std::string>{"火石 Lv1 1", "火石 Lv2 0 shaded"}));
    EXPECT_EQ(part(2, "lb_mp")->text(), "6");
    EXPECT_TRUE(part(2, "lb_mp")->isVisible());
    EXPECT_TRUE(part(2, "lb2")->isVisible());
    EXPECT_EQ(at("bottom_bar/char_num")->text(), "数量 1");
    list::exit();

    // Without an entry for stone 10 level 2 disappears, although the raw material would suffice
    // for its share.
    stones({{5001, 4}});
    open(3);
    EXPECT_EQ(rows(), (std::vector<std::string>{"火石 Lv1 0"}))
        << "level 1 by its unlocking material";
    list::exit();
    stones({});
    open(3);
    EXPECT_TRUE(rows().empty());
}

using equipComposeList_taps = ComposeList;

TEST_F(equipComposeList_taps, anEquipmentRowOpensItsCompositionInTheSlotAndTheCountComesBack) {
    installSteps(Json::array({openStep(1205)}));
    // A reference to the live counter, so it can be read after the tap without a second lookup.
    int& clicks = counter("CLICK_OPEN_FUNCTION_1205");
    bag({{509, 1}, {501, 3}, {1, 2}});
    open();
    list::updateSelectedNumber(9);
    EXPECT_EQ(rows(), (std::vector<std::string>{"短剑 2 shaded", "长枪 0 shaded"}))
        << "no row selected: nothing changes";

    ASSERT_TRUE(ui::testing::tap(*list::rowWidget(1)));
    advance(0.1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(scene::equipCompose::isOpen());
    EXPECT_TRUE(scene::equipCompose::state().isEquip);
    EXPECT_EQ(scene::equipCompose::state().info, 1);
    EXPECT_FALSE(list::state().this_->isVisible()) << "hidden at once, without its leaving";

    // The composition screen reports the held count each time it shows its product.
    bag({{509, 1}, {501, 30}, {505, 30}, {1, 5}});
    list::updateSelectedNumber(5);
    const ui::WidgetPtr back = scene::equipCompose::state().widget.at("top/back_btn")->obj;
    // Tap returns the widget that took the touch; when something lies over the button, the message
    // names it and gives the place.
    const ui::Widget* took = ui::testing::tap(*back);
    ASSERT_EQ(took, back.get()) << (took ? took->name() : "none") << " took it at "
                                << ui::testing::centreOf(*back).x << ","
                                << ui::testing::centreOf(*back).y;
    advance(1);
    EXPECT_FALSE(scene::equipCompose::isOpen());
    EXPECT_TRUE(list::state().this_->isVisible());
    // The new 505 entry would unlock equipment 21, yet the list keeps its two rows: the return
    // redraws the selected row and does not build the list anew.
    EXPECT_EQ(rows(), (std::vector<std::string>{"短剑 5", "长枪 0 shaded"}))
        << "the selected row's count and shade";
    EXPECT_EQ(at("bottom_bar/char_num")->text(), "数量 2") << "the total stays";
}

TEST_F(equipComposeList_taps, aStoneRowComposedAtLevelOneShowsLevelTwoOnReturn) {
    int& clicks = counter("CLICK_OPEN_FUNCTION_1205");
    std::vector<std::int64_t> told;
    list::Opener host;
    // The list passes on to its own host the count it receives from the composition screen.
    host.updateSelectedNumber = [&told](std::int64_t n) { told.push_back(n); };
    stones({{5001, 4}});
    open(3, host);
    ASSERT_TRUE(ui::testing::tap(*list::rowWidget(1)));
    advance(0.1);
    EXPECT_FALSE(scene::equipCompose::state().isEquip);
    EXPECT_EQ(scene::equipCompose::state().info, 10);
    EXPECT_EQ(clicks, 0) << "stone rows push no guide event";
    // Drops the counts reported while the composition opened, leaving those caused by the success
    // event.
    told.clear();
    // The stones are changed before the event, since its listeners draw from them. Level 2 now has
    // its stone 10 but 2 of the 3 raw stones, so it appears shaded.
    stones({{5001, 2}, {10, 1}});
    logic::event::pushEvent("ON_COMPRESS_STONE_SUCCEED");
    EXPECT_EQ(told, std::vector<std::int64_t>{1}) << "the host hears the count";
    EXPECT_EQ(rows(), (std::vector<std::string>{"火石 Lv1 1", "火石 Lv2 0 shaded"}));
}

using equipComposeList_life = ComposeList;

TEST_F(equipComposeList_life, backGoesToTheCityFromTheHubAndToTheHostsListFromAStoneHost) {
    bag({{509, 1}});
    // The hub may already have back handlers, so the test measures against this count: opening
    // adds one, and going back takes it off at once, before the city has come in.
    const std::size_t handlers = scene::backList::_list().size();
    hub::createSubWidget(&list::subWidget());
    advance(0.6);
    EXPECT_EQ(scene::backList::_list().size(), handlers + 1);
    scene::backList::goBackScene();
    EXPECT_EQ(scene::backList::_list().size(), handlers);
    advance(1);
    EXPECT_EQ(hub::state().subWidget, &scene::bigCity::subWidget());
    EXPECT_FALSE(list::isOpen());

    int returns = 0;
    int closes = 0;
    list::Opener host;
    host.createSubWidget = [&returns](scene::sceneManager::SubWidgetModule* m) {
        // A null module asks the host to return to its own list; the hub case above ends in the
        // city instead.
        EXPECT_EQ(m, nullptr);
        ++returns;
    };
    host.onCloseEquipComposeList = [&closes] { ++closes; };
    stones({{5001, 1}});
    open(3, host);
    ASSERT_TRUE(ui::testing::tap(*at("top/back_btn")));
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(scene::backList::_list().size(), handlers);
    // The close callback writes to a local variable through a reference, so the list is closed
    // here, while that variable lives. The exits after the first must not call it again.
    list::exit();
    EXPECT_EQ(closes, 1);
    list::exit();
    EXPECT_EQ(closes, 1) << "once";
}

TEST_F(equipComposeList_life, theEntranceHidesTheTopPanelAndSlidesThePartsInFromTheRight) {
    bag({{509, 1}});
    // The steps of open are taken singly here: the resting place has to be read after create has
    // laid out the parts and before onEnter moves them aside, and the first check needs the
    // entrance still under way.
    ASSERT_TRUE(list::create(hub::state().this_, {}, std::nullopt));
    const double rest = at("scroll")->position().x;
    list::onEnter();
    advance(0.05);
    EXPECT_GT(at("scroll")->position().x, rest + 100);
    EXPECT_FALSE(at("top/back_btn")->isTouchEnabled()) << "until the title bar is down";
    advance(0.6);
    EXPECT_DOUBLE_EQ(at("scroll")->position().x, rest);
    EXPECT_TRUE(at("top/back_btn")->isTouchEnabled());
    EXPECT_GT(hub::state().topWidget.obj->position().y, hub::state().topRest.y) << "the top bar up";
}

TEST_F(equipComposeList_life, picture) {
    // Gives two products that can be composed and one shaded row, with a total of 3.
    bag({{509, 1}, {501, 20}, {505, 10}, {1, 2}, {21, 1}});
    open();
    support::savePicture(*scene::sceneManager::runningRoot(), "list");
}

}  // namespace
