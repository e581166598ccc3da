#include "scene/main.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/globals.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/layoutAnimation.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/announce.h"
#include "scene/arena.h"
#include "scene/arenaResult.h"
#include "scene/battlequest.h"
#include "scene/bigCity.h"
#include "scene/club.h"
#include "scene/coupePveConfirm.h"
#include "scene/homepage2.h"
#include "scene/mainIcon.h"
#include "scene/playerInfo.h"
#include "scene/presentEffect.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "scene/subScreenStub.h"
#include "sceneManagerFixture.h"
#include "support/pictures.h"
#include "support/room_state.h"
#include "support/table_rows.h"

namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace hub = scene::main;
namespace ui = platform::engine::ui;
namespace event = logic::event;
using platform::engine::CapturedLines;

namespace {

// The lambdas handed out by child and watchClicks write into this fixture's own members, so what
// they record lasts as long as the test and no longer.
class HubFixture : public support::SceneFixture {
protected:
    // The hub switched to and faded in, with the first sub-screen nextSubWidget names.
    void openHub(std::optional<int> next = std::nullopt) {
        // The request itself sets nextSubWidget, so a test's own value has to be written after it
        // and before the fade in ends, when the first sub-screen is opened from it.
        sceneManager::change(SceneType::mainScene);
        if (next) hub::state().nextSubWidget = *next;
        advance(0.6);
    }
    // A sub-screen that builds one node into its parent and records its calls as "tag.call".
    sceneManager::SubWidgetModule child(const std::string& tag) {
        // The module is returned by value and the hub keeps a pointer to it, so the test must hold
        // it in a variable that stays alive while the hub shows it.
        sceneManager::SubWidgetModule m;
        m.create = [this, tag](const sceneManager::NodePtr& parent, const std::any& parentModule,
                               const std::vector<std::any>&) {
            calls.push_back(tag + ".create");
            parents.push_back(parent);
            // The cast throws if the hub passes anything but a SceneModule pointer, so a wrong
            // argument fails the test at this point.
            hosts.push_back(std::any_cast<sceneManager::SceneModule*>(parentModule));
            const sceneManager::NodePtr root = platform::engine::Node::create();
            parent->addChild(root);
            // The returned node becomes the module's this_, which the switching test reads to find
            // where the sub-screen was placed.
            return root;
        };
        m.onEnter = [this, tag](const std::function<void()>&) {
            calls.push_back(tag + ".onEnter");
        };
        m.exit = [this, tag] { calls.push_back(tag + ".exit"); };
        return m;
    }
    // Records the click events of the steps, in the order they are pushed.
    void watchClicks(std::initializer_list<int> steps) {
        for (int step : steps) {
            // The step is captured by value, so each listener records its own number after the
            // loop has moved on.
            event::listen("CLICK_OPEN_FUNCTION_" + std::to_string(step),
                          [this, step](const std::vector<Json>&) { clicks.push_back(step); });
        }
    }
    // Looks the widget up in the hub's present state, so it can be used only while the hub is
    // built.
    ui::WidgetPtr bottom(const std::string& path) {
        return hub::state().bottomWidget.at(path)->obj;
    }
    ui::WidgetPtr tabButton(const std::string& name) {
        return hub::state().tabWidget.at("container/" + name)->obj;
    }
    std::string nextTabPicture() {
        return bottom("bottom_panel/activeBg/img_move")->texture();
    }
    // Where the tab strip and the top bar stand: at their resting places, or risen off the
    // screen as their hiding leaves them.
    enum class Place { rest, risen, between };
    // Compares exactly: a bar at its rest, or 800 above it, has finished its slide, and every
    // other position counts as between. With a rest at y = 100, 900 reads as risen and 500 as
    // between. A shift in x is between at any height.
    static Place placeOf(const ui::WidgetPtr& bar, platform::engine::Vec2 rest) {
        const platform::engine::Vec2 at = bar->position();
        if (at.x != rest.x) return Place::between;
        if (at.y == rest.y) return Place::rest;
        return at.y == rest.y + 800 ? Place::risen : Place::between;
    }
    static Place strip() { return placeOf(hub::state().tabWidget.obj, hub::state().tabRest); }
    static Place topBar() { return placeOf(hub::state().topWidget.obj, hub::state().topRest); }
    // Both bars back at rest, their slides ended.
    void barsAtRest() {
        hub::showTopPanel();
        hub::showTabPanel();
        advance(0.4);
        ASSERT_EQ(strip(), Place::rest);
        ASSERT_EQ(topBar(), Place::rest);
    }
    std::vector<sceneManager::NodePtr> parents;
    std::vector<sceneManager::SceneModule*> hosts;
    std::vector<int> clicks;
};

// ---- Switching sub-screens ---------------------------------------------------------------------

class main_subWidget : public HubFixture {};

// Three switches in a row show the order: the old sub-screen exits before the new one is created,
// then the callback runs, and an entrance comes last if there is one.
TEST_F(main_subWidget, oldExitsThenCreateCallbackAndEntranceUnlessNoEffectIsGiven) {
    openHub(2);  // an empty middle to start from
    sceneManager::SubWidgetModule first = child("first");
    sceneManager::SubWidgetModule second = child("second");
    sceneManager::SubWidgetModule third = child("third");
    hub::createSubWidget(&first);
    hub::createSubWidget(&second, false, [this] { calls.push_back("callback"); });
    hub::createSubWidget(&third, true);
    // An onEnter is recorded only for "first", which is opened without a second argument. "second"
    // is given false and "third" true, and neither of them has one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.create", "first.onEnter", "first.exit",
                                               "second.create", "callback", "second.exit",
                                               "third.create"}));
    EXPECT_EQ(parents.at(1), sceneManager::runningRoot());
    EXPECT_EQ(hosts.at(1), sceneManager::Scene(SceneType::mainScene));
    EXPECT_EQ(third.this_->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(hub::state().subWidget, &third);
    hub::createSubWidget(nullptr);  // the records are this test's own
}

