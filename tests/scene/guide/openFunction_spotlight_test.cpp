// Spotlight chains: frames tapped away, whispered lines in the room that close by themselves.
#include "scene/guide/openFunction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/guide/core.h"
#include "scene/guide/openFunctionFixture.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/chat.h"
#include "scene/sceneManager.h"
#include "support/room_state.h"

namespace {

namespace openFunction = guide::openFunction;
namespace ui = platform::engine::ui;
using openFunction::checkAndShowFunction;
using platform::engine::NodePtr;

class SpotlightTest : public guidesupport::OpenFunctionTest {
protected:
    void SetUp() override {
        OpenFunctionTest::SetUp();
        install(nullptr);
        player(1);
        countEvent("REFRESH_OPEN_FUNCTION");
    }
    // The spotlight overlays on the engine's scene (above the running root).
    std::vector<NodePtr> overlays() const {
        std::vector<NodePtr> found;
        const NodePtr root = scene::sceneManager::runningRoot();
        for (const NodePtr& child : root->parent()->children()) {
            if (child->kind() == platform::engine::NodeKind::TouchGroup &&
                child->localZOrder() == 1000)
                found.push_back(child);
        }
        return found;
    }
    void tapOverlay() {
        const auto layer = std::dynamic_pointer_cast<ui::TouchGroup>(overlays().at(0));
        ui::testing::tap(*layer->rootWidget()->children().at(0));
    }
    // The room scene, opened as the player enters it.
    void openRoom() {
        logic::userdata::data().currentRoom =
            support::roomWithId(501, "主播小雪");
        scene::sceneManager::change(scene::sceneManager::SceneType::chatScene);
        advance(0.6);
        ASSERT_TRUE(scene::chat::isOpen());
    }
    // What the room was asked for: the list and tab calls, and the whispered lines added.
    static std::vector<std::string> room() {
        std::vector<std::string> out;
        for (const auto& call : scene::chat::state().log.received) {
            if (call.name == "clearPrivateList") out.push_back("clear");
            if (call.name == "selectPrivateTab") out.push_back("tab");
        }
        return out;
    }
    static std::vector<Json> whispers() {
        std::vector<Json> out;
        for (const auto& call : scene::chat::state().log.received)
            if (call.name == "addPrivateMessage") out.push_back(call.args.at(0));
        return out;
    }
};
using openFunction_spotlight = SpotlightTest;

TEST_F(openFunction_spotlight, framesFollowOneTapAtATimeAndTheLastFinishesTheStep) {
    guide::core::onGetGuideFinishList(Json::array({10608}));
    EXPECT_EQ(checkAndShowFunction(20), true);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(overlays().size(), 1u) << frame;
        EXPECT_FALSE(openFunction::isGuideFinished(20)) << frame;
        advance(5);  // a frame without a whisper waits for its tap
        ASSERT_EQ(overlays().size(), 1u) << frame;
        tapOverlay();
    }
    EXPECT_TRUE(overlays().empty());
    EXPECT_TRUE(openFunction::isGuideFinished(20));
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 1);
}

TEST_F(openFunction_spotlight, whisperedLinesWithTheRoomClosedShowNothingAndWait) {
    guide::core::onGetGuideFinishList(Json::array({10814}));
    EXPECT_EQ(checkAndShowFunction(18), true);
    EXPECT_TRUE(overlays().empty());
    advance(10);
    EXPECT_FALSE(openFunction::isGuideFinished(18));
    EXPECT_EQ(logic::event::listenerCount("CLICK_OPEN_FUNCTION_18"), 1u) << "still armed";
}

TEST_F(openFunction_spotlight, whisperedLinesInTheRoomCloseAfterThreeSecondsOrATap) {
    // The room asks for the clip as it enters; the step it waits for is finished only afterwards.
    openRoom();
    if (HasFatalFailure()) return;
    guide::core::onGetGuideFinishList(Json::array({10814}));
    EXPECT_EQ(checkAndShowFunction(18), true);
    EXPECT_EQ(room(), (std::vector<std::string>{"clear", "tab"}));
    ASSERT_EQ(whispers().size(), 1u);
    EXPECT_EQ(whispers()[0], (Json{{"charId", 501},
                                 {"charName", "主播小雪"},
                                 {"targetCharId", 77},
                                 {"targetCharName", "小明"},
                                 {"context", "谢谢你的礼物！"}}));
    ASSERT_EQ(overlays().size(), 1u);

    advance(2.9);
    EXPECT_EQ(whispers().size(), 1u);
    advance(0.2);  // the first line's 3 s are up
    ASSERT_EQ(whispers().size(), 2u);
    EXPECT_EQ(whispers()[1]["context"], "你是新来的吗？");
    EXPECT_EQ(room(), (std::vector<std::string>{"clear", "tab", "tab"})) << "cleared once";
    ASSERT_EQ(overlays().size(), 1u);

    tapOverlay();  // the second line tapped away early
    ASSERT_EQ(whispers().size(), 3u);
    advance(1);
    EXPECT_EQ(whispers().size(), 3u) << "the tapped line's timer does not skip the third";
    EXPECT_FALSE(openFunction::isGuideFinished(18));
    advance(2.1);
    EXPECT_TRUE(overlays().empty());
    EXPECT_TRUE(openFunction::isGuideFinished(18));
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 1);
}

TEST_F(openFunction_spotlight, aChainCheckedAgainStartsOverInsteadOfStacking) {
    guide::core::onGetGuideFinishList(Json::array({10608}));
    checkAndShowFunction(20);
    tapOverlay();
    checkAndShowFunction(20);
    EXPECT_EQ(overlays().size(), 1u);
    for (int frame = 0; frame < 3; ++frame) tapOverlay();
    EXPECT_TRUE(openFunction::isGuideFinished(20));
    EXPECT_EQ(count("REFRESH_OPEN_FUNCTION"), 1);
}

}  // namespace
