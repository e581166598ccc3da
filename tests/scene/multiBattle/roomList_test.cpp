// The dungeon table list on the room scene: the rows it builds from the room's game list (dungeon
// tables only, by number), the view that keeps its distance from the top when tables come and go,
// the join by a tap with and without a password, the head slots and their profile taps.
#include "scene/multiBattle/roomList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "handler/multiBattle.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/chat.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "support/screen.h"

namespace {

namespace roomList = scene::multiBattle::roomList;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using logic::userdata::GameTable;

// The id is set to 100 + tableId on purpose, so that a mix-up of the two shows: table 1 must
// appear as "1" and be joined as tableId 1, not 101. A gameType of 2 gives a table the list shows,
// while 1 gives a dice table it leaves out. Each seated player is keyed by the charId written as a
// string.
GameTable table(std::int64_t tableId, std::int64_t gameType = 2, std::string psw = "",
                std::vector<std::int64_t> seated = {}) {
    GameTable t;
    t.id = 100 + tableId;
    t.gameType = gameType;
    t.tableId = tableId;
    t.psw = std::move(psw);
    for (const std::int64_t charId : seated) t.userMap[std::to_string(charId)] = {{"charId", charId}};
    return t;
}

class multiBattleRoomList : public support::ScreenPlatform {
protected:
    // The current room has to be in place before its id is set, and the id 77 comes back as the
    // first parameter of the roomAction calls the tests expect. The change to the blank scene
    // comes last, since open() adds the list to whichever scene is running.
    void SetUp() override {
        ScreenPlatform::SetUp();
        scene::popupScreens::install();
        data().currentRoom.emplace();
        data().currentRoom->id = 77;
        // The screens stand alone on a blank scene: on the room's game page they come with the room's
        // table pages, whose own tests place them there.
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        advance(1);
    }
    // The list as the room puts it on its game page.
    void open() {
        // ASSERT_ macros return from the enclosing function, which must return void, so open()
        // hands nothing back and the tests reach the list through roomList::list().
        const roomList::Created made = roomList::create();
        ASSERT_TRUE(made.root);
        ASSERT_TRUE(made.list);
        // On the room's game page, its lower edge 170 up (the layout's root stands by its left
        // middle).
        made.root->setPosition(0, 170 + made.root->contentSize().height / 2);
        platform::engine::Director::instance().runningScene()->addChild(made.root);
        frames(1);
    }
    // Reads the slots anew on each call and skips the empty ones, so a call after initRoomList()
    // gives the rows of that moment. Rows kept from an earlier call may no longer be those of the
    // list.
    static std::vector<ui::WidgetPtr> rows() {
        std::vector<ui::WidgetPtr> out;
        for (const auto& slot : roomList::list()->slots) {
            if (slot) out.push_back(std::dynamic_pointer_cast<ui::Widget>(slot));
        }
        return out;
    }
    static std::string numberOf(const ui::WidgetPtr& row) {
        return scene::tool::findChild(row, "num")->text();
    }
    static std::vector<std::string> numbers() {
        std::vector<std::string> out;
        for (const auto& row : rows()) out.push_back(numberOf(row));
        return out;
    }
    // Empties the host's record as it reads, so each call gives just what was sent since the one
    // before. A bare call serves to throw away messages a test doesn't look at.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& sent : host().sent) out.push_back(sent.text);
        host().sent.clear();
        return out;
    }
    // The inner container's y is 0 when the view is scrolled to the bottom, and view height minus
    // content height, a negative number, when it is scrolled to the top.
    static double innerY() { return roomList::list()->obj->innerContainer()->position().y; }
    static double innerTop() { return innerY() + roomList::list()->obj->innerSize().height; }
    // A call with arguments reads like "openProfile [12]", one without is the bare name. Unlike
    // takeSent() this leaves the log as it is, so a test clears it before the tap it wants to
    // check.
    static std::vector<std::string> roomCalls() {
        std::vector<std::string> out;
        for (const auto& call : scene::chat::state().log.received) {
            out.push_back(call.name + (call.args.empty() ? "" : " " + Json(call.args).dump()));
        }
        return out;
    }
};

using multiBattleRoomList_rows = multiBattleRoomList;

