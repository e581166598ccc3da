// The board view's effects: the computer's drawn link (its pace, release and cancel), the
// tutorial's dimming and the tile type flips.
#include <gtest/gtest.h>

#include <vector>

#include "battle/core.h"
#include "scene/battle/scene.h"
#include "scene/battle/swapFixture.h"
#include "scene/battle/swap.h"
#include "scene/battle/swapEffects.h"

namespace {

namespace bscene = battle::scene;
namespace bswap = battle::swap;
namespace view = battle::view;
using battle::conf::Cell;
using support::SwapBoard;

class battleSwap_computerLink : public SwapBoard {};
class battleSwap_dimming : public SwapBoard {
protected:
    view::PlayState play;  // the handlers here read nothing of it
};
class battleSwap_typeChange : public SwapBoard {};
class battleSwap_mark : public SwapBoard {};

TEST_F(battleSwap_computerLink, fourTilesComeHalfASecondApartAndTheReleaseFollowsAt1_8) {
    // Four tiles share two seconds, 2 / 4 = 0.5 s each, but cpuConnectTime caps the step. Were it
    // below 0.5, the sample times further down would not fit, so the test stops here.
    ASSERT_GE(battle::conf::cpuConnectTime, 0.5);
    const std::vector<Cell> list{{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    bswap::cpuSelectEffect(list, 1, false, 0);
    EXPECT_FALSE(bswap::state().panelTouch);
    EXPECT_TRUE(bswap::state().cpuConnect);
    // Each sample lies 0.05 s after a tile is due, at 0, 0.5, 1.0 and 1.5 s. As advance takes a
    // span and not a point in time, now keeps the last sample for the subtraction.
    const double times[] = {0.05, 0.55, 1.05, 1.55};
    double now = 0;
    for (size_t i = 0; i < 4; ++i) {
        advance(times[i] - now);
        now = times[i];
        EXPECT_EQ(path().size(), i + 1) << "at " << now;
    }
    // The samples at 1.75 and 1.85 s enclose the release, which comes 0.3 s after the fourth tile.
    advance(1.75 - now);
    EXPECT_TRUE(submitted.empty());
    advance(0.1);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], list);
    EXPECT_FALSE(bswap::state().cpuConnect);
}

TEST_F(battleSwap_computerLink, theOlderSelectionAddsATileEveryStepThenReleasesIt) {
    const double step = battle::conf::pveCpuConnectTime;
    const std::vector<Cell> list{{1, 1}, {1, 2}, {1, 3}};
    bswap::cpuConnectEffect(list);
    EXPECT_TRUE(bswap::state().cpuConnect);
    // The extra 0.03 s keeps the samples just past each tick: tiles at 0, 1 and 2 steps, the
    // release at 3 steps.
    advance(0.03);
    EXPECT_EQ(path().size(), 1u);
    advance(step);
    EXPECT_EQ(path().size(), 2u);
    advance(step);
    EXPECT_EQ(path().size(), 3u);
    EXPECT_TRUE(submitted.empty());
    advance(step);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], list);
    EXPECT_FALSE(bswap::state().cpuConnect);
    EXPECT_EQ(bswap::state().cpuSelectHandler, 0u);
}

TEST_F(battleSwap_computerLink, aLongPathTakesTwoSecondsAndTheDelayComesFirst) {
    // Two seconds over eight tiles gives 0.25 s. Two tiles would get a full second each, so there
    // cpuConnectTime is the limit.
    EXPECT_DOUBLE_EQ(bswap::cpuConnectStep(8), 0.25);
    EXPECT_DOUBLE_EQ(bswap::cpuConnectStep(2), battle::conf::cpuConnectTime);
    bswap::cpuSelectEffect({{1, 1}, {1, 2}, {1, 3}}, 1, false, 0.5);
    advance(0.45);
    EXPECT_TRUE(path().empty());
    advance(0.1);
    EXPECT_EQ(path().size(), 1u);
}

