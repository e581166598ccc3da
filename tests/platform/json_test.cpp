#include "platform/json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(json_read, acceptsWhatTheSystemSends) {
    std::string error;
    const auto value = platform::readJson(
        R"({"functionName":"onSyncTime","parameters":[1, -2.5, "x", null, {"a":[9007199254740992]}]})",
        error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ((*value)["parameters"][4]["a"][0], 9007199254740992LL);
    EXPECT_TRUE(platform::readJson(nested(platform::kMaxJsonDepth), error)) << error;
}

// Every refusal names what is wrong without quoting any byte of the text (it may carry a token).
TEST(json_read, refusesWithoutQuotingTheText) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string secret = "TOKEN1234";
    const Case cases[] = {
        {nested(platform::kMaxJsonDepth + 1), "nested deeper than 64 levels"},
        {nested(100'000), "nested deeper than 64 levels"},
        {"{\"x\":" + nested(100'000) + ",\"functionName\":\"onSyncTime\"}",
         "nested deeper than 64 levels"},
        {R"({"a":9007199254740993})", "a whole number beyond 2^53"},
        {R"([-9007199254740993])", "a whole number beyond 2^53"},
        {R"([18446744073709551615])", "a whole number beyond 2^53"},
        {R"([9223372036854775808])", "a whole number beyond 2^53"},
        {R"({"token":")" + secret + R"(", "x": })", "not JSON (syntax error at byte 28)"},
        {R"({"token":")" + secret, "not JSON (syntax error at byte 20)"},
        {"", "not JSON (syntax error at byte 1)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::readJson(c.text, error)) << c.text.substr(0, 40);
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
        EXPECT_EQ(error.find(secret), std::string::npos);
    }
}

}  // namespace
