// The entrances of the top bar and of the menu button column.
#include <gtest/gtest.h>

#include "platform/engine/director.h"
#include "scene/chat.h"
#include "scene/main.h"
#include "scene/tool_utils.h"
#include "toolFixture.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;

namespace {

// Places bars and buttons where they should end up, starts an entrance and follows them until they
// are back there. The entrance moves a node away from its place at once and brings it back over
// the following frames, so the tests check the displaced position right after the call and the
// final one after time has passed. What happens in between is caught by watchFor, which looks
// after every frame. The button list also asks for the bottom bar through the chat state, whose
// call log the last two tests read.
class tool_entrance : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        root = stagedRoot();
    }
    // A bar of 640 x 80 in a relative layout of 640 x 960, at the top left with the top margin.
    ui::WidgetPtr relativeBar(double top) {
        panel = ui::Layout::create("panel");
        panel->setContentSize(640, 960);
        panel->setLayoutType(ui::LayoutType::relative);
        root->addChild(panel);
        const ui::WidgetPtr bar = ui::Layout::create("bar");
        bar->setContentSize(640, 80);
        ui::LayoutParameter parameter;
        parameter.align = ui::Align::parentTopLeft;
        parameter.margin.top = top;
        bar->setLayoutParameter(parameter);
        panel->addChild(bar);
        // Laying out once turns the margin into a position, so the bar already stands in its place
        // when the entrance begins.
        panel->doLayout();
        return bar;
    }
    // Runs frames for seconds, calling watch after each.
    void watchFor(double seconds, const std::function<void()>& watch) {
        Director& director = Director::instance();
        const double end = director.elapsed() + seconds;
        // The small allowance keeps rounding in the summed frame times from adding one more frame
        // at the end.
        while (director.elapsed() < end - 1e-9) {
            director.step(director.animationInterval());
            watch();
        }
    }

    NodePtr root;
    std::shared_ptr<ui::Layout> panel;
};

TEST_F(tool_entrance, theBarsTopMarginIsEvenedOut) {
    struct Case {
        double top;
        bool noMove;
        double expected;
    };
    // Margins of 8 and 10 become 4, 40 and 41 become 45, and 12 lies between and is kept. With
    // noMove set, 8 and 41 stay as they are.
    const Case cases[] = {{12, false, 12}, {8, false, 4}, {10, false, 4}, {41, false, 45},
                          {40, false, 45}, {8, true, 8},  {41, true, 41}};
    for (const Case& c : cases) {
        restart();
        const ui::WidgetPtr bar = relativeBar(c.top);
        // Neither a label nor a callback is needed; the bar enters without them.
        tool::setBackButtonAndEnter(bar, nullptr, {}, c.noMove);
        advance(1);
        EXPECT_EQ(bar->layoutParameter().margin.top, c.expected) << c.top << " " << c.noMove;
    }
}

TEST_F(tool_entrance, theBarDropsInAndTheLabelShakesInAfterAQuarterSecond) {
    const NodePtr bar = Node::create();
    bar->setPosition(0, 900);
    root->addChild(bar);
    const auto label = ui::Label::create("back", 24);
    label->setPosition(100, 40);
    bar->addChild(label);
    bool landed = false;
    double landedAt = 0;
    tool::setBackButtonAndEnter(bar, label, [&] {
        landed = true;
        landedAt = Director::instance().elapsed();
    });
    EXPECT_EQ(label->fillColour().r, 238);
    EXPECT_EQ(bar->anchorPoint().x, 0);
    EXPECT_EQ(bar->anchorPoint().y, 0.5);
    // The colour, the anchor and this offset are set by the call itself, before the first frame.
    EXPECT_EQ(bar->position().y, 700);  // 200 below its place
    double labelMovedAt = -1;
    double lowest = 1e9;
    watchFor(1, [&] {
        // Remembers only the first frame in which the label has left its height of 40; the -1
        // means it hasn't moved yet.
        if (labelMovedAt < 0 && label->position().y != 40)
            labelMovedAt = Director::instance().elapsed();
        lowest = std::min(lowest, bar->position().y);
    });
    // The time is compared with the clock itself and not with a difference, so the entrance has to
    // start with the clock near zero.
    EXPECT_NEAR(labelMovedAt, 0.25, 0.04);
    ASSERT_TRUE(landed);
    EXPECT_NEAR(landedAt, 0.3, 0.06);
    EXPECT_EQ(bar->position().y, 900);
    EXPECT_EQ(label->position().y, 40);
    EXPECT_EQ(label->rotation(), 0);
    // The watch begins after the first step, so the lowest height seen is already above the start.
    EXPECT_GT(lowest, 700);  // it only rises from there
}

