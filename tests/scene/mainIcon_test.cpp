// The floating room icon on the live hub of a player still in room 77: taps and drags, the edges
// it stops at, the fade, the bubbles the room's events bring and when they come back, the side
// the bubble and the fan open to, and the two quick buttons (leave, with the toast on the server's
// word; back into the room).
#include "scene/mainIcon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/template/data/item.h"
#include "handler/room.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "scene/loadingMin.h"
#include "scene/tips.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace icon = scene::mainIcon;
using platform::engine::Vec2;

// Serves both as the room's id and as the charId of its host in the events below: a record with
// charId 77 is the host speaking, one with charId 5 is a guest.
constexpr std::int64_t kRoom = 77;

// Every test starts on an open hub with the icon showing, because SetUp puts the player in a room
// before the hub opens.
class IconFixture : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        // The gift event carries an item id and no name, so the bubble's "玫瑰x3" needs this row for
        // id 9.
        tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            tmpl::data::item::schema(),
            Json::array({{{"id", 9}, {"name", "玫瑰"}, {"icon", "009"}, {"type", 3}}})));
        // The current room has to be set before openHub(): the icon is expected to be there as
        // soon as the hub is, and nothing here opens it by hand.
        logic::userdata::CurrentRoom room;
        room.id = kRoom;
        data().currentRoom = room;
        openHub();
        ASSERT_TRUE(icon::isOpen());
    }
    // Precondition: the icon is open and its layout has the path, since the lookup's result is
    // dereferenced without a check.
    static ui::WidgetPtr at(const std::string& path) { return icon::state().widget.at(path)->obj; }
    // The position the icon was given in its parent, which the edge limits apply to; centre()
    // below is the point on the screen where a finger lands.
    static Vec2 place() { return at("club")->position(); }
    static Vec2 centre() { return ui::testing::centreOf(*at("club")); }
    // The drag starts wherever the icon's centre is now, so `by` is an offset and not a target.
    // Whether it ends as a drag or as a tap is left to the icon.
    static void dragBy(Vec2 by) {
        const Vec2 from = centre();
        ui::testing::drag(from, {from.x + by.x, from.y + by.y}, 6);
    }
    static bool bubbleShown() { return at("club/info")->isVisible(); }
    // Parameters of the requests called `name`, in sending order, as compact JSON text so that a
    // whole list can be compared at once. It covers everything since `sent` was last cleared; an
    // envelope with no parameters gives "null".
    static std::vector<std::string> sent(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& message : platform::host::fakeBackend().sent) {
            const Json envelope = Json::parse(message.text);
            if (envelope.value("functionName", "") == name)
                out.push_back(envelope.value("parameters", Json()).dump());
        }
        return out;
    }
};

using mainIcon_touch = IconFixture;

TEST_F(mainIcon_touch, aShortMoveOpensTheFanALongOneDrags) {
    struct Case {
        double by;
        bool fanOpen;
        double movedBy;
    };
    // The limit between tap and drag lies between these two. After 40 the finger still counts as
    // tapping: the fan opens and the icon stays put. After 60 it is a drag, and the icon moves by
    // the full 60, not just by the part beyond the limit.
    for (const Case& c : {Case{40, true, 0}, Case{60, false, 60}}) {
        SCOPED_TRACE(c.by);
        restart();
        const Vec2 start = place();
        dragBy({c.by, 0});
        EXPECT_EQ(icon::state().qucikBtnStatus, c.fanOpen);
        EXPECT_EQ(at("club/control")->isVisible(), c.fanOpen);
        EXPECT_DOUBLE_EQ(place().x, start.x + c.movedBy);
    }
}

TEST_F(mainIcon_touch, aDragStopsAtTheScreensEdges) {
    struct Case {
        Vec2 by;
        Vec2 expected;
    };
    const auto& screen = globals::state().Screen;
    // Each move overshoots on purpose. From (0, 560), going down 900 would end at -340 and is held
    // at 150, while the left edge holds at 0. The margins differ from side to side, so no limit
    // can be worked out from another.
    const Case cases[] = {
        {{-300, 0}, {0, 560}},
        {{900, 0}, {screen.width - 120, 560}},
        {{0, -900}, {0, 150}},
        {{0, 900}, {0, screen.height - 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x) + "," + std::to_string(c.by.y));
        // Back to one starting point for each case, as the icon would otherwise still be at the
        // edge the previous drag took it to.
        at("club")->setPosition(0, 560);
        dragBy(c.by);
        EXPECT_DOUBLE_EQ(place().x, c.expected.x);
        EXPECT_DOUBLE_EQ(place().y, c.expected.y);
    }
}

