// The old home page: the fit to the screen, the counts and the anchors query, the offline message,
// the direct open and the entrance, the controls, and the routines nothing starts (team view,
// cover flow and slideshow, drag panel, light chaser); what the page leaves behind when it closes.
#include "scene/homepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/globals.h"
#include "common/template/gamedata.h"
#include "hubFixture.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/arenaRankList.h"
#include "scene/badge_info.h"
#include "scene/bigCity.h"
#include "scene/playerInfo.h"
#include "scene/alert.h"
#include "scene/privateChat.h"
#include "scene/pushlist.h"
#include "scene/rank.h"
#include "scene/roleinfo2.h"
#include "support/pictures.h"
#include "support/screen.h"

namespace {

using namespace hubTest;
namespace home = scene::homepage;
using platform::engine::Vec2;

// Shared ground for the page's test groups, which derive from it mainly to get a name of their
// own. It starts from the hub fixture and counters in HubCounters and adds a login server, a way
// to open the page, and short readers for its widgets, counts, requests and sent messages.
class OldHomeFixture : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        core::setIsClient(true);
        core::load();
        logic::http::load();
        // The anchors query is this address with "?type=12" added, and the counts test compares
        // the whole URL.
        globals::state().loginServerUrl = "http://login.test/lg";
        info().setActiveExp(0);
    }
    // The hub with its own home page, then this page in its place; the home page's own live
    // query is forgotten, so the last request is this page's.
    void openPage(double height = support::realScreen().height) {
        // The height is set before the hub and the page are built, so both are laid out for it.
        setHeight(height);
        openHub();
        host().httpRequests.clear();
        hub::createSubWidget(&home::subWidget());
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // line.
        ASSERT_TRUE(home::isOpen());
    }
    static void setHeight(double height) { support::useScreen(height); }
    // Looks a widget up by its slash-joined path below the page root. It reads the page's current
    // table, so a test that needs a widget after the page closes has to fetch it beforehand.
    static ui::WidgetPtr at(const std::string& path) { return home::state().widget.at(path)->obj; }
    static bool shown(const std::string& path) { return at(path)->isVisible(); }
    // Reads the number bubble of a button, or "hidden" when the bubble is off. Visibility is asked
    // first, so a number left in a hidden bubble is not mistaken for a shown count.
    static std::string countOf(const std::string& button) {
        return shown(button + "/num_bg") ? at(button + "/num_bg/num_atlas")->text() : "hidden";
    }
    // Answers the newest request on the fake host, so the query meant must be the last one made.
    // The two frames give the page time to receive the answer before the test looks at it.
    void answerAnchors(int result, const std::string& body) {
        // back() on an empty list is undefined, so a query that was never made has to end the
        // helper here.
        ASSERT_FALSE(host().httpRequests.empty());
        host().respondHttp(host().httpRequests.back().id, {result, "", body});
        frames(2);
    }
    // The texts of the messages sent so far, in sending order, so back() is the newest.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) out.push_back(message.text);
        return out;
    }
    // Whether the hub's top bar has risen off the screen and its bottom bar sunk below it.
    static bool hubBarsAway() {
        const hub::State& s = hub::state();
        // The top bar is compared exactly and counts as away only once its full 800 rise is done.
        // The bottom bar needs just more than 200 below its rest, so both bars must have left for
        // this to be true.
        return s.topWidget.obj->position().y == s.topRest.y + 800 &&
               s.bottomWidget.obj->position().y < s.bottomRest.y - 200;
    }
};

// ---- Fit
// ------------------------------------------------------------------------------------------

class homepage_fit : public OldHomeFixture {};

TEST_F(homepage_fit, tallerScreensDrawTheSceneLargerAndLowerInThreeGroups) {
    // What one screen height gave: the common scale and the resting heights, kept as plain numbers
    // because the page they came from is gone once the next height is placed.
    struct Placed {
        double scale = 0;
        std::vector<double> y;  // of each path below, in the page root's space
    };
    const std::vector<std::string> paths = {"middle_layout/stone_img",
                                            "middle_layout/selected_layout",
                                            "middle_layout/team_layout",
                                            "middle_layout/info_btn",
                                            "middle_layout/gift_btn",
                                            "middle_layout/fog_img",
                                            "bottom_layout"};
    // Builds the page from a fresh start for one height, so nothing of the previous height can
    // leak into the figures.
    const auto place = [&](double height) {
        restart();
        installTables();
        openPage(height);
        advance(0.3 + 2.1);  // the entrance has ended and the float is back at rest
        Placed p;
        // The stone's scale stands for the group; the two circles and the card must match it
        // exactly.
        p.scale = at("middle_layout/stone_img")->scaleX();
        for (const char* path : {"middle_layout/magic_bg1", "middle_layout/magic_bg2",
                                 "middle_layout/selected_layout"})
            EXPECT_DOUBLE_EQ(at(path)->scaleX(), p.scale) << path;
        for (const std::string& path : paths) p.y.push_back(at(path)->position().y);
        return p;
    };
    const Placed low = place(960);
    // The taller screen goes second because its page stays open, and the checks and the picture at
    // the end of the test look at that page.
    const Placed tall = place(1136);
    EXPECT_DOUBLE_EQ(low.scale, 0.9);
    EXPECT_DOUBLE_EQ(tall.scale, 1.0);
    // How much lower each path sits at 1136 than at 960, in the order of paths. Heights grow
    // upwards, so low minus tall is positive for a move down: 90 for the stone and the card, 50
    // for the team and the two buttons, 30 for the fog and the bottom bar.
    const double down[] = {90, 90, 50, 50, 50, 30, 30};
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_NEAR(low.y[i] - tall.y[i], down[i], 1e-6) << paths[i];
    // 176 is the extra screen height, 1136 - 960, and the middle layout takes all of it: 620 + 176
    // = 796.
    EXPECT_DOUBLE_EQ(at("middle_layout")->contentSize().height, 620 + 176);
    EXPECT_FALSE(shown("top_bg")) << "the banner stays hidden";
    EXPECT_FALSE(at("top_bg/left_btn")->isTouchEnabled());
    support::savePicture(*scene::sceneManager::scene(), "home1136");
}

