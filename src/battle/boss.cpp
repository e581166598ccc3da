/*
 * Builds a dungeon fight from a JSON start record, hangs its callbacks on the battle field and
 * keeps the room informed while it is played. endHandler carries the round from step to step; its
 * last step raises syncEvent, after which sync opens the player's turn or holds it back until
 * onSyncHpSucceed has set the monsters' hit points. One State record is shared by all of this, and
 * timers and server answers check it before they touch a fight. Failing and leaving are separate:
 * failFight stops the exchange of round reports, while leaveSceneCallBack sends the end report
 * once.
 */
#include "battle/boss.h"
#include "platform/resets.h"

#include <cmath>
#include <string>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/numerial.h"
#include "battle/pve.h"
#include "battle/swapLogic.h"
#include "common/system/core.h"
#include "common/template/listtext.h"

namespace battle::boss {

namespace system = common::system::core;
using conf::ROLE_STATUS;

namespace {

// Holds one fight at a time. The weak pointer does not keep the battle alive: once its owners let
// go, lock() gives null and late timers and answers fall through.
struct State {
    std::weak_ptr<core::battleField> fight;
    fightData data;
    std::optional<system::TimerHandle> timer;  // the wait for the answer to the round report
};
State& state() {
    static State s;
    return s;
}

// A missing field and a record that is no object both read as null, so lookups need no checks of
// their own. The result refers into `record` or to the static null, so `record` must outlive it.
const Json& fieldOf(const Json& record, const char* name) {
    static const Json none;
    if (!record.is_object()) return none;
    const auto it = record.find(name);
    return it == record.end() ? none : *it;
}

// Strings, booleans and null give nothing, so an id sent as text counts as missing.
std::optional<int64_t> wholeOf(const Json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) return common::template_::listtext::wholeOf(value.get<double>());
    return std::nullopt;
}

int64_t wholeOr(const Json& list, size_t index, int64_t otherwise) {
    if (!list.is_array() || index >= list.size()) return otherwise;
    return wholeOf(list[index]).value_or(otherwise);
}

void cancelTimer() {
    if (state().timer) system::unSchedule(*state().timer);
    state().timer.reset();
}

// The running fight, when it is this battle and has not ended.
fightData* running(const core::battleField& bf) {
    const auto fight = state().fight.lock();
    // `ended` is tested besides the pointer because the scene can still hold a battle that has
    // already failed.
    if (!fight || fight.get() != &bf || state().data.ended) return nullptr;
    return &state().data;
}

void sendToRoom(const fightData& data, const Json& record, bool enciphered) {
    // The record travels as a list of one, for example [{"action":"timeUp"}].
    const std::string text = Json::array({record}).dump();
    if (enciphered)
        system::encryptCall("roomAction", data.roomId, "onGameAction", text);
    else
        system::call("roomAction", data.roomId, "onGameAction", text);
}

void restart(core::battleField& bf) {
    if (bf.startPlay) bf.startPlay();
}

// Ends the fight as a defeat with its picture; answers that come later change nothing.
void failFight(core::battleField& bf, const char* img) {
    cancelTimer();
    state().data.awaiting.reset();
    // From here running() gives null for this fight. `endReported` stays false, so leaving the
    // scene afterwards still sends the end report.
    state().data.ended = true;
    view::missionFailed(bf.play, std::string(img));
    restart(bf);
}

void endBattle(core::battleField& bf) {
    action::battleEnad(bf);
    view::battleEnd(bf.play);
}

// Shows for each monster present the rounds left, actionRound - waitRound: with 3 and 1 it shows
// 2. `change` is empty after a swap and -1 at the round's end.
void pushRoundsLeft(core::battleField& bf, std::optional<int64_t> change) {
    for (int i = 1; i <= role::slotCount; ++i)
        if (core::battleRole* monster = role::slot(bf.team2, i))
            view::actionRoundChange(bf.play, monster->id, monster->actionRound - monster->waitRound,
                                    change);
}

// A retreat takes effect here, when the next turn would open, and not at the moment quitCall marks
// it.
void openTurn(core::battleField& bf, const fightData& data) {
    if (data.quitGame)
        view::missionFailed(bf.play, std::string("tvUI/round7.png"));
    else
        core::waitSetFunc(bf);
}

// Sends the awaited report (again) and waits for its answer: after the first wait the same record
// goes once more, after the second the fight fails.
void sendAwaited(core::battleField& bf) {
    fightData& data = state().data;
    if (!data.awaiting) return;
    sendToRoom(data, *data.awaiting, true);
    // Counts from 0: the first send makes it 1 and picks the resend wait; the timer then finds 1 <
    // 2 and sends again, which makes it 2 and picks the fail wait; the next firing finds 2 and
    // fails the fight.
    ++data.sends;
    // The callback holds the fight weakly, so a pending wait does not prolong the battle's life.
    std::weak_ptr<core::battleField> weak = bf.self;
    const double wait = data.sends == 1 ? conf::bossSyncResendSeconds : conf::bossSyncFailSeconds;
    state().timer = system::performWithDelay(
        [weak] {
            // This timer has fired, so its handle is dropped before anything else; sendAwaited may
            // store a new one below.
            state().timer.reset();
            const auto fight = weak.lock();
            if (!fight || !running(*fight) || !state().data.awaiting) return;
            if (state().data.sends < 2) {
                system::print("no answer to the round report: sent again");
                sendAwaited(*fight);
                return;
            }
            system::print("no answer to the round report: the fight fails");
            failFight(*fight, "tvUI/round4.png");
        },
        wait);
}

}  // namespace

