// The growth lines of badges, monsters, materials and roles, read through the data root as
// "growUp": per-step attack, defence and HP, the growth function and, on badge lines, the badges
// an awakening consumes. Here too: the awakening claim, which matches the line's `evolution`
// entries to the badges a caller offers. The load check refuses a table whose role search could
// go wrong (not exactly one line per personality 1 to 5, a personality on a type-1 line) and a
// growth function that does not exist or lacks its three numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::growUp {

// The table's fields in position order.
const Schema& schema();

// `evolution`: badge template ids joined by ","; a piece that is not a whole number is printed and
// skipped.
std::vector<int64_t> evolutionOf(const templateRow& line);

// A badge offered to an awakening: its own id, its template, and whether it is away exploring.
struct offeredBadge {
    int64_t id = 0;
    int64_t tid = 0;
    bool exploring = false;
};
// The claim: each `evolution` entry in order takes the first offered badge of its template that
// is not the badge awakened, not exploring and not taken by an earlier entry. taken holds the ids
// taken; unmatched the templates of the entries left without a badge, in order.
struct claim {
    std::vector<int64_t> taken;
    std::vector<int64_t> unmatched;
};
claim claimAwakening(const templateRow& line, const std::vector<offeredBadge>& offered,
                     int64_t awakenedId);

// The fields a fighter's set-up reads from its growth line, decoded at the line's first use and
// kept beside it (every value is what the named reading gives).
struct lineFields {
    double hpBase = 0;   // number("hpbase")
    double atkBase = 0;  // number("atkbase")
    double defBase = 0;  // number("defbase")
    // "func" followed by the `func` field: its whole number when it holds one, else its text.
    std::string functionName;
    std::string functionBase;  // text("funcBase")
};
const lineFields& lineFieldsOf(const templateRow& line);

}  // namespace common::template_::data::growUp
