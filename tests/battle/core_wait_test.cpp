// Move flags, the waits that open them, the queue of remote moves and the pipeline's frame.
#include <gtest/gtest.h>

#include "battle/core.h"
#include "battle/coreFixture.h"

namespace core = battle::core;
using battle::conf::UserAction;
using support::badgeMember;
using support::sideOf;

namespace {

// Each test gets a fresh battle between side 1 and side 2, in which the swap entry of the move
// table is replaced by two small functions. The flags, the queue and the pipeline can then be
// tested without the real link rules, and applied lists the row of each move that went through, in
// order.
class core_wait : public support::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        bf = support::makeBattle(sideOf({badgeMember(7, 1, 100)}), sideOf({badgeMember(8, 2, 50)}));
        // A link check that passes paths of one tile only, and an operation that records.
        bf->moveList[core_code(UserAction::swap)].check =
            [](const core::battleField& f, int64_t teamId,
               const core::battleAction& a) -> core::Refusal {
            // An empty Refusal lets the move pass and a text refuses it. The flag is asked here,
            // inside the check, so a swap of a closed side is turned down even when it is a
            // replay.
            if (core::isTeamCanOp(f, teamId, UserAction::swap) && a.list.size() == 1) return {};
            return "not a one-tile link of an open side";
        };
        bf->moveList[core_code(UserAction::swap)].effect =
            [this](core::battleField& f, int64_t teamId, const core::battleAction& a) {
                // The check lets only one-tile lists through, so at(0) has an element whenever the
                // pipeline gets this far.
                applied.push_back(a.list.at(0).row);
                // Closing the side means a second move needs another wait to open it again. The
                // getNextAction command pushed after it is what the queue test looks for in the
                // play list.
                core::closeAllAction(f, teamId);
                battle::view::getNextAction(f.play);
                return false;
            };
    }
    static size_t core_code(UserAction op) { return static_cast<size_t>(battle::conf::code(op)); }
    static core::battleAction link(int64_t teamId, int row) {
        core::battleAction a;
        a.type = battle::conf::code(UserAction::swap);
        a.teamId = teamId;
        a.list = {{row, 1}};
        return a;
    }
    // The order must stay that of the open column in the table of waitsSetTheirFlagSets, because
    // the arrays are compared position by position.
    std::array<bool, 5> flags(int64_t teamId) {
        return {core::isTeamCanOp(*bf, teamId, UserAction::swap),
                core::isTeamCanOp(*bf, teamId, UserAction::skill),
                core::isTeamCanOp(*bf, teamId, UserAction::target),
                core::isTeamCanOp(*bf, teamId, UserAction::actionSwap),
                core::isTeamCanOp(*bf, teamId, UserAction::selectSwap)};
    }
    std::shared_ptr<core::battleField> bf;
    std::vector<int> applied;
};

