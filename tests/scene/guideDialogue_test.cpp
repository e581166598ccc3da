// The guide dialogue box over a running scene: its taps, its lines and speakers, its place on tall
// screens. Dialogue lines come from a small table of our own, group 18 from the packaged rows.
#include "scene/guideDialogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/template/gamedata.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/touch.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace {

namespace dialogue = scene::guideDialogue;
namespace sceneManager = scene::sceneManager;
namespace ui = platform::engine::ui;
using logic::userdata::data;

// Our lines, as {id, group, nextId, img, prompt, name}, beside the packaged ones (which the feature
// steps' table refers to).
const Json kLines = Json::array({
    {910, 91, 0, 1, "「player」，跟我来吧。", "小爱"},
    {920, 92, 921, 2, "先认识一下。", "小爱"},
    {921, 92, 922, 3, "我还在这里。", ""},
    {922, 92, 0, 0, "现在看不见我了。", ""},
    {930, 93, 0, 1, "player，我是你的主播。", "player2"},
    {940, 94, 0, 2, "这是一段很长很长的话，要分成好几行才能放得下，我们一起来看看它会有多高吧。", "小爱"},
});

// Keeps the pushed step events in the order they arrive, so a test can tell a box that was read to
// its end from one that was merely closed. Both suites below are aliases of this class.
class DialogueTest : public support::ToolFixture {
protected:
    // The player's name must be set before a box opens, since the lines are compared with it
    // filled in. The listeners are in place before any test can create a box.
    void SetUp() override {
        ToolFixture::SetUp();
        data().UserInfo.setName("阿明");
        record("CLICK_OPEN_FUNCTION_");
    }
    // Loads the tables, with our dialogue lines in place of the packaged ones when asked.
    void loadTables(bool ownLines = true) {
        // Our rows are appended to the packaged ones, so both are present afterwards. With false
        // nothing is written and the packaged table is loaded as it is.
        if (ownLines) {
            Json table = platform::readJsonOrDiscarded(
                platform::engine::readFile(TAVO_SOURCE_DIR "/res/data/newPlot.json").value_or(""));
            ASSERT_TRUE(table.is_object());
            for (const Json& row : kLines) table["rows"].push_back(row);
            // The merged table has to be on disk before load() runs below, or our groups 91 to 94
            // would not be found.
            ASSERT_TRUE(
                platform::engine::writeFile(writable + "update/data/newPlot.json", table.dump()));
        }
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    }
    void runScene() {
        sceneManager::change(sceneManager::SceneType::black);
        advance(0.6);
        ASSERT_TRUE(sceneManager::runningRoot());
    }
    // Listens for three steps under the prefix, for example CLICK_OPEN_FUNCTION_701 for step 701.
    // The step is captured by value, because the loop variable is gone by the time an event
    // arrives.
    void record(const std::string& prefix) {
        for (int step : {101, 102, 701})
            listeners.push_back(logic::event::listen(
                prefix + std::to_string(step),
                [this, step](const std::vector<Json>&) { pushed.push_back(step); }));
    }
    static void tap() {
        const ui::WidgetPtr root = dialogue::widget().obj;
        ASSERT_TRUE(root);
        ui::testing::tap(*root);
    }
    // Gives null when the path is not bound. The text helpers below dereference the result
    // directly, so they may be called only while a box is open.
    template <typename T>
    static std::shared_ptr<T> bound(const char* path) {
        const scene::tool::WidgetDesc* desc = dialogue::widget().at(path);
        return desc ? desc->objAs<T>() : nullptr;
    }
    static std::string text() { return bound<ui::Label>("bg/label")->text(); }
    static std::string speaker() { return bound<ui::Label>("bg/name_bg/name")->text(); }
    static std::shared_ptr<ui::ImageView> portrait() { return bound<ui::ImageView>("image"); }

    std::vector<int> pushed;
    std::vector<logic::event::ListenerRef> listeners;
};
using guideDialogue_taps = DialogueTest;
using guideDialogue_lines = DialogueTest;

