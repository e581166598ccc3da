/*
 * Checks what start() sets up before any server has answered: the design size, the desktop window
 * frame, the platform globals and the update screen. Input goes in through
 * updateManager::state().frame or host::setDPI, and results are read from globals::state(),
 * updateManager::state() and the engine's Director. The frame and the DPI have to be set before
 * start(), which derives the sizes from them. The last tests cover the setters that may change the
 * addresses and guide values afterwards.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/system/core.h"
#include "client/globals.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/host/host.h"
#include "support/screen.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::StartFixture;
namespace host = platform::host;

// ---- Design size and the platform globals ----

struct DesignCase {
    const char* platform;
    updateManager::FrameSize frame;
    double width;
    double height;
    // What is left of the height after the bottom 110 and the top 129, for example 1136 - 239 =
    // 897.
    double useHeight;
};
// GoogleTest finds this by argument-dependent lookup when it names a failing case, so it has to
// stay in the namespace of DesignCase.
void PrintTo(const DesignCase& c, std::ostream* out) {
    *out << c.platform << " " << c.frame.width << "x" << c.frame.height;
}

class updateManager_design : public StartFixture,
                             public ::testing::WithParamInterface<DesignCase> {};

TEST_P(updateManager_design, designSizeFollowsThePlatformsRule) {
    const DesignCase& c = GetParam();
    updateManager::state().frame = c.frame;
    start(c.platform);
    const globals::Globals& g = globals::state();
    EXPECT_DOUBLE_EQ(g.Screen.width, c.width);
    // The table holds two decimals, so half a hundredth is allowed; 1138.3467 passes as 1138.35.
    EXPECT_NEAR(g.Screen.height, c.height, 0.005);
    EXPECT_NEAR(g.Main_Screen.useHeight, c.useHeight, 0.005);
    EXPECT_DOUBLE_EQ(g.Main_Screen.bottom, 110);
    EXPECT_DOUBLE_EQ(g.Main_Screen.top, 129);
    EXPECT_DOUBLE_EQ(g.Main_Screen.topN, 46);
    // The engine works in the same design size: touch groups, full-screen pictures, the canvas.
    const platform::engine::Size design = platform::engine::Director::instance().designSize();
    EXPECT_DOUBLE_EQ(design.width, c.width);
    EXPECT_NEAR(design.height, c.height, 0.005);
}

// Phones scale the frame to width 640 but stay at 960 or more: 640/768*1024 gives 853.33 and
// becomes 960, while 640/1080*2340 gives 1386.67 and is kept. Windows and MAC take 1136 whatever
// the frame is.
INSTANTIATE_TEST_SUITE_P(, updateManager_design,
                         ::testing::Values(DesignCase{"IOS", {750, 1334}, 640, 1138.35, 899.35},
                                           DesignCase{"Android", {768, 1024}, 640, 960, 721},
                                           DesignCase{
                                               "Android", {1080, 2340}, 640, 1386.67, 1147.67},
                                           DesignCase{"Windows", {1000, 500}, 640, 1136, 897},
                                           DesignCase{"MAC", {750, 1334}, 640, 1136, 897}));

class updateManager_frame : public StartFixture {};

// The exact quotient is compared here, because the table's tolerance would also let a height
// rounded to two decimals pass.
TEST_F(updateManager_frame, phoneDesignHeightIsNotRounded) {
    updateManager::state().frame = {750, 1334};
    start("IOS");
    EXPECT_DOUBLE_EQ(globals::state().Screen.height, 640.0 / 750.0 * 1334.0);
}

TEST_F(updateManager_frame, windowsFrameIsTheScreenHeightLess100At640To1136) {
    // Width and height travel in one integer, width * 100000 + height. Height 1080 less 100 gives
    // 980, and 980 * 640 / 1136 gives the width 552.11.
    host::setDPI(std::int64_t{1920} * 100000 + 1080);
    start("Windows");
    EXPECT_DOUBLE_EQ(updateManager::state().frame.height, 980);
    EXPECT_NEAR(updateManager::state().frame.width, 552.11, 0.005);
    EXPECT_DOUBLE_EQ(updateManager::state().frame.width, 980.0 * 640 / 1136);
    EXPECT_DOUBLE_EQ(globals::state().Screen.height, 1136);
}

// With no DPI set, the frame given beforehand survives start() unchanged.
TEST_F(updateManager_frame, windowsWithoutDpiKeepsTheHostsFrame) {
    updateManager::state().frame = {800, 600};
    start("Windows");
    EXPECT_DOUBLE_EQ(updateManager::state().frame.width, 800);
    EXPECT_DOUBLE_EQ(updateManager::state().frame.height, 600);
}

// The screen fixtures (support::realScreen) run on the screen the start-up sets for the program's
// own frame, on a desktop and on a phone of that frame.
TEST_F(updateManager_frame, theScreenFixturesScreenIsTheOneTheStartUpSets) {
    const support::ScreenSize real = support::realScreen();
    for (const char* platformName : {"Windows", "Android"}) {
        SCOPED_TRACE(platformName);
        // GoogleTest has already called SetUp once and will call TearDown at the end. Tearing down
        // first and setting up again keeps the calls paired and gives each platform a fresh start.
        TearDown();
        SetUp();
        start(platformName);
        const globals::Globals& g = globals::state();
        EXPECT_DOUBLE_EQ(g.Screen.width, real.width);
        EXPECT_DOUBLE_EQ(g.Screen.height, real.height);
        EXPECT_DOUBLE_EQ(g.Main_Screen.useHeight, real.usableHeight);
        const platform::engine::Size design = platform::engine::Director::instance().designSize();
        EXPECT_DOUBLE_EQ(design.width, real.width);
        EXPECT_DOUBLE_EQ(design.height, real.height);
    }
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
    // A registered listener is the visible sign that loading pulled in the HTTP unit; without one,
    // answers would have nobody to take them.
    EXPECT_NE(common::system::core::listener("onHttpRepose"), nullptr) << "the HTTP unit is loaded";
    EXPECT_EQ(g.platform, GetParam().platform);
    EXPECT_EQ(g.PLATFORM, GetParam().platform);
    EXPECT_EQ(g.DEFAULT_FONT, GetParam().font);
    EXPECT_EQ(g.NETWORK_TYPE, 2);
    // The value starts as the number 0 and later takes text such as "7,8", so it has to be able to
    // hold either kind.
    EXPECT_EQ(g.GUIDE_CHAR_ID, 0);
    EXPECT_TRUE(g.GUIDE_VIDEO_ID.is_null());
    EXPECT_EQ(g.loginServerUrl, "");
    EXPECT_EQ(g.downloadURL, "http://files.test/");
    EXPECT_TRUE(host::isUpdating());
    const updateManager::UpdateScreen& screen = updateManager::state().screen;
    EXPECT_TRUE(screen.shown);
    EXPECT_EQ(screen.label, "");
    EXPECT_EQ(screen.font, GetParam().font);
    EXPECT_EQ(screen.fontSize, 30);
    // 320 is the middle of the 640 wide design.
    EXPECT_DOUBLE_EQ(screen.x, 320);
    EXPECT_DOUBLE_EQ(screen.y, 200);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.front(), "检查更新中...");
}

// IOS and Windows have fonts of their own; Android and MAC share one.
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
    // Created after start(), so the lines checked below come from the setters and not from
    // loading.
    platform::engine::CapturedLines printed;
    globals::setLoginServerUrl("http://login/");
    updateManager::setUpdateDownLoadURL("http://upd/");
    globals::setGuideCharId("7,8");
    // A null has to be accepted as a value too; the 12 that follows replaces it.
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
    EXPECT_TRUE(printed.contains("updateDownLoadURL\thttp://upd/"));
    EXPECT_TRUE(printed.contains("GUIDE_CHAR_ID\t7,8"));
}

}  // namespace
