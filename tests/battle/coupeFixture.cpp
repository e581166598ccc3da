// The members of the co-op battle tests' fixture, compiled once for all its test files.
#include "battle/coupeFixture.h"

#include <gtest/gtest.h>

#include "battle/view.h"
#include "common/template/gamedata.h"
#include "platform/engine/director.h"
#include "support/battle_player.h"

namespace coupeTest {

namespace core = battle::core;
namespace pve = battle::pve;
namespace view = battle::view;

// Takes the demo's badge list and random sequence over under the co-op names badgeList and
// randomList. Host and guest are started from the same record, so both battles run on the same
// sequence.
Json coupeRecord(int64_t pveId, bool guide) {
    // The campaign demo's four badges and sequence, in the co-op record's fields.
    Json demo = support::demoStartRecord(pveId);
    Json badges = std::move(demo["badge"]);
    Json sequence = std::move(demo["battleRandomQue"]);
    return Json{{"pveId", pveId},      {"randomList", std::move(sequence)},
                {"badgeList", badges}, {"master", nullptr},
                {"invite", nullptr},   {"masterId", hostId},
                {"guide", guide}};
}

// The base prepares the platform before the tables are loaded. A failed load is fatal, and
// GoogleTest then skips the test body.
void CoupeFixture::SetUp() {
    FreshPlatform::SetUp();
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
}

void CoupeFixture::TearDown() {
    // The scenes cancel their timers and let go of their battles before the platform is reset.
    host.scene.reset();
    guest.scene.reset();
    // The relay's callbacks hold pointers to host and guest, and it is dropped while both still
    // exist.
    relay.reset();
    pve::reset();
    FreshPlatform::TearDown();
}

// The partner is whichever of the two ids self is not: 7 gives 9, and 9 gives 7. A refused battle
// is recorded as a failure and returned as null, so callers have to test the result.
std::shared_ptr<core::battleField> CoupeFixture::start(int64_t self, const Json& record) {
    const int64_t partner = self == hostId ? guestId : hostId;
    auto bf = pve::startCoupePveBattle(record, Json::array({0, 0}), {self, partner}, false);
    EXPECT_NE(bf, nullptr);
    return bf;
}

void CoupeFixture::open(Client& client, int64_t self, const Json& record, double seconds) {
    client.charId = self;
    client.bf = start(self, record);
    if (!client.bf) return;
    support::SceneStandIn::Hooks hooks;
    // The hook keeps a reference to the client, which therefore has to outlive its scene. It also
    // reads submits through the fixture at each command, so a test can silence a player after the
    // scene was opened.
    hooks.localPlayer = [this, &client, seconds](support::SceneStandIn& scene,
                                                 const view::ViewCommand& command) {
        if (!submits(client)) return;
        const view::Kind kind = view::kindOf(command);
        if (kind != view::Kind::waitAllAction && kind != view::Kind::waitForSwap) return;
        // The link is chosen when the delay is over and not when the wait begins, so it fits the
        // board as it stands at that moment.
        scene.later(seconds, [&client, &scene] {
            if (!scene.waitFlag()) return;  // the countdown ended the turn first
            ++client.moves;
            scene.submit(support::bestLink(scene.bf()));
        });
    };
    // What the battle scene does when a turn countdown runs out: the mode's rule.
    hooks.countdownEnd = [](support::SceneStandIn& scene, int64_t teamId) {
        scene.bf().turnTimeout(scene.bf(), teamId);
    };
    support::SceneStandIn::Settings settings;
    // The speed is copied here, so a test has to set playSpeed before it opens the client.
    settings.playSpeed = client.playSpeed;
    client.scene = std::make_unique<support::SceneStandIn>(client.bf, std::move(hooks), settings);
}

void CoupeFixture::openPair(const Json& record, double partnerDelay, double echoDelay) {
    open(host, hostId, record, thinkSeconds);
    open(guest, guestId, record, thinkSeconds);
    // A fatal assertion leaves only this function. The test body goes on after it, with no relay
    // and no started scene.
    ASSERT_TRUE(host.bf && guest.bf);
    relay = std::make_unique<support::FakeRelay>(support::FakeRelay::coop());
    for (Client* client : {&host, &guest}) {
        // The first argument is the id of the sender and the second the move. The sender gets its
        // own move back as well, and that echo is handed to the battle but not counted as a
        // partner's move.
        relay->join(client->charId, [client](const std::vector<Json>& args) {
            if (args.at(0) != client->charId && !client->scene->waitFlag())
                ++client->arrivedMidAnimation;
            pve::onPushCoupeAction(*client->bf, args.at(0), args.at(1));
        });
        relay->attach(*client->scene, client->charId);
    }
    relay->delay = [partnerDelay, echoDelay](const support::FakeRelay::Delivery& d) {
        return d.from == d.to ? echoDelay : partnerDelay;
    };
    // The scenes start last, so the first move of either player finds both clients joined and the
    // delays set.
    host.scene->start();
    guest.scene->start();
}

// Advances in steps of 0.1 s and may overrun by part of a step: playOut(0.25) runs three steps,
// 0.3 s. It returns in the same way when the time is up, so a test that needs a finished battle
// checks left() itself.
void CoupeFixture::playOut(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
        if (host.scene->left() && guest.scene->left()) return;
        advance(0.1);
    }
}

// The commands are read through their JSON form. A field that a banner lacks becomes null, so each
// entry has the same three keys and can be compared whole.
std::vector<Json> turnBanners(const core::battleField& bf) {
    std::vector<Json> banners;
    for (const auto& [round, list] : bf.play.playList)
        for (const view::ViewCommand& command : list)
            if (view::kindOf(command) == view::Kind::roundActionStart) {
                const Json json = view::toJson(command);
                banners.push_back(Json{{"self", json.value("self", Json())},
                                       {"second", json.value("second", Json())},
                                       {"img", json.value("img", Json())}});
            }
    return banners;
}

}  // namespace coupeTest
