// Skill casts: the rules' amounts and board changes, the release points, hits and heals, the
// cast's buffs and the releases of the targets.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/random.h"
#include "battle/ruleFixture.h"
#include "battle/skill.h"
#include "battle/swapLogic.h"

namespace core = battle::core;
using battle::conf::Cell;
using battle::conf::ROLE_STATUS;
using battle::conf::timeMax;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// What the next run of castBody is to do, and when it got done. The end time stays at -1 until the
// skill has returned, so a negative value afterwards means that the caster is still held inside
// the cast.
struct CastPlan {
    int64_t caster = 0;
    int64_t skill = 0;
    std::optional<Cell> parm;
    double endedAt = -1;
};
// One plan shared by all tests, because the coroutine body receives nothing but the battle and the
// fighter. It outlives a test, so cast() writes it anew each time.
CastPlan& plan() {
    static CastPlan p;
    return p;
}

// Every fighter runs this body, but only the planned caster does anything in it. All of them then
// sleep until timeMax, and that is the state by which cast() knows that the battle has come to
// rest.
battle::task::Task<> castBody(core::battleField& bf, core::battleRole& role) {
    if (role.id == plan().caster) {
        co_await battle::skill::skillAttack(bf, role, plan().skill, plan().parm);
        plan().endedAt = bf.play.time;
    }
    co_await core::sleepUntil(bf, role, timeMax);
}

class skill_cast : public support::RuleFixture {
protected:
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Slots count from 1, and the slot must be filled, since the result is dereferenced unchecked.
    core::battleRole& enemy(int slot) { return *battle::role::slot(bf->team2, slot); }

    // Side 1: badges 1 (element 1) and 2 (element 2); side 2: monsters of element 1.
    void make(int enemies = 1) {
        std::vector<std::optional<Json>> monsters;
        for (int i = 0; i < enemies; ++i) monsters.emplace_back(monsterMember(1, 9000));
        bf = battleOf(sideOf({badgeMember(1, 1, 1000), badgeMember(2, 2, 1000)}), sideOf(monsters));
        // Plain values that keep the expected numbers readable: attack 100 against defence 0 lets
        // a percentage of attack equal the damage. There is one release, given at a single point
        // whose count of -1 stands for all that remain. Tests that need other values must set them
        // after make().
        for (core::battleRole* role : support::allRoles(*bf)) {
            role->atk = 100;
            role->def = 0;
            role->skillReleaseNum = 1;
            role->skillPointList = {{0, 0, -1}};
            role->preSkillTime = 0.5;
            role->endSkillTime = 1;
        }
    }
    // Casts the skill by the fighter and runs the battle until everyone waits.
    void cast(core::battleRole& caster, int64_t skill, std::optional<Cell> parm = std::nullopt) {
        plan() = CastPlan{caster.id, skill, parm, -1};
        from = support::commandCount(*bf);
        startedAt = bf->play.time;
        support::restartThreads(*bf, castBody);
        // Makes the caster due at the current time, so that the steps below take it up.
        caster.resumeTime = bf->play.time;
        // Ends once the earliest resume time is timeMax, which means that everyone sleeps. The
        // limit of 40 steps keeps a cast that does not come to rest from hanging the test.
        for (int step = 0; step < 40 && core::getMinResumeTime(*bf) < timeMax; ++step)
            core::onRenderEnd(*bf);
    }
    // Counts the commands of one kind pushed since the latest cast began; those of earlier casts
    // in the same battle are left out.
    int count(const std::string& kind) {
        const std::vector<std::string> kinds = support::kindsOf(*bf, 1, from);
        return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
    }
    template <class T>
    std::vector<const T*> payloads() {
        // The pointers lead to payloads held by the play list, so read them before the next cast
        // or make(). Commands of another type yield null and are skipped, and the rest keep the
        // order in which they were pushed.
        std::vector<const T*> out;
        const auto& list = bf->play.playList.at(1);
        for (size_t i = from; i < list.size(); ++i)
            if (const T* p = battle::view::payloadOf<T>(list[i])) out.push_back(p);
        return out;
    }
    // A flat copy of the tile types, row by row, for comparing the board before and after a cast.
    // Marks are not part of it.
    std::vector<int> boardTypes() {
        std::vector<int> types;
        for (const auto& row : bf->swapData.list)
            for (const auto& tile : row.list) types.push_back(tile.type);
        return types;
    }

