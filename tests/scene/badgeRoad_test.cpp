// The badge road over loopback through the account book: logged in with the test account, from
// the hub's team button through the team hub's second button to the workshop, a team badge
// strengthened with two materials, the celebration and the detail page played, and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/globals.h"
#include "common/template/gamedata.h"
#include "scene/guide/core.h"
#include "handler/all.h"
#include "hubFixture.h"
#include "common/template/countLv.h"
#include "logic/interface.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/badgeStreng.h"
#include "scene/badge_info.h"
#include "scene/effectPanel.h"
#include "scene/kit.h"
#include "scene/team2.h"
#include "support/account_book.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/pictures.h"
#include "support/screen.h"
#include "support/pump.h"

namespace {

using namespace hubTest;
namespace team = scene::team2;
namespace streng = scene::badgeStreng;
namespace grid = scene::badgeList;

constexpr const char* kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// The test account's team badge (template 1) and its two strengthening materials.
constexpr std::int64_t kMain = 101;
constexpr std::int64_t kMaterials[] = {105, 106};

class badgeRoad_endToEnd : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        // The book counts the experience from the packaged table, so the client reads it too.
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        installSteps(Json::array());  // no guide overlay over the controls
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        ASSERT_TRUE(platform::host::setCipherKey(kKey));
        book.serve(server, login);
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        core::regListner("onLoginSucceed", [this](const std::vector<Json>&) { loggedIn = true; });
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
        core::call(logic::interface::literal::loginWithToken, support::kTestToken);
        ASSERT_TRUE(support::pumpUntil([&] { return loggedIn; }));
        info().setGold(1000000);  // the workshop's gold check is not the road shown here
        // The guided strengthening is behind this player; a free choice of badges is allowed.
        guide::core::onGetGuideFinishList(Json::array({support::kTutorialBattleFinished, 10002}));
    }
    std::int64_t testAccount() const {
        for (const auto& account : book.accounts())
            if (account.token == support::kTestToken) return account.accId;
        return 0;
    }
    static std::int64_t levelOf(std::int64_t id) {
        const Json& record = data().BadgeList.at(id);
        return logic::countLv::getBadgeLv(record.value("tid", 0), record.value("exp", 0),
                                          record.value("breakTime", Json()),
                                          record.value("limitBreak", Json()))
            .lv;
    }
    // The grid's cell showing the badge while it is on screen.
    static ui::WidgetPtr cellOf(std::int64_t id) {
        const scene::badgeMarks::Marks* marks = scene::badgeMarks::find(id);
        if (!marks || !grid::state().grid.scroll) return nullptr;
        const auto entry = grid::state().grid.scroll->entry(static_cast<int>(marks->handleId));
        return entry ? entry->obj : nullptr;
    }
    // A touch on the part of the widget that shows: false when no part of it takes the touch.
    static bool tapWhereShown(ui::Widget& widget) {
        const platform::engine::Rect box = widget.worldBounds();
        for (const double fy : {0.5, 0.25, 0.75, 0.1, 0.9}) {
            for (const double fx : {0.5, 0.25, 0.75, 0.1, 0.9}) {
                const platform::engine::Vec2 at{box.x + box.width * fx, box.y + box.height * fy};
                if (ui::hitTest(at) != &widget) continue;
                ui::testing::press(at);
                ui::testing::release(at);
                return true;
            }
        }
        return false;
    }
    void tapAnywhere() {
        ui::testing::press(platform::engine::Vec2{320, 480});
        ui::testing::release();
        advance(0.1);
    }
    support::GameServerStandIn server{kKey};
    support::HttpStandIn login;
    support::AccountBook book;
    bool loggedIn = false;
};

