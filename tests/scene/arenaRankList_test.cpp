// The board screen: what each board is, and how the server's pages land on them (the own row of
// the world and the leaderboards, the paging and its end, the friends' order, rows that are not
// what they should be, the request flag that a refusal frees); then the screen on the live hub:
// its opening board, the rows with their medals, paging by scrolling, the tabs with their refresh
// rule and fade, the row's profile and the way back to each host.
#include "scene/arenaRankList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arenaFixture.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/quest.h"
#include "common/template/data/reward.h"
#include "common/template/data/badge.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/item.h"
#include "common/template/data/questCountType.h"
#include "platform/engine/console.h"
#include "platform/engine/effectNode.h"
#include "logic/userdata.h"
#include "support/popup_recorder.h"
#include "support/table_rows.h"
#include "platform/engine/audio.h"
#include "handler/all.h"
#include "handler/others.h"
#include "logic/userSummary.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "support/game_server.h"
#include "support/pump.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/homepage2.h"
#include "scene/roleinfo2.h"
#include "scene/setting.h"
#include "support/screen.h"
#include "support/pictures.h"
#include "arenaRankListFixture.h"

namespace {

using namespace arenaRankListTest;

// Tests the boards without opening the screen: answers go straight into the handlers the network
// would call, and the result is read from the shared boards. Pages add up in that shared state, so
// a test that starts over calls ranks::reset() first.
class arenaRankList_boards : public support::ScreenPlatform {
protected:
    // Ranks start at firstRank and are zero-based; the ids start at 100 on each call, so two pages
    // built here share ids.
    static Json rows(int n, int firstRank = 0) {
        Json all = Json::array();
        for (int i = 0; i < n; ++i) all.push_back({{"charId", 100 + i}, {"rank", firstRank + i}});
        return all;
    }
    // Reads the list without a check, so the board must have received an answer before.
    static std::vector<Json> ranksOf(const ranks::Board& b) {
        std::vector<Json> out;
        for (const Json& row : *b.ranklist) out.push_back(row.at("rank"));
        return out;
    }
    static ranks::Board& world() { return ranks::boards().at("pvpWorld"); }
};

TEST_F(arenaRankList_boards, theSevenBoardsAndTheirStrips) {
    EXPECT_EQ(ranks::boards().size(), 7U);
    const ranks::Board& friends = ranks::boards().at("pvpFriend");
    // The friends come as one complete answer, so there is no page number to send or count.
    EXPECT_FALSE(friends.page);
    EXPECT_EQ(friends.interface, "getFriendPvpRankList");
    // The name sent ahead of the page number; the answer carries the same name and finds its board
    // by it.
    EXPECT_EQ(ranks::boards().at("lvExp").parms, (std::vector<std::string>{"active"}));
    EXPECT_EQ(ranks::boards().at("questEnd").itemHeight, 230);
    EXPECT_EQ(ranks::boards().at("activity").freshenTime, 1);
    for (const auto& [key, b] : ranks::boards()) {
        SCOPED_TRACE(key);
        // Each board's button in its strip shows that board.
        const ranks::TabInfo& strip = ranks::rankTabInfo().at(b.tab);
        // Button numbers start at 1, so the last valid one equals the number of buttons and the
        // lookup below takes one off.
        ASSERT_LE(static_cast<std::size_t>(b.btnId), strip.buttons.size());
        EXPECT_EQ(strip.buttons[static_cast<std::size_t>(b.btnId) - 1].second, key);
        // The record carries its own key, because the board chosen for the next opening is handed
        // over as a record and not as a name.
        EXPECT_EQ(ranks::rankInfo().at(key).at("key"), key);
    }
}

TEST_F(arenaRankList_boards, theWorldBoardsOwnRowEndsItWhenThePageIsShortOrTheRankIsGiven) {
    // The null ownRowRank stands for an answer without an own row; lastRank is the number the last
    // row must show.
    struct Case {
        const char* what;
        int count;
        Json ownRank;
        Json ownRowRank;
        bool ends;
        std::size_t held;
        Json lastRank;
    };
    // A page has 10 rows. With 7 and an own row the board ends, and the zero-based 41 becomes 42.
    // A given own rank ends even a full page, while false counts as not given, so the own row is
    // left out. The last case is the exception to adding one: -1 would give 0 but becomes 1.
    const Case cases[] = {
        {"10 rows, no own row or rank: not ended", 10, nullptr, nullptr, false, 10, 10},
        {"7 rows and an own row: the own row eighth", 7, nullptr, 41, true, 8, 42},
        {"10 rows, own rank given: ended, own row last", 10, 5, 41, true, 11, 42},
        {"10 rows, own rank false: not ended", 10, false, 41, false, 10, 10},
        {"own rank -1 numbers 1", 3, 5, -1, true, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pages are appended to what the board holds, so without this the rows of the case before
        // would be counted too.
        ranks::reset();
        const Json own =
            c.ownRowRank.is_null() ? Json() : Json{{"charId", 9}, {"rank", c.ownRowRank}};
        // The parameters are in the server's order: the rows, the player's own rank, the player's
        // own row.
        ranks::onGetPvpRankList({rows(c.count), c.ownRank, own});
        ASSERT_TRUE(world().ranklist);
        EXPECT_EQ(world().ranklist->size(), c.held);
        EXPECT_EQ(world().endPage, c.ends);
        EXPECT_EQ(world().ranklist->back().at("rank"), c.lastRank);
        // The page moves on even when the board has ended; it is endPage that stops further
        // requests.
        EXPECT_EQ(world().pageIndex, 2) << "the next page to ask for";
    }
}

TEST_F(arenaRankList_boards, pagesAddUpWithTheirNumbersAndAnEmptyPageEnds) {
    // Parameters left out at the end count as no own rank and no own row.
    ranks::onGetPvpRankList({rows(10, 0)});
    ranks::onGetPvpRankList({rows(12, 10)});  // more than ten rows are kept and numbered
    ASSERT_EQ(world().ranklist->size(), 22U);
    // Index 10 is the first row of the second answer, and rows are stamped with the page they came
    // with.
    EXPECT_EQ(world().ranklist->at(10).at("page"), 2);
    EXPECT_EQ(world().ranklist->at(21).at("rank"), 22);
    EXPECT_EQ(world().pageIndex, 3);
    EXPECT_FALSE(world().endPage);
    // An empty page ends the board but does not count as a page, so the index stays at 3.
    ranks::onGetPvpRankList({Json::array()});
    EXPECT_TRUE(world().endPage);
    EXPECT_EQ(world().pageIndex, 3);
}

TEST_F(arenaRankList_boards, rowsFromTheServerThatAreNotWhatTheyShouldBe) {
    // A rank that is no whole number takes the row's place; a row that is no record is left out.
    ranks::onGetPvpRankList(
        {Json::array({{{"charId", 1}, {"rank", 0}}, {{"charId", 2}, {"rank", "第二"}}, 7,
                      {{"charId", 3}}})});
    // The first row has 0 and gets 1. The text rank gives way to the row's place, 2. The bare 7 is
    // dropped before places are counted, so the record without a rank is third and not fourth.
    EXPECT_EQ(ranksOf(world()), (std::vector<Json>{1, 2, 3}));

    // Rows that are no list: none; with an own row, the own row is the page's only row.
    ranks::reset();
    // Text in place of the rows counts as an empty page, which is short, so the own row is added
    // and the board ends.
    ranks::onGetPvpRankList({"none", nullptr, {{"charId", 9}, {"rank", 3}}});
    ASSERT_EQ(world().ranklist->size(), 1U);
    EXPECT_EQ(world().ranklist->at(0).at("charId"), 9);
    EXPECT_TRUE(world().endPage);
}

TEST_F(arenaRankList_boards, theFriendsBoardIsOrderedByArenaExperienceAndReplacedByEachAnswer) {
    ranks::onGetPvpFriendList({Json::array({{{"charId", 1}, {"pvpExp", 300}, {"rank", 0}},
                                            {{"charId", 2}, {"pvpExp", 900}, {"rank", 1}},
                                            {{"charId", 3}, {"pvpExp", 500}, {"rank", 2}}})});
    const ranks::Board& friends = ranks::boards().at("pvpFriend");
    ASSERT_EQ(friends.ranklist->size(), 3U);
    std::vector<Json> ids;
    for (const Json& row : *friends.ranklist) ids.push_back(row.at("charId"));
    // Highest experience first: 900, 500, 300.
    EXPECT_EQ(ids, (std::vector<Json>{2, 3, 1}));
    // Numbered after sorting. The ranks sent with the rows would have given 2, 3, 1 in this order.
    EXPECT_EQ(ranksOf(friends), (std::vector<Json>{1, 2, 3}));
    EXPECT_FALSE(friends.ranklist->at(0).contains("page")) << "not paged";

    // A second answer takes the place of the first, where a paged board would have added to it.
    ranks::onGetPvpFriendList({Json::array({{{"charId", 4}, {"pvpExp", 10}}})});
    ASSERT_EQ(friends.ranklist->size(), 1U);
    EXPECT_EQ(friends.ranklist->at(0).at("charId"), 4);
}

TEST_F(arenaRankList_boards, theLeaderboardAnswerGoesToItsBoardByName) {
    // No board has this name among its parameters, so the rows are dropped instead of landing on
    // the board that is open.
    ranks::onGetRankListSucceed("charm", 1, rows(3), nullptr, nullptr);
    ranks::onGetRankListSucceed("active", 1, rows(3), nullptr, nullptr);
    // The true sits where the world board has the own rank. It marks the last page, so the own row
    // is added to a full page, with 20 shown as 21.
    ranks::onGetRankListSucceed("vip", 1, rows(10), true, {{"charId", 9}, {"rank", 20}});
    for (const auto& [key, b] : ranks::boards()) {
        if (key == "lvExp" || key == "vipExp") continue;
        EXPECT_FALSE(b.ranklist) << key << ": nothing for another name";
    }
    EXPECT_EQ(ranks::boards().at("lvExp").ranklist->size(), 3U);
    // Three rows are less than a page, but with no own row the board stays open and can be asked
    // for more.
    EXPECT_FALSE(ranks::boards().at("lvExp").endPage) << "a short page without an own row";
    const ranks::Board& wealth = ranks::boards().at("vipExp");
    ASSERT_EQ(wealth.ranklist->size(), 11U) << "the last-page mark brings the own row";
    EXPECT_EQ(wealth.ranklist->back().at("rank"), 21);
    EXPECT_TRUE(wealth.endPage);
}

TEST_F(arenaRankList_boards, aRefusedLeaderboardPageFreesTheRequest) {
    // Set by hand to stand for a request on its way. There is one flag for the whole screen, not
    // one per board.
    ranks::requestOut() = true;
    ranks::onGetRankListFailed();
    EXPECT_FALSE(ranks::requestOut());
    ranks::requestOut() = true;
    // Even an empty friends answer clears the flag, whichever board the request was for.
    ranks::onGetPvpFriendList({Json::array()});
    EXPECT_FALSE(ranks::requestOut()) << "rows for any board free it";
}

// ---- The screen ------------------------------------------------------------------------------

// The quest boards' sources: which quests each board lists, in what order, and how the pages
// reach the frame.
class arenaRankList_quest : public support::ScreenPlatform {
protected:
    // Fills in just the fields that choosing and sorting the quests needs; names and rewards are
    // not drawn here.
    static void installQuests(const Json& rows) {
        Json all = Json::array();
        for (Json row : rows) {
            if (!row.contains("countType")) row["countType"] = 1;
            if (!row.contains("finishCnt")) row["finishCnt"] = 5;
            if (!row.contains("activity")) row["activity"] = 0;
            all.push_back(row);
        }
        common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::quest::schema()), all));
    }
    static std::vector<std::int64_t> idsOf(const std::vector<Json>& rows) {
        std::vector<std::int64_t> out;
        for (const Json& row : rows) out.push_back(row.at("id").get<std::int64_t>());
        return out;
    }
    // Writes a time in the form of the quest table: local time, cut to the minute. Up to 59
    // seconds are lost, so the windows built from it need some margin.
    static std::string date(double seconds) {
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm local{};
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
        return text;
    }
    static logic::userdata::UserData& player() { return logic::userdata::data(); }
};

