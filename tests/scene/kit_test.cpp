// The screen kit: a popup written with it, its handlers, its checked lookups, a screen's timers
// and listeners, the nested sub-screen host, the effect builder and the record of a screen
// module's parts (lookups only while open, delayed steps and hooks that end with their opening,
// the back action, the root's end, the record right after its state was reset in place).
#include "scene/kit.h"
#include "scene/kit_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logic/event.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "toolFixture.h"

namespace kit = scene::kit;
namespace tool = scene::tool;
namespace backList = scene::backList;
namespace sceneManager = scene::sceneManager;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
using engine::NodePtr;

namespace {

class KitTest : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        ASSERT_TRUE(sceneManager::runningRoot());
        layout("kit_box", R"({"_type": "Layout", "name": "kit_box", "size": [640, 960],
            "children": [
              {"_type": "ImageView", "name": "layout", "anchor": [0, 0], "size": [640, 960]},
              {"_type": "ImageView", "name": "alert_bg", "position": [320, 480],
               "anchor": [0.5, 0.5], "size": [500, 300], "children": [
                 {"_type": "Button", "name": "ok", "position": [0, -100], "anchor": [0.5, 0.5],
                  "size": [200, 70]}]}]})");
    }
    void TearDown() override {
        kit::close(box);
        ToolFixture::TearDown();
    }
    kit::Popup box;
};
using kit_popup = KitTest;
using kit_handlers = KitTest;
using kit_life = KitTest;
using kit_subHost = KitTest;
using kit_slot = KitTest;

// Fake sub-screens that write each hook they run into one step list. A child made "closed-deaf"
// ignores its leaving while it has not been created, as a real screen's onExit does when its root
// is gone: whoever waits on that leaving waits for good.
struct FakeChildren {
    std::vector<std::string> steps;
    std::vector<std::unique_ptr<sceneManager::SubWidgetModule>> made;

    sceneManager::SubWidgetModule& child(const std::string& name, bool deafWhileClosed = false) {
        auto child = std::make_unique<sceneManager::SubWidgetModule>();
        sceneManager::SubWidgetModule* self = child.get();
        child->create = [this, self, name](const NodePtr& parent, const std::any& parentModule,
                                           const std::vector<std::any>& args) {
            const std::string* host = std::any_cast<std::string>(&parentModule);
            steps.push_back(name + " create(" + (host ? *host : "?") + ", " +
                            std::to_string(args.size()) + ")");
            const NodePtr root = engine::Node::create(engine::NodeKind::Node, name);
            if (parent) parent->addChild(root);
            self->this_ = root;
            return root;
        };
        child->onEnter = [this, name](std::function<void()> done) {
            steps.push_back(name + " enter");
            if (done) done();
        };
        child->onExit = [this, self, name, deafWhileClosed](std::function<void()> done) {
            if (deafWhileClosed && !self->this_) return;
            steps.push_back(name + " leave");
            if (done) done();
        };
        child->exit = [this, self, name] {
            steps.push_back(name + " exit");
            if (self->this_) self->this_->removeFromParent();
            self->this_.reset();
        };
        made.push_back(std::move(child));
        return *self;
    }
};