    std::shared_ptr<core::battleField> bf;
    // Index of the first command of the latest cast in the play list.
    size_t from = 0;
    // Virtual time at which the latest cast began; the durations are measured from it.
    double startedAt = 0;
};

TEST_F(skill_cast, rulesTable) {
    struct Case {
        const char* rule;
        const char* num;
        int targetClass;
        double enemyLoss;  // HP the enemy loses
        double ownGain;    // HP the caster gains (it starts 500 below its maximum)
        int panel, moved, changed;
        double casterAtk = 100;
        int marks = 0;
    };
    // The amounts follow from attack 100, 9000 enemy HP and a caster at 500 of 1000. bleedR takes
    // 10 % of 9000, which is 900; attributeHurtR adds 10 % to the attack for 110; restoreR gives
    // 30 % of the maximum, 300, and not of the current 500. The three counts before the attack are
    // numbers of commands and not of tiles: a rule that recolours many tiles still pushes a single
    // swapChangeEffect.
    const Case cases[] = {
        {"position", "20", 1, 20, 0, 0, 0, 0},
        {"bleed", "50", 1, 50, 0, 0, 0, 0},
        {"bleedR", "10", 1, 900, 0, 0, 0, 0},
        {"attributeHurtR", "10", 1, 110, 0, 0, 0, 0},
        {"multipleHurt", "150", 1, 5, 0, 0, 0, 0, 3},  // ceil(3 x 1.5)
        {"blow", "0;300", 1, 300, 0, 1, 1, 0},
        {"burst", "150", 4, 150, 0, 1, 1, 0},
        {"restore", "4", 0, 0, 4, 0, 0, 0},
        {"restoreR", "30", 0, 0, 300, 0, 0, 0},
        {"typeToType", "1;3;2", 1, 0, 0, 1, 0, 1},
        {"allToType", "2", 1, 0, 0, 1, 0, 1},
        {"selectChange", "1,2;3", 1, 0, 0, 1, 0, 1},
        {"unMark", "", 1, 0, 0, 1, 0, 1},
        {"mark", "2;1;1", 1, 0, 0, 1, 0, 0, 100, 2},
        {"markWithIce", "1", 1, 0, 0, 1, 0, 0, 100, 1},
        {"changTo", "2", 1, 0, 0, 1, 0, 1},
        {"clearX", "", 2, 0, 0, 0, 0, 0},
        {"superChain", "", 1, 0, 0, 0, 0, 0},
        {"", "", 3, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.num);
        // With a chance of 100 in the skill row this buff is sure to land, so it can be checked
        // after each rule.
        const int64_t mark = buffRow("atk_up", "0");
        const int64_t skill = skillRowWith({{"propName", c.rule},
                                            {"propNum", c.num},
                                            {"targetClass", c.targetClass},
                                            {"blowNum", 1},
                                            {"noMove", 1},
                                            {"buff1", mark},
                                            {"rate1", 100}});
        make();
        core::battleRole& caster = fighter(1);
        // Has to follow make(), which gives everyone attack 100.
        caster.atk = c.casterAtk;
        // Half of the maximum leaves room for the largest heal in the table, 300, so that no gain
        // is cut off.
        caster.hp = 500;
        const double enemyBefore = enemy(1).hp;
        cast(caster, skill);
        EXPECT_EQ(enemyBefore - enemy(1).hp, c.enemyLoss);
        EXPECT_EQ(caster.hp - 500, c.ownGain);
        EXPECT_EQ(count("panelVisable"), c.panel);
        EXPECT_EQ(count("startMoveEffect"), c.moved);
        EXPECT_EQ(count("swapChangeEffect"), c.changed);
        // Class 2 reaches the caster's element only.
        EXPECT_EQ(count("beHurt"), c.targetClass == 3 ? 2 : 1);
        EXPECT_EQ(count("markOne"), c.marks);
        // buff1 applies whatever the rule.
        EXPECT_TRUE(battle::buff::checkHasBuff(*bf, caster.buff, "atk_up"));
        EXPECT_EQ(count("stopUserSkill"), 0);
    }
}

