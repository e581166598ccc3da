// The story dialogue overlay: the curtain, the lines, the end step with the celebration panel and
// the callback, the overlay's life on its scene, and the typewriter with the video's end.
#include "scene/guidePlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/newPlot.h"
#include "common/template/data/plot.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "scene/effectPanel.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "support/table_rows.h"
#include "support/world.h"
#include "toolFixture.h"

namespace {

namespace story = scene::guidePlot;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace data = common::template_::data;
using engine::Vec2;

// Uses one number as both id and Content, so the order of the story can be read off the calls.
// These three fields overwrite whatever the caller passed for them.
Json line(int content, Json fields) {
    fields["id"] = content;
    fields["groupId"] = story::kOpeningGroup;
    fields["Content"] = content;
    return fields;
}

// Lines 1 to 4 of the opening story and a line 6 after a gap.
Json openingLines() {
    return Json::array({
        line(1, {{"name", "小爱"}, {"words", "[player]，[player]！快醒醒。"}, {"initiative1", 1},
                 {"initiative2", 1}, {"npcImage1", "1"}, {"npcImg2", "2"}}),
        line(2, {{"name", "player2"}, {"words", "我是谁？"}, {"initiative1", 1},
                 {"npcImage1", "1"}, {"npcImg2", "0"}}),
        line(3, {{"name", "旁白"}, {"words", "城市醒了。"}, {"npcImage1", "3"}, {"npcImg2", "4"}}),
        line(4, {{"name", "player"}, {"words", "走吧。"}, {"initiative2", 1}, {"npcImage1", "0"},
                 {"npcImg2", "2"}}),
        line(6, {{"name", "小爱"}, {"words", "不会出现。"}, {"initiative1", 1}}),
    });
}

// Every test starts with the opening lines installed, the player named and an empty scene running.
// The story is not opened here, so a test can still change the tables, the screen or the platform
// first.
class StoryFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        install(openingLines());
        logic::userdata::data().UserInfo.setName("阿明");
        startScene();
    }
    void startScene() {
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        advance(0.6);
    }
    // Builds a whole new registry and adopts it in place of the old one, so a test that calls this
    // again loses the lines from SetUp. Any table the story reads, the badge included, therefore
    // has to be added on each call.
    static void install(const Json& lines, const Json& prompts = Json::array()) {
        data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(data::plot::schema(), lines));
        registry.add(support::tableFromObjects(support::withoutCheck(data::newPlot::schema()),
                                               prompts));
        // The badge the story's reveal shows, with its pictures.
        registry.add(support::tableFromObjects(support::withoutCheck(data::badge::schema()),
                                               Json::array({{{"id", 3}, {"img", "003"}}})));
        data::gametemplate::adopt(std::move(registry));
    }
    // Press and release go together, as one complete tap at a fixed point of the overlay.
    static void tapSurface() {
        ui::testing::press(Vec2{100, 200});
        ui::testing::release();
    }
    // Taps the place where the button is drawn instead of calling its handler, so the touch takes
    // the same way as a player's.
    static void tapSkip() {
        const ui::WidgetPtr skip = story::bound("bg/btn_skip");
        ASSERT_TRUE(skip);
        ui::testing::press(ui::testing::centreOf(*skip));
        ui::testing::release();
    }
    static std::string text(const std::string& path) {
        const ui::WidgetPtr widget = story::bound(path);
        return widget ? widget->text() : "<none>";
    }
    // Advances one frame at a time, so the caller stops on the first frame where the test holds.
    // If it already holds, no time passes. Running out of time is not reported as a failure, so
    // callers check the state they waited for afterwards.
    double until(const std::function<bool()>& test, double seconds = 10) {
        const double step = engine::Director::instance().animationInterval();
        double waited = 0;
        while (!test() && waited < seconds) {
            advance(step);
            waited += step;
        }
        return waited;
    }
    // Through the curtain and the fades that follow it.
    void readingStarts() { until([] { return story::reading(); }, 4); }
    // The celebration panel's tap once its show is over.
    void tapPanelWhenReady() {
        // The panel ignores taps until its gate opens, so a tap sent earlier would be lost and the
        // story's callback would not run.
        until([] { return scene::effectPanel::tapGateOpen(); });
        ui::testing::press(Vec2{320, 480});
        ui::testing::release();
    }
    int calls = 0;
    // The callback refers to the fixture's own count, so all callbacks made by one test add to the
    // same number.
    std::function<void()> counter() {
        return [this] { ++calls; };
    }
};

