#include "message/pushMessage.h"

#include <gtest/gtest.h>

#include "logic/userdata.h"
#include "message/cacheFixture.h"
#include "platform/engine/console.h"

namespace db = logic::db;
namespace pushMessage = message::pushMessage;
namespace userdata = logic::userdata;
using platform::engine::CapturedLines;

namespace {

constexpr std::int64_t kMe = 1001;
constexpr std::int64_t kOther = 2002;

Json entry(std::int64_t to, std::int64_t messageId, int mType, std::int64_t from) {
    return Json{{"bePushCharId", to}, {"messageId", messageId},    {"charId", from},
                {"mType", mType},     {"time", 1'766'700'000'123}, {"charName", "某人"}};
}

class pushMessage_cache : public support::CacheFixture {
protected:
    static std::vector<std::int64_t> listedIds() {
        std::vector<std::int64_t> ids;
        for (const Json& e : userdata::data().pushMessageCache) ids.push_back(e["messageId"]);
        return ids;
    }
    static std::size_t storedRows() { return rows("SELECT * FROM PushMessageCache").size(); }
};

TEST_F(pushMessage_cache, anEntryWithoutAMatchingFieldIsRefusedBeforeAnythingIsStored) {
    struct Case {
        const char* field;
        Json value;  // null removes the field
    };
    const Case cases[] = {
        {"bePushCharId", Json()}, {"messageId", Json()}, {"mType", Json()},
        {"time", Json()},         {"messageId", "abc"},  {"time", Json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        Json incomplete = entry(kMe, 1, 3, kOther);
        if (c.value.is_null()) {
            incomplete.erase(c.field);
        } else {
            incomplete[c.field] = c.value;
        }
        CapturedLines printed;
        EXPECT_FALSE(pushMessage::addMessage(incomplete));
        EXPECT_TRUE(printed.contains(std::string("addMessage: the entry")));
        EXPECT_TRUE(printed.contains(c.field));
    }
    EXPECT_FALSE(pushMessage::addMessage(Json::array({1, 2})));
    EXPECT_EQ(storedRows(), 0u);
    EXPECT_TRUE(userdata::data().pushMessageCache.empty());
}

TEST_F(pushMessage_cache, anEntryWithoutCharIdIsStoredWithZeroAndComesBackWholeWithIt) {
    logIn(kMe);
    Json gift = entry(kMe, 9, 3, 0);
    gift.erase("charId");
    gift["giftId"] = 501;
    gift["serverOnly"] = {{"nested", true}};
    ASSERT_TRUE(pushMessage::addMessage(gift));
    EXPECT_EQ(userdata::data().pushMessageCache.at(0)["charId"], 0);
    const db::Rows stored =
        rows("SELECT charId, typeof(charId) AS t, typeof(messageId) AS m FROM PushMessageCache");
    EXPECT_EQ(stored.at(0).at("charId"), "0");
    EXPECT_EQ(stored.at(0).at("t"), "integer");
    EXPECT_EQ(stored.at(0).at("m"), "integer");

    userdata::data().pushMessageCache.clear();
    ASSERT_TRUE(pushMessage::readAllMessage());
    ASSERT_EQ(userdata::data().pushMessageCache.size(), 1u);
    gift["charId"] = 0;
    EXPECT_EQ(userdata::data().pushMessageCache[0], gift);
}

TEST_F(pushMessage_cache, idsSentAsTextAreStoredAsNumbersSoDeletesFindThem) {
    logIn(kMe);
    Json offline = entry(kMe, 0, 2, 0);
    offline["bePushCharId"] = "1001";
    offline["messageId"] = "44";
    offline["charId"] = "2002";
    offline["mType"] = "2";
    ASSERT_TRUE(pushMessage::addMessage(offline));
    ASSERT_TRUE(pushMessage::deletePrivateMessageByCharId(kOther));
    EXPECT_EQ(storedRows(), 0u);
    EXPECT_TRUE(userdata::data().pushMessageCache.empty());
}

TEST_F(pushMessage_cache, twoCharactersOnOneDeviceSeeOnlyTheirOwnEntries) {
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 1, 4, 3003)));
    ASSERT_TRUE(pushMessage::addMessage(entry(kOther, 2, 4, 3003)));
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 3, 2, 3003)));

    ASSERT_TRUE(pushMessage::readAllMessage(kOther));
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{2}));
    logIn(kMe);
    ASSERT_TRUE(pushMessage::readAllMessage());
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{1, 3}));
}