TEST_F(guideDialogue_taps, tapsCountOnlyFromHalfASecondAndTheLastClosesWithTheStepsEvent) {
    loadTables();
    runScene();
    dialogue::create(92, 701);
    advance(0.3);
    tap();
    EXPECT_EQ(dialogue::shownLine(), 0) << "too early";
    advance(0.3);
    tap();
    EXPECT_EQ(dialogue::shownLine(), 1);
    tap();
    EXPECT_EQ(dialogue::shownLine(), 2);
    EXPECT_TRUE(pushed.empty());
    tap();
    EXPECT_FALSE(dialogue::shownGroup());
    EXPECT_EQ(pushed, std::vector<int>{701});
}

TEST_F(guideDialogue_taps, aOneLineGroupClosesOnTheFirstCountedTap) {
    loadTables();
    runScene();
    dialogue::create(91, 101);
    // Read without advancing time: the name is already filled in when create() returns, and the
    // brackets around it stay.
    EXPECT_EQ(text(), "「阿明」，跟我来吧。");
    // Exactly half a second is enough, so the limit itself already counts.
    advance(0.5);
    tap();
    EXPECT_FALSE(dialogue::shownGroup());
    EXPECT_FALSE(dialogue::this_());
    EXPECT_FALSE(sceneManager::runningRoot()->childByName("guideDialogue"));
    EXPECT_EQ(pushed, std::vector<int>{101});
}

TEST_F(guideDialogue_taps, groupEighteenPlaysItsSevenLinesInIdOrder) {
    loadTables(false);
    runScene();
    dialogue::create(18, 102);
    advance(0.6);
    const auto* table = common::template_::gamedata::table("newPlot");
    ASSERT_TRUE(table);
    // Ids 180 to 186 are the seven lines. Each pass compares the text and then taps, so the tap
    // after 186 is the one that closes the box.
    for (int id = 180; id <= 186; ++id) {
        const auto* row = table->find(id);
        ASSERT_TRUE(row) << id;
        std::string expected = row->text("prompt");
        // The expected text is built here independently of the box. The name 阿明 takes six bytes in
        // UTF-8, as many as "player", so at + 6 lands just behind the inserted name and the search
        // never reads it again.
        for (std::size_t at = expected.find("player"); at != std::string::npos;
             at = expected.find("player", at + 6))
            expected.replace(at, 6, "阿明");
        EXPECT_EQ(text(), expected) << id;
        tap();
    }
    EXPECT_FALSE(dialogue::shownGroup());
    EXPECT_EQ(pushed, std::vector<int>{102});
}

TEST_F(guideDialogue_taps, aSecondBoxClosesTheFirstWithoutItsEventAndExitPushesNothing) {
    loadTables();
    runScene();
    dialogue::create(92, 701);
    const platform::engine::NodePtr first = dialogue::this_();
    // Opening the second box replaces the first. Step 701 must not be pushed for it, as its lines
    // were not read to the end, and the exit() below must not push 101 either.
    dialogue::create(91, 101);
    EXPECT_EQ(dialogue::shownGroup(), 91);
    EXPECT_FALSE(first->parent()) << "the first box is gone";
    dialogue::exit();
    EXPECT_FALSE(dialogue::shownGroup());
    advance(1);
    EXPECT_TRUE(pushed.empty());
}

TEST_F(guideDialogue_taps, leavingTheSceneClosesTheBoxWithoutItsEvent) {
    loadTables();
    runScene();
    dialogue::create(91, 101);
    // The box belongs to the scene it was opened on, so changing the scene takes it away and step
    // 101 stays unpushed.
    sceneManager::change(sceneManager::SceneType::loading);
    advance(0.6);
    EXPECT_FALSE(dialogue::shownGroup());
    EXPECT_TRUE(pushed.empty());
}

TEST_F(guideDialogue_taps, nothingOpensWithoutARunningSceneOrForAnEmptyGroup) {
    loadTables();
    dialogue::create(91, 101);
    EXPECT_FALSE(dialogue::shownGroup());
    runScene();
    // A scene is running this time, so it is the group without lines that keeps the box from
    // opening.
    dialogue::create(99, 101);
    EXPECT_FALSE(dialogue::shownGroup());
}

