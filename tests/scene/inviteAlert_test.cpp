// The co-op invitation popup on the live hub: both forms with their texts and buttons, the
// waiting form's countdown and its one cancellation, the stamina decision behind accepting (the
// own half-cost bonus only while it lasts), the answers it sends, and the closes by the back key,
// the server's cancellation and a new invitation.
#include "scene/inviteAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/all.h"
#include "handler/coupePve.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/buy.h"
#include "scene/coupePveConfirm.h"
#include "scene/kit.h"
#include "scene/loadingMin.h"
#include "scene/popupScreens.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"

namespace {

using namespace pointsTest;
namespace popup = scene::inviteAlert;
namespace kit = scene::kit;

// Comes back as the first value of each reposeCoupePve the tests expect, so a reply is seen to go
// to the player who invited.
constexpr std::int64_t kInviter = 7;
constexpr std::int64_t kFirstMeeting = 5;  // a point of cost 5 named "初遇"; point 3 costs 300

// Drives the popup on the live hub with no server. deliver() plays an incoming call, tap() a
// press, and takeSent() reads back what the client sent in answer. Time moves only through
// advance() and frames(), so the countdown can be stepped to either side of a second.
class inviteAlert_popup : public PointsFixture {
public:
    void SetUp() override {
        PointsFixture::SetUp();
        // Adds to the tables that the base set-up put in place, so it has to follow it. The two
        // costs lie on either side of the level 1 stamina cap of 100: 5 can be met by buying
        // stamina, 300 cannot.
        tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::battlePoint::schema()), Json::parse(R"([
                {"id": 3, "groupId": 1, "name": "三", "loss": 300, "starJudge": ""},
                {"id": 5, "groupId": 1, "name": "初遇", "loss": 5, "starJudge": ""}
            ])")));
        // The replies carry this team: the badge list whole, zeros for empty slots included, and
        // only the first of the two roles. That is where [11,12,0,0] and 501 in the expected
        // messages come from.
        data().newTeamList[8] = {{"badgeList", {11, 12, 0, 0}}, {"roleList", {501, 0}}};
        openHub();
        scene::popupScreens::install();
        core::setIsClient(true);
        // deliver() calls handlers by name, so the co-op ones must be registered before a test
        // uses it.
        for (const auto& named : handler::coupePve::exports())
            core::regListner(named.name, named.function);
        // Drops whatever opening the hub sent, so that the first takeSent() of a test holds only
        // the popup's own messages.
        host().sent.clear();
    }
    // Goes through the same text envelope that a server message has, rather than calling the
    // handler directly, so the lookup by name and the parsing are covered too.
    static void deliver(const std::string& name, std::vector<Json> parameters = {}) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json(parameters)}}.dump());
    }
    static Json invitation(const char* name) {
        return Json{{"charId", kInviter}, {"charName", name}, {"pveId", kFirstMeeting}};
    }
    // Looks the path up in the popup's present state on each call. After a second create() it
    // therefore reads the new popup, with nothing held over from the old one.
    static ui::WidgetPtr at(const char* path) { return kit::need(popup::state().widget, path); }
    // Lists the visible ones in the fixed order of the array, joined by spaces. One comparison
    // thus proves both what is shown and what is hidden: "unInvite_btn lb_time" also says that
    // ok_btn and cancel_btn are not visible.
    static std::string shownButtons() {
        std::string out;
        for (const char* name : {"ok_btn", "cancel_btn", "unInvite_btn", "lb_time"}) {
            if (at((std::string("img_bg/") + name).c_str())->isVisible())
                out += std::string(out.empty() ? "" : " ") + name;
        }
        return out;
    }
    // Empties the log as it reads it, so each expectation covers only what was sent since the
    // previous call. A message becomes its function name, a space and its parameters as JSON, and
    // a call without parameters ends in "[]".
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            out.push_back(envelope.value("functionName", "") + " " +
                          envelope.value("parameters", Json::array()).dump());
        }
        host().sent.clear();
        return out;
    }
    void tap(const char* path) {
        // A failed ASSERT here leaves only tap(), not the test that called it, so the path is
        // printed to show which press went wrong.
        ASSERT_TRUE(ui::testing::tap(*at(path))) << path;
        frames(1);
    }
    // The message boxes on the running scene.
    static int boxesShown() {
        int n = 0;
        for (const auto& child : scene::sceneManager::runningRoot()->children())
            n += child->name() == "alert" ? 1 : 0;
        return n;
    }
};

