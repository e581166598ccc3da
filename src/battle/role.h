// The two sides of a battle: the `team` record with up to four fighters in slots 1 to 4 and up to
// two goddesses, and the fighter record `battleRole`, built from a badge the player owns or from a
// monster template, with its skill entries, possible drops and the animation timings the battle
// clock waits on. A side is built from its description (`teamData`) when the battle starts, and
// side 2 again for each new wave. Fighters live at stable addresses (each slot owns its fighter),
// because the fighter's thread and the battle's fighter map refer to it while the side exists.
// Built by battle/core's set-up; read and changed by every battle rule.
//
// The description holds each member as the JSON entry the battle mode made: a badge member
// ({"badge": {id, tid, exp, limitBreak, skillLv, atkAdd, defAdd, hpAdd, equipList}, "initHp",
// "power", "owner", "dear"}) or a monster entry ({"isMonster": true, "tid", "lv", "lv2",
// "limitGod", "id", "initHp"}); goddesses as {tid, clubExp, equipList of {tid, lv}, charId,
// name}. `checkTeamData` checks a description from outside before anything is built.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "battle/task.h"
#include "common/template/data/buff.h"
#include "common/template/data/passive.h"
#include "platform/json.h"

namespace battle::core {
struct battleField;
}

namespace battle::role {

inline constexpr int slotCount = 4;
// Move flags by `UserAction` code (index 0 unused).
inline constexpr int userActionCount = 9;
// Every goddess carries this id, which always counts as alive.
inline constexpr int64_t goddessId = -999999;

// An installed passive, and a holder's buff slots: slot n at index n - 1, emptied when its buff
// goes and taken again by the next buff placed.
using passiveInstance = common::template_::data::passive::passiveInstance;
using buffInstance = common::template_::data::buff::buffInstance;
using buffSlots = std::vector<std::optional<buffInstance>>;

// One entry of a fighter's skill list: a badge fighter's skill with its SP need, or a monster's
// skill with its release rule.
struct skillEntry {
    int64_t id = 0;
    double spNeed = 0;     // badge fighter
    int64_t limit = 0;     // monster: most casts
    int64_t release = 0;   // monster: the stage it may fire in
    int64_t condType = 0;  // monster: the condition code
    std::vector<double> parms;
    int64_t releaseCnt = 0;
    int64_t lastNormalReleaseTime = 0;  // monster: its attack count when `atkTime` last held
};

// An animation the battle scene loads: type 1 a badge template, 2 a monster template, 3 a skill.
struct animEntry {
    int type = 0;
    int64_t id = 0;
};

// One possible drop of a monster.
struct battleDrop {
    int64_t type = 0;  // 1 badge, 2 item, 3 fragment, 4 equipment
    int64_t id = 0;
    int64_t tid = 0;
    int64_t num = 1;
    int64_t percent = 0;
};

// One hit point of an attack or skill animation: the wait in seconds since the previous point,
// the hits struck up to and including it (99999 on the last, which takes all that remain) and
// the hits at this point (-1 on the last).
struct atkPoint {
    double frame = 0;
    int64_t cnt = 0;
    int64_t current = 0;
};
inline constexpr int64_t lastPointCnt = 99999;

// A fighter.
// Every write of a fighter's resume time other than the fighter's own wait, counted on the
// thread that runs the battle: a render pass walks the fighters once more only when a write (or
// a wait at a time already due) happened during its last walk, since without one no fighter can
// have become due behind the walk. The fighter's own wait (core's `sleepUntil`) writes `value`
// and counts only a due time: nearly every wait is for a later time.
inline thread_local uint64_t resumeTimeWrites = 0;

struct resumeClock {
    double value = conf::timeMax;

