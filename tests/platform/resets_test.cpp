// The registered resets run the highest library first, within a library the late ones last, and
// otherwise by unit name, whatever order the registrations were made in.
#include "platform/resets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string& ran() {
    static std::string order;
    return order;
}

void lowLibrary() { ran() += "a"; }
void highLibrary() { ran() += "b"; }
void highLibraryLate() { ran() += "c"; }
void highLibraryOtherUnit() { ran() += "d"; }

TEST(resets_order, highestLibraryFirstThenLateOnesThenByUnitName) {
    // Made here, in a scrambled order; they stay registered for the rest of the program.
    static const platform::resets::Registration registrations[] = {
        {1, 0, "z/low.cpp", lowLibrary},
        {5, 1, "a/late.cpp", highLibraryLate},
        {5, 0, "m/other.cpp", highLibraryOtherUnit},
        {5, 0, "b/unit.cpp", highLibrary},
    };
    (void)registrations;
    ran().clear();
    platform::resets::runAll();
    EXPECT_EQ(ran(), "bdca");
}

}  // namespace
