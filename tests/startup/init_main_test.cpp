/*
 * Runs init::main and checks what it leaves behind: frame rate, sound setup, random seed and the
 * server-select scene. It then checks when a saved login makes server select connect by itself.
 * That needs a non-empty token and a saved server number found in globals::state().serverList, and
 * the outcome is read from login::serverlist::state(). Server select opens in either case.
 */
#include "startup/init.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "init_fixture.h"
#include "logic/setting.h"
#include "scene/login/serverlist.h"
#include "platform/engine/armature.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "platform/host/host.h"
#include "scene/sceneManager.h"

namespace {

namespace host = platform::host;
namespace sceneManager = scene::sceneManager;
using platform::engine::CapturedLines;
using init_main = initTest::GameStart;

TEST_F(init_main, mainSetsTheFrameRateTheSoundsAndOpensServerSelect) {
    host::setPlatformName("Android");
    // Begins at 30 frames a second so that the change to 60 is visible.
    platform::engine::Director::instance().setAnimationInterval(1.0 / 30);
    CapturedLines lines;
    init::main();
    // The second call must do nothing: mainRuns stays 1 and log holds a single "serverScene".
    init::main();
    EXPECT_EQ(init::state().mainRuns, 1);
    EXPECT_DOUBLE_EQ(platform::engine::Director::instance().animationInterval(), 1.0 / 60);
    EXPECT_EQ(AudioEngine::state().effectSuffix, ".ogg");
    const auto& preloaded = platform::engine::audio::player().preloadedEffects;
    EXPECT_EQ(preloaded.size(), 18u);
    EXPECT_EQ(preloaded.count("system_01.ogg"), 1u);
    EXPECT_EQ(preloaded.count("system_15.ogg"), 1u);
    EXPECT_EQ(preloaded.count("voice_03.ogg"), 1u);
    EXPECT_TRUE(platform::engine::armatureRegistry().isRegistered("loadingmini2"));
    EXPECT_EQ(log, std::vector<std::string>{"serverScene"});
    EXPECT_EQ(sceneManager::currentScene(), sceneManager::SceneType::serverScene);
    ASSERT_TRUE(init::state().seed.has_value());
    // The screens' random source starts from the game's seed.
    const int drawn = platform::engine::random::intIn(0, 1'000'000);
    // Seeding again with the stored seed must repeat the number just drawn. This holds only if
    // main seeded the source and nothing drew from it in between.
    platform::engine::random::seed(*init::state().seed);
    EXPECT_EQ(platform::engine::random::intIn(0, 1'000'000), drawn);
}

TEST_F(init_main, aSavedTokenAndListedServerConnectAtOnce) {
    globals::state().serverList = {Json{{"id", 1}, {"name", "一区"}},
                                   Json{{"id", 2}, {"name", "二区"}}};
    struct Case {
        std::string server;
        std::optional<std::string> token;
        std::optional<int> autoIndex;  // the server select's connectIdAuto, when told to connect
    };
    const std::vector<Case> cases = {
        {"2", "tok", 2},
        {"1", "tok", 1},
        {"5", "tok", std::nullopt},  // not listed
        {"x", "tok", std::nullopt},  // not a number
        {"2", "", std::nullopt},     // no token
        {"2", std::nullopt, std::nullopt},
        {"", "tok", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server + "/" + c.token.value_or("none"));
        // Without this the second case's main would return early, as mainRuns would already be 1.
        init::state() = init::State{};
        login::serverlist::reset();
        // Leaves server select, so that main's change to it builds the scene again and logs it.
        sceneManager::change(sceneManager::SceneType::black);
        ASSERT_TRUE(logic::setting::saveSetting("loginServer", c.server));
        // A case without a token saves a JSON null, which is distinct from the empty string of the
        // case above it; neither connects.
        ASSERT_TRUE(logic::setting::saveSetting("loginToken", c.token ? Json(*c.token) : Json()));
        log.clear();
        init::main();
        EXPECT_EQ(login::serverlist::state().notShowNow, c.autoIndex.has_value());
        // Saved server "2" with a token gives notShowNow true and connectIdAuto 2; the unlisted
        // "5" gives false and 0.
        EXPECT_EQ(login::serverlist::state().connectIdAuto, c.autoIndex.value_or(0));
        EXPECT_EQ(log, std::vector<std::string>{"serverScene"});
    }
}

}  // namespace
