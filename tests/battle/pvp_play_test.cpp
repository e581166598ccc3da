// Whole arena battles played headless, both sides by the computer with a fixed shuffle.
#include <gtest/gtest.h>

#include "battle/arenaFixture.h"
#include "battle/battle.h"
#include "battle/pvp.h"
#include "battle/view.h"

namespace pvp = battle::pvp;
using support::arenaStart;
using support::badgeRecord;
using support::sideRecord;

namespace {

class pvp_play : public support::ArenaFixture {};

TEST_F(pvp_play, battlesEndTheSameWayTwice) {
    struct Case {
        const char* name;
        Json info;
        bool judged;  // decided by the count at the turn limit, not by a wipe-out
        // False unless a case says otherwise, so the first two battles are expected to show no
        // onSkillActionEffect at all.
        bool casts = false;
    };
    const Case cases[] = {
        {"sides too strong to fall: the judgement",
         arenaStart(sideRecord({badgeRecord(1, 1, 900000), badgeRecord(2, 2, 900000)}),
                    sideRecord({badgeRecord(11, 3, 900000), std::nullopt,
                                badgeRecord(12, 4, 900000)})),
         true},
        {"a weak opponent: a wipe-out",
         arenaStart(sideRecord({badgeRecord(1, 2, 3000), badgeRecord(2, 2, 3000),
                                badgeRecord(3, 3, 3000)}),
                    sideRecord({badgeRecord(11, 1, 40)})),
         false},
        {"cheap skills",
         arenaStart(sideRecord({badgeRecord(1, 9, 20000), badgeRecord(2, 9, 20000),
                                badgeRecord(3, 9, 20000)}),
                    sideRecord({badgeRecord(11, 9, 20000), badgeRecord(12, 9, 20000)})),
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json lists[2];
        std::string status[2];
        for (int run = 0; run < 2; ++run) {
            // Each run gets a new battle and a new shuffle made from the same number. One shuffle
            // shared by both runs could carry state from the first into the second.
            auto bf = pvp::playBothSides(c.info, support::countingShuffle(11));
            ASSERT_TRUE(bf);
            EXPECT_FALSE(bf->error.has_value());
            status[run] = bf->status;
            lists[run] = battle::view::playListJson(bf->play);
            // Seen from side 1: any status other than victory has to leave succeed at 0.
            EXPECT_EQ(pvp::arenaOf(*bf)->succeed, bf->status == "victory" ? 1 : 0);
            if (c.judged) {
                // The round counter stands at 31 when the turn limit ends a battle, so a wipe-out
                // must show a smaller number.
                EXPECT_EQ(bf->play.roundNum, 31);
                // The loser is worked out again from the final state and has to be the side that
                // the battle itself marked.
                EXPECT_EQ(bf->checkTeam, battle::battle::losingTeamByCount(*bf));
            } else {
                EXPECT_LT(bf->play.roundNum, 31);
                EXPECT_EQ(bf->status, "victory");
            }
            EXPECT_GT(support::countOfKind(*bf, "startMoveEffect"), 2);  // both sides linked
            EXPECT_EQ(support::countOfKind(*bf, "onSkillActionEffect") > 0, c.casts);
        }
        EXPECT_EQ(status[0], status[1]);
        EXPECT_EQ(lists[0], lists[1]);
    }
}

TEST_F(pvp_play, aFullGaugeBurstsAndTheBurstEndsWhenItsSecondsAreDrawn) {
    auto bf = pvp::startPvpBattle(
        arenaStart(sideRecord({badgeRecord(1, 2, 20000), badgeRecord(2, 3, 20000)}),
                   sideRecord({badgeRecord(11, 1, 20000), badgeRecord(12, 2, 20000)})),
        false);
    ASSERT_TRUE(bf);
    // Both gauges are set before the first turn, so each side bursts once, which makes the two
    // startSuperAction entries below.
    bf->team1.superChain = 150;
    bf->team2.superChain = 150;
    ASSERT_TRUE(pvp::playToEnd(*bf, support::countingShuffle(3)));
    EXPECT_EQ(support::countOfKind(*bf, "startSuperAction"), 2);
    // 15 s of burst; each link takes half a second and a tenth per tile to draw.
    const int links = support::countOfKind(*bf, "startSuperMoveEffect");
    // A link of ten tiles takes 1.5 s, so 15 s hold 10 of them. A single tile would take 0.6 s,
    // which gives 25, and the upper bound leaves room for one more. Both bounds are doubled for
    // the two bursts.
    EXPECT_GE(links, 2 * 10);
    EXPECT_LE(links, 2 * 26);
    EXPECT_FALSE(bf->superChain);
    EXPECT_NE(bf->status, "running");
}

TEST_F(pvp_play, aRecordThatDoesNotCheckPlaysNothing) {
    // This record has a pvpId but no sides and no sequence. The refusal comes back as null, so a
    // caller has to test the result before using it.
    EXPECT_EQ(pvp::playBothSides(Json{{"pvpId", 1}}, support::keepOrder), nullptr);
}

}  // namespace
