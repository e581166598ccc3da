// The screens that follow a campaign battle's end (a co-op one's too), once the battle rules have
// moved the player's progress: from the result record and where the player is, the hub the player
// returns to and what it opens once it has loaded. A won battle hands its record to the result
// screen and opens the star popup, then the result, in the room it came from (while the player is
// still in it) or in the main hub; a lost one opens the chapter list there (in the room's
// adventure pane, or as the main hub's sub-screen). A refused report returns to the main hub on
// its own first sub-screen, a refused co-op report to its chapter list. Owns nothing; the handlers
// of the server's answers call it.
#pragma once
#include "platform/json.h"

namespace scene::campaignEnd {

// What follows an accepted report, given its result record (`pveId`, `result`, `roomId`, ...).
void afterBattleEnd(const Json& result);
// What follows a refused report: the main hub.
void afterRefusedReport();
// The main hub, opening on its chapter list (after a lost battle, or a refused co-op report).
void backToChapterList();

}  // namespace scene::campaignEnd
