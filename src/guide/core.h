// The guide finish list: which guide items the player has finished for the run (feature steps as
// 10000 + step id, asked-for gifts as their negative gift id, teaching-page groups as small
// numbers). The login reply replaces it whole; every finish is marked here at once and reported to
// the game server, whose confirmation is not awaited. Owns the list; the server messages
// `setGuideSucceed` / `getGuideFinishList` and the guided screens drive it.
#pragma once
#include <set>

#include "platform/json.h"

namespace guide::core {

// Only presence counts.
const std::set<long long>& finishList();
bool isFinished(long long id);

// Marks id and sends `setGuideFinish` with it, on every call (also for an id already marked).
void finishedGuide(long long id);

// The server stored a finished item: a whole number or a text of one is marked; anything else is
// printed and ignored.
void onSetGuideSucceed(const Json& id);
// Replaces the list by the whole numbers of list (texts of whole numbers count); entries that are
// neither are skipped with a printed line; no list (null, not an array) gives an empty list.
void onGetGuideFinishList(const Json& list);

void reset();

}  // namespace guide::core