TEST_F(pushMessage_cache, deletingPrivateMessagesOfACharacterKeepsEverythingElse) {
    logIn(kMe);
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 1, 2, kOther)));     // goes
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 2, 3, kOther)));     // gift from them
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 3, 4, kOther)));     // follow from them
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 4, 2, 3003)));       // another sender
    ASSERT_TRUE(pushMessage::addMessage(entry(kOther, 5, 2, kOther)));  // another owner
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 6, 2, kOther)));     // goes

    ASSERT_TRUE(pushMessage::readAllMessage());

    ASSERT_TRUE(pushMessage::deletePrivateMessageByCharId(kOther));
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{2, 3, 4}));
    ASSERT_TRUE(pushMessage::readAllMessage());
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{2, 3, 4}));
    EXPECT_EQ(storedRows(), 4u);  // the other owner's row stays
}

TEST_F(pushMessage_cache, deletesByMessageIdAndAllReachOnlyTheLoggedInCharacter) {
    logIn(kMe);
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 1, 4, 3003)));
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 2, 4, 3003)));
    ASSERT_TRUE(pushMessage::addMessage(entry(kOther, 1, 4, 3003)));
    ASSERT_TRUE(pushMessage::readAllMessage());

    ASSERT_TRUE(pushMessage::deleteMessageByMessageId(99));  // not stored: nothing changes
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(storedRows(), 3u);

    ASSERT_TRUE(pushMessage::deleteMessageByMessageId(1));
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(storedRows(), 2u);

    ASSERT_TRUE(pushMessage::deleteAllMessage());
    EXPECT_TRUE(userdata::data().pushMessageCache.empty());
    ASSERT_TRUE(pushMessage::readAllMessage(kOther));
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{1}));
}

TEST_F(pushMessage_cache, aDeleteWithNoOneLoggedInOrByAnIdThatIsNotANumberRemovesNothing) {
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 1, 2, kOther)));
    ASSERT_TRUE(pushMessage::readAllMessage(kMe));
    struct Case {
        bool loggedIn;
        Json id;
        const char* printed;
    };
    const Case cases[] = {
        {false, Json(1), "no character is logged in"},
        {true, Json("abc"), "is not a number"},
        {true, Json::object(), "is not a number"},
        {true, Json(), "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.dump());
        if (c.loggedIn) logIn(kMe);
        CapturedLines printed;
        EXPECT_FALSE(pushMessage::deleteMessageByMessageId(c.id));
        EXPECT_FALSE(pushMessage::deletePrivateMessageByCharId(c.id));
        EXPECT_TRUE(printed.contains(c.printed)) << printed.joined();
        EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{1}));
        EXPECT_EQ(storedRows(), 1u);
    }
}

TEST_F(pushMessage_cache, aStoredBodyThatIsNotARecordIsSkipped) {
    run("INSERT INTO PushMessageCache (bePushCharId, messageId, charId, mType, time, body) "
        "VALUES (1001, 1, 0, 3, 5, '{broken')");
    ASSERT_TRUE(pushMessage::addMessage(entry(kMe, 2, 3, 0)));
    CapturedLines printed;
    ASSERT_TRUE(pushMessage::readAllMessage(kMe));
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(printed.contains("PushMessageCache: skipped row"));
}

}  // namespace
