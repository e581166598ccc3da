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

// Whether two values are alike down to the kind of every number (a whole number of 0 or more is
// unsigned, a negative one signed), which == and dump() do not tell apart.
bool sameKinds(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameKinds(a[i], b[i])) return false;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !sameKinds(ia.value(), ib.value())) return false;
    }
    return a == b;
}

// Plain texts (the moves of a battle check, a request written with or without line breaks) and
// texts just past what the plain reading takes (fractions, \u escapes, long or signed zero
// numbers, names given twice) read alike: the library's value, the kind of every number included.
TEST(json_read, plainTextsReadAsTheLibraryReadsThem) {
    const std::string texts[] = {
        R"({"type":1,"teamId":1,"list":[{"row":1,"col":3},{"row":2,"col":3}],"noEffect":false})",
        R"({"type":7,"teamId":1})",
        R"({"a":-12,"b":0,"c":999999999999999,"d":1000000000000000,"e":-0})",
        R"({"a":[],"b":{},"c":null,"d":true,"e":"text","f":""})",
        R"({"a":1.5,"b":2e3,"c":-7E1})",
        R"({"a": 1, "b" : [ 2 ] })",
        " {\n \"a\": [\n  1,\r\n\t-2\n ],\n \"b\": { },\n \"c\": [ ]\n}\n",
        R"(  [ "a b" , "{\"x\": 1}" , true , null ]  )",
        R"({"a": 1, "b": 2.5, "c": "\u0041"})",
        // Records and lists of one depth after another, and a record past the plain search.
        R"({"m1":1,"m2":{"a":[1,{"b":2,"c":[3,4]}],"d":{}},"m3":[[],[5],{"e":6}],"m4":2,"m5":3,)"
        R"("m6":4,"m7":5,"m8":6,"m9":{"f":[7,8,9]},"m10":[10],"m11":"x","m12":null})",
        R"({"a":"\u00e9\n\"","b":"é"})",
        R"({"functionName":"pveBattle","parameters":[7,9,{},[[7,0,1,19,"{\"type\":7}"]]]})",
        R"(["\/\b\f\n\r\t\\\"","tab\u0009"])",
        R"({"z":1,"a":2,"z":3})",
        R"([1,[2,[3,[4]]]])",
        "[]",
        "-3",
        "0",
    };
    for (const std::string& text : texts) {
        std::string error;
        const std::optional<Json> read = platform::readJson(text, error);
        ASSERT_TRUE(read) << text << ": " << error;
        EXPECT_TRUE(sameKinds(*read, Json::parse(text))) << text;
    }
    // What the library refuses stays refused: a leading zero, a text after the value, an open
    // record, a missing value, and a compact text past the depth or list bound.
    for (const std::string text : {"01", "{\"a\":1}x", "{\"a\":1", "{\"a\":}", "[1,]", "",
                                   " ", "[1 2]", "{\"a\" 1}", "[- 1]", "[1 , ] ", "\"a\tb\"",
                                   "{\"a\":1} {}"}) {
        std::string error;
        EXPECT_FALSE(platform::readJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    platform::ReadLimits limits;
    limits.maxDepth = 2;
    limits.maxListLength = 2;
    std::string error;
    EXPECT_TRUE(platform::readJson("[[1,2]]", error, limits)) << error;
    EXPECT_FALSE(platform::readJson("[[[1]]]", error, limits));
    EXPECT_EQ(error, "nested deeper than 2 levels");
    EXPECT_FALSE(platform::readJson("[ [ [ 1 ] ] ]", error, limits));
    EXPECT_EQ(error, "nested deeper than 2 levels");
    EXPECT_FALSE(platform::readJson("[1, 2, 3]", error, limits));
    EXPECT_EQ(error, "a list longer than 2");
    EXPECT_FALSE(platform::readJson("[1,2,3]", error, limits));
    EXPECT_EQ(error, "a list longer than 2");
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
        // Past the 64-bit range the library reads a whole number as a real.
        {R"([18446744073709551616])", "a whole number beyond 2^53"},
        {R"({"a":-9223372036854775809})", "a whole number beyond 2^53"},
        {R"([100000000000000000000000000000])", "a whole number beyond 2^53"},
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
