// The records that open the profile card: the player's own, a recruited role's and any other
// player's, as the builders make them from UserInfo and RoleList; and the card's layout, which
// holds every child the card drives.
#include "scene/roleinfo2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "scene/kit.h"
#include "scene/tool.h"
#include "support/screen.h"
#include "support/table_rows.h"
#include "toolFixture.h"
#include "support/room_state.h"

namespace {

namespace card = scene::roleinfo2;
namespace userdata = logic::userdata;

// Seeds the user data that the record builders read. The player has id 77, and one recruited role
// sits in RoleList under its character id 55 while its own record id is 8, so a builder that
// confuses the two ids gives a wrong roleId or masterId.
class ProfileRecords : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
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
    // The argument does not select anything here: 7 and 1 give equal records, and the index field
    // reads 1 for both.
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
    // The badge takes two steps. UserInfo names the badge by its record id 9, and BadgeList maps
    // that id to the entry. badgeTid must then be the entry's tid, 30, and not the id 9, which
    // appears only inside badgeInfo.
    userdata::data().UserInfo.setBadgeId(9);
    userdata::data().BadgeList[9] = Json{{"id", 9}, {"tid", 30}, {"exp", 40}, {"breakTime", 2}};
    const Json withBadge = card::getRoleInfoByIndex(1);
    EXPECT_EQ(withBadge["badgeTid"], 30);
    EXPECT_EQ(withBadge["badgeExp"], 40);
    EXPECT_EQ(withBadge["badgeBreakTime"], 2);
    EXPECT_EQ(withBadge["badgeInfo"]["id"], 9);
}

TEST_F(profileCard_records, recordByCharacterIdTellsOwnRoleAndOtherApart) {
    // An entry stored under key 0 would be found by a plain lookup. The id 0 case below still
    // expects the two-field record of another player, so zero has to be ruled out before RoleList
    // is consulted.
    userdata::data().RoleList[0] = Json{{"id", 1}, {"tid", 2}, {"charId", 0}};
    struct Case {
        const char* what;
        std::int64_t charId;
        Json expected;
    };
    // The passed id comes back as the index here: the player's record has index 77, where
    // getRoleInfoByIndex gives 1. A stranger's record holds just the id and the flag that asks for
    // the summary.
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
        // The size check catches extra fields, which the loop over the expected keys would not
        // notice. A missing key reads as null in that loop, so it fails under its own name instead
        // of throwing.
        EXPECT_EQ(record.size(), c.expected.size()) << record.dump();
        for (const auto& [key, value] : c.expected.items()) {
            EXPECT_EQ(record.value(key, Json()), value) << key;
        }
    }
}

