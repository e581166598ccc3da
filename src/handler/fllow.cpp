#include "handler/fllow.h"

#include <vector>

#include "client/popup.h"
#include "handler/args.h"
#include "logic/event.h"
#include "logic/interface.h"

namespace handler::fllow {

namespace {

namespace core = common::system::core;
namespace face = logic::interface;
using args::Args;
using args::arg;
using args::textOf;

// The answers of a follow. The lists are asked again and the alert shown before the event, so
// that an alert a listener opens replaces the handler's own.
void onFollowSucceed(const Args&) {
    core::call(face::getFollowList);
    core::call(face::getFriendList);
    popup::messageBox("关注成功");
    logic::event::pushEvent("ON_FOLLOW");
}

void onFollowFailed(const Args& list) {
    const Json& text = arg(list, 0);
    popup::messageBox(textOf(text));
    logic::event::pushEvent("ON_FOLLOW_FAILED", {text});
}

// Whether the player follows the person asked about.
void onGetFollowInfo(const Args& list) {
    logic::event::pushEvent("ON_GET_FOLLOW_INFO", {arg(list, 0)});
}

}  // namespace

const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onFollowSucceed", onFollowSucceed},
        {"onFollowFailed", onFollowFailed},
        {"onGetFollowInfo", onGetFollowInfo},
    };
    return table;
}

}  // namespace handler::fllow
