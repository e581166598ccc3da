// The slot reel popup on the packaged fixture layout: where covers and reels stand, the spin and
// its speed curve, the stop on each result with its flash and sound, the lightning, the completion
// step, refused results, and closing.
#include "scene/slotMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "scene/sceneManager.h"
#include "sceneManagerFixture.h"
#include "support/pictures.h"
#include "support/world.h"

namespace {

namespace slot = scene::slotMachine;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace audio = platform::engine::audio;

// Runs the popup over the black scene and counts its three callbacks. The counters belong to the
// test object and restart doesn't clear them, so a test that opens the popup repeatedly either
// resets them or expects running totals.
class SlotFixture : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        advance(0.6);
    }
    void TearDown() override {
        // The popup's state is reached through free functions and isn't held by the fixture, so it
        // is reset here, before the base fixture tears down.
        slot::reset();
        SceneFixture::TearDown();
    }
    // Opens the popup (three-icon reels unless type 2); the reels start 0.3 s later.
    void open(int column, int type = 1, int num = 3) {
        slot::Host host;
        host.onCloseSlotMachine = [this] { ++closedTold; };
        // A failed ASSERT in this helper only returns from open; the calling test carries on. The
        // callbacks capture this, which is why the popup must not outlive the fixture.
        ASSERT_TRUE(slot::create(
            scene::sceneManager::runningRoot(), host, type, column, num, false,
            [this] { ++started; }, [this] { ++completed; }));
    }
    // Turns x positions back into places 1 to 5. The exact comparison is deliberate: a cover
    // standing anywhere else adds no entry, so the list comes out short and the comparison fails.
    // The order is that of the covers, so the expected lists depend on it too.
    static std::vector<int> coverPlaces() {
        std::vector<int> places;
        for (const ui::WidgetPtr& cover : slot::state().covers) {
            for (int p = 0; p < 5; ++p)
                if (cover->position().x == slot::kPlaceX[p]) places.push_back(p + 1);
        }
        return places;
    }
    // Reels are numbered from 1 here; 0 would be cast to a huge index.
    static slot::Reel& reel(int c) { return slot::state().reels[static_cast<std::size_t>(c - 1)]; }
    // Frames until the test holds, at most seconds; the time it took.
    double until(const std::function<bool()>& test, double seconds = 10) {
        // Advances one frame at a time and calls the test once before each step, so the test may
        // also sample values as it goes. Reaching the limit is not reported as a failure; callers
        // have to check the outcome themselves.
        const double step = engine::Director::instance().animationInterval();
        double waited = 0;
        while (!test() && waited < seconds) {
            advance(step);
            waited += step;
        }
        return waited;
    }
    // True for an empty list as well, so it says something only once the popup has built its
    // reels.
    static bool allStopped() {
        for (const slot::Reel& r : slot::state().reels)
            if (!r.stopped) return false;
        return true;
    }
    // Matches part of a recorded call, so a shortened name such as "effect_1" would also find
    // effect_14.
    static bool played(const std::string& sound) {
        for (const std::string& call : audio::player().calls)
            if (call.find(sound) != std::string::npos) return true;
        return false;
    }
    int closedTold = 0;
    int started = 0;
    int completed = 0;
};

// ---- Places ----------------------------------------------------------------------------------

class slotMachine_places : public SlotFixture {};

// With two columns the covers stand on 1, 2 and 5, leaving 3 and 4 to the reels; with four, only
// place 1 is covered. Columns 0 and 9 must give the same layouts as 1 and 5, plus a printed line.
TEST_F(slotMachine_places, theReelsTakeTheMiddlePlacesAndCoversTheRest) {
    struct Case {
        int column;
        std::vector<int> covers;
        int reels;
    };
    const Case cases[] = {
        {1, {1, 2, 4, 5}, 1}, {2, {1, 2, 5}, 2}, {3, {1, 5}, 3},
        {4, {1}, 4},          {5, {}, 5},        {0, {1, 2, 4, 5}, 1},  // clamped up
        {9, {}, 5},                                                     // clamped down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        restart();
        // Starts capturing before open, since the range message is printed during it.
        engine::CapturedLines printed;
        open(c.column);
        EXPECT_EQ(coverPlaces(), c.covers);
        ASSERT_EQ(static_cast<int>(slot::state().reels.size()), c.reels);
        std::vector<int> reelPlaces;
        // The reel places are whatever the covers leave free. For three columns, covers {1, 5}
        // leave {2, 3, 4}, so reel 1 is expected at kPlaceX[1].
        for (int p = 1; p <= 5; ++p)
            if (std::find(c.covers.begin(), c.covers.end(), p) == c.covers.end())
                reelPlaces.push_back(p);
        for (int r = 1; r <= c.reels; ++r) {
            // On the slot image (centred across the screen), a little below its middle line.
            const engine::Vec2 at = support::worldCentre(*reel(r).layout);
            EXPECT_NEAR(at.x, 320 + slot::kPlaceX[reelPlaces[static_cast<std::size_t>(r - 1)] - 1],
                        1e-6);
            const engine::Vec2 image =
                support::worldCentre(*slot::state().widget.at("slot_img")->obj);
            EXPECT_NEAR(at.y - image.y, -18, 1e-6);
            // The base period grows with the reel number: 0.1 for the first reel, 0.3 for the
            // third.
            EXPECT_DOUBLE_EQ(reel(r).basePeriod, 0.1 * r);
            EXPECT_EQ(reel(r).icons.size(), 3u);
        }
        const bool clamped = c.column < 1 || c.column > 5;
        EXPECT_EQ(printed.contains("outside 1 - 5"), clamped);
    }
}

