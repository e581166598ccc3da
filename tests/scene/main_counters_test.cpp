// The hub's counters and figures (arena points, lucky matches, level, stamina panel, the stamina
// notice) and the lower tab bar, on the live hub with small level, badge and growth tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/growUp.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "scene/alert.h"
#include "scene/club.h"
#include "scene/equipComposeList.h"
#include "scene/main.h"
#include "scene/sceneManager.h"
#include "scene/subScreenStub.h"
#include "hubFixture.h"
#include "support/pictures.h"
#include "support/table_rows.h"

namespace {

using namespace hubTest;

// ---- Arena points and lucky matches ---------------------------------------------------------

class main_counters : public HubCounters {};

// Each row starts the arena timer, runs just past its first tick and reads three results: the
// points, the age of the restore time and the number of PVP_CNT_CHANGE pushes. Whole hours turn
// into points up to five, and the restore time moves on with them.
TEST_F(main_counters, arenaPointsComeBackOneAnHourAndStopAtFive) {
    struct Case {
        const char* what;
        std::int64_t points;
        double restoreAgoHours;  // 0: no restore time yet
        std::int64_t points2;
        double restoreAfterHoursAgo;  // where the restore time stands after the tick
        int pushes;
    };
    // Traced for the third row: 1.5 h hold one whole hour, so 3 points become 4, and the restore
    // time moves forward an hour, leaving it 0.5 h old. In the last row 5 points stay 5 while
    // three hours pass, so the restore time catches up with the clock and nothing is pushed.
    const Case cases[] = {
        {"first tick", 2, 0, 5, 0, 1},
        {"2 h 30 min: three plus two", 3, 2.5, 5, 0, 1},
        {"1 h 30 min: the half hour carries over", 3, 1.5, 4, 0.5, 1},
        {"under an hour", 3, 0.9, 3, 0.9, 0},
        {"an hour ahead of the clock", 3, -1, 3, -1, 0},
        {"full keeps the restore time moving", 5, 3, 5, 0, 0},
    };
    for (const Case& c : cases) {
        restart();
        // The counter is taken again after each restart, so the expected pushes are those of this
        // row's single tick.
        int& pushes = counter("PVP_CNT_CHANGE");
        info().setPvpCnt(c.points);
        const std::int64_t start =
            c.restoreAgoHours == 0
                ? 0
                : nowMs() - static_cast<std::int64_t>(c.restoreAgoHours * kHourMs);
        // The tick runs 5 s after the timer starts.
        info().setPvpRestoreTime(start == 0 ? 0 : start + 5000);
        hub::initPvpCntTimer();
        // The first tick falls at 5 s and the next at 10 s, so 5.05 s covers exactly one.
        advance(5.05);
        EXPECT_EQ(info().pvpCnt(), c.points2) << c.what;
        // The tolerance of 0.001 h is 3.6 s. The 0.05 s past the tick fits in it, but the 5.05 s
        // since the row was set up would not, which is why the restore time above is shifted by
        // 5000 ms.
        EXPECT_NEAR(static_cast<double>(nowMs() - info().pvpRestoreTime()) / kHourMs,
                    c.restoreAfterHoursAgo, 0.001)
            << c.what;
        EXPECT_EQ(pushes, c.pushes) << c.what;
        // No hub is opened here whose exit would end the timer, so each row stops its own.
        hub::stopTimers();
    }
}

// Three ticks are checked, at 5, 10 and 15 s: the first refills because no refill is recorded, the
// second finds the same day and leaves the number alone, and the third finds a record from the day
// before.
TEST_F(main_counters, luckyMatchesRefillOnTheFirstTickOfEachLocalDay) {
    int& pushes = counter("LUCKY_TIME_CHANGE");
    info().setLuckyTime(2);
    hub::initLuckyTimer();
    hub::initLuckyTimer();  // a running timer is not started twice
    advance(5.05);
    EXPECT_EQ(info().luckyTime(), 5) << "none recorded yet";
    EXPECT_EQ(pushes, 1);
    // Taken back to 2 so that a refill and an untouched number can be told apart at the next tick.
    info().setLuckyTime(2);
    advance(5);
    EXPECT_EQ(info().luckyTime(), 2) << "the same day keeps what is left";
    // The last refill a second before today's midnight: the next tick is on a new day.
    const double midnight = core::timeToDayStart(core::getSyncedTime());
    // The day start is in seconds and the recorded refill in milliseconds, hence the factor of
    // 1000.
    info().setLastCleanLuckyTime(static_cast<std::int64_t>((midnight - 1) * 1000));
    advance(5);
    EXPECT_EQ(info().luckyTime(), 5);
    // Two pushes over three ticks: the tick that changed nothing reported nothing.
    EXPECT_EQ(pushes, 2);
}

TEST_F(main_counters, theHubRunsTheTimersFromCreateToExitAndTheExplorationTicksEachSecond) {
    int& ticks = counter("REFRESH_EXPLORE_INFO");
    openHub();
    // Ticks that fell while the hub was opening are left out by counting from here.
    const int before = ticks;
    advance(3);
    EXPECT_EQ(ticks - before, 3);
    scene::sceneManager::change(SceneType::black);
    // The change only begins the fade out; the hub's exit, which stops the timers, has run once
    // these 0.6 s are over.
    advance(0.6);
    const int after = ticks;
    advance(3);
    EXPECT_EQ(ticks, after) << "stopped with the hub";
}

// ---- Level and stamina ----------------------------------------------------------------------

class main_level : public HubCounters {};

// The share is the experience gained within the level over the level's span. Level 3 starts at
// 200, so 4767 gives (4767 - 200) / 10,000 = 45.67%, and 4770 gives 45.70%, written without its
// last zero. The bar itself takes the whole percent, cut off and not rounded: 45 in both rows.
TEST_F(main_level, theLevelBarShowsTheShareOfTheLevelInItsShortestForm) {
    struct Case {
        std::int64_t exp;
        const char* level;
        double bar;
        const char* share;
    };
    // Level 2 spans 100 experience, level 3 spans 10,000; the top level shows full.
    const Case cases[] = {
        {100, "Lv.2", 0, "0%"},      {150, "Lv.2", 50, "50%"},     {4767, "Lv.3", 45, "45.67%"},
        {4770, "Lv.3", 45, "45.7%"}, {10300, "Lv.4", 100, "100%"},
    };
    openHub();
    for (const Case& c : cases) {
        info().setActiveExp(c.exp);
        hub::onChangeActiveExp();
        EXPECT_EQ(top("top_panel/lv")->text(), c.level) << c.exp;
        EXPECT_DOUBLE_EQ(
            std::dynamic_pointer_cast<ui::LoadingBar>(top("top_panel/lv_bar_bg/lv_bar"))->percent(),
            c.bar)
            << c.exp;
        EXPECT_EQ(top("top_panel/lv_bar_bg/lv_per_label")->text(), c.share) << c.exp;
    }
}

// The hub compares the level worked out from the experience with the one in levelMemory. The first
// refresh only fills the memory, an equal level stays silent, and a higher one brings a single
// alert naming the level reached, however many levels were passed.
TEST_F(main_level, aLevelUpIsAnnouncedOnceAndNeverWhenTheHubIsBuilt) {
    info().setActiveExp(120);  // level 2
    openHub();
    EXPECT_FALSE(scene::alert::this_()) << "the first refresh after create announces nothing";
    logic::event::pushEvent("ACTIVE_EXP_CHANGE");
    EXPECT_FALSE(scene::alert::this_()) << "same level";
    info().setActiveExp(0);
    // The memory is set by hand to match the experience of 0, so that 250 counts as a rise from
    // level 1 to level 3.
    hub::state().levelMemory = 1;
    info().setActiveExp(250);  // two levels up
    logic::event::pushEvent("ACTIVE_EXP_CHANGE");
    ASSERT_TRUE(scene::alert::this_());
    EXPECT_EQ(scene::alert::widget().at("alert_bg/label")->obj->text(), "恭喜等级已提升至3级");
    EXPECT_EQ(hub::state().levelMemory, 3);
    int levelReports = 0;
    // The comparison adds 1 for a matching call and 0 otherwise. One report is expected for the
    // two levels gained.
    for (const auto& call : platform::host::bridgeCalls())
        levelReports += call.methodName == "umengUserLevel" && call.platform == "Android";
    EXPECT_EQ(levelReports, 1);
    scene::sceneManager::change(SceneType::black);
    advance(0.6);
    // Leaving the hub clears the memory, so the next visit does not compare its level with the one
    // remembered here.
    EXPECT_EQ(hub::state().levelMemory, 0);
}

class main_stamina : public HubCounters {};

// The current figure is drawn at size 24 with two digits and at 18 with three, while the cap keeps
// size 15. The cap is 100 in these tables, so the bar's percent equals the stamina itself.
TEST_F(main_stamina, thePanelSizesItsFiguresByTheirDigits) {
    struct Case {
        std::int64_t active;
        double nowSize;
        double totalSize;
        double bar;
    };
    // 99 and 100 lie on either side of the change in digits. The row with 40 has to stay last,
    // because the check made in the arena's mode below expects that figure still on the panel.
    const Case cases[] = {{99, 24, 15, 99}, {100, 18, 15, 100}, {40, 24, 15, 40}};
    openHub();
    for (const Case& c : cases) {
        info().setActive(c.active);
        hub::refreshProgress();
        EXPECT_EQ(bottom("bottom_panel/activeBg/lb_nowActive")->text(), std::to_string(c.active));
        EXPECT_EQ(bottom("bottom_panel/activeBg/lb_totalActive")->text(), "/100");
        EXPECT_DOUBLE_EQ(
            std::dynamic_pointer_cast<ui::Label>(bottom("bottom_panel/activeBg/lb_nowActive"))
                ->fontSize(),
            c.nowSize);
        EXPECT_DOUBLE_EQ(
            std::dynamic_pointer_cast<ui::Label>(bottom("bottom_panel/activeBg/lb_totalActive"))
                ->fontSize(),
            c.totalSize);
        EXPECT_DOUBLE_EQ(
            std::dynamic_pointer_cast<ui::LoadingBar>(bottom("bottom_panel/activeBg/progressBar"))
                ->percent(),
            c.bar);
    }
    // The arena's mode changes nothing on screen; back to 1 the panel follows again.
    hub::changeProgressType(2);
    info().setActive(7);
    // The stamina is already 7 when the arena's event arrives, so a panel that still followed
    // would show it; 40 proves that mode 2 leaves the label alone.
    logic::event::pushEvent("PVP_CNT_CHANGE");
    EXPECT_EQ(bottom("bottom_panel/activeBg/lb_nowActive")->text(), "40");
    // Going back to type 1 refreshes the panel by itself; no refresh is called before the 7 is
    // read.
    hub::changeProgressType(1);
    EXPECT_EQ(bottom("bottom_panel/activeBg/lb_nowActive")->text(), "7");
    logic::event::pushEvent("ACTIVE_TIME_CHANGE", {"04:59"});
    EXPECT_EQ(bottom("bottom_panel/activeBg/lb_time")->text(), "04:59");
    // Puts the level bar at Lv.3 with 45.67%, so that the saved picture shows it partly filled
    // beside the stamina panel.
    info().setActiveExp(4767);
    hub::onChangeActiveExp();
    support::savePicture(*scene::sceneManager::scene(), "levelAndStamina");
}

// The delay is the number of missing steps, rounded up, times 600 s, less the time since the last
// step and not below zero. With 40 of 100 points, 60 / 5 = 12 steps give 7200 s; after 100 s of
// waiting 7100 remain. With 99 points and 900 s waited, 600 - 900 is negative and becomes 0.
TEST_F(main_stamina, theFullStaminaNoticeIsDueWhenTheTickerFillsIt) {
    openHub();
    struct Case {
        std::int64_t active;
        double sinceStep;  // seconds since the ticker's last refill step
        const char* expected;
    };
    const Case cases[] = {
        {40, 0, "7200"},    // twelve steps of 5 points, 600 s each
        {40, 100, "7100"},  // the next step is 100 s nearer
        {99, 0, "600"},     // one point missing is one step
        {99, 900, "0"},     // a step overdue is due at once
    };
    for (const Case& c : cases) {
        // Emptied for each row, so that a notice sent by an earlier row cannot be taken for this
        // one's.
        platform::host::resetBridges();
        info().setActive(c.active);
        // The last step is set back from the present clock, in milliseconds, so the row's seconds
        // are the waiting time the hub sees.
        info().setLastActiveRecover(nowMs() - static_cast<std::int64_t>(c.sinceStep * 1000));
        hub::onChangeActive();
        // The loop checks nothing if no notice was sent, so the flag is what makes a missing call
        // fail.
        bool found = false;
        for (const auto& call : platform::host::bridgeCalls()) {
            if (call.methodName != "createPush") continue;
            found = true;
            EXPECT_EQ(call.args,
                      Json::array({"1", c.expected, "活力满啦，一起来跟女神玩游戏呦，亲～"}))
                << c.active << " " << c.sinceStep;
        }
        EXPECT_TRUE(found) << c.active;
    }
    // Full: the notice is dropped on either phone.
    for (const char* phone : {"Android", "IOS"}) {
        platform::host::setPlatformName(phone);
        platform::host::resetBridges();
        info().setActive(100);
        hub::onChangeActive();
        const std::vector<std::string> methods = bridgeMethods();
        // Compared as std::string, because == between two char pointers would compare addresses
        // and not letters.
        const char* drop = std::string(phone) == "IOS" ? "delPush" : "clearPush";
        EXPECT_NE(std::find(methods.begin(), methods.end(), drop), methods.end()) << phone;
        for (const char* create : {"createPush", "creatPush"})
            EXPECT_EQ(std::find(methods.begin(), methods.end(), create), methods.end()) << phone;
    }
}

// The cap comes from the level's table row. When that row cannot be found, the refresh prints a
// line and returns before writing, so the labels keep their last figures.
TEST_F(main_stamina, aLevelWithoutItsRowLeavesThePanelAsItWas) {
    openHub();
    info().setActive(50);
    // Puts a known 50 on the label while the level table is still there; the failing refresh below
    // must leave it standing.
    hub::refreshProgress();
    tmpl::data::gametemplate::Registry withoutLevels;  // (an empty one would load the real files)
    withoutLevels.add(support::tableFromObjects(tmpl::data::badge::schema(), Json::array()));
    tmpl::data::gametemplate::adopt(std::move(withoutLevels));
    info().setActive(60);
    platform::engine::CapturedLines printed;
    hub::refreshProgress();
    EXPECT_EQ(bottom("bottom_panel/activeBg/lb_nowActive")->text(), "50");
    EXPECT_TRUE(printed.contains("no stamina cap")) << printed.joined();
    // Not live: nothing is touched and nothing breaks.
    scene::sceneManager::change(SceneType::black);
    // Once the hub has left, its labels are gone. Both calls have to return without reaching for
    // them.
    advance(0.6);
    hub::refreshProgress();
    hub::timeStringChange("00:01");
}

}  // namespace

