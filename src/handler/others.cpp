/*
 * Each handler reads its parameters by position through `arg` and turns them into numbers, texts
 * or lists before relying on their form. The checks mostly come first, so a message refused as
 * malformed is printed and leaves the stored state as it was. What is accepted goes into the
 * shared record behind `data()`, and screens are told afterwards, by an event or a direct call, so
 * that they read the new state. The small helpers at the top hold the common ways to refuse a
 * list, open a box and change the spinner. `exports()` pairs each handler with its message name.
 */
#include "handler/others.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "client/AudioEngine.h"
#include "common/template/templateRow.h"
#include "client/deploy.h"
#include "handler/args.h"
#include "client/globals.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/nc.h"
#include "logic/userSummary.h"
#include "logic/userdata.h"
#include "message/pushMessage.h"
#include "client/popup.h"
#include "logic/video.h"
#include "scene/guide/core.h"
#include "scene/announce.h"
#include "scene/announceList.h"
#include "common/template/data/consume.h"
#include "scene/buy.h"
#include "scene/arenaRankList.h"
#include "scene/chat.h"
#include "scene/invite.h"
#include "scene/main.h"
#include "scene/push.h"
#include "scene/pushlist2.h"
#include "scene/random.h"

namespace handler::others {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
using logic::userdata::data;
using args::arg;
using args::numberOf;
using args::textOf;

// The entries of a received list; null is an empty list, anything else is refused.
std::optional<std::vector<Json>> listOf(const Json& received, std::string_view what) {
    // Null and a malformed value must stay apart for the callers: null gives an empty list, which
    // replaces what is held, while a malformed value gives nullopt, on which they return without
    // writing. For `onGetPointClearList`, null therefore empties `pveClear`, and an object leaves
    // it alone.
    if (received.is_null()) return std::vector<Json>{};
    if (received.is_array()) return std::vector<Json>(received.begin(), received.end());
    core::print(std::string(what) + ": not a list, ignored", received);
    return std::nullopt;
}

// Takes the box by value so that a caller can fill in its buttons and callbacks and move it in;
// without one, a default box carries just the text.
void alert(const std::string& text, popup::MessageBox box = {}) {
    popup::messageBox(text, std::move(box));
}

// The box with "确认" and "返回", both only closing it.
void alertWithConfirm(const std::string& text) {
    popup::MessageBox box;
    box.okStr = "确认";
    alert(text, std::move(box));
}

// The same event in two forms: with a `true` argument here, with no arguments in `spinner()`.
// Listeners receive different parameters, so the two helpers are not interchangeable.
void spinnerNow() { event::pushEvent("LOADINGMIN_CHANGE", {true}); }
void spinner() { event::pushEvent("LOADINGMIN_CHANGE"); }

using Action = std::function<void()>;

}  // namespace

void onChangedNetwork(const Args& args) {
    const std::optional<std::int64_t> type = numberOf(arg(args, 0));
    if (!type) {
        core::print("onChangedNetwork: not a network type, ignored", arg(args, 0));
        return;
    }
    // `held` refers to the global itself, so the comparison has to be made before the assignment
    // below, or `changed` would always be false. With 1 held and 2 received, `changed` is true,
    // the global becomes 2, the event carries 2 and the link is dropped.
    int& held = globals::state().NETWORK_TYPE;
    const bool changed = *type != held;
    held = static_cast<int>(*type);
    core::print("NETWORK_TYPE", held);
    // Goes out even when the type is the same as before; only the disconnect depends on a change.
    // The global is already updated when listeners run.
    event::pushEvent("ON_CHANGED_NETWORK", {held});
    // The host's close event then starts the reconnection on the new network.
    if (changed) logic::nc::disConnect();
}

void onRemuseFormBackground(const Args&) { event::pushEvent("ON_RESUME_FROM_BACKGROUND"); }

// Both values are stored as received, without conversion. A missing parameter reads as null and
// overwrites the earlier value, and no event announces the change.
void onSetPersonality(const Args& args) {
    logic::userdata::UserInfoRecord& info = data().UserInfo;
    info.record["personality"] = arg(args, 0);
    info.record["tid"] = arg(args, 1);
}

// The message box turns this text into its offer to open the diamond store.
void needMoreDiamonds(const Args&) { alert("钻石不足"); }

