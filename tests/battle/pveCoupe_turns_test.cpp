// The co-op battle's turns that nobody plays: the acting client ends its own turn, the waiting one
// never does; a partner that stays silent is given up as one that has left, and the battle goes on
// alone. A lost co-op battle fails at once.
#include <gtest/gtest.h>

#include "battle/coupeFixture.h"
#include "battle/view.h"
#include "platform/engine/console.h"
#include "platform/host/fake_backend.h"
#include "support/battle_player.h"

namespace {

using namespace coupeTest;
namespace core = battle::core;
namespace pve = battle::pve;
namespace view = battle::view;

using pveCoupe_turns = CoupeFixture;

bool isEmptyLink(const Json& move) {
    return move.value("type", 0) == battle::conf::code(battle::conf::UserAction::swap) &&
           move.value("list", Json::array()).empty();
}

TEST_F(pveCoupe_turns, aTurnTheHostLetsRunOutEndsWithItsOwnEmptyLinkOnBothClients) {
    // The host plays nothing in round 1; from round 2 both play.
    submits = [](const Client& client) {
        return client.charId == guestId || client.bf->play.roundNum > 1;
    };
    openPair(coupeRecord(2), 0.7, 0.2);
    playOut(900);
    ASSERT_TRUE(host.scene->left() && guest.scene->left());
    ASSERT_FALSE(relay->moves().empty());
    EXPECT_TRUE(isEmptyLink(relay->moves()[0]));
    for (const support::FakeRelay::Delivery& d : relay->delivered()) {
        if (isEmptyLink(d.move)) {
            EXPECT_EQ(d.from, hostId);
        }
    }
    EXPECT_EQ(support::battleState(*host.bf), support::battleState(*guest.bf));
    EXPECT_EQ(support::sharedPlayList(host.bf->play), support::sharedPlayList(guest.bf->play));
}

TEST_F(pveCoupe_turns, theWaitingClientSubmitsNothingWhenThePartnersCountdownRunsOut) {
    open(guest, guestId, coupeRecord(2), 1);
    guest.scene->start();
    ASSERT_FALSE(guest.bf->actionRound);
    platform::host::fakeBackend().sent.clear();
    const Json state = support::battleState(*guest.bf);
    advance(17.5);  // past the partner's countdown, short of the watch
    EXPECT_EQ(guest.scene->countdownsRunOut(), 1);
    EXPECT_TRUE(platform::host::fakeBackend().sent.empty());
    EXPECT_EQ(support::battleState(*guest.bf), state);
    EXPECT_TRUE(guest.bf->timeCounter);
}

// How the partner goes: silent until the watch gives it up, or gone with the server's notice.
struct Going {
    const char* what;
    bool notice;
    bool lateMovesDropped;
};

TEST_F(pveCoupe_turns, aPartnerThatGoesLeavesEveryLaterRoundToTheLocalPlayer) {
    for (const Going going : {Going{"silent", false, true}, Going{"left", true, false}}) {
        SCOPED_TRACE(going.what);
        guest = Client{};
        open(guest, guestId, coupeRecord(2), 1);
        guest.scene->start();
        if (going.notice) {
            advance(3);
            pve::onDisconnectCoupePve(*guest.bf);
        }
        advance(17 + battle::conf::turnWatchdogSlackSeconds + 0.5);
        EXPECT_FALSE(guest.bf->timeCounter);
        EXPECT_TRUE(guest.bf->superTimeCounter);
        EXPECT_GT(guest.bf->play.roundNum, 1);  // the host's turn was ended here
        const size_t banners = turnBanners(*guest.bf).size();

        // A move of the host that comes now.
        const Json state = support::battleState(*guest.bf);
        platform::engine::CapturedLines printed;
        pve::onPushCoupeAction(*guest.bf, hostId, core::actionToJson(support::bestLink(*guest.bf)));
        if (going.lateMovesDropped) {
            EXPECT_EQ(support::battleState(*guest.bf), state);
            EXPECT_TRUE(guest.bf->netActionQueue.empty());
            EXPECT_TRUE(printed.contains("dropped"));
        }

        // The guest plays every later round, without a countdown, to the end.
        for (double t = 0; t < 600 && !guest.scene->left(); t += 0.5) advance(0.5);
        EXPECT_TRUE(guest.scene->left());
        EXPECT_EQ(turnBanners(*guest.bf).size(), banners);
        EXPECT_GT(guest.moves, 0);
        guest.scene.reset();
    }
}

TEST_F(pveCoupe_turns, aLostBattleFailsAtOnceWithoutTheRevivalOffer) {
    open(host, hostId, coupeRecord(2), 1);
    pve::onDisconnectCoupePve(*host.bf);  // the host plays every round itself
    for (int i = 1; i <= battle::role::slotCount; ++i)
        battle::role::slot(host.bf->team1, i)->hp = 1;
    host.scene->start();
    for (double t = 0; t < 600 && !host.scene->left(); t += 0.5) advance(0.5);
    ASSERT_TRUE(host.scene->left());
    EXPECT_EQ(host.bf->status, "lose");
    EXPECT_FALSE(host.scene->loseSelectShown());
    EXPECT_EQ(view::actionOf(host.bf->play.playList.rbegin()->second.back()), "missionFailed");
    bool reported = false;
    for (const auto& sent : platform::host::fakeBackend().sent)
        if (sent.mode == 1) reported = true;  // the enciphered report
    EXPECT_TRUE(reported);
}

}  // namespace
