// The screen kit: the one way screens and popups do the things every one of them does. A popup
// opens and closes with the dimmer's entrance and its back action; touch handlers that act on
// "releaseUp" only; a handler's `_data` read as the type the screen put there (a mismatch is
// printed, never a button that silently does nothing); a bound widget looked up by path with the
// missing path printed; a screen's timers and event listeners kept in one record that its `exit`
// clears; the nested sub-screen host sequence; and effect parameters built in one expression.
//
// Owns nothing of its own: each record (Popup, ScreenLife, SubHost) belongs to the screen that
// declares it, usually in the screen's module state; the screen drives it from its create and
// exit.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "logic/event.h"
#include "logic/userSummary.h"
#include "platform/engine/scheduler.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_remote.h"
// The request record (Request: one at a time, the spinner, the time limit, a late answer).
#include "scene/kit_request.h"

namespace scene::kit {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

// ---- Touch handlers --------------------------------------------------------------------------------

// A handler (for `_func`, the back-key stack or addTouchHandler) that runs fn on "releaseUp" and
// ignores every other phase.
backList::backHandler onRelease(std::function<void()> fn);
// The same, handing fn the touch arguments (the widget, its `_data`).
backList::backHandler onReleaseWith(std::function<void(const backList::TouchArgs& args)> fn);

// Prints that a handler's `_data` is not what the screen expects (which widget, which type).
void printDataMismatch(const backList::TouchArgs& args, const std::type_info& expected);

// The handler's `_data` as a T, or null: printed when there is data of another type or none.
template <typename T>
const T* dataAs(const backList::TouchArgs& args) {
    if (const T* value = std::any_cast<T>(&args.data)) return value;
    printDataMismatch(args, typeid(T));
    return nullptr;
}

// On "releaseUp", fn with the `_data` as a T (a list row's record, a button's index); a mismatch
// is printed and fn does not run.
template <typename T>
backList::backHandler onReleaseData(std::function<void(const T& data)> fn) {
    return onReleaseWith([fn = std::move(fn)](const backList::TouchArgs& args) {
        if (const T* value = dataAs<T>(args)) fn(*value);
    });
}

// ---- Checked lookups -------------------------------------------------------------------------------

// The bound widget at a slash path of the tree ("alert_bg/ok_btn"), or null with the path
// printed: a path the tree does not hold, or a node whose widget the layout lacks.
ui::WidgetPtr need(const tool::WidgetDesc& tree, std::string_view path);
// Prints that the widget at path is not of the expected class.
void printWrongClass(std::string_view path, const ui::WidgetPtr& widget,
                     const std::type_info& expected);
// The same, as the widget class it should be (printed when it is another).
template <typename T>
std::shared_ptr<T> needAs(const tool::WidgetDesc& tree, std::string_view path) {
    const ui::WidgetPtr widget = need(tree, path);
    if (!widget) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(widget);
    if (!typed) printWrongClass(path, widget, typeid(T));
    return typed;
}

// The first node named name below widget, at any depth (children before grandchildren), of the
// kind ("Widget" takes any widget); null when none. tool::findChild looks at direct children only;
// this is for the screens that look a name up anywhere in a row.
ui::WidgetPtr findDescendant(const NodePtr& widget, const std::string& name,
                             const std::string& kind = "Widget");

// ---- A screen's timers and listeners ----------------------------------------------------------------

// What a screen or popup starts that must stop with it: its timers and its event listeners (the
// event bus's and its remote-picture loads'). A timer started through it does not fire once the
// screen's root has left the stage, even before exit runs. exit cancels and stops everything and
// may run twice.
struct ScreenLife {
    platform::engine::TimerGroup timers;
    tool::EventHashPtr listeners = std::make_shared<tool::EventHash>();
    platform::engine::NodeWeak root;  // set by attach; none: the timers run until exit

    void attach(const NodePtr& screenRoot) { root = screenRoot; }
    platform::engine::TimerHandle once(std::function<void()> fn, double seconds);
    platform::engine::TimerHandle every(std::function<void(double dt)> fn, double interval);
    // listen of the event bus, recorded here.
    logic::event::ListenerRef listen(const std::string& name, logic::event::Listener listener);
    // Another player's summary for this screen only (logic::userSummary); exit ends the wait.
    void requestSummary(std::int64_t charId, logic::userSummary::Done done);
    void exit();

    logic::userSummary::Scope summaries;  // made by the first request, dropped by exit
};

// ---- Popups ------------------------------------------------------------------------------------------

// A popup built from a layout: a dimmer child (an image) over the screen and a panel child. One
// record per popup module, kept in its module state.
struct Popup {
    std::string layout;             // "tavo/scroll_alert"
    std::string name;               // the root's name
    int z = 32;
    std::string dimmer = "layout";  // paths in the tree
    std::string panel = "alert_bg";
    bool coverScreen = true;        // the dimmer grows over screens taller than 960 and takes touches
    // The back key's action while open (closeOnBack: the sound "system_08", then close).
    backList::backHandler back;
    // The panel's own entrance in place of the squash and settle (the sound and the dimmer's
    // fade stay); none: the squash and settle.
    std::function<void(const NodePtr& panel)> panelEntrance;