void needMoreGold(const Args&) { alertWithConfirm("哎呀！您的金币不够用了！"); }

void onServerMessage(const Args& args) {
    const std::string text = textOf(arg(args, 0));
    core::print(text);
    event::pushEvent("LOADINGMIN_CHANGE_NOW");
    alertWithConfirm(text);
}

// What the server means by it is not known; it is only printed.
void onLoginToRemind(const Args& args) { core::print("onLoginToRemind", arg(args, 0)); }

void onGetSimpleUserInfo(const Args& args) {
    // An empty optional is unequal to 1, so a missing or non-numeric result code takes this
    // refusal path too.
    if (numberOf(arg(args, 0)) != 1) {
        // No event: the requesting screen's spinner closes by its own time-out.
        alert("玩家不存在");
        logic::userSummary::onRefused();
        return;
    }
    // A copy, because `dear` is added to it below and the parameters are const. It has to be an
    // object by then: assigning by key to a Json text, number or list throws.
    Json info = arg(args, 1);
    if (!info.is_object()) {
        core::print("onGetSimpleUserInfo: not a player record, ignored", info);
        // The answer of the oldest request came, and it cannot be used.
        logic::userSummary::onRefused();
        return;
    }
    info["dear"] = arg(args, 2);
    event::pushEvent("simple_user_info", {info});
}

void onGetRankListFailed(const Args& args) {
    spinnerNow();
    alert(textOf(arg(args, 0)));
    scene::arenaRankList::onGetRankListFailed();
}

// The five parameters pass to the leaderboard unchecked and in the order received; checking them
// is left to that screen. The spinner event goes first, as in the failure handler.
void onGetRankListSucceed(const Args& args) {
    spinnerNow();
    scene::arenaRankList::onGetRankListSucceed(arg(args, 0), arg(args, 1), arg(args, 2),
                                               arg(args, 3), arg(args, 4));
}

void onSetGuideSucceed(const Args& args) {
    guide::core::onSetGuideSucceed(arg(args, 0));
}

void onGetGuideFinishList(const Args& args) {
    guide::core::onGetGuideFinishList(arg(args, 0));
}

void onBindFailed(const Args& args) { alert(textOf(arg(args, 0))); }

void onBindSucceed(const Args& args) {
    // Held as a copy and captured by value below, since the buttons are pressed after this handler
    // has returned and its parameters may be gone.
    const Json token = arg(args, 0);
    // Like the login's token: only a non-empty text logs in; anything else would log in to no
    // account, so the buttons then only show the home page.
    const bool usable = token.is_string() && !token.get_ref<const std::string&>().empty();
    if (!usable) core::print("onBindSucceed: the token is not a non-empty text; no new login");
    // Both buttons log in again with the new account's token and show the home page.
    const Action again = [token, usable] {
        if (usable) core::call(logic::interface::literal::loginWithToken, token);
        scene::main::createSubWidget(scene::main::widgetModule("homepage"));
    };
    popup::MessageBox box;
    // Confirming and cancelling run the same action, so either answer to the box leads on to the
    // new login. The login call comes before the home page is created.
    box.okFunc = again;
    box.cancelFunc = again;
    alert("绑定成功！", std::move(box));
}

void onGetItemList(const Args& args) {
    namespace userdata = logic::userdata;
    // Both maps are replaced whole, so an item absent from the message is gone afterwards. A map
    // that cannot be read becomes an empty one instead of keeping the old entries, unlike the
    // refusals elsewhere here. Counts and times are held to separate ranges.
    data().itemList = userdata::boundedMap(
        "itemList",
        args::numberMap(arg(args, 0), "onGetItemList counts").value_or(userdata::IdCountMap{}),
        userdata::kCountRange);
    data().itemRecover = userdata::boundedMap(
        "itemRecover",
        args::numberMap(arg(args, 1), "onGetItemList recover").value_or(userdata::IdCountMap{}),
        userdata::kTimeRange);
}

