/*
 * Checks the director's time and scene switching: the time scale, timers held in a TimerGroup, the
 * fade between two scenes, and the stop. Tests use the shared Director instance, start something
 * on it, then move time with advance or frames and look at what has happened by a given frame. For
 * scene switches, event handlers write "name:event" strings into a log, which is emptied between
 * steps so that each comparison covers one stretch of time. Timers, actions and fades follow
 * scaled time, while clock and now follow the unscaled time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "support/fresh_platform.h"

namespace {

namespace act = platform::engine::action;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;
using platform::engine::TimerGroup;

// The step used to look at the state one frame before something is due.
constexpr double kFrame = 1.0 / 60.0;

class director_timeScale : public support::FreshPlatform {};

TEST_F(director_timeScale, quarterSpeedStretchesTimersActionsAndTheFadeButNotTheClocks) {
    Director& director = Director::instance();
    // At a scale of 0.25, the 0.4 s given to the timer, the move and the fade take 0.4 / 0.25 =
    // 1.6 s of unscaled time.
    director.scheduler().setTimeScale(0.25);
    bool fired = false;
    director.scheduler().scheduleOnce([&] { fired = true; }, 0.4);
    // The node is in no scene; its action is stepped all the same.
    const NodePtr node = Node::create();
    node->runAction(act::moveTo(0.4, {40, 0}));
    const NodePtr scene = Node::create(NodeKind::Scene);
    bool finished = false;
    // The |= keeps the flag set once the event has come, whatever events follow.
    scene->setEventHandler([&](const std::string& e) { finished |= e == "enterTransitionFinish"; });
    director.replaceScene(scene, 0.4);
    const double clock = director.clock();
    const double now = director.now();

    // 1.6 s are 96 frames. After 95 of them the move stands at 40 * 95 / 96, about 39.58, and
    // nothing has finished yet.
    advance(1.6 - kFrame);
    EXPECT_FALSE(fired);
    EXPECT_EQ(node->runningActionCount(), 1u);
    EXPECT_NEAR(node->position().x, 40 * (1.6 - kFrame) / 1.6, 1e-6);
    EXPECT_FALSE(finished);
    advance(kFrame);
    EXPECT_TRUE(fired);
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_EQ(node->position().x, 40);
    EXPECT_TRUE(finished);
    EXPECT_NEAR(director.clock() - clock, 1.6, 1e-9);
    EXPECT_NEAR(director.now() - now, 1.6, 1e-6);  // an epoch value keeps fewer decimals
}

TEST_F(director_timeScale, negativeScaleIsRefusedAndResetPutsItBack) {
    Director& director = Director::instance();
    // A scale other than 1 is set first, so that keeping the old value on refusal and going back
    // to 1 on reset can be told apart.
    director.scheduler().setTimeScale(2);
    platform::engine::CapturedLines printed;
    director.scheduler().setTimeScale(-1);
    EXPECT_EQ(director.scheduler().timeScale(), 2);
    EXPECT_TRUE(printed.contains("setTimeScale refused"));
    director.reset();
    EXPECT_EQ(director.scheduler().timeScale(), 1);
}

class scheduler_timerGroup : public support::FreshPlatform {};

// A group owns the entries made through it: cancelAll empties it but leaves it usable, and its
// destructor cancels what is left. Entries made directly on the scheduler are not touched.
TEST_F(scheduler_timerGroup, cancelAllAndDestructionCancelTheGroupsEntriesOnly) {
    int group = 0, outside = 0;
    // An interval of 0 fires in each frame, so outside counts the frames that have run.
    Director::instance().scheduler().schedule([&](double) { ++outside; }, 0);
    {
        TimerGroup timers;
        timers.once([&] { ++group; }, 0.1);
        timers.schedule([&](double) { ++group; }, 0);
        EXPECT_EQ(timers.size(), 2u);
        timers.cancelAll();
        EXPECT_EQ(timers.size(), 0u);
        frames(10);
        EXPECT_EQ(group, 0);

        // The one-shot would add 100 if it ever fired. Two frames are far short of 0.5 s, so group
        // holds just the two repeats when the block ends.
        timers.once([&] { group += 100; }, 0.5);
        timers.schedule([&](double) { ++group; }, 0);
        frames(2);
        EXPECT_EQ(group, 2);
    }  // destroyed with a once and a repeat left
    advance(1);
    EXPECT_EQ(group, 2);
    // 10 frames after cancelAll, 2 before the destruction, and 60 for the last second.
    EXPECT_EQ(outside, 12 + 60);
}

// The callbacks take timers and fired by reference, so both must outlive the timers. The group can
// be destroyed while one of its own callbacks is running.
TEST_F(scheduler_timerGroup, firedOneShotLeavesTheGroupAndMayDestroyIt) {
    auto timers = std::make_unique<TimerGroup>();
    int fired = 0;
    timers->once([&] { ++fired; }, 0);
    // The handle outlives the group and lets the scheduler be asked afterwards whether the entry
    // is still there.
    const auto handle = timers->once([&] {
        ++fired;
        timers.reset();  // the owner goes away inside its own timer
    }, 0.1);
    frames(1);
    EXPECT_EQ(fired, 1);
    // Two were added and the one with no delay has fired, so a fired one-shot no longer counts in
    // size.
    EXPECT_EQ(timers->size(), 1u);
    // The one-shot has one of its 6 frames behind it and fires in the fifth frame from here. The
    // repeat of 3 frames fires in the third, and its second turn in the sixth never comes.
    timers->schedule([&](double) { fired += 100; }, 0.05);
    advance(0.1);
    EXPECT_EQ(timers, nullptr);
    EXPECT_FALSE(Director::instance().scheduler().isScheduled(handle));
    advance(1);
    EXPECT_EQ(fired, 1 + 100 + 1);  // the repeat fired once before the group went
}

// Nodes made here report their events into the shared log under their own name, which shows the
// order across several nodes.
class director_sceneReplace : public support::FreshPlatform {
protected:
    std::vector<std::string> log;
    NodePtr make(const std::string& name, NodeKind kind = NodeKind::Node) {
        NodePtr node = Node::create(kind, name);
        node->setEventHandler(
            [this, name](const std::string& event) { log.push_back(name + ":" + event); });
        return node;
    }
    // Hands out the log and leaves it empty, so a later call returns just the events since this
    // one. Calling it without using the result drops the events of the set-up.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST_F(director_sceneReplace, eventsOfASwitchComeInOrderAroundTheFade) {
    Director& director = Director::instance();
    const NodePtr oldScene = make("old", NodeKind::Scene);
    const NodePtr oldRoot = make("oldRoot");
    oldScene->addChild(oldRoot);
    // With a fade of 0 the switch is over after one frame, so the old scene is fully in place
    // before the switch under test.
    director.replaceScene(oldScene, 0);
    frames(1);
    int callbacks = 0;
    oldRoot->runAction(act::sequence({act::delay(10), act::callFunc([&] { ++callbacks; })}));
    take();

    const NodePtr newScene = make("new", NodeKind::Scene);
    // Without a second argument the fade lasts 0.5 s, which is 30 frames.
    director.replaceScene(newScene);
    // The scene manager adds its root after the call.
    const NodePtr newRoot = make("newRoot");
    // The new scene has already entered, so a child added now gets its own enter at once.
    newScene->addChild(newRoot);
    EXPECT_EQ(take(), (std::vector<std::string>{"old:exitTransitionStart",
                                                "oldRoot:exitTransitionStart", "new:enter",
                                                "newRoot:enter"}));
    EXPECT_EQ(director.runningScene(), newScene);
    EXPECT_TRUE(director.inTransition());

    // During the fade no event comes and the old scene's action is still held. The 30th frame
    // gives exit to the old nodes, then the finish to the new ones, each parent before its child.
    advance(0.5 - kFrame);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(oldRoot->runningActionCount(), 1u);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"old:exit", "oldRoot:exit",
                                                "new:enterTransitionFinish",
                                                "newRoot:enterTransitionFinish"}));
    EXPECT_EQ(oldRoot->runningActionCount(), 0u);
    EXPECT_FALSE(director.inTransition());
    EXPECT_EQ(director.outgoingScene(), nullptr);
    // The delay of 10 s would have ended by now. The action was dropped when its node left, so its
    // function is not called.
    advance(10);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(director_sceneReplace, firstSceneFadesInTheSameWay) {
    Director& director = Director::instance();
    director.replaceScene(make("first", NodeKind::Scene));
    EXPECT_EQ(take(), std::vector<std::string>{"first:enter"});
    advance(0.5);
    EXPECT_EQ(take(), std::vector<std::string>{"first:enterTransitionFinish"});
}

TEST_F(director_sceneReplace, replaceDuringAFadeFirstEndsThatFade) {
    Director& director = Director::instance();
    director.replaceScene(make("a", NodeKind::Scene), 0);
    frames(1);
    director.replaceScene(make("b", NodeKind::Scene));
    advance(0.2);
    take();
    // The fade to "b" has 0.3 s left, but its closing events come inside this call, before "b"
    // starts to leave and "c" enters. The fade to "c" then runs its own full 0.5 s.
    director.replaceScene(make("c", NodeKind::Scene));
    EXPECT_EQ(take(), (std::vector<std::string>{"a:exit", "b:enterTransitionFinish",
                                                "b:exitTransitionStart", "c:enter"}));
    advance(0.5);
    EXPECT_EQ(take(), (std::vector<std::string>{"b:exit", "c:enterTransitionFinish"}));
}

TEST_F(director_sceneReplace, nodeAddedDuringTheFadeFinishesWithTheScene) {
    Director& director = Director::instance();
    const NodePtr scene = make("scene", NodeKind::Scene);
    director.replaceScene(scene);
    frames(3);
    // The popup enters immediately but shares the fade's end: 27 frames are left of the 30, and it
    // gets its finish right after the scene.
    scene->addChild(make("popup"));
    EXPECT_EQ(take(), (std::vector<std::string>{"scene:enter", "popup:enter"}));
    advance(0.5);
    EXPECT_EQ(take(), (std::vector<std::string>{"scene:enterTransitionFinish",
                                                "popup:enterTransitionFinish"}));
}

TEST_F(director_sceneReplace, fadeStartedInsideAFrameCountsFromTheNext) {
    Director& director = Director::instance();
    // The timer fires inside a frame, and that frame does not count towards the fade. 29 more
    // frames stay silent and the 30th finishes it.
    director.scheduler().scheduleOnce([&] { director.replaceScene(make("late", NodeKind::Scene)); },
                                      0);
    frames(1);
    EXPECT_EQ(take(), std::vector<std::string>{"late:enter"});
    advance(0.5 - kFrame);
    EXPECT_TRUE(take().empty());
    frames(1);
    EXPECT_EQ(take(), std::vector<std::string>{"late:enterTransitionFinish"});
}

TEST_F(director_sceneReplace, refusesNoSceneTheRunningOneAndAChild) {
    Director& director = Director::instance();
    const NodePtr scene = make("scene", NodeKind::Scene);
    director.replaceScene(scene);
    const NodePtr child = Node::create();
    scene->addChild(child);
    take();
    platform::engine::CapturedLines printed;
    // Each call is turned down for a different reason with one printed line. No event is sent, and
    // the running scene stays.
    director.replaceScene(nullptr);
    director.replaceScene(scene);
    director.replaceScene(child);
    EXPECT_EQ(printed.lines(), (std::vector<std::string>{
                                   "replaceScene refused: no scene",
                                   "replaceScene refused: the scene is already running",
                                   "replaceScene refused: the scene has a parent"}));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(director.runningScene(), scene);
}

// The program's stop frees a scene whose nodes run actions holding their own nodes (an endless
// turn whose function holds the turning node, a slide whose end holds its panel), and runs no
// event and no action's function while doing so.
TEST_F(director_sceneReplace, theStopFreesNodesHeldByTheirOwnActions) {
    Director& director = Director::instance();
    std::weak_ptr<Node> sceneLeft;
    std::weak_ptr<Node> turningLeft;
    int calls = 0;
    {
        const NodePtr scene = make("scene", NodeKind::Scene);
        const NodePtr turning = make("turning");
        const NodePtr panel = make("panel");
        scene->addChild(turning);
        turning->addChild(panel);
        director.replaceScene(scene, 0);
        frames(1);
        // The function holds the node that runs the action, so the two keep each other alive until
        // the action is dropped.
        turning->runAction(act::repeatForever(act::sequence(
            {act::delay(0.1), act::callFunc([turning, &calls] { ++calls; })})));
        // A longer ring: the scene holds turning, which holds panel, whose action holds the scene.
        panel->runAction(act::sequence({act::delay(10), act::callFunc([scene, &calls] { ++calls; })}));
        frames(10);
        sceneLeft = scene;
        turningLeft = turning;
    }
    // The turn may already have called its function, so the count is compared with its value just
    // before the stop and not with zero.
    const int before = calls;
    take();
    director.end();
    EXPECT_TRUE(sceneLeft.expired());
    EXPECT_TRUE(turningLeft.expired());
    EXPECT_EQ(calls, before);
    EXPECT_TRUE(take().empty()) << "no event at the stop";
    EXPECT_EQ(director.runningScene(), nullptr);
}

}  // namespace