// ---- Counts and anchors
// ---------------------------------------------------------------------------

class homepage_counts : public OldHomeFixture {};

// Checks the counts taken at the opening first, then the same counts refreshed by events while the
// page stays open.
TEST_F(homepage_counts, messagesCapAt99GiftsDoNotAndZeroHides) {
    struct Case {
        int gifts;
        int messages;
        const char* gift;
        const char* info;
    };
    // The first row gives both buttons 120, so the cap shows on the messages alone: gifts read
    // "120", messages "99". The zero row checks that the bubble goes away instead of showing "0".
    const Case cases[] = {
        {120, 120, "120", "99"},
        {0, 0, "hidden", "hidden"},
        {3, 7, "3", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gift);
        restart();
        installTables();
        info().setGiftNum(c.gifts);
        // Empty objects are enough, since the count goes by how many messages are cached and not
        // by what they hold.
        data().pushMessageCache.assign(c.messages, Json::object());
        openPage();
        EXPECT_EQ(countOf("middle_layout/gift_btn"), c.gift);
        EXPECT_EQ(countOf("middle_layout/info_btn"), c.info);
    }
    // From here the page of the last case, showing 3 and 7, stays open. Each value is changed
    // before its event is pushed, because the handler reads the stored data and the event carries
    // no number.
    info().setGiftNum(5);
    logic::event::pushEvent("REFRESH_GIFT_NUM");
    data().pushMessageCache.assign(2, Json::object());
    logic::event::pushEvent("REFRESH_SETTING_NUM");
    EXPECT_EQ(countOf("middle_layout/gift_btn"), "5");
    EXPECT_EQ(countOf("middle_layout/info_btn"), "2");
    // A second event must lead to the same recount, so the cache changes size again, from 2 to 4,
    // to make its effect visible.
    data().pushMessageCache.assign(4, Json::object());
    logic::event::pushEvent("NEW_PUSH_MESSAGE");
    EXPECT_EQ(countOf("middle_layout/info_btn"), "4");
}

