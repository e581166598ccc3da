// The duel between two members: the challenger's waiting box, the question only inside the room
// scene of that room, the refusal at once elsewhere, and the outcome shown after the return.
#include <gtest/gtest.h>

#include "handler/roomFixture.h"
#include "scene/sceneManager.h"

namespace roomTest {
namespace {

namespace sm = scene::sceneManager;

// The names stay with the sides, not with the ids: playerA is always Ann and playerB always Bo. So
// pkRecord(7, kMe, 12) gives the player Bo as opponent, and pkRecord(7, 12, kMe) gives Ann.
Json pkRecord(std::int64_t roomId, std::int64_t a, std::int64_t b) {
    return Json{{"roomId", roomId},
                {"playerA", {{"charId", a}, {"name", "Ann"}}},
                {"playerB", {{"charId", b}, {"name", "Bo"}}}};
}

using room_duel = RoomFixture;

TEST_F(room_duel, theChallengerWaitsAndMayCancel) {
    deliver("onStartPkSucceed", Json::array({Json::object()}));
    ASSERT_EQ(popups.messages.size(), 1u);
    EXPECT_EQ(popups.messages[0].text, "邀请切磋成功,请等待对方接受");
    EXPECT_EQ(popups.messages[0].box.cancelStr, "取消");
    ASSERT_TRUE(popups.messages[0].box.cancelFunc);
    EXPECT_FALSE(popups.messages[0].box.okFunc) << "one button";
    // Empties the sent frames, so the comparison after the button holds the cancelling frame
    // alone.
    takeSent();
    popups.messages[0].box.cancelFunc();
    ASSERT_EQ(takeSent(), std::vector<Json>{Json::parse(R"({"functionName":"cancelPK"})")});
    // The second parameter carries the answer: 1 is a refusal and adds a message, 0 adds none.
    // With the waiting box and the cancelling that follows, this makes three messages from four
    // deliveries.
    deliver("onAgreePk", Json::array({12, 1}));
    deliver("onAgreePk", Json::array({12, 0}));
    deliver("onCancelPk", Json::array({"Bo"}));
    ASSERT_EQ(popups.messages.size(), 3u);
    EXPECT_EQ(popups.messages[1].text, "对方拒绝了您的切磋请求");
    EXPECT_EQ(popups.messages[2].text, "『Bo』取消了切磋");
}

TEST_F(room_duel, theQuestionComesOnlyInTheRoomSceneOfThatRoom) {
    // This number comes back as the last parameter of each agreePK frame below.
    data().mainTeamId = 3;
    struct Case {
        const char* what;
        bool sceneRuns;
        std::int64_t pkRoom;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"in the room scene of that room", true, 7, true},
        {"in the room in the background", false, 7, false},
        {"in the room scene of another room", true, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inRoom(7);
        popups.messages.clear();
        takeSent();
        roomSceneRuns(c.sceneRuns);
        deliver("onInvitePk", Json::array({12, pkRecord(c.pkRoom, 12, kMe)}));
        if (!c.asked) {
            EXPECT_TRUE(popups.messages.empty());
            // The middle parameter is the answer, 1 for a refusal and 0 for an acceptance.
            EXPECT_EQ(takeSent(), std::vector<Json>{Json::parse(
                                      R"({"functionName":"agreePK","parameters":[12,1,3]})")});
            continue;
        }
        ASSERT_EQ(popups.messages.size(), 1u);
        // While the question stands nothing may go out; the answer leaves only through one of the
        // two buttons.
        EXPECT_TRUE(takeSent().empty());
        const popup::MessageBox& box = popups.messages[0].box;
        EXPECT_EQ(popups.messages[0].text, "『Ann』请求切磋，是否接受？");
        EXPECT_EQ(box.okStr, "接受");
        EXPECT_EQ(box.cancelStr, "拒绝");
        ASSERT_TRUE(box.okFunc && box.cancelFunc);
        box.okFunc();
        EXPECT_EQ(takeSent(), std::vector<Json>{Json::parse(
                                  R"({"functionName":"agreePK","parameters":[12,0,3]})")});
        // The recorded box keeps both functions, so one question can be answered both ways. The
        // look before this has taken the acceptance away, which leaves only the refusal to
        // compare.
        box.cancelFunc();  // the refusal, also the back key's
        EXPECT_EQ(takeSent(), std::vector<Json>{Json::parse(
                                  R"({"functionName":"agreePK","parameters":[12,1,3]})")});
    }
    // The last case leaves the room scene running, so here the missing room alone brings the
    // refusal.
    data().currentRoom.reset();
    deliver("onInvitePk", Json::array({12, pkRecord(7, 12, kMe)}));
    EXPECT_EQ(takeSent().size(), 1u) << "no room: refused at once";
}

TEST_F(room_duel, theOutcomeShowsHalfASecondAfterTheRoomSceneHasComeIn) {
    struct Case {
        const char* what;
        Json pk;
        std::int64_t winner;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"won as the challenger", pkRecord(7, kMe, 12), kMe, "您在切磋中战胜了『Bo』"},
        {"lost as the challenged", pkRecord(7, 12, kMe), 12, "您在与『Ann』的切磋中战败了"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inRoom(7);
        // Each case starts from another scene with its fade finished, so that coming back to the
        // room is a real change.
        sm::change(sm::SceneType::black);
        advance(sm::kFadeSeconds + 0.1);
        popups.messages.clear();
        popups.changes.clear();
        deliver("onEndPk", Json::array({c.pk, c.winner}));
        EXPECT_EQ(popups.changes, std::vector<int>{popup::SceneType::chatScene});
        // The handler's request was only recorded by the popup seam, so the test makes the change
        // itself.
        sm::change(sm::SceneType::chatScene);
        // The delay counts from the end of the fade: 0.4 seconds after it is still too early, and
        // the next 0.2 make 0.6, past the half second.
        advance(sm::kFadeSeconds + 0.4);
        EXPECT_TRUE(popups.messages.empty()) << "not yet";
        advance(0.2);
        ASSERT_EQ(popups.messages.size(), 1u);
        EXPECT_EQ(popups.messages[0].text, c.text);
    }
    data().currentRoom.reset();
    popups.changes.clear();
    deliver("onEndPk", Json::array({pkRecord(7, kMe, 12), kMe}));
    EXPECT_TRUE(popups.changes.empty()) << "no room: nothing";
}

}  // namespace
}  // namespace roomTest
