// The team confirmation's screen: what an opening checks and shows, the pages and their swipes,
// the badge and blessing edits with what the close sends, the server's stored team, the stamina,
// and the sub-screens it hosts with the returns of the cards opened over it.
#include <gtest/gtest.h>

#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "scene/adjutant_select.h"
#include "scene/badgeChoose.h"
#include "scene/badge_info.h"
#include "scene/main.h"
#include "support/pictures.h"
#include "support/world.h"
#include "teamConfirmFixture.h"

namespace {

using namespace teamConfirmTest;

class teamConfirm_opening : public TeamConfirmFixture {};

// Team 8 lies beyond the five pages and names badge 99, which is not owned. Its list becomes empty
// and is filled with 11, which shows that the check runs over the stored teams and not over the
// pages.
TEST_F(teamConfirm_opening, checksEveryTeamButPagesOnlyTheFiveWithTheMainTeamCurrent) {
    data().mainTeamId = 2;
    data().newTeamList[8] = teamBody({99, 0, 0, 0}, {501, 0});
    open();
    // The check mends every team, 8 included: a sold badge leaves its slot, and a team left
    // without one takes the first team badge; each mended team is sent at once.
    EXPECT_EQ(data().newTeamList[3]["badgeList"], (Json{14, 0, 0, 0}));
    EXPECT_EQ(data().newTeamList[8]["badgeList"], (Json{11, 0, 0, 0}));
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"updateTeam [3,[14,0,0,0],[502,501]]",
                                                    "updateTeam [8,[11,0,0,0],[501,0]]"}));
    ASSERT_EQ(team::state().pageList.size(), 5u);
    EXPECT_FALSE(team::state().pageList.contains(8));
    EXPECT_EQ(team::state().currentTeam, 2);
    EXPECT_EQ(at("top_bar/name")->text(), "一");
    // The strip's buttons stand 85 apart in team order; only the current one is marked.
    for (std::int64_t n = 1; n <= 5; ++n) {
        const auto& page = team::state().pageList.at(n).page;
        // The offset counts from team 1 at 0, so team 3 stands at 170.
        EXPECT_DOUBLE_EQ(page->position().x, 85.0 * static_cast<double>(n - 1)) << n;
        EXPECT_EQ(kit::findDescendant(page, "img_1")->isVisible(), n == 2) << n;
    }
    // The page view shows the current team's page once the next frame has run.
    const auto view = kit::needAs<ui::PageView>(team::state().widget, "team_container/pageview");
    // Page indexes start at 0 and team numbers at 1, so team 2 is index 1.
    EXPECT_EQ(view->currentPageIndex(), 1);
    // A team the server did not send is an empty page, and nothing is sent for it.
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(slot(4, k, "add")->isVisible()) << k;
    support::savePicture(*scene::sceneManager::scene(), "opened");
    team::exit();
    // The mended teams went out during the opening and are not marked as changed, so the close
    // sends the main team alone, even though it is the one already set.
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"setMainTeamId [2]"}));
}

