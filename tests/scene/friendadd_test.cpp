// The follow offer over the running hub: when it shows, the continuation's single run (skipped,
// cancelled, followed, replaced by a second offer, the scene left), the profile it fills from
// the summary of its own player only, OK before the profile, and a picture with the profile.
#include "scene/friendadd.h"

#include <gtest/gtest.h>

#include "friendFixture.h"
#include "scene/kit.h"
#include "support/pictures.h"

namespace {

namespace offer = scene::friendadd;
namespace ui = platform::engine::ui;
using logic::userdata::data;

constexpr std::int64_t kOther = 77;

// Everything but charId is the same in each summary, so when two summaries are told apart in a
// test, the id alone has done it.
Json summaryOf(std::int64_t charId) {
    return Json{{"charId", charId},  {"charName", "阿花"}, {"fansCount", 12},
                {"activeExp", 0},    {"sign", "一起玩吧"}, {"charmExp", 0}};
}

class OfferFixture : public friendtest::SocialScreens {
protected:
    void SetUp() override {
        SocialScreens::SetUp();
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        advance(scene::sceneManager::kFadeSeconds + 0.1);
        host().sent.clear();
    }
    // The player goes in through friendId() before create, which takes only the continuation. The
    // result is null when no offer was made. Each continuation raises the same counter, so with
    // two offers open in turn, ran is the sum of both.
    platform::engine::NodePtr open(std::int64_t id = kOther) {
        offer::friendId() = id;
        const platform::engine::NodePtr popup = offer::create([this] { ++ran; });
        advance(0.4);
        return popup;
    }
    static ui::WidgetPtr at(const std::string& path) {
        return scene::kit::need(offer::widget(), path);
    }
    std::size_t sent(const std::string& name) { return sentOf(name).size(); }
    int ran = 0;
};

using friendadd_offer = OfferFixture;

TEST_F(friendadd_offer, aPlayerNotWorthOfferingRunsTheContinuationAtOnceAndNothingElse) {
    struct Case {
        const char* what;
        std::int64_t id;
        bool friendOf, followed;
    };
    for (const Case c : {Case{"unset", 0, false, false}, Case{"a friend", kOther, true, false},
                         Case{"followed", kOther, false, true}}) {
        SCOPED_TRACE(c.what);
        ran = 0;
        // Both lists are emptied each round. Otherwise the friend row of the second case would
        // still be there in the third, and the attention list would not be tested on its own.
        data().friendList.clear();
        data().attentionList.clear();
        if (c.friendOf) data().friendList[kOther] = Json{{"charId", kOther}};
        if (c.followed) data().attentionList[kOther] = Json{{"charId", kOther}};
        EXPECT_FALSE(open(c.id));
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(offer::this_());
        EXPECT_EQ(sent("getSimpleUserInfo"), 0u);
    }
    // ran is still 1 from the last case. A skipped offer that had left its continuation tied to
    // the scene's end would make it 2 here.
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
    EXPECT_EQ(ran, 1) << "leaving the scene after a skipped offer runs nothing more";
}

TEST_F(friendadd_offer, cancelRunsTheContinuationOnceBeforeOrAfterTheProfile) {
    for (const bool profiled : {false, true}) {
        SCOPED_TRACE(profiled ? "after the profile" : "before it");
        ran = 0;
        host().sent.clear();
        ASSERT_TRUE(open());
        if (profiled) answerSummary(summaryOf(kOther));
        ASSERT_TRUE(tap(at("add_bg/cancel_btn")));
        EXPECT_FALSE(offer::this_());
        EXPECT_EQ(ran, 1);
        // The tap has already ended the offer, so this is an exit with nothing open; it must
        // neither fail nor run the continuation again.
        offer::exit();
        EXPECT_EQ(ran, 1) << "once";
        // The list was emptied at the top of the round, so this counts one profile request per
        // opening, whether or not its answer came before the tap.
        EXPECT_EQ(sent("getSimpleUserInfo"), 1u);
        EXPECT_EQ(sent("follow"), 0u);
    }
}

TEST_F(friendadd_offer, okAfterTheProfileFollowsAndTheAnswersAlertEndsTheOffer) {
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "followed" : "refused");
        ran = 0;
        host().sent.clear();
        ASSERT_TRUE(open());
        answerSummary(summaryOf(kOther));
        ASSERT_TRUE(tap(at("add_bg/ok_btn")));
        // The popup goes on the tap, but the continuation waits: ran stays 0 through the request
        // and its answer and becomes 1 when the alert is closed. A refusal takes the same path
        // with the server's text in the box.
        EXPECT_FALSE(offer::this_()) << "removed at once";
        ASSERT_EQ(sentOf("follow"), std::vector<Json>{Json::array({kOther})});
        EXPECT_EQ(ran, 0) << "until the answer's alert is closed";
        if (succeeds) {
            deliver("onFollowSucceed", {});
        } else {
            deliver("onFollowFailed", {"关注人数已满"});
        }
        EXPECT_EQ(boxText(), succeeds ? offer::kFollowedText : "关注人数已满");
        ASSERT_TRUE(scene::alert::box());
        EXPECT_FALSE(scene::alert::box()->okShown) << "only a close action";
        scene::alert::onCancel();
        EXPECT_EQ(ran, 1);
    }
}

TEST_F(friendadd_offer, okBeforeTheProfileEndsItAsCancelDoes) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(tap(at("add_bg/ok_btn")));
    EXPECT_FALSE(offer::this_());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(sent("follow"), 0u);
    // No follow was sent, so nothing may be waiting for its answer; a listener left behind would
    // raise ran to 2.
    deliver("onFollowSucceed", {});  // a later follow answer of another screen
    EXPECT_EQ(ran, 1);
}

TEST_F(friendadd_offer, aSecondOfferRunsTheFirstsContinuationAndLeavingTheSceneEndsAPendingOne) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(open(kOther + 1));
    EXPECT_EQ(ran, 1) << "the first one's";
    // The summary has to name the second player. With another id it would be ignored, and OK would
    // then end the offer as cancel does, without a follow left pending.
    answerSummary(summaryOf(kOther + 1));
    ASSERT_TRUE(tap(at("add_bg/ok_btn")));
    // The follow is unanswered at this point, so the second continuation is still owed: ran goes
    // from 1 to 2 through the scene change alone.
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
    EXPECT_EQ(ran, 2) << "the follow answer never came: the scene's end ran it";
}

TEST_F(friendadd_offer, onlyTheSummaryOfItsPlayerFillsTheProfile) {
    ASSERT_TRUE(open());
    // The text shown before any profile is taken from the widget, so the check does not depend on
    // what the layout puts there.
    const std::string before = at("add_bg/name")->text();
    // This summary carries the same name as the right one. If it were accepted, the name would
    // change and friendData() would be set.
    answerSummary(summaryOf(kOther + 5));
    EXPECT_EQ(at("add_bg/name")->text(), before);
    EXPECT_FALSE(offer::friendData());
    answerSummary(summaryOf(kOther));
    EXPECT_EQ(at("add_bg/name")->text(), "阿花");
    EXPECT_EQ(at("add_bg/fans")->text(), "12");
    EXPECT_EQ(at("add_bg/message")->text(), "一起玩吧");
    // The summary has a charmExp of 0, and with it the four charm widgets stay hidden.
    for (const char* charm : {"add_bg/charm", "add_bg/charm_img", "add_bg/atlas_num", "add_bg/img_star"}) {
        EXPECT_FALSE(at(charm)->isVisible()) << charm;
    }
    support::savePicture(*scene::sceneManager::scene(), "end");
}

}  // namespace
