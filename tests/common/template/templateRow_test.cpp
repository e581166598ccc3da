#include <gtest/gtest.h>

#include "common/template/fixture.h"
#include "common/template/gamedata.h"

namespace {

using namespace common::template_;
using tablesupport::makeTable;

const Schema cards{"card",
                   {{"id", FieldType::integer},
                    {"name", FieldType::text},
                    {"quality", FieldType::integer},
                    {"passive", FieldType::text}}};
const Schema gaps{"sparse", {{"id", FieldType::integer}, {"name", FieldType::text}}};

class templateRow_fields : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeTable(cards, R"([[1, "ember", 3, ""], [2, "frost", 5, "5001"],
                                     [3, "gale", 1, ""]])"),
                makeTable(gaps, R"([[1, "a"], [2, "b"], [4, "d"], [3010, "z"]])"));
    }
};

TEST_F(templateRow_fields, fieldByNameReadsItsPosition) {
    const templateRow* frost = gamedata::row("card", 2);
    ASSERT_NE(frost, nullptr);
    EXPECT_EQ(frost->id(), 2);
    EXPECT_EQ(frost->text("name"), "frost");
    EXPECT_EQ(frost->integer("quality"), 5);
    // An id text reads as its number; an empty text as the fallback.
    EXPECT_EQ(frost->integer("passive"), 5001);
    EXPECT_EQ(gamedata::row("card", 1)->integer("passive", -1), -1);
    EXPECT_EQ(gamedata::data()["card"]->find(3)->text("name"), "gale");
}

TEST_F(templateRow_fields, undeclaredFieldMissingRowAndUnknownTableGiveNothing) {
    const templateRow* frost = gamedata::row("card", 2);
    EXPECT_EQ(frost->get("worth"), nullptr);
    EXPECT_FALSE(frost->has("worth"));
    EXPECT_EQ(frost->text("worth"), "");
    EXPECT_EQ(frost->integer("worth", 7), 7);
    EXPECT_EQ(gamedata::row("card", 99), nullptr);
    EXPECT_EQ(gamedata::table("cards"), nullptr);
    EXPECT_EQ(gamedata::data()["battle_cell"], nullptr);
    EXPECT_EQ(gamedata::row("nothing", 1), nullptr);
}

TEST_F(templateRow_fields, derivedListReadsBackThroughTheSharedRow) {
    Table* table = data::gametemplate::gameTemplate().find("card");
    table->addField("pointList");
    // Declared but not yet set: nothing, on every row.
    EXPECT_EQ(gamedata::row("card", 1)->get("pointList"), nullptr);
    ASSERT_TRUE(table->find(1)->set("pointList", Json::array({3, 1002})));
    const templateRow* ember = gamedata::row("card", 1);
    ASSERT_NE(ember->get("pointList"), nullptr);
    EXPECT_EQ(*ember->get("pointList"), Json::array({3, 1002}));
    EXPECT_EQ(gamedata::row("card", 2)->get("pointList"), nullptr);
    // A name the table never declared cannot be set.
    EXPECT_FALSE(table->find(1)->set("multiList", Json::array()));
}

TEST_F(templateRow_fields, iterationFollowsAscendingIdsAndLengthCountsTheGapFreeRun) {
    std::vector<int64_t> seen;
    for (const auto& [id, row] : gamedata::table("card")->data) seen.push_back(row.id());
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(gamedata::table("card")->length(), 3u);
    EXPECT_EQ(gamedata::table("sparse")->length(), 2u);
    EXPECT_EQ(gamedata::table("sparse")->size(), 4u);
}

