// The campaign battle's round flow, wave change, revival and the first stage's hints.
#include <gtest/gtest.h>

#include "battle/numerial.h"
#include "battle/pveFixture.h"
#include "battle/view.h"
#include "support/battle_player.h"

namespace {

namespace core = battle::core;
namespace pve = battle::pve;
namespace view = battle::view;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;
using support::badgeRecord;
using support::startRecord;

// Runs a campaign battle step by step and checks the round statuses, view commands and open moves
// that result. A battle starts from a record with chosen badges; support::walk carries it to the
// player's turn, core::netValidator takes a move, and the next walk plays that move out. The
// revival and the hints are called directly, after the tests have set the fighters, the round or
// the gauge by hand. The purse and the list of payments are fixture members, so they outlast a
// single battle and are set again for each revival case.
class pve_round : public support::PveFixture {};

// Asks about team 1 in the fixed order of the table. The result follows that order and not the
// order in which the moves were opened, so expected lists must be written in it.
std::vector<std::string> openMoves(core::battleField& bf) {
    std::vector<std::string> open;
    const std::pair<UserAction, const char*> kinds[] = {{UserAction::swap, "swap"},
                                                        {UserAction::skill, "skill"},
                                                        {UserAction::target, "target"},
                                                        {UserAction::actionSwap, "actionSwap"},
                                                        {UserAction::selectSwap, "selectSwap"}};
    for (const auto& [kind, name] : kinds)
        if (core::isTeamCanOp(bf, 1, kind)) open.push_back(name);
    return open;
}

TEST_F(pve_round, theRoundsCycleFromTheMonstersToThePlayerAndBack) {
    auto bf = start(startRecord(16, {badgeRecord(1, 1, 100000)}));
    ASSERT_NE(bf, nullptr);
    std::vector<std::string> statuses;
    // This first walk carries the battle through its start and the monsters' opening up to the
    // player's turn.
    support::walk(*bf, &statuses);
    EXPECT_EQ(statuses, (std::vector<std::string>{"startBattle", "monsterAction", "roundEnd"}));
    EXPECT_TRUE(bf->canSkill);
    // One sync event for each arrival at the player's turn: one here, two after the link has been
    // played.
    EXPECT_EQ(support::commandsOf(*bf, view::Kind::syncEvent).size(), 1u);

    core::battleAction link = support::bestLink(*bf);
    ASSERT_FALSE(link.list.empty());
    ASSERT_TRUE(core::netValidator(*bf, 1, link, false));
    // Cleared after the move is accepted, so the list holds only what the walk itself brings
    // about.
    statuses.clear();
    support::walk(*bf);  // the statuses are still recorded
    EXPECT_EQ(statuses, (std::vector<std::string>{"swapEffect", "monsterActionCurrent",
                                                  "monsterAction", "roundEnd"}));
    EXPECT_EQ(support::commandsOf(*bf, view::Kind::syncEvent).size(), 2u);
}

TEST_F(pve_round, aSkillAtThePlayersTurnComesBackToThePlayersTurn) {
    auto bf = start(startRecord(16, {badgeRecord(1, 1, 100000)}));
    ASSERT_NE(bf, nullptr);
    std::vector<std::string> statuses;
    support::walk(*bf, &statuses);
    core::battleRole& fighter = *battle::role::slot(bf->team1, 1);
    // The gauge is filled by hand so that the skill can be used at once.
    fighter.power = fighter.spMax;
    core::battleAction skill;
    skill.type = battle::conf::code(UserAction::skill);
    // The move names the fighter by its role id, not by its slot.
    skill.roleId = fighter.id;
    ASSERT_TRUE(core::netValidator(*bf, 1, skill, false));
    statuses.clear();
    support::walk(*bf);  // the statuses are still recorded
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), "roundEnd");
    // However often the status is set, it is roundEnd: neither a swap effect nor a monster action
    // comes between the skill and the player's next move.
    for (const std::string& status : statuses) EXPECT_EQ(status, "roundEnd");
    EXPECT_EQ(openMoves(*bf), (std::vector<std::string>{"swap", "skill", "target", "actionSwap"}));
}

