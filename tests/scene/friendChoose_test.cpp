// The helper choice in the point list's slot: what an entry reads of a helper record (levels,
// stars, the leader's head and skill), the entries, the empty-list dialog, the views and the
// toggle, the pick that leads to the team confirmation and back, and the back to the point list.
#include "scene/friendChoose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/passive.h"
#include "common/template/data/teaching.h"
#include "common/template/data/teachingEvent.h"
#include "handler/all.h"
#include "handler/others.h"
#include "logic/userSummary.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "logic/event.h"
#include "scene/alert.h"
#include "scene/badgeEquip.h"
#include "scene/badge_info.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/guide/core.h"
#include "scene/guide/view.h"
#include "scene/friendadd.h"
#include "scene/guideArrow.h"
#include "scene/memberList.h"
#include "scene/playerInfo.h"
#include "scene/questinfo.h"
#include "scene/roleinfo.h"
#include "scene/teamGroup.h"
#include "scene/teamConfirm.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "support/room_state.h"

namespace {

using namespace pointsTest;
namespace fc = scene::friendChoose;
namespace bq = scene::battlequest;
namespace bc = scene::battleChapter;

// Badge 60 evolves twice (60 -> 61 -> 62); 62 ends its chain; 63 names a next badge without a row.
void installHelperTables() {
    // The rows go into the shared template tables, so every lookup by id made while a helper is
    // read or drawn finds them. Ids absent from these rows, such as the next badge 99 of badge 63,
    // are what the tests use for the "without a row" cases. In the star strings expected below,
    // the ones equal a row's quality and the zeros count the evolutions still ahead: badge 60
    // gives "111" and "00", badge 62 gives "11111".
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()), Json::parse(R"([
            {"id": 50, "growID": "1,1", "badgeType": 1, "factions": 2, "img": "7", "quality": 3},
            {"id": 60, "growID": "1,1", "badgeType": 1, "factions": 1, "img": "60", "quality": 3,
             "nextBadge": 61},
            {"id": 61, "growID": "1,1", "badgeType": 1, "factions": 1, "img": "61", "quality": 4,
             "nextBadge": 62},
            {"id": 62, "growID": "1,1", "badgeType": 1, "factions": 1, "img": "62", "quality": 5},
            {"id": 63, "growID": "1,1", "badgeType": 1, "factions": 3, "img": "63", "quality": 2,
             "nextBadge": 99}
        ])")));
    // Passive 7 is the one row added here, so a leader's "7:1" resolves to its name while "404:2"
    // finds nothing.
    tables.add(support::tableFromObjects(support::withoutCheck(tmpl::data::passive::schema()),
                                         Json::parse(R"([{"id": 7, "name": "坚韧"}])")));
}

// Builds one record in the shape the server sends. The leader's charId is 500 plus the helper's,
// and its owner is 0, so helper 1 is expected to show head 501. The 150 experience reads as level
// 2, and the one breakTime raises the badge row's quality by one. Tests change or erase single
// fields of the result to make their edge cases.
Json helper(const char* name, std::int64_t charId, std::int64_t tid, bool isFriend = false) {
    return {{"charId", charId},
            {"charName", name},
            {"dear", 35},
            {"isFriend", isFriend},
            {"activeExp", 150},
            {"badge", {{"tid", tid}, {"exp", 0}, {"breakTime", 1}}},
            {"leader", {{"charId", 500 + charId}, {"owner", 0}, {"passiveSkill", {"7:1"}}}}};
}

// Shared base of the entry, screen and loopback tests: it adds the helper tables to the points
// fixture, opens the choice and finds widgets inside it. The lookups read the choice's state anew
// at each call, so after a reopening they reach the new widgets rather than the earlier ones.
class Helpers : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        installHelperTables();
    }
    // The point list of chapter 1, then the helper answer it gets.
    void openChoice(const Json& list) {
        // The way through the hub is taken only while the chapter's point list is closed, so a
        // test may call this several times and hand a new list to the point list that is still up.
        // The assertions here end only this function when they fail, not the calling test, as
        // GoogleTest's ASSERT macros simply return.
        if (!bc::isOpen()) {
            openHub();
            info().setPvePointClear(1);
            bq::setZhuxian(true);
            hub::createSubWidget(hub::widgetModule("battleQuest"));
            advance(1.1);
            bq::onChapter(1);
            advance(1.5);
            ASSERT_TRUE(bc::isOpen());
        }
        // The answer enters through the point list's own handler, not by creating the choice
        // directly. The 0.6 seconds that follow let the switch to the choice finish before its
        // widgets are looked up.
        bc::onGetNotFriendUser(list);
        advance(0.6);
        ASSERT_TRUE(fc::isOpen());
    }
    static ui::WidgetPtr at(const char* path) { return fc::state().widget.at(path)->obj; }
    static ui::WidgetPtr in(std::size_t k, const std::string& name) {
        return scene::tool::findChild(fc::state().entries.at(k).obj, name);
    }
    // Searches in two steps, first the entry's area and then the name below it, so a widget of the
    // same name elsewhere in the entry cannot be returned.
    static ui::WidgetPtr in(std::size_t k, const std::string& area, const std::string& name) {
        return scene::tool::findChild(in(k, area), name);
    }
    static std::string alertText() {
        const auto box = scene::alert::box();
        return box ? box->text : "<none>";
    }
};

