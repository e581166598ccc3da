#include "handler/role.h"

#include <optional>
#include <string>
#include <vector>

#include "client/popup.h"
#include "common/template/templateRow.h"
#include "handler/args.h"
#include "logic/init.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "scene/equip_mohunji2.h"
#include "scene/explore.h"
#include "scene/roleUpgrade.h"

namespace handler::role {

namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace userdata = logic::userdata;
using Args = args::Args;

using args::arg;
using args::wholeArg;

// The server's text of a failure message ("" when absent), shown as it comes.
std::string textArg(const Args& list, std::size_t index) { return args::textOf(arg(list, index)); }

void failureBox(const Args& args) { popup::messageBox(textArg(args, 0)); }

// The role named by its `charId` (wish answers, notices) or by its record `id` (answers to
// requests that named it so); a role not held is printed and gives null.
Json* heldRole(const char* handler, const Args& args, std::size_t index, bool byId) {
    const auto key = wholeArg(handler, args, index);
    if (!key) return nullptr;
    Json* role = byId ? userdata::roleById(*key) : userdata::roleByCharId(*key);
    if (role == nullptr) core::print(handler, "role not held:", *key);
    return role;
}

// A role record keyed by its `charId`; a record that is not an object or has no whole `charId`
// is printed and skipped.
bool storeRole(const char* handler, const Json& record) {
    if (!record.is_object()) {
        core::print(handler, "skipped a role record that is not an object:", record.type_name());
        return false;
    }
    const auto charId = common::template_::wholeNumber(record.value("charId", Json()));
    if (!charId) {
        core::print(handler, "skipped a role record without a whole charId");
        return false;
    }
    userdata::data().RoleList[*charId] = record;
    return true;
}

}  // namespace

// The phone's push service is told which characters work for the player.
void sendPushTags() {
    std::vector<std::string> tags;
    for (const auto& entry : userdata::data().RoleList) tags.push_back(std::to_string(entry.first));
    init::setTags(tags);
}

void initTeam(const Json& record) {
    auto& team = userdata::data().Team;
    team = userdata::OldTeam{};
    if (!record.is_object()) {
        core::print("initTeam", "old team record is not an object:", record.type_name());
        return;
    }
    team.leaderId = common::template_::wholeNumber(record.value("leader", Json())).value_or(0);
    // Three slots; an empty slot holds null so that the slot numbers stay put.
    team.list.assign(3, Json());
    for (int slot = 1; slot <= 3; ++slot) {
        const auto value =
            common::template_::wholeNumber(record.value("t" + std::to_string(slot), Json()));
        if (value && *value > 0) team.list[slot - 1] = *value;
    }
}

