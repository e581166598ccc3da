// The campaign points: waves, board weights, star conditions and rewards of each battle.
// Rows are read through the data root (common/template/gamedata.h) as "battlePoint". Here too:
// the decoders of the point's list texts (`monsterList`, `perference`, `bossList`, `linkPercent`,
// `starJudge`, `starReward`, the first-clear reward `stageRewardList`, `boosMonsterList`), the
// choice of the fixed group of a wave, the weighted draw of a wave's monsters, the point list of a
// chapter and the progress rules after a campaign battle. The campaign screens and the campaign
// battle call these; the table itself is never written.
//
// A text that does not decode gives nothing: the plain decoders say why, the row decoders name
// table, row and field ("battlePoint 12 monsterList: ...") and print it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::battlePoint {

// The table's fields in position order.
const Schema& schema();

// Id ranges the battle relies on: the main line, and the side points from here up (the VIP drop
// bonus applies only to these).
inline constexpr int64_t firstMainLine = 1;
inline constexpr int64_t lastMainLine = 157;
inline constexpr int64_t firstSidePoint = 1001;
inline constexpr int64_t guidedPoint = 1;  // run as the player's first, guided battle

// Drop rules (`dropType`).
inline constexpr int64_t dropEachInOrder = 0;  // every monster tries its entries in order
inline constexpr int64_t dropOnePerWave = 1;   // one roll, one ordinary monster per wave

// Codes of `stageRewardList` (also of `starReward`).
inline constexpr int64_t rewardGold = 1;
inline constexpr int64_t rewardCrystal = 2;
inline constexpr int64_t rewardBadge = 3;
inline constexpr int64_t rewardItem = 5;
inline constexpr int64_t rewardMagicStone = 6;
inline constexpr int64_t rewardEquip = 7;

// One monster of a wave: a row of the monster table with its levels and its gold cap.
struct monsterEntry {
    int64_t tid = 0;       // monster id
    int64_t lv = 0;        // level of the base attributes
    int64_t lv2 = 0;       // second level: (lv2 - 1) times the row's hp, atk, def on top
    int64_t limitGod = 0;  // the most gold the monster yields in the battle
    bool operator==(const monsterEntry&) const = default;
};

// One fixed group of `bossList`: the first wave it may enter and its monsters.
struct bossGroup {
    int64_t time = 0;
    std::vector<monsterEntry> monsters;
};

// One star condition: a battle counter and its limit.
struct starCondition {
    int64_t counter = 0;
    int64_t limit = 0;
    bool operator==(const starCondition&) const = default;
};

// One reward entry. count is the third field where one is written; without it 1 for a badge, an
// item, magic stones or equipment, and 0 for gold and magic crystals (their amount is value).
struct rewardEntry {
    int64_t code = 0;
    int64_t value = 0;
    int64_t count = 0;
    bool operator==(const rewardEntry&) const = default;
};

// "1,1,1,106|2,1,1,106": entries of four whole numbers, or of three without the gold cap (0).
std::optional<std::vector<monsterEntry>> decodeMonsterList(std::string_view text,
                                                           std::string* why = nullptr);
// "1000;1000;400": one weight per entry of a list of entryCount; an entry without a weight counts
// 1 and weights beyond the entries are ignored ("1000;" is one weight). A weight below 0, or
// weights that add up past 2^53 (no draw could reach them, and their sum would overflow), do not
// decode.
std::optional<std::vector<int64_t>> decodePerference(std::string_view text, std::size_t entryCount,
                                                     std::string* why = nullptr);
// "1,4,a,b,c,d,...|2,1,a,b,c,d": groups of the wave number, the count n and n entries of four
// numbers, 2 + 4 x n numbers in all; "" is no group.
std::optional<std::vector<bossGroup>> decodeBossList(std::string_view text,
                                                     std::string* why = nullptr);
// "15,15,20,15,13": exactly five weights, for tile kinds 1 to 5.
std::optional<std::array<double, 5>> decodeLinkPercent(std::string_view text,
                                                       std::string* why = nullptr);
// "19,50;20,10": conditions of a counter id and a limit.
std::optional<std::vector<starCondition>> decodeStarJudge(std::string_view text,
                                                          std::string* why = nullptr);
// "1,500|5,501": entries of a code, a value and an optional count, joined by "|", under the codes
// of `stageRewardList`.
std::optional<std::vector<rewardEntry>> decodeStarReward(std::string_view text,
                                                         std::string* why = nullptr);
// "1,1000;3,1001;7,501,2": the first-clear reward, entries joined by ";"; codes 6 and 7 carry a
// count. Codes other than 1, 2, 3, 5, 6, 7 do not decode.
std::optional<std::vector<rewardEntry>> decodeStageRewardList(std::string_view text,
                                                              std::string* why = nullptr);
// "26" or "": monster ids joined by ",".
std::optional<std::set<int64_t>> decodeBossMonsterList(std::string_view text,
                                                       std::string* why = nullptr);

