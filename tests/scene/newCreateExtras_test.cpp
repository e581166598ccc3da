// The creation screen's nature and starter badge tables: which control stands for which nature and
// pictures, the leaving order, the order the starter badges are offered in (always the sex's four
// ids, each once, on any seed), where a card's picture stands and its star text.
#include "scene/newCreateExtras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/random.h"

namespace {

namespace extras = scene::newCreate::extras;

TEST(newCreate_natures, eachControlHasItsNatureImagesAndSentence) {
    struct Case {
        const char* image;
        int nature;
        const char* name;
        const char* plain;
        const char* chosen;
    };
    const Case cases[] = {
        {"wx", 1, "外向型", "create/xingge02a.png", "create/xingge02b.png"},
        {"nx", 2, "内向型", "create/xingge03a.png", "create/xingge03b.png"},
        {"lz", 3, "理智型", "create/xingge04a.png", "create/xingge04b.png"},
        {"hh", 4, "混合型", "create/xingge01a.png", "create/xingge01b.png"},
        {"qx", 5, "情绪型", "create/xingge05a.png", "create/xingge05b.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        const auto* byArea = extras::natureControlNamed(std::string(c.image) + "_1");
        ASSERT_NE(byArea, nullptr);
        EXPECT_EQ(byArea, extras::natureControlNamed(c.image));
        EXPECT_EQ(byArea, extras::natureControl(c.nature));
        EXPECT_EQ(byArea->nature, c.nature);
        EXPECT_STREQ(byArea->plainImage, c.plain);
        EXPECT_STREQ(byArea->chosenImage, c.chosen);
        EXPECT_EQ(extras::natureList()[c.nature - 1], c.name);
        EXPECT_FALSE(extras::natureSentence(c.nature).empty());
    }
    // The sentences differ from one another.
    const auto& desc = extras::natureDesc();
    EXPECT_EQ(std::set<std::string>(desc.begin(), desc.end()).size(), 5u);
}

TEST(newCreate_natures, unknownNamesAndNumbersHaveNoControl) {
    for (int n : {0, 6, -1}) {
        EXPECT_EQ(extras::natureControl(n), nullptr) << n;
        EXPECT_EQ(extras::natureSentence(n), "") << n;
    }
    for (const char* name : {"", "_1", "wx_2", "wx1", "character"}) {
        EXPECT_EQ(extras::natureControlNamed(name), nullptr) << name;
    }
}

TEST(newCreate_natures, theImagesLeaveInTheirOrder) {
    std::vector<std::string> order;
    std::vector<double> delays;
    for (const auto& p : extras::leavingPops()) {
        order.push_back(p.image);
        delays.push_back(p.delay);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"wx", "nx", "qx", "lz", "hh"}));
    EXPECT_EQ(delays, (std::vector<double>{0.0, 0.05, 0.1, 0.15, 0.2}));
}

TEST(newCreate_badgeOrder, isAlwaysAPermutationOfTheSexsFourIds) {
    struct Case {
        int sex;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {1, {28, 29, 30, 31}}, {2, {1, 2, 3, 4}}, {0, {28, 29, 30, 31}}};
    for (const auto& c : cases) {
        std::set<std::vector<int>> seen;
        std::set<int> firsts;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            platform::engine::random::seed(seed);
            auto order = extras::orderBadges(c.sex);
            ASSERT_EQ(order.size(), 4u) << c.sex << " seed " << seed;
            seen.insert(order);
            firsts.insert(order.front());
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, c.ids) << c.sex << " seed " << seed;
        }
        // The draw really mixes: many orders come up and every id leads some of them.
        EXPECT_GT(seen.size(), 10u) << c.sex;
        EXPECT_EQ(firsts.size(), 4u) << c.sex;
    }
    platform::engine::random::reset();
}

TEST(newCreate_badgeOrder, picturesShiftAndStarsAreWritten) {
    EXPECT_EQ(extras::badgePictureShift(28), -50);
    EXPECT_EQ(extras::badgePictureShift(30), 50);
    for (int id : {1, 2, 29, 31, 0}) EXPECT_EQ(extras::badgePictureShift(id), 0) << id;
    EXPECT_EQ(extras::starText(3), "111");
    EXPECT_EQ(extras::starText(0), "");
    EXPECT_EQ(extras::starText(-2), "");
}

TEST(newCreate_badgeOrder, receptionistLinesHaveTheirClips) {
    EXPECT_EQ(extras::dialogIndex()[0], "voice_01");
    EXPECT_EQ(extras::dialogIndex()[2], "voice_03");
    for (const auto& line : extras::dialogDesc()) EXPECT_FALSE(line.empty());
}

}  // namespace
