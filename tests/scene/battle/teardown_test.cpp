// Leaving a battle gives back everything its screen took: whole battles with the packaged tables
// (a campaign stage in auto play, an arena round in a room whose local links the test draws, a
// co-op host beside its headless guest) played to their report and left, and a stage cut off
// mid-play by another screen. Then the scheduler's entries, the nodes with running actions, the
// event bus's listeners and the command handlers are compared with what the client held before
// the battle, the frame interval is back at 1/45 s, and the screen's root, a fighter's sprite and
// a tile, referenced weakly during the battle, are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/arenaFixture.h"
#include "battle/conf.h"
#include "battle/core.h"
#include "battle/pk.h"
#include "battle/pve.h"
#include "battle/pvp.h"
#include "scene/battle/scene.h"
#include "scene/battle/sceneTurns.h"
#include "scene/battle/swap.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "common/db.h"
#include "logic/event.h"
#include "logic/eventCounts.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "handler/battle.h"
#include "scene/alert.h"
#include "scene/campaignHooks.h"
#include "scene/kit_request.h"
#include "scene/loading.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "scene/tool_remote.h"
#include "support/battle_player.h"
#include "support/client_units.h"
#include "support/fake_relay.h"
#include "support/screen.h"
#include "support/pictures.h"
#include "support/scene_stand_in.h"
#include "support/room_state.h"

