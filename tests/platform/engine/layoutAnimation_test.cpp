// The timelines a layout file carries: checked with the file, run on the latest tree read from it.
#include "platform/engine/layoutAnimation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/console.h"
#include "platform/engine/layoutReader.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;
using namespace platform::engine::ui;
namespace anim = platform::engine::layoutAnimation;

class layoutAnimation_play : public support::FreshPlatform {};

// A bar that slides in from above and fades in; a badge that shows on arrival.
constexpr const char* kBar = R"({"name": "root", "_type": "Layout", "size": [640, 960],
  "children": [{"name": "bar", "position": [0, 1000], "opacity": 0,
                "children": [{"name": "badge", "visible": false}]}],
  "animations": {"play": [
    {"node": "bar", "frames": [{"time": 0, "position": [0, 1000], "opacity": 0},
                               {"time": 0.5, "position": [0, 900], "opacity": 255}]},
    {"node": "bar/badge", "frames": [{"time": 0}, {"time": 0.5, "visible": true}]},
    {"node": "missing", "frames": [{"time": 0, "opacity": 10}]}]}})";

TEST_F(layoutAnimation_play, aTimelineReachesEachKeyframeInItsTime) {
    // The test must hold the root: the timelines run on the live tree, and play fails once that is
    // gone.
    const WidgetPtr root = readLayoutText(kBar, "tavo/bar.json");
    ASSERT_TRUE(root);
    const NodePtr bar = root->childByName("bar");
    const NodePtr badge = bar->childByName("badge");
    // The file is played by its bare name although it was read as "tavo/bar.json". The third track
    // names a node that does not exist, and play still succeeds for the other two.
    ASSERT_TRUE(anim::play("bar.json", "play")) << "a node the tree lacks is skipped";
    // Half of the 0.5 second timeline: the bar is somewhere between its two keyframes. The badge's
    // first keyframe gives no visibility, so it stays hidden as the file made it until the second
    // one.
    advance(0.25);
    EXPECT_GT(bar->position().y, 900);
    EXPECT_LT(bar->position().y, 1000);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_TRUE(anim::isPlaying("bar.json", "play"));
    // The total is now 0.55 seconds, just past the last keyframe, so the values are exactly the
    // final ones and the timeline no longer counts as playing.
    advance(0.3);
    EXPECT_DOUBLE_EQ(bar->position().y, 900);
    EXPECT_DOUBLE_EQ(bar->opacity(), 255);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_FALSE(anim::isPlaying("bar.json", "play"));
}

TEST_F(layoutAnimation_play, playingAgainStartsOverFromTheFirstKeyframe) {
    const WidgetPtr root = readLayoutText(kBar, "tavo/bar.json");
    const NodePtr bar = root->childByName("bar");
    ASSERT_TRUE(anim::play("bar.json", "play"));
    advance(0.4);
    ASSERT_TRUE(anim::play("bar.json", "play"));
    // Checked before another frame runs: play itself puts the first keyframe on the node, so the
    // bar jumps back to 1000 at once.
    EXPECT_DOUBLE_EQ(bar->position().y, 1000);
    // Longer than the full 0.5 seconds, since the second play does not continue from 0.4.
    advance(0.6);
    EXPECT_DOUBLE_EQ(bar->position().y, 900);
}

TEST_F(layoutAnimation_play, withoutALiveTreeOrTimelineNothingPlays) {
    struct Case {
        const char* what;
        const char* file;
        const char* name;
        const char* printed;
    };
    const Case cases[] = {
        {"no such file read", "other.json", "play", "no live tree of other.json"},
        {"no such timeline", "bar.json", "stop", "bar.json has none of that name"},
    };
    // Not read again below, but it keeps the tree alive, so that the second case fails for its
    // timeline name and not for want of a tree.
    const WidgetPtr root = readLayoutText(kBar, "tavo/bar.json");
    for (const Case& c : cases) {
        CapturedLines printed;
        EXPECT_FALSE(anim::play(c.file, c.name)) << c.what;
        EXPECT_TRUE(printed.contains(c.printed)) << printed.joined();
    }
    // The root is still held here, so the refusal that follows comes from the release alone.
    anim::releaseAll();
    EXPECT_FALSE(anim::play("bar.json", "play")) << "released";
    (void)readLayoutText(kBar, "tavo/bar.json");  // the tree goes at once
    EXPECT_FALSE(anim::play("bar.json", "play")) << "a tree that is gone plays nothing";
}

TEST_F(layoutAnimation_play, aMalformedTimelineRefusesTheWholeFile) {
    // In order: a list where an object belongs, an object where a list belongs, a node name that
    // is a number, a track without frames, times that go back from 1 to 0.5, a position with one
    // number, an opacity above 255, and a number where visibility needs true or false.
    const char* const cases[] = {
        R"({"animations": []})",
        R"({"animations": {"play": {}}})",
        R"({"animations": {"play": [{"node": 3, "frames": []}]}})",
        R"({"animations": {"play": [{"node": "a"}]}})",
        R"({"animations": {"play": [{"frames": [{"time": 1}, {"time": 0.5}]}]}})",
        R"({"animations": {"play": [{"frames": [{"position": [1]}]}]}})",
        R"({"animations": {"play": [{"frames": [{"opacity": 300}]}]}})",
        R"({"animations": {"play": [{"frames": [{"visible": 1}]}]}})",
    };
    for (const char* text : cases) {
        CapturedLines printed;
        // The layout itself is not returned either: a bad timeline shows up when the file is read,
        // not when it is first played.
        EXPECT_EQ(readLayoutText(text, "tavo/bad.json"), nullptr) << text;
        // One line for each refused file, so the reader stops at the first fault or reports it
        // once.
        EXPECT_EQ(printed.lines().size(), 1u) << text;
        EXPECT_TRUE(printed.contains("tavo/bad.json")) << printed.joined();
    }
}

}  // namespace