// The choice falls through three steps: the kept page if it is one of the five, else the main team
// under the same condition, else team 1. Kept 8 with main team 3 gives 3; kept 9 with main team 7
// gives 1.
TEST_F(teamConfirm_opening, theCurrentPageIsKeptBetweenOpeningsAndAStrayOneFallsBack) {
    struct Case {
        const char* what;
        std::int64_t kept;
        std::int64_t mainTeam;
        std::int64_t shown;
    };
    const std::vector<Case> cases = {
        {"first opening: the main team", 0, 3, 3},
        {"reopening: the page it closed on, whatever the main team", 2, 3, 2},
        {"a page outside the five: the main team", 8, 3, 3},
        {"and a main team outside them too: team 1", 9, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stands in for the page an earlier close left behind; it has to be written before the
        // opening, which reads it. The value 0 means no page was kept.
        team::state().currentTeam = c.kept;
        data().mainTeamId = c.mainTeam;
        open();
        EXPECT_EQ(team::state().currentTeam, c.shown);
        team::exit();
        EXPECT_EQ(team::state().currentTeam, c.shown) << "kept after the close";
        EXPECT_EQ(team::state().questId, 1) << "kept after the close";
    }
}

TEST_F(teamConfirm_opening, aPointWithoutARowShowsNoNameAndStillStarts) {
    // Must exist before the opening, because the line about the absent row is printed while the
    // screen is being set up.
    platform::engine::CapturedLines printed;
    open(77);
    EXPECT_EQ(at("top_bar/name")->text(), "");
    EXPECT_TRUE(printed.contains("point 77 has no battlePoint row"));
    takeSent();
    team::onConfirm("releaseUp");
    const auto sent = takeSent();
    ASSERT_FALSE(sent.empty());
    // The unknown point travels unchanged as the first argument; the client does not refuse it.
    EXPECT_EQ(sent.back(), "newPveBattle [77,1]") << "the server judges the point";
}

class teamConfirm_slots : public TeamConfirmFixture {};

TEST_F(teamConfirm_slots, ownedBadgesShowTheirHeadsAndOnlyTheCurrentPageItsLevels) {
    open();
    // The server's copy of team 3 names a badge the player has sold since.
    data().newTeamList[3]["badgeList"] = Json{14, 99, 0, 0};
    logic::event::pushEvent("ON_UPDATE_TEAM_OTHER", {3});
    struct Slot {
        std::int64_t team;
        int k;
        bool head;
        bool add;
    };
    // Team 1: two badges; team 3: one badge and a sold one, which shows neither head nor marker.
    for (const Slot& s : std::vector<Slot>{{1, 1, true, false}, {1, 3, false, true},
                                           {3, 1, true, false}, {3, 2, false, false}}) {
        SCOPED_TRACE(std::to_string(s.team) + "/" + std::to_string(s.k));
        EXPECT_EQ(slot(s.team, s.k, "head")->isVisible(), s.head);
        EXPECT_EQ(slot(s.team, s.k, "add")->isVisible(), s.add);
    }
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(slot(1, 1, "head"))->texture(),
              "Image/icon_npc_7.png");
    EXPECT_TRUE(slot(1, 1, "layout")->isVisible());
    EXPECT_EQ(slot(1, 1, "star")->text(), "111");
    EXPECT_FALSE(slot(3, 1, "layout")->isVisible()) << "levels only on the current page";
}

// The tap turns the page view at once, but the team follows a moment later, so a check of the
// current team right after the tap would still find the old one.
TEST_F(teamConfirm_slots, aStripButtonTurnsToItsTeamWhichBecomesCurrent) {
    open();
    const auto view = kit::needAs<ui::PageView>(team::state().widget, "team_container/pageview");
    // The tap returns the widget that took the touch; comparing it with the button proves nothing
    // lying above the strip caught it.
    ASSERT_EQ(ui::testing::tap(*team::state().pageList.at(3).page),
              team::state().pageList.at(3).page.get());
    EXPECT_EQ(view->currentPageIndex(), 2);
    advance(0.1);
    EXPECT_EQ(team::state().currentTeam, 3) << "the page shown is the team edited and started";
    EXPECT_EQ(at("team_container/page_tmp/team")->text(), "队伍3");
    EXPECT_TRUE(kit::findDescendant(team::state().pageList.at(3).page, "img_1")->isVisible());
    EXPECT_FALSE(kit::findDescendant(team::state().pageList.at(1).page, "img_1")->isVisible());
}

// View and state change at different times: after one frame the view is already on index 1 while
// the current team is still 1. Code that reads the current team during that gap acts on the old
// page.
TEST_F(teamConfirm_slots, aSwipeMakesTheNewPageCurrentAfterItSettles) {
    open();
    const auto view = kit::needAs<ui::PageView>(team::state().widget, "team_container/pageview");
    ASSERT_TRUE(ui::testing::drag(*view, {-400, 0}));
    frames(1);
    ASSERT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(team::state().currentTeam, 1) << "not before 0.05 s";
    advance(0.1);
    EXPECT_EQ(team::state().currentTeam, 2);
    // The page is stored in the shared data too, not just in the screen's state.
    EXPECT_EQ(data().teamPage, 2);
    EXPECT_EQ(at("team_container/page_tmp/team")->text(), "队伍2");
    EXPECT_FALSE(kit::findDescendant(team::state().pageList.at(1).page, "img_1")->isVisible());
    EXPECT_TRUE(kit::findDescendant(team::state().pageList.at(2).page, "img_1")->isVisible());
    // Gives the level labels of the new page time to fade in fully; 255 is full opacity.
    advance(0.6);
    EXPECT_TRUE(slot(2, 1, "layout")->isVisible());
    EXPECT_DOUBLE_EQ(slot(2, 1, "layout")->opacity(), 255);
    EXPECT_FALSE(slot(1, 1, "layout")->isVisible());
    // No blessing role: both heads, every wish and the buff label are empty.
    EXPECT_FALSE(at("team_container/page_tmp/head_1")->isVisible());
    EXPECT_FALSE(at("team_container/page_tmp/head_2")->isVisible());
    EXPECT_FALSE(at("team_container/page_tmp/wish_1_1")->isVisible());
    EXPECT_EQ(at("team_container/bottom/lab")->text(), "");
}

