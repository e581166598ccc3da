#include "battleserver/battleCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "battle/core.h"
#include "battle/random.h"
#include "battle/role.h"
#include "common/template/gamedata.h"
#include "common/util/fields.h"
#include "common/template/countLv.h"

#include <simdjson.h>

namespace battleCheck {
namespace {

namespace gd = common::template_::gamedata;
namespace countLv = logic::countLv;

bool refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// A whole JSON number within +-2^53 (a float with no fraction counts) into `out`; false
// otherwise. The moves' numbers are read through this form: returned as an optional, the
// number was packed through the stack and read back at once, which stalled every one of them.
bool wholeInto(const Json& value, int64_t& out) {
    // Read by the value's kind straight from its storage: every move carries four of them.
    switch (value.type()) {
    case Json::value_t::number_unsigned: {
        const uint64_t number = *value.get_ptr<const Json::number_unsigned_t*>();
        if (number > static_cast<uint64_t>(platform::kMaxJsonInteger)) return false;
        out = static_cast<int64_t>(number);
        return true;
    }
    case Json::value_t::number_integer: {
        const int64_t number = *value.get_ptr<const Json::number_integer_t*>();
        if (number < -platform::kMaxJsonInteger || number > platform::kMaxJsonInteger)
            return false;
        out = number;
        return true;
    }
    case Json::value_t::number_float: {
        const double number = *value.get_ptr<const Json::number_float_t*>();
        if (!std::isfinite(number) || number != std::floor(number) ||
            std::fabs(number) > static_cast<double>(platform::kMaxJsonInteger))
            return false;
        out = static_cast<int64_t>(number);
        return true;
    }
    default: return false;
    }
}

// The same as an optional, for the start record's few numbers.
std::optional<int64_t> whole(const Json& value) {
    int64_t number = 0;
    if (!wholeInto(value, number)) return std::nullopt;
    return number;
}

// Looked up by length first: the start record's names mostly differ in length.
const Json* member(const Json& record, std::string_view name) {
    const Json* value = common::util::fields::memberOf(record, name);
    return value != nullptr && !value->is_null() ? value : nullptr;
}

bool checkSequence(const Json& parm, std::string* why) {
    const Json* list = member(parm, "battleRandomQue");
    if (!list || !list->is_array()) return refuse(why, "battleRandomQue is not a list");
    if (list->empty()) return refuse(why, "battleRandomQue is empty");
    // Read as the vector it is: indexing a JSON value checks its kind each time.
    const Json::array_t& entries = *list->get_ptr<const Json::array_t*>();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Json& entry = entries[i];
        const auto where = [i] { return "battleRandomQue entry " + std::to_string(i + 1); };
        if (!entry.is_number()) return refuse(why, where() + " is not a number");
        int64_t number = 0;
        if (!wholeInto(entry, number)) {
            const bool fraction = entry.is_number_float() && std::isfinite(entry.get<double>()) &&
                                  entry.get<double>() != std::floor(entry.get<double>());
            return refuse(why,
                          where() + (fraction ? " is not a whole number" : " lies outside +-2^53"));
        }
    }
    return true;
}

bool checkStage(const Json& parm, std::string* why) {
    const Json* id = member(parm, "pveId");
    const std::optional<int64_t> pveId = id ? whole(*id) : std::nullopt;
    if (!pveId) return refuse(why, "pveId is not a whole number");
    if (!gd::row("battlePoint", *pveId))
        return refuse(why, "pveId " + std::to_string(*pveId) + " has no battlePoint row");
    return true;
}

// A list of `count` slots (at most `count` unless `exact`), each a record or null; a list that
// may be absent (`optional`) counts as empty then.
bool checkSlots(const Json& side, std::string_view where, const char* name, std::size_t count,
                bool exact, bool optional, std::string* why) {
    const Json* list = member(side, name);
    if (!list && optional) return true;
    // Named only in a refusal: a sound list builds no text.
    const auto what = [&] { return std::string(where) + name; };
    if (!list || !list->is_array() || (exact ? list->size() != count : list->size() > count))
        return refuse(why, what() + " is not a list of " + (exact ? "" : "at most ") +
                               std::to_string(count) + " slots");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& slot = (*list)[i];
        if (!slot.is_null() && !slot.is_object())
            return refuse(
                why, what() + " slot " + std::to_string(i + 1) + " is neither a record nor null");
    }
    return true;
}

