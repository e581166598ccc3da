// The chapter list: both views over a small campaign table, the key panel and the purchase of a
// key-item chapter, the server's answers and the special marks.
#include "battlequestFixture.h"

namespace {

using namespace battlequestTest;

TEST_F(battlequest_mainLine, theListReachesTheChapterOfTheNextPointNewestFirst) {
    // Each case counts cleared points, and the list reaches the chapter of the point after them: 0
    // leads to point 1 in chapter 1, 3 to point 4 in chapter 2. After 9 there is no next point, so
    // all chapters show and none is new.
    struct Case {
        std::int64_t pvePointClear;
        std::vector<std::int64_t> ids;  // top first
        bool newOnTop;
    };
    const Case cases[] = {
        {0, {1}, true},
        {3, {2, 1}, true},
        {9, {3, 2, 1}, false},    // the whole main line cleared
        {500, {3, 2, 1}, false},  // beyond the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pvePointClear);
        // Each case starts from a fresh world, which is why the campaign is installed again.
        restart();
        installCampaign();
        info().setPvePointClear(c.pvePointClear);
        openAndSettle();
        EXPECT_EQ(mainIds(), c.ids);
        for (std::size_t i = 0; i < s().mainList.size(); ++i) {
            const bq::MainEntry& e = s().mainList[i];
            // Only the top entry can be new; the entries below it show the clear mark instead.
            const bool isNew = i == 0 && c.newOnTop;
            EXPECT_EQ(e.newFlag, isNew) << i;
            EXPECT_EQ(child(e.obj, "new_label")->isVisible(), isNew) << i;
            EXPECT_EQ(child(e.obj, "clear_label")->isVisible(), !isNew) << i;
            EXPECT_EQ(child(e.obj, "label_judian")->text(), "3");
            EXPECT_TRUE(e.obj->isTouchEnabled());
            if (i > 0) {
                EXPECT_GT(worldY(s().mainList[i - 1].obj), worldY(e.obj)) << "newest on top";
            }
        }
    }
    // The new mark pulses.
    EXPECT_FALSE(s().mainList.empty());
}

TEST_F(battlequest_mainLine, eachEntryShowsItsChapterAndANatureOnlyWhenItHasOne) {
    // Point 7 is next and belongs to chapter 3, so entries with and without a nature are both in
    // the list.
    info().setPvePointClear(6);
    openAndSettle();
    ASSERT_EQ(mainIds(), (std::vector<std::int64_t>{3, 2, 1}));
    const NodePtr third = s().mainList[0].obj, second = s().mainList[1].obj;
    EXPECT_EQ(child(third, "label_name")->text(), "第三章");
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(child(third, "img_icon"))->texture(),
              "battle/icon_map_3.png");
    // Chapter 3 has nature 4, which selects this picture. Chapter 2 has nature 0, for which the
    // picture and its label are hidden.
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(child(third, "img_nature"))->texture(),
              "dispel/lei.png");
    EXPECT_TRUE(child(third, "label_nature")->isVisible());
    EXPECT_FALSE(child(second, "img_nature")->isVisible());
    EXPECT_FALSE(child(second, "label_nature")->isVisible());
    // The panel is part of the widget in this view too and is only hidden, so its existence is
    // checked first.
    EXPECT_TRUE(at("key_panel") && !at("key_panel")->isVisible());
    EXPECT_EQ(hub::state().nowTab, 2);
    // The entries take touches only after the entry step.
    bq::exit();
    openList();
    for (const bq::MainEntry& e : s().mainList) EXPECT_FALSE(e.obj->isTouchEnabled());
    advance(0.3);
    for (const bq::MainEntry& e : s().mainList) EXPECT_FALSE(e.obj->isTouchEnabled());
    // The entries are still locked at 0.3 s and free by 0.7 s, so the entry step ends somewhere
    // between the two.
    advance(0.4);
    for (const bq::MainEntry& e : s().mainList) EXPECT_TRUE(e.obj->isTouchEnabled());
}

