/*
 * Turns each currency, experience, stamina or purchase message into writes on the player's
 * UserInfo record, an optional message box and events on the bus. Most handlers read their
 * parameters through numberArg, write them with store and then push their events; storeAndPush
 * bundles that sequence for the plain cases. A refused parameter leaves its old total in place,
 * and in most handlers the event still goes out, so listeners must read the record rather than
 * assume a change. Charm and role experience also reach into RoleList, and the stamina purchase
 * answers report back to scene::buy. The handlers are private to this unit and leave it only
 * through the table of exports().
 */
#include "handler/change.h"

#include <optional>
#include <vector>

#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "client/popup.h"
#include "client/umeng.h"
#include "common/template/data/consume.h"
#include "scene/buy.h"

namespace handler::change {

namespace {

namespace core = common::system::core;
namespace event = logic::event;
using Args = std::vector<Json>;

void showAlert(const std::string& text) { popup::messageBox(text); }

logic::userdata::UserInfoRecord& userInfo() { return logic::userdata::data().UserInfo; }

// The parameter at index as a number; a missing or non-numeric one is printed and gives nothing,
// so the field it would have set keeps its value.
std::optional<Json> numberArg(const char* handler, const Args& args, std::size_t index) {
    // A numeric string such as "12" is not a number here and is refused like a missing parameter.
    // The Json itself is returned, not a double, so an integer total stays an integer when stored.
    if (index < args.size() && args[index].is_number()) return args[index];
    // The kind only: the value itself may be a large record.
    core::print(handler, "refused parameter", index + 1,
                "(not a number):", index < args.size() ? args[index].type_name() : "absent");
    return std::nullopt;
}

// The server's text of a failure message ("" when absent), shown as it comes.
std::string textArg(const Args& args, std::size_t index) {
    if (index >= args.size() || args[index].is_null()) return "";
    // A reason that is not a string is shown as its JSON text, so the player still sees something.
    return args[index].is_string() ? args[index].get<std::string>() : args[index].dump();
}

// Stores a total as the server sent it (whole numbers stay whole, `rmb` may carry a fraction).
void store(const char* field, const Json& value) { userInfo().record[field] = value; }

// The common shape: each numeric parameter into its field, then the events in order.
void storeAndPush(const char* handler, const Args& args, std::initializer_list<const char*> fields,
                  std::initializer_list<const char*> events) {
    std::size_t index = 0;
    for (const char* field : fields) {
        if (const auto value = numberArg(handler, args, index)) store(field, *value);
        // Advances for a refused parameter too, which keeps fields and parameters paired: with
        // ("x", 120) for active and lastActiveRecover, active keeps its value and
        // lastActiveRecover becomes 120.
        ++index;
    }
    // Pushed after all fields are stored, so a listener reading the record finds the whole update.
    for (const char* name : events) event::pushEvent(name);
}

void onChangeDiamonds(const Args& args) {
    // Absent parameters become null here, so the number checks below skip the payment report
    // without touching args out of range.
    const Json sourceId = args.size() > 2 ? args[2] : Json();
    const Json changeNum = args.size() > 3 ? args[3] : Json();
    core::print("onChangeDiamonds", args.size() > 0 ? args[0] : Json(),
                args.size() > 1 ? args[1] : Json(), sourceId, changeNum);
    if (const auto value = numberArg("onChangeDiamonds", args, 0)) store("diamonds", *value);
    // The second parameter (vipExp) arrives with its own message and is not used here.
    if (sourceId.is_number() && sourceId.get<double>() == kPaidDiamondsSource) {
        if (changeNum.is_number()) {
            // The amount reported is a hundredth of the change, and the raw change goes along with
            // it: 600 gives 6.0 and 600. Dividing as a double keeps fractions, so 150 gives 1.5.
            umeng::umengPay(changeNum.get<double>() / 100, sourceId, changeNum);
        } else {
            core::print("onChangeDiamonds", "payment without a change count not reported");
        }
    }
    event::pushEvent("DIAMONDS_CHANGE");
}

void onChangeVipExp(const Args& args) {
    storeAndPush("onChangeVipExp", args, {"vipExp", "todayVipExp"}, {"VIPEXP_CHANGE"});
}

void onSetMainTeamId(const Args& args) {
    if (const auto teamId = numberArg("onSetMainTeamId", args, 0)) {
        store("mainTeamId", *teamId);
        // The team id is held twice, in the record and in its own field. The copy is read back
        // from the record, so the store must come first; a refused id changes neither.
        logic::userdata::data().mainTeamId = userInfo().number("mainTeamId");
    }
    event::pushEvent("UPDATE_TEAM");
}

void onChangeCoupons(const Args& args) {
    storeAndPush("onChangeCoupons", args, {"coupons"}, {"COUPONS_CHANGE"});
}

void onChangeRmb(const Args& args) { storeAndPush("onChangeRmb", args, {"rmb"}, {"RMB_CHANGE"}); }

void onChangeGold(const Args& args) {
    storeAndPush("onChangeGold", args, {"gold"}, {"GOLD_CHANGE"});
}

void onAddCharmExp(const Args& args) {
    const auto value = numberArg("onAddCharmExp", args, 0);
    // The new total goes to two places: the user record here, and below the player's own copy of
    // the goddess role in RoleList.
    if (value) store("charmExp", *value);
    event::pushEvent("CHARME_CHANGE");
    const std::int64_t ownGoddess = userInfo().initRoleId();
    for (auto& entry : logic::userdata::data().RoleList) {
        Json& role = entry.second;
        // Checked first because value() throws on anything but an object.
        if (!role.is_object()) continue;
        const Json owner = role.value("owner", Json());
        const Json roleId = role.value("id", Json());
        // Only an entry with owner 0 whose id equals initRoleId takes the total. A missing owner
        // or id reads as null and skips the entry.
        if (!owner.is_number() || owner.get<double>() != 0) continue;
        if (!roleId.is_number() || roleId.get<double>() != static_cast<double>(ownGoddess)) {
            continue;
        }
        if (value) role["charmExp"] = *value;
        // Sent for a matching role even when the total was refused; the role then keeps its old
        // charmExp.
        event::pushEvent("CHANGE_ROLE_CHARM_EXP", {roleId});
    }
    event::pushEvent("OPEN_FUNCTION_CHANGE");
}

void onChangeActive(const Args& args) {
    storeAndPush("onChangeActive", args, {"active", "lastActiveRecover"}, {"ACTIVE_CHANGE"});
}

void onChangeActiveExp(const Args& args) {
    storeAndPush("onChangeActiveExp", args, {"activeExp"},
                 {"ACTIVE_EXP_CHANGE", "OPEN_FUNCTION_CHANGE"});
}

void onChangeExpContainer(const Args& args) {
    storeAndPush("onChangeExpContainer", args, {"expContainerExp"}, {"EXP_CONTAINER_CHANGE"});
}

void onChangeRoleExpSucceed(const Args& args) {
    const auto roleId = numberArg("onChangeRoleExpSucceed", args, 0);
    // Both parameters are read before the test, so a message with two bad values prints both.
    // Unlike the other totals, one bad value here drops the whole message, event included.
    const auto exp = numberArg("onChangeRoleExpSucceed", args, 1);
    if (!roleId || !exp) return;
    const std::optional<std::int64_t> id = common::template_::wholeNumber(*roleId);
    if (!id) {
        core::print("onChangeRoleExpSucceed", "refused role id (not a whole number):", *roleId);
        return;
    }
    // The request named the role by its record id, not by the charId that keys RoleList.
    Json* role = logic::userdata::roleById(*id);
    if (role == nullptr) return;  // a role this player does not hold: nothing to redraw
    (*role)["exp"] = *exp;
    event::pushEvent("ROLE_LV_CHANGE", {*exp});
}

void onBuyActiveSucceed(const Args&) {
    // The stamina itself arrives with onChangeActive.
    scene::buy::purchaseSucceeded(common::template_::data::consume::stamina);
    showAlert("购买成功");
    event::pushEvent("LOADINGMIN_CHANGE");
}

// Deliberately empty but still in the table, so the message counts as registered.
void onPassiveSpChange(const Args&) {}

// A refused stamina purchase: the server's reason, and the purchase no longer waits.
void onBuyActiveFailed(const Args& args) {
    // Comes before the alert, so the purchase is already released when the reason shows.
    scene::buy::purchaseRefused();
    showAlert(textArg(args, 0));
    event::pushEvent("LOADINGMIN_CHANGE");
}

void onExchangeRMBFailed(const Args& args) { showAlert(textArg(args, 0)); }

void onExchangeRMBSucceed(const Args& args) {
    const Json cnt = args.empty() ? Json() : args[0];
    std::string count = textArg(args, 0);
    // Numbers are formatted by numberText instead of the JSON dump of textArg. With no count the
    // text simply reads without one, and the event carries null.
    if (cnt.is_number()) count = core::numberText(cnt.get<double>());
    showAlert("兑换" + count + "钻石成功");
    event::pushEvent("ON_EXCHANGE_RMB", {cnt});
}

void onGoldExchangeSucceed(const Args& args) {
    // Time and count are checked separately, so one bad value does not hold back the other.
    if (const auto time = numberArg("onGoldExchangeSucceed", args, 0)) {
        store("goldExchangeTime", *time);
    }
    if (const auto cnt = numberArg("onGoldExchangeSucceed", args, 1)) {
        store("goldExchangeCnt", *cnt);
    }
    showAlert("兑换成功");
}

void onGoldExchangeFailed(const Args& args) { showAlert(textArg(args, 0)); }

void onBuyCard(const Args& args) {
    // A refused time leaves cardBuyTime as it was, but the success box and the event still follow.
    if (const auto time = numberArg("onBuyCard", args, 0)) store("cardBuyTime", *time);
    showAlert("月卡购买成功");
    event::pushEvent("ON_BUY_CARD");
}

void onGetCardSucceed(const Args& args) {
    if (const auto time = numberArg("onGetCardSucceed", args, 0)) store("cardGetTime", *time);
    showAlert("领取成功");
    event::pushEvent("ON_GET_CARD_SUCCEED");
}

void onGetCardFailed(const Args& args) { showAlert(textArg(args, 0)); }

}  // namespace

const core::HandlerTable& exports() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new handler needs its entry here, under the exact message name.
    static const core::HandlerTable table = {
        {"onChangeDiamonds", onChangeDiamonds},
        {"onChangeVipExp", onChangeVipExp},
        {"onSetMainTeamId", onSetMainTeamId},
        {"onChangeCoupons", onChangeCoupons},
        {"onChangeRmb", onChangeRmb},
        {"onChangeGold", onChangeGold},
        {"onAddCharmExp", onAddCharmExp},
        {"onChangeActive", onChangeActive},
        {"onChangeActiveExp", onChangeActiveExp},
        {"onChangeExpContainer", onChangeExpContainer},
        {"onChangeRoleExpSucceed", onChangeRoleExpSucceed},
        {"onBuyActiveSucceed", onBuyActiveSucceed},
        {"onBuyActiveFailed", onBuyActiveFailed},
        {"onPassiveSpChange", onPassiveSpChange},
        {"onExchangeRMBFailed", onExchangeRMBFailed},
        {"onExchangeRMBSucceed", onExchangeRMBSucceed},
        {"onGoldExchangeSucceed", onGoldExchangeSucceed},
        {"onGoldExchangeFailed", onGoldExchangeFailed},
        {"onBuyCard", onBuyCard},
        {"onGetCardSucceed", onGetCardSucceed},
        {"onGetCardFailed", onGetCardFailed},
    };
    return table;
}

}  // namespace handler::change