// ---- Reading a helper ----------------------------------------------------------------------------

class friendChoose_entries : public Helpers {};

// Runs readHelper alone on plain records, without opening a screen. Each case differs from a good
// record in one respect, which shows whether that field makes the helper unusable or only leaves a
// part of it blank.
TEST_F(friendChoose_entries, aHelperReadsItsLevelsStarsLeaderAndSkill) {
    struct Case {
        const char* what;
        Json entry;
        bool shown;
        std::string stars;
        std::int64_t leaderHead;
        std::optional<std::string> skill;
    };
    Json owned = helper("乙", 2, 60);
    // A non-zero owner takes the place of the leader's own charId as the head: 77 is expected
    // here, where owner 0 would give 500 + 2 = 502.
    owned["leader"]["owner"] = 77;
    Json noPassive = helper("丙", 3, 62);
    noPassive["leader"].erase("passiveSkill");
    Json unknownPassive = helper("丁", 4, 62);
    // Well formed like "7:1", but its id has no row: the skill stays unset and the helper is still
    // shown.
    unknownPassive["leader"]["passiveSkill"] = Json::array({"404:2"});
    Json notAList = helper("戊", 5, 62);
    // The same text as the good entry but outside a list; it must read as no skill rather than as
    // passive 7.
    notAList["leader"]["passiveSkill"] = "7:1";
    Json noLeader = helper("己", 6, 62);
    noLeader.erase("leader");
    // Only the badge tid decides whether there is a helper at all: 0, a string or a record that is
    // not an object give none. A missing chain row or an unusable passive still gives a helper.
    // For badge 63 the unknown next badge 99 adds no zero, so its quality of 2 reads as "11".
    const Case cases[] = {
        {"at its chain's end", helper("甲", 1, 62), true, "11111", 501, "坚韧"},
        {"two evolutions left, another's leader", owned, true, "11100", 77, "坚韧"},
        {"a next badge without a row", helper("庚", 7, 63), true, "11", 507, "坚韧"},
        {"no passive", noPassive, true, "11111", 503, std::nullopt},
        {"a passive without a row", unknownPassive, true, "11111", 504, std::nullopt},
        {"a passive that is not a list", notAList, true, "11111", 505, std::nullopt},
        {"badge tid 0", helper("辛", 8, 0), false, "", 0, std::nullopt},
        {"badge tid not a number", Json{{"badge", {{"tid", "60"}}}}, false, "", 0, std::nullopt},
        {"not a record", Json::array({1}), false, "", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<fc::Helper> h = fc::readHelper(c.entry);
        // An ASSERT, because the comparisons after it dereference the optional; a case that is
        // expected to give no helper has nothing more to compare and is skipped.
        ASSERT_EQ(h.has_value(), c.shown) << c.what;
        if (!h) continue;
        EXPECT_EQ(h->stars, c.stars) << c.what;
        EXPECT_EQ(h->leaderHead, c.leaderHead) << c.what;
        EXPECT_EQ(h->skill, c.skill) << c.what;
    }
    const std::optional<fc::Helper> h = fc::readHelper(helper("甲", 1, 60));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->playerLv, 2);    // 150 experience
    EXPECT_EQ(h->quality, 3 + 1);  // the row's quality and one limit break
    EXPECT_EQ(h->dear, "35");
    // A record without a leader is still a helper. It only carries the flag that the screen later
    // uses to hide the leader area.
    EXPECT_FALSE(fc::readHelper(noLeader)->hasLeader);
}

// ---- The screen ----------------------------------------------------------------------------------

class friendChoose_screen : public Helpers {};

