// The board view: where the tiles stand and which touch hits which tile, the link path drawn by
// the finger (its sounds, segments, badge and release), the cover and touch gate, and the
// board's entrance.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scene/battle/scene.h"
#include "scene/battle/battleSceneFixture.h"
#include "scene/battle/sceneCommands.h"
#include "scene/battle/swap.h"
#include "scene/battle/swapFixture.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace bswap = battle::swap;
namespace ui = platform::engine::ui;
using battle::conf::Cell;
using platform::engine::Vec2;

using support::SwapBoard;

class battleSwap_geometry : public SwapBoard {};
class battleSwap_linkInput : public SwapBoard {};
class battleSwap_cover : public SwapBoard {};
class battleSwap_entrance : public SwapBoard {};

// ---- geometry ----

TEST_F(battleSwap_geometry, rowsAndColumnsStandAtTheirPitches) {
    // The numbers follow from what fill passes to init: the first row stands at 10 + 2 x 23.3 =
    // 56.6 and the rows are 3 x 23.3 = 69.9 apart. Columns are 103.75 apart, and an even row is
    // shifted by half of that: 59.87 + 51.88 = 111.75.
    const double rows[] = {56.6, 126.5, 196.4, 266.3, 336.2, 406.1};
    const double odd[] = {59.87, 163.62, 267.37, 371.12, 474.87, 578.62};
    // The leading 0 only fills the place of column 1, which an even row lacks, so that c - 1
    // indexes both tables alike.
    const double even[] = {0, 111.75, 215.50, 319.25, 423.00, 526.75};
    for (int r = 1; r <= 6; ++r) {
        for (int c = r % 2 == 0 ? 2 : 1; c <= 6; ++c) {
            const auto tile = bswap::tileAt(r, c);
            ASSERT_TRUE(tile) << r << "," << c;
            // The tables are rounded to two decimals, hence the tolerance of half a hundredth.
            EXPECT_NEAR(tile->y, rows[r - 1], 0.005) << r;
            EXPECT_NEAR(tile->x, (r % 2 == 0 ? even : odd)[c - 1], 0.005) << r << "," << c;
            EXPECT_EQ(tile->obj->position().x, tile->x);
            EXPECT_EQ(tile->obj->parent(), panel.get());
            EXPECT_EQ(tile->obj->localZOrder(), 2);
        }
    }
    EXPECT_FALSE(bswap::tileAt(2, 1)) << "an even row starts at column 2";
    // One below the 1003 at which the fixture adds the badge, so the badge is drawn over the clip
    // panel.
    EXPECT_EQ(bswap::state().clipPanel->localZOrder(), 1002);
}

TEST_F(battleSwap_geometry, eachTestGrowsTheHexagonByItsFactor) {
    struct Case {
        Vec2 offset;
        double factor;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, 1, true},  // the centre is a corner of every sector
        {{47, 0}, 1, true},
        {{0, -41}, 1, true},
        {{50, 0}, 1, false},
        {{50, 0}, 0.9, true},
        {{0, 45}, 0.9, true},
        {{0, 46}, 0.9, false},
        {{60, 0}, 0.9, false},
        {{60, 0}, 0.7, true},
        {{0, 58}, 0.7, true},
        {{0, 59}, 0.7, false},
        {{47, 35}, 1, false},  // outside the upper-right edge
    };
    const auto tile = bswap::tileAt(3, 3);
    for (const Case& c : cases) {
        const Vec2 p{tile->x + c.offset.x, tile->y + c.offset.y};
        EXPECT_EQ(bswap::inTile(*tile, p, c.factor), c.inside)
            << c.offset.x << "," << c.offset.y << " x" << c.factor;
    }
}