TEST_F(homepage_counts, theAnchorsAnswerCountsTheLiveOnesThroughTheCheckedReader) {
    openPage();
    // openPage cleared the hub's own requests, so exactly one entry means the page asked once.
    ASSERT_EQ(host().httpRequests.size(), 1u);
    EXPECT_EQ(host().httpRequests[0].url, "http://login.test/lg?type=12");
    Json many = Json::array();
    // Rows alternate between the number 1 and the string "1" in their third element. Both mean
    // live, so all 150 count and the cap brings them to 99; if one form were missed, 75 would
    // show.
    for (int i = 0; i < 150; ++i)
        many.push_back(Json::array({i, "a", i % 2 ? Json(1) : Json("1")}));
    answerAnchors(0, Json{{"errCode", 0}, {"list", many}}.dump());
    EXPECT_EQ(countOf("bottom_layout/explore_btn"), "99");

    // One answer to the query and the count expected after it; a null count means the answer must
    // leave the number on show alone.
    struct Case {
        int result;
        std::string body;
        const char* count;  // null: as before
    };
    // In the first body two of five entries count: "x" is no row, the object is no array and [3]
    // has no third element. Text that does not parse and a failed request keep the old count. An
    // answer that parses but has no live row, an error code or the wrong shape counts as zero and
    // hides the bubble.
    const Case cases[] = {
        {0, R"({"errCode":0,"list":[[1,"a",1],[2,"b","1"],"x",{"2":1},[3]]})", "2"},
        {0, "not json", nullptr},
        {-1, "", nullptr},
        {0, R"({"errCode":0,"list":[[1,"a",0],[2,"b",2]]})", "hidden"},
        {0, R"({"errCode":1,"list":[[1,"a",1]]})", "hidden"},
        {0, R"([1,2])", "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        hub::createSubWidget(&home::subWidget());  // each opening asks again
        // Puts a known 7 on show before the answer, so "left alone" reads "7" and can be told from
        // both "hidden" and a new count.
        home::refreshZhiboInfo(7);
        answerAnchors(c.result, c.body);
        EXPECT_EQ(countOf("bottom_layout/explore_btn"), c.count ? c.count : "7");
    }
}

// Closes the page while its anchors query and its delayed offline check are both still pending,
// then lets each come due.
TEST_F(homepage_counts, aLateAnswerOrDelayedStepAfterTheCloseChangesNothing) {
    // The message and its sender are set so that the offline check would ask for a chat if it
    // still ran.
    data().messageId = "m1";
    data().offlineMessage = logic::userdata::OfflineSender{5, "小明"};
    openPage();
    // The id is kept from before the close, because the hub's home page makes requests of its own
    // and back() would then name a different one.
    const std::int64_t id = host().httpRequests.back().id;
    hub::createSubWidget(hub::widgetModule("homepage"));
    ASSERT_FALSE(home::isOpen());
    host().respondHttp(id, {0, "", R"({"errCode":0,"list":[[1,"a",1]]})"});
    frames(2);
    // Well past the 0.3 s delay of the offline check. A check that ran would have cleared
    // messageId whatever the sender, so "m1" still being there proves it did not run.
    advance(1);
    EXPECT_EQ(data().messageId, "m1") << "the offline check went with the page";
    EXPECT_FALSE(scene::alert::this_()) << "no chat was asked for";
    EXPECT_FALSE(scene::privateChat::isOpen());
    // The events and the direct call reach for a page that is gone; they must pass quietly and not
    // bring it back.
    logic::event::pushEvent("REFRESH_GIFT_NUM");
    logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
    home::refreshZhiboInfo(3);
    EXPECT_FALSE(home::isOpen());
}

// ---- Offline message
// --------------------------------------------------------------------------------

class homepage_offline : public OldHomeFixture {};

// The pushed message names its sender without an intimacy, which the chat refuses as any other
// below 100: the refusal shows, and its close hook brings the page and the bars back.
TEST_F(homepage_offline, aPushedMessageAmongTheOfflineOnesAsksForTheChatWithItsSender) {
    struct Case {
        const char* what;
        std::optional<logic::userdata::OfflineSender> sender;
        bool opens;
    };
    // The second and third rows ask for no chat for different reasons: no sender was found, or one
    // was found with id 0. In both the pushed message still has to be cleared.
    const Case cases[] = {
        {"among them", logic::userdata::OfflineSender{5, "小明"}, true},
        {"not among them", std::nullopt, false},
        {"a sender id that is no character", logic::userdata::OfflineSender{0, "小明"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        installTables();
        data().messageId = "m1";
        data().offlineMessage = c.sender;
        openPage();
        advance(0.2);
        EXPECT_FALSE(scene::alert::this_()) << "0.3 s after the opening";
        // 0.2 + 0.15 = 0.35 s, so the two looks fall on either side of the 0.3 s delay.
        advance(0.15);
        EXPECT_FALSE(data().messageId) << "cleared either way";
        ASSERT_EQ(scene::alert::this_() != nullptr, c.opens);
        EXPECT_FALSE(scene::privateChat::isOpen());
        EXPECT_TRUE(home::state().this_->isVisible()) << "shown, or brought back by the hook";
        // The rest concerns the refusal, which the cases without a usable sender never reach.
        if (!c.opens) continue;
        EXPECT_EQ(scene::alert::widget().at("alert_bg/label")->obj->text(),
                  "亲密度达到100之后才能私聊哦~");
        // The bars slide back over time, so they are given 1.5 s before their places are compared.
        advance(1.5);
        EXPECT_FALSE(hubBarsAway()) << "the bars came back with the page";
        scene::alert::exit();
    }
}

// ---- Entrance
// -----------------------------------------------------------------------------------------

class homepage_entry : public OldHomeFixture {};

// First the direct open, which skips the slides and leaves the page hidden, then an ordinary
// entrance on a new opening, to show that nothing of the direct one lingers.
TEST_F(homepage_entry, aDirectOpenStaysHiddenAndRunsFuncThenAfterEnterOnTheNextFrame) {
    openHub();
    std::vector<std::string> order;
    // A one-time flag: onEnter reads it and sets it back to false, so it must be set again for
    // each direct open.
    home::state().createSubWidgetNow = true;
    home::state().afterEnter = [&order] { order.push_back("afterEnter"); };
    hub::createSubWidget(&home::subWidget(), true);
    home::onEnter([&order] { order.push_back("func"); });
    // Neither function may run inside onEnter itself; both wait for the next frame, func first.
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(home::state().this_->isVisible());
    EXPECT_FALSE(home::state().createSubWidgetNow);
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"func", "afterEnter"}));
    // afterEnter is emptied once it has run, so a later opening does not repeat it.
    EXPECT_FALSE(home::state().afterEnter);
    EXPECT_FALSE(home::state().this_->isVisible());

    // The next opening plays the whole entrance.
    hub::createSubWidget(&home::subWidget());
    advance(2.4);  // the first entrance has ended and the float is back at rest
    const auto pos = [](const char* path) { return at(path)->position(); };
    // The resting places, read while nothing is moving. Every start and end point below is
    // measured against them, so reading them during the entrance or the float would shift the
    // expectations.
    const auto banner = pos("top_bg"), bottom = pos("bottom_layout"),
               team = pos("middle_layout/team_layout"), info = pos("middle_layout/info_btn"),
               gift = pos("middle_layout/gift_btn"), stone = pos("middle_layout/stone_img"),
               card = pos("middle_layout/selected_layout");
    bool ran = false;
    // Stops the float and the circles first, so that the replayed entrance is what moves the
    // stone.
    home::stopAllEffect();
    home::onEnter([&ran] { ran = true; });
    EXPECT_TRUE(home::state().this_->isVisible());
    // No frame has passed since onEnter, so these are the starting points: the parts have been
    // moved out, the card to the right and the team and the two buttons to the left, and the
    // circles are fully transparent.
    EXPECT_DOUBLE_EQ(pos("top_bg").y, banner.y - 100);
    EXPECT_DOUBLE_EQ(pos("bottom_layout").y, bottom.y - 180);
    EXPECT_DOUBLE_EQ(pos("middle_layout/team_layout").x, team.x - 240);
    EXPECT_DOUBLE_EQ(pos("middle_layout/info_btn").x, info.x - 180);
    EXPECT_DOUBLE_EQ(pos("middle_layout/gift_btn").x, gift.x - 180);
    EXPECT_DOUBLE_EQ(pos("middle_layout/stone_img").y, stone.y - 640);
    EXPECT_DOUBLE_EQ(pos("middle_layout/selected_layout").x, card.x + 640);
    EXPECT_DOUBLE_EQ(at("middle_layout/magic_bg1")->opacity(), 0);
    advance(0.2);
    EXPECT_FALSE(ran);
    // 0.35 s in all, just past the 0.3 s slide; at 0.2 s func must not have run yet.
    advance(0.15);
    EXPECT_TRUE(ran) << "func runs when the banner's slide ends";
    // The parts must land exactly on their old places, or each further entrance would leave the
    // page a little off.
    EXPECT_DOUBLE_EQ(pos("top_bg").y, banner.y);
    EXPECT_DOUBLE_EQ(pos("middle_layout/team_layout").x, team.x);
    EXPECT_DOUBLE_EQ(at("middle_layout/magic_bg2")->opacity(), 255);
}

