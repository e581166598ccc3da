// The campaign battle's round flow: the monsters' turn and the player's turn, the wave end with
// the next wave, the paid revival and the two hints of the first stage. See pve.h.
#include <string>
#include <string_view>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/operation.h"
#include "battle/pve.h"
#include "battle/validator.h"
#include "battle/view.h"
#include "common/system/core.h"

namespace battle::pve {

namespace system = common::system::core;
using conf::UserAction;

namespace {

// A hint tip: `pos` from the bottom and the left, a pointer record.
Json tip(const char* text, bool closePlay, bool noClick, int bottom, int left, int pointType,
         Json pointPos) {
    return Json{{"tips", text},
                {"closePlay", closePlay},
                {"noClick", noClick},
                {"pos", Json{{"bottom", bottom}, {"left", left}}},
                {"pointType", pointType},
                {"parms", Json{{"pointPos", std::move(pointPos)}}}};
}

Json offset(int x, int y) { return Json{{"x", x}, {"y", y}}; }
Json cell(int row, int col) { return Json{{"row", row}, {"col", col}}; }

template <class Visit>
void eachMonster(core::battleField& bf, Visit visit) {
    for (int i = 1; i <= role::slotCount; ++i)
        if (core::battleRole* monster = role::slot(bf.team2, i))
            if (monster->status != conf::ROLE_STATUS::DEAD) visit(*monster);
}

void decideAndEnd(core::battleField& bf) {
    action::battleEnad(bf);
    view::battleEnd(bf.play);
}

// The player's turn, each time the battle comes back to the player's input.
void playerTurn(core::battleField& bf) {
    if (!swapLogic::checkMove(bf.board, bf.swapData)) view::updateSwapData(bf.play);
    if (bf.checkBattleEnd) {  // the board's burst can hurt the own fighters
        decideAndEnd(bf);
        return;
    }
    eachMonster(bf, [&](core::battleRole& monster) {
        view::actionRoundChange(bf.play, monster.id, monster.actionRound - monster.waitRound, -1);
    });
    bf.canSkill = true;
    view::playerSkillEnd(bf.play);
    view::endSuperSwap(bf.play);
    view::collectGold(bf.play);
    view::collectMagicPoint(bf.play, 1);
    battle::checkBuff(bf, bf.team1);
    battle::checkBuff(bf, bf.team2);
    // The co-op turn timer decides whose turn it is where it runs; the campaign's is always the
    // player's.
    if (bf.timeCounter) {
        if (coupeTurn(bf)) return;  // the co-op lesson's hint opened the turn
    } else {
        bf.actionRound = true;
    }
    view::swapTouchStatus(bf.play, bf.actionTeam->id, true);
    view::panelVisable(bf.play, bf.actionTeam->id, true);
    const pveStageInfo* stage = stageOf(bf);
    if (stage && stage->firstBattle && (guide4(bf) || guide5(bf))) return;
    view::syncEvent(bf.play);
}

}  // namespace

void endHandler(core::battleField& bf, const std::string& roundName) {
    if (bf.checkBattleEnd) {
        decideAndEnd(bf);
        return;
    }
    // Compared as views: the names differ in length, so a name that is not it costs no
    // comparison of its letters (this runs at every turn of the battle).
    using namespace std::string_view_literals;
    if (roundName == "startBattle"sv) {
        bf.roundStatus = "monsterAction";
        battle::monsterBeforeBattleAction(bf);
    } else if (roundName == "swapEffect"sv) {
        bf.canSkill = false;
        battle::seriesSameLinkCheck(bf, bf.team1);
        bf.roundStatus = "monsterActionCurrent";
        eachMonster(bf, [&](core::battleRole& monster) {
            view::actionRoundChange(bf.play, monster.id, monster.actionRound - monster.waitRound);
        });
        view::nextActionDelay(bf.play, 0.2);
        view::getNextAction(bf.play);
    } else if (roundName == "monsterActionCurrent"sv) {
        battle::monsterAction(bf);
    } else if (roundName == "monsterAction"sv) {
        bf.roundStatus = "roundEnd";
        bf.cacheSwapList.clear();
        view::getNextAction(bf.play);
    } else if (roundName == "roundEnd"sv) {
        playerTurn(bf);
    } else {
        system::print("campaign battle: unknown round status " + roundName);
    }
}

void battleEndCallBack(core::battleField& bf) {
    pveStageInfo* stage = stageOf(bf);
    if (!stage) return;
    if (bf.status != "victory") {
        view::showLoseSelect(bf.play);
        return;
    }
    countPoint(bf);
    ++stage->processCnt;
    if (stage->firstBattle) stage->round2GuideCheck = bf.play.roundNum;
    if (stage->processCnt >= stage->processTotal) {
        view::missionCompleted(bf.play);
        return;
    }
    bf.checkBattleEnd = false;
    bf.status = "running";
    bf.roundStatus = "monsterAction";
    auto [bossFlag, wave] = getMonsterTeam(*stage, bf.sequence);
    if (!swapWave(bf, wave)) {
        // A wave that does not build (printed) would leave a beaten side in play for ever.
        view::missionFailed(bf.play);
        return;
    }
    core::restartBattle(bf);
    view::updatePvePrecent(bf.play, stage->processCnt - 1, stage->processCnt,
                           stage->processTotal);
    if (bossFlag && stage->processCnt + 1 == stage->processTotal) view::bossComming(bf.play);
    view::getNextAction(bf.play);
}

bool reborn(core::battleField& bf, bool recovery) {
    if (!validator::revivalPriceOf(bf)) return false;
    core::battleAction move;
    move.type = conf::code(UserAction::reborn);
    move.teamId = 1;
    if (!recovery && bf.netSender) bf.netSender(bf, 1, move);
    // The revival move's own operation pays, fills the board again and revives side 1.
    operation::rebornOp(bf, 1, move);
    return true;
}

bool guide4(core::battleField& bf) {
    pveStageInfo* stage = stageOf(bf);
    if (!stage || stage->usedGuide4 || bf.play.roundNum < 2) return false;
    stage->usedGuide4 = true;
    view::swapTouchStatus(bf.play, 1, false);
    view::panelVisable(bf.play, 1, false);
    using namespace conf::guidePointType;
    view::guideTips(bf.play, tip("敌人出手很快，用连锁爆发可以迅速结束战斗", true, true, 495, 39,
                                 none, Json{{"roate", 270}, {"cell", cell(6, 2)},
                                            {"offset", offset(30, -30)}}));
    view::guideTips(bf.play, tip("受到或造成伤害时爆发槽会增长，最多三段", true, true, 100, 39,
                                 swapCnt, Json{{"roate", 180}, {"offset", offset(0, 120)}}));
    view::guideTips(bf.play, tip("爆发时可以连续消除一段时间，来试试吧", false, true, 100, 39, none,
                                 Json{{"roate", 180}, {"offset", offset(0, 120)}}));
    view::guideTips(bf.play, tip("接下来是你的回合", true, true, 495, 39, none,
                                 Json{{"click", false}, {"roate", 90},
                                      {"offset", offset(-250, 0)}}));
    action::changeSuperChainCount(bf, bf.team1, conf::superChainMax);
    core::openOp(bf, 1, UserAction::actionSwap);
    view::swapCntManual(bf.play);
    view::swapTouchStatus(bf.play, 1, true);
    view::panelVisable(bf.play, 1, true);
    bf.guide4RunFlag = true;
    return true;
}

bool guide5(core::battleField& bf) {
    pveStageInfo* stage = stageOf(bf);
    if (!stage || stage->round2GuideCheck <= 0 || bf.play.roundNum < stage->round2GuideCheck + 1)
        return false;
    // Only a living fighter can cast; with only the skill open, a dead one would hold the battle.
    core::battleRole* pointed = nullptr;
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* fighter = role::slot(bf.team1, i);
        if (fighter == nullptr || fighter->tid != 3 || fighter->status == conf::ROLE_STATUS::DEAD ||
            fighter->status == conf::ROLE_STATUS::PREDEAD)
            continue;
        fighter->power = fighter->spMax;
        view::changeSp(bf.play, fighter->id, fighter->power);
        pointed = fighter;
    }
    if (pointed == nullptr) return false;
    stage->round2GuideCheck = 0;
    view::swapTouchStatus(bf.play, 1, false);
    view::panelVisable(bf.play, 1, false);
    using namespace conf::guidePointType;
    view::guideTips(bf.play, tip("这个怪物防御很高，普通攻击几乎无效", true, true, 100, 39, none,
                                 Json{{"roate", 270}, {"cell", cell(6, 2)},
                                      {"offset", offset(30, -30)}}));
    core::closeAllAction(bf, 1);
    view::spMaxManual(bf.play, pointed->id,
                      Json::array({"无视防御的攻击，干得漂亮", "技能会消耗SP，消除同色的块可以获得同样多的SP",
                                   "来试试吧"}));
    view::guideTips(bf.play, tip("角色身上的光环表示技能已经准备好", false, false, 50, 39, player,
                                 Json{{"click", true},
                                      {"roate", 180},
                                      {"self", false},
                                      {"cell", cell(6, 2)},
                                      {"offset", offset(0, 220)},
                                      {"roleId", pointed->id}}));
    core::openOp(bf, 1, UserAction::skill);
    return true;
}

}  // namespace battle::pve
