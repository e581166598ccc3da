/*
 * Feeds channel lists to init::getChannelList and checks whether the game starts, a notice blocks
 * it, or a retry is offered. Each test sends the request, hands a JSON body back through the
 * fixture's answer, then reads init::state().mainRuns, the recorded log and the current notice.
 * Where a test loops over cases, it puts init::state() back first, because mainRuns would
 * otherwise carry over.
 */
#include "startup/init.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "init_fixture.h"
#include "logic/userdata.h"
#include "platform/host/host.h"
#include "scene/alert.h"
#include "scene/sceneManager.h"

namespace {

namespace host = platform::host;
namespace sceneManager = scene::sceneManager;
using init_channel = initTest::GameStart;

// The default platform is judged by its "tavo" entry: closed entries of other channels do not hold
// it back, and a list without "tavo" counts as open.
TEST_F(init_channel, aChannelThatIsOpenOrNotListedStartsTheGameExactlyOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty list", "{}"},
        {"other channels only", R"({"uc":{"open":false,"closeTip":"x"},"mi":{"open":true}})"},
        {"open among others", R"({"uc":{"open":false},"tavo":{"open":true},"mi":{"open":false}})"},
        {"open listed first", R"({"tavo":{"open":true},"uc":{"open":false}})"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        init::state() = init::State{};
        sceneManager::change(sceneManager::SceneType::black);  // leaves server select
        // Cleared after the scene change, so the count of "serverScene" below covers this case
        // alone.
        log.clear();
        init::getChannelList();
        init::getChannelList();
        answer(body);
        answer(body);  // a late second reply does not start it again
        EXPECT_EQ(init::state().mainRuns, 1);
        EXPECT_EQ(count("serverScene"), 1);
        EXPECT_FALSE(notice().has_value());
    }
}

TEST_F(init_channel, aClosedChannelShowsItsNoticeWhoseOneButtonQuits) {
    // With the platform set to "uc" its own closed entry decides, even though "tavo" is open in
    // the same list.
    logic::userdata::data().sdkplatform = "uc";
    init::getChannelList();
    answer(R"({"uc":{"open":false,"closeTip":"渠道维护中"},"tavo":{"open":true}})");
    ASSERT_TRUE(notice().has_value());
    EXPECT_EQ(notice()->title, "公告");
    EXPECT_EQ(notice()->text, "渠道维护中");
    EXPECT_FALSE(notice()->cancelShown);

    scene::alert::pressNoticeCancel();  // hidden: takes no touch
    EXPECT_FALSE(host::exitRequested());
    scene::alert::pressNoticeOk();
    EXPECT_TRUE(host::exitRequested());
    EXPECT_EQ(init::state().mainRuns, 0);
    EXPECT_EQ(count("serverScene"), 0);
}

TEST_F(init_channel, aClosedEntryWithoutItsOwnTipShowsTheDefaultNotice) {
    // Only a real true opens a channel: the string "yes" and a bare 0 in place of the entry both
    // count as closed. An empty closeTip is treated like a missing one.
    for (const std::string body : {R"({"tavo":{"open":false}})",
                                   R"({"tavo":{"open":"yes","closeTip":""}})", R"({"tavo":0})"}) {
        SCOPED_TRACE(body);
        init::state() = init::State{};
        init::getChannelList();
        answer(body);
        ASSERT_TRUE(notice().has_value());
        EXPECT_EQ(notice()->text, "当前渠道暂未开放");
        EXPECT_EQ(init::state().mainRuns, 0);
    }
}

TEST_F(init_channel, aFailedOrMalformedListOffersARetryThatCanStartTheGame) {
    // The flag is answer's ok. The first four replies arrive but are not a JSON object (the fourth
    // is cut short); the last is a failed request.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"null", true}, {"42", true}, {"[1,2]", true}, {"{\"tavo\":", true}, {"", false}};
    for (const auto& [body, ok] : cases) {
        SCOPED_TRACE(body);
        init::state() = init::State{};
        sceneManager::change(sceneManager::SceneType::black);
        host::reset();
        init::getChannelList();
        answer(body, ok);
        ASSERT_TRUE(notice().has_value());
        EXPECT_EQ(notice()->text, "获取服务器信息失败，请重试！");
        EXPECT_EQ(notice()->okCaption, "重试");
        EXPECT_EQ(notice()->cancelCaption, "关闭");
        EXPECT_TRUE(notice()->cancelShown);

        scene::alert::pressNoticeOk();
        // The OK button sends a fresh request, so exactly one is waiting, and an open reply to it
        // starts the game as a first reply would.
        ASSERT_EQ(waiting().size(), 1u);
        answer(R"({"tavo":{"open":true}})");
        EXPECT_EQ(init::state().mainRuns, 1);
        EXPECT_FALSE(notice().has_value()) << "the change to server select leaves it";
    }
    // The other button of the retry notice ends the game instead of asking again.
    init::state() = init::State{};
    init::getChannelList();
    answer("null");
    scene::alert::pressNoticeCancel();
    EXPECT_TRUE(host::exitRequested());
}

}  // namespace
