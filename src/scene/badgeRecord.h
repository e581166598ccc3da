// What the badge screens read of an owned badge's record: the record itself from the player's
// `BadgeList`, a whole-number field of it (or of any other server record, which the team screens
// read the same way), its template row, its level, and the record the badge detail page opens
// with. Plain reads over the shared records; the grids, the sale list, the picker, the workshop
// and the sort rules call them. It keeps no state.
#pragma once
#include <cstdint>

#include "common/template/countLv.h"
#include "common/template/templateRow.h"
#include "platform/json.h"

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

}  // namespace scene::badgeRecord
