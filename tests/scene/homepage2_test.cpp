// The home page: the badge pages and their dots, the counts, the activity and monthly card
// buttons, the live count over the login server's query, the buttons, the entrance, and what it
// leaves behind when it closes.
#include "scene/homepage2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/globals.h"
#include "common/template/data/quest.h"
#include "common/template/gamedata.h"
#include "hubFixture.h"
#include "logic/http.h"
#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/arenaRankList.h"
#include "scene/badge_info.h"
#include "scene/bigCity.h"
#include "scene/guide/openFunction.h"
#include "scene/loadingMin.h"
#include "scene/pushlist.h"
#include "scene/random.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace home = scene::homepage2;
namespace quest = tmpl::data::quest;

constexpr double kDayMs = 24 * kHourMs;

// The page reads its data when it opens, so tests fill in the user data and tables first and then
// call openHome(). Changes made later reach the page through events, which the tests push
// themselves.
class HomeFixture : public HubCounters {
protected:
    // The login server's address has to be known before the page opens, because opening it sends
    // the query for the live count at once.
    void SetUp() override {
        HubCounters::SetUp();
        core::setIsClient(true);
        core::load();
        logic::http::load();
        globals::state().loginServerUrl = "http://login.test/lg";
        info().setActiveExp(0);
    }
    // Owned badges 1..n of templates 50 (pictured "7", 12 points right) and 51, in the main
    // team's slots; 0 is an empty slot.
    static void ownTeam(const Json& slots, const Json& owned) {
        // Badges are stored under their own ids, and the slots refer to those ids. Team 3 is made
        // the main team, so its slots are the ones the page shows. A slot may name an id that is
        // not among the owned badges.
        for (const Json& badge : owned) data().BadgeList[badge.at("id").get<int>()] = badge;
        data().mainTeamId = 3;
        data().newTeamList[3] = Json{{"badgeList", slots}};
    }
    static Json badge(int id, int tid) {
        return Json{{"id", id}, {"tid", tid}, {"exp", 40}, {"breakTime", 1},
                    {"index", id}, {"skillLv", 2}};
    }
    static void ownFour() {
        // The templates alternate, so neighbouring pages differ and a test can tell whether the
        // right badge was opened.
        ownTeam(Json::array({1, 2, 3, 4}),
                Json::array({badge(1, 50), badge(2, 51), badge(3, 50), badge(4, 51)}));
    }
    // Adds to the templates that are installed at the time, so after a restart() it has to follow
    // installTables().
    static void installQuests(const Json& rows) {
        tmpl::data::gametemplate::gameTemplate().add(
            support::tableFromObjects(support::withoutCheck(quest::schema()), rows));
    }
    void openHome() {
        openHub();
        ASSERT_TRUE(home::isOpen());
    }
    // Needs an open page and a path that its layout has, since the result of the lookup is used
    // without a check. A test that looks at widgets after the close must fetch them before it.
    static ui::WidgetPtr at(const std::string& path) { return home::state().widget.at(path)->obj; }
    static bool shown(const std::string& path) { return at(path)->isVisible(); }
    // Gives "hidden" when the count's background is not shown, whatever number the label under it
    // still holds.
    static std::string countOf(const std::string& button) {
        return shown(button + "/num_bg") ? at(button + "/num_bg/num_atlas")->text() : "hidden";
    }
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) out.push_back(message.text);
        return out;
    }
    // The live query of this opening answered.
    void answerLive(int result, const std::string& body) {
        // The newest request belongs to the latest opening. The two frames afterwards let the
        // reply reach the page before the test looks at it.
        ASSERT_FALSE(host().httpRequests.empty());
        host().respondHttp(host().httpRequests.back().id, {result, "", body});
        frames(2);
    }
    static ui::WidgetPtr dotImage(int page, const char* image) {
        // Pages are numbered from 1 as on the page itself, while the list starts at 0. Of the two
        // images, img2 is the lit one.
        return scene::tool::findChild(home::state().pages.at(page - 1).dot, image, "ImageView");
    }
};

