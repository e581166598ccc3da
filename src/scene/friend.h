// The social menu: the `social` sub-screen of the main scene, opened by the friend button of its
// bottom bar. Three entries: the friend list and the follow list (each opened once the server has
// answered its request, so they draw fresh rows) and adding a player by ID (a box for the id, then
// the player's small card with a follow and the role page). It hosts the lists, and the followers
// list that the follow handler hands it, in its own place: it hides while one shows and comes back
// when that one returns through createSubWidget without a module.
//
// Owns, while open, its root and the main scene's root that hosts it, its bound tree, its scroll
// list and entries, the sub-screen shown, the two list waits, the add-by-ID summary request and its
// back action. The main scene opens and closes it; handler/fllow hands it the followers pages.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::friend_ {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/friend";
inline constexpr double kRowHeight = 135;
inline constexpr double kMoveSeconds = 0.3;
inline constexpr double kRowSlide = 640;   // an entry's exit moves it this far left
inline constexpr double kRowStagger = 50;  // and this much further for each place before the 7th
inline constexpr const char* kAddTitle = "输入玩家ID";
inline constexpr const char* kAddOk = "添加";
inline constexpr const char* kAddCancel = "取消";
inline constexpr int kIdLength = 40;  // the id box takes at most this many characters
inline constexpr const char* kFollowCaption = "关注";
inline constexpr const char* kDetailCaption = "查看详细";

// One entry: its icon and label image names, its action on release, and, once built, its widget.
struct Entry {
    std::string icon;
    std::string label;
    std::function<void()> action;
    ui::WidgetPtr widget;
};
// The three entries in menu order: friend list, follow list, add by ID.
std::vector<Entry> btnList();
// The image file of an image name.
std::string imageFile(const std::string& name);

// The menu's sub-screens by key: "friendList", "attentionList", "attentionConfirmList"; null
// (printed) for any other key.
SubWidgetModule* widgetID(const std::string& key);

struct State {
    NodePtr this_;
    NodePtr thisParent;
    std::any parentModule;
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<Entry> rows;
    kit::Slot slot;  // the sub-screen shown in the menu's place
    // The waits of the two list entries: one listener each, however often the entry is pressed.
    logic::event::ListenerRef friendsWait, followsWait;
};
State& state();

// The record the main scene builds.
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
// Opens m in the menu's place, or returns to the menu without one.
void createSubWidget(SubWidgetModule* m);
// The back key: the main scene's home page.
void onBack();
const backList::backHandler& backHandler();

// A page of followers from the server (follower rows): handed to the followers list, which opens
// when it holds no page yet.
void onGetBeFollowList(const Json& list);
// Asks for the first page of followers (no entry calls it: the list opens on the answer).
void onAttentionConfirmList(const std::string& event);
// The role page and the player card opened from here closed.
void onCloseRoleInfo();
void onClosePlayerInfo();
// The role page record of a character id: the player's own, a recruited role's, or any other
// player's (asking for the summary).
Json getRoleInfoByIndex(std::int64_t id);
void setTouchEnabled(bool flag);

// The entries' actions.
void onFriendList();
void onAttentionList();
void onAddById();
// "添加" of the id box with its text.
void onAddConfirm(const std::string& text);
// The id box's text as a player id: digits only, at least 1 and at most 2^53; else nothing.
std::optional<std::int64_t> playerId(const std::string& text);

void reset();

}  // namespace scene::friend_