TEST_F(profileCard_records, kindOfPersonGoesByTheShownIdAndZeroIsNeverARole) {
    userdata::data().RoleList[0] = Json{{"id", 1}, {"charId", 0}};
    struct Case {
        const char* what;
        Json record;
        card::PersonKind kind;
        int height;
    };
    // masterId is looked at before charId: the record with masterId 77 and charId 55 is the
    // player's own, although 55 is a recruited role. charId counts when masterId is absent.
    const std::vector<Case> cases = {
        {"a recruited role by masterId", Json{{"masterId", 55}}, card::PersonKind::recruitedRole,
         260},
        {"by charId without masterId", Json{{"charId", 55}}, card::PersonKind::recruitedRole, 260},
        {"the player", Json{{"masterId", 77}, {"charId", 55}}, card::PersonKind::own, 110},
        {"another player", Json{{"masterId", 12}}, card::PersonKind::other, 100},
        {"id 0 with a stray entry", Json{{"masterId", 0}}, card::PersonKind::other, 100},
        {"no id", Json::object(), card::PersonKind::other, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(card::personKind(c.record), c.kind);
        EXPECT_EQ(card::showHeight(card::personKind(c.record)), c.height);
    }
}

TEST_F(profileCard_records, giftIntimacyCountsTheRoomGuardsBonusForGiftsToTheOwner) {
    namespace gt = common::template_::data::gametemplate;
    // The registry gets a single item row, so item 50 is worth 7 and item 51 has no row, which the
    // last case needs.
    gt::Registry registry;
    registry.add(support::tableFromObjects(common::template_::data::item::schema(),
                                           Json::array({{{"id", 50}, {"dear", 7}}})));
    gt::adopt(std::move(registry));
    const Json gift = {{"charId", 77}, {"giftId", 50}, {"num", 3}};
    // This runs before currentRoom is set, so it gives the plain product: 7 for each of 3 items is
    // 21.
    EXPECT_EQ(card::giftDear(gift), 21) << "not in a room";
    userdata::data().currentRoom = support::roomWithId(900);
    // The seat is keyed by the giver's character id, 77. The room's id, 900, is also the target id
    // that counts as its owner.
    userdata::data().currentRoom->guardList[77] = {1, 77, "守护者", 0};
    struct Case {
        const char* what;
        Json extra;
        std::int64_t dear;
    };
    // With the bonus, 21 becomes 25. It applies when the giver holds a seat and the target is
    // either absent or the owner. Target 12 or giver 78 falls back to 21, and an item without a
    // row is worth 0 even for a guard.
    const std::vector<Case> cases = {
        {"to a role, giver guarding", Json::object(), 25},
        {"to the owner, giver guarding", Json{{"targetCharId", 900}}, 25},
        {"to someone else in the room", Json{{"targetCharId", 12}}, 21},
        {"giver not guarding", Json{{"charId", 78}}, 21},
        {"an item without a row", Json{{"giftId", 51}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json record = gift;
        // The case's fields are merged over a copy, so the base gift stays unchanged for the next
        // case. An empty object leaves the copy as it was.
        record.update(c.extra);
        EXPECT_EQ(card::giftDear(record), c.dear);
    }
    // Assigning a whole new map drops seat 77 while the room stays open. The bonus must follow the
    // seats at the time of the call, so a result kept from the earlier calls would fail here.
    userdata::data().currentRoom->guardList = {{78, {2, 78, "另一位", 0}}};
    EXPECT_EQ(card::giftDear(gift), 21) << "the seats changed hands";
}

TEST_F(profileCard_records, aGiftCountsOnlyForThePersonItGoesTo) {
    // The arguments are the gift, the person shown and, if there is one, the person the open gift
    // panel belongs to. The panel matters only when the gift names no target, and with neither of
    // them the gift is not counted.
    EXPECT_TRUE(card::giftGoesTo(Json{{"targetCharId", 55}}, 55, std::nullopt));
    EXPECT_FALSE(card::giftGoesTo(Json{{"targetCharId", 56}}, 55, 55)) << "the target decides";
    EXPECT_TRUE(card::giftGoesTo(Json::object(), 55, 55)) << "the card's own gift panel";
    EXPECT_FALSE(card::giftGoesTo(Json::object(), 55, 56));
    EXPECT_FALSE(card::giftGoesTo(Json::object(), 55, std::nullopt));
}

class DearFixture : public support::ScreenPlatform {
protected:
    // These tests read the packaged tables, so a failed load ends the set-up with the loader's
    // message, before the rows are looked up.
    void SetUp() override {
        ScreenPlatform::SetUp();
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    }
};
using profileCard_dear = DearFixture;

TEST_F(profileCard_dear, lastLevelFillsTheBarAndTheLimitIsTheTableLength) {
    const auto* last = common::template_::gamedata::row("dear", 150);
    ASSERT_TRUE(last);
    // Both the exact threshold of level 150 and a value 5000 above it must give level 150 and a
    // full bar: past the last row there is no next level to measure against.
    for (const std::int64_t dear : {last->integer("exp"), last->integer("exp") + 5000}) {
        SCOPED_TRACE(dear);
        const card::DearPanel panel = card::dearPanel(dear);
        EXPECT_EQ(panel.lv, 150);
        EXPECT_DOUBLE_EQ(panel.percent, 100);
        EXPECT_EQ(panel.limit, "/150");
    }
    // At zero the level is already 1, not 0, and the bar is not full.
    const card::DearPanel first = card::dearPanel(0);
    EXPECT_EQ(first.lv, 1);
    EXPECT_LT(first.percent, 100);
}

TEST_F(profileCard_records, namesTakeTheFirstPresentFieldAndTheIdOfThePerson) {
    // The order is name, charName, roleName. A name that is present but null gives an empty
    // string.
    EXPECT_EQ(card::shownName(Json{{"charName", "乙"}, {"roleName", "丙"}}), "乙");
    EXPECT_EQ(card::shownName(Json{{"name", "甲"}, {"charName", "乙"}}), "甲");
    EXPECT_EQ(card::shownName(Json{{"roleName", "丙"}}), "丙");
    EXPECT_EQ(card::shownName(Json{{"name", nullptr}}), "");
    // charId wins over masterId for the printed id, the reverse of the order personKind uses.
    // masterId serves when charId is missing.
    EXPECT_EQ(card::nameWithId("乙", Json{{"charId", 5}, {"masterId", 6}}), "乙  [id:5]");
    EXPECT_EQ(card::nameWithId("小青", Json{{"masterId", 77}}), "小青  [id:77]");
}

TEST_F(profileCard_dear, blessingLineComesFromTheTemplatesSingleBuff) {
    const auto* buff = common::template_::gamedata::row("buff", 3001);
    ASSERT_TRUE(buff);
    const std::string first = buff->text("name") + "：" + buff->text("description");
    // There are three outcomes to keep apart: a line of text, an empty string when the record has
    // no tid, and no value when the template's singleBuff is 0. The last leaves the label
    // untouched, while the empty string clears it.
    EXPECT_EQ(card::blessingText(Json{{"tid", 1}}), first);
    EXPECT_EQ(card::blessingText(Json{{"tid", 999}}), first) << "template 1 for a missing row";
    EXPECT_EQ(card::blessingText(Json{{"charId", 5}}), "") << "no tid";
    // Checks the packaged row first, since the next expectation means something only while role 11
    // has no buff.
    ASSERT_EQ(common::template_::gamedata::row("role", 11)->integer("singleBuff"), 0);
    EXPECT_EQ(card::blessingText(Json{{"tid", 11}}), std::nullopt) << "the label keeps its text";
}

TEST_F(profileCard_records, blessingRollMovesLeftAndReentersAtTheRightEdge) {
    struct Case {
        double x, expected;
    };
    // A label 300 wide in a frame 200 wide.
    for (const Case& c : std::vector<Case>{{200, 198}, {0, -2}, {-300, -302}, {-302, 200},
                                           {201, 200}}) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(card::rollStep(c.x, 300, 200), c.expected);
    }
}

class ProfileLayout : public support::ToolFixture {};
using profileCard_layout = ProfileLayout;

TEST_F(profileCard_layout, holdsEveryChildTheCardDrives) {
    // Must exist before the widget is loaded, so that whatever the loading prints is captured for
    // the last check.
    platform::engine::CapturedLines printed;
    scene::tool::WidgetDesc tree = scene::tool::WidgetDesc::root();
    const platform::engine::NodePtr group = scene::tool::loadWidget("tavo/roleinfo2", tree);
    ASSERT_TRUE(group);
    const platform::engine::NodePtr root = scene::kit::findDescendant(group, "roleinfo2_root");
    ASSERT_TRUE(root);
    const std::vector<std::string> paths = {
        "pageview", "role_tmp/pic", "back_btn", "recorder_bg/loadingBar",
        "des_layout/bg1", "des_layout/bg2", "des_layout/bg3",
        "des_layout/player_layout/progressBg/progressBar", "des_layout/player_layout/panel",
        "des_layout/player_layout/btn_diamond", "des_layout/dear_layout/img_lv/atlas_2",
        "des_layout/dear_layout/dearProgressBg/progressBar", "des_layout/dear_layout/btn_friend",
        "des_layout/lv_layout/lb_lv", "des_layout/mohun_layout/wish_4/label",
        "des_layout/mohun_layout/layout/label", "des_layout/mohun_layout/btn",
        "des_layout/btn_layout/btn_guanzhu", "des_layout/img_bg/img_offline",
        "des_layout/img_bg/btn_record", "des_layout/skill_layout/progressBg/btn_dianchi",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        platform::engine::NodePtr node = root;
        std::size_t from = 0;
        // Walks the path one name at a time. For "role_tmp/pic", 12 characters long, the slash is
        // at 8, so the first name is role_tmp and from becomes 9. No slash follows, so the end is
        // taken as 12, pic is looked up and from becomes 13, which ends the loop. A missing child
        // leaves node null and stops the walk early.
        while (node && from <= path.size()) {
            const std::size_t slash = std::min(path.find('/', from), path.size());
            node = scene::tool::findChild(node, path.substr(from, slash - from));
            from = slash + 1;
        }
        EXPECT_TRUE(node);
    }
    EXPECT_TRUE(printed.lines().empty()) << printed.joined();
}

}  // namespace
