// The arena's opponent confirmation on the live hub: both slots drawn from the pairing (opponent
// first), the weaker and stronger requests within the tier range, one request at a time, the
// start with its step and the refusal for lack of arena points, the way back to the hub, and the
// whole round over loopback with the stand-in game server.
#include "scene/arenaConfirm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arenaFixture.h"
#include "common/template/data/consume.h"
#include "handler/all.h"
#include "handler/battle.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/buy.h"
#include "scene/friendadd.h"
#include "scene/loadingMin.h"
#include "scene/popupScreens.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"

namespace {

using namespace arenaTest;
namespace confirm = scene::arenaConfirm;
namespace kit = scene::kit;

// The two sides differ in every field the tests compare, so a swapped slot shows up: 900 against
// 77 as charId, 12 wins against 8. Neither side carries a level or a rank title, so the screen has
// to work those out.
const Json kSelf{{"charId", 900}, {"charName", "我"}, {"activeExp", 150},
                 {"pvpExp", 120}, {"pvpWin", 12}, {"pvpLose", 3}};
const Json kOpponent{{"charId", 77}, {"charName", "对手甲"}, {"activeExp", 10300},
                     {"pvpExp", 5000}, {"pvpWin", 8}, {"pvpLose", 5}};

class ConfirmFixture : public ArenaFixture {
protected:
    // The base fixture comes first, then the template row, the screen's installation and the
    // battle listeners that every test here relies on. A derived fixture must call this before its
    // own steps.
    void SetUp() override {
        ArenaFixture::SetUp();
        // Row 6 is the one the restore offer names as its priceRow, so it has to be in the
        // template before any test opens that offer.
        tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::consume::schema()),
            Json::array({{{"id", 6}, {"desc", "竞技点恢复"}, {"diamond", 30}, {"coupons", 0}}})));
        scene::popupScreens::install();
        core::setIsClient(true);
        // Each battle export is registered under its own name, which is how deliver() reaches it
        // through core::L_onRPC.
        for (const auto& named : handler::battle::exports())
            core::regListner(named.name, named.function);
        // The value comes back as the single parameter of startPvpBattle, so changing it breaks
        // the expected envelopes of the start tests.
        data().mainTeamId = 3;
    }
    // Plays a server message without a server: name and parameters are put into an envelope and
    // passed on as text. With no parameters given, the envelope still carries an empty array.
    static void deliver(const std::string& name, std::vector<Json> parameters = {}) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json(parameters)}}.dump());
    }
    // The hub open and a pairing of the given tier arrived: the confirmation is up.
    void openConfirm(int tier = 2) {
        // The hub must be open before the pairing arrives. The callback is called directly, so no
        // pairing request has to be answered, and the clock is then moved 0.6 on before the check.
        // A failed ASSERT here leaves only this helper, and the calling test runs on.
        openArena();
        arena::onGetRandomBattleSucceed(kSelf, kOpponent, tier);
        advance(0.6);
        ASSERT_TRUE(confirm::isOpen());
    }
    // Looks the widget up afresh from the confirmation's root on each call, so the screen has to
    // be open when it is used.
    static ui::WidgetPtr on(const std::string& path) {
        return kit::need(confirm::state().widget, path);
    }
    // A tap with the spinner and any box closed first, so that only the screen's own guard can
    // keep the tap from sending.
    static void press(const char* name) {
        scene::loadingMin::exit(true);
        scene::alert::exit();
        const ui::WidgetPtr button = on(name);
        // The tap has to land on the button itself; if another widget takes it, the test fails
        // here rather than later at a missing request.
        ASSERT_EQ(ui::testing::tap(*button), button.get()) << name;
    }
    // What the screen sent, without the head-image lookups the slots ask for.
    static std::vector<std::string> requests() {
        // The order of sending is kept, and the list grows over the whole test unless the fake
        // backend's sent list is cleared. Exact comparisons after several taps therefore clear it
        // first.
        std::vector<std::string> out;
        for (const std::string& text : sent())
            if (text.find("getImageFileList") == std::string::npos) out.push_back(text);
        return out;
    }
    // Compares the whole text of an envelope, so key order, spacing and parameters all have to
    // match; a request for another tier is not counted.
    static long count(const std::string& envelope) {
        const std::vector<std::string> all = requests();
        return std::count(all.begin(), all.end(), envelope);
    }
};