void installBadgeLooks() {
    auto* badges = tmpl::data::gametemplate::gameTemplate().find("badge");
    ASSERT_TRUE(badges);
    badges->find(50)->set("img", "7");
    badges->find(50)->set("imgOffsetX", 12);
}

class homepage2_pages : public HomeFixture {};

TEST_F(homepage2_pages, oneBadgeGivesOnePageWithoutDotsFourGiveFourDotsTheFirstLit) {
    // Slots of 0, of a badge no longer owned and of a badge without a template are skipped.
    ownTeam(Json::array({0, 1, 99, 5}), Json::array({badge(1, 50), badge(5, 0)}));
    openHome();
    // Of the four slots only badge 1 counts: 0 is empty, 99 is not owned, and badge 5 has template
    // 0, which has no row.
    ASSERT_EQ(home::state().pages.size(), 1u);
    EXPECT_FALSE(shown("center/pagePanel"));
    EXPECT_FALSE(dotImage(1, "img1")->isVisible());
    EXPECT_FALSE(dotImage(1, "img2")->isVisible());

    // A restart begins without tables or user data, so both are set up again before the page is
    // opened a second time.
    restart();
    installTables();
    ownFour();
    openHome();
    const auto& pages = home::state().pages;
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(shown("center/pagePanel"));
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // The dots stand 40 apart with the first at 20, so four of them are at 20, 60, 100 and
        // 140.
        EXPECT_DOUBLE_EQ(pages[n - 1].dot->position().x, 40.0 * n - 20);
        EXPECT_EQ(dotImage(n, "img2")->isVisible(), n == 1);
        // At rest only the current page's picture is visible. The others come back while the view
        // is being turned.
        EXPECT_EQ(pages[n - 1].picture->isVisible(), n == 1);
    }
    EXPECT_EQ(at("center/pageView")->children().size(), 4u);
}

TEST_F(homepage2_pages, thePictureShowsTheTemplateAndFadesInOnTheNextFrame) {
    installBadgeLooks();
    ownTeam(Json::array({1}), Json::array({badge(1, 50)}));
    // Goes through the scene change itself rather than openHome(), so that the test stops right
    // after the page opens and can catch the picture half faded.
    scene::sceneManager::change(SceneType::mainScene);
    advance(0.5);  // the hub opens the home page at the end of its entrance
    frames(1);
    ASSERT_TRUE(home::isOpen());
    const ui::WidgetPtr picture = home::state().pages.at(0).picture;
    const ui::WidgetPtr head = at("center/head");
    EXPECT_FALSE(head->isVisible());
    EXPECT_EQ(picture->texture(), "Image/icon_npc_7.png");
    EXPECT_TRUE(picture->isVisible());
    EXPECT_LT(picture->opacity(), 255);
    advance(0.35);
    EXPECT_DOUBLE_EQ(picture->opacity(), 255);
    const ui::WidgetPtr view = at("center/pageView");  // at rest now
    // The picture sits inside the page view and the head does not, so the view's position is
    // subtracted to bring both into the same space. The 12 is the offset from the template, and a
    // tall screen raises the picture by another 130.
    EXPECT_DOUBLE_EQ(picture->position().x, head->position().x - view->position().x + 12);
    EXPECT_DOUBLE_EQ(picture->position().y, head->position().y - view->position().y + 130)
        << "a screen over 960";
}

TEST_F(homepage2_pages, openedBeforeTheBadgeListTheLaterListBuildsThemOnce) {
    openHome();
    EXPECT_TRUE(home::state().pages.empty());
    EXPECT_FALSE(home::state().isShowTeam);
    ownFour();
    // Either list event may be the one that completes the data. The first builds the four pages,
    // and the second must not add them again, nor their dots.
    logic::event::pushEvent("ON_GET_TEAM_LIST");
    EXPECT_EQ(home::state().pages.size(), 4u);
    logic::event::pushEvent("ON_GET_BADGE_LIST");
    EXPECT_EQ(home::state().pages.size(), 4u);
    EXPECT_EQ(at("center/pagePanel")->children().size(), 4u);
}

