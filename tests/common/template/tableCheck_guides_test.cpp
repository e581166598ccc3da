// The whole-table load checks of the room personalities and anchors, the guide
// steps, the guide dialogue and clip guides, the story lines, the tutorial
// pages and the tips: a small file that breaks one rule is refused whole,
// naming the file, the row and the field; a sound one loads. The guide steps'
// names of dialogue and clip groups are checked against those tables at load.
#include <gtest/gtest.h>

#include <string>

#include "common/template/data/anchorInfo.h"
#include "common/template/data/clipGuide.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/newPlot.h"
#include "common/template/data/openFunction_new.h"
#include "common/template/data/personality.h"
#include "common/template/data/plot.h"
#include "common/template/data/teaching.h"
#include "common/template/data/tips.h"
#include "common/template/fixture.h"
#include "common/template/tableCheck_fixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
using namespace tablecheck;
namespace steps = data::openFunction_new;

// The rows set only the id, because the rules tried with them look at nothing but the run of ids.
Json ids(std::initializer_list<int> list) {
    Json rows = Json::array();
    for (const int id : list) rows.push_back({{"id", id}});
    return rows;
}
// Serves newPlot and clipGuide alike, since both chain lines through groupId and nextId. A next of
// 0 ends the group's chain.
Json line(int id, int group, int next) {
    return {{"id", id}, {"groupId", group}, {"nextId", next}};
}
// The third argument is the line's place within its group. Two lines may not share a place above
// 0, so story(2, 4, 2) followed by story(3, 4, 2) is refused.
Json story(int id, int group, int content) {
    return {{"id", id}, {"groupId", group}, {"Content", content}};
}
// Pages count from 1 within their own group, so the number due depends on the group's earlier rows
// and not on the id.
Json page(int id, int group, int number) {
    return {{"id", id}, {"groupId", group}, {"pageId", number}};
}
// A finishId of 0 names no step and is not looked up, which is why it can be the default. Any
// other value used here has to be the id of a row in the same table.
Json step(int id, int limitType, int finishId = 0) {
    return {{"id", id}, {"limitType", limitType}, {"limitNum", 1}, {"finishId", finishId}};
}

TEST(tableCheck_guides, eachBrokenRuleRefusesTheFileNamingRowAndField) {
    expectRefused({
        {"a personality missing", data::personality::schema(), ids({1, 2, 3, 4}),
         "field id: ids end at 4, 5 wanted"},
        {"a sixth anchor", data::anchorInfo::schema(), ids({1, 2, 3, 4, 5, 6}),
         "row 6 (id 6), field id: 6 is beyond 5"},
        {"an anchor gap", data::anchorInfo::schema(), ids({1, 2, 4, 5}),
         "row 3 (id 4), field id: id 3 is missing before 4"},
        {"a tip gap", data::tips::schema(), ids({1, 2, 4}),
         "row 3 (id 4), field id: id 3 is missing before 4"},
        {"tips from 2", data::tips::schema(), ids({2, 3}),
         "row 1 (id 2), field id: id 1 is missing before 2"},
        {"a chain that skips a line", data::newPlot::schema(),
         Json::array({line(180, 18, 182), line(181, 18, 182), line(182, 18, 0)}),
         "row 1 (id 180), field nextId: 182 where the group's next line is 181"},
        {"a last line that goes on", data::newPlot::schema(),
         Json::array({line(20, 2, 0), line(30, 3, 31)}),
         "row 2 (id 30), field nextId: 31 on the group's last line, 0 wanted"},
        {"a clip chain into another group", data::clipGuide::schema(),
         Json::array({line(1, 1, 3), line(2, 1, 0), line(3, 2, 0)}),
         "row 1 (id 1), field nextId: 3 where the group's next line is 2"},
        {"two lines in one place", data::plot::schema(),
         Json::array({story(1, 4, 1), story(2, 4, 2), story(3, 4, 2)}),
         "row 3 (id 3), field Content: 2 is line 2's place in group 4"},
        {"a page gap", data::teaching::schema(), Json::array({page(1, 1, 1), page(2, 1, 3)}),
         "row 2 (id 2), field pageId: 3 where page 2 of group 1 is due"},
        {"a group starting at page 2", data::teaching::schema(),
         Json::array({page(1, 1, 1), page(2, 2, 2)}),
         "row 2 (id 2), field pageId: 2 where page 1 of group 2 is due"},
        {"a page twice", data::teaching::schema(), Json::array({page(1, 3, 1), page(2, 3, 1)}),
         "row 2 (id 2), field pageId: 1 where page 2 of group 3 is due"},
        {"a condition kind 9", steps::schema(), Json::array({step(1, 1), step(2, 9)}),
         "row 2 (id 2), field limitType: 9 is not 0 to 8"},
        {"a finishId naming no step", steps::schema(), Json::array({step(201, 6, 2)}),
         "row 1 (id 201), field finishId: names no row 2"},
    });
    // These rows sit just inside the limits. Pages of groups 1 and 2 alternate, and page 2 of
    // group 1 is still the one due. The step rows are out of id order and step 201 finishes on
    // step 2, so a finishId depends on the row being present, not on sorted ids. Step 5 has
    // limitType 0, the lowest kind allowed.
    expectAccepted({
        {data::personality::schema(), ids({1, 2, 3, 4, 5})},
        {data::tips::schema(), ids({1, 2, 3})},
        // Lines of different groups may interleave; each group's chain runs in
        // its own id order.
        {data::newPlot::schema(),
         Json::array({line(175, 32, 0), line(180, 18, 181), line(181, 18, 0)})},
        // Place 0 is never played, so any number of lines may hold it.
        {data::plot::schema(),
         Json::array({story(1, 5000, 0), story(2, 5000, 1), story(3, 5000, 0), story(4, 5000, 2)})},
        {data::teaching::schema(), Json::array({page(1, 1, 1), page(2, 2, 1), page(3, 1, 2)})},
        {steps::schema(), Json::array({step(2, 5), step(201, 6, 2), step(5, 0)})},
    });
}

