// What the room's rank and member panels (the guardian panel, the members page and the older
// member and rank panel) do alike: a player's id, name and score read from the server's rows, the
// text of a score, the guest mark a member row carries, and the generated members a crowded room
// shows. Owns nothing; plain functions.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "logic/userdata.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::roomRows {

inline constexpr const char* kOwnerMark = "主播";

// The row's `charId` as a whole number; 0 when it is none.
std::int64_t idOf(const Json& row);
// The row's `charName` when it is a text, else "".
std::string nameOf(const Json& row);
// The row's `sorce` when it is a number, else 0.
double scoreOf(const Json& row);
// A score as shown: a whole value without a fraction, another with its digits ("12.5").
std::string scoreText(double score);

// The room's owner (the room's id); 0 outside a room.
std::int64_t ownerId();
// The direct child name of node as a widget, or null.
platform::engine::ui::WidgetPtr part(const platform::engine::NodePtr& node, const char* name);
// The widget's height grown by by (the panels grow with the screen beyond 960).
void grow(const platform::engine::ui::WidgetPtr& widget, double by);

// The screen's height beyond 960, by which the panels grow.
double extraHeight();
// Loads a panel's layout unattached, with its lower left corner at the origin of the area it is
// put into and grown by extraHeight; when the room's teardown takes it off the stage,
// onStageExit closes it (a panel's own exit drops that hook first). Null when it does not load.
platform::engine::ui::WidgetPtr loadPanel(const char* layout, tool::WidgetDesc& tree,
                                          std::function<void()> onStageExit);
// A panel's section list grown by extraHeight, showing its top, with onBottom on each scroll to
// its bottom.
void prepareList(const std::shared_ptr<platform::engine::ui::ListView>& list,
                 std::function<void()> onBottom);

// A generated member: its id is negative and never reaches the server.
inline bool isGenerated(std::int64_t charId) { return charId < 0; }
// Whether the deployment pads a room's member lists with generated members (`roomCrowd`).
bool crowded();
// A new generated member: charm 1, activity 1 to 10000, id -1000 to -1, a random sex and a random
// name for it.
logic::userdata::RoomMember generatedMember();

// The member row's mark: the layout's text for a guest of the room, "主播" for the owner, else
// hidden. layoutText is the mark label's text as the layout gave it.
void showGuestMark(const platform::engine::ui::WidgetPtr& mark,
                   const platform::engine::ui::WidgetPtr& label, const std::string& layoutText,
                   std::int64_t charId);

}  // namespace scene::roomRows
