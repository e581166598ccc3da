/*
 * Tests how a tree of WidgetDesc is bound to a layout. Each test describes the widgets it wants,
 * loads the layout through tool::loadWidget and reads the bound widgets back by path from the same
 * description. Most use the one screen written by the fixture, and handlers made by record()
 * collect their arguments in seen. The cases cover handlers and sounds, label and button styling,
 * shadows, placing, and what happens when a widget or the whole layout file is absent.
 */
#include <gtest/gtest.h>

#include "client/globals.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "toolFixture.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::Color3;
using platform::engine::NodePtr;
using tool::WidgetDesc;

namespace {

// A screen: a button, a relative panel holding a label placed from the top, a scroll view, a
// slider and a picture.
constexpr const char* kScreen = R"({
  "_type": "Layout", "name": "root", "size": [640, 960],
  "children": [
    {"_type": "Button", "name": "ok", "position": [320, 100], "anchor": [0.5, 0.5],
     "textures": ["btn.png", "", ""], "title": {"text": "OK", "outline": true, "offset": [0, 2]}},
    {"_type": "Layout", "name": "panel", "size": [400, 300], "position": [100, 400],
     "layoutType": "relative",
     "children": [
       {"_type": "Label", "name": "title", "text": "abc", "fontSize": 20, "anchor": [0.5, 0.5],
        "colour": [10, 20, 30],
        "layoutParameter": {"align": "parentTopCenter", "margin": [0, 10, 0, 0]}},
       {"_type": "Label", "name": "plain", "text": "x", "fontSize": 20, "font": "LayoutFont"}
     ]},
    {"_type": "ScrollView", "name": "list", "size": [300, 200], "innerSize": [300, 600]},
    {"_type": "Slider", "name": "volume", "size": [200, 20]},
    {"_type": "ImageView", "name": "icon", "texture": "icon.png"}
  ]})";

// SetUp writes the layout file again each time, so restart() inside a test also leaves the screen
// ready to load.
class tool_bind : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        layout("screen", kScreen);
    }
    // Loads the screen into the running scene so that touches reach it.
    void show(WidgetDesc& desc) {
        // The scene change comes first because it provides the running root that the group is
        // added to.
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        const NodePtr group = tool::loadWidget("tavo/screen", desc);
        scene::sceneManager::runningRoot()->addChild(group);
    }
    std::vector<scene::backList::TouchArgs> seen;
    scene::backList::TouchFn record() {
        // The handler captures the fixture, and each call adds one entry, so the size of seen
        // counts the events delivered so far.
        return [this](const scene::backList::TouchArgs& args) { seen.push_back(args); };
    }
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& args : seen) names.push_back(args.event);
        return names;
    }
};

TEST_F(tool_bind, aBoundButtonClicksOnPressAndReleaseAndGetsItsArguments) {
    struct Case {
        const char* what;
        WidgetDesc button;
        std::vector<std::string> sounds;
    };
    // The sound is played on press and again on release, so a button with a sound lists it twice.
    const Case cases[] = {
        {"default", WidgetDesc::of("Button"), {"system_01.wav", "system_01.wav"}},
        {"silent", WidgetDesc::of("Button").ingnoreEffect(), {}},
        {"own sound", WidgetDesc::of("Button").effect("system_02"),
         {"system_02.wav", "system_02.wav"}},
    };
    for (const Case& c : cases) {
        // A restart gives each case a fresh platform, so sounds of the case before are not
        // counted; seen belongs to the test and is cleared by hand.
        restart();
        seen.clear();
        // The case is const, so its button is copied before the handler and the data are added.
        WidgetDesc desc = WidgetDesc::root().add("ok", WidgetDesc(c.button).func(record()).data(42));
        show(desc);
        ASSERT_TRUE(desc.at("ok")->obj) << c.what;
        EXPECT_TRUE(desc.at("ok")->obj->isTouchEnabled());
        EXPECT_EQ(ui::testing::tap(*desc.at("ok")->obj), desc.at("ok")->obj.get()) << c.what;
        EXPECT_EQ(effects(), c.sounds) << c.what;
        // The size is settled here by an assert, because the lines below read seen[0] and seen[1].
        ASSERT_EQ(events(), (std::vector<std::string>{"pushDown", "releaseUp"})) << c.what;
        // Compared with the widget bound in the description: the handler receives the very node
        // that was tapped.
        EXPECT_EQ(seen[1].widget, desc.at("ok")->obj);
        EXPECT_EQ(std::any_cast<int>(seen[1].data), 42);
        ASSERT_TRUE(seen[0].touch);
        // The tap lands on the button's centre. Its anchor is the middle, so that is its layout
        // position (320, 100).
        EXPECT_EQ(seen[0].touch->location.x, 320);
        EXPECT_EQ(seen[0].touch->location.y, 100);
    }
}

