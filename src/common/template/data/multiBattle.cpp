/*
 * Turns the text fields of the dungeon map rows into values and builds what the lobby and the
 * goals panel show from them. The same decoders serve two callers: checkMaps, handed over with the
 * schema, runs them over the whole table and returns the first fault, while the panel functions
 * run them on single rows and print a fault instead. nextPlayable is the one bound behind both
 * chapterList and mapList, so the two lists agree on how far a player has come. Nothing here keeps
 * state beyond the schema, and the lists hold pointers into the tables they were given, so those
 * tables must outlive them.
 */
#include "common/template/data/multiBattle.h"

#include <algorithm>
#include <set>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::multiBattle {

namespace {

// The refusal text in decodeGoals spells this number out, so the two change together.
constexpr std::size_t kMostGoals = 3;

// Short name for the log call, so the functions below can report an entry and go on without it.
void print(const std::string& text) { common::system::core::print(text); }

// Entries of exactly `width` whole numbers.
std::optional<std::vector<std::vector<int64_t>>> entries(std::string_view text, std::size_t width,
                                                         std::string* why) {
    // One bad entry refuses the whole text, so a caller never gets part of a list. With width 3,
    // "7,2,3|8,4" fails on its second entry, which has two numbers. Because each returned entry
    // has exactly `width` values, the decoders index them without a further check.
    std::vector<std::vector<int64_t>> out;
    const std::vector<std::string> pieces = listtext::split(text, '|');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto values = listtext::entryWholes(pieces[i], i, why);
        if (!values) return std::nullopt;
        if (values->size() != width) {
            if (why) *why = listtext::countFault(i, values->size(), std::to_string(width));
            return std::nullopt;
        }
        out.push_back(std::move(*values));
    }
    return out;
}

// Cells count from 1 and both edges belong to the map: on a map of 20 by 10, (20, 10) is inside,
// while (0, 1) and (21, 1) are not.
bool inside(mapSize size, cell at) {
    return at.x >= 1 && at.x <= size.w && at.y >= 1 && at.y <= size.h;
}

std::string cellText(cell at) {
    return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
}

// Checks one row and returns its first fault. The size is decoded first because the wall grid and
// each cell are measured against it. `chests` is shared by the rows of one table check, so a chest
// id may appear once in the whole table, not once per map.
std::optional<TableFault> checkMap(const templateRow& row, std::set<int64_t>& chests) {
    const int64_t id = row.id();
    std::string why;
    const auto size = decodeSize(row.text("map_size"), &why);
    if (!size) return TableFault{id, "map_size", why};
    const auto walls = decodeWalls(row.text("wall_flag"), *size, &why);
    if (!walls) return TableFault{id, "wall_flag", why};
    const auto born = decodeCells(row.text("born_pos"), &why);
    if (!born) return TableFault{id, "born_pos", why};
    for (const cell& at : *born) {
        if (!inside(*size, at))
            return TableFault{id, "born_pos", cellText(at) + " lies outside the map"};
    }
    for (const char* field : {"boss_pos", "chest_pos"}) {
        const auto list = decodePlaced(row.text(field), &why);
        if (!list) return TableFault{id, field, why};
        for (const placed& entry : *list) {
            // Tested before the wall, because isWall also answers true outside the grid and would
            // give the wrong reason.
            if (!inside(*size, entry.at)) {
                return TableFault{id, field, cellText(entry.at) + " lies outside the map"};
            }
            if (isWall(*walls, entry.at)) {
                return TableFault{id, field, cellText(entry.at) + " is a wall"};
            }
            // The string_view compares characters, where a bare `==` on the pointer would compare
            // addresses. The name is tested first, so boss ids never enter the set and a boss may
            // stand on several maps.
            if (std::string_view(field) == "chest_pos" && !chests.insert(entry.id).second) {
                return TableFault{id, field,
                                  "chest " + std::to_string(entry.id) + " is placed twice"};
            }
        }
    }
    // From here on only the decoding matters; the values are dropped, and the readers decode the
    // text again when they need it.
    if (!decodeGoals(row.text("finish_condition"), &why))
        return TableFault{id, "finish_condition", why};
    if (!decodeMonsterLib(row.text("monster_lib"), &why)) return TableFault{id, "monster_lib", why};
    if (!decodeRewards(row.text("reward_list"), &why)) return TableFault{id, "reward_list", why};
    return std::nullopt;
}

