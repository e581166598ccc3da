// The board-target choice of the skills that act on a chosen cell: how the wait opens it, which
// cells a touched tile highlights and with which look, how the finger moves the highlights, and
// what a release submits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/conf.h"
#include "scene/battle/scene.h"
#include "scene/battle/turnsFixture.h"
#include "scene/battle/sceneTurns.h"
#include "scene/battle/swap.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace bswap = battle::swap;
namespace cmd = battle::view::cmd;
namespace core = battle::core;
using battle::conf::Cell;
using battle::conf::UserAction;

class battleSwap_targetChoice : public support::TurnsFixture {
protected:
    void SetUp() override {
        TurnsFixture::SetUp();
        bswap::canTouch(true);
        core::openOp(*bf, 1, UserAction::selectSwap);
        // The pending cell is what the rules check a chosen target against. Without it a release
        // is refused, which aRefusedTargetKeepsTheChoiceAndTheTip relies on.
        bf->team1.selectSwapPos = battle::role::pendingCell{idAt(1), 1};
    }
    // The wait for a target of a skill with this effect and propNum.
    void ask(const std::string& propName, const std::string& propNum) {
        // The effect's name goes in twice, as the command's propName and inside the template;
        // propNum travels in the template only, as text that is still to be parsed.
        push(cmd::selectSwapPos{.teamId = 1, .propName = propName,
                                .tpl = Json{{"propName", propName}, {"propNum", propNum}}});
        bscene::startPlay();
    }
    void setType(int row, int col, int type) {
        // Changes the board data alone. The tiles show the new type only after a setData call.
        battle::swapLogic::getCell(bf->swapData, row, col)->type = type;
    }
    // The cells in the order in which they were highlighted, the touched one first. The list is
    // empty both when no choice is open and when nothing is highlighted.
    std::vector<Cell> highlighted() const {
        std::vector<Cell> out;
        if (!bswap::state().selectSwap) return out;
        for (const auto& tile : bswap::state().selectSwap->lastSelect)
            out.push_back({tile->row, tile->col});
        return out;
    }
    static std::string image(int row, int col) { return bswap::tileAt(row, col)->obj->texture(); }
    static std::string path(int type) {
        return std::string(battle::conf::swapList(type)->path);
    }
};