TEST_F(battleSwap_geometry, aHeavierNeighbourAcrossTheTouchedSectorStartsThePath) {
    // (1, 2) touched on its upper-left part: direction 1 of an odd row is (2, 2).
    const Vec2 upperLeft{centre(1, 2).x - 20, centre(1, 2).y + 25};
    // Makes sure that the chosen point really falls into the sector facing (2, 2). The offset is
    // scaled by 0.9 like a hit test at that factor, giving (-18, 22.5).
    ASSERT_EQ(bswap::sectorOf({-20 * 0.9, 25 * 0.9}), 1);
    // The weights are written straight into the cells without a setData call; the press reads them
    // from the shared board data.
    cell(2, 2).connectWeight = 2;
    cell(1, 2).connectWeight = 1;
    down(upperLeft);
    EXPECT_EQ(path(), (std::vector<Cell>{{2, 2}}));
    // Ends the first gesture, so that the second press starts from an empty path.
    bswap::onEnd();

    cell(2, 2).connectWeight = 1;
    down(upperLeft);
    EXPECT_EQ(path(), (std::vector<Cell>{{1, 2}})) << "equal weights keep the touched tile";
}

TEST_F(battleSwap_geometry, whereTwoGrownHexagonsOverlapTheLowerColumnWins) {
    // The point is about 51.9 from both centres. At factor 1 neither tile would contain it, but
    // 51.9 x 0.9 = 46.7 lies inside the side limit of both, so the order of the search decides.
    const Vec2 between{111.75, 56.6};  // half way between (1, 1) and (1, 2)
    ASSERT_TRUE(bswap::inTile(*bswap::tileAt(1, 1), between, 0.9));
    ASSERT_TRUE(bswap::inTile(*bswap::tileAt(1, 2), between, 0.9));
    down(between);
    EXPECT_EQ(path(), (std::vector<Cell>{{1, 1}}));
}

TEST_F(battleSwap_geometry, markedCellsNeitherStartNorExtendAPath) {
    cell(1, 2).mark = true;
    // The cell was changed in the data only; setData carries the change over to the tile's look.
    bswap::setData(true);
    EXPECT_EQ(bswap::tileAt(1, 2)->obj->color().r, 128);
    down(centre(1, 2));
    EXPECT_TRUE(path().empty());
    // Ends the gesture even though it linked nothing, so that the next draw begins with a fresh
    // press.
    bswap::onTouch("cancelUp", centre(1, 2));

    draw({{1, 1}, {1, 2}});
    EXPECT_EQ(path(), (std::vector<Cell>{{1, 1}}));
}

TEST_F(battleSwap_geometry, bombOverlaysPointAlongTheirAxisAndIceSitsOnMarkedTiles) {
    // The two slanted axes mirror each other: 53 + 127 = 180 degrees.
    const struct {
        int roate;
        double degrees;
    } cases[] = {{0, 0}, {1, 53}, {2, 127}};
    for (const auto& c : cases) {
        cell(2, 3).bomb = true;
        cell(2, 3).roate = c.roate;
        bswap::setData(true);
        const auto& overlay = bswap::tileAt(2, 3)->bombObj;
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->rotation(), c.degrees) << c.roate;
        EXPECT_EQ(overlay->localZOrder(), 10);
        EXPECT_EQ(overlay->texture(), battle::conf::swapList(1)->path4);
    }
    // Clearing the flag has to take the overlay away again, because the tiles live on between
    // calls of setData and would otherwise keep a stale picture.
    cell(2, 3).bomb = false;
    bswap::setData(true);
    EXPECT_FALSE(bswap::tileAt(2, 3)->bombObj);

    cell(3, 3).mark = cell(3, 3).ice = true;
    bswap::setData(true);
    ASSERT_TRUE(bswap::tileAt(3, 3)->iceObj);
    EXPECT_EQ(bswap::tileAt(3, 3)->iceObj->texture(), "dispel/fyIcon.png");
    cell(3, 3).mark = cell(3, 3).ice = false;
    bswap::setData(true);
    EXPECT_FALSE(bswap::tileAt(3, 3)->iceObj);
    EXPECT_EQ(bswap::tileAt(3, 3)->obj->color().r, 255);
}

TEST_F(battleSwap_geometry, aWildcardLetsThePathChangeType) {
    // The bottom row is given first, so (1, 1) is type 2, (1, 2) the wildcard 6, (1, 3) type 3 and
    // (1, 4) type 1. After the wildcard the path follows the type of its newest tile, which is why
    // type 3 is accepted and type 1 is not.
    fill({"263111", "11111", "111111", "11111", "111111", "11111"});
    draw({{1, 1}, {1, 2}, {1, 3}});
    EXPECT_EQ(path(), (std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}})) << "fire, wildcard, wood";
    move(centre(1, 4));
    EXPECT_EQ(path().size(), 3u) << "wood does not lead to wind";
}