// Passing no module closes what is open and stops there: the tab number, the strip and the
// next-tab picture stay as the home page left them.
TEST_F(main_subWidget, withoutAModuleTheMiddleEmptiesAndTabAndStripStay) {
    openHub();  // the home page: tab 1, strip in
    ASSERT_EQ(hub::state().subWidget, &scene::homepage2::subWidget());
    barsAtRest();
    hub::createSubWidget(nullptr);
    hub::createSubWidget(nullptr);  // nothing left to exit
    EXPECT_FALSE(scene::homepage2::isOpen());
    EXPECT_FALSE(hub::state().subWidget);
    EXPECT_EQ(hub::state().nowTab, 1);
    EXPECT_TRUE(tabButton("btn_home")->isTouchEnabled()) << "the strip was not hidden";
    // The touches would go at once if the strip were hidden, but its slide takes time; the
    // position is therefore read after a slide could have ended.
    advance(0.4);
    EXPECT_EQ(strip(), Place::rest);
    EXPECT_EQ(nextTabPicture(), "text/csName02.png");
}

TEST_F(main_subWidget, whileTheSceneIsNotLiveItPrintsAndOpensNothing) {
    sceneManager::SubWidgetModule only = child("only");
    // Capturing starts before the call, or its message would be missed.
    CapturedLines printed;
    hub::createSubWidget(&only);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(hub::state().subWidget);
    EXPECT_TRUE(printed.contains("not live"));
    openHub();
    // The second way of not being live: the hub was built once and has left again. The state must
    // refuse a sub-screen just as it did before the first entrance.
    sceneManager::change(SceneType::black);
    advance(0.6);
    hub::createSubWidget(&only);  // after the hub's exit
    EXPECT_TRUE(calls.empty());
}

// Leaving the hub also closes the sub-screen in its middle and forgets the module, so no pointer
// to it stays in the state.
TEST_F(main_subWidget, theHubsExitExitsItsSubScreen) {
    openHub(2);
    sceneManager::SubWidgetModule only = child("only");
    hub::createSubWidget(&only, true);
    sceneManager::change(SceneType::black);
    advance(0.6);
    EXPECT_EQ(calls.back(), "only.exit");
    EXPECT_FALSE(hub::state().subWidget);
}

TEST_F(main_subWidget, campaignResultOpensThroughTheJudgementPopup) {
    openHub(2);
    // A record without new stars: the popup shows nothing and the result opens at once.
    scene::pveResult::state().info = Json{{"star", 3}};
    // The way to the result runs through the judgement popup, which passes straight on when it has
    // nothing to show. Both are checked: the result is open and the popup is not.
    hub::enterPveResult();
    ASSERT_TRUE(scene::pveResult::isOpen());
    EXPECT_FALSE(scene::pveJudgeResult::isOpen());
    EXPECT_EQ(hub::state().subWidget, &scene::pveResult::subWidget());
}