TEST_F(arenaRankList_quest, whichQuestsTheRunningBoardListsAndInWhatOrder) {
    const double now = common::system::core::getSyncedTime();
    // An account 1000 s old.
    player().UserInfo.setCreateTime(static_cast<std::int64_t>((std::floor(now) - 1000) * 1000));
    // Start and end are joined by a semicolon. A full day on either side makes the lost seconds
    // unimportant.
    const std::string openNow = date(now - 86400) + ";" + date(now + 86400);
    const std::string notYet = date(now + 86400) + ";" + date(now + 2 * 86400);
    const std::string ended = date(now - 2 * 86400) + ";" + date(now - 86400);
    installQuests(Json::array({
        // A chain 1..7 with 1 and 2 claimed: only 3 shows.
        {{"id", 1}}, {{"id", 2}, {"preQuest", "1"}}, {{"id", 3}, {"preQuest", "2"}},
        {{"id", 4}, {"preQuest", "3"}}, {{"id", 5}, {"preQuest", "4"}},
        {{"id", 6}, {"preQuest", "5"}}, {{"id", 7}, {"preQuest", "6"}},
        // Type 1: 20 past its span but finished (listed first), 21 past and unfinished, 22 in time.
        {{"id", 20}, {"timeType", 1}, {"timeParam", "999"}},
        {{"id", 21}, {"timeType", 1}, {"timeParam", "999"}},
        {{"id", 22}, {"timeType", 1}, {"timeParam", "1000"}},
        // Type 2: open, not yet started, ended unfinished, ended but finished.
        {{"id", 30}, {"timeType", 2}, {"timeParam", openNow}},
        {{"id", 31}, {"timeType", 2}, {"timeParam", notYet}},
        {{"id", 32}, {"timeType", 2}, {"timeParam", ended}},
        {{"id", 33}, {"timeType", 2}, {"timeParam", ended}},
        // A predecessor that does not read; an activity; the empty row.
        {{"id", 40}, {"preQuest", "x"}},
        {{"id", 50}, {"activity", 1}},
        {{"id", 577}, {"countType", 0}, {"finishCnt", 0}},
    }));
    // 999 is claimed but has no row in the quest table; the lists must pass over it.
    player().QuestDataReached = {1, 2, 999};
    // With a goal of 5, quests 20 and 33 are finished, the latter beyond its goal, and quest 3 is
    // one short.
    player().QuestData = {{20, 5}, {33, 9}, {3, 4}};
    // Finished quests come first and each group goes by id. Finishing is what keeps 20 and 33 past
    // their time, while 21 and 32 drop out. 31 has not begun, 40 has no readable predecessor, 50
    // belongs to the activities, and 577 has nothing to count.
    EXPECT_EQ(idsOf(ranks::questRows(0)), (std::vector<std::int64_t>{20, 33, 3, 22, 30}));
    const std::vector<Json> rows = ranks::questRows(0);
    // The source hands out small records with the id, the sort key and the finished mark; a row
    // looks up the rest when it is drawn.
    EXPECT_EQ(rows[0], (Json{{"id", 20}, {"sort", 20}, {"finish", 1}}));
    EXPECT_EQ(rows[2].at("finish"), 0);
    EXPECT_EQ(idsOf(ranks::questRows(1)), (std::vector<std::int64_t>{50}));
    // The finished board: claimed quests with a row, of activity 0 only.
    player().QuestDataReached = {1, 2, 50, 999};
    // 50 is an activity and 999 has no row, so both are left out although claimed.
    EXPECT_EQ(idsOf(ranks::questEndRows()), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(arenaRankList_quest, elevenQuestsComeAsTwoPagesAndTheEmptyThirdEndsTheBoard) {
    Json quests = Json::array();
    for (int id = 1; id <= 11; ++id) quests.push_back({{"id", id}});
    installQuests(quests);
    // One finished quest out of id order shows that sorting comes before cutting into pages.
    player().QuestData = {{9, 5}};
    ranks::Board& b = ranks::boards().at("questRunning");
    ranks::questRunningCall(1);
    // The flag is up during the short wait, so a quest board holds back further requests just as a
    // server board does.
    EXPECT_TRUE(ranks::requestOut());
    EXPECT_FALSE(b.ranklist);  // handed in a moment later, as an answer would come
    advance(ranks::kLocalPageDelay + 0.01);
    ASSERT_TRUE(b.ranklist);
    EXPECT_FALSE(ranks::requestOut());
    // The finished 9 leads, then the ids go on to 10. That fills the ten rows, and 11 is left for
    // page 2.
    EXPECT_EQ(idsOf(*b.ranklist), (std::vector<std::int64_t>{9, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(b.pageIndex, 2);
    ranks::questRunningCall(2);
    advance(0.05);
    EXPECT_EQ(b.ranklist->size(), 11U);
    EXPECT_EQ(b.ranklist->back().at("id"), 11);
    // One row is a short page, but a quest board does not end on that; it takes the empty page 3.
    EXPECT_FALSE(b.endPage);
    ranks::questRunningCall(3);
    advance(0.05);
    EXPECT_TRUE(b.endPage);
    EXPECT_EQ(b.ranklist->size(), 11U);
}

TEST_F(arenaRankList_quest, theTimeLeftTextAndTheDatesOfAWindow) {
    // The units round differently. Below a minute, and for times past, the text is fixed. Minutes
    // round up, so 61 seconds read as 2. Hours are cut, so 86399 seconds read as more than 23.
    // Days round up again, so one second over a day reads as 2.
    const std::pair<std::int64_t, std::string> cases[] = {
        {59, "剩余不到一分钟"}, {-5, "剩余不到一分钟"}, {60, "剩余1分钟"},
        {61, "剩余2分钟"},     {3600, "超过1小时"},     {86399, "超过23小时"},
        {86400, "剩余1天"},     {86401, "剩余2天"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ranks::getLeftTimeStr(seconds), text) << seconds;
    // Hour 24 is accepted and means midnight of the following day; a date without a time gives no
    // value.
    EXPECT_EQ(ranks::GetTimeByDate("2015-12-02 24:00"),
              common::template_::data::quest::localTimeOf("2015-12-03 00:00"));
    EXPECT_FALSE(ranks::GetTimeByDate("2015-12-02"));
}

TEST_F(arenaRankList_quest, theProgressTheRewardAndTheSuccessorARowShows) {
    // 300 / 7 is 42.857: the fill keeps the fraction and the label drops it.
    const auto [fill, label] = ranks::questProgress(3, 7);
    EXPECT_DOUBLE_EQ(fill, 300.0 / 7);
    EXPECT_EQ(label, "42%");
    EXPECT_EQ(ranks::questProgress(0, 0).second, "100%");  // the empty row's goal divides nothing

    common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(common::template_::data::reward::schema()),
        Json::array({{{"id", 1}, {"info", "礼包"}, {"itemList", "6,44,2;1,0,100"}, {"icon", "3"}},
                     {{"id", 2}, {"info", ""}, {"itemList", "6,44,2;1,0,100"}, {"icon", ""}},
                     {{"id", 3}, {"info", ""}, {"itemList", ""}, {"icon", ""}}})));
    const std::optional<ranks::QuestReward> pack = ranks::questReward(1);
    ASSERT_TRUE(pack);
    // Rewards 1 and 2 have the same item list. The icon and info make the first one a pack,
    // reported as kind 0 with nothing taken from its list.
    EXPECT_EQ(pack->type, 0);
    EXPECT_EQ(pack->packPicture, "item/gift_3.png");
    EXPECT_EQ(pack->packInfo, "礼包");
    const std::optional<ranks::QuestReward> first = ranks::questReward(2);
    ASSERT_TRUE(first);
    // The first entry, 6,44,2, is the one reported; the gold after it is ignored.
    EXPECT_EQ((std::vector<std::int64_t>{first->type, first->id, first->count}),
              (std::vector<std::int64_t>{6, 44, 2}));
    // A reward without an entry and, below, an id without a row both give no value, so the caller
    // has one case to handle.
    EXPECT_FALSE(ranks::questReward(3));
    EXPECT_FALSE(ranks::questReward(99));
    EXPECT_EQ(ranks::rewardKinds().at(1).caption, "金币");
    EXPECT_EQ(ranks::rewardKinds().at(6).scale, 0.8);

    installQuests(Json::array({{{"id", 5}, {"preQuest", "4"}}, {{"id", 6}, {"preQuest", "5"}},
                               {{"id", 7}, {"preQuest", "5,6"}}, {{"id", 8}, {"preQuest", "5"}}}));
    // Quests 6 and 8 both name 5 as their predecessor, and the lower id wins.
    EXPECT_EQ(ranks::successorOf(5, {}), 6);  // the first by id
    EXPECT_FALSE(ranks::successorOf(6, {}));  // "5,6" is not exactly 6
    // The second argument is the rows the board holds. With 6 already there the answer is none; it
    // does not move on to 8.
    EXPECT_FALSE(ranks::successorOf(5, {Json{{"id", 6}}}));  // already listed
    EXPECT_FALSE(ranks::successorOf(8, {}));
}

TEST_F(arenaRankList_quest, theTimeLeftLineOfARow) {
    const double now = common::system::core::getSyncedTime();
    player().UserInfo.setCreateTime(static_cast<std::int64_t>((std::floor(now) - 1000) * 1000));
    // The end lies 3 days and 120 seconds ahead. Cutting to the minute takes less than 60 of those
    // seconds, so more than 3 days remain and the text rounds up to 4.
    const std::string window = date(now - 86400) + ";" + date(now + 3 * 86400 + 120);
    installQuests(Json::array({{{"id", 1}},
                               {{"id", 2}, {"timeType", 1}, {"timeParam", "1061"}},
                               {{"id", 3}, {"timeType", 1}, {"timeParam", "900"}},
                               {{"id", 4}, {"timeType", 1}, {"timeParam", "1061"}},
                               {{"id", 5}, {"timeType", 2}, {"timeParam", window}}}));
    // Quest 4 has the same limit as quest 2, so the claim alone explains why it shows no time.
    player().QuestDataReached = {4};
    EXPECT_FALSE(ranks::questLeftText(1));  // no limit
    EXPECT_EQ(ranks::questLeftText(2), "剩余2分钟");
    EXPECT_EQ(ranks::questLeftText(3), "剩余不到一分钟");  // past its time
    EXPECT_FALSE(ranks::questLeftText(4));  // claimed
    EXPECT_EQ(ranks::questLeftText(5), "剩余4天");
    EXPECT_FALSE(ranks::questLeftText(77));
}

class arenaRankList_questClaim : public BoardScreen {};

TEST_F(arenaRankList_questClaim, aClaimSendsTheQuestsIdAndOpensTheSpinner) {
    support::PopupRecord popups;
    support::recordPopups(popups);
    // Called directly, without a drawn row: the claim needs nothing but the id, and 57 need not be
    // in the quest table.
    ranks::claimQuest(57);
    EXPECT_EQ(popups.spinners.size(), 1U);
    const auto& calls = platform::engine::audio::player().calls;
    const auto claimSound = [](const std::string& c) {
        // Compares the beginning only, since the recorded call may go on with further arguments.
        return c.rfind("playEffect system_58", 0) == 0;
    };
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), claimSound), 1);
    // Stops here when nothing was sent, because back() on an empty list is undefined.
    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests().back(), R"({"functionName":"getQuestReward","parameters":[57]})");
}