// A one-button popup with the kit: the record, the tree, open.
TEST_F(kit_popup, opensWithTheEntranceAndClosesByButtonBackKeyOrScene) {
    int oks = 0;
    box.layout = "tavo/kit_box";
    box.name = "kit_box";
    box.back = kit::closeOnBack(box);
    const auto onOk = kit::onRelease([&] {
        ++oks;
        kit::close(box);
    });
    const NodePtr root = kit::open(box, tool::WidgetDesc::root()
                                            .add("layout", tool::WidgetDesc::of("ImageView"))
                                            .add("alert_bg", tool::WidgetDesc::of("ImageView").add(
                                                                 "ok", tool::WidgetDesc::of("Button")
                                                                           .func(onOk))));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "kit_box");
    EXPECT_EQ(root->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), 32);
    EXPECT_EQ(backList::_list().size(), 1u);
    const ui::WidgetPtr dimmer = kit::need(box.widget, "layout");
    const ui::WidgetPtr panel = kit::need(box.widget, "alert_bg");
    EXPECT_TRUE(dimmer->isTouchEnabled()) << "nothing behind can be touched";
    EXPECT_EQ(panel->scaleY(), 0.1) << "squashed at the start of the entrance";
    advance(0.6);
    EXPECT_EQ(dimmer->opacity(), 150);
    EXPECT_EQ(panel->scaleY(), 1);
    ui::testing::tap(*kit::need(box.widget, "alert_bg/ok"));
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(kit::isOpen(box));
    EXPECT_TRUE(backList::_list().empty());

    kit::open(box, tool::WidgetDesc::root());
    backList::goBackScene();
    EXPECT_FALSE(kit::isOpen(box));
    kit::open(box, tool::WidgetDesc::root());
    sceneManager::change(sceneManager::SceneType::black);
    advance(0.6);
    EXPECT_FALSE(kit::isOpen(box)) << "the scene's end closes it";
    kit::close(box);  // twice is safe
}

TEST_F(kit_handlers, releaseOnlyTypedDataAndCheckedLookups) {
    std::vector<int> got;
    const auto handler = kit::onReleaseData<int>([&](const int& index) { got.push_back(index); });
    for (const char* event : {"pushDown", "move", "cancelUp", "releaseUp"})
        (*handler)(backList::TouchArgs{event, std::nullopt, nullptr, 7});
    EXPECT_EQ(got, std::vector<int>{7});
    {
        engine::CapturedLines printed;
        const NodePtr row = ui::Widget::create(engine::NodeKind::Button, "row3");
        (*handler)(backList::TouchArgs{"releaseUp", std::nullopt, row, std::string("seven")});
        EXPECT_EQ(got.size(), 1u) << "a mismatch runs nothing";
        ASSERT_EQ(printed.lines().size(), 1u);
        EXPECT_TRUE(printed.contains("\"row3\"")) << printed.joined();
        EXPECT_TRUE(printed.contains("_data")) << printed.joined();
    }
    box.layout = "tavo/kit_box";
    kit::open(box, tool::WidgetDesc::root().add("alert_bg", tool::WidgetDesc::of("ImageView").add(
                                                                "gone", tool::WidgetDesc::of("Label"))));
    engine::CapturedLines printed;
    EXPECT_TRUE(kit::need(box.widget, "alert_bg"));
    EXPECT_TRUE(kit::needAs<ui::ImageView>(box.widget, "alert_bg"));
    EXPECT_TRUE(printed.lines().empty());
    EXPECT_FALSE(kit::need(box.widget, "alert_bg/nothing"));
    EXPECT_TRUE(printed.contains("alert_bg/nothing"));
    EXPECT_FALSE(kit::need(box.widget, "alert_bg/gone"));
    EXPECT_TRUE(printed.contains("alert_bg/gone"));
    EXPECT_FALSE(kit::needAs<ui::Button>(box.widget, "alert_bg"));
    EXPECT_TRUE(printed.contains("ImageView"));
    // Direct children only for findChild; findDescendant looks at every depth.
    const NodePtr root = box.root;
    const ui::WidgetPtr layoutRoot = kit::need(box.widget, "alert_bg");
    EXPECT_FALSE(tool::findChild(layoutRoot->parent()->shared_from_this(), "ok", "Button"));
    EXPECT_EQ(kit::findDescendant(root, "ok", "Button"), kit::need(box.widget, "alert_bg")->childByName("ok"));
}