TEST_F(templateRow_fields, numberColumnReadsAsEachRowAndFollowsChanges) {
    const auto column = [](const Table& table, std::string_view field) {
        std::vector<std::pair<int64_t, double>> read;
        for (const auto& [id, value] : table.numbers(field)) read.emplace_back(id, value);
        return read;
    };
    const auto byRow = [](const Table& table, std::string_view field) {
        std::vector<std::pair<int64_t, double>> read;
        for (const auto& [id, row] : table.data) read.emplace_back(id, row.number(field));
        return read;
    };
    Table* table = data::gametemplate::gameTemplate().find("card");
    // An id text reads as its number, an empty text and an undeclared field as 0.
    for (const char* field : {"quality", "passive", "name", "worth"})
        EXPECT_EQ(column(*table, field), byRow(*table, field)) << field;
    EXPECT_EQ(column(*table, "quality"),
              (std::vector<std::pair<int64_t, double>>{{1, 3}, {2, 5}, {3, 1}}));
    // A row taken to be changed, and a row added, are read again.
    table->addField("worth");
    ASSERT_TRUE(table->find(2)->set("worth", Json(40)));
    EXPECT_EQ(column(*table, "worth"), byRow(*table, "worth"));
    EXPECT_EQ(column(*table, "worth")[1].second, 40);
    auto extra = newRow(*table, {9, "tide", 4, "", 7});
    ASSERT_TRUE(extra);
    table->data.emplace(9, std::move(*extra));
    EXPECT_EQ(column(*table, "worth"), byRow(*table, "worth"));
}

TEST_F(templateRow_fields, rowConstructorTakesExactlyTheDeclaredCount) {
    const Table* table = gamedata::table("card");
    std::string why;
    EXPECT_FALSE(newRow(*table, {1, "x", 2}, &why));
    EXPECT_NE(why.find("3 values"), std::string::npos) << why;
    EXPECT_FALSE(newRow(*table, {1, "x", 2, nullptr}, &why));
    const auto row = newRow(*table, {9, "x", 2, ""});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("name"), "x");
}

TEST_F(templateRow_fields, wholeNumberOfAFractionRoundsDownAndOneOutOfRangeIsTheFallback) {
    const Table* table = gamedata::table("card");
    const auto fractions = newRow(*table, {9, "x", -2.5, "7.9"});
    ASSERT_TRUE(fractions);
    EXPECT_EQ(fractions->integer("quality"), -3);
    EXPECT_EQ(fractions->integer("passive"), 7);
    const auto huge = newRow(*table, {9, "x", 1e300, "-1e300"});
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->integer("quality", -1), -1);
    EXPECT_EQ(huge->integer("passive", -1), -1);
}

// A row's text comparison without a copy answers as comparing its text does, for every kind of
// value a data file can hold in the field.
TEST(templateRow_textIs, answersAsTheTextComparison) {
    FieldMap fields;
    fields.add("id");
    fields.add("propName");
    struct Case {
        const char* what;
        Json value;
        const char* expected;
    };
    const Case cases[] = {
        {"a text", "resistBuff", "resistBuff"},
        {"another text", "resistBuff", "resistance"},
        {"a text that is a prefix", "resist", "resistBuff"},
        {"a whole number", 2028, "2028"},
        {"a whole number against a text", 2028, "resistBuff"},
        {"a fraction", 0.5, "0.5"},
        {"nothing, against the empty text", nullptr, ""},
        {"nothing, against a text", nullptr, "resistBuff"},
    };
    for (const Case& c : cases) {
        const templateRow row{{1, c.value}, &fields};
        EXPECT_EQ(row.textIs("propName", c.expected), row.text("propName") == c.expected)
            << c.what;
    }
    // A field the table does not have reads as the empty text.
    const templateRow row{{1, "resistBuff"}, &fields};
    EXPECT_TRUE(row.textIs("missing", ""));
    EXPECT_FALSE(row.textIs("missing", "resistBuff"));
}