// Before any frame the image stands at 480 - 500 = -20. At 0.35 s the slide is over and the phase
// has moved from opening to spinning.
TEST_F(slotMachine_places, theSlotSlidesUpBeforeTheReelsStart) {
    open(3);
    const ui::WidgetPtr image = slot::state().widget.at("slot_img")->obj;
    EXPECT_DOUBLE_EQ(image->position().y, 480 - 500);
    EXPECT_EQ(slot::state().phase, slot::Phase::opening);
    advance(0.35);
    EXPECT_DOUBLE_EQ(image->position().y, 480);
    EXPECT_TRUE(played("effect_14"));
    EXPECT_EQ(slot::state().phase, slot::Phase::spinning);
    EXPECT_GT(reel(1).icons.front()->runningActionCount(), 0u);
}

// ---- Spinning and stopping --------------------------------------------------------------------

class slotMachine_spin : public SlotFixture {};

// The results arrive while the popup is still opening, so the whole run from first cycle to stop
// is planned, and both reels take exactly ten cycles despite their different base periods.
TEST_F(slotMachine_spin, aResultSetBeforeTheStartGivesTenCyclesFasterThenSlowerThenTheScroll) {
    open(2);
    slot::setState(Json::array({1, 1}));
    std::vector<double> times;  // reel 2's cycle time after each of its cycles
    int seen = 0;
    // The callback records a cycle time whenever the count has changed since the last frame. Two
    // cycles ending within one frame would lose an entry, which the size check below would catch.
    until([&] {
        if (reel(2).cycles != seen) {
            seen = reel(2).cycles;
            times.push_back(reel(2).cycleTime);
        }
        return allStopped();
    });
    ASSERT_TRUE(allStopped());
    EXPECT_EQ(reel(1).cycles, 10);
    EXPECT_EQ(reel(2).cycles, 10);
    // Reel 2 has base period 0.2, and the values fit 0.1 + 0.1 * ((n - 5) / 5)^2 for cycle n:
    // 0.164 for n = 1, the shortest time 0.1 for n = 5, and 0.2 again for n = 10.
    const std::vector<double> curve = {0.164, 0.136, 0.116, 0.104, 0.1,
                                       0.104, 0.116, 0.136, 0.164, 0.2};
    ASSERT_EQ(times.size(), curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i) EXPECT_NEAR(times[i], curve[i], 1e-9) << i;
    EXPECT_EQ(completed, 1);
}

// Result n names icons[n - 1], which must come to rest at half the reel height. Type 2 is opened
// with four icons, so result 4 is valid there.
TEST_F(slotMachine_spin, eachResultEndsInTheMiddleOfItsReel) {
    struct Case {
        int type;
        int result;
    };
    for (const Case& c : {Case{1, 1}, Case{1, 2}, Case{1, 3}, Case{2, 1}, Case{2, 4}}) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.result));
        restart();
        open(1, c.type, c.type == 2 ? 4 : 3);
        slot::setState(Json::array({c.result}));
        until(allStopped);
        ASSERT_TRUE(allStopped());
        // Leaves time for the effect on the stopped icon to end, after which its scale and opacity
        // must be back to normal.
        advance(0.5);
        const slot::Reel& r = reel(1);
        const ui::WidgetPtr icon = r.icons[static_cast<std::size_t>(c.result - 1)];
        EXPECT_NEAR(icon->position().y, slot::state().reelHeight / 2, 1e-6);
        EXPECT_DOUBLE_EQ(icon->scaleX(), 1);
        EXPECT_DOUBLE_EQ(icon->opacity(), 255);
    }
}

