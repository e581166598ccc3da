// A real client joining a team-dungeon table over loopback: in a room of the stand-in game server's
// room book it asks for the game list, joins the open table (the lobby holds the table's record)
// and is refused at the password table with a wrong password (the server's text in a box).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/multiBattle.h"
#include "handler/ncFixture.h"
#include "handler/room.h"
#include "logic/multiBattle.h"
#include "logic/roomAction.h"
#include "scene/multiBattle/roomInfo.h"
#include "support/room_book.h"

namespace {

using namespace nctest;
using logic::userdata::data;
namespace lobby = scene::multiBattle::roomInfo;

class multiBattle_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        for (const auto* table : {&handler::room::exports(), &handler::multiBattle::exports()}) {
            for (const core::NamedHandler& handler : *table) core::regListner(handler.name, handler.function);
        }
        data().UserInfo.setId(501);
        data().UserInfo.setName("阿明");
        const Json tables = Json::array(
            {{{"id", 1}, {"gameType", 2}, {"tableId", 1}, {"psw", ""}, {"battleTmpId", 3},
              {"userMap", {{"601", {{"charId", 601}}}}}},
             {{"id", 2}, {"gameType", 2}, {"tableId", 2}, {"psw", "4321"},
              {"userMap", {{"602", {{"charId", 602}}}}}},
             {{"id", 3}, {"gameType", 1}, {"tableId", 1}, {"userMap", Json::object()}}});
        rooms.addRoom({.id = 77, .name = "主播小雪", .onlineMax = 30, .exp = 0, .title = "欢迎",
                       .members = {{77, "主播小雪"}}, .lines = {}, .guards = Json::array(),
                       .tables = tables});
        rooms.serve(server, {501, "阿明"});
    }
    support::RoomBook rooms;
};

TEST_F(multiBattle_loopback, joinsTheOpenTableAndIsRefusedAWrongPassword) {
    ASSERT_TRUE(connectAndOpen());
    logic::roomAction::join(77);
    ASSERT_TRUE(waitFor([] { return data().currentRoom.has_value(); }));
    logic::roomAction::send(77, "getGameList");
    ASSERT_TRUE(waitFor([] { return data().gameList.has_value(); }));
    ASSERT_EQ(data().gameList->size(), 3u);
    EXPECT_EQ((*data().gameList)[1].psw, "4321");

    logic::multiBattle::enterGame(1, "");
    ASSERT_TRUE(waitFor([] { return lobby::roomData().roomId != 0; }));
    const logic::multiBattle::Room record = lobby::roomData();
    EXPECT_EQ(record.roomId, 77);
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.battleTmpId, 3);
    ASSERT_EQ(record.playerList.size(), 2u);
    EXPECT_EQ(record.playerList.rbegin()->second.charId, 501);

    const std::size_t boxes = seen.messages.size();
    logic::multiBattle::enterGame(2, "1234");
    ASSERT_TRUE(waitFor([&] { return seen.messages.size() > boxes; }));
    EXPECT_EQ(seen.messages.back().text, "密码错误");
    EXPECT_EQ(lobby::roomData(), record) << "the refusal leaves the table the lobby holds";
}

}  // namespace
