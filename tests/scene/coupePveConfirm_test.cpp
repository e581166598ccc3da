// The co-op lobby on the live hub, driven by the co-op handler's messages as the server sends
// them: the host's and the guest's states with their bottom buttons, the ready text and the sends,
// the closes that cancel the pairing and the one that does not, the back key, and a closed lobby
// that no event reaches.
#include "scene/coupePveConfirm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/pve.h"
#include "common/template/data/buff.h"
#include "common/template/data/role.h"
#include "common/template/data/wish.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "handler/coupePve.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/adjutant_select.h"
#include "scene/alert2.h"
#include "scene/badgeChoose.h"
#include "scene/loadingMin.h"
#include "scene/popupScreens.h"
#include "scene/buy.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/chat.h"
#include "scene/homepage2.h"
#include "scene/inviteAlert.h"
#include "scene/roleinfo2.h"
#include "scene/teamConfirm.h"
#include "scene/teamGroup2.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"

namespace {

using namespace pointsTest;
namespace lobby = scene::coupePveConfirm;
namespace kit = scene::kit;

constexpr std::int64_t kFriend = 7;

class coupePveConfirm_states : public PointsFixture {
public:
    void SetUp() override {
        PointsFixture::SetUp();
        data().newTeamList[8] = {{"badgeList", {11, 12, 0, 0}}, {"roleList", {501, 0}}};
        // Room in both bags: the bag check passes.
        info().setItemMaxCnt(100);
        info().setBadgeMaxCnt(100);
        openHub();
        scene::popupScreens::install();
        core::setIsClient(true);
        for (const auto& named : handler::coupePve::exports())
            core::regListner(named.name, named.function);
    }
    static void deliver(const std::string& name, std::vector<Json> parameters = {}) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json(parameters)}}.dump());
    }
    // The host's lobby on point 1, as team confirmation opens it.
    void openAsHost() {
        lobby::state().questId = 1;
        lobby::state().mine = true;
        hub::createSubWidget(&lobby::subWidget());
        advance(1);
        ASSERT_TRUE(lobby::isOpen());
    }
    Json pairing(bool ready) const {
        const std::int64_t self = info().id();
        const bool host = lobby::state().mine;
        return Json{{"masterId", host ? self : kFriend}, {"inviteId", host ? kFriend : self},
                    {"masterName", host ? "我" : "小红"}, {"inviteName", host ? "小红" : "我"},
                    {"ready", ready}, {"pveId", 1}, {"master", nullptr}, {"invite", nullptr},
                    {"badgeList", {0, 0, 0, 0}}};
    }
    static ui::WidgetPtr at(const char* path) { return kit::need(lobby::state().widget, path); }
    // The four bottom buttons shown, in a fixed order.
    static std::string shownButtons() {
        std::string out;
        for (const char* name : {"ready", "cancle", "begin", "invite"}) {
            if (at(name)->isVisible()) out += std::string(out.empty() ? "" : " ") + name;
        }
        return out;
    }
    static std::string name2() {
        const ui::WidgetPtr label = at("team_container/name_2");
        return label->isVisible() ? label->text() : "<hidden>";
    }
    // The messages sent since the last call, each as name and arguments.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            // The heads' photo lookups go out in batches of their own.
            if (envelope.value("functionName", "") == "getPhotoFileList") continue;
            out.push_back(envelope.value("functionName", "") + " " +
                          envelope.value("parameters", Json::array()).dump());
        }
        host().sent.clear();
        return out;
    }
    void tap(const char* path) {
        const ui::WidgetPtr button = at(path);
        ASSERT_TRUE(ui::testing::tap(*button)) << path;
        frames(1);
    }
};

struct Step {
    const char* what;
    std::function<void(coupePveConfirm_states&)> act;
    std::string buttons;
    std::string name2;
    std::vector<std::string> sent;
    bool paired;
};

