// HP, gauge, gold and SP changes of a fighter, life steal, and the no-move burst.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/action.h"
#include "battle/battleFixture.h"
#include "battle/numerial.h"
#include "battle/ruleFixture.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace action = battle::action;
using battle::conf::ROLE_STATUS;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// A monster of template 2001 whose level and gold cap the caller sets; both must be written after
// monsterEntry, which fills in level 1 and a cap of 0.
Json monsterOf(int64_t lv, int64_t hp, int64_t limitGod) {
    Json entry = support::monsterEntry(2001, hp);
    entry["lv"] = lv;
    entry["limitGod"] = limitGod;
    return entry;
}

// The battle pointer is null until a test assigns bf, so each test builds its battle before
// calling fighter or paidGold. Badges are looked up by the id given to badgeMember, and the lone
// monster of the second side answers to -2. An id that is not in roleMap throws from at().
class action_hp : public support::RuleFixture {
protected:
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Collects, in order, the gold amounts among the commands of list 1 from index `from` on.
    // Passing the command count taken before an action leaves out whatever was recorded while the
    // battle was being built.
    std::vector<double> paidGold(size_t from) {
        std::vector<double> gold;
        for (size_t i = from; i < bf->play.playList.at(1).size(); ++i)
            if (const auto* g = battle::view::payloadOf<battle::view::cmd::addGoldNoMove>(
                    bf->play.playList.at(1)[i]))
                gold.push_back(*g->num);
        return gold;
    }
    std::shared_ptr<core::battleField> bf;
};

TEST_F(action_hp, damageAndHealAmounts) {
    bf = battleOf(sideOf({badgeMember(1, 1, 300000), badgeMember(2, 1, 100)}),
                  sideOf({monsterMember(2, 100)}));
    core::battleRole& big = fighter(1);
    // The last argument is the number of hits. Each 150000 is cut to 99999 before it is applied,
    // so two of them take 199998 and leave 100002.
    action::reduceHpCmd(*bf, big, &fighter(-2), 150000, 2);  // capped per hit
    EXPECT_EQ(big.hp, 300000 - 2 * 99999);
    EXPECT_EQ(big.hit, 2);
    // One loss is booked three times: as HP lost by the hurt team, as damage done by the
    // attacker's team, and in teamHurt under index 0 for side 1.
    EXPECT_EQ(bf->team1.reduceHp, 2 * 99999);
    EXPECT_EQ(bf->team2.damage, 2 * 99999);
    EXPECT_EQ(bf->teamHurt[0], 2 * 99999);

    core::battleRole& small = fighter(2);
    small.hp = 50;
    platform::engine::CapturedLines out;
    action::reduceHpCmd(*bf, small, nullptr, 0.7);  // rounds down to a heal of 0
    EXPECT_EQ(small.hp, 50);
    EXPECT_EQ(bf->startCountMap.at(1), 0);
    // A negative amount is a heal. The floor goes towards minus infinity, so -15.3 becomes -16 and
    // 50 HP rises to 66; cutting off the fraction would give 65.
    action::reduceHpCmd(*bf, small, nullptr, -15.3);  // floored: a heal of 16
    EXPECT_EQ(small.hp, 66);
    EXPECT_EQ(bf->startCountMap.at(1), 16);
    EXPECT_EQ(bf->startCountMap.at(14), 16);
    const std::vector<std::string> kinds = support::kindsOf(*bf);
    // Three calls so far give three effects: the double hit shares one, and the heal of 0 still
    // has its own.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "hpChangeEffect"), 3);
    bool loggedZero = false;
    for (const auto& c : bf->play.playList.at(1))
        if (const auto* l = battle::view::payloadOf<battle::view::cmd::log>(c))
            loggedZero = loggedZero || *l->log == "【badge1】恢复了0点hp";
    EXPECT_TRUE(loggedZero);
    // Damage to side 2 counts in star counter 2.
    action::reduceHpCmd(*bf, fighter(-2), &small, 30);
    EXPECT_EQ(bf->startCountMap.at(2), 30);
}

