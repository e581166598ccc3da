// The arena reward list: its rows from the rank table by gift type, the packaged table's rows, and
// the screen opened from the hub's reward tab with its rows, pictures and the way back.
#include "scene/arenaRewardList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arenaFixture.h"
#include "common/template/data/item.h"
#include "common/template/gamedata.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "support/pictures.h"

namespace {

using namespace arenaTest;
namespace rewards = scene::arenaRewardList;
namespace kit = scene::kit;

// Ranks 1 to 8, one of each gift form; badge 7 and item 3 with their rows.
void installGifts() {
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    // The position is the rank: entry i belongs to rank i + 1. A gift reads as type, then id or
    // amount, then count, so "5,7,15" is fifteen fragments of badge 7 and "1,500" is 500 gold.
    // "3,7" has no count and comes out as x1.
    const char* gifts[] = {"", "2,1", "5,7,15", "6,1", "1,500", "4,3,2", "3,7", "2,x"};
    Json ranks = Json::array();
    for (int i = 0; i < 8; ++i) {
        ranks.push_back({{"id", i + 1}, {"exp", 100 * i}, {"name", "段位" + std::to_string(i + 1)},
                         {"gift", gifts[i]}});
    }
    tables.add(support::tableFromObjects(tmpl::data::pvpExp::schema(), ranks));
    // The few columns here feed the expected texts below: img "12" ends up in
    // Image/icon_circle_12.png, and quality 4 becomes the text "4".
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()),
        Json::array({{{"id", 7}, {"growID", "1,1"}, {"name", "炎龙"}, {"factions", 3},
                      {"img", "12"}, {"quality", 4}}})));
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::item::schema()),
        Json::array({{{"id", 3}, {"name", "经验药水"}, {"icon", "21"}}})));
}

class RewardFixture : public ArenaFixture {
protected:
    // The gift ranks go in after the base set-up, so that they are the rank table in force when a
    // test asks for its rows.
    void SetUp() override {
        ArenaFixture::SetUp();
        installGifts();
    }
    // A failed ASSERT in this helper returns from the helper alone, and the calling test goes on
    // with its next line.
    void openRewards() {
        openArena();
        ASSERT_TRUE(ui::testing::tap(*tab("reward")));
        advance(0.6);
        ASSERT_TRUE(rewards::isOpen());
    }
};

class arenaRewardList_rows : public RewardFixture {};

TEST_F(arenaRewardList_rows, eachGiftTypeGivesItsPictureAndText) {
    struct Case {
        const char* title;
        const char* image;
        const char* texture;
        const char* text;
    };
    // Seven cases stand against eight ranks. Rank 1 has an empty gift and yields no row, so
    // rows[0] is rank 2 and every index here is the rank minus two.
    const Case cases[] = {
        {"段位2", "diamond", "tvUI/jew_gift2.png", "晶石x1"},
        {"段位3", "badge", "Image/icon_circle_12.png", "炎龙碎片x15"},
        {"段位4", "", "", ""},  // a type the list does not know: the title alone
        {"段位5", "gold", "", "金币x500"},
        {"段位6", "item", "item/icon_item_21.png", "经验药水x2"},
        {"段位7", "badge", "Image/icon_circle_12.png", "炎龙x1"},
        {"段位8", "", "", ""},  // a gift that does not read: the title alone
    };
    const std::vector<rewards::RewardRow> rows = rewards::rewardRows();
    // The size must match before the loop, which runs to rows.size() and uses the same index in
    // cases; one row too many would read past the array's end.
    ASSERT_EQ(rows.size(), std::size(cases)) << "rank 1 has no gift and no row";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].title);
        EXPECT_EQ(rows[i].title, cases[i].title);
        EXPECT_EQ(rows[i].image, cases[i].image);
        EXPECT_EQ(rows[i].texture, cases[i].texture);
        EXPECT_EQ(rows[i].text, cases[i].text);
    }
    EXPECT_EQ(rows[1].frame, "Image/huanshenkuang3.png");
    EXPECT_EQ(rows[1].quality, "4");
}