// ---- The navigation table ----------------------------------------------------------------------

class main_table : public HubFixture {};

// Every entry of the table is opened from the same starting point, and the strip, the top bar, the
// tab number, the focus and the next-tab picture are compared with the lists below. An entry
// missing from a list is expected to behave the other way.
TEST_F(main_table, stripAndTabStateFollowEachEntry) {
    openHub(2);
    const std::vector<std::string> stripIn = {"homepage", "battleQuest"};
    const std::vector<std::string> keepTab = {"homepage", "battleQuest", "giftList", "prop"};
    // Holds the table to its size, so a new entry cannot slip in without someone deciding which of
    // these lists it belongs to.
    ASSERT_EQ(hub::widgetID().size(), 20u);
    // The results', the boards', the exploration's, the arena's, the bag's and the compose list's
    // entrances hide the top bar (and the strip with it); the others leave it where it was.
    const std::vector<std::string> hideTop = {"pveResult", "arenaResult", "arenaRankList",
                                              "rank",      "explore",     "arena",
                                              "prop",      "equipComposeList"};
    for (const hub::WidgetEntry& entry : hub::widgetID()) {
        SCOPED_TRACE(entry.key);
        barsAtRest();
        // Starting from tab 2 with "battle" focused keeps the two outcomes apart: an entry that
        // keeps the tab leaves 2, and one that sets it gives 3.
        hub::state().nowTab = 2;
        hub::changeTabButton("battle");
        hub::createSubWidget(&entry.get());
        const bool in = std::count(stripIn.begin(), stripIn.end(), entry.key) > 0;
        // The hub moves the strip first; its touches follow at once when it goes.
        EXPECT_EQ(tabButton("btn_home")->isTouchEnabled(), in);
        // One second covers the entrance and the slides. The strip's touches are read again
        // afterwards, because an entrance may move the bars after the hub has done so.
        advance(1);  // the sub-screen's entrance and the slides end
        EXPECT_EQ(strip(), in ? Place::rest : Place::risen);
        EXPECT_EQ(tabButton("btn_home")->isTouchEnabled(), in);
        const bool hidesTop = std::count(hideTop.begin(), hideTop.end(), entry.key) > 0;
        EXPECT_EQ(topBar(), hidesTop ? Place::risen : Place::rest);
        if (entry.key == "homepage") {
            // The home page itself focuses the home tab.
            EXPECT_EQ(hub::state().nowTab, 1);
            EXPECT_TRUE(tabButton("btn_home")->isFocused());
        }
        if (entry.key != "homepage") {
            const bool keeps = std::count(keepTab.begin(), keepTab.end(), entry.key) > 0;
            EXPECT_EQ(hub::state().nowTab, keeps ? 2 : 3);
            EXPECT_EQ(tabButton(keeps ? "btn_battle" : "btn_fam")->isFocused(), true);
            // The picture shows where the next tap leads and so follows the tab number: csName03
            // at tab 2 and csName01 at tab 3.
            EXPECT_EQ(nextTabPicture(), keeps ? "text/csName03.png" : "text/csName01.png");
        }
        EXPECT_EQ(hub::state().subWidget, &entry.get());
        // The entry and the lookup by key must give the same address, since the hub compares and
        // stores modules by pointer.
        EXPECT_EQ(hub::widgetModule(entry.key), &entry.get());
    }
    EXPECT_EQ(hub::widgetID().at(0).module, "scene/homepage2");
    EXPECT_EQ(hub::widgetID().at(3).module, "scene/package");
}