// "chance;percent": a surviving fighter heals a share of the hit it took, from a passive or a
// buff alike; a fighter the hit fells heals nothing.
TEST_F(action_hp, afterAtkHpAddHealsASurvivorWhereverItIsHeld) {
    // Both rows carry the same text, so the cases differ only in whether the fighter holds it as a
    // passive or as a buff.
    const int64_t passive = passiveRow("afterAtkHpAdd", "100;50");
    const int64_t held = buffRow("afterAtkHpAdd", "100;50");
    struct Case {
        const char* name;
        bool asBuff;
        double damage;
        double hpAfter;
    };
    // With 100 HP, a hit of 40 leaves 60 and half of the 40 comes back, giving 80. A hit of 100
    // leaves 0, and the 50 that half would be is not granted.
    const Case cases[] = {
        {"passive: 40 taken, 20 back", false, 40, 80},
        {"buff: 40 taken, 20 back", true, 40, 80},
        {"felled: nothing back", false, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterMember(2, 100)}));
        core::battleRole& f = fighter(1);
        if (c.asBuff)
            giveBuff(*bf, f, held);
        else
            givePassive(f, passive);
        action::reduceHpCmd(*bf, f, &fighter(-2), c.damage);
        EXPECT_EQ(f.hp, c.hpAfter);
    }
}

TEST_F(action_hp, gaugeGainFromDamageTaken) {
    struct Case {
        const char* name;
        double hpBefore, hit;
        double gauge;
    };
    // The gauge of a new battle stands at 50, so 62 means a gain of 12, while the killing blow
    // leaves the 50 untouched.
    const Case cases[] = {
        {"300 of 1000 with 600 left, 3 standing", 600, 300, 62},
        {"a killing blow adds nothing", 300, 300, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(
            sideOf({badgeMember(1, 1, 1000), badgeMember(2, 1, 10), badgeMember(3, 1, 10)}),
            sideOf({monsterMember(2, 100)}));
        // HP is lowered after the battle is built so that the maximum stays 1000. In the second
        // case the 300 left meets a hit of 300 and ends at exactly 0.
        fighter(1).hp = c.hpBefore;
        action::reduceHpCmd(*bf, fighter(1), &fighter(-2), c.hit);
        EXPECT_EQ(bf->team1.superChain, c.gauge);
    }
    // The gauge is held between 0 and 150. This goes on with the battle of the last case, so 50 +
    // 500 stops at 150, and 150 - 999 stops at 0.
    action::changeSuperChainCount(*bf, bf->team1, 500);
    EXPECT_EQ(bf->team1.superChain, 150);
    action::changeSuperChainCount(*bf, bf->team1, -999);
    EXPECT_EQ(bf->team1.superChain, 0);
    // With nobody standing there is nothing to share the gain among.
    for (int64_t id : {1, 2, 3}) fighter(id).status = ROLE_STATUS::PREDEAD;
    // The last case left this fighter at 0 HP. With 500 it outlives the hit of 100, so the missing
    // gain comes from the statuses and not from a killing blow.
    fighter(1).hp = 500;
    platform::engine::CapturedLines out;
    action::reduceHpCmd(*bf, fighter(1), nullptr, 100);
    EXPECT_EQ(bf->team1.superChain, 0);
    EXPECT_TRUE(out.contains("no gauge gain"));
}

TEST_F(action_hp, goldPaidPerHitUntilTheCapIsSpent) {
    struct Case {
        const char* name;
        int64_t limitGod;
        std::vector<double> hits;
        std::vector<double> gold;
    };
    // At level 10 the full 1000 HP is worth 120 gold, so a hit of 250 pays 30. With a cap of 20
    // that 30 is cut to 20, and the second hit records no command at all. With a cap of 150 the
    // first hit pays 120 and empties the HP, the next pays the remaining 30, and the third pays
    // nothing.
    const Case cases[] = {
        {"level 10, 100 gold, 250 of 1000", 1000, {250}, {30}},
        {"a cap of 20: 20 and then nothing", 20, {250, 250}, {20}},
        {"at 0 HP it still pays", 150, {1000, 250, 250}, {120, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterOf(10, 1000, c.limitGod)}));
        const size_t before = support::commandCount(*bf);
        for (const double hit : c.hits) action::reduceHpCmd(*bf, fighter(-2), &fighter(1), hit);
        EXPECT_EQ(paidGold(before), c.gold);
        double sum = 0;
        for (const double g : c.gold) sum += g;
        // The running total in drop must agree with the commands shown, including the amounts cut
        // by the cap.
        EXPECT_EQ(bf->drop.gold, sum);
    }
    // Two equal hits in one call pay for each in turn.
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterOf(10, 1000, 50)}));
    const size_t before = support::commandCount(*bf);
    action::reduceHpCmd(*bf, fighter(-2), &fighter(1), 250, 2);
    // Of the cap of 50, the first hit takes 30 and the second gets the 20 that is left. They
    // appear as two commands, not as one of 50.
    EXPECT_EQ(paidGold(before), (std::vector<double>{30, 20}));
}

