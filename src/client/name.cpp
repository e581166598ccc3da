/*
 * Holds five lists of texts and fills them from one JSON file, all or nothing. load reads the file
 * and passes the parsed document to loadFrom, which gathers the lists in locals, checks sizes,
 * lengths and repeats, and moves them into the shared Lists only after the last check. A failed
 * check prints its reason through refuse and ends the load. Until a load succeeds the lists are
 * empty, so code that picks an entry has to make sure of loaded first.
 */
#include "client/name.h"

#include <optional>
#include <set>
#include <utility>

#include "common/system/core.h"
#include "platform/engine/fileutils.h"
#include "platform/resets.h"

namespace name {

namespace {

namespace core = common::system::core;

struct Lists {
    std::vector<std::string> parts[5];
    bool loaded = false;
};

Lists& lists() {
    static Lists l;
    return l;
}

// Code points of a UTF-8 text (continuation bytes are not counted).
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    // Continuation bytes have the top bits 10. The three bytes E7 8E 8B count as one character: E7
    // masks to C0 and adds 1, while 8E and 8B mask to 80 and add 0.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    return count;
}

// The result is false in every case, so a check can print its reason and fail in one return
// statement.
bool refuse(const std::string& why) {
    core::print(std::string("names: ") + kFile + " refused: " + why);
    return false;
}

// An empty list passes here; loadFrom judges the sizes afterwards.
std::optional<std::vector<std::string>> listOf(const Json& file, const std::string& key) {
    const auto found = file.find(key);
    if (found == file.end() || !found->is_array()) {
        refuse(key + " is not a list");
        return std::nullopt;
    }
    std::vector<std::string> entries;
    for (const Json& entry : *found) {
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            refuse(key + " holds an entry that is not a non-empty text");
            return std::nullopt;
        }
        entries.push_back(entry.get<std::string>());
    }
    return entries;
}

bool noRepeats(const std::vector<std::string>& entries, const std::string& key) {
    std::set<std::string> seen;
    for (const std::string& entry : entries) {
        if (!seen.insert(entry).second) return refuse(key + " repeats " + entry);
    }
    return true;
}

}  // namespace

// The reference points into the shared Lists, so a later successful load or a reset changes what
// it shows.
const std::vector<std::string>& name1() { return lists().parts[0]; }
const std::vector<std::string>& name2() { return lists().parts[1]; }
const std::vector<std::string>& name3() { return lists().parts[2]; }
const std::vector<std::string>& name4() { return lists().parts[3]; }
const std::vector<std::string>& name5() { return lists().parts[4]; }

bool loadFrom(const Json& file) {
    if (!file.is_object()) return refuse("not a JSON object");
    std::vector<std::string> read[5];
    for (int i = 0; i < 5; ++i) {
        std::optional<std::vector<std::string>> entries =
            listOf(file, "name" + std::to_string(i + 1));
        if (!entries) return false;
        read[i] = std::move(*entries);
    }
    std::size_t single = 0;
    std::size_t compound = 0;
    for (const std::string& family : read[0]) {
        const std::size_t count = characters(family);
        single += count == 1;
        compound += count == 2;
    }
    // The three counts together also shut out other lengths: 435 names of one character, 60 of two
    // and one of three make 496 entries, but compound is 60 instead of 61 and the file is refused.
    if (read[0].size() != kFamilyNames || single != kOneCharacterFamilyNames ||
        compound != kFamilyNames - kOneCharacterFamilyNames) {
        return refuse("name1 holds " + std::to_string(read[0].size()) + " entries (" +
                      std::to_string(single) + " of one character, " + std::to_string(compound) +
                      " of two), not 496 (435 and 61)");
    }
    if (read[4].size() != kFemaleCharacters) {
        return refuse("name5 holds " + std::to_string(read[4].size()) + " entries, not 96");
    }
    for (const std::string& given : read[4]) {
        if (characters(given) != 1) return refuse("name5 holds " + given + ", not one character");
    }
    // Indices 1 to 3 are name2 to name4, which need one entry each and may repeat entries.
    for (int i = 1; i < 4; ++i) {
        if (read[i].empty()) return refuse("name" + std::to_string(i + 1) + " is empty");
    }
    if (!noRepeats(read[0], "name1") || !noRepeats(read[4], "name5")) return false;
    Lists& l = lists();
    for (int i = 0; i < 5; ++i) l.parts[i] = std::move(read[i]);
    l.loaded = true;
    return true;
}

bool load() {
    const std::optional<std::string> text = platform::engine::readResource(kFile);
    if (!text) return refuse("the file is missing");
    // The false turns parse exceptions off: malformed text gives a discarded value, which is not
    // an object and is refused by loadFrom.
    return loadFrom(Json::parse(*text, nullptr, false));
}

bool loaded() { return lists().loaded; }

void reset() { lists() = Lists{}; }

TAVO_RESET(reset);

}  // namespace name
