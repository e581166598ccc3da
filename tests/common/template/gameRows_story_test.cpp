// The story scenes, tutorial pages and their triggers, the ticker's tips and
// the encounter outcomes over the packaged rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/event.h"
#include "common/template/data/plot.h"
#include "common/template/data/teaching.h"
#include "common/template/data/teachingEvent.h"
#include "common/template/data/tips.h"
#include "common/template/fixture.h"
#include "common/template/gameRows_fixture.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
namespace plot = data::plot;
namespace teaching = data::teaching;
namespace triggers = data::teachingEvent;
using tablesupport::ids;

using gameRows_story = tablesupport::GameRowsTest;

// Reduces lines to their `Content` numbers in the order received, so a wrong order fails as well
// as a wrong choice.
std::vector<int64_t> contents(const std::vector<const templateRow *> &lines) {
    std::vector<int64_t> out;
    for (const templateRow *line : lines) out.push_back(line->integer("Content"));
    return out;
}

// A scene is put together by counting `Content` up from 1 and stopping at the first number without
// a line. Lines numbered 0 and lines behind a gap are therefore not reached.
TEST_F(gameRows_story, aSceneRunsFromLineOneToTheFirstGap) {
    const Table &lines = table("plot");
    struct Case {
        int64_t group;
        std::vector<int64_t> shown;  // by Content
    };
    const Case cases[] = {
        {98989, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {10, {1, 2, 3}},
        {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},  // no line 15: 16-18 never shown
        {5000, {1, 2}},                                        // the two lines at 0 are skipped
        {10000, {1, 2, 3, 4, 5, 6, 7, 8}},
        {10001, {}},
        {99999, {}},
        {7, {}},  // no such group
    };
    for (const Case &c : cases)
        EXPECT_EQ(contents(plot::sceneLines(lines, c.group)), c.shown) << c.group;
    // The same scene seen by row id: the lines shown are rows 81 and 83, so the ids need not
    // follow each other.
    EXPECT_EQ(ids(plot::sceneLines(lines, 5000)), (std::vector<int64_t>{81, 83}));
}

// Covers what one line shows: its words with the player's name filled in, the name of the speaker,
// and the look of each side.
TEST_F(gameRows_story, speakersWordsAndSides) {
    plot::plotContext battle{"阿明", 2, "琉璃", "炎龙", "冰凤"};
    // Both variants are copies of `battle` with one field changed, so a different result can be
    // traced to that field.
    plot::plotContext overlay = battle;
    overlay.anchorCodes = false;
    plot::plotContext emptyFirstPlace = battle;
    emptyFirstPlace.firstRole = "";

    const templateRow &twice = row("plot", 1);
    // The name is filled in at both places of the sentence, not just at the first.
    EXPECT_EQ(plot::wordsOf(twice, "阿明"), "阿明，阿明！快醒醒。");

    struct Case {
        const char *what;
        int64_t line;
        // A reference, so the contexts above have to outlive the table of cases.
        const plot::plotContext &context;
        const char *name;
    };
    // Codes in a line stand for the player, the anchor or a role of the team, and any other
    // speaker is taken as written. With anchor codes off, the code falls into that last group and
    // appears unchanged as "player2".
    const Case cases[] = {
        {"the player", 2, battle, "阿明"},
        {"the player in the story overlay", 2, overlay, "阿明"},
        {"the team's first role", 31, battle, "炎龙"},
        {"the second when the first place is empty", 31, emptyFirstPlace, "冰凤"},
        {"the anchor", 81, battle, "琉璃"},
        {"the overlay knows no anchor code", 81, overlay, "player2"},
        {"a character as it is", 1, battle, "小爱"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plot::speakerName(row("plot", c.line), c.context), c.name) << c.what;

    struct Side {
        const char *what;
        int64_t line;
        int side;
        plot::sideLook look;
    };
    const Side sides[] = {
        {"side 1 talks", 1, 1, {true, false, "npc/npc_1.png"}},
        {"side 2 listens, dimmed", 1, 2, {false, true, "npc/npc_2.png"}},
        {"a portrait \"0\" is hidden", 2, 2, {true, false, ""}},
        {"nobody talks: side 1 dimmed", 50, 1, {false, true, "npc/npc_1.png"}},
        {"nobody talks: side 2 dimmed", 50, 2, {false, true, "npc/npc_2.png"}},
        {"an initiative of 2 is not talking", 41, 2, {false, true, "npc/npc_2.png"}},
        {"the anchor's line takes her own set", 81, 1, {false, true, "npc/npc_2_1.png"}},
    };
    for (const Side &c : sides) {
        const plot::sideLook look = plot::sideOf(row("plot", c.line), c.side, battle);
        EXPECT_EQ(look.plate, c.look.plate) << c.what;
        EXPECT_EQ(look.dimmed, c.look.dimmed) << c.what;
        EXPECT_EQ(look.portrait, c.look.portrait) << c.what;
    }
    EXPECT_EQ(plot::sideOf(row("plot", 81), 1, overlay).portrait, "npc/npc_1.png");
}

TEST_F(gameRows_story, triggersOpenTheirGroupsByCondition) {
    // The rows are gathered by trigger once, and the result serves all the cases below.
    const triggers::triggerRows gathered = triggers::gatherTriggers(table("teachingEvent"));
    const triggers::teachingFacts newcomer{1, 1};
    const triggers::teachingFacts beforeLevelOne{0, 0};
    struct Case {
        int64_t trigger;
        const triggers::teachingFacts &facts;
        std::vector<int64_t> groups;
    };
    // Triggers 8 and 10 open the same group. Trigger 1 stays closed below level one, while 16
    // opens even then, so the level condition belongs to the row and not to triggers in general.
    // An unknown trigger, such as 0, opens nothing.
    const Case cases[] = {
        {8, newcomer, {10}}, {10, newcomer, {10}},    {1, newcomer, {1}},
        {12, newcomer, {2}}, {1, beforeLevelOne, {}}, {16, beforeLevelOne, {15}},
        {101, newcomer, {}}, {105, newcomer, {}},     {0, newcomer, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(triggers::groupsOpened(gathered, c.trigger, c.facts), c.groups) << c.trigger;
}

class teachingTables_conditions : public tablesupport::TablesTest {};

// Three rows share trigger 5 and differ in their condition: type 1 looks at the first fact, the
// level, and type 2 at the second, the charm level. Type 3 opens for none of the facts tried, even
// with a limit of 0.
TEST_F(teachingTables_conditions, aCharmConditionWaitsForTheCharmLevel) {
    const auto events = tablesupport::makeRows(
        triggers::schema(),
        Json::array(
            {{{"id", 1}, {"trigger", 5}, {"limitType", 2}, {"limitNum", 3}, {"group", 4}},
             {{"id", 2}, {"trigger", 5}, {"limitType", 1}, {"limitNum", 1}, {"group", 6}},
             {{"id", 3}, {"trigger", 5}, {"limitType", 3}, {"limitNum", 0}, {"group", 7}}}));
    const auto gathered = triggers::gatherTriggers(*events);
    // Charm 2 is short of the wanted 3, and a level of 10 does not make up for it. In the next
    // check a charm of exactly 3 is enough, and both groups open in row order.
    EXPECT_EQ(triggers::groupsOpened(gathered, 5, {10, 2}), (std::vector<int64_t>{6}));
    EXPECT_EQ(triggers::groupsOpened(gathered, 5, {1, 3}), (std::vector<int64_t>{4, 6}));
    EXPECT_EQ(triggers::groupsOpened(gathered, 5, {0, 3}), (std::vector<int64_t>{4}));
}

// Row 2 holds page 1 of group 2 and row 1 holds page 2, so sorting by row id would show them the
// wrong way round.
TEST_F(teachingTables_conditions, pagesGoByTheirNumberNotTheirIds) {
    const auto pages = tablesupport::makeRows(
        teaching::schema(),
        Json::array({{{"id", 1}, {"groupId", 2}, {"pageId", 2}, {"courseRes", "003"}},
                     {{"id", 2}, {"groupId", 2}, {"pageId", 1}, {"courseRes", "003"}},
                     {{"id", 3}, {"groupId", 1}, {"pageId", 1}, {"courseRes", "001"}}}));
    EXPECT_EQ(ids(teaching::pagesOf(*pages, 2)), (std::vector<int64_t>{2, 1}));
    EXPECT_TRUE(teaching::pagesOf(*pages, 9).empty());
}

TEST_F(gameRows_story, pagesTipsAndOutcomes) {
    const Table &pages = table("teaching");
    EXPECT_EQ(ids(teaching::pagesOf(pages, 1)), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(ids(teaching::pagesOf(pages, 3)), (std::vector<int64_t>{5, 6}));
    EXPECT_EQ(ids(teaching::pagesOf(pages, 15)), (std::vector<int64_t>{18}));
    EXPECT_EQ(teaching::animationOf(row("teaching", 1)), "new_001");
    EXPECT_EQ(teaching::animationOf(row("teaching", 15)), "new_002");

    const Table &tips = table("tips");
    // Tips are counted from 1 to 23 and returned as the table's own row, compared here by address.
    // The numbers just outside, 0 and 24, give null.
    EXPECT_EQ(data::tips::tipAt(tips, 1), &row("tips", 1));
    EXPECT_EQ(data::tips::tipAt(tips, 23), &row("tips", 23));
    EXPECT_EQ(data::tips::tipAt(tips, 0), nullptr);
    EXPECT_EQ(data::tips::tipAt(tips, 24), nullptr);

    // Every choice's outcome decodes; the rows hold 26 entries of type 3.
    int64_t typeThree = 0;
    // Inside this loop `row` is the table row and hides the fixture's function of the same name.
    for (const auto &[id, row] : table("event").data) {
        for (const char *field : {"eventA", "eventB"}) {
            std::string why;
            const auto decoded = data::event::decodeOutcome(row.text(field), &why);
            // Stops at the first text that does not decode, with its id, column and reason,
            // because the loop below reads through the optional.
            ASSERT_TRUE(decoded) << id << " " << field << ": " << why;
            for (const auto &entry : *decoded) typeThree += entry.type == 3;
        }
    }
    EXPECT_EQ(typeThree, 26);
}

// Entries are separated by bars, and each is a type and a value joined by a semicolon. The value
// may be negative.
TEST(event_outcome, decodesEntriesAndRefusesBrokenOnes) {
    const auto two = data::event::decodeOutcome("1;-5000|3;1");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[0].type, 1);
    EXPECT_EQ((*two)[0].value, -5000);
    EXPECT_EQ((*two)[1].type, 3);
    EXPECT_EQ((*two)[1].value, 1);
    // An empty text is a valid outcome with no entries, unlike an empty gift text, which decodes
    // to nothing.
    ASSERT_TRUE(data::event::decodeOutcome(""));
    EXPECT_TRUE(data::event::decodeOutcome("")->empty());
    struct Case {
        const char *text;
        const char *why;
    };
    // Entries are counted from 1 in the reasons. One broken entry refuses the whole text: in
    // "1;-5000|3" the first entry is sound, yet nothing is returned.
    const Case cases[] = {
        {"1;-5000|3", "entry 2 holds 1 numbers, 2 wanted"},
        {"1;2;3", "entry 1 holds 3 numbers, 2 wanted"},
        {"1;much", "entry 1: \"much\" is not a whole number"},
    };
    for (const Case &c : cases) {
        std::string why;
        EXPECT_FALSE(data::event::decodeOutcome(c.text, &why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
}

}  // namespace