TEST_F(battleSwap_computerLink, anEmptyPathIsNotDrawnAndChangesNothing) {
    bswap::cpuSelectEffect({}, 1, false, 0);
    // The fixture leaves the board open and a drawn link closes it, so an open board shows that
    // the empty list was turned away before the gate was touched.
    EXPECT_TRUE(bswap::state().panelTouch);
    EXPECT_FALSE(bswap::state().cpuConnect);
    EXPECT_EQ(bswap::state().cpuSelectEffectHandler, 0u);
    advance(3);
    EXPECT_TRUE(submitted.empty());
}

TEST_F(battleSwap_computerLink, aCancelPutsTheTilesBackWithTheShortLinkSound) {
    bswap::cpuSelectEffect({{1, 1}, {1, 2}, {1, 3}, {1, 4}}, 1, false, 0);
    // At 0.6 s the tiles due at 0 and 0.5 s are linked and two more are pending, so the cancel has
    // to undo the drawn part and also stop the rest.
    advance(0.6);
    ASSERT_EQ(path().size(), 2u);
    bswap::cancelCpuSelectEffect();
    EXPECT_TRUE(path().empty());
    EXPECT_FALSE(bswap::tileAt(1, 1)->selected);
    EXPECT_EQ(sounds().back(), "system_27");
    EXPECT_FALSE(bswap::state().cpuConnect);
    EXPECT_FALSE(bswap::state().panelTouch) << "no battle: side 1 may not link";
    advance(3);
    EXPECT_TRUE(submitted.empty());
    EXPECT_TRUE(path().empty());
}

// A cancel with work to do plays system_27 and, with no battle set, leaves the board closed.
// Neither may happen here.
TEST_F(battleSwap_computerLink, aCancelWithNothingPendingDoesNothing) {
    const size_t before = sounds().size();
    bswap::cancelCpuSelectEffect();
    EXPECT_EQ(sounds().size(), before);
    EXPECT_TRUE(bswap::state().panelTouch);
}

TEST_F(battleSwap_computerLink, theCommandPausesTheWalkUntilThePathIsAccepted) {
    auto record = battle();
    playCommands(record, [](view::PlayState& play) {
        view::cpuSelectEffect(play, {{1, 1}, {1, 2}, {1, 3}}, false, true, 0.0);
    });
    // The cursor reads 2 while the walk is held at the first command, and 3 once the plain command
    // behind it has been played.
    EXPECT_EQ(record->play.playedAction, 2);
    advance(3);
    // The path has been submitted by now, but the fixture's callback only records it. Nothing
    // accepts it, so the walk stays held.
    EXPECT_EQ(record->play.playedAction, 2);
    ASSERT_EQ(submitted.size(), 1u);
}

TEST_F(battleSwap_dimming, onlyTheBrightCellsCanBeLinked) {
    view::ViewCommand command{view::cmd::swapAndConnect{
                                  .cellList = std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}}},
                              std::nullopt, 0};
    bswap::canTouch(false);
    EXPECT_EQ(bswap::swapAndConnect(play, command), view::Answer::stopAction);
    EXPECT_TRUE(bswap::state().panelTouch);
    // Dimming sets the same selected flag that linking does, so the flag alone does not mean that
    // a tile is on the path.
    EXPECT_TRUE(bswap::tileAt(2, 2)->selected);
    EXPECT_EQ(bswap::tileAt(2, 2)->obj->color().r, 100);
    EXPECT_EQ(bswap::tileAt(1, 2)->obj->color().r, 255);
    down(centre(2, 3));
    EXPECT_TRUE(path().empty()) << "a dimmed tile selects nothing";
    up(centre(2, 3));
    draw({{1, 1}, {1, 2}, {1, 3}});
    EXPECT_EQ(path().size(), 3u);
}

