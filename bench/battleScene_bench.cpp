// Figures for a whole campaign battle on the battle screen, on the tests' fake host and the
// packaged tables: stage 2 from the battle view (the battle loading scene, the armature preload,
// the screen) to its leave, in auto play (its button tapped as a player would), in frames of
// 0.02 s of virtual time run as fast as they go; and the shared headless walk replaying the moves
// that battle journalled. Milliseconds per battle, frames, the peak node count on the stage (read
// every 25 frames), microseconds a frame, and how many times longer the battle takes on the screen
// than headless.
// Printed lines go to a counter instead of the terminal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/data.h"
#include "battle/pve.h"
#include "scene/battle/scene.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "common/db.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/touch.h"
#include "scene/campaignHooks.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/battle_player.h"
#include "support/fresh_platform.h"
#include "support/reset_all.h"

namespace {

namespace core = common::system::core;
using platform::engine::Director;
using platform::engine::Node;

constexpr double kFrame = 0.02;
constexpr int kMaxFrames = 200000;  // 4000 s of battle: a battle that never ends gives up
constexpr int kPeakEvery = 25;

// Milliseconds of one battle on the screen, the last one measured (for the ratio).
double screenMilliseconds = 0;
// The moves of the last battle played on the screen, and its start record.
std::vector<Json> journalled;

std::int64_t nodesBelow(const Node& node) {
    std::int64_t count = 1;
    for (const auto& child : node.children()) count += nodesBelow(*child);
    return count;
}

bool prepare(std::string& error) {
    support::resetAllUnits();
    Director::instance().useVirtualClock(1'700'000'000.0);
    static const std::string folder = support::makeTempFolder("battleScene_bench");
    platform::engine::setWritablePath(folder);
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
    platform::engine::setLineSink([](std::string_view) {});
    if (!common::template_::gamedata::load(&error)) return false;
    core::setIsClient(true);
    core::load();
    if (!logic::db::startDatabases() || !battle::data::battleDbInit()) {
        error = "the databases or the battle journal do not open";
        return false;
    }
    scene::popupScreens::install();
    scene::campaignHooks::install();
    if (!handler::all::load({})) {
        error = "the handlers do not register";
        return false;
    }
    // A purse that always pays the revival, so a lost wave plays on.
    battle::pve::pveHooks hooks = battle::pve::installedHooks();
    hooks.wallet.diamonds = [] { return int64_t{1} << 40; };
    battle::pve::setHooks(hooks);
    scene::sceneManager::change(popup::SceneType::black);
    Director::instance().advance(0.1);
    return true;
}

// The auto button, tapped once it takes touches.
bool tapAuto() {
    battle::scene::WidgetDesc* node = battle::scene::state().widget.at("auto_btn");
    if (!node || !node->obj || !node->obj->isTouchEnabled() || !node->obj->isRunning())
        return false;
    platform::engine::ui::testing::tap(*node->obj);
    return battle::scene::state().autoFlag;
}

void BM_battleSceneStage2(benchmark::State& state) {
    Director& director = Director::instance();
    const Json record = support::demoStartRecord(2);
    std::int64_t frames = 0, peak = 0, battles = 0;
    std::optional<int> firstFrames;  // every battle of the run plays the same frames
    double milliseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        if (!prepare(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<Json> moves;
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        auto bf = battle::pve::startPveBattle(record, false, false, 0, true);
        if (!bf) {
            state.SkipWithError("the start record was refused");
            return;
        }
        // The moves as they go to the journal.
        const auto sender = bf->netSender;
        bf->netSender = [&moves, sender](battle::core::battleField& field, int64_t team,
                                         battle::core::battleAction& action) {
            moves.push_back(battle::core::actionToJson(action));
            return sender ? sender(field, team, action) : true;
        };
        bool shown = false, automatic = false, left = false;
        int frame = 0;
        for (; frame < kMaxFrames && !left; ++frame) {
            director.step(kFrame);
            const bool onScreen =
                scene::sceneManager::currentScene() == popup::SceneType::tvbattleScene &&
                battle::scene::state().this_;
            shown = shown || onScreen;
            if (onScreen && !automatic) automatic = tapAuto();
            if (shown && !onScreen) left = true;
            if (frame % kPeakEvery == 0 && director.runningScene())
                peak = std::max(peak, nodesBelow(*director.runningScene()));
        }
        const double took = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - began)
                                .count();
        state.PauseTiming();
        if (!left) {
            state.SkipWithError("the battle did not leave its screen");
            return;
        }
        if (firstFrames && *firstFrames != frame) {
            const std::string why = "the battle took " + std::to_string(frame) +
                                    " frames, the first one " + std::to_string(*firstFrames);
            state.SkipWithError(why.c_str());
            return;
        }
        firstFrames = frame;
        milliseconds += took;
        frames += frame;
        ++battles;
        journalled = std::move(moves);
        support::resetAllUnits();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(battles);
    screenMilliseconds = milliseconds / n;
    state.counters["ms/battle"] = milliseconds / n;
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["us_per_frame"] = milliseconds * 1000 / static_cast<double>(frames);
    state.counters["peak nodes"] = static_cast<double>(peak);
    state.counters["moves"] = static_cast<double>(journalled.size());
}

void BM_battleSceneStage2Walk(benchmark::State& state) {
    if (journalled.empty()) {
        state.SkipWithError("no journalled moves: run BM_battleSceneStage2 first");
        return;
    }
    std::string error;
    if (!prepare(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Json record = support::demoStartRecord(2);
    double milliseconds = 0;
    std::int64_t battles = 0, ended = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        auto bf = battle::pve::startPveBattle(record, false, false, 0, false);
        if (!bf) {
            state.SkipWithError("the start record was refused");
            return;
        }
        std::size_t next = 0;
        battle::data::walkFeed feed;
        feed.next = [&next](battle::core::battleField&,
                            const battle::view::ViewCommand*) -> std::optional<Json> {
            if (next >= journalled.size()) return std::nullopt;
            return journalled[next++];
        };
        const battle::data::walkResult result = battle::data::walkBattle(*bf, feed);
        milliseconds += std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now() - began)
                            .count();
        ended += result.outcome == battle::data::walkOutcome::ended;
        ++battles;
    }
    const double n = static_cast<double>(battles);
    state.counters["ms/battle"] = milliseconds / n;
    state.counters["ended"] = static_cast<double>(ended) / n;
    state.counters["on-screen/headless"] = screenMilliseconds / (milliseconds / n);
    support::resetAllUnits();
}

}  // namespace

BENCHMARK(BM_battleSceneStage2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_battleSceneStage2Walk)->Unit(benchmark::kMillisecond);
