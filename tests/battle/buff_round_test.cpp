// The buffs' per-round check, the cleansing operations and the removal conditions.
#include <gtest/gtest.h>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/buff.h"
#include "battle/cond.h"
#include "battle/ruleFixture.h"

namespace core = battle::core;
namespace buff = battle::buff;
namespace cond = battle::cond;
using battle::conf::ROLE_STATUS;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// Each test creates its buff rows with buffRowWith, calls start(), and then reads the battle
// through these helpers. start() replaces bf, so a fighter or monster reference taken before a
// second start() belongs to the earlier battle.
class buff_round : public support::RuleFixture {
protected:
    // With no argument side 1 gets four badge members with ids 1 to 4 and 1000 HP each. Side 2 is
    // two monsters in slots 1 and 2 in either case.
    void start(std::vector<std::optional<Json>> side1 = {}) {
        if (side1.empty())
            side1 = {badgeMember(1, 2, 1000), badgeMember(2, 2, 1000), badgeMember(3, 1, 1000),
                     badgeMember(4, 1, 1000)};
        bf = battleOf(sideOf(side1), sideOf({monsterMember(1, 1000), monsterMember(2, 1000)}));
    }
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // The monsters are built without an id, so the tests reach them by slot rather than through
    // roleMap.
    core::battleRole& monster(int slot) { return *battle::role::slot(bf->team2, slot); }
    // Empty slots are skipped: the result keeps the slot order but not the slot numbers, so an
    // entry's index need not be its slot.
    std::vector<int64_t> rowsOn(const battle::role::buffSlots& slots) {
        std::vector<int64_t> ids;
        for (const auto& slot : slots)
            if (slot) ids.push_back(slot->row->integer("id"));
        return ids;
    }
    // Collects the round numbers of the buffRoundChange commands over the whole play list and
    // drops the first `from` of them. `from` must not exceed the number collected, or the erase
    // range is invalid. A command without a round shows as -99.
    std::vector<int64_t> roundsShown(size_t from) {
        std::vector<int64_t> rounds;
        for (const auto& [round, list] : bf->play.playList)
            for (const auto& c : list)
                if (const auto* r = battle::view::payloadOf<battle::view::cmd::buffRoundChange>(c))
                    rounds.push_back(r->round.value_or(-99));
        rounds.erase(rounds.begin(), rounds.begin() + static_cast<std::ptrdiff_t>(from));
        return rounds;
    }
    std::shared_ptr<core::battleField> bf;
};

// The condition "0,2" holds once two rounds have passed since placement. Placed in round 5, the
// buff takes 10 HP in rounds 5, 6 and 7. In round 7 the effect comes first and then 7 - 5 = 2
// removes the buff, so round 8 leaves the HP at 970.
TEST_F(buff_round, aTwoRoundBuffActsInThreeRoundsAndGoesAfterItsEffect) {
    const int64_t poison = buffRowWith("position", "10", Json{{"buffRemoveCond", "0,2"}});
    start();
    bf->play.roundNum = 5;
    core::battleRole& f = fighter(1);
    ASSERT_EQ(buff::addBuff(*bf, f, f, poison, 100), 1);
    std::vector<double> hp;
    for (int64_t round = 5; round <= 8; ++round) {
        bf->play.roundNum = round;
        buff::checkBuff(*bf, buff::holderOf(f));
        buff::checkBuff(*bf, buff::holderOf(f));  // a second check in the round does nothing
        hp.push_back(f.hp);
    }
    EXPECT_EQ(hp, (std::vector<double>{990, 980, 970, 970}));
    EXPECT_TRUE(rowsOn(f.buff).empty());
    EXPECT_EQ(roundsShown(0), (std::vector<int64_t>{2, 2, 1}));  // placed, round 5, round 6
    EXPECT_EQ(support::countOfKind(*bf, "removeBuff"), 1);
}

