// The sort rules over small badge and level tables: the badge orders under each menu choice with
// the team badges first, the single keys the saved order chains and the chain itself, the cell
// order of the bag, that every comparator is a strict weak ordering over random records, and the
// room directory restarted in a chosen order.
#include "scene/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/gametemplate.h"
#include "logic/userdata.h"
#include "platform/host/fake_backend.h"
#include "scene/badgeMarks.h"
#include "scene/club.h"
#include "scene/loadingMin.h"
#include "support/table_rows.h"
#include "toolFixture.h"

namespace {

namespace tmpl = common::template_;
namespace sort = scene::sort;
using logic::userdata::data;
using Ids = std::vector<std::int64_t>;

// Templates 1-4: quality 5, 3, 4, 3; factions 2, 2, 1, 3; groupId 4, 1, 0, 1; all awaken at level
// 3 (200 experience).
void installTables() {
    tmpl::data::gametemplate::Registry registry;
    const auto badge = [](int id, int quality, int factions, int group) {
        return Json{{"id", id},         {"badgeType", 1}, {"quality", quality},
                    {"factions", factions}, {"groupId", group}, {"growID", "3,1"},
                    {"expchange", 10},  {"img", "1"}};
    };
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()),
        Json::array({badge(1, 5, 2, 4), badge(2, 3, 2, 1), badge(3, 4, 1, 0), badge(4, 3, 3, 1)})));
    Json levels = Json::array();
    for (int lv = 1; lv <= 10; ++lv) levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}});
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::badgeExp::schema()),
                                           levels));
    tmpl::data::gametemplate::adopt(std::move(registry));
}

class Sorting : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        installTables();
    }
    static void own(std::int64_t id, std::int64_t tid, std::int64_t exp = 0) {
        data().BadgeList[id] = Json{{"id", id}, {"tid", tid}, {"exp", exp}, {"limitBreak", 0},
                                    {"breakTime", 0}};
    }
    static void team(std::int64_t teamId, const Json& ids) {
        data().newTeamList[teamId] = Json{{"badgeList", ids}};
    }
    static Ids sorted(Ids ids, const std::function<bool(std::int64_t, std::int64_t)>& before) {
        std::sort(ids.begin(), ids.end(), before);
        return ids;
    }
    static Ids owned() {
        Ids ids;
        for (const auto& [id, record] : data().BadgeList) ids.push_back(id);
        return ids;
    }
};

using sort_badges = Sorting;

TEST_F(sort_badges, underTimeObtainedTheTeamsBadgesComeFirstByAgeThenTheOthers) {
    for (const std::int64_t id : {30, 10, 40, 20, 50}) own(id, 2);
    team(2, Json::array({40, 0, 20}));
    team(8, Json::array({10}));  // the co-op team gives no place
    sort::initBadgeSort(4);
    EXPECT_EQ(sorted(owned(), sort::badgeSortFunc), (Ids{20, 40, 10, 30, 50}));
}

TEST_F(sort_badges, aTeamBadgeWithoutExperienceLeadsUnderEveryChoiceAndTeamEightDoesNot) {
    own(1, 4);          // team 3, the weakest
    own(2, 1, 900);     // team 8 only
    own(3, 1, 900);
    team(3, Json::array({1}));
    team(8, Json::array({2}));
    for (std::int64_t choice = 1; choice <= 7; ++choice) {
        SCOPED_TRACE(choice);
        sort::initBadgeSort(choice, {1, 2});
        const Ids order = sorted(owned(), sort::badgeSortFunc);
        EXPECT_EQ(order.front(), 1);
    }
}

TEST_F(sort_badges, badgesWithoutAKeyComeLastLargerIdFirstAndEqualKeysOlderFirst) {
    own(5, 2);
    own(6, 2);
    sort::initBadgeSort(1);  // both quality 3
    own(7, 1);
    own(8, 1);  // owned since: no key
    EXPECT_EQ(sorted(owned(), sort::badgeSortFunc), (Ids{5, 6, 8, 7}));
}

