// The arena end to end over loopback, as the test account plays it: from the city's arena through
// the pairing, a stronger opponent and the battle on auto play to the result and the follow offer;
// the world board with the account's own row; and an empty purse of arena points bought back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/battle/sceneAuto.h"
#include "scene/alert.h"
#include "scene/arena.h"
#include "scene/arenaConfirm.h"
#include "scene/arenaRankList.h"
#include "scene/arenaResult.h"
#include "scene/bigCity.h"
#include "scene/buy.h"
#include "scene/friendadd.h"
#include "loopbackHubFixture.h"

namespace {

using namespace loopbackHub;
namespace arena = scene::arena;
namespace confirm = scene::arenaConfirm;
namespace arenaResult = scene::arenaResult;
namespace ranks = scene::arenaRankList;

class arenaScreens_endToEnd : public LoopbackHub {
protected:
    static NodePtr bottomBar(const char* name) {
        const auto* node = hub::state().bottomWidget.at(std::string("bottom_panel/") + name);
        return node ? node->obj : nullptr;
    }
    static NodePtr in(scene::tool::WidgetDesc& tree, const std::string& path) {
        const auto* node = tree.at(path);
        return node ? node->obj : nullptr;
    }
    static std::string text(scene::tool::WidgetDesc& tree, const std::string& path) {
        const NodePtr node = in(tree, path);
        return node ? node->text() : "(none)";
    }
    // The city, then its arena building: the arena hub.
    void toTheArena() {
        ASSERT_TRUE(touch([] { return bottomBar("comm_btn"); }));
        ASSERT_TRUE(run([] { return scene::bigCity::isOpen(); }, 5));
        ASSERT_TRUE(touch(
            [] { return in(scene::bigCity::state().widget, "city_layout/god_building"); }));
        ASSERT_TRUE(run([] { return arena::isOpen(); }, 5));
    }
    // The hub's start: the pairing's confirmation.
    void toTheConfirmation() {
        const std::size_t asked = receivedOf("getRandomPvpBattle").size();
        ASSERT_TRUE(touch([] { return in(arena::state().widget, "main_panel/start_btn"); }));
        ASSERT_TRUE(run([] { return confirm::isOpen(); }, 5));
        EXPECT_EQ(receivedOf("getRandomPvpBattle").size(), asked + 1);
    }
    static std::string slotName(int slot) {
        return text(confirm::state().widget,
                    "main_panel/layout_" + std::to_string(slot) + "/label_1");
    }
};

TEST_F(arenaScreens_endToEnd, aRoundAgainstAStrongerOpponentEndsInTheResultAndBackAtTheHub) {
    toTheArena();
    settle(1);
    picture("arenaHub");
    EXPECT_EQ(text(arena::state().widget, "main_panel/winlose"), "4胜 2败");

    // The start: the opponent the server drew stands in slot 1, the player in slot 2.
    toTheConfirmation();
    settle(1);
    EXPECT_EQ(slotName(1), "山谷守卫");
    EXPECT_EQ(slotName(2), "测试员");
    picture("arenaConfirmation");

    // A stronger one, drawn again in place.
    ASSERT_TRUE(touch([] { return in(confirm::state().widget, "btn2"); }));
    ASSERT_TRUE(run([&] { return server.hasReceived("getRandomPvpWithLv"); }, 5));
    EXPECT_EQ(receivedOf("getRandomPvpWithLv").back()["parameters"], Json::array({3}));
    ASSERT_TRUE(run([] { return slotName(1) == "雷鸣剑士"; }, 5));
    EXPECT_TRUE(confirm::isOpen());

    // The start: the battle with the main team, played on auto to its end.
    ASSERT_TRUE(touch([] { return in(confirm::state().widget, "start_btn"); }));
    ASSERT_TRUE(run([&] { return server.hasReceived("startPvpBattle"); }, 5));
    EXPECT_EQ(receivedOf("startPvpBattle").back()["parameters"],
              Json::array({data().mainTeamId}));
    ASSERT_TRUE(run([] { return battle::scene::state().bf != nullptr; }, 5));
    fixTheLinks(*battle::scene::state().bf);
    ASSERT_TRUE(run([] { return battle::scene::state().this_ != nullptr; }, 30));
    // The arena offers no auto play; the computer plays the player's side as auto play would,
    // from the first wait for a link.
    ASSERT_TRUE(run([] { return battle::scene::state().waitFlag; }, 30));
    EXPECT_FALSE(battleControl("auto_btn")->isVisible());
    battle::scene::autoPlay(true);
    ASSERT_TRUE(run([&] { return server.hasReceived("endPvpBattle"); }, 900))
        << "the battle never ended: " << battleSummary();

    // The end answer: the result with both sides' figures from the battle's record.
    ASSERT_TRUE(run([] { return arenaResult::isOpen(); }, 10));
    settle(3);
    picture("arenaResult");
    const auto reports = receivedOf("endPvpBattle");
    ASSERT_EQ(reports.size(), 1u);
    const Json& kept = arenaResult::state().result;
    const bool won = kept.value("succeed", 0) == 1;
    EXPECT_EQ(reports[0]["parameters"][0]["succeed"], won ? 1 : 0);
    const arenaResult::Side self = arenaResult::readSide(kept["team1"]);
    const arenaResult::Side oppo = arenaResult::readSide(kept["team2"]);
    auto& tree = arenaResult::state().widget;
    const auto whole = [](double v) { return std::to_string(static_cast<long>(std::floor(v))); };
    EXPECT_EQ(text(tree, "main_panel/layout_1/label_1"), "雷鸣剑士");
    EXPECT_EQ(text(tree, "main_panel/label_3"), whole(oppo.hp));
    EXPECT_EQ(text(tree, "main_panel/label_4"), whole(self.hurt));
    EXPECT_EQ(text(tree, "main_panel/label_5"), whole(self.hp));
    EXPECT_EQ(text(tree, "main_panel/label_6"), whole(oppo.hurt));
    EXPECT_EQ(in(tree, "main_panel/win_ico_1")->isVisible(), !(oppo.hp < self.hp));
    EXPECT_EQ(in(tree, "main_panel/win_ico_3")->isVisible(), !(self.hp < oppo.hp));
    // The victory picture stands over the winner's slot, the defeat picture over the loser's
    // (slot 1 is the opponent's, slot 2 the player's).
    const auto nearer = [&](const char* picture) {
        const double x = ui::testing::centreOf(*in(tree, picture)).x;
        const double one = ui::testing::centreOf(*in(tree, "main_panel/layout_1")).x;
        const double two = ui::testing::centreOf(*in(tree, "main_panel/layout_2")).x;
        return std::abs(x - one) < std::abs(x - two) ? 1 : 2;
    };
    EXPECT_EQ(nearer("main_panel/win_img"), won ? 2 : 1);
    EXPECT_EQ(nearer("main_panel/lose_img"), won ? 1 : 2);
    EXPECT_EQ(character()[won ? "pvpWin" : "pvpLose"], won ? 5 : 3);
    EXPECT_EQ(character()["pvpCnt"], 2);

    // Back: the offer to follow the opponent, then the arena hub.
    ASSERT_TRUE(touch([] { return in(arenaResult::state().widget, "main_panel/back"); }));
    EXPECT_EQ(scene::friendadd::friendId(), 9103);
    ASSERT_TRUE(touch([] { return in(scene::friendadd::widget(), "add_bg/cancel_btn"); }));
    ASSERT_TRUE(run([] { return arena::isOpen() && !arenaResult::isOpen(); }, 5));

    // The rank tab: the world board, the account's own row last.
    ASSERT_TRUE(touch([] { return in(arena::state().bottomWidget, "rank"); }));
    ASSERT_TRUE(run([] { return ranks::isOpen(); }, 5));
    ASSERT_TRUE(run([] { return ranks::boards().at("pvpWorld").ranklist.has_value() &&
                                !ranks::boards().at("pvpWorld").ranklist->empty(); }, 5));
    // The back-key stack holds the hub's handler and the board's: the city emptied it, and the
    // confirmation, the battle and the result took theirs off as they closed.
    EXPECT_EQ(scene::backList::_list().size(), 2u);
    const std::vector<Json>& rows = *ranks::boards().at("pvpWorld").ranklist;
    EXPECT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.back().value("charName", ""), "测试员");
    // The friends board beside it, filled by the stand-in from the book's players.
    ASSERT_TRUE(touch([] { return in(ranks::state().widget, "tab_2/btn_2"); }));
    ASSERT_TRUE(run([] { return ranks::boards().at("pvpFriend").ranklist.has_value() &&
                                !ranks::boards().at("pvpFriend").ranklist->empty(); }, 5));
    EXPECT_EQ(ranks::boards().at("pvpFriend").ranklist->front().value("charName", ""), "测试员");