// Everything a campaign battle and the point screens decode from a row.
struct pointData {
    std::vector<monsterEntry> monsterList;
    std::vector<int64_t> perference;  // one weight per monsterList entry
    int64_t perferenceTotal = 0;
    std::vector<bossGroup> bossList;
    std::array<double, 5> linkPercent{};
    std::vector<starCondition> starJudge;
    std::vector<rewardEntry> starReward;
    std::vector<rewardEntry> reward;
    std::set<int64_t> boosMonsterList;
    // The plain fields a battle's start reads, as `integer` and `text` give them.
    int64_t process = 0;
    int64_t dropType = 0;
    int64_t startPlot = 0;
    int64_t endPlot = 0;
    std::string normalBgm;
    std::string bossBgm;
    std::string sceneMap;
};
// Decodes every list text of the row; on the first fault nothing, with the error naming the row
// and the field (printed). A `starReward` whose count differs from the conditions' is a fault.
std::optional<pointData> decodePoint(const templateRow& point, std::string* error = nullptr);
// The same decoded once and kept beside the row (made again after the row's `set`): every
// campaign battle reads its stage. A row that does not decode is decoded, and its fault printed,
// at each ask, and gives nothing.
const pointData* pointDataOf(const templateRow& point, std::string* error = nullptr);

// The fixed group of a wave: the first group, in list order, not yet used and whose `time` is at
// most the wave number (waves count from 1). It is marked used. Nothing when none is due: the
// wave is drawn from `monsterList`. used grows to the groups' count.
std::optional<std::size_t> takeBossGroup(const std::vector<bossGroup>& groups,
                                         std::vector<bool>& used, int64_t wave);
// The same rule over any list of groups, without marking: `timeOf(group)` its time, `usedOf(i)`
// whether the group at i was used (the battle keeps both in its stage's own groups).
template <class Groups, class TimeOf, class UsedOf>
std::optional<std::size_t> dueBossGroup(const Groups& groups, int64_t wave, TimeOf timeOf,
                                        UsedOf usedOf) {
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (!usedOf(i) && timeOf(groups[i]) <= wave) return i;
    return std::nullopt;
}
// The last group is the boss group; its arrival is announced when it enters as the first or as
// the last wave (the music then switches to `bossBgm`).
bool announcesBoss(const std::vector<bossGroup>& groups, std::size_t group, int64_t wave,
                   int64_t process);

// The entry of a weighted draw r in 1..sum of weights: walk the weights in order subtracting
// each from r and take the first at which r reaches 0 or below. Nothing for no entries.
std::optional<std::size_t> pickByWeight(const std::vector<int64_t>& weights, int64_t r);

// The music and background files of a point: "bgm_02.mp3", "bgm_06.mp3", "battle/map1.jpg".
std::string normalBgmFile(const templateRow& point);
std::string bossBgmFile(const templateRow& point);
std::string sceneMapFile(const templateRow& point);

// Stamina that entering costs; halved while a campaign bonus of kind 2 applies to the point.
int64_t staminaCost(const templateRow& point, bool halved);

// The text of a gold or magic-crystal reward: "1000金币", "5魔晶石"; "" for other codes.
std::string amountText(const rewardEntry& entry);

// The stars a point shows: one for the clear and one per condition.
std::size_t starCount(const templateRow& point);
// Which conditions the player holds, from the text of "0" and "1" kept per point (`pveJudge`):
// one flag per condition; a missing or short text counts the rest as not met.
std::vector<bool> starsHeld(std::optional<std::string_view> judgeText, std::size_t conditions);

// The star text a point's entry hands to its judgement popup: "1" when the main-line progress
// (pvePointClear) reaches the point, else "0" (a limited point, whose id lies above the main line,
// never lights it), followed by the point's `pveJudge` text, or nine "0" without one.
std::string starText(int64_t pointId, int64_t pvePointClear,
                     std::optional<std::string_view> judgeText);
// The star row of a point's entry: one star for the clear and one per `starJudge` condition, or no
// star at all for a point without conditions. lit counts the "1" among the first count characters
// of the star text (a short text counts the rest unlit); the lit stars are drawn first. centres
// holds each star's x in a row 100 wide of stars 28 wide with equal gaps.
struct starLine {
    std::size_t count = 0;
    std::size_t lit = 0;
    std::vector<double> centres;
};
inline constexpr double kStarRowWidth = 100;
inline constexpr double kStarWidth = 28;
starLine starLineOf(const templateRow& point, int64_t pvePointClear,
                    std::optional<std::string_view> judgeText);

// The points of a chapter (rows whose `groupId` is its id), highest id first.
std::vector<const templateRow*> pointsOfChapter(int64_t chapterId);
std::size_t pointCount(int64_t chapterId);

// A chapter's point list. In a main-line chapter (type 1) a point is listed when its id is at most
// pvePointClear + 1, and the listed point above pvePointClear is the new one; in a chapter of
// another type a point is listed when its `perPoint` is 0 or a cleared point (pveClear).
struct listedPoint {
    const templateRow* row = nullptr;
    bool isNew = false;
};
// A chapter without a row lists nothing (printed).
std::vector<listedPoint> listPoints(int64_t chapterId, int64_t pvePointClear,
                                    const std::set<int64_t>& pveClear);

// The furthest main-line chapter: the largest `groupId` among the points whose id is at most
// pvePointClear + 1, at least 1.
int64_t furthestChapter(int64_t pvePointClear);

// The player's campaign progress that a battle moves.
struct campaignProgress {
    int64_t pvePointClear = 0;   // highest main-line point cleared
    int64_t pvePointBattle = 0;  // highest main-line point fought
    std::set<int64_t> pveClear;  // every point cleared
};
// After a campaign battle at pointId: in a main-line chapter pvePointBattle rises to the point,
// and after a win pvePointClear too; after a win in any chapter the point joins pveClear. A point
// without a row, or whose chapter has no row, changes nothing and is printed.
void afterBattle(campaignProgress& progress, int64_t pointId, bool won);

}  // namespace common::template_::data::battlePoint
