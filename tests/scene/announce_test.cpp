// The announcement ticker over a running scene, fed through the real message entry (notices, chat
// lines and the world-chat answer as the server sends them), with a small tips table.
#include "scene/announce.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/roleExp.h"
#include "common/template/data/tips.h"
#include "handler/all.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "scene/chat.h"
#include "scene/loadingMin.h"
#include "scene/main.h"
#include "scene/sceneManager.h"
#include "othersFixture.h"
#include "sceneManagerFixture.h"
#include "platform/host/linux_backend.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "support/table_rows.h"
#include "support/world.h"

namespace announce = scene::announce;
namespace others = handler::others;
namespace core = common::system::core;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace ui = platform::engine::ui;
namespace gt = common::template_::data::gametemplate;
using logic::userdata::data;

namespace {

constexpr double kWindow = 480;  // the fixture's scroll window
const std::string kSys = announce::kSystemPrefix;

// Type 3 is the system notice. outTime is in milliseconds; the default of ten minutes keeps a
// notice from expiring inside a test that is not about expiry.
Json notice(int id, const std::string& context, int outTime = 600'000) {
    return Json{{"id", id}, {"type", 3}, {"context", context}, {"outTime", outTime}};
}

// Feeds the ticker with messages as JSON through the core's entry; they reach the real handlers,
// and the tests read the label that the strip shows. Time moves as a test advances it, so
// positions and changes can be checked to the frame.
class TickerTest : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        tips(3);
    }
    // A tips table of rows 1..count with the texts "tip1", "tip2", ...
    void tips(int count) {
        Json rows = Json::array();
        for (int i = 1; i <= count; ++i)
            rows.push_back({{"id", i}, {"text", "tip" + std::to_string(i)}});
        // The new registry takes the place of the whole set of tables, so after this call tips is
        // the one table there is.
        gt::Registry registry;
        registry.add(support::tableFromObjects(common::template_::data::tips::schema(), rows));
        gt::adopt(std::move(registry));
    }
    // The server's message, through the entry every message takes.
    static void deliver(const std::string& name, const Json& parameters) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", parameters}}.dump(),
                      platform::host::Origin::server);
    }
    // A plain host scene, faded in, with the strip opened on its root.
    void openTicker() {
        // The scene has to be installed and changed to before the strip is created, since the
        // strip opens on the running root. If the assertion fails, this helper returns and the
        // test goes on without a strip.
        install(SceneType::black, "host");
        sceneManager::change(SceneType::black);
        advance(0.6);
        ASSERT_TRUE(announce::create(sceneManager::runningRoot()));
    }
    // Null while the strip is closed; text() turns that into "<closed>", but x() needs an open
    // strip.
    static ui::WidgetPtr label() {
        const scene::tool::WidgetDesc* node = announce::widget().at("announce/panel/announce_lbl");
        return node ? node->obj : nullptr;
    }
    static std::string text() { return label() ? label()->text() : "<closed>"; }
    static double x() { return label()->position().x; }

    // What the label showed, each text once when it came, over the seconds, frame by frame.
    struct Shown {
        std::string text;
        double at = 0;     // seconds from the start of the watch
        double x = 0;      // where the label stood when the text came
        // Stays 0 for a text that came on the watch's last frame, as no later frame is seen.
        double xNext = 0;  // and one frame later
    };
    // Steps one frame at a time and records a text when it differs from the last one. The text
    // already on show is left out unless the caller seeds shown with it, and then index 0 holds
    // placeholder numbers. The same text coming round twice in a row leaves no second entry.
    std::vector<Shown> watch(double seconds, std::vector<Shown> shown = {}) {
        const double frame = platform::engine::Director::instance().animationInterval();
        std::string last = shown.empty() ? text() : shown.back().text;
        bool pendingNext = false;
        for (double t = 0; t < seconds; t += frame) {
            frames(1);
            // Runs before the comparison below, so it fills the entry recorded one frame ago and
            // not one added in this step.
            if (pendingNext) shown.back().xNext = x(), pendingNext = false;
            if (text() != last) {
                last = text();
                shown.push_back({last, t + frame, x(), 0});
                pendingNext = true;
            }
        }
        return shown;
    }
    static std::vector<std::string> texts(const std::vector<Shown>& shown) {
        std::vector<std::string> list;
        for (const Shown& s : shown) list.push_back(s.text);
        return list;
    }
};

