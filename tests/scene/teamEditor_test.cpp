// The team editor on the live hub's team tab over small badge, role, buff and wish tables: the
// page it opens on, the team check at opening and the server's answer after it, the badge slots
// (tap, long press, the chooser's picks), the blessing panel and the picker's picks, the stats of
// the shown page, the cards it opens and what closing sends.
#include "scene/teamGroup2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "client/globals.h"
#include "common/template/data/buff.h"
#include "common/template/data/role.h"
#include "common/template/data/wish.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "handler/change.h"
#include "handler/role.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "scene/adjutant_select.h"
#include "scene/backList.h"
#include "scene/badgeChoose.h"
#include "scene/badge_info.h"
#include "scene/equip_mohunji2.h"
#include "scene/roleinfo2.h"
#include "scene/team2.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace editor = scene::teamGroup2;
namespace backList = scene::backList;
using platform::engine::NodePtr;

// Badge templates 50 and 51 are team badges (hub tables). Held badges 61-64 and 71 (template 50),
// 72 (template 51); roles 501 (buff 5, one wish) and 502 (buff 6) with role templates 1 and 2.
// Teams 1-5 and 8; the main team is 2.
class Editor : public HubCounters {
protected:
    void SetUp() override {
        // The base fixture's tables and hub state come first. The tables added below must be in
        // place before the hub opens, because the team tab and the editor read them from then on.
        HubCounters::SetUp();
        auto& tables = tmpl::data::gametemplate::gameTemplate();
        // Sixty levels, each 100 exp apart: level 1 starts at 0 and level 2 at 100. Badges made by
        // own() have exp 0, so their stats read level 1.
        Json levels = Json::array();
        for (int lv = 1; lv <= 60; ++lv)
            levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}});
        tables.add(support::tableFromObjects(tmpl::data::badgeExp::schema(), levels));
        // The rows hold just the columns these tests read, so the schemas go through withoutCheck.
        // The chain the panel follows is held role, then role template, then singleBuff, then buff
        // name: 501 has template 1, which has buff 5.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::role::schema()),
            Json::array({{{"id", 1}, {"singleBuff", 5}}, {{"id", 2}, {"singleBuff", 6}}})));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::buff::schema()),
            Json::array({{{"id", 5}, {"name", "攻击"}}, {{"id", 6}, {"name", "防御"}}})));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::wish::schema()),
            Json::array({{{"id", 70}, {"name", "火球"}, {"res", "3"}}})));
        for (std::int64_t id : {61, 62, 63, 64, 71}) own(id, 50);
        own(72, 51);
        role(501, 1, Json::array({{{"tid", 70}, {"lv", 2}}}));
        role(502, 2, Json::array());
        data().mainTeamId = 2;
        for (std::int64_t n = 1; n <= 5; ++n)
            data().newTeamList[n] = team({61, 0, 0, 0}, {0, 0});
        // This overwrites what the loop stored for team 2. It becomes the one team with four
        // badges and two blessing roles, which the swap tests need; the others hold badge 61
        // alone, so their remaining slots are free for picks.
        data().newTeamList[2] = team({61, 62, 63, 64}, {501, 502});
        data().newTeamList[8] = team({61, 0, 0, 0}, {0, 0});
        data().stoneList = {};
        guide::core::finishedGuide(guide::openFunction::GUIDE_CONST_VAL + 20);
        openHub();
        hub::createSubWidget(hub::widgetModule("Team"));
        advance(1.5);
        ASSERT_TRUE(scene::team2::isOpen());
        // The role and change handlers are registered by name so that deliver() can reach them as
        // a server message would. Without this, onSetMainTeamId and onUpdateTeamSucceed would find
        // no function to run.
        core::setIsClient(true);
        for (const auto& named : handler::role::exports())
            core::regListner(named.name, named.function);
        for (const auto& named : handler::change::exports())
            core::regListner(named.name, named.function);
        // Drops whatever opening the hub sent, so a test's first look at the queue starts with the
        // editor's own messages.
        host().sent.clear();
    }
    // Stores a held badge under its id with no exp, no limit break and skill level 1. A template's
    // stats are therefore the same for all badges made here, and tests tell badges apart by id.
    static void own(std::int64_t id, std::int64_t tid) {
        data().BadgeList[id] = Json{{"id", id},        {"tid", tid},     {"exp", 0},
                                    {"limitBreak", 0}, {"skillLv", 1},   {"breakTime", 0},
                                    {"index", id},     {"equipList", Json::array()}};
    }
    // equip is the role's wish list, an array of tid and lv pairs. An empty array means a role
    // with no wishes. The record is keyed by charId, which is also the number stored in a team's
    // roleList.
    static void role(std::int64_t charId, std::int64_t tid, Json equip) {
        data().RoleList[charId] = Json{{"charId", charId}, {"id", charId - 400},
                                       {"tid", tid},       {"name", "r"},
                                       {"dear", 0},        {"equipList", equip}};
    }
    static Json team(Json badges, Json roles) {
        return Json{{"badgeList", badges}, {"stoneList", Json::array()}, {"roleList", roles},
                    {"slaveRoleId", 0}};
    }
    // Goes through the team tab, as a player would, and waits 1.5 s so that the entrance is over
    // before a test touches anything. Because the editor checks the teams while opening, data
    // changes meant for that check must be made before this call.
    void open() {
        scene::team2::createSubWidget(scene::team2::widgetID("teamgroup2"));
        advance(1.5);
        ASSERT_TRUE(editor::isOpen());
    }
    // Leaves by the back list, the path that saves. Tests call takeSent() after this to read what
    // closing sent, so anything left over from opening must be taken out earlier or it will show
    // up in the same list.
    void close() {
        backList::goBackScene();
        advance(1.5);
        ASSERT_FALSE(editor::isOpen());
    }
    // Builds the same envelope that takeSent() parses, a functionName with a parameters array, and
    // hands it to the client's receiving end. A test calls it to stand in for the server, since
    // nothing here answers by itself.
    static void deliver(const std::string& name, std::vector<Json> parameters) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json(parameters)}}.dump());
    }
    // Turns the queued messages into strings such as "setMainTeamId [2]" and empties the queue, so
    // a second call returns only what was sent since. The three list requests are left out; a test
    // that wants to count one must read host().sent before calling this.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            const std::string name = envelope.value("functionName", "");
            if (name == "getImageFileList" || name == "getPhotoFileList" || name == "getStoneList")
                continue;
            out.push_back(name + " " + envelope.value("parameters", Json::array()).dump());
        }
        host().sent.clear();
        return out;
    }
    static ui::WidgetPtr at(const char* path) { return editor::state().widget.at(path)->obj; }
    // Slots count from 1, like the charBg_ names, while the badge list counts from 0. Without part
    // the slot's background is returned, which is what a tap on the slot aims at; with part, one
    // of its children.
    static ui::WidgetPtr slot(std::int64_t teamId, int i, const char* part = nullptr) {
        auto bg = std::dynamic_pointer_cast<ui::Widget>(
            editor::state().pageList[teamId].team_list->childByName("charBg_" + std::to_string(i)));
        if (!part) return bg;
        return std::dynamic_pointer_cast<ui::Widget>(bg->childByName(part));
    }
    static Json badges(std::int64_t teamId) { return data().newTeamList[teamId]["badgeList"]; }
    static Json roles(std::int64_t teamId) { return data().newTeamList[teamId]["roleList"]; }
    // A tap, and the time for what it opens to come in.
    void tap(const ui::WidgetPtr& widget) {
        ASSERT_TRUE(widget);
        // The touch goes to whatever lies at that point, not straight to the widget. Walking up
        // from the widget that took it accepts the target or one of its descendants, so a cover
        // lying over the target makes the test fail instead of passing quietly.
        ui::Widget* hit = ui::testing::tap(*widget);
        const platform::engine::Node* taker = hit;
        while (taker && taker != widget.get()) taker = taker->parent();
        ASSERT_TRUE(taker) << widget->name() << " took " << (hit ? hit->name() : "none");
        advance(0.5);
    }
    // What the chooser does on a pick: the event, then its host closes it.
    void pickBadge(std::int64_t id) {
        // An id that is not held, 0 in these tests, yields a bare record with id 0, which is how
        // the take-down entry arrives. The event must come before the sub widget is closed, as the
        // slot being filled is still chosen then.
        const auto found = data().BadgeList.find(id);
        const Json picked = found == data().BadgeList.end() ? Json{{"id", 0}} : found->second;
        logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {picked});
        editor::createSubWidget(nullptr);
        advance(1);
    }
    void turnTo(std::int64_t teamId) {
        // The page turn takes effect 0.05 s after the scroll, so currentTeam is checked after 0.1
        // s. Checking at once would still see the previous team.
        editor::scrollToTeam(teamId);
        advance(0.1);
        ASSERT_EQ(editor::state().currentTeam, teamId);
    }
};