// Touch length decides: a release before 0.3 s opens the picker inside the screen, and a longer
// touch opens the badge page over it. The take-down entry needs both a held slot and a second
// badge in the team, so slot 1 of {11, 12} offers it and the empty slot 3 does not.
TEST_F(teamConfirm_slots, aShortTouchOpensThePickerAndAHeldOneTheBadgePage) {
    open();
    // Team 1 holds two badges: the picker offers the take-down entry for a held slot only.
    struct Case {
        const char* what;
        int k;
        bool canDown;
    };
    for (const Case& c : std::vector<Case>{{"a held slot of two", 1, true},
                                           {"an empty slot", 3, false}}) {
        SCOPED_TRACE(c.what);
        // Reset so that the true expected in the first row has to come from this opening.
        scene::badgeChoose::state().canDown = false;
        // The head is hidden in an empty slot and cannot be touched there, so slot 3 is tapped on
        // the slot itself.
        ASSERT_TRUE(ui::testing::tap(*slot(1, c.k, c.k == 3 ? "" : "head")));
        advance(0.6);
        EXPECT_EQ(team::state().selectedTeamIndex, c.k);
        EXPECT_TRUE(scene::badgeChoose::isOpen());
        // The picker gets the team's list as it is stored, zeros of the empty slots included.
        EXPECT_EQ(scene::badgeChoose::state().exceptList,
                  (std::vector<std::int64_t>{11, 12, 0, 0}));
        EXPECT_EQ(scene::badgeChoose::state().canDown, c.canDown);
        team::createSubWidget(nullptr);
        // Closing takes time: the picker leaves and the screen comes back before the next row can
        // tap it.
        advance(1.5);
        EXPECT_FALSE(scene::badgeChoose::isOpen());
        EXPECT_TRUE(team::state().this_->isVisible());
    }
    // Held 0.3 s: the badge page, and its release opens no picker.
    ASSERT_TRUE(ui::testing::hold(*slot(1, 2, "head"), 0.4));
    advance(0.6);
    EXPECT_TRUE(scene::badge_info::isOpen());
    EXPECT_FALSE(scene::badgeChoose::isOpen());
    EXPECT_FALSE(team::state().this_->isVisible());
    // The screen is visible again as soon as this returns; no frames are run in between.
    scene::badge_info::exit();
    EXPECT_TRUE(team::state().this_->isVisible()) << "the page's close shows the screen";
}

// Counterpart of the two-badge case above: the tapped slot is held here as well, so what withholds
// the entry is that the team would be left without a badge.
TEST_F(teamConfirm_slots, aTeamWithOneBadgeOffersNoTakeDown) {
    data().mainTeamId = 2;
    open();
    ASSERT_TRUE(ui::testing::tap(*slot(2, 1, "head")));
    advance(0.6);
    EXPECT_TRUE(scene::badgeChoose::isOpen());
    EXPECT_FALSE(scene::badgeChoose::state().canDown);
}

class teamConfirm_edits : public TeamConfirmFixture {};

