// The older member and rank panel: the switch's cycle and its animation, the rows kept per kind
// and reused for a while, the rank pages, the generated members of a crowded room made afresh
// for every members answer, the rows' marks and scores, and the room experience header.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/template/data/clubLv.h"
#include "common/template/data/gametemplate.h"
#include "logic/event.h"
#include "platform/engine/touch.h"
#include "roomPanelsFixture.h"
#include "scene/alert.h"
#include "scene/charInfoList.h"
#include "scene/popupScreens.h"
#include "support/pictures.h"
#include "support/table_rows.h"

namespace {

namespace panel = scene::charInfoList;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using platform::engine::NodePtr;

// Drives the panel through its public entry points and reads the result from two shared places:
// panel::state(), which describes the open panel, and panel::caches(), which outlives a closed
// panel. Tests open the panel, discard or check the requests sent, deliver an answer by hand and
// then look at the drawn rows.
class charInfoList_panel : public support::RoomPanelsFixture {
protected:
    void open(const std::string& kind = "online") {
        showPage(4);
        hang(panel::create(roomRoot(), kind), 4);
        frames(1);
        answered();
    }
    static ui::WidgetPtr at(const std::string& path) { return scene::kit::need(panel::state().widget, path); }
    // A tap during the animation is ignored, so the helper waits out both halves of the switch,
    // with 0.1 s to spare, before the caller may switch again.
    void switchKind() {
        panel::onTable("releaseUp");
        advance(2 * panel::kSwitchSeconds + 0.1);
        answered();
    }
    // The score's key is spelled "sorce" in the answers, and the sort check below reads it under
    // the same name.
    static Json row(std::int64_t charId, double score) {
        return Json{{"charId", charId}, {"charName", "p" + std::to_string(charId)}, {"sorce", score},
                    {"charmExp", 0}, {"activeExp", 0}};
    }
    // An invisible widget gives "<hidden>" whatever text it still holds, so a leftover text can't
    // pass for a shown one. The child must exist and be a widget. For the nested mark_lbl, pass
    // the mark itself as the item.
    static std::string label(const NodePtr& item, const char* name) {
        const auto widget = std::dynamic_pointer_cast<ui::Widget>(item->childByName(name));
        return widget->isVisible() ? widget->text() : "<hidden>";
    }
    // Slots may be null. Skipping those makes rows()[0] the first row drawn, not the first slot.
    static std::vector<NodePtr> rows() {
        std::vector<NodePtr> out;
        for (const NodePtr& item : panel::state().list->slots) {
            if (item) out.push_back(item);
        }
        return out;
    }
    // Rows are cached by kind and room owner together. Index 0 is the members, 1 the gift ranks
    // and 4 the online ranks, the same numbers that state().current counts through.
    static panel::Cache& cacheOf(std::size_t kind) { return panel::caches()[{kind, kOwner}]; }
    static const std::vector<Json>& memberRows() { return cacheOf(0).rows; }
};

// Each look at sentTexts() yields just what went out since the previous look, so every expected
// list covers one step. The members are reused for 10 s and the ranks for 30 s, and the waits
// below are chosen to fall between or beyond these two limits.
TEST_F(charInfoList_panel, theSwitchCyclesTheFiveKindsAndAKindWithinItsReuseTimeSendsNothing) {
    open();
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"getRoomMember {}", "getRoomExp {}"}));
    for (const char* kind : {"gift", "friend", "battle", "online"}) {
        switchKind();
        EXPECT_EQ(sentTexts(), (std::vector<std::string>{std::string("getRoomRankList [\"") + kind + "\",1]"}));
    }
    switchKind();
    EXPECT_EQ(panel::state().current, 0u) << "back to the members";
    EXPECT_TRUE(sentTexts().empty()) << "the members were asked for less than 10 s ago";
    // 11 s outlasts the members' 10 s but not the ranks' 30 s. Reopening therefore asks for the
    // members again, while the gift ranks fetched before the panel closed are still used.
    advance(11);
    panel::exit();
    open();
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"getRoomMember {}", "getRoomExp {}"}));
    switchKind();
    EXPECT_TRUE(sentTexts().empty()) << "the gift ranks are kept for 30 s";
    // Now every kind is out of date. The panel stands on the gift ranks, so five switches pass
    // friend, battle, online and members and end on gift again, which is the order of the requests
    // expected.
    advance(30);
    for (int i = 0; i < 5; ++i) switchKind();
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{R"(getRoomRankList ["friend",1])",
                                                     R"(getRoomRankList ["battle",1])",
                                                     R"(getRoomRankList ["online",1])",
                                                     "getRoomMember {}", R"(getRoomRankList ["gift",1])"}));
}

