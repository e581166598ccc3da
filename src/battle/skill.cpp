// Skills and passives of the fighters; see skill.h.
#include "battle/skill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "battle/action.h"
#include "battle/buff.h"
#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/select.h"
#include "battle/swapLogic.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/passive.h"
#include "common/template/data/skill.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "common/template/tableHandle.h"

namespace battle::skill {

namespace {

namespace tables = common::template_::data;
namespace rowStack = common::template_::rowStack;
using common::template_::ruleKey;
using common::template_::ruleKeyOf;

// The rules this unit asks for while a battle runs, numbered once when the program starts.
const ruleKey restoreRRule = ruleKeyOf("restoreR");
const ruleKey roundBuffRule = ruleKeyOf("roundBuff");
const ruleKey spRoundAddRule = ruleKeyOf("spRoundAdd");
const ruleKey accurateRule = ruleKeyOf("accurate");
const ruleKey focusedRule = ruleKeyOf("focused");
// The two dodge keys must stay above `dodgeRules`: objects of one unit are initialised in the
// order they are defined, and the set reads both keys while it is built.
const ruleKey dodgeRule = ruleKeyOf("dodge");
const ruleKey skillDodgeRule = ruleKeyOf("skillDodge");
const ruleKey traumaRule = ruleKeyOf("trauma");
// The dodge rules: one pass over the hurter's lists tells whether it holds one at all (most
// fighters hold none), before its chance is looked up.
const ruleSet dodgeRules{std::array{dodgeRule, skillDodgeRule}};

using core::ownSide;

// Whether the entry's row is of the rule, named by its text or by its number.
template <class Rule>
bool ofRule(const role::passiveInstance& entry, const Rule& rule) {
    // An entry without a row matches no rule, so the callers can use `entry.row` freely once this
    // has said yes.
    return entry.row != nullptr && entry.row->ruleIs(rule);
}

// The entries of a side's or the battle's list whose source stands.
template <class Rule>
rowList standing(const core::battleField& bf, const std::vector<role::passiveInstance>& list,
                 const Rule& rule) {
    // The list order is kept. Unlike eachPassive this applies no `reaches` test, because no single
    // fighter is asking: an entry bound to some fighters of a side counts here too.
    rowList rows;
    for (const role::passiveInstance& entry : list)
        if (ofRule(entry, rule) && !isDeadSource(bf, entry.owner)) rows.push_back(entry.row);
    return rows;
}

// An empty list gives no value instead of 0, so a caller can tell "no such passive" from passives
// that combine to 0, and puts in its own fallback with `value_or`.
std::optional<double> combined(const rowList& rows) {
    if (rows.empty()) return std::nullopt;
    return tables::passive::combine(rows);
}

}  // namespace

namespace {

// The tables the rules read rows of, found by name once per load.
common::template_::gamedata::tableHandle passiveTable{"passive"};
common::template_::gamedata::tableHandle buffTable{"buff"};
common::template_::gamedata::tableHandle skillTable{"skill"};
common::template_::gamedata::tableHandle monsterTable{"battleMonster"};

// Installs one passive row for its owner (a fighter, or a goddess when `fighter` is nullptr).
void initCurrectPassive(core::battleField& bf, int64_t passiveId, role::battleRole* fighter,
                        role::goddess* goddess) {
    // A missing row costs this one passive: it is logged and the caller's loop goes on with the
    // next id.
    const templateRow* row = passiveTable.row(passiveId);
    if (row == nullptr) {
        common::system::core::print("passive " + std::to_string(passiveId) +
                                    " has no row: not installed");
        return;
    }
    // The null fighter is what marks a goddess, so `goddess` must be set whenever `fighter` is
    // null; it is read without a further test.
    const bool isGoddess = fighter == nullptr;
    const int64_t owner = isGoddess ? role::goddessId : fighter->id;
    const int64_t teamId = isGoddess ? goddess->teamId : fighter->teamId;
    // Team id 2 picks `team2` and any other id picks `team1`, so `own` and `opponents` are two
    // different sides whatever the id.
    role::team& own = teamId == 2 ? bf.team2 : bf.team1;
    role::team& opponents = teamId == 2 ? bf.team1 : bf.team2;
    std::vector<role::passiveInstance>& ownList = isGoddess ? goddess->passive : fighter->passive;
    const tables::passive::placement where =
        tables::passive::placePassive(*row, isGoddess, isGoddess ? 0 : fighter->factions);
    // An element-bound passive works for a goddess only: nothing installed, no buff given.
    const common::template_::ruleFields& fields = row->rule();
    if (!isGoddess && fields.effectNature != 0) return;

    role::passiveInstance entry{row, owner, where.tagged, where.element, 1, {}};
    const int64_t targetClass = fields.targetClass;
    // A round buff goes to the owner's own list whatever placement was worked out, because
    // checkRoundBuff walks `fighter.passive` alone. The receivers are fixed now, as ids: a later
    // change of element or slot does not alter the list, and checkRoundBuff looks the ids up again
    // when it gives the buff.
    if (row->ruleIs(roundBuffRule)) {
        const int64_t element = isGoddess ? fields.effectNature : fighter->factions;
        // Members are collected in slot order, counted from 1, with empty slots left out.
        // checkRoundBuff gives `buff2` in this same order.
        const auto add = [&](role::team& side, bool byElement) {
            for (int i = 1; i <= role::slotCount; ++i)
                if (const role::battleRole* member = role::slot(side, i))
                    if (!byElement || member->factions == element)
                        entry.roleList.push_back(member->id);
        };
        // Class 0 is the owner itself, 1 the own side's fighters of the matching element, 2 the
        // whole own side, 3 the opponents. Any other class leaves the list empty, so the later
        // `buff2` reaches nobody. For a goddess the element comes from the row's `effectNature`,
        // as she has no faction of her own.
        if (targetClass == 0 && !isGoddess) entry.roleList.push_back(owner);
        if (targetClass == 1) add(own, true);
        if (targetClass == 2) add(own, false);
        if (targetClass == 3) add(opponents, false);
        ownList.push_back(entry);
    } else {
        // `none` stores no entry but does not return: a passive of that kind still gives its buffs
        // below.
        switch (where.list) {
            case tables::passive::passiveList::battleWide:
                bf.passive.push_back(entry);
                break;
            case tables::passive::passiveList::owner:
                ownList.push_back(entry);
                break;
            case tables::passive::passiveList::team:
                own.passive.push_back(entry);
                break;
            case tables::passive::passiveList::opponents:
                opponents.passive.push_back(entry);
                break;
            case tables::passive::passiveList::none:
                break;
        }
    }
    // The buffs a passive gives when installed. A goddess gives `buff2` to the fighters of her
    // target class too; she stands in as a placer of her own id and element 0, so her element
    // filter (class 1) finds no fighter and a buff of hers is never placed on herself.
    // Made only for a goddess: a whole fighter record built and dropped at every passive of
    // every fighter was most of this set-up.
    std::optional<role::battleRole> goddessPlacer;
    if (isGoddess) {
        goddessPlacer.emplace();
        goddessPlacer->id = role::goddessId;
        goddessPlacer->teamId = teamId;
        goddessPlacer->factions = 0;
    }
    role::battleRole& placer = isGoddess ? *goddessPlacer : *fighter;
    // Round buff passives come through here as well, so their `buff2` is given once at
    // installation besides the later rounds. The receivers are read from the slots at this moment,
    // which means both teams must be seated before the passives are installed.
    if (const int64_t second = fields.buff2; second != 0) {
        const auto rate = fields.rate2;
        const auto give = [&](role::team& side, bool byElement) {
            for (int i = 1; i <= role::slotCount; ++i)
                if (role::battleRole* member = role::slot(side, i))
                    if (!byElement || member->factions == placer.factions)
                        buff::addBuff(bf, placer, *member, second, rate);
        };
        if (targetClass == 0 && !isGoddess) buff::addBuff(bf, placer, placer, second, rate);
        if (targetClass == 1) give(own, true);
        if (targetClass == 2) give(own, false);
        if (targetClass == 3) give(opponents, false);
    }
    if (isGoddess) return;  // `buff1` is the fighter's own; a goddess has none
    // The draw below moves `bf.sequence` on, so dropping it, or making it when `buff1` is 0, would
    // shift the random results that follow in the battle.
    if (const int64_t first = fields.buff1; first != 0) {
        // Kept as the rules have it: one draw whose value nothing uses.
        random::getRandom(bf.sequence, 1, 100);
        buff::addBuff(bf, *fighter, *fighter, first, fields.rate1);
    }
}

}  // namespace

namespace {

// The end of a user skill: the announcement, if it still shows, ends.
void endUserSkill(core::battleField& bf, role::battleRole& role) {
    // The flag is cleared before the view is told, so a second call for the same cast does
    // nothing.
    if (!role.afterSkillAction) return;
    role.afterSkillAction = false;
    view::stopUserSkill(bf.play);
}

using numbers = std::vector<std::vector<double>>;


// The marker buff of a link streak.
constexpr int64_t linkStreakBuff = 1001;

// Reads a parameter by part and position and answers the fallback when either lies outside the
// list. A row with fewer parameters than its rule looks for thus reads 0 there instead of going
// out of bounds.
double numberAt(const numbers& nums, size_t part, size_t index, double fallback = 0) {
    if (part >= nums.size() || index >= nums[part].size()) return fallback;
    return nums[part][index];
}

// Takes the first part only, drops zeros and cuts fractions: parts {{1, 0, 3}, {150}} give the
// directions 1 and 3, and the 150 is left for the amount.
std::vector<int> directionsOf(const numbers& nums) {
    std::vector<int> dirs;
    if (nums.empty()) return dirs;
    for (const double d : nums[0])
        if (d != 0) dirs.push_back(static_cast<int>(d));
    return dirs;
}

std::vector<int64_t> idsOf(const std::vector<role::battleRole*>& targets) {
    std::vector<int64_t> ids;
    for (const role::battleRole* target : targets) ids.push_back(target->id);
    return ids;
}

// The row's decoded cast fields, held by a cast across its waits (a row's `set` drops the row's own
// hold on them).
std::shared_ptr<const tables::skill::castFields> heldCastFields(const templateRow& skill) {
    // The result is dropped: the call is made so that the row's fields are decoded before
    // `skill.cast` is read on the next line. In the other order the pointer could still be empty.
    tables::skill::castFieldsOf(skill);
    return skill.cast;
}

// The cast's rule and its parameters, kept with the row's decoded fields they are read from, and
// what the board change leaves for the amounts: the tiles `swapAll` removed.
struct castState {
    // An empty text stands for a rule that does nothing: no branch of changeBoard or amountOf
    // matches it.
    std::string rule;
    std::shared_ptr<const tables::skill::castFields> kept;  // nothing: no parameters
    int removed = 0;

