// The player card on the running hub: what the own card, another player's card and the own-role
// card show and offer, the relation controls after follows and unfollows, the gifts it counts,
// the recruit and the room visit, the voice introduction, the drag of its content, the diamond
// exchange popup, and how it opens, replaces itself and closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "playerInfoFixture.h"
#include "scene/backList.h"
#include "scene/bigCity.h"
#include "scene/chat.h"
#include "scene/effectPanel.h"
#include "scene/goldExchange.h"
#include "scene/present.h"
#include "scene/privateChat.h"
#include "scene/roleSimpleInfo.h"
#include "support/pictures.h"

namespace {

using namespace playerInfoTest;
using card::Kind;
using Pictures = std::pair<std::string, std::string>;

// ---- Kinds -------------------------------------------------------------------------------------

using playerInfo_kinds = CardFixture;

// The record's `charId` is the fixture's own id 77, which makes this the own card. The amounts
// come from the fixture's user, 12.5 and 3400. `offered` is false for a widget that is hidden,
// takes no touches or is absent, so the loop over the follow, unfollow and recruit buttons accepts
// each of these.
TEST_F(playerInfo_kinds, theOwnCardShowsTheIdCurrenciesAndTheOwnTools) {
    ASSERT_TRUE(openOwn());
    EXPECT_EQ(title(), "我(id:77)");
    EXPECT_EQ(text("rmb_cnt"), "12.5");
    EXPECT_EQ(text("gold_cnt"), "3400");
    for (const char* name : {"btn1", "cz_btn", "btn_1"}) {
        EXPECT_FALSE(offered(name)) << name << ": no follow, unfollow or recruit";
    }
    for (const char* name : {"btn2", "btn3", "btn4"}) EXPECT_TRUE(offered(name)) << name;
    EXPECT_TRUE(offered(at("top_layout/more_btn")));
    for (const char* name : {"label_3", "label_4", "bg2"}) {
        EXPECT_FALSE(shown(name)) << name << ": no intimacy with oneself";
    }
    // The own card has its own pair of gift pictures, marked by the trailing "a"; another player's
    // card uses the pair without it.
    EXPECT_EQ(giftTextures(), Pictures("tavo/qietu/shenshixiangxi/songliBT01a.png",
                                       "tavo/qietu/shenshixiangxi/songliBT02a.png"));
    advance(0.5);  // the hub's bars have slid away
    support::savePicture(*sceneManager::runningRoot(), "own card");
}

// Room id 0 means no open room, and that alone switches off both recruiting and visiting. The
// title also takes another form than on the own card, with square brackets, and the diamonds are
// replaced by a text instead of an amount.
TEST_F(playerInfo_kinds, anotherPlayersCardWithoutARoomOffersNeitherRecruitNorVisit) {
    ASSERT_TRUE(open(otherRecord(0)));
    EXPECT_EQ(title(), "小红[ID:12]");
    EXPECT_EQ(text("rmb_cnt"), "不可见");
    EXPECT_EQ(text("label_4"), "40");
    EXPECT_EQ(text("label_15"), "不可雇佣");
    EXPECT_EQ(text("label_16"), "私人会所未开启");
    EXPECT_FALSE(offered("btn_1"));
    EXPECT_FALSE(offered("btn_2"));
    EXPECT_TRUE(offered("btn1"));
    EXPECT_EQ(text("btn1/label"), "关注");
    for (const char* name : {"btn2", "btn3", "btn4"}) EXPECT_FALSE(offered(name)) << name;
    EXPECT_FALSE(offered(at("top_layout/more_btn")));
    EXPECT_EQ(giftTextures(), Pictures("tavo/qietu/shenshixiangxi/songliBT01.png",
                                       "tavo/qietu/shenshixiangxi/songliBT02.png"));
    advance(0.5);  // the hub's bars have slid away
    support::savePicture(*sceneManager::runningRoot(), "other card");
}

// The id decides first: `isNpc` matters only when `charId` is the player's own. A record without
// any id counts as another player's, so an empty object does not give the own card's tools.
TEST_F(playerInfo_kinds, theKindFollowsTheIdAndTheRoleFlag) {
    struct Case {
        Json record;
        Kind kind;
    };
    for (const Case& c : std::vector<Case>{{{{"charId", kMe}}, Kind::own},
                                           {{{"charId", kMe}, {"isNpc", true}}, Kind::ownRole},
                                           {{{"charId", kOther}, {"isNpc", true}}, Kind::other},
                                           {{{"charId", kOther}}, Kind::other},
                                           {Json::object(), Kind::other}}) {
        EXPECT_EQ(card::kindOf(c.record), c.kind) << c.record.dump();
    }
}

// ---- Fields ------------------------------------------------------------------------------------

using playerInfo_fields = CardFixture;

// Both records pass through the same widgets, so each line is checked with two different values.
// The own record has sex 2, 150 activity for level 2, 3 believers and 8 fans; the other has sex 1,
// no activity for level 1 and 7 fans.
TEST_F(playerInfo_fields, theLinesOfBothCards) {
    ASSERT_TRUE(openOwn());
    EXPECT_EQ(text("label_2"), "女");
    EXPECT_EQ(text("label_6"), "在线");
    EXPECT_EQ(text("vipLv"), "Lv.1");
    // The fixture's 1500 VIP experience lies half way through VIP 1, so the bar must show progress
    // within the level and not a share of the total.
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<ui::LoadingBar>(w("vip_bg/vip_bar"))->percent(),
                     50);
    EXPECT_EQ(text("charm_img"), "1") << "charm level 1: one star";
    EXPECT_EQ(text("label_10"), "2");
    EXPECT_EQ(text("label_11"), "3");
    EXPECT_EQ(text("label_12"), "8");
    EXPECT_EQ(text("label_13"), "我的签名");
    // The fixture's time is noon UTC, which is still the 7th in every zone from UTC-12 to UTC+11.
    EXPECT_EQ(text("label_14"), "2015-3-7");