TEST_F(sort_badges, theAwakeningAndLimitBreakViews) {
    own(1, 2, 200);  // at level 3
    own(2, 1, 0);
    own(3, 4, 199);
    sort::initBadgeSort(1);
    EXPECT_EQ(sorted(owned(), sort::badgeEvoSortFunc), (Ids{1, 2, 3}));
    // Group 4 first, though template 1 has more stars; then quality, exp, id.
    own(4, 3, 0);
    EXPECT_EQ(sorted(owned(), sort::badgeBreakSortFunc), (Ids{2, 1, 3, 4}));
}

using sort_keys = Sorting;

TEST_F(sort_keys, eachKeyDecidesOrLeavesThePairEqual) {
    // Badge 1: tid 1, exp 300, team 1. Badge 2: tid 2, exp 300. Badge 3: tid 3, exp 0.
    own(1, 1, 300);
    own(2, 2, 300);
    own(3, 3, 0);
    team(1, Json::array({1}));
    struct Case {
        std::int64_t key, a, b;
        std::optional<bool> expected;
    };
    const std::vector<Case> cases = {
        {1, 1, 2, true},   {1, 2, 3, false},          // quality 5 > 3, 3 < 4
        {2, 2, 1, false},  {2, 3, 2, true},           // the team badge first; then larger tid
        {3, 3, 1, true},   {3, 1, 2, std::nullopt},   // smaller factions first
        {4, 1, 3, true},   {4, 1, 2, std::nullopt},
        {8, 3, 2, true},   {8, 1, 1, std::nullopt},
        {9, 2, 3, true},   {9, 1, 2, std::nullopt},   // both at their awakening level
        {10, 1, 2, true},  {10, 3, 2, false},
        {0, 3, 2, true},   {0, 2, 2, false},          // key 0 never leaves it open
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sort::compareFunc(c.a, c.b, c.key), c.expected)
            << "key " << c.key << ": " << c.a << " against " << c.b;
    }
}

TEST_F(sort_keys, theSavedOrderChainsItsKeysAndAKeyOfNoneEndsIt) {
    own(1, 2, 0);
    own(2, 4, 0);
    own(3, 2, 500);
    struct Case {
        std::vector<std::int64_t> keys;
        Ids order;
    };
    const std::vector<Case> cases = {
        {{4, 1, 8}, {3, 2, 1}},   // exp, then quality (equal), then the larger id
        {{3, 4, 1}, {3, 1, 2}},   // factions 2 before 3, then exp
        {{0, 4, 1}, {2, 1, 3}},   // ends at once: template id, then the smaller badge id
        {{1, -1, 4}, {2, 1, 3}},  // quality leaves all equal and -1 ends before exp
    };
    for (const Case& c : cases) {
        data().sortSetting = c.keys;
        EXPECT_EQ(sorted(owned(), sort::badgeSortFunc2), c.order);
    }
}

using sort_cells = Sorting;

TEST_F(sort_cells, keyedCellsFirstThenLargerTidThenTheirPlaces) {
    using Cell = sort::Cell;
    std::vector<Cell> cells = {{5, 1, std::nullopt}, {9, 2, std::nullopt}, {9, 1, std::nullopt},
                               {1, 1, 10},           {2, 1, 30},           {2, 2, 30}};
    std::sort(cells.begin(), cells.end(), sort::packageSortFunc);
    EXPECT_EQ(cells, (std::vector<Cell>{{2, 1, 30}, {2, 2, 30}, {1, 1, 10}, {9, 1, std::nullopt},
                                        {9, 2, std::nullopt}, {5, 1, std::nullopt}}));
}

using sort_ordering = Sorting;

