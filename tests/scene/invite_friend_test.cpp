// The co-op lobby's friend list on the live hub and in the room: the rows of the friends and the
// followed players as the server sends them (missing fields, offline players), ten a page built as
// rows scroll into view, the room owner's row that waits for the owner's summary alone, the row
// tap that has the lobby invite, the close on the server's confirmation, and the back key.
#include "scene/invite_friend.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/template/data/pvpExp.h"
#include "client/globals.h"
#include "scene/guide/core.h"
#include "handler/all.h"
#include "handler/coupePve.h"
#include "handler/others.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "pointsFixture.h"
#include "scene/announce.h"
#include "scene/backList.h"
#include "scene/chat.h"
#include "scene/coupePveConfirm.h"
#include "scene/inviteAlert.h"
#include "scene/kit.h"
#include "scene/loadingMin.h"
#include "scene/popupScreens.h"
#include "scene/roleinfo2.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "support/room_state.h"

namespace {

using namespace pointsTest;
namespace list = scene::invite_friend;
namespace lobby = scene::coupePveConfirm;
namespace kit = scene::kit;

// The id lies outside those that friends() gives out in these tests (7, or 100 upwards), so the
// owner counts as a stranger unless a case puts 88 into the friend list itself.
constexpr std::int64_t kOwner = 88;

// Sets up a player with one team, a small title table and the handlers the server's answers need.
// The helpers open the list the way a player does, through the lobby's invite button. Answers are
// fed in by deliver(), and takeSent() reads what was asked.
class inviteFriend_list : public PointsFixture {
public:
    void SetUp() override {
        PointsFixture::SetUp();
        // Titles go by threshold: an entry with pvpExp 150 has passed the 100 of the second row
        // and shows 老兵, while 0 stays at 新兵.
        tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::pvpExp::schema()), Json::parse(R"([
                {"id": 1, "exp": 0, "name": "新兵"}, {"id": 2, "exp": 100, "name": "老兵"}
            ])")));
        // This team is what an invitation carries: the whole badge list goes out as it stands,
        // zeros included, and 501 from the role list goes out as a single number.
        data().newTeamList[8] = {{"badgeList", {11, 12, 0, 0}}, {"roleList", {501, 0}}};
        // Team 8's badges are held, so the team check leaves the team as it is.
        for (const std::int64_t id : {11, 12})
            data().BadgeList[id] = {{"id", id}, {"tid", 50}, {"exp", 0}};
        scene::popupScreens::install();
        scene::loadingMin::install();
        core::setIsClient(true);
        // Handlers are found by their registered name, so without this loop the co-op answers
        // passed to deliver() would have no function to run.
        for (const auto& named : handler::coupePve::exports())
            core::regListner(named.name, named.function);
        core::regListner("onGetSimpleUserInfo", handler::others::onGetSimpleUserInfo);
    }
    // Builds the same text envelope that a server message has and hands it to the RPC entry point,
    // so the answer passes through parsing and name lookup instead of calling the handler
    // directly. Without parameters an empty array is sent.
    static void deliver(const std::string& name, std::vector<Json> parameters = {}) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json(parameters)}}.dump());
    }
    // A complete entry, with nothing missing. Tests that need gaps or odd types write their own
    // JSON instead. The dear of 3 is there to be told apart from an intimacy given elsewhere in an
    // answer.
    static Json person(std::int64_t charId, const std::string& name) {
        return Json{{"charId", charId}, {"charName", name}, {"activeExp", 0}, {"dear", 3},
                    {"isLogin", true}, {"pvpExp", 0}};
    }
    // Ids run on from first and the name repeats the id, so friends(2) gives f100 and f101 and a
    // row can be traced back to its entry. An id already held is overwritten.
    void friends(int count, std::int64_t first = 100) {
        for (int i = 0; i < count; ++i)
            data().friendList[first + i] = person(first + i, "f" + std::to_string(first + i));
    }
    // The host's lobby on the hub with the list opened from its invite button.
    void openFromTheHub() {
        openHub();
        // The quest id becomes the first parameter of the invitation, so it is set before anything
        // can be tapped. A failed ASSERT in this helper leaves only the helper; the test body
        // still runs on.
        lobby::state().questId = 1;
        hub::createSubWidget(&lobby::subWidget());
        advance(1);
        ASSERT_TRUE(lobby::isOpen());
        tapLobby("invite");
        advance(1);
        ASSERT_TRUE(list::isOpen());
    }
    // The same inside a room whose owner is kOwner, the co-op guide done (so invite opens the
    // list); the lobby opens in the room's pane, as the co-op answer opens it.
    // answerRoom: the room's own summary of the owner is answered here (no server runs).
    void openInTheRoom(std::int64_t owner = kOwner, bool answerRoom = true) {
        guide::core::onGetGuideFinishList(Json::array({10006}));
        data().currentRoom = support::roomWithId(owner);
        scene::sceneManager::change(SceneType::chatScene);
        advance(0.6);
        // The room's own requests, its summary of the owner answered.
        if (answerRoom) {
            deliver("onGetSimpleUserInfo", {1, person(owner, "房主"), 0});
            // Drops what the room itself asked for, so that a later takeSent() shows the requests
            // made from the lobby onwards. Otherwise the room's own request for the same owner
            // would be mixed with the list's.
            host().sent.clear();
        }
        lobby::state().questId = 1;
        scene::chat::enterCoupePve();
        advance(1);
        ASSERT_TRUE(lobby::isOpen());
        tapLobby("invite");
        advance(1);
        ASSERT_TRUE(list::isOpen());
    }
    void tapLobby(const char* path) {
        // tap() returns the node that took the touch, so a null result means that nothing answered
        // at that place.
        ASSERT_TRUE(ui::testing::tap(*kit::need(lobby::state().widget, path))) << path;
        frames(1);
    }
    // Slots can be empty, and those are left out. With no list standing the result is empty too,
    // which lets a test call this after the close. The vector is a snapshot: call again after
    // scrolling, since more rows may have been built.
    static std::vector<NodePtr> rows() {
        std::vector<NodePtr> out;
        if (!list::state().list) return out;
        for (const NodePtr& row : list::state().list->slots) {
            if (row) out.push_back(row);
        }
        return out;
    }
    static std::string text(const NodePtr& row, const char* name) {
        const ui::WidgetPtr child = scene::tool::findChild(row, name);
        return child ? child->text() : "<none>";
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const NodePtr& row : rows()) out.push_back(text(row, "Label_name"));
        return out;
    }
    // Gives each request as its name and parameters, for example "getSimpleUserInfo [88]", and
    // empties the host's record, so the next call starts from nothing. Picture requests are
    // skipped because they depend on the heads shown and not on what the test is about.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            const std::string name = envelope.value("functionName", "");
            if (name == "getImageFileList" || name == "getPhotoFileList") continue;
            out.push_back(name + " " + envelope.value("parameters", Json::array()).dump());
        }
        host().sent.clear();
        return out;
    }
};