    // Opening a second card needs no `exit` first: the new card replaces the one shown, and the
    // widget lookups then read the new one.
    ASSERT_TRUE(open(otherRecord()));
    EXPECT_EQ(text("label_2"), "男");
    EXPECT_EQ(text("label_6"), "离线");
    EXPECT_EQ(text("vipLv"), "Lv.0");
    EXPECT_EQ(text("label_10"), "1");
    EXPECT_EQ(text("label_11"), "") << "another player's record carries no believers";
    EXPECT_EQ(text("label_12"), "7");
    EXPECT_EQ(text("label_13"), "来玩");
}

// Each case changes one field of a valid record, so the widget named in the case shows the effect
// of that field alone. Charm 50000 is the first value of level 3, since level 1 takes 5000 and
// level 2 another 45000; the level is drawn as one "1" per star.
TEST_F(playerInfo_fields, oddValuesShowAsNothingOrTheirDefault) {
    struct Case {
        const char* what;
        Json change;
        const char* name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"sex 3", {{"sex", 3}}, "label_2", ""},
        {"no sex", {{"sex", nullptr}}, "label_2", ""},
        {"online", {{"isLogin", true}}, "label_6", "在线"},
        {"a sign that is no text", {{"sign", 5}}, "label_13", ""},
        {"no VIP experience", {{"vipExp", nullptr}}, "vipLv", "Lv.0"},
        {"charm level 3", {{"charmExp", 50000}}, "charm_img", "111"},
    };
    for (const Case& c : cases) {
        Json record = otherRecord();
        record.update(c.change);
        // A null in the table stands for a missing key. `update` would leave the key present with
        // a null value, so it is taken out again here.
        if (c.change.begin().value().is_null()) record.erase(c.change.begin().key());
        ASSERT_TRUE(open(record)) << c.what;
        EXPECT_EQ(text(c.name), c.shown) << c.what;
    }
    EXPECT_EQ(card::state().data["vipExp"], 0) << "a missing VIP experience is written as 0";
}

// The recruit line depends on the room and on the recruited roles, the room line on the room id
// alone. Being recruited outranks an open room, and a negative id is treated like 0. On the own
// card the line may say that recruiting is possible while the button is still withheld.
TEST_F(playerInfo_fields, theRecruitAndRoomLines) {
    struct Case {
        const char* what;
        bool own;
        std::int64_t roomId;
        bool recruited;
        const char* recruit;
        bool recruitButton;
        const char* room;
    };
    const std::vector<Case> cases = {
        {"another player's open room", false, 5, false, "可雇佣", true, "私人会所营业中"},
        {"recruited already", false, 5, true, "已雇佣", false, "私人会所营业中"},
        {"no room", false, 0, false, "不可雇佣", false, "私人会所未开启"},
        {"a negative room id", false, -1, false, "不可雇佣", false, "私人会所未开启"},
        {"the own open room", true, 5, false, "可雇佣", false, "私人会所营业中"},
    };
    for (const Case& c : cases) {
        // The role list is global user data and outlives the card, so a role from an earlier case
        // would make later ones read as recruited.
        userdata::data().RoleList.clear();
        // The entry's own `charId` field marks the player as recruited; `id` is the role's and
        // plays no part in the match.
        if (c.recruited) userdata::data().RoleList[kOther] = {{"id", 9}, {"charId", kOther}};
        // Only the own record reads this value, because it is copied from the character; another
        // player's record gets its room id as an argument.
        userdata::data().UserInfo.record["roomId"] = c.roomId;
        ASSERT_TRUE(open(c.own ? card::initSimpleUserInfo() : otherRecord(c.roomId))) << c.what;
        EXPECT_EQ(text("label_15"), c.recruit) << c.what;
        EXPECT_EQ(offered("btn_1"), c.recruitButton) << c.what;
        EXPECT_EQ(text("label_16"), c.room) << c.what;
        // The visit button follows the room id on both cards, so the own open room can be entered
        // from the own card.
        EXPECT_EQ(offered("btn_2"), c.roomId > 0) << c.what << ": the visit button";
    }
}

// The events carry no amount: the card reads the user data again when one arrives, so the data
// must be set before the event is pushed. On another player's card the hidden text has to survive
// the event, or the own balance would appear there.
TEST_F(playerInfo_fields, theCurrenciesFollowTheirEventsOnTheOwnCardOnly) {
    ASSERT_TRUE(open(otherRecord()));
    userdata::data().UserInfo.setRmb(99);
    logic::event::pushEvent("RMB_CHANGE");
    EXPECT_EQ(text("rmb_cnt"), "不可见");

    ASSERT_TRUE(openOwn());
    userdata::data().UserInfo.setRmb(100.25);
    userdata::data().UserInfo.setGold(5);
    logic::event::pushEvent("RMB_CHANGE");
    logic::event::pushEvent("GOLD_CHANGE");
    EXPECT_EQ(text("rmb_cnt"), "100.25");
    EXPECT_EQ(text("gold_cnt"), "5");
}

TEST_F(playerInfo_fields, theCreationDateHasNoLeadingZeros) {
    EXPECT_EQ(card::createdText(kMarch7), "2015-3-7");
    // From 7 March, 280 days lead to 12 December, which checks a month and a day of two digits.
    // The factor is a double because 280 * 86400 * 1000 is about 24 billion and would overflow a
    // 32-bit int.
    EXPECT_EQ(card::createdText(kMarch7 + 280.0 * 86400 * 1000), "2015-12-12");
}

