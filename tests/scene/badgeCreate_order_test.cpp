// The creation screen's carousel content over the packaged badge table: the order of the
// templates, the count and bar of the centred one, its silhouette and the filter cycle.
#include "scene/badgeCreateOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/template/gamedata.h"
#include "support/screen.h"

namespace {

namespace order = scene::badgeCreateOrder;
namespace gd = common::template_::gamedata;

class badgeCreate_order : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        std::string error;
        // Loads the packaged tables; a fatal failure in SetUp keeps the test body from running, so
        // the tests can use badges without checking it.
        ASSERT_TRUE(gd::load(&error)) << error;
        badges = gd::table("badge");
        ASSERT_NE(badges, nullptr);
    }
    // Reduces the ordered entries to template ids. The crystals pair a template with the amount
    // held, got lists the templates obtained, and filter 0 lets all elements through.
    std::vector<std::int64_t> ids(const order::Crystals& crystals, const order::Obtained& got,
                                  std::int64_t filter = 0) const {
        std::vector<std::int64_t> out;
        for (const order::Entry& e : order::orderedTemplates(*badges, crystals, got, filter)) {
            out.push_back(e.badge->id());
        }
        return out;
    }
    const common::template_::Table* badges = nullptr;
};

TEST_F(badgeCreate_order, crystalsFirstByRatioThenObtainedThenTheRestById) {
    const std::vector<std::int64_t> plain = ids({}, {});
    // Four templates are given a role below and at least one more has to remain, so that the
    // comparison of the rest is not empty.
    ASSERT_GE(plain.size(), 5u);
    EXPECT_TRUE(std::is_sorted(plain.begin(), plain.end()));
    const std::int64_t t0 = plain[0], t1 = plain[1], t2 = plain[2], t3 = plain[3];
    // The crystals needed differ by template, so the amount for t3 is built from its own need: 15
    // more than required puts its ratio above 1, while t2 holds a single crystal. The expected
    // start t3, t2, t1, t0 is the reverse of the id order, so an order left untouched would fail.
    const std::int64_t need3 = badges->find(t3)->integer("fragment");
    // t3 complete, t2 barely started, t1 obtained without crystals, t0 never obtained.
    const std::vector<std::int64_t> got = ids({{t3, need3 + 15}, {t2, 1}}, {t1});
    ASSERT_EQ(got.size(), plain.size());
    EXPECT_EQ((std::vector<std::int64_t>(got.begin(), got.begin() + 4)),
              (std::vector<std::int64_t>{t3, t2, t1, t0}));
    EXPECT_EQ((std::vector<std::int64_t>(got.begin() + 4, got.end())),
              (std::vector<std::int64_t>(plain.begin() + 4, plain.end())));
}

TEST_F(badgeCreate_order, countBarAndSilhouetteOfTheCentredBadge) {
    const std::vector<order::Entry> list = order::orderedTemplates(*badges, {}, {}, 0);
    ASSERT_FALSE(list.empty());
    const std::int64_t tid = list.front().badge->id();
    const std::int64_t need = list.front().need;

    // Crystals bring this template to the front, so front() is the same badge as before. The entry
    // is copied out, as the list it comes from ends with the statement.
    const order::Entry full = order::orderedTemplates(*badges, {{tid, need + 15}}, {}, 0).front();
    EXPECT_EQ(full.text, std::to_string(need + 15) + ":" + std::to_string(need));
    // The text shows the real surplus, but the bar stops at 100 even with 15 more than needed.
    EXPECT_EQ(order::progressPercent(full.held, full.need), 100);
    EXPECT_FALSE(order::silhouette(full, {}));

    const order::Entry none = list.front();
    EXPECT_EQ(none.text, "0:" + std::to_string(need));
    EXPECT_EQ(order::progressPercent(none.held, none.need), 0);
    // The silhouette needs both conditions, no crystals held and never obtained: putting tid among
    // the obtained ones is enough to lift it.
    EXPECT_TRUE(order::silhouette(none, {}));
    EXPECT_FALSE(order::silhouette(none, {tid}));
    // A need of 0 gives 0 percent instead of a division by zero.
    EXPECT_EQ(order::progressPercent(5, 0), 0);
}

TEST_F(badgeCreate_order, theFilterCyclesThroughTheElementsBackToAll) {
    std::int64_t filter = 0;
    std::vector<std::string> labels;
    std::size_t listedByElement = 0;
    // Four presses go through the elements and the fifth returns to 0, which shows all and is left
    // out of the tally.
    for (int press = 0; press < 5; ++press) {
        filter = order::nextFilter(filter);
        labels.push_back(order::filterLabel(filter));
        if (filter != 0) {
            for (const order::Entry& e : order::orderedTemplates(*badges, {}, {}, filter)) {
                EXPECT_EQ(e.badge->integer("factions"), filter);
                ++listedByElement;
            }
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"水属幻神", "火属幻神", "木属幻神", "雷属幻神",
                                                "全部显示"}));
    // The four filtered lists together must be as long as the unfiltered one. A template with a
    // faction that the cycle never reaches would make the sum too small.
    EXPECT_EQ(listedByElement, ids({}, {}).size());
}

}  // namespace