void onUpdateItemRecover(const Args& args) {
    core::print("onUpdateItemRecover", arg(args, 0), arg(args, 1), arg(args, 2));
    const std::optional<std::int64_t> tid = numberOf(arg(args, 0));
    const std::optional<std::int64_t> count = numberOf(arg(args, 1));
    const std::optional<std::int64_t> time = numberOf(arg(args, 2));
    // All three numbers are needed before either map is written, so an item's count and its time
    // are updated together or not at all.
    if (!tid || !count || !time) {
        core::print("onUpdateItemRecover: not three numbers, ignored");
        return;
    }
    namespace userdata = logic::userdata;
    // The count is a new total, not a change: parameters 5, 3, 60 set item 5 to count 3 and time
    // 60, within the ranges, whatever was held. `onAddItem` is the handler that adds.
    data().itemList[*tid] = userdata::bounded("itemList " + std::to_string(*tid), *count,
                                              userdata::kCountRange);
    data().itemRecover[*tid] = userdata::bounded("itemRecover " + std::to_string(*tid), *time,
                                                 userdata::kTimeRange);
}

void onAddItem(const Args& args) {
    core::print("onAddItem", arg(args, 0), arg(args, 1));
    const std::optional<std::int64_t> itemId = numberOf(arg(args, 0));
    const std::optional<std::int64_t> num = numberOf(arg(args, 1));
    if (!itemId || !num) {
        core::print("onAddItem: not an item and a count, ignored");
        return;
    }
    namespace userdata = logic::userdata;
    const std::string what = "itemList " + std::to_string(*itemId);
    std::int64_t& held = data().itemList[*itemId];  // a missing entry counts as 0
    // The held count and the change are each bounded before the addition, because adding two raw
    // 64-bit values could overflow, which is undefined for signed integers. The sum then goes
    // through the count range again. With 7 held and a change of 3, both within their ranges, the
    // sum is 10.
    held = userdata::bounded(
        what,
        userdata::bounded(what, held, userdata::kCountRange) +
            userdata::bounded(what + " change", *num, userdata::kCountChangeRange),
        userdata::kCountRange);
    // Pushed after the count is stored, so a listener that reads `itemList` finds the new number.
    // The first event names the item; the second carries nothing.
    event::pushEvent("ITEM_NUM_CHANGE", {*itemId});
    event::pushEvent("BAG_GIFT_NUM_CHANGE");
}

void onRegisterInviteFailed(const Args& args) {
    spinnerNow();
    alert(textOf(arg(args, 0)));
}

void onRegisterInviteSucceed(const Args& args) {
    // Stored before the invitation screen is called, so the screen finds the inviter's id already
    // in the record.
    data().UserInfo.record["inviteCharId"] = arg(args, 0);
    spinnerNow();
    scene::invite::onRegisterInviteSucceed();
}

void onUpdateInviteInfo(const Args& args) {
    Json& record = data().UserInfo.record;
    // `contains` has to come first: on a Json that is not const, `[]` with a missing key would
    // insert a null entry and so alter the player record merely by looking.
    if (!record.contains("inviteList") || !record["inviteList"].is_object()) {
        // The login reply carried no invitation counts: there is nothing to update.
        core::print("onUpdateInviteInfo: no inviteList, nothing stored");
        return;
    }
    const std::optional<std::int64_t> num = numberOf(arg(args, 1));
    if (!num || arg(args, 0).is_null()) {
        core::print("onUpdateInviteInfo: not an id and a count, ignored", arg(args, 0),
                    arg(args, 1));
        return;
    }
    // Keys of a Json object are texts, so the id is converted: id 17 with count 3 is stored under
    // "17". The count replaces the earlier one, and an id not yet listed gets a new entry.
    record["inviteList"][textOf(arg(args, 0))] = *num;
}

void onGetContextList(const Args& args) {
    const std::optional<std::vector<Json>> notices =
        listOf(arg(args, 0), "onGetContextList notices");
    const std::optional<std::vector<Json>> pinned = listOf(arg(args, 1), "onGetContextList pinned");
    // Both lists are checked before anything is written, so a malformed pinned list also keeps the
    // notices from being filed, and the other way round.
    if (!notices || !pinned) return;
    logic::userdata::UserData& d = data();
    d.topMessage = *pinned;
    // The queue is replaced by the received notices, while `announceList` below is added to and
    // keeps its earlier entries.
    d.sysQueue = *notices;
    for (const Json& notice : *notices) {
        // The front entry makes room before the new one goes to the end: with 30 held, one is
        // erased and one appended, leaving 30.
        if (d.announceList.size() >= kAnnounceListCap) d.announceList.erase(d.announceList.begin());
        d.announceList.push_back(notice);
    }
    // The pinned list stored above is handed to the announcement screen, and what comes back takes
    // its place. This and the queue refresh run before the event, so its listeners see the
    // finished lists.
    d.topMessage = scene::announce::onTopFive(d.topMessage);
    scene::announce::updateSysByTime();
    event::pushEvent("ON_GET_CONTEXT_LIST");
}

