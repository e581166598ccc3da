// The team badge assignment in the live hub over small role, badge and level tables: the pages a
// team gives, the worn badge and the combined stats, putting on (saved, the leader sent), taking
// off, the leaving check and what "离开" removes, the marks the grid reads, and the older
// pairing's answers.
#include "scene/badgeEquip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "common/template/data/growUp.h"
#include "common/template/data/role.h"
#include "common/template/data/roleExp.h"
#include "common/template/data/skill.h"
#include "hubFixture.h"
#include "common/db.h"
#include "handler/badge.h"
#include "logic/teamData.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace equip = scene::badgeEquip;
namespace grid = scene::badgeList;
namespace marks = scene::badgeMarks;
namespace alert = scene::alert;
using logic::userdata::TeamSlot;
using SubWidgetModule = scene::sceneManager::SubWidgetModule;

constexpr std::int64_t kCharId = 8001;

// Roles 1 and 2 (preference 1): attack 5000, defence 2500, HP 10000, which adds half, a quarter
// and all of a badge's figure. Badges 1 (fire) and 2 (water) are team badges with attack 30,
// defence 20, HP 100; 3 is strengthening material. Every level from 0 experience.
void installTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    // Type 1 is a team badge and 2 is material. Only badge 1 gets a skill; the others have 0,
    // meaning none.
    const auto badge = [](int id, int type, int factions) {
        return Json{{"id", id},          {"name", "幻神" + std::to_string(id)},
                    {"badgeType", type}, {"factions", factions},
                    {"quality", 3},      {"growID", "10,1"},
                    {"img", std::to_string(100 + id)},
                    {"satk", 30},        {"sdef", 20},
                    {"shp", 100},        {"skill", id == 1 ? 101 : 0}};
    };
    // Badge 4 is a team badge that the fixture never hands out, so nothing in the grid or the
    // teams refers to it.
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()),
        Json::array({badge(1, 1, 2), badge(2, 1, 1), badge(3, 2, 2), badge(4, 1, 3)})));
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::badgeExp::schema()),
                                           Json::array({{{"id", 1}, {"exp", 0}}})));
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::roleExp::schema()),
                                           Json::array({{{"id", 1}, {"level", 1}, {"exp", 0}}})));
    // Growth is all zeros, so the level adds nothing and the stats in the tests follow from the
    // base figures alone.
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::growUp::schema()),
        Json::array({{{"id", 1}, {"type", 1}, {"func", 1}, {"funcBase", "0;0;0"}},
                     {{"id", 10}, {"type", 2}, {"preference", 1}, {"quality", 1}, {"func", 1},
                      {"funcBase", "0;0;0"}}})));
    // Role figures act as shares of 10000: attack 5000 turns a badge's 30 into 30 × 1.5 = 45, and
    // 10000 HP doubles its 100 to 200.
    const auto role = [](int id) {
        return Json{{"id", id},   {"name", "女神" + std::to_string(id)}, {"atk", 5000},
                    {"def", 2500}, {"hp", 10000},                     {"preferenceId", 1},
                    {"img", "a|b"}};
    };
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::role::schema()),
                                           Json::array({role(1), role(2)})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::skill::schema()),
        Json::array({{{"id", 101}, {"name", "火球"}, {"group", 10}, {"lvLimit", 5}}})));
}