using teamEditor_opening = Editor;
using teamEditor_slots = Editor;
using teamEditor_blessing = Editor;
using teamEditor_saving = Editor;
using teamEditor_pages = Editor;

// The opener's team wins if it has a page, then the main team, then team 1. Team 8 exists in the
// player's data but has no page, so preset 8 with main team 4 opens page 4; 7 and 9 both fail and
// give 1.
TEST_F(teamEditor_opening, thePageItOpensOn) {
    struct Case {
        const char* what;
        std::int64_t preset;  // currentTeam set by the opener
        std::int64_t mainTeam;
        std::int64_t page;
    };
    const Case cases[] = {
        {"the main team", 0, 2, 2},
        {"the dungeon lobby's team", 3, 2, 3},
        {"a team without a page", 8, 4, 4},
        {"neither has a page", 7, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().mainTeamId = c.mainTeam;
        editor::state().currentTeam = c.preset;
        open();
        // The raw queue is counted here because takeSent() filters this request out. The count
        // stays 1 in later rounds because takeSent() empties the queue at the end of each.
        const auto asked = std::ranges::count_if(host().sent, [](const auto& message) {
            return Json::parse(message.text).value("functionName", "") == "getStoneList";
        });
        EXPECT_EQ(asked, 1) << "the stones are asked for at opening";
        EXPECT_EQ(editor::state().currentTeam, c.page);
        EXPECT_EQ(editor::state().pageView->currentPageIndex(), c.page - 1);
        EXPECT_EQ(at("leader_panel/lb_duiwu")->text(), "队伍" + std::to_string(c.page));
        EXPECT_EQ(editor::state().pageView->pages().size(), 5u) << "teams 1 to 5 only";
        close();
        EXPECT_EQ(takeSent(), std::vector<std::string>{"setMainTeamId [" +
                                                       std::to_string(c.page) + "]"});
        // Closing clears the current team. If it stayed set, the next opening would take it for a
        // preset from the opener and ignore the main team.
        EXPECT_EQ(editor::state().currentTeam, 0);
    }
}

// Since closing resets currentTeam to 0, the second opening has just the main team to go by. The
// server's answer is what moves that from 2 to 4, so it is delivered between the two openings.
TEST_F(teamEditor_opening, aLaterOpeningShowsThePageItClosedOnOnceTheServerTookIt) {
    open();
    turnTo(4);
    close();
    EXPECT_EQ(takeSent(), std::vector<std::string>{"setMainTeamId [4]"});
    deliver("onSetMainTeamId", {4});
    open();
    EXPECT_EQ(editor::state().currentTeam, 4);
    EXPECT_EQ(editor::state().pageView->currentPageIndex(), 3);
}

TEST_F(teamEditor_opening, theCheckRunsOnEveryTeamAndTheAnswerReplacesTheRecord) {
    // Team 3 loses 99 and keeps its other badges in place. Team 8 loses its one badge and is given
    // 61 rather than being left empty. Teams 1, 2 and 5 hold known badges, so no message is
    // expected for them.
    data().newTeamList[3] = team({61, 62, 99, 0}, {0, 0});  // 99 was sold
    data().newTeamList[8] = team({98, 0, 0, 0}, {0, 0});
    data().newTeamList.erase(4);
    open();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"updateTeam [3,[61,62,0,0],[0,0]]",
                                                    "updateTeam [8,[61,0,0,0],[0,0]]"}));
    EXPECT_EQ(badges(3), Json({61, 62, 0, 0}));
    // A team the player state lacked gets an empty page; it is not sent unedited.
    EXPECT_EQ(badges(4), Json({0, 0, 0, 0}));
    EXPECT_TRUE(slot(4, 1, "add")->isVisible());
    // The server's answer replaces team 3's record; the editor edits the new one.
    deliver("onUpdateTeamSucceed", {3, team({62, 61, 0, 0}, {0, 0})});
    // The answer has 61 and 62 the other way round on purpose. Putting 64 in slot 3 gives 62, 61,
    // 64 if the editor works on the new record, and would give 61, 62, 64 if it still held the old
    // one.
    turnTo(3);
    tap(slot(3, 3));
    pickBadge(64);
    EXPECT_EQ(badges(3), Json({62, 61, 64, 0}));
    close();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"setMainTeamId [3]",
                                                    "updateTeam [3,[62,61,64,0],[0,0]]"}));
}

