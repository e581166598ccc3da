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

std::vector<rect> placedRects(const std::vector<const templateRow*>& rows, double screenHeight) {
    const double extra = std::max(0.0, screenHeight - designHeight);
    std::vector<rect> placed;
    for (const templateRow* row : rows) {
        rect area{static_cast<double>(row->integer("posx")),
                  static_cast<double>(row->integer("posy")),
                  static_cast<double>(row->integer("width")),
                  static_cast<double>(row->integer("height"))};
        const int64_t adaptPos = row->integer("adaptPos");
        if (adaptPos == 1) area.y += extra;
        if (adaptPos == 2) area.y += extra / 2;
        if (row->integer("adaptSize") == 1) area.height += extra;
        placed.push_back(area);
    }
    return placed;
}

}  // namespace common::template_::data::clipGuide
