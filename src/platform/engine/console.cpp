/*
 * Sends each line to a replaceable function held in one static, or to standard output while that
 * function is empty.
 */
#include "platform/engine/console.h"

#include <cstdio>

namespace platform::engine {
namespace {

LineSink& currentSink() {
    static LineSink sink;
    return sink;
}

}  // namespace

void writeLine(std::string_view line) {
    if (const LineSink& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

LineSink setLineSink(LineSink sink) {
    LineSink previous = std::move(currentSink());
    // Overwrites the moved-from function, whose state is unspecified until then.
    currentSink() = std::move(sink);
    return previous;
}

CapturedLines::CapturedLines() {
    // The sink holds this object's address, so the object must stay in place while it captures.
    previous_ = setLineSink([this](std::string_view line) { lines_.emplace_back(line); });
}

// Nested captures must end in reverse order, or an outdated sink is put back.
CapturedLines::~CapturedLines() { setLineSink(std::move(previous_)); }

bool CapturedLines::contains(std::string_view fragment) const {
    for (const std::string& line : lines_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string CapturedLines::joined() const {
    std::string all;
    for (const std::string& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

}  // namespace platform::engine
