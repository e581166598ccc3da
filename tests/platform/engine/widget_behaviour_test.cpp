// Where children stand inside each kind of parent, what a copy of a tree keeps, and the widgets
// that do something of their own under a finger: pages, slider, check box, edit box.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/armature.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/sprite.h"
#include "platform/engine/touch.h"
#include "platform/engine/treeDump.h"
#include "platform/engine/widget.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;
using namespace platform::engine::ui;
namespace t = platform::engine::ui::testing;

// Where the child's own anchor is drawn.
Vec2 drawnAnchor(const Node& node) {
    const Size size = node.contentSize();
    return node.worldTransform().apply(
        {node.anchorPoint().x * size.width, node.anchorPoint().y * size.height});
}

class widget_childOrigin : public support::FreshPlatform {};

// A 200 x 100 parent centred at (300, 400); a child at (10, 20) inside it.
TEST_F(widget_childOrigin, nonContainerWidgetsPlaceFromTheirAnchorContainersFromTheirCorner) {
    struct Case {
        NodeKind kind;
        Vec2 drawn;
    };
    // from the anchor (300, 400), or from the lower left corner (200, 350)
    const Case cases[] = {
        {NodeKind::ImageView, {310, 420}}, {NodeKind::Button, {310, 420}},
        {NodeKind::Label, {310, 420}},     {NodeKind::LabelAtlas, {310, 420}},
        {NodeKind::CheckBox, {310, 420}},  {NodeKind::Slider, {310, 420}},
        {NodeKind::LoadingBar, {310, 420}}, {NodeKind::Widget, {310, 420}},
        {NodeKind::Layout, {210, 370}},    {NodeKind::PageView, {210, 370}},
        {NodeKind::Node, {210, 370}},      {NodeKind::Sprite, {210, 370}},
    };
    for (const Case& c : cases) {
        NodePtr parent;
        if (c.kind == NodeKind::Layout || c.kind == NodeKind::PageView) {
            parent = c.kind == NodeKind::Layout ? NodePtr(Layout::create()) : PageView::create();
        } else if (isPlainKind(c.kind)) {
            parent = Node::create(c.kind);
        } else {
            parent = Widget::create(c.kind);
        }
        parent->setContentSize(200, 100);
        parent->setAnchorPoint(0.5, 0.5);
        parent->setPosition(300, 400);
        const NodePtr child = Node::create();
        child->setPosition(10, 20);
        parent->addChild(child);
        const Vec2 drawn = drawnAnchor(*child);
        EXPECT_DOUBLE_EQ(drawn.x, c.drawn.x) << kindName(c.kind);
        EXPECT_DOUBLE_EQ(drawn.y, c.drawn.y) << kindName(c.kind);
        // The helpers name the same places whatever the kind.
        EXPECT_DOUBLE_EQ(parent->pointFromCorner(100, 50).x + parent->childOrigin().x, 100);
        EXPECT_DOUBLE_EQ(parent->pointFromAnchor(0, 0).x + parent->childOrigin().x, 100);
    }
    // A scroll view's children stand in its inner container, from the container's corner.
    const auto view = ScrollView::create();
    view->setContentSize(200, 100);
    const NodePtr child = Node::create();
    child->setPosition(10, 20);
    view->addChild(child);
    EXPECT_DOUBLE_EQ(drawnAnchor(*child).x, 10);
}

class widget_cloneKinds : public support::FreshPlatform {};

