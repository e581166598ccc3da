// The tile producer: fills the empty tiles of the link board after it is built and after every
// removal. It fills one or two tiles at a time and, for each candidate type, scores the whole
// board against target numbers of same-type groups, so the board keeps a playable mixture of
// small and large groups while the battle's element weights still tilt the choice; then it may
// turn some new tiles into bonus tiles and wildcards. In the tutorial it plays back a scripted
// list of types per row instead. It keeps nothing of its own: its working fields live in the
// board record. Driven by battle/swapLogic.
//
// Every draw comes from the battle's sequence in a fixed order (the first group pick, the bonus
// count, the wildcard count, then per step its pick and the draws of every scored candidate, then
// the shuffle), so that the client and the battle server fill a board identically.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/swapLogic.h"

namespace battle::swapProducer {

using swapLogic::BoardBattle;
using swapLogic::cell;
using swapLogic::popEntry;
using swapLogic::Pos;
using swapLogic::swapData;

// Fills every empty tile and counts the link weights (not for a battle no scene plays); the board
// always passes true for both permissions.
void powerProducer(BoardBattle& bf, swapData& data, bool bonusAllowed, bool wildcardAllowed);
// The same fill with every candidate put in place on the tile records and scored by `Evaluate`:
// what `powerProducer` does with a record that is not the board of the constants (that board it
// fills on bit sets, following the groups from step to step). Both give the same tiles and draws.
void fillByRecords(BoardBattle& bf, swapData& data, bool bonusAllowed, bool wildcardAllowed);
// Sets `_rows` and `_columns` and creates the working lists once.
void reset(swapData& data);
// Rebuilds the vacant group of every row.
void findVacantCellGroups(swapData& data);
// One row's vacant group of at least `minCount` tiles (one of `data._vacants`, valid until they
// are rebuilt), or null; one draw when several rows qualify.
const std::vector<Pos>* SelectRandomCellGroup(BoardBattle& bf, swapData& data, int minCount);
// Finds the same-type groups of the board into `_groups`; answers their number.
int FindAllGroups(swapData& data);
// Scores the board with the candidate types in place; `entry2` is null for a single tile.
int64_t Evaluate(BoardBattle& bf, swapData& data, const popEntry& entry1, const popEntry* entry2);
void NormalizeProbability(std::vector<popEntry>& entries);
void updatePopCell(const BoardBattle& bf, swapData& data);
// Chooses and sets the types of the group's first tile, and of its second when it has one;
// answers the number of tiles filled.
int ComputeBestCells(BoardBattle& bf, swapData& data, const std::vector<Pos>& group);
bool CanChangeBonusChainCell(const cell& tile);
bool CanChangeSpecialChainCell(const cell& tile);
bool isBonusChainCell(const cell& tile);
bool isSpecialChainCell(const cell& tile);
int GetAddBonusChainCellCount(BoardBattle& bf, const swapData& data);
int GetAddSpecialChainCellCount(BoardBattle& bf, const swapData& data);
// Shuffles in place with the battle's sequence: for each index i, a draw r from 1 to the length
// and the entries at i and r swapped. An empty list takes no draw.
void shuffle(BoardBattle& bf, std::vector<Pos>& list);
// Sets every tile's link weights (`connectItem`, `connectWeight`) as swapLogic::countAllConnect
// does, from bit sets of the board; false, with nothing changed, when the record is not the board
// of the constants (the caller then walks the tile records).
bool countAllConnectOnSets(swapData& data);
// Fills the empty tiles from the scripted lists.
void shiftSwapData(swapData& data);

}  // namespace battle::swapProducer
