// The battle screen's guide: tips that hold play or let it run, their button and one-shot close
// call, the guided link's error tip, the pointer's placement, spotlight and bobbing, the guide's
// tapping hand, and the lesson commands.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "scene/battle/panelsFixture.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneGuide.h"
#include "scene/battle/sceneTurns.h"
#include "scene/battle/swap.h"
#include "battle/swapLogic.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/sceneManager.h"

namespace {

namespace bscene = battle::scene;
namespace bswap = battle::swap;
namespace cmd = battle::view::cmd;
namespace ui = platform::engine::ui;
namespace kinds = battle::conf::guidePointType;
using battle::view::Answer;
using platform::engine::NodePtr;
using platform::engine::Vec2;

constexpr platform::engine::Color3 kGrey{150, 150, 150};
constexpr platform::engine::Color3 kWhite{255, 255, 255};

bool sameColor(platform::engine::Color3 a, platform::engine::Color3 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Builds a tip record in the shape guideTips takes. closePlay decides whether the tip holds the
// walk, and pointPos is passed through as it is, since its keys differ by kind: a cell for swap, a
// roleId for player, just a rotation for none. The left of 39 is there to show that it goes
// unused.
Json tipOf(const std::string& text, int kind, Json pointPos, bool closePlay = false) {
    return Json{{"tips", text},
                {"closePlay", closePlay},
                {"pos", Json{{"bottom", 300}, {"left", 39}}},
                {"pointType", kind},
                {"parms", Json{{"pointPos", std::move(pointPos)}}}};
}

// Shows tips on the running battle and finds the widgets they change. Its show(Json) hides the
// inherited show that takes a battle, so a plain call of show in these suites brings up a tip.
class GuideFixture : public support::PanelsFixture {
protected:
    Answer show(Json info) {
        auto c = command(cmd::guideTips{.info = std::move(info)});
        return bscene::guideTips(bf->play, c);
    }
    ui::WidgetPtr tip() const { return widget("guideTip"); }
    ui::WidgetPtr pointer() const { return widget("point"); }
    ui::WidgetPtr cover() const { return widget("guide_bg"); }
    // The tip's button pressed and released by the finger.
    void pressButton() {
        advance(0.3);  // the pop has settled
        ui::testing::tap(*widget("guideTip/btn"));
    }
    int walks() const { return bscene::state().walks; }
    // The children of node at z (the drag hand 999, the tap hand 1999, the guide's hand 20).
    static std::vector<NodePtr> childrenAt(const NodePtr& node, int z) {
        std::vector<NodePtr> found;
        if (!node) return found;
        for (const auto& child : node->children())
            if (child->localZOrder() == z) found.push_back(child);
        return found;
    }
};

// ---- Tips ---------------------------------------------------------------------------------------

class battleScene_guideTips : public GuideFixture {};

// Follows one holding tip from its start to its release. stopAction leaves the walk count as it
// was, the press raises it by one, and the same press clears the tip, the cover's touch and the
// drag hand.
TEST_F(battleScene_guideTips, aHoldingSwapTipDragsOverItsCellCoversTheScreenAndResumesAtItsButton) {
    // The offset is added to the tile's own position: a tile at (100, 200) puts the hand at (110,
    // 195).
    const Json pointPos{{"roate", 0}, {"cell", Json{{"row", 3}, {"col", 3}}},
                        {"offset", Json{{"x", 10}, {"y", -5}}}};
    const int before = walks();
    EXPECT_EQ(show(tipOf("link these", kinds::swap, pointPos, true)), Answer::stopAction);
    const auto hands = childrenAt(widget("swapPanel"), 999);
    ASSERT_EQ(hands.size(), 2u) << "the drag hand and its pressed twin";
    const auto cell = bswap::tileAt(3, 3);
    EXPECT_EQ(hands[0]->position().x, cell->x + 10);
    EXPECT_EQ(hands[0]->position().y, cell->y - 5);
    EXPECT_FALSE(pointer()->isVisible()) << "a swap tip shows no pointer";
    EXPECT_TRUE(cover()->isVisible());
    EXPECT_TRUE(cover()->isTouchEnabled());
    EXPECT_TRUE(bscene::guideTipShown());
    EXPECT_EQ(walks(), before);

    ui::testing::tap(*widget("battle_scene"));  // under the cover: nothing
    advance(1);
    EXPECT_EQ(walks(), before) << "only the tip's button resumes play";
    pressButton();
    EXPECT_EQ(walks(), before + 1);
    EXPECT_FALSE(bscene::guideTipShown());
    EXPECT_FALSE(cover()->isTouchEnabled());
    EXPECT_TRUE(childrenAt(widget("swapPanel"), 999).empty()) << "the drag hand ends";
}

TEST_F(battleScene_guideTips, aTipThatDoesNotHoldLetsPlayGoOnUntilTheNextLinkHidesIt) {
    EXPECT_EQ(show(tipOf("read on", kinds::none, Json{{"roate", 90}})), Answer::goOn);
    EXPECT_TRUE(bscene::guideTipShown());
    EXPECT_FALSE(cover()->isTouchEnabled());
    bscene::onSwapEnd({}, std::nullopt, std::nullopt);
    EXPECT_FALSE(bscene::guideTipShown());
    EXPECT_GE(pointer()->layoutParameter().margin.bottom, 1800) << "parked off screen";
}

TEST_F(battleScene_guideTips, itSitsAtLeft75AndItsBottomAndPopsFromATenthToOneTenthToOne) {
    show(tipOf("hello", kinds::none, Json::object()));
    const auto& margin = tip()->layoutParameter().margin;
    EXPECT_EQ(margin.left, 75) << "the record's left is not used";
    EXPECT_EQ(margin.bottom, 300);
    EXPECT_DOUBLE_EQ(tip()->scaleX(), 0.1);
    // The pop grows from 0.1 to 1.1 in the first 0.1 s and falls back to 1 in the next. The
    // tolerance of 0.02 allows for frames that do not end exactly on those times.
    advance(0.1);
    EXPECT_NEAR(tip()->scaleX(), 1.1, 0.02);
    advance(0.1);
    EXPECT_NEAR(tip()->scaleX(), 1, 0.02);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(widget("guideTip/tips"))->text(), "hello");
}

// Presses the same tip by two routes, twice by the button and once through the handler, which does
// not depend on the button's touch state. The close call and the resume must both be used up by
// the first press, or the walk would be started again while it is already running.
TEST_F(battleScene_guideTips, theCloseCallRunsOnceForTwoPressesAndALateTipBringsNoSecondResume) {
    int calls = 0;
    const int before = walks();
    EXPECT_EQ(bscene::showGuideTip(tipOf("one", kinds::none, Json::object(), true),
                                   [&] { ++calls; }),
              Answer::stopAction);
    pressButton();
    pressButton();
    bscene::onGuideTip({"releaseUp", std::nullopt, nullptr, {}});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(walks(), before + 1) << "a second press resumes nothing";
    // A tip that does not hold, pressed: its own (absent) call, no resume.
    show(tipOf("two", kinds::none, Json::object()));
    // calls staying at 1 shows that the first tip's close call is not kept for the next tip.
    bscene::onGuideTip({"releaseUp", std::nullopt, nullptr, {}});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(walks(), before + 1);
}

// The tip is built with closePlay false, so the resume comes from specialPlay alone. Hiding twice
// still adds one walk, which means that the first hide must use up the resume.
TEST_F(battleScene_guideTips, aSpecialTipResumesPlayWhenItIsHiddenOnce) {
    Json info = tipOf("special", kinds::none, Json::object());
    info["specialPlay"] = true;
    const int before = walks();
    show(info);
    bscene::hidePointAndGuideTip();
    bscene::hidePointAndGuideTip();
    EXPECT_EQ(walks(), before + 1);
}

// Links two tiles where the tip asks for three. Such a link must neither close the board nor hold
// play, because the player has to be able to try again.
TEST_F(battleScene_guideTips, aTooShortGuidedLinkSoundsAndShowsTheErrorTipWithTheBoardOpen) {
    Json info = tipOf("link three", kinds::swap,
                      Json{{"roate", 0}, {"cell", Json{{"row", 2}, {"col", 3}}},
                           {"offset", Json{{"x", 0}, {"y", 0}}}});
    info["errorTips"] = "at least three";
    info["swapNeedConnect"] = 3;
    show(info);
    EXPECT_EQ(bscene::guideState().swapNeedConnect, 3);
    // Two neighbours of one type.
    std::optional<std::pair<int, int>> start;
    // Looks along rows only. col stops at 5 because col + 1 is read as well, so columns 5 and 6
    // are the last pair tried in a row. Both tiles must exist too, since their positions drive the
    // touches below.
    for (int row = 1; row <= 6 && !start; ++row)
        for (int col = 1; col < 6 && !start; ++col) {
            const auto* a = battle::swapLogic::getCell(bf->swapData, row, col);
            const auto* b = battle::swapLogic::getCell(bf->swapData, row, col + 1);
            if (a && b && a->type == b->type && bswap::tileAt(row, col) &&
                bswap::tileAt(row, col + 1))
                start = std::pair{row, col};
        }
    ASSERT_TRUE(start) << "the fixture's board has two neighbours of one type";
    const auto [row, col] = *start;
    bswap::canTouch(true);
    const auto first = bswap::tileAt(row, col);
    const auto second = bswap::tileAt(row, col + 1);
    // Pressing on one tile, moving to the next and releasing there links two cells, one short of
    // the required three.
    bswap::onTouch("pushDown", {first->x, first->y});
    bswap::onTouch("move", {second->x, second->y});
    bswap::onTouch("releaseUp", {second->x, second->y});
    EXPECT_EQ(effects().back(), "system_27.wav") << "the too-short sound";
    // The error tip takes its own bottom of 560 in place of the record's 300, so this also shows
    // that the tip was placed anew.
    EXPECT_EQ(tip()->layoutParameter().margin.bottom, 560);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(widget("guideTip/tips"))->text(),
              "at least three");
    EXPECT_TRUE(bswap::state().panelTouch) << "the board stays open for the next try";
    EXPECT_FALSE(cover()->isTouchEnabled()) << "the error tip does not hold play";
}

