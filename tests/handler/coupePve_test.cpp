// The co-op invitation and lobby handlers, driven through the host's entry as the server sends them:
// what each shows, pushes, opens, sends and keeps of the lobby record, by the player's place.
#include "handler/coupePve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/pve.h"
#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "common/template/gamedata.h"
#include "handlerFixture.h"
#include "logic/video.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/chat.h"
#include "scene/coupePveConfirm.h"
#include "scene/inviteAlert.h"
#include "scene/sceneManager.h"
#include "scene/main.h"
#include "support/table_rows.h"
#include "support/video_view.h"
#include "platform/engine/console.h"

namespace {

namespace coupePve = handler::coupePve;
using logic::userdata::data;

const Json heldLobby = {{"pveId", 101}, {"masterId", 7}, {"ready", false}};
const Json newLobby = {{"pveId", 102}, {"masterId", 7}, {"inviteId", 9}, {"ready", false}};

class coupePve_handlers : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        popup::Screens popups;
        popups.messageBox = [this](const std::string& text, const popup::MessageBox&) {
            log.push_back("alert " + text);
        };
        popups.runningScene = [this] { return scene; };
        popup::install(std::move(popups));
        registerModule(coupePve::exports());
        record({"ON_INVITE_SUCCEED", "ON_INVITE_COUPE_SUCCEED", "ON_BE_INVITE_COUPE",
                "ON_INVITE_ALERT_EXIT", "ON_REPOSE_COUPE_SUCCEED", "ON_REPOSE_COUPE_BATTLE",
                "ON_ENTER_READY_COUPE", "ON_UPDATE_COUPE_TEAM", "ON_CHANGE_COUPE_READY",
                "ON_READY_COUPE", "ON_CANCEL_COUPE"});
        data().coupeData = heldLobby;
        data().newTeamList[8] = {{"badgeList", {11, 0, 12, 0}}, {"roleList", {501, 502}}};
        // The team's badges are held team badges, so the lobby's team check keeps the team.
        common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::badge::schema()),
            Json::array({{{"id", 50}, {"badgeType", 1}, {"growID", "1,1"}}})));
        data().BadgeList[11] = {{"id", 11}, {"tid", 50}, {"exp", 0}};
        data().BadgeList[12] = {{"id", 12}, {"tid", 50}, {"exp", 0}};
        // A scene runs, for the invitation popup to stand on.
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        advance(0.6);
    }
    // Every request sent, then the message boxes of the next frame.
    void settle() {
        for (const auto& sent : host().sent) log.push_back("send " + sent.text);
        frames(1);
    }

    // What the screens show and were asked (from their stand-ins), in a fixed order: the lobby's
    // fields, the invitation popup shown, the lobby opened by the main scene or the room, the
    // room's video stopped, the lobby closed.
    std::vector<std::string> screenCalls() const {
        std::vector<std::string> calls;
        const scene::coupePveConfirm::State& lobby = scene::coupePveConfirm::state();
        if (!lobby.questId.is_null()) {
            calls.push_back("setLobby " + lobby.questId.dump() + (lobby.mine ? " mine" : " guest") +
                            (lobby.isCoupe ? " paired" : ""));
        }
        if (const scene::inviteAlert::State& popup = scene::inviteAlert::state();
            scene::inviteAlert::isOpen()) {
            calls.push_back("inviteAlert " + std::to_string(popup.showtype) + " " +
                            popup.coupeInvite.dump());
        }
        if (scene::main::state().subWidget == &scene::coupePveConfirm::subWidget()) {
            calls.push_back("main opens lobby");
        }
        const std::vector<std::string>& room = scene::chat::state().log.calls;
        const auto has = [](const std::vector<std::string>& list, const char* name) {
            return std::find(list.begin(), list.end(), name) != list.end();
        };
        if (has(room, "enterCoupePve")) calls.push_back("room opens lobby");
        if (support::hostCallCount("C_hideVideo") > 0) calls.push_back("hideVideo");
        if (lobbyWasOpen && !lobby.open) calls.push_back("exitLobby");
        return calls;
    }

    std::optional<int> scene;
    bool lobbyWasOpen = false;  // the case's lobby was shown before the message
};

