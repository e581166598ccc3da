#include "scene/loadingMin.h"

#include <gtest/gtest.h>

#include "logic/event.h"
#include "scene/sceneManager.h"
#include "support/fresh_platform.h"

namespace loadingMin = scene::loadingMin;
namespace event = logic::event;
namespace sceneManager = scene::sceneManager;

namespace {

class LoadingMinTest : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        loadingMin::install();
        sceneManager::change(sceneManager::SceneType::serverScene);
    }
    void TearDown() override {
        event::setSpinnerOpener(nullptr);
        FreshPlatform::TearDown();
    }
};
using loadingMin_spinner = LoadingMinTest;

TEST_F(loadingMin_spinner, closesByEventAfterTheMinimumOrAtOnce) {
    struct Case {
        const char* what;
        double openFor;  // seconds before the closing event
        std::function<void()> close;
        double stillShownFor;  // seconds after the event during which it stays
    };
    const std::vector<Case> cases = {
        {"change at 0.2 s", 0.2, [] { event::pushEvent("LOADINGMIN_CHANGE"); }, 0.25},
        {"change at 0.7 s", 0.7, [] { event::pushEvent("LOADINGMIN_CHANGE"); }, 0},
        {"change with true", 0.1, [] { event::pushEvent("LOADINGMIN_CHANGE", {true}); }, 0},
        {"change with false", 0.1, [] { event::pushEvent("LOADINGMIN_CHANGE", {false}); }, 0.35},
        {"change now", 0.1, [] { event::pushEvent("LOADINGMIN_CHANGE_NOW"); }, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadingMin::create()) << c.what;
        advance(c.openFor);
        ASSERT_TRUE(loadingMin::shown()) << c.what;
        c.close();
        if (c.stillShownFor > 0) {
            advance(c.stillShownFor);
            EXPECT_TRUE(loadingMin::shown()) << c.what;
            advance(0.5 - c.openFor - c.stillShownFor + 0.02);
        }
        EXPECT_FALSE(loadingMin::shown()) << c.what;
        // No listener of the spinner remains; later closing events do nothing.
        EXPECT_EQ(event::listenerCount("LOADINGMIN_CHANGE"), 0u) << c.what;
        EXPECT_EQ(event::listenerCount("LOADINGMIN_CHANGE_NOW"), 0u) << c.what;
        event::pushEvent("LOADINGMIN_CHANGE_NOW");
        advance(1);
    }
}

TEST_F(loadingMin_spinner, closesByItselfAfterFiveSeconds) {
    loadingMin::create();
    advance(4.9);
    EXPECT_TRUE(loadingMin::shown());
    advance(0.2);
    EXPECT_FALSE(loadingMin::shown());
}

TEST_F(loadingMin_spinner, reopeningReplacesItWithAFullBudget) {
    loadingMin::create();
    advance(3);
    loadingMin::create(true);
    EXPECT_EQ(loadingMin::text(), "重连中...");
    EXPECT_EQ(event::listenerCount("LOADINGMIN_CHANGE"), 1u);
    advance(4.5);
    EXPECT_TRUE(loadingMin::shown());
    advance(0.6);
    EXPECT_FALSE(loadingMin::shown());
}

TEST_F(loadingMin_spinner, reopeningKeepsOnePopupEntryOnTheScene) {
    for (int i = 0; i < 3; ++i) loadingMin::create();
    const auto& popups = sceneManager::Scene(sceneManager::SceneType::serverScene)->subScene;
    ASSERT_TRUE(popups);
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_EQ((*popups)[0].attached.lock()->name(), "loadingMin");
    EXPECT_EQ(sceneManager::runningRoot()->children().size(), 1u);  // the older spinners left
    EXPECT_EQ(sceneManager::runningRoot()->childByName("loadingMin")->localZOrder(), 31);
}

TEST_F(loadingMin_spinner, pendingCloseDoesNotTakeDownANewSpinner) {
    loadingMin::create();
    advance(0.1);
    event::pushEvent("LOADINGMIN_CHANGE");  // would close at 0.5 s
    loadingMin::create();
    advance(0.6);
    EXPECT_TRUE(loadingMin::shown());
}

TEST_F(loadingMin_spinner, opensOnlyWhileASceneRuns) {
    sceneManager::reset();
    EXPECT_FALSE(loadingMin::create());
    EXPECT_FALSE(loadingMin::shown());
    EXPECT_FALSE(event::hasList("LOADINGMIN_CHANGE"));
}

TEST_F(loadingMin_spinner, simpleUserInfoOpensItAndItsPushClosesIt) {
    auto listener = event::makeListener([](const std::vector<Json>&) {});
    event::listen("simple_user_info", listener);
    EXPECT_TRUE(loadingMin::shown());
    EXPECT_EQ(loadingMin::text(), "");
    advance(0.1);
    event::pushEvent("simple_user_info", {Json{{"charId", 9}}});
    EXPECT_FALSE(loadingMin::shown());  // at once, without the minimum

    event::listen("simple_user_info", listener);  // already listening: opens again
    EXPECT_TRUE(loadingMin::shown());
}

TEST_F(loadingMin_spinner, closesWithItsScene) {
    loadingMin::create();
    advance(1);
    sceneManager::change(sceneManager::SceneType::mainScene);
    EXPECT_TRUE(loadingMin::shown());  // the old scene ends with the fade
    advance(0.6);
    EXPECT_FALSE(loadingMin::shown());
}

}  // namespace
