// Figures for the one reader of outside JSON: a list of empty objects of 1 MB and 16 MB, and a list
// of 100,000 small records, read by platform::readJson, beside the library's callback reader that
// the system used before (a callback for the depth limit). The callback reader scans the enclosing
// list each time a value closes, so its time grows with the square of the list; its large cases
// are run once, and the 16 MB list of empty objects not at all (it would take hours).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/json.h"

namespace {

// "[{},{},...]" of about the bytes.
std::string emptyObjects(std::size_t bytes) {
    std::string text = "[";
    while (text.size() + 3 < bytes) text += "{},";
    text += "{}]";
    return text;
}

// 100,000 records of the shape a server list carries.
std::string smallRecords(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += ',';
        text += R"({"id":)" + std::to_string(i) + R"(,"name":"server )" + std::to_string(i % 97) +
                R"(","state":1,"tags":[1,2]})";
    }
    return text + "]";
}

// The reader as it was: the library's parser with a callback that checks the depth.
Json readWithCallback(const std::string& text) {
    const Json::parser_callback_t check = [](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start ||
                           event == Json::parse_event_t::array_start;
        if (opens && depth >= platform::kMaxJsonDepth) throw std::runtime_error("too deep");
        return true;
    };
    return Json::parse(text.begin(), text.end(), check);
}

void read(benchmark::State& state, const std::string& text, bool before) {
    for (auto _ : state) {
        if (before) {
            benchmark::DoNotOptimize(readWithCallback(text));
        } else {
            std::string error;
            std::optional<Json> value = platform::readJson(text, error);
            if (!value) state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

const std::string& oneMegabyte() {
    static const std::string text = emptyObjects(1u << 20);
    return text;
}
const std::string& sixteenMegabytes() {
    static const std::string text = emptyObjects(16u << 20);
    return text;
}
const std::string& records() {
    static const std::string text = smallRecords(100'000);
    return text;
}

void BM_readJson_emptyObjects1MB(benchmark::State& s) { read(s, oneMegabyte(), false); }
void BM_readJson_emptyObjects16MB(benchmark::State& s) { read(s, sixteenMegabytes(), false); }
void BM_readJson_records100k(benchmark::State& s) { read(s, records(), false); }
void BM_callbackReader_emptyObjects1MB(benchmark::State& s) { read(s, oneMegabyte(), true); }
void BM_callbackReader_records100k(benchmark::State& s) { read(s, records(), true); }

BENCHMARK(BM_readJson_emptyObjects1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readJson_emptyObjects16MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readJson_records100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_callbackReader_emptyObjects1MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_callbackReader_records100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The list of 100,000 records read as one object of 100,000 members ({"m0": {...}, ...}): the
// members are appended without a search.
const std::string& manyMembers() {
    static const std::string text = [] {
        std::string t = "{";
        for (int i = 0; i < 100'000; ++i)
            t += (i ? ",\"m" : "\"m") + std::to_string(i) + R"(":{"id":1})";
        return t + "}";
    }();
    return text;
}
void BM_readJson_members100k(benchmark::State& s) { read(s, manyMembers(), false); }
void BM_callbackReader_members100k(benchmark::State& s) { read(s, manyMembers(), true); }
BENCHMARK(BM_readJson_members100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_callbackReader_members100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
