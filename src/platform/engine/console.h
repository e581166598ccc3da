// The one sink that every printed line goes through: standard output by default, replaceable by
// tests and tools. Owns nothing but the current sink.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

using LineSink = std::function<void(std::string_view line)>;

// Writes one line (without its line break) to the current sink.
void writeLine(std::string_view line);

// Replaces the sink and returns the previous one; an empty sink restores standard output.
LineSink setLineSink(LineSink sink);

// Captures every printed line while it lives, then puts the previous sink back.
class CapturedLines {
public:
    CapturedLines();
    ~CapturedLines();
    CapturedLines(const CapturedLines&) = delete;
    CapturedLines& operator=(const CapturedLines&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;  // any line holds the fragment
    std::string joined() const;                      // all lines, each followed by "\n"
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LineSink previous_;
};

}  // namespace platform::engine
