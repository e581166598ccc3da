/*
 * Checks copying, counting and printing of records that may contain themselves or share parts. The
 * tests build records by hand with makeTable and set, tell a copy from its source by comparing
 * TableRefs, and read printed output through CapturedLines. The helper child follows a key to a
 * nested record. A test whose records refer back to themselves has to end with breakCycles, since
 * the references would otherwise keep those records alive. Some tests also pass plain values and
 * Json to the same function names.
 */
#include "common/util/table.h"

#include <gtest/gtest.h>

#include "platform/engine/console.h"

namespace table = common::util::table;
using platform::engine::CapturedLines;
using table::Key;
using table::TableRef;
using table::Value;

namespace {

// Gives null for an absent key; a value that is not a record makes std::get throw, which fails the
// test.
TableRef child(const TableRef& record, const std::string& key) {
    const Value* value = record->get(Key(key));
    return value ? std::get<TableRef>(*value) : nullptr;
}

// Records that refer to themselves keep each other alive; the test lets them go. A record's
// entries are taken out before its children are emptied: a child may be the record itself, and
// emptying the list being walked destroyed the entries under the walk.
void breakCycles(std::initializer_list<TableRef> records) {
    for (const TableRef& record : records) {
        const auto entries = std::move(record->entries);
        record->entries.clear();
        for (const auto& [key, value] : entries) {
            // Goes one level down only, so a cycle lying deeper needs one of its own records in
            // the list.
            if (const TableRef* inner = std::get_if<TableRef>(&value)) (*inner)->entries.clear();
        }
    }
}

TEST(table_util, table_cloneKeepsCyclesAndSharedParts) {
    TableRef root = table::makeTable();
    TableRef shared = table::makeTable();
    shared->set(Key("n"), 1.0);
    root->set(Key("self"), root);
    root->set(Key("a"), shared);
    root->set(Key("b"), shared);
    root->behaviour = std::make_shared<int>(7);

    TableRef copy = table::cloneTable(root);
    ASSERT_NE(copy, root);
    EXPECT_EQ(child(copy, "self"), copy);  // the copy contains the copy
    EXPECT_NE(child(copy, "a"), shared);
    EXPECT_EQ(child(copy, "a"), child(copy, "b"));  // copied once, still shared
    // The clone holds the same behaviour object, not a copy of it, unlike the nested records
    // above.
    EXPECT_EQ(copy->behaviour, root->behaviour);

    child(copy, "a")->set(Key("n"), 2.0);
    EXPECT_EQ(std::get<double>(*shared->get(Key("n"))), 1.0);
    breakCycles({root, copy});
}

TEST(table_util, table_cloneOfPlainValuesIsTheValue) {
    EXPECT_EQ(std::get<double>(table::cloneTable(Value(3.0))), 3.0);
    EXPECT_EQ(std::get<std::string>(table::cloneTable(Value(std::string("x")))), "x");
    const Json record = {{"a", {1, 2}}};
    EXPECT_EQ(table::cloneTable(record), record);
}

TEST(table_util, table_shallowCloneSharesChildrenWithoutBehaviour) {
    TableRef root = table::makeTable();
    TableRef inner = table::makeTable();
    root->set(Key(1.0), inner);
    root->behaviour = std::make_shared<int>(1);
    TableRef copy = table::shallowCloneTable(root);
    EXPECT_EQ(std::get<TableRef>(*copy->get(Key(1.0))), inner);
    EXPECT_EQ(copy->behaviour, nullptr);
}

TEST(table_util, table_sizeCountsEveryKey) {
    TableRef record = table::makeTable();
    // Keys 1 and 5 leave a gap and "x" is no number, yet all three count.
    record->set(Key(1.0), true);
    record->set(Key(5.0), true);
    record->set(Key("x"), true);
    EXPECT_EQ(table::getTableSize(record), 3u);
    EXPECT_EQ(table::getTableSize(Json{{"a", 1}, {"b", 2}}), 2u);
    EXPECT_EQ(table::getTableSize(Json::array({1, 2, 3})), 3u);
}

TEST(table_util, table_dumpShowsPathsAndIndentation) {
    TableRef root = table::makeTable();
    TableRef inner = table::makeTable();
    root->set(Key("ab"), inner);
    root->set(Key("z"), 1.5);
    inner->set(Key("x"), std::string("t"));
    inner->set(Key("up"), root);
    inner->set(Key("me"), inner);
    const std::string gap(13, ' ');
    // Entries come out in the order they were set. A record met again is shown as its path in
    // braces, root as {.} and inner as {.ab}, which also ends the recursion. The bar and two
    // blanks fill the width of "+ab".
    EXPECT_EQ(table::dumpTable(root),
              "+ab+x [t]\n" + gap + "|  +up {.}\n" + gap + "|  +me {.ab}\n" + gap + "+z [1.5]");
    breakCycles({root, inner});

    // A nested record in the last entry is indented with a blank instead of "|".
    TableRef outer = table::makeTable();
    TableRef last = table::makeTable();
    last->set(Key("p"), true);
    last->set(Key("q"), false);
    outer->set(Key("k"), last);
    EXPECT_EQ(table::dumpTable(outer), "+k+p [true]\n" + gap + "  +q [false]");
}

TEST(table_util, table_printTableRefusesNonRecordsAndLongDumps) {
    CapturedLines out;
    table::printTable(Value(3.0));
    table::printTable(Json("text"));
    ASSERT_EQ(out.lines().size(), 2u);
    EXPECT_EQ(out.lines()[0], "value is not  a Table");
    EXPECT_EQ(out.lines()[1], "value is not  a Table");

    out.clear();
    TableRef big = table::makeTable();
    // Thirty texts of 1,000 characters pass the dump limit, while the twelve further down, a
    // little over 12,000 characters with their keys, must stay under it; a changed limit may need
    // new counts here.
    for (int i = 0; i < 30; ++i) big->set(Key(double(i)), std::string(1'000, 'x'));
    table::printTable(big);
    ASSERT_EQ(out.lines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so whatever follows the tab
    // is left open.
    EXPECT_EQ(out.lines()[0].rfind(
                  std::string(16, '@') + "table dump String is too long,not print here!\t", 0),
              0u);

    out.clear();  // under the dump limit but over the line limit: printed as its length
    TableRef medium = table::makeTable();
    for (int i = 0; i < 12; ++i) medium->set(Key(double(i)), std::string(1'000, 'y'));
    table::printTable(medium);
    ASSERT_EQ(out.lines().size(), 1u);
    EXPECT_EQ(out.lines()[0].rfind("string too long length:", 0), 0u);
}

TEST(table_util, table_printTableOfJsonKeysArraysFromOne) {
    CapturedLines out;
    table::printTable(Json{{"list", {"a", "b"}}});
    ASSERT_EQ(out.lines().size(), 1u);
    // The five blanks before "+2" match the width of "+list".
    EXPECT_EQ(out.lines()[0], "+list+1 [a]\n" + std::string(13, ' ') + "     +2 [b]");
}

}  // namespace
