/*
 * Plays a battle to its end by walking bf.play with a view driver, again and again, and feeding
 * side 1's moves where the walk waits. The walk's hooks call back into Player, which reads the
 * open moves from the battle field, picks one and hands it to core::netValidator; accepted moves
 * are kept in the outcome. The mission-end handlers or the loop itself fill outcome.end, and that
 * string being non-empty is what stops the loop. Links are chosen with a seeded shuffle whose
 * state runs on from link to link.
 */
#include "support/battle_player.h"

#include <cstdint>
#include <utility>

#include "battle/battle.h"
#include "battle/numerial.h"
#include "battle/swapLogic.h"
#include "battle/view.h"

namespace support {

namespace {

namespace core = battle::core;
namespace view = battle::view;
namespace swapLogic = battle::swapLogic;
using battle::conf::ROLE_STATUS;
using battle::conf::UserAction;

// The same shuffle on every run: a small linear congruential source kept by the player.
struct fixedShuffle {
    uint64_t state = 20240601;
    void operator()(std::vector<swapLogic::Pos>& tiles) {
        // Walks down from the last tile, swapping it with one at or below it: three tiles take two
        // draws, j in 0..2 and then in 0..1. A list of zero or one tile draws nothing and leaves
        // the state as it was.
        for (std::size_t i = tiles.size(); i > 1; --i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The high bits are used because the low bits of a generator that wraps at 2^64 repeat
            // after short periods.
            const std::size_t j = static_cast<std::size_t>((state >> 33) % i);
            std::swap(tiles[i - 1], tiles[j]);
        }
    }
};

bool alive(const core::battleRole& fighter) {
    return fighter.status != ROLE_STATUS::DEAD && fighter.status != ROLE_STATUS::PREDEAD;
}

// The scene's own path score: an element tile weighs the living fighters of its element, a heal
// tile 1 while someone is hurt, every tile 1 more, a bonus tile 5 and a bomb 7 more.
double score(const core::battleField& bf, const std::vector<swapLogic::pathTile>& path) {
    double total = 0;
    bool hurt = false;
    // Indexed directly by element 1 to 4; entry 0 stays unused.
    int byElement[5] = {0, 0, 0, 0, 0};
    for (int i = 1; i <= battle::role::slotCount; ++i)
        if (const core::battleRole* fighter = battle::role::slot(bf.team1, i)) {
            if (!alive(*fighter)) continue;
            if (fighter->factions >= 1 && fighter->factions <= 4) ++byElement[fighter->factions];
            if (battle::numerial::getHpPercent(bf, *fighter) < 0.7) hurt = true;
        }
    // Bonuses add up per tile: with two living fighters of element 1, a type 1 tile with a bomb
    // weighs 1 + 2 + 7 = 10.
    for (const swapLogic::pathTile& tile : path) {
        double weight = 1;
        if (tile.type >= 1 && tile.type <= 4) weight += byElement[tile.type];
        if (tile.type == 5 && hurt) weight += 1;
        if (tile.type == 6) weight += 1;
        if (tile.streng) weight += 4;
        if (tile.bomb) weight += 7;
        total += weight;
    }
    return total;
}

core::battleAction linkMove(core::battleField& bf, fixedShuffle& shuffle) {
    const std::vector<swapLogic::pathTile> best = swapLogic::pvpCpuBestPath(
        bf.swapData, [&bf](const std::vector<swapLogic::pathTile>& path) { return score(bf, path); },
        [&shuffle](std::vector<swapLogic::Pos>& tiles) { shuffle(tiles); });
    // An empty best path gives a swap with an empty list, the same form burstLink feeds to end a
    // burst.
    core::battleAction move;
    move.type = battle::conf::code(UserAction::swap);
    move.teamId = 1;
    for (const swapLogic::pathTile& tile : best) move.list.push_back({tile.row, tile.col});
    return move;
}

class Player {
public:
    Player(core::battleField& bf, const playOptions& options) : bf(bf), options(options) {}

