// The story lines, read through the data root as "plot": scenes of two speakers, one portrait on
// each side. Here is how a reader plays a group: its lines by `Content` from 1 to the first
// missing number, the talking speaker's name from the speaker codes, the words with the player's
// name put in, and each side's plate, brightness and portrait.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::plot {

// The table's fields in position order, with the check that no two lines of a group share a
// `Content` above 0 (the reader would lose one without a word).
const Schema& schema();

// The lines of a scene: `Content` 1, 2, 3 ... up to the first missing number; none for a group
// without a line 1. Lines with `Content` 0 are never played.
std::vector<const templateRow*> sceneLines(const Table& lines, int64_t group);

// What the codes stand for. The battle scene knows all three; the story overlay only "player"
// (anchorCodes false), so there "player2" and "player3" stay as they are.
struct plotContext {
    std::string playerName;
    int64_t clubIndex = 0;   // the guide anchor, 0 = none
    std::string anchorName;  // her name, "" without one
    std::string firstRole;   // the battle team's first and second roles' names ("" = empty)
    std::string secondRole;
    bool anchorCodes = true;
};
// `name`: "player" the player's name, "player2" the anchor's name, "player3" the first role's
// name or the second's when the first place is empty; others as they are.
std::string speakerName(const templateRow& line, const plotContext& context);
// `words` with every "[player]" replaced by the player's name.
std::string wordsOf(const templateRow& line, const std::string& playerName);

// One side of a line (1 or 2): a talking side (`initiative` 1) shows its plate with the speaker's
// name at full brightness; any other value hides the plate and dims the portrait. The portrait is
// "npc/npc_<n>.png", from the anchor's set "npc/npc_<clubIndex>_<n>.png" on a "player2" line, and
// none for "0".
struct sideLook {
    bool plate = false;
    bool dimmed = false;
    std::string portrait;
};
sideLook sideOf(const templateRow& line, int side, const plotContext& context);

}  // namespace common::template_::data::plot
