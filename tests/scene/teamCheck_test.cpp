// The team check over a small badge table and a few held badges and stones: what it mends in a
// team record, what marks the team (and so sends it at once), and what it leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "logic/userdata.h"
#include "scene/teamGroup2.h"
#include "support/screen.h"
#include "support/table_rows.h"

namespace {

namespace tmpl = common::template_;
namespace editor = scene::teamGroup2;
using logic::userdata::data;

// Templates 1 and 2 may stand in a team, 3 is strengthening material. Held: badges 11 and 12
// (template 1), 13 (template 2), 14 (template 3), 15 (a template without a row); stones 71, 72.
class TeamCheck : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        // The registry is built with the badge table alone and then adopted, so the check finds no
        // other badge templates than these three.
        tmpl::data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::badge::schema()),
            Json::array({{{"id", 1}, {"badgeType", 1}, {"growID", "50,1"}},
                         {{"id", 2}, {"badgeType", 1}, {"growID", "50,1"}},
                         {{"id", 3}, {"badgeType", 2}, {"growID", "50,1"}}})));
        tmpl::data::gametemplate::adopt(std::move(registry));
        own(11, 1);
        own(12, 1);
        own(13, 2);
        own(14, 3);
        // Template 99 has no row in the table above, so this badge is held and yet cannot be
        // judged fit for a team.
        own(15, 99);
        data().stoneList = {{71, 1}, {72, 1}};
    }
    static void own(std::int64_t id, std::int64_t tid) {
        data().BadgeList[id] = Json{{"id", id}, {"tid", tid}, {"exp", 0}};
    }
    // Gives each message as its name and arguments and empties the list, so the next call reports
    // only what was sent since.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            out.push_back(envelope.value("functionName", "") + " " +
                          envelope.value("parameters", Json::array()).dump());
        }
        host().sent.clear();
        return out;
    }
};

using teamCheck_mending = TeamCheck;
using teamCheck_records = TeamCheck;

TEST_F(teamCheck_mending, eachFaultIsMendedAndMarksTheTeam) {
    struct Case {
        const char* what;
        Json team;
        Json badges;  // after the check
        Json stones;  // after the check (null: the record has none)
        bool marked;
    };
    const Json roles = {501, 0};
    // Bad entries become 0 in their own slot and the others do not move up: {15, 11, 0, 0} turns
    // into {0, 11, 0, 0}. An id written as text is kept as a number but still counts as a change.
    // Filling comes after the mending: {16, 14, 0, 0} is first emptied, and then badge 11 goes
    // into slot 1.
    const Case cases[] = {
        {"a sound team", Json{{"badgeList", {11, 13, 0, 0}}, {"stoneList", {71, 0}}},
         {11, 13, 0, 0}, {71, 0}, false},
        {"a sold badge in slot 3", Json{{"badgeList", {11, 12, 16, 0}}}, {11, 12, 0, 0}, nullptr,
         true},
        {"material in a slot", Json{{"badgeList", {11, 14, 0, 0}}}, {11, 0, 0, 0}, nullptr, true},
        {"a badge whose template has no row", Json{{"badgeList", {15, 11, 0, 0}}},
         {0, 11, 0, 0}, nullptr, true},
        {"a null entry", Json{{"badgeList", {11, nullptr, 0, 0}}}, {11, 0, 0, 0}, nullptr, true},
        {"an entry that is no whole number", Json{{"badgeList", {11, 12.5, "x", Json::object()}}},
         {11, 0, 0, 0}, nullptr, true},
        {"an id written as text", Json{{"badgeList", {"12", 0, 0, 0}}}, {12, 0, 0, 0}, nullptr,
         true},
        {"a stone not owned", Json{{"badgeList", {11, 0, 0, 0}}, {"stoneList", {71, 73}}},
         {11, 0, 0, 0}, {71, 0}, true},
        {"a null stone", Json{{"badgeList", {11, 0, 0, 0}}, {"stoneList", {nullptr, 72}}},
         {11, 0, 0, 0}, {0, 72}, true},
        {"an empty team takes the first team badge", Json{{"badgeList", {0, 0, 0, 0}}},
         {11, 0, 0, 0}, nullptr, true},
        {"emptied by the check, then filled", Json{{"badgeList", {16, 14, 0, 0}}},
         {11, 0, 0, 0}, nullptr, true},
    };
    for (const Case& c : cases) {
        // The check works on the record it is given, so each case uses a copy and the table keeps
        // its input for comparison.
        Json team = c.team;
        team["roleList"] = roles;
        team["slaveRoleId"] = 501;
        // The return value says whether the team was marked, and that must agree with whether a
        // message went out.
        EXPECT_EQ(editor::checkTeamListLegal(3, team), c.marked) << c.what;
        EXPECT_EQ(team["badgeList"], c.badges) << c.what;
        // A record without stones reads as null here, so this also shows that the check adds no
        // stone list of its own.
        EXPECT_EQ(team.value("stoneList", Json()), c.stones) << c.what;
        EXPECT_EQ(team["roleList"], roles) << c.what << ": blessing roles untouched";
        EXPECT_EQ(team["slaveRoleId"], 501) << c.what;
        // For the sold badge this is updateTeam [3,[11,12,0,0],[501,0]]. A fault in the stones
        // alone sends the same kind of message, with badges and roles only.
        const std::vector<std::string> sent =
            c.marked ? std::vector<std::string>{"updateTeam [3," + c.badges.dump() + "," +
                                                roles.dump() + "]"}
                     : std::vector<std::string>{};
        EXPECT_EQ(takeSent(), sent) << c.what << ": the stones are never sent";
    }
}

