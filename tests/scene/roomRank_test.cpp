// The members page's panel: today's givers with the podium, the total and the player's line, the
// member rows ten at a time with their marks, and the generated members of a crowded room, kept
// per room for the run and never sent to the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "roomPanelsFixture.h"
#include "logic/event.h"
#include "scene/loadingMin.h"
#include "scene/roomProtect.h"
#include "scene/roomRank.h"
#include "support/pictures.h"

namespace {

namespace rank = scene::roomRank;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using logic::userdata::RoomMember;
using platform::engine::NodePtr;

// Drives the members panel through rank::state() and the current room's data. The real members
// have positive ids and the generated ones negative, which is how the tests tell them apart.
class roomRank_panel : public support::RoomPanelsFixture {
protected:
    // Does not close a spinner after create(), unlike the guardian panel's helper, because this
    // panel's request opens none. Member data should be in place before this call, or
    // rank::initOnlineList() has to be called afterwards.
    void open() {
        showPage(4);
        hang(rank::create(roomRoot()), 4);
        frames(1);
    }
    static ui::WidgetPtr at(const std::string& path) { return scene::kit::need(rank::state().widget, path); }
    static std::string text(const std::string& path) { return at("scroll/rank_layout/" + path)->text(); }
    static Json entry(std::int64_t charId, double score) {
        return Json{{"charId", charId}, {"charName", "p" + std::to_string(charId)}, {"sorce", score}};
    }
    // Sets the two numbers the panel compares: the real list, and the head count shown for the
    // room, which may be larger or smaller than that list.
    static void members(std::vector<RoomMember> list, std::int64_t shown) {
        data().currentRoom->onlineList = std::move(list);
        data().currentRoom->oldCur = shown;
    }
    // Activity rises with the id, so sorting by activity must reverse the list: m103 comes before
    // m101.
    static std::vector<RoomMember> real(int n) {
        std::vector<RoomMember> out;
        for (int i = 1; i <= n; ++i) out.push_back(member(100 + i, 20000 + i));
        return out;
    }
    static std::size_t rowsShown() { return rank::state().rows.size(); }
    static std::size_t generated() {
        return static_cast<std::size_t>(std::count_if(
            rank::state().mergeList.begin(), rank::state().mergeList.end(),
            [](const RoomMember& m) { return m.charId < 0; }));
    }
};

// Calls standingOf() directly with no panel open, so the message and the row to beat are checked
// as a plain result of the top list and the player's own record.
TEST_F(roomRank_panel, theLineAndTheRowToBeatFollowThePlayersPlace) {
    const Json visitor = {{"charId", kMe}, {"charName", "Me"}, {"sorce", 120}};
    const Json owner = {{"charId", kOwner}, {"charName", "Ann"}, {"sorce", 0}};
    std::vector<Json> ten;
    for (int i = 1; i <= 10; ++i) ten.push_back(entry(10 + i, 1000 - i * 50));  // entry 10 at 500
    std::vector<Json> placed4 = ten;
    placed4[3] = entry(kMe, 800);
    std::vector<Json> first = {entry(kMe, 900), entry(2, 10)};
    const std::vector<Json> three(ten.begin(), ten.begin() + 3);
    struct Case {
        const char* what;
        std::vector<Json> top;
        Json mine;
        rank::Standing standing;
    };
    // With fewer than ten givers, 10 diamonds are enough to enter. With ten, a visitor must pass
    // the last by one: 500 - 120 + 1 = 381. A listed visitor is shown the row above his own, so
    // place 4 gets p13 at 850. On top he is shown himself, with the 120 of his own record and not
    // the 900 in the list.
    const std::vector<Case> cases = {
        {"the owner, nobody gave", {}, owner, {"好多人送我礼物哦~", "No.1", "虚位以待", 0}},
        {"the owner, three gave", three, owner, {"好多人送我礼物哦~", "No.3", "p13", 850}},
        {"a visitor, nobody gave", {}, visitor, {"只需赠送10钻石礼物就能登上前十榜单哦~", "No.1", "虚位以待", 0}},
        {"a visitor, three gave", three, visitor, {"只需赠送10钻石礼物就能登上前十榜单哦~", "No.3", "p13", 850}},
        {"a visitor below ten", ten, visitor, {"只需赠送381钻石礼物就能登上前十榜单哦~", "No.10", "p20", 500}},
        {"a visitor in place 4", placed4, visitor, {"您已经登上榜单第4名~", "No.3", "p13", 850}},
        {"a visitor on top", first, visitor, {"您已经登顶本场名望榜~", "No.1", "Me", 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rank::Standing got = rank::standingOf(c.top, c.mine);
        EXPECT_EQ(got.message, c.standing.message);
        EXPECT_EQ(got.rank, c.standing.rank);
        EXPECT_EQ(got.name, c.standing.name);
        EXPECT_DOUBLE_EQ(got.score, c.standing.score);
    }
}

TEST_F(roomRank_panel, todaysGiversFillThePodiumAndTheTotalAndOtherKindsChangeNothing) {
    open();
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{R"(getRoomRankList ["vipToday",1])"}));
    EXPECT_FALSE(scene::loadingMin::shown()) << "no spinner";
    const Json me = {{"charId", kMe}, {"charName", "Me"}, {"sorce", 0}};
    // An empty answer still has to fill the three places, with the placeholder name and a score of
    // 0, so nothing is left blank or stale.
    deliver("onGetRoomRankList", {"vipToday", 1, Json::array(), me});
    for (int place = 1; place <= 3; ++place) {
        EXPECT_EQ(text("place_" + std::to_string(place) + "/name_lbl"), "虚位以待");
        EXPECT_EQ(text("place_" + std::to_string(place) + "/score_lbl"), "0");
    }
    EXPECT_EQ(text("total_lbl"), "0");
    EXPECT_EQ(text("msg_lbl"), "只需赠送10钻石礼物就能登上前十榜单哦~");
    EXPECT_EQ(text("beat_layout/rank_lbl"), "No.1");

    Json rows = Json::array();
    for (int i = 1; i <= 12; ++i) rows.push_back(entry(10 + i, 100 - i));  // two beyond the first ten
    rows[1]["sorce"] = "many";                                        // counts 0
    // An unreadable score does not move its entry: p12 stays second with 0, and third place keeps
    // 97.
    deliver("onGetRoomRankList", {"vipToday", 1, rows, me});
    EXPECT_EQ(text("place_1/name_lbl"), "p11");
    EXPECT_EQ(text("place_2/score_lbl"), "0");
    EXPECT_EQ(text("place_3/score_lbl"), "97");
    // The scores 99 down to 90 add up to 945; taking out the 98 that could not be read leaves 847.
    // Entries 11 and 12, with 89 and 88, are left out of the total.
    EXPECT_EQ(text("total_lbl"), std::to_string(945 - 98)) << "entries 1 to 10, entry 2 as 0";
    // The tenth entry is p20 with 90 and the player has 0, so he needs 91 to pass it.
    EXPECT_EQ(text("msg_lbl"), "只需赠送" + std::to_string(90 - 0 + 1) + "钻石礼物就能登上前十榜单哦~");
    EXPECT_EQ(text("beat_layout/name_lbl"), "p20");
    members(real(3), 3);
    // The panel is already open, so the new members show up after this call reads the room's list
    // again.
    rank::initOnlineList();
    frames(2);
    support::savePicture(*scene::sceneManager::scene(), "podium");

    deliver("onGetRoomRankList", {"vip", 1, Json::array({entry(50, 1)}), me});
    EXPECT_EQ(text("place_1/name_lbl"), "p11") << "the guardian panel's kind";
}

TEST_F(roomRank_panel, membersComeTenAtATimeSortedByActivityWithTheirMarks) {
    setCrowd(false);
    std::vector<RoomMember> list = real(3);
    list.push_back(member(kOwner, 5, "Ann"));
    // Drops m102 from second place to last, below the owner's 5, so the expected order cannot come
    // from the ids alone.
    list[1].activeExp = 1;
    data().currentRoom->guestList = logic::userdata::IdSet{list[0].charId};
    // The shown count of 40 is far above the four real members; with the crowd setting off that
    // gap must not be filled.
    members(list, 40);
    open();
    ASSERT_EQ(rowsShown(), 4u) << "only the real members without the crowd setting";
    std::vector<std::string> names, marks;
    for (const NodePtr& row : rank::state().rows) {
        names.push_back(std::dynamic_pointer_cast<ui::Widget>(row->childByName("name_lbl"))->text());
        const auto mark = std::dynamic_pointer_cast<ui::Widget>(row->childByName("mark"));
        marks.push_back(mark->isVisible()
                            ? std::dynamic_pointer_cast<ui::Widget>(mark->childByName("mark_lbl"))->text()
                            : "");
    }
    // The activities are 20003, 20001, 5 and 1. The owner is sorted like the others and gets no
    // place at the top.
    EXPECT_EQ(names, (std::vector<std::string>{"m103", "m101", "Ann", "m102"}));
    EXPECT_EQ(marks, (std::vector<std::string>{"", "嘉宾", "主播", ""}));
    EXPECT_DOUBLE_EQ(at("scroll/member_layout")->contentSize().height,
                     60 + 4 * (rank::kRowHeight + rank::kRowGap));
    for (const NodePtr& row : rank::state().rows) {
        EXPECT_FALSE(std::dynamic_pointer_cast<ui::Widget>(row)->isTouchEnabled());
    }
}

TEST_F(roomRank_panel, aCrowdedRoomKeepsItsGeneratedMembersForTheRunAndSendsNoneOfThem) {
    setCrowd(true);
    members(real(3), 27);
    open();
    // The gap between the 27 shown and the 3 real members is filled with 24 generated ones, stored
    // under the room's id.
    EXPECT_EQ(rank::robotCache()[kOwner].size(), 24u);
    EXPECT_EQ(rank::state().mergeList.size(), 27u);
    EXPECT_TRUE(std::is_sorted(rank::state().mergeList.begin(), rank::state().mergeList.end(),
                               [](const RoomMember& a, const RoomMember& b) { return a.activeExp > b.activeExp; }));
    // The count is checked before each scroll: ten rows at first, ten more, then the remaining
    // seven. The repeated 27 shows that scrolling past the end adds nothing.
    for (std::size_t expected : {10u, 20u, 27u, 27u}) {
        EXPECT_EQ(rowsShown(), expected);
        rank::state().list->sendScrollEvent("SCROLL_BOTTOM");
    }
    frames(3);
    for (const std::string& sent : sentTexts()) {
        // Generated ids are below zero, so a minus sign in a sent text would betray one. The
        // server knows no such members.
        EXPECT_EQ(sent.find("-"), std::string::npos) << "a generated id went out: " << sent;
    }
    // A copy is taken before the panel closes, so the reopened rooms can be compared with it field
    // by field.
    const std::vector<RoomMember> stored = rank::robotCache()[kOwner];
    rank::exit();

    struct Case {
        const char* what;
        int realCount;
        std::int64_t shown;
        std::size_t rows;
    };
    // The stored 24 are used whole or not at all. With 12 real members shown as 118 they give 36
    // rows and are not topped up to the count; when the shown count is no higher than the real one
    // they stay out of the list but remain stored.
    const std::vector<Case> cases = {
        {"reopened alike: the same 24", 3, 27, 27},
        {"12 real members take the 24 stored", 12, 118, 36},
        {"a shown count at the real count", 3, 3, 3},
        {"a shown count below it", 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        members(real(c.realCount), c.shown);
        open();
        EXPECT_EQ(rank::state().mergeList.size(), c.rows);
        ASSERT_EQ(rank::robotCache()[kOwner].size(), 24u) << "nothing new generated";
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(rank::robotCache()[kOwner][i].charId, stored[i].charId);
            EXPECT_EQ(rank::robotCache()[kOwner][i].charName, stored[i].charName);
            EXPECT_EQ(rank::robotCache()[kOwner][i].activeExp, stored[i].activeExp);
        }
        rank::exit();
    }

    // Other rooms have stores of their own: 12 real members with none stored stay 12; 3 real
    // members shown as 10 generate 7 for that room alone.
    inRoom(77);
    // A large gap alone generates nothing: 12 real members shown as 118 stay 12 when the room has
    // no store, while 3 shown as 10 do get their 7.
    members(real(12), 118);
    open();
    EXPECT_EQ(rank::state().mergeList.size(), 12u);
    EXPECT_EQ(generated(), 0u);
    EXPECT_TRUE(rank::robotCache()[77].empty());
    rank::exit();
    inRoom(78);
    members(real(3), 10);
    open();
    EXPECT_EQ(generated(), 7u);
    EXPECT_EQ(rank::robotCache()[78].size(), 7u);
    // Filling another room's store must leave the first room's 24 in place.
    EXPECT_EQ(rank::robotCache()[kOwner].size(), 24u);
}

}  // namespace

