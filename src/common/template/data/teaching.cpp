/*
 * Orders the tutorial pages of a group and checks their numbering. schema hands pageFault to the
 * table, and that check walks each group through pagesOf, the same function that gives readers
 * their pages, so what is checked is the order readers get.
 */
#include "common/template/data/teaching.h"

#include <algorithm>
#include <map>

namespace common::template_::data::teaching {
namespace {

std::optional<TableFault> pageFault(const Table& pages) {
    std::map<int64_t, std::vector<const templateRow*>> groups;
    for (const auto& [id, row] : pages.data) groups[row.integer("groupId")].push_back(&row);
    for (const auto& [group, rows] : groups) {
        std::vector<const templateRow*> sorted = pagesOf(pages, group);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const int64_t wanted = static_cast<int64_t>(i) + 1;
            // The place in the sorted list must match the page number. Pages 1, 2, 4 fail at index
            // 2, where 3 is wanted; a repeated 1 fails at index 1, and a group starting at 0 fails
            // at once.
            if (sorted[i]->integer("pageId") != wanted) {
                return TableFault{sorted[i]->id(), "pageId",
                                  std::to_string(sorted[i]->integer("pageId")) + " where page " +
                                      std::to_string(wanted) + " of group " +
                                      std::to_string(group) + " is due"};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"teaching",
                              {{"id", integer},
                               {"name", text},
                               {"groupId", integer},
                               {"pageId", integer},
                               {"courseRes", text},
                               {"pngNum", integer},
                               {"img", text},
                               {"content", text},
                               {"sound", text}},
                              pageFault};
    return table;
}

std::vector<const templateRow*> pagesOf(const Table& pages, int64_t group) {
    std::vector<const templateRow*> found = rowsWhere(pages, "groupId", group);
    // Stable, so pages with equal pageId keep the order in which rowsWhere gave them.
    std::stable_sort(found.begin(), found.end(), [](const templateRow* a, const templateRow* b) {
        return a->integer("pageId") < b->integer("pageId");
    });
    return found;
}

std::string animationOf(const templateRow& page) { return "new_" + page.text("courseRes"); }

}  // namespace common::template_::data::teaching
