// Two duel clients in one process, each with its own scene, joined by the game server's relay of
// `pushPKAction` to `onPushPKAction` (the sender gets its own move back too).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "battle/duelFixture.h"
#include "battle/pk.h"
#include "platform/engine/console.h"
#include "support/fake_relay.h"
#include "support/scene_stand_in.h"

namespace core = battle::core;
namespace pk = battle::pk;
namespace view = battle::view;
using support::playerA;
using support::playerB;

namespace {

// The list both clients must share: the commands up to the decision of the battle (from there
// each client shows its own victory or defeat), without the waits and turn timers, which each
// client words for its own side.
Json sharedUntilTheEnd(const core::battleField& bf) {
    Json kept = Json::array();
    for (const Json& round : support::sharedPlayList(bf.play)) {
        Json list = Json::array();
        bool ended = false;
        for (const Json& command : round["list"]) {
            const std::string kind = command["action"];
            if (kind == "VictoryEffect" || kind == "loseEffect" || kind == "collectMagicPoint") {
                ended = true;
                break;
            }
            list.push_back(command);
        }
        kept.push_back(Json{{"round", round["round"]}, {"list", std::move(list)}});
        if (ended) break;
    }
    return kept;
}

// Where two shared lists part: the round and index of the first command that differs, with both.
std::string firstDifference(const Json& one, const Json& other) {
    const Json flatOne = [&] {
        Json all = Json::array();
        for (const Json& round : one)
            for (const Json& command : round["list"]) all.push_back(command);
        return all;
    }();
    const Json flatOther = [&] {
        Json all = Json::array();
        for (const Json& round : other)
            for (const Json& command : round["list"]) all.push_back(command);
        return all;
    }();
    for (size_t i = 0; i < std::max(flatOne.size(), flatOther.size()); ++i) {
        const Json left = i < flatOne.size() ? flatOne[i] : Json();
        const Json right = i < flatOther.size() ? flatOther[i] : Json();
        if (left != right)
            return "command " + std::to_string(i) + ": " + left.dump() + " against " + right.dump();
    }
    return "";
}

class pk_relay : public support::ArenaFixture {
protected:
    struct Client {
        int64_t charId = 0;
        std::shared_ptr<core::battleField> bf;
        std::unique_ptr<support::SceneStandIn> scene;
        int turns = 0;          // waits for the local player
        int busyArrivals = 0;   // relayed moves that came while the scene was playing
    };
    // How a client's player answers a wait for its own side.
    using Player = std::function<void(Client&, support::SceneStandIn&)>;

    static void linkAfter(double seconds, support::SceneStandIn& scene) {
        scene.later(seconds, [&scene] {
            scene.submit(support::linkMove(scene.bf(), scene.bf().selfTeamId));
        });
    }

    void startDuel(const Player& player, double speedOfA = 1, int64_t hp = 300) {
        relay = std::make_unique<support::FakeRelay>(support::FakeRelay::duel());
        a.charId = playerA;
        b.charId = playerB;
        for (Client* c : {&a, &b}) {
            c->bf = pk::startPkBattle(support::duelStart(hp), c->charId, false);
            ASSERT_TRUE(c->bf);
            support::SceneHooks hooks;
            hooks.localPlayer = [this, c, player](support::SceneStandIn& scene,
                                                  const view::ViewCommand&) {
                ++c->turns;
                order.push_back(c->charId);
                player(*c, scene);
            };
            hooks.countdownEnd = [](support::SceneStandIn& scene, int64_t teamId) {
                pk::turnTimeout(scene.bf(), teamId);
            };
            support::SceneSettings settings;
            settings.playSpeed = c == &a ? speedOfA : 1;
            c->scene = std::make_unique<support::SceneStandIn>(c->bf, hooks, settings);
            relay->join(c->charId, [this, c](const std::vector<Json>& args) {
                if (!c->scene->waitFlag()) ++c->busyArrivals;
                pk::onPushPKAction(*c->bf, args.at(0), args.at(1));
                relay->collect(c->charId);
            });
            relay->attach(*c->scene, c->charId);
        }
        a.scene->start();
        b.scene->start();
    }
    // The server's answer once both clients have loaded.
    void bothLoaded() {
        for (Client* c : {&a, &b}) {
            pk::onPkLoadingFinish(*c->bf);
            relay->collect(c->charId);
        }
    }
    void playToTheEnd(int seconds = 900) {
        for (int i = 0; i < seconds && !(a.scene->left() && b.scene->left()); ++i) advance(1);
    }
    Json winnerReported(const Client& c) {
        const std::vector<Json> reports = relay->sentBy(c.charId, "endPkBattle");
        EXPECT_EQ(reports.size(), 1u);
        return reports.empty() ? Json() : reports[0]["parameters"][0];
    }

