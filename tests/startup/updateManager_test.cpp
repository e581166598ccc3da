/*
 * Takes the updater through the whole start-up, with the fixture playing the servers and the
 * downloading host. Control passes from start() to the server list, on phones by way of a network
 * event, the app info and an address query. From there it goes to the update list, the file lists
 * of the newer builds, the journal in update/log.txt, the files themselves and finally the game
 * start. The tests share updateManager::state(), globals::state() and a writable folder, so frame,
 * DPI, deployment and files have to be prepared before start(). Later sections cover resuming, the
 * platform filter and faulty input.
 */
#include "updateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "config.h"
#include "globals.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/loadingBar.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::StartFixture;
namespace host = platform::host;

// Type codes of the two kinds of download, file lists and the files named in them. They have to
// equal the type the host's records carry, since downloads are picked out by that value.
constexpr int kList = 7;
constexpr int kFile = 8;

// ---- Design size and the platform globals ----

struct DesignCase {
    const char* platform;
    updateManager::FrameSize frame;
    double width;
    double height;
    // Derived from height by taking off the bottom 110 and the top 129, so 960 leaves 721.
    double useHeight;
};
// Names the case by platform and frame in test output; without it GoogleTest would print the raw
// bytes of the struct.
void PrintTo(const DesignCase& c, std::ostream* out) {
    *out << c.platform << " " << c.frame.width << "x" << c.frame.height;
}

class updateManager_design : public StartFixture,
                             public ::testing::WithParamInterface<DesignCase> {};

TEST_P(updateManager_design, designSizeFollowsThePlatformsRule) {
    const DesignCase& c = GetParam();
    // Has to come before start(), which computes the design size once from this frame.
    updateManager::state().frame = c.frame;
    start(c.platform);
    const globals::Globals& g = globals::state();
    EXPECT_DOUBLE_EQ(g.Screen.width, c.width);
    EXPECT_NEAR(g.Screen.height, c.height, 0.005);
    EXPECT_NEAR(g.Main_Screen.useHeight, c.useHeight, 0.005);
    EXPECT_DOUBLE_EQ(g.Main_Screen.bottom, 110);
    EXPECT_DOUBLE_EQ(g.Main_Screen.top, 129);
    EXPECT_DOUBLE_EQ(g.Main_Screen.topN, 46);
}

// The 768x1024 frame would scale to 853.33 and is lifted to 960, and the 1080x2340 frame scales to
// 1386.67. Both desktop platforms ignore the frame's proportions: 1000x500 still gives 1136.
INSTANTIATE_TEST_SUITE_P(, updateManager_design,
                         ::testing::Values(DesignCase{"IOS", {750, 1334}, 640, 1138.35, 899.35},
                                           DesignCase{"Android", {768, 1024}, 640, 960, 721},
                                           DesignCase{
                                               "Android", {1080, 2340}, 640, 1386.67, 1147.67},
                                           DesignCase{"Windows", {1000, 500}, 640, 1136, 897},
                                           DesignCase{"MAC", {750, 1334}, 640, 1136, 897}));

class updateManager_frame : public StartFixture {};

TEST_F(updateManager_frame, phoneDesignHeightIsNotRounded) {
    updateManager::state().frame = {750, 1334};
    start("IOS");
    // Compares with the unrounded quotient, which the tolerance of 0.005 in the table above could
    // not tell from 1138.35.
    EXPECT_DOUBLE_EQ(globals::state().Screen.height, 640.0 / 750.0 * 1334.0);
}

TEST_F(updateManager_frame, windowsFrameIsTheScreenHeightLess100At640To1136) {
    // Packs the screen as width * 100000 + height, so 1920x1080 becomes 192001080. The height is
    // the remainder after dividing by 100000.
    host::setDPI(std::int64_t{1920} * 100000 + 1080);
    start("Windows");
    EXPECT_DOUBLE_EQ(updateManager::state().frame.height, 980);
    EXPECT_NEAR(updateManager::state().frame.width, 552.11, 0.005);
    // The window keeps the 640 to 1136 proportion of the design: 980 * 640 / 1136 is about 552.11.
    EXPECT_DOUBLE_EQ(updateManager::state().frame.width, 980.0 * 640 / 1136);
    EXPECT_DOUBLE_EQ(globals::state().Screen.height, 1136);
}

// Without a DPI value there is no screen height to work from, so the 800x600 frame has to stay as
// it was.
TEST_F(updateManager_frame, windowsWithoutDpiKeepsTheHostsFrame) {
    updateManager::state().frame = {800, 600};
    start("Windows");
    EXPECT_DOUBLE_EQ(updateManager::state().frame.width, 800);
    EXPECT_DOUBLE_EQ(updateManager::state().frame.height, 600);
}

struct FontCase {
    const char* platform;
    const char* font;
};
void PrintTo(const FontCase& c, std::ostream* out) { *out << c.platform; }

class updateManager_globals : public StartFixture,
                              public ::testing::WithParamInterface<FontCase> {};