// ---- Tips ---------------------------------------------------------------------------------------

using announce_tips = TickerTest;

// The rotation remembers the row it showed last and starts that memory at row 1, so with three
// rows the first text is tip2 or tip3. The watch is seeded with that text, which lets the loop
// compare the first change as well.
TEST_F(announce_tips, followEachOtherWithoutPauseNeverTwiceRunning) {
    openTicker();
    EXPECT_EQ(announce::shownKind(), announce::Kind::tip);
    const std::string first = text();
    EXPECT_NE(first, "tip1");  // the last tip starts as row 1
    std::vector<Shown> shown = watch(60, {{first, 0, 0, 0}});
    ASSERT_GE(shown.size(), 10u);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_NE(shown[i].text, shown[i - 1].text) << i;
        // In at the right edge and moving on the next frame: no pause between tips.
        EXPECT_DOUBLE_EQ(shown[i].x, kWindow) << i;
        // The last entry may have arrived on the final frame and then has no next position. For
        // the others one frame moves the label by 2, from 480 to 478.
        if (i + 1 < shown.size()) {
            EXPECT_DOUBLE_EQ(shown[i].xNext, kWindow - 2) << i;
        }
    }
}

// With one row the rule against repeats has nothing else to pick, so the same tip must come round
// again instead of the line staying empty.
TEST_F(announce_tips, aSingleRowIsShownEachTime) {
    tips(1);
    openTicker();
    EXPECT_EQ(text(), "tip1");
    advance(30);  // several passes
    EXPECT_EQ(text(), "tip1");
    EXPECT_LT(x(), kWindow);
}

// Tables are loaded but tips is missing from them, which is a different case from a tips table
// without rows. The strip keeps the kind tip with an empty text and does not stop.
TEST_F(announce_tips, noTipsTableShowsAnEmptyLineAndGoesOn) {
    gt::Registry noTips;  // tables, but none of tips
    noTips.add(common::template_::emptyTable(common::template_::data::roleExp::schema()));
    gt::adopt(std::move(noTips));
    openTicker();
    EXPECT_EQ(text(), "");
    advance(10);
    EXPECT_EQ(announce::shownKind(), announce::Kind::tip);
}

// ---- Notices ------------------------------------------------------------------------------------

using announce_notices = TickerTest;

TEST_F(announce_notices, systemNoticeStopsTheTipAndScrollsInFromTheRightAfterThePause) {
    openTicker();
    advance(2.5);
    ASSERT_LT(x(), kWindow - 100);  // a tip is well on its way
    deliver("onSendSystemContext", Json::array({notice(1, "停服维护")}));
    EXPECT_EQ(text(), kSys + "停服维护");
    EXPECT_DOUBLE_EQ(x(), kWindow);
    // Still at the edge after 1.45 s and moving by 1.65 s, so the pause is about a second and a
    // half.
    advance(1.45);
    EXPECT_DOUBLE_EQ(x(), kWindow);
    advance(0.2);
    EXPECT_LT(x(), kWindow);
    EXPECT_EQ(announce::shownKind(), announce::Kind::system);
}

// A new notice is shown at once, and the cycle then goes on from the start of the held list: after
// C come A, B, C and A again. The watch is seeded with the current text, or the first showing of C
// would be missing.
TEST_F(announce_notices, heldNoticesCycleNewestFirstThenFromTheStart) {
    openTicker();
    deliver("onGetContextList", Json::array({Json::array({notice(1, "A"), notice(2, "B")}),
                                             Json::array()}));
    deliver("onSendSystemContext", Json::array({notice(3, "C")}));
    const std::vector<Shown> shown = watch(30, {{text(), 0, 0, 0}});
    const std::vector<std::string> got = texts(shown);
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 5),
              (std::vector<std::string>{kSys + "C", kSys + "A", kSys + "B", kSys + "C",
                                        kSys + "A"}));
}

