// Shared pieces of the battle-field tests: side descriptions built from a few numbers, a battle
// made headless from them, thread bodies that record what their fighters did, and the commands
// of the play list by kind.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/battleTables.h"
#include "battle/core.h"
#include "support/fresh_platform.h"

namespace support {

// A badge member with its id, element (0 to 4) and maximum HP, and a monster entry of an element
// (1 to 4) and maximum HP, with an id only when given (the tables of battleTables.h).
Json badgeMember(int64_t id, int factions, int64_t hp);
Json monsterMember(int factions, int64_t hp, std::optional<int64_t> id = std::nullopt);

// A side with the given entries in slots 1 to 4 (nothing: an empty slot).
battle::role::teamData sideOf(std::vector<std::optional<Json>> slots);

// A sequence of 40 numbers that never changes, so runs can be compared.
battle::random::Sequence fixedSequence();

// A headless battle of the two sides (local side 1).
std::shared_ptr<battle::core::battleField> makeBattle(const battle::role::teamData& side1,
                                                      const battle::role::teamData& side2,
                                                      bool needView = false);

// Gives every fighter of both sides a new thread running `body`.
void restartThreads(battle::core::battleField& bf, battle::core::RoleThreadBody body);

// Every fighter of both sides, side 1 first, in slot order.
std::vector<battle::core::battleRole*> allRoles(battle::core::battleField& bf);

// The `action` texts of the commands of `round` pushed since index `from`.
std::vector<std::string> kindsOf(const battle::core::battleField& bf, int64_t round = 1,
                                 size_t from = 0);
// The number of commands of that kind in every round.
int countOfKind(const battle::core::battleField& bf, const std::string& kind);
// The number of commands in `round`.
size_t commandCount(const battle::core::battleField& bf, int64_t round = 1);

// The ids of the fighters in the order their threads ran, filled by `logTurn`.
std::vector<int64_t>& turnLog();
// A body that logs its fighter's id at every resume and then waits at timeMax.
battle::task::Task<void> logTurn(battle::core::battleField& bf, battle::core::battleRole& role);

class BattleFixture : public FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        installBattleTables();
        turnLog().clear();
    }
};

}  // namespace support
