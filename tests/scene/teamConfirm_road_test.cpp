// The team road over loopback against the stand-in's account book: the test account's roles and
// teams come from the book, the point list opens the confirmation in the hub, an edit on the
// shown page and `begin` send the main team, the edited team and the start, and the book's stored
// team comes back as the page's record.
#include <gtest/gtest.h>

#include "handler/all.h"
#include "logic/interface.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/adjutant_select.h"
#include "scene/battleChapter.h"
#include "scene/backList.h"
#include "scene/battlequest.h"
#include "scene/team2.h"
#include "scene/teamGroup2.h"
#include "support/account_book.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "teamConfirmFixture.h"

namespace {

using namespace teamConfirmTest;
namespace bc = scene::battleChapter;
namespace bq = scene::battlequest;

constexpr const char* kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

class teamRoad_loopback : public TeamConfirmFixture {
protected:
    void SetUp() override {
        TeamConfirmFixture::SetUp();
        // The book's badges are of templates 1 to 4, all of which may stand in a team.
        tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::badge::schema()), Json::parse(R"([
                {"id": 1, "growID": "1,1", "badgeType": 1, "img": "1", "quality": 1},
                {"id": 2, "growID": "1,1", "badgeType": 1, "img": "2", "quality": 2},
                {"id": 3, "growID": "1,1", "badgeType": 1, "img": "3", "quality": 3},
                {"id": 4, "growID": "1,1", "badgeType": 1, "img": "4", "quality": 3},
                {"id": 50, "growID": "1,1", "badgeType": 1, "img": "7", "quality": 3}
            ])")));
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        ASSERT_TRUE(platform::host::setCipherKey(kKey));
        book.serve(server, login);
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        // The login's own way (scenes, the other lists) is not what is shown here.
        core::regListner("onLoginSucceed", [this](const std::vector<Json>&) { loggedIn = true; });
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
        core::call(logic::interface::literal::loginWithToken, support::kTestToken);
        ASSERT_TRUE(support::pumpUntil([&] { return loggedIn; }));
        data().RoleList.clear();
        data().BadgeList.clear();
        data().newTeamList.clear();
        for (const auto list : {logic::interface::getRoleList, logic::interface::getBadgeList,
                                logic::interface::getTeamList}) {
            core::call(list);
        }
        // Every badge the book holds for the test account (its team's and the workshop's).
        const std::size_t held = book.accounts().front().badges.size();
        ASSERT_TRUE(support::pumpUntil([held] {
            return data().RoleList.size() == 2 && data().BadgeList.size() == held &&
                   data().newTeamList.contains(8);
        }));
    }
    std::vector<Json> receivedOf(const std::string& name) {
        std::vector<Json> out;
        for (const auto& r : server.received())
            if (r.envelope.value("functionName", "") == name)
                out.push_back(r.envelope.value("parameters", Json::array()));
        return out;
    }
    std::vector<std::string> receivedTeamNames() {
        std::vector<std::string> out;
        for (const auto& r : server.received()) {
            const std::string name = r.envelope.value("functionName", "");
            if (name == "setMainTeamId" || name == "updateTeam" || name == "newPveBattle")
                out.push_back(name);
        }
        return out;
    }
    support::GameServerStandIn server{kKey};
    support::HttpStandIn login;
    support::AccountBook book;
    bool loggedIn = false;
};