// One grey level for a tint whose three parts agree, -1 otherwise.
int shade(const engine::Color3& c) {
    // For example 128, 128, 128 gives 128, while 255, 128, 128 gives -1 and so matches neither the
    // grey nor the full tint.
    return c.r == c.g && c.g == c.b ? static_cast<int>(c.r) : -1;
}

class guidePlot_curtain : public StoryFixture {};
class guidePlot_lines : public StoryFixture {};
class guidePlot_end : public StoryFixture {};
class guidePlot_life : public StoryFixture {};
class guidePlot_typewriter : public StoryFixture {};

TEST_F(guidePlot_curtain, theMasksOpenAndCloseForTwoAndAHalfSecondsWhileNothingTakesATap) {
    // SetUp has already started a scene at the default size, so the scene is started again after
    // the screen changes.
    screen(1136);
    startScene();
    story::create(counter());
    const engine::NodePtr upper = story::mask(1);
    const engine::NodePtr lower = story::mask(2);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->localZOrder(), 1000);
    EXPECT_DOUBLE_EQ(lower->scaleY(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(lower)->flippedY());
    const double h = 1136;
    struct Stop {
        double at;
        double upperY;
        double lowerY;
    };
    // For a height of 1136 the masks start at 818 and 318, part to 1136 and 0, and meet again at 1
    // s. They open wider to 1336 and -200, come back to 1018 and 218, which is not symmetric, and
    // finally leave for 2136 and -1000.
    const Stop stops[] = {{0, h / 2 + 250, h / 2 - 250}, {0.5, h, 0},
                          {1.0, h / 2 + 250, h / 2 - 250}, {1.5, h + 200, -200},
                          {2.0, h / 2 + 450, h / 2 - 350}, {2.5, h + 1000, -1000}};
    double now = 0;
    for (const Stop& stop : stops) {
        // The stops are absolute times and advance() takes a difference, so the first stop is
        // checked before any time has passed.
        advance(stop.at - now);
        now = stop.at;
        EXPECT_NEAR(upper->position().y, stop.upperY, 0.01) << stop.at;
        EXPECT_NEAR(lower->position().y, stop.lowerY, 0.01) << stop.at;
        EXPECT_DOUBLE_EQ(upper->position().x, 320);
        if (stop.at < 2.5) {
            tapSurface();
            story::bound("bg/btn_skip")->setVisible(true);  // even a reachable skip button
            tapSkip();
            // Hidden again so that the button's visibility after the curtain is the story's own
            // doing and not left over from this test.
            story::bound("bg/btn_skip")->setVisible(false);
            EXPECT_EQ(story::currentContent(), 1) << stop.at;
            EXPECT_FALSE(story::ended()) << stop.at;
            EXPECT_FALSE(story::bound("bg/desc")->isVisible());
            EXPECT_FALSE(story::bound("bg/continue")->isVisible());
        }
    }
    EXPECT_TRUE(story::bound("bg/desc")->isVisible()) << "the text fades in as the curtain ends";
    // Half a second for the fade and a small margin, so that the check does not fall on the very
    // frame where reading begins.
    advance(0.5 + 0.05);
    EXPECT_TRUE(story::reading());
    EXPECT_TRUE(story::bound("bg/btn_skip")->isVisible());
    EXPECT_TRUE(story::bound("bg/continue")->isVisible());
    advance(0.3);
    EXPECT_DOUBLE_EQ(story::bound("bg/btn_skip")->opacity(), 255);
    support::savePicture(*scene::sceneManager::runningRoot(), "firstLine");
    tapSurface();
    EXPECT_EQ(story::currentContent(), 2);
}