    // Without parameters this answers one shared empty list, so the readers need no null test.
    // Otherwise the reference points into `kept` and is good as long as this cast state holds it.
    const numbers& parts() const {
        static const numbers none;
        return kept && kept->parts ? *kept->parts : none;
    }
};

// Step 4: the rule's change of the board, if it has one.
void changeBoard(core::battleField& bf, role::battleRole& caster,
                 const std::vector<role::battleRole*>& targets, castState& cast, conf::Cell pos) {
    // A rule that changes the board has to be named both in this set and in the chain below. One
    // missing from the set returns before its branch is reached.
    static const std::set<std::string, std::less<>> boardRules = {
        "blow",   "burst", "swapAll", "typeToType", "allToType", "selectChange",
        "changTo", "mark", "markWithIce", "unMark"};
    const std::string& rule = cast.rule;
    if (!boardRules.contains(rule)) return;
    if (rule != "swapAll") view::panelVisable(bf.play, caster.teamId, true);
    swapLogic::swapData& board = bf.swapData;
    // Answers 0 both for no tile at `pos` and for a tile without a positive type. `burst` and
    // `changTo` then leave the board alone, although the panel call has already been made.
    const auto tileAt = [&]() -> int {
        const swapLogic::cell* tile = swapLogic::getCell(board, pos);
        return tile != nullptr && tile->type > 0 ? tile->type : 0;
    };
    // Read once for all the rules, though its meaning depends on the branch: a tile type for
    // `swapAll`, `allToType` and `changTo`, and a count of marks for `mark` and `markWithIce`.
    const int first = static_cast<int>(numberAt(cast.parts(), 0, 0));
    // For `blow` the first part holds directions and the second the damage: with {{1, 3}, {150}}
    // the tiles are blown in directions 1 and 3 here, and amountOf later reads 150 percent of the
    // attack.
    if (rule == "blow") {
        swapLogic::blow(bf.board, board, pos, directionsOf(cast.parts()));
        view::startMoveEffect(bf.play, caster.teamId, idsOf(targets), false);
    } else if (rule == "burst") {
        if (const int type = tileAt(); type > 0) {
            swapLogic::typeBlow(bf.board, board, {type});
            view::startMoveEffect(bf.play, caster.teamId, idsOf(targets), true);
        }
    } else if (rule == "swapAll") {
        // The number of removed tiles has to be stored here, before the hits, because amountOf
        // multiplies by it.
        cast.removed = swapLogic::typeBlow(bf.board, board, {first});
        view::startMoveEffect(bf.play, caster.teamId, idsOf(targets), false);
    } else if (rule == "typeToType") {
        // The last part names the new type and the parts before it the types to be replaced: {{1},
        // {2}, {5}} turns types 1 and 2 into 5. The bound is written `i + 1 < size` because `size
        // - 1` would wrap around to a huge number for an empty list.
        swapLogic::TypeSet types;
        for (size_t i = 0; i + 1 < cast.parts().size(); ++i)
            types.insert(static_cast<int>(numberAt(cast.parts(), i, 0)));
        if (!cast.parts().empty())
            swapLogic::typeToType(board, types, static_cast<int>(cast.parts().back().at(0)));
        view::swapChangeEffect(bf.play);
    } else if (rule == "allToType") {
        swapLogic::allToType(bf.board, board, first);
        view::swapChangeEffect(bf.play);
    } else if (rule == "selectChange") {
        swapLogic::selectChange(bf.board, board, pos, directionsOf(cast.parts()),
                                static_cast<int>(numberAt(cast.parts(), 1, 0)));
        view::swapChangeEffect(bf.play);
    } else if (rule == "changTo") {
        if (const int type = tileAt(); type > 0) {
            swapLogic::typeToType(board, {type}, first);
            view::swapChangeEffect(bf.play);
        }
    } else if (rule == "mark" || rule == "markWithIce") {
        // The attack is worked out once, so the marks of one cast all carry the same value. A call
        // that marks no tile answers nothing and shows nothing, so fewer than `first` marks may
        // appear.
        const double atk = numerial::getBattleAtk(bf, caster);
        for (int i = 0; i < first; ++i)
            if (const auto marked = swapLogic::markOne(bf.board, board, rule == "markWithIce", atk))
                view::markOne(bf.play, caster.id, *marked);
    } else if (rule == "unMark") {
        swapLogic::unMark(board);
        view::swapChangeEffect(bf.play);
    }
}

// The amount of one target at one release point (damage above 0, a heal below 0), with the
// rule's effect on the target.
double amountOf(core::battleField& bf, role::battleRole& caster, role::battleRole& target,
                const castState& cast) {
    // Rules with an amount return at once. The others act on the target and fall through to the
    // final 0, which hits() takes as "no change of HP". This runs again at every release point, so
    // an effect repeats with them: `addSp` with two points changes the SP twice.
    const std::string& rule = cast.rule;
    const double p = numberAt(cast.parts(), 0, 0);
    // This is the fighter's plain attack field. The percentage rules below use it directly and
    // take no account of the target's defence, while afterDefence starts from getBattleAtk.
    const double atk = caster.atk;
    // Against a defence above the attack a skill still deals 1, as a normal attack does: the
    // difference would otherwise turn the damage into a heal.
    const auto afterDefence = [&](double rate) {
        // With attack 120 and defence 150 the base is 1, not -30; with attack 150 and defence 120
        // it is 30. The attribute step then works on that base, and only the first value of its
        // answer is used.
        const double attack = numerial::getBattleAtk(bf, caster, rate);
        const double defence = numerial::getBattleDef(bf, target);
        const double base = defence < attack ? attack - defence : 1;
        return numerial::getHurtAfterAttribute(bf, caster, target, base).first;
    };
    // Here the parameter enters the attack before the defence is taken off. `multipleHurt` applies
    // it afterwards and rounds up: 81 left after the defence and a parameter of 150 give 121.5,
    // hence 122, and the result is at least 1.
    if (rule == "attributeHurtR") return afterDefence(p);
    if (rule == "multipleHurt") return std::max(std::ceil(afterDefence(0) * p / 100), 1.0);
    if (rule == "bleed" || rule == "blow" || rule == "burst") {
        const double percent = rule == "blow" ? numberAt(cast.parts(), 1, 0) : p;
        return atk * percent / 100;
    }
    // Measured on the HP the target has now, not on its maximum, so the later release points of
    // one cast take less as the HP falls. At 1000 HP and a parameter of 10 the first gives 100.
    if (rule == "bleedR") return target.hp * p / 100;
    if (rule == "position") return p;
    // Five removed tiles, an attack of 200 and a second part of 30 give 5 * 200 * 0.01 * 30 = 300.
    // With no tile removed the amount is 0 and no HP is taken.
    if (rule == "swapAll") return cast.removed * atk * 0.01 * numberAt(cast.parts(), 1, 0);
    // The minus sign is what makes hits() treat the amount as a heal: an attack of 200 and a
    // parameter of 50 give -100. `restoreR` measures the heal on the target's maximum HP instead
    // of the caster's attack.
    if (rule == "restore") return -(atk * 0.01 * p);
    if (rule == "restoreR") return -(numerial::getHpMax(bf, target) * p / 100);
    const buff::holder on = buff::holderOf(target);
    if (rule == "clear") buff::clear(bf, on);
    if (rule == "clearX") buff::clearX(bf, on);
    if (rule == "clearBuffWithType") {
        // The kinds of the first part are joined by commas, so {2, 5} becomes "2,5". The cast to
        // an integer keeps decimals out of the text.
        std::string kinds;
        for (const double kind : cast.parts().empty() ? std::vector<double>{} : cast.parts()[0])
            kinds += (kinds.empty() ? "" : ",") + std::to_string(static_cast<int64_t>(kind));
        buff::clearBuffWithType(bf, on, kinds);
    }
    if (rule == "removeBuff") buff::clearById(bf, on, static_cast<int64_t>(p));
    if (rule == "clearPower") action::changeSp(bf, target, -p);
    if (rule == "addSp") action::changeSp(bf, target, p);
    if (rule == "seriesSameLink") {
        // addBuff answers a slot number counted from 1, hence the `slot - 1` for the index and the
        // test for `slot >= 1` before it is used. When no buff sits there the streak is still
        // stored, with its serial left at the default. The serial is kept beside the slot number
        // because a slot can come to hold another buff. A streak the target already had is
        // replaced.
        const int64_t slot = buff::addBuff(bf, caster, target, linkStreakBuff, 100);
        role::battleRole::linkStreak streak;
        streak.startRound = streak.effectRound = bf.play.roundNum;
        streak.atkU = numberAt(cast.parts(), 1, 0);
        streak.limit = static_cast<int64_t>(p);
        streak.buffId = slot;
        const auto index = static_cast<size_t>(slot - 1);
        if (slot >= 1 && index < target.buff.size() && target.buff[index])
            streak.buffSerial = target.buff[index]->serial;
        target.seriesSameLink = streak;
    }
    if (rule == "addMonsterRoundCnt") {
        // For a monster the delay works once: `isAddRound` blocks further ones while it is set,
        // including those from later release points of the same cast. Lowering `waitRound` makes
        // the remaining count larger: with `actionRound` 5, `waitRound` 3 and a parameter of 2,
        // `waitRound` becomes 1 and the view is told 4 instead of 2.
        if (target.type != conf::ROLE_TYPE::pve) {
            // Only a row that names a buff gives a badge fighter anything.
            if (cast.parts().size() > 1)
                buff::addBuff(bf, caster, target,
                              static_cast<int64_t>(numberAt(cast.parts(), 1, 0)), 100);
        } else if (!target.isAddRound) {
            target.isAddRound = true;
            target.waitRound -= static_cast<int64_t>(p);
            view::actionRoundChange(bf.play, target.id, target.actionRound - target.waitRound);
        }
    }
    return 0;
}

// Step 5: every release point, every target not DEAD; answers the seconds waited between the
// points.
task::Task<double> hits(core::battleField& bf, role::battleRole& caster,
                        const std::vector<role::battleRole*>& targets, const templateRow& skill,
                        const castState& cast) {
    // `fac` is the share of the amount that one release carries: with four releases it is 0.25.
    // The test keeps a count of 0 from becoming a division by zero.
    double fac = 1;
    if (caster.skillReleaseNum > 0) {
        fac = 1.0 / static_cast<double>(caster.skillReleaseNum);
    } else {
        common::system::core::print("fighter " + std::to_string(caster.id) +
                                    " has no skill release count: the whole amount at once");
    }
    // The task takes its own hold because `named` and `png` are references into these fields and
    // are still used after the waits below.
    const std::shared_ptr<const tables::skill::castFields> kept = heldCastFields(skill);
    const tables::skill::castFields& named = *kept;
    int64_t blowNum = named.blowNum;
    if (blowNum <= 0) blowNum = 0;
    // Only a walk that stores the presentation makes the hurt commands that carry these ids.
    const Json hurtAnim =
        bf.play.storePresentation
            ? Json(named.skillres == 1 ? caster.hurtAnim : caster.skillHurtAnim)
            : Json();
    const std::string& png = named.specialPng;
    std::vector<role::atkPoint> points = caster.skillPointList;
    if (points.empty()) points.push_back(role::atkPoint{0, 0, -1});
    int64_t made = 0;
    double waited = 0;
    for (size_t p = 0; p < points.size(); ++p) {
        int64_t n = points[p].current;
        // With five releases and points of 2 and -1, the first point makes 2 and the second 5 - 2
        // = 3. The floor at 0 covers earlier points that have already used up the count.
        if (n == -1) n = std::max<int64_t>(caster.skillReleaseNum - made, 0);
        made += n;
        for (role::battleRole* target : targets) {
            // The status is read again at every point, so a target killed at an earlier one takes
            // nothing more. The targets have to outlive the waits, as they are held by pointer.
            if (target->status == conf::ROLE_STATUS::DEAD) continue;
            // Worked out anew for each target and point, so it follows HP and buffs that changed
            // since the last release.
            double amount = amountOf(bf, caster, *target, cast);
            const auto beHurt = [&](bool noAnim, std::optional<int64_t> count) {
                view::beHurtCmd(bf.play, target->id, hurtAnim, bf.play.time, target->hurtTime,
                                Json(noAnim), count);
            };
            if (amount == 0) {
                beHurt(true, std::nullopt);
            } else if (amount < 0) {
                beHurt(true, std::nullopt);
                // Trauma cancels the heal: the buff's name is shown in its place and the loop goes
                // on to the next target, before any HP is changed.
                if (const templateRow* trauma = buff::checkHasBuff(bf, target->buff, traumaRule)) {
                    view::buffEffect(bf.play, target->id, Json(trauma->rule().propName));
                    continue;
                }
                // Rounding down a negative number makes the heal larger: -101 over four releases
                // is -25.25 and becomes -26. The cap at -1 means that even a tiny heal gives one
                // point per release.
                amount = std::min(std::floor(amount * fac), -1.0);
                for (int64_t i = 0; i < n; ++i) {
                    action::reduceHpCmd(bf, *target, &caster, amount);
                    view::damageEffect(bf.play, target->id, std::nullopt, target->factions, 1,
                                       amount);
                }
            } else {
                // Shown at the first release point only, and ahead of the dodge roll, so a target
                // that evades gets it too.
                if (p == 0 && !png.empty()) view::specialPng(bf.play, target->id, png);
                // One roll covers all `n` releases of this point, and the next point rolls again.
                // On a dodge the amount goes to the view alone: no HP is taken and the parry step
                // is skipped.
                if (canDodge(bf, conf::ATTACK_TYPE::skill, caster, *target)) {
                    beHurt(false, 1);
                    for (int64_t k = 1; k <= n; ++k)
                        view::damageEffect(bf.play, target->id, caster.id, caster.factions,
                                           static_cast<double>(k), amount);
                    continue;
                }
                amount = numerial::getHurtAfterParry(bf, conf::ATTACK_TYPE::skill, *target, caster,
                                                     amount);
                int64_t split = blowNum;
                if (split == 0) {
                    common::system::core::print("skill " + std::to_string(skill.id()) +
                                                " deals damage without hits: one hit");
                    split = 1;
                }
                // Raising the amount to the number of hits comes before the share is taken. With
                // 1000 damage, four releases and three hits, one release carries 250 and one hit
                // 83.33. The second floor keeps a release at 1 or more, yet one hit can still be
                // below 1: 3 damage over four releases gives 0.75, then 1, and a third of that per
                // hit.
                amount = std::max(amount, static_cast<double>(split));
                amount = std::max(std::floor(amount * fac), 1.0);
                const double perHit = amount / static_cast<double>(split);
                for (int64_t i = 0; i < n; ++i) {
                    // One HP command is made per release and carries the number of hits with it,
                    // while the view gets a separate number for each hit, counted from 1.
                    action::reduceHpCmd(bf, *target, &caster, perHit, split);
                    for (int64_t k = 1; k <= split; ++k)
                        view::damageEffect(bf.play, target->id, caster.id, caster.factions,
                                           static_cast<double>(k), perHit);
                }
                if (caster.type != conf::ROLE_TYPE::pve)
                    view::hitEffect(bf.play, target->id, select::selfTeam(bf, caster).damage);
                beHurt(false, split);
                action::Vampire(bf, caster, amount);
            }
        }
        // A point's `frame` is the gap after the point before it, not a time from the start of the
        // cast. Frames of 0, 10 and 15 add up to 25 seconds waited, and nothing is waited after
        // the last point. The caller takes this sum off the closing animation.
        if (p + 1 < points.size()) {
            waited += points[p + 1].frame;
            co_await core::sleepUntil(bf, caster, bf.play.time + points[p + 1].frame);
        }
    }
    co_return waited;
}

// The cast for the chosen targets: the pose before the release, the caster's buff, the board,
// the hits at every release point, the rest of the animation, the targets' and the side's buffs,
// and the release of the recorded targets.
task::Task<void> doSkillAttack(core::battleField& bf, role::battleRole& role,
                               const std::vector<role::battleRole*>& targets,
                               const templateRow& skill, std::optional<conf::Cell> parm) {
    // The target list arrives by reference and is read again after waits, so the caller's vector
    // must live until this task ends. skillAttack sees to that by awaiting the task while it holds
    // the vector.
    const std::shared_ptr<const tables::skill::castFields> kept = heldCastFields(skill);
    const tables::skill::castFields& named = *kept;
    view::preSkillCmd(bf.play, role.id, bf.play.time, role.preSkillTime, 1, named.skillres,
                      named.sound.empty() ? std::nullopt
                                          : std::optional<std::string>(named.sound));
    co_await core::sleepUntil(bf, role, bf.play.time + role.preSkillTime);
    // `bf.play.time` is read again after the wait, so this command carries the moment of release
    // and not the start of the pose.
    view::endSkillCmd(bf.play, role.id, bf.play.time, role.endSkillTime);

    const common::template_::ruleFields& fields = skill.rule();
    // The caster's own buff comes before the board change and the hits, so the amounts are worked
    // out with it already in place if it was granted.
    if (const int64_t first = fields.buff1; first != 0)
        buff::addBuff(bf, role, role, first, fields.rate1);
    if (const std::optional<int64_t> animId = named.hurtAnim)
        for (role::battleRole* target : targets) view::skillHurtAnim(bf.play, target->id, *animId);

    castState cast{fields.propName, nullptr, 0};
    // Parameters that do not decode take the rule away but not the cast: the board stays as it is
    // and the amounts are 0, while the waits, the animations and the buffs of the row go on as
    // usual.
    if (named.parts) {
        cast.kept = kept;
    } else {
        common::system::core::print("skill " + std::to_string(skill.id()) + ": propNum " +
                                    named.fault + ": the rule acts as an unknown one");
        cast.rule.clear();
    }
    // The board must change before the hits, since `swapAll` counts its tiles here. A cast without
    // a chosen cell works from cell (4, 4).
    changeBoard(bf, role, targets, cast, parm.value_or(conf::Cell{4, 4}));

    const int64_t targetClass = fields.targetClass;
    double waited = 0;
    // Class -1 has no targets, so the hits are left out; `waited` stays 0 and the whole end
    // animation is waited below.
    if (targetClass != -1)
        waited = co_await hits(bf, role, targets, skill, cast);
    // Waits for what is left of the animation: with an end time of 40 and 25 already spent between
    // the points, 15 more. If the points took as long or longer, nothing is added.
    if (waited < role.endSkillTime)
        co_await core::sleepUntil(bf, role, bf.play.time + role.endSkillTime - waited);

    // Given to all targets, including those that dodged: hits() does not report who was struck.
    if (const int64_t second = fields.buff2; second != 0)
        for (role::battleRole* target : targets)
            buff::addBuff(bf, role, *target, second, fields.rate2);
    // This one goes to the caster's whole side, whoever the targets were. A missing row is treated
    // like an ordinary buff and handed on to addBuff for the living members.
    if (const int64_t third = fields.buff3; third != 0) {
        const templateRow* row = buffTable.row(third);
        role::team& side = select::selfTeam(bf, role);
        if (row != nullptr && row->rule().propName == "addTypeRate") {
            // A side-wide buff is decided by a single draw made here, since addTeamBuff is given
            // no rate. The comparison is strict: at a rate of 50 a draw of 49 grants the buff and
            // a draw of 50 does not.
            const auto r = static_cast<double>(random::getRandom(bf.sequence, 1, 100));
            if (r < fields.rate3) buff::addTeamBuff(bf, side, third);
        } else {
            for (int i = 1; i <= role::slotCount; ++i)
                if (role::battleRole* member = role::slot(side, i);
                    member != nullptr && member->status != conf::ROLE_STATUS::DEAD)
                    buff::addBuff(bf, role, *member, third, fields.rate3);
        }
    }
    // Runs for the classes that recorded no target too. It comes after the last wait and the
    // buffs, so the targets stay recorded through the whole cast.
    action::removeAllTarget(bf, role);
}
// No opponent can be aimed at: the caster goes home and waits; the SP stays spent.
task::Task<void> noTarget(core::battleField& bf, role::battleRole& role) {
    // A dead caster must leave here, as the lines below would set its status back to STAND.
    if (role.status == conf::ROLE_STATUS::DEAD) co_return;
    co_await action::moveTo(bf, role, role, true);
    role.status = conf::ROLE_STATUS::STAND;
    // Waits up to `conf::timeMax` instead of returning, so skillAttack does not carry on with the
    // turn after a cast that found nobody.
    co_await core::sleepUntil(bf, role, conf::timeMax);
}

}  // namespace

// Picks the targets by the row's class and leaves the cast itself to doSkillAttack. Class -1 has
// none, 0 is the caster, 1 a single opponent, 2 the living members of the caster's element, 3 its
// whole living side and 4 all the opponents that can be selected. Any other class ends without a
// cast.
task::Task<void> skillAttack(core::battleField& bf, role::battleRole& role, int64_t skillId,
                             std::optional<conf::Cell> parm) {
    const templateRow* skill = skillTable.row(skillId);
    if (skill == nullptr) {
        common::system::core::print("skill " + std::to_string(skillId) + " has no row: no cast");
        co_return;
    }
    const int64_t targetClass = skill->rule().targetClass;
    const bool stays = tables::skill::castFieldsOf(*skill).noMove != 0;
    std::vector<role::battleRole*> targets;
    switch (targetClass) {
        case -1:
            co_await doSkillAttack(bf, role, targets, *skill, parm);
            co_return;
        case 0:
            targets.push_back(&role);
            break;
        case 1: {
            role::battleRole* target = select::getAttackTarget(bf, role);
            if (target == nullptr) {
                co_await noTarget(bf, role);
                co_return;
            }
            // The target is recorded before the walk, which can take time, and stays recorded
            // until doSkillAttack releases it at its end.
            action::addTarget(bf, role, *target);
            if (!stays) co_await action::moveTo(bf, role, *target, true, true);
            targets.push_back(target);
            co_await doSkillAttack(bf, role, targets, *skill, parm);
            endUserSkill(bf, role);
            role.status = conf::ROLE_STATUS::STAND;
            co_return;
        }
        case 2:
        case 3:
            for (role::battleRole* member : select::selfTeamAlive(bf, role))
                if (targetClass == 3 || member->factions == role.factions)
                    targets.push_back(member);
            break;
        case 4: {
            if (skill->rule().propName == "believerSkill") co_return;
            // The single target answers two questions: whether anyone can be aimed at, and whom to
            // walk up to. The fighters that are hit come from the separate list below.
            role::battleRole* main = select::getAttackTarget(bf, role);
            if (main == nullptr) {
                co_await noTarget(bf, role);
                co_return;
            }
            targets = select::noPosCanSelectList(bf, role);
            for (role::battleRole* target : targets) action::addTarget(bf, role, *target);
            if (!stays && !role.skillNoMove) co_await action::moveTo(bf, role, *main, true, true);
            break;
        }
        default:
            co_return;
    }
    // Shared ending of classes 0, 2, 3 and 4; the other cases have returned by now.
    co_await doSkillAttack(bf, role, targets, *skill, parm);
    endUserSkill(bf, role);
}

// Answers 0 when a list was installed, and -1 for a monster with no row, with a list that does not
// decode, or with an empty one. A fighter that is not a monster gets 0 even with no passives. The
// ids are installed in list order, which is also the order in which their buffs are given.
int initPassive(core::battleField& bf, role::battleRole& fighter) {
    if (fighter.type == conf::ROLE_TYPE::pve) {
        const templateRow* monster = monsterTable.row(fighter.tid);
        if (monster == nullptr) return -1;
        const auto& ids = tables::battleMonster::setUpFieldsOf(*monster).passives;
        if (!ids) {
            tables::battleMonster::passives(*monster);  // prints why the list does not decode
            return -1;
        }
        if (ids->empty()) return -1;
        for (const int64_t id : *ids) initCurrectPassive(bf, id, &fighter, nullptr);
        return 0;
    }
    for (const int64_t id : fighter.initPassive) initCurrectPassive(bf, id, &fighter, nullptr);
    return 0;
}

// The null fighter tells the installer that the owner is a goddess.
void initPassive(core::battleField& bf, role::goddess& goddess) {
    for (const int64_t id : goddess.initPassive) initCurrectPassive(bf, id, nullptr, &goddess);
}

namespace {

// The rules of a turn's two checks that a list holds, as bits.
constexpr unsigned restoring = 1;
constexpr unsigned roundBuffing = 2;
// A cheap first look that may say yes too often: it tests neither the source nor the reach of an
// entry. That does no harm, because checkRestoreR gathers its rows through the full tests
// afterwards. A clear bit, however, does mean that the list holds no such rule.
unsigned turnRulesOf(const std::vector<role::passiveInstance>& list) {
    unsigned held = 0;
    for (const role::passiveInstance& entry : list) {
        if (entry.row == nullptr) continue;
        const ruleKey key = entry.row->rule().key;
        held |= (key == restoreRRule ? restoring : 0) | (key == roundBuffRule ? roundBuffing : 0);
    }
    return held;
}

}  // namespace

void checkPassive(core::battleField& bf) {
    // Sides and slots are walked in a fixed order and both checks of one fighter are done before
    // the next fighter's, so an effect on a later fighter is in place when its own turn comes.
    for (role::team* side : {bf.t1, bf.t2})
        for (int i = 1; i <= role::slotCount; ++i) {
            role::battleRole* fighter = role::slot(*side, i);
            if (fighter == nullptr || fighter->status == conf::ROLE_STATUS::DEAD) continue;
            // This runs for every fighter at every round's start, and few fighters hold a
            // restoring or a round buff passive (though most hold some): the lists are looked
            // through for the two rules alone before either check gathers and combines its rows.
            unsigned held = turnRulesOf(fighter->passive);
            // Restoring may also come from a passive stored on the side, so both lists are asked.
            // A round buff is looked for in the fighter's own list alone, where installation puts
            // it.
            if ((held & restoring) != 0 ||
                (turnRulesOf(ownSide(bf, *fighter).passive) & restoring) != 0) {
                checkRestoreR(bf, *fighter);
                held = turnRulesOf(fighter->passive);  // as the restoring left the fighter
            }
            if ((held & roundBuffing) != 0) checkRoundBuff(bf, *fighter);
        }
}

void checkRestoreR(core::battleField& bf, role::battleRole& fighter) {
    const std::optional<double> value = getStackPassivePropNum(bf, fighter, restoreRRule);
    // A passive worth 0 is left out just like none at all, so no empty heal is sent to the view.
    if (!value || *value == 0) return;
    // A value of 5 with a maximum of 2000 heals 100. It is passed on as -100, since reduceHpCmd
    // takes a loss as positive, and without an attacker.
    const double amount = numerial::getHpMax(bf, fighter) * *value / 100;
    action::reduceHpCmd(bf, fighter, nullptr, -amount);
    view::damageEffect(bf.play, fighter.id, std::nullopt, std::nullopt, 1, -amount);
}

void checkRoundBuff(core::battleField& bf, role::battleRole& fighter) {
    const int64_t round = bf.play.roundNum;
    // The loop holds a reference into `fighter.passive`, so nothing called from it may add to or
    // erase from that list.
    for (role::passiveInstance& entry : fighter.passive) {
        if (!ofRule(entry, roundBuffRule)) continue;
        const double period = getPropNumInt(*entry.row).first;
        // With a period of 3 and a last round of 1, the left side is 3 - 1 + 1 = 3, so the buff
        // first comes in round 4. The last round is then 4, the sum 6, and the next one comes in
        // round 7: once every three rounds.
        if (!(period - 1 + static_cast<double>(entry.lastApplied) < static_cast<double>(round)))
            continue;
        // Noted before the buffs are tried, so a buff that fails its rate waits a full period for
        // its next chance.
        entry.lastApplied = round;
        const common::template_::ruleFields& fields = entry.row->rule();
        if (const int64_t first = fields.buff1; first != 0)
            buff::addBuff(bf, fighter, fighter, first, fields.rate1);
        // The ids stored at installation are looked up now, and one that is no longer in the map
        // is passed over.
        if (const int64_t second = fields.buff2; second != 0)
            for (const int64_t id : entry.roleList)
                if (const auto it = bf.roleMap.find(id); it != bf.roleMap.end())
                    buff::addBuff(bf, fighter, *it->second, second, fields.rate2);
    }
}

void checkSpAdd(core::battleField& bf, role::battleRole& fighter) {
    const double value = getStackPassivePropNum(bf, fighter, spRoundAddRule, 0);
    // A combined value of 0 or less changes nothing: this rule can raise the SP but not drain it.
    if (value > 0) action::changeSp(bf, fighter, value);
}

bool isDeadSource(const core::battleField& bf, int64_t ownerId) {
    // The goddess is answered first because her id stands for no fighter: the lookup below is for
    // fighters, and an id it does not find counts as dead.
    if (ownerId == role::goddessId) return false;
    const auto it = bf.roleMap.find(ownerId);
    if (it == bf.roleMap.end()) return true;
    // A fighter about to die counts as dead already, so its passives stop working for others at
    // PREDEAD.
    return it->second->status == conf::ROLE_STATUS::PREDEAD ||
           it->second->status == conf::ROLE_STATUS::DEAD;
}

namespace {

// Hands `visit` the rows getPassiveList gives for the rule, in its order: the fighter's own, then
// its side's that reach it and whose source stands; a visit that returns false ends the walk.
template <class Rule, class Visit>
void eachPassive(const core::battleField& bf, const role::battleRole& fighter, const Rule& rule,
                 Visit&& visit) {
    // The fighter's own entries are taken without asking for source or reach. Both tests belong to
    // the side's list below, where an entry may come from someone else.
    for (const role::passiveInstance& entry : fighter.passive)
        if (ofRule(entry, rule) && !visit(*entry.row)) return;
    // The order of the tests matters: `visit` stands last, so it sees only rows that count, and
    // its false is what ends the walk.
    for (const role::passiveInstance& entry : ownSide(bf, fighter).passive)
        if (ofRule(entry, rule) && tables::passive::reaches(entry, fighter.factions) &&
            !isDeadSource(bf, entry.owner) && !visit(*entry.row))
            return;
}

template <class Rule>
void addPassives(const core::battleField& bf, const role::battleRole& fighter, const Rule& rule,
                 rowList& rows) {
    eachPassive(bf, fighter, rule, [&](const templateRow& row) {
        rows.push_back(&row);
        return true;
    });
}

template <class Rule>
rowList passivesOf(const core::battleField& bf, const role::battleRole& fighter, const Rule& rule) {
    rowList rows;
    addPassives(bf, fighter, rule, rows);
    return rows;
}

// The combination of the fighter's passive rows of the rule, as the table unit's combine gives it
// for the rows getPassiveList gathers. The combat numbers ask for it at every attack: the rows are
// met in place, and only a compounded rule gathers them, in a list this thread keeps, so asking
// allocates nothing (the combination reads table rows only and never asks again while it runs).
template <class Rule>
std::optional<double> combinedPassives(const core::battleField& bf,
                                       const role::battleRole& fighter, const Rule& rule) {
    // The first walk keeps running figures only. The first row met then decides for all of them
    // how they combine, so the rows of one rule are expected to share a type.
    rowStack::running met;
    eachPassive(bf, fighter, rule, [&](const templateRow& row) {
        met.add(row);
        return true;
    });
    if (met.first == nullptr) return std::nullopt;
    const rowStack::way how = tables::passive::wayOf(met.first->rule().type);
    if (how != rowStack::way::compounded) return rowStack::combine(how, met);
    // Emptied at the start of each use, which keeps the memory of earlier calls. The rows must not
    // be kept past this call, as the next one on the same thread overwrites them.
    thread_local rowList rows;
    rows.clear();
    addPassives(bf, fighter, rule, rows);
    return combined(rows);
}

template <class Rule>
rowList passivesThenBuffsOf(const core::battleField& bf, const role::battleRole& role,
                            const Rule& rule) {
    // Passives come first and buffs after them, so a caller that takes the first row prefers a
    // passive. Buff rows are not tested for a standing source.
    rowList rows = passivesOf(bf, role, rule);
    // The buff rows as buff::getBuffList gives them, gathered into the same list.
    for (const std::optional<role::buffInstance>& slot : role.buff)
        if (slot && slot->row && slot->row->ruleIs(rule)) rows.push_back(slot->row);
    return rows;
}

}  // namespace

rowList getPassiveList(const core::battleField& bf, const role::battleRole& fighter,
                       std::string_view propName) {
    return passivesOf(bf, fighter, propName);
}

rowList getPassiveList(const core::battleField& bf, const role::battleRole& fighter,
                       common::template_::ruleKey rule) {
    return passivesOf(bf, fighter, rule);
}

rowList getPassiveThenBuffList(const core::battleField& bf, const role::battleRole& role,
                               std::string_view propName) {
    return passivesThenBuffsOf(bf, role, propName);
}

rowList getPassiveThenBuffList(const core::battleField& bf, const role::battleRole& role,
                               common::template_::ruleKey rule) {
    return passivesThenBuffsOf(bf, role, rule);
}

std::optional<double> getStackPassivePropNum(const core::battleField& bf,
                                             const role::battleRole& role,
                                             std::string_view propName) {
    return combinedPassives(bf, role, propName);
}

std::optional<double> getStackPassivePropNum(const core::battleField& bf,
                                             const role::battleRole& role,
                                             common::template_::ruleKey rule) {
    return combinedPassives(bf, role, rule);
}

// The fallback stands in only when no row is held. Rows that combine to 0 give 0, whatever the
// fallback is.
double getStackPassivePropNum(const core::battleField& bf, const role::battleRole& role,
                              std::string_view propName, double fallback) {
    return getStackPassivePropNum(bf, role, propName).value_or(fallback);
}

double getStackPassivePropNum(const core::battleField& bf, const role::battleRole& role,
                              common::template_::ruleKey rule, double fallback) {
    return getStackPassivePropNum(bf, role, rule).value_or(fallback);
}

namespace {

// The first row getPassiveList would give, without gathering the others.
template <class Rule>
int64_t firstPassiveId(const core::battleField& bf, const role::battleRole& fighter,
                       const Rule& rule) {
    // Stays 0 when nothing matches, which is why callers such as canDodge compare the answer with
    // 0. The visit returns false to stop at the first row.
    int64_t id = 0;
    eachPassive(bf, fighter, rule, [&](const templateRow& row) {
        id = row.id();
        return false;
    });
    return id;
}

}  // namespace

int64_t checkHasPassiveSkill(const core::battleField& bf, const role::battleRole& role,
                             std::string_view propName) {
    return firstPassiveId(bf, role, propName);
}

int64_t checkHasPassiveSkill(const core::battleField& bf, const role::battleRole& role,
                             common::template_::ruleKey rule) {
    return firstPassiveId(bf, role, rule);
}

// Looks at the side's shared list alone: passives in the fighters' own lists are not counted, and
// entries of dead sources are left out.
double getTeamLinkPassivePropNum(const core::battleField& bf, const role::team& side,
                                 std::string_view propName, double fallback) {
    return combined(standing(bf, side.passive, propName)).value_or(fallback);
}

double getTeamLinkPassivePropNum(const core::battleField& bf, const role::team& side,
                                 common::template_::ruleKey rule, double fallback) {
    return combined(standing(bf, side.passive, rule)).value_or(fallback);
}

rowList getLinkPassiveSkillList(const core::battleField& bf, std::string_view propName) {
    return standing(bf, bf.passive, propName);
}

double getLinkPassivePropNum(const core::battleField& bf, std::string_view propName,
                             double fallback) {
    return combined(getLinkPassiveSkillList(bf, propName)).value_or(fallback);
}

// The fallback stands in for each half by itself. With a fallback of 5, a passive of 3 and no buff
// give 8, and neither of them gives 10, so a plain sum needs a fallback of 0.
double getBuffPassiveAdd(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback) {
    return getStackPassivePropNum(bf, role, propName, fallback) +
           buff::getStackBuffPropNum(bf, role.buff, propName, fallback);
}

double getBuffPassiveAdd(const core::battleField& bf, const role::battleRole& role,
                         common::template_::ruleKey rule, double fallback) {
    return combinedPassives(bf, role, rule).value_or(fallback) +
           buff::getStackBuffPropNum(bf, role.buff, rule).value_or(fallback);
}

ruleSet::ruleSet(std::span<const common::template_::ruleKey> read)
    : rules(read.begin(), read.end()) {
    // A rule's bit is its place in the list: in `dodgeRules` the normal dodge has bit 0 and the
    // skill dodge bit 1. The table is indexed by the rule's number and grows to fit it. The walk
    // stops at 64 because the mask has no more bits, and a rule beyond that gets none.
    for (std::size_t i = 0; i < rules.size() && i < 64; ++i) {
        if (rules[i] >= bitsByKey.size()) bitsByKey.resize(rules[i] + 1, 0);
        bitsByKey[rules[i]] |= uint64_t{1} << i;
    }
}

uint64_t rulesHeld(const core::battleField& bf, const role::battleRole& role,
                   const ruleSet& rules) {
    // Neither the source nor the reach is tested, so a set bit means "may hold" and a clear one
    // "holds none". It can therefore save a lookup but cannot replace one.
    uint64_t held = 0;
    for (const role::passiveInstance& entry : role.passive)
        if (entry.row != nullptr) held |= rules.bitsOf(entry.row->rule().key);
    for (const role::passiveInstance& entry : ownSide(bf, role).passive)
        if (entry.row != nullptr) held |= rules.bitsOf(entry.row->rule().key);
    for (const std::optional<role::buffInstance>& slot : role.buff)
        if (slot && slot->row != nullptr) held |= rules.bitsOf(slot->row->rule().key);
    return held;
}

namespace {

template <class Rule>
double buffPassiveMin(const core::battleField& bf, const role::battleRole& role, const Rule& rule,
                      double fallback) {
    // The fallback counts only when both are missing. With a passive of 8, no buff and a fallback
    // of 0 the answer is 8, not 0.
    const std::optional<double> passive = getStackPassivePropNum(bf, role, rule);
    const std::optional<double> buff = buff::getStackBuffPropNum(bf, role.buff, rule);
    if (passive && buff) return std::min(*passive, *buff);
    if (passive) return *passive;
    if (buff) return *buff;
    return fallback;
}

template <class Rule>
bool buffPassiveRandomResult(core::battleField& bf, const role::battleRole& role,
                             const Rule& rule) {
    // Two separate chances, not a sum: a passive of 30 and a buff of 20 are tried one after the
    // other, and the second draw is made only if the first fails. A chance of 0 or less draws
    // nothing. The number of draws moves `bf.sequence`, so changing this order changes later
    // random results. The comparison is strict, so a chance of 1 cannot succeed with a lowest draw
    // of 1.
    const double passive = getStackPassivePropNum(bf, role, rule).value_or(0);
    const double buff = buff::getStackBuffPropNum(bf, role.buff, rule).value_or(0);
    if (passive > 0 && static_cast<double>(random::getRandom(bf.sequence, 1, 100)) < passive)
        return true;
    if (buff > 0 && static_cast<double>(random::getRandom(bf.sequence, 1, 100)) < buff) return true;
    return false;
}

}  // namespace

double getBuffPassiveMin(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback) {
    return buffPassiveMin(bf, role, propName, fallback);
}

double getBuffPassiveMin(const core::battleField& bf, const role::battleRole& role,
                         common::template_::ruleKey rule, double fallback) {
    return buffPassiveMin(bf, role, rule, fallback);
}

// Unlike the minimum, the fallback competes with the values here: a passive of -5 without a buff
// and a fallback of 0 give 0.
double getBuffPassiveMax(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback) {
    return std::max(getStackPassivePropNum(bf, role, propName, fallback),
                    buff::getStackBuffPropNum(bf, role.buff, propName, fallback));
}

bool getBuffPassiveRandomResult(core::battleField& bf, const role::battleRole& role,
                                std::string_view propName) {
    return buffPassiveRandomResult(bf, role, propName);
}

bool getBuffPassiveRandomResult(core::battleField& bf, const role::battleRole& role,
                                common::template_::ruleKey rule) {
    return buffPassiveRandomResult(bf, role, rule);
}

double getCombPassivePropNum(const rowList& rows, double fallback) {
    return combined(rows).value_or(fallback);
}

propNumValue getPropNumInt(std::string_view propNum) {
    namespace listtext = common::template_::listtext;
    // "3;50" gives 3 and 50, while "3" leaves the second value empty. A first part that is no
    // number reads 0, whereas an unreadable second one stays empty, so a caller can tell it from
    // 0.
    propNumValue result;
    const std::vector<std::string> parts = listtext::split(propNum, ';');
    if (!parts.empty()) result.first = listtext::toNumber(parts[0]).value_or(0);
    if (parts.size() >= 2) result.second = listtext::toNumber(parts[1]);
    return result;
}

propNumValue getPropNumInt(const templateRow& row) {
    const common::template_::ruleFields& fields = row.rule();
    return {fields.first, fields.second};
}

propNumValue getPassivePropNumInt(int64_t passiveId) {
    const templateRow* row = passiveTable.row(passiveId);
    // An unknown id gives the default value, so a caller cannot tell it from a row whose numbers
    // are the defaults.
    return row ? getPropNumInt(*row) : propNumValue{};
}

bool canDodge(core::battleField& bf, conf::ATTACK_TYPE attackType, const role::battleRole& attacker,
              const role::battleRole& hurter) {
    const bool normal = attackType == conf::ATTACK_TYPE::normal;
    // An attacker that cannot miss settles the matter before any draw is made. The answer may use
    // up random draws, so canDodge should be asked once per attack and its result kept.
    if (checkHasPassiveSkill(bf, attacker, normal ? accurateRule : focusedRule) != 0) return false;
    const ruleKey escape = normal ? dodgeRule : skillDodgeRule;
    // A rule not held has no rows: its chance reads 0 and draws nothing.
    if ((rulesHeld(bf, hurter, dodgeRules) & dodgeRules.bitsOf(escape)) == 0) return false;
    if (!getBuffPassiveRandomResult(bf, hurter, escape)) return false;
    view::dodgeCmd(bf.play, hurter.id, bf.play.time);
    return true;
}

void removePassivesOf(core::battleField& bf, int64_t ownerId, passiveScope scope) {
    // Entries are matched by who gave them, not by whose list they are in. All goddess passives
    // carry the one `role::goddessId`, so passing that id takes out those of both sides.
    const auto drop = [ownerId](std::vector<role::passiveInstance>& list) {
        std::erase_if(list,
                      [ownerId](const role::passiveInstance& e) { return e.owner == ownerId; });
    };
    drop(bf.team1.passive);
    drop(bf.team2.passive);
    // The `teams` scope ends here: battle-wide entries and those in the fighters' own lists stay.
    // Erasing invalidates iterators, so this must not be called from inside a walk over one of
    // these lists, such as the one in checkRoundBuff.
    if (scope == passiveScope::teams) return;
    drop(bf.passive);
    for (role::team* side : {&bf.team1, &bf.team2})
        for (int i = 1; i <= role::slotCount; ++i)
            if (role::battleRole* fighter = role::slot(*side, i)) drop(fighter->passive);
}

}  // namespace battle::skill
