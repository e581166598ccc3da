// The animation timing table: the bodies of badge fighters, with the frame data that paces their
// runs, hits and skills, and the hit effects drawn over a struck fighter. Rows are read through the
// data root as "anim". Here too: the decoder of the hit-point lists and the times of a badge
// fighter that the battle builds from its body row. Every frame counts at 24 frames per second.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::anim {

// The table's fields in position order.
const Schema& schema();

inline constexpr double framesPerSecond = 24.0;

// Body rows (ids 1-45 and 997-999) carry frame data; effect rows (2001-2042, 3001-3011) do not.
bool isBodyRow(int64_t id);

// One point of a hit-point list (`atkPoint`, `skillPoint`).
struct hitPoint {
    double delay = 0;   // seconds after the previous point (after the movement's start: the first)
    int64_t count = 0;  // hits (attack) or damage applications (skill) landing here
    int64_t total = 0;  // running total of the counts so far
    bool rest = false;  // the last point: it takes all that remain, its total is unbounded
};

// Decodes "6,1|13,1|25": every part but the last a frame and a count, the last a bare frame, in
// rising frame order. Nothing when the text is empty, a piece is not a number, a count is below 0,
// the counts add up past 2^53 or the frames fall.
std::optional<std::vector<hitPoint>> decodePointList(std::string_view text);

// How many of `hits` land at each point: each point its count while hits remain, the last point
// all that remain.
std::vector<int64_t> landHits(std::span<const hitPoint> points, int64_t hits);

// The times of a badge fighter, in seconds, built from its body row when the fighter is created.
struct fighterTimes {
    double runTime = 0;        // the run to a target and back; 0 keeps the fighter in its place
    double hurtTime = 0;       // time in the hurt movement when struck
    double preAttackTime = 0;  // until the first hit of a normal attack
    double endAttackTime = 0;  // after the first hit until the attack movement ends
    double preSkillTime = 0;
    double endSkillTime = 0;
    int64_t skillReleaseNum = 1;
    // The row's own decoded lists, read in place: every fighter's set-up asks for them, and the
    // fighter keeps its own list made from them. They stand until the row is set again.
    std::span<const hitPoint> attackPoints;
    std::span<const hitPoint> skillPoints;
};

// The fields `timesOf` reads from an anim row, decoded at the row's first use and kept beside it
// (every value is what the named reading gives; a point list that does not decode is nothing).
struct bodyFields {
    double runFrame = 0;
    double hurtFrame = 0;
    double atkFrame = 0;
    double skillFrame = 0;
    int64_t skillReleaseNum = 1;
    std::optional<std::vector<hitPoint>> attackPoints;
    std::optional<std::vector<hitPoint>> skillPoints;
    std::string name;  // text("name")
};

// animationSpeed is the battle's speed factor (runs only); 0 or less counts as 1. A point list
// that does not decode is printed and counts as one point at frame 0.
fighterTimes timesOf(const templateRow& body, double animationSpeed = 1.0);

// The body row's `name`, as text("name") reads it: a badge fighter whose template names no
// animation takes its body row's at every set-up.
const std::string& bodyName(const templateRow& body);

}  // namespace common::template_::data::anim
