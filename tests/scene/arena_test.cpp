// The arena hub: the arena record from the rank table, the reading of a pairing side, the records
// handed to the badge page and the role card, and the hub's opening, role choice, tab bar and
// closing on the live main scene.
#include "scene/arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/pvp.h"
#include "common/template/data/buff.h"
#include "common/template/data/dear.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/role.h"
#include "common/template/data/wish.h"
#include "arenaFixture.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/backList.h"
#include "support/pictures.h"
#include "support/screen.h"
#include "scene/arenaConfirm.h"
#include "scene/arenaRewardList.h"
#include "scene/badge_info.h"
#include "scene/bigCity.h"
#include "scene/roleinfo2.h"
#include "scene/subScreenStub.h"
#include "scene/teamGroup2.h"

namespace {

using namespace hubTest;
using namespace arenaTest;
namespace arena = scene::arena;
namespace kit = scene::kit;

class arena_record : public ArenaFixture {};

// The bar is the part of the current rank's span already covered. At 150, between the thresholds
// 100 and 300, that is (150 - 100) / (300 - 100) = 25 percent, and the need is 300 - 150 = 150.
// From the last threshold on there is no next rank, so the need is 0 and the bar stays full.
TEST_F(arena_record, theBarAndTheNeedFollowTheRank) {
    struct Case {
        std::int64_t exp;
        const char* name;
        const char* need;
        double percent;
    };
    const Case cases[] = {
        {0, "新兵", "升级所需100", 0},
        {100, "老兵", "升级所需200", 0},  // at a threshold: empty bar, the whole span
        {150, "老兵", "升级所需150", 25},
        {300, "精英", "升级所需0", 100},  // the last rank: full
        {5000, "精英", "升级所需0", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        const arena::ArenaRecord record = arena::arenaRecord(c.exp, 12, 3);
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.needCnt, c.need);
        EXPECT_DOUBLE_EQ(record.percent, c.percent);
        // In this record pvpCnt is the arena experience as text, so 150 gives "150"; it is not the
        // count of arena points that a battle uses up.
        EXPECT_EQ(record.pvpCnt, std::to_string(c.exp));
        EXPECT_EQ(record.winlose, "12胜 3败");
    }
}

// The figures are set before the hub opens, because the labels are filled on opening. 150 is the
// case worked out above: second rank, 150 to go, a quarter of the bar.
TEST_F(arena_record, theHubShowsThePlayersRecordWhenItOpens) {
    info().setPvpExp(150);
    info().setPvpWin(12);
    info().setPvpLose(3);
    openArena();
    EXPECT_EQ(at("main_panel/name")->text(), "老兵");
    EXPECT_EQ(at("main_panel/winlose")->text(), "12胜 3败");
    EXPECT_EQ(at("main_panel/pvpCnt")->text(), "150");
    EXPECT_EQ(at("main_panel/needCnt")->text(), "升级所需150");
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<ui::LoadingBar>(at("main_panel/bar"))->percent(),
                     25);
}

TEST(arena_side, eachFieldIsCheckedAndTheRestCarried) {
    const arena::PlayerSide read = arena::readSide(
        {{"charId", 7}, {"charName", "甲"}, {"activeExp", 30}, {"pvpExp", 120},
         {"pvpWin", 8}, {"pvpLose", 5}, {"icon", "x"}});
    EXPECT_EQ(read.charId, 7);
    EXPECT_EQ(read.charName, "甲");
    EXPECT_EQ(read.activeExp, 30);
    EXPECT_EQ(read.pvpExp, 120);
    EXPECT_EQ(read.pvpWin, 8);
    EXPECT_EQ(read.pvpLose, 5);
    // A field the reader has no member for, such as icon, stays available in the raw record.
    EXPECT_EQ(read.record.at("icon"), "x");

    // Fields are judged one by one, so a bad one does not spoil its neighbours. A bad number
    // becomes 0, and 1.5 is refused outright, not cut to 1. A bad name is left unset instead of
    // becoming an empty text.
    const arena::PlayerSide bad = arena::readSide(
        {{"charId", 7}, {"charName", 12}, {"pvpExp", 1.5}, {"pvpWin", "many"}, {"pvpLose", nullptr}});
    EXPECT_FALSE(bad.charName) << "a name that is not a text";
    EXPECT_EQ(bad.pvpExp, 0);
    EXPECT_EQ(bad.pvpWin, 0);
    EXPECT_EQ(bad.pvpLose, 0);
    EXPECT_EQ(bad.activeExp, 0) << "missing";

    // An array in place of an object also gives a side of default values and throws nothing.
    EXPECT_EQ(arena::readSide(Json::array({1, 2})).charId, 0);
}