namespace {

namespace core = common::system::core;
namespace bscene = battle::scene;
namespace SceneType = scene::sceneManager::SceneType;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodeWeak;

constexpr double kFrame = 0.02;
constexpr double kBattleLimit = 900;  // game seconds a battle may take before the test gives up

// What the client holds outside a battle: a left battle must leave each figure as it found it.
struct Held {
    std::size_t timers = 0;  // scheduler entries, the head images' batch timer left out
    std::size_t actionNodes = 0;  // nodes with running actions
    std::vector<std::pair<std::string, std::size_t>> listeners;
    std::size_t handlers = 0;  // command handlers in the battle scene's registry
    bool beforeCommand = false;
};

Held heldNow() {
    Held now;
    Director& director = Director::instance();
    now.timers = director.scheduler().size() - (scene::tool::remoteBatchRunning() ? 1 : 0);
    now.actionNodes = director.actionManager().targetCount();
    now.listeners = logic::event::listenerCounts();
    for (const auto& handler : bscene::state().actionHandlerList->handlers) {
        if (handler) ++now.handlers;
    }
    now.beforeCommand = static_cast<bool>(bscene::state().actionHandlerList->beforeCommand);
    return now;
}

std::string listenersText(const std::vector<std::pair<std::string, std::size_t>>& listeners) {
    std::string out;
    for (const auto& [name, count] : listeners) out += " " + name + "×" + std::to_string(count);
    return out.empty() ? " none" : out;
}

// Whether the tree below node holds a node showing the picture.
bool shows(const Node& node, const std::string& picture) {
    if (node.texture() == picture && node.isVisible()) return true;
    for (const auto& child : node.children()) {
        if (shows(*child, picture)) return true;
    }
    return false;
}

// Weak references to what a battle's screen is made of, taken while it runs.
struct Taken {
    NodeWeak root, sprite, tile;
    bool complete = false;  // all three were held at once
    bool all() const { return !root.expired() && !sprite.expired() && !tile.expired(); }
};

class battleScene_teardown : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        support::startClientUnits(writable);
        if (HasFatalFailure()) return;
        // A purse that always pays the revival, so a lost wave plays on to the end.
        battle::pve::pveHooks hooks = battle::pve::installedHooks();
        hooks.wallet.diamonds = [] { return int64_t{1} << 40; };
        battle::pve::setHooks(hooks);
        scene::sceneManager::change(SceneType::black);
        advance(1);
        before = heldNow();
    }
    void TearDown() override {
        guest.reset();
        relay.reset();
        FreshPlatform::TearDown();
    }

    bool onScreen() const {
        return scene::sceneManager::currentScene() == SceneType::tvbattleScene &&
               bscene::state().this_;
    }
    bool reported(const std::string& call) {
        for (const auto& sent : host().sent) {
            if (sent.text.find(call) != std::string::npos) return true;
        }
        return false;
    }
    // The references, once the screen has a fighter on the field and a tile on the board.
    void take() {
        if (taken.all()) return;
        const auto& s = bscene::state();
        if (taken.root.expired() && s.this_) taken.root = s.this_;
        for (const auto& [slot, view] : s.Role) {
            if (taken.sprite.expired() && view && view->sprite) taken.sprite = view->sprite;
        }
        for (const auto& [row, cells] : battle::swap::state().iconList) {
            for (const auto& [col, tile] : cells) {
                if (taken.tile.expired() && tile && tile->obj) taken.tile = tile->obj;
            }
        }
        taken.complete = taken.complete || taken.all();
    }
    // Frames until the battle has left its screen and sent the report `call`; eachFrame runs on
    // every frame the screen is up. Answers whether both happened in time.
    bool playToLeave(const std::string& call, const std::function<void()>& eachFrame) {
        bool shown = false, left = false;
        for (double t = 0; t < kBattleLimit && !(left && reported(call)); t += kFrame) {
            Director::instance().step(kFrame);
            const bool up = onScreen();
            if (up) {
                take();
                if (eachFrame) eachFrame();
            }
            shown = shown || up;
            left = left || (shown && !up);
        }
        EXPECT_TRUE(shown) << "the battle never showed";
        EXPECT_TRUE(left) << "the battle never left its screen";
        EXPECT_TRUE(reported(call)) << "no " << call;
        return left && reported(call);
    }
    // After the next screen has gone in its turn: everything the battle held is given back.
    void expectNothingLeft() {
        EXPECT_TRUE(taken.complete) << "the references were never all taken";
        scene::sceneManager::change(SceneType::black);
        advance(2);
        const Held after = heldNow();
        EXPECT_EQ(after.timers, before.timers) << "scheduler entries";
        EXPECT_EQ(after.actionNodes, before.actionNodes) << "nodes with running actions";
        EXPECT_EQ(after.listeners, before.listeners)
            << "listeners before:" << listenersText(before.listeners)
            << "\nafter:" << listenersText(after.listeners);
        EXPECT_EQ(after.handlers, 0u) << "command handlers left registered";
        EXPECT_FALSE(after.beforeCommand);
        EXPECT_EQ(logic::event::listenerCount("USER_CONTEXT"), 0u) << "the room's chat listener";
        EXPECT_NEAR(Director::instance().animationInterval(), 1.0 / 45.0, 1e-12);
        EXPECT_TRUE(taken.root.expired()) << "the screen's root is still held";
        EXPECT_TRUE(taken.sprite.expired()) << "a fighter's sprite is still held";
        EXPECT_TRUE(taken.tile.expired()) << "a tile is still held";
    }
    // An arena round of the demo team against a lone copy of its first fighter, played with the
    // local links drawn until it has left its screen and sent its report; eachFrame runs beside.
    bool playArenaRound(const std::function<void()>& eachFrame = {}) {
        const Json badges = support::demoStartRecord(1)["badge"];
        const Json self = support::sideRecord({badges[0], badges[1], badges[2], badges[3]});
        Json lone = badges[0];
        lone["id"] = 201;  // the opponent's own copy of the first fighter
        const Json oppo = support::sideRecord({lone});
        auto bf = battle::pvp::startPvpBattle(support::arenaStart(self, oppo), true);
        EXPECT_TRUE(bf);
        if (!bf) return false;
        battle::core::battleField* arena = bf.get();
        bf.reset();
        return playToLeave("endPvpBattle", [&] {
            if (eachFrame) eachFrame();
            linkWhenAsked(*arena);
        });
    }
    // Draws the local side's link whenever the screen waits for it.
    void linkWhenAsked(battle::core::battleField& bf) {
        if (!bscene::state().waitFlag || !battle::pk::waitsForMoveOf(bf, bf.selfTeamId)) return;
        const battle::core::battleAction link = support::bestLink(bf);
        if (!link.list.empty()) bscene::onSwapEnd(link.list);
    }

    Held before;
    Taken taken;
    std::unique_ptr<support::FakeRelay> relay;
    std::unique_ptr<support::SceneStandIn> guest;
};

// The auto button, tapped once it takes touches; answers whether auto play is on.
bool tapAuto() {
    bscene::WidgetDesc* node = bscene::state().widget.at("auto_btn");
    if (!node || !node->obj || !node->obj->isTouchEnabled() || !node->obj->isRunning())
        return false;
    platform::engine::ui::testing::tap(*node->obj);
    return bscene::state().autoFlag;
}