TEST_F(inviteFriend_list, aRowShowsTheEntryAsTheServerSentIt) {
    data().friendList[1] = {{"charId", 1}, {"charName", "<b>甲</b>"}, {"activeExp", 0},
                            {"dear", 12}, {"isLogin", false}, {"pvpExp", 150}};
    // Nothing but the id and a name that is not a text: online, level 1, intimacy "0".
    data().attentionList[2] = {{"charId", 2}, {"charName", 5}, {"activeExp", "many"}};
    data().CharIdToImageFile[1] = {"", 0};  // known to have no picture: the default, at once
    openFromTheHub();
    const std::vector<NodePtr> shown = rows();
    // Two rows are needed before indexing below. The friend is expected first and the followed
    // player second, in the order of the expected array.
    ASSERT_EQ(shown.size(), 2u);
    struct Expect {
        std::string name, lv, dear, state, title;
        bool offlineBg;
    };
    const Expect expected[] = {{"<b>甲</b>", "1", "12", "离线", "老兵", true},
                               {"", "1", "0", "在线", "新兵", false}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const NodePtr& row = shown[i];
        // The name has to come out character for character: the angle brackets of the first entry
        // are text and must not be taken as markup.
        EXPECT_EQ(text(row, "Label_name"), expected[i].name);
        EXPECT_EQ(text(row, "AtlasLabel_lv"), expected[i].lv);
        EXPECT_EQ(text(row, "Label_qinmidu_num"), expected[i].dear);
        const ui::WidgetPtr online = scene::tool::findChild(row, "onlinePanel");
        EXPECT_EQ(text(online, "state"), expected[i].state);
        EXPECT_EQ(scene::tool::findChild(online, "offline_bg")->isVisible(), expected[i].offlineBg);
        EXPECT_EQ(scene::tool::findChild(online, "online_bg")->isVisible(), !expected[i].offlineBg);
        EXPECT_EQ(text(row, "Label_pvp"), expected[i].title);
    }
    // The head: the masked picture, 103 x 103 about the panel's middle.
    const NodePtr panel = scene::tool::findChild(shown[0], "panel");
    ASSERT_FALSE(panel->children().empty());
    const NodePtr head = panel->children().front();
    EXPECT_DOUBLE_EQ(head->position().x, 51.5);
    EXPECT_DOUBLE_EQ(head->position().y, 51.5);
}

