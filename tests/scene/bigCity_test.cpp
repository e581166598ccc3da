// The city: its buildings and their steps, the market count, hosting the room directory and the
// recruit hall, and what it leaves behind when it closes.
#include "scene/bigCity.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scene/guide/openFunction.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/arena.h"
#include "scene/badgeCreate.h"
#include "scene/club.h"
#include "scene/equipComposeList.h"
#include "scene/godBuilding.h"
#include "scene/loadingMin.h"
#include "scene/random.h"
#include "scene/subScreenStub.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace city = scene::bigCity;

class CityFixture : public HubCounters {
protected:
    // The step row and the active value are set before the hub opens, and the city is then created
    // as the hub's sub-widget. The ASSERT at the end leaves only this helper, so a test goes on
    // after a failed opening.
    void openCity(bool clubOpen = true) {
        if (clubOpen) installSteps(Json::array({openStep(city::kClubClubBtn)}));
        info().setActiveExp(0);  // a player the step's level condition can read
        openHub();
        hub::createSubWidget(hub::widgetModule("bigCity"));
        advance(0.5);
        ASSERT_TRUE(city::isOpen());
    }
    static ui::WidgetPtr at(const std::string& path) { return city::state().widget.at(path)->obj; }
    static ui::WidgetPtr building(const char* name) {
        return at(std::string("city_layout/") + name);
    }
    static std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : platform::host::fakeBackend().sent) out.push_back(message.text);
        return out;
    }
    // False as soon as one of the five buildings refuses touches. A test expecting false therefore
    // shows that at least one is blocked, while true means that all five take them.
    static bool buildingsTakeTouches() {
        for (const char* name : {"club_btn", "divine_house", "theater", "market", "god_building"})
            if (!building(name)->isTouchEnabled()) return false;
        return true;
    }
};

class bigCity_buildings : public CityFixture {};

