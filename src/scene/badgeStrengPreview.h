// The badge workshop's preview texts: the skill chance summed over the materials, the limit-break
// chance text, the level labels and the strengthening bonuses cut under their caps. Pure
// functions over the badge and skill tables, and the whole panel of a view composed from the badge
// records with the level and attribute rules; owns nothing. The workshop (scene/badgeStreng)
// drives them on every change of its slots; the game server decides the real outcome.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/template/loader.h"
#include "platform/json.h"

namespace scene::badgeStrengPreview {

using Row = common::template_::templateRow;

// Skill levels promised: each material's chance is taken at the level reached so far; every full
// hundred is one sure level (the part above it is dropped), never beyond the highest level.
struct SkillGain {
    std::int64_t levels = 0;   // sure levels
    std::int64_t percent = 0;  // chance of one more level, below 100
    std::string text;          // "100% +<levels>", "<percent>% +1" or ""
};
SkillGain skillGain(const Row& target, std::int64_t skillLv,
                    const std::vector<const Row*>& materials);

// Limit breaks promised by a summed chance for a badge holding `breaks`: sure breaks, the rest
// and the most breaks reached, never beyond 5 breaks.
struct BreakGain {
    std::int64_t sure = 0;
    std::int64_t rest = 0;
    std::int64_t most = 0;
    std::string text;  // "40% +1 60% +2", "50% +1", "100% +1" or ""
};
BreakGain breakGain(std::int64_t breaks, std::int64_t chanceSum);
// The summed limit-break chance of the materials for the target.
std::int64_t breakChanceSum(const Row& target, std::int64_t breaks,
                            const std::vector<const Row*>& materials);

// `lv_old` and `lv_new`: "MAX" in both when the old level is at the cap, "MAX" only in the new
// one when the preview reaches it, else the levels.
std::pair<std::string, std::string> levelLabels(std::int64_t oldLevel, std::int64_t newLevel,
                                                std::int64_t cap);

// The bonus a sum of materials adds to a bonus standing at `current` under `cap`: only the room
// left (none once the cap is reached or passed).
std::int64_t bonusGain(std::int64_t sum, std::int64_t current, std::int64_t cap);

// The main badge's three strengthening bonuses (or their caps).
struct Bonuses {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t hp = 0;
};
// The strengthening refusal for a material that would add to a bonus already at its cap: the
// first such material in slot order names attack, else defence, else hit points, as in
// "攻击属性已达到强化上限，请移除相关强化素材！"; "" when every material may go in.
std::string fullBonusAlert(const Bonuses& current, const Bonuses& caps,
                           const std::vector<const Row*>& materials);

// The gold check before a strengthening, when `needGold` is more than the gold held: the question
// and its first button ("兑换" while a gold exchange is left today, else "打怪赚钱"; the second
// is "关闭"). Nothing when the gold suffices.
struct GoldShort {
    std::string text;
    std::string button;
};
std::optional<GoldShort> goldShort(std::int64_t needGold, std::int64_t gold,
                                   std::int64_t exchangesLeft);

// What a preview panel shows. With no main badge: levels "0", gold 0, an empty bar, "+0" gains and
// no skill or chance text.
struct Panel {
    std::string lvOld = "0", lvNew = "0";
    std::int64_t gold = 0;      // also the workshop's `needGold`
    std::int64_t exp = 0;       // experience the materials give, floored after summing
    double expPercent = 0;      // the bar: the new experience into its level / the level's span
    std::string atk = "+0", phy = "+0", def = "+0";
    std::string skillName, skillLv, percent;
    std::int64_t breaks = 0;    // limit-break marks shown (the main badge's `limitBreak`)
    // The awakening view's stars: now and after the awakening, each out of the stars the chain
    // still gives.
    std::string qualityOld = "00000000", qualityNow = "00000000";
};
// The panel of view 1 (strengthening) or 3 (limit break) for the main badge's record and the
// materials' records in slot order (a record without a template row counts nothing, printed).
// View 1 shows the level reached and the skill chance; view 3 the level cap now and after the
// most breaks promised, and the break chance.
Panel panelOf(int view, const Json* main, const std::vector<const Json*>& materials);

// The panel of view 2 (awakening) for the main badge's record: the skill shown, the stars now and
// after, and the gold shown (maximum level x 2000 x stars; the client does not check it).
Panel awakeningPanelOf(const Json* main);

// The result grade the detail page plays: 1 for a factor up to 1, 2 up to 1.8, 3 above.
int successType(double per);

}  // namespace scene::badgeStrengPreview
