// The star popup after a won campaign point: when it shows at all, the star row and which stars
// are lit, the reveal of each new star with its condition and bonus, the star text it keeps, the
// closing touch, and what it does with new-star positions the point does not hold.
#include "scene/pveJudgeResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/kit.h"
#include "scene/pveResult.h"
#include "support/pictures.h"

namespace {

using namespace pointsTest;
namespace judge = scene::pveJudgeResult;

// The three pops take 3 × 0.3 = 0.9 s; the other 0.05 s is slack, so a test that advances by this
// stands just past the last pop.
constexpr double kPops = 0.95;      // three stars pop, 0.3 s each
// Two panels of 1.6 s make 3.2 s, and 0.1 s is slack. The slack adds up over several reveals, so
// two of them leave a test about 0.2 s late, still well inside the next phase.
constexpr double kOneReveal = 3.3;  // the condition panel, then the bonus panel, 1.6 s each

// The text holds one digit per list entry: a whole 1, also when written 1.0, gives '1', while 0
// and 2 give '0'. An empty list gives an empty text.
TEST(pveJudgeResult_figures, theStarTextAndTheNewPositionsTheRowCanShow) {
    EXPECT_EQ(judge::starTextOf(Json::parse("[1, 0, 2, 1.0]")), "1001");
    EXPECT_EQ(judge::starTextOf(Json::parse("[]")), "");
    struct Case {
        const char* what;
        const char* list;
        // The number of conditions bounds the positions that count; the number fulfilled caps how
        // many positions come back.
        std::size_t conditions, fulfilled;
        std::vector<std::size_t> expected;
    };
    // The list holds positions from 0 and the answer counts from 1, so "[1, 0]" becomes {2, 1}. An
    // entry that cannot be used is skipped and the rest keep their order. In the last case one
    // fulfilled condition leaves room for one new star, so the second entry is dropped.
    const Case cases[] = {
        {"in list order", "[1, 0]", 2, 2, {2, 1}},
        {"outside the conditions", "[5, -1, 1]", 2, 2, {2}},
        {"not whole numbers", "[\"1\", 0.5, 0]", 2, 2, {1}},
        {"a repeat", "[1, 1]", 2, 2, {2}},
        {"more than the fulfilled", "[0, 1]", 2, 1, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judge::newPositions(Json::parse(c.list), c.conditions, c.fulfilled), c.expected)
            << c.what;
    // Three stars in the 400-wide row.
    EXPECT_DOUBLE_EQ(judge::starX(1, 3), 65);
    // The middle star sits at half of 400 and its neighbours 135 to either side: 200 - 135 = 65
    // and 200 + 135 = 335.
    EXPECT_DOUBLE_EQ(judge::starX(2, 3), 200);
    EXPECT_DOUBLE_EQ(judge::starX(3, 3), 335);
}

// Shared ground for the popup tests: a live hub with the popup opened over it. The helpers read
// the popup's current state, so they are for use while it is open.
class StarPopup : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        openHub();
    }
    // Opens the popup for point 1 (two conditions) and counts the continuation's runs.
    void open(const Json& finish, const Json& fresh) {
        // A null for the new stars leaves the key out of the record altogether, which is a
        // different input from an empty list; both are tried below.
        Json info = {{"pveId", 1}, {"result", 1}, {"finishStarList", finish}};
        if (!fresh.is_null()) info["newStarList"] = fresh;
        judge::create(info, [this] { ++continued; });
    }
    static ui::WidgetPtr at(const char* path) {
        return scene::kit::need(judge::state().widget, path);
    }
    // Reads the row from left to right; a star counts as lit when its "img" child is visible.
    static std::vector<bool> lit() {
        std::vector<bool> out;
        for (const auto& star : judge::state().stars)
            out.push_back(scene::tool::findChild(star, "img")->isVisible());
        return out;
    }
    static void touch() { ui::testing::tap(*at("layout")); }
    // Counts how often the popup handed control on. It must stay 0 while the popup is up and grow
    // by one per opening once it is done.
    int continued = 0;
};

