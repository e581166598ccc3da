// Whole battles on the real battle screen. A campaign stage over loopback: the stand-in game
// server starts it, the screen plays it on auto play (its button touched where it stands) through
// its waves, the boss warning and the closing story, and the one report the server receives is
// what the battle-server program finds when it checks the journalled moves. An arena battle whose
// local links are dragged over the board by touch against the computer's drawn links. A co-op
// battle with its host on the screen (played by the unattended player) and its guest on the
// headless scene stand-in, joined by the fake relay whose delays make the partner's moves land
// while the host's screen is still animating. Packaged tables.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/arenaFixture.h"
#include "battle/battleTables.h"
#include "battle/conf.h"
#include "battle/core.h"
#include "battle/pk.h"
#include "battle/pve.h"
#include "battle/pvp.h"
#include "scene/battle/scene.h"
#include "scene/battle/sceneChat.h"
#include "scene/battle/sceneEnd.h"
#include "scene/battle/swap.h"
#include "battle/swapLogic.h"
#include "common/system/core.h"
#include "logic/interface.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/loadingBar.h"
#include "scene/loopbackHubFixture.h"
#include "scene/sceneManager.h"
#include "startup/autoplay.h"
#include "startup/autoplayBattle.h"
#include "support/battle_check_peer.h"
#include "support/battle_crosscheck.h"
#include "support/battle_player.h"
#include "support/child_process.h"
#include "support/fake_relay.h"
#include "support/scene_stand_in.h"

namespace {

using namespace loopbackHub;
namespace core = common::system::core;
namespace bscene = battle::scene;
namespace pve = battle::pve;

constexpr int64_t kHost = 501;
constexpr int64_t kGuest = 502;

// The campaign demo's badges and sequence in the co-op start record's fields.
Json coupeRecord(int64_t pveId) {
    Json demo = support::demoStartRecord(pveId);
    return Json{{"pveId", pveId},      {"randomList", demo["battleRandomQue"]},
                {"badgeList", demo["badge"]}, {"master", nullptr},
                {"invite", nullptr},   {"masterId", kHost},
                {"guide", false}};
}

// The client's units as the program starts them; the campaign case logs in over loopback, the
// others run on the fake host.
class battleScene_endToEnd : public loopbackHub::LoopbackHub {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        startClient();
    }
    void TearDown() override {
        if (collector) platform::engine::Director::instance().scheduler().unschedule(collector);
        guest.reset();
        relay.reset();
        pve::reset();
        FreshPlatform::TearDown();
    }

    // Notes each arrival of the server message, keeping the handler's work.
    static void noteArrivals(const std::string& name, std::vector<Json>& into) {
        const core::Handler handler = *core::listener(name);
        core::regListner(name, [&into, handler](const std::vector<Json>& args) {
            into.push_back(Json(args));
            handler(args);
        });
    }
    // Each command the screen plays, with the moment, from the battle screen's walk on.
    struct Played {
        battle::view::Kind kind;
        double at = 0;
        battle::view::ViewCommand command;
    };
    static void notePlayed(std::vector<Played>& into, const std::function<double()>& clock) {
        const std::shared_ptr<battle::view::Driver> driver = bscene::state().actionHandlerList;
        ASSERT_TRUE(driver);
        auto before = driver->beforeCommand;
        driver->beforeCommand = [&into, clock, before](battle::view::PlayState& play,
                                                       const battle::view::ViewCommand& command) {
            into.push_back({battle::view::kindOf(command), clock(), command});
            if (before) before(play, command);
        };
    }
    // Whether a node below shows a picture whose name starts so.
    static bool showsPicture(const platform::engine::Node& node, const std::string& start) {
        if (node.texture().rfind(start, 0) == 0) return true;
        for (const auto& child : node.children())
            if (showsPicture(*child, start)) return true;
        return false;
    }
    static bool onBattleScreen() {
        return scene::sceneManager::currentScene() ==
                   scene::sceneManager::SceneType::tvbattleScene &&
               bscene::state().this_;
    }

