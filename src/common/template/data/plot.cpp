/*
 * Turns story rows into what a scene shows. `sceneLines` puts a group in playing order, and the
 * other functions read one line each, taking names, the anchor's index and the set of known codes
 * from the caller's context. The load check guards the ordering, because a place in a group can be
 * held by one line only.
 */
#include "common/template/data/plot.h"

#include <map>
#include <utility>

#include "common/template/listtext.h"

namespace common::template_::data::plot {
namespace {

std::optional<TableFault> sharedContentFault(const Table& lines) {
    std::map<std::pair<int64_t, int64_t>, int64_t> holder;  // (group, Content) -> first id
    for (const auto& [id, row] : lines.data) {
        const int64_t content = row.integer("Content");
        // Lines that are never played may share a value.
        if (content <= 0) continue;
        const auto [at, added] = holder.try_emplace({row.integer("groupId"), content}, id);
        if (!added) {
            return TableFault{id, "Content",
                              std::to_string(content) + " is line " + std::to_string(at->second) +
                                  "'s place in group " + std::to_string(row.integer("groupId"))};
        }
    }
    return std::nullopt;
}

// Both conditions count: where the anchor codes are off, a "player2" line takes its portraits from
// the common set.
bool anchorLine(const templateRow& line, const plotContext& context) {
    return context.anchorCodes && line.text("name") == "player2";
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"plot",
                              {{"id", integer},
                               {"groupId", integer},
                               {"type", integer},
                               {"Content", integer},
                               {"npcImage1", text},
                               {"face1", integer},
                               {"initiative1", integer},
                               {"npcImg2", text},
                               {"face2", integer},
                               {"initiative2", integer},
                               {"x", integer},
                               {"y", integer},
                               {"name", text},
                               {"words", text}},
                              sharedContentFault};
    return table;
}

// Going through a map by `Content` makes the playing order independent of the row ids.
std::vector<const templateRow*> sceneLines(const Table& lines, int64_t group) {
    std::map<int64_t, const templateRow*> byContent;
    for (const templateRow* line : rowsWhere(lines, "groupId", group))
        byContent.try_emplace(line->integer("Content"), line);
    std::vector<const templateRow*> scene;
    // Ends at the first gap, so places 1, 2 and 4 play two lines. The map is finite, so a gap is
    // always met.
    for (int64_t next = 1;; ++next) {
        const auto found = byContent.find(next);
        if (found == byContent.end()) return scene;
        scene.push_back(found->second);
    }
}

std::string speakerName(const templateRow& line, const plotContext& context) {
    const std::string code = line.text("name");
    if (code == "player") return context.playerName;
    // "player" is settled above because every reader knows it; the codes below count only with
    // `anchorCodes` set.
    if (!context.anchorCodes) return code;
    if (code == "player2") return context.anchorName;
    if (code == "player3")
        return context.firstRole.empty() ? context.secondRole : context.firstRole;
    return code;
}

std::string wordsOf(const templateRow& line, const std::string& playerName) {
    // Only the bracketed form is replaced, so a plain "player" in the words stays.
    return listtext::replacedAll(line.text("words"), "[player]", playerName);
}

// Any `side` other than 1 reads the second set of columns.
sideLook sideOf(const templateRow& line, int side, const plotContext& context) {
    const bool talking = line.integer(side == 1 ? "initiative1" : "initiative2") == 1;
    const int64_t number = line.integer(side == 1 ? "npcImage1" : "npcImg2");
    std::string portrait;
    if (number != 0) {
        // Number 7 gives "npc/npc_7.png", or "npc/npc_2_7.png" on an anchor line with club index
        // 2.
        portrait = anchorLine(line, context) ? "npc/npc_" + std::to_string(context.clubIndex) +
                                                   "_" + std::to_string(number) + ".png"
                                             : "npc/npc_" + std::to_string(number) + ".png";
    }
    // Plate and dimming are opposites of one flag, so a side never has both; a silent side keeps
    // its portrait.
    return {talking, !talking, portrait};
}

}  // namespace common::template_::data::plot