TEST_F(guidePlot_lines, eachLineShowsItsPlatesFiguresAndWords) {
    story::create(counter());
    readingStarts();
    EXPECT_EQ(story::root()->localZOrder(), story::kDepth);
    EXPECT_EQ(story::bound("bgimage")->texture(), "battle/map102.jpg");
    struct Shown {
        const char* what;
        const char* words;
        bool plate1, plate2;
        const char* plateText;
        bool grey1, grey2;
        const char* figure1;  // "" hidden
        const char* figure2;
    };
    const Shown lines[] = {
        {"both speak", "阿明，阿明！快醒醒。", true, true, "小爱", false, false, "npc/npc_1.png",
         "npc/npc_2.png"},
        {"the anchor code stays as written", "我是谁？", true, false, "player2", false, true,
         "npc/npc_1.png", ""},
        {"neither speaks", "城市醒了。", false, false, "", true, true, "npc/npc_3.png",
         "npc/npc_4.png"},
        {"the player speaks", "走吧。", false, true, "阿明", true, false, "", "npc/npc_2.png"},
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const Shown& want = lines[i];
        SCOPED_TRACE(want.what);
        if (i > 0) tapSurface();
        EXPECT_EQ(story::currentContent(), static_cast<int64_t>(i + 1));
        EXPECT_EQ(text("bg/desc"), want.words);
        EXPECT_EQ(story::bound("bg/name1")->isVisible(), want.plate1);
        EXPECT_EQ(story::bound("bg/name2")->isVisible(), want.plate2);
        if (want.plate1) {
            EXPECT_EQ(text("bg/name1/name1"), want.plateText);
        }
        if (want.plate2) {
            EXPECT_EQ(text("bg/name2/name2"), want.plateText);
        }
        EXPECT_EQ(shade(story::bound("bg/npc1")->color()), want.grey1 ? 128 : 255);
        EXPECT_EQ(shade(story::bound("bg/npc2")->color()), want.grey2 ? 128 : 255);
        for (const auto& [path, figure] : {std::pair{"bg/npc1", want.figure1},
                                           std::pair{"bg/npc2", want.figure2}}) {
            const ui::WidgetPtr node = story::bound(path);
            // A hidden figure's texture is not compared, since only its visibility is specified in
            // the table above.
            EXPECT_EQ(node->isVisible(), std::string(figure) != "") << path;
            if (std::string(figure) != "") {
                EXPECT_EQ(node->texture(), figure) << path;
            }
        }
    }
    tapSurface();
    EXPECT_TRUE(story::ended()) << "the gap at line 5 ends the scene";
    EXPECT_EQ(story::currentContent(), 4);
    EXPECT_EQ(text("bg/desc"), "走吧。");
}