TEST_F(inviteFriend_list, noFriendsOutsideARoomIsAnEmptyList) {
    openFromTheHub();
    EXPECT_TRUE(rows().empty());
    // Outside a room there is no owner to add, so opening the list must not ask for a summary
    // either.
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
}

TEST_F(inviteFriend_list, twentyFiveEntriesComeAsPagesOfTenTenAndFiveAsTheyScrollIntoView) {
    friends(15, 100);
    // Fifteen friends and ten followed players make 25 entries, hence pages of 10, 10 and 5. The
    // followed ones share the name "a", which sets them apart from the friends in the check for
    // doubles.
    for (std::int64_t id = 200; id < 210; ++id) data().attentionList[id] = person(id, "a");
    openFromTheHub();
    EXPECT_EQ(rows().size(), 10u);
    support::savePicture(*scene::sceneManager::scene(), "firstPage");
    // The rows below the view are hidden until they come into it.
    EXPECT_FALSE(rows().back()->isVisible());
    std::vector<std::size_t> counts;
    const auto view = list::state().list->obj;
    // Forty drags of 75 move the view by up to 3000, in steps small enough to see each page
    // arrive. A size is noted only when it changes, so a jump from 10 straight to 25 would show as
    // a missing 20.
    for (int step = 0; step < 40; ++step) {
        view->dragBy({0, 75});
        if (counts.empty() || counts.back() != rows().size()) counts.push_back(rows().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{10, 20, 25}));
    std::set<std::string> seen;
    for (const std::string& name : names()) {
        // The followed players are passed over because their common name would look like a repeat
        // on the second insert.
        if (name != "a") {
            EXPECT_TRUE(seen.insert(name).second) << name << " built twice";
        }
    }
    EXPECT_EQ(seen.size(), 15u);

    // Opened again: from the first page.
    lobby::createSubWidget(nullptr);
    advance(1);
    EXPECT_FALSE(list::isOpen());
    tapLobby("invite");
    advance(1);
    EXPECT_EQ(rows().size(), 10u);
    // The counter reads 2 with one page built, so it stands at the page to come, and opening the
    // list again has set it back.
    EXPECT_EQ(list::state().page, 2);
}

// The friends are built at once while the owner's summary is still on its way. The list keeps
// waiting until an answer carries the owner's id, then adds that row at the end and takes the
// loading sign away.
TEST_F(inviteFriend_list, theRoomsOwnerComesLastWhenTheSummaryComes) {
    friends(2);
    openInTheRoom();
    EXPECT_EQ(names(), (std::vector<std::string>{"f100", "f101"})) << "the friends do not wait";
    EXPECT_TRUE(scene::loadingMin::shown());
    EXPECT_EQ(takeSent(), std::vector<std::string>{"getSimpleUserInfo [88]"});
    // Another screen's player passes by.
    deliver("onGetSimpleUserInfo", {1, person(5, "路人"), 0});
    // The answer for id 5 does not match the awaited 88, so it neither adds a row nor ends the
    // wait.
    EXPECT_EQ(names().size(), 2u);
    deliver("onGetSimpleUserInfo", {1, person(kOwner, "房主"), 40});
    EXPECT_EQ(names(), (std::vector<std::string>{"f100", "f101", "房主"}));
    // The intimacy is the third parameter of the answer, 40, and not the dear of 3 inside the
    // person's own data.
    EXPECT_EQ(text(rows().back(), "Label_qinmidu_num"), "40");
    EXPECT_FALSE(scene::loadingMin::shown());
}

