// The follow list: a sub-screen of the social menu showing the players the player follows who do
// not follow back (`attentionList` of the player state, as the server last sent it), with the
// friend list's row fields, an online or offline mark and the head picture. A row opens the
// private chat; a head asks for the player's summary and opens the small card, from which the
// player unfollows (the row goes once the server has confirmed), chats or opens the role page.
//
// Owns, while open, its root and bound tree, its scroll list and rows, the head-picture waits,
// the card's summary request, the unfollow wait, the sub-screen slot and its back action. The
// social menu opens and closes it.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/friendList.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::attentionList {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/attention_list";
inline constexpr double kRowHeight = friendList::kRowHeight;
inline constexpr double kMoveSeconds = 0.3;
inline constexpr double kScrollBgSlide = -100;
inline constexpr double kTabSlide = -200;
inline constexpr const char* kUnfollowCaption = "取消关注";
inline constexpr const char* kChatCaption = "私聊";
inline constexpr const char* kDetailCaption = "查看详细";

struct State : friendList::ListParts {
    logic::event::ListenerRef unfollowWait;  // held from the card's unfollow until its success
};
State& state();
bool isOpen();

SubWidgetModule& subWidget();

// While the list is open: nothing, and null.
NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void onBack();
const backList::backHandler& backHandler();
void createSubWidget(SubWidgetModule* m);
void onClosePrivateChat();
void onCloseRoleInfo();
void onCloseBadgeInfo();
void onClosePlayerInfo();
void setTouchEnabled(bool flag);
Json getRoleInfoByIndex(std::int64_t id);
void removeBtnByCharId(std::int64_t charId);
// A tap on a row's head: the player's summary, then the small card.
void onHead(std::int64_t charId);

void reset();

}  // namespace scene::attentionList
