/*
 * Turns the raw values of data tables into rows that rules can read by field name, with a fallback
 * where a field reads as nothing. newRow checks a value list against its table, points the row at
 * the table's shared FieldMap and decodes the rule fields early. Every typed reader goes through
 * templateRow::get, so a missing, short or null field is treated alike in one place. Decoded
 * records and the table's number column are caches: set and the non-const Table::find drop them,
 * so changes must go through those calls.
 */
#include "common/template/templateRow.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "common/system/core.h"
#include "common/template/listtext.h"

namespace common::template_ {

std::optional<std::size_t> FieldMap::find(std::string_view name) const {
    const auto found = positions.find(name);
    if (found == positions.end()) return std::nullopt;
    return found->second;
}

std::size_t FieldMap::add(std::string_view name) {
    // A known name keeps its position, so adding a field twice is harmless. Fields are only ever
    // appended, which keeps the positions that rows already use valid.
    if (const auto known = find(name)) return *known;
    names.emplace_back(name);
    positions.emplace(std::string(name), names.size() - 1);
    return names.size() - 1;
}

namespace {

// Hashes a name as a text, so that the table is searched by a string_view without a copy.
struct NameHash {
    using is_transparent = void;
    // Stored strings and searched views both arrive here as a string_view, so equal characters
    // give equal hashes. The transparent equality of the map is needed as well for a search
    // without a copy.
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

}  // namespace

ruleKey ruleKeyOf(std::string_view name) {
    // Held for the run and never emptied: rows keep the numbers they were given.
    static std::unordered_map<std::string, ruleKey, NameHash, std::equal_to<>> numbers;
    if (const auto known = numbers.find(name); known != numbers.end()) return known->second;
    // Numbers start at 1, so the 0 that a fresh ruleFields holds belongs to no name. The empty
    // text gets a number too, shared by all rows whose propName reads as "".
    const auto key = static_cast<ruleKey>(numbers.size() + 1);
    numbers.emplace(std::string(name), key);
    return key;
}

namespace {

// A number rounded down as a whole one; nothing past the range of int64, where the cast would be
// undefined (a broken data file can hold any number).
std::optional<int64_t> roundedDown(double number) {
    const double floored = std::floor(number);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // Otherwise -2.5 gives -3, not -2.
    if (!(floored >= -9.2e18 && floored <= 9.2e18)) return std::nullopt;
    return static_cast<int64_t>(floored);
}

}  // namespace

const Json* templateRow::get(std::string_view field) const {
    if (!indexList) return nullptr;
    const auto position = indexList->find(field);
    // A row can be shorter than the field map once a derived field has been added to the table, so
    // the position is checked against this row's own values.
    if (!position || *position >= values.size()) return nullptr;
    const Json& value = values[*position];
    // The pointer leads into values, so it must not be kept across set, which may resize or
    // overwrite them.
    return value.is_null() ? nullptr : &value;
}

// newRow accepts only ids above 0, so 0 here means a row without a usable id.
int64_t templateRow::id() const { return values.empty() ? 0 : wholeNumber(values[0]).value_or(0); }

int64_t templateRow::integer(std::string_view field, int64_t fallback) const {
    const Json* value = get(field);
    if (!value) return fallback;
    // Integers are taken directly, not through double, which would lose digits above 2^53.
    if (value->is_number_integer()) return value->get<int64_t>();
    if (value->is_number()) return roundedDown(value->get<double>()).value_or(fallback);
    if (value->is_string()) {
        // The exact reading comes first for the same reason. Only a text that is not whole, such
        // as "2.7", goes on to the decimal reading and gives 2.
        if (const auto whole = wholeNumber(*value)) return *whole;
        if (const auto decimal = listtext::toNumber(value->get_ref<const std::string&>())) {
            return roundedDown(*decimal).value_or(fallback);
        }
    }
    return fallback;
}

double templateRow::number(std::string_view field, double fallback) const {
    const Json* value = get(field);
    if (!value) return fallback;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) {
        return listtext::toNumber(value->get_ref<const std::string&>()).value_or(fallback);
    }
    return fallback;
}

std::string templateRow::text(std::string_view field) const {
    const Json* value = get(field);
    if (!value) return "";
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number_integer()) return std::to_string(value->get<int64_t>());
    // A fraction comes out as its JSON text, and so does a list stored as a derived field.
    return value->dump();
}

bool templateRow::textIs(std::string_view field, std::string_view expected) const {
    const Json* value = get(field);
    if (value && value->is_string()) return value->get_ref<const std::string&>() == expected;
    // A field that reads as nothing equals an empty expected text, just as text gives "".
    return text(field) == expected;
}

bool templateRow::set(std::string_view field, Json value) {
    if (!indexList) return false;
    const auto position = indexList->find(field);
    if (!position) return false;
    // Every decoded record may rest on the old value, so all are dropped; a new cache member needs
    // its reset here. Copies of the row keep their own pointers, but a reference taken earlier
    // from rule() may die with this reset.
    decoded.reset();
    drops.reset();
    monster.reset();
    point.reset();
    growth.reset();
    body.reset();
    cast.reset();
    held.reset();
    badge.reset();
    // The gap is filled with nulls, which get reads as nothing: a row of 5 values set at position
    // 7 grows to 8, and positions 5 and 6 stay unset.
    if (values.size() <= *position) values.resize(*position + 1);
    values[*position] = std::move(value);
    return true;
}