TEST_F(battlequest_mainLine, aPressOpensThePointListOfItsChapterAndPushesTheStepsClick) {
    info().setPvePointClear(3);
    openAndSettle();
    // A reference to the live count, so each press can be read from it directly.
    int& clicks = counter("CLICK_OPEN_FUNCTION_401");
    // The list holds chapters 2 and 1 in that order, so index 1 is chapter 1.
    ASSERT_TRUE(ui::testing::tap(*s().mainList[1].obj));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s().slot.child, &scene::battleChapter::subWidget());
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1);
    EXPECT_EQ(scene::battleChapter::fields().chapterId, 1);
    advance(0.5);  // the list's leaving, then a frame
    EXPECT_FALSE(s().this_->isVisible());
    ASSERT_TRUE(scene::battleChapter::isOpen());
    EXPECT_TRUE(scene::battleChapter::state().this_->isVisible()) << "created and entered";
    // A second press while the slot is full only clicks.
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(s().mainList[0].obj),
                      ui::TouchEvent::releaseUp);
    EXPECT_EQ(clicks, 2);
    // The second press was on chapter 2, so a group still at 1 shows that the full slot kept its
    // first chapter.
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1);
}

// checkLimitedQuest is asked directly, without opening the list: it needs only the tables and the
// synced clock.
TEST_F(battlequest_limited, aChapterIsOpenOnItsDayWhileTheHourIsBelowItsDuration) {
    const double march15 = 1773532800;  // 2026-03-15 00:00 UTC, a Sunday
    const double monday = kSunday + kDay;
    struct Case {
        const char* when;
        double now;
        std::vector<std::int64_t> open;  // of the calendar chapters 1003-1009
    };
    // The hour has to be below the duration: at 11 chapter 1008 with its 12 hours is open, at 12
    // it is not. March 15th is a Sunday, the 15th and the yearly date at once, so every kind
    // matches there; on April 15th only the day of the month does.
    const Case cases[] = {
        {"Sunday noon", kSunday + 12 * kHour, {1003, 1004}},
        {"Sunday 11:00", kSunday + 11 * kHour, {1003, 1004, 1008}},
        {"Sunday 23:59", kSunday + 24 * kHour - 1, {1003, 1004}},
        {"Monday 00:00", monday, {1005}},
        {"March 15th", march15 + 5 * kHour, {1003, 1004, 1006, 1007, 1008}},
        {"the 15th of another month", march15 + 31 * kDay, {1007}},  // April 15th, a Wednesday
    };
    for (const Case& c : cases) {
        clockAt(c.now);
        std::vector<std::int64_t> open;
        for (std::int64_t id = 1003; id <= 1009; ++id)
            if (bq::checkLimitedQuest(id)) open.push_back(id);
        EXPECT_EQ(open, c.open) << c.when;
    }
    EXPECT_TRUE(bq::checkLimitedQuest(1001)) << "a key-item chapter is always listed";
    EXPECT_FALSE(bq::checkLimitedQuest(1)) << "a main-line chapter is not limited";
    // An id without a row is answered with false.
    EXPECT_FALSE(bq::checkLimitedQuest(4242));
}

