/*
 * Compares the two pictures of a node tree, a text dump and an SVG drawing, with what a known
 * scene must give. Most dump tests build the same sample tree, whose odd values are chosen so that
 * each one leaves a visible trace in the output. The dump is compared as whole text, so a change
 * of format shows at once; the SVG is searched for the pieces that matter. Positions in both come
 * from the chain of parents, with y pointing up in the scene and flipped once for SVG. Drawings
 * can also be saved for a person to look at, when an environment variable asks for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widget.h"
#include "platform/engine/treeDump.h"
#include "support/fresh_platform.h"
#include "support/pictures.h"

namespace {

namespace act = platform::engine::action;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;

// A scene with a panel holding a hidden title and a paused, scaled icon, and an additive glow.
NodePtr sampleTree() {
    // The children are added out of drawing order: panel has order 1 and is added before glow with
    // order 0, and icon goes in before title with order -1. The dump has to sort them.
    const NodePtr scene = Node::create(NodeKind::Scene, "scene");
    scene->setContentSize(640, 960);
    const NodePtr panel = Node::create(NodeKind::Layout);
    panel->setPosition(20, 100);
    panel->setContentSize(300, 200);
    // 128 out of 255 comes out as 128.00 in the dump and as 0.50 in the SVG.
    panel->setOpacity(128);
    panel->setColor({255, 0, 0});
    panel->setTouchEnabled(true);
    scene->addChild(panel, 1, "panel");
    const NodePtr icon = Node::create(NodeKind::Sprite, "icon");
    icon->setPosition(150, 100);
    icon->setAnchorPoint(0.5, 0.5);
    icon->setContentSize(64, 64);
    // With the anchor at its middle, the icon grows to 128 by 128 around its position, so its
    // lower left corner moves by 64 both ways.
    icon->setScale(2);
    // The brackets and the ampersand have a meaning in SVG, so they show whether file names are
    // escaped there. The dump prints them as they are.
    icon->setTexture("ui/<icon>&.png");
    icon->runAction(act::repeatForever(act::moveBy(1, {1, 0})));
    // A paused action stays in the list and is marked as paused, so the dump tells a halted node
    // from an idle one.
    icon->pauseActions();
    panel->addChild(icon);
    const NodePtr title = Node::create(NodeKind::Label, "title");
    title->setPosition(10, 180);
    title->setContentSize(100, 20);
    // The quotes inside the text have to come out escaped in the dump, or the end of the value
    // could not be told.
    title->setText("Hi \"you\"");
    title->setVisible(false);
    panel->addChild(title, -1);
    const NodePtr glow = Node::create(NodeKind::Sprite, "glow");
    glow->setPosition(320, 480);
    glow->setContentSize(10, 20);
    glow->setRotation(90);
    glow->setBlendFunc(platform::engine::kAdditiveBlend);
    glow->setShaderKey("ShaderPositionTextureGray");
    scene->addChild(glow);
    return scene;
}

class treeDump_text : public support::FreshPlatform {};

TEST_F(treeDump_text, oneIndentedLinePerNodeWithWhatDiffersFromTheDefaults) {
    // The bounds are in world coordinates. The icon's middle is at 20 + 150 = 170 and 100 + 100 =
    // 200, and half of 128 less gives 106 and 136. The glow, 10 by 20, is turned by 90 degrees
    // about its corner at 320, 480, so its box is 20 by 10 and reaches down to 470.
    EXPECT_EQ(platform::engine::dumpTree(*sampleTree()),
              R"("scene" Scene z=0 pos=(0.00,0.00) anchor=(0.00,0.00) size=(640.00,960.00) bounds=(0.00,0.00,640.00,960.00)
  "glow" Sprite z=0 pos=(320.00,480.00) anchor=(0.00,0.00) size=(10.00,20.00) rot=90.00 blend=additive shader="ShaderPositionTextureGray" bounds=(320.00,470.00,20.00,10.00)
  "panel" Layout z=1 pos=(20.00,100.00) anchor=(0.00,0.00) size=(300.00,200.00) opacity=128.00 colour=#ff0000 touch bounds=(20.00,100.00,300.00,200.00)
    "title" Label z=-1 pos=(10.00,180.00) anchor=(0.00,0.00) size=(100.00,20.00) hidden text="Hi \"you\"" bounds=(30.00,280.00,100.00,20.00)
    "icon" Sprite z=0 pos=(150.00,100.00) anchor=(0.50,0.50) size=(64.00,64.00) scale=(2.00,2.00) texture="ui/<icon>&.png" actions=[repeatForever](paused) bounds=(106.00,136.00,128.00,128.00)
)");
}

TEST_F(treeDump_text, optionsTrimTheDump) {
    const NodePtr scene = sampleTree();
    platform::engine::DumpOptions shallow;
    // Depth counts from the node being dumped, which is 0: the scene and its direct children are
    // printed, while icon and title are cut off.
    shallow.maxDepth = 1;
    shallow.worldBounds = false;
    EXPECT_EQ(platform::engine::dumpTree(*scene, shallow),
              R"("scene" Scene z=0 pos=(0.00,0.00) anchor=(0.00,0.00) size=(640.00,960.00)
  "glow" Sprite z=0 pos=(320.00,480.00) anchor=(0.00,0.00) size=(10.00,20.00) rot=90.00 blend=additive shader="ShaderPositionTextureGray"
  "panel" Layout z=1 pos=(20.00,100.00) anchor=(0.00,0.00) size=(300.00,200.00) opacity=128.00 colour=#ff0000 touch
)");
    platform::engine::DumpOptions shown;
    shown.skipHidden = true;
    EXPECT_EQ(platform::engine::dumpTree(*scene, shown).find("title"), std::string::npos);
    platform::engine::DumpOptions full;
    // Also prints the values that are still at their defaults, which the plain dump leaves out.
    full.defaults = true;
    const std::string first = platform::engine::dumpTree(*scene, full);
    // Only the first line is compared, since the scene itself has every default look.
    EXPECT_EQ(first.substr(0, first.find('\n')),
              "\"scene\" Scene z=0 pos=(0.00,0.00) anchor=(0.00,0.00) size=(640.00,960.00) "
              "scale=(1.00,1.00) rot=0.00 skew=(0.00,0.00) opacity=255.00 colour=#ffffff "
              "blend=normal visible touch=off actions=[] bounds=(0.00,0.00,640.00,960.00)");
}

TEST_F(treeDump_text, dumpOfASubtreeUsesItsPlaceInTheWorld) {
    const NodePtr scene = sampleTree();
    const NodePtr icon = scene->childByName("panel")->childByName("icon");
    // The dump starts at the icon, yet its bounds still count the panel above it. From its own
    // position alone the corner would be at 150 - 64 = 86 and 100 - 64 = 36.
    EXPECT_NE(platform::engine::dumpTree(*icon).find("bounds=(106.00,136.00,128.00,128.00)"),
              std::string::npos);
}

class treeDump_svg : public support::FreshPlatform {};

TEST_F(treeDump_svg, eachNodeIsDrawnThroughItsTransformWithItsLook) {
    const NodePtr scene = sampleTree();
    const std::string svg = platform::engine::svgPicture(*scene);
    support::savePicture(*scene, "sample");
    // Searching backwards from position 0 can match nowhere but at the start, so this asks whether
    // the text begins with the tag.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640.00\" "
                        "height=\"960.00\" viewBox=\"0 0 640.00 960.00\">",
                        0),
              0u);
    struct Case {
        const char* what;
        const char* text;
    };
    // Each matrix is relative to the parent's group, so it holds a node's own position and not its
    // place in the world. The glow's 0 and -1 send its x axis downwards: a positive rotation turns
    // clockwise while y points up.
    const Case cases[] = {
        // The world flipped once at the root, SVG's y pointing down.
        {"flip", "<g transform=\"matrix(1.00 0.00 0.00 -1.00 0.00 960.00)\">"},
        // The icon inside the panel: scaled 2, its corner at (150 - 64, 100 - 64).
        {"icon", "<g transform=\"matrix(2.00 0.00 0.00 2.00 86.00 36.00)\">"},
        {"rotated glow", "<g transform=\"matrix(0.00 -1.00 1.00 0.00 320.00 480.00)\">"},
        {"panel opacity", "<g transform=\"matrix(1.00 0.00 0.00 1.00 20.00 100.00)\" "
                          "opacity=\"0.50\">"},
        {"panel colour", "fill=\"rgb(255,0,0)\""},
        // What a node is shows when the pointer rests on it: its path and picture.
        {"icon's hover text", "<title>panel/icon ui/&lt;icon&gt;&amp;.png</title></rect>"},
        {"glow's hover text", "<title>glow</title></rect>"},
    };
    // On failure the whole drawing is printed next to the name of the case, since a missing piece
    // says nothing about what was drawn in its place.
    for (const Case& c : cases) EXPECT_NE(svg.find(c.text), std::string::npos) << c.what << svg;
    EXPECT_EQ(svg.find("panel/title"), std::string::npos);  // hidden
    EXPECT_EQ(svg.find("Hi "), std::string::npos);
    EXPECT_EQ(svg.find("<&"), std::string::npos);
    // The closing tag and its line end are 7 characters together, so nothing may follow them.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST_F(treeDump_svg, textsBackgroundsClippingAndHolesOnAScreenSizedCanvas) {
    namespace ui = platform::engine::ui;
    const NodePtr scene = Node::create(NodeKind::Scene, "scene");
    const auto panel = ui::Layout::create("panel");
    panel->setContentSize(400, 300);
    // An opacity of 102 out of 255 is the 0.40 looked for below.
    panel->setBackgroundColour({0, 0, 128}, 102);
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    const auto label = ui::Label::create("Hello", 30, "greeting");
    label->setFillColor({255, 255, 0});
    label->setPosition(200, 150);
    label->setAnchorPoint(0.5, 0.5);
    panel->addChild(label);
    const auto dark = ui::Label::create("Dark", 20, "darkText");
    dark->setFillColor({40, 20, 0});
    panel->addChild(dark);
    const auto secret = ui::EditBox::create({200, 40}, "", "secret");
    // The text is set after the flag and has seven letters, so the drawing must show seven stars,
    // and neither output may contain the text itself.
    secret->setInputFlag(ui::EditBoxInputFlag::password);
    secret->setText("hunter2");
    panel->addChild(secret);
    const NodePtr empty = Node::create(NodeKind::Node, "emptyHolder");
    scene->addChild(empty);  // zero size: no caption piled in a corner
    // The stencil is given to the clipping node and not added to the scene, because it is a shape
    // to cut with and not something to draw.
    const NodePtr stencil = Node::create(NodeKind::Sprite, "holeShape");
    stencil->setContentSize(100, 80);
    stencil->setPosition(50, 60);
    const auto hole = platform::engine::ClippingNode::create(stencil);
    // Inverted means that the content shows outside the stencil, so the dark layer gets a hole of
    // 100 by 80 at 50, 60.
    hole->setInverted(true);
    hole->addChild(platform::engine::ColorNode::create({0, 0, 0}, 200, {640, 1136}));
    scene->addChild(hole);

    const std::string svg = platform::engine::svgPicture(*scene, {640, 1136});
    support::savePicture(*scene, "texts");
    EXPECT_NE(svg.find("width=\"640.00\" height=\"1136.00\""), std::string::npos);
    // The flip has to use the height of the canvas, 1136, and not that of the scene. With the
    // wrong height everything would be shifted up or down.
    EXPECT_NE(svg.find("matrix(1.00 0.00 0.00 -1.00 0.00 1136.00)"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"rgb(0,0,128)\" fill-opacity=\"0.40\""), std::string::npos) << svg;
    // Texts and captions read on the white canvas: a light text is outlined in black, a dark one
    // is drawn as it is, the captions are near-black with a white halo.
    EXPECT_NE(svg.find("font-size=\"30.00\" text-anchor=\"middle\" fill=\"rgb(255,255,0)\" "
                       "stroke-width=\"2\" stroke-linejoin=\"round\" paint-order=\"stroke\" "
                       "stroke=\"#000000\">Hello</text>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("fill=\"rgb(40,20,0)\">Dark</text>"), std::string::npos) << svg;
    // Names are hover text, never captions piled on the canvas.
    EXPECT_NE(svg.find("<title>panel/greeting</title>"), std::string::npos) << svg;
    // The name followed directly by a tag and preceded by one would be a caption. The hover text
    // does not match, since it has the parent's name in front.
    EXPECT_EQ(svg.find(">greeting<"), std::string::npos) << svg;
    // The clipping panel and the inverted hole both have to leave their mark: a clip path for
    // cutting to a box, a mask for cutting a shape out.
    EXPECT_NE(svg.find("<clipPath id="), std::string::npos);
    EXPECT_NE(svg.find("<mask id="), std::string::npos);
    EXPECT_NE(svg.find(">*******</text>"), std::string::npos);
    EXPECT_EQ(svg.find("hunter2"), std::string::npos);
    EXPECT_EQ(svg.find("emptyHolder"), std::string::npos);
    EXPECT_EQ(platform::engine::dumpTree(*scene).find("hunter2"), std::string::npos);
}

// The fill of the box whose hover text starts with the path ("" when there is none).
std::string fillOf(const std::string& svg, const std::string& path) {
    // The space after the path keeps red1 from matching a longer name, and it means that a box is
    // found only if something such as its file name follows the path.
    const std::size_t title = svg.find("<title>" + path + " ");
    if (title == std::string::npos) return "";
    // The title stands inside its rect element, so the nearest opening tag before it belongs to
    // the same box.
    const std::size_t rect = svg.rfind("<rect", title);
    const std::size_t fill = svg.find("fill=\"", rect);
    // The 6 skips the characters of fill=" itself. The value runs up to the next quote, so a fill
    // written as "rgb(1,2,3)" gives rgb(1,2,3).
    return svg.substr(fill + 6, svg.find('"', fill + 6) - fill - 6);
}

TEST_F(treeDump_svg, picturesAreFilledInAColourOfTheirFileAndButtonsShowTheirTitle) {
    namespace ui = platform::engine::ui;
    const NodePtr scene = Node::create(NodeKind::Scene, "scene");
    const auto sprite = [&](const char* name, const char* file) {
        const NodePtr node = Node::create(NodeKind::Sprite, name);
        node->setContentSize(40, 40);
        node->setTexture(file);
        scene->addChild(node);
    };
    sprite("red1", "Image/tile_red.png");
    sprite("red2", "Image/tile_red.png");
    sprite("blue", "Image/tile_blue.png");
    sprite("greyed", "Image/btn_grey.png");
    const auto go = ui::Button::create("go");
    // The last file is the one shown while the button is disabled. It is the same file as that of
    // the sprite greyed, so their fills can be compared.
    go->loadTextures("Image/btn_go.png", "", "Image/btn_grey.png");
    go->setContentSize(120, 50);
    go->setTitleText("Go on");
    scene->addChild(go);
    const auto off = ui::Button::create("off");
    off->loadTextures("Image/btn_go.png", "", "Image/btn_grey.png");
    off->setContentSize(120, 50);
    off->setEnabled(false);
    scene->addChild(off);

    const std::string svg = platform::engine::svgPicture(*scene, {640, 1136});
    const std::string red = fillOf(svg, "red1");
    // Has to come before the comparisons: a box that is not found gives an empty fill, and two
    // missing boxes would pass as equal.
    ASSERT_EQ(red.rfind("rgb(", 0), 0u) << svg;
    // One picture, one colour, in every tree; another picture, another colour.
    EXPECT_EQ(fillOf(svg, "red2"), red);
    // Draws the tree again from the start, so the colour must follow from the file and not from a
    // counter that runs on between drawings.
    EXPECT_EQ(fillOf(platform::engine::svgPicture(*scene, {640, 1136}), "red1"), red);
    EXPECT_NE(fillOf(svg, "blue"), red);
    EXPECT_NE(fillOf(svg, "go"), fillOf(svg, "greyed"));
    // A button as it stands: its title on it, its disabled picture when it is off.
    EXPECT_NE(svg.find("<title>go Image/btn_go.png</title>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">Go on</text>"), std::string::npos) << svg;
    // The button off has the same normal picture as go, so an equal fill here shows that being
    // disabled changed the picture.
    EXPECT_EQ(fillOf(svg, "off"), fillOf(svg, "greyed"));
}

TEST_F(treeDump_svg, savePictureWritesAFileOnlyWhenAsked) {
    const char* before = std::getenv("TAVO_PICTURES");
    // Copied into a string because the pointer from getenv may no longer be good once the
    // environment is changed below.
    const std::string previous = before ? before : "";
    const NodePtr scene = sampleTree();
    ::unsetenv("TAVO_PICTURES");
    EXPECT_FALSE(support::savePicture(*scene, "off").has_value());
    ::setenv("TAVO_PICTURES", "1", 1);
    // The brackets test how file names are made: on<1> becomes on_1_ in the path expected below.
    const std::optional<std::string> path = support::savePicture(*scene, "on<1>");
    // The environment belongs to the whole process, so it is put back before the assertion, which
    // may leave the test early. A variable that was set but empty ends up unset.
    if (previous.empty()) ::unsetenv("TAVO_PICTURES");
    else ::setenv("TAVO_PICTURES", previous.c_str(), 1);
    ASSERT_TRUE(path.has_value());
    // In the build folder of the preset that built the test, never in the source tree.
    EXPECT_EQ(*path, std::string(TAVO_BINARY_DIR) +
                         "/pictures/treeDump_svg.savePictureWritesAFileOnlyWhenAsked-on_1_.svg");
    std::ifstream in(*path);
    std::stringstream text;
    text << in.rdbuf();
    // The saved file has to be the very text that svgPicture gives for the scene with no canvas
    // size named.
    EXPECT_EQ(text.str(), platform::engine::svgPicture(*scene));
    std::filesystem::remove(*path);
}

}  // namespace