// Unlike running(), this also answers for an ended fight: the end report still needs the room and
// boss ids after a failure.
fightData* dataOf(const core::battleField& bf) {
    const auto fight = state().fight.lock();
    return fight && fight.get() == &bf ? &state().data : nullptr;
}

// Every refusal returns before state() is touched, so a refused start leaves the record and timer
// of an earlier fight as they were.
std::shared_ptr<core::battleField> startMultiBattleFight(const Json& info, bool needView) {
    random::Sequence sequence;
    if (!core::setRandomSeq(sequence, fieldOf(info, "battleRandomQue"))) {
        system::print("dungeon fight refused: no random sequence");
        return nullptr;
    }
    std::array<role::teamData, 2> sides;
    std::vector<role::animEntry> animList;
    const Json& badges = fieldOf(info, "badge");
    const Json& hpList = fieldOf(info, "badgeHpList");
    const Json& spList = fieldOf(info, "badgeSpList");
    const Json& monsters = fieldOf(info, "monsterList");
    int own = 0, foes = 0;
    for (size_t i = 0; i < role::slotCount; ++i) {
        // Each fighter keeps its slot: no packing.
        if (badges.is_array() && i < badges.size() && badges[i].is_object()) {
            // A missing or unreadable HP is passed as -1, not 0. SP is treated differently:
            // without a whole number the member gets no `power` field at all.
            Json member{{"badge", badges[i]}, {"initHp", wholeOr(hpList, i, -1)}};
            if (const auto sp =
                    wholeOf(spList.is_array() && i < spList.size() ? spList[i] : Json()))
                member["power"] = *sp;
            sides[0].members[i] = member;
            animList.push_back({1, wholeOf(fieldOf(badges[i], "tid")).value_or(0)});
            ++own;
        }
        if (monsters.is_array() && i < monsters.size() && monsters[i].is_object()) {
            const Json& m = monsters[i];
            // `lv` is filled from the record's `lv1`, while `lv2` keeps its name.
            sides[1].members[i] = Json{{"isMonster", true},
                                       {"tid", fieldOf(m, "tid")},
                                       {"lv", fieldOf(m, "lv1")},
                                       {"lv2", fieldOf(m, "lv2")},
                                       {"limitGod", 0},
                                       {"initHp", wholeOf(fieldOf(m, "currentHp")).value_or(-1)}};
            animList.push_back({2, wholeOf(fieldOf(m, "tid")).value_or(0)});
            ++foes;
        }
    }
    if (own == 0 || foes == 0) {
        system::print("dungeon fight refused: a side without a fighter");
        return nullptr;
    }
    const Json& roles = fieldOf(info, "roleList");
    if (roles.is_array())
        for (const Json& goddess : roles)
            if (goddess.is_object()) sides[0].slaveList.push_back(goddess);

    core::battleSetup setup;
    setup.normalBgm = "01";
    setup.sceneMap = fieldOf(info, "sceneMap");
    setup.processTotal = 1;
    if (const Json& buffs = fieldOf(info, "buffList"); buffs.is_array())
        for (const Json& id : buffs)
            if (id.is_number_integer()) setup.buffList.push_back(id.get<int64_t>());
    // `setup` and `sequence` are moved from here and must not be read afterwards.
    auto bf = core::init(std::nullopt, sides, 1, needView, animList, std::move(setup),
                         std::move(sequence));
    if (!bf) return nullptr;

    // Taken only now: an HP-raising passive has set the starting hit points, and the first report
    // must not count that as negative damage.
    for (int i = 1; i <= role::slotCount; ++i)
        if (core::battleRole* monster = role::slot(bf->team2, i)) monster->lastHp = monster->hp;

    bf->selfTeamId = 1;
    // The callbacks are plain functions that receive the field and find the fight's own data
    // through state(), so that record has to be filled before the battle is played.
    bf->endRoundHandler = endHandler;
    bf->battleEndCallBack = battleEndCallBack2;
    bf->leaveSceneCallBack = leaveSceneCallBack;
    bf->runAway = true;
    bf->netSender = actionRecorder;
    bf->actionTeam = &bf->team1;
    bf->actionRound = true;
    bf->timeCounter = false;
    bf->sync = sync;
    bf->quitCall = quitCall;
    bf->sceneMap = fieldOf(info, "sceneMap");
    bf->normalBgm = "01";

    // An old wait must go before the new fight is stored: its callback clears state().timer before
    // checking which fight it belongs to, and would drop the new fight's handle.
    cancelTimer();
    state().fight = bf;
    fightData& data = state().data;
    data = fightData{};
    data.roomId = fieldOf(info, "roomId");
    data.bossId = wholeOf(fieldOf(info, "bossId")).value_or(0);
    data.bossRunCnt = wholeOf(fieldOf(info, "bossRunCnt")).value_or(0);
    // Fractions are accepted here. Without a number the end is 0, which sync takes as already past
    // for any positive clock time.
    const Json& endTime = fieldOf(info, "endTime");
    data.endTime = endTime.is_number() ? endTime.get<double>() : 0;
    const Json& syncHp = fieldOf(info, "syncHp");
    // Any value that is not a boolean, even 1, leaves the flag empty, the same as a missing field.
    if (syncHp.is_boolean()) data.syncFlag = syncHp.get<bool>();
    return bf;
}

