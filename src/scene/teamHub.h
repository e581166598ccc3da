// What the two team hubs (scene/team, the older one, and scene/team2, the team tab) do alike: the
// column of picture buttons cloned from the layout's template into a scrolling list, a press that
// opens a key of the hub's table, the host of one screen at a time in the hub's place, the
// entrance with its one-shot `afterEnter`, the leaving's slides and the hub's closing. Owns
// nothing: each hub keeps its own state and hands the fields these steps act on in a `Hub`; the
// hubs' own create, onEnter, onExit and exit call it.
#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/widget.h"
#include "scene/kit_screen.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_utils.h"
#include "widget/scrollList.h"

namespace scene::teamHub {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// A hosted screen's return: the hub shows again this long after the screen has left.
inline constexpr double kReturnDelay = 0.3;
// Below this player level the exploration entry opens nothing.
inline constexpr int kExploreLevel = 10;
inline constexpr const char* kExploreRefused = "玩家10级开放";

// What a hub's button or entry opens on "releaseUp": the screen at key of the hub's table (a key
// the table lacks takes the hosted screen back), with info as its creation argument when set.
struct Opens {
    Opens(const char* key = nullptr, std::optional<int> info = std::nullopt)
        : key(key), info(info) {}
    const char* key;
    std::optional<int> info;
};

// A hub's module state over its own button entries (each a Btn).
template <class Btn>
struct State {
    NodePtr this_;
    NodePtr parent;  // where hosted screens are built: the main scene's root
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<Btn> btnList;
    kit::Slot slot;                    // the hosted screen; none while the hub shows
    std::function<void()> afterEnter;  // run once when the next entrance ends
};

// The fields of one hub's state that the shared steps read and write.
struct Hub {
    const char* name;  // the hub's unit, as its printed lines name it
    NodePtr& parent;   // where the hosted screens are built
    std::shared_ptr<widget::scrollList::ScrollList>& list;
    kit::Slot& slot;
    std::function<void()>& afterEnter;
    SubWidgetModule& module;
    kit::Screen& screen;  // the hub's root, its tree and its life
    SubWidgetModule* (*widgetID)(const std::string& key);  // the hub's table
};

// The Hub over a hub's state, its sub-screen module, its screen record and its table.
template <class Btn>
Hub hubOf(const char* name, State<Btn>& s, SubWidgetModule& module, kit::Screen& screen,
          SubWidgetModule* (*widgetID)(const std::string& key)) {
    return {name, s.parent, s.list, s.slot, s.afterEnter, module, screen, widgetID};
}

// The hub's slot over its root (built on parent): a hosted screen takes the hub's place with the
// hub's own leaving and entrance, and when it has left the hub shows again after kReturnDelay and
// its root takes touches again.
void hostInPlace(const Hub& hub, kit::SlotStep leave, kit::SlotStep enter,
                 std::function<void(bool on)> rootTouches);

// The opening of a hub (an open one closes first through exit): its layout loaded with tree onto
// parent, drawn at z order 4, the root in its sub-screen module and tied to its life, and its slot
// over it (leave, enter and rootTouches as hostInPlace takes them). False when the layout did not
// load.
template <class Btn>
bool load(const Hub& hub, State<Btn>& s, const NodePtr& parent, const char* layout,
          tool::WidgetDesc tree, void (*exit)(), kit::SlotStep leave, kit::SlotStep enter,
          void (*rootTouches)(bool on)) {
    if (s.this_) exit();
    s.parent = parent;
    s.widget = std::move(tree);
    s.this_ = tool::loadWidget(layout, s.widget, parent);
    if (!s.this_) return false;
    s.this_->setLocalZOrder(4);
    hub.module.this_ = s.this_;
    hub.screen.life.attach(s.this_);
    hostInPlace(hub, std::move(leave), std::move(enter), rootTouches);
    return true;
}

// With the hub showing, the back key leaves the app, as on a top-level tab, and the hub's bottom
// bar marks the team button.
void asTeamTab();

// The column: a scrolling list over "scroll" with its bar ("scroll_bg/scroll_bar" in
// "scroll_bg"), and the template "scroll/btn_tmp" hidden and inert; one clone of the template a
// z order, named btn_1, btn_2, ..., dressed by dress (with its place) and then added to the list
// at its z order. Answers the clones in order; none when the layout lacks the view or the
// template.
std::vector<platform::engine::ui::WidgetPtr> buildColumn(
    const Hub& hub, const std::vector<int>& zorders,
    const std::function<void(std::size_t place, const platform::engine::ui::WidgetPtr& clone)>&
        dress);

// The column of a hub's buttons (each with its zorder, obj and pos): each button's obj is its
// clone, dressed by dress, taking touches and pressed through onPress with its place; then each
// button's place is kept for the entrance. Nothing more when the column could not be built.
template <class Btn>
void buildColumn(const Hub& hub, std::vector<Btn>& buttons,
                 void (*dress)(Btn& button, const platform::engine::ui::WidgetPtr& clone),
                 void (*onPress)(std::size_t place, const std::string& event)) {
    std::vector<int> zorders;
    for (const Btn& b : buttons) zorders.push_back(b.zorder);
    const auto dressed = [&buttons, dress, onPress](std::size_t i,
                                                     const platform::engine::ui::WidgetPtr& clone) {
        buttons[i].obj = clone;
        dress(buttons[i], clone);
        clone->addTouchEventListener([onPress, i](platform::engine::ui::TouchEvent event,
                                                  const platform::engine::ui::Touch&) {
            onPress(i, platform::engine::ui::touchEventName(event));
        });
        clone->setTouchEnabled(true);
    };
    if (buildColumn(hub, zorders, dressed).empty()) return;
    for (Btn& b : buttons) b.pos = tool::getPosition(b.obj);
}

// A released button: its unlock steps pushed as clicks, then, when it is clickable, the press
// sound and its operation.
void press(const std::vector<int>& steps, bool clickable, const std::function<void()>& operation);

// On "releaseUp", what opens opens in the hub's place.
void open(const Hub& hub, const std::string& event, const Opens& opens);
// The operation of a hub's button or entry on "releaseUp": its own func when it has one, else
// what it opens.
template <class Btn>
void act(const Hub& hub, const Btn& button, const std::string& event) {
    if (button.func) {
        button.func(event);
    } else {
        open(hub, event, button.opens);
    }
}
// A press of the button at place: on "releaseUp", its unlock steps pushed as clicks, then, when
// clickable (none: always) lets it, the press sound and its operation (act).
template <class Btn>
void pressAt(const Hub& hub, const std::vector<Btn>& buttons, std::size_t place,
             const std::string& event,
             std::type_identity_t<bool (*)(const Btn& button)> clickable = nullptr) {
    if (event != "releaseUp" || place >= buttons.size()) return;
    const Btn& b = buttons[place];
    press(b.id, !clickable || clickable(b), [&hub, &b] { act(hub, b, "releaseUp"); });
}

// On "releaseUp", the exploration from kExploreLevel on; below it refuse says kExploreRefused.
void openExplore(const Hub& hub, const std::string& event,
                 void (*refuse)(const std::string& text));

// The entrance of an open hub: the top panel, the root shown, the title bar at bar (its label at
// label) dropping in, then func and the one-shot afterEnter; the column's buttons (with the node
// each shakes) sliding in, with the bottom panel at once when showBottom, and the bottom panel.
// False while the hub is closed (func has run).
bool enter(const Hub& hub, const char* bar, const char* label,
           const std::vector<tool::BtnListEntry>& column, bool showBottom,
           std::function<void()> func);
template <class Btn>
bool enter(const Hub& hub, const char* bar, const char* label, const std::vector<Btn>& buttons,
           NodePtr Btn::*shaken, bool showBottom, std::function<void()> func) {
    std::vector<tool::BtnListEntry> column;
    for (const Btn& b : buttons) column.push_back({b.obj, b.pos, nullptr, b.*shaken});
    return enter(hub, bar, label, column, showBottom, std::move(func));
}
// The leaving of an open hub: the title bar at bar sinks (faded too, with fade), then the root
// hides and func runs; the column's buttons slide off, each hiding the root as well when
// hideEach. False while the hub is closed (func has run).
bool leave(const Hub& hub, const char* bar, bool fade,
           const std::vector<platform::engine::ui::WidgetPtr>& column, bool hideEach,
           std::function<void()> func);
template <class Btn>
bool leave(const Hub& hub, const char* bar, bool fade, const std::vector<Btn>& buttons,
           bool hideEach, std::function<void()> func) {
    std::vector<platform::engine::ui::WidgetPtr> column;
    for (const Btn& b : buttons) column.push_back(b.obj);
    return leave(hub, bar, fade, column, hideEach, std::move(func));
}

// The hub's root takes touches, or none.
void setRootTouches(const Hub& hub, bool on);

// Hosts m in the hub's place (with info as its creation argument when given); none takes the
// hosted screen back. Printed and ignored while the hub is closed; ignored while a switch runs.
void host(const Hub& hub, SubWidgetModule* m, std::optional<std::any> info);

// The closing of an open hub: its timers and listeners, the column, the hosted screen, the root
// off its parent and out of the module, the tree's references and the parent, and buttons.
void close(const Hub& hub);
template <class Btn>
void close(const Hub& hub, std::vector<Btn>& buttons) {
    close(hub);
    buttons.clear();
}

// The reset of a hub's module state between runs: the hub closed, its life ended, its state and
// its sub-screen module emptied.
template <class Btn>
void reset(const Hub& hub, State<Btn>& state) {
    if (hub.screen.root) close(hub);
    hub.screen.life.exit();
    state = State<Btn>{};
    hub.module = {};
}

}  // namespace scene::teamHub