TEST_P(updateManager_globals, loadSetsTheGlobalsForThePlatform) {
    start(GetParam().platform);
    const globals::Globals& g = globals::state();
    EXPECT_TRUE(g.isClient);
    // Being registered as a listener shows that the HTTP unit was loaded during start-up, before
    // the first answer can come in.
    EXPECT_NE(common::system::core::listener("onHttpRepose"), nullptr) << "the HTTP unit is loaded";
    EXPECT_EQ(g.platform, GetParam().platform);
    EXPECT_EQ(g.PLATFORM, GetParam().platform);
    EXPECT_EQ(g.DEFAULT_FONT, GetParam().font);
    EXPECT_EQ(g.NETWORK_TYPE, 2);
    // A number at first, though the setter later stores text here.
    EXPECT_EQ(g.GUIDE_CHAR_ID, 0);
    EXPECT_TRUE(g.GUIDE_VIDEO_ID.is_null());
    EXPECT_EQ(g.loginServerUrl, "");
    EXPECT_EQ(g.downloadURL, "http://files.test/");
    EXPECT_TRUE(host::isUpdating());
    // The screen's font follows the platform like DEFAULT_FONT, and x = 320 centres the text on
    // the 640 wide design.
    const updateManager::UpdateScreen& screen = updateManager::state().screen;
    EXPECT_TRUE(screen.shown);
    EXPECT_EQ(screen.label, "");
    EXPECT_EQ(screen.font, GetParam().font);
    EXPECT_EQ(screen.fontSize, 30);
    EXPECT_DOUBLE_EQ(screen.x, 320);
    EXPECT_DOUBLE_EQ(screen.y, 200);
    // Stops the test before front() is called on an empty vector, which would be undefined
    // behaviour.
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.front(), "检查更新中...");
}

INSTANTIATE_TEST_SUITE_P(, updateManager_globals,
                         ::testing::Values(FontCase{"IOS", "Avenir-Black"},
                                           FontCase{"Windows", "Microsoft YaHei UI Bold"},
                                           FontCase{"Android", "Droid Sans Fallback"},
                                           FontCase{"MAC", "Droid Sans Fallback"}));

class updateManager_setters : public StartFixture {};

TEST_F(updateManager_setters, releaseBuildTellsTheHostItsImagesAreEncoded) {
    start();
    EXPECT_EQ(host::C_IsImageEncoded(), 1);
}

TEST_F(updateManager_setters, settersStoreAndPrintTheirValues) {
    start();
    platform::engine::CapturedLines printed;
    globals::setLoginServerUrl("http://login/");
    updateManager::setUpdateDownLoadURL("http://upd/");
    globals::setGuideCharId("7,8");
    // Null is a legal value for the setter; the call after it shows that a number can take its
    // place.
    globals::setGuideVideoId(Json());
    globals::setGuideVideoId(12);
    globals::setUploadURL("http://up/");
    globals::setDownloadURL("http://down/");
    const globals::Globals& g = globals::state();
    EXPECT_EQ(g.loginServerUrl, "http://login/");
    EXPECT_EQ(g.GUIDE_CHAR_ID, "7,8");
    EXPECT_EQ(g.GUIDE_VIDEO_ID, 12);
    EXPECT_EQ(g.uploadURL, "http://up/");
    EXPECT_EQ(g.downloadURL, "http://down/");
    EXPECT_TRUE(printed.contains("loginServerUrl\thttp://login/"));
    // This address is checked through its printed line, with name and value parted by a tab.
    EXPECT_TRUE(printed.contains("updateDownLoadURL\thttp://upd/"));
    EXPECT_TRUE(printed.contains("GUIDE_CHAR_ID\t7,8"));
}

// ---- Update base address and the first request ----

class updateManager_address : public StartFixture {};

// On the desktop no network event or app info is needed: start() itself sends the one request,
// made of the update base address and the list's path.
TEST_F(updateManager_address, desktopRequestsTheServerListAtOnce) {
    start("Windows");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://update.test/new2/update/serverList.json");
    EXPECT_EQ(globals::state().SERVER_LIST_PATH, "update/serverList.json");
}

TEST_F(updateManager_address, storeBuildReadsTheStoreServerList) {
    // Set before start(), which reads the deployment to choose between the two server lists.
    deployment["release"] = {{"release", true}, {"appstore", true}};
    start("MAC");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://update.test/new2/update/appstoreServerList.json");
}

// Follows the phone's order of events: a network has to be reported, the bridge is then asked for
// the app info, and that answer in turn leads to the address query. Nothing is requested before
// that.
TEST_F(updateManager_address, phoneWaitsForTheNetworkAndNoNetworkShowsTheLabel) {
    start("IOS");
    EXPECT_TRUE(requests().empty());
    // 0 stands for no network. It is stored and shown to the user, and the bridge is not asked.
    updateManager::onChangedNetwork(0);
    EXPECT_EQ(updateManager::state().screen.label, "请检查网络");
    EXPECT_EQ(globals::state().NETWORK_TYPE, 0);
    EXPECT_TRUE(host::bridgeCalls().empty());
    EXPECT_TRUE(requests().empty());

    updateManager::onChangedNetwork(2);
    EXPECT_EQ(globals::state().NETWORK_TYPE, 2);
    ASSERT_EQ(host::bridgeCalls().size(), 1u) << "only the iOS bridge acts on iOS";
    EXPECT_EQ(host::bridgeCalls()[0].className, "AppController");
    EXPECT_EQ(host::bridgeCalls()[0].methodName, "getAppInfo");
    // The iOS bridge takes its arguments as an object with named values, while the Android one
    // takes an array.
    EXPECT_EQ(host::bridgeCalls()[0].args, (Json{{"dict", ""}}));

    // The package name is the part before the first bar, with the blanks around it cut off; the
    // other fields do not enter the query.
    updateManager::onGetAppInfo(" cc.game.app | 21 | 1 | op | model | mac | ip");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://query.test:81/qmarch/query?pkgName=cc.game.app");
}

TEST_F(updateManager_address, androidAsksTheAndroidBridgeForTheAppInfo) {
    start("Android");
    // Network type 1 leads on just as 2 does; 0 is the value that holds the start back.
    updateManager::onChangedNetwork(1);
    ASSERT_EQ(host::bridgeCalls().size(), 1u);
    EXPECT_EQ(host::bridgeCalls()[0].className, "com/java/platform/NdkPlatform");
    EXPECT_EQ(host::bridgeCalls()[0].args, Json::array({""}));
}