TEST_F(homepage_entry, theStoneFloatsAndTheCirclesTurnTheirOwnWays) {
    openPage();
    advance(2.4);  // the entrance ended at 0.3 s; the first float has come back and rests
    const ui::WidgetPtr stone = at("middle_layout/stone_img");
    const double rest = stone->position().y;
    advance(0.1);  // the next float starts at 2.5 s
    double top = rest;
    // Follows the stone for 70 frames, about 1.17 s, and keeps its highest point, as the moment of
    // the peak is not known beforehand. Any height from 20 to 30 above rest is accepted.
    for (int i = 0; i < 70; ++i, advance(1.0 / 60)) top = std::max(top, stone->position().y);
    EXPECT_GE(top - rest, 20 - 1e-6);
    EXPECT_LE(top - rest, 30 + 1e-6);
    // Now about 2.17 s after this float began. The stone is back at rest, and a longer wait could
    // run into the following float.
    advance(1);
    EXPECT_NEAR(stone->position().y, rest, 1e-6);
    home::stopAllEffect();
    EXPECT_EQ(stone->runningActionCount(), 0u);
    EXPECT_EQ(at("middle_layout/magic_bg1")->runningActionCount(), 0u);
}

TEST_F(homepage_entry, theCirclesTurnTheirOwnWaysAndSpeeds) {
    openPage();
    advance(0.3);  // the circles start turning when the stone and the card have arrived
    const ui::WidgetPtr one = at("middle_layout/magic_bg1");
    const ui::WidgetPtr two = at("middle_layout/magic_bg2");
    const double start1 = one->rotation(), start2 = two->rotation();
    advance(1);
    // The first circle turns 60 degrees a second and the second 120 the other way. That is 1 and 2
    // degrees a frame at 60 frames a second, so the tolerances of 2 and 4 each allow two frames.
    EXPECT_NEAR(one->rotation() - start1, 60, 2);
    EXPECT_NEAR(two->rotation() - start2, -120, 4);
}

// ---- Controls
// -----------------------------------------------------------------------------------------

class homepage_controls : public OldHomeFixture {};

TEST_F(homepage_controls, theCampaignWaitsForItsStepAndAlwaysPushesTheClick) {
    openPage();
    // A reference to the running count, so it shows clicks pushed after this line.
    int& clicks = counter("CLICK_OPEN_FUNCTION_301");
    home::onBattleQuest("releaseUp");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hub::state().subWidget, &home::subWidget()) << "locked: nothing opens";

    restart();
    installTables();
    // The same press now finds its step installed, so the campaign opens; the step is in place
    // before the page is built.
    installSteps(Json::array({openStep(home::kPveBattleBtn)}));
    openPage();
    home::onBattleQuest("releaseUp");
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("battleQuest"));
}

TEST_F(homepage_controls, eachButtonOpensItsScreen) {
    openPage();
    // The button also tells the rank screen which board to show first. That choice is handed over
    // once and then emptied, so a later visit is not forced to the same board.
    home::onRank("releaseUp");
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("arenaRankList"));
    EXPECT_EQ(scene::arenaRankList::state().currentRank, "vipExp");
    EXPECT_TRUE(scene::arenaRankList::perCurrentRank().is_null()) << "used once";

    // The rank screen took the page's place in the hub, so the page is opened again before the
    // next button.
    hub::createSubWidget(&home::subWidget());
    home::onAnnounce("releaseUp");
    EXPECT_TRUE(scene::pushlist::this_()) << "the message center is open";
    {
        // The battle is refused here, so the console line is the one trace that the button asked
        // for it. The block ends the capture before the next button is pressed.
        platform::engine::CapturedLines lines;
        home::onGift("releaseUp");
        EXPECT_TRUE(lines.contains("tutorial battle refused"))
            << "the tutorial battle was asked for";
    }
    home::onArena("releaseUp");
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("arena"));
    home::createSubWidget();
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("homepage")) << "none: the home entry";
    // The page's own lookup does not know "setting" and answers null, although the hub has a
    // module of that name.
    EXPECT_EQ(home::widgetID("setting"), nullptr);
}