TEST_F(charInfoList_panel, aSecondTapWhileTheSwitchRunsIsIgnored) {
    open();
    // Called for its side effect: it empties the list of sent frames, so that the last check sees
    // the switch's request without the two from opening.
    roomActions();
    const auto title = at("top_layout/title_img");
    const auto place = title->position();
    panel::onTable("releaseUp");
    panel::onTable("releaseUp");
    advance(panel::kSwitchSeconds / 2);
    EXPECT_GT(title->position().x, place.x) << "the title slides out to the right";
    EXPECT_FALSE(panel::state().list->obj->isTouchEnabled());
    // Together with the half step above this makes 2.5 times kSwitchSeconds, past the end of the
    // animation. Had the second tap counted, the current kind would be 2 and a friend request
    // would have gone out too.
    advance(2 * panel::kSwitchSeconds);
    EXPECT_EQ(panel::state().current, 1u);
    EXPECT_EQ(title->position().x, place.x);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(title)->texture(), "text/bangText01.png");
    EXPECT_FALSE(panel::state().switching);
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{R"(getRoomRankList ["gift",1])"}));
}

TEST_F(charInfoList_panel, rankPagesAppendUntilAnEmptyPageAndShowTheirPlacesAndMinutes) {
    open("onlineRank");
    roomActions();
    // The score of a time rank is in minutes and is cut, not rounded: 125.7 shows as 125.
    deliver("onGetRoomRankList", {"online", 1, Json::array({row(5, 125.7), row(6, 30)})});
    deliver("onGetRoomRankList", {"gift", 1, Json::array({row(9, 1)})});  // another kind's answer
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(label(rows()[0], "score_lbl"), "空间时长：125分钟");
    EXPECT_EQ(label(rows()[0], "rank_lbl"), "第1名");
    EXPECT_EQ(label(rows()[1], "rank_lbl"), "第2名");
    // The cache holds the number of the page to ask for next, so it is 2 once page 1 has arrived,
    // and nextPage sends that number.
    EXPECT_EQ(cacheOf(4).page, 2);
    panel::state().list->parentModule.nextPage(2);
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{R"(getRoomRankList ["online",2])"}));
    deliver("onGetRoomRankList", {"online", 2, Json::array({row(7, 1)})});
    // Places count on through the pages: the first row of page 2 follows two rows and so is third.
    EXPECT_EQ(label(rows()[2], "rank_lbl"), "第3名");
    deliver("onGetRoomRankList", {"online", 3, Json::array()});
    EXPECT_TRUE(cacheOf(4).ended);
    panel::state().list->parentModule.nextPage(4);
    EXPECT_TRUE(sentTexts().empty()) << "after the end";
    EXPECT_EQ(cacheOf(1).rows.size(), 1u) << "kept for the gift kind";
}