// ---- The lower tab bar ------------------------------------------------------------------------

class main_badgeTab : public HubCounters {
protected:
    ui::WidgetPtr button(const std::string& name) {
        return std::dynamic_pointer_cast<ui::Widget>(barTree()->childByName("btn_" + name));
    }
    // The bar's layout "bottom", wherever it stands in the hub's root.
    static std::shared_ptr<platform::engine::Node> find(const platform::engine::NodePtr& node,
                                                        const std::string& name) {
        // Searches depth first, starting with the node itself, and returns the first match, or
        // null if the whole tree holds none.
        if (node->name() == name) return node;
        for (const auto& child : node->children()) {
            if (auto found = find(child, name)) return found;
        }
        return nullptr;
    }
    // The result of the search is used unchecked, so this and the helpers built on it need an open
    // hub whose bar is still in the tree.
    std::shared_ptr<platform::engine::Node> barTree() {
        return find(hub::state().this_, "badge_bottom")->childByName("bottom");
    }
    std::shared_ptr<platform::engine::Node> barLayout() {
        // The node that slides is the parent of "bottom", so positions are read from it. parent()
        // gives a plain pointer, which is turned back into a shared one here.
        return barTree()->parent()->shared_from_this();
    }
    // Names come out in the fixed order of this list and not in the order of focusing, so the
    // tests can compare whole lists. More than one name would mean that an old focus was not taken
    // away.
    std::vector<std::string> focused() {
        std::vector<std::string> out;
        for (const char* name :
             {"streng", "upgrade", "list", "stoneCompose", "equipCompose", "showList", "myShow"}) {
            if (button(name)->isFocused()) out.push_back(name);
        }
        return out;
    }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const char* name :
             {"streng", "upgrade", "list", "stoneCompose", "equipCompose", "showList", "myShow"}) {
            if (button(name)->isVisible()) out.push_back(name);
        }
        return out;
    }
    // Writes the badge under its id; a second call with the same id replaces the first.
    void own(std::int64_t id, std::int64_t tid, std::int64_t limitBreak = 0) {
        data().BadgeList[id] =
            Json{{"id", id}, {"tid", tid}, {"exp", 0}, {"limitBreak", limitBreak}};
    }
    using Names = std::vector<std::string>;
};

