// The headless walk: where it feeds moves, the empty moves it makes, and each way it stops. The
// battles are the rule fixture's, with a round handler scripted per test: each clock step that
// finds nobody due runs the next scripted step, and then opens the player's turn.
#include <gtest/gtest.h>

#include <deque>

#include "battle/data.h"
#include "battle/ruleFixture.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace data = battle::data;
namespace view = battle::view;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;
using data::walkOutcome;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// An empty Refusal lets the move through, so a test can put this in as a move's check and exercise
// the move's effect without meeting the real conditions.
core::Refusal passAll(const core::battleField&, int64_t, const core::battleAction&) { return {}; }

// A test queues steps in `script`, runs walk(), then compares the result with what the fixture
// recorded: `sent` holds the moves handed to the sender, `askedAt` the places where the walk asked
// for a move. Tests that loop over cases call build() at the top of each pass, so no case sees the
// battle or the records of the one before.
class data_walk : public support::RuleFixture {
protected:
    using Step = std::function<void(core::battleField&)>;

    void SetUp() override {
        RuleFixture::SetUp();
        build();
    }

    // A new battle, with the script and the records of the last one forgotten.
    void build() {
        // A step left over from an earlier case would otherwise run at the first clock step of the
        // new battle and change what that case sees.
        script.clear();
        sent.clear();
        askedAt.clear();
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterMember(2, 100)}));
        ASSERT_TRUE(bf);
        // Nobody acts by itself: every clock step goes to the round handler.
        support::restartThreads(*bf, core::waitForever);
        for (core::battleRole* role : support::allRoles(*bf))
            role->resumeTime = battle::conf::timeMax;
        // A scripted step takes the place of the syncEvent below, so it must push whatever the
        // walk needs to go on. One that pushes no sync and no wait leaves the walk at the end of
        // the list, which the hint turn case uses on purpose.
        bf->endRoundHandler = [this](core::battleField& b, const std::string&) {
            if (!script.empty()) {
                // The step is taken off the queue before it runs, so one that throws is already
                // gone and cannot run a second time.
                const Step step = script.front();
                script.pop_front();
                step(b);
                return;
            }
            view::syncEvent(b.play);
        };
        bf->netSender = [this](core::battleField&, int64_t, core::battleAction& action) {
            // The move is turned into a record at the moment of sending, so later changes to the
            // action do not show in `sent`. Returning true reports the send as done.
            sent.push_back(core::actionToJson(action));
            return true;
        };
    }

    // Feeds `moves` in order and then answers that there are none. The battle is not rebuilt, so a
    // second call goes on from where the cursor was left. With `recovery` at its default of true
    // the fed moves count as replayed and do not reach netSender.
    data::walkResult walk(std::vector<Json> moves, bool recovery = true) {
        feedMoves = std::move(moves);
        nextMove = 0;
        data::walkFeed feed;
        feed.recovery = recovery;
        feed.next = [this](core::battleField&, const view::ViewCommand* at) {
            // The place is noted before looking for a move, so the last ask, which gets no answer,
            // is in `askedAt` too. A null command means that the cursor has run past the last
            // command.
            askedAt.push_back(at ? std::string(view::actionOf(*at)) : "end of list");
            // The empty optional is how the feed says that no move is left; what the walk does
            // then depends on where it stands.
            if (nextMove >= feedMoves.size()) return std::optional<Json>();
            return std::optional<Json>(feedMoves[nextMove++]);
        };
        return data::walkBattle(*bf, feed);
    }

    std::string kindAtCursor() const {
        const view::ViewCommand* at = view::commandAtCursor(bf->play);
        return at ? std::string(view::actionOf(*at)) : "nothing";
    }
    // Read from the battle at each call, because build() makes new fighters. It therefore needs a
    // built battle, and so does target().
    int64_t monster() const { return battle::role::slot(bf->team2, 1)->id; }
    // Choosing the same target twice clears it, so feeding this once leaves attackTarget at the
    // monster's id and feeding it twice leaves 0.
    Json target() const { return Json{{"type", 4}, {"teamId", 1}, {"id", monster()}}; }
    // A move that decodes and is accepted but adds no command to the play list, which brings the
    // walk to the list's end.
    static Json chat() {
        return Json{{"type", 6}, {"teamId", 1}, {"charId", 3}, {"content", "hello"}};
    }

    std::shared_ptr<core::battleField> bf;
    std::deque<Step> script;
    std::vector<Json> sent;
    // Cleared by build() but not by walk(), so it grows over several walks of one battle.
    std::vector<std::string> askedAt;
    std::vector<Json> feedMoves;
    size_t nextMove = 0;
};

