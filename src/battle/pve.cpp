// The campaign battle's set-up: the start record's check, the stage read from its row, the waves
// and the battle field with its hooks. See pve.h.
#include "battle/pve.h"
#include "platform/resets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/battlePoint.h"
#include "common/template/gamedata.h"
#include "common/template/tableHandle.h"
#include "common/util/fields.h"
#include "common/template/countLv.h"

namespace battle::pve {

namespace system = common::system::core;
namespace point = common::template_::data::battlePoint;
using common::template_::templateRow;

namespace {

struct State {
    pveHooks hooks;
    bool underway = false;  // a campaign battle whose report is not answered yet
};

State& state() {
    static State s;
    return s;
}

// Found by name once per load: every campaign battle's start reads its stage's row and its star
// conditions' counters.
common::template_::gamedata::tableHandle battlePointTable{"battlePoint"};
common::template_::gamedata::tableHandle battleCountTable{"battleCount"};

bool refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

namespace fields = common::util::fields;

// A list field of the start record holding exactly `count` slots, each a record or null.
template <std::size_t N>
bool readSlots(const Json& info, const char* name, std::array<std::optional<Json>, N>& slots,
               std::string* why) {
    const Json* const list = fields::memberOf(info, name);
    if (!list || !list->is_array() || list->size() != N)
        return refuse(why, std::string(name) + " is not a list of " + std::to_string(N) + " slots");
    for (std::size_t i = 0; i < N; ++i) {
        const Json& slot = (*list)[i];
        if (slot.is_null()) continue;
        if (!slot.is_object())
            return refuse(why, std::string(name) + " slot " + std::to_string(i + 1) +
                                   " is neither a record nor null");
        slots[i] = slot;
    }
    return true;
}

monsterEntry entryOf(const point::monsterEntry& decoded, int64_t perference) {
    return monsterEntry{decoded.tid, decoded.lv, decoded.lv2, decoded.limitGod, perference, {}, {}};
}

// True when some wave of the stage is not a due boss group, so it must be drawn.
bool needsDrawnWave(const std::vector<point::bossGroup>& groups, int64_t process) {
    std::vector<bool> used;
    for (int64_t wave = 1; wave <= process; ++wave)
        if (!point::takeBossGroup(groups, used, wave)) return true;
    return false;
}

}  // namespace

core::battleSetup setupOf(const pveStageInfo& stage) {
    core::battleSetup setup;
    setup.normalBgm = stage.normalBgm;
    setup.bossBgm = stage.bossBgm;
    setup.sceneMap = stage.sceneMap;
    setup.dropType = stage.dropType;
    setup.bossMonsterList = stage.bossMonsterList;
    return setup;
}

Json memberOf(const monsterEntry& entry) {
    // Built member by member in one allocation: a braced list copies every member once more, and
    // a wave's monsters are described again at each wave.
    Json member = Json::object();
    Json::object_t::Container& members = *member.get_ptr<Json::object_t*>();
    members.reserve(7);
    members.emplace_back("isMonster", true);
    members.emplace_back("tid", entry.tid);
    members.emplace_back("lv", entry.lv);
    members.emplace_back("lv2", entry.lv2);
    members.emplace_back("limitGod", entry.limitGod);
    if (entry.id) members.emplace_back("id", *entry.id);
    if (entry.initHp) members.emplace_back("initHp", *entry.initHp);
    return member;
}

Json badgeMemberOf(const Json& badge) {
    Json member = Json::object();
    member.get_ptr<Json::object_t*>()->Json::object_t::Container::emplace_back("badge", badge);
    return member;
}

std::optional<pveBattleInfo> checkPveBattleInfo(const Json& info, std::string* why) {
    if (!info.is_object()) {
        refuse(why, "the start record is not a record");
        return std::nullopt;
    }
    pveBattleInfo checked;
    const Json* const id = fields::memberOf(info, "pveId");
    if (!id || !id->is_number_integer()) {
        refuse(why, "pveId is not a whole number");
        return std::nullopt;
    }
    checked.pveId = id->get<int64_t>();
    if (!battlePointTable.row(checked.pveId)) {
        refuse(why, "battlePoint " + std::to_string(checked.pveId) + ": no such stage");
        return std::nullopt;
    }
    random::Sequence probe;
    const Json* const sequence = fields::memberOf(info, "battleRandomQue");
    if (!sequence || !random::setSequence(probe, *sequence, "")) {
        refuse(why, "battleRandomQue is not a random sequence");
        return std::nullopt;
    }
    checked.battleRandomQue = std::move(probe.sequence);
    if (!readSlots(info, "badge", checked.badge, why) ||
        !readSlots(info, "roleList", checked.roleList, why))
        return std::nullopt;
    // Earned stars and the VIP experience only shape the battle; a missing one counts as none.
    if (const Json* const stars = fields::memberOf(info, "starList"); stars && stars->is_array()) {
        checked.starList.reserve(stars->size());
        for (const Json& star : *stars)
            checked.starList.push_back(star.is_number_integer() ? star.get<int64_t>() : 0);
    }
    if (const Json* const vip = fields::memberOf(info, "vipExp"); vip && vip->is_number()) {
        // A value past the whole numbers counts as the largest one rather than being cast.
        const double exp = std::floor(vip->get<double>());
        checked.vipExp = exp >= 9223372036854775807.0    ? INT64_MAX
                         : exp < -9223372036854775807.0 ? INT64_MIN
                                                         : static_cast<int64_t>(exp);
    }
    return checked;
}

void setHooks(pveHooks hooks) { state().hooks = std::move(hooks); }
const pveHooks& installedHooks() { return state().hooks; }
void reset() { state() = State{}; }
bool battleUnderway() { return state().underway; }
void setBattleUnderway(bool underway) { state().underway = underway; }

// ---- Stage -------------------------------------------------------------------------------------

std::optional<pveStageInfo> resolvePveTemplate(int64_t pveId, const std::vector<int64_t>& starList,
                                               std::vector<core::animEntry>& animList) {
    const templateRow* row = battlePointTable.row(pveId);
    if (!row) {
        system::print("battlePoint " + std::to_string(pveId) + ": no such stage");
        return std::nullopt;
    }
    std::string error;
    const point::pointData* decoded = point::pointDataOf(*row, &error);
    if (!decoded) return std::nullopt;  // printed by the decoder

    pveStageInfo stage;
    stage.pveId = pveId;
    stage.temp = row;
    stage.processTotal = decoded->process;
    if (stage.processTotal < 1) {
        system::print("battlePoint " + std::to_string(pveId) + ": a stage of no waves");
        return std::nullopt;
    }
    // An empty drawn wave would count as beaten at once.
    if (needsDrawnWave(decoded->bossList, stage.processTotal) &&
        (decoded->monsterList.empty() || decoded->perferenceTotal <= 0)) {
        system::print("battlePoint " + std::to_string(pveId) +
                      ": a wave must be drawn but the stage has no monsters to draw");
        return std::nullopt;
    }

    // Every list is sized once from the decoded row: the start builds each at every battle.
    stage.starInfoList.reserve(decoded->starJudge.size());
    stage.monsterList.reserve(decoded->monsterList.size());
    stage.bossList.reserve(decoded->bossList.size());
    std::size_t bossMonsters = 0;
    for (const point::bossGroup& group : decoded->bossList) bossMonsters += group.monsters.size();
    // The side's badges come after the monsters.
    animList.reserve(animList.size() + decoded->monsterList.size() + bossMonsters +
                     role::slotCount);
    for (std::size_t i = 0; i < decoded->starJudge.size(); ++i) {
        const point::starCondition& condition = decoded->starJudge[i];
        starQuestEntry quest{condition.counter, 1, condition.limit, false};
        if (const templateRow* counter = battleCountTable.row(condition.counter))
            quest.judgeType = counter->integer("type");
        if (i < starList.size() && starList[i] == 1) {
            quest.finsh = true;
            ++stage.starFinishCount;
        }
        stage.starInfoList.push_back(quest);
        ++stage.starMax;
    }

    stage.normalBgm = decoded->normalBgm;
    stage.bossBgm = decoded->bossBgm;
    stage.sceneMap = decoded->sceneMap;
    stage.dropType = decoded->dropType;
    for (std::size_t i = 0; i < 5; ++i)
        stage.swapPercent[i] = static_cast<int>(std::floor(decoded->linkPercent[i]));

    for (std::size_t i = 0; i < decoded->monsterList.size(); ++i) {
        stage.monsterList.push_back(entryOf(decoded->monsterList[i], decoded->perference[i]));
        stage.monsterPerMax += decoded->perference[i];
        animList.push_back({2, decoded->monsterList[i].tid});
    }
    for (const point::bossGroup& group : decoded->bossList) {
        bossWaveEntry wave{group.time, {}, false};
        wave.monsterList.reserve(group.monsters.size());
        for (const point::monsterEntry& monster : group.monsters) {
            wave.monsterList.push_back(entryOf(monster, 1));
            animList.push_back({2, monster.tid});
        }
        stage.bossList.push_back(std::move(wave));
    }
    stage.startPointAnim = decoded->startPlot;
    stage.endAnim = decoded->endPlot;
    stage.bossMonsterList = decoded->boosMonsterList;
    keepOpenCounters(stage);
    return stage;
}

void keepOpenCounters(pveStageInfo& stage) {
    uint64_t open = 0;
    for (const starQuestEntry& quest : stage.starInfoList)
        if (!quest.finsh && static_cast<uint64_t>(quest.type) < 64)
            open |= uint64_t{1} << quest.type;
    stage.openCounters = open;
}

pveStageInfo* stageOf(core::battleField& bf) { return bf.mode.stage.get(); }
const pveStageInfo* stageOf(const core::battleField& bf) { return bf.mode.stage.get(); }

// ---- Waves -------------------------------------------------------------------------------------

std::pair<bool, std::vector<monsterEntry>> getMonsterTeam(pveStageInfo& stage,
                                                          random::Sequence& sequence) {
    // The boss groups' rule read off the stage's own groups: copying their times and flags out
    // to ask `point::takeBossGroup` made two lists at every wave.
    std::vector<bossWaveEntry>& groups = stage.bossList;
    if (const auto due = point::dueBossGroup(
            groups, stage.processCnt + 1, [](const bossWaveEntry& group) { return group.time; },
            [&groups](std::size_t i) { return groups[i].used; })) {
        groups[*due].used = true;
        return {*due + 1 == groups.size(), bossTeam(stage, *due)};
    }
    return {false, normalTeam(stage, sequence)};
}

std::vector<monsterEntry> normalTeam(const pveStageInfo& stage, random::Sequence& sequence) {
    const int64_t size = std::clamp<int64_t>(
        random::getRandom(sequence, stage.selfTeamCnt - 1, stage.selfTeamCnt + 1), 1,
        role::slotCount);
    std::vector<int64_t> weights;
    weights.reserve(stage.monsterList.size());
    for (const monsterEntry& entry : stage.monsterList) weights.push_back(entry.perference);
    std::vector<monsterEntry> wave;
    wave.reserve(static_cast<std::size_t>(size));
    for (int64_t slot = 0; slot < size; ++slot) {
        const int64_t r = random::getRandom(sequence, 1, stage.monsterPerMax);
        if (const auto picked = point::pickByWeight(weights, r))
            wave.push_back(stage.monsterList[*picked]);
    }
    return wave;
}

std::vector<monsterEntry> bossTeam(const pveStageInfo& stage, std::size_t i) {
    if (i >= stage.bossList.size()) return {};
    return stage.bossList[i].monsterList;
}

role::teamData waveTeamData(const std::vector<monsterEntry>& wave) {
    role::teamData data;
    for (std::size_t i = 0; i < wave.size() && i < data.members.size(); ++i)
        data.members[i] = memberOf(wave[i]);
    return data;
}

bool swapWave(core::battleField& bf, const std::vector<monsterEntry>& wave) {
    role::monsterSide monsters;
    bool plain = true;
    for (const monsterEntry& entry : wave) {
        if (monsters.count == monsters.members.size()) break;  // as its description keeps four
        plain = plain && !entry.id && !entry.initHp;
        monsters.members[monsters.count++] = {entry.tid, entry.lv, entry.lv2, entry.limitGod};
    }
    if (plain && role::monsterSidePasses(monsters)) return core::swapTeam(bf, 2, monsters);
    // Checked as a description, so that the refusal names the fault as for any side.
    return core::swapTeam(bf, 2, waveTeamData(wave));
}

int64_t copyUp(int64_t pveId, int64_t vipExp) {
    // Only the chapters beyond the main line (stage ids from 1000) take the VIP bonus.
    constexpr int64_t firstBonusStage = 1000;
    if (vipExp <= 0 || pveId < firstBonusStage) return 0;
    const int64_t level = logic::countLv::getVipLv(vipExp).lv;
    const templateRow* vip = common::template_::gamedata::row("vip", level + 1);
    return vip ? vip->integer("copyUp") : 0;
}

// ---- The battle --------------------------------------------------------------------------------

role::teamData ownTeamData(const std::array<std::optional<Json>, 4>& badges,
                           const std::array<std::optional<Json>, 2>& goddesses,
                           std::vector<core::animEntry>& animList) {
    // The filled badge slots packed from slot 1, the goddesses that are there.
    role::teamData own;
    std::size_t next = 0;
    for (const std::optional<Json>& badge : badges) {
        if (!badge) continue;
        own.members[next++] = badgeMemberOf(*badge);
        if (const auto tid = badge->find("tid"); tid != badge->end() && tid->is_number_integer())
            animList.push_back({1, tid->get<int64_t>()});
    }
    for (const std::optional<Json>& goddess : goddesses)
        if (goddess) own.slaveList.push_back(*goddess);
    return own;
}

int64_t countBadges(const role::teamData& own) {
    return std::count_if(own.members.begin(), own.members.end(),
                         [](const std::optional<Json>& member) { return member.has_value(); });
}

void onStartPveBattle(const Json& info, bool startAnim, bool endAnim, const Json& gold) {
    // The stores are written only for a battle that was built: a refused start record must leave
    // the resume file and the journal of the battle before it as they were.
    if (!startPveBattle(info, startAnim, endAnim, gold, true)) return;
    startBattleStores(info, startAnim, endAnim, gold);
}

std::shared_ptr<core::battleField> startPveBattle(const Json& info, bool startAnim, bool endAnim,
                                                  const Json& /*gold*/, bool needView) {
    std::string why;
    const std::optional<pveBattleInfo> start = checkPveBattleInfo(info, &why);
    if (!start) {
        system::print("campaign battle refused: " + why);
        return nullptr;
    }
    return startPveBattle(*start, startAnim, endAnim, needView);
}

std::shared_ptr<core::battleField> startPveBattle(const pveBattleInfo& start, bool startAnim,
                                                  bool endAnim, bool needView) {
    random::Sequence sequence;
    random::setSequence(sequence, start.battleRandomQue, "");

    std::vector<core::animEntry> animList;
    std::optional<pveStageInfo> stage = resolvePveTemplate(start.pveId, start.starList, animList);
    if (!stage) {
        system::print("campaign battle refused: stage " + std::to_string(start.pveId));
        return nullptr;
    }
    stage->firstBattle = start.pveId == point::guidedPoint;

    role::teamData own = ownTeamData(start.badge, start.roleList, animList);
    stage->selfTeamCnt = countBadges(own);

    // The first wave's draws are the first of the sequence; `init` goes on with its count.
    auto [bossFlag, wave] = getMonsterTeam(*stage, sequence);
    // The sides, the animation list and the stage's record are handed over, not copied.
    std::shared_ptr<core::battleField> bf =
        core::init(stage->swapPercent, {std::move(own), waveTeamData(wave)}, 1, needView,
                   std::move(animList), setupOf(*stage), std::move(sequence), {},
                   start.ownSideChecked);
    if (!bf) return nullptr;  // printed by init
    const bool firstBattle = stage->firstBattle;
    if (stage->startPointAnim > 0 && startAnim) bf->startPointAnim = stage->startPointAnim;
    if (stage->endAnim > 0 && endAnim) bf->endAnim = stage->endAnim;
    bf->mode.stage = std::make_shared<pveStageInfo>(std::move(*stage));

    bf->endRoundHandler = endHandler;
    bf->battleEndCallBack = battleEndCallBack;
    bf->leaveSceneCallBack = leaveSceneCallBack;
    bf->onUpdateStarCountMap = onUpdateStarCountMap;
    bf->hearsStarCount = hearsStarCount;
    bf->heardStarCounters = &bf->mode.stage->openCounters;
    bf->rebornHandler = [](core::battleField& field) { return reborn(field, false); };
    bf->netSender = actionRecorder;
    bf->actionTeam = &bf->team1;
    bf->actionRound = true;
    bf->timeCounter = false;
    bf->wallet = state().hooks.wallet;
    bf->copyUp = copyUp(start.pveId, start.vipExp);
    if (start.pveId < conf::superChainOpen) bf->superChainOpen = false;
    if (start.pveId < conf::hostSkillOpen) bf->hostSkillOpen = false;

    if (bossFlag) view::bossComming(bf->play);
    if (firstBattle) {
        view::swapTouchStatus(bf->play, 1, false);
        view::panelVisable(bf->play, 1, false);
        core::closeAllAction(*bf, 1);
        bf->team1.superChain = 0;
        bf->noAuto = true;
    }
    return bf;
}

TAVO_RESET(reset);

}  // namespace battle::pve
