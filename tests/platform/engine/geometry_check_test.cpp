// The screen tests' geometry check (support/geometry_check.h) on small trees: each case builds one
// screen fault (or a look-alike that is none) on a 640 x 1136 screen and expects the check's
// message, or nothing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/layoutReader.h"
#include "platform/engine/texture.h"
#include "platform/engine/widget.h"
#include "support/fresh_platform.h"
#include "support/geometry_check.h"

namespace {

using namespace platform::engine;
using namespace platform::engine::ui;

// The position is the button's centre, because the anchor is set to the middle of its 100 x 60
// box. A button at (620, 500) therefore spans x 570 to 670 and y 470 to 530, which is how the
// expected messages get their corner "570,470".
std::shared_ptr<Button> button(const std::string& name, double x, double y) {
    auto widget = Button::create(name);
    widget->setContentSize(100, 60);
    widget->setAnchorPoint(0.5, 0.5);
    widget->setPosition(x, y);
    widget->setTouchEnabled(true);
    return widget;
}

// Unlike the button, the panel is placed by its area's x and y with the anchor left at its
// default. The touch flag decides whether the panel can take a touch from what lies under it, so
// it separates several cases that are otherwise alike.
std::shared_ptr<Layout> panel(const std::string& name, Rect area, bool touch) {
    auto widget = Layout::create(name);
    widget->setContentSize(area.width, area.height);
    widget->setPosition(area.x, area.y);
    widget->setTouchEnabled(touch);
    return widget;
}

struct Case {
    const char* name;
    std::function<void(Layout& root)> build;
    // An empty list is a real expectation: the screen must draw no message at all.
    std::vector<std::string> expected;  // the faults' messages
};

// GoogleTest finds this by argument lookup and prints the case's name; a struct holding a
// std::function would otherwise be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class geometry_check : public support::FreshPlatform,
                       public ::testing::WithParamInterface<Case> {};

// Builds the case's widgets under a touch group in a scene and compares the check's messages with
// the expected ones. The body runs no frame, so actions started by a case have not moved anything
// yet.
TEST_P(geometry_check, namesTheFaultsOfTheScreen) {
    const NodePtr scene = Node::create(NodeKind::Scene, "scene");
    auto group = TouchGroup::create("group");
    scene->addChild(group);
    GetParam().build(*group->rootWidget());
    std::vector<std::string> messages;
    for (const support::GeometryFault& fault : support::checkGeometry(*scene, {640, 1136}))
        messages.push_back(fault.message);
    // The whole vectors are compared, so an extra message or another order fails the case too.
    EXPECT_EQ(messages, GetParam().expected);
}

// The widgets are made inside lambdas because this table is filled during static initialisation;
// each tree is then built in the test body, after the fixture has been set up.
const Case kCases[] = {
    {"aButtonHalfOffScreen",
     [](Layout& root) { root.addChild(button("ok", 620, 500)); },
     {"group/rootWidget/ok (570,470 100x60): off screen (a node that takes touches)"}},
    {"aButtonUnderAPanelThatTakesTouches",
     [](Layout& root) {
         // The order of adding matters: of two siblings with the same z, the later one is drawn on
         // top. The dimmer spans y 400 to 700 and so lies over the button's centre at (320, 500).
         root.addChild(button("ok", 320, 500));
         root.addChild(panel("dimmer", {0, 400, 640, 300}, true));
     },
     {"group/rootWidget/ok (270,470 100x60): covered (its centre takes group/rootWidget/dimmer)"}},
    {"aButtonUnderAPanelThatDoesNotTakeTouches",
     [](Layout& root) {
         // Same places as in the case before; the touch flag alone turns the fault into none.
         root.addChild(button("ok", 320, 500));
         root.addChild(panel("picture", {0, 400, 640, 300}, false));
     },
     {}},
    {"aButtonUnderAPopupsShieldAcrossTheScreen",
     [](Layout& root) {
         // The shield covers the button just as the dimmer did, but it fills the whole 640 x 1136
         // screen, which the check accepts as a popup blocking what is below.
         root.addChild(button("ok", 320, 500));
         root.addChild(panel("shield", {0, 0, 640, 1136}, true));
     },
     {}},
    {"aButtonUnderThePopupsOwnButtonOnItsShield",
     [](Layout& root) {
         root.addChild(button("ok", 320, 500));
         auto shield = panel("shield", {0, 0, 640, 1136}, true);
         // The shield sits at (0, 0), so its own button lands exactly on the centre of the one
         // below. What takes the touch there is a child of the shield, and this still counts as
         // the popup's doing.
         shield->addChild(button("yes", 320, 500));
         root.addChild(shield);
     },
     {}},
    {"aButtonSlidingIn",
     [](Layout& root) {
         // Spans x -250 to -150, wholly left of the screen; the move would end with it at 10 to
         // 110.
         auto bar = button("back", -200, 1000);
         bar->runAction(action::moveTo(0.3, {60, 1000}));
         root.addChild(bar);
     },
     {}},
    {"aButtonOnAPanelThatTakesTouches",
     [](Layout& root) {
         // Reverse order of the dimmer case: the panel comes first, so the button lies above it
         // and keeps its touches.
         root.addChild(panel("bar", {0, 400, 640, 200}, true));
         root.addChild(button("ok", 320, 500));
     },
     {}},
    {"aPanelParkedWhollyOffScreen",
     [](Layout& root) {
         // Spans x -700 to -60, so no part of the panel or its label shows.
         auto parked = panel("parked", {-700, 400, 640, 200}, true);
         parked->addChild(Label::create("hidden", 24, "text"));
         root.addChild(parked);
     },
     {}},
    {"twoPanelsParkedOffScreenOneOverTheOther",
     [](Layout& root) {
         // The button's centre is at (-380, 500) on the screen, under the second panel, which
         // takes touches. Being covered is no fault where nothing can be seen or touched.
         auto below = panel("below", {-700, 400, 640, 200}, false);
         below->addChild(button("more", 320, 100));
         root.addChild(below);
         root.addChild(panel("above", {-700, 400, 640, 200}, true));
     },
     {}},
    {"aButtonOnTheTouchablePanelItStandsIn",
     [](Layout& root) {
         // The button's position is relative to the frame: 400 + 100 puts its centre at y 500. The
         // frame takes touches at that point as well, but a parent does not cover its own child.
         auto frame = panel("frame", {0, 400, 640, 300}, true);
         frame->addChild(button("ok", 320, 100));
         root.addChild(frame);
     },
     {}},
    {"aLabelRunningOffTheRightEdge",
     [](Layout& root) {
         // The 29 characters come out 348 wide, 12 each at font size 24, so the label runs from
         // 400 to 748, past the edge at 640.
         auto label = Label::create("a line of news that runs long", 24, "news");
         label->setAnchorPoint(0, 0);
         label->setPosition(400, 1000);
         root.addChild(label);
     },
     {"group/rootWidget/news (400,1000 348x24): label off screen (\"a line of news that runs long\")"}},
    {"aMarkedOverflowingPanel",
     [](Layout& root) {
         auto drawer = panel("drawer", {560, 200, 400, 300}, true);
         // The marker has to excuse the subtree as well: the drawer spans x 560 to 960, and its
         // button, centred at 600, also crosses the edge with 550 to 650.
         drawer->setUserData(kMeantToOverflow, std::string("slides in from the right"));
         drawer->addChild(button("open", 40, 150));
         root.addChild(drawer);
     },
     {}},
    {"aListsRowsBeyondItsClip",
     [](Layout& root) {
         auto list = ListView::create("list");
         list->setContentSize(640, 300);
         list->setPosition(0, 800);
         list->setTouchEnabled(true);
         // Six rows of 100 need 600 in a list 300 high, so half of them fall outside its clip.
         for (int i = 0; i < 6; ++i) {
             auto row = panel("row" + std::to_string(i), {0, 0, 640, 100}, false);
             row->addChild(button("take", 560, 50));
             list->pushBackCustomItem(row);
         }
         root.addChild(list);
     },
     {}},
    {"aPictureWithAnEmptyPart",
     [](Layout& root) {
         // The name has nothing between the last underscore and the extension, as when a name is
         // joined from parts and one of them is empty.
         auto picture = ImageView::create("Image/icon_npc_.png", "badge");
         picture->setPosition(320, 568);
         root.addChild(picture);
     },
     {"group/rootWidget/badge (320,568 100x100): picture name (\"Image/icon_npc_.png\" has an empty "
      "part)"}},
    {"aPictureTheResourcesDoNotHold",
     [](Layout& root) {
         // Marked before the view is made, so that the view finds no picture. Its expected size is
         // 0x0, and a node without a size must still be reported.
         textureCache().markMissing("Image/gone.png");
         auto picture = ImageView::create("Image/gone.png", "gone");
         picture->setPosition(320, 568);
         root.addChild(picture);
     },
     {"group/rootWidget/gone (320,568 0x0): picture name (\"Image/gone.png\" is not in the "
      "resources)"}},
};

INSTANTIATE_TEST_SUITE_P(cases, geometry_check, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest needs these names unique and made of letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