// The rows build on each other and must stay in this order. Team 1 starts as {11, 12, 0, 0}:
// choosing 12 for slot 3 moves it there and leaves the 0 of slot 3 in slot 2; a choice of 0 then
// clears slot 1; 13 goes into slot 2; the same choice again alters nothing. However many edits are
// made, the team is marked once.
TEST_F(teamConfirm_edits, aChoiceSwapsEmptiesOrFillsTheSlotAndMarksTheTeam) {
    struct Case {
        const char* what;
        int k;
        std::int64_t chosen;
        Json badges;
    };
    const std::vector<Case> cases = {
        {"the badge of another slot: the two swap", 3, 12, {11, 0, 12, 0}},
        {"the take-down entry empties the slot", 1, 0, {0, 0, 12, 0}},
        {"a badge not in the team fills the slot", 2, 13, {0, 13, 12, 0}},
        {"the badge the slot holds: nothing moves", 2, 13, {0, 13, 12, 0}},
    };
    open();
    takeSent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team::state().selectedTeamIndex = c.k;
        choose(c.chosen);
        EXPECT_EQ(data().newTeamList[1]["badgeList"], c.badges);
        EXPECT_EQ(team::state().needUpdateTeam, (std::vector<std::int64_t>{1}));
    }
    EXPECT_TRUE(slot(1, 2, "head")->isVisible());
    EXPECT_TRUE(slot(1, 1, "add")->isVisible());
    EXPECT_TRUE(takeSent().empty()) << "nothing goes before the close";
}

// Three things must hold for a choice to count: a selected slot, an argument that is a badge
// record, and an open screen. Each is taken away in turn and the team must stay as it was,
// unmarked.
TEST_F(teamConfirm_edits, choicesWithoutASlotOrARecordOrAfterTheCloseAreIgnored) {
    open();
    // Copied after the opening, which may itself mend the record.
    const Json before = data().newTeamList[1];
    team::state().selectedTeamIndex.reset();
    choose(13);
    team::state().selectedTeamIndex = 1;
    // An id as text is not a record, even though badge 13 exists; the push after it carries no
    // argument at all.
    logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {Json("13")});
    logic::event::pushEvent("BADGE_CHOOSE_CLIKE");
    EXPECT_EQ(data().newTeamList[1], before);
    EXPECT_TRUE(team::state().needUpdateTeam.empty());
    team::exit();
    choose(13);
    // A real role record, so the closed screen is the one reason left to ignore it.
    logic::event::pushEvent("UPDATE_LEADER_OF_CURRENT_PAGE", {data().RoleList[502]});
    EXPECT_EQ(data().newTeamList[1], before);
}

// Role 501 already holds the second place, so choosing it for the first exchanges the two: {502,
// 501} becomes {501, 502} and neither role appears twice. The picker's back sends the same event
// without an argument, which has to be told apart from a choice.
TEST_F(teamConfirm_edits, theBlessingPickerSwapsOrSetsTheRoleAndItsBackChangesNothing) {
    data().mainTeamId = 3;  // roles 502, 501
    open();
    team::onChange1();
    // The picker is told which role holds the place being changed.
    EXPECT_EQ(scene::adjutant_select::state().selfId, 502);
    EXPECT_EQ(team::state().currentRole, 1);
    logic::event::pushEvent("UPDATE_LEADER_OF_CURRENT_PAGE");
    EXPECT_TRUE(team::state().needUpdateTeam.empty()) << "back from the picker";
    logic::event::pushEvent("UPDATE_LEADER_OF_CURRENT_PAGE", {data().RoleList[501]});
    EXPECT_EQ(data().newTeamList[3]["roleList"], (Json{501, 502}));
    EXPECT_EQ(team::state().needUpdateTeam, (std::vector<std::int64_t>{3}));
    // The label follows the order of the roles: 502 alone gives 防御, as the stored-team test shows,
    // so 501, now first, supplies the part before the plus.
    EXPECT_EQ(at("team_container/bottom/lab")->text(), "攻击+防御");
    EXPECT_EQ(at("team_container/page_tmp/wish_1_1/name")->text(), "火球Lv2");
    EXPECT_FALSE(at("team_container/page_tmp/wish_2_1")->isVisible());
}

// Team 3 is edited twice around team 1. It keeps its first position in the sending order but goes
// out with its last content: slot 4 receives 11, then 12, and the update carries 12.
TEST_F(teamConfirm_edits, theCloseSendsTheMainTeamThenEachChangedTeamOnceInFirstChangeOrder) {
    open();
    // Team 3 was mended and sent by the opening; without this drain that message would stand in
    // front of the close's.
    takeSent();
    // Sets the current team directly instead of turning the page, so the test does not depend on
    // the delay after a page turn.
    const auto editOn = [](std::int64_t n, std::int64_t badge) {
        team::state().currentTeam = n;
        team::state().selectedTeamIndex = 4;
        choose(badge);
    };
    editOn(3, 11);
    editOn(1, 13);
    editOn(3, 12);
    // The team current at the close becomes the main team even though it was not edited.
    team::state().currentTeam = 2;
    team::exit();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{
                              "setMainTeamId [2]",
                              "updateTeam [3,[14,0,0,12],[502,501]]",
                              "updateTeam [1,[11,12,0,13],[501,0]]",
                          }));
    EXPECT_EQ(closes, 1) << "the opener's close hook";
}

