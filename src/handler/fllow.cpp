#include "handler/fllow.h"

#include <vector>

#include "client/popup.h"
#include "common/template/templateRow.h"
#include "handler/args.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "message/pushMessage.h"
#include "scene/friend.h"
#include "scene/push.h"

namespace handler::fllow {

namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace face = logic::interface;
namespace userdata = logic::userdata;
using args::Args;
using args::arg;
using args::textOf;
using common::template_::wholeField;

// The spinner the request opened goes at once: the list it waited for is here.
void spinnerClosed() { event::pushEvent("LOADINGMIN_CHANGE", {true}); }

std::string textField(const Json& row, const char* key) {
    return textOf(row.value(key, Json()));
}

// ---- Follows --------------------------------------------------------------------------------------

// The answers of a follow and an unfollow. The state changes and the alert come before the event,
// so that an alert a listener opens replaces the handler's own (the follow offer relies on it).
void onFollowSucceed(const Args&) {
    // The server places the other player: both lists are asked anew.
    core::call(face::getFollowList);
    core::call(face::getFriendList);
    popup::messageBox(kFollowedText);
    event::pushEvent("ON_FOLLOW");
}

void onFollowFailed(const Args& list) {
    const Json& text = arg(list, 0);
    popup::messageBox(textOf(text));
    event::pushEvent("ON_FOLLOW_FAILED", {text});
}

void onUnFollowSucceed(const Args& list) {
    const Json& charId = arg(list, 0);
    if (const auto id = common::template_::wholeNumber(charId)) {
        userdata::UserData& data = userdata::data();
        data.attentionList.erase(*id);
        data.friendList.erase(*id);
    }
    popup::messageBox(kUnfollowedText);
    event::pushEvent("ON_CANCEL_FOLLOW", {charId});
}

void onUnFollowFailed(const Args& list) {
    const Json& text = arg(list, 0);
    popup::messageBox(textOf(text));
    event::pushEvent("ON_UNFOLLOW_FAILED", {text});
}

// Whether the player follows the person asked about.
void onGetFollowInfo(const Args& list) { event::pushEvent("ON_GET_FOLLOW_INFO", {arg(list, 0)}); }

// ---- The lists ------------------------------------------------------------------------------------

// A new map from the answer's rows, each under its `charId` (a later row of one id replaces the
// earlier). A row without a whole id cannot be looked up by anyone: it is left out, printed. The
// rows are kept as received but for the id, which is a number from here on.
userdata::IdRecordMap rowsById(const char* handler, const Json& received) {
    userdata::IdRecordMap rows;
    if (received.is_null()) return rows;
    if (!received.is_array()) {
        core::print(handler, "the list is a", received.type_name(), "; read as empty");
        return rows;
    }
    for (const Json& row : received) {
        const std::optional<followEntry> entry = readFollowEntry(row);
        if (!entry) {
            core::print(handler, "a row without a whole charId left out");
            continue;
        }
        Json kept = row;
        kept["charId"] = entry->charId;
        rows[entry->charId] = std::move(kept);
    }
    return rows;
}

void replaceList(const char* handler, userdata::IdRecordMap& list, const Args& args,
                 const char* eventName) {
    spinnerClosed();
    list = rowsById(handler, arg(args, 0));
    event::pushEvent(eventName);
}

void onGetFollowList(const Args& list) {
    replaceList("onGetFollowList", userdata::data().attentionList, list, "ON_GET_FOLLOW_LIST");
}

void onGetFriendList(const Args& list) {
    replaceList("onGetFriendList", userdata::data().friendList, list, "ON_GET_FRIEND_LIST");
}

// The followers page goes to the social menu; page and total are not read.
void onGetBeFollowPush(const Args& list) {
    spinnerClosed();
    const Json& received = arg(list, 2);
    Json rows = Json::array();
    if (received.is_array()) {
        for (const Json& row : received) {
            const std::optional<beFollowEntry> entry = readBeFollowEntry(row);
            if (!entry) {
                core::print("onGetBeFollowPush", "a row without a whole charId left out");
                continue;
            }
            Json kept = row;
            kept["charId"] = entry->charId;
            rows.push_back(std::move(kept));
        }
    } else if (!received.is_null()) {
        core::print("onGetBeFollowPush", "the list is a", received.type_name(), "; read as empty");
    }
    scene::friend_::onGetBeFollowList(rows);
}

// ---- Being followed and private lines -----------------------------------------------------------

// Another player followed the player: a player the player already followed becomes a friend at
// once. No event: an open friend or follow list is not redrawn.
void onBeFollow(const Args& list) {
    Json message = arg(list, 0);
    if (!message.is_object()) {
        core::print("onBeFollow", "the message is a", message.type_name(), "; dropped");
        return;
    }
    const std::optional<std::int64_t> follower = wholeField(message, "charId");
    const std::string name = textField(message, "charName");
    userdata::UserData& data = userdata::data();
    bool friends = false;
    if (follower) {
        if (const auto found = data.attentionList.find(*follower); found != data.attentionList.end()) {
            Json row = found->second;
            row["isFriend"] = true;
            data.friendList[*follower] = std::move(row);
            data.attentionList.erase(found);
            friends = true;
        } else {
            friends = data.friendList.contains(*follower);
        }
    }
    if (friends) {
        scene::push::create("你已经和玩家" + name + "成为好友");
        message["isFriend"] = true;
    } else {
        scene::push::create("玩家" + name + "关注了你");
    }
    // The message center lists it as a friendship or a follow by `isFriend`.
    message::pushMessage::addMessage(message);
}

// A private line in the follow handler's form: it joins the sender's conversation for the private
// chat only; nothing is stored on the device and no unread count changes.
void onSendMessage(const Args& list) {
    const auto sender = args::wholeArg("onSendMessage", list, 0);
    if (!sender) return;
    userdata::PrivateConversation& conversation = userdata::data().privateMessageList[*sender];
    conversation.messageList.push_back(
        Json{{"isMe", false}, {"context", arg(list, 4)}, {"charId", *sender}});
    event::pushEvent("ADD_PRIVATE_MESSAGE",
                     {arg(list, 0), arg(list, 1), arg(list, 2), arg(list, 3), arg(list, 4)});
}

// ---- Friend places --------------------------------------------------------------------------------

void onAddFollowCntSucceed(const Args& list) {
    spinnerClosed();
    const auto count = args::wholeArg("onAddFollowCntSucceed", list, 0);
    if (!count) return;
    userdata::data().UserInfo.setMoreUserCnt(*count);
    event::pushEvent("ON_ADD_FRIEND_CNT_SUCCESS", {arg(list, 0)});
    const std::optional<std::int64_t> limit = friendLimit();
    popup::messageBox(std::string(kPlacesBoughtText) +
                      (limit ? std::to_string(*limit) : std::string()) + "个");
}

// A refused purchase says why at once; otherwise the spinner the purchase opened would wait out
// its 5 s with nothing said.
void onAddFollowCntFailed(const Args& list) {
    popup::closeSpinner(true);
    popup::messageBox(textOf(arg(list, 0)));
}

// Messages the client takes without doing anything: the followers screen has already removed the
// rows it asked to delete, and the friend requests of an older protocol are not shown.
void noEffect(const Args&) {}

}  // namespace

const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onFollowSucceed", onFollowSucceed},
        {"onFollowFailed", onFollowFailed},
        {"onUnFollowSucceed", onUnFollowSucceed},
        {"onUnFollowFailed", onUnFollowFailed},
        {"onGetFollowInfo", onGetFollowInfo},
        {"onGetFollowList", onGetFollowList},
        {"onGetFriendList", onGetFriendList},
        {"onBeFollow", onBeFollow},
        {"onGetBeFollowPush", onGetBeFollowPush},
        {"onSendMessage", onSendMessage},
        {"onAddFollowCntSucceed", onAddFollowCntSucceed},
        {"onAddFollowCntFailed", onAddFollowCntFailed},
        {"onAddFriend", noEffect},
        {"onApplyToFriend", noEffect},
        {"onAgreeToFriend", noEffect},
        {"onDelOneBeFollowPushSucceed", noEffect},
        {"onClearBeFollowPushSucceed", noEffect},
    };
    return table;
}

}  // namespace handler::fllow