TEST_F(battleSwap_targetChoice, theWaitShowsTheTargetTipAndTheWalkGoesOn) {
    mark("before");
    push(cmd::selectSwapPos{.teamId = 1, .propName = "burst",
                            .tpl = Json{{"propName", "burst"}, {"propNum", ""}}});
    mark("after");
    bscene::startPlay();
    // The second mark is reached at once, so the command opens the choice without holding the
    // walk.
    EXPECT_EQ(marks(), (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(widget("swapTip")->isVisible());
    EXPECT_FALSE(widget("swapTip/info1")->isVisible());
    EXPECT_FALSE(widget("swapTip/info2")->isVisible());
    EXPECT_TRUE(widget("swapTip/info3")->isVisible());
    EXPECT_EQ(widget("swapTip/info3/img")->texture(), "Image/round8.png");
    ASSERT_TRUE(bswap::state().selectSwap);
    EXPECT_EQ(bswap::state().selectSwap->flag, "burst");
}

TEST_F(battleSwap_targetChoice, withAutoPlayOnTheBoardDoesNotOpenTheChoice) {
    bscene::state().autoFlag = true;
    ask("burst", "");
    EXPECT_FALSE(bswap::state().selectSwap);
}

TEST_F(battleSwap_targetChoice, blowHighlightsTheTileAndItsListedNeighboursOnTheBoard) {
    ask("blow", "1, 2;30");
    ASSERT_TRUE(bswap::state().selectSwap);
    // Only the part before the semicolon lists directions, and the blank after the comma does no
    // harm. The 30 behind the semicolon is not among them.
    EXPECT_EQ(bswap::state().selectSwap->idList, (std::vector<int>{1, 2}));
    touch("pushDown", 6, 3);  // the top row: both directions lead off the board
    EXPECT_EQ(highlighted(), (std::vector<Cell>{{6, 3}}));
    touch("move", 1, 2);
    // From the odd row 1, direction 1 leads to (2, 2) and direction 2 to (2, 3), so all three
    // cells are on the board this time.
    EXPECT_EQ(highlighted(), (std::vector<Cell>{{1, 2}, {2, 2}, {2, 3}}));
    EXPECT_EQ(bswap::tileAt(6, 3)->burstObj, nullptr);
    for (const Cell& cell : highlighted()) {
        const auto tile = bswap::tileAt(cell.row, cell.col);
        EXPECT_EQ(tile->obj->texture(), battle::conf::swapList(1)->path2);
        ASSERT_TRUE(tile->burstObj);
        EXPECT_EQ(tile->burstObj->children().front()->texture(), "dispel/mzj01.png");
    }
    EXPECT_TRUE(played("system_26"));
    support::savePicture(*bscene::state().this_, "blowChoice");
}

TEST_F(battleSwap_targetChoice, changToFlipsEveryTileOfTheTouchedTypeAndBackWhenTheFingerMoves) {
    // Three cells of type 2 and two of type 3 among the type 1 tiles give each touch a group of
    // its own.
    for (const Cell& fire : {Cell{1, 1}, Cell{3, 4}, Cell{5, 6}}) setType(fire.row, fire.col, 2);
    for (const Cell& wood : {Cell{2, 3}, Cell{4, 4}}) setType(wood.row, wood.col, 3);
    bswap::setData();
    ask("changTo", "4");
    touch("pushDown", 3, 4);
    // The touched tile comes first, the others of its type follow from the bottom row upwards.
    EXPECT_EQ(highlighted(), (std::vector<Cell>{{3, 4}, {1, 1}, {5, 6}}));
    // The image is swapped in the course of a flip, so the flip has to be over before the textures
    // are compared.
    advance(0.2);
    for (const Cell& fire : {Cell{1, 1}, Cell{3, 4}, Cell{5, 6}})
        EXPECT_EQ(image(fire.row, fire.col), path(4));
    EXPECT_EQ(image(2, 3), path(3));
    support::savePicture(*bscene::state().this_, "changToChoice");
    touch("move", 4, 4);
    advance(0.2);
    EXPECT_EQ(highlighted(), (std::vector<Cell>{{4, 4}, {2, 3}}));
    // The change was a preview: once the finger is on another type, the first group shows its own
    // image again.
    for (const Cell& fire : {Cell{1, 1}, Cell{3, 4}, Cell{5, 6}})
        EXPECT_EQ(image(fire.row, fire.col), path(2));
    EXPECT_EQ(image(2, 3), path(4));
    EXPECT_EQ(image(4, 4), path(4));
    EXPECT_DOUBLE_EQ(bswap::tileAt(4, 4)->obj->scaleX(), 1);
}

TEST_F(battleSwap_targetChoice, movingWithinTheTileKeepsTheHighlightsAndRestartsThePulses) {
    ask("burst", "");
    touch("pushDown", 3, 3);
    // Kept to tell a restarted pulse from a rebuilt overlay: after the move the tile must still
    // hold this very object.
    const auto holder = bswap::tileAt(3, 3)->burstObj;
    ASSERT_TRUE(holder);
    advance(0.5);
    EXPECT_LT(holder->scaleX(), 0.95);
    const auto before = highlighted();
    // The last two arguments shift the touch a little, still inside the same tile.
    touch("move", 3, 3, 4, 3);
    EXPECT_EQ(highlighted(), before);
    EXPECT_EQ(bswap::tileAt(3, 3)->burstObj, holder);
    EXPECT_DOUBLE_EQ(holder->scaleX(), 1);
    EXPECT_DOUBLE_EQ(holder->rotation(), 0);
    advance(1);
    // One second after the restart the scale is near 0.7. A pulse that had run on would be 1.5 s
    // in by now.
    EXPECT_NEAR(holder->scaleX(), 0.7, 0.02);  // the pulse began anew
}

TEST_F(battleSwap_targetChoice, aMarkedCellIsNeverTheTargetAndTheChoiceStaysOpen) {
    battle::swapLogic::getCell(bf->swapData, 3, 3)->mark = true;
    ask("burst", "");
    touch("pushDown", 3, 3);
    EXPECT_TRUE(highlighted().empty());
    // The release submits nothing, and the choice is not used up by it, so the player can pick
    // another cell.
    touch("releaseUp", 3, 3);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(bswap::state().selectSwap);
    EXPECT_TRUE(widget("swapTip")->isVisible());
}

TEST_F(battleSwap_targetChoice, aReleaseOverATileHidesTheTipAndSubmitsItsCell) {
    ask("blow", "1,2;30");
    touch("pushDown", 1, 2);
    // There is no move in between, so the submitted cell comes from where the finger is lifted and
    // not from the highlighted tile.
    touch("releaseUp", 2, 4);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].teamId, 1);
    EXPECT_EQ(applied[0].action.type, battle::conf::code(UserAction::selectSwap));
    EXPECT_EQ(applied[0].action.pos, (Cell{2, 4}));
    EXPECT_FALSE(widget("swapTip")->isVisible());
    EXPECT_FALSE(bswap::state().selectSwap);
    // These are the cells the press at (1, 2) had highlighted; overlay and highlight image both
    // have to be gone.
    for (const Cell& cell : {Cell{1, 2}, Cell{2, 2}, Cell{2, 3}}) {
        const auto tile = bswap::tileAt(cell.row, cell.col);
        EXPECT_EQ(tile->burstObj, nullptr);
        EXPECT_EQ(tile->obj->texture(), path(1));
    }
}

