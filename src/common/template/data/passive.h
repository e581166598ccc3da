// The passive skill table: one row per level of each lasting effect that a fighter carries into a
// battle (badge talents, equipment, monsters, goddesses' wishes). Rows are read through the data
// root as "passive". Here too: the record of an installed passive, where a passive is installed
// (its target class), which fighters a team-list entry reaches, the combination of several
// passives of one property by `type`, and the decoders of the two-number and kind-list values.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/template/loader.h"
#include "common/template/rowStack.h"

namespace common::template_::data::passive {

// The table's fields in position order.
const Schema& schema();

// Target classes (`targetClass`).
inline constexpr int64_t classBattleWide = -1;
inline constexpr int64_t classOwner = 0;
inline constexpr int64_t classTeamOfElement = 1;
inline constexpr int64_t classTeam = 2;
inline constexpr int64_t classOpponents = 3;

// The lists a battle keeps passives in.
enum class passiveList { none, battleWide, owner, team, opponents };

// One installed passive.
struct passiveInstance {
    const templateRow* row = nullptr;
    int64_t owner = 0;        // the owner's fighter id
    bool tagged = false;      // a class-1 entry reaches only the teammates of `element`
    int64_t element = 0;      // for a goddess's class-1 passive, 0 reaches every element
    int64_t lastApplied = 1;  // `roundBuff`: the round of its last application
    std::vector<int64_t> roleList;  // `roundBuff`: the ids of the fighters its second buff goes to
};

// Where a passive goes when its owner's passives are installed (steps 1-3 of installation):
//   - an element-bound passive (`effectNature` not 0) works only for a goddess: list none;
//   - a goddess's class-0 passive installs nothing;
//   - a `roundBuff` passive goes to the owner's own list whatever its class;
//   - class -1 the battle-wide list, 0 the owner's, 1 the team's tagged with the owner's element
//     (a goddess: the passive's `effectNature`), 2 the team's untagged, 3 the opponents'.
struct placement {
    passiveList list = passiveList::none;
    bool tagged = false;
    int64_t element = 0;
    bool putsBuff1 = false;  // `buff1` goes on the owner (not for a goddess, not when skipped)
};
placement placePassive(const templateRow& passive, bool ownerIsGoddess, int64_t ownerElement);

// Whether a team-list entry reaches a fighter of this element.
bool reaches(const passiveInstance& entry, int64_t fighterElement);

// The combined value of several passives of one property in the order collected; the first one's
// type governs: 0 the highest level (the first among equal levels), 1 the sum, 2 compounded
// (largest whole, each further value v multiplies by (100 + v) / 100, rounded down at the end).
// Nothing for no passives or another type.
std::optional<double> combine(const std::vector<const templateRow*>& passivesOfProperty);
// The way of combining that a first passive of this type picks (as `combine` reads it).
rowStack::way wayOf(int64_t type);

// A two-number value "40;15": nothing unless exactly two numbers are there.
std::optional<std::pair<double, double>> decodePair(std::string_view propNum);

// The kinds of a `resistBuff` value "2,3".
std::vector<int64_t> decodeKinds(std::string_view propNum);

}  // namespace common::template_::data::passive