TEST_F(skill_cast, hitsSplitsAndRounding) {
    // Damage 1 in 7 hits: raised to 7, one per hit.
    const int64_t seven = skillRowWith({{"propName", "position"},
                                        {"propNum", "1"},
                                        {"targetClass", 1},
                                        {"blowNum", 7},
                                        {"noMove", 1}});
    make();
    // The full 9000. Each make() below builds the enemy anew with the same HP, so this one value
    // serves the later checks too.
    const double before = enemy(1).hp;
    cast(fighter(1), seven);
    EXPECT_EQ(before - enemy(1).hp, 7);
    EXPECT_EQ(count("damageEffect"), 7);
    // The hits are shown one by one, but the target gets a single beHurt for the release point,
    // which carries the number of hits.
    const auto hurts = payloads<battle::view::cmd::beHurt>();
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_EQ(hurts[0]->hurtCnt, 7);

    // A heal of 0.4 still heals 1.
    const int64_t small =
        skillRowWith({{"propName", "restore"}, {"propNum", "0.4"}, {"targetClass", 0}});
    make();
    fighter(1).hp = 10;
    cast(fighter(1), small);
    EXPECT_EQ(fighter(1).hp, 11);

    // No hits in the row: one hit of the whole amount.
    const int64_t none = skillRowWith({{"propName", "position"},
                                       {"propNum", "30"},
                                       {"targetClass", 1},
                                       {"blowNum", 0},
                                       {"noMove", 1}});
    make();
    cast(fighter(1), none);
    EXPECT_EQ(before - enemy(1).hp, 30);
    EXPECT_EQ(count("damageEffect"), 1);

    // No release count: the whole amount at a point that names its count, nothing at "the rest".
    const int64_t whole = skillRowWith({{"propName", "position"},
                                        {"propNum", "30"},
                                        {"targetClass", 1},
                                        {"blowNum", 1},
                                        {"noMove", 1}});
    make();
    fighter(1).skillReleaseNum = 0;
    fighter(1).skillPointList = {{0, 0, 1}, {0.1, 0, -1}};
    cast(fighter(1), whole);
    EXPECT_EQ(before - enemy(1).hp, 30);
    EXPECT_EQ(count("damageEffect"), 1);
    // Both points reach the target, and each pushes its beHurt; the second has no amount left and
    // so shows no number.
    EXPECT_EQ(count("beHurt"), 2);
}

