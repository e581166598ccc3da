// The gift handler: the mailbox's list and count, the answers to the player's own sends, other
// players' gifts in the room and to the player, the analytics of a send and the daily sign-in's
// start.
#include "handler/gift.h"

#include <gtest/gtest.h>

#include "common/db.h"
#include "giftFixture.h"
#include "message/pushMessage.h"
#include "scene/chat.h"
#include "scene/dailyGift.h"
#include "scene/popupScreens.h"
#include "scene/presentEffect.h"
#include "scene/push.h"
#include "scene/sceneManager.h"

namespace {

using namespace gifttest;
namespace SceneType = scene::sceneManager::SceneType;

using gift_packs = GiftFixture;
using gift_answers = GiftFixture;
using gift_personal = GiftFixture;
using gift_analytics = GiftFixture;
using gift_daily = GiftFixture;

// The gifts the overlay shows or holds in its queue, as records (no scene runs here: they wait).
std::vector<Json> onOverlay() {
    // The gift being shown comes first and the waiting ones follow in queue order. Each goes
    // through giftRecords::record, so a test can compare the result directly with the Json it
    // delivered.
    const auto& overlay = scene::presentEffect::state();
    std::vector<Json> held;
    // data is empty while nothing is on show, so it is tested before its gift is read.
    if (overlay.data) held.push_back(logic::giftRecords::record(overlay.data->gift));
    for (const auto& entry : overlay.giftList) held.push_back(logic::giftRecords::record(entry.gift));
    return held;
}

// The count and the list move apart here: 5 is set, the new pack raises it to 6, and the list of
// three leaves it at 6. Pack 1 is missing afterwards, which shows that the list replaces and does
// not append.
TEST_F(gift_packs, theListReplacesTheHeldPacksAndLeavesTheCount) {
    userdata::data().UserInfo.setGiftNum(5);
    deliver("onNewGiftSend", {pack(1, 2, 0, 100)});
    // The new pack has already logged its refresh. Emptying the log here makes the later empty
    // check speak for the list message alone.
    log.clear();
    // Five entries go in and three are held. The texts "9" and "10001" are read as numbers, while
    // the id 1.5 and the bare string are skipped one by one without costing the others their
    // place.
    deliver("onGetGiftList", {Json::array({pack(7, 1, 100), pack(8, 2, 0, 300),
                                           {{"id", "9"}, {"type", "10001"}, {"tid", 5}},
                                           {{"id", 1.5}, {"type", 1}}, "junk"})});
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{7, 8, 9})) << "ids sent as texts are read";
    EXPECT_EQ(userdata::data().UserInfo.giftNum(), 6);
    EXPECT_TRUE(log.empty());
}

// The refresh is logged before the toast, and the 30 in the toast text is the pack's num. Types 1
// and 2 give the refresh alone.
TEST_F(gift_packs, aNewPackIsAppendedCountedAndOnlyCrystalsAreToasted) {
    struct Case {
        Json pack;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {pack(1, 10001, 5, 30), {"REFRESH_GIFT_NUM", "toast 收到30个战宠结晶，快去首页奖励领取"}},
        {pack(2, 1, 100), {"REFRESH_GIFT_NUM"}},
        {pack(3, 2, 0, 500), {"REFRESH_GIFT_NUM"}},
    };
    // The cases share one fixture, so packs and count build up over the loop: the count runs 1, 2,
    // 3 and the held ids end in order of arrival.
    std::int64_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack.dump());
        log.clear();
        deliver("onNewGiftSend", {c.pack});
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(userdata::data().UserInfo.giftNum(), ++count);
    }
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(gift_packs, aPackThatDoesNotReadIsDroppedWithoutACountChange) {
    // The four ways to fail are a value that is no object, a missing id, a type that is no number
    // and a num with a fraction. One bad field is enough to drop the pack, with no refresh sent.
    for (const Json& bad : {Json("pack"), Json{{"type", 1}}, Json{{"id", 4}, {"type", "x"}},
                            Json{{"id", 4}, {"type", 2}, {"num", 2.5}}}) {
        SCOPED_TRACE(bad.dump());
        deliver("onNewGiftSend", {bad});
    }
    EXPECT_TRUE(userdata::data().giftList.empty());
    EXPECT_EQ(userdata::data().UserInfo.giftNum(), 0);
    EXPECT_TRUE(log.empty());
}

