// The equipment picker: a full-screen sub-screen on which the player chooses the equipment that one
// badge wears in slot 1. It lists every wearable piece the player owns, a row per piece (the rows
// of scene/equipRows, computed from the counts and shown through a counted list, so a count costs
// no widget per piece), shows the badge wearing each worn piece, and puts a piece on the badge,
// takes the badge's piece off or moves a piece from another badge with `badgeEquip` and
// `badgeUnEquip`, following their answers' events row by row. It carries three steps of the
// equipment tutorial. Opened by the badge picker in its equipment mode and by the badge detail page,
// which hide themselves first and are told through their `onCloseEquipChoose` when it has closed.
// Owns, while open, its root and tree, the rows, the list and the badge being equipped.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/node.h"
#include "scene/equipRows.h"
#include "scene/tool.h"
#include "widget/countedList.h"

namespace scene::equipChoose {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/equip_choose";
inline constexpr int kZ = 109;
inline constexpr double kRowHeight = 135;
inline constexpr double kRowCentreX = 305;
// The guide steps it carries.
inline constexpr std::int64_t kEquipButtonStep = 1304;  // a free row's equip button
inline constexpr std::int64_t kAfterDialogStep = 1305;
inline constexpr std::int64_t kBackStep = 1306;

// What the picker asks of the screen that opened it: its `onCloseEquipChoose`, called once the
// picker has closed (none: the opener has none).
struct Opener {
    std::function<void()> onCloseEquipChoose;
};

struct State {
    NodePtr parent;
    Opener opener;
    std::optional<std::int64_t> info;  // the badge being equipped
    NodePtr this_;
    tool::WidgetDesc widget;
    equipRows::Rows rows;
    std::shared_ptr<widget::countedList::CountedList> list;
};
State& state();
bool isOpen();

// Builds the picker for the owned badge under parent at z 109 and shows it with its entrance;
// answers the root (an open picker is closed first).
NodePtr create(const NodePtr& parent, Opener opener, std::int64_t badgeId);
// Closes at once: its listeners, bindings and node, the state, then the opener's word.
void exit();
// The entrance and the leaving (func when the leaving has ended).
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
// The back button's release and the back key: the guide's click, the leaving, then exit.
void onBack();

// The widget showing row index, or null when it is not on screen.
platform::engine::ui::WidgetPtr rowWidget(std::int64_t index);

void reset();

}  // namespace scene::equipChoose
