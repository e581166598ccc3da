// Building the sides of a battle; see role.h.
#include "battle/role.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "battle/core.h"
#include "common/system/core.h"
#include "common/template/data/anim.h"
#include "common/template/data/badge.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/role.h"
#include "common/template/data/skill.h"
#include "common/template/data/wish.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "common/template/tableHandle.h"
#include "common/util/fields.h"
#include "common/template/countLv.h"

namespace battle::role {

#ifdef __GLIBC__
// Kept to the C library allocator's small blocks: see battleRole.
static_assert(sizeof(battleRole) <= 984, "a fighter has grown into a large block");
#endif

namespace {

namespace gd = common::template_::gamedata;
namespace tables = common::template_::data;
namespace countLv = logic::countLv;

// The tables the set-up reads rows of, found by name once per load.
gd::tableHandle animTable{"anim"};
gd::tableHandle battleMonsterTable{"battleMonster"};
gd::tableHandle badgeTable{"badge"};
gd::tableHandle roleTable{"role"};
gd::tableHandle wishTable{"wish"};
gd::tableHandle passiveTable{"passive"};
gd::tableHandle clubLvTable{"clubLv"};
gd::tableHandle equipTable{"equip"};
gd::tableHandle magicStoneTable{"magicStone"};
gd::tableHandle skillTable{"skill"};

using common::system::core::print;
using common::template_::templateRow;

// The widest whole number that travels exactly as a JSON number.
constexpr int64_t jsonWhole = int64_t{1} << 53;
constexpr int64_t levelMax = 9999;

using common::util::fields::fieldOf;
using common::util::fields::fieldsOf;
// The null value a missing field reads as.
const Json& nothing = common::util::fields::absent();

// A JSON number that holds a whole value (3 and 3.0 alike), or nothing.
std::optional<int64_t> wholeOf(const Json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) return common::template_::listtext::wholeOf(value.get<double>());
    return std::nullopt;
}

int64_t wholeOr(const Json& record, const char* name, int64_t fallback) {
    return wholeOf(fieldOf(record, name)).value_or(fallback);
}

bool isMonsterEntry(const Json& entry) {
    const Json& flag = fieldOf(entry, "isMonster");
    return flag.is_boolean() && flag.get<bool>();
}

// ---- Checks
// --------------------------------------------------------------------------------------

struct Checker {
    // Where the entry stands ("side 2 slot 3"), written out only for a fault: every wave's side
    // is checked, and a sound one builds no text.
    int64_t side = 0;
    const char* place = "slot";
    std::size_t number = 0;
    std::optional<std::string> error;