TEST_F(kit_life, timersStopWithTheScreenAndExitClearsTimersAndListeners) {
    const NodePtr screen = engine::Node::create(engine::NodeKind::Node, "screen");
    sceneManager::runningRoot()->addChild(screen);
    kit::ScreenLife life;
    life.attach(screen);
    int fired = 0, ticks = 0, heard = 0;
    life.once([&] { ++fired; }, 0.3);
    life.every([&](double) { ++ticks; }, 0.1);
    life.listen("kitEvent", [&](const std::vector<Json>&) { ++heard; });
    advance(0.15);
    EXPECT_GT(ticks, 0);
    logic::event::pushEvent("kitEvent");
    EXPECT_EQ(heard, 1);
    screen->removeFromParent();  // the screen closed before its exit ran
    const int ticked = ticks;
    advance(0.5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ticks, ticked);
    life.exit();
    EXPECT_EQ(life.timers.size(), 0u);
    logic::event::pushEvent("kitEvent");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(logic::event::listenerCount("kitEvent"), 0u);
    life.exit();  // twice is safe
}

// A host with a child: each step of the nested sequence in order.
TEST_F(kit_subHost, openAndCloseFollowTheNestedSequence) {
    std::vector<std::string> steps;
    const NodePtr hostRoot = engine::Node::create(engine::NodeKind::Node, "host");
    sceneManager::runningRoot()->addChild(hostRoot);
    kit::SubHost host;
    host.parent = sceneManager::runningRoot();
    host.hostModule = std::string("the host");
    host.hostRoot = [hostRoot] { return hostRoot; };
    host.setTouchEnabled = [&](bool on) { steps.push_back(on ? "host touch on" : "host touch off"); };
    host.onEnter = [&](std::function<void()> done) { steps.push_back("host enter"); done(); };
    host.onExit = [&](std::function<void()> done) { steps.push_back("host exit"); done(); };
    auto makeChild = [&](const std::string& name) {
        sceneManager::SubWidgetModule child;
        child.create = [&steps, name](const NodePtr& parent, const std::any& parentModule,
                                      const std::vector<std::any>& args) {
            steps.push_back(name + " create(" + std::any_cast<std::string>(parentModule) + ", " +
                            std::to_string(args.size()) + ")");
            const NodePtr root = engine::Node::create(engine::NodeKind::Node, name);
            parent->addChild(root);
            return root;
        };
        child.onEnter = [&steps, name](std::function<void()> done) {
            steps.push_back(name + " enter");
            if (done) done();
        };
        child.onExit = [&steps, name](std::function<void()> done) {
            steps.push_back(name + " exit anim");
            if (done) done();
        };
        child.exit = [&steps, name] { steps.push_back(name + " exit"); };
        return child;
    };
    sceneManager::SubWidgetModule first = makeChild("first"), second = makeChild("second");
    kit::openSub(host, first, {1, 2});
    EXPECT_FALSE(hostRoot->isVisible());
    EXPECT_EQ(steps, (std::vector<std::string>{"host touch off", "host exit"})) << "built next frame";
    frames(1);
    EXPECT_EQ(steps.back(), "first enter");
    steps.clear();
    kit::openSub(host, second);
    frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"host touch off", "first exit anim", "first exit",
                                               "host exit", "second create(the host, 0)",
                                               "second enter"}));
    steps.clear();
    kit::closeSub(host);
    EXPECT_EQ(steps, (std::vector<std::string>{"second exit anim", "host enter", "second exit",
                                               "host touch on"}));
    EXPECT_TRUE(hostRoot->isVisible());
    EXPECT_EQ(host.subWidget, nullptr);
}

