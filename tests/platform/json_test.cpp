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

// What the reader builds is what the library's own reader builds, member order included, for the
// shapes it handles without a search: long lists, many members, members named twice.
TEST(json_read, buildsWhatTheLibraryBuilds) {
    std::string many = "{";
    for (int i = 0; i < 300; ++i) many += (i ? ",\"m" : "\"m") + std::to_string(299 - i) + "\":" +
                                          std::to_string(i);
    many += ",\"m5\":\"again\",\"m299\":[],\"m0\":{}}";
    const std::string texts[] = {
        R"([{}, [], {"a":1,"b":[true,false,null]}, "x", -0.5, 7])",
        R"({"z":1,"a":2,"z":3})",  // a small object with a member named twice
        many,                      // a large one, past the plain search
        R"({"outer":{"b":1,"a":{"d":[1,{"e":2,"e":3}]}}})",
        "\"only a text\"",
        "12",
    };
    for (const std::string& text : texts) {
        std::string error;
        const std::optional<Json> read = platform::readJson(text, error);
        ASSERT_TRUE(read) << error;
        const Json expected = Json::parse(text);
        EXPECT_EQ(read->dump(), expected.dump()) << text.substr(0, 60);
    }
}

TEST(json_read, refusesAListPastItsBoundAndKeepsTheOthersWhole) {
    platform::ReadLimits limits;
    limits.maxListLength = 3;
    std::string error;
    EXPECT_TRUE(platform::readJson(R"({"list":[[1,2],[3,4],[5,6]]})", error, limits)) << error;
    // The bound stops the reading at the fourth element, whatever follows it.
    EXPECT_FALSE(platform::readJson(R"({"list":[1,2,3,4,)" + std::string(100, '[') + "}", error,
                                    limits));
    EXPECT_EQ(error, "a list longer than 3");
    EXPECT_FALSE(platform::readJson("[[1,2,3,4]]", error, limits));
    EXPECT_EQ(error, "a list longer than 3");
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