TEST_F(inviteAlert_popup, theTwoFormsTheirTextsAndButtons) {
    popup::create(invitation("A"), popup::kInvited);
    advance(0.6);
    ASSERT_TRUE(popup::isOpen());
    EXPECT_EQ(at("img_bg/lb_content")->text(),
              "玩家 『A』 向您发起关卡 『初遇』 的组队邀请，是否接受邀请？");
    EXPECT_EQ(shownButtons(), "ok_btn cancel_btn");
    EXPECT_EQ(popup::state().this_->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(popup::state().this_->localZOrder(), popup::kZOrder);
    support::savePicture(*scene::sceneManager::scene(), "invited");
    // No time limit: it stays, and sends nothing, however long it waits.
    advance(120);
    EXPECT_TRUE(popup::isOpen());
    EXPECT_EQ(takeSent(), std::vector<std::string>{});

    // Created while the first form is still open: the waiting form takes its place without an
    // exit() in between.
    popup::create(invitation("B"), popup::kWaiting);
    EXPECT_EQ(at("img_bg/lb_content")->text(), "已向玩家 『B』 发起组队请求，正在等待对方回应");
    EXPECT_EQ(shownButtons(), "unInvite_btn lb_time");
    // Visibility and touch are separate flags, so a hidden button is checked for both.
    EXPECT_FALSE(at("img_bg/ok_btn")->isTouchEnabled());
    EXPECT_EQ(at("img_bg/lb_time")->text(), "响应时间 00:00:30");
    // 18.2 s in, 11.8 s are left and the label reads 12. The extra 0.2 s keeps the reading clear
    // of the change at 18 s.
    advance(18.2);
    EXPECT_EQ(at("img_bg/lb_time")->text(), "响应时间 00:00:12");
    support::savePicture(*scene::sceneManager::scene(), "waitingAt12");
}

TEST_F(inviteAlert_popup, theCountdownCancelsOnceAtZeroAndStopsWithItsPopup) {
    popup::create(invitation("B"), popup::kWaiting);
    // Half a second short of the 30 s, nothing may have gone out yet; one more second carries it
    // past zero.
    advance(29.5);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
    advance(1);
    EXPECT_EQ(at("img_bg/lb_time")->text(), "响应时间 00:00:00");
    EXPECT_EQ(takeSent(), std::vector<std::string>{"cancelCoupePve []"});
    // A countdown that ran on or started over would send a second cancellation within these 30 s.
    advance(30);
    EXPECT_TRUE(popup::isOpen()) << "the server's cancellation closes it";
    EXPECT_EQ(takeSent(), std::vector<std::string>{});

    // Closed by the back key: nothing is sent, now or by the countdown.
    popup::create(invitation("B"), popup::kWaiting);
    advance(10);
    scene::backList::goBackScene();
    EXPECT_FALSE(popup::isOpen());
    // 50 s after its creation in all, well past the 30 s at which a surviving countdown would have
    // sent its cancellation.
    advance(40);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});

    // A new invitation replaces the popup and its countdown: the old one's 30 s pass silently.
    popup::create(invitation("B"), popup::kWaiting);
    advance(20);
    popup::create(invitation("C"), popup::kWaiting);
    EXPECT_EQ(at("img_bg/lb_time")->text(), "响应时间 00:00:30");
    // 35 s after the first popup but 15 s after the second. A leftover first countdown would have
    // fired by now, and the label must follow the second.
    advance(15);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
    EXPECT_EQ(at("img_bg/lb_time")->text(), "响应时间 00:00:15");
    advance(15.5);
    EXPECT_EQ(takeSent(), std::vector<std::string>{"cancelCoupePve []"});

    // Leaving the scene closes it, countdown included.
    popup::create(invitation("B"), popup::kWaiting);
    scene::sceneManager::change(SceneType::chatScene);
    advance(40);
    EXPECT_FALSE(popup::isOpen());
    for (const std::string& sent : takeSent()) {
        EXPECT_EQ(sent.find("cancelCoupePve"), std::string::npos) << "only the room's own requests";
    }
}

