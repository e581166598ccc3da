/*
 * Turns loosely typed input, JSON from the server and text columns from the local database, into
 * checked numbers, texts and sets, and holds the player record they end up in. The parse helpers
 * at the top serve both sides: the table loaders use them on column texts, the record's readers on
 * JSON values. UserInfoRecord keeps the JSON as it came and converts at each read, so ranges are
 * applied on reading, not on writing. The free functions share the one record behind data().
 * initUserData has to run before storeBadgeLock, because it sets the owner under which locks are
 * stored.
 */
#include "logic/userdata.h"
#include "platform/resets.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "common/db.h"

namespace logic::userdata {
namespace {

namespace core = common::system::core;

// The result is a view into the caller's text, not a copy, so that text must outlive it.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A text that reads as a number as a whole (blanks around it allowed).
std::optional<double> parseNumber(std::string_view text) {
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    const std::string piece(trimmed(text));
    if (piece.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(piece.c_str(), &end);
    // The parse must end exactly at the end of the piece, so "12abc" is refused; "inf", "nan" and
    // an overflowing "1e999" fail the finite test.
    if (end != piece.c_str() + piece.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The largest int64, 2^63 - 1, has no exact double and rounds up to 2^63, so the upper test is
// strict; the smallest, -2^63, is exact and allowed. Test with this before casting a double to
// int64, since a cast out of range is undefined.
bool fitsWhole(double value) {
    return value >= static_cast<double>(std::numeric_limits<std::int64_t>::min()) &&
           value < static_cast<double>(std::numeric_limits<std::int64_t>::max());
}

// A stored id or count: a whole number, written in the text.
std::optional<std::int64_t> parseWhole(std::string_view text) {
    const std::string_view piece = trimmed(text);
    std::int64_t whole = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), whole);
    // The integer parse comes first because it is exact over all 64 bits: "9007199254740993" would
    // lose its last digit on the way through a double.
    if (error == std::errc() && end == piece.data() + piece.size() && !piece.empty()) return whole;
    // Second chance for whole numbers written another way: "3.0" gives 3 and "1e3" gives 1000,
    // while "2.5" is refused rather than rounded.
    const std::optional<double> number = parseNumber(piece);
    if (!number || std::floor(*number) != *number || !fitsWhole(*number)) return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

// Reads a JSON number or a numeric text as a double; booleans, null, arrays and objects give
// nothing. Whole numbers beyond 2^53 may be rounded here, which is why jsonWhole takes integers by
// its own path first.
std::optional<double> jsonNumber(const Json& value) {
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    if (value.is_number_float()) return value.get<double>();
    if (value.is_string()) return parseNumber(value.get_ref<const std::string&>());
    return std::nullopt;
}

// Unlike parseWhole this rounds fractions down: 2.7 and "2.7" give 2, and -2.5 gives -3.
std::optional<std::int64_t> jsonWhole(const Json& value) {
    // The unsigned test has to come first, because the JSON library's is_number_integer is true
    // for unsigned values too.
    if (value.is_number_unsigned()) {
        const std::uint64_t whole = value.get<std::uint64_t>();
        if (whole > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(whole);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    // A text is tried as an exact whole number first; only when that fails does it go through a
    // double below and get rounded down.
    if (value.is_string()) {
        if (const auto whole = parseWhole(value.get_ref<const std::string&>())) return whole;
    }
    const std::optional<double> number = jsonNumber(value);
    if (!number || !fitsWhole(std::floor(*number))) return std::nullopt;
    return static_cast<std::int64_t>(std::floor(*number));
}

// A static null, so that field() can return a reference that stays valid when there is nothing to
// refer to.
const Json& nullJson() {
    static const Json none;
    return none;
}

// The pointer leads into the row and is good only as long as the row is; null means the row has no
// such column.
const std::string* column(const db::Row& row, const char* name) {
    const auto found = row.find(name);
    return found == row.end() ? nullptr : &found->second;
}

// The column's text read as a number (a whole number); false when absent or not one.
bool numberColumn(const db::Row& row, const char* name, double& into) {
    const std::string* text = column(row, name);
    const std::optional<double> number = text ? parseNumber(*text) : std::nullopt;
    if (!number) return false;
    into = *number;
    return true;
}

// Whole-number counterpart of numberColumn; `into` keeps its old value when this returns false.
bool wholeColumn(const db::Row& row, const char* name, std::int64_t& into) {
    const std::string* text = column(row, name);
    const std::optional<std::int64_t> whole = text ? parseWhole(*text) : std::nullopt;
    if (!whole) return false;
    into = *whole;
    return true;
}

// False means only that the statement failed. A missing row 1 or an unreadable list is no failure:
// the order already in the record stays.
bool loadSortSetting(UserData& user) {
    const db::QueryResult read =
        db::query(db::fDB(), "SELECT id, setting FROM SortSetting ORDER BY rowid");
    if (!read.ok) return false;
    for (const db::Row& row : read.rows) {
        const std::string* id = column(row, "id");
        // An id that does not parse is an empty optional, which compares unequal to 1.0, so such a
        // row is skipped as well.
        if (!id || parseNumber(*id) != 1.0) continue;
        const std::string* setting = column(row, "setting");
        // The codes are gathered aside and moved into the record only when the whole list was
        // readable, so a half-read list never replaces the old order.
        std::vector<std::int64_t> codes;
        bool readable = setting != nullptr;
        if (setting) {
            std::string_view rest = *setting;
            // Takes one piece up to each comma. "2,3,1" gives 2, then 3, then 1, where no comma is
            // left and the loop ends. In "2,3," the last piece is empty, which makes the whole
            // list unreadable.
            for (;;) {
                const std::size_t comma = rest.find(',');
                const std::optional<std::int64_t> code = parseWhole(rest.substr(0, comma));
                if (!code) {
                    readable = false;
                    break;
                }
                codes.push_back(*code);
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
        }
        if (!readable) {
            core::print(
                "SortSetting: row 1 is not a list of numbers; the sort order stays as it was");
            return true;
        }
        user.sortSetting = std::move(codes);
        return true;
    }
    return true;
}

// Reads the `id` column of a one-column id table into the set.
bool loadIdSet(const char* table, IdSet& into) {
    // A table name cannot be bound as a statement parameter, so it is joined into the text; pass
    // only fixed names from the code. Rows are added to the set without clearing it first, so
    // emptying it is the caller's job.
    const db::QueryResult read =
        db::query(db::fDB(), std::string("SELECT id FROM ") + table + " ORDER BY rowid");
    if (!read.ok) return false;
    for (const db::Row& row : read.rows) {
        const std::string* id = column(row, "id");
        const std::optional<std::int64_t> whole = id ? parseWhole(*id) : std::nullopt;
        if (!whole) {
            core::print(std::string(table) + ": skipped a row whose id is not a number");
            continue;
        }
        into.insert(*whole);
    }
    return true;
}

// The locks of the character and the rows of no owner (written before locks were per player).
bool loadBadgeLocks(IdSet& into, std::int64_t charId) {
    // Adds to the set and never removes from it; initUserData decides beforehand whether the old
    // locks go. An id that occurs both owned and unowned ends up in the set once.
    const db::QueryResult read =
        db::query(db::fDB(), "SELECT id FROM BadgeLock WHERE charId = ? OR charId IS NULL ORDER BY rowid",
                  {charId});
    if (!read.ok) return false;
    for (const db::Row& row : read.rows) {
        const std::string* id = column(row, "id");
        const std::optional<std::int64_t> whole = id ? parseWhole(*id) : std::nullopt;
        if (!whole) {
            core::print("BadgeLock: skipped a row whose id is not a number");
            continue;
        }
        into.insert(*whole);
    }
    return true;
}

// The one-day room private-message cache. Rows older than a day are deleted whoever they belong
// to (they would be deleted at their owner's next login anyway); of the rest, only the lines the
// character logging in sent or received are loaded, so that a shared device does not show one
// player's private lines to another.
bool loadClubPm(UserData& user, std::int64_t loginCharId) {
    const double now = core::getSyncedTime();
    // Emptied before the query, so a failed statement leaves no lines of an earlier login behind.
    user.clubPmList.clear();
    const db::QueryResult read = db::query(
        db::fDB(),
        "SELECT id, roomId, charId, charName, targetCharId, targetCharName, context, time, vipExp "
        "FROM ClubPmCache ORDER BY id");
    if (!read.ok) return false;
    bool ok = true;
    for (const db::Row& row : read.rows) {
        const std::string* id = column(row, "id");
        if (!id) continue;
        // Plain values filled by the readers: four optionals read after one combined test made
        // the optimiser warn that they might be read unset.
        double time = 0;
        std::int64_t roomId = 0;
        std::int64_t sender = 0;
        std::int64_t target = 0;
        // These four columns decide the row's age, room and owner, so a row lacking one is passed
        // over: neither loaded nor deleted.
        if (!numberColumn(row, "time", time) || !wholeColumn(row, "roomId", roomId) ||
            !wholeColumn(row, "charId", sender) || !wholeColumn(row, "targetCharId", target)) {
            core::print("ClubPmCache: skipped row", *id,
                        "whose room, characters or time are not numbers");
            continue;
        }
        // A line exactly at the limit is still kept: with time 1000 it stays at clock 87400 and
        // goes just after.
        if (time + kClubPmKeepSeconds < now) {
            // A failed delete turns the result false but does not stop the loop. An id text that
            // is not a whole number is bound as -1.
            if (!db::exec(db::fDB(), "DELETE FROM ClubPmCache WHERE id = ?",
                          {Json(parseWhole(*id).value_or(-1))})) {
                ok = false;
            }
            // An expired row is left out of memory even when its delete failed.
            continue;
        }
        if (sender != loginCharId && target != loginCharId) continue;
        ClubPrivateMessage message;
        message.roomId = roomId;
        message.charId = sender;
        message.targetCharId = target;
        message.time = time;
        const std::string* vipExp = column(row, "vipExp");
        // vipExp is not essential: missing or unreadable it counts as 0 and the line is still
        // loaded.
        message.vipExp = vipExp ? parseWhole(*vipExp).value_or(0) : 0;
        if (const std::string* text = column(row, "charName")) message.charName = *text;
        if (const std::string* text = column(row, "targetCharName")) message.targetCharName = *text;
        if (const std::string* text = column(row, "context")) message.context = *text;
        message.id = *id;
        // Rows arrive by ascending id, so each room's list grows in the order the lines were
        // stored.
        user.clubPmList[message.roomId].push_back(std::move(message));
    }
    return ok;
}

}  // namespace

// ---- UserInfoRecord ----------------------------------------------------------------------------

bool UserInfoRecord::has(std::string_view key) const {
    // A key present with a null value counts as absent. The contains test must stay ahead of the
    // subscript, which on a const object requires an existing key.
    return record.is_object() && record.contains(key) && !record[std::string(key)].is_null();
}

// The reference may lead into the record itself, so use it before the next write to the record.
const Json& UserInfoRecord::field(std::string_view key) const {
    if (!record.is_object()) return nullJson();
    const auto found = record.find(key);
    return found == record.end() ? nullJson() : *found;
}

// The clamp touches only the returned value: a stored gold of -5 reads as 0 but stays -5 in the
// record, and each read prints it again. Empty when the field is absent or holds no number.
std::optional<std::int64_t> UserInfoRecord::numberIf(std::string_view key) const {
    const std::optional<std::int64_t> whole = jsonWhole(field(key));
    if (!whole) return whole;
    return bounded("UserInfo." + std::string(key), *whole, rangeOf(key));
}

// The fallback is returned as given, without being clamped into the field's range.
std::int64_t UserInfoRecord::number(std::string_view key, std::int64_t fallback) const {
    return numberIf(key).value_or(fallback);
}

// Stores the value unclamped; the range is applied when it is read back. A record that is not an
// object is replaced by an empty one first, here and in the other setters, because a text key can
// be set only on an object.
void UserInfoRecord::setNumber(std::string_view key, std::int64_t value) {
    if (!record.is_object()) record = Json::object();
    record[std::string(key)] = value;
}

// Numbers are turned into text, so a name sent as 7 reads as "7"; booleans, null and nested values
// give the empty text.
std::string UserInfoRecord::text(std::string_view key) const {
    const Json& value = field(key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number()) return core::numberText(value.get<double>());
    return "";
}

void UserInfoRecord::setText(std::string_view key, const std::string& value) {
    if (!record.is_object()) record = Json::object();
    record[std::string(key)] = value;
}

// Only the exact texts "1" and "true" count as yes, so "TRUE" and "yes" are false; for numbers
// anything but zero is true.
bool UserInfoRecord::flag(std::string_view key) const {
    const Json& value = field(key);
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) return value == "1" || value == "true";
    return false;
}

void UserInfoRecord::setFlag(std::string_view key, bool value) {
    if (!record.is_object()) record = Json::object();
    record[std::string(key)] = value;
}

// Read apart from the whole-number fields so that the fraction survives; no range is applied.
double UserInfoRecord::rmb() const { return jsonNumber(field("rmb")).value_or(0); }

void UserInfoRecord::setRmb(double value) {
    if (!record.is_object()) record = Json::object();
    record["rmb"] = value;
}

// A key that is not a whole number is dropped, but a count that cannot be read keeps its entry
// with 0. Keys that read as the same number, such as "3" and "3.0", share one entry and the later
// one wins.
std::map<std::int64_t, std::int64_t> UserInfoRecord::idCountMap(std::string_view key) const {
    std::map<std::int64_t, std::int64_t> counts;
    const Json& map = field(key);
    if (!map.is_object()) return counts;
    for (const auto& [id, count] : map.items()) {
        const std::optional<std::int64_t> whole = parseWhole(id);
        if (whole) counts[*whole] = jsonWhole(count).value_or(0);
    }
    return boundedMap("UserInfo." + std::string(key), std::move(counts), kCountRange);
}

// Finds the key by the plain decimal text that setIdCount writes, without building the whole map.
// An absent id and an unreadable count both give 0.
std::int64_t UserInfoRecord::idCount(std::string_view key, std::int64_t id) const {
    const Json& map = field(key);
    if (!map.is_object()) return 0;
    const auto found = map.find(std::to_string(id));
    if (found == map.end()) return 0;
    return bounded("UserInfo." + std::string(key) + " " + std::to_string(id),
                   jsonWhole(*found).value_or(0), kCountRange);
}

// Creates the inner map when it is missing or not an object. A count of 0 is stored as an entry
// and does not remove the id.
void UserInfoRecord::setIdCount(std::string_view key, std::int64_t id, std::int64_t count) {
    if (!record.is_object()) record = Json::object();
    Json& map = record[std::string(key)];
    if (!map.is_object()) map = Json::object();
    map[std::to_string(id)] = count;
}

// Ids that are not in `counts` disappear, as the new object takes the place of the old one.
void UserInfoRecord::setIdCountMap(std::string_view key,
                                   const std::map<std::int64_t, std::int64_t>& counts) {
    if (!record.is_object()) record = Json::object();
    Json map = Json::object();
    for (const auto& [id, count] : counts) map[std::to_string(id)] = count;
    record[std::string(key)] = std::move(map);
}

// The ids stay texts, so no key is dropped here, unlike in idCountMap.
std::map<std::string, std::int64_t> UserInfoRecord::inviteList() const {
    std::map<std::string, std::int64_t> counts;
    const Json& map = field("inviteList");
    if (!map.is_object()) return counts;
    for (const auto& [id, count] : map.items())
        counts[id] =
            bounded("UserInfo.inviteList " + id, jsonWhole(count).value_or(0), kCountRange);
    return counts;
}

// ---- Ranges ------------------------------------------------------------------------------------

wholeRange rangeOf(std::string_view key) {
// Each entry of the header's table becomes one comparison, for gold `if (key == "gold") return
// kAmountRange;`. A field added to that table gets its range here without a change to this
// function.
#define TAVO_RANGE_OF(name, Name, range) \
    if (key == #name) return range;
    TAVO_USERINFO_NUMBERS(TAVO_RANGE_OF)
#undef TAVO_RANGE_OF
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    return {-exact, exact};
}

// Both ends belong to the range. With kCountRange, 1200000000 becomes 1000000000 and -3 becomes 0,
// each with a printed line.
std::int64_t bounded(std::string_view what, std::int64_t value, wholeRange range) {
    if (value >= range.low && value <= range.high) return value;
    const std::int64_t kept = value < range.low ? range.low : range.high;
    core::print(std::string(what) + ": " + std::to_string(value) + " lies outside " +
                std::to_string(range.low) + " to " + std::to_string(range.high) + "; " +
                std::to_string(kept) + " is used");
    return kept;
}

// Works on its own copy of the map; entries are clamped in place and none is dropped.
std::map<std::int64_t, std::int64_t> boundedMap(std::string_view what,
                                                std::map<std::int64_t, std::int64_t> values,
                                                wholeRange range) {
    for (auto& [id, value] : values)
        value = bounded(std::string(what) + " " + std::to_string(id), value, range);
    return values;
}

namespace {

// One count of a held map (a number, or a text holding one): whole numbers from 0 to kHeldMax,
// fractions rounded down.
std::int64_t heldCount(const std::string& where, const Json& value) {
    // JSON integers go straight into `whole`; floats and texts go through `number` and are turned
    // into a whole number below.
    std::optional<double> number;
    std::optional<std::int64_t> whole;
    if (value.is_number_unsigned()) {
        const std::uint64_t exact = value.get<std::uint64_t>();
        // kHeldMax + 1 merely marks "too large", so that the bound test at the end prints and
        // clamps it. Casting a huge unsigned value directly could turn it negative and end as 0
        // instead.
        whole = exact > static_cast<std::uint64_t>(kHeldMax) ? kHeldMax + 1
                                                             : static_cast<std::int64_t>(exact);
    } else if (value.is_number_integer()) {
        whole = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        number = parseNumber(value.get_ref<const std::string&>());
    }
    // Rounding down comes before the sign and bound tests: 3.9 counts as 3, -0.5 becomes -1 and
    // ends as 0 with a message, and 1000000.5 is already above the bound. A NaN leaves `whole`
    // empty and is reported as not a number.
    if (!whole && number && !std::isnan(*number)) {
        // Beyond the bound a double is compared, not converted: 1e300 does not fit an int64.
        whole = *number > static_cast<double>(kHeldMax) ? kHeldMax + 1
                                                        : static_cast<std::int64_t>(std::floor(*number));
    }
    if (!whole) {
        core::print(where + ": count is not a number, 0 is used", value);
        return 0;
    }
    if (*whole < 0) {
        core::print(where + ": count " + value.dump() + " is negative, 0 is used");
        return 0;
    }
    if (*whole > kHeldMax) {
        core::print(where + ": count " + value.dump() + " is above " + std::to_string(kHeldMax) +
                    ", " + std::to_string(kHeldMax) + " is used");
        return kHeldMax;
    }
    return *whole;
}

}  // namespace

// A bad key loses its entry, while a bad count keeps the entry with a corrected value from
// heldCount.
std::map<std::int64_t, std::int64_t> heldCounts(std::string_view what, const Json& received) {
    std::map<std::int64_t, std::int64_t> counts;
    if (!received.is_object()) {
        if (!received.is_null()) core::print(std::string(what) + ": not a map, empty", received);
        return counts;
    }
    for (const auto& [key, value] : received.items()) {
        const std::optional<std::int64_t> id = parseWhole(key);
        if (!id) {
            core::print(std::string(what) + ": key " + key + " is not a whole number, left out");
            continue;
        }
        counts[*id] = heldCount(std::string(what) + " " + key, value);
    }
    return counts;
}

// ---- The record --------------------------------------------------------------------------------

UserData& data() {
    // Created at the first call and the same object from then on. reset() exchanges its contents,
    // not the object, so a reference to the record itself stays good.
    static UserData instance;
    return instance;
}

bool initUserData(std::int64_t loginCharId) {
    UserData& user = data();
    user.privateMessageList.clear();
    user.privateMessageListAche.clear();
    user.announceList.clear();
    user.announceListAche.clear();
    user.offlineMessage.reset();
    user.allMessageList.clear();
    user.allMessageListAche.clear();
    user.guestList.clear();
    user.messageId.reset();
    user.myClubInfo.reset();

    bool ok = loadSortSetting(user);
    // Locks of earlier logins of this character in this run stay; another character's go.
    if (user.badgeLockOwner != loginCharId) user.badgeLockHash.clear();
    // Set only after the comparison above, which needs the previous owner. From here on
    // storeBadgeLock writes under this character.
    user.badgeLockOwner = loginCharId;
    // The load stands left of `&& ok` on purpose: the other way round, an earlier failure would
    // skip it.
    ok = loadBadgeLocks(user.badgeLockHash, loginCharId) && ok;
    ok = loadClubPm(user, loginCharId) && ok;
    // loadIdSet only adds, so the looks of the previous login have to go first.
    user.albumLook.clear();
    ok = loadIdSet("AlbumLook", user.albumLook) && ok;
    return ok;
}

void appendMessage(Json line) {
    std::vector<Json>& list = data().messageList;
    list.push_back(std::move(line));
    // Drops the whole surplus from the front: at 51 lines one goes. The size test is also what
    // keeps end() minus 50 inside the list.
    if (list.size() > kMessageLength)
        list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(kMessageLength));
}

std::string describe(const GameTable& table) {
    // Works on a copy, so the table's own record is not changed. The typed id and gameType
    // overwrite whatever the row held under those names.
    Json shown = table.record.is_object() ? table.record : Json::object();
    shown["id"] = table.id;
    shown["gameType"] = table.gameType;
    // Only a mark shows that a password is set; its text must not get into the output.
    if (!table.psw.empty()) shown["psw"] = "<redacted>";
    return shown.dump();
}

bool storeBadgeLock(std::int64_t badgeId, bool locked) {
    // The owner is the character of the last initUserData, so a call before any login would store
    // the lock under 0.
    const std::int64_t owner = data().badgeLockOwner;
    if (locked)
        return db::exec(db::fDB(), "INSERT INTO BadgeLock (id, charId) VALUES (?, ?)",
                        {badgeId, owner});
    // An unowned row of an older file goes with the owner's unlock.
    return db::exec(db::fDB(),
                    "DELETE FROM BadgeLock WHERE id = ? AND (charId = ? OR charId IS NULL)",
                    {badgeId, owner});
}

bool insertClubPm(const ClubPrivateMessage& message) {
    ClubPrivateMessage kept = message;
    // The row id is assigned by the database and is not read back, so the copy in memory carries
    // none, whatever the caller passed.
    kept.id.reset();
    // Added to memory before the insert, so the line can be shown even when the statement fails.
    data().clubPmList[message.roomId].push_back(kept);
    return db::exec(
        db::fDB(),
        "INSERT INTO ClubPmCache (roomId, charId, charName, targetCharId, "
        "targetCharName, context, time, vipExp) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {std::to_string(message.roomId), std::to_string(message.charId), message.charName,
         std::to_string(message.targetCharId), message.targetCharName, message.context,
         core::numberText(message.time), std::to_string(message.vipExp)});
}

// Role lookups by either key.
Json* roleByCharId(std::int64_t charId) {
    // The pointer leads into the map itself, so changes through it change the held role. It stays
    // good while other roles come and go, until this entry is removed or the record is reset.
    const auto found = data().RoleList.find(charId);
    return found == data().RoleList.end() ? nullptr : &found->second;
}

// RoleList is not keyed by this id, so every role may be looked at; the first match in charId
// order wins.
Json* roleById(std::int64_t id) {
    for (auto& [charId, role] : data().RoleList) {
        if (!role.is_object()) continue;
        const auto it = role.find("id");
        // A record id that is not a whole number gives an empty optional, which never equals `id`.
        if (it != role.end() && common::template_::wholeNumber(*it) == id) return &role;
    }
    return nullptr;
}

void reset() {
    // Swapped with a named fresh record: assigning a temporary made the optimiser warn that parts
    // of it might be read unset.
    UserData fresh;
    // The old contents end up in `fresh` and are destroyed on return, so pointers into the old
    // collections, such as those from roleById, must not be used afterwards.
    std::swap(data(), fresh);
}

TAVO_RESET(reset);

}  // namespace logic::userdata