    std::unique_ptr<support::FakeRelay> relay;
    std::unique_ptr<support::SceneStandIn> guest;
    platform::engine::TimerHandle collector = 0;
};

// The battle-server program against a game-server stand-in of its own, ended with the test.
struct CheckingServer {
    support::BattleCheckPeer peer;
    std::string folder = support::makeTempFolder("battleScene_endToEnd_server");
    pid_t pid = -1;
    ~CheckingServer() { support::kill(pid); }
    bool start() {
        pid = peer.startProgram(TAVO_BINARY_DIR "/src/battle-server", folder);
        return support::waitUntil([this] {
            return peer.registered() && support::fileText(folder + "battle-server.out")
                                                .find("registerServerSucceed!!!") !=
                                            std::string::npos;
        });
    }
};

const std::vector<std::string> kNone;

TEST_F(battleScene_endToEnd, stageTwoOverLoopbackPlaysOnAutoAndReportsWhatTheBattleServerFinds) {
    logInToHub();
    ASSERT_FALSE(HasFatalFailure());
    // Stage 2 fought as for the first time, so that its closing story is told.
    ASSERT_TRUE(book.forgetClear(testAccount(), 2));
    std::vector<Json> starts;
    noteArrivals("onNewPveBattleSucceed", starts);
    const std::int64_t diamonds = data().UserInfo.diamonds();
    const std::int64_t coupons = data().UserInfo.coupons();
    core::call(logic::interface::newPveBattle, 2, data().mainTeamId);

    // The loading scene, the armature preload under its bar, then the battle screen (scene 23).
    // The answer comes over loopback: a frame of the wait is well under a millisecond of real
    // time, so a loaded machine needs many of them.
    ASSERT_TRUE(run(
        [] { return scene::sceneManager::currentScene() == SceneType::battleLoadingScene; }, 30));
    bool preloadShown = false;
    std::shared_ptr<battle::core::battleField> bf;
    auto journal = std::make_shared<Json>(Json::array());
    ASSERT_TRUE(run(
        [&] {
            preloadShown = preloadShown || scene::loadingBar::this_() != nullptr;
            if (!bf && bscene::state().bf) {
                bf = bscene::state().bf;
                fixTheLinks(*bf);
                // The moves as the journal takes them, in the form the battle server checks.
                const auto recorder = bf->netSender;
                bf->netSender = [journal, recorder](battle::core::battleField& field,
                                                    int64_t teamId,
                                                    battle::core::battleAction& action) {
                    if (recorder && !recorder(field, teamId, action)) return false;
                    const pve::pveStageInfo* stage = pve::stageOf(field);
                    journal->push_back(Json::array(
                        {action.type, stage ? stage->processCnt : 0, field.play.round,
                         field.play.playedAction, battle::core::actionToJson(action).dump()}));
                    return true;
                };
            }
            return onBattleScreen();
        },
        30));
    EXPECT_TRUE(preloadShown);
    ASSERT_TRUE(bf);
    EXPECT_EQ(bscene::state().bf, bf);
    EXPECT_FALSE(bscene::state().animList.empty()) << "the fighters' armatures are loaded";
    ASSERT_EQ(starts.size(), 1u);
    const Json start = starts[0];
    EXPECT_EQ(start[0]["pveId"], 2);
    EXPECT_EQ(start[2], true) << "a first clear tells the closing story";
    const pve::pveStageInfo* stage = pve::stageOf(*bf);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->processTotal, 3);

    // Auto play, by a touch where its button stands.
    ASSERT_TRUE(touch([] { return battleControl("auto_btn"); }, 30));
    EXPECT_TRUE(bscene::state().autoFlag);

    // The waves to the end; the boss warning before the last; the story's lines tapped through.
    std::vector<int64_t> waves{stage->processCnt};
    int64_t warnedAt = -1;
    std::set<int64_t> lines;  // the closing story's lines
    double sinceTap = 0;
    bool banner = false;  // the victory sequence, which the arena leaves out
    ASSERT_TRUE(run(
                    [&] {
                        if (const pve::pveStageInfo* now = pve::stageOf(*bf);
                            now && now->processCnt != waves.back())
                            waves.push_back(now->processCnt);
                        if (bscene::endState().warning && warnedAt < 0) warnedAt = waves.back();
                        banner = banner || (bscene::state().this_ &&
                                            showsPicture(*bscene::state().this_, "tvUI/tongguan"));
                        sinceTap += 1.0 / 30;
                        const bscene::EndState& end = bscene::endState();
                        const auto* bg = bscene::state().pointWidget.at("bg");
                        if (end.story && bg && bg->obj && sinceTap > 0.5 &&
                            ui::hitTest(ui::testing::centreOf(*bg->obj)) == bg->obj.get()) {
                            // The closing story is told once the last wave is beaten.
                            if (waves.back() == stage->processTotal) lines.insert(end.content);
                            ui::testing::tap(*bg->obj);
                            sinceTap = 0;
                        }
                        return server.hasReceived("endPveBattle");
                    },
                    900))
        << "the battle never ended: " << battleSummary();
    EXPECT_EQ(waves, (std::vector<int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(warnedAt, 2) << "the boss warning comes before the third wave";
    EXPECT_FALSE(lines.empty()) << "the closing story was told";
    EXPECT_TRUE(banner) << "a won stage shows the victory banner";
    EXPECT_EQ(bf->endAnim, 10);
    settle(3);
    const std::vector<Json> reports = receivedOf("endPveBattle");
    ASSERT_EQ(reports.size(), 1u);
    const Json report = reports[0]["parameters"][0];
    EXPECT_EQ(report["result"], 1);
    EXPECT_EQ(report["pveId"], 2);

    // The battle server replays the journalled moves from the same start and finds the same.
    ASSERT_FALSE(journal->empty());
    support::campaignRecord played;
    played.info = start[0];
    played.purse = {diamonds, coupons, start[3].is_number_integer() ? start[3].get<int64_t>() : 0};
    played.actionList = *journal;
    CheckingServer checker;
    ASSERT_TRUE(checker.start()) << support::fileText(checker.folder + "battle-server.out");
    checker.peer.send("pveBattle",
                      support::checkRequest(played, data().UserInfo.id(), testAccount()));
    ASSERT_TRUE(support::waitUntil(
        [&] { return !checker.peer.replies("onEndPveBattle").empty(); }))
        << support::fileText(checker.folder + "battle-server.out");
    const Json reply = checker.peer.replies("onEndPveBattle")[0][2];
    EXPECT_EQ(support::fieldDifferences(report, reply), kNone);
}

TEST_F(battleScene_endToEnd, anArenaWonByDraggedLinksLeavesAtOnceAndReportsOnce) {
    std::vector<Json> results;
    battle::pvp::setResultCallBack([&](const Json& result) { results.push_back(result); });
    battle::pvp::onStartPvpBattle(
        support::arenaStart(support::sideRecord({support::badgeRecord(1, 1, 4000),
                                                 support::badgeRecord(2, 2, 4000),
                                                 support::badgeRecord(3, 3, 4000)}),
                            support::sideRecord({support::badgeRecord(11, 4, 300)})),
        Json());
    platform::engine::Director& director = platform::engine::Director::instance();
    double clock = 0;
    const auto step = [&] {
        director.step(1.0 / 30);
        clock += 1.0 / 30;
    };
    for (int i = 0; i < 900 && !onBattleScreen(); ++i) step();
    ASSERT_TRUE(onBattleScreen());
    const std::shared_ptr<battle::core::battleField> bf = bscene::state().bf;
    ASSERT_TRUE(bf && battle::pvp::arenaOf(*bf));
    EXPECT_TRUE(bf->noAuto);
    bf->cpuShuffle = support::keepOrder;
    std::vector<Played> played;
    notePlayed(played, [&clock] { return clock; });
    ASSERT_FALSE(HasFatalFailure());
    // The links the rules took, by side.
    std::vector<std::pair<int64_t, std::vector<battle::conf::Cell>>> links;
    const auto effect = bf->operation;
    bf->operation = [&links, effect](battle::core::battleField& b, int64_t teamId,
                                     battle::core::battleAction& action) {
        if (action.type == battle::conf::code(battle::conf::UserAction::swap) &&
            !action.list.empty())
            links.emplace_back(teamId, action.list);
        return effect ? effect(b, teamId, action) : battle::core::operation(b, teamId, action);
    };

    std::vector<std::vector<battle::conf::Cell>> dragged;
    std::vector<double> computerDelays;
    std::optional<double> drawStarted;  // when the computer's link being drawn was handed over
    bool firstTileShown = false;
    bool banner = false;
    std::string draggedAt;
    double leftAt = -1;
    for (int i = 0; i < 30 * 900 && leftAt < 0; ++i) {
        step();
        if (!onBattleScreen()) {
            leftAt = clock;
            break;
        }
        // The victory sequence's banner and letters.
        banner = banner || showsPicture(*bscene::state().this_, "tvUI/tongguan");
        const battle::swap::State& board = battle::swap::state();
        // The computer's link: its first tile 0.5 s after the selection began.
        if (!board.cpuConnect) {
            drawStarted.reset();
            firstTileShown = false;
        } else {
            if (!drawStarted) drawStarted = clock;
            if (!firstTileShown && !board.selectList.empty()) {
                computerDelays.push_back(clock - *drawStarted);
                firstTileShown = true;
            }
        }
        // The local side's turn: its best link dragged over the tiles, once per wait.
        const std::string cursor =
            std::to_string(bf->play.round) + "," + std::to_string(bf->play.playedAction);
        if (bscene::state().waitFlag && bf->actionTeam && bf->actionTeam->id == 1 &&
            battle::core::isTeamCanOp(*bf, 1, battle::conf::UserAction::swap) &&
            board.panelTouch && !board.cpuConnect && cursor != draggedAt) {
            const battle::core::battleAction link = support::bestLink(*bf);
            ASSERT_FALSE(link.list.empty());
            draggedAt = cursor;
            const std::vector<battle::conf::Cell> drawn = autoplayBattle::drawLink(link.list);
            ASSERT_FALSE(drawn.empty()) << "no tile of the link could start it";
            dragged.push_back(drawn);
        }
    }
    ASSERT_GE(leftAt, 0) << "the arena never left its screen; status " << bf->status;
    EXPECT_EQ(bf->status, "victory");
    EXPECT_FALSE(banner) << "a won arena shows no victory banner";

    // Each local link the rules took is the one dragged; the computer linked in between.
    std::vector<std::vector<battle::conf::Cell>> ownLinks;
    int computerLinks = 0;
    for (const auto& [teamId, list] : links) {
        if (teamId == 1)
            ownLinks.push_back(list);
        else
            ++computerLinks;
    }
    ASSERT_GE(dragged.size(), 2u);
    EXPECT_EQ(ownLinks, dragged);
    EXPECT_GT(computerLinks, 0);
    ASSERT_FALSE(computerDelays.empty());
    for (const double delay : computerDelays) EXPECT_NEAR(delay, 0.5, 0.05);

    // The victory command leaves with its frame, without the victory sequence.
    const Played* completed = nullptr;
    for (const Played& p : played)
        if (p.kind == battle::view::Kind::missionCompleted) completed = &p;
    ASSERT_NE(completed, nullptr);
    const auto* payload =
        battle::view::payloadOf<battle::view::cmd::missionCompleted>(completed->command);
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->effect.value_or(false));
    EXPECT_LE(leftAt - completed->at, 1.0 / 30 + 1e-9);

    // The report goes once, after the loading scene has taken over.
    for (int i = 0; i < 30 * 5; ++i) step();
    int reports = 0;
    for (const auto& sent : host().sent) {
        const Json envelope = Json::parse(sent.text, nullptr, false);
        if (!envelope.is_object() || envelope.value("functionName", "") != "endPvpBattle")
            continue;
        ++reports;
        EXPECT_EQ(envelope["parameters"][0]["succeed"], 1);
    }
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["succeed"], 1);
}