// A child that is replaced or closed before its first frame was never built: its leaving is not
// waited for (a closed screen's onExit does not call back), so the next child is built and the
// host comes back.
TEST_F(kit_subHost, aChildNotYetBuiltIsNotWaitedFor) {
    FakeChildren fake;
    const NodePtr hostRoot = engine::Node::create(engine::NodeKind::Node, "host");
    sceneManager::runningRoot()->addChild(hostRoot);
    kit::SubHost host;
    host.parent = sceneManager::runningRoot();
    host.hostModule = std::string("host");
    host.hostRoot = [hostRoot] { return hostRoot; };
    bool touches = true;
    host.setTouchEnabled = [&](bool on) { touches = on; };
    sceneManager::SubWidgetModule& first = fake.child("first", true);
    sceneManager::SubWidgetModule& second = fake.child("second", true);

    kit::openSub(host, first);
    kit::openSub(host, second);  // before the frame that builds first
    frames(2);
    EXPECT_EQ(fake.steps, (std::vector<std::string>{"second create(host, 0)", "second enter"}));
    EXPECT_EQ(host.subWidget, &second);

    fake.steps.clear();
    kit::closeSub(host);
    kit::openSub(host, first);
    kit::closeSub(host);  // before the frame that builds first
    frames(2);
    EXPECT_EQ(fake.steps, (std::vector<std::string>{"second leave", "second exit"}));
    EXPECT_EQ(host.subWidget, nullptr);
    EXPECT_TRUE(hostRoot->isVisible());
    EXPECT_TRUE(touches);
}

// The slot's five cases, each from its starting state, in the order the steps run: the list's
// leave/hide/show/entry, the frames between, the child's create (host, argument count), entry,
// leaving and close, the continuation.
struct SlotCase {
    const char* name;
    bool startFull;       // "old" in the slot, made and entered
    bool fillsModule;     // "new" or nothing
    bool noExit, noEnter;
    std::vector<std::string> atOnce, afterFrame;
};

// A slot whose list steps, touches and return are written down as they run.
void recordingSlot(kit::Slot& slot, FakeChildren& fake, const NodePtr& list) {
    slot.parent = sceneManager::runningRoot();
    slot.hostModule = std::string("host");
    slot.args = {std::any(false), std::any(0.0)};
    slot.leave = [&fake](std::function<void()> done) {
        fake.steps.push_back("list leave");
        done();
    };
    slot.enter = [&fake](std::function<void()> done) {
        fake.steps.push_back("list enter");
        done();
        done();  // an entrance that calls back once a part: the first ends the child
    };
    slot.showList = [&fake, list](bool shown) {
        fake.steps.push_back(shown ? "list show" : "list hide");
        list->setVisible(shown);
    };
    slot.touches = [&fake](bool on) { fake.steps.push_back(on ? "touches on" : "touches off"); };
    slot.returned = [&fake] { fake.steps.push_back("returned"); };
}

// A recording slot over a list on the running scene, with the children "old" and "new".
struct SlotRig {
    FakeChildren fake;
    NodePtr list = engine::Node::create(engine::NodeKind::Node, "list");
    kit::Slot slot;
    sceneManager::SubWidgetModule& old;
    sceneManager::SubWidgetModule& next;

    SlotRig() : old(fake.child("old")), next(fake.child("new")) {
        sceneManager::runningRoot()->addChild(list);
        recordingSlot(slot, fake, list);
    }
    ~SlotRig() {
        kit::clear(slot);
        list->removeFromParent();
    }
    // Starts full: "old" made and entered, its steps forgotten.
    void startFull() {
        kit::fill(slot, &old, true);
        fake.steps.clear();
    }
};

TEST_F(kit_slot, theFiveCasesRunTheirStepsInOrder) {
    const std::vector<SlotCase> cases = {
        {"module while full", true, true, false, false,
         {"touches off", "old leave", "old exit", "list hide"},
         {"new create(host, 2)", "continuation", "new enter"}},
        {"module into empty", false, true, false, false,
         {"touches off", "list leave", "list hide"},
         {"new create(host, 2)", "continuation", "new enter"}},
        {"module into empty, noExit", false, true, true, false,
         {"touches off", "list hide", "new create(host, 2)", "continuation", "new enter"},
         {}},
        {"module into empty, noEnter", false, true, false, true,
         {"touches off", "list hide", "new create(host, 2)", "continuation"},
         {}},
        {"nothing while full", true, false, false, false,
         {"old leave"},
         {"list show", "list enter", "old exit", "touches on", "returned", "continuation"}},
        {"nothing while empty", false, false, false, false,
         {"touches on", "continuation"},
         {}},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        SlotRig rig;
        if (c.startFull) rig.startFull();
        kit::fill(rig.slot, c.fillsModule ? &rig.next : nullptr, c.noExit, c.noEnter,
                  [&rig] { rig.fake.steps.push_back("continuation"); });
        EXPECT_EQ(rig.fake.steps, c.atOnce);
        rig.fake.steps.clear();
        frames(1);
        EXPECT_EQ(rig.fake.steps, c.afterFrame);
        frames(2);
        EXPECT_EQ(rig.slot.child, c.fillsModule ? &rig.next : nullptr);
        EXPECT_FALSE(rig.slot.moving);
        EXPECT_EQ(rig.list->isVisible(), !c.fillsModule);
        if (c.startFull) {
            EXPECT_FALSE(rig.old.this_) << "the old child is closed";
        }
    }
}

