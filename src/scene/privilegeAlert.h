// The VIP privileges popup: the six privilege lines, the privilege gift of the player's VIP level
// (or of the next level that has one) and the progress from the current level to the next, with
// both levels' badges. It reads the player's VIP experience and the data tables when it opens and
// does not follow later changes; it sends nothing and claims nothing (its claim button stays
// hidden).
//
// Owns the open popup (a popup of the running scene at z 32 that closes with the scene, its back
// action on the back-key stack), its privilege list and its gift row template. Opened by the VIP
// badge of the hub's top bar and by the privilege button of the player's own info popup.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "scene/kit.h"
#include "widget/scrollList.h"

namespace scene::privilegeAlert {

inline constexpr const char* kLayout = "tavo/privilegeAlert";

// The privilege lines, in the order shown.
const std::vector<std::string>& privilegeList();

struct State {
    std::shared_ptr<widget::scrollList::ScrollList> list;  // the privilege lines
    platform::engine::ui::WidgetPtr giftTemplate;          // taken out of the gift list
};
State& state();
kit::Popup& popup();

// Opens the popup over the running scene (an open one is closed first) and answers its root;
// null, with nothing built, while no scene runs.
platform::engine::NodePtr create();
// Closes it: its bindings, its node and its back action; nothing when it is not open.
void exit();
bool isOpen();

// The parts create fills, in its order, and its opening effect: the whole popup fades in over
// 0.5 s while the panel grows to 1.2 and settles back.
void showPrivilege();
void showPrivilegeGift();
void onEnter();
// Empties the gift list and lists the bundle's entries; entries the popup has no picture for (the
// pack, magic stones and unknown codes) are printed and left out.
void showPrivilegeList(std::int64_t rewardId);

// The buttons: the close button (as the back key) and the claim button, which does nothing.
void onBack();
void onGet();

void reset();

}  // namespace scene::privilegeAlert
