// The rolling counter, the page arrows, the flying letters and the level re-centring.
#include <gtest/gtest.h>

#include "platform/engine/director.h"
#include "platform/engine/sprite.h"
#include "scene/tool_utils.h"
#include "toolFixture.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;

namespace {

// Starts the toolkit's effects on nodes under a staged root, moves the director's clock on in
// frames, and compares what the nodes show, where they stand and which sounds were played. The
// counter is sampled after single frames by runCount, while the other timed tests jump ahead with
// advance and look at chosen moments. Several tests take a node off the stage halfway, since an
// effect has to end with its node and leave its callback uncalled. The arrow tests build on the
// same fixture and add a loaded widget tree, whose description they query by path.
class tool_utils : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        root = stagedRoot();
    }
    int played(const std::string& name) const {
        int count = 0;
        // The match is on the beginning of the name, so "system_07" also finds an entry with an
        // extension or other ending after it; each hit adds 1.
        for (const std::string& effect : effects()) count += effect.rfind(name, 0) == 0;
        return count;
    }
    NodePtr root;
};

// What a counter showed, frame by frame: every new text, and "kick" when the display stood to
// the right of its place.
struct CountTrace {
    std::vector<std::string> shown;
    std::vector<double> times;  // when each text appeared
    bool done = false;
};

// Samples the display before every frame, so the starting number is recorded too. The loop ends as
// soon as the callback has run, without another look at the text, so the last number has to stand
// for at least one frame before the callback. The limit of 200 frames ends a count that never
// finishes, and done then stays false.
CountTrace runCount(const NodePtr& display, std::int64_t from, std::int64_t to, int kind) {
    CountTrace trace;
    // The resting place is read before the effect starts, because a kick is recognised only by the
    // display standing to the right of it.
    const double home = display->position().x;
    tool::numEffectWithObj(display, from, to, kind, 10, [&trace] { trace.done = true; });
    Director& director = Director::instance();
    std::string last;
    bool kicked = false;
    for (int frame = 0; frame < 200 && !trace.done; ++frame) {
        if (display->text() != last) {
            last = display->text();
            trace.shown.push_back(last);
            trace.times.push_back(director.elapsed());
        }
        // Only the first frame of a kick is recorded, however many frames the display stays out of
        // place. The text is recorded first, so "8", "kick", "12" means that the display moved
        // while 8 was still showing.
        if (display->position().x > home && !kicked) trace.shown.push_back("kick");
        kicked = display->position().x > home;
        director.step(director.animationInterval());
    }
    return trace;
}

// The steps grow towards the end: 0 to 100 goes up by 1, 1, 1, 2, 3, 4, 7, 10, 15, 22 and 34. A
// kick belongs to a change in the number of digits, as from 8 to 12, 66 to 100 or 99 to 101. Equal
// ends still show their one number, play one sound and call back.
TEST_F(tool_utils, theCounterStartsSlowlyAndKicksWhereTheNumberGainsADigit) {
    struct Case {
        std::int64_t from, to;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, 100, {"0", "1", "2", "3", "5", "8", "kick", "12", "19", "29", "44", "66", "kick", "100"}},
        {95, 105, {"95", "96", "97", "99", "kick", "101", "105"}},
        {7, 7, {"7"}},
    };
    for (const Case& c : cases) {
        restart();
        const auto label = ui::Label::create("", 24);
        root->addChild(label);
        const CountTrace trace = runCount(label, c.from, c.to, tool::kNumLabel);
        EXPECT_EQ(trace.shown, c.shown) << c.from << " to " << c.to;
        EXPECT_TRUE(trace.done) << c.from << " to " << c.to;
        // One sound is due for each number shown, the starting one included, so the kicks are
        // taken out of the expected list before counting.
        const int values = static_cast<int>(std::count_if(
            c.shown.begin(), c.shown.end(), [](const std::string& s) { return s != "kick"; }));
        EXPECT_EQ(played("system_07"), values) << c.from << " to " << c.to;
        for (std::size_t i = 1; i < trace.times.size(); ++i)
            EXPECT_GE(trace.times[i] - trace.times[i - 1], 0.03 - 1e-9) << c.from << " value " << i;
        EXPECT_EQ(label->position().x, 0);  // back in place after every kick
    }
}

// Looks at the record the counter returns, first before any frame has run and then after the count
// is over.
TEST_F(tool_utils, theCounterRecordAndTheDisplayKinds) {
    const auto atlas = ui::LabelAtlas::create();
    atlas->setProperty("0", "num.png", 20, 30, "0");
    root->addChild(atlas);
    const auto record = tool::numEffectWithObj(atlas, 0, 10, tool::kNumAtlas, 5);
    // The steps add up to the distance, 4 + 2 + 2 + 1 + 1 = 10, and lie largest first. They are
    // used from the back, which gives the slow start and leaves index at 0: 0, 1, 2, 4, 6, 10.
    EXPECT_EQ(record->splitArr, (std::vector<std::int64_t>{4, 2, 2, 1, 1}));
    EXPECT_EQ(record->nowNum, 0);
    advance(1);
    EXPECT_EQ(atlas->text(), "10");
    EXPECT_EQ(record->nowNum, 10);
    EXPECT_EQ(record->index, 0u);

    // another kind shows nothing but still counts
    const auto label = ui::Label::create("keep", 24);
    root->addChild(label);
    bool done = false;
    // The first 3 after the label and the 1 is the target number, the second is the display kind,
    // which is neither kNumLabel nor kNumAtlas.
    const auto plain = tool::numEffectWithObj(label, 1, 3, 3, 5, [&done] { done = true; });
    advance(1);
    EXPECT_EQ(label->text(), "keep");
    EXPECT_EQ(plain->nowNum, 3);
    EXPECT_TRUE(done);
}

