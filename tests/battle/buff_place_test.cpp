// Placing buffs: the refusals with the draws each makes, resistance, stacking, and the immediate
// effects with their undo on removal.
#include <gtest/gtest.h>

#include "battle/buff.h"
#include "battle/ruleFixture.h"
#include "battle/view.h"

namespace core = battle::core;
namespace buff = battle::buff;
using battle::conf::ROLE_STATUS;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// Element numbers as a fighter's `factions` holds them; the 4 used further down is another one.
constexpr int wind = 1, fire = 2;

class buff_place : public support::RuleFixture {
protected:
    // Fire fighters 1 and 2, a wind fighter 3, each of 1000 HP; one monster.
    void start() {
        // Makes a new field each time, so a reference taken from fighter() does not outlive the
        // next call. The buff rows live outside the field, which lets a test make them once and
        // use them for all its cases.
        bf = battleOf(sideOf({badgeMember(1, fire, 1000), badgeMember(2, fire, 1000),
                              badgeMember(3, wind, 1000)}),
                      sideOf({monsterMember(1, 1000)}));
    }
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    std::vector<int64_t> rowsOn(const core::battleRole& f) {
        std::vector<int64_t> ids;
        // Places can be empty and are skipped. The ids come in slot order, and the tests compare
        // that order too.
        for (const auto& slot : f.buff)
            if (slot) ids.push_back(slot->row->integer("id"));
        return ids;
    }
    std::shared_ptr<core::battleField> bf;
};

TEST_F(buff_place, refusalsAndTheirDraws) {
    const int64_t harmful = buffRowWith("atk_down", "5", Json{{"vaiety", 2}, {"typeList", "3"}});
    const int64_t kind1 = buffRowWith("atk_down", "5", Json{{"vaiety", 1}, {"typeList", "3"}});
    const int64_t resist = buffRowWith("resistBuff", "2,3", Json::object());
    const int64_t resistPassive = passiveRow("resistBuff", "2,3");
    const int64_t shield = buffRowWith("fireUnselected", "", Json::object());
    const int64_t resistance = buffRowWith("resistance", "100", Json::object());
    // This row and the next share type 2, level 1 and group 77, so the second is no step up from
    // the first.
    const int64_t levelOne = buffRow("def_up", "1", 2, 1, 77);
    const int64_t levelOneAgain = buffRow("def_up", "2", 2, 1, 77);
    const int64_t timed = buffRowWith("def_up", "1", Json{{"buffRemoveCond", "0,3"}});
    struct Case {
        const char* name;
        ROLE_STATUS status;
        int64_t held;         // a buff the target holds first (0: none)
        int64_t heldPassive;  // a passive the target holds (0: none)
        int64_t placer;
        int64_t buffId;
        double rate;
        std::vector<int64_t> draws;  // the fixed next draws
        int64_t result;
        int64_t drawsMade;
        const char* command;  // a command the refusal or success pushes
    };
    const ROLE_STATUS up = ROLE_STATUS::STAND;
    // The draws show the order of the checks. Status, row, immunity and fire shield refuse before
    // a number is drawn; resistance, chance and group refuse after one. A refusal that took one
    // draw more or fewer would shift the later draws of the fight. A result above 0 is the slot
    // the buff went into: 2 where the shield already holds slot 1, otherwise 1. The chance counts
    // its own edge: at 30 a draw of 30 lands and 31 does not.
    const Case cases[] = {
        {"a PREDEAD target", ROLE_STATUS::PREDEAD, 0, 0, 2, harmful, 100, {}, -1, 0, nullptr},
        {"a DEAD target", ROLE_STATUS::DEAD, 0, 0, 2, harmful, 100, {}, -1, 0, nullptr},
        {"an unknown row", up, 0, 0, 2, 999999, 100, {}, -11, 0, nullptr},
        {"immune by a buff", up, resist, 0, 2, harmful, 100, {}, -2, 0, "buffEffect"},
        {"immune by a passive", up, 0, resistPassive, 2, harmful, 100, {}, -3, 0, nullptr},
        {"a fire shield against a fire placer", up, shield, 0, 2, harmful, 100, {}, -4, 0, nullptr},
        {"the shield does not stop the holder itself",
         up,
         shield,
         0,
         1,
         harmful,
         100,
         {50},
         2,
         1,
         "addBuff"},
        {"nor a buff of variety 1", up, shield, 0, 2, kind1, 100, {50}, 2, 1, "addBuff"},
        {"resisted", up, resistance, 0, 2, harmful, 100, {1}, -5, 1, "buffEffect"},
        {"the chance draw fails", up, 0, 0, 2, harmful, 30, {31}, -6, 1, nullptr},
        {"an equal level of its group",
         up,
         levelOne,
         0,
         2,
         levelOneAgain,
         100,
         {50},
         -7,
         1,
         nullptr},
        {"placed at the chance, with its rounds",
         up,
         0,
         0,
         2,
         timed,
         30,
         {30},
         1,
         1,
         "buffRoundChange"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        fighter(1).status = c.status;
        // What the target holds is given before the draws are set and counted, so that any draw or
        // command it causes is not laid to the buff under test.
        if (c.held) giveBuff(*bf, fighter(1), c.held);
        if (c.heldPassive) givePassive(fighter(1), c.heldPassive);
        support::setNextDraws(bf->sequence, c.draws, 1, 100);
        const int64_t before = bf->sequence.useCnt;
        const size_t commands = support::commandCount(*bf);
        EXPECT_EQ(buff::addBuff(*bf, fighter(c.placer), fighter(1), c.buffId, c.rate), c.result);
        EXPECT_EQ(bf->sequence.useCnt - before, c.drawsMade);
        // Skips the commands counted above; otherwise the addBuff of a buff held from the start
        // could be taken for the new one.
        const std::vector<std::string> kinds = support::kindsOf(*bf, 1, commands);
        if (c.command) {
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), c.command), kinds.end());
        } else {
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "addBuff"), 0);
        }
    }
}