TEST_F(action_hp, spChangesWithinTheirBounds) {
    const int64_t passion = buffRow("passionR", "50");
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterMember(2, 100)}));
    core::battleRole& f = fighter(1);
    ASSERT_EQ(f.spMax, 100);
    action::changeSp(*bf, f, 7);
    EXPECT_EQ(f.power, 7);
    giveBuff(*bf, f, passion);
    // The buff's 50 raises the gain by half, and the fraction is dropped before adding: 7 + 10 =
    // 17.
    action::changeSp(*bf, f, 7);  // 7 x 1.5 = 10.5, rounded down
    EXPECT_EQ(f.power, 17);
    action::changeSp(*bf, f, 500);
    EXPECT_EQ(f.power, 100);
    action::changeSp(*bf, f, -900);
    EXPECT_EQ(f.power, 0);
    EXPECT_EQ(support::kindsOf(*bf).back(), "changeSp");
    // A monster gains no SP: its power stays 0 and no command is recorded, which the count taken
    // here proves.
    const size_t before = support::commandCount(*bf);
    action::changeSp(*bf, fighter(-2), 10);
    EXPECT_EQ(fighter(-2).power, 0);
    EXPECT_EQ(support::commandCount(*bf), before);
}

TEST_F(action_hp, vampireHealsWithItsDamageEffect) {
    // Here the percentage comes first, unlike in afterAtkHpAdd. A tenth of 123 is 12.3, and as
    // negative damage it is floored to -13, so the fighter goes from 100 to 113.
    const int64_t vampire = passiveRow("Vampire", "10;100");
    bf = battleOf(sideOf({badgeMember(1, 1, 200)}), sideOf({monsterMember(2, 100)}));
    givePassive(fighter(1), vampire);
    fighter(1).hp = 100;
    // Fixes the coming draw from 1 to 100 so that the steal passes. It has to be set again before
    // each call whose outcome matters.
    support::setNextDraws(bf->sequence, {3}, 1, 100);
    const size_t before = support::commandCount(*bf);
    action::Vampire(*bf, fighter(1), 123);
    EXPECT_EQ(fighter(1).hp, 113);
    const auto* effect =
        battle::view::payloadOf<battle::view::cmd::damageEffect>(bf->play.playList.at(1).back());
    ASSERT_NE(effect, nullptr);
    // A heal is shown as negative damage, with no attacker named.
    EXPECT_EQ(effect->endHurt, -13);
    EXPECT_EQ(effect->hurt, 1);
    EXPECT_FALSE(effect->attackerId);
    EXPECT_EQ(support::kindsOf(*bf, 1, before),
              (std::vector<std::string>{"log", "hpChangeEffect", "damageEffect"}));

    // A steal that passes on a hit of 0 (a shielded target) is a heal of 0, applied and shown.
    support::setNextDraws(bf->sequence, {3}, 1, 100);
    const size_t beforeZero = support::commandCount(*bf);
    action::Vampire(*bf, fighter(1), 0);
    EXPECT_EQ(fighter(1).hp, 113);
    EXPECT_EQ(support::kindsOf(*bf, 1, beforeZero),
              (std::vector<std::string>{"log", "hpChangeEffect", "damageEffect"}));
    const auto* zero =
        battle::view::payloadOf<battle::view::cmd::damageEffect>(bf->play.playList.at(1).back());
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->endHurt, 0);
    ASSERT_TRUE(zero->endHurt);
    // Minus zero compares equal to 0, so the equality check above cannot tell them apart; only the
    // sign bit can.
    EXPECT_FALSE(std::signbit(*zero->endHurt));  // written 0, not -0
    // A steal that fails shows nothing.
    support::setNextDraws(bf->sequence, {100}, 1, 100);
    const size_t beforeFailed = support::commandCount(*bf);
    action::Vampire(*bf, fighter(1), 50);
    EXPECT_EQ(support::commandCount(*bf), beforeFailed);
}