// ---- Controls ----------------------------------------------------------------------------------

using playerInfo_controls = CardFixture;

// The room is open, as its line still says, but a visit makes no sense from inside the room scene,
// so the scene alone takes the button away.
TEST_F(playerInfo_controls, theRoomSceneHidesTheVisitButton) {
    sceneManager::change(sceneManager::SceneType::chatScene);
    advance(0.6);
    // The scene change put another root in place, and the one stored by `SetUp` belongs to the hub
    // that is gone.
    parent = sceneManager::runningRoot();
    ASSERT_TRUE(open(otherRecord(5)));
    EXPECT_EQ(text("label_16"), "私人会所营业中");
    EXPECT_FALSE(offered("btn_2"));
    card::exit();
}

// Progress is counted within the current level. With 6000 charm, level 1 has used 5000, leaving
// 1000 of the 45000 that level 2 takes. From 20900000 on there is no next level, so no fraction is
// shown, and values beyond it read the same.
TEST_F(playerInfo_controls, theCharmDetailsSayTheProgressOrTheTop) {
    struct Case {
        std::int64_t charmExp;
        const char* said;
    };
    for (const Case& c : std::vector<Case>{{0, "魅力等级当前进度:0/5000"},
                                           {6000, "魅力等级当前进度:1000/45000"},
                                           {20900000, "魅力等级已升至上限"},
                                           {99999999, "魅力等级已升至上限"}}) {
        Json record = otherRecord();
        record["charmExp"] = c.charmExp;
        ASSERT_TRUE(open(record));
        release("charm_detail_btn");
        EXPECT_EQ(boxText(), c.said) << c.charmExp;
        // Closes the box before the next card opens, so that each pass reads a box of its own.
        scene::alert::exit();
    }
}

TEST_F(playerInfo_controls, theExchangeButtonsOpenTheirPopups) {
    ASSERT_TRUE(open(otherRecord()));
    release("gold_exchange");
    EXPECT_TRUE(scene::goldExchange::isOpen()) << "the player's own account, whichever card";
    scene::goldExchange::exit();
    release("exchange_btn");
    EXPECT_TRUE(card::exchangeOpen());
}

// ---- Relation ----------------------------------------------------------------------------------

using playerInfo_relation = CardFixture;

// Friendship outranks following: a friend who is also followed still gets the chat label.
// Unfollowing is offered in either case, since it needs only one of the two lists to hold the
// player.
TEST_F(playerInfo_relation, theFollowButtonAndUnfollowFollowTheLists) {
    struct Case {
        const char* what;
        bool friend_, followed;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{{"a friend", true, false, "私聊"},
                                           {"a friend also followed", true, true, "私聊"},
                                           {"followed", false, true, "打招呼"},
                                           {"neither", false, false, "关注"}}) {
        // Both lists are global and persist between passes, so they are emptied before each
        // combination is built.
        userdata::data().friendList.clear();
        userdata::data().attentionList.clear();
        if (c.friend_) userdata::data().friendList[kOther] = {{"charId", kOther}};
        if (c.followed) userdata::data().attentionList[kOther] = {{"charId", kOther}};
        ASSERT_TRUE(open(otherRecord()));
        EXPECT_EQ(text("btn1/label"), c.label) << c.what;
        EXPECT_EQ(offered("cz_btn"), c.friend_ || c.followed) << c.what;
    }
}

// The follow runs in stages: the button only opens a box, the box sends the message, and the
// button changes once the lists arrive. The test plays the server by filling the lists and pushing
// their events.
TEST_F(playerInfo_relation, followingTurnsTheButtonOnceBothListsHaveArrived) {
    ASSERT_TRUE(open(otherRecord()));
    release("btn1");
    EXPECT_EQ(boxText(), "亲！根据心理学统计，对方在收到礼物后接受您关注请求的概率会大幅提升哦~~");
    EXPECT_EQ(boxButton("ok_btn"), "送个礼物");
    EXPECT_EQ(boxButton("cancel_btn"), "关注");
    // The box's cancel slot carries the follow, while its ok slot leads to the gift panel, so
    // `onCancel` is what sends the message here.
    scene::alert::onCancel();
    EXPECT_EQ(sentOf("follow"), std::vector<Json>{Json::array({kOther})});

    // The server's answer asks for both lists; each arrival redraws once.
    userdata::data().attentionList[kOther] = {{"charId", kOther}};
    logic::event::pushEvent("ON_GET_FOLLOW_LIST");
    EXPECT_EQ(text("btn1/label"), "打招呼");
    EXPECT_TRUE(offered("cz_btn"));
    // The friend list arrives without the player in it. The label stays, but this uses up the
    // second of the two waits.
    logic::event::pushEvent("ON_GET_FRIEND_LIST");
    // Were a wait still active, the player's entry in the friend list would now turn the label to
    // the chat one. The unchanged label therefore proves that later list events no longer redraw
    // this card.
    userdata::data().friendList[kOther] = {{"charId", kOther}};
    logic::event::pushEvent("ON_GET_FRIEND_LIST");
    logic::event::pushEvent("ON_GET_FOLLOW_LIST");
    EXPECT_EQ(text("btn1/label"), "打招呼") << "both waits ended with their answers";
}

