#include "handler/gift.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "client/popup.h"
#include "client/umeng.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "handler/args.h"
#include "logic/event.h"
#include "logic/giftRecords.h"
#include "logic/userdata.h"
#include "message/pushMessage.h"
#include "scene/chat.h"
#include "scene/dailyGift.h"
#include "scene/giftList.h"
#include "scene/guide/openFunction.h"
#include "scene/presentEffect.h"
#include "scene/push.h"

namespace handler::gift {

namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace records = logic::giftRecords;
namespace userdata = logic::userdata;
using Args = args::Args;
using args::arg;
using args::wholeArg;

constexpr const char* kRefreshGiftNum = "REFRESH_GIFT_NUM";
constexpr const char* kPresentMessage = "PRESENT_MESSAGE";
constexpr const char* kChangeDear = "CHANGE_DEAR";

void showFailure(const Args& list) { popup::messageBox(args::textOf(arg(list, 0))); }

void setGiftNum(std::int64_t count) {
    userdata::data().UserInfo.setGiftNum(std::max<std::int64_t>(count, 0));
    event::pushEvent(kRefreshGiftNum);
}

// The item row of a gift, or null with a line printed (the caller shows a neutral name or price).
const common::template_::templateRow* itemOf(const char* handler, std::int64_t giftId) {
    const auto* row = common::template_::gamedata::row("item", giftId);
    if (row == nullptr) core::print(handler, "no item row for gift", giftId);
    return row;
}

// ---- The mailbox ---------------------------------------------------------------------------------

void onGetGiftList(const Args& list) {
    const Json& received = arg(list, 0);
    if (!received.is_array() && !received.is_null()) {
        core::print("onGetGiftList", "dropped, the list is a", received.type_name());
        return;
    }
    std::vector<records::giftPack> packs;
    if (received.is_array()) {
        for (const Json& each : received) {
            if (auto pack = records::readGiftPack(each, "onGetGiftList")) packs.push_back(*pack);
        }
    }
    // The count stays as the character record gave it.
    userdata::data().giftList = std::move(packs);
}

void onNewGiftSend(const Args& list) {
    const auto pack = records::readGiftPack(arg(list, 0), "onNewGiftSend");
    if (!pack) return;
    userdata::data().giftList.push_back(*pack);
    setGiftNum(userdata::data().UserInfo.giftNum() + 1);
    if (pack->type == records::kBadgeCrystals) {
        popup::toast("收到" + std::to_string(pack->num) + "个战宠结晶，快去首页奖励领取",
                     kToastFontSize);
    }
    scene::giftList::onNewGiftSend(*pack);
}

void onOpenGiftPackSucceed(const Args& list) {
    const auto id = wholeArg("onOpenGiftPackSucceed", list, 0);
    if (!id) return;
    auto& packs = userdata::data().giftList;
    const auto found = std::find_if(packs.begin(), packs.end(),
                                    [&](const records::giftPack& p) { return p.id == *id; });
    std::int64_t count = userdata::data().UserInfo.giftNum();
    // Only a pack actually taken lowers the count: an answer for a pack not held (sent twice, or
    // the list reloaded meanwhile) leaves it.
    if (found != packs.end()) {
        packs.erase(found);
        --count;
    } else {
        core::print("onOpenGiftPackSucceed", "no pack held with id", *id);
    }
    setGiftNum(count);
    scene::giftList::onOpenGiftPackSucceed(*id);
}

void onOpenAllGiftPackSucceed(const Args& list) {
    const Json& received = arg(list, 0);
    if (!received.is_array() && !received.is_null()) {
        core::print("onOpenAllGiftPackSucceed", "dropped, the ids are a", received.type_name());
        return;
    }
    std::set<std::int64_t> opened;
    if (received.is_array()) {
        for (const Json& each : received) {
            const auto id = common::template_::wholeNumber(each);
            if (!id) {
                core::print("onOpenAllGiftPackSucceed", "dropped, an id is not a whole number:",
                            each.dump());
                return;
            }
            opened.insert(*id);
        }
    }
    auto& packs = userdata::data().giftList;
    std::erase_if(packs, [&](const records::giftPack& p) { return opened.contains(p.id); });
    setGiftNum(static_cast<std::int64_t>(packs.size()));
    scene::giftList::onOpenAllGiftPackSucceed();
}

// ---- The daily sign-in ---------------------------------------------------------------------------

void onGetDailyGift(const Args& list) {
    const auto day = wholeArg("onGetDailyGift", list, 0);
    if (!day) return;
    if (*day == 0) {
        popup::changeScene(popup::SceneType::mainScene);
        return;
    }
    scene::dailyGift::day() = *day;
    popup::changeScene(popup::SceneType::daily);
}

// ---- Gifts of other players ----------------------------------------------------------------------

void onUserSendGift(const Args& list) {
    auto message = records::readGiftMessage(arg(list, 0), "onUserSendGift");
    if (!message) return;
    // The player's own gift was animated by the gift panel already.
    if (message->charId == userdata::data().UserInfo.id()) return;
    const Json& paint = arg(list, 1);
    if (paint.is_string()) {
        message->paint = paint.get<std::string>();
    } else {
        message->paint.reset();
    }
    const Json entry = records::record(*message);
    scene::presentEffect::addGift(entry);
    event::pushEvent(kPresentMessage, {entry});
}

void onBeSendGift(const Args& list) {
    const auto message = records::readGiftMessage(arg(list, 0), "onBeSendGift");
    if (!message) return;
    const userdata::UserData& data = userdata::data();
    const Json entry = records::record(*message);
    if (message->charId != data.UserInfo.id() && !data.currentRoom) {
        scene::presentEffect::addGift(entry);
        event::pushEvent(kPresentMessage, {entry});
    }
    if (!scene::chat::isOpen() && message->charName != data.UserInfo.name()) {
        const auto* item = itemOf("onBeSendGift", message->giftId);
        scene::push::create("玩家" + message->charName + "赠送你" +
                                (item ? item->text("name") : std::string()) + "×" +
                                std::to_string(message->num),
                            "");
        message::pushMessage::addMessage(entry);
    }
}

void onUpdateGiftList(const Args& list) {
    auto& room = userdata::data().currentRoom;
    if (!room) return;
    room->giftList = arg(list, 0);
    scene::chat::updateCharRankList();
}

// ---- Answers to the player's own sends -----------------------------------------------------------

// The answer's gift with the receiver from the third parameter, pushed to the room, the role pages
// and the profile card; nothing when either does not read.
std::optional<records::giftMessage> ownGift(const char* handler, const Args& list) {
    auto message = records::readGiftMessage(arg(list, 1), handler);
    if (!message) return std::nullopt;
    const auto target = wholeArg(handler, list, 2);
    if (!target) return std::nullopt;
    message->targetCharId = *target;
    const Json entry = records::record(*message);
    event::pushEvent(kChangeDear, {entry});
    event::pushEvent(kPresentMessage, {entry});
    return message;
}

struct Analytics {
    std::int64_t item = 0;
    std::int64_t amount = 0;
    std::int64_t price = 0;
};
Analytics analyticsOf(const char* handler, const records::giftMessage& message) {
    const auto* item = itemOf(handler, message.giftId);
    return {message.giftId + kUmengItemBase, message.num, item ? item->integer("diamonds") : 0};
}

void onSendGiftSucceed(const Args& list) {
    const auto message = ownGift("onSendGiftSucceed", list);
    if (!message) return;
    const Analytics a = analyticsOf("onSendGiftSucceed", *message);
    umeng::umengBuy(a.item, a.amount, a.price);
    umeng::umengUse(a.item, a.amount, a.price);
}

void onSendGiftFromItemListSucceed(const Args& list) {
    const auto message = ownGift("onSendGiftFromItemListSucceed", list);
    if (!message) return;
    guide::openFunction::checkAndShowFunction(kClubPresentFinish);
    const Analytics a = analyticsOf("onSendGiftFromItemListSucceed", *message);
    umeng::umengUse(a.item, a.amount, a.price);
}

// A gift to a role: the player is its sender and no player receives it.
void npcGiftSucceed(const char* handler, const Args& list) {
    const auto giftId = wholeArg(handler, list, 1);
    const auto num = wholeArg(handler, list, 2);
    if (!giftId || !num) return;
    const userdata::UserInfoRecord& user = userdata::data().UserInfo;
    records::giftMessage message;
    message.charId = user.id();
    message.charName = user.name();
    message.giftId = *giftId;
    message.num = *num;
    event::pushEvent(kChangeDear, {records::record(message)});
}

void onSendGiftToNpcSucceed(const Args& list) { npcGiftSucceed("onSendGiftToNpcSucceed", list); }
void onSendGiftToNpcFromItemListSucceed(const Args& list) {
    npcGiftSucceed("onSendGiftToNpcFromItemListSucceed", list);
}

void onGuideFreeItem(const Args& list) {
    const auto id = wholeArg("onGuideFreeItem", list, 0);
    if (!id) return;
    event::pushEvent("RECEIVE_OPEN_FUNCTION_GIFT_" + std::to_string(*id));
}

}  // namespace