    // Home by the back key to the city, then round the tabs: the arena's screens, the battle's and
    // the result's gave back their timers, listeners and back handlers.
    backHome();
    expectNothingLeftBehind(0);
}

TEST_F(arenaScreens_endToEnd, withNoPointsLeftTheStartOffersThePurchaseWhichRefillsThem) {
    ASSERT_TRUE(book.setFigure(testAccount(), "pvpCnt", 0));
    toTheArena();
    toTheConfirmation();
    ASSERT_TRUE(touch([] { return in(confirm::state().widget, "start_btn"); }));
    ASSERT_TRUE(run([] { return scene::buy::isOpen(); }, 5)) << "no spending dialog";
    EXPECT_TRUE(confirm::isOpen());
    ASSERT_TRUE(touch([] { return in(scene::buy::state().widget, "bg/ok"); }));
    ASSERT_TRUE(run([&] { return server.hasReceived("buyPvpCnt"); }, 5));
    ASSERT_TRUE(run([] { return scene::alert::this_() != nullptr; }, 5));
    EXPECT_EQ(text(scene::alert::widget(), "alert_bg/label"), "购买成功");
    EXPECT_EQ(character()["pvpCnt"], 5);

    backHome();
    expectNothingLeftBehind(0);
}

}  // namespace