TEST_F(pve_round, aNewWaveWaitsForThePlayersTurn) {
    // Two drawn waves of 1-HP monsters: the strong badge beats each with its first link.
    auto bf = start(startRecord(10, {badgeRecord(1, 1, 100000), badgeRecord(2, 2, 100000),
                                     badgeRecord(3, 3, 100000), badgeRecord(4, 4, 100000)}));
    ASSERT_NE(bf, nullptr);
    std::vector<std::string> statuses;
    // A copy of the handler in place now. The wrapper below must call this copy, since calling the
    // battle's own member would call the wrapper again without end.
    auto handler = bf->endRoundHandler;
    bool afterWave = false;
    std::vector<std::string> firstAfterWave;
    bf->battleEndCallBack = [&](core::battleField& f) {
        // The real callback goes first because it decides what follows: a battle still running
        // afterwards has gone on to its next wave, any other status means that it is over.
        pve::battleEndCallBack(f);
        afterWave = f.status == "running";
        if (afterWave) {
            EXPECT_EQ(f.roundStatus, "monsterAction");
        }
    };
    bf->endRoundHandler = [&](core::battleField& f, const std::string& s) {
        // Records before the flag is cleared, so the list runs from the wave change up to and
        // including the first roundEnd.
        if (afterWave) firstAfterWave.push_back(s);
        if (s == "roundEnd") afterWave = false;
        handler(f, s);
    };
    const support::playOutcome outcome = support::playBattle(*bf);
    EXPECT_EQ(outcome.end, "missionCompleted");
    EXPECT_EQ(pve::stageOf(*bf)->processCnt, 2);
    // The new wave's monsters did not act before the player's turn.
    EXPECT_EQ(firstAfterWave, (std::vector<std::string>{"monsterAction", "roundEnd"}));
    // Two waves make one step of progress, from 0 to 1 of 2; winning the last wave adds no second
    // one.
    const auto progress = support::commandsOf(*bf, view::Kind::updatePvePrecent);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(view::toJson(progress[0])["from"], 0);
    EXPECT_EQ(view::toJson(progress[0])["to"], 1);
    EXPECT_EQ(view::toJson(progress[0])["total"], 2);
}

TEST_F(pve_round, theRevivalPaysCouponsFirstAndRevivesAtFullHp) {
    struct Case {
        const char* what;
        int64_t coupons, diamonds;
        // True marks a replay: the price is still paid, but the move is not sent again.
        bool recovery;
        bool paid;
        int64_t payCoupons, payDiamonds;
        bool sent;
    };
    // The price is one coupon or 500 diamonds. The first case could pay either way and must keep
    // its 600 diamonds; 499 and 500 are the two sides of the limit.
    const Case cases[] = {
        {"a coupon in hand, diamonds enough", 1, 600, false, true, 1, 0, true},
        {"no coupon, 499 diamonds", 0, 499, false, false, 0, 0, false},
        {"no coupon, 500 diamonds", 0, 500, false, true, 0, 500, true},
        {"a replayed revival", 1, 0, true, true, 1, 0, false},
    };
    for (const Case& c : cases) {
        coupons = c.coupons;
        diamonds = c.diamonds;
        // The list belongs to the fixture, so the payment of the case before would still be
        // counted.
        spent.clear();
        auto bf = start(startRecord(16, {badgeRecord(1, 1, 500), badgeRecord(2, 2, 500)}));
        ASSERT_NE(bf, nullptr);
        std::vector<Json> sent;
        // Catches the moves the battle sends, so that a live revival can be told from a replayed
        // one.
        bf->netSender = [&sent](core::battleField&, int64_t teamId, core::battleAction& move) {
            sent.push_back(core::actionToJson(move));
            return teamId == 1;
        };
        for (int i = 1; i <= 2; ++i) {
            core::battleRole& fighter = *battle::role::slot(bf->team1, i);
            fighter.hp = 0;
            // Health and status are both set, as a fighter at zero health is not thereby marked
            // dead.
            fighter.status = ROLE_STATUS::DEAD;
        }
        // Both counts are taken just before the call. A refused revival may use up no random
        // number, which would shift all later draws, and may add no command for the view.
        const int64_t draws = bf->sequence.useCnt;
        const size_t commands = support::commandCount(*bf);
        EXPECT_EQ(pve::reborn(*bf, c.recovery), c.paid) << c.what;
        EXPECT_EQ(bf->pay.coupons, c.payCoupons) << c.what;
        EXPECT_EQ(bf->pay.diamonds, c.payDiamonds) << c.what;
        EXPECT_EQ(bf->pay.gold, 0);
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.what;
        if (c.sent && !sent.empty()) {
            EXPECT_EQ(sent[0],
                      (Json{{"type", battle::conf::code(UserAction::reborn)}, {"teamId", 1}}));
        }
        if (!c.paid) {
            EXPECT_TRUE(spent.empty()) << c.what;
            EXPECT_EQ(bf->sequence.useCnt, draws) << c.what;
            EXPECT_EQ(support::commandCount(*bf), commands) << c.what;
            EXPECT_EQ(battle::role::slot(bf->team1, 1)->status, ROLE_STATUS::DEAD);
            continue;
        }
        // One payment in the replayed case as well: recovery holds back the sending, not the
        // paying.
        EXPECT_EQ(spent.size(), 1u) << c.what;
        EXPECT_GT(bf->sequence.useCnt, draws) << c.what;  // the board was filled again
        EXPECT_EQ(bf->status, "running");
        for (int i = 1; i <= 2; ++i) {
            const core::battleRole& fighter = *battle::role::slot(bf->team1, i);
            EXPECT_NE(fighter.status, ROLE_STATUS::DEAD) << c.what;
            // The full value is worked out from the battle by getHpMax, so the check does not
            // depend on a number written here.
            EXPECT_DOUBLE_EQ(fighter.hp, battle::numerial::getHpMax(*bf, fighter)) << c.what;
        }
    }
}