TEST_F(battleScene_teardown, aCampaignStageInAutoPlayLeavesNothingBehind) {
    // As the server's start message does: the resume file and an empty journal come with it.
    battle::pve::onStartPveBattle(support::demoStartRecord(2), false, false, 0);
    bool automatic = false, entrance = false, removal = false, letters = false;
    ASSERT_TRUE(playToLeave("endPveBattle", [&] {
        const Node& stage = *Director::instance().runningScene();
        if (!entrance) {
            for (const auto& [slot, view] : bscene::state().Role) {
                if (view && view->sprite && view->sprite->isVisible()) entrance = true;
            }
            if (entrance) support::savePicture(stage, "entrance");
        }
        if (!automatic) automatic = tapAuto();
        if (!removal) {
            for (const auto& [row, cells] : battle::swap::state().iconList) {
                for (const auto& [col, tile] : cells) {
                    if (tile && tile->obj && tile->obj->opacity() == 0) removal = true;
                }
            }
            if (removal) support::savePicture(stage, "firstRemoval");
        }
        if (!letters && shows(stage, "tvUI/win_04.png")) {
            letters = true;
            support::savePicture(stage, "victoryLetters");
        }
    }));
    EXPECT_TRUE(automatic);
    EXPECT_TRUE(entrance && removal && letters) << "entrance " << entrance << ", removal "
                                                << removal << ", letters " << letters;
    expectNothingLeft();
}

// Another screen taking over mid-battle (a kick to the login, a server's scene change) finds
// fighters running, tiles falling, the turn timer and the screen's delays pending.
TEST_F(battleScene_teardown, aCampaignStageCutOffMidPlayLeavesNothingBehind) {
    for (const double at : {1.0, 4.0, 9.0, 17.0, 30.0}) {
        SCOPED_TRACE("cut off after " + std::to_string(at) + " s");
        taken = Taken{};
        battle::pve::onStartPveBattle(support::demoStartRecord(2), false, false, 0);
        bool automatic = false;
        for (double t = 0; t < at; t += kFrame) {
            Director::instance().step(kFrame);
            if (!onScreen()) continue;
            take();
            if (!automatic) automatic = tapAuto();
        }
        ASSERT_TRUE(onScreen()) << "the battle ended before it was cut off";
        expectNothingLeft();
    }
}

// The player ends the stage from the menu halfway through a wave: the battle is lost, reported
// and left.
TEST_F(battleScene_teardown, aCampaignStageEndedFromTheMenuLeavesNothingBehind) {
    battle::pve::onStartPveBattle(support::demoStartRecord(2), false, false, 0);
    bool automatic = false, ended = false;
    double played = 0;
    ASSERT_TRUE(playToLeave("endPveBattle", [&] {
        if (!automatic) automatic = tapAuto();
        played += kFrame;
        if (ended || played < 8) return;
        bscene::WidgetDesc* menu = bscene::state().widget.at("mian_btn");
        ASSERT_TRUE(menu && menu->obj);
        platform::engine::ui::testing::tap(*menu->obj);
        bscene::WidgetDesc* end = bscene::state().widgetSetting.at("panel/end_button");
        ASSERT_TRUE(end && end->obj) << "the menu opens with its end button";
        platform::engine::ui::testing::tap(*end->obj);
        scene::alert::onOk();
        ended = true;
    }));
    EXPECT_TRUE(ended);
    expectNothingLeft();
}

TEST_F(battleScene_teardown, anArenaRoundLeavesNothingBehind) {
    logic::userdata::data().currentRoom = support::roomWithId(7);  // the player waits in a room
    std::size_t roomListeners = 0;
    ASSERT_TRUE(playArenaRound([&] {
        roomListeners = std::max(roomListeners, logic::event::listenerCount("USER_CONTEXT"));
    }));
    EXPECT_EQ(roomListeners, 1u) << "a player in a room hears its chat during the battle";
    expectNothingLeft();
}