// A row with a sprite, an armature, a text node and a clipping node below a widget: its copy keeps
// every node's kind and fields.
TEST_F(widget_cloneKinds, everyNodeKeepsItsKindAndFields) {
    const std::string root = support::makeTempFolder("anim-resources");
    writeFile(root + "anim/hero.movements.json",
              R"([{"name": "idle", "seconds": 1, "loop": true},
                  {"name": "run", "seconds": 0.5, "loop": true}])");
    setResourceRoot(root);
    armatureRegistry().addArmatureFileInfo("Anim/hero/hero.ExportJson");
    const auto row = Layout::create("row");
    const auto icon = std::make_shared<Sprite>();
    icon->setName("icon");
    icon->setContentSize(40, 40);
    icon->setFlippedX(true);
    row->addChild(icon);
    const ArmaturePtr hero = Armature::create("hero");
    ASSERT_TRUE(hero);
    hero->getAnimation().play("run");
    row->addChild(hero);
    const auto text = TextNode::create("hello", "Font", 20);
    text->setName("text");
    row->addChild(text);
    const NodePtr stencil = Node::create(NodeKind::Sprite, "shape");
    const auto clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setName("clip");
    row->addChild(clip);

    const WidgetPtr copy = row->clone();
    const auto* iconCopy = dynamic_cast<Sprite*>(copy->childByName("icon").get());
    const auto* heroCopy = dynamic_cast<Armature*>(copy->childByName("hero").get());
    const auto* textCopy = dynamic_cast<TextNode*>(copy->childByName("text").get());
    const auto* clipCopy = dynamic_cast<ClippingNode*>(copy->childByName("clip").get());
    ASSERT_TRUE(iconCopy && heroCopy && textCopy && clipCopy);
    EXPECT_TRUE(iconCopy->isFlippedX());
    EXPECT_EQ(heroCopy->getAnimation().currentMovementID(), "run");
    EXPECT_EQ(textCopy->fontName(), "Font");
    EXPECT_EQ(textCopy->fontSize(), 20);
    EXPECT_TRUE(clipCopy->isInverted());
    ASSERT_TRUE(clipCopy->stencil());
    EXPECT_NE(clipCopy->stencil(), stencil);  // its own
    DumpOptions options;
    options.worldBounds = false;
    EXPECT_EQ(dumpTree(*copy, options), dumpTree(*row, options));
}

// A running scene with a touch group, as the screens have.
class widget_touch : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        scene = Node::create(NodeKind::Scene, "scene");
        group = TouchGroup::create("group");
        scene->addChild(group);
        Director::instance().replaceScene(scene, 0);
    }
    NodePtr scene;
    std::shared_ptr<TouchGroup> group;
    std::vector<std::string> heard;
};
using widget_leaveStage = widget_touch;

// A screen that closes while its button is held: the button hears the touch end at once, so its
// long-press timer and pressed flag are settled.
TEST_F(widget_leaveStage, aTakerThatLeavesTheStageHearsCancelUp) {
    enum class How { removed, screenRemoved, sceneReplaced };
    for (How how : {How::removed, How::screenRemoved, How::sceneReplaced}) {
        SCOPED_TRACE(static_cast<int>(how));
        SetUp();
        heard.clear();
        const auto screen = Layout::create("screen");
        screen->setContentSize(640, 960);
        group->addWidget(screen);
        const WidgetPtr button = Widget::create(NodeKind::Button, "button");
        button->setContentSize(100, 100);
        button->setPosition(50, 50);
        button->setTouchEnabled(true);
        bool pressed = false;
        int longPresses = 0;
        TimerHandle longPress = 0;
        button->addTouchEventListener([&](TouchEvent event, const Touch&) {
            heard.push_back(touchEventName(event));
            if (event == TouchEvent::pushDown) {
                pressed = true;
                longPress = Director::instance().scheduler().scheduleOnce([&] { ++longPresses; },
                                                                          0.3);
            } else {
                pressed = false;
                Director::instance().scheduler().unschedule(longPress);
            }
        });
        screen->addChild(button);
        ASSERT_EQ(t::press(Vec2{100, 100}), button.get());
        Director::instance().advance(0.1);
        if (how == How::removed) button->removeFromParent();
        if (how == How::screenRemoved) screen->removeFromParent();
        if (how == How::sceneReplaced) {
            // The old scene leaves when the switch ends, on the next frame.
            Director::instance().replaceScene(Node::create(NodeKind::Scene), 0);
            Director::instance().step(Director::instance().animationInterval());
        }
        EXPECT_EQ(heard, (std::vector<std::string>{"pushDown", "cancelUp"}));
        EXPECT_FALSE(pressed);
        EXPECT_FALSE(touchActive());
        Director::instance().advance(0.5);
        EXPECT_EQ(longPresses, 0);
        t::release();
        EXPECT_EQ(heard.size(), 2u) << "nothing more";
    }
}