class arena_pages : public ArenaFixture {};

TEST_F(arena_pages, theBadgeRecordNeedsAnOwnedBadge) {
    // The map's key is the id of the owned badge, 5, while tid 10 names its template; the lookup
    // goes by the key.
    data().BadgeList[5] = {{"id", 5},  {"tid", 10},    {"exp", 40}, {"breakTime", 2},
                           {"index", 3}, {"skillLv", 4}};
    const std::optional<Json> page = arena::getBadgeInfo(5);
    ASSERT_TRUE(page);
    // The page gets the fields under new names, tid as badgeTid and breakTime as badgeBreakTime,
    // with index kept as it is and the whole owned record added under badgeInfo.
    EXPECT_EQ(*page, (Json{{"badgeTid", 10},    {"badgeExp", 40},   {"badgeBreakTime", 2},
                           {"index", 3},        {"badgeSkillLv", 4}, {"badgeId", 5},
                           {"badgeInfo", data().BadgeList[5]}}));
    // Id 0 stands for an empty slot and 6 is not in the list; both give no record, which callers
    // have to check for.
    EXPECT_FALSE(arena::getBadgeInfo(0));
    EXPECT_FALSE(arena::getBadgeInfo(6));
}

// The player's own role is not in RoleList: its record is put together from the user's figures.
// Other ids are looked up in RoleList by charId, and an id found in neither place gives nothing.
TEST_F(arena_pages, theRoleRecordIsThePlayersOwnOrARecruitedRole) {
    data().charId = 900;
    info().setId(900);
    info().setTid(3);
    info().setFansCount(11);
    info().setText("sign", "hi");
    data().RoleList[42] = {{"id", 77}, {"tid", 8}, {"charId", 42}};

    const std::optional<Json> own = arena::getRoleInfoByIndex(900);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->at("index"), 900);
    EXPECT_EQ(own->at("badgeTid"), 0);
    EXPECT_EQ(own->at("roleTid"), 3);
    EXPECT_EQ(own->at("fansCount"), 11);
    EXPECT_EQ(own->at("sign"), "hi");
    EXPECT_EQ(own->at("isLogin"), 1);
    EXPECT_EQ(own->at("masterId"), 900);

    // An empty optional never equals a value, so this one comparison also proves that a record
    // came back. The whole object is compared, so an additional key would fail too. The entry's id
    // 77 becomes roleId, while 42 serves as index, masterId and charId.
    EXPECT_EQ(arena::getRoleInfoByIndex(42),
              (Json{{"index", 42},    {"badgeTid", 0},  {"roleTid", 8},
                    {"roleId", 77},   {"masterId", 42}, {"charId", 42},
                    {"needGetSimpleUserInfo", true}}));
    EXPECT_FALSE(arena::getRoleInfoByIndex(43));
}

class arena_open : public ArenaFixture {};

TEST_F(arena_open, eachOpeningStartsOnRoleOneAndTheBattleTab) {
    openArena();
    // The chosen role's button is dark and takes no touch, so the current choice cannot be pressed
    // again.
    EXPECT_FALSE(at("main_panel/btn_1")->isBright());
    EXPECT_FALSE(at("main_panel/btn_1")->isTouchEnabled());
    ASSERT_TRUE(ui::testing::tap(*at("main_panel/btn_2")));
    EXPECT_EQ(arena::state().selectedRole, 2);
    EXPECT_TRUE(at("main_panel/btn_1")->isBright());
    EXPECT_FALSE(at("main_panel/btn_2")->isBright());
    EXPECT_FALSE(tab("battle")->isTouchEnabled()) << "the battle tab cannot be pressed on the hub";
    EXPECT_TRUE(tab("rank")->isTouchEnabled());

    // Role 2 is still chosen when the hub closes. Opening it again must set both the state and the
    // two buttons back to role 1, or they would disagree.
    hub::createSubWidget(hub::widgetModule("bigCity"));
    advance(0.5);
    EXPECT_FALSE(arena::isOpen());
    hub::createSubWidget(hub::widgetModule("arena"));
    advance(0.5);
    EXPECT_EQ(arena::state().selectedRole, 1);
    EXPECT_FALSE(at("main_panel/btn_1")->isBright());
    EXPECT_TRUE(at("main_panel/btn_2")->isTouchEnabled());
}