// Each bad body is tried as each of the five teams, with the other four restored to good records
// first. The bad team is also made the main team, so the editor opens right on it and has to draw
// its page and its blessing panel.
TEST_F(teamEditor_opening, aTeamThatIsNotATeamRecordShowsAnEmptyPage) {
    struct Case {
        const char* what;
        Json body;
    };
    const Case cases[] = {
        {"null", Json()},
        {"a number", 7},
        {"a list", Json::array({61, 0, 0, 0})},
        {"a record without badges", Json{{"roleList", {0, 0}}, {"slaveRoleId", 0}}},
    };
    for (const Case& c : cases) {
        for (std::int64_t n = 1; n <= 5; ++n) {
            SCOPED_TRACE(std::string(c.what) + " as team " + std::to_string(n));
            for (std::int64_t other = 1; other <= 5; ++other)
                data().newTeamList[other] = team({61, 0, 0, 0}, {0, 0});
            data().newTeamList[n] = c.body;
            data().mainTeamId = n;
            open();
            EXPECT_TRUE(editor::state().this_->isVisible());
            EXPECT_EQ(editor::state().pageView->pages().size(), 5u);
            EXPECT_EQ(editor::state().currentTeam, n);
            for (int i = 1; i <= 4; ++i) {
                EXPECT_FALSE(slot(n, i, "head")->isVisible()) << "slot " << i;
                EXPECT_TRUE(slot(n, i, "add")->isVisible()) << "slot " << i;
            }
            EXPECT_FALSE(at("leader_panel/head_1")->isVisible());
            close();
            EXPECT_EQ(takeSent(), std::vector<std::string>{"setMainTeamId [" +
                                                           std::to_string(n) + "]"})
                << "the empty page is not sent unedited";
        }
    }
}

