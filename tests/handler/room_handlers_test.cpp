// The room's answers that show a box or a toast, move the spinner, push an event or store a list,
// and the panels they reach only while those are open.
#include <gtest/gtest.h>

#include "common/system/core.h"
#include "handler/roomFixture.h"
#include "scene/bigScreen/game.h"
#include "scene/chat.h"
#include "scene/club.h"
#include "scene/clubSetting.h"
#include "scene/roomProtect.h"
#include "scene/roomShop.h"
#include "scene/roomTask.h"

namespace roomTest {
namespace {

using room_handlers = RoomFixture;

// Two tables drive this test. The first sends failure answers, each of which must show its text as
// one box. The second compares boxes, events and toasts whole for each answer, so an empty list in
// a row claims that nothing of that kind appeared. The three checks at the end read what some of
// those rows stored.
TEST_F(room_handlers, boxesToastsAndEvents) {
    // toasts has a default, so rows that expect no toast can leave it out. boxes and events have
    // to be given in each row.
    struct Case {
        const char* message;
        Json parameters;
        std::vector<std::string> boxes;
        std::vector<std::string> events;
        std::vector<std::string> toasts = {};
    };
    // The first parameter of onRoomTaskBonus picks the unit in the toast: 3 reads as gold, 1 as
    // vitality, 4 as room points. In the onGetRoomRankList row the second parameter, 2, is dropped
    // from the pushed event, while the other three go through in order.
    const std::vector<Case> cases = {
        {"onRoomTaskBonus", Json::array({3, 200}), {}, {}, {"完成空间任务，获得200金币"}},
        {"onRoomTaskBonus", Json::array({1, 5}), {}, {}, {"完成空间任务，获得5活力"}},
        {"onRoomTaskBonus", Json::array({4, 9}), {}, {}, {"完成空间任务，获得9空间积分"}},
        {"onInviteGuestSucceed", Json::array({Json::object()}), {"设置嘉宾成功"}, {}},
        {"onRemoveGuestSucceed", Json::array({12}), {"取消嘉宾设置成功"}, {"REMOVE_GUEST [12]"}},
        {"onSetRoomTitleSucceed", Json::array({"new"}), {"设置秀场主题成功"}, {"ON_SET_TITLE_SUCCEED"}},
        {"onCreateRoomScuess", Json::array({Json::object()}), {"创建秀场成功"}, {}},
        {"onRoomShopBuySucceed", Json::array({{{"3", 1}}}), {"购买成功"}, {}},
        {"onGetRoomRankList", Json::array({"vip", 2, Json::array({1}), 4}), {},
         {R"(GET_ROOM_RANK_LIST ["vip",[1],4])"}},
        {"onUserEnterRoom", Json::array({5, "Bo", 10, 20}), {},
         {R"(ROOM_USER_ENTER [{"charId":5,"charName":"Bo","vipExp":10,"charmExp":20}])"}},
        {"onUserLeaveRoom", Json::array({5, "Bo"}), {},
         {R"(ROOM_USER_LEAVE [{"charId":5,"charName":"Bo"}])"}},
        {"onGetExtraRoomList", Json::array({Json::array({1})}), {}, {"GET_EXTRA_ROOM_LIST [[1]]"}},
        {"onGetGiftTop", Json::array({Json::array({2})}), {}, {"ON_GET_GIFT_TOP"}},
        {"onGetRoomExp", Json::array({900}), {}, {"ROOM_EXP_CHANGE"}},
    };
    // inRoom() has not been called yet, so these boxes must appear without a current room.
    for (const char* failure :
         {"onEnterRoomFailed", "onSendContextFailed", "onSendContextToRoomMemberFailed",
          "onInviteGuestFailed", "onRemoveGuestFailed", "onCreateRoomFailed", "onCreateGameFailed",
          "onEnterGameRoomFailed", "onStartPKFailed", "onAgreePkFailed", "onGetRoomTaskListFailed",
          "onOpenRoomTaskFailed", "onBuyGuardFailed", "onRoomShopBuyFailed",
          "onSendPrivateMessageFailed"}) {
        SCOPED_TRACE(failure);
        popups.messages.clear();
        deliver(failure, Json::array({"钻石不足"}));
        // Fatal, because the next line reads messages[0].
        ASSERT_EQ(popups.messages.size(), 1u);
        EXPECT_EQ(popups.messages[0].text, "钻石不足");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        inRoom();
        // Cleared after inRoom(), so that only what the answer itself causes is compared below.
        popups.messages.clear();
        popups.toasts.clear();
        log.clear();
        deliver(c.message, c.parameters);
        std::vector<std::string> boxes;
        for (const auto& m : popups.messages) boxes.push_back(m.text);
        std::vector<std::string> toasts;
        // Only the text of a toast is compared; the rest of its entry is left out.
        for (const auto& t : popups.toasts) toasts.push_back(t.first);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(toasts, c.toasts);
    }
    // Depends on the order of the table: onGetRoomExp with 900 is its last row, and no inRoom()
    // runs after it.
    EXPECT_EQ(data().currentRoom->exp, 900);
    // The title comes from the onSetRoomTitleSucceed row, so it must also outlast the later rows
    // and the inRoom() call before each of them.
    EXPECT_EQ(data().myClubInfo->value("title", Json()), "new");
    EXPECT_EQ(data().giftTop, Json::array({2}));
}

// inRoom() is not called here. The handlers must neither create a room to hold the answer nor push
// an event: onGetRoomExp, which pushes ROOM_EXP_CHANGE when there is a room, has to stay silent.
TEST_F(room_handlers, answersNamingTheRoomChangeNothingWithoutOne) {
    for (const auto& [message, parameters] : std::vector<std::pair<const char*, Json>>{
             {"onGetGuestList", Json::array({Json::array({5})})},
             {"onGetRoomMember", Json::array({Json::array({{{"charId", 5}}})})},
             {"onGetGuardList", Json::array({Json::array()})},
             {"onGetRoomExp", Json::array({3})},
             {"onUpdateRoomPveInfo", Json::array({{{"point", {{"1", 2}}}}})},
             {"onBuyGuardSucceed", Json::array({{{"guardId", 1}, {"charId", 5}, {"endTime", 9}}})},
         }) {
        SCOPED_TRACE(message);
        log.clear();
        deliver(message, parameters);
        EXPECT_FALSE(data().currentRoom);
        EXPECT_TRUE(log.empty());
    }
}

// Takes the guest list from unset to filled to changed, then sends one member list with the room
// scene down and again with it up. The steps build on each other, so their order matters.
TEST_F(room_handlers, guestsAndMembers) {
    inRoom();
    // The invitation is still announced: GUEST_CHANGE [5] is the first entry in the log checked
    // below, although no list exists to store it in.
    deliver("onInviteGuest", Json::array({5}));
    EXPECT_FALSE(data().currentRoom->guestList) << "no guest set yet: nothing to add to";
    deliver("onGetGuestList", Json::array({Json::array({"5", 6, "x", 7.5})}));
    EXPECT_EQ(data().currentRoom->guestList, (userdata::IdSet{5, 6}))
        << "texts read as numbers; what is no whole number left out";
    // From {5, 6}, adding 8 and taking out 5 leaves {6, 8}.
    deliver("onInviteGuest", Json::array({8}));
    deliver("onRemoveGuest", Json::array({5}));
    EXPECT_EQ(data().currentRoom->guestList, (userdata::IdSet{6, 8}));
    // Exactly three entries, so onGetGuestList stored its list without pushing an event.
    EXPECT_EQ(log, (std::vector<std::string>{"GUEST_CHANGE [5]", "GUEST_CHANGE [8]", "GUEST_CHANGE [5]"}));

    // The middle record has no charId and must be skipped, which is why two of the three are
    // stored and Cy is found at index 1.
    const Json members = Json::array({{{"charId", 5}, {"charName", "Bo"}, {"sex", 1}},
                                      {{"charName", "no id"}},
                                      {{"charId", 6}, {"charName", "Cy"}}});
    roomSceneRuns(false);
    deliver("onGetRoomMember", Json::array({members}));
    ASSERT_EQ(data().currentRoom->onlineList.size(), 2u);
    EXPECT_EQ(data().currentRoom->onlineList[1].charName, "Cy");
    EXPECT_EQ(data().currentRoom->currectOnline, 0) << "the count follows only in the room scene";
    EXPECT_TRUE(scene::chat::state().log.calls.empty());
    roomSceneRuns(true);
    // The same answer again, now with the scene up: the count becomes 2, the members stored, not
    // the 3 records sent.
    deliver("onGetRoomMember", Json::array({members}));
    EXPECT_EQ(data().currentRoom->currectOnline, 2);

    // This list goes to data().guestList, which is separate from the set of ids in currentRoom.
    // isFriend arrives as the number 1 and is read as a boolean.
    deliver("onGetGuestListComplex",
            Json::array({Json::array({{{"charId", 5}, {"charName", "Bo"}, {"dear", 3}, {"isFriend", 1}}})}));
    ASSERT_EQ(data().guestList.size(), 1u);
    EXPECT_TRUE(data().guestList[0].isFriend);
    EXPECT_EQ(scene::clubSetting::panel().log.received.back().args, std::vector<Json>{"clubManage"});
}

TEST_F(room_handlers, tables) {
    inRoom();
    roomSceneRuns(true);
    // One row of each gameType. The checks below show that gameType 2 is counted in
    // multiBattleRoomCount and gameType 1 in bigScreenRoomCount.
    const Json rows = Json::array({{{"id", 1}, {"gameType", 1}, {"itemId", 4}},
                                   {{"id", 2}, {"gameType", 2}, {"psw", "1234"}}});
    // Reads both counts afresh at each call, the multi-battle count first and the big-screen count
    // second.
    const auto counts = [] {
        return std::vector<int>{scene::chat::tables().multiBattleRoomCount,
                                scene::chat::tables().bigScreenRoomCount};
    };
    deliver("onGetGameList", Json::array({rows}));
    EXPECT_EQ(counts(), (std::vector<int>{1, 1})) << "the room counts the new list";
    ASSERT_TRUE(data().gameList);
    ASSERT_EQ(data().gameList->size(), 2u);
    EXPECT_EQ((*data().gameList)[1].psw, "1234");
    EXPECT_EQ(userdata::describe((*data().gameList)[1]).find("1234"), std::string::npos)
        << "the password is never printed";
    // Id 1 is already in the list, so a second row now carries it. Closing id 1 must take out
    // both, which is why the big-screen count falls from 2 to 0 and not to 1.
    deliver("onUserCreateGameSucceed", Json::array({{{"id", 1}, {"gameType", 1}}}));
    EXPECT_EQ(counts(), (std::vector<int>{1, 2})) << "and the opened table";
    deliver("onCloseGameRoom", Json::array({1}));
    ASSERT_EQ(data().gameList->size(), 1u) << "every row of the id goes";
    EXPECT_EQ((*data().gameList)[0].id, 2);
    EXPECT_EQ(counts(), (std::vector<int>{1, 0})) << "and the closed one";

    const auto diceTable = [](int id) {
        return Json{{"tableId", id}, {"userLimit", 2}, {"playerInfo", Json::object()}};
    };
    // The second record is the player's own seat; it ends up in selfInfo, apart from the table in
    // data.
    deliver("onEnterGameRoomSucceed",
            Json::array({diceTable(3), {{"charId", 9}, {"seat", 1}}}));
    EXPECT_EQ(popups.spinnerCloses, std::vector<bool>{false}) << "closed after its least time";
    EXPECT_FALSE(scene::bigScreen::game::screen().root)
        << "the stand-in room has no big-screen page to open the table on";
    // A reference, so the checks after onCreateGameSucess see the table that has replaced number
    // 3.
    const auto& dice = scene::bigScreen::game::screen();
    ASSERT_TRUE(dice.data && dice.selfInfo);
    EXPECT_EQ(dice.data->tableId, 3);
    EXPECT_EQ(dice.selfInfo->seat, 1);
    deliver("onCreateGameSucess", Json::array({diceTable(4)}));
    ASSERT_TRUE(dice.data);
    EXPECT_EQ(dice.data->tableId, 4);
}

// Each panel gets its answer first while closed and, for the task and shop panels, again once a
// list answer has opened it.
TEST_F(room_handlers, panelsAreReachedOnlyWhileOpen) {
    inRoom();
    roomSceneRuns(true);
    const double now = common::system::core::getSyncedTime();
    // The synced time is in seconds and endTime in milliseconds, so this seat runs out one minute
    // from now.
    const Json seat = {{"guardId", 2}, {"charId", 5}, {"charName", "Bo"}, {"endTime", (now + 60) * 1000}};
    deliver("onBuyGuardSucceed", Json::array({seat}));
    EXPECT_FALSE(scene::roomProtect::isOpen());
    // The seat is found under the character's id, 5, not under guardId 2.
    ASSERT_EQ(data().currentRoom->guardList.count(5), 1u) << "the seat is stored all the same";

    deliver("onOpenRoomTaskSucceed", Json::array({{{"id", 1}}}));
    EXPECT_TRUE(scene::roomTask::panel().log.calls.empty());
    // The list answer is what creates the panel, even with an empty list.
    deliver("onGetRoomTaskListSucceed", Json::array({2, Json::array()}));
    deliver("onOpenRoomTaskSucceed", Json::array({{{"id", 1}}}));
    // One create and one answer: the answer sent before the panel was open was dropped, not held
    // back and replayed.
    EXPECT_EQ(scene::roomTask::panel().log.calls,
              (std::vector<std::string>{"create", "onOpenRoomTaskSucceed"}));

    deliver("onRoomShopBuySucceed", Json::array({{{"3", 1}}}));
    EXPECT_TRUE(scene::roomShop::panel().log.calls.empty());
    // As with the tasks, the info answer opens the shop, and only the purchase that follows it
    // reaches the panel.
    deliver("onGetRoomShopInfo", Json::array({Json::array(), 5000}));
    deliver("onRoomShopBuySucceed", Json::array({{{"3", 1}}}));
    EXPECT_EQ(scene::roomShop::panel().log.calls,
              (std::vector<std::string>{"create", "onRoomShopBuySucceed"}));
}

TEST_F(room_handlers, theDirectoryPageIsStoredAndHandedToTheCity) {
    const Json rows = Json::array({{{"id", 5}, {"name", "A"}}, {{"id", 6}, {"name", "B"}}});
    // After the rows come the own-room flag, the experience, the number online and the title. With
    // the flag at 1, the last three become myClubInfo.
    deliver("onGetRoomList", Json::array({rows, 1, 30, 2, "t"}));
    EXPECT_EQ(data().RoomList.size(), 2u);
    EXPECT_EQ(data().clubList.size(), 2u);
    EXPECT_EQ(*data().myClubInfo, (Json{{"exp", 30}, {"onlineCnt", 2}, {"title", "t"}}));
    // Room 7 is new, so RoomList grows from 2 to 3, while clubList holds this page alone. The flag
    // is 0 and no own-room figures follow.
    deliver("onGetRoomList", Json::array({Json::array({{{"id", 7}}}), 0}));
    EXPECT_EQ(data().RoomList.size(), 3u) << "the cache grows";
    EXPECT_EQ(data().clubList.size(), 1u) << "the last page";
    EXPECT_EQ(data().myClubInfo->value("exp", Json()), 30) << "no own-room flag: kept";

    data().UserInfo.setCharmExp(40);
    deliver("onCreateRoomScuess", Json::array({Json::object()}));
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(popups.messages.empty());
    EXPECT_EQ(popups.messages.back().text, "创建秀场成功");
}

}  // namespace
}  // namespace roomTest