// The context is a number here; it is not turned into text, so nothing follows the prefix.
TEST_F(announce_notices, aNoticeWithoutTextShowsThePrefixAlone) {
    openTicker();
    deliver("onSendSystemContext", Json::array({Json{{"id", 4}, {"type", 3}, {"context", 12},
                                                     {"outTime", 9000}}}));
    EXPECT_EQ(text(), kSys);
}

// No time passes between the messages and the checks, so the removal itself makes the ticker
// choose again: with 2 gone it takes 1, and with none left it goes back to tips.
TEST_F(announce_notices, withdrawnNoticeLeavesAtTheNextStep) {
    openTicker();
    deliver("onSendSystemContext", Json::array({notice(1, "A")}));
    deliver("onSendSystemContext", Json::array({notice(2, "B")}));
    EXPECT_EQ(text(), kSys + "B");
    deliver("onRemoveSystemContext", Json::array({2}));
    EXPECT_EQ(text(), kSys + "A");  // chosen again at the newest held
    deliver("onRemoveSystemContext", Json::array({1}));
    EXPECT_EQ(announce::shownKind(), announce::Kind::tip);
}

// Shows the order of precedence: held system notices, then the one-time ones in the order they
// came, then the pinned line, then tips. One-time notices wait in oncMessage and have left it once
// they were shown, so none is lost while S is up.
TEST_F(announce_notices, oneTimeNoticesWaitThenShowOnceEachAndAPinnedLineFollowsFor30s) {
    openTicker();
    // A system notice with 2.5 s left is held until the third pass after the login's list.
    deliver("onGetContextList", Json::array({Json::array({notice(1, "S", 2500)}), Json::array()}));
    deliver("onSendSystemContext", Json::array({Json{{"type", 4}, {"context", "O1"}}}));
    deliver("onSendSystemContext", Json::array({Json{{"type", 4}, {"context", "O2"}}}));
    deliver("onSendChatContext",
            Json::array({Json{{"type", 2}, {"name", "阿花"}, {"context", "置顶"}}}));
    EXPECT_EQ(text(), kSys + "S");
    EXPECT_EQ(data().oncMessage.size(), 2u);  // waiting while a system notice is held
    EXPECT_EQ(announce::state().showList, "阿花： 置顶");

    // Not seeded, so S, already on show, is left out and index 0 is O1. Further passes of the
    // pinned line add no entry, which makes the time between index 2 and index 3 its whole stay.
    const std::vector<Shown> shown = watch(60);
    const std::vector<std::string> got = texts(shown);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3),
              (std::vector<std::string>{"O1", "O2", "阿花： 置顶"}));
    EXPECT_TRUE(data().oncMessage.empty());
    // The pinned line, every pass of it, for 30 s; then it is cleared and tips follow.
    EXPECT_EQ(got[3].rfind("tip", 0), 0u) << got[3];
    EXPECT_NEAR(shown[3].at - shown[2].at, 30, 0.05);
    EXPECT_EQ(announce::state().showList, "");
}

// ---- Expiry and the handlers' services ----------------------------------------------------------

using announce_services = TickerTest;

std::vector<int> outTimes() {
    std::vector<int> times;
    for (const Json& n : data().sysQueue) times.push_back(n["outTime"]);
    return times;
}

// A pass drops a notice that already stands at zero or below, and otherwise takes 1000 off it. A
// notice of 2500 thus reads 1500 at once, then 500, then -500, and goes on the pass after that,
// three seconds after it came.
TEST_F(announce_services, expiryCountsDownOncePerSecondAndRemovesAtZero) {
    deliver("onGetContextList", Json::array({Json::array({notice(1, "A", 2500)}), Json::array()}));
    EXPECT_EQ(outTimes(), std::vector<int>{1500});  // at once
    advance(1);
    EXPECT_EQ(outTimes(), std::vector<int>{500});
    advance(1);
    EXPECT_EQ(outTimes(), std::vector<int>{-500});
    advance(1);
    EXPECT_TRUE(data().sysQueue.empty());
}

// 0, the empty string and an empty object do count: of the seven entries null and false fall out
// and leave five. A plain string is neither list nor map and gives 0.
TEST_F(announce_services, countSkipsNullAndFalseOfAListOrAMap) {
    const std::vector<Json> list = {1, nullptr, false, 0, "", true, Json::object()};
    EXPECT_EQ(announce::getCount(list), 5u);
    EXPECT_EQ(announce::getCount(Json{{"a", 1}, {"b", nullptr}, {"c", false}, {"d", "x"}}), 2u);
    EXPECT_EQ(announce::getCount(Json("text")), 0u);
}