TEST_F(tool_bind, labelScrollViewAndSliderHandlersPlayNothing) {
    // The same handler is bound to four kinds of widget. Three of them deliver events, and seen
    // grows by exactly one after each.
    WidgetDesc desc = WidgetDesc::root()
                          .add("panel", WidgetDesc::of("Layout").add(
                                            "plain", WidgetDesc::of("Label").func(record()).data(7)))
                          .add("list", WidgetDesc::of("ScrollView").func(record()))
                          .add("volume", WidgetDesc::of("Slider").func(record()))
                          .add("icon", WidgetDesc::of("ImageView").func(record()));
    show(desc);
    ui::testing::fire(*desc.at("panel/plain")->obj, ui::TouchEvent::releaseUp);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(seen[0].data), 7);
    const auto list = desc.at("list")->objAs<ui::ScrollView>();
    ASSERT_TRUE(list);
    // Scroll events reach the handler under their own name, not as one of the touch events.
    list->sendScrollEvent("onScroll");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].event, "onScroll");
    EXPECT_EQ(seen[1].widget, desc.at("list")->obj);
    // Binding a handler switches touch on for a button, but a scroll view's touch setting stays
    // untouched.
    EXPECT_FALSE(list->isTouchEnabled());  // left as the layout set it
    ui::testing::fire(*desc.at("volume")->obj, ui::TouchEvent::move);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].event, "move");
    // No data was given to the slider, so the argument is an empty std::any, not a default value.
    EXPECT_FALSE(seen[2].data.has_value());
    EXPECT_FALSE(desc.at("icon")->obj->touchListener());  // pictures take no handler
    EXPECT_TRUE(effects().empty());
}

