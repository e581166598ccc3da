#include "logic/nc.h"

#include <gtest/gtest.h>

#include "common/system/core.h"
#include "client/globals.h"
#include "platform/engine/console.h"
#include "support/fresh_platform.h"
#include "support/popup_recorder.h"
#include "logic/video.h"

namespace {

namespace core = common::system::core;
namespace link = logic::nc;
using platform::engine::CapturedLines;

class nc_link : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
        support::recordPopups(seen);
        globals::state().serverList = {
            Json{{"id", 1}, {"ip", "10.0.0.1"}, {"port", 9001},
                 {"loginServerUrl", "http://login.test/lg"},
                 {"uploadURL", "http://up1/"}, {"downloadURL", "http://down1/"},
                 {"guideCharId", "5,6"}, {"guideVideoId", 12}, {"video", "rtmp://v1/live/"}},
            Json{{"id", 2}, {"ip", "10.0.0.2"}, {"port", 9002},
                 {"loginServerUrl", "http://login2.test/lg"}, {"uploadURL", "http://up2/"},
                 {"downloadURL", "http://down2/"}, {"guideCharId", 8}, {"video", ""}},
            Json{{"id", 3}, {"ip", "10.0.0.3"}, {"port", "9003"}},
            Json{{"id", 4}, {"port", 9004}},
            Json("not a record"),
        };
    }
    support::PopupRecord seen;
    const std::vector<bool>& spinners = seen.spinners;
};

TEST_F(nc_link, connectTakesOverTheServersAddressesAndAsksTheHost) {
    CapturedLines lines;
    link::connect(1);
    ASSERT_EQ(host().connects.size(), 1u);
    EXPECT_EQ(host().connects[0].ip, "10.0.0.1");
    EXPECT_EQ(host().connects[0].port, 9001);
    EXPECT_EQ(spinners, std::vector<bool>{false});
    EXPECT_EQ(link::state().lastId, 1);
    EXPECT_EQ(link::state().server["id"], 1);
    const globals::Globals& g = globals::state();
    EXPECT_EQ(g.uploadURL, "http://up1/");
    EXPECT_EQ(g.downloadURL, "http://down1/");
    EXPECT_EQ(g.loginServerUrl, "http://login.test/lg");
    EXPECT_EQ(g.GUIDE_CHAR_ID, "5,6");
    EXPECT_EQ(g.GUIDE_VIDEO_ID, 12);
    EXPECT_EQ(video::state().videoURI, "rtmp://v1/live/");
    EXPECT_TRUE(lines.contains("10.0.0.1\thttp://login.test/lg"));

    // Without a guide video the one in force stays; an empty video base changes nothing.
    link::connect(2, true);
    EXPECT_EQ(spinners, (std::vector<bool>{false, true}));
    EXPECT_EQ(g.uploadURL, "http://up2/");
    EXPECT_EQ(g.GUIDE_CHAR_ID, 8);
    EXPECT_EQ(g.GUIDE_VIDEO_ID, 12);
    EXPECT_EQ(video::state().videoURI, "rtmp://v1/live/");

    // No index: the last server.
    link::connect();
    ASSERT_EQ(host().connects.size(), 3u);
    EXPECT_EQ(host().connects[2].ip, "10.0.0.2");
}

TEST_F(nc_link, unusableIndexOrEntryOpensNothing) {
    link::connect(1);
    struct Case {
        const char* name;
        int index;
        bool box;  // an entry in the list the player can see is told about
    };
    for (const Case c : {Case{"below the list", 0, false}, Case{"port as text", 3, true},
                         Case{"no ip", 4, true}, Case{"not a record", 5, true},
                         Case{"past the list", 6, false}}) {
        SCOPED_TRACE(c.name);
        CapturedLines lines;
        seen.messages.clear();
        link::connect(c.index);
        EXPECT_EQ(host().connects.size(), 1u);
        EXPECT_EQ(spinners.size(), 1u);
        EXPECT_EQ(link::state().server["id"], 1);  // the last connected server stays
        EXPECT_TRUE(lines.contains("connect:"));
        if (c.box) {
            ASSERT_EQ(seen.messages.size(), 1u);
            EXPECT_EQ(seen.messages[0].text, link::kBadServerText);
        } else {
            EXPECT_TRUE(seen.messages.empty());
        }
    }
}

TEST_F(nc_link, disConnectClosesAndTheHostReportsTheClose) {
    link::connect(1);
    link::disConnect();
    EXPECT_EQ(host().closes, 1);
}

TEST_F(nc_link, heartbeatRestartsWithoutDoublingAndStops) {
    auto heartbeats = [&] {
        int count = 0;
        for (const auto& sent : host().sent) count += sent.text == R"({"functionName":"syncTime"})";
        return count;
    };
    link::startTimeHandler();
    link::startTimeHandler();  // a second start replaces the first timer
    EXPECT_EQ(heartbeats(), 2);
    advance(60.5);
    EXPECT_EQ(heartbeats(), 3);
    link::stopTimer();
    EXPECT_FALSE(link::state().hurtTimer);
    advance(120);
    EXPECT_EQ(heartbeats(), 3);
}

}  // namespace
