// What the badge screens read of an owned badge's record: the record itself from the player's
// `BadgeList`, a whole-number field of it (or of any other server record, which the team screens
// read the same way), its template row, its level, and the record the badge detail page opens
// with, and its opener that pages through a grid. Plain reads over the shared records; the grids, the sale list, the picker, the workshop
// and the sort rules call them. It keeps no state.
#pragma once
#include <cstdint>
#include <vector>

#include "common/template/countLv.h"
#include "common/template/templateRow.h"
#include "platform/json.h"
#include "scene/badge_info.h"

namespace scene::badgeRecord {

// The record of the owned badge id, or null when the player does not own it.
const Json* recordOf(std::int64_t id);
// Field key of a record as a whole number; 0 when the record is not an object or the field is
// absent or not a whole number.
std::int64_t whole(const Json& record, const char* key);
// The badge template row the record's `tid` names, or null.
const common::template_::templateRow* templateOf(const Json& record);
// The template row of the owned badge id, or null when it is not owned or has no row.
const common::template_::templateRow* templateOf(std::int64_t id);
// The record's level with its breaks and limit breaks, after extraExp more experience.
logic::countLv::levelResult levelOf(const Json& record, std::int64_t extraExp = 0);
// The record the badge detail page opens with for the owned badge id (its place in the grid shown
// last as `index`), or null when it is not owned.
Json pageInfo(std::int64_t id);
// The same for entry index (from 1) of a grid's list of owned badge ids; null outside the list.
Json pageInfoAt(const std::vector<std::int64_t>& list, std::int64_t index);
// The opener of a detail page that pages through a grid: byIndex gives the record of a place
// (null where there is none), onClose runs when the page closes.
badge_info::Opener pagingOpener(Json (*byIndex)(std::int64_t index), void (*onClose)());

}  // namespace scene::badgeRecord