TEST_F(data_walk, stopsAtTheTurnWithTheCursorOnItsWaitAndGoesOnFromThere) {
    data::walkResult result = walk({});
    EXPECT_EQ(result.outcome, walkOutcome::waiting);
    EXPECT_EQ(result.stoppedAt, view::Kind::waitAllAction);
    EXPECT_EQ(kindAtCursor(), "waitAllAction");

    // A scene playing on from the cursor replays the wait; so does a second walk.
    result = walk({target()});
    EXPECT_EQ(result.outcome, walkOutcome::waiting);
    EXPECT_EQ(result.fed, 1);
    EXPECT_EQ(bf->team1.attackTarget, monster());
    EXPECT_EQ(kindAtCursor(), "waitAllAction");
    // The first walk asks once and gets nothing. The second asks at the replayed wait, gets the
    // target, and asks again at the wait that follows, which makes three.
    EXPECT_EQ(askedAt, (std::vector<std::string>{"waitAllAction", "waitAllAction", "waitAllAction"}));
}

TEST_F(data_walk, liveMovesReachTheSenderAndReplayedOnesDoNot) {
    // build() inside the loop matters here: a target or a sent record left from the replayed pass
    // would spoil the counts of the live one.
    for (const bool recovery : {true, false}) {
        SCOPED_TRACE(recovery ? "replayed" : "live");
        build();
        EXPECT_EQ(walk({target(), target()}, recovery).outcome, walkOutcome::waiting);
        EXPECT_EQ(sent.size(), recovery ? 0u : 2u);
        EXPECT_EQ(bf->team1.attackTarget, 0) << "the second choice of the same target clears it";
    }
}

TEST_F(data_walk, movesThatPushNothingAreFollowedAtTheListEnd) {
    const Json endBattle{{"type", 3}, {"teamId", 1}};
    // The chat is taken at the wait and pushes nothing, so the next ask comes at the list's end.
    // The end-battle move pushes nothing either, hence the second "end of list". The target is fed
    // there and brings the walk to a new wait, where the fourth ask finds no move.
    const data::walkResult result = walk({chat(), endBattle, target()});
    EXPECT_EQ(result.outcome, walkOutcome::waiting);
    EXPECT_EQ(result.fed, 3);
    EXPECT_EQ(bf->team1.attackTarget, monster());
    EXPECT_EQ(askedAt, (std::vector<std::string>{"waitAllAction", "end of list", "end of list",
                                                 "waitAllAction"}));
}