void onSendSystemContext(const Args& args) {
    const Json& notice = arg(args, 0);
    core::print("onSendSystemContext", notice);
    // `value()` throws on Json that is not an object, so this check must stay ahead of the field
    // reads below.
    if (!notice.is_object()) {
        core::print("onSendSystemContext: not a notice, ignored");
        return;
    }
    logic::userdata::UserData& d = data();
    const std::optional<std::int64_t> type = numberOf(notice.value("type", Json()));
    // Type 3 joins the system queue and type 4 one of the two message lists. An unreadable type
    // equals neither and is stored nowhere.
    if (type == 3) {
        d.sysQueue.push_back(notice);
        scene::pushlist2::addToList(notice);
    } else if (type == 4) {
        const bool aboutPlayer = numberOf(notice.value("charId", Json())) == d.UserInfo.id();
        // The lottery screen shows the player's own hints itself once it is done.
        if (aboutPlayer && scene::random::isOpen()) {
            d.minMessage.push_back(notice);
        } else {
            d.oncMessage.push_back(notice);
            scene::pushlist2::addToList(notice);
        }
    }
    // Sent for any notice that is an object, including types stored nowhere above, so listeners
    // must check the type themselves.
    event::pushEvent("NEW_SYSTEM_CONTEXT", {notice});
}

void onRemoveSystemContext(const Args& args) {
    const std::optional<std::int64_t> id = numberOf(arg(args, 0));
    if (!id) {
        core::print("onRemoveSystemContext: not a notice id, ignored", arg(args, 0));
        return;
    }
    // Id 0 ends here: nothing is removed and no event is sent, even if a queued notice has that
    // id.
    if (*id == 0) return;
    std::vector<Json>& queue = data().sysQueue;
    // Every notice with the id goes, duplicates included. The object check comes before `value()`
    // because `onGetContextList` fills the queue without checking the single entries, and
    // `value()` would throw on one that is not an object.
    std::erase_if(queue, [&](const Json& notice) {
        return notice.is_object() && numberOf(notice.value("id", Json())) == *id;
    });
    // Sent whether or not a queued notice matched, with the id in the form it was received.
    event::pushEvent("REMOVE_SYSTEM_CONTEXT", {arg(args, 0)});
}

void onSendChatContext(const Args& args) {
    const Json& line = arg(args, 0);
    core::print("onSendChatContext", line);
    if (!line.is_object()) {
        core::print("onSendChatContext: not a chat line, ignored");
        return;
    }
    logic::userdata::UserData& d = data();
    d.announceListAche.push_back(line);
    event::pushEvent("REFRESH_SETTING_NUM");
    scene::announceList::addToList(line);

    Json entry = Json::object();
    entry["announctType"] = 2;
    for (const char* field :
         {"context", "cost", "time", "exp", "type", "charId", "name", "charmExp"}) {
        // The line is const, and reading a missing key of a const Json object with `[]` is
        // undefined, hence the check. A field the line lacks stays absent from the entry instead
        // of becoming null.
        if (line.contains(field)) entry[field] = line[field];
    }
    d.allMessageList.push_back(std::move(entry));  // the feed is not re-sorted

    // Type 2 lines are pinned in addition to being filed above; other types skip straight to the
    // bottom list.
    if (numberOf(line.value("type", Json())) == 2) {
        // The first of the list goes, whatever order the login left the list in.
        if (d.topMessage.size() >= kTopMessageCap) {
            d.topMessage.erase(d.topMessage.begin());
            d.topMessage.push_back(line);
            scene::announceList::updateTopList();
            // The first line has gone, so the whole list is passed with `true`; below the cap only
            // the new line is passed, with `false`. With A to E held, F leaves B to F and passes
            // all five.
            scene::announceList::createTop(Json(d.topMessage), true);
        } else {
            d.topMessage.push_back(line);
            scene::announceList::createTop(line, false);
        }
        scene::announce::setShowList(textOf(line.value("name", Json())) + "： " +
                                     textOf(line.value("context", Json())));
        event::pushEvent("ON_ANNOUNCE_LIST");
    }
    // Runs for every accepted line, pinned or not, so a type 2 line is passed to both the top and
    // the bottom list.
    scene::announceList::createBottom(line);
}

