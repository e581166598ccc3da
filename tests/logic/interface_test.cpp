#include "logic/interface.h"

#include <gtest/gtest.h>

#include <set>

namespace interface = logic::interface;

namespace {

TEST(interface, interface_everyMemberEqualsItsKey) {
    const auto& table = interface::table();
    EXPECT_EQ(table.size(), 156u);
    for (const auto& [key, value] : table) EXPECT_EQ(key, value);
    EXPECT_EQ(interface::get("getBadgeList"), "getBadgeList");
    EXPECT_EQ(interface::get("loginWithToken"), std::nullopt);  // sent literally, not a key
    EXPECT_EQ(interface::get(""), std::nullopt);
}

TEST(interface, interface_constantsNameTheirMembers) {
    for (std::string_view name : {interface::syncTime, interface::register_, interface::login,
                                  interface::roomAction, interface::endPveBattle}) {
        EXPECT_EQ(interface::get(name), std::string(name));
    }
}

TEST(interface, interface_literalNamesAreNotMembers) {
    const auto& literal = interface::literalNames();
    EXPECT_EQ(std::set<std::string>(literal.begin(), literal.end()).size(), 15u);
    for (const std::string& name : literal) EXPECT_EQ(interface::get(name), std::nullopt) << name;
    EXPECT_EQ(interface::literal::endPveCoupeBattle, "endPveCoupeBattle");
}

}  // namespace
