// A friend's message and the offline messages after login: the records, the events in order, the
// local table, the banner only with the private chat closed, and the clearing request.
#include <gtest/gtest.h>

#include "handler/roomFixture.h"
#include "message/privateChat.h"
#include "scene/privateChat.h"
#include "scene/push.h"
#include "scene/sceneManager.h"

namespace roomTest {
namespace {

// The kind decides the filing: 2, the default here, is a private message, while 1 is a notice that
// stays out of the private lists.
Json friendMessage(const std::string& messageId, std::int64_t time, const std::string& text,
                   int mType = 2) {
    return Json{{"messageId", messageId}, {"bePushCharId", kMe}, {"charId", 12},
                {"charName", "Ann"},      {"title", "t"},        {"chatType", 1},
                {"mType", mType},         {"time", time},        {"context", text}};
}

using room_friends = RoomFixture;

TEST_F(room_friends, aFriendsMessageIsFiledInOrderAndBannered) {
    scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);  // the banner's scene
    advance(0.6);
    // A later row is there first. The new message has time 500 against 900, so it must be sorted
    // in front of it, not just appended.
    data().allMessageList.push_back(Json{{"time", 900}});
    deliver("onSendPrivateMessage", Json::array({friendMessage("m1", 500, "hi")}));
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "REFRESH_SETTING_NUM");
    EXPECT_EQ(log[1], "REFRESH_BOTTOM_SOCIAL");
    EXPECT_EQ(log[2], "REFRESH_SOCIAL_NUMBER");
    // Only the event's name is compared here, since its parameters follow in the same line.
    EXPECT_EQ(log[3].rfind("ADD_PUSH_LIST", 0), 0u);
    EXPECT_EQ(log[4], R"(ADD_PRIVATE_MESSAGE [12,"Ann",2,0,"hi"])");
    EXPECT_EQ(data().privateMessageListAche[12].messageList.size(), 1u);
    EXPECT_EQ(data().privateMessageList[12].messageList.size(), 1u);
    ASSERT_EQ(message::privateChat::UserPrivateChat().size(), 1u) << "kept in the local table";
    ASSERT_EQ(data().allMessageList.size(), 2u);
    EXPECT_EQ(data().allMessageList[0]["messageId"], "m1") << "sorted by time";
    EXPECT_EQ(data().allMessageList[0]["myCharId"], kMe);
    // The row put in by hand went into allMessageList alone, so this list holds just the new
    // message.
    EXPECT_EQ(data().allMessageListAche.size(), 1u);
    ASSERT_TRUE(scene::push::shown());
    EXPECT_EQ(*scene::push::shown(), "来自Ann的私聊:hi");
    // The banner keeps the message as it was delivered, without the myCharId that the filed row
    // has gained.
    EXPECT_EQ(scene::push::shownData(), friendMessage("m1", 500, "hi")) << "a tap opens the center";

    // Forgets the first banner; otherwise it would still count as shown after the second message.
    scene::push::reset();
    ASSERT_TRUE(scene::privateChat::create(scene::sceneManager::runningRoot(), {},
                                           Json{{"charId", 12}, {"dear", 100}}));
    deliver("onSendPrivateMessage", Json::array({friendMessage("m2", 600, "again")}));
    EXPECT_FALSE(scene::push::shown()) << "the private chat is open";
    EXPECT_EQ(data().privateMessageList[12].messageList.size(), 2u);
}

TEST_F(room_friends, offlineMessagesAreFiledAndTheOpeningOneNamed) {
    // Names the second message of the list. Its sender, 12 and Ann, must replace the old 99 set on
    // the next line.
    data().messageId = "m2";
    data().offlineMessage = userdata::OfflineSender{99, "old"};
    // Of the four elements two are private messages, one cannot be parsed and one is a notice. The
    // broken one must not stop those after it, so two are filed and two events are noted.
    const Json list = Json::array({friendMessage("m1", 1, "a").dump(), "{broken",
                                   friendMessage("m2", 2, "b").dump(),
                                   friendMessage("m3", 3, "notice", 1).dump()});
    deliver("onGetOfflineMessage", Json::array({list}));
    EXPECT_EQ(data().privateMessageList[12].messageList.size(), 2u) << "private ones only";
    ASSERT_TRUE(data().offlineMessage);
    EXPECT_EQ(data().offlineMessage->charId, 12);
    EXPECT_EQ(data().offlineMessage->charName, "Ann");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("ADD_PRIVATE_MESSAGE", 0) == 0; }),
              2);
    // The clearing request is the last frame sent.
    EXPECT_EQ(takeSent().back().dump(), R"({"functionName":"clearOfflineMessage"})");

    // The sender found by the first answer is still set here, so the empty list has something to
    // reset.
    deliver("onGetOfflineMessage", Json::array({Json::array()}));
    EXPECT_FALSE(data().offlineMessage) << "reset by each answer";
    EXPECT_EQ(takeSent(), std::vector<Json>{Json::parse(R"({"functionName":"clearOfflineMessage"})")})
        << "an empty list is cleared all the same";
}

}  // namespace
}  // namespace roomTest
