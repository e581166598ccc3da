// Building the sides of a battle; see role.h.
#include "battle/role.h"

#include "battle/core.h"

namespace battle::role {

namespace {

int64_t intOf(const Json& entry, const char* name, int64_t fallback) {
    const auto it = entry.find(name);
    if (it == entry.end() || !it->is_number()) return fallback;
    return it->get<int64_t>();
}

double numberOf(const Json& entry, const char* name, double fallback) {
    const auto it = entry.find(name);
    if (it == entry.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

// The stand-in member: its id (a monster's from the battle's counter), element and HP.
std::unique_ptr<battleRole> buildMember(core::battleField& bf, const Json& entry, int64_t side,
                                        int slotNumber) {
    auto role = std::make_unique<battleRole>();
    const bool monster = entry.is_object() && entry.value("isMonster", false);
    if (monster) {
        --bf.monsterId;  // the counter moves on also for an entry that brings its own id
        role->id = intOf(entry, "id", bf.monsterId);
        role->type = conf::ROLE_TYPE::pve;
    } else {
        role->id = intOf(entry, "id", 0);
        role->type = conf::ROLE_TYPE::player;
    }
    role->teamId = side;
    role->viewPos = slotNumber + (side == 2 ? 10 : 0);
    role->pos = monster ? role->viewPos : role->id;
    role->factions = static_cast<int>(intOf(entry, "factions", 0));
    role->initFactions = role->factions;
    role->hpMax = numberOf(entry, "hp", 0);
    role->hp = role->hpMax;
    role->lastHp = role->hp;
    role->status = conf::ROLE_STATUS::STAND;
    return role;
}

}  // namespace

battleRole* slot(team& side, int slotNumber) {
    if (slotNumber < 1 || slotNumber > slotCount) return nullptr;
    return side.roleMap[slotNumber - 1].get();
}

const battleRole* slot(const team& side, int slotNumber) {
    if (slotNumber < 1 || slotNumber > slotCount) return nullptr;
    return side.roleMap[slotNumber - 1].get();
}

team initTeam(core::battleField& bf, const teamData& data, int64_t id) {
    team side;
    side.id = id;
    side.teamId = id;
    side.slaveList = data.slaveList;
    side.hostSkillOpen = !data.slaveList.empty();
    for (int i = 1; i <= slotCount; ++i) {
        const std::optional<Json>& entry = data.members[i - 1];
        if (!entry) continue;
        std::unique_ptr<battleRole> role = buildMember(bf, *entry, id, i);
        const int64_t initHp = intOf(*entry, "initHp", -1);
        if (initHp != -1) {  // -1 means none given; 0 is a starting HP of 0
            role->hp = static_cast<double>(initHp);
            role->lastHp = role->hp;
            role->noInitHp = true;
        }
        if (entry->contains("power") && (*entry)["power"].is_number())
            role->power = (*entry)["power"].get<double>();
        side.roleMap[i - 1] = std::move(role);
        ++side.roleCount;
    }
    return side;
}

}  // namespace battle::role
