// The room scene's comments over the video (colours, lanes, timing, which lines make one), the
// gift fly-out, the scene shake and the older comment buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "chatPageFixture.h"
#include "logic/event.h"
#include "common/db.h"
#include "logic/setting.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "support/pictures.h"

namespace {

namespace chat = scene::chat;
namespace event = logic::event;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using platform::engine::NodePtr;

// Shared by the comment and the gift tests. It reads the flying nodes straight from the scene's
// top_bar, so the scene must have been entered before its readers are used. Time moves on only
// through advance(), which lets a test stop at an exact moment of a flight.
class BarrageFixture : public support::ChatPageFixture {
protected:
    // The VIP levels of the chat page's table, a rose of 10 diamonds and a ring of 1000.
    static void installGifts() {
        namespace tmpl = common::template_;
        // Adopting this registry replaces the tables of the base fixture. The colour types differ
        // from those on purpose: 5 is the last valid one and 9 lies outside the range.
        tmpl::data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            tmpl::data::vip::schema(),
            Json::array({{{"id", 1}, {"lv", 0}, {"exp", 0}, {"title", "VIP0"}, {"colorType", 1}},
                         {{"id", 2}, {"lv", 1}, {"exp", 100}, {"title", "VIP1"}, {"colorType", 5}},
                         {{"id", 3}, {"lv", 2}, {"exp", 500}, {"title", "VIP2"}, {"colorType", 9}}})));
        registry.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::item::schema()),
            Json::array({{{"id", 5}, {"name", "Rose"}, {"type", 1}, {"icon", "5"}, {"diamonds", 10}},
                         {{"id", 6}, {"name", "Ring"}, {"type", 1}, {"icon", "6"}, {"diamonds", 1000}}})));
        tmpl::data::gametemplate::adopt(std::move(registry));
    }
    static NodePtr layer() { return at("top_bar/barrage"); }
    static std::vector<NodePtr> comments() { return layer()->children(); }
    static platform::engine::Color3 colourOf(const NodePtr& comment) {
        // The outlined label's record is drawn from its source label, which keeps the fill colour.
        return comment->children().front()->color();
    }
    // Gifts are told from the other children of the top bar by their z order of 20 alone, so
    // nothing else placed there may use that value.
    static std::vector<NodePtr> gifts() {
        std::vector<NodePtr> out;
        for (const NodePtr& node : at("top_bar")->children())
            if (node->localZOrder() == 20) out.push_back(node);
        return out;
    }
    // The count is an outlined label as well, so its text, such as "X30", is read from the source
    // label inside it.
    static std::string countOf(const NodePtr& gift) { return gift->childByName("count")->children().front()->text(); }
};

// ---- Comments --------------------------------------------------------------------------------------

class chat_barrage : public BarrageFixture {};

