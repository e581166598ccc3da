// The quest and activity boards on the screen: what each row shows of its counter, reward and
// state, the claim and the step that slides out and back as its successor, the activity cards,
// and a claim granted and refused over the server's answer.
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
#include "support/fresh_platform.h"
#include "support/pictures.h"
#include "arenaRankListFixture.h"

namespace {

using namespace arenaRankListTest;

// The quest boards on the screen: a small quest set with every kind of reward and state.
class QuestBoard : public BoardScreen {
protected:
    // The base setup runs first: it adds the rank and role tables to the same shared game template
    // that the quest tables go into here.
    void SetUp() override {
        BoardScreen::SetUp();
        auto& tables = common::template_::data::gametemplate::gameTemplate();
        // Quest 2 in the first test shows that this text is not used for type 2 with a parameter:
        // its caption is built from the name of the battle point instead.
        tables.add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::questCountType::schema()),
            Json::array({{{"id", 1}, {"desc", "登录游戏"}, {"cnt", "次"}},
                         {{"id", 2}, {"desc", "通关"}, {"cnt", "次"}}})));
        tables.add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::battlePoint::schema()),
            Json::array({{{"id", 12}, {"name", "迷雾森林"}}})));
        // An item list holds kind, id and count, with a semicolon between entries. A row draws the
        // first entry: reward 2 reads as 100 gold and its second entry is not shown. Reward 1 has
        // an icon and an info text, so it is drawn as a pack and its list is ignored. Kind 10 has
        // no drawing.
        tables.add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::reward::schema()),
            Json::array({{{"id", 1}, {"info", kLongInfo}, {"itemList", "1,0,5"}, {"icon", "3"}},
                         {{"id", 2}, {"itemList", "1,0,100;2,0,5"}},
                         {{"id", 3}, {"itemList", "6,44,2"}},
                         {{"id", 4}, {"itemList", "7,13,1"}},
                         {{"id", 5}, {"itemList", "10,1,1"}}})));
        tables.add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::item::schema()),
            Json::array({{{"id", 44}, {"name", "药水"}, {"icon", "007"}}})));
        // The three values each end up in a different part of the row: quality 4 as a number,
        // faction 2 in the frame's file name, and 013 in the portrait's.
        tables.add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::badge::schema()),
            Json::array({{{"id", 13}, {"name", "火灵"}, {"quality", 4}, {"factions", 2},
                          {"img", "013"}}})));
    }
    // Lets a test write just the fields it is about. The rest become a quest of the running board
    // that needs 5 counts, pays reward 2 and is named after its id.
    static void installQuests(const Json& rows) {
        Json all = Json::array();
        for (Json row : rows) {
            const Json defaults = {{"countType", 1}, {"finishCnt", 5}, {"activity", 0},
                                   {"rewardId", 2},
                                   {"name", "任务" + std::to_string(row.at("id").get<int>())}};
            // Fields already given win: a row with finishCnt 7 keeps it, and one without gets 5.
            // The loop works on a copy, so the caller's rows stay as they were.
            for (const auto& [field, value] : defaults.items())
                if (!row.contains(field)) row[field] = value;
            all.push_back(row);
        }
        common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::quest::schema()), all));
    }
    static logic::userdata::UserData& player() { return logic::userdata::data(); }
    // What the server's grant does: the quest claimed, then the event.
    static void grant(std::int64_t id) {
        // The set changes before the event goes out, so that a listener looking the quest up
        // already finds it claimed.
        player().QuestDataReached.insert(id);
        logic::event::pushEvent("ON_QUEST_FINISH", {Json(id)});
    }
    // Opens a quest board and lets its first page arrive.
    void showBoard(const char* key) {
        openBoard(key);
        // Quest rows are handed in by a timer, kLocalPageDelay after they are asked for; the extra
        // 0.01 steps past that moment.
        advance(ranks::kLocalPageDelay + 0.01);
    }
    // Returns null when no drawn row has the id, which tests also use as proof that a quest is
    // gone. The id is dereferenced unchecked, so a drawn row must carry kQuestId as a 64-bit
    // integer; this holds for the quest and activity boards, not for the player boards.
    static ui::WidgetPtr rowOf(std::int64_t id) {
        for (const ui::WidgetPtr& row : drawn())
            if (*row->userDataAs<std::int64_t>(ranks::kQuestId) == id) return row;
        return nullptr;
    }
    // The helpers below use the result without a null check, so the name has to exist in the row's
    // layout. To test for absence, call this one directly.
    static ui::WidgetPtr partOf(const ui::WidgetPtr& row, const char* name) {
        return kit::findDescendant(row, name);
    }
    static std::string textOf(const ui::WidgetPtr& row, const char* name) {
        return partOf(row, name)->text();
    }
    static bool visible(const ui::WidgetPtr& row, const char* name) {
        return partOf(row, name)->isVisible();
    }
    // The cast gives null when the child is no progress timer, so callers test the result before
    // they read it.
    static std::shared_ptr<platform::engine::ProgressTimer> dialOf(const ui::WidgetPtr& row) {
        return std::dynamic_pointer_cast<platform::engine::ProgressTimer>(
            partOf(row, "status")->childByName("progress"));
    }
    // Needs the three conditions together, since they fail separately: an activity card that is
    // not due keeps its button but loses touch and brightness.
    static bool claimable(const ui::WidgetPtr& row) {
        const ui::WidgetPtr get = partOf(row, "get");
        return get->isVisible() && get->isTouchEnabled() && get->isBright();
    }
    // Must stay wider than 220 when drawn, or the shrinking of a pack's text would go untested.
    static constexpr const char* kLongInfo = "金币五枚与一份神秘的礼物，献给每一位坚持到底的冒险者";
};