TEST_F(battleScene_endToEnd, aCoopHostOnTheScreenAndAGuestHeadlessPlayTheSameBattle) {
    const Json record = coupeRecord(2);
    auto hostBattle = pve::startCoupePveBattle(record, Json::array({0, 0}), {kHost, kGuest}, true);
    auto guestBattle =
        pve::startCoupePveBattle(record, Json::array({0, 0}), {kGuest, kHost}, false);
    ASSERT_TRUE(hostBattle && guestBattle);

    support::SceneStandIn::Hooks hooks;
    bool chatted = false;
    hooks.localPlayer = [&chatted](support::SceneStandIn& scene,
                                   const battle::view::ViewCommand& command) {
        const battle::view::Kind kind = battle::view::kindOf(command);
        if (kind != battle::view::Kind::waitAllAction && kind != battle::view::Kind::waitForSwap)
            return;
        scene.later(1, [&scene, &chatted] {
            if (!scene.waitFlag()) return;
            if (!chatted) {
                chatted = true;
                battle::core::battleAction line;
                line.type = battle::conf::code(battle::conf::UserAction::message);
                line.charId = kGuest;
                line.charName = "乙";
                line.content = "加油";
                scene.submit(line);
            }
            scene.submit(support::bestLink(scene.bf()));
        });
    };
    hooks.countdownEnd = [](support::SceneStandIn& scene, int64_t teamId) {
        scene.bf().turnTimeout(scene.bf(), teamId);
    };
    guest = std::make_unique<support::SceneStandIn>(guestBattle, std::move(hooks));

    relay = std::make_unique<support::FakeRelay>(support::FakeRelay::coop());
    int midAnimation = 0, disagreements = 0;
    relay->join(kHost, [&](const std::vector<Json>& args) {
        if (args.at(0) == Json(kGuest)) {
            if (!bscene::state().waitFlag) ++midAnimation;
        }
        pve::onPushCoupeAction(*hostBattle, args.at(0), args.at(1));
        // Where the partner's move was taken, the screen stood at the wait for it.
        if (bscene::state().this_ &&
            battle::pk::waitsForMoveOf(*hostBattle, 1) && !bscene::state().waitFlag)
            ++disagreements;
    });
    relay->join(kGuest, [&](const std::vector<Json>& args) {
        pve::onPushCoupeAction(*guestBattle, args.at(0), args.at(1));
    });
    relay->attach(*guest, kGuest);
    // The screen's sends are collected after each frame.
    collector = platform::engine::Director::instance().scheduler().schedule(
        [this](double) {
            if (relay) relay->collect(kHost);
        },
        0);
    relay->delay = [](const support::FakeRelay::Delivery& d) {
        return d.from == d.to ? 0.0 : 0.7;
    };
    autoplay::start(true);
    guest->start();

    bool shown = false, hostLeft = false, bubble = false;
    for (double t = 0; t < 900 && !(hostLeft && guest->left()); t += 0.1) {
        advance(0.1);
        const bool onScreen = scene::sceneManager::currentScene() ==
                              scene::sceneManager::SceneType::tvbattleScene;
        shown = shown || onScreen;
        hostLeft = hostLeft || (shown && !onScreen);
        if (onScreen && bscene::chatState().chatRenderList.count(kGuest)) bubble = true;
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hostLeft) << "the host's battle ends and leaves its screen";
    EXPECT_TRUE(guest->left());
    EXPECT_EQ(support::sharedPlayList(hostBattle->play),
              support::sharedPlayList(guestBattle->play));
    EXPECT_FALSE(relay->sentBy(kHost, "sendCoupePveAction").empty()) << "the screen's own moves";
    EXPECT_FALSE(relay->sentBy(kGuest, "sendCoupePveAction").empty());
    EXPECT_TRUE(hostBattle->netActionQueue.empty());
    EXPECT_EQ(hostBattle->status, guestBattle->status);
    EXPECT_GT(midAnimation, 0) << "partner moves landed while the screen was animating";
    EXPECT_EQ(disagreements, 0);
    EXPECT_TRUE(bubble) << "the guest's chat line shows as its bubble on the host's screen";
}

}  // namespace
