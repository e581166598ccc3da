// The battle handlers' answers: what each message hands to the screens, shows or closes, the two
// purchase offers with their dialogs and requests, and the box of a refused co-op end. (The
// handlers call the battle modes directly; the campaign's start and end through the server's
// messages are followed end to end in the campaign hooks' test.)
#include "handler/battle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/consume.h"
#include "common/template/data/gametemplate.h"
#include "handler/battleFixture.h"
#include "platform/host/host.h"
#include "scene/arenaRankList.h"
#include "scene/badgeStreng.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/buy.h"
#include "scene/chat.h"
#include "scene/friendChoose.h"
#include "scene/loadingMin.h"
#include "scene/main.h"
#include "scene/sceneManager.h"
#include "support/table_rows.h"

namespace {

using namespace battleHandlerTest;
namespace core = common::system::core;

// Runs the handlers with the arguments a server message would carry and checks three things: the
// exact lines noted, the state of the open screens and the envelopes sent. The large table covers
// single answers, while the later tests follow a dialog or a scene change through several steps.
// Module state such as the player data, the open screens and the chat log outlives a case, so the
// loops reset what they compare and the order of the cases matters.
const std::string kStaminaQuestion =
    "alert 亲！您太操劳~活力不足了也！是否需要补充一点呢？ ok=补充 cancel=关闭";
// Expected wherever an answer ends the waiting. The case of no opponent leaves it out because
// there the spinner stays.
const std::string kSpinner = "event LOADINGMIN_CHANGE true";
// Also used as the opening time of chapter 3. With its duration of 1, a ticket opened at this very
// moment has the full hour left, which gives the label "剩余时间 1小时".
constexpr double kNowMs = 1.8e12;  // the synced clock, in milliseconds

// The status text of the open chapter list's key-item chapter.
std::string ticketLabel() {
    // An entry without a label is passed over, so a closed list or the wrong view gives the
    // fallback text and a readable mismatch instead of a null access.
    for (const scene::battlequest::LimitedEntry& entry : scene::battlequest::state().limitedList) {
        if (entry.data.id() == 3 && entry.label) return entry.label->text();
    }
    return "(not shown)";
}

// Each row picks the open screens, the handler and its arguments. The noted lines are compared as
// a whole list, so an extra line fails a row just as a missing one does.
TEST_F(battleHandler_boxes, eachMessageHandsOnShowsOrClosesAsItsAnswerDoes) {
    struct Case {
        const char* name;
        void (*handler)(const handlers::Args&);
        handlers::Args args;
        std::vector<std::string> calls;
        // The rows are filled by position. The defaults let a short row stop after its calls, but
        // a row that needs a later flag must spell out the ones before it.
        bool battlequest = false;
        bool badgeStreng = false;
        std::function<void()> shows = nullptr;  // what the open screens show afterwards
        bool mainLine = true;         // the chapter list's view
        bool pointList = false;       // a chapter's point list is open
        bool arena = false;           // the arena hub is open
    };
    const Json info = {{"pveId", 3}};
    const std::vector<Case> cases = {
        {"campaign refused for another reason",
         handlers::onNewPveBattleFailed,
         {"次数不足"},
         {kSpinner, "alert 次数不足"}},
        {"campaign refused for stamina",
         handlers::onNewPveBattleFailed,
         {"活力不足"},
         {kSpinner, kStaminaQuestion}},
        {"co-op end refused", handlers::onEndCoupePveBattleFailed, {"结算失败"}, {"alert 结算失败"}},
        {"arena refused for another reason",
         handlers::onNewPvpBattleFailed,
         {"对手不在"},
         {kSpinner, "alert 对手不在"}},
        {"arena points bought", handlers::onBuyPvpCntSucceed, {}, {"alert 购买成功",
                                                                  "event LOADINGMIN_CHANGE_NOW"}},
        {"arena points not bought",
         handlers::onBuyPvpCntFailed,
         {"钻石不够"},
         {"alert 钻石不够", "event LOADINGMIN_CHANGE_NOW"}},
        {"opponent found",
         handlers::onGetRandomBattleSucceed,
         {Json{{"charId", 1}}, Json{{"charId", 2}}, 7},
         {kSpinner, R"(arena pairing {"charId":1} {"charId":2} 7)"},
         false,
         false,
         nullptr,
         true,
         false,
         true},
        {"no opponent keeps the spinner",
         handlers::onGetRandomBattleFailed,
         {"暂无对手"},
         {"alert 暂无对手"}},
        {"world board with all parameters",
         handlers::onGetPvpRankList,
         {Json::array({Json{{"rank", 4}}}), 1, nullptr},
         {kSpinner},
         false,
         false,
         [] {
             // The message carried rank 4 and the board holds 5, so received ranks count from 0
             // and are raised by one when stored.
             const auto& held = scene::arenaRankList::boards().at("pvpWorld").ranklist;
             // A failed ASSERT leaves only this function, which keeps the next line from reading
             // an empty list while the loop goes on to the next case.
             ASSERT_TRUE(held && held->size() == 1);
             EXPECT_EQ(held->at(0).value("rank", Json()), 5) << "ranked from 1";
         }},
        {"friends' board",
         handlers::onGetPvpFriendList,
         {Json::array({Json{{"pvpExp", 3}}, Json{{"pvpExp", 9}}})},
         {kSpinner},
         false,
         false,
         [] {
             // The friends came as 3 and then 9. Finding 9 in front shows that the board sorts
             // from most points to fewest.
             const auto& held = scene::arenaRankList::boards().at("pvpFriend").ranklist;
             ASSERT_TRUE(held && held->size() == 2);
             EXPECT_EQ(held->at(0).value("pvpExp", Json()), 9) << "ordered by arena points";
         }},
        {"lenders",
         handlers::onGetHelpList,
         {Json::array({Json{{"charId", 8}}})},
         {kSpinner},
         false,
         false,
         [] {
             // The point list opens the lender choice in its slot (a lender without a team badge
             // is left out there).
             EXPECT_EQ(scene::battleChapter::state().slot.child, &scene::friendChoose::subWidget());
         },
         true,
         true},
        {"lenders that are no list", handlers::onGetHelpList, {"x"}, {kSpinner}},
        {"lender count", handlers::onFreshHelpCnt, {5}, {}},
        {"ticket not bought", handlers::onBuyPveChapterFailed, {"已购买"}, {"alert 已购买"}},
        {"battle key refused", handlers::onPullBattleKeyFailed, {"钥匙失败"}, {"alert 钥匙失败"}},
        {"special stages, chapter list closed",
         handlers::onGetPveSpecialInfo,
         {Json{{"zodiac", "2"}}},
         {}},
        {"special stages reach the open chapter list unconverted",
         handlers::onGetPveSpecialInfo,
         {Json{{"zodiac", "2"}}},
         {},
         true,
         false,
         [] { EXPECT_TRUE(scene::battlequest::state().mainList.at(0).specialFlag); }},
        {"ticket chapters, chapter list closed", handlers::getBuyPveChapter, {Json::object()}, {}},
        {"ticket chapters refresh the open chapter list",
         handlers::getBuyPveChapter,
         {Json{{"3", kNowMs}}},
         {},
         true,
         false,
         [] { EXPECT_EQ(ticketLabel(), "剩余时间 1小时"); },
         false},
        {"ticket bought, chapter list first",
         handlers::onBuyPveChapterSucceed,
         {3, kNowMs},
         {},
         true,
         true,
         [] {
             // The strengthening screen is open too in this case, but the chapter list takes the
             // answer: its label is refreshed and the point list of chapter 3 opens in its slot.
             // The next case closes the list and so reaches the other path.
             EXPECT_EQ(ticketLabel(), "剩余时间 1小时");
             EXPECT_EQ(scene::battlequest::state().slot.child, &scene::battleChapter::subWidget());
             EXPECT_EQ(scene::battleChapter::fields().chapterId, 3);
         },
         false},
        {"ticket bought from the strengthening screen",
         handlers::onBuyPveChapterSucceed,
         {3, kNowMs},
         {},
         false,
         true,
         [] {
             // The workshop jumps to the chapter: outside the hub, through the room's pane.
             EXPECT_EQ(scene::chat::state().log.calls,
                       (std::vector<std::string>{"onExitPve", "battleTouch", "hideTable"}));
         }},
        {"ticket bought without time still refreshes",
         handlers::onBuyPveChapterSucceed,
         {3},
         {},
         true,
         false,
         [] {
             // This message brings no time, so nothing new is recorded. The full hour comes from
             // the kNowMs that an earlier case stored for chapter 3.
             EXPECT_EQ(ticketLabel(), "剩余时间 1小时") << "the opening recorded before";
             EXPECT_EQ(scene::battlequest::state().slot.child, &scene::battleChapter::subWidget());
         },
         false},
        {"ticket bought, no screen open", handlers::onBuyPveChapterSucceed, {3, 1000}, {}},
    };
    installCampaign();
    // Must come before the cases, since the remaining time on the label is reckoned against the
    // synced clock.
    core::onSyncTime(kNowMs);
    // The cases share one player state and must keep their order. The ticket case without a time
    // needs the opening stored before it, and the last case overwrites that opening with 1000,
    // which would spoil the label for any case after it.
    for (const Case& c : cases) {
        // Cleared before the screens are set up, so a line noted while they open would also fail
        // the case.
        calls.clear();
        setChapterListOpen(c.battlequest, c.mainLine);
        // A bought ticket can leave the point list open, so it is closed here and reopened only
        // for the case that asks for it.
        scene::battleChapter::exit();
        if (c.pointList) scene::battleChapter::create(platform::engine::Node::create());
        scene::badgeStreng::setOpen(c.badgeStreng);
        // The log gathers across cases, and the strengthening case expects exactly its three
        // entries.
        scene::chat::state().log = {};
        setArenaOpen(c.arena);
        c.handler(c.args);
        // The pairing is read only after the handler has returned, so its line always stands last.
        // Its place behind the spinner line says nothing about which of the two happened first.
        collectScreenCalls();
        EXPECT_EQ(calls, c.calls) << c.name;
        // The checks in shows cannot see the case, so the trace adds its name to their failures.
        SCOPED_TRACE(c.name);
        if (c.shows) c.shows();
    }
    // Checked once for the whole table: even the refusal for stamina only asks its question, and
    // no request leaves before a confirm.
    EXPECT_TRUE(sent().empty());
}

// The two purchase offers: the dialog each opens, and the request only its confirm sends.
TEST_F(battleHandler_boxes, purchaseOffersOpenTheirDialogAndOnlyItsConfirmSends) {
    struct Case {
        const char* name;
        std::function<void()> offer;
        std::string dialog;  // its texts and price row as shown
        std::string request;
    };
    const std::vector<Case> cases = {
        {"stamina, from the question's confirm",
         [this] {
             // Stamina takes two steps: the refusal opens a question, and the question's confirm
             // opens the purchase dialog. The arena offer below has no question and opens its
             // dialog straight from the refusal.
             handlers::onNewPveBattleFailed({"活力不足"});
             ASSERT_TRUE(lastBox.okFunc);
             EXPECT_FALSE(lastBox.cancelFunc);  // cancel only closes the question
             // The newest line is still the question, so nothing was noted after it.
             EXPECT_TRUE(calls.back().starts_with("alert "));
             lastBox.okFunc();
         },
         R"("恢复活力" "当前活力" "4/20" "此次操作将回复全部活力" 2)",
         R"({"functionName":"buyActive"})"},
        {"arena points, at once",
         [] { handlers::onNewPvpBattleFailed({"竞技点数不足"}); },
         R"("恢复竞技点" "当前竞技点" "0/5" "此次操作将回复全部竞技点" 6)",
         R"({"functionName":"buyPvpCnt"})"},
    };
    // Goes before the consume rows below, because it adopts a registry with the level table alone.
    installStaminaLevels();
    // The dialog stands on the running scene and prices from the consume table.
    common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        common::template_::data::consume::schema(),
        Json::array({{{"id", 2}, {"diamond", 50}}, {{"id", 6}, {"diamond", 30}}})));
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    // The scene change runs on the clock, so time must pass before an offer can use the running
    // scene.
    advance(0.6);
    data().UserInfo.setActive(4);
    // The level table starts level 2 at 100 and level 3 at 200, so 150 gives level 2. With 4
    // stamina left the dialog reads "4/20".
    data().UserInfo.setActiveExp(150);  // level 2, 20 at most
    data().UserInfo.setPvpCnt(0);
    for (const Case& c : cases) {
        calls.clear();
        // Sent envelopes pile up, so without this the second case would also see the first one's
        // request.
        platform::host::fakeBackend().sent.clear();
        // Drops the dialog of the case before, so that shown() below can only be true through this
        // offer.
        scene::buy::reset();
        c.offer();
        ASSERT_TRUE(scene::buy::shown()) << c.name;
        // A copy, so its texts and functions stay usable whatever cancel and confirm do to the
        // module's own dialog.
        const scene::buy::BuyDialog dialog = *scene::buy::shown();
        // Each text is dumped as JSON and so stands in quotes, with the bare price row at the end.
        // This keeps empty or swapped texts visible in a failure.
        EXPECT_EQ(Json(dialog.title).dump() + " " + Json(dialog.label).dump() + " " +
                      Json(dialog.value).dump() + " " + Json(dialog.effect).dump() + " " +
                      std::to_string(dialog.priceRow),
                  c.dialog)
            << c.name;
        // Cancel runs first on the same dialog. As nothing has been sent after it, the request
        // found later can come only from the confirm.
        if (dialog.cancel) dialog.cancel();
        EXPECT_TRUE(sent().empty()) << c.name;
        calls.clear();
        ASSERT_TRUE(dialog.confirm) << c.name;
        // Pressed through the module instead of calling the copied function, so that the waiting
        // purchase checked below is covered as well.
        scene::buy::pressConfirm();
        // Comparing with a list of one also catches a request sent twice.
        EXPECT_EQ(sent(), std::vector<std::string>{c.request}) << c.name;
        // The dialog's request record waits for the answer behind the spinner.
        EXPECT_TRUE(scene::buy::purchaseWaits()) << c.name;
        EXPECT_TRUE(scene::loadingMin::shown()) << c.name;
    }
}