// What the hosts set apart from the five cases: a swap without the old child's leaving and at
// once, a child that takes the empty slot without its entrance, a step when a returning child
// has left, and a second return while the first runs (a double tap on back).
TEST_F(kit_slot, theHostsOptionsChangeTheirCase) {
    struct Case {
        const char* name;
        std::function<void(kit::Slot& slot)> options;
        bool startFull, fillsModule, twice;
        std::vector<std::string> atOnce, afterFrame;
    };
    const std::vector<Case> cases = {
        {"swapAtOnce", [](kit::Slot& slot) { slot.swapAtOnce = true; }, true, true, false,
         {"touches off", "old exit", "list hide", "new create(host, 2)", "new enter"},
         {}},
        {"enterIntoEmpty off", [](kit::Slot& slot) { slot.enterIntoEmpty = false; }, false, true,
         false,
         {"touches off", "list leave", "list hide"},
         {"new create(host, 2)"}},
        {"childLeft", nullptr, true, false, false,
         {"old leave", "child left"},
         {"list show", "list enter", "old exit", "touches on", "returned"}},
        {"a second return", nullptr, true, false, true,
         {"old leave", "child left"},
         {"list show", "list enter", "old exit", "touches on", "returned"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotRig rig;
        rig.slot.childLeft = [&rig] { rig.fake.steps.push_back("child left"); };
        if (c.options) c.options(rig.slot);
        if (c.startFull) rig.startFull();
        kit::fill(rig.slot, c.fillsModule ? &rig.next : nullptr);
        if (c.twice) kit::fill(rig.slot, nullptr);
        EXPECT_EQ(rig.fake.steps, c.atOnce);
        rig.fake.steps.clear();
        frames(2);
        EXPECT_EQ(rig.fake.steps, c.afterFrame);
        EXPECT_EQ(rig.slot.child, c.fillsModule ? &rig.next : nullptr);
        EXPECT_FALSE(rig.slot.moving);
    }
}

// The host's exit drops what is pending: a child whose frame has not come is never made, one
// returning is closed at once and its late steps do nothing.
TEST_F(kit_slot, clearDropsPendingSteps) {
    FakeChildren fake;
    kit::Slot slot;
    slot.parent = sceneManager::runningRoot();
    slot.hostModule = std::string("host");
    int listShown = 0;
    slot.showList = [&](bool shown) { listShown += shown ? 1 : 0; };
    sceneManager::SubWidgetModule& child = fake.child("child");
    kit::fill(slot, &child);
    kit::clear(slot);
    frames(2);
    EXPECT_EQ(fake.steps, (std::vector<std::string>{"child exit"})) << "closed, never made";
    EXPECT_EQ(slot.child, nullptr);

    fake.steps.clear();
    kit::fill(slot, &child);
    frames(1);
    std::function<void()> pendingEntry;
    slot.enter = [&](std::function<void()> done) { pendingEntry = std::move(done); };
    kit::fill(slot, nullptr);
    frames(1);
    ASSERT_TRUE(pendingEntry);
    kit::clear(slot);
    fake.steps.clear();
    pendingEntry();  // the list's entry ends after the host closed
    EXPECT_TRUE(fake.steps.empty());
    EXPECT_EQ(listShown, 1);
}

// In one expression, and the warnings-as-errors build takes it.
TEST(kit_effect, theBuilderFillsTheParameterInOneExpression) {
    const tool::effectParam param = kit::effect().time(0.1).scale(1, 1.3).easeOut().by(5, -5);
    EXPECT_EQ(param.time, 0.1);
    EXPECT_EQ(param.scaleX, 1);
    EXPECT_EQ(param.scaleY, 1.3);
    EXPECT_TRUE(param.easeOut);
    EXPECT_TRUE(param.sabs);
    EXPECT_EQ(param.x, 5);
    EXPECT_FALSE(param.opacity);
}

// ---- The record of a screen module's parts ------------------------------------------------------

// A screen module's state as the screens keep it, and the record beside it.
struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
};
State& state() {
    static State s;
    return s;
}
std::vector<std::string>& backEvents() {
    static std::vector<std::string> events;
    return events;
}
void onBack(const std::string& event) { backEvents().push_back(event); }
kit::Screen& parts() {
    static kit::Screen record(state().this_, state().widget, kit::withEvent(onBack));
    return record;
}

// The record's fixture: a running scene with the box's layout; each test ends with the screen
// closed and its state empty.
class kit_screen : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        backEvents().clear();
    }
    void TearDown() override {
        parts().life.exit();
        parts().dropRoot();
        backList::removeList(parts().back);
        state() = State{};
        KitTest::TearDown();
    }
    // An opening: a new root and tree, as a screen's create makes them.
    static void open() {
        state().widget = tool::WidgetDesc::root().add(
            "alert_bg", tool::WidgetDesc::of("ImageView").add("ok", tool::WidgetDesc::of("Button")));
        state().this_ = tool::loadWidget("kit_box", state().widget, sceneManager::runningRoot());
        parts().life.attach(state().this_);
    }
};

