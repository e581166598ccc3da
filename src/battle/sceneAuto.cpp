// The battle screen's auto play and the shortage boxes; see sceneAuto.h.
#include "battle/sceneAuto.h"

#include <array>
#include <optional>
#include <string>

#include "battle/battle.h"
#include "battle/conf.h"
#include "battle/numerial.h"
#include "battle/role.h"
#include "battle/scene.h"
#include "battle/swap.h"
#include "battle/swapEffects.h"
#include "common/system/core.h"
#include "platform/engine/widget.h"
#include "scene/alert.h"
#include "scene/buyDiamond.h"

namespace battle::scene {
namespace {

namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using conf::UserAction;
using view::Answer;

constexpr double kHurtShare = 0.7;
constexpr double kSuperActionDelay = 0.5;
constexpr const char* kNoGold = "金币不足，是否前往充值？";
constexpr const char* kNoDiamonds = "钻石不足，是否前往充值";

// Null for a path with no node as well as for a node without a widget, so callers test the result.
ui::WidgetPtr button(const char* path) {
    WidgetDesc* node = state().widget.at(path);
    return node ? node->obj : nullptr;
}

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

// The flag is stored first, so it holds even when no move can be made now. Turning it on plays at
// once only while a wait is open in the local side's round, that side may link or aim, and
// `cpuConnect` is not already set.
void autoPlay(bool on) {
    State& s = state();
    s.autoFlag = on;
    if (const ui::WidgetPtr auto_btn = button("auto_btn")) auto_btn->setBright(!on);
    if (!on) {
        swap::cancelCpuSelectEffect();
        return;
    }
    if (!s.waitFlag || !s.bf) return;
    const core::battleField& bf = *s.bf;
    const bool mayChoose = core::isTeamCanOp(bf, bf.selfTeamId, UserAction::swap) ||
                           core::isTeamCanOp(bf, bf.selfTeamId, UserAction::selectSwap);
    if (mayChoose && core::isSelfRound(bf) && !swap::state().cpuConnect) cpuAI(bf.selfTeamId);
}

void onAuto(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    const ui::WidgetPtr auto_btn = button("auto_btn");
    if (!auto_btn) return;
    // The brightness serves as the toggle: autoPlay leaves the button bright while auto play is
    // off, so a tap on a bright one turns it on.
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
        hidden->setVisible(false);
        hidden->setTouchEnabled(false);
    }
}

// Weights tile types by what the living fighters can use. With two living fighters of element 1,
// one of element 3 and one of them at 60% HP, types 1, 3, 5 and 6 weigh 2, 1, 1 and 1, and types 2
// and 4 weigh 0.
double pveAutoSelectFunc(const core::battleField& bf, const core::team& side,
                         const std::vector<swapLogic::pathTile>& list) {
    std::array<double, 7> weight{0, 0, 0, 0, 0, 0, 1};  // by tile type 1 to 6
    bool hurt = false;
    for (int i = 1; i <= role::slotCount; ++i) {
        const core::battleRole* fighter = role::slot(side, i);
        // A dead fighter adds no element weight, and its low HP must not raise the weight of type
        // 5.
        if (!fighter || !living(*fighter)) continue;
        if (fighter->factions >= 1 && fighter->factions <= 4)
            weight[static_cast<std::size_t>(fighter->factions)] += 1;
        if (numerial::getHpPercent(bf, *fighter) < kHurtShare) hurt = true;
    }
    weight[5] = hurt ? 1 : 0;
    return battle::weightedPathScore(weight, list);
}

// Makes at most one move per call, trying them in a fixed order: the pending aim, the first
// castable skill by slot, the burst once the gauge reaches its threshold, then a link. Each
// successful branch returns, so a later move needs another call.
void cpuAI(int64_t teamId) {
    State& s = state();
    if (!s.bf) return;
    // This copy of the shared pointer keeps the battle alive through the calls below, since `side`
    // and the scoring lambda refer into it.
    const std::shared_ptr<core::battleField> bf = s.bf;
    core::team& side = core::teamOf(*bf, teamId);
    if (core::isTeamCanOp(*bf, teamId, UserAction::selectSwap)) {
        netValidator(moveOf(UserAction::selectSwap), teamId);
        return;
    }
    if (core::isTeamCanOp(*bf, teamId, UserAction::skill)) {
        for (int i = 1; i <= role::slotCount; ++i) {
            const core::battleRole* fighter = role::slot(side, i);
            // Only the first skill of each fighter is considered, so an empty list must be skipped
            // before index 0 is read.
            if (!fighter || fighter->skillList.empty()) continue;
            if (battle::checkCanSkill(*bf, *fighter, fighter->skillList[0].id).result <= 0)
                continue;
            core::battleAction move = moveOf(UserAction::skill);
            move.roleId = fighter->id;
            netValidator(std::move(move), teamId);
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

// The box does not hold up the command walk: the answer is goOn, unlike the wish show's
// stopAction.
Answer needMoreGold(view::PlayState&, view::ViewCommand&) {
    shortage(kNoGold);
    return Answer::goOn;
}

Answer needMoreDiamonds(view::PlayState&, view::ViewCommand&) {
    shortage(kNoDiamonds);
    return Answer::goOn;
}

}  // namespace battle::scene
