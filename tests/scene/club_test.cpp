// The room directory as the city opens it on the live hub: the live section from the anchor list
// and the live rooms' status, paging up and down (pages above inserted under the spacer), the
// fallback when the anchor list is slow, the kinds of the sort menu, a card's join, what a closed
// directory does with late answers, the entries it skips, the shown counts and the anchors'
// picture address, the back rule, and the pages turned by the tabs only.
#include "scene/club.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/template/data/clubLv.h"
#include "handler/room.h"
#include "hubFixture.h"
#include "logic/http.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "scene/bigCity.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "scene/guideArrow.h"
#include "scene/loadingMin.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace club = scene::club;
namespace city = scene::bigCity;
namespace openFunction = ::guide::openFunction;

// The anchor list is requested at this address with "?type=12" appended. Picture addresses keep
// its host and port but replace the path.
constexpr const char* kLoginServer = "http://l:81/loginServer/x";

// Rooms first .. first + count - 1, named "r<id>".
Json rooms(int first, int count) {
    // Rooms with an even id are online and those with an odd id are not, so a test can tell the
    // expected state from the number. An experience of 12 falls on level 2 of the fixture's level
    // table. A count of 0 gives an empty page.
    Json rows = Json::array();
    for (int id = first; id < first + count; ++id) {
        rows.push_back({{"id", id}, {"name", "r" + std::to_string(id)}, {"roomExp", 12},
                        {"fansCount", id * 2}, {"isOnline", id % 2 == 0}});
    }
    return rows;
}

// The live status of one room, as the server sends it for an anchor. Its experience of 3000 means
// level 3, unlike the level 2 of the rows from rooms(), so the level on a card shows which of the
// two answers it was drawn from.
Json status(int id, int online) {
    return {{"id", id}, {"name", "r" + std::to_string(id)}, {"roomExp", 3000}, {"fansCount", 1},
            {"online", online}, {"title", "来玩"}, {"background", "bg/" + std::to_string(id) + ".jpg"}};
}

