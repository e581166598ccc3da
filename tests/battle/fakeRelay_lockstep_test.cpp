// The fake relay between two clients in one process: what it takes from the fake host and whom
// it gives it to, in which order and when; and two clients of a turn battle joined by it staying
// in lockstep while moves land in the middle of the other client's animations.
#include <gtest/gtest.h>

#include "battle/coreFixture.h"
#include "battle/turnBattle.h"
#include "common/system/core.h"
#include "support/fake_relay.h"

namespace core = battle::core;
namespace rpc = common::system::core;
using support::FakeRelay;
using support::SceneStandIn;

namespace {

constexpr int64_t hostId = 501, guestId = 502;

class fakeRelay_delivery : public support::FreshPlatform {
protected:
    // What each player received, as "from:move".
    std::map<int64_t, std::vector<std::string>> got;
    FakeRelay::Deliver recorder(int64_t charId) {
        return [this, charId](const std::vector<Json>& args) {
            got[charId].push_back(args.at(0).dump() + ":" + args.at(1).dump());
        };
    }
};

TEST_F(fakeRelay_delivery, everyPlayerGetsEveryMoveInTheOrderSentWhateverTheDelays) {
    FakeRelay relay(FakeRelay::coop());
    relay.join(hostId, recorder(hostId));
    relay.join(guestId, recorder(guestId));
    // Later moves are given shorter delays; the guest's copies are slower than the host's.
    relay.delay = [](const FakeRelay::Delivery& d) {
        return (d.to == guestId ? 2.0 : 0.5) - 0.2 * static_cast<double>(d.serial);
    };
    for (int n = 0; n < 3; ++n) {
        rpc::call("sendCoupePveAction", Json{{"n", n}});
        relay.collect(n == 1 ? guestId : hostId);
    }
    rpc::encryptCall("endPveCoupeBattle", Json{{"star", 3}});  // not a move: kept, not relayed
    relay.collect(hostId);

    EXPECT_TRUE(got.empty());  // nothing before the next frame
    advance(0.6);
    EXPECT_EQ(got[hostId].size(), 3u);
    EXPECT_TRUE(got[guestId].empty());
    advance(2);
    const std::vector<std::string> expected{
        "501:{\"n\":0}", "502:{\"n\":1}", "501:{\"n\":2}"};
    EXPECT_EQ(got[hostId], expected);   // the echo of its own moves included
    EXPECT_EQ(got[guestId], expected);
    EXPECT_EQ(relay.moves().size(), 3u);
    ASSERT_EQ(relay.sentBy(hostId, "endPveCoupeBattle").size(), 1u);
    EXPECT_EQ(relay.sentBy(hostId).back().mode, 1);
    EXPECT_EQ(relay.sentBy(hostId, "sendCoupePveAction").size(), 2u);
}

TEST_F(fakeRelay_delivery, aMutedPlayersMovesReachNobodyAndOtherNamesAreNotRelayed) {
    FakeRelay relay(FakeRelay::duel());
    relay.join(hostId, recorder(hostId));
    relay.join(guestId, recorder(guestId));
    relay.mute(guestId);
    rpc::call("pushPKAction", Json{{"n", 1}});
    relay.collect(guestId);
    rpc::call("sendCoupePveAction", Json{{"n", 2}});  // the co-op name means nothing here
    relay.collect(hostId);
    rpc::call("pushPKAction", Json{{"n", 3}});
    relay.collect(hostId);
    advance(0.1);
    EXPECT_EQ(relay.swallowed(), 1u);
    EXPECT_EQ(got[hostId], std::vector<std::string>{"501:{\"n\":3}"});
    EXPECT_EQ(got[guestId], std::vector<std::string>{"501:{\"n\":3}"});
}

TEST_F(fakeRelay_delivery, aPlayerJoinedByServerGetsTheMoveThroughItsRegisteredHandler) {
    rpc::setIsClient(true);
    std::vector<std::vector<Json>> handled;
    rpc::regListner("onPushPKAction",
                       [&](const std::vector<Json>& args) { handled.push_back(args); });
    FakeRelay relay(FakeRelay::duel());
    relay.joinByServer(hostId);
    rpc::call("pushPKAction", Json{{"type", 1}});
    relay.collect(hostId);
    advance(0.1);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], (std::vector<Json>{hostId, Json{{"type", 1}}}));
}