// A valid colour type gives the colour index one above it: type 1 gives 2 and type 5 gives 6.
// Index 1 is white, for lines without experience and for types out of range. The guardian check
// comes before all this and gives 7. Null and an empty string mean no experience, whereas 0 is a
// real value and means VIP 0.
TEST_F(chat_barrage, theColourComesFromTheVipTypeWhiteWithoutExperienceRedForGuardians) {
    installGifts();
    data().currentRoom->guardList[30] = {1, 30, "Guard", 0};
    enterRoom();
    struct Case {
        const char* name;
        Json vipExp, charId;
        int index;
    };
    const std::vector<Case> cases = {
        {"no experience", Json(), 11, 1},
        {"empty experience", "", 11, 1},
        {"VIP 0", 0, 11, 2},
        {"VIP 1, colour type 5", 150, 11, 6},
        {"a colour type outside 1-5", 600, 11, 1},
        {"a guardian, also as VIP", 150, 30, 7},
        {"a guardian without experience", Json(), 30, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees all nine lanes as well as removing the comment, so each case finds exactly its own
        // comment and has a lane to fly in.
        forgetComments();
        chat::showBarrage("hi", c.vipExp, c.charId);
        ASSERT_EQ(comments().size(), 1u);
        const platform::engine::Color3 expected = chat::cor(c.index);
        const platform::engine::Color3 got = colourOf(comments()[0]);
        EXPECT_EQ(std::tie(got.r, got.g, got.b), std::tie(expected.r, expected.g, expected.b));
    }
    const platform::engine::Color3 red = chat::cor(7);
    EXPECT_EQ(std::tie(red.r, red.g, red.b), std::make_tuple(255, 0, 0));
    forgetComments();
    chat::showBarrage("", 0, 11);
    EXPECT_TRUE(comments().empty()) << "no text, no comment";
}

// A lane is taken out of barrageLanes() while in use and put back when the comment's tail has
// moved clear, long before the flight ends. For a width of 160 the lane returns after 160 / 80 = 2
// s and the flight takes (640 + 320) / 100 = 9.6 s.
TEST_F(chat_barrage, aCommentFliesAcrossInItsTimeAndFreesItsLaneAfterWidthOver80) {
    enterRoom();
    advance(12);  // the own arrival's comment has flown
    chat::showBarrage("abcdefghijkl", 0, 11);
    ASSERT_EQ(comments().size(), 1u);
    const NodePtr comment = comments()[0];
    const double w = comment->contentSize().width;
    const double y = comment->position().y;
    EXPECT_DOUBLE_EQ(comment->position().x, 640);
    // With the anchor at the left edge, x = 640 puts the whole comment just outside the right
    // side.
    EXPECT_EQ(comment->anchorPoint().x, 0);
    EXPECT_EQ(chat::barrageLanes().size(), 8u);
    EXPECT_EQ(std::count(chat::barrageLanes().begin(), chat::barrageLanes().end(), y), 0);
    const double flight = (640 + 2 * w) / 100;
    const double free = w / 80;
    advance(free - 0.05);
    EXPECT_EQ(chat::barrageLanes().size(), 8u);
    advance(0.1);
    EXPECT_EQ(chat::barrageLanes().size(), 9u);
    EXPECT_EQ(chat::barrageLanes().back(), y) << "back at the end of the list";
    // The waits add up to 0.05 s before the end. The path is 1280 + w long, so a comment 160 wide
    // moves about 150 a second and is then 7.5 from its end. The check counts with 100 a second,
    // hence the tolerance of 3.
    advance(flight - free - 0.1);
    ASSERT_EQ(comments().size(), 1u) << "still flying";
    EXPECT_NEAR(comment->position().x, -(640 + w) + 0.05 * 100, 3);
    advance(0.1);
    EXPECT_TRUE(comments().empty()) << "removed at -(640 + w)";
}

// Hiding the comments only hides their layer: they are still made, take lanes and are removed on
// time, so the lanes are in order when the layer is shown again.
TEST_F(chat_barrage, nineBusyLanesDropTheTenthAndAHiddenLayerStillTakesAndFreesLanes) {
    enterRoom();
    advance(12);  // the own arrival's comment has flown
    chat::onBarrageState("releaseUp");
    EXPECT_FALSE(layer()->isVisible());
    EXPECT_EQ(chat::state().barrageState, 2);
    std::vector<double> heights;
    for (int i = 0; i < 10; ++i) chat::showBarrage("line " + std::to_string(i), 0, 11);
    ASSERT_EQ(comments().size(), 9u) << "the tenth dropped, not queued";
    for (const NodePtr& comment : comments()) heights.push_back(comment->position().y);
    // Sorted because the test does not depend on the order in which the lanes are handed out, only
    // on each being used once.
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<double>{20, 50, 80, 110, 140, 170, 200, 230, 260}));
    EXPECT_TRUE(chat::barrageLanes().empty());
    // Enough for these short texts to free their lanes, though the comments are still flying; the
    // 20 s after it let them finish.
    advance(2);
    EXPECT_EQ(chat::barrageLanes().size(), 9u);
    advance(20);
    EXPECT_EQ(comments().size(), 9u - 9u);
    chat::onBarrageState("releaseUp");
    EXPECT_TRUE(layer()->isVisible());
}

// The lanes outlive the scene. If the return of a lane were tied to the comment or its scene,
// leaving the room in mid-flight would lose that lane for the next visit.
TEST_F(chat_barrage, aLaneComesBackEvenWhenTheSceneClosesDuringTheComment) {
    enterRoom();
    advance(12);
    chat::showBarrage("bye", 0, 11);
    EXPECT_EQ(chat::barrageLanes().size(), 8u);
    leaveRoom();
    advance(1);
    EXPECT_EQ(chat::barrageLanes().size(), 9u);
}