// Each test lays out a team with team(), opens the screen on it and then calls the screen's
// functions directly. The host only records what it is asked to show, so leaving can be checked
// without an editor behind it.
class Assignment : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        installTables();
        ASSERT_TRUE(logic::db::startDatabases());
        data().charId = kCharId;
        info().setNumber("charId", kCharId);
        // Roles held by RoleList key (charId): 11, 12 and 13; their record ids 101..103.
        for (std::int64_t key : {11, 12, 13}) {
            // The record id differs from the list key by 90, so key 12 has record 102. This lets a
            // test notice a lookup by the wrong one of the two.
            data().RoleList[key] = Json{{"id", key + 90}, {"charId", key}, {"tid", 1},
                                        {"name", "r" + std::to_string(key)}, {"exp", 0},
                                        {"owner", 0}, {"passiveSkill", Json::array()}};
        }
        for (std::int64_t id : {501, 502, 503, 504})
            own(id, id == 503 ? 3 : id == 502 ? 2 : 1);
    }
    void TearDown() override {
        // Some tests close the screen themselves, hence the check. One left open has to be closed
        // before the hub beneath it is taken down.
        if (equip::state().this_) equip::exit();
        HubCounters::TearDown();
    }
    static void own(std::int64_t id, std::int64_t tid) {
        // All additions and the experience are 0, so a worn badge shows its template's figures and
        // nothing else.
        data().BadgeList[id] = Json{{"id", id},     {"tid", tid},   {"exp", 0},
                                    {"limitBreak", 0}, {"atkAdd", 0}, {"defAdd", 0},
                                    {"hpAdd", 0},   {"breakTime", 0}};
    }
    static void team(int id, std::map<std::int64_t, TeamSlot> slots) {
        // Replaces the team's whole layout. A slot is a role key and an optional badge id: role 0
        // is a badge without a role, and nullopt a role without a badge. A slot left out of the
        // map does not exist at all.
        data().teamInfo[id] = std::move(slots);
    }
    // Opens the screen for a team and slot as the older editor does, with a host that records.
    void open(int teamId, int posId, bool backRole = true) {
        openHub();
        // Team, slot and way back are set before create(), because the screen chooses its pages
        // and its first page from them.
        equip::setTeamId(teamId);
        equip::setPosId(posId);
        equip::setBackRole(backRole);
        equip::Host host;
        // Records the request and switches nothing. A null pointer is recorded as well, since that
        // is how the screen asks for the host's own view.
        host.createSubWidget = [this](SubWidgetModule* m) { hosted.push_back(m); };
        host.editor = &editorModule;
        ASSERT_TRUE(equip::create(scene::sceneManager::runningRoot(), std::any(host)));
        equip::onEnter({});
        advance(0.5);
        // Opening may send messages of its own. Clearing them here means that a test sees only
        // what its own action sent.
        platform::host::fakeBackend().sent.clear();
    }
    static std::vector<std::string> sentNames() {
        std::vector<std::string> names;
        // A frame without a functionName gives an empty string and still counts, so an empty
        // result means that nothing at all was sent.
        for (const auto& frame : platform::host::fakeBackend().sent)
            names.push_back(Json::parse(frame.text).value("functionName", ""));
        return names;
    }
    static std::vector<Json> sentOf(const std::string& name) {
        std::vector<Json> out;
        for (const auto& frame : platform::host::fakeBackend().sent) {
            const Json message = Json::parse(frame.text);
            // Returns the parameters of each matching message in sending order, so the size also
            // tells how often it was sent.
            if (message.value("functionName", "") == name)
                out.push_back(message.value("parameters", Json()));
        }
        return out;
    }
    static std::string alertText() {
        const auto box = alert::box();
        // No box gives "", which lets a test use the same comparison for "no alert" as for a
        // certain text.
        return box ? box->text : "";
    }
    static bool sortBright() {
        const scene::tool::WidgetDesc* desc = equip::state().widget.at("sort_btn");
        // The button must be both bright and touchable; one without the other, or a missing
        // widget, counts as not bright.
        return desc && desc->obj && desc->obj->isBright() && desc->obj->isTouchEnabled();
    }
    static std::vector<int> pageSlots() {
        std::vector<int> slots;
        // Pages are numbered from 0 without gaps while slots start at 1 and may skip: slots 1 and
        // 3 are pages 0 and 1.
        for (const equip::Page& page : equip::state().pages) slots.push_back(page.slot);
        return slots;
    }
    // The current value is an index into the pages and not a slot, so it is translated before it
    // is compared.
    static int currentSlot() { return equip::state().pages.at(equip::state().current).slot; }
    static std::optional<std::int64_t> slotBadge(int teamId, int slot) {
        // at() is used and not [], so that looking at a slot cannot add an empty one to the layout
        // under test.
        return data().teamInfo.at(teamId).at(slot).badge;
    }

    // Never opened; the tests only compare its address with what the host was asked to show.
    SubWidgetModule editorModule;
    std::vector<SubWidgetModule*> hosted;
};

// ---- Pages ---------------------------------------------------------------------------------------

using badgeEquip_pages = Assignment;

