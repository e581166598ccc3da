// The rows of the equipment picker, computed from the counts: one row per wearable piece the player
// owns, an equipment's worn pieces first (one per badge wearing it in slot 1, by the badges'
// template ids), then its free ones. Only the runs of pieces are kept, not a record per piece, so a
// bag of a million pieces costs no more than one of three; a row is found by its position. The
// answers to the picker's requests change single rows in place (rows are never re-sorted while the
// picker is open). Also the requests each tap sends. Owns nothing; the picker holds its Rows.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/template/loader.h"
#include "logic/userdata.h"

namespace scene::equipRows {

// The pieces of one equipment: its positions first .. first + count - 1; the first
// wearers.size() of them are worn by those badges at opening.
struct Run {
    std::int64_t equipId = 0;
    std::int64_t first = 1;
    std::int64_t count = 0;
    std::vector<std::int64_t> wearers;  // badge ids
};

struct Rows {
    std::vector<Run> runs;  // by equipment id
    std::int64_t size = 0;
    // Rows whose wearer changed since opening, by position: the badge now wearing it, or none.
    std::map<std::int64_t, std::optional<std::int64_t>> changed;
    // The position of the row last sent in a badgeEquip request.
    std::optional<std::int64_t> toEquipIndex;
};

struct Row {
    std::int64_t index = 0;  // 1..size
    std::int64_t equipId = 0;
    std::optional<std::int64_t> badge;  // the wearer's badge id
};

// The equipment a badge record wears in slot 1 (slots are an object by slot number or a list from
// slot 1); none for an empty slot (absent or 0).
std::optional<std::int64_t> slotOne(const Json& badge);

// The rows of the bag: entries of equipment with a row in `equip` whose `group` is not 0 (materials
// are never listed; an id without a row is printed), with their wearers from the badges.
Rows build(const common::template_::Table* equip, const logic::userdata::IdCountMap& bag,
           const logic::userdata::IdRecordMap& badges);

// The row at a position, none outside 1..size.
std::optional<Row> at(const Rows& rows, std::int64_t index);

// "ON_BADGE_UNEQUIP_SUCCEED": the first row of that equipment worn by that badge becomes free.
// Gives the position changed.
std::optional<std::int64_t> takenOff(Rows& rows, std::int64_t equipId, std::int64_t badgeId);
// "ON_BADGE_EQUIP_SUCCEED": the remembered row shows the badge when it is that equipment's row and
// the badge is the one the request was for; the memory is then cleared. Gives the position changed.
std::optional<std::int64_t> putOn(Rows& rows, std::int64_t equipId, std::int64_t badgeId,
                                  std::int64_t equippingBadge);

// One request of a tap, sent back to back with the others.
struct Request {
    std::string name;  // "badgeUnEquip" or "badgeEquip"
    std::int64_t badge = 0;
    std::int64_t equip = 0;
    bool operator==(const Request&) const = default;
};
// A tap on a worn row's wearer group while equipping badge `equipping`: its own piece is taken
// off; another badge's piece is moved (taken off that badge, the badge's own piece taken off, then
// put on). A move remembers the row in toEquipIndex.
std::vector<Request> tapWearer(Rows& rows, const Row& row, std::int64_t equipping,
                               const logic::userdata::IdRecordMap& badges);
// A tap on a free row's equip button: the badge's own piece off first, then this one on.
std::vector<Request> tapEquip(Rows& rows, const Row& row, std::int64_t equipping,
                              const logic::userdata::IdRecordMap& badges);

}  // namespace scene::equipRows