TEST_F(coupePveConfirm_states, theHostsLobbyFromAloneToTheStartAndAfterACancellation) {
    data().BadgeList[11] = {{"id", 11}, {"tid", 50}, {"exp", 0}};
    openAsHost();
    EXPECT_EQ(at("top_bar/name")->text(), "一");
    // The team check ran on the two-player team: badge 12 is not held.
    EXPECT_EQ(data().newTeamList[8]["badgeList"], Json({11, 0, 0, 0}));
    support::savePicture(*scene::sceneManager::scene(), "hostAlone");
    takeSent();
    const std::vector<Step> steps = {
        {"alone", [](auto&) {}, "begin invite", "<hidden>", {}, false},
        {"a friend chosen", [](auto&) {
             logic::event::pushEvent("ON_INVITE_FRIEND",
                                     {Json{{"charId", kFriend}, {"charName", "小红"}}});
         }, "begin invite", "<hidden>", {"inviteCoupePve [1,7,[11,0,0,0],501]"}, false},
        {"the invitation went out: waiting", [](auto&) {
             deliver("onInviteCoupePveSucceed");
         }, "begin invite", "<hidden>", {}, true},
        {"the partner entered: paired", [](auto& t) {
             deliver("onEnterReadyCoupeBattle", {t.pairing(false)});
         }, "begin", "准备中", {}, true},
        {"the guest is ready", [](auto&) { deliver("changeCoupeReady", {true}); },
         "begin", "准备完毕", {}, true},
        {"the guest is not ready again", [](auto&) { deliver("changeCoupeReady", {false}); },
         "begin", "准备中", {}, true},
        {"begin", [](auto& t) { t.tap("begin"); }, "begin", "准备中", {"startCoupePve []"}, true},
        {"the guest left: alone after cancellation", [](auto&) {
             deliver("onCancelCoupeBattle", {kFriend});
         }, "invite", "<hidden>", {}, false},
        {"a partner again: begin is back", [](auto& t) {
             deliver("onEnterReadyCoupeBattle", {t.pairing(false)});
         }, "begin", "准备中", {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        frames(1);
        ASSERT_TRUE(lobby::isOpen());
        if (std::string(step.what) == "the guest is ready")
            support::savePicture(*scene::sceneManager::scene(), "pairedGuestReady");
        // The waiting popup names the friend from the invitation until the partner enters.
        const bool waiting = std::string(step.what) == "the invitation went out: waiting";
        EXPECT_EQ(scene::inviteAlert::isOpen(), waiting);
        if (waiting) {
            EXPECT_EQ(scene::inviteAlert::state().coupeInvite,
                      (Json{{"charId", kFriend}, {"charName", "小红"}, {"pveId", 1}}));
        }
        EXPECT_EQ(shownButtons(), step.buttons);
        EXPECT_EQ(name2(), step.name2);
        EXPECT_EQ(takeSent(), step.sent);
        EXPECT_EQ(lobby::state().isCoupe, step.paired);
    }
}

TEST_F(coupePveConfirm_states, theGuestsLobbyBetweenPairedAndReady) {
    lobby::state().mine = false;  // pairing() names the player as the guest
    deliver("onReposeCoupeSucceed", {0, pairing(false)});
    advance(1);
    ASSERT_TRUE(lobby::isOpen());
    EXPECT_FALSE(lobby::state().mine);
    EXPECT_FALSE(at("danren")->isTouchEnabled());
    takeSent();
    const std::vector<Step> steps = {
        {"paired, not ready", [](auto&) {}, "ready", "准备中", {}, true},
        {"ready pressed", [](auto& t) { t.tap("ready"); }, "ready", "准备中",
         {"readyForCoupePve [true]"}, true},
        {"ready taken", [](auto&) { deliver("onReadyForCoupeSucceed", {true}); }, "cancle",
         "准备完毕", {}, true},
        {"cancel pressed", [](auto& t) { t.tap("cancle"); }, "cancle", "准备完毕",
         {"readyForCoupePve [false]"}, true},
        {"not ready taken", [](auto&) { deliver("onReadyForCoupeSucceed", {false}); }, "ready",
         "准备中", {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        frames(1);
        EXPECT_EQ(shownButtons(), step.buttons);
        EXPECT_EQ(name2(), step.name2);
        EXPECT_EQ(takeSent(), step.sent);
        EXPECT_EQ(lobby::state().isCoupe, step.paired);
    }
    // The host left: the guest's lobby closes with the hub's home page, and sends nothing more.
    deliver("onCancelCoupeBattle", {kFriend});
    advance(1);
    EXPECT_FALSE(lobby::isOpen());
    EXPECT_TRUE(lobby::state().mine);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

TEST_F(coupePveConfirm_states, theStartClosesWithoutCancellingEveryOtherPairedCloseCancels) {
    openAsHost();
    logic::event::pushEvent("ON_INVITE_FRIEND", {Json{{"charId", kFriend}, {"charName", "小红"}}});
    deliver("onInviteCoupePveSucceed");
    deliver("onEnterReadyCoupeBattle", {pairing(true)});
    takeSent();
    deliver("onStartCoupeBattleSucceed", {Json::object(), Json::array()});
    EXPECT_FALSE(lobby::isOpen());
    EXPECT_FALSE(lobby::state().isCoupe);
    EXPECT_TRUE(lobby::state().mine);
    for (const std::string& sent : takeSent()) EXPECT_FALSE(sent.starts_with("cancelCoupePve"));

    // A close by the hub while paired cancels.
    openAsHost();
    deliver("onEnterReadyCoupeBattle", {pairing(false)});
    lobby::state().isCoupe = true;
    takeSent();
    hub::createSubWidget(hub::widgetModule("giftList"));
    advance(1);
    EXPECT_FALSE(lobby::isOpen());
    EXPECT_EQ(takeSent(), std::vector<std::string>{"cancelCoupePve []"});
}

// After each answer of the invited friend: whether leaving asks, and whether it cancels.
TEST_F(coupePveConfirm_states, leavingAfterTheFriendsAnswer) {
    struct Case {
        int answer;
        bool asks;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.answer);
        openAsHost();
        logic::event::pushEvent("ON_INVITE_FRIEND",
                                {Json{{"charId", kFriend}, {"charName", "小红"}}});
        deliver("onInviteCoupePveSucceed");
        deliver("onReposeCoupeBattle", {"小红", c.answer});
        frames(1);
        scene::alert::exit();  // the answer's own text
        takeSent();
        tap("top_bar/back_btn");
        EXPECT_EQ(scene::alert::box().has_value(), c.asks);
        if (c.asks) {
            EXPECT_EQ(scene::alert::box()->text, lobby::kBackQuestion);
            scene::alert::onOk();
        }
        advance(1);
        EXPECT_EQ(takeSent(), c.asks ? std::vector<std::string>{"cancelCoupePve []"}
                                     : std::vector<std::string>{});
        if (lobby::isOpen()) lobby::exit();
    }
}

TEST_F(coupePveConfirm_states, aClosedLobbyHearsNothingAndLeavesNoBackHandler) {
    const std::size_t before = scene::backList::_list().size();
    openAsHost();
    EXPECT_EQ(scene::backList::_list().size(), before + 1);
    lobby::exit();
    EXPECT_EQ(scene::backList::_list().size(), before);
    takeSent();
    logic::event::pushEvent("ON_INVITE_FRIEND", {Json{{"charId", kFriend}, {"charName", "小红"}}});
    deliver("onEnterReadyCoupeBattle", {pairing(false)});
    advance(1);
    EXPECT_FALSE(lobby::isOpen());
    EXPECT_FALSE(lobby::state().isCoupe);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

// The four slots of a pairing record, and what a choice in the chooser sends.
class coupePveConfirm_slots : public coupePveConfirm_states {
public:
    static Json badge(int id) { return Json{{"id", id}, {"tid", 50}, {"exp", 0}}; }
    // The host's lobby paired with this badge list; the host has no blessing role.
    void pairAsHost(const Json& badges) {
        openAsHost();
        Json record = pairing(false);
        record["badgeList"] = badges;
        record["invite"] = {{"charId", 9}, {"tid", 1}};
        lobby::state().isCoupe = true;
        deliver("onEnterReadyCoupeBattle", {record});
        frames(1);
        takeSent();
    }
    // Per slot: "badge" (picture shown, add mark or not), "add" (empty own), "hidden".
    static std::string slotView(int slot) {
        const std::string base = "team_tmp/charBg_" + std::to_string(slot);
        if (!at(base.c_str())->isVisible()) return "hidden";
        const bool add = at((base + "/add").c_str())->isVisible();
        if (!at((base + "/head").c_str())->isVisible()) return add ? "add" : "empty";
        return add ? "badge+add" : "badge";
    }
    static std::vector<std::string> slotViews() {
        return {slotView(1), slotView(2), slotView(3), slotView(4)};
    }
};

TEST_F(coupePveConfirm_slots, eachSideDrawsItsOwnSlotsAndOnlyThose) {
    platform::engine::CapturedLines printed;
    pairAsHost({badge(21), nullptr, Json{{"x", 1}}, Json{{"id", 24}, {"tid", 999}}});
    EXPECT_EQ(slotViews(), (std::vector<std::string>{"badge+add", "add", "hidden", "hidden"}));
    EXPECT_EQ(at("team_tmp/charBg_1/layout/star")->text(), "111");
    EXPECT_EQ(at("team_tmp/charBg_1/layout/lv_num")->text(), "1");
    EXPECT_TRUE(printed.contains("badge template 999 has no row"));
    // The partner's slots take no touch.
    EXPECT_FALSE(at("team_tmp/charBg_3")->isTouchEnabled());
    EXPECT_TRUE(at("team_tmp/charBg_2")->isTouchEnabled());
}

TEST_F(coupePveConfirm_slots, aChoiceSendsTheOwnSideFirstAndATakeDownSendsZero) {
    struct Case {
        const char* what;
        Json badges;
        int slot;
        Json chosen;
        bool canDown;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"one badge: no take-down offered", {badge(21), 0, 0, 0}, 1, badge(30), false,
         {"updateCoupePveTeam [[30,0,0,0],0]", "updateTeam [8,[30,0,0,0],[0,0]]"}},
        {"two badges: take-down offered for a filled slot", {badge(21), badge(22), 0, 0}, 1,
         Json{{"id", 0}}, true,
         {"updateCoupePveTeam [[0,22,0,0],0]", "updateTeam [8,[0,22,0,0],[0,0]]"}},
        {"an empty slot is not offered the take-down", {badge(21), 0, badge(23), 0}, 2,
         badge(31), false,
         {"updateCoupePveTeam [[21,31,0,0],0]", "updateTeam [8,[21,31,0,0],[0,0]]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pairAsHost(c.badges);
        tap(("team_tmp/charBg_" + std::to_string(c.slot)).c_str());
        EXPECT_EQ(scene::badgeChoose::state().canDown, c.canDown);
        EXPECT_EQ(lobby::state().subWidget, &scene::badgeChoose::subWidget());
        logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {c.chosen});
        EXPECT_EQ(takeSent(), c.sent);
        lobby::state().isCoupe = false;
        lobby::exit();
    }
}

TEST_F(coupePveConfirm_slots, theReadyGuestsSlotsAreLocked) {
    lobby::state().mine = false;
    Json record = pairing(true);
    record["badgeList"] = {badge(21), 0, badge(23), 0};
    deliver("onReposeCoupeSucceed", {0, record});
    advance(1);
    ASSERT_TRUE(lobby::isOpen());
    EXPECT_EQ(slotViews(), (std::vector<std::string>{"badge", "hidden", "badge+add", "add"}));
    tap("team_tmp/charBg_3");
    EXPECT_EQ(alertText(), "请先取消准备");
    EXPECT_EQ(lobby::state().subWidget, nullptr);
}

TEST_F(coupePveConfirm_slots, aloneTheOwnTeamIsDrawnAndAChoiceUpdatesTeamEight) {
    data().BadgeList[11] = badge(11);
    openAsHost();
    EXPECT_EQ(slotViews(), (std::vector<std::string>{"badge+add", "add", "hidden", "hidden"}));
    EXPECT_EQ(name2(), "<hidden>");
    takeSent();
    tap("team_tmp/charBg_2");
    logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {badge(40)});
    EXPECT_EQ(takeSent(), std::vector<std::string>{"updateTeam [8,[11,40,0,0],[501,0]]"});
}

// The role columns and the blessing label: roles 1 and 2 carry buffs 5 and 6, role 3 none.
class coupePveConfirm_roles : public coupePveConfirm_slots {
public:
    void SetUp() override {
        coupePveConfirm_slots::SetUp();
        auto& tables = tmpl::data::gametemplate::gameTemplate();
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::role::schema()), Json::parse(R"([
                {"id": 1, "singleBuff": 5}, {"id": 2, "singleBuff": 6}, {"id": 3, "singleBuff": 0}
            ])")));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::buff::schema()), Json::parse(R"([
                {"id": 5, "name": "攻击"}, {"id": 6, "name": "防御"}
            ])")));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::wish::schema()),
            Json::parse(R"([{"id": 70, "name": "火球", "res": "3"}])")));
    }
    void pairWithRoles(const Json& master, const Json& invite) {
        openAsHost();
        Json record = pairing(false);
        record["master"] = master;
        record["invite"] = invite;
        deliver("onEnterReadyCoupeBattle", {record});
        frames(1);
    }
    static int wishesShown() {
        int n = 0;
        for (int side = 1; side <= 2; ++side) {
            for (int i = 1; i <= 4; ++i) {
                const std::string path = "team_container/wishes_" + std::to_string(side) +
                                         "/wish_" + std::to_string(side) + "_" +
                                         std::to_string(i);
                n += at(path.c_str())->isVisible() ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(coupePveConfirm_roles, theBlessingLabelAndTheColumnsOfAPairing) {
    struct Case {
        const char* what;
        Json master;
        Json invite;
        std::string label;
        bool head1, head2;
        int wishes;
    };
    const Json wishes = Json::array({Json{{"tid", 70}, {"lv", 2}}, 0, nullptr, 0, {{"tid", 70}}});
    const std::vector<Case> cases = {
        {"null roles", nullptr, nullptr, "", false, false, 0},
        {"both roles: guest + host", {{"charId", 31}, {"tid", 1}, {"equipList", wishes}},
         {{"charId", 32}, {"tid", 2}}, "防御+攻击", true, true, 1},
        {"the guest's template has no buff", {{"charId", 31}, {"tid", 1}},
         {{"charId", 32}, {"tid", 3}}, "攻击", true, true, 0},
        {"a missing template counts as row 1", {{"charId", 31}, {"tid", 99}}, nullptr, "攻击",
         true, false, 0},
        {"roles that are not records", "x", 5, "", false, false, 0},
        {"a charId that is not a whole number", {{"charId", 3.5}, {"tid", 1}}, nullptr, "攻击",
         false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pairWithRoles(c.master, c.invite);
        EXPECT_EQ(at("team_container/lab")->text(), c.label);
        EXPECT_EQ(at("team_container/head_1")->isVisible(), c.head1);
        EXPECT_EQ(at("team_container/head_2")->isVisible(), c.head2);
        EXPECT_EQ(wishesShown(), c.wishes);
        lobby::exit();
    }
    pairWithRoles({{"charId", 31}, {"tid", 1}, {"equipList", wishes}}, nullptr);
    EXPECT_EQ(at("team_container/wishes_1/wish_1_1/name")->text(), "火球Lv2");
}

// Back outside the room: whether it asks, and where the player lands after confirming. The host
// hands back to the hub that opened it here (the middle empties); the guest goes home.
TEST_F(coupePveConfirm_states, theBackTableOutsideTheRoom) {
    struct Case {
        bool mine;
        bool paired;
        bool asks;
        const char* lands;  // "empty" or "home"
        bool cancels;
    };
    for (const Case c : {Case{true, false, false, "empty", false},
                         Case{true, true, true, "empty", true},
                         Case{false, false, false, "empty", false},
                         Case{false, true, true, "home", true}}) {
        SCOPED_TRACE(std::string(c.mine ? "host" : "guest") + (c.paired ? " paired" : " alone"));
        lobby::state().questId = 1;
        lobby::state().mine = c.mine;
        hub::createSubWidget(&lobby::subWidget());
        advance(1);
        lobby::state().isCoupe = c.paired;
        takeSent();
        scene::alert::exit();
        tap("top_bar/back_btn");
        EXPECT_EQ(scene::alert::box().has_value(), c.asks);
        if (c.asks) scene::alert::onOk();
        advance(1);
        EXPECT_FALSE(lobby::isOpen());
        EXPECT_EQ(hub::state().subWidget,
                  std::string(c.lands) == "home" ? &scene::homepage2::subWidget() : nullptr);
        EXPECT_EQ(takeSent(), c.cancels ? std::vector<std::string>{"cancelCoupePve []"}
                                        : std::vector<std::string>{});
        openHub();
    }
}

TEST_F(coupePveConfirm_states, soloModeAsksOnlyWhilePaired) {
    for (const bool paired : {false, true}) {
        SCOPED_TRACE(paired);
        openAsHost();
        lobby::state().isCoupe = paired;
        scene::alert::exit();
        tap("danren");
        EXPECT_EQ(scene::alert::box().has_value(), paired);
        if (paired) {
            EXPECT_EQ(alertText(), lobby::kStyleQuestion);
        }
        scene::alert::exit();
        lobby::state().isCoupe = false;
        lobby::exit();
    }
}

TEST_F(coupePveConfirm_states, theGuideInvitationInARoomOpensNoPopupAndLeavesItUnpaired) {
    data().currentRoom = Json{{"id", 77}};
    data().BadgeList[11] = {{"id", 11}, {"tid", 50}, {"exp", 0}};  // 12 is not held
    openAsHost();
    takeSent();
    tap("invite");
    EXPECT_EQ(takeSent(),
              std::vector<std::string>{"inviteCoupePveForGuide [1,77,[11,0,0,0],501]"});
    deliver("onInviteCoupePveSucceed");
    frames(1);
    EXPECT_FALSE(lobby::state().isCoupe);
    EXPECT_FALSE(scene::inviteAlert::isOpen());
    // Leaving neither asks nor cancels.
    scene::alert::exit();
    tap("top_bar/back_btn");
    EXPECT_FALSE(scene::alert::box().has_value());
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

TEST_F(coupePveConfirm_states, beginOnPointTwoOfTheGuideLeavesTheRoomFirst) {
    data().currentRoom = Json{{"id", 77}};
    lobby::state().questId = 2;
    hub::createSubWidget(&lobby::subWidget());
    advance(1);
    takeSent();
    tap("begin");
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"roomAction [77,\"leave\",\"{}\"]",
                                                    "startCoupePve []"}));
}

TEST_F(coupePveConfirm_slots, aRoleChangeSendsTheChosenRole) {
    // Paired without a role of its own: the own badges and the chosen role.
    pairAsHost({badge(21), badge(22), 0, 0});
    tap("team_container/btn_1");
    advance(1);
    EXPECT_EQ(lobby::state().subWidget, &scene::adjutant_select::subWidget());
    EXPECT_EQ(scene::adjutant_select::state().selfId, 501);
    logic::event::pushEvent("UPDATE_LEADER_OF_CURRENT_PAGE",
                            {Json{{"charId", 33}, {"equipList", Json::array()}}});
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"updateCoupePveTeam [[21,22,0,0],33]",
                                                    "updateTeam [8,[21,22,0,0],[33,0]]"}));
    // No role came: nothing.
    logic::event::pushEvent("UPDATE_LEADER_OF_CURRENT_PAGE", {nullptr});
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

// The bags before a start: capacity 5 items and 2 badges.
TEST_F(coupePveConfirm_states, theBagCheckStopsTheStartWithTheFullBagsBox) {
    struct Case {
        const char* what;
        std::int64_t items;
        int badges;
        bool activity;
        const char* box;   // "" when the start goes out
        const char* gain;  // the text of the purchase behind "扩容"
    };
    const std::vector<Case> cases = {
        {"both at capacity: the start goes out", 5, 2, false, "", ""},
        {"one item over, badges over too: the item box", 6, 3, false,
         "道具包裹已满！请先进行整理或扩充队列！", "此次操作将增加5个包裹容量"},
        {"badges over: the badge box", 5, 3, false, "幻神队列已满！请先进行整理或扩充队列！",
         "此次操作将增加5个幻神名额"},
        {"activity 3 runs: 10", 6, 0, true, "道具包裹已满！请先进行整理或扩充队列！",
         "此次操作将增加10个包裹容量"},
    };
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::consume::schema()), Json::parse(R"([
            {"id": 3, "desc": "扩充包裹", "diamond": 20, "coupons": 0}
        ])")));
    info().setItemMaxCnt(5);
    info().setBadgeMaxCnt(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        info().setIdCount("equipList", 501, c.items);
        data().BadgeList.clear();
        for (int i = 1; i <= c.badges; ++i) data().BadgeList[i] = {{"id", i}, {"tid", 50}};
        data().operatingActivities.clear();
        if (c.activity) data().operatingActivities[3] = {{"running", true}};
        openAsHost();
        takeSent();
        tap("begin");
        const bool stopped = std::string(c.box) != "";
        ASSERT_EQ(scene::alert2::this_() != nullptr, stopped);
        if (!stopped) {
            EXPECT_EQ(takeSent().back(), "startCoupePve []");
        } else {
            EXPECT_EQ(kit::need(scene::alert2::widget(), "alert_bg/label")->text(), c.box);
            EXPECT_EQ(takeSent(), std::vector<std::string>{});
            ASSERT_TRUE(ui::testing::tap(*kit::need(scene::alert2::widget(), "alert_bg/btn_3")));
            frames(1);
            ASSERT_TRUE(scene::buy::shown().has_value());
            EXPECT_EQ(scene::buy::shown()->effect, c.gain);
            scene::buy::shown()->confirm();
            EXPECT_EQ(takeSent().front(), std::string(c.badges > 2 && c.items <= 5
                                                          ? "buyMaxBadgeCnt []"
                                                          : "buyItemMaxCnt []"));
            EXPECT_TRUE(scene::loadingMin::shown());
            scene::buy::exit();
            scene::loadingMin::exit(true);
        }
        lobby::exit();
    }
}

