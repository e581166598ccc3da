/*
 * Turns badge records into the texts and numbers of a workshop panel, keeping no state between
 * calls. panelOf resolves the records to template rows, sums experience, gold and bonuses over the
 * materials, then hands the sums to small helpers: bonusGain for the room under a cap, and
 * breakGain or skillGain with levelLabels, depending on the view. awakeningPanelOf works from the
 * main record alone and shares the template lookup and the skill labels. Both return a default
 * Panel when the main badge has no row. fullBonusAlert, goldShort and successType stand apart from
 * the panels.
 */
#include "scene/badgeStrengPreview.h"

#include <algorithm>
#include <tuple>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/skill.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "scene/badgeRecord.h"
#include "scene/tool.h"

namespace scene::badgeStrengPreview {

namespace badge = common::template_::data::badge;

SkillGain skillGain(const Row& target, std::int64_t skillLv,
                    const std::vector<const Row*>& materials) {
    const std::int64_t highest = common::template_::data::skill::highestSkillLevel(target);
    SkillGain gain;
    for (const Row* material : materials) {
        if (!material) continue;
        // The chance is asked for at the raised level, so the order of the materials can change
        // the result.
        gain.percent += badge::skillChance(target, skillLv + gain.levels, *material);
        if (gain.percent >= 100) {
            gain.levels += gain.percent / 100;
            // Chances of 60 and 70 make 130: one sure level, and the next material starts again
            // from 0, not 30.
            gain.percent = 0;
            // With highest 10 and skillLv 9, a sum of 250 gives 2 levels, cut to 1. The inner max
            // keeps the count from going negative when skillLv is already above highest.
            gain.levels = std::min(gain.levels, std::max<std::int64_t>(highest - skillLv, 0));
        }
    }
    if (gain.levels > 0) {
        gain.text = "100% +" + std::to_string(gain.levels);
    } else if (gain.percent > 0 && skillLv < highest) {
        // Reached only without a sure level; a chance left over beside sure levels stays in
        // percent but is not put in the text.
        gain.text = std::to_string(gain.percent) + "% +1";
    }
    return gain;
}

// Example: 1 break and a sum of 160 give sure 1 and rest 60, so the text is "40% +1 60% +2" and
// most is 2.
BreakGain breakGain(std::int64_t breaks, std::int64_t chanceSum) {
    BreakGain gain;
    if (chanceSum <= 0 || breaks >= 5) return gain;
    gain.sure = chanceSum / 100;
    gain.rest = chanceSum - 100 * gain.sure;
    // At 4 breaks a sum of 160 would promise a possible sixth break; sure becomes 1 and rest 0,
    // giving "100% +1". Below this limit sure + 1 still fits within 5, so most never leads past
    // it.
    if (breaks + gain.sure >= 5) {
        gain.sure = 5 - breaks;
        gain.rest = 0;
    }
    const std::string sure = std::to_string(gain.sure);
    if (gain.rest > 0 && gain.sure > 0) {
        gain.text = std::to_string(100 - gain.rest) + "% +" + sure + " " +
                    std::to_string(gain.rest) + "% +" + std::to_string(gain.sure + 1);
    } else if (gain.rest > 0) {
        gain.text = std::to_string(gain.rest) + "% +1";
    } else {
        gain.text = "100% +" + sure;
    }
    gain.most = gain.rest > 0 ? gain.sure + 1 : gain.sure;
    return gain;
}

std::int64_t breakChanceSum(const Row& target, std::int64_t breaks,
                            const std::vector<const Row*>& materials) {
    std::int64_t sum = 0;
    for (const Row* material : materials) {
        if (material) sum += badge::limitBreakChance(target, breaks, *material);
    }
    return sum;
}

std::pair<std::string, std::string> levelLabels(std::int64_t oldLevel, std::int64_t newLevel,
                                                std::int64_t cap) {
    if (oldLevel >= cap) return {"MAX", "MAX"};
    return {std::to_string(oldLevel), newLevel >= cap ? "MAX" : std::to_string(newLevel)};
}

std::int64_t bonusGain(std::int64_t sum, std::int64_t current, std::int64_t cap) {
    // With a cap of 100, a sum of 10 on 95 gives 5, and on 120 gives 0.
    if (current + sum <= cap) return sum;
    return std::max<std::int64_t>(cap - current, 0);
}

std::string fullBonusAlert(const Bonuses& current, const Bonuses& caps,
                           const std::vector<const Row*>& materials) {
    for (const Row* material : materials) {
        if (!material) continue;
        const char* word = nullptr;
        // The cap test is part of each condition, so a material whose attack still has room goes
        // on to be tested for defence and then hit points.
        if (material->integer("atkAdd") > 0 && current.atk >= caps.atk) {
            word = "攻击";
        } else if (material->integer("defAdd") > 0 && current.def >= caps.def) {
            word = "防御";
        } else if (material->integer("hpAdd") > 0 && current.hp >= caps.hp) {
            word = "血量";
        }
        if (word) return std::string(word) + "属性已达到强化上限，请移除相关强化素材！";
    }
    return "";
}

std::optional<GoldShort> goldShort(std::int64_t needGold, std::int64_t gold,
                                   std::int64_t exchangesLeft) {
    if (needGold <= gold) return std::nullopt;
    if (exchangesLeft > 0) return GoldShort{"亲！您的金币好像不太够哦~是否需要兑换？", "兑换"};
    return GoldShort{"亲！您的金币好像不太够哦~多赚点后再来吧~", "打怪赚钱"};
}

namespace {


// The preview prints a badge it cannot find a template row for.
const Row* templateOf(const Json& record) {
    const Row* row = badgeRecord::templateOf(record);
    if (!row)
        common::system::core::print("badgeStreng: badge without a template row",
                                    badgeRecord::whole(record, "tid"));
    return row;
}

}  // namespace

namespace {

void showSkill(Panel& panel, const Row& target, std::int64_t skillLv) {
    if (const auto skill = common::template_::data::skill::badgeSkill(target, skillLv);
        skill && skill->skill) {
        panel.skillName = skill->skill->text("name");
        // The skill shown may be the badge's first or second one; comparing it with second picks
        // the level that belongs to it.
        const bool second = skill->second && skill->skill == skill->second;
        panel.skillLv = "Lv." + std::to_string(second ? skill->secondLevel : skill->firstLevel);
    }
}

}  // namespace

Panel awakeningPanelOf(const Json* main) {
    Panel panel;
    const Row* target = main ? templateOf(*main) : nullptr;
    if (!target) return panel;
    showSkill(panel, *target, badgeRecord::whole(*main, "skillLv"));
    const std::int64_t quality = target->integer("quality");
    const std::optional<badge::growId> grow = badge::growIdOf(*target);
    // A cap of 30 at quality 4 gives 30 x 2000 x 4 = 240000; without a grow entry the gold is 0.
    panel.gold = (grow ? grow->cap : 0) * 2000 * quality;
    const common::template_::Table* table = common::template_::gamedata::table("badge");
    const std::int64_t left = table ? badge::awakeningsLeft(*table, *target) : 0;
    // Both star strings use the same length, so they line up: quality 3 with 2 awakenings left
    // gives 5 for each.
    const int length = static_cast<int>(quality + left);
    panel.qualityOld = tool::getStarStr(static_cast<int>(quality), length);
    const Row* next = common::template_::gamedata::row("badge", target->integer("nextBadge"));
    panel.qualityNow =
        tool::getStarStr(static_cast<int>(next ? next->integer("quality") : 0), length);
    return panel;
}

Panel panelOf(int view, const Json* main, const std::vector<const Json*>& materials) {
    Panel panel;
    const Row* target = main ? templateOf(*main) : nullptr;
    if (!target) return panel;
    const Json& s = *main;
    // The clamp keeps a record's odd value from moving the level cap outside baseCap to baseCap +
    // 25.
    const std::int64_t breaks = std::clamp<std::int64_t>(badgeRecord::whole(s, "limitBreak"), 0, 5);
    const std::int64_t skillLv = badgeRecord::whole(s, "skillLv");
    const std::optional<badge::growId> grow = badge::growIdOf(*target);
    const std::int64_t baseCap = grow ? grow->cap : 0;
    const std::int64_t cap = baseCap + 5 * breaks;
    const logic::countLv::levelResult now = badgeRecord::levelOf(s);
    panel.breaks = breaks;

    showSkill(panel, *target, skillLv);

    std::vector<const Row*> rows;
    double exp = 0;
    std::int64_t atkSum = 0, defSum = 0, hpSum = 0;
    // Fixed before the loop: each material is priced against the main badge as it stands now, not
    // as earlier materials would leave it.
    const badge::mainState state{breaks, skillLv, now.lv};
    for (const Json* material : materials) {
        const Row* row = material ? templateOf(*material) : nullptr;
        if (!row) continue;
        rows.push_back(row);
        exp += badge::materialExp(*target, *row, badgeRecord::whole(*material, "exp"));
        panel.gold += badge::materialGold(*target, state, *row, badgeRecord::levelOf(*material).lv);
        atkSum += row->integer("atkAdd");
        defSum += row->integer("defAdd");
        hpSum += row->integer("hpAdd");
    }
    // Cut to a whole number once, after the loop, so fractions add up first: two shares of 10.5
    // would count as 21, not 20.
    panel.exp = static_cast<std::int64_t>(exp);

    // Caps depend on the breaks already held, so the same materials can add more to a badge with a
    // higher strengtheningCap.
    const auto gain = [&](std::int64_t sum, const char* current, const char* limit) {
        return bonusGain(sum, badgeRecord::whole(s, current),
                         badge::strengtheningCap(target->integer(limit), breaks));
    };
    const std::int64_t atkGain = gain(atkSum, "atkAdd", "atkAddLimit");
    const std::int64_t defGain = gain(defSum, "defAdd", "defAddLimit");
    const std::int64_t hpGain = gain(hpSum, "hpAdd", "hpAddLimit");

    // The same level rule as for now, with the materials' experience added; 30 into a span of 120
    // fills the bar to 25, and a span of 0 leaves it empty instead of dividing by zero.
    const logic::countLv::levelResult after = badgeRecord::levelOf(s, panel.exp);
    panel.expPercent =
        after.span > 0 ? static_cast<double>(after.into) / static_cast<double>(after.span) * 100
                       : 0;
    Json grown = s;
    grown["exp"] = badgeRecord::whole(s, "exp") + panel.exp;
    // The two records differ only in exp, so will minus was is what the levels bring; the capped
    // material bonuses are added on top.
    const logic::countLv::badgeAttribute was = logic::countLv::getBadgeBaseAttributeByInfo(s);
    const logic::countLv::badgeAttribute will = logic::countLv::getBadgeBaseAttributeByInfo(grown);
    panel.atk = "+" + std::to_string(will.atk - was.atk + atkGain);
    panel.phy = "+" + std::to_string(will.hp - was.hp + hpGain);
    panel.def = "+" + std::to_string(will.def - was.def + defGain);

    if (view == 3) {
        const BreakGain breaking = breakGain(breaks, breakChanceSum(*target, breaks, rows));
        panel.percent = breaking.text;
        panel.lvOld = std::to_string(cap);
        // With baseCap 40, 1 break and most 2, the labels go from 45 to 55.
        panel.lvNew = std::to_string(baseCap + 5 * (breaks + breaking.most));
    } else {
        panel.percent = skillGain(*target, skillLv, rows).text;
        std::tie(panel.lvOld, panel.lvNew) = levelLabels(now.lv, after.lv, cap);
    }
    return panel;
}

// Both bounds are inclusive: 1 gives 1 and 1.8 gives 2.
int successType(double per) {
    if (per <= 1) return 1;
    return per <= 1.8 ? 2 : 3;
}

}  // namespace scene::badgeStrengPreview