class arenaRankList_world : public BoardScreen {};

TEST_F(arenaRankList_world, aFullPageDoesNotEndAndScrollingIntoItAsksForTheNext) {
    openBoard();
    EXPECT_EQ(ranks::state().currentRank, "pvpWorld") << "no board given, none set";
    EXPECT_EQ(count(kWorld1), 1);
    // With no server behind the fake backend, the test plays its part and calls the handler with
    // the page.
    ranks::onGetPvpRankList({pvpRows(10)});
    ASSERT_EQ(drawn().size(), 10U);
    EXPECT_FALSE(ranks::boards().at("pvpWorld").endPage);
    // Rows outside the visible part of the list are hidden although they exist, so counting drawn
    // rows and checking their visibility are different questions.
    EXPECT_FALSE(drawn().back()->isVisible()) << "out of view";
    scrollToBottom();
    // Reaching the bottom is what asks for page 2. It stays unanswered here, which is why the
    // second scroll sends nothing.
    EXPECT_EQ(count(kWorld2), 1);
    scrollToBottom();
    EXPECT_EQ(count(kWorld2), 1) << "one request at a time";
}

TEST_F(arenaRankList_world, aShortPageEndsWithTheOwnRowAndRanksOneToThreeShowMedals) {
    // The player's own experience is set to 0, so that the top rank name can only come from the
    // 5000 in the own row.
    info().setPvpExp(0);
    openBoard();
    ranks::onGetPvpRankList({pvpRows(7), nullptr,
                             {{"charId", 900}, {"charName", "我"}, {"pvpExp", 5000}, {"rank", 41}}});
    ASSERT_EQ(drawn().size(), 8U);
    const ui::WidgetPtr own = drawn().back();
    // The own row follows seven others but shows its real rank, 41 plus one, not its place in the
    // list.
    EXPECT_EQ(text(own, "label_7"), "第42名");
    EXPECT_EQ(text(own, "label_1"), "我");
    EXPECT_EQ(text(own, "label_4"), "精英");
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        // Rows are counted from 0 and medals from 1. A medal takes the place of the rank text, so
        // the two are never shown together here.
        const ui::WidgetPtr row = drawn()[static_cast<std::size_t>(m - 1)];
        EXPECT_TRUE(shown(row, ("rank" + std::to_string(m)).c_str()));
        EXPECT_FALSE(shown(row, "label_7"));
    }
    EXPECT_TRUE(shown(drawn()[3], "label_7"));
    EXPECT_EQ(text(drawn()[3], "label_7"), "第4名");
    EXPECT_FALSE(shown(drawn()[3], "rank1"));
    EXPECT_EQ(text(drawn()[0], "label_6"), "8胜 5败");
    scrollToBottom();
    // Seven rows and an own row ended the board, so the bottom no longer leads to a request.
    EXPECT_EQ(count(kWorld2), 0) << "ended";
}

