// The real-time duel; see pk.h.
#include "battle/pk.h"
#include "platform/resets.h"

#include <utility>
#include <vector>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/pvp.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/listtext.h"

namespace battle::pk {

namespace {

namespace system = common::system::core;
using conf::UserAction;

struct State {
    // Called at each duel start rather than read once, so the id is the one current at that
    // moment.
    LocalCharId localCharId;
    // The running duel, held from its start until its scene is left (the scene takes it over
    // on the next tick).
    std::shared_ptr<core::battleField> battle;
};

State& state() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static State s;
    return s;
}

// Takes an id sent as an integer or as a float, the float judged by `wholeOf`; a string or null
// gives nullopt, so "7" in quotes is no id.
std::optional<int64_t> wholeNumber(const Json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) return common::template_::listtext::wholeOf(value.get<double>());
    return std::nullopt;
}

int64_t selfCharId(const core::battleField& bf) {
    const duelInfo* duel = duelOf(bf);
    return duel ? duel->localCharId : 0;
}
int64_t remoteCharId(const core::battleField& bf) {
    const duelInfo* duel = duelOf(bf);
    return duel ? duel->remoteCharId : 0;
}
void setWinner(core::battleField& bf, int64_t winner) {
    if (duelInfo* duel = duelOf(bf)) duel->winner = winner;
}
int64_t remoteSide(const core::battleField& bf) { return bf.selfTeamId == 1 ? 2 : 1; }

void endBattle(core::battleField& bf) {
    action::battleEnad(bf);
    view::battleEnd(bf.play);
}

void restartPlay(core::battleField& bf) {
    if (bf.startPlay) bf.startPlay();
}

// Reads `actionTeam`, so the turn must already have passed to the new side. The opponent's
// countdown is shown `pkExtend` longer than the local one, which leaves its closing move time to
// arrive before `turnTimeout` runs here.
void startTurnTimer(core::battleField& bf) {
    const bool own = bf.actionTeam->id == bf.selfTeamId;
    view::roundActionStart(bf.play, own, bf.actionTeam->id,
                           own ? conf::pkRound : conf::pkRound + conf::pkExtend,
                           std::string(own ? "tvUI/round1.png" : "tvUI/round5.png"));
}

void registerHandlers(const std::shared_ptr<core::battleField>& bf) {
    // The handlers stay registered after the duel is over. A shared pointer captured in them would
    // keep the whole battle alive; with a weak one, a late message finds nothing to lock and is
    // ignored.
    const std::weak_ptr<core::battleField> weak = bf;
    system::regListner("onPushPKAction", [weak](const std::vector<Json>& args) {
        const std::shared_ptr<core::battleField> duel = weak.lock();
        if (!duel) return;
        if (args.size() < 2) {
            system::print("onPushPKAction dropped: it needs the sender and the move");
            return;
        }
        onPushPKAction(*duel, args[0], args[1]);
    });
    system::regListner("onPkLoadingFinish", [weak](const std::vector<Json>&) {
        if (const std::shared_ptr<core::battleField> duel = weak.lock()) onPkLoadingFinish(*duel);
    });
}

}  // namespace

void setLocalCharId(LocalCharId localCharId) { state().localCharId = std::move(localCharId); }
const LocalCharId& installedLocalCharId() { return state().localCharId; }

void reset() { state() = State{}; }

std::shared_ptr<core::battleField> startPkBattle(const Json& info, int64_t localCharId,
                                                 bool needView) {
    if (!info.is_object()) {
        system::print("duel refused: the start record is not a record");
        return nullptr;
    }
    // A missing key becomes a null Json, which `wholeNumber` turns into nullopt, so absent and
    // malformed ids are refused by the same test below.
    const std::optional<int64_t> idA = wholeNumber(info.value("roleIdA", Json()));
    const std::optional<int64_t> idB = wholeNumber(info.value("roleIdB", Json()));
    if (!idA || !idB) {
        system::print("duel refused: roleIdA and roleIdB must be character ids");
        return nullptr;
    }
    std::optional<pvp::startSides> start = pvp::readStartSides(info, "playerA", "playerB", "duel");
    if (!start) return nullptr;
    // A duel is played by its two players: a record that does not name this client's player,
    // or names one player for both sides, would have this client move a side that is not its own.
    if (*idA == *idB || (*idA != localCharId && *idB != localCharId)) {
        system::print("duel refused: the start record is not a duel of the local player with "
                      "another player");
        return nullptr;
    }
    // Player A is side 1 and player B side 2 on both clients. With roleIdA 7 and roleIdB 9, the
    // client of 9 gets local 2 and remoteId 7; the client of 7 gets local 1 and remoteId 9.
    const int64_t local = *idB == localCharId ? 2 : 1;
    const int64_t remoteId = local == 2 ? *idA : *idB;
    core::battleSetup setup;
    setup.normalBgm = "01";
    setup.sceneMap = "0";
    core::modeRecords mode;
    // The two members left out keep their defaults: winner 0 and not yet reported.
    mode.duel = std::make_shared<duelInfo>(duelInfo{localCharId, remoteId});
    std::shared_ptr<core::battleField> bf = core::init(
        std::nullopt, std::move(start->teamData), local, needView, std::move(start->animList),
        setup, std::move(start->sequence), std::move(mode));
    if (!bf) return nullptr;
    // `remoteSide`, `startTurnTimer` and `turnTimeout` all tell the two sides apart by this field.
    bf->selfTeamId = local;
    bf->endRoundHandler = endHandler;
    bf->battleEndCallBack = battleEndCallBack;
    bf->leaveSceneCallBack = leaveSceneCallBack;
    bf->netSender = netSender;
    bf->actionRound = true;
    bf->loadingEnd = loadingEnd;
    bf->superTimeCounter = false;
    bf->noExit = true;
    bf->turnTimeout = turnTimeout;
    view::waitForOppoFinish(bf->play);
    return bf;
}