TEST_F(badgeEquip_pages, oneForEachHeldRoleInSlotOrderOpeningOnThePosIdsPage) {
    struct Case {
        int posId;
        int firstShown;
    };
    // Slot 3 is the second page and opens directly. Slot 2 does not exist, so the screen falls
    // back to its first page, slot 1.
    for (const Case c : {Case{3, 3}, Case{2, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.posId);
        // Slot 2 is missing; a role that is not held makes no page either.
        team(1, {{1, {11, 501}}, {3, {13, 502}}});
        team(2, {{1, {99, 501}}});
        open(1, c.posId);
        EXPECT_EQ(pageSlots(), (std::vector<int>{1, 3}));
        EXPECT_EQ(currentSlot(), c.firstShown);
        // The loop opens the screen once per case, so the previous one has to be closed first.
        equip::exit();
    }
}

TEST_F(badgeEquip_pages, theWornBadgeAndTheCombinedStats) {
    // One slot of each kind: a badge that is owned, one whose id is in the layout but no longer in
    // the badge list, and none.
    team(1, {{1, {11, 501}}, {2, {12, 999}}, {3, {13, std::nullopt}}});
    open(1, 1);
    const equip::Page& leader = equip::state().pages.at(0);
    ASSERT_TRUE(leader.badgeIcon);
    EXPECT_EQ(leader.badgeId, 501);
    // ⌈30 × 1.5⌉, ⌈20 × 1.25⌉, ⌈100 × 2⌉.
    EXPECT_EQ(equip::shownStats(0), (equip::Figures{45, 25, 200}));
    // A badge no longer owned, and no badge: an empty badge part and zeros.
    for (std::size_t k : {1u, 2u}) {
        EXPECT_FALSE(equip::state().pages.at(k).badgeIcon) << k;
        EXPECT_EQ(equip::shownStats(k), equip::Figures{}) << k;
    }
    // The role marks: slot and badge, also for a slot badge not owned.
    EXPECT_EQ(equip::roleMark(11)->pos, 1);
    // The mark keeps the layout's id even though the page shows no badge for it; an empty slot
    // reads as 0.
    EXPECT_EQ(equip::roleMark(12)->badgeId, 999);
    EXPECT_EQ(equip::roleMark(13)->badgeId, 0);
    support::savePicture(*scene::sceneManager::scene(), "assignment");
}

TEST_F(badgeEquip_pages, aPageStartsOnTheStatsAndItsTabsSwitchThePanels) {
    team(1, {{1, {11, 501}}});
    open(1, 1);
    const equip::Page& page = equip::state().pages.at(0);
    // Looks under the page's info node only, and gives null if the child is missing or is no
    // widget.
    const auto part = [&page](const char* name) {
        return std::dynamic_pointer_cast<ui::Widget>(
            scene::tool::findChild(scene::tool::findChild(page.panel, "info"), name));
    };
    for (const bool skills : {false, true, false}) {
        // The first round calls nothing, as stats are wanted and the page is already on them. It
        // therefore checks the state after opening; the next two rounds switch to the skills and
        // back.
        if (skills || page.skillTab) equip::showSkills(0, skills);
        SCOPED_TRACE(skills);
        EXPECT_EQ(part("prop_panel")->isVisible(), !skills);
        EXPECT_EQ(part("skill_panel")->isVisible(), skills);
        // The tab shown is dimmed and takes no touch.
        EXPECT_EQ(part("prop_btn")->isTouchEnabled(), skills);
        EXPECT_EQ(part("skill_btn")->isTouchEnabled(), !skills);
    }
}

TEST_F(badgeEquip_pages, gridMarksTeamBadgesAndLeavesOutExploringOnes) {
    team(1, {{1, {11, 501}}});
    team(2, {{1, {12, 502}}});  // another team's badge stays free here
    // Exploring badges come from the player's record and not from a team, so they are marked by a
    // flag of their own.
    info().record["explore"] = Json{{"roleList", Json::array({Json{{"badgeId", 504}}})}};
    open(1, 1);
    // Disabled means worn in the team being edited. 501 is, while 502 belongs to team 2 and can
    // still be picked.
    EXPECT_TRUE(marks::isDisabled(501));
    EXPECT_EQ(marks::of(501).roleId, 11);
    EXPECT_FALSE(marks::isDisabled(502));
    EXPECT_TRUE(marks::isExplore(504));
    const std::vector<std::int64_t>& listed = grid::state().grid.list;
    // 502 is searched for as present and 504 and 503 as absent, each for a different reason: being
    // out exploring, and not being a team badge.
    EXPECT_NE(std::find(listed.begin(), listed.end(), 502), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), 504), listed.end()) << "exploring";
    EXPECT_EQ(std::find(listed.begin(), listed.end(), 503), listed.end()) << "material";
}