const core::HandlerTable& exports() {
    static const core::HandlerTable table = {
        {"onGetGiftList", onGetGiftList},
        {"onNewGiftSend", onNewGiftSend},
        {"onOpenGiftPackSucceed", onOpenGiftPackSucceed},
        {"onOpenGiftPackFailed", showFailure},
        {"onOpenAllGiftPackSucceed", onOpenAllGiftPackSucceed},
        {"onGetDailyGift", onGetDailyGift},
        {"onUserSendGift", onUserSendGift},
        {"onBeSendGift", onBeSendGift},
        {"onUpdateGiftList", onUpdateGiftList},
        {"onSendGiftSucceed", onSendGiftSucceed},
        {"onSendGiftFailed", showFailure},
        {"onSendGiftFromItemListSucceed", onSendGiftFromItemListSucceed},
        {"onSendGiftFromItemListFailed", showFailure},
        {"onSendGiftToNpcSucceed", onSendGiftToNpcSucceed},
        {"onSendGiftToNpcFailed", showFailure},
        {"onSendGiftToNpcFromItemListSucceed", onSendGiftToNpcFromItemListSucceed},
        {"onSendGiftToNpcFromItemListFailed", showFailure},
        {"onGuideFreeItem", onGuideFreeItem},
    };
    return table;
}

}  // namespace handler::gift
