// The older team hub: its column and side buttons, what each opens (and with which arguments),
// hosting and taking back, a key it does not know, the one-shot afterEnter and the exploration's
// level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oldTeamFixture.h"
#include "platform/engine/touch.h"
#include "scene/adjutant_select.h"
#include "scene/badgeChoose.h"
#include "scene/badgeStreng.h"
#include "scene/equipComposeList.h"
#include "scene/equipSell.h"
#include "scene/explore.h"
#include "scene/subScreenStub.h"
#include "scene/team.h"
#include "support/pictures.h"

namespace {

using namespace oldTeamTest;
namespace team = scene::team;
using scene::sceneManager::SubWidgetModule;

// A hosted screen that records its hooks and the number of creation arguments; its exit
// animation ends at once.
struct Probe {
    // The functions capture this, so a Probe must stay where it was made for as long as the hub
    // may call them. Tests keep it as a local and pass the address of its module.
    SubWidgetModule module;
    std::vector<std::string> calls;
    Probe() {
        module.create = [this](const NodePtr&, const std::any&, const std::vector<std::any>& args) {
            // Counts the arguments beyond the parent and the host: a plain hosting gives
            // "create/0", one extra value gives "create/1". The null node returned means that the
            // probe hands the hub nothing to show.
            calls.push_back("create/" + std::to_string(args.size()));
            return NodePtr();
        };
        module.onEnter = [this](std::function<void()> func) {
            calls.push_back("onEnter");
            // Running the continuation at once lets the hub go on without waiting for an
            // animation. Calling an empty std::function would throw, hence the check.
            if (func) func();
        };
        module.onExit = [this](std::function<void()> func) {
            calls.push_back("onExit");
            if (func) func();
        };
        module.exit = [this] {
            // Records whether the hub was showing at the moment of the exit, which tells a return
            // to the hub from a switch to another screen.
            calls.push_back(std::string("exit") + (hubShown() ? "(hub shown)" : "(hub hidden)"));
        };
    }
    // A test's locals are destroyed before TearDown() calls team::exit(). A probe still hosted
    // therefore takes its pointer out of the hub here; otherwise that exit would call into a
    // destroyed object.
    ~Probe() {
        if (team::state().slot.child == &module) team::state().slot.child = nullptr;
    }
    static bool hubShown() { return team::state().this_ && team::state().this_->isVisible(); }
};

// The hub is opened in SetUp() and given a second to enter, so each test starts with it showing
// and nothing hosted.
class OldHub : public OldTeamFixture {
protected:
    void SetUp() override {
        OldTeamFixture::SetUp();
        openOld();
    }
    void TearDown() override {
        team::exit();
        OldTeamFixture::TearDown();
    }
    void openOld() {
        team::create(parent());
        ASSERT_TRUE(team::isOpen());
        team::onEnter();
        advance(1);
    }
    static ui::WidgetPtr button(std::size_t n) { return team::state().btnList.at(n - 1).obj; }
    static ui::WidgetPtr at(const std::string& path) { return team::state().widget.at(path)->obj; }
};

using teamOld_column = OldHub;
using teamOld_host = OldHub;

TEST_F(teamOld_column, sevenButtonsWithTheirPicturesHiddenNamesAndDrawingOrders) {
    const auto& list = team::state().btnList;
    ASSERT_EQ(list.size(), 7u);
    const char* names[] = {"队伍编辑", "战宠培养", "使者培养",  "出售魔魂",
                           "出售装备", "装备合成", "魔魂石合成"};
    const int orders[] = {5, 3, 1, 1, 1, 1, 1};
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(list[i].label->text(), names[i]);
        EXPECT_FALSE(list[i].label->isVisible());
        EXPECT_EQ(list[i].image->texture(), i == 0   ? "text/text001.png"
                                            : i == 1 ? "text/text004.png"
                                                     : "text/text003.png");
        EXPECT_EQ(list[i].obj->localZOrder(), orders[i]);
        EXPECT_TRUE(list[i].id.empty()) << "no step name has an id";
        EXPECT_TRUE(list[i].obj->isVisible());
    }
    EXPECT_FALSE(at("scroll/btn_tmp")->isVisible());
    EXPECT_TRUE(scene::backList::_list().empty()) << "with the hub showing the key leaves the app";
    support::savePicture(*scene::sceneManager::scene(), "hub");
}

