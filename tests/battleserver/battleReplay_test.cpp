// The campaign replay in process: leaving the presentation commands out of the play list changes
// nothing of the outcome, for a won battle with bursts, one with a revival and a list cut short.
#include "battleserver/battleReplay.h"

#include <gtest/gtest.h>

#include "common/template/gamedata.h"
#include "support/battle_crosscheck.h"
#include "support/fresh_platform.h"

namespace {

// The first `badges` slots are filled and the rest of the four are null. The sequence is computed,
// not drawn: 13, 932, 851 and so on, so each run plays the same battle.
Json startRecord(int64_t pveId, int badges, int64_t bonus) {
    Json slots = Json::array();
    for (int i = 0; i < 4; ++i)
        slots.push_back(i < badges ? Json{{"id", 100 + i},
                                          {"tid", 1 + i},
                                          {"skillLv", 1},
                                          {"atkAdd", bonus},
                                          {"defAdd", bonus},
                                          {"hpAdd", bonus},
                                          {"equipList", Json::array()}}
                                   : Json());
    Json sequence = Json::array();
    for (int64_t i = 0; i < 60; ++i) sequence.push_back((i * 7919 + 13) % 1000);
    return {{"pveId", pveId}, {"battleRandomQue", sequence},    {"starList", {0, 0}},
            {"badge", slots}, {"roleList", {nullptr, nullptr}}, {"vipExp", 0}};
}

class battleReplay_walk : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    }
};

TEST_F(battleReplay_walk, leavingPresentationOutOfTheListChangesNothingOfTheOutcome) {
    struct Case {
        const char* name;
        Json info;
        // How many moves of the captured list the request carries; without a value it carries them
        // all.
        std::optional<std::size_t> moves;
    };
    const std::vector<Case> cases = {
        {"four waves with bursts", startRecord(5, 4, 150), std::nullopt},
        {"a revival paid with a coupon", startRecord(3, 2, 0), std::nullopt},
        {"a list cut short", startRecord(2, 4, 0), 12},
    };
    for (const Case& battle : cases) {
        // No diamonds and one coupon, so a revival can be paid with the coupon only. The battle is
        // played whole, even in the case whose list is cut afterwards.
        const support::campaignRecord played =
            support::playCampaign(battle.info, {.diamonds = 0, .coupons = 1});
        const Json parameters = support::checkRequest(played, 1, 2, true, battle.moves);
        std::string why;
        const auto request = battleCheck::checkPveRequest(parameters[2], parameters[3], &why);
        ASSERT_TRUE(request) << why;
        // Both replays take the same checked request and differ in the last argument alone, so a
        // difference below can come from nothing else.
        const battleReplay::pveOutcome stored = battleReplay::replayPve(*request, {}, true);
        const battleReplay::pveOutcome unstored = battleReplay::replayPve(*request, {}, false);
        // Both records have to exist before they are dereferenced for the comparison.
        ASSERT_TRUE(stored.record) << battle.name << ": " << stored.why;
        ASSERT_TRUE(unstored.record) << battle.name << ": " << unstored.why;
        EXPECT_EQ(*unstored.record, *stored.record) << battle.name;
        EXPECT_EQ(unstored.walk, stored.walk) << battle.name;
        EXPECT_EQ(unstored.fed, stored.fed) << battle.name;
        EXPECT_EQ(unstored.steps, stored.steps) << battle.name;
        EXPECT_EQ(stored.unstoredCommands, 0) << battle.name;
        // Guards the test itself: if no commands were left out, the two replays would be the same
        // run and their equality would prove nothing.
        EXPECT_GT(unstored.unstoredCommands, 100) << battle.name;
        // A list cut to 12 moves ends earlier than the battle the client reported, so its record
        // is not compared with that report.
        if (!battle.moves) {
            EXPECT_EQ(*stored.record, played.report) << battle.name;
        }
    }
}

}  // namespace