TEST_F(action_hp, noMoveBurstHurtsTheActingSide) {
    struct Case {
        const char* name;
        std::vector<battle::swapLogic::burstMark> marks;
        double damage;
    };
    // Each mark is reduced by defence on its own: (500 - 300) x 0.3 = 60, while 100 is below 300
    // and counts as the minimum of 1. With no marks the hit is 0, but its effects are still shown.
    const Case cases[] = {
        {"no marks: a hit of 0", {}, 0},
        {"marks of 500 and 100 against 300 defence: 60 + 1", {{1, 1, 500}, {2, 3, 100}}, 61},
    };
    const int64_t defUp = buffRow("def_up", "280");  // 20 + 280 = 300 defence
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot 2 is empty and fighter 4 is marked dead below, so only fighters 1 and 3 may be hit.
        bf = battleOf(sideOf({badgeMember(1, 1, 1000), std::nullopt, badgeMember(3, 2, 1000),
                              badgeMember(4, 3, 1000)}),
                      sideOf({monsterMember(2, 100)}));
        for (int64_t id : {1, 3, 4}) giveBuff(*bf, fighter(id), defUp);
        fighter(4).status = ROLE_STATUS::DEAD;
        const size_t before = support::commandCount(*bf);
        action::noMoveBurst(*bf, c.marks);
        // Three commands open the burst, then each of the two standing fighters adds its own group
        // of three.
        std::vector<std::string> expected{"panelVisable", "updateSwapData", "startMoveEffect"};
        for (int i = 0; i < 2; ++i)
            for (const char* kind : {"beHurt", "hpChangeEffect", "damageEffect"})
                expected.push_back(kind);
        std::vector<std::string> kinds = support::kindsOf(*bf, 1, before);
        // The gauge's share of a hit, and the log line of a heal of 0.
        std::erase(kinds, "updateSuperChainCount");
        std::erase(kinds, "log");
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(fighter(1).hp, 1000 - c.damage);
        EXPECT_EQ(fighter(3).hp, 1000 - c.damage);
        // The start of the move is the third command of the burst, hence before + 2. This index is
        // into the unfiltered list, so it relies on nothing else being recorded ahead of it.
        const auto* moved = battle::view::payloadOf<battle::view::cmd::startMoveEffect>(
            bf->play.playList.at(1)[before + 2]);
        EXPECT_EQ(*moved->roleList, (std::vector<int64_t>{1, 3}));
    }
}

TEST_F(action_hp, noMoveBurstKillsOnlyAfterEveryoneIsHit) {
    bf = battleOf(sideOf({badgeMember(1, 1, 50), badgeMember(2, 1, 1000)}),
                  sideOf({monsterMember(2, 100)}));
    const size_t before = support::commandCount(*bf);
    // (500 - 20) x 0.3 = 144, which fells the fighter with 50 HP and leaves the other one
    // standing.
    action::noMoveBurst(*bf, {{1, 1, 500}});  // 144 each
    std::vector<std::string> kinds = support::kindsOf(*bf, 1, before);
    const auto die = std::find(kinds.begin(), kinds.end(), "die");
    const auto lastHit = std::find(kinds.rbegin(), kinds.rend(), "damageEffect");
    ASSERT_NE(die, kinds.end());
    // The right side turns the reverse iterator into a forward index: in a list of 5 with the last
    // match at index 3, rend - lastHit is 4, and minus 1 gives 3. The death must come after that
    // index.
    EXPECT_GT(die - kinds.begin(), kinds.rend() - lastHit - 1);
    EXPECT_EQ(fighter(1).status, ROLE_STATUS::DEAD);
    EXPECT_EQ(fighter(2).hp, 1000 - 144);
}

TEST_F(action_hp, theBoardsNoMoveRuleHurtsThroughTheBattle) {
    bf = battleOf(sideOf({badgeMember(1, 1, 1000)}), sideOf({monsterMember(2, 100)}));
    // A reference, so the painting below changes the battle's own board, which the rule reads
    // together with bf->board.
    battle::swapLogic::swapData& board = bf->swapData;
    board = support::blankBoard();
    // With '?' everywhere no tile touches one of its own type, so there is no link to make and
    // checkMove sets off the burst from the marked cell.
    support::paint(board, {"??????", "?????", "??????", "?????", "??????", "?????"});
    battle::swapLogic::getCell(board, 1, 1)->mark = true;
    battle::swapLogic::getCell(board, 1, 1)->atk = 520;  // (520 - 20) x 0.3 = 150
    battle::swapLogic::checkMove(bf->board, board);
    EXPECT_EQ(fighter(1).hp, 850);
}

}  // namespace