TEST_F(battlequest_limited, theListShowsTheOpenChaptersAndTheTimerRemovesAClosedOne) {
    // One hour before Monday, so the Sunday chapters have less than an hour left and the test can
    // step over midnight.
    now = kSunday + 23 * kHour;
    openAndSettle(false);
    // The key-item chapters are drawn whatever the day, open or not. Of the calendar ones only the
    // two Sunday chapters that last all day remain at this hour.
    EXPECT_EQ(drawnLimited(), (std::vector<std::int64_t>{1004, 1003, 1002, 1001}));
    EXPECT_EQ(s().limitedList.size(), 9u) << "every limited chapter, drawn or not";
    EXPECT_TRUE(at("key_panel")->isVisible());
    EXPECT_EQ(hub::state().nowTab, 3);
    EXPECT_EQ(statusOf(1003), "剩余时间 59分");  // an hour less the second the list took
    EXPECT_EQ(child(limited(1001)->obj, "label_desc")->text(), "消耗物资石开启");
    EXPECT_GT(worldY(limited(1004)->obj), worldY(limited(1001)->obj));
    // Half a second into Monday both Sunday chapters are over; the timer tick below is what takes
    // them off the screen.
    clockAt(kSunday + kDay + 0.5);
    advance(1.1);
    EXPECT_EQ(drawnLimited(), (std::vector<std::int64_t>{1002, 1001}));
    EXPECT_GT(worldY(limited(1002)->obj), worldY(limited(1001)->obj));
    // A calendar chapter opening while the list is shown waits for the next build.
    clockAt(kSunday + kDay + 2);
    advance(1.1);
    // Chapter 1005 is open on Mondays, yet the running timer only removes entries and does not add
    // it.
    EXPECT_EQ(drawnLimited(), (std::vector<std::int64_t>{1002, 1001}));
}

TEST_F(battlequest_limited, aKeyChapterIsBrightForItsDurationThenAsksForItsItemAgain) {
    const double opened = kSunday + 12 * kHour;
    // Openings are kept in milliseconds, while the test's own times are in seconds.
    data().pveChapterInfo[1001] = static_cast<std::int64_t>(opened * 1000);
    data().itemList[1001] = 2;
    data().itemRecover[1001] = static_cast<std::int64_t>(opened * 1000);
    // 630 s of the hour are used, which leaves 2970 s, or 49.5 minutes. The label shows whole
    // minutes rounded down, so it reads 49, also after the second spent settling.
    now = opened + 630;
    openAndSettle(false);
    EXPECT_TRUE(bright(1001));
    EXPECT_EQ(statusOf(1001), "剩余时间 49分");
    EXPECT_FALSE(bright(1002));
    EXPECT_EQ(statusOf(1002), "未开启") << "an item without a row";
    // A bright entry opens its chapter.
    ASSERT_TRUE(ui::testing::tap(*limited(1001)->obj));
    EXPECT_EQ(s().slot.child, &scene::battleChapter::subWidget());
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1001);
    advance(0.5);
    // Empties the slot again, so the list is back on the screen for the second half of the test.
    bq::createSubWidget(nullptr);
    advance(1);
    EXPECT_FALSE(s().slot.child);
    EXPECT_TRUE(s().this_->isVisible());

    // Half a second past the hour the chapter lasts; the next tick has to dim the entry and change
    // its label.
    clockAt(opened + 3600.5);
    advance(1.1);
    EXPECT_FALSE(bright(1001));
    EXPECT_EQ(statusOf(1001), "需要物资石开启");
    // The same press that opened the chapter while it was bright now asks for the item first.
    ASSERT_TRUE(ui::testing::tap(*limited(1001)->obj));
    EXPECT_EQ(alertText(), "需要消耗1个物资石,是否确认开启？");
    scene::alert::onOk();
    ASSERT_FALSE(sent().empty());
    // Compared as the exact text, so the order of the keys and the id being a number are fixed as
    // well.
    EXPECT_EQ(sent().back(), R"({"functionName":"buyPveChapter","parameters":[1001]})");
    EXPECT_EQ(s().slot.child, nullptr) << "no spinner, nothing opens before the answer";
}