TEST_F(teamOld_column, eachPressPushesNoUnnamedStepAndOpensItsScreen) {
    struct Case {
        std::size_t button;
        // A function and not a stored pointer, so that the module is asked for after restart() in
        // each case.
        SubWidgetModule* (*opened)();
        int args;  // creation arguments after the parent and the host
    };
    const Case cases[] = {
        {1, [] { return &scene::subScreenStub::module("scene/teamGroup2"); }, 0},
        {2, [] { return &scene::badgeStreng::subWidget(); }, 0},
        {3, [] { return &scene::adjutant_select::subWidget(); }, 0},
        {4, [] { return &scene::equipSell::subWidget(); }, 1},
        {5, [] { return &scene::equipSell::subWidget(); }, 1},
        {6, [] { return &scene::equipComposeList::subWidget(); }, 0},
        {7, [] { return &scene::subScreenStub::module("scene/stoneComposeList"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        restart();
        int& unnamed = counter("CLICK_OPEN_FUNCTION_");
        int& zero = counter("CLICK_OPEN_FUNCTION_0");
        SubWidgetModule* target = c.opened();
        std::vector<std::size_t> argCounts;
        const auto create = target->create;
        // Wraps the screen's own create: notes the number of arguments, then passes the call on so
        // that the screen is really built. argCounts is captured by reference and lives for one
        // case only, so the screen's own function is put back before the case ends.
        target->create = [&argCounts, create](const NodePtr& parent, const std::any& host,
                                              const std::vector<std::any>& args) {
            argCounts.push_back(args.size());
            return create ? create(parent, host, args) : NodePtr();
        };
        // The lower buttons stand below the view until it scrolls: the press goes to the button.
        ui::testing::fire(*button(c.button), ui::TouchEvent::releaseUp);
        advance(1);
        EXPECT_EQ(team::state().slot.child, target);
        EXPECT_EQ(argCounts, std::vector<std::size_t>{std::size_t(c.args)});
        EXPECT_EQ(unnamed + zero, 0);
        target->create = create;
        team::exit();
    }
}

TEST_F(teamOld_column, theSaleButtonHostsTheSaleScreenWithTwoArgumentsAndTheStoneSaleWithItsView) {
    std::vector<std::vector<std::any>> made;
    auto& sale = scene::equipSell::subWidget();
    const auto create = sale.create;
    // Keeps the arguments themselves, one vector for each opening, and still builds the screen.
    // create must be put back before made goes out of scope.
    sale.create = [&](const NodePtr& parent, const std::any& host,
                      const std::vector<std::any>& args) {
        made.push_back(args);
        return create(parent, host, args);
    };
    ASSERT_TRUE(ui::testing::tap(*at("btn1")));
    advance(1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].empty()) << "the parent and the host only";
    team::createSubWidget(nullptr);
    advance(1);
    ui::testing::fire(*button(4), ui::TouchEvent::releaseUp);
    advance(1);
    ASSERT_EQ(made.size(), 2u);
    ASSERT_EQ(made[1].size(), 1u);
    // any_cast needs the exact type held: an int passes, while a std::int64_t of the same value
    // would throw.
    EXPECT_EQ(std::any_cast<int>(made[1][0]), 1);
    sale.create = create;
}

TEST_F(teamOld_column, theOverviewButtonOpensThePickerWithNoModeSet) {
    // Both fields get values as if left over from another use, so the checks below pass only if
    // the opening itself clears them.
    scene::badgeChoose::state().parentFrom = "equip";
    scene::badgeChoose::state().canDown = true;
    ASSERT_TRUE(ui::testing::tap(*at("btn2")));
    EXPECT_EQ(team::state().slot.child, &scene::badgeChoose::subWidget());
    EXPECT_EQ(scene::badgeChoose::state().parentFrom, "");
    EXPECT_FALSE(scene::badgeChoose::state().canDown);
}

TEST_F(teamOld_host, aKeyTheTableLacksReturnsToTheHubOnlyWhileAScreenIsHosted) {
    Probe probe;
    // A null module and a key that the table lacks ask for the same thing, a return to the hub.
    // With nothing hosted there is nothing to return from, and the hub just stays.
    team::createSubWidget(nullptr);  // none hosted: nothing
    advance(1);
    EXPECT_TRUE(Probe::hubShown());
    EXPECT_EQ(team::state().slot.child, nullptr);
    team::createSubWidget(team::widgetID("Main"));
    advance(1);
    EXPECT_TRUE(Probe::hubShown());
    team::createSubWidget(&probe.module);
    advance(1);
    EXPECT_FALSE(Probe::hubShown());
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"create/0", "onEnter"}));
    // The same key now has a screen to close: 0.2 s later the hub is still hidden, and by 1.2 s it
    // is back with no child.
    team::createSubWidget(team::widgetID("Main"));
    advance(0.2);
    EXPECT_FALSE(Probe::hubShown()) << "the hub comes back 0.3 s after the screen's exit";
    advance(1);
    EXPECT_TRUE(Probe::hubShown());
    EXPECT_EQ(team::state().slot.child, nullptr);
    EXPECT_EQ(probe.calls.back(), "exit(hub shown)") << "exited once the hub has entered";
}

