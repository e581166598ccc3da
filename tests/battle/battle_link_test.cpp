// The link effects: hits, SP and heals of a link's tiles, the link heals, the goddess skill, the
// preview while drawing, the end of the link streak and the tile weights.
#include <gtest/gtest.h>

#include "battle/battle.h"
#include "battle/buff.h"
#include "battle/ruleFixture.h"

namespace core = battle::core;
namespace turns = battle::battle;
using battle::conf::ROLE_STATUS;
using battle::swapLogic::typeEntry;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// Type n has its tile weight at index n-1 of the five weights checked further down.
constexpr int wind = 1, fire = 2, wood = 3, heal = 5, wildcard = 6;

// Builds a link of plain tiles followed by bonus tiles; the bool of an entry marks the bonus.
// tiles(fire, 2, 1) gives three fire tiles with the last one marked. Counts must not be negative,
// since the cast to size_t would turn -1 into a huge length.
turns::tileList tiles(int type, int plain, int bonus = 0) {
    turns::tileList list(static_cast<size_t>(plain), typeEntry{type, false});
    list.insert(list.end(), static_cast<size_t>(bonus), typeEntry{type, true});
    return list;
}
turns::tileList operator+(turns::tileList a, const turns::tileList& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test calls start() before it touches bf, which is null until then. A second start() puts a
// new battle into bf, so a reference taken from fighter() earlier must not be used afterwards.
class battle_link : public support::RuleFixture {
protected:
    // Side 1: fire fighters 1 and 2, a wind fighter 3 and a fire fighter 4 that is DEAD, each
    // of 1000 HP standing at 500.
    void start(std::vector<Json> goddesses = {}) {
        battle::role::teamData side1 =
            sideOf({badgeMember(1, fire, 1000), badgeMember(2, fire, 1000),
                    badgeMember(3, wind, 1000), badgeMember(4, fire, 1000)});
        side1.slaveList = std::move(goddesses);
        bf = battleOf(side1, sideOf({monsterMember(1, 1000), monsterMember(2, 1000)}));
        // Half HP leaves room for a heal to show in full: 20 % of 1000 ends at 700, well below the
        // maximum.
        for (int64_t id = 1; id <= 4; ++id) fighter(id).hp = 500;
        // Set by hand while HP stays at 500, so a heal that reached this fighter would be seen.
        fighter(4).status = ROLE_STATUS::DEAD;
    }
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    int countOf(const std::string& kind) { return support::countOfKind(*bf, kind); }
    std::shared_ptr<core::battleField> bf;
};

// Hits and SP both count a plain tile as 1 and a bonus tile as 5, so two plain and one bonus give
// 2 + 5 = 7. A heal tile is worth 5 % of full HP to each living fighter whatever its element: four
// give 200, three give 150.
TEST_F(battle_link, tilesFeedTheirElementOrHealEveryone) {
    struct Case {
        const char* name;
        turns::tileList link;
        std::vector<int64_t> fed;
        std::array<int64_t, 4> hits;  // fighters 1 to 4
        std::array<double, 4> sp;
        std::array<double, 4> hp;
    };
    const Case cases[] = {
        {"3 fire tiles, one a bonus: 7 hits and 7 SP",
         tiles(fire, 2, 1),
         {1, 2},
         {7, 7, 0, 0},
         {7, 7, 0, 0},
         {500, 500, 500, 500}},
        {"4 heal tiles: everyone living healed by 20 %, no hits",
         tiles(heal, 4),
         {},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {700, 700, 700, 500}},
        {"3 heal tiles: exactly 15 %",
         tiles(heal, 3),
         {},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {650, 650, 650, 500}},
        {"wildcards alone: nothing",
         tiles(wildcard, 3),
         {},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {500, 500, 500, 500}},
        {"wind then fire tiles: ids once per type, in type order",
         tiles(fire, 3) + tiles(wind, 3),
         {3, 1, 2},
         {3, 3, 3, 0},
         {3, 3, 3, 0},
         {500, 500, 500, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hits, SP and HP add up on the fighters, so each case needs a fresh battle.
        start();
        EXPECT_EQ(turns::swapEffect(*bf, c.link, bf->team1), c.fed);
        for (int64_t id = 1; id <= 4; ++id) {
            const auto i = static_cast<size_t>(id - 1);
            EXPECT_EQ(fighter(id).battleHitCnt, c.hits[i]) << id;
            EXPECT_DOUBLE_EQ(fighter(id).power, c.sp[i]) << id;
            EXPECT_DOUBLE_EQ(fighter(id).hp, c.hp[i]) << id;
        }
    }
}

// The passive's 50 is a percentage of what the same number of heal tiles would give: three tiles
// heal 15 % of 1000, half of that is 75, and 500 becomes 575. HP is read from fighter 3, a wind
// fighter, to show that the heal goes beyond the fighters the fire link feeds.
TEST_F(battle_link, theFireLinkHealCountsOnlyStandingOwnersOfTheLinkingSide) {
    const int64_t treat = passiveRow("fireLinkTreat", "50");
    struct Case {
        const char* name;
        int64_t owner;
        double hp;  // fighter 3's HP after 3 fire tiles
    };
    const Case cases[] = {
        {"an owner of the side: half the heal of 3 heal tiles", 1, 575},
        {"an owner of the other side: no heal", -1, 500},
        {"an owner that is DEAD: no heal", 4, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // The entry holds a pointer to the row, so the row has to outlive the battle.
        bf->passive.push_back({&passiveOf(treat), c.owner, false, 0, 1, {}});
        turns::swapEffect(*bf, tiles(fire, 3), bf->team1);
        EXPECT_DOUBLE_EQ(fighter(3).hp, c.hp);
        EXPECT_DOUBLE_EQ(fighter(4).hp, 500);  // DEAD
    }
}

TEST_F(battle_link, aListLongerThanTheBoardIsRefused) {
    // The goddess is present so that the refusal below comes from the length: 34 plain tiles would
    // weigh 34, well over the 15 that is enough.
    start({Json{{"tid", 1}, {"clubExp", 0}}});
    const turns::tileList tooMany = tiles(fire, 34);
    // The whole list is dropped rather than cut to size, so no id is returned and no hit is
    // counted.
    EXPECT_TRUE(turns::swapEffect(*bf, tooMany, bf->team1).empty());
    EXPECT_EQ(fighter(1).battleHitCnt, 0);
    EXPECT_FALSE(turns::linkCallsHostSkill(*bf, tooMany, bf->team1));
}

// The limit is a weight of 15, met or passed, with a bonus tile weighing 5: 11 + 5 = 16 and 3 * 5
// = 15 fire, 14 plain tiles do not. linkCallsHostSkill just answers the question; the release
// itself is hostSkill.
TEST_F(battle_link, theGoddessSkillNeedsAHeavyLinkAndAGoddess) {
    struct Case {
        const char* name;
        bool goddess;
        bool battleAllows;
        turns::tileList link;
        bool fires;
    };
    const Case cases[] = {
        {"11 plain tiles and a bonus tile weigh 16", true, true, tiles(fire, 11, 1), true},
        {"three bonus tiles weigh 15", true, true, tiles(wood, 0, 3), true},
        {"14 plain tiles do not", true, true, tiles(fire, 14), false},
        {"a side without goddesses never", false, true, tiles(fire, 11, 1), false},
        {"not while the battle closes it", true, false, tiles(fire, 11, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.goddess ? std::vector<Json>{Json{{"tid", 1}, {"clubExp", 0}}}
                        : std::vector<Json>{});
        bf->hostSkillOpen = c.battleAllows;
        EXPECT_EQ(turns::linkCallsHostSkill(*bf, c.link, bf->team1), c.fires);
    }
}

TEST_F(battle_link, theGoddessSkillFiresOncePerRound) {
    const int64_t colour = buffRow("changToColor", "2");
    start({Json{{"tid", 1}, {"clubExp", 0}}});
    core::team& side = bf->team1;
    side.hostBuff = {colour};
    bf->coupleGuide = true;
    // Read before the first release, because startNewPveRound moves roundNum on and the start
    // rounds below are counted from here.
    const int64_t round = bf->play.roundNum;

    turns::hostSkill(*bf, side);
    EXPECT_TRUE(side.hostSkillOpenFlag);
    EXPECT_EQ(side.hostSkillStartRound, round + 1);
    EXPECT_EQ(countOf("hostSkill"), 1);
    ASSERT_FALSE(side.buff.empty());
    EXPECT_EQ(side.buff[0]->row->integer("id"), colour);  // a team rule goes on the side
    EXPECT_EQ(countOf("guideTips"), 1);

    // hostSkillOpenFlag is still set, so a second call in the same round adds no command.
    turns::hostSkill(*bf, side);
    EXPECT_EQ(countOf("hostSkill"), 1);

    turns::startNewPveRound(*bf);
    EXPECT_FALSE(side.hostSkillOpenFlag);
    turns::hostSkill(*bf, side);
    EXPECT_EQ(countOf("hostSkill"), 2);
    EXPECT_EQ(side.hostSkillStartRound, round + 2);
    EXPECT_EQ(countOf("guideTips"), 1);  // the lesson's tip shows once per battle
}

TEST_F(battle_link, withoutASpaceLevelBuffTheGoddessSkillDoesNothing) {
    start({Json{{"tid", 1}, {"clubExp", 0}}});
    // The goddess stays in place, so the missing base buff is what stops the skill. The flag stays
    // off as well, which means the call does not use up the round.
    bf->team1.hostBaseBuff.reset();
    turns::hostSkill(*bf, bf->team1);
    EXPECT_FALSE(bf->team1.hostSkillOpenFlag);
    EXPECT_EQ(countOf("hostSkill"), 0);
}

// Each tile type gives its own entries, reckoned from the SP the fighter has now and not from the
// entry before: fighter 1 shows 99 + 6 = 105 for fire and 99 + 1 = 100 for the wildcard. Heal
// tiles add no entry.
TEST_F(battle_link, thePreviewListsEachFedFighterPerTileTypeWithoutCap) {
    start();
    fighter(1).power = 99;  // its cap is 100
    fighter(3).power = 4;
    const std::vector<turns::spPreview> preview = turns::getEffectUser(
        *bf, bf->team1, tiles(fire, 1, 1) + tiles(wildcard, 1) + tiles(heal, 2));
    struct Entry {
        int64_t id;
        double now, next;
    };
    const std::vector<Entry> expected = {
        {1, 99, 105}, {2, 0, 6},             // fire: 6 counted tiles
        {1, 99, 100}, {2, 0, 1}, {3, 4, 5},  // the wildcard feeds everyone living
    };
    ASSERT_EQ(preview.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(preview[i].id, expected[i].id) << i;
        EXPECT_DOUBLE_EQ(preview[i].now, expected[i].now) << i;
        EXPECT_DOUBLE_EQ(preview[i].next, expected[i].next) << i;
    }
    EXPECT_DOUBLE_EQ(fighter(1).power, 99);  // a preview changes nothing
    // One entry per living fighter, not per tile, although swapEffect feeds nobody from wildcards
    // alone.
    EXPECT_EQ(turns::getEffectUser(*bf, bf->team1, tiles(wildcard, 3)).size(), 3u);

    EXPECT_EQ(turns::getEffectUserForSingleType(*bf, fire), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(turns::getEffectUserForSingleType(*bf, wildcard), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_TRUE(turns::getEffectUserForSingleType(*bf, heal).empty());
    EXPECT_TRUE(turns::getEffectUserForSingleType(*bf, 9).empty());
}

// A rate reads as type;amount and is added to that type's weight: 1;20 lifts wind from 20 to 40,
// and 2;5 on one side with 2;7 on the other lift fire to 32. Type 9 has no place among the five.
TEST_F(battle_link, tileWeightsAddEveryAddTypeRate) {
    const int64_t passive = passiveRow("addTypeRate", "1;20");
    const int64_t first = buffRow("addTypeRate", "2;5");
    const int64_t second = buffRow("addTypeRate", "2;7");
    const int64_t broken = buffRow("addTypeRate", "9;7");
    struct Case {
        const char* name;
        std::optional<int64_t> passiveOwner;
        std::vector<int64_t> team1Buffs, team2Buffs;
        std::array<double, 5> weights;
    };
    const Case cases[] = {
        {"none: the battle's weights", std::nullopt, {}, {}, {20, 20, 20, 20, 20}},
        {"a standing owner's passive", 1, {}, {}, {40, 20, 20, 20, 20}},
        {"a DEAD owner's passive counts not", 4, {}, {}, {20, 20, 20, 20, 20}},
        {"both sides' buffs", std::nullopt, {first}, {second}, {20, 32, 20, 20, 20}},
        {"a rate of no tile type is left out", std::nullopt, {broken}, {}, {20, 20, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        if (c.passiveOwner)
            bf->passive.push_back({&passiveOf(passive), *c.passiveOwner, false, 0, 1, {}});
        for (const int64_t id : c.team1Buffs) battle::buff::addTeamBuff(*bf, bf->team1, id);
        for (const int64_t id : c.team2Buffs) battle::buff::addTeamBuff(*bf, bf->team2, id);
        EXPECT_EQ(turns::getSwapPercent(*bf), c.weights);
        EXPECT_EQ(bf->board.getSwapPercent(), c.weights);  // the refill draws with them
        // The battle's own weights stay at their base, so the rates do not pile up in them from
        // call to call.
        EXPECT_EQ(bf->swapPercent, (std::array<int, 5>{20, 20, 20, 20, 20}));
    }
}

TEST_F(battle_link, theStreakEndsForFightersThatDidNotEarnItThisRound) {
    const int64_t marker = buffRow("", "", 0);
    start();
    bf->play.roundNum = 5;
    // Pairs of fighter id and the round in which the streak was earned. In round 5 the streak of
    // round 5 stays, while that of round 4 ends and takes its buff away.
    for (const auto& [id, earned] : {std::pair{1, 5}, std::pair{2, 4}}) {
        core::battleRole& f = fighter(id);
        const int64_t slot = giveBuff(*bf, f, marker);
        // The last two values tie the streak to its buff by slot and serial. The first buff of a
        // new fighter lands in slot 0, where the serial is read.
        f.seriesSameLink = core::battleRole::linkStreak{1, earned, 10, 3, slot, f.buff[0]->serial};
    }
    turns::seriesSameLinkCheck(*bf, bf->team1);
    EXPECT_TRUE(fighter(1).seriesSameLink);
    EXPECT_TRUE(fighter(1).buff[0].has_value());
    EXPECT_FALSE(fighter(2).seriesSameLink);
    EXPECT_FALSE(fighter(2).buff[0].has_value());
}

}  // namespace
