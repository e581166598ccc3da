// The board view's removal and refill (bursts, particles, bombs, ice, the closing rows and the
// walk's resumption), the drop of every tile and the no-move banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/random.h"
#include "scene/battle/scene.h"
#include "scene/battle/swapFixture.h"
#include "scene/battle/swap.h"
#include "scene/battle/swapEffects.h"
#include "battle/swapLogic.h"
#include "platform/engine/armature.h"
#include "platform/engine/random.h"
#include "scene/tool_anim.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace bswap = battle::swap;
namespace logic = battle::swapLogic;
namespace view = battle::view;
using battle::conf::Cell;
using platform::engine::Armature;
using platform::engine::NodePtr;

// The board of the fixture with the battle scene's root, the burst and blast armatures loaded,
// and the rules' removal at hand.
class BoardEffects : public support::SwapBoard {
protected:
    void SetUp() override {
        SwapBoard::SetUp();
        // The particle holders are added under this node, which is where particleHolders() counts
        // them.
        bscene::state().this_ = root;
        for (const char* name : {"function_3", "function_5"}) ::scene::tool::loadAnim(name);
        // A fixed sequence deals the same refill tiles in each run.
        battle::random::setSequence(sequence, std::vector<int64_t>{11, 57, 3, 90, 42, 7, 64}, "");
        now = 0;
    }
    void TearDown() override {
        // The scene's state is let go of the root before SwapBoard is torn down, so it does not
        // keep the node beyond the test.
        bscene::state().this_.reset();
        SwapBoard::TearDown();
    }
    // The rules remove the tiles (as a skill would: any tiles go) and refill the board.
    void remove(const logic::Path& cells) {
        // The board gets the fixture's sequence by pointer, so later removals in a test continue
        // it where the last one stopped.
        logic::BoardBattle board{&sequence, {}, {}};
        logic::swapAction(board, *data, cells, true);
    }
    // Advances the virtual clock to `t` seconds after the test's start.
    void at(double t) {
        // Time only moves forward: a `t` already past does nothing, so checks must come in rising
        // order. at(0.2) after at(0.07) advances 0.13 s. A test that called advance() directly
        // would leave `now` behind.
        if (t > now) advance(t - now);
        now = std::max(now, t);
    }
    // Looks at direct children only, and so sees an armature just while it is attached. Effects
    // that come and go have to be collected frame by frame.
    std::vector<std::shared_ptr<Armature>> armatures(const NodePtr& parent,
                                                     const std::string& name) const {
        std::vector<std::shared_ptr<Armature>> out;
        for (const NodePtr& child : parent->children())
            if (auto armature = std::dynamic_pointer_cast<Armature>(child);
                armature && armature->armatureName() == name)
                out.push_back(armature);
        return out;
    }
    std::size_t particleHolders() const {
        return static_cast<std::size_t>(
            std::count_if(root->children().begin(), root->children().end(),
                          [](const NodePtr& child) { return child->name() == "particles"; }));
    }
    // The place where the tile belongs, worked out from its stored x and y. It does not follow the
    // node, so comparing the two tells whether the tile has arrived.
    platform::engine::Vec2 home(int row, int col) const {
        const auto tile = bswap::tileAt(row, col);
        return panel->pointFromCorner(tile->x, tile->y);
    }
    bool atHome(int row, int col) const {
        return same(bswap::tileAt(row, col)->obj->position(), home(row, col));
    }

    // Positions pass through corner conversion and animated moves, so they are compared with a
    // small tolerance and not for equality.
    static bool same(platform::engine::Vec2 a, platform::engine::Vec2 b) {
        return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
    }

    battle::random::Sequence sequence;
    // Seconds advanced through at() since SetUp.
    double now = 0;
};

class battleSwap_removal : public BoardEffects {};
class battleSwap_refill : public BoardEffects {};
class battleSwap_drop : public BoardEffects {};
class battleSwap_noMove : public BoardEffects {};

// ---- Removal ------------------------------------------------------------------------------------

