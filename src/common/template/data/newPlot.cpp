/*
 * Picks the dialogue lines of a group and works out what the box shows for each. A caller walks
 * the lines in order and passes the speaker it got for one line into the call for the next,
 * because an unnamed line takes its heading from there. Nothing is remembered here between calls.
 */
#include "common/template/data/newPlot.h"

#include "common/template/listtext.h"

namespace common::template_::data::newPlot {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"newPlot",
                              {{"id", integer},
                               {"groupId", integer},
                               {"nextId", integer},
                               {"img", integer},
                               {"prompt", text},
                               {"name", text}},
                              [](const Table& rows) { return chainOrderFault(rows, "groupId"); }};
    return table;
}

std::vector<const templateRow*> groupLines(const Table& lines, int64_t group) {
    return rowsWhere(lines, "groupId", group);
}

speaker speakerOf(const templateRow& line, const speaker& previous, const guideContext& context) {
    const std::string code = line.text("name");
    const int64_t img = line.integer("img");
    const std::string own = img > 0 ? "npc/npc_" + std::to_string(img) + ".png" : "";
    // The old portrait stays even when this line has another `img`: after "npc/npc_3.png", a line
    // with `img` 7 still shows "npc/npc_3.png".
    if (code.empty()) return {previous.name, img == 0 ? "" : previous.portrait};
    if (code == "player") return {context.playerName, own};
    if (code == "player2") {
        // The number joins the anchor's index in the path: index 2 with `img` 3 gives
        // "npc/npc_2_3.png".
        return {context.clubIndex > 0 ? context.anchorName : "",
                img > 0 ? "npc/npc_" + std::to_string(context.clubIndex) + "_" +
                              std::to_string(img) + ".png"
                        : ""};
    }
    return {code, own};
}

std::string promptOf(const templateRow& line, const std::string& playerName) {
    return listtext::replacedAll(line.text("prompt"), "player", playerName);
}

}  // namespace common::template_::data::newPlot