// The same button has three meanings. For a followed player it opens a box that suggests a gift
// before the greeting; for a friend with enough intimacy it opens the private chat directly,
// without a box.
TEST_F(playerInfo_relation, aFollowedPlayerIsGreetedAndAFriendChattedWith) {
    userdata::data().attentionList[kOther] = {{"charId", kOther}};
    ASSERT_TRUE(open(otherRecord()));
    release("btn1");
    EXPECT_EQ(boxText(), "亲！根据经验统计，对方在收到礼物后回复您的速度会加快10倍以上哦~");
    EXPECT_EQ(boxButton("cancel_btn"), "打招呼");
    scene::alert::onOk();  // "送个礼物": the gift panel
    EXPECT_TRUE(scene::present::isOpen());
    EXPECT_TRUE(sentOf("follow").empty());

    // The player is now in both lists, and the friend's chat is the one that must win.
    userdata::data().friendList[kOther] = {{"charId", kOther}};
    Json friendRecord = otherRecord();
    friendRecord["dear"] = 120;  // the chat opens from 100 on
    ASSERT_TRUE(open(friendRecord));
    release("btn1");
    ASSERT_TRUE(scene::privateChat::isOpen());
    EXPECT_EQ(scene::privateChat::partnerId(), kOther);
    const auto info = scene::kit::findDescendant(scene::privateChat::this_(), "info_btn");
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->isVisible()) << "a card opens the chat without the profile button";
    EXPECT_TRUE(card::isOpen()) << "the chat lies over the card";
    scene::privateChat::exit();
}

// In this box cancel really means no, unlike the follow box, where the cancel slot carries the
// action. Only ok sends the message, with the player's id as its single parameter.
TEST_F(playerInfo_relation, unfollowingAsksFirstAndTurnsTheButtonBack) {
    userdata::data().attentionList[kOther] = {{"charId", kOther}};
    ASSERT_TRUE(open(otherRecord()));
    release("cz_btn");
    EXPECT_EQ(boxText(), "是否确认取消关注?");
    scene::alert::onCancel();
    EXPECT_TRUE(sentOf("unFollow").empty());

    release("cz_btn");
    scene::alert::onOk();
    EXPECT_EQ(sentOf("unFollow"), std::vector<Json>{Json::array({kOther})});
    // The list is emptied before the event because the card decides its label and the unfollow
    // button from the lists at the moment the event arrives.
    userdata::data().attentionList.clear();
    logic::event::pushEvent("ON_CANCEL_FOLLOW");
    EXPECT_EQ(text("btn1/label"), "关注");
    EXPECT_FALSE(offered("cz_btn"));
}

// ---- Gifts -------------------------------------------------------------------------------------

using playerInfo_gift = CardFixture;

// One button toggles the panel. The card keeps track of the panel it opened, so closing must go
// through the card whichever way it is started; otherwise the card would still hold a panel that
// is gone.
TEST_F(playerInfo_gift, theGiftButtonOpensAndClosesThePanelAimedAtThePlayer) {
    ASSERT_TRUE(open(otherRecord()));
    release("present_btn");
    ASSERT_TRUE(scene::present::isOpen());
    EXPECT_EQ(scene::present::state().charId, kOther);
    EXPECT_FALSE(scene::present::state().isNpc);
    bool onParent = false;
    // Climbs from the panel's root to the top of the tree. The card's parent may sit at any height
    // above the panel, so every ancestor is compared.
    for (const platform::engine::Node* node = scene::present::state().this_.get(); node;
         node = node->parent())
        onParent = onParent || node == parent.get();
    EXPECT_TRUE(onParent) << "on the card's parent";
    release("present_btn");
    EXPECT_FALSE(scene::present::isOpen());
    release("present_btn");
    ASSERT_TRUE(scene::present::isOpen());
    scene::present::onBack("releaseUp");  // the panel's own back closes it through the card
    EXPECT_FALSE(scene::present::isOpen());
    // An empty `subWidget` shows that the card let go of the panel too; the next press can then
    // open a new one instead of closing nothing.
    EXPECT_FALSE(card::state().subWidget);
}

// Two gifts of 7 intimacy raise 40 to 54, and their 2 * 2500 = 5000 charm just reaches level 2,
// shown as "11". The gift counts only if its target is the player shown and the item has a row. A
// gift to oneself raises charm alone.
TEST_F(playerInfo_gift, aGiftToTheShownPlayerRaisesIntimacyAndCharm) {
    // Replaces the shipped items with one row, so the sums rest on the fixture's numbers and id
    // 4444 surely has no row.
    installGiftItem();
    struct Case {
        const char* what;
        bool own;
        Json gift;
        const char* dear;
        const char* stars;
    };
    const std::vector<Case> cases = {
        {"to the player shown", false,
         {{"giftId", kGift}, {"num", 2}, {"targetCharId", kOther}}, "54", "11"},
        {"to someone else", false,
         {{"giftId", kGift}, {"num", 2}, {"targetCharId", 99}}, "40", "1"},
        {"an item without a row", false,
         {{"giftId", 4444}, {"num", 2}, {"targetCharId", kOther}}, "40", "1"},
        {"to oneself: no intimacy", true,
         {{"giftId", kGift}, {"num", 2}, {"targetCharId", kMe}}, "", "11"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.own ? openOwn() : open(otherRecord())) << c.what;
        release("present_btn");
        logic::event::pushEvent("CHANGE_DEAR", {c.gift});
        EXPECT_EQ(text("label_4"), c.dear) << c.what;
        EXPECT_EQ(text("charm_img"), c.stars) << c.what;
        // The own record starts without `dear`, and a gift must not create the key there.
        EXPECT_EQ(card::state().data.contains("dear"), !c.own) << c.what;
    }
}

// ---- Recruit -----------------------------------------------------------------------------------

using playerInfo_recruit = CardFixture;

