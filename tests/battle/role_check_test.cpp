// The side descriptions that come from outside: what refuses a battle before anything is built or
// drawn, and a battle built headless from a start record.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "battle/battleTables.h"
#include "battle/core.h"
#include "battle/coreFixture.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace role = battle::role;
using support::badgeEntry;
using support::monsterEntry;
using support::sideOf;

namespace {

using role_check = support::BattleFixture;

Json with(Json entry, const char* field, Json value) {
    entry[field] = std::move(value);
    return entry;
}
Json badgeWith(const char* field, Json value) {
    Json entry = badgeEntry(5, 1, 10);
    entry["badge"][field] = std::move(value);
    return entry;
}

// A badge member whose id is written as a number with a fraction part of 0.
Json badgeWithId(double id) {
    Json entry = badgeEntry(6, 1, 10);
    entry["badge"]["id"] = id;
    return entry;
}

TEST_F(role_check, refusedDescriptionsNameSideSlotAndId) {
    struct Case {
        const char* name;
        role::teamData side1;
        role::teamData side2;
        const char* error;
    };
    role::teamData withGoddess = sideOf({badgeEntry(5, 1, 10)});
    withGoddess.slaveList = {
        Json{{"tid", 1}, {"equipList", Json::array({Json{{"tid", 3}, {"lv", 1.5}}})}}};
    const Case cases[] = {
        {"an unknown badge template", sideOf({badgeWith("tid", 404)}),
         sideOf({monsterEntry(2001, 5)}),
         "side 1 slot 1: badge 5 names template 404, which has no row"},
        {"an unknown monster", sideOf({badgeEntry(5, 1, 10)}),
         sideOf({std::nullopt, monsterEntry(2999, 5)}), "side 2 slot 2: monster 2999 has no row"},
        {"an unknown anim", sideOf({std::nullopt, std::nullopt, badgeEntry(5, 8, 10)}),
         sideOf({monsterEntry(2001, 5)}),
         "side 1 slot 3: badge template 8 names anim 777, which has no row"},
        {"a side without fighters", sideOf({badgeEntry(5, 1, 10)}), sideOf({}),
         "side 2 has no fighters"},
        {"a level that is not whole", sideOf({badgeEntry(5, 1, 10)}),
         sideOf({with(monsterEntry(2001, 5), "lv", 1.5)}), "side 2 slot 1: lv 1.5 is not a whole"},
        {"a level out of range", sideOf({badgeEntry(5, 1, 10)}),
         sideOf({with(monsterEntry(2001, 5), "lv", 0)}), "side 2 slot 1: lv 0 lies outside 1"},
        {"a text for a number", sideOf({badgeWith("exp", "lots")}), sideOf({monsterEntry(2001, 5)}),
         "side 1 slot 1: exp \"lots\" is not a whole number"},
        {"a negative bonus", sideOf({badgeWith("hpAdd", -5)}), sideOf({monsterEntry(2001, 5)}),
         "side 1 slot 1: hpAdd -5 lies outside"},
        {"a starting HP below -1", sideOf({with(badgeEntry(5, 1, 10), "initHp", -2)}),
         sideOf({monsterEntry(2001, 5)}), "side 1 slot 1: initHp -2 lies outside"},
        {"a badge member without its record", sideOf({Json{{"initHp", 3}}}),
         sideOf({monsterEntry(2001, 5)}),
         "side 1 slot 1: the badge member carries no badge record"},
        {"a member that is no record", sideOf({Json(7)}), sideOf({monsterEntry(2001, 5)}),
         "side 1 slot 1: the member entry is not a record"},
        {"an equipment slot that is no id", sideOf({badgeWith("equipList", Json::array({"x"}))}),
         sideOf({monsterEntry(2001, 5)}), "side 1 slot 1: equipment slot \"x\" is not"},
        {"a wish level that is not whole", withGoddess, sideOf({monsterEntry(2001, 5)}),
         "side 1 goddess 1: lv 1.5 is not a whole number"},
        {"a monster id that a badge holds", sideOf({badgeEntry(5, 1, 10)}),
         sideOf({with(monsterEntry(2001, 5), "id", 5)}),
         "side 2 slot 1: id 5 is held by side 1 slot 1 as well"},
        {"two monsters of one id", sideOf({badgeEntry(5, 1, 10)}),
         sideOf({with(monsterEntry(2001, 5), "id", -4), with(monsterEntry(2001, 5), "id", -4)}),
         "side 2 slot 2: id -4 is held by side 2 slot 1 as well"},
        {"a badge id written 101 and 101.0", sideOf({badgeEntry(101, 1, 10), badgeWithId(101.0)}),
         sideOf({monsterEntry(2001, 5)}), "side 1 slot 2: id 101 is held by side 1 slot 1 as well"},
        {"a monster id of 5.0 that a badge holds", sideOf({badgeEntry(5, 1, 10)}),
         sideOf({with(monsterEntry(2001, 5), "id", 5.0)}),
         "side 2 slot 1: id 5 is held by side 1 slot 1 as well"},
        {"a monster id of 0", sideOf({badgeEntry(5, 1, 10)}),
         sideOf({with(monsterEntry(2001, 5), "id", 0)}), "side 2 slot 1: id 0 is no fighter id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle::random::Sequence seq = support::fixedSequence();
        platform::engine::CapturedLines out;
        EXPECT_EQ(core::init(std::nullopt, {c.side1, c.side2}, 1, false, {}, {},
                             std::move(seq)),
                  nullptr);
        EXPECT_TRUE(out.contains(std::string("battle refused: ") + c.error)) << out.joined();
        EXPECT_EQ(seq.useCnt, 0);  // nothing drawn, and the sequence is still the mode's
        EXPECT_FALSE(seq.sequence.empty());
    }
}

// The id an entry gives: a monster's own, a badge member's badge id; the flag, the id and the badge
// may stand in any order, and only a true flag makes the entry a monster.
TEST_F(role_check, theGivenIdIsTheMonstersOwnOrTheBadgesWhateverTheOrderOfTheFields) {
    struct Case {
        const char* what;
        Json entry;
        std::optional<int64_t> id;
    };
    const Json badge{{"id", 41}, {"tid", 1}};
    const Case cases[] = {
        {"a monster with its id", Json{{"isMonster", true}, {"tid", 2001}, {"id", -3}}, -3},
        {"a monster's id before its flag", Json{{"id", 12}, {"tid", 2001}, {"isMonster", true}},
         12},
        {"a monster's id of 4.0", Json{{"isMonster", true}, {"id", 4.0}}, 4},
        {"a monster without an id", Json{{"isMonster", true}, {"tid", 2001}}, std::nullopt},
        {"a monster that carries a badge too", Json{{"badge", badge}, {"isMonster", true}},
         std::nullopt},
        {"a badge member", Json{{"badge", badge}}, 41},
        {"a badge member's own id is not the fighter's", Json{{"id", 9}, {"badge", badge}}, 41},
        {"a false flag", Json{{"isMonster", false}, {"id", 9}, {"badge", badge}}, 41},
        {"a flag that is no boolean", Json{{"isMonster", "true"}, {"id", 9}}, std::nullopt},
        {"a badge that is no record", Json{{"badge", 41}}, std::nullopt},
        {"an entry that is no record", Json::array({41}), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(role::givenFighterId(c.entry), c.id) << c.what;
}

// A counted monster id never takes an id that an entry of the battle gives: slot 1 brings -3, the
// counter would give slot 2 -3 as well and moves on to -4.
TEST_F(role_check, theMonsterCounterSkipsIdsInUse) {
    auto bf = support::makeBattle(
        sideOf({badgeEntry(5, 1, 10)}),
        sideOf({with(monsterEntry(2001, 5), "id", -3), monsterEntry(2001, 5),
                monsterEntry(2001, 5)}));
    ASSERT_NE(bf, nullptr);
    std::vector<int64_t> ids;
    for (int i = 1; i <= 3; ++i) ids.push_back(role::slot(bf->team2, i)->id);
    EXPECT_EQ(ids, (std::vector<int64_t>{-3, -4, -5}));
    EXPECT_EQ(bf->roleMap.size(), 4u);
    // A new wave's counted ids pass over the ids its entries give, and over the fighters in play.
    ASSERT_TRUE(core::swapTeam(
        *bf, 2, sideOf({monsterEntry(2001, 5), with(monsterEntry(2001, 5), "id", -7)})));
    EXPECT_EQ(role::slot(bf->team2, 1)->id, -6);
    EXPECT_EQ(role::slot(bf->team2, 2)->id, -7);
    ASSERT_TRUE(core::swapTeam(
        *bf, 2, sideOf({with(monsterEntry(2001, 5), "id", -9), monsterEntry(2001, 5)})));
    EXPECT_EQ(role::slot(bf->team2, 1)->id, -9);
    EXPECT_EQ(role::slot(bf->team2, 2)->id, -10);  // -9 is given, so the counter skips it
}

TEST_F(role_check, aRefusedWaveLeavesTheSideAsItWas) {
    auto bf = support::makeBattle(sideOf({badgeEntry(5, 1, 10)}), sideOf({monsterEntry(2001, 5)}));
    platform::engine::CapturedLines out;
    EXPECT_FALSE(core::swapTeam(*bf, 2, sideOf({monsterEntry(2999, 5)})));
    EXPECT_TRUE(out.contains("new wave refused: side 2 slot 1: monster 2999 has no row"));
    EXPECT_EQ(bf->roleMap.count(-2), 1u);
    EXPECT_EQ(battle::role::slot(bf->team2, 1)->tid, 2001);
}

// A wave as monsters named by template and levels, and as the member entries describing them.
std::pair<role::monsterSide, std::vector<std::optional<Json>>> bothWays(
    const std::vector<role::monsterSpec>& wave) {
    role::monsterSide side;
    std::vector<std::optional<Json>> entries;
    for (const role::monsterSpec& monster : wave) {
        side.members[side.count++] = monster;
        entries.push_back(Json{{"isMonster", true}, {"tid", monster.tid}, {"lv", monster.lv},
                               {"lv2", monster.lv2}, {"limitGod", monster.limitGod}});
    }
    return {side, entries};
}

// A wave of monsters named by template and levels alone is built without its description only
// when that description would pass the check: whatever the check refuses goes the described way,
// which names the fault.
TEST_F(role_check, aPlainWavePassesExactlyWhenItsDescriptionChecks) {
    constexpr int64_t past = (int64_t{1} << 53) + 1;
    const std::vector<std::vector<role::monsterSpec>> waves{
        {{2001, 1, 5, 0}, {2002, 9999, 9999, 100}},
        {},                    // no fighters
        {{2001, 0, 5, 0}},     // level below 1
        {{2001, 10000, 5, 0}}, // level past the largest
        {{2001, 1, 0, 0}},     // second level below 1
        {{2001, 1, 10000, 0}},
        {{2001, 1, 5, -1}},  // a gold cap below 0
        {{2001, 1, 5, past}},
        {{2001, 1, 5, 0}, {2999, 1, 5, 0}},  // a monster without a row
        {{past, 1, 5, 0}},
    };
    for (const std::vector<role::monsterSpec>& wave : waves) {
        const auto [side, entries] = bothWays(wave);
        platform::engine::CapturedLines quiet;
        const std::optional<std::string> refusal = role::checkTeamData(sideOf(entries), 2);
        EXPECT_EQ(role::monsterSidePasses(side), !refusal) << refusal.value_or("passes");
    }
}

// Built either way, a wave's fighters are the same: ids counted past the ids in use (-5 is given
// by the start's own entry), levels, attributes, slots and gold caps.
TEST_F(role_check, aPlainWaveIsBuiltAsItsDescription) {
    const auto start = [] {
        return support::makeBattle(
            sideOf({badgeEntry(5, 1, 10)}),
            sideOf({monsterEntry(2001, 5), with(monsterEntry(2001, 5), "id", -5)}));
    };
    auto described = start();
    auto plain = start();
    ASSERT_NE(described, nullptr);
    ASSERT_NE(plain, nullptr);
    const std::vector<role::monsterSpec> wave{{2001, 3, 5, 40}, {2002, 1, 2, 0}, {2003, 7, 1, 9}};
    const auto [side, entries] = bothWays(wave);
    ASSERT_TRUE(role::monsterSidePasses(side));
    ASSERT_TRUE(core::swapTeam(*described, 2, sideOf(entries)));
    ASSERT_TRUE(core::swapTeam(*plain, 2, side));
    const auto fighters = [](const core::battleField& bf) {
        std::vector<std::vector<double>> out;
        for (int i = 1; i <= role::slotCount; ++i)
            if (const role::battleRole* m = role::slot(bf.team2, i))
                out.push_back({static_cast<double>(m->id), static_cast<double>(m->tid),
                               static_cast<double>(m->lv), static_cast<double>(m->badgeLv),
                               m->hp, m->hpMax, m->atk, m->def, m->limitGod,
                               static_cast<double>(m->viewPos), static_cast<double>(m->pos)});
        return out;
    };
    EXPECT_EQ(fighters(*plain), fighters(*described));
    std::vector<int64_t> ids;
    for (int i = 1; i <= 3; ++i) ids.push_back(role::slot(plain->team2, i)->id);
    EXPECT_EQ(ids, (std::vector<int64_t>{-4, -6, -7}));
    EXPECT_EQ(plain->monsterId, described->monsterId);
    EXPECT_EQ(plain->team2.roleCount, described->team2.roleCount);
    EXPECT_EQ(plain->team2.hostBuffName, described->team2.hostBuffName);
    EXPECT_EQ(plain->roleMap.size(), described->roleMap.size());
}

// A start record as a mode would turn it into side descriptions.
std::shared_ptr<core::battleField> fromStartRecord() {
    role::teamData side1 = sideOf({badgeEntry(5, 1, 120), std::nullopt, badgeEntry(6, 3, 80)});
    side1.slaveList = {Json{
        {"tid", 1}, {"clubExp", 150}, {"equipList", Json::array({Json{{"tid", 3}, {"lv", 2}}})}}};
    role::teamData side2 =
        sideOf({monsterEntry(2002, 60), monsterEntry(2004, 90), monsterEntry(2005, 40)});
    core::battleSetup setup;
    setup.normalBgm = "02";
    setup.dropType = 0;
    return core::init(std::array<int, 5>{30, 10, 20, 20, 20}, {side1, side2}, 1, false, {},
                      std::move(setup), support::fixedSequence());
}

TEST_F(role_check, headlessBattleFromAStartRecordIsTheSameEveryTime) {
    auto first = fromStartRecord();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->roleMap.size(), 5u);
    EXPECT_EQ(first->roleMap.at(5)->hp, 120);
    EXPECT_EQ(first->roleMap.at(-4)->hp, 40);
    EXPECT_EQ(first->team1.slaveList.size(), 1u);
    EXPECT_EQ(first->team1.hostBaseBuff, 3012);
    EXPECT_EQ(first->dropType, 0);
    EXPECT_EQ(first->normalBgm, "02");
    EXPECT_GT(first->sequence.useCnt, 0);  // the board drew on the battle's sequence
    for (const auto& row : first->swapData.list)
        for (const auto& tile : row.list) EXPECT_GE(tile.type, 1);
    EXPECT_EQ(support::kindsOf(*first).back(), "getNextAction");

    auto second = fromStartRecord();
    EXPECT_EQ(battle::view::playListJson(second->play), battle::view::playListJson(first->play));
    EXPECT_EQ(second->sequence.useCnt, first->sequence.useCnt);
}

}  // namespace
