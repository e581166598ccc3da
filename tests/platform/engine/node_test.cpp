/*
 * Pins down how nodes form a tree, how they look through their parents, and which events they
 * hear. Most tests build small trees by hand and read the result straight away; the event tests
 * first put a scene on stage through the Director, because nodes off stage hear nothing. Handlers
 * there write to one shared log, and the order of its entries is what is checked. Parents own
 * their children through shared pointers, so several tests hold a node themselves to look at it
 * after its removal.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "support/fresh_platform.h"

namespace {

namespace act = platform::engine::action;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;
using platform::engine::Rect;

// Lists the direct children in the order the parent keeps them, which is the draw order from back
// to front.
std::vector<std::string> names(const Node& parent) {
    std::vector<std::string> list;
    for (const NodePtr& child : parent.children()) list.push_back(child->name());
    return list;
}

class node_tree : public support::FreshPlatform {};

// Children are added out of order on purpose: z decides first, and "first" and "second", both at
// 0, keep the order they came in.
TEST_F(node_tree, childrenAreInDrawOrderByZThenArrival) {
    const NodePtr parent = Node::create();
    parent->addChild(Node::create(), 2, "top");
    parent->addChild(Node::create(), 0, "first");
    parent->addChild(Node::create(), -1, "back");
    parent->addChild(Node::create(), 0, "second");
    EXPECT_EQ(names(*parent), (std::vector<std::string>{"back", "first", "second", "top"}));
    // A new z counts as a new arrival: it goes after the others of that z.
    parent->childByName("first")->setLocalZOrder(0);
    EXPECT_EQ(names(*parent), (std::vector<std::string>{"back", "second", "first", "top"}));
    parent->childByName("back")->setLocalZOrder(5);
    EXPECT_EQ(names(*parent), (std::vector<std::string>{"second", "first", "top", "back"}));
    // Moving a sibling leaves this node's own z alone.
    EXPECT_EQ(parent->childByName("top")->localZOrder(), 2);
    EXPECT_EQ(parent->childByName("none"), nullptr);
}

// Each refusal returns false, prints its own line and leaves the tree as it was.
TEST_F(node_tree, addChildRefusesWhatWouldBreakTheTree) {
    const NodePtr root = Node::create(NodeKind::Node, "root");
    const NodePtr child = Node::create(NodeKind::Sprite, "child");
    ASSERT_TRUE(root->addChild(child));
    const NodePtr other = Node::create();
    // Starts after the valid addChild, so the captured lines belong to the refusals.
    platform::engine::CapturedLines printed;
    EXPECT_FALSE(other->addChild(child));
    // Adding the root under its own child would close a loop, and with shared pointers the two
    // would then keep each other alive.
    EXPECT_FALSE(child->addChild(root));
    const NodePtr lone = Node::create(NodeKind::Sprite, "lone");
    EXPECT_FALSE(lone->addChild(lone));
    EXPECT_FALSE(root->addChild(nullptr));
    const NodePtr scene = Node::create(NodeKind::Scene, "scene");
    // Makes the scene the running one; a scene on stage must not become part of another tree.
    Director::instance().replaceScene(scene);
    EXPECT_FALSE(root->addChild(scene));
    // The lines come in the order of the calls above and name the offending node by kind and name.
    EXPECT_EQ(printed.lines(),
              (std::vector<std::string>{
                  "addChild refused: Sprite \"child\" already has a parent",
                  "addChild refused: Node \"root\" would contain itself",
                  "addChild refused: Sprite \"lone\" would contain itself",
                  "addChild refused: no child given to Node \"root\"",
                  "addChild refused: Scene \"scene\" is a running scene",
              }));
    EXPECT_EQ(child->parent(), root.get());
    EXPECT_TRUE(other->children().empty());
}

TEST_F(node_tree, parentOwnsItsChildrenAndRemovalGivesThemBack) {
    NodePtr parent = Node::create();
    // Weak, so that the test can see when the node dies without keeping it alive.
    std::weak_ptr<Node> child;
    {
        // The local pointer ends with this block; from then on the parent alone holds the child.
        const NodePtr made = Node::create();
        parent->addChild(made, 0, "a");
        child = made;
    }
    EXPECT_FALSE(child.expired());
    const NodePtr kept = Node::create();
    parent->addChild(kept);
    // The parent gave up the last shared pointer, so the node is destroyed by the removal.
    parent->childByName("a")->removeFromParent();
    EXPECT_TRUE(child.expired());
    // The second child outlives its parent because the test holds it, and its parent link must
    // then be null and not point at a dead node.
    parent.reset();
    EXPECT_EQ(kept->parent(), nullptr);
    // A removed node can be added again elsewhere.
    EXPECT_TRUE(Node::create()->addChild(kept));
}

// Each kind is listed with its answer, so a change to the rule shows up by the name of the kind.
TEST_F(node_tree, plainKindsAreTheOnesTheToolkitMovesByPosition) {
    const std::vector<std::pair<NodeKind, bool>> cases = {
        {NodeKind::Node, true},       {NodeKind::ColorLayer, true},
        {NodeKind::Scene, true},      {NodeKind::Sprite, true},
        {NodeKind::Armature, true},   {NodeKind::EditBox, true},
        {NodeKind::ParticleSystem, true}, {NodeKind::TouchGroup, true},
        {NodeKind::Widget, false},    {NodeKind::Layout, false},
        {NodeKind::Button, false},    {NodeKind::Label, false},
        {NodeKind::ImageView, false}, {NodeKind::LabelAtlas, false},
        {NodeKind::LoadingBar, false}, {NodeKind::ScrollView, false},
        {NodeKind::ListView, false},  {NodeKind::PageView, false},
        {NodeKind::CheckBox, false},  {NodeKind::Slider, false},
    };
    for (const auto& [kind, plain] : cases) {
        SCOPED_TRACE(platform::engine::kindName(kind));
        EXPECT_EQ(Node::create(kind)->isPlainNode(), plain);
    }
}

TEST_F(node_tree, userDataHoldsNamedMarkers) {
    const NodePtr node = Node::create();
    // Stored as an int, and the type is part of the lookup: asking for a double gives null, with
    // no conversion.
    node->setUserData("slot", 12);
    node->setUserData("tag", std::string("hero"));
    ASSERT_NE(node->userDataAs<int>("slot"), nullptr);
    EXPECT_EQ(*node->userDataAs<int>("slot"), 12);
    EXPECT_EQ(node->userDataAs<double>("slot"), nullptr);  // another type reads nothing
    EXPECT_EQ(*node->userDataAs<std::string>("tag"), "hero");
    node->removeUserData("slot");
    EXPECT_EQ(node->userData("slot"), nullptr);
}

class node_look : public support::FreshPlatform {};

// Turns a rectangle into text with two decimals, which hides the rounding left by sine and cosine.
// Adding 0.0 turns a negative zero into a plain one, which would otherwise print as "-0.00".
std::string bounds(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f,%.2f,%.2f,%.2f)", r.x + 0.0, r.y + 0.0, r.width + 0.0,
                  r.height + 0.0);
    return text;
}

TEST_F(node_look, worldBoundsFollowTheChainOfTransforms) {
    struct Case {
        const char* name;
        std::function<void(Node& parent, Node& child)> set;
        std::string expected;  // the child's world bounds
    };
    // The child is 100 x 50 with its anchor at the lower left corner unless a case moves it.
    // Mirroring swings it to x -100 to 0. Turned 90 degrees clockwise, its width points down,
    // giving y -100 to 0 and a box of 50 x 100. A skew of 45 degrees shifts the top edge by 50 x
    // tan 45 = 50, so the box grows to 150 wide.
    const std::vector<Case> cases = {
        {"position and size", [](Node&, Node& c) { c.setPosition(10, 20); }, "(10.00,20.00,100.00,50.00)"},
        {"centre anchor",
         [](Node&, Node& c) {
             // The anchor point lands on the position: 10 - 50 = -40 and 20 - 25 = -5.
             c.setPosition(10, 20);
             c.setAnchorPoint(0.5, 0.5);
         },
         "(-40.00,-5.00,100.00,50.00)"},
        {"scaled", [](Node&, Node& c) { c.setScale(2, 0.5); }, "(0.00,0.00,200.00,25.00)"},
        {"mirrored", [](Node&, Node& c) { c.setScale(-1, 1); }, "(-100.00,0.00,100.00,50.00)"},
        {"rotated clockwise", [](Node&, Node& c) { c.setRotation(90); }, "(0.00,-100.00,50.00,100.00)"},
        {"skewed", [](Node&, Node& c) { c.setSkew(45, 0); }, "(0.00,0.00,150.00,50.00)"},
        {"inside a moved and scaled parent",
         [](Node& p, Node& c) {
             // The parent's scale acts on the child's position as well as its size: 100 + 10 x 0.5
             // = 105, 200 + 20 x 0.5 = 210, and the size halves to 50 x 25.
             p.setPosition(100, 200);
             p.setScale(0.5);
             c.setPosition(10, 20);
         },
         "(105.00,210.00,50.00,25.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pair for each case, so no transform carries over from the one before.
        const NodePtr parent = Node::create();
        const NodePtr child = Node::create();
        child->setContentSize(100, 50);
        parent->addChild(child);
        c.set(*parent, *child);
        EXPECT_EQ(bounds(child->worldBounds()), c.expected);
    }
}

TEST_F(node_look, displayedOpacityMultipliesTheChain) {
    const NodePtr root = Node::create();
    const NodePtr middle = Node::create();
    const NodePtr leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    // 127.5 of 255 is a half and 51 of 255 is a fifth, so a full leaf displays 255 x 0.5 x 0.2 =
    // 25.5. A node's own opacity stays what was set; the product appears in the displayed value.
    root->setOpacity(127.5);
    middle->setOpacity(51);
    leaf->setOpacity(300);  // clamped
    EXPECT_EQ(leaf->opacity(), 255);
    EXPECT_DOUBLE_EQ(leaf->displayedOpacity(), 25.5);
    EXPECT_DOUBLE_EQ(root->displayedOpacity(), 127.5);
}

class node_events : public support::FreshPlatform {
protected:
    // Shared by the handlers of a test's nodes, as "name:event" entries in the order they fire.
    std::vector<std::string> log;
    // The handler copies the name but refers to the fixture for the log, so it may fire only while
    // the fixture lives.
    NodePtr make(const std::string& name) {
        NodePtr node = Node::create(NodeKind::Node, name);
        node->setEventHandler([this, name](const std::string& event) { log.push_back(name + ":" + event); });
        return node;
    }
    // Puts the scene on stage without a transition and runs one frame so that its own events are
    // over, then empties the log for the test proper.
    void runScene(const NodePtr& scene) {
        Director::instance().replaceScene(scene, 0);
        frames(1);
        log.clear();
    }
};

// Enter goes through the whole subtree, depth first, before the first finish event goes out. A
// node hearing the finish can therefore count on the whole subtree having entered.
TEST_F(node_events, subtreeAddedToARunningTreeGetsEnterAndFinishParentFirst) {
    const NodePtr scene = make("scene");
    runScene(scene);
    const NodePtr panel = make("panel");
    panel->addChild(make("a"));
    panel->addChild(make("b"));
    // Added after "b" but one level down, so it is heard straight after its parent "a".
    panel->childByName("a")->addChild(make("a1"));
    scene->addChild(panel);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "a:enter", "a1:enter", "b:enter",
                                             "panel:enterTransitionFinish",
                                             "a:enterTransitionFinish",
                                             "a1:enterTransitionFinish",
                                             "b:enterTransitionFinish"}));
    EXPECT_TRUE(panel->childByName("a")->childByName("a1")->isRunning());
    log.clear();
    // Exit also goes parent first. The test still holds the panel and can ask it afterwards.
    panel->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"panel:exit", "a:exit", "a1:exit", "b:exit"}));
    EXPECT_FALSE(panel->isRunning());
}

TEST_F(node_events, treeOffStageGetsNoEvents) {
    const NodePtr loose = make("loose");
    loose->addChild(make("child"));
    // Removal off stage sends no exit, since the node never entered.
    loose->childByName("child")->removeFromParent();
    EXPECT_TRUE(log.empty());
}

// The children are changed while enter is being delivered. The removed one must hear nothing; the
// added one must hear each event once.
TEST_F(node_events, handlerMayChangeTheTreeDuringItsEvent) {
    const NodePtr scene = make("scene");
    runScene(scene);
    const NodePtr panel = Node::create(NodeKind::Node, "panel");
    const NodePtr doomed = make("doomed");
    panel->addChild(doomed);
    panel->setEventHandler([&](const std::string& event) {
        log.push_back("panel:" + event);
        if (event == "enter") {
            doomed->removeFromParent();
            // The panel is already running at this point, so the new child gets both of its events
            // at once, before the panel's own finish event.
            panel->addChild(make("late"));
        }
    });
    scene->addChild(panel);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "late:enter",
                                             "late:enterTransitionFinish",
                                             "panel:enterTransitionFinish"}));
}

// The exception must not escape from addChild or cut the delivery short: the child below the
// failing node still hears both events.
TEST_F(node_events, throwingHandlerReachesTheErrorHookAndTheOthersStillHearIt) {
    std::vector<std::string> errors;
    platform::engine::setErrorHook([&](const std::string& message) { errors.push_back(message); });
    const NodePtr scene = make("scene");
    runScene(scene);
    const NodePtr bad = Node::create();
    bad->setEventHandler([](const std::string&) { throw std::runtime_error("handler failed"); });
    bad->addChild(make("child"));
    scene->addChild(bad);
    // Two entries because the handler throws on enter and again on the finish event.
    EXPECT_EQ(errors, (std::vector<std::string>{"handler failed", "handler failed"}));
    EXPECT_EQ(log, (std::vector<std::string>{"child:enter", "child:enterTransitionFinish"}));
}

}  // namespace