// The report the server never answers: the player waits on the loading scene for the request
// limit, then a box says so and its button goes to the hub; the answer that still comes later is
// taken (the arena experience) while the player stays where they are.
TEST_F(battleScene_teardown, anArenaReportUnansweredForTheLimitGivesABoxThenTheHub) {
    ASSERT_TRUE(playArenaRound());
    // The report went out in the last frame played.
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::loading);
    advance(scene::kit::kRequestLimit - 0.2);
    EXPECT_FALSE(scene::alert::box()) << "nothing before the limit";
    advance(0.3);
    ASSERT_TRUE(scene::alert::box());
    EXPECT_EQ(scene::alert::box()->text, scene::kit::kNoAnswerText);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::loading) << "the box comes first";
    support::savePicture(*Director::instance().runningScene(), "noAnswerBox");
    scene::alert::onCancel();  // its one button
    advance(1);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::mainScene);
    EXPECT_FALSE(scene::kit::waiting(scene::loading::report()));

    // Late, the answer is still taken.
    logic::userdata::data().UserInfo.setPvpExp(0);
    handler::battle::onPvpBattleEnd({1, 77, Json::object()});
    advance(1.5);
    EXPECT_EQ(logic::userdata::data().UserInfo.pvpExp(), 77);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::mainScene);
    EXPECT_FALSE(scene::alert::box());
}

TEST_F(battleScene_teardown, aCoopHostBesideItsHeadlessGuestLeavesNothingBehind) {
    constexpr int64_t kHost = 501, kGuest = 502;
    const Json demo = support::demoStartRecord(2);
    const Json record{{"pveId", 2},          {"randomList", demo["battleRandomQue"]},
                      {"badgeList", demo["badge"]}, {"master", nullptr},
                      {"invite", nullptr},   {"masterId", kHost},
                      {"guide", false}};
    auto hostBattle =
        battle::pve::startCoupePveBattle(record, Json::array({0, 0}), {kHost, kGuest}, true);
    auto guestBattle =
        battle::pve::startCoupePveBattle(record, Json::array({0, 0}), {kGuest, kHost}, false);
    ASSERT_TRUE(hostBattle && guestBattle);
    support::SceneStandIn::Hooks hooks;
    hooks.localPlayer = [](support::SceneStandIn& scene, const battle::view::ViewCommand& command) {
        const battle::view::Kind kind = battle::view::kindOf(command);
        if (kind != battle::view::Kind::waitAllAction && kind != battle::view::Kind::waitForSwap)
            return;
        scene.later(1, [&scene] {
            if (scene.waitFlag()) scene.submit(support::bestLink(scene.bf()));
        });
    };
    hooks.countdownEnd = [](support::SceneStandIn& scene, int64_t teamId) {
        scene.bf().turnTimeout(scene.bf(), teamId);
    };
    guest = std::make_unique<support::SceneStandIn>(guestBattle, std::move(hooks));
    relay = std::make_unique<support::FakeRelay>(support::FakeRelay::coop());
    battle::core::battleField* hostField = hostBattle.get();
    relay->join(kHost, [hostField](const std::vector<Json>& args) {
        battle::pve::onPushCoupeAction(*hostField, args.at(0), args.at(1));
    });
    relay->join(kGuest, [guestField = guestBattle.get()](const std::vector<Json>& args) {
        battle::pve::onPushCoupeAction(*guestField, args.at(0), args.at(1));
    });
    relay->attach(*guest, kGuest);
    relay->delay = [](const support::FakeRelay::Delivery& d) {
        return d.from == d.to ? 0.0 : 0.7;
    };
    // The screen's sends are collected after each frame, the report's too.
    auto& scheduler = Director::instance().scheduler();
    const platform::engine::TimerHandle collector = scheduler.schedule(
        [this](double) {
            if (relay) relay->collect(kHost);
        },
        0);
    guest->start();
    ASSERT_TRUE(playToLeave("endPveCoupeBattle", [&] { linkWhenAsked(*hostField); }));
    // The guest's report may come first; the host's goes once its screen has gone.
    auto done = [&] { return guest->left() && !relay->sentBy(kHost, "endPveCoupeBattle").empty(); };
    for (double t = 0; t < 60 && !done(); t += kFrame) Director::instance().step(kFrame);
    EXPECT_TRUE(guest->left());
    EXPECT_EQ(relay->sentBy(kHost, "endPveCoupeBattle").size(), 1u);
    // The collector, the guest and the relay are the test's own; what they hold goes with them.
    scheduler.unschedule(collector);
    guest.reset();
    relay.reset();
    guestBattle.reset();
    expectNothingLeft();
}

}  // namespace