TEST_F(arenaRankList_world, theMedalsAndTheOwnRowInView) {
    openBoard();
    ranks::onGetPvpRankList({pvpRows(3), nullptr, {{"charId", 900}, {"charName", "我"},
                                                   {"pvpExp", 150}, {"rank", 41}}});
    ASSERT_EQ(drawn().size(), 4U);
    // Unlike in the full page, four rows fit into the view, so none is hidden and the picture
    // shows them all.
    for (const ui::WidgetPtr& row : drawn()) EXPECT_TRUE(row->isVisible());
    support::savePicture(*scene::sceneManager::scene(), "worldBoard");
}

TEST_F(arenaRankList_world, anAnsweredRequestsTimeLimitDoesNotFreeTheNextOne) {
    openBoard();
    ranks::onGetPvpRankList({pvpRows(10)});
    // A request is given up after about 5 seconds. Page 2 is asked for 3 seconds into the answered
    // request's limit, so that the two limits would overlap.
    advance(3);
    scrollToBottom();
    ASSERT_EQ(count(kWorld2), 1);
    advance(2.5);  // the first request's limit would have run out by now
    // More than 5 seconds after the first request but 2.5 after the second. If the old limit were
    // still running, it would have freed the flag and this call would send page 2 twice.
    ranks::nextPage();
    EXPECT_EQ(count(kWorld2), 1) << "page 2 is still asked for";
    // Now 5.5 seconds after page 2 was asked for, so its own limit has passed and the page may be
    // asked for again.
    advance(3);
    ranks::nextPage();
    EXPECT_EQ(count(kWorld2), 2) << "its own limit has run out";
}

