// Where the login reply sends the player: creation, the resume questions, a room, the tutorial
// battle or the home page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "battle/core.h"
#include "client/deploy.h"
#include "common/template/gamedata.h"
#include "loginFixture.h"
#include "scene/loading.h"
#include "scene/sceneManager.h"

namespace loginTest {
namespace {

namespace SceneType = popup::SceneType;

// Adds two helpers to the login fixture: one reads what was reported to the analytics, the other
// plays the end of a loading scene, which the tests have to trigger themselves.
class login_routing : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // Set after the base set-up and before any login, because the analytics helper looks for
        // calls that go over the phone's bridge.
        platform::host::setPlatformName("IOS");
    }
    // The iOS analytics call of that name, its dictionary; null when it was not made.
    static Json analytics(const std::string& method) {
        // The first call of that name is returned, so a test that logs in twice would still read
        // the report of its first login.
        for (const auto& call : platform::host::bridgeCalls())
            if (call.className == "umeng" && call.methodName == method) return call.args;
        // Looking up a key in this null gives null again, so a report that was never made fails
        // the comparison instead of ending the test program.
        return Json();
    }
    // Runs the loading scene's continuation, as the end of its entrance does.
    static void endLoading() {
        // The continuation is taken out and cleared before it runs. It can then set a new one
        // without losing it, and a second call does not run the same one twice. With none set,
        // nothing happens.
        if (std::function<void()> next = scene::loading::state().okCall) {
            scene::loading::state().okCall = nullptr;
            next();
        }
    }
};