// ---- link input ----

TEST_F(battleSwap_linkInput, steppingBackRemovesTheLastTileWithOneLateSound) {
    draw({{1, 1}, {1, 2}, {1, 3}});
    EXPECT_EQ(sounds(), (std::vector<std::string>{"system_17", "system_18", "system_19"}));
    // Moving onto the tile before the last one takes the last one off the path instead of adding a
    // tile.
    move(centre(1, 2));
    EXPECT_EQ(path(), (std::vector<Cell>{{1, 1}, {1, 2}}));
    // The step-back sound waits 0.3 s: at 0.28 s the count is still three, at 0.33 s the fourth
    // sound has played.
    advance(0.28);
    EXPECT_EQ(sounds().size(), 3u);
    advance(0.05);
    EXPECT_EQ(sounds().back(), "system_27");
    EXPECT_EQ(sounds().size(), 4u);

    // Back and forth within 0.3 s: neither sound plays.
    move(centre(1, 3));
    EXPECT_EQ(sounds().back(), "system_19");
    move(centre(1, 2));
    advance(0.1);
    move(centre(1, 3));
    EXPECT_EQ(path().size(), 3u);
    advance(0.5);
    // Three sounds from the drawing, one from the first step back and one from the tile linked
    // again make five. The second step back was undone after 0.1 s, which cancelled its sound and
    // kept the relinked tile silent.
    EXPECT_EQ(sounds().size(), 5u);
}

TEST_F(battleSwap_linkInput, theEleventhTilePlaysTheFirstSoundAgain) {
    // The path runs along row 1 to the right and back along row 2 to the left, so each step leads
    // to a neighbour and no tile comes twice.
    draw({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 6}, {2, 5}, {2, 4}, {2, 3}, {2, 2}});
    ASSERT_EQ(path().size(), 11u);
    std::vector<std::string> expected;
    // Ten sounds, 17 to 26, belong to the first ten tiles; the eleventh wraps round to 17.
    for (int i = 17; i <= 26; ++i) expected.push_back("system_" + std::to_string(i));
    expected.push_back("system_17");
    EXPECT_EQ(sounds(), expected);
}

TEST_F(battleSwap_linkInput, threeBonusTilesShowFifteenOnTheBadgeAboveTheLast) {
    // Set in the data without a setData call: the badge is worked out from the cells, not from
    // what the tiles show.
    for (int c : {1, 2, 3}) cell(1, c).streng = true;
    EXPECT_FALSE(hit->isVisible());
    draw({{1, 1}, {1, 2}, {1, 3}});
    EXPECT_TRUE(hit->isVisible());
    EXPECT_EQ(label->text(), "15");
    EXPECT_NEAR(hit->position().x, centre(1, 3).x, 1e-9);
    EXPECT_NEAR(hit->position().y, centre(1, 3).y + 60, 1e-9);
    bswap::onEnd();
    EXPECT_FALSE(hit->isVisible());
}

TEST_F(battleSwap_linkInput, segmentsPointAlongTheStepAndPathTilesRestAtOnePointZeroEight) {
    draw({{2, 2}, {2, 3}, {1, 3}, {1, 2}});
    // Angles are clockwise from the right. From (2, 3) to (1, 3) the step is 51.9 to the right and
    // 69.9 down, which gives 53.4 degrees; from (1, 3) to (1, 2) it goes straight left, 180.
    const double expected[] = {0, 53.4, 180};
    for (size_t i = 1; i < 4; ++i) {
        // A segment belongs to the tile it leads to, so tile i holds the one from tile i - 1 and
        // the first tile holds none.
        const auto& segment = bswap::state().selectList[i]->path;
        ASSERT_TRUE(segment);
        EXPECT_NEAR(segment->rotation(), expected[i - 1], 0.05) << i;
        EXPECT_EQ(segment->localZOrder(), 5);
        EXPECT_EQ(segment->blendFunc(), platform::engine::kAdditiveBlend);
    }
    EXPECT_FALSE(bswap::state().selectList[0]->path);
    advance(0.35);
    EXPECT_DOUBLE_EQ(bswap::tileAt(2, 2)->obj->scaleX(), 1.08);
    bswap::onEnd();
    draw({{1, 1}, {2, 2}});
    // This step goes 51.9 to the right and 69.9 up, so -53.4 degrees, expressed as 360 - 53.4 =
    // 306.6.
    EXPECT_NEAR(bswap::state().selectList[1]->path->rotation(), 306.6, 0.05);
}