class arenaRankList_boardsShown : public BoardScreen {};

TEST_F(arenaRankList_boardsShown, theLeaderboardRowsShowTheirLevelAndValue) {
    struct Case {
        const char* board;
        const char* name;
        Json score;
        const char* levelCaption;
        const char* level;
        const char* caption;
        const char* value;
    };
    // Scores round up: 150.5 shows as 151. The level comes from the rounded value, since 199.2
    // becomes 200 and just reaches level 3. A score that is no number counts as 0 and gives level
    // 0.
    const Case cases[] = {
        {"vip", "vipExp", 150.5, "名望等级", "1", "名望值", "151"},    // VIP 1 from 100
        {"active", "lvExp", 199.2, "玩家等级", "3", "经验值", "200"},  // level 3 from 200
        {"vip", "vipExp", "多", "名望等级", "0", "名望值", "0"},  // a score that is no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wealth board comes twice in the table; rows kept from its first turn would make the
        // count below wrong.
        ranks::reset();
        openBoard(c.name);
        ranks::onGetRankListSucceed(c.board, 1,
                                    Json::array({{{"charId", 5}, {"charName", "甲"},
                                                  {"activeExp", 150}, {"score", c.score},
                                                  {"rank", 3}}}),
                                    nullptr, nullptr);
        ASSERT_EQ(drawn().size(), 1U);
        EXPECT_EQ(text(drawn()[0], "vip_name"), c.levelCaption);
        EXPECT_EQ(text(drawn()[0], "vip_lv"), c.level);
        EXPECT_EQ(text(drawn()[0], "rank_name"), c.caption);
        EXPECT_EQ(text(drawn()[0], "rank_num"), c.value);
        // This level comes from the row's activeExp of 150 and not from the score, so it is the
        // same on both boards.
        EXPECT_EQ(text(drawn()[0], "lvnum"), "2");
        EXPECT_EQ(text(drawn()[0], "rank"), "第4名");
        // The third case uses the wealth board too; the check on the score keeps it from
        // overwriting the picture.
        if (std::string(c.name) == "vipExp" && c.score.is_number())
            support::savePicture(*scene::sceneManager::scene(), "wealthBoard");
        ranks::exit();
    }
}

