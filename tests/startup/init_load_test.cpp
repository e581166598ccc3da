/*
 * Runs init::load with the fixture's recording loaders and checks what it does around them:
 * opening databases, ending the update phase, asking for the channel list, and applying saved
 * volumes and the low-memory mode. A failure on the way makes load return false with no request
 * waiting. The name test is the exception, as it calls one real loader directly.
 */
#include "startup/init.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/name.h"
#include "init_fixture.h"
#include "common/db.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"

namespace {

namespace host = platform::host;
using platform::engine::CapturedLines;
using init_load = initTest::GameStart;

TEST_F(init_load, loadsInItsOrderThenEndsTheUpdatePhaseAndAsksForTheChannelList) {
    // Set beforehand so that load's clearing of the flag can be seen.
    host::C_IsUpdating(1);
    CapturedLines lines;
    ASSERT_TRUE(init::load());
    EXPECT_TRUE(databasesOpenFirst);
    EXPECT_EQ(log, init::loadOrder());
    EXPECT_EQ(init::state().loaded, init::loadOrder());
    EXPECT_EQ(waiting(),
              std::vector<std::string>{"http://update.test/new2/update/channel.json"});
    EXPECT_FALSE(host::isUpdating());
    ASSERT_FALSE(lines.lines().empty());
    EXPECT_EQ(lines.lines().front(), "update version:\t3001");
}

TEST_F(init_load, withoutItsDatabasesTheGameDoesNotStart) {
    // SetUp has already opened the databases in a good folder; they are dropped so that load has
    // to open them again in the blocked one.
    logic::db::reset();
    // A writable folder whose place holds a file: no database can be made in it.
    platform::engine::writeFile(writable + "blocked", "");
    platform::engine::setWritablePath(writable + "blocked/");
    CapturedLines lines;
    EXPECT_FALSE(init::load());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(waiting().empty());
    EXPECT_TRUE(lines.contains("the local databases cannot be opened"));
}

TEST_F(init_load, aUnitThatFailsToLoadStopsTheStartThere) {
    failingUnit = "template";
    host::C_IsUpdating(1);
    EXPECT_FALSE(init::load());
    EXPECT_EQ(log.back(), "template");
    EXPECT_TRUE(waiting().empty());
    // The update phase ends only after a complete load, so a failed one leaves the flag set.
    EXPECT_TRUE(host::isUpdating());
}

TEST_F(init_load, theNamePartsLoadAtTheStartAndAnUnsoundFileStopsIt) {
    // Brings back the real loaders in place of the fixture's recorders; without it "name" would
    // only write to log.
    init::reset();
    const std::function<bool()> load = init::loaders().at("name");
    ASSERT_TRUE(load());
    EXPECT_EQ(::name::name1().size(), 496u);
    // An installed copy that does not check is refused whole.
    ::name::reset();
    // The copy under update/ is read in place of the packaged names. It has no name2, so name1 is
    // not kept either.
    ASSERT_TRUE(platform::engine::writeFile(writable + "update/names.json", R"({"name1": []})"));
    CapturedLines lines;
    EXPECT_FALSE(load());
    EXPECT_TRUE(lines.contains("names: names.json refused: name2 is not a list"));
    EXPECT_TRUE(::name::name1().empty());
}

TEST_F(init_load, savedVolumesReplaceTheDeploymentOnes) {
    ASSERT_TRUE(logic::setting::saveSetting("musicVolume", "0.25"));
    // Not a number, so the effect volume comes out as 1.
    ASSERT_TRUE(logic::setting::saveSetting("effectVolume", "loud"));
    init::load();
    EXPECT_DOUBLE_EQ(deploy::state().musicVolume, 0.25);
    EXPECT_DOUBLE_EQ(deploy::state().effectVolume, 1);
    EXPECT_FALSE(deploy::state().initUserName.has_value());
}

TEST_F(init_load, savedVolumesOutsideZeroToOneReadOne) {
    // Starting from 0.5 shows that a bad value is replaced by 1 rather than ignored. It is not
    // clamped either, or -0.5 would give 0.
    deploy::state().musicVolume = 0.5;
    deploy::state().effectVolume = 0.5;
    ASSERT_TRUE(logic::setting::saveSetting("musicVolume", "7"));
    ASSERT_TRUE(logic::setting::saveSetting("effectVolume", "-0.5"));
    CapturedLines lines;
    init::load();
    EXPECT_DOUBLE_EQ(deploy::state().musicVolume, 1);
    EXPECT_DOUBLE_EQ(deploy::state().effectVolume, 1);
    EXPECT_TRUE(lines.contains("saved musicVolume is not between 0 and 1"));
    EXPECT_TRUE(lines.contains("saved effectVolume is not between 0 and 1"));
}

TEST_F(init_load, iosWithLittleMemoryRunsInLowMemoryMode) {
    host::setPlatformName("IOS");
    struct Case {
        double totalMegabytes;
        double freeMegabytes;
        bool low;
    };
    // Both figures matter: 512 MB in total is low with 150 MB free but not with 200, and 1024 MB
    // in total is not low even with 10 free.
    for (const Case& c : {Case{512, 150, true}, Case{512, 200, false}, Case{1024, 10, false}}) {
        // The case is captured by value because the responder stays installed after the loop
        // variable is gone.
        host::setIosResponder([c](const host::BridgeCall& call) {
            if (call.methodName == "getDeviceMemory") {
                // The total is answered in bytes, while the free memory below is in megabytes.
                return host::IosBridgeAnswer{true, c.totalMegabytes * 1024 * 1024};
            }
            if (call.methodName == "getDeviceMemoryFree") {
                return host::IosBridgeAnswer{true, c.freeMegabytes};
            }
            return host::IosBridgeAnswer{};
        });
        // Clears lowMemory, which the first case sets to true and the later ones expect to be
        // false.
        logic::userdata::reset();
        init::state() = init::State{};
        init::load();
        EXPECT_EQ(logic::userdata::data().lowMemory, c.low)
            << c.totalMegabytes << " " << c.freeMegabytes;
    }
}

}  // namespace