// The name is percent-encoded before it enters the address: & becomes %26, = becomes %3D and the
// blank becomes +. Unencoded, "a&b=c d" would add a second parameter b to the query.
TEST_F(updateManager_address, packageNameCannotChangeTheQuery) {
    start("Android");
    updateManager::onGetAppInfo("a&b=c d|x");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://query.test:81/qmarch/query?pkgName=a%26b%3Dc+d");
}

struct QueryCase {
    const char* name;
    std::string body;
    // False plays a request that failed, whatever the body holds.
    bool ok;
    const char* serverListUrl;  // "" when no server list is asked
};
void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }

class updateManager_query : public StartFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(updateManager_query, onlyErrCodeZeroReplacesTheBuiltInBase) {
    const QueryCase& c = GetParam();
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app|1");
    answer("pkgName=cc.game.app", c.body, c.ok);
    // The comparison goes through std::string because comparing two char pointers would compare
    // addresses, not text.
    if (std::string(c.serverListUrl).empty()) {
        EXPECT_TRUE(requests().empty());
    } else {
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].url, c.serverListUrl);
    }
}

// An answer that parses always leads on to a server list: errCode 0 takes its url as the new base,
// while errCode 1, a missing errCode or an array keeps the built-in one. A body that does not
// parse counts like a failed request, and no list is asked.
INSTANTIATE_TEST_SUITE_P(, updateManager_query,
    ::testing::Values(QueryCase{"zero", R"({"errCode":0,"url":"http://other.test/"})", true,
                                "http://other.test/update/serverList.json"},
                      QueryCase{"one", R"({"errCode":1,"url":"http://other.test/"})", true,
                                "http://update.test/new2/update/serverList.json"},
                      QueryCase{"none", R"({"url":"http://other.test/"})", true,
                                "http://update.test/new2/update/serverList.json"},
                      QueryCase{"notObject", R"([0])", true,
                                "http://update.test/new2/update/serverList.json"},
                      QueryCase{"notJson", "<html>", true, ""}, QueryCase{"failed", "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(updateManager_address, unreachableQueryServiceAlertsAndWaitsForTheNextNetworkEvent) {
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "", false);
    EXPECT_EQ(alerts, (std::vector<std::string>{"服务器连接失败"}));
    // Empties the record, so the count of 1 below belongs to the second network event alone.
    host::clearBridgeCalls();
    updateManager::onChangedNetwork(2);
    EXPECT_EQ(host::bridgeCalls().size(), 1u) << "the next event asks again";
}

// Two network events before any answer produce two queries and then two server list requests. The
// first list to arrive settles the matter: the other request is cancelled, and later network
// events no longer reach the bridge.
TEST_F(updateManager_address, firstServerListCancelsTheOthersAndLateNetworkEventsAskNothing) {
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    updateManager::onChangedNetwork(1);
    updateManager::onGetAppInfo("cc.game.app");
    // An object without errCode keeps the built-in base, so each of the two answers asks for a
    // server list.
    answer("pkgName=cc.game.app", "{}");
    answer("pkgName=cc.game.app", "{}");
    ASSERT_EQ(requests().size(), 2u);
    // The id is taken now, because the answer below empties the request list.
    const std::int64_t second = requests()[1].id;
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(logic::http::state().requireList.count(second), 0u) << "cancelled";
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(gameStarts, 1);
    host::clearBridgeCalls();
    updateManager::onChangedNetwork(2);
    EXPECT_TRUE(host::bridgeCalls().empty());
}

TEST_F(updateManager_address, updatePhaseHandlersTakeTheHostsEvents) {
    start("Android");
    // Goes through the host's event queue instead of calling the handler. Each posted event gets a
    // frame to be delivered in before its effect is checked.
    host::postEvent("onChangedNetwork", Json::array({0}));
    frames(1);
    EXPECT_EQ(updateManager::state().screen.label, "请检查网络");
    host::postEvent("onChangedNetwork", Json::array({2}));
    frames(1);
    // The host's event is called onAppInfo, although the function behind it is onGetAppInfo.
    host::postEvent("onAppInfo", Json::array({"cc.game.app|21|1|op|model|mac|ip"}));
    frames(1);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://query.test:81/qmarch/query?pkgName=cc.game.app");
}

// ---- Server list and the first-launch markers ----

class updateManager_serverList : public StartFixture {};

// 3001 is the installed build, so the list's values are taken over and the game starts without any
// update list. GameFirstUpdate.txt stays absent because no newer build was found.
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
    EXPECT_EQ(readWritable("GameFirstUpdate.txt"), "<absent>");
    EXPECT_EQ(guideSteps(), (std::vector<int>{1}));
    ASSERT_TRUE(scene::loadingBar::shown());
    EXPECT_EQ(scene::loadingBar::shown()->number, 100);
    // At the moment of the game start the overlay still stands at 100; it takes one more frame to
    // go.
    frames(1);
    EXPECT_FALSE(scene::loadingBar::shown()) << "the overlay goes on the next tick";
    EXPECT_TRUE(requests().empty()) << "no update list is asked";
}

struct MarkerCase {
    const char* name;
    const char* before;  // nullptr: absent
    std::vector<int> steps;
    const char* after;
};
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

class updateManager_marker : public StartFixture,
                             public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(updateManager_marker, firstLaunchMarkerIsWrittenWhenAbsentOrEmpty) {
    const MarkerCase& c = GetParam();
    // Skipped for a null pointer, which leaves the file absent; "" would create an empty file
    // instead.
    if (c.before) writeWritable("GameFirstLaunch.txt", c.before);
    start();
    // The line with the old marker is printed while the server list is handled, so capturing
    // starts before the answer.
    platform::engine::CapturedLines printed;
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(guideSteps(), c.steps);
    EXPECT_EQ(readWritable("GameFirstLaunch.txt"), c.after);
    EXPECT_TRUE(printed.contains(std::string("firstLaunch\t") + (c.before ? c.before : "")));
}