// ---- Pointers and hands -------------------------------------------------------------------------

class battleScene_guidePointers : public GuideFixture {};

// Type 3 points at the round number, which is a part of the fighter. The loop covers slot 11 as
// well, so the pointed fighter's own body is grey while its number stays white.
TEST_F(battleScene_guidePointers, aFighterTipOfType3GreysAllButTheCountdownNumber) {
    show(tipOf("its countdown", kinds::player, Json{{"roleId", idAt(11)}, {"type", 3}}));
    const auto pointed = at(11);
    ASSERT_TRUE(pointed->round);
    EXPECT_TRUE(sameColor(pointed->round->color(), kWhite));
    for (const auto& [slot, view] : bscene::state().Role) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(sameColor(view->obj->color(), kGrey));
    }
    EXPECT_TRUE(sameColor(widget("battle_scene/bg")->color(), kGrey));
    bscene::stopFilcker();
    EXPECT_TRUE(sameColor(at(1)->obj->color(), kWhite));
}

TEST_F(battleScene_guidePointers, aFighterTipCentresThePointerOnItsSpotPlusTheOffset) {
    show(tipOf("him", kinds::player,
               Json{{"roleId", idAt(2)}, {"roate", 90}, {"offset", Json{{"x", 30}, {"y", 40}}}}));
    const auto& margin = pointer()->layoutParameter().margin;
    const Vec2 spot = bscene::getRoleWorldPos(idAt(2));
    EXPECT_EQ(margin.left, spot.x + 30);
    EXPECT_EQ(margin.bottom, spot.y + 40);
    EXPECT_EQ(pointer()->rotation(), 90);
    EXPECT_TRUE(pointer()->isVisible());
}

