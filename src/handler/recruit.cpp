/*
 * Turns the server's recruitment messages into changes of the player state, message boxes and
 * events. Each handler takes the positional argument list of its message and checks the shape of
 * what it will index or store, because reading a JSON value as the wrong type throws. State is
 * written first and events are pushed after it, so listeners read the new values. The two charm
 * answers share one role lookup and change nothing when it fails. The table at the end links
 * message names to the functions.
 */
#include "handler/recruit.h"

#include <optional>
#include <string>
#include <vector>

#include "client/popup.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "handler/args.h"
#include "handler/role.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "message/pushMessage.h"
#include "scene/bigCity.h"
#include "scene/godBuilding.h"
#include "scene/push.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo2.h"
#include "scene/switch.h"

namespace handler::recruit {

namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace userdata = logic::userdata;
using Args = args::Args;

using args::arg;
using args::wholeArg;

// The server's text of a failure message ("" when absent), shown as it comes.
std::string textArg(const Args& list, std::size_t index) { return args::textOf(arg(list, index)); }

// The charm answers carry the role's record `id` (the role detail page names it so).
Json* roleOfAnswer(const char* handler, const Args& args) {
    // Null stands both for an argument that is no whole number and for an id without a held role,
    // so callers need one test before they write through the pointer.
    const auto id = wholeArg(handler, args, 0);
    if (!id) return nullptr;
    Json* role = userdata::roleById(*id);
    if (role == nullptr) core::print(handler, "role not held:", *id);
    return role;
}

void onGetRecruitList(const Args& args) {
    event::pushEvent("LOADINGMIN_CHANGE", {true});
    // The list is handed on as received; its shape is not checked here.
    scene::bigCity::onGetRecruitList(arg(args, 0));
}

void onChangeRecruitStatusSucceed(const Args& args) {
    Json& info = userdata::data().selfRecruitInfo;
    // Indexing a JSON text or list by a key throws, so anything but a record is replaced by an
    // empty one. An existing record keeps its other fields.
    if (!info.is_object()) info = Json::object();
    info["isOpen"] = arg(args, 0);
    // Only a text replaces the slogan; the server sends null when it kept it.
    if (arg(args, 1).is_string()) info["slogan"] = arg(args, 1);
    // The open hall retitles its registration button only now, after the server took it.
    scene::godBuilding::onChangeRecruitStatusSucceed();
}

void onRecruitSucceed(const Args& args) {
    const Json& record = arg(args, 0);
    // `value` throws on anything but a record, hence the test before it; both failures end in the
    // same empty `charId`.
    const auto charId = record.is_object()
                            ? common::template_::wholeNumber(record.value("charId", Json()))
                            : std::nullopt;
    if (!charId) {
        core::print("onRecruitSucceed", "skipped a role record without a whole charId");
        return;
    }
    // Must come before sendPushTags, which builds the tags from the keys of `RoleList`. A role
    // already held under this `charId` is replaced whole.
    userdata::data().RoleList[*charId] = record;
    role::sendPushTags();
    event::pushEvent("RECRUIT_SUCCEED");
}

// "送礼": the profile card of the player last shown on the small card (the recruit confirmation
// the request went out from, kept after it closed), with the bottom bar left shown and the gift
// panel opened once the card has entered.
void giveGift() {
    // The hook has to be in place before onPlayerInfo asks for the card, or the card could enter
    // without it.
    scene::roleinfo2::state().afterEnter = [] { scene::roleinfo2::onPresent("releaseUp"); };
    scene::roleSimpleInfo::state().isChat = true;
    scene::roleSimpleInfo::onPlayerInfo("releaseUp");
}

// "打怪赚钱": the campaign, over no small card.
void earnGold() {
    if (scene::roleSimpleInfo::state().this_) scene::roleSimpleInfo::exit();
    scene::switch_::gotoBattleScene();
}

void onRecruitFailed(const Args& args) {
    const std::string text = textArg(args, 0);
    // The refusals are told apart by their exact text. Any other wording falls through to the
    // plain box, without a button that leads on.
    if (text == "亲密度不足") {
        popup::messageBox("亲！亲密度还不够，无法招募！送使者礼物可以增加亲密度哦！",
                          {giveGift, [] {}, "送礼", "关闭"});
    } else if (text == "金币不足") {
        popup::messageBox("亲！您的金币好像不太够哦~多赚点后再来吧~",
                          {earnGold, [] {}, "打怪赚钱", "关闭"});
    } else {
        popup::messageBox(text);
    }
}

void onSyncRecruit(const Args& args) {
    // The box comes before the lookup, so the player sees the success even when the role is not
    // held; only the fields and the event are skipped then.
    popup::messageBox("突破成功");
    Json* role = roleOfAnswer("onSyncRecruit", args);
    if (role == nullptr) return;
    (*role)["fixRate"] = arg(args, 1);
    (*role)["parentCharmExp"] = arg(args, 2);
    event::pushEvent("CHANGE_ROLE_CHARM_EXP", {arg(args, 0)});
}

void onUpgradeRecruitSucceed(const Args& args) {
    Json* role = roleOfAnswer("onUpgradeRecruitSucceed", args);
    // Role, level and table row are all settled before the first write, so a failed lookup leaves
    // the role as it was.
    const auto charmLv = wholeArg("onUpgradeRecruitSucceed", args, 1);
    if (role == nullptr || !charmLv) return;
    // The server sends a level, not an amount: level 3 stores the `exp` column of row 3 of the
    // `charmExp` table as the role's `charmExp`.
    const auto* row = common::template_::gamedata::row("charmExp", *charmLv);
    if (row == nullptr) {
        core::print("onUpgradeRecruitSucceed", "no charm level", *charmLv);
        return;
    }
    (*role)["charmExp"] = row->integer("exp");
    (*role)["recruitDear"] = arg(args, 2);
    event::pushEvent("CHANGE_ROLE_CHARM_EXP", {arg(args, 0)});
    event::pushEvent("DEAR_EFFECT", {arg(args, 0)});
}

void onUpgradeRecruitFailed(const Args& args) { popup::messageBox(textArg(args, 0)); }

// A code that is no whole number, or one not listed such as 0 or 2, gives an empty text.
std::string resruitText(const Json& code) {
    const auto number = common::template_::wholeNumber(code);
    if (!number) return "";
    switch (*number) {
        case 1: return "招募成功";
        case 3: return "系统错误";
        case -1: return "已经招募过了";
        case -2: return "扣钱失败";
        case -3: return "对方未开放招募或已关闭招募";
        default: return "";
    }
}

void onResruit(const Args& args) {
    // Both buttons have empty callbacks: the box only informs.
    popup::messageBox(resruitText(arg(args, 0)), {[] {}, [] {}, "确认", "返回"});
}

// The count and the entry are handled apart: a bad count does not hold back the banner, and a bad
// entry does not undo the count.
void onAddBeliever(const Args& args) {
    if (const auto believer = wholeArg("onAddBeliever", args, 0)) {
        userdata::data().UserInfo.setBeliever(*believer);
    }
    const Json& entry = arg(args, 1);
    if (!entry.is_object()) {
        core::print("onAddBeliever", "message entry is not a record:", entry.type_name());
        return;
    }
    // A name sent as another type is written out as JSON instead of read as a text, which would
    // throw: the number 42 gives "玩家42招募了你".
    const Json name = entry.value("charName", Json(""));
    scene::push::create("玩家" + (name.is_string() ? name.get<std::string>() : name.dump()) +
                        "招募了你");
    message::pushMessage::addMessage(entry);
}

}  // namespace

const core::HandlerTable& exports() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const core::HandlerTable table = {
        {"onGetRecruitList", onGetRecruitList},
        {"onChangeRecruitStatusSucceed", onChangeRecruitStatusSucceed},
        {"onRecruitSucceed", onRecruitSucceed},
        {"onRecruitFailed", onRecruitFailed},
        {"onSyncRecruit", onSyncRecruit},
        {"onUpgradeRecruitSucceed", onUpgradeRecruitSucceed},
        {"onUpgradeRecruitFailed", onUpgradeRecruitFailed},
        {"onResruit", onResruit},
        {"onAddBeliever", onAddBeliever},
    };
    return table;
}

}  // namespace handler::recruit
