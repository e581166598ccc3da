// The badge list over a small badge table on the live hub: picker mode (busy badges grey and
// untouchable, a pick sent and the list gone), the serving badge's blink, the count and its
// refresh, and browsing with the detail page's paging.
#include "scene/badgeList2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "hubFixture.h"
#include "platform/engine/audio.h"
#include "scene/badge_info.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace list = scene::badgeList2;

// Gives each test four owned badges on one template, with badge 12 in a team and badge 13
// exploring, and opens the list over them. Tests go through open(), then read the list's shared
// state and its widgets with cellOf(), part() and count(). That state outlives a single opening,
// so a test that opens the list twice calls list::exit() in between.
class ListFixture : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        auto& registry = tmpl::data::gametemplate::gameTemplate();
        const auto badge = [](int id) {
            return Json{{"id", id},     {"badgeType", 1},       {"factions", 2}, {"quality", 4},
                        {"img", std::to_string(100 + id)}, {"growID", "50,1"}, {"expchange", 10}};
        };
        // Template 1 is the sole badge row, which is what leaves a badge with tid 77 without a
        // template later on.
        registry.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::badge::schema()), Json::array({badge(1)})));
        // Level n starts at 100 * (n - 1) experience: level 1 at 0, level 2 at 100, level 60 at
        // 5900. The badges below have exp 0 and so sit at the very start of level 1.
        Json levels = Json::array();
        for (int lv = 1; lv <= 60; ++lv)
            levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}});
        registry.add(support::tableFromObjects(tmpl::data::badgeExp::schema(), levels));
        openHub();
        info().setBadgeMaxCnt(20);
        for (std::int64_t id : {11, 12, 13, 14})
            data().BadgeList[id] = Json{{"id", id}, {"tid", 1}, {"exp", 0}, {"limitBreak", 0},
                                        {"skillLv", 1}, {"breakTime", 0}};
        // 12 serves role 7 in team 1; 13 is away exploring.
        data().RoleList[7] = Json{{"tid", 1}};
        data().teamInfo[1][1] = logic::userdata::TeamSlot{7, 12};
        data().UserInfo.record["explore"] = {
            {"roleList", Json::array({{{"roleId", 3}, {"badgeId", 13}}})}};
    }
    // The mode is set before create() on every opening, because leaving the list clears
    // linkToExplore. A failed ASSERT here ends just this helper, not the calling test.
    void open(bool picker) {
        list::state().linkToExplore = picker;
        list::create(hub::state().this_, std::any());
        ASSERT_TRUE(list::isOpen());
        list::onEnter();
        advance(0.4);
    }
    // Finds the cell through the badge's place in the grid's order; null when the id is not listed
    // or the scroll has no entry for it.
    static ui::WidgetPtr cellOf(std::int64_t id) {
        const auto& order = list::state().grid.list;
        const auto place = std::ranges::find(order, id);
        if (place == order.end()) return nullptr;
        // The order counts from 0 and the scroll's entries from 1, so the first badge listed is
        // entry 1.
        const auto entry =
            list::state().grid.scroll->entry(static_cast<int>(place - order.begin()) + 1);
        return entry ? entry->obj : nullptr;
    }
    static ui::WidgetPtr part(std::int64_t id, const char* name) {
        const ui::WidgetPtr cell = cellOf(id);
        return cell ? std::dynamic_pointer_cast<ui::Widget>(cell->childByName(name)) : nullptr;
    }
    // Counts calls that begin with this effect name, whatever arguments follow it. The total
    // covers everything the player has recorded, so compare it with an earlier reading.
    static std::size_t clicks() {
        const auto& calls = platform::engine::audio::player().calls;
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
            return c.rfind("playEffect system_16", 0) == 0;
        }));
    }
    static std::string count() {
        return list::state().grid.widget.at("bottom_bar/char_num")->obj->text();
    }
};

using badgeList2_picker = ListFixture;
using badgeList2_browse = ListFixture;

