// The arena as the player sees it: the scene stand-in plays the list on the virtual clock, the
// player links side 1, the battle's computer draws side 2's links through the scene.
#include <gtest/gtest.h>

#include "battle/arenaFixture.h"
#include "battle/pvp.h"
#include "support/scene_stand_in.h"

namespace pvp = battle::pvp;
using support::arenaStart;
using support::badgeRecord;
using support::sideRecord;

namespace {

class pvp_scene : public support::ArenaFixture {};

TEST_F(pvp_scene, thePlayerBeatsTheComputerAndTheReportGoesOnceWhenTheSceneIsLeft) {
    std::vector<Json> results;
    pvp::setResultCallBack([&](const Json& result) { results.push_back(result); });
    auto bf = pvp::startPvpBattle(
        arenaStart(sideRecord({badgeRecord(1, 2, 4000), badgeRecord(2, 3, 4000)}),
                   sideRecord({badgeRecord(11, 1, 300)})),
        false);
    ASSERT_TRUE(bf);
    bf->cpuShuffle = support::keepOrder;
    support::SceneHooks hooks;
    int playerTurns = 0;
    hooks.localPlayer = [&](support::SceneStandIn& scene, const battle::view::ViewCommand&) {
        ++playerTurns;
        scene.later(1, [&scene] { scene.submit(support::linkMove(scene.bf(), 1)); });
    };
    // The scene's burst countdown: when it runs out the burst ends with an empty link.
    hooks.onCommand = [](support::SceneStandIn& scene, const battle::view::ViewCommand& command) {
        const auto* counter = battle::view::payloadOf<battle::view::cmd::superTimeCounter>(command);
        if (counter == nullptr) return;
        const int64_t teamId = counter->teamId.value_or(0);
        scene.later(counter->second.value_or(0),
                    [&scene, teamId] { scene.submit(support::emptyLink(teamId), teamId); });
    };
    support::SceneStandIn scene(bf, hooks);
    scene.start();
    for (int i = 0; i < 900 && !scene.left(); ++i) advance(1);
    ASSERT_TRUE(scene.left());
    EXPECT_EQ(bf->status, "victory");
    EXPECT_GE(playerTurns, 2);  // the computer answered in between
    EXPECT_GT(support::countOfKind(*bf, "startSuperAction"), 0);  // a burst, ended by its countdown
    int reports = 0;
    for (const auto& sent : host().sent) {
        const Json envelope = Json::parse(sent.text);
        if (envelope["functionName"] != "endPvpBattle") continue;
        ++reports;
        EXPECT_EQ(envelope["parameters"][0]["succeed"], 1);
    }
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["succeed"], 1);
}

}  // namespace
