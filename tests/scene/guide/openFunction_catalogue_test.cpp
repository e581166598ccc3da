// The step names and the shipped table agree; the catch-up check; the main-team fill; the gifts.
#include "scene/guide/openFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/template/gamedata.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunctionFixture.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "scene/alert.h"

namespace {

namespace openFunction = guide::openFunction;
using logic::userdata::data;
using openFunction::checkAndShowFunction;
using platform::engine::CapturedLines;

// Runs on the shipped tables with a player of level 1. Each test adds the badges, items or
// finished steps it needs on top of that.
class CatalogueTest : public guidesupport::OpenFunctionTest {
protected:
    void SetUp() override {
        OpenFunctionTest::SetUp();
        install(nullptr);
        player(1);
    }
    // Takes raw list entries, offset included: step 810 is written as 10810. An entry without the
    // offset would not finish its step.
    void finish(std::vector<long long> entries) {
        guide::core::onGetGuideFinishList(Json(entries));
    }
    // The main team of these badge slots; badges owned by id with their templates.
    void team(Json slots, std::vector<std::pair<int64_t, int64_t>> owned) {
        // The team id 3 and the roles 7 and 8 come back unchanged in updateTeam, whose parameters
        // are the team id, the badge list and the role list.
        data().mainTeamId = 3;
        data().newTeamList[3] = Json{{"badgeList", std::move(slots)}, {"roleList", {7, 8}}};
        for (const auto& [id, tid] : owned) data().BadgeList[id] = Json{{"tid", tid}};
    }
};
using openFunction_catalogue = CatalogueTest;
using openFunction_catchUp = CatalogueTest;
using openFunction_autoSetTeam = CatalogueTest;
using openFunction_gift = CatalogueTest;

TEST_F(openFunction_catalogue, everyNameHasARowAndOnlyTheUnnamedStepIsLeft) {
    const auto* steps = common::template_::gamedata::table("openFunction_new");
    ASSERT_TRUE(steps);
    // The table has one row more than there are names. The loops below show that the extra row is
    // 1204 and that no two names share an id, so a new row or name means changing these counts
    // too.
    EXPECT_EQ(openFunction::EVENT().size(), 118u);
    EXPECT_EQ(steps->size(), 119u);
    std::set<int64_t> named;
    for (const auto& [name, id] : openFunction::EVENT()) {
        EXPECT_TRUE(steps->find(id)) << name;
        // insert gives false in second when the id is already in the set, which is how a shared id
        // shows up.
        EXPECT_TRUE(named.insert(id).second) << name << " shares its id";
    }
    std::vector<int64_t> unnamed;
    for (const auto& [id, row] : steps->data) {
        if (!named.count(id)) unnamed.push_back(id);
    }
    EXPECT_EQ(unnamed, std::vector<int64_t>{1204});
    EXPECT_EQ(openFunction::stepId("BADGE_EQUIP_CLUB_DIALOG"), 1310);
    EXPECT_EQ(openFunction::stepId("FINISH_ALL"), openFunction::FINISH_ALL);
    EXPECT_EQ(openFunction::stepId("GUIDE_BATTLE_FINISH"), openFunction::GUIDE_BATTLE_FINISH);
}

TEST_F(openFunction_catchUp, aGroupWhoseGoalThePlayerStateShowsCompletesOnAnyCheck) {
    struct Case {
        const char* what;
        std::function<void()> state;
        long long group;
        bool completes;
    };
    // Most completing rows stand beside a near miss that changes one fact. Group 8 completes with
    // step 810 finished and none of item 22 left, and a single one left stops it. Group 9
    // completes with a role once step 8 is finished, and the same role without step 8 does not.
    // Group 2 takes a badge with experience together with point 3, and point 2 is not enough.
    const std::vector<Case> cases = {
        {"presents given, none left",
         [this] { finish({10810}); }, 8, true},
        {"presents given, one left",
         [this] {
             finish({10810});
             data().itemList[22] = 1;
         },
         8, false},
        {"a recruited role", [this] {
             finish({10008});
             data().RoleList[5] = Json{{"id", 5}};
         }, 9, true},
        {"a recruited role before the presents", [] { data().RoleList[5] = Json{{"id", 5}}; },
         9, false},
        {"a strengthened badge, point 3 cleared",
         [] {
             data().UserInfo.setPvePointClear(3);
             data().BadgeList[1] = Json{{"tid", 13}, {"exp", 40}};
         },
         2, true},
        {"a strengthened badge, point 2 only",
         [] {
             data().UserInfo.setPvePointClear(2);
             data().BadgeList[1] = Json{{"tid", 13}, {"exp", 40}};
         },
         2, false},
        {"crystals of 13", [] {
             data().UserInfo.setPvePointClear(2);
             data().FragmentList[13] = 4;
         }, 5, true},
        {"a badge of 13", [] { data().BadgeList[1] = Json{{"tid", 13}}; }, 14, true},
        {"the composed equipment", [] { data().UserInfo.setIdCount("equipList", 1, 1); }, 12,
         true},
    };
    for (const Case& c : cases) {
        restart();
        c.state();
        // The name is not in the catalogue, so a group that ends up finished got there by the
        // catch-up and not by being the step checked.
        checkAndShowFunction(openFunction::stepId("NO_SUCH_STEP"));
        EXPECT_EQ(openFunction::isGuideFinished(c.group), c.completes) << c.what;
    }
}

TEST_F(openFunction_catchUp, isSkippedWhenTheCallerSaysSo) {
    // This badge alone completes group 14 in the test above, so the option is what makes the
    // difference here. Setting isCheckOff to false is what leaves the catch-up out.
    data().BadgeList[1] = Json{{"tid", 13}};
    openFunction::checkOptions options;
    options.isCheckOff = false;
    checkAndShowFunction(9999, nullptr, options);
    EXPECT_FALSE(openFunction::isGuideFinished(14));
}

TEST_F(openFunction_autoSetTeam, fillsTheMainTeamWithTheGiftBadgesOnlyWhenItHasRoom) {
    struct Case {
        const char* what;
        Json slots;
        std::vector<std::pair<int64_t, int64_t>> owned;
        std::vector<Json> sent;  // the badge list of updateTeam, none for nothing sent
    };
    // Pairs of badge id and template: owned badges 41, 42 and 43 are of the gift templates 145,
    // 147 and 149.
    const std::vector<std::pair<int64_t, int64_t>> gifts{{41, 145}, {42, 147}, {43, 149}};
    // Takes the list by value, so appending the gifts does not touch the caller's pairs.
    auto plus = [&](std::vector<std::pair<int64_t, int64_t>> own) {
        own.insert(own.end(), gifts.begin(), gifts.end());
        return own;
    };
    // Zeros are dropped, gift badges are taken out of their slots, and the owned gifts go at the
    // end. So [1, 2, 0, 3] becomes [1, 2, 3, 41, 42, 43], and [41, 2, 0, 0] keeps just 2 and
    // becomes [2, 41, 42, 43]. A result shorter than four is filled up with zeros, and a team with
    // no empty slot sends nothing.
    const std::vector<Case> cases = {
        {"four badges", Json::array({1, 2, 3, 4}), plus({{1, 3}, {2, 13}, {3, 61}, {4, 39}}), {}},
        {"three without gift badges",
         Json::array({1, 2, 0, 3}),
         plus({{1, 3}, {2, 13}, {3, 61}}),
         {Json::array({1, 2, 3, 41, 42, 43})}},
        {"a gift badge already in a slot moves behind the kept ones",
         Json::array({41, 2, 0, 0}),
         plus({{2, 13}}),
         {Json::array({2, 41, 42, 43})}},
        {"no gift badge owned: empty places stay 0",
         Json::array({1, 0, 0, 0}),
         {{1, 3}},
         {Json::array({1, 0, 0, 0})}},
    };
    for (const Case& c : cases) {
        restart();
        team(c.slots, c.owned);
        openFunction::autoSetTeam();
        const std::vector<Json> updates = sentParameters("updateTeam");
        // The sizes must agree before updates[0] and c.sent[0] are read, so a mismatch ends the
        // test here.
        ASSERT_EQ(updates.size(), c.sent.size()) << c.what;
        if (updates.empty()) continue;
        EXPECT_EQ(updates[0], Json::array({3, c.sent[0], Json::array({7, 8})})) << c.what;
    }
}

TEST_F(openFunction_autoSetTeam, aMissingOrMisshapenMainTeamSendsNothing) {
    struct Case {
        const char* what;
        std::function<void()> state;
    };
    // The three-slot team has empty places and owns gift badge 41, so it is turned down for its
    // shape and not for want of badges.
    const std::vector<Case> cases = {
        {"no main team", [] { data().mainTeamId = 9; }},
        {"three slots", [this] { team(Json::array({1, 0, 0}), {{41, 145}}); }},
        {"no badge list", [] { data().newTeamList[1] = Json{{"roleList", Json::array()}}; }},
    };
    for (const Case& c : cases) {
        restart();
        c.state();
        CapturedLines lines;
        openFunction::autoSetTeam();
        EXPECT_TRUE(sentParameters("updateTeam").empty()) << c.what;
        // Refusing still leaves a log line, which tells these cases apart from a full team that
        // simply needs no change.
        EXPECT_TRUE(lines.contains("autoSetTeam:")) << c.what;
    }
}

TEST_F(openFunction_gift, aSecondCheckCompletesTheStepAndTheGiftStillFillsTheTeam) {
    finish({10001});
    team(Json::array({1, 2, 3, 0}), {{1, 3}, {2, 39}, {3, 61}});  // no template 13: no catch-up
    countEvent("REFRESH_OPEN_FUNCTION");
    EXPECT_EQ(checkAndShowFunction(302), true);
    // A gift is asked for under its own negative id, without the 10000 offset. The step stays open
    // until the gift arrives or, as here, a second check finishes it.
    EXPECT_EQ(sentParameters("setGuideFinish"), std::vector<Json>{Json::array({-4})});
    EXPECT_FALSE(openFunction::isGuideFinished(302));

    EXPECT_EQ(checkAndShowFunction(302), std::nullopt);
    EXPECT_TRUE(openFunction::isGuideFinished(302));
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 1);

