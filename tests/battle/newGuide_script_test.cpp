// The tutorial battle played by the scene stand-in on the packaged tables: the script's steps in
// order, the computer's link, the player's links over the bright cells, the refused links, the
// boards after each link, the leave; and the step table as it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/newGuide.h"
#include "battle/swapLogic.h"
#include "common/template/gamedata.h"
#include "support/fresh_platform.h"
#include "support/scene_stand_in.h"

namespace core = battle::core;
namespace guide = battle::newGuide;
namespace view = battle::view;
using battle::conf::Cell;
using support::SceneStandIn;

namespace {

// A chain through all the cells that the board accepts as a link, found by search.
battle::swapLogic::Path chainThrough(const core::battleField& bf, const std::vector<Cell>& cells) {
    // The search works on a copy, so lowering minConnect does not loosen the rule of the battle
    // under test.
    battle::swapLogic::swapData board = bf.swapData;
    board.minConnect = 1;  // a chain the step refuses for its length is still a chain
    battle::swapLogic::Path path;
    std::vector<bool> used(cells.size(), false);
    // Depth-first search with backtracking: a cell is marked and appended, and taken off again if
    // no full chain follows from it. Neighbours are checked at each step to cut dead ends early,
    // while the board's own link check judges the complete chain.
    const std::function<bool()> extend = [&]() -> bool {
        if (path.size() == cells.size()) return battle::swapLogic::connectListJuege(board, path);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (used[i]) continue;
            if (!path.empty()) {
                const auto* last = battle::swapLogic::getCell(bf.swapData, path.back());
                const auto* next = battle::swapLogic::getCell(bf.swapData, cells[i]);
                if (!battle::swapLogic::connectCheck(*last, *next)) continue;
            }
            used[i] = true;
            path.push_back(cells[i]);
            if (extend()) return true;
            path.pop_back();
            used[i] = false;
        }
        return false;
    };
    // An empty path means that no chain exists. Callers must expect it, since the search reports
    // no error.
    if (!extend()) path.clear();
    return path;
}

// A chain of `length` tiles the board accepts that takes at least one cell outside `bright`.
battle::swapLogic::Path chainLeaving(const core::battleField& bf, const std::vector<Cell>& bright,
                                     size_t length) {
    namespace swap = battle::swapLogic;
    battle::swapLogic::Path path;
    // The same kind of search, but over the whole board and with the battle's own minConnect, so
    // the chain found is one that the board itself accepts.
    const std::function<bool()> extend = [&]() -> bool {
        if (path.size() == length) {
            for (const Cell& c : path)
                if (std::find(bright.begin(), bright.end(), c) == bright.end())
                    return swap::connectListJuege(bf.swapData, path);
            // A full chain that lies wholly on bright cells does not count; returning false makes
            // the search back up and try other tiles.
            return false;
        }
        for (const Cell& next : battle::conf::boardCells()) {
            if (std::find(path.begin(), path.end(), next) != path.end()) continue;
            if (!path.empty() && !swap::connectCheck(*swap::getCell(bf.swapData, path.back()),
                                                     *swap::getCell(bf.swapData, next)))
                continue;
            path.push_back(next);
            if (extend()) return true;
            path.pop_back();
        }
        return false;
    };
    if (!extend()) path.clear();
    return path;
}

// Writes the tile types row by row with a slash after each row, so two boards compare as plain
// text and a failed comparison shows which row differs.
std::string boardText(const core::battleField& bf) {
    std::string text;
    for (const auto& row : bf.swapData.list) {
        for (const auto& tile : row.list) text += std::to_string(tile.type);
        text += "/";
    }
    return text;
}

core::battleAction linkOf(battle::swapLogic::Path path) {
    // emptyLink(1) supplies the kind and side of the move, so only the tiles are left to fill in.
    core::battleAction move = support::emptyLink(1);
    move.list = std::move(path);
    return move;
}