namespace {

void onGetRoleList(const Args& args) {
    userdata::data().RoleList.clear();
    const Json& list = arg(args, 0);
    if (list.is_array()) {
        for (const Json& record : list) storeRole("onGetRoleList", record);
    } else if (list.is_object()) {
        for (const auto& [key, record] : list.items()) storeRole("onGetRoleList", record);
    } else if (!list.is_null()) {
        core::print("onGetRoleList", "role list is not a list:", list.type_name());
    }
    sendPushTags();
}

void onAddRole(const Args& args) { storeRole("onAddRole", arg(args, 0)); }

void onAddRoleSucceed(const Args& args) { storeRole("onAddRoleSucceed", arg(args, 0)); }

void onUpdateRoleInfo(const Args& args) {
    const auto charId = wholeArg("onUpdateRoleInfo", args, 0);
    const Json& record = arg(args, 1);
    if (!charId) return;
    if (!record.is_object()) {
        core::print("onUpdateRoleInfo", "role record is not an object:", record.type_name());
        return;
    }
    userdata::data().RoleList[*charId] = record;
    event::pushEvent("ON_ROLE_INFO_CHANGE", {*charId});
}

void onAddRoleCharmExp(const Args& args) {
    Json* role = heldRole("onAddRoleCharmExp", args, 0, false);
    const auto exp = wholeArg("onAddRoleCharmExp", args, 1);
    if (role == nullptr || !exp) return;
    (*role)["charmExp"] = *exp;
    event::pushEvent("CHANGE_ROLE_CHARM_EXP", {arg(args, 0)});
}

void onDearChange(const Args& args) {
    Json* role = heldRole("onDearChange", args, 0, false);
    const auto dear = wholeArg("onDearChange", args, 1);
    if (role == nullptr || !dear) return;
    (*role)["dear"] = *dear;
}

// Why a team body from the server is not a team record ("" when it is one): `badgeList` and
// `roleList` are lists (their entries are the team check's to mend), `stoneList` is a list when
// sent and `slaveRoleId` a whole number when sent. Every screen that draws a team reads these
// fields as such, so a body of another shape is never stored.
std::string teamBodyFault(const Json& body) {
    if (!body.is_object()) return std::string("not a record but ") + body.type_name();
    for (const char* list : {"badgeList", "roleList"}) {
        const auto field = body.find(list);
        if (field == body.end()) return std::string("no ") + list;
        if (!field->is_array()) return std::string(list) + " is not a list";
    }
    if (const auto stones = body.find("stoneList"); stones != body.end() && !stones->is_array())
        return "stoneList is not a list";
    if (const auto slave = body.find("slaveRoleId");
        slave != body.end() && !common::template_::wholeNumber(*slave))
        return "slaveRoleId is not a whole number";
    return "";
}

// Whether a team body may be stored; one that is not a team record is printed, and the team keeps
// the record it had.
bool acceptTeam(const char* handler, std::int64_t number, const Json& body) {
    const std::string fault = teamBodyFault(body);
    if (fault.empty()) return true;
    core::print(handler, "refused the body of team", number, "(" + fault + "); kept the old one");
    return false;
}

// Team `number` of a new team list: the body when it is a team record, else the old record.
void storeTeam(userdata::IdRecordMap& list, std::int64_t number, const Json& body,
               const userdata::IdRecordMap& old) {
    if (acceptTeam("onGetTeamList", number, body)) {
        list[number] = body;
    } else if (const auto kept = old.find(number); kept != old.end()) {
        list[number] = kept->second;
    }
}

void onGetTeamList(const Args& args) {
    const Json& teams = arg(args, 0);
    auto& list = userdata::data().newTeamList;
    const userdata::IdRecordMap old = std::move(list);
    list.clear();
    if (teams.is_object()) {
        for (const auto& [key, body] : teams.items()) {
            const auto number = common::template_::wholeNumber(Json(key));
            if (!number) {
                core::print("onGetTeamList", "dropped team key (not a whole number):", key);
                continue;
            }
            storeTeam(list, *number, body, old);
        }
    } else if (teams.is_array()) {
        // A list arrives with teams 1..n in order.
        for (std::size_t i = 0; i < teams.size(); ++i) {
            if (!teams[i].is_null())
                storeTeam(list, static_cast<std::int64_t>(i) + 1, teams[i], old);
        }
    } else {
        core::print("onGetTeamList", "team map is not a map:", teams.type_name());
    }
    event::pushEvent("ON_GET_TEAM_LIST");
}

void onUpdateTeamSucceed(const Args& args) {
    const auto team = wholeArg("onUpdateTeamSucceed", args, 0);
    if (!team) return;
    const Json& body = arg(args, 1);
    if (!acceptTeam("onUpdateTeamSucceed", *team, body)) return;
    userdata::data().newTeamList[*team] = body;
    if (*team == 8) {
        event::pushEvent("ON_UPDATE_TEAM_EIGHT", {body});
    } else {
        event::pushEvent("ON_UPDATE_TEAM_OTHER", {*team});
    }
}

void setTeamSucceed(const Args& args) {
    initTeam(arg(args, 0));
    event::pushEvent("OPEN_FUNCTION_CHANGE");
}

void setTeamFailed(const Args&) {}

void onGetStoneList(const Args& args) {
    userdata::data().stoneList = userdata::heldCounts("onGetStoneList", arg(args, 0));
}

void onChangeStoneNum(const Args& args) {
    const auto id = wholeArg("onChangeStoneNum", args, 0);
    const auto count = wholeArg("onChangeStoneNum", args, 1);
    if (id && count) userdata::data().stoneList[*id] = *count;
}

// Open and reset of a passive slot: the role named by its `id`.
void passiveAnswer(const char* handler, const Args& args) {
    Json* role = heldRole(handler, args, 0, true);
    if (role == nullptr) return;
    const Json oldList = role->value("passiveSkill", Json::array());
    const Json& newList = arg(args, 1);
    (*role)["passiveSkill"] = newList;
    (*role)["passiveSp"] = arg(args, 2);
    event::pushEvent("PASSIVE_SP_CHANGE", {arg(args, 0)});
    event::pushEvent("REFRESH_PASSIVE_SKILL", {arg(args, 0), newList});
    event::pushEvent("NEW_SKILL_GET", {oldList, newList});
}

void onOpenPassiveSlotSucceed(const Args& args) { passiveAnswer("onOpenPassiveSlotSucceed", args); }

void onResetPassiveSlotSucceed(const Args& args) {
    passiveAnswer("onResetPassiveSlotSucceed", args);
}

void onChangeRolePassiveSpSucceed(const Args& args) {
    Json* role = heldRole("onChangeRolePassiveSpSucceed", args, 0, true);
    const auto sp = wholeArg("onChangeRolePassiveSpSucceed", args, 1);
    if (role == nullptr || !sp) return;
    const std::int64_t old =
        common::template_::wholeNumber(role->value("passiveSp", Json())).value_or(0);
    (*role)["passiveSp"] = *sp;
    event::pushEvent("PASSIVE_SP_CHANGE", {arg(args, 0), *sp - old});
}

// The wish slot (1..4) of a role's `equipList`, which grows to hold it.
bool setWishSlot(const char* handler, Json& role, const Args& args, const Json& value) {
    const auto slot = wholeArg(handler, args, 1);
    if (!slot) return false;
    if (*slot < 1 || *slot > 4) {
        core::print(handler, "wish slot out of 1..4:", *slot);
        return false;
    }
    Json& slots = role["equipList"];
    if (!slots.is_array()) slots = Json::array();
    while (slots.size() < static_cast<std::size_t>(*slot)) slots.push_back(0);
    slots[*slot - 1] = value;
    return true;
}

std::int64_t usedSp(const Json& role) {
    return common::template_::wholeNumber(role.value("usedSp", Json())).value_or(0);
}

void onOpenWishSucceed(const Args& args) {
    Json* role = heldRole("onOpenWishSucceed", args, 0, false);
    const auto spent = wholeArg("onOpenWishSucceed", args, 3);
    if (role == nullptr || !spent) return;
    if (!setWishSlot("onOpenWishSucceed", *role, args, arg(args, 2))) return;
    (*role)["usedSp"] = usedSp(*role) + *spent;
    event::pushEvent("ON_OPEN_WISH_SUCCESSED", {arg(args, 1)});
}

void onUpgradeWishSucceed(const Args& args) {
    Json* role = heldRole("onUpgradeWishSucceed", args, 0, false);
    const auto total = wholeArg("onUpgradeWishSucceed", args, 3);
    if (role == nullptr || !total) return;
    if (!setWishSlot("onUpgradeWishSucceed", *role, args, arg(args, 2))) return;
    (*role)["usedSp"] = *total;
    event::pushEvent("ON_UPGRADE_WISH_SUCCEED", {arg(args, 1)});
}

void onWashWishSucceed(const Args& args) {
    Json* role = heldRole("onWashWishSucceed", args, 0, false);
    if (role == nullptr) return;
    if (!setWishSlot("onWashWishSucceed", *role, args, arg(args, 2))) return;
    event::pushEvent("ON_WASH_WISH_SUCCEED");
}

// The wish screen gates its buttons while its request is out; a refusal gives them back.
void wishFailureBox(const Args& args) {
    failureBox(args);
    scene::equip_mohunji2::onRequestFailed();
}

// The level-up screen holds its button while its grant is out; a refusal gives it back.
void roleExpFailureBox(const Args& args) {
    failureBox(args);
    scene::roleUpgrade::onRequestFailed();
}

// The exploration screen holds its button while an exploration or its result is asked for; a
// refusal gives it back.
void exploreFailureBox(const Args& args) {
    failureBox(args);
    scene::explore::onRequestRefused();
}

// A refused reroll shows nothing.
void onWashWishFailed(const Args&) { scene::equip_mohunji2::onRequestFailed(); }

void onEquipWishSucceed(const Args& args) {
    Json* role = heldRole("onEquipWishSucceed", args, 0, false);
    const auto wishId = wholeArg("onEquipWishSucceed", args, 2);
    if (role == nullptr || !wishId) return;
    if (!setWishSlot("onEquipWishSucceed", *role, args, *wishId)) return;
    event::pushEvent("ON_EQUIP_WISH_SUCCEED", {arg(args, 1), *wishId});
}

void onUnequipWishSucceed(const Args& args) {
    Json* role = heldRole("onUnequipWishSucceed", args, 0, false);
    if (role == nullptr) return;
    if (!setWishSlot("onUnequipWishSucceed", *role, args, 0)) return;
    event::pushEvent("ON_UNEQUIP_WISH_SUCCEED", {arg(args, 1)});
}

Json& exploreRecord() {
    Json& record = userdata::data().UserInfo.record;
    Json& explore = record["explore"];
    if (!explore.is_object()) explore = Json::object();
    return explore;
}

void onExploreSucceed(const Args& args) {
    exploreRecord()["roleList"] = arg(args, 0);
    event::pushEvent("EXPLORE_SUCCEED");
}

void onExploreResultSucceed(const Args& args) {
    Json& explore = exploreRecord();
    // A copy by value: listeners compare the old and new entries of one slot.
    const Json oldList = explore.value("roleList", Json::array());
    explore["roleList"] = arg(args, 0);
    event::pushEvent("EXPLORE_RESULT_SUCCEED", {oldList, explore["roleList"], arg(args, 1)});
}

void onPushSwitchChange(const Args& args) {
    Json& record = userdata::data().UserInfo.record;
    Json& switches = record["pushSwitch"];
    if (!switches.is_object()) switches = Json::object();
    const Json& change = arg(args, 0);
    if (!change.is_object()) {
        core::print("onPushSwitchChange", "switch map is not a map:", change.type_name());
        return;
    }
    for (const auto& [key, value] : change.items()) switches[key] = value;
}

void onBuyFinancing(const Args&) {
    userdata::data().UserInfo.record["financing"] = 1;
    event::pushEvent("ON_BUY_FINANCING");
}

void onGetFinancingSucceed(const Args& args) {
    const auto state = wholeArg("onGetFinancingSucceed", args, 0);
    if (!state) return;
    userdata::data().UserInfo.record["financing"] = *state;
    event::pushEvent("ON_GET_FINANCING_SUCCEED");
}

}  // namespace