// Taking a badge down is offered when the tapped slot is filled and another badge would remain.
// Team 2 holds 61 and 63, so slot 3 may be emptied; team 1 holds 61 alone, so slot 1 may not.
TEST_F(teamEditor_slots, theTakeDownEntryOnlyWhereABadgeStays) {
    data().newTeamList[2] = team({61, 0, 63, 0}, {0, 0});
    data().newTeamList[1] = team({61, 0, 0, 0}, {0, 0});
    struct Case {
        const char* what;
        std::int64_t teamId;
        int slot;
        bool canDown;
    };
    const Case cases[] = {
        {"a filled slot of two", 2, 3, true},
        {"an empty slot", 2, 2, false},
        {"the only badge", 1, 1, false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        turnTo(c.teamId);
        tap(slot(c.teamId, c.slot));
        ASSERT_TRUE(scene::badgeChoose::isOpen());
        EXPECT_EQ(scene::badgeChoose::state().canDown, c.canDown);
        EXPECT_EQ(scene::badgeChoose::state().chooseType, 1) << "the team mode";
        EXPECT_FALSE(editor::state().this_->isVisible());
        backList::goBackScene();
        advance(1.5);
        EXPECT_FALSE(scene::badgeChoose::isOpen());
        EXPECT_TRUE(editor::state().this_->isVisible());
    }
    close();
    // Team 1 is sent because it is the page shown last. No updateTeam follows: opening the chooser
    // and leaving it by back does not mark a team as changed.
    EXPECT_EQ(takeSent(), std::vector<std::string>{"setMainTeamId [1]"}) << "back changed nothing";
}

// Starting from 61, 62, 63, 64, picking 62 for slot 4 moves 64 into slot 2, so no badge appears
// twice. Picking the badge a slot already holds leaves the list as it was, yet the team still
// counts as changed and is sent.
TEST_F(teamEditor_slots, aPickSwapsPlacesOrEmptiesAndMarksTheTeam) {
    struct Case {
        const char* what;
        int slot;
        std::int64_t pick;  // 0: the take-down entry
        Json after;
    };
    const Case cases[] = {
        {"the badge another slot holds swaps", 4, 62, {61, 64, 63, 62}},
        {"the badge already there", 2, 62, {61, 62, 63, 64}},
        {"the take-down entry", 3, 0, {61, 62, 0, 64}},
        {"a badge from outside the team", 1, 72, {72, 62, 63, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pick edits the team in the player's data, so the next case needs the starting team
        // back before it opens the editor.
        restart();
        open();
        takeSent();
        tap(slot(2, c.slot));
        pickBadge(c.pick);
        EXPECT_EQ(badges(2), c.after);
        EXPECT_EQ(slot(2, c.slot, "head")->isVisible(), c.pick != 0);
        close();
        EXPECT_EQ(takeSent(), (std::vector<std::string>{
                                  "setMainTeamId [2]",
                                  "updateTeam [2," + c.after.dump() + ",[501,502]]"}));
    }
}

TEST_F(teamEditor_slots, theTutorialBadgeCarriesTheSlotPointer) {
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    // The badge table is added again with template 145 beside 50 and 51, since the badges already
    // held still need their templates. Badge 65 then stands in slot 2, and the guide record must
    // hang on that head and not on slot 1's.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()),
        Json::array({{{"id", 50}, {"img", "055"}, {"growID", "1,1"}, {"badgeType", 1}},
                     {{"id", 51}, {"img", "056"}, {"growID", "1,1"}, {"badgeType", 1}},
                     {{"id", 145}, {"img", "145"}, {"growID", "1,1"}, {"badgeType", 1}}})));
    installSteps(Json::array({openStep(static_cast<int>(editor::kUsePosChoose))}));
    info().setActiveExp(0);  // level 1: the step is open
    own(65, 145);
    data().newTeamList[2] = team({61, 65, 0, 0}, {501, 502});
    open();
    namespace of = guide::openFunction;
    const of::guideRecord* pointer = of::guideOf(*slot(2, 2, "head"));
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->hasHandEffect);
    EXPECT_EQ(of::guideOf(*slot(2, 1, "head")), nullptr) << "only the tutorial badge's head";
}

