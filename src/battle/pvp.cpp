// The arena battle; see pvp.h.
#include "battle/pvp.h"
#include "platform/resets.h"

#include <array>
#include <utility>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/numerial.h"
#include "battle/view.h"
#include "common/system/core.h"

namespace battle::pvp {

namespace {

namespace system = common::system::core;
using conf::UserAction;

// Process-wide state behind the accessors below. The pairing outlives single battles, while
// `battle` is set by onStartPvpBattle and let go in leaveSceneCallBack.
struct State {
    Json team1;
    Json team2;
    ResultCallBack resultCallBack;
    // The running battle, held from its start until its scene is left (the scene takes it over
    // on the next tick).
    std::shared_ptr<core::battleField> battle;
};

// The state is built on first use, so code that runs during static initialisation can already
// reach it.
State& state() {
    static State s;
    return s;
}

// The shared way out for a turn step, the link turn and the judgement at the turn limit: the
// rules' side ends first, then the view's play list.
void endBattle(core::battleField& bf) {
    action::battleEnad(bf);
    view::battleEnd(bf.play);
}

core::battleAction moveOf(UserAction kind) {
    core::battleAction move;
    move.type = conf::code(kind);
    return move;
}

bool openFor(core::battleField& bf, int64_t teamId, UserAction kind) {
    return core::isTeamCanOp(bf, teamId, kind);
}

// The computer plays the opponent's side only; the player's side is the player's.
void opponentsComputer(core::battleField& bf) {
    // autoFunc does not know which side is the player's, so the player's turn has to be filtered
    // out here.
    if (bf.actionTeam->id != bf.selfTeamId) autoFunc(bf, bf.actionTeam->id, bf.cpuShuffle);
}

// The acting side's turn at "roundEnd".
void turnOfActingSide(core::battleField& bf) {
    // The limit is looked at when side 1 is about to act, so side 2 still gets its answering turn.
    // With roundNum 30 side 1 links as usual; with 31 the battle is judged instead.
    if (bf.actionTeam->id == 1 && bf.play.roundNum > 30) {
        pvpRoundEnd(bf);
        return;
    }
    // The board check runs first, as an argument, so openLinkTurn already knows whether a link was
    // possible. Side 1's panel is shown whichever side acts.
    openLinkTurn(bf, swapLogic::checkMove(bf.board, bf.swapData), 1);
}

// Builds one side's half of resultData. Fallen fighters keep their entry in the badge list but add
// nothing to the HP sum; empty slots give no entry.
Json sideResult(const core::battleField& bf, const core::team& side) {
    double hp = 0;
    Json badges = Json::array();
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* fighter = role::slot(side, i)) {
            if (fighter->status != conf::ROLE_STATUS::DEAD) hp += fighter->hp;
            badges.push_back(Json{{"tid", fighter->tid}, {"lv", fighter->lv}});
        }
    const arenaInfo* arena = arenaOf(bf);
    // The pairing's player record is copied, so the arena record stays whole. A battle without an
    // arena record gives a null `info`.
    return Json{{"hp", hp},
                {"hurt", bf.teamHurt[side.id == 2 ? 1 : 0]},
                {"badgeList", std::move(badges)},
                {"info", arena ? (side.id == 2 ? arena->team2 : arena->team1) : Json()}};
}

// ---- Headless play -----------------------------------------------------------------------------

// The scene's duties for a battle in which the computer plays both sides: each wait for moves
// is answered by the computer of the acting side, and a burst's countdown runs on the time the
// board view would take to draw the computer's links.
struct HeadlessPlay {
    // Referenced, not owned. The hooks set by install() capture `this`, so the object must stay
    // where it is until playToEnd has taken them off the field again.
    core::battleField& bf;
    swapLogic::pathShuffle shuffle;
    view::Driver driver;
    // Counts the moves that reached the sender. answerWait compares it before and after to see
    // whether the computer really moved.
    int64_t moves = 0;
    bool finished = false;
    bool burstClock = false;  // the burst's countdown runs
    double burstLeft = 0;