TEST_F(kit_screen, lookupsAnswerOnlyWhileOpenAndTheRootsEndUnbindsTheTree) {
    {
        engine::CapturedLines printed;
        EXPECT_EQ(parts().at("alert_bg/ok"), nullptr);
        EXPECT_TRUE(printed.lines().empty()) << "closed: no lookup, nothing printed";
    }
    open();
    const NodePtr root = state().this_;
    ASSERT_NE(parts().at("alert_bg/ok"), nullptr);
    {
        engine::CapturedLines printed;
        EXPECT_EQ(parts().at("nowhere"), nullptr);
        EXPECT_TRUE(printed.contains("nowhere")) << "a wrong path is printed";
    }
    parts().dropRoot();
    EXPECT_EQ(state().this_, nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(kit::need(state().widget, "alert_bg/ok"), nullptr) << "the tree is unbound";
    parts().dropRoot();  // closed: only the unbinding again
}

TEST_F(kit_screen, aDelayedStepRunsOnlyWithinItsOpening) {
    struct Case {
        const char* what;
        void (*between)();  // what happens after the step was made
        bool runs;
    };
    const std::vector<Case> cases = {
        {"the same opening", [] {}, true},
        {"closed", [] { parts().dropRoot(); }, false},
        {"closed and opened again", [] { parts().dropRoot(); open(); }, false},
        {"the state reset in place, then a new opening",
         [] {
             parts().dropRoot();
             state() = State{};
             open();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        int ran = 0;
        const std::function<void()> step = parts().whileOpen([&ran] { ++ran; });
        c.between();
        step();
        EXPECT_EQ(ran, c.runs ? 1 : 0);
        EXPECT_EQ(parts().at("alert_bg/ok") != nullptr, state().this_ != nullptr)
            << "the record follows the state's root";
        parts().whileOpen({})();  // an empty step is no call
        parts().dropRoot();
    }
}

TEST_F(kit_screen, aClosedScreensHooksOnlyGoOnAndALeavingEndsHiddenWithinItsOpening) {
    int went = 0;
    EXPECT_TRUE(parts().passIfClosed([&went] { ++went; }));
    EXPECT_EQ(went, 1);
    EXPECT_TRUE(parts().passIfClosed({}));
    open();
    EXPECT_FALSE(parts().passIfClosed([&went] { ++went; }));
    EXPECT_EQ(went, 1) << "open: the hook does its work itself";
    const std::function<void()> done = parts().hideThen([&went] {
        ++went;
        EXPECT_FALSE(state().this_->isVisible()) << "hidden before the continuation";
    });
    done();
    EXPECT_EQ(went, 2);
    state().this_->setVisible(true);
    const std::function<void()> late = parts().hideThen([&went] { ++went; });
    parts().dropRoot();
    late();
    EXPECT_EQ(went, 2) << "a leaving that ends after the close does nothing";
}

TEST_F(kit_screen, theBackActionHandsTheEventOnAndIsFoundOnTheStack) {
    EXPECT_FALSE(parts().backOnStack());
    backList::setBackScene(parts().back);
    EXPECT_TRUE(parts().backOnStack());
    for (const char* event : {"pushDown", "releaseUp"}) {
        backList::TouchArgs args;
        args.event = event;
        (*parts().back)(args);
    }
    EXPECT_EQ(backEvents(), (std::vector<std::string>{"pushDown", "releaseUp"}));
    backList::removeList(parts().back);
    EXPECT_FALSE(parts().backOnStack());
}

TEST_F(kit_screen, anOpeningLoadsTheRootForItsModuleShowsOnEntryAndOffersItsBackOnce) {
    sceneManager::SubWidgetModule module;
    int went = 0;
    EXPECT_FALSE(parts().showIfOpen([&went] { ++went; }));
    EXPECT_EQ(went, 1) << "closed: the entrance only goes on";
    const NodePtr root = parts().load(
        "kit_box", tool::WidgetDesc::root().add("alert_bg", tool::WidgetDesc::of("ImageView")),
        sceneManager::runningRoot(), module);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(state().this_, root);
    EXPECT_EQ(module.this_, root);
    EXPECT_NE(parts().at("alert_bg"), nullptr) << "the new tree is bound";
    root->setVisible(false);
    EXPECT_TRUE(parts().showIfOpen([&went] { ++went; }));
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(went, 1) << "open: the entrance does its work itself";
    parts().offerBack();
    parts().offerBack();
    EXPECT_EQ(backList::_list().size(), 1u) << "a reopening keeps one entry";
}

// A module that keeps its root, over a create of either form.
NodePtr rootedCreate(const NodePtr& parent) {
    const NodePtr node = engine::Node::create(engine::NodeKind::Node, "rooted");
    parent->addChild(node);
    return node;
}
NodePtr rootedCreateWithHost(const NodePtr& parent, const std::any& host) {
    return std::any_cast<int>(&host) ? rootedCreate(parent) : nullptr;
}
int& rootedExits() {
    static int n = 0;
    return n;
}
void rootedStep(std::function<void()> func) {
    if (func) func();
}
void rootedExit() { ++rootedExits(); }

TEST_F(kit_screen, aRootedModuleKeepsTheRootItsCreateAnsweredUntilItsExit) {
    sceneManager::SubWidgetModule* modules[] = {
        &kit::rootedModuleOf<rootedCreate, rootedStep, rootedStep, rootedExit>(),
        &kit::rootedModuleOf<rootedCreateWithHost, rootedStep, rootedStep, rootedExit>()};
    for (sceneManager::SubWidgetModule* module : modules) {
        const int exits = rootedExits();
        const NodePtr made = module->create(sceneManager::runningRoot(), std::any(1), {});
        ASSERT_NE(made, nullptr) << "the host module reaches a create that takes it";
        EXPECT_EQ(module->this_, made);
        module->exit();
        EXPECT_EQ(rootedExits(), exits + 1);
        EXPECT_EQ(module->this_, nullptr);
        made->removeFromParent();
    }
}

}  // namespace