// The empty class gives these tests a suite name of their own: googletest does not let TEST and
// TEST_F share one, and tableCheck_guides already uses TEST. The base supplies the writable
// directory used below.
class tableCheck_guideGroups : public tablesupport::TablesTest {};

// Whether a group has lines can't be seen from the step table alone, so groupFault is called
// directly with all three tables.
TEST_F(tableCheck_guideGroups, stepsNamingGroupsWithoutLinesAreRefused) {
    // Group 2 is the only dialogue group with a line, so plotId 1 and plotId 3 both point at
    // nothing.
    const auto lines =
        tablesupport::makeRows(data::newPlot::schema(), Json::array({line(20, 2, 0)}));
    // The only clip group is 1, so clipId 2 has no rows behind it.
    const auto clips =
        tablesupport::makeRows(data::clipGuide::schema(), Json::array({line(1, 1, 0)}));
    struct Case {
        const char *what;
        Json step;
        const char *expected;  // "" for sound
    };
    // Group 1 has no lines in either of its two cases. Step 101 may still name it while step 102
    // may not, so the exception hangs on the step's id together with the group. The clip cases set
    // no plotId, and that absence is no fault.
    const Case cases[] = {
        {"a dialogue of lines", {{"id", 204}, {"plotId", 2}}, ""},
        {"step 101's empty group 1", {{"id", 101}, {"plotId", 1}}, ""},
        {"group 1 for another step", {{"id", 102}, {"plotId", 1}}, "names no dialogue group 1"},
        {"a dialogue without lines", {{"id", 208}, {"plotId", 3}}, "names no dialogue group 3"},
        {"a clip of rows", {{"id", 18}, {"clipId", 1}}, ""},
        {"a clip without rows", {{"id", 19}, {"clipId", 2}}, "names no clip group 2"},
    };
    for (const Case &c : cases) {
        // Each step gets a table to itself, so a fault can only come from the case being tried.
        const auto table = tablesupport::makeRows(steps::schema(), Json::array({c.step}));
        const auto fault = steps::groupFault(*table, *lines, *clips);
        // No fault counts as the empty text, which lets sound and faulty cases share one
        // comparison. Only the reason is compared here, not the row or field.
        EXPECT_EQ(fault ? fault->why : "", c.expected) << c.what;
    }
}

// An installed step table naming a dialogue group that the tables do not hold: the guide tables,
// checked together, are set aside where installed, and their packaged copies, which agree, serve.
TEST_F(tableCheck_guideGroups, anUpdatedStepTableNamingNoGroupFallsBackToThePackagedCopy) {
    std::string error;
    // This first load runs before the test writes its step table, so it gives the baseline. It is
    // an ASSERT because the next statement reads a loaded table.
    ASSERT_TRUE(data::gametemplate::load(&error)) << error;
    // The count is kept as a number because load runs again below.
    const std::size_t packagedSteps =
        data::gametemplate::gameTemplate()["openFunction_new"]->size();
    // The values follow the order of the fields: limitType is 6, plotId is 77 and finishId is 0.
    // The kind lies within 0 to 8 and no finishing step is named, so the dialogue group is the
    // fault left to find.
    const std::string file =
        "{\"fields\": [\"id\", \"name\", \"desc\", \"FunctionId\", "
        "\"limitType\", \"limitNum\", "
        "\"arrow\", \"plotId\", \"finishId\", \"giftId\", \"prompt\", "
        "\"clipId\"], \"rows\": "
        "[[204, \"\", \"\", 2, 6, 211, 0, 77, 0, 0, \"\", 0]]}";
    const std::string installed = writable + "update/data/openFunction_new.json";
    ASSERT_TRUE(platform::engine::writeFile(installed, file));
    // The capture has to exist before the second load, whose printed lines are examined
    // afterwards.
    platform::engine::CapturedLines printed;
    // Refusing an installed copy does not make load fail; it still returns true once the packaged
    // copy has taken over.
    ASSERT_TRUE(data::gametemplate::load(&error)) << error;
    // The reason is the one groupFault gives, here with the file, id and field around it. The
    // wanted text stops at ".broken-", so the rest of the new name is left open.
    EXPECT_TRUE(printed.contains("the installed copy of the data table openFunction_new is refused "
                                 "(data file data/openFunction_new.json: id 204, field plotId: "
                                 "names no dialogue group 77); set aside as " +
                                 installed + ".broken-"))
        << printed.joined();
    // Setting aside moves the file away from its installed path, so it is no longer found there.
    EXPECT_FALSE(platform::engine::isFileExist(installed));
    // The written table holds a single row, so the size shows which copy is being served.
    EXPECT_EQ(data::gametemplate::gameTemplate()["openFunction_new"]->size(), packagedSteps);
}

}  // namespace