// Host and guest of one turn battle, each with its scene stand-in, joined by the relay.
class fakeRelay_lockstep : public support::BattleFixture {
protected:
    support::TurnClient host_, guest_;
    std::unique_ptr<FakeRelay> relay;

    void join(double thinkSeconds, SceneStandIn::Settings guestSettings = {},
              std::function<double(const FakeRelay::Delivery&)> delay = {}) {
        relay = std::make_unique<FakeRelay>(FakeRelay::coop());
        if (delay) relay->delay = std::move(delay);
        for (auto* client : {&host_, &guest_}) {
            const bool master = client == &host_;
            client->charId = master ? hostId : guestId;
            client->bf = support::turnBattle(master, true, 200);
            SceneStandIn::Hooks hooks = support::linkingPlayer(thinkSeconds);
            // Only the acting client ends a turn that ran out; the waiting one waits for it.
            hooks.countdownEnd = [](SceneStandIn& scene, int64_t teamId) {
                if (scene.bf().actionRound) scene.submit(support::emptyLink(teamId), teamId);
            };
            client->scene = std::make_unique<SceneStandIn>(
                client->bf, hooks, master ? SceneStandIn::Settings{} : guestSettings);
            const int64_t partner = master ? guestId : hostId;
            relay->join(client->charId, [client, partner](const std::vector<Json>& args) {
                support::receiveMove(*client, partner, args);
            });
            relay->attach(*client->scene, client->charId);
        }
        host_.scene->start();
        guest_.scene->start();
    }
    bool playUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (done()) return true;
            advance(0.1);
        }
        return done();
    }
};

TEST_F(fakeRelay_lockstep, bothClientsPlayTheSameBattleWithMovesLandingMidAnimation) {
    // The guest plays its animations at half the speed, so the host's moves reach it while it
    // is still playing the round before.
    join(0.5, {.playSpeed = 0.5},
         [](const FakeRelay::Delivery& d) { return d.to == guestId ? 0.3 : 0.1; });
    ASSERT_TRUE(playUntil([&] { return host_.scene->left() && guest_.scene->left(); }, 600));

    EXPECT_EQ(host_.bf->status, "victory");
    EXPECT_EQ(support::sharedPlayList(host_.bf->play), support::sharedPlayList(guest_.bf->play));
    const auto hostReport = relay->sentBy(hostId, "endTurnBattle");
    ASSERT_EQ(hostReport.size(), 1u);
    EXPECT_EQ(hostReport, relay->sentBy(guestId, "endTurnBattle"));
    EXPECT_GT(guest_.queued, 0);  // some moves waited in the queue for the next wait
    EXPECT_EQ(host_.refused + guest_.refused, 0);
    // Each client made the moves of its own rounds only, and each move reached both.
    EXPECT_FALSE(relay->sentBy(hostId, "sendCoupePveAction").empty());
    EXPECT_FALSE(relay->sentBy(guestId, "sendCoupePveAction").empty());
    EXPECT_EQ(relay->delivered().size(), 2 * relay->moves().size());
}

TEST_F(fakeRelay_lockstep, aSilentPartnerLeavesTheOtherClientWaitingOnItsTurn) {
    join(0.5);
    relay->mute(guestId);
    // Round 1 is the host's; round 2 the guest's, whose link never reaches the host.
    ASSERT_TRUE(playUntil([&] { return guest_.bf->play.roundNum == 3; }, 60));
    advance(60);
    EXPECT_EQ(host_.bf->play.roundNum, 2);
    EXPECT_TRUE(host_.scene->waitFlag());
    EXPECT_GE(relay->swallowed(), 1u);
}

}  // namespace