bool isScreenCall(const std::string& line) {
    for (const char* start : {"setLobby ", "inviteAlert ", "main opens lobby", "room opens lobby",
                              "hideVideo", "exitLobby"}) {
        if (line.starts_with(start)) return true;
    }
    return false;
}

struct Case {
    const char* what;
    std::string place;  // userdata.nowScene
    std::optional<int> scene;
    bool lobbyOpen;
    std::string message;
    Json parameters;
    std::vector<std::string> log;
    Json lobbyAfter;
};

constexpr int room = popup::SceneType::chatScene;
constexpr int mainScene = popup::SceneType::mainScene;
const std::string inviter = R"({"charId":7,"charName":"阿明","pveId":101})";

TEST_F(coupePve_handlers, eachMessageShowsPushesOpensAndKeepsTheLobbyAsTheTableSays) {
    const std::vector<Case> cases = {
        {"an invitation in battle is declined with code 2, nothing shown", "battle", std::nullopt,
         false, "onBeInviteCoupePve", {7, "阿明", 101},
         {R"(send {"functionName":"reposeCoupePve","parameters":[7,2,[11,0,12,0],501]})"},
         heldLobby},
        {"at the dice table with code 3", "game", room, false, "onBeInviteCoupePve",
         {7, "阿明", 101},
         {R"(send {"functionName":"reposeCoupePve","parameters":[7,3,[11,0,12,0],501]})"},
         heldLobby},
        {"in the main scene the popup opens", "main", mainScene, false, "onBeInviteCoupePve",
         {7, "阿明", 101},
         {"ON_BE_INVITE_COUPE [" + inviter + "]", "inviteAlert 1 " + inviter}, heldLobby},
        {"in the room the popup opens", "chat", room, false, "onBeInviteCoupePve",
         {7, "阿明", 101},
         {"ON_BE_INVITE_COUPE [" + inviter + "]", "inviteAlert 1 " + inviter}, heldLobby},
        {"the invitation went out", "main", mainScene, false, "onInviteCoupePveSucceed",
         Json::array(), {"ON_INVITE_SUCCEED", "ON_INVITE_COUPE_SUCCEED"}, heldLobby},
        {"accepted in the main scene opens the lobby there", "main", mainScene, false,
         "onReposeCoupeSucceed", {0, newLobby},
         {"ON_INVITE_ALERT_EXIT", "setLobby 102 guest paired", "main opens lobby",
          "ON_REPOSE_COUPE_SUCCEED [" + newLobby.dump() + "]"},
         newLobby},
        {"accepted with the lobby open opens no second one", "main", mainScene, true,
         "onReposeCoupeSucceed", {0, newLobby},
         {"ON_INVITE_ALERT_EXIT", "setLobby 102 guest paired",
          "ON_REPOSE_COUPE_SUCCEED [" + newLobby.dump() + "]"},
         newLobby},
        {"accepted in the room opens the room's pane", "chat", room, false,
         "onReposeCoupeSucceed", {0, newLobby},
         {"ON_INVITE_ALERT_EXIT", "setLobby 102 guest paired", "room opens lobby",
          "ON_REPOSE_COUPE_SUCCEED [" + newLobby.dump() + "]"},
         newLobby},
        {"a refusal only closes the popup", "main", mainScene, false, "onReposeCoupeSucceed",
         {1, newLobby}, {"ON_INVITE_ALERT_EXIT"}, heldLobby},
        {"the answer refused by the server", "main", mainScene, false, "onReposeCoupeFailed",
         {"邀请已过期"}, {"alert 邀请已过期", "ON_INVITE_ALERT_EXIT"}, heldLobby},
        {"the inviter learns of an acceptance", "main", mainScene, true, "onReposeCoupeBattle",
         {"小红", 0},
         {"ON_INVITE_ALERT_EXIT", "alert 玩家 『小红』 接受了您的邀请", "ON_REPOSE_COUPE_BATTLE [0]"},
         heldLobby},
        {"of a refusal", "main", mainScene, true, "onReposeCoupeBattle", {"小红", 1},
         {"ON_INVITE_ALERT_EXIT", "alert 玩家 『小红』 拒绝了您的邀请", "ON_REPOSE_COUPE_BATTLE [1]"},
         heldLobby},
        {"of a guest in battle", "main", mainScene, true, "onReposeCoupeBattle", {"小红", 2},
         {"ON_INVITE_ALERT_EXIT", "alert 玩家 『小红』 正在战斗中，无法接受您的邀请",
          "ON_REPOSE_COUPE_BATTLE [2]"},
         heldLobby},
        {"of a guest at the dice table", "main", mainScene, true, "onReposeCoupeBattle",
         {"小红", "3"},
         {"ON_INVITE_ALERT_EXIT", "alert 玩家 『小红』 正在玩大话骰，无法接受您的邀请",
          "ON_REPOSE_COUPE_BATTLE [\"3\"]"},
         heldLobby},
        {"an unknown code shows nothing but still pushes", "main", mainScene, true,
         "onReposeCoupeBattle", {"小红", 9}, {"ON_INVITE_ALERT_EXIT", "ON_REPOSE_COUPE_BATTLE [9]"},
         heldLobby},
        {"the host's lobby is complete", "main", mainScene, true, "onEnterReadyCoupeBattle",
         {newLobby}, {"ON_ENTER_READY_COUPE [" + newLobby.dump() + "]"}, newLobby},
        {"a team change", "main", mainScene, true, "onUpdateCoupePveTeamSucceed", {newLobby},
         {"ON_UPDATE_COUPE_TEAM [" + newLobby.dump() + "]"}, newLobby},
        {"a refused team change keeps the lobby", "main", mainScene, true,
         "onUpdateCoupePveTeamFailed", {"徽章不可用"}, {"alert 徽章不可用"}, heldLobby},
        {"a lobby message without a record keeps the lobby", "main", mainScene, true,
         "onUpdateCoupePveTeamSucceed", {"garbage"}, {}, heldLobby},
        {"the guest's ready notice", "main", mainScene, true, "changeCoupeReady", {true},
         {"ON_CHANGE_COUPE_READY [true]"},
         {{"pveId", 101}, {"masterId", 7}, {"ready", true}}},
        {"the own ready request taken", "main", mainScene, true, "onReadyForCoupeSucceed",
         {true}, {"ON_READY_COUPE [true]"}, {{"pveId", 101}, {"masterId", 7}, {"ready", true}}},
        {"the own ready request refused keeps the lobby", "main", mainScene, true,
         "onReadyForCoupeFailed", {"队伍未满"}, {"alert 队伍未满"}, heldLobby},
        {"a cancellation empties the lobby, the text one frame later", "main", mainScene, true,
         "onCancelCoupeBattle", {7}, {"ON_CANCEL_COUPE [7]", "alert 双人战斗已取消"},
         Json::object()},
        {"the cancel text also with nothing open", "battle", std::nullopt, false,
         "onCancelCoupeBattle", {9}, {"ON_CANCEL_COUPE [9]", "alert 双人战斗已取消"},
         Json::object()},
        {"the start in the room hides the video", "chat", room, true, "onStartCoupeBattleSucceed",
         {{{"pveId", 101}}, {1, 2}},
         {"hideVideo", "exitLobby", "battle refused"}, heldLobby},
        {"the start elsewhere leaves the video alone", "main", mainScene, true,
         "onStartCoupeBattleSucceed", {{{"pveId", 101}}, {1, 2}},
         {"exitLobby", "battle refused"}, heldLobby},
        {"a refused start", "main", mainScene, true, "onStartCoupeBattleFailed", {"对方体力不足"},
         {"alert 对方体力不足"}, heldLobby},
        {"a refused invitation", "main", mainScene, true, "onInviteCoupePveFailed",
         {"对方不在线"}, {"alert 对方不在线"}, heldLobby},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        host().sent.clear();
        data().coupeData = heldLobby;
        data().nowScene = c.place;
        scene = c.scene;
        scene::coupePveConfirm::reset();
        scene::inviteAlert::reset();
        scene::chat::reset();
        scene::main::reset();
        // The hub stands live here: it takes sub-screens only then.
        scene::main::state().this_ = platform::engine::Node::create();
        scene::coupePveConfirm::state().open = c.lobbyOpen;
        lobbyWasOpen = c.lobbyOpen;
        // The room's stream plays on a phone: the view the room hides.
        platform::host::setPlatformName("IOS");
        video::stopVideo();
        video::setVideoURI("rtmp://live/");
        video::playVideo("s1");
        platform::host::clearBridgeCalls();
        platform::engine::CapturedLines printed;
        deliver(c.message, c.parameters);
        // The start record of the table names no stage: the battle refuses it.
        if (printed.contains("co-op battle refused")) log.push_back("battle refused");
        settle();
        std::vector<std::string> screens;
        std::vector<std::string> rest;
        for (const std::string& line : c.log) (isScreenCall(line) ? screens : rest).push_back(line);
        EXPECT_EQ(log, rest);
        EXPECT_EQ(screenCalls(), screens);
        EXPECT_EQ(data().coupeData, c.lobbyAfter);
    }
}

