// The spoils of a battle on the battle screen: what lies on the field (coins, boxes, experience
// orbs, magic points) until the engine collects it, the info bar's counters of gold, boxes and
// experience that the flights raise, the gold rain, the screen blasts and the victory letters.
//
// Owns the screen's hold (its root, widget tree and the walk's resume, set by the screen's creation
// and cleared by its exit), the four lists of what lies and the three shown counters. Every delay
// is an action on the screen root divided by the battle speed, so leaving the battle ends it with
// no late step. Driven by the command player (scene/battle/sceneCommands) and the battle set-up, which
// sets the counters to 0 and reads and writes them for the gold result.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/view.h"
#include "platform/engine/node.h"
#include "scene/tool.h"

namespace battle::scene {

struct LyingCoin {
    platform::engine::NodePtr sprite;
    double gold = 0;  // the amount it carries to the counter
    platform::engine::Vec2 at;
};
struct LyingBox {
    platform::engine::NodePtr sprite;
};
struct LyingOrb {
    platform::engine::NodePtr sprite;
    double exp = 0;
    platform::engine::Vec2 at;
};
struct LyingMagicPoint {
    platform::engine::NodePtr sprite;
    int64_t team = 1;  // 1 or 2
    double cnt = 0;
    bool main = true;  // the main count, else the second
    platform::engine::Vec2 at;
};

struct EffectState {
    platform::engine::NodePtr this_;                  // the screen root; null without a screen
    ::scene::tool::WidgetDesc* widget = nullptr;      // the screen's bound tree
    std::function<void()> startPlay;                  // resumes the play list
    std::vector<LyingCoin> goldList;
    std::vector<LyingBox> itemList;
    std::vector<LyingOrb> expList;
    std::vector<LyingMagicPoint> magicPoint;
    int64_t goldCnt = 0, boxCnt = 0, expCnt = 0;      // the shown counters
};
EffectState& effectState();

// The screen's creation hands over its root, tree and resume; its exit takes them back and
// forgets what lies (the sprites go with the screen).
void connectEffect(const platform::engine::NodePtr& root, ::scene::tool::WidgetDesc* tree,
                   std::function<void()> startPlay);
void disconnectEffect();

// Set a counter and show it as "x" and the count on `gold_num`, `box_num` or `exp_num` of
// `info2`.
void setGoldCnt(int64_t count);
void setBoxCnt(int64_t count);
void setExpCnt(int64_t count);
// One arrival: "system_06" plays and the counter grows by the amount (rounded to a whole number).
void addOneGold(double num);
void addOneExp(double num);
void addOneBox();

// The point coins and boxes fly to: the centre of the counter's icon on `info2`, in the battle
// field's coordinates.
platform::engine::Vec2 counterPoint(const char* icon);

// ---- Coins and boxes ----------------------------------------------------------------------------

// A hit's gold: up to two coins (ceil(num / 2) and the rest) jump out of the hurt monster and lie;
// past 10 lying coins all are collected at once.
view::Answer addGoldNoMove(view::PlayState& play, view::ViewCommand& command);
// The lying coins fly to the gold counter, each after its own wait up to 1 s; each arrival adds
// its amount.
view::Answer collectGold(view::PlayState& play, view::ViewCommand& command);
void collectAllGold();
// A box jumps out of the killed fighter (without one: place 15) and lies.
view::Answer dropItem(view::PlayState& play, view::ViewCommand& command);
// The lying boxes fly to the box counter; 2 s later it shows the battle's drop count.
view::Answer collectItem(view::PlayState& play, view::ViewCommand& command);
// The counter changes by `gold`, the sum rising into it.
view::Answer goldChangeEffect(view::PlayState& play, view::ViewCommand& command);
// The sum ("+5", or "-5") rises 50 px into the gold or experience counter in 1 s, then goes.
void GoldAllAdded(double num);
void ExpAllAdded(double num);

// ---- Magic points and experience orbs -----------------------------------------------------------

// Up to two magic points (the main count `cnt`, the second `cnt2`, each only when above 0) jump
// out of the fighter and lie, marked with the command's side (1 or 2).
view::Answer dropMagicPoint(view::PlayState& play, view::ViewCommand& command);
// The lying points fly to their side's goddess panel (side 1 the own `player`, side 2
// `pvp_info/player`) and raise its points one arrival at a time; after the last the panels are
// redrawn from the teams' records.
view::Answer collectMagicPoint(view::PlayState& play, view::ViewCommand& command);
// Two orbs (ceil(exp / 2) and the rest) jump out of the fighter and lie.
view::Answer dropExp(view::PlayState& play, view::ViewCommand& command);
// The lying orbs fly to the living fighters of places 1 to 3 in turn; with none they stay.
view::Answer collectExp(view::PlayState& play, view::ViewCommand& command);

// The goddess panel point a magic point of that side flies to (main or second count).
platform::engine::Vec2 magicPointTarget(int64_t team, bool main);

// ---- Gold rain and screen blasts ----------------------------------------------------------------

// Coins rain onto the field, then fly to the gold counter; the walk resumes at 2.2 s.
view::Answer goldEffect(view::PlayState& play, view::ViewCommand& command);
// The coins' amounts of a rain of `gold`: 50 coins of floor(gold / 50) and the remainder when
// above 50, else 1 and gold - 1; a rain of nothing (or less) has none.
std::vector<int64_t> goldRainCoins(int64_t gold);
// Ten blasts over the upper screen, one every 0.1 s; at 1.5 s they go and the walk resumes.
view::Answer bombEffect(view::PlayState& play, view::ViewCommand& command);

// ---- Victory ------------------------------------------------------------------------------------

// The letters of the win at x 170, 270, 370, 470 and y 700 + (screen height - 960) * 2 / 3; the
// walk waits until they have gone.
view::Answer VictoryEffect(view::PlayState& play, view::ViewCommand& command);
void winEffect(std::function<void()> callBack);

// A delay on the screen root divided by the battle speed (a missing or negative one counts as 0);
// nothing without a screen, and nothing once the screen is left.
void effectDelay(double seconds, std::function<void()> fn);

}  // namespace battle::scene