TEST_F(coupePveConfirm_states, theChooserAndTheCardReturnToAShownLobby) {
    for (void (*back)() : {lobby::onCloseBadgeInfo, lobby::onCloseRoleInfo}) {
        openAsHost();
        lobby::state().this_->setVisible(false);
        back();
        EXPECT_TRUE(lobby::state().this_->isVisible());
        lobby::exit();
        back();  // closed: nothing, no crash
        EXPECT_FALSE(lobby::isOpen());
    }
}

// Back in the room: the host's lobby stands in the point list of the room's pane and goes back to
// it; the guest's was put in the pane by the room and leaves it the way the room closes it.
TEST_F(coupePveConfirm_states, theBackTableInTheRoom) {
    struct Case {
        bool mine;
        bool paired;
        bool asks;
        bool cancels;
    };
    data().currentRoom = Json{{"id", 77}};
    for (const Case c : {Case{true, false, false, false}, Case{true, true, true, true},
                         Case{false, false, false, false}, Case{false, true, true, true}}) {
        SCOPED_TRACE(std::string(c.mine ? "host" : "guest") + (c.paired ? " paired" : " alone"));
        scene::sceneManager::change(SceneType::chatScene);
        advance(0.6);
        if (c.mine) {
            scene::chat::enterPve();
            advance(1);
            scene::battlequest::onChapter(1);
            advance(1.5);
            ASSERT_TRUE(scene::battleChapter::isOpen());
            lobby::state().questId = 1;
            scene::battleChapter::createSubWidget(&lobby::subWidget());
        } else {
            lobby::state().mine = false;
            deliver("onReposeCoupeSucceed", {0, pairing(false)});
        }
        advance(1);
        ASSERT_TRUE(lobby::isOpen());
        lobby::state().isCoupe = c.paired;
        scene::alert::exit();
        takeSent();
        tap("top_bar/back_btn");
        EXPECT_EQ(scene::alert::box().has_value(), c.asks);
        if (c.asks) scene::alert::onOk();
        advance(1);
        EXPECT_FALSE(lobby::isOpen());
        EXPECT_EQ(takeSent(), c.cancels ? std::vector<std::string>{"cancelCoupePve []"}
                                        : std::vector<std::string>{});
        if (c.mine) {
            EXPECT_TRUE(scene::battleChapter::isOpen()) << "back to the point list";
            EXPECT_EQ(scene::battleChapter::state().subWidget, nullptr);
        } else {
            EXPECT_FALSE(scene::chat::state().pane->isVisible());
        }
        openHub();
    }
}

