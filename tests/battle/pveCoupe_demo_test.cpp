// Whole co-op battles on the packaged tables: host and guest clients in one process, each with its
// scene stand-in and a scripted player, joined by the fake relay; moves land while the other
// client still plays its animations.
#include <gtest/gtest.h>

#include "battle/coupeFixture.h"
#include "battle/view.h"
#include "support/battle_player.h"

namespace {

using namespace coupeTest;
namespace core = battle::core;
namespace pve = battle::pve;
namespace view = battle::view;

using pveCoupe_demo = CoupeFixture;

bool droppedEquipment(const core::battleField& bf) {
    for (const battle::role::battleDrop& drop : bf.drop.item)
        if (drop.type == 4) return true;
    return false;
}

TEST_F(pveCoupe_demo, hostAndGuestPlayTheSameBattleAndSendTheSameReport) {
    guest.playSpeed = 0.4;  // the host's moves reach the guest while it still plays
    openPair(coupeRecord(2), 0.7, 0.2);
    playOut(900);
    ASSERT_TRUE(host.scene->left());
    ASSERT_TRUE(guest.scene->left());
    EXPECT_GT(host.moves, 0);
    EXPECT_GT(guest.moves, 0);
    EXPECT_GT(host.arrivedMidAnimation + guest.arrivedMidAnimation, 0);
    EXPECT_EQ(view::actionOf(host.bf->play.playList.rbegin()->second.back()), "missionCompleted");
    EXPECT_EQ(support::battleState(*host.bf), support::battleState(*guest.bf));
    EXPECT_EQ(support::sharedPlayList(host.bf->play), support::sharedPlayList(guest.bf->play));
    EXPECT_TRUE(droppedEquipment(*host.bf));

    const std::vector<Json> hostReport = relay->sentBy(hostId, "endPveCoupeBattle");
    const std::vector<Json> guestReport = relay->sentBy(guestId, "endPveCoupeBattle");
    ASSERT_EQ(hostReport.size(), 1u);
    ASSERT_EQ(guestReport, hostReport);
    const Json report = hostReport[0]["parameters"][0];
    EXPECT_FALSE(report.contains("equipList"));
    EXPECT_FALSE(report.contains("equipCnt"));
}

}  // namespace