// A removal of the row's three right tiles at each step, seen through the walk: bursts and their
// sound at once, particles 0.2 s later, the refill 3.5 steps after the bursts, the moved tiles
// home one step later, shaking 0.15 s, then the walk goes on. With nothing removed the refill
// comes at the same time and resumes at once.
TEST_F(battleSwap_removal, burstsParticlesRefillAndResumeFollowTheStep) {
    struct Case {
        const char* name;
        bool actionSwap;
        bool removes;
        // The length of one step in seconds, from which the expected burst speed, refill and
        // arrival times are derived.
        double step;
    };
    const Case cases[] = {
        {"normal step", false, true, 0.1},
        {"actionSwap", true, true, 0.025},
        {"empty lists", false, false, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill({"111111", "11111", "111111", "11111", "111111", "11111"});
        if (c.removes) remove({{1, 4}, {1, 5}, {1, 6}});
        const std::size_t moved = data->move.size();
        // Removing columns 4 to 6 moves the whole row: the three tiles on the left close up and
        // three new ones come in, which makes six.
        ASSERT_EQ(moved, c.removes ? 6u : 0u);
        auto record = battle();
        const double start = now;
        playCommands(record, [&c](view::PlayState& play) {
            view::startMoveEffect(play, 1, std::vector<int64_t>{7}, c.actionSwap);
        });
        EXPECT_EQ(record->play.playedAction, 2) << "the walk waits for the refill";
        EXPECT_EQ(sounds().back(), "system_31");
        const auto bursts = armatures(panel, "function_3");
        ASSERT_EQ(bursts.size(), c.removes ? 3u : 0u);
        for (const auto& burst : bursts) {
            EXPECT_EQ(burst->localZOrder(), 1004);
            EXPECT_DOUBLE_EQ(burst->scaleX(), 1.3);
            // The burst is sped up to fit the step: 0.08 / 0.1 = 0.8 at the normal step and 0.08 /
            // 0.025 = 3.2 at the short one.
            EXPECT_DOUBLE_EQ(burst->getAnimation().speedScale(), 0.08 / c.step);
        }
        if (c.removes) {
            EXPECT_TRUE(same(bursts[0]->position(), home(1, 4)));
            // A removed tile is made invisible and its node is kept, since the refill shows the
            // same node again with a new look.
            EXPECT_EQ(bswap::tileAt(1, 5)->obj->opacity(), 0);
            EXPECT_EQ(bswap::tileAt(1, 3)->obj->opacity(), 255) << "not removed";
        }
        // Checks at times after the start, run in time order (the short step refills before
        // the particles leave).
        std::vector<std::pair<double, std::function<void()>>> checks;
        // These two checks enclose the 0.2 s after which the particles leave. The command names
        // one fighter, 7, so three tiles give three holders.
        checks.push_back({0.18, [&] { EXPECT_EQ(particleHolders(), 0u); }});
        checks.push_back({0.22, [&] {
                              EXPECT_EQ(particleHolders(), c.removes ? 3u : 0u)
                                  << "one per tile and fighter";
                          }});
        const double refill = 3.5 * c.step;
        // The moved tiles start 0.001 s apart and slide for one step. Normal step: 0.35 + 0.006 +
        // 0.1 = 0.456 s. Short step: 0.0875 + 0.006 + 0.025 = 0.1185 s. The shaking then adds 0.15
        // s before the walk resumes.
        const double arrive = refill + static_cast<double>(moved) * 0.001 + c.step;
        if (c.removes) {
            // Checks on both sides of the refill: hidden just before it, visible but not yet home
            // just after it.
            checks.push_back({refill - 0.02, [&] {
                                  EXPECT_EQ(bswap::tileAt(1, 6)->obj->opacity(), 0);
                              }});
            checks.push_back({refill + 0.02, [&] {
                                  EXPECT_EQ(bswap::tileAt(1, 6)->obj->opacity(), 255);
                                  EXPECT_FALSE(atHome(1, 6)) << "column 3's tile slides over";
                                  EXPECT_LT(bswap::tileAt(1, 1)->obj->position().x,
                                            home(1, 1).x)
                                      << "a new tile";
                              }});
            checks.push_back({arrive + 0.04, [&] {
                                  for (int col = 1; col <= 6; ++col)
                                      EXPECT_TRUE(atHome(1, col)) << "column " << col;
                                  EXPECT_NE(bswap::tileAt(1, 6)->obj->rotation(), 0)
                                      << "shaking";
                              }});
            checks.push_back({arrive + 0.15 - 0.03, [&] {
                                  EXPECT_EQ(record->play.playedAction, 2);
                              }});
            // The rotation must be back at 0 by the time the walk goes on, or the tiles would stay
            // tilted.
            checks.push_back({arrive + 0.15 + 0.04, [&] {
                                  EXPECT_EQ(record->play.playedAction, 3);
                                  EXPECT_EQ(bswap::tileAt(1, 6)->obj->rotation(), 0);
                              }});
        } else {
            checks.push_back({refill - 0.02, [&] {
                                  EXPECT_EQ(record->play.playedAction, 2);
                              }});
            checks.push_back({refill + 0.03, [&] {
                                  EXPECT_EQ(record->play.playedAction, 3)
                                      << "nothing to move: resumed at the refill";
                              }});
        }
        // at() ignores times already past, so an unsorted list would run its early checks late. At
        // the short step the refill checks near 0.09 s come before the particle check at 0.18 s.
        std::stable_sort(checks.begin(), checks.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [time, check] : checks) {
            SCOPED_TRACE("at " + std::to_string(time));
            at(start + time);
            check();
        }
        at(start + 1.5);  // the bursts of this case are over
    }
}

TEST_F(battleSwap_removal, anIcedMarkNextToTheRemovalShakesLosesItsIceAndIsPlainAfterTheRefill) {
    cell(2, 3).mark = true;
    cell(2, 3).ice = true;
    // The ice was written to the board's data; setData() brings it to the view, which then has an
    // iceObj to lose.
    bswap::setData();
    ASSERT_TRUE(bswap::tileAt(2, 3)->iceObj);
    remove({{1, 2}, {1, 3}, {1, 4}});
    // The iced cell is not among the removed ones. It lies next to them in the row below, and that
    // is enough to list it for breaking.
    ASSERT_EQ(data->iceBreakList, (std::vector<Cell>{{2, 3}}));
    view::PlayState play;
    view::ViewCommand command{view::cmd::startMoveEffect{.teamId = 1}, std::nullopt, 0};
    EXPECT_EQ(bswap::startMoveEffect(play, command), view::Answer::stopAction);
    // The tile is caught in mid-shake here with its ice still on; by 0.2 s the shake is over and
    // the ice is gone.
    at(0.07);
    EXPECT_NE(bswap::tileAt(2, 3)->obj->rotation(), 0) << "shaking";
    EXPECT_TRUE(bswap::tileAt(2, 3)->iceObj);
    at(0.2);
    EXPECT_EQ(bswap::tileAt(2, 3)->obj->rotation(), 0);
    EXPECT_FALSE(bswap::tileAt(2, 3)->iceObj);
    EXPECT_TRUE(bswap::tileAt(2, 3)->obj->childByName("ice") == nullptr);
    // By 0.7 s the refill of a normal step is over: 0.456 s until the tiles arrive and 0.15 s of
    // shaking make 0.606 s.
    at(0.7);
    EXPECT_FALSE(bswap::tileAt(2, 3)->iceObj);
    EXPECT_EQ(bswap::tileAt(2, 3)->obj->color().r, 255);
    EXPECT_EQ(bswap::tileAt(2, 3)->obj->opacity(), 255) << "not burst";
}

// Two bombs reach cells of the removal and each other's cells: every cell bursts once, the bombs
// go one after the other with their sound and two half blasts each, and the removal's own bursts
// come after them; the refill follows 3.5 steps later.
TEST_F(battleSwap_removal, eachCellBurstsOnceHoweverManyBombsReachIt) {
    // The lists are filled by hand to force overlaps: (1,2) stands twice here and again under bomb
    // 13, (1,1) is reached by bomb 12, and (1,4) by both bombs. Ten entries cover five cells.
    data->removeList = {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 2, 1}};
    // The third number of a bomb is the key under which bombAnimList holds the cells it reaches,
    // so 13 and 12 must match the two entries below.
    data->useBombList = {{1, 3, 13, 0, 1}, {1, 2, 12, 1, 1}};
    data->bombAnimList[13] = {{1, 4, 1}, {1, 2, 1}};
    data->bombAnimList[12] = {{1, 4, 1}, {1, 1, 1}, {2, 2, 1}};
    const std::size_t soundsBefore = sounds().size();
    int calls = 0;
    double calledAt = -1;
    bswap::removeEffect({7}, 0.1, [&](bool flag) {
        EXPECT_FALSE(flag);
        ++calls;
        calledAt = now;
    });
    std::map<const Armature*, std::shared_ptr<Armature>> seen;  // kept, so no address is reused
    std::vector<Cell> burstCells;
    std::vector<std::pair<int, double>> blasts;  // z and rotation of each half
    // Seven seconds of frames is a limit, so a callback that never comes fails the checks below
    // and does not hang the test.
    for (int frame = 0; frame < 60 * 7 && calls == 0; ++frame) {
        at(now + 1.0 / 60);
        for (const auto& burst : armatures(panel, "function_3")) {
            // An armature is recorded in the first frame it is seen and skipped afterwards.
            // Without this a burst lasting many frames would be taken for many bursts.
            if (!seen.emplace(burst.get(), burst).second) continue;
            // The forced cells all lie in rows 1 and 2. The null check covers a column that the
            // shorter row does not have.
            for (int row = 1; row <= 2; ++row)
                for (int col = 1; col <= 6; ++col)
                    if (bswap::tileAt(row, col) && same(burst->position(), home(row, col)))
                        burstCells.push_back({row, col});
        }
        for (const auto& half : armatures(bswap::state().clipPanel, "function_5"))
            if (seen.emplace(half.get(), half).second)
                blasts.push_back({half->localZOrder(), half->rotation()});
    }
    // The duplicates are taken out of a copy, so a difference in size reveals a cell that burst
    // twice, while the copy itself shows that no cell was left out.
    std::vector<Cell> distinct = burstCells;
    std::sort(distinct.begin(), distinct.end(), [](Cell a, Cell b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(burstCells.size(), distinct.size()) << "a cell burst twice";
    EXPECT_EQ(distinct, (std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 2}}));
    // Sorted because the order in which the halves are found does not matter. Each bomb has one
    // half at z 4 and one at z 1001, turned half a circle apart: 90 and -90, 143 and -37.
    std::sort(blasts.begin(), blasts.end());
    EXPECT_EQ(blasts, (std::vector<std::pair<int, double>>{{4, 90}, {4, 143}, {1001, -90},
                                                           {1001, -37}}));
    const std::vector<std::string> all = sounds();
    // Sounds from before the effect are cut off, so the count of two belongs to the two bombs.
    const std::vector<std::string> played(all.begin() + static_cast<long>(soundsBefore),
                                          all.end());
    EXPECT_EQ(std::count(played.begin(), played.end(), "system_30"), 2);
    EXPECT_EQ(calls, 1);
    // Each first half lasts 1 s of its own at speed 0.4; then 0.1 s to the next bomb, and 3.5
    // steps from the removal's bursts to the refill.
    EXPECT_NEAR(calledAt, 2.5 + 0.1 + 2.5 + 0.1 + 0.35, 0.1);
}