TEST_F(chat_barrage, theLinesThatBecomeComments) {
    enterRoom();
    advance(0.1);
    EXPECT_EQ(barrage(), std::vector<std::string>{"【Me】 进入房间"}) << "the own arrival";
    // The arrival's comment would otherwise be counted among those of the lines below.
    forgetComments();
    event::pushEvent("USER_CONTEXT", {line(11, "Bob", "exp:3", 600)});
    event::pushEvent("ROOM_USER_LEAVE", {Json{{"charId", 11}, {"charName", "Bob"}}});
    EXPECT_TRUE(barrage().empty()) << "no expression, no leave";
    event::pushEvent("USER_CONTEXT", {line(11, "Bob", "plain")});
    // Type 5 is a line shown as a comment only. Without the vipExp key it is white, unlike the
    // plain line before it, whose vipExp of 0 gives the VIP 0 colour.
    Json commentOnly = line(12, "Cy", "only a comment", 0, 5);
    commentOnly.erase("vipExp");  // such lines come without, whoever sends them
    event::pushEvent("USER_CONTEXT", {commentOnly});
    EXPECT_EQ(barrage(), (std::vector<std::string>{"plain", "only a comment"}));
    const platform::engine::Color3 plain = colourOf(comments()[0]);
    const platform::engine::Color3 only = colourOf(comments()[1]);
    EXPECT_EQ(std::tie(plain.r, plain.g, plain.b), std::make_tuple(83, 236, 162)) << "VIP 0: index 2";
    EXPECT_EQ(std::tie(only.r, only.g, only.b), std::make_tuple(255, 255, 255))
        << "a comment-only line carries no VIP experience";
}

// ---- Gifts and shake -----------------------------------------------------------------------------

class chat_gift : public BarrageFixture {};

// 75 is split into 30, 30 and 15, started at 0, 0.1 and 0.2 s. The rose flies 2 s, so the first
// gift is gone at 2 s and the last at 2.2 s. The waits below add up to 2.37 s, with the checks in
// between placed in the growing, staying and shrinking parts of the first gift's flight.
TEST_F(chat_gift, aGiftFliesInBatchesOf30ATenthOfASecondApart) {
    installGifts();
    enterRoom();
    chat::giftEffect(Json{{"giftId", 5}, {"num", 75}, {"charName", "Bob"}});
    ASSERT_EQ(gifts().size(), 1u) << "the first at once";
    const NodePtr first = gifts()[0];
    EXPECT_EQ(first->texture(), "item/icon_item_5.png");
    EXPECT_EQ(first->position().x, 320);
    EXPECT_EQ(first->scaleX(), 0);
    EXPECT_EQ(first->childByName("name")->children().front()->text(), "Bob");
    advance(0.1);
    EXPECT_EQ(gifts().size(), 2u);
    advance(0.1);
    ASSERT_EQ(gifts().size(), 3u);
    std::vector<std::string> counts;
    for (const NodePtr& gift : gifts()) counts.push_back(countOf(gift));
    EXPECT_EQ(counts, (std::vector<std::string>{"X30", "X30", "X15"}));
    advance(0.8);  // 1 s: half the flight
    EXPECT_NEAR(first->scaleX(), 1.4, 0.01) << "grown in half the flight";
    advance(0.65);  // 1.65 s: stays
    EXPECT_NEAR(first->scaleX(), 1.4, 0.01);
    advance(0.3);  // 1.95 s: shrinking, near the end 300 to one side at the start height
    EXPECT_LT(first->scaleX(), 0.5);
    EXPECT_LT(first->position().y, 40);
    EXPECT_GT(std::abs(first->position().x - 320), 280);
    EXPECT_TRUE(first->parent());
    advance(0.12);
    EXPECT_FALSE(first->parent()) << "removed once shrunk, at 2 s";
    advance(0.3);
    EXPECT_TRUE(gifts().empty());

    // The flight time depends on the price: the rose of 10 diamonds took 2 s, the ring is still
    // there after 2.9 s and gone after 3.1 s.
    chat::giftEffect(Json{{"giftId", 6}, {"num", 1}, {"charName", "Bob"}});
    advance(2.9);
    EXPECT_EQ(gifts().size(), 1u) << "a gift of 1000 diamonds flies 3 s";
    advance(0.2);
    EXPECT_TRUE(gifts().empty());
}

