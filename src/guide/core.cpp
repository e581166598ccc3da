#include "guide/core.h"

#include <charconv>
#include <optional>
#include <string>

#include "common/system/core.h"
#include "logic/interface.h"
#include "platform/resets.h"

namespace guide::core {

namespace {

namespace sys = common::system::core;

std::set<long long>& list() {
    static std::set<long long> l;
    return l;
}

// A whole number, or a text that is exactly one.
std::optional<long long> wholeNumber(const Json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d == static_cast<double>(static_cast<long long>(d))) return static_cast<long long>(d);
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        long long out = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, out);
        if (ec == std::errc() && ptr == end && !text.empty()) return out;
    }
    return std::nullopt;
}

}  // namespace

const std::set<long long>& finishList() { return list(); }

bool isFinished(long long id) { return list().count(id) != 0; }

void finishedGuide(long long id) {
    list().insert(id);
    sys::call(logic::interface::setGuideFinish, id);
}

void onSetGuideSucceed(const Json& id) {
    const std::optional<long long> n = wholeNumber(id);
    if (!n) {
        sys::print("onSetGuideSucceed: not a guide id, ignored", id);
        return;
    }
    list().insert(*n);
}

void onGetGuideFinishList(const Json& entries) {
    list().clear();
    if (!entries.is_array()) return;
    for (const Json& entry : entries) {
        const std::optional<long long> n = wholeNumber(entry);
        if (!n) {
            sys::print("onGetGuideFinishList: not a guide id, skipped", entry);
            continue;
        }
        list().insert(*n);
    }
}

void reset() { list().clear(); }

TAVO_RESET(reset);

}  // namespace guide::core