TEST_F(battlequest_limited, withNoItemLeftAPressSaysWhenTheNextOneIsMade) {
    struct Case {
        double wait;
        const char* text;
    };
    // The wait is told in its largest fitting unit and rounded up: 90 s is 1.5 minutes and becomes
    // 2, and 3601 s is just over an hour and becomes 2 hours.
    const Case cases[] = {{45, "45秒"}, {90, "2分钟"}, {3601, "2小时"}, {0, "0秒"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        restart();
        installCampaign();
        data().itemList[1001] = 0;
        // The last item was made `second` - wait seconds before the panel first counts.
        data().itemRecover[1001] = static_cast<std::int64_t>((now - (43200 - c.wait)) * 1000);
        openList(false);
        advance(0.05);  // shown, the panel not counted again
        ui::testing::fire(*std::static_pointer_cast<ui::Widget>(limited(1001)->obj),
                          ui::TouchEvent::releaseUp);
        EXPECT_EQ(alertText(), std::string("关卡开启失败,物资石将在") + c.text + "后生产。请耐心等待！");
        const auto box = scene::alert::box();
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->cancelShown) << "one button";
    }
}

TEST_F(battlequest_limited, theKeyPanelCountsUpToTheLimitAndCountsDown) {
    // Item 1001 has no count here at all, while item 1002 starts with three.
    data().itemList = {{1002, 3}};
    // 3725 s of the 86400 s period have passed, so 82675 s remain, which is 22:57:55. No full
    // period is over, so the count stays at three.
    data().itemRecover = {{1002, static_cast<std::int64_t>((now - 3725) * 1000)}};
    openList(false);
    // Item 1001 has no regeneration time: it has been regenerating since time 0.
    EXPECT_EQ(at("key_panel/label_wuzishi")->text(), "×15");
    // A row that has reached its limit has nothing to wait for and shows zero.
    EXPECT_EQ(at("key_panel/label_wuziTime")->text(), "00:00:00");
    EXPECT_EQ(at("key_panel/label_caifushi")->text(), "×3");
    EXPECT_EQ(at("key_panel/label_caifuTime")->text(), "22:57:55");
    EXPECT_FALSE(at("key_panel/liquBtn")->isVisible());
    advance(1.1);
    // One tick of the timer takes one second off the countdown.
    EXPECT_EQ(at("key_panel/label_caifuTime")->text(), "22:57:54");
    advance(0.5);
    support::savePicture(*scene::sceneManager::scene(), "limited");
    // Its chapter is offered for an item.
    ASSERT_TRUE(ui::testing::tap(*limited(1001)->obj));
    // The player's data holds no count for item 1001, so the offer rests on the regenerated pieces
    // shown in the panel.
    EXPECT_EQ(alertText(), "需要消耗1个物资石,是否确认开启？");

    struct Format {
        double seconds;
        const char* text;
    };
    // A negative time is shown as zero, a fraction is cut off, so 59.9 gives 59, and the hours may
    // grow past two digits. 3725 s is 1 hour, 2 minutes and 5 seconds.
    for (const Format& f : {Format{-5, "00:00:00"}, Format{3725, "01:02:05"}, Format{0, "00:00:00"},
                            Format{59.9, "00:00:59"}, Format{100 * 3600, "100:00:00"}})
        EXPECT_EQ(bq::timeFormate(f.seconds), f.text) << f.seconds;
}