// The message carries the id first, while `onStartPKBattle` takes the record first and ignores the
// id: the local player comes from the installed function.
void onStartPk(const Json& charId, const Json& info) { onStartPKBattle(info, charId); }

void onStartPKBattle(const Json& info, const Json&) {
    const std::optional<int64_t> local =
        state().localCharId ? state().localCharId() : std::optional<int64_t>();
    if (!local) {
        system::print("duel refused: the local character is not known");
        return;
    }
    std::shared_ptr<core::battleField> bf = startPkBattle(info, *local, true);
    if (!bf) return;
    // Must come before the move below, which leaves `bf` empty. Storing the new duel also drops
    // this file's hold on an earlier one.
    registerHandlers(bf);
    state().battle = std::move(bf);
}

bool netSender(core::battleField&, int64_t, core::battleAction& action) {
    Json move = core::actionToJson(action);
    move.erase("teamId");  // the receiving client gives it the sender's side
    system::call("pushPKAction", move);
    return true;
}

// The callback is left unused: play resumes from `onPkLoadingFinish`, when the server's message
// arrives, not when this call returns.
void loadingEnd(core::battleField&, std::function<void()>) { system::call("PKLoadingFinish"); }

// The order of the checks matters: the echo is recognised first, so it is not logged as a
// stranger's move, and nothing is decoded or queued for a duel that has ended.
void onPushPKAction(core::battleField& bf, const Json& charId, const Json& action) {
    const std::optional<int64_t> sender = wholeNumber(charId);
    if (sender && *sender == selfCharId(bf)) return;  // the server's echo of a local move
    if (!sender || *sender != remoteCharId(bf)) {
        system::print("duel move dropped: " + charId.dump() + " is not the opponent");
        return;
    }
    if (bf.status != "running") {
        system::print("duel move dropped: the duel has ended");
        return;
    }
    std::string why;
    std::optional<core::battleAction> move = core::decodeAction(action, &why);
    if (!move) {
        system::print("duel move dropped: " + why);
        return;
    }
    // Overwrites whatever side the payload named, so a relayed move can act only for the
    // opponent's side.
    move->teamId = remoteSide(bf);
    bf.netActionQueue.push(std::move(*move));
    // A move that comes early, while commands are still playing or another wait stands, just stays
    // in the queue; play is restarted only if the battle waits for this side and `checkNetAction`
    // accepts.
    if (waitsForMoveOf(bf, remoteSide(bf)) && core::checkNetAction(bf)) restartPlay(bf);
}

void onPkLoadingFinish(core::battleField& bf) { restartPlay(bf); }

// Each branch names the next step in `roundStatus` before asking for the next action. The start
// and a finished link both lead to "playerEnd", which hands the turn over and leads to "roundEnd",
// which opens the link turn. An end already found goes before all of these.
void endHandler(core::battleField& bf, const std::string& roundName) {
    if (bf.checkBattleEnd) {
        endBattle(bf);
        return;
    }
    if (roundName == "startBattle") {
        bf.roundStatus = "playerEnd";
        view::getNextAction(bf.play);
    } else if (roundName == "swapEffect") {
        bf.canSkill = false;
        // Needs the side that has just linked, so it runs here, before "playerEnd" switches
        // `actionTeam`.
        battle::seriesSameLinkCheck(bf, *bf.actionTeam);
        bf.roundStatus = "playerEnd";
        view::getNextAction(bf.play);
    } else if (roundName == "playerEnd") {
        bf.roundStatus = "roundEnd";
        bf.cacheSwapList.clear();
        // The switch comes before the buff check and the timer, as both work on the side whose
        // turn begins. It also follows "startBattle", so the first link turn goes to the side that
        // was not `actionTeam` at the start.
        bf.actionTeam = bf.actionTeam == &bf.team1 ? &bf.team2 : &bf.team1;
        battle::checkBuff(bf, *bf.actionTeam);
        startTurnTimer(bf);
        view::getNextAction(bf.play);
    } else if (roundName == "roundEnd") {
        pvp::openLinkTurn(bf, swapLogic::checkMove(bf.board, bf.swapData), bf.actionTeam->id);
    }
}

