// Where the toolkit's pieces are drawn: captions on their shadows and buttons, guide copies over
// the widgets they copy, the pointing hand on its point, the rising number beside its icon.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/globals.h"
#include "platform/engine/widget.h"
#include "scene/alert.h"
#include "scene/effect.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_guide.h"
#include "support/world.h"
#include "toolFixture.h"

namespace tool = scene::tool;
namespace alert = scene::alert;
namespace sceneManager = scene::sceneManager;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
using engine::NodePtr;
using engine::Vec2;

namespace {

// Opens the main scene, puts toolkit pieces on it and compares where they are really drawn, in
// world coordinates. Positions inside a parent wouldn't show a mistake in a parent's offset, scale
// or anchor, so the tests go through the support functions for a node's world centre and anchor.
// popupWithButton supplies a widget at a known point, and expectPlaces checks a table of drawn and
// expected points. The tests need the running scene's root, which SetUp makes sure of.
class toolkit_world : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        sceneManager::change(sceneManager::SceneType::mainScene);
        // Lets the change of scene finish, since everything below is hung on the running root.
        advance(0.6);
        ASSERT_TRUE(sceneManager::runningRoot());
    }
    void TearDown() override {
        // The size lookup is shared by all widgets, so one set by a test has to be taken out again
        // before the next.
        ui::setImageSizeLookup({});
        ToolFixture::TearDown();
    }
    // Gives null for a path the box doesn't have. The pointer is borrowed from the box's tree and
    // holds nothing alive.
    static ui::Widget* boxWidget(const std::string& path) {
        const auto* node = alert::widget().at(path);
        return node ? node->obj.get() : nullptr;
    }
    // A popup of its own: a layout whose button stands at (320, 100) of the screen, in the touch
    // group loadWidget made for it.
    NodePtr popupWithButton() {
        layout("guide_popup", R"({"_type": "Layout", "name": "guide_popup", "size": [640, 960],
            "children": [{"_type": "Button", "name": "go", "position": [320, 100],
                          "anchor": [0.5, 0.5], "size": [120, 60], "touch": true}]})");
        tool::WidgetDesc desc = tool::WidgetDesc::root().add("go", tool::WidgetDesc::of("Button"));
        const NodePtr group = tool::loadWidget("tavo/guide_popup", desc);
        sceneManager::runningRoot()->addChild(group, 20);
        // The description ends with this method, but the returned pointer shares ownership of the
        // button.
        return desc.at("go")->obj;
    }
};

struct Place {
    const char* what;
    Vec2 drawn;
    Vec2 expected;
};

// Uses checks that don't stop the test, so one wrong place doesn't hide the rows after it.
void expectPlaces(const std::vector<Place>& places) {
    for (const Place& p : places) {
        EXPECT_NEAR(p.drawn.x, p.expected.x, 1e-9) << p.what;
        EXPECT_NEAR(p.drawn.y, p.expected.y, 1e-9) << p.what;
    }
}

TEST_F(toolkit_world, theMessageBoxsShadowedCaptionAndTheGuideCopiesOfButtons) {
    alert::Options options;
    // The callback does nothing; it is there for the OK button that the test measures.
    options.okFunc = [] {};
    ASSERT_TRUE(alert::create("text", options));
    advance(0.2);  // the panel has settled from its entrance
    const ui::Widget* ok = boxWidget("alert_bg/ok_btn");
    const ui::Widget* caption = boxWidget("alert_bg/ok_btn/label");
    // The description holds its shadow only weakly, so it has to be locked, and the check below
    // makes sure it still exists.
    const auto shadow = alert::widget().at("alert_bg/ok_btn/label")->shadow.lock();
    ASSERT_TRUE(ok && caption && shadow);
    const NodePtr button = popupWithButton();
    ASSERT_TRUE(button);
    const Vec2 shadowAt = support::worldCentre(*shadow);
    // y grows upwards, so one pixel above is + 1. The two guide points come from buttons in
    // different trees, the message box and a popup, and both have to match the button's place on
    // the screen.
    expectPlaces({
        // the text 1 px left of and 1 px above its shadow
        {"caption on its shadow", support::worldCentre(*caption), {shadowAt.x - 1, shadowAt.y + 1}},
        {"shadow centred on the OK button", shadowAt, support::worldCentre(*ok)},
        {"OK button", support::worldAnchor(*ok), {170, 350}},
        {"guide point of the OK button", tool::guideScreenPoint(boxWidget("alert_bg/ok_btn")->
                                                                 shared_from_this()),
         {170, 350}},
        {"guide point of a popup's button", tool::guideScreenPoint(button), {320, 100}},
    });
}