    // Answers one wait of the play list with at most one computer step. A wait of a kind other
    // than these three stops the play, as the computer has no move for it.
    view::Answer answerWait(const view::ViewCommand& command) {
        const view::Kind kind = view::kindOf(command);
        if (kind != view::Kind::waitAllAction && kind != view::Kind::waitForSwap &&
            kind != view::Kind::selectSwapPos)
            return view::Answer::stopAction;
        // The burst is over, so its countdown must not carry into a later one.
        if (!bf.superChain) burstClock = false;
        const int64_t before = moves;
        // Out of time: a swap with an empty path is sent in place of another link. With 2 seconds,
        // two five-tile links cost 0.5 + 5 * 0.1 = 1 second each, so the third wait comes here.
        if (bf.superChain && burstClock && burstLeft <= 0) {
            core::battleAction empty = moveOf(UserAction::swap);
            netValidator(bf, empty);
        } else {
            autoFunc(bf, bf.actionTeam->id, shuffle);
        }
        // Without a new move the play would meet the same wait again, so it stops, and playToEnd
        // reports a standstill.
        return moves > before ? view::Answer::goOn : view::Answer::stopAction;
    }

    void install() {
        // Stands in for the network: accepts the move and counts it.
        bf.netSender = [this](core::battleField&, int64_t, core::battleAction&) {
            ++moves;
            return true;
        };
        // autoFunc returns right after calling this hook, so the link has to be submitted here.
        // The drawing time is charged first and the move follows at once.
        bf.cpuSelectEffect = [this](core::battleField& field, const swapLogic::Path& path,
                                    int64_t teamId, bool, double delay) {
            if (burstClock)
                burstLeft -= delay + cpuTileSeconds * static_cast<double>(path.size());
            core::battleAction link = moveOf(UserAction::swap);
            link.list = path;
            netValidator(field, link, teamId);
        };
        view::ControlHooks hooks;
        hooks.onRenderEnd = [this](view::PlayState&) { core::onRenderEnd(bf); };
        hooks.sync = [this](view::PlayState&) { core::sync(bf); };
        hooks.waitForMove = [this](view::PlayState&, const view::ViewCommand& command) {
            return answerWait(command);
        };
        hooks.battleEndCallBack = [this](view::PlayState&) { core::battleEndCallBack(bf); };
        view::registerControlDuties(driver, std::move(hooks));
        // A burst's time counter starts the countdown. A counter without seconds counts as 0, so
        // the next wait of that burst already gets the empty swap.
        view::registerActionHandler(driver, view::Kind::superTimeCounter,
                                    [this](view::PlayState&, view::ViewCommand& command) {
                                        const auto* counter =
                                            view::payloadOf<view::cmd::superTimeCounter>(command);
                                        burstClock = true;
                                        burstLeft = counter && counter->second ? *counter->second
                                                                               : 0;
                                        return view::Answer::goOn;
                                    });
        // Victory and defeat both stop the play. A standstill stops it too, so `finished` is what
        // tells the two apart.
        const view::ActionHandler end = [this](view::PlayState&, view::ViewCommand&) {
            finished = true;
            return view::Answer::stopAction;
        };
        view::registerActionHandler(driver, view::Kind::missionCompleted, end);
        view::registerActionHandler(driver, view::Kind::missionFailed, end);
    }
};

}  // namespace

Json& team1() { return state().team1; }
Json& team2() { return state().team2; }

void setResultCallBack(ResultCallBack callBack) { state().resultCallBack = std::move(callBack); }

const ResultCallBack& resultCallBack() { return state().resultCallBack; }

// Assigning a fresh state also drops the hold on a running battle.
void reset() { state() = State{}; }

// All or nothing: animation requests are gathered in a local list and reach `animList` once the
// whole record has checked, so a refused side leaves the caller's list as it was.
std::optional<role::teamData> resloveTeam(const Json& info,
                                          std::vector<role::animEntry>& animList) {
    if (!info.is_object()) {
        system::print("side refused: not a side record");
        return std::nullopt;
    }
    const auto badges = info.find("badge");
    // Null slots count towards the size: a list of five is refused even if some entries are null.
    if (badges == info.end() || !badges->is_array() ||
        badges->size() > static_cast<size_t>(role::slotCount)) {
        system::print("side refused: `badge` is not a list of four slots");
        return std::nullopt;
    }
    role::teamData data;
    std::vector<role::animEntry> anims;
    size_t packed = 0;
    for (const Json& badge : *badges) {
        // An empty slot is skipped without advancing `packed`: [null, A, null, B] puts A in the
        // first member and B in the second.
        if (badge.is_null()) continue;
        const auto tid = badge.is_object() ? badge.find("tid") : badge.end();
        if (!badge.is_object() || tid == badge.end() || !tid->is_number_integer()) {
            system::print("side refused: a badge slot holds no badge record");
            return std::nullopt;
        }
        data.members[packed++] = Json{{"badge", badge}};
        anims.push_back({1, tid->get<int64_t>()});
    }
    const auto roles = info.find("roleList");
    // An absent list and a null one both mean no blessings; another kind of value is refused.
    if (roles != info.end() && !roles->is_null()) {
        if (!roles->is_array() || roles->size() > 2) {
            system::print("side refused: `roleList` is not a list of two slots");
            return std::nullopt;
        }
        for (const Json& blessing : *roles) {
            if (blessing.is_null()) continue;
            if (!blessing.is_object()) {
                system::print("side refused: a blessing slot holds no role record");
                return std::nullopt;
            }
            data.slaveList.push_back(blessing);
        }
    }
    animList.insert(animList.end(), anims.begin(), anims.end());
    return data;
}

