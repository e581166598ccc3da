#include "handler/fllow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handlerFixture.h"
#include "platform/host/host.h"

namespace {

class fllow_answers : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        registerModule(handler::fllow::exports());
        record({"ON_FOLLOW", "ON_FOLLOW_FAILED", "ON_GET_FOLLOW_INFO"});
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, const popup::MessageBox&) {
            log.push_back("alert " + text);
        };
        popup::install(std::move(screens));
    }
    std::vector<std::string> sentNames() {
        std::vector<std::string> names;
        for (const auto& frame : platform::host::fakeBackend().sent) {
            names.push_back(Json::parse(frame.text).value("functionName", ""));
        }
        return names;
    }
};

// The alert comes before the event, so that a box a listener opens replaces the handler's own.
TEST_F(fllow_answers, eachAnswerShowsItsAlertFirstAndPushesItsEventLast) {
    struct Case {
        const char* message;
        Json parameters;
        std::vector<std::string> log;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"onFollowSucceed", Json::array(), {"alert 关注成功", "ON_FOLLOW"},
         {"getFollowList", "getFriendList"}},
        {"onFollowFailed", Json::array({"好友已满"}),
         {"alert 好友已满", R"(ON_FOLLOW_FAILED ["好友已满"])"}, {}},
        {"onGetFollowInfo", Json::array({true}), {"ON_GET_FOLLOW_INFO [true]"}, {}},
        {"onGetFollowInfo", Json::array({false}), {"ON_GET_FOLLOW_INFO [false]"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log.clear();
        platform::host::fakeBackend().sent.clear();
        deliver(c.message, c.parameters);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(sentNames(), c.sent);
    }
}

}  // namespace
