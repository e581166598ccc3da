// The co-op battle: two players fight one campaign stage with one joint team, each client running
// the whole battle on the same random sequence. Own moves apply at once and go to the partner
// through the game server; the partner's moves arrive relayed (the own echoed back too) and wait
// in the battle's move queue until the rules next wait for input. The turns alternate by round
// under a countdown; a silent partner is given up after the turn's seconds and a slack, and the
// battle goes on alone. See pve.h.
#include <algorithm>
#include <array>
#include <string>

#include "battle/battle.h"
#include "battle/numerial.h"
#include "battle/pk.h"
#include "battle/pve.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/templateRow.h"

namespace battle::pve {

namespace system = common::system::core;
using conf::UserAction;

namespace {

constexpr const char* ownTurnImage = "tvUI/round1.png";
constexpr const char* partnerTurnImage = "tvUI/round2.png";

coupeState* coupeOf(core::battleField& bf) {
    pveStageInfo* stage = stageOf(bf);
    return stage && stage->coupe ? &*stage->coupe : nullptr;
}

void cancelWatchdog(coupeState& coupe) {
    if (coupe.watchdog) system::unSchedule(*coupe.watchdog);
    coupe.watchdog.reset();
}

// The move that ends a turn nobody played: an empty board position when a skill waits for one,
// else an empty link. It goes through the pipeline (so the partner gets it) and the walk restarts.
void submitTimeoutMove(core::battleField& bf, int64_t teamId) {
    core::battleAction move;
    move.teamId = teamId;
    move.type =
        conf::code(core::isTeamCanOp(bf, teamId, UserAction::selectSwap) ? UserAction::selectSwap
                                                                         : UserAction::swap);
    if (core::netValidator(bf, teamId, move, false) && bf.startPlay) bf.startPlay();
}

// From now on every turn is the local player's, without a countdown; a burst's countdown starts
// with its first link.
void goAlone(core::battleField& bf) {
    bf.timeCounter = false;
    bf.superTimeCounter = true;
    if (coupeState* coupe = coupeOf(bf)) cancelWatchdog(*coupe);
}

// The partner's turn had run out when the battle went on alone: the local client ends it, since
// the partner never will.
void takeOverRunOutTurn(core::battleField& bf) {
    coupeState* coupe = coupeOf(bf);
    if (!coupe || !coupe->partnerTurnRunOut || bf.actionRound) return;
    coupe->partnerTurnRunOut = false;
    bf.actionRound = true;
    if (pk::waitsForMoveOf(bf, 1)) submitTimeoutMove(bf, bf.actionTeam->id);
}

void armWatchdog(core::battleField& bf, double seconds) {
    coupeState* coupe = coupeOf(bf);
    if (!coupe) return;
    cancelWatchdog(*coupe);
    const std::weak_ptr<core::battleField> weak = bf.self;
    coupe->watchdog = system::performWithDelay(
        [weak] {
            const std::shared_ptr<core::battleField> field = weak.lock();
            if (!field) return;
            coupeState* state = coupeOf(*field);
            if (!state) return;
            state->watchdog.reset();
            system::print("co-op battle: no move from the partner in its turn: going on alone");
            state->partnerLost = true;
            state->partnerTurnRunOut = true;  // the countdown ran out before the watchdog
            goAlone(*field);
            takeOverRunOutTurn(*field);
        },
        seconds);
}

// A hint tip: `pos` from the bottom and the left, a pointer record.
Json tip(const char* text, bool noClick, int bottom, int left, int pointType, Json pointer) {
    return Json{{"tips", text},           {"closePlay", true},
                {"noClick", noClick},     {"pos", Json{{"bottom", bottom}, {"left", left}}},
                {"pointType", pointType}, {"parms", Json{{"pointPos", std::move(pointer)}}}};
}

Json offset(int x, int y) { return Json{{"x", x}, {"y", y}}; }

}  // namespace

// ---- Start -------------------------------------------------------------------------------------

std::optional<coupeBattleInfo> checkCoupeBattleInfo(const Json& info, std::string* why) {
    if (!info.is_object()) {
        if (why) *why = "the start record is not a record";
        return std::nullopt;
    }
    // The stage, sequence and slots are checked as the campaign checks its own start record.
    const auto field = [&](const char* name) { return info.value(name, Json()); };
    const Json asCampaign = {{"pveId", field("pveId")},
                             {"battleRandomQue", field("randomList")},
                             {"badge", field("badgeList")},
                             {"roleList", Json::array({field("master"), field("invite")})}};
    std::string reason;
    const std::optional<pveBattleInfo> campaign = checkPveBattleInfo(asCampaign, &reason);
    if (!campaign) {
        if (why) *why = reason;
        return std::nullopt;
    }
    coupeBattleInfo checked;
    checked.pveId = campaign->pveId;
    checked.randomList = campaign->battleRandomQue;
    checked.badgeList = campaign->badge;
    checked.master = campaign->roleList[0];
    checked.invite = campaign->roleList[1];
    if (std::none_of(checked.badgeList.begin(), checked.badgeList.end(),
                     [](const std::optional<Json>& badge) { return badge.has_value(); })) {
        if (why) *why = "badgeList holds no badge";
        return std::nullopt;
    }
    const std::optional<int64_t> masterId = common::template_::wholeNumber(field("masterId"));
    if (!masterId) {
        if (why) *why = "masterId is not a whole number";
        return std::nullopt;
    }
    checked.masterId = *masterId;
    checked.guide = field("guide") == Json(true);
    return checked;
}

std::shared_ptr<core::battleField> startCoupePveBattle(const Json& info, const Json& starList,
                                                       const coupePlayers& players, bool needView) {
    std::string why;
    const std::optional<coupeBattleInfo> start = checkCoupeBattleInfo(info, &why);
    if (!start) {
        system::print("co-op battle refused: " + why);
        return nullptr;
    }
    std::vector<int64_t> stars;
    if (starList.is_array())
        for (const Json& star : starList)
            stars.push_back(star.is_number_integer() ? star.get<int64_t>() : 0);
    random::Sequence sequence;
    random::setSequence(sequence, start->randomList, "");
    std::vector<core::animEntry> animList;
    std::optional<pveStageInfo> stage = resolvePveTemplate(start->pveId, stars, animList);
    if (!stage) {
        system::print("co-op battle refused: stage " + std::to_string(start->pveId));
        return nullptr;
    }
    const role::teamData own =
        ownTeamData(start->badgeList, {start->master, start->invite}, animList);
    stage->selfTeamCnt = countBadges(own);
    auto [bossFlag, wave] = getMonsterTeam(*stage, sequence);
    std::shared_ptr<core::battleField> bf =
        core::init(stage->swapPercent, {own, waveTeamData(wave)}, 1, needView, animList,
                   setupOf(*stage), std::move(sequence));
    if (!bf) return nullptr;  // printed by init

    coupeState coupe;
    coupe.selfCharId = players.self;
    coupe.masterId = start->masterId;
    coupe.partnerCharId =
        players.self == start->masterId ? players.partner : std::optional<int64_t>(start->masterId);
    if (!coupe.partnerCharId)
        system::print("co-op battle: the partner is not known: none of its moves will be taken");
    const int64_t startPlot = stage->startPointAnim;
    const int64_t endPlot = stage->endAnim;
    stage->coupe = coupe;
    bf->mode.stage = std::make_shared<pveStageInfo>(std::move(*stage));

    bf->endRoundHandler = endHandler;
    bf->battleEndCallBack = battleEndCallBack2;
    bf->leaveSceneCallBack = leaveSceneForCoupe;
    bf->onUpdateStarCountMap = onUpdateStarCountMap;
    bf->hearsStarCount = hearsStarCount;
    bf->heardStarCounters = &bf->mode.stage->openCounters;
    bf->netSender = coupeNetSender;
    bf->turnTimeout = onCoupeCountdownEnd;
    bf->actionTeam = &bf->team1;
    bf->actionRound = true;
    bf->isMaster = players.self == start->masterId;
    bf->timeCounter = true;
    bf->superTimeCounter = false;
    bf->canChat = true;
    bf->noExit = true;
    bf->coupleGuide = start->guide;
    bf->copyUp = 0;
    bf->superChainOpen = true;
    bf->hostSkillOpen = true;
    if (start->guide) {
        bf->startPointAnim = startPlot;
        bf->endAnim = endPlot;
        bf->autoFunc = autoFunc;
        guide6(*bf);
    }
    if (bossFlag) view::bossComming(bf->play);

    // The latest co-op battle serves the two messages.
    const std::weak_ptr<core::battleField> weak = bf;
    system::regListner("onPushCoupeAction", [weak](const std::vector<Json>& args) {
        if (const std::shared_ptr<core::battleField> field = weak.lock())
            onPushCoupeAction(*field, args.size() > 0 ? args[0] : Json(),
                              args.size() > 1 ? args[1] : Json());
    });
    system::regListner("onDisconnectCoupePve", [weak](const std::vector<Json>&) {
        if (const std::shared_ptr<core::battleField> field = weak.lock())
            onDisconnectCoupePve(*field);
    });
    // The battle scene takes the battle on the next tick (after it is shown); until then nobody
    // else may hold it.
    if (needView) system::performWithDelay([bf] {}, 0);
    return bf;
}

// ---- Moves -------------------------------------------------------------------------------------

bool coupeNetSender(core::battleField&, int64_t, core::battleAction& action) {
    system::call("sendCoupePveAction", core::actionToJson(action));
    return true;
}

void onPushCoupeAction(core::battleField& bf, const Json& charId, const Json& move) {
    coupeState* coupe = coupeOf(bf);
    if (!coupe) return;
    const std::optional<int64_t> from = common::template_::wholeNumber(charId);
    if (from && *from == coupe->selfCharId) return;  // the own move, applied when it was made
    if (!from || from != coupe->partnerCharId) {
        system::print("co-op battle: a move from " + charId.dump() + ", not a player, dropped");
        return;
    }
    std::string why;
    std::optional<core::battleAction> action = core::decodeAction(move, &why);
    if (!action) {
        system::print("co-op battle: the partner's move refused: " + why);
        return;
    }
    action->teamId = 1;
    if (action->type == conf::code(UserAction::message)) {
        // The line is the relay's sender's, whoever the move itself names.
        action->charId = *from;
        core::operation(bf, 1, *action);  // chat shows at once, whatever the battle does
        return;
    }
    if (coupe->partnerLost) {
        system::print("co-op battle: a move of the partner after it went silent, dropped");
        return;
    }
    cancelWatchdog(*coupe);
    bf.netActionQueue.push(std::move(*action));
    if (pk::waitsForMoveOf(bf, 1) && core::checkNetAction(bf) && bf.startPlay) bf.startPlay();
}

void onDisconnectCoupePve(core::battleField& bf) {
    system::print("co-op battle: the partner has left");
    goAlone(bf);
    takeOverRunOutTurn(bf);
}

// ---- Turns -------------------------------------------------------------------------------------

bool coupeTurn(core::battleField& bf) {
    coupeState* coupe = coupeOf(bf);
    if (!coupe || !bf.timeCounter) {
        bf.actionRound = true;
        return false;
    }
    const bool oddRound = bf.play.roundNum % 2 == 1;
    bf.actionRound = bf.isMaster == oddRound;
    const int seconds = bf.actionRound ? conf::CoupleRound : conf::CoupleRound + conf::CoupleExtend;
    const char* image = bf.actionRound ? ownTurnImage : partnerTurnImage;
    cancelWatchdog(*coupe);
    coupe->partnerTurnRunOut = false;
    const bool hinted = bf.coupleGuide && bf.actionRound && guide7(bf);
    view::roundActionStart(bf.play, bf.actionRound, 1, seconds, image);
    // In the lesson the partner is the local automatic player: nobody can go silent.
    if (!bf.actionRound && !bf.coupleGuide)
        armWatchdog(bf, seconds + conf::turnWatchdogSlackSeconds);
    return hinted;
}

void onCoupeCountdownEnd(core::battleField& bf, int64_t teamId) {
    coupeState* coupe = coupeOf(bf);
    if (coupe && bf.timeCounter && !bf.actionRound) {
        // The partner's own client ends its turn; ending it here too would apply the end twice
        // when the partner's real move comes late.
        coupe->partnerTurnRunOut = true;
        return;
    }
    bf.actionRound = true;
    submitTimeoutMove(bf, teamId);
}

// ---- Wave end ----------------------------------------------------------------------------------

void battleEndCallBack2(core::battleField& bf) {
    if (bf.status != "victory") {
        view::missionFailed(bf.play);  // no revival in a co-op battle
        return;
    }
    pve::battleEndCallBack(bf);
}

// ---- Report and result -------------------------------------------------------------------------

void leaveSceneForCoupe(core::battleField& bf) {
    Json report = pveBattleReport(bf);
    // Equipment drops are not the co-op battle's to report.
    report.erase("equipList");
    report.erase("equipCnt");
    system::encryptCall("endPveCoupeBattle", report);
}

void onCoupeBattleEnd(const Json& info, const Json& first, const Json& roomId,
                      const Json& finishStarList, const Json& newStarList,
                      const endScreens& next) {
    if (!info.is_object()) {
        system::print("co-op result refused: the result is not a record");
        return;
    }
    Json result = info;
    result["first"] = first;
    result["roomId"] = roomId;
    result["finishStarList"] = finishStarList;
    result["newStarList"] = newStarList;
    afterBattleEnd(result);
    if (next) next(result);
}

// ---- The lesson --------------------------------------------------------------------------------

bool guide6(core::battleField& bf) {
    coupeState* coupe = coupeOf(bf);
    if (!coupe || coupe->guide6Shown) return false;
    coupe->guide6Shown = true;
    using namespace conf::guidePointType;
    const Json pointer = {
        {"roate", 90}, {"cell", {{"row", 6}, {"col", 2}}}, {"offset", offset(30, -30)}};
    view::guideTips(bf.play,
                    tip("双人战斗中，两位玩家轮流各操作一个回合", true, 495, 39, swap, pointer));
    view::guideTips(bf.play,
                    tip("倒计时结束前没有操作，这个回合就会失去", true, 495, 39, swap, pointer));
    return true;
}

bool guide7(core::battleField& bf) {
    coupeState* coupe = coupeOf(bf);
    if (!coupe || coupe->guide7Shown || bf.play.roundNum < 2) return false;
    coupe->guide7Shown = true;
    using namespace conf::guidePointType;
    view::guideTips(
        bf.play, tip("干得漂亮！按住女神的头像可以查看她的祝福和女神技能", true, 100, 39,
                     playerSkill, {{"click", true}, {"roate", 180}, {"offset", offset(100, 100)}}));
    view::guideTips(
        bf.play,
        tip("能量条记录一个回合内连接的块数，连到15块就能释放女神技能，试试看吧", true, 100, 39,
            playerSkill, {{"click", false}, {"roate", 180}, {"offset", offset(-200, 35)}}));
    swapLogic::allToType(bf.board, bf.swapData, 3);
    view::swapChangeEffect(bf.play);
    view::guideTips(bf.play, tip("一次连接所有的块，释放女神技能吧", true, 495, 39, none,
                                 {{"click", false}, {"roate", 90}, {"offset", offset(-250, 0)}}));
    view::swapTouchStatus(bf.play, 1, true);
    view::panelVisable(bf.play, 1, true);
    view::syncEvent(bf.play);
    return true;
}

double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& path) {
    std::array<double, 7> weight{0, 0, 0, 0, 0, 0, 1};  // by tile type 1 to 6
    bool wounded = false;
    for (int i = 1; i <= role::slotCount; ++i) {
        const core::battleRole* fighter = role::slot(side, i);
        if (fighter == nullptr || fighter->status == conf::ROLE_STATUS::DEAD) continue;
        if (fighter->factions >= 1 && fighter->factions <= 4) weight[fighter->factions] += 1;
        if (numerial::getHpPercent(bf, *fighter) < 0.7) wounded = true;
    }
    weight[5] = wounded ? 1 : 0;
    double score = 0;
    for (const swapLogic::pathTile& tile : path) {
        if (tile.type < 1 || tile.type > 6) continue;
        const int count = (tile.streng ? conf::bonusTileCount : 1) + (tile.bomb ? 7 : 0);
        score += count * weight[tile.type];
    }
    return score;
}