TEST_F(friendChoose_screen, theHelpersOfThePointListShowInTheBadgeView) {
    // One friend and one stranger, in that order, so both marks can be checked: the friend shows
    // img_hy and not img_ms, the stranger shows img_ms.
    openChoice(Json::array({helper("甲", 1, 60, true), helper("乙", 2, 50)}));
    ASSERT_EQ(fc::state().entries.size(), 2u);
    EXPECT_EQ(in(0, "btn_name")->text(), "甲");
    EXPECT_EQ(in(0, "dear")->text(), "35");
    EXPECT_EQ(in(0, "label_3")->text(), "亲密度+50");
    EXPECT_TRUE(in(0, "img_hy")->isVisible());
    EXPECT_FALSE(in(0, "img_ms")->isVisible());
    EXPECT_TRUE(in(1, "img_ms")->isVisible());
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(in(0, "badge_layout", "badge_icon"))
                  ->texture(),
              "Image/icon_circle_60.png");
    // The circle's number is 4, the same as the raised quality: 3 from the row of badge 60 and one
    // limit break. The stars below stay at three ones, as they do not count the break.
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(in(0, "badge_layout", "badge_circle"))
                  ->texture(),
              "Image/icon_charm_4.png");
    EXPECT_EQ(in(0, "badge_layout", "quality")->text(), "11100");
    EXPECT_EQ(in(0, "img_bg", "label_skill")->text(), "坚韧");
    // The badge view: badge and leader areas, the player area hidden.
    EXPECT_FALSE(in(0, "char_layout")->isVisible());
    EXPECT_TRUE(in(0, "badge_layout")->isVisible());
    EXPECT_TRUE(in(0, "leader_layout")->isTouchEnabled());
    EXPECT_FALSE(at("top_bar")->isTouchEnabled());
    EXPECT_FALSE(scene::alert::box());
    // Saves a picture of the scene for looking at; nothing is compared with it here.
    support::savePicture(*scene::sceneManager::scene(), "helperChoiceBadgeView");
}

TEST_F(friendChoose_screen, aBadgeWithoutARowAndAHelperWithoutALeaderShowWhatTheyCan) {
    // Handed on unfiltered by the details: a badge template without a row, no leader.
    Json noLeader = helper("乙", 2, 50);
    noLeader.erase("leader");
    // This first call comes before the hub and the campaign page exist. The same list is handed on
    // again once they are up, and it is after that second call that the choice has to be open.
    scene::questinfo::onGetNotFriendUser(Json::array({helper("甲", 1, 404), noLeader}));
    openHub();
    bq::setZhuxian(true);
    hub::createSubWidget(hub::widgetModule("battleQuest"));
    advance(1.1);
    scene::questinfo::onGetNotFriendUser(Json::array({helper("甲", 1, 404), noLeader}));
    advance(1);
    ASSERT_TRUE(fc::isOpen());
    ASSERT_EQ(fc::state().entries.size(), 2u);
    // Badge 404 has no row, so there is no picture or nature to show and both icons are hidden.
    // The entry itself stays, with its name filled in.
    EXPECT_FALSE(in(0, "badge_layout", "badge_icon")->isVisible());
    EXPECT_FALSE(in(0, "badge_layout", "nature_icon")->isVisible());
    EXPECT_EQ(in(0, "btn_name")->text(), "甲");
    EXPECT_FALSE(in(1, "leader_layout")->isVisible());
    // Hiding alone is not enough: the area must also stop taking touches, since there is no leader
    // whose page it could open.
    EXPECT_FALSE(in(1, "leader_layout")->isTouchEnabled());
    EXPECT_EQ(in(1, "img_bg", "label_skill")->text(), "无被动技能") << "the layout's text";
}

TEST_F(friendChoose_screen, partsSlideInAndOutAndStandBackInTheirPlaces) {
    openChoice(Json::array({helper("甲", 1, 60), helper("乙", 2, 50)}));
    // The resting places are read below, so nothing may still be moving; a position taken in
    // mid-slide would make every later comparison wrong.
    advance(2);  // the first entrance over
    const ui::WidgetPtr back = at("back_btn"), top = at("topbg"), guide = at("guide");
    const double backX = back->position().x, topX = top->position().x;
    const double guideX = guide->position().x;
    int arrived = 0;
    // The callback runs once for each sliding part, not once for the whole entrance. A caller that
    // wants a single action has to count the calls or bear the repeats.
    fc::onEnter([&arrived] { ++arrived; });
    // The parts jump to their starting offsets within the call itself, before any frame has
    // passed, and then slide back to the places they had before it.
    EXPECT_DOUBLE_EQ(back->position().x, backX - 400);
    EXPECT_DOUBLE_EQ(top->position().x, topX - 600);
    EXPECT_DOUBLE_EQ(guide->position().x, guideX - 450);
    advance(0.35);
    EXPECT_EQ(arrived, 3) << "once for each of the three";
    EXPECT_DOUBLE_EQ(back->position().x, backX);
    advance(1.5);  // the items' own entrance

    // Taken after the items' own entrance has ended, as these are the values the exit has to
    // restore.
    const std::vector<double> rest = {fc::state().entries[0].obj->position().x,
                                      fc::state().entries[1].obj->position().x};
    bool left = false;
    fc::onExit([&left] { left = true; });
    // Stops partway through the exit, while the parts are still visibly on their way to the left.
    advance(0.15);
    EXPECT_LT(back->position().x, backX);
    // The later item goes further.
    EXPECT_LT(fc::state().entries[1].obj->position().x - rest[1],
              fc::state().entries[0].obj->position().x - rest[0]);
    advance(0.2);
    EXPECT_TRUE(left);
    EXPECT_FALSE(fc::state().this_->isVisible());
    // The hidden parts are put back where they stood. Without this the next entrance would take
    // the shifted place as its resting place, and the screen would drift with each leaving and
    // return.
    EXPECT_DOUBLE_EQ(back->position().x, backX);
    EXPECT_DOUBLE_EQ(fc::state().entries[1].obj->position().x, rest[1]);
}