TEST_F(toolkit_world, theGuideCopyCoversItsWidgetAndTheHandPressesItsPoint) {
    const NodePtr button = popupWithButton();
    // The first two numbers shift the pressed point from the widget's anchor, 10 to the right and
    // 5 down.
    const NodePtr layer = tool::addGuideButton(std::static_pointer_cast<ui::Widget>(button), [] {},
                                               tool::guideHandParam{10, -5, 0, 1});
    ASSERT_TRUE(layer) << "on the screen at once, no retry";
    EXPECT_FALSE(tool::guideRetryPending());
    const NodePtr background =
        std::static_pointer_cast<ui::TouchGroup>(layer)->rootWidget()->childByName("guideBackground");
    // The copy keeps the name of the widget it was made from, which is how it is found here.
    const NodePtr copy = background->childByName("go");
    ASSERT_TRUE(copy);
    const Vec2 anchor = support::worldAnchor(*copy);
    // The parts of the hand are found by their order among the copy's children: the ring is number
    // 0 and the raised finger number 3. With the anchor at (320, 100), the ring belongs at (330,
    // 95) and the finger at (350, 25).
    const NodePtr ring = copy->children()[0];
    expectPlaces({
        {"copy over the widget", anchor, support::worldAnchor(*button)},
        {"copy at (320, 100)", anchor, {320, 100}},
        // The rings on the pressed point, (10, -5) from the copy's anchor.
        {"ring on the point", support::worldCentre(*ring), {anchor.x + 10, anchor.y - 5}},
        {"raised finger 20 right, 70 below", support::worldCentre(*copy->children()[3]),
         {anchor.x + 30, anchor.y - 75}},
    });
}

TEST_F(toolkit_world, theRisingNumberHangsCentredFromItsIconsRightEdge) {
    // Gives the icon picture a known size without an image file; every other path gets an empty
    // size.
    ui::setImageSizeLookup([](const std::string& path) {
        return path == "text/text_e_001.png" ? engine::Size{48, 64} : engine::Size{};
    });
    // The parent stays at the origin, so the start point given to the effect is also a world
    // position.
    const NodePtr parent = engine::Node::create();
    sceneManager::runningRoot()->addChild(parent);
    scene::effect::createTextEffect(parent, 32, {100, 200}, {100, 300}, 0.5, "text/text_e_001.png",
                                    "wood_num.png", 25, 32, ":12");
    const NodePtr icon = parent->children().at(0);
    const NodePtr number = icon->children().at(0);
    // No frame has run yet, so this is the box at the start of the rise. The text ":12" has three
    // characters of 25, 75 in all, and half of that moves the icon's centre from 100 to 62.5. The
    // number is a child of the icon and so travels with it.
    const engine::Rect iconBox = icon->worldBounds();
    expectPlaces({
        {"icon centred on the start, shifted left by half the number", support::worldCentre(*icon),
         {100 - 37.5, 200}},
        {"number's left middle on the icon's right middle", support::worldAnchor(*number),
         {iconBox.x + iconBox.width, iconBox.y + iconBox.height / 2}},
    });
}

}  // namespace