// The values fit 30 plus three for every ten recruits, with the fraction dropped: 99 recruits give
// 30 + 29.7, hence 59, and 100 give 60.
TEST_F(playerInfo_recruit, theIntimacyNeededGrowsWithTheRecruits) {
    for (const auto& [count, needed] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {0, 30}, {50, 45}, {99, 59}, {100, 60}, {250, 105}}) {
        EXPECT_EQ(card::needIntimate(count), needed) << count;
    }
}

// The order matters: the button opens the small role card, its confirm sends the message and
// prepares the celebration, and the answer shows it. The record needs an open room, here id 5, or
// the recruit button would not be offered. Its 50 earlier recruits make the needed intimacy 30 +
// 15 = 45.
TEST_F(playerInfo_recruit, aConfirmedRecruitSendsAndItsAnswerCelebratesAndRefills) {
    ASSERT_TRUE(open(otherRecord(5)));
    release("btn_1");
    EXPECT_EQ(card::state().data["needGold"], 0);
    EXPECT_EQ(card::state().data["needIntimate"], 45);
    const auto& small = scene::roleSimpleInfo::state();
    ASSERT_TRUE(small.this_);
    EXPECT_EQ(small.type, 4);
    ASSERT_TRUE(small.bg.confirm);
    // Opening the small card must not send anything yet; the recruit goes out with its confirm
    // button.
    EXPECT_TRUE(sentOf("recruit").empty());
    ui::testing::fire(*small.bg.confirm, ui::TouchEvent::releaseUp);
    EXPECT_EQ(sentOf("recruit"), std::vector<Json>{Json::array({kOther})});
    // The celebration's input is filled when the recruit is sent, before any answer, so it does
    // not depend on the card still being open later.
    ASSERT_TRUE(scene::effectPanel::input().playerInfo);
    EXPECT_EQ(scene::effectPanel::input().playerInfo->charName, "小红");

    // The role is stored before the event, because the card looks through the role list again when
    // it refills the recruit line.
    userdata::data().RoleList[kOther] = {{"id", 9}, {"charId", kOther}};
    logic::event::pushEvent("RECRUIT_SUCCEED");
    EXPECT_TRUE(scene::effectPanel::layer()) << "the celebration";
    EXPECT_EQ(text("label_15"), "已雇佣");
    EXPECT_FALSE(offered("btn_1"));
    scene::effectPanel::exit();
    // A second answer without a new recruit must stay silent, which shows that the listener
    // removed itself after the first.
    logic::event::pushEvent("RECRUIT_SUCCEED");
    EXPECT_FALSE(scene::effectPanel::layer()) << "the wait ended with its answer";
}

// The wait for the answer belongs to the recruit and not to the card: `exit` leaves it in place,
// and the celebration runs without bringing the card back.
TEST_F(playerInfo_recruit, anAnswerAfterTheCardClosedStillCelebrates) {
    ASSERT_TRUE(open(otherRecord(5)));
    release("btn_1");
    ui::testing::fire(*scene::roleSimpleInfo::state().bg.confirm, ui::TouchEvent::releaseUp);
    card::exit();
    logic::event::pushEvent("RECRUIT_SUCCEED");
    EXPECT_TRUE(scene::effectPanel::layer());
    EXPECT_FALSE(card::isOpen());
}

// ---- Visit -------------------------------------------------------------------------------------

using playerInfo_visit = CardFixture;

// The visit sends the join at once but leaves the card on screen until the scene changes. In
// between, the card no longer listens for gifts: one gift of 7 would otherwise raise the intimacy
// from 40 to 47.
TEST_F(playerInfo_visit, aVisitJoinsTheRoomAndTheCardStopsFollowingGifts) {
    installGiftItem();
    ASSERT_TRUE(open(otherRecord(5)));
    release("btn_2");
    EXPECT_EQ(scene::bigCity::state().back, "homepage");
    EXPECT_EQ(sentOf("roomAction"), std::vector<Json>{Json::array({5, "join", "{}"})});
    EXPECT_TRUE(card::state().pictures->names.empty()) << "no picture waits";
    logic::event::pushEvent("CHANGE_DEAR",
                            {{{"giftId", kGift}, {"num", 1}, {"targetCharId", kOther}}});
    EXPECT_EQ(text("label_4"), "40");
    EXPECT_TRUE(card::isOpen()) << "until the room scene replaces the hub";
    // The room scene replaces the hub's root, and the card, which hangs below that root, closes
    // with it without a call to `exit`.
    sceneManager::change(sceneManager::SceneType::chatScene);
    advance(0.6);
    EXPECT_FALSE(card::isOpen());
}

// ---- The diamond exchange ----------------------------------------------------------------------

using playerInfo_exchange = CardFixture;

// The popup hangs on the running scene's root and not on a card, so it opens here with no card at
// all. It adds nothing to the back list, so the back key does not treat it as a scene of its own.
TEST_F(playerInfo_exchange, thePopupGrowsOnTheRunningSceneWithoutABackEntry) {
    const std::size_t backEntries = scene::backList::_list().size();
    card::createExchangePanel();
    ASSERT_TRUE(card::exchangeOpen());
    // The popup's state refers to its root weakly, so the pointer has to be locked before use; the
    // scene is what keeps the node alive.
    const NodePtr root = card::exchange().root.lock();
    EXPECT_EQ(root->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), 30);
    const ui::WidgetPtr panel = card::exchange().widget.at("layout")->obj;
    // The panel starts flat and reaches its full height within 0.2 seconds, so its scale is read
    // once before time moves and once after.
    EXPECT_DOUBLE_EQ(panel->scaleY(), 0);
    advance(0.2);
    EXPECT_DOUBLE_EQ(panel->scaleY(), 1);
    EXPECT_EQ(scene::backList::_list().size(), backEntries);
    support::savePicture(*sceneManager::runningRoot(), "diamond exchange");
    ui::testing::fire(*card::exchange().widget.at("layout/cancel_btn")->obj,
                      ui::TouchEvent::releaseUp);
    EXPECT_FALSE(card::exchangeOpen());
    EXPECT_TRUE(sentOf("exchangeRMB").empty());
}