    playOutcome play() {
        view::Driver driver;
        view::ControlHooks hooks;
        hooks.onRenderEnd = [this](view::PlayState&) { core::onRenderEnd(this->bf); };
        hooks.sync = [this](view::PlayState&) { core::sync(this->bf); };
        hooks.battleEndCallBack = [this](view::PlayState&) { core::battleEndCallBack(this->bf); };
        hooks.waitForMove = [this](view::PlayState&, const view::ViewCommand& command) {
            return atWait(command) ? view::Answer::goOn : view::Answer::stopAction;
        };
        view::registerControlDuties(driver, hooks);
        for (const view::Kind kind : {view::Kind::missionCompleted, view::Kind::missionFailed})
            view::registerActionHandler(driver, kind,
                                        [this](view::PlayState&, view::ViewCommand& command) {
                                            outcome.end = view::actionOf(command);
                                            return view::Answer::stopAction;
                                        });
        while (outcome.end.empty()) {
            // One step is one walk, however many moves were fed during it; a limit of 20000 gives
            // up on pass 20001.
            if (++outcome.steps > options.maxSteps) {
                outcome.end = "tooLong";
                break;
            }
            const view::WalkEnd walked = view::startPlay(bf.play, driver);
            // Checked before the walk's own result, because the mission handlers also answer
            // stopAction and a finished battle would otherwise be reported as stuck.
            if (!outcome.end.empty()) break;
            if (walked == view::WalkEnd::failed || bf.error) {
                outcome.end = "failed";
                break;
            }
            // The list stopped at a wait with nothing to play, or ended where a hint took the
            // turn: the moves open now decide.
            if (walked == view::WalkEnd::stopAction || !moveNow()) outcome.end = "stuck";
        }
        // outcome is a member, so a plain return would copy it. Moving it out means a Player is
        // good for one play().
        return std::move(outcome);
    }

private:
    // Both references are borrowed, so the battle and the options must outlive the Player;
    // playBattle keeps one only for the length of its call.
    core::battleField& bf;
    const playOptions& options;
    playOutcome outcome;
    fixedShuffle shuffle;

    bool feed(core::battleAction move) {
        move.teamId = 1;
        // Taken before netValidator gets the move, so the record holds the move as it was chosen.
        // A refused move is not recorded.
        const Json shown = core::actionToJson(move);
        if (!core::netValidator(bf, 1, move, false)) return false;
        outcome.moves.push_back(shown);
        return true;
    }

    bool atWait(const view::ViewCommand& command) {
        if (view::kindOf(command) == view::Kind::showLoseSelect) return atDefeat();
        const auto* all = view::payloadOf<view::cmd::waitAllAction>(command);
        const auto* swap = view::payloadOf<view::cmd::waitForSwap>(command);
        // A wait with neither payload, or with an empty side, counts as side 1's.
        const std::optional<int64_t> side = all ? all->teamId : swap ? swap->teamId : 1;
        if (side.value_or(1) != 1) {
            // The other side's move is left to autoFunc and is not added to outcome.moves here;
            // without an autoFunc the walk stops.
            if (!bf.autoFunc) return false;
            bf.autoFunc(bf);
            return true;
        }
        return moveNow();
    }

    bool atDefeat() {
        // The revival goes through onReborn rather than feed(), so the move is built here just for
        // the record. With options.revive off, onReborn is not called.
        if (options.revive && core::onReborn(bf)) {
            core::battleAction move;
            move.type = battle::conf::code(UserAction::reborn);
            move.teamId = 1;
            outcome.moves.push_back(core::actionToJson(move));
            ++outcome.revivals;
            return true;
        }
        core::onExit(bf);
        return true;
    }

    // One move among the open ones; false when none is open or accepted.
    bool moveNow() {
        // The order of the tests is the order of preference: a pending position, a running burst,
        // a skill, a new burst, a plain link. A refused skill or new burst falls through to the
        // next choice, while a refused selectSwap ends the attempt.
        core::team& own = bf.team1;
        if (own.selectSwapPos && core::isTeamCanOp(bf, 1, UserAction::selectSwap)) {
            core::battleAction move;
            move.type = battle::conf::code(UserAction::selectSwap);
            return feed(move);  // the rules place it
        }
        if (bf.superChain) return burstLink();
        if (core::isTeamCanOp(bf, 1, UserAction::skill) && readySkill()) return true;
        if (core::isTeamCanOp(bf, 1, UserAction::actionSwap) &&
            own.superChain >= battle::conf::superChainMax / 3) {
            core::battleAction move;
            move.type = battle::conf::code(UserAction::actionSwap);
            if (feed(move)) return true;
        }
        if (core::isTeamCanOp(bf, 1, UserAction::swap)) return link();
        return false;
    }

