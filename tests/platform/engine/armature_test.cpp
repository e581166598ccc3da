/*
 * Checks how armatures are registered, how their movements are read from JSON, and how an
 * animation reports its progress over simulated frames. A test registers a path, creates an
 * armature by the name in it, plays a movement and steps time with advance or frames. The listener
 * turns movement events into strings such as "START attack", so that both their order and their
 * number can be compared. Registry, scheduler and resource root sit behind global accessors, so
 * what one step sets is seen by the later steps of the same test.
 */
#include "platform/engine/armature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/treeDump.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;

// One simulated frame in seconds. Subtracting it from a due time stops a test exactly one frame
// before the event it waits for.
constexpr double kFrame = 1.0 / 60.0;

// Armatures whose movements come from a resource folder of the test's own: "hero" has a play-once
// "attack" of 1 s and a looping "wait" of 0.5 s.
class ArmatureFixture : public support::FreshPlatform {
protected:
    void SetUp() override {
        support::FreshPlatform::SetUp();
        const std::string root = support::makeTempFolder("anim-resources");
        // The movements file is found by the stem of the registered path:
        // Anim/hero/hero.ExportJson leads to anim/hero.movements.json below the resource root.
        writeFile(root + "anim/hero.movements.json",
                  R"([{"name": "attack", "seconds": 1, "loop": false},
                      {"name": "wait", "seconds": 0.5, "loop": true}])");
        setResourceRoot(root);
    }

    // Hooks the listener before anything is played, so the first START is caught. It may be called
    // several times in one test, because registering a known name again is allowed. The listener
    // holds this and must not run after the fixture is gone.
    ArmaturePtr hero() {
        armatureRegistry().addArmatureFileInfo("Anim/hero/hero.ExportJson");
        ArmaturePtr armature = Armature::create("hero");
        armature->getAnimation().setMovementEventCallFunc(
            [this](Armature&, MovementEventType type, const std::string& movement) {
                heard.push_back(std::string(movementEventName(type)) + " " + movement);
            });
        return armature;
    }

    // Events in the order they arrived. Playing another movement does not empty it, so tests that
    // compare the whole list clear it between rounds.
    std::vector<std::string> heard;
};

class armature_registry : public ArmatureFixture {};
class armature_play : public ArmatureFixture {};

TEST_F(armature_registry, anUnregisteredArmatureIsNullWithAPrintedLine) {
    CapturedLines printed;
    EXPECT_EQ(Armature::create("hero"), nullptr);
    EXPECT_TRUE(printed.contains("armature \"hero\" is not registered"));
    // Registration looks at the form of the path: another extension is refused, and so is a file
    // name with nothing before .ExportJson. Neither call leaves "hero" registered.
    EXPECT_FALSE(armatureRegistry().addArmatureFileInfo("Anim/hero/hero.json"));
    EXPECT_FALSE(armatureRegistry().addArmatureFileInfo("Anim/hero/.ExportJson"));
    EXPECT_FALSE(armatureRegistry().isRegistered("hero"));
}

TEST_F(armature_registry, movementsComeFromTheFileOrAreOneSecondPlayedOnce) {
    ASSERT_TRUE(armatureRegistry().addArmatureFileInfo("Anim/hero/hero.ExportJson"));
    // No movements file is written for coin, so it gets the stand-by movement: one second, not
    // looping.
    ASSERT_TRUE(armatureRegistry().addArmatureFileInfo("Anim/coin/coin.ExportJson"));
    const std::vector<Movement>& hero = armatureRegistry().data("hero")->movements;
    ASSERT_EQ(hero.size(), 2u);
    EXPECT_EQ(hero[1].name, "wait");
    EXPECT_EQ(hero[1].seconds, 0.5);
    EXPECT_TRUE(hero[1].loop);
    const std::vector<Movement>& coin = armatureRegistry().data("coin")->movements;
    ASSERT_EQ(coin.size(), 1u);
    EXPECT_EQ(coin[0].seconds, 1);
    EXPECT_FALSE(coin[0].loop);
}