std::optional<TableFault> checkMaps(const Table& maps) {
    std::set<int64_t> chests;
    // The rows are ordered by id, so the last key is the end of the chain. The empty case is split
    // off because rbegin has nothing to point at there.
    const int64_t last = maps.data.empty() ? 0 : maps.data.rbegin()->first;
    int64_t previousChapter = 0;
    std::set<int64_t> chaptersSeen;
    for (const auto& [id, row] : maps.data) {
        if (auto fault = checkMap(row, chests)) return fault;
        const int64_t next = row.integer("next_id");
        const int64_t wanted = id == last ? 0 : id + 1;
        if (next != wanted) {
            return TableFault{
                id, "next_id",
                std::to_string(next) + " where the chain wants " + std::to_string(wanted)};
        }
        const int64_t chapter = row.integer("chapter_id");
        // A chapter is recorded when its run of maps begins, and beginning a second run is the
        // fault. Chapters 1,1,2,2 pass; in 1,2,1 the third map differs from its predecessor and
        // finds 1 already recorded.
        if (chapter != previousChapter && !chaptersSeen.insert(chapter).second) {
            return TableFault{id, "chapter_id",
                              "chapter " + std::to_string(chapter) + " is not consecutive"};
        }
        previousChapter = chapter;
    }
    return std::nullopt;
}

// The table a goal's id is looked up in. The null for other types is what keeps them away from the
// word list in goalLineOf, which has three entries.
const char* goalTable(int64_t type) {
    switch (type) {
        case 1:
            return "battleMonster";
        case 2:
            return "multiBattleItem";
        case 3:
            return "multiBattlePoint";
        default:
            return nullptr;
    }
}

// An id the player has no count for reads as 0, and the lookup adds no entry to the map.
int64_t countOf(const std::map<int64_t, int64_t>& counts, int64_t id) {
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}

// Text that does not decode gives no lines at all, whereas a goal without a row costs only its own
// line. `owner` names the row in the printed message, since the text may come from a map or from a
// boss.
std::vector<goalLine> linesOf(std::string_view text, const progress& counts,
                              const std::string& owner) {
    std::string why;
    const auto goals = decodeGoals(text, &why);
    if (!goals) {
        print(owner + ": " + why);
        return {};
    }
    std::vector<goalLine> lines;
    for (const goal& target : *goals) {
        if (auto line = goalLineOf(target, counts)) lines.push_back(std::move(*line));
    }
    return lines;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    // Built once, on the first call. checkMaps travels with the field list, so a field renamed
    // here must be renamed there and in the readers too.
    static const Schema table{"multiBattle",
                              {{"id", integer},          {"name", text},
                               {"desc", text},           {"tmx_res", text},
                               {"map_size", text},       {"born_pos", text},
                               {"boss_pos", text},       {"chest_pos", text},
                               {"fight_rate", integer},  {"finish_condition", text},
                               {"wall_flag", text},      {"monster_lib", text},
                               {"chapter_id", integer},  {"pre_id", integer},
                               {"next_id", integer},     {"time_limit", integer},
                               {"finish_desc", text},    {"ico", text},
                               {"reward_list", text},    {"monster_lv1", integer},
                               {"monster_lv2", integer}, {"sceneMap", text}},
                              checkMaps};
    return table;
}

std::optional<mapSize> decodeSize(std::string_view text, std::string* why) {
    const auto values = listtext::wholes(text, ',', why);
    if (!values || values->size() != 2 || (*values)[0] < 1 || (*values)[1] < 1) {
        // When `wholes` itself failed, its own reason stays in `why`; this text is for numbers
        // that parsed but are not two sizes of at least 1, such as "20" or "20,0".
        if (why && values) *why = listtext::inQuotes(text) + " is not two sizes w,h";
        return std::nullopt;
    }
    return mapSize{(*values)[0], (*values)[1]};
}