TEST_F(mainIcon_touch, theIconFadesWithoutTouchesAndAFoldStartsTheFadeAgain) {
    // The fade goes in two stages: 200 once 10 s have passed without a touch, then 100 by 40.1 s
    // in all.
    advance(10.1);
    EXPECT_DOUBLE_EQ(at("club")->opacity(), 200);
    advance(30);
    EXPECT_DOUBLE_EQ(at("club")->opacity(), 100);
    ui::testing::tap(*at("club"));
    EXPECT_TRUE(icon::state().qucikBtnStatus);
    EXPECT_DOUBLE_EQ(at("club")->opacity(), 255);
    // Twice the time the first stage needs, so a fade timer still running under the open fan would
    // show here.
    advance(20);
    EXPECT_DOUBLE_EQ(at("club")->opacity(), 255) << "no fade while the fan is open";
    dragBy({200, 0});  // a release with the fan open folds it, wherever the finger went
    EXPECT_FALSE(icon::state().qucikBtnStatus);
    EXPECT_DOUBLE_EQ(place().x, 0) << "an open fan does not drag";
    // The fold is animated and the fan is hidden only at its end, hence the short wait before
    // looking.
    advance(0.3);
    EXPECT_FALSE(at("club/control")->isVisible());
    // With the 0.3 s above this makes 10.2 s since the release that folded the fan, so the first
    // stage is due again, counted from the fold and not from the tap that opened it.
    advance(9.9);
    EXPECT_DOUBLE_EQ(at("club")->opacity(), 200);
    advance(30);
    EXPECT_DOUBLE_EQ(at("club")->opacity(), 100);
}

TEST_F(mainIcon_touch, aBubbleComesBackAfterADragOnlyWithinItsTime) {
    // Ages on either side of the 10 s a bubble lasts. The message time passed to talk() is 0 in
    // both, so the age runs from the moment the bubble was raised and not from the message's own
    // time.
    for (const auto& [age, back] : {std::pair{8.0, true}, std::pair{11.0, false}}) {
        SCOPED_TRACE(age);
        restart();
        icon::talk("主播", "你好", 0);
        advance(age);
        dragBy({0, 100});
        EXPECT_EQ(bubbleShown(), back);
    }
    icon::talk("主播", "你好", 0);
    ui::testing::tap(*at("club"));
    EXPECT_TRUE(icon::state().qucikBtnStatus);
    EXPECT_FALSE(bubbleShown()) << "the open fan hides the bubble";
}

using mainIcon_bubble = IconFixture;

