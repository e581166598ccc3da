// The guide-step rules over the packaged step table (kinds, conditions,
// completions, finish-all, steps recorded on sight), the guide dialogue's lines
// and speakers, and where the clip overlay's rectangles land on a taller
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/template/data/clipGuide.h"
#include "common/template/data/newPlot.h"
#include "common/template/data/openFunction_new.h"
#include "common/template/fixture.h"
#include "common/template/gameRows_fixture.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
namespace steps = data::openFunction_new;
namespace dialogue = data::newPlot;
namespace clip = data::clipGuide;
using tablesupport::ids;

using gameRows_guideSteps = tablesupport::GameRowsTest;
using gameRows_guideDialogue = tablesupport::GameRowsTest;

// Finish-list entries of steps.
std::vector<int64_t> entries(std::initializer_list<int64_t> stepIds) {
    // Keeps the order given, because the completion tests compare whole vectors. An entry is not
    // the bare step id: step 101, for example, is entry 10101.
    std::vector<int64_t> out;
    for (const int64_t id : stepIds) out.push_back(steps::finishEntry(id));
    return out;
}
steps::finishList finished(std::initializer_list<int64_t> stepIds) {
    // Held in a named vector because both iterators must come from the same one; two calls to
    // entries would give iterators into different vectors.
    const std::vector<int64_t> list = entries(stepIds);
    return {list.begin(), list.end()};
}

TEST_F(gameRows_guideSteps, kindsOfSteps) {
    using enum steps::stepKind;
    // The kind decides how a step is presented and counted, so each one appears here with at least
    // one shipped step. Step 9999 has a row as well, since row() fails the test for an id without
    // one.
    const std::pair<int64_t, steps::stepKind> cases[] = {
        {201, plain}, {11, button}, {601, button}, {204, dialogue},
        {18, clip},   {302, gift},  {810, gift},   {9999, plain},
    };
    for (const auto &[id, kind] : cases)
        EXPECT_EQ(steps::kindOf(row("openFunction_new", id)), kind) << id;
}

