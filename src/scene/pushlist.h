// The message center: a full-screen layer over the running scene that lists the logged-in
// player's cached notifications (`userdata.pushMessageCache`: private messages, gifts, follows and
// friendships, recruitments, charges in the player's room, intimacy ranks), filtered by three
// tabs (all, private, follow), newest on top and at most 30 a tab. A tap on a row opens the
// private chat, offers to follow back or asks whether to delete the row; a swipe to the left
// deletes it; the clear button deletes every message. A head picture opens the sender's profile.
//
// Owns, while open, its root and bound tree, the rows with a copy of each record, the selected
// tab, the head-picture waits, the summary wait, the new-message listener and the back action;
// the records themselves live in the cache and its local table (message/pushMessage). The home
// page's mail button, the settings menu's message entry and a tap on a banner with data open it;
// the private chat and the profile pages opened from a row reopen it through the close hooks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::pushlist {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/push_list";
inline constexpr int kZOrder = 20;
inline constexpr double kRowHeight = 120;
inline constexpr std::size_t kRowLimit = 30;
inline constexpr double kSlideSeconds = 0.2;
inline constexpr double kCloseDelay = 0.3;
// A drag further left than this moves the row (and is no tap); one further than the delete
// distance deletes it on release.
inline constexpr double kMoveDistance = 50;
inline constexpr double kDeleteDistance = 300;
inline constexpr std::int64_t kChatDear = 100;
inline constexpr const char* kDeleteQuestion = "删除此条消息？";
inline constexpr const char* kAlreadyFriends = "你们已经是好友了哦";

// The tabs, as the kind they filter by (all: every kind).
inline constexpr int kAllTab = 0;
inline constexpr int kPrivateTab = 2;
inline constexpr int kFollowTab = 4;

// Opens the center on the running scene's root (parent is not used), closing an open one first,
// and answers the layer; noEnter: without the slide in. Null when no scene with a root runs.
NodePtr create(const NodePtr& parent = nullptr, bool noEnter = false);
// Closes it at once and pushes "NEW_PUSH_MESSAGE"; nothing while closed.
void exit();
// The open layer, or null while the center is closed.
NodePtr this_();
tool::WidgetDesc& widget();

// A new message ("ADD_PUSH_LIST"): the counts, and a row at the end when the tab shows its kind.
void addToList(const Json& entry);

// The close hooks of the screens a row opens.
void onClosePrivateChat();
void onCloseRoleInfo();
void onClosePlayerInfo();

// The controls, as a release on them runs them.
void selectTab(int filter);
void onClear();
void onBack();

// What the open center shows: the selected tab, the rows top to bottom with their records, and
// the count each badge shows (none while hidden).
int selectedTab();
struct ShownRow {
    NodePtr widget;
    Json record;
};
const std::vector<ShownRow>& rows();
std::optional<int> badge(int filter);

// What a row of the record says (player, name, event, context labels); none for a kind that gets
// no row. A gift whose item the table lacks shows only "×" and the number.
struct RowText {
    std::string player, name, event, context;
};
std::optional<RowText> rowText(const Json& record);

void reset();

}  // namespace scene::pushlist
