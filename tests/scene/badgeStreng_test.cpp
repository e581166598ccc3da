// The badge workshop: where the material cells stand in their row.
#include "scene/badgeStreng.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace streng = scene::badgeStreng;

TEST(badgeStreng_row, materialsStand120ApartUnlessTheRowIsTooNarrow) {
    struct Case {
        std::size_t count;
        double width;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {1, 720, {360}},
        {2, 720, {300, 420}},
        {6, 720, {60, 180, 300, 420, 540, 660}},  // exactly fits
        {6, 600, {50, 150, 250, 350, 450, 550}},  // narrower than 720: 600 / 6
        {3, 300, {50, 150, 250}},                 // 360 > 300: 100 apart
        {0, 720, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> xs = streng::materialRowX(c.count, c.width);
        ASSERT_EQ(xs.size(), c.xs.size()) << c.count << " in " << c.width;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            EXPECT_DOUBLE_EQ(xs[k], c.xs[k]) << c.count << " in " << c.width << " cell " << k;
        }
    }
}

}  // namespace