TEST_F(friendChoose_screen, anEmptyListAsksAtOnceAndAllUnusableEntriesShowNothing) {
    // Empty: the dialog; "确认" goes on to the team confirmation without a helper.
    openChoice(Json::array());
    EXPECT_EQ(alertText(), fc::kEmptyText);
    // Leftover data is planted first, so the null found afterwards shows that going on without a
    // helper clears it, and not merely that nothing was ever set.
    scene::teamConfirm::state().data = Json{{"stale", true}};
    scene::alert::onOk();
    advance(0.5);
    EXPECT_EQ(fc::state().slot.child, &scene::teamConfirm::subWidget());
    EXPECT_TRUE(scene::teamConfirm::state().data.is_null());

    // "返回": back to the point list.
    openChoice(Json::array());
    scene::alert::onCancel();
    advance(1.5);
    EXPECT_FALSE(fc::isOpen());
    EXPECT_TRUE(bc::isOpen());

    // Closed another way while it asks: the dialog goes with it.
    openChoice(Json::array());
    ASSERT_TRUE(scene::alert::box());
    // Closes the choice directly, without an answer to the dialog. A dialog left behind would
    // still offer to act on a choice that is gone.
    fc::exit();
    EXPECT_FALSE(scene::alert::box());

    // Entries that all lack a badge, handed on unfiltered by the details: empty, no dialog.
    scene::questinfo::onGetNotFriendUser(Json::array({helper("甲", 1, 0), helper("乙", 2, -3)}));
    bq::createSubWidget(&fc::subWidget());
    advance(0.8);
    ASSERT_TRUE(fc::isOpen());
    EXPECT_TRUE(fc::state().entries.empty());
    EXPECT_FALSE(scene::alert::box());
}

TEST_F(friendChoose_screen, theToggleStartsOnTheBadgeViewAndThenAlternates) {
    openChoice(Json::array({helper("甲", 1, 60)}));
    struct Step {
        bool playerArea;
        const char* label;
    };
    // The first tap leaves the badge view as it is and only the second changes to the player view.
    // The label names the view that the next tap will bring, so "显示玩家" stands while the badges are
    // shown.
    const Step steps[] = {{false, "显示玩家"}, {true, "显示幻神"}, {false, "显示玩家"}};
    for (const Step& step : steps) {
        ASSERT_TRUE(ui::testing::tap(*at("tab_btn")));
        EXPECT_EQ(in(0, "char_layout")->isVisible(), step.playerArea) << step.label;
        EXPECT_EQ(in(0, "badge_layout")->isVisible(), !step.playerArea) << step.label;
        EXPECT_EQ(in(0, "label_1")->isVisible(), step.playerArea) << step.label;
        EXPECT_EQ(at("tab_btn/label")->text(), step.label);
    }
    // The tabs: the player view moves the name beside the hidden leader area's place.
    const double badgeViewX = in(0, "btn_name")->position().x;
    ASSERT_TRUE(ui::testing::tap(*at("topbg/btn_2")));
    EXPECT_TRUE(in(0, "char_layout")->isVisible());
    EXPECT_FALSE(in(0, "leader_layout")->isVisible());
    EXPECT_LT(in(0, "btn_name")->position().x, badgeViewX);
    ASSERT_TRUE(ui::testing::tap(*at("topbg/btn_1")));
    EXPECT_DOUBLE_EQ(in(0, "btn_name")->position().x, badgeViewX);
}

