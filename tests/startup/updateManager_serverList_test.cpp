/*
 * Checks what the updater does with the server list, from taking over its values to deciding
 * whether anything is to be installed. Each test calls start(), which sends the request on the
 * default platform, and then answers it through the fixture. A list whose maxBuild equals the
 * installed 3001 starts the game, one with 3004 leads on to the update list, and an unusable one
 * counts as nothing to install. The first-launch marker in the writable folder is handled in the
 * same step.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "client/globals.h"
#include "logic/guideUpload.h"
#include "platform/engine/console.h"
#include "scene/loadingBar.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::StartFixture;

// ---- Server list and the first-launch markers ----

class updateManager_serverList : public StartFixture {};

TEST_F(updateManager_serverList, sameBuildStartsTheGameAtOnceAndTakesTheListsValues) {
    start();
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(gameStarts, 1);
    const globals::Globals& g = globals::state();
    ASSERT_EQ(g.serverList.size(), 2u);
    EXPECT_EQ(g.serverList[1]["id"], 2);
    EXPECT_EQ(g.defaultList, (std::vector<std::string>{"welcome"}));
    EXPECT_EQ(g.RestartUrl, "http://restart.test/page");
    EXPECT_EQ(logic::guideUpload::state().lgServerUrl, "http://login.test/");
    EXPECT_EQ(readWritable("GameFirstLaunch.txt"), "0");
    // This marker belongs to finding a newer build, which did not happen here.
    EXPECT_EQ(readWritable("GameFirstUpdate.txt"), "<absent>");
    EXPECT_EQ(guideSteps(), (std::vector<int>{1}));
    ASSERT_TRUE(scene::loadingBar::this_());
    EXPECT_EQ(scene::loadingBar::widget().at("bg/top/percent")->obj->text(), "100");
    // The overlay is still up at full when the game starts and is removed by the following tick,
    // so one frame has to run.
    frames(1);
    EXPECT_FALSE(scene::loadingBar::this_()) << "the overlay goes on the next tick";
    EXPECT_TRUE(requests().empty()) << "no update list is asked";
}

struct MarkerCase {
    const char* name;
    // An absent file and an empty one are separate cases that have to end alike.
    const char* before;  // nullptr: absent
    std::vector<int> steps;
    const char* after;
};
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

class updateManager_marker : public StartFixture,
                             public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(updateManager_marker, firstLaunchMarkerIsWrittenWhenAbsentOrEmpty) {
    const MarkerCase& c = GetParam();
    // A null pointer means no file is written at all, whereas "" writes an empty one.
    if (c.before) writeWritable("GameFirstLaunch.txt", c.before);
    start();
    // Has to exist before the answer, because the marker's old content is printed while the answer
    // is handled.
    platform::engine::CapturedLines printed;
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(guideSteps(), c.steps);
    EXPECT_EQ(readWritable("GameFirstLaunch.txt"), c.after);
    EXPECT_TRUE(printed.contains(std::string("firstLaunch\t") + (c.before ? c.before : "")));
}

// Guide step 1 is reported along with writing the marker, so a marker that already holds "0" gives
// no step.
INSTANTIATE_TEST_SUITE_P(, updateManager_marker,
                         ::testing::Values(MarkerCase{"absent", nullptr, {1}, "0"},
                                           MarkerCase{"empty", "", {1}, "0"},
                                           MarkerCase{"present", "0", {}, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadListCase {
    const char* name;
    std::string body;
};
void PrintTo(const BadListCase& c, std::ostream* out) { *out << c.name; }

class updateManager_badServerList : public StartFixture,
                                    public ::testing::WithParamInterface<BadListCase> {};

TEST_P(updateManager_badServerList, unusableServerListIsNothingToInstall) {
    start();
    platform::engine::CapturedLines printed;
    answer("serverList.json", GetParam().body);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(printed.contains("without Server or maxBuild"));
    EXPECT_TRUE(globals::state().serverList.empty());
}

// Both keys are needed, and maxBuild has to be a number that fits a build: "3004" is text and 1e30
// is beyond a 64-bit integer. Text that does not parse and a top-level array end the same way.
INSTANTIATE_TEST_SUITE_P(, updateManager_badServerList,
    ::testing::Values(BadListCase{"noServer", R"({"maxBuild":3004})"},
                      BadListCase{"noMaxBuild", R"({"Server":[]})"},
                      BadListCase{"textMaxBuild", R"({"Server":[],"maxBuild":"3004"})"},
                      BadListCase{"hugeMaxBuild", R"({"Server":[],"maxBuild":1e30})"},
                      BadListCase{"notJson", "<html>"}, BadListCase{"array", "[1]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike an unusable body, a failed request does not start the game.
TEST_F(updateManager_serverList, failedServerListRequestIsDropped) {
    start();
    answer("serverList.json", "", false);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_TRUE(requests().empty());
}

TEST_F(updateManager_serverList, serverListReadTwiceIsRebuiltNotAppended) {
    start();
    // Puts a second request under way beside the one from start().
    updateManager::downloadServerList();
    answerJson("serverList.json", serverListDoc(3004));
    ASSERT_TRUE(asked("updateList.json"));
    // Calls the handler directly to play a second answer; appending would leave 4 servers instead
    // of 2.
    updateManager::onDownloadServerList("", serverListDoc(3004).dump(), true);
    EXPECT_EQ(globals::state().serverList.size(), 2u);
}

}  // namespace