// ---- The slots -------------------------------------------------------------------------------

class arenaConfirm_slots : public ConfirmFixture {};

TEST_F(arenaConfirm_slots, theOpponentStandsInSlotOneAndThePlayerInSlotTwo) {
    openConfirm();
    struct Case {
        const char* panel;
        const char* name;
        const char* level;
        const char* rank;
        const char* record;
        const char* exp;
    };
    // Level and rank are worked out from the pairing: the opponent's activeExp of 10300 gives
    // level 4 and the player's 150 gives level 2, while pvpExp 5000 and 120 give the two titles.
    // The last column is pvpExp shown as it is.
    const Case cases[] = {
        // Past the last rank's threshold: the last rank's title.
        {"main_panel/layout_1", "对手甲", "4", "精英", "8胜 5败", "5000"},
        {"main_panel/layout_2", "我", "2", "老兵", "12胜 3败", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // A std::string is needed because two character pointers cannot be joined with +.
        const std::string panel = c.panel;
        EXPECT_EQ(on(panel + "/label_1")->text(), c.name);
        EXPECT_EQ(on(panel + "/label_3")->text(), c.level);
        EXPECT_EQ(on(panel + "/label_4")->text(), c.rank);
        EXPECT_EQ(on(panel + "/label_6")->text(), c.record);
        EXPECT_EQ(on(panel + "/Label_9")->text(), c.exp);
        EXPECT_EQ(on(panel + "/label_5")->text(), "段位") << "the layout's own caption stays";
    }
    EXPECT_EQ(scene::friendadd::friendId(), 77) << "the follow offer concerns the opponent";
    support::savePicture(*scene::sceneManager::scene(), "arenaConfirm");
}

TEST_F(arenaConfirm_slots, aNameThatIsNoTextKeepsTheLabelAndTheNextPairingRedrawsBoth) {
    openConfirm();
    Json opponent = kOpponent;
    // A number in place of the name must leave the earlier text standing. The changed win counts,
    // 8 to 9 and 12 to 13, prove that both slots were redrawn all the same.
    opponent["charName"] = 12345;
    opponent["charId"] = 78;
    opponent["pvpWin"] = 9;
    Json self = kSelf;
    self["pvpWin"] = 13;
    arena::onGetRandomBattleSucceed(self, opponent, 1);
    EXPECT_EQ(on("main_panel/layout_1/label_1")->text(), "对手甲");
    EXPECT_EQ(on("main_panel/layout_1/label_6")->text(), "9胜 5败");
    EXPECT_EQ(on("main_panel/layout_2/label_6")->text(), "13胜 3败") << "the player's side too";
    EXPECT_EQ(scene::friendadd::friendId(), 78);
}

TEST_F(arenaConfirm_slots, thePairingIsKeptAfterTheScreenCloses) {
    openConfirm(3);
    // Leaving has to empty the hub's slot, show the hub again and take the screen's own handler
    // off the back list, while the pairing itself outlives the widget.
    press("top_bar/back_btn");
    advance(1);
    EXPECT_FALSE(confirm::isOpen());
    EXPECT_EQ(arena::state().slot.child, nullptr);
    EXPECT_TRUE(arena::state().this_->isVisible()) << "back on the hub";
    for (const auto& handler : scene::backList::_list()) EXPECT_NE(handler, confirm::state().back);
    EXPECT_EQ(confirm::pairing().opponent, kOpponent);
    EXPECT_EQ(confirm::pairing().tier, 3);
}

// ---- Requests ----------------------------------------------------------------------------------

class arenaConfirm_requests : public ConfirmFixture {};

TEST_F(arenaConfirm_requests, weakerAndStrongerStayWithinTheTiers) {
    struct Case {
        Json tier;
        const char* button;
        int asked;
    };
    // btn1 asks for one tier less but not below 1, btn2 for one more but not above 3: tier 3 gives
    // 2 and 3, tier 1 gives 1 and 2. The text tier counts as 1, so btn2 asks for 2.
    const Case cases[] = {
        {1, "btn1", 1}, {1, "btn2", 2}, {2, "btn1", 1}, {3, "btn2", 3}, {3, "btn1", 2},
        {"二", "btn2", 2},  // a tier that is no number reads 1
    };
    openConfirm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tier.dump() + " " + c.button);
        // Every case brings a new pairing, which sets the tier and also frees the screen from the
        // request of the case before. Without it the next tap would send nothing.
        arena::onGetRandomBattleSucceed(kSelf, kOpponent, c.tier);
        platform::host::fakeBackend().sent.clear();
        press(c.button);
        EXPECT_EQ(requests(), (std::vector<std::string>{
                              R"({"functionName":"getRandomPvpWithLv","parameters":[)" +
                              std::to_string(c.asked) + "]}"}));
        // press() closed the spinner before tapping, so the one seen here was raised by this
        // request.
        EXPECT_TRUE(scene::loadingMin::shown());
    }
}