// Buffs held by a side instead of a fighter, checked through battle::battle::checkBuff. Each block
// starts a new battle, so buffs, HP and board changes do not carry over.
TEST_F(buff_round, sideBuffs) {
    const int64_t sp = buffRowWith("addSpRandom", "20", Json::object());
    const int64_t strike = buffRowWith("hostHurt", "30", Json::object());
    const int64_t kill = buffRowWith("hostHurt", "100", Json::object());
    const int64_t colour = buffRowWith("changToColor", "2", Json::object());
    {
        SCOPED_TRACE("addSpRandom: the 7th standing fighter, counting round from the first");
        start();
        // Leaves fighters 1, 2 and 4 standing. Counting to 7 goes 1, 2, 4, 1, 2, 4, 1, so fighter
        // 1 gets the 20 power. Counting the dead fighter too would end on fighter 3.
        fighter(3).status = ROLE_STATUS::DEAD;
        buff::addTeamBuff(*bf, bf->team1, sp);
        support::setNextDraws(bf->sequence, {7}, 1, 10);
        battle::battle::checkBuff(*bf, bf->team1);
        EXPECT_DOUBLE_EQ(fighter(1).power, 20);
        EXPECT_DOUBLE_EQ(fighter(2).power + fighter(4).power, 0);
    }
    {
        SCOPED_TRACE("addSpRandom with nobody standing: the draw, nothing else");
        start();
        for (const int64_t id : {1, 2, 3, 4}) fighter(id).status = ROLE_STATUS::DEAD;
        buff::addTeamBuff(*bf, bf->team1, sp);
        // The number is drawn even when there is nobody to receive the power, so the position in
        // the random sequence does not depend on who is standing.
        const int64_t draws = bf->sequence.useCnt;
        battle::battle::checkBuff(*bf, bf->team1);
        EXPECT_EQ(bf->sequence.useCnt - draws, 1);
    }
    {
        SCOPED_TRACE("hostHurt: 30 % of 7 HP deals 2; a kill dies");
        start();
        // 30 % of 7 is 2.1, which is rounded down to 2 and leaves 5.
        monster(1).hp = 7;
        monster(2).hp = 7;
        buff::addTeamBuff(*bf, bf->team1, strike);
        battle::battle::checkBuff(*bf, bf->team1);
        EXPECT_DOUBLE_EQ(monster(1).hp, 5);
        buff::addTeamBuff(*bf, bf->team1, kill);
        // The next check takes place in a new round. Whatever HP the first strike left, 100 % of
        // it is lethal, and the status must change along with the HP.
        bf->play.roundNum = 2;
        battle::battle::checkBuff(*bf, bf->team1);
        EXPECT_EQ(monster(1).status, ROLE_STATUS::DEAD);
    }
    {
        SCOPED_TRACE("changToColor 2: two wildcards, one board command");
        start();
        // Gives every tile the same plain type first, so that each tile of type 6 counted below
        // was made by the buff and not by the starting board.
        for (const battle::conf::Cell& c : battle::conf::boardCells())
            battle::swapLogic::getCell(bf->swapData, c)->type = 1;
        buff::addTeamBuff(*bf, bf->team1, colour);
        battle::battle::checkBuff(*bf, bf->team1);
        int wildcards = 0;
        for (const battle::conf::Cell& c : battle::conf::boardCells())
            wildcards += battle::swapLogic::getCell(bf->swapData, c)->type == 6 ? 1 : 0;
        EXPECT_EQ(wildcards, 2);
        EXPECT_EQ(support::countOfKind(*bf, "swapChangeEffect"), 1);
    }
}

// The monster places the bleed on fighter 1 and its whole side is then replaced. The damage must
// still follow the attack of the monster that left: half of it, rounded down.
TEST_F(buff_round, aBleedGoesOnAfterItsPlacerLeftWithItsWave) {
    const int64_t bleed = buffRowWith("bleed", "50", Json::object());
    start();
    core::battleRole& m = monster(1);
    // Copied before swapTeam, because `m` refers to a fighter of the side that is about to be
    // replaced.
    const double atk = m.atk;
    // With an attack of 0 the expected damage would be 0 too, and the test would pass without any
    // bleed.
    ASSERT_GT(atk, 0);
    ASSERT_GT(buff::addBuff(*bf, m, fighter(1), bleed, 100), 0);
    ASSERT_TRUE(core::swapTeam(*bf, 2, sideOf({monsterMember(1, 1000)})));
    buff::checkBuff(*bf, buff::holderOf(fighter(1)));
    EXPECT_DOUBLE_EQ(fighter(1).hp, 1000 - std::floor(atk * 50 / 100));
}

// The fighter holds five buffs, with two rows present twice, so each operation must remove every
// match and keep the others in order. clear takes the row with vaiety 2 and clearX the one with
// vaiety 1. For "1,4" one shared type is enough: `kind` has "2,4" and goes, `plain` has "3" and
// stays.
TEST_F(buff_round, cleansingRemovesExactlyItsBuffsInSlotOrder) {
    const int64_t harmful = buffRowWith("atk_down", "1", Json{{"vaiety", 2}, {"typeList", "1"}});
    const int64_t kind = buffRowWith("atk_up", "1", Json{{"vaiety", 1}, {"typeList", "2,4"}});
    const int64_t plain = buffRowWith("def_up", "1", Json{{"typeList", "3"}});
    struct Case {
        const char* name;
        std::function<void(core::battleField&, const buff::holder&)> cleanse;
        std::vector<int64_t> left;
    };
    const Case cases[] = {
        {"clear",
         [](core::battleField& b, const buff::holder& h) { buff::clear(b, h); },
         {kind, plain, kind}},
        {"clearX",
         [](core::battleField& b, const buff::holder& h) { buff::clearX(b, h); },
         {harmful, plain, harmful}},
        {"clearBuffWithType 1,4",
         [](core::battleField& b, const buff::holder& h) { buff::clearBuffWithType(b, h, "1,4"); },
         {plain}},
        {"clearById",
         [=](core::battleField& b, const buff::holder& h) { buff::clearById(b, h, plain); },
         {harmful, kind, harmful, kind}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        core::battleRole& f = fighter(1);
        for (const int64_t id : {harmful, kind, plain, harmful, kind}) giveBuff(*bf, f, id);
        // Taken after the buffs are given, so that only commands pushed by the cleansing are
        // counted.
        const size_t before = support::commandCount(*bf);
        c.cleanse(*bf, buff::holderOf(f));
        EXPECT_EQ(rowsOn(f.buff), c.left);
        // One removeBuff command is expected for each buff gone: clear leaves 3 of 5, so 2
        // commands.
        const std::vector<std::string> kinds = support::kindsOf(*bf, 1, before);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "removeBuff"),
                  static_cast<std::ptrdiff_t>(5 - c.left.size()));
    }
}