TEST_F(arenaRankList_boardsShown, aBoardShownAgainWithinItsTimeKeepsItsRowsAndLaterIsFetchedAnew) {
    openBoard();
    ranks::onGetPvpRankList({pvpRows(10)});
    ASSERT_TRUE(ui::testing::tap(*on("tab_2/btn_2")));
    // Long enough for the board to have changed but not for the fade to end, so the next tap falls
    // into the switch.
    advance(0.45);
    ASSERT_TRUE(ui::testing::tap(*on("tab_2/btn_1")));  // while the list fades in
    advance(0.7);
    EXPECT_EQ(ranks::state().currentRank, "pvpFriend") << "a tab during the switch does nothing";
    EXPECT_EQ(count(R"({"functionName":"getFriendPvpRankList"})"), 1);
    // The answer frees the request flag, which the friends request had raised.
    ranks::onGetPvpFriendList({Json::array()});
    ASSERT_TRUE(ui::testing::tap(*on("tab_2/btn_1")));
    advance(0.7);
    EXPECT_EQ(ranks::state().currentRank, "pvpWorld");
    // The rows come from what the board holds. It was asked for page 1 once, and that is less than
    // 30 seconds ago.
    EXPECT_EQ(count(kWorld1), 1) << "within 30 s: no request";
    EXPECT_EQ(drawn().size(), 10U) << "its rows drawn again";
    ranks::onTable();  // the world board's switch leads to the friends board
    advance(0.7);
    EXPECT_EQ(ranks::state().currentRank, "pvpFriend");
    ranks::onTable();
    advance(0.7);
    EXPECT_EQ(ranks::state().currentRank, "pvpWorld");

    advance(31);
    // The age of the rows is looked at when a board is shown, so the test has to leave the world
    // board and come back.
    ASSERT_TRUE(ui::testing::tap(*on("tab_2/btn_2")));
    advance(0.7);
    ASSERT_TRUE(ui::testing::tap(*on("tab_2/btn_1")));
    advance(0.7);
    EXPECT_EQ(count(kWorld1), 2) << "after 30 s: page 1 anew";
    // The old rows go when the new request is sent, before any answer; until then the list is
    // empty but present.
    EXPECT_TRUE(drawn().empty()) << "the old rows dropped";
    EXPECT_TRUE(ranks::boards().at("pvpWorld").ranklist->empty());
}

TEST_F(arenaRankList_boardsShown, batchesAndTheCharmRowThatNoBoardUsesYet) {
    // Changes the shared board before it opens, to reach drawing in batches: two rows at once,
    // then two more each 0.05 seconds. Five rows therefore arrive as 2, 4 and 5.
    ranks::Board& wealth = ranks::boards().at("vipExp");
    wealth.delayShow = true;
    wealth.delayPage = 2;
    wealth.delayTime = 0.05;
    wealth.render = "charm";
    openBoard("vipExp");
    Json rows = Json::array();
    for (int i = 0; i < 5; ++i)
        rows.push_back({{"charId", 5 + i}, {"charName", "甲"}, {"charmExp", 0}, {"score", 9.5},
                        {"rank", 3 + i}});
    ranks::onGetRankListSucceed("vip", 1, rows, nullptr, nullptr);
    EXPECT_EQ(drawn().size(), 2U);
    advance(0.06);
    EXPECT_EQ(drawn().size(), 4U);
    advance(0.06);
    EXPECT_EQ(drawn().size(), 5U);
    EXPECT_EQ(text(drawn()[0], "rank"), "第4名");
    // 9.5 rounds up to 10, as on the other leaderboards.
    EXPECT_EQ(text(drawn()[0], "rank_num"), "10");
    EXPECT_EQ(text(drawn()[0], "rank_name"), "名望值");
    EXPECT_EQ(text(drawn()[0], "quality"), "1") << "charm level 1: one lit star";
}