TEST_F(teamEditor_slots, aStrayPickChangesNothing) {
    open();
    // No slot has been tapped yet, so this event has nowhere to put badge 72. The same badge is
    // accepted a moment later, once slot 1 is chosen, which shows that the chosen slot and not the
    // badge decides.
    logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {data().BadgeList[72]});
    tap(slot(2, 1));
    pickBadge(72);
    // The chooser answered once; a second event finds no slot chosen.
    logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {data().BadgeList[71]});
    EXPECT_EQ(badges(2), Json({72, 62, 63, 64}));
}

TEST_F(teamEditor_slots, aHeadTapChoosesALongPressOpensTheBadgeCard) {
    open();
    const ui::WidgetPtr head = slot(2, 2, "head");
    int steps = 0;
    // Counts the guide event of a head tap. The short press raises it to 1, and it must still be 1
    // after the long press, whose release is not a tap.
    auto listener = logic::event::listen("CLICK_OPEN_FUNCTION_1502",
                                         [&steps](const std::vector<Json>&) { ++steps; });
    // Released before 0.3 s: the chooser.
    ASSERT_TRUE(ui::testing::hold(*head, 0.2));
    frames(1);
    EXPECT_TRUE(scene::badgeChoose::isOpen());
    EXPECT_FALSE(scene::badge_info::isOpen());
    EXPECT_EQ(steps, 1);
    advance(0.5);
    backList::goBackScene();
    advance(1.5);
    // Held 0.3 s: the badge card, and the release opens nothing.
    ASSERT_TRUE(ui::testing::hold(*head, 0.4));
    frames(1);
    EXPECT_TRUE(scene::badge_info::isOpen());
    EXPECT_FALSE(scene::badgeChoose::isOpen());
    EXPECT_FALSE(editor::state().this_->isVisible());
    EXPECT_EQ(steps, 1);
    scene::badge_info::exit();
    advance(0.5);
    EXPECT_TRUE(editor::state().this_->isVisible()) << "the card's close shows the editor";
    // A move of 30 points cancels the long press.
    const platform::engine::Vec2 centre = ui::testing::centreOf(*head);
    // The finger moves 31 points, just past the limit, and stays down for 0.5 s. That is longer
    // than the 0.3 s a long press takes, so the card would have opened if the move had not
    // cancelled it.
    ui::testing::press(centre);
    ui::touchMoved({centre.x, centre.y + 31});
    advance(0.5);
    EXPECT_FALSE(scene::badge_info::isOpen());
    ui::testing::release();
    frames(1);
    // The listener holds a reference to the local counter, so it must be removed before the test
    // returns.
    logic::event::unListen("CLICK_OPEN_FUNCTION_1502", listener);
}