    tool::WidgetDesc widget;
    NodePtr root;
    std::optional<platform::engine::TimerHandle> entrance;
    ScreenLife life;
    sceneManager::SubSceneModule module;
};

// Opens the popup with the tree (closing it first when open): loads the layout into a new touch
// group, attaches it to the running scene's root at z as a sub-screen (the scene's end closes
// it), lets the dimmer cover the screen, plays the entrance (the sound "system_13", the dimmer's
// fade to 150, the panel's squash and settle or its own entrance) and pushes the back action.
// Answers the root; null, with nothing built, when no scene runs.
NodePtr open(Popup& popup, tool::WidgetDesc tree);
// Closes the popup when open: its timers and listeners, its bound widgets, its root and its back
// action. Safe twice.
void close(Popup& popup);
bool isOpen(const Popup& popup);
// A back action for popup.back: plays "system_08" and closes the popup.
backList::backHandler closeOnBack(Popup& popup);

// ---- Nested sub-screen host ---------------------------------------------------------------------------

// A screen that opens sub-screens inside itself (every host but the main hub). open plays the
// host's exit, hides the host's root and builds the child on the next frame with the host's parent
// node, module and arguments, then plays the child's entrance; an open child is first played out
// and exited. close plays the child's exit, hides it, shows the host again and plays the host's
// entrance, and then exits the child, gives the host its touches back and forgets the child.
struct SubHost {
    NodePtr parent;                                // where children are built
    std::any hostModule;                           // handed to children as parentModule
    std::function<NodePtr()> hostRoot;             // the host's root, hidden while a child shows
    std::function<void(bool flag)> setTouchEnabled;
    std::function<void(std::function<void()> done)> onEnter;  // the host's own entrance
    std::function<void(std::function<void()> done)> onExit;   // and exit (none: at once)

    sceneManager::SubWidgetModule* subWidget = nullptr;  // the child shown
    bool built = true;  // false while subWidget waits for the frame that builds it
    platform::engine::TimerGroup timers;
};
void openSub(SubHost& host, sceneManager::SubWidgetModule& child, std::vector<std::any> args = {});
void closeSub(SubHost& host);

// ---- Sub-screen slot -----------------------------------------------------------------------------------

// The place where a host screen (the chapter list, the point list, the team screens, team
// confirmation, the co-op lobby, ...) shows one sub-screen in its list's stead. The host fills the
// record once in its create; every opening and return goes through fill, and the host's exit calls
// clear. What differs between hosts is said here: how its list leaves, hides, shows and enters,
// what it does with its touches, what else comes back with the list, the child's create
// arguments and the delays.
struct Slot {
    ScreenLife* life = nullptr;  // the host's: the delayed steps run on its timers (none: the kit's)
    NodePtr parent;              // the child's create: (parent, host module, args)
    std::any hostModule;
    std::function<std::any(const sceneManager::SubWidgetModule& child)> hostFor;  // per child
    std::vector<std::any> args;  // read when fill is called (onlyWidget, extra height)

    std::function<void(std::function<void()> done)> leave;  // the list's leaving (none: at once)
    std::function<void(std::function<void()> done)> enter;  // the list's entry (none: at once)
    platform::engine::NodeWeak list;           // the host's root, hidden while a child shows
    std::function<void(bool shown)> showList;  // in place of the root's visibility
    std::function<void(bool on)> touches;  // off when a child takes the empty slot, on when it empties
    std::function<void()> returned;        // with the list's touches (the room pane's tab bar)
    std::function<void()> childLeft;  // when a returning child has left (the arena redraws its team)

    // After the list has left (or the old child closed), the child is made one frame later; none:
    // at once. After the child has left, the list shows again one frame later, or later still.
    std::optional<double> openDelay = 0.0;
    std::optional<double> returnDelay = 0.0;
    bool enterChild = true;         // false: the child plays its entrance from its own create
    bool enterIntoEmpty = true;     // false: only a module that replaces a child is entered
    bool closeBeforeEntry = false;  // the child closes when it has left, not after the list's entry
    bool swapAtOnce = false;  // a module into the full slot: the child closes without its leaving
                              // and the module is made at once

