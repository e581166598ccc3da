// The arena result screen on the live hub: the local count of the outcome and its replacement by
// the server's figures, both sides with their counters, markers and badge cells, the win and lose
// pictures, and the way back through the follow offer to the arena hub.
#include "scene/arenaResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arenaFixture.h"
#include "platform/engine/touch.h"
#include "scene/friendadd.h"
#include "support/pictures.h"

namespace {

using namespace arenaTest;
namespace result = scene::arenaResult;
namespace kit = scene::kit;

constexpr std::int64_t kOpponentId = 77;

// Badge templates 10 and 30 with their pictures; 99 has no row.
void installBadges() {
    // The three figures in a row differ so that each can be traced into its own file name: for
    // template 10, factions 2 ends the frame picture, quality 3 the charm picture and img 7 the
    // circle picture.
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()),
        Json::array({{{"id", 10}, {"growID", "1,1"}, {"factions", 2}, {"img", "7"}, {"quality", 3}},
                     {{"id", 30}, {"growID", "1,1"}, {"factions", 4}, {"img", "9"},
                      {"quality", 5}}})));
}

// Builds one team's half of the record. Every badge gets level 5, and tids keep their order and
// their duplicates, so the position in the list is what decides the cell a badge lands in. The
// hurt figure is damage this side took, not damage it dealt.
Json side(double hp, double hurt, std::vector<std::int64_t> tids, Json info) {
    Json badges = Json::array();
    for (const std::int64_t tid : tids) badges.push_back({{"tid", tid}, {"lv", 5}});
    return {{"hp", hp}, {"hurt", hurt}, {"badgeList", badges}, {"info", std::move(info)}};
}

// The experience figures pick different rank titles: 120 gives 老兵 and 5000 gives 精英.
const Json kPlayer{{"charId", 900}, {"charName", "我"}, {"pvpExp", 120}};
const Json kOpponent{{"charId", kOpponentId}, {"charName", "对手甲"}, {"pvpExp", 5000}};

// team1 is the player's half and team2 the opponent's. The screen puts them the other way round,
// with the opponent in layout_1 and the player in layout_2.
Json resultOf(int succeed, Json team1, Json team2) {
    return {{"succeed", succeed}, {"team1", std::move(team1)}, {"team2", std::move(team2)}};
}

// Each test starts with 12 wins and 3 losses, so a single counted win reads 13 and 3 and a single
// counted loss 12 and 4.
class ResultFixture : public ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        installBadges();
        info().setPvpWin(12);
        info().setPvpLose(3);
    }
    // The battle's result handed over, then the screen opened in the hub as after the end answer.
    void openResult(const Json& record) {
        // The outcome is counted in this call, before the hub exists, so the win and loss counts
        // have already moved by the time the screen is drawn.
        result::initResult(record);
        openHub();
        hub::createSubWidget(hub::widgetModule("arenaResult"));
        advance(0.5);
        // A fatal assertion leaves only this helper. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_TRUE(result::isOpen());
    }
    // Looks the widget up in the current screen on each call, so a test that reopens the screen
    // must call it again rather than keep an earlier pointer.
    static ui::WidgetPtr on(const std::string& path) {
        return kit::need(result::state().widget, "main_panel/" + path);
    }
    static bool shown(const std::string& path) { return on(path)->isVisible(); }
};

// ---- The record ----------------------------------------------------------------------------

class arenaResult_record : public ResultFixture {};

TEST_F(arenaResult_record, theOutcomeCountsAtOnceUntilTheNextPairing) {
    struct Case {
        Json succeed;
        std::int64_t win, lose;
    };
    // Only the 1 adds a win here. A null outcome is counted as a loss, just like 0.
    const Case cases[] = {{1, 13, 3}, {0, 12, 4}, {nullptr, 12, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.succeed.dump());
        // The count adds to whatever is stored, so each case needs the starting figures back.
        // Without this the second case would begin at 13 and 3 and end at 13 and 4.
        info().setPvpWin(12);
        info().setPvpLose(3);
        result::initResult({{"succeed", c.succeed}});
        EXPECT_EQ(info().pvpWin(), c.win);
        EXPECT_EQ(info().pvpLose(), c.lose);
    }
    EXPECT_TRUE(platform::host::fakeBackend().sent.empty()) << "the local count is never sent";
}

TEST_F(arenaResult_record, theHubShowsTheLocalCountAndThePairingReplacesIt) {
    openResult(resultOf(1, side(10, 0, {10}, kPlayer), side(0, 10, {30}, kOpponent)));
    EXPECT_EQ(info().pvpWin(), 13) << "already counted when the screen opens";
    ASSERT_TRUE(ui::testing::tap(*on("back")));
    advance(0.5);
    ASSERT_TRUE(arena::isOpen());
    EXPECT_EQ(at("main_panel/winlose")->text(), "13胜 3败");
    // The server sends the figures from before the battle, 12 and 3, so a drop from 13 shows that
    // they overwrite the local count instead of being added to it or losing to the higher value.
    arena::onGetRandomBattleSucceed({{"charId", 900}, {"pvpWin", 12}, {"pvpLose", 3}},
                                    kOpponent, 2);
    EXPECT_EQ(info().pvpWin(), 12) << "the server's figures win";
}