// Runs each wait on side 1 of one shared battle and compares the resulting flags and the view
// commands it pushed. The two swap waits open the same flag and differ in that waitSwapFlag pushes
// no command.
TEST_F(core_wait, waitsSetTheirFlagSets) {
    struct Case {
        const char* name;
        std::function<void(core::battleField&)> wait;
        std::array<bool, 5> open;  // swap, skill, target, actionSwap, selectSwap
        std::vector<std::string> pushed;
    };
    const Case cases[] = {
        {"waitAllAction",
         [](core::battleField& f) { core::waitAllAction(f, 1); },
         {true, true, true, true, false},
         {"waitAllAction"}},
        {"waitSwap",
         [](core::battleField& f) { core::waitSwap(f, 1, 15); },
         {true, false, false, false, false},
         {"waitForSwap"}},
        {"waitSwapFlag",
         [](core::battleField& f) { core::waitSwapFlag(f, 1); },
         {true, false, false, false, false},
         {}},
        {"closeAllAction",
         [](core::battleField& f) { core::closeAllAction(f, 1); },
         {false, false, false, false, false},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything open first, so a wait must also close what it leaves out.
        for (auto op : {UserAction::swap, UserAction::skill, UserAction::target,
                        UserAction::actionSwap, UserAction::selectSwap})
            core::openOp(*bf, 1, op);
        // The battle is shared by the cases, so the count taken here keeps the commands of earlier
        // cases out of the comparison below.
        const size_t before = support::commandCount(*bf);
        c.wait(*bf);
        EXPECT_EQ(flags(1), c.open);
        EXPECT_EQ(support::kindsOf(*bf, 1, before), c.pushed);
        // Side 2 is never opened here, so its flags must equal a value-initialised array, which is
        // five times false.
        EXPECT_EQ(flags(2), (std::array<bool, 5>{}));
    }
}

// Two remote moves are queued for side 2, with rows 3 and 4. The first wait applies row 3 and
// leaves row 4 in the queue, and the second wait applies row 4, so one wait uses up one move.
TEST_F(core_wait, queuedRemoteMoveIsAppliedInsteadOfTheWaitAndTheNextWaitsItsTurn) {
    bf->netActionQueue.push(link(2, 3));
    bf->netActionQueue.push(link(2, 4));
    int sent = 0;
    // The comma expression counts the call and then returns true, so a move sent by mistake would
    // go through and show up in sent.
    bf->netSender = [&](core::battleField&, int64_t, core::battleAction&) { return ++sent, true; };
    const size_t before = support::commandCount(*bf);
    core::waitAllAction(*bf, 2);
    EXPECT_EQ(applied, (std::vector<int>{3}));
    // The one command comes from the effect function. A waitAllAction beside it would mean that
    // the side was asked for a move that had already been played.
    EXPECT_EQ(support::kindsOf(*bf, 1, before), (std::vector<std::string>{"getNextAction"}));
    EXPECT_FALSE(bf->netActionQueue.empty());
    EXPECT_EQ(sent, 0);  // a replayed move is never sent again
    core::waitSwap(*bf, 2, -1);
    EXPECT_EQ(applied, (std::vector<int>{3, 4}));
    EXPECT_TRUE(bf->netActionQueue.empty());
}

TEST_F(core_wait, queuedMoveThatFailsValidationIsDroppedAndTheWaitPushed) {
    core::battleAction bad = link(2, 3);
    // The second tile makes the list two long, which the check refuses although the wait has
    // opened the side.
    bad.list.push_back({3, 2});
    bf->netActionQueue.push(bad);
    const size_t before = support::commandCount(*bf);
    core::waitAllAction(*bf, 2);
    EXPECT_TRUE(applied.empty());
    // A refused move has to leave the queue, or it would be tried again at each later wait and
    // hold up the moves behind it.
    EXPECT_TRUE(bf->netActionQueue.empty());
    EXPECT_EQ(support::kindsOf(*bf, 1, before), (std::vector<std::string>{"waitAllAction"}));
}

TEST_F(core_wait, waitSetFuncOpensTheActingSidesMoves) {
    // The default sync takes the side to open from this pointer. Side 2 is chosen so that a wait
    // fixed to side 1 would fail the flag checks.
    bf->actionTeam = &bf->team2;
    const size_t before = support::commandCount(*bf);
    core::sync(*bf);  // the default sync
    EXPECT_EQ(flags(2), (std::array<bool, 5>{true, true, true, true, false}));
    EXPECT_EQ(flags(1), (std::array<bool, 5>{}));
    EXPECT_EQ(support::kindsOf(*bf, 1, before),
              (std::vector<std::string>{"panelVisable", "waitAllAction"}));
    // The key 1 of playList is a round and not a side, so the command found there can still name
    // side 2.
    const auto* wait =
        battle::view::payloadOf<battle::view::cmd::waitAllAction>(bf->play.playList.at(1).back());
    EXPECT_EQ(wait->teamId, 2);
}

// Each row gives one move and the expected result, number of sends and effect. Together they fix
// the order: a refused move never reaches the sender, and a sender that returns false keeps the
// move from being applied. With recovery set the sender is left out, so its answer does not
// matter.
TEST_F(core_wait, pipelineChecksThenSendsThenApplies) {
    struct Case {
        const char* name;
        core::battleAction move;
        bool recovery;
        bool senderAccepts;
        bool result;
        int sends;
        bool appliedIt;
    };
    // Both moves start as the valid link of the first case and change only their type, so the
    // refusal can come only from the kind.
    core::battleAction unknownKind = link(1, 2);
    unknownKind.type = 42;
    core::battleAction noCheck = link(1, 2);
    noCheck.type = battle::conf::code(UserAction::message);
    const Case cases[] = {
        {"a valid move is sent, then applied", link(1, 2), false, true, true, 1, true},
        {"a sender that refuses stops the move", link(1, 2), false, false, false, 1, false},
        {"a replayed move is applied unsent", link(1, 2), true, false, true, 0, true},
        {"a refused move is neither sent nor applied", core::battleAction{}, false, true, false, 0,
         false},
        {"an unknown kind is refused", unknownKind, false, true, false, 0, false},
        {"a kind without a check is refused", noCheck, false, true, false, 0, false},
    };
    // The message kind keeps its entry in the table but loses its check. The pipeline has to
    // refuse such a kind, as calling an empty function would throw.
    bf->moveList[core_code(UserAction::message)].check = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        applied.clear();
        int sends = 0;
        bf->netSender = [&](core::battleField&, int64_t, core::battleAction&) {
            ++sends;
            return c.senderAccepts;
        };
        // An applied move closes the side again, so it is opened anew for each case. Without this
        // the cases after the first would be refused for a closed flag.
        core::waitSwapFlag(*bf, 1);
        // The case is const while the sender takes the action by non-const reference, so the
        // pipeline gets a copy to work on.
        core::battleAction move = c.move;
        EXPECT_EQ(core::netValidator(*bf, 1, move, c.recovery), c.result);
        EXPECT_EQ(sends, c.sends);
        EXPECT_EQ(!applied.empty(), c.appliedIt);
    }
}

TEST_F(core_wait, aMoveOfAClosedSideIsRefused) {
    core::closeAllAction(*bf, 1);
    core::battleAction move = link(1, 2);
    // The last argument marks the move as a replay, which skips the sending but not the check.
    EXPECT_FALSE(core::netValidator(*bf, 1, move, true));
    EXPECT_TRUE(applied.empty());
}

TEST_F(core_wait, queuePopsOldestFirstAndNothingWhenEmpty) {
    core::actionQueue queue = core::createQueue();
    // An empty queue gives an empty result that tests as false, so a caller can pop without asking
    // empty() first.
    EXPECT_FALSE(queue.pop());
    queue.push(link(1, 1));
    queue.push(link(1, 2));
    EXPECT_EQ(queue.pop()->list[0].row, 1);
    EXPECT_EQ(queue.pop()->list[0].row, 2);
    EXPECT_TRUE(queue.empty());
}

}  // namespace
