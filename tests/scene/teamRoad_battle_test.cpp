// The team road's last leg over loopback, with the packaged tables: a team edited on the
// confirmation by touches (a badge from the picker into an empty slot, a blessing role from the
// role picker) goes to the server with the start, and the battle scene shown after the answer
// fights with that team: its badges' templates in slot order and the picked role among the
// goddesses of side 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/battle/scene.h"
#include "scene/adjutant_select.h"
#include "scene/badgeChoose.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/teamConfirm.h"
#include "loopbackHubFixture.h"

namespace {

using namespace loopbackHub;
namespace chapters = scene::battlequest;
namespace pointList = scene::battleChapter;
namespace confirm = scene::teamConfirm;
namespace picker = scene::badgeChoose;
namespace roles = scene::adjutant_select;

// The book's team 5 holds badge 104 (template 4) alone and no blessing role; badge 102 is of
// template 2, and role 7002 is one of the account's two recruited roles.
constexpr std::int64_t kTeam = 5;
constexpr std::int64_t kAddedBadge = 102;
constexpr std::int64_t kPickedRole = 7002;

class teamRoad_battle : public LoopbackHub {
protected:
    static NodePtr control(const char* path) {
        const auto* node = confirm::state().widget.at(path);
        return node ? node->obj : nullptr;
    }
    static NodePtr slotOf(std::int64_t team, int k) {
        const auto page = confirm::state().pageList.find(team);
        if (page == confirm::state().pageList.end() || !page->second.team_list) return nullptr;
        return scene::kit::findDescendant(page->second.team_list, "charBg_" + std::to_string(k));
    }
    static NodePtr pickerCell(std::int64_t badgeId) {
        if (!picker::isOpen() || !picker::state().grid.scroll) return nullptr;
        const std::vector<picker::Entry> cells = picker::cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].kind != picker::Entry::badge || cells[i].id != badgeId) continue;
            const auto entry = picker::state().grid.scroll->entry(static_cast<int>(i + 1));
            return entry ? entry->obj : nullptr;
        }
        return nullptr;
    }
    static NodePtr roleRow(std::int64_t charId) {
        if (!roles::isOpen()) return nullptr;
        const auto row = roles::state().itemList.find(charId);
        if (row == roles::state().itemList.end()) return nullptr;
        return scene::kit::findDescendant(row->second.item, "Image_adjutant");
    }
    // The confirmation shows itself again (no picker over it) and takes touches.
    bool backOnTheConfirmation() {
        return run(
            [] {
                return confirm::isOpen() && !confirm::state().slot.child && !picker::isOpen() &&
                       !roles::isOpen() && confirm::state().this_->isVisible();
            },
            5);
    }
    static std::vector<std::string> teamMessages(const std::vector<Json>& received) {
        std::vector<std::string> out;
        for (const Json& envelope : received) {
            const std::string name = envelope.value("functionName", "");
            if (name == "setMainTeamId" || name == "updateTeam" || name == "newPveBattle")
                out.push_back(name + " " + envelope.value("parameters", Json()).dump());
        }
        return out;
    }
};

TEST_F(teamRoad_battle, theEditedTeamIsTheOneThatTakesTheField) {
    // The battle tab, chapter 1 and its point 1: the confirmation.
    ASSERT_TRUE(touch([] {
        const auto* tab = hub::state().bottomWidget.at("bottom_panel/touch_layout");
        return tab ? tab->obj : nullptr;
    }));
    ASSERT_TRUE(run([] { return chapters::isOpen() && !chapters::state().mainList.empty(); }, 5));
    ASSERT_TRUE(touch([] {
        for (const chapters::MainEntry& entry : chapters::state().mainList)
            if (entry.data.id() == 1) return entry.obj;
        return NodePtr();
    }));
    ASSERT_TRUE(run([] { return pointList::isOpen() && !pointList::state().btnList.empty(); }, 5));
    ASSERT_TRUE(touch([] {
        for (const pointList::Entry& entry : pointList::state().btnList)
            if (entry.data.id() == 1) return entry.obj;
        return NodePtr();
    }));
    ASSERT_TRUE(run([] { return confirm::isOpen(); }, 5));
    EXPECT_EQ(confirm::state().questId, 1);
    settle(1);

    // Team 5's button in the page strip turns to its page.
    ASSERT_TRUE(touch([] {
        const auto page = confirm::state().pageList.find(kTeam);
        return page == confirm::state().pageList.end() ? NodePtr() : NodePtr(page->second.page);
    }));
    ASSERT_TRUE(run([] { return confirm::state().currentTeam == kTeam; }, 3));
    settle(0.5);

    // Its empty slot 2: the picker; the badge's cell puts it there.
    ASSERT_TRUE(touch([] { return slotOf(kTeam, 2); }));
    ASSERT_TRUE(run([] { return picker::isOpen(); }, 3));
    ASSERT_TRUE(touch([] { return pickerCell(kAddedBadge); }));
    ASSERT_TRUE(backOnTheConfirmation());
    EXPECT_EQ(data().newTeamList[kTeam]["badgeList"], (Json{104, kAddedBadge, 0, 0}));

    // Blessing slot 1's change button: the role picker; the role's row picks her.
    ASSERT_TRUE(touch([] { return control("team_container/bottom/btn_1"); }));
    ASSERT_TRUE(run([] { return roles::isOpen(); }, 3));
    ASSERT_TRUE(touch([] { return roleRow(kPickedRole); }));
    ASSERT_TRUE(backOnTheConfirmation());
    EXPECT_EQ(data().newTeamList[kTeam]["roleList"][0], kPickedRole);
    settle(0.5);
    picture("confirmationEdited");

    // The start: the main team, the edited team, then the battle with it.
    const std::size_t before = server.received().size();
    ASSERT_TRUE(touch([] { return control("bottom_bar/begin"); }));
    ASSERT_TRUE(run([&] { return server.hasReceived("newPveBattle"); }, 5));
    std::vector<Json> sent;
    const auto all = server.received();
    for (std::size_t i = before; i < all.size(); ++i) sent.push_back(all[i].envelope);
    EXPECT_EQ(teamMessages(sent),
              (std::vector<std::string>{"setMainTeamId [5]",
                                        "updateTeam [5,[104,102,0,0],[7002,0]]",
                                        "newPveBattle [1,5]"}));

    // The battle scene shown after the answer: side 1 is the edited team.
    ASSERT_TRUE(run([] { return battle::scene::state().bf != nullptr; }, 10));
    ASSERT_TRUE(run([] { return battle::scene::state().this_ != nullptr; }, 30));
    const battle::core::battleField& bf = *battle::scene::state().bf;
    std::vector<std::optional<std::int64_t>> templates;
    for (const auto& fighter : bf.team1.roleMap)
        templates.push_back(fighter ? std::optional<std::int64_t>(fighter->tid) : std::nullopt);
    EXPECT_EQ(templates, (std::vector<std::optional<std::int64_t>>{4, 2, std::nullopt,
                                                                   std::nullopt}));
    std::vector<std::int64_t> goddesses;
    for (const auto& goddess : bf.team1.slaveList)
        goddesses.push_back(goddess.entry.value("charId", std::int64_t{0}));
    EXPECT_NE(std::find(goddesses.begin(), goddesses.end(), kPickedRole), goddesses.end())
        << "the picked role is not among side 1's goddesses";
    settle(1);
    picture("battleShown");
}

}  // namespace