TEST_F(guidePlot_end, skipOnTheFirstLineRevealsTheFigureAndTheCallbackRunsBeforeThePanelGoes) {
    bool panelOpenInCallback = false;
    story::create([&] {
        ++calls;
        // Records the state at the moment of the call. Asking after the callback has returned
        // could not show which of the two came first.
        panelOpenInCallback = scene::effectPanel::layer() != nullptr;
    });
    readingStarts();
    const ui::WidgetPtr figure = story::bound("bg/npc2");
    // A copy of the resting place, taken before the skip, because the end step drops the figure by
    // 500 and lets it rise back within half a second.
    const Vec2 place = figure->position();
    tapSkip();
    EXPECT_TRUE(story::ended());
    EXPECT_EQ(figure->texture(), "npc/npc_7.png");
    EXPECT_DOUBLE_EQ(figure->position().y, place.y - 500);
    ASSERT_TRUE(scene::effectPanel::layer()) << "the panel opens with the reveal";
    EXPECT_EQ(scene::effectPanel::input().badgeTmpId, 3);
    EXPECT_FALSE(scene::effectPanel::stage()->childByName("title1")) << "no title";
    std::shared_ptr<engine::ParticleSystem> sparks;
    // The sparks are looked up by type among the figure's children.
    for (const engine::NodePtr& child : figure->children()) {
        if (auto system = std::dynamic_pointer_cast<engine::ParticleSystem>(child)) sparks = system;
    }
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->localZOrder(), 10000);
    EXPECT_DOUBLE_EQ(sparks->scaleX(), 2);
    EXPECT_DOUBLE_EQ(sparks->position().x, -figure->contentSize().width / 2);
    EXPECT_DOUBLE_EQ(sparks->position().y, figure->contentSize().height / 2);
    advance(0.5);
    EXPECT_NEAR(figure->position().y, place.y, 0.01);
    // The end step has already begun, so neither tap may turn the line or start the end a second
    // time.
    tapSurface();
    tapSkip();
    EXPECT_EQ(story::currentContent(), 1) << "taps after the end step do nothing";
    // Together with the half second above this makes 2.05 s, just past the stop of the sparks. The
    // next advance makes 3.05 s, just past the closing of the overlay.
    advance(1.55);
    EXPECT_FALSE(sparks->isActive()) << "the sparks stop at 2 s";
    EXPECT_TRUE(story::root());
    advance(1.0);
    EXPECT_FALSE(story::root()) << "the overlay closes at 3 s";
    EXPECT_EQ(calls, 0) << "the callback waits for the panel's tap";
    tapPanelWhenReady();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(panelOpenInCallback);
    // Gives the panel time to close after its tap and shows that closing it does not run the
    // callback again.
    advance(1);
    EXPECT_FALSE(scene::effectPanel::layer());
    EXPECT_EQ(calls, 1);
}

TEST_F(guidePlot_end, aStoryWithoutLineOneEndsAtOnceAndIsNeverAttached) {
    // Replaces the opening lines with a story that has no line to begin with.
    install(Json::array({line(2, {{"words", "没有第一行"}})}));
    story::create(counter());
    EXPECT_TRUE(story::ended());
    EXPECT_FALSE(story::attached());
    // The overlay object exists and its end step runs, yet it is not among the children of the
    // scene's root.
    for (const engine::NodePtr& child : scene::sceneManager::runningRoot()->children())
        EXPECT_NE(child, story::root());
    ASSERT_TRUE(scene::effectPanel::layer());
    // The close at 3 s still happens for an overlay that was never attached, and the callback
    // again waits for the panel's tap.
    advance(3.1);
    EXPECT_FALSE(story::root());
    tapPanelWhenReady();
    EXPECT_EQ(calls, 1);
}

TEST_F(guidePlot_life, withoutARunningSceneNothingShowsAndNoCallbackRuns) {
    // Takes away the scene that SetUp started, so create() has nothing to open on.
    scene::sceneManager::reset();
    story::create(counter());
    advance(10);
    EXPECT_FALSE(story::root());
    EXPECT_FALSE(scene::effectPanel::layer());
    EXPECT_EQ(calls, 0);
}

TEST_F(guidePlot_life, theAnchorGivenIsKeptUntilExitAndChangesNoLine) {
    story::create(counter(), "小美", 3);
    EXPECT_EQ(story::selectName(), "小美");
    EXPECT_EQ(story::selectId(), 3);
    // The id is written with two digits in the video's name, so 3 becomes 03.
    EXPECT_EQ(story::videoPath(), "video/shipin03.mp4");
    readingStarts();
    // The chosen anchor is 小美, but the opening line still greets the player by name.
    EXPECT_EQ(text("bg/desc"), "阿明，阿明！快醒醒。");
    story::exit();
    EXPECT_EQ(story::selectName(), "");
    EXPECT_EQ(story::selectId(), 0);
    EXPECT_FALSE(story::root());
}