class pveJudgeResult_open : public StarPopup {};

TEST_F(pveJudgeResult_open, noNewStarGoesStraightOnAndKeepsNothing) {
    // The stored text differs from the "11" that the finish list would give, so an unwanted write
    // would show.
    data().pveJudge[1] = "10";
    const Json cases[] = {nullptr, Json::array()};
    for (const Json& fresh : cases) {
        continued = 0;
        open(Json::array({1, 1}), fresh);
        EXPECT_EQ(continued, 1) << fresh;
        EXPECT_FALSE(judge::isOpen()) << fresh;
        EXPECT_EQ(data().pveJudge[1], "10") << fresh;
    }
    // A co-op record carries no star lists at all.
    judge::create({{"pveId", 1}, {"result", 1}}, [this] { ++continued; });
    // The last round of the loop left the count at 1, and this record adds one more.
    EXPECT_EQ(continued, 2);
}

TEST_F(pveJudgeResult_open, theStarRowShowsTheOldStarsLitAndEveryStarPopsIn) {
    open(Json::array({1, 1}), Json::array({1}));
    ASSERT_TRUE(judge::isOpen());
    // The text is stored as the popup opens, before any reveal has run, so leaving the popup early
    // does not lose it.
    EXPECT_EQ(data().pveJudge[1], "11");
    EXPECT_EQ(continued, 0);
    // Two conditions make three stars. The first star is lit without any condition; one of the two
    // fulfilled conditions is new, so one more is lit from before and the third waits for its
    // reveal.
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, false}));
    std::vector<double> xs;
    for (const auto& star : judge::state().stars) {
        xs.push_back(star->position().x);
        EXPECT_EQ(star->scaleX(), 0);
    }
    EXPECT_EQ(xs, (std::vector<double>{65, 200, 335}));
    EXPECT_FALSE(at("condition")->isVisible());
    EXPECT_EQ(judge::state().this_->localZOrder(), judge::kZOrder);
    advance(kPops);
    // The dark star pops in like the lit ones; being lit and being shown at full size are separate
    // things.
    for (const auto& star : judge::state().stars) EXPECT_EQ(star->scaleX(), 1);
}

TEST_F(pveJudgeResult_open, newStarsThePointCannotShowKeepTheTextAndGoOn) {
    // A point without a row.
    judge::create({{"pveId", 99}, {"finishStarList", Json::array({1})},
                   {"newStarList", Json::array({0})}},
                  [this] { ++continued; });
    // The continuation has already run when create returns: no frame is advanced between the call
    // and this check.
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(judge::isOpen());
    EXPECT_EQ(data().pveJudge[99], "1");
    // Positions outside point 1's two conditions.
    open(Json::array({1, 1}), Json::array({2, 7}));
    // Point 1 accepts positions 0 and 1, so 2 and 7 leave nothing to reveal. The popup then goes
    // on at once, yet the star text is stored all the same.
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(judge::isOpen());
    EXPECT_EQ(data().pveJudge[1], "11");
}

TEST_F(pveJudgeResult_open, theTitlePopsAndItsLightTurnsUntilThePopupCloses) {
    open(Json::array({1, 1}), Json::array({1}));
    EXPECT_EQ(at("title")->scaleX(), 0);
    EXPECT_EQ(at("title_bg")->opacity(), 0);
    advance(0.55);
    EXPECT_EQ(at("title_bg")->opacity(), 255);
    advance(0.3);
    EXPECT_DOUBLE_EQ(at("title")->scaleX(), 1);
    // Holding the light here keeps the node alive after the popup closes, so its state can still
    // be checked at the end.
    const ui::WidgetPtr light = at("light");
    advance(0.5);
    EXPECT_EQ(light->opacity(), 255);
    // A turn every 3 s: the same angle 3 s later.
    const double angle = light->rotation();
    advance(3);
    EXPECT_NEAR(light->rotation(), angle, 1e-6);
    // The equal angles above would also come from a light that stands still. Another 1.2 s is 0.4
    // of a turn, 144 degrees on, so the angle must differ now.
    advance(1.2);
    EXPECT_NE(light->rotation(), angle);
    const NodePtr root = judge::state().this_;
    judge::exit();
    EXPECT_FALSE(judge::isOpen());
    EXPECT_FALSE(root->parent());
    EXPECT_FALSE(light->isRunning());
}