class newGuide_script : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        std::string error;
        // The tutorial is played on the packaged tables, so they have to be loaded before a battle
        // starts; the loader's error text is shown if that fails.
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    }

    struct Run {
        std::vector<int64_t> waitsAt;  // the step at each wait for the player
        std::vector<std::string> boards;  // after each link
        bool left = false;
        std::optional<int64_t> leaveCode;
        int64_t lastStep = 0;
    };
    // Plays the whole tutorial; `before` may try links of its own at a step's wait first.
    Run play(const std::function<void(SceneStandIn&, int64_t step)>& before = {}) {
        // The scene calls localPlayer at its commands. At a swapAndConnect wait the hook notes the
        // step, lets `before` try its links, and schedules the right one, while the validator
        // wrapper records the board after each accepted link.
        Run run;
        auto bf = guide::startGuideBattle(false);
        // EXPECT with an early return, because ASSERT cannot be used in a function that returns a
        // value. The caller then gets a Run with `left` false.
        EXPECT_TRUE(bf);
        if (!bf) return run;
        SceneStandIn::Hooks hooks;
        hooks.localPlayer = [&](SceneStandIn& scene, const view::ViewCommand& command) {
            if (view::kindOf(command) != view::Kind::swapAndConnect) return;
            const int64_t step = guide::guideRound(scene.bf());
            run.waitsAt.push_back(step);
            if (before) before(scene, step);
            // The chain is searched when the timer fires, not when it is set, so it fits the board
            // and the bright cells of that moment.
            scene.later(0.3, [&scene] {
                scene.submit(linkOf(chainThrough(scene.bf(), scene.brightCells())));
            });
        };
        const auto countLinks = [&run](core::battleField& b, int64_t teamId,
                                       core::battleAction& move) {
            // The real validator runs first, so the board is read after the link has taken effect.
            // The computer's link passes through here as well, which is why a run has five boards
            // for four links of the player. Moves without tiles are not recorded.
            const bool passed = core::netValidator(b, teamId, move, false);
            if (passed && !move.list.empty()) run.boards.push_back(boardText(b));
            return passed;
        };
        hooks.netValidator = countLinks;
        SceneStandIn scene(bf, hooks, {.tapSeconds = 0.2});
        scene.start();
        // At most 1200 ticks of 0.1 seconds, two minutes of battle time. A script that gets stuck
        // ends the loop with `left` false instead of hanging the test.
        for (int i = 0; i < 1200 && !scene.left(); ++i) advance(0.1);
        run.left = scene.left();
        run.leaveCode = scene.leaveCode();
        run.lastStep = guide::guideRound(*bf);
        return run;
    }
};

TEST_F(newGuide_script, theScriptPlaysToItsLeaveWaitingOnlyAtTheLinkSteps) {
    const Run run = play();
    EXPECT_TRUE(run.left);
    EXPECT_EQ(run.leaveCode, 1);
    EXPECT_EQ(run.lastStep, 25);
    // Only the swapConnect steps wait for the player; 10, 15 and 16 go on by themselves.
    EXPECT_EQ(run.waitsAt, (std::vector<int64_t>{6, 11, 18, 21}));
    // The computer's link and the four of the player.
    EXPECT_EQ(run.boards.size(), 5u);
    EXPECT_TRUE(host().sent.empty());  // nothing goes to the server
}

TEST_F(newGuide_script, everyRunFallsTheSameTilesAfterEachLink) {
    const Run first = play();
    const Run second = play();  // a new tutorial battle replaces the first
    ASSERT_EQ(first.boards.size(), 5u);
    // Two runs must agree with each other before either is held against the fixed boards, so a
    // random fall shows up apart from a changed one.
    EXPECT_EQ(first.boards, second.boards);
    // Rows 1 to 6 after the computer's link and the player's links at steps 6, 11, 18 and 21.
    const std::vector<std::string> golden = {
        "111111/22222/333313/33331/222222/11111/", "111111/22222/133313/33331/222222/11111/",
        "111111/22222/111113/11111/222222/11111/", "111111/22222/333333/11111/222222/11111/",
        "111111/22222/333133/11111/222222/11111/"};
    EXPECT_EQ(first.boards, golden);
}

