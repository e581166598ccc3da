// The arena reward list: a sub-screen of the arena hub that shows, for each arena rank with a
// reward, the rank's title and the reward's picture and text, read from the rank table. It sends
// nothing. Owns, while open, its root and tree, the scroll list with its rows and the back
// handler; the hub's tab `reward` opens it, its back button and the back key return to the hub.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/kit.h"
#include "widget/scrollList.h"

namespace scene::arenaRewardList {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr const char* kLayout = "tavo/arena_giftlist";
inline constexpr double kRowHeight = 130;

// What one row shows: the rank's title, which picture ("gold", "diamond", "item", "badge" or
// none), its texture (and for a badge the frame and the quality) and the reward's text.
struct RewardRow {
    std::string title;
    std::string image;
    std::string texture;
    std::string frame;
    std::string quality;
    std::string text;
};
// The rows of the rank table in rank order: a rank without a gift gives none; a gift of a type
// the list does not know, or one that does not read, gives the title alone (printed).
std::vector<RewardRow> rewardRows();

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    backList::backHandler back;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<platform::engine::ui::WidgetPtr> rows;
    platform::engine::Vec2 listRest, topRest;
};
State& state();
bool isOpen();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);
void exit();
// The sub-screen the hub opens in its place.
SubWidgetModule& subWidget();

void reset();

}  // namespace scene::arenaRewardList
