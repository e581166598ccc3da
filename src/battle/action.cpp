// A fighter's state changes; see action.h.
#include "battle/action.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/select.h"
#include "battle/skill.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/battleMonster.h"
#include "common/template/rowStack.h"

namespace battle::action {

namespace {

using common::system::core::print;
using common::template_::ruleKey;
using common::template_::ruleKeyOf;
using common::template_::templateRow;

// The rules a hit, a gain of SP and a death ask for, numbered once when the program starts.
const ruleKey harmSpAdd = ruleKeyOf("harmSpAdd");
const ruleKey afterAtkHpAdd = ruleKeyOf("afterAtkHpAdd");
const ruleKey passionR = ruleKeyOf("passionR");
const ruleKey resurrection = ruleKeyOf("Resurrection");
const ruleKey resurrectionMax = ruleKeyOf("ResurrectionMax");
const ruleKey superChainUp = ruleKeyOf("SuperChainUp");  // every attack and hit on a badge
// The rules a hit reads on its holder are among numerial's hitRulesHeld: one pass over its lists
// tells which it holds at all (a rule it does not hold lists no rows, so no draw is skipped), and
// the same pass gives its maximum HP. Nothing between the readings places a buff or a passive, so
// the one pass covers them all.

// The bits of a hit's rules in numerial's set, taken at the first hit: the set is made when the
// program starts, maybe after this unit's constants.
struct hurtRuleBits {
    uint64_t harmSp = 0;
    uint64_t healAfter = 0;
};
const hurtRuleBits& hurtBits() {
    static const hurtRuleBits bits{numerial::hitRuleSet.bitsOf(harmSpAdd),
                                   numerial::hitRuleSet.bitsOf(afterAtkHpAdd)};
    return bits;
}

std::string wholeText(double value) { return common::system::core::numberText(value); }

using core::ownSide;

bool isMonster(const role::battleRole& fighter) { return fighter.type == conf::ROLE_TYPE::pve; }
bool isBadge(const role::battleRole& fighter) { return fighter.type == conf::ROLE_TYPE::player; }

// A fighter of the battle by id; nullptr for one that has left it (a new wave).
role::battleRole* inBattle(core::battleField& bf, int64_t id) {
    const auto it = bf.roleMap.find(id);
    return it == bf.roleMap.end() ? nullptr : it->second;
}

// ceil(percent x (100 + copyUp) / 100), in whole numbers.
int64_t dropChance(int64_t percent, int64_t copyUp) {
    const int64_t scaled = percent * (100 + copyUp);
    return scaled >= 0 ? (scaled + 99) / 100 : -((-scaled) / 100);
}

void dropFalls(core::battleField& bf, const role::battleRole& monster, const role::battleDrop& d) {
    view::dropItem(bf.play, monster.id, d.id);
    bf.drop.item.push_back(d);
}

void monsterDrops(core::battleField& bf, role::battleRole& monster) {
    const bool boss = bf.setup.bossMonsterList.count(monster.tid) > 0;

    if (bf.dropType && *bf.dropType == 0) {
        // Each drop on its own, in list order, until one falls.
        for (const role::battleDrop& d : monster.dropItemList) {
            const int64_t r = random::getRandom(bf.sequence, 0, 100);
            if (r <= dropChance(d.percent, bf.copyUp)) {
                dropFalls(bf, monster, d);
                break;
            }
        }
        return;
    }
    // One box per wave of ordinary monsters; a boss may always drop one.
    if (monster.dropItemList.empty() || (bf.dropBox && !boss)) return;
    const int64_t r = random::getRandom(bf.sequence, 0, 100);
    if (r > dropChance(monster.dropPercent, bf.copyUp)) return;
    if (!boss) bf.dropBox = true;
    // With every percent 0 the range is empty: the draw is still made and the first drop falls.
    int64_t pick = random::getRandom(bf.sequence, 1, monster.dropPercentMax);
    const role::battleDrop* falling = &monster.dropItemList.front();
    for (const role::battleDrop& d : monster.dropItemList) {
        pick -= d.percent;
        if (pick <= 0) {
            falling = &d;
            break;
        }
    }
    dropFalls(bf, monster, *falling);
}

// "chance;sp": a draw for every entry, also for a monster and an entry without its SP. Out of
// line, as are the heal below: few fighters hold the rule, and every hit passes by.
[[gnu::noinline]] void gainSpOfHurt(core::battleField& bf, role::battleRole& fighter) {
    for (const templateRow* row : skill::getPassiveThenBuffList(bf, fighter, harmSpAdd)) {
        const skill::propNumValue value = skill::getPropNumInt(*row);
        const auto r = static_cast<double>(random::getRandom(bf.sequence, 0, 100));
        if (r <= value.first && value.second) changeSp(bf, fighter, *value.second);
    }
}

// "chance;percent": drawn only while the fighter survives.
[[gnu::noinline]] void healAfterHurt(core::battleField& bf, role::battleRole& fighter,
                                     double total) {
    for (const templateRow* row : skill::getPassiveThenBuffList(bf, fighter, afterAtkHpAdd)) {
        const skill::propNumValue value = skill::getPropNumInt(*row);
        const auto r = static_cast<double>(random::getRandom(bf.sequence, 0, 100));
        if (r <= value.first && value.second)
            reduceHpCmd(bf, fighter, &fighter, -std::ceil(total * *value.second / 100), 1);
    }
}

}  // namespace

bool checkDead(const core::battleField&, const role::battleRole& fighter) {
    return fighter.status == conf::ROLE_STATUS::PREDEAD ||
           fighter.status == conf::ROLE_STATUS::DEAD;
}

bool checkRoleDead(const core::battleField& bf, int64_t roleId) {
    if (roleId == role::goddessId) return false;
    const auto it = bf.roleMap.find(roleId);
    return it == bf.roleMap.end() || checkDead(bf, *it->second);
}

void reduceHpCmd(core::battleField& bf, role::battleRole& fighter, role::battleRole* attacker,
                 double minus, int64_t time) {
    reduceHpCmd(bf, fighter, attacker, minus, time, numerial::hitRulesHeld(bf, fighter));
}

void reduceHpCmd(core::battleField& bf, role::battleRole& fighter, role::battleRole* attacker,
                 double minus, int64_t time, numerial::heldRules held) {
    // What the maximum reads (held rules, standing sources, side bonuses) does not change while
    // one hit is counted: it is read once for the shares, the bound and the gold.
    reduceHpCmd(bf, fighter, attacker, minus, time, held, numerial::getHpMax(bf, fighter, held));
}

void reduceHpCmd(core::battleField& bf, role::battleRole& fighter, role::battleRole* attacker,
                 double minus, int64_t time, numerial::heldRules held, double maximum) {
    minus = std::min(std::floor(minus), hitCap);
    const double total = minus * static_cast<double>(time);
    // The share before the change is made only for the command that shows it (a walk that
    // stores none makes none); a maximum of 0 or less is still reported here, as it was read.
    const double oldHp = fighter.hp;
    if (maximum <= 0) numerial::noHpShare(fighter, maximum);
    numerial::reduceHp(fighter, total, maximum);
    role::team& side = ownSide(bf, fighter);
    // Most fighters hold none of the set's rules: their hit never reads the rules' bits.
    const bool holdsAny = held.bits != 0;

    if (total > 0) {
        if (attacker) {
            side.reduceHp += total;
            ownSide(bf, *attacker).damage += total;
        }
        if (holdsAny && (held.bits & hurtBits().harmSp) != 0) gainSpOfHurt(bf, fighter);
        bf.teamHurt[fighter.teamId == 2 ? 1 : 0] += total;
        if (fighter.teamId == 2) core::addStarCountMap(bf, 2, total);
        if (attacker && attacker->superChain) {
            bf.superChainHurt += total;
            core::updateStarCountMapMax(bf, 13, static_cast<int64_t>(bf.superChainHurt));
        }
        if (isMonster(fighter)) {
            const double maxHp = maximum;
            for (int64_t k = 0; k < time && fighter.limitGod > 0; ++k) {
                if (maxHp <= 0) {
                    print("monster " + std::to_string(fighter.id) +
                          " has no maximum HP: its hit pays no gold");
                    break;
                }
                const int64_t gold = common::template_::data::battleMonster::goldForHit(
                    fighter.lv, static_cast<int64_t>(fighter.gold), static_cast<int64_t>(minus),
                    static_cast<int64_t>(maxHp), static_cast<int64_t>(fighter.limitGod));
                fighter.limitGod -= static_cast<double>(gold);
                view::addGoldNoMove(bf.play, fighter.id, static_cast<double>(gold));
                bf.drop.gold += static_cast<double>(gold);
            }
        } else if (isBadge(fighter)) {
            const double maxHp = maximum;
            const int living = select::selfTeamAliveNum(bf, fighter);
            if (maxHp <= 0 || living <= 0) {
                print("fighter " + std::to_string(fighter.id) +
                      ": no gauge gain from its hit (no maximum HP or nobody standing)");
            } else {
                // A killing blow adds nothing: only the HP that is left counts.
                const double kept = std::min(total, fighter.hp);
                changeSuperChainCount(
                    bf, side, std::min(kept / maxHp, 1.0) * conf::superChainAddByHurt / living);
            }
        }
        fighter.hit += time;
    } else {
        const double amount = total == 0 ? 0.0 : -total;  // never "-0" in the log
        if (fighter.teamId == 1) {
            core::addStarCountMap(bf, 1, amount);
            core::updateStarCountMapMax(bf, 14, static_cast<int64_t>(amount));
        }
        view::addLog(bf.play,
                     [&] { return "【" + fighter.name + "】恢复了" + wholeText(amount) + "点hp"; });
    }
    view::hpChangeEffect(bf.play, fighter.id, numerial::hpShare(oldHp, maximum),
                         numerial::getHpPercent(fighter, maximum));

    if (fighter.hp <= 0) {
        fighter.status = conf::ROLE_STATUS::PREDEAD;
    } else if (total > 0 && holdsAny && (held.bits & hurtBits().healAfter) != 0) {
        healAfterHurt(bf, fighter, total);
    }
}

void changeSuperChainCount(core::battleField& bf, role::team& side, double count) {
    const double percent = skill::getTeamLinkPassivePropNum(bf, side, superChainUp, 0);
    side.superChain += std::floor(count * (100 + percent) / 100);
    side.superChain = std::clamp(side.superChain, 0.0, static_cast<double>(conf::superChainMax));
    view::updateSuperChainCount(bf.play, side.id, side.superChain);
}

void changeSp(core::battleField& bf, role::battleRole& fighter, double sp) {
    if (isMonster(fighter)) return;
    if (const templateRow* passion = buff::checkHasBuff(bf, fighter.buff, passionR))
        sp = std::floor(sp * (1 + common::template_::rowStack::value(*passion) / 100));
    if (const double total = skill::getStackPassivePropNum(bf, fighter, passionR, 0); total > 0)
        sp = std::floor(sp * (1 + total / 100));
    fighter.power = std::clamp(fighter.power + sp, 0.0, std::max(fighter.spMax, 0.0));
    view::addLog(bf.play, [&] {
        return "【" + fighter.name + "】恢复了" + wholeText(sp) + "点sp 当前sp:" +
               wholeText(fighter.power);
    });
    view::changeSp(bf.play, fighter.id, fighter.power);
}

double startRun(core::battleField& bf, role::battleRole& fighter, role::battleRole& target,
                bool skill) {
    const double run = fighter.runTime / conf::AnimSpeed;
    double wait = 0;
    if (&target == &fighter) {
        if (fighter.pos != fighter.id) {
            view::runCmd(bf.play, fighter.id, fighter.id, bf.play.time, true, run, skill);
            wait = run;
            fighter.pos = fighter.id;
        }
        fighter.skillPos = false;
    } else if (fighter.pos != target.id) {
        view::runCmd(bf.play, fighter.id, target.id, bf.play.time, false, run, skill);
        wait = run;
        fighter.pos = target.id;
        fighter.skillPos = skill;
    } else if (fighter.skillPos && !skill) {
        view::runCmd(bf.play, fighter.id, target.id, bf.play.time, false, shortStep, skill);
        wait = shortStep;
        fighter.skillPos = false;
    }
    return wait;
}

task::Task<void> moveTo(core::battleField& bf, role::battleRole& fighter, role::battleRole& target,
                        bool callback, bool skill) {
    if (fighter.runTime == 0) co_return;
    if (fighter.status == conf::ROLE_STATUS::DEAD) {
        if (callback) co_return;
        co_await core::sleepUntil(bf, fighter, conf::timeMax);
    }
    const double wait = startRun(bf, fighter, target, skill);
    if (!callback) {
        co_await core::sleepUntil(bf, fighter, bf.play.time + wait);
        co_await core::sleepUntil(bf, fighter, conf::timeMax);
    } else if (wait > 0) {
        co_await core::sleepUntil(bf, fighter, bf.play.time + wait);
    }
}

void addTarget(core::battleField&, role::battleRole& attacker, role::battleRole& hurter) {
    // Either list usually holds a few of one side's fighters, and clearing keeps its room: the
    // first entry makes room for a whole side at once rather than growing one entry at a time.
    if (attacker.targetList.capacity() == 0) attacker.targetList.reserve(role::slotCount);
    if (hurter.hurtList.capacity() == 0) hurter.hurtList.reserve(role::slotCount);
    attacker.targetList.push_back(hurter.id);
    hurter.hurtList.push_back(attacker.id);
}

void removeAllTarget(core::battleField& bf, role::battleRole& attacker) {
    // Walked on a copy, since a death below can change the list. Nearly every list is an
    // attack's one target, whose id is the whole copy; a few more stay in place, and only a
    // longer list is copied to the heap.
    if (attacker.targetList.size() == 1) {
        if (role::battleRole* target = inBattle(bf, attacker.targetList.front()))
            removeFromHurtList(bf, attacker, *target);
        attacker.targetList.clear();
        return;
    }
    std::array<int64_t, 8> few{};
    std::vector<int64_t> many;
    std::span<const int64_t> targets;
    if (attacker.targetList.size() <= few.size()) {
        std::copy(attacker.targetList.begin(), attacker.targetList.end(), few.begin());
        targets = std::span<const int64_t>(few.data(), attacker.targetList.size());
    } else {
        many = attacker.targetList;
        targets = many;
    }
    for (const int64_t id : targets)
        if (role::battleRole* target = inBattle(bf, id)) removeFromHurtList(bf, attacker, *target);
    attacker.targetList.clear();
}

void removeFromHurtList(core::battleField& bf, role::battleRole& attacker,
                        role::battleRole& target) {
    std::erase(target.hurtList, attacker.id);
    // Only a dying target can die here: a standing one is not looked through at all (the look
    // through its hurters changes nothing).
    if (target.status != conf::ROLE_STATUS::PREDEAD) return;
    // An attacker that has left the battle (a new wave) no longer holds the death back.
    const bool othersLeft = std::any_of(target.hurtList.begin(), target.hurtList.end(),
                                        [&](int64_t id) { return inBattle(bf, id) != nullptr; });
    if (othersLeft) return;
    dead(bf, target);
    if (target.status == conf::ROLE_STATUS::DEAD && isBadge(attacker))
        changeSp(bf, attacker, conf::deadSpAdd);
}

void dead(core::battleField& bf, role::battleRole& fighter) {
    const double chance = skill::getStackPassivePropNum(bf, fighter, resurrection, 0);
    const double fullChance = skill::getStackPassivePropNum(bf, fighter, resurrectionMax, 0);
    bool revive = false;
    bool full = false;
    if (chance > 0 && static_cast<double>(random::getRandom(bf.sequence, 0, 100)) < chance)
        revive = true;
    if (fullChance > 0 && static_cast<double>(random::getRandom(bf.sequence, 0, 100)) < fullChance)
        revive = full = true;
    buff::clearAll(bf, buff::holderOf(fighter));
    if (revive) {
        view::ReviveCmd(bf.play, fighter.id, bf.play.time, fighter.minusHpTotal);
        fighter.status = conf::ROLE_STATUS::STAND;
        const double maximum = numerial::getHpMax(bf, fighter);
        reduceHpCmd(bf, fighter, nullptr, -(full ? maximum : std::floor(maximum * revivalShare)));
        return;
    }
    view::dieCmd(bf.play, fighter.id, bf.play.time);
    fighter.status = conf::ROLE_STATUS::DEAD;
    fighter.resumeTime = conf::timeMax;
    cleanDead(bf, fighter);
}

void cleanDead(core::battleField& bf, role::battleRole& fighter) {
    role::team& side = select::selfTeam(bf, fighter);
    int notDead = 0;
    for (int i = 1; i <= role::slotCount; ++i)
        if (const role::battleRole* member = role::slot(side, i))
            if (member->status != conf::ROLE_STATUS::DEAD) ++notDead;

    role::team& opponents = select::oppositeTeam(bf, fighter);
    if (opponents.attackTarget == fighter.id) {
        opponents.attackTarget = 0;
        view::selectTarget(bf.play, opponents.id, 0);
    }
    skill::removePassivesOf(bf, fighter.id, skill::passiveScope::teams);
    buff::clearAll(bf, buff::holderOf(fighter));
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(fighter.deadClean);
    for (const std::function<void()>& callback : callbacks)
        if (callback) callback();

    if (isMonster(fighter)) {
        if (fighter.factions == conf::NATURE::wind) ++bf.questInfo.windCnt;
        if (fighter.factions == conf::NATURE::fire) ++bf.questInfo.fireCnt;
        if (fighter.factions == conf::NATURE::wood) ++bf.questInfo.woodCnt;
        monsterDrops(bf, fighter);
    }

    if (notDead == 0) {
        view::addLog(bf.play, "本场战斗结束", 1);
        bf.checkBattleEnd = true;
        bf.checkTeam = side.teamId;
        bf.canSkill = false;
        view::lastKillEffect(bf.play);
    }
}

void battleEnad(core::battleField& bf) {
    if (bf.checkTeam != bf.selfTeamId) {
        bf.status = "victory";
        double lowest = 100;
        const role::team& own = core::teamOf(bf, bf.selfTeamId);
        for (int i = 1; i <= role::slotCount; ++i)
            if (const role::battleRole* member = role::slot(own, i))
                lowest = std::min(lowest, std::floor(numerial::getHpPercent(bf, *member) * 100));
        core::updateStarCountMapMax(bf, 19, static_cast<int64_t>(lowest));
        core::updateStarCountMapMax(bf, 20, bf.play.roundNum);
        view::collectMagicPoint(bf.play, 1);
        view::collectMagicPoint(bf.play, 2);
        view::collectItem(bf.play);
        view::collectGold(bf.play);
        view::nextActionDelay(bf.play, 0.5);
        view::setSpBtnStatus(bf.play, false);
        view::VictoryEffect(bf.play);
        return;
    }
    bf.status = "lose";
    view::loseEffect(bf.play);
}

void Vampire(core::battleField& bf, role::battleRole& attacker, double hp) {
    // A steal that succeeded is applied and shown even when it rounds to 0 (a hit of 0 on a
    // shielded target): the heal of 0 still reaches the heal counters and the battle's log.
    const std::optional<double> heal = numerial::vampireHeal(bf, attacker, hp);
    if (!heal) return;
    reduceHpCmd(bf, attacker, nullptr, 0 - *heal);
    view::damageEffect(bf.play, attacker.id, std::nullopt, std::nullopt, 1, 0 - *heal);
}

void noMoveBurst(core::battleField& bf, const std::vector<swapLogic::burstMark>& marks) {
    role::team& side = *bf.actionTeam;
    std::vector<int64_t> living;
    for (int i = 1; i <= role::slotCount; ++i)
        if (const role::battleRole* member = role::slot(side, i); member && select::stands(*member))
            living.push_back(member->id);
    view::panelVisable(bf.play, side.id, true);
    view::updateSwapData(bf.play, true);
    view::startMoveEffect(bf.play, side.id, living, false);
    for (int i = 1; i <= role::slotCount; ++i) {
        role::battleRole* member = role::slot(side, i);
        if (member == nullptr || !select::stands(*member)) continue;
        const double defence = numerial::getBattleDef(bf, *member);
        double sum = 0;
        for (const swapLogic::burstMark& mark : marks)
            sum += std::ceil(std::max(mark.atk - defence, 3.0) * 0.3);
        view::beHurtCmd(bf.play, member->id, std::nullopt, bf.play.time, member->hurtTime,
                        Json(false));
        reduceHpCmd(bf, *member, nullptr, sum);
        view::damageEffect(bf.play, member->id, std::nullopt, member->factions, 1, sum);
    }
    for (int i = 1; i <= role::slotCount; ++i)
        if (role::battleRole* member = role::slot(side, i);
            member && member->status == conf::ROLE_STATUS::PREDEAD)
            dead(bf, *member);
}

}  // namespace battle::action