TEST_F(skill_cast, releasePointsAndWaits) {
    struct Case {
        const char* name;
        std::vector<battle::role::atkPoint> points;
        int targetClass;
        std::vector<double> hits;  // the amounts shown, in order
        double duration;           // from the cast's start to its end
    };
    // The damage of 30 is split over three releases, 10 each. In the second case the middle point
    // uses two of them, so nothing is left for the point with -1. The times of the points are gaps
    // and add up: 0.2 + 0.3 stays within the end time of 1, which gives 0.5 + 1 = 1.5, while 0.7 +
    // 0.6 = 1.3 goes past it and gives 0.5 + 1.3 = 1.8. Class -1 reaches nobody but takes just as
    // long.
    const Case cases[] = {
        {"1, 1, -1", {{0, 0, 1}, {0.2, 0, 1}, {0.3, 0, -1}}, 1, {10, 10, 10}, 0.5 + 0.5 + 0.5},
        {"1, 2, -1", {{0, 0, 1}, {0.2, 0, 2}, {0.3, 0, -1}}, 1, {10, 10, 10}, 1.5},
        {"frames past the end time", {{0, 0, 1}, {0.7, 0, 1}, {0.6, 0, -1}}, 1, {10, 10, 10}, 1.8},
        {"class -1", {{0, 0, 1}, {0.2, 0, 1}, {0.3, 0, -1}}, -1, {}, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t skill = skillRowWith({{"propName", "position"},
                                            {"propNum", "30"},
                                            {"targetClass", c.targetClass},
                                            {"blowNum", 1},
                                            {"noMove", 1}});
        make();
        fighter(1).skillReleaseNum = 3;
        fighter(1).skillPointList = c.points;
        const double before = enemy(1).hp;
        cast(fighter(1), skill);
        std::vector<double> shown;
        for (const auto* d : payloads<battle::view::cmd::damageEffect>())
            shown.push_back(*d->endHurt);
        EXPECT_EQ(shown, c.hits);
        EXPECT_EQ(before - enemy(1).hp, 10.0 * static_cast<double>(c.hits.size()));
        // The end time is noted by castBody when the skill returns, before the final sleep.
        EXPECT_DOUBLE_EQ(plan().endedAt - startedAt, c.duration);
    }
}

TEST_F(skill_cast, boardRulesAtTheirEdges) {
    make();
    // burst on an empty cell: no tile changes, the damage still lands.
    const int64_t burst = skillRowWith({{"propName", "burst"},
                                        {"propNum", "150"},
                                        {"targetClass", 1},
                                        {"blowNum", 1},
                                        {"noMove", 1}});
    const int64_t swapAll = skillRowWith({{"propName", "swapAll"},
                                          {"propNum", "1;10"},
                                          {"targetClass", 4},
                                          {"blowNum", 1},
                                          {"noMove", 1}});
    const int64_t mark =
        skillRowWith({{"propName", "mark"}, {"propNum", "1"}, {"targetClass", 1}, {"noMove", 1}});
    const int64_t changTo = skillRowWith(
        {{"propName", "changTo"}, {"propNum", "2"}, {"targetClass", 1}, {"noMove", 1}});
    make(2);
    // The casts below name no cell. With this one emptied, neither burst nor changTo has a tile to
    // work on.
    battle::swapLogic::getCell(bf->swapData, Cell{4, 4})->type = battle::swapLogic::emptyType;
    // Copied after the cell was emptied, so the gap belongs to the expected board.
    const std::vector<int> board = boardTypes();
    const double before = enemy(1).hp;
    cast(fighter(1), burst);
    EXPECT_EQ(boardTypes(), board);
    EXPECT_EQ(before - enemy(1).hp, 150);
    EXPECT_EQ(count("startMoveEffect"), 0);

    // Without a tile to recolour, the rule pushes no change command either.
    cast(fighter(1), changTo);
    EXPECT_EQ(boardTypes(), board);
    EXPECT_EQ(count("swapChangeEffect"), 0);

    // swapAll with no tile of its type: 0 for every target, no panel command.
    for (auto& row : bf->swapData.list)
        for (auto& tile : row.list)
            if (tile.type == 1) tile.type = 2;
    // Read again because the burst has already taken 150 from the first enemy.
    const double first = enemy(1).hp;
    const double second = enemy(2).hp;
    cast(fighter(1), swapAll);
    EXPECT_EQ(enemy(1).hp, first);
    EXPECT_EQ(enemy(2).hp, second);
    // A damage of 0 still reaches both enemies, so each gets its beHurt.
    EXPECT_EQ(count("beHurt"), 2);
    EXPECT_EQ(count("panelVisable"), 0);
    EXPECT_EQ(count("startMoveEffect"), 1);

    // mark on a board where every tile is marked already: no markOne, still one draw.
    for (auto& row : bf->swapData.list)
        for (auto& tile : row.list) tile.mark = true;
    // The draw is made even when no tile can be marked. Skipping it would shift every later result
    // taken from the same sequence.
    const int64_t draws = battle::random::getUseCnt(bf->sequence);
    cast(fighter(1), mark);
    EXPECT_EQ(count("markOne"), 0);
    EXPECT_EQ(count("panelVisable"), 1);
    EXPECT_EQ(battle::random::getUseCnt(bf->sequence) - draws, 1);
}

TEST_F(skill_cast, pointsReadTheStateThePreviousPointLeft) {
    const int64_t harmful = buffRowWith("atk_down", "10", {{"vaiety", 2}});
    const int64_t clear = skillRowWith({{"propName", "clear"}, {"targetClass", 1}, {"noMove", 1}});
    const int64_t bleedR = skillRowWith({{"propName", "bleedR"},
                                         {"propNum", "50"},
                                         {"targetClass", 1},
                                         {"blowNum", 1},
                                         {"noMove", 1}});
    make();
    // Three points with one release each. The first removes the harmful buff and the other two
    // find nothing left, so there are three beHurt but one removeBuff.
    fighter(1).skillReleaseNum = 3;
    fighter(1).skillPointList = {{0, 0, 1}, {0.1, 0, 1}, {0.1, 0, -1}};
    giveBuff(*bf, enemy(1), harmful);
    cast(fighter(1), clear);
    EXPECT_FALSE(battle::buff::checkHasBuff(*bf, enemy(1).buff, "atk_down"));
    EXPECT_EQ(count("removeBuff"), 1);
    EXPECT_EQ(count("beHurt"), 3);

    // 50 % of 9000 / 3 = 1500, then 50 % of the 7500 left / 3 = 1250.
    fighter(1).skillPointList = {{0, 0, 1}, {0.1, 0, -1}};
    fighter(1).skillReleaseNum = 3;
    // clear dealt no damage, so this cast starts from the full 9000.
    cast(fighter(1), bleedR);
    std::vector<double> shown;
    for (const auto* d : payloads<battle::view::cmd::damageEffect>()) shown.push_back(*d->endHurt);
    // The last point covers two releases and works out its amount once, from the 7500 HP it finds.
    // That is why both numbers are 1250; the second is not worked out again from the 6250 left
    // after the first.
    EXPECT_EQ(shown, (std::vector<double>{1500, 1250, 1250}));
}

TEST_F(skill_cast, effectRules) {
    const int64_t slow = buffRow("seal", "");
    const int64_t delay = skillRowWith(
        {{"propName", "addMonsterRoundCnt"}, {"propNum", "2"}, {"targetClass", 1}, {"noMove", 1}});
    const int64_t delayBuff = skillRowWith({{"propName", "addMonsterRoundCnt"},
                                            {"propNum", "6;" + std::to_string(slow)},
                                            {"targetClass", 1},
                                            {"noMove", 1}});
    const int64_t addSp =
        skillRowWith({{"propName", "addSp"}, {"propNum", "30"}, {"targetClass", 3}});
    const int64_t drain = skillRowWith(
        {{"propName", "clearPower"}, {"propNum", "20"}, {"targetClass", 1}, {"noMove", 1}});
    const int64_t streak =
        skillRowWith({{"propName", "seriesSameLink"}, {"propNum", "10;5"}, {"targetClass", 0}});
    make();
    core::battleRole& monster = enemy(1);
    // The rule lowers waitRound by its number, 3 - 2 = 1, and the command carries the rounds
    // already gone by: 4 - 1 = 3.
    monster.waitRound = 3;
    monster.actionRound = 4;
    // Counted over the whole list, because `from` moves on with each cast and this total has to
    // span both.
    const int before = support::countOfKind(*bf, "actionRoundChange");
    cast(fighter(1), delay);
    const auto first = payloads<battle::view::cmd::actionRoundChange>();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->round, 3);  // actionRound - waitRound
    // The same rule again leaves waitRound at 1 and pushes nothing: the delay is applied once, and
    // isAddRound is found set afterwards.
    cast(fighter(1), delay);
    EXPECT_EQ(monster.waitRound, 1);
    EXPECT_EQ(support::countOfKind(*bf, "actionRoundChange") - before, 1);
    const auto changes = payloads<battle::view::cmd::actionRoundChange>();
    EXPECT_TRUE(changes.empty());  // the second cast pushed none
    EXPECT_TRUE(monster.isAddRound);

    // On a badge fighter: the buff of a row that names one.
    monster.atk = 100;
    plan() = {};
    cast(monster, delayBuff);
    // The monster may aim at either badge fighter, so the buff is accepted on both.
    EXPECT_TRUE(battle::buff::checkHasBuff(*bf, fighter(1).buff, "seal") ||
                battle::buff::checkHasBuff(*bf, fighter(2).buff, "seal"));

    // SP rules on every member of the side.
    fighter(1).power = 10;
    fighter(2).power = 0;
    // Class 3 reaches the caster's whole side: 10 + 30 and 0 + 30.
    cast(fighter(1), addSp);
    EXPECT_EQ(fighter(1).power, 40);
    EXPECT_EQ(fighter(2).power, 30);
    cast(monster, drain);
    // The sum is tested because either fighter may be the target. Together they held 70, and one
    // loses 20; had both been drained, 30 would be left.
    EXPECT_EQ(fighter(1).power + fighter(2).power, 50);

    // Set before the cast so that the rounds in the record can be told from a default.
    bf->play.roundNum = 4;
    cast(fighter(2), streak);
    ASSERT_TRUE(fighter(2).seriesSameLink);
    const auto& record = *fighter(2).seriesSameLink;
    EXPECT_EQ(record.startRound, 4);
    EXPECT_EQ(record.effectRound, 4);
    EXPECT_EQ(record.limit, 10);
    EXPECT_EQ(record.atkU, 5);
    // buffId counts the buff slots from 1. The check has to come before the subtraction below,
    // which would wrap around for an id of 0.
    ASSERT_GE(record.buffId, 1);
    const auto& slot = fighter(2).buff.at(static_cast<size_t>(record.buffId - 1));
    ASSERT_TRUE(slot);
    // The serial ties the record to this very buff, so that another one put into the same slot
    // later is not mistaken for it.
    EXPECT_EQ(slot->serial, record.buffSerial);
    EXPECT_EQ(slot->row->id(), 1001);
}