TEST_F(inviteFriend_list, theOwnerInTheRoomCases) {
    struct Case {
        const char* what;
        std::int64_t owner;
        bool ownerIsFriend;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"the owner is a friend: listed once, nothing asked", kOwner, true, {}},
        {"the own room: the player", 3, false, {"getSimpleUserInfo [3]"}},
    };
    // Makes the player's own id 3, so the second case is a room that the player owns. Its summary
    // is still asked for.
    info().setId(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the friends and the sent messages of the case before
        // must go first, or they would count towards this one.
        data().friendList.clear();
        if (c.ownerIsFriend) data().friendList[c.owner] = person(c.owner, "房主");
        host().sent.clear();
        openInTheRoom(c.owner);
        EXPECT_EQ(takeSent(), c.sent);
        // In the player's own room the request stays unanswered here, so no row is there yet; a
        // friend who owns the room has his one row at once.
        EXPECT_EQ(names().size(), c.ownerIsFriend ? 1u : 0u);
        // Closes the lobby and goes back to the hub, so the next case enters its room from the
        // same starting point.
        lobby::exit();
        openHub();
    }
}

TEST_F(inviteFriend_list, aRefusedOwnerLeavesTheFriendsAndALateSummaryFindsNoList) {
    friends(3);
    openInTheRoom();
    // A first parameter of 0 is a refusal and brings no person with it. The list has to end its
    // wait on it, or the later summary would still add a row.
    deliver("onGetSimpleUserInfo", {0});
    frames(1);
    EXPECT_EQ(alertText(), "玩家不存在");
    EXPECT_EQ(names(), (std::vector<std::string>{"f100", "f101", "f102"}));
    deliver("onGetSimpleUserInfo", {1, person(kOwner, "房主"), 0});
    EXPECT_EQ(names().size(), 3u) << "the refusal ended the wait";

    // Asked again, then closed before the answer: the answer builds nothing.
    list::exit();
    lobby::createSubWidget(nullptr);
    advance(1);
    tapLobby("invite");
    advance(1);
    // Closing the list must also drop its wait, since the answer below carries the right id and
    // would otherwise build a row into a list that is gone.
    list::exit();
    deliver("onGetSimpleUserInfo", {1, person(kOwner, "房主"), 0});
    EXPECT_FALSE(list::isOpen());
    EXPECT_TRUE(rows().empty());
}

TEST_F(inviteFriend_list, theRoomsTickerLeavesTheLobbysTitleBarAndComesBackWhenItCloses) {
    // The room's pane takes the room's top band for the lobby's own title bar.
    friends(1);
    openInTheRoom();
    ASSERT_TRUE(scene::announce::isOpen());
    const ui::WidgetPtr ticker = scene::announce::widget().at("announce")->obj;
    // Measured anew on each call because the ticker moves. Heights grow upwards, so the y of the
    // bounds is the lower edge, and a value at or over the screen's height means that the whole
    // ticker is out of sight.
    const auto bottom = [&] {
        return platform::engine::mapBounds(ticker->worldTransform(), ticker->contentSize()).y;
    };
    const double screenTop = globals::state().Screen.height;
    EXPECT_GE(bottom(), screenTop) << "above the screen while the lobby stands";
    list::exit();
    scene::chat::exitCoupe();
    advance(0.4);
    EXPECT_LT(bottom(), screenTop) << "back over the room";
}

TEST_F(inviteFriend_list, aRowTapHasTheLobbyInviteAndTheConfirmationClosesTheList) {
    friends(1, 7);
    openFromTheHub();
    // Throws away whatever opening the list has sent, leaving just the invitations to compare.
    takeSent();
    const NodePtr row = rows().front();
    // The second tap shows that the list stays open and usable after the first: it does not close
    // on its own sending, only once the server's confirmation is delivered.
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(ui::testing::tap(*row));
        frames(1);
    }
    // The parameters are the quest 1, the friend's id 7, team 8's four badge places and the role
    // 501.
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"inviteCoupePve [1,7,[11,12,0,0],501]",
                                                    "inviteCoupePve [1,7,[11,12,0,0],501]"}));
    deliver("onInviteCoupePveSucceed");
    advance(1);
    EXPECT_FALSE(list::isOpen());
    EXPECT_TRUE(lobby::state().this_->isVisible());
    EXPECT_TRUE(scene::inviteAlert::isOpen());
    EXPECT_EQ(scene::inviteAlert::state().showtype, scene::inviteAlert::kWaiting);
    EXPECT_TRUE(lobby::state().isCoupe);
}