std::optional<startSides> readStartSides(const Json& info, const char* keyA, const char* keyB,
                                         const std::string& what) {
    startSides start;
    // The sequence is checked before the sides, so a record without usable numbers is refused
    // before a badge is read.
    const auto numbers = info.find("battleRandomQue");
    if (numbers == info.end() || !core::setRandomSeq(start.sequence, *numbers)) {
        system::print(what + " refused: no usable battleRandomQue");
        return std::nullopt;
    }
    const auto sideA = info.find(keyA);
    const auto sideB = info.find(keyB);
    // Both sides are read even when the first fails, so the log names the trouble of each. Side 1
    // goes first, which puts its animation requests ahead of side 2's.
    std::optional<role::teamData> side1 =
        sideA != info.end() ? resloveTeam(*sideA, start.animList) : std::nullopt;
    std::optional<role::teamData> side2 =
        sideB != info.end() ? resloveTeam(*sideB, start.animList) : std::nullopt;
    if (!side1 || !side2) {
        system::print(what + " refused: a side does not check");
        return std::nullopt;
    }
    start.teamData = {std::move(*side1), std::move(*side2)};
    return start;
}

std::shared_ptr<core::battleField> startPvpBattle(const Json& info, bool needView) {
    const auto pvpId = info.is_object() ? info.find("pvpId") : info.end();
    if (!info.is_object() || pvpId == info.end() ||
        !(pvpId->is_number_integer() || pvpId->is_string())) {
        system::print("arena battle refused: the start record has no pvpId");
        return nullptr;
    }
    std::optional<startSides> start = readStartSides(info, "self", "oppo", "arena battle");
    if (!start) return nullptr;
    core::battleSetup setup;
    setup.normalBgm = "01";
    setup.sceneMap = "0";
    core::modeRecords mode;
    // The pairing is copied into the battle's own record, so a pairing that arrives during the
    // battle does not change its result data.
    mode.arena = std::make_shared<arenaInfo>();
    mode.arena->pvpId = *pvpId;
    mode.arena->team1 = state().team1;
    mode.arena->team2 = state().team2;
    // The parts of `start` and `mode` are moved from here on and must not be read again. The
    // battle can still be refused at this point.
    std::shared_ptr<core::battleField> bf = core::init(
        std::nullopt, std::move(start->teamData), 1, needView, std::move(start->animList),
        setup, std::move(start->sequence), std::move(mode));
    if (!bf) return nullptr;
    // opponentsComputer compares against this id, so it is what keeps the computer off side 1.
    bf->selfTeamId = 1;
    bf->endRoundHandler = endHandler;
    bf->battleEndCallBack = battleEndCallBack;
    bf->leaveSceneCallBack = leaveSceneCallBack;
    bf->netSender = nullptr;
    bf->actionRound = true;
    bf->superTimeCounter = true;
    bf->noExit = false;
    bf->noAuto = true;
    bf->autoFunc = opponentsComputer;
    // Last: the flow passes the turn at once, so side 1 links first.
    bf->actionTeam = &bf->team2;
    return bf;
}

arenaInfo* arenaOf(core::battleField& bf) { return bf.mode.arena.get(); }
const arenaInfo* arenaOf(const core::battleField& bf) { return bf.mode.arena.get(); }

void onStartPvpBattle(const Json& info, const Json&) {
    // A refused start leaves the battle held so far in place.
    if (std::shared_ptr<core::battleField> bf = startPvpBattle(info, true))
        state().battle = std::move(bf);
}

