// The co-op lobby on the live hub: the back key in and out of the room, the solo question, the
// guide's invitation, a role change, the bag check of the start, the chooser and the card
// returning to the lobby, the lobby opened from team confirmation, and the pairing over loopback.
#include "coupePveConfirmFixture.h"
#include "support/room_state.h"

namespace {

using namespace coupePveConfirmTest;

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
    data().currentRoom = support::roomWithId(77);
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
    data().currentRoom = support::roomWithId(77);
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
    EXPECT_EQ(lobby::state().slot.child, &scene::adjutant_select::subWidget());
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
            scene::buy::pressConfirm();
            EXPECT_EQ(takeSent().front(), std::string(c.badges > 2 && c.items <= 5
                                                          ? "buyMaxBadgeCnt []"
                                                          : "buyItemMaxCnt []"));
            EXPECT_TRUE(scene::loadingMin::shown());
            scene::buy::purchaseRefused();
            scene::buy::exit();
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
    data().currentRoom = support::roomWithId(77);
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
            EXPECT_EQ(scene::battleChapter::state().slot.child, nullptr);
        } else {
            EXPECT_FALSE(scene::chat::state().pane->isVisible());
        }
        openHub();
    }
}

// In the room, a guest's lobby is open in the pane when team confirmation's co-op button is pressed
// in the point list: the lobby that opens is the host's, and the guest's pairing was cancelled.
TEST_F(coupePveConfirm_states, theLobbyOpenedFromTeamConfirmationIsTheHosts) {
    data().currentRoom = support::roomWithId(77);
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

TEST_F(coupePveConfirm_endToEnd, thePartnerEntersIsReadyAndTheStartsCloseCancelsAfterTheStart) {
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
    // The lobby's close at the start cancels the pairing once, after the server started it.
    std::vector<std::string> sent;
    for (const auto& r : server.received()) {
        const std::string name = r.envelope.value("functionName", "");
        if (name == "startCoupePve" || name == "cancelCoupePve") sent.push_back(name);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"startCoupePve", "cancelCoupePve"}));
    EXPECT_FALSE(lobby::state().isCoupe);
    // The co-op battle of this player as the host, with the friend as the partner.
    EXPECT_TRUE(shown->isMaster);
    const battle::pve::pveStageInfo* stage = battle::pve::stageOf(*shown);
    ASSERT_TRUE(stage && stage->coupe);
    EXPECT_EQ(stage->coupe->selfCharId, info().id());
    EXPECT_EQ(stage->coupe->partnerCharId, kFriend);
    battle::core::reset();
}

}  // namespace