TEST_F(gameRows_guideSteps, completionRecordsTheStepAndItsFollowersOneLevelDeep) {
    // The local variable hides the fixture's method of the same name, so the call needs this-> to
    // reach it.
    const Table &table = this->table("openFunction_new");
    struct Case {
        const char *what;
        steps::finishList done;
        int64_t id;
        std::vector<int64_t> recorded;
    };
    // The step itself comes first in the result and its followers after it in id order, even when
    // their ids are lower, as with 1310 before 1308 and 1309. Followers already in the finish list
    // are left out: with 203 and 205 done, step 2 records itself, 201, 202, 204, 206 and 207. A
    // step already finished returns nothing, even if its followers are still open.
    const Case cases[] = {
        {"an id without a row", {}, 12345, {}},
        {"the strengthening goal takes 201-207 with it",
         {},
         2,
         entries({2, 201, 202, 203, 204, 205, 206, 207})},
        {"badge creation takes the city button of the lottery",
         {},
         14,
         entries({14, 502, 1401, 1402})},
        {"the lottery goal does not", {}, 5, entries({5, 503, 504})},
        {"the second battle takes the way to the room",
         {},
         6,
         entries({6, 601, 606, 610, 611, 801, 803})},
        {"the present goal does not", {}, 8, entries({8, 805, 806, 807, 808})},
        {"composition takes the unnamed 1204",
         {},
         12,
         entries({12, 1202, 1203, 1204, 1205, 1206, 1210, 1211, 1212})},
        {"followers already finished are not recorded again", finished({203, 205}), 2,
         entries({2, 201, 202, 204, 206, 207})},
        {"the way back from the room counts with its dialogue",
         {},
         1310,
         entries({1310, 1308, 1309})},
        {"a finishId not yet finished records nothing", {}, 201, {}},
        {"a finished finishId lets the step count", finished({2}), 201, entries({201})},
        {"a step already finished records nothing", finished({2}), 2, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(steps::completion(table, c.done, c.id), c.recorded) << c.what;
    // A plain step reached without a control skips the finishId test.
    EXPECT_EQ(steps::completion(table, {}, 201, false), entries({201}));
}

TEST_F(gameRows_guideSteps, stepsNoScreenReportsCountOnlyThroughFinishAll) {
    const Table &table = this->table("openFunction_new");
    // Completing any step, with whatever it waits for finished, never records
    // 101, 1207 or 1208.
    for (const auto &[id, row] : table.data) {
        // Completing one of these three directly would record it, so they are left out of the
        // scan.
        if (id == 101 || id == 1207 || id == 1208) continue;
        // What the step waits for is put in as finished. Otherwise completion would return nothing
        // for a waiting step, and the loop below would have no entries to test.
        const steps::finishList waited = finished({row.integer("finishId")});
        for (const int64_t entry : steps::completion(table, waited, id)) {
            EXPECT_TRUE(entry != 10101 && entry != 11207 && entry != 11208) << id;
        }
    }
    const std::vector<int64_t> all = steps::finishAll(table, {});
    const std::set<int64_t> recorded(all.begin(), all.end());
    // The set drops duplicates, so equal sizes mean that no entry is recorded twice.
    EXPECT_EQ(recorded.size(), all.size());
    // 119 step entries and the four gift claims, -2 to -5, which share the list as negative
    // numbers.
    EXPECT_EQ(all.size(), 119u + 4u);
    for (const int64_t entry : {10101, 11207, 11208, 11204, -2, -3, -4, -5}) {
        EXPECT_TRUE(recorded.count(entry)) << entry;
    }
    // Each gift is claimed before its step counts.
    const auto at = [&](int64_t entry) { return std::find(all.begin(), all.end(), entry); };
    // Both iterators point into the same vector, so the smaller one is the earlier entry. Steps
    // 302 and 810 are gift steps; their claims are -4 and -5.
    EXPECT_LT(at(-4), at(10302));
    EXPECT_LT(at(-5), at(10810));

    // A second run finds nothing left; a gift already claimed is not claimed
    // again.
    EXPECT_TRUE(steps::finishAll(table, recorded).empty());
    // The claim and the step are separate entries: with -2 already present the claim is not
    // repeated, but step 702 is still recorded once.
    steps::finishList claimed{-2};
    const std::vector<int64_t> rest = steps::finishAll(table, claimed);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), -2), 0);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), 10702), 1);
}

TEST_F(gameRows_guideSteps, buttonAndClipStepsWithoutHandOrFinishIdAreRecordedOnSight) {
    std::vector<int64_t> onSight;
    // The scan covers the whole table, so a newly added step that meets the rule changes the
    // result too, not only a change to one of the listed steps.
    for (const auto &[id, row] : table("openFunction_new").data) {
        if (steps::recordedOnSight(row)) onSight.push_back(id);
    }
    // 11 and 17 are the feature buttons; 18-23 are the clip steps, whose controls
    // stay hidden until they are open. Step 601 carries the hand and counts with
    // group 6.
    EXPECT_EQ(onSight, (std::vector<int64_t>{11, 17, 18, 19, 20, 21, 22, 23}));
}

// Derives from the plain table fixture and not from GameRowsTest, because its rows are built in
// the test and need no packaged data.
class guideSteps_conditions : public tablesupport::TablesTest {};

TEST_F(guideSteps_conditions, eachKindTestsItsFactAgainstTheThreshold) {
    // Rows 100 + kind, each with the threshold 3; kind 6 waits for step 3.
    Json rows = Json::array();
    // Kinds 0 and 9 are built as well, to show that the kinds on either side of 1-8 never hold,
    // whatever the facts.
    for (int limitType = 0; limitType <= 9; ++limitType)
        rows.push_back({{"id", 100 + limitType}, {"limitType", limitType}, {"limitNum", 3}});
    const auto table = tablesupport::makeRows(support::withoutCheck(steps::schema()), rows);
    // The numbers sit one below the threshold of 3 and then exactly on it. Failing at 2 and
    // holding at 3 shows that reaching the threshold is enough; it need not be passed.
    const steps::playerFacts below{2, 2, 2, 2, 2, false, 2};
    const steps::playerFacts at{3, 3, 3, 3, 3, true, 3};
    struct Case {
        int limitType;
        bool belowHolds;  // facts at 2, step 3 unfinished
        bool atHolds;     // facts at 3, step 3 finished
    };
    const Case cases[] = {
        {0, false, false}, {1, false, true}, {2, false, true}, {3, false, true}, {4, false, true},
        {5, false, true},  {6, false, true}, {7, false, true}, {8, false, true}, {9, false, false},
    };
    for (const Case &c : cases) {
        const templateRow &step = *table->find(100 + c.limitType);
        // The finish list changes along with the facts because kind 6 looks at that list: it is
        // empty here and holds step 3 in the next call.
        EXPECT_EQ(steps::conditionHolds(step, below, {}), c.belowHolds) << c.limitType;
        EXPECT_EQ(steps::conditionHolds(step, at, finished({3})), c.atHolds) << c.limitType;
    }
}