// The turn cycle. "playerEnd" passes the turn, "roundEnd" opens the links, "swapEffect" checks
// skills, and "playerSkillCheckEnd" leads back to "playerEnd". `roundStatus` takes the name of the
// coming step before the play list is asked to go on. Other names do nothing.
void endHandler(core::battleField& bf, const std::string& roundName) {
    // Tested ahead of every step, so once the end is flagged no further turn opens.
    if (bf.checkBattleEnd) {
        endBattle(bf);
        return;
    }
    if (roundName == "startBattle") {
        // The opening goes straight to the passing of the turn; with side 2 set as acting at the
        // start, that makes side 1 first.
        bf.roundStatus = "playerEnd";
        view::getNextAction(bf.play);
    } else if (roundName == "swapEffect") {
        bf.canSkill = false;
        battle::seriesSameLinkCheck(bf, *bf.actionTeam);
        battle::playerSkillCheck(bf, *bf.actionTeam);
    } else if (roundName == "playerSkillCheckEnd") {
        bf.roundStatus = "playerEnd";
        view::getNextAction(bf.play);
    } else if (roundName == "playerEnd") {
        bf.roundStatus = "roundEnd";
        bf.cacheSwapList.clear();
        // Order matters: the points are collected for the side that has just played, then the turn
        // passes, then buffs are checked for the side now about to act.
        view::collectMagicPoint(bf.play, bf.actionTeam->id);
        bf.actionTeam = bf.actionTeam == &bf.team1 ? &bf.team2 : &bf.team1;
        battle::checkBuff(bf, *bf.actionTeam);
        view::getNextAction(bf.play);
    } else if (roundName == "roundEnd") {
        turnOfActingSide(bf);
    }
}

void pvpRoundEnd(core::battleField& bf) {
    // The judged side goes onto the field before the end is started, since endBattle is given no
    // verdict of its own.
    bf.checkTeam = battle::losingTeamByCount(bf);
    endBattle(bf);
}

void battleEndCallBack(core::battleField& bf) {
    if (bf.status == "victory") {
        // Sets what the report will carry. Without a victory `succeed` stays 0, and a status other
        // than "victory" is shown as a failed mission.
        if (arenaInfo* arena = arenaOf(bf)) arena->succeed = 1;
        view::missionCompleted(bf.play, true);
        return;
    }
    view::missionFailed(bf.play);
}

void leaveSceneCallBack(core::battleField& bf) {
    arenaInfo* arena = arenaOf(bf);
    if (arena == nullptr || arena->reported) return;  // once per battle
    // Marked before the call and the hook run, so leaving again from inside either cannot report
    // twice.
    arena->reported = true;
    system::encryptCall("endPvpBattle",
                        Json{{"pvpId", arena->pvpId}, {"succeed", arena->succeed}});
    if (state().resultCallBack) state().resultCallBack(resultData(bf));
    // Must stay last: dropping this hold may destroy the battle `bf` refers to. The comparison
    // keeps a newer battle that has been stored meanwhile.
    if (state().battle.get() == &bf) state().battle.reset();
}

Json resultData(const core::battleField& bf) {
    // Taken from the status, not from the arena record, so it also holds for a battle without one.
    return Json{{"succeed", bf.status == "victory" ? 1 : 0},
                {"team1", sideResult(bf, bf.team1)},
                {"team2", sideResult(bf, bf.team2)}};
}

void openLinkTurn(core::battleField& bf, bool boardHadLink, int64_t panelTeam) {
    // Asked again here because the board check ran after endHandler's own test.
    if (bf.checkBattleEnd) {
        endBattle(bf);
        return;
    }
    // A board dealt anew because no link was possible is shown, and the side links on it in the
    // same turn, as in the campaign; both clients of a duel do the same.
    if (!boardHadLink) view::updateSwapData(bf.play);
    view::endSuperSwap(bf.play);
    view::collectGold(bf.play);
    // The moves are opened for the acting side, which may differ from the side whose panel is
    // shown.
    view::swapTouchStatus(bf.play, bf.actionTeam->id, true);
    view::panelVisable(bf.play, panelTeam, true);
    view::syncEvent(bf.play);
}

