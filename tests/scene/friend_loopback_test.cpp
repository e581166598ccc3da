// The social menu over loopback: the game-server stand-in's follow book answers the two lists and
// the follow, a login-server stand-in answers the anchor list, and a player found by ID is followed
// from the small card.
#include <gtest/gtest.h>

#include "friendFixture.h"
#include "handler/all.h"
#include "platform/host/linux_backend.h"
#include "scene/roleSimpleInfo.h"
#include "support/follow_book.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/pictures.h"
#include "support/pump.h"

namespace {

using namespace friendtest;
namespace core = common::system::core;

class friend_loopback : public SocialScreens {
protected:
    void SetUp() override {
        SocialScreens::SetUp();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        // Nothing needs doing on the connection event here, since the set-up waits on the server's
        // side of the connection instead.
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        // The anchor list: player 6 is live.
        login.replyWith("/lg", [](const support::HttpStandIn::Request& request) {
            // Only a request with type=12 gets the list. Another type, or none, gets an error
            // code, so a wrong query would leave player 6 offline and the test's wait for the live
            // state would fail.
            support::HttpStandIn::Reply reply;
            const auto type = request.params.find("type");
            reply.body = type != request.params.end() && type->second == "12"
                             ? R"({"errCode":0,"list":[[6,"乙",1]]})"
                             : R"({"errCode":1})";
            return reply;
        });
        // base() ends in a slash, so this makes the /lg path answered above.
        globals::state().loginServerUrl = login.base() + "lg";
        // The flags place the players: 5 and 6 with true, true come up as friends, 8 with false,
        // true only in the follow list, and 7 in neither until the test follows them.
        follows.addPlayer(person(5, "甲", {{"isLogin", true}}), true, true);
        follows.addPlayer(person(6, "乙"), true, true);
        follows.addPlayer(person(8, "丁"), false, true);
        follows.addPlayer(person(7, "丙"), false);
        follows.serve(server);
        // The answer is fixed and does not look at the id asked for, so it fits only a search for
        // 7. The leading 1 marks a player found, where refuseSummary() sends 0.
        server.answer("getSimpleUserInfo",
                      {Json{{"functionName", "onGetSimpleUserInfo"},
                            {"parameters", Json::array({1, {{"charId", 7}, {"charName", "丙"}}, 0})}}});
        // The call returns before the connection stands, so the test body must not start until the
        // server has seen it.
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // Counts at the server's end, so a request is seen only after it has crossed the socket.
    std::size_t receivedCount(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& r : server.received())
            if (r.envelope.value("functionName", "") == name) ++n;
        return n;
    }
    static std::string stateOf(std::int64_t charId) {
        for (const friends::Row& row : friends::state().btnList) {
            if (row.id == charId) return textIn(row.widget, "state");
        }
        // A text in place of a failure lets a wait poll this before the row is there.
        return "<no row>";
    }
    support::GameServerStandIn server;
    support::HttpStandIn login;
    support::FollowBook follows;
};

TEST_F(friend_loopback, theListsComeFromTheServerAndAPlayerFoundByIdIsFollowed) {
    openMenu();
    ASSERT_TRUE(tap(entry(0)));
    ASSERT_TRUE(support::pumpUntil([] { return friends::isOpen(); }));
    advance(kEntrance);
    ASSERT_EQ(friends::state().btnList.size(), 2u);
    // The live state comes by a separate HTTP request, so it may arrive after the list itself and
    // needs its own wait.
    ASSERT_TRUE(support::pumpUntil([] { return stateOf(6) == "直播中"; }));
    EXPECT_EQ(stateOf(5), "在线");
    EXPECT_EQ(friends::state().widget.at("number/label")->obj->text(), "好友数量 2/20");
    support::savePicture(*scene::sceneManager::scene(), "friendsFromTheServer");

    ASSERT_TRUE(tap(friends::state().widget.at("top_bar/back_btn")->obj));
    advance(kEntrance);
    ASSERT_TRUE(tap(entry(1)));
    ASSERT_TRUE(support::pumpUntil([] { return follows::isOpen(); }));
    advance(kEntrance);
    ASSERT_EQ(follows::state().btnList.size(), 1u);
    EXPECT_EQ(follows::state().btnList[0].id, 8);
    // The friend list was left by its button and this one is left by the back key, so both ways
    // back to the menu are covered.
    platform::host::postEvent("onBack", Json::array());
    frames(1);
    advance(kEntrance);

    ASSERT_TRUE(tap(entry(2)));
    scene::alert::textInput()->setText("7");
    scene::alert::onOk();
    ASSERT_TRUE(support::pumpUntil([] { return scene::roleSimpleInfo::state().this_ != nullptr; }));
    // Both lists have been asked for already, so the follow is measured against the counts taken
    // just before it.
    const std::size_t friendAsks = receivedCount("getFriendList");
    const std::size_t followAsks = receivedCount("getFollowList");
    scene::roleSimpleInfo::onBtn1("releaseUp");
    // Following makes the client ask for both lists again. The counts must be exactly one higher,
    // and 7 must have reached the player state, which needs the new follow list to have come back.
    ASSERT_TRUE(support::pumpUntil([&] {
        return receivedCount("getFriendList") == friendAsks + 1 &&
               receivedCount("getFollowList") == followAsks + 1 &&
               data().attentionList.contains(7);
    }));
    EXPECT_EQ(boxText(), handler::fllow::kFollowedText);
}

}  // namespace
