#include "scene/badgeStrengPreview.h"

#include <algorithm>

#include "common/template/data/badge.h"
#include "common/template/data/skill.h"

namespace scene::badgeStrengPreview {

namespace badge = common::template_::data::badge;

SkillGain skillGain(const Row& target, std::int64_t skillLv,
                    const std::vector<const Row*>& materials) {
    const std::int64_t highest = common::template_::data::skill::highestSkillLevel(target);
    SkillGain gain;
    for (const Row* material : materials) {
        if (!material) continue;
        gain.percent += badge::skillChance(target, skillLv + gain.levels, *material);
        if (gain.percent >= 100) {
            gain.levels += gain.percent / 100;
            gain.percent = 0;
            gain.levels = std::min(gain.levels, std::max<std::int64_t>(highest - skillLv, 0));
        }
    }
    if (gain.levels > 0) {
        gain.text = "100% +" + std::to_string(gain.levels);
    } else if (gain.percent > 0 && skillLv < highest) {
        gain.text = std::to_string(gain.percent) + "% +1";
    }
    return gain;
}

BreakGain breakGain(std::int64_t breaks, std::int64_t chanceSum) {
    BreakGain gain;
    if (chanceSum <= 0 || breaks >= 5) return gain;
    gain.sure = chanceSum / 100;
    gain.rest = chanceSum - 100 * gain.sure;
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
    if (current + sum <= cap) return sum;
    return std::max<std::int64_t>(cap - current, 0);
}

std::string fullBonusAlert(const Bonuses& current, const Bonuses& caps,
                           const std::vector<const Row*>& materials) {
    for (const Row* material : materials) {
        if (!material) continue;
        const char* word = nullptr;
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

int successType(double per) {
    if (per <= 1) return 1;
    return per <= 1.8 ? 2 : 3;
}

}  // namespace scene::badgeStrengPreview
