// The demo player as the feed of the headless walk: it plays live (its moves reach the battle's
// sender, so a campaign battle journals them) and can stop after a number of moves, as an app
// that is stopped mid-battle does.
#include <utility>

#include "battle/battle.h"
#include "support/battle_player.h"

namespace support {

namespace {

namespace core = battle::core;
namespace view = battle::view;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;

core::battleAction moveOf(UserAction kind) {
    core::battleAction move;
    move.type = battle::conf::code(kind);
    move.teamId = 1;
    return move;
}

bool accepted(core::battleField& bf, core::battleAction move) {
    return core::validator(bf, 1, move);
}

// The move the player makes now, chosen as playBattle chooses; nothing when none fits.
std::optional<core::battleAction> choose(core::battleField& bf, const view::ViewCommand* at,
                                         const playOptions& options) {
    if (at != nullptr && view::kindOf(*at) == view::Kind::showLoseSelect) {
        const core::battleAction revival = moveOf(UserAction::reborn);
        if (options.revive && accepted(bf, revival)) return revival;
        return std::nullopt;
    }
    if (bf.team1.selectSwapPos && core::isTeamCanOp(bf, 1, UserAction::selectSwap))
        return moveOf(UserAction::selectSwap);  // the rules place it
    if (bf.superChain) {
        if (static_cast<int>(bf.cacheSwapList.size()) < options.burstLinks) {
            core::battleAction link = bestLink(bf);
            link.teamId = 1;
            if (!link.list.empty() && accepted(bf, link)) return link;
        }
        return moveOf(UserAction::swap);  // the countdown runs out
    }
    if (core::isTeamCanOp(bf, 1, UserAction::skill))
        for (int i = 1; i <= battle::role::slotCount; ++i) {
            const core::battleRole* fighter = battle::role::slot(bf.team1, i);
            if (fighter == nullptr || fighter->status == ROLE_STATUS::DEAD) continue;
            core::battleAction skill = moveOf(UserAction::skill);
            skill.roleId = fighter->id;
            if (accepted(bf, skill)) return skill;
        }
    if (core::isTeamCanOp(bf, 1, UserAction::actionSwap) &&
        bf.team1.superChain >= battle::conf::superChainMax / 3) {
        const core::battleAction burst = moveOf(UserAction::actionSwap);
        if (accepted(bf, burst)) return burst;
    }
    if (core::isTeamCanOp(bf, 1, UserAction::swap)) {
        core::battleAction link = bestLink(bf);
        link.teamId = 1;
        if (accepted(bf, link)) return link;
    }
    return std::nullopt;
}

}  // namespace

battle::data::walkFeed liveFeed(livePlayer& player) {
    battle::data::walkFeed feed;
    feed.recovery = false;
    feed.next = [&player](core::battleField& bf,
                          const view::ViewCommand* at) -> std::optional<Json> {
        if (player.stopAfter && static_cast<int64_t>(player.moves.size()) >= *player.stopAfter)
            return std::nullopt;
        const std::optional<core::battleAction> move = choose(bf, at, player.options);
        if (!move) return std::nullopt;
        Json shown = core::actionToJson(*move);
        player.moves.push_back(shown);
        return shown;
    };
    return feed;
}

battle::data::walkResult playLive(core::battleField& bf, livePlayer& player) {
    battle::data::walkFeed feed = liveFeed(player);
    return battle::data::walkBattle(bf, feed);
}

}  // namespace support
