// The row type of every data table and the table that holds the rows.
//
// How to use the data tables (for the units that read them):
//   #include "common/template/gamedata.h"
//   namespace gd = common::template_::gamedata;
//   if (const templateRow* row = gd::row("badge", 12)) {
//       std::string name = row->text("name");         // "" when the field reads as nothing
//       int64_t quality = row->integer("quality");    // 0 (or the fallback given) when nothing
//       const Json* raw = row->get("passive");        // nullptr: the table does not declare it
//   }
//   const Table* points = gd::table("battlePoint");   // nullptr for a name that is not registered
//   for (const auto& [id, point] : points->data) { ... }   // every row once, ascending ids
//   points->length();                                 // rows 1..n of a gap-free table
// A table's own unit (common/template/data/<table>.h) declares its fields in position order and
// holds the typed decoders of its list-valued texts; the loader never splits a text itself. To
// split a list text, use common/template/listtext.h (split, wholes, numbers).
// Rows are shared and read-only: readers keep `const templateRow*`, never copies. Only the game
// start adds derived fields, on the registry's own tables:
//   Table* equip = common::template_::data::gametemplate::gameTemplate().find("equip");
//   equip->addField("pointList");                     // every row reads it as nothing until set
//   equip->find(501)->set("pointList", Json::array({3}));
// A decoder that reads a new table's fields: add the fields with their types (integer, number,
// text) to the table unit, rerun tools/datagen/datagen.py, and the loader checks every file
// against the unit.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json.h"

namespace common::template_ {

namespace data::battleMonster {
struct dropList;
struct setUpFields;
}  // namespace data::battleMonster
namespace data::battlePoint {
struct pointData;
}  // namespace data::battlePoint
namespace data::growUp {
struct lineFields;
}  // namespace data::growUp
namespace data::anim {
struct bodyFields;
}  // namespace data::anim
namespace data::skill {
struct castFields;
}  // namespace data::skill
namespace data::buff {
struct heldFields;
}  // namespace data::buff
namespace data::badge {
struct setUpFields;
}  // namespace data::badge

// The field-position map that every row of one table shares: names in position order, the first
// always "id". Positions here count from 0; the data files and the tables' documentation count
// from 1.
struct FieldMap {
    std::vector<std::string> names;
    std::map<std::string, std::size_t, std::less<>> positions;

    std::optional<std::size_t> find(std::string_view name) const;
    // Appends a field (a derived one) and returns its position; an existing name keeps its own.
    std::size_t add(std::string_view name);
    std::size_t size() const { return names.size(); }
};

// A rule name as a number. Every name gets its own number the first time it is asked for and keeps
// it for the whole run (rows decoded at load and the battle's named lookups share the numbers), so
// the lookups the battle runs thousands of times a check compare two integers, not two texts. The
// numbers are never reset: a row decoded before a reset still holds its number.
using ruleKey = uint32_t;
ruleKey ruleKeyOf(std::string_view name);

// The fields of a row that the battle rules read at every lookup of a passive, buff or skill
// (fighters ask for their rule names many times an attack), decoded once from the row: read by
// field name, these lookups were a tenth of a battle check. Every value is what the named
// reading gives (`text`, `integer`, the decoders of `propNum`), so either way reads alike.
struct ruleFields {
    std::string propName;  // text("propName")
    ruleKey key = 0;       // ruleKeyOf(propName)
    std::string propNum;   // text("propNum")
    int64_t type = 0;      // integer("type")
    int64_t level = 0;     // integer("level")
    // `propNum` as a number, or the first number of a text of two joined by ";" ("10;25" counts
    // as 10); 0 for anything else (the value that stacked rows combine).
    double value = 0;
    std::optional<double> number;  // the whole text of `propNum` as one number
    // Exactly two numbers joined by ";" ("40;15"); nothing otherwise.
    std::optional<std::pair<double, double>> pair;
    // The text split at ";": its first piece as a number (0 when it is none), and the second
    // piece's number when there is a second piece.
    double first = 0;
    std::optional<double> second;
    // The other fields of the passive, buff and skill rows that a battle reads while it runs
    // (integer or number of the field of that name, 0 for a table without it).
    int64_t targetClass = 0;
    int64_t effectNature = 0;
    int64_t vaiety = 0;
    int64_t group = 0;
    int64_t buff1 = 0, buff2 = 0, buff3 = 0;
    double rate1 = 0, rate2 = 0, rate3 = 0;
};

// One row: its values in position order and its table's field map. Reading a field the table does
// not declare gives nothing; so does a derived field that was declared but never set on this row.
struct templateRow {
    std::vector<Json> values;
    const FieldMap* indexList = nullptr;

