// The guide finish list: filled from the login reply, marked at once, reported
// on every finish.
#include "scene/guide/core.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "support/screen.h"

namespace {

using guide::core::finishList;

class core_finishList : public support::ScreenPlatform {
protected:
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
};

TEST_F(core_finishList, theLoginListReplacesTheWholeListAndSkipsWhatIsNoNumber) {
    struct Case {
        const char* what;
        Json list;
        std::set<long long> expected;
    };
    // A number counts when its value is whole, so 10002.0 is kept as 10002 while 1.5 is dropped. A
    // text counts when all of it is a number: "10001" is kept, "12a" and "" are not. One bad entry
    // does not spoil the rest, as the 7 shows.
    const std::vector<Case> cases = {
        {"none", Json(), {}},
        {"not a list", Json{{"a", 1}}, {}},
        {"empty", Json::array(), {}},
        {"numbers and texts", Json::array({1, "10001", -4, 10002.0}), {-4, 1, 10001, 10002}},
        {"not whole numbers skipped", Json::array({"x", 1.5, Json(), "12a", "", 7}), {7}},
    };
    for (const Case& c : cases) {
        // No expected set holds 99, so a reply that only added to the old list would fail in every
        // row, including those where the reply is null or an object.
        guide::core::finishedGuide(99);  // something to replace
        guide::core::onGetGuideFinishList(c.list);
        EXPECT_EQ(finishList(), c.expected) << c.what;
    }
}

TEST_F(core_finishList, aStepCountsOnlyByItsOffsetEntry) {
    // A finished step is stored as 10000 plus its id, so the entry 10001 finishes step 1. The bare
    // entry 1 stays in the list but says nothing about step 1.
    guide::core::onGetGuideFinishList(Json::array({"10001"}));
    EXPECT_TRUE(guide::openFunction::isGuideFinished(1));
    guide::core::onGetGuideFinishList(Json::array({1}));
    EXPECT_FALSE(guide::openFunction::isGuideFinished(1)) << "a teaching group is not step 1";
}

TEST_F(core_finishList, everyFinishIsMarkedAtOnceAndSentEveryTime) {
    guide::core::finishedGuide(10003);
    // The list is a set, so the second call leaves it unchanged, but the message still goes out
    // again.
    guide::core::finishedGuide(10003);
    EXPECT_TRUE(guide::openFunction::isGuideFinished(3));
    const std::string one = R"({"functionName":"setGuideFinish","parameters":[10003]})";
    EXPECT_EQ(sent(), (std::vector<std::string>{one, one}));
}

TEST_F(core_finishList, theServersConfirmationMarksTextIdsAndIgnoresOthers) {
    guide::core::onSetGuideSucceed("10005");
    guide::core::onSetGuideSucceed(Json{{"id", 1}});
    EXPECT_EQ(finishList(), (std::set<long long>{10005}));
    EXPECT_TRUE(sent().empty()) << "a confirmation is not reported back";
}

TEST_F(core_finishList, skippingTheGuidesFinishesTheLastStepAndSaysSo) {
    int changes = 0;
    // The lambda counts through a reference, so changes is declared before the listener and
    // outlives it.
    const auto counter =
        logic::event::listen("OPEN_FUNCTION_CHANGE", [&](const std::vector<Json>&) { ++changes; });
    guide::openFunction::skipGuide();
    EXPECT_TRUE(guide::openFunction::isGuideFinished(guide::openFunction::FINISH_ALL));
    // FINISH_ALL is step 9999, so its entry is 10000 + 9999 = 19999.
    EXPECT_EQ(sent(), std::vector<std::string>{
                          R"({"functionName":"setGuideFinish","parameters":[19999]})"});
    EXPECT_EQ(changes, 1);
}

}  // namespace
