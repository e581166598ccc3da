/*
 * Applies the server's badge answers to the player's data and passes them on to the screens and
 * event listeners. Each handler reads its parameters by position through handler::args, so a
 * missing one arrives as null and takes the same path as a malformed one. Strengthening and
 * break-through answers are matched with the note logic::badgeRequests kept of the request, which
 * names the badges used up and the screen that asked. Those answers and sales change BadgeList
 * before the screen is called, while equip answers go to the equip screen alone when it is open.
 * The handlers are reached by name through the table at the end.
 */
#include "handler/badge.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/popup.h"
#include "common/template/gamedata.h"
#include "scene/guide/openFunction.h"
#include "handler/args.h"
#include "logic/badgeRequests.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "scene/badgeCreate.h"
#include "scene/badgeEquip.h"
#include "scene/badgeEvolution.h"
#include "scene/badgeStreng.h"
#include "common/template/data/consume.h"
#include "scene/buy.h"
#include "scene/equipSell.h"
#include "scene/goldExchange.h"
#include "scene/main.h"
#include "scene/random.h"

namespace handler::badge {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace userdata = logic::userdata;
using args::arg;
using args::Args;
using args::numberOf;
using args::textOf;
using userdata::data;

// The fields of a strengthening answer that the workshop's result writes into the badge.
constexpr const char* kStrengthFields[] = {"exp", "limitBreak", "atkAdd", "defAdd", "hpAdd"};

// The first lottery's finishing step of the feature guide.
constexpr std::int64_t kFirstLotteryStep = 5;

// A badge record as the client keeps it: every field but the equipment that arrived as a text
// holding a whole number is a number from here on; other values stay as sent. None when the record
// is not one, has no whole-number id or has an equipment that is not a list (printed). The
// equipment is a list from slot 1 or a record by slot ("1".."4"), as the server's tables come.
std::optional<Json> badgeRecord(const Json& received, const char* what) {
    if (!received.is_object()) {
        core::print(std::string(what) + ": not a badge record, dropped", received);
        return std::nullopt;
    }
    // A record without equipment, or with null there, is accepted; a number, text or flag in its
    // place drops the whole badge.
    const auto equipment = received.find("equipList");
    if (equipment != received.end() && !equipment->is_array() && !equipment->is_object() &&
        !equipment->is_null()) {
        core::print(std::string(what) + ": badge record whose equipList is not a list, dropped",
                    received);
        return std::nullopt;
    }
    Json record = received;
    // Works on the copy, so the received message stays as it was. A text "12" becomes the number
    // 12, while a text that holds no number is left alone and does not drop the record.
    for (auto& [key, value] : record.items()) {
        if (key == "equipList" || !value.is_string()) continue;
        if (const std::optional<std::int64_t> number = numberOf(value)) value = *number;
    }
    // numberOf rounds down, so a fraction has to be caught by comparing: 12.0 equals its floor and
    // passes, 12.5 is read as 12, differs and is dropped. Without this, such a badge would be
    // filed under another badge's id.
    const Json& id = record.value("id", Json());
    if (!numberOf(id) || (id.is_number_float() && id.get<double>() != *numberOf(id))) {
        core::print(std::string(what) + ": badge record without a whole-number id, dropped",
                    received);
        return std::nullopt;
    }
    // Stored back as an integer, which is what lets recordId read it without a check.
    record["id"] = *numberOf(id);
    return record;
}

// Only for records that came out of badgeRecord: a missing id throws in at(), and an id that is
// not a number would dereference an empty optional.
std::int64_t recordId(const Json& record) { return *numberOf(record.at("id")); }

// Takes the badges a request used up off the list, the badge it improved excepted.
void removeConsumed(const logic::badgeRequests::Note& note, std::int64_t keep) {
    // The improved badge is passed as keep, so its record survives even if the note lists it among
    // those used up.
    for (const std::int64_t id : note.consumed) {
        if (id != keep) data().BadgeList.erase(id);
    }
}

// A flag may come as a boolean, a number or a text: "1" is true, "0" is false. Null and texts
// without a number count as false, and so does 0.5, which is rounded down to 0.
bool truthy(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    const std::optional<std::int64_t> number = numberOf(value);
    return number && *number != 0;
}

// The lottery sub-screen of the hub, as the crystal shortage's offer opens it.
void gotoGift() {
    // Without a module of that name the button does nothing.
    if (scene::sceneManager::SubWidgetModule* m = scene::main::widgetModule("random")) {
        scene::main::createSubWidget(m);
    }
}

// The shared answer to a refusal: the server's reason is shown as sent, and a missing reason gives
// a box with an empty text.
void failureAlert(const Args& args) { popup::messageBox(textOf(arg(args, 0))); }

}  // namespace