    std::string where() const {
        return "side " + std::to_string(side) + " " + place + " " + std::to_string(number);
    }
    void fail(const std::string& what) {
        if (!error) error = where() + ": " + what;
    }
    // A field `name` (its `value`, as `fieldOf` gives it) that must hold a whole number in
    // [low, high]; absent is allowed unless required.
    std::optional<int64_t> whole(const Json& value, std::string_view name, int64_t low,
                                 int64_t high, bool required) {
        if (value.is_null()) {
            if (required) fail(std::string(name) + " is missing");
            return std::nullopt;
        }
        const std::optional<int64_t> number = wholeOf(value);
        if (!number) {
            fail(std::string(name) + " " + value.dump() + " is not a whole number");
            return std::nullopt;
        }
        if (*number < low || *number > high) {
            fail(std::string(name) + " " + std::to_string(*number) + " lies outside " +
                 std::to_string(low) + " to " + std::to_string(high));
            return std::nullopt;
        }
        return number;
    }
};

void checkAnim(Checker& check, int64_t animId, int64_t badgeTid) {
    if (!animTable.row(animId))
        check.fail("badge template " + std::to_string(badgeTid) + " names anim " +
                   std::to_string(animId) + ", which has no row");
}

void checkMonster(Checker& check, const Json& entry) {
    const auto [tidField, lv, lv2, limitGod, id, initHp, power] = fieldsOf(
        entry,
        std::array<std::string_view, 7>{"tid", "lv", "lv2", "limitGod", "id", "initHp", "power"});
    const std::optional<int64_t> tid = check.whole(*tidField, "tid", -jsonWhole, jsonWhole, true);
    check.whole(*lv, "lv", 1, levelMax, true);
    check.whole(*lv2, "lv2", 1, levelMax, false);
    check.whole(*limitGod, "limitGod", 0, jsonWhole, false);
    // A given id may be positive (the tutorial's monsters are 11 and 12); the battle set-up
    // refuses one that another fighter holds.
    if (check.whole(*id, "id", -jsonWhole, jsonWhole, false) == 0)
        check.fail("id 0 is no fighter id");
    check.whole(*initHp, "initHp", -1, jsonWhole, false);
    check.whole(*power, "power", 0, jsonWhole, false);
    if (check.error || !tid) return;
    if (!battleMonsterTable.row(*tid))
        check.fail("monster " + std::to_string(*tid) + " has no row");
}

// A badge member: its badge record and the entry's own `initHp` and `power`.
void checkBadge(Checker& check, const Json* badge, const Json& initHp, const Json& power) {
    if (!badge->is_object()) {
        check.fail("the badge member carries no badge record");
        return;
    }
    const auto [idField, tidField, exp, limitBreak, skillLv, atkAdd, defAdd, hpAdd, equipList] =
        fieldsOf(*badge,
                 std::array<std::string_view, 9>{"id", "tid", "exp", "limitBreak", "skillLv",
                                                 "atkAdd", "defAdd", "hpAdd", "equipList"});
    const std::optional<int64_t> id = check.whole(*idField, "id", 1, jsonWhole, true);
    const std::optional<int64_t> tid = check.whole(*tidField, "tid", -jsonWhole, jsonWhole, true);
    check.whole(*exp, "exp", 0, jsonWhole, false);
    check.whole(*limitBreak, "limitBreak", 0, levelMax, false);
    check.whole(*skillLv, "skillLv", 0, levelMax, false);
    check.whole(*atkAdd, "atkAdd", 0, jsonWhole, false);
    check.whole(*defAdd, "defAdd", 0, jsonWhole, false);
    check.whole(*hpAdd, "hpAdd", 0, jsonWhole, false);
    for (const Json* piece : countLv::slotsInOrder(*equipList)) {
        const std::optional<int64_t> equip = wholeOf(*piece);
        if (!equip || *equip < 0 || *equip > jsonWhole)
            check.fail("equipment slot " + piece->dump() + " is not a whole number of 0 or more");
    }
    check.whole(initHp, "initHp", -1, jsonWhole, false);
    check.whole(power, "power", 0, jsonWhole, false);
    if (check.error || !tid || !id) return;
    const templateRow* row = badgeTable.row(*tid);
    if (!row) {
        check.fail("badge " + std::to_string(*id) + " names template " + std::to_string(*tid) +
                   ", which has no row");
        return;
    }
    checkAnim(check, tables::badge::setUpFieldsOf(*row).animId, *tid);
}

void checkGoddess(Checker& check, const Json& entry) {
    if (entry.is_null()) return;
    if (!entry.is_object()) {
        check.fail("the goddess entry is not a record");
        return;
    }
    // A bad `tid` is not refused: she is built with template 1.
    check.whole(fieldOf(entry, "clubExp"), "clubExp", 0, jsonWhole, false);
    for (const Json* power : countLv::slotsInOrder(fieldOf(entry, "equipList"))) {
        if (power->is_null()) continue;
        check.whole(fieldOf(*power, "tid"), "tid", -jsonWhole, jsonWhole, true);
        check.whole(fieldOf(*power, "lv"), "lv", 0, levelMax, true);
    }
}

// ---- Building
// ------------------------------------------------------------------------------------

// The anim row id a monster's text field holds ("2035"); 0 when it holds none.
// The monster's skills from its row's kept fields; a list that does not decode is read again so
// that its fault is printed, and gives no skill.
void monsterSkills(battleRole& role, const templateRow& row) {
    role.skillList.clear();
    const auto& kept = tables::battleMonster::setUpFieldsOf(row).skills;
    if (!kept) {
        tables::battleMonster::skillList(row);
        return;
    }
    role.skillList.reserve(kept->size());
    for (const tables::battleMonster::skillEntry& entry : *kept)
        role.skillList.push_back(
            skillEntry{entry.id, 0, entry.limit, entry.release, entry.condType, entry.parms, 0});
}

std::vector<atkPoint> pointsOf(std::span<const tables::anim::hitPoint> points) {
    std::vector<atkPoint> list;
    list.reserve(points.size());
    for (const tables::anim::hitPoint& point : points) {
        if (point.rest)
            list.push_back({point.delay, lastPointCnt, -1});
        else
            list.push_back({point.delay, point.total, point.count});
    }
    return list;
}

goddess buildGoddess(const Json& entry, int64_t side) {
    goddess g;
    g.entry = entry;
    const std::optional<int64_t> tid = wholeOf(fieldOf(entry, "tid"));
    g.tid = tid && roleTable.row(*tid) ? *tid : 1;
    g.teamId = side;
    g.hostLv = countLv::getClubLv(wholeOr(entry, "clubExp", 0)).lv;
    std::vector<std::string> names;
    for (const Json* power : countLv::slotsInOrder(fieldOf(entry, "equipList"))) {
        if (power->is_null()) continue;
        const int64_t wishId = wholeOr(*power, "tid", 0);
        const int64_t level = wholeOr(*power, "lv", 0);
        const templateRow* wish = wishTable.row(wishId);
        if (!wish) {
            print("goddess of side " + std::to_string(side) + ": wish " + std::to_string(wishId) +
                  " has no row, skipped");
            continue;
        }
        const std::optional<int64_t> passive = tables::wish::passiveAt(*wish, level);
        if (!passive) {
            print("goddess of side " + std::to_string(side) + ": wish " + std::to_string(wishId) +
                  " has no passive at level " + std::to_string(level) + ", skipped");
            continue;
        }
        names.push_back(wish->text("name") + " LV." + std::to_string(level));
        g.initPassive.push_back(*passive);
        const templateRow* passiveRow = passiveTable.row(*passive);
        g.skillnameList.push_back(
            {wish->text("name"), passiveRow ? passiveRow->text("description") : std::string()});
    }
    if (names.empty()) {
        g.skillName = "未启用魔力祝福";
        g.skillnameList.push_back({"未启用魔力祝福", ""});
    } else {
        for (size_t i = 0; i < names.size(); ++i) g.skillName += (i ? " & " : "") + names[i];
    }
    return g;
}

void buildGoddesses(team& side, const teamData& data) {
    std::array<const goddess*, 2> present{};
    for (size_t i = 0; i < data.slaveList.size() && i < 2; ++i) {
        if (data.slaveList[i].is_null()) continue;
        side.slaveList.push_back(buildGoddess(data.slaveList[i], side.id));
    }
    for (size_t i = 0, k = 0; i < data.slaveList.size() && i < 2; ++i)
        if (!data.slaveList[i].is_null()) present[i] = &side.slaveList[k++];

    int64_t hostLv = 0;
    for (const goddess& g : side.slaveList) hostLv = std::max(hostLv, g.hostLv);
    if (const templateRow* level = clubLvTable.row(hostLv))
        side.hostBaseBuff = level->integer("buff");

    std::optional<int64_t> first;
    std::optional<int64_t> second;
    if (present[0]) first = present[0]->tid;
    if (present[1]) second = present[1]->tid;
    if (const common::template_::Table* roles = roleTable.table()) {
        const tables::role::blessing blessing = tables::role::blessingOf(*roles, first, second);
        side.hostBuff = blessing.buffs;
        side.hostBuffName = blessing.name;
    }
    side.hostSkillOpen = present[0] != nullptr || present[1] != nullptr;
}

}  // namespace

