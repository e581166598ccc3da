/*
 * Plays a battle's command list without drawing. The constructor puts one handler on every command
 * kind, and each command played passes through it into duty(), whose answer lets the walk go on or
 * stops it. A stopped walk resumes from the play cursor when a timer, a tap, an accepted move or
 * the battle's own startPlay comes in. Those ways in pass through entry(), and restarts are joined
 * in walk(). Once left_ is set, walk() and submit() refuse further work.
 */
#include "support/scene_stand_in.h"

#include <algorithm>

#include "battle/swapLogic.h"
#include "battle/viewCommand.h"
#include "platform/engine/director.h"

namespace support {

namespace core = battle::core;
namespace view = battle::view;
namespace cmd = battle::view::cmd;
using battle::conf::UserAction;
using Kind = battle::view::Kind;

SceneStandIn::SceneStandIn(std::shared_ptr<battleField> bf, Hooks hooks, Settings settings)
    : battle_(std::move(bf)), hooks_(std::move(hooks)), settings_(settings) {
    for (int k = 0; k < battle::conf::actionKindCount; ++k)
        view::registerActionHandler(driver_, static_cast<Kind>(k),
                                    [this](view::PlayState&, ViewCommand& command) {
                                        // Only a restart asked for by this command's own duty
                                        // can find the walk stopped.
                                        again_ = false;
                                        // Any command played means the last wait is over, so its
                                        // flag and time limit go before duty() runs; done
                                        // afterwards, this would wipe out the wait duty() has just
                                        // begun.
                                        leaveWait();
                                        ++played_;
                                        if (hooks_.onCommand) hooks_.onCommand(*this, command);
                                        return duty(command);
                                    });
}

SceneStandIn::~SceneStandIn() {
    // The battle is shared and can outlive this object, so the timers and the three callbacks that
    // hold its address are dropped here.
    timers_.cancelAll();
    battle_->startPlay = nullptr;
    battle_->onMessage = nullptr;
    battle_->cpuSelectEffect = nullptr;
}

void SceneStandIn::start() {
    battle_->startPlay = [this] { play(); };
    battle_->onMessage = [this](battleField&, const battleAction& move) {
        chat_.push_back(move.charName + ": " + move.content);
    };
    battle_->cpuSelectEffect = [this](battleField&, const battle::swapLogic::Path& path,
                                      int64_t teamId, bool noEnd, double delay) {
        cpuSelectEffect(path, teamId, noEnd, delay);
    };
    play();
}

// Counts nested entries so that afterEntry runs once, after the outermost. A timer that calls
// submit() inside its own entry goes from depth 1 to 2 and back, and the hook waits for 0.
void SceneStandIn::entry(const std::function<void()>& function) {
    ++depth_;
    function();
    --depth_;
    if (depth_ == 0 && hooks_.afterEntry) hooks_.afterEntry();
}

void SceneStandIn::play() {
    entry([this] { walk(); });
}

void SceneStandIn::walk() {
    // A restart asked for from inside a command's duty must not start a second walk over the same
    // cursor; it is noted here and the loop below takes it up.
    if (walking_) {
        again_ = true;
        return;
    }
    if (left_) return;
    walking_ = true;
    // Say a localPlayer hook submits at once: the walk is still running, so submit() only sets
    // again_, the duty answers stopAction, startPlay returns, and the loop walks once more from
    // the cursor.
    do {
        again_ = false;
        // A failed walk is not repeated, even if its last command asked for a restart.
        if (view::startPlay(battle_->play, driver_) == view::WalkEnd::failed) again_ = false;
    } while (again_ && !left_);
    walking_ = false;
}

// The timer belongs to this client's group, so leaving the scene drops the function unrun.
void SceneStandIn::later(double seconds, std::function<void()> function) {
    timers_.once([this, function = std::move(function)] { entry(function); }, seconds);
}

bool SceneStandIn::passes(int64_t teamId, battleAction& move) {
    return hooks_.netValidator ? hooks_.netValidator(*battle_, teamId, move)
                               : core::netValidator(*battle_, teamId, move, false);
}

// Once the scene is left this returns false without asking the validator. Called from inside a
// walk, a move that passes only marks the restart, so the battle has not walked on yet when this
// returns.
bool SceneStandIn::submit(battleAction move, std::optional<int64_t> teamId) {
    bool passed = false;
    entry([&] {
        if (left_) return;
        passed = passes(teamId.value_or(battle_->selfTeamId), move);
        if (passed) walk();
    });
    return passed;
}

void SceneStandIn::cpuSelectEffect(const battle::swapLogic::Path& path, int64_t teamId, bool,
                                   double delay) {
    // A negative delay counts as none. With a delay of 1, five tiles and the default 0.1 per tile,
    // the link is submitted after 1.5 seconds.
    const double seconds =
        std::max(delay, 0.0) + settings_.tileSeconds * static_cast<double>(path.size());
    if (cpuLink_ != 0) timers_.cancel(cpuLink_);
    cpuLink_ = timers_.once(
        [this, path, teamId] {
            // Cleared before the submit, whose walk may begin another link and store its handle
            // here; clearing later would lose that handle.
            cpuLink_ = 0;
            battleAction move;
            move.type = battle::conf::code(UserAction::swap);
            move.teamId = teamId;
            move.list = path;
            submit(std::move(move), teamId);
        },
        seconds);
}

void SceneStandIn::tap() {
    entry([this] {
        if (!waitingTap_) return;
        waitingTap_ = false;
        timers_.cancel(tapTimer_);
        walk();
    });
}

// The handle alone does not tell: a leaveScene command cancels every timer without zeroing
// countdown_, so the scheduler is asked as well.
bool SceneStandIn::countdownRunning() const {
    return countdown_ != 0 && platform::engine::Director::instance().scheduler().isScheduled(
                                  countdown_);
}

void SceneStandIn::leaveWait() {
    waitFlag_ = false;
    if (waitTimer_ != 0) timers_.cancel(waitTimer_);
    waitTimer_ = 0;
}

void SceneStandIn::runOut(int64_t teamId) {
    ++countdownsRunOut_;
    if (cpuLink_ != 0) timers_.cancel(cpuLink_);
    cpuLink_ = 0;
    if (hooks_.countdownEnd) {
        hooks_.countdownEnd(*this, teamId);
        return;
    }
    battleAction move;
    move.teamId = teamId;
    move.type = battle::conf::code(core::isTeamCanOp(*battle_, teamId, UserAction::selectSwap)
                                       ? UserAction::selectSwap
                                       : UserAction::swap);
    submit(std::move(move), teamId);
}

void SceneStandIn::leave() {
    if (left_) return;
    // Set before onLeaveScene, so that a restart or move asked for during that call is refused.
    left_ = true;
    timers_.cancelAll();
    countdown_ = 0;
    core::onLeaveScene(*battle_);
}

SceneStandIn::Answer SceneStandIn::waitForMove(const ViewCommand& command, int64_t teamId,
                                               double second) {
    waitFlag_ = true;
    // The walk goes on by itself here, so a restart the automatic player asks for while it runs is
    // cleared when the next command plays.
    if (teamId != battle_->selfTeamId || !battle_->actionRound) {
        const auto& automatic = hooks_.autoFunc ? hooks_.autoFunc : battle_->autoFunc;
        if (automatic) automatic(*battle_);
        return Answer::goOn;
    }
    // Zero means no time limit. A limit of 10 submits an empty link ten seconds on, unless another
    // command has been played by then.
    if (second > 0)
        waitTimer_ = timers_.once(
            [this, teamId] {
                waitTimer_ = 0;
                submit(emptyLink(teamId), teamId);
            },
            second);
    if (hooks_.localPlayer) hooks_.localPlayer(*this, command);
    return Answer::stopAction;
}

SceneStandIn::Answer SceneStandIn::waitForTap() {
    waitingTap_ = true;
    if (settings_.tapSeconds >= 0) tapTimer_ = timers_.once([this] { tap(); }, settings_.tapSeconds);
    return Answer::stopAction;
}

// stopAction leaves the walk standing, so a case that answers it relies on a timer, a callback or
// a submitted move to bring the battle on.
SceneStandIn::Answer SceneStandIn::duty(const ViewCommand& command) {
    battleField& bf = *battle_;
    switch (view::kindOf(command)) {
        case Kind::getNextAction:
            core::onRenderEnd(bf);
            return Answer::goOn;
        case Kind::endRound:
            view::moveCursorToNextRound(bf.play);
            return Answer::goOn;
        // A delay of 3 at playSpeed 2 waits 1.5 seconds; a missing or zero delay goes straight on
        // without a timer.
        case Kind::nextActionDelay: {
            const double seconds =
                view::payloadOf<cmd::nextActionDelay>(command)->delay.value_or(0) /
                settings_.playSpeed;
            if (seconds <= 0) return Answer::goOn;
            timers_.once([this] { play(); }, seconds);
            return Answer::stopAction;
        }
        case Kind::syncEvent:
            core::sync(bf);
            return Answer::goOn;
        case Kind::waitAllAction:
            return waitForMove(command,
                               view::payloadOf<cmd::waitAllAction>(command)->teamId.value_or(0), 0);
        case Kind::waitForSwap: {
            const auto* wait = view::payloadOf<cmd::waitForSwap>(command);
            return waitForMove(command, wait->teamId.value_or(0), wait->second.value_or(0));
        }
        // Unlike the waits for a move, this neither sets waitFlag_ nor starts a time limit.
        case Kind::waitPlayerSkill:
            if (hooks_.localPlayer) hooks_.localPlayer(*this, command);
            return Answer::stopAction;
        case Kind::pointRoleAndClick:
        case Kind::swapCntManual:
            return waitForTap();
        case Kind::guideTips: {
            const auto& info = view::payloadOf<cmd::guideTips>(command)->info;
            const bool stops = info && info->is_object() && info->value("closePlay", false);
            return stops ? waitForTap() : Answer::goOn;
        }
        case Kind::selectSwapPos:
            if (view::payloadOf<cmd::selectSwapPos>(command)->teamId == bf.selfTeamId &&
                hooks_.localPlayer)
                hooks_.localPlayer(*this, command);
            return Answer::goOn;
        case Kind::swapAndConnect: {
            const auto* bright = view::payloadOf<cmd::swapAndConnect>(command);
            brightCells_ = bright->cellList.value_or(std::vector<battle::conf::Cell>{});
            if (bright->noStop.value_or(false)) return Answer::goOn;
            return waitForMove(command, bf.selfTeamId, 0);
        }
        case Kind::cpuSelectEffect: {
            const auto* drawn = view::payloadOf<cmd::cpuSelectEffect>(command);
            cpuSelectEffect(drawn->list.value_or(battle::swapLogic::Path{}), bf.actionTeam->id,
                            drawn->noEnd.value_or(false), drawn->delay.value_or(0));
            return Answer::goOn;
        }
        case Kind::roundActionStart: {
            const auto* turn = view::payloadOf<cmd::roundActionStart>(command);
            const int64_t teamId = turn->teamId.value_or(0);
            const double second = turn->second.value_or(0);
            countdowns_.push_back(
                {turn->self.value_or(false), teamId, second, turn->img.value_or("")});
            if (countdown_ != 0) timers_.cancel(countdown_);
            countdown_ = timers_.once(
                [this, teamId] {
                    // Zeroed first, since runOut() can walk into the next turn, which stores its
                    // own handle here.
                    countdown_ = 0;
                    entry([this, teamId] { runOut(teamId); });
                },
                second);
            return Answer::goOn;
        }
        case Kind::stopRoundTimeCount:
            if (countdown_ != 0) timers_.cancel(countdown_);
            countdown_ = 0;
            if (cpuLink_ != 0) timers_.cancel(cpuLink_);
            cpuLink_ = 0;
            return Answer::goOn;
        case Kind::showLoseSelect:
            loseSelect_ = true;
            return Answer::goOn;
        case Kind::waitForOppoFinish:
            // If loadingFinish calls back at once, play() finds the walk running and only marks a
            // restart, which the loop in walk() takes up after this stop.
            core::loadingFinish(bf, [this] { play(); });
            return Answer::stopAction;
        case Kind::battleEnd:
            core::battleEndCallBack(bf);
            return Answer::goOn;
        case Kind::missionCompleted:
        case Kind::missionFailed: {
            if (leaving_) return Answer::stopAction;
            leaving_ = true;
            const auto* won = view::payloadOf<cmd::missionCompleted>(command);
            const bool atOnce = won && won->effect.value_or(false);
            timers_.once([this] { entry([this] { leave(); }); },
                         atOnce ? 0 : settings_.effectSeconds);
            return Answer::stopAction;
        }
        case Kind::leaveScene:
            leaveCode_ = view::payloadOf<cmd::leaveScene>(command)->id;
            // This does not go through leave(), so onLeaveScene is not called here, and a later
            // leave() returns at once.
            left_ = true;
            timers_.cancelAll();
            return Answer::stopAction;
        default:
            return Answer::goOn;
    }
}

battle::core::battleAction linkMove(const battle::core::battleField& bf, int64_t teamId) {
    battle::swapLogic::swapData board = bf.swapData;  // the search marks the tiles it visits
    const auto tiles = battle::swapLogic::pvpCpuBestPath(
        board,
        [](const std::vector<battle::swapLogic::pathTile>& path) {
            return static_cast<double>(path.size());
        },
        [](std::vector<battle::swapLogic::Pos>&) {});
    // Built on the empty link, so a board without a path yields the move that ends the turn.
    battle::core::battleAction move = emptyLink(teamId);
    for (const auto& tile : tiles) move.list.push_back({tile.row, tile.col});
    return move;
}

battle::core::battleAction emptyLink(int64_t teamId) {
    battle::core::battleAction move;
    move.type = battle::conf::code(UserAction::swap);
    move.teamId = teamId;
    return move;
}

Json sharedPlayList(const battle::view::PlayState& play) {
    Json rounds = Json::array();
    for (const auto& [round, list] : play.playList) {
        Json kept = Json::array();
        for (const view::ViewCommand& command : list) {
            const Kind kind = view::kindOf(command);
            if (kind == Kind::roundActionStart || kind == Kind::waitAllAction ||
                kind == Kind::waitForSwap)
                continue;
            kept.push_back(view::toJson(command));
        }
        // A round whose commands were all skipped still appears, with an empty list, so the rounds
        // of two clients line up.
        rounds.push_back(Json{{"round", round}, {"list", std::move(kept)}});
    }
    return rounds;
}

}  // namespace support