// The first button that has a place sets the height at which the others gather, here 400 from the
// second button. The third therefore slides in at 400 and only then drops to its own 300.
TEST_F(tool_entrance, theButtonsGatherAtTheFirstPlaceGivenAndDropToTheirOwn) {
    std::vector<NodePtr> buttons;
    std::vector<NodePtr> labels;
    for (double y : {500.0, 400.0, 300.0}) {
        const NodePtr button = Node::create();
        button->setPosition(100, y);
        root->addChild(button);
        const NodePtr label = Node::create();
        button->addChild(label);
        buttons.push_back(button);
        labels.push_back(label);
    }
    // The places are read now, while the buttons still stand where they belong, because the
    // animation moves them away.
    std::vector<tool::BtnListEntry> list = {
        {buttons[0], std::nullopt, labels[0], nullptr},  // no place: not moved
        {buttons[1], tool::getPosition(buttons[1]), labels[1], nullptr},
        {nullptr, tool::getPosition(buttons[0]), nullptr, nullptr},  // no button: skipped
        {buttons[2], tool::getPosition(buttons[2]), nullptr, labels[2]},
    };
    // Moved off its old place, so that any attempt to put this button back would show in its x at
    // the end.
    buttons[0]->setPosition(7, 7);
    tool::setBtnListAnimation(list, true);
    // The hub is not live here: the bottom bar asked back is the room's.
    ASSERT_FALSE(scene::chat::state().log.calls.empty());
    EXPECT_EQ(scene::chat::state().log.calls.back(), "showBottom");
    EXPECT_EQ(buttons[1]->position().x, 100 - 640);
    EXPECT_EQ(buttons[2]->position().x, 100 - 640);
    EXPECT_EQ(buttons[2]->position().y, 400);  // at the gathering point's height
    double thirdAt300 = -1;
    double tilted = 0;
    watchFor(1.5, [&] {
        // Both coordinates have to match exactly, which happens only once the slide and the drop
        // are over.
        if (thirdAt300 < 0 && buttons[2]->position().x == 100 && buttons[2]->position().y == 300)
            thirdAt300 = Director::instance().elapsed();
        tilted = std::max(tilted, std::abs(labels[2]->rotation()));
    });
    EXPECT_GT(thirdAt300, 0.3);  // after the slide, the drop
    EXPECT_LT(thirdAt300, 0.5);
    // The label in the entry's fourth field swings by up to 5 degrees and ends upright.
    EXPECT_NEAR(tilted, 5, 1e-9);
    EXPECT_EQ(labels[2]->rotation(), 0);
    EXPECT_EQ(buttons[0]->position().x, 7);
    EXPECT_EQ(buttons[1]->position().y, 400);
    EXPECT_EQ(buttons[2]->position().y, 300);
}

TEST_F(tool_entrance, anEmptyButtonListDoesNothing) {
    // Calls logged earlier would hide the result, so the log is emptied first.
    scene::chat::state().log.calls.clear();
    tool::setBtnListAnimation({}, true);
    EXPECT_TRUE(scene::chat::state().log.calls.empty()) << "no bottom bar asked back";
}

}  // namespace