// With 501 and 502 in place, choosing 502 for the first slot moves 501 to the second, so a role
// does not fill both. Role 503 is in neither slot and simply replaces 502.
TEST_F(teamEditor_blessing, aPickFillsTheSlotOrSwapsWithTheOther) {
    struct Case {
        const char* what;
        int button;
        std::int64_t pick;
        Json after;
    };
    const Case cases[] = {
        {"the other slot's role swaps", 1, 502, {502, 501}},
        {"a new role", 2, 503, {501, 503}},
    };
    role(503, 1, Json::array());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        takeSent();
        tap(at(c.button == 1 ? "leader_panel/bottom/change_1" : "leader_panel/bottom/change_2"));
        advance(0.5);
        ASSERT_TRUE(scene::adjutant_select::isOpen());
        EXPECT_EQ(editor::state().currentRole, c.button);
        // Calls the picker's own handler with the role's id instead of tapping an entry. The
        // picker then closes itself, and the 1.5 s cover its exit and the editor's return.
        scene::adjutant_select::onBody(c.pick);
        advance(1.5);
        EXPECT_FALSE(scene::adjutant_select::isOpen());
        EXPECT_EQ(roles(2), c.after);
        EXPECT_TRUE(editor::state().this_->isVisible());
        close();
        // The two-player team had no blessing role: the picker gave it this one at once.
        EXPECT_EQ(takeSent(), (std::vector<std::string>{
                                  "updateTeam [8,[61,62,63,64],[" + std::to_string(c.pick) +
                                      ",0]]",
                                  "setMainTeamId [2]",
                                  "updateTeam [2,[61,62,63,64]," + c.after.dump() + "]"}));
        // The pick changed team 2's record, so it is put back for the next case. Team 8 needs no
        // reset here: no server answer is delivered for it, and the second case again expects it
        // to be given the picked role, this time 503.
        data().newTeamList[2] = team({61, 62, 63, 64}, {501, 502});
    }
}

TEST_F(teamEditor_blessing, thePickerLeftByBackChangesNothing) {
    open();
    takeSent();
    tap(at("leader_panel/bottom/change_1"));
    advance(0.5);
    ASSERT_TRUE(scene::adjutant_select::isOpen());
    backList::goBackScene();
    advance(1.5);
    EXPECT_FALSE(scene::adjutant_select::isOpen());
    EXPECT_EQ(roles(2), Json({501, 502}));
    close();
    // Team 8 gets nothing either: the picker fills its empty blessing slot on a pick, not on being
    // opened.
    EXPECT_EQ(takeSent(), std::vector<std::string>{"setMainTeamId [2]"});
}

