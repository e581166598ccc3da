/*
 * Reads the loosely typed parameters of server messages for the handler modules, so that a missing
 * or malformed value ends as null, an empty optional or a printed line and not as a failed access.
 * The functions keep no state between calls.
 */
#include "handler/args.h"

#include <cmath>

#include "common/system/core.h"
#include "common/template/templateRow.h"

namespace handler::args {

namespace core = common::system::core;

const Json& arg(const Args& args, std::size_t index) {
    // Static, so that the returned reference outlives the call; a reference into args is good only
    // as long as args itself.
    static const Json none;
    return index < args.size() ? args[index] : none;
}

std::optional<std::int64_t> numberOf(const Json& value) {
    if (value.is_number_float()) {
        // Floored before the conversion, which takes no fraction: 2.7 gives 2 and -2.7 gives -3.
        // wholeArg skips this step and so refuses both.
        return common::template_::wholeNumber(Json(std::floor(value.get<double>())));
    }
    return common::template_::wholeNumber(value);
}

std::optional<std::int64_t> wholeArg(const char* handler, const Args& args, std::size_t index) {
    const Json& value = arg(args, index);
    if (auto number = common::template_::wholeNumber(value)) return number;
    core::print(handler, "refused parameter", index + 1, "(not a whole number):",
                value.is_object() || value.is_array() ? value.type_name() : value.dump());
    return std::nullopt;
}

std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return core::numberText(value.get<double>());
    if (value.is_null()) return "";
    return value.dump();
}

std::optional<std::map<std::int64_t, std::int64_t>> numberMap(const Json& received,
                                                              std::string_view what) {
    std::map<std::int64_t, std::int64_t> result;
    if (received.is_null() || (received.is_array() && received.empty())) return result;
    if (!received.is_object()) {
        core::print(std::string(what) + ": not a record, ignored", received);
        return std::nullopt;
    }
    for (const auto& [key, value] : received.items()) {
        // Record keys are always texts, so the key "12" is wrapped as a value and read as 12.
        const std::optional<std::int64_t> id = numberOf(Json(key));
        const std::optional<std::int64_t> number = numberOf(value);
        if (!id || !number) {
            core::print(std::string(what) + ": entry not a number, left out", key, value);
            continue;
        }
        result[*id] = *number;
    }
    return result;
}

}  // namespace handler::args