TEST_F(battleSwap_targetChoice, aRefusedTargetKeepsTheChoiceAndTheTip) {
    bf->team1.selectSwapPos.reset();  // no skill waits: the rules refuse the cell
    ask("burst", "");
    touch("pushDown", 2, 2);
    touch("releaseUp", 2, 2);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(bswap::state().selectSwap);
    EXPECT_TRUE(widget("swapTip")->isVisible());
    // The wait flag also stays set, so a refused cell does not end the turn's wait.
    EXPECT_TRUE(bscene::state().waitFlag);
}

TEST_F(battleSwap_targetChoice, piecesThatAreNoNumbersAreSkippedAndNoTypeKeepsTheOwnImage) {
    ask("selectChange", "1,x;y");
    ASSERT_TRUE(bswap::state().selectSwap);
    // In "1,x;y" the 1 survives as a direction and x is dropped with a message. The y stands where
    // the new type belongs, so changTo stays empty.
    EXPECT_EQ(bswap::state().selectSwap->idList, std::vector<int>{1});
    EXPECT_FALSE(bswap::state().selectSwap->changTo);
    EXPECT_TRUE(printed("\"x\", not a number"));
    EXPECT_TRUE(printed("\"y\", not a number"));
    // A type of its own for (2, 2) shows that each flipped tile returns to its own image and not
    // to that of the touched tile.
    setType(2, 2, 5);
    bswap::setData();
    touch("pushDown", 1, 2);
    advance(0.2);
    EXPECT_EQ(highlighted(), (std::vector<Cell>{{1, 2}, {2, 2}}));
    EXPECT_EQ(image(1, 2), path(1));
    EXPECT_EQ(image(2, 2), path(5));
}

TEST_F(battleSwap_targetChoice, touchesOfAClosedBoardAreIgnored) {
    ask("burst", "");
    // Closes the board after the choice has opened, so it is the touch gate that stops the press
    // and the release.
    bswap::canTouch(false);
    touch("pushDown", 2, 2);
    touch("releaseUp", 2, 2);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(bswap::state().selectSwap);
}

TEST_F(battleSwap_targetChoice, theEndOfTheTargetWaitHidesTheTip) {
    ask("burst", "");
    // Queued behind a command that has already been played, so the walk has to be started once
    // more to reach it.
    push(cmd::endSelectSwapPos{});
    bscene::startPlay();
    EXPECT_FALSE(widget("swapTip")->isVisible());
}

}  // namespace
