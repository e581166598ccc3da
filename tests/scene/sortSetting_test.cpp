// The badge sort popup on the live hub: its seven choices three a row, what a choice does and
// that every way out closes it.
#include "scene/sortSetting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace sorting = scene::sortSetting;

class badgeSort_popup : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        openHub();
        listeners.push_back(logic::event::listen(
            sorting::kSortChanged, [this](const std::vector<Json>& args) {
                chosen.push_back(args.empty() ? Json() : args[0]);
            }));
    }
    static ui::WidgetPtr button(std::int64_t type) {
        return sorting::popup().widget.at("alert_bg/btn_" + std::to_string(type))->obj;
    }
    std::vector<Json> chosen;
};

TEST_F(badgeSort_popup, sevenChoicesThreeARow) {
    sorting::create(3);
    ASSERT_TRUE(scene::kit::isOpen(sorting::popup()));
    std::vector<double> rows;
    std::set<double> columns;
    for (std::int64_t type = 1; type <= 7; ++type) {
        const ui::WidgetPtr b = button(type);
        EXPECT_EQ(std::static_pointer_cast<ui::Button>(b)->titleText(),
                  sorting::badgeLabel(type));
        rows.push_back(b->position().y);
        columns.insert(b->position().x);
    }
    EXPECT_EQ(columns.size(), 3u);
    EXPECT_EQ(rows[0], rows[2]);
    EXPECT_GT(rows[2], rows[3]);
    EXPECT_EQ(rows[3], rows[5]);
    EXPECT_GT(rows[5], rows[6]);
    support::savePicture(*scene::sceneManager::scene(), "popup");
}

TEST_F(badgeSort_popup, anotherChoiceRunsTheCurrentOneOnlyCloses) {
    struct Case {
        std::int64_t pick;
        std::vector<Json> pushed;
    };
    const Case cases[] = {{6, {Json(6)}}, {3, {}}};
    for (const Case& c : cases) {
        chosen.clear();
        sorting::create(3);
        ui::testing::fire(*button(c.pick), ui::TouchEvent::releaseUp);
        EXPECT_FALSE(scene::kit::isOpen(sorting::popup())) << c.pick;
        EXPECT_EQ(chosen, c.pushed) << c.pick;
    }
    sorting::create();
    scene::backList::goBackScene();
    EXPECT_FALSE(scene::kit::isOpen(sorting::popup())) << "the back key";
}

}  // namespace
