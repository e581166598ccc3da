// The battle field, its set-up, clock, fighter threads, move flags and the move pipeline's frame;
// see core.h.
#include "battle/core.h"
#include "platform/resets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/buff.h"
#include "battle/numerial.h"
#include "battle/operation.h"
#include "battle/skill.h"
#include "battle/validator.h"
#include "common/system/core.h"
#include "common/template/listtext.h"

namespace battle::core {

namespace system = common::system::core;

namespace {

struct State {
    BattleView battleView;
};
State& state() {
    static State s;
    return s;
}

std::string roleText(const battleRole& role) {
    return "fighter " + std::to_string(role.id) + " of side " + std::to_string(role.teamId);
}

std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        return system::currentExceptionText();
    }
}

template <class F>
void forEachRole(team& side, F&& f) {
    for (int i = 1; i <= role::slotCount; ++i)
        if (battleRole* role = role::slot(side, i)) f(*role);
}

void setSides(battleField& bf) {
    bf.t1 = bf.selfTeamId == 2 ? &bf.team2 : &bf.team1;
    bf.t2 = bf.selfTeamId == 2 ? &bf.team1 : &bf.team2;
}

bool isMonster(const battleRole& role) { return role.type == conf::ROLE_TYPE::pve; }

void pushActionRoundChange(battleField& bf, team& side) {
    forEachRole(side, [&](battleRole& role) {
        if (isMonster(role))
            view::actionRoundChange(bf.play, role.id, role.actionRound - role.waitRound);
    });
}

size_t flagIndex(conf::UserAction op) { return static_cast<size_t>(conf::code(op)); }

void setFlag(battleField& bf, int64_t teamId, conf::UserAction op, bool open) {
    teamOf(bf, teamId).actionFlag[flagIndex(op)] = open;
    view::debug(bf.play, [&] {
        return std::string(open ? "openOp " : "closeOp ") + std::to_string(teamId) + " " +
               conf::userActionName(op);
    });
}

bool validCode(int64_t type) { return type >= 1 && type < role::userActionCount; }

}  // namespace

// ---- Queue -------------------------------------------------------------------------------------

namespace {

Json cellJson(const conf::Cell& cell) { return Json{{"row", cell.row}, {"col", cell.col}}; }

// A whole number within 2^53 (the JSON numbers a client can send exactly).
std::optional<int64_t> wholeField(const Json& value) {
    if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        if (n >= -(int64_t{1} << 53) && n <= (int64_t{1} << 53)) return n;
        return std::nullopt;
    }
    if (value.is_number_float()) return common::template_::listtext::wholeOf(value.get<double>());
    return std::nullopt;
}

std::optional<conf::Cell> cellOf(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto row = value.find("row");
    const auto col = value.find("col");
    if (row == value.end() || col == value.end()) return std::nullopt;
    const std::optional<int64_t> r = wholeField(*row);
    const std::optional<int64_t> c = wholeField(*col);
    if (!r || !c || *r < INT32_MIN || *r > INT32_MAX || *c < INT32_MIN || *c > INT32_MAX)
        return std::nullopt;
    return conf::Cell{static_cast<int>(*r), static_cast<int>(*c)};
}

std::nullopt_t refused(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// An optional whole field: absent or null is fine, anything else must be whole.
bool optionalWhole(const Json& move, const char* name, std::optional<int64_t>& out,
                   std::string* why) {
    const auto it = move.find(name);
    if (it == move.end() || it->is_null()) return true;
    out = wholeField(*it);
    if (out) return true;
    refused(why, std::string("`") + name + "` is not a whole number");
    return false;
}

}  // namespace

Json actionToJson(const battleAction& action) {
    Json move{{"type", action.type}, {"teamId", action.teamId}};
    if (action.type == conf::code(conf::UserAction::swap)) {
        Json list = Json::array();
        for (const conf::Cell& cell : action.list) list.push_back(cellJson(cell));
        move["list"] = std::move(list);
        move["noEffect"] = action.noEffect;
    }
    if (action.roleId) move["roleId"] = *action.roleId;
    if (action.main) move["main"] = *action.main;
    if (action.id) move["id"] = *action.id;
    if (action.pos) move["pos"] = cellJson(*action.pos);
    if (action.charId) move["charId"] = *action.charId;
    if (!action.charName.empty()) move["charName"] = action.charName;
    if (!action.content.empty()) move["content"] = action.content;
    return move;
}

std::optional<battleAction> decodeAction(const Json& move, std::string* why) {
    if (!move.is_object()) return refused(why, "not an object");
    battleAction action;
    const auto type = move.find("type");
    const std::optional<int64_t> code = type == move.end() ? std::nullopt : wholeField(*type);
    if (!code || !conf::userActionFromCode(*code))
        return refused(
            why, "unknown kind " + (type == move.end() ? std::string("(none)") : type->dump()));
    action.type = *code;
    std::optional<int64_t> teamId;
    if (!optionalWhole(move, "teamId", teamId, why) ||
        !optionalWhole(move, "roleId", action.roleId, why) ||
        !optionalWhole(move, "id", action.id, why) ||
        !optionalWhole(move, "charId", action.charId, why))
        return std::nullopt;
    action.teamId = teamId.value_or(0);
    if (const auto list = move.find("list"); list != move.end() && !list->is_null()) {
        if (!list->is_array()) return refused(why, "`list` is not a list");
        action.list.reserve(list->size());
        for (const Json& entry : *list) {
            const std::optional<conf::Cell> cell = cellOf(entry);
            if (!cell) return refused(why, "`list` holds " + entry.dump());
            action.list.push_back(*cell);
        }
    }
    if (const auto pos = move.find("pos"); pos != move.end() && !pos->is_null()) {
        const std::optional<conf::Cell> cell = cellOf(*pos);
        if (!cell || !conf::onBoard(cell->row, cell->col))
            return refused(why, "`pos` " + pos->dump() + " is off the board");
        action.pos = cell;
    }
    if (const auto flag = move.find("main"); flag != move.end() && flag->is_boolean())
        action.main = flag->get<bool>();
    if (const auto flag = move.find("noEffect"); flag != move.end() && flag->is_boolean())
        action.noEffect = flag->get<bool>();
    for (const auto& [name, field] :
         {std::pair{"charName", &action.charName}, std::pair{"content", &action.content}})
        if (const auto text = move.find(name); text != move.end() && text->is_string())
            *field = text->get<std::string>();
    return action;
}

