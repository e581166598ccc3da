#include "platform/json.h"

#include <array>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

namespace platform {

namespace {

// The members of an object in their order: the vector of (key, value) pairs beneath the library's
// ordered map, reached directly so that appending a member searches nothing.
using Members = Json::object_t::Container;

// An object up to this many members finds a repeated key by a plain search; past it, through a
// hash of member positions, so that an object of n members is read in time n, not n².
constexpr std::size_t kSmallObject = 8;

// Hashes and compares members by their keys, named by position in the open object.
struct KeyAt {
    const Members* members = nullptr;
    std::size_t operator()(std::size_t at) const {
        return std::hash<std::string>{}((*members)[at].first);
    }
    bool operator()(std::size_t a, std::size_t b) const {
        return (*members)[a].first == (*members)[b].first;
    }
};
using MemberIndex = std::unordered_set<std::size_t, KeyAt, KeyAt>;

// Appends the named member unless the object has it already: its position, and whether it was
// added. Past kSmallObject members the object keeps a hash of member positions (index), so that
// each member costs the same whatever the object's size.
std::pair<std::size_t, bool> placeMember(Members& members, std::unique_ptr<MemberIndex>& index,
                                         std::string&& name) {
    const std::size_t count = members.size();
    if (!index) {
        for (std::size_t at = 0; at < count; ++at) {
            if (members[at].first == name) return {at, false};
        }
        members.emplace_back(std::move(name), Json());
        if (members.size() > kSmallObject) {
            const KeyAt keys{&members};
            index = std::make_unique<MemberIndex>(members.size() * 2, keys, keys);
            for (std::size_t at = 0; at < members.size(); ++at) index->insert(at);
        }
        return {count, true};
    }
    members.emplace_back(std::move(name), Json());
    const auto [found, added] = index->insert(count);
    if (!added) {
        members.pop_back();
        return {*found, false};
    }
    return {count, true};
}

struct OpenValue {
    Json* value = nullptr;
    std::unique_ptr<MemberIndex> index;  // built once an object passes kSmallObject members
};

// Builds the value from the parser's events. The library's own builder with a callback (the
// former way of checking the depth) scans the enclosing list each time a value closes, which made
// a list of n objects cost n²; this one appends and never scans.
struct Builder {
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit Builder(const ReadLimits& limits) : limits(limits) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(number_integer_t value) {
        if (refuseBig() && (value < -kMaxJsonInteger || value > kMaxJsonInteger))
            return refuse("a whole number beyond 2^53");
        return add(value);
    }
    bool number_unsigned(number_unsigned_t value) {
        if (refuseBig() && value > static_cast<number_unsigned_t>(kMaxJsonInteger))
            return refuse("a whole number beyond 2^53");
        return add(value);
    }
    // A whole-number literal past the 64-bit range comes here as a real: it is as far beyond
    // 2^53 as any other and is refused alike.
    bool number_float(number_float_t value, const string_t& literal) {
        if (refuseBig() && literal.find_first_of(".eE") == string_t::npos)
            return refuse("a whole number beyond 2^53");
        return add(value);
    }
    bool string(string_t& value) { return add(std::move(value)); }
    bool binary(binary_t& value) { return add(std::move(value)); }

    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& name) {
        OpenValue& top = stack.back();
        Members& members = *top.value->get_ptr<Json::object_t*>();  // the map is its vector
        // Named before: the first place stays, the later value replaces the earlier.
        const std::size_t at = placeMember(members, top.index, std::move(name)).first;
        member = &members[at].second;
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        if constexpr (std::is_base_of_v<Json::parse_error, Exception>)
            // The library's message quotes the last bytes read; only the position is given.
            reason = "not JSON (syntax error at byte " + std::to_string(error.byte) + ")";
        else
            reason = "not JSON";
        return false;
    }

    bool refuseBig() const { return limits.bigIntegers == BigIntegers::refuse; }

    bool refuse(std::string why) {
        reason = std::move(why);
        return false;
    }

