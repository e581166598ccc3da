// The headless scene stand-in at the points where a battle waits: the local player's waits and
// the wait flag, pauses and countdowns on the virtual clock, the automatic player of a side that
// is not local and its drawn link, taps, the link time limit and the leave with the report.
#include <gtest/gtest.h>

#include "battle/coreFixture.h"
#include "battle/turnBattle.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace view = battle::view;
using support::SceneStandIn;

namespace {

class sceneStandIn_waits : public support::BattleFixture {
protected:
    // Plays the virtual clock in small steps until `done` holds or `seconds` have passed.
    bool playUntil(const std::function<bool()>& done, double seconds = 120) {
        for (double t = 0; t < seconds; t += 0.05) {
            if (done()) return true;
            advance(0.05);
        }
        return done();
    }
    int sentNamed(const std::string& name) {
        int n = 0;
        for (const auto& sent : host().sent)
            n += sent.text.find("\"functionName\":\"" + name + "\"") != std::string::npos;
        return n;
    }
    // A battle whose first rest pushes `commands` once (then rests for ever).
    std::shared_ptr<core::battleField> restingBattle(std::vector<view::Payload> commands) {
        auto bf = support::makeBattle(support::sideOf({support::badgeMember(1, 1, 100)}),
                                      support::sideOf({support::monsterMember(2, 100)}));
        bf->endRoundHandler = [commands, done = false](core::battleField& b,
                                                       const std::string&) mutable {
            if (done) return;
            done = true;
            for (const view::Payload& p : commands) view::pushCustomAction(b.play, p);
        };
        return bf;
    }
};

TEST_F(sceneStandIn_waits, aBattlePlaysToItsEndAndLeavesWithOneReport) {
    auto bf = support::turnBattle(true, false);
    SceneStandIn scene(bf, support::linkingPlayer(1));
    scene.start();
    ASSERT_TRUE(playUntil([&] { return scene.left(); }));
    EXPECT_EQ(bf->status, "victory");
    EXPECT_EQ(sentNamed("endTurnBattle"), 1);
    EXPECT_EQ(host().sent.back().mode, 1);  // the report goes enciphered
    EXPECT_EQ(sentNamed("sendCoupePveAction"), 0);
    EXPECT_TRUE(scene.countdowns().empty());
    advance(30);  // nothing runs after the leave
    EXPECT_EQ(sentNamed("endTurnBattle"), 1);
}

TEST_F(sceneStandIn_waits, theWaitFlagHoldsAtAWaitUntilTheNextCommandPlays) {
    auto bf = support::turnBattle(true, false);
    SceneStandIn scene(bf);
    scene.start();
    ASSERT_TRUE(playUntil([&] { return scene.waitFlag(); }));
    const int64_t round = bf->play.roundNum;
    advance(60);  // nobody moves: the scene waits for ever
    EXPECT_TRUE(scene.waitFlag());
    EXPECT_EQ(bf->play.roundNum, round);

    ASSERT_TRUE(scene.submit(support::linkMove(*bf, 1)));
    EXPECT_FALSE(scene.waitFlag());
    EXPECT_EQ(bf->play.roundNum, round + 1);
    // The attacks pause the walk on the virtual clock: it stands with commands still ahead.
    EXPECT_NE(view::commandAtCursor(bf->play), nullptr);
    ASSERT_TRUE(playUntil([&] { return scene.waitFlag(); }, 10));
    EXPECT_EQ(bf->play.roundNum, round + 1);

    // A refused move changes nothing and does not move the walk.
    core::battleAction stray = support::emptyLink(2);
    EXPECT_FALSE(scene.submit(stray, 2));
    EXPECT_TRUE(scene.waitFlag());
}

TEST_F(sceneStandIn_waits, pausesRunOnTheVirtualClockDividedByThePlaySpeed) {
    struct Case {
        double speed;
        double before, after;  // seconds at which the second command has not / has played
    };
    for (const Case c : {Case{1, 0.9, 1.1}, Case{4, 0.2, 0.3}}) {
        SCOPED_TRACE(c.speed);
        host().sent.clear();
        auto bf = restingBattle({view::cmd::nextActionDelay{.delay = 1.0},
                                 view::cmd::leaveScene{.id = 5}});
        SceneStandIn scene(bf, {}, {.playSpeed = c.speed});
        scene.start();
        advance(c.before);
        EXPECT_FALSE(scene.leaveCode());
        advance(c.after - c.before);
        EXPECT_EQ(scene.leaveCode(), 5);
    }
}

TEST_F(sceneStandIn_waits, aCountdownEndsTheTurnWhenItRunsOut) {
    // The host's round 1 is its own turn (15 s); round 2 the partner's (17 s).
    auto bf = support::turnBattle(true, true);
    SceneStandIn scene(bf);
    scene.start();
    ASSERT_TRUE(playUntil([&] { return scene.waitFlag(); }, 5));
    ASSERT_EQ(scene.countdowns().size(), 1u);
    EXPECT_TRUE(scene.countdowns()[0].self);
    EXPECT_EQ(scene.countdowns()[0].second, support::ownTurnSeconds);
    EXPECT_EQ(scene.countdowns()[0].img, "tvUI/round1.png");
    EXPECT_TRUE(scene.countdownRunning());

    advance(support::ownTurnSeconds - 0.5);
    EXPECT_EQ(scene.countdownsRunOut(), 0);
    EXPECT_EQ(bf->play.roundNum, 1);
    advance(1);
    // The scene's own end of the turn: an empty link, sent like any move of this client.
    EXPECT_EQ(scene.countdownsRunOut(), 1);
    EXPECT_EQ(bf->play.roundNum, 2);
    EXPECT_EQ(sentNamed("sendCoupePveAction"), 1);
    EXPECT_NE(host().sent.back().text.find("\"list\":[]"), std::string::npos);

    ASSERT_TRUE(playUntil([&] { return scene.countdowns().size() == 2; }, 5));
    EXPECT_FALSE(scene.countdowns()[1].self);
    EXPECT_EQ(scene.countdowns()[1].second, support::partnerTurnSeconds);
    EXPECT_EQ(scene.countdowns()[1].img, "tvUI/round2.png");
}

TEST_F(sceneStandIn_waits, aMoveInTimeStopsTheCountdownAndTheModeRuleReplacesTheScenesOwn) {
    struct Case {
        const char* name;
        bool moveInTime;
        bool modeRule;
        int runOut;
        int moves;  // moves sent in the first 15.5 s
    };
    const Case cases[] = {
        {"a link in time stops the countdown", true, false, 0, 1},
        {"the mode's rule is called instead of the scene's empty link", false, true, 1, 0},
        {"without a rule the scene sends the empty link", false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().sent.clear();
        auto bf = support::turnBattle(true, true);
        std::vector<int64_t> ruled;
        SceneStandIn::Hooks hooks = c.moveInTime ? support::linkingPlayer(3) : SceneStandIn::Hooks{};
        if (c.modeRule)
            hooks.countdownEnd = [&](SceneStandIn&, int64_t teamId) { ruled.push_back(teamId); };
        SceneStandIn scene(bf, hooks);
        scene.start();
        advance(support::ownTurnSeconds + 0.5);
        EXPECT_EQ(scene.countdownsRunOut(), c.runOut);
        EXPECT_EQ(sentNamed("sendCoupePveAction"), c.moves);
        EXPECT_EQ(ruled, c.modeRule ? std::vector<int64_t>{1} : std::vector<int64_t>{});
    }
}

TEST_F(sceneStandIn_waits, aSideThatIsNotLocalIsPlayedByItsAutomaticPlayer) {
    // The guest's round 1 is the partner's turn: the scene hands it to the automatic player.
    struct Case {
        const char* name;
        bool automatic;
    };
    for (const Case c : {Case{"with an automatic player", true}, Case{"without one", false}}) {
        SCOPED_TRACE(c.name);
        host().sent.clear();
        auto bf = support::turnBattle(false, true);
        size_t pathTiles = 0;
        if (c.automatic)
            bf->autoFunc = [&](core::battleField& b) {
                const core::battleAction move = support::linkMove(b, 1);
                pathTiles = move.list.size();
                b.cpuSelectEffect(b, move.list, 1, false, 0.5);
            };
        SceneStandIn scene(bf, {}, {.tileSeconds = 0.1});
        scene.start();
        ASSERT_TRUE(playUntil([&] { return scene.waitFlag(); }, 5));
        // The walk went on past the wait: it stands at the end of the list, the flag still up.
        EXPECT_EQ(view::commandAtCursor(bf->play), nullptr);
        if (!c.automatic) {
            advance(support::partnerTurnSeconds - 1);
            EXPECT_EQ(bf->play.roundNum, 1);
            EXPECT_TRUE(scene.waitFlag());
            continue;
        }
        ASSERT_GE(pathTiles, 3u);
        // The drawn link takes its delay and a tile's time per tile before it is submitted.
        const double drawn = 0.5 + 0.1 * static_cast<double>(pathTiles);
        advance(drawn - 0.1);
        EXPECT_EQ(bf->play.roundNum, 1);
        advance(0.2);
        EXPECT_EQ(bf->play.roundNum, 2);
        EXPECT_EQ(sentNamed("sendCoupePveAction"), 1);
    }
}

// Like the screen, the stand-in drops a drawn link whose turn ran out first: released later it
// would land in another turn, refused there or taken as that turn's move.
TEST_F(sceneStandIn_waits, aDrawnLinkOutlastedByItsTurnsCountdownIsDropped) {
    // The guest's odd rounds are the partner's turns, each link drawn far slower than the turn.
    auto bf = support::turnBattle(false, true);
    bf->autoFunc = [](core::battleField& b) {
        b.cpuSelectEffect(b, support::linkMove(b, 1).list, 1, false, 0.5);
    };
    SceneStandIn scene(bf, {}, {.tileSeconds = support::partnerTurnSeconds});
    platform::engine::CapturedLines out;
    scene.start();
    advance(support::partnerTurnSeconds + 0.5);
    EXPECT_EQ(scene.countdownsRunOut(), 1);
    EXPECT_EQ(bf->play.roundNum, 2);
    // Every turn from here on runs out as well: only the empty links of the countdowns go out.
    advance(5 * support::partnerTurnSeconds);
    EXPECT_GE(scene.countdownsRunOut(), 4);
    for (const auto& sent : host().sent)
        EXPECT_NE(sent.text.find("\"list\":[]"), std::string::npos) << sent.text;
    EXPECT_FALSE(out.contains("may not make a swap move now")) << out.joined();
}

TEST_F(sceneStandIn_waits, tapStopsWaitForATapThatComesByItselfUnlessTurnedOff) {
    using namespace view::cmd;
    const auto commands = [] {
        return std::vector<view::Payload>{
            guideTips{.info = Json{{"tips", "a"}, {"closePlay", true}}},
            guideTips{.info = Json{{"tips", "b"}}},  // does not stop
            pointRoleAndClick{.roleId = 1}, swapCntManual{}, leaveScene{.id = 1}};
    };
    {
        SCOPED_TRACE("taps by itself");
        auto bf = restingBattle(commands());
        SceneStandIn scene(bf, {}, {.tapSeconds = 0.5});
        scene.start();
        advance(1.4);
        EXPECT_FALSE(scene.leaveCode());
        advance(0.2);
        EXPECT_EQ(scene.leaveCode(), 1);
        EXPECT_TRUE(scene.left());
    }
    {
        SCOPED_TRACE("taps turned off");
        host().sent.clear();
        auto bf = restingBattle(commands());
        SceneStandIn scene(bf, {}, {.tapSeconds = -1});
        scene.start();
        advance(10);
        EXPECT_TRUE(scene.waitingForTap());
        for (int tap = 0; tap < 3; ++tap) {
            EXPECT_FALSE(scene.leaveCode()) << tap;
            scene.tap();
        }
        EXPECT_EQ(scene.leaveCode(), 1);
        EXPECT_FALSE(scene.waitingForTap());
    }
}

TEST_F(sceneStandIn_waits, aTimedLinkWaitSendsAnEmptyLinkUnlessTheLinkCameFirst) {
    struct Case {
        const char* name;
        double linkAfter;  // below 0: no link
        int emptyLinks;
    };
    const Case cases[] = {{"no link in 3 s", -1, 1}, {"a link after 1 s", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().sent.clear();
        auto bf = restingBattle({});
        bf->endRoundHandler = [done = false](core::battleField& b, const std::string&) mutable {
            if (done) return;
            done = true;
            b.actionRound = true;
            core::waitSwap(b, 1, 3);
        };
        int empty = 0;
        SceneStandIn::Hooks hooks;
        hooks.netValidator = [&](core::battleField& b, int64_t teamId, core::battleAction& move) {
            empty += move.list.empty();
            return core::netValidator(b, teamId, move, false);
        };
        if (c.linkAfter >= 0)
            hooks.localPlayer = [&](SceneStandIn& s, const view::ViewCommand&) {
                s.later(c.linkAfter, [&s] { s.submit(support::linkMove(s.bf(), 1)); });
            };
        SceneStandIn scene(bf, hooks);
        scene.start();
        advance(5);
        EXPECT_EQ(empty, c.emptyLinks);
        EXPECT_EQ(bf->roundStatus, "swapEffect");  // the link ended the turn either way
    }
}

TEST_F(sceneStandIn_waits, theSceneIsLeftAfterTheEndSequenceOnce) {
    struct Case {
        const char* name;
        view::Payload end;
        double leavesAfter;
    };
    const Case cases[] = {
        {"a victory with the effect leaves at once", view::cmd::missionCompleted{.effect = true},
         0},
        {"a victory plays its sequence", view::cmd::missionCompleted{}, 1},
        {"a defeat plays its sequence", view::cmd::missionFailed{}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().sent.clear();
        auto bf = restingBattle({c.end, c.end});
        int reports = 0;
        bf->leaveSceneCallBack = [&](core::battleField&) { ++reports; };
        SceneStandIn scene(bf, {}, {.effectSeconds = 1});
        scene.start();
        if (c.leavesAfter > 0) {
            advance(c.leavesAfter - 0.1);
            EXPECT_FALSE(scene.left());
        }
        advance(0.2);
        EXPECT_TRUE(scene.left());
        scene.play();  // a restart after the leave plays nothing
        advance(2);
        EXPECT_EQ(reports, 1);
    }
}

TEST_F(sceneStandIn_waits, aChatMoveShowsAtOnce) {
    auto bf = support::turnBattle(true, false);
    SceneStandIn scene(bf);
    scene.start();
    core::battleAction line;
    line.type = battle::conf::code(battle::conf::UserAction::message);
    line.charName = "Ann";
    line.content = "hello";
    EXPECT_TRUE(scene.submit(line));
    EXPECT_EQ(scene.chat(), std::vector<std::string>{"Ann: hello"});
}

}  // namespace
