/*
 * Exercises the scene tool helpers on a small widget tree: binding a layout to a description,
 * cloning a bound row, writing texts, switching touch and letting references go, plus star
 * strings, press sounds, label styles and a colour layer. Tests that need widgets build a fresh
 * WidgetDesc with screenDesc() and pass it to loadWidget(), which fills in the obj and shadow of
 * its entries, so paths such as row/name lead to live widgets. A label with a shadowed style
 * becomes a pair, an outer widget in the row and an inner one as its child, and several tests rest
 * on that pairing.
 */
#include <gtest/gtest.h>

#include "scene/color.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "scene/tool.h"
#include "toolFixture.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using tool::WidgetDesc;

namespace {

// A list screen: a template row holding a name label and a buy button.
constexpr const char* kList = R"({
  "_type": "Layout", "name": "root", "size": [640, 960],
  "children": [
    {"_type": "Layout", "name": "row", "size": [600, 100],
     "children": [
       {"_type": "Label", "name": "name", "text": "template", "fontSize": 20},
       {"_type": "Button", "name": "buy", "size": [80, 40]}
     ]}
  ]})";

// gtest builds a new fixture object for each test, so clicks starts at 0 every time.
class tool_ops : public support::ToolFixture {
protected:
    // The handler captures the fixture itself, so it may only fire while the test object is alive.
    void SetUp() override {
        ToolFixture::SetUp();
        // The layout is stored under its bare name here, and the tests load it as tavo/list.
        layout("list", kList);
        clicked = scene::backList::makeHandler([this](const scene::backList::TouchArgs&) { ++clicks; });
    }
    // The row's label takes a copy of a style.
    WidgetDesc screenDesc() const {
        // The keys have to match the names in kList, since these tie a description entry to its
        // widget. The button entry uses clicked, so this may only be called once SetUp() has
        // filled it.
        return WidgetDesc::root().add("row", WidgetDesc::of("Layout")
                                                 .add("name", color::alertBtnTextColor())
                                                 .add("buy", WidgetDesc::of("Button").func(clicked)));
    }
    int clicks = 0;
    scene::backList::backHandler clicked;
};

// The first number gives the ones and the limit pads with zeros: 3 with limit 5 gives 11100, 0
// with limit 2 gives 00. A limit below the count does not cut it, so 2 with limit 1 stays 11.
TEST_F(tool_ops, getStarStr) {
    struct Case {
        int star;
        std::optional<int> limit;
        const char* stars;
    };
    const Case cases[] = {{3, 5, "11100"}, {5, std::nullopt, "11111"}, {2, 1, "11"}, {0, 2, "00"}};
    for (const Case& c : cases) EXPECT_EQ(tool::getStarStr(c.star, c.limit), c.stars);
}

