// The render pass and the end test of the fighters' turns; see battle.h.
#include "battle/battle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "battle/action.h"
#include "battle/buff.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/select.h"
#include "battle/skill.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/skill.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "common/template/tableHandle.h"

namespace battle::battle {

void startResume(core::battleField& bf) {
    if (bf.inRender || bf.resuming != nullptr) {
        core::errorHandler("a render pass was started inside another", bf);
        return;
    }
    bf.inRender = true;
    // The sides in walking order; a slot's holder stays where it is while a thread runs (the
    // thread may empty or fill the slot, so the fighter is read again at each look).
    core::team* const sides[] = {&bf.team1, &bf.team2};
    // Whether the battle has ended, as it stands after the last thread that ran.
    bool ended = false;
    for (int passes = 1; !bf.error; ++passes) {
        if (passes > maxPasses) {
            core::errorHandler("a render pass made more than " + std::to_string(maxPasses) +
                                   " passes at battle time " + std::to_string(bf.play.time),
                               bf);
            break;
        }
        bool resumedAny = false;
        // A walk that the end cut short left fighters unasked, which the next walk reaches if a
        // thread has set the battle running again.
        bool cutShort = false;
        const uint64_t writesBefore = role::resumeTimeWrites;
        // Only a fighter's thread changes the battle's status or sets its error, so both are
        // asked again only after one ran (a pass resumes a fighter or two of the eight it looks
        // at).
        ended = checkBfEnd(bf);
        for (core::team* side : sides) {
            // A side's few slots are walked without a loop: nearly every render passes once
            // over all of them to resume one fighter.
#pragma GCC unroll 4
            for (const std::unique_ptr<core::battleRole>& held : side->roleMap) {
                core::battleRole* fighter = held.get();
                if (fighter == nullptr) continue;
                if (core::isDue(bf, *fighter) && fighter->co.alive()) {
                    resumedAny = true;
                    core::resumeRole(bf, *fighter);
                    if (bf.error) break;
                    ended = checkBfEnd(bf);
                }
                // Kept as the rules have it: the end stops the walk of the side being walked
                // only, so side 2's walk still looks at its first fighter after side 1 ended it.
                if (ended) {
                    cutShort = true;
                    break;
                }
            }
            if (bf.error) break;
        }
        if (!resumedAny) break;
        // The walk asked every fighter and no resume time became due behind it (nor did a thread
        // start): the next walk would resume no one, and most renders resume one fighter.
        if (!cutShort && role::resumeTimeWrites == writesBefore) break;
    }
    bf.inRender = false;
    if (bf.error) return;  // the battle stands still

    if (ended) {
        view::battleEnd(bf.play);
        return;
    }
    // The delay only paces a screen: a walk that stores no presentation makes no command of it,
    // and so never looks for the next due fighter here (the clock step looks for it anyway).
    if (view::keeps(bf.play, view::cmd::nextActionDelay::kind)) {
        const double earliest = core::getMinResumeTime(bf);
        view::nextActionDelay(bf.play, earliest >= conf::timeMax ? 0 : earliest - bf.play.time);
    }
    view::getNextAction(bf.play);
}

// Asked per fighter per pass: the length first and a fixed-size compare, which the compiler
// makes two loads, instead of a call to compare the texts.
bool checkBfEnd(const core::battleField& bf) {
    constexpr std::string_view running = "running";
    return bf.status.size() != running.size() ||
           std::memcmp(bf.status.data(), running.data(), running.size()) != 0;
}

}  // namespace battle::battle

// ---- Turns
// ---------------------------------------------------------------------------------------