class widget_pageView : public widget_touch {
protected:
    // count pages of width x 300 on the touch layer; each page turned to is noted in `turned`.
    std::shared_ptr<PageView> pagesOf(double width, int count) {
        const auto pages = PageView::create("pages");
        pages->setContentSize(width, 300);
        pages->setTouchEnabled(true);
        for (int i = 0; i < count; ++i) {
            const auto page = Layout::create("p" + std::to_string(i));
            page->setContentSize(width, 300);
            pages->addPage(page);
        }
        group->addWidget(pages);
        pages->addEventListener([this](const std::string& event, PageView& view) {
            if (event == "onPage") turned.push_back(view.currentPageIndex());
        });
        return pages;
    }
    std::vector<int> turned;
};

// Three pages of 400 x 300; a button on the second page.
TEST_F(widget_pageView, aSwipeTurnsOnePageWithinTheBoundaries) {
    const auto pages = pagesOf(400, 3);
    struct Swipe {
        double dx;
        std::vector<int> turned;
        int page;
    };
    const Swipe swipes[] = {
        {150, {}, 0},       // right on the first page: the boundary, back where it was
        {-150, {1}, 1},     // left past a quarter: the next page
        {-60, {}, 1},       // short of a quarter: back
        {-150, {2}, 2},
        {-150, {}, 2},      // the last page: the boundary
        {150, {1}, 1},
    };
    for (const Swipe& s : swipes) {
        turned.clear();
        t::drag(Vec2{200, 150}, Vec2{200 + s.dx, 150});
        EXPECT_EQ(turned, s.turned) << s.dx;
        EXPECT_EQ(pages->currentPageIndex(), s.page) << s.dx;
        EXPECT_DOUBLE_EQ(pages->pages()[static_cast<std::size_t>(s.page)]->position().x, 0);
    }
    // The pages follow the finger during the swipe, and a button under it does not fire.
    const WidgetPtr button = Widget::create(NodeKind::Button, "b");
    button->setContentSize(400, 300);
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [&](TouchEvent event, const Touch&) { heard.push_back(touchEventName(event)); });
    pages->pages()[1]->addChild(button);
    t::press(Vec2{200, 150});
    touchMoved({150, 150});
    EXPECT_DOUBLE_EQ(pages->pages()[1]->position().x, -50);
    t::release(Vec2{100, 150});
    EXPECT_EQ(heard.back(), "cancelUp");
    EXPECT_EQ(pages->currentPageIndex(), 1);
    t::tap(*button);
    EXPECT_EQ(heard.back(), "releaseUp");
}

// A screen's own boundary replaces the quarter; scrolling to a page reports it like a swipe.
TEST_F(widget_pageView, aSetBoundaryAndAScrollToAPageTurnAsASwipeDoes) {
    const auto pages = pagesOf(640, 4);
    struct Case {
        double boundary;  // 0: none set
        double dx;
        int page;
    };
    const Case cases[] = {
        {0, -150, 0},    // a quarter of 640 is 160
        {0, -170, 1},
        {100, -99, 0},
        {100, -101, 1},
        {100, 101, 0},   // rightwards from the second page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boundary) + " " + std::to_string(c.dx));
        pages->setBoundary(c.boundary);
        pages->scrollToPage(c.dx > 0 ? 1 : 0);
        turned.clear();
        t::drag(Vec2{320, 150}, Vec2{320 + c.dx, 150});
        EXPECT_EQ(pages->currentPageIndex(), c.page);
        const int from = c.dx > 0 ? 1 : 0;
        EXPECT_EQ(turned, c.page == from ? std::vector<int>{} : std::vector<int>{c.page});
    }
    // A copy keeps the boundary.
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<PageView>(pages->clone())->boundary(), 100);

    pages->scrollToPage(0);
    turned.clear();
    pages->scrollToPage(2);
    EXPECT_EQ(turned, std::vector<int>{2});
    pages->scrollToPage(2);  // already shown: nothing turned
    pages->scrollToPage(9);  // clamped to the last page
    EXPECT_EQ(turned, (std::vector<int>{2, 3}));
}