// A condition is a code, a comma and a number; conditions joined by ";" are tried in order until
// one holds. Most codes come as a pair of cases on both sides of their limit: chance and HP are
// strictly below, so a draw of 50 fails "1,50" and 40 % fails "2,40", while rounds and opponents
// hold at equality. A code without its number never holds and draws nothing.
TEST_F(buff_round, removalConditions) {
    struct Case {
        const char* name;
        const char* conds;
        int64_t draw;  // the next draw of 1 to 100
        bool holds;
        int64_t draws;
    };
    // Fighter 1 at 400 of 1000 HP; its side has 2 standing of 4, the other side 2; the buff was
    // placed in round 5 and the battle is in round 7.
    const Case cases[] = {
        {"rounds: 2 from round 5", "0,2", 1, true, 0},
        {"rounds: 3 from round 5", "0,3", 1, false, 0},
        {"chance below", "1,50", 49, true, 1},
        {"chance at", "1,50", 50, false, 1},
        {"HP below 41 %", "2,41", 1, true, 0},
        {"HP below 40 %", "2,40", 1, false, 0},
        {"fewer than 3 standing", "3,3", 1, true, 0},
        {"fewer than 2 standing", "3,2", 1, false, 0},
        {"at least 2 opponents", "4,2", 1, true, 0},
        {"at least 3 opponents", "4,3", 1, false, 0},
        {"the first holds: no draw", "3,3;1,50", 1, true, 0},
        {"the first fails: the draw", "3,2;1,50", 10, true, 1},
        {"round code without its number", "0", 1, false, 0},
        {"chance without its number", "1", 1, false, 0},
        {"HP without its number", "2", 1, false, 0},
        {"team without its number", "3", 1, false, 0},
        {"opponents without their number", "4", 1, false, 0},
        {"attacks without their number", "5", 1, false, 0},
        {"an unknown code", "40,1", 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t row = buffRowWith("def_up", "1", Json{{"buffRemoveCond", c.conds}});
        start();
        fighter(1).hp = 400;
        fighter(3).status = ROLE_STATUS::DEAD;
        // PREDEAD does not count as standing either, so only fighters 1 and 2 are left for the
        // team conditions.
        fighter(4).status = ROLE_STATUS::PREDEAD;
        bf->play.roundNum = 5;
        giveBuff(*bf, fighter(1), row);
        bf->play.roundNum = 7;
        support::setNextDraws(bf->sequence, {c.draw}, 1, 100);
        // Read only now, so that neither giving the buff nor preparing the draw enters the
        // difference. Cases that expect 0 draws show that the prepared number was left unused.
        const int64_t before = bf->sequence.useCnt;
        EXPECT_EQ(cond::buffRemoveCond(*bf, &fighter(1), *fighter(1).buff[0]), c.holds);
        EXPECT_EQ(bf->sequence.useCnt - before, c.draws);
    }
}

// "5,2" holds at every second attack, not just once from the second on. checkRemoveRound gives the
// rounds left of a round condition.
TEST_F(buff_round, attackCountsAndRoundsLeft) {
    const int64_t everyTwo = buffRowWith("def_up", "1", Json{{"buffRemoveCond", "5,2"}});
    const int64_t three = buffRowWith("def_up", "1", Json{{"buffRemoveCond", "0,3"}});
    start();
    core::battleRole& f = fighter(1);
    giveBuff(*bf, f, everyTwo);
    std::vector<int64_t> heldAt;
    for (int64_t attacks = 1; attacks <= 6; ++attacks) {
        f.normalReleaseTime = attacks;
        // The query only answers and does not remove the buff, so the same buff can be asked at
        // all six counts and still fills the first slot when `three` is given.
        if (cond::buffRemoveCond(*bf, &f, *f.buff[0])) heldAt.push_back(attacks);
    }
    EXPECT_EQ(heldAt, (std::vector<int64_t>{2, 4, 6}));

    bf->play.roundNum = 5;
    giveBuff(*bf, f, three);
    const int64_t draws = bf->sequence.useCnt;
    std::vector<int64_t> left;
    for (int64_t round = 5; round <= 7; ++round) {
        bf->play.roundNum = round;
        // Placed in round 5 with 3 rounds: 3 - (6 - 5) = 2 are left in round 6. An empty result
        // would show as -1.
        left.push_back(cond::checkRemoveRound(*bf, *f.buff[1]).value_or(-1));
    }
    EXPECT_EQ(left, (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(bf->sequence.useCnt, draws);
    // A buff without a round condition has no rounds left to show, so the result is empty, not 0.
    EXPECT_FALSE(cond::checkRemoveRound(*bf, *f.buff[0]));
}

}  // namespace