// The rule fields decoded once read as the named fields and the decoders of `propNum` do, for
// every kind of value a data file can hold there; a row changed by `set` reads its new value.
TEST(templateRow_rule, readsAsTheNamedFields) {
    FieldMap fields;
    for (const char* name : {"id", "type", "level", "propName", "propNum"}) fields.add(name);
    struct Case {
        const char* what;
        Json propNum;
        double value;
        std::optional<double> number;
        std::optional<std::pair<double, double>> pair;
        double first;
        std::optional<double> second;
    };
    const Case cases[] = {
        {"a number", 12.5, 12.5, 12.5, std::nullopt, 12.5, std::nullopt},
        {"a number as text", "40", 40, 40, std::nullopt, 40, std::nullopt},
        {"two numbers", "40;15", 40, std::nullopt, std::make_pair(40.0, 15.0), 40, 15},
        {"three numbers", "1;2;3", 1, std::nullopt, std::nullopt, 1, 2},
        {"a number and a word", "7;x", 7, std::nullopt, std::nullopt, 7, std::nullopt},
        {"a kind list", "2,3", 0, std::nullopt, std::nullopt, 0, std::nullopt},
        {"the empty text", "", 0, std::nullopt, std::nullopt, 0, std::nullopt},
        {"nothing", nullptr, 0, std::nullopt, std::nullopt, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const templateRow row{{1, 2, 3, "atk_upR", c.propNum}, &fields};
        const ruleFields& rule = row.rule();
        EXPECT_EQ(rule.propName, "atk_upR") << c.what;
        EXPECT_EQ(rule.propNum, row.text("propNum")) << c.what;
        EXPECT_EQ(rule.type, 2) << c.what;
        EXPECT_EQ(rule.level, 3) << c.what;
        EXPECT_EQ(rule.value, c.value) << c.what;
        EXPECT_EQ(rule.number, c.number) << c.what;
        EXPECT_EQ(rule.pair, c.pair) << c.what;
        EXPECT_EQ(rule.first, c.first) << c.what;
        EXPECT_EQ(rule.second, c.second) << c.what;
    }
    templateRow row{{1, 0, 1, "hp_up", "10"}, &fields};
    EXPECT_EQ(row.rule().value, 10);
    ASSERT_TRUE(row.set("propNum", "25;5"));
    ASSERT_TRUE(row.set("propName", "hp_upR"));
    EXPECT_EQ(row.rule().value, 25);
    EXPECT_EQ(row.rule().propName, "hp_upR");
    // A table without the fields reads as empty texts and zeros.
    FieldMap plain;
    plain.add("id");
    const templateRow other{{1}, &plain};
    EXPECT_EQ(other.rule().propName, "");
    EXPECT_EQ(other.rule().value, 0);
    EXPECT_EQ(other.rule().pair, std::nullopt);
}

TEST(templateRow_rule, ruleNumbersNameTheSameRuleAsTheText) {
    FieldMap fields;
    for (const char* name : {"id", "propName"}) fields.add(name);
    templateRow row{{1, "hp_up"}, &fields};
    const common::template_::ruleKey hpUp = common::template_::ruleKeyOf("hp_up");
    EXPECT_EQ(common::template_::ruleKeyOf(std::string("hp_") + "up"), hpUp);
    // Names that share a first letter and a length still number apart.
    for (const char* other : {"hp_upR", "hp_dn", "hp_u", "", "atk_up"}) {
        EXPECT_NE(common::template_::ruleKeyOf(other), hpUp) << other;
        EXPECT_FALSE(row.ruleIs(common::template_::ruleKeyOf(other))) << other;
    }
    EXPECT_TRUE(row.ruleIs(hpUp));
    // A renamed row answers by its new name.
    ASSERT_TRUE(row.set("propName", "hp_upR"));
    EXPECT_FALSE(row.ruleIs(hpUp));
    EXPECT_TRUE(row.ruleIs(common::template_::ruleKeyOf("hp_upR")));
    // A row of a table without the field holds the empty name.
    FieldMap plain;
    plain.add("id");
    const templateRow unnamed{{1}, &plain};
    EXPECT_TRUE(unnamed.ruleIs(common::template_::ruleKeyOf("")));
}

// A server record's field: a whole number as a number or a decimal text, a flag as true or any
// number but 0; a record that is not an object, or a field of another kind, reads as none.
TEST(templateRow_recordFields, readWholeNumbersAndFlagsTheServersSend) {
    struct Case {
        const char* what;
        Json record;
        std::optional<std::int64_t> whole;
        bool flag;
    };
    const Case cases[] = {
        {"an integer", Json{{"f", 7}}, 7, true},
        {"zero", Json{{"f", 0}}, 0, false},
        {"a decimal text", Json{{"f", "12"}}, 12, false},
        {"a text of no number", Json{{"f", "x"}}, std::nullopt, false},
        {"true", Json{{"f", true}}, std::nullopt, true},
        {"false", Json{{"f", false}}, std::nullopt, false},
        {"null", Json{{"f", nullptr}}, std::nullopt, false},
        {"absent", Json{{"g", 3}}, std::nullopt, false},
        {"an array, not a record", Json::array({1, 2}), std::nullopt, false},
        {"null, not a record", Json(), std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholeField(c.record, "f"), c.whole) << c.what;
        EXPECT_EQ(flagField(c.record, "f"), c.flag) << c.what;
    }
}

}  // namespace
