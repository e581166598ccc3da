// The headless walk of a battle's play list; see data.h. It runs on the battle rules alone (no
// database, no screen), so the battle server links it as the client does.
#include <string>

#include "battle/data.h"
#include "common/system/core.h"
#include "platform/engine/errorhook.h"

namespace battle::data {

namespace {

namespace system = common::system::core;
using conf::UserAction;
using view::Answer;
using view::Kind;
using view::ViewCommand;

constexpr auto commandBytes = static_cast<int64_t>(sizeof(ViewCommand));

struct Walk {
    core::battleField& bf;
    walkFeed& feed;
    walkResult result;
    bool stopped = false;  // the outcome is decided; the walk only runs out
    // Where the commands of the last rule step that pushed any begin: their round, and the first
    // one's byte offset in its list. Every rule step notes it; the cursor's index (offset by
    // command size, + 1) is worked out only when the walk goes back there.
    int64_t stepRound = 1;
    int64_t stepOffset = 0;
    // The fed move being applied: a held move is copied into it, so that its path keeps its room
    // from move to move. Taken only when no move is being applied already.
    core::battleAction move{};
    bool moveTaken = false;
};

void stop(Walk& walk, walkOutcome outcome, std::string why = {}) {
    if (walk.stopped) return;
    walk.stopped = true;
    walk.result.outcome = outcome;
    walk.result.why = std::move(why);
    if (outcome == walkOutcome::mismatch || outcome == walkOutcome::bound ||
        outcome == walkOutcome::error)
        system::print("battle walk: " + std::string(outcomeName(outcome)) +
                      (walk.result.why.empty() ? "" : ": " + walk.result.why) + " (round " +
                      std::to_string(walk.bf.play.round) + ", command " +
                      std::to_string(walk.bf.play.playedAction - 1) + ")");
}

// Runs one step of the rules, counted against the bound, and notes where its commands begin.
// False when the bound stopped it before it ran.
template <class Step>
bool ruleStep(Walk& walk, Step&& step) {
    if (walk.stopped) return false;
    if (walk.result.steps >= conf::walkStepMax) {
        stop(walk, walkOutcome::bound, std::to_string(conf::walkStepMax) + " rule steps");
        return false;
    }
    ++walk.result.steps;
    view::PlayState& play = walk.bf.play;
    const int64_t round = play.roundNum;
    // A made list stays where it is (the list's rounds are never dropped while it runs): only a
    // list the step makes is looked up after it.
    const view::RoundList* list = view::roundList(play, round);
    const size_t before = list == nullptr ? 0 : view::bytesOf(*list);
    step();
    if (list == nullptr) list = view::roundList(play, round);
    if (list != nullptr && view::bytesOf(*list) > before) {
        walk.stepRound = round;
        walk.stepOffset = static_cast<int64_t>(before);
    } else {
        // A step whose first push went to a later round's list.
        for (auto it = play.playList.upper_bound(round); it != play.playList.end(); ++it)
            if (!it->second.empty()) {
                walk.stepRound = it->first;
                walk.stepOffset = 0;
                break;
            }
    }
    if (walk.bf.error) stop(walk, walkOutcome::error, *walk.bf.error);
    return true;
}

// Applies a decoded move through the pipeline: validated and applied (handed to the sender unless
// the feed replays). `kept` says that `action` is the walk's own `move`, taken while it runs.
bool applyAction(Walk& walk, core::battleAction& action, bool kept, std::optional<int64_t> team,
                 std::optional<UserAction> only) {
    ++walk.result.fed;
    // "move 12 (swap)": the fed move's number and kind, as a refusal names it (made only then).
    const auto named = [&] {
        return "move " + std::to_string(walk.result.fed) + " (" +
               conf::userActionName(action.type) + ")";
    };
    if (only && action.type != conf::code(*only)) {
        walk.result.refusedMove = walk.result.fed;
        stop(walk, walkOutcome::mismatch,
             named() + ": only a " + conf::userActionName(*only) + " move fits here");
        return false;
    }
    const int64_t teamId = team.value_or(action.teamId);
    bool passed = false;
    std::string refused;
    if (kept) walk.moveTaken = true;
    const bool ran = ruleStep(walk, [&] {
        passed = core::netValidator(walk.bf, teamId, action, walk.feed.recovery, &refused);
    });
    if (kept) walk.moveTaken = false;
    if (!ran) return false;
    if (!passed) {
        walk.result.refusedMove = walk.result.fed;
        stop(walk, walkOutcome::mismatch, named() + ": " + refused);
        return false;
    }
    return !walk.stopped;
}

// Whether a held move can go through the pipeline where it is held: a replayed move reaches no
// sender, and the default operation hands it to its row's effect read-only, so nothing writes it.
bool readOnlyPipeline(const Walk& walk) {
    using OperationFunction = bool (*)(core::battleField&, int64_t, core::battleAction&);
    const OperationFunction* operation = walk.bf.operation.target<OperationFunction>();
    return walk.feed.recovery && operation != nullptr && *operation == &core::operation;
}

// Applies a move from outside: decoded first, then through the pipeline. `team` overrides the
// move's own side; `only` is the one kind that fits where it is fed. False (a mismatch) when it
// is refused. A held move is applied where it is held when nothing on its way can write it and
// its path is with it, else it goes into the walk's own `move`; a move of its own (one fed while
// another is applied, or a move as JSON) is made only on that path.
bool applyMove(Walk& walk, const heldMove& move, std::optional<int64_t> team,
               std::optional<UserAction> only) {
    const bool whole = move.path.empty();
    if (move.action != nullptr && whole && readOnlyPipeline(walk))
        return applyAction(walk, const_cast<core::battleAction&>(*move.action), false, team, only);
    if (move.action != nullptr && !walk.moveTaken) {
        walk.move = *move.action;
        if (!whole) walk.move.list.assign(move.path.begin(), move.path.end());
        return applyAction(walk, walk.move, true, team, only);
    }
    std::string why;
    std::optional<core::battleAction> own = move.action != nullptr
                                                ? std::optional(*move.action)
                                                : core::decodeAction(*move.move, &why);
    if (own && !whole) own->list.assign(move.path.begin(), move.path.end());
    if (!own) {
        stop(walk, walkOutcome::mismatch, "a move that does not decode: " + why);
        return false;
    }
    return applyAction(walk, *own, false, team, only);
}

// The empty move the walk makes for the player's side when a burst link or a board position is
// due and no move is left. It is a new move, never a replayed one, so it reaches the sender.
bool applyEmptyMove(Walk& walk, UserAction kind) {
    core::battleAction action;
    action.type = conf::code(kind);
    action.teamId = walk.bf.selfTeamId;
    bool passed = false;
    std::string refused;
    if (!ruleStep(walk, [&] {
            passed = core::netValidator(walk.bf, action.teamId, action, false, &refused);
        }))
        return false;
    if (!passed) {
        stop(walk, walkOutcome::mismatch,
             std::string("the walk's empty ") + conf::userActionName(kind) + " move: " + refused);
        return false;
    }
    return !walk.stopped;
}

// The next move of the feed, or nothing; a move the feed returns as a copy is kept in `owned`.
std::optional<heldMove> nextMove(Walk& walk, const ViewCommand* at, std::optional<Json>& owned) {
    if (walk.feed.nextHeld) {
        const heldMove held = walk.feed.nextHeld(walk.bf, at);
        if (held.move == nullptr && held.action == nullptr) return std::nullopt;
        return held;
    }
    if (!walk.feed.next) return std::nullopt;
    owned = walk.feed.next(walk.bf, at);
    if (!owned) return std::nullopt;
    return heldMove{&*owned, nullptr, {}};
}

// Stops on the wait the cursor has just passed, leaving the cursor on it.
Answer waitHere(Walk& walk, const ViewCommand& command) {
    --walk.bf.play.playedAction;
    walk.result.stoppedAt = view::kindOf(command);
    stop(walk, walkOutcome::waiting);
    return Answer::stopAction;
}

Answer onWait(Walk& walk, const ViewCommand& command) {
    if (walk.stopped) return Answer::stopAction;
    const Kind kind = view::kindOf(command);
    bool goOn = true;
    switch (kind) {
        case Kind::waitAllAction: {
            std::optional<Json> owned;
            const std::optional<heldMove> move = nextMove(walk, &command, owned);
            if (!move) return waitHere(walk, command);
            goOn = applyMove(walk, *move, std::nullopt, std::nullopt);
            break;
        }
        case Kind::waitForSwap: {
            // The next link of a running burst; with none left an empty link ends the burst.
            std::optional<Json> owned;
            const std::optional<heldMove> move = nextMove(walk, &command, owned);
            goOn = move ? applyMove(walk, *move, std::nullopt, std::nullopt)
                        : applyEmptyMove(walk, UserAction::swap);
            break;
        }
        case Kind::selectSwapPos: {
            std::optional<Json> owned;
            const std::optional<heldMove> move = nextMove(walk, &command, owned);
            goOn = move ? applyMove(walk, *move, walk.bf.selfTeamId, std::nullopt)
                        : applyEmptyMove(walk, UserAction::selectSwap);
            break;
        }
        case Kind::showLoseSelect: {
            // Only the revival fits the defeat choice; one the purse cannot pay is refused.
            std::optional<Json> owned;
            const std::optional<heldMove> move = nextMove(walk, &command, owned);
            if (!move) return waitHere(walk, command);
            goOn = applyMove(walk, *move, std::nullopt, UserAction::reborn);
            break;
        }
        default:
            // waitPlayerSkill and pointRoleAndClick: no campaign rule waits on them.
            break;
    }
    // A refused move changed nothing: the wait is still open, and the cursor stays on it.
    if (walk.result.outcome == walkOutcome::mismatch && walk.stopped) --walk.bf.play.playedAction;
    return goOn && !walk.stopped ? Answer::goOn : Answer::stopAction;
}

// One command of the list, as the control duties of a driver that draws nothing have it (see
// view::registerControlDuties): the rule steps run straight, a wait asks the feed for a move,
// the round's end moves the cursor, and the end of the battle's presentation stops the walk.
// Every other kind is presentation only and is passed over.
Answer playCommand(Walk& walk, const ViewCommand& at) {
    core::battleField& bf = walk.bf;
    switch (view::controlDutyOf(view::kindOf(at))) {
        case view::ControlDuty::nextStep:
            ruleStep(walk, [&] { core::onRenderEnd(bf); });
            return Answer::goOn;
        case view::ControlDuty::sync:
            ruleStep(walk, [&] { core::sync(bf); });
            return Answer::goOn;
        case view::ControlDuty::battleEnd:
            ruleStep(walk, [&] { core::battleEndCallBack(bf); });
            return Answer::goOn;
        case view::ControlDuty::endRound:
            view::moveCursorToNextRound(bf.play);
            return Answer::goOn;
        case view::ControlDuty::waitForMove: {
            // A copy: the move's pushes may move the list's storage.
            const ViewCommand command = at;
            return onWait(walk, command);
        }
        case view::ControlDuty::loadingEnd:  // a duel's loading handshake: nothing to load here
        case view::ControlDuty::stop:
            return Answer::stopAction;
        case view::ControlDuty::none:
            return Answer::goOn;
    }
    return Answer::goOn;
}

// Walks the list from the cursor as view::startPlay walks it with those duties registered: the
// cursor moves past each command before it is played, and the walk ends at the end of the
// round's list, at a stop, or at a throw out of the rules, which goes to the error hook (the
// cursor past the command that threw). No function object stands between a command and its
// duty.
view::WalkEnd playList(Walk& walk) {
    view::PlayState& play = walk.bf.play;
    view::WalkEnd end = view::WalkEnd::endOfList;
    const bool ran = platform::engine::callGuardedInPlace([&] {
        while (const ViewCommand* at = view::commandAtCursor(play)) {
            ++play.playedAction;
            if (playCommand(walk, *at) == Answer::stopAction) {
                end = view::WalkEnd::stopAction;
                return;
            }
        }
    });
    return ran ? end : view::WalkEnd::failed;
}

}  // namespace

std::string_view outcomeName(walkOutcome outcome) {
    switch (outcome) {
        case walkOutcome::ended:
            return "ended";
        case walkOutcome::waiting:
            return "waiting";
        case walkOutcome::listEnd:
            return "list end";
        case walkOutcome::mismatch:
            return "mismatch";
        case walkOutcome::bound:
            return "bound";
        case walkOutcome::error:
            return "error";
    }
    return "error";
}

walkResult walkBattle(core::battleField& bf, walkFeed& feed) {
    Walk walk{bf, feed, {}};
    walk.stepRound = bf.play.round;
    walk.stepOffset = (bf.play.playedAction - 1) * commandBytes;
    if (bf.error) stop(walk, walkOutcome::error, *bf.error);
    while (!walk.stopped) {
        const view::WalkEnd end = playList(walk);
        if (walk.stopped) break;
        if (bf.error) {
            stop(walk, walkOutcome::error, *bf.error);
            break;
        }
        if (end == view::WalkEnd::failed) {
            stop(walk, walkOutcome::error, "a step of the walk failed");
            break;
        }
        if (end == view::WalkEnd::stopAction) {
            // The control duties stop by themselves only at the end of the presentation, and at
            // a duel's loading handshake, which no battle walked here reaches.
            const view::ViewCommand* last = nullptr;
            const auto round = bf.play.playList.find(bf.play.round);
            if (round != bf.play.playList.end() && bf.play.playedAction >= 2 &&
                static_cast<size_t>(bf.play.playedAction - 1) <= round->second.size())
                last = &round->second[static_cast<size_t>(bf.play.playedAction - 2)];
            const std::optional<Kind> kind =
                last ? std::optional<Kind>(view::kindOf(*last)) : std::nullopt;
            if (kind == Kind::missionCompleted || kind == Kind::missionFailed) {
                walk.result.stoppedAt = kind;
                stop(walk, walkOutcome::ended);
            } else {
                stop(walk, walkOutcome::error, "the walk stopped at a command it does not handle");
            }
            break;
        }
        // The end of a list: a hint turn that opened a move without a wait, or a move that
        // pushed nothing. The next move goes on from here; with none, the scene replays the last
        // step's commands and opens the input.
        std::optional<Json> owned;
        const std::optional<heldMove> move = nextMove(walk, nullptr, owned);
        if (!move) {
            bf.play.round = walk.stepRound;
            bf.play.playedAction = walk.stepOffset / commandBytes + 1;
            stop(walk, walkOutcome::listEnd);
            break;
        }
        applyMove(walk, *move, std::nullopt, std::nullopt);
    }
    return walk.result;
}

}  // namespace battle::data