    bool readySkill() {
        for (int i = 1; i <= battle::role::slotCount; ++i) {
            core::battleRole* fighter = battle::role::slot(bf.team1, i);
            // The empty test must come before front(), which is undefined on an empty list. Only a
            // fighter's first skill is considered, and a refused one passes the turn to the next
            // slot.
            if (fighter == nullptr || !alive(*fighter) || fighter->skillList.empty()) continue;
            if (battle::battle::checkCanSkill(bf, *fighter, fighter->skillList.front().id).result <=
                0)
                continue;
            core::battleAction move;
            move.type = battle::conf::code(UserAction::skill);
            move.roleId = fighter->id;
            if (feed(move)) return true;
        }
        return false;
    }

    bool burstLink() {
        // With burstLinks at 5, a cacheSwapList of 0 to 4 entries tries a link; at 5 entries, or
        // when the link is refused, an empty swap is fed instead.
        if (static_cast<int>(bf.cacheSwapList.size()) < options.burstLinks && link()) return true;
        core::battleAction end;  // the countdown runs out
        end.type = battle::conf::code(UserAction::swap);
        return feed(end);
    }

    bool link() { return feed(linkMove(bf, shuffle)); }
};

Json fighters(const battle::core::team& side) {
    Json list = Json::array();
    for (int i = 1; i <= battle::role::slotCount; ++i) {
        const battle::core::battleRole* fighter = battle::role::slot(side, i);
        if (fighter == nullptr) {
            // A null keeps the empty slot's place, so entry i - 1 of the list stays slot i.
            list.push_back(nullptr);
            continue;
        }
        list.push_back(Json{{"id", fighter->id},
                            {"tid", fighter->tid},
                            {"hp", fighter->hp},
                            {"power", fighter->power},
                            {"status", static_cast<int>(fighter->status)}});
    }
    return list;
}

}  // namespace

battle::core::walletSeam purseOver(int64_t& coupons, int64_t& diamonds,
                                   std::vector<std::pair<bool, int64_t>>* spent) {
    // The lambdas hold references to the counters and the bare spent pointer, so all three must
    // outlive the wallet.
    battle::core::walletSeam wallet;
    wallet.coupons = [&coupons] { return coupons; };
    wallet.diamonds = [&diamonds] { return diamonds; };
    wallet.spend = [&coupons, &diamonds, spent](bool inCoupons, int64_t amount) {
        if (spent) spent->emplace_back(inCoupons, amount);
        (inCoupons ? coupons : diamonds) -= amount;
    };
    return wallet;
}

core::battleAction bestLink(core::battleField& bf) {
    // Starting from the seed on each call makes the answer depend on the battle alone;
    // Player::link() instead continues one sequence across its links.
    fixedShuffle shuffle;
    return linkMove(bf, shuffle);
}

playOutcome playBattle(battle::core::battleField& bf, const playOptions& options) {
    return Player(bf, options).play();
}

Json battleState(const battle::core::battleField& bf) {
    Json board = Json::array();
    // Tiles go row by row into one flat list, so a tile's position in it is part of what two runs
    // must agree on.
    for (const swapLogic::swapRow& row : bf.swapData.list)
        for (const swapLogic::cell& tile : row.list)
            board.push_back(Json::array({tile.type, tile.streng, tile.bomb, tile.mark}));
    Json counters = Json::object();
    for (const auto& [id, value] : bf.startCountMap) counters[std::to_string(id)] = value;
    Json items = Json::array();
    for (const battle::role::battleDrop& drop : bf.drop.item)
        items.push_back(Json::array({drop.type, drop.id, drop.tid, drop.num}));
    return Json{{"team1", fighters(bf.team1)},
                {"team2", fighters(bf.team2)},
                {"board", std::move(board)},
                {"superChain", Json::array({bf.team1.superChain, bf.team2.superChain})},
                {"startCountMap", std::move(counters)},
                {"drop", Json{{"gold", bf.drop.gold}, {"exp", bf.drop.exp}, {"item", items}}},
                {"pay", Json::array({bf.pay.coupons, bf.pay.diamonds, bf.pay.gold})},
                {"point", bf.point},
                {"status", bf.status},
                {"roundStatus", bf.roundStatus},
                {"round", bf.play.roundNum},
                {"useCnt", bf.sequence.useCnt}};
}

}  // namespace support
