// Whole campaign battles on the packaged tables, played headless by the deterministic player:
// the guided first stage with its hints, a stage with a boss group, a defeat with a paid revival,
// and two runs of one start record that must agree.
#include <gtest/gtest.h>

#include "battle/pve.h"
#include "battle/view.h"
#include "common/template/gamedata.h"
#include "support/battle_player.h"
#include "support/fresh_platform.h"

namespace {

namespace core = battle::core;
namespace pve = battle::pve;
namespace view = battle::view;
using battle::conf::UserAction;

// Empty slots are skipped and the rest keep slot order, so a wave of one boss gives a list with a
// single id wherever it stands.
std::vector<int64_t> sideTids(const core::team& side) {
    std::vector<int64_t> tids;
    for (int i = 1; i <= battle::role::slotCount; ++i)
        if (const core::battleRole* fighter = battle::role::slot(side, i)) tids.push_back(fighter->tid);
    return tids;
}

// The kinds of every command in list order, over all rounds.
std::vector<std::string> allKinds(const core::battleField& bf) {
    std::vector<std::string> kinds;
    for (const auto& [round, list] : bf.play.playList)
        for (const view::ViewCommand& command : list)
            kinds.emplace_back(view::actionOf(command));
    return kinds;
}

// Gives the commands as JSON, so that tests can read single fields by name; the list is a snapshot
// and does not grow with the battle.
std::vector<Json> commandsOf(const core::battleField& bf, view::Kind kind) {
    std::vector<Json> found;
    for (const auto& [round, list] : bf.play.playList)
        for (const view::ViewCommand& command : list)
            if (view::kindOf(command) == kind) found.push_back(view::toJson(command));
    return found;
}

// Asks for team 1 only. The kinds are tried in a fixed order, so a result can be compared with an
// exact list; an empty one means that none of the three moves is open.
std::vector<std::string> openMoves(core::battleField& bf) {
    std::vector<std::string> open;
    const std::pair<UserAction, const char*> kinds[] = {{UserAction::swap, "swap"},
                                                        {UserAction::skill, "skill"},
                                                        {UserAction::actionSwap, "actionSwap"}};
    for (const auto& [kind, name] : kinds)
        if (core::isTeamCanOp(bf, 1, kind)) open.push_back(name);
    return open;
}

// Loads the packaged tables for each test and puts a purse over the two fields below. The hooks
// refer to this object, so TearDown resets the campaign module before the base class takes the
// platform down.
class pve_demo : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so no
        // battle starts on tables that failed to load.
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        pve::pveHooks hooks;
        hooks.wallet = support::purseOver(coupons, diamonds);
        pve::setHooks(std::move(hooks));
    }
    void TearDown() override {
        pve::reset();
        FreshPlatform::TearDown();
    }
    std::shared_ptr<core::battleField> start(int64_t pveId) {
        auto bf = pve::startPveBattle(support::demoStartRecord(pveId), false, false, 0, false);
        EXPECT_NE(bf, nullptr);
        return bf;
    }
    // With both at zero no revival can be paid for. A test that wants one sets the amount before
    // it starts the battle, and the price is taken from these fields.
    int64_t coupons = 0;
    int64_t diamonds = 0;
};