// Plays both servers by hand, one answer at a time, so a test decides the order in which they
// arrive. The usual order is press(), answer() for the page, anchors() for the login server's list
// and liveRooms() for the status of the live ones; openWithLive() runs all four. Leaving one out
// or delaying it produces the slow and failing cases.
class ClubFixture : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        core::setIsClient(true);
        core::load();
        logic::http::load();
        installSteps(Json::array({openStep(city::kClubClubBtn)}));
        // A level starts at its exp: 0 to 9 is level 1, 10 to 2999 level 2, and 3000 onwards level
        // 3. The rows of rooms() (12) and status() (3000) are chosen against these limits.
        tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            tmpl::data::clubLv::schema(),
            Json::array({{{"id", 1}, {"exp", 0}}, {{"id", 2}, {"exp", 10}}, {{"id", 3}, {"exp", 3000}}})));
        globals::state().loginServerUrl = kLoginServer;
        data().RoleList[900] = Json{{"charId", 900}};
        info().setActiveExp(0);
        openHub();
        hub::createSubWidget(hub::widgetModule("bigCity"));
        advance(0.5);
        ASSERT_TRUE(city::isOpen());
    }
    static platform::host::FakeBackend& host() { return platform::host::fakeBackend(); }
    // The room building's press: the first page of the kind in force is asked for.
    void press() {
        host().httpRequests.clear();  // the home page asked for the live count
        ASSERT_TRUE(ui::testing::tap(*city::state().widget.at("city_layout/club_btn")->obj));
    }
    // A page of the room list as the server answers it.
    void answer(const Json& rows) {
        // The rows are the handler's first parameter. The 0.6 s that follow are shorter than the
        // wait for the anchors, so a default page whose anchor list is still open shows no cards
        // when this returns.
        deliver("onGetRoomList", Json::array({rows, 0}));
        advance(0.6);
    }
    // Calls the room handler of that name directly, without a connection, and spreads the JSON
    // array into its parameters. An unknown name fails the test, since otherwise a mistyped one
    // would look like an answer that changed nothing.
    static void deliver(const std::string& name, const Json& args) {
        for (const auto& named : handler::room::exports()) {
            if (named.name == name) return named.function(std::vector<Json>(args.begin(), args.end()));
        }
        FAIL() << "no handler " << name;
    }
    // The anchor-list requests sent so far.
    static std::vector<platform::host::FakeBackend::HttpRequest> anchorRequests() {
        // Other HTTP requests, such as picture fetches, may share the backend's list, so the query
        // string picks out the anchor ones. They stay in sending order, which makes back() the
        // latest.
        std::vector<platform::host::FakeBackend::HttpRequest> out;
        for (const auto& request : host().httpRequests) {
            if (request.url.find("?type=12") != std::string::npos) out.push_back(request);
        }
        return out;
    }
    // The login server's reply to the last anchor-list request.
    void anchors(const Json& list) { reply({0, "", Json{{"errCode", 0}, {"list", list}}.dump()}); }
    // Answers the newest anchor request with a raw reply, which lets a test send a failure or a
    // text that is not JSON. The assertion comes first because back() on an empty list is
    // undefined.
    void reply(const platform::host::HttpReply& reply) {
        ASSERT_FALSE(anchorRequests().empty());
        host().respondHttp(anchorRequests().back().id, reply);
        advance(0.1);
    }
    // The extra array makes the whole list of rows the handler's first parameter; without it
    // deliver() would pass each row as a parameter of its own.
    void liveRooms(const Json& rows) {
        deliver("onGetExtraRoomList", Json::array({rows}));
        advance(0.1);
    }
    // Opens page 1 of the default kind with the live anchors given (id, online).
    void openWithLive(const Json& page, const std::vector<std::pair<int, int>>& live) {
        press();
        answer(page);
        Json list = Json::array();
        Json rows = Json::array();
        for (const auto& [id, online] : live) {
            // An anchor entry holds the room id first, the live flag third and the picture name
            // last. The matching status row is built in the same pass, so the two answers name the
            // same rooms.
            list.push_back(Json::array({id, 0, 1, "a" + std::to_string(id) + ".png"}));
            rows.push_back(status(id, online));
        }
        list.push_back(Json::array({77, 0, 0, "off.png"}));  // not live: not asked for
        anchors(list);
        // Without a live anchor no status answer is delivered, and the page has to show all the
        // same; the paging tests open the directory this way.
        if (!live.empty()) liveRooms(rows);
        ASSERT_TRUE(club::isOpen());
    }
    // The cards under the spacer: "L<id>" for a large card, "s<id>" for a small one.
    static std::vector<std::string> cards() {
        std::vector<std::string> out;
        const auto& all = club::state().cards;
        // Starts at 1 because the spacer is always the first entry, even when no room is shown.
        // The template's name tells large from small, and the "r" in front of the id is cut off.
        for (std::size_t i = 1; i < all.size(); ++i) {
            const std::string name = scene::tool::findChild(all[i], "name_label")->text();
            out.push_back((all[i]->name() == "big_tmp" ? "L" : "s") + name.substr(1));
        }
        return out;
    }
    // Returns the parameters of each message sent under this function name, oldest first, as
    // compact JSON text. For "getRoomList" they are the kind and the page, so "[1,2]" asks for
    // page 2 of kind 1.
    static std::vector<std::string> sent(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            if (envelope.value("functionName", "") == name)
                out.push_back(envelope.value("parameters", Json()).dump());
        }
        return out;
    }
    static ui::WidgetPtr at(const std::string& path) { return club::state().widget.at(path)->obj; }
    // A tab of the hub's lower tab bar.
    static ui::WidgetPtr tab(const std::string& name) {
        // Searches the hub's tree depth first for the node holding the lower tab bar, so the test
        // does not depend on how deep it sits. It is a std::function captured by reference because
        // a plain lambda cannot call itself by name.
        const std::function<platform::engine::NodePtr(const platform::engine::NodePtr&)> find =
            [&find](const platform::engine::NodePtr& node) -> platform::engine::NodePtr {
            if (node->name() == "badge_bottom") return node;
            for (const auto& child : node->children()) {
                if (auto found = find(child)) return found;
            }
            return nullptr;
        };
        const auto bar = find(hub::state().this_)->childByName("bottom");
        return std::dynamic_pointer_cast<ui::Widget>(bar->childByName("btn_" + name));
    }
    // Sends the edge event straight to the list without moving it. The same edge can thus be
    // reported twice in a row, and on a list too short to scroll.
    static void scrolled(const char* edge) {
        auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("pageview/layout_1/list"));
        view->sendScrollEvent(edge);
    }
};

