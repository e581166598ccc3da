// The team dungeon's sender and record readers: every table move goes as the current room's
// "onGameAction" with its record written by the JSON writer, nothing goes without a room, and the
// server's table record is read with its players by seat.
#include "logic/multiBattle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "support/fresh_platform.h"

namespace {

namespace mb = logic::multiBattle;
using logic::userdata::data;

class multiBattle_sender : public support::FreshPlatform {
protected:
    std::vector<std::string> takeSent() {
        std::vector<std::string> frames;
        for (const auto& frame : host().sent) frames.push_back(frame.text);
        host().sent.clear();
        return frames;
    }
};

TEST_F(multiBattle_sender, movesLeaveAndJoinTravelForTheCurrentRoom) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { mb::gameAction({{"action", "move"}, {"x", 3}, {"y", 4}}); },
         R"({"functionName":"roomAction","parameters":[77,"onGameAction","[{\"action\":\"move\",\"x\":3,\"y\":4}]"]})"},
        {[] { mb::gameAction({{"action", "multiBattleChat"}, {"content", "a\"b"}}); },
         R"({"functionName":"roomAction","parameters":[77,"onGameAction","[{\"action\":\"multiBattleChat\",\"content\":\"a\\\"b\"}]"]})"},
        {[] { mb::exitGame(); }, R"({"functionName":"roomAction","parameters":[77,"exitGame","{}"]})"},
        {[] { mb::enterGame(2, ""); },
         R"({"functionName":"roomAction","parameters":[77,"enterGame","[{\"tableId\":2,\"psw\":\"\"}]"]})"},
    };
    for (const auto& [send, expected] : cases) {
        data().currentRoom.reset();
        platform::engine::CapturedLines printed;
        send();
        EXPECT_TRUE(takeSent().empty());
        EXPECT_TRUE(printed.contains("no current room, not sent")) << expected;
        data().currentRoom.emplace();
        data().currentRoom->id = 77;
        send();
        EXPECT_EQ(takeSent(), std::vector<std::string>{expected});
    }
}

TEST(multiBattle_records, aRoomWithItsSeatsChestsAndBosses) {
    const Json received = {
        {"roomId", 7}, {"status", 1}, {"ownerId", 5}, {"battleTmpId", 3}, {"teamType", 2},
        {"exitType", 2}, {"joinType", 1}, {"psw", "abc"}, {"lvLimit", 30},
        {"playerList", Json::array({nullptr,
                                    {{"charId", 5}, {"charName", "A"}, {"seat", 1}, {"posX", 2},
                                     {"buffList", Json::array({{{"templateId", 4}, {"endTime", 9e6}}})}},
                                    {{"charId", 6}, {"seat", 3}, {"isReady", true}}})},
        {"chestList", Json::array({{{"id", 1}, {"templateId", 8}, {"isOpen", true}}, {{"id", "x"}}})},
        {"bossList", Json::array({{{"id", 2}, {"posX", 4}, {"posY", 5}, {"isHide", false}}})},
        {"monsterMap", {{"11", 2}}},
        {"itemMap", {{"12", 1}}},
        {"endTime", 1.5e12},
        {"shopExp", 40}};
    platform::engine::CapturedLines printed;
    const auto room = mb::readRoom(received, "test");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->status, 1);
    EXPECT_EQ(room->setting, (mb::Setting{2, 2, 1, "abc", 30}));
    ASSERT_EQ(room->playerList.size(), 2u);
    EXPECT_EQ(room->playerList.at(1).charName, "A");
    EXPECT_EQ(room->playerList.at(1).buffList, (std::vector<mb::Buff>{{4, 9e6}}));
    EXPECT_TRUE(room->playerList.at(3).isReady);
    EXPECT_EQ(room->chestList, (std::vector<mb::Chest>{{1, 8, 0, 0, true}}));
    EXPECT_EQ(room->bossList, (std::vector<mb::Boss>{{2, 0, 4, 5, false, false}}));
    EXPECT_EQ(room->monsterMap, (std::map<std::int64_t, std::int64_t>{{11, 2}}));
    EXPECT_EQ(room->endTime, 1.5e12);
    EXPECT_TRUE(printed.contains("chest refused, id is not a whole number")) << printed.joined();
    EXPECT_FALSE(printed.contains("abc"));
    // The writer keeps the password out unless asked.
    EXPECT_EQ(mb::toJson(*room)["psw"], "set");
    EXPECT_EQ(mb::toJson(*room, true)["psw"], "abc");
    EXPECT_EQ(mb::readRoom(mb::toJson(*room, true), "again"), room);
}

TEST(multiBattle_records, aNewTableHasNoStatusAndTheDefaults) {
    const auto room = mb::readRoom({{"roomId", 7}}, "test");
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->status);
    EXPECT_EQ(room->setting, mb::Setting{});
    EXPECT_EQ(mb::Setting{}, (mb::Setting{1, 1, 2, "", 0}));
    EXPECT_FALSE(mb::readSetting({{"teamType", "two"}}, "test"));
}

}  // namespace