// ---- The strip's life ---------------------------------------------------------------------------

using announce_strip = TickerTest;

// Walks the whole tree below the node and counts by name, invisible strips included, so a strip
// left behind under another parent is found too.
int countStrips(const platform::engine::Node& node) {
    int count = node.name() == "announce_root" ? 1 : 0;
    for (const platform::engine::NodePtr& child : node.children()) count += countStrips(*child);
    return count;
}

// The pending line lives in the module's state and not in the strip, so it can be set before any
// strip is open, and the room's new strip takes it up again with a full 30 s.
TEST_F(announce_strip, mainSceneToRoomClosesOneStripOpensOneAndShowsThePendingLineAfresh) {
    announce::setShowList("甲： 你好");
    sceneManager::change(SceneType::mainScene);
    advance(0.6);
    ASSERT_TRUE(announce::isOpen());
    EXPECT_EQ(announce::tickerParent(), scene::main::state().this_);
    EXPECT_EQ(announce::shownKind(), announce::Kind::pinned);
    advance(20);  // 20 s of the pinned line's 30 s in the main scene

    sceneManager::change(SceneType::chatScene);
    ASSERT_TRUE(announce::isOpen());
    EXPECT_EQ(announce::tickerParent(), scene::chat::state().this_);
    EXPECT_EQ(text(), "甲： 你好");
    EXPECT_EQ(countStrips(*sceneManager::scene()), 1);
    advance(0.6);
    EXPECT_EQ(countStrips(*sceneManager::scene()), 1);
    // 0.6 + 29 = 29.6 s in the room, still short of 30; the next half second passes it. Had the 20
    // s of the main scene been counted, the line would have gone after ten.
    advance(29);  // a full 30 s again in the room
    EXPECT_EQ(announce::state().showList, "甲： 你好");
    advance(0.5);
    EXPECT_EQ(announce::state().showList, "");
    EXPECT_EQ(announce::shownKind(), announce::Kind::tip);
}

// The login's pinned list comes oldest first, 甲 then 乙, and is kept reversed, so its last entry is
// the line of 甲, which becomes showList. The copy is made once: with showList emptied, a second
// entry leaves it empty.
TEST_F(announce_strip, onlyTheFirstWorldChatEntryCopiesTheLastPinnedLine) {
    globals::state().defaultList = {"默认"};
    openTicker();
    deliver("onGetContextList",
            Json::array({Json::array(), Json::array({Json{{"name", "甲"}, {"context", "一"}},
                                                     Json{{"name", "乙"}, {"context", "二"}}})}));
    // topMessage is newest first: its last entry in list order is the oldest line.
    deliver("onEnterChatRoom", Json::array());
    EXPECT_EQ(announce::state().showList, "甲： 一");
    EXPECT_EQ(announce::state().list, std::vector<std::string>{"默认"});
    EXPECT_EQ(announce::shownKind(), announce::Kind::tip);  // not chosen again here

    announce::setShowList("");
    deliver("onEnterChatRoom", Json::array());
    EXPECT_EQ(announce::state().showList, "");
}

TEST_F(announce_strip, defaultTextsAreOursWhenTheServerListHadNone) {
    openTicker();
    EXPECT_EQ(announce::state().defaultList.size(), 3u);
    EXPECT_EQ(announce::state().defaultList[0], "欢迎来到Velmora！");
}

// Hiding is a slide of 200 upwards and not a change of visibility, so the node reads visible even
// while hidden. The wait of 0.35 s covers one slide.
TEST_F(announce_strip, hideThenShowReturnsToItsPlaceStillVisible) {
    announce::hideAnnouncePanel();  // closed: nothing
    announce::showAnnouncePanel();
    openTicker();
    const platform::engine::NodePtr root = announce::this_();
    const platform::engine::Vec2 place = root->position();
    announce::hideAnnouncePanel();
    advance(0.35);
    EXPECT_DOUBLE_EQ(root->position().y, place.y + 200);
    EXPECT_TRUE(root->isVisible());
    announce::showAnnouncePanel();
    advance(0.35);
    EXPECT_DOUBLE_EQ(root->position().y, place.y);
    EXPECT_DOUBLE_EQ(root->position().x, place.x);
    EXPECT_TRUE(root->isVisible());
}