TEST_F(main_table, aModuleOutsideTheTableHidesTheStripAndSetsTab3) {
    openHub();
    // A module that leaves the bars alone: the strip goes because the hub hides it.
    sceneManager::SubWidgetModule plain = child("plain");
    barsAtRest();
    hub::createSubWidget(&plain);
    EXPECT_FALSE(tabButton("btn_home")->isTouchEnabled());
    advance(0.4);
    EXPECT_EQ(strip(), Place::risen);
    EXPECT_EQ(hub::state().nowTab, 3);
    EXPECT_TRUE(tabButton("btn_fam")->isFocused());

    // Back to tab 1 with the strip in, so that the second half sees the change to 3 happen again
    // and not a value left from the first.
    hub::state().nowTab = 1;
    hub::changeTabButton("home");
    barsAtRest();
    hub::createSubWidget(&scene::coupePveConfirm::subWidget());
    // The hub hides the strip first (its touches go at once); the lobby's own entrance hides it
    // again and nothing brings it back.
    EXPECT_FALSE(tabButton("btn_home")->isTouchEnabled());
    advance(1);
    EXPECT_EQ(strip(), Place::risen);
    EXPECT_EQ(hub::state().nowTab, 3);
    ASSERT_TRUE(scene::coupePveConfirm::isOpen());
    // Climbs from the lobby's root through its parents until it meets the hub's root. Running out
    // of parents leaves null, which means it was built somewhere else.
    const platform::engine::Node* above = scene::coupePveConfirm::state().this_->parent();
    while (above && above != hub::state().this_.get()) above = above->parent();
    EXPECT_NE(above, nullptr) << "built into the hub";
}

TEST_F(main_table, afterTheMailboxTheNextTabAreaStillLeadsWhereItLed) {
    openHub();  // home page: the area leads to the main line
    // The mailbox keeps the tab number, which is still 1 from the home page, so a tap on the area
    // goes on to tab 2 just as it would have before.
    hub::createSubWidget(hub::widgetModule("giftList"));
    ui::testing::tap(*bottom("bottom_panel/touch_layout"));
    EXPECT_EQ(hub::state().subWidget, &scene::battlequest::subWidget());
    EXPECT_TRUE(scene::battlequest::zhuxian());
    EXPECT_EQ(hub::state().nowTab, 2);
}

// The lookup answers null for a key that is not in the table and prints the key, so a misspelt one
// can be found in the output.
TEST_F(main_table, anUnknownKeyIsPrinted) {
    CapturedLines printed;
    EXPECT_EQ(hub::widgetModule("nowhere"), nullptr);
    EXPECT_TRUE(printed.contains("nowhere"));
}

// ---- The first sub-screen ----------------------------------------------------------------------

class main_entrance : public HubFixture {
protected:
    // The channel tool bar's bridge calls, oldest first.
    static std::vector<std::string> toolBarCalls() {
        std::vector<std::string> names;
        for (const auto& call : platform::host::bridgeCalls()) {
            // Matches the part of the name that the showing and the hiding call share, so both
            // appear in one list with their order kept.
            if (call.methodName.find("ToolBar") != std::string::npos)
                names.push_back(call.methodName);
        }
        return names;
    }
};