TEST_F(pve_round, theBurstHintTakesTheTurnOnceFromRoundTwo) {
    auto bf = start(startRecord(16, {badgeRecord(1, 1, 100000)}));
    ASSERT_NE(bf, nullptr);
    EXPECT_FALSE(pve::guide4(*bf));  // round 1
    bf->play.roundNum = 2;
    // The start may already have shown tips, so the hint is measured by the difference.
    const size_t tipsBefore = support::commandsOf(*bf, view::Kind::guideTips).size();
    const size_t syncs = support::commandsOf(*bf, view::Kind::syncEvent).size();
    // All moves are closed and the gauge is emptied first, so whatever is open or full afterwards
    // is the work of the hint.
    core::closeAllAction(*bf, 1);
    bf->team1.superChain = 0;
    EXPECT_TRUE(pve::guide4(*bf));
    EXPECT_EQ(support::commandsOf(*bf, view::Kind::guideTips).size(), tipsBefore + 4);
    // The hint takes the place of the ordinary turn, so no new sync event may appear.
    EXPECT_EQ(support::commandsOf(*bf, view::Kind::syncEvent).size(), syncs);
    EXPECT_EQ(bf->team1.superChain, battle::conf::superChainMax);
    EXPECT_EQ(openMoves(*bf), std::vector<std::string>{"actionSwap"});
    EXPECT_TRUE(bf->guide4RunFlag);
    EXPECT_FALSE(pve::guide4(*bf));  // shown once
}

TEST_F(pve_round, theSkillHintTakesOnlyALivingFighterOfTemplateThree) {
    struct Case {
        const char* what;
        int64_t tid;
        bool dead;
        // The hint needs a later round than the one in which the wave fell: with the mark at 1,
        // round 2 takes it and round 1 does not.
        int64_t round;  // the wave fell in round 1
        bool takes;
    };
    const Case cases[] = {
        {"a living template 3 a round later", 3, false, 2, true},
        {"the same round as the wave fell", 3, false, 1, false},
        {"template 3 dead", 3, true, 2, false},
        {"no template 3", 1, false, 2, false},
    };
    for (const Case& c : cases) {
        auto bf = start(startRecord(16, {badgeRecord(1, 1, 100000), badgeRecord(2, c.tid, 500)}));
        ASSERT_NE(bf, nullptr);
        // Set by hand to the round in which the wave fell, which spares the test from playing a
        // wave.
        pve::stageOf(*bf)->round2GuideCheck = 1;
        bf->play.roundNum = c.round;
        core::battleRole& fighter = *battle::role::slot(bf->team1, 2);
        if (c.dead) {
            fighter.hp = 0;
            fighter.status = ROLE_STATUS::DEAD;
        }
        core::closeAllAction(*bf, 1);
        // Counted for the round just set by hand, since that is where a hint would add its
        // commands.
        const size_t commands = support::commandCount(*bf, c.round);
        EXPECT_EQ(pve::guide5(*bf), c.takes) << c.what;
        if (!c.takes) {
            EXPECT_EQ(support::commandCount(*bf, c.round), commands) << c.what;
            // A refusal leaves the mark as it was; only a hint that is shown sets it back to 0.
            EXPECT_EQ(pve::stageOf(*bf)->round2GuideCheck, 1) << c.what;
            continue;
        }
        // The gauge is filled along with the hint, because the skill is the one move left open.
        EXPECT_DOUBLE_EQ(fighter.power, fighter.spMax);
        EXPECT_EQ(openMoves(*bf), std::vector<std::string>{"skill"});
        EXPECT_EQ(pve::stageOf(*bf)->round2GuideCheck, 0);
        const auto tips = support::commandsOf(*bf, view::Kind::guideTips);
        ASSERT_EQ(tips.size(), 2u);
        // The second tip must point at the fighter in slot 2, by its role id.
        EXPECT_EQ(view::toJson(tips[1])["info"]["parms"]["pointPos"]["roleId"], fighter.id);
        EXPECT_EQ(support::commandsOf(*bf, view::Kind::spMaxManual).size(), 1u);
    }
}

}  // namespace
