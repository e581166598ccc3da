// The team hub: its menu, the presses and the steps they push, hosting a screen in its place and
// taking it back, the exploration's level, and what leaving the tab takes with it.
#include "scene/team2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/badgeChoose.h"
#include "scene/package.h"
#include "scene/subScreenStub.h"
#include "scene/tips.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace team = scene::team2;
using scene::sceneManager::SubWidgetModule;
using platform::engine::NodePtr;

// A hosted screen whose exit animation ends only when the test says so; it records its hooks,
// whether the hub showed at each, and pushes a back handler of its own.
struct Probe {
    // The callbacks below capture this, so a probe must stay at its address: it is neither copied
    // nor moved while the hub knows its module.
    SubWidgetModule module;
    std::vector<std::string> calls;
    std::function<void()> pendingExit;
    int backs = 0;
    scene::backList::backHandler back;

    Probe() {
        back = scene::backList::makeHandler([this](const scene::backList::TouchArgs& args) {
            if (args.event == "releaseUp") ++backs;
        });
        module.create = [this](const NodePtr&, const std::any&, const std::vector<std::any>& args) {
            // The arguments are empty unless the caller passed an info value, which tells the two
            // ways of hosting apart in the record.
            calls.push_back(args.empty() ? "create" : "create+info");
            scene::backList::setBackScene(back);
            // No node is handed back, so hosting has to work on the module pointer and the hooks
            // alone.
            return NodePtr();
        };
        module.onEnter = [this](std::function<void()> func) {
            // The entrance ends at once, unlike the exit: func runs within the call.
            calls.push_back("onEnter");
            if (func) func();
        };
        module.onExit = [this](std::function<void()> func) {
            calls.push_back("onExit");
            // The hub's callback is kept instead of run, which holds the switch in the middle
            // until finishExit.
            pendingExit = std::move(func);
        };
        module.exit = [this] {
            // The hub's visibility is written down at the moment of the call, which lets a test
            // tell an exit after the menu's return from one during a change of screens.
            calls.push_back(std::string("exit") + (hubShown() ? "(hub shown)" : "(hub hidden)"));
            scene::backList::removeList(back);
        };
    }
    // A probe still hosted when its test ends is let go first: the fixture's tear-down exits the
    // hub, which would reach this module after it is gone.
    ~Probe() {
        if (team::state().slot.child == &module) team::state().slot.child = nullptr;
    }
    void finishExit() {
        ASSERT_TRUE(pendingExit);
        // The callback is taken out and the member emptied before the call. The call may lead to
        // another onExit that stores a new callback, and emptying afterwards would lose it.
        auto f = std::move(pendingExit);
        pendingExit = nullptr;
        f();
    }
    // this_ is empty when the hub is closed, so it is checked before its visibility.
    static bool hubShown() { return team::state().this_ && team::state().this_->isVisible(); }
};

// Opens the team tab through the main hub, as the game does, so that the main hub's sub-widget and
// the team's own state agree before a test starts.
class TeamHub : public HubCounters {
protected:
    void openTeam() {
        openHub();
        hub::createSubWidget(hub::widgetModule("Team"));
        advance(1.5);
        ASSERT_TRUE(team::isOpen());
        ASSERT_EQ(hub::state().subWidget, &team::subWidget());
    }
    // Buttons are counted from 1 as in the tests' tables, the list from 0; a number outside the
    // list throws.
    static ui::WidgetPtr button(std::size_t n) { return team::state().btnList.at(n - 1).obj; }
    // The hub's top bar is playing its exit.
    static bool hubLeaving() {
        const auto bar = scene::kit::need(team::state().widget, "topBar");
        // A bar that is missing or has no action running reads as not leaving, so this is true
        // only during the movement itself.
        return bar && !bar->runningActions().empty();
    }
};

class team2_menu : public TeamHub {};

TEST_F(team2_menu, sevenButtonsWithTheirImagesAndDrawingOrders) {
    openTeam();
    const auto& list = team::state().btnList;
    ASSERT_EQ(list.size(), 7u);
    // The pictures do not follow the button numbers: button 5 has 07, and buttons 6 and 7 have 05
    // and 06.
    const char* icons[] = {"01", "02", "03", "04", "07", "05", "06"};
    const int orders[] = {5, 3, 1, 1, 1, 1, 1};
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(list[i].obj);
        EXPECT_TRUE(list[i].obj->isVisible());
        EXPECT_TRUE(list[i].obj->isTouchEnabled());
        EXPECT_EQ(list[i].obj->localZOrder(), orders[i]);
        EXPECT_EQ(list[i].icon, std::string("dwBarIcon") + icons[i]);
        EXPECT_TRUE(list[i].pos);
        // Buttons 2 and 3, the same two that push a step when pressed.
        EXPECT_EQ(list[i].isGuideBtn, i == 1 || i == 2);
    }
    // The template stays in the tree beside the seven buttons, so it has to be both invisible and
    // deaf to touches.
    const ui::WidgetPtr templ = team::state().widget.at("scroll/btn_tmp")->obj;
    EXPECT_FALSE(templ->isVisible());
    EXPECT_FALSE(templ->isTouchEnabled());
    EXPECT_TRUE(scene::backList::_list().empty()) << "with the hub showing the key leaves the app";
    support::savePicture(*scene::sceneManager::scene(), "menu");
}