TEST_F(main_entrance, eachNextSubWidgetOpensItsScreen) {
    struct Case {
        int value;
        sceneManager::SubWidgetModule* (*opened)();
    };
    // The expected module is given as a function, so it is looked up when the row is checked,
    // after that row's restart. The cast on the null rows gives their lambdas the pointer type
    // that the conversion to a plain function pointer demands. Values 2 and 7 both leave the
    // middle empty.
    const Case cases[] = {
        {0, [] { return &scene::homepage2::subWidget(); }},
        {1, [] { return &scene::battlequest::subWidget(); }},
        {3, [] { return &scene::bigCity::subWidget(); }},
        {4, [] { return &scene::arenaResult::subWidget(); }},
        {5, [] { return &scene::club::subWidget(); }},
        {6, [] { return &scene::arena::subWidget(); }},
        {2, [] { return static_cast<sceneManager::SubWidgetModule*>(nullptr); }},
        {7, [] { return static_cast<sceneManager::SubWidgetModule*>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        restart();
        clicks.clear();
        // Listening starts again after each restart. The exact list for value 3 also shows that
        // listeners from the rows before it do not record a second time.
        watchClicks({502, 801, 1202, 2401});
        openHub(c.value);
        EXPECT_EQ(hub::state().subWidget, c.opened());
        // Only the entrance into the city pushes click events; the others must push none of the
        // four watched here.
        EXPECT_EQ(clicks, c.value == 3 ? (std::vector<int>{502, 801, 1202, 2401})
                                       : std::vector<int>{});
    }
}

// The request decides the first sub-screen and overwrites a 5 written before it: the first
// entrance gives the home page, and coming back from chatScene gives the city. This is why openHub
// writes its value after the change.
TEST_F(main_entrance, aValueWrittenBeforeTheRequestIsReplaced) {
    hub::state().nextSubWidget = 5;
    openHub();
    EXPECT_EQ(hub::state().subWidget, &scene::homepage2::subWidget());
    sceneManager::change(SceneType::chatScene);
    advance(0.6);
    hub::state().nextSubWidget = 5;
    openHub();
    EXPECT_EQ(hub::state().subWidget, &scene::bigCity::subWidget());
}

TEST_F(main_entrance, anAfterLoadingEndWrittenWhileLiveWaitsForTheNextEntrance) {
    openHub();
    int ran = 0;
    // The hook takes the place of the usual first sub-screen. It is not run at the moment it is
    // set, only when a later entrance has finished loading.
    sceneManager::Scene(SceneType::mainScene)->afterLoadingEnd = [&] {
        ++ran;
        EXPECT_FALSE(hub::state().subWidget);  // set to none, nothing exited
        hub::createSubWidget(hub::widgetModule("Team"));
    };
    // Two seconds on a live hub, far longer than a fade in, show that the hook waits for an
    // entrance and not for time to pass.
    advance(2);
    EXPECT_EQ(ran, 0);
    sceneManager::change(SceneType::black);
    advance(0.6);
    openHub();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(hub::state().subWidget, hub::widgetModule("Team"));
    EXPECT_FALSE(hub::state().openedFirst);
}

// Wraps the home page's create to look at the hub at the very moment its first sub-screen opens.
// What is true by then came earlier (ticker, music, visible hub), and what is not yet true, the
// tool bar, comes later.
TEST_F(main_entrance, theFadeInRunsItsStepsInOrder) {
    platform::host::setPlatformName("Android");
    platform::host::clearBridgeCalls();
    struct Seen {
        bool ticker = false, music = false, shown = false, toolBar = false;
        std::size_t openFunctionListeners = 0;
    } atHome;
    sceneManager::SubWidgetModule& home = scene::homepage2::subWidget();
    // The original is copied out first; a wrapper that called home.create would call itself
    // without end.
    const auto create = home.create;
    home.create = [&](const sceneManager::NodePtr& parent, const std::any& module,
                      const std::vector<std::any>& args) {
        atHome.ticker = logic::cdTimer::state().activeTimer.has_value();
        const auto& music = platform::engine::audio::player().calls;
        // The list is tested for being empty first, as back() on an empty vector is undefined.
        atHome.music = !music.empty() && music.back() == "playMusic bgm_01.mp3 loop";
        atHome.shown = hub::state().this_->isVisible();
        atHome.toolBar = !toolBarCalls().empty();
        const sceneManager::NodePtr built = create(parent, module, args);
        // Read after the real create, so that listeners added by the home page are already
        // included and the difference of one found later is the hub's own.
        atHome.openFunctionListeners = event::listenerCount("OPEN_FUNCTION_CHANGE");
        return built;
    };
    sceneManager::change(SceneType::mainScene);
    // The change builds the hub at once but keeps it hidden; it becomes visible in the course of
    // the fade in.
    EXPECT_FALSE(hub::state().this_->isVisible());
    advance(0.6);
    EXPECT_TRUE(atHome.ticker);
    EXPECT_TRUE(atHome.music);
    EXPECT_TRUE(atHome.shown);
    EXPECT_FALSE(atHome.toolBar);
    EXPECT_EQ(toolBarCalls(), std::vector<std::string>{"showToolBar"});
    EXPECT_EQ(scene::announce::tickerParent(), hub::state().this_);
    // The hub listens for unlocks only once its first sub-screen is open, and once.
    EXPECT_EQ(event::listenerCount("OPEN_FUNCTION_CHANGE"), atHome.openFunctionListeners + 1);

    // No time passes after this call, so the ticker's parent and the tool bar must be given up as
    // the fade out begins and not when it ends.
    sceneManager::change(SceneType::black);  // the fade out starts
    EXPECT_FALSE(scene::announce::tickerParent());
    EXPECT_EQ(toolBarCalls(), (std::vector<std::string>{"showToolBar", "hideToolBar"}));
}

// ---- Tabs and the next-tab area ----------------------------------------------------------------

class main_tabs : public HubFixture {};

// The area leads from the home page to battlequest with zhuxian on, then to the same screen with
// it off, and then home again. The tab number goes 1, 2, 3, 1, with one focused button and a new
// picture at each step.
TEST_F(main_tabs, threeTapsOnTheNextTabAreaGoRound) {
    openHub();
    watchClicks({1001, 1601, 1308});
    struct Step {
        sceneManager::SubWidgetModule* opened;
        bool zhuxian;
        int tab;
        const char* focused;
        const char* picture;
    };
    const Step steps[] = {
        {&scene::battlequest::subWidget(), true, 2, "btn_battle", "text/csName03.png"},
        {&scene::battlequest::subWidget(), false, 3, "btn_fam", "text/csName01.png"},
        {&scene::homepage2::subWidget(), false, 1, "btn_home", "text/csName02.png"},
    };
    EXPECT_EQ(nextTabPicture(), "text/csName02.png");
    // The number of audio calls so far; it must be the same after the taps, because this area
    // makes no click sound.
    const std::size_t sounds = platform::engine::audio::player().calls.size();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.focused);
        ui::testing::tap(*bottom("bottom_panel/touch_layout"));
        EXPECT_EQ(hub::state().subWidget, s.opened);
        EXPECT_EQ(scene::battlequest::zhuxian(), s.zhuxian);
        EXPECT_EQ(hub::state().nowTab, s.tab);
        // All three buttons are checked at each step, so a focus left behind on the previous tab
        // fails as well.
        for (const char* b : {"btn_home", "btn_battle", "btn_fam"})
            EXPECT_EQ(tabButton(b)->isFocused(), std::string(b) == s.focused) << b;
        EXPECT_EQ(nextTabPicture(), s.picture);
    }
    EXPECT_EQ(clicks, (std::vector<int>{1001, 1601, 1308}));
    EXPECT_EQ(platform::engine::audio::player().calls.size(), sounds);  // no click sound
}