// The tap closes the popup and opens a box naming the amount; the message with 1000 goes out only
// from the box's ok. Both answers are tried, and cancelling must send nothing.
TEST_F(playerInfo_exchange, anAmountIsConfirmedBeforeItIsSpent) {
    for (const bool confirm : {false, true}) {
        // The host collects messages across the passes, so each pass starts from an empty list.
        host().sent.clear();
        card::createExchangePanel();
        ui::testing::fire(*card::exchange().widget.at("layout/btn2")->obj,
                          ui::TouchEvent::releaseUp);
        EXPECT_FALSE(card::exchangeOpen());
        EXPECT_NE(boxText().find("1000钻石"), std::string::npos) << boxText();
        EXPECT_TRUE(sentOf("exchangeRMB").empty()) << "one tap spends nothing";
        if (confirm) {
            scene::alert::onOk();
            EXPECT_EQ(sentOf("exchangeRMB"), std::vector<Json>{Json::array({1000})});
        } else {
            scene::alert::onCancel();
            EXPECT_TRUE(sentOf("exchangeRMB").empty());
        }
    }
}

// A second call while the popup is open must not stack another one, which is why the children are
// counted by name. After a scene change the popup counts as closed, and the next call attaches to
// the new scene's root.
TEST_F(playerInfo_exchange, thePopupGoesWithItsSceneAndOpensAfresh) {
    card::createExchangePanel();
    card::createExchangePanel();  // an open popup is replaced
    int popups = 0;
    for (const NodePtr& child : sceneManager::runningRoot()->children())
        popups += child->name() == "diamondExchange";
    EXPECT_EQ(popups, 1);
    sceneManager::change(sceneManager::SceneType::chatScene);
    advance(0.6);
    EXPECT_FALSE(card::exchangeOpen());
    card::createExchangePanel();
    ASSERT_TRUE(card::exchangeOpen());
    EXPECT_EQ(card::exchange().root.lock()->parent(), sceneManager::runningRoot().get());
}

// ---- Voice -------------------------------------------------------------------------------------

class playerInfo_voice : public CardFixture {
protected:
    // Takes any JSON value and not just a string, so that a null or a number can stand in the
    // voice field as well.
    static Json withVoice(Json voice) {
        Json record = otherRecord();
        record["voiceFile"] = std::move(voice);
        return record;
    }
};

// Opening the card starts the download, and tapping the button plays the file from its local path.
// The card stays open while the platform name changes, so the bridge is chosen at the tap. Android
// receives a positional list and iOS an object with named fields.
TEST_F(playerInfo_voice, aVoiceNotCachedIsDownloadedOnceAndPlaysThroughBothBridges) {
    ASSERT_TRUE(open(withVoice("voice/a.amr")));
    ASSERT_EQ(host().downloads.size(), 1u);
    EXPECT_EQ(host().downloads[0].base, globals::state().downloadURL);
    EXPECT_TRUE(offered("play_btn"));
    EXPECT_TRUE(w("play_btn")->isBright());
    const std::string path = *logic::fileManager::filePath("voice/a.amr");
    for (const char* platformName : {"Android", "IOS"}) {
        platform::host::setPlatformName(platformName);
        // Empties the recorded calls, so that index 0 is the call made by this platform's tap.
        platform::host::clearBridgeCalls();
        release("play_btn");
        ASSERT_EQ(platform::host::bridgeCalls().size(), 1u) << platformName;
        const auto& call = platform::host::bridgeCalls()[0];
        if (std::string(platformName) == "Android") {
            EXPECT_EQ(call.methodName, "audioRecorder");
            EXPECT_EQ(call.args, Json::array({"PLAY_AUDIO", 4, path}));
        } else {
            EXPECT_EQ(call.methodName, "record");
            EXPECT_EQ(call.args, (Json{{"type", 4}, {"path", path}}));
        }
    }
    // Marks the file as cached by hand. Reopening the card must then leave the download count at
    // 1.
    logic::fileManager::state().hash["voice/a.amr"] = true;
    ASSERT_TRUE(open(withVoice("voice/a.amr")));
    EXPECT_EQ(host().downloads.size(), 1u) << "a cached file is not asked for again";
}

// A value that is no text dims the button and stops its touches. A path that climbs out of its
// folder is still text, so the button stays bright, but the name is refused at the tap: a message
// appears, no bridge is called and nothing is downloaded.
TEST_F(playerInfo_voice, noVoiceOrARefusedNamePlaysNothing) {
    for (const Json& voice : {Json(), Json(7), Json("../../etc/passwd")}) {
        platform::host::clearBridgeCalls();
        ASSERT_TRUE(open(withVoice(voice)));
        // Within the loop this local hides the fixture's `text()` helper.
        const bool text = voice.is_string();
        EXPECT_EQ(w("play_btn")->isBright(), text) << voice.dump();
        if (!text) {
            EXPECT_FALSE(w("play_btn")->isTouchEnabled()) << voice.dump();
        }
        // `release` fires the widget's listener directly, so the handler runs even where touches
        // are disabled and must guard against a missing voice itself.
        release("play_btn");
        EXPECT_EQ(boxText(), "没有录音可以播放") << voice.dump();
        EXPECT_TRUE(platform::host::bridgeCalls().empty()) << voice.dump();
        scene::alert::exit();
    }
    EXPECT_TRUE(host().downloads.empty());
}

// ---- Drag --------------------------------------------------------------------------------------

