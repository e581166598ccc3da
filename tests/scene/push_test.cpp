#include "scene/push.h"

#include <gtest/gtest.h>

#include "scene/othersFixture.h"

namespace push = scene::push;
namespace others = handler::others;

namespace {

class PushTest : public support::OthersScreensFixture {};
using push_banner = PushTest;

TEST_F(push_banner, bannerShowsForFiveSecondsAndIsAnnouncedAfterAQuarter) {
    record({"NEW_PUSH_MESSAGE"});
    push::create("阿花在你的房间充值啦！");
    EXPECT_EQ(push::shown(), "阿花在你的房间充值啦！");
    EXPECT_TRUE(events.empty());
    advance(0.3);
    EXPECT_EQ(events, std::vector<std::string>{"NEW_PUSH_MESSAGE"});
    advance(4.5);
    EXPECT_TRUE(push::shown());
    advance(0.3);
    EXPECT_FALSE(push::shown());
}

TEST_F(push_banner, newBannerReplacesTheShownOneAndTappingCloses) {
    push::create("一");
    advance(4);
    push::create("二");
    advance(2);  // the first banner's time is over; the second stays
    EXPECT_EQ(push::shown(), "二");
    push::onTouch();
    EXPECT_FALSE(push::shown());
    advance(5);
}

TEST_F(push_banner, noBannerWhileTheMessageCenterIsOpen) {
    record({"NEW_PUSH_MESSAGE"});
    push::setMessageCenterOpen([] { return true; });
    push::create("三");
    advance(0.3);
    EXPECT_FALSE(push::shown());
    EXPECT_EQ(events, std::vector<std::string>{"NEW_PUSH_MESSAGE"});
}

TEST_F(push_banner, chargeNotificationUsesTheBanner) {
    others::onChargeReturn({Json{{"charName", "小李"}}});  // not storable: only the banner
    EXPECT_EQ(push::shown(), "小李在你的房间充值啦！");
}

}  // namespace