TEST_F(data_walk, withNoMoveAtAListEndTheCursorGoesBackToTheLastStepsFirstCommand) {
    struct Case {
        const char* name;
        std::vector<Json> moves;
        const char* atCursor;
    };
    // The player's turn pushes panelVisable and then waitAllAction; a chat pushes nothing, so
    // the scene replays the turn's commands and waits again.
    const Case cases[] = {
        {"a move that pushed nothing", {chat()}, "panelVisable"},
        // A hint turn: tips and one opened move, without a wait command.
        {"a hint turn", {}, "log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // An empty move list marks the hint turn, the one case that needs a scripted step in place
        // of the player's turn.
        if (c.moves.empty())
            script.push_back([](core::battleField& b) {
                // Two logs are pushed so that the cursor check means something: both are of kind
                // "log", and with no wait after them the walk reaches the list's end and steps
                // back to the start of this step.
                view::addLog(b.play, "first tip");
                view::addLog(b.play, "second tip");
                core::openOp(b, 1, UserAction::target);
            });
        const data::walkResult result = walk(c.moves);
        EXPECT_EQ(result.outcome, walkOutcome::listEnd);
        EXPECT_EQ(kindAtCursor(), c.atCursor);
    }
    // The hint turn's move, once it comes, is fed at the list's end and the battle goes on.
    const data::walkResult result = walk({target()});
    EXPECT_EQ(result.outcome, walkOutcome::waiting);
    EXPECT_EQ(bf->team1.attackTarget, monster());
}

TEST_F(data_walk, refusedMovesStopTheWalkAsAMismatch) {
    struct Case {
        const char* name;
        Json move;
        int64_t refusedMove;  // 0: the move did not decode, so no check saw it
        const char* why;      // the start of the walk's reason
    };
    // The first two tiles make the gap: (3,3) does not touch (1,1). The expected reason names
    // exactly that pair, so the path is refused at its second tile.
    const Json gappedPath = {{{"row", 1}, {"col", 1}}, {{"row", 3}, {"col", 3}},
                             {{"row", 1}, {"col", 2}}};
    const Case cases[] = {
        {"not a record", Json("type 4"), 0, "a move that does not decode: "},
        {"an unknown kind", Json{{"type", 99}, {"teamId", 1}}, 0, "a move that does not decode: "},
        {"a path of tiles that are not whole", Json{{"type", 1}, {"list", {{{"row", 1.5}}}}}, 0,
         "a move that does not decode: "},
        {"a target outside the battle", Json{{"type", 4}, {"teamId", 1}, {"id", 12345}}, 1,
         "move 1 (target): the other side has no fighter 12345"},
        {"a revival while the side stands", Json{{"type", 5}, {"teamId", 1}}, 1,
         "move 1 (reborn): fighter 1 of side 1 still stands"},
        {"a link with a gap", Json{{"type", 1}, {"teamId", 1}, {"list", gappedPath}}, 1,
         "move 1 (swap): link path of 3 tiles: (3,3) may not follow (1,1)"},
        {"a skill of a fighter the side lacks", Json{{"type", 2}, {"teamId", 1}, {"roleId", 77}},
         1, "move 1 (skill): side 1 has no standing fighter 77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        platform::engine::CapturedLines lines;
        // The valid target behind the refused move shows that the walk stops there: had it gone
        // on, attackTarget would hold the monster's id.
        const data::walkResult result = walk({c.move, target()});
        EXPECT_EQ(result.outcome, walkOutcome::mismatch);
        EXPECT_EQ(result.refusedMove, c.refusedMove);
        // rfind with position 0 can match only at the start, so this is a prefix test; the decode
        // cases leave the rest of the reason open.
        EXPECT_EQ(result.why.rfind(c.why, 0), 0u) << result.why;
        EXPECT_EQ(bf->team1.attackTarget, 0) << "nothing after the refused move is fed";
        EXPECT_EQ(kindAtCursor(), "waitAllAction") << "the wait is still open";
        EXPECT_TRUE(lines.contains("battle walk: mismatch")) << lines.joined();
    }
}

TEST_F(data_walk, withNoMoveLeftTheWalkEndsABurstAndAnswersABoardPositionItself) {
    struct Case {
        const char* name;
        UserAction kind;
        Step wait;
    };
    // Each wait is one that the walk can answer alone: a burst ends with a swap of no tiles, and a
    // board position is answered by a selectSwap record without `pos`.
    const Case cases[] = {
        {"the next link of a burst", UserAction::swap,
         [](core::battleField& b) { view::waitForSwap(b.play, 1, 0); }},
        {"a board position for a skill", UserAction::selectSwap,
         [](core::battleField& b) { view::selectSwapPos(b.play, 1, "blow", std::nullopt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        std::vector<Json> applied;
        // moveList is indexed by the action's code, so replacing the entry changes the rule for
        // this one kind of move.
        const size_t index = static_cast<size_t>(battle::conf::code(c.kind));
        bf->moveList[index].check = passAll;
        // `applied` is captured by reference and lives for one loop pass; the next build()
        // replaces the battle that holds this effect.
        bf->moveList[index].effect = [&](core::battleField& b, int64_t teamId,
                                         const core::battleAction& action) {
            Json record = core::actionToJson(action);
            record["appliedFor"] = teamId;
            applied.push_back(record);
            // Without a pushed command the walk would stop as listEnd; the sync leads to the next
            // clock step, where the script is empty and the player's turn opens.
            view::syncEvent(b.play);
            return false;
        };
        script.push_back(c.wait);
        const data::walkResult result = walk({});
        EXPECT_EQ(result.outcome, walkOutcome::waiting);
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0]["type"], battle::conf::code(c.kind));
        EXPECT_FALSE(applied[0].contains("pos"));
        if (c.kind == UserAction::swap) {
            EXPECT_TRUE(applied[0]["list"].empty());
        }
        // A new move, not a replayed one: it reaches the sender although the feed replays.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["type"], battle::conf::code(c.kind));
    }
}

TEST_F(data_walk, aBoardPositionIsAppliedForTheOwnSide) {
    std::vector<int64_t> sides;
    const size_t index = static_cast<size_t>(battle::conf::code(UserAction::selectSwap));
    bf->moveList[index].check = passAll;
    bf->moveList[index].effect = [&](core::battleField& b, int64_t teamId,
                                     const core::battleAction&) {
        sides.push_back(teamId);
        view::syncEvent(b.play);
        return false;
    };
    script.push_back([](core::battleField& b) { view::selectSwapPos(b.play, 1, "blow", {}); });
    // The record names side 2 on purpose. The effect is still called with side 1, so the side
    // comes from the walk and not from the record.
    const Json position{{"type", 8}, {"teamId", 2}, {"pos", {{"row", 3}, {"col", 3}}}};
    EXPECT_EQ(walk({position}).outcome, walkOutcome::waiting);
    EXPECT_EQ(sides, std::vector<int64_t>{1});
    EXPECT_TRUE(sent.empty());
}

TEST_F(data_walk, theDefeatChoiceTakesOnlyARevivalThePurseCanPay) {
    struct Case {
        const char* name;
        std::vector<Json> moves;
        int64_t coupons;
        walkOutcome outcome;
        const char* atCursor;
    };
    const Json revival{{"type", 5}, {"teamId", 1}};
    const Case cases[] = {
        {"no move: the panel again", {}, 1, walkOutcome::waiting, "showLoseSelect"},
        {"a move that is not the revival", {chat()}, 1, walkOutcome::mismatch, nullptr},
        {"a revival the purse cannot pay", {revival}, 0, walkOutcome::mismatch, nullptr},
        {"a paid revival plays on", {revival}, 1, walkOutcome::waiting, "waitAllAction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        const int64_t coupons = c.coupons;
        // The coupon count is copied into the lambda, since the wallet asks for it during the
        // walk. The diamonds stay at 499 in each case, which does not cover a revival: with 0
        // coupons the move is refused.
        bf->wallet.coupons = [coupons] { return coupons; };
        bf->wallet.diamonds = [] { return int64_t{499}; };
        script.push_back([](core::battleField& b) {
            // The fighter has to be dead before the panel shows, because a revival is refused
            // while the side still stands.
            battle::role::slot(b.team1, 1)->status = ROLE_STATUS::DEAD;
            view::showLoseSelect(b.play);
        });
        const data::walkResult result = walk(c.moves);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.atCursor) {
            EXPECT_EQ(kindAtCursor(), c.atCursor);
        }
        // Two cases end in waiting, but the one without moves only shows the panel again. Only the
        // paid revival has both, so it alone expects one coupon spent and the fighter standing.
        const bool revived = c.outcome == walkOutcome::waiting && !c.moves.empty();
        EXPECT_EQ(bf->pay.coupons, revived ? 1 : 0);
        EXPECT_EQ(battle::role::slot(bf->team1, 1)->status,
                  revived ? ROLE_STATUS::STAND : ROLE_STATUS::DEAD);
    }
}

TEST_F(data_walk, theEndOfThePresentationEndsTheWalk) {
    for (const view::Kind kind : {view::Kind::missionCompleted, view::Kind::missionFailed}) {
        SCOPED_TRACE(std::string(battle::conf::actionName(kind)));
        build();
        int waveEnds = 0;
        // The battleEnd command scripted below leads here, and the command pushed here is the one
        // the walk stops at. The count shows that the wave's end is reported once.
        bf->battleEndCallBack = [&](core::battleField& b) {
            ++waveEnds;
            if (kind == view::Kind::missionCompleted)
                view::missionCompleted(b.play);
            else
                view::missionFailed(b.play);
        };
        script.push_back([](core::battleField& b) { view::battleEnd(b.play); });
        const data::walkResult result = walk({});
        EXPECT_EQ(result.outcome, walkOutcome::ended);
        EXPECT_EQ(result.stoppedAt, kind);
        EXPECT_EQ(waveEnds, 1);
    }
}

TEST_F(data_walk, theBoundCountsRuleStepsNotCommands) {
    // A battle that loops: every clock step asks for another.
    bf->endRoundHandler = [](core::battleField& b, const std::string&) {
        // Each clock step asks for another and no wait is ever pushed, so nothing but the step
        // bound can end this walk.
        view::getNextAction(b.play);
    };
    platform::engine::CapturedLines lines;
    data::walkResult result = walk({});
    EXPECT_EQ(result.outcome, walkOutcome::bound);
    EXPECT_EQ(result.steps, battle::conf::walkStepMax);
    EXPECT_TRUE(lines.contains("battle walk: bound"));

    // Moves that push nothing, without end, are rule steps as well.
    build();
    // Ten more chats than the bound allows, so the feed cannot run dry first and end the walk as
    // listEnd.
    result = walk(std::vector<Json>(static_cast<size_t>(battle::conf::walkStepMax) + 10, chat()));
    EXPECT_EQ(result.outcome, walkOutcome::bound);

    // One long step of presentation commands is one step.
    build();
    script.push_back([](core::battleField& b) {
        // The commands outnumber the bound by five at least, yet come from one clock step. If
        // commands were counted, this walk would stop as bound.
        for (int i = 0; i < battle::conf::walkStepMax + 5; ++i) view::hitEffect(b.play, 1, 1);
        view::syncEvent(b.play);
    });
    result = walk({});
    EXPECT_EQ(result.outcome, walkOutcome::waiting);
    EXPECT_LT(result.steps, 10);
}

TEST_F(data_walk, aFailingBattleStopsAsAnError) {
    struct Case {
        const char* name;
        Step step;
    };
    const Case cases[] = {
        {"a fighter thread failed",
         [](core::battleField& b) { core::errorHandler("fighter 1 failed", b); }},
        {"a step threw", [](core::battleField&) { throw std::runtime_error("broken step"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        script.push_back(c.step);
        platform::engine::CapturedLines lines;
        // A move is on offer, but the failure comes at the clock step before the first wait, so
        // the target is not applied.
        EXPECT_EQ(walk({target()}).outcome, walkOutcome::error);
        EXPECT_EQ(bf->team1.attackTarget, 0);
    }
}

}  // namespace