// Two packs share id 1, so the result tells the possible removals apart: taking the first of 1, 2,
// 1 leaves 2, 1. Taking the last would leave 1, 2, and taking both would leave only 2.
TEST_F(gift_packs, takingOnePackRemovesTheFirstOfItsIdAndLowersTheCount) {
    deliver("onGetGiftList", {Json::array({pack(1, 2), pack(2, 2), pack(1, 2)})});
    // The count has to be set by hand, since the list message does not touch it. It then drops by
    // one, from 3 to 2.
    userdata::data().UserInfo.setGiftNum(3);
    deliver("onOpenGiftPackSucceed", {1});
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(userdata::data().UserInfo.giftNum(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"REFRESH_GIFT_NUM"}));
}

// The count goes down only when a pack was really removed. Id 99 matches nothing, so 1 stays 1 and
// 0 stays 0 and does not become -1, yet the refresh goes out in both cases.
TEST_F(gift_packs, aTakeAnswerForAPackNotHeldKeepsTheCountAndStillRefreshes) {
    deliver("onGetGiftList", {Json::array({pack(2, 2)})});
    struct Case {
        const char* name;
        std::int64_t count;
        std::int64_t after;
    };
    for (const Case& c : {Case{"held count", 1, 1}, Case{"count already 0", 0, 0}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        userdata::data().UserInfo.setGiftNum(c.count);
        deliver("onOpenGiftPackSucceed", {99});
        EXPECT_EQ(userdata::data().UserInfo.giftNum(), c.after);
        EXPECT_EQ(log, (std::vector<std::string>{"REFRESH_GIFT_NUM"}));
    }
    log.clear();
    // Unlike an unknown id, one that cannot be read ends the handling before the refresh.
    deliver("onOpenGiftPackSucceed", {"two"});
    EXPECT_TRUE(log.empty()) << "an id that is not a whole number is dropped";
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{2}));
}

TEST_F(gift_packs, takingAllKeepsTheUnnamedPacksInOrderAndCountsThem) {
    deliver("onGetGiftList",
            {Json::array({pack(1, 2), pack(2, 1, 100), pack(3, 2), pack(4, 10001, 5), pack(5, 2)})});
    // Set to 9 on purpose, out of step with the five packs held. The 3 expected below is therefore
    // the number of packs left, not 9 less the two removed.
    userdata::data().UserInfo.setGiftNum(9);
    // The count a listener reads is the new one.
    std::int64_t heard = -1;
    // The listener copies the count at the moment of the event. Were the event sent before the
    // count was stored, heard would be 9, and if it were not sent at all, heard would stay -1.
    logic::event::listen("REFRESH_GIFT_NUM", [&heard](const std::vector<Json>&) {
        heard = userdata::data().UserInfo.giftNum();
    });
    // Id 2 and the text "4" each remove a pack, and 77 matches none and is passed over.
    deliver("onOpenAllGiftPackSucceed", {Json::array({2, "4", 77})});
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{1, 3, 5}));
    EXPECT_EQ(userdata::data().UserInfo.giftNum(), 3);
    EXPECT_EQ(heard, 3);

    log.clear();
    // Pack 1 is held and named here, but stays. The whole list must read before anything is
    // removed, which is stricter than the gift list, where a bad entry is merely skipped.
    deliver("onOpenAllGiftPackSucceed", {Json::array({1, "x"})});
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{1, 3, 5})) << "a list with a bad id is dropped";
    EXPECT_TRUE(log.empty());
}

TEST_F(gift_answers, failuresShowTheServersTextAndChangeNothing) {
    // One held pack gives the final check something to lose: a failure answer that removed it
    // would show up.
    deliver("onGetGiftList", {Json::array({pack(1, 2)})});
    for (const char* failure : {"onOpenGiftPackFailed", "onSendGiftFailed",
                                "onSendGiftFromItemListFailed", "onSendGiftToNpcFailed",
                                "onSendGiftToNpcFromItemListFailed"}) {
        SCOPED_TRACE(failure);
        log.clear();
        deliver(failure, {"礼包已过期"});
        EXPECT_EQ(log, (std::vector<std::string>{"alert 礼包已过期"}));
    }
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{1}));
}

