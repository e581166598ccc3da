// The guide dialogue lines, read through the data root as "newPlot", and how the dialogue box
// reads a group: its lines in id order (never by `nextId`), each line's speaker and portrait from
// the four speaker codes, and its text with the player's name put in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::newPlot {

// The table's fields in position order, with the check that each group's `nextId` chain follows
// its ids.
const Schema& schema();

// The lines of a group in ascending id order; none for a group without lines.
std::vector<const templateRow*> groupLines(const Table& lines, int64_t group);

// Who a line is headed by: the name above it and the portrait ("" hides it).
struct speaker {
    std::string name;
    std::string portrait;
};
// What the codes stand for: the player's name and guide anchor (`clubIndex`, 0 = none, with her
// name, "" without one).
struct guideContext {
    std::string playerName;
    int64_t clubIndex = 0;
    std::string anchorName;
};
// The speaker of a line after the previous line's. "player": the player's name; "player2": the
// anchor's name and her own portrait "npc/npc_<clubIndex>_<img>.png"; "": the previous line's
// name and portrait, though `img` 0 still hides it; any other name as it is. Outside "player2" the
// portrait is "npc/npc_<img>.png", none for `img` 0.
speaker speakerOf(const templateRow& line, const speaker& previous, const guideContext& context);

// `prompt` with every "player" replaced by the player's name.
std::string promptOf(const templateRow& line, const std::string& playerName);

}  // namespace common::template_::data::newPlot