// Reading the report uses up the damage: a second call straight after the first gives 0 for every
// monster. Lists are ordered by slot; an empty slot is -1 for HP and SP but 0 for damage.
Json getSyncInfo(core::battleField& bf) {
    Json hp = Json::array(), sp = Json::array(), damage = Json::array();
    for (int i = 1; i <= role::slotCount; ++i) {
        const core::battleRole* own = role::slot(bf.team1, i);
        hp.push_back(own ? static_cast<int64_t>(std::floor(own->hp)) : -1);
        sp.push_back(own ? static_cast<int64_t>(std::floor(own->power)) : -1);
        core::battleRole* monster = role::slot(bf.team2, i);
        if (monster == nullptr) {
            damage.push_back(0);
            continue;
        }
        // Rounded down: from 100 to 62.5 HP reports 37. A monster that gained HP since the last
        // report gives a negative number.
        damage.push_back(static_cast<int64_t>(std::floor(monster->lastHp - monster->hp)));
        monster->lastHp = monster->hp;
    }
    const fightData* data = dataOf(bf);
    return Json{{"hpList", hp},
                {"spList", sp},
                {"MonsterHpList", damage},
                {"selfMp", 0},
                {"slaveMp", 0},
                {"bossId", data ? data->bossId : 0},
                {"bossRunCnt", data ? data->bossRunCnt : 0}};
}

