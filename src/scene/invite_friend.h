// The friend list of the co-op lobby, from which the host picks whom to invite: the friends, the
// followed players and, in a room, the room's owner, ten rows a page, each page built when the
// last built one scrolls into view. A row's tap tells the lobby ("ON_INVITE_FRIEND"), which sends
// the invitation; the server's confirmation ("ON_INVITE_SUCCEED") closes the list. The owner's
// row comes from the owner's summary, asked for this list alone, and is added at the end once it
// is there; the friends' rows do not wait for it.
//
// Owns its root and tree while open, the entries and the paging counters, the list widget, its
// listeners, picture waits and summary request (ScreenLife) and its back action. Opened by the
// lobby as its sub-screen; closed through the lobby's sub-screen host.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::invite_friend {

inline constexpr int kDepth = 102;
inline constexpr double kRowHeight = 150;
inline constexpr int kPageSize = 10;
inline constexpr const char* kOffline = "离线";
inline constexpr const char* kOnline = "在线";

struct State {
    Json userList = Json::array();  // the entries in their order (read at the edge, see entryOf)
    int renderIndex = 1;            // the first entry not built yet, from 1
    int page = 1;                   // the number of the next page
    platform::engine::NodePtr this_;
    tool::WidgetDesc widget;
    platform::engine::NodePtr parent;
    std::any host;
    bool onlyWidget = false;
    double sizeAdd2 = 0;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    bool waitingForOwner = false;
};
const State& state();
bool isOpen();

// The sub-screen module its host builds: create(parent, host, {onlyWidget, sizeAdd2}).
sceneManager::SubWidgetModule& subWidget();

platform::engine::NodePtr create(const platform::engine::NodePtr& parent,
                                 const std::any& host = {},
                                 std::optional<bool> onlyWidget = std::nullopt,
                                 std::optional<double> sizeAdd2 = std::nullopt);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func);
void exit();

// The next page of rows; the list widget asks for it.
void nextPage(int page);
// The role card's record of the player of a row.
Json getRoleInfoByIndex(std::int64_t charId);
void onCloseRoleInfo();
void onBack();
void goBack();
void onGuide();

// A row as shown, read from a server entry: an entry without `isLogin` is online, without
// `pvpExp` at arena experience 0, without `dear` at "0"; a name that is not a text is empty.
struct Entry {
    Json charId;
    std::string charName;
    std::int64_t level = 1;
    std::string dear = "0";
    bool online = true;
    std::int64_t pvpExp = 0;
};
Entry entryOf(const Json& record);

void reset();

}  // namespace scene::invite_friend
