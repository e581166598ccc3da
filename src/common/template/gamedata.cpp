/*
 * Serves lookups of tables and rows, and keeps for three index groups the maps from a field's
 * value to the rows that hold it. Lookups by name pass through one accessor that starts the first
 * load. Loading fills the registry before it builds the indexes, because they point into the
 * registry's rows. One shared state object holds the configuration, the built indexes and the mark
 * that a load was asked for. The two table handle methods here renew the handle's cached table
 * pointer and its own hash of the rows.
 */
#include "common/template/gamedata.h"
#include "platform/resets.h"

#include <array>

#include "common/system/core.h"
#include "common/template/dataindex1conf.h"
#include "common/template/dataindex2conf.h"
#include "common/template/dataindex3conf.h"
#include "common/template/tableHandle.h"

namespace common::template_::gamedata {
namespace {

namespace registry = common::template_::data::gametemplate;

using Conf = std::map<std::string, std::string, std::less<>>;
using ValueIndex = std::map<Json, std::vector<const templateRow*>>;

// Holds all that reset() puts back: assigning a fresh object drops the indexes and takes the
// configurations from the conf units again.
struct State {
    // Set when a load begins, not when it succeeds. Lookups during a load therefore do not start
    // another, and a failed load is not repeated on each lookup.
    bool loadAsked = false;
    std::array<Conf, 3> conf{dataindex1conf::conf(), dataindex2conf::conf(),
                             dataindex3conf::conf()};
    // Points at rows the registry owns, so the entries hold only as long as those rows stay in
    // place.
    std::array<std::map<std::string, ValueIndex, std::less<>>, 3> built;
};

State& state() {
    static State instance;
    return instance;
}

bool fail(std::string* error, std::string text) {
    common::system::core::print(text);
    if (error) *error = std::move(text);
    return false;
}

std::optional<int> groupNumber(const Json& group) {
    const std::optional<int64_t> number = wholeNumber(group);
    // The range is tested on the 64-bit number, before the cast to int could cut a large one down
    // to a valid group.
    if (!number || *number < 1 || *number > 3) return std::nullopt;
    // Only a JSON number or string may name a group, whatever else wholeNumber can read.
    if (!group.is_number() && !group.is_string()) return std::nullopt;
    return static_cast<int>(*number);
}

const registry::Registry& tables() {
    State& s = state();
    if (!s.loadAsked && registry::gameTemplate().empty()) load();
    return registry::gameTemplate();
}

}  // namespace

const Table* DataRoot::operator[](std::string_view name) const { return tables()[name]; }

const DataRoot& data() {
    static const DataRoot root;
    return root;
}

const Table* table(std::string_view name) { return tables()[name]; }

const templateRow* row(std::string_view tableName, int64_t id) {
    const Table* found = table(tableName);
    return found ? found->find(id) : nullptr;
}

void tableHandle::refind() const {
    table_ = gamedata::table(name_);  // may load the tables first, which moves the count on
    seen_ = data::gametemplate::generation();
    indexed_ = notIndexed;  // another table, maybe of as many rows
}

// Builds a hash with open addressing over the table's rows. The slot count is a power of two, so a
// mask can wrap the index, and is at least 8 and at least four times the rows. For 10 rows, 40
// slots are wanted and 6 bits give 64. At most a quarter is filled, so a search that steps from
// slot to slot always meets an empty one.
void tableHandle::reindex() const {
    const std::size_t rows = table_->size();
    unsigned bits = 3;
    while ((std::size_t{1} << bits) < 4 * rows) ++bits;
    places_.assign(std::size_t{1} << bits, place{});
    mask_ = places_.size() - 1;
    shift_ = 64 - bits;
    for (const auto& [id, row] : table_->data) {
        std::size_t at = placeOf(id);
        while (places_[at].row) at = (at + 1) & mask_;
        places_[at] = {id, &row};
    }
    indexed_ = rows;
}

bool load(std::string* error) {
    state().loadAsked = true;
    if (!registry::load(error)) return false;
    return createAllIndex(error);
}

bool checkIndex(const Json& group, std::string* error) {
    if (!groupNumber(group)) return fail(error, "invalid index id");
    return true;
}

bool createSingleTableIndex(std::string_view tableName, const Json& group,
                            std::string_view fieldName, std::string* error) {
    common::system::core::print(tableName, group, fieldName);
    const Table* source = registry::gameTemplate()[tableName];
    if (!source) return true;  // not registered: nothing to build, and not an error
    if (!checkIndex(group, error)) return false;
    // Filled aside and moved into place only when complete, so a row without the field leaves an
    // earlier index as it was.
    ValueIndex index;
    for (const auto& [id, row] : source->data) {
        const Json* value = row.get(fieldName);
        if (!value) {
            return fail(error, "fatal error ,keyName " + std::string(fieldName) + " in table " +
                                   std::string(tableName) + " does not exist");
        }
        index[*value].push_back(&row);  // the rows come in ascending id order, and stay in it
    }
    state().built[*groupNumber(group) - 1][std::string(tableName)] = std::move(index);
    return true;
}

bool createDataIndex(const Json& group, std::string* error) {
    if (!checkIndex(group, error)) return false;
    const Conf& conf = state().conf[*groupNumber(group) - 1];
    for (const auto& [tableName, fieldName] : conf) {
        if (!createSingleTableIndex(tableName, group, fieldName, error)) return false;
    }
    return true;
}

bool createAllIndex(std::string* error) {
    for (int group = 1; group <= 3; ++group) {
        if (!createDataIndex(group, error)) return false;
    }
    return true;
}

std::optional<std::vector<const templateRow*>> getIndexedData(std::string_view tableName,
                                                              std::string_view fieldName,
                                                              const Json& value,
                                                              std::string* error) {
    State& s = state();
    for (std::size_t group = 0; group < 3; ++group) {
        const auto configured = s.conf[group].find(tableName);
        // The first group configured for the pair answers; later groups are not asked.
        if (configured == s.conf[group].end() || configured->second != fieldName) continue;
        const auto index = s.built[group].find(tableName);
        // A configured pair whose index was not built, as for a table that is not registered,
        // counts as having no rows and is not a failure.
        if (index == s.built[group].end()) return std::vector<const templateRow*>{};
        const auto rows = index->second.find(value);
        if (rows == index->second.end()) return std::vector<const templateRow*>{};
        return rows->second;
    }
    fail(error, std::string(tableName) + " : " + std::string(fieldName) + " is not indexed");
    return std::nullopt;
}

void setIndexConf(int group, Conf conf) {
    if (group < 1 || group > 3) return;
    // Changes the configuration alone; built indexes stay as they are until createDataIndex or
    // createAllIndex runs.
    state().conf[group - 1] = std::move(conf);
}

void reset() {
    // The indexes go before the rows they point to, and the cleared mark lets the next lookup load
    // again.
    state() = State{};
    registry::reset();
}

TAVO_RESET(reset);

}  // namespace common::template_::gamedata