// The tables come in the order 3, 1, 2 with dice tables between them. One dice table shares number
// 1 with a dungeon table, so the filter has to go by gameType and not by number.
TEST_F(multiBattleRoomList_rows, dungeonTablesOnlyByNumber) {
    data().gameList = std::vector<GameTable>{table(3), table(1, 1), table(1), table(2), table(5, 1)};
    open();
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "3"}));
    for (const auto& row : rows()) {
        EXPECT_TRUE(scene::tool::findChild(row, "game_icon")->isVisible());
        EXPECT_FALSE(scene::tool::findChild(row, "dice_icon")->isVisible());
        EXPECT_FALSE(scene::tool::findChild(row, "drink")->isVisible());
    }
    // 105 apart, 30 from the left.
    const auto all = rows();
    EXPECT_EQ(all[0]->position().x, 30);
    // The y axis points up, so the earlier row has the greater y and the difference is positive.
    EXPECT_EQ(all[0]->position().y - all[1]->position().y, 105);
    // Taller by the screen's height beyond 960.
    EXPECT_EQ(roomList::list()->obj->contentSize().height, 540 + 1136 - 960);
}

TEST_F(multiBattleRoomList_rows, noListBeforeCreateOrWithoutAGameList) {
    data().gameList = std::vector<GameTable>{table(1)};
    roomList::initRoomList();
    EXPECT_FALSE(roomList::isOpen());

    // An absent game list is a different case from an empty one: creating the list must cope with
    // the optional holding nothing.
    data().gameList.reset();
    open();
    EXPECT_TRUE(rows().empty());
    data().gameList = std::vector<GameTable>{table(1, 1)};
    roomList::initRoomList();
    EXPECT_TRUE(rows().empty()) << "a room with dice tables only shows an empty list";
}