// Usable entries of a list are kept one by one. When none is left, or the text is no list at all,
// a single movement named "default" takes their place, so registering still succeeds.
TEST_F(armature_registry, aBrokenMovementsFileIsPrintedAndItsBadEntriesSkipped) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
        const char* message;
    };
    // The first text holds one good entry and three bad ones, among them negative seconds and a
    // loop that is not a boolean. The message counts from zero, so "movement 1" is the second
    // entry. The third text breaks off in the middle of a value.
    const Case cases[] = {
        {R"([{"name": "run", "seconds": 2}, {"name": "", "seconds": 1},
             {"name": "hit", "seconds": -1}, {"name": "fly", "seconds": 1, "loop": "yes"}])",
         {"run"}, "movement 1 skipped"},
        {R"({"name": "run"})", {"default"}, "refused: not a list"},
        {R"([{"name": "run", "seconds": )", {"default"}, "refused"},
        {R"([])", {"default"}, "no usable movement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(resourceRoot() + "anim/odd.movements.json", c.text);
        CapturedLines printed;
        // The same name is registered in each round without being removed first. The file is read
        // anew each time, or the second round would still give "run" instead of "default".
        ASSERT_TRUE(armatureRegistry().addArmatureFileInfo("Anim/odd/odd.ExportJson"));
        std::vector<std::string> names;
        for (const Movement& movement : armatureRegistry().data("odd")->movements)
            names.push_back(movement.name);
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(printed.contains(c.message)) << printed.joined();
    }
}

TEST_F(armature_registry, anArmaturePlaysOnAfterItsFilesAreUnregistered) {
    ArmaturePtr armature = hero();
    armature->getAnimation().play("attack");
    armatureRegistry().removeArmatureFileInfo("Anim/hero/hero.ExportJson");
    EXPECT_FALSE(armatureRegistry().isRegistered("hero"));
    {
        // Catches the line that the refused create prints.
        CapturedLines printed;
        EXPECT_EQ(Armature::create("hero"), nullptr);
    }
    // Registering again gives new armatures new data; the one alive keeps what it had.
    writeFile(resourceRoot() + "anim/hero.movements.json", R"([{"name": "jump", "seconds": 1}])");
    armatureRegistry().addArmatureFileInfo("Anim/hero/hero.ExportJson");
    EXPECT_FALSE(Armature::create("hero")->getAnimation().hasMovement("attack"));
    EXPECT_TRUE(armature->getAnimation().hasMovement("attack"));
    advance(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"START attack", "COMPLETE attack"}));
    // "wait" is missing from the newly written file, so this movement can come only from the data
    // the living armature kept.
    armature->getAnimation().play("wait");
    advance(0.5);
    EXPECT_EQ(heard.back(), "LOOP_COMPLETE wait");
}

TEST_F(armature_play, aPlayOnceMovementCompletesAfterItsSecondsOverSpeedOnScaledTime) {
    struct Case {
        double speed;
        double timeScale;
        double completesAt;
    };
    // The last number is 1 / (speed * timeScale), as "attack" lasts 1 s. With speed 0.5 and time
    // scale 0.25 the movement gains 0.125 s per second and completes after 8 s.
    const Case cases[] = {{1, 1, 1}, {0.5, 1, 2}, {0.5, 0.25, 8}, {2, 1, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", time scale " +
                     std::to_string(c.timeScale));
        Director::instance().scheduler().setTimeScale(c.timeScale);
        heard.clear();
        ArmaturePtr armature = hero();
        armature->getAnimation().setSpeedScale(c.speed);
        armature->getAnimation().play("attack");
        advance(c.completesAt - kFrame);
        EXPECT_EQ(heard, std::vector<std::string>{"START attack"});
        EXPECT_TRUE(armature->getAnimation().isPlaying());
        advance(kFrame);
        EXPECT_EQ(heard, (std::vector<std::string>{"START attack", "COMPLETE attack"}));
        EXPECT_TRUE(armature->getAnimation().isComplete());
        // A further second shows that COMPLETE is given once and not repeated.
        advance(1);
        EXPECT_EQ(heard.size(), 2u);
    }
}

// play only notes the start; START is given by the next frame, which also counts as the first
// frame of the movement's time.
TEST_F(armature_play, listenersHearNothingInsidePlayOnlyInTheNextFrame) {
    ArmaturePtr armature = hero();
    armature->getAnimation().play("attack");
    EXPECT_TRUE(heard.empty());
    frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"START attack"});
    // Played again from the listener inside a frame: its time starts with the next frame.
    armature->getAnimation().setMovementEventCallFunc(
        [this](Armature& self, MovementEventType type, const std::string& movement) {
            heard.push_back(std::string(movementEventName(type)) + " " + movement);
            if (type == MovementEventType::Complete) self.getAnimation().play("attack", 0);
        });
    // One frame has already run, so 59 more make up the full second. The listener then plays again
    // within that frame, yet COMPLETE is still the last event, since the new START waits for the
    // following frame.
    advance(1 - kFrame);
    EXPECT_EQ(heard.back(), "COMPLETE attack");
    frames(1);
    EXPECT_EQ(heard.back(), "START attack");
    EXPECT_DOUBLE_EQ(armature->getAnimation().elapsed(), kFrame);
}