// A side as the battle modes build it (badges packed from slot 1), checked by the rules' own
// check of a side; then each goddess and wish id against its table, which the rules would
// otherwise pass over (a goddess of template 1, a wish skipped) and so replay another battle.
bool checkTeam(const Json& side, int64_t sideNumber, std::string_view where, std::string* why) {
    // The records are checked where they stand: a side's description made of them copied every
    // badge record, and freeing the copies cost more than the check.
    std::array<const Json*, battle::role::slotCount> badges{};
    std::size_t next = 0;
    for (const Json& slot : side.at("badge"))
        if (slot.is_object()) badges[next++] = &slot;
    std::vector<const Json*> goddesses;
    if (const Json* roles = member(side, "roleList"))
        for (const Json& slot : *roles)
            if (slot.is_object()) goddesses.push_back(&slot);
    if (const std::optional<std::string> error =
            battle::role::checkBadgeSide(badges, goddesses, sideNumber))
        return refuse(why, *error);
    for (std::size_t i = 0; i < goddesses.size(); ++i) {
        const Json& goddess = *goddesses[i];
        const std::string at = std::string(where) + "goddess " + std::to_string(i + 1);
        const Json* tidValue = member(goddess, "tid");
        const std::optional<int64_t> tid = tidValue ? whole(*tidValue) : std::nullopt;
        if (!tid) return refuse(why, at + ": tid is not a whole number");
        if (!gd::row("role", *tid))
            return refuse(why, at + ": role " + std::to_string(*tid) + " has no row");
        const Json* powers = member(goddess, "equipList");
        if (!powers) continue;
        for (const Json* power : countLv::slotsInOrder(*powers)) {
            if (power->is_null()) continue;
            // The rules' side check has made sure each power has a whole tid.
            const int64_t wish = whole(power->at("tid")).value_or(0);
            if (!gd::row("wish", wish))
                return refuse(why, at + ": wish " + std::to_string(wish) + " has no row");
        }
    }
    return true;
}

// A balance: a whole number of 0 or more; absent is allowed unless required.
bool checkBalance(const Json& parm, const char* name, bool required, std::optional<int64_t>& out,
                  std::string* why) {
    const Json* value = member(parm, name);
    if (!value) return required ? refuse(why, std::string(name) + " is missing") : true;
    const std::optional<int64_t> number = whole(*value);
    if (!number || *number < 0)
        return refuse(
            why, std::string(name) + " " + value->dump() + " is not a whole number of 0 or more");
    out = number;
    return true;
}

// Each fed move is a step of the walk: moves past its bound could never be replayed, and are
// refused before any of their texts is read.
bool withinWalk(std::size_t moves, std::string* why) {
    if (moves <= static_cast<std::size_t>(battle::conf::walkStepMax)) return true;
    return refuse(why, "actionList holds " + std::to_string(moves) +
                           " moves, more than the walk's bound of " +
                           std::to_string(battle::conf::walkStepMax));
}

// A move names each cell of the board at most once: a longer list in its text stops the
// reading as soon as it passes the board's size.
platform::ReadLimits moveTextLimits() {
    platform::ReadLimits limits;
    limits.maxListLength = battle::conf::boardCells().size();
    return limits;
}

namespace od = simdjson::ondemand;

// The same rule as for a value of the tree, read from the text where it stands.
bool wholeInto(od::value value, int64_t& out) {
    od::number number;
    if (value.get_number().get(number) != simdjson::SUCCESS) return false;
    switch (number.get_number_type()) {
    case od::number_type::signed_integer: {
        const int64_t integer = number.get_int64();
        if (integer < -platform::kMaxJsonInteger || integer > platform::kMaxJsonInteger)
            return false;
        out = integer;
        return true;
    }
    case od::number_type::unsigned_integer: return false;  // 2^63 or more
    case od::number_type::floating_point_number: {
        const double real = number.get_double();
        if (!std::isfinite(real) || real != std::floor(real) ||
            std::fabs(real) > static_cast<double>(platform::kMaxJsonInteger))
            return false;
        out = static_cast<int64_t>(real);
        return true;
    }
    }
    return false;
}

// A move once its four numbers are read: its type known, its text (`param`) decoded, its path
// put at the end of the pool. Both readers of the moves end here, so they refuse alike.
bool decodeMove(std::size_t i, std::string_view param, const platform::ReadLimits& moveText,
                replayActionEntry& move, pathPool& pathCells, std::string* why) {
    const auto where = [i] { return "actionList entry " + std::to_string(i + 1); };
    if (!battle::conf::userActionFromCode(move.type))
        return refuse(why, where() + ": unknown move type " + std::to_string(move.type));
    // The clients' plain texts are decoded as they are read; any other text is read as JSON
    // first, with the same result for what both read.
    // The pool stands in as the move's path while its text is read, so that the cells are
    // read straight into it, within the room made for them.
    const size_t from = pathCells.size();
    battle::core::battleAction& action = move.action.emplace();
    action.list.swap(pathCells);
    const bool plain = battle::core::decodePlainActionText(param, moveText.maxListLength, action);
    action.list.swap(pathCells);
    if (!plain) {
        pathCells.resize(from);
        move.action.reset();
        std::string error;
        std::optional<Json> read = platform::readJson(param, error, moveText);
        if (!read) return refuse(why, where() + ": param is " + error);
        move.action = battle::core::decodeAction(*read, &error);
        if (!move.action) return refuse(why, where() + ": param is not a move: " + error);
        // Read the general way, the path has a list of its own.
        battle::swapLogic::Path& decoded = move.action->list;
        pathCells.insert(pathCells.end(), decoded.begin(), decoded.end());
        decoded = {};
    }
    move.pathFrom = static_cast<uint32_t>(from);
    move.pathLength = static_cast<uint32_t>(pathCells.size() - from);
    return true;
}

}  // namespace