void sync(core::battleField& bf) {
    fightData* data = running(bf);
    if (data == nullptr) return;
    const double now = system::getSyncedTime();
    system::regListner("onMultiBattleAlreadyEnded", onMultiBattleAlreadyEnded);
    // endTime is in milliseconds and the clock in seconds: an end of 1500000 has passed once the
    // clock is beyond 1500.
    if (data->endTime / 1000 < now) {
        sendToRoom(*data, Json{{"action", "timeUp"}}, false);
        failFight(bf, "tvUI/round4.png");
        return;
    }
    const auto report = [&] {
        Json record{{"action", "updateMultiBattlePlayer"}};
        record.update(getSyncInfo(bf));
        return record;
    };
    // The flag has three states, so it is compared with false and not negated: an empty flag
    // equals neither false nor true and skips both reports. This single report awaits no answer,
    // and the turn opens right after it.
    if (data->syncFlag == false && data->syncMaxHp) {
        data->syncMaxHp = false;
        sendToRoom(*data, report(), true);
    }
    if (data->syncFlag == true) {
        // sendAwaited overwrites the stored handle, so a wait still pending has to be cancelled
        // first or it could no longer be stopped.
        cancelTimer();
        // The finished record is kept for the resend. Building it again would report no damage,
        // since getSyncInfo has already moved lastHp.
        data->awaiting = report();
        data->sends = 0;
        // Registered before the report goes out, so that the answer finds its handler.
        system::regListner("onSyncHpSucceed", onSyncHpSucceed);
        sendAwaited(bf);
        return;  // the turn opens with the answer
    }
    openTurn(bf, *data);
}

void onSyncHpSucceed(const std::vector<Json>& args) {
    const auto fight = state().fight.lock();
    if (!fight || !running(*fight) || !state().data.awaiting) {
        system::print("sync answer without a fight waiting for it: ignored");
        return;
    }
    core::battleField& bf = *fight;
    fightData& data = state().data;
    const std::optional<int64_t> bossId = args.size() > 0 ? wholeOf(args[0]) : std::nullopt;
    // A missing, zero or foreign boss id leaves the wait untouched: the timer runs on and can
    // still resend or fail the fight.
    if (!bossId || *bossId == 0 || *bossId != data.bossId) {
        system::print("sync answer for another boss: ignored");
        return;
    }
    const std::optional<int64_t> runCnt = args.size() > 1 ? wholeOf(args[1]) : std::nullopt;
    // An answer without a run count compares as different too, so it fails the fight just like a
    // changed count.
    if (runCnt != data.bossRunCnt) {
        failFight(bf, "tvUI/round3.png");
        return;
    }
    cancelTimer();
    // With nothing awaited, a further answer to a resent report is ignored until sync stores the
    // next one.
    data.awaiting.reset();
    const Json hpList = args.size() > 2 ? args[2] : Json();
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* monster = role::slot(bf.team2, i);
        const size_t index = static_cast<size_t>(i - 1);
        // A short or missing list leaves the monsters it does not reach with their present HP.
        if (monster == nullptr || !hpList.is_array() || index >= hpList.size()) continue;
        const Json& value = hpList[index];
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            if (!value.is_null()) system::print("sync answer: slot", i, "is not a number: skipped");
            continue;
        }
        double hp = value.get<double>();
        const double hpMax = numerial::getHpMax(bf, *monster);
        if (hp > hpMax) {
            system::print("sync answer: slot", i, "above its maximum: capped");
            hp = hpMax;
        }
        // Together with the cap above this keeps HP between 0 and the maximum: with a maximum of
        // 1000, 1200 becomes 1000 and -5 becomes 0.
        monster->hp = std::max(hp, 0.0);
        const double percent = numerial::getHpPercent(bf, *monster);
        view::hpChangeEffect(bf.play, monster->id, percent, percent);
        // Keeps HP changes made by the server out of this player's damage. If it lowers a monster
        // from 800 to 700 and the player then deals 50, the next report says 50; with the old
        // lastHp it would say 150.
        monster->lastHp = monster->hp;
        // The status test keeps a monster from dying twice. A positive number for a DEAD one
        // changes its HP but not its status.
        if (monster->status != ROLE_STATUS::DEAD && monster->hp <= 0) {
            view::dieCmd(bf.play, monster->id, bf.play.time);
            monster->status = ROLE_STATUS::DEAD;
            monster->resumeTime = conf::timeMax;
            action::cleanDead(bf, *monster);
        }
    }
    // The turn opens only after all HP is set. This runs from the server's answer and not within
    // sync, so it also calls restart, which sync's direct path does not.
    openTurn(bf, data);
    restart(bf);
}