// Replaces all badges held. The new map is filled completely before it is swapped in, so a message
// that is no list leaves the old badges in place, while null means that the player has none. A
// single bad record is skipped and the others still count; of two records with the same id the
// later one stays.
void onGetBadgeList(const Args& args) {
    const Json& list = arg(args, 0);
    if (!list.is_array() && !list.is_object() && !list.is_null()) {
        core::print("onGetBadgeList: not a list, the badges held are kept", list);
        return;
    }
    userdata::IdRecordMap badges;
    if (!list.is_null()) {
        // Iterating a record yields its values, so a list and a record keyed by id are read alike;
        // the keys are not used, as the id comes from the badge itself.
        for (const Json& received : list) {
            std::optional<Json> record = badgeRecord(received, "onGetBadgeList");
            if (!record) continue;
            (*record)["breakTime"] = 0;
            const std::int64_t id = recordId(*record);
            badges[id] = std::move(*record);
        }
    }
    data().BadgeList = std::move(badges);
    // The notes refer to badges of the list just replaced, so they go with it.
    logic::badgeRequests::clear();
    event::pushEvent("OPEN_FUNCTION_CHANGE");
    event::pushEvent("ON_GET_BADGE_LIST");
}

void onAddBadgeSucceed(const Args& args) {
    std::optional<Json> record = badgeRecord(arg(args, 0), "onAddBadgeSucceed");
    if (!record) return;
    const std::int64_t id = recordId(*record);
    // A badge already held under this id is replaced whole, not merged. Unlike in onGetBadgeList,
    // breakTime stays as the server sent it.
    data().BadgeList[id] = std::move(*record);
    event::pushEvent("OPEN_FUNCTION_CHANGE");
}

void onAddBadgeFragment(const Args& args) {
    const std::optional<std::int64_t> tid = numberOf(arg(args, 0));
    const std::optional<std::int64_t> count = numberOf(arg(args, 1));
    if (!tid || !count) {
        core::print("onAddBadgeFragment: template or count not a number, ignored", arg(args, 0),
                    arg(args, 1));
        return;
    }
    // Nothing to change, so no entry is created for the template and no refresh is sent.
    if (*tid == 0 || *count == 0) return;
    // The count is a change and may be negative, unlike in onExchangeBadgeSucceed, where the
    // number is what is left. It is bounded before the addition, so that an extreme value from the
    // message never enters the sum, and the sum is bounded again.
    const std::int64_t change =
        userdata::bounded("onAddBadgeFragment", *count, userdata::kCountChangeRange);
    // A template not held yet starts at 0 through operator[]. With 5 held, a change of -3 leaves
    // 2.
    std::int64_t& held = data().FragmentList[*tid];
    held = userdata::bounded("FragmentList", held + change, userdata::kCountRange);
    event::pushEvent("REFRESH_FRAGMENT_NUM");
}

void onGetFragmentList(const Args& args) {
    const std::optional<userdata::IdCountMap> crystals =
        args::numberMap(arg(args, 0), "onGetFragmentList crystals");
    const Json& got = arg(args, 1);
    // Both parameters are checked before either is stored, so the two lists are replaced together
    // or not at all.
    if (!crystals || !(got.is_array() || got.is_object() || got.is_null())) {
        core::print("onGetFragmentList: not a pair of lists, the crystals held are kept",
                    arg(args, 0), got);
        return;
    }
    userdata::IdCountMap obtained;
    if (got.is_array()) {
        // A list is keyed by position from 0: [11, 12] gives 0 to 11 and 1 to 12. An entry that is
        // left out leaves a gap, so the later ones keep their positions. A record keeps the keys
        // it was sent with.
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (const std::optional<std::int64_t> tid = numberOf(got[i])) {
                obtained[static_cast<std::int64_t>(i)] = *tid;
            } else {
                core::print("onGetFragmentList: obtained template not a number, left out", got[i]);
            }
        }
    } else if (got.is_object()) {
        if (std::optional<userdata::IdCountMap> map =
                args::numberMap(got, "onGetFragmentList obtained")) {
            obtained = std::move(*map);
        }
    }
    data().FragmentList =
        userdata::boundedMap("FragmentList", std::move(*crystals), userdata::kCountRange);
    data().GotBadgeList = std::move(obtained);
    event::pushEvent("LOADINGMIN_CHANGE");
    event::pushEvent("REFRESH_FRAGMENT_NUM");
}