// The hints are caught by wrapping the round handler and comparing the stage's flags before and
// after each call; the notes taken at those moments are checked once the battle is over.
TEST_F(pve_demo, theGuidedFirstStagePlaysItsWavesAndHintsToTheEnd) {
    auto bf = start(1);
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(sideTids(bf->team2), (std::vector<int64_t>{2007, 2008, 2009, 2010}));
    EXPECT_FALSE(bf->hostSkillOpen);
    EXPECT_EQ(bf->team1.superChain, 0);
    EXPECT_TRUE(bf->noAuto);
    EXPECT_TRUE(pve::stageOf(*bf)->firstBattle);
    EXPECT_TRUE(openMoves(*bf).empty());
    EXPECT_TRUE(commandsOf(*bf, view::Kind::bossComming).empty());

    // What each hint left open when it took the turn.
    struct taken {
        // The tips and syncs are those added by the one handler call that gave the hint, not
        // totals for the battle.
        int64_t round = 0;
        double gauge = 0;
        std::vector<std::string> open;
        size_t tips = 0;
        size_t syncs = 0;
        bool skillFighterFull = false;  // the template-3 fighter's SP is at its maximum
    };
    // Each stays empty if its hint never comes, which the assertions after the battle would catch.
    std::optional<taken> burstHint, skillHint;
    int64_t waveFellIn = 0;
    auto handler = bf->endRoundHandler;
    bf->endRoundHandler = [&](core::battleField& f, const std::string& status) {
        // This must be a copy: the handler changes the stage in place, and a reference would show
        // the same values as `after`.
        const pve::pveStageInfo before = *pve::stageOf(f);
        const size_t tips = commandsOf(f, view::Kind::guideTips).size();
        const size_t syncs = commandsOf(f, view::Kind::syncEvent).size();
        handler(f, status);
        const pve::pveStageInfo& after = *pve::stageOf(f);
        // Runs after the handler, so it sees the round number and the open moves as the hint left
        // them. `full` stays false when no fighter of template 3 is on the team.
        const auto note = [&] {
            bool full = false;
            for (int i = 1; i <= battle::role::slotCount; ++i)
                if (const core::battleRole* r = battle::role::slot(f.team1, i); r && r->tid == 3)
                    full = r->power == r->spMax;
            return taken{f.play.roundNum, f.team1.superChain, openMoves(f),
                         commandsOf(f, view::Kind::guideTips).size() - tips,
                         commandsOf(f, view::Kind::syncEvent).size() - syncs, full};
        };
        // Only the call in which the flag turns from false to true takes the note, so later rounds
        // cannot overwrite it.
        if (!before.usedGuide4 && after.usedGuide4) burstHint = note();
        // The field holds a round number while the hint is pending and is zero once it has been
        // given. The number has to come from `before`, as `after` has already lost it.
        if (before.round2GuideCheck > 0 && after.round2GuideCheck == 0) {
            waveFellIn = before.round2GuideCheck;
            skillHint = note();
        }
    };
    const support::playOutcome outcome = support::playBattle(*bf);
    EXPECT_EQ(outcome.end, "missionCompleted");
    EXPECT_EQ(sideTids(bf->team2), std::vector<int64_t>{2006});  // the boss
    EXPECT_EQ(pve::stageOf(*bf)->processCnt, 2);

    ASSERT_TRUE(burstHint);
    EXPECT_EQ(burstHint->round, 2);
    EXPECT_EQ(burstHint->gauge, 150);
    EXPECT_EQ(burstHint->open, std::vector<std::string>{"actionSwap"});
    EXPECT_EQ(burstHint->tips, 4u);
    EXPECT_EQ(burstHint->syncs, 0u);
    ASSERT_TRUE(skillHint);
    // The hint comes in the round after the noted one at the earliest: a wave noted in round 3
    // allows round 4 or later.
    EXPECT_GE(skillHint->round, waveFellIn + 1);
    EXPECT_EQ(skillHint->open, std::vector<std::string>{"skill"});
    EXPECT_TRUE(skillHint->skillFighterFull);
    EXPECT_EQ(skillHint->syncs, 0u);

    // The boss is announced after the first wave's progress and before the second wave acts.
    const std::vector<std::string> kinds = allKinds(*bf);
    const auto progress = std::find(kinds.begin(), kinds.end(), "updatePvePrecent");
    ASSERT_NE(progress, kinds.end());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "bossComming"), 1);
    // The announcement must be the very next command after the progress, not merely a later one.
    EXPECT_EQ(std::find(progress, kinds.end(), "bossComming"), progress + 1);
    EXPECT_EQ(kinds.back(), "missionCompleted");
}

