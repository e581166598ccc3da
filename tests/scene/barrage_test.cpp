// The room's bullet comments: the lanes a layer offers, a line taking a lane and giving it back,
// the line's run across the layer, and its colour from the sender's VIP experience.
#include "scene/barrage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/template/data/gametemplate.h"
#include "common/template/data/vip.h"
#include "platform/engine/widget.h"
#include "scene/toolFixture.h"
#include "support/table_rows.h"

namespace {

namespace barrage = scene::barrage;
namespace tmpl = common::template_;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

// Follows bullet comments over a shared list of free lanes: initBarrage fills pos from the layer's
// height, and addMessage takes a lane from it and hangs a label on the layer, or returns null when
// no lane is free. As advance moves the clock, the lane comes back to pos well before the label
// has finished its run and is removed. The colours rest on the small VIP table that SetUp adopts,
// so they don't depend on packaged data.
class barrage_lanes : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // Level 0 shows colour 3, level 1 (from 100) colour 5; level 2 (from 200) names a kind
        // beyond the six colours.
        tmpl::data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            tmpl::data::vip::schema(),
            Json::array({{{"id", 1}, {"lv", 0}, {"exp", 0}, {"colorType", 2}},
                         {{"id", 2}, {"lv", 1}, {"exp", 100}, {"colorType", 4}},
                         {{"id", 3}, {"lv", 2}, {"exp", 200}, {"colorType", 9}}})));
        tmpl::data::gametemplate::adopt(std::move(registry));
    }
    NodePtr layer(double height) {
        auto node = ui::Layout::create();
        node->setContentSize(640, height);
        stagedRoot()->addChild(node);
        return node;
    }
    // Sorted, so a test doesn't depend on which free lane a line picks. A refused line counts as
    // -1 and shows up as a mismatch instead of a null dereference.
    static std::vector<double> lanes(const std::vector<NodePtr>& lines) {
        std::vector<double> heights;
        for (const auto& line : lines) heights.push_back(line ? line->position().y : -1);
        std::sort(heights.begin(), heights.end());
        return heights;
    }
};

// The height itself is excluded: at 80 the lane at 80 is dropped and 20 and 50 remain, and at 20
// there is none. A missing layer gives a null result rather than an empty list.
TEST_F(barrage_lanes, aLayerOffersLanesEvery30FromTwentyBelowItsHeight) {
    const struct {
        double height;
        std::vector<double> lanes;
    } cases[] = {{100, {20, 50, 80}}, {80, {20, 50}}, {21, {20}}, {20, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const auto running = barrage::initBarrage(layer(c.height));
        ASSERT_TRUE(running);
        EXPECT_EQ(running->pos, c.lanes);
    }
    EXPECT_FALSE(barrage::initBarrage(nullptr));
}

TEST_F(barrage_lanes, aFourthLineWaitsForALaneThatFreesAfterTheFirstHasRunW80Seconds) {
    const NodePtr shown = layer(100);
    const auto running = barrage::initBarrage(shown);
    // "abcd" at size 30 is 60 wide: its lane is free again after 0.75 s.
    std::vector<NodePtr> lines;
    // The two longer texts are 120 wide and hold their lanes for 120 / 80 = 1.5 s, so at 0.8 s
    // only the first line's lane can be back.
    for (const char* text : {"abcd", "abcdefgh", "abcdefgh"})
        lines.push_back(barrage::addMessage(running, text, Json()));
    EXPECT_EQ(lanes(lines), (std::vector<double>{20, 50, 80}));
    EXPECT_TRUE(running->pos.empty());
    EXPECT_FALSE(barrage::addMessage(running, "late", Json()));
    // The refused line must leave no child behind on the layer.
    EXPECT_EQ(shown->children().size(), 3u);

    advance(0.7);
    EXPECT_FALSE(barrage::addMessage(running, "late", Json()));
    advance(0.1);
    ASSERT_EQ(running->pos.size(), 1u);
    EXPECT_EQ(running->pos[0], lines[0]->position().y);
    const NodePtr fourth = barrage::addMessage(running, "late", Json());
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->position().y, lines[0]->position().y);
    // The first line still runs on the lane it shares now.
    EXPECT_TRUE(lines[0]->parent());
}

TEST_F(barrage_lanes, aLineRunsFromTheRightEdgeOutLeftAndIsRemoved) {
    const NodePtr shown = layer(40);
    const auto running = barrage::initBarrage(shown);
    // A layer 40 high has the single lane 20. The empty text must be refused without using it up,
    // or the next line would find no lane.
    EXPECT_FALSE(barrage::addMessage(running, "", Json()));
    const auto line = std::dynamic_pointer_cast<ui::Label>(
        barrage::addMessage(running, "Bob「hi」", Json()));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->position().x, 640);
    EXPECT_EQ(line->position().y, 20);
    // Anchored at its left edge, the line starts at x 640 wholly outside the layer.
    EXPECT_EQ(line->anchorPoint().x, 0);
    EXPECT_EQ(line->anchorPoint().y, 0.5);
    EXPECT_EQ(line->fontSize(), 30);
    EXPECT_TRUE(line->outlineEnabled());
    EXPECT_EQ(line->outlineColour().r, 40);
    EXPECT_EQ(line->outlineColour().g, 36);
    EXPECT_EQ(line->outlineColour().b, 32);
    EXPECT_EQ(line->outlineWidth(), 4);
    // Five narrow and two wide characters: 75 + 60 = 135 wide, out after (640 + 270) / 100 s.
    const double width = line->contentSize().width;
    // The times below hold only for this width: the run lasts 9.1 s, so the line is still there at
    // 9.0 and gone at 9.2.
    ASSERT_EQ(width, 135);
    advance(9.0);
    EXPECT_TRUE(line->parent());
    EXPECT_LT(line->position().x, 0);
    advance(0.2);
    EXPECT_FALSE(line->parent());
    EXPECT_TRUE(shown->children().empty());
}

// The index counts from one and is the row's colorType plus one, capped at six: 250 reaches level
// 2, whose 9 would give 10 and becomes 6. Values that aren't numbers give 1, which differs from
// the 3 that an experience of 0 gets from its row.
TEST_F(barrage_lanes, theColourComesFromTheVipRowOfTheLevelAndStaysAmongTheSix) {
    const struct {
        const char* what;
        Json vipExp;
        int index;
    } cases[] = {
        {"none", Json(), 1},
        {"an empty text", "", 1},
        {"a text that is no number", "lots", 1},
        {"a record", Json::object(), 1},
        {"level 0 takes the first row", 0, 3},
        {"level 0 below the next threshold", 99, 3},
        {"level 1", 100, 5},
        {"level 1 as a text", "150", 5},
        {"a kind past the six colours", 250, 6},
    };
    // Time stands still in this test, so no lane is given back. Height 400 offers 13 lanes, enough
    // for the nine lines.
    const auto running = barrage::initBarrage(layer(400));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(barrage::colorIndex(c.vipExp), c.index);
        const auto line =
            std::dynamic_pointer_cast<ui::Label>(barrage::addMessage(running, "x", c.vipExp));
        ASSERT_TRUE(line);
        const auto expected = barrage::kColours[static_cast<std::size_t>(c.index - 1)];
        EXPECT_EQ(line->fillColour().r, expected.r);
        EXPECT_EQ(line->fillColour().g, expected.g);
        EXPECT_EQ(line->fillColour().b, expected.b);
    }
}

}  // namespace