using widget_slider = widget_touch;

// A 200-wide bar from x 100: the percent follows the finger and is final on "releaseUp".
TEST_F(widget_slider, aDragSetsThePercentTheReleaseReads) {
    const auto slider = Slider::create("volume");
    slider->setContentSize(200, 20);
    slider->setPosition(100, 100);
    slider->setTouchEnabled(true);
    group->addWidget(slider);
    std::vector<std::string> events;
    double onRelease = -1;
    slider->addTouchEventListener([&](TouchEvent event, const Touch&) {
        events.push_back(touchEventName(event));
        if (event == TouchEvent::releaseUp) onRelease = slider->percent();
    });
    int changes = 0;
    slider->addEventListener([&](const std::string& event, Slider&) { changes += event == "percentChanged"; });
    t::drag(Vec2{150, 110}, Vec2{250, 110});
    EXPECT_DOUBLE_EQ(onRelease, 75);
    EXPECT_EQ(events.front(), "pushDown");
    EXPECT_EQ(events.back(), "releaseUp");
    EXPECT_GT(changes, 1);
    // Past the end of the bar, and released off it: clamped, and still a release.
    t::drag(Vec2{250, 110}, Vec2{400, 200});
    EXPECT_DOUBLE_EQ(onRelease, 100);
    EXPECT_EQ(events.back(), "releaseUp");
}

using widget_checkBox = widget_touch;

TEST_F(widget_checkBox, aTapTogglesItAndItsListenersHearTheNewState) {
    const auto box = CheckBox::create("sound");
    box->setContentSize(40, 40);
    box->setPosition(20, 20);
    box->setTouchEnabled(true);
    group->addWidget(box);
    box->addEventListener([&](const std::string& event, CheckBox&) { heard.push_back(event); });
    box->addTouchEventListener([&](TouchEvent event, const Touch&) {
        if (event == TouchEvent::releaseUp)
            heard.push_back(box->isSelected() ? "released on" : "released off");
    });
    t::tap(*box);
    EXPECT_TRUE(box->isSelected());
    t::tap(*box);
    EXPECT_FALSE(box->isSelected());
    t::drag(Vec2{40, 40}, Vec2{300, 300});  // ends outside: no toggle
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(heard, (std::vector<std::string>{"selected", "released on", "unselected",
                                               "released off"}));
}

using widget_editBoxTouch = widget_touch;

TEST_F(widget_editBoxTouch, aTapOpensTheKeyboardAndTheModesShapeWhatIsTyped) {
    struct Case {
        EditBoxInputMode mode;
        std::optional<EditBoxInputFlag> flag;
        const char* typed;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {EditBoxInputMode::any, EditBoxInputFlag::password, "s3cret 密", "s3cret 密", "********"},
        {EditBoxInputMode::emailAddress, std::nullopt, "a b@c.d,e", "ab@c.de", "ab@c.de"},
        {EditBoxInputMode::numeric, std::nullopt, "12a3", "123", "123"},
        {EditBoxInputMode::singleLine, std::nullopt, "one\ntwo", "onetwo", "onetwo"},
    };
    for (const Case& c : cases) {
        SetUp();
        const auto box = EditBox::create({200, 50}, "", "input");
        box->setPosition(100, 100);
        box->setInputMode(c.mode);
        if (c.flag) box->setInputFlag(*c.flag);
        group->addChild(box);
        std::vector<std::string> events;
        box->registerScriptEditBoxHandler(
            [&](const std::string& event, EditBox&) { events.push_back(event); });
        EXPECT_FALSE(box->isEditing());
        t::press(Vec2{150, 120});
        t::release();
        EXPECT_TRUE(box->isEditing()) << c.typed;
        box->typeText(c.typed);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(box->shownText(), c.shown);
        EXPECT_EQ(dumpTree(*box).find(c.flag ? c.text : "\x01"), std::string::npos);
        box->pressReturn();
        EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "return", "ended"}));
    }
}

}  // namespace
