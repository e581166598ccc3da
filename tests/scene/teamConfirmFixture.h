// The team confirmation on the live hub over a small world: four owned team badges (11 to 14,
// template 50) and one the player sold (99), two recruited roles (501 with a wish, 502), teams 1 to
// 3 and the two-player team 8 (teams 4 and 5 missing), the guide's lessons that gate the start
// finished and room in both bags. The screen is opened by a recording opener.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/buff.h"
#include "common/template/data/role.h"
#include "common/template/data/wish.h"
#include "scene/guide/core.h"
#include "pointsFixture.h"
#include "scene/popupScreens.h"
#include "scene/teamConfirm.h"

namespace teamConfirmTest {

using namespace pointsTest;
namespace team = scene::teamConfirm;
namespace kit = scene::kit;

// A sub-screen that records how it was created: the number of creation arguments and its hooks.
struct Probe {
    // The hooks hold the probe's address, so it must stay in place for as long as a screen may
    // call its module.
    scene::sceneManager::SubWidgetModule module;
    std::vector<std::string> calls;
    std::vector<std::size_t> argCounts;
    platform::engine::NodePtr root;

    Probe() {
        module.create = [this](const platform::engine::NodePtr& parent, const std::any&,
                               const std::vector<std::any>& args) {
            calls.push_back("create");
            // Counts the extra arguments without looking into them, which is enough to tell how
            // the host passed them on.
            argCounts.push_back(args.size());
            root = ui::Layout::create("probe");
            // The probe hangs a real node under the host's parent, so a test can see both where it
            // was put and that it went away again.
            parent->addChild(root);
            return root;
        };
        module.onEnter = [this](std::function<void()> func) {
            calls.push_back("onEnter");
            // Both hooks run the host's callback at once, so a switch does not wait for any
            // animation of the probe.
            if (func) func();
        };
        module.onExit = [this](std::function<void()> func) {
            calls.push_back("onExit");
            if (func) func();
        };
        module.exit = [this] {
            calls.push_back("exit");
            // The node leaves the tree before the probe drops its own hold on it; without a create
            // there is no node and nothing to remove.
            if (root) root->removeFromParent();
            root.reset();
        };
    }
};

// Builds the player's data and tables, opens the hub, and then lets a test open the confirmation
// by itself through open(). What the screen asks of its opener ends up in asked and closes, and
// what it sends comes from takeSent.
class TeamConfirmFixture : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        auto& tables = tmpl::data::gametemplate::gameTemplate();
        // Roles point to the buff table through singleBuff: role template 1 to buff 5 and template
        // 2 to buff 6.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::role::schema()),
            Json::parse(R"([{"id": 1, "singleBuff": 5}, {"id": 2, "singleBuff": 6}])")));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::buff::schema()),
            Json::parse(R"([{"id": 5, "name": "攻击"}, {"id": 6, "name": "防御"}])")));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::wish::schema()),
            Json::parse(R"([{"id": 70, "name": "火球", "res": "3"}])")));
        // The badges share template 50. Number 99 is not entered here, which is what makes slot 2
        // of team 3 a badge no longer held.
        for (std::int64_t id = 11; id <= 14; ++id)
            data().BadgeList[id] = {{"id", id}, {"tid", 50}, {"exp", 0}};
        // Recruited roles are keyed by charId, 501, and not by their template 1. The wish is an
        // entry of equipList whose tid 70 is the row in the wish table above.
        data().RoleList[501] = {{"id", 1}, {"tid", 1}, {"charId", 501},
                                {"equipList", Json::array({{{"tid", 70}, {"lv", 2}}})}};
        data().RoleList[502] = {{"id", 2}, {"tid", 2}, {"charId", 502}};
        data().newTeamList[1] = teamBody({11, 12, 0, 0}, {501, 0});
        data().newTeamList[2] = teamBody({13, 0, 0, 0}, {0, 0});
        data().newTeamList[3] = teamBody({14, 99, 0, 0}, {502, 501});
        // Shares badge 11 and role 501 with team 1, so the same holdings stand in two teams.
        data().newTeamList[8] = teamBody({11, 0, 0, 0}, {501, 0});
        data().mainTeamId = 1;
        info().setItemMaxCnt(100);
        info().setBadgeMaxCnt(100);
        info().setPvePointClear(3);
        guide::core::onGetGuideFinishList(Json::array({10005, 10006, 10014, 10015}));
        // The hub opens only after the player's data and the finished lessons are in place, since
        // it may read them while opening.
        openHub();
        scene::popupScreens::install();
        // Cleared last, so the messages of the set-up do not turn up in a test's first takeSent.
        host().sent.clear();
    }
    void TearDown() override {
        // The confirmation goes before the base class takes down what it stands on.
        team::exit();
        PointsFixture::TearDown();
    }
    static Json teamBody(std::vector<std::int64_t> badges, std::vector<std::int64_t> roles) {
        return Json{{"badgeList", badges}, {"roleList", roles}, {"slaveRoleId", 0}};
    }
    team::Opener opener() {
        team::Opener record;
        // A request is only noted, in order, and nothing is created, so the confirmation can be
        // tested without the screens it would open.
        record.createSubWidget = [this](scene::sceneManager::SubWidgetModule* m) {
            asked.push_back(m);
        };
        record.onCloseTeamConfirm = [this] { ++closes; };
        return record;
    }
    void open(std::int64_t point = 1, bool composition = false) {
        // The point is set before create, so that the screen already finds it while it is being
        // built.
        team::state().questId = point;
        team::Opener record = opener();
        record.composition = composition;
        ASSERT_TRUE(team::create(scene::sceneManager::runningRoot(), record));
        team::onEnter();
        advance(0.5);
    }
    static ui::WidgetPtr at(const std::string& path) {
        return kit::need(team::state().widget, path);
    }
    static ui::WidgetPtr slot(std::int64_t n, int k, const std::string& child = "") {
        // n is a key of pageList and k the slot from 1: slot(3, 2) is charBg_2 on the page of team
        // 3. Without a child name the background itself is returned; a team without a page throws.
        const ui::WidgetPtr bg =
            kit::findDescendant(team::state().pageList.at(n).team_list, "charBg_" +
                                std::to_string(k));
        return child.empty() ? bg : kit::findDescendant(bg, child);
    }
    // The messages sent since the last call, each as name and arguments (photo lookups left out).
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            const std::string name = envelope.value("functionName", "");
            // Guide progress is left out as well as photo lookups, so expected lists hold only the
            // messages about teams and battles that a test is after.
            if (name == "getPhotoFileList" || name == "setGuideFinish") continue;
            out.push_back(name + " " + envelope.value("parameters", Json::array()).dump());
        }
        host().sent.clear();
        return out;
    }
    static void choose(std::int64_t badgeId) {
        // Stands in for a press in the badge picker: the event carries a record with just the id,
        // so the receiver has to find the badge by that id.
        logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {Json{{"id", badgeId}}});
    }

    std::vector<scene::sceneManager::SubWidgetModule*> asked;
    int closes = 0;
};

}  // namespace teamConfirmTest
