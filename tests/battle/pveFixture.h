// Shared pieces of the campaign battle tests: the battle tables of battleTables.h with a few stage
// rows, VIP levels and battle counters of our own, start records built from badge slots and
// chosen draws, and a walk of a battle's list that records its round statuses.
//
// Stages (all of tile weights "15,15,15,15,13"):
//   10  two drawn waves of monsters 2001-2003 (weights "1000;1000": the third weighs 1), no boss
//   11  a drawn wave of monster 2001 (three values: no gold cap), then the boss group of 2004
//   12  must draw its first wave but has no monsters            (refused)
//   13  must draw a wave whose only weight is 0                  (refused)
//   14  one wave, the boss group of a 2002 with 40 HP; no monster list
//   15  like 14, with star conditions "20,3;2,5" (counter 20 at most 3, counter 2 at least 5)
//   16  one wave, a 2001 with 9999 HP (a battle that goes on)
//   1001 like 10, a side stage (the VIP bonus counts), in chapter 2; the others in chapter 1
// VIP level L needs L x 1000 experience; copyUp 0 below 10, 50 from 10, 100 from 14.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/arenaFixture.h"  // badgeRecord
#include "battle/core.h"
#include "battle/battleTables.h"
#include "battle/pve.h"
#include "battle/ruleFixture.h"

namespace support {

// A start record of the stage with the badge slots (nothing: null) and a sequence whose first
// draws are `draws` (each in its own range); further draws wrap round the same numbers.
Json startRecord(int64_t pveId, const std::vector<std::optional<Json>>& badges,
                 const std::vector<drawOf>& draws = {{1, 1, 2}});

class PveFixture : public BattleFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The battle of the record, headless; fails the test when it is refused.
    std::shared_ptr<battle::core::battleField> start(const Json& record);

    // The player's purse for the revival, read by the battles started after it is set.
    int64_t coupons = 0;
    int64_t diamonds = 0;
    std::vector<std::pair<bool, int64_t>> spent;
};

// Walks the list with the control duties (no moves) until it stops. With `statuses`, the round
// statuses of every later call of the round handler are appended to it, in this walk and after.
void walk(battle::core::battleField& bf, std::vector<std::string>* statuses = nullptr);

// The commands of that kind in every round, in order.
std::vector<battle::view::ViewCommand> commandsOf(const battle::core::battleField& bf,
                                                  battle::view::Kind kind);

}  // namespace support