// The edit must work on the record as it is now. Had the screen kept its own copy of {11, 12, 0,
// 0}, choosing 11 for slot 3 would have been taken as a swap; with the new {13, 14, 0, 0} it fills
// the slot.
TEST_F(teamConfirm_edits, theServersStoredTeamReplacesThePageAndTakesTheNextEdit) {
    open();
    // The server's copy of team 1 replaces the record under the screen.
    data().newTeamList[1] = teamBody({13, 14, 0, 0}, {502, 0});
    logic::event::pushEvent("ON_UPDATE_TEAM_OTHER", {1});
    EXPECT_TRUE(slot(1, 2, "head")->isVisible());
    EXPECT_EQ(at("team_container/bottom/lab")->text(), "防御");
    team::state().selectedTeamIndex = 3;
    choose(11);
    EXPECT_EQ(data().newTeamList[1]["badgeList"], (Json{13, 14, 11, 0}));
}

// Both events throw the pages away and build them anew. The counts guard against new pages being
// appended to old ones, and the index against the view jumping back to the first team.
TEST_F(teamConfirm_edits, wishAndStoneUpdatesRebuildThePagesOnTheCurrentOne) {
    data().mainTeamId = 3;
    open();
    for (const char* name : {"UPDATE_ROLE_WISH_LIST", "UPDATE_STONE_LIST"}) {
        SCOPED_TRACE(name);
        // Holding the old list keeps it alive, so a new one cannot be given the same address and
        // pass for it.
        const ui::WidgetPtr before = team::state().pageList.at(3).team_list;
        // Changed in the data without an update event for the team, so the head in slot 4 can
        // appear only through the rebuild.
        data().newTeamList[3]["badgeList"] = Json{0, 0, 0, 14};
        logic::event::pushEvent(name, {501});
        frames(2);
        EXPECT_NE(team::state().pageList.at(3).team_list, before);
        EXPECT_EQ(team::state().pageList.size(), 5u);
        EXPECT_EQ(team::state().currentTeam, 3);
        EXPECT_TRUE(slot(3, 4, "head")->isVisible());
        const auto view =
            kit::needAs<ui::PageView>(team::state().widget, "team_container/pageview");
        EXPECT_EQ(view->pages().size(), 5u);
        EXPECT_EQ(view->currentPageIndex(), 2);
    }
}

class teamConfirm_stamina : public TeamConfirmFixture {};

// The bar shows the stamina as a percentage of the ceiling: 40 of 120 is a third, 120 of 120 is
// full. The amount is taken up on its change event, while the time label shows the text its event
// carries.
TEST_F(teamConfirm_stamina, theLabelsShowTheLevelsCeilingAndTheBarItsShare) {
    info().setActive(40);
    info().setActiveExp(200);  // level 3: ceiling 120
    open();
    EXPECT_EQ(at("bottom_bar/activeBg/lb_nowActive")->text(), "40");
    EXPECT_EQ(at("bottom_bar/activeBg/lb_totalActive")->text(), "/120");
    const auto bar =
        kit::needAs<ui::LoadingBar>(team::state().widget, "bottom_bar/activeBg/progressBar");
    EXPECT_NEAR(bar->percent(), 100.0 / 3, 1e-9);
    info().setActive(120);
    logic::event::pushEvent("ACTIVE_CHANGE");
    EXPECT_DOUBLE_EQ(bar->percent(), 100);
    logic::event::pushEvent("ACTIVE_TIME_CHANGE", {"03:07"});
    EXPECT_EQ(at("bottom_bar/activeBg/lb_time")->text(), "03:07");
}

class teamConfirm_hosting : public TeamConfirmFixture {};