TEST_F(arenaConfirm_requests, aTapWhileARequestIsOutSendsNothing) {
    // From tier 2 the weaker button asks for 1, hence the envelope counted below. Nothing is
    // cleared in this test, so each release of the guard raises the count by exactly one, from 1
    // to 4.
    openConfirm(2);
    const std::string weaker = R"({"functionName":"getRandomPvpWithLv","parameters":[1]})";
    press("btn1");
    press("btn1");
    press("btn2");
    press("start_btn");
    EXPECT_EQ(count(weaker), 1);
    EXPECT_EQ(requests().size(), 1U) << "neither the other tier nor the start";

    deliver("onGetRandomBattleFailed", {"稍后再试"});  // refused: free again
    press("btn1");
    EXPECT_EQ(count(weaker), 2);

    arena::onGetRandomBattleSucceed(kSelf, kOpponent, 2);  // answered: free again
    press("btn1");
    EXPECT_EQ(count(weaker), 3);

    advance(5.1);  // unanswered: free after the spinner's limit
    press("btn1");
    EXPECT_EQ(count(weaker), 4);
}

TEST_F(arenaConfirm_requests, theStartPushesItsStepAndSendsTheMainTeam) {
    openConfirm();
    // Held by reference, so the value read after the taps includes them. The second tap must
    // neither send nor count as another step, which is why one click is expected for two presses.
    int& clicks = counter("CLICK_OPEN_FUNCTION_" + std::to_string(confirm::kArenaFinish));
    press("start_btn");
    EXPECT_TRUE(scene::loadingMin::shown());
    press("start_btn");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(requests(), (std::vector<std::string>{
                              R"({"functionName":"startPvpBattle","parameters":[3]})"}));
}

TEST_F(arenaConfirm_requests, noArenaPointsLeftOffersToRestoreThem) {
    // Set before the screen opens, and shown as the 0 in the offer's "0/5".
    info().setPvpCnt(0);
    openConfirm();
    press("start_btn");
    // The same listener serves both refusals in this test; the text of this one leads to the
    // purchase offer, while the other text ends in a plain alert.
    deliver("onNewPvpBattleFailed", {"竞技点数不足"});
    ASSERT_TRUE(scene::buy::shown().has_value());
    EXPECT_EQ(scene::buy::shown()->title, "恢复竞技点");
    EXPECT_EQ(scene::buy::shown()->label, "当前竞技点");
    EXPECT_EQ(scene::buy::shown()->value, "0/5");
    EXPECT_EQ(scene::buy::shown()->priceRow, 6);
    platform::host::fakeBackend().sent.clear();
    scene::buy::pressConfirm();
    // A request without arguments has no "parameters" key at all.
    EXPECT_EQ(requests(), (std::vector<std::string>{R"({"functionName":"buyPvpCnt"})"}));
    EXPECT_TRUE(confirm::isOpen()) << "the screen stays";

    // Another refusal is only shown; either way the start takes a tap again.
    press("start_btn");
    deliver("onNewPvpBattleFailed", {"对手不在线"});
    ASSERT_TRUE(scene::alert::box().has_value());
    EXPECT_EQ(scene::alert::box()->text, "对手不在线");
    platform::host::fakeBackend().sent.clear();
    press("start_btn");
    EXPECT_EQ(requests().size(), 1U);
}