// ---- Drawing -------------------------------------------------------------------------------

class arenaResult_view : public ResultFixture {};

TEST_F(arenaResult_view, aWinTradesThePicturesAndTheSidesStandOpponentFirst) {
    // Damage is shown crosswise: the player's hurt of 800 appears as the opponent's damage in
    // label_4, and the opponent's 3100 as the player's in label_6. The fraction in 2500.7 is there
    // to exercise the rounding in label_5.
    openResult(resultOf(1, side(2500.7, 800, {10, 30}, kPlayer), side(0, 3100, {30}, kOpponent)));
    const ui::WidgetPtr win = on("win_img");
    const ui::WidgetPtr lose = on("lose_img");
    // The layout has the win picture at 160 and the lose picture at 480, as the loss test below
    // shows. A win swaps the two.
    EXPECT_DOUBLE_EQ(win->position().x, 480) << "over the player's slot";
    EXPECT_DOUBLE_EQ(lose->position().x, 160);
    EXPECT_EQ(on("layout_1/label_1")->text(), "对手甲");
    EXPECT_EQ(on("layout_1/label_2")->text(), "精英") << "past the last threshold";
    EXPECT_EQ(on("layout_1/label_4")->text(), "5000");
    EXPECT_EQ(on("layout_2/label_1")->text(), "我");
    EXPECT_EQ(on("layout_2/label_2")->text(), "老兵");
    EXPECT_EQ(on("label_3")->text(), "0") << "all fallen: 0 at once";
    // The other counters need time to reach their final figures, so they are read only after this
    // wait.
    advance(5);
    EXPECT_EQ(on("label_3")->text(), "0");
    EXPECT_EQ(on("label_4")->text(), "800") << "the opponent dealt what the player took";
    EXPECT_EQ(on("label_5")->text(), "2500") << "rounded down";
    EXPECT_EQ(on("label_6")->text(), "3100");
    support::savePicture(*scene::sceneManager::scene(), "afterAWin");
}

TEST_F(arenaResult_view, aLossLeavesThePicturesWhereTheLayoutPutsThem) {
    openResult(resultOf(0, side(0, 900, {10}, kPlayer), side(100, 0, {30}, kOpponent)));
    EXPECT_DOUBLE_EQ(on("win_img")->position().x, 160);
    EXPECT_DOUBLE_EQ(on("lose_img")->position().x, 480);
}