TEST_F(armature_play, aLoopingMovementGivesLoopCompletePerCycleAndNeverComplete) {
    ArmaturePtr armature = hero();
    armature->getAnimation().play("wait");
    // Three cycles of 0.5 s fit into 1.5 s, so three LOOP_COMPLETE events follow the one START.
    advance(1.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"START wait", "LOOP_COMPLETE wait",
                                               "LOOP_COMPLETE wait", "LOOP_COMPLETE wait"}));
    // Asked to play once, the looping movement completes at its end.
    heard.clear();
    armature->getAnimation().play("wait", 0);
    advance(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"START wait", "COMPLETE wait"}));
    heard.clear();
    // The second argument overrides the file in both directions: 0 made the looping "wait" end,
    // and 1 makes the play-once "attack" loop. Index 0 is the first entry of the file.
    armature->getAnimation().playWithIndex(0, 1);
    advance(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"START attack", "LOOP_COMPLETE attack",
                                               "LOOP_COMPLETE attack"}));
}

TEST_F(armature_play, pauseAndGotoAndPauseStandStillUntilResumed) {
    ArmaturePtr armature = hero();
    Animation& animation = armature->getAnimation();
    animation.play("attack");
    advance(0.5);
    // Going to frame 0 drops the half second already played, and the 3 s that follow add nothing
    // while paused.
    animation.gotoAndPause(0);
    advance(3);
    EXPECT_EQ(animation.elapsed(), 0);
    EXPECT_EQ(heard, std::vector<std::string>{"START attack"});
    // Frame 30 stands for 30 / 60 = 0.5 s, so after resuming, another 0.5 s completes the
    // movement.
    animation.gotoAndPause(30);  // frames at 60 a second
    EXPECT_DOUBLE_EQ(animation.elapsed(), 0.5);
    animation.resume();
    advance(0.5);
    EXPECT_EQ(heard.back(), "COMPLETE attack");
    animation.play("attack");
    advance(0.25);
    animation.pause();
    advance(5);
    EXPECT_EQ(heard.back(), "START attack");
    animation.resume();
    // Time before and after the pause adds up: 0.25 + 0.75 = 1 s. The 5 s in between do not count.
    advance(0.75);
    EXPECT_EQ(heard.back(), "COMPLETE attack");
}

TEST_F(armature_play, aMissingMovementIsNotThereAndPlayingItChangesNothing) {
    ArmaturePtr armature = hero();
    Animation& animation = armature->getAnimation();
    EXPECT_FALSE(animation.hasMovement("run"));
    EXPECT_TRUE(animation.hasMovement("wait"));
    animation.play("wait");
    advance(0.25);
    CapturedLines printed;
    animation.play("run");
    // "hero" has the indexes 0 and 1, so 2 is out of range. Both refused calls print one line and
    // leave "wait" at 0.25 s, from where its loop ends on time.
    animation.playWithIndex(2);
    EXPECT_EQ(printed.lines().size(), 2u);
    EXPECT_EQ(animation.currentMovementID(), "wait");
    EXPECT_DOUBLE_EQ(animation.elapsed(), 0.25);
    advance(0.25);
    EXPECT_EQ(heard.back(), "LOOP_COMPLETE wait");
}

// The delay and the movement both end in the frame that reaches 1 s, so the order in the list
// shows which of them that frame steps first.
TEST_F(armature_play, armaturesStepAfterTheActionsOfTheFrame) {
    ArmaturePtr armature = hero();
    armature->runAction(action::sequence(
        {action::delay(1), action::callFunc([this] { heard.push_back("action"); })}));
    armature->getAnimation().play("attack");
    advance(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"START attack", "action", "COMPLETE attack"}));
}

TEST_F(armature_play, theDumpShowsTheMovement) {
    ArmaturePtr armature = hero();
    armature->getAnimation().play("wait");
    armature->getAnimation().setSpeedScale(0.5);
    // Half a second at speed 0.5 moves the movement by 0.25 s, which is the "at" value in the
    // dump.
    advance(0.5);
    DumpOptions options;
    options.worldBounds = false;
    EXPECT_EQ(dumpTree(*armature, options),
              "\"hero\" Armature z=0 pos=(0.00,0.00) anchor=(0.50,0.50) size=(0.00,0.00) "
              "armature=\"hero\" movement=\"wait\" at=0.25 loop speed=0.50\n");
}

}  // namespace