TEST_F(skill_cast, dodgeTraumaAndNoEnemy) {
    const int64_t dodge = passiveRow("skillDodge", "50");
    const int64_t vampire = passiveRow("Vampire", "50");
    const int64_t trauma = buffRow("trauma", "");
    const int64_t hit = skillRowWith({{"propName", "position"},
                                      {"propNum", "40"},
                                      {"targetClass", 1},
                                      {"blowNum", 1},
                                      {"noMove", 1}});
    const int64_t heal =
        skillRowWith({{"propName", "restore"}, {"propNum", "50"}, {"targetClass", 0}});
    const int64_t allOf = skillRowWith(
        {{"propName", "position"}, {"propNum", "40"}, {"targetClass", 4}, {"blowNum", 1}});
    make();
    fighter(1).skillReleaseNum = 2;
    fighter(1).skillPointList = {{0, 0, -1}};
    givePassive(enemy(1), dodge);
    givePassive(fighter(1), vampire);
    // The single scripted draw of 1 lies within the dodge chance of 50, so the target is sure to
    // dodge.
    support::setNextDraws(bf->sequence, {1}, 1, 100);
    const double before = enemy(1).hp;
    cast(fighter(1), hit);
    // The dodge test's draw; no Vampire draw.
    EXPECT_EQ(battle::random::getUseCnt(bf->sequence), 1);
    // The dodge takes away the loss but not the display: the numbers are still shown, two of them
    // because the one point covers both releases.
    EXPECT_EQ(enemy(1).hp, before);
    EXPECT_EQ(count("dodge"), 1);
    std::vector<double> shown;
    for (const auto* d : payloads<battle::view::cmd::damageEffect>()) shown.push_back(*d->endHurt);
    EXPECT_EQ(shown, (std::vector<double>{40, 40}));  // n numbers of the unreduced amount
    const auto hurts = payloads<battle::view::cmd::beHurt>();
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_EQ(hurts[0]->hurtCnt, 1);

    fighter(1).hp = 100;
    giveBuff(*bf, fighter(1), trauma);
    // With trauma the heal does nothing: HP stays at 100, and a buffEffect appears in place of the
    // number.
    cast(fighter(1), heal);
    EXPECT_EQ(fighter(1).hp, 100);
    EXPECT_EQ(count("buffEffect"), 1);
    EXPECT_EQ(count("damageEffect"), 0);

    // An enemy that is PREDEAD is as little a target as one that is DEAD. The cast then stops
    // before its first command, the caster stays standing with its 40 power, and its thread does
    // not get back from skillAttack.
    for (const ROLE_STATUS status : {ROLE_STATUS::PREDEAD, ROLE_STATUS::DEAD}) {
        enemy(1).status = status;
        fighter(1).power = 40;
        cast(fighter(1), allOf);
        EXPECT_EQ(count("preSkill"), 0);
        EXPECT_EQ(fighter(1).status, ROLE_STATUS::STAND);
        EXPECT_EQ(fighter(1).resumeTime, timeMax);
        EXPECT_EQ(fighter(1).power, 40);
        // cast() put -1 here, and castBody would have replaced it had the skill returned.
        EXPECT_LT(plan().endedAt, 0);  // it waits for good
    }
}

