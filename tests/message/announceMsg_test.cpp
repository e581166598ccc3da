/*
 * Saves announcement lines for two characters in one local database and compares the lists in
 * memory with the rows read through SQL. The init call chooses the owner: it loads that
 * character's rows, and later saves belong to that character, so it has to come before any save
 * that should succeed.
 */
#include "message/announceMsg.h"

#include <gtest/gtest.h>

#include "message/cacheFixture.h"
#include "platform/engine/console.h"

namespace announceMsg = message::announceMsg;
using platform::engine::CapturedLines;

namespace {

constexpr std::int64_t kMe = 1001;
constexpr std::int64_t kOther = 2002;

class announceMsg_cache : public support::CacheFixture {
protected:
    // Writes to either table with the same arguments. Only sender and text vary, so the other
    // stored values can be checked against fixed ones.
    static bool line(bool ache, const Json& from, const std::string& text) {
        return ache ? announceMsg::saveAnnounceMsgAche(from, "name", 1, 1'766'700'000'123, 0, 10,
                                                       2.5, text)
                    : announceMsg::saveAnnounceMsg(from, "name", 1, 1'766'700'000'123, 0, 10, 2.5,
                                                   text);
    }
    static std::vector<std::string> texts(const announceMsg::EntryList& list) {
        std::vector<std::string> found;
        for (const auto& entry : list) found.push_back(entry.context);
        return found;
    }
};

TEST_F(announceMsg_cache, twoCharactersOnOneDeviceSeeOnlyTheirOwnLines) {
    ASSERT_TRUE(announceMsg::initAnnounceMsg(kMe));
    ASSERT_TRUE(line(false, 3003, "mine"));
    ASSERT_TRUE(announceMsg::initAnnounceMsg(kOther));
    EXPECT_TRUE(announceMsg::UserAnnounceMsg().empty());
    ASSERT_TRUE(line(false, 3003, "theirs"));

    // Loading again replaces the other character's list, so the line found here was read back from
    // the database.
    ASSERT_TRUE(announceMsg::initAnnounceMsg(kMe));
    ASSERT_EQ(texts(announceMsg::UserAnnounceMsg()), (std::vector<std::string>{"mine"}));
    const announceMsg::AnnounceEntry& back = announceMsg::UserAnnounceMsg()[0];
    // Numbers come back as text: sender 3003 as "3003" and 2.5 as "2.5".
    EXPECT_EQ(back.myCharId, "1001");
    EXPECT_EQ(back.charId, "3003");
    EXPECT_EQ(back.time, "1766700000123");
    EXPECT_EQ(back.charmExp, "2.5");
}

TEST_F(announceMsg_cache, aLineWithoutSenderOrBeforeTheLoadIsNotStored) {
    CapturedLines printed;
    EXPECT_FALSE(line(false, 3003, "before the load"));
    EXPECT_TRUE(printed.contains("before the cache is loaded"));
    ASSERT_TRUE(announceMsg::initAnnounceMsg(kMe));
    // Forgets the message about the early save, so the check below shows that a missing sender is
    // refused without printing.
    printed.clear();
    for (const bool ache : {false, true}) {
        EXPECT_FALSE(line(ache, Json(), "no sender"));
    }
    EXPECT_TRUE(printed.lines().empty());
    EXPECT_TRUE(announceMsg::UserAnnounceMsg().empty());
    EXPECT_TRUE(rows("SELECT * FROM AnnounceMsg").empty());
    EXPECT_TRUE(rows("SELECT * FROM AnnounceMsgAche").empty());
}

TEST_F(announceMsg_cache, deletingUnreadLinesReachesOnlyTheNamedOwnerAndReloads) {
    // kMe comes last, so the list in memory is that character's when the deletes begin.
    for (const std::int64_t owner : {kOther, kMe}) {
        ASSERT_TRUE(announceMsg::initAnnounceMsgAche(owner));
        ASSERT_TRUE(line(true, 3003, "a"));
        ASSERT_TRUE(line(true, 4004, "b"));
        ASSERT_TRUE(line(true, 3003, "c"));
    }
    ASSERT_TRUE(announceMsg::deleteAnnounceMsgAche(kMe, Json(3003)));
    EXPECT_EQ(texts(announceMsg::UserAnnounceMsgAche()), (std::vector<std::string>{"b"}));
    EXPECT_EQ(rows("SELECT * FROM AnnounceMsgAche WHERE myCharId = '2002'").size(), 3u);

    // With no sender given, all of the owner's lines go. Of six rows, two went above and three go
    // here, which leaves kMe's "b".
    ASSERT_TRUE(announceMsg::deleteAnnounceMsgAche(kOther));
    EXPECT_TRUE(announceMsg::UserAnnounceMsgAche().empty());  // reloaded for the owner named
    EXPECT_EQ(announceMsg::myCharId(), kOther);
    EXPECT_EQ(rows("SELECT * FROM AnnounceMsgAche").size(), 1u);
}

}  // namespace
