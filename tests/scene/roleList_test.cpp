// The role list: its order after the blank first row, the count, the three uses (exploration
// pick, the way into the badge assignment, the profile card), the charm stars and the marks it
// leaves behind.
#include "scene/roleList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/countLv.h"
#include "oldTeamFixture.h"
#include "platform/engine/touch.h"
#include "scene/badgeEquip.h"
#include "scene/roleinfo2.h"
#include "scene/team.h"
#include "scene/tool.h"
#include "support/pictures.h"

namespace {

using namespace oldTeamTest;
namespace list = scene::roleList;
using scene::sceneManager::SubWidgetModule;

// The tests drive the list's free functions and read its shared state directly. hold(id, charId)
// gives a record an id that differs from its character id, so an assertion shows which of the two
// the list used. RoleList is keyed by the character id.
class RoleListFixture : public OldTeamFixture {
protected:
    // Opens the list as the exploration screen does: the host's take-back closes it.
    void open() {
        // The callback is wrapped in std::function before it goes into std::any, because an
        // any_cast matches the exact stored type and a bare lambda would be stored under its own
        // closure type.
        list::create(parent(), std::any(std::function<void()>([this] {
                         ++takenBack;
                         // Closing takes two steps: onExit runs first and exit() is called from
                         // its callback, so a test has to advance time before it checks that the
                         // list is closed.
                         list::onExit([] { list::exit(); });
                     })));
        ASSERT_TRUE(list::isOpen());
        list::onEnter();
        advance(0.5);
    }
    static ui::WidgetPtr at(const std::string& path) { return list::state().widget.at(path)->obj; }
    // The index here counts from 0 in grid order. It differs from the entry's own index, which
    // starts at 1, and from the slot number, which is three higher because of the blanks.
    static ui::WidgetPtr card(std::size_t i) { return list::state().btnList.at(i).control->obj; }
    int takenBack = 0;
};

using roleList_grid = RoleListFixture;
using roleList_modes = RoleListFixture;

TEST_F(roleList_grid, highestCharacterIdFirstAfterARowOfThreeBlanks) {
    // The roles are held in the order 5, 9, 7, so neither insertion order nor ascending order
    // could give the expected 9, 7, 5.
    hold(15, 5);
    hold(19, 9);
    hold(17, 7);
    open();
    const auto& entries = list::state().btnList;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].charId, 9);
    EXPECT_EQ(entries[1].charId, 7);
    EXPECT_EQ(entries[2].charId, 5);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].index, int(i + 1));
    const auto& slots = list::state().list->slots;
    ASSERT_EQ(slots.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(slots[i]->isVisible()) << "blank " << i;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(slots[i + 3], card(i));
    // The cards stand on the second row, side by side in three columns.
    const auto blank = ui::testing::centreOf(*slots[0]);
    const auto first = ui::testing::centreOf(*card(0));
    const auto second = ui::testing::centreOf(*card(1));
    // A smaller y is lower on the screen, so the first card has to sit at least 200 below the
    // blank of its own column.
    EXPECT_LT(first.y, blank.y - 200);
    EXPECT_NEAR(first.x, blank.x, 1);
    EXPECT_GT(second.x, first.x + 100);
    EXPECT_NEAR(second.y, first.y, 1);
    EXPECT_EQ(at("bottom_bar/char_num")->text(), "成员数量3");
    support::savePicture(*scene::sceneManager::scene(), "grid");
}

TEST_F(roleList_grid, noRoleLeavesTheThreeBlanksAndCountsZero) {
    open();
    EXPECT_EQ(list::state().list->slots.size(), 3u);
    EXPECT_EQ(at("bottom_bar/char_num")->text(), "成员数量0");
}

TEST_F(roleList_grid, aCharmChangeRedrawsThatCardsStars) {
    hold(15, 5);
    hold(17, 7);
    open();
    // The text is read through the state at each call, so the same lambda serves for the values
    // before and after the event.
    const auto stars = [](std::size_t i) {
        return list::state().btnList.at(i).control->desc.at("quality_img")->obj->text();
    };
    const std::string before = stars(0);
    const std::string other = stars(1);
    // The record is found by character id 7, while the event below names the role by its record id
    // 17. The list has to map 17 to the card at place 0.
    data().RoleList[7]["charmExp"] = 100000;
    logic::event::pushEvent("CHANGE_ROLE_CHARM_EXP", {17});
    const auto charm = logic::countLv::getCharmLv(100000).lv;
    const auto limit = logic::countLv::getCharmLv(700).lv;
    EXPECT_EQ(stars(0), scene::tool::getStarStr(int(charm), int(limit)));
    // Without this check the test would also pass if the new experience gave the same stars as
    // before and nothing had been redrawn.
    EXPECT_NE(stars(0), before);
    EXPECT_EQ(stars(1), other) << "another role's card keeps its stars";
}

TEST_F(roleList_grid, profileRecordsExistOnlyForPlacesOfTheList) {
    hold(15, 5, {{"badgeId", 40}});
    badge(40, 3);
    // Owner 0 makes this the player's own role. Character 1 sorts after character 5, so it takes
    // place 2 and the other role takes place 1.
    data().RoleList[1] = {{"id", 1}, {"charId", 1}, {"owner", 0}, {"tid", 1}, {"name", "自己"}};
    info().setSex(2);
    open();
    // Places count from 1. With two roles held, 0 lies before the first place and 3 after the
    // last, and both give null.
    EXPECT_TRUE(list::getRoleInfoByIndex(0).is_null());
    EXPECT_TRUE(list::getRoleInfoByIndex(3).is_null());
    const Json other = list::getRoleInfoByIndex(1);
    EXPECT_EQ(other["charId"], 5);
    EXPECT_EQ(other["masterId"], 5);
    EXPECT_EQ(other["needGetSimpleUserInfo"], true);
    EXPECT_EQ(other["badgeTid"], 3);
    EXPECT_EQ(other["badgeInfo"]["id"], 40);
    const Json own = list::getRoleInfoByIndex(2);
    EXPECT_EQ(own["isLogin"], 1);
    EXPECT_EQ(own["sex"], 2);
    EXPECT_EQ(own["badgeTid"], 0);
    EXPECT_FALSE(own.contains("needGetSimpleUserInfo"));
}