// An evolution counts once for each badge that has its materials among the other owned badges: two
// of template 10 serve each other and give 2. Template 20 takes two of template 30, so only the
// row holding both gives 1. For limit breaks, the group of 50 and 51 counts once while both are
// below 5.
TEST_F(main_badgeTab, evolutionsAndBreakableGroupsAreCountedFromTheOwnedBadges) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::int64_t>> badges;  // {id, tid, limitBreak}
        int evolutions;
        int groups;
        std::set<std::int64_t> evolvable;
    };
    const Case cases[] = {
        {"one of a kind that needs one more of its own", {{1, 10, 0}}, 0, 0, {}},
        {"two of it: each can evolve with the other", {{1, 10, 0}, {2, 10, 0}}, 2, 0, {1, 2}},
        {"two materials of another kind needed, one held", {{1, 20, 0}, {2, 30, 0}}, 0, 0, {}},
        {"both materials held", {{1, 20, 0}, {2, 30, 0}, {3, 30, 0}}, 1, 0, {1}},
        {"no evolved form, whatever its level", {{1, 40, 0}, {2, 40, 0}}, 0, 0, {}},
        {"two of a team group make one breakable group", {{1, 50, 0}, {2, 51, 4}}, 0, 1, {}},
        {"a fully broken badge does not count", {{1, 50, 0}, {2, 51, 5}}, 0, 0, {}},
        {"a badge without a template row", {{1, 99, 0}, {2, 10, 0}}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // The list is emptied first, or the badges of earlier rows would serve as materials in
        // this one.
        data().BadgeList.clear();
        for (const auto& b : c.badges) own(b[0], b[1], b[2]);
        openHub();
        const hub::BadgeStateCounts counts = hub::refreshBadgeStateNum();
        EXPECT_EQ(counts.evolutions, c.evolutions) << c.what;
        EXPECT_EQ(counts.limitBreakGroups, c.groups) << c.what;
        // The set may be absent, so it is asserted before it is dereferenced.
        ASSERT_TRUE(data().evoEnableHash) << c.what;
        EXPECT_EQ(*data().evoEnableHash, c.evolvable) << c.what;
        // The count's mark on a tab follows the number: shown above zero, hidden at zero.
        EXPECT_EQ(button("upgrade")->childByName("num_bg")->isVisible(), c.evolutions > 0)
            << c.what;
        EXPECT_EQ(button("list")->childByName("num_bg")->isVisible(), c.groups > 0) << c.what;
    }
}

