/*
 * Resolves the player's anchor number to a table row, and from that to a name or a character id.
 * Both anchorName and guideCharId go through anchorOf, so an unusable number is refused and
 * printed in one place.
 */
#include "common/template/data/anchorInfo.h"

#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::anchorInfo {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "anchorInfo",
        {{"id", integer}, {"name", text}, {"height", integer}, {"weight", integer}, {"info", text}},
        [](const Table& rows) { return gapFreeIdsFault(rows, 5); }};
    return table;
}

const templateRow* anchorOf(int64_t clubIndex) {
    // Returns before the print below, since having no anchor is a normal state.
    if (clubIndex == 0) return nullptr;
    const templateRow* anchor =
        clubIndex >= 1 && clubIndex <= 5 ? gamedata::row("anchorInfo", clubIndex) : nullptr;
    if (!anchor) {
        common::system::core::print("clubIndex " + std::to_string(clubIndex) +
                                    " names no guide anchor; none shown");
    }
    return anchor;
}

std::string anchorName(int64_t clubIndex) {
    const templateRow* anchor = anchorOf(clubIndex);
    return anchor ? anchor->text("name") : "";
}

std::optional<int64_t> guideCharId(int64_t clubIndex, const Json& guideCharIds) {
    if (!anchorOf(clubIndex)) return std::nullopt;
    // An entry that reads as one number serves anchor 1 alone; 2 to 5 get nothing.
    if (const auto one = wholeNumber(guideCharIds)) {
        if (clubIndex == 1) return one;
        return std::nullopt;
    }
    if (!guideCharIds.is_string()) return std::nullopt;
    const std::vector<std::string> pieces =
        listtext::split(guideCharIds.get_ref<const std::string&>(), ',');
    // anchorOf has already held clubIndex to 1-5, so the index below cannot go negative. With
    // "7,8,9", 3 gives 9 and 4 gives nothing.
    if (clubIndex > static_cast<int64_t>(pieces.size())) return std::nullopt;
    return listtext::toWhole(pieces[static_cast<std::size_t>(clubIndex - 1)]);
}

}  // namespace common::template_::data::anchorInfo