// The light's endless turn must not hold the light: a node kept by its own endless action outlives
// everything else that held it (the program's end left it leaked while the popup showed).
TEST_F(pveJudgeResult_open, theLightsEndlessTurnDoesNotHoldTheLight) {
    open(Json::array({1, 1}), Json::array({1}));
    advance(0.55 + 0.3 + 0.5 + 3.2);  // past the first whole turn and its return to 0
    const ui::WidgetPtr light = at("light");
    // With one action left the fade-in is over and what runs is the endless turn, so stopping all
    // actions below ends just that one.
    ASSERT_EQ(light->runningActionCount(), 1u);
    // The count includes the local pointer and the tree's own hold. Had the running action owned
    // the light too, stopping it would lower the count by one.
    const long held = light.use_count();
    light->stopAllActions();
    EXPECT_EQ(light.use_count(), held) << "the stopped turn let go of a reference to the light";
}

TEST_F(pveJudgeResult_open, aSceneChangeTakesThePopupAwayWithItsReveal) {
    open(Json::array({1, 1}), Json::array({1, 0}));
    // Half a second past the pops, the first of the two reveals is under way when the scene
    // changes.
    advance(kPops + 0.5);
    const NodePtr root = judge::state().this_;
    scene::sceneManager::change(SceneType::chatScene);
    advance(1);
    // Taken after the change has settled, so its own sounds are not counted. The 6.6 s that follow
    // would have covered both reveals and their sounds.
    const std::size_t sounds = platform::engine::audio::player().calls.size();
    advance(2 * kOneReveal);
    EXPECT_EQ(platform::engine::audio::player().calls.size(), sounds) << "the reveal has stopped";
    // Being taken away by a scene change is not the same as being closed by the player: the
    // continuation must not run.
    EXPECT_EQ(continued, 0);
    EXPECT_NE(root->parent(), scene::sceneManager::runningRoot().get());
    // The next opening is whole on the new scene.
    open(Json::array({1, 1}), Json::array({1}));
    ASSERT_TRUE(judge::isOpen());
    EXPECT_EQ(judge::state().this_->parent(), scene::sceneManager::runningRoot().get());
    advance(kPops + kOneReveal + 0.2);
    touch();
    EXPECT_EQ(continued, 1);
}

class pveJudgeResult_reveal : public StarPopup {};

TEST_F(pveJudgeResult_reveal, eachNewStarLightsWithItsConditionAndBonusInListOrder) {
    struct Case {
        const char* what;
        Json finish, fresh;
        // Stars light from left to right by number, not by the condition's place. With finish {0,
        // 1} and the second condition new, the row reads lit, lit, dark, since one fulfilled
        // condition stands beside the first star.
        std::vector<std::vector<bool>> litAfter;  // after each reveal has started
        std::vector<std::string> texts, bonuses;
    };
    const Case cases[] = {
        {"the second now, the first before", Json::array({1, 1}), Json::array({1}),
         {{true, true, true}}, {"回合数10回合"}, {"铁剑 x6"}},
        {"both now, second first", Json::array({1, 1}), Json::array({1, 0}),
         {{true, true, false}, {true, true, true}}, {"回合数10回合", "总伤害50点"},
         {"铁剑 x6", "5000金币"}},
        {"only the second", Json::array({0, 1}), Json::array({1}), {{true, true, false}},
         {"回合数10回合"}, {"铁剑 x6"}},
    };
    for (const Case& c : cases) {
        open(c.finish, c.fresh);
        // The reveals start after the pops, so the clock is moved there first.
        advance(kPops);
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            advance(0.2);  // the condition panel is popping in
            EXPECT_EQ(lit(), c.litAfter[k]) << c.what << " " << k;
            EXPECT_TRUE(at("condition")->isVisible()) << c.what << " " << k;
            EXPECT_EQ(at("condition/text")->text(), c.texts[k]) << c.what << " " << k;
            EXPECT_EQ(at("bonus/text")->text(), c.bonuses[k]) << c.what << " " << k;
            if (k == 0 && c.texts.size() == 2)
                support::savePicture(*scene::sceneManager::scene(), "reveal");
            // Together with the 0.2 s above this makes exactly one reveal, so every round samples
            // its panel at the same moment.
            advance(kOneReveal - 0.2);
        }
        EXPECT_TRUE(judge::state().mayClose) << c.what;
        judge::exit();
    }
}