TEST_F(arenaRankList_boardsShown, aRefusedLeaderboardPageIsAskedForAgainOnTheNextScroll) {
    openBoard("lvExp");
    const char* page1 = R"({"functionName":"getRankList","parameters":["active",1]})";
    EXPECT_EQ(count(page1), 1);
    // Called directly, this does what scrolling to the end does, and the raised flag holds it
    // back.
    ranks::nextPage();
    EXPECT_EQ(count(page1), 1) << "the request is still out";
    ranks::onGetRankListFailed();
    // A refusal frees the flag but does not move the page, so the same page 1 is asked for again.
    ranks::nextPage();
    EXPECT_EQ(count(page1), 2);
    advance(5.1);  // unanswered: the spinner's limit frees it too
    ranks::nextPage();
    EXPECT_EQ(count(page1), 3);
}

class arenaRankList_hosts : public BoardScreen {};

TEST_F(arenaRankList_hosts, theOpeningBoardIsTheArgumentThenTheOneSetThenTheWorld) {
    openHub();
    ranks::perCurrentRank() = ranks::rankInfo().at("questRunning");
    // Created directly, since the way through the hub in openBoard passes no argument.
    ranks::create(hub::state().this_, {}, std::string("vipExp"));
    EXPECT_EQ(ranks::state().currentRank, "vipExp") << "the argument first";
    // The board set is used up by this opening even though the argument won; otherwise it would
    // turn up at some later one.
    EXPECT_TRUE(ranks::perCurrentRank().is_null()) << "used (and cleared) even so";
    ranks::exit();
    ranks::perCurrentRank() = ranks::rankInfo().at("lvExp");
    // No key is given here, so the level board set just above is the one that opens.
    openBoard();
    EXPECT_EQ(ranks::state().currentRank, "lvExp");
    // One strip of tabs is shown, the one this board belongs to. The button of the board on show
    // takes no touch.
    EXPECT_FALSE(on("tab_3")->isVisible());
    EXPECT_TRUE(on("tab_2")->isVisible());
    EXPECT_FALSE(on("tab_2/btn_2")->isTouchEnabled()) << "the level board's own button";
    EXPECT_TRUE(on("tab_2/btn_1")->isTouchEnabled());
    // Opened once more with nothing set: the choice before was used once, so the world board comes
    // up.
    openBoard();
    EXPECT_EQ(ranks::state().currentRank, "pvpWorld");
}

TEST_F(arenaRankList_hosts, backGoesToTheHomePageOrToTheArenaHub) {
    openBoard();
    // Back is tried in two ways: here through the shared back list, further down by the screen's
    // own button.
    scene::backList::goBackScene();
    advance(0.6);
    EXPECT_FALSE(ranks::isOpen());
    // Compares addresses, so it has to be the home page's own entry and not one that looks like
    // it.
    EXPECT_EQ(hub::state().subWidget, &scene::homepage2::subWidget());

    openArena();
    // Opened from the arena this time, and the screen has to remember that host to find its way
    // back.
    ASSERT_TRUE(ui::testing::tap(*tab("rank")));
    advance(0.6);
    ASSERT_TRUE(ranks::isOpen());
    EXPECT_EQ(ranks::state().currentRank, "pvpWorld") << "from the hub: the world board";
    ASSERT_TRUE(ui::testing::tap(*on("back_btn")));
    advance(1);
    EXPECT_FALSE(ranks::isOpen());
    // The arena was hidden rather than closed, so the same screen has to become visible again.
    EXPECT_TRUE(arena::state().this_->isVisible());
    EXPECT_EQ(hub::state().subWidget, &arena::subWidget());
}

TEST_F(arenaRankList_hosts, underTheSettingsScreenTheEntryPlaysAtOnceAndBackReturnsThere) {
    openHub();
    scene::setting::create(hub::state().this_);
    // The host is handed over as the second argument, and the screen returns to it when it closes.
    ranks::create(hub::state().this_, std::any(&scene::setting::subWidget()),
                  std::string("questRunning"));
    EXPECT_TRUE(ranks::state().this_->isVisible()) << "no onEnter from this host";
    scene::backList::goBackScene();
    advance(1);
    // The screen's entry must be gone from the back list, or the next back would go to a screen
    // already closed.
    EXPECT_EQ(scene::backList::_list().end(),
              std::find(scene::backList::_list().begin(), scene::backList::_list().end(),
                        ranks::state().back));
    // Back closed the board alone; the settings screen beneath it was opened by the test and is
    // closed by it.
    scene::setting::exit();
}

TEST_F(arenaRankList_boardsShown, aBoardReopenedWithinItsTimeShowsItsRowsAndLaterFetchesAnew) {
    const char* page1 = R"({"functionName":"getRankList","parameters":["vip",1]})";
    openBoard("vipExp");
    ranks::onGetRankListSucceed("vip", 1, Json::array({{{"charId", 5}, {"score", 3}}}), nullptr,
                                nullptr);
    // openBoard leaves the screen and opens it again, so the one row must come from the board and
    // not from the old widgets.
    openBoard("vipExp");
    EXPECT_EQ(count(page1), 1);
    EXPECT_EQ(drawn().size(), 1U) << "the rows held";
    // The 30 seconds run from the request for page 1; reopening in between did not start them
    // again.
    advance(31);
    openBoard("vipExp");
    EXPECT_EQ(count(page1), 2) << "31 s after its page 1 request";
    EXPECT_TRUE(drawn().empty());
}

