// A headless stand-in of the battle scene's duties, for tests that play a battle the way one client
// does: it walks the play list with the control duties (the clock step, rounds, the mode's input
// step, the end of battle), and does what the scene does at the points where a battle waits:
//   - `waitFlag` while it stands at a wait for a move and nothing later has been played;
//   - a wait for the local side while it may act stops the walk for the local player (a hook, or
//     the test through `submit`); a wait for any other side, or while the local side may not act,
//     calls the side's automatic player (`autoFunc`) and walks on;
//   - a move that passes the mode's entry restarts the walk (`bf.startPlay` does the same, so the
//     mode restarts it when a queued remote move applies);
//   - pauses (`nextActionDelay`), the turn countdown of `roundActionStart`, the time limit of
//     `waitForSwap`, the drawn computer link (`cpuSelectEffect`) and the victory or defeat
//     sequence before leaving (which sends the mode's report) run on the engine's virtual clock;
//   - taps (`pointRoleAndClick`, `swapCntManual`, a tip that stops the battle) come by themselves
//     after a while unless turned off.
// Owns its driver and its timers; the battle record is shared with the mode. Two stand-ins, each
// on its own battle, play side by side in one test (the fake relay joins them).
//
//   support::SceneStandIn scene(bf, {.localPlayer = [](support::SceneStandIn& s, auto&) {
//       s.later(2, [&s] { s.submit(support::linkMove(s.bf(), 1)); });
//   }});
//   scene.start();
//   advance(30);                        // the virtual clock plays the battle
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core.h"
#include "platform/engine/scheduler.h"

namespace support {

class SceneStandIn;

struct SceneHooks {
    // The local player: called at a wait for the local side while it may act (waitAllAction,
    // waitForSwap, waitPlayerSkill, a swapAndConnect that stops) and at a board-position
    // choice for it. It may submit at once, later, or not at all.
    std::function<void(SceneStandIn&, const battle::view::ViewCommand&)> localPlayer{};
    // The automatic player of a side that is not local (or of the local side while it may not
    // act). Empty: the battle's own `autoFunc`, when the mode set one.
    std::function<void(battle::core::battleField&)> autoFunc{};
    // The mode's rule when a turn countdown runs out, with the side of its roundActionStart.
    // Empty: the scene's own end of the turn, an empty board-position choice when that move is
    // open for the side, else an empty link.
    std::function<void(SceneStandIn&, int64_t teamId)> countdownEnd{};
    // The mode's entry for moves. Empty: the move pipeline without `recovery`.
    std::function<bool(battle::core::battleField&, int64_t teamId, battle::core::battleAction&)>
        netValidator{};
    // Every command as it is played, before its duty (tips, bright cells, leave codes ...).
    std::function<void(SceneStandIn&, const battle::view::ViewCommand&)> onCommand{};
    // After every entry from outside into this client (a timer, a submit, a restart): the
    // fake relay collects this client's sends here.
    std::function<void()> afterEntry{};
};
struct SceneSettings {
    double playSpeed = 1;      // pauses of the list are divided by it (not the countdowns)
    double tileSeconds = 0.1;  // the drawn computer link selects one tile per this many seconds
    double tapSeconds = 0.5;   // a tap comes by itself after this long; below 0 never
    double effectSeconds = 1;  // the victory or defeat sequence before the scene is left
};

class SceneStandIn {
public:
    using battleField = battle::core::battleField;
    using battleAction = battle::core::battleAction;
    using ViewCommand = battle::view::ViewCommand;

    using Hooks = SceneHooks;
    using Settings = SceneSettings;

    // A turn countdown as it was started.
    struct Countdown {
        bool self = false;
        int64_t teamId = 0;
        double second = 0;
        std::string img;
    };

    explicit SceneStandIn(std::shared_ptr<battleField> bf, Hooks hooks = {},
                          Settings settings = {});
    ~SceneStandIn();
    SceneStandIn(const SceneStandIn&) = delete;
    SceneStandIn& operator=(const SceneStandIn&) = delete;

