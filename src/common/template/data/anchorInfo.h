// The five guide anchors, read through the data root as "anchorInfo": the player's `clubIndex`
// (0 = none) names one, and counted from 1 picks her character id from the server entry
// `GUIDE_CHAR_ID`. The load check wants the ids 1 to 5; a `clubIndex` from the server outside
// them is printed and gives no anchor.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/template/loader.h"
#include "platform/json.h"

namespace common::template_::data::anchorInfo {

// The table's fields in position order, with the check that the ids are 1 to 5.
const Schema& schema();

// The anchor of a `clubIndex`: nothing for 0, and nothing (printed) outside 1-5 or without a row.
const templateRow* anchorOf(int64_t clubIndex);
// Her `name`, or "" without an anchor.
std::string anchorName(int64_t clubIndex);
// The character id at position `clubIndex` (from 1) of `GUIDE_CHAR_ID`: one id or a text of ids
// joined by ","; nothing for no anchor or when the entry holds no id there.
std::optional<int64_t> guideCharId(int64_t clubIndex, const Json& guideCharIds);

}  // namespace common::template_::data::anchorInfo
