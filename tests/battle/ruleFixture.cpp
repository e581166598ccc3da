/*
 * Collects passive, buff and skill rows as JSON in the fixture's arrays and loads them into the
 * battle tables when battleOf makes a battle. The row makers hand back ids, and the later helpers
 * look those ids up in the loaded tables, so a test makes its rows first, then the battle, then
 * gives passives and buffs. setNextDraws stands apart from the rows: it works backwards from the
 * wanted draws to the sequence entries that yield them.
 */
#include "battle/ruleFixture.h"

#include "battle/battleTables.h"
#include "common/template/gamedata.h"

namespace support {

namespace gd = common::template_::gamedata;

void setNextDraws(battle::random::Sequence& seq, const std::vector<drawOf>& draws) {
    std::vector<int64_t> entries;
    for (size_t k = 0; k < draws.size(); ++k) {
        const auto i = static_cast<int64_t>(k) + 1;
        // Each range needs `to` at least `from`, as the width is a divisor. For value 1 in [1, 10]
        // as draw 2: 1 - 1 - 6 = -6, and the added width turns the negative remainder into 4.
        // Drawing gives (4 + 6) % 10 = 0, which is `from` again.
        const int64_t width = draws[k].to - draws[k].from + 1;
        // Draw i gives entry i + i(i + 1), taken modulo the width.
        entries.push_back(((draws[k].value - draws[k].from - i * (i + 1)) % width + width) % width);
    }
    battle::random::setSequence(seq, entries, "");
}

void setNextDraws(battle::random::Sequence& seq, const std::vector<int64_t>& values, int64_t from,
                  int64_t to) {
    std::vector<drawOf> draws;
    for (const int64_t value : values) draws.push_back({value, from, to});
    setNextDraws(seq, draws);
}

int64_t RuleFixture::passiveRow(const std::string& prop, const std::string& num, int type,
                                int level) {
    const int64_t id = nextPassive++;
    passives.push_back(Json{{"id", id},
                            {"name", prop},
                            {"propName", prop},
                            {"propNum", num},
                            {"type", type},
                            {"level", level},
                            {"group", id}});
    return id;
}

int64_t RuleFixture::passiveRowWith(const std::string& prop, const std::string& num,
                                    const Json& fields) {
    // The row just made is the last one in the array, so back() reaches it. Given fields replace
    // the defaults; an "id" among them would part the row from the id returned.
    const int64_t id = passiveRow(prop, num);
    for (const auto& [name, value] : fields.items()) passives.back()[name] = value;
    return id;
}

int64_t RuleFixture::buffRowWith(const std::string& prop, const std::string& num,
                                 const Json& fields) {
    const int64_t id = buffRow(prop, num, 0);
    for (const auto& [name, value] : fields.items()) buffs.back()[name] = value;
    return id;
}

// Group 0 stands for a group of the row's own, named by its id; rows that should share a group
// must be given the same nonzero one.
int64_t RuleFixture::buffRow(const std::string& prop, const std::string& num, int type, int level,
                             int group) {
    const int64_t id = nextBuff++;
    buffs.push_back(Json{{"id", id},
                         {"name", prop},
                         {"propName", prop},
                         {"propNum", num},
                         {"type", type},
                         {"level", level},
                         {"group", group ? group : id}});
    return id;
}

std::shared_ptr<battle::core::battleField> RuleFixture::battleOf(
    const battle::role::teamData& side1, const battle::role::teamData& side2) {
    // The tables come first, because the sides are built against them. revivalCoupons is read here
    // too, so a test sets it before this call.
    installBattleTables(passives, buffs, revivalCoupons, skills);
    return makeBattle(side1, side2);
}

int64_t RuleFixture::skillRowWith(const Json& fields) {
    const int64_t id = nextSkill++;
    Json row{{"id", id}, {"name", "skill" + std::to_string(id)}, {"group", id}, {"level", 1},
             {"needSp", 0}, {"reduceSp", 0}, {"lvLimit", 1}};
    for (const auto& [name, value] : fields.items()) row[name] = value;
    skills.push_back(row);
    return id;
}

// The lookup's result is dereferenced directly, so the id must belong to a row that battleOf has
// already loaded.
const common::template_::templateRow& RuleFixture::passiveOf(int64_t id) const {
    return *gd::row("passive", id);
}
const common::template_::templateRow& RuleFixture::buffOf(int64_t id) const {
    return *gd::row("buff", id);
}

void RuleFixture::givePassive(battle::role::battleRole& fighter, int64_t passiveId) const {
    // The entry keeps the address of the table row, not a copy, and names the fighter itself as
    // owner.
    fighter.passive.push_back({&passiveOf(passiveId), fighter.id, false, 0, 1, {}});
}

void RuleFixture::giveTeamPassive(battle::role::team& side, int64_t passiveId, int64_t owner,
                                  bool tagged, int64_t element) const {
    side.passive.push_back({&passiveOf(passiveId), owner, tagged, element, 1, {}});
}

int64_t RuleFixture::giveBuff(battle::core::battleField& bf, battle::role::battleRole& fighter,
                              int64_t buffId) const {
    return battle::buff::storeBuff(bf, battle::buff::holderOf(fighter), buffOf(buffId), 0);
}

}  // namespace support