TEST_F(friendChoose_screen, aPickedHelperGoesToTheTeamConfirmationAndItsBackReturns) {
    const Json chosen = helper("甲", 1, 60, true);
    openChoice(Json::array({chosen, helper("乙", 2, 50)}));
    // Set before the pick and compared after it: the choice hands over the helper but must leave
    // the point that was chosen earlier.
    scene::teamConfirm::state().questId = 2;
    const NodePtr item = fc::state().entries[0].obj;
    // A tap on the item away from its areas.
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(item), ui::TouchEvent::releaseUp);
    EXPECT_EQ(scene::friendadd::friendId(), 1);
    EXPECT_TRUE(scene::friendadd::isFriend());
    // The whole record is passed on unchanged, not just its id, and this has already happened
    // before the leaving animation runs.
    EXPECT_EQ(scene::teamConfirm::state().data, chosen);
    advance(0.5);
    // The choice is hidden and not closed. It keeps its entries and holds the confirmation in its
    // slot, which is what the way back relies on.
    EXPECT_FALSE(fc::state().this_->isVisible());
    ASSERT_TRUE(scene::teamConfirm::state().open);
    EXPECT_EQ(scene::teamConfirm::state().questId, 2) << "the point is not the choice's to set";
    scene::teamConfirm::onBack();
    advance(1);  // the confirmation's leaving, then the choice's return
    EXPECT_TRUE(fc::state().this_->isVisible());
    EXPECT_FALSE(fc::state().slot.child);
    EXPECT_FALSE(scene::teamConfirm::state().open);
}

// An area tap sends a question and remembers which helper and which kind of page it was for. The
// page opens when the summary event with that charId arrives, and that event also ends the wait.
TEST_F(friendChoose_screen, anAreaTapAsksAboutTheHelperAndOnlyItsAnswerOpensAPage) {
    struct Case {
        const char* what;
        bool playerView;
        const char* area;
        int infoType;
    };
    const Case cases[] = {
        {"the player area", true, "char_layout", 1},
        {"the leader area", false, "leader_layout", 2},
        {"the badge area", false, "badge_layout", 3},
    };
    const auto summary = [](std::int64_t charId) {
        return Json{{"charId", charId}, {"charName", "甲"}};
    };
    for (const Case& c : cases) {
        openChoice(Json::array({helper("甲", 1, 60)}));
        if (c.playerView) {
            ASSERT_TRUE(ui::testing::tap(*at("topbg/btn_2")));
        }
        // Requests of the earlier rounds would otherwise be counted with this one.
        host().sent.clear();
        ASSERT_TRUE(ui::testing::tap(*in(0, c.area))) << c.what;
        EXPECT_EQ(sentOf("getSimpleUserInfo"), (std::vector<Json>{Json::array({1})})) << c.what;
        EXPECT_EQ(fc::state().infoType, c.infoType) << c.what;
        EXPECT_FALSE(fc::state().slot.child) << c.what << ": not a pick";
        // Another player's summary (another screen's question) opens nothing.
        logic::event::pushEvent("simple_user_info", {summary(9)});
        EXPECT_TRUE(fc::state().this_->isVisible()) << c.what;
        logic::event::pushEvent("simple_user_info", {summary(1)});
        EXPECT_FALSE(fc::state().this_->isVisible()) << c.what;
        // Each page is closed by its own function, and each of them has to bring the choice back
        // at once, as no time is advanced before the check.
        switch (c.infoType) {
            case 1:
                EXPECT_TRUE(scene::playerInfo::isOpen()) << c.what;
                scene::playerInfo::onBack("releaseUp");
                break;
            case 2:
                ASSERT_TRUE(scene::roleinfo::isOpen()) << c.what;
                // The role page is opened with its way on to the player info switched off.
                EXPECT_EQ(scene::roleinfo::state().data["playerInfoDisabled"], true);
                scene::roleinfo::close();
                break;
            default:
                ASSERT_TRUE(scene::badge_info::isOpen()) << c.what;
                scene::badge_info::exit();
                break;
        }
        EXPECT_TRUE(fc::state().this_->isVisible()) << c.what << ": back from the page";
        // The wait is over: a later answer opens nothing.
        logic::event::pushEvent("simple_user_info", {summary(1)});
        EXPECT_TRUE(fc::state().this_->isVisible()) << c.what;
        fc::onBack("releaseUp");
        advance(1.5);
    }
    // Closed while waiting: the answer opens nothing.
    openChoice(Json::array({helper("甲", 1, 60)}));
    ASSERT_TRUE(ui::testing::tap(*in(0, "badge_layout")));
    // Closing has to drop the wait too; otherwise the late summary would open a page over a screen
    // that no longer exists.
    fc::exit();
    logic::event::pushEvent("simple_user_info", {summary(1)});
    EXPECT_FALSE(scene::badge_info::isOpen());
}