TEST_F(gameRows_guideSteps, conditionsOfTheShippedSteps) {
    // The first player is behind in level and in the last fact, 29 against 30, but ahead in the
    // fifth, 3 against 2. That is why step 17 holds at level 14 and fails at level 15, while step
    // 11 does the opposite.
    const steps::playerFacts level14{14, 0, 0, 0, 3, false, 29};
    const steps::playerFacts level15{15, 0, 0, 0, 2, false, 30};
    EXPECT_FALSE(steps::conditionHolds(row("openFunction_new", 11), level14, {}));
    EXPECT_TRUE(steps::conditionHolds(row("openFunction_new", 11), level15, {}));
    EXPECT_TRUE(steps::conditionHolds(row("openFunction_new", 17), level14, {}));  // point 3
    EXPECT_FALSE(steps::conditionHolds(row("openFunction_new", 17), level15, {}));
    EXPECT_FALSE(steps::conditionHolds(row("openFunction_new", 701), level14, {}));  // badge 3
    EXPECT_TRUE(steps::conditionHolds(row("openFunction_new", 701), level15, {}));
    EXPECT_FALSE(steps::conditionHolds(row("openFunction_new", 3), level15, {}));  // after 1
    // Same player as in the check before; only the finished step 1 opens step 3.
    EXPECT_TRUE(steps::conditionHolds(row("openFunction_new", 3), level15, finished({1})));
}

TEST_F(gameRows_guideDialogue, aGroupPlaysItsLinesInIdOrder) {
    const Table &lines = table("newPlot");
    EXPECT_EQ(ids(dialogue::groupLines(lines, 18)),
              (std::vector<int64_t>{180, 181, 182, 183, 184, 185, 186}));
    EXPECT_EQ(ids(dialogue::groupLines(lines, 32)), (std::vector<int64_t>{175}));
    EXPECT_TRUE(dialogue::groupLines(lines, 1).empty());  // step 101's group
}

TEST_F(gameRows_guideDialogue, speakersFollowTheCodesAndTheTextTakesThePlayersName) {
    const auto table =
        tablesupport::makeRows(support::withoutCheck(dialogue::schema()),
                               Json::array({{{"id", 1}, {"name", "player"}, {"img", 0}},
                                            {{"id", 2}, {"name", "player"}, {"img", 3}},
                                            {{"id", 3}, {"name", "player2"}, {"img", 1}},
                                            {{"id", 4}, {"name", ""}, {"img", 1}},
                                            {{"id", 5}, {"name", ""}, {"img", 0}},
                                            {{"id", 6}, {"name", "木精灵"}, {"img", 4}},
                                            {{"id", 7}, {"name", "小爱"}, {"img", 0}},
                                            {{"id", 8}, {"prompt", "「player」，player！"}}}));
    // Holds the player's name, then the anchor's number and name. The number goes into the
    // portrait path: anchor 2 with img 1 gives npc/npc_2_1.png, and without an anchor the path has
    // 0 in that place.
    const dialogue::guideContext withAnchor{"阿明", 2, "琉璃"};
    const dialogue::guideContext noAnchor{"阿明", 0, ""};
    const dialogue::speaker guide{"小爱", "npc/npc_2.png"};
    struct Case {
        const char *what;
        int64_t line;
        // A reference, so both contexts must outlive the case table; they are declared before it
        // in the same scope.
        const dialogue::guideContext &context;
        dialogue::speaker expected;
    };
    const Case cases[] = {
        {"the player, no portrait", 1, withAnchor, {"阿明", ""}},
        {"the player with one", 2, withAnchor, {"阿明", "npc/npc_3.png"}},
        {"the anchor from her own set", 3, withAnchor, {"琉璃", "npc/npc_2_1.png"}},
        {"no anchor: an empty name", 3, noAnchor, {"", "npc/npc_0_1.png"}},
        {"\"\" keeps name and portrait, not its own", 4, withAnchor, guide},
        {"\"\" with img 0 hides the portrait", 5, withAnchor, {"小爱", ""}},
        {"another name as it is", 6, withAnchor, {"木精灵", "npc/npc_4.png"}},
        {"a name with img 0", 7, withAnchor, {"小爱", ""}},
    };
    for (const Case &c : cases) {
        // Each case starts from the same guide speaker and not from the previous result, so the
        // cases do not depend on their order.
        const dialogue::speaker shown = dialogue::speakerOf(*table->find(c.line), guide, c.context);
        EXPECT_EQ(shown.name, c.expected.name) << c.what;
        EXPECT_EQ(shown.portrait, c.expected.portrait) << c.what;
    }
    EXPECT_EQ(dialogue::promptOf(*table->find(8), "阿明"), "「阿明」，阿明！");
    // A player called "player" gets the text back unchanged, which also shows that the replacement
    // ends when the name contains the word being replaced.
    EXPECT_EQ(dialogue::promptOf(*table->find(8), "player"), "「player」，player！");
}