TEST_F(pveJudgeResult_reveal, touchesBeforeTheLastPanelLeavesDoNothing) {
    open(Json::array({1, 1}), Json::array({1, 0}));
    // The bound is 0.95 + 6.6 - 0.5 = 7.05, so the last touch falls at 7.0 s. The panels are done
    // at about 0.9 + 2 × 3.2 = 7.3 s, and the loop ends at 7.5 s without touching again.
    for (double t = 0; t < kPops + 2 * kOneReveal - 0.5; t += 0.5) {
        touch();
        advance(0.5);
    }
    EXPECT_TRUE(judge::isOpen());
    EXPECT_EQ(continued, 0);
    advance(0.6);
    touch();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(judge::isOpen());
    // The permission to close is cleared on closing, so the next opening starts locked again.
    EXPECT_FALSE(judge::state().mayClose);
}

TEST_F(pveJudgeResult_reveal, theBonusPanelByKind) {
    open(Json::array({1, 1}), Json::array({1}));
    struct Case {
        tmpl::data::battlePoint::rewardEntry entry;
        const char* text;
        bool badge, picture;
    };
    // The entries are shown one after another in the same popup, so each also checks that the
    // badge or picture of the one before is hidden again. A count of 1 adds no "x1", as the item
    // shows.
    const Case cases[] = {
        {{1, 5000, 0}, "5000金币", false, true},
        {{2, 30, 0}, "30魔晶石", false, true},
        {{3, 50, 1}, "", true, false},
        {{5, 1001, 1}, "物资石", false, true},
        {{7, 501, 3}, "铁剑 x3", false, true},
    };
    for (const Case& c : cases) {
        judge::refreshBonus(c.entry);
        EXPECT_EQ(at("bonus/text")->text(), c.text) << c.entry.code;
        EXPECT_EQ(at("bonus/badge")->isVisible(), c.badge) << c.entry.code;
        EXPECT_EQ(at("bonus/pic")->isVisible(), c.picture) << c.entry.code;
    }
    // An unknown kind shows no picture and leaves the text.
    judge::refreshBonus({4, 1, 1});
    // This text is what the last case of the loop left behind, so the order of the cases matters
    // here.
    EXPECT_EQ(at("bonus/text")->text(), "铁剑 x3");
    EXPECT_FALSE(at("bonus/pic")->isVisible());
    EXPECT_FALSE(at("bonus/badge")->isVisible());
}

TEST_F(pveJudgeResult_reveal, theHubOpensTheResultAfterTheClosingTouch) {
    scene::pveResult::state().info = {{"pveId", 1}, {"result", 1}, {"first", true},
                                      {"finishStarList", Json::array({0, 1})},
                                      {"newStarList", Json::array({1})}};
    // The hub reads the record from the result screen's state, so that must be filled in before
    // this call.
    hub::enterPveResult();
    ASSERT_TRUE(judge::isOpen());
    // The result is held back in the popup's continuation and opens with the closing touch, not
    // behind the popup.
    EXPECT_FALSE(scene::pveResult::isOpen());
    advance(kPops + kOneReveal + 0.2);
    touch();
    EXPECT_FALSE(judge::isOpen());
    EXPECT_TRUE(scene::pveResult::isOpen());
    EXPECT_EQ(hub::state().subWidget, &scene::pveResult::subWidget());
}

}  // namespace