TEST_F(arenaRankList_hosts, aRowOpensThatPlayersCardOnlyWithItsOwnAnswer) {
    openBoard();
    ranks::onGetPvpRankList({pvpRows(2)});
    // The second row of pvpRows has id 101, and the card may open for that id alone.
    ASSERT_TRUE(ui::testing::tap(*drawn()[1]));
    EXPECT_EQ(requests().back(), R"({"functionName":"getSimpleUserInfo","parameters":[101]})");
    // A summary for someone else is passed over but does not end the wait: the right one, two
    // lines on, still opens the card.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 100}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen()) << "another player's summary";
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 101}}});
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_EQ(scene::roleinfo2::state().data.at("masterId"), 101);
    scene::roleinfo2::exit(true);
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 101}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen()) << "one card per tap";

    ASSERT_TRUE(ui::testing::tap(*drawn()[0]));
    // The leading 0 says that there is no such player. The answer names no id, yet it has to end
    // the request, or a later summary would open a card nobody is waiting for.
    handler::others::onGetSimpleUserInfo({0, Json::object(), 0});  // no such player
    EXPECT_EQ(logic::userSummary::openRequests(), 0U);
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 100}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen()) << "the refusal ends the wait";

    // A later tap replaces the earlier: the first row's answer, though still due, opens nothing.
    ASSERT_TRUE(ui::testing::tap(*drawn()[0]));
    // One wait is kept at a time, so this tap drops the one for 100.
    ASSERT_TRUE(ui::testing::tap(*drawn()[1]));
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 100}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen()) << "the replaced tap";
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 101}}});
    ASSERT_TRUE(scene::roleinfo2::isOpen()) << "the later tap";
    EXPECT_EQ(scene::roleinfo2::state().data.at("masterId"), 101);
    scene::roleinfo2::exit(true);

    ASSERT_TRUE(ui::testing::tap(*drawn()[0]));
    // Closing the screen ends the wait, so an answer that comes late has nothing to open.
    ranks::exit();
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 100}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen()) << "never after close";
}

// ---- Over loopback: the stand-in game server serves the boards and a player's summary -------

class arenaRankList_endToEnd : public BoardScreen {
public:
    // The base setup works with the fake backend; the real one is put in after it. The handlers
    // are loaded before connecting, so that answers find their functions.
    void SetUp() override {
        BoardScreen::SetUp();
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        // Returns before the connection stands, so the next line pumps until the server reports
        // it.
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // Builds an answer in the form of the requests: a function name and its parameters in order.
    static Json reply(const std::string& name, Json parameters) {
        return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    // A member, so that its port is open before SetUp runs.
    support::GameServerStandIn server;
};

TEST_F(arenaRankList_endToEnd, worldPagesFriendsWealthAndARowsCard) {
    // Two different pages are needed for one function, so the answer is worked out from the page
    // number in each request instead of being fixed.
    server.answerWith("getPvpRankList", [](const Json& envelope) {
        const Json page = envelope.at("parameters").at(0);
        if (page == 1)
            return std::vector<Json>{reply("onGetPvpRankList", Json::array({pvpRows(10)}))};
        // The last page: three rows and the player's own.
        return std::vector<Json>{reply(
            "onGetPvpRankList",
            Json::array({pvpRows(3, 10), 57, {{"charId", 900}, {"charName", "我"}, {"rank", 57}}}))};
    });
    server.answer("getFriendPvpRankList",
                  {reply("onGetPvpFriendList",
                         Json::array({Json::array({{{"charId", 7}, {"pvpExp", 10}},
                                                   {{"charId", 8}, {"pvpExp", 90}}})}))});
    server.answer("getRankList",
                  {reply("onGetRankListSucceed",
                         Json::array({"vip", 1, Json::array({{{"charId", 9}, {"score", 120}}}),
                                      nullptr, nullptr}))});
    // The summary is always that of player 8. It opens a card only if the row tapped is also 8,
    // which ties the tap to the sorted order.
    server.answer("getSimpleUserInfo",
                  {reply("onGetSimpleUserInfo",
                         Json::array({1, {{"charId", 8}, {"charName", "乙"}, {"pvpExp", 90}}, 0}))});

    openBoard();
    // Answers arrive through the socket, so the test waits for the rows themselves and not for a
    // set time.
    ASSERT_TRUE(support::pumpUntil([] { return drawn().size() == 10U; }));
    advance(0.6);
    scrollToBottom();
    // Ten rows of page 1, three of page 2 and the player's own row. The own rank of 57 marks the
    // last page and shows as 58.
    ASSERT_TRUE(support::pumpUntil([] { return drawn().size() == 14U; }));
    EXPECT_EQ(text(drawn().back(), "label_7"), "第58名");
    EXPECT_TRUE(ranks::boards().at("pvpWorld").endPage);

    ASSERT_TRUE(ui::testing::tap(*on("tab_2/btn_2")));
    ASSERT_TRUE(support::pumpUntil([] { return drawn().size() == 2U; }));
    advance(0.7);
    // The server sent 10 before 90; the screen has put them in order.
    EXPECT_EQ(scene::tool::findChild(drawn()[0], "label_9")->text(), "90") << "highest first";

    ASSERT_TRUE(ui::testing::tap(*drawn()[0]));
    ASSERT_TRUE(support::pumpUntil([] { return scene::roleinfo2::isOpen(); }));
    EXPECT_EQ(scene::roleinfo2::state().data.at("masterId"), 8);

    scene::roleinfo2::exit(true);
    // Leaves the friends board through the home page and opens the wealth board, the one that the
    // fixed answer named vip belongs to.
    openBoard("vipExp");
    ASSERT_TRUE(support::pumpUntil([] { return drawn().size() == 1U; }));
    EXPECT_EQ(text(drawn()[0], "rank_num"), "120");
    EXPECT_TRUE(server.hasReceived("getRankList"));
}

}  // namespace