// Absent and empty count as a first launch: "0" is written and guide step 1 reported. A marker
// already there suppresses the step and is left as it is.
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

// An unusable list must not keep the player out: the game starts with the installed build and an
// empty list of servers.
TEST_P(updateManager_badServerList, unusableServerListIsNothingToInstall) {
    start();
    platform::engine::CapturedLines printed;
    answer("serverList.json", GetParam().body);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(printed.contains("without Server or maxBuild"));
    EXPECT_TRUE(globals::state().serverList.empty());
}

// The bodies fail at different points: a missing key, a maxBuild that is text, one too large for a
// 64-bit integer, a body that is no JSON, and a top level that is no object.
INSTANTIATE_TEST_SUITE_P(, updateManager_badServerList,
    ::testing::Values(BadListCase{"noServer", R"({"maxBuild":3004})"},
                      BadListCase{"noMaxBuild", R"({"Server":[]})"},
                      BadListCase{"textMaxBuild", R"({"Server":[],"maxBuild":"3004"})"},
                      BadListCase{"hugeMaxBuild", R"({"Server":[],"maxBuild":1e30})"},
                      BadListCase{"notJson", "<html>"}, BadListCase{"array", "[1]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A request that fails does not count as "nothing to install", so the game is held back here.
TEST_F(updateManager_serverList, failedServerListRequestIsDropped) {
    start();
    answer("serverList.json", "", false);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_TRUE(requests().empty());
}

TEST_F(updateManager_serverList, serverListReadTwiceIsRebuiltNotAppended) {
    start();
    updateManager::downloadServerList();
    answerJson("serverList.json", serverListDoc(3004));
    ASSERT_TRUE(asked("updateList.json"));
    // The answer before it has dealt with the open requests, so the second reading is played by
    // calling the handler itself. The two servers have to replace the earlier two, not make four.
    updateManager::onDownloadServerList("", serverListDoc(3004).dump(), true);
    EXPECT_EQ(globals::state().serverList.size(), 2u);
}

// ---- Target build and the file lists ----

class updateManager_update : public StartFixture {
protected:
    // Installed 3001, newest 3004; the update list names the given builds.
    void toFileLists(const std::vector<std::int64_t>& builds) {
        // The order matters: the update list is asked for in reaction to the server list, because
        // 3004 is newer than the installed 3001.
        start();
        answerJson("serverList.json", serverListDoc(3004));
        answerJson("updateList.json", updateListDoc(builds));
    }
    static std::string list(const Json& entries) { return entries.dump(); }
};

// Follows one update from the build lists to the game start. Of the listed builds 3001, 3002 and
// 3004, the installed 3001 needs no file list, so two lists are fetched and merged into one
// journal by save path.
TEST_F(updateManager_update, fetchesTheListsOfListedBuildsAndTheHighestBuildWinsPerPath) {
    toFileLists({3001, 3002, 3004});
    EXPECT_EQ(downloadsOf(kList),
              (std::vector<std::string>{"update/update_3002.json", "update/update_3004.json"}));
    EXPECT_EQ(tips.back(), "更新版本信息：0/2");
    // Checks the two list downloads, the only records at this point; file downloads join the same
    // vector later.
    for (const auto& d : host::fakeBackend().downloads) {
        EXPECT_EQ(d.base, "http://update.test/new2/");
        EXPECT_EQ(d.index, 0);
        EXPECT_EQ(d.localName, "");
    }

    // The newer list arrives first: the older one must not take its paths back.
    arrive(kList, "update/update_3004.json",
           list(Json::array({{{"savePath", "update/data/a.json"}, {"url", "b3004/a.json"}},
                             {{"savePath", "update/data/a.json"}, {"url", "b3004/a-second.json"}},
                             {{"savePath", "update/img/c.png"}, {"url", "b3004/c.png"}}})));
    EXPECT_EQ(tips.back(), "更新版本信息：1/2");
    EXPECT_TRUE(downloadsOf(kFile).empty()) << "nothing is fetched before the last list";
    arrive(kList, "update/update_3002.json",
           list(Json::array({{{"savePath", "update/data/a.json"}, {"url", "b3002/a.json"}},
                             {{"savePath", "update/data/b.json"}, {"url", "b3002/b.json"}}})));

    // One line per save path, in path order whatever the order of arrival. For a.json the entry of
    // build 3004 wins over that of 3002, and within the 3004 list the first entry wins over
    // a-second.json, so five entries give three lines.
    EXPECT_EQ(readWritable("update/log.txt"),
              "update/data/a.json b3004/a.json\n"
              "update/data/b.json b3002/b.json\n"
              "update/img/c.png b3004/c.png\n");
    EXPECT_EQ(readWritable("update/success.txt"), "");
    EXPECT_EQ(tips.back(), "更新资源：0/3");
    std::vector<std::string> fetched = downloadsOf(kFile);
    // Sorted first, so the test does not depend on the order in which the files are asked for.
    std::sort(fetched.begin(), fetched.end());
    EXPECT_EQ(fetched, (std::vector<std::string>{"b3002/b.json", "b3004/a.json", "b3004/c.png"}));
    for (const auto& d : host::fakeBackend().downloads) {
        // The vector still holds the two list downloads, whose local names follow another rule.
        if (d.type == kFile) {
            EXPECT_EQ(d.localName.substr(0, 7), "update/");
        }
    }

    arrive(kFile, "update/img/c.png");
    arrive(kFile, "update/data/a.json");
    EXPECT_EQ(tips.back(), "更新资源：2/3");
    EXPECT_EQ(gameStarts, 0);
    arrive(kFile, "update/data/b.json");
    // Lines are appended as files arrive, so c.png comes first here although it is last in the
    // journal.
    EXPECT_EQ(readWritable("update/success.txt"),
              "update/img/c.png\nupdate/data/a.json\nupdate/data/b.json\n");
    EXPECT_EQ(tips.back(), "更新资源：3/3");
    EXPECT_EQ(gameStarts, 1);
    // Written because a newer build was found; guide step 2 goes with it.
    EXPECT_EQ(readWritable("GameFirstUpdate.txt"), "2");
    EXPECT_EQ(guideSteps(), (std::vector<int>{1, 2}));
    EXPECT_EQ(readWritable("update/log.txt").empty(), false) << "the journal stays";
}

// Progress counts distinct journal paths. An unknown path and a repeated one add nothing, so after
// three reports one of two files is done and the game has to wait.
TEST_F(updateManager_update, arrivalsOutsideTheJournalOrTwiceAreIgnored) {
    toFileLists({3001, 3004});
    arrive(kList, "update/update_3004.json",
           list(Json::array({{{"savePath", "update/a"}, {"url", "a"}},
                             {{"savePath", "update/b"}, {"url", "b"}}})));
    arrive(kFile, "update/other");
    arrive(kFile, "update/a");
    arrive(kFile, "update/a");
    EXPECT_EQ(readWritable("update/success.txt"), "update/a\n");
    EXPECT_EQ(gameStarts, 0);
    // A list reported again, now empty, must not rebuild the journal; otherwise update/b would be
    // lost while still under way.
    arrive(kList, "update/update_3004.json", "[]");
    EXPECT_EQ(readWritable("update/log.txt"), "update/a a\nupdate/b b\n") << "list told twice";
}

// The server list offers 3004, but that build carries store version 1.2 while the server names
// 1.1. The greatest build marked 1.1 is 3002, which becomes the target and the one file list
// fetched.
TEST_F(updateManager_update, storeBuildIsLimitedToItsStoreVersion) {
    deployment["release"] = {{"release", true}, {"appstore", true}};
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    Json servers = serverListDoc(3004);
    servers["appstoreversion"] = "1.1";
    answerJson("appstoreServerList.json", servers);
    Json builds = updateListDoc({3001, 3002, 3004});
    // The entries follow the order of the builds given above, so index 0 is 3001 and index 2 is
    // 3004.
    builds["updateList"][0]["appstoreversion"] = "1.1";
    builds["updateList"][1]["appstoreversion"] = "1.1";
    builds["updateList"][2]["appstoreversion"] = "1.2";
    platform::engine::CapturedLines printed;
    answerJson("updateList.json", builds);
    EXPECT_EQ(updateManager::state().update.serverVersion, 3002);
    EXPECT_TRUE(printed.contains("3002"));
    EXPECT_EQ(downloadsOf(kList), (std::vector<std::string>{"update/update_3002.json"}));
}

struct StoreCase {
    const char* name;
    Json serverVersion;
    // Must hold three elements, one for each build in the loop, which indexes without a check.
    std::vector<Json> entryVersions;  // for builds 3001, 3002, 3004
    std::int64_t target;
};
void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

class updateManager_storeTarget : public ::testing::TestWithParam<StoreCase> {};

TEST_P(updateManager_storeTarget, greatestBuildOfTheStoreVersionOrMaxBuild) {
    const StoreCase& c = GetParam();
    std::map<std::int64_t, Json> list;
    const std::int64_t builds[] = {3001, 3002, 3004};
    for (std::size_t i = 0; i < 3; ++i) {
        Json entry = {{"build", builds[i]}, {"engineBuild", 1}};
        // Leaving the key out is how a case stands for an entry without a store version.
        if (!c.entryVersions[i].is_null()) entry["appstoreversion"] = c.entryVersions[i];
        list[builds[i]] = entry;
    }
    EXPECT_EQ(updateManager::checkIOSCanUpdate(list, 3004, c.serverVersion), c.target);
}

// With "2.0" nothing matches and the given maximum 3004 is returned. In the third case neither
// side has a version, which counts as a match for 3001. Versions are compared with their type, so
// 1.1 and "1.1" differ.
INSTANTIATE_TEST_SUITE_P(, updateManager_storeTarget,
    ::testing::Values(StoreCase{"matching", "1.1", {"1.1", "1.1", "1.2"}, 3002},
                      StoreCase{"noneMatches", "2.0", {"1.1", "1.1", "1.2"}, 3004},
                      StoreCase{"bothAbsent", Json(), {Json(), "1.1", "1.2"}, 3001},
                      StoreCase{"textIsNotNumber", 1.1, {"1.1", "1.1", "1.2"}, 3004}),
    [](const auto& info) { return std::string(info.param.name); });

// Installed 3003 has engine build 2 and the target another one, so the installed update cannot be
// built upon. The folder is deleted through the bridge, the packaged 3001 becomes the installed
// build, and the server list is asked for anew.
TEST_F(updateManager_update, engineBuildMismatchDropsTheUpdateFolderAndDecidesAgain) {
    // The installed update (build 3003 on the old engine) lies in the writable folder.
    writeWritable("update/config.json", R"({"scriptsVersion":3003})");
    writeWritable("update/data/a.json", "old");
    // The native side deletes what it is asked to; the installed build number goes with it.
    host::setIosResponder([this](const host::BridgeCall& call) {
        if (call.methodName == "deleteDirectory") {
            std::filesystem::remove_all(call.args["path"].get<std::string>());
            std::filesystem::remove(writable + "update/config.json");
        }
        return host::IosBridgeAnswer{};
    });
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    answerJson("serverList.json", serverListDoc(3004));
    Json builds = updateListDoc({3001, 3003, 3004});
    // Index 1 is build 3003, the installed one; the target keeps the default engine build.
    builds["updateList"][1]["engineBuild"] = 2;
    host::clearBridgeCalls();
    answerJson("updateList.json", builds);

    ASSERT_EQ(host::bridgeCalls().size(), 1u);
    EXPECT_EQ(host::bridgeCalls()[0].methodName, "deleteDirectory");
    EXPECT_EQ(host::bridgeCalls()[0].args, (Json{{"path", writable + "update"}}));
    EXPECT_FALSE(std::filesystem::exists(writable + "update"));
    // With update/config.json gone, the build number falls back to the packaged one.
    EXPECT_EQ(config::scriptsVersion(), 3001);
    // Packaged 3001 and the target share an engine: the start goes round again.
    answerJson("serverList.json", serverListDoc(3004));
    EXPECT_EQ(globals::state().serverList.size(), 2u);
    answerJson("updateList.json", builds);
    // Counting from 3001, both newer lists are needed. The differing engine build of 3003 does not
    // keep its list from being fetched, as it lies between the installed build and the target.
    EXPECT_EQ(downloadsOf(kList),
              (std::vector<std::string>{"update/update_3003.json", "update/update_3004.json"}));
}

// An installed build missing from the update list is treated like an engine mismatch: the update
// folder is to go. The path is passed as the single element of an array, the Android form of
// bridge arguments.
TEST_F(updateManager_update, androidDeletesThroughItsOwnBridge) {
    writeWritable("update/config.json", R"({"scriptsVersion":3003})");
    start("Android");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    answerJson("serverList.json", serverListDoc(3004));
    host::clearBridgeCalls();
    answerJson("updateList.json", updateListDoc({3001, 3004}));  // 3003 is not listed
    ASSERT_EQ(host::bridgeCalls().size(), 1u);
    EXPECT_EQ(host::bridgeCalls()[0].className, "cc/quilmarch/tavo/Util");
    EXPECT_EQ(host::bridgeCalls()[0].args, Json::array({writable + "update"}));
}

// The same mismatch on Windows has no bridge to delete the folder, so no second round can help.
// The start stops with a message: no game start and no request left open.
TEST_F(updateManager_update, unreachableTargetAsksForANewApp) {
    writeWritable("update/config.json", R"({"scriptsVersion":3003})");
    start("Windows");  // no bridge deletes anything here
    answerJson("serverList.json", serverListDoc(3004));
    platform::engine::CapturedLines printed;
    Json builds = updateListDoc({3001, 3003, 3004});
    builds["updateList"][1]["engineBuild"] = 2;
    answerJson("updateList.json", builds);
    EXPECT_TRUE(host::bridgeCalls().empty());
    EXPECT_EQ(updateManager::state().screen.label, "请重新下载app");
    EXPECT_TRUE(printed.contains("please download the latest app"));
    EXPECT_EQ(gameStarts, 0);
    EXPECT_TRUE(requests().empty());
}

// ---- The platform filter ----

struct FilterCase {
    const char* path;
    bool ios;
    bool android;
    // Holds for MAC as well; the test uses this column for both desktop platforms.
    bool windows;
};
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.path; }

class updateManager_filter : public StartFixture,
                             public ::testing::WithParamInterface<FilterCase> {};

// The platform is set directly in the globals and read by checkFileLegal on each call, so one test
// can go through four platforms without a start-up.
TEST_P(updateManager_filter, pathIsTakenOnItsPlatformsOnly) {
    const FilterCase& c = GetParam();
    const std::pair<const char*, bool> platforms[] = {
        {"IOS", c.ios}, {"Android", c.android}, {"Windows", c.windows}, {"MAC", c.windows}};
    for (const auto& [name, taken] : platforms) {
        globals::state().platform = name;
        EXPECT_EQ(updateManager::checkFileLegal(c.path), taken) << name;
    }
}

// The marks count anywhere in the path, not just at its end: .tvs.bak is treated like .tvs. As
// .tvsc contains .tvs, the longer mark has to be told apart from the shorter. For a.ogg/b.caf the
// .ogg decides, which leaves Android alone. Paths without a mark go to all platforms.
INSTANTIATE_TEST_SUITE_P(, updateManager_filter,
                         ::testing::Values(FilterCase{"update/src/battle.tvsc", true, false, false},
                                           FilterCase{"update/src/battle.tvs", false, true, true},
                                           FilterCase{"update/src/battle.tvs.bak", false, true,
                                                      true},
                                           FilterCase{"update/sound/hit.ogg", false, true, false},
                                           FilterCase{"update/sound/hit.caf", true, false, false},
                                           FilterCase{"update/sound/hit.wav", true, true, true},
                                           FilterCase{"update/a.ogg/b.caf", false, true, false},
                                           FilterCase{"update/data/point.json", true, true, true}));

class updateManager_filterFlow : public StartFixture {};

// The filter acts before the journal is written. Of three entries the .caf is dropped on Android,
// so neither this run nor a resumed one waits for a file that is never fetched.
TEST_F(updateManager_filterFlow, skippedPathsOfTheOtherPlatformAreNotJournaled) {
    start("Android");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "update/s/a.caf"}, {"url", "a.caf"}},
                        {{"savePath", "update/s/a.ogg"}, {"url", "a.ogg"}},
                        {{"savePath", "update/src/x.tvs"}, {"url", "x.tvs"}}})
               .dump());
    EXPECT_EQ(readWritable("update/log.txt"), "update/s/a.ogg a.ogg\nupdate/src/x.tvs x.tvs\n");
}

