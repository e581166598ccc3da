// The badge templates: one row per badge (card) kind, keyed by template id, read through the data
// root as "badge". Here too: the kind and element codes and the picture names they give, the
// decoders of `growID`, `passive` and `chapter`, the creation-from-crystals list and the hub's
// count of badges that can be created, and the awakenings still open along a `nextBadge` chain
// with the stars they give. The table is never written. Its load check refuses a `growID` that is
// not two whole numbers and a `nextBadge` that names no row or leads round a cycle.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::badge {

// The table's fields in position order.
const Schema& schema();

// Kinds (`badgeType`).
inline constexpr int64_t typeTeam = 1;        // may stand in a team
inline constexpr int64_t typeStrengthen = 2;  // strengthening material
inline constexpr int64_t typeAwaken = 3;      // awakening material

// Elements (`factions`); the magic stones and room tasks use the same codes.
inline constexpr int64_t water = 1;
inline constexpr int64_t fire = 2;
inline constexpr int64_t wood = 3;
inline constexpr int64_t thunder = 4;
// The frame number readers use for equipment, which has no element.
inline constexpr int64_t equipmentFrame = 5;

// "水", "火", "木", "雷"; "" for another code.
std::string elementName(int64_t factions);
// "shui", "huo", "mu", "lei"; "" for another code.
std::string elementStem(int64_t factions);
// "Image/huanshenkuang<code>.png" (5 for equipment), "Image/icon_nature_<code>.png",
// "dispel/<stem>.png" ("" for an unknown element).
std::string elementFrame(int64_t factions);
std::string elementMark(int64_t factions);
std::string dispelMark(int64_t factions);
// The star frame "Image/icon_charm_<quality>.png".
std::string qualityFrame(int64_t quality);
// The round icon "Image/icon_circle_<img>.png" and the full figure "Image/icon_npc_<img>.png"; the
// text of `img` is kept as it is, so "002" and "1037" name different files.
std::string circleIcon(const templateRow& badge);
std::string figureImage(const templateRow& badge);

// `growID`: the level cap before limit breaks and the growth line.
struct growId {
    int64_t cap = 0;
    int64_t line = 0;
    bool operator==(const growId&) const = default;
};
std::optional<growId> decodeGrowId(std::string_view text, std::string* why = nullptr);
// The row's `growID`; a fault names the row (printed).
std::optional<growId> growIdOf(const templateRow& badge, std::string* error = nullptr);

// The fields a badge fighter's set-up reads (its level, attributes, skill, look and passive),
// decoded from the row at its first use: read by field name, they were most of a fighter's
// set-up. Every value is what the named reading gives (`text`, `integer`, `number`).
struct setUpFields {
    std::string name;  // text("name")
    std::string img;   // text("img")
    std::string res;   // text("res")
    int64_t factions = 0;
    int64_t hurtAnimId = 0;
    int64_t hurtAnimId2 = 0;
    int64_t skillHurtAnimId = 0;
    int64_t skillHurtAnimId2 = 0;
    int64_t animId = 0;
    int64_t skill = 0;   // integer("skill")
    int64_t skill2 = 0;  // integer("skill2")
    std::string passive;  // text("passive")
    // decodeGrowId of text("growID"); nothing when it does not decode, and `growFault` says why.
    std::optional<growId> grow;
    std::string growFault;
    double expchange = 0;  // number("expchange")
    double shp = 0, satk = 0, sdef = 0;
    int64_t atkAddLimit = 0, defAddLimit = 0, hpAddLimit = 0;
};
const setUpFields& setUpFieldsOf(const templateRow& badge);

// `passive`: one passive id, or "" for none. A text that is not a whole number is printed and
// gives none.
std::optional<int64_t> passiveOf(const templateRow& badge);
// `chapter`: battle chapter ids joined by ","; a piece that is not a whole number is printed and
// skipped.
std::vector<int64_t> chaptersOf(const templateRow& badge);

// The cap of one strengthening bonus: floor(limit * (1 + 0.2 * limitBreak)), in double precision,
// so a limit of 180 at two breaks gives 251.
int64_t strengtheningCap(int64_t limit, int64_t limitBreak);

// One row of the creation-from-crystals list: the crystals held of it and its `fragment`.
struct creatable {
    const templateRow* badge = nullptr;
    int64_t held = 0;
    int64_t need = 0;
    std::string text;  // held + ":" + need
};
// Crystals held, by badge template id (the player's `FragmentList`).
using crystalList = std::map<int64_t, int64_t>;
// The list takes
// team badges with a body (`animId` > 0), a crystal price (`fragment` not 0) and not hidden, in
// id order; element 0 takes every element, another code only its own.
std::vector<creatable> creationList(const Table& badges, const crystalList& fragmentList,
                                    int64_t element = 0);
// The hub's count: over the crystals held, held / `fragment` rounded down for rows whose
// `fragment` is not 0. Crystals of a template without a row count nothing.
int64_t creatableCount(const Table& badges, const crystalList& fragmentList);

// The awakenings still open: the length of the `nextBadge` chain, followed while the named row
// exists. A chain that comes back to an id it passed stops there (printed); the load check
// refuses such a table.
int64_t awakeningsLeft(const Table& badges, const templateRow& badge);
// Stars shown: `quality` lit out of `quality` + the awakenings left.
struct stars {
    int64_t lit = 0;
    int64_t total = 0;
    bool operator==(const stars&) const = default;
};
stars starsOf(const Table& badges, const templateRow& badge);

// Strengthening previews: what one material badge fed into a main badge promises. The game server
// decides the real outcome; these only fill the workshop's labels.

// The chance in percent that `material` gives one limit break of `target` (holding `breaks`): 0
// unless both share a non-zero `groupId` and the target has fewer than 5 breaks; 100 when the
// material's quality is at least the target's, else 100 - 25 per star short, at least 20.
int64_t limitBreakChance(const templateRow& target, int64_t breaks, const templateRow& material);
// The experience one consumed badge gives: (its own experience * 0.8 + its `exp`) * 1.3 when its
// element equals the target's, * 1 otherwise. Not rounded: the preview floors the sum.
double materialExp(const templateRow& target, const templateRow& material, int64_t materialOwnExp);
// The chance in percent that `material` raises the skill of `target` at total skill level
// `skillLv` by one: 0 without both first skills or with the current skill at its limit; the
// material's `skillPercent` when above 0; with the same skill group as the target's first skill
// (or `skillPercent` -1) the skill-upgrade table's chance for the current skill's level.
int64_t skillChance(const templateRow& target, int64_t skillLv, const templateRow& material);
// What the main badge stands at when a material is priced.
struct mainState {
    int64_t breaks = 0;   // `limitBreak`
    int64_t skillLv = 0;  // total skill level
    int64_t level = 0;    // level with its own breaks
};
// The gold one material costs: 5000 per star in the same limit-break group (fewer than 5 breaks);
// else 500 per star + 1000 per level of the skill shown while the skill can still rise (same skill
// group or a `skillPercent`); else 5000 + 2000 per star for a bonus giver; else 1000 per main
// level + 800 per material level below the cap, 10000 + 600 per star at it.
int64_t materialGold(const templateRow& target, const mainState& main, const templateRow& material,
                     int64_t materialLevel);

}  // namespace common::template_::data::badge
