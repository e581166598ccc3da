// The first-run intro: five armature segments advanced by taps where the arrow bobs, then the
// story overlay, whose end logs in again with the saved token (on the fake host, and over a real
// link to the stand-in game server).
#include "scene/newGuide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/plot.h"
#include "handler/ncFixture.h"
#include "common/db.h"
#include "logic/http.h"
#include "logic/setting.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/effectPanel.h"
#include "scene/guidePlot.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "support/table_rows.h"
#include "support/world.h"
#include "toolFixture.h"

namespace {

namespace intro = scene::newGuide;
namespace story = scene::guidePlot;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace data = common::template_::data;
using engine::Vec2;

// SetUp saves this token under "loginToken", and the login expected at the end has to carry the
// same text.
constexpr const char* kSavedToken = "tok-intro-5521";
// The segments of res/anim/newGuide_001.movements.json.
constexpr double kSegmentSeconds[] = {2, 1.5, 1.5, 1.5, 2};

// Makes a registry with a single plot row in the opening group and adopts it, so the story overlay
// has one line to show. It has to run before the last segment ends, because the story opens then.
void installStory() {
    data::gametemplate::Registry registry;
    registry.add(support::tableFromObjects(
        data::plot::schema(),
        Json::array({{{"id", 1}, {"groupId", story::kOpeningGroup}, {"Content", 1},
                      {"name", "小爱"}, {"words", "欢迎。"}, {"initiative1", 1},
                      {"npcImage1", "1"}, {"npcImg2", "0"}}})));
    data::gametemplate::adopt(std::move(registry));
}

// Steps the director by one animation interval at a time until the condition holds or the limit is
// reached. A timeout is not reported as a failure, so callers check the state afterwards. The
// condition is tested before the first step, so one that already holds costs no time.
double until(const std::function<bool()>& test, double seconds = 15) {
    const double step = engine::Director::instance().animationInterval();
    double waited = 0;
    while (!test() && waited < seconds) {
        engine::Director::instance().advance(step);
        waited += step;
    }
    return waited;
}

// Presses and releases without advancing the clock, so a caller sees the state directly after the
// tap.
void tapScreen() {
    ui::testing::press(Vec2{320, 300});
    ui::testing::release();
}

// Skips the story once it takes input and taps the celebration panel away.
void finishStory() {
    // The skip button is looked up after the story reports that it takes input; pressing it
    // earlier would test a different state.
    until([] { return story::reading(); });
    const ui::WidgetPtr skip = story::bound("bg/btn_skip");
    // A failed assertion returns from this helper alone, and the calling test goes on.
    ASSERT_TRUE(skip);
    ui::testing::tap(*skip);
    until([] { return scene::effectPanel::tapGateOpen(); });
    ui::testing::press(Vec2{320, 480});
    ui::testing::release();
}

class newGuide_intro : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        screen(1136);
        common::system::core::setIsClient(true);
        common::system::core::load();
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        ASSERT_TRUE(logic::setting::saveSetting("loginToken", kSavedToken));
        installStory();
    }
    // Collects the parameters of the token logins among the messages sent so far, as JSON text.
    // Nothing is cleared here, so the list grows over a test and a repeated login would show as a
    // second entry.
    std::vector<std::string> logins() const {
        std::vector<std::string> out;
        for (const auto& s : platform::host::fakeBackend().sent) {
            const Json message = Json::parse(s.text);
            if (message.value("functionName", "") == "loginWithToken")
                out.push_back(message["parameters"].dump());
        }
        return out;
    }
    // Runs slightly past the fade, so the first segment is playing while nearly its whole length
    // is still ahead.
    void start() {
        scene::sceneManager::change(scene::sceneManager::SceneType::newGuide);
        advance(scene::sceneManager::kFadeSeconds + 0.05);
    }
};