    // Places a value where the parser stands: the root, the next element of the open list, or
    // the value of the member just named. Nothing when the open list is at its bound.
    template <typename Value>
    Json* place(Value&& value) {
        if (stack.empty()) {
            root = Json(std::forward<Value>(value));
            return &root;
        }
        Json& parent = *stack.back().value;
        if (parent.is_array()) {
            Json::array_t& list = *parent.get_ptr<Json::array_t*>();
            if (list.size() >= limits.maxListLength) {
                reason = "a list longer than " + std::to_string(limits.maxListLength);
                return nullptr;
            }
            list.emplace_back(std::forward<Value>(value));
            return &list.back();
        }
        *member = Json(std::forward<Value>(value));
        return member;
    }

    template <typename Value>
    bool add(Value&& value) {
        return place(std::forward<Value>(value)) != nullptr;
    }

    bool open(Json::value_t type) {
        // Checked as each container opens, before anything deep is built.
        if (stack.size() >= static_cast<std::size_t>(limits.maxDepth))
            return refuse("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
        Json* value = place(type);
        if (!value) return false;
        stack.push_back({value, nullptr});
        return true;
    }

    bool close() {
        stack.pop_back();
        return true;
    }

    const ReadLimits& limits;
    Json root;
    std::vector<OpenValue> stack;
    Json* member = nullptr;  // the value of the member named last
    std::string reason;
};

}  // namespace

bool integerFits(const Json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxJsonInteger);
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        return number >= -kMaxJsonInteger && number <= kMaxJsonInteger;
    }
    return true;
}

namespace {

// A text of records, lists, whole numbers of up to 15 digits, ASCII texts (one-letter escapes
// only), true, false and null, with or without spaces and line breaks between its parts, is read
// here directly: a battle check reads its request and a hundred such move texts, and the
// library's parser spends most of that check's reading on them (it copies every byte into a token
// buffer). Anything else (a fraction, a \u escape, a byte past ASCII, a name given twice, a limit
// reached, a syntax error) makes this reader give up, and the library's parser reads the text
// instead: every text reads alike either way.
// The bytes a text carries as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x80; ++byte) plain[byte] = byte != '"' && byte != '\\';
    return plain;
}();

struct PlainReader {
    PlainReader(std::string_view text, const ReadLimits& limits) : text(text), limits(limits) {}

    std::string_view text;
    const ReadLimits& limits;
    std::size_t at = 0;
    int depth = 0;
    // A working list for each depth of the open lists and records, kept from one value to the
    // next of that depth (a deque: opening a deeper one moves none of the lists above it).
    std::deque<std::vector<Json>> openLists;
    std::deque<Members> openObjects;
    std::string buffer;  // where a text is written before it is copied out

    // The working list of the depth just opened.
    template <typename List>
    List& working(std::deque<List>& lists) {
        while (lists.size() < static_cast<std::size_t>(depth)) lists.emplace_back();
        return lists[static_cast<std::size_t>(depth) - 1];
    }