// With the crowd setting on, a short members answer is filled up to the room's shown count,
// oldCur. Four real members of a shown 30 get 26 generated ones, while ten members are left as
// they are.
TEST_F(charInfoList_panel, aCrowdedRoomsShortMembersAnswerIsPaddedAfreshEachTime) {
    data().currentRoom->oldCur = 30;
    struct Case {
        const char* what;
        bool crowd;
        int real;
        std::size_t rows;
    };
    const std::vector<Case> cases = {
        {"no crowd setting", false, 4, 4},
        {"four members", true, 4, 30},
        {"ten members", true, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCrowd(c.crowd);
        // The cases follow each other within the members' reuse time, so without this the rows of
        // the case before would still be there.
        panel::caches().clear();
        open();
        Json list = Json::array();
        // Scores rise from 201, so the answer arrives in ascending order and the panel itself must
        // turn it round. The generated scores end at 100 and sort below all real members.
        for (int i = 1; i <= c.real; ++i) list.push_back(row(100 + i, 200 + i));
        deliver("onGetRoomMember", {list});
        EXPECT_EQ(memberRows().size(), c.rows);
        EXPECT_EQ(rows().size(), c.rows);
        EXPECT_TRUE(std::is_sorted(memberRows().begin(), memberRows().end(), [](const Json& a, const Json& b) {
            return a["sorce"].get<double>() > b["sorce"].get<double>();
        }));
        EXPECT_EQ(label(rows()[0], "rank_lbl"), "<hidden>") << "members show no place";
        if (c.rows == 30) {
            // A negative charId marks a generated row. The rows are copied because memberRows()
            // refers to the live cache, which the next answer fills anew; a reference would
            // compare the new rows with themselves.
            const auto generatedOf = [] {
                std::vector<Json> out;
                for (const Json& r : memberRows()) {
                    if (r["charId"].get<std::int64_t>() < 0) out.push_back(r);
                }
                return out;
            };
            const std::vector<Json> first = generatedOf();
            EXPECT_EQ(first.size(), 26u);
            for (const Json& r : first) {
                EXPECT_EQ(r["charmExp"], 1);
                EXPECT_TRUE(r["online"].get<bool>());
                EXPECT_GE(r["sorce"].get<int>(), 1);
                EXPECT_LE(r["sorce"].get<int>(), 100);
            }
            for (const auto& [charId, item] : panel::state().drawnRows) {
                const bool online = std::dynamic_pointer_cast<ui::Widget>(item->childByName("online_img"))->isVisible();
                EXPECT_TRUE(online) << charId << ": in the room's list or generated as online";
            }
            support::savePicture(*scene::sceneManager::scene(), "members");
            deliver("onGetRoomMember", {list});
            EXPECT_EQ(memberRows().size(), 30u);
            EXPECT_NE(generatedOf(), first) << "new ones for every answer";
            // A shown count from the server never makes more than a full list.
            data().currentRoom->oldCur = 5000;
            deliver("onGetRoomMember", {list});
            EXPECT_EQ(memberRows().size(), panel::kMaxMembers);
            // Back to the count that the remaining case is meant to run with.
            data().currentRoom->oldCur = 30;
        }
        // Generated ids are the negative ones, so a minus sign anywhere in a sent text would give
        // one away.
        for (const std::string& sent : sentTexts()) {
            EXPECT_EQ(sent.find("-"), std::string::npos) << "a generated id went out: " << sent;
        }
        panel::exit();
    }
}

// The higher score comes first, so row 0 is player 101 and row 1 the owner. The same event, with
// the same id, is sent for both changes: the mark is decided by the room's guestList, which must
// therefore be updated before the event is pushed.
TEST_F(charInfoList_panel, theGuestMarkFollowsGuestChangesAndTheOwnerIsMarked) {
    open();
    deliver("onGetRoomMember", {Json::array({row(101, 5), row(kOwner, 3)})});
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(label(rows()[0], "mark"), "<hidden>");
    EXPECT_EQ(label(rows()[1]->childByName("mark"), "mark_lbl"), "主播");
    data().currentRoom->guestList = logic::userdata::IdSet{101};
    logic::event::pushEvent("GUEST_CHANGE", {101});
    EXPECT_EQ(label(rows()[0]->childByName("mark"), "mark_lbl"), "嘉宾");
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Widget>(rows()[0]->childByName("mark"))->isVisible());
    data().currentRoom->guestList = logic::userdata::IdSet{};
    logic::event::pushEvent("GUEST_CHANGE", {101});
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Widget>(rows()[0]->childByName("mark"))->isVisible());
}

TEST_F(charInfoList_panel, theHeaderShowsTheRoomLevelAndTheExperienceRules) {
    namespace tmpl = common::template_;
    // Level 2 starts at 100 and level 3 at 300. An experience of 150 is thus level 2 with 50 of
    // the 200 to the next level, which fills the bar to 25 percent.
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::clubLv::schema()),
        Json::array({{{"id", 1}, {"exp", 0}}, {{"id", 2}, {"exp", 100}}, {{"id", 3}, {"exp", 300}}})));
    scene::popupScreens::install();
    open();
    data().currentRoom->exp = 150;
    deliver("onGetRoomExp", {150});
    EXPECT_EQ(at("top_layout/level_atlas")->text(), "2");
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<ui::LoadingBar>(at("top_layout/exp_bar"))->percent(), 25);
    ASSERT_TRUE(ui::testing::tap(*at("top_layout/exp_bar")));
    ASSERT_TRUE(scene::alert::this_());
    EXPECT_EQ(scene::kit::need(scene::alert::widget(), "alert_bg/label")->text(),
              "当前经验：50/200\n1、文字聊天经验+1\n2、语音聊天经验+15\n3、上传图片经验+30\n4、上传视频经验+50");
    // 900 lies beyond the last level's 300, so there is no next level to count towards and the
    // first line says so instead of giving a fraction. Just that line is compared.
    EXPECT_EQ(panel::expRules(900).substr(0, panel::expRules(900).find('\n')), "当前经验：已满级");
}

}  // namespace