TEST_F(coupePve_handlers, theCancelTextWaitsForTheListenersToCloseTheLobby) {
    logic::event::listen("ON_CANCEL_COUPE",
                         [this](const std::vector<Json>&) { log.push_back("lobby closed"); });
    deliver("onCancelCoupeBattle", {7});
    EXPECT_EQ(log, (std::vector<std::string>{"ON_CANCEL_COUPE [7]", "lobby closed"}));
    frames(1);
    EXPECT_EQ(log.back(), "alert 双人战斗已取消");
}

TEST_F(coupePve_handlers, anAutomaticDeclineWithoutACoopTeamSendsNoBadges) {
    data().newTeamList.clear();
    data().nowScene = "battle";
    deliver("onBeInviteCoupePve", {7, "阿明", 101});
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{
                       R"(send {"functionName":"reposeCoupePve","parameters":[7,2,null,null]})"}));
}

TEST_F(coupePve_handlers, theStartShowsTheCoopBattleOfTheLocalPlayerAndItsPartner) {
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    std::shared_ptr<battle::core::battleField> shown;
    battle::core::setBattleView([&](const auto& bf) { shown = bf; });
    Json badges = Json::array({nullptr, nullptr, nullptr, nullptr});
    badges[2] = {{"id", 31}, {"tid", 1}, {"exp", 0}, {"equipList", Json::array()}};
    const Json record = {{"pveId", 2},        {"randomList", {5, 80, 13, 44}},
                         {"badgeList", badges}, {"master", nullptr},
                         {"invite", nullptr},  {"masterId", 7},
                         {"guide", false}};
    for (const int64_t self : {7, 9}) {
        SCOPED_TRACE(self);
        shown.reset();
        data().UserInfo.setId(self);
        data().coupeData = {{"pveId", 2}, {"masterId", 7}, {"inviteId", 9}};
        deliver("onStartCoupeBattleSucceed", {record, {0, 0}});
        frames(1);  // the battle scene takes it on the next tick
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->isMaster, self == 7);
        const battle::pve::pveStageInfo* stage = battle::pve::stageOf(*shown);
        ASSERT_TRUE(stage && stage->coupe);
        EXPECT_EQ(stage->coupe->selfCharId, self);
        EXPECT_EQ(stage->coupe->partnerCharId, self == 7 ? 9 : 7);
        EXPECT_TRUE(common::system::core::hasListener("onPushCoupeAction"));
        EXPECT_TRUE(common::system::core::hasListener("onDisconnectCoupePve"));
    }
    battle::core::reset();
}

}  // namespace