    sceneManager::SubWidgetModule* child = nullptr;  // the sub-screen in the slot
    bool moving = false;   // from a fill until the child has entered or the list is back
    bool pending = false;  // child waits for its create (a fill now only changes which)
    std::vector<std::function<void()>> waiting;  // the fills' continuations not yet run
    int round = 0;        // bumped by clear: the steps of a closed host are dropped
};

// The slot's five cases (the host's touches go off whenever a module takes the slot):
// - a module while the slot is full: the current child plays its leaving and is closed, the
//   module takes the slot, the list hides and (after openDelay) the module is created and entered;
//   with swapAtOnce the child is closed at once and the module created at once;
// - a module into the empty slot: the module takes the slot; the list plays its leaving and
//   (after openDelay) the module is created and entered;
// - the same with noExit or noEnter: the list hides at once, the module is created, the
//   continuation runs and the module is entered unless noEnter;
// - nothing while the slot is full: the child plays its leaving and hides; after returnDelay the
//   list shows and enters, and in the entry's continuation the child is closed, the touches come
//   back, returned runs and the slot empties;
// - nothing while the slot is empty: only the touches are set on;
// - nothing while the list is already coming back: the continuation waits for that return.
// A fill while the slot's module still waits for its create only changes which module (or
// none: the list comes back) that step makes. Each continuation runs once: after the child's
// create when one opens, when the list is back when the slot empties, at once when nothing was
// to be done.
// What every host sets in its create (its other fields stay as set): its life, its root, the
// children's create arguments, the list's leaving and entry.
using SlotStep = std::function<void(std::function<void()> done)>;
void attach(Slot& slot, ScreenLife& life, const NodePtr& list, NodePtr parent,
            std::any hostModule, std::vector<std::any> args, SlotStep leave, SlotStep enter);
void fill(Slot& slot, sceneManager::SubWidgetModule* module, bool noExit = false,
          bool noEnter = false, std::function<void()> continuation = {});
// The host's exit: drops every pending step, closes the child and empties the slot.
void clear(Slot& slot);

// The module of a sub-screen whose hooks are its own free functions and whose create takes the
// parent and the parent module (creation arguments are not read): the wiring such screens share.
using SubCreate = NodePtr (*)(const NodePtr& parent, const std::any& parentModule);
using SubStep = void (*)(std::function<void()> func);
sceneManager::SubWidgetModule subScreenModule(SubCreate create, SubStep onEnter, SubStep onExit,
                                              void (*exit)());
// The same for a create that also takes onlyWidget and an extra height (creation arguments 0
// and 1, each none when missing or of another type): the campaign's and the team screens'.
using SubCreateSized = NodePtr (*)(const NodePtr& parent, const std::any& parentModule,
                                   std::optional<bool> onlyWidget, std::optional<double> extraHeight);
sceneManager::SubWidgetModule subScreenModule(SubCreateSized create, SubStep onEnter,
                                              SubStep onExit, void (*exit)());

// A sub-screen's creation argument at place i as a T; none when it is missing or of another type
// (a screen's create takes such arguments as optional).
template <typename T>
std::optional<T> argAt(const std::vector<std::any>& args, std::size_t i) {
    if (i >= args.size()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&args[i])) return *value;
    return std::nullopt;
}

// ---- Effect parameters --------------------------------------------------------------------------------

// effectParam in one expression, without designated initialisers (a partial list is a warning,
// an error under the warnings-as-errors build):
//   tool::createEffect(kind, kit::effect().time(0.1).scale(1, 1.3).easeOut(), node);
struct effect {
    tool::effectParam param;

    effect& time(double seconds) { return param.time = seconds, *this; }
    effect& opacity(double value) { return param.opacity = value, *this; }
    effect& to(double x, double y) { return param.x = x, param.y = y, *this; }
    effect& by(double x, double y) { return param.x = x, param.y = y, param.sabs = true, *this; }
    effect& marginOffset() { return param.abs = true, *this; }
    effect& scale(double both) { return param.scale = both, *this; }
    effect& scale(double x, double y) { return param.scaleX = x, param.scaleY = y, *this; }
    effect& rotate(double degrees) { return param.rotate = degrees, *this; }
    effect& blinks(int times) { return param.f = times, *this; }
    effect& shake(double degrees) { return param.roate = degrees, *this; }
    effect& grid(platform::engine::Vec2 size, platform::engine::Vec2 pos) {
        return param.size = size, param.pos = pos, *this;
    }
    effect& waves(double radius, double count, double amplitude) {
        return param.radius = radius, param.waves = count, param.amplitude = amplitude, *this;
    }
    effect& width(double value) { return param.width = value, *this; }
    effect& bezier(platform::engine::Vec2 c1, platform::engine::Vec2 c2, platform::engine::Vec2 end) {
        param.x1 = c1.x, param.y1 = c1.y, param.x2 = c2.x, param.y2 = c2.y;
        return param.x3 = end.x, param.y3 = end.y, *this;
    }
    effect& easeIn() { return param.easeIn = true, *this; }
    effect& easeOut() { return param.easeOut = true, *this; }
    effect& easeInOut() { return param.eashInOut = true, *this; }
    effect& noStop() { return param.noStop = true, *this; }

    operator tool::effectParam() const { return param; }  // NOLINT: the point of the builder
};

}  // namespace scene::kit