    Client a, b;
    std::unique_ptr<support::FakeRelay> relay;
    std::vector<int64_t> order;  // whose local player was asked, in order
};

TEST_F(pk_relay, nothingMovesBeforeBothHaveLoadedAndSideBActsFirst) {
    startDuel([](Client&, support::SceneStandIn& scene) { linkAfter(1, scene); });
    advance(30);
    for (Client* c : {&a, &b}) {
        EXPECT_EQ(relay->sentBy(c->charId, "PKLoadingFinish").size(), 1u);
        EXPECT_TRUE(c->scene->countdowns().empty());
        EXPECT_EQ(c->turns, 0);
    }
    bothLoaded();
    EXPECT_EQ(b.bf->selfTeamId, 2);
    ASSERT_FALSE(a.scene->countdowns().empty());
    ASSERT_FALSE(b.scene->countdowns().empty());
    const auto& shownByA = a.scene->countdowns().front();
    EXPECT_FALSE(shownByA.self);
    EXPECT_EQ(shownByA.teamId, 2);
    EXPECT_EQ(shownByA.second, 17);
    EXPECT_EQ(shownByA.img, "tvUI/round5.png");
    const auto& shownByB = b.scene->countdowns().front();
    EXPECT_TRUE(shownByB.self);
    EXPECT_EQ(shownByB.second, 15);
    EXPECT_EQ(shownByB.img, "tvUI/round1.png");
    advance(5);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], playerB);
    EXPECT_EQ(order[1], playerA);
}

TEST_F(pk_relay, bothClientsPlayTheSameDuelAndNameTheSameWinner) {
    struct Case {
        const char* name;
        double speedOfA;  // A plays its animations this much faster than B
        Player player;
        bool movesReachABusy = false;  // some of B's moves reach A while A still plays
        bool countdownsRunOut = false;
        int64_t hp = 300;
    };
    const Case cases[] = {
        {"both link in time", 1,
         [](Client&, support::SceneStandIn& scene) { linkAfter(2, scene); }},
        // A runs ahead, so B's moves reach A while A still plays the attacks before them.
        {"a faster client", 4,
         [](Client& c, support::SceneStandIn& scene) {
             linkAfter(c.charId == playerA ? 0.2 : 6, scene);
         },
         true},
        // Every other turn the player lets the timer run out: its own client sends the empty link.
        {"turns that time out", 1,
         [](Client& c, support::SceneStandIn& scene) {
             if (c.turns % 2 == 1) linkAfter(1, scene);
         },
         false, true, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        order.clear();
        startDuel(c.player, c.speedOfA, c.hp);
        bothLoaded();
        playToTheEnd();
        ASSERT_TRUE(a.scene->left());
        ASSERT_TRUE(b.scene->left());
        EXPECT_EQ(firstDifference(sharedUntilTheEnd(*a.bf), sharedUntilTheEnd(*b.bf)), "");
        const Json winner = winnerReported(a);
        EXPECT_EQ(winnerReported(b), winner);
        EXPECT_TRUE(winner == playerA || winner == playerB) << winner;
        EXPECT_EQ(a.bf->status == "victory", winner == playerA);
        if (c.movesReachABusy) {
            EXPECT_GT(a.busyArrivals, 0);
        }
        EXPECT_EQ(a.scene->countdownsRunOut() + b.scene->countdownsRunOut() > 0,
                  c.countdownsRunOut);
        a = {};
        b = {};
        relay.reset();
    }
}

TEST_F(pk_relay, aLateTimeoutMoveKeepsLockstep) {
    // A never links: its own client ends each of its turns at 15 s, and the relay brings that
    // move to B only after B's own 17 s countdown has run out.
    startDuel([](Client& c, support::SceneStandIn& scene) {
        if (c.charId == playerB) linkAfter(1, scene);
    });
    relay->delay = [](const support::FakeRelay::Delivery& d) { return d.from == playerA ? 4.0 : 0.0; };
    bothLoaded();
    playToTheEnd();
    ASSERT_TRUE(a.scene->left() && b.scene->left());
    EXPECT_EQ(firstDifference(sharedUntilTheEnd(*a.bf), sharedUntilTheEnd(*b.bf)), "");
    EXPECT_EQ(winnerReported(a), Json(playerB));
    EXPECT_EQ(winnerReported(b), Json(playerB));
}

TEST_F(pk_relay, aSilentOpponentEndsTheDuelAsDisconnected) {
    startDuel([](Client&, support::SceneStandIn& scene) { linkAfter(1, scene); });
    relay->mute(playerA);  // A's client goes on alone; nothing of it reaches B
    bothLoaded();
    platform::engine::CapturedLines printed;
    advance(battle::conf::pkRound + battle::conf::pkExtend +
            battle::conf::turnWatchdogSlackSeconds + 10);
    EXPECT_TRUE(b.scene->left());
    EXPECT_EQ(winnerReported(b), Json(0));
    EXPECT_TRUE(printed.contains("duel ended as disconnected")) << printed.joined();
}

}  // namespace