// A question that gets no usable answer must not leave the choice waiting for good. Both endings
// have to clear askedFor and the open request, after which a tap on the same area sends a new
// question.
TEST_F(friendChoose_screen, aRefusalOrASilentServerEndsTheAreaWaitAndTheNextTapAsksAgain) {
    struct Case {
        const char* what;
        bool refused;  // else the server stays silent
    };
    const Case cases[] = {
        {"the server knows no such player", true},
        {"no answer before the spinner's limit", false},
    };
    const Json summary{{"charId", 1}, {"charName", "甲"}};
    for (const Case& c : cases) {
        openChoice(Json::array({helper("甲", 1, 60)}));
        host().sent.clear();
        ASSERT_TRUE(ui::testing::tap(*in(0, "badge_layout"))) << c.what;
        EXPECT_EQ(fc::state().askedFor, 1) << c.what;
        if (c.refused) {
            // A first value of 0 is the refusal; the good answer in the loopback test begins with
            // 1. The handler is called directly, so the wait ends without any time passing.
            handler::others::onGetSimpleUserInfo({0, Json::object(), 0});
        } else {
            // Goes just past the limit, so the wait is ended by the timeout alone.
            advance(logic::userSummary::kTimeoutSeconds + 0.1);
        }
        EXPECT_FALSE(fc::state().askedFor) << c.what;
        EXPECT_EQ(logic::userSummary::openRequests(), 0U) << c.what;
        scene::alert::exit();
        // The summary coming late opens nothing: the wait is over.
        logic::event::pushEvent("simple_user_info", {summary});
        EXPECT_FALSE(scene::badge_info::isOpen()) << c.what;
        EXPECT_TRUE(fc::state().this_->isVisible()) << c.what;
        // The same area asks again, and this answer opens the page.
        ASSERT_TRUE(ui::testing::tap(*in(0, "badge_layout"))) << c.what;
        // The list of sent requests was cleared once before the first tap, so it must hold both
        // questions: the second tap was not swallowed as a repeat of the first.
        EXPECT_EQ(sentOf("getSimpleUserInfo"),
                  (std::vector<Json>{Json::array({1}), Json::array({1})}))
            << c.what;
        logic::event::pushEvent("simple_user_info", {summary});
        EXPECT_TRUE(scene::badge_info::isOpen()) << c.what;
        scene::badge_info::exit();
        fc::onBack("releaseUp");
        advance(1.5);
    }
}

TEST_F(friendChoose_screen, aLaterAreaTapReplacesTheEarlierWait) {
    openChoice(Json::array({helper("甲", 1, 60), helper("乙", 2, 50)}));
    advance(1);  // the second entry slides in later than the first
    // The ids are read from the entries, so the test does not depend on the order in which the
    // choice lists its helpers.
    const std::int64_t first = fc::state().entries.at(0).helper.charId;
    const std::int64_t second = fc::state().entries.at(1).helper.charId;
    ASSERT_TRUE(ui::testing::tap(*in(0, "badge_layout")));
    // The second tap replaces both the helper waited for and the kind of page. Had only one of
    // them changed, an answer could open the wrong page for the right helper.
    ASSERT_TRUE(ui::testing::tap(*in(1, "leader_layout")));
    // The first tap's answer, still due, opens neither its page nor the second's.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", first}}});
    EXPECT_FALSE(scene::badge_info::isOpen());
    EXPECT_FALSE(scene::roleinfo::isOpen());
    EXPECT_TRUE(fc::state().this_->isVisible());
    // The answer for the second helper opens the leader page and not the badge page of the first
    // tap.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", second}}});
    ASSERT_TRUE(scene::roleinfo::isOpen()) << "the leader page of the second";
    EXPECT_FALSE(scene::badge_info::isOpen());
    scene::roleinfo::close();
}

TEST_F(friendChoose_screen, theOldTeamEditorOpensAsTheChildAndItsBackReturns) {
    openChoice(Json::array({helper("甲", 1, 60)}));
    // The editor is a single shared sub-widget, so its address can be compared with the slot's
    // child, and its this_ tells whether it is built at present.
    auto& editor = scene::teamGroup::subWidget();
    fc::onTeamGroup();
    // The editor is built only after the choice has slid out, so this wait has to come before any
    // look at it.
    advance(0.5);
    EXPECT_EQ(fc::state().slot.child, &editor);
    ASSERT_TRUE(scene::teamGroup::isOpen()) << "after the choice has left";
    ASSERT_TRUE(editor.this_);
    EXPECT_EQ(scene::teamGroup::state().parent, fc::state().parent) << "in the choice's host";
    EXPECT_FALSE(fc::state().this_->isVisible());

    scene::teamGroup::onBack("releaseUp");  // the editor's own back goes through its host
    advance(1.5);
    EXPECT_TRUE(fc::state().this_->isVisible());
    EXPECT_FALSE(fc::state().slot.child);
    EXPECT_FALSE(scene::teamGroup::isOpen());
    EXPECT_FALSE(scene::memberList::isOpen());

    // Closing the choice closes an editor it holds.
    fc::onTeamGroup();
    advance(0.5);
    ASSERT_TRUE(scene::teamGroup::isOpen());
    // The choice owns what stands in its slot: closing it must also take down the child and
    // release the child's root, or the editor would stay up without a host.
    fc::exit();
    EXPECT_FALSE(scene::teamGroup::isOpen());
    EXPECT_FALSE(editor.this_);
}