class playerInfo_drag : public CardFixture {
protected:
    // Calls the content layer's listener directly with a point on a fixed vertical line, as the
    // drag is judged by `y` alone in these tests.
    static void touch(ui::TouchEvent event, double y) {
        ui::Touch t;
        t.location = {620, y};
        at("scroll_layout/content_layout")->touchListener()(event, t);
    }
    static double contentY() { return at("scroll_layout/content_layout")->position().y; }
};

// The visible area is 870 + 176 = 1046 high here, but the range is still counted from the authored
// height, so a taller screen does not shorten the drag. Another player's card has less to show,
// and its range is smaller by `kOtherCardShorter`.
TEST_F(playerInfo_drag, theRangeIsTheContentLessTheAuthoredClipAndLessOnAnothersCard) {
    ASSERT_TRUE(openOwn());
    EXPECT_DOUBLE_EQ(card::state().dragRange, 280);
    ASSERT_TRUE(open(otherRecord()));
    EXPECT_DOUBLE_EQ(card::state().dragRange, 280 - card::kOtherCardShorter);
    const ui::WidgetPtr clip = at("scroll_layout");
    EXPECT_DOUBLE_EQ(clip->contentSize().height, 870 + 176) << "grown with the screen";
    const double contentHeight = at("scroll_layout/content_layout")->contentSize().height;
    EXPECT_DOUBLE_EQ(contentY() + contentHeight, clip->contentSize().height)
        << "the content's top at the area's top";
}

// The offset is clamped to 0 and 280 at every move, and each move counts from the previous point.
// After the jump to 700 the offset stops at 280, and going back to 650 lowers it by 50 to 230 at
// once, without first working off the distance dragged past the end.
TEST_F(playerInfo_drag, theOffsetStaysWithinTheRange) {
    ASSERT_TRUE(openOwn());
    // The resting position is taken from the card itself, so the expectations do not depend on
    // where the layout places the content.
    const double rest = contentY();
    touch(ui::TouchEvent::pushDown, 100);
    touch(ui::TouchEvent::move, 200);
    EXPECT_DOUBLE_EQ(card::state().dragOffset, 100);
    EXPECT_DOUBLE_EQ(contentY(), rest + 100);
    touch(ui::TouchEvent::move, 700);
    EXPECT_DOUBLE_EQ(card::state().dragOffset, 280);
    EXPECT_DOUBLE_EQ(contentY(), rest + 280);
    touch(ui::TouchEvent::move, 650);
    EXPECT_DOUBLE_EQ(card::state().dragOffset, 230) << "measured from the last point";
    touch(ui::TouchEvent::move, -900);
    EXPECT_DOUBLE_EQ(card::state().dragOffset, 0);
    EXPECT_DOUBLE_EQ(contentY(), rest);
    // Releasing ends the drag, so the later move to 300 has no starting point and must leave the
    // offset at 0.
    touch(ui::TouchEvent::releaseUp, -900);
    touch(ui::TouchEvent::move, 300);
    EXPECT_DOUBLE_EQ(card::state().dragOffset, 0) << "no drag without a touch down";
}

// ---- Life --------------------------------------------------------------------------------------

using playerInfo_lifecycle = CardFixture;

// Follows one card through its life: it pauses the music and adds one back entry, a replacement
// reuses that entry instead of adding another, and the back key restores both. The back count is
// taken relative to the hub's, which may have entries of its own.
TEST_F(playerInfo_lifecycle, theCardOpensOverItsParentAndTakesTheBackKey) {
    AudioEngine::playMusic("bgm.mp3", true);
    const std::size_t backEntries = scene::backList::_list().size();
    const NodePtr root = openOwn();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->localZOrder(), card::kZOrder);
    EXPECT_EQ(scene::backList::_list().size(), backEntries + 1);
    EXPECT_FALSE(AudioEngine::isMusicPlaying()) << "music paused";
    // A second card replaces the first: one root, one back entry.
    ASSERT_TRUE(open(otherRecord()));
    // The local pointer keeps the old root alive, so the test can see that it was detached from
    // the tree.
    EXPECT_FALSE(root->parent());
    EXPECT_EQ(scene::backList::_list().size(), backEntries + 1);

    int told = 0;
    ASSERT_TRUE(open(otherRecord(), {[&told] { ++told; }}));
    release("present_btn");
    // Held before going back, because closing the card clears its state and the root could no
    // longer be looked up.
    const NodePtr shown = card::state().this_;
    scene::backList::goBackScene();
    EXPECT_EQ(told, 1) << "back tells the opener";
    EXPECT_FALSE(card::isOpen());
    EXPECT_FALSE(shown->parent());
    EXPECT_FALSE(scene::present::isOpen()) << "the gift panel goes with the card";
    EXPECT_EQ(scene::backList::_list().size(), backEntries);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    // A second close has to do nothing: the opener must not be told again.
    card::exit();  // nothing open: nothing
    EXPECT_EQ(told, 1);
}

// Unlike the back key, `exit` keeps silent towards the opener. All listener counts must return to
// where they stood before the card, or a later event would reach a card that is closed.
TEST_F(playerInfo_lifecycle, exitClosesWithoutTellingTheOpenerAndEndsEveryWait) {
    const std::vector<const char*> names = {"CHANGE_DEAR", "RMB_CHANGE", "GOLD_CHANGE",
                                             "ON_GET_FOLLOW_LIST", "ON_GET_FRIEND_LIST",
                                             "ON_CANCEL_FOLLOW"};
    std::vector<std::size_t> before;
    // The hub may listen for the same events, so its counts are recorded first and compared
    // against, instead of expecting zero.
    for (const char* name : names) before.push_back(logic::event::listenerCount(name));
    int told = 0;
    ASSERT_TRUE(openOwn({[&told] { ++told; }}));
    release("present_btn");
    // The first three names are the ones an open own card listens for; the follow and unfollow
    // waits begin only with those actions. The order of `names` therefore matters to this loop.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_GT(logic::event::listenerCount(names[k]), before[k]) << names[k];
    }
    card::exit();
    EXPECT_EQ(told, 0);
    for (std::size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(logic::event::listenerCount(names[k]), before[k]) << names[k];
    }
    EXPECT_FALSE(scene::present::isOpen());
    EXPECT_TRUE(card::state().pictures->names.empty());
}