// With click set, a tap hand replaces the pointer, and type picks the node that carries it: 0 the
// battlefield, 2 the fighter's SP button.
TEST_F(battleScene_guidePointers, aTapTipOnAFighterPutsTheTapHandAndNoPointer) {
    struct Case {
        const char* name;
        int type;
        std::function<NodePtr()> carrier;
    };
    const Case cases[] = {
        {"its body: on the field", 0, [this] { return NodePtr(widget("battle_scene")); }},
        {"its SP button", 2, [this] { return at(1)->powerBg; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(tipOf("tap", kinds::player, Json{{"roleId", idAt(1)}, {"type", c.type},
                                              {"click", true}}));
        // A tap hand is made of four nodes that all sit at z 1999, so one hand gives 4 and a
        // second one left on the same carrier would give more.
        EXPECT_EQ(childrenAt(c.carrier(), 1999).size(), 4u);
        EXPECT_FALSE(pointer()->isVisible());
        bscene::hidePointAndGuideTip();
        EXPECT_TRUE(childrenAt(c.carrier(), 1999).empty()) << "hiding removes the hand";
    }
}

// Each control is tried with the same offset of (5, 7), and the expected place depends on how its
// layout holds it. The spotlight greys the fighters for the first three kinds; the skill panel
// leaves them as they are.
TEST_F(battleScene_guidePointers, aControlTipTakesItsPlacePlusTheOffsetAndItsSpotlight) {
    struct Case {
        int kind;
        const char* target;
        bool spotlight;
    };
    for (const Case c : {Case{kinds::auto_, "auto_btn", true}, Case{kinds::nature, "nature", true},
                         Case{kinds::swapCnt, "swapCnt", true},
                         Case{kinds::skillPanel, "skill/skill1", false}}) {
        SCOPED_TRACE(c.target);
        show(tipOf("there", c.kind, Json{{"roate", 180}, {"offset", Json{{"x", 5}, {"y", 7}}}}));
        const ui::WidgetPtr target = widget(c.target);
        const ui::LayoutParameter& aligned = target->layoutParameter();
        // All four margins are checked, so the test holds whichever edge the target is aligned to:
        // a left of 20 becomes 25, and a top of 10 becomes 17.
        if (aligned.align != ui::Align::none) {
            // The target's alignment and margins, x added to left and right, y to top and bottom.
            const ui::LayoutParameter& taken = pointer()->layoutParameter();
            EXPECT_EQ(taken.align, aligned.align);
            EXPECT_EQ(taken.margin.left, aligned.margin.left + 5);
            EXPECT_EQ(taken.margin.right, aligned.margin.right + 5);
            EXPECT_EQ(taken.margin.top, aligned.margin.top + 7);
            EXPECT_EQ(taken.margin.bottom, aligned.margin.bottom + 7);
        } else {
            // A target its layout does not align lends its centre.
            const auto bounds = target->worldBounds();
            // The x and y of the pointer's bounds are its corner, so that corner, not its middle,
            // is what lands on the target's centre: a target at x 100 that is 60 wide gives 135.
            const auto placed = pointer()->worldBounds();
            EXPECT_NEAR(placed.x, bounds.x + bounds.width / 2 + 5, 1e-6);
            EXPECT_NEAR(placed.y, bounds.y + bounds.height / 2 + 7, 1e-6);
        }
        EXPECT_EQ(pointer()->rotation(), 180);
        EXPECT_EQ(sameColor(at(1)->obj->color(), kGrey), c.spotlight);
        // Needed between cases: grey left by a spotlight would make the skill panel case, which
        // expects none, fail.
        bscene::stopFilcker();
    }
}

// The rotation picks the direction of the move: at 90 the pointer goes 20 to the right, at 180 it
// goes 20 down. A full cycle takes 1.4 s and ends where it started, so both halves are measured
// against the same starting point.
TEST_F(battleScene_guidePointers, thePointerBobs20PxIn07SecondsAlongItsRotation) {
    struct Case {
        double roate;
        Vec2 by;
    };
    for (const Case c : {Case{0, {0, 20}}, Case{90, {20, 0}}, Case{180, {0, -20}},
                         Case{270, {-20, 0}}}) {
        SCOPED_TRACE(c.roate);
        show(tipOf("bob", kinds::none, Json{{"roate", c.roate}}));
        const Vec2 from = pointer()->position();
        advance(0.7);
        EXPECT_NEAR(pointer()->position().x - from.x, c.by.x, 0.5);
        EXPECT_NEAR(pointer()->position().y - from.y, c.by.y, 0.5);
        advance(0.7);
        EXPECT_NEAR(pointer()->position().x, from.x, 0.5) << "and back";
        EXPECT_NEAR(pointer()->position().y, from.y, 0.5);
    }
}

// There is one guide hand at a time: the second addClick takes the first hand away from the gauge,
// although it is called for another widget and nobody stopped the first.
TEST_F(battleScene_guidePointers, aSecondAddClickLeavesOnlyItsHandAndStopClickRemovesIt) {
    const NodePtr gauge = widget("swapCnt");
    const NodePtr start = widget("auto_btn");
    bscene::addClick(gauge, 40, 65);
    bscene::addClick(start);
    EXPECT_TRUE(childrenAt(gauge, 20).empty());
    const auto hand = childrenAt(start, 20);
    ASSERT_EQ(hand.size(), 4u);
    EXPECT_EQ(hand[0]->position().x, 0);  // the ring at (fx, fy)
    EXPECT_EQ(hand[3]->position().y, -70);  // the hand above it
    advance(0.4);
    EXPECT_GT(hand[3]->position().y, -45) << "it moves down to press";
    EXPECT_GT(hand[3]->opacity(), 200) << "fading in";
    bscene::stopClick();
    EXPECT_TRUE(childrenAt(start, 20).empty());
    bscene::stopClick();  // without a hand: nothing
}

// ---- Lesson commands ----------------------------------------------------------------------------

class battleScene_guideCommands : public GuideFixture {};

TEST_F(battleScene_guideCommands, theGaugeLessonPutsTheHandAt40And65AndStops) {
    auto c = command(cmd::swapCntManual{});
    EXPECT_EQ(bscene::swapCntManual(bf->play, c), Answer::stopAction);
    const auto hand = childrenAt(widget("swapCnt"), 20);
    ASSERT_EQ(hand.size(), 4u);
    EXPECT_EQ(hand[0]->position().x, 40);
    EXPECT_EQ(hand[0]->position().y, 65);
}

// The second command is wrong on both counts, an id of no fighter and one text instead of three.
// It must overwrite what the first one stored, so the flag falls to 0 and the texts go, rather
// than staying from the earlier lesson.
TEST_F(battleScene_guideCommands, theSkillLessonRemembersTheFighterAndThreeTexts) {
    auto c = command(cmd::spMaxManual{.roleId = idAt(2), .tips = Json::array({"a", "b", "c"})});
    EXPECT_EQ(bscene::spMaxManual(bf->play, c), Answer::goOn);
    EXPECT_EQ(bscene::panelState().spMaxManualFlag, 2);
    ASSERT_TRUE(bscene::panelState().spMaxTips);
    EXPECT_EQ((*bscene::panelState().spMaxTips)[2], "c");
    auto odd = command(cmd::spMaxManual{.roleId = 999, .tips = Json::array({"a"})});
    bscene::spMaxManual(bf->play, odd);
    EXPECT_EQ(bscene::panelState().spMaxManualFlag, 0) << "no such fighter";
    EXPECT_FALSE(bscene::panelState().spMaxTips);
    EXPECT_TRUE(printed("not three texts"));
}

// The id alone tells the two leaves apart: 2 lets the walk go on, 1 stops it and changes the
// scene. The lottery command finds no machine on this screen, prints that and goes on.
TEST_F(battleScene_guideCommands, theTutorialLeavesWithId1AndOtherLeavesAndTheLotteryGoOn) {
    auto lottery = command(cmd::checkAndStopLottery{});
    EXPECT_EQ(bscene::checkAndStopLottery(bf->play, lottery), Answer::goOn);
    EXPECT_TRUE(printed("no lottery machine"));
    auto other = command(cmd::leaveScene{.id = 2});
    EXPECT_EQ(bscene::leaveSceneWithEvent(bf->play, other), Answer::goOn);
    auto tutorial = command(cmd::leaveScene{.id = 1});
    EXPECT_EQ(bscene::leaveSceneWithEvent(bf->play, tutorial), Answer::stopAction);
    // The change of scene takes time, so the current scene is asked for after 2 s rather than
    // straight after the answer.
    advance(2);
    EXPECT_NE(scene::sceneManager::currentScene(), scene::sceneManager::SceneType::tvbattleScene)
        << "the tutorial battle's screen is left";
}

}  // namespace
