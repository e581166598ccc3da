// What the two team hubs (scene/team, the older one, and scene/team2, the team tab) do alike: the
// column of picture buttons cloned from the layout's template into a scrolling list, the host of
// one screen at a time in the hub's place, the entrance's arrival with its one-shot `afterEnter`,
// the leaving's slides and the hub's closing. Owns nothing: each hub keeps its own state and hands
// the fields these steps act on in a `Hub`; the hubs' own create, onEnter, onExit and exit call it.
#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/widget.h"
#include "scene/kit_screen.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::teamHub {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

// A hosted screen's return: the hub shows again this long after the screen has left.
inline constexpr double kReturnDelay = 0.3;

// The fields of one hub's state that the shared steps read and write.
struct Hub {
    const char* name;  // the hub's unit, as its printed lines name it
    NodePtr& parent;   // where the hosted screens are built
    std::shared_ptr<widget::scrollList::ScrollList>& list;
    kit::Slot& slot;
    std::function<void()>& afterEnter;
    SubWidgetModule& module;
    kit::Screen& screen;  // the hub's root, its tree and its life
};

// The hub's slot over its root (built on parent): a hosted screen takes the hub's place with the
// hub's own leaving and entrance, and when it has left the hub shows again after kReturnDelay and
// its root takes touches again.
void hostInPlace(const Hub& hub, kit::SlotStep leave, kit::SlotStep enter,
                 std::function<void(bool on)> rootTouches);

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

// A released button: its unlock steps pushed as clicks, then, when it is clickable, the press
// sound and its operation.
void press(const std::vector<int>& steps, bool clickable, void (*func)(const std::string& event));

// The entrance's title bar drops in with the back button and label, then arrived runs; without a
// bar arrived runs at once.
void enterBar(const platform::engine::ui::WidgetPtr& bar,
              const platform::engine::ui::WidgetPtr& label, std::function<void()> arrived);
// The end of an entrance: func, then the hub's one-shot afterEnter (taken before it runs).
void arrive(const Hub& hub, const std::function<void()>& func);

// The leaving of the title bar: it sinks 200 in 0.3 s (faded too, with fade), then done; without a
// bar done runs at once.
void leaveBar(const platform::engine::ui::WidgetPtr& bar, bool fade, std::function<void()> done);
// The column buttons slide off to the left in 0.3 s, the higher a button the further, and come
// back to their places once out; each then runs its done (when given).
void leaveColumn(const std::vector<platform::engine::ui::WidgetPtr>& buttons,
                 const std::function<void()>& done = {});

// Hosts m in the hub's place (with info as its creation argument when given); none takes the
// hosted screen back. Printed and ignored while the hub is closed; ignored while a switch runs.
void host(const Hub& hub, SubWidgetModule* m, std::optional<std::any> info);

// The closing of an open hub: its timers and listeners, the column, the hosted screen, the root
// off its parent and out of the module, the tree's references and the parent. The hub clears its
// own buttons.
void close(const Hub& hub);

}  // namespace scene::teamHub