// The offers depend on the whole text being equal. An added character at the end, a leading space
// or a closing mark is enough to fall back to the plain alert.
TEST_F(battleHandler_boxes, onlyTheTwoKnownTextsBecomeOffers) {
    // Near misses are shown as they came.
    for (const char* text : {"活力不足了", " 活力不足", "竞技点数不足!"}) {
        calls.clear();
        handlers::onNewPveBattleFailed({text});
        handlers::onNewPvpBattleFailed({text});
        // Each text goes through both handlers, which gives two pairs of a spinner line and an
        // alert, four lines in all.
        EXPECT_EQ(calls, (std::vector<std::string>{kSpinner, std::string("alert ") + text,
                                                   kSpinner, std::string("alert ") + text}));
    }
}

TEST_F(battleHandler_boxes, refusedCoopEndLeadsToTheChapterListOnceTheMainSceneHasLoaded) {
    handlers::onEndCoupePveBattleFailed({"结算失败"});
    // One button, which runs the action (the back key too).
    EXPECT_FALSE(lastBox.okFunc);
    ASSERT_TRUE(lastBox.cancelFunc);
    // Plays the press of the single button, which starts the change to the main scene.
    lastBox.cancelFunc();
    EXPECT_EQ(scene::sceneManager::currentScene(), scene::sceneManager::SceneType::mainScene);
    scene::sceneManager::SceneModule* hub =
        scene::sceneManager::Scene(scene::sceneManager::SceneType::mainScene);
    // The step to the chapter list is parked on the scene module and runs once loading has ended.
    // Checking it here shows that it is still pending although the current scene has already
    // changed.
    ASSERT_TRUE(hub && hub->afterLoadingEnd);
    // Slightly longer than the fade, so the parked step has run when the sub-widget is read.
    advance(scene::sceneManager::kFadeSeconds + 0.1);  // the hub comes in
    EXPECT_EQ(scene::main::state().subWidget, &scene::battlequest::subWidget());
}

TEST_F(battleHandler_boxes, withNoScreenOpenTheHandlersOnlyDoTheirOwnPart) {
    data().UserInfo.setPvpCnt(1);
    handlers::onBuyPveChapterSucceed({3, 1000});
    handlers::onPvpBattleEnd({1, 30, Json::object()});
    // A second is well beyond the arena's delay of 0.2 s, so a late step would have left its line
    // before the list is checked.
    advance(1);
    collectScreenCalls();
    EXPECT_TRUE(calls.empty());
    // The ticket and the experience are recorded even though no screen was there to show them.
    EXPECT_EQ(data().pveChapterInfo.at(3), 1000);
    EXPECT_EQ(data().UserInfo.pvpExp(), 30);
}

}  // namespace