// ---- Refill -------------------------------------------------------------------------------------

TEST_F(battleSwap_refill, movedTilesCloseUpToTheRightAndNewOnesComeFromTheLeft) {
    // The digits are tile types. Row 1 loses its last three, so types 1, 2 and 3 from columns 1 to
    // 3 end up in columns 4 to 6, and column 6 takes the look of type 3.
    fill({"123451", "11111", "111111", "11111", "111111", "11111"});
    remove({{1, 4}, {1, 5}, {1, 6}});
    int calls = 0;
    // The first number is the delay between tiles and the second the slide: the six tiles are home
    // after 0.006 + 0.1 = 0.106 s, and the shaking ends at about 0.256 s. The checks at 0.14 s and
    // 0.32 s lie on either side of that end.
    bswap::moveEffect(0.001, 0.1, [&] { ++calls; });
    EXPECT_EQ(bswap::tileAt(1, 6)->obj->texture(), battle::conf::swapList(3)->path)
        << "the new look at once";
    // No tile changes its node's column. Column 6's node is set down where column 3's tile was and
    // slides home from there, which looks as if the old tile had moved.
    EXPECT_NEAR(bswap::tileAt(1, 6)->obj->position().x, home(1, 3).x, 1e-9);
    EXPECT_NEAR(bswap::tileAt(1, 4)->obj->position().x, home(1, 1).x, 1e-9);
    // The new tiles wait off the left edge before they slide in.
    for (int col = 1; col <= 3; ++col)
        EXPECT_DOUBLE_EQ(bswap::tileAt(1, col)->obj->position().x, -100) << "column " << col;
    EXPECT_TRUE(atHome(2, 2)) << "a row without removal stays";
    at(0.14);
    for (int col = 1; col <= 6; ++col) EXPECT_TRUE(atHome(1, col)) << "column " << col;
    EXPECT_EQ(calls, 0) << "still shaking";
    at(0.32);
    EXPECT_EQ(calls, 1);
    // A further wait shows that the callback comes once for the whole refill and not once per
    // tile.
    at(1);
    EXPECT_EQ(calls, 1);
}

