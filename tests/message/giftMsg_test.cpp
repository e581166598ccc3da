/*
 * Stores the same three gifts for two characters and checks that deleting for one leaves the
 * other's rows alone, both in the loaded list and in the table. Saves go to the character whose
 * gifts were loaded last, so the order of init calls decides who owns a row.
 */
#include "message/giftMsg.h"

#include <gtest/gtest.h>

#include "message/cacheFixture.h"

namespace giftMsg = message::giftMsg;

namespace {

constexpr std::int64_t kMe = 1001;
constexpr std::int64_t kOther = 2002;

class giftMsg_cache : public support::CacheFixture {
protected:
    static std::vector<std::string> senders() {
        std::vector<std::string> found;
        for (const auto& entry : giftMsg::UserGiftMsg()) found.push_back(entry.charId);
        return found;
    }
    // Both characters received gifts at the same moments from the same players.
    static void giftsForBoth() {
        // kMe is loaded last, so the tests start with that character's list in memory.
        for (const std::int64_t owner : {kOther, kMe}) {
            ASSERT_TRUE(giftMsg::initGiftMsg(owner));
            ASSERT_TRUE(giftMsg::saveGiftMsg(3003, 2, "c", 501, 1'766'700'000'000));
            ASSERT_TRUE(giftMsg::saveGiftMsg(4004, 1, "d", 502, 1'766'700'000'000));
            ASSERT_TRUE(giftMsg::saveGiftMsg(3003, 5, "c", 503, 1'766'700'999'000));
        }
    }
};

TEST_F(giftMsg_cache, deleteByTimeReachesOnlyTheNamedOwner) {
    giftsForBoth();
    // Two of kMe's gifts share this time, 501 and 502 from different senders. Both go, and 503
    // stays.
    ASSERT_TRUE(giftMsg::deleteGiftByTime(kMe, 1'766'700'000'000));
    EXPECT_EQ(senders(), (std::vector<std::string>{"3003"}));
    EXPECT_EQ(giftMsg::UserGiftMsg()[0].giftId, "503");
    EXPECT_EQ(rows("SELECT * FROM GiftMsg WHERE myCharId = '2002'").size(), 3u);
}

TEST_F(giftMsg_cache, deleteBySenderOrAllReachesOnlyTheNamedOwner) {
    giftsForBoth();
    ASSERT_TRUE(giftMsg::deleteGiftMsg(kMe, Json(3003)));
    EXPECT_EQ(senders(), (std::vector<std::string>{"4004"}));
    ASSERT_TRUE(giftMsg::deleteGiftMsg(kMe));
    EXPECT_TRUE(giftMsg::UserGiftMsg().empty());
    // The three rows left are all kOther's, as kMe's were removed in two steps.
    EXPECT_EQ(rows("SELECT * FROM GiftMsg").size(), 3u);

    ASSERT_TRUE(giftMsg::initGiftMsg(kOther));
    EXPECT_EQ(senders(), (std::vector<std::string>{"3003", "4004", "3003"}));
}

TEST_F(giftMsg_cache, aGiftWithoutSenderIsNotStored) {
    ASSERT_TRUE(giftMsg::initGiftMsg(kMe));
    EXPECT_FALSE(giftMsg::saveGiftMsg(Json(), 1, "x", 501, 5));
    EXPECT_TRUE(giftMsg::UserGiftMsg().empty());
    EXPECT_TRUE(rows("SELECT * FROM GiftMsg").empty());
}

}  // namespace