TEST_F(pve_demo, aStageWithABossGroupAnnouncesItBeforeItsLastWave) {
    auto bf = start(2);
    ASSERT_NE(bf, nullptr);
    EXPECT_TRUE(commandsOf(*bf, view::Kind::bossComming).empty());
    const support::playOutcome outcome = support::playBattle(*bf);
    EXPECT_EQ(outcome.end, "missionCompleted");
    const std::vector<Json> progress = commandsOf(*bf, view::Kind::updatePvePrecent);
    // Three waves give two progress commands, 0 to 1 and 1 to 2; the end of the last wave adds
    // none.
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0]["from"], 0);
    EXPECT_EQ(progress[0]["to"], 1);
    EXPECT_EQ(progress[1]["from"], 1);
    EXPECT_EQ(progress[1]["to"], 2);
    EXPECT_EQ(progress[1]["total"], 3);
    const std::vector<std::string> kinds = allKinds(*bf);
    // The inner search finds the first progress and the + 1 steps past it, so the outer one finds
    // the second. The size check above guarantees that both exist.
    const auto second = std::find(std::find(kinds.begin(), kinds.end(), "updatePvePrecent") + 1,
                                  kinds.end(), "updatePvePrecent");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "bossComming"), 1);
    EXPECT_EQ(std::find(kinds.begin(), kinds.end(), "bossComming"), second + 1);
    EXPECT_EQ(sideTids(bf->team2), std::vector<int64_t>{24});
}

TEST_F(pve_demo, aDefeatWithAPaidRevivalPlaysOn) {
    // Set before the start so that the battle finds one coupon in the purse: enough for one
    // revival, after which the purse is at 0 and the battle's own account at 1.
    coupons = 1;
    auto bf = start(2);
    ASSERT_NE(bf, nullptr);
    // Each slot is dereferenced without a check, so the start record has to fill the whole team.
    for (int i = 1; i <= battle::role::slotCount; ++i)
        battle::role::slot(bf->team1, i)->hp = 1;  // the first blows fell the team
    const support::playOutcome outcome = support::playBattle(*bf);
    EXPECT_EQ(outcome.revivals, 1);
    EXPECT_EQ(coupons, 0);
    EXPECT_EQ(bf->pay.coupons, 1);
    EXPECT_EQ(commandsOf(*bf, view::Kind::showLoseSelect).size(), 1u);
    // The search compares whole JSON values, so this must match the recorded move field for field.
    const Json reborn{{"type", battle::conf::code(UserAction::reborn)}, {"teamId", 1}};
    const auto revived = std::find(outcome.moves.begin(), outcome.moves.end(), reborn);
    ASSERT_NE(revived, outcome.moves.end());
    EXPECT_NE(revived + 1, outcome.moves.end());  // moves after it: the battle went on
    EXPECT_EQ(outcome.end, "missionCompleted");
}

// Both runs share one set-up, so anything the first battle left behind that affects the second
// would show up as a difference, as would a draw that does not come from the record.
TEST_F(pve_demo, twoRunsOfOneStartRecordAgree) {
    for (const int64_t pveId : {1, 2}) {
        Json states[2], lists[2], moves[2];
        for (int run = 0; run < 2; ++run) {
            auto bf = start(pveId);
            ASSERT_NE(bf, nullptr);
            const support::playOutcome outcome = support::playBattle(*bf);
            EXPECT_EQ(outcome.end, "missionCompleted") << pveId;
            states[run] = support::battleState(*bf);
            lists[run] = view::playListJson(bf->play);
            moves[run] = outcome.moves;
        }
        EXPECT_EQ(states[0], states[1]) << pveId;
        EXPECT_EQ(lists[0], lists[1]) << pveId;
        EXPECT_EQ(moves[0], moves[1]) << pveId;
    }
}

}  // namespace