// In thirties a million would need 33,334 batches. The number of batches is held at 20 and their
// sizes grow instead, so the counts shown still give the full sum.
TEST_F(chat_gift, aHugeCountFliesAsTwentyBatchesThatStillAddUpAndABadCountAsNone) {
    installGifts();
    enterRoom();
    chat::giftEffect(Json{{"giftId", 5}, {"num", 1000000}, {"charName", "Bob"}});
    // The twentieth batch starts at 1.9 s and the first is removed at 2 s, so all twenty are in
    // the air only between these two moments.
    advance(1.95);
    ASSERT_EQ(gifts().size(), 20u);
    std::int64_t sum = 0;
    // Drops the leading "X" before reading the number.
    for (const NodePtr& gift : gifts()) sum += std::stoll(countOf(gift).substr(1));
    EXPECT_EQ(sum, 1000000);
    advance(3);
    // Zero, a negative number, a fraction, a text and null: none of them is a usable count, and no
    // gift may appear even after the time in which several batches would have started.
    for (const Json& num : {Json(0), Json(-3), Json(2.5), Json("many"), Json()}) {
        SCOPED_TRACE(num.dump());
        chat::giftEffect(Json{{"giftId", 5}, {"num", num}, {"charName", "Bob"}});
        advance(0.5);
        EXPECT_TRUE(gifts().empty());
    }
    chat::giftEffect(Json{{"giftId", 99}, {"num", 3}, {"charName", "Bob"}});
    EXPECT_TRUE(gifts().empty()) << "a gift without an item row";
}

// One round is five steps of 0.05 s: four corners 20 away from the start on both axes, then the
// start itself. Three rounds take 0.75 s and leave the scene exactly where it was.
TEST_F(chat_gift, theShakeGoesRoundThreeTimesThenCallsBack) {
    enterRoom();
    const NodePtr root = chat::state().this_;
    const platform::engine::Vec2 at = root->position();
    int called = 0;
    chat::shakeEffect([&called] { ++called; });
    const std::vector<platform::engine::Vec2> corners = {
        {at.x - 20, at.y - 20}, {at.x - 20, at.y + 20}, {at.x + 20, at.y + 20}, {at.x + 20, at.y - 20}, at};
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (const platform::engine::Vec2& corner : corners) {
            advance(0.05);
            EXPECT_NEAR(root->position().x, corner.x, 1e-6);
            EXPECT_NEAR(root->position().y, corner.y, 1e-6);
        }
    }
    // The callback is due after the last step, so one more frame is given for it to run; it must
    // have run once, not once per round.
    advance(1.0 / 60);
    EXPECT_EQ(called, 1);
}

TEST_F(chat_gift, theOlderCommentButtonsSwapAndStoreTheSetting) {
    // The setting is stored in the database, so both must be ready before the buttons are pressed.
    ASSERT_TRUE(logic::db::startDatabases());
    ASSERT_TRUE(logic::setting::initSetting());
    enterRoom();
    // The button named "on" is the one shown while comments are on, and pressing it turns them
    // off: it gives way to btn_off and "0" is stored. The other button reverses this.
    chat::onBarrageOn("releaseUp");
    EXPECT_FALSE(at("top_bar/turn_img/btn_on")->isVisible());
    EXPECT_TRUE(at("top_bar/turn_img/btn_off")->isTouchEnabled());
    EXPECT_EQ(logic::setting::value("barrage"), "0");
    chat::onBarrageOff("releaseUp");
    EXPECT_TRUE(at("top_bar/turn_img/btn_on")->isVisible());
    EXPECT_FALSE(at("top_bar/turn_img/btn_off")->isTouchEnabled());
    EXPECT_EQ(logic::setting::value("barrage"), "1");
}

// The room with the function menu raised and comments in flight.
TEST_F(chat_gift, picture_theMenuRaisedWithCommentsInFlight) {
    data().currentRoom->guestList = logic::userdata::IdSet{kMe};
    data().currentRoom->guardList[30] = {1, 30, "Guard", 0};
    enterRoom();
    chat::onFunction("releaseUp");
    // One of the texts comes from player 30, the guardian entered above, so the picture shows the
    // guardian colour next to that of VIP experience 600.
    for (const char* text : {"主播好！", "今晚的歌真好听", "first comment", "守护来了"})
        chat::showBarrage(text, 600, std::string(text) == "守护来了" ? 30 : 11);
    advance(0.5);
    // Sent half a second later and without experience, so the picture also has white comments
    // trailing the first four. With the arrival's own that makes seven, within the nine lanes, so
    // none is dropped.
    for (const char* text : {"哈哈哈哈", "送你一朵花"}) chat::showBarrage(text, Json(), 11);
    advance(1.5);
    // The menu raises the whole scene root by 120, and the picture must be taken before the second
    // press below.
    EXPECT_DOUBLE_EQ(chat::state().this_->position().y, 120);
    support::savePicture(*platform::engine::Director::instance().runningScene(), "menu");
    // Raised, the scene's top band (the ticker's button with it) stands over the screen's top edge.
    chat::onFunction("releaseUp");
    advance(0.35);
}

}  // namespace