// Each row logs in with one kind of reply, plays the loading scene to its end and compares the
// scenes asked for and the last request sent.
TEST_F(login_routing, eachKindOfReplyEndsOnItsScreen) {
    Json noRecord = {{"isCreateChar", false}, {"character", nullptr}, {"charId", 0}};
    // The character is there but its tid is 0. That is enough to lead to creation, only with the
    // loading scene in front of it.
    Json noFigure = existing();
    noFigure["character"]["tid"] = 0;
    struct Case {
        const char* what;
        Json reply;
        Json game;
        Json guides;
        bool skipAllGuide;
        std::vector<int> changes;  // after the loading scene's end, when one was asked for
        // Shows how far the requests went: both creation routes stop at getOfflineMessage, the hub
        // routes run to the end of the list, and the rejoin sends its roomAction last.
        std::string lastSent;
    };
    const std::vector<Case> cases = {
        {"no character record: creation at once", noRecord, nullptr, guidesDone(), false,
         {SceneType::newCreate}, "getOfflineMessage"},
        {"a record without a figure: loading, then creation", noFigure, nullptr, guidesDone(),
         false, {SceneType::loading, SceneType::newCreate}, "getOfflineMessage"},
        {"a room to go back to: rejoin, no scene", existing(), Json{{"roomId", 9}}, guidesDone(),
         false, {}, "roomAction"},
        {"game false is not given", existing(), false, guidesDone(), false,
         {SceneType::mainScene}, "getPvePointJudgeList"},
        {"guides done: the hub", existing(), nullptr, guidesDone(), false, {SceneType::mainScene},
         "getPvePointJudgeList"},
        {"guides skipped by the switch: the hub", existing(), nullptr, Json::array(), true,
         {SceneType::mainScene}, "getPvePointJudgeList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are emptied for each row, since the scene list is compared whole and the
        // last request must belong to this login.
        seen = {};
        platform::host::fakeBackend().sent.clear();
        // Taken from the row each time, so the switch turned on for the last row cannot affect
        // another.
        deploy::state().skipAllGuide = c.skipAllGuide;
        loginWith(c.reply, c.game, c.guides);
        // Called for every row. Where no loading scene left a continuation it does nothing, so the
        // hub and rejoin rows need no exception.
        endLoading();
        EXPECT_EQ(seen.changes, c.changes);
        EXPECT_EQ(sentNames().back(), c.lastSent);
    }
}

// The reply names room 9, yet the request carries 0. The empty table travels as the text "{}", not
// as an object inside the parameters.
TEST_F(login_routing, aRoomRejoinAsksForRoomZeroWithAnEmptyTable) {
    loginWith(existing(), Json{{"roomId", 9}});
    EXPECT_EQ(lastSent(), (Json{{"functionName", "roomAction"},
                                {"parameters", Json::array({0, "reJoin", "{}"})}}));
    EXPECT_TRUE(seen.changes.empty());
}

// With no character to read from, the report falls back to an empty name, sex "1" and level "1",
// all as texts. The player record keeps nothing but the creation flag.
TEST_F(login_routing, aNewPlayerIsReportedAsLevelOneWithoutNameAndCreatesAtOnce) {
    loginWith(Json{{"isCreateChar", false}, {"character", nullptr}, {"charId", 0}});
    EXPECT_EQ(analytics("umengUserInfo3")["userName"], "");
    EXPECT_EQ(analytics("umengUserInfo3")["sex"], "1");
    EXPECT_EQ(analytics("umengUserLevel")["level"], "1");
    EXPECT_EQ(seen.changes, std::vector<int>{SceneType::newCreate});
    EXPECT_EQ(data().UserInfo.record, (Json{{"isCreateChar", false}}));
}

TEST_F(login_routing, theHubOpensOnTheHomePage) {
    loginWith(existing());
    const scene::sceneManager::SceneModule* hub = scene::sceneManager::Scene(SceneType::mainScene);
    ASSERT_TRUE(hub);
    // Only the presence of the hook is checked; the test does not run it.
    EXPECT_TRUE(hub->afterLoadingEnd) << "the home page opens when the hub's entrance ends";
    EXPECT_EQ(analytics("umengUserInfo3")["userName"], "阿明");
    // Name and sex come from the character here, unlike the defaults reported for a new player.
    EXPECT_EQ(analytics("umengUserInfo3")["sex"], "2");
}

// The hook left by the battle takes the place of the routing for one login and is then cleared.
// The second login, with no hook left, goes to the hub as usual.
TEST_F(login_routing, aBattleLeftAfterALostLinkEndsOnceInPlaceOfTheRouting) {
    int ran = 0;
    logic::nc::state().afterBattleConnect = [&] { ++ran; };
    bool asked = false;
    // The replaced check notes that it was asked and returns a default result, which counts as no
    // saved battle. That is why the second login can reach the hub.
    login::resumeCheck() = [&] {
        asked = true;
        return battle::pve::remuseResult{};
    };
    loginWith(existing());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(logic::nc::state().afterBattleConnect);
    EXPECT_FALSE(asked) << "no resume question after the battle's own end";
    EXPECT_TRUE(seen.changes.empty());
    loginWith(existing());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(seen.changes, std::vector<int>{SceneType::mainScene});
}

// The report waits for the loading scene: the count is still 0 after the login and 1 once the
// continuation has run.
TEST_F(login_routing, aSavedBattleThatHadEndedIsFinishedBehindTheLoadingScene) {
    int reports = 0;
    login::resumeCheck() = [&] {
        battle::pve::remuseResult ended;
        ended.kind = battle::pve::remuseKind::ended;
        ended.bf = std::make_shared<battle::core::battleField>();
        ended.sendReport = [&] { ++reports; };
        return ended;
    };
    loginWith(existing());
    EXPECT_EQ(seen.changes, std::vector<int>{SceneType::loading});
    EXPECT_EQ(reports, 0);
    endLoading();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(seen.boxes.empty()) << "nothing is asked";
}

TEST_F(login_routing, aFailingResumeCheckCountsAsNoBattle) {
    // The return type has to be written out. A body that only throws would be deduced as void and
    // could not be stored as the check.
    login::resumeCheck() = []() -> battle::pve::remuseResult {
        throw std::runtime_error("journal unreadable");
    };
    loginWith(existing());
    EXPECT_EQ(seen.changes, std::vector<int>{SceneType::mainScene});
}

TEST_F(login_routing, anUnfinishedTutorialStartsTheTutorialBattle) {
    std::string error;
    // The game data is loaded before the login that starts a battle, and a failure to load ends
    // the test with its own error text.
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    std::shared_ptr<battle::core::battleField> shown;
    // Takes the place of the battle's screen and keeps the field it is handed, so the test can
    // look at it.
    battle::core::setBattleView([&](const std::shared_ptr<battle::core::battleField>& bf) {
        shown = bf;
    });
    // A list with a guide in it is not enough for the hub: 10002 alone still leads to the
    // tutorial.
    loginWith(existing(), nullptr, Json::array({"10002"}));
    // The battle does not appear within the login call itself, so frames have to pass before it
    // can be looked at.
    frames(2);
    ASSERT_TRUE(shown) << "the tutorial battle is shown";
    EXPECT_TRUE(shown->noExit);
    EXPECT_TRUE(seen.changes.empty());
}

// A saved battle that waits for the player: both questions, each a frame after the one before.
class login_resume : public login_routing {
protected:
    // The login is already part of the set-up. Each test therefore starts after the routing but
    // before the first frame, when no question has been asked yet.
    void SetUp() override {
        login_routing::SetUp();
        waiting = std::make_shared<battle::core::battleField>();
        login::resumeCheck() = [this] {
            battle::pve::remuseResult result;
            result.kind = battle::pve::remuseKind::waiting;
            result.bf = waiting;
            return result;
        };
        loginWith(existing());
    }
    // Presses a button of the latest box: true the first, false the second.
    void press(bool first) {
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_FALSE(seen.boxes.empty());
        // The box is copied, because pressing its button may add another box to the list and move
        // the one being used.
        const support::PopupRecord::Choice box = seen.boxes.back();
        (first ? box.first : box.second)();
    }
    // The list keeps every box shown so far, oldest first, so a question asked again shows up as a
    // further entry.
    std::vector<std::string> questions() const {
        std::vector<std::string> texts;
        for (const auto& box : seen.boxes) texts.push_back(box.text);
        return texts;
    }
    std::shared_ptr<battle::core::battleField> waiting;
};

// The scene is already black and nowScene already says "battle" while no box is open. Code running
// in that one frame meets this state.
TEST_F(login_resume, theFirstQuestionComesOnTheNextFrameOverTheBlackScene) {
    EXPECT_EQ(seen.changes, std::vector<int>{SceneType::black});
    EXPECT_EQ(data().nowScene, "battle");
    EXPECT_TRUE(seen.boxes.empty());
    frames(1);
    ASSERT_EQ(questions(), std::vector<std::string>{"您还有没有结束的战斗，\n是否继续？"});
    EXPECT_EQ(seen.boxes[0].firstLabel, "确定");
    EXPECT_EQ(seen.boxes[0].secondLabel, "取消");
}

TEST_F(login_resume, continuingShowsTheBattleThroughItsLoadingScene) {
    frames(1);
    press(true);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::battleLoadingScene);
    const std::vector<std::string> names = sentNames();
    // Counted over all requests and not just the last one, since ending the battle at any point
    // would contradict going on with it.
    EXPECT_EQ(std::count(names.begin(), names.end(), "endPveBattle"), 0);
}

// Cancelling the first question opens the second, and cancelling the second leads back to the
// first. Boxes one to four are thus first, second, first, second, and only confirming the fourth
// gives the battle up and sends its end.
TEST_F(login_resume, cancellingTwiceAsksTheFirstQuestionAgainAndThenGivingUpReports) {
    frames(1);
    press(false);
    EXPECT_EQ(questions().size(), 1u) << "the second question waits a frame";
    frames(1);
    ASSERT_EQ(questions().size(), 2u);
    EXPECT_EQ(questions()[1], "如果取消继续战斗，\n所有战斗的收益将消失,是否确定?");
    // Cancelling here means not giving up, so the first question returns as the third box, with
    // the same text.
    press(false);
    frames(1);
    ASSERT_EQ(questions().size(), 3u);
    EXPECT_EQ(questions()[2], questions()[0]);
    press(false);
    frames(1);
    press(true);
    EXPECT_EQ(sentNames().back(), "endPveBattle");
    EXPECT_EQ(platform::host::fakeBackend().sent.back().mode, 1) << "the report goes enciphered";
}

}  // namespace
}  // namespace loginTest