using club_live = ClubFixture;

// The live section appears even though the page brought no rooms. The empty answer sets the page
// end to -1, and from then on reaching the bottom sends no request. Anchor 77 is in the list too,
// but its live flag is 0, so only room 5's status is asked for.
TEST_F(club_live, anEmptyFirstPageShowsTheLiveSectionAloneAndAsksNoFurther) {
    openWithLive(Json::array(), {{5, 3}});
    ASSERT_EQ(anchorRequests().size(), 1u);
    EXPECT_EQ(anchorRequests()[0].url, std::string(kLoginServer) + "?type=12");
    EXPECT_EQ(sent("getExtraRoomListStatus"), std::vector<std::string>{"[[5]]"});
    EXPECT_EQ(cards(), std::vector<std::string>{"L5"});
    EXPECT_EQ(club::state().clubPageEnd, -1);
    host().sent.clear();
    scrolled("SCROLL_BOTTOM");
    EXPECT_TRUE(sent("getRoomList").empty());
}

// Room 9 with 40 people comes before room 3 with 2, whatever order the anchor list had. In the
// card list index 0 is the spacer, 1 and 2 are the live rooms, 3 is room 1 (odd, so offline) and 4
// is room 2 (even, so online).
TEST_F(club_live, liveRoomsComeFirstByTheirCrowdAndOnlyThere) {
    openWithLive(rooms(1, 5), {{3, 2}, {9, 40}});
    EXPECT_EQ(cards(), (std::vector<std::string>{"L9", "L3", "s1", "s2", "s4", "s5"}))
        << "room 3 is live: its card is the large one, not a second small one";
    const auto& first = club::state().cards[1];
    EXPECT_EQ(scene::tool::findChild(first, "online_label")->text(), "40人正在空间");
    EXPECT_EQ(scene::tool::findChild(first, "title_label")->text(), "来玩");
    EXPECT_EQ(scene::tool::findChild(first, "lv_label")->text(), "Lv.3");
    EXPECT_EQ(scene::tool::findChild(club::state().cards[3], "lv_label")->text(), "Lv.2");
    EXPECT_EQ(scene::tool::findChild(club::state().cards[3], "state_label")->text(), "离线");
    EXPECT_TRUE(scene::tool::findChild(club::state().cards[4], "online_ico")->isVisible());
    EXPECT_EQ(club::state().clubPageStart, 1);
    EXPECT_EQ(club::state().clubPageEnd, 1);
    EXPECT_FALSE(scene::guideArrow::this_()) << "the player has a role";
}

TEST_F(club_live, aSlowAnchorListShowsThePlainPageFirstAndAppendsTheLiveRoomsLater) {
    press();
    answer(rooms(1, 3));
    EXPECT_TRUE(cards().empty()) << "waiting for the anchors";
    // Runs past the time the directory waits for the anchors, after which it shows the page
    // without a live section.
    advance(2.1);
    EXPECT_EQ(cards(), (std::vector<std::string>{"s1", "s2", "s3"}));
    anchors(Json::array({Json::array({2, 0, 1, "a.png"}), Json::array({8, 0, 1, "b.png"})}));
    liveRooms(Json::array({status(2, 1), status(8, 5)}));
    EXPECT_EQ(cards(), (std::vector<std::string>{"s1", "s2", "s3", "L8"}))
        << "room 2 keeps its small card; room 8 comes at the end, large";
}