TEST_F(buff_place, resistanceThirtyLetsTheDrawsOneToSeventyLand) {
    const int64_t harmful = buffRowWith("atk_down", "5", Json{{"vaiety", 2}});
    const int64_t thirty = buffRowWith("resistance", "30", Json::object());
    const int64_t hundred = buffRowWith("resistance", "100", Json::object());
    // The draws run from 1 to 100; the buff lands on a draw up to 100 less the resistance. The
    // ends of the range and both sides of the threshold show it.
    struct Case {
        int64_t resistance;
        int64_t draw;
        bool lands;
    };
    // With resistance 30 the limit is 100 - 30 = 70, so 70 lands and 71 does not. With resistance
    // 100 the limit is 0, and even the lowest draw fails.
    const Case cases[] = {
        {thirty, 1, true},    {thirty, 69, true},    {thirty, 70, true},
        {thirty, 71, false},  {thirty, 100, false},  {hundred, 1, false},
        {hundred, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resistance == thirty ? "resistance 30" : "resistance 100") +
                     ", draw " + std::to_string(c.draw));
        start();
        giveBuff(*bf, fighter(1), c.resistance);
        support::setNextDraws(bf->sequence, {c.draw}, 1, 100);
        // The rate of 100 lets each of these draws pass the chance, so a refusal here comes from
        // the resistance.
        EXPECT_EQ(buff::addBuff(*bf, fighter(2), fighter(1), harmful, 100) > 0, c.lands);
    }
}

TEST_F(buff_place, stackingByGroup) {
    const int64_t strongThree = buffRow("atk_up", "9", 3, 5, 50);
    const int64_t weakThree = buffRow("atk_up", "1", 3, 1, 50);
    const int64_t hpOne =
        buffRowWith("hp_upR", "10", Json{{"type", 2}, {"level", 1}, {"group", 60}});
    const int64_t hpTwo =
        buffRowWith("hp_upR", "20", Json{{"type", 2}, {"level", 2}, {"group", 60}});
    std::vector<std::pair<int64_t, int64_t>> free;  // rows of the same group that stack
    // Types 2 and 3 are left out because they replace within a group. Each type gets a group of
    // its own, 70 to 76, so rows of different types do not meet.
    for (const int type : {0, 1, 4, 5, 6})
        free.emplace_back(buffRow("def_up", "1", type, 1, 70 + type),
                          buffRow("def_up", "2", type, 2, 70 + type));
    start();
    ASSERT_GT(buff::addBuff(*bf, fighter(1), fighter(1), strongThree, 100), 0);
    // The new row has level 1 against the held level 5 and still takes its place: type 3 goes by
    // which came last, not by strength.
    ASSERT_GT(buff::addBuff(*bf, fighter(1), fighter(1), weakThree, 100), 0);
    EXPECT_EQ(rowsOn(fighter(1)), (std::vector<int64_t>{weakThree}));  // type 3 replaces

    ASSERT_GT(buff::addBuff(*bf, fighter(2), fighter(2), hpOne, 100), 0);
    // The maximum rises to 1100 first, and the heal is 10 % of that: 1000 + 110 = 1110, cut to
    // 1100.
    EXPECT_DOUBLE_EQ(fighter(2).hp, 1100);
    // Type 2 gives way to a higher level. Losing level 1 leaves 1000, the maximum without it;
    // level 2 then heals 20 % of 1200, and 1000 + 240 is cut to 1200.
    ASSERT_GT(buff::addBuff(*bf, fighter(2), fighter(2), hpTwo, 100), 0);
    EXPECT_EQ(rowsOn(fighter(2)), (std::vector<int64_t>{hpTwo}));
    // The removed level 1 cost 1 HP, then level 2 healed 20 % of the new maximum.
    EXPECT_DOUBLE_EQ(fighter(2).hp, 1200);

    for (const auto& [a, b] : free) {
        ASSERT_GT(buff::addBuff(*bf, fighter(3), fighter(3), a, 100), 0);
        // Level 2 meets level 1 of its own group and both stay, so five types with two rows each
        // make ten.
        ASSERT_GT(buff::addBuff(*bf, fighter(3), fighter(3), b, 100), 0);
    }
    EXPECT_EQ(rowsOn(fighter(3)).size(), 10u);
}