TEST_F(teamRoad_loopback, anEditOnTheShownPageGoesToTheBookBeforeTheStart) {
    // The book's test account: teams 1 to 5 and 8, two recruited roles.
    for (std::int64_t n : {1, 2, 3, 4, 5, 8}) EXPECT_TRUE(data().newTeamList.contains(n)) << n;
    EXPECT_EQ(data().newTeamList[1]["badgeList"], (Json{101, 102, 103, 104}));
    data().mainTeamId = 3;
    info().setActive(100);

    // The point list opens the confirmation for point 1 in the hub's sub-screen host.
    bq::setZhuxian(true);
    hub::createSubWidget(hub::widgetModule("battleQuest"));
    advance(1.1);
    bq::onChapter(1);
    advance(1.5);
    ASSERT_TRUE(bc::isOpen());
    const auto point = std::find_if(bc::state().btnList.begin(), bc::state().btnList.end(),
                                    [](const bc::Entry& e) { return e.data.id() == 1; });
    ASSERT_NE(point, bc::state().btnList.end());
    ASSERT_TRUE(ui::testing::tap(*point->obj));
    ASSERT_TRUE(support::pumpUntil([] { return team::isOpen(); }));
    advance(0.6);
    EXPECT_EQ(team::state().questId, 1);
    EXPECT_EQ(team::state().currentTeam, 3);

    // Slot 2 of team 3 takes badge 104, and blessing slot 1 the role of slot 2 (they swap).
    ASSERT_TRUE(ui::testing::tap(*slot(3, 2)));
    advance(0.6);
    choose(104);
    team::createSubWidget(nullptr);
    advance(1.5);
    team::onChange1();
    advance(0.6);
    logic::event::pushEvent("UPDATE_LEADER_OF_CURRENT_PAGE", {data().RoleList[7002]});
    team::createSubWidget(nullptr);
    advance(1.5);
    EXPECT_TRUE(slot(3, 2, "head")->isVisible());
    support::savePicture(*scene::sceneManager::scene(), "edited");

    // The start's answer carries the battle's record (the battle itself is not started here).
    Json start;
    core::regListner("onNewPveBattleSucceed", [&start](const std::vector<Json>& args) {
        if (!args.empty()) start = args[0];
    });
    ASSERT_TRUE(ui::testing::tap(*at("bottom_bar/begin")));
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("newPveBattle"); }));
    EXPECT_EQ(receivedTeamNames(),
              (std::vector<std::string>{"setMainTeamId", "updateTeam", "newPveBattle"}));
    EXPECT_EQ(receivedOf("setMainTeamId"), (std::vector<Json>{Json::array({3})}));
    EXPECT_EQ(receivedOf("updateTeam"),
              (std::vector<Json>{Json::array({3, {103, 104, 0, 0}, {7002, 7001}})}));
    EXPECT_EQ(receivedOf("newPveBattle"), (std::vector<Json>{Json::array({1, 3})}));

    // The book stored the team and its answer is the page's record now.
    ASSERT_TRUE(support::pumpUntil([&] {
        const auto accounts = book.accounts();
        return accounts.front().teams["3"]["badgeList"] == Json{103, 104, 0, 0};
    }));
    ASSERT_TRUE(support::pumpUntil(
        [] { return data().newTeamList[3].value("stoneList", Json()).is_array(); }));
    EXPECT_EQ(data().newTeamList[3]["roleList"], (Json{7002, 7001}));
    EXPECT_EQ(book.accounts().front().character->value("mainTeamId", 0), 3);

    // Side 1 of the battle: the edited team's badges in slot order, the picked role first.
    ASSERT_TRUE(support::pumpUntil([&] { return start.is_object(); }));
    std::vector<Json> tids;
    for (const Json& badge : start["badge"]) tids.push_back(badge.is_null() ? Json() : badge["tid"]);
    EXPECT_EQ(tids, (std::vector<Json>{3, 4, nullptr, nullptr}));
    ASSERT_EQ(start["roleList"].size(), 2u);
    EXPECT_EQ(start["roleList"][0]["charId"], 7002);
    EXPECT_EQ(start["roleList"][1]["charId"], 7001);
}

