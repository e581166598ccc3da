// The unlock conditions, each read from the player state as the server filled it.
#include "scene/guide/openFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/guide/core.h"
#include "scene/guide/openFunctionFixture.h"
#include "logic/userdata.h"

namespace {

namespace openFunction = guide::openFunction;
using logic::userdata::data;

using openFunction_conditions = guidesupport::OpenFunctionTest;

// Experience defaults to 0, so tests that only count templates can leave it out.
Json badge(int64_t tid, int64_t exp = 0) { return Json{{"tid", tid}, {"exp", exp}}; }

TEST_F(openFunction_conditions, eachTypeHoldsOnItsOwnFactAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void()> state;
        int64_t limitType;
        int64_t limitNum;
        bool holds;
    };
    // Leaves the player unset after the restart, for the rows that expect a condition to fail
    // before any player data has come.
    auto none = [] {};
    auto level = [this](int64_t lv) {
        return [this, lv]() { player(lv); };
    };
    auto badges = [this]() {
        player(1);
        // templates 3 and 13 count as type-1 badges, 145 does not
        data().BadgeList = {{1, badge(3)}, {2, badge(13)}, {3, badge(145)}, {4, badge(999)}};
    };
    auto charm = [this]() {
        player(1);
        // The charm curve rises by 10 a level: level 3 starts at 20 and level 4 at 30, so 25 is
        // level 3.
        data().UserInfo.setCharmExp(25);  // charm level 3
    };
    auto team = [this]() {
        player(1);
        // Just the 5 is a filled place; 0 and null both count as empty.
        data().Team.list = {Json(5), Json(0), Json()};
    };
    auto cleared = [this]() {
        player(1);
        data().UserInfo.setPvePointClear(3);
    };
    auto noPoint = [this]() {
        player(1);
        // player has just written 0 here, so the field is erased to make it missing. Missing is
        // not the same as 0: the condition fails even for a limit of 0.
        data().UserInfo.record.erase("pvePointClear");
    };
    auto stepSeven = [this]() {
        player(1);
        guide::core::onGetGuideFinishList(Json::array({10007}));
    };
    auto images = [this](const char* image, const char* photo) {
        return [this, image, photo]() {
            player(1);
            // A null pointer leaves the field unset, while "" sets it to an empty text, which the
            // condition accepts as present.
            if (image) data().UserInfo.setImageFile(image);
            if (photo) data().UserInfo.setPhotoFile(photo);
        };
    };
    auto awakening = [this]() {
        player(1);
        // template 3 at level 30 (10 experience a level); template 13 higher but not counted
        data().BadgeList = {{1, badge(3, 290)}, {2, badge(13, 500)}, {3, badge(3, 50)}};
    };
    const std::vector<Case> cases = {
        {"0 never, not even for a player", level(20), 0, 0, false},
        {"1 no player yet", none, 1, 1, false},
        {"1 level 14 of 15", level(14), 1, 15, false},
        {"1 level 15 of 15", level(15), 1, 15, true},
        {"2 two type-1 badges of 2", badges, 2, 2, true},
        {"2 two type-1 badges of 3", badges, 2, 3, false},
        {"3 charm level 3 of 3", charm, 3, 3, true},
        {"3 charm level 3 of 4", charm, 3, 4, false},
        {"3 no player yet", none, 3, 1, false},
        {"4 one filled place of 1", team, 4, 1, true},
        {"4 one filled place of 2", team, 4, 2, false},
        {"5 point 3 of 3", cleared, 5, 3, true},
        {"5 point 3 of 4", cleared, 5, 4, false},
        {"5 no cleared point in the record", noPoint, 5, 0, false},
        {"6 step 7 finished", stepSeven, 6, 7, true},
        {"6 step 8 not finished", stepSeven, 6, 8, false},
        {"7 both texts, empty counts", images("", ""), 7, 0, true},
        {"7 head image only", images("head.png", nullptr), 7, 0, false},
        {"7 no player yet", none, 7, 0, false},
        {"8 awakening badge at 30 of 30", awakening, 8, 30, true},
        {"8 awakening badge at 30 of 31", awakening, 8, 31, false},
        {"9 never", level(20), 9, 0, false},
    };
    for (const Case& c : cases) {
        restart();
        // The level conditions need the curves, but isShow gets its type and number directly, so
        // no step rows are needed. The state is set last, on top of the fresh player data and
        // tables.
        install(Json::array());
        c.state();
        EXPECT_EQ(openFunction::isShow(c.limitType, c.limitNum), c.holds) << c.what;
    }
}

}  // namespace