TEST(arenaRewardList_sample, thePackagedTableGives27RowsWhateverThePlayersRank) {
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    // One figure at the very bottom and one far up: a list cut off at the player's own rank would
    // give two different counts.
    for (const std::int64_t exp : {0, 100000}) {
        logic::userdata::data().UserInfo.setPvpExp(exp);
        EXPECT_EQ(rewards::rewardRows().size(), 27U) << exp;
    }
}

class arenaRewardList_screen : public RewardFixture {};

TEST_F(arenaRewardList_screen, theRowsShowTheirPictureTextShadowAndTitle) {
    openRewards();
    // These rows are the widgets on the screen, in the same order as the records of rewardRows():
    // seven of them, starting with rank 2.
    const auto& rows = rewards::state().rows;
    ASSERT_EQ(rows.size(), 7U);
    EXPECT_FALSE(kit::need(rewards::state().widget, "rank_tmp")->isVisible());
    const auto child = [](const ui::WidgetPtr& row, const char* name) {
        return scene::tool::findChild(row, name);
    };
    const ui::WidgetPtr crystals = rows[0];
    EXPECT_TRUE(child(crystals, "diamond")->isVisible());
    // A row carries all four picture nodes, and the gift type decides which one shows. The other
    // three have to be hidden, or pictures would lie over each other.
    for (const char* other : {"gold", "item", "badge"})
        EXPECT_FALSE(child(crystals, other)->isVisible()) << other;
    EXPECT_EQ(child(crystals, "name")->text(), "晶石x1");
    // The label holds a second label, also called "name", as its shadow. Both need the same text,
    // so the search starts again from the outer one.
    EXPECT_EQ(scene::tool::findChild(child(crystals, "name"), "name")->text(), "晶石x1");
    EXPECT_EQ(child(crystals, "ch")->text(), "段位2");

    const ui::WidgetPtr fragments = rows[1];
    const ui::WidgetPtr badge = child(fragments, "badge");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(badge)->texture(),
              "Image/icon_circle_12.png");
    // The badge picture has two parts of its own: badge_prop takes the record's frame and star
    // takes its quality.
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(scene::tool::findChild(badge, "badge_prop"))
                  ->texture(),
              "Image/huanshenkuang3.png");
    EXPECT_EQ(scene::tool::findChild(badge, "star")->text(), "4");

    const ui::WidgetPtr unknown = rows[2];
    for (const char* image : {"gold", "diamond", "item", "badge"})
        EXPECT_FALSE(child(unknown, image)->isVisible()) << image;
    EXPECT_EQ(child(unknown, "ch")->text(), "段位4");
    support::savePicture(*scene::sceneManager::scene(), "rewardList");
}

TEST_F(arenaRewardList_screen, theBackButtonAndTheBackKeyReturnToTheHub) {
    // Both ways back run in one test, so the second round also shows that the list opens again
    // after it was closed once.
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        openRewards();
        // The handler is copied while the screen is open, so that the stack can be searched for it
        // once the screen has gone.
        const scene::backList::backHandler back = rewards::state().back;
        if (key) {
            scene::backList::goBackScene();
        } else {
            ASSERT_TRUE(ui::testing::tap(*kit::need(rewards::state().widget, "top_bar/back_btn")));
        }
        advance(1);
        EXPECT_FALSE(rewards::isOpen());
        EXPECT_EQ(arena::state().slot.child, nullptr);
        EXPECT_TRUE(arena::state().this_->isVisible());
        EXPECT_FALSE(tab("battle")->isTouchEnabled()) << "the battle tab is current again";
        // A handler left on the stack would take a later back key for a screen that is no longer
        // there.
        for (const auto& handler : scene::backList::_list()) EXPECT_NE(handler, back);
        // Leaving for the city closes the hub, so the next round's openRewards() starts from a
        // fresh arena.
        hub::createSubWidget(hub::widgetModule("bigCity"));
        advance(0.5);
    }
}

}  // namespace