// In the room, a guest's lobby is open in the pane when team confirmation's co-op button is pressed
// in the point list: the lobby that opens is the host's, and the guest's pairing was cancelled.
TEST_F(coupePveConfirm_states, theLobbyOpenedFromTeamConfirmationIsTheHosts) {
    data().currentRoom = Json{{"id", 77}};
    scene::sceneManager::change(SceneType::chatScene);
    advance(0.6);
    scene::chat::enterPve();
    advance(1);
    scene::battlequest::onChapter(1);
    advance(1.5);
    scene::battleChapter::onQuest(1);
    advance(1);
    ASSERT_TRUE(scene::teamConfirm::state().open);
    lobby::state().mine = false;
    deliver("onReposeCoupeSucceed", {0, pairing(false)});
    advance(1);
    ASSERT_TRUE(lobby::isOpen());
    ASSERT_FALSE(lobby::state().mine);
    takeSent();
    scene::teamConfirm::shuangren();
    advance(1);
    ASSERT_TRUE(lobby::isOpen());
    EXPECT_TRUE(lobby::state().mine);
    EXPECT_FALSE(lobby::state().isCoupe);
    EXPECT_EQ(shownButtons(), "begin invite");
    EXPECT_TRUE(at("danren")->isTouchEnabled());
    // The guest's pairing is cancelled; the confirmation's close names its page's team.
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"cancelCoupePve []", "setMainTeamId [1]"}));
}