TEST_F(main_badgeTab, hidingPutsTheFocusBackByTheTypeLastShownUnlessAFlagIsGiven) {
    openHub();
    advance(0.4);
    EXPECT_EQ(focused(), Names{"streng"}) << "built focused on the first tab";
    hub::showBadgePanel(1);
    hub::changeBadgeButton("list");
    // With the flag, the end of the hide leaves the focus on "list"; the call without it below
    // goes back to the first tab of type 1.
    hub::hideBadgePanel(true);
    advance(0.4);
    EXPECT_EQ(focused(), Names{"list"});
    EXPECT_EQ(shown(), (Names{"streng", "upgrade", "list"}));
    hub::showBadgePanel(1);
    hub::hideBadgePanel();
    advance(0.4);
    EXPECT_EQ(focused(), Names{"streng"});

    hub::showBadgePanel(3);
    EXPECT_EQ(shown(), (Names{"showList", "myShow"}));
    // The focus here belongs to a button that is hidden now. Showing type 3 changes which buttons
    // are visible and leaves the focus flags alone.
    EXPECT_EQ(focused(), Names{"streng"}) << "the directory sets its own focus";
    hub::changeBadgeVisible(0);
    EXPECT_TRUE(shown().empty());
    // Type 0 had hidden all seven buttons without changing the stored type, so the end of this
    // hide can bring back the two of type 3 and focus the first of them.
    hub::hideBadgePanel();
    advance(0.4);
    EXPECT_EQ(shown(), (Names{"showList", "myShow"}));
    EXPECT_EQ(focused(), Names{"showList"});
    EXPECT_EQ(hub::state().badgeType, 3);
}