// The walk does not wait for this removal, so its end must not resume the walk a second time.
TEST_F(battleSwap_refill, aSuperChainsRemovalLetsTheWalkGoOnAndResumesNothing) {
    remove({{1, 4}, {1, 5}, {1, 6}});
    auto record = battle();
    playCommands(record, [](view::PlayState& play) { view::startSuperMoveEffect(play, 1); });
    EXPECT_EQ(record->play.playedAction, 3) << "went on at once";
    EXPECT_EQ(armatures(panel, "function_3").front()->getAnimation().speedScale(), 0.08 / 0.025);
    // The refill of the short step is due at 3.5 x 0.025 = 0.0875 s, between this check and the
    // one at 0.11 s.
    at(0.07);
    EXPECT_EQ(bswap::tileAt(1, 6)->obj->opacity(), 0);
    at(0.11);
    EXPECT_EQ(bswap::tileAt(1, 6)->obj->opacity(), 255) << "refilled at the short step";
    // Read after the walk has already gone on, so an increase from here could only come from the
    // end of the effect.
    const int walks = bscene::state().walks;
    at(1);
    for (int col = 1; col <= 6; ++col) EXPECT_TRUE(atHome(1, col));
    EXPECT_EQ(bscene::state().walks, walks) << "the end resumes nothing";
}