TEST_F(guideDialogue_lines, anEmptySpeakerKeepsNameAndPortraitUntilAnImageZero) {
    loadTables();
    runScene();
    dialogue::create(92, 701);
    advance(0.6);
    EXPECT_EQ(speaker(), "小爱");
    EXPECT_TRUE(portrait()->isVisible());
    EXPECT_EQ(portrait()->texture(), "npc/npc_2.png");
    tap();
    EXPECT_EQ(speaker(), "小爱");
    EXPECT_TRUE(portrait()->isVisible());
    EXPECT_EQ(portrait()->texture(), "npc/npc_2.png") << "kept, not its own image 3";
    tap();
    EXPECT_EQ(speaker(), "小爱");
    EXPECT_FALSE(portrait()->isVisible());
}

TEST_F(guideDialogue_lines, theAnchorsLineWithoutAnAnchorHasNoName) {
    loadTables();
    runScene();
    struct Case {
        int clubIndex;
        bool named;
        const char* image;
    };
    for (const Case& c : {Case{0, false, "npc/npc_0_1.png"}, Case{2, true, "npc/npc_2_1.png"}}) {
        // The club index has to be set before create(), because the line's speaker "player2" and
        // its portrait are resolved from it. Index 0 gives no name and npc_0_1, index 2 gives a
        // name and npc_2_1. The second pass simply replaces the box of the first.
        data().UserInfo.setClubIndex(c.clubIndex);
        dialogue::create(93, 701);
        EXPECT_EQ(!speaker().empty(), c.named) << c.clubIndex;
        EXPECT_EQ(portrait()->texture(), c.image);
        EXPECT_EQ(text(), "阿明，我是你的主播。");
    }
}

TEST_F(guideDialogue_lines, theTextAreaAndTheFrameFollowTheTextAndATallScreen) {
    // The height is set before the scene is made. It is 176 more than 960, the difference used at
    // the end of this test.
    screen(1136);
    loadTables();
    runScene();
    dialogue::create(94, 701);
    const auto label = bound<ui::Label>("bg/label");
    const auto frame = bound<ui::ImageView>("bg");
    ASSERT_TRUE(label && frame);
    const platform::engine::Size oneLine =
        ui::naturalTextSize(label->text(), label->fontSize());
    EXPECT_GT(oneLine.width, dialogue::kLabelWidth) << "the fixture line needs two lines";
    EXPECT_EQ(label->textAreaSize().width, 584);
    // The area is two lines taller than the text needs at 36 a line. A text 1000 wide would need
    // ceil(1000 / 584) = 2 lines, so the area would be 4 * 36 = 144 high.
    EXPECT_EQ(label->textAreaSize().height, (std::ceil(oneLine.width / 584) + 2) * 36);
    EXPECT_EQ(frame->contentSize().width, 600) << "the frame keeps its width";
    // The frame grows from the height of the text measured on one line, not from the taller text
    // area above.
    EXPECT_EQ(frame->contentSize().height, 74 + oneLine.height);
    EXPECT_EQ(frame->anchorPoint().x, 0);
    EXPECT_EQ(frame->anchorPoint().y, 1);
    // The layout puts the frame's top edge 500 above the bottom; on a screen 176 taller than
    // 960 it is lowered by those 176.
    const platform::engine::Rect world = frame->worldBounds();
    // The anchor is the top left corner, so the top edge is the frame's position, 324 here, and a
    // taller frame would grow downwards from it.
    EXPECT_EQ(world.y + world.height, 500 - 176);
    EXPECT_EQ(world.x, 20);
    EXPECT_EQ(dialogue::this_()->localZOrder(), dialogue::kDepth);
}

TEST_F(guideDialogue_lines, pictureOfABoxWithSpeakerAndPortrait) {
    loadTables();
    runScene();
    dialogue::create(92, 701);
    EXPECT_EQ(speaker(), "小爱");
    EXPECT_TRUE(portrait()->isVisible());
    support::savePicture(*sceneManager::scene(), "speakerAndPortrait");
}

}  // namespace
