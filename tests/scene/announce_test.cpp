#include "scene/announce.h"

#include <gtest/gtest.h>

#include "scene/othersFixture.h"

namespace announce = scene::announce;
namespace others = handler::others;
using logic::userdata::data;

namespace {

class AnnounceTest : public support::OthersScreensFixture {};
using announce_ticker = AnnounceTest;

TEST_F(announce_ticker, topFiveIsTheLastFiveNewestFirst) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {0, {}}, {1, {1}}, {3, {3, 2, 1}}, {5, {5, 4, 3, 2, 1}}, {7, {7, 6, 5, 4, 3}}};
    for (const auto& [count, expected] : cases) {
        const std::vector<Json> top = announce::onTopFive(numbered(1, count));
        std::vector<int> got;
        for (const Json& entry : top) got.push_back(entry["n"]);
        EXPECT_EQ(got, expected) << count;
    }
}

TEST_F(announce_ticker, countdownDropsNoticesWhoseTimeHasRunOut) {
    data().sysQueue = {Json{{"id", 1}, {"outTime", 5000}}, Json{{"id", 2}, {"outTime", 0}},
                       Json{{"id", 3}, {"outTime", 3500}}, Json{{"id", 4}}};
    const auto outTimes = [] {
        std::vector<int> times;
        for (const Json& notice : data().sysQueue) times.push_back(notice["outTime"]);
        return times;
    };
    announce::updateSysByTime();  // runs once at once
    EXPECT_EQ(outTimes(), (std::vector<int>{4000, 2500}));
    announce::updateSysByTime();  // replaces the running countdown, and runs once more
    EXPECT_EQ(outTimes(), (std::vector<int>{3000, 1500}));
    advance(1.05);  // one countdown only
    EXPECT_EQ(outTimes(), (std::vector<int>{2000, 500}));
    advance(2);
    EXPECT_EQ(outTimes(), (std::vector<int>{0}));  // -500 was found and dropped
    advance(1);
    EXPECT_TRUE(data().sysQueue.empty());
}

// ---- The login's notices and the chat handler through the real ticker and board ----

TEST_F(announce_ticker, loginKeepsTheFiveNewestPinnedLinesNewestFirst) {
    record({"ON_GET_CONTEXT_LIST"});
    const std::vector<Json> pinned = numbered(1, 7, "p");
    const std::vector<Json> notices = {Json{{"id", 1}, {"outTime", 3000}}};
    others::onGetContextList({Json(notices), Json(pinned)});
    EXPECT_EQ(Json(data().topMessage), Json(announce::onTopFive(pinned)));
    EXPECT_EQ(data().topMessage.front(), (Json{{"p", 7}}));
    EXPECT_EQ(data().sysQueue.front()["outTime"], 2000);  // the countdown ran once at once
    EXPECT_TRUE(announce::state().sysTimer);
    EXPECT_EQ(events, std::vector<std::string>{"ON_GET_CONTEXT_LIST"});
}

TEST_F(announce_ticker, pinnedChatLineBecomesTheTickersNextText) {
    record({"ON_ANNOUNCE_LIST"});
    others::onGetContextList({Json::array(), Json(numbered(1, 3, "p"))});
    others::onSendChatContext({Json{{"type", 2}, {"name", "阿花"}, {"context", "大家好"}}});
    EXPECT_EQ(announce::state().showList, "阿花： 大家好");
    ASSERT_EQ(data().topMessage.size(), 4u);
    EXPECT_EQ(data().topMessage.front(), (Json{{"p", 3}}));  // appended after the login's lines
    EXPECT_EQ(events, std::vector<std::string>{"ON_ANNOUNCE_LIST"});
}

TEST_F(announce_ticker, chatLinesKeepThirtyOnTheBoardList) {
    data().announceList = numbered(1, 30);
    others::onSendChatContext({Json{{"type", 1}, {"context", "新"}}});
    ASSERT_EQ(data().announceList.size(), 30u);
    EXPECT_EQ(data().announceList.front(), (Json{{"n", 2}}));
    EXPECT_EQ(data().announceList.back()["context"], "新");
}

TEST_F(announce_ticker, systemNoticeOfKindThreeKeepsTheListAtItsLengthFromTen) {
    data().announceList = numbered(1, 12);
    others::onSendSystemContext({Json{{"id", 9}, {"type", 3}, {"outTime", 5000}}});
    ASSERT_EQ(data().announceList.size(), 12u);
    EXPECT_EQ(data().announceList.front(), (Json{{"n", 2}}));
    data().announceList = numbered(1, 9);
    others::onSendSystemContext({Json{{"id", 10}, {"type", 3}, {"outTime", 5000}}});
    EXPECT_EQ(data().announceList.size(), 10u);
}

TEST_F(announce_ticker, playersHintWaitsWhileTheLotteryIsOpen) {
    record({"NEW_SYSTEM_CONTEXT"});
    data().UserInfo.record["id"] = 10;
    const Json hint = {{"id", 3}, {"type", 4}, {"charId", 10}, {"context", "抽到了"}};
    scene::random::create();
    others::onSendSystemContext({hint});
    EXPECT_EQ(Json(data().minMessage), Json::array({hint}));
    EXPECT_TRUE(data().oncMessage.empty());
    EXPECT_TRUE(data().announceList.empty());

    // Once the lottery shows its notices the hint is shown like any other.
    scene::random::showNotices();
    scene::random::exit();
    EXPECT_TRUE(data().minMessage.empty());
    EXPECT_EQ(Json(data().oncMessage), Json::array({hint}));
    EXPECT_EQ(Json(data().announceList), Json::array({hint}));
    EXPECT_EQ(events, (std::vector<std::string>{"NEW_SYSTEM_CONTEXT " + hint.dump(),
                                                "NEW_SYSTEM_CONTEXT"}));

    others::onSendSystemContext({hint});
    EXPECT_EQ(data().oncMessage.size(), 2u);
}

}  // namespace