// Role 501 gives 攻击 and 502 gives 防御, joined with a plus sign. The wish label is the wish's name
// and the held level, 火球 and Lv2, and the icon number comes from the wish's res column, 3. With
// one wish, the second icon stays hidden.
TEST_F(teamEditor_blessing, thePanelShowsTheRolesTheirWishesAndBuffs) {
    data().newTeamList[3] = team({61, 0, 0, 0}, {0, 0});
    data().newTeamList[4] = team({61, 0, 0, 0}, {777, 0});  // a role no longer held
    open();
    EXPECT_TRUE(at("leader_panel/head_1")->isVisible());
    EXPECT_TRUE(at("leader_panel/head_2")->isVisible());
    EXPECT_EQ(at("leader_panel/bottom/lab")->text(), "攻击+防御");
    EXPECT_TRUE(at("leader_panel/wish_1_1")->isVisible());
    EXPECT_EQ(at("leader_panel/wish_1_1/info")->text(), "火球Lv2");
    EXPECT_EQ(at("leader_panel/wish_1_1")->texture(), "item/icon_type_3.png");
    EXPECT_FALSE(at("leader_panel/wish_1_2")->isVisible());
    support::savePicture(*scene::sceneManager::scene(), "fourBadgesTwoRoles");
    for (std::int64_t teamId : {3, 4}) {
        SCOPED_TRACE(teamId);
        turnTo(teamId);
        EXPECT_FALSE(at("leader_panel/head_1")->isVisible());
        EXPECT_FALSE(at("leader_panel/head_2")->isVisible());
        for (const char* wish : {"leader_panel/wish_1_1", "leader_panel/wish_2_1"})
            EXPECT_FALSE(at(wish)->isVisible()) << wish;
        EXPECT_EQ(at("leader_panel/bottom/lab")->text(), "");
    }
    // Role 777 is drawn as an empty slot because no held role has that id, but the stored record
    // keeps it. An unknown badge, by contrast, is replaced at opening.
    EXPECT_EQ(roles(4), Json({777, 0})) << "the check leaves blessing roles alone";
}

TEST_F(teamEditor_blessing, theWishStripOpensTheWishSkillsAndTheirCloseRedrawsTheRole) {
    open();
    tap(at("leader_panel/layout_wish_1"));
    EXPECT_EQ(editor::state().currentRole, 1);
    ASSERT_TRUE(scene::equip_mohunji2::state().this_);
    EXPECT_EQ(scene::equip_mohunji2::state().role.value("charId", 0), 501);
    EXPECT_TRUE(editor::state().this_->isVisible()) << "the editor stays under it";
    // The wish-skill screen leaves with the role as it now stands.
    Json changed = data().RoleList[501];
    // The test edits a copy, so the player's own record of 501 is left alone here. The new level 5
    // and the second icon can therefore reach the panel only through the role carried by the
    // event.
    changed["equipList"] = Json::array({{{"tid", 70}, {"lv", 5}}, {{"tid", 70}, {"lv", 1}}});
    logic::event::pushEvent("UPDATE_STONE_LIST", {changed});
    EXPECT_EQ(at("leader_panel/wish_1_1/info")->text(), "火球Lv5");
    EXPECT_TRUE(at("leader_panel/wish_1_2")->isVisible());
    // Stands in for the screen's host closing it. Afterwards the slot must hold no child and the
    // buttons must take touches again, or the editor would stay blocked.
    editor::createSubWidget(nullptr);
    advance(1);
    EXPECT_FALSE(scene::equip_mohunji2::state().this_);
    EXPECT_EQ(editor::state().slot.child, nullptr);
    EXPECT_TRUE(at("leader_panel/bottom/change_1")->isTouchEnabled());
}

TEST_F(teamEditor_blessing, aBlessingHeadsCardClosesLeavingTheEditorAsItWas) {
    open();
    tap(at("leader_panel/head_1"));
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_EQ(scene::roleinfo2::state().data.value("charId", 0), 501);
    scene::roleinfo2::exit();
    advance(1);
    EXPECT_TRUE(editor::state().this_->isVisible());
    EXPECT_TRUE(at("leader_panel/head_1")->isTouchEnabled());
    EXPECT_EQ(editor::state().currentTeam, 2);
    EXPECT_FALSE(scene::adjutant_select::isOpen());
}

TEST_F(teamEditor_saving, aCloseRightAfterOpeningStillSaves) {
    // The editor is created by hand here because open() waits until the entrance is over, and this
    // test has to leave during it. The host's callback does what the team tab would: play the
    // exit, then remove the editor.
    editor::Host opener;
    opener.createSubWidgetNone = [] { editor::onExit([] { editor::exit(); }); };
    editor::create(hub::state().this_, std::any(opener));
    editor::onEnter();
    frames(2);  // the top bar is still landing
    takeSent();
    backList::goBackScene();
    advance(1.5);
    EXPECT_FALSE(editor::isOpen());
    EXPECT_EQ(takeSent(), std::vector<std::string>{"setMainTeamId [2]"});
}

