// The records that open the profile card: the player's own, a recruited role's and any other
// player's, as the builders make them from UserInfo and RoleList.
#include "scene/roleinfo2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/userdata.h"
#include "support/fresh_platform.h"

namespace {

namespace card = scene::roleinfo2;
namespace userdata = logic::userdata;

class ProfileRecords : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        auto& user = userdata::data().UserInfo;
        user.setName("小青");
        user.setTid(3);
        user.setId(77);
        user.record["activeExp"] = 900;
        user.record["sign"] = "你好";
        userdata::data().RoleList[55] = Json{{"id", 8}, {"tid", 6}, {"charId", 55}};
    }
};

using profileCard_records = ProfileRecords;

TEST_F(profileCard_records, ownRecordIgnoresTheIndexAndCarriesTheBadge) {
    EXPECT_EQ(card::getRoleInfoByIndex(7), card::getRoleInfoByIndex(1));
    const Json own = card::getRoleInfoByIndex(1);
    EXPECT_EQ(own["roleName"], "小青");
    EXPECT_EQ(own["roleTid"], 3);
    EXPECT_EQ(own["tid"], 3);
    EXPECT_EQ(own["masterId"], 77);
    EXPECT_EQ(own["index"], 1);
    EXPECT_EQ(own["isLogin"], 1);
    EXPECT_EQ(own["needGetSimpleUserInfo"], false);
    EXPECT_EQ(own["activeExp"], 900);
    EXPECT_EQ(own["sign"], "你好");
    EXPECT_FALSE(own.contains("voiceFile")) << "a field UserInfo lacks stays absent";
    EXPECT_EQ(own["badgeTid"], 0);
    userdata::data().UserInfo.setBadgeId(9);
    userdata::data().BadgeList[9] = Json{{"id", 9}, {"tid", 30}, {"exp", 40}, {"breakTime", 2}};
    const Json withBadge = card::getRoleInfoByIndex(1);
    EXPECT_EQ(withBadge["badgeTid"], 30);
    EXPECT_EQ(withBadge["badgeExp"], 40);
    EXPECT_EQ(withBadge["badgeBreakTime"], 2);
    EXPECT_EQ(withBadge["badgeInfo"]["id"], 9);
}

TEST_F(profileCard_records, recordByCharacterIdTellsOwnRoleAndOtherApart) {
    userdata::data().RoleList[0] = Json{{"id", 1}, {"tid", 2}, {"charId", 0}};
    struct Case {
        const char* what;
        std::int64_t charId;
        Json expected;
    };
    const std::vector<Case> cases = {
        {"another player", 12, Json{{"masterId", 12}, {"needGetSimpleUserInfo", true}}},
        {"id 0 with a stray entry", 0, Json{{"masterId", 0}, {"needGetSimpleUserInfo", true}}},
        {"a recruited role", 55,
         Json{{"index", 55}, {"masterId", 55}, {"charId", 55}, {"roleTid", 6}, {"roleId", 8},
              {"needGetSimpleUserInfo", true}, {"badgeTid", 0}}},
        {"the player", 77,
         Json{{"index", 77}, {"roleTid", 3}, {"isLogin", 1}, {"masterId", 77},
              {"roleName", "小青"}, {"badgeTid", 0}, {"activeExp", 900}, {"sign", "你好"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json record = card::getRoleInfoByIndex2(c.charId);
        EXPECT_EQ(record.size(), c.expected.size()) << record.dump();
        for (const auto& [key, value] : c.expected.items()) {
            EXPECT_EQ(record.value(key, Json()), value) << key;
        }
    }
}

}  // namespace