TEST_F(arenaResult_view, eachMarkerShowsTheBetterFigureAndBothStayOnEqualOnes) {
    struct Case {
        const char* what;
        double hp1, hurt1, hp2, hurt2;  // the player's side, then the opponent's
        bool mark1, mark2, mark3, mark4;  // win_ico_1 to 4: opponent's health, damage; player's
    };
    // Damage dealt is the other side's hurt. In the first case the opponent dealt 100 and the
    // player 300, so both markers go to the player; in the third both dealt 50, so markers 2 and 4
    // stay while the health of 400 against 100 leaves only marker 1 of its pair.
    const Case cases[] = {
        {"the player kept more and took less", 500, 100, 200, 300, false, false, true, true},
        {"equal health and equal damage", 300, 200, 300, 200, true, true, true, true},
        {"the opponent kept more, equal damage", 100, 50, 400, 50, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The outcome is 1 in every case, even where the opponent kept more health, so the markers
        // must follow the figures and not the result.
        openResult(resultOf(1, side(c.hp1, c.hurt1, {10}, kPlayer),
                            side(c.hp2, c.hurt2, {30}, kOpponent)));
        EXPECT_EQ(shown("win_ico_1"), c.mark1);
        EXPECT_EQ(shown("win_ico_2"), c.mark2);
        EXPECT_EQ(shown("win_ico_3"), c.mark3);
        EXPECT_EQ(shown("win_ico_4"), c.mark4);
        // Closes the screen so that the next case draws its markers on a newly opened one.
        result::exit();
    }
}

TEST_F(arenaResult_view, theCellsShowTheFightersBadgesAndHideTheRest) {
    // The player: two fighters. The opponent: five entries, the second without a badge row.
    openResult(resultOf(1, side(10, 0, {10, 30}, kPlayer),
                        side(0, 10, {30, 99, 10, 10, 30}, kOpponent)));
    // The player's cells are named target_ and the opponent's badge_, with the number counting
    // from 1 along the badge list.
    EXPECT_TRUE(shown("layout_2/target_1"));
    EXPECT_TRUE(shown("layout_2/target_2"));
    EXPECT_FALSE(shown("layout_2/target_3"));
    EXPECT_FALSE(shown("layout_2/target_4"));
    const auto image = [](const std::string& path) {
        return std::dynamic_pointer_cast<ui::ImageView>(on(path))->texture();
    };
    EXPECT_EQ(image("layout_2/target_1/nature_icon"), "Image/huanshenkuang2.png");
    EXPECT_EQ(image("layout_2/target_1/badge_icon"), "Image/icon_charm_3.png");
    EXPECT_EQ(image("layout_2/target_1/badge_tmp"), "Image/icon_circle_7.png");
    EXPECT_EQ(on("layout_2/target_2/atlas_num")->text(), "5");

    EXPECT_TRUE(shown("layout_1/badge_1"));
    EXPECT_FALSE(shown("layout_1/badge_2")) << "no badge row";
    // The unknown template leaves a gap: the third entry stays in the third cell and does not move
    // up into the second.
    EXPECT_TRUE(shown("layout_1/badge_3"));
    EXPECT_TRUE(shown("layout_1/badge_4")) << "the fifth entry has no cell";
}

TEST_F(arenaResult_view, aSideWithoutItsRecordsDrawsNothing) {
    // The opponent's half has figures but neither info nor badgeList. That must leave its name and
    // cells undrawn without stopping the player's half.
    openResult(resultOf(1, side(10, 0, {10}, kPlayer), Json{{"hp", 5}, {"hurt", 3}}));
    EXPECT_EQ(on("layout_1/label_1")->text(), "") << "the layout's own text";
    EXPECT_FALSE(on("layout_1/badge_1")->isVisible());
    EXPECT_EQ(on("layout_2/label_1")->text(), "我");
}

// ---- Back ------------------------------------------------------------------------------------

class arenaResult_back : public ResultFixture {};

TEST_F(arenaResult_back, theOfferShowsOnlyForAStrangerAndThenTheHubOpens) {
    struct Case {
        const char* what;
        bool friendOf, followed;
        const char* offer;
    };
    const Case cases[] = {
        {"a friend: straight to the hub", true, false, "skip"},
        {"followed: straight to the hub", false, true, "skip"},
        {"neither: the offer, then the hub", false, false, "offer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists outlive a case. If the friend from the first case stayed, the third would
        // skip the offer.
        data().friendList.clear();
        data().attentionList.clear();
        if (c.friendOf) data().friendList[kOpponentId] = {{"charId", kOpponentId}};
        if (c.followed) data().attentionList[kOpponentId] = {{"charId", kOpponentId}};
        scene::friendadd::friendId() = kOpponentId;  // as the confirmation left it
        openResult(resultOf(1, side(10, 0, {10}, kPlayer), side(0, 10, {30}, kOpponent)));
        ASSERT_TRUE(ui::testing::tap(*on("back")));
        // Checked before any time passes, so the offer must appear within the tap itself. The
        // conversion to std::string compares the text, where two char pointers would compare
        // addresses.
        EXPECT_EQ(scene::friendadd::this_() != nullptr, std::string(c.offer) == "offer");
        if (std::string(c.offer) == "offer") {
            advance(0.5);
            EXPECT_FALSE(arena::isOpen()) << "the offer is still up";
            // Closing the offer is what lets the way back go on; the half second before it did not
            // open the arena.
            scene::friendadd::onBack();
        }
        advance(0.5);
        EXPECT_TRUE(arena::isOpen());
        EXPECT_FALSE(result::isOpen());
        // Compares addresses: the hub must point at the arena's own sub widget object, not at an
        // equal one.
        EXPECT_EQ(hub::state().subWidget, &arena::subWidget());
    }
}

// ---- Entrance ---------------------------------------------------------------------------------

class arenaResult_entry : public ResultFixture {};

TEST_F(arenaResult_entry, theHubOpensTheResultWhenItStartsAfterAnArenaBattle) {
    result::initResult(resultOf(1, side(10, 0, {10}, kPlayer), side(0, 10, {30}, kOpponent)));
    scene::sceneManager::change(SceneType::mainScene);
    // Set after the scene change is requested but before time advances, and the hub still honours
    // it when it starts. The record has to be handed over earlier as well, since the screen draws
    // from it on opening.
    hub::state().nextSubWidget = 4;
    advance(0.6);
    EXPECT_EQ(hub::state().subWidget, &result::subWidget());
    ASSERT_TRUE(result::isOpen());
    EXPECT_TRUE(kit::need(hub::state().widget, "bg_pvp")->isVisible()) << "the arena background";
    EXPECT_EQ(on("layout_1/label_1")->text(), "对手甲");
}

}  // namespace