TEST_F(team2_menu, eachButtonPushesItsStepsThenOpensItsScreen) {
    struct Case {
        std::size_t button;
        // A function instead of a pointer, so that the module is looked up when the case runs and
        // not when the table is built.
        SubWidgetModule* (*opened)();
        int step;  // 0: pushes nothing
    };
    // Buttons 3 and 5 open the same screen, but only button 3 pushes a step.
    const Case cases[] = {
        {1, [] { return team::widgetID("teamgroup2"); }, 0},
        {2, [] { return team::widgetID("badgeStreng"); }, team::kBadgeStrengBadgeListBtn},
        {3, [] { return team::widgetID("badgeChoose"); }, team::kBadgeEquipBadgeEquipBtn},
        {4, [] { return team::widgetID("adjutant"); }, 0},
        {5, [] { return team::widgetID("badgeChoose"); }, 0},
        {6, [] { return &scene::package::subWidget(); }, 0},
        {7, [] { return team::widgetID("equipSell"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Starting afresh gives the next button a hub with nothing hosted, where a press is not
        // taken for a change of screens.
        restart();
        openTeam();
        int& s202 = counter("CLICK_OPEN_FUNCTION_202");
        int& s1302 = counter("CLICK_OPEN_FUNCTION_1302");
        // This stays false as well when no step comes at all, so the two counters below must prove
        // that it was pushed.
        bool openedBeforeStep = false;
        if (c.step) {
            listeners.push_back(logic::event::listen(
                "CLICK_OPEN_FUNCTION_" + std::to_string(c.step),
                [&](const std::vector<Json>&) { openedBeforeStep = team::state().slot.child; }));
        }
        ASSERT_TRUE(ui::testing::tap(*button(c.button)));
        EXPECT_EQ(team::state().slot.child, c.opened());
        EXPECT_EQ(s202, c.step == team::kBadgeStrengBadgeListBtn ? 1 : 0);
        EXPECT_EQ(s1302, c.step == team::kBadgeEquipBadgeEquipBtn ? 1 : 0);
        EXPECT_FALSE(openedBeforeStep) << "the step is pushed before the screen opens";
    }
}

TEST_F(team2_menu, theChoosersModeFollowsTheButton) {
    openTeam();
    // Emptied first, so that "equip" can only come from the press.
    scene::badgeChoose::state().parentFrom = "";
    team::onEquipCompose("releaseUp");
    EXPECT_EQ(scene::badgeChoose::state().parentFrom, "equip");
    // Only on release.
    restart();
    openTeam();
    team::onEquipCompose("pushDown");
    EXPECT_FALSE(team::state().slot.child);
    EXPECT_NE(scene::badgeChoose::state().parentFrom, "equip");
}

TEST_F(team2_menu, theOverviewButtonRightAfterTheEquipmentButtonOpensTheOverview) {
    openTeam();
    team::onEquipCompose("releaseUp");
    advance(1.0);
    ASSERT_TRUE(scene::badgeChoose::isOpen());
    EXPECT_EQ(scene::badgeChoose::state().chooseType, 2) << "equipment mode";
    // Null closes the hosted chooser and brings the menu back; the second press then starts from
    // the menu.
    team::createSubWidget(nullptr);
    advance(1.0);
    ASSERT_FALSE(scene::badgeChoose::isOpen());
    // The mode of the first visit must not stay behind: the same module opens with 3 now, not with
    // the 2 just seen.
    team::onBadgeList("releaseUp");
    advance(1.0);
    ASSERT_TRUE(scene::badgeChoose::isOpen());
    EXPECT_EQ(scene::badgeChoose::state().chooseType, 3) << "overview mode";
}

TEST_F(team2_menu, explorationOpensFromLevelTen) {
    // Level n from 100 × (n - 1) experience.
    Json levels = Json::array();
    // Level 9 begins at 800 and level 10 at 900, so the 899 and 900 used below stand directly on
    // either side of the limit.
    for (int lv = 1; lv <= 12; ++lv)
        levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}, {"active", 100}});
    tmpl::data::gametemplate::gameTemplate().add(
        support::tableFromObjects(tmpl::data::exp::schema(), levels));
    openTeam();
    info().setActiveExp(899);  // level 9
    team::onExplorer("releaseUp");
    EXPECT_FALSE(team::state().slot.child);
    const auto toast = scene::tips::shown();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, team::kExploreRefused);

    info().setActiveExp(900);  // level 10
    team::onExplorer("releaseUp");
    EXPECT_EQ(team::state().slot.child, team::widgetID("explore"));
}