TEST_F(battleSwap_linkInput, aShortReleaseSubmitsNothingAndKeepsTheBoardOpen) {
    int tips = 0;
    // Counts the calls of the hint callback, which a link that is too short has to trigger exactly
    // once.
    bswap::state().guideFunc = [&] { ++tips; };
    draw({{1, 1}, {1, 2}});
    up(centre(1, 2));
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(sounds().back(), "system_27");
    EXPECT_EQ(tips, 1);
    EXPECT_TRUE(bswap::state().panelTouch);
    EXPECT_TRUE(path().empty());
    EXPECT_FALSE(bswap::tileAt(1, 2)->selected);
    // After a short release the tiles shrink back over time. A release that submits puts them back
    // at once, as the next test checks without advancing the clock.
    advance(0.2);
    EXPECT_DOUBLE_EQ(bswap::tileAt(1, 2)->obj->scaleX(), 1) << "animated back";
}

TEST_F(battleSwap_linkInput, aReleaseOfThreeHandsThePathInLinkOrderAndLocksTheBoard) {
    // Drawn from right to left and then upwards, so that a list sorted by row and column would
    // differ from the expected one.
    draw({{1, 3}, {1, 2}, {2, 2}});
    up(centre(2, 2));
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], (std::vector<Cell>{{1, 3}, {1, 2}, {2, 2}}));
    EXPECT_FALSE(bswap::state().panelTouch);
    EXPECT_DOUBLE_EQ(bswap::tileAt(1, 2)->obj->scaleX(), 1) << "snapped back at once";
    EXPECT_FALSE(bswap::tileAt(1, 2)->path);
}

TEST_F(battleSwap_linkInput, aFingerPutDownOnAClosedBoardNeverStartsALink) {
    // The press comes while the board is closed and the board opens with the finger still down.
    // The moves that follow must not count as a link, since no accepted press began it.
    bswap::canTouch(false);
    down(centre(1, 1));
    bswap::canTouch(true);
    move(centre(1, 1));
    move(centre(1, 2));
    EXPECT_TRUE(path().empty());

    // After a finished gesture, moves without a new press do nothing either.
    draw({{1, 1}, {1, 2}});
    up(centre(1, 2));
    move(centre(1, 1));
    EXPECT_TRUE(path().empty());
}

TEST_F(battleSwap_linkInput, autoPlayIgnoresTouches) {
    bscene::state().autoFlag = true;
    draw({{1, 1}, {1, 2}, {1, 3}});
    EXPECT_TRUE(path().empty());
    // The flag is part of the shared scene state, not of the fixture, so the test puts it back.
    bscene::state().autoFlag = false;
}

TEST_F(battleSwap_linkInput, thePanelTakesRealTouches) {
    // Goes through the engine's touch handling instead of calling onTouch. Only the end points are
    // given; the two tiles between them are linked by the moves along the way.
    ui::testing::drag(centre(1, 1), centre(1, 4), 12);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], (std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
}

TEST_F(battleSwap_linkInput, aPictureOfAFiveTilePath) {
    // Read from the bottom left, the type 2 cells (1, 1) to (1, 3), (2, 2) and (2, 3) form the
    // path drawn below.
    fill({"222311", "22311", "113411", "41141", "441111", "11111"});
    cell(1, 3).streng = true;
    bswap::setData(true);
    draw({{1, 1}, {1, 2}, {2, 2}, {2, 3}, {1, 3}});
    EXPECT_EQ(path().size(), 5u);
    // Lets the selection animation reach its resting scale, so that the picture does not catch the
    // tiles halfway.
    advance(0.35);
    support::savePicture(*root, "fiveTilePath");
}