// ---- Resume of an interrupted update ----

class updateManager_resume : public StartFixture {
protected:
    // A journal of 12 files of which the first 5 arrived.
    void interruptedJournal() {
        std::string log;
        std::string done;
        for (int i = 1; i <= 12; ++i) {
            const std::string path = "update/f" + std::to_string(i);
            // A journal line is the save path, a blank and the address, as in "update/f1
            // files/f1". success.txt repeats the path alone, which is how the two are matched.
            log += path + " files/f" + std::to_string(i) + "\n";
            if (i <= 5) done += path + "\n";
        }
        writeWritable("update/log.txt", log);
        writeWritable("update/success.txt", done);
    }
};

// f1 to f5 are marked as done, so 12 - 5 = 7 files are fetched, f6 to f12. The first tip still
// uses the wording of the version check, and the arrivals then use that of the files.
TEST_F(updateManager_resume, fetchesOnlyTheMissingFilesWithTheTipsSequence) {
    interruptedJournal();
    start();
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(gameStarts, 0);
    std::vector<std::string> fetched = downloadsOf(kFile);
    ASSERT_EQ(fetched.size(), 7u);
    EXPECT_EQ(fetched.front(), "files/f6");
    EXPECT_EQ(fetched.back(), "files/f12");
    EXPECT_EQ(tips.back(), "更新版本信息：5/12");
    // Drops the tips of the start, so the comparison below sees the seven arrivals alone.
    tips.clear();
    for (int i = 6; i <= 12; ++i) arrive(kFile, "update/f" + std::to_string(i));
    std::vector<std::string> expected;
    for (int i = 6; i <= 12; ++i) expected.push_back("更新资源：" + std::to_string(i) + "/12");
    EXPECT_EQ(tips, expected);
    EXPECT_EQ(gameStarts, 1);
    // Finishing an old set is not the same as finding a newer build, so the marker is not written.
    EXPECT_EQ(readWritable("GameFirstUpdate.txt"), "<absent>") << "no newer build was found";
}