TEST_F(arena_open, theBackKeyLeavesForTheCityAndUndoesTheArenaMode) {
    openArena();
    EXPECT_EQ(hub::state().staminaMode, 2);
    // back() on an empty list is undefined, hence the ASSERT. The handler is copied before the key
    // is pressed, because the arena's own entry should be gone afterwards.
    ASSERT_FALSE(scene::backList::_list().empty());
    const auto arenaBack = scene::backList::_list().back();
    scene::backList::goBackScene();
    advance(0.5);
    EXPECT_FALSE(arena::isOpen());
    EXPECT_EQ(hub::state().subWidget, &scene::bigCity::subWidget());
    // The hub's stamina display is shared between its screens, so the arena has to put mode 1 back
    // when it closes.
    EXPECT_EQ(hub::state().staminaMode, 1);
    EXPECT_FALSE(arena::state().bottom) << "the tab bar goes with the hub";
    for (const auto& handler : scene::backList::_list()) EXPECT_NE(handler, arenaBack);
}

TEST_F(arena_open, theStartButtonPushesItsStepAndAsksForAnOpponent) {
    openArena();
    // The reference is taken before the tap and read after it, so the count includes the event
    // pushed by the tap.
    int& clicks = counter("CLICK_OPEN_FUNCTION_" + std::to_string(arena::kArenaJoinBtn));
    ASSERT_TRUE(ui::testing::tap(*at("main_panel/start_btn")));
    EXPECT_EQ(clicks, 1);
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back(), R"({"functionName":"getRandomPvpBattle"})");
}

TEST_F(arena_open, theStartButtonWaitsForTheAnswerOfItsRequest) {
    openArena();
    // Only requests with exactly this text count. Keeping the list in a local makes begin() and
    // end() belong to the same vector.
    const auto requests = [] {
        const std::vector<std::string> all = sent();
        return std::count(all.begin(), all.end(),
                          std::string(R"({"functionName":"getRandomPvpBattle"})"));
    };
    ui::testing::tap(*at("main_panel/start_btn"));
    ui::testing::tap(*at("main_panel/start_btn"));
    EXPECT_EQ(requests(), 1) << "a tap while the request is out sends nothing";
    // A refusal ends the wait at once, so the next tap sends request 2. That one is never
    // answered, and only the time limit, passed after 5.1, frees the button for request 3.
    arena::onGetRandomBattleFailed();
    ui::testing::tap(*at("main_panel/start_btn"));
    EXPECT_EQ(requests(), 2) << "after a refusal";
    advance(5.1);
    ui::testing::tap(*at("main_panel/start_btn"));
    EXPECT_EQ(requests(), 3) << "after the time limit";
}

class arena_team : public ArenaFixture {};

TEST_F(arena_team, badgesStandInTheirSlotsAndOnlyOwnedOnesAreDrawn) {
    // The arena shows again at the end, its cells with their pictures.
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        tmpl::data::badge::schema(),
        Json::array({{{"id", 10}, {"growID", "1,1"}, {"badgeType", 1}, {"img", "010"}},
                     {{"id", 30}, {"growID", "1,1"}, {"badgeType", 1}, {"img", "030"}}})));
    // Badges 5 and 6 point to the two template rows just added, 10 and 30. Badge 7 is owned, but
    // its template 404 does not exist.
    data().BadgeList[5] = {{"id", 5}, {"tid", 10}, {"exp", 0}};
    data().BadgeList[6] = {{"id", 6}, {"tid", 30}, {"exp", 0}};
    data().RoleList[42] = {{"id", 77}, {"tid", 5}, {"charId", 42}, {"dear", 100},
                           {"equipList", {{{"id", 1}, {"lv", 3}}}}};
    data().BadgeList[7] = {{"id", 7}, {"tid", 404}, {"exp", 0}};
    // The first list holds owned badge ids by slot and the second the charIds of the two roles; 0
    // leaves a slot empty.
    setTeam({5, 7, 6, 99}, {42, 0});  // 7's template has no row, 99 is not owned
    openArena();
    const auto& cells = arena::state().badgeCells;
    // Four slots give two cells. A cell's place follows its slot, not its rank among the drawn
    // cells: slots are 105 apart from x = 5, so slot 3 is at 5 + 2 * 105 = 215 and slot 2 at 110.
    ASSERT_EQ(cells.size(), 2U);
    EXPECT_DOUBLE_EQ(cells[0]->position().x, 5);
    EXPECT_DOUBLE_EQ(cells[1]->position().x, 215) << "slot 2 stays a gap";

    // A team change redraws: the old cells go.
    setTeam({0, 6, 0, 0}, {0, 0});
    // The event makes the open hub draw the new team, with badge 6 now in slot 2 at x = 110.
    logic::event::pushEvent("UPDATE_TEAM");
    ASSERT_EQ(arena::state().badgeCells.size(), 1U);
    EXPECT_DOUBLE_EQ(arena::state().badgeCells[0]->position().x, 110);
    // Counting the children shows that the old cells also left the widget tree, not just the list
    // in the state.
    EXPECT_EQ(at("main_panel/badgeList")->children().size(), 2U) << "the template and one cell";

    support::savePicture(*scene::sceneManager::scene(), "arenaHub");
    // A cell opens the badge's page over the arena, and its back key returns to the arena.
    ASSERT_TRUE(ui::testing::tap(*arena::state().badgeCells[0]));
    ASSERT_TRUE(scene::badge_info::isOpen());
    EXPECT_EQ(scene::badge_info::state().shown.badgeId, 6);
    EXPECT_FALSE(scene::badge_info::state().isPage);
    // The arena is hidden under the badge page and not closed, so going back only has to show it
    // again.
    EXPECT_FALSE(arena::state().this_->isVisible());
    scene::backList::goBackScene();
    advance(1);
    EXPECT_FALSE(scene::badge_info::isOpen());
    EXPECT_TRUE(arena::state().this_->isVisible());
}

