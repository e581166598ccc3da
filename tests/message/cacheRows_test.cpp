/*
 * Checks how single JSON values are turned into text for storing and for listing.
 */
#include "message/cacheRows.h"

#include <gtest/gtest.h>

namespace cacheRows = message::cacheRows;

namespace {

TEST(cacheRows_text, keepsEveryValueAsItsText) {
    struct Case {
        Json value;
        const char* text;
    };
    const Case cases[] = {
        {Json("abc"), "abc"},
        {Json(-42), "-42"},
        {Json(1001), "1001"},
        {Json(18446744073709551615u), "18446744073709551615"},
        {Json(2.5), "2.5"},
        {Json(true), "true"},
        {Json::array({1, 2}), "[1,2]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cacheRows::storedText(c.value), Json(c.text)) << c.value.dump();
        EXPECT_EQ(cacheRows::listedText(c.value), c.text) << c.value.dump();
    }
    // Null is the one case where the two differ: it is stored as null but listed as empty text.
    EXPECT_TRUE(cacheRows::storedText(Json()).is_null());
    EXPECT_EQ(cacheRows::listedText(Json()), "");
}

}  // namespace
