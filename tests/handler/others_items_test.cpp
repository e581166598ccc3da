// The "others" handlers that fill the player's item and invitation lists.
#include "handler/others.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "handler/othersFixture.h"
#include "scene/invite.h"

namespace {

using namespace othersTest;

// ---- Items, invitations ----

TEST_F(others_handlers, itemListKeysAndCountsBecomeNumbers) {
    // The text "7" becomes 7, the key "x" is no number and is dropped with its count, 2.7 becomes
    // 2, and 1e30 doesn't fit a 64-bit count.
    others::onGetItemList(
        {Json{{"3", 2}, {"5", "7"}, {"x", 1}, {"6", 2.7}, {"4", 1e30}},
         Json{{"1001", 1'700'000'000'000}}});
    // A fraction is rounded down; a real too large for a count is left out.
    EXPECT_EQ(data().itemList, (logic::userdata::IdCountMap{{3, 2}, {5, 7}, {6, 2}}));
    // This value is far beyond 32 bits, so the map has to hold 64-bit numbers.
    EXPECT_EQ(data().itemRecover, (logic::userdata::IdCountMap{{1001, 1'700'000'000'000}}));
    // A new list replaces the old one whole.
    others::onGetItemList({Json{{"9", 1}}, Json()});
    EXPECT_EQ(data().itemList, (logic::userdata::IdCountMap{{9, 1}}));
    // A null second argument empties the recover map instead of leaving the old entry 1001 in it.
    EXPECT_TRUE(data().itemRecover.empty());
}

TEST_F(others_handlers, addedItemCountsFromZeroAndAnnouncesTheItem) {
    record({"ITEM_NUM_CHANGE", "BAG_GIFT_NUM_CHANGE"});
    // The item isn't in the list yet, so 0 + 3 gives 3 and the next call gives 5. The ids "501"
    // and 501 must meet in one entry.
    others::onAddItem({"501", 3});
    others::onAddItem({501, 2});
    EXPECT_EQ(data().itemList.at(501), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"ITEM_NUM_CHANGE 501", "BAG_GIFT_NUM_CHANGE",
                                                "ITEM_NUM_CHANGE 501", "BAG_GIFT_NUM_CHANGE"}));
}

TEST_F(others_handlers, itemRecoverSetsOneEntryOfBothMaps) {
    data().itemList = {{1001, 1}, {1002, 4}};
    // The count is set, not added: 1001 goes from 1 to 2, not to 3, and 1002 stays as it was.
    others::onUpdateItemRecover({"1001", 2, 1'700'000'123'000});
    EXPECT_EQ(data().itemList, (logic::userdata::IdCountMap{{1001, 2}, {1002, 4}}));
    EXPECT_EQ(data().itemRecover, (logic::userdata::IdCountMap{{1001, 1'700'000'123'000}}));
}

TEST_F(others_handlers, inviteCountIsStoredOnlyWhenTheLoginCarriedTheList) {
    // Without a list from the login the handler must not create one.
    others::onUpdateInviteInfo({3, 1});
    EXPECT_FALSE(data().UserInfo.has("inviteList"));
    data().UserInfo.record["inviteList"] = Json{{"1", 4}};
    // The id 3 becomes the text key "3" and the text "2" the number 2; the entry for "1" is kept.
    others::onUpdateInviteInfo({3, "2"});
    EXPECT_EQ(data().UserInfo.inviteList(),
              (std::map<std::string, std::int64_t>{{"1", 4}, {"3", 2}}));
}

TEST_F(others_handlers, inviteRegisteredStoresTheInviterAndTellsTheScreen) {
    record({"LOADINGMIN_CHANGE"});
    others::onRegisterInviteSucceed({77});
    EXPECT_EQ(data().UserInfo.inviteCharId(), 77);
    EXPECT_EQ(events, std::vector<std::string>{"LOADINGMIN_CHANGE true"});
    EXPECT_EQ(scene::invite::log().calls, std::vector<std::string>{"onRegisterInviteSucceed"});
}

}  // namespace