TEST_F(battleSwap_dimming, withoutCellsOrByTheClearNoTileStaysDimmed) {
    view::ViewCommand dim{view::cmd::swapAndConnect{.cellList = std::vector<Cell>{{1, 1}},
                                                    .noStop = true},
                          std::nullopt, 0};
    EXPECT_EQ(bswap::swapAndConnect(play, dim), view::Answer::goOn);
    view::ViewCommand clear{view::cmd::clearSwapEffect{}, std::nullopt, 0};
    EXPECT_EQ(bswap::clearSwapEffect(play, clear), view::Answer::goOn);
    EXPECT_FALSE(bswap::tileAt(2, 2)->selected);
    EXPECT_EQ(bswap::tileAt(2, 2)->obj->color().r, 255);
    // Dims the board again, so that the command without cells also starts from dimmed tiles.
    bswap::swapAndConnect(play, dim);
    view::ViewCommand none{view::cmd::swapAndConnect{}, std::nullopt, 0};
    EXPECT_EQ(bswap::swapAndConnect(play, none), view::Answer::stopAction);
    EXPECT_FALSE(bswap::tileAt(2, 2)->selected);
}

TEST_F(battleSwap_typeChange, theChangedTilesFlipAndTheWalkResumesAfter0_18) {
    auto record = battle();
    data->typeChange = {{1, 2}};
    cell(1, 2).type = 3;
    playCommands(record, [](view::PlayState& play) { view::swapChangeEffect(play); });
    EXPECT_EQ(record->play.playedAction, 2);
    // At 0.075 s the tile is edge-on, scaleX 0. By 0.095 s the list is emptied, at 0.17 s the tile
    // has its full width again, and the walk, still held then, has moved on by 0.22 s.
    advance(0.075);
    EXPECT_DOUBLE_EQ(bswap::tileAt(1, 2)->obj->scaleX(), 0);
    EXPECT_DOUBLE_EQ(bswap::tileAt(1, 1)->obj->scaleX(), 1);
    advance(0.02);
    EXPECT_TRUE(data->typeChange.empty());
    advance(0.075);
    EXPECT_DOUBLE_EQ(bswap::tileAt(1, 2)->obj->scaleX(), 1);
    EXPECT_EQ(record->play.playedAction, 2);
    advance(0.05);
    EXPECT_EQ(record->play.playedAction, 3);
}

TEST_F(battleSwap_computerLink, aSuperSwapActionPausesTheWalkAFewFramesWithTouchOff) {
    auto record = battle();
    playCommands(record, [](view::PlayState& play) {
        view::pushCustomAction(play, view::cmd::onSuperSwapAction{});
    });
    EXPECT_FALSE(bswap::state().panelTouch);
    EXPECT_EQ(record->play.playedAction, 2);
    advance(0.1);
    EXPECT_EQ(record->play.playedAction, 3);
    EXPECT_FALSE(bswap::state().panelTouch);
}

TEST_F(battleSwap_mark, particlesFlyToTheCellWhichThenShowsItsIceOrGrey) {
    // The particles are hung on the scene's own node, so this_ has to be set before markOne runs.
    bscene::state().this_ = root;
    view::PlayState play;
    // The two cells differ on purpose: (2, 2) has mark and ice and gets the overlay, (1, 3) has
    // mark alone and turns grey.
    cell(2, 2).mark = true;
    cell(2, 2).ice = true;
    cell(1, 3).mark = true;
    for (Cell pos : {Cell{2, 2}, Cell{1, 3}}) {
        view::ViewCommand command{view::cmd::markOne{.roleId = 1, .pos = pos}, std::nullopt, 0};
        EXPECT_EQ(bswap::markOne(play, command), view::Answer::goOn);
    }
    EXPECT_TRUE(root->childByName("particles"));
    EXPECT_FALSE(bswap::tileAt(2, 2)->iceObj) << "not before the particles arrive";
    advance(0.45);
    EXPECT_FALSE(root->childByName("particles"));
    EXPECT_TRUE(bswap::tileAt(2, 2)->iceObj);
    EXPECT_EQ(bswap::tileAt(1, 3)->obj->color().r, 128);
    bscene::state().this_.reset();
}

}  // namespace