TEST_F(skill_cast, aFallenTargetDiesAtTheEnd) {
    // 18000 over two releases is 9000 each, so the first one alone uses up all of the enemy's HP.
    const int64_t hit = skillRowWith({{"propName", "position"},
                                      {"propNum", "18000"},
                                      {"targetClass", 1},
                                      {"blowNum", 1},
                                      {"noMove", 1}});
    make();
    fighter(1).skillReleaseNum = 2;
    fighter(1).skillPointList = {{0, 0, 1}, {0.2, 0, -1}};
    // Starting from 0 lets the last check read the reward for the kill by itself. It is granted
    // once, although two releases struck the target.
    fighter(1).power = 0;
    cast(fighter(1), hit);
    // The first point leaves it PREDEAD; the second still reaches it.
    EXPECT_EQ(count("damageEffect"), 2);
    EXPECT_EQ(enemy(1).status, ROLE_STATUS::DEAD);
    EXPECT_EQ(fighter(1).power, battle::conf::deadSpAdd);
}

TEST_F(skill_cast, sideBuffAtTheEnd) {
    const int64_t typeRate = buffRow("addTypeRate", "1;20");
    const int64_t plain = buffRow("atk_up", "5");
    // The two rows differ in where the third buff goes: addTypeRate lands on the side itself,
    // atk_up on its living members, although the skill's class is 0.
    const int64_t toSide = skillRowWith({{"targetClass", 0}, {"buff3", typeRate}, {"rate3", 50}});
    const int64_t toMembers = skillRowWith({{"targetClass", 0}, {"buff3", plain}, {"rate3", 100}});
    struct Case {
        int64_t draw;
        bool onSide;
    };
    // The chance is 50 and the comparison strict: a draw of 49 grants the buff, a draw of 50 does
    // not. Either way exactly one draw is used.
    for (const Case c : {Case{49, true}, Case{50, false}}) {
        SCOPED_TRACE(c.draw);
        make();
        // The side's buff shows its effect in these tile percentages, so they have to change
        // exactly when it was granted.
        const std::array<double, 5> before = battle::battle::getSwapPercent(*bf);
        support::setNextDraws(bf->sequence, {c.draw}, 1, 100);
        cast(fighter(1), toSide);
        EXPECT_EQ(battle::random::getUseCnt(bf->sequence), 1);
        EXPECT_EQ(battle::buff::checkHasBuff(*bf, bf->team1.buff, "addTypeRate") != nullptr,
                  c.onSide);
        EXPECT_EQ(battle::battle::getSwapPercent(*bf) != before, c.onSide);
    }
    make();
    // A dead member is passed over when the buff is handed to the side.
    fighter(2).status = ROLE_STATUS::DEAD;
    cast(fighter(1), toMembers);
    EXPECT_TRUE(battle::buff::checkHasBuff(*bf, fighter(1).buff, "atk_up"));
    EXPECT_FALSE(battle::buff::checkHasBuff(*bf, fighter(2).buff, "atk_up"));
}