TEST_F(badgeRoad_endToEnd, fromTheTeamHubAStrengtheningClimbsAndTakesTheMaterials) {
    core::call(logic::interface::getBadgeList);
    ASSERT_TRUE(support::pumpUntil([] { return data().BadgeList.count(kMaterials[1]) > 0; }));
    const std::size_t owned = data().BadgeList.size();
    const std::int64_t before = levelOf(kMain);

    openHub();
    ASSERT_TRUE(ui::testing::tap(*hub::state().bottomWidget.at("bottom_panel/team_btn")->obj));
    advance(1.5);
    ASSERT_TRUE(team::isOpen());
    int& step202 = counter("CLICK_OPEN_FUNCTION_202");
    const ui::WidgetPtr second = team::state().btnList.at(1).obj;
    ASSERT_TRUE(second);
    ASSERT_TRUE(ui::testing::tap(*second));
    EXPECT_EQ(step202, 1);
    advance(1.5);
    ASSERT_TRUE(streng::isOpen());
    const ui::WidgetPtr strengTab = scene::kit::findDescendant(hub::state().this_, "btn_streng");
    ASSERT_TRUE(strengTab);
    EXPECT_TRUE(strengTab->isFocused());

    for (const std::int64_t id : {kMain, kMaterials[0], kMaterials[1]}) {
        const ui::WidgetPtr shown = cellOf(id);
        ASSERT_TRUE(shown) << "badge " << id << " has no cell on screen";
        ASSERT_TRUE(tapWhereShown(*shown)) << "badge " << id << "'s cell is covered";
        advance(0.2);
    }
    ASSERT_EQ(streng::slotIds(), (std::vector<std::int64_t>{kMain, 105, 106}));
    const ui::WidgetPtr start = scene::kit::need(streng::state().widget, "info_streng/btn");
    ASSERT_TRUE(start);
    ASSERT_TRUE(tapWhereShown(*start)) << "the start button is covered";
    advance(0.6);
    // Any question before the request (a valuable material) is confirmed.
    for (int i = 0; i < 10 && scene::alert::box(); ++i) {
        scene::alert::onOk();
        advance(0.6);
    }
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("strengthBadge"); }));
    Json sentParams;
    for (const auto& message : server.received()) {
        if (message.envelope.value("functionName", "") == "strengthBadge")
            sentParams = message.envelope.value("parameters", Json());
    }
    EXPECT_EQ(sentParams, Json::array({kMain, Json::array({105, 106})}));

    ASSERT_TRUE(support::pumpUntil([] { return scene::effectPanel::layer() != nullptr; }));
    for (int i = 0; i < 600 && !scene::effectPanel::tapGateOpen(); ++i) advance(1.0 / 60);
    tapAnywhere();
    for (int i = 0; i < 600 && !scene::badge_info::isOpen(); ++i) advance(1.0 / 30);
    ASSERT_TRUE(scene::badge_info::isOpen());
    const scene::badge_info::PageInfo& shown = scene::badge_info::state().shown;
    EXPECT_TRUE(shown.needPlayStrengEffect);
    EXPECT_EQ(shown.oldBadgeExp, 0);
    // Two materials of another element: 2 x the template's 2000.
    EXPECT_EQ(shown.badgeExp, 4000);
    advance(3.0);
    support::savePicture(*scene::sceneManager::scene(), "page");
    // Taps on the page's catcher: one ends a climb still running, the next closes the page.
    for (int taps = 0; taps < 3 && scene::badge_info::isOpen(); ++taps) {
        for (int i = 0; i < 600 && !scene::effectPanel::tapGateOpen(); ++i) advance(1.0 / 60);
        tapAnywhere();
        for (int i = 0; i < 90 && scene::badge_info::isOpen(); ++i) advance(1.0 / 30);
    }
    ASSERT_FALSE(scene::badge_info::isOpen());
    advance(0.5);

    const std::int64_t after = levelOf(kMain);
    EXPECT_GT(after, before);
    EXPECT_EQ(data().BadgeList.size(), owned - 2);
    for (const std::int64_t id : kMaterials) {
        EXPECT_FALSE(data().BadgeList.count(id)) << id;
        EXPECT_EQ(std::count(grid::state().grid.list.begin(), grid::state().grid.list.end(), id), 0) << id;
    }
    const auto account = book.byAccId(testAccount());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->badges.size(), owned - 2);
    support::savePicture(*scene::sceneManager::scene(), "workshop");

    // Back by the back key (the heights test below taps the back button).
    scene::backList::goBackScene();
    advance(1.5);
    EXPECT_FALSE(streng::isOpen());
    EXPECT_TRUE(team::isOpen());
    EXPECT_TRUE(team::state().this_->isVisible());
}

}  // namespace