// A tap on an enabled role head opens the card of that character over the lobby.
TEST_F(coupePveConfirm_states, aRoleHeadOpensTheCardOfItsCharacter) {
    info().setId(3);
    data().RoleList[501] = {{"id", 61}, {"tid", 4}, {"charId", 501}};
    info().record["sign"] = "签名";
    struct Case {
        const char* what;
        std::int64_t charId;
        Json record;
    };
    const std::vector<Case> cases = {
        {"a recruited role", 501,
         {{"index", 501}, {"roleTid", 4}, {"roleId", 61}, {"masterId", 501}, {"charId", 501},
          {"needGetSimpleUserInfo", true}, {"badgeTid", 0}}},
        {"the player", 3,
         {{"index", 3}, {"roleTid", info().tid()}, {"isLogin", 1}, {"masterId", 3},
          {"badgeTid", 0}, {"sign", "签名"}, {"activeExp", info().activeExp()}}},
        {"anyone else", 40, {{"masterId", 40}, {"needGetSimpleUserInfo", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json made = lobby::roleCardRecord(c.charId);
        // The player's card also carries whatever else of the profile UserInfo holds.
        for (const auto& [key, value] : c.record.items()) {
            EXPECT_EQ(made.value(key, Json()), value) << key;
        }
        if (c.charId == 3) {
            EXPECT_FALSE(made.contains("needGetSimpleUserInfo"));
        } else {
            EXPECT_EQ(made.size(), c.record.size());
        }
    }
    openAsHost();
    tap("team_container/head_1");
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_EQ(scene::roleinfo2::state().data, cases[0].record);
}

// ---- Over loopback: the stand-in game server answers as the partner would -------------------

class coupePveConfirm_endToEnd : public coupePveConfirm_states {
public:
    void SetUp() override {
        coupePveConfirm_states::SetUp();
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    static Json reply(const std::string& name, Json parameters) {
        return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    support::GameServerStandIn server;
};

TEST_F(coupePveConfirm_endToEnd, theHostInvitesThePartnerEntersIsReadyAndTheStartCancelsNothing) {
    openAsHost();
    server.answer("inviteCoupePve",
                  {reply("onInviteCoupePveSucceed", Json::array()),
                   reply("onEnterReadyCoupeBattle", Json::array({pairing(false)})),
                   reply("changeCoupeReady", Json::array({true}))});
    logic::event::pushEvent("ON_INVITE_FRIEND", {Json{{"charId", kFriend}, {"charName", "小红"}}});
    ASSERT_TRUE(support::pumpUntil([] { return lobby::isOpen() && name2() == "准备完毕"; }));
    EXPECT_TRUE(lobby::state().isCoupe);
    EXPECT_EQ(shownButtons(), "begin");
    // The start record the server sends for point 2 of the packaged data tables, the host's
    // badge in slot 1.
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    std::shared_ptr<battle::core::battleField> shown;
    battle::core::setBattleView([&](const auto& bf) { shown = bf; });
    Json badges = Json::array({nullptr, nullptr, nullptr, nullptr});
    badges[0] = {{"id", 31}, {"tid", 1}, {"exp", 0}, {"equipList", Json::array()}};
    const Json start = {{"pveId", 2},          {"randomList", {5, 80, 13, 44}},
                        {"badgeList", badges}, {"master", nullptr},
                        {"invite", nullptr},   {"masterId", info().id()},
                        {"guide", false}};
    server.answer("startCoupePve",
                  {reply("onStartCoupeBattleSucceed", Json::array({start, {0, 0}}))});
    tap("begin");
    ASSERT_TRUE(support::pumpUntil([&] { return !lobby::isOpen() && shown != nullptr; }));
    advance(0.5);
    EXPECT_TRUE(server.hasReceived("startCoupePve"));
    EXPECT_FALSE(server.hasReceived("cancelCoupePve"));
    // The co-op battle of this player as the host, with the friend as the partner.
    EXPECT_TRUE(shown->isMaster);
    const battle::pve::pveStageInfo* stage = battle::pve::stageOf(*shown);
    ASSERT_TRUE(stage && stage->coupe);
    EXPECT_EQ(stage->coupe->selfCharId, info().id());
    EXPECT_EQ(stage->coupe->partnerCharId, kFriend);
    battle::core::reset();
}

}  // namespace