TEST_F(tool_bind, labelColours) {
    struct Case {
        const char* what;
        WidgetDesc label;
        Color3 tint;
        Color3 fill;
    };
    // The tint multiplies nothing in the filled cases, as it is reset to white. special() moves
    // the colour to the fill: the described one if there is one, else the layout's own 10, 20, 30.
    const Case cases[] = {
        {"layout's own", WidgetDesc::of("Label"), {10, 20, 30}, {255, 255, 255}},
        {"tinted", WidgetDesc::of("Label").color(1, 2, 3), {1, 2, 3}, {255, 255, 255}},
        {"filled", WidgetDesc::of("Label").color(1, 2, 3).special(), {255, 255, 255}, {1, 2, 3}},
        {"tint moved to the fill", WidgetDesc::of("Label").special(), {255, 255, 255}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        // The label's kind and name must both match the layout, where "title" is a Label inside
        // "panel".
        WidgetDesc desc = WidgetDesc::root().add("panel", WidgetDesc::of("Layout").add("title", c.label));
        tool::loadWidget("tavo/screen", desc);
        const auto label = desc.at("panel/title")->objAs<ui::Label>();
        ASSERT_TRUE(label) << c.what;
        EXPECT_EQ(label->color().r, c.tint.r) << c.what;
        EXPECT_EQ(label->color().b, c.tint.b) << c.what;
        EXPECT_EQ(label->fillColour().r, c.fill.r) << c.what;
        EXPECT_EQ(label->fillColour().b, c.fill.b) << c.what;
    }
}

TEST_F(tool_bind, labelFontsAndOutline) {
    struct Case {
        const char* platform;
        bool fontNormal;
        const char* font;
    };
    // The layout's font is kept only when fontNormal() is asked for and the platform is Android.
    // In the two other cases DEFAULT_FONT wins.
    const Case cases[] = {
        {"Android", false, "Default"},
        {"Android", true, "LayoutFont"},
        {"Windows", true, "Default"},
    };
    for (const Case& c : cases) {
        // The platform and default font are set before the load, as the font is chosen while the
        // layout is being bound.
        globals::state().platform = c.platform;
        globals::state().DEFAULT_FONT = "Default";
        WidgetDesc plain = WidgetDesc::of("Label").stroke(Color3{5, 6, 7}, 3);
        if (c.fontNormal) plain.fontNormal();
        WidgetDesc desc = WidgetDesc::root()
                              .add("ok", WidgetDesc::of("Button").noStroke().textAnchor(4, -6))
                              .add("panel", WidgetDesc::of("Layout").add("plain", plain));
        tool::loadWidget("tavo/screen", desc);
        const auto label = desc.at("panel/plain")->objAs<ui::Label>();
        EXPECT_EQ(label->fontName(), c.font) << c.platform << c.fontNormal;
        EXPECT_TRUE(label->outlineEnabled());
        EXPECT_EQ(label->outlineColour().g, 6);
        EXPECT_EQ(label->outlineWidth(), 3);
        const auto button = desc.at("ok")->objAs<ui::Button>();
        EXPECT_EQ(button->titleFont(), "Default");  // buttons always
        EXPECT_FALSE(button->titleOutline());
        EXPECT_EQ(button->titleOffset().x, 4);
        // The given offset is added to the layout's: 2 + (-6) = -4, and for x 0 + 4 = 4.
        EXPECT_EQ(button->titleOffset().y, -4);
    }
}

// The shadow is a copy of the label in its place that holds the text 1 px up and left; a label
// placed by its relative layout keeps its place.
TEST_F(tool_bind, aShadowedLabelIsThePairOfCopyAndText) {
    // Loaded without a shadow first, to learn where the relative layout puts the label; the
    // shadowed one must land on the same spot.
    WidgetDesc unshadowed =
        WidgetDesc::root().add("panel", WidgetDesc::of("Layout").add("title", WidgetDesc::of("Label")));
    tool::loadWidget("tavo/screen", unshadowed);
    const platform::engine::Vec2 placed = unshadowed.at("panel/title")->obj->position();

    // An empty colour still asks for a shadow, in the default grey 26, 26, 26.
    for (std::optional<Color3> colour : {std::optional<Color3>(), std::optional<Color3>(Color3{1, 2, 3})}) {
        WidgetDesc desc = WidgetDesc::root().add(
            "panel", WidgetDesc::of("Layout").add("title", WidgetDesc::of("Label").color(200, 0, 0).withShadow(colour)));
        tool::loadWidget("tavo/screen", desc);
        const NodePtr panel = desc.at("panel")->obj;
        // Both nodes are named "title", and the search from the panel meets the outer one, which
        // is the shadow copy.
        const ui::WidgetPtr copy = tool::findChild(panel, "title", "Label");
        ASSERT_TRUE(copy);
        // The description holds the copy through a weak pointer, so lock() is needed and the
        // description does not keep the copy alive.
        EXPECT_EQ(copy, desc.at("panel/title")->shadow.lock());
        const NodePtr text = copy->childByName("title");
        ASSERT_TRUE(text);
        // obj stays the text and not the copy, so code that later changes the label through the
        // description reaches the front one.
        EXPECT_EQ(text, desc.at("panel/title")->obj);
        // The text is a child of the copy, so its position is relative to it: y grows upwards, and
        // (-1, 1) is one left and one up.
        EXPECT_EQ(text->position().x, -1);
        EXPECT_EQ(text->position().y, 1);
        EXPECT_EQ(text->text(), "abc");
        EXPECT_EQ(text->color().r, 200);
        const Color3 expected = colour.value_or(Color3{26, 26, 26});
        // The shadow takes its own colour, while the text in front keeps the described 200, 0, 0.
        EXPECT_EQ(copy->color().r, expected.r);
        EXPECT_EQ(copy->color().g, expected.g);
        EXPECT_EQ(copy->position().x, placed.x);
        EXPECT_EQ(copy->position().y, placed.y);
    }
}

TEST_F(tool_bind, childrenTheLayoutLacksOrHasOfAnotherKindAreSkippedAndPrinted) {
    // Captures what is printed from here on, so it has to exist before the load.
    platform::engine::CapturedLines printed;
    WidgetDesc desc =
        WidgetDesc::root()
            .add("gone", WidgetDesc::of("Button").func(record()).add("inner", WidgetDesc::of("Label")))
            .add("icon", WidgetDesc::of("Button").func(record()))
            .add("quiet", WidgetDesc::of("ImageView"))
            .add("ok", WidgetDesc::of("Button"));
    tool::loadWidget("tavo/screen", desc);
    EXPECT_FALSE(desc.at("gone")->obj);
    EXPECT_FALSE(desc.at("gone/inner")->obj);
    EXPECT_FALSE(desc.at("icon")->obj);
    EXPECT_FALSE(desc.at("quiet")->obj);
    // One skipped child does not stop the others: "ok" comes last in the description and is still
    // bound.
    EXPECT_TRUE(desc.at("ok")->obj);
    EXPECT_TRUE(printed.contains("tavo/screen.json:\tgone\tis not in the layout"));
    EXPECT_TRUE(printed.contains("tavo/screen.json:\ticon\tis a\tImageView\tnot a\tButton"));
    EXPECT_FALSE(printed.contains("quiet"));  // nothing asked of it
    // Returns null when the tree came from a file, unlike the built tree in the next test, where
    // the same call creates the widget.
    EXPECT_FALSE(tool::findChild(desc.obj, "missing"));  // a real layout makes nothing
}

// Without a layout file the tree is built from the description: described kinds and names, the
// children of an ignored node in its parent, all marked synthetic, one printed line.
TEST_F(tool_bind, aMissingLayoutIsBuiltFromItsDescription) {
    platform::engine::CapturedLines printed;
    WidgetDesc desc =
        WidgetDesc::root()
            .add("top", WidgetDesc::of("Layout")
                            .add("back", WidgetDesc::of("Button"))
                            .add("group", WidgetDesc::of("Layout").ignore().add(
                                              "name", WidgetDesc::of("Label"))))
            .add("row", WidgetDesc::of("Widget").name("row_1"));
    tool::loadWidget("tavo/nowhere", desc, nullptr, std::nullopt, true);
    // One line for the whole layout, not one for each widget that had to be built.
    EXPECT_EQ(printed.lines().size(), 1u);
    EXPECT_TRUE(printed.contains("tavo/nowhere.json"));
    const ui::WidgetPtr root = desc.obj;
    EXPECT_TRUE(root->isSynthetic());
    // The root takes the height of the current screen, as there is no file to give it a size.
    EXPECT_EQ(root->contentSize().height, globals::state().Screen.height);
    const auto& top = desc.at("top")->obj;
    ASSERT_TRUE(top);
    EXPECT_EQ(top->kind(), platform::engine::NodeKind::Layout);
    EXPECT_TRUE(top->isSynthetic());
    EXPECT_EQ(top->anchorPoint().x, 0);
    ASSERT_EQ(top->children().size(), 2u);  // back, and name in place of the ignored group
    const auto& back = desc.at("top/back")->obj;
    EXPECT_EQ(back->kind(), platform::engine::NodeKind::Button);
    // A built button is 120 by 60 with its anchor in the middle, while a built layout has its
    // anchor at the left.
    EXPECT_EQ(back->contentSize().width, 120);
    EXPECT_EQ(back->contentSize().height, 60);
    EXPECT_EQ(back->anchorPoint().x, 0.5);
    // The path in the description still goes through "group", but the node's parent is "top",
    // because an ignored node is not created.
    EXPECT_EQ(desc.at("top/group/name")->obj->parent(), top.get());
    EXPECT_EQ(desc.at("top/group/name")->obj->kind(), platform::engine::NodeKind::Label);
    // name() replaces the node's name only; the description is still reached by its key "row".
    EXPECT_EQ(desc.at("row")->obj->name(), "row_1");
    EXPECT_EQ(desc.at("row")->obj->contentSize().width, 100);
    // Looking further into a built tree makes what is asked for.
    printed.clear();
    const ui::WidgetPtr made = tool::findChild(top, "extra", "ImageView");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->kind(), platform::engine::NodeKind::ImageView);
    EXPECT_TRUE(made->isSynthetic());
    EXPECT_EQ(printed.lines().size(), 1u);
}

TEST_F(tool_bind, anchorAndPlaceByFractionOfTheParent) {
    WidgetDesc desc = WidgetDesc::root().add(
        "panel", WidgetDesc::of("Layout").add("plain", WidgetDesc::of("Label").anchor(1, 0).pos(0.5, 0.25)));
    tool::loadWidget("tavo/screen", desc);
    const auto& label = desc.at("panel/plain")->obj;
    EXPECT_EQ(label->anchorPoint().x, 1);
    // The fractions are taken of the panel's 400 by 300: 0.5 * 400 = 200 and 0.25 * 300 = 75.
    EXPECT_EQ(label->position().x, 200);
    EXPECT_EQ(label->position().y, 75);
}

}  // namespace