// ---- Drop ---------------------------------------------------------------------------------------

TEST_F(battleSwap_drop, everyTileRisesThenFallsOffSkewingAndTheCallFollowsTheLongestFall) {
    cell(3, 3).streng = true;
    bswap::setData();
    ASSERT_TRUE(bswap::tileAt(3, 3)->starObj);
    // A fixed seed gives the same rises and falls in each run, so the bounds below are tested
    // against one known set of moves.
    platform::engine::random::seed(83);
    int calls = 0;
    bswap::dropEffect([&] { ++calls; });
    std::map<std::pair<int, int>, double> highest;
    bool skewed = false;
    bool fallenAtCall = false;
    // Sixty frames, one second, limit the wait for the callback.
    for (int frame = 0; frame < 60 && calls == 0; ++frame) {
        at(now + 1.0 / 60);
        bool allDown = true;
        for (const auto& [row, cols] : bswap::state().iconList)
            for (const auto& [col, tile] : cols) {
                const auto p = tile->obj->position();
                double& top = highest[{row, col}];
                top = std::max(top, p.y);
                // A y of -200 is the end of the fall, so allDown holds only in a frame where every
                // tile has finished.
                allDown = allDown && p.y == -200;
                EXPECT_LE(std::fabs(tile->obj->skewX()), 1.0);
                skewed = skewed || tile->obj->skewX() != 0;
            }
        // The callback fires inside at(), so the positions just read are those of the same frame:
        // they show whether the call waited for the slowest tile.
        if (calls == 1) fallenAtCall = allDown;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_LE(now, 0.4 + 0.01 + 0.05) << "the longest rise and fall is 0.4 s";
    EXPECT_TRUE(fallenAtCall);
    EXPECT_TRUE(skewed);
    for (const auto& [row, cols] : bswap::state().iconList)
        for (const auto& [col, tile] : cols) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
            const double top = highest[{row, col}];
            EXPECT_GT(top, tile->y) << "it rose first";
            EXPECT_LE(top, 600);
            EXPECT_GE(tile->obj->position().x, -300);
            EXPECT_LE(tile->obj->position().x, 1000);
            EXPECT_EQ(tile->obj->skewX(), 0);
        }
    // The tile loses its star with the drop. The sparkle on the panel is given another second to
    // stop.
    EXPECT_FALSE(bswap::tileAt(3, 3)->starObj);
    at(now + 1);
    EXPECT_FALSE(panel->childByName("sparkle")) << "the bonus tile's sparkle stopped";
    EXPECT_EQ(calls, 1);
}

// ---- No-move banner -----------------------------------------------------------------------------