TEST_F(friendChoose_screen, theBadgeAssignmentOpenedFromTheEditorReturnsToTheEditor) {
    openChoice(Json::array({helper("甲", 1, 60)}));
    fc::onTeamGroup();
    advance(0.5);
    ASSERT_TRUE(scene::teamGroup::isOpen());
    scene::teamGroup::onBadge(1, 1);
    advance(1);
    // The assignment takes the editor's place in the same slot, and the editor is closed
    // meanwhile. Its back therefore opens the editor again, and does not uncover the choice that
    // waits hidden behind them.
    ASSERT_EQ(fc::state().slot.child, &scene::badgeEquip::subWidget());
    EXPECT_FALSE(scene::teamGroup::isOpen());
    scene::badgeEquip::onBack();
    advance(1.5);
    EXPECT_FALSE(scene::badgeEquip::isOpen());
    EXPECT_EQ(fc::state().slot.child, &scene::teamGroup::subWidget());
    EXPECT_TRUE(scene::teamGroup::isOpen());
    EXPECT_FALSE(fc::state().this_->isVisible()) << "the choice stays behind its child";
}

TEST_F(friendChoose_screen, theGuideArrowAndTheHighlightShowUntilTheCampaignsFirstSteps) {
    openChoice(Json::array({helper("甲", 1, 60)}));
    // Kept as a pointer to the same arrow, so the checks below can tell hiding it from removing
    // it: under the confirmation it is only invisible, after the exit there is none.
    const NodePtr arrow = scene::guideArrow::this_();
    ASSERT_TRUE(arrow);
    const ui::WidgetPtr highlight = at("back/guide_eff");
    EXPECT_TRUE(highlight->isVisible());
    // The highlight blinks, from clear to full and back, over and over.
    double lowest = 255, highest = 0;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        lowest = std::min(lowest, highlight->opacity());
        highest = std::max(highest, highlight->opacity());
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 255);
    // Hidden under the team confirmation, back with the list.
    fc::onFriend(helper("甲", 1, 60));
    advance(0.5);
    EXPECT_FALSE(arrow->isVisible());
    scene::teamConfirm::onBack();
    advance(0.5);
    EXPECT_TRUE(arrow->isVisible());
    // Gone with the screen.
    fc::exit();
    EXPECT_FALSE(scene::guideArrow::this_());

    // In the room the arrow stands 90 higher than in the hub.
    const auto arrowY = [] {
        fc::btnList() = Json::array({helper("甲", 1, 60)});
        fc::create(scene::sceneManager::runningRoot(), {}, true);
        const double y = scene::kit::need(scene::guideArrow::widget(), "arrow_bg")->position().y;
        fc::exit();
        return y;
    };
    const double hubY = arrowY();
    // The room is put in place before the change of scene, so the chat scene finds its current
    // room when it is entered.
    data().currentRoom = support::roomWithId(77);
    scene::sceneManager::change(SceneType::chatScene);
    advance(0.6);
    EXPECT_DOUBLE_EQ(arrowY(), hubY + 90);

    // Once the first steps are done: neither.
    guide::core::onGetGuideFinishList(Json::array({10004}));
    fc::btnList() = Json::array({helper("甲", 1, 60)});
    fc::create(scene::sceneManager::runningRoot(), {}, true);
    EXPECT_FALSE(scene::guideArrow::this_());
    EXPECT_FALSE(at("back/guide_eff")->isVisible());
}

TEST_F(friendChoose_screen, theGuideButtonOpensItsTeachingPages) {
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    // Two tables lead from the button to its page: the event row with trigger 14 names group 13,
    // and the teaching row belongs to that group. The group shown at the end therefore has to be
    // 13, not the trigger's number.
    tables.add(support::tableFromObjects(
        tmpl::data::teaching::schema(),
        Json::array({{{"id", 1}, {"groupId", 13}, {"pageId", 1}, {"name", "助战"},
                      {"courseRes", "a"}, {"pngNum", 1}, {"img", "2"}, {"content", "选择助战"}}})));
    tables.add(support::tableFromObjects(
        tmpl::data::teachingEvent::schema(),
        Json::array({{{"id", 1}, {"trigger", 14}, {"limitType", 0}, {"limitNum", 0},
                      {"group", 13}}})));
    openChoice(Json::array({helper("甲", 1, 60)}));
    ASSERT_TRUE(ui::testing::tap(*at("guide")));
    advance(0.1);
    ASSERT_TRUE(guide::view::layer());
    EXPECT_EQ(guide::view::shownGroup(), 13);
}