void onSendChatContextSucceed(const Args& args) {
    core::print("onSendChatContextSucceed", arg(args, 0));
}

void onSendChatContextFailed(const Args& args) {
    const std::string text = textOf(arg(args, 0));
    core::print("onSendChatContextFailed", text);
    alert(text);
}

void onEnterChatRoom(const Args&) {
    spinner();
    event::pushEvent("ON_ENTER_CHAT_ROOM");
    scene::pushlist2::create();
}

void onChargeReturn(const Args& args) {
    const Json& record = arg(args, 0);
    // Guards the `value()` call below, which throws on anything but an object, and keeps a
    // malformed record out of the message list.
    if (!record.is_object()) {
        core::print("onChargeReturn: not a message record, ignored", record);
        return;
    }
    scene::push::create(textOf(record.value("charName", Json())) + "在你的房间充值啦！");
    message::pushMessage::addMessage(record);
}

void onPushUpgradeRecruit(const Args& args) {
    const Json& record = arg(args, 0);
    if (!record.is_object()) {
        core::print("onPushUpgradeRecruit: not a message record, ignored", record);
        return;
    }
    // Only the name and level enter the banner; a record with `lv` 3 ends in "至3星！". The whole
    // record is then filed in the message list.
    scene::push::create(textOf(record.value("charName", Json())) + "从你空间招募的使者亲密进阶至" +
                        textOf(record.value("lv", Json())) + "星！");
    message::pushMessage::addMessage(record);
}

void onGetPointClearList(const Args& args) {
    const std::optional<std::vector<Json>> ids = listOf(arg(args, 0), "onGetPointClearList");
    if (!ids) return;
    // Built aside and moved in at the end, so the old set is replaced in one step. An unreadable
    // id is skipped without losing the others, and a repeated id counts once.
    logic::userdata::IdSet cleared;
    for (const Json& id : *ids) {
        if (const std::optional<std::int64_t> point = numberOf(id)) {
            cleared.insert(*point);
        } else {
            core::print("onGetPointClearList: not a point id, ignored", id);
        }
    }
    data().pveClear = std::move(cleared);
}

void onGetPointJudgeList(const Args& args) {
    const Json& received = arg(args, 0);
    core::print("onGetPointJudgeList", received);
    std::map<std::int64_t, std::string> judged;
    // Null passes this check and leaves `judged` empty, which clears the stored map at the end.
    // Any other value that is not an object returns here and keeps it.
    if (!received.is_null() && !received.is_object()) {
        core::print("onGetPointJudgeList: not a map, ignored");
        return;
    }
    if (received.is_object()) {
        for (const auto& [key, stars] : received.items()) {
            // Object keys arrive as text, so the key is wrapped in a Json for `numberOf` to read.
            // From {"12": "3", "x": "1"} only point 12 with "3" is kept. The stars must be text as
            // well: a bare number 3 drops its entry.
            const std::optional<std::int64_t> point = numberOf(Json(key));
            if (!point || !stars.is_string()) {
                core::print("onGetPointJudgeList: entry ignored", key, stars);
                continue;
            }
            judged[*point] = stars.get<std::string>();
        }
    }
    data().pveJudge = std::move(judged);
}

void onQuickExploreFailed(const Args& args) {
    // The purchase is settled with the buy screen before the spinner event, here and in the
    // success handler.
    scene::buy::purchaseRefused();
    spinner();
    alert(textOf(arg(args, 0)));
}

void onQuickExploreSucceed(const Args&) {
    scene::buy::purchaseSucceeded(common::template_::data::consume::quickExploration);
    spinner();
}