TEST_F(team2_menu, aKeyTheTableLacksOpensNothing) {
    openTeam();
    EXPECT_FALSE(team::widgetID("badgeSell"));
    // The handler exists although the table has no module for its key; the null it gets must leave
    // the slot empty.
    team::onBadgeSell("releaseUp");
    EXPECT_FALSE(team::state().slot.child);
    for (const char* key : {"teamgroup", "teamgroup2", "badgeEquip", "badgeStreng",
                            "badgeEvolution", "badgeCreate", "badgeList2", "badgeChoose",
                            "roleUpgrade", "roleList", "explore", "adjutant", "equipSell"})
        EXPECT_TRUE(team::widgetID(key)) << key;
}

class team2_hosting : public TeamHub {};

TEST_F(team2_hosting, theHubLeavesFirstAndTheScreenComesOneFrameLater) {
    openTeam();
    Probe probe;
    team::createSubWidget(&probe.module);
    EXPECT_TRUE(hubLeaving());
    EXPECT_TRUE(probe.calls.empty()) << "nothing until the hub's exit has played";
    // A second request while the switch runs is ignored.
    team::createSubWidget(&scene::package::subWidget());
    // The slot holds the new module from the moment of the request, although its create has not
    // been called yet.
    EXPECT_EQ(team::state().slot.child, &probe.module);
    // Long enough for the hub's exit and the frame after it.
    advance(0.35);
    EXPECT_FALSE(Probe::hubShown());
    ASSERT_EQ(probe.calls, (std::vector<std::string>{"create", "onEnter"}));

    // The back key reaches the hosted screen now.
    scene::backList::goBackScene();
    EXPECT_EQ(probe.backs, 1);
}

TEST_F(team2_hosting, closingBringsTheHubBackBeforeTheScreenIsExited) {
    openTeam();
    Probe probe;
    // The info value is what turns the recorded "create" into "create+info".
    team::createSubWidget(&probe.module, std::any(7));
    advance(0.35);
    ASSERT_EQ(probe.calls, (std::vector<std::string>{"create+info", "onEnter"}));
    EXPECT_FALSE(Probe::hubShown());
    team::createSubWidget(nullptr);
    ASSERT_EQ(probe.calls.back(), "onExit");
    // The hub's wait begins here: 0.2 s later it is still hidden, and at 0.4 s, past the 0.3 s, it
    // shows.
    probe.finishExit();
    advance(0.2);
    EXPECT_FALSE(Probe::hubShown()) << "the hub waits 0.3 s";
    advance(0.2);
    EXPECT_TRUE(Probe::hubShown());
    EXPECT_EQ(probe.calls.back(), "onExit") << "exited only once the entrance has ended";
    advance(1.5);
    EXPECT_EQ(probe.calls.back(), "exit(hub shown)");
    EXPECT_FALSE(team::state().slot.child);
    // The probe's exit took its handler off the list and the hub adds none, so the list is empty
    // again.
    EXPECT_TRUE(scene::backList::_list().empty());
    team::createSubWidget(nullptr);  // with the menu showing: nothing
    EXPECT_FALSE(hubLeaving());
    advance(0.5);
    EXPECT_TRUE(Probe::hubShown());
}

TEST_F(team2_hosting, switchingScreensExitsTheOldBeforeTheNew) {
    openTeam();
    Probe first, second;
    team::createSubWidget(&first.module);
    advance(0.35);
    team::createSubWidget(&second.module);
    EXPECT_TRUE(second.calls.empty());
    // The old screen is exited within this call, and the hub stays hidden because another screen
    // follows instead of the menu.
    first.finishExit();
    EXPECT_EQ(first.calls.back(), "exit(hub hidden)");
    // The new screen needs about a frame, not the 0.3 s wait that a return to the menu has.
    advance(0.05);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"create", "onEnter"}));
}

TEST_F(team2_hosting, afterEnterRunsOnceAfterTheEntrance) {
    openTeam();
    int ran = 0;
    // Set while the menu is showing; opening the probe must not use it up, since it belongs to the
    // hub's next entrance.
    team::state().afterEnter = [&] { ++ran; };
    Probe probe;
    team::createSubWidget(&probe.module);
    advance(0.35);
    team::createSubWidget(nullptr);
    probe.finishExit();
    // Past the 0.3 s wait, so the hub's entrance has begun but not ended.
    advance(0.35);
    EXPECT_EQ(ran, 0) << "not before the entrance ends";
    advance(1.5);
    EXPECT_EQ(ran, 1);
    // A full second round without setting afterEnter again shows that it is dropped once it has
    // run.
    team::createSubWidget(&probe.module);
    advance(0.35);
    team::createSubWidget(nullptr);
    probe.finishExit();
    advance(2);
    EXPECT_EQ(ran, 1) << "once";
}

TEST_F(team2_hosting, leavingTheTabExitsTheHostedScreen) {
    openTeam();
    Probe probe;
    team::createSubWidget(&probe.module);
    advance(0.35);
    // The probe's exit animation is never finished here, so leaving the tab must call exit without
    // waiting for it.
    hub::createSubWidget(hub::widgetModule("shop"));
    advance(1.5);
    EXPECT_FALSE(team::isOpen());
    ASSERT_FALSE(probe.calls.empty());
    // Position 0 means that the text begins with "exit"; whether the hub still showed at that
    // moment is left open.
    EXPECT_EQ(probe.calls.back().rfind("exit", 0), 0u);
}

}  // namespace