TEST_F(teamCheck_mending, anEmptyTeamStaysEmptyWithoutATeamBadge) {
    // With 11 to 13 gone, only 14 (material) and 15 (no template row) are held, and neither may be
    // used to fill the team.
    data().BadgeList.erase(11);
    data().BadgeList.erase(12);
    data().BadgeList.erase(13);
    Json team = {{"badgeList", {0, 0, 0, 0}}, {"roleList", {0, 0}}};
    // An empty team that cannot be filled is unchanged, so it is not marked and nothing is sent.
    EXPECT_FALSE(editor::checkTeamListLegal(2, team));
    EXPECT_EQ(team["badgeList"], Json({0, 0, 0, 0}));
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

TEST_F(teamCheck_records, recordsWithoutABadgeListAreLeftAsTheyAre) {
    // Null, a number, a list, an object without badges, and badges given as text: none of them
    // offers a list that could be mended.
    const Json records[] = {Json(), Json(5), Json::array({11}), Json{{"roleList", {501, 0}}},
                            Json{{"badgeList", "11,12"}}};
    for (const Json& record : records) {
        Json team = record;
        EXPECT_FALSE(editor::checkTeamListLegal(1, team)) << record.dump();
        // The record must stay the same in kind too: null must not become an object merely because
        // a key was looked up in it.
        EXPECT_EQ(team, record);
    }
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

TEST_F(teamCheck_records, byNumberTheHeldRecordIsMendedInPlace) {
    // Badge 16 is not held, so slot 1 is emptied, while 11 stays in slot 2 and no other badge is
    // filled in.
    data().newTeamList[4] = {{"badgeList", {16, 11, 0, 0}}, {"roleList", {0, 0}}};
    EXPECT_TRUE(editor::checkTeamListLegal(4));
    EXPECT_EQ(data().newTeamList[4]["badgeList"], Json({0, 11, 0, 0}));
    EXPECT_EQ(takeSent(), std::vector<std::string>{"updateTeam [4,[0,11,0,0],[0,0]]"});
    // A team the player state does not hold: nothing, and no record made.
    EXPECT_FALSE(editor::checkTeamListLegal(6));
    // Asked with contains because operator[] would itself create the record, as the assignment to
    // team 4 above does.
    EXPECT_FALSE(data().newTeamList.contains(6));
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

}  // namespace