namespace battle::battle {

namespace {

using common::template_::ruleKey;
using common::template_::ruleKeyOf;
using common::template_::templateRow;

// The rules a fighter's attack asks for, numbered once when the program starts.
const ruleKey comboAtkUpR = ruleKeyOf("comboAtkUpR");
const ruleKey everyChain = ruleKeyOf("everyChain");
const ruleKey moreAtkUp = ruleKeyOf("moreAtkUp");
const ruleKey atkWithBuff = ruleKeyOf("atkWithBuff");
const ruleKey crit = ruleKeyOf("crit");
const ruleKey ignoreDef = ruleKeyOf("ignoreDef");
const ruleKey skillSeal = ruleKeyOf("skillSeal");
const ruleKey dodge = ruleKeyOf("dodge");
const ruleKey skillDodge = ruleKeyOf("skillDodge");
const ruleKey vampire = ruleKeyOf("Vampire");
// The rules of an attack's swing: one pass over the attacker's lists tells which it holds at all,
// and only those are looked up (a rule it does not hold lists no rows, so no draw is skipped).
// Each hit's own rules are among numerial's hitRulesHeld.
const skill::ruleSet swingRules{std::array{comboAtkUpR, everyChain, moreAtkUp, atkWithBuff}};

bool holds(uint64_t held, const skill::ruleSet& rules, ruleKey rule) {
    return (held & rules.bitsOf(rule)) != 0;
}

bool isMonster(const core::battleRole& role) { return role.type == conf::ROLE_TYPE::pve; }

// Walks home and waits for the next phase. A fighter without a run time does not move, and so
// would never wait inside the walk: it waits here instead, or its loop would spin without end.
// The walk is action::moveTo's without a callback, in this frame (phyAttack has it in its own).
task::Task<void> walkHomeAndWait(core::battleField& bf, core::battleRole& role) {
    if (role.runTime == 0) {
        co_await core::sleepUntil(bf, role, conf::timeMax);
        co_return;
    }
    if (role.status == conf::ROLE_STATUS::DEAD) co_await core::sleepUntil(bf, role, conf::timeMax);
    const double wait = action::startRun(bf, role, role, false);
    co_await core::sleepUntil(bf, role, bf.play.time + wait);
    co_await core::sleepUntil(bf, role, conf::timeMax);
}


// A chance test over rows of a rule, each valued by the first number of its `propNum`: one draw
// each, in order, until one passes.
bool anyPasses(core::battleField& bf, const skill::rowList& rows) {
    for (const templateRow* row : rows) {
        const double chance = skill::getPropNumInt(*row).first;
        if (static_cast<double>(random::getRandom(bf.sequence, 1, 100)) < chance) return true;
    }
    return false;
}

}  // namespace

task::Task<void> roleMainThread(core::battleField& bf, core::battleRole& role) {
    using conf::ROLE_STATUS;
    for (;;) {
        if (buff::hasStopBuff(bf, role)) {
            role.status = ROLE_STATUS::STAND;
            co_await core::sleepUntil(bf, role, conf::timeMax);
            continue;
        }
        switch (role.status) {
            case ROLE_STATUS::MONSTER_SKILL_CHECK:
            case ROLE_STATUS::AFTER_USER_SKILL:
            case ROLE_STATUS::BATTLE_START_SKILL: {
                const int64_t stage = role.status == ROLE_STATUS::MONSTER_SKILL_CHECK
                                          ? conf::MONSTER_SKILL_RELEASE::beforeMonsterRound
                                      : role.status == ROLE_STATUS::AFTER_USER_SKILL
                                          ? conf::MONSTER_SKILL_RELEASE::afterSkill
                                          : conf::MONSTER_SKILL_RELEASE::battleStart;
                if (!co_await monsterSkillStatus(bf, role, stage))
                    co_await core::sleepUntil(bf, role, conf::timeMax);
                break;
            }
            case ROLE_STATUS::SKILL:
                if (role.userControl && role.userControl->skillId > 0) {
                    const core::battleRole::skillRelease release = *role.userControl;
                    co_await skill::skillAttack(bf, role, release.skillId, release.parm);
                    role.userControl.reset();
                    co_await walkHomeAndWait(bf, role);
                } else {
                    if (role.status != ROLE_STATUS::DEAD) role.status = ROLE_STATUS::STAND;
                    co_await core::sleepUntil(bf, role, role.resumeTime);
                }
                break;
            case ROLE_STATUS::CAN_ACTION:
                if (isMonster(role)) {
                    if (role.waitRound >= role.actionRound) {
                        role.waitRound = 0;
                        role.isAddRound = false;
                        if (!co_await monsterSkillStatus(bf, role,
                                                         conf::MONSTER_SKILL_RELEASE::atkRound))
                            co_await phyAttack(bf, role);
                        else
                            co_await walkHomeAndWait(bf, role);
                    } else {
                        co_await core::sleepUntil(bf, role, conf::timeMax);
                    }
                } else if (role.battleHitCnt > 0) {
                    co_await phyAttack(bf, role);
                } else {
                    co_await walkHomeAndWait(bf, role);
                }
                break;
            default:
                co_await core::sleepUntil(bf, role, conf::timeMax);
                break;
        }
    }
}

namespace {

// The tables the rules read rows of, found by name once per load.
common::template_::gamedata::tableHandle skillTable{"skill"};

// The rules the attacker and the target of a hit hold, found once for the hit and kept for the
// next hits of the attack up to its next wait: nothing is added to their lists between a hit's
// first number and its life steal (a hit places no buff, and passives are placed only at a start,
// a wave or a revival), and the deaths it causes come only after its last hit.
struct hitHeld {
    numerial::heldRules attacker;
    numerial::heldRules target;
    // What each hit asks of them, answered once with the rules.
    bool attackerCrits = false;
    bool attackerIgnoresDefence = false;
    bool attackerSteals = false;
    bool targetDodges = false;
    bool targetDodgesSkills = false;
    bool parryReadsNone = false;  // see numerial::parryReadsNone
};

// `targetMaximum` (none for a lone hit): where the hits of an attack keep the target's maximum HP
// as its first hit found it. The target counts as standing whenever it is read, and nothing a hit
// does changes what it reads (its lists, its side's and the standing of its side's sources).
hurtResult hurtWith(core::battleField& bf, conf::ATTACK_TYPE type, core::battleRole& attacker,
                    core::battleRole& target, double damage, double factor, const hitHeld* held,
                    std::optional<double>* targetMaximum = nullptr) {
    // A target that holds no dodge of this kind draws nothing and never dodges; an attacker
    // without a life steal steals nothing.
    const bool mayDodge = held == nullptr || (type == conf::ATTACK_TYPE::normal
                                                  ? held->targetDodges
                                                  : held->targetDodgesSkills);
    if (mayDodge && skill::canDodge(bf, type, attacker, target)) {
        view::beHurtCmd(bf.play, target.id, attacker.hurtAnim, bf.play.time, target.hurtTime);
        return {0, 0};
    }
    double d = held == nullptr ? numerial::getHurtAfterParry(bf, type, target, attacker, damage)
               : held->parryReadsNone
                   ? numerial::unparried(damage)
                   : numerial::getHurtAfterParry(bf, type, target, attacker, damage, held->target,
                                                 held->attacker);
    if (d > 0) d = std::max(std::floor(d * factor), 1.0);
    // A burst's hit has a minimum of its own, so even an unhurtable target takes 1.
    if (attacker.superConnect)
        d = std::max(std::ceil(d * conf::superChainBattlePercent / 100), 1.0);
    target.status = conf::ROLE_STATUS::HURT;
    // The target counts as standing from here to the HP it is left with: the totals kept for its
    // numbers above, taken while it may have been falling, are not read for its maximum here.
    if (held != nullptr) {
        const numerial::heldRules targetHeld{held->target.bits};
        if (targetMaximum == nullptr) {
            action::reduceHpCmd(bf, target, &attacker, d, 1, targetHeld);
        } else {
            if (!*targetMaximum) *targetMaximum = numerial::getHpMax(bf, target, targetHeld);
            action::reduceHpCmd(bf, target, &attacker, d, 1, targetHeld, **targetMaximum);
        }
    } else
        action::reduceHpCmd(bf, target, &attacker, d);
    view::beHurtCmd(bf.play, target.id, attacker.hurtAnim, bf.play.time, target.hurtTime);
    if (held == nullptr || held->attackerSteals)
        action::Vampire(bf, attacker, d);
    return {d, target.hurtTime};
}

// The bits of a hit's own rules in numerial's set, taken at the first hit: the set is made when
// the program starts, maybe after this unit's constants.
struct hitRuleBits {
    uint64_t crit = 0;
    uint64_t ignoreDef = 0;
    uint64_t vampire = 0;
    uint64_t dodge = 0;
    uint64_t skillDodge = 0;
};
const hitRuleBits& hitBits() {
    static const hitRuleBits bits{numerial::hitRuleSet.bitsOf(crit),
                                  numerial::hitRuleSet.bitsOf(ignoreDef),
                                  numerial::hitRuleSet.bitsOf(vampire),
                                  numerial::hitRuleSet.bitsOf(dodge),
                                  numerial::hitRuleSet.bitsOf(skillDodge)};
    return bits;
}

hitHeld hitRulesOf(const core::battleField& bf, const core::battleRole& role,
                   const core::battleRole& target) {
    hitHeld held{numerial::hitRulesHeld(bf, role), numerial::hitRulesHeld(bf, target)};
    const hitRuleBits& bits = hitBits();
    held.attackerCrits = (held.attacker.bits & bits.crit) != 0;
    held.attackerIgnoresDefence = (held.attacker.bits & bits.ignoreDef) != 0;
    held.attackerSteals = (held.attacker.bits & bits.vampire) != 0;
    held.targetDodges = (held.target.bits & bits.dodge) != 0;
    held.targetDodgesSkills = (held.target.bits & bits.skillDodge) != 0;
    held.parryReadsNone = numerial::parryReadsNone(held.target, held.attacker);
    return held;
}

// Whether the fighter's passives have stopped counting (skill::isDeadSource).
bool fallen(const core::battleRole& fighter) {
    return fighter.status == conf::ROLE_STATUS::PREDEAD ||
           fighter.status == conf::ROLE_STATUS::DEAD;
}

// What an attack keeps for its next hit: the rules both fighters hold and the totals of them
// read so far. Between two hits without a wait only the hit itself runs, and the one change it
// can make to a total is a fall of one of the two (a fallen target, or an attacker that strikes
// while falling, stops counting as a source); the totals are taken again after one.
struct hitsKept {
    hitHeld rules;
    bool found = false;
    bool attackerFallen = false;
    bool targetFallen = false;
    numerial::heldTotals attacker;
    numerial::heldTotals target;
    // The last attack and defence made from these rules, and what they were made for: with the
    // rules and totals above fixed, the attack reads only its rate and the attacker's HP, the
    // defence at most the target's HP (most hits of an attack repeat both).
    bool attackKnown = false;
    double attackRate = 0;
    double attackerHp = 0;
    double attack = 0;
    bool defenceKnown = false;
    bool defenceReadsHp = false;
    double targetHp = 0;
    double defence = 0;
    // The element rule of the two, which reads only their elements and the rules above.
    bool elementKnown = false;
    numerial::elementRule element;
    std::optional<double> targetMaximum;  // see hurtWith
};

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Finds the rules and lets the totals go; apart from keepRules, which every hit asks and which
// nearly always keeps what it has.
[[gnu::noinline]] void findRules(const core::battleField& bf, hitsKept& kept,
                                 const core::battleRole& role, const core::battleRole& target,
                                 bool attackerFallen, bool targetFallen) {
    kept.rules = hitRulesOf(bf, role, target);
    kept.rules.attacker.totals = &kept.attacker;
    kept.rules.target.totals = &kept.target;
    kept.attacker.known = 0;
    kept.target.known = 0;
    kept.attackKnown = false;
    kept.defenceKnown = false;
    kept.elementKnown = false;
    kept.targetMaximum.reset();
    kept.defenceReadsHp = numerial::defenceReadsHp(kept.rules.target);
    kept.found = true;
    kept.attackerFallen = attackerFallen;
    kept.targetFallen = targetFallen;
}

inline void keepRules(const core::battleField& bf, hitsKept& kept, const core::battleRole& role,
                      const core::battleRole& target) {
    const bool attackerFallen = fallen(role);
    const bool targetFallen = fallen(target);
    if (kept.found && kept.attackerFallen == attackerFallen && kept.targetFallen == targetFallen)
        return;
    findRules(bf, kept, role, target, attackerFallen, targetFallen);
}

double keptAttack(const core::battleField& bf, const core::battleRole& role, double rate,
                  const hitHeld& held, hitsKept* kept) {
    if (kept == nullptr) return numerial::getBattleAtk(bf, role, rate, held.attacker);
    if (!kept->attackKnown || !sameBits(kept->attackRate, rate) ||
        !sameBits(kept->attackerHp, role.hp)) {
        kept->attack = numerial::getBattleAtk(bf, role, rate, held.attacker);
        kept->attackRate = rate;
        kept->attackerHp = role.hp;
        kept->attackKnown = true;
    }
    return kept->attack;
}

double keptDefence(const core::battleField& bf, const core::battleRole& target,
                   const hitHeld& held, hitsKept* kept) {
    if (kept == nullptr) return numerial::getBattleDef(bf, target, held.target);
    if (!kept->defenceKnown || (kept->defenceReadsHp && !sameBits(kept->targetHp, target.hp))) {
        kept->defence = numerial::getBattleDef(bf, target, held.target);
        kept->targetHp = target.hp;
        kept->defenceKnown = true;
    }
    return kept->defence;
}

numerial::elementRule keptElement(const core::battleField& bf, const core::battleRole& role,
                                  const core::battleRole& target, const hitHeld& held,
                                  hitsKept* kept) {
    if (kept == nullptr)
        return numerial::getElementRule(bf, role, target, held.attacker, held.target);
    if (!kept->elementKnown) {
        kept->element = numerial::getElementRule(bf, role, target, held.attacker, held.target);
        kept->elementKnown = true;
    }
    return kept->element;
}

// One hit with the rules the attacker and the target hold; `kept` (none for a lone hit) keeps
// its attack and defence for the next hits.
hitResult strike(core::battleField& bf, core::battleRole& role, core::battleRole& target,
                 double factor, double atkRate, const hitHeld& held, hitsKept* kept) {
    bool critical = false;
    if (role.crit > 0)
        critical = static_cast<double>(random::getRandom(bf.sequence, 1, 100)) < role.crit;
    if (held.attackerCrits) {
        if (!critical) critical = anyPasses(bf, skill::getPassiveList(bf, role, crit));
        if (!critical) critical = anyPasses(bf, buff::getBuffList(bf, role.buff, crit));
    }
    const double rate = atkRate + (critical ? 100 : 0);

    bool ignore = false;
    if (held.attackerIgnoresDefence) {
        ignore = anyPasses(bf, skill::getPassiveList(bf, role, ignoreDef));
        if (!ignore) ignore = anyPasses(bf, buff::getBuffList(bf, role.buff, ignoreDef));
    }

    const double defence = ignore ? 0 : keptDefence(bf, target, held, kept);
    const double attack = keptAttack(bf, role, rate, held, kept);
    const double base = defence < attack ? attack - defence : 1;
    const numerial::elementRule element = keptElement(bf, role, target, held, kept);
    const double damage = numerial::applyElementRule(element, base);
    const hurtResult hurt =
        hurtWith(bf, conf::ATTACK_TYPE::normal, role, target, damage, factor, &held,
                 kept != nullptr ? &kept->targetMaximum : nullptr);
    return {hurt.hurtTime, hurt.damage, element.shown,
            element.shown != 0 ? hurt.damage / element.shown : 0};
}

// What the attacker's rules add to an attack of `hits` hits: the attack rate its first hit
// starts at, in percent points added to the attack, the points each hit adds to the next, and the
// buffs the attack may place. Made outside the attack's coroutine, whose frame then holds only
// what its hits read.
struct swingBonus {
    double atkRate = 0;
    double growth = 0;
    std::vector<std::string> withBuff;  // "id,chance;id,chance" texts
};

// The swing of an attacker that holds some of the swing's rules (`held`) or keeps a streak.
[[gnu::noinline]] swingBonus swingWith(core::battleField& bf, core::battleRole& role, int hits,
                                       uint64_t held) {
    swingBonus swing;
    double& atkRate = swing.atkRate;
    if (holds(held, swingRules, comboAtkUpR))
        for (const templateRow* row : skill::getPassiveList(bf, role, comboAtkUpR)) {
            const skill::propNumValue v = skill::getPropNumInt(*row);
            if (v.second && v.first >= 0 && v.first <= hits && *v.second > atkRate)
                atkRate = *v.second;
        }
    if (holds(held, swingRules, everyChain))
        for (const templateRow* row : skill::getPassiveThenBuffList(bf, role, everyChain)) {
            const skill::propNumValue v = skill::getPropNumInt(*row);
            if (v.second && v.first < hits) atkRate += *v.second * (hits - v.first);
        }
    if (role.seriesSameLink) {
        core::battleRole::linkStreak& streak = *role.seriesSameLink;
        if (streak.limit <= hits) {
            streak.effectRound = bf.play.roundNum;
            atkRate += streak.atkU * static_cast<double>(streak.effectRound - streak.startRound);
        } else {
            endLinkStreak(bf, role);
        }
    }
    // The streak's end above only takes a buff away: the pass made before it still covers these.
    if (holds(held, swingRules, moreAtkUp))
        swing.growth = skill::getBuffPassiveAdd(bf, role, moreAtkUp, 0);
    if (holds(held, swingRules, atkWithBuff))
        for (const templateRow* row : skill::getPassiveThenBuffList(bf, role, atkWithBuff))
            swing.withBuff.push_back(row->rule().propNum);
    return swing;
}

// Most attackers hold none of the swing's rules and keep no streak: one pass over their lists
// tells that their swing adds nothing.
swingBonus swingOf(core::battleField& bf, core::battleRole& role, int hits) {
    const uint64_t held = skill::rulesHeld(bf, role, swingRules);
    if (held == 0 && !role.seriesSameLink) return {};
    return swingWith(bf, role, hits, held);
}

// At most one buff: the first pair "id,chance" whose draw passes.
void placeSwingBuff(core::battleField& bf, core::battleRole& role, core::battleRole& target,
                    const std::vector<std::string>& withBuff) {
    for (const std::string& value : withBuff) {
        for (const std::string& pair : common::template_::listtext::split(value, ';')) {
            const std::vector<std::string> parts = common::template_::listtext::split(pair, ',');
            const int64_t r = random::getRandom(bf.sequence, 1, 100);
            const std::optional<double> chance =
                parts.size() >= 2 ? common::template_::listtext::toNumber(parts[1]) : std::nullopt;
            const std::optional<int64_t> id =
                parts.empty() ? std::nullopt : common::template_::listtext::toWhole(parts[0]);
            if (chance && id && static_cast<double>(r) < *chance) {
                buff::addBuff(bf, role, target, *id, 100);
                return;
            }
        }
    }
}

}  // namespace

hitResult doPhyAttack(core::battleField& bf, core::battleRole& role, core::battleRole& target,
                      double factor, double atkRate) {
    return strike(bf, role, target, factor, atkRate, hitRulesOf(bf, role, target), nullptr);
}

task::Task<void> phyAttack(core::battleField& bf, core::battleRole& role) {
    const conf::HitAndPercent share =
        conf::battleHitAndPercent(static_cast<int>(role.battleHitCnt), isMonster(role));
    const int hits = share.hits;
    ++role.normalReleaseTime;
    role.battleHitCnt = 0;
    const swingBonus swing = swingOf(bf, role, hits);
    double atkRate = swing.atkRate;

    core::battleRole* target = select::getAttackTarget(bf, role);
    if (target == nullptr) {
        if (role.status != conf::ROLE_STATUS::DEAD) {
            co_await action::moveTo(bf, role, role, true);
            role.status = conf::ROLE_STATUS::STAND;
            co_await core::sleepUntil(bf, role, conf::timeMax);
        }
        co_return;
    }
    action::addTarget(bf, role, *target);
    // The run to the target is action::moveTo's with a callback, and the way home below is
    // walkHomeAndWait's, both in this frame: an attack makes no frame for its walks.
    if (role.runTime != 0 && role.status != conf::ROLE_STATUS::DEAD)
        if (const double run = action::startRun(bf, role, *target, false); run > 0)
            co_await core::sleepUntil(bf, role, bf.play.time + run);

    const bool skillAnim = hits >= conf::atkToSkillEffectCnt;
    const std::vector<role::atkPoint>& points = skillAnim ? role.skillPointList : role.atkPointList;
    const double before = skillAnim ? role.preSkillTime : role.preAtkTime;
    double remaining = skillAnim ? role.endSkillTime : role.endAtkTime;

    view::preAttackCmd(bf.play, role.id, before, 1, skillAnim);
    co_await core::sleepUntil(bf, role, bf.play.time + before);
    view::endAttackCmd(bf.play, role.id, std::nullopt, 1);

    core::team& side = select::selfTeam(bf, role);
    if (!side.isSuperChain) {
        const int living = select::selfTeamAliveNum(bf, role);
        if (living > 0)
            action::changeSuperChainCount(
                bf, side, std::min(hits / 100.0, 1.0) * conf::superChainAddByAtk / living);
        else
            common::system::core::print("fighter " + std::to_string(role.id) +
                                        ": no gauge gain from its attack, nobody stands");
    }

    // The rules both hold, and their totals, are found again only after a wait: a hit places no
    // buff and no passive, and only a wait lets another fighter's thread or the round change
    // their lists.
    hitsKept kept;
    size_t point = 0;
    for (int i = 1; i <= hits; ++i) {
        keepRules(bf, kept, role, *target);
        const hitResult hit =
            strike(bf, role, *target, share.percent, atkRate, kept.rules, &kept);
        atkRate += swing.growth;
        if (!isMonster(role)) view::hitEffect(bf.play, target->id, side.damage);
        if (i == hits) {
            action::removeAllTarget(bf, role);
            view::damageEffect(bf.play, target->id, role.id, role.factions, i, hit.shown);
        } else {
            view::damageEffect(bf.play, target->id, role.id, role.factions, i, hit.shown);
            if (point < points.size() && points[point].cnt <= i) {
                // Kept as the rules have it: the wait is the length of the point just reached.
                const double frame = points[point].frame;
                remaining -= frame;
                ++point;
                kept.found = false;
                co_await core::sleepUntil(bf, role, bf.play.time + frame);
            }
        }
    }

    if (!swing.withBuff.empty()) placeSwingBuff(bf, role, *target, swing.withBuff);

    if (remaining > 0) co_await core::sleepUntil(bf, role, bf.play.time + remaining);
    if (role.status != conf::ROLE_STATUS::DEAD) role.status = conf::ROLE_STATUS::STAND;
    if (role.runTime == 0) {
        co_await core::sleepUntil(bf, role, conf::timeMax);
    } else {
        if (role.status == conf::ROLE_STATUS::DEAD)
            co_await core::sleepUntil(bf, role, conf::timeMax);
        const double back = action::startRun(bf, role, role, false);
        co_await core::sleepUntil(bf, role, bf.play.time + back);
        co_await core::sleepUntil(bf, role, conf::timeMax);
    }
    role.superChain = false;
}

hurtResult normalHurt(core::battleField& bf, conf::ATTACK_TYPE type, core::battleRole& attacker,
                      core::battleRole& target, double damage, double factor) {
    return hurtWith(bf, type, attacker, target, damage, factor, nullptr);
}

canSkill checkCanSkill(const core::battleField& bf, const core::battleRole& role, int64_t skillId) {
    if (role.status == conf::ROLE_STATUS::DEAD) return {-4, 0};
    if (buff::hasStopBuff(bf, role)) return {-2, 0};
    if (buff::checkHasBuff(bf, role.buff, skillSeal)) return {-3, 0};
    if (skillId == -1) return {0, 0};
    for (const role::skillEntry& entry : role.skillList)
        if (entry.id == skillId && entry.spNeed <= role.power) return {entry.id, entry.spNeed};
    return {-1, 0};
}

int64_t skillAction(core::battleField& bf, int64_t roleId, int64_t skillId,
                    std::optional<conf::Cell> parm) {
    core::battleRole* role = nullptr;
    for (int i = 1; i <= role::slotCount; ++i)
        if (core::battleRole* member = role::slot(*bf.actionTeam, i))
            if (member->id == roleId && member->status != conf::ROLE_STATUS::DEAD) role = member;
    if (role == nullptr) return -3;
    const canSkill check = checkCanSkill(bf, *role, skillId);
    if (check.result <= 0) return check.result;

    ++bf.questInfo.skillCnt;
    view::playEffect(bf.play, "effect_12");
    action::changeSp(bf, *role, -role->power);
    view::swapTouchStatus(bf.play, bf.actionTeam->id, false);
    view::panelVisable(bf.play, bf.actionTeam->id, false);

    role->status = conf::ROLE_STATUS::SKILL;
    role->userControl = core::battleRole::skillRelease{skillId, parm};
    role->superChain = false;
    action::removeAllTarget(bf, *role);
    core::createCo(bf, *role);
    role->status = conf::ROLE_STATUS::SKILL;

    const templateRow* row = skillTable.row(skillId);
    beforeSkillStart(bf, *role,
                     row ? common::template_::data::skill::castFieldsOf(*row).name : std::string());
    view::onSkillActionEffect(bf.play, skillId, role->id);
    if (role->resumeTime >= conf::timeMax) {
        role->resumeTime = bf.play.time;
        startResume(bf);
        return 1;
    }
    return 0;
}

void beforeSkillStart(core::battleField& bf, core::battleRole& role, const std::string& skillName) {
    view::stopRoundTimeCount(bf.play);
    view::skillStartEffect(bf.play, role.id, Json(skillName));
    if (bf.afterSkillActionRole != 0)
        if (auto it = bf.roleMap.find(bf.afterSkillActionRole); it != bf.roleMap.end())
            it->second->afterSkillAction = false;
    bf.afterSkillActionRole = role.id;
    role.afterSkillAction = true;
}

void playerSkillCheck(core::battleField& bf, core::team&) {
    bf.roundStatus = "playerSkillCheckEnd";
    view::getNextAction(bf.play);
}

void startNewPveRound(core::battleField& bf) {
    view::endRound(bf.play);
    ++bf.play.roundNum;
    view::roundChange(bf.play, bf.play.roundNum - 1);
    bf.t1->damage = 0;
    bf.t2->damage = 0;
    checkBuff(bf);
    bf.team1.hostSkillOpenFlag = false;
    bf.team2.hostSkillOpenFlag = false;
    for (core::team* side : {bf.t1, bf.t2})
        for (int i = 1; i <= role::slotCount; ++i)
            if (core::battleRole* member = role::slot(*side, i)) {
                member->hit = 0;
                member->roundHurt = 0;
                member->superConnect = false;
                if (isMonster(*member) && !buff::hasStopBuff(bf, *member)) ++member->waitRound;
            }
    // The pass leaves spRoundAdd out: the rules leave it open, and we keep SP to links and kills.
    skill::checkPassive(bf);
}

void reborn(core::battleField& bf) {
    bf.checkBattleEnd = false;
    view::nextActionDelay(bf.play, 0.5);
    for (int i = 1; i <= role::slotCount; ++i)
        if (core::battleRole* member = role::slot(bf.team1, i)) rebornRole(bf, *member, 1000);
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* member = role::slot(bf.team2, i);
        if (member == nullptr || member->status == conf::ROLE_STATUS::DEAD) continue;
        member->status = conf::ROLE_STATUS::STAND;
        member->resumeTime = conf::timeMax;
        if (member->pos != member->id) {
            view::runCmd(bf.play, member->id, member->id, bf.play.time, true, member->runTime);
            member->pos = member->id;
        }
        clearRef(bf, *member);
        core::createCo(bf, *member);
    }
    view::swapComing(bf.play);
    bf.status = "running";
    view::getNextAction(bf.play);
}