    resumeClock() = default;
    resumeClock(double time) : value(time) {}  // NOLINT: reads and is written as a plain time
    resumeClock(const resumeClock&) = default;
    resumeClock& operator=(const resumeClock& other) { return *this = other.value; }
    resumeClock& operator=(double time) {
        value = time;
        ++resumeTimeWrites;
        return *this;
    }
    operator double() const { return value; }  // NOLINT
};

// The small fields stand beside one another, to keep the fighter within 984 bytes: the C
// library's allocator keeps a freed block aside for the next request of its size only up to 1032
// bytes, and takes a request past 1000 as a large block, first merging the small blocks freed
// before it (a counting allocator adds a header of 16). A new wave's fighters then take the
// blocks of the fighters before them.
struct battleRole {
    int64_t id = 0;
    int64_t tid = 0;
    int64_t teamId = 0;
    int type = conf::ROLE_TYPE::player;
    int viewPos = 0;  // slot, plus 10 on side 2
    std::string specialFlag = "role";
    int64_t pos = 0;  // id of the fighter it stands at; its own id at home

    // What the battle scene shows.
    std::string name;
    std::string img;
    std::string anim;
    int64_t selfAnim = 0;  // the badge's anim row id
    int64_t animType = 0;
    std::string scale;
    int64_t shdow_x = 0;
    int64_t shdow_y = 0;
    int64_t boss = 0;
    Json owner;
    Json userInfo;  // the member entry
    Json dear;

    int64_t lv = 1;
    int64_t badgeLv = 1;  // a monster's leader multiplier (`lv2`)
    int factions = 0;     // element
    int initFactions = 0;
    double hp = 0;
    double hpMax = 0;
    double atk = 0;
    double def = 0;
    double crit = 0;
    double leaderHp = 0;
    double leaderAtk = 0;
    double leaderDef = 0;
    double lastHp = 0;
    bool isPlayer = false;
    bool animFlag = false;  // a skeletal animation (badge) or a still picture (monster)
    bool noInitHp = false;  // the entry gave a starting HP: it is kept at the start and each wave
    bool notInit = true;    // passives and HP not yet set up by the battle or wave start
    conf::ROLE_STATUS status = conf::ROLE_STATUS::STAND;
    double power = conf::initPveSp;  // SP
    double spMax = 0;

    std::vector<skillEntry> skillList;
    int64_t skillReleaseNum = 1;
    int64_t normalReleaseTime = 0;
    int64_t waitRound = 0;
    int64_t actionRound = 0;

    double gold = 0;
    double limitGod = 0;  // what is left of the monster's gold cap
    std::vector<battleDrop> dropItemList;
    int64_t dropPercent = 0;  // the chance, in percent, that the monster drops anything
    int64_t dropPercentMax = 0;

    std::vector<int64_t> initPassive;      // passive ids started at the battle start
    std::vector<passiveInstance> passive;  // its own passives
    buffSlots buff;
    double minusHpTotal = 0;
    // Who is hitting whom, by fighter id: the attackers that have this fighter as their target
    // and have not finished, and this fighter's own targets.
    std::vector<int64_t> hurtList;
    std::vector<int64_t> targetList;
    int64_t hit = 0;  // hits taken this round
    double roundHurt = 0;
    bool skillPos = false;    // it stands at a casting position
    bool superChain = false;  // it strikes inside a burst
    bool superConnect = false;
    bool isAddRound = false;
    bool skillNoMove = false;
    bool afterSkillAction = false;  // its skill announcement is still showing
    std::vector<std::function<void()>> deadClean;  // run once at its death
    std::vector<int64_t> backList;                 // cleared on revival

    // A player skill waiting for the fighter's thread: the skill id and the board position.
    struct skillRelease {
        int64_t skillId = 0;
        std::optional<conf::Cell> parm;
    };
    std::optional<skillRelease> userControl;
    // The running bonus for linking enough tiles round after round. The marker buff's serial is
    // kept beside its slot: the slot may have been freed and taken by another buff since.
    struct linkStreak {
        int64_t startRound = 0;
        int64_t effectRound = 0;
        double atkU = 0;
        int64_t limit = 0;
        int64_t buffId = 0;      // the marker's slot
        int64_t buffSerial = 0;  // the marker's serial
    };
    std::optional<linkStreak> seriesSameLink;