// Any status other than "victory" counts as a defeat and names the opponent as winner.
void battleEndCallBack(core::battleField& bf) {
    if (bf.status == "victory") {
        setWinner(bf, selfCharId(bf));
        view::missionCompleted(bf.play, true);
        return;
    }
    setWinner(bf, remoteCharId(bf));
    view::missionFailed(bf.play);
}

void leaveSceneCallBack(core::battleField& bf) {
    duelInfo* duel = duelOf(bf);
    if (duel == nullptr || duel->reported) return;  // once per duel
    // Set before the call, so that leaving the scene again cannot send a second report.
    duel->reported = true;
    system::encryptCall("endPkBattle", duel->winner);
    // Only this duel's own hold is released; a newer duel may already be stored. This may be the
    // last reference, so `bf` must not be touched afterwards.
    if (state().battle.get() == &bf) state().battle.reset();
}

void turnTimeout(core::battleField& bf, int64_t teamId) {
    // A countdown that fires after the turn has passed on, or after the end, does nothing.
    if (bf.status != "running" || bf.actionTeam->id != teamId) return;
    if (teamId != bf.selfTeamId) {
        // The opponent's own client ends its turn; its move may still be on the way.
        const int64_t round = bf.play.roundNum;
        const std::weak_ptr<core::battleField> weak = bf.self;
        system::performWithDelay(
            [weak, round, teamId] {
                const std::shared_ptr<core::battleField> duel = weak.lock();
                if (!duel || duel->status != "running") return;
                // The side alone would not do: the turns alternate, so the same side may be acting
                // again in a later round when the delay runs out. The round number tells that turn
                // from the one that timed out.
                if (duel->play.roundNum != round || duel->actionTeam->id != teamId) return;
                // A queued move shows that the opponent is still there, even if the battle has not
                // taken it yet.
                if (!duel->netActionQueue.empty()) return;
                endAsDisconnected(*duel);
            },
            conf::turnWatchdogSlackSeconds);
        return;
    }
    core::team& side = core::teamOf(bf, teamId);
    core::battleAction move;
    // A pending board position is answered first; the empty link is the fallback. If the side may
    // do neither, no move is made and play is not restarted.
    if (core::isTeamCanOp(bf, teamId, UserAction::selectSwap) && side.selectSwapPos)
        move.type = conf::code(UserAction::selectSwap);
    else if (core::isTeamCanOp(bf, teamId, UserAction::swap))
        move.type = conf::code(UserAction::swap);
    else
        return;
    move.teamId = teamId;
    if (core::netValidator(bf, teamId, move, false)) restartPlay(bf);
}

// The battle field owns the record; the raw pointer is valid only while the battle keeps it.
duelInfo* duelOf(core::battleField& bf) { return bf.mode.duel.get(); }
const duelInfo* duelOf(const core::battleField& bf) { return bf.mode.duel.get(); }

void endAsDisconnected(core::battleField& bf) {
    if (bf.status != "running") return;
    system::print("duel ended as disconnected: the opponent " + std::to_string(remoteCharId(bf)) +
                  " has been silent for " +
                  std::to_string(conf::pkRound + conf::pkExtend + conf::turnWatchdogSlackSeconds) +
                  " s");
    bf.status = "lose";
    setWinner(bf, 0);
    // Both sides are closed before play restarts, so neither can move in a duel that is over.
    core::closeAllAction(bf, 1);
    core::closeAllAction(bf, 2);
    view::missionFailed(bf.play);
    restartPlay(bf);
}

// A command still at the cursor means no wait has been reached. Otherwise the round's last command
// decides: if it is a `waitForSwap` with teamId 2, the answer is true for side 2 and false for
// side 1. An unknown or empty round, or any other last command, gives false.
bool waitsForMoveOf(const core::battleField& bf, int64_t teamId) {
    if (view::commandAtCursor(bf.play) != nullptr) return false;  // still playing
    const auto round = bf.play.playList.find(bf.play.round);
    if (round == bf.play.playList.end() || round->second.empty()) return false;
    const view::ViewCommand& last = round->second.back();
    if (const auto* wait = view::payloadOf<view::cmd::waitAllAction>(last))
        return wait->teamId == teamId;
    if (const auto* wait = view::payloadOf<view::cmd::waitForSwap>(last))
        return wait->teamId == teamId;
    if (const auto* wait = view::payloadOf<view::cmd::selectSwapPos>(last))
        return wait->teamId == teamId;
    return false;
}

TAVO_RESET(reset);

}  // namespace battle::pk
