// The blessing role picker: a full-height sub-screen listing the player's recruited roles, one row
// each (head picture, name, intimacy level, blessing buff, wish line), from which a team screen
// picks the blessing role of one of its slots. A pick closes the picker through its host, and as
// the exit ends the picked role goes to the host with "UPDATE_LEADER_OF_CURRENT_PAGE" (null when
// the picker was left without one). Opened from the team hub, a row opens the role's profile card
// instead. The picker sends one message itself: `updateTeam` for the two-player team when that
// team has no blessing role yet.
//
// Owns, while open, its root and bound tree, the host, the rows by `charId`, the wish lines'
// marquee timers, its listeners and picture waits, the role picked in this opening and its back
// entry; `selfId` is set by a host before opening and put back to 0 when the picker closes. The
// team editor, the team confirmation, the co-op lobby and the team hub open it.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::adjutant_select {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/adjutant_select";
inline constexpr int kZOrder = 102;
inline constexpr double kRowPitch = 140;
// The event that carries the pick (or null) to the host as the exit ends.
inline constexpr const char* kPickEvent = "UPDATE_LEADER_OF_CURRENT_PAGE";
// The profile card's word that a role's wishes may have changed (the role's `charId`).
inline constexpr const char* kWishEvent = "UPDATE_ROLE_WISH_LIST";
inline constexpr std::int64_t kHeadStep = 603;    // the head area's unlock step
inline constexpr std::int64_t kChooseStep = 604;  // the row's unlock step
inline constexpr std::int64_t kRoleInfoClip = 20;  // before it is finished a row only shows
inline constexpr std::int64_t kCoupeTeam = 8;      // the two-player team
inline constexpr double kMarqueeInterval = 0.01;
inline constexpr double kWishFontSize = 22;
inline constexpr double kWishGap = 10;

// What a host that the picker does not know by its module hands as parentModule: how it closes
// the picker (its createSubWidget with no module), and whether it is the team hub, where a row
// opens the profile card instead of picking. The team hub, the co-op lobby and the team editor are
// known by their sub-screen modules.
struct Host {
    std::function<void()> createSubWidgetNone;
    bool isTeamHub = false;
};

// One row: its widget, the strip of its wish line and the role's `charId`.
struct Row {
    ui::WidgetPtr item;
    ui::WidgetPtr frame;  // the wish line's frame
    ui::WidgetPtr strip;  // the moving strip inside it
    std::optional<platform::engine::TimerHandle> marquee;
};

struct State {
    // Set by a host before opening: the role of the slot being changed (or of the other slot).
    // Kept for the host; the picker lists every role whatever it holds. Back to 0 on close.
    Json selfId = 0;

    NodePtr this_;
    NodePtr parent;
    std::any parentModule;
    double sizeAdd2 = 0;
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::map<std::int64_t, Row> itemList;  // by charId
    Json selectRole;                       // the role picked in this opening; null for none
    bool cardOpen = false;                 // the profile card it opened is over it
    bool pickSent = false;                 // the exit has told the host
    kit::ScreenLife life;                  // timers, listeners and picture waits
};
State& state();
bool isOpen();

// Opens the picker on parent for the host (an open one is closed first); sizeAdd2 moves the whole
// screen up. Hidden until onEnter.
NodePtr create(const NodePtr& parent, const std::any& parentModule,
               std::optional<double> sizeAdd2 = std::nullopt);
void onEnter(std::function<void()> func = {});
// The exit effect; as it ends the root hides, the pick event goes out and func runs. With the
// picker closed, func runs at once.
void onExit(std::function<void()> func = {});
void exit();
// The back button and the back key ("releaseUp"): the host closes the picker.
void onBack(const std::string& event);
// The guide button ("releaseUp"): the team pages on demand.
void onGuide(const std::string& event);
// A tap on a row's head area, and on its body, for the role of charId.
void onHead(std::int64_t charId);
void onBody(std::int64_t charId);

// The profile card's record for a character id: the player's own, or a held role's; null for any
// other id.
Json getRoleInfoByIndex(std::int64_t charId);
// The profile card has closed: the picker, when open, shows again.
void onCloseRoleInfo();
// The picker as the card's opener.
roleinfo2::Opener opener();

// The row of a role built again (nothing for a charId without a row).
void refreshRow(std::int64_t charId);

// One tick of a wish line's marquee: the strip's next x.
double marqueeStep(double x, double stripWidth, double frameWidth);

// The sub-screen module hosts open: create(parent, host, {sizeAdd2}).
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::adjutant_select