TEST_F(homepage_controls, theRoomsButtonOpensTheCityAndAsksForRoomsOnlyWhenTheyAreOpen) {
    openPage();
    home::onClub("releaseUp");
    EXPECT_TRUE(scene::bigCity::isOpen());
    // The city opens without the step, but no room request may go out. Every message is searched,
    // since others may have been sent in the meantime.
    for (const std::string& message : sent())
        EXPECT_EQ(message.find("getRoomList"), std::string::npos);

    restart();
    installTables();
    installSteps(Json::array({openStep(scene::bigCity::kClubClubBtn)}));
    openPage();
    home::onClub("releaseUp");
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back(), R"({"functionName":"getRoomList","parameters":[1,1]})");
}

// ---- Routines nothing starts
// ------------------------------------------------------------------------

class homepage_team : public OldHomeFixture {};

// Runs the team view by calling createTeam, as nothing on the page does: which positions show, how
// a tap moves the selection, and what the role card hands to the role screen.
TEST_F(homepage_team, theFilledPositionsShowTheFirstIsSelectedAndATapMovesTheSelection) {
    auto& user = data();
    user.teamPage = 2;
    // Position 1 stays empty on purpose, so the first filled one is 2 and a selection fixed at 1
    // would fail. Position 2 holds role 11 with badge 101, position 3 holds role 12 with no badge.
    user.teamInfo[2][2] = {11, 101};
    user.teamInfo[2][3] = {12, std::nullopt};
    // Role 11 has owner 0 and so counts as the player's own, while role 12 belongs to 31. The two
    // lead to different data for the role screen.
    user.RoleList[11] =
        Json{{"id", 11}, {"tid", 7},      {"charId", 900},       {"owner", 0},       {"name", "甲"},
             {"exp", 5}, {"charmExp", 0}, {"parentCharmExp", 0}, {"passiveSkill", 1}};
    user.RoleList[12] = Json{{"id", 12}, {"charId", 900}, {"owner", 31}, {"name", "乙"}};
    user.BadgeList[101] =
        Json{{"id", 101}, {"tid", 50}, {"exp", 3}, {"breakTime", 1}, {"skillLv", 2}};
    info().setCharId(900);
    openPage();
    home::createTeam();
    const std::string slots = "middle_layout/team_layout/team_list_bg/role";
    EXPECT_FALSE(shown(slots + "1"));
    EXPECT_TRUE(shown(slots + "2"));
    EXPECT_TRUE(shown(slots + "3"));
    EXPECT_EQ(home::state().selectIndex, 2);
    EXPECT_TRUE(shown(slots + "2/img2"));
    EXPECT_FALSE(shown(slots + "3/img2"));
    const std::string card = "middle_layout/selected_layout/role_layout/";
    EXPECT_EQ(at(card + "name")->text(), "甲");
    EXPECT_EQ(at("middle_layout/selected_layout/badge_img")->texture(),
              "Image/icon_npc_055.png");

    // Calls the listener directly with an empty touch, so the test depends on the position's
    // handler and not on where it lies on the screen.
    at(slots + "3")->touchListener()(ui::TouchEvent::releaseUp, {});
    EXPECT_EQ(home::state().selectIndex, 3);
    EXPECT_FALSE(shown(slots + "2/img2"));
    EXPECT_TRUE(shown(slots + "3/img2"));
    EXPECT_EQ(at(card + "name")->text(), "乙");
    // Without a badge in the team the card shows no badge figure, and none opens.
    EXPECT_FALSE(shown("middle_layout/selected_layout/badge_img"));
    EXPECT_FALSE(at("middle_layout/selected_layout/badge_img")->isTouchEnabled());

    at("middle_layout/selected_layout/role_layout")->touchListener()(ui::TouchEvent::releaseUp, {});
    EXPECT_FALSE(home::state().this_->isVisible());
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    const Json& role = scene::roleinfo2::state().data;
    // Role 12 carries charId 900, yet 31 arrives: its owner replaces it, and the extra flag asks
    // for that other player's details.
    EXPECT_EQ(role.at("charId"), 31) << "the owner when there is one";
    EXPECT_EQ(role.at("needGetSimpleUserInfo"), true);
    home::onCloseRoleInfo();
    EXPECT_TRUE(home::state().this_->isVisible());

    // With owner 0 the player is the master, so masterId is 900 and the flag for fetching someone
    // else's details is absent.
    const Json own = home::getRoleInfo(user.RoleList[11]);
    EXPECT_EQ(own.at("isLogin"), 1);
    EXPECT_EQ(own.at("masterId"), 900);
    EXPECT_EQ(own.at("roleExp"), 5);
    EXPECT_FALSE(own.contains("needGetSimpleUserInfo"));
    const Json badge = home::getBadgeInfo(user.BadgeList[101]);
    EXPECT_EQ(badge.at("badgeTid"), 50);
    EXPECT_EQ(badge.at("badgeSkillLv"), 2);
    EXPECT_EQ(badge.at("badgeInfo"), user.BadgeList[101]);
    // Two of four marks are set: ones for the quality, then zeros up to the full length.
    EXPECT_EQ(home::refreshQuality(2, 4), "1100");
}

class homepage_charm : public OldHomeFixture {};

// Makes n board rows counted from 1: row 3 has charId 103 and the name "名3", so a test can tell
// from either one which row it sees.
Json charmRows(int n) {
    Json rows = Json::array();
    for (int i = 1; i <= n; ++i)
        rows.push_back(
            {{"charId", 100 + i}, {"charName", "名" + std::to_string(i)}, {"charmExp", 0}});
    return rows;
}