// A bound row cloned and bound through a copy of its description: the copy's widgets are the
// clone's, handlers are shared, the template's tree and the style are as they were, and the row's
// shadow pair is taken as it stands instead of being shadowed again.
TEST_F(tool_ops, aClonedRowIsBoundThroughACopy) {
    WidgetDesc screen = screenDesc();
    tool::loadWidget("tavo/list", screen);
    // The template's widgets are remembered before the clone is bound, to prove afterwards that
    // the original description still points at them.
    const ui::WidgetPtr templateRow = screen.at("row")->obj;
    const ui::WidgetPtr templateName = screen.at("row/name")->obj;
    // The clone is taken after loadWidget(), so its name label is already an outer and an inner
    // widget. Binding must recognise the pair rather than wrap it again.
    const ui::WidgetPtr clone = templateRow->clone();

    // The row entry is copied by value, so setting _ignore leaves the screen's own entry alone.
    // The row itself then gets no obj in the result, while its children are bound to the clone's
    // widgets.
    WidgetDesc rowDesc = *screen.at("row");
    rowDesc._ignore = true;
    const WidgetDesc copy = tool::loadWidgetForClone(rowDesc, clone);
    EXPECT_FALSE(copy.obj);
    ASSERT_TRUE(copy.at("name")->obj);
    // The chain runs from the inner label to the outer one and from there to the clone. The shadow
    // is a weak pointer and has to be locked first; the clone's tree keeps the widget alive.
    EXPECT_EQ(copy.at("name")->obj->parent(), copy.at("name")->shadow.lock().get());
    EXPECT_EQ(copy.at("name")->shadow.lock()->parent(), clone.get());
    EXPECT_EQ(copy.at("name")->obj->children().size(), 0u);  // not shadowed twice
    EXPECT_EQ(copy.at("buy")->obj->parent(), clone.get());
    // The press goes to the clone's button, yet it reaches the handler given to the template's
    // description, so clicks becomes 1.
    ui::testing::fire(*copy.at("buy")->obj, ui::TouchEvent::releaseUp);
    EXPECT_EQ(clicks, 1);
    // The template's tree still holds the template's widgets; the style holds none.
    EXPECT_EQ(screen.at("row")->obj, templateRow);
    EXPECT_EQ(screen.at("row/name")->obj, templateName);
    EXPECT_FALSE(color::alertBtnTextColor().obj);
    EXPECT_TRUE(color::alertBtnTextColor().shadow.expired());
}

// Both widgets of the pair carry the same text, so a write that reached only one would leave the
// shadow showing the old words. setWidgetVal() starts from a node and a name, setLabelVal() from a
// description entry, and both must update the two.
TEST_F(tool_ops, textsReachBothLabelsOfAShadowedPair) {
    WidgetDesc screen = screenDesc();
    tool::loadWidget("tavo/list", screen);
    const NodePtr root = screen.obj;
    const NodePtr row = root->childByName("row");
    tool::setWidgetVal(row, "name", "Alice");
    // The search from the row yields the outer label; the inner one is then found under it by the
    // same name.
    const ui::WidgetPtr outer = tool::findChild(row, "name", "Label");
    EXPECT_EQ(outer->text(), "Alice");
    EXPECT_EQ(outer->childByName("name")->text(), "Alice");
    tool::setLabelVal(*screen.at("row/name"), "Bob");
    EXPECT_EQ(outer->text(), "Bob");
    EXPECT_EQ(screen.at("row/name")->obj->text(), "Bob");
    // The capture must exist before the call, because an unknown name is reported on the console,
    // with that name in the line.
    platform::engine::CapturedLines printed;
    tool::setWidgetVal(row, "nobody", "x");
    EXPECT_TRUE(printed.contains("nobody"));
}

// The steps run in a fixed order, since cleanWidgetRef() empties the description and the earlier
// calls find their widgets through it.
TEST_F(tool_ops, releasingTheTree) {
    WidgetDesc screen = screenDesc();
    tool::loadWidget("tavo/list", screen);
    // A strong reference of its own lets the test look at the button however the description
    // changes.
    const ui::WidgetPtr buy = screen.at("row/buy")->obj;
    const std::weak_ptr<ui::Widget> shadow = screen.at("row/name")->shadow;
    ASSERT_FALSE(shadow.expired());

    tool::setSelfAndChildTouchEnabled(screen, false);
    EXPECT_FALSE(buy->isTouchEnabled());
    EXPECT_FALSE(screen.obj->isTouchEnabled());
    // Touch is switched on again so that the next check shows unregisterWidgetEvent() turning it
    // off by itself.
    tool::setSelfAndChildTouchEnabled(screen, true);
    EXPECT_TRUE(screen.at("row/name")->obj->isTouchEnabled());

    tool::unregisterWidgetEvent(screen);
    EXPECT_FALSE(buy->isTouchEnabled());
    EXPECT_FALSE(buy->touchListener());

    tool::cleanWidgetRef(screen);
    EXPECT_FALSE(screen.obj);
    EXPECT_FALSE(screen.at("row/buy")->obj);
    EXPECT_FALSE(screen.at("row/name")->obj);
    EXPECT_TRUE(screen.at("row/name")->shadow.expired());
}

