// The co-op battle's report and the server's acceptance of it: the campaign's report without the
// equipment, and the progress and the screens at once.
#include <gtest/gtest.h>

#include "battle/coupeFixture.h"
#include "platform/host/fake_backend.h"

namespace {

using namespace coupeTest;
namespace pve = battle::pve;

using pveCoupe_end = CoupeFixture;

// The expected value is built from pveBattleReport on the same battle, so the test follows changes
// to the campaign's report and fixes only the difference.
TEST_F(pveCoupe_end, theReportIsTheCampaignsWithoutTheEquipmentSentEnciphered) {
    auto bf = start(hostId, coupeRecord(2));
    ASSERT_NE(bf, nullptr);
    // Drop type 4 makes the campaign's report carry equipment; the type 2 drop stays in both
    // reports.
    bf->drop.item.push_back({4, 9, 501, 1, 25});  // an equipment drop
    bf->drop.item.push_back({2, 10, 301, 2, 50});
    Json expected = pve::pveBattleReport(*bf);
    // Without this the two erases could remove nothing, and the comparison would not show that
    // equipment is left out.
    ASSERT_TRUE(expected.contains("equipList"));
    expected.erase("equipList");
    expected.erase("equipCnt");
    // Clears what was sent earlier, so that the count of one below covers the report alone.
    platform::host::fakeBackend().sent.clear();
    battle::core::onLeaveScene(*bf);
    ASSERT_EQ(platform::host::fakeBackend().sent.size(), 1u);
    const auto& sent = platform::host::fakeBackend().sent[0];
    EXPECT_EQ(sent.mode, 1);
    const Json envelope = Json::parse(sent.text);
    EXPECT_EQ(envelope["functionName"], "endPveCoupeBattle");
    EXPECT_EQ(envelope["parameters"], Json::array({expected}));
}

// Hooks and screens write into one list, so comparing it checks the order as well as the calls.
TEST_F(pveCoupe_end, theAcceptanceMovesTheProgressAndHandsTheRecordOnAtOnce) {
    std::vector<std::string> calls;
    Json shown;
    pve::pveHooks hooks;
    hooks.umengFinishLevel = [&](int64_t id) { calls.push_back("won " + std::to_string(id)); };
    hooks.umengFailLevel = [&](int64_t id) { calls.push_back("lost " + std::to_string(id)); };
    pve::setHooks(std::move(hooks));
    const pve::endScreens screens = [&](const Json& info) {
        calls.push_back("screens");
        shown = info;
    };

    // The loose arguments end up in the shown record: true as first, 0 as roomId, {1, 0} as
    // finishStarList and {1} as newStarList. Result 1 selects the winning hook, which gets the
    // pveId 2.
    pve::onCoupeBattleEnd(Json{{"pveId", 2}, {"result", 1}}, true, 0, {1, 0}, {1}, screens);
    // No wait: everything happened in the call.
    EXPECT_EQ(calls, (std::vector<std::string>{"won 2", "screens"}));
    EXPECT_EQ(shown, (Json{{"pveId", 2},
                           {"result", 1},
                           {"first", true},
                           {"roomId", 0},
                           {"finishStarList", {1, 0}},
                           {"newStarList", {1}}}));

    calls.clear();
    pve::onCoupeBattleEnd(Json{{"pveId", 2}, {"result", 0}}, false, 0, Json(), Json(), screens);
    EXPECT_EQ(calls, (std::vector<std::string>{"lost 2", "screens"}));
    calls.clear();
    // A text in place of the record reaches neither a hook nor the screens.
    pve::onCoupeBattleEnd("not a record", false, 0, Json(), Json(), screens);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