// The receiver arrives as a separate third parameter and is written into the gift record as
// targetCharId. Both events carry that same completed record, CHANGE_DEAR first.
TEST_F(gift_answers, ownSendsCarryTheirReceiverOnBothEvents) {
    for (const char* answer : {"onSendGiftSucceed", "onSendGiftFromItemListSucceed"}) {
        SCOPED_TRACE(answer);
        log.clear();
        deliver(answer, {Json::array(), gift(kMe, kMyName), 77});
        const Json sent = with(gift(kMe, kMyName), {{"targetCharId", 77}});
        EXPECT_EQ(log, (std::vector<std::string>{"CHANGE_DEAR " + Json::array({sent}).dump(),
                                                 "PRESENT_MESSAGE " + Json::array({sent}).dump()}));
    }
    log.clear();
    // The receiver is read before either event is sent, so a bad one leaves no half-finished
    // announcement.
    deliver("onSendGiftSucceed", {Json::array(), gift(kMe, kMyName), "somebody"});
    EXPECT_TRUE(log.empty()) << "a receiver that is not an id drops the answer";
}

TEST_F(gift_answers, giftsToARoleNameThePlayerAsSenderAndNoReceiver) {
    for (const char* answer : {"onSendGiftToNpcSucceed", "onSendGiftToNpcFromItemListSucceed"}) {
        SCOPED_TRACE(answer);
        log.clear();
        // These answers carry no gift record, so one is built: 2 becomes its giftId, 5 its num,
        // and the sender's id and name come from the player's own data. The leading 3 does not
        // appear in the event, and no PRESENT_MESSAGE follows.
        deliver(answer, {3, 2, 5});
        EXPECT_EQ(log, (std::vector<std::string>{
                           "CHANGE_DEAR " + Json::array({gift(kMe, kMyName, 2, 5)}).dump()}));
    }
}

TEST_F(gift_answers, theRoomsGiftListIsKeptOnlyInARoom) {
    // No room has been entered yet, so the update is dropped and the chat scene is not called.
    deliver("onUpdateGiftList", {Json::array({1})});
    EXPECT_TRUE(scene::chat::state().log.calls.empty());
    // A default room is enough, as only its presence is tested. The list is then stored unchanged
    // and the chat scene is told to redraw its ranking.
    userdata::data().currentRoom = userdata::CurrentRoom{};
    const Json list = Json::array({{{"charId", 7}, {"num", 99}}});
    deliver("onUpdateGiftList", {list});
    EXPECT_EQ(userdata::data().currentRoom->giftList, list);
    EXPECT_EQ(scene::chat::state().log.calls,
              (std::vector<std::string>{"updateCharRankList"}));
}

TEST_F(gift_answers, theTutorialsFreeItemIsAnnouncedUnderItsId) {
    // The event name is made from the delivered id, so it is not among those the fixture records
    // and has to be added before the message is delivered.
    record({"RECEIVE_OPEN_FUNCTION_GIFT_22"});
    deliver("onGuideFreeItem", {22});
    EXPECT_EQ(log, (std::vector<std::string>{"RECEIVE_OPEN_FUNCTION_GIFT_22"}));
}

TEST_F(gift_personal, anotherPlayersGiftInTheRoomIsQueuedWithItsPaint) {
    std::string paint(2500, '0');
    std::fill_n(paint.begin(), 20, '1');
    // The sender's id equals the player's, which stops the gift before both the overlay and the
    // event.
    deliver("onUserSendGift", {gift(kMe, kMyName), paint});
    EXPECT_TRUE(log.empty()) << "the player's own gift is animated by the panel already";
    EXPECT_TRUE(onOverlay().empty());

    deliver("onUserSendGift", {gift(7, "小红"), paint});
    // The paint text comes as a second parameter and is joined to the record under "paint", both
    // in the queue and in the event.
    const Json queued = with(gift(7, "小红"), {{"paint", paint}});
    EXPECT_EQ(onOverlay(), std::vector<Json>{queued});
    EXPECT_EQ(log, (std::vector<std::string>{"PRESENT_MESSAGE " + Json::array({queued}).dump()}));
}

