// A fixture for the tests of the rule lookups: passive and buff rows made by each test, fighters
// given those passives and buffs directly, and the next draws of a battle's sequence fixed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "battle/core.h"
#include "battle/coreFixture.h"
#include "common/template/templateRow.h"

namespace support {

// A sequence whose next draws in [from, to] give `values`, in order.
void setNextDraws(battle::random::Sequence& seq, const std::vector<int64_t>& values, int64_t from,
                  int64_t to);
// The same with a range of its own for each draw: {value, from, to}.
struct drawOf {
    int64_t value, from, to;
};
void setNextDraws(battle::random::Sequence& seq, const std::vector<drawOf>& draws);

class RuleFixture : public BattleFixture {
protected:
    // A passive or buff row of the rule; its id. Rows take effect at `install`.
    int64_t passiveRow(const std::string& prop, const std::string& num, int type = 1,
                       int level = 1);
    int64_t buffRow(const std::string& prop, const std::string& num, int type = 2, int level = 1,
                    int group = 0);
    // A buff row of the rule (type 0) with further fields (vaiety, typeList, buffRemoveCond ...).
    int64_t buffRowWith(const std::string& prop, const std::string& num, const Json& fields);
    // A passive row of the rule with further fields (targetClass, effectNature, buff1, rate1 ...).
    int64_t passiveRowWith(const std::string& prop, const std::string& num, const Json& fields);
    // A skill row (level 1, no SP) with the given fields (propName, propNum, targetClass ...).
    int64_t skillRowWith(const Json& fields);
    // The tables with the rows made so far, and a battle of the two sides on them.
    std::shared_ptr<battle::core::battleField> battleOf(const battle::role::teamData& side1,
                                                        const battle::role::teamData& side2);
    const common::template_::templateRow& passiveOf(int64_t id) const;
    const common::template_::templateRow& buffOf(int64_t id) const;

    // Gives a passive to the fighter's own list, or to a side's list as brought by `owner`.
    void givePassive(battle::role::battleRole& fighter, int64_t passiveId) const;
    void giveTeamPassive(battle::role::team& side, int64_t passiveId, int64_t owner,
                         bool tagged = false, int64_t element = 0) const;
    // Stores a buff on the fighter; its slot.
    int64_t giveBuff(battle::core::battleField& bf, battle::role::battleRole& fighter,
                     int64_t buffId) const;

    int64_t revivalCoupons = 1;  // the revival's coupon price in the next battle made

private:
    Json passives = Json::array();
    Json buffs = Json::array();
    Json skills = Json::array();
    int64_t nextSkill = 9001;
    int64_t nextPassive = 7001;
    int64_t nextBuff = 8001;
};

}  // namespace support