TEST_F(homepage_charm, theCoverFlowKeepsFiveRowsAndSwitchesByItselfFromThree) {
    struct Case {
        int rows;
        int kept;
        bool switches;
    };
    // The rows kept are the smaller of the rows given and five, so 7 becomes 5. Two rows stand
    // still and three already move, which fixes the limit for automatic switching.
    const Case cases[] = {{1, 1, false}, {2, 2, false}, {3, 3, true}, {7, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        restart();
        installTables();
        openPage();
        home::onGetRankList(charmRows(c.rows));
        ASSERT_TRUE(home::state().coverFlow);
        EXPECT_EQ(home::state().count, c.kept);
        EXPECT_EQ(home::state().coverFlow->listCnt, c.kept);
        EXPECT_EQ(home::state().coverFlow->autoStepping, c.switches);
        EXPECT_FALSE(shown("pic_layout"));
    }
    // Looks at the cover flow of the last case, whose front entry is row 1.
    const auto& first = home::state().coverFlow->list.front()->obj;
    ASSERT_TRUE(first);
    EXPECT_TRUE(scene::tool::findChild(first, "bg1", "ImageView")->isVisible());
    EXPECT_FALSE(scene::tool::findChild(first, "bg2", "ImageView")->isVisible());
    // The name is written downwards, with a line break between its characters.
    EXPECT_EQ(scene::tool::findChild(first, "name", "Label")->text(), "名\n1");
    // The event's name ends in the row's charId, so this is a click on row 1.
    logic::event::pushEvent("COVER_FLOW_CLICK101");
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("arenaRankList"));
}

TEST_F(homepage_charm, theSlideshowRunsFromTheLastRowBackToTheFirstFiveSecondsEach) {
    openPage();
    // Makes row 2 the player's own, so the photo of row 3 pressed later belongs to someone else.
    info().setCharId(102);
    home::onGetRankList(charmRows(3));
    const auto label = [] { return at("panel/cut_layout/label_no")->text(); };
    home::nextPage();
    EXPECT_EQ(label(), "魅力使者 NO.3");
    EXPECT_EQ(at("panel/cut_layout/label_name")->text(), "名3");
    advance(5.4);
    EXPECT_EQ(label(), "魅力使者 NO.3");
    // 5.4 + 0.45 = 5.85 s, past the label change at 5.75 s but early enough that the old and the
    // new photo are both still there.
    advance(0.2 + 0.25);  // the next starts at 5.5 s, its labels change 0.25 s later
    EXPECT_EQ(label(), "魅力使者 NO.2");
    ASSERT_TRUE(home::state().photos[0] && home::state().photos[1]);
    advance(0.3);
    EXPECT_EQ(at("panel/cut_layout/photo_booth")->children().size(), 1u) << "the old photo went";
    // The looks now fall at 11.9 s and 17.65 s. With 5.5 s from one start to the next, the labels
    // change at 11.25 s and 16.75 s, so each look comes after its change; the last one wraps from
    // row 1 to row 3.
    advance(5.75);
    EXPECT_EQ(label(), "魅力使者 NO.1");
    advance(5.75);
    EXPECT_EQ(label(), "魅力使者 NO.3");

    // A press on another player's photo asks for that player; one on the player's own opens
    // the card at once.
    const ui::WidgetPtr photo =
        home::state().photos[0] ? home::state().photos[0] : home::state().photos[1];
    photo->touchListener()(ui::TouchEvent::releaseUp, {});
    EXPECT_EQ(sent().back(), R"({"functionName":"getSimpleUserInfo","parameters":[103]})");
    // The answer brings "dear", which the board row does not have; the player card must open with
    // it.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 103}, {"dear", 5}}});
    ASSERT_TRUE(scene::playerInfo::isOpen());
    EXPECT_EQ(scene::playerInfo::state().data.at("charId"), 103);
    EXPECT_EQ(scene::playerInfo::state().data.at("dear"), 5);
    scene::playerInfo::onBack("releaseUp");
    EXPECT_FALSE(scene::playerInfo::isOpen());
    EXPECT_TRUE(home::state().this_->isVisible());
}

class homepage_drag : public OldHomeFixture {};