// The arguments are not read: the message ends whichever fight is running.
void onMultiBattleAlreadyEnded(const std::vector<Json>&) {
    const auto fight = state().fight.lock();
    if (!fight || !running(*fight)) return;
    failFight(*fight, "tvUI/round4.png");
}

void quitCall(core::battleField& bf) {
    if (fightData* data = running(bf)) data->quitGame = true;
}

// Sends nothing and accepts every action; in this unit the room hears of the fight through
// sendToRoom.
bool actionRecorder(core::battleField&, int64_t, core::battleAction&) { return true; }

// The steps run startBattle or swapEffect, then the monsters' actions, then roundEnd. A battle
// marked as ended goes to endBattle whatever step has finished, and an unknown name does nothing.
void endHandler(core::battleField& bf, const std::string& roundName) {
    if (bf.checkBattleEnd) {
        endBattle(bf);
        return;
    }
    if (roundName == "startBattle") {
        bf.roundStatus = "monsterAction";
        battle::monsterBeforeBattleAction(bf);
    } else if (roundName == "swapEffect") {
        // Skills stay barred from the swap until the roundEnd branch allows them again.
        bf.canSkill = false;
        battle::seriesSameLinkCheck(bf, bf.team1);
        bf.roundStatus = "monsterActionCurrent";
        pushRoundsLeft(bf, std::nullopt);
        view::nextActionDelay(bf.play, 0.2);
        view::getNextAction(bf.play);
    } else if (roundName == "monsterActionCurrent") {
        battle::monsterAction(bf);
    } else if (roundName == "monsterAction") {
        bf.roundStatus = "roundEnd";
        bf.cacheSwapList.clear();
        view::getNextAction(bf.play);
    } else if (roundName == "roundEnd") {
        if (!swapLogic::checkMove(bf.board, bf.swapData)) {
            if (bf.checkBattleEnd) {
                endBattle(bf);
                return;
            }
            view::updateSwapData(bf.play);
        }
        if (bf.checkBattleEnd) {
            endBattle(bf);
            return;
        }
        pushRoundsLeft(bf, -1);
        bf.canSkill = true;
        // Buffs are checked before syncEvent, so HP they change is already in the report that sync
        // builds.
        battle::checkBuff(bf, bf.team1);
        battle::checkBuff(bf, bf.team2);
        view::playerSkillEnd(bf.play);
        view::endSuperSwap(bf.play);
        view::collectGold(bf.play);
        view::collectMagicPoint(bf.play, 1);
        bf.actionRound = true;
        view::syncEvent(bf.play);
    }
}

// Any status other than "victory" shows a defeat. Nothing is sent here; the end report goes when
// the scene is left.
void battleEndCallBack2(core::battleField& bf) {
    if (bf.status == "victory")
        view::missionCompleted(bf.play);
    else
        view::missionFailed(bf.play);
}

void leaveSceneCallBack(core::battleField& bf) {
    fightData* data = dataOf(bf);
    if (data == nullptr || data->endReported) return;
    // Marked before the report is built and sent, so a repeated call returns at the top.
    data->endReported = true;
    data->ended = true;
    cancelTimer();
    // The campaign report's spoils, payments and quest counters, without what belongs to a stage
    // (its id, score and star counters) and without equipment, which this report leaves out.
    Json report = pve::pveBattleReport(bf);
    for (const char* stageField : {"pveId", "point", "startCountMapCount", "startCountMap",
                                   "equipCnt", "equipList"})
        report.erase(stageField);
    report["action"] = "endMultiBattleFight";
    // Carries the damage since the last round report, not the fight's total.
    report["syncInfo"] = getSyncInfo(bf);
    sendToRoom(*data, report, true);
}

void reset() {
    // Has to come first: replacing the state would discard the handle while its timer stayed
    // scheduled.
    cancelTimer();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace battle::boss
