// The battle screen's auto play and the shortage boxes; see sceneAuto.h.
#include "scene/battle/sceneAuto.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "battle/battle.h"
#include "battle/conf.h"
#include "battle/numerial.h"
#include "battle/role.h"
#include "scene/battle/scene.h"
#include "scene/battle/swap.h"
#include "scene/battle/swapEffects.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/widget.h"
#include "scene/alert.h"
#include "scene/buyDiamond.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using conf::UserAction;
using view::Answer;

// Chooses and submits moves for a side that plays by itself, and handles a few view commands. A
// touch on the switch ends in autoPlay, which may call cpuAI. That function tests the waiting
// rules in a fixed order and either sends a move through netValidator or hands a link of cells to
// the swap module to draw. The link is picked with pveAutoSelectFunc as its score. The command
// handlers answer goOn or stopAction, and a handler that answers stopAction must arrange its own
// startPlay.
constexpr double kHurtShare = 0.7;
constexpr double kSuperActionDelay = 0.5;
constexpr double kTalkBesideSide = 100;   // a slot of the mirrored side: the bubble to its left
constexpr double kTalkBesideOther = 300;  // else further left, its background mirrored
constexpr double kTalkAbove = 100;
constexpr double kTalkRight = 275;
constexpr double kTalkTop = 589;
constexpr double kTalkMargin = 25;
constexpr double kFieldHeight = 1136;
constexpr double kTalkTime = 2;
constexpr double kTalkFadeAfter = 0.5;
constexpr double kTalkFade = 0.5;
constexpr const char* kNoGold = "金币不足，是否前往充值？";
constexpr const char* kNoDiamonds = "钻石不足，是否前往充值";

ui::WidgetPtr button(const char* path) {
    WidgetDesc* node = state().widget.at(path);
    return node ? node->obj : nullptr;
}

// Only the type is filled in. A caller whose move needs more, such as the caster's id for a skill,
// adds it before sending.
core::battleAction moveOf(UserAction kind) {
    core::battleAction move;
    move.type = conf::code(kind);
    return move;
}

bool living(const core::battleRole& fighter) {
    return fighter.status != conf::ROLE_STATUS::DEAD;
}

void shortage(const char* text) {
    ::scene::alert::Options options;
    options.okFunc = [] { ::scene::buyDiamond::create(); };
    ::scene::alert::create(text, std::move(options));
}

}  // namespace

void autoPlay(bool on) {
    State& s = state();
    s.autoFlag = on;
    // The button's brightness doubles as the switch state that onAuto reads back, so it has to
    // change together with autoFlag.
    if (const ui::WidgetPtr auto_btn = button("auto_btn")) auto_btn->setBright(!on);
    if (!on) {
        swap::cancelCpuSelectEffect();
        return;
    }
    if (!s.waitFlag || !s.bf) return;
    const core::battleField& bf = *s.bf;
    // Only a link wait or a board-target wait triggers an immediate choice. Once called, cpuAI may
    // still prefer a ready skill or a full gauge over the link.
    const bool mayChoose = core::isTeamCanOp(bf, bf.selfTeamId, UserAction::swap) ||
                           core::isTeamCanOp(bf, bf.selfTeamId, UserAction::selectSwap);
    // The cpuConnect test keeps a second choice from starting while a computer link is still being
    // drawn.
    if (mayChoose && core::isSelfRound(bf) && !swap::state().cpuConnect) cpuAI(bf.selfTeamId);
}

void onAuto(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    const ui::WidgetPtr auto_btn = button("auto_btn");
    if (!auto_btn) return;
    // A bright button means auto play is off, so its brightness is exactly the new state: bright
    // passes true and dims it, and the next touch passes false.
    autoPlay(auto_btn->isBright());
}

void setAutoStatus(bool vis, bool touch, bool) {
    const bool on = state().autoFlag;
    const ui::WidgetPtr shown = button(on ? "not_auto_btn" : "auto_btn");
    const ui::WidgetPtr hidden = button(on ? "auto_btn" : "not_auto_btn");
    if (shown) {
        shown->setVisible(vis);
        shown->setTouchEnabled(touch);
    }
    if (hidden) {
        // The other face loses its touch as well as its visibility, whatever vis and touch ask
        // for, so only one face can react.
        hidden->setVisible(false);
        hidden->setTouchEnabled(false);
    }
}

double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& list) {
    // The index is the tile type and index 0 is unused. Two living fighters of faction 2 and one
    // of faction 4, none hurt, give {0, 0, 2, 0, 1, 0, 1}.
    std::array<double, 7> weight{0, 0, 0, 0, 0, 0, 1};  // by tile type 1 to 6
    bool hurt = false;
    for (int i = 1; i <= role::slotCount; ++i) {
        const core::battleRole* fighter = role::slot(side, i);
        if (!fighter || !living(*fighter)) continue;
        // The range test keeps the faction inside the element entries of the array. A fighter
        // outside it adds no weight but still counts for the hurt test below.
        if (fighter->factions >= 1 && fighter->factions <= 4)
            weight[static_cast<std::size_t>(fighter->factions)] += 1;
        // The comparison is strict: a fighter at exactly 0.7 is not hurt. One hurt fighter is
        // enough, and more do not raise the weight.
        if (numerial::getHpPercent(bf, *fighter) < kHurtShare) hurt = true;
    }
    weight[5] = hurt ? 1 : 0;
    return battle::weightedPathScore(weight, list);
}