TEST_F(arena_team, theRolePanelShowsOpenWishesAndTheBuff) {
    data().charId = 900;
    // Intimacy 100: two slots open. Slot 1 a wish with its picture, slot 2 a wish without a row,
    // slot 3 set but not open.
    data().RoleList[42] = {{"id", 77}, {"tid", 5}, {"charId", 42}, {"dear", 100},
                           {"equipList", {{{"id", 1}, {"lv", 3}}, {{"id", 9}, {"lv", 1}},
                                          {{"id", 2}, {"lv", 2}}}}};
    // The second role lacks a template row and an equipList, which takes the panel through its
    // fallbacks.
    data().RoleList[43] = {{"id", 78}, {"tid", 404}, {"charId", 43}, {"dear", 0}};
    setTeam({0, 0, 0, 0}, {42, 43});
    openArena();
    EXPECT_TRUE(at("main_panel/wish_1")->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(at("main_panel/wish_1"))->texture(),
              "item/icon_type_007.png");
    EXPECT_EQ(at("main_panel/wish_1/label")->text(), "祈愿 lv3");
    EXPECT_TRUE(at("main_panel/wish_2")->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(at("main_panel/wish_2"))->texture(),
              "item/icon_type_001.png");
    EXPECT_EQ(at("main_panel/wish_2/label")->text(), "");
    EXPECT_FALSE(at("main_panel/wish_3")->isVisible()) << "not open at this intimacy";
    EXPECT_EQ(at("main_panel/bottom/text")->text(), "烈焰");

    // Role 2's template has no row: template 1's buff; no wishes set.
    ASSERT_TRUE(ui::testing::tap(*at("main_panel/btn_2")));
    EXPECT_EQ(at("main_panel/bottom/text")->text(), "初始祝福");
    EXPECT_FALSE(at("main_panel/wish_1")->isVisible());

    // tap() returns the widget that took the touch. Comparing it with the head proves that nothing
    // lying over the head caught it.
    ASSERT_EQ(ui::testing::tap(*at("main_panel/head")), at("main_panel/head").get());
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    // The card follows the role chosen with btn_2: the second entry of the team's roles, 43.
    EXPECT_EQ(scene::roleinfo2::state().data.at("index"), 43);
}

TEST_F(arena_team, anEmptyRoleSlotShowsNothingAndOpensNothing) {
    setTeam({0, 0, 0, 0}, {0});
    openArena();
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(at("main_panel/wish_" + std::to_string(i))->isVisible());
    EXPECT_EQ(at("main_panel/bottom/text")->text(), "");
    // The tap does reach the head; it is the empty role slot that keeps the card from opening.
    ASSERT_TRUE(ui::testing::tap(*at("main_panel/head")));
    EXPECT_FALSE(scene::roleinfo2::isOpen());
}

class arena_pairing : public ArenaFixture {};

