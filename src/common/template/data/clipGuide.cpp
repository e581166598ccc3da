/*
 * Selects a group's guide rectangles and fits them to the height of the screen. placedRects reads
 * position, size and the two adapt codes from each row and leaves the arithmetic to placedRect.
 * Nothing is kept between calls, so another screen height just needs another call.
 */
#include "common/template/data/clipGuide.h"

#include <algorithm>

namespace common::template_::data::clipGuide {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"clipGuide",
                              {{"id", integer},
                               {"groupId", integer},
                               {"nextId", integer},
                               {"prompt", text},
                               {"posx", integer},
                               {"posy", integer},
                               {"width", integer},
                               {"height", integer},
                               {"adaptPos", integer},
                               {"adaptSize", integer},
                               {"chat", integer}},
                              [](const Table& rows) { return chainOrderFault(rows, "groupId"); }};
    return table;
}

std::vector<const templateRow*> groupRows(const Table& rows, int64_t group) {
    return rowsWhere(rows, "groupId", group);
}

rect placedRect(rect area, int64_t adaptPos, int64_t adaptSize, double screenHeight) {
    // A screen of 1136 gives 176 extra: a bottom edge of 100 becomes 276 for adaptPos 1 and 188
    // for 2.
    const double extra = std::max(0.0, screenHeight - designHeight);
    if (adaptPos == 1) area.y += extra;
    if (adaptPos == 2) area.y += extra / 2;
    // Independent of adaptPos, so a rectangle can be both moved and stretched; other codes add
    // nothing.
    if (adaptSize == 1) area.height += extra;
    return area;
}

std::vector<rect> placedRects(const std::vector<const templateRow*>& rows, double screenHeight) {
    std::vector<rect> placed;
    // The result keeps the order and count of the rows, so an index fits both lists. The rows must
    // not be null.
    for (const templateRow* row : rows) {
        const rect area{static_cast<double>(row->integer("posx")),
                        static_cast<double>(row->integer("posy")),
                        static_cast<double>(row->integer("width")),
                        static_cast<double>(row->integer("height"))};
        placed.push_back(placedRect(area, row->integer("adaptPos"), row->integer("adaptSize"),
                                    screenHeight));
    }
    return placed;
}

}  // namespace common::template_::data::clipGuide
