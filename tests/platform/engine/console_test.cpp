/*
 * Captures stack: a line goes to the innermost living CapturedLines, and the outer one hears again
 * once that is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/engine/console.h"

namespace {

using namespace platform::engine;

TEST(console_capture, capturedLinesSeeEveryLineAndNestedCapturesRestore) {
    CapturedLines outer;
    writeLine("a");
    {
        CapturedLines inner;
        writeLine("b");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"b"});
    }
    writeLine("c");
    EXPECT_EQ(outer.joined(), "a\nc\n");
}

}  // namespace
