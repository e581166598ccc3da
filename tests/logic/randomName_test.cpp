// Random names over the packaged name parts, on a seeded engine source: the sex of the given
// name, the English form without a blank, the empty Chinese-style name of an unknown sex and the
// share of Chinese-style names; and the load's checks of the packaged file.
#include "logic/randomName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/name.h"
#include "platform/engine/console.h"
#include "platform/engine/random.h"
#include "support/fresh_platform.h"

namespace {

namespace names = logic::randomName;
namespace draw = platform::engine::random;

bool inList(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

template <typename List>
bool inEnglish(const List& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Whether the Chinese-style name is a family name followed by a given name of the lists.
bool chineseOf(const std::string& text, const std::vector<std::string>& a,
               const std::vector<std::string>& b) {
    for (const std::string& family : ::name::name1()) {
        if (text.rfind(family, 0) != 0) continue;
        const std::string given = text.substr(family.size());
        if (inList(a, given) || inList(b, given)) return true;
    }
    return false;
}

// Whether the English-style name is a given name of the list followed by a family name.
bool englishOf(const std::string& text, const names::EnglishList& given) {
    for (std::string_view first : given) {
        if (text.rfind(first, 0) != 0) continue;
        if (inEnglish(names::ename3(), text.substr(first.size()))) return true;
    }
    return false;
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class randomName_draw : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        ASSERT_TRUE(::name::load());
        draw::seed(20260);
    }
};

TEST_F(randomName_draw, eachSexGetsOnlyItsOwnGivenNamesInEitherStyle) {
    int english = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string male = names::random(1);
        const std::string female = names::random(2);
        if (isAscii(male)) {
            ++english;
            EXPECT_TRUE(englishOf(male, names::ename2())) << male;
            EXPECT_EQ(male.find(' '), std::string::npos) << male;
        } else {
            EXPECT_TRUE(chineseOf(male, ::name::name2(), ::name::name4())) << male;
        }
        if (isAscii(female)) {
            EXPECT_TRUE(englishOf(female, names::ename1())) << female;
            EXPECT_FALSE(englishOf(female, names::ename2())) << female;
        } else {
            EXPECT_TRUE(chineseOf(female, ::name::name3(), ::name::name5())) << female;
            EXPECT_FALSE(chineseOf(female, ::name::name2(), ::name::name4())) << female;
        }
    }
    EXPECT_GT(english, 0);
}

TEST_F(randomName_draw, anotherSexHasNoChineseStyleNameAndAFemaleEnglishOne) {
    EXPECT_EQ(names::chineseName(3), "");
    EXPECT_EQ(names::chineseName(0), "");
    int english = 0;
    for (int i = 0; i < 500; ++i) {
        const std::string drawn = names::random(3);
        if (drawn.empty()) continue;
        ++english;
        EXPECT_TRUE(englishOf(drawn, names::ename1())) << drawn;
    }
    EXPECT_GT(english, 0);
}

TEST_F(randomName_draw, fourNamesInFiveAreChineseStyle) {
    constexpr int kDraws = 10100;
    int chinese = 0;
    for (int i = 0; i < kDraws; ++i) chinese += isAscii(names::random(1)) ? 0 : 1;
    RecordProperty("chineseStyle", chinese);
    // 81 of 101 values: 8,100 expected.
    EXPECT_NEAR(chinese, 8100, 8100 * 0.03);
}

TEST_F(randomName_draw, theSameSeedNamesAlike) {
    std::vector<std::string> first;
    for (int i = 0; i < 20; ++i) first.push_back(names::random(2));
    draw::seed(20260);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(names::random(2), first[static_cast<std::size_t>(i)]);
}

TEST(randomName_lists, theEnglishListsHold200NamesEachWithoutRepeatsOrBlanks) {
    for (const names::EnglishList* list : {&names::ename1(), &names::ename2(), &names::ename3()}) {
        const std::set<std::string_view> distinct(list->begin(), list->end());
        EXPECT_EQ(distinct.size(), 200u);
        for (std::string_view entry : *list) {
            EXPECT_FALSE(entry.empty());
            EXPECT_EQ(entry.find(' '), std::string_view::npos) << entry;
        }
    }
    // A name of one sex's list is never a name of the other's.
    for (std::string_view female : names::ename1()) {
        EXPECT_EQ(std::find(names::ename2().begin(), names::ename2().end(), female),
                  names::ename2().end())
            << female;
    }
}

class randomName_load : public support::FreshPlatform {};

TEST_F(randomName_load, thePackagedFileHoldsTheListsOfTheirSizes) {
    ASSERT_TRUE(::name::load());
    EXPECT_EQ(::name::name1().size(), 496u);
    EXPECT_EQ(::name::name5().size(), 96u);
    EXPECT_FALSE(::name::name2().empty());
    EXPECT_FALSE(::name::name3().empty());
    EXPECT_FALSE(::name::name4().empty());
}

TEST_F(randomName_load, aFileThatDoesNotCheckIsRefusedWholeWithTheReason) {
    ASSERT_TRUE(::name::load());
    const Json good = [] {
        Json file = Json::object();
        for (int i = 0; i < 5; ++i) {
            const std::vector<std::string>* lists[] = {&::name::name1(), &::name::name2(),
                                                       &::name::name3(), &::name::name4(),
                                                       &::name::name5()};
            file["name" + std::to_string(i + 1)] = *lists[i];
        }
        return file;
    }();
    const auto withFamily = [&](std::size_t at, const std::string& entry) {
        Json file = good;
        file["name1"][at] = entry;
        return file;
    };
    Json shortFemale = good;
    shortFemale["name5"].erase(shortFemale["name5"].begin());
    Json repeatedFemale = good;
    repeatedFemale["name5"][1] = repeatedFemale["name5"][0];
    Json emptyMale = good;
    emptyMale["name4"] = Json::array();
    Json missing = good;
    missing.erase("name3");
    Json notText = good;
    notText["name2"][0] = 7;
    const struct {
        const char* what;
        Json file;
        const char* reason;
    } cases[] = {
        {"a repeated family name", withFamily(1, good["name1"][0]), "name1 repeats"},
        {"a compound name for a single one", withFamily(0, "欧阳"), "not 496 (435 and 61)"},
        {"95 female characters", shortFemale, "name5 holds 95 entries"},
        {"a repeated female character", repeatedFemale, "name5 repeats"},
        {"an empty list", emptyMale, "name4 is empty"},
        {"a missing list", missing, "name3 is not a list"},
        {"an entry that is no text", notText, "name2 holds an entry"},
        {"no object", Json::array(), "not a JSON object"},
    };
    for (const auto& c : cases) {
        platform::engine::CapturedLines lines;
        EXPECT_FALSE(::name::loadFrom(c.file)) << c.what;
        EXPECT_TRUE(lines.contains(c.reason)) << c.what << "\n" << lines.joined();
        // The lists loaded before are kept.
        EXPECT_EQ(::name::name1().size(), 496u) << c.what;
        EXPECT_EQ(::name::name5().size(), 96u) << c.what;
    }
}

}  // namespace