// The workshop's grid on a short phone's height, the real screen's and a tall phone's: its start
// and sort buttons stand above the grown list and take a touch at their centres, and every cell on
// screen takes one too.
class badgeRoad_heights : public badgeRoad_endToEnd, public ::testing::WithParamInterface<double> {
protected:
    // The workshop from the team hub on a screen of this height.
    void openWorkshop(double height) {
        support::useScreen(height);
        core::call(logic::interface::getBadgeList);
        ASSERT_TRUE(support::pumpUntil([] { return data().BadgeList.count(kMaterials[1]) > 0; }));
        openHub();
        ASSERT_TRUE(ui::testing::tap(*hub::state().bottomWidget.at("bottom_panel/team_btn")->obj));
        advance(1.5);
        ASSERT_TRUE(team::isOpen());
        ASSERT_TRUE(ui::testing::tap(*team::state().btnList.at(1).obj));
        advance(1.5);
    }
    static bool takesItsCentre(const ui::WidgetPtr& widget) {
        const platform::engine::Rect box = widget->worldBounds();
        return ui::hitTest({box.x + box.width / 2, box.y + box.height / 2}) == widget.get();
    }
};

TEST_P(badgeRoad_heights, theGridsButtonsStandAboveItsList) {
    const double height = GetParam();
    openWorkshop(height);
    ASSERT_TRUE(streng::isOpen());

    const ui::WidgetPtr list = scene::kit::need(grid::state().grid.widget, "scroll");
    ASSERT_TRUE(list);
    const platform::engine::Rect shown = list->worldBounds();
    for (const char* path : {"badgelist_bg/btn", "sort_btn"}) {
        const ui::WidgetPtr button = scene::kit::need(grid::state().grid.widget, path);
        ASSERT_TRUE(button) << path;
        EXPECT_TRUE(takesItsCentre(button)) << path << " is covered";
        EXPECT_GE(button->worldBounds().y, shown.y + shown.height) << path << " lies over the list";
        EXPECT_LE(button->worldBounds().y + button->worldBounds().height, height) << path;
    }
    int cells = 0;
    for (const auto& [handle, entry] : grid::state().grid.scroll->records) {
        if (!entry || !entry->obj) continue;
        const platform::engine::Rect box = entry->obj->worldBounds();
        if (box.y < shown.y || box.y + box.height > shown.y + shown.height) continue;
        ++cells;
        EXPECT_TRUE(takesItsCentre(entry->obj)) << "cell " << handle << " is covered";
    }
    EXPECT_GT(cells, 0);
}

// The grid's root is no taller than the panel it shows, so the workshop's title bar above the
// panel and its start below it take their touches; the back button closes the workshop. The bar
// keeps to the top and the background fills the workshop, however tall the screen.
TEST_P(badgeRoad_heights, theWorkshopsTitleBarAndStartStandClearOfTheGridAndTheTabBar) {
    const double height = GetParam();
    openWorkshop(height);
    ASSERT_TRUE(streng::isOpen());

    const ui::WidgetPtr root = std::dynamic_pointer_cast<ui::Widget>(grid::state().grid.this_);
    const ui::WidgetPtr panel = scene::kit::need(grid::state().grid.widget, "badgelist_bg");
    ASSERT_TRUE(root && panel);
    EXPECT_DOUBLE_EQ(root->worldBounds().y, panel->worldBounds().y);
    EXPECT_DOUBLE_EQ(root->worldBounds().height, panel->worldBounds().height);
    // The bar stays at the top of the screen, however tall.
    const ui::WidgetPtr bar = scene::kit::need(streng::state().widget, "top");
    ASSERT_TRUE(bar);
    EXPECT_GE(bar->worldBounds().y, root->worldBounds().y + root->worldBounds().height);
    EXPECT_LE(bar->worldBounds().y + bar->worldBounds().height, height);
    // Its background fills the grown workshop.
    const ui::WidgetPtr workshop = std::dynamic_pointer_cast<ui::Widget>(streng::state().this_);
    const ui::WidgetPtr back = scene::kit::need(streng::state().widget, "back");
    ASSERT_TRUE(workshop && back);
    EXPECT_DOUBLE_EQ(back->worldBounds().y, workshop->worldBounds().y);
    EXPECT_DOUBLE_EQ(back->worldBounds().height, workshop->worldBounds().height);
    for (const char* path : {"top/back_btn", "top/guide", "info_streng/btn"}) {
        const ui::WidgetPtr control = scene::kit::need(streng::state().widget, path);
        ASSERT_TRUE(control) << path;
        EXPECT_TRUE(takesItsCentre(control)) << path << " is covered";
    }

    EXPECT_TRUE(ui::testing::tap(*scene::kit::need(streng::state().widget, "top/back_btn")));
    advance(1.5);
    EXPECT_FALSE(streng::isOpen());
    EXPECT_TRUE(team::isOpen());
}

INSTANTIATE_TEST_SUITE_P(screenHeights, badgeRoad_heights,
                         ::testing::Values(960.0, 1136.0, 1312.0));

