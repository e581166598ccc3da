#include "scene/kit.h"

#include <deque>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "scene/alert.h"

namespace scene::kit {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;

std::string widgetName(const backList::TouchArgs& args) {
    return args.widget ? "\"" + args.widget->name() + "\"" : std::string("a back-key handler");
}

// Whether the screen whose root this is still shows (no root recorded: always).
bool rootShown(const engine::NodeWeak& root, bool attached) {
    if (!attached) return true;
    const NodePtr held = root.lock();
    return held && held->isRunning();
}

}  // namespace

// ---- Touch handlers ----------------------------------------------------------------------------------

backList::backHandler onRelease(std::function<void()> fn) {
    return backList::makeHandler([fn = std::move(fn)](const backList::TouchArgs& args) {
        if (args.event == "releaseUp" && fn) fn();
    });
}

backList::backHandler onReleaseWith(std::function<void(const backList::TouchArgs& args)> fn) {
    return backList::makeHandler([fn = std::move(fn)](const backList::TouchArgs& args) {
        if (args.event == "releaseUp" && fn) fn(args);
    });
}

void printDataMismatch(const backList::TouchArgs& args, const std::type_info& expected) {
    const std::string held =
        args.data.has_value() ? std::string(args.data.type().name()) : std::string("nothing");
    core::print("kit: the handler of", widgetName(args), "expects _data of type",
                expected.name(), "but holds", held, "; the tap does nothing");
}

// ---- Checked lookups -----------------------------------------------------------------------------------

ui::WidgetPtr need(const tool::WidgetDesc& tree, std::string_view path) {
    const tool::WidgetDesc* node = tree.at(path);
    if (!node) {
        core::print("kit: the tree has no", std::string(path));
        return nullptr;
    }
    if (!node->obj) core::print("kit:", std::string(path), "is not bound (the layout lacks it)");
    return node->obj;
}

void printWrongClass(std::string_view path, const ui::WidgetPtr& widget,
                     const std::type_info& expected) {
    core::print("kit:", std::string(path), "is a", engine::kindName(widget->kind()), ", not a",
                expected.name());
}

ui::WidgetPtr findDescendant(const NodePtr& widget, const std::string& name,
                             const std::string& kind) {
    if (!widget) return nullptr;
    // Breadth first: the shallowest of the same name wins.
    std::deque<NodePtr> pending{widget};
    while (!pending.empty()) {
        const NodePtr node = pending.front();
        pending.pop_front();
        if (node->childByName(name)) return tool::findChild(node, name, kind);
        const platform::engine::Node* container = node.get();
        if (const auto* view = dynamic_cast<const ui::ScrollView*>(container))
            container = view->innerContainer().get();
        for (const NodePtr& child : container->children()) pending.push_back(child);
    }
    return nullptr;
}

// ---- ScreenLife -------------------------------------------------------------------------------------------

engine::TimerHandle ScreenLife::once(std::function<void()> fn, double seconds) {
    const engine::NodeWeak weak = root;
    const bool attached = !root.expired();
    return timers.once(
        [weak, attached, fn = std::move(fn)] {
            if (rootShown(weak, attached) && fn) fn();
        },
        seconds);
}

engine::TimerHandle ScreenLife::every(std::function<void(double dt)> fn, double interval) {
    const engine::NodeWeak weak = root;
    const bool attached = !root.expired();
    return timers.schedule(
        [weak, attached, fn = std::move(fn)](double dt) {
            if (rootShown(weak, attached) && fn) fn(dt);
        },
        interval);
}

logic::event::ListenerRef ScreenLife::listen(const std::string& name,
                                             logic::event::Listener listener) {
    const logic::event::ListenerRef ref = logic::event::listen(name, std::move(listener));
    listeners->names[name].push_back(ref);
    return ref;
}

void ScreenLife::requestSummary(std::int64_t charId, logic::userSummary::Done done) {
    if (!summaries) summaries = logic::userSummary::newScope();
    logic::userSummary::requestSummary(charId, summaries, std::move(done));
}

void ScreenLife::exit() {
    timers.cancelAll();
    tool::cleanEventHash(*listeners);
    summaries.reset();
    root.reset();
}

// ---- Popups ---------------------------------------------------------------------------------------------------

NodePtr open(Popup& popup, tool::WidgetDesc tree) {
    close(popup);
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    popup.module.exit = [&popup] { close(popup); };
    popup.widget = std::move(tree);
    popup.root = alert::putUp(popup.layout, popup.name, popup.widget, popup.module, popup.z);
    popup.life.attach(popup.root);
    const tool::WidgetDesc* dimmer = popup.widget.at(popup.dimmer);
    const tool::WidgetDesc* panel = popup.widget.at(popup.panel);
    if (popup.coverScreen && dimmer) alert::coverScreen(dimmer->obj);
    const NodePtr panelNode = panel ? panel->obj : nullptr;
    popup.entrance =
        alert::onEnter(dimmer ? dimmer->obj : nullptr, popup.panelEntrance ? nullptr : panelNode);
    if (popup.panelEntrance && panelNode) popup.panelEntrance(panelNode);
    if (popup.back) backList::setBackScene(popup.back);
    return popup.root;
}