TEST_F(tool_utils, aDisplayRemovedMidCountStopsItWithoutTheCallback) {
    const auto label = ui::Label::create("", 24);
    root->addChild(label);
    bool done = false;
    const auto record =
        tool::numEffectWithObj(label, 0, 100, tool::kNumLabel, 10, [&done] { done = true; });
    // Counting to 100 takes eleven steps at least 0.03 seconds apart, so after 0.1 seconds it is
    // still under way.
    advance(0.1);
    // The test still holds the label, so it is leaving the stage that stops the count, not the
    // label's destruction.
    label->removeFromParent();
    const std::int64_t stopped = record->nowNum;
    advance(1);
    EXPECT_FALSE(done);
    EXPECT_EQ(record->nowNum, stopped);
    EXPECT_LT(stopped, 100);
}

class tool_arrows : public tool_utils {
protected:
    void SetUp() override {
        tool_utils::SetUp();
        const auto side = [] {
            return tool::WidgetDesc::of("Layout")
                .add("img1", tool::WidgetDesc::of("ImageView").add("light", tool::WidgetDesc::of("ImageView")))
                .add("img2", tool::WidgetDesc::of("ImageView").add("light", tool::WidgetDesc::of("ImageView")));
        };
        // The description has to be complete before loadWidget, which fills in the obj of its
        // entries. arrows then points into desc, so desc is a member that lives as long as the
        // pointer is used.
        desc = tool::WidgetDesc::root();
        desc.add("jt", tool::WidgetDesc::of("Layout").add("left", side()).add("right", side()));
        tool::loadWidget("arrowsFixture", desc, root);
        arrows = desc.at("jt");
        ASSERT_TRUE(arrows && arrows->obj);
    }
    bool shown(const char* path) { return arrows->at(path)->obj->isVisible(); }
    bool playing(const char* side) { return tool::jtSidePlaying(*arrows->at(side)); }
    ui::WidgetPtr light(const char* side, const char* image) {
        return arrows->at(std::string(side) + "/" + image + "/light")->obj;
    }

    tool::WidgetDesc desc;
    tool::WidgetDesc* arrows = nullptr;
};

// The first page has only a right neighbour and the last only a left one; a single page hides the
// whole layout.
TEST_F(tool_arrows, theSidesThatHaveAPageBlink) {
    struct Case {
        int current, total;
        bool layout, left, right;
    };
    const Case cases[] = {
        {1, 3, true, false, true},
        {3, 3, true, true, false},
        {2, 3, true, true, true},
        {1, 1, false, false, false},
    };
    for (const Case& c : cases) {
        restart();
        tool::refreshJtEffect(*arrows, c.current, c.total);
        const std::string what = std::to_string(c.current) + " of " + std::to_string(c.total);
        EXPECT_EQ(arrows->obj->isVisible(), c.layout) << what;
        EXPECT_EQ(playing("left"), c.left) << what;
        EXPECT_EQ(playing("right"), c.right) << what;
        // With the layout hidden, the sides' own visible flags don't matter and are left
        // unchecked.
        if (c.layout) {
            EXPECT_EQ(shown("left"), c.left) << what;
            EXPECT_EQ(shown("right"), c.right) << what;
        }
    }
}

// The two lights of a side swap between 0.1 and 0.4 seconds and have swapped back at 0.7.
TEST_F(tool_arrows, theLightsTakeTurnsAndTheSamePageRestartsNothing) {
    tool::refreshJtEffect(*arrows, 1, 3);
    const auto blinking = arrows->at("right/img1")->obj->runningActions();
    // Exactly one action is required here, because two empty lists would also compare equal in the
    // check for a restart below.
    ASSERT_EQ(blinking.size(), 1u);
    advance(0.1);
    EXPECT_TRUE(light("right", "img1")->isVisible());
    advance(0.3);
    EXPECT_FALSE(light("right", "img1")->isVisible());
    EXPECT_TRUE(light("right", "img2")->isVisible());
    tool::refreshJtEffect(*arrows, 1, 3);
    EXPECT_EQ(arrows->at("right/img1")->obj->runningActions(), blinking);
    advance(0.3);
    EXPECT_FALSE(light("right", "img2")->isVisible());
    EXPECT_TRUE(light("right", "img1")->isVisible());

    // no page: the blinking stops and what shows stays
    tool::refreshJtEffect(*arrows, std::nullopt);
    EXPECT_FALSE(playing("right"));
    EXPECT_EQ(arrows->at("right/img1")->obj->runningActionCount(), 0u);
    EXPECT_TRUE(shown("right"));
    EXPECT_TRUE(arrows->obj->isVisible());
    // and a later page starts it again
    tool::refreshJtEffect(*arrows, 2, 3);
    // Page 2 of 3 has neighbours on both sides, so the left side starts as well, which page 1 had
    // left still.
    EXPECT_TRUE(playing("right"));
    EXPECT_TRUE(playing("left"));
}