    const Json* get(std::string_view field) const;
    bool has(std::string_view field) const { return get(field) != nullptr; }
    int64_t id() const;
    // A number field as a whole number; a text holding one decimal number is read as that number
    // (id texts such as "2028"); anything else gives the fallback.
    int64_t integer(std::string_view field, int64_t fallback = 0) const;
    double number(std::string_view field, double fallback = 0) const;
    // A text field as it is; a number in its decimal form; nothing gives "".
    std::string text(std::string_view field) const;
    // Whether `text(field)` is `expected`, without making the text: the battle rules ask this of
    // a passive's or buff's rule name at every lookup.
    bool textIs(std::string_view field, std::string_view expected) const;
    // Stores a derived field on this row. The name must be in the field map (Table::addField);
    // false when it is not, and nothing changes.
    bool set(std::string_view field, Json value);
    // The rule fields, decoded on the first call (and again after `set`); rows of tables
    // without them read as empty texts and zeros.
    const ruleFields& rule() const { return decoded ? *decoded : decodeRule(); }
    // Whether the rule name is `name` (the first letter and the length tell most names apart).
    bool ruleIs(std::string_view name) const {
        const std::string& own = rule().propName;
        return own.size() == name.size() &&
               (own.empty() || (own[0] == name[0] && own.compare(name) == 0));
    }
    // The same for a name already numbered by ruleKeyOf.
    bool ruleIs(ruleKey key) const { return rule().key == key; }
    // Decodes the rule fields from the row and keeps them.
    const ruleFields& decodeRule() const;

    // The decoded rule fields; shared by copies of the row, dropped by `set`.
    mutable std::shared_ptr<const ruleFields> decoded{};
    // A monster row's drop list, decoded at its first use (battleMonster::dropListOf); shared by
    // copies of the row, dropped by `set`.
    mutable std::shared_ptr<const data::battleMonster::dropList> drops{};
    // The fields a monster's set-up reads, decoded at its first use (battleMonster::setUpFieldsOf);
    // shared by copies of the row, dropped by `set`.
    mutable std::shared_ptr<const data::battleMonster::setUpFields> monster{};
    // A stage row's list texts, decoded at its first use (battlePoint::pointDataOf); shared by
    // copies of the row, dropped by `set`.
    mutable std::shared_ptr<const data::battlePoint::pointData> point{};
    // A growth line's per-step values and function, decoded at its first use
    // (growUp::lineFieldsOf); shared by copies of the row, dropped by `set`.
    mutable std::shared_ptr<const data::growUp::lineFields> growth{};
    // An anim row's frames and hit points, decoded at its first use (anim::timesOf); shared by
    // copies of the row, dropped by `set`.
    mutable std::shared_ptr<const data::anim::bodyFields> body{};
    // A skill row's fields a cast reads, decoded at its first use (skill::castFieldsOf); shared by
    // copies of the row, dropped by `set`.
    mutable std::shared_ptr<const data::skill::castFields> cast{};
    // A buff row's fields its holder's checks read, decoded at their first use
    // (buff::heldFieldsOf); shared by copies of the row, dropped by `set`.
    mutable std::shared_ptr<const data::buff::heldFields> held{};
    // A badge row's fields a fighter's set-up reads, decoded at their first use
    // (badge::setUpFieldsOf); shared by copies of the row, dropped by `set`.
    mutable std::shared_ptr<const data::badge::setUpFields> badge{};
};

// One data table: its name, its field map and its rows by id. Rows point at the field map, so a
// table never moves once rows are in it (tables are held by unique_ptr).
struct Table {
    std::string name;
    FieldMap indexList;
    std::map<int64_t, templateRow> data;

    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const templateRow* find(int64_t id) const;
    templateRow* find(int64_t id);
    const templateRow* operator[](int64_t id) const { return find(id); }
    // The number of rows whose ids run from 1 upward without a gap (the length of a gap-free
    // table; a table that lacks row 1 has length 0).
    std::size_t length() const;
    std::size_t size() const { return data.size(); }
    // Adds a derived field to the shared field map; rows read it as nothing until set.
    std::size_t addField(std::string_view field) { return indexList.add(field); }

    // Every row's id and `number(field)`, in ascending ids. The level look-ups walk a whole
    // threshold table at every ask; read by field name, that walk was most of a badge's level.
    // Made at the first ask and kept for one field at a time; taking a row to change it
    // (`find` on a table that is not const) or a different row count makes it again.
    struct numberEntry {
        int64_t id;
        double value;
    };
    const std::vector<numberEntry>& numbers(std::string_view field) const;

private:
    struct numberColumn {
        std::string field;
        std::vector<numberEntry> entries;
    };
    mutable std::unique_ptr<numberColumn> column_;
};

// The row constructor: wraps exactly as many values as the table declares (numbers or texts, in
// position order) into a row of the table. On a wrong count or a value of another kind, gives
// nothing and says why.
std::optional<templateRow> newRow(const Table& table, std::vector<Json> values,
                                  std::string* why = nullptr);

// Reports a field of a row that does not decode: prints "<table> <id> <field>: <why>" (for example
// "battlePoint 3 monsterList: entry 2 holds 3 numbers, 4 wanted") and gives the same text in error
// when asked.
void fieldFault(std::string_view table, const templateRow& row, std::string_view field,
                const std::string& why, std::string* error = nullptr);

// A whole number when the value is one (an integral JSON number, or a text of one decimal whole
// number), else nothing.
std::optional<int64_t> wholeNumber(const Json& value);
// Field key of a server record as a whole number (wholeNumber); nothing when the record is not an
// object or the field is absent or not one.
std::optional<int64_t> wholeField(const Json& record, const char* key);
// Whether field key of a server record is set: true, or a number other than 0 (servers send both).
bool flagField(const Json& record, const char* key);

}  // namespace common::template_
