// The shipped step table's groups finishing together, the skip, and a fresh finish list.
#include "scene/guide/openFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunctionFixture.h"
#include "logic/event.h"
#include "logic/guideUpload.h"
#include "platform/engine/console.h"

namespace {

namespace openFunction = guide::openFunction;
using openFunction::checkAndShowFunction;
using openFunction::guideOf;
using platform::engine::CapturedLines;

// Runs on the shipped tables with a player of level 14, one level short of what step 11 asks for,
// so that step serves as the locked gate in the skip tests.
class ShippedTest : public guidesupport::OpenFunctionTest {
protected:
    void SetUp() override {
        OpenFunctionTest::SetUp();
        install(nullptr);
        player(14);
    }
    // Takes plain step ids and adds the 10000 offset: finish({1305}) loads the list [11305]. It
    // replaces the whole list, so steps finished earlier are open again unless named here.
    void finish(std::vector<long long> steps) {
        Json list = Json::array();
        for (long long step : steps) list.push_back(10000 + step);
        guide::core::onGetGuideFinishList(list);
    }
    // Gives the ids in the order they were sent. Gifts travel in the same message under negative
    // ids, so they appear here too.
    std::vector<long long> sentFinishes() const {
        std::vector<long long> ids;
        for (const Json& p : sentParameters("setGuideFinish")) ids.push_back(p[0].get<long long>());
        return ids;
    }
};
using openFunction_cascade = ShippedTest;
using openFunction_skip = ShippedTest;

TEST_F(openFunction_cascade, aGroupsGoalFinishesTheStepsThatWaitForIt) {
    struct Case {
        const char* what;
        std::vector<long long> before;
        std::function<void()> reach;
        long long step;
        std::vector<long long> followers;
        std::vector<long long> notFollowers;
    };
    // Each row names followers that must finish with the goal and near neighbours that must not,
    // so a cascade that reaches too far fails as well as one that stops short.
    const std::vector<Case> cases = {
        {"badge creation", {}, [] { checkAndShowFunction(14); }, 14, {502, 1401, 1402}, {15}},
        {"the equipping dialogue",
         {1305},
         [] {
             checkAndShowFunction(1310);
             // This step stays open after its check and finishes on its click event, while steps
             // 14 and 12 finish on the check alone.
             logic::event::pushEvent("CLICK_OPEN_FUNCTION_1310");
         },
         1310,
         {1308, 1309},
         {13}},
        {"composition, the unnamed 1204 with it",
         {},
         [] { checkAndShowFunction(12); },
         12,
         {1202, 1203, 1204, 1205, 1206, 1210, 1211, 1212},
         {1207, 1209}},
    };
    for (const Case& c : cases) {
        restart();
        logic::guideUpload::state().lgServerUrl = "http://login.test/lg";
        finish(c.before);
        // Counting starts after the list is loaded, so the single change expected below comes from
        // reach.
        countEvent("OPEN_FUNCTION_CHANGE");
        CapturedLines lines;
        c.reach();
        EXPECT_TRUE(openFunction::isGuideFinished(c.step)) << c.what;
        for (long long f : c.followers) EXPECT_TRUE(openFunction::isGuideFinished(f)) << f;
        for (long long f : c.notFollowers) EXPECT_FALSE(openFunction::isGuideFinished(f)) << f;
        // The report carries the offset id, so for step 14 the line ends in 10014. The third
        // field, between the two tabs, is empty here.
        EXPECT_TRUE(lines.contains("uploadGuide\thttp://login.test/lg\t\t" +
                                   std::to_string(10000 + c.step)))
            << c.what << "\n" << lines.joined();
        const auto reports = std::count_if(lines.lines().begin(), lines.lines().end(),
                                           [](const std::string& l) {
                                               // Calling rfind with position 0 can match only at
                                               // the start of the line, so this is a prefix test.
                                               return l.rfind("uploadGuide\t", 0) == 0;
                                           });
        EXPECT_EQ(reports, 1) << c.what << ": followers get no report of their own";
        EXPECT_EQ(count("OPEN_FUNCTION_CHANGE"), 1) << c.what;
    }
}

TEST_F(openFunction_cascade, finishAllFinishesTheUnnamedStepToo) {
    // Step 1204 has no entry in the name catalogue, so finishing by the names alone would leave it
    // open.
    openFunction::finishAll();
    EXPECT_TRUE(openFunction::isGuideFinished(1204));
}

TEST_F(openFunction_skip, laterChecksReleaseControlsAndTheFirstFinishesEveryStepOnce) {
    finish({1});
    const auto gate = button(11, 160, 480);
    const auto pointed = button(3, 480, 480);
    EXPECT_EQ(checkAndShowFunction(11, gate), false);
    EXPECT_EQ(checkAndShowFunction(3, pointed), true);
    // The hand has to be there before the skip, or its absence further down would prove nothing.
    ASSERT_TRUE(guideOf(*pointed)->open_hand1.lock());
    clearSent();

    openFunction::skipGuide();
    EXPECT_EQ(sentFinishes(), std::vector<long long>{19999});
    clearSent();

    // The three answers differ: false is a locked step, true an open one, and nullopt one that is
    // already finished. The skip itself sent just 19999; this first check afterwards is what
    // finishes and reports the single steps.
    EXPECT_EQ(checkAndShowFunction(11, gate), std::nullopt);
    EXPECT_TRUE(guideOf(*gate)->clickEnabled);
    EXPECT_FALSE(gate->isBright()) << "the grey look stays until the screen is built again";
    const std::vector<long long> first = sentFinishes();
    clearSent();
    EXPECT_EQ(checkAndShowFunction(3, pointed), std::nullopt);
    EXPECT_TRUE(guideOf(*pointed)->clickEnabled);
    EXPECT_FALSE(guideOf(*pointed)->open_hand1.lock());
    EXPECT_FALSE(guideOf(*pointed)->hasHandEffect);
    EXPECT_TRUE(sentFinishes().empty()) << "the next check sends nothing";

    // 119 rows, steps 1 and 9999 finished: the other 117 once each, each gift before its step
    EXPECT_EQ(first.size(), 117u + 4u);
    // Gives the position of an id in the sent order, or first.size() when it was not sent. A
    // missing gift therefore fails the comparison below, since size + 1 is past any position.
    auto at = [&](long long id) {
        return std::find(first.begin(), first.end(), id) - first.begin();
    };
    for (const auto& [gift, step] : std::vector<std::pair<long long, long long>>{
             {-4, 302}, {-2, 702}, {-3, 707}, {-5, 810}}) {
        EXPECT_EQ(at(gift) + 1, at(10000 + step)) << gift;
    }
    // Step 1 was finished before the skip, so it must not be reported a second time.
    EXPECT_EQ(std::count(first.begin(), first.end(), 10001), 0);
    EXPECT_TRUE(openFunction::isGuideFinished(1204));
}

TEST_F(openFunction_skip, anEmptyListFromTheLoginReopensWhatItsConditionAllows) {
    openFunction::skipGuide();
    // This check makes the skip finish the single steps, so the empty list that follows has to
    // clear those entries as well as 19999.
    checkAndShowFunction(1);
    guide::core::onGetGuideFinishList(Json::array());
    // Level 15 meets the condition of step 11, so the gate that is locked at level 14 now opens.
    player(15);
    const auto gate = button(11, 160, 480);
    EXPECT_EQ(checkAndShowFunction(1), true);  // the tutorial battle's step, open again
    const auto pointed = button(3, 480, 480);
    EXPECT_EQ(checkAndShowFunction(3, pointed), true);
    EXPECT_TRUE(guideOf(*pointed)->open_hand1.lock());
    EXPECT_FALSE(openFunction::isGuideFinished(3));
    EXPECT_EQ(checkAndShowFunction(11, gate), true);
}

TEST_F(openFunction_skip, theDeploymentSwitchSkipsLikeAFinishedList) {
    // No finish list is loaded here, so the switch alone makes step 11 and FINISH_ALL read as
    // finished.
    deploy::state().skipAllGuide = true;
    const auto gate = button(11, 160, 480);
    EXPECT_EQ(checkAndShowFunction(11, gate), std::nullopt);
    EXPECT_TRUE(guideOf(*gate)->clickEnabled);
    EXPECT_TRUE(openFunction::isGuideFinished(11));
    EXPECT_TRUE(openFunction::isGuideFinished(openFunction::FINISH_ALL));
    // A skipped step must not leave a click listener behind on its event.
    EXPECT_EQ(logic::event::listenerCount("CLICK_OPEN_FUNCTION_11"), 0u);
}

}  // namespace
