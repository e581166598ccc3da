// The guide finish list: which guide items the player has finished for the run (feature steps as
// 10000 + step id, asked-for gifts as their negative gift id, teaching-page groups as small
// numbers). The login reply replaces it whole; every finish is marked here at once and reported to
// the game server, whose confirmation is not awaited. Owns the list; the server messages
// `setGuideSucceed` / `getGuideFinishList` and the guided screens drive it.
#pragma once
#include <functional>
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

// ---- Teaching pages -----------------------------------------------------------------------------
// Screens ask for the pages of their topic with a trigger of scene/guide/conf: on demand (a guide
// button, `normal` true) the trigger's groups whose limits the player meets open in the teaching
// panel (scene/guide/view); the caller's continuation runs when the panel closes, or at once when
// nothing opens. The trigger index is built once, from `teachingEvent`, and kept for the run.

// Builds the trigger index when it is not built yet (the first request builds it too).
void preLoad();
void checkAndOpenGuide(int event, std::function<void()> func = {}, bool normal = false);
// Opens the pages of group id, finished before or not.
void checkAndstartGuide(long long id, std::function<void()> func = {}, bool normal = false);
// Nothing asks the server for the list: the login reply carries it.
void getGuideFinishList();
// Nothing calls it; it prints and sends nothing (see core.cpp).
void serverGuideCount(long long id);

}  // namespace guide::core