TEST_F(inviteFriend_list, theBackKeyReachesTheListAboveTheLobby) {
    openFromTheHub();
    scene::backList::goBackScene();
    advance(1);
    EXPECT_FALSE(list::isOpen());
    ASSERT_TRUE(lobby::isOpen());
    EXPECT_TRUE(lobby::state().this_->isVisible());
    // The lobby must have let go of the closed list; a child left in the slot would still count as
    // open on top of it.
    EXPECT_EQ(lobby::state().slot.child, nullptr);
    // The next back is the lobby's own.
    scene::backList::goBackScene();
    advance(1);
    EXPECT_FALSE(lobby::isOpen());
}

TEST_F(inviteFriend_list, theLobbysCloseClosesTheListWithItsBackAction) {
    openFromTheHub();
    const std::size_t withList = scene::backList::_list().size();
    lobby::exit();
    EXPECT_FALSE(list::isOpen());
    // Two back actions go, the list's and the lobby's own. If one stayed behind, a later back key
    // would act on a screen that is already closed.
    EXPECT_EQ(scene::backList::_list().size(), withList - 2);
    logic::event::pushEvent("ON_INVITE_SUCCEED");  // nothing left to close
    EXPECT_FALSE(lobby::isOpen());
}

TEST_F(inviteFriend_list, aHeadOpensThePlayersCard) {
    friends(1, 7);
    openFromTheHub();
    const NodePtr panel = scene::tool::findChild(rows().front(), "panel");
    EXPECT_EQ(ui::testing::tap(*panel), panel.get()) << "nothing covers the first head";
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    // The card gets just the id and a flag that it still has to fetch the summary, so the list
    // does not hand over its own entry.
    EXPECT_EQ(scene::roleinfo2::state().data,
              (Json{{"masterId", 7}, {"needGetSimpleUserInfo", true}}));
}

}  // namespace

// ---- Over loopback: the stand-in game server answers for the owner and the invitation --------

namespace {

// Runs the same helpers against a real connection: requests leave through the Linux backend, and
// the answers set on the server come back as messages, so nothing is passed to deliver() by hand
// once the room is opened with answerRoom false.
class inviteFriend_endToEnd : public inviteFriend_list {
public:
    void SetUp() override {
        inviteFriend_list::SetUp();
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        // Waits for the connection, because a request sent before it stands could not reach the
        // server.
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    static Json reply(const std::string& name, Json parameters) {
        return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    // As a member it exists before SetUp() runs, so its port is known when the client connects,
    // and it outlives the test body.
    support::GameServerStandIn server;
};

TEST_F(inviteFriend_endToEnd, aStrangerOwnersRowInvitesAndTheListGivesWayToTheWaitingPopup) {
    // Both answers are set before the room opens, since the first request already goes out during
    // the opening.
    server.answer("getSimpleUserInfo",
                  {reply("onGetSimpleUserInfo", Json::array({1, person(kOwner, "房主"), 5}))});
    server.answer("inviteCoupePve", {reply("onInviteCoupePveSucceed", Json::array())});
    openInTheRoom(kOwner, false);  // the server answers the room's summary too
    // No friends are set, so the single row awaited here can only be the owner's, built from the
    // answer that came over the connection.
    ASSERT_TRUE(support::pumpUntil([] { return names().size() == 1; }));
    EXPECT_EQ(names(), std::vector<std::string>{"房主"});
    EXPECT_TRUE(server.hasReceived("getSimpleUserInfo"));
    ASSERT_TRUE(ui::testing::tap(*rows().front()));
    ASSERT_TRUE(support::pumpUntil(
        [] { return !list::isOpen() && scene::inviteAlert::isOpen(); }));
    EXPECT_TRUE(server.hasReceived("inviteCoupePve"));
    EXPECT_EQ(scene::inviteAlert::state().coupeInvite.value("charName", Json()), "房主");
    advance(3.2);
    // After 3.2 s more than 2 must be gone from the countdown. The slack keeps the check from
    // hanging on the exact moment the popup opened.
    EXPECT_LT(scene::inviteAlert::state().time, scene::inviteAlert::kCountdownSeconds - 2);
    EXPECT_TRUE(lobby::state().isCoupe);
}

}  // namespace
