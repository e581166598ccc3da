#include "logic/interface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace interface = logic::interface;

namespace {

// The constants senders use, as the header declares them: name → text, members and literal names
// apart.
struct DeclaredNames {
    std::map<std::string, std::string> members;
    std::map<std::string, std::string> literals;
};

DeclaredNames declaredNames() {
    std::ifstream file(TAVO_SOURCE_DIR "/src/logic/interface.h");
    std::stringstream text;
    text << file.rdbuf();
    DeclaredNames names;
    const std::regex constant(R"re(inline constexpr std::string_view (\w+) = "([^"]*)";)re");
    bool inLiteral = false;
    std::string line;
    while (std::getline(text, line)) {
        if (line.starts_with("namespace literal")) inLiteral = true;
        if (line.starts_with("}  // namespace literal")) inLiteral = false;
        std::smatch match;
        if (std::regex_search(line, match, constant))
            (inLiteral ? names.literals : names.members)[match[1]] = match[2];
    }
    return names;
}

// The table, the member constants and the literal list are three lists of one vocabulary: each
// constant's text is its own name, every constant is a member and every member has its constant;
// the literal constants are the literal list, and none of them is a member.
TEST(interface_names, constantsTableAndLiteralListAgree) {
    const DeclaredNames declared = declaredNames();
    ASSERT_FALSE(declared.members.empty());
    std::set<std::string> constantNames;
    for (const auto& [name, text] : declared.members) {
        // `register` is a keyword; its constant carries an underscore.
        EXPECT_EQ(name == "register_" ? "register" : name, text);
        constantNames.insert(text);
    }
    std::set<std::string> tableNames;
    for (const auto& [key, value] : interface::table()) {
        EXPECT_EQ(key, value);
        tableNames.insert(key);
    }
    EXPECT_EQ(constantNames, tableNames);

    std::set<std::string> literalTexts;
    for (const auto& [name, text] : declared.literals) literalTexts.insert(text);
    const auto& literal = interface::literalNames();
    EXPECT_EQ(std::set<std::string>(literal.begin(), literal.end()), literalTexts);
    EXPECT_EQ(literalTexts.size(), literal.size());  // no literal name listed twice
    for (const std::string& name : literal) EXPECT_EQ(interface::get(name), std::nullopt) << name;
}

TEST(interface_names, getAnswersOnlyMembers) {
    EXPECT_EQ(interface::get("getBadgeList"), "getBadgeList");
    EXPECT_EQ(interface::get("loginWithToken"), std::nullopt);  // sent literally, not a key
    EXPECT_EQ(interface::get(""), std::nullopt);
}

}  // namespace
