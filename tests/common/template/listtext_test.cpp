/*
 * Pins down how list texts split at a separator character and how their pieces turn into whole
 * numbers or doubles, either strictly, where one bad piece voids the whole list, or leniently,
 * where bad pieces drop out.
 */
#include <gtest/gtest.h>

#include "common/template/listtext.h"

namespace {

namespace lt = common::template_::listtext;

TEST(listtext_split, splitTrimsBlanksAndDropsEmptyPieces) {
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"1000;", ';', {"1000"}},  // a trailing separator adds no piece
        {" 501 , 1 ,25", ',', {"501", "1", "25"}},
        {"", '|', {}},
        {"a||b", '|', {"a", "b"}},
        {"4;40", ',', {"4;40"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lt::split(c.text, c.separator), c.pieces) << c.text;
}

TEST(listtext_split, numbersAreAllOrNothing) {
    EXPECT_EQ(lt::wholes("15,15,20,15,13", ','), (std::vector<int64_t>{15, 15, 20, 15, 13}));
    EXPECT_EQ(lt::numbers("2.5;50", ';'), (std::vector<double>{2.5, 50}));
    EXPECT_FALSE(lt::wholes("15,x,20", ','));
    EXPECT_FALSE(lt::wholes("2.5", ','));
    EXPECT_TRUE(lt::wholes("", ',')->empty());
    // A leading zero does not switch to octal: 073 is 73, not 59.
    EXPECT_EQ(lt::toWhole(" 073 "), 73);
    EXPECT_FALSE(lt::toNumber("1e400"));
}

TEST(listtext_split, wholePiecesSkipsWhatIsNotAWholeNumber) {
    // The separator is ',' alone, so "3;4" is one unreadable piece and only the 2 remains.
    EXPECT_EQ(lt::wholePieces("2, x,3;4,1.5,", ','), (std::vector<int64_t>{2}));
    EXPECT_EQ(lt::wholePieces("2,x,3,1.5,-4", ','), (std::vector<int64_t>{2, 3, -4}));
    EXPECT_TRUE(lt::wholePieces("", ',').empty());
}

}  // namespace