// Checked once by hand: buff1 (one chance draw), allToType (one bonus draw per cell), the dodge
// test of the one target (one draw, fails), then the caster's Vampire passive (one draw).
TEST_F(skill_cast, drawOrderGolden) {
    const int64_t vampire = passiveRow("Vampire", "50");
    const int64_t dodge = passiveRow("skillDodge", "50");
    const int64_t mark = buffRow("atk_up", "0");
    const int64_t skill = skillRowWith({{"propName", "allToType"},
                                        {"propNum", "3"},
                                        {"targetClass", 1},
                                        {"blowNum", 1},
                                        {"noMove", 1},
                                        {"buff1", mark},
                                        {"rate1", 100}});
    const int64_t hit = skillRowWith({{"propName", "position"},
                                      {"propNum", "10"},
                                      {"targetClass", 1},
                                      {"blowNum", 1},
                                      {"noMove", 1},
                                      {"buff1", mark},
                                      {"rate1", 100}});
    make();
    givePassive(fighter(1), vampire);
    givePassive(enemy(1), dodge);
    // Counted from the board, so that the expected number of draws follows its size.
    size_t cells = 0;
    for (const auto& row : bf->swapData.list) cells += row.list.size();
    const int64_t before = battle::random::getUseCnt(bf->sequence);
    // One draw for buff1 and one for each cell. The chance of 100 leaves nothing to decide, yet
    // buff1 draws all the same, and the sequence depends on it.
    cast(fighter(1), skill);
    // The board rule deals nothing: no dodge test, no Vampire.
    EXPECT_EQ(battle::random::getUseCnt(bf->sequence) - before, 1 + static_cast<int64_t>(cells));
    std::vector<std::string> kinds = support::kindsOf(*bf, 1, from);
    // The other fighters' thread steps are not the cast's.
    std::erase_if(
        kinds, [](const std::string& k) { return k == "nextActionDelay" || k == "getNextAction"; });
    // This is the order of pushing: endSkill goes into the list ahead of the buff, the board
    // change and the hit.
    EXPECT_EQ(kinds, (std::vector<std::string>{"preSkill", "endSkill", "addBuff", "panelVisable",
                                               "swapChangeEffect", "beHurt"}));
    // Below the maximum, so that a Vampire heal would have room.
    fighter(1).hp = 500;
    const int64_t second = battle::random::getUseCnt(bf->sequence);
    cast(fighter(1), hit);
    // buff1, the dodge test and Vampire take one draw each. This rule leaves the board alone, so
    // no draws per cell are added.
    EXPECT_EQ(battle::random::getUseCnt(bf->sequence) - second, 3);
}

}  // namespace