class arenaRankList_questRow : public QuestBoard {};

TEST_F(arenaRankList_questRow, whatEachRowShowsOfItsCounterRewardAndState) {
    installQuests(Json::array({
        {{"id", 1}, {"finishCnt", 7}},                                   // 3 of 7, gold
        {{"id", 2}, {"countType", 2}, {"countParam", "12"}, {"rewardId", 3}, {"finishCnt", 1}},
        {{"id", 3}, {"rewardId", 1}},                                    // a gift pack
        {{"id", 4}, {"rewardId", 4}},                                    // a badge
        {{"id", 5}, {"rewardId", 5}},                                    // a kind not drawn
        {{"id", 6}, {"finishCnt", 1}},                                   // claimed below
    }));
    // Counters are kept by quest id. Quests 2 and 6 stand at 1 of 1 and can be claimed, quest 1 at
    // 3 of 7; quests 3, 4 and 5 have no entry and count as 0 of 5.
    player().QuestData = {{1, 3}, {2, 1}, {6, 1}};
    // Capturing starts before the board is drawn, because the message about quest 5 is printed
    // during that first drawing.
    platform::engine::CapturedLines printed;
    showBoard("questRunning");
    // Six rows, though the table below has five cases: quest 6 is kept for the claimed state at
    // the end.
    ASSERT_EQ(drawn().size(), 6U);
    struct Case {
        std::int64_t id;
        const char* questType;
        const char* rewardType;
        const char* rewardText;
        const char* picture;  // "" the picture hidden
        bool badge;
        bool canClaim;
    };
    // Quest 2 joins its parameter 12 to the battle point's name. The pack and the undrawn kind
    // have no reward caption, and the badge uses its own widget in place of the picture.
    const Case cases[] = {
        {1, "登录游戏", "金币", "金币x100", "tvUI/gold_gift.png", false, false},
        {2, "击破关卡【迷雾森林】", "道具", "药水x2", "item/icon_item_007.png", false, true},
        {3, "登录游戏", "", kLongInfo, "item/gift_3.png", false, false},
        {4, "登录游戏", "幻神", "火灵x1", "", true, false},
        {5, "登录游戏", "", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ui::WidgetPtr row = rowOf(c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(textOf(row, "name"), "任务" + std::to_string(c.id));
        EXPECT_EQ(textOf(row, "quest_type"), c.questType);
        EXPECT_EQ(textOf(row, "cnt_type"), "次");
        EXPECT_EQ(textOf(row, "reward_type"), c.rewardType);
        EXPECT_EQ(textOf(row, "rward"), c.rewardText);
        // The picture column also says whether the widget is visible, so the texture is compared
        // only where one is expected.
        EXPECT_EQ(visible(row, "reward"), *c.picture != '\0');
        if (*c.picture) {
            EXPECT_EQ(partOf(row, "reward")->texture(), c.picture);
        }
        EXPECT_EQ(visible(row, "badge"), c.badge);
        EXPECT_EQ(claimable(row), c.canClaim);
        EXPECT_FALSE(visible(row, "finished"));
        EXPECT_FALSE(visible(row, "left")) << "no time limit";
    }
    // The progress of 3 of 7, the gold picture at its scale.
    const ui::WidgetPtr progressing = rowOf(1);
    EXPECT_EQ(textOf(progressing, "finish_cnt"), "7");
    ASSERT_TRUE(dialOf(progressing));
    // The dial keeps the exact 42.857 percent while the label below cuts it to 42%; rounding would
    // have given 43%.
    EXPECT_DOUBLE_EQ(dialOf(progressing)->percentage(), 300.0 / 7);
    EXPECT_EQ(dialOf(progressing)->sprite()->texture(), "tvUI/jindu05.png");
    EXPECT_EQ(textOf(progressing, "percent"), "42%");
    EXPECT_TRUE(visible(progressing, "unfinished"));
    EXPECT_FALSE(visible(progressing, "p"));
    EXPECT_DOUBLE_EQ(partOf(progressing, "reward")->scaleX(), 0.9);
    // The claimable row shows no dial.
    EXPECT_FALSE(visible(rowOf(2), "unfinished"));
    // The dial may be missing or merely hidden; both count as not shown.
    EXPECT_FALSE(dialOf(rowOf(2)) && dialOf(rowOf(2))->isVisible());
    // The pack: its picture 90 wide, its text no wider than 220.
    const ui::WidgetPtr pack = rowOf(3);
    // The drawn width is the content width times the scale, so this holds whatever size the
    // picture file has.
    EXPECT_NEAR(partOf(pack, "reward")->contentSize().width * partOf(pack, "reward")->scaleX(),
                90, 1e-9);
    const ui::WidgetPtr info = partOf(pack, "rward");
    // Guards the next check: a text that fits within 220 would need no scaling and prove nothing.
    EXPECT_GT(info->contentSize().width, 220) << "the fixture's text is wide";
    EXPECT_NEAR(info->contentSize().width * info->scaleX(), 220, 1e-9);
    // The badge's frame.
    const ui::WidgetPtr badge = rowOf(4);
    EXPECT_EQ(textOf(badge, "quality_num"), "4");
    EXPECT_EQ(partOf(badge, "nature_icon")->texture(), "Image/huanshenkuang2.png");
    EXPECT_EQ(partOf(badge, "badge_tmp")->texture(), "Image/icon_circle_013.png");
    // The reward kind without a drawing is told once, however often it is drawn.
    ranks::questRender({{"id", 5}});
    // Quest 5 has now been drawn twice, once by showBoard and once by the call above, and both
    // drawings must leave one line between them.
    const auto told = std::count_if(printed.lines().begin(), printed.lines().end(),
                                    [](const std::string& line) {
                                        return line.find("does not draw") != std::string::npos;
                                    });
    EXPECT_EQ(told, 1);
    // A claimed row beside the claimable and the progressing ones.
    grant(6);
    // Checked without advancing time: the claimed mark appears while the event is handled. Quest 6
    // has no successor, so its row stays in place.
    EXPECT_TRUE(visible(rowOf(6), "finished"));
    EXPECT_FALSE(visible(rowOf(6), "status"));
    support::savePicture(*scene::sceneManager::scene(), "questBoard");
}

TEST_F(arenaRankList_questRow, theTimeLeftShowsOnLimitedQuestsAndAFinishedOneIsListedPastItsTime) {
    const double now = common::system::core::getSyncedTime();
    // The creation time is in milliseconds, hence the factor 1000 after taking 1000 seconds off.
    // The account is then 1000 seconds old.
    player().UserInfo.setCreateTime(static_cast<std::int64_t>((std::floor(now) - 1000) * 1000));
    // With time type 1 the parameter counts seconds from the account's creation. At an age of
    // 1000, quest 1 has 61 seconds left, which rounds up to 2 minutes, and quest 2 ran out 100
    // seconds ago.
    installQuests(Json::array({{{"id", 1}, {"timeType", 1}, {"timeParam", "1061"}},
                               {{"id", 2}, {"timeType", 1}, {"timeParam", "900"}}}));
    // 5 of 5 keeps quest 2 on the board although its time is over; unfinished, it would be left
    // out.
    player().QuestData = {{2, 5}};
    showBoard("questRunning");
    ASSERT_EQ(drawn().size(), 2U);
    EXPECT_EQ(*drawn()[0]->userDataAs<std::int64_t>(ranks::kQuestId), 2) << "finished first";
    EXPECT_TRUE(visible(drawn()[0], "left"));
    // A time already past reads the same as the last minute; there is no text of its own for it.
    EXPECT_EQ(textOf(drawn()[0], "left"), "剩余不到一分钟");
    EXPECT_TRUE(claimable(drawn()[0]));
    EXPECT_EQ(textOf(drawn()[1], "left"), "剩余2分钟");
}

TEST_F(arenaRankList_questRow, aPageDueAfterTheScreenClosedIsKeptOnItsBoardAndNotDrawn) {
    installQuests(Json::array({{{"id", 1}}, {{"id", 2}}}));
    // Plain openBoard, not showBoard: the page must still be on its way when the screen closes.
    openBoard("questRunning");
    ranks::exit();
    advance(ranks::kLocalPageDelay + 0.01);
    // The boards outlive the screen, so the late page is stored there although no widget is left
    // to draw it.
    const ranks::Board& running = ranks::boards().at("questRunning");
    ASSERT_TRUE(running.ranklist);
    EXPECT_EQ(running.ranklist->size(), 2U);
    EXPECT_TRUE(drawn().empty());
    openBoard("questRunning");  // within its second: the rows held are drawn
    EXPECT_EQ(drawn().size(), 2U);
}

TEST_F(arenaRankList_questRow, theFinishedBoardShowsItsQuestsClaimed) {
    installQuests(Json::array({{{"id", 1}}, {{"id", 2}, {"activity", 1}}, {{"id", 3}}}));
    // Each quest differs in one point: 1 is claimed, 2 is claimed but an activity, and 3 is not
    // claimed. That leaves quest 1.
    player().QuestDataReached = {1, 2};
    showBoard("questEnd");
    ASSERT_EQ(drawn().size(), 1U) << "activity 0 only";
    EXPECT_TRUE(visible(drawn()[0], "finished"));
    EXPECT_FALSE(visible(drawn()[0], "status"));
    EXPECT_FALSE(visible(drawn()[0], "left"));
}

class arenaRankList_questFinish : public QuestBoard {
protected:
    // A chain 1..6 of which 1..4 are claimed, and a last step 9 of its own.
    void chain() {
        // With 1 to 4 claimed, step 5 is the one link of the chain that shows. Step 6 has another
        // reward and goal than 5, so leftovers of the old row would be noticed.
        installQuests(Json::array({
            {{"id", 1}}, {{"id", 2}, {"preQuest", "1"}}, {{"id", 3}, {"preQuest", "2"}},
            {{"id", 4}, {"preQuest", "3"}}, {{"id", 5}, {"preQuest", "4"}},
            {{"id", 6}, {"preQuest", "5"}, {"rewardId", 3}, {"finishCnt", 8}},
            {{"id", 9}},
        }));
        player().QuestDataReached = {1, 2, 3, 4};
        // Steps 5 and 9 are complete and can be claimed; step 6 already stands at 2 of 8, so that
        // its row starts at 25% rather than at nothing.
        player().QuestData = {{5, 5}, {6, 2}, {9, 5}};
    }
};

TEST_F(arenaRankList_questFinish, aClaimedStepSlidesOutAndBackAsItsSuccessor) {
    chain();
    showBoard("questRunning");
    const ui::WidgetPtr row = rowOf(5);
    ASSERT_TRUE(row);
    // Taken before the claim, as the resting place the row has to come back to.
    const double restX = row->position().x;
    ASSERT_TRUE(ui::testing::tap(*partOf(row, "get")));
    // The tap only sends the request. The row changes with the grant below, which plays the
    // server's part.
    EXPECT_EQ(requests().back(), R"({"functionName":"getQuestReward","parameters":[5]})");
    grant(5);
    // The button goes dead before the slide begins, so a second tap during the pause cannot claim
    // again.
    EXPECT_FALSE(partOf(row, "get")->isTouchEnabled()) << "at once";
    EXPECT_TRUE(visible(row, "finished"));
    // The row waits for the pause, slides out, is redrawn, then slides back. This step stops
    // halfway out, where it must still show the old quest.
    advance(ranks::kFinishPause + ranks::kFinishSlide / 2);
    EXPECT_LT(row->position().x, restX) << "sliding out";
    EXPECT_EQ(textOf(row, "name"), "任务5");
    // The second half of the way out and a little more: the redrawing happens while the row is
    // away from its place.
    advance(ranks::kFinishSlide / 2 + 0.01);
    EXPECT_EQ(textOf(row, "name"), "任务6") << "drawn again for the successor";
    advance(ranks::kFinishSlide);
    EXPECT_NEAR(row->position().x, restX, 1e-6);
    // Exactly what a fresh row of step 6 shows: its count, reward and state.
    EXPECT_FALSE(visible(row, "finished"));
    EXPECT_TRUE(visible(row, "status"));
    EXPECT_FALSE(claimable(row));
    EXPECT_EQ(textOf(row, "percent"), "25%");
    EXPECT_EQ(textOf(row, "rward"), "药水x2");
    EXPECT_EQ(textOf(row, "finish_cnt"), "8");
    // The row widget is reused: still two rows, and the board's own list now holds 6 where 5 was.
    EXPECT_EQ(drawn().size(), 2U);
    EXPECT_EQ(ranks::boards().at("questRunning").ranklist->at(0).at("id"), 6);
    // The redrawn row claims its own quest.
    player().QuestData[6] = 8;
    // Given a row, questRender draws into it instead of making a new one. The tap must then send
    // 6, which shows that the button no longer holds the id of step 5.
    ranks::questRender({{"id", 6}}, row);
    ASSERT_TRUE(ui::testing::tap(*partOf(row, "get")));
    EXPECT_EQ(requests().back(), R"({"functionName":"getQuestReward","parameters":[6]})");
}

TEST_F(arenaRankList_questFinish, theLastStepStaysClaimedThenMovesToTheFinishedBoard) {
    chain();
    showBoard("questRunning");
    const ui::WidgetPtr last = rowOf(9);
    ASSERT_TRUE(last);
    grant(9);
    advance(1);
    // Compares widgets, not ids: the row was neither replaced nor redrawn as another.
    EXPECT_EQ(rowOf(9), last) << "stays";
    EXPECT_TRUE(visible(last, "finished"));
    EXPECT_FALSE(visible(last, "status"));
    ASSERT_TRUE(ui::testing::tap(*on("tab_2/btn_2")));
    advance(0.7);
    EXPECT_EQ(ranks::state().currentRank, "questEnd");
    EXPECT_TRUE(rowOf(9)) << "listed on the finished board";
    ASSERT_TRUE(ui::testing::tap(*on("tab_2/btn_1")));
    advance(0.7);
    // Coming back builds the running board again from the quest data, where 9 is now claimed and
    // so no longer qualifies.
    EXPECT_FALSE(rowOf(9)) << "gone from the running board";
    EXPECT_TRUE(rowOf(5));
}

TEST_F(arenaRankList_questFinish, anotherBoardAnotherQuestOrAClosedScreenChangeNothing) {
    chain();
    showBoard("questRunning");
    const ui::WidgetPtr row = rowOf(5);
    // Quest 77 has neither a row here nor an entry in the quest table, so the event finds nothing
    // to change.
    grant(77);  // not on the board
    EXPECT_TRUE(claimable(row));
    // Closed while the slide is due: nothing is drawn into the old row.
    grant(5);
    // Closing falls between the grant and the redrawing. The test still holds the row, so its text
    // can be read after the screen has gone.
    ranks::exit();
    advance(1);
    EXPECT_EQ(textOf(row, "name"), "任务5");
    // On the finished board the event does nothing.
    player().QuestDataReached = {1, 2, 3, 4};
    showBoard("questEnd");
    // A copy, because drawn() refers to the live list and would otherwise be compared with itself.
    const std::vector<ui::WidgetPtr> before = drawn();
    grant(4);
    advance(1);
    EXPECT_EQ(drawn(), before);
}

class arenaRankList_activity : public QuestBoard {};

TEST_F(arenaRankList_activity, aCardShowsItsPictureAndTextAndClaimsOnlyWhenDue) {
    // The markers #count and #finisCount in the text are replaced by the counter and the goal;
    // they must be spelled as the quest data has them. Quest 1 has no counter, so its card starts
    // with 0 of 6.
    installQuests(Json::array({
        {{"id", 1}, {"activity", 1}, {"png", "a1"}, {"text", "已充值#count/#finisCount"},
         {"finishCnt", 6}, {"showFinishCnt", 6}},
        {{"id", 2}, {"activity", 1}, {"png", "a2"}, {"text", ""}, {"finishCnt", 1}},
    }));
    player().QuestData = {{2, 1}};
    showBoard("activity");
    ASSERT_EQ(drawn().size(), 2U);
    const ui::WidgetPtr due = rowOf(2), waiting = rowOf(1);
    EXPECT_EQ(partOf(waiting, "img")->texture(), "activity/a1.jpg");
    EXPECT_TRUE(visible(waiting, "text_bg"));
    EXPECT_EQ(textOf(waiting, "text"), "已充值0/6") << "no count reads 0";
    EXPECT_FALSE(partOf(waiting, "get")->isTouchEnabled());
    EXPECT_FALSE(partOf(waiting, "get")->isBright());
    // A card hides these parts, yet the goal is still written into one of them, as the next line
    // shows.
    for (const char* hidden : {"name", "max", "has"}) EXPECT_FALSE(visible(waiting, hidden));
    EXPECT_EQ(textOf(waiting, "max"), "6");
    EXPECT_FALSE(visible(due, "text_bg"));
    EXPECT_TRUE(partOf(due, "get")->isTouchEnabled());
    EXPECT_TRUE(partOf(due, "get")->isBright());
    support::savePicture(*scene::sceneManager::scene(), "activityBoard");
}

TEST_F(arenaRankList_activity, aClaimedCardWithoutSuccessorSlidesAwayAndIsRemoved) {
    // Quest 3 waits for 2, so the board opens with two cards. Claiming 1 leads nowhere, while
    // claiming 2 leads to 3.
    installQuests(Json::array({
        {{"id", 1}, {"activity", 1}, {"png", "a1"}, {"finishCnt", 1}},
        {{"id", 2}, {"activity", 1}, {"png", "a2"}, {"finishCnt", 1}},
        {{"id", 3}, {"activity", 1}, {"preQuest", "2"}, {"png", "a3"}, {"finishCnt", 4}},
    }));
    player().QuestData = {{1, 1}, {2, 1}};
    showBoard("activity");
    ASSERT_EQ(drawn().size(), 2U);
    const ui::WidgetPtr alone = rowOf(1), chained = rowOf(2);
    // Both are granted in the same moment, so the two slides run side by side and the removal of
    // one card must not disturb the other.
    grant(1);
    grant(2);
    EXPECT_FALSE(partOf(alone, "get")->isTouchEnabled());
    // The pause and the way out are over: the card without a successor is gone, and the other has
    // still to slide back.
    advance(ranks::kFinishPause + ranks::kFinishSlide + 0.01);
    EXPECT_EQ(drawn().size(), 1U);
    // The test's own pointer keeps the widget alive, so a missing parent is the sign that it was
    // taken out.
    EXPECT_FALSE(alone->parent()) << "removed from the list";
    advance(ranks::kFinishSlide);
    EXPECT_EQ(drawn().at(0), chained);
    EXPECT_EQ(partOf(chained, "img")->texture(), "activity/a3.jpg") << "the successor";
    EXPECT_FALSE(partOf(chained, "get")->isTouchEnabled()) << "0 of 4";
    // Within 1 s the board shown again keeps its rows, the removed card among them, dimmed.
    ranks::initRankList("activity");
    // Removing the card touched the drawn rows but not the list held by the board, so drawing from
    // that list brings it back.
    ASSERT_EQ(drawn().size(), 2U);
    EXPECT_FALSE(partOf(rowOf(1), "get")->isBright());
}

class arenaRankList_questEndToEnd : public QuestBoard {
public:
    // Swaps the fake backend for a real socket on loopback. The handlers are loaded before the
    // connection is made, so that an incoming answer finds its function.
    void SetUp() override {
        QuestBoard::SetUp();
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        // Connecting only starts here and completes while the loop is pumped, so the next line
        // waits for the server to see it.
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // Built with the fixture, so its port exists before SetUp connects, and still there while the
    // test is torn down.
    support::GameServerStandIn server;
};

TEST_F(arenaRankList_questEndToEnd, aGrantedClaimSlidesToTheSuccessorAndARefusalKeepsTheButton) {
    installQuests(Json::array({{{"id", 5}}, {{"id", 6}, {"preQuest", "5"}}, {{"id", 7}}}));
    player().QuestData = {{5, 5}, {7, 5}};
    // The answer is fixed in advance by function name and sent when the tap's request arrives; it
    // has to be set before the tap.
    server.answer("getQuestReward",
                  {Json{{"functionName", "onFinishQuestSucceed"}, {"parameters", {5}}}});
    showBoard("questRunning");
    ASSERT_EQ(drawn().size(), 2U);
    const ui::WidgetPtr row = rowOf(5);
    ASSERT_TRUE(ui::testing::tap(*partOf(row, "get")));
    // Waits for the player's data rather than a set time, since the answer travels through a
    // socket.
    ASSERT_TRUE(support::pumpUntil([] { return player().QuestDataReached.count(5) > 0; }));
    EXPECT_FALSE(partOf(row, "get")->isTouchEnabled());
    // One pause, one slide out and one back, with a little over for the timers.
    advance(ranks::kFinishPause + 2 * ranks::kFinishSlide + 0.02);
    EXPECT_EQ(textOf(row, "name"), "任务6");

    // Replaces the grant set above for the same function, so the second claim is refused.
    server.answer("getQuestReward",
                  {Json{{"functionName", "onFinishQuestFailed"}, {"parameters", {"还不能领取"}}}});
    support::PopupRecord popups;
    // Recording has to begin before the tap, or the refusal's message would be missed.
    support::recordPopups(popups);
    const ui::WidgetPtr other = rowOf(7);
    ASSERT_TRUE(ui::testing::tap(*partOf(other, "get")));
    ASSERT_TRUE(support::pumpUntil([&] { return !popups.messages.empty(); }));
    EXPECT_EQ(popups.messages.back().text, "还不能领取");
    // A refusal leaves the button as it was, so the player can try again, and the next line shows
    // that nothing was marked as claimed.
    EXPECT_TRUE(claimable(other));
    EXPECT_FALSE(logic::userdata::data().QuestDataReached.count(7));
}

}  // namespace