std::optional<std::vector<cell>> decodeCells(std::string_view text, std::string* why) {
    const auto list = entries(text, 2, why);
    if (!list) return std::nullopt;
    std::vector<cell> cells;
    for (const auto& values : *list) cells.push_back({values[0], values[1]});
    return cells;
}

std::optional<std::vector<placed>> decodePlaced(std::string_view text, std::string* why) {
    const auto list = entries(text, 3, why);
    if (!list) return std::nullopt;
    std::vector<placed> out;
    // The id comes first in the text, then x and y: "7,2,3" is id 7 on column 2, row 3.
    for (const auto& values : *list) out.push_back({values[0], {values[1], values[2]}});
    return out;
}

std::optional<std::vector<goal>> decodeGoals(std::string_view text, std::string* why) {
    const auto list = entries(text, 3, why);
    if (!list) return std::nullopt;
    if (list->size() > kMostGoals) {
        if (why) *why = std::to_string(list->size()) + " goals, at most 3";
        return std::nullopt;
    }
    std::vector<goal> goals;
    for (const auto& values : *list) goals.push_back({values[0], values[1], values[2]});
    return goals;
}

std::optional<std::vector<weighted>> decodeMonsterLib(std::string_view text, std::string* why) {
    const auto list = entries(text, 2, why);
    if (!list) return std::nullopt;
    std::vector<weighted> out;
    for (const auto& values : *list) out.push_back({values[0], values[1]});
    return out;
}

std::optional<std::vector<reward>> decodeRewards(std::string_view text, std::string* why) {
    const auto list = entries(text, 3, why);
    if (!list) return std::nullopt;
    std::vector<reward> out;
    for (const auto& values : *list) out.push_back({values[0], values[1], values[2]});
    return out;
}

// Rows run from the top and the result keeps the text's order, which isWall relies on. For a size
// of 3,2 the text "010,000" passes, while "010" lacks a row and "01,000" has a short one. The row
// number in the message counts from 1, like the cells.
std::optional<std::vector<std::string>> decodeWalls(std::string_view text, mapSize size,
                                                    std::string* why) {
    const std::vector<std::string> rows = listtext::split(text, ',');
    if (static_cast<int64_t>(rows.size()) != size.h) {
        if (why)
            *why = std::to_string(rows.size()) + " rows, the map has " + std::to_string(size.h);
        return std::nullopt;
    }
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::string& line = rows[y];
        if (static_cast<int64_t>(line.size()) != size.w ||
            line.find_first_not_of("01") != std::string::npos) {
            if (why) {
                *why = "row " + std::to_string(y + 1) + " is not " + std::to_string(size.w) +
                       " characters \"0\" or \"1\"";
            }
            return std::nullopt;
        }
    }
    return rows;
}

bool isWall(const std::vector<std::string>& walls, cell at) {
    // The test for less than 1 comes before the cast, since a negative number would turn into a
    // huge unsigned one. Cell (3, 2) reads character 2 of string 1.
    if (at.y < 1 || static_cast<std::size_t>(at.y) > walls.size()) return true;
    const std::string& line = walls[static_cast<std::size_t>(at.y - 1)];
    if (at.x < 1 || static_cast<std::size_t>(at.x) > line.size()) return true;
    return line[static_cast<std::size_t>(at.x - 1)] == '1';
}

// Cells count rows from the top but pixels rise from the bottom, hence h - y. With h = 10, cell
// (3, 2) gives (256, 1024), and the bottom row, y = 10, gives 0.
point cornerOf(cell at, int64_t h) { return {(at.x - 1) * cellPixels, (h - at.y) * cellPixels}; }

int64_t nextPlayable(const Table& maps, int64_t multiBattleClear) {
    // An empty table also gives 1, which keeps the fallback below from reading the last row of
    // nothing.
    if (multiBattleClear <= 0 || maps.data.empty()) return 1;
    const templateRow* cleared = maps.find(multiBattleClear);
    if (!cleared) {
        print("multiBattle has no map " + std::to_string(multiBattleClear) +
              "; the highest map counts");
        return maps.data.rbegin()->first;
    }
    const int64_t next = cleared->integer("next_id");
    // A `next_id` of 0 marks the end of the chain, where the cleared map stays the bound so the
    // lists still reach it.
    return next == 0 ? multiBattleClear : next;
}