TEST_F(homepage_drag, aQuickFlickOpensOrClosesAShortOneStaysASlowOneKeepsItsOffset) {
    struct Case {
        const char* what;
        double start;   // offset before the touch
        double travel;  // upwards
        double seconds;
        double end;  // -1: the maximum
    };
    // A flick counts when it is longer than 50 and takes less than 0.3 s. So 60 in 0.1 s goes on
    // to the maximum, 40 in 0.1 s stays at 40, and 60 in 0.4 s stays at 60. The slow 900 is held
    // at the maximum, 310.
    const Case cases[] = {
        {"60 up quickly", 0, 60, 0.1, -1},   {"40 up quickly", 0, 40, 0.1, 40},
        {"60 up slowly", 0, 60, 0.4, 60},    {"60 down quickly from the top", -1, -60, 0.1, 0},
        {"beyond the top", 0, 900, 0.4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        installTables();
        openPage();
        const double max = home::maxOffset();
        EXPECT_DOUBLE_EQ(max, 400 - 80 - 10);
        const ui::WidgetPtr cut = at("panel/cut_layout");
        // Measured before the offset is set, because the end is checked as a distance from the
        // panel's closed place.
        const double rest = cut->position().y;
        home::state().offset = c.start < 0 ? max : c.start;
        const Vec2 from{320, 300};
        const Vec2 to{320, 300 + c.travel};
        home::onTouched("pushDown", {from, from, from});
        // The time is split around the move, so from press to release it adds up to the case's
        // seconds.
        advance(c.seconds / 2);
        home::onTouched("move", {to, from, from});
        advance(c.seconds / 2);
        home::onTouched("releaseUp", {to, from, from});
        // The middle and last parts pick out the flicks; for them touches must be off right after
        // the release. For the other cases the expression is false whatever the flag says.
        EXPECT_FALSE(home::state().DrugCanTouch && c.seconds < 0.3 && std::abs(c.travel) > 50)
            << "a snap takes no touches until it ends";
        // Long enough for the snap to end, after which touches are on again and the panel is
        // exactly at its end.
        advance(0.25);
        EXPECT_TRUE(home::state().DrugCanTouch);
        const double end = c.end < 0 ? max : c.end;
        EXPECT_DOUBLE_EQ(cut->position().y - rest, end);
    }
}

TEST_F(homepage_drag, buttonsAnswerInsideTheirRectangleShrunkBy35And11) {
    openPage();
    const ui::WidgetPtr drag = at("panel/cut_layout/drag_layout");
    const ui::WidgetPtr button = at("btn_tmp")->clone();
    // With the anchor in the lower left corner the position is that corner, so the edges used
    // below are 100 to 300 across and 100 to 180 up.
    button->setAnchorPoint(0, 0);
    button->setPosition(100, 100);  // 200 x 80 from (100, 100) in drag_layout
    drag->addChild(button);
    int pressed = 0;
    home::state().btnList.push_back(
        {button, [&pressed](const std::string&, const ui::Touch&) { ++pressed; }, false});
    // Read once, before the first tap, to turn points in drag_layout into screen points; they do
    // not follow the panel if it moves later.
    const auto origin = drag->worldBounds();
    const auto tapAt = [&](Vec2 local, Vec2 by = {0, 0}) {
        const Vec2 down{origin.x + local.x, origin.y + local.y};
        const Vec2 up{down.x + by.x, down.y + by.y};
        home::onTouched("pushDown", {down, down, down});
        if (by.x != 0 || by.y != 0) home::onTouched("move", {up, down, down});
        home::onTouched("releaseUp", {up, down, down});
        // Lets a possible snap end, since the panel takes no touches during one, and then the
        // offset is put back for the next tap.
        advance(0.3);
        home::state().offset = 0;
    };
    struct Case {
        const char* what;
        Vec2 at;
        Vec2 by;
        int runs;
    };
    // The shrunk rectangle starts at 135 from the left and spans 111 to 169 in height, so 136 and
    // 168 press while 134 and 110 do not. The last row goes from 130 to 161, still inside, so it
    // is the movement that cancels the press and not leaving the button.
    const Case cases[] = {
        {"the middle", {200, 140}, {0, 0}, 1},
        {"just inside the shrunk left edge", {136, 140}, {0, 0}, 1},
        {"34 from the left edge", {134, 140}, {0, 0}, 0},
        {"10 from the bottom edge", {200, 110}, {0, 0}, 0},
        {"12 from the top edge", {200, 168}, {0, 0}, 1},
        {"moved 31 up: the press is cancelled", {200, 130}, {0, 31}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pressed = 0;
        tapAt(c.at, c.by);
        EXPECT_EQ(pressed, c.runs);
    }
}

class homepage_lights : public OldHomeFixture {};

TEST_F(homepage_lights, threeLitLightsTravelEachRowEvery1point5Seconds) {
    openPage();
    home::lightEffect();
    // Writes one row as seven digits, light 1 first. A light counts as lit only at full opacity,
    // so one that is fading out already reads 0.
    const auto lit = [](const std::string& prefix) {
        std::string out;
        for (int n = 1; n <= 7; ++n) {
            const ui::WidgetPtr light =
                at("panel/cut_layout/light_layout/" + prefix + std::to_string(n));
            out += light->isVisible() && light->opacity() == 255 ? '1' : '0';
        }
        return out;
    };
    // Frame by frame: a step every 0.15 s is every ninth frame; look a few frames into each.
    int frame = 0;
    // Goes to the fourth frame of a step: step 3 begins at frame 18 and is looked at after 22. The
    // frame count carries over between calls, so the steps must be asked for in rising order.
    const auto atStep = [&](int step) {
        for (; frame < 9 * (step - 1) + 4; ++frame) advance(1.0 / 60);
    };
    EXPECT_EQ(lit("light"), "1000000");
    EXPECT_EQ(lit("light0"), "1000000");
    atStep(3);
    EXPECT_EQ(lit("light"), "1110000");
    atStep(4);  // light 1 fades out
    // From step 3 to step 7 the lit lights are the step's own number and the two before it, here 2
    // to 4.
    EXPECT_EQ(lit("light"), "0111000");
    atStep(7);  // lights 5 to 7
    EXPECT_EQ(lit("light"), "0000111");
    EXPECT_EQ(lit("light0"), "0000111");
    atStep(8);  // steps 8 to 10 light nothing
    EXPECT_EQ(lit("light"), "0000011");
    atStep(10);
    EXPECT_EQ(lit("light"), "0000000");
    // Ten steps of 0.15 s make the 1.5 s round, so step 11 must look like step 1.
    atStep(11);  // step 1 again, 1.5 s after the first
    EXPECT_EQ(lit("light"), "1000000");
    EXPECT_EQ(lit("light0"), "1000000");
}

class homepage_routines : public OldHomeFixture {};

TEST_F(homepage_routines, theBannerArrowsFollowThePageAndThePageCount) {
    // The tips are in place before the page opens, since the page takes its own list from them at
    // that time.
    logic::nc::state().server = Json{{"mainTips", Json::array({"a", "b", "c"})}};
    openPage();
    EXPECT_EQ(home::state().mainTips.size(), 3u);
    const auto view = home::state().widget.at("top_bg/pageview")->objAs<ui::PageView>();
    // The view gets its pages by hand, one for each of the three tips.
    for (int n = 0; n < 3; ++n) view->addPage(ui::Layout::create());
    struct Case {
        int page;  // from 0
        bool left;
        bool right;
    };
    const Case cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        view->scrollToPage(c.page);
        // The scroll takes time, so onPage is called after it has ended and the view reports the
        // new page.
        advance(1);
        home::onPage("onPage");
        // The page's own number counts from 1, the view's index from 0.
        EXPECT_EQ(home::state().currentPage, c.page + 1);
        EXPECT_EQ(shown("top_bg/left_btn"), c.left);
        EXPECT_EQ(at("top_bg/left_btn")->isTouchEnabled(), c.left);
        EXPECT_EQ(shown("top_bg/right_btn"), c.right);
    }
    home::onAdLeft("releaseUp");
    advance(1);
    EXPECT_EQ(view->currentPageIndex(), 1);
    // The view still has three pages and stands on the middle one, yet both arrows go: the number
    // of tips decides, not the number of pages.
    home::state().mainTips = Json::array({"a"});
    home::onPage("onPage");
    EXPECT_FALSE(shown("top_bg/left_btn"));
    EXPECT_FALSE(shown("top_bg/right_btn"));
}

TEST_F(homepage_routines, theBoardAnswersAddTheirRowsAndOnlyTheFirstCharmPageOpensTheBoard) {
    openPage();
    // Counts the changes to the loading display. Each board must cause one with its first page and
    // none with its second, so the total goes 1, 1 and then 2 after both new-player answers.
    int& spinner = counter("LOADINGMIN_CHANGE");
    const Json rows = Json::array({{{"charId", 1}}});
    home::onGetRankListCharmSucceed(rows);
    EXPECT_EQ(spinner, 1);
    EXPECT_EQ(scene::rank::state().charm_page, 1);
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("rank"));
    home::onGetRankListCharmSucceed(rows);
    EXPECT_EQ(spinner, 1);
    EXPECT_EQ(scene::rank::state().charm_page, 2);

    // The first charm page put the rank board in this page's place, so the page is opened again to
    // show that the new-player answers leave it there.
    hub::createSubWidget(&home::subWidget());
    home::onGetRankListNewUserSucceed(rows);
    home::onGetRankListNewUserSucceed(rows);
    EXPECT_EQ(spinner, 2);
    EXPECT_EQ(scene::rank::state().newuser_page, 2);
    EXPECT_EQ(hub::state().subWidget, &home::subWidget()) << "the new-player board never opens";
}