TEST_F(mainIcon_bubble, theRoomsEventsThatSpeak) {
    struct Case {
        const char* event;
        Json record;
        const char* text;  // "" for no bubble
    };
    // The host speaks by entering, leaving or sending a message of type 1; the same message with
    // type 2, or one from a guest, brings nothing. A gift speaks whoever gave it, here guest 5.
    const Case cases[] = {
        {"PRESENT_MESSAGE", {{"charId", 5}, {"charName", "小明"}, {"giftId", 9}, {"num", 3}},
         " 送出 玫瑰x3"},
        {"ROOM_USER_ENTER", {{"charId", kRoom}, {"charName", "主播"}}, "我回来看你们啦~"},
        {"ROOM_USER_LEAVE", {{"charId", kRoom}, {"charName", "主播"}}, "下次再见哦~"},
        {"USER_CONTEXT", {{"charId", kRoom}, {"charName", "主播"}, {"type", 1}, {"context", "晚上好"}},
         "晚上好"},
        {"USER_CONTEXT", {{"charId", 5}, {"charName", "小明"}, {"type", 1}, {"context", "hi"}}, ""},
        {"USER_CONTEXT", {{"charId", kRoom}, {"charName", "主播"}, {"type", 2}, {"context", "x"}}, ""},
        {"ROOM_USER_ENTER", {{"charId", 5}, {"charName", "小明"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.record.dump());
        restart();
        logic::event::pushEvent(c.event, {c.record});
        EXPECT_EQ(bubbleShown(), *c.text != '\0');
        if (*c.text) {
            EXPECT_EQ(at("club/info/context_label")->text(), c.text);
            EXPECT_EQ(at("club/info/name_label")->text(), c.record["charName"]);
        }
    }
    advance(10.1);
    EXPECT_FALSE(bubbleShown()) << "a bubble lasts 10 s";
}

TEST_F(mainIcon_bubble, theTimeIsTheDevicesLocalTime) {
    const char* old = std::getenv("TZ");
    // A copy is needed because setenv() may invalidate the text getenv() returned; from here on
    // `old` is only tested for null.
    const std::string kept = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so the month 2 is the "03月" of the label.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 21;
    when.tm_min = 5;
    // talk() takes milliseconds. The 999 added must not disturb the minute shown: 21:05:00.999
    // still reads 21时05分.
    icon::talk("主播", "在吗", static_cast<std::int64_t>(timegm(&when)) * 1000 + 999);
    EXPECT_EQ(at("club/info/time_label")->text(), "03月07日 21时05分");
    if (old) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        // A zone that was not set before is removed again, not set to an empty text, and the
        // tzset() after it makes the C library take up the restored value for the tests that
        // follow.
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(mainIcon_bubble, onTheRightHalfBubbleAndFanOpenToTheLeft) {
    struct Case {
        double x;
        Vec2 bubble;
        double mirror;
    };
    // One x in each half of the screen. At 400 the bubble's background is flipped by a scale of -1
    // and its place moves to the left of the icon, with a height of its own, -48 instead of -37.
    for (const Case& c : {Case{10, {118, -37}, 1}, Case{400, {-462, -48}, -1}}) {
        SCOPED_TRACE(c.x);
        restart();
        at("club")->setPosition(c.x, 560);
        icon::talk("主播", "你好", 0);
        EXPECT_DOUBLE_EQ(at("club/info")->position().x, c.bubble.x);
        EXPECT_DOUBLE_EQ(at("club/info")->position().y, c.bubble.y);
        EXPECT_DOUBLE_EQ(at("club/info/bg")->scaleX(), c.mirror);
        EXPECT_DOUBLE_EQ(at("club/info/context_label")->scaleX(), 1) << "the text reads";
        icon::showQuickBtn();
        advance(0.3);
        EXPECT_DOUBLE_EQ(at("club/control")->scaleX(), c.mirror);
        // The whole fan is flipped through its parent, so the picture on a button is flipped once
        // more: -1 times -1 gives 1, and it reads the right way round on both sides.
        EXPECT_DOUBLE_EQ(at("club/control/btn_1/Image_67")->scaleX(), c.mirror) << "mirrored back";
        // Positions are inside the flipped parent, so the same numbers hold for both halves; they
        // are rounded to one decimal, hence the tolerance.
        EXPECT_NEAR(at("club/control/btn_1")->position().x, 164.2, 0.1);
        EXPECT_NEAR(at("club/control/btn_1")->position().y, 44.0, 0.1);
        EXPECT_NEAR(at("club/control/btn_2")->position().y, -44.0, 0.1);
        EXPECT_DOUBLE_EQ(at("club/control/btn_2")->scaleX(), 1);
        EXPECT_FALSE(at("club/control/btn_3")->isVisible());
    }
}

// Makes pictures of the two looks for a person to judge; it expects nothing itself.
TEST_F(mainIcon_bubble, theIconWithItsBubbleThenItsOpenFan) {
    logic::event::pushEvent("ROOM_USER_ENTER", {Json{{"charId", kRoom}, {"charName", "主播小雪"}}});
    support::savePicture(*scene::sceneManager::scene(), "bubble");
    ui::testing::tap(*at("club"));
    advance(0.3);
    support::savePicture(*scene::sceneManager::scene(), "fan");
}

using mainIcon_buttons = IconFixture;

TEST_F(mainIcon_buttons, leavingAsksClosesTheIconAndTheToastWaitsForTheServer) {
    ui::testing::tap(*at("club"));
    advance(0.3);
    // Drops what opening the hub sent, so that the comparison below sees just the request made by
    // the button.
    platform::host::fakeBackend().sent.clear();
    ASSERT_TRUE(ui::testing::tap(*at("club/control/btn_1")));
    ASSERT_TRUE(scene::alert::this_());
    EXPECT_EQ(scene::alert::widget().at("alert_bg/label")->obj->text(), icon::kLeaveQuestion);
    scene::alert::onOk();
    EXPECT_FALSE(icon::isOpen());
    // The icon closes and the request goes out in the same step, without waiting for an answer.
    // The third parameter is itself JSON text, hence "{}" in quotes.
    EXPECT_EQ(sent("roomAction"), std::vector<std::string>{R"([77,"leave","{}"])"});
    advance(1);
    EXPECT_FALSE(scene::tips::shown()) << "not before the server's word";
    // A room event that arrives between the closing and the server's answer has to pass without
    // harm, although the icon that listened is gone.
    logic::event::pushEvent("PRESENT_MESSAGE", {Json{{"charId", 5}, {"giftId", 9}, {"num", 1}}});
    // The answer goes in through the handler table by name, as a server call would. Were the name
    // missing, nothing would run and the toast check below would fail.
    for (const auto& named : handler::room::exports()) {
        if (named.name == "onLeaveRoom") named.function({});
    }
    ASSERT_TRUE(scene::tips::shown());
    EXPECT_EQ(scene::tips::shown()->text, icon::kLeftText);
    EXPECT_FALSE(data().currentRoom);
}

TEST_F(mainIcon_buttons, aLeaveFromElsewhereShowsNoToast) {
    // The same closing call without the question first: the toast belongs to a leave the player
    // asked for on the icon.
    icon::onLeaveRoom();
    EXPECT_FALSE(icon::isOpen());
    EXPECT_FALSE(scene::tips::shown());
}

TEST_F(mainIcon_buttons, backIntoTheRoomJoinsIt) {
    ui::testing::tap(*at("club"));
    advance(0.3);
    platform::host::fakeBackend().sent.clear();
    ASSERT_TRUE(ui::testing::tap(*at("club/control/btn_2")));
    EXPECT_TRUE(scene::loadingMin::shown());
    EXPECT_EQ(sent("roomAction"), std::vector<std::string>{R"([77,"join","{}"])"});
    EXPECT_TRUE(icon::isOpen()) << "the room's entry closes the hub";
}

}  // namespace