TEST_F(main_tabs, theTabButtonsOpenTheirScreens) {
    // Opens with an empty middle, so that the first tap has no screen to replace.
    openHub(2);
    watchClicks({301, 1003, 1602});
    ui::testing::tap(*tabButton("btn_battle"));
    EXPECT_EQ(hub::state().subWidget, &scene::battlequest::subWidget());
    EXPECT_TRUE(scene::battlequest::zhuxian());
    EXPECT_EQ(hub::state().nowTab, 2);
    // One tap on "battle" pushes all three steps, in this order.
    EXPECT_EQ(clicks, (std::vector<int>{301, 1003, 1602}));
    ui::testing::tap(*tabButton("btn_fam"));
    EXPECT_FALSE(scene::battlequest::zhuxian());
    EXPECT_EQ(hub::state().nowTab, 3);
    EXPECT_EQ(clicks.size(), 3u);  // fam pushes none
    ui::testing::tap(*tabButton("btn_home"));
    EXPECT_EQ(hub::state().subWidget, &scene::homepage2::subWidget());
    EXPECT_EQ(hub::state().nowTab, 1);
    hub::onBattle("pushDown");  // only a release acts
    EXPECT_EQ(hub::state().subWidget, &scene::homepage2::subWidget());
}

TEST_F(main_tabs, theCityButtonOpensNothingOverTheCitysTop) {
    openHub();
    watchClicks({502, 801, 1202, 2401});
    hub::onBigCity("releaseUp");
    ASSERT_EQ(hub::state().subWidget, &scene::bigCity::subWidget());
    // Holding the old root keeps it alive, so a city built anew cannot get the same address and
    // pass for the old one.
    const sceneManager::NodePtr city = scene::bigCity::state().this_;
    hub::onBigCity("releaseUp");  // at the city's top: the clicks only
    EXPECT_EQ(scene::bigCity::state().this_, city) << "the city is not built again";
    sceneManager::SubWidgetModule page = child("page");
    // With a page in its slot the city is no longer at its top, and the button has to lead back
    // there by building it again.
    scene::bigCity::state().slot.child = &page;  // a page of the city's own is open
    hub::onBigCity("releaseUp");
    ASSERT_TRUE(scene::bigCity::isOpen());
    EXPECT_NE(scene::bigCity::state().this_, city) << "over a page the city is built anew";
    // Three releases of four events each make twelve: the clicks are pushed even when the button
    // opens nothing.
    EXPECT_EQ(clicks.size(), 12u);
}