// Over random records every comparator is irreflexive, asymmetric and transitive, and with its
// tie-break total on distinct entries (so equal keys never leave two entries unordered).
TEST_F(sort_ordering, everyComparatorIsAStrictWeakOrderingWithItsTieBreak) {
    std::mt19937 random(7);
    const auto pick = [&random](int n) { return static_cast<std::int64_t>(random() % n); };
    Ids ids;
    for (std::int64_t id = 1; id <= 24; ++id) {
        own(id, 1 + pick(5), 100 * pick(4));  // template 5 has no row
        if (pick(3) == 0) data().BadgeList[id]["limitBreak"] = pick(2);
        ids.push_back(id);
    }
    team(1, Json::array({3, 7}));
    team(6, Json::array({11}));
    data().sortSetting = {2, 3, 1};
    const std::vector<std::pair<const char*, std::function<bool(std::int64_t, std::int64_t)>>>
        orders = {{"badgeSortFunc", sort::badgeSortFunc},
                  {"badgeEvoSortFunc", sort::badgeEvoSortFunc},
                  {"badgeBreakSortFunc", sort::badgeBreakSortFunc},
                  {"badgeSortFunc2", sort::badgeSortFunc2}};
    for (std::int64_t choice = 1; choice <= 7; ++choice) {
        sort::initBadgeSort(choice);
        scene::badgeMarks::of(5).sortNum.reset();  // one keyless badge
        for (const auto& [name, before] : orders) {
            SCOPED_TRACE(std::string(name) + " after choice " + std::to_string(choice));
            for (const std::int64_t a : ids) {
                EXPECT_FALSE(before(a, a));
                for (const std::int64_t b : ids) {
                    if (a == b) continue;
                    EXPECT_NE(before(a, b), before(b, a)) << a << ", " << b;
                    for (const std::int64_t c : ids) {
                        if (before(a, b) && before(b, c)) {
                            EXPECT_TRUE(before(a, c)) << a << b << c;
                        }
                    }
                }
            }
        }
    }
    std::vector<sort::Cell> cells;
    for (int i = 0; i < 30; ++i)
        cells.push_back({1 + pick(4), 1 + pick(3),
                         pick(2) ? std::optional<std::int64_t>(pick(3)) : std::nullopt});
    for (const sort::Cell& a : cells) {
        EXPECT_FALSE(sort::packageSortFunc(a, a));
        for (const sort::Cell& b : cells) {
            if (a == b) continue;
            EXPECT_NE(sort::packageSortFunc(a, b), sort::packageSortFunc(b, a));
            for (const sort::Cell& c : cells) {
                if (sort::packageSortFunc(a, b) && sort::packageSortFunc(b, c)) {
                    EXPECT_TRUE(sort::packageSortFunc(a, c));
                }
            }
        }
    }
}

using sort_clubOrder = Sorting;

TEST_F(sort_clubOrder, theOpenDirectoryEmptiesAndAsksForPageOneOfTheKind) {
    namespace club = scene::club;
    ASSERT_TRUE(club::create(stagedRoot()));
    club::state().clubType = 2;
    club::state().requestPage = 1;
    club::addBtnList(Json::array({Json{{"id", 4}, {"name", "r4"}}}));
    ASSERT_EQ(club::state().cards.size(), 2u) << "the spacer and one card";
    club::state().requestPage = 5;
    platform::host::fakeBackend().sent.clear();
    sort::initClubSort(3);
    EXPECT_EQ(club::state().cards.size(), 1u) << "a new spacer alone";
    EXPECT_TRUE(club::state().hash.empty());
    EXPECT_TRUE(club::state().needGetPlayList);
    const club::State& s = club::state();
    EXPECT_EQ(std::vector<int>({s.clubPageStart, s.clubPageEnd, s.requestPage, s.clubType}),
              std::vector<int>({1, 0, 1, 3}));
    ASSERT_EQ(platform::host::fakeBackend().sent.size(), 1u);
    EXPECT_EQ(platform::host::fakeBackend().sent[0].text,
              R"({"functionName":"getRoomList","parameters":[3,1]})");
    EXPECT_FALSE(scene::loadingMin::shown());
}

}  // namespace