TEST_F(announce_strip, theStripStandsUnderTheTopBarOnEveryHeightAndHidingTakesItOffScreen) {
    // The strip's top edge 90 below the screen's top (the top bar's height), whatever the
    // height; lifted, all of it above the screen.
    for (const double height : {960.0, 1136.0, 1280.0}) {
        SCOPED_TRACE(height);
        restart();
        // The height is set after the restart and before the opening, so that the strip is laid
        // out for it. At 960 the top edge must then stand at 870.
        support::useScreen(height);
        openTicker();
        const ui::WidgetPtr strip = announce::widget().at("announce")->obj;
        const auto top = [&] {
            return platform::engine::mapBounds(strip->worldTransform(), strip->contentSize());
        };
        EXPECT_DOUBLE_EQ(top().y + top().height, height - 90);
        announce::hideAnnouncePanel();
        advance(0.35);
        EXPECT_GE(top().y, height);
    }
}

// The band's lift and the panel's hiding are two separate states, and the lift wins while it is
// on. The third step hides the panel without any movement to see, so taking the band back brings
// the root to 200 and not to its place; showing the panel then brings it to 0. The steps build on
// each other, so their order matters.
TEST_F(announce_strip, aLiftedBandHoldsTheStripOffScreenOverThePanelsOwnSlide) {
    // Each step, then where the root rests above its opening place (off: above the screen).
    struct Step {
        const char* name;
        std::function<void()> act;
        double rise;
    };
    constexpr double off = announce::kBandLift;
    const std::vector<Step> steps = {
        {"the band lifts", [] { announce::setBandLifted(true); }, off},
        {"the panel shown while lifted", [] { announce::showAnnouncePanel(); }, off},
        {"the panel hidden while lifted", [] { announce::hideAnnouncePanel(); }, off},
        {"the band back, the panel still hidden", [] { announce::setBandLifted(false); }, 200},
        {"the panel shown", [] { announce::showAnnouncePanel(); }, 0},
    };
    announce::setBandLifted(true);  // closed: nothing
    openTicker();
    const platform::engine::NodePtr root = announce::this_();
    const platform::engine::Vec2 place = root->position();
    const ui::WidgetPtr strip = announce::widget().at("announce")->obj;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        advance(0.35);
        EXPECT_DOUBLE_EQ(root->position().y, place.y + step.rise);
        EXPECT_DOUBLE_EQ(root->position().x, place.x);
        EXPECT_TRUE(root->isVisible());
        if (step.rise == off) {
            EXPECT_GE(platform::engine::mapBounds(strip->worldTransform(), strip->contentSize()).y,
                      globals::state().Screen.height);
        }
    }
}

// The value is an offset from the layout place and is not added to the offset before: 30 and then
// 0 ends where it began.
TEST_F(announce_strip, positionYMovesTheStripUpFromItsLayoutPlace) {
    openTicker();
    const ui::WidgetPtr strip = announce::widget().at("announce")->obj;
    const double placeY = strip->position().y;
    announce::setAnnouncePositionY(30);
    EXPECT_DOUBLE_EQ(strip->position().y, placeY + 30);
    announce::setAnnouncePositionY(0);
    EXPECT_DOUBLE_EQ(strip->position().y, placeY);
}

TEST_F(announce_strip, moreButtonEntersTheWorldChatWithTheSpinner) {
    openTicker();
    host().sent.clear();
    const ui::WidgetPtr more = announce::widget().at("announce/more_btn")->obj;
    // The tap returns the widget that took the touch; comparing it shows that nothing covers the
    // button.
    ASSERT_EQ(ui::testing::tap(*more), more.get());
    ASSERT_EQ(host().sent.size(), 1u);
    const Json envelope = Json::parse(host().sent[0].text);
    EXPECT_EQ(envelope["functionName"], "enterChatRoom");
    EXPECT_FALSE(envelope.contains("parameters"));
    EXPECT_TRUE(scene::loadingMin::shown());
}