bool netValidator(core::battleField& bf, core::battleAction& action,
                  std::optional<int64_t> specialTeam) {
    return core::netValidator(bf, specialTeam.value_or(bf.actionTeam->id), action, false);
}

void autoFunc(core::battleField& bf) {
    if (bf.actionTeam != bf.t1) return;
    core::team& side = *bf.actionTeam;
    if (core::isTeamCanOp(bf, side.id, UserAction::skill)) {
        for (int i = 1; i <= role::slotCount; ++i) {
            const core::battleRole* fighter = role::slot(side, i);
            if (fighter == nullptr || fighter->skillList.empty()) continue;
            if (battle::checkCanSkill(bf, *fighter, fighter->skillList.front().id).result <= 0)
                continue;
            core::battleAction move;
            move.type = conf::code(UserAction::skill);
            move.roleId = fighter->id;
            if (netValidator(bf, move, std::nullopt) && bf.startPlay) bf.startPlay();
            return;
        }
    }
    if (core::isTeamCanOp(bf, side.id, UserAction::actionSwap) &&
        side.superChain >= conf::PVPAutoSwapPoint) {
        core::battleAction move;
        move.type = conf::code(UserAction::actionSwap);
        if (netValidator(bf, move, std::nullopt) && bf.startPlay) bf.startPlay();
        return;
    }
    if (!core::isTeamCanOp(bf, side.id, UserAction::swap)) return;
    swapLogic::swapData board = bf.swapData;  // the search marks the tiles it visits
    const std::vector<swapLogic::pathTile> best = swapLogic::pvpCpuBestPath(
        board,
        [&](const std::vector<swapLogic::pathTile>& path) {
            return pveAutoSelectFunc(bf, side, path);
        },
        swapLogic::systemShuffle);
    view::panelVisable(bf.play, side.id, true);
    swapLogic::Path path;
    for (const swapLogic::pathTile& tile : best) path.push_back({tile.row, tile.col});
    if (bf.cpuSelectEffect) bf.cpuSelectEffect(bf, path, side.id, false, 0);
}

}  // namespace battle::pve