TEST_F(tool_utils, flyingLettersStandInARowAndCallBackAfterThreeSeconds) {
    const auto target = ui::Widget::create();
    target->setContentSize(400, 200);
    root->addChild(target);
    int called = 0;
    tool::playTextEffect("text/jiexiantupo0", 4, target, 0, 1, [&called] { ++called; });
    EXPECT_EQ(played("system_57"), 1);
    std::vector<double> letters;
    std::vector<std::string> pictures;
    for (const NodePtr& child : target->children()) {
        // The target also gets other children for the effect; the letters are told apart by their
        // z-order of 10000.
        if (child->localZOrder() != 10000) continue;
        letters.push_back(child->position().x);
        pictures.push_back(child->texture());
        EXPECT_EQ(child->position().y, 100);
        EXPECT_EQ(child->opacity(), 0);
    }
    // The letters stand 90 apart around the middle of the 400 wide target: 200 + (i - 1.5) * 90
    // gives 65, 155, 245 and 335. Pictures are numbered from 1, so the first is the base name with
    // "1.png" added.
    EXPECT_EQ(letters, (std::vector<double>{200 - 135, 200 - 45, 200 + 45, 200 + 135}));
    EXPECT_EQ(pictures.front(), "text/jiexiantupo01.png");
    // The two jumps stop at 2.95 and 3.05 seconds, on either side of the moment of the callback.
    advance(2.95);
    EXPECT_EQ(called, 0);
    advance(0.1);
    EXPECT_EQ(called, 1);
    // Another three seconds show that the callback isn't repeated and give the remaining pieces
    // time to go.
    advance(3);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(target->children().empty());  // letters, ghosts, trails and sparkles are gone
}

TEST_F(tool_utils, flyingLettersEndWithTheirTarget) {
    const auto target = ui::Widget::create();
    target->setContentSize(400, 200);
    root->addChild(target);
    int called = 0;
    tool::playTextEffect("text/xSkill0", 5, target, 20, 0.5, [&called] { ++called; });
    advance(0.2);
    target->removeFromParent();
    // This runs well past the three seconds at which the callback would have come.
    advance(4);
    EXPECT_EQ(called, 0);
}

TEST_F(tool_utils, aLevelNumberStaysCentredAsItGrows) {
    struct Case {
        std::string from;
        std::int64_t to;
        double shift;
    };
    // One digit more moves the pair left by a third of the 20 wide digit, one digit fewer moves it
    // right by as much. 12 to 34 keeps its two digits and so stays put. Icon and number move
    // together: 60 and 100 become 53.33 and 93.33, still 40 apart.
    const Case cases[] = {{"9", 10, -20.0 / 3}, {"10", 9, 20.0 / 3}, {"12", 34, 0}};
    for (const Case& c : cases) {
        const auto atlas = ui::LabelAtlas::create();
        atlas->setProperty(c.from, "num.png", 20, 30, "0");
        atlas->setPosition(100, 50);
        const NodePtr icon = Node::create();
        icon->setPosition(60, 50);
        tool::setAtlasLvPos(icon, atlas, c.to);
        EXPECT_EQ(atlas->text(), std::to_string(c.to));
        EXPECT_DOUBLE_EQ(atlas->position().x, 100 + c.shift) << c.from;
        EXPECT_DOUBLE_EQ(icon->position().x, 60 + c.shift) << c.from;
        EXPECT_EQ(icon->position().y, 50);
    }
}

TEST_F(tool_utils, aLoopRunsWhileItsFunctionSaysSo) {
    const NodePtr node = Node::create();
    root->addChild(node);
    std::vector<double> times;
    // The function is called once straight away, before any frame, and then every half second
    // until it returns false. The third call returns false, so three seconds, enough for seven
    // calls, bring only three.
    tool::objLoop(node, 0.5, [&times] {
        times.push_back(Director::instance().elapsed());
        return times.size() < 3;
    });
    ASSERT_EQ(times.size(), 1u);
    advance(3);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1] - times[0], 0.5, 0.02);
    EXPECT_NEAR(times[2] - times[1], 0.5, 0.02);

    times.clear();
    tool::objLoop(node, 0.5, [&times] {
        times.push_back(0);
        return true;
    });
    // Calls come at 0, 0.5 and 1 second. This function never ends the loop itself, so only the
    // removal can hold the number at 3.
    advance(1.1);
    node->removeFromParent();
    advance(2);
    EXPECT_EQ(times.size(), 3u);
}

}  // namespace