namespace {

// An awakening the older evolution screen sent is played there while it is open.
bool sentByOlderScreen(const std::optional<logic::badgeRequests::Note>& note) {
    // Without a note, or once that screen is closed, the answer counts as the workshop's, and
    // badgeStreng receives it.
    return note && note->sender == logic::badgeRequests::Sender::olderEvolution &&
           scene::badgeEvolution::isOpen();
}

}  // namespace

// Parameter 0 holds the badge's id and its new field values, parameter 2 tells whether the skill
// level changed too. Parameter 1 is only handed on to the screen.
void onStrengthBadgeSucceed(const Args& args) {
    const Json& values = arg(args, 0);
    const bool skillChanged = truthy(arg(args, 2));
    std::optional<std::int64_t> id =
        values.is_object() ? numberOf(values.value("id", Json())) : std::nullopt;
    // The note is taken even when the answer has no readable id, because the next line then uses
    // the note to find the badge.
    const std::optional<logic::badgeRequests::Note> note = logic::badgeRequests::takeStrength(id);
    if (!id && note) id = note->badgeId;
    Json before;
    auto found = id ? data().BadgeList.find(*id) : data().BadgeList.end();
    if (found == data().BadgeList.end() || !values.is_object()) {
        core::print("onStrengthBadgeSucceed: no such badge or no values, nothing changed", values);
    } else {
        // Copied before the writes below, so that the screen receives the old values next to the
        // new ones.
        before = found->second;
        Json& record = found->second;
        auto write = [&](const char* field) {
            // The answer's values replace those held and are not added to them: exp 30 over a held
            // 120 leaves 30. A field that is missing or null keeps its old value, and a malformed
            // one does not stop the others.
            const Json& value = values.value(field, Json());
            if (value.is_null()) return;
            if (const std::optional<std::int64_t> number = numberOf(value)) {
                record[field] = *number;
            } else {
                core::print(std::string("onStrengthBadgeSucceed: ") + field +
                                " not a number, left as it was",
                            value);
            }
        };
        for (const char* field : kStrengthFields) write(field);
        // A skillLv in the answer is ignored unless the flag says that it changed.
        if (skillChanged) write("skillLv");
        // The badges used up leave the list only here, once the improved badge has been found.
        if (note) removeConsumed(*note, *id);
    }
    // Called even when nothing was written; before is then null, which the screen has to cope
    // with.
    scene::badgeStreng::onUpgradeBadgeLV(before, values, arg(args, 1), arg(args, 2));
    event::pushEvent("LOADINGMIN_CHANGE_NOW");
    event::pushEvent("OPEN_FUNCTION_CHANGE");
}

void onStrengthBadgeFailed(const Args& args) {
    // The note is taken and dropped without removeConsumed: the request was refused, so the badges
    // offered for it stay in the list.
    logic::badgeRequests::takeStrength();
    failureAlert(args);
    event::pushEvent("LOADINGMIN_CHANGE_NOW");
    scene::badgeStreng::setTouchEnabled(true);
}

