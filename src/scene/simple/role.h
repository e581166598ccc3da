// The role card: the small portrait card of one recruited role that the team and role screens lay
// out in their slots and lists (picture, name, role level, charm stars, the badge that goes with
// the role in the shown team, marks for selection, leadership, exploration and formation), or,
// filled with a flag record, an empty slot or one of the member strip's two action tiles (equip,
// drop). One template card per running scene is loaded from "tavo/role_simple", kept hidden on
// the scene's root as a popup of the scene (so that leaving the scene drops it), and handed out as
// clones; each clone comes with its control record, through which its owner refills, selects,
// dims or removes it and sets its touch handlers. Owns the template's holder and bound tree and
// its own listener record; the cards belong to their owners. The member strip, the older team
// editor and the role list drive it. It never talks to the server.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_remote.h"

namespace scene::simple::role {

namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/role_simple";
inline constexpr const char* kDefaultPicture = "tvUI/girl_photo.jpg";

struct State {
    platform::engine::NodePtr this_;  // the template's holder (a touch group), or null
    tool::WidgetDesc widget;          // bound to the layout; `char` is the template card
    tool::EventHashPtr eventHash = std::make_shared<tool::EventHash>();  // for owners with none
    sceneManager::SubSceneModule module;  // its entry among the running scene's popups
};
State& state();

// One clone's control. A removed card is inert: setSelect, setBright and updateInfo do nothing.
struct roleCardControl {
    ui::WidgetPtr obj;         // the card
    bool removeFlag = false;   // true once removed
    tool::WidgetDesc desc;     // the card's children, bound in the clone
    tool::EventHashPtr eventHash;  // where its picture loads record what they wait for
    // Counts the fills: a picture that arrives for an earlier fill (the card shows another record
    // now) is dropped.
    std::uint64_t fill = 0;
};
using ControlPtr = std::shared_ptr<roleCardControl>;

// What a card shows: a role record (or a flag record with `equip`, `empty` or `drop`), the badge
// paired with it or null, the display name for a role that bears a template's name, the empty
// badge frame, the leader mark.
struct CardInfo {
    CardInfo(Json role, Json badge = nullptr, std::optional<std::string> displayName = std::nullopt)
        : roleInfo(std::move(role)), badgeInfo(std::move(badge)), name(std::move(displayName)) {}
    Json roleInfo;
    Json badgeInfo;
    std::optional<std::string> name;
    bool badgeAdd = false;
    bool leader = false;
};

// Loads the template into a new hidden holder on the running scene (nothing without a scene).
void init();
// A filled clone of the template (loaded first when none is held), attached to no parent, and its
// control; the handlers may be null (the card then takes no touches), eventHash null for the
// module's own record. Null when no template could be loaded.
ControlPtr clone(const CardInfo& info, backList::backHandler clickHandler = nullptr,
                 backList::backHandler badgeClickHandler = nullptr,
                 tool::EventHashPtr eventHash = nullptr);
// Builds the control of a card clone and fills it.
ControlPtr setCharInfo(const ui::WidgetPtr& card, const CardInfo& info,
                       backList::backHandler clickHandler = nullptr,
                       backList::backHandler badgeClickHandler = nullptr,
                       tool::EventHashPtr eventHash = nullptr);
// Stops the waits of the module's own listener record.
void cleanEvent();
// cleanEvent, then drops the template and its holder; cards made before stay valid.
void clean();
void exit();

// The card and its badge icon take touches exactly when handler is given; a given handler or
// badge handler replaces the earlier one, a null one leaves it. Acts on a removed card too.
void updateClickHandler(roleCardControl& control, backList::backHandler handler,
                        backList::backHandler badgeHandler = nullptr);
void setSelect(roleCardControl& control, bool flag);
// Full colour or dimmed drop marker; the equip marker stays in full colour either way.
void setBright(roleCardControl& control, bool flag);
// Refills the card with another record.
void updateInfo(const ControlPtr& control, const CardInfo& info);
// Detaches the card (unless the owner already did and set removeFlag) and marks the control.
void remove(roleCardControl& control);

// The name a card shows for a role record: the display name when the record bears a role
// template's name, "" for a missing or null name, else the record's own. The record keeps its name.
std::string shownName(const Json& roleInfo, const std::optional<std::string>& name);

void reset();

}  // namespace scene::simple::role