// What counts is whether an info was given, not its value: the std::any holding 0 is passed on as
// one argument, and without an info the sub-screen receives two. The first kind is created after
// the screen has been hidden, the second immediately, as no frames run before its check.
TEST_F(teamConfirm_hosting, aSubScreenGetsItsInfoWhenGivenZeroIncludedElseTheOpeningsPair) {
    open();
    Probe plain, with;
    team::createSubWidget(&plain.module);
    advance(0.5);
    EXPECT_FALSE(team::state().this_->isVisible());
    EXPECT_EQ(plain.argCounts, (std::vector<std::size_t>{2})) << "onlyWidget and sizeAdd2";
    // Over an open one, info creates at once beside it.
    team::createSubWidget(&with.module, std::any(0));
    EXPECT_EQ(with.argCounts, (std::vector<std::size_t>{1}));
    // The close reaches the sub-screen opened first, although a second was created after it. It
    // comes in two stages, onExit early and exit late, so a sub-screen must still be usable in
    // between.
    team::createSubWidget(nullptr);
    advance(0.3);
    EXPECT_EQ(plain.calls.back(), "onExit");
    advance(1);
    EXPECT_TRUE(team::state().this_->isVisible());
    EXPECT_EQ(plain.calls.back(), "exit") << "after the screen's entrance";
    EXPECT_EQ(team::state().slot.child, nullptr);
}

// The other returns play the screen's entrance; this one must not, and the difference can be seen
// only at the moment the screen reappears.
TEST_F(teamConfirm_hosting, theWishScreenReturnsWithoutTheEntrance) {
    open();
    ASSERT_TRUE(ui::testing::tap(*at("team_container/page_tmp/layout_1")));
    advance(0.6);
    EXPECT_EQ(team::state().slot.child, &team::wishScreen());
    EXPECT_FALSE(team::state().this_->isVisible());
    EXPECT_EQ(team::state().currentRole, 1);
    team::createSubWidget(nullptr);
    // The first frame the screen shows again, its panel is already at rest: no entrance replayed.
    for (int i = 0; i < 60 && !team::state().this_->isVisible(); ++i) frames(1);
    ASSERT_TRUE(team::state().this_->isVisible());
    EXPECT_EQ(at("team_container")->runningActionCount(), 0u) << "no entrance replayed";
    advance(0.5);
    EXPECT_EQ(team::state().slot.child, nullptr);
}

// Closing a card opened over the screen has to restore two things in the hub: badge type 2 and the
// sunken bottom bar. Both are put wrong before each close, so that the close must set them right
// itself.
TEST_F(teamConfirm_hosting, theCompositionOpenerKeepsTheBadgeBarAndTheBottomHidden) {
    open(1, true);
    EXPECT_EQ(scene::main::state().badgeType, 2);
    // A reference, so the positions read below are the current ones and not those at the opening.
    const scene::main::State& hub = scene::main::state();
    for (const auto& close : std::vector<std::function<void()>>{
             [] { team::onCloseRoleInfo(); }, [] { team::onCloseBadgeInfo(); }}) {
        scene::main::showBottomPanel();
        advance(0.4);
        // Makes sure the bar really stands at its rest height first; otherwise the later check
        // could pass on a bar that had never risen.
        ASSERT_EQ(hub.bottomWidget.obj->position().y, hub.bottomRest.y);
        scene::main::state().badgeType = 1;
        close();
        EXPECT_EQ(scene::main::state().badgeType, 2);
        advance(0.4);
        // The badge type changes at once, but the bar needs time to move; a smaller y is lower on
        // the screen.
        EXPECT_LT(hub.bottomWidget.obj->position().y, hub.bottomRest.y) << "the bottom bar sank";
    }
    team::exit();
    EXPECT_EQ(closes, 1);
}

// Going back counts as choosing the page shown: team 3 becomes the main team. The screen then
// hands over to its opener, asking once with null, which stands for no sub-screen.
TEST_F(teamConfirm_hosting, backMakesThePageTheMainTeamAndAsksTheOpenerForItsOwnScreen) {
    open();
    team::state().currentTeam = 3;
    ASSERT_TRUE(ui::testing::tap(*at("top_bar/back_btn")));
    EXPECT_EQ(data().mainTeamId, 3);
    EXPECT_EQ(asked, (std::vector<scene::sceneManager::SubWidgetModule*>{nullptr}));
}

}  // namespace