// ---- cover and gate ----

TEST_F(battleSwap_cover, openingCommandsActOnlyForTheLocalSidesRound) {
    bscene::state().bf = battle();
    struct Case {
        const char* what;
        int64_t teamId;
        bool flag;
        bool actionRound;
        bool opens;   // cover hidden and touch on afterwards
        bool closes;  // cover shown and touch off afterwards
    };
    // Opening needs both the local side and its running round; closing works for either side and
    // in or out of the round. A refused opening leaves cover and touch as they were.
    const Case cases[] = {
        {"own side in its round", 1, true, true, true, false},
        {"the opponent", 2, true, true, false, false},
        {"own side outside its round", 1, true, false, false, false},
        {"closing for the opponent", 2, false, false, false, true},
        {"closing in the own round", 1, false, true, false, true},
    };
    for (const Case& c : cases) {
        // Start half way: cover shown, touch on.
        top->setVisible(true);
        bswap::canTouch(true);
        bf->actionRound = c.actionRound;
        bf->selfTeamId = 1;
        const bool before = bswap::state().panelTouch;
        battle::view::ViewCommand cover{
            battle::view::cmd::panelVisable{.teamId = c.teamId, .flag = c.flag}, 0.0, 0};
        battle::view::ViewCommand gate{
            battle::view::cmd::swapTouchStatus{.teamId = c.teamId, .flag = c.flag}, 0.0, 0};
        bswap::panelVisable(bf->play, cover);
        bswap::swapTouchStatus(bf->play, gate);
        // A cover change acts only after 0.1 s, so the clock has to pass that point before the
        // cover is read.
        advance(0.15);
        if (c.opens) {
            EXPECT_FALSE(top->isVisible()) << c.what;
            EXPECT_TRUE(bswap::state().panelTouch) << c.what;
        } else if (c.closes) {
            EXPECT_TRUE(top->isVisible()) << c.what;
            EXPECT_FALSE(bswap::state().panelTouch) << c.what;
        } else {
            EXPECT_TRUE(top->isVisible()) << c.what;
            EXPECT_EQ(bswap::state().panelTouch, before) << c.what;
        }
    }
}

TEST_F(battleSwap_cover, ofTwoCoverChangesWithinATenthOnlyTheSecondActs) {
    top->setVisible(true);
    // True hides the cover. This change is due at 0.1 s, but the second call at 0.05 s replaces it
    // and is itself due at 0.15 s. The check at 0.12 s would catch the first one still acting.
    bswap::setPanelVisable(true);
    advance(0.05);
    bswap::setPanelVisable(false);
    advance(0.07);
    EXPECT_TRUE(top->isVisible()) << "the first change was cancelled";
    advance(0.05);
    EXPECT_TRUE(top->isVisible());
    // No timer may be left over, neither the replaced one nor the one that has run.
    EXPECT_EQ(bscene::state().timers->size(), 0u);
}

// ---- entrance ----

TEST_F(battleSwap_entrance, theTilesSlideInRowByRowInAboutHalfASecond) {
    int done = 0;
    bswap::swapComing([&] { ++done; });
    EXPECT_TRUE(bswap::tileAt(6, 3)->obj->isVisible());
    // The tiles wait to the left of the panel, at the same x in spite of their different columns.
    EXPECT_EQ(bswap::tileAt(6, 3)->obj->position().x, -100);
    advance(0.17);
    EXPECT_EQ(bswap::tileAt(1, 3)->obj->position().x, centre(1, 3).x) << "row 1 is in";
    EXPECT_EQ(bswap::tileAt(6, 3)->obj->position().x, -100) << "row 6 waits 0.42 s";
    // Samples at 0.49 and 0.53 s enclose the end: done is called once, after the last row has
    // arrived.
    advance(0.32);
    EXPECT_EQ(done, 0);
    advance(0.04);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bswap::tileAt(6, 3)->obj->position().x, centre(6, 3).x);
}