const core::HandlerTable& exports() {
    static const core::HandlerTable table = {
        {"onGetRoleList", onGetRoleList},
        {"onAddRole", onAddRole},
        {"onAddRoleSucceed", onAddRoleSucceed},
        {"onUpdateRoleInfo", onUpdateRoleInfo},
        {"onAddRoleCharmExp", onAddRoleCharmExp},
        {"onDearChange", onDearChange},
        {"onChangeRoleExpFailed", roleExpFailureBox},
        {"onGetTeamList", onGetTeamList},
        {"onUpdateTeamSucceed", onUpdateTeamSucceed},
        {"onUpdateTeamFailed", failureBox},
        {"setTeamSucceed", setTeamSucceed},
        {"setTeamFailed", setTeamFailed},
        {"onGetStoneList", onGetStoneList},
        {"onChangeStoneNum", onChangeStoneNum},
        {"onOpenPassiveSlotSucceed", onOpenPassiveSlotSucceed},
        {"onResetPassiveSlotSucceed", onResetPassiveSlotSucceed},
        {"onOpenPassiveSlotFailed", failureBox},
        {"onResetPassiveSlotFailed", failureBox},
        {"onChangeRolePassiveSpSucceed", onChangeRolePassiveSpSucceed},
        {"onChangeRolePassiveSpFailed", failureBox},
        {"onOpenWishSucceed", onOpenWishSucceed},
        {"onUpgradeWishSucceed", onUpgradeWishSucceed},
        {"onWashWishSucceed", onWashWishSucceed},
        {"onOpenWishFailed", wishFailureBox},
        {"onUpgradeWishFailed", wishFailureBox},
        {"onWashWishFailed", onWashWishFailed},
        {"onEquipWishSucceed", onEquipWishSucceed},
        {"onUnequipWishSucceed", onUnequipWishSucceed},
        {"onExploreSucceed", onExploreSucceed},
        {"onExploreResultSucceed", onExploreResultSucceed},
        {"onExploreFailed", exploreFailureBox},
        {"onExploreResultFailed", exploreFailureBox},
        {"onPushSwitchChange", onPushSwitchChange},
        {"onBuyFinancing", onBuyFinancing},
        {"onGetFinancingSucceed", onGetFinancingSucceed},
        {"onGetFinancingFailed", failureBox},
    };
    return table;
}

}  // namespace handler::role