void onStreamMessage(const Args& args) {
    const std::string text = textOf(arg(args, 0));
    // Unreadable text does not end the handler here: the result is then no object, which is dealt
    // with after the event.
    const Json info = platform::readJsonOrDiscarded(text);
    std::optional<std::string> streamId;
    // A null id is treated like a missing one, so `streamId` stays empty and the id set earlier
    // remains in force.
    if (info.is_object() && info.contains("streamId") && !info["streamId"].is_null()) {
        streamId = textOf(info["streamId"]);
    }
    // An id that cannot enter an address counts as not live, and the text holding it is not
    // printed.
    const bool refused = streamId && !streamId->empty() && !video::isStreamId(*streamId);
    if (refused) {
        core::print("onStreamMessage: a stream id of other characters; counted as not live");
    } else {
        core::print("onStreamMessage", text);
    }
    // Listeners get the raw text, even when it is not a record or its id was refused, so they have
    // to parse and check it on their own.
    event::pushEvent("ON_STREAM_MESSAGE", {text});
    if (!info.is_object()) {
        core::print("onStreamMessage: not a stream record, playback left alone");
        return;
    }
    // A refused id falls to the other branch even with type 1, so it stops a running playback
    // instead of being ignored.
    if (numberOf(info.value("type", Json())) == 1 && !refused) {
        // The id is stored even when nothing starts below. If a video is already playing, or the
        // chat is not open, only the stored id changes.
        if (streamId && !streamId->empty()) video::setVideoRealID(streamId);
        // Without a stream id the one set before, if any, plays.
        if (!video::getVideoPlaying() && scene::chat::isOpen()) {
            video::playVideo(streamId, "");
            // Without a video player nothing plays, and nothing would give the music back.
            if (video::supportsVideo()) AudioEngine::setMusicVolume(0);
        }
    } else if (video::getVideoPlaying()) {
        video::stopVideo();
        video::setVideoRealID(std::nullopt);
        // Undoes the muting done at the start of playback, using the configured volume, so a
        // volume changed in the settings meanwhile is respected.
        AudioEngine::setMusicVolume(deploy::state().musicVolume);
    }
}

const common::system::core::HandlerTable& exports() {
    // Built once, on the first call. The text is what registration matches against the message
    // tables, so it must keep the message's exact spelling, and a new handler needs its own row
    // here besides its declaration.
    static const common::system::core::HandlerTable table = {
        {"onChangedNetwork", onChangedNetwork},
        {"onRemuseFormBackground", onRemuseFormBackground},
        {"onSetPersonality", onSetPersonality},
        {"needMoreDiamonds", needMoreDiamonds},
        {"needMoreGold", needMoreGold},
        {"onServerMessage", onServerMessage},
        {"onLoginToRemind", onLoginToRemind},
        {"onGetSimpleUserInfo", onGetSimpleUserInfo},
        {"onGetRankListFailed", onGetRankListFailed},
        {"onGetRankListSucceed", onGetRankListSucceed},
        {"onSetGuideSucceed", onSetGuideSucceed},
        {"onGetGuideFinishList", onGetGuideFinishList},
        {"onBindFailed", onBindFailed},
        {"onBindSucceed", onBindSucceed},
        {"onGetItemList", onGetItemList},
        {"onUpdateItemRecover", onUpdateItemRecover},
        {"onAddItem", onAddItem},
        {"onRegisterInviteFailed", onRegisterInviteFailed},
        {"onRegisterInviteSucceed", onRegisterInviteSucceed},
        {"onUpdateInviteInfo", onUpdateInviteInfo},
        {"onGetContextList", onGetContextList},
        {"onSendSystemContext", onSendSystemContext},
        {"onRemoveSystemContext", onRemoveSystemContext},
        {"onSendChatContext", onSendChatContext},
        {"onSendChatContextSucceed", onSendChatContextSucceed},
        {"onSendChatContextFailed", onSendChatContextFailed},
        {"onEnterChatRoom", onEnterChatRoom},
        {"onChargeReturn", onChargeReturn},
        {"onPushUpgradeRecruit", onPushUpgradeRecruit},
        {"onGetPointClearList", onGetPointClearList},
        {"onGetPointJudgeList", onGetPointJudgeList},
        {"onQuickExploreFailed", onQuickExploreFailed},
        {"onQuickExploreSucceed", onQuickExploreSucceed},
        {"onStreamMessage", onStreamMessage},
    };
    return table;
}

}  // namespace handler::others