std::optional<int64_t> givenFighterId(const Json& entry) {
    const Json::object_t* members = entry.get_ptr<const Json::object_t*>();
    if (!members) return std::nullopt;
    // One pass finds the flag, the entry's own id and its badge (the first of each name, as
    // `fieldOf` takes it): the set-up asks this of every entry of the battle's sides at every
    // wave, and a look-up a name went through a monster entry twice and a badge entry three times.
    const Json* flag = nullptr;
    const Json* ownId = nullptr;
    const Json* badge = nullptr;
    using namespace std::string_view_literals;
    for (const auto& [key, value] : *members) {
        const std::string_view name = key;  // compared by length first
        if (!flag && name == "isMonster"sv)
            flag = &value;
        else if (!ownId && name == "id"sv)
            ownId = &value;
        else if (!badge && name == "badge"sv)
            badge = &value;
    }
    if (flag && flag->is_boolean() && flag->get<bool>())
        return ownId ? wholeOf(*ownId) : std::nullopt;
    return badge ? wholeOf(fieldOf(*badge, "id")) : std::nullopt;
}

namespace {

// A slot of a side as the check reads it: a member entry as the modes make it, or a badge record
// alone, which counts as the member entry holding it and nothing else; neither: an empty slot.
struct memberView {
    const Json* entry = nullptr;
    const Json* badge = nullptr;
};

std::optional<std::string> checkSide(const std::array<memberView, slotCount>& members,
                                     const std::vector<const Json*>& goddesses, int64_t side) {
    int fighters = 0;
    // The ids given so far and their slots, in slot order (at most one a slot).
    std::array<std::pair<int64_t, int>, slotCount> slotOfId{};
    std::size_t given = 0;
    for (int i = 1; i <= slotCount; ++i) {
        const memberView& member = members[i - 1];
        if (!member.entry && !member.badge) continue;
        Checker check{side, "slot", static_cast<std::size_t>(i), {}};
        if (member.badge) {
            checkBadge(check, member.badge, nothing, nothing);
        } else if (!member.entry->is_object()) {
            check.fail("the member entry is not a record");
        } else if (isMonsterEntry(*member.entry)) {
            checkMonster(check, *member.entry);
        } else {
            const auto [badge, initHp, power] = fieldsOf(
                *member.entry, std::array<std::string_view, 3>{"badge", "initHp", "power"});
            checkBadge(check, badge, *initHp, *power);
        }
        if (check.error) return check.error;
        // Two fighters of one id would share one entry of the battle's fighter map.
        const std::optional<int64_t> id =
            member.badge ? wholeOf(fieldOf(*member.badge, "id")) : givenFighterId(*member.entry);
        if (id) {
            for (std::size_t k = 0; k < given; ++k)
                if (slotOfId[k].first == *id)
                    return check.where() + ": id " + std::to_string(*id) + " is held by side " +
                           std::to_string(side) + " slot " + std::to_string(slotOfId[k].second) +
                           " as well";
            slotOfId[given++] = {*id, i};
        }
        ++fighters;
    }
    if (fighters == 0) return "side " + std::to_string(side) + " has no fighters";
    for (size_t i = 0; i < goddesses.size(); ++i) {
        Checker check{side, "goddess", i + 1, {}};
        if (i >= 2)
            check.fail("a side has at most two goddesses");
        else
            checkGoddess(check, *goddesses[i]);
        if (check.error) return check.error;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> checkTeamData(const teamData& data, int64_t side) {
    std::array<memberView, slotCount> members{};
    for (std::size_t i = 0; i < members.size(); ++i)
        if (data.members[i]) members[i].entry = &*data.members[i];
    std::vector<const Json*> goddesses;
    goddesses.reserve(data.slaveList.size());
    for (const Json& goddess : data.slaveList) goddesses.push_back(&goddess);
    return checkSide(members, goddesses, side);
}

std::optional<std::string> checkBadgeSide(const std::array<const Json*, slotCount>& badges,
                                          const std::vector<const Json*>& goddesses, int64_t side) {
    std::array<memberView, slotCount> members{};
    for (std::size_t i = 0; i < members.size(); ++i) members[i].badge = badges[i];
    return checkSide(members, goddesses, side);
}

givenIds givenIdsOf(const teamData& data) {
    givenIds ids{};
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (data.members[i]) ids[i] = givenFighterId(*data.members[i]);
    return ids;
}

namespace {

std::unique_ptr<battleRole> badgeRole(int64_t id, int64_t teamId, conf::ROLE_STATUS status,
                                      Json info, int pos);

// The ids held or given: a flat list, searched in place, where a tree made a node for each one at
// every wave. It holds at most the two built sides, the three descriptions and the new side's
// fighters, so it stands on the stack rather than being allocated at every wave.
struct idsInUse {
    std::array<int64_t, 6 * slotCount> ids{};
    std::size_t count = 0;

    void use(int64_t fighterId) { ids[count++] = fighterId; }
    void use(const givenIds& given) {
        for (const std::optional<int64_t>& fighterId : given)
            if (fighterId) use(*fighterId);
    }
    bool holds(int64_t fighterId) const {
        const auto end = ids.begin() + static_cast<std::ptrdiff_t>(count);
        return std::find(ids.begin(), end, fighterId) != end;
    }
    // A counted monster id: the counter moves on for every monster, and past the ids in use.
    int64_t countedId(core::battleField& bf) const {
        --bf.monsterId;
        while (holds(bf.monsterId)) --bf.monsterId;
        return bf.monsterId;
    }
};

// The ids of the fighters of both sides and those the start's descriptions give, but for the
// description `own` of the side being built (nothing: a description of none of them).
idsInUse heldIds(const core::battleField& bf, const teamData* own) {
    idsInUse held;
    for (const team* built : {&bf.team1, &bf.team2})
        for (int i = 1; i <= slotCount; ++i)
            if (const battleRole* member = slot(*built, i)) held.use(member->id);
    // The start's descriptions were read once by `init`; the battle's start builds each side from
    // its own, whose entries may already have been handed to their fighters.
    for (std::size_t k = 0; k < bf.original.teamData.size(); ++k)
        if (&bf.original.teamData[k] != own) held.use(bf.original.givenIds[k]);
    return held;
}

// `Data` is `const teamData` for a description read in place, `teamData` for one whose entries
// are moved into the fighters.
template <class Data>
team buildTeam(core::battleField& bf, Data& data, int64_t id) {
    team side;
    side.id = id;
    side.teamId = id;
    buildGoddesses(side, data);
    const int offset = id == 2 ? 10 : 0;
    idsInUse held = heldIds(bf, &data);
    const auto own = std::find_if(
        bf.original.teamData.begin(), bf.original.teamData.end(),
        [&data](const teamData& starting) { return &starting == &data; });
    const givenIds given =
        own != bf.original.teamData.end()
            ? bf.original.givenIds[static_cast<std::size_t>(own - bf.original.teamData.begin())]
            : givenIdsOf(data);
    held.use(given);
    for (int i = 1; i <= slotCount; ++i) {
        auto& entry = data.members[static_cast<std::size_t>(i - 1)];
        if (!entry) continue;
        const Json& record = *entry;
        const auto [flag, tid, lv, lv2, limitGod, initHpField, powerField, badge] = fieldsOf(
            record, std::array<std::string_view, 8>{"isMonster", "tid", "lv", "lv2", "limitGod",
                                                    "initHp", "power", "badge"});
        // Read before the entry may be handed over to the fighter.
        const int64_t initHp = wholeOf(*initHpField).value_or(-1);
        const std::optional<int64_t> power = wholeOf(*powerField);
        std::unique_ptr<battleRole> role;
        if (flag->is_boolean() && flag->get<bool>()) {
            const std::optional<int64_t>& ownId = given[static_cast<std::size_t>(i - 1)];
            // The counter moves on also for an entry that brings its own id; a counted id never
            // takes one that a fighter holds or an entry gives.
            if (ownId) --bf.monsterId;
            const int64_t fighterId = ownId ? *ownId : held.countedId(bf);
            held.use(fighterId);
            role = initMonster(fighterId, id, conf::ROLE_STATUS::STAND, wholeOf(*tid).value_or(0),
                               wholeOf(*lv).value_or(1), wholeOf(*lv2).value_or(1), i + offset,
                               static_cast<double>(wholeOf(*limitGod).value_or(0)));
        } else {
            const int64_t badgeId = wholeOr(*badge, "id", 0);
            if constexpr (std::is_const_v<Data>)
                role = badgeRole(badgeId, id, conf::ROLE_STATUS::STAND, record, i + offset);
            else
                role = badgeRole(badgeId, id, conf::ROLE_STATUS::STAND, std::move(*entry),
                                 i + offset);
        }
        if constexpr (!std::is_const_v<Data>) entry.reset();  // read in full: given up
        if (initHp != -1) {  // -1 means none given; 0 is a starting HP of 0
            role->hp = static_cast<double>(initHp);
            role->lastHp = role->hp;
            role->noInitHp = true;
        }
        if (power) role->power = static_cast<double>(*power);
        side.roleMap[static_cast<std::size_t>(i - 1)] = std::move(role);
        ++side.roleCount;
    }
    return side;
}

}  // namespace

team initTeam(core::battleField& bf, const teamData& data, int64_t id) {
    return buildTeam(bf, data, id);
}

team initTeam(core::battleField& bf, teamData&& data, int64_t id) {
    return buildTeam(bf, data, id);
}

bool monsterSidePasses(const monsterSide& monsters) {
    // The bounds checkMonster holds the entry's fields to; an entry of these gives no id of its
    // own, so no two of them share one.
    if (monsters.count == 0 || monsters.count > slotCount) return false;
    for (std::size_t i = 0; i < monsters.count; ++i) {
        const monsterSpec& monster = monsters.members[i];
        const bool sound = monster.tid >= -jsonWhole && monster.tid <= jsonWhole &&
                           monster.lv >= 1 && monster.lv <= levelMax && monster.lv2 >= 1 &&
                           monster.lv2 <= levelMax && monster.limitGod >= 0 &&
                           monster.limitGod <= jsonWhole;
        if (!sound || !battleMonsterTable.row(monster.tid)) return false;
    }
    return true;
}

team initTeam(core::battleField& bf, const monsterSide& monsters, int64_t id) {
    team side;
    side.id = id;
    side.teamId = id;
    buildGoddesses(side, teamData{});
    const int offset = id == 2 ? 10 : 0;
    idsInUse held = heldIds(bf, nullptr);
    for (std::size_t i = 0; i < monsters.count; ++i) {
        const monsterSpec& monster = monsters.members[i];
        const int64_t fighterId = held.countedId(bf);
        held.use(fighterId);
        side.roleMap[i] = initMonster(fighterId, id, conf::ROLE_STATUS::STAND, monster.tid,
                                      monster.lv, monster.lv2, static_cast<int>(i) + 1 + offset,
                                      static_cast<double>(monster.limitGod));
        ++side.roleCount;
    }
    return side;
}

std::unique_ptr<battleRole> initRole(int64_t id, int64_t teamId, conf::ROLE_STATUS status,
                                     const Json& info, int pos) {
    return badgeRole(id, teamId, status, info, pos);
}

namespace {

std::unique_ptr<battleRole> badgeRole(int64_t id, int64_t teamId, conf::ROLE_STATUS status,
                                      Json info, int pos) {
    auto role = std::make_unique<battleRole>();
    role->userInfo = std::move(info);
    const Json& badge = fieldOf(role->userInfo, "badge");
    role->id = id;
    role->tid = wholeOr(badge, "tid", 0);
    role->teamId = teamId;
    role->type = conf::ROLE_TYPE::player;
    role->isPlayer = true;
    role->viewPos = pos;
    role->pos = id;
    role->status = status;
    role->owner = fieldOf(role->userInfo, "owner");
    role->dear = fieldOf(role->userInfo, "dear");
    const templateRow* tpl = badgeTable.row(role->tid);
    // The row's fields as the set-up keeps them (the same named reads, made once a row).
    const tables::badge::setUpFields* fields = tpl ? &tables::badge::setUpFieldsOf(*tpl) : nullptr;
    if (fields) {
        role->name = fields->name;
        // Written into one block: joined with `+`, the path took a block and then a larger one.
        constexpr std::string_view iconFolder = "Image/icon_circle_";
        constexpr std::string_view iconType = ".png";
        role->img.reserve(iconFolder.size() + fields->img.size() + iconType.size());
        role->img.append(iconFolder).append(fields->img).append(iconType);
        role->anim = fields->res;
        role->factions = static_cast<int>(fields->factions);
        role->hurtAnim = {fields->hurtAnimId, fields->hurtAnimId2};
        role->skillHurtAnim = {fields->skillHurtAnimId, fields->skillHurtAnimId2};
    }
    role->initFactions = role->factions;
    role->animFlag = true;
    // The level counts no limit breaks; the attributes do.
    const countLv::badgeSetUp setUp =
        countLv::getBadgeSetUpByInfo(badge, role->tid, wholeOr(badge, "exp", 0));
    role->lv = setUp.lv;
    const countLv::badgeAttribute& base = setUp.attribute;
    role->hpMax = static_cast<double>(base.hp);
    role->atk = static_cast<double>(base.atk);
    role->def = static_cast<double>(base.def);
    role->crit = base.crit;
    role->hp = role->hpMax;
    role->lastHp = role->hp;
    if (fields) initRoleAnim(*role, fields->animId);
    // The badge table carries no animation name of its own: the body row's name is it.
    if (role->anim.empty())
        if (const templateRow* body = animTable.row(role->selfAnim))
            role->anim = tables::anim::bodyName(*body);
    role->power = conf::initPveSp;
    initRoleSkill(*role, badge);

    // Passives: each worn piece's first, then the template's own.
    for (const Json* piece : countLv::slotsInOrder(fieldOf(badge, "equipList"))) {
        const int64_t equipId = wholeOf(*piece).value_or(0);
        if (equipId <= 0) continue;
        const templateRow* equip = equipTable.row(equipId);
        if (!equip) {
            print("badge " + std::to_string(id) + ": equipment " + std::to_string(equipId) +
                  " has no row, skipped");
            continue;
        }
        const int64_t passive = equip->integer("passive");
        if (passive == 0) continue;
        if (!passiveTable.row(passive)) {
            print("badge " + std::to_string(id) + ": equipment " + std::to_string(equipId) +
                  " names passive " + std::to_string(passive) + ", which has no row, skipped");
            continue;
        }
        role->initPassive.push_back(passive);
    }
    if (fields && !fields->passive.empty()) {
        if (const auto passive = common::template_::listtext::toWhole(fields->passive))
            role->initPassive.push_back(*passive);
    }
    return role;
}

}  // namespace

std::unique_ptr<battleRole> initMonster(int64_t id, int64_t teamId, conf::ROLE_STATUS status,
                                        int64_t tid, int64_t lv, int64_t lv2, int pos,
                                        double limitGod) {
    auto role = std::make_unique<battleRole>();
    role->id = id;
    role->tid = tid;
    role->teamId = teamId;
    role->type = conf::ROLE_TYPE::pve;
    role->viewPos = pos;
    role->pos = pos;  // a monster starts on its view slot, so its first walk home is a run
    role->lv = lv;
    role->badgeLv = lv2;
    role->status = status;
    role->limitGod = limitGod;
    const templateRow* row = battleMonsterTable.row(tid);
    if (!row) {
        print("monster " + std::to_string(tid) + " has no row");
        return role;
    }
    const tables::battleMonster::setUpFields& fields = tables::battleMonster::setUpFieldsOf(*row);
    role->actionRound = fields.attackRound;
    const tables::battleMonster::secondLevelBonus bonus =
        tables::battleMonster::bonusOf(fields, lv2);
    role->leaderHp = static_cast<double>(bonus.hp);
    role->leaderAtk = static_cast<double>(bonus.atk);
    role->leaderDef = static_cast<double>(bonus.def);
    const countLv::baseAttribute base = countLv::getMonsterBaseAttribute(*row, lv);
    role->hpMax = static_cast<double>(base.hp);
    role->atk = static_cast<double>(base.atk);
    role->def = static_cast<double>(base.def);
    role->crit = 0;
    role->hp = role->hpMax + role->leaderHp;
    role->lastHp = role->hp;
    role->gold = fields.gold;

    if (const auto* drops = tables::battleMonster::dropListOf(*row)) {
        role->dropItemList.reserve(drops->entries.size());
        for (const tables::battleMonster::dropEntry& entry : drops->entries)
            role->dropItemList.push_back(
                {entry.type, entry.id, entry.id, entry.count, entry.percent});
        role->dropPercentMax = drops->weightTotal;
        role->dropPercent = drops->combinedChance;
    }

    role->power = 0;
    role->name = fields.name;
    role->img = fields.circleIcon;
    role->anim = fields.figure;
    role->animFlag = false;
    role->animType = fields.animType;
    role->scale = fields.scale;
    role->shdow_x = fields.shdowX;
    role->shdow_y = fields.shdowY;
    role->boss = fields.boss;
    role->factions = static_cast<int>(fields.factions);
    role->initFactions = role->factions;
    role->hurtAnim = {fields.hurtAnim};
    role->skillHurtAnim = {fields.skillHurtAnim};
    initMonsterAnim(*role);
    role->skillPointList = {atkPoint{0, 0, -1}};
    monsterSkills(*role, *row);
    return role;
}

void initRoleSkill(battleRole& role, const Json& badge) {
    role.skillList.clear();
    role.spMax = 0;
    const templateRow* tpl = badgeTable.row(role.tid);
    if (!tpl) return;
    const Json& level = fieldOf(badge, "skillLv");
    const std::optional<int64_t> skillLv = wholeOf(level);
    const auto info =
        tables::skill::badgeSkill(*tpl, skillLv ? skillLv : std::optional<int64_t>(1));
    if (!info) {
        print("badge " + std::to_string(role.id) + ": skill " +
              std::to_string(tables::badge::setUpFieldsOf(*tpl).skill) +
              " has no row; the fighter cannot cast");
        return;
    }
    role.spMax = static_cast<double>(info->cost);
    role.skillList.push_back(skillEntry{info->skill->id(), role.spMax, 0, 0, 0, {}, 0});
}

void initMonsterSkill(battleRole& role, int64_t monsterTid) {
    role.skillList.clear();
    if (const templateRow* row = battleMonsterTable.row(monsterTid)) monsterSkills(role, *row);
}

void initRoleAnim(battleRole& role, int64_t animId) {
    const templateRow* row = animTable.row(animId);
    if (!row) {
        print("fighter " + std::to_string(role.id) + ": anim " + std::to_string(animId) +
              " has no row");
        return;
    }
    // Speed 1: the run step divides by the animation speed itself.
    const tables::anim::fighterTimes times = tables::anim::timesOf(*row, 1.0);
    role.runTime = times.runTime;
    role.hurtTime = times.hurtTime;
    role.atkPointList = pointsOf(times.attackPoints);
    role.preAtkTime = times.preAttackTime;
    role.endAtkTime = times.endAttackTime;
    role.skillPointList = pointsOf(times.skillPoints);
    role.preSkillTime = times.preSkillTime;
    role.endSkillTime = times.endSkillTime;
    role.skillReleaseNum = times.skillReleaseNum;
    role.selfAnim = animId;
}

void initMonsterAnim(battleRole& role) {
    role.runTime = 0.275;
    role.hurtTime = 0.05;
    role.atkPointList = {atkPoint{0.35, 9999, 1}};
    role.preAtkTime = 0.35;
    role.endAtkTime = 0.05;
    role.endSkillTime = 0.05;
    // The tutorial's monster 2002 holds its skill pose longer.
    role.preSkillTime = role.tid == 2002 ? 0.5 : 0.35;
}

std::vector<atkPoint> getAtkPointList(const std::string& text) {
    const auto points = tables::anim::decodePointList(text);
    if (!points) return {};
    return pointsOf(*points);
}

int64_t getSkillByIdAndLv(int64_t groupId, int64_t lv) {
    const templateRow* row = countLv::getSkillTemplate(groupId, lv);
    return row ? row->id() : -1;
}

playerSkills initPlayer(const Json& data, int64_t slotCountUsed, std::vector<animEntry>* animList) {
    playerSkills skills;
    const Json& stones = fieldOf(data, "stoneList");
    const std::vector<const Json*> slots = countLv::slotsInOrder(stones);
    for (int64_t i = 1; i <= slotCountUsed; ++i) {
        if (static_cast<size_t>(i) > slots.size()) break;
        const int64_t stoneId = wholeOf(*slots[static_cast<size_t>(i - 1)]).value_or(0);
        if (stoneId <= 0) continue;
        const templateRow* stone = magicStoneTable.row(stoneId);
        if (!stone) continue;
        const int64_t skillId = stone->integer("skillId");
        if (animList) animList->push_back({3, skillId});
        const templateRow* skill = skillTable.row(skillId);
        const std::string prop = skill ? skill->text("propName") : std::string();
        const stoneSkill entry{skillId, stone->integer("factions")};
        if (prop == "superChain" || prop == "angleShow")
            skills.funcSkill = entry;
        else
            skills.normalSkill.push_back(entry);
        if (stone->integer("effect") == 1) skills.selfEffect = true;
    }
    const countLv::stoneBlessing blessing = countLv::getStoneListNameAndMp(stones, slotCountUsed);
    skills.skillname = blessing.name;
    skills.maxPoint = blessing.mp;
    for (const countLv::stoneName& name : blessing.nameList)
        skills.skillnameList.push_back({name.name, name.desc});
    skills.point = wholeOr(data, "initMp", 0);
    return skills;
}

}  // namespace battle::role