TEST_F(homepage2_pages, aTurnMovesTheLitDotAndReleasingAPictureOpensItsBadge) {
    ownFour();
    openHome();
    const auto view = home::state().widget.at("center/pageView")->objAs<ui::PageView>();
    // The view counts pages from 0 and currentPage from 1, so scrolling to 1 means page 2. The
    // page takes the turn over after a short delay, which is why currentPage is still 1 directly
    // after the event.
    view->scrollToPage(1);
    home::onPageEvent("onPage");
    EXPECT_EQ(home::state().currentPage, 1) << "after 0.05 s";
    advance(0.1);
    EXPECT_EQ(home::state().currentPage, 2);
    EXPECT_FALSE(dotImage(1, "img2")->isVisible());
    EXPECT_TRUE(dotImage(2, "img2")->isVisible());
    EXPECT_FALSE(home::state().pages[0].picture->isVisible());
    // While the view is being turned the neighbours must be visible, or the player would drag an
    // empty page into sight.
    home::onPageEvent("forbid_scrollview");
    EXPECT_TRUE(home::state().pages[0].picture->isVisible());
    EXPECT_TRUE(home::state().pages[2].picture->isVisible());

    const ui::WidgetPtr picture = home::state().pages[1].picture;
    // Calls the picture's listener directly, so the test does not depend on where the picture lies
    // on the screen.
    picture->touchListener()(ui::TouchEvent::releaseUp, {});
    ASSERT_TRUE(scene::badge_info::isOpen());
    // The record must describe badge 2 of template 51, the one on page 2, with the values that
    // badge() gave it.
    const Json& record = scene::badge_info::state().openingRecord;
    EXPECT_EQ(record.at("badgeTid"), 51);
    EXPECT_EQ(record.at("badgeId"), 2);
    EXPECT_EQ(record.at("badgeExp"), 40);
    EXPECT_EQ(record.at("badgeSkillLv"), 2);
    EXPECT_EQ(record.at("badgeInfo"), badge(2, 51));
    EXPECT_FALSE(scene::badge_info::state().isPage) << "no paging between badges";
    EXPECT_FALSE(home::state().this_->isVisible());
    const auto& audio = platform::engine::audio::player().calls;
    EXPECT_NE(std::find_if(audio.begin(), audio.end(),
                           [](const std::string& c) { return c.find("system_16") != c.npos; }),
              audio.end());
    scene::badge_info::exit();  // the page tells the home page
    EXPECT_TRUE(home::state().this_->isVisible());
}

class homepage2_counts : public HomeFixture {};

TEST_F(homepage2_counts, theServersCountsAreCappedAndZeroHides) {
    struct Case {
        // Kept as Json so that a case can hold text instead of a number.
        Json giftNum;
        int messages;
        const char* gift;
        const char* mail;
    };
    const Case cases[] = {
        {150, 120, "99", "99"},
        {0, 0, "hidden", "hidden"},
        {7, 3, "7", "3"},
        {"many", 1, "hidden", "1"},  // a gift count that is not a number reads 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gift);
        restart();
        installTables();
        // Written into the record directly, since the setter used further down takes a number.
        info().record["giftNum"] = c.giftNum;
        // The mail count is the number of cached messages, so 120 empty objects are enough to go
        // over the limit of 99.
        data().pushMessageCache.assign(c.messages, Json::object());
        openHome();
        EXPECT_EQ(countOf("center/top/btn_gift"), c.gift);
        EXPECT_EQ(countOf("center/top/btn_mail"), c.mail);
    }
    // The page from the last case is still open, so these counts must arrive through the events
    // alone, without a new opening.
    info().setGiftNum(4);
    logic::event::pushEvent("REFRESH_GIFT_NUM");
    data().pushMessageCache.assign(2, Json::object());
    logic::event::pushEvent("NEW_PUSH_MESSAGE");
    EXPECT_EQ(countOf("center/top/btn_gift"), "4");
    EXPECT_EQ(countOf("center/top/btn_mail"), "2");
}