    // The spaces JSON allows between the parts of a text.
    void skipSpaces() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
            ++at;
    }
    // The next part of the text, after any spaces, if it is `expected`.
    bool next(char expected) {
        skipSpaces();
        if (at >= text.size() || text[at] != expected) return false;
        ++at;
        return true;
    }
    bool word(std::string_view expected) {
        if (text.substr(at, expected.size()) != expected) return false;
        at += expected.size();
        return true;
    }
    // A text of ASCII bytes; of the escapes only the one-letter ones (a request's move texts are
    // texts of JSON, their quotes escaped). It is written into the reader's buffer, as long as
    // the whole text (an unescaped text is never longer than what is left of it), then copied
    // into one allocation of its length.
    bool string(std::string& out) {
        if (!next('"')) return false;
        if (buffer.size() < text.size()) buffer.resize(text.size());
        char* const start = buffer.data();
        char* written = start;
        for (;;) {
            if (at >= text.size()) return false;
            const auto byte = static_cast<unsigned char>(text[at++]);
            if (kPlainByte[byte]) {
                *written++ = static_cast<char>(byte);
                continue;
            }
            if (byte == '"') break;
            if (byte != '\\' || at >= text.size()) return false;
            switch (text[at++]) {
                case '"': *written++ = '"'; break;
                case '\\': *written++ = '\\'; break;
                case '/': *written++ = '/'; break;
                case 'b': *written++ = '\b'; break;
                case 'f': *written++ = '\f'; break;
                case 'n': *written++ = '\n'; break;
                case 'r': *written++ = '\r'; break;
                case 't': *written++ = '\t'; break;
                default: return false;  // \u and anything else: left to the library
            }
        }
        out.assign(start, static_cast<std::size_t>(written - start));
        return true;
    }
    bool number(Json& out) {
        const bool negative = at < text.size() && text[at] == '-';
        if (negative) ++at;
        const std::size_t start = at;
        uint64_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + static_cast<uint64_t>(text[at++] - '0');
        const std::size_t digits = at - start;
        if (digits == 0 || digits > 15 || (text[start] == '0' && digits > 1)) return false;
        if (at < text.size() && (text[at] == '.' || text[at] == 'e' || text[at] == 'E'))
            return false;
        if (negative) {
            if (value == 0) return false;  // "-0": left to the library
            out = Json(-static_cast<int64_t>(value));
        } else {
            out = Json(value);
        }
        return true;
    }
    bool value(Json& out) {
        skipSpaces();
        if (at >= text.size()) return false;
        switch (text[at]) {
            case '{': {
                if (depth >= limits.maxDepth) return false;
                ++depth;
                ++at;
                // The members are gathered in this depth's working list and then moved into an
                // object of their number: one allocation, not one per doubling.
                Members& gathered = working(openObjects);
                gathered.clear();
                std::unique_ptr<MemberIndex> index;
                if (!next('}')) {
                    do {
                        std::string name;
                        if (!string(name) || !next(':')) return false;
                        const auto [at, added] = placeMember(gathered, index, std::move(name));
                        if (!added || !value(gathered[at].second)) return false;
                    } while (next(','));
                    if (!next('}')) return false;
                }
                out = Json::object();
                Members& members = *out.get_ptr<Json::object_t*>();  // the map is its vector
                members.reserve(gathered.size());
                for (auto& member : gathered) members.emplace_back(std::move(member));
                gathered.clear();
                --depth;
                return true;
            }
            case '[': {
                if (depth >= limits.maxDepth) return false;
                ++depth;
                ++at;
                std::vector<Json>& gathered = working(openLists);
                gathered.clear();
                if (!next(']')) {
                    do {
                        if (gathered.size() >= limits.maxListLength) return false;
                        gathered.emplace_back();
                        if (!value(gathered.back())) return false;
                    } while (next(','));
                    if (!next(']')) return false;
                }
                out = Json::array();
                Json::array_t& list = *out.get_ptr<Json::array_t*>();
                list.reserve(gathered.size());
                for (Json& element : gathered) list.emplace_back(std::move(element));
                gathered.clear();
                --depth;
                return true;
            }
            case '"': {
                std::string textValue;
                if (!string(textValue)) return false;
                out = Json(std::move(textValue));
                return true;
            }
            case 't':
                out = Json(true);
                return word("true");
            case 'f':
                out = Json(false);
                return word("false");
            case 'n':
                out = Json(nullptr);
                return word("null");
            default:
                return number(out);
        }
    }
};

}  // namespace

std::optional<Json> readJson(std::string_view text, std::string& error, const ReadLimits& limits) {
    {
        PlainReader plain{text, limits};
        Json value;
        if (plain.value(value)) {
            plain.skipSpaces();
            if (plain.at == text.size()) return value;
        }
    }
    Builder builder(limits);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.root);
        error = builder.reason.empty() ? "not JSON" : builder.reason;
    } catch (const std::exception&) {
        error = "not JSON";
    }
    return std::nullopt;
}

std::optional<Json> readJson(std::string_view text, std::string& error, int maxDepth,
                             BigIntegers bigIntegers) {
    ReadLimits limits;
    limits.maxDepth = maxDepth;
    limits.bigIntegers = bigIntegers;
    return readJson(text, error, limits);
}

Json readJsonOrDiscarded(std::string_view text) {
    std::string error;
    std::optional<Json> value = readJson(text, error);
    return value ? std::move(*value) : Json(Json::value_t::discarded);
}

}  // namespace platform