TEST_F(updateManager_resume, finishedJournalOrMissingFileResumesNothing) {
    // With no success.txt beside it, this log does not count as an interrupted update.
    writeWritable("update/log.txt", "update/a a\n");
    start();
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(downloadsOf(kFile).empty());
}

// While a journal is open, the lists of newer builds wait. If they were merged first, the new
// journal would take the place of the one still being worked off.
TEST_F(updateManager_resume, resumedSetFinishesBeforeTheNextBuildsLists) {
    interruptedJournal();
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3002, 3003, 3004}));
    EXPECT_TRUE(downloadsOf(kList).empty()) << "the journal's set comes first";
    // The resumed set installs build 3002.
    writeWritable("update/config.json", R"({"scriptsVersion":3002})");
    for (int i = 6; i <= 12; ++i) arrive(kFile, "update/f" + std::to_string(i));
    // The lists are chosen by the build number after the resumed set, not by the 3001 seen at the
    // start, which is why 3002 is not fetched again.
    EXPECT_EQ(config::scriptsVersion(), 3002);
    EXPECT_EQ(downloadsOf(kList),
              (std::vector<std::string>{"update/update_3003.json", "update/update_3004.json"}));
    EXPECT_EQ(gameStarts, 0);
}

// Once the resumed set has brought the build to 3004 there is nothing newer to list, and the last
// arrival starts the game.
TEST_F(updateManager_resume, resumedSetThatReachesTheTargetStartsTheGame) {
    interruptedJournal();
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    writeWritable("update/config.json", R"({"scriptsVersion":3004})");
    for (int i = 6; i <= 12; ++i) arrive(kFile, "update/f" + std::to_string(i));
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(downloadsOf(kList).empty());
}