// A hide slides the bar away over time and a show brings it back. When the show comes 0.1 s into
// the slide, the later request must win and the bar must end at its rest.
TEST_F(main_badgeTab, aShowDuringARunningHideEndsShown) {
    openHub();
    advance(0.4);
    const double rest = 0;
    EXPECT_LT(barLayout()->position().y, rest - 200) << "slid away at create";
    hub::showBadgePanel(1);
    advance(0.4);
    EXPECT_DOUBLE_EQ(barLayout()->position().y, rest);
    hub::hideBadgePanel();
    advance(0.1);
    hub::showBadgePanel(1);
    advance(0.4);
    EXPECT_DOUBLE_EQ(barLayout()->position().y, rest);
    EXPECT_EQ(focused(), Names{"streng"}) << "the hide's end still ran";
}

TEST_F(main_badgeTab, theTabsRunTheirActions) {
    openHub();
    std::vector<std::string> ran;
    int& evolutionTab = counter("CLICK_OPEN_FUNCTION_701");
    // The third action is left empty on purpose, so the tap on "list" has to move the focus
    // without calling anything.
    hub::showBadgePanel(
        1, [&] { ran.push_back("streng"); }, [&] { ran.push_back("upgrade"); }, {});
    advance(0.4);
    // "streng" comes last because it is focused when the bar is shown; tapped after the others, it
    // has to win the focus back.
    for (const char* name : {"upgrade", "list", "streng"}) {
        ASSERT_TRUE(ui::testing::tap(*button(name))) << name;
        EXPECT_EQ(focused(), Names{name});
    }
    EXPECT_EQ(ran, (Names{"upgrade", "streng"})) << "an absent action is skipped";
    EXPECT_EQ(evolutionTab, 1);

    hub::showBadgePanel(2);
    EXPECT_EQ(focused(), Names{"equipCompose"});
    ASSERT_TRUE(ui::testing::tap(*button("stoneCompose")));
    EXPECT_EQ(scene::subScreenStub::log("scene/stoneComposeList").calls.front(), "create");
    hub::showBadgePanel(2);
    ASSERT_TRUE(ui::testing::tap(*button("equipCompose")));
    EXPECT_TRUE(scene::equipComposeList::isOpen());
    EXPECT_EQ(hub::state().subWidget, &scene::equipComposeList::subWidget());

    // The club is built directly, without going through the hub, so that the two directory tabs
    // have a page to switch: "myShow" leads to page 2 and "showList" to page 1.
    scene::club::subWidget().create(scene::sceneManager::scene(), {}, {});
    hub::showBadgePanel(3);
    ASSERT_TRUE(ui::testing::tap(*button("myShow")));
    EXPECT_EQ(scene::club::state().currentPage, 2);
    ASSERT_TRUE(ui::testing::tap(*button("showList")));
    EXPECT_EQ(scene::club::state().currentPage, 1);
    EXPECT_EQ(focused(), Names{"showList"});
}

TEST_F(main_badgeTab, aBarWhoseSceneRemovedItIsLeftAlone) {
    // Two of template 10 give two evolutions and the pair 50 and 51 gives one group, so both marks
    // are lit in the saved picture.
    own(1, 10);
    own(2, 10);
    own(3, 50);
    own(4, 51);
    openHub();
    hub::showBadgePanel(1);
    advance(0.4);
    hub::refreshBadgeStateNum();
    support::savePicture(*scene::sceneManager::scene(), "badgeTab");
    scene::sceneManager::change(SceneType::black);
    advance(0.6);
    // Asks for type 3 after the bar has gone; the stored type stays at the 1 given while it was
    // live.
    hub::showBadgePanel(3);
    hub::hideBadgePanel();
    hub::changeBadgeButton("myShow");
    hub::changeBadgeVisible(2);
    EXPECT_EQ(hub::refreshBadgeStateNum().evolutions, 2) << "the counts are still worked out";
    EXPECT_EQ(hub::state().badgeType, 1) << "a bar that has gone takes no type";
    hub::removeBadgeTab();
}
