// The server link over loopback: a connection that cannot be made, and the boxes it shows.
#include "handler/nc.h"

#include <gtest/gtest.h>

#include "handler/ncFixture.h"
#include "logic/event.h"
#include "platform/engine/console.h"

namespace {

using namespace nctest;
using platform::engine::CapturedLines;
namespace link = logic::nc;

// ---- failed connection -------------------------------------------------------------------------

class nc_failure : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        Json unreachable = entry(support::unusedPort());
        globals::state().serverList.push_back(unreachable);
        failed = logic::event::makeListener([this](const std::vector<Json>&) { ++failedPushes; });
        logic::event::listen("ONCONNECT_FAILED", failed);
    }
    void fail() {
        link::connect(2);
        ASSERT_TRUE(waitFor([&] { return !seen.boxes.empty(); }, 15));
    }
    logic::event::ListenerRef failed;
    int failedPushes = 0;
};

TEST_F(nc_failure, withoutTokenOffersRetryAndCancel) {
    fail();
    ASSERT_EQ(seen.boxes.size(), 1u);
    // A copy, so the buttons stay usable whatever is later added to the recorded list.
    const Box box = seen.boxes[0];
    EXPECT_EQ(box.text, "连接服务器失败,请检查网络连接");
    EXPECT_EQ(box.firstLabel, "重连");
    EXPECT_EQ(box.secondLabel, "取消");
    // The cancel button may have no action, and an empty function must not be called.
    if (box.second) box.second();
    frames(3);
    EXPECT_EQ(seen.boxes.size(), 1u);
    EXPECT_EQ(failedPushes, 0);
    box.first();
    // The count is read without pumping, so the push has to happen inside the button's own call.
    EXPECT_EQ(failedPushes, 1);
    // No loss came before, so nothing reconnects by itself.
    settle(0.2);
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(link::state().hurtTimer);
}

TEST_F(nc_failure, withTokenTheLogoutQuestionClearsTheTokenOrTriesAgain) {
    storeToken();
    fail();
    EXPECT_EQ(seen.boxes[0].secondLabel, "退出登陆");
    struct Case {
        const char* name;
        bool confirm;
    };
    // Cancel comes first because confirming clears the token, which the cancel round still expects
    // to find.
    for (const Case c : {Case{"取消", false}, Case{"确认", true}}) {
        SCOPED_TRACE(c.name);
        // Set in each round so that confirming has a flag to clear.
        link::state().reConnectFlag = true;
        const std::size_t shown = seen.boxes.size();
        seen.boxes[0].second();
        EXPECT_EQ(seen.boxes.size(), shown);  // the question comes a frame later
        frames(2);
        ASSERT_EQ(seen.boxes.size(), shown + 1);
        const Box question = seen.boxes.back();
        EXPECT_EQ(question.text, "确定退出该账号？");
        EXPECT_EQ(question.firstLabel, "确认");
        EXPECT_EQ(question.secondLabel, "取消");
        // Counted before the answer: cancel must add one push, confirm none.
        const int pushes = failedPushes;
        (c.confirm ? question.first : question.second)();
        if (c.confirm) {
            EXPECT_EQ(logic::setting::value("loginToken"), "");
            EXPECT_FALSE(link::state().reConnectFlag);
            // The list is not reset between the rounds, but cancel left it empty, so the single
            // change belongs to the confirmation.
            EXPECT_EQ(seen.changes, std::vector<int>{SceneType::serverScene});
            EXPECT_EQ(failedPushes, pushes);
        } else {
            EXPECT_EQ(logic::setting::value("loginToken"), kToken);
            EXPECT_TRUE(seen.changes.empty());
            EXPECT_EQ(failedPushes, pushes + 1);
        }
    }
}

TEST_F(nc_failure, aServerIndexWithoutUsableEntryDoesNothing) {
    globals::state().serverList.push_back(Json{{"id", 3}, {"ip", "127.0.0.1"}});
    globals::state().serverList.push_back(Json{{"id", 4}, {"port", 80}});
    // The list now has four entries: 3 lacks a port and 4 lacks an ip, while 0 lies below the
    // first index and 9 past the end.
    for (int index : {0, 3, 4, 9}) {
        SCOPED_TRACE(index);
        // A new capture per index, so the "connect:" line must come from this very call.
        CapturedLines lines;
        link::connect(index);
        settle(0.1);
        EXPECT_TRUE(seen.spinners.empty());
        EXPECT_TRUE(seen.boxes.empty());
        EXPECT_TRUE(lines.contains("connect:"));
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

}  // namespace
