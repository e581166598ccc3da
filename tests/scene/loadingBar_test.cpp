#include "scene/loadingBar.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/reset_all.h"

namespace {

namespace loadingBar = scene::loadingBar;

class loadingBar_overlay : public ::testing::Test {
protected:
    void SetUp() override { support::resetAllUnits(); }
    void TearDown() override { support::resetAllUnits(); }
};

TEST_F(loadingBar_overlay, withoutAParentNothingIsShownOrAnswered) {
    EXPECT_FALSE(loadingBar::create(12, std::nullopt).has_value());
    EXPECT_FALSE(loadingBar::shown().has_value());
    loadingBar::serPercent(50);  // harmless without an overlay
    loadingBar::exit();
}

TEST_F(loadingBar_overlay, createShowsZeroOverItsParentWithMaximum100ByDefault) {
    ASSERT_TRUE(loadingBar::create(std::nullopt, "layer").has_value());
    const loadingBar::Overlay shown = *loadingBar::shown();
    EXPECT_EQ(shown.parent, "layer");
    EXPECT_EQ(shown.maxCount, 100);
    EXPECT_EQ(shown.number, 0);
    EXPECT_EQ(shown.tips, "");
    EXPECT_TRUE(shown.visible);
}

struct PercentCase {
    double p;
    int number;
    double x;
    double dial;
};
void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.p; }

class loadingBar_percent : public loadingBar_overlay,
                           public ::testing::WithParamInterface<PercentCase> {};

TEST_P(loadingBar_percent, numberIsRoundedUpCappedAndKeptCentred) {
    loadingBar::create(100, "layer");
    loadingBar::serPercent(GetParam().p);
    EXPECT_EQ(loadingBar::shown()->number, GetParam().number);
    EXPECT_EQ(loadingBar::shown()->numberX, GetParam().x);
    EXPECT_EQ(loadingBar::shown()->dial, GetParam().dial);
}

INSTANTIATE_TEST_SUITE_P(, loadingBar_percent,
                         ::testing::Values(PercentCase{7, 7, 0, 7}, PercentCase{42, 42, 18, 42},
                                           PercentCase{100, 100, 29, 100},
                                           PercentCase{99.2, 100, 29, 99.2},
                                           PercentCase{150, 100, 29, 100},
                                           PercentCase{9.01, 10, 18, 9.01}));

TEST_F(loadingBar_overlay, updateCallsOnFullOnceOnTheExactMaximum) {
    int full = 0;
    auto handle = loadingBar::create(12, "layer", [&] { ++full; });
    for (int i = 1; i <= 11; ++i) handle->update(1);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(loadingBar::shown()->number, 92);
    handle->update(1);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(loadingBar::shown()->number, 100);
    handle->update(1);
    EXPECT_EQ(full, 1) << "past the maximum shows 100 and calls nothing";
    EXPECT_EQ(loadingBar::shown()->number, 100);
}

TEST_F(loadingBar_overlay, countThatJumpsOverTheMaximumNeverCallsOnFull) {
    int full = 0;
    auto handle = loadingBar::create(10, "layer", [&] { ++full; });
    handle->update(7);
    handle->update(7);
    EXPECT_EQ(full, 0);
    handle->show("x", 3, 4);
    EXPECT_EQ(full, 0);
    handle->show("done", 4, 4);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(loadingBar::shown()->tips, "done");
}

TEST_F(loadingBar_overlay, handleOperationsActOnTheCurrentOverlay) {
    auto first = loadingBar::create(100, "battle");
    auto second = loadingBar::create(100, "update");
    first->setTips("检查更新中...");
    EXPECT_EQ(loadingBar::shown()->parent, "update");
    EXPECT_EQ(loadingBar::shown()->tips, "检查更新中...");
    first->setMaxCount(4);
    EXPECT_EQ(loadingBar::shown()->number, 0) << "not redrawn before the next update";
    second->update(1);
    EXPECT_EQ(loadingBar::shown()->number, 25);
    first->hide();
    EXPECT_FALSE(loadingBar::shown()->visible);
    first->exit();
    EXPECT_FALSE(loadingBar::shown().has_value());
    second->update(1);  // nothing shown: nothing to draw
    EXPECT_FALSE(loadingBar::shown().has_value());
}

}  // namespace
