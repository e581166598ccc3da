/*
 * Turns rows of the battle point table into typed battle data and answers the questions a campaign
 * asks about them: which group a wave brings, what the star row shows, which points are open and
 * how progress moves. The list decoders split a text, check the numbers in it and hand back either
 * a complete result or nothing with a reason. decodePoint runs them over one row, and pointDataOf
 * keeps that result beside the row so that later asks skip the decoding. The listing and progress
 * functions look rows up in gamedata and work on progress values the caller passes in. Listing
 * depends on what afterBattle recorded: the highest cleared main-line id and the set of cleared
 * ids.
 */
#include "common/template/data/battlePoint.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "common/system/core.h"
#include "common/template/data/battleChapter.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::battlePoint {

const Schema& schema() {
    using enum FieldType;
    // Built on the first call and shared by later ones. The entries stand in the table's position
    // order, so a new field has to go at its own position.
    static const Schema table{"battlePoint",
                              {{"id", integer},        {"name", text},
                               {"perPoint", integer},  {"nextPoint", integer},
                               {"img", text},          {"sceneMap", text},
                               {"loss", integer},      {"process", integer},
                               {"monsterList", text},  {"bossList", text},
                               {"itemLv", integer},    {"eventList", integer},
                               {"giftList", integer},  {"startPlot", integer},
                               {"endPlot", integer},   {"gold", integer},
                               {"activeExp", integer}, {"reward", text},
                               {"groupId", integer},   {"linkPercent", text},
                               {"normalBgm", text},    {"bossBgm", text},
                               {"charm_exp", integer}, {"dear_exp", integer},
                               {"perference", text},   {"roleDear", integer},
                               {"dropType", integer},  {"vipExpAddForCoupe", integer},
                               {"basePoint", integer}, {"boosMonsterList", text},
                               {"starJudge", text},    {"starReward", text}}};
    return table;
}

namespace {

// Stores the text only when the caller gave a place for it. The false result is not used by the
// callers here, which return nullopt themselves.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

using listtext::countFault;
using listtext::entryWholes;
using listtext::inQuotes;

// The index counts from 0 and the message from 1, so index 0 reads "weight 1".
std::string weightFault(std::size_t index, std::string_view piece) {
    return "weight " + std::to_string(index + 1) + ": " + inQuotes(piece) + " is not a weight";
}

// Entries of `fewest` to `most` whole numbers each.
std::optional<std::vector<std::vector<int64_t>>> fixedEntries(std::string_view text,
                                                              char separator, std::size_t fewest,
                                                              std::size_t most, std::string* why) {
    std::vector<std::vector<int64_t>> entries;
    const std::vector<std::string> parts = listtext::split(text, separator);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The position goes along with the text so that a fault can name its entry; one bad entry
        // rejects the whole list.
        auto values = entryWholes(parts[i], i, why);
        if (!values) return std::nullopt;
        // After this check callers may index the first `fewest` values without testing the size
        // again.
        if (values->size() < fewest || values->size() > most) {
            // The "or" wording fits limits that are equal or one apart, as in the calls here: 3
            // and 4 give "3 or 4", 2 and 2 give "2".
            const std::string wanted = fewest == most ? std::to_string(most)
                                                      : std::to_string(fewest) + " or " +
                                                            std::to_string(most);
            fail(why, countFault(i, values->size(), wanted));
            return std::nullopt;
        }
        entries.push_back(std::move(*values));
    }
    return entries;
}