TEST_F(badgeList2_picker, busyBadgesAreGreyAndIgnoreTapsAnotherIsPicked) {
    std::vector<Json> selected;
    listeners.push_back(logic::event::listen(
        "BADGE_SELECTED", [&](const std::vector<Json>& args) { selected.push_back(args.at(0)); }));
    open(true);
    for (std::int64_t id : {12, 13}) {
        ASSERT_TRUE(part(id, "badge_tmp")) << id;
        EXPECT_EQ(part(id, "badge_tmp")->shaderKey(), "ShaderPositionTextureGray") << id;
    }
    EXPECT_EQ(part(11, "badge_tmp")->shaderKey(), "ShaderPositionTextureColor");
    support::savePicture(*scene::sceneManager::scene(), "picker");
    // Read after opening, so sounds made by the opening itself don't enter the comparison.
    const std::size_t sounds = clicks();
    list::badgetClick(12);
    list::badgetClick(13);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(clicks(), sounds) << "no sound either";
    EXPECT_TRUE(list::isOpen());
    // The exact match with a single 11 also proves that the two refused taps sent nothing late.
    list::badgetClick(11);
    EXPECT_EQ(selected, std::vector<Json>{Json(11)});
    advance(0.4);
    EXPECT_FALSE(list::isOpen());
    EXPECT_FALSE(list::state().linkToExplore) << "cleared by exit";
}

TEST_F(badgeList2_picker, aServingBadgeBlinksInBothModes) {
    for (bool picker : {true, false}) {
        open(picker);
        const ui::WidgetPtr mark = part(12, "img_1");
        ASSERT_TRUE(mark) << picker;
        EXPECT_TRUE(mark->isVisible()) << picker;
        // Both extremes start at the wrong end so the first sample replaces them. Twenty steps of
        // 0.05 cover one second, within which the mark must go below 50 and above 200.
        double least = 255, most = 0;
        for (int step = 0; step < 20; ++step) {
            advance(0.05);
            least = std::min(least, mark->opacity());
            most = std::max(most, mark->opacity());
        }
        EXPECT_LT(least, 50) << picker << ": it fades out";
        EXPECT_GT(most, 200) << picker << ": and in again";
        EXPECT_FALSE(part(11, "img_1")->isVisible()) << picker;
        list::exit();
    }
}

TEST_F(badgeList2_browse, theCountItsRefreshAndAnEmptyList) {
    open(false);
    EXPECT_EQ(count(), "幻神数量4/20");
    // The new limit is stored before the event is pushed, so the open list has 25 to show when it
    // refreshes its label.
    info().setBadgeMaxCnt(25);
    logic::event::pushEvent("BADGE_MAX_CNT_CHANGE");
    EXPECT_EQ(count(), "幻神数量4/25");
    list::exit();
    // Five badges are now owned, yet the count stays at 4 because template 77 has no row.
    data().BadgeList[15] = Json{{"id", 15}, {"tid", 77}};
    open(false);
    EXPECT_EQ(count(), "幻神数量4/25") << "a badge without a template row is not listed";
    list::exit();
    data().BadgeList.clear();
    open(false);
    EXPECT_EQ(count(), "幻神数量0/25");
    EXPECT_TRUE(list::state().grid.scroll->records.empty());
}

TEST_F(badgeList2_browse, aTapOpensThePagePagingThroughThisList) {
    open(false);
    // The badge that picker mode refuses opens its page here, since being busy doesn't block
    // browsing.
    list::badgetClick(12);
    ASSERT_TRUE(scene::badge_info::isOpen());
    EXPECT_TRUE(scene::badge_info::state().isPage);
    EXPECT_FALSE(list::state().grid.this_->isVisible());
    // Paging indexes run from 1 to 4 for the four badges, so 0 and 5 are the nearest misses on
    // either side and give null.
    EXPECT_TRUE(list::getBadgeInfoByIndex(0).is_null());
    EXPECT_TRUE(list::getBadgeInfoByIndex(5).is_null());
    EXPECT_EQ(list::getBadgeInfoByIndex(1).at("badgeId"), list::state().grid.list.front());
    // Opening the page only hid the list; closing it must show the same list again.
    scene::badge_info::exit();
    EXPECT_TRUE(list::state().grid.this_->isVisible());
}

}  // namespace