TEST_F(badgeEquip_pages, sortButtonBrightOnlyWhileEveryPresentSlotIsPaired) {
    struct Case {
        const char* what;
        std::map<std::int64_t, TeamSlot> slots;
        bool bright;
    };
    // Both halves of a pair are tested, and a badge id that is no longer owned counts as none even
    // though the slot names it.
    const std::vector<Case> cases = {
        {"all paired", {{1, {11, 501}}, {2, {12, 502}}}, true},
        {"a role without badge", {{1, {11, 501}}, {2, {12, std::nullopt}}}, false},
        {"a badge without role", {{1, {11, 501}}, {2, {0, 502}}}, false},
        {"a badge not owned", {{1, {11, 999}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team(1, c.slots);
        open(1, 1);
        EXPECT_EQ(sortBright(), c.bright);
        equip::exit();
    }
}

// ---- Putting on and taking off -------------------------------------------------------------------

using badgeEquip_pairing = Assignment;

TEST_F(badgeEquip_pairing, aGridPickReplacesTheLeadersBadgeSavesAndSendsTheLeader) {
    // Slot 1 is the leader's. Slot 2 wears another badge, which the change must leave alone.
    team(1, {{1, {11, 501}}, {2, {12, 504}}});
    open(1, 1);
    equip::badgetClick(502);
    EXPECT_EQ(slotBadge(1, 1), 502);
    // Replacing has two sides: the old badge has to be released for other roles, and the new one
    // taken. Without the first, 501 would stay blocked in the grid though nobody wears it.
    EXPECT_FALSE(marks::isDisabled(501));
    EXPECT_EQ(marks::of(501).roleId, 0);
    EXPECT_TRUE(marks::isDisabled(502));
    // This second layout is keyed by the role and not by the slot: 11 is the role key in slot 1.
    EXPECT_EQ(data().teamInfoTmp[1][11], 502);
    EXPECT_EQ(equip::state().pages.at(0).badgeId, 502);
    const std::vector<Json> leader = sentOf("updateLeaderInfo");
    // Exactly one message for one change, carrying the role's list key 11 and not its record id
    // 101.
    ASSERT_EQ(leader.size(), 1u);
    EXPECT_EQ(leader[0], Json::array({11, 502}));
    // Read back from storage, so the check does not pass on the change in memory alone.
    const auto saved = logic::teamData::loadTeamSaved();
    ASSERT_TRUE(saved.team);
    EXPECT_EQ(saved.team->at(1).at(1).badge, 502);
}

TEST_F(badgeEquip_pairing, theLeadersBadgeCannotBeTakenOff) {
    team(1, {{1, {11, 501}}});
    open(1, 1);
    // The leader may swap the badge but not go without one. The refusal shows its text and leaves
    // the layout, the page and the server untouched.
    equip::onTakeOff();
    EXPECT_EQ(alertText(), equip::kLeaderText);
    EXPECT_EQ(slotBadge(1, 1), 501);
    EXPECT_TRUE(equip::state().pages.at(0).badgeIcon);
    EXPECT_TRUE(sentNames().empty());
}

TEST_F(badgeEquip_pairing, takingOffDropsTheStatsDimsTheButtonAndSaves) {
    team(2, {{1, {11, 501}}, {2, {12, 502}}});
    open(2, 2);
    ASSERT_EQ(currentSlot(), 2);
    // Page 1 is slot 2. Badge 502 is of another template with the same base figures, so it gives
    // the same 45, 25 and 200.
    EXPECT_EQ(equip::shownStats(1), (equip::Figures{45, 25, 200}));
    equip::onTakeOff();
    // The slot remains with its role and loses only the badge; slots are removed on leaving, not
    // here.
    EXPECT_FALSE(slotBadge(2, 2));
    EXPECT_EQ(equip::shownStats(1), equip::Figures{});
    EXPECT_FALSE(marks::isDisabled(502));
    // Slot 2 now has a role without a badge, and one such slot is enough to dim the button.
    EXPECT_FALSE(sortBright());
    // The remembered badge of the role stays; the layout is saved so the copies agree.
    EXPECT_EQ(equip::lastShown().at(12), equip::Figures{});
    const auto saved = logic::teamData::loadTeamSaved();
    ASSERT_TRUE(saved.team);
    EXPECT_FALSE(saved.team->at(2).at(2).badge);
}

TEST_F(badgeEquip_pairing, statChangesFloatOverTheirLabels) {
    team(2, {{1, {11, 501}}, {2, {12, 502}}});
    open(2, 2);
    // The floating figure is attached to the attack row itself, found through the page's info node
    // and its stats panel.
    const ui::WidgetPtr row = [] {
        const equip::Page& page = equip::state().pages.at(1);
        return std::dynamic_pointer_cast<ui::Widget>(
            scene::tool::findChild(scene::tool::findChild(
                                       scene::tool::findChild(page.panel, "info"), "prop_panel"),
                                   "info_atk"));
    }();
    ASSERT_TRUE(row);
    // Taken directly before the change and compared directly after it, with no time passing, so
    // the figure cannot have finished and gone again.
    const std::size_t before = row->children().size();
    equip::onTakeOff();
    EXPECT_GT(row->children().size(), before) << "a falling figure over the attack";
}

// ---- Leaving ---------------------------------------------------------------------------------------

using badgeEquip_leave = Assignment;

TEST_F(badgeEquip_leave, aPairedTeamLeavesAtOnceToTheEditor) {
    team(1, {{1, {11, 501}}});
    open(1, 1);
    equip::onBack();
    ASSERT_EQ(hosted.size(), 1u);
    // The editor is what the host gets because open() sets the way back to the role by default.
    EXPECT_EQ(hosted[0], &editorModule);
}

TEST_F(badgeEquip_leave, slotsWithoutAHeldRolePassTheCheck) {
    // A badge without a role dims the finish button but does not hold the player back.
    team(1, {{1, {11, 501}}, {2, {0, 502}}, {3, {99, std::nullopt}}});
    open(1, 1);
    EXPECT_FALSE(sortBright());
    equip::onBack();
    EXPECT_EQ(alertText(), "");
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(data().teamInfo.at(1).size(), 3u) << "nothing removed";
}

TEST_F(badgeEquip_leave, withoutBackRoleLeavingAsksTheHostForItsOwnView) {
    team(1, {{1, {11, 501}}});
    open(1, 1, false);
    // Leaves through the entry on the back stack and not by calling onBack(), so the screen's
    // registered action is tested too.
    scene::backList::goBackScene();
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(hosted[0], nullptr);
}

TEST_F(badgeEquip_leave, anUnpairedRoleAsksThenLeaveRemovesItsSlotAndSaves) {
    team(1, {{1, {11, 501}}, {2, {12, 502}}});
    open(1, 2);
    // The pair is whole when the screen opens; taking the badge off creates the unpaired role that
    // the question is about.
    equip::onTakeOff();
    equip::onBack();
    EXPECT_EQ(alertText(), equip::kLeaveText);
    // Nothing may be left or removed until the question is answered.
    EXPECT_TRUE(hosted.empty());

    alert::onCancel();  // "继续操作"
    EXPECT_TRUE(hosted.empty());
    EXPECT_TRUE(equip::state().this_);
    EXPECT_TRUE(data().teamInfo.at(1).count(2));

    // Asking again after the cancel must work just as the first time.
    equip::onBack();
    platform::host::fakeBackend().sent.clear();
    alert::onOk();  // "离开"
    // Only the unpaired slot goes; slot 1 has its badge and stays. The saved layout below must
    // have lost the same slot, or it would return on the next load.
    EXPECT_FALSE(data().teamInfo.at(1).count(2));
    EXPECT_TRUE(data().teamInfo.at(1).count(1));
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(hosted[0], &editorModule);
    const auto saved = logic::teamData::loadTeamSaved();
    ASSERT_TRUE(saved.team);
    EXPECT_FALSE(saved.team->at(1).count(2));
}

TEST_F(badgeEquip_leave, theLeadersSlotIsNeverRemoved) {
    // Both slots count as unpaired: 999 is not owned and slot 2 has no badge. Leaving then drops
    // slot 2 only, since a team keeps its leader whatever the pairing.
    team(1, {{1, {11, 999}}, {2, {12, std::nullopt}}});
    open(1, 1);
    equip::onBack();
    EXPECT_EQ(alertText(), equip::kLeaveText);
    alert::onOk();
    EXPECT_TRUE(data().teamInfo.at(1).count(1));
    EXPECT_FALSE(data().teamInfo.at(1).count(2));
}

TEST_F(badgeEquip_leave, exitClearsBackRoleAndTheBackActionButKeepsTeamAndSlot) {
    team(3, {{1, {11, 501}}});
    // Measured before the screen opens; the stack has to be back at exactly this size after
    // closing, or the back key would still reach a closed screen.
    const std::size_t stack = scene::backList::_list().size();
    open(3, 1);
    EXPECT_EQ(scene::backList::_list().size(), stack + 1);
    equip::exit();
    EXPECT_EQ(scene::backList::_list().size(), stack);
    EXPECT_FALSE(equip::backRole());
    // Team and slot outlive the screen, unlike the way back, so a caller that wants to return to
    // the role must set that anew for each opening.
    EXPECT_EQ(equip::teamId(), 3);
    EXPECT_EQ(equip::posId(), 1);
    // The grid belongs to this screen and has to close with it.
    EXPECT_FALSE(grid::isOpen());
}

// ---- The older pairing's answers ---------------------------------------------------------------

using badgeEquip_answers = Assignment;

TEST_F(badgeEquip_answers, anAnswerNamingARoleOrBadgeNotHeldChangesNothing) {
    team(1, {{1, {11, 501}}, {2, {12, std::nullopt}}});
    open(1, 2);
    struct Case {
        std::int64_t role, badge;
    };
    // One case has an unknown role with an owned badge, the other a held role with an unknown
    // badge. Both ids must be found before anything is marked or shown.
    for (const Case c : {Case{999, 502}, Case{102, 999}}) {
        equip::onEquipBadge(c.role, c.badge);
        equip::onUnequipBadge(c.role, c.badge);
        EXPECT_FALSE(marks::isDisabled(502));
        EXPECT_FALSE(equip::state().pages.at(1).badgeIcon);
    }
}

TEST_F(badgeEquip_answers, equipShowsTheBadgeOnTheCurrentPageUnequipTakesItOff) {
    team(1, {{1, {11, 501}}, {2, {12, std::nullopt}}});
    open(1, 2);
    // Roles are found by their record id (12's is 102).
    equip::onEquipBadge(102, 502);
    // The answer names record 102, but the marks use the list key 12, so the role is translated on
    // the way.
    EXPECT_TRUE(marks::isDisabled(502));
    EXPECT_EQ(marks::of(502).roleId, 12);
    EXPECT_EQ(equip::state().pages.at(1).badgeId, 502);
    EXPECT_EQ(equip::roleMark(12)->badgeId, 502);
    // A second answer while the page wears one leaves the page as it is.
    equip::onEquipBadge(102, 504);
    // Only the page is checked here: it does not swap 502 for 504 until the first has been taken
    // off.
    EXPECT_EQ(equip::state().pages.at(1).badgeId, 502);

    bool called = false;
    // The callback is optional, as the call without one in the test above shows; when given, it
    // runs within the call itself.
    equip::onUnequipBadge(102, 502, [&called] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(equip::state().pages.at(1).badgeIcon);
    EXPECT_FALSE(marks::isDisabled(502));
    // The layout is not changed by the answers.
    EXPECT_FALSE(slotBadge(1, 2));
    EXPECT_TRUE(sentNames().empty());
}

TEST_F(badgeEquip_answers, theServersPairingMessagesReachTheOpenScreen) {
    team(1, {{1, {11, 501}}, {2, {12, std::nullopt}}});
    open(1, 2);
    // Looks the function up by its message name in the handler's exports, so the registered name
    // is tested along with the effect. An unknown name fails the test and does not pass silently.
    const auto answer = [](const std::string& name, const std::vector<Json>& args) {
        for (const auto& named : handler::badge::exports()) {
            if (named.name == name) return named.function(args);
        }
        ADD_FAILURE() << name << " is no badge message";
    };
    // The ids come as strings here and as numbers below; the handler has to accept both. The order
    // is role first, then badge.
    answer("onEquipBadgeSucceed", {"102", "502"});
    EXPECT_EQ(equip::state().pages.at(1).badgeId, 502);
    EXPECT_EQ(marks::of(502).roleId, 12);
    answer("onUnEquipBadgeSucceed", {102, 502});
    EXPECT_FALSE(equip::state().pages.at(1).badgeIcon);
    EXPECT_FALSE(marks::isDisabled(502));
}

}  // namespace