TEST_F(buff_place, immediateEffectsAndTheirUndo) {
    const int64_t hpUp = buffRowWith("hp_upR", "10", Json{{"type", 2}});
    const int64_t frozen = buffRowWith("frozen", "", Json::object());
    const int64_t change = buffRowWith("factionsChange", "4", Json::object());
    const int64_t shield = buffRowWith("unselected", "", Json::object());
    const int64_t harmful = buffRowWith("atk_down", "1", Json{{"vaiety", 2}});
    const int64_t kind = buffRowWith("atk_up", "1", Json{{"vaiety", 1}});
    const int64_t forever = buffRowWith("def_up", "1", Json{{"buffRemoveCond", ""}});
    const int64_t spOnHurt = passiveRow("harmSpAdd", "100;5");
    start();
    core::battleRole& f = fighter(1);
    const int64_t slot = buff::addBuff(*bf, f, f, hpUp, 100);
    EXPECT_DOUBLE_EQ(f.hp, 1100);  // healed 10 % of the maximum counting the new buff
    // Given after the heal and just before the removal. It reacts to damage with a draw, which
    // makes visible that the 1 HP lost on removal counts as damage: 1100 - 1 = 1099, then down to
    // the maximum of 1000.
    givePassive(f, spOnHurt);
    const int64_t draws = bf->sequence.useCnt;
    buff::removeBuff(*bf, buff::holderOf(f), slot);
    EXPECT_DOUBLE_EQ(f.hp, 1000);               // 1 HP, and down to the lower maximum
    EXPECT_EQ(bf->sequence.useCnt - draws, 1);  // the damage reaction drew

    core::battleRole& g = fighter(2);
    // Freezing turns the fire fighter to wind, and the change placed next overrides that with 4.
    // When the frozen buff goes, the element returns to fire although the change is still held; it
    // is not applied again.
    const int64_t first = buff::addBuff(*bf, g, g, frozen, 100);
    EXPECT_EQ(g.factions, wind);
    buff::addBuff(*bf, g, g, change, 100);
    EXPECT_EQ(g.factions, 4);
    buff::removeBuff(*bf, buff::holderOf(g), first);
    EXPECT_EQ(g.factions, fire);  // the first to go gives the initial element back

    core::battleRole& h = fighter(3);
    buff::addBuff(*bf, h, h, harmful, 100);
    buff::addBuff(*bf, h, h, kind, 100);
    buff::addBuff(*bf, h, h, forever, 100);
    // Placed last, since what it clears must already be held. It takes off the variety 2 row and
    // leaves the others in their order.
    buff::addBuff(*bf, h, h, shield, 100);
    EXPECT_EQ(rowsOn(h), (std::vector<int64_t>{kind, forever, shield}));  // the harmful one went
    // Moves the round by hand from 2 to 11, as no scene runs here, and makes the removal check
    // once in each.
    for (int64_t round = 2; round < 12; ++round) {
        bf->play.roundNum = round;
        buff::checkBuff(*bf, buff::holderOf(h));
    }
    EXPECT_EQ(rowsOn(h).size(), 3u);  // no removal text: it stays
}

}  // namespace