class gift_personalStored : public GiftFixture {
protected:
    // The databases are started after the base set-up. A failed assertion in SetUp keeps the test
    // body from running, so no test goes on without its storage.
    void SetUp() override {
        GiftFixture::SetUp();
        ASSERT_TRUE(logic::db::startDatabases());
    }
    // The banner shows over the running scene.
    void runMainScene() {
        // A scene change takes effect only after its fade, so the clock is moved slightly past
        // kFadeSeconds.
        scene::sceneManager::change(SceneType::mainScene);
        advance(scene::sceneManager::kFadeSeconds + 0.1);
    }
    // A personal gift as the server sends it; the name would break a statement built as text.
    static Json entry() {
        return with(gift(7, "小红'); DELETE FROM PushMessageCache; --"),
                    {{"bePushCharId", kMe}, {"messageId", 900}, {"mType", 3},
                     {"time", 1'700'000'000'000}});
    }
};

TEST_F(gift_personalStored, outsideARoomTheGiftIsAnimatedBanneredAndStored) {
    runMainScene();
    deliver("onBeSendGift", {entry()});
    EXPECT_EQ(onOverlay(), std::vector<Json>{entry()});
    EXPECT_EQ(log, (std::vector<std::string>{"PRESENT_MESSAGE " + Json::array({entry()}).dump()}));
    // The banner joins the sender's name, the item's name from the row with id 2, and the num 10.
    EXPECT_EQ(scene::push::shown(),
              "玩家小红'); DELETE FROM PushMessageCache; --赠送你玫瑰×10");
    EXPECT_EQ(scene::push::shownData(), Json(""));
    // Emptied so that the one message found below can only have come back from the database
    // through readAllMessage.
    userdata::data().pushMessageCache.clear();
    ASSERT_TRUE(message::pushMessage::readAllMessage(kMe));
    ASSERT_EQ(userdata::data().pushMessageCache.size(), 1u);
    const Json& stored = userdata::data().pushMessageCache[0];
    EXPECT_EQ(stored["mType"], 3);
    EXPECT_EQ(stored["charName"], entry()["charName"]);
}

TEST_F(gift_personalStored, withTheRoomSceneOpenNothingIsBanneredOrStored) {
    userdata::data().currentRoom = userdata::CurrentRoom{};
    scene::popupScreens::install();
    scene::sceneManager::change(SceneType::chatScene);
    advance(scene::sceneManager::kFadeSeconds + 0.1);
    // Confirms the condition under test. Without an open chat scene the gift would be bannered
    // even though a room is set.
    ASSERT_TRUE(scene::chat::isOpen());
    log.clear();
    deliver("onBeSendGift", {entry()});
    EXPECT_TRUE(log.empty()) << "in a room the room's own message animates it";
    EXPECT_TRUE(onOverlay().empty());
    EXPECT_FALSE(scene::push::shown());
    ASSERT_TRUE(message::pushMessage::readAllMessage(kMe));
    EXPECT_TRUE(userdata::data().pushMessageCache.empty());
}