void rebornRole(core::battleField& bf, core::battleRole& role, double sp) {
    role.status = conf::ROLE_STATUS::STAND;
    // A fighter that fell in an earlier wave is back in the battle.
    bf.roleMap[role.id] = &role;
    view::ReviveCmd(bf.play, role.id, bf.play.time);
    action::reduceHpCmd(bf, role, nullptr, -numerial::getHpMax(bf, role));
    role.pos = role.id;
    role.resumeTime = conf::timeMax;
    // Its entries go before they are installed again, so none stands twice.
    skill::removePassivesOf(bf, role.id, skill::passiveScope::everywhere);
    skill::initPassive(bf, role);
    clearRef(bf, role);
    core::createCo(bf, role);
    action::changeSp(bf, role, sp);
}

void clearRef(core::battleField&, core::battleRole& role) {
    role.hurtList.clear();
    role.backList.clear();
}

selection selectRole(const core::battleField& bf, std::optional<int64_t> roleId) {
    if (!roleId) return {};
    for (int i = 1; i <= role::slotCount; ++i) {
        const core::battleRole* member = role::slot(bf.team2, i);
        if (member == nullptr || member->id != *roleId) continue;
        const double fraction = numerial::getHpPercent(bf, *member);
        view::cmd::redeceHp show{.roleid = member->id,
                                 .hp = 0,
                                 .from = fraction,
                                 .to = fraction,
                                 .factions = member->factions,
                                 .notCreateHurt = true};
        return {true, view::ViewCommand{view::Payload(show), std::nullopt, bf.play.time}};
    }
    return {};
}

void unSelectRole(core::battleField&) {}

void endLinkStreak(core::battleField& bf, core::battleRole& role) {
    if (!role.seriesSameLink) return;
    const core::battleRole::linkStreak& streak = *role.seriesSameLink;
    // Only while the slot still holds the marker: a freed slot may hold another buff.
    const auto slot = static_cast<size_t>(streak.buffId - 1);
    if (streak.buffId >= 1 && slot < role.buff.size() && role.buff[slot] &&
        role.buff[slot]->serial == streak.buffSerial)
        buff::removeBuff(bf, buff::holderOf(role), streak.buffId);
    role.seriesSameLink.reset();
}

void checkBuff(core::battleField& bf) { buff::checkBuff(bf, buff::holderOf(bf)); }
void checkBuff(core::battleField& bf, core::battleRole& role) {
    buff::checkBuff(bf, buff::holderOf(role));
}
void checkBuff(core::battleField& bf, core::team& side) {
    buff::checkBuff(bf, buff::holderOf(side));
}

}  // namespace battle::battle