TEST_F(teamOld_host, switchingBetweenHostedScreensExitsTheFirstBeforeTheSecondIsBuilt) {
    Probe first, second;
    team::createSubWidget(&first.module);
    advance(1);
    // The extra value travels through the hub into create, hence "create/1" for the second probe.
    // The first one exits with the hub still hidden, as a switch does not bring the hub back
    // first.
    team::createSubWidget(&second.module, std::any(7));
    advance(1);
    EXPECT_EQ(first.calls,
              (std::vector<std::string>{"create/0", "onEnter", "onExit", "exit(hub hidden)"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"create/1", "onEnter"}));
    team::exit();
    EXPECT_EQ(second.calls.back(), "exit(hub hidden)") << "the hub's exit closes the hosted one";
}

TEST_F(teamOld_host, afterLeavingAndComingBackEveryPartStandsAtRest) {
    const auto place = [](const ui::WidgetPtr& w) { return ui::testing::centreOf(*w); };
    std::vector<ui::WidgetPtr> parts;
    for (std::size_t n = 1; n <= 7; ++n) parts.push_back(button(n));
    for (const char* path : {"btn1", "btn2", "bg", "top_bar"}) parts.push_back(at(path));
    // The reference positions are read after the hub's first entrance has ended, so they are the
    // places of rest. The later comparison leaves half a unit for rounding in the moves.
    std::vector<platform::engine::Vec2> rest;
    for (const auto& part : parts) rest.push_back(place(part));
    Probe probe;
    team::createSubWidget(&probe.module);
    advance(1);
    team::createSubWidget(nullptr);
    advance(2);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_NEAR(place(parts[i]).x, rest[i].x, 0.5) << i;
        EXPECT_NEAR(place(parts[i]).y, rest[i].y, 0.5) << i;
    }
}

TEST_F(teamOld_host, afterEnterRunsAfterTheNextEntranceOnly) {
    Probe probe;
    int runs = 0;
    // Set while the hub already stands, so it waits for the next entrance: hosting a screen leaves
    // runs at 0, the first return makes it 1, and the second return leaves it there.
    team::state().afterEnter = [&runs] { ++runs; };
    team::createSubWidget(&probe.module);
    advance(1);
    EXPECT_EQ(runs, 0);
    team::createSubWidget(nullptr);
    advance(1.5);
    EXPECT_EQ(runs, 1);
    team::createSubWidget(&probe.module);
    advance(1);
    team::createSubWidget(nullptr);
    advance(1.5);
    EXPECT_EQ(runs, 1);
}

TEST_F(teamOld_host, explorationOpensFromLevelTen) {
    const auto* level10 = gd::row("exp", 10);
    ASSERT_NE(level10, nullptr);
    // The experience at which level 10 begins. If it were 500, 499 would be refused and 500 let
    // in, so the two tries stand on either side of the limit.
    const std::int64_t need = level10->integer("exp");
    info().setActiveExp(need - 1);
    team::onExplorer("releaseUp");
    advance(1);
    EXPECT_EQ(boxText(), team::kExploreRefused);
    EXPECT_EQ(team::state().slot.child, nullptr);
    // The refusal is closed here, so the empty boxText() at the end shows that the second try
    // raised no box.
    scene::alert::exit();
    info().setActiveExp(need);
    team::onExplorer("releaseUp");
    advance(1);
    EXPECT_EQ(team::state().slot.child, &scene::explore::subWidget());
    EXPECT_EQ(boxText(), "");
}

}  // namespace