// Animation needs the player to be outside a room and a sender id other than the player's. The
// banner needs a sender name other than the player's and the chat scene not open. Each case breaks
// one condition and so splits the two steps.
TEST_F(gift_personalStored, theTwoStepsHangOnTheirOwnConditions) {
    runMainScene();
    struct Case {
        const char* name;
        std::int64_t from;
        std::string fromName;
        bool inRoom;
        bool animated;
        bool bannered;
    };
    const Case cases[] = {
        {"a room entered, its scene not shown", 7, "小红", true, false, true},
        {"sent from the player's id under another name", kMe, "小红", false, false, true},
        {"another player of the player's name", 7, kMyName, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The overlay, banner and room outlive a case, so they are put back first. Otherwise a
        // gift queued earlier would be counted again.
        scene::presentEffect::reset();
        scene::push::reset();
        userdata::data().currentRoom.reset();
        if (c.inRoom) userdata::data().currentRoom = userdata::CurrentRoom{};
        log.clear();
        deliver("onBeSendGift", {with(entry(), {{"charId", c.from}, {"charName", c.fromName}})});
        EXPECT_EQ(onOverlay().size(), c.animated ? 1u : 0u);
        EXPECT_EQ(log.size(), c.animated ? 1u : 0u);
        EXPECT_EQ(scene::push::shown().has_value(), c.bannered);
    }
}

TEST_F(gift_personalStored, aGiftOfAnItemWithoutARowIsStillBanneredAndStored) {
    runMainScene();
    deliver("onBeSendGift", {with(entry(), {{"giftId", 66}})});
    // With no row for item 66 the item's name is left blank, so the text runs straight from the
    // verb to the amount.
    EXPECT_EQ(scene::push::shown(), "玩家" + entry()["charName"].get<std::string>() + "赠送你×10");
    ASSERT_TRUE(message::pushMessage::readAllMessage(kMe));
    EXPECT_EQ(userdata::data().pushMessageCache.size(), 1u);
}

// The analytics calls of a send, as the host's bridge received them.
std::vector<std::string> analytics() {
    std::vector<std::string> calls;
    for (const auto& call : platform::host::bridgeCalls()) {
        // Searching backwards from position 0 matches only at the start of the name, so other
        // bridge calls are left out.
        if (call.methodName.rfind("umeng", 0) == 0) calls.push_back(call.methodName + " " + call.args.dump());
    }
    return calls;
}

TEST_F(gift_analytics, aSendIsReportedAsBoughtAndUsedAStockSendAsUsed) {
    platform::host::setPlatformName("Android");
    deliver("onSendGiftSucceed", {Json::array(), gift(kMe, kMyName, 2, 10), 77});
    const std::vector<std::string> bought = analytics();
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(bought[0].rfind("umengBuy", 0), 0u);
    EXPECT_EQ(bought[1].rfind("umengUse", 0), 0u);
    for (const std::string& call : bought) {
        // The item id is reported with 10000 added, so 2 becomes 10002. The 20 is the price of a
        // single item, not the 200 of all ten. The quotes in the searched text keep "10" from
        // matching inside "10002".
        EXPECT_NE(call.find("\"10002\""), std::string::npos) << call;
        EXPECT_NE(call.find("\"10\""), std::string::npos) << call;
        EXPECT_NE(call.find("\"20\""), std::string::npos) << call;
    }
    // The bridge keeps its calls, so the first send's two are cleared before the stock send is
    // counted.
    platform::host::clearBridgeCalls();
    deliver("onSendGiftFromItemListSucceed", {Json::array(), gift(kMe, kMyName, 2, 10), 77});
    const std::vector<std::string> used = analytics();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].rfind("umengUse", 0), 0u);
}

TEST_F(gift_analytics, anItemWithoutARowIsReportedAtNoPrice) {
    platform::host::setPlatformName("Android");
    deliver("onSendGiftSucceed", {Json::array(), gift(kMe, kMyName, 66, 1), 77});
    const std::vector<std::string> calls = analytics();
    // A missing row does not hold back the report: both calls are still made, with id 10066 and a
    // price of 0.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find("\"10066\""), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("\"0\""), std::string::npos) << calls[0];
}

TEST_F(gift_daily, dayZeroLeadsToTheHubAnyOtherDayToTheSignIn) {
    scene::popupScreens::install();
    deliver("onGetDailyGift", {0, 1'700'000'000'000});
    advance(scene::sceneManager::kFadeSeconds + 0.1);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::mainScene);
    // Starts from the main scene reached by day 0, so arriving at the sign-in is a real change,
    // and the scene has taken over the day 3.
    deliver("onGetDailyGift", {3, 1'700'000'000'000});
    advance(scene::sceneManager::kFadeSeconds + 0.1);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::daily);
    EXPECT_EQ(scene::dailyGift::day(), 3);
    // The clock is moved past the fade again, so a scene change wrongly started by this message
    // would have finished before the check.
    deliver("onGetDailyGift", {"soon", 0});
    advance(scene::sceneManager::kFadeSeconds + 0.1);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::daily) << "a day that does not read";
}

}  // namespace