TEST_F(teamRoad_loopback, theEditorsSaveReachesTheBookAndTheConfirmationShowsIt) {
    namespace editor = scene::teamGroup2;
    data().mainTeamId = 3;
    info().setActive(100);
    // The hub's team button, then "队伍编辑": the editor on the main team's page.
    ASSERT_TRUE(ui::testing::tap(*hub::state().bottomWidget.at("bottom_panel/team_btn")->obj));
    advance(1.5);
    ASSERT_TRUE(scene::team2::isOpen());
    ASSERT_TRUE(ui::testing::tap(*scene::team2::state().btnList.at(0).obj));
    advance(1.5);
    ASSERT_TRUE(editor::isOpen());
    ASSERT_EQ(editor::state().currentTeam, 3);
    // Slot 2's background: the picker, and a badge not in the team.
    const auto slotOf = [](int k) {
        return std::dynamic_pointer_cast<ui::Widget>(
            editor::state().pageList[3].team_list->childByName("charBg_" + std::to_string(k)));
    };
    ASSERT_TRUE(ui::testing::tap(*slotOf(2)));
    advance(0.6);
    logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {data().BadgeList.at(104)});
    editor::createSubWidget(nullptr);
    advance(1);
    // change_1, and a role: the one of slot 2, so the two swap.
    ASSERT_TRUE(ui::testing::tap(*editor::state().widget.at("leader_panel/bottom/change_1")->obj));
    advance(0.6);
    logic::event::pushEvent("UPDATE_LEADER_OF_CURRENT_PAGE", {data().RoleList.at(7002)});
    editor::createSubWidget(nullptr);
    advance(1);
    support::savePicture(*scene::sceneManager::scene(), "editorAfterTheEdit");
    // Back: the main team, then the edited team; the book's answer becomes the record.
    scene::backList::goBackScene();
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("updateTeam"); }));
    EXPECT_EQ(receivedTeamNames(), (std::vector<std::string>{"setMainTeamId", "updateTeam"}));
    EXPECT_EQ(receivedOf("updateTeam"),
              (std::vector<Json>{Json::array({3, {103, 104, 0, 0}, {7002, 7001}})}));
    ASSERT_TRUE(support::pumpUntil(
        [] { return data().newTeamList[3].value("stoneList", Json()).is_array(); }));
    EXPECT_EQ(data().newTeamList[3]["badgeList"], (Json{103, 104, 0, 0}));
    advance(1.5);

    // The point list opens the confirmation on the same page, showing the edit.
    hub::createSubWidget(hub::widgetModule("battleQuest"));
    advance(1.1);
    bq::setZhuxian(true);
    bq::onChapter(1);
    advance(1.5);
    ASSERT_TRUE(bc::isOpen());
    const auto point = std::find_if(bc::state().btnList.begin(), bc::state().btnList.end(),
                                    [](const bc::Entry& e) { return e.data.id() == 1; });
    ASSERT_NE(point, bc::state().btnList.end());
    ASSERT_TRUE(ui::testing::tap(*point->obj));
    ASSERT_TRUE(support::pumpUntil([] { return team::isOpen(); }));
    advance(0.6);
    ASSERT_EQ(team::state().currentTeam, 3);
    EXPECT_TRUE(slot(3, 2, "head")->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(slot(3, 2, "head"))->texture(),
              "Image/icon_npc_4.png");
    EXPECT_TRUE(at("team_container/page_tmp/head_1")->isVisible());
    const std::size_t before = server.received().size();
    ASSERT_TRUE(ui::testing::tap(*at("bottom_bar/begin")));
    ASSERT_TRUE(support::pumpUntil([&] { return receivedOf("newPveBattle").size() == 1; }));
    std::vector<std::string> after;
    const auto all = server.received();
    for (std::size_t i = before; i < all.size(); ++i) {
        const std::string name = all[i].envelope.value("functionName", "");
        if (name == "setMainTeamId" || name == "updateTeam" || name == "newPveBattle")
            after.push_back(name + " " + all[i].envelope.value("parameters", Json()).dump());
    }
    EXPECT_EQ(after, (std::vector<std::string>{"setMainTeamId [3]", "newPveBattle [1,3]"}));
}

TEST_F(teamRoad_loopback, theBookRefusesATeamOfBadgesOrRolesTheAccountDoesNotHold) {
    struct Case {
        const char* what;
        Json params;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"held badges and roles", Json::array({2, {104, 103, 0, 0}, {7002, 0}}), true},
        {"a badge not held", Json::array({2, {999, 0, 0, 0}, {0, 0}}), false},
        {"the same badge twice", Json::array({2, {101, 101, 0, 0}, {0, 0}}), false},
        {"a role not recruited", Json::array({2, {101, 0, 0, 0}, {77, 0}}), false},
        {"three slots", Json::array({2, {101, 0, 0}, {0, 0}}), false},
        {"team 6", Json::array({6, {101, 0, 0, 0}, {0, 0}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Json before = book.accounts().front().teams;
        bool answered = false;
        core::regListner("onUpdateTeamSucceed",
                         [&answered](const std::vector<Json>&) { answered = true; });
        core::regListner("onUpdateTeamFailed",
                         [&answered](const std::vector<Json>&) { answered = true; });
        core::call(logic::interface::literal::updateTeam, c.params[0], c.params[1], c.params[2]);
        ASSERT_TRUE(support::pumpUntil([&] { return answered; }));
        const Json after = book.accounts().front().teams;
        EXPECT_EQ(after != before, c.stored);
    }
}

}  // namespace
