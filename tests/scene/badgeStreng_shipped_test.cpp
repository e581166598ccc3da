// The badge workshop over the packaged data tables on the live hub: how many gold exchanges a day
// the gold shortage counts with, and the awakening guide's badge in view 2, whose pointer leads
// the player from the grid to the awakening's start button.
#include "scene/badgeStreng.h"

#include <gtest/gtest.h>

#include <string>

#include "common/template/gamedata.h"
#include "hubFixture.h"
#include "scene/alert.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"

namespace {

using namespace hubTest;
namespace streng = scene::badgeStreng;
namespace grid = scene::badgeList;
namespace marks = scene::badgeMarks;
namespace of = guide::openFunction;

// Far past the level the awakening guide waits for (30) and the cap of every template.
constexpr std::int64_t kHighExp = 100000000;

class ShippedWorkshop : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        info().setVipExp(0);
        info().setActiveExp(0);
    }
    static void own(std::int64_t id, std::int64_t tid, std::int64_t exp = 0) {
        data().BadgeList[id] = Json{{"id", id},      {"tid", tid},     {"exp", exp},
                                    {"limitBreak", 0}, {"skillLv", 1}, {"atkAdd", 0},
                                    {"defAdd", 0},   {"hpAdd", 0},     {"breakTime", 0}};
    }
    void open() {
        openHub();
        hub::createSubWidget(&streng::subWidget());
        ASSERT_TRUE(streng::state().this_);
        advance(1.0);
        ASSERT_TRUE(streng::state().touchFlag);
    }
    static ui::WidgetPtr cellOf(std::int64_t id) {
        const marks::Marks* m = marks::find(id);
        if (!m || !m->handleId) return nullptr;
        const auto entry = grid::state().grid.scroll->entry(static_cast<int>(m->handleId));
        return entry ? entry->obj : nullptr;
    }
    static bool hasHand(const ui::WidgetPtr& control) {
        const of::guideRecord* record = control ? of::guideOf(*control) : nullptr;
        return record && record->hasHandEffect;
    }
};

using badgeStreng_shipped = ShippedWorkshop;

TEST_F(badgeStreng_shipped, aVipZeroPlayerMayExchangeGoldThreeTimesADay) {
    guide::core::onGetGuideFinishList(Json::array({10002, 10007}));
    own(10, 13, 500);
    own(20, 1003);
    open();
    for (const auto& [today, button] : {std::pair{2, "兑换"}, std::pair{3, "打怪赚钱"}}) {
        SCOPED_TRACE(today);
        info().setGold(0);
        info().setGoldExchangeCnt(today);
        info().setGoldExchangeTime(nowMs());
        streng::onStrengView();
        grid::onTap(10);
        grid::onTap(20);
        scene::alert::exit();
        streng::onStart();
        const auto box = scene::alert::box();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->okLabel, scene::alert::countStr(button));
    }
}

TEST_F(badgeStreng_shipped, theAwakeningGuidesBadgeLeadsFromTheGridToTheStartButton) {
    // The strengthening guide and the awakening guide's gift are behind the player.
    guide::core::onGetGuideFinishList(Json::array({10002, of::GUIDE_CONST_VAL + 702}));
    own(30, 3, kHighExp);
    open();
    streng::onUpdateView();
    advance(0.2);
    const ui::WidgetPtr cell = cellOf(30);
    ASSERT_TRUE(cell) << "view 2 lists the guide's badge: it has a next form";
    EXPECT_TRUE(hasHand(cell));

    grid::onTap(30);
    advance(0.2);
    ASSERT_EQ(streng::slotIds().front(), 30) << "the main badge to awaken";
    EXPECT_TRUE(hasHand(streng::state().widget.at("info_update/btn")->obj));
    streng::onStrengView();  // the slots emptied again
}

}  // namespace