    // Takes the battle over as its scene (`startPlay`, `onMessage`, `cpuSelectEffect`) and walks
    // from the cursor.
    void start();
    // Restarts the walk from the cursor (a restart asked for while it walks is folded into it).
    void play();

    // A move of `teamId` (the local side when none) through the mode's entry; the walk restarts
    // when it passes. Whether it passed.
    bool submit(battleAction move, std::optional<int64_t> teamId = std::nullopt);
    // The drawn computer link: after `delay` seconds and one tile per `tileSeconds` it submits
    // the path as the side's link. The tutorial's computer link carries `noEnd` and is still
    // submitted, so `noEnd` only shows. Like the scene's, a link still being drawn is dropped when
    // its turn ends first (the turn countdown runs out, or the rules stop the round's count).
    void cpuSelectEffect(const battle::swapLogic::Path& path, int64_t teamId, bool noEnd,
                         double delay);
    // The player's tap that a waiting tap stop is waiting for.
    void tap();
    // Replaces the hook run after every entry from outside (the fake relay's collection).
    void setAfterEntry(std::function<void()> hook) { hooks_.afterEntry = std::move(hook); }
    // Runs `function` for this client after `seconds` of the virtual clock (scripted players).
    void later(double seconds, std::function<void()> function);

    battleField& bf() { return *battle_; }
    const std::shared_ptr<battleField>& shared() const { return battle_; }

    // What the scene shows and where it stands.
    bool waitFlag() const { return waitFlag_; }
    bool waitingForTap() const { return waitingTap_; }
    bool countdownRunning() const;
    const std::vector<Countdown>& countdowns() const { return countdowns_; }
    int countdownsRunOut() const { return countdownsRunOut_; }
    const std::vector<std::string>& chat() const { return chat_; }  // "name: text" per line
    // The cells left bright by the last swapAndConnect (empty: the whole board).
    const std::vector<battle::conf::Cell>& brightCells() const { return brightCells_; }
    bool loseSelectShown() const { return loseSelect_; }
    bool left() const { return left_; }  // the scene was left (after the report was sent)
    std::optional<int64_t> leaveCode() const { return leaveCode_; }  // of a leaveScene command
    int playedCount() const { return played_; }

private:
    using Answer = battle::view::Answer;
    Answer duty(const ViewCommand& command);
    Answer waitForMove(const ViewCommand& command, int64_t teamId, double second);
    Answer waitForTap();
    void leaveWait();
    void leave();
    void walk();
    void entry(const std::function<void()>& function);
    void runOut(int64_t teamId);
    bool passes(int64_t teamId, battleAction& move);

    std::shared_ptr<battleField> battle_;
    Hooks hooks_;
    Settings settings_;
    battle::view::Driver driver_;
    platform::engine::TimerGroup timers_;

    bool walking_ = false;
    bool again_ = false;
    int depth_ = 0;
    bool waitFlag_ = false;
    bool waitingTap_ = false;
    bool loseSelect_ = false;
    bool left_ = false;
    bool leaving_ = false;
    int played_ = 0;
    int countdownsRunOut_ = 0;
    platform::engine::TimerHandle countdown_ = 0;
    platform::engine::TimerHandle cpuLink_ = 0;  // the computer link being drawn
    platform::engine::TimerHandle waitTimer_ = 0;
    platform::engine::TimerHandle tapTimer_ = 0;
    std::vector<Countdown> countdowns_;
    std::vector<std::string> chat_;
    std::vector<battle::conf::Cell> brightCells_;
    std::optional<int64_t> leaveCode_;
};

// A link for the side that a player could draw now: the longest linkable path of the board found
// without shuffling (so every run finds the same one), empty when the board has none.
battle::core::battleAction linkMove(const battle::core::battleField& bf, int64_t teamId);
// The empty link that ends a side's turn.
battle::core::battleAction emptyLink(int64_t teamId);

// The play list as every client of one battle must have it, round by round: without the turn
// banners (each client shows the turn from its own side) and the wait commands (a move already
// queued when the rules wait is taken without one).
Json sharedPlayList(const battle::view::PlayState& play);

}  // namespace support