// ---- The room's pages hang their panels --------------------------------------------------------

class roomPanels_pages : public support::RoomPanelsFixture {};

// Here the room scene itself creates and hangs the panel when the answer comes, without the
// fixture's hang(), so the test covers the link between page, event and panel.
TEST_F(roomPanels_pages, theAlbumAnswerHangsTheGuardPanelOnlyWhilePageThreeIsOpen) {
    // The page is selected directly because showPage() would close the spinner before it could be
    // checked.
    scene::chat::onSelected(3);
    EXPECT_TRUE(scene::loadingMin::shown()) << "page 3 waits for the album";
    answered();
    const auto album = at(std::string(scene::chat::detail::kAlbumArea));
    ASSERT_TRUE(album);
    logic::event::pushEvent("ON_GET_ALBUM_PHOTO_LIST");
    ASSERT_TRUE(scene::roomProtect::isOpen());
    EXPECT_EQ(scene::roomProtect::state().this_->parent(), album.get());
    EXPECT_TRUE(album->isVisible() && album->isTouchEnabled());
    // A second list (another screen's request) hangs nothing more.
    const auto panel = scene::roomProtect::state().this_;
    logic::event::pushEvent("ON_GET_ALBUM_PHOTO_LIST");
    // Comparing the node itself proves that the open panel was kept, not closed and built again.
    EXPECT_EQ(scene::roomProtect::state().this_, panel);

    scene::chat::onSelected(1);
    EXPECT_FALSE(scene::roomProtect::isOpen()) << "leaving the page closes its panel";

    // The page left before the list came: nothing is hung.
    showPage(3);
    // The album request is still unanswered when the page changes, so the open page has to be
    // checked when the list arrives and not when it is asked for.
    scene::chat::onSelected(1);
    logic::event::pushEvent("ON_GET_ALBUM_PHOTO_LIST");
    EXPECT_FALSE(scene::roomProtect::isOpen());
}

TEST_F(roomPanels_pages, theMemberAnswerHangsTheRankPanelOnPageFour) {
    showPage(4);
    const Json members = Json::array({{{"charId", 5}, {"charName", "Bo"}, {"sex", 1}}});
    // The answer passes through the room handler, which leads to the panel being hung; the album
    // test pushes its event directly instead.
    deliver("onGetRoomMember", {members});
    ASSERT_TRUE(scene::roomRank::isOpen());
    const auto area = at(std::string(scene::chat::detail::kMembersArea));
    ASSERT_TRUE(area);
    EXPECT_EQ(scene::roomRank::state().this_->parent(), area.get());
    // Another answer replaces the panel rather than stacking a second one.
    const std::size_t hung = area->children().size();
    deliver("onGetRoomMember", {members});
    // Comparing child counts catches a second panel left under the first, which isOpen() alone
    // would not show.
    EXPECT_EQ(area->children().size(), hung);

    scene::chat::onSelected(1);
    EXPECT_FALSE(scene::roomRank::isOpen());
    deliver("onGetRoomMember", {members});
    EXPECT_FALSE(scene::roomRank::isOpen()) << "a late answer on another page hangs nothing";
}