// In the room scene, closing the card brings the paused music back only when `bgmState` is 1; with
// 2 it stays paused. Each pass starts the music again, so the pause left by the first does not
// carry into the second.
TEST_F(playerInfo_lifecycle, theMusicComesBackInTheRoomSceneOnlyWithItsAudioStream) {
    sceneManager::change(sceneManager::SceneType::chatScene);
    advance(0.6);
    parent = sceneManager::runningRoot();
    for (const int bgm : {2, 1}) {
        AudioEngine::playMusic("bgm.mp3", true);
        scene::chat::state().bgmState = bgm;
        ASSERT_TRUE(open(otherRecord()));
        card::exit();
        EXPECT_EQ(AudioEngine::isMusicPlaying(), bgm == 1) << bgm;
    }
}

// The settings view takes the first back press for itself: it saves, hides and leaves the card
// open. The second press closes the card and tells the opener, and it must not save again.
TEST_F(playerInfo_lifecycle, backWithTheSettingsViewOpenSavesAndClosesOnlyThatView) {
    int saved = 0, told = 0;
    ASSERT_TRUE(openOwn({[&told] { ++told; }}));
    // The view's state is set by hand in these three lines: the save hook, the open flag and the
    // visible layout, all of which the back handler deals with.
    card::state().saveSettings = [&saved] { ++saved; };
    card::state().settingsOpen = true;
    at("setting_layout")->setVisible(true);
    scene::backList::goBackScene();
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(card::isOpen());
    EXPECT_FALSE(at("setting_layout")->isVisible());
    scene::backList::goBackScene();
    EXPECT_FALSE(card::isOpen());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(told, 1);
}

// The hook is set before the card opens and is taken out of the state on opening, so it serves one
// card only. It runs a frame later, when the card already stands, and closing the card before that
// frame drops it.
TEST_F(playerInfo_lifecycle, afterEnterRunsOnceAFrameLaterUnlessTheCardClosedFirst) {
    int ran = 0;
    card::state().afterEnter = [&ran] { ++ran; };
    ASSERT_TRUE(openOwn());
    EXPECT_EQ(ran, 0);
    // Already empty although the hook has not run yet: the card has taken it over, so the next
    // card cannot run it again.
    EXPECT_FALSE(card::state().afterEnter);
    advance(0.05);
    EXPECT_EQ(ran, 1);
    ASSERT_TRUE(openOwn());
    advance(0.05);
    EXPECT_EQ(ran, 1) << "cleared after its run";

    card::state().afterEnter = [&ran] { ++ran; };
    ASSERT_TRUE(openOwn());
    card::exit();
    advance(0.05);
    EXPECT_EQ(ran, 1) << "a card closed before the frame runs nothing";
}

// ---- The own-role card -------------------------------------------------------------------------

using playerInfo_ownRole = CardFixture;

// A role's card is built from the player's own record, but the role's name, picture and
// fixed-looking figures replace the player's: the fan line shows 100 and not the fixture's 8.
// Following, recruiting, visiting, voice and the personal lines are all withheld.
TEST_F(playerInfo_ownRole, theRoleCardShowsTheRolesPictureAndHidesThePlayersParts) {
    installGiftItem();
    Json record = card::initSimpleUserInfo();
    // `isNpc` together with the own `charId` makes this a role card. `roleId` is the gift's
    // target, and `roleTid` 1 selects the picture numbered 001.
    record.update({{"isNpc", true}, {"roleId", 5001}, {"roleTid", 1}, {"roleName", "小铃"}});
    userdata::data().UserInfo.record["roomId"] = 5;
    ASSERT_TRUE(open(record));
    EXPECT_EQ(w("player_img")->texture(), "role/card_role_001a.jpg");
    EXPECT_EQ(title(), "小铃");
    EXPECT_EQ(text("label_10"), "1");
    EXPECT_EQ(text("label_11"), "1");
    EXPECT_EQ(text("label_12"), "100");
    for (const char* name : {"btn1", "btn2", "btn3", "btn4", "cz_btn", "btn_1", "btn_2",
                             "play_btn"}) {
        EXPECT_FALSE(offered(name)) << name;
    }
    EXPECT_FALSE(offered(at("top_layout/more_btn")));
    for (const char* name : {"label_1", "label_2", "label_3", "label_4", "label_5", "label_6",
                             "cap_13", "label_13", "cap_14", "label_14", "cap_15", "label_15",
                             "cap_16", "label_16"}) {
        EXPECT_FALSE(shown(name)) << name;
    }
    release("present_btn");
    EXPECT_EQ(scene::present::state().charId, 5001) << "the panel aims at the role";
    EXPECT_TRUE(scene::present::state().isNpc);
    // A gift to a role names no target: the role the panel aims at takes it.
    logic::event::pushEvent("CHANGE_DEAR", {{{"giftId", kGift}, {"num", 2}}});
    // Two gifts bring 5000 charm to a record that had none, which is level 2. The event names no
    // target, so the match rests on the role at which the open panel aims.
    EXPECT_EQ(text("charm_img"), "11");
}

}  // namespace
