// Fuzzes the reader of outside JSON text (platform/json.h) under each of its limit sets, against
// the JSON library's own parser: the reader's fast path for plain texts and its general path must
// both read a text exactly as the library does (same values, same member order, a repeated name
// keeping its first place and last value), refuse what the library refuses, and refuse what the
// limits bound (depth, whole numbers beyond 2^53, a list past its bound) with a message naming
// why, and nothing else.
//
// The first byte picks the limits: bit 0 keeps big whole numbers (the data tables and the battle
// server), bit 1 bounds the lists by the second byte (a move's path), bit 2 lowers the depth to
// 1 to 8; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/json.h"

namespace {

struct Shape {
    int depth = 0;
    std::size_t longestList = 0;
    bool bigInteger = false;
};

void measure(const Json& value, int depth, Shape& shape) {
    if (value.is_structured()) {
        ++depth;
        if (depth > shape.depth) shape.depth = depth;
        if (value.is_array() && value.size() > shape.longestList) shape.longestList = value.size();
        for (const Json& element : value) measure(element, depth, shape);
    } else if (!platform::integerFits(value)) {
        shape.bigInteger = true;
    }
}

// Finds whole-number literals beyond 2^53 anywhere in the text: those past the 64-bit range,
// which the library reads as reals, and those of a member whose name comes again, which the
// library's value no longer holds (the reader refuses the text all the same).
struct BigWholeNumbers {
    bool found = false;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t value) {
        if (value < -platform::kMaxJsonInteger || value > platform::kMaxJsonInteger) found = true;
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        if (value > static_cast<Json::number_unsigned_t>(platform::kMaxJsonInteger)) found = true;
        return true;
    }
    bool number_float(Json::number_float_t, const std::string& literal) {
        if (literal.find_first_of(".eE") == std::string::npos) found = true;
        return true;
    }
    bool string(std::string&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }
};

bool named(const std::string& error) {
    for (const char* why : {"not JSON", "nested deeper than ", "a whole number beyond 2^53",
                            "a list longer than "}) {
        if (error.starts_with(why)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes input{data, size};
    const std::uint8_t pick = input.byte();
    platform::ReadLimits limits;
    if (pick & 1) limits.bigIntegers = platform::BigIntegers::keep;
    if (pick & 2) limits.maxListLength = input.byte();
    if (pick & 4) limits.maxDepth = 1 + (pick >> 3) % 8;
    const std::string_view text = input.rest();

    std::string error;
    const std::optional<Json> read = platform::readJson(text, error, limits);
    const Json library = Json::parse(text.begin(), text.end(), nullptr, false);

    if (library.is_discarded()) {
        fuzz::require(!read, "a text the library refuses was read");
    } else {
        Shape shape;
        measure(library, 0, shape);
        BigWholeNumbers big;
        Json::sax_parse(text.begin(), text.end(), &big);
        shape.bigInteger = shape.bigInteger || big.found;
        const bool fits = shape.depth <= limits.maxDepth &&
                          shape.longestList <= limits.maxListLength &&
                          !(shape.bigInteger && limits.bigIntegers == platform::BigIntegers::refuse);
        fuzz::require(fits == read.has_value(),
                      fits ? "a text within the limits was refused: " + error
                           : "a text past the limits was read");
        if (read) {
            fuzz::require(read->dump() == library.dump(),
                          "the value read differs from the library's");
            fuzz::require(read->type() == library.type(), "the value's kind differs");
        }
    }
    if (!read) fuzz::require(named(error), "a refusal without a known reason: " + error);

    // The default limits are those of readJsonOrDiscarded.
    if (pick == 0) {
        const Json discarded = platform::readJsonOrDiscarded(text);
        fuzz::require(discarded.is_discarded() == !read.has_value(),
                      "readJsonOrDiscarded disagrees with readJson");
    }
    return 0;
}