// Runs each entry from a newly opened page, first with a press that must do nothing and then with
// the release that opens the screen.
TEST_F(homepage_routines, theFurtherEntriesOpenTheirHubScreens) {
    struct Case {
        void (*entry)(const std::string&);
        const char* opened;
    };
    const Case cases[] = {{home::onExplore, "Club"},
                          {home::onSetting, "setting"},
                          {home::onRandom, "random"},
                          {home::onArena, "arena"}};
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        hub::createSubWidget(&home::subWidget());
        c.entry("pushDown");
        EXPECT_EQ(hub::state().subWidget, &home::subWidget()) << "only a release acts";
        c.entry("releaseUp");
        EXPECT_EQ(hub::state().subWidget, hub::widgetModule(c.opened));
    }
}

TEST_F(homepage_routines, closedItLeavesNoListenerTimerOrSubScreen) {
    openPage();
    // Starts the cover flow, the slideshow and the light chaser together, so the close has
    // listeners, timers and running actions to clear.
    home::onGetRankList(charmRows(3));
    home::nextPage();
    home::lightEffect();
    // Both are taken before the close, because the page's own state no longer leads to them
    // afterwards.
    const ui::WidgetPtr stone = at("middle_layout/stone_img");
    const platform::engine::NodePtr root = home::state().this_;
    EXPECT_TRUE(logic::event::hasList("COVER_FLOW_CLICK101"));
    hub::createSubWidget(hub::widgetModule("homepage"));
    ASSERT_FALSE(home::isOpen());
    EXPECT_FALSE(root->parent());
    EXPECT_EQ(stone->runningActionCount(), 0u);
    EXPECT_EQ(logic::event::listenerCount("COVER_FLOW_CLICK101"), 0u);
    EXPECT_EQ(logic::event::listenerCount("REFRESH_GIFT_NUM"), 1u) << "the new home page's own";
    EXPECT_FALSE(home::state().photos[0] || home::state().photos[1]);
    EXPECT_TRUE(home::state().btnList.empty());
    EXPECT_FALSE(home::state().parent);
    // A click listener left behind would open the rank screen here and change the hub's current
    // screen.
    logic::event::pushEvent("COVER_FLOW_CLICK101");
    // 12 s covers two slideshow changes and several rounds of the lights, so a timer that outlived
    // the page would have fired by now.
    advance(12);
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("homepage"));
}

}  // namespace