TEST_F(gameRows_guideDialogue, aGroupInAnotherOrderThanItsChainPlaysByIds) {
    const auto table =
        tablesupport::makeRows(support::withoutCheck(dialogue::schema()),
                               Json::array({{{"id", 10}, {"groupId", 7}, {"nextId", 12}},
                                            {{"id", 11}, {"groupId", 7}, {"nextId", 0}},
                                            {{"id", 12}, {"groupId", 7}, {"nextId", 11}}}));
    EXPECT_EQ(ids(dialogue::groupLines(*table, 7)), (std::vector<int64_t>{10, 11, 12}));
}

TEST_F(gameRows_guideDialogue, clipRectanglesFollowATallerScreen) {
    const Table &rows = table("clipGuide");
    struct Case {
        const char *what;
        int64_t row;
        double screenHeight;
        double y;
        double height;
    };
    // A screen of 1136 is 176 taller than the design height of 960. Row 12 moves down by all of
    // it, 544 + 176 = 720, row 10 by half, 88, and row 1 keeps its place but grows from 255 to
    // 431. At 800 the difference would be negative and counts as 0, so row 1 stays at 255.
    const Case cases[] = {
        {"tied to the top moves up by all of 176", 12, 1136, 720, 84},
        {"tied to the middle by half", 10, 1136, 773, 70},
        {"staying put but growing", 1, 1136, 114, 431},
        {"staying put", 14, 1136, 324, 506},
        {"the design screen adds nothing", 12, 960, 544, 84},
        {"nor does a shorter one", 1, 800, 114, 255},
    };
    for (const Case &c : cases) {
        const auto placed = clip::placedRects({&row("clipGuide", c.row)}, c.screenHeight);
        // Stops the test before placed[0] is read from an empty list.
        ASSERT_EQ(placed.size(), 1u);
        // Exact comparison of doubles works here because the shifts, 176 and 88, are whole
        // numbers.
        EXPECT_EQ(placed[0].y, c.y) << c.what;
        EXPECT_EQ(placed[0].height, c.height) << c.what;
        EXPECT_EQ(placed[0].x, row("clipGuide", c.row).integer("posx")) << c.what;
    }
    // Rows 1 to 6, the two whispered groups, all grow to 431.
    std::vector<const templateRow *> chats = clip::groupRows(rows, 1);
    // The second group goes after the first, so the id check below also confirms that the two
    // groups together are rows 1 to 6 and no others.
    for (const templateRow *r : clip::groupRows(rows, 2)) chats.push_back(r);
    EXPECT_EQ(ids(chats), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    for (const clip::rect &area : clip::placedRects(chats, 1136)) EXPECT_EQ(area.height, 431);
}

}  // namespace