// ---- Over loopback: the stand-in game server pairs, refuses the start and sells the points ---

class arenaConfirm_endToEnd : public ConfirmFixture {
public:
    // The socket backend replaces the fake one only after the common setup, so these tests read
    // what was sent from server.received() and not from requests(). The connection is pumped until
    // the server reports it, because a test's first tap already needs it.
    void SetUp() override {
        ConfirmFixture::SetUp();
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // Static, so the answering lambda in the test can call it without capturing the fixture.
    static Json reply(const std::string& name, Json parameters) {
        return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    // Built together with the fixture, so its port is known by the time SetUp connects.
    support::GameServerStandIn server;
};

TEST_F(arenaConfirm_endToEnd, pairingATierChangeARefusedStartAndThePurchase) {
    server.answer("getRandomPvpBattle",
                  {reply("onGetRandomBattleSucceed", Json::array({kSelf, kOpponent, 2}))});
    Json stronger = kOpponent;
    stronger["charName"] = "强敌";
    // Sends back the tier it was asked for. The 3 found in the pairing afterwards thus shows that
    // btn2 asked for 2 + 1 and that the answer was taken over.
    server.answerWith("getRandomPvpWithLv", [stronger](const Json& envelope) {
        const Json tier = envelope.at("parameters").at(0);
        return std::vector<Json>{
            reply("onGetRandomBattleSucceed", Json::array({kSelf, stronger, tier}))};
    });
    server.answer("startPvpBattle", {reply("onNewPvpBattleFailed", Json::array({"竞技点数不足"}))});
    server.answer("buyPvpCnt", {reply("onBuyPvpCntSucceed", Json::array())});

    openArena();
    ASSERT_TRUE(ui::testing::tap(*at("main_panel/start_btn")));
    ASSERT_TRUE(support::pumpUntil([] { return confirm::isOpen(); }));
    advance(0.6);
    EXPECT_EQ(on("main_panel/layout_1/label_1")->text(), "对手甲");

    press("btn2");
    // The new name is the sign that the second pairing has arrived; the tier and the last envelope
    // are read only after that.
    ASSERT_TRUE(support::pumpUntil(
        [] { return on("main_panel/layout_1/label_1")->text() == "强敌"; }));
    EXPECT_EQ(confirm::pairing().tier, 3);
    EXPECT_EQ(server.received().back().envelope.at("parameters"), Json::array({3}));

    press("start_btn");
    ASSERT_TRUE(support::pumpUntil([] { return scene::buy::shown().has_value(); }));
    // This 3 is the mainTeamId from SetUp, not the tier checked above. The offer appears only once
    // the start has been refused, so the last envelope received is the start request.
    EXPECT_EQ(server.received().back().envelope.at("parameters"), Json::array({3}))
        << "the main team's id";
    scene::buy::pressConfirm();
    // press() closed any earlier box before the start, so the box awaited here is the answer to
    // the purchase.
    ASSERT_TRUE(support::pumpUntil([] { return scene::alert::box().has_value(); }));
    EXPECT_EQ(scene::alert::box()->text, "购买成功");
    EXPECT_TRUE(server.hasReceived("buyPvpCnt"));
}

}  // namespace
