#include <gtest/gtest.h>

#include "scene/tool.h"
#include "toolFixture.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
using tool::WidgetDesc;

namespace {

using tool_fit = support::ToolFixture;

// A plain layout of the authored 640 x h, with one child.
std::string plain(double h) {
    return R"({"_type": "Layout", "name": "root", "size": [640, )" + std::to_string(h) +
           R"(], "children": [{"_type": "Button", "name": "ok"}]})";
}

TEST_F(tool_fit, theRootIsFittedToTheScreen) {
    struct Case {
        const char* what;
        double screenHeight;
        double authored;
        WidgetDesc desc;
        double addH;
        double height;
        double addSizeHeight;
        double anchorY;
        double y;
    };
    const Case cases[] = {
        {"plain, tall screen", 1136, 960, WidgetDesc::root(), 0, 1136, 0, 0.5, 568},
        {"plain, design screen", 960, 960, WidgetDesc::root(), 0, 960, 0, 0.5, 480},
        {"plain with addH", 1136, 800, WidgetDesc::root(), 20, 996, 0, 0.5, 568},
        {"hub band", 1136, 700, WidgetDesc::root().mainFullSize(), 0, 897, 197, 0.5, 568},
        {"hub band under the top bar", 1136, 700, WidgetDesc::root().mainFullSize().mainSub(), 0,
         897, 197, 1, 1007},
        {"hub band, bottom kept free", 960, 600, WidgetDesc::root().mainFullSize(50), 0, 671, 71,
         0.5, 480},
        {"no size change", 1136, 800, WidgetDesc::root().noSizeChange(), 0, 800, 0, 0.5, 568},
        {"top edge 187 below the top", 1136, 400, WidgetDesc::root().changePostion(513), 0, 576, 0,
         0.5, 1136 - 576 / 2.0 - 187},
        {"popup root still stretches", 1136, 300, WidgetDesc::root(), 0, 476, 0, 0.5, 568},
    };
    for (const Case& c : cases) {
        screen(c.screenHeight);
        layout("fit", plain(c.authored));
        WidgetDesc desc = c.desc;
        const platform::engine::NodePtr root = tool::loadWidget("tavo/fit", desc, nullptr, std::nullopt,
                                                                true, c.addH);
        ASSERT_TRUE(root) << c.what;
        EXPECT_EQ(root->contentSize().width, 640) << c.what;
        EXPECT_DOUBLE_EQ(root->contentSize().height, c.height) << c.what;
        EXPECT_DOUBLE_EQ(desc.addSizeHeight, c.addSizeHeight) << c.what;
        EXPECT_EQ(root->anchorPoint().x, 0) << c.what;
        EXPECT_EQ(root->anchorPoint().y, c.anchorY) << c.what;
        EXPECT_EQ(root->position().x, 0) << c.what;
        EXPECT_DOUBLE_EQ(root->position().y, c.y) << c.what;
        EXPECT_EQ(desc._bottomEmptyHeight, c.desc._bottomEmptyHeight.value_or(0)) << c.what;
        EXPECT_EQ(desc.obj, root) << c.what;
    }
}

TEST_F(tool_fit, theFourWaysToAttach) {
    layout("fit", plain(960));
    WidgetDesc desc = WidgetDesc::root().add("ok", WidgetDesc::of("Button"));

    const platform::engine::NodePtr group = tool::loadWidget("tavo/fit", desc, nullptr, 7);
    auto* touchGroup = dynamic_cast<ui::TouchGroup*>(group.get());
    ASSERT_TRUE(touchGroup);
    EXPECT_EQ(desc.obj->parent(), touchGroup->rootWidget().get());
    EXPECT_EQ(desc.obj->localZOrder(), 7);
    EXPECT_EQ(desc.at("ok")->obj->parent(), desc.obj.get());

    const platform::engine::NodePtr intoGroup = tool::loadWidget("tavo/fit", desc, group, 3);
    EXPECT_EQ(intoGroup, desc.obj);
    EXPECT_EQ(intoGroup->parent(), touchGroup->rootWidget().get());
    EXPECT_EQ(intoGroup->localZOrder(), 3);

    const platform::engine::NodePtr holder = platform::engine::Node::create();
    const platform::engine::NodePtr child = tool::loadWidget("tavo/fit", desc, holder, 2);
    EXPECT_EQ(child->parent(), holder.get());
    EXPECT_EQ(child->localZOrder(), 2);

    const platform::engine::NodePtr alone = tool::loadWidget("tavo/fit", desc, nullptr, std::nullopt, true);
    EXPECT_FALSE(alone->parent());
    EXPECT_EQ(alone, desc.obj);
    EXPECT_TRUE(dynamic_cast<ui::Layout*>(alone.get()));
}

}  // namespace