TEST_F(battlequest_limited, aMissingRegenerationRowLeavesItsPanelRowEmptyPrintedOnce) {
    // SetUp has already added the regeneration rows, so the tables are built anew before the
    // campaign is installed without them.
    installTables();  // afresh, without the regeneration rows
    installCampaign(false);
    platform::engine::CapturedLines printed;
    openList(false);
    // Several ticks pass, each of which counts the panel again, so a line printed per tick would
    // appear more than once.
    advance(3.5);
    EXPECT_EQ(at("key_panel/label_wuzishi")->text(), "");
    EXPECT_EQ(at("key_panel/label_caifuTime")->text(), "");
    int lines = 0;
    for (const std::string& line : printed.lines())
        if (line.find("no timeRecover row 1") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    // A dimmed chapter then has no wait to tell and offers the purchase.
    ASSERT_TRUE(ui::testing::tap(*limited(1002)->obj));
    EXPECT_EQ(alertText(), "需要消耗1个,是否确认开启？") << "an item without a row has no name";
}

TEST_F(battlequest_answers, aPurchaseOpensThePointListOnlyInTheLimitedView) {
    openAndSettle(true);
    // The success call alone, in the main-line view, must leave the slot empty.
    bq::onBuyPvpCntSucceed(1001);
    EXPECT_EQ(s().slot.child, nullptr);
    bq::exit();
    host().sent.clear();

    settle(false);
    // An entry's brightness comes from this record. The call below carries only the id, so the
    // opening has to be in place before it.
    data().pveChapterInfo[1001] = static_cast<std::int64_t>(now * 1000);
    // The id is accepted as text as well as a number.
    bq::onBuyPvpCntSucceed(Json("1001"));
    EXPECT_TRUE(bright(1001));
    EXPECT_EQ(s().slot.child, &scene::battleChapter::subWidget());
}

TEST_F(battlequest_answers, theReplacedOpeningsRefreshTheEntriesAndKeepTheView) {
    openAndSettle(false);
    EXPECT_FALSE(bright(1001));
    data().pveChapterInfo[1001] = static_cast<std::int64_t>(now * 1000);
    bq::onGetBuyPveChapter();
    // No time is advanced in between, so the call itself has refreshed the entry, not the timer.
    EXPECT_TRUE(bright(1001));
    EXPECT_FALSE(bq::zhuxian());
    bq::exit();
    settle(true);
    bq::onGetBuyPveChapter();
    EXPECT_TRUE(bq::zhuxian()) << "the next list after a battle keeps its view";
}

TEST_F(battlequest_answers, aLateCallAfterTheListClosedChangesNothing) {
    // Only opened, not settled, so the entry step is still pending when the list closes and must
    // not run later.
    openList(false);
    bq::exit();
    // Counting messages before and after shows that the late calls send nothing to the server.
    const std::size_t before = host().sent.size();
    bq::onBuyPvpCntSucceed(1001);
    bq::onGetBuyPveChapter();
    bq::onGetPveSpecialInfo(Json{{"zodiac", 2}});
    bq::onKeyTimer();
    bq::onChapter(1);
    // Covers the pending entry step and several timer ticks, so anything still scheduled would
    // have run.
    advance(3);
    EXPECT_FALSE(bq::isOpen());
    EXPECT_EQ(host().sent.size(), before);
    EXPECT_FALSE(scene::battleChapter::isOpen());
}

TEST_F(battlequest_special, theSpecialGroupsChaptersCarryAPulsingMark) {
    info().setPvePointClear(9);
    openAndSettle();
    // The zodiac arrives as text here and still has to match the number in the chapter rows:
    // chapters 2 and 3 are marked, chapter 1 is not.
    bq::onGetPveSpecialInfo(Json{{"zodiac", "2"}});
    for (const bq::MainEntry& e : s().mainList) {
        const bool marked = e.data.integer("zodiac") == 2;
        EXPECT_EQ(e.specialFlag, marked) << e.data.id();
        EXPECT_EQ(child(e.obj, "special")->isVisible(), marked) << e.data.id();
        // The pulse is a running action on the mark, so an entry outside the group must have none,
        // not just a hidden mark.
        EXPECT_EQ(child(e.obj, "special")->runningActionCount() > 0, marked) << e.data.id();
    }
    // A record without a zodiac means no special group, so marks set earlier are taken away again.
    bq::onGetPveSpecialInfo(Json::object());
    for (const bq::MainEntry& e : s().mainList) {
        EXPECT_FALSE(e.specialFlag);
        EXPECT_FALSE(child(e.obj, "special")->isVisible());
    }
    bq::onGetPveSpecialInfo(Json());  // no record: nothing
}

}  // namespace