    // the gift arrives with its badges
    for (const auto& [id, tid] : {std::pair{41, 145}, {42, 147}, {43, 149}})
        data().BadgeList[id] = Json{{"tid", tid}};
    // The badges are stored before the event is pushed, because the team is filled from the badges
    // owned at that moment. The slots [1, 2, 3, 0] lose their zero and gain 41, 42 and 43.
    logic::event::pushEvent("RECEIVE_OPEN_FUNCTION_GIFT_-4");
    EXPECT_EQ(sentParameters("updateTeam"),
              std::vector<Json>{Json::array({3, {1, 2, 3, 41, 42, 43}, {7, 8}})});
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 2);
    // The gift's handling runs once, so a repeated event changes neither the team nor the refresh
    // count.
    logic::event::pushEvent("RECEIVE_OPEN_FUNCTION_GIFT_-4");
    EXPECT_EQ(sentParameters("updateTeam").size(), 1u) << "one gift, one run";
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 2);
}

TEST_F(openFunction_gift, aGiftWithAPromptFinishesAtOnceAndRefreshesWhenTheBoxCloses) {
    // Entry 10804 finishes step 804, which opens step 810. With an empty list the same check gives
    // false, as the last test shows.
    finish({10804});
    countEvent("REFRESH_OPEN_FUNCTION");
    EXPECT_EQ(checkAndShowFunction(810), true);
    EXPECT_FALSE(scene::alert::box());
    logic::event::pushEvent("RECEIVE_OPEN_FUNCTION_GIFT_-5");
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, "获得礼物「草莓蛋糕」");
    EXPECT_TRUE(openFunction::isGuideFinished(810));
    // The step is finished while the box is still open, but the refresh waits for the box to
    // close.
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 0);
    scene::alert::onCancel();
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 1);
}

TEST_F(openFunction_gift, aLockedGiftStepAsksForNothing) {
    // A locked step must not send its gift id, or the gift would be requested before the step is
    // open.
    EXPECT_EQ(checkAndShowFunction(810), false);
    EXPECT_TRUE(sentParameters("setGuideFinish").empty());
}

}  // namespace