// Both calls have no widgets to work on before the hub is built. They must return early and leave
// the tab number as it was written.
TEST_F(main_tabs, changeTabButtonBeforeCreateDoesNothing) {
    hub::state().nowTab = 2;
    hub::changeTabButton("battle");
    hub::changeSelectedBottomBtn("team");
    EXPECT_FALSE(hub::state().this_);
    EXPECT_EQ(hub::state().nowTab, 2);
}

// ---- The frame and its end ---------------------------------------------------------------------

class main_frame : public HubFixture {};

TEST_F(main_frame, theBarsStandWhereTheScreenWantsThem) {
    // The room is set before the hub is built, since the room icon is made along with it and takes
    // its character from this room: 77 is checked below.
    logic::userdata::data().currentRoom = support::roomWithId(77);
    openHub();
    const hub::State& s = hub::state();
    const double height = globals::state().Screen.height;
    EXPECT_EQ(s.top->localZOrder(), hub::kBarDepth);
    EXPECT_EQ(s.tab->localZOrder(), hub::kTabStripDepth);
    EXPECT_EQ(s.bottom->localZOrder(), hub::kBarDepth);
    const auto top = s.topWidget.obj->worldBounds();
    const auto tab = s.tabWidget.obj->worldBounds();
    const auto bar = s.bottomWidget.obj->worldBounds();
    // y grows upwards, so a bar's upper edge is its y plus its height, and the gap is measured
    // down from the top of the screen. The bottom bar stands on 0.
    EXPECT_DOUBLE_EQ(top.y + top.height, height - hub::kTopBarGap);
    EXPECT_DOUBLE_EQ(tab.y + tab.height, height - hub::kTabStripGap);
    EXPECT_DOUBLE_EQ(bar.y, 0);
    EXPECT_DOUBLE_EQ(top.height, 83);  // the bars keep their layout's size
    const ui::WidgetPtr mainBtn = bottom("bottom_panel/main_btn");
    EXPECT_FALSE(mainBtn->isVisible());
    EXPECT_FALSE(mainBtn->isTouchEnabled());
    EXPECT_FALSE(bottom("bottom_panel/friend_btn/count_bg")->isVisible());
    ASSERT_TRUE(s.bottomAnim);
    EXPECT_EQ(s.bottomAnim->parent(), bottom("bottom_panel/bg").get());
    EXPECT_TRUE(s.bottomAnim->getAnimation().isPlaying());
    ASSERT_TRUE(s.roomIcon);
    EXPECT_EQ(s.roomIcon->localZOrder(), hub::kRoomIconDepth);
    EXPECT_EQ(scene::mainIcon::state().realCharId, 77);
    EXPECT_EQ(s.roomIcon, scene::mainIcon::state().this_);
    EXPECT_EQ(logic::userdata::data().nowScene, "main");
    EXPECT_EQ(s.staminaMode, 1);
    EXPECT_EQ(tabButton("btn_home")->isFocused(), true);
    support::savePicture(*sceneManager::scene(), "hub");
}

TEST_F(main_frame, theLayoutTimelinePlaysAsTheHubIsBuiltAndIsReleasedAsItLeaves) {
    namespace layoutAnimation = platform::engine::layoutAnimation;
    sceneManager::change(SceneType::mainScene);
    // Goes frame by frame, for at most a second, and stops at the first frame that has a hub, so
    // that the timeline is caught while it is still playing.
    for (int frame = 0; frame < 60 && !hub::state().this_; ++frame) advance(1.0 / 60);
    ASSERT_TRUE(hub::state().this_);
    EXPECT_TRUE(layoutAnimation::isPlaying("main.json", "play"));
    advance(0.6);
    EXPECT_FALSE(layoutAnimation::isPlaying("main.json", "play"));
    const platform::engine::NodePtr bg = hub::state().widget.obj->childByName("bg");
    ASSERT_TRUE(bg);
    // The background ends fully opaque once the timeline has run out, so nothing of its animation
    // is left on the picture.
    EXPECT_DOUBLE_EQ(bg->opacity(), 255);
    sceneManager::change(SceneType::black);
    advance(0.6);
    platform::engine::CapturedLines printed;
    // Playing by name fails after the hub has left, which shows that the timeline was released and
    // not merely stopped.
    EXPECT_FALSE(layoutAnimation::play("main.json", "play")) << "released as the hub left";
}