// ---- Faults built in their sound form ----

class updateManager_faults : public updateManager_resume {};

// With 3005 installed after the resumed set, no listed build lies above it and up to 3004. No list
// arrival will ever come to end the update, so the hand-over must not wait for one.
TEST_F(updateManager_faults, noFileListToFetchHandsOverAtOnce) {
    interruptedJournal();
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    writeWritable("update/config.json", R"({"scriptsVersion":3005})");  // already past the target
    for (int i = 6; i <= 12; ++i) arrive(kFile, "update/f" + std::to_string(i));
    EXPECT_TRUE(downloadsOf(kList).empty());
    EXPECT_EQ(gameStarts, 1);
}

// The filter takes away the one entry, so the journal is empty and no file arrival could trigger
// the hand-over. It has to happen straight after the last list.
TEST_F(updateManager_faults, emptyChosenSetHandsOverAtOnce) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "update/a.caf"}, {"url", "a.caf"}}}).dump());  // iOS only
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(readWritable("update/log.txt"), "");
}

// A broken list is reported and counted as arrived with no entries; were it not counted, the
// update would wait for it without end.
TEST_F(updateManager_faults, unreadableFileListCountsAsEmpty) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    platform::engine::CapturedLines printed;
    arrive(kList, "update/update_3004.json", "{broken");
    EXPECT_TRUE(printed.contains("file list unreadable"));
    EXPECT_EQ(gameStarts, 1);
}

struct UpdateListCase {
    const char* name;
    std::string body;
    bool ok;
    const char* printed;
};
void PrintTo(const UpdateListCase& c, std::ostream* out) { *out << c.name; }

class updateManager_badUpdateList : public StartFixture,
                                    public ::testing::WithParamInterface<UpdateListCase> {};

// At this stage a failed request is no obstacle: the installed build can run, so the game starts.
// The printed line tells a failed request from a body that cannot be used.
TEST_P(updateManager_badUpdateList, failedOrUnreadableUpdateListIsNothingToInstall) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    platform::engine::CapturedLines printed;
    answer("updateList.json", GetParam().body, GetParam().ok);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(printed.contains(GetParam().printed));
}