const ruleFields& templateRow::decodeRule() const {
    auto fields = std::make_shared<ruleFields>();
    fields->propName = text("propName");
    fields->key = ruleKeyOf(fields->propName);
    fields->propNum = text("propNum");
    fields->type = integer("type");
    fields->level = integer("level");
    if (const Json* raw = get("propNum")) {
        if (raw->is_number()) {
            fields->value = raw->get<double>();
        } else if (raw->is_string()) {
            const std::string& whole = raw->get_ref<const std::string&>();
            // Without a ";" find gives npos and substr takes the whole text, so "10" and "10;25"
            // both give 10.
            fields->value = listtext::toNumber(whole.substr(0, whole.find(';'))).value_or(0);
        }
    }
    fields->number = listtext::toNumber(fields->propNum);
    // Needs exactly two numbers: "40;15" gives the pair (40, 15), while a list of three leaves it
    // empty. first and second below are filled for longer lists as well.
    if (const auto values = listtext::numbers(fields->propNum, ';'); values && values->size() == 2)
        fields->pair = std::make_pair((*values)[0], (*values)[1]);
    const std::vector<std::string> pieces = listtext::split(fields->propNum, ';');
    if (!pieces.empty()) fields->first = listtext::toNumber(pieces[0]).value_or(0);
    if (pieces.size() >= 2) fields->second = listtext::toNumber(pieces[1]);
    fields->targetClass = integer("targetClass");
    fields->effectNature = integer("effectNature");
    fields->vaiety = integer("vaiety");
    fields->group = integer("group");
    fields->buff1 = integer("buff1");
    fields->buff2 = integer("buff2");
    fields->buff3 = integer("buff3");
    fields->rate1 = number("rate1");
    fields->rate2 = number("rate2");
    fields->rate3 = number("rate3");
    // Stored only when complete; the returned reference stays good while this row, or a copy
    // sharing the record, holds it.
    decoded = std::move(fields);
    return *decoded;
}

const templateRow* Table::find(int64_t id) const {
    const auto found = data.find(id);
    return found == data.end() ? nullptr : &found->second;
}

templateRow* Table::find(int64_t id) {
    // The column is dropped when the row is handed out, not when it is written, so make the change
    // before numbers is called again.
    column_.reset();  // the caller may change the row
    const auto found = data.find(id);
    return found == data.end() ? nullptr : &found->second;
}

const std::vector<Table::numberEntry>& Table::numbers(std::string_view field) const {
    // The row count is compared because data is public and rows can be added without passing
    // through find. The returned reference lasts until another field is asked for or the column is
    // dropped.
    if (!column_ || column_->field != field || column_->entries.size() != data.size()) {
        auto made = std::make_unique<numberColumn>();
        made->field = std::string(field);
        made->entries.reserve(data.size());
        for (const auto& [id, row] : data) made->entries.push_back({id, row.number(field)});
        column_ = std::move(made);
    }
    return column_->entries;
}

std::size_t Table::length() const {
    // Rows are kept in ascending id order, so the gap-free run from 1 is a prefix of the map.
    std::size_t count = 0;
    for (const auto& [id, row] : data) {
        // Ids 1, 2, 4 give 2: at id 4 the count is 2 and 3 was expected.
        if (id != static_cast<int64_t>(count) + 1) break;
        ++count;
    }
    return count;
}

std::optional<templateRow> newRow(const Table& table, std::vector<Json> values, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<templateRow> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (values.size() != table.indexList.size()) {
        return refuse("has " + std::to_string(values.size()) + " values, the table declares " +
                      std::to_string(table.indexList.size()) + " fields");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].is_number() && !values[i].is_string()) {
            return refuse("field " + table.indexList.names[i] + " is neither a number nor a text");
        }
    }
    const auto id = wholeNumber(values[0]);
    // wholeNumber would accept the text "12", so the kind of the value is tested separately to
    // refuse text ids.
    if (!values[0].is_number()) return refuse("id is a text, not a positive whole number");
    if (!id || *id <= 0) {
        return refuse("id " + values[0].dump() + " is not a positive whole number");
    }
    templateRow row;
    row.values = std::move(values);
    row.indexList = &table.indexList;
    // The rule rows are decoded here, at load, so that no battle decodes them.
    if (table.indexList.find("propName")) row.rule();
    return row;
}

void fieldFault(std::string_view table, const templateRow& row, std::string_view field,
                const std::string& why, std::string* error) {
    const std::string text = std::string(table) + " " + std::to_string(row.id()) + " " +
                             std::string(field) + ": " + why;
    common::system::core::print(text);
    if (error) *error = text;
}

std::optional<int64_t> wholeNumber(const Json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) return listtext::wholeOf(value.get<double>());
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        int64_t whole = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, whole);
        // The whole text must be used up: "2028" and "-7" pass, while "12a", " 5" and "+5" do not.
        // A number past int64 sets the error and gives nothing.
        if (error == std::errc() && stop == end && !text.empty()) return whole;
    }
    return std::nullopt;
}

std::optional<int64_t> wholeField(const Json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    // An absent key reads as null, which wholeNumber turns into nothing. The object test comes
    // first because value throws on other kinds.
    return wholeNumber(record.value(key, Json()));
}

bool flagField(const Json& record, const char* key) {
    if (!record.is_object()) return false;
    const Json& value = record.value(key, Json());
    // JSON true and 1 are of different kinds and do not compare equal, hence the two tests. 0.0
    // equals 0 and counts as not set, and so does any text, even "1".
    return value == Json(true) || (value.is_number() && value != Json(0));
}

}  // namespace common::template_
