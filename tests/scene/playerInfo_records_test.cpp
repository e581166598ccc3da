// The profile records made from a player summary or the player's own character: which fields each
// builder sets, the first figure's `tid` 0 read as 1 (also in the caller's summary), the leader
// role and badge overlay, and the recruited-role test.
#include "scene/playerInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "logic/userdata.h"
#include "support/fresh_platform.h"

namespace {

namespace userdata = logic::userdata;
namespace playerInfo = scene::playerInfo;

class playerInfo_records : public support::FreshPlatform {};

// Any key in `extra` replaces the default of the same name, because `update` overwrites top-level
// values whole. The `charmExp` of 999 is there to be noticed: the builders must not copy it, so a
// record carrying 999 instead of 0 fails.
Json summary(const Json& extra = Json::object()) {
    Json s = {{"charId", 700},   {"charName", "小青"}, {"tid", 4},         {"sex", 2},
              {"activeExp", 55}, {"vipExp", 9},       {"fansCount", 3},   {"sign", "嗨"},
              {"roomId", 0},     {"isLogin", true},   {"recruitCnt", 2},  {"createTime", 1000},
              {"voiceFile", "a/b"}, {"dear", 120},    {"charmExp", 999}};
    s.update(extra);
    return s;
}

// The leader's `tid` 8, `charId` 701 and `charmExp` 77 differ from the summary's 4, 700 and 999,
// so each expectation shows which source a value came from. `update` does not merge the nested
// badge: an override of `badge` replaces it entirely, and a null is stored as null.
Json leader(const Json& extra = Json::object()) {
    Json l = {{"name", "队长"},  {"exp", 40},          {"tid", 8},
              {"charmExp", 77}, {"passiveSkillList", Json::array({1, 2})}, {"charId", 701},
              {"badge", {{"tid", 30}, {"exp", 5}, {"breakTime", 1}, {"skillLv", 2}, {"id", 9}}}};
    l.update(extra);
    return l;
}

// The comparison covers the whole object, so a key too many fails just like a wrong value. That is
// how the absence of the role, badge, intimacy and recruit count fields is checked.
TEST_F(playerInfo_records, theOwnRecordCopiesTheCharacterAndCarriesNoRoleFields) {
    userdata::data().UserInfo.record = {
        {"name", "我"},        {"id", 500},     {"charmExp", 12}, {"activeExp", 34},
        {"fansCount", 5},      {"believer", 6}, {"roomId", 8},    {"sign", "签名"},
        {"sex", 1},            {"createTime", 77}, {"recruitOpen", true}, {"voiceFile", "v"},
        {"vipExp", 3}};
    Json r = playerInfo::initSimpleUserInfo();
    EXPECT_EQ(r, (Json{{"charName", "我"},     {"charId", 500},      {"charmExp", 12},
                       {"activeExp", 34},      {"fansCount", 5},     {"believer", 6},
                       {"isLogin", 1},         {"roomId", 8},        {"sign", "签名"},
                       {"sex", 1},             {"createTime", 77},   {"recruitOpen", true},
                       {"voiceFile", "v"},     {"vipExp", 3}}));
    // A copy of values: a later change of the character leaves the record as it was.
    userdata::data().UserInfo.setCharmExp(50);
    EXPECT_EQ(r["charmExp"], 12);
}

TEST_F(playerInfo_records, anotherPlayersRecordTakesTheSummaryWithoutItsCharm) {
    // Kept as a named, non-const object because the builder takes its summary by non-const
    // reference and may write into it.
    Json s = summary();
    const Json r = playerInfo::initSimpleUserInfo(s);
    EXPECT_EQ(r, (Json{{"charName", "小青"},  {"charId", 700},     {"charmExp", 0},
                       {"activeExp", 55},     {"fansCount", 3},    {"isLogin", true},
                       {"roomId", 0},         {"sign", "嗨"},      {"sex", 2},
                       {"createTime", 1000},  {"voiceFile", "a/b"}, {"vipExp", 9},
                       {"roleName", "小青"},  {"roleExp", 0},      {"roleTid", 4},
                       {"dear", 120},         {"recruitCnt", 2},   {"badgeTid", 0}}));
    EXPECT_FALSE(r.contains("believer"));
    EXPECT_FALSE(r.contains("recruitOpen"));
}

TEST_F(playerInfo_records, theFirstFigureReadsAsOneInTheRecordAndInTheSummary) {
    struct Case {
        const char* builder;
        // This pointer type picks the overload of `initSimpleUserInfo` that takes a summary, and
        // it holds each builder to a non-const reference, which the write-back of `tid` needs.
        Json (*build)(Json&);
        Json summaryExtra;
        int roleTid;
    } cases[] = {
        {"initSimpleUserInfo", playerInfo::initSimpleUserInfo, {{"tid", 0}}, 1},
        {"initSimpleUserInfoWithInit", playerInfo::initSimpleUserInfoWithInit, {{"tid", 0}}, 1},
        // The leader's figure replaces the player's.
        {"initSimpleUserInfoWithLeader", playerInfo::initSimpleUserInfoWithLeader,
         {{"tid", 0}, {"leaderRole", leader()}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        // A fresh summary for each pass, since the builder changes `tid` in it and a shared one
        // would reach the next builder already corrected.
        Json s = summary(c.summaryExtra);
        EXPECT_EQ(c.build(s)["roleTid"], c.roleTid);
        EXPECT_EQ(s["tid"], 1) << "the caller's summary carries 1 afterwards";
    }
}

TEST_F(playerInfo_records, theLeaderOverlaysItsRoleItsBadgeAndItsCharm) {
    Json s = summary({{"leaderRole", leader()}});
    const Json r = playerInfo::initSimpleUserInfoWithLeader(s);
    EXPECT_EQ(r["roleName"], "队长");
    EXPECT_EQ(r["roleExp"], 40);
    EXPECT_EQ(r["roleTid"], 8);
    EXPECT_EQ(r["charmExp"], 77);
    EXPECT_EQ(r["rolePassiveSkill"], Json::array({1, 2}));
    EXPECT_EQ(r["leaderCharId"], 701);
    EXPECT_EQ(r["parentCharmExp"], 0);
    EXPECT_EQ(r["badgeTid"], 30);
    EXPECT_EQ(r["badgeExp"], 5);
    EXPECT_EQ(r["badgeBreakTime"], 1);
    EXPECT_EQ(r["badgeSkillLv"], 2);
    // The badge is also kept whole, so its `id` 9, which has no badge key of its own checked
    // above, can still be reached through `badgeInfo`.
    EXPECT_EQ(r["badgeInfo"], s["leaderRole"]["badge"]);
    // The base record's player fields stay.
    EXPECT_EQ(r["charId"], 700);
    EXPECT_EQ(r["dear"], 120);
}

// A null badge and an absent badge must behave alike, and a leader `charId` of 0 counts as none,
// so `leaderCharId` falls back to the player's 700.
TEST_F(playerInfo_records, aLeaderWithoutBadgeOrIdFallsBackToNoBadgeAndThePlayer) {
    const Json leaders[] = {leader({{"badge", nullptr}, {"charId", 0}}), [] {
                                // `update` can set a key but not remove one, so the absent badge
                                // needs an explicit `erase`.
                                Json l = leader({{"charId", 0}});
                                l.erase("badge");
                                return l;
                            }()};
    for (const Json& l : leaders) {
        SCOPED_TRACE(l.dump());
        Json s = summary({{"leaderRole", l}});
        const Json r = playerInfo::initSimpleUserInfoWithLeader(s);
        EXPECT_EQ(r["badgeTid"], 0);
        // Presence is tested rather than value: a key holding null would fail here too.
        for (const char* key : {"badgeExp", "badgeBreakTime", "badgeSkillLv", "badgeInfo"}) {
            EXPECT_FALSE(r.contains(key)) << key;
        }
        EXPECT_EQ(r["leaderCharId"], 700);
    }
}

// The summary does carry a leader, yet this builder ignores it: the name and figure 4 come from
// the player, and the charm is 0 rather than the leader's 77 or the summary's 999.
TEST_F(playerInfo_records, theSmallCardsRecordHasNoBadgeAndThePlayersName) {
    Json s = summary({{"leaderRole", leader()}});
    const Json r = playerInfo::initSimpleUserInfoWithInit(s);
    EXPECT_EQ(r["badgeTid"], 0);
    EXPECT_EQ(r["roleName"], "小青");
    EXPECT_EQ(r["roleTid"], 4);
    EXPECT_EQ(r["parentCharmExp"], 0);
    EXPECT_EQ(r["charmExp"], 0);
    EXPECT_FALSE(r.contains("leaderCharId"));
}

// A null summary falls through to the player's own character, hence id 500. A summary without
// `leaderRole` gives exactly the plain record, with none of the leader's keys added.
TEST_F(playerInfo_records, aMissingSummaryOrLeaderGivesTheBaseRecord) {
    userdata::data().UserInfo.record = {{"name", "我"}, {"id", 500}};
    Json none;
    EXPECT_EQ(playerInfo::initSimpleUserInfoWithLeader(none)["charId"], 500);
    EXPECT_EQ(playerInfo::initSimpleUserInfoWithInit(none)["charId"], 500);
    Json s = summary();
    // A second copy, so that neither builder sees what the other may have written into its
    // argument.
    Json base = summary();
    EXPECT_EQ(playerInfo::initSimpleUserInfoWithLeader(s), playerInfo::initSimpleUserInfo(base));
}

// The answer is the matching id itself, not a yes or no, and an empty optional means that no role
// came from that player.
TEST_F(playerInfo_records, aPlayerIsInTheTeamWhenARecruitedRoleCameFromThem) {
    EXPECT_EQ(playerInfo::checkIfInMyTeam(700), std::nullopt) << "no role recruited";
    userdata::data().RoleList[600] = {{"id", 1}, {"tid", 3}, {"charId", 600}};
    userdata::data().RoleList[700] = {{"id", 2}, {"tid", 4}, {"charId", 700}};
    EXPECT_EQ(playerInfo::checkIfInMyTeam(700), std::optional<std::int64_t>(700));
    EXPECT_EQ(playerInfo::checkIfInMyTeam(800), std::nullopt);
}

}  // namespace