// The last body is valid JSON but lacks the key updateList, and is reported like text that does
// not parse.
INSTANTIATE_TEST_SUITE_P(, updateManager_badUpdateList,
    ::testing::Values(UpdateListCase{"failed", "", false, "update list request failed"},
                      UpdateListCase{"notJson", "<html>", true, "update list unreadable"},
                      UpdateListCase{"noList", R"({"list":[]})", true, "update list unreadable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(updateManager_faults, downloadErrorIsRetriedThenOffersARetry) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "update/a"}, {"url", "files/a"}}}).dump());
    ASSERT_EQ(downloadsOf(kFile).size(), 1u);
    // Each error up to the limit asks for the file again without telling the user, which gives the
    // first download plus kDownloadRetries more.
    for (int i = 0; i < updateManager::kDownloadRetries; ++i) {
        updateManager::onDownloadError(kFile, "update/a", 0);
    }
    EXPECT_EQ(downloadsOf(kFile).size(), 1u + updateManager::kDownloadRetries);
    EXPECT_TRUE(alerts.empty());
    // One error past the limit: the number of downloads stays and the user is told, with a
    // callback for trying again.
    updateManager::onDownloadError(kFile, "update/a", 0);
    EXPECT_EQ(downloadsOf(kFile).size(), 1u + updateManager::kDownloadRetries);
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(retries.size(), 1u);
    // Runs the stored callback as the user's choice would; it adds exactly one download of the
    // same address.
    retries[0]();
    EXPECT_EQ(downloadsOf(kFile).back(), "files/a");
    EXPECT_EQ(downloadsOf(kFile).size(), 2u + updateManager::kDownloadRetries);
    arrive(kFile, "update/a");
    EXPECT_EQ(gameStarts, 1);
    // The file is already counted as arrived, so the error must not fetch it once more after the
    // game has started.
    updateManager::onDownloadError(kFile, "update/a", 0);  // late error of an arrived file
    EXPECT_EQ(downloadsOf(kFile).size(), 2u + updateManager::kDownloadRetries);
}

// A lost list would block the merge of all lists, so it is retried just like a file; the second
// record is the repeated request.
TEST_F(updateManager_faults, fileListDownloadErrorIsRetriedToo) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    updateManager::onDownloadError(kList, "update/update_3004.json", 0);
    EXPECT_EQ(downloadsOf(kList).size(), 2u);
}

// An entry is skipped by itself and the rest of the list still counts. Refused are an absolute
// path, paths that climb with .., an empty path, one that is not text, and a blank in path or
// address, since the journal parts the two by a blank.
TEST_F(updateManager_faults, unsafeSavePathsAreRefusedAndSkipped) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    platform::engine::CapturedLines printed;
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "/etc/passwd"}, {"url", "a"}},
                        {{"savePath", "../outside"}, {"url", "b"}},
                        {{"savePath", "update/../../outside"}, {"url", "c"}},
                        {{"savePath", "update/a b"}, {"url", "d"}},
                        {{"savePath", ""}, {"url", "e"}},
                        {{"savePath", "update/ok"}, {"url", "f g"}},
                        {{"savePath", 5}, {"url", "h"}},
                        {{"savePath", "update/good"}, {"url", "files/good"}}})
               .dump());
    EXPECT_EQ(readWritable("update/log.txt"), "update/good files/good\n");
    EXPECT_EQ(downloadsOf(kFile), (std::vector<std::string>{"files/good"}));
    // Refused values are printed to help find the faulty entry; for the sixth entry that is the
    // address "f g", not its path.
    for (const char* shown :
         {"/etc/passwd", "../outside", "update/../../outside", "update/a b", "f g"}) {
        EXPECT_TRUE(printed.contains(shown)) << shown;
    }
}

// Lines read back from disk get the path rule as well: one climbs out of the folder and one has no
// blank to split at. Both also stay out of the total, hence 0/1 and not 0/3.
TEST_F(updateManager_faults, tamperedJournalLinesAreSkipped) {
    writeWritable("update/log.txt", "../../etc/x files/x\nnoblank\nupdate/ok files/ok\n");
    // Has to exist, even with no line in it, because a log without success.txt is not resumed.
    writeWritable("update/success.txt", "");
    start();
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(downloadsOf(kFile), (std::vector<std::string>{"files/ok"}));
    EXPECT_EQ(tips.back(), "更新版本信息：0/1");
}

TEST_F(updateManager_faults, scriptFilesAreStoredAsDataLikeAnyOther) {
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc({3001, 3004}));
    arrive(kList, "update/update_3004.json",
           Json::array({{{"savePath", "update/src/main.tvs"}, {"url", "main.tvs"}}}).dump());
    // The third argument is the file's content. It reads back unchanged, and a script passes
    // through the same steps as any other file: one line in success.txt, then the hand-over.
    arrive(kFile, "update/src/main.tvs", "os.execute('rm -rf /')");
    EXPECT_EQ(readWritable("update/src/main.tvs"), "os.execute('rm -rf /')");
    EXPECT_EQ(readWritable("update/success.txt"), "update/src/main.tvs\n");
    EXPECT_EQ(gameStarts, 1);
}

// Several paths lead to the game start, and a late answer may take one again. After the first
// hand-over, finishUpdate, finish and a repeated server list all have to leave the count at 1.
TEST_F(updateManager_faults, handOverHappensOnce) {
    start();
    answerJson("serverList.json", serverListDoc(3001));
    updateManager::finishUpdate();
    updateManager::finish();
    updateManager::onDownloadServerList("", serverListDoc(3001).dump(), true);
    EXPECT_EQ(gameStarts, 1);
}

}  // namespace
