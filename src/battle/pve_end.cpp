// The campaign battle's end: the star quests judged as the counters change, the score of a won
// wave, the end report, and the server's answer with the player's progress (the screens that
// follow are the caller's).
// See pve.h.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/numerial.h"
#include "battle/pve.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/battlePoint.h"
#include "common/template/gamedata.h"

namespace battle::pve {

namespace system = common::system::core;
namespace point = common::template_::data::battlePoint;

namespace {

// A whole number as an integer, so the report reads as the server wrote its numbers.
Json numberJson(double value) {
    if (std::floor(value) == value && std::fabs(value) < 9007199254740992.0)
        return static_cast<int64_t>(value);
    return value;
}

// A record written member by member in its order: the names are distinct, so each is appended
// without the search for an earlier one (and without the copies of a braced list of members).
struct recordWriter {
    Json record = Json::object();
    Json::object_t::Container& members = *record.get_ptr<Json::object_t*>();

    explicit recordWriter(std::size_t count) { members.reserve(count); }
    recordWriter& add(const char* name, Json value) {
        members.emplace_back(name, std::move(value));
        return *this;
    }
    recordWriter& add(std::string name, Json value) {
        members.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

Json dropJson(const role::battleDrop& drop) {
    recordWriter out(5);
    out.add("num", drop.num)
        .add("type", drop.type)
        .add("id", drop.id)
        .add("tid", drop.tid)
        .add("percent", drop.percent);
    return std::move(out.record);
}

template <class Visit>
void eachFighter(const core::team& side, Visit visit) {
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* fighter = role::slot(side, i)) visit(*fighter);
}

}  // namespace

// After the server's acceptance: the progress and the analytics.
void afterBattleEnd(const Json& info) {
    const pveHooks& hooks = installedHooks();
    const auto id = info.find("pveId");
    const int64_t pveId = id != info.end() && id->is_number_integer() ? id->get<int64_t>() : 0;
    const auto outcome = info.find("result");
    const bool won = outcome != info.end() && outcome->is_number() && outcome->get<double>() == 1;
    if (hooks.getProgress && hooks.setProgress) {
        point::campaignProgress progress = hooks.getProgress();
        point::afterBattle(progress, pveId, won);
        hooks.setProgress(progress);
    }
    const auto& report = won ? hooks.umengFinishLevel : hooks.umengFailLevel;
    if (report) report(pveId);
}

// ---- Star quests -------------------------------------------------------------------------------

namespace {

// Judges the open quests of counter `type`, at least one of which there is.
[[gnu::noinline]] void judgeStarQuests(core::battleField& bf, pveStageInfo& stage, int64_t type) {
    const auto counter = bf.startCountMap.find(type);
    const int64_t value = counter == bf.startCountMap.end() ? 0 : counter->second;
    for (starQuestEntry& quest : stage.starInfoList) {
        if (quest.finsh || quest.type != type) continue;
        const bool met = quest.judgeType == 2 ? value <= quest.limit : value >= quest.limit;
        if (!met) continue;
        quest.finsh = true;
        keepOpenCounters(stage);
        ++stage.starFinishCount;
        view::onFinishStarQuest(bf.play, Json(quest.type), static_cast<double>(quest.limit),
                                stage.starFinishCount, stage.starMax);
    }
}

// Whether an open quest of the stage counts counter `type`.
bool heard(const pveStageInfo& stage, int64_t type) {
    if (static_cast<uint64_t>(type) < 64) return (stage.openCounters >> type) & 1;
    for (const starQuestEntry& quest : stage.starInfoList)
        if (!quest.finsh && quest.type == type) return true;
    return false;
}

}  // namespace

// Both read the stage in place rather than through `stageOf`, a call into another unit: the
// counters move some two hundred times a battle.
bool hearsStarCount(const core::battleField& bf, int64_t type) {
    const pveStageInfo* stage = bf.mode.stage.get();
    return stage && heard(*stage, type);
}

void onUpdateStarCountMap(core::battleField& bf, int64_t type) {
    pveStageInfo* stage = bf.mode.stage.get();
    // Most counters move at every hit and no open quest counts them: nothing to look up.
    if (stage && heard(*stage, type)) judgeStarQuests(bf, *stage, type);
}

// ---- Score -------------------------------------------------------------------------------------

void countPoint(core::battleField& bf) {
    const double base = bf.basePoint;
    double score = 0;

    double hpTotal = 0;
    eachFighter(bf.team2, [&](const core::battleRole& monster) {
        hpTotal += numerial::getHpMax(bf, monster);
    });
    if (hpTotal > 0) score += std::ceil(bf.team2.reduceHp / 2 / hpTotal) * base;

    const auto rounds = static_cast<double>(bf.play.roundNum - bf.lastRound);
    score += std::ceil(base * std::max(0.0, 1.2 - 0.2 * rounds));

    double percentSum = 0;
    int fighters = 0;
    bool noneDead = true;
    eachFighter(bf.team1, [&](const core::battleRole& fighter) {
        percentSum += std::ceil(numerial::getHpPercent(bf, fighter) * 100);
        ++fighters;
        if (fighter.status == conf::ROLE_STATUS::DEAD) noneDead = false;
    });
    if (fighters > 0) score += std::ceil(percentSum / fighters / 100 * base);
    if (noneDead) score += base;

    bf.point += score;
}

// ---- Report ------------------------------------------------------------------------------------

Json pveBattleReport(const core::battleField& bf) {
    const pveStageInfo* stage = stageOf(bf);
    Json byType[4] = {Json::array(), Json::array(), Json::array(), Json::array()};
    // Each list is sized once from its count: grown drop by drop, the second drop of a kind
    // moved the first into a larger block.
    std::size_t counts[4] = {};
    for (const role::battleDrop& drop : bf.drop.item)
        if (drop.type >= 1 && drop.type <= 4) ++counts[drop.type - 1];
    for (std::size_t i = 0; i < 4; ++i) byType[i].get_ptr<Json::array_t*>()->reserve(counts[i]);
    for (const role::battleDrop& drop : bf.drop.item)
        if (drop.type >= 1 && drop.type <= 4) byType[drop.type - 1].push_back(dropJson(drop));
    // The counter ids are distinct, and so are their texts.
    recordWriter counters(bf.startCountMap.size());
    for (const auto& [id, value] : bf.startCountMap) counters.add(std::to_string(id), value);
    const core::questCounts& quest = bf.questInfo;
    recordWriter quests(6);
    quests.add("fireCnt", quest.fireCnt)
        .add("skillCnt", quest.skillCnt)
        .add("superCnt", quest.superCnt)
        .add("superMaxConnect", quest.superMaxConnect)
        .add("windCnt", quest.windCnt)
        .add("woodCnt", quest.woodCnt);
    const std::size_t counterCount = counters.members.size();
    recordWriter out(20);
    out.add("pveId", stage ? stage->pveId : 0)
        .add("result", bf.status == "victory" ? 1 : 0)
        .add("restartGold", bf.pay.gold)
        .add("resultDiamonds", bf.pay.diamonds)
        .add("resultCoupons", bf.pay.coupons)
        .add("gold", numberJson(bf.drop.gold))
        .add("exp", numberJson(bf.drop.exp))
        .add("itemCnt", byType[0].size())
        .add("itemList", std::move(byType[0]))
        .add("giftCnt", byType[1].size())
        .add("giftList", std::move(byType[1]))
        .add("fragmentCnt", byType[2].size())
        .add("fragmentList", std::move(byType[2]))
        .add("equipCnt", byType[3].size())
        .add("equipList", std::move(byType[3]))
        .add("point", numberJson(bf.point))
        .add("startCountMapCount", counterCount)
        .add("startCountMap", std::move(counters.record))
        .add("actionList", Json::array())
        .add("questInfo", std::move(quests.record));
    return std::move(out.record);
}

void leaveSceneCallBack(core::battleField& bf) {
    // The journal holds the last move before the report leaves: a report whose answer is lost is
    // sent again from it at the next login.
    data::execNow();
    system::encryptCall("endPveBattle", pveBattleReport(bf));
}

// ---- The server's answer -----------------------------------------------------------------------

void onBattleEnd(const Json& info, const Json& first, const Json& /*special*/, const Json& roomId,
                 const Json& dearAdd, const Json& roleList, const Json& finishStarList,
                 const Json& newStarList, const endScreens& next) {
    if (!info.is_object()) {
        system::print("campaign result refused: the result is not a record");
        return;
    }
    clearBattleStores();
    Json result = info;
    result["roleList"] = roleList.is_null() ? Json::array() : roleList;
    result["dearAdd"] = dearAdd;
    result["first"] = first;
    result["roomId"] = roomId;
    result["finishStarList"] = finishStarList;
    result["newStarList"] = newStarList;
    system::performWithDelay(
        [result, next] {
            afterBattleEnd(result);
            if (next) next(result);
        },
        1);
}

void noBattleFromServer() { clearBattleStores(); }

}  // namespace battle::pve