    // Animation timings, seconds.
    double runTime = 0;
    double hurtTime = 0;
    std::vector<atkPoint> atkPointList;
    double preAtkTime = 0;
    double endAtkTime = 0;
    std::vector<atkPoint> skillPointList;
    double preSkillTime = 0;
    double endSkillTime = 0;
    // The anim row ids of the hurt effects this fighter causes with a normal attack or a skill.
    std::vector<int64_t> hurtAnim;
    std::vector<int64_t> skillHurtAnim;

    // The fighter's thread and the battle time at which it is next due.
    task::Thread co;
    resumeClock resumeTime;
    int64_t battleHitCnt = 0;
};

// One line of a goddess's wish powers as the battle scene lists them.
struct skillLine {
    std::string name;
    std::string desc;
};

// A goddess: she never fights; she brings her wish powers as passives.
struct goddess {
    Json entry;  // the input entry, kept for the battle scene (`charId`, `name`)
    int64_t tid = 1;
    int type = conf::ROLE_TYPE::slave;
    int64_t id = goddessId;
    int factions = 0;
    int64_t hostLv = 0;  // the space level of her `clubExp`
    std::vector<int64_t> initPassive;
    std::vector<passiveInstance> passive;
    int64_t teamId = 0;
    std::vector<skillLine> skillnameList;
    std::string skillName;
};

// The description of one side.
struct teamData {
    std::array<std::optional<Json>, slotCount> members;  // slot i at index i - 1
    std::vector<Json> slaveList;                         // goddess slots 1 and 2
};

// A skill waiting for the board position it is aimed at.
struct pendingCell {
    int64_t roleId = 0;
    int64_t skillId = 0;
};

// A side.
struct team {
    int64_t id = 0;
    int64_t teamId = 0;
    std::string specialFlag = "team";
    int64_t superRound = 0;
    bool superAction = false;
    bool inSuperAction = false;  // its super action runs (no rule starts one)
    // Slot i at index i - 1; a slot may be empty.
    std::array<std::unique_ptr<battleRole>, slotCount> roleMap;
    int roleCount = 0;
    int64_t teamLeaderId = 0;              // the leader's slot key; 0 until asked for
    std::vector<passiveInstance> passive;  // team passives
    buffSlots buff;                        // team buffs
    // Team stat bonuses, applied last by the combat numbers; no rule changes them.
    double hpPercentAdd = 0;
    double hpAdd = 0;
    double atkPercentAdd = 0;
    double atkAdd = 0;
    double defPercentAdd = 0;
    double defAdd = 0;
    std::array<bool, userActionCount> actionFlag{};  // the player moves the side may make now
    double superChain = conf::initSuperChainCount;   // the burst gauge, 0 to 150
    int64_t swapCnt = 0;
    int64_t skillCnt = 0;
    double reduceHp = 0;
    double damage = 0;
    int64_t attackTarget = 0;  // the chosen opponent's id; 0: none
    bool isSuperChain = false;
    std::string hostBuffName = "无技能";
    std::vector<goddess> slaveList;
    std::optional<int64_t> hostBaseBuff;
    std::vector<int64_t> hostBuff;
    bool hostSkillOpen = false;
    bool hostSkillOpenFlag = false;
    int64_t hostSkillStartRound = 0;  // the round from which the goddess skill's buffs count
    std::optional<pendingCell> selectSwapPos;  // a skill move waits for its board position
};

// The fighter in slot 1 to 4, or nullptr for an empty slot or a number outside 1 to 4. Inline:
// the clock's every pass asks it of every slot.
inline battleRole* slot(team& side, int slotNumber) {
    if (slotNumber < 1 || slotNumber > slotCount) return nullptr;
    return side.roleMap[static_cast<std::size_t>(slotNumber - 1)].get();
}
inline const battleRole* slot(const team& side, int slotNumber) {
    if (slotNumber < 1 || slotNumber > slotCount) return nullptr;
    return side.roleMap[static_cast<std::size_t>(slotNumber - 1)].get();
}

// The id a member entry gives its fighter (a badge's id, a monster entry's own id), read as a whole
// number whether written 101 or 101.0; nothing when the entry gives none.
std::optional<int64_t> givenFighterId(const Json& entry);
// The ids of a side's slots as givenFighterId reads them, slot i at index i - 1.
using givenIds = std::array<std::optional<int64_t>, slotCount>;
givenIds givenIdsOf(const teamData& data);

// Checks a side's description from outside: nothing when it can be built, else the error naming
// side, slot and id (an unknown badge, monster or anim id, a side without fighters, two fighters
// of one id, a number that is not whole or lies out of range).
std::optional<std::string> checkTeamData(const teamData& data, int64_t side);
// The same check of a side given as the start records hold it, before a mode makes its
// description: slot i's badge record at index i - 1 (nullptr: an empty slot), each counting as a
// member entry that holds the badge alone, and the goddess records. The check of a request reads
// them in place, where a description of them was a copy of every badge record.
std::optional<std::string> checkBadgeSide(const std::array<const Json*, slotCount>& badges,
                                          const std::vector<const Json*>& goddesses, int64_t side);

// Builds side `id` (1 or 2) from a checked description; lowers `bf.monsterId` for every monster.
team initTeam(core::battleField& bf, const teamData& data, int64_t id);
// The same from a description the caller gives up: each member entry is moved into its fighter's
// `userInfo`, where a copy of every badge record was made and the description's own freed later.
team initTeam(core::battleField& bf, teamData&& data, int64_t id);

// A side of monsters named by template and levels alone, as a stage's waves give them: each as
// the member entry {"isMonster": true, "tid", "lv", "lv2", "limitGod"} would describe it, in slots
// 1 to count.
struct monsterSpec {
    int64_t tid = 0;
    int64_t lv = 1;
    int64_t lv2 = 1;
    int64_t limitGod = 0;
};
struct monsterSide {
    std::array<monsterSpec, slotCount> members{};
    std::size_t count = 0;
};
// Whether checkTeamData passes the side these monsters' entries describe. When it does not, the
// caller describes them as entries, so that the check says why as for any side.
bool monsterSidePasses(const monsterSide& monsters);
// Builds side `id` of monsters that pass, as initTeam builds it from their entries.
team initTeam(core::battleField& bf, const monsterSide& monsters, int64_t id);

// A badge fighter from its member entry, and a monster from its template.
std::unique_ptr<battleRole> initRole(int64_t id, int64_t teamId, conf::ROLE_STATUS status,
                                     const Json& info, int pos);
std::unique_ptr<battleRole> initMonster(int64_t id, int64_t teamId, conf::ROLE_STATUS status,
                                        int64_t tid, int64_t lv, int64_t lv2, int pos,
                                        double limitGod);

// The skill list and SP cap of a badge fighter from its badge record; a badge whose first skill
// has no row gets none and an SP cap of 0, so it can never cast.
void initRoleSkill(battleRole& role, const Json& badge);
void initMonsterSkill(battleRole& role, int64_t monsterTid);
void initRoleAnim(battleRole& role, int64_t animId);
void initMonsterAnim(battleRole& role);

// The hit points of a hit-point text ("6,1|13,1|25"); empty for a text that does not decode.
std::vector<atkPoint> getAtkPointList(const std::string& text);
// The id of the skill row of that group and level, or -1.
int64_t getSkillByIdAndLv(int64_t groupId, int64_t lv);

// The magic-stone skills of a side record; no battle mode of this system calls it.
struct stoneSkill {
    int64_t id = 0;
    int64_t factions = 0;
};
struct playerSkills {
    int64_t point = 0;
    std::optional<stoneSkill> funcSkill;
    std::vector<stoneSkill> normalSkill;
    bool selfEffect = false;
    bool oppoEffect = false;
    std::string skillname;
    int64_t maxPoint = 0;
    std::vector<skillLine> skillnameList;
};
playerSkills initPlayer(const Json& data, int64_t slotCountUsed, std::vector<animEntry>* animList);

}  // namespace battle::role
