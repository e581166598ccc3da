// The older team editor: placing, taking down and swapping with what each saves, the remembered
// badges, the figures and the leader panel, paging, and the refusals that leave the store as it
// was. It runs hosted by the older team hub, over its member strip.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/template/countLv.h"
#include "oldTeamFixture.h"
#include "platform/engine/touch.h"
#include "scene/badgeEquip.h"
#include "scene/memberList.h"
#include "scene/roleinfo.h"
#include "scene/team.h"
#include "scene/teamGroup.h"
#include "support/pictures.h"

namespace logic::userdata {
// Lets EXPECT_EQ compare single slots and, through std::map's own comparison, the whole of
// teamInfo. It stands in TeamSlot's namespace because argument-dependent lookup from gtest and the
// standard library finds it there. A slot without a badge holds nullopt and so differs from one
// with any badge.
bool operator==(const TeamSlot& a, const TeamSlot& b) {
    return a.role == b.role && a.badge == b.badge;
}
}  // namespace logic::userdata

namespace {

using namespace oldTeamTest;
namespace editor = scene::teamGroup;
namespace strip = scene::memberList;
using logic::userdata::TeamSlot;

// SetUp() only seeds the store; the editor appears when a test calls open(). A test can therefore
// first change a team, a remembered badge or a role and then see how the editor takes it. The
// three suite names below are aliases of this one fixture.
class OldEditor : public OldTeamFixture {
protected:
    void SetUp() override {
        OldTeamFixture::SetUp();
        // Roles 11 to 14 of the players 101 to 104; badges 201 to 204.
        for (std::int64_t n = 1; n <= 4; ++n) {
            hold(10 + n, 100 + n, {{"fans", 10 * n}, {"passiveSkill", Json::array({"1:1"})}});
            badge(200 + n);
        }
        info().setFansCount(1000);
        // Team 1 starts with slots 1 and 2 filled and slot 3 empty, and slot 1 is the leader's.
        // The tests choose their filled, empty and leader cases by this.
        data().teamInfo[1][1] = {11, 201};
        data().teamInfo[1][2] = {12, 202};
        // Remembered badges are kept by team and role id. Badge 203 is in no slot, so role 13 gets
        // it back on being placed, while role 14 does not get 201.
        data().teamInfoTmp[1][13] = 203;
        data().teamInfoTmp[1][14] = 201;  // slot 1 carries it
    }
    void TearDown() override {
        scene::team::exit();
        OldTeamFixture::TearDown();
    }
    // Hosts the editor through the hub: the hub enters first, then the editor is asked for by its
    // key, with a second after each step for the animations. The last takeSent() throws away what
    // the opening sent, so a test counts only what follows. A failed ASSERT ends this helper, not
    // the test that called it.
    void open() {
        scene::team::create(parent());
        scene::team::onEnter();
        advance(1);
        scene::team::createSubWidget(scene::team::widgetID("teamgroup"));
        advance(1);
        ASSERT_TRUE(editor::isOpen());
        ASSERT_TRUE(strip::isOpen());
        takeSent();
    }
    // Teams and positions count from 1 and the lists from 0, so team 1, position 2 is
    // pageList[0].slots[1]. at() throws for a number outside the lists.
    static ui::WidgetPtr slotCard(std::int64_t team, int pos) {
        return editor::state().pageList.at(team - 1).slots.at(pos - 1).control->obj;
    }
    // Team 0 stands for the page now shown; a team is named only to reach a card on a page that is
    // not shown.
    static void tapSlot(int pos, std::int64_t team = 0) {
        ui::testing::fire(*slotCard(team ? team : editor::state().currentTeam, pos),
                          ui::TouchEvent::releaseUp);
    }
    // Tiles that are not roles are skipped, and null means the player has no entry. The pointer
    // leads into btnList itself, so look it up again after anything that may rebuild the strip.
    static const strip::Entry* entryOf(std::int64_t charId) {
        for (const strip::Entry& e : strip::state().btnList) {
            if (e.isRole() && e.charId == charId) return &e;
        }
        return nullptr;
    }
    static void tapStrip(std::int64_t charId) {
        const strip::Entry* e = entryOf(charId);
        // An entry can outlast its widget: a role placed in a slot keeps its entry with a null
        // obj, so both are checked before the tap.
        ASSERT_TRUE(e && e->obj) << "role " << charId << " is not on the strip";
        ui::testing::fire(*e->obj->obj, ui::TouchEvent::releaseUp);
    }
    static void tapDrop() {
        ui::testing::fire(*strip::state().dropObj->obj, ui::TouchEvent::releaseUp);
    }
    static std::string text(const std::string& path) {
        return editor::state().widget.at(path)->obj->text();
    }
    static std::map<std::int64_t, TeamSlot> team1() { return data().teamInfo[1]; }
};

using teamGroupOld_place = OldEditor;
using teamGroupOld_panel = OldEditor;
using teamGroupOld_refusals = OldEditor;

// Strip first, then slot. Over the filled slot 2 this order gives two team saves, over slot 1 just
// one; the leader message goes out once in both cases.
TEST_F(teamGroupOld_place, aStripRoleOnAFilledSlotSavesTwiceOnSlotOneOnceWithTheNewLeader) {
    struct Case {
        int slot;
        int saves;
        bool leaderSent;
    };
    for (const Case c : {Case{2, 2, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(c.slot);
        restart();
        open();
        tapStrip(103);
        tapSlot(c.slot);
        const auto sent = takeSent();
        EXPECT_EQ(count(sent, "updateTeamInfo"), c.saves);
        EXPECT_EQ(count(sent, "updateLeaderInfo"), 1) << "the run's first save sends the leader";
        EXPECT_EQ(team1().at(c.slot), (TeamSlot{13, 203})) << "with its remembered badge";
        EXPECT_EQ(entryOf(103)->obj, nullptr) << "the placed role leaves the strip";
        // Slot 1 held role 11 of player 101 and slot 2 held role 12 of player 102, so the player
        // to look for is 100 plus the slot.
        const auto* back = entryOf(100 + (c.slot == 1 ? 1 : 2));
        ASSERT_NE(back, nullptr);
        EXPECT_NE(back->obj, nullptr) << "the role taken down returns to the strip";
        EXPECT_EQ(boxText(), "");
    }
}

// The reverse order: with the slot selected first, even the filled slot 2 is saved once and not
// twice. Slot 3 is empty, so replacing a role and plain placing are both covered.
TEST_F(teamGroupOld_place, theSlotFirstThenTheStripRoleSavesOnceInEverySlot) {
    for (int slot : {1, 2, 3}) {
        SCOPED_TRACE(slot);
        restart();
        open();
        tapSlot(slot);
        tapStrip(103);
        EXPECT_EQ(count(takeSent(), "updateTeamInfo"), 1);
        EXPECT_EQ(team1().at(slot).role, 13);
    }
}

TEST_F(teamGroupOld_place, aBadgeAnotherSlotCarriesIsNotGivenAndThePromptOpensTheAssignment) {
    open();
    tapStrip(104);  // remembered with badge 201, which slot 1 carries
    tapSlot(3);
    EXPECT_EQ(team1().at(3), (TeamSlot{14, std::nullopt}));
    EXPECT_EQ(count(takeSent(), "updateTeamInfo"), 1);
    EXPECT_EQ(boxText(), editor::kPlacedWithoutBadge);
    scene::alert::onCancel();  // its one button, "搭配", also the back key's
    advance(1);
    EXPECT_EQ(scene::team::state().slot.child, &scene::badgeEquip::subWidget());
    EXPECT_EQ(scene::badgeEquip::teamId(), 1);
    EXPECT_EQ(scene::badgeEquip::posId(), 3);
    EXPECT_TRUE(scene::badgeEquip::backRole());
    EXPECT_FALSE(editor::isOpen()) << "the hub let the editor go";
}

TEST_F(teamGroupOld_place, aRememberedBadgeNoLongerHeldIsForgotten) {
    // Only badges 201 to 204 are held, so 299 stands for one that has gone. Its entry is erased,
    // not just passed over, and the role still goes into the slot.
    data().teamInfoTmp[1][13] = 299;
    open();
    tapStrip(103);
    tapSlot(3);
    EXPECT_EQ(team1().at(3), (TeamSlot{13, std::nullopt}));
    EXPECT_FALSE(data().teamInfoTmp[1].contains(13));
    EXPECT_EQ(boxText(), editor::kPlacedWithoutBadge);
}

TEST_F(teamGroupOld_place, swappingTheLeaderWithAFilledSlotChangesTheLeaderSkillAndFans) {
    // The other roles start with "1:1". With "2:1" role 12 has passive row 2, so the panel's text
    // must change once role 12 leads.
    data().RoleList[102]["passiveSkill"] = Json::array({"2:1"});
    open();
    const auto* skill2 = gd::row("passive", 2);
    ASSERT_NE(skill2, nullptr);
    // The account's 1000 fans plus 10 of role 11 and 20 of role 12. A swap changes the order and
    // not the sum, so the same figure is expected afterwards.
    EXPECT_EQ(text("team_bg/fans"), "1030");
    tapSlot(1);
    tapSlot(2);
    EXPECT_EQ(team1().at(1), (TeamSlot{12, 202}));
    EXPECT_EQ(team1().at(2), (TeamSlot{11, 201}));
    const auto sent = takeSent();
    EXPECT_EQ(count(sent, "updateTeamInfo"), 1);
    EXPECT_EQ(count(sent, "updateLeaderInfo"), 1);
    EXPECT_EQ(text("team_bg/skill_name"), skill2->text("name"));
    EXPECT_EQ(text("team_bg/skill_des"), skill2->text("description"));
    EXPECT_EQ(text("team_bg/fans"), "1030");
    support::savePicture(*scene::sceneManager::scene(), "twoSlots");
}

TEST_F(teamGroupOld_panel, aSlotWhoseBadgeIsGoneShowsNoFiguresAndAddsNoFans) {
    // The role stays in its slot, but without a held badge the slot counts for nothing: the fans
    // are 1000 plus role 11's 10, without role 12's 20.
    data().teamInfo[1][2] = {12, 299};
    open();
    EXPECT_EQ(text("team_bg/bg/panel/attr2/gong_label_1"), "0");
    EXPECT_EQ(text("team_bg/bg/panel/attr2/fang_label_1"), "0");
    EXPECT_EQ(text("team_bg/bg/panel/attr2/ti_label_1"), "0");
    EXPECT_EQ(text("team_bg/fans"), "1010") << "only the leader's fans";
    const editor::Figures leader = editor::slotFigures(1, 1);
    EXPECT_GT(leader.atk, 0);
    EXPECT_EQ(text("team_bg/bg/panel/attr1/gong_label_1"), std::to_string(leader.atk));
    EXPECT_EQ(slotCard(1, 2)->isVisible(), true) << "the role still stands in the slot";
}

TEST_F(teamGroupOld_panel, theFiguresScaleTheBadgeByTheRoleRoundedDown) {
    open();
    const Json badgeRecord = data().BadgeList.at(201);
    const auto b = logic::countLv::getBadgeBaseAttributeByInfo(badgeRecord);
    const auto r = logic::countLv::getHeldRoleBaseAttribute(data().RoleList.at(101));
    const editor::Figures f = editor::slotFigures(1, 1);
    // The role's value counts in ten-thousandths on top of 1: a badge value of 101 with a role
    // value of 2500 gives 101 * 1.25 = 126.25, floored to 126. The same steps are done in double
    // here, because the floor can turn a tiny rounding difference into a whole point.
    EXPECT_EQ(f.atk, std::int64_t(std::floor(double(b.atk) * (1 + double(r.atk) / 10000))));
    EXPECT_EQ(f.def, std::int64_t(std::floor(double(b.def) * (1 + double(r.def) / 10000))));
    EXPECT_EQ(f.hp, std::int64_t(std::floor(double(b.hp) * (1 + double(r.hp) / 10000))));
}

TEST_F(teamGroupOld_panel, quickPagingRefreshesOnceWhereTheViewSettles) {
    open();
    advance(0.2);
    // Read after a short wait, so that a build still due from the opening is not counted as one of
    // the paging's.
    const int builds = strip::state().builds;
    // onPageChanged takes an index from 0, so 1, 2 and 3 are teams 2, 3 and 4. The calls come 0.02
    // s apart, and only the page reached last rebuilds the strip.
    editor::onPageChanged(1);
    advance(0.02);
    editor::onPageChanged(2);
    advance(0.02);
    editor::onPageChanged(3);
    advance(0.3);
    EXPECT_EQ(editor::state().currentTeam, 4);
    EXPECT_EQ(data().teamPage, 4);
    EXPECT_EQ(strip::state().TeamId, 4);
    EXPECT_EQ(strip::state().builds, builds + 1);
    EXPECT_EQ(text("team_bg/team_name"), "队伍4");
    EXPECT_EQ(editor::state().pageList[3].dot->text(), "0");
    EXPECT_EQ(editor::state().pageList[0].dot->text(), "1");
    // A card of another team than the one shown takes no tap.
    tapSlot(1, 1);
    EXPECT_FALSE(editor::state().selectInfo);
}

TEST_F(teamGroupOld_place, theEquipTileOpensTheAssignmentAtTheSelectedFilledSlotElseSlotOne) {
    struct Case {
        int selected;  // 0: nothing selected
        int pos;
    };
    // Slot 3 is empty, so selecting it leads to slot 1, just as when nothing is selected.
    for (const Case c : {Case{0, 1}, Case{2, 2}, Case{3, 1}}) {
        SCOPED_TRACE(c.selected);
        restart();
        open();
        if (c.selected) tapSlot(c.selected);
        ui::testing::fire(*strip::state().equipObj->obj, ui::TouchEvent::releaseUp);
        advance(1);
        EXPECT_EQ(scene::team::state().slot.child, &scene::badgeEquip::subWidget());
        EXPECT_EQ(scene::badgeEquip::posId(), c.pos);
        EXPECT_EQ(scene::badgeEquip::teamId(), 1);
    }
}

TEST_F(teamGroupOld_place, leavingTheAssignmentReturnsToWhereItWasOpenedFrom) {
    struct Case {
        const char* from;
        bool fromEditor;
    };
    for (const Case c : {Case{"the editor", true}, Case{"the hub", false}}) {
        SCOPED_TRACE(c.from);
        restart();
        open();
        if (c.fromEditor) {
            ui::testing::fire(*strip::state().equipObj->obj, ui::TouchEvent::releaseUp);
        } else {
            scene::team::createSubWidget(nullptr);
            advance(1.5);
            scene::team::onBadgeEquip("releaseUp");
        }
        advance(1);
        ASSERT_EQ(scene::team::state().slot.child, &scene::badgeEquip::subWidget());
        scene::badgeEquip::onBack();  // the team is paired: it leaves at once
        advance(1.5);
        EXPECT_FALSE(scene::badgeEquip::isOpen());
        if (c.fromEditor) {
            EXPECT_EQ(scene::team::state().slot.child, &editor::subWidget());
            EXPECT_TRUE(editor::isOpen());
            EXPECT_TRUE(strip::isOpen());
        } else {
            EXPECT_EQ(scene::team::state().slot.child, nullptr);
            EXPECT_TRUE(scene::team::state().this_->isVisible());
        }
    }
}

TEST_F(teamGroupOld_place, aLongPressOnASlotsRoleOpensItsPageAndTheReleaseDoesNothingMore) {
    open();
    ASSERT_FALSE(scene::roleinfo::isOpen());
    ui::testing::fire(*slotCard(1, 2), ui::TouchEvent::pushDown);
    advance(0.5);
    ui::testing::fire(*slotCard(1, 2), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::roleinfo::isOpen());
    EXPECT_EQ(scene::roleinfo::state().data["roleId"], 12);
    EXPECT_FALSE(editor::state().selectInfo)
        << "the release that ends a long press selects nothing";
    EXPECT_FALSE(editor::state().this_->isVisible());
    // Closing goes through the strip's handler, which also brings back the editor that was hidden
    // while the page was open.
    scene::memberList::onCloseRoleInfo();
    EXPECT_TRUE(editor::state().this_->isVisible());
}

TEST_F(teamGroupOld_refusals, eachRefusalShowsItsBoxAndLeavesTheStoreAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> taps;
        const char* box;
    };
    const Case cases[] = {
        {"leader to an empty slot",
         [] {
             tapSlot(1);
             tapSlot(3);
         },
         editor::kLeaderEmpty},
        {"empty slot to the leader",
         [] {
             tapSlot(3);
             tapSlot(1);
         },
         editor::kLeaderEmpty},
        {"the leader dropped",
         [] {
             tapSlot(1);
             tapDrop();
         },
         editor::kLeaderEmpty},
        {"an empty slot dropped",
         [] {
             tapSlot(3);
             tapDrop();
         },
         editor::kSlotEmpty},
        {"drop with nothing chosen", [] { tapDrop(); }, editor::kPickDrop},
        {"two strip roles",
         [] {
             tapStrip(103);
             tapStrip(104);
         },
         editor::kPickSlot},
        {"an exploring role", [] { tapStrip(105); }, scene::memberList::kExploring},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        hold(15, 105);
        // Listing role 15 in the exploration's roleList is what makes player 105 busy. It is done
        // before open(), so the strip is built with that already known.
        info().record["explore"] = {{"roleList", Json::array({{{"roleId", 15}}})}};
        open();
        // Taken after open(), since the opening may itself tidy the teams.
        const auto before = data().teamInfo;
        c.taps();
        EXPECT_EQ(boxText(), c.box);
        EXPECT_EQ(data().teamInfo, before);
        EXPECT_TRUE(takeSent().empty());
        EXPECT_FALSE(editor::state().selectInfo) << "the selection is dropped";
        scene::alert::exit();
    }
}

TEST_F(teamGroupOld_refusals, theEditorTidiesTheTeamsWhenItOpens) {
    data().teamInfo[2][1] = {77, 201};  // no such role
    open();
    for (std::int64_t t = 1; t <= 5; ++t) {
        // contains() leaves the map as it is, whereas operator[] would create a missing team and
        // hide its absence.
        EXPECT_TRUE(data().teamInfo.contains(t));
        EXPECT_TRUE(data().teamInfoTmp.contains(t));
    }
    EXPECT_TRUE(data().teamInfo[2].empty());
}

TEST_F(teamGroupOld_refusals, backReturnsToTheHub) {
    open();
    editor::onBack("releaseUp");
    advance(1.5);
    EXPECT_FALSE(editor::isOpen());
    EXPECT_FALSE(strip::isOpen());
    EXPECT_EQ(scene::team::state().slot.child, nullptr);
    EXPECT_TRUE(scene::team::state().this_->isVisible());
}

}  // namespace
