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
    // The lines the room's private list shows, oldest first: sender, label and text.
    static std::vector<std::string> whispers() {
        std::vector<std::string> out;
        const auto& list = scene::chat::chatPage().privateScroll;
        if (!list) return out;
        for (const NodePtr& item : list->slots) {
            if (!item || !item->isVisible()) continue;
            const auto text = [&item](const char* name) { return item->childByName(name)->text(); };
            out.push_back(text("name_lbl") + " " + text("dialog_lbl") + " " + text("chat_lbl"));
        }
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
    // An older private line of the room is on the private list.
    logic::userdata::data().clubPmList[501] = {
        {501, 9, "Bo", 77, "小明", "旧的", 0, 0, std::nullopt}};
    openRoom();
    if (HasFatalFailure()) return;
    countEvent("CLICK_OPEN_FUNCTION_814");
    guide::core::onGetGuideFinishList(Json::array({10814}));
    EXPECT_EQ(checkAndShowFunction(18), true);
    // The list emptied, the private tab chosen as a press would, the owner's line to the player.
    EXPECT_EQ(whispers(), (std::vector<std::string>{"主播小雪 悄悄对你说 谢谢你的礼物！"}));
    EXPECT_EQ(scene::chat::chatPage().currentChatType, 2);
    EXPECT_EQ(count("CLICK_OPEN_FUNCTION_814"), 1);
    EXPECT_EQ(logic::userdata::data().clubPmList[501].size(), 1u) << "the guide's lines are not stored";
    ASSERT_EQ(overlays().size(), 1u);

    advance(2.9);
    EXPECT_EQ(whispers().size(), 1u);
    advance(0.2);  // the first line's 3 s are up
    ASSERT_EQ(whispers().size(), 2u) << "cleared once";
    EXPECT_EQ(whispers()[1], "主播小雪 悄悄对你说 你是新来的吗？");
    EXPECT_EQ(count("CLICK_OPEN_FUNCTION_814"), 2);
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