void cpuAI(int64_t teamId) {
    State& s = state();
    if (!s.bf) return;
    // This copy keeps the field alive for the whole call, so side and fighter stay valid even if
    // sending a move replaces the scene's pointer.
    const std::shared_ptr<core::battleField> bf = s.bf;
    core::team& side = core::teamOf(*bf, teamId);
    if (core::isTeamCanOp(*bf, teamId, UserAction::selectSwap)) {
        netValidator(moveOf(UserAction::selectSwap), teamId);
        return;
    }
    if (core::isTeamCanOp(*bf, teamId, UserAction::skill)) {
        for (int i = 1; i <= role::slotCount; ++i) {
            const core::battleRole* fighter = role::slot(side, i);
            // An empty position or a fighter without skills is passed over, which also makes the
            // skillList[0] below valid.
            if (!fighter || fighter->skillList.empty()) continue;
            if (battle::checkCanSkill(*bf, *fighter, fighter->skillList[0].id).result <= 0)
                continue;
            core::battleAction move = moveOf(UserAction::skill);
            move.roleId = fighter->id;
            netValidator(std::move(move), teamId);
            // One move per call: the lowest ready position wins, and other ready fighters have to
            // wait for a later call.
            return;
        }
    }
    if (core::isTeamCanOp(*bf, teamId, UserAction::actionSwap) &&
        side.superChain >= conf::PVPAutoSwapPoint) {
        netValidator(moveOf(UserAction::actionSwap), teamId);
        return;
    }
    if (!core::isTeamCanOp(*bf, teamId, UserAction::swap)) return;
    const std::vector<swapLogic::pathTile> path = swapLogic::pvpCpuBestPath(
        bf->swapData,
        [&](const std::vector<swapLogic::pathTile>& list) {
            return pveAutoSelectFunc(*bf, side, list);
        },
        bf->cpuShuffle);
    if (path.empty()) {
        sys::print("auto play: no link of three cells on the board; the wait stays open");
        return;
    }
    std::vector<conf::Cell> cells;
    for (const swapLogic::pathTile& tile : path) cells.push_back({tile.row, tile.col});
    swap::cpuSelectEffect(cells, teamId, std::nullopt, bf->superChain ? kSuperActionDelay : 0);
}

Answer userTalk(view::PlayState&, view::ViewCommand& command) {
    State& s = state();
    const auto* c = view::payloadOf<view::cmd::userTalk>(command);
    // A missing payload or id falls through to end(), so found can be a real entry only when c and
    // its roleId exist. The code after the guard relies on that when it reads c.
    const auto slot = c && c->roleId ? s.playerToPostion.find(*c->roleId) : s.playerToPostion.end();
    const auto found = slot == s.playerToPostion.end() ? s.Role.end() : s.Role.find(slot->second);
    const ui::WidgetPtr bubble = button("user_talk");
    const ui::WidgetPtr field = button("battle_scene");
    if (found == s.Role.end() || !found->second || !found->second->sprite || !bubble || !field) {
        sys::print("battle scene: a speech for a fighter not on the field; nothing shown");
        return Answer::goOn;
    }
    const fighterView& fighter = *found->second;
    // An earlier speech may still be fading. Its actions are stopped first, and the opacity is
    // restored because a finished fade leaves the bubble at 0.
    bubble->stopAllActions();
    bubble->setVisible(true);
    bubble->setOpacity(255);
    auto setText = [&bubble](const char* name, const std::string& text) {
        if (auto label = std::dynamic_pointer_cast<ui::Widget>(bubble->childByName(name)))
            label->setText(text);
    };
    setText("des", c->context.value_or(""));
    setText("name", c->name.value_or(""));
    // The contains test comes first so that the subscript does not insert an entry for an unknown
    // slot.
    const bool side = s.spaceInfo.contains(fighter.slot) && s.spaceInfo[fighter.slot].side;
    const platform::engine::Vec2 at = fighter.sprite->position();
    double x = at.x - (side ? kTalkBesideSide : kTalkBesideOther);
    if (const auto bg = bubble->childByName("bg")) bg->setScale(side ? 1 : -1, 1);
    // The upper limit follows the screen height: at 1136 it is 589 - 0 - 25 = 564, at 960 it is
    // 589 - 88 - 25 = 476.
    const double top = kTalkTop - (kFieldHeight - globals::state().Screen.height) / 2 - kTalkMargin;
    const double y = std::min(at.y + kTalkAbove, top);
    // For a fighter at x 600 on the mirrored side, 500 is cut to 275; at x 200 on the other side,
    // -100 is raised to 0.
    x = std::clamp(x, 0.0, kTalkRight);
    bubble->setPosition(x + field->position().x, y + field->position().y);
    const std::uint64_t generation = s.generation;
    s.timers->once(
        [generation, weak = platform::engine::NodeWeak(bubble)] {
            // A timer left from an earlier battle screen must not resume the walk of the current
            // one.
            if (generation != state().generation) return;
            startPlay();
            if (const NodePtr shown = weak.lock()) {
                shown->runAction(act::sequence({act::delay(kTalkFadeAfter),
                                                act::fadeOut(kTalkFade)}));
            }
        },
        kTalkTime);
    // The walk stands still until the timer above calls startPlay. The early return answers goOn
    // instead because no timer was set there.
    return Answer::stopAction;
}

Answer needMoreGold(view::PlayState&, view::ViewCommand&) {
    shortage(kNoGold);
    return Answer::goOn;
}

Answer needMoreDiamonds(view::PlayState&, view::ViewCommand&) {
    shortage(kNoDiamonds);
    return Answer::goOn;
}

void setJewNum(int64_t) {}
void setDoubleTouchEnable(bool) {}
void setDoubleStatus(bool, bool, bool) {}
void clearSwapStatus() {}
void playVideo2(double, const std::string&) {}
void stopVideo2() {}
void endDouble() { state().doubleFlag = false; }

}  // namespace battle::scene
