// A summary request on the fake host: each waiter gets the summary of the player it asked for and
// no other, a refusal ends the oldest request, the spinner's time-out ends a request, and a
// request whose screen has gone hears nothing while its answer still counts in the order.
#include "logic/userSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "logic/event.h"
#include "support/fresh_platform.h"

namespace {

namespace summary = logic::userSummary;
namespace core = common::system::core;

class userSummary_requests : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        core::setIsClient(true);
        logic::event::setSpinnerOpener([this] { ++spinners; });
    }
    // A request whose outcome is written into heard as "<tag>:<charId of the summary>" or
    // "<tag>:none".
    void ask(std::int64_t charId, const std::string& tag, const summary::Scope& scope) {
        summary::requestSummary(charId, scope, [this, tag](const std::optional<Json>& got) {
            heard.push_back(tag + ":" + (got ? got->value("charId", Json()).dump() : "none"));
        });
    }
    static void answer(std::int64_t charId) {
        logic::event::pushEvent("simple_user_info", {Json{{"charId", charId}, {"charName", "x"}}});
    }
    std::vector<std::string> sentIds() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            out.push_back(envelope.value("functionName", "") + " " +
                          envelope.value("parameters", Json::array()).dump());
        }
        return out;
    }

    summary::Scope scope = summary::newScope();
    std::vector<std::string> heard;
    int spinners = 0;
};

TEST_F(userSummary_requests, answersInReverseOrderEachReachTheirOwnWaiterOnly) {
    ask(7, "a", scope);
    ask(9, "b", scope);
    EXPECT_EQ(sentIds(), (std::vector<std::string>{"getSimpleUserInfo [7]",
                                                   "getSimpleUserInfo [9]"}));
    EXPECT_EQ(spinners, 2);
    answer(5);  // another screen's player
    answer(9);
    answer(9);  // taken already: nobody waits for it
    answer(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:9", "a:7"}));
    EXPECT_EQ(summary::openRequests(), 0u);
    EXPECT_EQ(logic::event::listenerCount("simple_user_info"), 0u);
}

TEST_F(userSummary_requests, twoRequestsForOnePlayerTakeOneSummaryEach) {
    ask(7, "a", scope);
    ask(7, "b", scope);
    answer(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:7"}));
    answer(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:7", "b:7"}));
}

TEST_F(userSummary_requests, aRefusalEndsTheOldestRequest) {
    ask(7, "a", scope);
    ask(9, "b", scope);
    summary::onRefused();
    answer(7);  // too late: a was refused
    answer(9);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:none", "b:9"}));
    summary::onRefused();  // nothing open: nothing happens
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(userSummary_requests, noAnswerWithinTheSpinnersTimeEndsTheRequest) {
    ask(7, "a", scope);
    advance(summary::kTimeoutSeconds - 0.5);
    EXPECT_TRUE(heard.empty());
    advance(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:none"}));
    answer(7);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(logic::event::listenerCount("simple_user_info"), 0u);
}

TEST_F(userSummary_requests, aGoneScopeHearsNothingWhileItsRequestKeepsItsPlace) {
    summary::Scope closed = summary::newScope();
    ask(7, "gone", closed);
    ask(9, "open", scope);
    closed.reset();
    // The refusal is the gone screen's answer: the open request stays and gets its summary.
    summary::onRefused();
    EXPECT_TRUE(heard.empty());
    answer(9);
    EXPECT_EQ(heard, (std::vector<std::string>{"open:9"}));
    ask(11, "gone too", summary::newScope());  // a scope nobody holds
    answer(11);
    advance(summary::kTimeoutSeconds + 1);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(summary::openRequests(), 0u);
}

TEST_F(userSummary_requests, aWaiterMayAskAgainFromItsAnswer) {
    summary::requestSummary(7, scope, [this](const std::optional<Json>&) {
        heard.push_back("first");
        ask(9, "second", scope);
    });
    answer(7);
    answer(9);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second:9"}));
}

}  // namespace