// Accepting the invitation to the point of cost 5 (stamina cap 100 at level 1).
TEST_F(inviteAlert_popup, acceptingWeighsTheStaminaTheOwnBonusLeaves) {
    struct Case {
        const char* what;
        std::int64_t stamina;
        // Empty leaves the special record blank, and expiresInSeconds is then not used. Of the
        // kinds tried here, 2 halves the cost and 1 does not.
        std::optional<std::int64_t> bonusKind;
        double expiresInSeconds;  // of the own special record, from now
        std::int64_t activeExp;   // the level, and so the cap
        std::string outcome;      // "sent", or the message box's text
    };
    const std::string purchase = "亲！您太操劳~活力不足了也！是否需要补充一点呢？";
    const std::string levelUp = "亲！您的活力值不足，请提升等级后再试~";
    // Half of 5 is 2.5 and the fraction counts: 2 is refused and 3 passes, where a halving that
    // rounded down to 2 would let the third case through. The cap of 100 is above the cost in all
    // the cases, so a shortage leads to the purchase text.
    const std::vector<Case> cases = {
        {"exactly the cost", 5, std::nullopt, 0, 0, "sent"},
        {"one less", 4, std::nullopt, 0, 0, purchase},
        {"half cost: 2 of 2.5 is too little", 2, 2, 600, 0, purchase},
        {"half cost: 3 of 2.5 is enough", 3, 2, 600, 0, "sent"},
        {"another bonus kind costs in full", 3, 1, 600, 0, purchase},
        {"an expired half cost costs in full", 3, 2, -1, 0, purchase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        info().setActive(c.stamina);
        // Clears the bonus of the case before, which would otherwise carry over into one that has
        // none.
        data().pveSpecialInfo = {};
        if (c.bonusKind) {
            data().pveSpecialInfo.point[kFirstMeeting] = *c.bonusKind;
            // The expiry is kept in milliseconds, while the synced time and the case's offset are
            // in seconds. An offset of -1 puts it one second in the past.
            data().pveSpecialInfo.expireTime = static_cast<std::int64_t>(
                (core::getSyncedTime() + c.expiresInSeconds) * 1000);
        }
        popup::create(invitation("A"), popup::kInvited);
        // Removes the box left by the previous case, so that the box checks below speak of this
        // tap alone.
        scene::alert::exit();
        tap("img_bg/ok_btn");
        if (c.outcome == "sent") {
            // The second value is the answer: 0 accepts, and the refusal further down sends 1 with
            // the rest unchanged.
            EXPECT_EQ(takeSent(),
                      std::vector<std::string>{"reposeCoupePve [7,0,[11,12,0,0],501]"});
            EXPECT_FALSE(scene::alert::box().has_value());
        } else {
            EXPECT_EQ(takeSent(), std::vector<std::string>{});
            EXPECT_EQ(alertText(), c.outcome);
        }
        EXPECT_TRUE(popup::isOpen()) << "the server's answer closes it";
        popup::exit();
    }
}

TEST_F(inviteAlert_popup, aCapBelowTheNeedAsksForALevelAndTheOfferLeadsToThePurchase) {
    // Point 3 costs 300, above the cap of 100.
    info().setActive(0);
    // Written out because invitation() is fixed to the point of cost 5. With a need of 300 and a
    // cap of 100, even full stamina would fall short, so the text asks for a level instead of
    // offering a purchase.
    popup::create(Json{{"charId", kInviter}, {"charName", "A"}, {"pveId", 3}}, popup::kInvited);
    tap("img_bg/ok_btn");
    EXPECT_EQ(alertText(), "亲！您的活力值不足，请提升等级后再试~");
    scene::alert::exit();

    // Stamina is still 0, but a cost of 5 fits under the cap, so this time the purchase is
    // offered.
    popup::create(invitation("A"), popup::kInvited);
    tap("img_bg/ok_btn");
    ASSERT_TRUE(scene::alert::box().has_value());
    scene::alert::onOk();  // "购买活力"
    EXPECT_FALSE(scene::buy::shown().has_value()) << "the purchase opens a frame later";
    frames(2);
    ASSERT_TRUE(scene::buy::shown().has_value());
    EXPECT_EQ(scene::buy::shown()->title, "恢复活力");
    scene::buy::pressConfirm();
    EXPECT_EQ(takeSent(), std::vector<std::string>{"buyActive []"});
    EXPECT_TRUE(scene::loadingMin::shown());
    // The invitation outlasts the purchase, so it can still be accepted afterwards.
    EXPECT_TRUE(popup::isOpen());
}

TEST_F(inviteAlert_popup, theAnswersAndTheClosesThatSendNothing) {
    popup::create(invitation("A"), popup::kInvited);
    // Refusing closes the popup at once, while accepting leaves it open until the server answers.
    tap("img_bg/cancel_btn");
    EXPECT_FALSE(popup::isOpen());
    EXPECT_EQ(takeSent(), std::vector<std::string>{"reposeCoupePve [7,1,[11,12,0,0],501]"});

    popup::create(invitation("B"), popup::kWaiting);
    // The button closes the popup as it sends the cancellation. The countdown sends the same
    // message but leaves the popup open for the server to close.
    tap("img_bg/unInvite_btn");
    EXPECT_FALSE(popup::isOpen());
    EXPECT_EQ(takeSent(), std::vector<std::string>{"cancelCoupePve []"});

    for (const int type : {popup::kInvited, popup::kWaiting}) {
        SCOPED_TRACE(type);
        // The popup adds one entry to the back list and must take it away again when it closes, or
        // a later press of the back key would meet an entry whose popup is gone.
        const std::size_t before = scene::backList::_list().size();
        popup::create(invitation("A"), type);
        EXPECT_EQ(scene::backList::_list().size(), before + 1);
        scene::backList::goBackScene();
        EXPECT_FALSE(popup::isOpen());
        EXPECT_EQ(scene::backList::_list().size(), before);
        // The server's answer to an accepted invitation closes it the same way.
        popup::create(invitation("A"), type);
        deliver("onReposeCoupeFailed", {"已过期"});
        EXPECT_FALSE(popup::isOpen());
        scene::alert::exit();
    }
    // One check after the loop covers all four closes, by back key and by server, in both forms.
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

TEST_F(inviteAlert_popup, theServersCancellationClosesItAndOneBoxSaysSo) {
    popup::create(invitation("B"), popup::kWaiting);
    deliver("onCancelCoupeBattle", {kInviter});
    EXPECT_FALSE(popup::isOpen());
    frames(2);
    EXPECT_EQ(alertText(), popup::kCancelledText);
    EXPECT_EQ(boxesShown(), 1);
    // Longer than the 30 s countdown, which must have ended with the popup.
    advance(40);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

TEST_F(inviteAlert_popup, theInvitationHandlerOpensTheInvitedFormUnlessInABattle) {
    deliver("onBeInviteCoupePve", {kInviter, "A", kFirstMeeting});
    ASSERT_TRUE(popup::isOpen());
    EXPECT_EQ(popup::state().showtype, popup::kInvited);
    // Without this the popup of the first delivery would still be open, and the last check could
    // not tell whether the second one was turned away.
    popup::exit();
    // Only this field changes and the hub keeps running, so it is the field that the handler goes
    // by.
    data().nowScene = "battle";
    deliver("onBeInviteCoupePve", {kInviter, "A", kFirstMeeting});
    EXPECT_FALSE(popup::isOpen());
}

}  // namespace

// ---- Over loopback: the stand-in game server plays the inviter ---------------------------------

namespace {

// Repeats the acceptance over a real local connection: the invitation, the reply and the server's
// answer all cross the socket, and the lobby is built from what arrives.
class inviteAlert_endToEnd : public inviteAlert_popup {
public:
    void SetUp() override {
        inviteAlert_popup::SetUp();
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        // The connect call returns before the connection stands, so the set-up pumps until the
        // server has seen it; a message sent earlier would have no one to reach.
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    static Json reply(const std::string& name, Json parameters) {
        return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    // As a member it is constructed before SetUp() runs, which needs its port.
    support::GameServerStandIn server;
};

TEST_F(inviteAlert_endToEnd, theInvitedPlayerAcceptsAndLandsInTheGuestsLobbyWithBothSides) {
    namespace lobby = scene::coupePveConfirm;
    // The team names badge 11 by id only; this record gives that id a badge of template 50.
    data().BadgeList[11] = {{"id", 11}, {"tid", 50}, {"exp", 0}};
    info().setActive(50);
    const Json badge = {{"id", 21}, {"tid", 50}, {"exp", 0}};
    const Json own = {{"id", 11}, {"tid", 50}, {"exp", 0}};
    // The own id stands as the invited side and 7 as the master, so the lobby must open as the
    // guest's. The badge list holds the host's two slots and then the guest's two.
    const Json pairing = {{"pveId", kFirstMeeting}, {"masterId", kInviter},
                          {"inviteId", info().id()}, {"masterName", "A"},
                          {"inviteName", "我"}, {"ready", false},
                          {"master", nullptr}, {"invite", nullptr},
                          {"badgeList", {badge, 0, own, 0}}};
    // Set before the invitation goes out, so the answer is ready by the time the tap sends its
    // request.
    server.answer("reposeCoupePve",
                  {reply("onReposeCoupeSucceed", Json::array({0, pairing}))});
    server.send(reply("onBeInviteCoupePve", Json::array({kInviter, "A", kFirstMeeting})));
    ASSERT_TRUE(support::pumpUntil([] { return popup::isOpen(); }));
    EXPECT_EQ(popup::state().showtype, popup::kInvited);
    tap("img_bg/ok_btn");
    // Waits for both halves of the change, the lobby opening and the popup closing, since either
    // alone could be an intermediate state.
    ASSERT_TRUE(support::pumpUntil([] { return lobby::isOpen() && !popup::isOpen(); }));
    advance(1);
    EXPECT_TRUE(server.hasReceived("reposeCoupePve"));
    EXPECT_FALSE(lobby::state().mine);
    EXPECT_TRUE(lobby::state().isCoupe);
    EXPECT_EQ(lobby::state().questId, kFirstMeeting);
    const auto shown = [](const char* path) {
        return kit::need(lobby::state().widget, path)->isVisible();
    };
    EXPECT_EQ(kit::need(lobby::state().widget, "team_container/name_1")->text(), "A");
    // Widget names count from 1: index 0 of the pairing's badge list is charBg_1 and index 2, the
    // first of the guest's slots, is charBg_3.
    EXPECT_TRUE(shown("team_tmp/charBg_1/head")) << "the host's badge";
    EXPECT_FALSE(shown("team_tmp/charBg_1/add"));
    EXPECT_TRUE(shown("team_tmp/charBg_3/head")) << "the own badge";
    // Both slots hold a badge, yet the add mark shows on the guest's own and not on the host's.
    EXPECT_TRUE(shown("team_tmp/charBg_3/add"));
    EXPECT_TRUE(shown("ready"));
}

}  // namespace