TEST_F(friendChoose_screen, theBackReturnsToThePointListAndTheCloseEmptiesTheList) {
    openChoice(Json::array({helper("甲", 1, 60)}));
    ASSERT_TRUE(ui::testing::tap(*at("back_btn")));
    advance(1.5);
    EXPECT_FALSE(fc::isOpen());
    EXPECT_TRUE(bc::isOpen());
    // The list is held outside the screen, so it has to be emptied on leaving; otherwise the old
    // helpers would still be there for the next opening.
    EXPECT_TRUE(fc::btnList().empty());
}

// ---- Over loopback ------------------------------------------------------------------------------

class friendChoose_loopback : public Helpers {
protected:
    void SetUp() override {
        Helpers::SetUp();
        // The handlers are loaded before the connection is made, so no message can arrive without
        // someone to take it. Connecting is asynchronous, which is why the set-up ends by pumping
        // until the server sees the client.
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // Gives the parameters of each request of that name in the order received, so comparing with a
    // list checks the number of requests as well as their content.
    std::vector<Json> receivedOf(const std::string& name) {
        std::vector<Json> out;
        for (const auto& r : server.received())
            if (r.envelope.value("functionName", "") == name)
                out.push_back(r.envelope.value("parameters", Json::array()));
        return out;
    }
    static Json envelope(const std::string& name, Json parameters) {
        return {{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    // A member of the fixture, so each test has its own server with an empty record. It is
    // constructed before SetUp runs, which is why its port can be used there.
    support::GameServerStandIn server;
};

TEST_F(friendChoose_loopback, theServersHelpersLeadToAProfileAndAPickToTheBattleRequest) {
    openHub();
    info().setPvePointClear(1);
    info().setActive(100);
    data().mainTeamId = 2;
    bq::setZhuxian(true);
    hub::createSubWidget(hub::widgetModule("battleQuest"));
    advance(1.1);
    bq::onChapter(1);
    advance(1.5);
    ASSERT_TRUE(bc::isOpen());
    scene::teamConfirm::state().questId = 2;

    // The server's helpers: a stranger, a friend, and one whose badge cannot lend.
    server.send(envelope("onGetHelpList", Json::array({Json::array(
                                              {helper("乙", 2, 50), helper("甲", 1, 60, true),
                                               helper("丙", 3, 10)})})));
    ASSERT_TRUE(support::pumpUntil([] { return fc::isOpen(); }));
    advance(0.6);
    ASSERT_EQ(fc::state().entries.size(), 2u);
    EXPECT_EQ(fc::state().entries[0].helper.name, "甲") << "friends first";

    // The player area of the friend: the server's summary opens the profile card.
    server.answer("getSimpleUserInfo",
                  {envelope("onGetSimpleUserInfo",
                            Json::array({1, {{"charId", 1}, {"charName", "甲"}}, 35}))});
    ASSERT_TRUE(ui::testing::tap(*at("topbg/btn_2")));
    ASSERT_TRUE(ui::testing::tap(*in(0, "char_layout")));
    // Here the answer comes over a real socket, so the test pumps until the card is open instead
    // of advancing by a fixed time.
    ASSERT_TRUE(support::pumpUntil([] { return scene::playerInfo::isOpen(); }));
    EXPECT_EQ(receivedOf("getSimpleUserInfo"), (std::vector<Json>{Json::array({1})}));
    scene::playerInfo::onBack("releaseUp");
    EXPECT_TRUE(fc::state().this_->isVisible());

    // The friend picked: the team confirmation, whose start asks for the battle.
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(fc::state().entries[0].obj),
                      ui::TouchEvent::releaseUp);
    advance(0.5);
    ASSERT_TRUE(scene::teamConfirm::state().open);
    EXPECT_EQ(scene::teamConfirm::state().data["charId"], 1);
    // Point 2 at clear 1 starts only once the two-player lesson is done.
    guide::core::onGetGuideFinishList(Json::array({10006}));
    scene::teamConfirm::onStart();
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("newPveBattle"); }));
    // One request only, with the values 2 and 2; the point in questId and the main team were both
    // set to 2 above.
    EXPECT_EQ(receivedOf("newPveBattle"), (std::vector<Json>{Json::array({2, 2})}));
}

}  // namespace