// An anchor reply, even a late one from the page's point of view, takes the fallback out of play.
// Room 40 is live, so the page now depends on its status; when that stays away, 2.5 s pass without
// a card.
TEST_F(club_live, theFallbackDoesNothingOnceTheAnchorsReplied) {
    press();
    answer(rooms(1, 2));
    anchors(Json::array({Json::array({40, 0, 1, "a.png"})}));
    advance(2.5);  // the live rooms' answer never comes: the page waits for a scroll
    EXPECT_TRUE(cards().empty());
    scrolled("SCROLL_BOTTOM");
    EXPECT_EQ(sent("getRoomList").back(), "[1,1]") << "the page below those shown (none yet)";
}

TEST_F(club_live, anAnchorListThatFailsOrDoesNotReadLeavesItToTheFallback) {
    struct Case {
        const char* what;
        platform::host::HttpReply reply;
        bool atOnce;  // the page shows before the fallback
    };
    // The first two replies cannot be read at all, so the page waits for the fallback. The last
    // two are valid JSON that yields no live rooms, so the page shows at once. The list beside
    // error code 3 holds a live room 5, which must be ignored: no status request may follow.
    const Case cases[] = {
        {"failed", {-1, "", ""}, false},
        {"not JSON", {0, "", "<html>"}, false},
        {"an error code", {0, "", R"({"errCode":3,"list":[[5,0,1,"a"]]})"}, true},
        {"no list", {0, "", R"({"errCode":0})"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        press();
        answer(rooms(1, 2));
        reply(c.reply);
        EXPECT_EQ(cards().size(), c.atOnce ? 2u : 0u);
        advance(2);
        EXPECT_EQ(cards(), (std::vector<std::string>{"s1", "s2"}));
        EXPECT_TRUE(sent("getExtraRoomListStatus").empty());
    }
}

// Bad entries are dropped one by one at all three stages, and the good ones beside them survive.
// Of the page only room 1 has a numeric id, of the anchors only 8 has four elements with a numeric
// id and flag, and of the status rows only the last has a usable id.
TEST_F(club_live, entriesThatDoNotReadAreSkipped) {
    press();
    answer(Json::array({{{"id", 1}, {"name", "r1"}}, {{"id", "2"}, {"name", "r2"}}, Json(3)}));
    anchors(Json::array({
        Json::array({5, 0, 1}),             // three elements
        Json::array({"6", 0, 1, "x.png"}),  // the id a text
        Json::array({7, 0, "1", "x.png"}),  // the flag a text
        Json::object(),
        Json::array({8, 0, 1, 9}),  // a picture name that is no text: the background
    }));
    EXPECT_EQ(sent("getExtraRoomListStatus"), std::vector<std::string>{"[[8]]"});
    liveRooms(Json::array({Json{{"name", "x"}}, Json{{"id", "8"}}, status(8, 1)}));
    EXPECT_EQ(cards(), (std::vector<std::string>{"L8", "s1"}));
    EXPECT_FALSE(club::state().extraRoomList.front().contains("frameUrl"));
}

using club_paging = ClubFixture;

// The page end moves when an answer arrives, not when a request goes out, so both events ask for
// page 2. The second answer repeats rooms 6 to 10, which already have cards: the count stays at 5
// + 5 = 10 and the page end at 2 instead of 3.
TEST_F(club_paging, twoBottomEventsAskOnePageTwiceAndTheSecondAnswerAddsNothing) {
    openWithLive(rooms(1, 5), {});
    host().sent.clear();
    scrolled("SCROLL_BOTTOM");
    scrolled("SCROLL_BOTTOM");
    EXPECT_EQ(sent("getRoomList"), (std::vector<std::string>{"[1,2]", "[1,2]"}));
    EXPECT_TRUE(scene::loadingMin::shown());
    answer(rooms(6, 5));
    answer(rooms(6, 5));
    EXPECT_EQ(cards().size(), 10u);
    EXPECT_EQ(club::state().clubPageEnd, 2);
}

// Setting requestPage before the press makes the directory open there. Live rooms belong on top of
// page 1, so they are held back until scrolling up has brought it: then 12 (9 people) and 2 (1
// person) go in large, and room 2 is left out of page 1's small cards.
TEST_F(club_paging, reopenedAtPageThreeScrollingUpInsertsPagesUnderTheSpacer) {
    club::state().requestPage = 3;
    press();
    EXPECT_EQ(sent("getRoomList").back(), "[1,3]");
    answer(rooms(11, 3));
    anchors(Json::array({Json::array({2, 0, 1, "a.png"}), Json::array({12, 0, 1, "b.png"})}));
    liveRooms(Json::array({status(2, 1), status(12, 9)}));
    EXPECT_EQ(cards(), (std::vector<std::string>{"s11", "s13"}))
        << "a later page comes without its live section; the live room 12 waits for it";
    scrolled("SCROLL_TOP");
    EXPECT_EQ(sent("getRoomList").back(), "[1,2]");
    answer(rooms(6, 3));
    scrolled("SCROLL_TOP");
    EXPECT_EQ(sent("getRoomList").back(), "[1,1]");
    answer(rooms(1, 3));
    EXPECT_EQ(cards(), (std::vector<std::string>{"L12", "L2", "s1", "s3", "s6", "s7", "s8", "s11",
                                                 "s13"}));
    EXPECT_EQ(club::state().clubPageStart, 1);
    host().sent.clear();
    scrolled("SCROLL_TOP");
    EXPECT_TRUE(sent("getRoomList").empty()) << "page 1 is the first";
}

TEST_F(club_paging, aCardJoinsItsRoomAndRemembersItsPage) {
    openWithLive(rooms(1, 2), {});
    scrolled("SCROLL_BOTTOM");
    answer(rooms(3, 2));
    advance(1);
    host().sent.clear();
    // A page that matches no card, so the 2 expected below can only have come from the tapped
    // card. Room 4 arrived with page 2.
    club::state().requestPage = 9;
    const auto card = std::dynamic_pointer_cast<ui::Widget>(club::state().cards.back());
    ui::testing::fire(*card, ui::TouchEvent::releaseUp);
    EXPECT_EQ(club::state().requestPage, 2);
    EXPECT_EQ(sent("roomAction"), std::vector<std::string>{R"([4,"join","{}"])"});
    EXPECT_TRUE(scene::loadingMin::shown());
}

TEST_F(club_paging, theSortKindsRestartTheListAndOnlyTheDefaultFetchesAnchors) {
    openWithLive(rooms(1, 3), {{2, 4}});
    host().sent.clear();
    // Takes down any loading display left from opening, so the check further down sees only what
    // the change of kind does.
    scene::loadingMin::exit(true);
    ASSERT_TRUE(ui::testing::tap(*at("top_bar_1/sort_btn")));
    ASSERT_TRUE(scene::sortSetting::isOpen());
    const auto* bg = scene::sortSetting::popup().widget.at("sort_layout/bg");
    const auto day = std::dynamic_pointer_cast<ui::Widget>(bg->obj->childByName("btn_2"));
    ASSERT_EQ(day->childByName("label")->text(), "当日人气");
    ui::testing::fire(*day, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(scene::sortSetting::isOpen());
    EXPECT_TRUE(cards().empty());
    EXPECT_EQ(club::state().cards.size(), 1u) << "the spacer stays";
    const club::State& s = club::state();
    // Start 1 with end 0 is an empty range: no page is shown yet, and the next one below is page
    // 1. The last number is the kind picked.
    EXPECT_EQ(std::vector<int>({s.clubPageStart, s.clubPageEnd, s.requestPage, s.clubType}),
              std::vector<int>({1, 0, 1, 2}));
    EXPECT_EQ(sent("getRoomList"), std::vector<std::string>{"[2,1]"});
    EXPECT_FALSE(scene::loadingMin::shown());
    const std::size_t asked = anchorRequests().size();
    answer(rooms(1, 3));
    EXPECT_EQ(anchorRequests().size(), asked) << "kind 2 fetches no anchors";
    // Room 2 had a large card under kind 1. Without anchors it is an ordinary small card in its
    // place on the page, and the page does not wait.
    EXPECT_EQ(cards(), (std::vector<std::string>{"s1", "s2", "s3"}));

    scene::sort::initClubSort(3);
    answer(rooms(1, 3));
    EXPECT_EQ(anchorRequests().size(), asked) << "nor does kind 3";
    scene::sort::initClubSort(1);
    answer(rooms(1, 3));
    EXPECT_EQ(anchorRequests().size(), asked + 1) << "kind 1 fetches them again";
}

using club_closed = ClubFixture;

// The guide step is finished first, since otherwise the back button would only raise an alert and
// leave the directory open. After closing, the anchor reply, the end of the fallback's wait and a
// live status all come in; none may send a request or put back cards or hash entries.
TEST_F(club_closed, lateAnswersForAClosedDirectoryChangeNothing) {
    ::guide::core::finishedGuide(openFunction::GUIDE_CONST_VAL + club::kClubPresentFinish);
    press();
    answer(rooms(1, 2));
    const std::int64_t pending = anchorRequests().back().id;
    club::onBack("releaseUp");
    advance(1);
    ASSERT_FALSE(club::isOpen());
    host().respondHttp(pending, {0, "", Json{{"errCode", 0}, {"list", Json::array()}}.dump()});
    advance(3);
    liveRooms(Json::array({status(1, 1)}));
    EXPECT_TRUE(sent("getExtraRoomListStatus").empty());
    EXPECT_TRUE(club::state().cards.empty());
    EXPECT_TRUE(club::state().hash.empty());
}

TEST_F(club_closed, theBackWaitsForTheGiftStepThenLeavesForTheCity) {
    openWithLive(rooms(1, 2), {});
    // A reference into the counters, so the later checks read the current value without looking it
    // up again.
    int& clicks = counter("CLICK_OPEN_FUNCTION_1210");
    // Any page other than 1, to make the reset on leaving visible. The refused first attempt must
    // not count as a click or close the directory.
    club::state().requestPage = 4;
    ASSERT_TRUE(ui::testing::tap(*at("top_bar_1/back_btn")));
    ASSERT_TRUE(scene::alert::this_());
    EXPECT_EQ(scene::alert::widget().at("alert_bg/label")->obj->text(), club::kGuideBackText);
    EXPECT_TRUE(club::isOpen());
    EXPECT_EQ(clicks, 0);
    scene::alert::exit();

    ::guide::core::finishedGuide(openFunction::GUIDE_CONST_VAL + club::kClubPresentFinish);
    // The second page's bar has its own back button, which has to follow the same rule as the
    // first one's.
    ASSERT_TRUE(ui::testing::tap(*at("top_bar_2/back_btn")));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(club::state().requestPage, 1);
    advance(1.5);
    EXPECT_FALSE(club::isOpen());
    EXPECT_FALSE(city::state().slot.child);
    EXPECT_EQ(club::state().clubType, 1) << "the paging survives";
}

using club_pages = ClubFixture;

// A swipe of 400 to the left across the list leaves the page where it is; the tab and changePage()
// turn it. State counts pages from 1 and the page view from 0, so the second page is 2 in one and
// 1 in the other.
TEST_F(club_pages, theTabsTurnThePagesAndSwipingDoesNot) {
    openWithLive(rooms(1, 6), {{4, 12}});
    support::savePicture(*scene::sceneManager::scene(), "page1");
    const auto pages = std::dynamic_pointer_cast<ui::PageView>(at("pageview"));
    const auto list = at("pageview/layout_1/list");
    const platform::engine::Vec2 middle = ui::testing::centreOf(*list);
    ui::testing::drag(middle, {middle.x - 400, middle.y});
    advance(0.5);
    EXPECT_EQ(pages->currentPageIndex(), 0);

    ASSERT_TRUE(ui::testing::tap(*tab("myShow")));
    EXPECT_EQ(club::state().currentPage, 2);
    EXPECT_EQ(pages->currentPageIndex(), 1);
    // The top bar's title and sort button are read only after this pause, which gives the page
    // turn time to finish.
    advance(0.4);
    EXPECT_EQ(at("top_bar_1/label")->text(), "我的空间");
    EXPECT_FALSE(at("top_bar_1/sort_btn")->isVisible());
    club::changePage(1);
    advance(0.4);
    EXPECT_EQ(at("top_bar_1/label")->text(), "选择空间");
    EXPECT_TRUE(at("top_bar_1/sort_btn")->isTouchEnabled());
}

// SetUp gives the player a role, so the list is emptied before the press. The arrow appears with
// the page's answer, although the anchors have not replied, and the sort button stays hidden.
TEST_F(club_pages, aPlayerWithoutARoleIsPointedAtTheList) {
    data().RoleList.clear();
    press();
    answer(Json::array());
    EXPECT_TRUE(scene::guideArrow::this_());
    EXPECT_FALSE(at("top_bar_1/sort_btn")->isVisible());
}

using club_figures = ClubFixture;

TEST_F(club_figures, theOnlineTextIsTheRealCountUnlessTheRoomsShowCrowds) {
    EXPECT_EQ(club::shownOnline(0), 0);
    EXPECT_EQ(club::shownOnline(7), 7);
    deploy::state().settings["roomCrowd"] = true;
    // With the setting on, the shown figure may differ from call to call, so the range 0 to 20 for
    // an empty room is checked over many calls rather than one.
    for (int i = 0; i < 50; ++i) {
        const std::int64_t shown = club::shownOnline(0);
        EXPECT_GE(shown, 0);
        EXPECT_LE(shown, 20);
    }
    // The settings are global state, so the entry is taken out again to keep it from reaching
    // other tests.
    deploy::state().settings.erase("roomCrowd");
}

TEST_F(club_figures, theAnchorsPictureComesFromTheLoginServerUnderAFormEncodedName) {
    // An "&" left as it is would end the name parameter and start another, hence %26. A name that
    // climbs out of its directory gives no address at all.
    EXPECT_EQ(club::anchorPictureAddress(kLoginServer, "a&b.png"),
              "http://l:81/downloadImg?name=a%26b.png");
    EXPECT_EQ(club::anchorPictureAddress(kLoginServer, "../x.png"), std::nullopt);

    press();
    answer(Json::array());
    anchors(Json::array({Json::array({5, 0, 1, "a&b.png"}), Json::array({6, 0, 1, "../x.png"})}));
    // Cleared just before the status arrives, so that the list holds what the two live cards fetch
    // and nothing from opening the directory.
    host().downloads.clear();
    liveRooms(Json::array({status(5, 2), status(6, 1)}));
    std::vector<std::string> fetched;
    for (const auto& d : host().downloads) fetched.push_back(d.base + d.path);
    EXPECT_NE(std::find(fetched.begin(), fetched.end(), "http://l:81/downloadImg?name=a%26b.png"),
              fetched.end());
    // Looks for the bare file name, so the refused picture would be found however the "../" in
    // front of it had been encoded.
    EXPECT_EQ(std::count_if(fetched.begin(), fetched.end(),
                            [](const std::string& f) { return f.find("x.png") != std::string::npos; }),
              0)
        << "the refused name is never fetched";
    EXPECT_NE(std::find_if(fetched.begin(), fetched.end(),
                           [](const std::string& f) { return f.find("bg/6.jpg") != std::string::npos; }),
              fetched.end())
        << "room 6 shows its background";
}

}  // namespace
