// The arena's set-up: the sides built from the start record, the battle's switches and hooks,
// and the start records it refuses.
#include <gtest/gtest.h>

#include "battle/arenaFixture.h"
#include "battle/pvp.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace pvp = battle::pvp;
using support::arenaStart;
using support::badgeRecord;
using support::sideRecord;

namespace {

class pvp_start : public support::ArenaFixture {};

TEST_F(pvp_start, badgesArePackedAndEmptyBlessingSlotsSkipped) {
    // The gaps lie in the middle of the badges and at the front of the blessings. The first badge
    // has id 1 but tid 2, so a mix-up of the two shows in the checks below.
    const Json self = sideRecord({badgeRecord(1, 2, 100), std::nullopt, badgeRecord(3, 3, 100)},
                                 Json::array({Json(), Json{{"tid", 1}, {"charId", 5}}}));
    std::vector<battle::role::animEntry> anims;
    const auto data = pvp::resloveTeam(self, anims);
    ASSERT_TRUE(data);
    // Asserted, not just expected, because the next lines read through both members.
    ASSERT_TRUE(data->members[0] && data->members[1]);
    EXPECT_EQ((*data->members[0])["badge"]["id"], 1);
    EXPECT_EQ((*data->members[1])["badge"]["id"], 3);
    EXPECT_FALSE(data->members[2] || data->members[3]);
    // Unlike the four member places, this list holds real records only. The blessing with charId 5
    // therefore moves from index 1 to index 0.
    ASSERT_EQ(data->slaveList.size(), 1u);
    EXPECT_EQ(data->slaveList[0]["charId"], 5);
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_EQ(anims[0].type, 1);
    // The entry carries the badge's tid, 2, and not its id, 1.
    EXPECT_EQ(anims[0].id, 2);
    EXPECT_EQ(anims[1].id, 3);

    // The same side once more through a whole start, to show that the packed order reaches the
    // fighters' slots.
    auto bf = pvp::startPvpBattle(
        arenaStart(self, sideRecord({badgeRecord(9, 1, 100)})), false);
    ASSERT_TRUE(bf);
    // Slots 1 and 3 fight as 1 and 2.
    ASSERT_NE(battle::role::slot(bf->team1, 1), nullptr);
    ASSERT_NE(battle::role::slot(bf->team1, 2), nullptr);
    EXPECT_EQ(battle::role::slot(bf->team1, 1)->id, 1);
    EXPECT_EQ(battle::role::slot(bf->team1, 2)->id, 3);
    EXPECT_EQ(battle::role::slot(bf->team1, 3), nullptr);
    EXPECT_EQ(bf->team1.slaveList.size(), 1u);
    EXPECT_EQ(bf->original.animList.size(), 3u);  // one per badge of both sides
}

TEST_F(pvp_start, theBattleIsSetUpForTheArena) {
    // Both records have to be in place before the start, which takes them into the battle's arena
    // record.
    pvp::team1() = Json{{"name", "me"}};
    pvp::team2() = Json{{"name", "them"}};
    auto bf = pvp::startPvpBattle(arenaStart(sideRecord({badgeRecord(1, 1, 100)}),
                                             sideRecord({badgeRecord(2, 2, 100)}), 41),
                                  false);
    ASSERT_TRUE(bf);
    EXPECT_EQ(bf->normalBgm, "01");
    EXPECT_EQ(bf->sceneMap, "0");
    const pvp::arenaInfo* arena = pvp::arenaOf(*bf);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->pvpId, 41);
    // Nothing is won or reported yet; succeed becomes 1 only for a battle that side 1 wins.
    EXPECT_EQ(arena->succeed, 0);
    EXPECT_FALSE(arena->reported);
    EXPECT_EQ(arena->team1, Json({{"name", "me"}}));
    EXPECT_EQ(arena->team2, Json({{"name", "them"}}));
    EXPECT_EQ(bf->selfTeamId, 1);
    EXPECT_EQ(bf->actionTeam, &bf->team2);  // so that the first turn goes to side 1
    EXPECT_TRUE(bf->actionRound);
    EXPECT_TRUE(bf->superTimeCounter);
    EXPECT_FALSE(bf->noExit);
    EXPECT_TRUE(bf->noAuto);
    // Left empty here, whereas the campaign's start fills this hook in.
    EXPECT_FALSE(bf->netSender);
    EXPECT_TRUE(bf->autoFunc && bf->endRoundHandler && bf->battleEndCallBack &&
                bf->leaveSceneCallBack);
    // The arena's HP factor applies: 100 base HP is more in the arena.
    EXPECT_GT(battle::role::slot(bf->team1, 1)->hp, 100);
}

