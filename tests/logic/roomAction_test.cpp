#include "logic/roomAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fresh_platform.h"

namespace {

namespace room = logic::roomAction;

class roomAction_send : public support::FreshPlatform {
protected:
    // The frames sent since the last look, each as its text and mode.
    std::vector<std::pair<std::string, int>> takeSent() {
        std::vector<std::pair<std::string, int>> frames;
        for (const auto& frame : host().sent) frames.emplace_back(frame.text, frame.mode);
        host().sent.clear();
        return frames;
    }
};

struct Case {
    const char* what;
    std::function<void()> send;
    const char* envelope;
    int mode = 0;
};

TEST_F(roomAction_send, everyOperationTravelsAsOneEnvelopeWithItsArgumentsWrittenAsJson) {
    const std::vector<Case> cases = {
        {"join", [] { room::join(7); }, R"({"functionName":"roomAction","parameters":[7,"join","{}"]})"},
        {"reJoin names no room", [] { room::reJoin(); },
         R"({"functionName":"roomAction","parameters":[0,"reJoin","{}"]})"},
        {"leave", [] { room::leave(7); }, R"({"functionName":"roomAction","parameters":[7,"leave","{}"]})"},
        {"an operation without arguments", [] { room::send(7, "getGuestList"); },
         R"({"functionName":"roomAction","parameters":[7,"getGuestList","{}"]})"},
        {"openSpecialPveEffect", [] { room::send(9, "openSpecialPveEffect"); },
         R"({"functionName":"roomAction","parameters":[9,"openSpecialPveEffect","{}"]})"},
        {"a line holding a quote and a backslash",
         [] { room::sendContextToRoom(7, 1, R"(say "hi" \o/)", ""); },
         R"({"functionName":"roomAction","parameters":[7,"sendContextToRoom","[1,\"say \\\"hi\\\" \\\\o/\",\"\"]"]})"},
        {"a private line", [] { room::send(7, "sendContextToRoomMember", Json::array({12, "hi"})); },
         R"({"functionName":"roomAction","parameters":[7,"sendContextToRoomMember","[12,\"hi\"]"]})"},
        {"a rank page", [] { room::send(7, "getRoomRankList", Json::array({"vip", 1})); },
         R"({"functionName":"roomAction","parameters":[7,"getRoomRankList","[\"vip\",1]"]})"},
        {"a shop purchase", [] { room::send(7, "roomShopBuy", Json::array({Json::array({3, 4}), Json::array({1, 2})})); },
         R"({"functionName":"roomAction","parameters":[7,"roomShopBuy","[[3,4],[1,2]]"]})"},
        {"a table entry with its typed password",
         [] { room::send(7, "enterGame", Json::array({{{"tableId", 5}, {"psw", "12"}}})); },
         R"({"functionName":"roomAction","parameters":[7,"enterGame","[{\"tableId\":5,\"psw\":\"12\"}]"]})"},
        {"exitGame of the leaving path", [] { room::exitGame(7); },
         R"({"functionName":"roomAction","parameters":[7,"exitGame","[]"]})"},
        {"exitGame as any other operation", [] { room::send(7, "exitGame"); },
         R"({"functionName":"roomAction","parameters":[7,"exitGame","{}"]})"},
        {"a dice bid", [] { room::gameAction(7, {{"action", "call"}, {"cnt", 3}, {"point", 5}}); },
         R"({"functionName":"roomAction","parameters":[7,"onGameAction","[{\"action\":\"call\",\"cnt\":3,\"point\":5}]"]})"},
        {"the boss fight's synchronisation, enciphered",
         [] { room::gameAction(7, {{"action", "updateMultiBattlePlayer"}, {"hp", 9}}); },
         R"({"functionName":"roomAction","parameters":[7,"onGameAction","[{\"action\":\"updateMultiBattlePlayer\",\"hp\":9}]"]})",
         1},
        {"the boss fight's result, enciphered", [] { room::gameAction(7, {{"action", "endMultiBattleFight"}}); },
         R"({"functionName":"roomAction","parameters":[7,"onGameAction","[{\"action\":\"endMultiBattleFight\"}]"]})",
         1},
        {"getRoomList", [] { room::getRoomList(2, 3); }, R"({"functionName":"getRoomList","parameters":[2,3]})"},
        {"setPersonality", [] { room::setPersonality(4); }, R"({"functionName":"setPersonality","parameters":[4]})"},
        {"createRoom", [] { room::createRoom(); }, R"({"functionName":"createRoom"})"},
        {"getExtraRoomListStatus", [] { room::getExtraRoomListStatus({5, 6}); },
         R"({"functionName":"getExtraRoomListStatus","parameters":[[5,6]]})"},
        {"follow", [] { room::follow(5); }, R"({"functionName":"follow","parameters":[5]})"},
        {"recruit", [] { room::recruit(5); }, R"({"functionName":"recruit","parameters":[5]})"},
        {"startPK", [] { room::startPK(7, 2, 12); }, R"({"functionName":"startPK","parameters":[7,2,12]})"},
        {"agreePK", [] { room::agreePK(12, 0, 2); }, R"({"functionName":"agreePK","parameters":[12,0,2]})"},
        {"cancelPK", [] { room::cancelPK(); }, R"({"functionName":"cancelPK"})"},
        {"endPkBattle, enciphered", [] { room::endPkBattle(12); },
         R"({"functionName":"endPkBattle","parameters":[12]})", 1},
        {"buyActive", [] { room::buyActive(); }, R"({"functionName":"buyActive"})"},
        {"uploadBackground", [] { room::uploadBackground(); }, R"({"functionName":"uploadBackground"})"},
        {"newPveBattleForRoom", [] { room::newPveBattleForRoom(101, 1, 7); },
         R"({"functionName":"newPveBattleForRoom","parameters":[101,1,7]})"},
        {"getSimpleUserInfo", [] { room::getSimpleUserInfo(5); },
         R"({"functionName":"getSimpleUserInfo","parameters":[5]})"},
        {"getAlbumPhotoList", [] { room::getAlbumPhotoList(5); },
         R"({"functionName":"getAlbumPhotoList","parameters":[5]})"},
        {"getOfflineMessage", [] { room::getOfflineMessage(); }, R"({"functionName":"getOfflineMessage"})"},
        {"clearOfflineMessage", [] { room::clearOfflineMessage(); },
         R"({"functionName":"clearOfflineMessage"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        const auto frames = takeSent();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].first, c.envelope);
        EXPECT_EQ(frames[0].second, c.mode);
    }
}

TEST_F(roomAction_send, everyOperationOfTheVocabularyIsSentAndNoOtherName) {
    for (const std::string_view name : room::subActions()) {
        SCOPED_TRACE(std::string(name));
        room::send(3, name);
        const auto frames = takeSent();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(Json::parse(frames[0].first)["parameters"][1], std::string(name));
    }
    EXPECT_EQ(room::subActions().size(), 27u);
    room::send(3, "joinn");
    room::send(3, "join", Json{{"not", "a list"}});
    room::gameAction(3, Json{{"cnt", 3}});
    EXPECT_TRUE(takeSent().empty()) << "a misspelt operation, arguments that are no list, a move without its name";
}

}  // namespace
