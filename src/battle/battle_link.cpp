// The link effects: what a link's removed tiles give the linking side (hits, SP, heals), the
// goddess skill a heavy enough link calls, the preview while a link is drawn, the end of the
// link-streak bonus and the tile weights the refill draws with. See battle.h.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <utility>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/buff.h"
#include "battle/numerial.h"
#include "battle/skill.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/buff.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "common/template/tableHandle.h"

namespace battle::battle {

namespace {

// The tables the rules read rows of, found by name once per load.
common::template_::gamedata::tableHandle buffTable{"buff"};

using common::template_::ruleKey;
using common::template_::ruleKeyOf;
using common::template_::templateRow;
namespace listtext = common::template_::listtext;

// The rules the link effects ask for at every link, numbered once when the program starts.
const ruleKey windLinkTreat = ruleKeyOf("windLinkTreat");
const ruleKey fireLinkTreat = ruleKeyOf("fireLinkTreat");
const ruleKey woodLinkTreat = ruleKeyOf("woodLinkTreat");
const ruleKey thunderLinkTreat = ruleKeyOf("thunderLinkTreat");
const ruleKey addTypeRateRule = ruleKeyOf("addTypeRate");

// The tiles of one type and their count (a bonus tile counts 5).
struct tileGroup {
    int type = 0;
    int counted = 0;
};

// At most one group per tile type: held in place, since every link of a battle makes them.
struct tileGroups {
    std::array<tileGroup, conf::tileTypeCount> group{};
    size_t count = 0;
    const tileGroup* begin() const { return group.data(); }
    const tileGroup* end() const { return group.data() + count; }
};

// The groups of a tile list in rising type order; types outside 1 to 6 are left out (printed).
tileGroups groupsOf(const tileList& tiles) {
    std::array<int, conf::tileTypeCount + 1> counted{};
    for (const swapLogic::typeEntry& tile : tiles) {
        if (tile.type < 1 || tile.type > conf::tileTypeCount) {
            common::system::core::print("link tile of type " + std::to_string(tile.type) +
                                        " left out");
            continue;
        }
        counted[static_cast<size_t>(tile.type)] += tile.streng ? conf::bonusTileCount : 1;
    }
    // Each type is written to the next free group, which it keeps only when counted: a link's
    // types follow no pattern a predictor learns, and the six writes cost less than its misses.
    tileGroups groups;
    for (int type = 1; type <= conf::tileTypeCount; ++type) {
        const int count = counted[static_cast<size_t>(type)];
        groups.group[groups.count] = {type, count};
        groups.count += count > 0 ? 1 : 0;
    }
    return groups;
}

// A list longer than the board cannot come from one removal.
bool fromOneRemoval(const tileList& tiles) {
    if (tiles.size() <= static_cast<size_t>(swapLogic::tileCount)) return true;
    common::system::core::print("refused link of " + std::to_string(tiles.size()) +
                                " tiles: more than the board holds");
    return false;
}

bool isElement(int effect) {
    return effect >= conf::NATURE::wind && effect <= conf::NATURE::thunder;
}

// Whether a tile action feeds the fighter (the element's fighters, or everyone for `all`).
bool feeds(const conf::SwapAction& action, const core::battleRole& fighter) {
    if (isElement(action.effect)) return fighter.factions == action.effect;
    return action.effect == conf::swapActionEffect::all;
}

ruleKey linkTreatOf(int element) {
    switch (element) {
        case conf::NATURE::wind:
            return windLinkTreat;
        case conf::NATURE::fire:
            return fireLinkTreat;
        case conf::NATURE::wood:
            return woodLinkTreat;
        default:
            return thunderLinkTreat;
    }
}

// The side's link heal of a rule: the battle-wide entries whose owner is a standing fighter of
// the side. The table registers these rules battle-wide, so the side's own list holds none, and
// the opponent's entries must not heal this side.
double linkTreat(const core::battleField& bf, const core::team& side, ruleKey rule) {
    skill::rowList rows;
    for (const role::passiveInstance& entry : bf.passive) {
        if (entry.row == nullptr || !entry.row->ruleIs(rule)) continue;
        if (skill::isDeadSource(bf, entry.owner)) continue;
        const auto owner = bf.roleMap.find(entry.owner);
        if (owner == bf.roleMap.end() || owner->second->teamId != side.id) continue;
        rows.push_back(entry.row);
    }
    // Most sides hold none of these: every link asks.
    if (rows.empty()) return 0;
    return skill::getCombPassivePropNum(rows, 0);
}

// "2;15": adds 15 to the weight of tile type 2.
void addTypeRate(std::array<double, 5>& weights, const std::string& value) {
    const std::vector<std::string> parts = listtext::split(value, ';');
    const std::optional<int64_t> type =
        parts.size() == 2 ? listtext::toWhole(parts[0]) : std::nullopt;
    const std::optional<double> rate =
        parts.size() == 2 ? listtext::toNumber(parts[1]) : std::nullopt;
    if (!type || !rate || *type < 1 || *type > static_cast<int64_t>(weights.size())) {
        common::system::core::print("addTypeRate \"" + value + "\" names no tile type and rate");
        return;
    }
    weights[static_cast<size_t>(*type - 1)] += *rate;
}

}  // namespace

namespace {

// One tile group's effect (see `effectToUser`); the ids of the fighters given hits go to `ids`
// when it is given.
void feedGroup(core::battleField& bf, core::team& side, int element, int use, int counted,
               double percent, std::vector<int64_t>* ids) {
    if (use == conf::swapActionUse::blood) {
        // Every mode heals by the same share per tile (`bloodHitFunc`); the arena's smaller share
        // has no switch. The product is formed in whole numbers and divided once, so 3 tiles heal
        // 15 % exactly: 0.05 x 3 in binary is a hair above 0.15, and the heal rounds up.
        const double scale = conf::bloodHitFunc(1) * 100 * counted *
                             (100 + skill::getLinkPassivePropNum(bf, "treatUpR", 0)) * percent;
        view::playEffect(bf.play, "effect_01");
        view::bloodEffect(bf.play, side.id);
        for (int i = 1; i <= role::slotCount; ++i) {
            core::battleRole* fighter = role::slot(side, i);
            if (fighter == nullptr || fighter->status == conf::ROLE_STATUS::DEAD) continue;
            const double amount = numerial::getHpMax(bf, *fighter) * scale / 1e6;
            action::reduceHpCmd(bf, *fighter, nullptr, -amount);
            view::damageEffect(bf.play, fighter->id, std::nullopt, std::nullopt, 1, -amount);
        }
    } else if (use == conf::swapActionUse::normal) {
        // The standing fighters of the element are marked with no branch on their element or
        // state (which of them a link feeds follows its type, which no predictor learns), then
        // fed in slot order: mostly one.
        unsigned fedSlots = 0;
        for (int i = 1; i <= role::slotCount; ++i) {
            const core::battleRole* fighter = role::slot(side, i);
            if (fighter == nullptr) continue;
            const bool standing = fighter->status != conf::ROLE_STATUS::DEAD;
            const bool ofElement = (element == 0) | (fighter->factions == element);
            fedSlots |= static_cast<unsigned>(standing & ofElement) << i;
        }
        for (unsigned left = fedSlots; left != 0; left &= left - 1) {
            core::battleRole* fighter = role::slot(side, std::countr_zero(left));
            fighter->battleHitCnt += counted;
            action::changeSp(bf, *fighter, counted * conf::spAddForLink);
            if (ids == nullptr) continue;
            if (ids->empty()) ids->reserve(role::slotCount);  // one allocation for the whole side
            ids->push_back(fighter->id);
        }
    }
}

// The work of `swapEffect`; the fed fighters' ids go to `fed` when it is given.
void feedLink(core::battleField& bf, const tileList& tiles, core::team& side,
              std::vector<int64_t>* fed) {
    if (!fromOneRemoval(tiles)) return;
    for (const tileGroup& group : groupsOf(tiles)) {
        const conf::SwapAction& action = conf::swapList(group.type)->action;
        if (isElement(action.effect)) {
            feedGroup(bf, side, action.effect, action.use, group.counted, 100, fed);
            const double percent = linkTreat(bf, side, linkTreatOf(action.effect));
            if (percent > 0)
                feedGroup(bf, side, 0, conf::swapActionUse::blood, group.counted, percent,
                          nullptr);
        } else if (action.effect == conf::swapActionEffect::all) {
            feedGroup(bf, side, 0, action.use, group.counted, 100, fed);
        }
    }
}

}  // namespace

std::vector<int64_t> swapEffect(core::battleField& bf, const tileList& tiles, core::team& side) {
    std::vector<int64_t> fed;
    feedLink(bf, tiles, side, &fed);
    return fed;
}

void applySwapEffect(core::battleField& bf, const tileList& tiles, core::team& side) {
    feedLink(bf, tiles, side, nullptr);
}

std::vector<int64_t> effectToUser(core::battleField& bf, core::team& side, int element, int use,
                                  int counted, double percent) {
    std::vector<int64_t> ids;
    feedGroup(bf, side, element, use, counted, percent, &ids);
    return ids;
}

bool linkCallsHostSkill(const core::battleField& bf, const tileList& tiles,
                        const core::team& side) {
    if (!bf.hostSkillOpen || !side.hostSkillOpen || !fromOneRemoval(tiles)) return false;
    int plain = 0;
    int bonus = 0;
    for (const swapLogic::typeEntry& tile : tiles) ++(tile.streng ? bonus : plain);
    return conf::linkWeight(plain, bonus) >= conf::hostSkillNeed;
}

void hostSkill(core::battleField& bf, core::team& side) {
    if (side.hostSkillOpenFlag || !side.hostBaseBuff) return;
    side.hostSkillOpenFlag = true;
    side.hostSkillStartRound = bf.play.roundNum + 1;
    view::hostSkill(bf.play, side.id);
    const auto everyFighter = [&](int64_t buffId) {
        for (int i = 1; i <= role::slotCount; ++i)
            if (core::battleRole* fighter = role::slot(side, i))
                buff::addBuff(bf, *fighter, *fighter, buffId, 100);
    };
    everyFighter(*side.hostBaseBuff);
    for (const int64_t buffId : side.hostBuff) {
        const templateRow* row = buffTable.row(buffId);
        if (row != nullptr &&
            common::template_::data::buff::isGoddessTeamProperty(row->rule().propName))
            buff::addTeamBuff(bf, side, buffId);
        else
            everyFighter(buffId);
    }
    if (bf.coupleGuide && !bf.hostSkillGuideShown) {
        bf.hostSkillGuideShown = true;
        view::guideTips(
            bf.play,
            Json{{"tips", "女神技能剩余的回合数显示在这里"},
                 {"closePlay", true},
                 {"noClick", true},
                 {"pos", Json{{"bottom", 250}, {"left", 39}}},
                 {"pointType", conf::guidePointType::playerSkill},
                 {"parms", Json{{"pointPos", Json{{"click", false},
                                                  {"roate", 180},
                                                  {"offset", Json{{"x", -180}, {"y", -450}}}}}}}});
    }
}

std::vector<spPreview> getEffectUser(const core::battleField&, const core::team& side,
                                     const tileList& tiles) {
    std::vector<spPreview> preview;
    for (const tileGroup& group : groupsOf(tiles)) {
        const conf::SwapAction& action = conf::swapList(group.type)->action;
        if (action.use != conf::swapActionUse::normal && action.use != conf::swapActionUse::skill)
            continue;
        for (int i = 1; i <= role::slotCount; ++i) {
            const core::battleRole* fighter = role::slot(side, i);
            if (fighter == nullptr || fighter->status == conf::ROLE_STATUS::DEAD) continue;
            if (!feeds(action, *fighter)) continue;
            preview.push_back(
                {fighter->id, fighter->power, fighter->power + group.counted * conf::spAddForLink});
        }
    }
    return preview;
}

std::vector<int64_t> getEffectUserForSingleType(const core::battleField& bf, int type) {
    std::vector<int64_t> ids;
    const conf::SwapKind* kind = conf::swapList(type);
    if (kind == nullptr) return ids;
    if (kind->action.use != conf::swapActionUse::normal &&
        kind->action.use != conf::swapActionUse::skill)
        return ids;
    for (int i = 1; i <= role::slotCount; ++i) {
        const core::battleRole* fighter = role::slot(*bf.actionTeam, i);
        if (fighter == nullptr || fighter->status == conf::ROLE_STATUS::DEAD) continue;
        if (feeds(kind->action, *fighter)) ids.push_back(fighter->id);
    }
    return ids;
}

void seriesSameLinkCheck(core::battleField& bf, core::team& side) {
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* fighter = role::slot(side, i);
        if (fighter == nullptr || !fighter->seriesSameLink) continue;
        if (fighter->seriesSameLink->effectRound < bf.play.roundNum) endLinkStreak(bf, *fighter);
    }
}

std::array<double, 5> getSwapPercent(const core::battleField& bf) {
    std::array<double, 5> weights{};
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = bf.swapPercent[i];
    // The battle-wide passives whose source stands, then each side's buffs, as
    // skill::getLinkPassiveSkillList and buff::getBuffList list them; read in place, since every
    // refill asks (the rates read no fighter, so reading them as found adds in the same order).
    for (const role::passiveInstance& entry : bf.passive)
        if (entry.row != nullptr && entry.row->ruleIs(addTypeRateRule) &&
            !skill::isDeadSource(bf, entry.owner))
            addTypeRate(weights, entry.row->rule().propNum);
    for (const core::team* side : {&bf.team1, &bf.team2})
        for (const std::optional<role::buffInstance>& slot : side->buff)
            if (slot && slot->row && slot->row->ruleIs(addTypeRateRule))
                addTypeRate(weights, slot->row->rule().propNum);
    return weights;
}

}  // namespace battle::battle