// Reward entries: a code, a value and a count when written; codes 6 and 7 must carry theirs
// where stockNeedsCount. Without a count a badge, an item or a stock entry counts one.
std::optional<std::vector<rewardEntry>> decodeRewards(std::string_view text, char separator,
                                                      bool stockNeedsCount, std::string* why) {
    const auto decoded = fixedEntries(text, separator, 2, 3, why);
    if (!decoded) return std::nullopt;
    std::vector<rewardEntry> entries;
    for (std::size_t i = 0; i < decoded->size(); ++i) {
        const std::vector<int64_t>& values = (*decoded)[i];
        // The first two values exist because fixedEntries demanded at least two. The count starts
        // at 1, is set to 0 below for gold and crystals, and a written third value replaces
        // either.
        rewardEntry entry{values[0], values[1], 1};
        switch (entry.code) {
            case rewardGold:
            case rewardCrystal:
                entry.count = 0;
                break;
            case rewardBadge:
            case rewardItem:
                break;
            case rewardMagicStone:
            case rewardEquip:
                // "7,501" stops here for the stage reward, while the star reward takes it with a
                // count of 1.
                if (stockNeedsCount && values.size() != 3) {
                    fail(why, countFault(i, values.size(), "3"));
                    return std::nullopt;
                }
                break;
            // An unlisted code such as 4 rejects the whole list rather than dropping the one
            // entry.
            default:
                fail(why, "entry " + std::to_string(i + 1) + ": unknown reward code " +
                              std::to_string(entry.code));
                return std::nullopt;
        }
        // Has to follow the switch, which would otherwise overwrite a count written for gold or
        // crystals: "1,500" gives count 0, "1,500,2" gives count 2.
        if (values.size() == 3) entry.count = values[2];
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

std::optional<std::vector<monsterEntry>> decodeMonsterList(std::string_view text,
                                                           std::string* why) {
    const auto entries = fixedEntries(text, '|', 3, 4, why);
    if (!entries) return std::nullopt;
    std::vector<monsterEntry> monsters;
    // A record without its gold cap yields no gold.
    for (const std::vector<int64_t>& v : *entries)
        monsters.push_back({v[0], v[1], v[2], v.size() == 4 ? v[3] : 0});
    return monsters;
}

std::optional<std::vector<int64_t>> decodePerference(std::string_view text, std::size_t entryCount,
                                                     std::string* why) {
    constexpr int64_t maxTotal = int64_t{1} << 53;
    // Starting from 1 everywhere gives entries without a weight their default: "5" for three
    // entries gives 5, 1, 1.
    std::vector<int64_t> weights(entryCount, 1);
    const std::vector<std::string> parts = listtext::split(text, ';');
    // Parts past entryCount are not even parsed, so unreadable text there does not make the
    // decoding fail.
    for (std::size_t i = 0; i < parts.size() && i < entryCount; ++i) {
        const std::optional<int64_t> weight = listtext::toWhole(parts[i]);
        if (!weight || *weight < 0) {
            fail(why, weightFault(i, parts[i]));
            return std::nullopt;
        }
        weights[i] = *weight;
    }
    int64_t total = 0;
    for (const int64_t weight : weights) {
        // Comparing with the room left avoids the overflow that adding first could cause. The
        // total never exceeds maxTotal, so the difference is not negative; a sum of exactly 2^53
        // still passes.
        if (weight > maxTotal - total) {
            fail(why, "the weights add up past 2^53");
            return std::nullopt;
        }
        total += weight;
    }
    return weights;
}

std::optional<std::vector<bossGroup>> decodeBossList(std::string_view text, std::string* why) {
    std::vector<bossGroup> groups;
    const std::vector<std::string> parts = listtext::split(text, '|');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto values = entryWholes(parts[i], i, why);
        if (!values) return std::nullopt;
        // The sign is tested before the cast, since a negative count would turn into a huge
        // unsigned one. An entry with only a wave number has no count and fails too.
        const bool counted = values->size() >= 2 && (*values)[1] >= 0;
        const std::size_t count = counted ? static_cast<std::size_t>((*values)[1]) : 0;
        // The declared count is matched against the numbers present, so that a huge count cannot
        // wrap the expected size round to the size the entry has.
        const std::size_t present = counted ? values->size() - 2 : 0;
        // "2,1,5,1,1,106" has four numbers after the count, one monster, and matches. With a
        // declared count of 2 the same numbers fail, and the message asks for 10. A count of 0
        // with nothing after it is a group without monsters.
        if (!counted || present % 4 != 0 || present / 4 != count) {
            // The product is worked out only when it fits in size_t; for a larger count the
            // message spells out the formula instead.
            const std::string wanted = !counted ? "2 + 4 x n"
                                       : count > (SIZE_MAX - 2) / 4
                                           ? "2 + 4 x " + std::to_string(count)
                                           : std::to_string(2 + 4 * count);
            fail(why, countFault(i, values->size(), wanted));
            return std::nullopt;
        }
        bossGroup group;
        group.time = (*values)[0];
        for (std::size_t j = 0; j < count; ++j) {
            // Monster 0 takes values 2 to 5, monster 1 values 6 to 9. The size check above keeps
            // the last index inside the entry.
            const std::size_t at = 2 + 4 * j;
            group.monsters.push_back(
                {(*values)[at], (*values)[at + 1], (*values)[at + 2], (*values)[at + 3]});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::optional<std::array<double, 5>> decodeLinkPercent(std::string_view text, std::string* why) {
    const std::vector<std::string> parts = listtext::split(text, ',');
    // Checked before the loop because the array has exactly five places to write to.
    if (parts.size() != 5) {
        fail(why, std::to_string(parts.size()) + " weights, 5 wanted");
        return std::nullopt;
    }
    std::array<double, 5> weights{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<double> weight = listtext::toNumber(parts[i]);
        // Weights here are doubles, so fractions are accepted, unlike in decodePerference; zero is
        // accepted in both.
        if (!weight || *weight < 0) {
            fail(why, weightFault(i, parts[i]));
            return std::nullopt;
        }
        weights[i] = *weight;
    }
    return weights;
}

std::optional<std::vector<starCondition>> decodeStarJudge(std::string_view text, std::string* why) {
    // Exactly two numbers per entry, which is what makes reading v[1] below valid.
    const auto entries = fixedEntries(text, ';', 2, 2, why);
    if (!entries) return std::nullopt;
    std::vector<starCondition> conditions;
    for (const std::vector<int64_t>& v : *entries) conditions.push_back({v[0], v[1]});
    return conditions;
}

std::optional<std::vector<rewardEntry>> decodeStarReward(std::string_view text, std::string* why) {
    // Passing false lets codes 6 and 7 go without a count; they then count one.
    return decodeRewards(text, '|', false, why);
}

std::optional<std::vector<rewardEntry>> decodeStageRewardList(std::string_view text,
                                                              std::string* why) {
    return decodeRewards(text, ';', true, why);
}

std::optional<std::set<int64_t>> decodeBossMonsterList(std::string_view text, std::string* why) {
    // The whole text is a single entry with no outer separator, hence index 0.
    const auto values = entryWholes(text, 0, why);
    if (!values) return std::nullopt;
    // The set drops repeated ids, so "26,26" gives one.
    return std::set<int64_t>(values->begin(), values->end());
}

// Stops at the first fault, so later faults in the same row stay unreported until that one is
// gone. Two fields depend on earlier ones: perference needs the length of monsterList, and
// starReward is compared with starJudge.
std::optional<pointData> decodePoint(const templateRow& point, std::string* error) {
    pointData decoded;
    std::string why;
    std::string_view field;
    // Captures by reference and reads field and why at the time of the call, so field must be set
    // before its decoder runs or the fault would name the previous field.
    auto failed = [&]() -> std::optional<pointData> {
        fieldFault("battlePoint", point, field, why, error);
        return std::nullopt;
    };

    field = "monsterList";
    auto monsters = decodeMonsterList(point.text(field), &why);
    if (!monsters) return failed();
    decoded.monsterList = std::move(*monsters);

    field = "perference";
    auto weights = decodePerference(point.text(field), decoded.monsterList.size(), &why);
    if (!weights) return failed();
    decoded.perference = std::move(*weights);
    // Cannot overflow, since decodePerference refuses weights that add up past 2^53. This total is
    // the upper end of the range a draw for pickByWeight should use.
    for (const int64_t weight : decoded.perference) decoded.perferenceTotal += weight;

    field = "bossList";
    auto groups = decodeBossList(point.text(field), &why);
    if (!groups) return failed();
    decoded.bossList = std::move(*groups);

    field = "linkPercent";
    auto link = decodeLinkPercent(point.text(field), &why);
    if (!link) return failed();
    decoded.linkPercent = *link;

    field = "starJudge";
    auto judge = decodeStarJudge(point.text(field), &why);
    if (!judge) return failed();
    decoded.starJudge = std::move(*judge);

    field = "starReward";
    auto stars = decodeStarReward(point.text(field), &why);
    if (!stars) return failed();
    // Conditions and rewards are paired by position, so differing counts are refused; field is
    // still "starReward", which is the name the fault carries.
    if (stars->size() != decoded.starJudge.size()) {
        why = std::to_string(stars->size()) + " entries for " +
              std::to_string(decoded.starJudge.size()) + " star conditions";
        return failed();
    }
    decoded.starReward = std::move(*stars);

    field = "reward";
    auto reward = decodeStageRewardList(point.text(field), &why);
    if (!reward) return failed();
    decoded.reward = std::move(*reward);

    field = "boosMonsterList";
    auto bosses = decodeBossMonsterList(point.text(field), &why);
    if (!bosses) return failed();
    decoded.boosMonsterList = std::move(*bosses);

    // The plain fields are copied last and have no failure path here.
    decoded.process = point.integer("process");
    decoded.dropType = point.integer("dropType");
    decoded.startPlot = point.integer("startPlot");
    decoded.endPlot = point.integer("endPlot");
    decoded.normalBgm = point.text("normalBgm");
    decoded.bossBgm = point.text("bossBgm");
    decoded.sceneMap = point.text("sceneMap");
    return decoded;
}

// The result is owned by the shared pointer kept in the row and only lent to the caller, so it
// should not be held across a change to that row. The row is const, yet its cache slot is filled
// here.
const pointData* pointDataOf(const templateRow& point, std::string* error) {
    if (!point.point) {
        std::optional<pointData> decoded = decodePoint(point, error);
        // Nothing is stored on failure, so the next ask decodes again.
        if (!decoded) return nullptr;
        point.point = std::make_shared<const pointData>(std::move(*decoded));
    }
    return point.point.get();
}

std::optional<std::size_t> takeBossGroup(const std::vector<bossGroup>& groups,
                                         std::vector<bool>& used, int64_t wave) {
    // Keeps the marks already made and adds unset ones, so a battle can start with an empty vector
    // and pass the same one for every wave.
    used.resize(groups.size(), false);
    // At most one group is taken per call. With two groups of time 1, wave 1 takes the first and
    // wave 2 the second; a group that was due earlier is not lost.
    const auto due = dueBossGroup(
        groups, wave, [](const bossGroup& group) { return group.time; },
        [&used](std::size_t i) { return static_cast<bool>(used[i]); });
    if (due) used[*due] = true;
    return due;
}

bool announcesBoss(const std::vector<bossGroup>& groups, std::size_t group, int64_t wave,
                   int64_t process) {
    // The empty test must come first: size() is unsigned, and size() - 1 would wrap for an empty
    // list. process is compared as the number of the last wave.
    return !groups.empty() && group == groups.size() - 1 && (wave == 1 || wave == process);
}

std::optional<std::size_t> pickByWeight(const std::vector<int64_t>& weights, int64_t r) {
    if (weights.empty()) return std::nullopt;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // With weights 1000, 1000, 400 a draw of 2001 falls to 1001, then 1, then -399 and picks
        // index 2, while 1000 reaches 0 at once and picks index 0. A draw of at least 1 walks past
        // a weight of 0.
        r -= weights[i];
        if (r <= 0) return i;
    }
    // A draw beyond the total (the caller's range was wrong) takes the last entry rather than
    // nothing, so that a wave is never left short.
    return weights.size() - 1;
}

std::string normalBgmFile(const templateRow& point) {
    // The field is read as text, which keeps a leading zero such as the one in "02".
    return "bgm_" + point.text("normalBgm") + ".mp3";
}
std::string bossBgmFile(const templateRow& point) {
    return "bgm_" + point.text("bossBgm") + ".mp3";
}
std::string sceneMapFile(const templateRow& point) {
    return "battle/map" + point.text("sceneMap") + ".jpg";
}

int64_t staminaCost(const templateRow& point, bool halved) {
    const int64_t loss = point.integer("loss");
    // Integer division drops the remainder: 7 becomes 3, and 1 becomes 0.
    return halved ? loss / 2 : loss;
}

std::string amountText(const rewardEntry& entry) {
    // The amount is in value; count is 0 for these two codes unless the text wrote one.
    if (entry.code == rewardGold) return std::to_string(entry.value) + "金币";
    if (entry.code == rewardCrystal) return std::to_string(entry.value) + "魔晶石";
    return "";
}

std::size_t starCount(const templateRow& point) {
    // Counts the parts without decoding them. A point without conditions still counts one star
    // here, whereas starLineOf shows none for it.
    return 1 + listtext::split(point.text("starJudge"), ';').size();
}

std::string starText(int64_t pointId, int64_t pvePointClear,
                     std::optional<std::string_view> judgeText) {
    // Point 12 with progress 15 and judge text "101" gives "1101": the clear star first, then the
    // conditions.
    std::string text = pvePointClear >= pointId ? "1" : "0";
    // The nine zeros stand in only when there is no text at all; a present but empty text adds
    // nothing.
    text += judgeText ? std::string(*judgeText) : std::string(9, '0');
    return text;
}

starLine starLineOf(const templateRow& point, int64_t pvePointClear,
                    std::optional<std::string_view> judgeText) {
    starLine line;
    const std::size_t conditions = listtext::split(point.text("starJudge"), ';').size();
    // The untouched line has count 0 and no centres.
    if (conditions == 0) return line;
    line.count = conditions + 1;
    const std::string text = starText(point.id(), pvePointClear, judgeText);
    // Bounded on both sides: the star text may be longer than the row, as with the nine filler
    // zeros, or shorter, which leaves the rest unlit.
    for (std::size_t i = 0; i < line.count && i < text.size(); ++i) {
        if (text[i] == '1') ++line.lit;
    }
    const double count = static_cast<double>(line.count);
    // There is one gap more than there are stars, as both ends of the row get one. Three stars
    // leave 16 to share among four gaps, so the gap is 4 and the centres are 18, 50 and 82.
    const double gap = (kStarRowWidth - count * kStarWidth) / (count + 1);
    for (std::size_t i = 1; i <= line.count; ++i) {
        const double at = static_cast<double>(i);
        line.centres.push_back(at * gap + (at - 0.5) * kStarWidth);
    }
    return line;
}

std::vector<bool> starsHeld(std::optional<std::string_view> judgeText, std::size_t conditions) {
    std::vector<bool> held(conditions, false);
    if (!judgeText) return held;
    // Character i belongs to condition i. The text must be the bare judge text; the result of
    // starText has the clear star in front and would shift every flag by one.
    for (std::size_t i = 0; i < conditions && i < judgeText->size(); ++i) {
        held[i] = (*judgeText)[i] == '1';
    }
    return held;
}

std::vector<const templateRow*> pointsOfChapter(int64_t chapterId) {
    std::vector<const templateRow*> points;
    const Table* table = gamedata::table("battlePoint");
    if (!table) return points;
    // Walking backwards gives the highest id first, the order listPoints passes on. The pointers
    // refer to rows inside the table and are not owned by the caller.
    for (auto it = table->data.rbegin(); it != table->data.rend(); ++it) {
        if (it->second.integer("groupId") == chapterId) points.push_back(&it->second);
    }
    return points;
}

// Scans the whole table on every call.
std::size_t pointCount(int64_t chapterId) { return pointsOfChapter(chapterId).size(); }

std::vector<listedPoint> listPoints(int64_t chapterId, int64_t pvePointClear,
                                    const std::set<int64_t>& pveClear) {
    std::vector<listedPoint> listed;
    const templateRow* chapter = gamedata::row("battleChapter", chapterId);
    if (!chapter) {
        common::system::core::print("battleChapter " + std::to_string(chapterId) +
                                    ": no such chapter");
        return listed;
    }
    const int64_t chapterType = chapter->integer("type");
    for (const templateRow* point : pointsOfChapter(chapterId)) {
        const int64_t id = point->id();
        if (chapterType == battleChapter::typeMainLine) {
            // With progress 5, point 6 is listed as new, and point 5 and those below as already
            // cleared.
            if (id <= pvePointClear + 1) listed.push_back({point, id > pvePointClear});
        } else {
            // Outside the main line a point opens through its predecessor in the cleared set,
            // whatever the main-line progress is, and is not marked new.
            const int64_t before = point->integer("perPoint");
            if (before == 0 || pveClear.count(before)) listed.push_back({point, false});
        }
    }
    return listed;
}

int64_t furthestChapter(int64_t pvePointClear) {
    // Also the answer when the table is missing or no point qualifies.
    int64_t furthest = 1;
    const Table* table = gamedata::table("battlePoint");
    if (!table) return furthest;
    for (const auto& [id, point] : table->data) {
        // The + 1 takes in the next point to fight, so clearing the last point of a chapter
        // already moves the result to the chapter holding the following id.
        if (id <= pvePointClear + 1) furthest = std::max(furthest, point.integer("groupId"));
    }
    return furthest;
}

void afterBattle(campaignProgress& progress, int64_t pointId, bool won) {
    const templateRow* point = gamedata::row("battlePoint", pointId);
    const templateRow* chapter =
        point ? gamedata::row("battleChapter", point->integer("groupId")) : nullptr;
    // A null chapter covers both a missing point and a missing chapter row; the message tells them
    // apart. Returning here leaves progress untouched.
    if (!chapter) {
        common::system::core::print("battlePoint " + std::to_string(pointId) +
                                    (point ? ": its chapter has no row" : ": no such point"));
        return;
    }
    if (chapter->integer("type") == battleChapter::typeMainLine) {
        // Moves after a defeat as well. Taking the maximum keeps a replay of an earlier point from
        // lowering progress: winning point 4 again at progress 10 leaves it at 10.
        progress.pvePointBattle = std::max(progress.pvePointBattle, pointId);
        if (won) progress.pvePointClear = std::max(progress.pvePointClear, pointId);
    }
    // Applies to chapters of any type; listPoints looks in this set to open the points that
    // follow. A repeated win changes nothing, as the set holds an id once.
    if (won) progress.pveClear.insert(pointId);
}

}  // namespace common::template_::data::battlePoint