TEST_F(arena_pairing, aPairingOpensTheConfirmationOnceAndRedrawsIt) {
    info().setPvpWin(13);  // counted by the client after a battle
    openArena();
    const Json self{{"charId", 1}, {"pvpWin", 12}, {"pvpLose", 3}};
    const Json opponent{{"charId", 2}, {"pvpWin", 8}, {"pvpLose", 5}};
    arena::onGetRandomBattleSucceed(self, opponent, 2);
    // The answer goes two ways: to battle::pvp, which holds both sides for the battle, and to the
    // confirmation, which draws them.
    EXPECT_EQ(battle::pvp::team1(), self);
    EXPECT_EQ(battle::pvp::team2(), opponent);
    EXPECT_EQ(info().pvpWin(), 12) << "the server's figures replace the local count";
    EXPECT_EQ(scene::arenaConfirm::pairing().opponent, opponent);
    advance(0.5);
    EXPECT_EQ(arena::state().slot.child, &scene::arenaConfirm::subWidget());
    EXPECT_FALSE(arena::state().this_->isVisible());
    EXPECT_FALSE(tab("battle")->isTouchEnabled()) << "the confirmation is on the battle tab";

    // The node and the number of its siblings are noted before the second pairing. The same node
    // shows that the screen was kept, and the same count that no other was put beside it.
    const platform::engine::NodePtr shown = scene::arenaConfirm::state().this_;
    const std::size_t children = shown->parent()->children().size();
    arena::onGetRandomBattleSucceed(self, Json{{"charId", 3}, {"charName", "新对手"}}, 1);
    advance(0.5);
    EXPECT_EQ(scene::arenaConfirm::state().this_, shown) << "no second screen";
    EXPECT_EQ(shown->parent()->children().size(), children);
    EXPECT_EQ(kit::need(scene::arenaConfirm::state().widget, "main_panel/layout_1/label_1")->text(),
              "新对手")
        << "redrawn in place";
}

TEST_F(arena_pairing, aPairingAfterTheHubClosedOpensNothing) {
    openArena();
    hub::createSubWidget(hub::widgetModule("bigCity"));
    advance(0.5);
    // Charid 1 serves as a mark: the late answer brings 9, so any write to the battle's sides
    // would show.
    battle::pvp::team1() = Json{{"charId", 1}};
    arena::onGetRandomBattleSucceed(Json{{"charId", 9}}, Json{{"charId", 2}}, 1);
    advance(0.5);
    EXPECT_EQ(battle::pvp::team1(), (Json{{"charId", 1}}));
    EXPECT_FALSE(scene::arenaConfirm::isOpen());
    // The confirmation must not keep the late pairing either, or it could show an opponent nobody
    // asked for.
    EXPECT_TRUE(scene::arenaConfirm::pairing().self.is_null());
}

class arena_tabs : public ArenaFixture {};

TEST_F(arena_tabs, theTabsSwitchBetweenSubScreensAndBack) {
    openArena();
    ASSERT_TRUE(ui::testing::tap(*tab("reward")));
    advance(0.5);
    EXPECT_EQ(arena::state().slot.child, &scene::arenaRewardList::subWidget());
    EXPECT_FALSE(tab("reward")->isTouchEnabled());
    // The rank tab is pressed while the reward list is still open, so one child has to replace the
    // other in the slot without the hub showing in between.
    ASSERT_TRUE(ui::testing::tap(*tab("rank")));
    advance(0.5);
    EXPECT_EQ(arena::state().slot.child, hub::widgetModule("arenaRankList"));
    EXPECT_FALSE(tab("rank")->isTouchEnabled());
    EXPECT_FALSE(arena::state().this_->isVisible()) << "switched straight over";

    ASSERT_TRUE(ui::testing::tap(*tab("battle")));
    advance(1);
    // The battle tab has no sub-screen of its own: an empty slot with the hub visible is what it
    // stands for.
    EXPECT_EQ(arena::state().slot.child, nullptr);
    EXPECT_TRUE(arena::state().this_->isVisible());
    EXPECT_FALSE(tab("battle")->isTouchEnabled());

    // The team editor uses the same slot but opens from a button on the hub. No tab belongs to it,
    // so the battle tab stays the current one.
    ASSERT_TRUE(ui::testing::tap(*at("main_panel/team_btn")));
    advance(0.5);
    EXPECT_EQ(arena::state().slot.child, &scene::teamGroup2::subWidget());
    EXPECT_FALSE(tab("battle")->isTouchEnabled()) << "the team editor is on the battle tab";
}

}  // namespace