namespace {

// The 8 bytes at `p` as one word, the byte at `p + 7` its highest (the targets are all
// little-endian).
static_assert(std::endian::native == std::endian::little);
uint64_t wordAt(const char* p) {
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// A text of 8 bytes as `wordAt` reads it.
constexpr uint64_t textWord(const char (&text)[9]) {
    std::array<char, 8> bytes{};
    for (size_t i = 0; i < 8; ++i) bytes[i] = text[i];
    return std::bit_cast<uint64_t>(bytes);
}

// `{"row":R,"col":C}` with one-digit R and C, then `,` or `]`, at `p` (18 bytes there), read into
// `out`. Each name with its digit is one word: told apart from the name and '0' (XOR), a sound
// word leaves its highest byte alone, below 10: the digit's value.
bool shortCell(const char* p, conf::Cell& out) {
    constexpr uint64_t rowName = textWord("{\"row\":0");
    constexpr uint64_t colName = textWord(",\"col\":0");
    constexpr uint64_t nameBytes = (uint64_t{1} << 56) - 1;
    constexpr uint64_t digitsPast = uint64_t{10} << 56;
    const uint64_t row = wordAt(p) ^ rowName;
    const uint64_t col = wordAt(p + 8) ^ colName;
    if (((row | col) & nameBytes) != 0 || row >= digitsPast || col >= digitsPast) return false;
    if (p[16] != '}' || (p[17] != ',' && p[17] != ']')) return false;
    out = conf::Cell{static_cast<int>(row >> 56), static_cast<int>(col >> 56)};
    return true;
}

// A cursor over a move's text for `decodePlainActionText`; every reader gives false on anything
// outside the plain form, and the whole text is then read the general way.
struct PlainText {
    std::string_view text;
    size_t at = 0;

    bool take(char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }
    // The words are literals: with their length known, the comparison is a few loads, where a
    // sub-view and its comparison went through a call for every field of every cell.
    template <size_t N>
    bool takeWord(const char (&word)[N]) {
        constexpr size_t length = N - 1;
        if (text.size() - at < length || std::memcmp(text.data() + at, word, length) != 0)
            return false;
        at += length;
        return true;
    }
    bool peek(char c) const { return at < text.size() && text[at] == c; }

    // The known field named at the cursor, `"name":` taken whole: its number (the order of
    // `decodePlainActionText`'s cases), or `unknownField` for any other text. The first letter
    // picks the few names to try, each compared as one literal.
    static constexpr size_t unknownField = 11;
    size_t field() {
        if (text.size() - at < 4 || text[at] != '"') return unknownField;
        switch (text[at + 1]) {
        case 't':
            if (takeWord("\"type\":")) return 0;
            if (takeWord("\"teamId\":")) return 1;
            break;
        case 'r':
            if (takeWord("\"roleId\":")) return 2;
            break;
        case 'i':
            if (takeWord("\"id\":")) return 3;
            break;
        case 'c':
            if (takeWord("\"charId\":")) return 4;
            if (takeWord("\"charName\":")) return 9;
            if (takeWord("\"content\":")) return 10;
            break;
        case 'l':
            if (takeWord("\"list\":")) return 5;
            break;
        case 'p':
            if (takeWord("\"pos\":")) return 6;
            break;
        case 'm':
            if (takeWord("\"main\":")) return 7;
            break;
        case 'n':
            if (takeWord("\"noEffect\":")) return 8;
            break;
        default: break;
        }
        return unknownField;
    }
    // An optional minus and 1 to 15 digits without a leading zero: well within 2^53.
    bool whole(int64_t& out) {
        // The codes and sides are one digit before the next field or the record's end: that form
        // is read in one step, and any other goes through the general reading below.
        if (text.size() - at >= 2) {
            const char digit = text[at];
            const char next = text[at + 1];
            if (static_cast<unsigned char>(digit - '0') <= 9 && (next == ',' || next == '}')) {
                out = digit - '0';
                ++at;
                return true;
            }
        }
        return wholeInFull(out);
    }
    bool wholeInFull(int64_t& out) {
        const bool negative = take('-');
        const size_t from = at;
        // At most 16 digits are looked at: a 16th refuses the number.
        const size_t end = std::min(text.size(), from + 16);
        int64_t value = 0;
        while (at < end && static_cast<unsigned char>(text[at] - '0') <= 9)
            value = value * 10 + (text[at++] - '0');
        const size_t digits = at - from;
        if (digits == 0 || digits > 15 || (digits > 1 && text[from] == '0')) return false;
        if (at < text.size() && (text[at] == '.' || text[at] == 'e' || text[at] == 'E' ||
                                 static_cast<unsigned char>(text[at] - '0') <= 9))
            return false;
        out = negative ? -value : value;
        return true;
    }
    bool optionalWhole(std::optional<int64_t>& out) {
        if (takeWord("null")) return true;
        int64_t value = 0;
        if (!whole(value)) return false;
        out = value;
        return true;
    }
    bool boolean(bool& out) {
        if (takeWord("true")) return out = true, true;
        if (takeWord("false")) return out = false, true;
        return false;
    }
    bool plainText(std::string& out) {
        if (!take('"')) return false;
        const size_t from = at;
        while (at < text.size() && text[at] != '"') {
            const auto c = static_cast<unsigned char>(text[at]);
            if (c < 0x20 || c >= 0x7f || c == '\\') return false;
            ++at;
        }
        out.assign(text.substr(from, at - from));
        return take('"');
    }
    // `{"row":R,"col":C}` with both within 32 bits.
    bool cell(conf::Cell& out) {
        // The board's cells have one-digit rows and columns: that form is read in one step.
        if (text.size() - at >= 17) {
            const char* const p = text.data() + at;
            if (std::memcmp(p, "{\"row\":", 7) == 0 && std::memcmp(p + 8, ",\"col\":", 7) == 0 &&
                static_cast<unsigned char>(p[7] - '0') <= 9 &&
                static_cast<unsigned char>(p[15] - '0') <= 9 && p[16] == '}') {
                out = conf::Cell{p[7] - '0', p[15] - '0'};
                at += 17;
                return true;
            }
        }
        int64_t row = 0;
        int64_t col = 0;
        if (!takeWord("{\"row\":") || !whole(row) || !takeWord(",\"col\":") || !whole(col) ||
            !take('}'))
            return false;
        if (row < INT32_MIN || row > INT32_MAX || col < INT32_MIN || col > INT32_MAX) return false;
        out = conf::Cell{static_cast<int>(row), static_cast<int>(col)};
        return true;
    }
};

// The rest of a swap as the clients write it, from just after its lead up to the text's end:
// `"list":[`, one-digit cells (at most `maxPath`), then `,"noEffect":false}`, `,"noEffect":true}`
// or `}`. Nine moves in ten have this form: read here, it skips the search of each field's
// name. The cells go after those `list` holds; false, with `list` as it was, for anything else,
// which the field reading then takes.
bool plainSwapRest(std::string_view text, size_t at, size_t maxPath, swapLogic::Path& list,
                   bool& noEffect) {
    const char* p = text.data() + at;
    const char* const end = text.data() + text.size();
    // The name, the list's end and the record's end at the least.
    if (end - p < 8 + 1 + 1 || wordAt(p) != textWord("\"list\":[")) return false;
    p += 8;
    const size_t start = list.size();
    if (*p == ']') {
        // The empty path of a move that links nothing: held without an allocation.
        ++p;
    } else {
        // Each cell takes 18 bytes with the comma or bracket after it, so `room` cells can be
        // read without a bound check of their own.
        const size_t room = std::min(maxPath, static_cast<size_t>(end - p) / 18);
        list.reserve(start + room);
        conf::Cell cell;
        for (size_t count = 0;; ++count) {
            if (count == room || !shortCell(p, cell)) {
                list.resize(start);
                return false;
            }
            list.push_back(cell);
            p += 18;
            if (p[-1] == ']') break;
        }
    }
    const auto rest = static_cast<size_t>(end - p);
    if (rest == 1 && *p == '}') return true;
    // `,"noEffect":` and its value up to the text's end, compared a word at a time.
    const bool named = rest >= 17 && wordAt(p) == textWord(",\"noEffe");
    const uint64_t value = named ? wordAt(p + 8) : 0;
    if (rest == 18 && value == textWord("ct\":fals") && p[16] == 'e' && p[17] == '}') {
        noEffect = false;
    } else if (rest == 17 && value == textWord("ct\":true") && p[16] == '}') {
        noEffect = true;
    } else {
        list.resize(start);
        return false;
    }
    return true;
}

}  // namespace

std::optional<battleAction> decodePlainActionText(std::string_view text, size_t maxPath) {
    std::optional<battleAction> action{std::in_place};
    if (!decodePlainActionText(text, maxPath, *action)) action.reset();
    return action;
}

// The path's cells go after any that `action.list` holds already, so that a caller can gather
// the paths of many moves in one list (it makes the list's room itself: the reading reserves only
// what one path needs).
bool decodePlainActionText(std::string_view text, size_t maxPath, battleAction& action) {
    PlainText in{text};
    const size_t pathStart = action.list.size();
    std::optional<int64_t> type;
    std::optional<int64_t> teamId;
    uint32_t seen = 0;
    if (!in.take('{')) return false;
    // The clients open every move with its one-digit code and side: that lead is taken in one
    // step, and the fields after it are read as any others.
    bool led = false;
    if (text.size() - in.at >= 20) {
        const char* const p = text.data() + in.at;
        if (std::memcmp(p, "\"type\":", 7) == 0 && static_cast<unsigned char>(p[7] - '0') <= 9 &&
            std::memcmp(p + 8, ",\"teamId\":", 10) == 0 &&
            static_cast<unsigned char>(p[18] - '0') <= 9 && p[19] == ',') {
            type = p[7] - '0';
            teamId = p[18] - '0';
            seen = 0b11;
            in.at += 20;
            led = true;
            if (plainSwapRest(text, in.at, maxPath, action.list, action.noEffect)) {
                if (!conf::userActionFromCode(*type)) return false;
                action.type = *type;
                action.teamId = *teamId;
                return true;
            }
        }
    }
    if (led || !in.take('}')) {
        do {
            const size_t field = in.field();
            // An unknown field, a name that is not followed by its colon, or a field named twice
            // is left to the general reader.
            if (field == PlainText::unknownField || (seen & (1u << field)) != 0) return false;
            seen |= 1u << field;
            bool read = false;
            switch (field) {
            case 0: {
                int64_t code = 0;
                read = in.whole(code);
                type = code;
                break;
            }
            case 1: read = in.optionalWhole(teamId); break;
            case 2: read = in.optionalWhole(action.roleId); break;
            case 3: read = in.optionalWhole(action.id); break;
            case 4: read = in.optionalWhole(action.charId); break;
            case 5:
                if (in.takeWord("null")) {
                    read = true;
                    break;
                }
                if (!in.take('[')) break;
                read = in.take(']');
                // A cell's text is at least 17 bytes ({"row":R,"col":C}): what is left of the
                // text bounds the path, which is then held in one allocation.
                if (!read)
                    action.list.reserve(pathStart +
                                        std::min(maxPath, (text.size() - in.at) / 17));
                while (!read) {
                    // The run of cells of one-digit row and column, each with the list's comma
                    // or its end after it (the form of every path the clients write), is taken
                    // 18 bytes a cell with a cursor of its own.
                    const char* p = text.data() + in.at;
                    const char* const end = text.data() + text.size();
                    size_t room = maxPath - (action.list.size() - pathStart);
                    conf::Cell cell;
                    while (room != 0 && end - p >= 18 && shortCell(p, cell)) {
                        action.list.push_back(cell);
                        --room;
                        p += 18;
                        if (p[-1] == ']') {
                            read = true;
                            break;
                        }
                    }
                    in.at = static_cast<size_t>(p - text.data());
                    if (read || room == 0) break;
                    if (!in.cell(cell)) break;
                    action.list.push_back(cell);
                    read = in.take(']');
                    if (!read && !in.take(',')) break;
                }
                break;
            case 6: {
                if (in.takeWord("null")) {
                    read = true;
                    break;
                }
                conf::Cell cell;
                read = in.cell(cell) && conf::onBoard(cell.row, cell.col);
                action.pos = cell;
                break;
            }
            case 7: {
                bool flag = false;
                read = in.boolean(flag);
                action.main = flag;
                break;
            }
            case 8: read = in.boolean(action.noEffect); break;
            case 9: read = in.plainText(action.charName); break;
            case 10: read = in.plainText(action.content); break;
            }
            if (!read) return false;
        } while (in.take(','));
        if (!in.take('}')) return false;
    }
    if (in.at != text.size() || !type || !conf::userActionFromCode(*type)) return false;
    action.type = *type;
    action.teamId = teamId.value_or(0);
    return true;
}

std::optional<battleAction> actionQueue::pop() {
    if (entries.empty()) return std::nullopt;
    battleAction oldest = std::move(entries.front());
    entries.pop_front();
    return oldest;
}

actionQueue createQueue() { return actionQueue{}; }

// ---- Set-up ------------------------------------------------------------------------------------

bool setRandomSeq(random::Sequence& sequence, const Json& list) {
    return random::setSequence(sequence, list, "");
}

bool setRandomSeq(random::Sequence& sequence, const std::vector<int64_t>& list) {
    return random::setSequence(sequence, list, "");
}

namespace {
// Two fighters given the same id would share one entry of `roleMap`: the id of a badge, or the id
// an entry gives a monster, must be held by no other fighter of the battle.
std::optional<std::string> sharedFighterId(const std::array<role::givenIds, 2>& givenIds) {
    // Each id given so far with its side and slot, in the order met; the texts are written only
    // for a shared id.
    struct holder {
        int64_t id;
        size_t side;
        size_t slot;
    };
    std::array<holder, 2 * role::slotCount> holders{};
    size_t count = 0;
    const auto where = [](size_t side, size_t slot) {
        return "side " + std::to_string(side + 1) + " slot " + std::to_string(slot + 1);
    };
    for (size_t side = 0; side < givenIds.size(); ++side)
        for (size_t slot = 0; slot < givenIds[side].size(); ++slot) {
            // Read as the fighters are built: 101 and 101.0 are the same id.
            const std::optional<int64_t>& whole = givenIds[side][slot];
            if (!whole) continue;
            for (size_t k = 0; k < count; ++k)
                if (holders[k].id == *whole)
                    return where(side, slot) + ": id " + std::to_string(*whole) + " is held by " +
                           where(holders[k].side, holders[k].slot) + " as well";
            holders[count++] = {*whole, side, slot};
        }
    return std::nullopt;
}
}  // namespace

std::shared_ptr<battleField> init(std::optional<std::array<int, 5>> swapPercent,
                                  std::array<role::teamData, 2> teamData, int64_t selfTeamId,
                                  bool needView, std::vector<animEntry> animList, battleSetup setup,
                                  random::Sequence&& sequence, modeRecords mode,
                                  bool firstSideChecked) {
    if (sequence.sequence.empty()) {
        system::print("battle refused: no random sequence was set");
        return nullptr;
    }
    for (int64_t side = firstSideChecked ? 2 : 1; side <= 2; ++side) {
        if (auto error = role::checkTeamData(teamData[static_cast<size_t>(side - 1)], side)) {
            system::print("battle refused: " + *error);
            return nullptr;
        }
    }
    const std::array<role::givenIds, 2> givenIds{role::givenIdsOf(teamData[0]),
                                                 role::givenIdsOf(teamData[1])};
    if (auto error = sharedFighterId(givenIds)) {
        system::print("battle refused: " + *error);
        return nullptr;
    }
    auto bf = std::make_shared<battleField>();
    bf->self = bf;
    bf->sequence = std::move(sequence);  // the draw count comes along
    bf->cpuShuffle = swapLogic::seededShuffle(bf->sequence.sequence);
    bf->play.debugBattle = bf->sequence.debugBattle;
    if (swapPercent) bf->swapPercent = *swapPercent;
    bf->render = core::render;
    bf->operation = core::operation;
    bf->moveList = standardMoves();
    bf->sync = waitSetFunc;
    bf->roleThread = battle::roleMainThread;
    bf->needView = needView;
    bf->original =
        battleOriginal{std::move(teamData), selfTeamId, std::move(animList), givenIds};
    bf->selfTeamId = selfTeamId;
    // Before the sides are built: the arena's fighters have more HP.
    bf->mode = std::move(mode);
    bf->normalBgm = setup.normalBgm;
    bf->bossBgm = setup.bossBgm;
    bf->sceneMap = setup.sceneMap;
    bf->dropType = setup.dropType;
    bf->setup = std::move(setup);
    prepare(*bf);
    return bf;
}

void prepare(battleField& bf) {
    // Each entry is handed to its fighter: nothing reads the start's descriptions again.
    bf.team1 = role::initTeam(bf, std::move(bf.original.teamData[0]), 1);
    bf.team2 = role::initTeam(bf, std::move(bf.original.teamData[1]), 2);
    bf.actionTeam = &bf.team1;

    bf.board.sequence = &bf.sequence;
    // Read at each removal: a headless replay turns the presentation off after the set-up.
    bf.board.storePresentation = &bf.play.storePresentation;
    bf.board.getSwapPercent = [&bf] { return battle::getSwapPercent(bf); };
    // The no-move burst hurts the acting side: fighter rules the board leaves to the battle.
    bf.board.noMoveBurst = [&bf](const std::vector<swapLogic::burstMark>& marks) {
        action::noMoveBurst(bf, marks);
    };
    bf.swapData = swapLogic::swapData{};
    swapLogic::reSetData(bf.board, bf.swapData);

    initForFirstBattle(bf);

    if (bf.needView) {
        // After the mode has filled its hooks: the timer runs on the next tick. The modes' starts
        // keep no battle of their own, so the timer holds it until the view has taken it.
        if (std::shared_ptr<battleField> held = bf.self.lock())
            system::performWithDelay([held] { prepareView(*held); }, 0);
    }
}

void initForFirstBattle(battleField& bf) {
    bf.play.roundNum = 1;
    bf.play.playList.clear();
    bf.play.time = 0;
    bf.roleMap.clear();

    const auto start = [&](battleRole& role) {
        skill::initPassive(bf, role);
        createCo(bf, role);
        role.resumeTime = conf::timeMax;
        role.status = conf::ROLE_STATUS::STAND;
        role.battleHitCnt = 0;
        bf.roleMap[role.id] = &role;
    };
    forEachRole(bf.team1, [&](battleRole& role) {
        start(role);
        if (role.factions >= 1 && role.factions <= 4) addStarCountMap(bf, 14 + role.factions, 1);
    });
    forEachRole(bf.team2, start);
    for (team* side : {&bf.team1, &bf.team2})
        for (role::goddess& g : side->slaveList) skill::initPassive(bf, g);

    const auto fillHp = [&](battleRole& role) {
        if (!role.noInitHp) role.hp = numerial::getHpMax(bf, role);
        role.notInit = false;
    };
    forEachRole(bf.team1, fillHp);
    forEachRole(bf.team2, fillHp);

    bf.roundStatus = bf.initRoundName;
    setSides(bf);
    view::roundChange(bf.play, 0);

    // The dungeon's bought buffs go on the local side's fighters, each cast on itself.
    forEachRole(*bf.t1, [&](battleRole& role) {
        if (isMonster(role)) {
            view::actionRoundChange(bf.play, role.id, role.actionRound - role.waitRound);
            return;
        }
        for (const int64_t id : bf.setup.buffList) buff::addBuff(bf, role, role, id, 100);
    });
    pushActionRoundChange(bf, *bf.t2);

    view::startHostSkillShow(bf.play);
    view::getNextAction(bf.play);
}

namespace {

// Whether a side may be replaced: not from inside one of its own fighters' threads (an error of
// the battle).
bool replaceable(battleField& bf, const team& side) {
    if (bf.resuming != nullptr && bf.resuming->teamId == side.id) {
        errorHandler("side " + std::to_string(side.id) + " replaced from inside " +
                         roleText(*bf.resuming) + "'s thread",
                     bf);
        return false;
    }
    return true;
}

void dropSide(battleField& bf, team& side) {
    // The old fighters leave the battle with their side.
    forEachRole(side, [&](battleRole& role) {
        const auto it = bf.roleMap.find(role.id);
        if (it != bf.roleMap.end() && it->second == &role) bf.roleMap.erase(it);
    });
}

}  // namespace

bool swapTeam(battleField& bf, int64_t teamId, const role::teamData& data) {
    team& side = teamOf(bf, teamId);
    if (!replaceable(bf, side)) return false;
    if (auto error = role::checkTeamData(data, side.id)) {
        system::print("new wave refused: " + *error);
        return false;
    }
    dropSide(bf, side);
    side = role::initTeam(bf, data, side.id);
    return true;
}

bool swapTeam(battleField& bf, int64_t teamId, const role::monsterSide& monsters) {
    team& side = teamOf(bf, teamId);
    if (!replaceable(bf, side)) return false;
    dropSide(bf, side);
    side = role::initTeam(bf, monsters, side.id);
    return true;
}

void restartBattle(battleField& bf) {
    // The map is filled again from its own nodes: emptied and filled anew, it freed and
    // allocated a node for every fighter at every wave.
    std::map<int64_t, battleRole*> spare = std::move(bf.roleMap);
    bf.roleMap.clear();
    const auto enter = [&](battleRole& role) {
        if (spare.empty()) {
            bf.roleMap[role.id] = &role;
            return;
        }
        auto node = spare.extract(spare.begin());
        node.key() = role.id;
        node.mapped() = &role;
        const auto placed = bf.roleMap.insert(std::move(node));
        if (!placed.inserted) placed.position->second = &role;
    };
    bf.dropBox = false;
    bf.lastRound = bf.play.roundNum;

    const auto start = [&](battleRole& role) {
        createCo(bf, role);
        if (role.notInit) {
            skill::initPassive(bf, role);
            if (!role.noInitHp) role.hp = numerial::getHpMax(bf, role);
        }
        role.resumeTime = conf::timeMax;
        role.status = conf::ROLE_STATUS::STAND;
        role.battleHitCnt = 0;
        enter(role);
        role.notInit = false;
    };
    forEachRole(bf.team1, [&](battleRole& role) {
        // A fighter that fell in an earlier wave stays out of the battle and is never due.
        if (role.status == conf::ROLE_STATUS::DEAD)
            dropCo(bf, role);
        else
            start(role);
    });
    forEachRole(bf.team2, start);

    setSides(bf);
    for (team* side : {&bf.team1, &bf.team2}) {
        side->reduceHp = 0;
        side->skillCnt = 0;
    }
    view::roundChange(bf.play, bf.play.roundNum - 1);
    pushActionRoundChange(bf, *bf.t1);
    pushActionRoundChange(bf, *bf.t2);
}

// ---- Showing the battle ------------------------------------------------------------------------

void setBattleView(BattleView view) { state().battleView = std::move(view); }
const BattleView& installedBattleView() { return state().battleView; }

void prepareView(battleField& bf) {
    const std::shared_ptr<battleField> shown = bf.self.lock();
    if (!state().battleView || !shown) {
        system::print("no battle view is installed: the battle is not shown");
        return;
    }
    state().battleView(shown);
}

void reset() { state() = State{}; }

// ---- Star counters -----------------------------------------------------------------------------

namespace {
// Whether the hook may act on a change of counter `id`: the mode's word of heard counters answers
// for the ids below 64, the hook itself for any other.
bool heardStarCount(const battleField& bf, int64_t id) {
    return bf.heardStarCounters == nullptr || static_cast<uint64_t>(id) >= 64 ||
           ((*bf.heardStarCounters >> id) & 1) != 0;
}
// Out of line, so that an add nobody hears keeps no registers for the call.
[[gnu::noinline]] void tellStarCount(battleField& bf, int64_t id) { bf.onUpdateStarCountMap(bf, id); }
}  // namespace

void addStarCountMap(battleField& bf, int64_t id, double count) {
    // The report carries the counters as JSON numbers: a counter stops at 2^53 (a heal counter of
    // a battle with huge HP would otherwise run past the whole numbers).
    constexpr double largest = 9007199254740992.0;  // 2^53
    const double added = std::ceil(count);
    int64_t& counter = bf.startCountMap[id];
    const double sum = static_cast<double>(counter) + (std::isnan(added) ? 0 : added);
    counter = static_cast<int64_t>(std::clamp(sum, -largest, largest));
    if (bf.onUpdateStarCountMap && heardStarCount(bf, id)) tellStarCount(bf, id);
}

// A counter absent from the map is stored, a present one only when the value passes it.
void updateStarCountMapMax(battleField& bf, int64_t id, int64_t value) {
    if (int64_t* counter = bf.startCountMap.counted(id)) {
        if (*counter >= value) return;
        *counter = value;
    } else {
        bf.startCountMap[id] = value;
    }
    if (bf.onUpdateStarCountMap && heardStarCount(bf, id)) tellStarCount(bf, id);
}

void updateStarCountMapMin(battleField& bf, int64_t id, int64_t value) {
    if (int64_t* counter = bf.startCountMap.counted(id)) {
        if (*counter <= value) return;
        *counter = value;
    } else {
        bf.startCountMap[id] = value;
    }
    if (bf.onUpdateStarCountMap && heardStarCount(bf, id)) tellStarCount(bf, id);
}

// ---- Forwarders --------------------------------------------------------------------------------

void battleEndCallBack(battleField& bf) {
    if (bf.battleEndCallBack) bf.battleEndCallBack(bf);
}

void loadingFinish(battleField& bf, std::function<void()> callBack) {
    if (bf.loadingEnd) bf.loadingEnd(bf, std::move(callBack));
}

void onLeaveScene(battleField& bf) {
    if (bf.leaveSceneCallBack) bf.leaveSceneCallBack(bf);
}

bool onReborn(battleField& bf) { return bf.rebornHandler ? bf.rebornHandler(bf) : false; }

void onExit(battleField& bf) {
    if (bf.exitHandler)
        bf.exitHandler(bf);
    else
        view::missionFailed(bf.play);
}

// ---- Clock and threads -------------------------------------------------------------------------

void onRenderEnd(battleField& bf) {
    if (bf.error) return;
    if (bf.resuming != nullptr || bf.inRender) {
        errorHandler("the clock step was asked for inside a render pass", bf);
        return;
    }
    const double earliest = getMinResumeTime(bf);
    if (earliest >= conf::timeMax) {
        if (bf.endRoundHandler) bf.endRoundHandler(bf, bf.roundStatus);
        return;
    }
    if (bf.play.time <= earliest) bf.play.time = earliest;
    if (bf.render) bf.render(bf);
}

void render(battleField& bf) { battle::startResume(bf); }

double getMinResumeTime(const battleField& bf) {
    double earliest = conf::timeMax;
    for (const team* side : {&bf.team1, &bf.team2})
        for (const std::unique_ptr<battleRole>& held : side->roleMap)
            if (const battleRole* role = held.get())
                if (role->status != conf::ROLE_STATUS::DEAD)
                    earliest = std::min(earliest, role->resumeTime.value);
    return earliest;
}

void createCo(battleField& bf, battleRole& role) {
    if (bf.resuming == &role) {
        errorHandler(roleText(role) + "'s thread was replaced from inside itself", bf);
        return;
    }
    if (role.afterSkillAction) {
        role.afterSkillAction = false;
        view::stopUserSkill(bf.play);
    }
    role.co = task::Thread{};  // the old chain goes first, every frame of it
    ++role::resumeTimeWrites;  // a new thread may make a due fighter runnable inside a pass
    const RoleThreadBody& body =
        bf.roleThread ? bf.roleThread : RoleThreadBody(battle::roleMainThread);
    role.co.root = body(bf, role);
    role.co.innermost = role.co.root.handle();
}

void dropCo(battleField& bf, battleRole& role) {
    if (bf.resuming == &role) {
        errorHandler(roleText(role) + "'s thread was dropped from inside itself", bf);
        return;
    }
    role.co = task::Thread{};
}

namespace {

// A thread that has ended: false, and the error reported, when it ended with one. Out of line
// and cold: nearly every resume ends at the fighter's next wait, and the resume then keeps no
// room for the error's text.
[[gnu::noinline, gnu::cold]] bool threadEnded(battleField& bf, const battleRole& role) {
    const std::exception_ptr error = role.co.root.error();
    if (!error) return true;
    errorHandler(roleText(role) + ": " + errorText(error), bf);
    return false;
}

}  // namespace

bool resumeRole(battleField& bf, battleRole& role) {
    if (!role.co.alive() || !role.co.innermost) return true;
    const system::TraceFrame frame(
        [](const void* subject) { return roleText(*static_cast<const battleRole*>(subject)); },
        &role);
    battleRole* const outer = bf.resuming;
    bf.resuming = &role;
    role.co.innermost.resume();
    bf.resuming = outer;
    if (!role.co.root.done()) [[likely]]
        return true;
    return threadEnded(bf, role);  // inside the frame: the report's call stack names the fighter
}

task::Task<void> waitForever(battleField& bf, battleRole& role) {
    for (;;) co_await sleepUntil(bf, role, conf::timeMax);
}

void errorHandler(const std::string& message, battleField& bf) {
    if (bf.error) return;
    bf.error = message;
    system::__G__TRACKBACK__(message);
}

void SleepUntil::refuseWait(const battleRole& role) {
    throw std::logic_error(roleText(role) + " was made to wait outside its own thread");
}

// ---- Move flags and waits ----------------------------------------------------------------------

team& teamOf(battleField& bf, int64_t teamId) { return teamId == 2 ? bf.team2 : bf.team1; }
const team& teamOf(const battleField& bf, int64_t teamId) {
    return teamId == 2 ? bf.team2 : bf.team1;
}

void openOp(battleField& bf, int64_t teamId, conf::UserAction op) { setFlag(bf, teamId, op, true); }

void closeOp(battleField& bf, int64_t teamId, conf::UserAction op) {
    setFlag(bf, teamId, op, false);
}

bool isTeamCanOp(const battleField& bf, int64_t teamId, conf::UserAction op) {
    return teamOf(bf, teamId).actionFlag[flagIndex(op)];
}

namespace {
void setWaitFlags(battleField& bf, int64_t teamId, bool all) {
    using conf::UserAction;
    team& side = teamOf(bf, teamId);
    side.actionFlag[flagIndex(UserAction::swap)] = true;
    for (const UserAction op : {UserAction::skill, UserAction::target, UserAction::actionSwap})
        side.actionFlag[flagIndex(op)] = all;
    side.actionFlag[flagIndex(UserAction::selectSwap)] = false;
}
}  // namespace

void waitSwapFlag(battleField& bf, int64_t teamId) { setWaitFlags(bf, teamId, false); }

void waitAllAction(battleField& bf, int64_t teamId) {
    setWaitFlags(bf, teamId, true);
    if (!checkNetAction(bf)) view::waitAllAction(bf.play, teamId);
}

void waitSwap(battleField& bf, int64_t teamId, double second) {
    setWaitFlags(bf, teamId, false);
    if (!checkNetAction(bf)) view::waitForSwap(bf.play, teamId, second);
}

void closeAllAction(battleField& bf, int64_t teamId) {
    using conf::UserAction;
    team& side = teamOf(bf, teamId);
    for (const UserAction op : {UserAction::swap, UserAction::skill, UserAction::target,
                                UserAction::actionSwap, UserAction::selectSwap})
        side.actionFlag[flagIndex(op)] = false;
}

bool checkNetAction(battleField& bf) {
    std::optional<battleAction> move = bf.netActionQueue.pop();
    if (!move) return false;
    const int64_t teamId = move->teamId;
    return netValidator(bf, teamId, *move, true);
}

bool isSelfRound(const battleField& bf) { return bf.actionRound; }

void sync(battleField& bf) {
    if (bf.sync) bf.sync(bf);
}

void waitSetFunc(battleField& bf) {
    using conf::UserAction;
    const int64_t teamId = bf.actionTeam->id;
    view::panelVisable(bf.play, teamId, true);
    for (const UserAction op :
         {UserAction::swap, UserAction::skill, UserAction::target, UserAction::actionSwap})
        openOp(bf, teamId, op);
    waitAllAction(bf, teamId);
}

// ---- The move pipeline -------------------------------------------------------------------------

const moveTable& standardMoves() {
    using conf::UserAction;
    static const moveTable table = [] {
        moveTable rows;
        const auto row = [&rows](UserAction kind, MoveCheck check, MoveEffect effect) {
            rows[static_cast<size_t>(conf::code(kind))] =
                moveKind{kind, std::move(check), std::move(effect)};
        };
        row(UserAction::swap, validator::swapValidator, operation::swapOp);
        row(UserAction::skill, validator::skillValidator, operation::skillOp);
        row(UserAction::endBattle, validator::endValidator, operation::endOp);
        row(UserAction::target, validator::targetValidator, operation::targetOp);
        row(UserAction::reborn, validator::rebornValidator, operation::rebornOp);
        row(UserAction::message, validator::messageValidator, operation::messageOp);
        row(UserAction::actionSwap, validator::actionSwapValidator, operation::actionSwapOp);
        row(UserAction::selectSwap, validator::selectSwapValidator, operation::selectSwapOp);
        return rows;
    }();
    return table;
}

bool netValidator(battleField& bf, int64_t teamId, battleAction& action, bool recovery,
                  std::string* why) {
    // A row's check that is a plain function (every row of the table) is called as one: its
    // address is looked up once, both for the check and for the link row's note below.
    using CheckFunction = Refusal (*)(const battleField&, int64_t, const battleAction&);
    const CheckFunction* plain =
        validCode(action.type)
            ? bf.moveList[static_cast<size_t>(action.type)].check.target<CheckFunction>()
            : nullptr;
    const CheckFunction check = plain != nullptr ? *plain : nullptr;
    if (const Refusal refused =
            check != nullptr ? check(bf, teamId, action) : refusal(bf, teamId, action)) {
        system::print("refused move of kind " + std::to_string(action.type) + " (" +
                      conf::userActionName(action.type) + ") for side " +
                      std::to_string(teamId) + ": " + *refused);
        system::print(system::traceback());
        if (why) *why = *refused;
        return false;
    }
    if (!recovery && bf.netSender && !bf.netSender(bf, teamId, action)) {
        if (why) *why = "the mode's sender did not take it";
        return false;
    }
    if (bf.operation) {
        // The link row's own check has just found the path sound on this board, and nothing
        // changes the board before the effect's removal: the removal need not check it again.
        // Another check (the tutorial's, a test's) leaves the removal to check it.
        const bool pathChecked = check == &validator::swapValidator;
        bf.swapData._checkedPath = pathChecked ? &action.list : nullptr;
        bf.operation(bf, teamId, action);
        bf.swapData._checkedPath = nullptr;
    }
    return true;
}

bool netValidator(battleField& bf, int64_t teamId, const Json& move, bool recovery,
                  std::string* why) {
    std::string error;
    std::optional<battleAction> action = decodeAction(move, &error);
    if (!action) {
        system::print("refused move for side " + std::to_string(teamId) + ": " + error);
        if (why) *why = "it does not decode: " + error;
        return false;
    }
    return netValidator(bf, teamId, *action, recovery, why);
}

Refusal refusal(const battleField& bf, int64_t teamId, const battleAction& action) {
    if (!validCode(action.type)) return "no move has kind " + std::to_string(action.type);
    const MoveCheck& check = bf.moveList[static_cast<size_t>(action.type)].check;
    if (!check) return "kind " + std::to_string(action.type) + " has no check";
    return check(bf, teamId, action);
}

bool validator(const battleField& bf, int64_t teamId, const battleAction& action) {
    return !refusal(bf, teamId, action);
}

bool operation(battleField& bf, int64_t teamId, battleAction& action) {
    if (!validCode(action.type)) return false;
    // A copy: a burst's effects put each other in the row while they run. A plain function (every
    // row of the table) is copied as its address, without a copy of the function object.
    using EffectFunction = bool (*)(battleField&, int64_t, const battleAction&);
    const MoveEffect& row = bf.moveList[static_cast<size_t>(action.type)].effect;
    bool step = false;
    if (const EffectFunction* plain = row.target<EffectFunction>()) {
        const EffectFunction effect = *plain;
        step = effect(bf, teamId, action);
    } else {
        const MoveEffect effect = row;
        if (!effect) return false;
        step = effect(bf, teamId, action);
    }
    if (step) onRenderEnd(bf);
    return step;
}

TAVO_RESET(reset);

}  // namespace battle::core