TEST_F(guidePlot_life, aStoryLeftWithItsSceneRunsNothingAndTheNextStartsClean) {
    story::create(counter());
    readingStarts();
    tapSkip();
    // With the panel gone there is nothing left to tap, so the callback can no longer run. The
    // scene is then changed at once, well before the overlay's close at 3 s.
    scene::effectPanel::exit();
    scene::sceneManager::change(scene::sceneManager::SceneType::newCreate);
    advance(5);
    EXPECT_TRUE(story::root()) << "removed with its scene, never closed";
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(0.6);
    story::create(counter());
    EXPECT_TRUE(story::attached());
    EXPECT_FALSE(story::ended());
    EXPECT_EQ(story::currentContent(), 1);
    EXPECT_EQ(scene::sceneManager::runningRoot()->children().size(), 1u);
    readingStarts();
    EXPECT_TRUE(story::reading());
    EXPECT_EQ(calls, 0);
}

// The typewriter's fixture: two lines of group 18, then a line of another group.
Json prompts() {
    // "zhubo" stands for the chosen anchor's name. The row of group 19 ends the text, so its words
    // are not written.
    return Json::array({{{"id", 180}, {"groupId", 18}, {"prompt", "zhubo说：a好"}},
                        {{"id", 181}, {"groupId", 18}, {"prompt", "走"}},
                        {{"id", 182}, {"groupId", 19}, {"prompt", "不写"}}});
}

TEST_F(guidePlot_typewriter, theTextGrowsByWholeCharactersAndEndsAtTheFirstForeignLine) {
    install(openingLines(), prompts());
    story::create(counter(), "小美");
    // Leaving the story clears the chosen name, so the second create() has to give it again for
    // the typewriter to fill it in.
    story::exit();
    story::create(counter(), "小美");
    int ends = 0;
    story::pointAnim([&ends] { ++ends; });
    // After 小美 is filled in the line has six characters and so six steps. Only one of them is a
    // single byte, so growing by bytes would leave broken characters in between.
    const std::vector<std::string> want = {"小", "小美", "小美说", "小美说：", "小美说：a",
                                           "小美说：a好"};
    std::vector<std::string> seen;
    until([&] {
        const std::string now = text("bg/desc");
        // Several frames can show the same text, so a text is noted only when it differs from the
        // last one. The empty text between the lines is left out.
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        return now == "走";
    });
    // The wait ends on 走, which has been noted as well by then. It belongs to the second line and
    // is dropped before the comparison.
    seen.pop_back();
    EXPECT_EQ(seen, want);
    EXPECT_EQ(ends, 0);
    advance(2.5);
    EXPECT_EQ(ends, 1) << "on Windows the text's end runs the end step at once";
}

TEST_F(guidePlot_typewriter, offWindowsTheTextAndTheVideoShareTheMarker) {
    install(openingLines(), prompts());
    // Must be set before the typewriter starts, since the end of the text is handled differently
    // on Windows.
    platform::host::setPlatformName("Android");
    struct Case {
        const char* what;
        bool videoFirst;
    };
    for (const Case c : {Case{"the text ends first", false}, Case{"the video ends first", true}}) {
        SCOPED_TRACE(c.what);
        story::exit();
        // The count lives in the fixture and would otherwise carry over from the first case to the
        // second.
        calls = 0;
        int ends = 0;
        story::create(counter());
        story::pointAnim([&ends] { ++ends; });
        // Whichever of text and video ends first just sets the marker, and the one that ends
        // second acts. With the video first the text's end runs the callback given to pointAnim().
        // With the text first that callback does not run, and the later video end runs the one
        // given to create().
        if (c.videoFirst) story::videoFinish();
        advance(8);
        EXPECT_TRUE(story::isFinish()) << "whichever came first set it";
        EXPECT_EQ(ends, c.videoFirst ? 1 : 0);
        if (!c.videoFirst) {
            story::videoFinish();
            EXPECT_EQ(calls, 1) << "the later video end runs the callback";
        }
    }
}

}  // namespace