TEST_F(battleSwap_entrance, theCommandPausesTheWalkUntilTheBoardIsIn) {
    bscene::state().bf = battle();
    bscene::registerAll();
    battle::view::reset(bf->play);
    battle::view::swapComing(bf->play);
    battle::view::playEffect(bf->play, "mark");
    bscene::startPlay();
    EXPECT_EQ(bf->play.playedAction, 2);
    advance(0.5);
    EXPECT_EQ(bf->play.playedAction, 2);
    advance(0.05);
    EXPECT_EQ(bf->play.playedAction, 3);
}

TEST_F(battleSwap_entrance, bonusTilesSparkleOnlyOnceTheBoardIsIn) {
    cell(3, 3).streng = true;
    // Sparkles are short-lived children of the panel, so they are counted by name; each comparison
    // adds 0 or 1.
    const auto sparkles = [this] {
        int n = 0;
        for (const auto& child : panel->children()) n += child->name() == "sparkle";
        return n;
    };
    // An empty callback is accepted: the entrance runs without telling anyone that it is over.
    bswap::swapComing({});
    advance(0.3);
    EXPECT_EQ(sparkles(), 0);
    EXPECT_FALSE(bswap::tileAt(3, 3)->starObj);
    advance(0.4);
    ASSERT_TRUE(bswap::tileAt(3, 3)->starObj);
    // Samples a whole second in steps of 0.05 s, so that two overlapping sparkles would be
    // noticed.
    for (int i = 0; i < 20; ++i) {
        advance(0.05);
        EXPECT_LE(sparkles(), 1) << "one sparkle at a time";
    }
    // Stopping has to remove a sparkle that is in flight, not just keep new ones from starting.
    bswap::tileAt(3, 3)->starObj->stop();
    EXPECT_EQ(sparkles(), 0);
}

// The battle screen sets up its board on its own panel and brings it in after the run-in.
class battleSwap_screenEntrance : public support::BattleSceneFixture {};

TEST_F(battleSwap_screenEntrance, theBattleScreenBuildsItsBoardAndBringsItInBeforeTheWalk) {
    show(battle());
    const auto& widget = bscene::state().widget;
    const auto panel = widget.at("swapPanel")->obj;
    EXPECT_EQ(bswap::state().panel, panel);
    EXPECT_EQ(bswap::state().top, widget.at("swapPanel/bgTop")->obj);
    // The badge in the panel's layout only serves as a pattern. The one in use is a separate
    // widget on the scene's node, above the board.
    EXPECT_FALSE(widget.at("swapPanel/hit")->obj->isVisible()) << "the template";
    ASSERT_TRUE(bswap::state().hit);
    EXPECT_EQ(bswap::state().hit->parent(), bscene::state().this_.get());
    EXPECT_EQ(bswap::state().hit->localZOrder(), 1003);
    EXPECT_EQ(bswap::state().hitLabel, bswap::state().hit->childByName("label"));
    // The view works on the record's own board and not on a copy, so both see the same cells.
    EXPECT_EQ(bswap::state().SwapData.get(), &bf->swapData);
    ASSERT_TRUE(bswap::tileAt(6, 6));
    EXPECT_FALSE(bswap::tileAt(6, 6)->obj->isVisible()) << "hidden until the entrance";
    EXPECT_FALSE(bswap::state().panelTouch);
    const int64_t before = bf->play.playedAction;
    // The board shows after the 0.5 s wait and the fighters' run-ins.
    double waited = 0;
    // Polls instead of waiting a fixed time, as the run-ins decide when the board shows. The limit
    // of 5 s turns an entrance that does not come into a failed check rather than an endless loop.
    while (!bswap::tileAt(6, 6)->obj->isVisible() && waited < 5) {
        advance(0.05);
        waited += 0.05;
    }
    EXPECT_TRUE(bswap::tileAt(6, 6)->obj->isVisible());
    EXPECT_GE(waited, 0.5);
    EXPECT_EQ(bf->play.playedAction, before) << "the walk waits for the board";
    advance(0.5);
    EXPECT_EQ(bswap::tileAt(6, 6)->obj->position().x, bswap::tileAt(6, 6)->x);
    EXPECT_GT(bf->play.playedAction, before) << "the first walk has started";
}

}  // namespace
