// The member strip: the two tiles and the roles not in the shown team with their badge picks, the
// rebuilds (which reuse cards and drop only from the end), the detail records and their paging,
// and what closing clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "oldTeamFixture.h"
#include "scene/memberList.h"
#include "scene/roleinfo.h"

namespace {

using namespace oldTeamTest;
namespace strip = scene::memberList;

// Each test fills the player data through the base fixture, opens the strip, then reads what it
// built straight from strip::state(). That state belongs to the namespace and not to this object,
// so it has to be closed after each test.
class MemberStrip : public OldTeamFixture {
protected:
    void TearDown() override {
        // Closing edits data().RoleList (it removes the photo files), so it comes before the base
        // fixture takes its data down. A test that has already closed the strip goes through
        // exit() a second time here.
        strip::exit();
        OldTeamFixture::TearDown();
    }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on.
    static void open(std::int64_t team = 1) {
        strip::create(parent(), team);
        ASSERT_TRUE(strip::isOpen());
    }
    // The records the strip shows, in display order: "equip", "drop" or the role's charId.
    static std::vector<std::string> shown() {
        std::vector<std::pair<int, std::string>> byIndex;
        for (const strip::Entry& e : strip::state().btnList) {
            // Entries with index 0 hold no place in the strip and are skipped. Places count from
            // 1: the tiles take 1 and 2, the first role 3.
            if (!e.index) continue;
            byIndex.push_back({e.index, e.equip  ? "equip"
                                        : e.drop ? "drop"
                                                 : std::to_string(e.charId)});
        }
        // Sorting by index makes the result independent of the order in which btnList stores its
        // entries.
        std::sort(byIndex.begin(), byIndex.end());
        std::vector<std::string> out;
        for (const auto& [index, name] : byIndex) out.push_back(name);
        return out;
    }
    static std::string countText() {
        return strip::state().widget.at("bottom_bar/char_num")->obj->text();
    }
    // The reference points into btnList, so look the entry up again after a rebuild.
    static const strip::Entry& entryOf(std::int64_t charId) {
        for (const strip::Entry& e : strip::state().btnList) {
            if (e.isRole() && e.charId == charId) return e;
        }
        throw std::runtime_error("no entry");
    }
};

using memberStrip_build = MemberStrip;
using memberStrip_detail = MemberStrip;

TEST_F(memberStrip_build, withNoRolesOnlyTheTwoTilesShow) {
    open();
    EXPECT_EQ(shown(), (std::vector<std::string>{"equip", "drop"}));
    // The count covers roles alone, so the two tiles leave it at 0.
    EXPECT_EQ(countText(), "成员数量0");
    ASSERT_TRUE(strip::state().equipObj && strip::state().dropObj);
    EXPECT_EQ(strip::state().list->slots.size(), 2u);
}

TEST_F(memberStrip_build, aRoleOfTheShownTeamIsLeftOutAndReturnsWithItsPickForThatTeam) {
    hold(11, 101);
    hold(12, 102);
    badge(201, 3);
    badge(202, 4);
    // teamInfo goes by team and place and holds a role id with its badge; teamInfoTmp goes by team
    // and role id and holds the picked badge.
    data().teamInfo[2][1] = {12, 202};
    data().teamInfoTmp[2][12] = 201;
    data().teamInfoTmp[1][12] = 202;
    open(2);
    EXPECT_EQ(shown(), (std::vector<std::string>{"equip", "drop", "101"}));
    EXPECT_EQ(countText(), "成员数量1");
    // Taking role 12 out of the team changes only the data; the refresh below rebuilds the cards
    // from it.
    data().teamInfo[2].erase(1);
    strip::refreshMemberList();
    EXPECT_EQ(shown(), (std::vector<std::string>{"equip", "drop", "101", "102"}));
    const auto& card = *entryOf(102).obj;
    EXPECT_TRUE(card.desc.at("badge_tmp/badge_tmp")->obj->isVisible())
        << "the pick of team 2 (badge 201) shows";
    EXPECT_EQ(countText(), "成员数量2");
}

TEST_F(memberStrip_build, aPickOfABadgeNoLongerHeldShowsTheRoleWithoutABadge) {
    hold(11, 101);
    // No badge 299 was given to the player, so this pick refers to nothing held.
    data().teamInfoTmp[1][11] = 299;
    open();
    EXPECT_FALSE(entryOf(101).obj->desc.at("badge_tmp/badge_tmp")->obj->isVisible());
}

TEST_F(memberStrip_build, theSameTeamWithNoChangeRebuildsNothing) {
    hold(11, 101);
    open(1);
    // Opening has already counted builds, so the checks compare against this number and not
    // against zero.
    const int builds = strip::state().builds;
    strip::refreshTeamId(1, true);
    EXPECT_EQ(strip::state().builds, builds);
    strip::refreshTeamId(1);
    EXPECT_EQ(strip::state().builds, builds + 1) << "without noChange it rebuilds";
    // noChange skips the rebuild only while the team id stays the same; moving from 1 to 3
    // rebuilds in spite of it.
    strip::refreshTeamId(3, true);
    EXPECT_EQ(strip::state().builds, builds + 2) << "another team rebuilds";
    EXPECT_EQ(strip::state().TeamId, 3);
}

TEST_F(memberStrip_build, aSmallerRebuildDropsCardsFromTheEndAndKeepsTheOthers) {
    for (std::int64_t n = 1; n <= 4; ++n) hold(10 + n, 100 + n);
    open();
    // A copy, so the cards dropped by the refresh can still be inspected; `now` below refers to
    // the live list.
    const auto controls = strip::state().controls;
    ASSERT_EQ(controls.size(), 6u);
    // Roles 12 and 13 join the shown team without a badge, which leaves two tiles and two roles: 6
    // cards become 4.
    data().teamInfo[1][1] = {12, std::nullopt};
    data().teamInfo[1][2] = {13, std::nullopt};
    strip::refreshMemberList();
    const auto& now = strip::state().controls;
    ASSERT_EQ(now.size(), 4u);
    for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], controls[i]) << i;
    EXPECT_TRUE(controls[4]->removeFlag);
    EXPECT_TRUE(controls[5]->removeFlag);
    EXPECT_EQ(shown(), (std::vector<std::string>{"equip", "drop", "101", "104"}));
    // Card 3 showed 102 before the refresh. The same object now shows 104, while the cards that
    // held 103 and 104 are the ones removed.
    EXPECT_EQ(entryOf(104).obj, now[3]) << "refilled in place with the role now at that place";
}