// The label is held because the lookup finds nothing once the strip is closed. 31 s is longer than
// the pinned line's 30 s, so a pinned timer left running would have cleared showList; the notice
// of 2500 ms has run out long before, which shows that the expiry timer did go on.
TEST_F(announce_strip, exitStopsScrollAndPinnedTimersButNotExpiryAndLateEventsFindNothing) {
    openTicker();
    deliver("onGetContextList", Json::array({Json::array(), Json::array()}));
    deliver("onSendChatContext", Json::array({Json{{"type", 2}, {"name", "甲"}, {"context", "一"}}}));
    const ui::WidgetPtr held = label();
    advance(2);
    announce::exit();
    EXPECT_FALSE(announce::isOpen());
    EXPECT_FALSE(announce::tickerParent());
    const double stoppedAt = held->position().x;
    deliver("onSendSystemContext", Json::array({notice(1, "A", 2500)}));
    logic::event::pushEvent("ON_ANNOUNCE_LIST");
    advance(31);
    EXPECT_DOUBLE_EQ(held->position().x, stoppedAt);
    EXPECT_EQ(announce::state().showList, "甲： 一");  // kept for the next strip
    EXPECT_TRUE(data().sysQueue.empty());             // the expiry timer ran on
    announce::stopAnnounce();                         // twice is harmless
}

// Opening on another parent closes the strip before it, and the notice must then move the new
// label: 1.6 s is just past the pause at the edge.
TEST_F(announce_strip, aSecondOpeningWithoutCloseLeavesOneStrip) {
    openTicker();
    const platform::engine::NodePtr other = platform::engine::Node::create();
    sceneManager::runningRoot()->addChild(other);
    ASSERT_TRUE(announce::create(other));
    EXPECT_EQ(countStrips(*sceneManager::scene()), 1);
    EXPECT_EQ(announce::tickerParent(), other);
    // The open strip takes the notice.
    deliver("onSendSystemContext", Json::array({notice(1, "A")}));
    advance(1.6);
    EXPECT_LT(x(), kWindow);
}

// The older rotation nothing starts: fading tips, the default texts put back, the slides.
TEST_F(announce_strip, olderRotationFadesTipsAndPutsDefaultTextsBack) {
    globals::state().defaultList = {"默认一", "默认二"};
    openTicker();
    deliver("onEnterChatRoom", Json::array());  // list := the default texts
    // With the default texts in list and nothing pinned, noText still answers true.
    EXPECT_TRUE(announce::noText());
    EXPECT_FALSE(announce::checkText("别的"));

    announce::startOldRotation();
    // Looks twice at one fade: at 7.05 s the label is below full opacity, two seconds later it is
    // fully opaque again.
    advance(7.05);  // the first fade
    EXPECT_LT(label()->opacity(), 255);
    advance(2);
    EXPECT_DOUBLE_EQ(label()->opacity(), 255);

    const ui::WidgetPtr strip = announce::widget().at("announce")->obj;
    const double placeY = strip->position().y;
    // Both slides take a distance, so equal values cancel out and the position offset reads 0 at
    // the end.
    announce::sideToTop(60);
    advance(0.35);
    EXPECT_DOUBLE_EQ(strip->position().y, placeY + 60);
    announce::sideToBottom(60);
    advance(0.35);
    EXPECT_DOUBLE_EQ(strip->position().y, placeY);
    EXPECT_DOUBLE_EQ(announce::getAnnouncePositionY(), 0);
}

TEST_F(announce_strip, pictureOfTheStripOnANotice) {
    openTicker();
    deliver("onSendSystemContext", Json::array({notice(1, "今晚八点维护，请提前下线")}));
    advance(3);
    support::savePicture(*sceneManager::scene(), "notice");
    EXPECT_EQ(announce::shownKind(), announce::Kind::system);
}

// ---- Over loopback with the game-server stand-in --------------------------------------------