std::vector<const templateRow*> chapterList(const Table& maps, const Table& chapters,
                                            int64_t multiBattleClear) {
    std::vector<const templateRow*> list;
    // Without a row for the next map, as in an empty table, there is no chapter to bound the list
    // and it stays empty.
    const templateRow* next = maps.find(nextPlayable(maps, multiBattleClear));
    if (!next) return list;
    // The chapter table's own rows up to the bound, so a far chapter id in a downloaded table
    // costs nothing.
    const int64_t bound = next->integer("chapter_id");
    if (bound >= 1 && !chapters.find(bound)) {
        print("multiBattleChapter has no chapter " + std::to_string(bound));
    }
    for (auto it = chapters.data.rbegin(); it != chapters.data.rend(); ++it) {
        if (it->first <= bound && it->first >= 1) list.push_back(&it->second);
    }
    return list;
}

std::vector<mapLine> mapList(const Table& maps, int64_t chapter, int64_t multiBattleClear) {
    const int64_t next = nextPlayable(maps, multiBattleClear);
    std::vector<mapLine> list;
    for (auto it = maps.data.rbegin(); it != maps.data.rend(); ++it) {
        const auto& [id, row] = *it;
        // With map 5 cleared and its `next_id` 6, maps 6 and below pass: 6 is listed as not
        // cleared, 5 and lower as cleared. A chapter beyond the bound gives an empty list.
        if (row.integer("chapter_id") != chapter || id > next) continue;
        list.push_back(
            {&row, std::to_string(row.integer("time_limit")) + "分钟", id <= multiBattleClear});
    }
    return list;
}

std::optional<goalLine> goalLineOf(const goal& target, const progress& counts) {
    const char* table = goalTable(target.type);
    const templateRow* named = table ? gamedata::row(table, target.id) : nullptr;
    if (!named) {
        print("goal " + std::to_string(target.type) + "," + std::to_string(target.id) +
              " names no row; left out");
        return std::nullopt;
    }
    // The last branch means type 3 alone, because other types found no table and returned above.
    const std::map<int64_t, int64_t>& source = target.type == 1   ? counts.kills
                                               : target.type == 2 ? counts.items
                                                                  : counts.bossesDefeated;
    // Capped at the goal, which is also why equality is enough for `met`: 7 kills towards 5 show
    // as "5/5" and met, 3 show as "3/5" and not met.
    const int64_t count = std::min(countOf(source, target.id), target.num);
    // In the order of the goal types, read at type - 1.
    static const char* const words[] = {"击杀", "收集", "讨伐"};
    return goalLine{words[target.type - 1], named->text("name"),
                    std::to_string(count) + "/" + std::to_string(target.num), count == target.num};
}

std::vector<panelSection> goalsPanel(const templateRow& map, const progress& counts) {
    const std::string owner = "multiBattle " + std::to_string(map.id());
    // The map's own section is always present, even with no lines, so it is the first one in every
    // panel.
    std::vector<panelSection> panel{{"", linesOf(map.text("finish_condition"), counts, owner)}};
    std::string why;
    const auto bosses = decodePlaced(map.text("boss_pos"), &why);
    if (!bosses) {
        print(owner + " boss_pos: " + why);
        // A fault in the boss list costs only the boss sections; the map's goals are still shown.
        return panel;
    }
    for (const placed& entry : *bosses) {
        const templateRow* boss = gamedata::row("multiBattlePoint", entry.id);
        if (!boss) {
            print(owner + ": boss " + std::to_string(entry.id) + " has no row; left out");
            continue;
        }
        // A boss without a condition gets no heading.
        if (boss->text("condition").empty()) continue;
        panel.push_back({boss->text("name") + " 出现条件",
                         linesOf(boss->text("condition"), counts,
                                 "multiBattlePoint " + std::to_string(entry.id))});
    }
    return panel;
}

}  // namespace common::template_::data::multiBattle