// Fills the hub with everything it has to give back (timers, sub-screen, room icon, gift overlay
// with a waiting gift, player card, remembered level), leaves it, and checks each one. The exit is
// also called before any hub exists and once more after it has gone.
TEST_F(main_frame, exitGivesEverythingBackOnceAndOnlyWhileLive) {
    hub::exit();  // never built: nothing
    logic::userdata::data().currentRoom = support::roomWithId(5);
    openHub();
    // Gifts on the overlay: one shown, one of another sender waiting.
    {
        namespace data = common::template_::data;
        // The overlay needs the gift's row to show it, so a table with item 2 alone is put in
        // place before the gifts are added.
        data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            data::item::schema(), Json::array({{{"id", 2}, {"name", "玫瑰"}, {"icon", "002"}}})));
        data::gametemplate::adopt(std::move(registry));
    }
    scene::presentEffect::addGift({{"charId", 7}, {"charName", "甲"}, {"giftId", 2}, {"num", 3}});
    scene::presentEffect::addGift({{"charId", 8}, {"charName", "乙"}, {"giftId", 2}, {"num", 3}});
    ASSERT_TRUE(scene::presentEffect::isOpen());
    // One gift is on show and no longer in the list; the second sender's waits there, which gives
    // the exit a queue to drop.
    ASSERT_EQ(scene::presentEffect::state().giftList.size(), 1u);
    // A player card over the hub.
    int cardClosedThroughBack = 0;
    ASSERT_TRUE(scene::playerInfo::create(sceneManager::runningRoot(),
                                          {[&cardClosedThroughBack] { ++cardClosedThroughBack; }},
                                          {{"charId", 9}, {"charName", "丙"}}));
    hub::state().levelMemory = 12;
    const auto& user = logic::userdata::data().UserInfo;
    EXPECT_TRUE(user.exploreTimer && user.luckyTimer && user.pvpCntTimer);
    // The root and the money label are kept alive here, because the hub's state drops them on exit
    // and both are looked at afterwards.
    const platform::engine::NodePtr root = hub::state().this_;
    const ui::WidgetPtr money = hub::state().topWidget.at("top_panel/money_bar_bg/money_atlas")->obj;
    sceneManager::change(SceneType::black);
    advance(0.6);
    EXPECT_FALSE(user.exploreTimer || user.luckyTimer || user.pvpCntTimer);
    EXPECT_FALSE(logic::cdTimer::state().activeTimer);
    EXPECT_FALSE(scene::homepage2::isOpen());
    EXPECT_FALSE(scene::mainIcon::isOpen()) << "the hub's exit closes the room icon";
    EXPECT_FALSE(scene::presentEffect::isOpen()) << "the hub's exit closes the overlay";
    EXPECT_TRUE(scene::presentEffect::state().giftList.empty()) << "and drops its queue";
    EXPECT_FALSE(scene::presentEffect::state().data);
    EXPECT_FALSE(scene::playerInfo::isOpen()) << "the hub's exit closes the player card";
    // The card is closed by the hub and not by its own back button, so the opener's callback must
    // not run.
    EXPECT_EQ(cardClosedThroughBack, 0) << "without telling its opener";
    EXPECT_FALSE(hub::state().this_);
    EXPECT_FALSE(hub::state().subWidget);
    EXPECT_FALSE(hub::state().topWidget.obj);
    EXPECT_FALSE(root->parent());
    EXPECT_EQ(hub::state().levelMemory, 0);
    // A late event finds nothing to touch: the bar it would have written keeps its figure.
    ASSERT_TRUE(money);
    const std::string shownMoney = money->text();
    // The gold really changes, so a listener left behind by the hub would write 987654 into the
    // kept label and be noticed.
    logic::userdata::data().UserInfo.setGold(987654);
    for (const char* name : {"GOLD_CHANGE", "OPEN_FUNCTION_CHANGE", "VIPEXP_CHANGE"})
        event::pushEvent(name);
    EXPECT_EQ(money->text(), shownMoney);
    EXPECT_FALSE(hub::state().this_);
    hub::exit();  // a second exit does nothing
}

}  // namespace