std::span<const battle::conf::Cell> pathOf(const pathPool& cells, const replayActionEntry& move) {
    return std::span<const battle::conf::Cell>(cells).subspan(move.pathFrom, move.pathLength);
}

std::optional<std::vector<replayActionEntry>> checkActionList(const Json& actionList,
                                                              pathPool& pathCells,
                                                              std::string* why) {
    if (!actionList.is_array()) {
        refuse(why, "actionList is not a list");
        return std::nullopt;
    }
    if (!withinWalk(actionList.size(), why)) return std::nullopt;
    const platform::ReadLimits moveText = moveTextLimits();
    std::vector<replayActionEntry> entries;
    entries.reserve(actionList.size());
    // The lists are read as the vectors they are: indexing a JSON value checks its kind each time.
    const Json::array_t& moves = *actionList.get_ptr<const Json::array_t*>();
    // Every path in one block, made once: a cell takes 17 bytes of its move's text at the least.
    size_t mostCells = 0;
    for (const Json& listed : moves) {
        const Json::array_t* const values = listed.get_ptr<const Json::array_t*>();
        const std::string* const text =
            values && values->size() == 5 ? (*values)[4].get_ptr<const std::string*>() : nullptr;
        if (text) mostCells += std::min(moveText.maxListLength, text->size() / 17);
    }
    pathCells.clear();
    pathCells.reserve(mostCells);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Json::array_t* const values = moves[i].get_ptr<const Json::array_t*>();
        // Named only in a refusal: a sound move builds no text.
        const auto where = [i] { return "actionList entry " + std::to_string(i + 1); };
        if (!values || values->size() != 5) {
            refuse(why, where() + " is not a list of five values");
            return std::nullopt;
        }
        const Json::array_t& entry = *values;
        // Built in place: a move is held once, from its decoding to the replay.
        replayActionEntry& move = entries.emplace_back();
        int64_t* const numbers[] = {&move.type, &move.process, &move.round, &move.playedAction};
        const char* const names[] = {"type", "process", "round", "playedAction"};
        for (std::size_t k = 0; k < 4; ++k) {
            if (!wholeInto(entry[k], *numbers[k])) {
                refuse(why, where() + ": " + names[k] + " is not a whole number");
                return std::nullopt;
            }
        }
        const std::string* const text = entry[4].get_ptr<const std::string*>();
        if (!text) {
            refuse(why, where() + ": param is not a text");
            return std::nullopt;
        }
        if (!decodeMove(i, *text, moveText, move, pathCells, why)) return std::nullopt;
    }
    return entries;
}