TEST_F(homepage2_counts, readyQuestsCountWhenProgressReachesTheGoalAndPulse) {
    installQuests(Json::array({
        {{"id", 1}, {"activity", 0}, {"finishCnt", 5}},
        {{"id", 2}, {"activity", 0}, {"finishCnt", 5}},
        {{"id", 3}, {"activity", 0}, {"finishCnt", 5}},
        {{"id", 4}, {"activity", 0}, {"finishCnt", 2}},
    }));
    // 1 exactly at its goal, 2 short of it, 3 collected, 4 over it, 77 without a row.
    data().QuestData = {{1, 5}, {2, 4}, {3, 9}, {4, 3}, {77, 100}};
    data().QuestDataReached = {3};
    openHome();
    EXPECT_EQ(countOf("center/left/btn_achieve"), "2");
    const ui::WidgetPtr badge = at("center/left/btn_achieve/num_bg");
    double largest = 0;
    // Looks at the scale for three seconds in steps of 0.05 s. The samples can miss the peak of
    // the pulse, so the check asks for a little less than a full swing.
    for (int i = 0; i < 60; ++i, advance(0.05)) largest = std::max(largest, badge->scaleX());
    EXPECT_GT(largest, 1.15) << "the pulse";
}

class homepage2_live : public HomeFixture {};

TEST_F(homepage2_live, eachOpeningAsksAndCountsTheEntriesMarkedLive) {
    openHome();
    ASSERT_EQ(host().httpRequests.size(), 1u);
    EXPECT_EQ(host().httpRequests[0].url, "http://login.test/lg?type=12");
    // An entry counts when its third element is 1 or "1", which holds for the first three. The
    // values 0 and 2, the entry that is too short, the text and the object are skipped without
    // spoiling the rest.
    answerLive(0, R"({"errCode":0,"list":[[1,"a",1],[2,"b","1"],[3,"c",1],[4,"d",0],[5,"e",2],)"
                  R"([6,7],"x",{"2":1}]})");
    EXPECT_EQ(countOf("center/left/btn_zhibo"), "3");

    struct Case {
        int result;
        const char* body;
        const char* count;
    };
    const Case cases[] = {
        {0, R"({"errCode":1,"list":[[1,"a",1]]})", "hidden"},
        {0, R"({"errCode":0})", "hidden"},
        {0, "not json", "hidden"},
        {-1, "", nullptr},  // a failed request leaves the count as the layout has it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        hub::createSubWidget(hub::widgetModule("homepage"));  // each opening asks again
        // Read after the new opening but before its reply, so that it holds what the layout shows
        // when no answer has come in.
        const std::string before = countOf("center/left/btn_zhibo");
        answerLive(c.result, c.body);
        EXPECT_EQ(countOf("center/left/btn_zhibo"), c.count ? c.count : before);
    }
    // One request for the first opening and one for each of the four cases, so none was repeated
    // after a failure.
    EXPECT_EQ(host().httpRequests.size(), 1u + std::size(cases));
}

TEST_F(homepage2_live, aReplyAfterThePageClosedChangesNothing) {
    openHome();
    // Noted while the page is open, so that the reply below answers exactly this page's request
    // after it has closed.
    const std::int64_t id = host().httpRequests.back().id;
    hub::createSubWidget(hub::widgetModule("bigCity"));
    ASSERT_FALSE(home::isOpen());
    host().respondHttp(id, {0, "", R"({"errCode":0,"list":[[1,"a",1]]})"});
    frames(2);
    EXPECT_FALSE(home::isOpen());
}

class homepage2_activity : public HomeFixture {};