TEST_F(newGuide_script, aLinkTooShortOrOutsideTheBrightCellsIsRefusedAndTheStepWaits) {
    // The bright cells of step 6. The second case needs a chain that leaves them, and the step
    // table test below expects the same three cells.
    const std::vector<Cell> step6 = {{3, 2}, {3, 3}, {3, 4}};
    struct Case {
        const char* name;
        int64_t step;
        std::function<battle::swapLogic::Path(const core::battleField&)> link;
        const char* error;
    };
    // The first case is too short. The second has three tiles and fails only for leaving the
    // bright cells, yet shows the same text. In the third the tile (4,1) is left out: after step 6
    // the board has three linked 3s in row 3 and four in row 4, and the step wants all seven.
    const Case cases[] = {
        {"two tiles at step 6", 6,
         [](const core::battleField&) { return battle::swapLogic::Path{{3, 2}, {3, 3}}; },
         "至少需要连接三个元素"},
        {"three tiles leaving the bright cells at step 6", 6,
         [&](const core::battleField& bf) { return chainLeaving(bf, step6, 3); },
         "至少需要连接三个元素"},
        {"six of the seven wood tiles at step 11", 11,
         [](const core::battleField& bf) {
             return chainThrough(bf, {{3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}});
         },
         "请连接所有的木元素"},
    };
    struct Seen {
        std::string error;
        int64_t stepAfter = 0;
        bool refused = false, waiting = false;
    };
    // Kept by case index and checked after the run, because the tries are made inside the scene's
    // callback.
    std::vector<Seen> seen(std::size(cases));
    const Run run = play([&](SceneStandIn& scene, int64_t step) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            // Two cases belong to step 6, so both are tried at the same wait, one after the other;
            // this works only if the first refusal leaves the wait open.
            if (cases[i].step != step) continue;
            const battle::swapLogic::Path path = cases[i].link(scene.bf());
            // A case without a chain keeps `refused` at false and fails below, so a search that
            // finds nothing cannot pass unnoticed.
            if (path.empty()) continue;
            seen[i].refused = !scene.submit(linkOf(path));
            seen[i].error = guide::shownError(scene.bf());
            seen[i].stepAfter = guide::guideRound(scene.bf());
            seen[i].waiting = scene.waitFlag();
        }
    });
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(seen[i].refused);
        EXPECT_EQ(seen[i].error, cases[i].error);
        EXPECT_EQ(seen[i].stepAfter, cases[i].step);
        EXPECT_TRUE(seen[i].waiting);
    }
    EXPECT_EQ(run.lastStep, 25);  // the right link went on
}

TEST_F(newGuide_script, theStepTableReadsCellPairsAndSkipsWhatDoesNotRead) {
    const std::vector<guide::guideStep> steps = guide::readSteps(guide::stepTable());
    ASSERT_EQ(steps.size(), 25u);
    EXPECT_EQ(steps[0].action, "pointAnim");
    EXPECT_EQ(steps[0].id, 20);
    // The list counts from 0 and the steps from 1: index 5 is step 6, index 10 is step 11 with its
    // seven tiles, and index 24 is step 25, the leave.
    EXPECT_EQ(steps[5].brightCell, (std::vector<Cell>{{3, 2}, {3, 3}, {3, 4}}));
    EXPECT_EQ(steps[10].minConnect, 7);
    EXPECT_EQ(steps[24].action, "leaveScene");
    EXPECT_EQ(steps[24].id, 1);

    // One step with its cells in both accepted forms, a pair and a row/col record, plus a cell off
    // the board, followed by an entry that is no record at all.
    const Json odd = Json::array({Json{{"action", "swapConnect"},
                                       {"brightCell", Json::array({Json::array({3, 2}),
                                                                   Json{{"row", 4}, {"col", 5}},
                                                                   Json::array({9, 9})})}},
                                  Json("not a step")});
    const std::vector<guide::guideStep> read = guide::readSteps(odd);
    // The unreadable entry still takes a place, as a step with an empty action, so the numbers of
    // the steps after it would not shift.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].brightCell, (std::vector<Cell>{{3, 2}, {4, 5}}));  // off the board: left out
    EXPECT_EQ(read[1].action, "");
}

TEST_F(newGuide_script, theTutorialSidesAreFixed) {
    auto bf = guide::startGuideBattle(false);
    ASSERT_TRUE(bf);
    EXPECT_EQ(battle::role::slot(bf->team1, 3)->id, 1);
    EXPECT_EQ(battle::role::slot(bf->team1, 3)->tid, 3001);
    EXPECT_EQ(guide::findGuideRole(*bf, 11)->tid, 2002);
    EXPECT_EQ(guide::findGuideRole(*bf, 12)->tid, 2001);
    EXPECT_EQ(guide::findGuideRole(*bf, 1)->teamId, 1);
    // An id that no fighter has gives null, so a caller has to check before using the result.
    EXPECT_EQ(guide::findGuideRole(*bf, 99), nullptr);
    EXPECT_EQ(guide::guideRound(*bf), 1);
}

}  // namespace
