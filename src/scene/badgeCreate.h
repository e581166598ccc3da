// Badge creation from crystals: a sub-screen of the hub with a carousel of the creatable badges'
// full pictures, the centred badge's crystal count and bar, an element filter and a create button
// that asks the server to turn the crystals into a badge; the answer plays the celebration. Owns
// its root and tree while open, the carousel and its items (at most three pictures loaded: the
// centred item and its neighbours), the light loops, and, between openings, its copy of the
// crystals held and of the templates obtained before. The hub's table opens it (the city's school
// building); the badge handler hands it the creation answer.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/badgeCreateOrder.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "widget/scaleList.h"

namespace scene::badgeCreate {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;
namespace ui = platform::engine::ui;

// The screen's steps of the feature unlocks.
inline constexpr int kBadgeCreateClip = 22;          // the screen's introduction
inline constexpr int kBadgeCreateBtn = 1402;         // the create button
inline constexpr int kBadgeCreateSucceed = 14;       // after a creation
inline constexpr int kBadgeCreateDialogue = 1403;    // when the celebration closes

// One position of the carousel: the template and, once built, its item (a 400 x 700 layout
// standing on its bottom centre) with its picture while loaded.
struct Slot {
    badgeCreateOrder::Entry entry;
    ui::WidgetPtr item;     // null until built
    ui::WidgetPtr picture;  // null while not loaded
};

struct State {
    NodePtr this_;  // the layout while open
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;

    badgeCreateOrder::Crystals crystals;  // template id to crystals held
    badgeCreateOrder::Obtained obtained;  // templates obtained at least once
    std::int64_t filter = 0;              // 0 every element, 1-4 one
    std::vector<Slot> list;               // the carousel's positions in display order
    std::shared_ptr<widget::scaleList::ScaleList> carousel;
};
State& state();
bool isOpen();

// The sub-screen module the hub's createSubWidget builds.
SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
// The title bar's entrance; func when it is in place.
void onEnter(std::function<void()> func);
// func at once.
void onExit(std::function<void()> func);
// Safe twice.
void exit();

// Replaces the crystal map with the first list (template id to count, as an object or a list by
// index; keys and values as numbers or texts of whole numbers) and the obtained set with the
// values of the second; an absent or unreadable list leaves its set empty (printed when it is
// neither absent nor a list).
void onGetFragmentList(const Json& list1, const Json& list2);

// Builds the carousel for the current filter (nothing once the screen has closed).
void createBadgeList();
// After every settle of the carousel: the centred badge's texts, stars, count and bar, the next
// item built ahead, and the pictures of everything but the centre and its neighbours removed.
void changeSelectedItem();
// The controls (they act on "releaseUp").
void onSort(const std::string& event);
void onCreate(const std::string& event);
void onBack(const std::string& event);

// A creation answer: the template created and its crystals left. Runs with the screen closed too
// (celebration, stored count, sound and event); only the centred badge's display needs it open.
void onExchangeBadgeSucceed(const Json& tid, const Json& left);

// The steps of the feature unlocks this screen shows (at create and on each unlock change).
void checkSteps();

void reset();

}  // namespace scene::badgeCreate