TEST_F(homepage2_activity, theButtonShowsWhileAnActivityRuns) {
    const double now = core::getSyncedTime();
    // Writes a time in the local form the quest table uses. Seconds are cut off, which does not
    // matter here because the windows begin and end at least a day away from now.
    const auto date = [](double seconds) {
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm local{};
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
        return std::string(text);
    };
    const std::string closedYesterday =
        date(now - 3 * 86400) + ";" + date(now - 86400);
    const std::string openNow = date(now - 86400) + ";" + date(now + 86400);
    // createTime 100 s and a part ago: the part counts as a whole second, so it is 100 s old.
    const double created = (std::floor(now) - 100) * 1000 - 1;
    struct Case {
        const char* what;
        Json row;
        std::int64_t progress;
        bool collected;
        bool runs;
    };
    // The quest's goal is 5. With timeType 2 the parameter is a window, and a quest that reached
    // its goal stays on after the window until it is collected. With timeType 1 it is a span in
    // seconds after registration, where the last second still counts. A prerequisite must have
    // been collected, and a parameter that cannot be read keeps the button hidden.
    const Case cases[] = {
        {"closed yesterday, ready", {{"timeType", 2}, {"timeParam", closedYesterday}}, 5, false,
         true},
        {"closed yesterday, not ready", {{"timeType", 2}, {"timeParam", closedYesterday}}, 4,
         false, false},
        {"closed yesterday, collected", {{"timeType", 2}, {"timeParam", closedYesterday}}, 5,
         true, false},
        {"open window", {{"timeType", 2}, {"timeParam", openNow}}, 0, false, true},
        {"window that does not read", {{"timeType", 2}, {"timeParam", "2015-11-26;x"}}, 0, false,
         false},
        {"prerequisite not collected", {{"timeType", 0}, {"preQuest", "8"}}, 0, false, false},
        {"prerequisite that does not read", {{"timeType", 0}, {"preQuest", "9,x"}}, 0, false,
         false},
        {"prerequisite collected", {{"timeType", 0}, {"preQuest", "9"}}, 0, false, true},
        {"100 s after registration, span 100", {{"timeType", 1}, {"timeParam", "100"}}, 0, false,
         true},
        {"100 s after registration, span 99", {{"timeType", 1}, {"timeParam", "99"}}, 0, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        installTables();
        Json row = c.row;
        row["id"] = 1;
        row["activity"] = 1;
        row["finishCnt"] = 5;
        // Quests 8 and 9 exist as prerequisites. Their activity is 0, so they are not activities
        // that could show the button themselves.
        installQuests(
            Json::array({row, {{"id", 8}, {"activity", 0}}, {{"id", 9}, {"activity", 0}}}));
        // If now were 1000000 s, created would be 999899999 ms. That is rounded up to 999900 s,
        // which makes the age 100 s: a span of 100 still covers it and a span of 99 does not.
        info().setCreateTime(static_cast<std::int64_t>(created));
        data().QuestData = {{1, c.progress}};
        // Quest 9 is collected in all cases and 8 in none, which is what separates the two
        // prerequisite cases.
        data().QuestDataReached = {9};
        if (c.collected) data().QuestDataReached.insert(1);
        openHome();
        EXPECT_EQ(shown("center/top/btn_activity"), c.runs);
        // A hidden button must not take touches either, so both are compared with the same
        // expectation, and then with the page's own rule.
        EXPECT_EQ(at("center/top/btn_activity")->isTouchEnabled(), c.runs);
        EXPECT_EQ(home::activityRuns(*tmpl::gamedata::row("quest", 1)), c.runs);
    }
}

TEST_F(homepage2_activity, datesReadAsLocalTimeWithHour24TheDaysEnd) {
    // Hour 24 is read as midnight of the following day and not refused as out of range.
    EXPECT_EQ(home::GetTimeByDate("2015-11-26 24:00"), quest::localTimeOf("2015-11-27 00:00"));
    // Comparing two times of the same day gives 1.5 hours, or 5400 s, whatever time zone the test
    // runs in.
    EXPECT_EQ(*home::GetTimeByDate("2015-11-26 01:30") - *home::GetTimeByDate("2015-11-26 00:00"),
              5400);
    // A text that does not match the form gives no value at all, so callers have to check the
    // result before using it.
    EXPECT_FALSE(home::GetTimeByDate("26.11.2015"));
    EXPECT_FALSE(home::GetTimeByDate(""));
}

class homepage2_card : public HomeFixture {};

TEST_F(homepage2_card, theButtonShowsWhileTheCardIsValidAndCollectable) {
    // Cut to whole seconds, so the times derived from it are whole days away from a full second.
    const double nowMs = std::floor(core::getSyncedTime()) * 1000;
    struct Case {
        const char* what;
        double boughtMs;
        bool shown;
    };
    // A card is still valid on day 30 and no longer on day 31. A purchase time of 0 means that no
    // card was bought.
    const Case cases[] = {
        {"30 whole days ago", nowMs - 30 * kDayMs, true},
        {"31 days ago", nowMs - 31 * kDayMs, false},
        {"never", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        installTables();
        info().setCardBuyTime(static_cast<std::int64_t>(c.boughtMs));
        // With 0 nothing has been collected yet, so the button depends on the purchase time alone.
        info().setCardGetTime(0);
        openHome();
        EXPECT_EQ(shown("center/top/btn_yueka"), c.shown);
        EXPECT_EQ(at("center/top/btn_yueka")->isTouchEnabled(), c.shown);
    }
    // The last case left a card never bought; buy one now.
    info().setCardBuyTime(static_cast<std::int64_t>(nowMs));
    // The new purchase time is picked up when this event arrives, while the page stays open.
    logic::event::pushEvent("ON_BUY_CARD");
    const ui::WidgetPtr button = at("center/top/btn_yueka");
    ASSERT_TRUE(button->isVisible());
    advance(1.1);
    EXPECT_NE(button->rotation(), 0) << "it shakes a second after it shows";
    ASSERT_TRUE(ui::testing::tap(*button));
    EXPECT_EQ(sent().back(), R"({"functionName":"getCardGift"})");
    // A collection time of now means today's gift is taken. The button then hides, and its shaking
    // has to end upright, or it would come back tilted.
    info().setCardGetTime(static_cast<std::int64_t>(nowMs));
    logic::event::pushEvent("ON_GET_CARD_SUCCEED");
    EXPECT_FALSE(button->isVisible());
    EXPECT_DOUBLE_EQ(button->rotation(), 0);
}

class homepage2_buttons : public HomeFixture {};

TEST_F(homepage2_buttons, eachButtonOpensItsScreen) {
    struct Case {
        const char* button;
        const char* opened;  // the hub's sub-screen afterwards
        const char* board;   // the leaderboard's entry, when it opens that
    };
    // Mail leaves the hub's sub-screen at "homepage", because the message center opens over the
    // page instead of replacing it. It comes last so that the message center is still open after
    // the loop.
    const Case cases[] = {
        {"center/left/btn_setting", "setting", nullptr},
        {"center/left/btn_prop", "random", nullptr},
        {"center/left/btn_notice", "arenaRankList", "vipExp"},
        {"center/left/btn_achieve", "arenaRankList", "questRunning"},
        {"center/top/btn_gift", "giftList", nullptr},
        {"center/top/btn_mail", "homepage", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        restart();
        installTables();
        openHome();
        advance(1);  // the buttons have faded in
        ASSERT_TRUE(ui::testing::tap(*at(c.button)));
        EXPECT_EQ(hub::state().subWidget, hub::widgetModule(c.opened));
        if (c.board) {
            // The leaderboard's entry is read only after a short wait, which gives the new screen
            // time to settle.
            advance(0.6);
            EXPECT_EQ(scene::arenaRankList::state().currentRank, c.board);
        }
    }
    EXPECT_TRUE(scene::pushlist::this_()) << "the message center is open";
    // Calls the handler directly, so it does not matter whether an activity is running and the
    // button is shown.
    home::onActivity("releaseUp");
    advance(0.6);
    EXPECT_EQ(scene::arenaRankList::state().currentRank, "activity");

    restart();
    installTables();
    openHome();
    // The counter is set up before the press, since a listener added later would miss the event.
    int& clicks = counter("CLICK_OPEN_FUNCTION_503");
    home::onProp("releaseUp");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene::random::parentFrom(), "homepage");
}

TEST_F(homepage2_buttons, thePushButtonNeverShows) {
    openHome();
    // Waits until the entrance is over, so that a button that merely fades in late would be
    // noticed.
    advance(1);
    EXPECT_FALSE(shown("center/top/btn_push"));
    EXPECT_FALSE(at("center/top/btn_push")->isTouchEnabled());
}

TEST_F(homepage2_buttons, theLiveButtonOpensTheCityAndAsksForRoomsOnlyOnceTheyAreOpen) {
    openHome();
    int& clicks = counter("CLICK_OPEN_FUNCTION_1309");
    // No unlock step is installed here, so the city opens but the rooms are not yet available to
    // ask for.
    home::onZhibo("releaseUp");
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(scene::bigCity::isOpen());
    // Without the city's entrance: its title bar does not drop in.
    for (const char* path : {"topBar", "topBar/label"}) {
        EXPECT_TRUE(scene::kit::need(scene::bigCity::state().widget, path)->runningActions().empty())
            << path;
    }
    // Goes through all the messages and not just the last, as the request could have been sent
    // before others.
    for (const std::string& message : sent())
        EXPECT_EQ(message.find("getRoomList"), std::string::npos);

    restart();
    installTables();
    // With this step installed the rooms count as open, so the same press now also sends the
    // request and shows the loading sign until the answer comes.
    installSteps(Json::array({openStep(scene::bigCity::kClubClubBtn)}));
    openHome();
    home::onZhibo("releaseUp");
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back(), R"({"functionName":"getRoomList","parameters":[1,1]})");
    EXPECT_TRUE(scene::loadingMin::shown());
}

class homepage2_steps : public HomeFixture {};

TEST_F(homepage2_steps, theLiveButtonsStepPressesItAndRunsAgainOnEachUnlockChange) {
    // Opened before the step is in the table: the button carries no guide.
    openHome();
    // Looks the record up on each call, because the guide is attached only later. A button without
    // a record counts as having no hand.
    const auto hand = [] {
        const auto* record = ::guide::openFunction::guideOf(*at("center/left/btn_zhibo"));
        return record && record->hasHandEffect;
    };
    EXPECT_FALSE(hand());
    installSteps(Json::array({openStep(home::kBadgeEquipClubBtn)}));
    // Installing the step does not change the open page by itself. It is this event that makes the
    // page run its steps again and put the hand on the button.
    logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
    EXPECT_TRUE(hand()) << "the unlock change runs the steps again";
    advance(1);
    // The step's guide overlay takes the tap and presses the button's handler.
    ASSERT_TRUE(ui::testing::tap(*at("center/left/btn_zhibo")));
    EXPECT_TRUE(scene::bigCity::isOpen());
    EXPECT_FALSE(home::isOpen());
}

class homepage2_entry : public HomeFixture {};

TEST_F(homepage2_entry, theColumnsSlideInAndTheButtonsFadeInTurn) {
    ownFour();
    openHome();
    // The resting positions are read after the first entrance, as the offsets checked below are
    // measured from them.
    advance(1);  // the first entrance has played
    const auto x = [](const char* path) { return at(path)->position().x; };
    const double left = x("center/left"), top = x("center/top"),
                 activity = x("center/top/btn_activity"), view = x("center/pageView"),
                 dots = x("center/pagePanel");
    // The entrance puts everything at its starting place immediately, so the offsets can be
    // checked before a single frame has passed.
    home::onEnter(nullptr);
    EXPECT_DOUBLE_EQ(x("center/left"), left - 350);
    EXPECT_DOUBLE_EQ(x("center/top"), top - 250);
    EXPECT_DOUBLE_EQ(x("center/top/btn_activity"), activity + 700);
    EXPECT_DOUBLE_EQ(x("center/pageView"), view + 640);
    EXPECT_DOUBLE_EQ(x("center/pagePanel"), dots + 640);
    const char* order[] = {"btn_setting", "btn_prop", "btn_notice", "btn_achieve", "btn_zhibo"};
    for (const char* name : order)
        EXPECT_DOUBLE_EQ(at(std::string("center/left/") + name)->opacity(), 0);
    // Frame by frame from the start: the column arrives at 0.3 s, then the buttons start at 0.3,
    // 0.4 ... 0.7 s, 0.2 s each.
    double t = 0;
    const auto until = [&](double end) {
        // The time runs on between calls, so the arguments count from the start of the entrance.
        // The small margin keeps rounding in the sum of the frames from adding one frame too many.
        for (; t < end - 1e-9; t += 1.0 / 60) advance(1.0 / 60);
    };
    const auto opacity = [](const char* name) {
        return at(std::string("center/left/") + name)->opacity();
    };
    until(0.25);
    EXPECT_GT(at("center/top/btn_gift")->opacity(), 0) << "the top row fades in from 0.2 s";
    EXPECT_LT(x("center/left"), left);
    EXPECT_DOUBLE_EQ(opacity("btn_setting"), 0);
    // At 0.36 s the columns have arrived and the first button has begun at 0.3 s, while the second
    // waits for 0.4 s.
    until(0.36);
    EXPECT_DOUBLE_EQ(x("center/left"), left);
    EXPECT_DOUBLE_EQ(x("center/top"), top);
    EXPECT_DOUBLE_EQ(x("center/top/btn_activity"), activity);
    EXPECT_DOUBLE_EQ(x("center/pageView"), view);
    EXPECT_GT(opacity("btn_setting"), 0);
    EXPECT_DOUBLE_EQ(opacity("btn_prop"), 0);
    until(0.46);
    EXPECT_GT(opacity("btn_prop"), 0);
    EXPECT_DOUBLE_EQ(opacity("btn_notice"), 0);
    // The third button ran from 0.5 to 0.7 s and is done. The fifth runs from 0.7 to 0.9 s and is
    // caught in the middle.
    until(0.76);
    EXPECT_DOUBLE_EQ(opacity("btn_notice"), 255);
    EXPECT_GT(opacity("btn_zhibo"), 0);
    EXPECT_LT(opacity("btn_zhibo"), 255);
    until(1.0);
    EXPECT_DOUBLE_EQ(opacity("btn_zhibo"), 255);
}

TEST_F(homepage2_entry, closedItKeepsNothingRunningAndTakesNoEvents) {
    ownFour();
    installQuests(Json::array({{{"id", 1}, {"activity", 0}, {"finishCnt", 1}}}));
    data().QuestData = {{1, 1}};
    info().setCardBuyTime(static_cast<std::int64_t>(nowMs()));
    openHome();
    // These widgets are held by the test, so their actions can still be counted once the page has
    // let go of them.
    const ui::WidgetPtr badge = at("center/left/btn_achieve/num_bg");
    const ui::WidgetPtr card = at("center/top/btn_yueka");
    const ui::WidgetPtr left = at("center/left");
    // Starts the entrance again, so that the page is closed while its columns are moving and not
    // after they have come to rest.
    home::onEnter(nullptr);
    hub::createSubWidget(hub::widgetModule("bigCity"));
    ASSERT_FALSE(home::isOpen());
    EXPECT_TRUE(home::state().pages.empty());
    EXPECT_FALSE(home::state().isShowTeam);
    EXPECT_EQ(home::state().currentPage, 1);
    EXPECT_EQ(badge->runningActionCount(), 0u);
    EXPECT_EQ(left->runningActionCount(), 0u);
    // The card's shake would begin one second after the button shows, so waiting two seconds
    // covers a start that was left pending.
    advance(2);
    EXPECT_EQ(card->runningActionCount(), 0u) << "no shake after the close";
    data().pushMessageCache.assign(3, Json::object());
    logic::event::pushEvent("NEW_PUSH_MESSAGE");
    // The four badges are still owned, so a listener left behind would build the pages again here.
    logic::event::pushEvent("ON_GET_TEAM_LIST");
    EXPECT_TRUE(home::state().pages.empty());
}

TEST_F(homepage2_entry, homePageWithAFourBadgeTeamAndCounts) {
    ownFour();
    info().setGiftNum(3);
    data().pushMessageCache.assign(12, Json::object());
    info().setCardBuyTime(static_cast<std::int64_t>(nowMs()));
    openHome();
    // Both entries are marked live, which gives the count of 2 in the picture.
    answerLive(0, R"({"errCode":0,"list":[[1,"a",1],[2,"b",1]]})");
    advance(1);
    EXPECT_EQ(countOf("center/left/btn_zhibo"), "2");
    support::savePicture(*scene::sceneManager::scene(), "home");
}

}  // namespace