class TickerOverLoopback : public TickerTest {
protected:
    void SetUp() override {
        TickerTest::SetUp();
        // From here messages travel through a real socket, so results are waited for with
        // pumpUntil and not by advancing a fixed time. The base set-up comes first because it
        // loads the core and the handlers that take the answers.
        platform::host::installLinuxBackend();
        // The link only: the login that follows a connection has no part here.
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    support::GameServerStandIn server;
};
using announce_endToEnd = TickerOverLoopback;

TEST_F(announce_endToEnd, moreButtonEntersTheChatAndTheServersNoticeTakesTheStrip) {
    server.answer("enterChatRoom",
                  {Json{{"functionName", "onEnterChatRoom"}, {"parameters", Json::array()}}});
    // The server's answer carries no text of its own; the pinned line comes from topMessage, which
    // is filled here by hand in place of the login's list.
    data().topMessage = {Json{{"name", "甲"}, {"context", "置顶"}}};
    openTicker();
    ui::testing::tap(*announce::widget().at("announce/more_btn")->obj);
    EXPECT_TRUE(scene::loadingMin::shown());
    ASSERT_TRUE(support::pumpUntil([] { return !announce::state().showList.empty(); }));
    EXPECT_EQ(announce::state().showList, "甲： 置顶");
    EXPECT_TRUE(server.hasReceived("enterChatRoom"));

    server.send(Json{{"functionName", "onSendSystemContext"},
                     {"parameters", Json::array({notice(5, "服务器消息")})}});
    ASSERT_TRUE(support::pumpUntil([] { return text() == kSys + "服务器消息"; }));
    EXPECT_EQ(announce::shownKind(), announce::Kind::system);
    EXPECT_TRUE(support::pumpUntil([] { return !scene::loadingMin::shown(); }, 2));
}

// ---- The handlers' side, without a strip ------------------------------------------------------


// The handlers' side of the ticker and the board, without a strip open.
class AnnounceTest : public support::OthersScreensFixture {};
using announce_ticker = AnnounceTest;

// The input is oldest first. Seven entries give 7 down to 3, dropping 1 and 2; with five or fewer
// the list is just reversed.
TEST_F(announce_ticker, topFiveIsTheLastFiveNewestFirst) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {0, {}}, {1, {1}}, {3, {3, 2, 1}}, {5, {5, 4, 3, 2, 1}}, {7, {7, 6, 5, 4, 3}},
        {8, {8, 7, 6, 5, 4}}};
    for (const auto& [count, expected] : cases) {
        const std::vector<Json> top = announce::onTopFive(numbered(1, count));
        std::vector<int> got;
        for (const Json& entry : top) got.push_back(entry["n"]);
        EXPECT_EQ(got, expected) << count;
    }
}

TEST_F(announce_ticker, countdownDropsNoticesWhoseTimeHasRunOut) {
    data().sysQueue = {Json{{"id", 1}, {"outTime", 2500}}, Json{{"id", 2}, {"outTime", 0}},
                       Json{{"id", 3}, {"outTime", 1500}}, Json{{"id", 4}}};
    const auto outTimes = [] {
        std::vector<int> times;
        for (const Json& notice : data().sysQueue) times.push_back(notice["outTime"]);
        return times;
    };
    // Runs once at once: 3 moves up into 2's place and waits; 4 has no time.
    announce::updateSysByTime();
    EXPECT_EQ(outTimes(), (std::vector<int>{1500, 1500}));
    announce::updateSysByTime();  // replaces the running countdown, and runs once more
    EXPECT_EQ(outTimes(), (std::vector<int>{500, 500}));
    // 500 becomes -500 once. With the earlier timer still running there would be a second pass
    // within this second, and one notice would already be gone.
    advance(1.05);  // one countdown only
    EXPECT_EQ(outTimes(), (std::vector<int>{-500, -500}));
    // Both stand at -500; removing the first moves the second into its place, where this pass does
    // not look again, so it lasts one second more.
    advance(1);
    EXPECT_EQ(outTimes(), (std::vector<int>{-500}));  // moved up, waited
    advance(1);
    EXPECT_TRUE(data().sysQueue.empty());
}

// ---- The login's notices and the chat handler through the real ticker and board ----