TEST_F(bigCity_buildings, eachBuildingPushesItsStepAndOpensItsFeature) {
    struct Case {
        const char* building;
        int step;
        // A function and not a pointer, so the module is looked up after the case's own restart.
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        scene::sceneManager::SubWidgetModule* (*opened)();
    };
    const Case cases[] = {
        {"divine_house", city::kLotteryRandomBtn,
         [] { return &scene::subScreenStub::module("scene/random"); }},
        {"theater", city::kEquipSynthesisHcjBtn,
         [] { return &scene::equipComposeList::subWidget(); }},
        {"market", city::kBadgeCreateSchoolBtn, [] { return &scene::badgeCreate::subWidget(); }},
        {"god_building", city::kArenaArenaBtn, [] { return &scene::arena::subWidget(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        // Starting over for each building keeps the click count at 1 and ties the open sub-widget
        // to this tap, not to the building before.
        restart();
        openCity(false);  // an open step's guide overlay would take the touch
        // Held by reference before the tap, so the check below reads the value the tap leaves.
        int& clicks = counter("CLICK_OPEN_FUNCTION_" + std::to_string(c.step));
        ASSERT_TRUE(ui::testing::tap(*building(c.building)));
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(hub::state().subWidget, c.opened());
    }
    // Relies on god_building being the last case: the hub still shows the arena when the loop
    // ends.
    EXPECT_TRUE(hub::state().widget.at("bg_pvp")->obj->isVisible()) << "the arena's background";
}

TEST_F(bigCity_buildings, theDirectoryBuildingWaitsForItsStep) {
    openCity(false);  // no step row: the building never becomes usable
    int& clicks = counter("CLICK_OPEN_FUNCTION_803");
    // The tap lands and is counted even without the step, yet no request goes out.
    ASSERT_TRUE(ui::testing::tap(*building("club_btn")));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sent().empty());

    restart();
    openCity();
    // Page and type get different numbers so that their order in the request shows: type 2 comes
    // first, page 3 second.
    scene::club::state().requestPage = 3;
    scene::club::state().clubType = 2;
    ASSERT_TRUE(ui::testing::tap(*building("club_btn")));  // through the step's guide overlay
    // Stops here when nothing was sent, since back() on an empty vector is undefined.
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back(), R"({"functionName":"getRoomList","parameters":[2,3]})");
    EXPECT_EQ(scene::club::state().clubPageStart, 3);
    EXPECT_TRUE(scene::loadingMin::shown());
}

TEST_F(bigCity_buildings, theMarketCountsTheBadgesTheCrystalsMake) {
    // The four rows together give 2, while the row {30, 4} left alone further down gives nothing
    // and hides the number.
    logic::userdata::data().FragmentList = {{10, 25}, {30, 4}, {11, 50}, {999, 90}};
    openCity();
    EXPECT_TRUE(at("city_layout/market/num_bg")->isVisible());
    EXPECT_EQ(at("city_layout/market/num_bg/num_atlas")->text(), "2");
    EXPECT_FALSE(bottom("bottom_panel/comm_btn/num_bg")->isVisible()) << "the market shows it";
    logic::userdata::data().FragmentList = {{30, 4}};
    // The open city learns of the replaced list through this event; the data was assigned
    // directly.
    logic::event::pushEvent("REFRESH_FRAGMENT_NUM");
    EXPECT_FALSE(at("city_layout/market/num_bg")->isVisible());
    support::savePicture(*scene::sceneManager::scene(), "city");
}

class bigCity_hosting : public CityFixture {};

TEST_F(bigCity_hosting, theRoomListHostsTheDirectoryOnceAndAddsPages) {
    openCity();
    scene::club::state().clubType = 2;  // no live section: each page is added at once
    city::onGetRoomList(Json::array({Json{{"id", 1}}}));
    EXPECT_EQ(city::state().slot.child, &scene::club::subWidget());
    EXPECT_FALSE(buildingsTakeTouches());
    // The node is kept so that the second list can be shown to reach the same directory. A rebuilt
    // one would have another address, though the slot's child would look the same.
    const platform::engine::NodePtr directory = scene::club::state().this_;
    ASSERT_TRUE(directory);
    city::onGetRoomList(Json::array({Json{{"id", 2}}}));
    EXPECT_EQ(scene::club::state().this_, directory) << "hosted once";
    // The ids of both lists are gathered here, so the second page is added to the first and does
    // not replace it.
    EXPECT_EQ(scene::club::state().hash, (std::set<std::int64_t>{1, 2}));
    scene::club::state().clubType = 1;
    scene::club::state().needGetPlayList = true;
    // Counted just before the call, so the one extra request belongs to this list. With type 1 and
    // the flag set, the list asks once and clears the flag.
    const std::size_t asked = platform::host::fakeBackend().httpRequests.size();
    city::onGetRoomList(Json::array({Json{{"id", 3}}}));
    EXPECT_EQ(platform::host::fakeBackend().httpRequests.size(), asked + 1) << "the anchors";
    EXPECT_FALSE(scene::club::state().needGetPlayList);

    // Closing it while it enters: its entrance ends, its bars leave (0.3 s), then the city's title
    // bar comes back; the buildings take touches only once it is back.
    city::createSubWidget(nullptr);
    EXPECT_FALSE(buildingsTakeTouches());
    // The checks fall 0, 0.6 and 2.1 s after the close. The middle one lies past the bars' 0.3 s
    // but before the title bar is back.
    advance(0.6);
    EXPECT_FALSE(buildingsTakeTouches());
    advance(1.5);
    EXPECT_TRUE(buildingsTakeTouches());
    EXPECT_FALSE(city::state().slot.child);
    EXPECT_FALSE(scene::club::isOpen());
}

TEST_F(bigCity_hosting, theRecruitHallOpensWithItsFirstPage) {
    openCity();
    city::onGetRecruitList(Json::array({Json{{"charId", 1}}}));
    EXPECT_EQ(city::state().slot.child, &scene::godBuilding::subWidget());
    const platform::engine::NodePtr hall = scene::godBuilding::state().this_;
    ASSERT_TRUE(hall);
    // Two lists bring recruit_page to 2, and the unchanged node shows that the second did not open
    // another hall.
    city::onGetRecruitList(Json::array({Json{{"charId", 2}}}));
    EXPECT_EQ(scene::godBuilding::state().this_, hall) << "the open hall takes the next page";
    EXPECT_EQ(scene::godBuilding::state().recruit_page, 2);
}

TEST_F(bigCity_hosting, closedItShowsNoListAndLeavesNothingRunning) {
    openCity();
    // This pointer keeps the cloud alive after the city closes, so its running actions can still
    // be counted.
    const ui::WidgetPtr cloud = at("city_layout/cloud_1");
    const double x = cloud->position().x;
    advance(1);
    EXPECT_LT(cloud->position().x, x) << "the clouds drift left";
    // Showing another sub-widget is what closes the city here; no close is called directly.
    hub::createSubWidget(hub::widgetModule("homepage"));
    EXPECT_FALSE(city::isOpen());
    EXPECT_EQ(cloud->runningActionCount(), 0u);
    // Lists that arrive after the close, as an answer to an earlier request would. They must
    // neither open a hall or directory nor leave buttons behind.
    city::onGetRoomList(Json::array({1}));
    city::onGetRecruitList(Json::array({1}));
    EXPECT_FALSE(scene::club::isOpen());
    EXPECT_FALSE(scene::godBuilding::isOpen());
    EXPECT_TRUE(scene::godBuilding::state().btnList.empty());
}

}  // namespace