// The description holds the shadow weakly. Once the obj entries and the returned group are
// dropped, nothing owns the tree, and lock() gives null instead of a stale widget.
TEST_F(tool_ops, aReleasedShadowReadsAsNone) {
    WidgetDesc screen = screenDesc();
    NodePtr group = tool::loadWidget("tavo/list", screen);
    screen.obj = nullptr;
    screen.at("row")->obj = nullptr;
    screen.at("row/name")->obj = nullptr;
    screen.at("row/buy")->obj = nullptr;
    group.reset();
    EXPECT_FALSE(screen.at("row/name")->shadow.lock());
}

// The label starts without a handler. Adding one enables touch, and the handler gets the event
// name and the touch but no widget; no sound effect is played.
TEST_F(tool_ops, addTouchHandlerPassesThePlatformsArgumentsWithoutSound) {
    WidgetDesc screen = screenDesc();
    tool::loadWidget("tavo/list", screen);
    // The handler holds this vector by reference, so it must outlive the event fired below.
    std::vector<scene::backList::TouchArgs> seen;
    WidgetDesc& name = *screen.at("row/name");
    tool::addTouchHandler(name, scene::backList::makeHandler(
                                    [&](const scene::backList::TouchArgs& args) { seen.push_back(args); }));
    EXPECT_TRUE(name.obj->isTouchEnabled());
    ui::testing::fire(*name.obj, ui::TouchEvent::pushDown);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, "pushDown");
    EXPECT_TRUE(seen[0].touch);
    EXPECT_FALSE(seen[0].widget);
    EXPECT_TRUE(effects().empty());
}

// Four events give two sounds: the press and the release play, move and cancel stay silent. The
// name gets .wav appended.
TEST_F(tool_ops, buttonSoundPlaysOnPressAndRelease) {
    for (const char* event : {"pushDown", "move", "releaseUp", "cancelUp"}) tool::buttonSound(event, "system_03");
    EXPECT_EQ(effects(), (std::vector<std::string>{"system_03.wav", "system_03.wav"}));
}

// The number columns are the text's red and blue and the shadow's green. The stroke is off in
// these styles, though its colour and length are still filled in.
TEST_F(tool_ops, theLabelStyles) {
    struct Case {
        const WidgetDesc& style;
        int text;
        int shadow;
    };
    const Case cases[] = {{color::alertBtnTextColor(), 92, 255},
                          {color::titleBtnColor(), 0, 255},
                          {color::titleBtnColor2(), 255, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.style._type, "Label");
        EXPECT_EQ(c.style._colorR, c.text);
        EXPECT_EQ(c.style._colorB, c.text);
        EXPECT_TRUE(c.style._shadow);
        EXPECT_EQ(c.style._shadowColor->g, c.shadow);
        EXPECT_FALSE(c.style._stroke);
        EXPECT_EQ(c.style._strokeColor->r, 92);
        EXPECT_EQ(c.style._strokeLen, 1);
    }
}

// The red passed in does not reach the layer, whose red reads 0. The layer is added after a plain
// child but stands first, in line with its z order of -1. It covers 640 by 960, and its x of 320
// is half that width.
TEST_F(tool_ops, createColorBGPutsABlackLayerBehind) {
    const NodePtr node = platform::engine::Node::create();
    node->addChild(platform::engine::Node::create());
    tool::createColorBG(node, platform::engine::Color3{255, 0, 0});
    const NodePtr layer = node->children().front();
    EXPECT_EQ(layer->kind(), platform::engine::NodeKind::ColorLayer);
    EXPECT_EQ(layer->localZOrder(), -1);
    EXPECT_EQ(layer->contentSize().width, 640);
    EXPECT_EQ(layer->contentSize().height, 960);
    EXPECT_EQ(layer->position().x, 320);
    EXPECT_EQ(layer->color().r, 0);
}

}  // namespace