TEST_F(battleSwap_noMove, theBannerComesInBouncesHoldsAndSquashesAway) {
    view::PlayState play;
    view::ViewCommand command{view::cmd::updateSwapData{.noDrop = true}, std::nullopt, 0};
    EXPECT_EQ(bswap::updateSwapData(play, command), view::Answer::stopAction);
    const NodePtr a = panel->childByName("noMoveA");
    const NodePtr b = panel->childByName("noMoveB");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->localZOrder(), 100);
    EXPECT_EQ(a->texture(), battle::conf::noMoveA);
    EXPECT_EQ(b->texture(), battle::conf::noMoveB);
    EXPECT_TRUE(same(a->position(), panel->pointFromCorner(740, 300)));
    EXPECT_TRUE(same(b->position(), panel->pointFromCorner(-100, 250)));
    at(0.5);
    // The first picture travels left and the second right, so going too far means a smaller x for
    // one and a larger x for the other. At 0.65 s both have come back to rest.
    EXPECT_LT(a->position().x, 200) << "past its place";
    EXPECT_GT(b->position().x, 440);
    at(0.65);
    EXPECT_TRUE(same(a->position(), panel->pointFromCorner(245, 300)));
    EXPECT_TRUE(same(b->position(), panel->pointFromCorner(395, 250)));
    support::savePicture(*root, "noMoveBanner");
    at(1.28);
    EXPECT_EQ(a->scaleY(), 1);
    at(1.36);
    // The squash works on the height alone, so scaleX has to stay 1 while scaleY shrinks.
    EXPECT_LT(a->scaleY(), 1);
    EXPECT_EQ(a->scaleX(), 1);
    EXPECT_LT(b->scaleY(), 1);
    at(1.45);
    EXPECT_FALSE(panel->childByName("noMoveA"));
    EXPECT_FALSE(panel->childByName("noMoveB"));
}

// Through the walk: with `noDrop` only the banner (1.4 s); without it (and always for the older
// handler) the tiles fall, the new board slides in row by row, then the walk resumes.
TEST_F(battleSwap_noMove, theWalkResumesAfterTheBannerOrAfterTheDropAndTheNewBoard) {
    struct Case {
        const char* name;
        bool older;  // updateSwapData2
        bool noDrop;
    };
    for (const Case& c : {Case{"noDrop", false, true}, Case{"drop", false, false},
                          Case{"older handler", true, false}}) {
        SCOPED_TRACE(c.name);
        // Filled again for each case, because the one before may have left a new board behind.
        fill({"111111", "11111", "111111", "11111", "111111", "11111"});
        // This one tile differs from the old board, so its texture later tells which board the
        // view is showing.
        cell(6, 2).type = 3;  // the rules dealt the new board before the command
        auto record = battle();
        const double start = now;
        if (c.older) {
            // The older handler is called directly and not through a play command, so the walk it
            // resumes is followed by the `walks` counter and not by playedAction.
            playCommands(record, [](view::PlayState&) {});
            EXPECT_EQ(bswap::updateSwapData2(), view::Answer::stopAction);
        } else {
            playCommands(record, [&c](view::PlayState& play) {
                view::updateSwapData(play, c.noDrop);
            });
            EXPECT_EQ(record->play.playedAction, 2);
        }
        const int walks = bscene::state().walks;
        // The banner lasts 1.4 s; this check at 1.38 s and the next at 1.45 s lie on either side
        // of its end.
        at(start + 1.38);
        EXPECT_EQ(bscene::state().walks, walks);
        EXPECT_TRUE(atHome(6, 2));
        at(start + 1.45);
        if (c.noDrop) {
            EXPECT_EQ(bscene::state().walks, walks + 1);
            EXPECT_EQ(record->play.playedAction, 3);
            EXPECT_TRUE(atHome(6, 2)) << "no tile moved";
            continue;
        }
        EXPECT_EQ(bscene::state().walks, walks);
        // The view must go on showing the old tiles as they fall, although the data already holds
        // the new board.
        EXPECT_NE(bswap::tileAt(6, 2)->obj->texture(), battle::conf::swapList(3)->path)
            << "the old look while falling";
        // Frame by frame until the walk resumes.
        bool rowByRow = false;
        for (int frame = 0; frame < 120 && bscene::state().walks == walks; ++frame) {
            at(now + 1.0 / 60);
            // One frame with row 1 home and row 6 still on its way is enough to prove the order.
            // If the rows came in together, no such frame would occur.
            rowByRow = rowByRow || (atHome(1, 1) && !atHome(6, 2));
        }
        EXPECT_TRUE(rowByRow) << "row 1 arrives before row 6";
        EXPECT_EQ(bscene::state().walks, walks + 1);
        // The banner takes 1.4 s and the drop about 0.4 s, which leaves some 0.6 s for the rows to
        // slide in.
        EXPECT_LE(now - start, 2.4);
        EXPECT_TRUE(atHome(6, 2));
        EXPECT_EQ(bswap::tileAt(6, 2)->obj->texture(), battle::conf::swapList(3)->path);
    }
}

}  // namespace