TEST_F(memberStrip_detail, theTilesGiveNoRecordAndPagingStopsAtTheEnds) {
    hold(11, 101);
    hold(12, 102);
    open();
    // 0 lies before the first place, 1 and 2 are the tiles, and 5 is one past the second role at
    // 4.
    for (std::int64_t i : {0, 1, 2, 5}) EXPECT_TRUE(strip::getRoleInfoByIndex(i).is_null()) << i;
    const Json first = strip::getRoleInfoByIndex(3);
    const Json last = strip::getRoleInfoByIndex(4);
    EXPECT_EQ(first["roleId"], 11);
    EXPECT_EQ(first["charId"], 101);
    EXPECT_EQ(first["needGetSimpleUserInfo"], true);
    EXPECT_EQ(first["badgeTid"], 0);
    EXPECT_EQ(last["roleId"], 12);
    ASSERT_FALSE(scene::roleinfo::isOpen());
    strip::showCharInfo(strip::state().btnList[1]);  // the drop tile
    EXPECT_FALSE(scene::roleinfo::isOpen());
    EXPECT_TRUE(strip::state().this_->isVisible());
    // Opening the page hides the strip without closing it, and onCloseRoleInfo() shows it again.
    strip::showCharInfo(entryOf(102));
    ASSERT_TRUE(scene::roleinfo::isOpen());
    EXPECT_EQ(scene::roleinfo::state().data["charId"], 102);
    EXPECT_FALSE(strip::state().this_->isVisible());
    strip::onCloseRoleInfo();
    EXPECT_TRUE(strip::state().this_->isVisible());
}

TEST_F(memberStrip_detail, thePageOpensInPagingModeWithTheNeighbouringCardsEitherSide) {
    struct Case {
        std::int64_t charId;
        std::vector<std::int64_t> pages;  // role ids, in page order
    };
    // Role 101 sits at index 3, so its neighbours are 2 (a tile, null) and 4 (role 12). For 103 at
    // index 5, index 6 is null.
    const Case cases[] = {
        {101, {11, 12}},      // the first card: the drop tile before it gives no page
        {102, {11, 12, 13}},  // a middle card
        {103, {12, 13}},      // the last card
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charId);
        restart();
        for (std::int64_t n = 1; n <= 3; ++n) hold(10 + n, 100 + n);
        open();
        strip::showCharInfo(entryOf(c.charId));
        ASSERT_TRUE(scene::roleinfo::isOpen());
        EXPECT_TRUE(scene::roleinfo::state().isPage);
        std::vector<std::int64_t> pages;
        for (const auto& page : scene::roleinfo::state().dataList)
            pages.push_back(page.info.value("roleId", std::int64_t{0}));
        EXPECT_EQ(pages, c.pages);
        // Only the page is closed here; the strip comes back without the test calling
        // onCloseRoleInfo().
        scene::roleinfo::exit();
        EXPECT_TRUE(strip::state().this_->isVisible()) << "closing the page shows the strip";
    }
}

TEST_F(memberStrip_detail, theOwnExtraRoleIsMarkedAndCarriesThePlayersFields) {
    info().setFansCount(33);
    // Written directly under charId 1 with its own owner and tid, not through hold().
    data().RoleList[1] = {{"id", 5}, {"charId", 1}, {"owner", 0}, {"tid", 2}};
    open();
    const Json record = strip::getRoleInfoByIndex(3);
    EXPECT_EQ(record["charId"], 1);
    EXPECT_EQ(record["isNpc"], true) << "not the initial role";
    EXPECT_EQ(record["fansCount"], 33);
    EXPECT_EQ(record["isLogin"], 1);
}

TEST_F(memberStrip_detail, closingClearsEveryRolesPhotoFile) {
    hold(11, 101, {{"photoFile", "a/b.jpg"}});
    hold(12, 102, {{"photoFile", "c.jpg"}});
    // Role 12 gets no card, so clearing its photo file means going through RoleList and not just
    // the cards shown.
    data().teamInfo[1][1] = {12, std::nullopt};
    open();
    strip::exit();
    EXPECT_FALSE(data().RoleList[101].contains("photoFile"));
    EXPECT_FALSE(data().RoleList[102].contains("photoFile")) << "also a role the strip left out";
    EXPECT_FALSE(strip::isOpen());
}

TEST_F(memberStrip_detail, anExploringRoleIsNotAddedToTheTeam) {
    hold(11, 101);
    info().record["explore"] = {{"roleList", Json::array({{{"roleId", 11}}})}};
    open();
    strip::addMemberToTeam(entryOf(101));
    EXPECT_EQ(boxText(), strip::kExploring);
    // The refusal must leave the team untouched as well as show the message.
    EXPECT_TRUE(data().teamInfo[1].empty());
}

}  // namespace
