/*
 * Checks where layouts put their children, what a copied widget keeps, how text and images give a
 * widget its size, and how scroll views and edit boxes report what happens to them. Most tests
 * build a small tree by hand and compare exact numbers. Placement does not follow a change at
 * once: a test either calls doLayout itself or lets a frame end, and then reads the positions.
 * Event tests collect names in a vector and compare the whole sequence, so an extra event fails as
 * surely as a missing one. The last test builds no widgets and searches source files for forbidden
 * includes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/treeDump.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;
using namespace platform::engine::ui;

// These fixtures add nothing to FreshPlatform; they only group the tests by subject. GoogleTest
// makes a new fixture object for each test, so nothing kept in one carries over to the next.
class widget_layout : public support::FreshPlatform {};
class widget_clone : public support::FreshPlatform {};
class widget_text : public support::FreshPlatform {};
class widget_scroll : public support::FreshPlatform {};
class widget_editBox : public support::FreshPlatform {};

// The parent has to be switched to relative here, because a plain Layout ignores its children's
// alignments. Nothing is placed yet; that waits for doLayout or the end of a frame.
std::shared_ptr<Layout> relativeParent(double width, double height) {
    auto parent = Layout::create("parent");
    parent->setContentSize(width, height);
    parent->setLayoutType(LayoutType::relative);
    return parent;
}

// The anchor is the middle, so an expected position is the centre of the box: margin plus half the
// size from the left or bottom edge, and the parent's size minus both from the right or top edge.
WidgetPtr box(const std::string& name, double width, double height) {
    WidgetPtr widget = Widget::create(NodeKind::Widget, name);
    widget->setContentSize(width, height);
    widget->setAnchorPoint(0.5, 0.5);
    return widget;
}

TEST_F(widget_layout, guideExampleTopRightLandsAt580And915) {
    auto parent = relativeParent(640, 960);
    WidgetPtr child = box("child", 100, 50);
    // Margins are written left, top, right, bottom. From the top right corner of 640 x 960, x is
    // 640 - 10 - 50 = 580 and y is 960 - 20 - 25 = 915.
    child->setLayoutParameter({Align::parentTopRight, {0, 20, 10, 0}, ""});
    parent->addChild(child);
    parent->doLayout();
    EXPECT_DOUBLE_EQ(child->position().x, 580);
    EXPECT_DOUBLE_EQ(child->position().y, 915);
}

TEST_F(widget_layout, eachParentAlignmentUsesItsBaseAndMargins) {
    struct Case {
        Align align;
        double x, y;
    };
    // 100 x 50 at anchor (0.5, 0.5) in 640 x 960, margins L 5, T 20, R 10, B 7.
    const Case cases[] = {
        {Align::parentTopLeft, 55, 915},     {Align::parentTopCenter, 320, 915},
        {Align::parentTopRight, 580, 915},   {Align::parentLeftCenter, 55, 480},
        {Align::centerInParent, 320, 480},   {Align::parentRightCenter, 580, 480},
        {Align::parentLeftBottom, 55, 32},   {Align::parentBottomCenter, 320, 32},
        {Align::parentRightBottom, 580, 32},
    };
    // Only the margins on the aligned edges count. parentLeftBottom gives 5 + 50 = 55 and 7 + 25 =
    // 32, while parentTopCenter keeps x at 320 although the left and right margins differ. All
    // four margins are distinct, so taking the wrong one shows up as a wrong number.
    for (const Case& c : cases) {
        auto parent = relativeParent(640, 960);
        WidgetPtr child = box("child", 100, 50);
        child->setLayoutParameter({c.align, {5, 20, 10, 7}, ""});
        parent->addChild(child);
        parent->doLayout();
        EXPECT_DOUBLE_EQ(child->position().x, c.x) << alignName(c.align);
        EXPECT_DOUBLE_EQ(child->position().y, c.y) << alignName(c.align);
    }
}

TEST_F(widget_layout, eachSiblingAlignmentPlacesAgainstTheSiblingsRectangle) {
    struct Case {
        Align align;
        double x, y;
    };
    // Sibling box from (200, 300) to (300, 400); the child is 40 x 20 at anchor (0.5, 0.5), margins
    // L 5, T 6, R 7, B 8.
    const Case cases[] = {
        {Align::aboveLeft, 225, 418},     {Align::aboveCenter, 250, 418},
        {Align::aboveRight, 273, 418},    {Align::leftOfTop, 173, 384},
        {Align::leftOfCenter, 173, 350},  {Align::leftOfBottom, 173, 318},
        {Align::rightOfTop, 325, 384},    {Align::rightOfCenter, 325, 350},
        {Align::rightOfBottom, 325, 318}, {Align::belowLeft, 225, 284},
        {Align::belowCenter, 250, 284},   {Align::belowRight, 273, 284},
    };
    for (const Case& c : cases) {
        auto parent = relativeParent(640, 960);
        // Added after the child: the sibling is placed first all the same.
        WidgetPtr child = box("child", 40, 20);
        // The child's margins hold it off the sibling's edges. aboveLeft is x 200 + 5 + 20 = 225
        // and y 400 + 8 + 10 = 418: the bottom margin separates the two. leftOfTop is x 200 - 7 -
        // 20 = 173 and y 400 - 6 - 10 = 384: there the right margin separates them, and the top
        // margin lowers the child from the sibling's upper edge. The sibling is found by its name.
        child->setLayoutParameter({c.align, {5, 6, 7, 8}, "sibling"});
        parent->addChild(child);
        WidgetPtr sibling = Widget::create(NodeKind::Widget, "sibling");
        sibling->setContentSize(100, 100);
        // The left margin of 200 and the bottom margin of 300 put the lower left corner at (200,
        // 300), which gives the rectangle the table is worked out from.
        sibling->setLayoutParameter({Align::parentLeftBottom, {200, 0, 0, 300}, ""});
        parent->addChild(sibling);
        parent->doLayout();
        EXPECT_DOUBLE_EQ(child->position().x, c.x) << alignName(c.align);
        EXPECT_DOUBLE_EQ(child->position().y, c.y) << alignName(c.align);
    }
}

TEST_F(widget_layout, missingSiblingCountsAsNoneAndIsPrinted) {
    auto parent = relativeParent(640, 960);
    WidgetPtr child = box("child", 40, 20);
    // A position that no alignment would produce by chance, so finding it again after the layout
    // proves the child was left alone.
    child->setPosition(12, 34);
    child->setLayoutParameter({Align::belowCenter, {}, "gone"});
    parent->addChild(child);
    // Stands before doLayout because the message is printed during that call.
    CapturedLines printed;
    parent->doLayout();
    EXPECT_DOUBLE_EQ(child->position().x, 12);
    EXPECT_DOUBLE_EQ(child->position().y, 34);
    EXPECT_TRUE(printed.contains("\"gone\""));
}

TEST_F(widget_layout, writtenPositionLastsUntilTheFramesEnd) {
    auto parent = relativeParent(640, 960);
    WidgetPtr child = box("child", 100, 50);
    child->setLayoutParameter({Align::centerInParent, {}, ""});
    parent->addChild(child);
    parent->doLayout();
    child->setPosition(1, 2);
    EXPECT_DOUBLE_EQ(child->position().x, 1);  // not dirty: stays until something marks it
    child->setContentSize(200, 50);            // a size change marks the parent
    EXPECT_DOUBLE_EQ(child->position().x, 1);
    // The end of the frame lays out the marked parent and overwrites the written (1, 2). The
    // centre is 640 / 2 = 320 and 960 / 2 = 480; the new width does not shift it, as the anchor is
    // the middle.
    frames(1);
    EXPECT_DOUBLE_EQ(child->position().x, 320);
    EXPECT_DOUBLE_EQ(child->position().y, 480);
}

TEST_F(widget_layout, addedChildAndResizedParentAreLaidOutAtTheFramesEnd) {
    auto parent = relativeParent(640, 960);
    WidgetPtr child = box("child", 100, 50);
    child->setLayoutParameter({Align::parentRightBottom, {}, ""});
    parent->addChild(child);
    // Adding a child only marks the parent, so the position is still the initial one here. After
    // the frame x is 640 - 50 = 590, and once the parent is 320 wide it is 320 - 50 = 270.
    EXPECT_DOUBLE_EQ(child->position().x, 0);
    frames(1);
    EXPECT_DOUBLE_EQ(child->position().x, 590);
    parent->setContentSize(320, 480);
    frames(1);
    EXPECT_DOUBLE_EQ(child->position().x, 270);
    EXPECT_DOUBLE_EQ(child->position().y, 25);
}

TEST_F(widget_layout, absoluteLayoutKeepsPositionsButAppliesPercent) {
    auto parent = Layout::create("parent");
    parent->setContentSize(200, 100);
    WidgetPtr fixed = box("fixed", 10, 10);
    fixed->setPosition(7, 8);
    // This alignment must have no effect: the parent was never made relative, so the child stays
    // at (7, 8).
    fixed->setLayoutParameter({Align::centerInParent, {}, ""});
    WidgetPtr percent = box("percent", 10, 10);
    // The percent values are fractions of the parent's size, not numbers up to 100: 0.25 of 200 is
    // 50 and 0.5 of 100 is 50. They take effect only with the flag enabled and at the layout.
    percent->setPositionPercent(0.25, 0.5);
    percent->setPositionPercentEnabled(true);
    parent->addChild(fixed);
    parent->addChild(percent);
    parent->doLayout();
    EXPECT_DOUBLE_EQ(fixed->position().x, 7);
    EXPECT_DOUBLE_EQ(percent->position().x, 50);
    EXPECT_DOUBLE_EQ(percent->position().y, 50);
}

TEST_F(widget_layout, imagesTakeTheLookupSizeUnlessStretched) {
    EXPECT_DOUBLE_EQ(imageSize("any.png").width, 100);
    // The first check ran with no lookup set and got the default width of 100. From here on images
    // measure 32 x 16.
    setImageSizeLookup([](const std::string&) { return Size{32, 16}; });
    auto image = ImageView::create("a.png");
    EXPECT_DOUBLE_EQ(image->contentSize().width, 32);
    auto stretched = ImageView::create();
    // Stretching is enabled before the texture is loaded, because loading is what would otherwise
    // replace the 300 x 40 with the image's own size.
    stretched->setScale9Enabled(true);
    stretched->setContentSize(300, 40);
    stretched->loadTexture("a.png");
    EXPECT_DOUBLE_EQ(stretched->contentSize().width, 300);
    auto button = Button::create();
    button->loadTextures("n.png", "p.png");
    EXPECT_DOUBLE_EQ(button->contentSize().height, 16);
    // The lookup is set through a free function, not on a widget, so it is emptied again to keep
    // it from outliving this test.
    setImageSizeLookup({});
}

TEST_F(widget_clone, dumpsLikeItsOriginalAndSharesNoChildren) {
    auto root = Layout::create("root");
    root->setContentSize(300, 200);
    root->setLayoutType(LayoutType::relative);
    root->setBackgroundImage("bg.png", true, {1, 2, 3, 4});
    auto button = Button::create("ok");
    button->loadTextures("n.png", "p.png", "d.png");
    button->setTitleText("OK");
    button->setTouchEnabled(true);
    button->setLayoutParameter({Align::parentTopLeft, {1, 2, 3, 4}, ""});
    // An empty listener is enough: the test only asks later whether the copy has one.
    button->addTouchEventListener([](TouchEvent, const Touch&) {});
    // The two children get different orders, 3 here and -1 for the sprite, so the compared dumps
    // cover a tree with mixed orders.
    root->addChild(button, 3);
    auto label = Label::create("关闭", 20, "title");
    label->enableOutline({1, 2, 3}, 2);
    button->addChild(label);
    auto sprite = Node::create(NodeKind::Sprite, "deco");
    sprite->setTexture("deco.png");
    root->addChild(sprite, -1);
    root->doLayout();

    const WidgetPtr copy = root->clone();
    DumpOptions options;
    options.worldBounds = false;
    EXPECT_EQ(dumpTree(*copy, options), dumpTree(*root, options));
    ASSERT_EQ(copy->children().size(), 2u);
    // The same index holds a different object, so the children were copied and not shared.
    EXPECT_NE(copy->children()[1], root->children()[1]);
    auto* copiedButton = dynamic_cast<Button*>(copy->childByName("ok").get());
    ASSERT_NE(copiedButton, nullptr);
    // Listeners are not copied. Code that clones a widget has to add its own, or the copy reacts
    // to nothing.
    EXPECT_FALSE(copiedButton->touchListener());
    EXPECT_EQ(copiedButton->pressedTexture(), "p.png");
    EXPECT_EQ(copiedButton->layoutParameter().margin.right, 3);
    auto* copiedLabel = dynamic_cast<Label*>(copiedButton->childByName("title").get());
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_TRUE(copiedLabel->outlineEnabled());
    // Writing to the copy and then reading the original shows that the text is not shared, even
    // two levels down.
    copiedLabel->setText("x");
    EXPECT_EQ(label->text(), "关闭");
}

TEST_F(widget_clone, scrollViewCopiesItsInnerChildren) {
    auto view = ScrollView::create("list");
    view->setContentSize(100, 100);
    view->setInnerSize({100, 400});
    // The row goes into the inner container, yet childByName on the view itself still finds it.
    // The copy must keep both the container's size and that lookup.
    view->addChild(box("row", 100, 40));
    const WidgetPtr copy = view->clone();
    auto* copiedView = dynamic_cast<ScrollView*>(copy.get());
    ASSERT_NE(copiedView, nullptr);
    EXPECT_DOUBLE_EQ(copiedView->innerSize().height, 400);
    ASSERT_NE(copiedView->childByName("row"), nullptr);
    EXPECT_NE(copiedView->childByName("row"), view->childByName("row"));
}

TEST_F(widget_text, metrics) {
    struct Case {
        const char* text;
        double size, width, height;
    };
    // A narrow character is half the font size wide and a wide one the full size: "关 闭" at 34 is
    // 34 + 17 + 34 = 85. Each line is as high as the font size, and an empty text still has one
    // line. The literal "\xff" "a" is written in two pieces because a hex escape would otherwise
    // swallow the "a" as another digit.
    const Case cases[] = {
        {"abc", 20, 30, 20},
        {"关 闭", 34, 85, 34},
        {"ab\ncde", 10, 15, 20},   // "\n" breaks; the widest line counts
        {"\xff" "a", 10, 15, 10},  // an invalid byte is one (wide) character
        {"", 10, 0, 10},
    };
    for (const Case& c : cases) {
        const Size size = Label::create(c.text, c.size)->contentSize();
        EXPECT_DOUBLE_EQ(size.width, c.width) << c.text;
        EXPECT_DOUBLE_EQ(size.height, c.height) << c.text;
    }
    EXPECT_EQ(codePointCount("\xe5\x85"), 2u);  // a cut sequence: each byte on its own
}

TEST_F(widget_text, fixedAreaWrapsGreedilyAndKeepsTheNaturalWidth) {
    std::string text;
    for (int i = 0; i < 17; ++i) text += "关";
    auto label = Label::create(text, 30);
    // Seventeen wide characters at 30 need 510, and 500 has room for 16 (480), so the last one
    // wraps. naturalSize still reports the unwrapped 510, while contentSize becomes the area's
    // width.
    label->setTextAreaSize({500, 100});
    EXPECT_EQ(label->lines().size(), 2u);
    EXPECT_EQ(codePointCount(label->lines()[0]), 16u);
    EXPECT_DOUBLE_EQ(label->naturalSize().width, 510);
    EXPECT_DOUBLE_EQ(label->contentSize().width, 500);
    // Without an area nothing wraps.
    EXPECT_EQ(Label::create(text, 30)->lines().size(), 1u);
}

TEST_F(widget_text, labelAtlasIsCharactersTimesItem) {
    auto atlas = LabelAtlas::create("n");
    // Three characters of 32 x 43 give 96 x 43. setString below keeps the item size, so a single
    // character is 32 wide.
    atlas->setProperty("100", "digits.png", 32, 43, "0");
    EXPECT_DOUBLE_EQ(atlas->contentSize().width, 96);
    EXPECT_DOUBLE_EQ(atlas->contentSize().height, 43);
    atlas->setString("7");
    EXPECT_DOUBLE_EQ(atlas->contentSize().width, 32);
}

TEST_F(widget_scroll, innerContainerNeverBelowTheViewAndClamped) {
    auto view = ScrollView::create();
    view->setContentSize(200, 300);
    // Smaller than the view in both directions, so each side is raised to the view's own, 200 x
    // 300.
    view->setInnerSize({100, 100});
    EXPECT_DOUBLE_EQ(view->innerSize().width, 200);
    EXPECT_DOUBLE_EQ(view->innerSize().height, 300);
    view->setInnerSize({200, 1000});
    // The allowed y runs from 300 - 1000 = -700, where the top of the content shows, to 0, where
    // its bottom shows. So 50 becomes 0 and -5000 becomes -700.
    view->setInnerPosition({0, 50});
    EXPECT_DOUBLE_EQ(view->innerContainer()->position().y, 0);
    view->setInnerPosition({0, -5000});
    EXPECT_DOUBLE_EQ(view->innerContainer()->position().y, -700);
    view->jumpToTop();
    EXPECT_DOUBLE_EQ(view->innerContainer()->position().y, -700);
}

TEST_F(widget_scroll, reachingAnEdgeIsToldOnceAfterTheMove) {
    auto view = ScrollView::create();
    view->setContentSize(200, 300);
    view->setInnerSize({200, 1000});
    // Moves to y -700 before the listener is added, so this jump is not among the recorded events.
    view->jumpToTop();
    std::vector<std::string> events;
    view->addEventListener([&](const std::string& event, ScrollView&) { events.push_back(event); });
    view->setInnerPosition({0, -100});
    view->setInnerPosition({0, 40});  // clamped to the bottom
    view->setInnerPosition({0, 10});  // already there: no move, nothing told
    view->setInnerPosition({0, -50});
    // From -700 to -100 is a plain scroll. 40 is clamped to 0, which still moves the container, so
    // "onScroll" comes first and the edge event after it. 10 is clamped to 0 again and adds
    // nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"onScroll", "onScroll", "SCROLL_BOTTOM",
                                                "onScroll"}));
    events.clear();
    view->setInnerPosition({0, -900});  // clamped to the top
    view->jumpToTop();                  // already there
    EXPECT_EQ(events, (std::vector<std::string>{"onScroll", "SCROLL_TOP"}));
    events.clear();
    auto shortView = ScrollView::create();
    shortView->setContentSize(200, 300);
    shortView->addEventListener(
        [&](const std::string& event, ScrollView&) { events.push_back(event); });
    shortView->setInnerPosition({0, -10});
    EXPECT_TRUE(events.empty()) << "content no taller than the view never moves";
}

TEST_F(widget_scroll, scrollToPercentMovesOverTimeThenRests) {
    auto view = ScrollView::create();
    view->setContentSize(200, 300);
    view->setInnerSize({200, 1300});
    view->jumpToTop();
    std::vector<std::string> events;
    view->addEventListener([&](const std::string& event, ScrollView&) { events.push_back(event); });
    // With 1300 of content in a 300 view, y runs from -1000 at the top to 0, so 50 percent is
    // -500. Half of the time covers half of the way, about -750; the tolerance of 20 leaves room
    // for whole frame steps.
    view->scrollToPercentVertical(50, 0.5);
    advance(0.25);
    EXPECT_NEAR(view->innerContainer()->position().y, -750, 20);
    // Runs well past the end of the scroll, so a stop reported again on later frames would be
    // counted below.
    advance(0.5);
    EXPECT_DOUBLE_EQ(view->innerContainer()->position().y, -500);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "onScroll");
    EXPECT_EQ(events.back(), "onStopScroll");
    EXPECT_EQ(std::count(events.begin(), events.end(), "onStopScroll"), 1);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(widget_scroll, relativeScrollViewPlacesAgainstItsInnerContainer) {
    auto view = ScrollView::create();
    view->setContentSize(200, 300);
    view->setLayoutType(LayoutType::relative);
    // The alignment is measured in the inner container: y is 1000 - 25 = 975. Measured in the view
    // it would be 300 - 25 = 275.
    view->setInnerSize({200, 1000});
    WidgetPtr child = box("child", 100, 50);
    child->setLayoutParameter({Align::parentTopCenter, {}, ""});
    view->addChild(child);
    frames(1);
    EXPECT_DOUBLE_EQ(child->position().x, 100);
    EXPECT_DOUBLE_EQ(child->position().y, 975);
}

TEST_F(widget_scroll, listViewStacksItemsFromTheTop) {
    auto list = ListView::create();
    list->setContentSize(100, 100);
    list->setItemsMargin(10);
    for (int i = 0; i < 3; ++i) {
        // Made without the box helper, so the item keeps its default anchor and its position is
        // its lower edge.
        WidgetPtr item = Widget::create(NodeKind::Widget, "item" + std::to_string(i));
        item->setContentSize(100, 40);
        list->pushBackCustomItem(item);
    }
    // Three items of 40 with two gaps of 10 make 140. The first item's lower edge is at 140 - 40 =
    // 100 and the last one's at 0. A view 100 high shows the top when the container stands at 100
    // - 140 = -40.
    EXPECT_DOUBLE_EQ(list->innerSize().height, 140);
    EXPECT_DOUBLE_EQ(list->items()[0]->position().y, 100);
    EXPECT_DOUBLE_EQ(list->items()[2]->position().y, 0);
    EXPECT_DOUBLE_EQ(list->innerContainer()->position().y, -40);  // shows the first item
}

TEST_F(widget_editBox, keepsMaxLengthAndSendsEventsInOrder) {
    auto box = EditBox::create({360, 56}, "Image/empty.png");
    box->setMaxLength(40);
    std::vector<std::string> events;
    box->registerScriptEditBoxHandler(
        [&](const std::string& event, EditBox&) { events.push_back(event); });
    // Typing needs no tap first; the box starts editing by itself. All 45 characters arrive in one
    // call and count as one "changed", and the text is cut to 40.
    box->typeText(std::string(45, 'a'));
    EXPECT_EQ(box->text().size(), 40u);
    box->pressReturn();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "return", "ended"}));
    box->endEditing();  // already ended: nothing more
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(widget_editBox, returnHandlerMayDropTheBox) {
    auto box = EditBox::create({360, 56});
    std::vector<std::string> events;
    // The handler captures this holder by reference. A copy inside the handler would have the box
    // own itself through its own callback, and it would never be freed.
    std::shared_ptr<EditBox> holder = box;
    box->registerScriptEditBoxHandler([&](const std::string& event, EditBox&) {
        events.push_back(event);
        if (event == "return") holder.reset();  // the screen closes its popup
    });
    box->typeText("a");
    const std::weak_ptr<EditBox> weak = box;
    EditBox* raw = box.get();
    box.reset();  // the handler's holder is the last reference now
    // The pointer is still valid here because the holder owns the box. During the call "return"
    // drops that last reference, yet "ended" must still be sent, so the box has to stay alive
    // until pressReturn is finished and be gone right after it.
    raw->pressReturn();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "return", "ended"}));
    EXPECT_TRUE(weak.expired());
}

TEST_F(widget_editBox, maxLengthCountsCodePoints) {
    auto box = EditBox::create({360, 56});
    // Each of these characters takes three bytes in UTF-8, so the kept text is 9 bytes long. A
    // limit counted in bytes would leave just one character.
    box->setMaxLength(3);
    box->typeText("关闭关闭");
    EXPECT_EQ(box->text(), "关闭关");
}

// The battle server links the battle rules without the screens: they must not reach for widgets.
// Every unit under src/battle/ is a rule (the battle screen's units are in src/scene/battle/).
TEST(widget_headers, battleRulesIncludeNone) {
    // The folder comes from a macro that the build has to define. If the folder does not exist,
    // the iterator throws and the test fails.
    const std::filesystem::path battle = std::filesystem::path(TAVO_SOURCE_DIR) / "src/battle";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(battle)) {
        const std::string relative = std::filesystem::relative(entry.path(), battle).string();
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        ++files;
        // This is a plain search through the file's own text, so even a comment that mentions one
        // of these headers fails the test.
        for (const char* header : {"engine/widget.h", "engine/touch.h", "engine/layoutReader.h"})
            EXPECT_EQ(text.str().find(header), std::string::npos) << relative << " " << header;
    }
    // Without this check the test would pass on an empty folder, having compared nothing.
    EXPECT_GT(files, 0);
}

}  // namespace
