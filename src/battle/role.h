// The two sides of a battle: the `team` record with up to four fighters in slots 1 to 4, and the
// fighter record `battleRole`. A side is built from its description (`teamData`) when the battle
// starts, and side 2 again for each new wave. Fighters live at stable addresses (each slot owns
// its fighter), because the fighter's thread and the battle's fighter map refer to it for as long
// as the side exists. Built by battle/core's set-up; read and changed by every battle rule.
//
// The description holds each member as the JSON entry the battle mode made: a badge member
// ({"badge": {...}, "initHp", "power", "owner", "dear"}) or a monster entry ({"isMonster": true,
// "tid", "lv", "lv2", "limitGod", "id", "initHp"}). Until fighters are built from the data
// tables, a member is built from its entry's `id`, `factions` and `hp`.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "battle/task.h"
#include "platform/json.h"

namespace battle::core {
struct battleField;
}

namespace battle::role {

inline constexpr int slotCount = 4;
// Move flags by `UserAction` code (index 0 unused).
inline constexpr int userActionCount = 9;

// A fighter.
struct battleRole {
    int64_t id = 0;
    int64_t tid = 0;
    int64_t teamId = 0;
    int type = conf::ROLE_TYPE::player;
    std::string specialFlag = "role";
    int viewPos = 0;  // slot, plus 10 on side 2
    int64_t pos = 0;  // id of the fighter it stands at; its own id at home
    std::string name;

    int factions = 0;  // element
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
    bool noInitHp = false;  // the entry gave a starting HP: it is kept at the start and each wave
    bool notInit = true;    // passives and HP not yet set up by the battle or wave start
    double power = conf::initPveSp;  // SP
    double spMax = 0;

    conf::ROLE_STATUS status = conf::ROLE_STATUS::STAND;
    int64_t waitRound = 0;
    int64_t actionRound = 0;

    // The fighter's thread and the battle time at which it is next due.
    task::Thread co;
    double resumeTime = conf::timeMax;
    bool afterSkillAction = false;  // its skill announcement is still showing
    int64_t battleHitCnt = 0;
};

// The description of one side.
struct teamData {
    std::array<std::optional<Json>, slotCount> members;  // slot i at index i - 1
    std::vector<Json> slaveList;                          // the goddesses
};

// A side.
struct team {
    int64_t id = 0;
    int64_t teamId = 0;
    std::string specialFlag = "team";
    // Slot i at index i - 1; a slot may be empty.
    std::array<std::unique_ptr<battleRole>, slotCount> roleMap;
    int roleCount = 0;
    std::array<bool, userActionCount> actionFlag{};  // the player moves the side may make now
    double superChain = conf::initSuperChainCount;   // the burst gauge, 0 to 150
    int64_t swapCnt = 0;
    int64_t skillCnt = 0;
    double reduceHp = 0;
    double damage = 0;
    int64_t attackTarget = 0;  // the chosen opponent's id; 0: none
    bool isSuperChain = false;
    bool hostSkillOpen = false;
    bool hostSkillOpenFlag = false;
    std::vector<Json> slaveList;
};

// The fighter in slot 1 to 4, or nullptr for an empty slot or a number outside 1 to 4.
battleRole* slot(team& side, int slotNumber);
const battleRole* slot(const team& side, int slotNumber);

// Builds side `id` (1 or 2) from its description; lowers `bf.monsterId` for every monster.
team initTeam(core::battleField& bf, const teamData& data, int64_t id);

}  // namespace battle::role