std::optional<std::vector<replayActionEntry>> checkActionListText(std::string_view listText,
                                                                  pathPool& pathCells,
                                                                  std::string* why) {
    // One parser a thread, kept: its buffers are made for the first request and reused.
    thread_local od::parser parser;
    const simdjson::padded_string padded(listText);
    const auto unreadable = [&](simdjson::error_code error) {
        refuse(why, std::string("actionList is not JSON (") + simdjson::error_message(error) + ")");
        return std::nullopt;
    };
    od::document document;
    if (const auto error = parser.iterate(padded).get(document)) return unreadable(error);
    od::array list;
    if (const auto error = document.get_array().get(list)) {
        if (error != simdjson::INCORRECT_TYPE) return unreadable(error);
        refuse(why, "actionList is not a list");
        return std::nullopt;
    }
    size_t count = 0;
    if (const auto error = list.count_elements().get(count)) return unreadable(error);
    if (!withinWalk(count, why)) return std::nullopt;
    const platform::ReadLimits moveText = moveTextLimits();
    std::vector<replayActionEntry> entries;
    entries.reserve(count);
    // Every path in one block, made once: a cell takes 17 bytes of the text at the least.
    pathCells.clear();
    pathCells.reserve(std::min(listText.size() / 17, count * moveText.maxListLength));
    std::size_t i = 0;
    for (auto listed : list) {
        // Named only in a refusal: a sound move builds no text.
        const auto where = [i] { return "actionList entry " + std::to_string(i + 1); };
        od::array values;
        size_t size = 0;
        if (listed.get_array().get(values) != simdjson::SUCCESS ||
            values.count_elements().get(size) != simdjson::SUCCESS || size != 5) {
            refuse(why, where() + " is not a list of five values");
            return std::nullopt;
        }
        // Built in place: a move is held once, from its decoding to the replay.
        replayActionEntry& move = entries.emplace_back();
        int64_t* const numbers[] = {&move.type, &move.process, &move.round, &move.playedAction};
        const char* const names[] = {"type", "process", "round", "playedAction"};
        std::size_t k = 0;
        std::string_view param;
        for (auto field : values) {
            od::value value;
            if (const auto error = field.get(value)) return unreadable(error);
            if (k < 4 && !wholeInto(value, *numbers[k])) {
                refuse(why, where() + ": " + names[k] + " is not a whole number");
                return std::nullopt;
            }
            if (k == 4 && value.get_string().get(param) != simdjson::SUCCESS) {
                refuse(why, where() + ": param is not a text");
                return std::nullopt;
            }
            ++k;
        }
        // The text stands in the parser's buffer until the next request is read.
        if (!decodeMove(i, param, moveText, move, pathCells, why)) return std::nullopt;
        ++i;
    }
    // Past the list's end the document has no place left; any other answer is text after it.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return unreadable(simdjson::TRAILING_CONTENT);
    return entries;
}

namespace {

// The campaign check with the moves read by `readMoves` (from the tree or from their text).
template <typename ReadMoves>
std::optional<pveRequest> checkPve(const Json& parm, ReadMoves&& readMoves, std::string* why) {
    if (!parm.is_object()) {
        refuse(why, "parm is not a record");
        return std::nullopt;
    }
    pveRequest request;
    std::optional<int64_t> diamonds;
    std::optional<int64_t> gold;  // checked, never used: no revival costs gold
    const bool sound = checkSequence(parm, why) && checkStage(parm, why) &&
                       checkSlots(parm, "", "badge", 4, true, false, why) &&
                       checkSlots(parm, "", "roleList", 2, true, false, why) &&
                       checkTeam(parm, 1, "", why) &&
                       checkBalance(parm, "startDiamonds", true, diamonds, why) &&
                       checkBalance(parm, "startCoupons", false, request.startCoupons, why) &&
                       checkBalance(parm, "startGold", false, gold, why);
    if (!sound) return std::nullopt;
    std::optional<std::vector<replayActionEntry>> moves =
        readMoves(request.pathCells);
    if (!moves) return std::nullopt;
    request.start = battle::pve::checkPveBattleInfo(parm, &request.startRefusal);
    // `checkTeam` ran the rules' side check on these same badges and goddesses.
    if (request.start) request.start->ownSideChecked = true;
    request.actionList = std::move(*moves);
    request.startDiamonds = *diamonds;
    return request;
}

}  // namespace

std::optional<pveRequest> checkPveRequest(const Json& parm, const Json& actionList,
                                          std::string* why) {
    return checkPve(
        parm, [&](pathPool& cells) { return checkActionList(actionList, cells, why); }, why);
}

std::optional<pveRequest> checkPveRequestText(const Json& parm, std::string_view actionListText,
                                              std::string* why) {
    return checkPve(
        parm, [&](pathPool& cells) { return checkActionListText(actionListText, cells, why); },
        why);
}

std::optional<pvpRequest> checkPvpRequest(const Json& parm, std::string* why) {
    if (!parm.is_object()) {
        refuse(why, "parm is not a record");
        return std::nullopt;
    }
    const Json* pvpId = member(parm, "pvpId");
    if (!pvpId || !(pvpId->is_string() || whole(*pvpId))) {
        refuse(why, "pvpId is neither a whole number nor a text");
        return std::nullopt;
    }
    if (!checkSequence(parm, why)) return std::nullopt;
    const std::pair<const char*, int64_t> sides[] = {{"self", 1}, {"oppo", 2}};
    for (const auto& [name, number] : sides) {
        const Json* side = member(parm, name);
        if (!side || !side->is_object()) {
            refuse(why, std::string(name) + " is not a side record");
            return std::nullopt;
        }
        const std::string where = std::string(name) + " ";
        if (!checkSlots(*side, where, "badge", 4, false, false, why) ||
            !checkSlots(*side, where, "roleList", 2, false, true, why) ||
            !checkTeam(*side, number, where, why))
            return std::nullopt;
    }
    pvpRequest request;
    request.parm = parm;
    request.pvpId = *pvpId;
    for (const Json& number : parm.at("battleRandomQue"))
        request.battleRandomQue.push_back(*whole(number));
    return request;
}

}  // namespace battleCheck