// The server sends only the badge's id; the new state is worked out here from the template table.
void onBreakThroughBadgeSucceed(const Args& args) {
    const std::optional<std::int64_t> id = numberOf(arg(args, 0));
    const std::optional<logic::badgeRequests::Note> note = logic::badgeRequests::takeBreakThrough(id);
    Json before;
    auto found = id ? data().BadgeList.find(*id) : data().BadgeList.end();
    if (found == data().BadgeList.end()) {
        core::print("onBreakThroughBadgeSucceed: no such badge, nothing changed", arg(args, 0));
    } else {
        before = found->second;
        Json& record = found->second;
        const std::optional<std::int64_t> tid = numberOf(record.value("tid", Json()));
        const common::template_::templateRow* row =
            tid ? common::template_::gamedata::row("badge", *tid) : nullptr;
        // A template that is unknown, or whose nextBadge is 0 or less, keeps the badge as it is.
        // Otherwise the badge keeps its id and moves to the next template: with a nextBadge of
        // 102, tid 101 becomes 102 and exp and breakTime start again at 0.
        const std::int64_t next = row ? row->integer("nextBadge") : 0;
        if (next <= 0) {
            core::print("onBreakThroughBadgeSucceed: the badge's template has no next, kept",
                        record.value("tid", Json()));
        } else {
            record["tid"] = next;
            record["exp"] = 0;
            record["breakTime"] = 0;
        }
        // Runs whether or not the template moved on, since the server has accepted the
        // break-through either way.
        if (note) removeConsumed(*note, *id);
    }
    // Just one of the two screens gets the answer. The older one is given only the id, the
    // workshop also the record as it was before the change.
    if (sentByOlderScreen(note)) {
        scene::badgeEvolution::onBreakThroughBadgeSucceed(arg(args, 0));
        return;
    }
    scene::badgeStreng::onBreakThroughBadgeSucceed(before, arg(args, 0));
}

void onBreakThroughBadgeFailed(const Args& args) {
    // Taken before the alert and kept, because the sender in it decides which screen gets its
    // touch input back.
    const std::optional<logic::badgeRequests::Note> note = logic::badgeRequests::takeBreakThrough();
    failureAlert(args);
    if (sentByOlderScreen(note)) {
        scene::badgeEvolution::setTouchEnabled(true);
    } else {
        scene::badgeStreng::setTouchEnabled(true);
    }
}

void onExchangeBadgeSucceed(const Args& args) {
    // The count left is stored here too, so that it is right while the screen is closed.
    const std::optional<std::int64_t> tid = numberOf(arg(args, 0));
    // The count that is left, not a change, so it overwrites the number held.
    const std::optional<std::int64_t> left = numberOf(arg(args, 1));
    if (tid && left) {
        data().FragmentList[*tid] = userdata::bounded("FragmentList", *left, userdata::kCountRange);
    } else {
        core::print("onExchangeBadgeSucceed: template or count not a number", arg(args, 0),
                    arg(args, 1));
    }
    // The screen gets the parameters as sent, even when they were not numbers and nothing was
    // stored.
    scene::badgeCreate::onExchangeBadgeSucceed(arg(args, 0), arg(args, 1));
}

void onExchangeBadgeFailed(const Args& args) {
    const std::string text = textOf(arg(args, 0));
    // The reason is recognised by the server's exact text. With any other wording the player gets
    // the plain box without the way to the lottery.
    if (text != "碎片数量不足") {
        popup::messageBox(text);
        return;
    }
    popup::MessageBox box;
    box.okFunc = gotoGift;
    box.okStr = "去抽奖";
    box.cancelStr = "关闭";
    popup::messageBox("亲！幻神晶体数量不足哦~快去珍宝岛海扁宝箱君获得幻神晶体哦~", box);
}

void onSellBadgeScueed(const Args& args) {
    // The gold is only shown here; the player's gold is not changed by this handler.
    popup::messageBox("卖出成功,获得" + textOf(arg(args, 1)) + "金币");
    const Json& ids = arg(args, 0);
    if (ids.is_array() || ids.is_object()) {
        // The ids are the values of a list or of a record. An unreadable one is printed and
        // skipped, and the others are still removed.
        for (const Json& sold : ids) {
            if (const std::optional<std::int64_t> id = numberOf(sold)) {
                data().BadgeList.erase(*id);
            } else {
                core::print("onSellBadgeScueed: sold id not a number", sold);
            }
        }
    } else {
        core::print("onSellBadgeScueed: not a list of ids", ids);
    }
    // Called after the removal, so the screen finds BadgeList without the sold badges; it is
    // called even when the ids were no list.
    scene::equipSell::onSellBadgeSucceed(ids);
}

void onSellBadgeFailed(const Args& args) { failureAlert(args); }

void onEquipBadgeSucceed(const Args& args) {
    const std::optional<std::int64_t> roleId = numberOf(arg(args, 0));
    const std::optional<std::int64_t> badgeId = numberOf(arg(args, 1));
    if (!roleId || !badgeId) {
        core::print("onEquipBadgeSucceed: ids not numbers", arg(args, 0), arg(args, 1));
        return;
    }
    // The open equip screen takes the change over, and the records are not touched here. Only when
    // it is closed does this handler write the pairing itself.
    if (scene::badgeEquip::isOpen()) {
        scene::badgeEquip::onEquipBadge(*roleId, *badgeId);
        return;
    }
    // The two sides are written independently: a role that is not in the list does not keep the
    // badge from being marked, nor the other way round.
    if (auto role = data().RoleList.find(*roleId);
        role != data().RoleList.end() && role->second.is_object()) {
        role->second["badgeId"] = *badgeId;
    }
    if (auto badge = data().BadgeList.find(*badgeId);
        badge != data().BadgeList.end() && badge->second.is_object()) {
        badge->second["roleId"] = *roleId;
    }
}

void onEquipBadgeFailed(const Args& args) { failureAlert(args); }

void onUnEquipBadgeSucceed(const Args& args) {
    const std::optional<std::int64_t> roleId = numberOf(arg(args, 0));
    const std::optional<std::int64_t> badgeId = numberOf(arg(args, 1));
    if (!roleId || !badgeId) {
        core::print("onUnEquipBadgeSucceed: ids not numbers", arg(args, 0), arg(args, 1));
        return;
    }
    if (scene::badgeEquip::isOpen()) {
        scene::badgeEquip::onUnequipBadge(*roleId, *badgeId);
        return;
    }
    // Nobody is told: the pairing is undone on the records, only where it still holds.
    if (auto badge = data().BadgeList.find(*badgeId);
        badge != data().BadgeList.end() && badge->second.is_object() &&
        numberOf(badge->second.value("roleId", Json())) == roleId) {
        // If badge 7 still names role 3, the answer (3, 7) sets its roleId to 0. If it names role
        // 4 by now, that newer pairing stays. A missing roleId reads as nothing and never matches.
        badge->second["roleId"] = 0;
    }
    // Checked apart from the badge, as the role may meanwhile carry another badge that must not be
    // taken off.
    if (auto role = data().RoleList.find(*roleId);
        role != data().RoleList.end() && role->second.is_object() &&
        numberOf(role->second.value("badgeId", Json())) == badgeId) {
        role->second["badgeId"] = 0;
    }
}

void onUnEquipBadgeFailed(const Args& args) { failureAlert(args); }

void onRandomBadgeSucceed(const Args& args) {
    const std::optional<std::int64_t> type = numberOf(arg(args, 0));
    const std::optional<std::int64_t> count = numberOf(arg(args, 2));
    const std::optional<std::int64_t> now = numberOf(arg(args, 3));
    // The counter and the time are stored together or not at all. A bad value here does not hold
    // back the draw, which still goes to the screen below.
    if (!type || !count || !now) {
        core::print("onRandomBadgeSucceed: type, counter or time not a number, counters kept",
                    arg(args, 0), arg(args, 2), arg(args, 3));
    } else if (*type == 1) {
        data().UserInfo.setGoldRandomCnt(*count);
        data().UserInfo.setGoldRandomTime(*now);
    } else {
        // Every type other than 1 counts as a diamond draw, and only this branch moves the feature
        // guide on.
        data().UserInfo.setDiamondRandomCnt(*count);
        data().UserInfo.setDiamondRandomTime(*now);
        guide::openFunction::checkAndShowFunction(kFirstLotteryStep);
    }
    std::vector<Json> draw;
    // The screen always gets six entries in message order, with null for those that are missing,
    // so it can index them without checking the size.
    for (std::size_t i = 0; i < 6; ++i) draw.push_back(arg(args, i));
    scene::random::onRandomBadgeSucceed(draw);
    event::pushEvent("LOADINGMIN_CHANGE_NOW");
}

void onRandomBadgeFailed(const Args& args) {
    const std::string text = textOf(arg(args, 0));
    // Matched against the server's exact text; only this reason offers the gold exchange, all
    // others get a plain box.
    if (text == "金币不足") {
        popup::MessageBox box;
        box.okFunc = [] { scene::goldExchange::create(); };
        box.okStr = "兑换";
        box.cancelStr = "关闭";
        popup::messageBox(text, box);
    } else {
        popup::messageBox(text);
    }
    event::pushEvent("LOADINGMIN_CHANGE");
}

void onBuyMaxBadgeCntSucceed(const Args& args) {
    // The answer does not say what was bought, so the purchase is named to the buy screen by its
    // price row.
    scene::buy::purchaseSucceeded(common::template_::data::consume::bagPlaces);
    popup::messageBox("购买成功，幻神容量已扩充至" + textOf(arg(args, 0)) + "个");
    // The number is the new total capacity, not the places added. The box above shows it as sent
    // even if it cannot be read and the old capacity is kept.
    if (const std::optional<std::int64_t> cap = numberOf(arg(args, 0))) {
        data().UserInfo.setBadgeMaxCnt(*cap);
    } else {
        core::print("onBuyMaxBadgeCntSucceed: capacity not a number, kept", arg(args, 0));
    }
    event::pushEvent("BADGE_MAX_CNT_CHANGE");
    event::pushEvent("LOADINGMIN_CHANGE_NOW");
}

void onBuyMaxItemCntSucceed(const Args& args) {
    // The item bag is bought from the badge places' row and from its own.
    namespace consume = common::template_::data::consume;
    // Both rows are named because the answer does not tell from which of them the bag was bought.
    scene::buy::purchaseSucceeded({consume::bagPlaces, consume::itemBagPlaces});
    popup::messageBox("购买成功，道具容量已扩充至" + textOf(arg(args, 0)) + "个");
    if (const std::optional<std::int64_t> cap = numberOf(arg(args, 0))) {
        data().UserInfo.setItemMaxCnt(*cap);
    } else {
        core::print("onBuyMaxItemCntSucceed: capacity not a number, kept", arg(args, 0));
    }
    event::pushEvent("ITEM_MAX_CNT_CHANGE");
    event::pushEvent("LOADINGMIN_CHANGE_NOW");
}

// Resets the teams without reading the message and, despite the name, without chance: the first
// role and the first badge in map order go to place 1 of team 1.
void randomTeamInfo(const Args&) {
    auto& teams = data().teamInfo;
    teams.clear();
    // All five teams get an entry even when empty, so with no roles at all the result is five
    // empty teams.
    for (std::int64_t team = 1; team <= 5; ++team) teams[team] = {};
    if (data().RoleList.empty()) return;
    userdata::TeamSlot slot;
    slot.role = data().RoleList.begin()->first;
    // Without a badge the slot keeps the default value of its badge field, and the role is still
    // placed.
    if (!data().BadgeList.empty()) slot.badge = data().BadgeList.begin()->first;
    teams[1][1] = slot;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The keys are the names under which handler::all registers the functions. A name
// missing from its set is not registered, so a spelling such as onSellBadgeScueed must not be
// changed here alone.
const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onGetBadgeList", onGetBadgeList},
        {"onAddBadgeSucceed", onAddBadgeSucceed},
        {"onAddBadgeFragment", onAddBadgeFragment},
        {"onGetFragmentList", onGetFragmentList},
        {"onStrengthBadgeSucceed", onStrengthBadgeSucceed},
        {"onStrengthBadgeFailed", onStrengthBadgeFailed},
        {"onBreakThroughBadgeSucceed", onBreakThroughBadgeSucceed},
        {"onBreakThroughBadgeFailed", onBreakThroughBadgeFailed},
        {"onExchangeBadgeSucceed", onExchangeBadgeSucceed},
        {"onExchangeBadgeFailed", onExchangeBadgeFailed},
        {"onSellBadgeScueed", onSellBadgeScueed},
        {"onSellBadgeFailed", onSellBadgeFailed},
        {"onEquipBadgeSucceed", onEquipBadgeSucceed},
        {"onEquipBadgeFailed", onEquipBadgeFailed},
        {"onUnEquipBadgeSucceed", onUnEquipBadgeSucceed},
        {"onUnEquipBadgeFailed", onUnEquipBadgeFailed},
        {"onRandomBadgeSucceed", onRandomBadgeSucceed},
        {"onRandomBadgeFailed", onRandomBadgeFailed},
        {"onBuyMaxBadgeCntSucceed", onBuyMaxBadgeCntSucceed},
        {"onBuyMaxItemCntSucceed", onBuyMaxItemCntSucceed},
        {"randomTeamInfo", randomTeamInfo},
    };
    return table;
}

}  // namespace handler::badge