void close(Popup& popup) {
    popup.life.exit();
    alert::takeDown(popup.root, popup.widget, popup.entrance, popup.module);
    if (popup.back) backList::removeList(popup.back);
}

bool isOpen(const Popup& popup) { return popup.root != nullptr; }

backList::backHandler closeOnBack(Popup& popup) {
    return onRelease([&popup] {
        AudioEngine::playEffect("system_08");
        close(popup);
    });
}

// ---- Nested sub-screen host -------------------------------------------------------------------------------------

namespace {

void play(const std::function<void(std::function<void()>)>& animation, std::function<void()> done) {
    if (animation) animation(std::move(done));
    else done();
}

void setShown(const NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

// The child is built on the next frame; hostLeaves: the host plays its exit and hides first (not
// again when an open that never got its frame is replaced).
void build(SubHost& host, sceneManager::SubWidgetModule& child, const std::vector<std::any>& args,
           bool hostLeaves) {
    host.built = false;
    if (hostLeaves) {
        if (host.onExit) host.onExit([] {});
        setShown(host.hostRoot ? host.hostRoot() : nullptr, false);
    }
    // On the next frame: the host's own exit has begun and its touch is off.
    host.timers.once(
        [&host, &child, args] {
            if (host.subWidget != &child) return;  // closed or replaced meanwhile
            host.built = true;
            if (child.create) child.create(host.parent, host.hostModule, args);
            if (child.onEnter) child.onEnter([] {});
        },
        0);
}

}  // namespace

void openSub(SubHost& host, sceneManager::SubWidgetModule& child, std::vector<std::any> args) {
    if (host.setTouchEnabled) host.setTouchEnabled(false);
    sceneManager::SubWidgetModule* shown = host.subWidget;
    host.subWidget = &child;
    if (!shown || !host.built) {
        // A child still waiting for its frame was never built: nothing of it to play out.
        build(host, child, args, !shown);
        return;
    }
    play(shown->onExit, [&host, shown, &child, args] {
        if (shown->exit) shown->exit();
        if (host.subWidget == &child) build(host, child, args, true);
    });
}

sceneManager::SubWidgetModule subScreenModule(SubCreate create, SubStep onEnter, SubStep onExit,
                                              void (*exit)()) {
    sceneManager::SubWidgetModule module;
    module.create = [create](const NodePtr& parent, const std::any& parentModule,
                             const std::vector<std::any>&) { return create(parent, parentModule); };
    module.onEnter = [onEnter](std::function<void()> func) { onEnter(std::move(func)); };
    module.onExit = [onExit](std::function<void()> func) { onExit(std::move(func)); };
    module.exit = [exit] { exit(); };
    return module;
}

sceneManager::SubWidgetModule subScreenModule(SubCreateSized create, SubStep onEnter,
                                              SubStep onExit, void (*exit)()) {
    sceneManager::SubWidgetModule module =
        subScreenModule(static_cast<SubCreate>(nullptr), onEnter, onExit, exit);
    module.create = [create](const NodePtr& parent, const std::any& parentModule,
                             const std::vector<std::any>& args) {
        return create(parent, parentModule, argAt<bool>(args, 0), argAt<double>(args, 1));
    };
    return module;
}

void closeSub(SubHost& host) {
    sceneManager::SubWidgetModule* shown = host.subWidget;
    if (!shown) return;
    const bool built = host.built;
    const auto back = [&host, shown, built] {
        setShown(host.hostRoot ? host.hostRoot() : nullptr, true);
        play(host.onEnter, [&host, shown, built] {
            if (built && shown->exit) shown->exit();
            if (host.setTouchEnabled) host.setTouchEnabled(true);
            if (host.subWidget == shown) host.subWidget = nullptr;
        });
    };
    if (!built) {
        // Closed before its frame: it was never built, and its leaving would never call back.
        host.subWidget = nullptr;
        host.built = true;
        back();
        return;
    }
    play(shown->onExit, [shown, back] {
        setShown(shown->this_, false);
        back();
    });
}

// ---- Sub-screen slot ---------------------------------------------------------------------------------------

namespace {

// fn while the host that filled the slot is still open (its exit has not cleared the slot).
std::function<void()> whileHosted(Slot& slot, std::function<void()> fn) {
    return [&slot, round = slot.round, fn = std::move(fn)] {
        if (slot.round == round && fn) fn();
    };
}

// fn after seconds on the host's timers; none: at once.
void after(Slot& slot, std::optional<double> seconds, std::function<void()> fn) {
    if (!seconds) {
        fn();
    } else if (slot.life) {
        slot.life->once(std::move(fn), *seconds);
    } else {
        static engine::TimerGroup timers;  // a slot without a host's life (its steps check round)
        timers.once(std::move(fn), *seconds);
    }
}

void showList(const Slot& slot, bool shown) {
    if (slot.showList) slot.showList(shown);
    else setShown(slot.list.lock(), shown);
}

void runWaiting(Slot& slot) {
    for (const std::function<void()>& fn : std::exchange(slot.waiting, {})) {
        if (fn) fn();
    }
}

// The list shows and enters; in the entry's continuation (the first call: an entrance may call
// back once a part) closed closes, the touches come back, returned runs and the slot empties.
void comeBack(Slot& slot, std::function<void()> closed) {
    showList(slot, true);
    auto done = std::make_shared<bool>(false);
    play(slot.enter, whileHosted(slot, [&slot, closed = std::move(closed), done] {
             if (*done) return;
             *done = true;
             if (closed) closed();
             if (!slot.pending && slot.child == nullptr) slot.moving = false;
             if (slot.touches) slot.touches(true);
             if (slot.returned) slot.returned();
             runWaiting(slot);
         }));
}

// The step a fill leaves pending: the module now in the slot is created, the continuations run
// and it enters unless noEnter; the slot emptied meanwhile: the list comes back.
void openPending(Slot& slot, bool enter) {
    if (!slot.pending) return;
    slot.pending = false;
    sceneManager::SubWidgetModule* child = slot.child;
    if (!child) {
        comeBack(slot, {});
        return;
    }
    slot.moving = false;
    if (child->create) {
        const std::any host = slot.hostFor ? slot.hostFor(*child) : slot.hostModule;
        if (NodePtr made = child->create(slot.parent, host, slot.args)) child->this_ = std::move(made);
    }
    runWaiting(slot);
    if (enter && slot.enterChild && slot.child == child && child->onEnter) child->onEnter({});
}

// After the list (or the old child) has left: the list hides and the pending step comes.
void afterLeaving(Slot& slot, bool enter) {
    if (!slot.child) {
        // Emptied again while leaving: the list stays.
        slot.pending = false;
        comeBack(slot, {});
        return;
    }
    showList(slot, false);
    after(slot, slot.openDelay, whileHosted(slot, [&slot, enter] { openPending(slot, enter); }));
}

}  // namespace

void attach(Slot& slot, ScreenLife& life, const NodePtr& list, NodePtr parent,
            std::any hostModule, std::vector<std::any> args, SlotStep leave, SlotStep enter) {
    slot.life = &life;
    slot.list = list;
    slot.parent = std::move(parent);
    slot.hostModule = std::move(hostModule);
    slot.args = std::move(args);
    slot.leave = std::move(leave);
    slot.enter = std::move(enter);
}

void fill(Slot& slot, sceneManager::SubWidgetModule* module, bool noExit, bool noEnter,
          std::function<void()> continuation) {
    if (continuation) slot.waiting.push_back(std::move(continuation));
    sceneManager::SubWidgetModule* shown = slot.child;
    if (slot.pending) {
        // The slot's module has not been created yet: the pending step makes this one instead
        // (or, emptied, brings the list back).
        slot.child = module;
        return;
    }
    if (module) {
        slot.child = module;
        slot.pending = true;
        slot.moving = true;
        if (slot.touches) slot.touches(false);
        if (shown && slot.swapAtOnce) {
            if (shown->exit) shown->exit();
            showList(slot, false);
            openPending(slot, true);
        } else if (shown) {
            play(shown->onExit, whileHosted(slot, [&slot, shown] {
                     if (shown->exit) shown->exit();
                     afterLeaving(slot, true);
                 }));
        } else if (noExit || noEnter) {
            showList(slot, false);
            openPending(slot, !noEnter && slot.enterIntoEmpty);
        } else {
            play(slot.leave, whileHosted(slot, [&slot] { afterLeaving(slot, slot.enterIntoEmpty); }));
        }
        return;
    }
    if (!shown) {
        if (slot.touches) slot.touches(true);
        runWaiting(slot);
        return;
    }
    // A second back while the child is already on its way out (a double tap) would play its
    // leaving and close it twice.
    if (slot.moving) return;
    slot.moving = true;
    play(shown->onExit, whileHosted(slot, [&slot, shown] {
             setShown(shown->this_, false);
             if (slot.childLeft) slot.childLeft();
             if (slot.closeBeforeEntry && shown->exit) shown->exit();
             after(slot, slot.returnDelay, whileHosted(slot, [&slot, shown] {
                       comeBack(slot, [&slot, shown] {
                           if (!slot.closeBeforeEntry && shown->exit) shown->exit();
                           if (slot.child == shown) slot.child = nullptr;
                       });
                   }));
         }));
}

void clear(Slot& slot) {
    ++slot.round;
    slot.moving = false;
    slot.pending = false;
    slot.waiting.clear();
    if (sceneManager::SubWidgetModule* shown = std::exchange(slot.child, nullptr); shown && shown->exit)
        shown->exit();
}

}  // namespace scene::kit
