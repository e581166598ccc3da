// The co-op lobby on the live hub, driven by the co-op handler's messages as the server sends
// them: the host's and the guest's states with their bottom buttons, the ready text and the sends,
// the closes that cancel the pairing and the one that does not, the back key, and a closed lobby
// that no event reaches.
#include "coupePveConfirmFixture.h"

namespace {

using namespace coupePveConfirmTest;

// The rows run in order on one open lobby, and each starts from the state the row before left, so
// a row cannot be moved or dropped without changing the expectations after it.
TEST_F(coupePveConfirm_states, theHostsLobbyFromAloneToTheStartAndAfterACancellation) {
    data().BadgeList[11] = {{"id", 11}, {"tid", 50}, {"exp", 0}};
    openAsHost();
    EXPECT_EQ(at("top_bar/name")->text(), "一");
    // The team check ran on the two-player team: badge 12 is not held.
    EXPECT_EQ(data().newTeamList[8]["badgeList"], Json({11, 0, 0, 0}));
    support::savePicture(*scene::sceneManager::scene(), "hostAlone");
    // Empties the recorded sends, so that the first row is compared with what the row itself sends
    // and not with the traffic of opening.
    takeSent();
    const std::vector<Step> steps = {
        {"alone", [](auto&) {}, "begin invite", "<hidden>", {}, false},
        {"a friend chosen", [](auto&) {
             logic::event::pushEvent("ON_INVITE_FRIEND",
                                     {Json{{"charId", kFriend}, {"charName", "小红"}}});
         }, "begin invite", "<hidden>", {"inviteCoupePve [1,7,[11,0,0,0],501]"}, false},
        {"the invitation went out: waiting", [](auto&) {
             // isCoupe goes up here, on the answer to the invitation and before the partner
             // enters, while begin and invite both still show.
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
             // After a cancellation invite comes back alone, whereas the first row of an unpaired
             // lobby shows begin as well.
             deliver("onCancelCoupeBattle", {kFriend});
         }, "invite", "<hidden>", {}, false},
        {"a partner again: begin is back", [](auto& t) {
             // The entry brings back begin and the ready text but does not raise isCoupe: no
             // invitation answer has come since the cancellation, so the flag stays false.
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

// A press on ready or cancle just sends the wish. Button and text change when
// onReadyForCoupeSucceed arrives, which is why the pressed rows repeat the looks of the row before
// them.
TEST_F(coupePveConfirm_states, theGuestsLobbyBetweenPairedAndReady) {
    lobby::state().mine = false;  // pairing() names the player as the guest
    // The message itself opens the lobby, so mine has to be set before it.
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
    // Closing puts mine back to true, so the guest's role does not leak into the next lobby.
    EXPECT_TRUE(lobby::state().mine);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

// Two ways out of a paired lobby that bypass the back key and its question: the server's start,
// and another widget taking its place in the hub. Each has to send cancelCoupePve exactly once.
TEST_F(coupePveConfirm_states, everyPairedCloseCancelsTheStartsAmongThem) {
    openAsHost();
    logic::event::pushEvent("ON_INVITE_FRIEND", {Json{{"charId", kFriend}, {"charName", "小红"}}});
    deliver("onInviteCoupePveSucceed");
    deliver("onEnterReadyCoupeBattle", {pairing(true)});
    takeSent();
    deliver("onStartCoupeBattleSucceed", {Json::object(), Json::array()});
    EXPECT_FALSE(lobby::isOpen());
    EXPECT_FALSE(lobby::state().isCoupe);
    EXPECT_TRUE(lobby::state().mine);
    std::vector<std::string> cancels;
    for (const std::string& sent : takeSent()) {
        if (sent.starts_with("cancelCoupePve")) cancels.push_back(sent);
    }
    EXPECT_EQ(cancels, std::vector<std::string>{"cancelCoupePve []"});

    // A close by the hub while paired cancels.
    openAsHost();
    deliver("onEnterReadyCoupeBattle", {pairing(false)});
    // Set by hand because onEnterReadyCoupeBattle does not raise the flag, and no
    // onInviteCoupePveSucceed came for this second lobby.
    lobby::state().isCoupe = true;
    takeSent();
    hub::createSubWidget(hub::widgetModule("giftList"));
    advance(1);
    EXPECT_FALSE(lobby::isOpen());
    EXPECT_EQ(takeSent(), std::vector<std::string>{"cancelCoupePve []"});
}

// After each answer of the invited friend: whether leaving asks, and whether it cancels.
TEST_F(coupePveConfirm_states, leavingAfterTheFriendsAnswer) {
    // Answer 1 ends the pairing, so back leaves without a box or a send. After 2 and 3 the lobby
    // still counts as paired: back asks, and confirming sends cancelCoupePve.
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
        // Left open, this box would be taken for the back question below.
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
    // On an open lobby the first event would send an invitation and the second would show the
    // partner; silence here shows that the exit removed the listeners.
    logic::event::pushEvent("ON_INVITE_FRIEND", {Json{{"charId", kFriend}, {"charName", "小红"}}});
    deliver("onEnterReadyCoupeBattle", {pairing(false)});
    advance(1);
    EXPECT_FALSE(lobby::isOpen());
    EXPECT_FALSE(lobby::state().isCoupe);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

// For the host, slots 1 and 2 are the own side and 3 and 4 the partner's. An own slot keeps its
// add mark filled or empty; a partner's slot without a drawable badge is hidden.
TEST_F(coupePveConfirm_slots, eachSideDrawsItsOwnSlotsAndOnlyThose) {
    // Has to exist before the pairing, because the line about template 999 is printed while the
    // slots are drawn.
    platform::engine::CapturedLines printed;
    // Slot 3 holds a record without id or tid and slot 4 a tid with no row: both must end up
    // hidden instead of breaking the lobby.
    pairAsHost({badge(21), nullptr, Json{{"x", 1}}, Json{{"id", 24}, {"tid", 999}}});
    EXPECT_EQ(slotViews(), (std::vector<std::string>{"badge+add", "add", "hidden", "hidden"}));
    EXPECT_EQ(at("team_tmp/charBg_1/layout/star")->text(), "111");
    EXPECT_EQ(at("team_tmp/charBg_1/layout/lv_num")->text(), "1");
    EXPECT_TRUE(printed.contains("badge template 999 has no row"));
    // The partner's slots take no touch.
    EXPECT_FALSE(at("team_tmp/charBg_3")->isTouchEnabled());
    EXPECT_TRUE(at("team_tmp/charBg_2")->isTouchEnabled());
}

// The list sent holds the own pair in front and zeros behind. In the third case the partner's
// badge 23 stands in slot 3, yet choosing 31 for slot 2 sends [21,31,0,0].
TEST_F(coupePveConfirm_slots, aChoiceSendsTheOwnSideFirstAndATakeDownSendsZero) {
    struct Case {
        const char* what;
        Json badges;
        int slot;
        Json chosen;
        bool canDown;
        std::vector<std::string> sent;
    };
    // Taking down is offered if the tapped slot is filled and the own side has a second badge. It
    // arrives as a choice with id 0: from 21 and 22, slot 1 gives [0,22,0,0].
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
        EXPECT_EQ(lobby::state().slot.child, &scene::badgeChoose::subWidget());
        logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {c.chosen});
        EXPECT_EQ(takeSent(), c.sent);
        // Unpaired first, so that the exit sends no cancelCoupePve.
        lobby::state().isCoupe = false;
        lobby::exit();
    }
}

// The guest's own slots are 3 and 4, the mirror of the host's. They keep their add marks while
// ready, so the lock shows at the tap: a text asks to cancel first and no chooser opens.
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
    EXPECT_EQ(lobby::state().slot.child, nullptr);
}

// Without a pairing a choice sends updateTeam and no updateCoupePveTeam, and the team's own role
// 501 goes along where the paired cases above send 0.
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

// Label and heads are worked out separately: the label comes from the tid, a head needs a whole
// charId. So charId 3.5 with tid 1 still gives 攻击 but hides the head.
TEST_F(coupePveConfirm_roles, theBlessingLabelAndTheColumnsOfAPairing) {
    struct Case {
        const char* what;
        Json master;
        Json invite;
        std::string label;
        bool head1, head2;
        int wishes;
    };
    // Five entries of which one is drawn: the zeros, the null and the last record, which has no
    // lv, leave no wish.
    const Json wishes = Json::array({Json{{"tid", 70}, {"lv", 2}}, 0, nullptr, 0, {{"tid", 70}}});
    // The guest's blessing stands first: master tid 1 gives 攻击 and invite tid 2 gives 防御, so the
    // label reads 防御+攻击. A side without a buff drops out along with the plus sign.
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
    // Only a confirmed leave by a paired guest lands on the home page; an unpaired guest leaves
    // the middle empty just as the host does.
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

}  // namespace
