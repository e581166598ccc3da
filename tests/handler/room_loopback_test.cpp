// A real client in a room over loopback: it joins a room of the stand-in game server's room book,
// sends a line and gets its echo, hears a scripted member arrive and speak, writes to that member,
// leaves and comes back as after a new login.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/ncFixture.h"
#include "handler/room.h"
#include "logic/event.h"
#include "logic/roomAction.h"
#include "support/room_book.h"

namespace {

using namespace nctest;
using logic::userdata::data;

class room_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        for (const core::NamedHandler& handler : handler::room::exports())
            core::regListner(handler.name, handler.function);
        data().UserInfo.setId(501);
        data().UserInfo.setName("阿明");
        rooms.addRoom({.id = 77, .name = "主播小雪", .onlineMax = 30, .exp = 0, .title = "欢迎",
                       .members = {{77, "主播小雪"}}, .lines = {}, .guards = Json::array(),
                       .tables = Json::array()});
        rooms.serve(server, {501, "阿明"});
        for (const char* name : {"USER_CONTEXT", "ROOM_USER_ENTER", "CLUB_PRIVATE_MESSAGE"}) {
            logic::event::listen(name, [this, name](const std::vector<Json>& args) {
                heard.push_back(std::string(name) + " " + (args.empty() ? "" : args[0].dump()));
            });
        }
    }
    support::RoomBook rooms;
    std::vector<std::string> heard;
};

TEST_F(room_loopback, aClientJoinsSpeaksAndHearsTheRoom) {
    ASSERT_TRUE(connectAndOpen());
    logic::roomAction::join(77);
    ASSERT_TRUE(waitFor([] { return data().currentRoom.has_value(); }));
    EXPECT_EQ(data().currentRoom->name, "主播小雪");
    EXPECT_EQ(data().currentRoom->currectOnline, 2) << "the owner and the player";
    EXPECT_EQ(seen.changes.back(), SceneType::chatScene);

    const std::string text = R"(hi "all" \o/)";
    logic::roomAction::sendContextToRoom(77, 1, text, "");
    ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
    const Json echo = Json::parse(heard[0].substr(heard[0].find(' ') + 1));
    EXPECT_EQ(echo["context"], text) << "the quote and the backslash came back whole";
    EXPECT_EQ(echo["charId"], 501);
    ASSERT_TRUE(rooms.room(77));
    EXPECT_EQ(rooms.room(77)->lines.size(), 1u);

    server.send(rooms.arrives(77, {90, "Cy"}, 5));
    server.send(rooms.says(77, {90, "Cy"}, "你好"));
    ASSERT_TRUE(waitFor([&] { return heard.size() >= 3; }));
    EXPECT_EQ(heard[1].rfind("ROOM_USER_ENTER", 0), 0u);
    EXPECT_NE(heard[2].find("你好"), std::string::npos);

    logic::roomAction::send(77, "sendContextToRoomMember", Json::array({90, "悄悄话"}));
    ASSERT_TRUE(waitFor([] { return !data().clubPmList[77].empty(); }));
    EXPECT_EQ(data().clubPmList[77][0].targetCharName, "Cy");

    logic::roomAction::leave(77);
    ASSERT_TRUE(waitFor([] { return !data().currentRoom.has_value(); }));
    EXPECT_EQ(rooms.room(77)->members.size(), 2u) << "the owner and the scripted member stay";

    // After a new login the client asks for the room it was in, naming none.
    logic::roomAction::reJoin();
    ASSERT_TRUE(waitFor([] { return data().currentRoom.has_value(); }));
    EXPECT_EQ(data().currentRoom->id, 77);
    ASSERT_EQ(data().messageList.size(), 2u) << "the room's lines, oldest first";
    EXPECT_EQ(data().messageList[0]["context"], text);
    EXPECT_EQ(data().messageList[1]["context"], "你好");
}

}  // namespace
