// Target selection and the team questions: whom a fighter hits (the opponent its side chose when
// that one can be aimed at; else, for a badge fighter, the weakest opponent of the element it
// beats, for a monster one drawn from the battle's sequence), which opponents can be aimed at
// (low-HP protection), and which side a fighter is on, who of it stands and how many elements it
// still fields. Owns no state; walks go in slot order.
//
// A side's chosen opponent (`team.attackTarget`) is a fighter id (0: none), set by the target
// move and cleared by that opponent's death, so a battle walked without a screen keeps it.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/role.h"

namespace battle::core {
struct battleField;
}

namespace battle::select {

// One opponent that can be aimed at: the fighter, its slot key and whether a low-HP protection
// holds for it.
struct selectEntry {
    role::battleRole* role = nullptr;
    int i = 0;
    bool noAnim = false;
};

std::vector<selectEntry> getCanSelectList(core::battleField& bf, const role::battleRole& fighter);
std::vector<role::battleRole*> noPosCanSelectList(core::battleField& bf,
                                                  const role::battleRole& fighter);
// The opponent to hit, or nullptr when none can be aimed at. A monster's choice draws.
role::battleRole* getAttackTarget(core::battleField& bf, const role::battleRole& fighter);
// The slot key of the opponent to hit, or -1; `chosen` is the side's chosen opponent's id.
int getTarRestrain(core::battleField& bf, const role::battleRole& fighter, int64_t chosen);
// The slot key of the candidate with the lowest HP (strictly lower replaces; ties keep the
// earlier; a list with every HP at 1000000 or more gives its first).
int selectBestOppo(const core::battleField& bf, const std::vector<selectEntry>& candidates);

// How many different elements the standing fighters of the fighter's side have.
int getNatureNum(const core::battleField& bf, const role::battleRole& fighter);

bool stands(const role::battleRole& fighter);  // neither PREDEAD nor DEAD
role::team& selfTeam(core::battleField& bf, const role::battleRole& fighter);
const role::team& selfTeam(const core::battleField& bf, const role::battleRole& fighter);
role::team& oppositeTeam(core::battleField& bf, const role::battleRole& fighter);
const role::team& oppositeTeam(const core::battleField& bf, const role::battleRole& fighter);
std::vector<role::battleRole*> selfTeamAlive(core::battleField& bf,
                                             const role::battleRole& fighter);
std::vector<role::battleRole*> oppositeTeamAlive(core::battleField& bf,
                                                 const role::battleRole& fighter);
int selfTeamAliveNum(const core::battleField& bf, const role::battleRole& fighter);

// The fighter under the side's `teamLeaderId`; without one the side's first fighter, whose slot
// key then becomes `teamLeaderId`. Nullptr for a side without fighters.
role::battleRole* getLeader(core::battleField& bf, role::team& side);
// The slot key of the side's first standing fighter, or -1.
int getFirstAliveRole(const role::team& side);
// The fighter with that id on the fighter's side, else on the other side, else nullptr.
role::battleRole* selRoleById(core::battleField& bf, const role::battleRole& fighter, int64_t id);

}  // namespace battle::select
