#include "platform/json.h"

namespace platform {

namespace {

// Thrown from the parser's callback to stop at the first refused value; caught below.
struct Refused {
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

std::optional<Json> readJson(std::string_view text, std::string& error, int maxDepth,
                             BigIntegers bigIntegers) {
    // The parser keeps its own stack of open values (it does not recurse), so the depth is checked
    // as each container opens, before anything deep is built.
    const bool refuseBig = bigIntegers == BigIntegers::refuse;
    const Json::parser_callback_t check = [maxDepth, refuseBig](int depth,
                                                                Json::parse_event_t event,
                                                                Json& parsed) {
        const bool opens = event == Json::parse_event_t::object_start ||
                           event == Json::parse_event_t::array_start;
        if (opens && depth >= maxDepth)
            throw Refused{"nested deeper than " + std::to_string(maxDepth) + " levels"};
        if (refuseBig && event == Json::parse_event_t::value && !integerFits(parsed))
            throw Refused{"a whole number beyond 2^53"};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), check);
    } catch (const Refused& refused) {
        error = refused.reason;
    } catch (const Json::parse_error& e) {
        // e.what() quotes the last bytes read; only the position is given.
        error = "not JSON (syntax error at byte " + std::to_string(e.byte) + ")";
    } catch (const std::exception&) {
        error = "not JSON";
    }
    return std::nullopt;
}

Json readJsonOrDiscarded(std::string_view text) {
    std::string error;
    std::optional<Json> value = readJson(text, error);
    return value ? std::move(*value) : Json(Json::value_t::discarded);
}

}  // namespace platform