TEST_F(multiBattleRoomList_rows, headSlotsPerSeatedPlayer) {
    data().gameList = std::vector<GameTable>{table(1, 2, "", {11, 12}), table(2, 2, "", {21, 22, 23, 24, 25})};
    // Capturing starts before open(), because the line about too many players is printed while the
    // rows are being built.
    platform::engine::CapturedLines printed;
    open();
    const auto shown = [](const ui::WidgetPtr& row) {
        std::vector<bool> out;
        for (int i = 1; i <= roomList::kHeadSlots; ++i)
            out.push_back(scene::tool::findChild(row, "head" + std::to_string(i))->isVisible());
        return out;
    };
    EXPECT_EQ(shown(rows()[0]), (std::vector<bool>{true, true, false, false, false}));
    // Five players are seated at table 2, yet the fifth slot stays hidden: four heads are the
    // limit, and the surplus is reported in the printed line.
    EXPECT_EQ(shown(rows()[1]), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_TRUE(printed.contains("more than four players")) << printed.joined();

    // A head opens that player's profile, not the table.
    scene::chat::state().log.received.clear();
    ui::testing::tap(*scene::tool::findChild(rows()[0], "head2"));
    EXPECT_EQ(roomCalls(), (std::vector<std::string>{"openProfile [12]"}));
    // A tap on the row itself would send enterGame, so an empty record shows that the head kept
    // the tap from reaching the row.
    EXPECT_TRUE(takeSent().empty());
}

using multiBattleRoomList_scroll = multiBattleRoomList;

// Twenty rows at 105 each need about 2100 in a view 716 high, which leaves plenty to scroll. The
// assertion on the lowest position guards this: without it the scroll checks would prove nothing.
TEST_F(multiBattleRoomList_scroll, theViewKeepsItsDistanceFromTheTop) {
    std::vector<GameTable> tables;
    for (int i = 1; i <= 20; ++i) tables.push_back(table(i));
    data().gameList = tables;
    open();
    // This reference is used again after both refreshes, so the test relies on initRoomList()
    // refilling the same view and not making another.
    ui::ScrollView& view = *roomList::list()->obj;
    const double full = view.innerSize().height;
    const double lowest = view.contentSize().height - full;
    ASSERT_LT(lowest, 0);
    // Half way down.
    view.setInnerPosition({0, lowest / 2});
    // The content's top, measured from the bottom of the view, stays where it was.
    const double top = innerTop();

    tables.push_back(table(21));
    data().gameList = tables;
    roomList::initRoomList();
    EXPECT_GT(view.innerSize().height, full);
    // The content grew while its top stayed, so the container's y must have dropped by exactly the
    // added height. Keeping y unchanged would have shifted the rows under the player's finger.
    EXPECT_DOUBLE_EQ(innerTop(), top);

    // Scrolled to the bottom, then most tables close: the view comes back inside the list.
    view.setInnerPosition({0, 0});
    // Here the distance from the top can't be kept. From y 0 with about 2200 of content, holding
    // the top in place over six rows would put y far above 0 and show blank space, so the position
    // has to be brought back into range.
    data().gameList = std::vector<GameTable>{table(1), table(2), table(3), table(4), table(5), table(6)};
    roomList::initRoomList();
    const double height = view.innerSize().height;
    EXPECT_LE(innerY(), 0);
    EXPECT_GE(innerY(), view.contentSize().height - height);
    EXPECT_EQ(numbers().size(), 6u);
}

using multiBattleRoomList_join = multiBattleRoomList;

TEST_F(multiBattleRoomList_join, aTapJoinsAndAPasswordTableAlwaysAsks) {
    data().gameList = std::vector<GameTable>{table(1), table(2, 2, "secret")};
    open();
    ui::testing::tap(*rows()[0]);
    // The third parameter is itself a string of JSON, which is why its quotes are escaped. An open
    // table still sends a psw field, left empty.
    EXPECT_EQ(takeSent(), (std::vector<std::string>{
                              R"({"functionName":"roomAction","parameters":[77,"enterGame","[{\"tableId\":1,\"psw\":\"\"}]"]})"}));
    EXPECT_FALSE(scene::alert::box()) << "no box and no spinner for an open table";

    // The second pass taps the same table again, which shows that the password typed before isn't
    // reused. It also shows that an empty entry is still sent, leaving the refusal to the server.
    for (const std::string typed : {"12ab", ""}) {
        ui::testing::tap(*rows()[1]);
        frames(1);
        const auto box = scene::alert::box();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "输入密码");
        EXPECT_TRUE(box->input);
        EXPECT_TRUE(takeSent().empty()) << "nothing before the password";
        const auto field = scene::alert::textInput();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->inputFlag(), ui::EditBoxInputFlag::password);
        field->typeText(typed);
        // One star is expected per byte, which equals one per character only because the typed
        // text is plain ASCII.
        EXPECT_EQ(field->shownText(), std::string(typed.size(), '*'));
        scene::alert::onOk();
        EXPECT_EQ(takeSent(), (std::vector<std::string>{
                                  R"({"functionName":"roomAction","parameters":[77,"enterGame","[{\"tableId\":2,\"psw\":\")" +
                                  typed + R"(\"}]"]})"}));
    }
    // Cancel sends nothing.
    ui::testing::tap(*rows()[1]);
    frames(1);
    scene::alert::onCancel();
    EXPECT_TRUE(takeSent().empty());
    EXPECT_FALSE(scene::alert::box());
}

TEST_F(multiBattleRoomList_join, aRefusalShowsTheServersTextAndLeavesTheList) {
    // The handlers are registered under their exported names so that L_onRPC can find the one for
    // the functionName in the message. This has to happen before the refusal is fed in below.
    common::system::core::setIsClient(true);
    for (const auto& named : handler::multiBattle::exports())
        common::system::core::regListner(named.name, named.function);
    data().gameList = std::vector<GameTable>{table(1), table(2)};
    open();
    ui::testing::tap(*rows()[1]);
    // Drops the join request sent by the tap, as only the answer matters here.
    takeSent();
    common::system::core::L_onRPC(
        Json{{"functionName", "onEnterMultiBattleRoomFailed"}, {"parameters", Json::array({"人数已满"})}}.dump());
    frames(1);
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, "人数已满");
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2"}));
}

// The rows differ so that one picture covers the cases: a full table with four heads, one with a
// password and one half filled, given out of order.
TEST_F(multiBattleRoomList_join, picture) {
    data().gameList = std::vector<GameTable>{table(3, 2, "", {11, 12, 13, 14}), table(1, 2, "pw", {21}),
                                             table(2, 2, "", {31, 32})};
    // The picture of the list is the test's end picture.
    open();
    advance(1);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace
