#include "handler/equip.h"

#include <cstdint>
#include <optional>
#include <string>

#include "client/popup.h"
#include "handler/args.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "scene/equipSell.h"
#include "scene/guide/openFunction.h"

namespace handler::equip {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace userdata = logic::userdata;
using args::arg;
using args::Args;
using args::numberOf;
using args::textOf;
using userdata::data;

// The guide step that the first piece put on finishes.
constexpr std::int64_t kBadgeEquipFinish = 13;

// A held map as it is kept in the character record and handed to the screens: text keys of ids.
Json asRecord(const userdata::IdCountMap& counts) {
    Json record = Json::object();
    for (const auto& [id, count] : counts) record[std::to_string(id)] = count;
    return record;
}

// A badge's slots as the server sends them (an object of slot to equipment id, or a list from
// slot 1), kept as an object of slot texts to ids; 0 is an empty slot. Entries that are no pair of
// whole numbers are left out, printed.
Json slotRecord(const Json& received, const char* what) {
    Json slots = Json::object();
    const auto keep = [&](const std::optional<std::int64_t> slot, const Json& value) {
        const std::optional<std::int64_t> id = numberOf(value);
        if (!slot || !id) {
            core::print(std::string(what) + ": slot entry dropped", value);
            return;
        }
        slots[std::to_string(*slot)] = userdata::bounded(what, *id, userdata::kIdRange);
    };
    if (received.is_object()) {
        for (const auto& [key, value] : received.items()) keep(numberOf(Json(key)), value);
    } else if (received.is_array()) {
        for (std::size_t i = 0; i < received.size(); ++i)
            keep(static_cast<std::int64_t>(i + 1), received[i]);
    } else if (!received.is_null()) {
        core::print(std::string(what) + ": slots are not a map, none kept", received);
    }
    return slots;
}

// Steps 1 to 3 of both answers: the badge's slots when it is held, the worn map, the event.
void wearAnswer(const Args& args, const char* what, const char* eventName) {
    const std::optional<std::int64_t> badgeId = numberOf(arg(args, 0));
    if (badgeId) {
        const auto held = data().BadgeList.find(*badgeId);
        if (held != data().BadgeList.end()) held->second["equipList"] = slotRecord(arg(args, 1), what);
    } else {
        core::print(std::string(what) + ": badge id is not a number", arg(args, 0));
    }
    // The fourth argument, the one equipment's new worn count, is in the whole map as well.
    data().UserInfo.setIdCountMap("usedEquip", userdata::heldCounts(what, arg(args, 4)));
    event::pushEvent(eventName, {arg(args, 2), arg(args, 0)});
}

void replaceBag(const Args& args, const char* what) {
    data().UserInfo.setIdCountMap("equipList", userdata::heldCounts(what, arg(args, 0)));
}

void replaceStones(const Args& args, const char* what) {
    data().stoneList = userdata::heldCounts(what, arg(args, 0));
}

// The server's text in the message box with its one close button.
void failure(const Args& args) { popup::messageBox(textOf(arg(args, 0))); }

void onBadgeEquipSucceed(const Args& args) {
    wearAnswer(args, "onBadgeEquipSucceed", "ON_BADGE_EQUIP_SUCCEED");
    guide::openFunction::checkAndShowFunction(kBadgeEquipFinish);
}

void onBadgeUnEquipSucceed(const Args& args) {
    wearAnswer(args, "onBadgeUnEquipSucceed", "ON_BADGE_UNEQUIP_SUCCEED");
}

void onUpdateEquipList(const Args& args) {
    data().UserInfo.setIdCountMap("usedEquip", userdata::heldCounts("onUpdateEquipList", arg(args, 0)));
}

void onAddEquip(const Args& args) {
    const std::optional<std::int64_t> id = numberOf(arg(args, 0));
    if (!id) {
        core::print("onAddEquip: equipment id is not a number, ignored", arg(args, 0));
        return;
    }
    // One entry read as the whole maps are, so that its count has the same bounds; 0 stays.
    const userdata::IdCountMap one =
        userdata::heldCounts("onAddEquip", Json{{std::to_string(*id), arg(args, 1)}});
    data().UserInfo.setIdCount("equipList", *id, one.at(*id));
    event::pushEvent("ON_ADD_EQUIP");
}

void onCompressEquipSucceed(const Args& args) {
    replaceBag(args, "onCompressEquipSucceed");
    event::pushEvent("ON_COMPRESS_EQUIP_SUCCEED", {true});
}

void onCompressStoneSucceed(const Args& args) {
    replaceStones(args, "onCompressStoneSucceed");
    event::pushEvent("ON_COMPRESS_STONE_SUCCEED");
}

// A sale answer that arrives after the sale screen closed still changes the records.
void onSellEquipSucceed(const Args& args) {
    replaceBag(args, "onSellEquipSucceed");
    if (scene::equipSell::isOpen())
        scene::equipSell::onSellEquipSucceed(data().UserInfo.field("equipList"));
}

void onSellStoneSucceed(const Args& args) {
    replaceStones(args, "onSellStoneSucceed");
    if (scene::equipSell::isOpen()) scene::equipSell::onSellStoneSucceed(asRecord(data().stoneList));
}

}  // namespace

const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onBadgeEquipSucceed", onBadgeEquipSucceed},
        {"onBadgeUnEquipSucceed", onBadgeUnEquipSucceed},
        {"onUpdateEquipList", onUpdateEquipList},
        {"onAddEquip", onAddEquip},
        {"onCompressEquipSucceed", onCompressEquipSucceed},
        {"onCompressStoneSucceed", onCompressStoneSucceed},
        {"onSellEquipSucceed", onSellEquipSucceed},
        {"onSellStoneSucceed", onSellStoneSucceed},
        {"onBadgeEquipFailed", failure},
        {"onBadgeUnEquipFailed", failure},
        {"onCompressEquipFailed", failure},
        {"onCompressStoneFailed", failure},
        {"onSellEquipFailed", failure},
        {"onSellStoneFailed", failure},
    };
    return table;
}

}  // namespace handler::equip