TEST_F(pvp_start, recordsThatDoNotCheckStartNoBattle) {
    const Json good = sideRecord({badgeRecord(1, 1, 100)});
    // Builds a new record on each call, so one case's change cannot leak into another. It replaces
    // a whole field: a new self drops everything the good side held.
    const auto with = [&](const char* field, Json value) {
        Json info = arenaStart(good, good);
        info[field] = std::move(value);
        return info;
    };
    // Kept apart from with(), since a field set to null would still be present in the record.
    const auto without = [&](const char* field) {
        Json info = arenaStart(good, good);
        info.erase(field);
        return info;
    };
    struct Case {
        const char* name;
        Json info;
        const char* printed;
    };
    // An array has no named fields, so it is reported as lacking a pvpId. The last two records
    // have the right form and fail only when the sides are built, hence the general battle refused
    // line.
    const Case cases[] = {
        {"not a record", Json::array(), "no pvpId"},
        {"no pvpId", without("pvpId"), "no pvpId"},
        {"pvpId of another kind", with("pvpId", Json::array()), "no pvpId"},
        {"no sequence", without("battleRandomQue"), "battleRandomQue"},
        {"an empty sequence", with("battleRandomQue", Json::array()), "battleRandomQue"},
        {"no opponent", without("oppo"), "a side does not check"},
        {"badges not a list", with("self", Json{{"badge", 3}}), "four slots"},
        {"five badge slots", with("self", Json{{"badge", Json::array({Json(), Json(), Json(),
                                                                       Json(), Json()})}}),
         "four slots"},
        {"a badge slot holding a number", with("self", Json{{"badge", Json::array({7})}}),
         "no badge record"},
        {"a blessing slot holding a text",
         with("self", sideRecord({badgeRecord(1, 1, 100)}, Json::array({"x"}))),
         "no role record"},
        {"an unknown badge template", with("oppo", sideRecord({badgeRecord(2, 999, 100)})),
         "battle refused"},
        {"a side without badges", with("oppo", sideRecord({})), "battle refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case only, so that each printed text has to come from its own start.
        platform::engine::CapturedLines printed;
        EXPECT_EQ(pvp::startPvpBattle(c.info, false), nullptr);
        EXPECT_TRUE(printed.contains(c.printed)) << printed.joined();
    }
}

TEST_F(pvp_start, theStartOpensTheBattleView) {
    std::vector<std::shared_ptr<core::battleField>> shown;
    // The list holds a share of each battle shown, which keeps it alive for the checks after the
    // frame has run.
    core::setBattleView([&](const std::shared_ptr<core::battleField>& bf) { shown.push_back(bf); });
    pvp::onStartPvpBattle(arenaStart(sideRecord({badgeRecord(1, 1, 100)}),
                                     sideRecord({badgeRecord(2, 2, 100)})),
                          Json());
    EXPECT_TRUE(shown.empty());  // the view opens on the next tick, after the hooks are in
    // Runs the one tick the opening waits for; without it the list would still be empty at the
    // next check.
    frames(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->needView);
    ASSERT_NE(pvp::arenaOf(*shown[0]), nullptr);
    // 77 is the pvpId that arenaStart fills in when the caller gives none; the set-up case above
    // passes 41 instead.
    EXPECT_EQ(pvp::arenaOf(*shown[0])->pvpId, 77);
}

}  // namespace