// Submits or hands over at most one move per call; each branch returns, and the next wait calls
// again.
void autoFunc(core::battleField& bf, int64_t teamId, const swapLogic::pathShuffle& shuffle) {
    if (bf.actionTeam->id != teamId) return;
    core::team& side = core::teamOf(bf, teamId);
    // A skill aimed at the board waits for its position; nobody else would give it one.
    if (openFor(bf, teamId, UserAction::selectSwap) && side.selectSwapPos) {
        core::battleAction aim = moveOf(UserAction::selectSwap);
        netValidator(bf, aim, teamId);
        return;
    }
    if (openFor(bf, teamId, UserAction::skill)) {
        // Slots are tried in order and only the first skill of a fighter is considered. The first
        // one that is ready is cast.
        for (int i = 1; i <= role::slotCount; ++i) {
            const core::battleRole* fighter = role::slot(side, i);
            if (fighter == nullptr || fighter->skillList.empty()) continue;
            if (battle::checkCanSkill(bf, *fighter, fighter->skillList.front().id).result <= 0)
                continue;
            core::battleAction cast = moveOf(UserAction::skill);
            cast.roleId = fighter->id;
            netValidator(bf, cast, teamId);
            return;
        }
    }
    if (openFor(bf, teamId, UserAction::actionSwap) && side.superChain >= conf::PVPAutoSwapPoint) {
        core::battleAction burst = moveOf(UserAction::actionSwap);
        netValidator(bf, burst, teamId);
        return;
    }
    if (!openFor(bf, teamId, UserAction::swap)) return;
    const swapLogic::scoreFunc score = [&bf, &side](const std::vector<swapLogic::pathTile>& path) {
        return pveAutoSelectFunc(bf, side, path);
    };
    swapLogic::Path path;
    // The search yields full tiles, while a move carries just their rows and columns.
    for (const swapLogic::pathTile& tile : swapLogic::pvpCpuBestPath(bf.swapData, score, shuffle))
        path.push_back({tile.row, tile.col});
    view::panelVisable(bf.play, teamId, true);
    // With a hook set, the hook takes over submitting the link; submitting it here as well would
    // send it twice.
    if (bf.cpuSelectEffect) {
        bf.cpuSelectEffect(bf, path, teamId, false, cpuLinkDelay);
        return;
    }
    core::battleAction link = moveOf(UserAction::swap);
    link.list = std::move(path);
    netValidator(bf, link, teamId);
}

double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& path) {
    // Indexed by tile type, with index 0 left at zero. Living fighters of factions 1, 1 and 3, one
    // of them at 60% HP, give weights 2, 0, 1, 0 for types 1 to 4, then 1 for type 5 and 1 for
    // type 6.
    std::array<double, 7> weight{};  // by tile type 1 to 6
    bool hurt = false;
    for (int i = 1; i <= role::slotCount; ++i) {
        const core::battleRole* fighter = role::slot(side, i);
        if (fighter == nullptr || fighter->status == conf::ROLE_STATUS::DEAD) continue;
        if (fighter->factions >= 1 && fighter->factions <= 4)
            weight[static_cast<size_t>(fighter->factions)] += 1;
        // Strictly below: a fighter at exactly 70% does not make the heal tile count.
        if (numerial::getHpPercent(bf, *fighter) < 0.7) hurt = true;
    }
    weight[5] = hurt ? 1 : 0;
    weight[6] = 1;
    return battle::weightedPathScore(weight, path);
}

bool netValidator(core::battleField& bf, core::battleAction& action,
                  std::optional<int64_t> specialTeam) {
    // Without `specialTeam` the acting side is meant. The id is also written into the caller's
    // action, replacing what stood there.
    const int64_t teamId = specialTeam.value_or(bf.actionTeam->id);
    action.teamId = teamId;
    return core::netValidator(bf, teamId, action, false);
}

std::shared_ptr<core::battleField> playBothSides(const Json& info,
                                                 const swapLogic::pathShuffle& shuffle) {
    std::shared_ptr<core::battleField> bf = startPvpBattle(info, false);
    // A battle that stood still is dropped here, so a caller never receives a half-played field.
    if (!bf || !playToEnd(*bf, shuffle)) return nullptr;
    return bf;
}

bool playToEnd(core::battleField& bf, const swapLogic::pathShuffle& shuffle) {
    // The field needs the shuffle too, because opponentsComputer reads it from there and not from
    // the headless play.
    bf.cpuShuffle = shuffle;
    HeadlessPlay play{bf, shuffle, {}};
    play.install();
    const view::WalkEnd end = view::startPlay(bf.play, play.driver);
    // Both hooks point into the local `play`, so they must be gone before it goes out of scope, on
    // success and failure alike.
    bf.netSender = nullptr;
    bf.cpuSelectEffect = nullptr;
    if (play.finished) return true;
    system::print(std::string("arena battle stood still: ") +
                  (end == view::WalkEnd::failed || bf.error ? "the battle failed"
                                                            : "no move came") +
                  " in round " + std::to_string(bf.play.roundNum));
    return false;
}

TAVO_RESET(reset);

}  // namespace battle::pvp