TEST_F(roleList_modes, explorationIgnoresRolesInATeamOrExploringAndPicksAnotherById) {
    hold(15, 5);  // in team 3 of the older layout
    hold(16, 6);  // exploring
    hold(17, 7);
    // The entry names the role by record id 15, as the explore list below does with 16; neither
    // uses the character id.
    data().teamInfo[3][2] = {15, std::nullopt};
    info().record["explore"] = {{"roleList", Json::array({{{"roleId", 16}}})}};
    std::vector<Json> picked;
    listeners.push_back(logic::event::listen(
        "ROLE_SELECTED", [&](const std::vector<Json>& args) { picked.push_back(args.at(0)); }));
    // The mode is a flag outside create(), so it is set before the list opens. exit() resets it,
    // as the end of this test checks.
    list::linkToExplore() = true;
    open();
    // Grid order 7, 6, 5.
    EXPECT_TRUE(list::marksOf(15).inTeamDisabled);
    EXPECT_TRUE(list::marksOf(16).isExplore);
    const auto overlay = [](std::size_t i) {
        return list::state().btnList.at(i).control->desc.at("disable_layout")->obj;
    };
    EXPECT_TRUE(overlay(2)->isVisible()) << "the card shows the role in a team";
    EXPECT_FALSE(data().RoleList[5].contains("inTeamDisabled")) << "marks stay off the records";
    // Places 1 and 2 hold characters 6 and 5, the two marked roles. A release on either must leave
    // the list open and send no event.
    for (std::size_t i : {1u, 2u}) {
        ui::testing::fire(*card(i), ui::TouchEvent::releaseUp);
        EXPECT_TRUE(picked.empty()) << i;
        EXPECT_TRUE(list::isOpen());
        EXPECT_EQ(takenBack, 0);
    }
    ui::testing::fire(*card(0), ui::TouchEvent::releaseUp);
    EXPECT_EQ(takenBack, 1);
    EXPECT_EQ(picked, (std::vector<Json>{17})) << "the record id, not the character id";
    advance(0.5);
    EXPECT_FALSE(list::isOpen());
    EXPECT_FALSE(list::linkToExplore()) << "exit clears the mode";
    // This mark is dropped on exit, unlike teamNum, which is still there after the list has
    // closed.
    EXPECT_FALSE(list::marksOf(15).inTeamDisabled);
}

TEST_F(roleList_modes, pairingModeOpensTheAssignmentOnTheRoleAndBackEndsThereToo) {
    hold(15, 5);
    scene::team::create(parent());
    scene::team::onEnter();
    advance(1);
    for (bool viaBack : {false, true}) {
        SCOPED_TRACE(viaBack);
        // The first role is put back to 0 in each pass, so 15 can only come from the tapped card
        // and 0 shows that the back key chose nobody.
        scene::badgeEquip::setFirstRoleId(0);
        list::linkToEquip() = true;
        scene::team::createSubWidget(scene::team::widgetID("roleList"));
        advance(1);
        ASSERT_TRUE(list::isOpen());
        ASSERT_EQ(scene::team::state().slot.child, &list::subWidget());
        if (viaBack) {
            // The newest back entry is called directly with a release event, which is the list's
            // own handler while it is the open child.
            scene::backList::_list().back()->operator()({"releaseUp", {}, nullptr, {}});
        } else {
            ui::testing::fire(*card(0), ui::TouchEvent::releaseUp);
        }
        advance(1);
        EXPECT_FALSE(list::isOpen());
        EXPECT_EQ(scene::team::state().slot.child, scene::team::widgetID("badgeEquip"));
        EXPECT_EQ(scene::badgeEquip::firstRoleId(), viaBack ? 0 : 15);
        // The assignment is closed and given time to leave, so the second pass starts from an
        // empty slot.
        scene::team::createSubWidget(nullptr);
        advance(1.5);
    }
    scene::team::exit();
}

TEST_F(roleList_modes, browsingOpensTheProfileCardAndItsCloseShowsTheListAgain) {
    hold(15, 5);
    open();
    ui::testing::fire(*card(0), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_FALSE(list::state().this_->isVisible());
    // The list's close callback is called by hand here. The list was hidden and not destroyed, so
    // showing it again needs no second create().
    list::onCloseRoleInfo();
    EXPECT_TRUE(list::state().this_->isVisible());
    list::exit();
    EXPECT_FALSE(list::isOpen());
}

TEST_F(roleList_modes, teamPositionsMarkTheirRolesAndTheMarkOutlivesTheList) {
    hold(15, 5);
    hold(17, 7);
    // The team list holds character ids by position: 7 stands first, so record 17 gets teamNum 1.
    // Character 5 is absent, so record 15 stays at 0, and the unheld 99 must do no harm.
    data().Team.list = {Json(7), Json(0), Json(99)};  // 99: a role not held
    open();
    EXPECT_EQ(list::marksOf(17).teamNum, 1);
    EXPECT_EQ(list::marksOf(15).teamNum, 0);
    list::exit();
    EXPECT_EQ(list::marksOf(17).teamNum, 1);
}

}  // namespace