TEST_F(announce_ticker, loginKeepsTheFiveNewestPinnedLinesNewestFirst) {
    record({"ON_GET_CONTEXT_LIST"});
    const std::vector<Json> pinned = numbered(1, 7, "p");
    const std::vector<Json> notices = {Json{{"id", 1}, {"outTime", 3000}}};
    others::onGetContextList({Json(notices), Json(pinned)});
    EXPECT_EQ(Json(data().topMessage), Json(announce::onTopFive(pinned)));
    EXPECT_EQ(data().topMessage.front(), (Json{{"p", 7}}));
    EXPECT_EQ(data().sysQueue.front()["outTime"], 2000);  // the countdown ran once at once
    EXPECT_TRUE(announce::state().sysTimer);
    EXPECT_EQ(events, std::vector<std::string>{"ON_GET_CONTEXT_LIST"});
}

TEST_F(announce_ticker, pinnedChatLineBecomesTheTickersNextText) {
    record({"ON_ANNOUNCE_LIST"});
    others::onGetContextList({Json::array(), Json(numbered(1, 3, "p"))});
    others::onSendChatContext({Json{{"type", 2}, {"name", "阿花"}, {"context", "大家好"}}});
    EXPECT_EQ(announce::state().showList, "阿花： 大家好");
    // The login stored p = 3, 2, 1 and the chat line is put at the end, which gives four: the
    // newest line stands last here, although the login's own lines are newest first.
    ASSERT_EQ(data().topMessage.size(), 4u);
    EXPECT_EQ(data().topMessage.front(), (Json{{"p", 3}}));  // appended after the login's lines
    EXPECT_EQ(events, std::vector<std::string>{"ON_ANNOUNCE_LIST"});
}

TEST_F(announce_ticker, chatLinesKeepThirtyOnTheBoardList) {
    data().announceList = numbered(1, 30);
    others::onSendChatContext({Json{{"type", 1}, {"context", "新"}}});
    ASSERT_EQ(data().announceList.size(), 30u);
    EXPECT_EQ(data().announceList.front(), (Json{{"n", 2}}));
    EXPECT_EQ(data().announceList.back()["context"], "新");
}

// From ten entries on, a system notice pushes the oldest out, so 12 stays 12 and is not cut down
// to ten, while nine grows to ten.
TEST_F(announce_ticker, systemNoticeOfKindThreeKeepsTheListAtItsLengthFromTen) {
    data().announceList = numbered(1, 12);
    others::onSendSystemContext({Json{{"id", 9}, {"type", 3}, {"outTime", 5000}}});
    ASSERT_EQ(data().announceList.size(), 12u);
    EXPECT_EQ(data().announceList.front(), (Json{{"n", 2}}));
    data().announceList = numbered(1, 9);
    others::onSendSystemContext({Json{{"id", 10}, {"type", 3}, {"outTime", 5000}}});
    EXPECT_EQ(data().announceList.size(), 10u);
}

// The hint's charId equals the player's id, 10, so it is the player's own. While the lottery is
// open it waits in minMessage and reaches neither the one-time queue nor the board's list.
TEST_F(announce_ticker, playersHintWaitsWhileTheLotteryIsOpen) {
    record({"NEW_SYSTEM_CONTEXT"});
    data().UserInfo.record["id"] = 10;
    const Json hint = {{"id", 3}, {"type", 4}, {"charId", 10}, {"context", "抽到了"}};
    scene::random::create();
    others::onSendSystemContext({hint});
    EXPECT_EQ(Json(data().minMessage), Json::array({hint}));
    EXPECT_TRUE(data().oncMessage.empty());
    EXPECT_TRUE(data().announceList.empty());

    // Once the lottery shows its notices the hint is shown like any other.
    scene::random::showNotices();
    scene::random::exit();
    EXPECT_TRUE(data().minMessage.empty());
    EXPECT_EQ(Json(data().oncMessage), Json::array({hint}));
    EXPECT_EQ(Json(data().announceList), Json::array({hint}));
    EXPECT_EQ(events, (std::vector<std::string>{"NEW_SYSTEM_CONTEXT " + hint.dump(),
                                                "NEW_SYSTEM_CONTEXT"}));

    // With the lottery closed the hint goes straight to the one-time queue. The same notice is not
    // recognised as a repeat, so there are now two.
    others::onSendSystemContext({hint});
    EXPECT_EQ(data().oncMessage.size(), 2u);
}

}  // namespace