TEST_F(slotMachine_spin, theLightningPlaysOnlyWhenEveryResultAgreesAndTheStepRunsEitherWay) {
    struct Case {
        Json results;
        bool lightning;
    };
    // The two mixed rows differ in different spots: 2, 3, 2 has equal ends and 1, 1, 3 an equal
    // first pair. Comparing only the ends or only the first two results would wrongly bring the
    // lightning.
    const Case cases[] = {
        {Json::array({2, 2, 2}), true},
        {Json::array({2, 3, 2}), false},
        {Json::array({1, 1, 3}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.results.dump());
        restart();
        completed = 0;
        open(3);
        // Unlike a result set before the start, this one reaches reels already turning, so the
        // phase goes to stopping at once.
        advance(0.5);  // spinning without results
        slot::setState(c.results);
        EXPECT_EQ(slot::state().phase, slot::Phase::stopping);
        until([&] { return completed > 0; });
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(slot::state().phase, slot::Phase::stopped);
        const engine::ArmaturePtr& flash = slot::state().flash;
        EXPECT_EQ(flash != nullptr, c.lightning);
        if (flash) {
            EXPECT_EQ(flash->parent(), slot::state().widget.at("slot_img")->obj.get());
            EXPECT_DOUBLE_EQ(flash->position().x, 0);
            EXPECT_DOUBLE_EQ(flash->position().y, 88);
        }
        // The speed curve must end where it began, with every reel back at its own base period.
        for (int r = 1; r <= 3; ++r) EXPECT_DOUBLE_EQ(reel(r).cycleTime, reel(r).basePeriod);
        // Three reels bring effect_17 to effect_19; effect_20 must stay silent.
        for (const char* sound : {"effect_17", "effect_18", "effect_19"})
            EXPECT_TRUE(played(sound));
        EXPECT_FALSE(played("effect_20"));
    }
}

// Result 7 is refused for reel 2 alone: reel 1 still stops on its own result. Reel 2 keeps cycling
// at 0.1, the shortest time on its curve, and because it never stops the completion step never
// runs.
TEST_F(slotMachine_spin, withoutAResultAReelSpinsOnAtNearlyFullSpeed) {
    engine::CapturedLines printed;
    open(2);
    slot::setState(Json::array({1, 7}));  // reel 2 has three icons
    EXPECT_TRUE(printed.contains("result of reel 2 names no icon"));
    advance(6);
    EXPECT_TRUE(reel(1).stopped);
    EXPECT_FALSE(reel(2).stopped);
    EXPECT_GT(reel(2).cycles, 20);
    EXPECT_DOUBLE_EQ(reel(2).cycleTime, 0.1);
    EXPECT_EQ(completed, 0) << "the last reel never stopped";
    EXPECT_GT(reel(2).icons.front()->runningActionCount(), 0u);
}

// Halting removes the running actions and leaves icons at full opacity and normal scale, with no
// result needed.
TEST_F(slotMachine_spin, stopSlotHaltsEveryIconAsItWas) {
    open(3);
    advance(0.6);
    slot::stopSlot();
    for (int r = 1; r <= 3; ++r) {
        for (const ui::WidgetPtr& icon : reel(r).icons) {
            EXPECT_EQ(icon->runningActionCount(), 0u);
            EXPECT_DOUBLE_EQ(icon->opacity(), 255);
            EXPECT_DOUBLE_EQ(icon->scaleX(), 1);
        }
    }
    // The count must stay put for a second, which shows that no new cycle is started after the
    // halt.
    const int cycles = reel(1).cycles;
    advance(1);
    EXPECT_EQ(reel(1).cycles, cycles);
}

TEST_F(slotMachine_spin, threeReelsStopped) {
    open(3);
    // Three different results, so the saved picture shows the stopped reels without the lightning.
    slot::setState(Json::array({1, 2, 3}));
    until([&] { return completed > 0; });
    advance(0.5);
    support::savePicture(*scene::sceneManager::scene(), "stopped");
}

// ---- Closing ----------------------------------------------------------------------------------

class slotMachine_close : public SlotFixture {};

TEST_F(slotMachine_close, closeSlidesDownThenTellsTheHostClosesAndCallsBack) {
    open(1);
    advance(0.5);
    int after = 0;
    // Closing takes time: at 0.2 s the popup is still sliding and the host has heard nothing, and
    // by 0.4 s it is gone, with the host and the callback each told once.
    slot::closeSlot([&] { ++after; });
    EXPECT_TRUE(slot::isOpen());
    advance(0.2);
    EXPECT_EQ(closedTold, 0);
    advance(0.2);
    EXPECT_FALSE(slot::isOpen());
    EXPECT_EQ(closedTold, 1);
    EXPECT_EQ(after, 1);
    slot::exit();  // safe twice

    // The back handler closes the same way, the start handler runs the host's action.
    open(1);
    // The press alone must do nothing; only the release runs the start action, so the count ends
    // at 1, not 2.
    slot::onStart("pushDown");
    slot::onStart("releaseUp");
    EXPECT_EQ(started, 1);
    slot::onBack("releaseUp");
    advance(0.4);
    EXPECT_FALSE(slot::isOpen());
    // The second closing adds to the first, hence 2.
    EXPECT_EQ(closedTold, 2);
}

TEST_F(slotMachine_close, exitAtOnceLeavesNothingRunning) {
    open(3);
    advance(0.5);
    // Holding this pointer keeps the icon within reach after exit, so its actions can still be
    // counted.
    const ui::WidgetPtr icon = reel(1).icons.front();
    // Puts a stop under way first, so exit has pending work to cancel.
    slot::setState(Json::array({1, 1, 1}));
    slot::exit();
    EXPECT_FALSE(slot::isOpen());
    EXPECT_EQ(icon->runningActionCount(), 0u);
    // Gives a leftover timer or action time to fire; completed must still be 0 afterwards.
    advance(3);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(closedTold, 0) << "exit does not tell the host";
}

}  // namespace