TEST_F(newGuide_intro, tapsCountOnlyWhileTheArrowWaitsAndTheArrowStandsAtItsPlace) {
    start();
    ASSERT_TRUE(intro::armature());
    EXPECT_EQ(intro::armature()->getAnimation().movementCount(), 5);
    const Vec2 centre = support::worldAnchor(*intro::armature());
    EXPECT_DOUBLE_EQ(centre.x, 320);
    EXPECT_DOUBLE_EQ(centre.y, 568);
    struct Place {
        double x;
        double y;
    };
    // The y values are stretched from a height of 960 to the 1136 set in SetUp, while x stays as
    // it is: 600 becomes 710 and 440 becomes about 520.67.
    const Place places[] = {{150, 600 * 1136.0 / 960}, {300, 440 * 1136.0 / 960},
                            {300, 600 * 1136.0 / 960}, {300, 520 * 1136.0 / 960}};
    // Four rounds for five segments: the arrow waits after segments 0 to 3, and the last one leads
    // into the story without a tap.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(intro::segmentPlaying(), k);
        EXPECT_FALSE(intro::arrow()->isVisible());
        // Half the segment's length is well before its end, so this tap falls while the arrow is
        // still hidden.
        advance(kSegmentSeconds[k] / 2);
        tapScreen();
        EXPECT_EQ(intro::segmentPlaying(), k) << "a tap during a segment does nothing";
        until([] { return intro::waitingAfter().has_value(); });
        EXPECT_EQ(intro::waitingAfter(), k);
        const Vec2 at = support::worldAnchor(*intro::arrow());
        EXPECT_NEAR(at.x, places[k].x, 1e-9);
        EXPECT_NEAR(at.y, places[k].y, 1e-9);
        EXPECT_TRUE(intro::arrow()->isVisible());
        // The arrow bobs around its place: 10 above after 0.3 seconds and 10 below after 0.6. The
        // first position was read before any of this movement.
        advance(0.3);
        EXPECT_NEAR(support::worldAnchor(*intro::arrow()).y, places[k].y + 10, 0.01);
        advance(0.3);
        EXPECT_NEAR(support::worldAnchor(*intro::arrow()).y, places[k].y - 10, 0.01);
        if (k == 1) {
            EXPECT_NEAR(places[k].y, 520.67, 0.01);
            support::savePicture(*scene::sceneManager::runningRoot(), "introArrow");
        }
        tapScreen();
    }
    // The fourth tap started the last segment at once, with no time advanced in between.
    EXPECT_EQ(intro::segmentPlaying(), 4);
    // At 1.9 of 2 seconds the story must not exist yet; the half second allowed below covers the
    // remaining 0.1.
    advance(kSegmentSeconds[4] - 0.1);
    EXPECT_FALSE(story::root()) << "the story waits for the last segment's end";
    until([] { return story::root() != nullptr; }, 0.5);
    EXPECT_TRUE(story::attached());
    EXPECT_FALSE(intro::waitingAfter());
    tapScreen();
    EXPECT_FALSE(intro::segmentPlaying()) << "a tap after the last segment does nothing";
}

TEST_F(newGuide_intro, theSavedTokenGoesOutOnlyFromTheStorysCallbackAndOnce) {
    start();
    for (int k = 0; k < 4; ++k) {
        until([] { return intro::waitingAfter().has_value(); });
        tapScreen();
    }
    until([] { return story::root() != nullptr; });
    // The story being on screen is not enough to log in; its end has to be reached.
    EXPECT_EQ(logins(), std::vector<std::string>{});
    until([] { return story::reading(); });
    const ui::WidgetPtr skip = story::bound("bg/btn_skip");
    ui::testing::tap(*skip);
    // Waiting alone must not send the token, however long the panel has been up; the tap below
    // does.
    advance(3.5);
    EXPECT_EQ(logins(), std::vector<std::string>{}) << "not before the panel's tap";
    until([] { return scene::effectPanel::tapGateOpen(); });
    // Three taps in a row without advancing time must still produce one login, so the callback may
    // not run twice.
    for (int i = 0; i < 3; ++i) {
        ui::testing::press(Vec2{320, 480});
        ui::testing::release();
    }
    EXPECT_EQ(logins(), std::vector<std::string>{std::string("[\"") + kSavedToken + "\"]"});
}

TEST_F(newGuide_intro, leavingTheSceneUnloadsTheArmatureAndRemovesTheRoot) {
    start();
    // This copy keeps the node alive after the scene lets go of it, so its missing parent can be
    // checked below.
    const engine::NodePtr root = intro::root();
    ASSERT_TRUE(root);
    EXPECT_TRUE(engine::armatureRegistry().isRegistered(intro::kArmature));
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
    EXPECT_FALSE(intro::root());
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_FALSE(engine::armatureRegistry().isRegistered(intro::kArmature));
    // Longer than all five segments together, which last 8.5 seconds, so a leftover timer would
    // have had time to act.
    advance(10);
    EXPECT_FALSE(story::root()) << "nothing of the intro runs on";
}

// The same intro on a real link: the login goes to the game server with the token.
class newGuide_login : public nctest::Connection {};

TEST_F(newGuide_login, theStorysEndSendsTheSavedTokenToTheGameServer) {
    ASSERT_TRUE(connectAndOpen());
    storeToken();
    installStory();
    // Counts the token logins the server side has received so far.
    const auto loginsSoFar = [this] {
        const std::vector<Json> all = receivedOn(1);
        return std::count_if(all.begin(), all.end(), [](const Json& envelope) {
            return envelope.value("functionName", "") == "loginWithToken";
        });
    };
    // The count is taken before the intro starts, so logins made while connecting do not matter
    // and the check asks for exactly one more.
    const long before = loginsSoFar();
    scene::sceneManager::change(scene::sceneManager::SceneType::newGuide);
    advance(scene::sceneManager::kFadeSeconds + 0.05);
    for (int k = 0; k < 4; ++k) {
        until([] { return intro::waitingAfter().has_value(); });
        tapScreen();
    }
    until([] { return story::root() != nullptr; });
    finishStory();
    // The message travels over a real link, so its arrival is waited for instead of being checked
    // at once.
    ASSERT_TRUE(waitFor([&] { return loginsSoFar() == before + 1; }));
    // The list is kept in a variable because the iterator found below points into it. The wait
    // above guarantees at least one login, so that iterator can be dereferenced.
    const std::vector<Json> all = receivedOn(1);
    const auto last = std::find_if(all.rbegin(), all.rend(), [](const Json& envelope) {
        return envelope.value("functionName", "") == "loginWithToken";
    });
    EXPECT_EQ((*last)["parameters"], Json::array({nctest::kToken}));
}

}  // namespace