TEST_F(teamEditor_saving, closingSendsTheMainTeamThenEachChangedTeamOnce) {
    open();
    takeSent();
    // Team 3 is edited, then 1, then 3 again with the same badge. The changed teams go out in the
    // order of their first edit, so 3 precedes 1 and is sent once. The main team is 3 because that
    // page is shown last.
    for (std::int64_t teamId : {3, 1, 3}) {
        turnTo(teamId);
        tap(slot(teamId, 2));
        pickBadge(teamId == 3 ? 72 : 71);
    }
    close();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"setMainTeamId [3]",
                                                    "updateTeam [3,[61,72,0,0],[0,0]]",
                                                    "updateTeam [1,[61,71,0,0],[0,0]]"}));
    EXPECT_TRUE(scene::team2::state().this_->isVisible()) << "the hub is back";
}

TEST_F(teamEditor_pages, statsShowOnTheShownPageOnlyAfterASwipeSettles) {
    // Two badges leave slots 3 and 4 of team 3 empty, which the check on slot 3 below relies on.
    data().newTeamList[3] = team({71, 72, 0, 0}, {0, 0});
    open();
    EXPECT_TRUE(slot(2, 1, "layout")->isVisible());
    const auto stat = [](std::int64_t teamId, int i, const char* name) {
        return std::dynamic_pointer_cast<ui::Widget>(slot(teamId, i, "layout")->childByName(name))
            ->text();
    };
    EXPECT_EQ(stat(2, 1, "lv_num"), "1");
    EXPECT_FALSE(slot(3, 1, "layout")->isVisible());
    const NodePtr view = editor::state().pageView;
    ui::testing::drag(*view, {-400, 0});
    frames(1);
    EXPECT_EQ(editor::state().currentTeam, 2) << "the turn acts 0.05 s later";
    // Just past the 0.05 s delay: late enough for the turn to have acted, early enough to catch
    // the stats partly faded in. A longer wait here would find them at full opacity and fail the
    // check below.
    advance(0.06);
    frames(1);
    EXPECT_EQ(editor::state().currentTeam, 3);
    EXPECT_EQ(data().teamPage, 3);
    EXPECT_FALSE(slot(2, 1, "layout")->isVisible());
    const ui::WidgetPtr stats = slot(3, 1, "layout");
    EXPECT_TRUE(stats->isVisible());
    EXPECT_LT(stats->opacity(), 255) << "fading in";
    advance(0.6);
    EXPECT_EQ(stats->opacity(), 255);
    EXPECT_FALSE(slot(3, 3, "layout")->isVisible()) << "an empty slot has no stats";
    EXPECT_EQ(at("leader_panel/lb_duiwu")->text(), "队伍3");
    // An indicator's release turns to its team.
    tap(editor::state().pageList[5].page);
    EXPECT_EQ(editor::state().currentTeam, 5);
    EXPECT_EQ(editor::state().pageView->currentPageIndex(), 4);
    // img_1 marks the indicator of the shown team, so turning from 3 to 5 must light one and clear
    // the other.
    EXPECT_TRUE(editor::state().pageList[5].page->childByName("img_1")->isVisible());
    EXPECT_FALSE(editor::state().pageList[3].page->childByName("img_1")->isVisible());
}

TEST_F(teamEditor_pages, aSwipeTurnsPastAHundredPointsAndAScrollTurnsAsASwipeDoes) {
    open();
    const NodePtr view = editor::state().pageView;
    struct Case {
        double dx;
        std::int64_t team;
    };
    // The cases run on one open editor, each starting where the last one ended: 99 points to the
    // left stays on 2, 101 goes to 3, 99 to the right stays on 3, and 101 returns to 2. Changing
    // their order changes the expected teams.
    for (const Case& c : {Case{-99, 2}, Case{-101, 3}, Case{99, 3}, Case{101, 2}}) {
        SCOPED_TRACE(c.dx);
        ui::testing::drag(*view, {c.dx, 0});
        advance(0.1);
        EXPECT_EQ(editor::state().currentTeam, c.team);
        EXPECT_EQ(at("leader_panel/lb_duiwu")->text(), "队伍" + std::to_string(c.team));
    }
    // A page the view is scrolled to is taken up like a swiped one.
    editor::state().pageView->scrollToPage(4);
    advance(0.1);
    // The page index counts from 0, so page 4 is team 5.
    EXPECT_EQ(editor::state().currentTeam, 5);
    EXPECT_EQ(data().teamPage, 5);
}

}  // namespace
