// The play list: the battle rules draw nothing and wait for nothing; everything a player should
// see, and every point where the battle needs a move, is written in order as a view command into
// the play list of the battle record, round by round. A driver walks the list: the battle scene
// plays each command with animation, the headless walk (resume and the battle server) plays the
// same list without drawing. This unit owns the list's writer (`pushAction` and one pusher per
// kind the rules push), the reader cursor's walk, the driver's duty at `endRound`, and the
// diagnostic trace. The battle record holds a `PlayState`; the rules push, only drivers move the
// cursor. The kinds and their fields are in battle/viewCommand.h.
//
//   battle::view::PlayState& bf = ...;                 // part of the battle record
//   battle::view::getNextAction(bf);                   // a named pusher
//   battle::view::push(bf, cmd::die{.roleid = 7, .start = bf.time});  // any kind, typed
//   battle::view::Driver driver;                       // the scene's or the headless walk's
//   registerActionHandler(driver, Kind::endRound, [](PlayState& p, ViewCommand&) {
//       moveCursorToNextRound(p); return Answer::goOn; });
//   startPlay(bf, driver);
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/viewCommand.h"

namespace battle::view {

// One round's commands in push order. Drawn from its play list's arena, as the list's rounds are.
using RoundList = std::pmr::vector<ViewCommand>;

// Where the play lists' arenas take their blocks. A list ends and gives its blocks back, and the
// next list of the thread takes them again: a headless battle's list takes the same few blocks
// as the last one, so a thread that checks battle after battle makes no large allocation (and no
// freeing of one, which sets off a consolidation of the whole heap) per battle. Kept per thread;
// blocks given back on a thread that is ending, or beyond what is kept, are freed.
std::pmr::memory_resource* arenaBlocks();

// Round number (1, 2, ...) to that round's commands in push order, in round order. The writer
// only ever moves to a later round, so a round is nearly always made after the last one: it is
// appended to a list of the rounds kept in round order, without a walk of a tree; a round made
// before the last (a test's, a scene's) is put in its place. The writer and the reader are
// nearly always at the last round made, kept at hand. Rounds are never taken out one by one;
// `clear` empties the whole list. The rounds, their order and their commands are drawn from one
// arena of the list, freed only as a whole by `clear` and at the end: a battle makes a few dozen
// rounds and never drops one, so a round costs no allocation of its own. A round stays where it
// was made until `clear`, however many are made after it.
class PlayList {
public:
    using value_type = std::pair<const int64_t, RoundList>;

    // A round in round order, read as a map's entry (`first` the round, `second` its list).
    template <class Entry>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = std::remove_const_t<Entry>;
        using difference_type = std::ptrdiff_t;
        using pointer = Entry*;
        using reference = Entry&;

        Iterator() = default;
        explicit Iterator(value_type* const* at) : at_(at) {}
        // A round read through a list it cannot change.
        template <class Other>
            requires std::is_const_v<Entry> && (!std::is_const_v<Other>)
        Iterator(const Iterator<Other>& other) : at_(other.at_) {}

        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(at_++); }
        Iterator& operator--() {
            --at_;
            return *this;
        }
        Iterator operator--(int) { return Iterator(at_--); }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        template <class>
        friend class Iterator;
        value_type* const* at_ = nullptr;
    };
    using iterator = Iterator<value_type>;
    using const_iterator = Iterator<const value_type>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    PlayList() = default;
    PlayList(const PlayList& other) { copyRounds(other); }
    // Moved command by command into this list's own arena: the other list stays usable.
    PlayList(PlayList&& other) {
        moveRounds(other);
        other.clear();
    }
    // The commands are copied or moved into this list's arena (an arena is never shared).
    PlayList& operator=(const PlayList& other) {
        if (this != &other) {
            clear();
            copyRounds(other);
        }
        return *this;
    }
    PlayList& operator=(PlayList&& other) {
        if (this != &other) {
            clear();
            moveRounds(other);
            other.clear();
        }
        return *this;
    }
    ~PlayList() { destroyRounds(); }

    // The list of `round`, made when absent.
    RoundList& operator[](int64_t round) {
        if (last_ != nullptr && last_->first == round) return last_->second;
        if (last_ == nullptr || last_->first < round) return append(round).second;
        return insertEarlier(round).second;
    }
    // The last round's entry, or nullptr when the list is empty.
    const value_type* last() const { return last_; }
    value_type* last() { return last_; }
    void clear() {
        destroyRounds();
        // The order's room is in the arena, which takes nothing back one by one.
        rounds_ = Order(arena_.get());
        last_ = nullptr;
        arena_->release();  // nothing of the list is left in it
    }

    bool empty() const { return rounds_.empty(); }
    size_t size() const { return rounds_.size(); }
    size_t count(int64_t round) const { return find(round) == end() ? 0 : 1; }
    RoundList& at(int64_t round) { return (*found(round))->second; }
    const RoundList& at(int64_t round) const { return (*found(round))->second; }
    iterator find(int64_t round) { return iterator(findIn(round)); }
    const_iterator find(int64_t round) const { return const_iterator(findIn(round)); }
    iterator upper_bound(int64_t round) { return iterator(after(round)); }
    const_iterator upper_bound(int64_t round) const { return const_iterator(after(round)); }
    iterator begin() { return iterator(rounds_.data()); }
    iterator end() { return iterator(rounds_.data() + rounds_.size()); }
    const_iterator begin() const { return const_iterator(rounds_.data()); }
    const_iterator end() const { return const_iterator(rounds_.data() + rounds_.size()); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

private:
    // The rounds in round order; each is made once in the arena and never moves.
    using Order = std::pmr::vector<value_type*>;

    value_type& make(int64_t round) {
        std::pmr::polymorphic_allocator<value_type> alloc(arena_.get());
        value_type* made = alloc.allocate(1);
        ::new (static_cast<void*>(made)) value_type(round, RoundList(arena_.get()));
        return *made;
    }
    value_type& append(int64_t round) {
        // Room for a battle's rounds at once: a regrowth leaves the old room in the arena.
        if (rounds_.capacity() == 0) rounds_.reserve(kRoundsFirst);
        value_type& made = make(round);
        rounds_.push_back(&made);
        last_ = &made;
        return made;
    }
    // A round before the last: found, or made in its place.
    value_type& insertEarlier(int64_t round) {
        value_type* const* at = from(round);
        if ((*at)->first == round) return **at;
        value_type& made = make(round);
        rounds_.insert(rounds_.begin() + (at - rounds_.data()), &made);
        return made;
    }
    // The first round after `round`, or the end.
    value_type* const* after(int64_t round) const {
        const auto found = std::upper_bound(
            rounds_.begin(), rounds_.end(), round,
            [](int64_t r, const value_type* entry) { return r < entry->first; });
        return rounds_.data() + (found - rounds_.begin());
    }
    // The first round from `round` on, or the end.
    value_type* const* from(int64_t round) const {
        const auto found = std::lower_bound(
            rounds_.begin(), rounds_.end(), round,
            [](const value_type* entry, int64_t r) { return entry->first < r; });
        return rounds_.data() + (found - rounds_.begin());
    }
    value_type* const* findIn(int64_t round) const {
        value_type* const* at = from(round);
        const bool found = at != rounds_.data() + rounds_.size() && (*at)->first == round;
        return found ? at : rounds_.data() + rounds_.size();
    }
    value_type* const* found(int64_t round) const {
        value_type* const* at = findIn(round);
        if (at == rounds_.data() + rounds_.size()) throw std::out_of_range("no such round");
        return at;
    }
    void copyRounds(const PlayList& other) {
        for (const value_type* entry : other.rounds_)
            append(entry->first).second = entry->second;
    }
    void moveRounds(PlayList& other) {
        for (value_type* entry : other.rounds_)
            append(entry->first).second = std::move(entry->second);
    }
    // Each round's commands are ended; their room goes with the arena.
    void destroyRounds() {
        for (value_type* entry : rounds_) entry->~value_type();
    }

    // The first block holds a headless battle's whole list; a list with its presentation takes
    // a few more, each twice the last.
    static constexpr size_t kArenaFirstBlock = 32 * 1024;
    static constexpr size_t kRoundsFirst = 64;

    // Held apart so that its address stays put; declared first, as the rounds draw from it.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> arena_ =
        std::make_unique<std::pmr::monotonic_buffer_resource>(kArenaFirstBlock, arenaBlocks());
    Order rounds_{arena_.get()};
    value_type* last_ = nullptr;  // the entry of the highest round, held in `rounds_`
};

// The play list's part of the battle record.
struct PlayState {
    // A round's list is made by its first push.
    PlayList playList;
    int64_t roundNum = 1;      // the writer's round: every push goes to its list
    int64_t round = 1;         // the reader's round
    int64_t playedAction = 1;  // index, from 1, of the next command to play in `round`
    // The battle clock `bf.time` in seconds. The clock step moves it; it lives here so that every
    // push is stamped with it without the writer reaching into the rest of the battle record.
    double time = 0;
    std::string battlePlayListFile;  // the trace file; used only with `debugBattle` on
    bool debugBattle = false;  // this battle's diagnostics switch (see random::Sequence)
    // Whether presentation commands are stored. A walk that draws nothing may leave them out:
    // only the control kinds (isControlKind) go into the list, the others are counted; the
    // battle's outcome is the same either way, since the rules never read the list back.
    bool storePresentation = true;
    int64_t unstoredCount = 0;
    std::optional<ViewCommand> unstored;  // the last command left out, as pushAction hands it back
};

// The kinds a driver must act on (moves, rounds, the battle's steps and its end); every other
// kind is presentation only. Inline: a walk that stores no presentation asks it at every push.
inline bool isControlKind(Kind kind) {
    // Not nextActionDelay: it only paces a screen, and a driver that draws nothing goes on at
    // once.
    switch (kind) {
        case Kind::getNextAction:
        case Kind::endRound:
        case Kind::syncEvent:
        case Kind::waitAllAction:
        case Kind::waitForSwap:
        case Kind::waitPlayerSkill:
        case Kind::pointRoleAndClick:
        case Kind::selectSwapPos:
        case Kind::showLoseSelect:
        case Kind::waitForOppoFinish:
        case Kind::battleEnd:
        case Kind::missionCompleted:
        case Kind::missionFailed:
            return true;
        default:
            return false;
    }
}

// Empties the list and puts writer, cursor and clock back at the start of a first fight.
void reset(PlayState& bf);

// Appends the command to the list of `bf.roundNum` (made when absent), with `need` 0 when unset
// and `sysTime` the battle clock. Returns the command as pushed.
const ViewCommand& pushAction(PlayState& bf, ViewCommand command);

// Pushes a command of the payload's kind with no `need` of its own.
const ViewCommand& pushCustomAction(PlayState& bf, Payload payload);

// Whether this battle writes the diagnostic trace.
inline bool tracing(const PlayState& bf) {
    return bf.debugBattle && !bf.battlePlayListFile.empty();
}
// The writer's list when its round is not the last made: a round's first push makes it.
RoundList& newWriterList(PlayState& bf);
// The list that pushes go to: that of `bf.roundNum`, made when absent. `push` makes its command
// in place there. The writer's round is nearly always the last made: pushes are the battle's
// busiest call.
inline RoundList& writerList(PlayState& bf) {
    auto* last = bf.playList.last();
    return last != nullptr && last->first == bf.roundNum ? last->second : newWriterList(bf);
}
// Writes the trace line of the command just pushed to `list` (call only when `tracing`).
void tracePush(const PlayState& bf, const RoundList& list);

// Whether a command of `kind` is made: a presentation kind in a walk that stores none is only
// counted. A pusher whose fields cost work (a text, a table row as JSON) asks before building them.
inline bool keeps(PlayState& bf, Kind kind) {
    if (bf.storePresentation || isControlKind(kind)) return true;
    ++bf.unstoredCount;
    return false;
}

// A push that makes its round's list, grows it or writes the trace. Apart from the common push,
// whose registers it would otherwise take: the common one then saves none.
template <class P>
[[gnu::noinline]] void pushMakingRoom(PlayState& bf, P&& payload, double need) {
    RoundList& list = writerList(bf);
    list.emplace_back(std::move(payload), need, bf.time);
    if (tracing(bf)) tracePush(bf, list);
}

// A presentation kind in a walk that stores none is only counted: no command is made for it.
// A stored command is made in place at the end of its round's list, its payload with it. Kept
// out of line: `push` stays small enough to be inlined at every hit's pushers.
template <class P>
[[gnu::noinline]] void pushStored(PlayState& bf, P&& payload, double need) {
    auto* last = bf.playList.last();
    // Nearly always the writer's round is the last made, its list has room and there is no
    // trace (a battle with `debugBattle` off writes none).
    if (last == nullptr || last->first != bf.roundNum || bf.debugBattle ||
        last->second.size() == last->second.capacity()) [[unlikely]]
        return pushMakingRoom(bf, std::move(payload), need);
    RoundList& list = last->second;
    // Said again for the compiler: the list's regrowth is left out of this path.
    if (list.size() == list.capacity()) __builtin_unreachable();
    list.emplace_back(std::move(payload), need, bf.time);
}

template <class P>
void push(PlayState& bf, P payload, std::optional<double> need = std::nullopt) {
    if (!keeps(bf, P::kind)) return;
    pushStored(bf, std::move(payload), need.value_or(0.0));
}

// The whole list as JSON: an array of rounds in round order, each {"round", "list"} with the
// round's commands in their JSON form (golden tests and comparisons of two runs).
Json playListJson(const PlayState& bf);

// Writes one line to the diagnostic trace (only with `debugBattle` on and a trace file named).
void debug(PlayState& bf, const std::string& text);
// The same line made by `text()`, which runs only when there is a trace: the move flags change
// at every wait, and a battle without a trace builds no text for them.
template <class MakeText>
    requires std::is_invocable_r_v<std::string, MakeText&>
void debug(PlayState& bf, MakeText&& text) {
    if (tracing(bf)) debug(bf, std::string(text()));
}

// The list of `round`, or nullptr when it is not made. The writer and the reader are nearly
// always at the last round made, which is asked first: the map is searched only for an earlier
// round.
inline const RoundList* roundList(const PlayState& bf, int64_t round) {
    const auto* last = bf.playList.last();
    if (last == nullptr || last->first < round) return nullptr;
    if (last->first == round) return &last->second;
    const auto found = bf.playList.find(round);
    return found == bf.playList.end() ? nullptr : &found->second;
}

// A round's length in bytes. Its length in commands takes a division (a command is not a power of
// two bytes long), and the walk compares lengths at every command and at every rule step.
inline size_t bytesOf(const RoundList& list) {
    return static_cast<size_t>(reinterpret_cast<const char*>(std::to_address(list.end())) -
                               reinterpret_cast<const char*>(list.data()));
}

// The command at the cursor, or nullptr when the round's list has no more (or is not made yet).
inline const ViewCommand* commandAtCursor(const PlayState& bf) {
    const RoundList* list = roundList(bf, bf.round);
    if (list == nullptr || bf.playedAction < 1) return nullptr;
    const auto index = static_cast<size_t>(bf.playedAction - 1);
    if (index * sizeof(ViewCommand) >= bytesOf(*list)) return nullptr;
    return list->data() + index;
}

// ---- the walk ----

// What a handler answers: go on with the next command, or pause the walk ("stopAction") until
// something restarts it from the cursor.
enum class Answer { goOn, stopAction };
using ActionHandler = std::function<Answer(PlayState& bf, ViewCommand& command)>;
// A handler that does not read its command (a step of the rules, the move to the next round):
// the walk hands it none, so it copies none.
using StepHandler = std::function<Answer(PlayState& bf)>;

// A driver's handlers, one per kind (a later registration replaces the earlier, of either form);
// a kind without a handler is passed over.
struct Driver {
    std::array<ActionHandler, conf::actionKindCount> handlers;
    std::array<StepHandler, conf::actionKindCount> steps;
    // Run for every command once the cursor has moved past it, before its handler (the battle
    // scene clears its input-wait flag and traces the step); the headless walk leaves it empty.
    std::function<void(PlayState& bf, const ViewCommand& command)> beforeCommand;
};
void registerActionHandler(Driver& driver, Kind kind, ActionHandler handler);
void registerStepHandler(Driver& driver, Kind kind, StepHandler handler);

enum class WalkEnd { endOfList, stopAction, failed };

// Walks the list from the cursor: for each command it first raises `playedAction`, so commands
// pushed while the command is handled are read next, runs `beforeCommand`, then calls the kind's
// handler with a copy of the command (the handler's pushes may move the list's storage; a step
// handler gets none, and no copy is made unless `beforeCommand` takes one). It
// stops at the end of the current round's list, at "stopAction", or when a handler fails: the
// failure goes to the error hook, the cursor already points past the failing command, and the
// result is `failed`.
WalkEnd startPlay(PlayState& bf, Driver& driver);

// The driver's duty at `endRound`: the cursor moves to the start of the next round's list.
void moveCursorToNextRound(PlayState& bf);

// What the battle rules rely on a driver to do at the control kinds, for a driver that draws
// nothing (the headless walk does the same duties in place, without a driver); the battle scene
// registers its own animated handlers instead. Every other kind is passed over.
struct ControlHooks {
    std::function<void(PlayState&)> onRenderEnd{};        // getNextAction: the battle's next step
    std::function<void(PlayState&)> sync{};               // syncEvent: the mode's input step
    // waitAllAction, waitForSwap, waitPlayerSkill, pointRoleAndClick, selectSwapPos,
    // showLoseSelect: feed a move and go on, or stop until one comes (the default).
    std::function<Answer(PlayState&, const ViewCommand&)> waitForMove{};
    std::function<void(PlayState&)> loadingEnd{};         // waitForOppoFinish, then stop
    std::function<void(PlayState&)> battleEndCallBack{};  // battleEnd
};
// Registers those duties: endRound moves the cursor, nextActionDelay (stored only with the
// presentation) goes on at once, and the walk stops at missionCompleted and missionFailed, the
// end of the battle's presentation.
void registerControlDuties(Driver& driver, ControlHooks hooks);
// The duty of each kind, for the drivers above and the headless walk alike; `none` for a kind
// that is presentation only.
enum class ControlDuty { none, nextStep, sync, battleEnd, endRound, waitForMove, loadingEnd, stop };
// Inline: the headless walk asks it of every command it plays.
inline ControlDuty controlDutyOf(Kind kind) {
    switch (kind) {
        case Kind::getNextAction:
            return ControlDuty::nextStep;
        case Kind::syncEvent:
            return ControlDuty::sync;
        case Kind::battleEnd:
            return ControlDuty::battleEnd;
        case Kind::endRound:
            return ControlDuty::endRound;
        case Kind::waitAllAction:
        case Kind::waitForSwap:
        case Kind::waitPlayerSkill:
        case Kind::pointRoleAndClick:
        case Kind::selectSwapPos:
        case Kind::showLoseSelect:
            return ControlDuty::waitForMove;
        case Kind::waitForOppoFinish:
            return ControlDuty::loadingEnd;
        case Kind::missionCompleted:
        case Kind::missionFailed:
            return ControlDuty::stop;
        default:
            return ControlDuty::none;
    }
}

// ---- pushers, each with the battle record first and its arguments in the catalogue's order ----
// Arguments left out stay absent from the command. Kinds not listed here (the ones no rule
// pushes) are pushed with `push(bf, cmd::<kind>{...})`.

// flow, rounds and waiting
void getNextAction(PlayState& bf);
void nextActionDelay(PlayState& bf, double second);
void endRound(PlayState& bf);
void roundChange(PlayState& bf, int64_t roundNum);  // the caller passes the rounds finished
void syncEvent(PlayState& bf);
void waitAllAction(PlayState& bf, int64_t teamId);
void waitForSwap(PlayState& bf, int64_t teamId, double second);  // no `second` when 0 or less
void waitPlayerSkill(PlayState& bf);
void waitForOppoFinish(PlayState& bf);
void roundActionStart(PlayState& bf, bool self, int64_t teamId, double second, Text img = {});
void stopRoundTimeCount(PlayState& bf);
void showLoseSelect(PlayState& bf);
void bossComming(PlayState& bf);
void updatePvePrecent(PlayState& bf, int64_t from, int64_t to, int64_t total);
void battleEnd(PlayState& bf);
void missionCompleted(PlayState& bf, Flag effect = {});
void missionFailed(PlayState& bf, Text img = {});
// `time` is the battle clock rounded up to hundredths.
void addLog(PlayState& bf, const std::string& log, Id color = {});
// The same line made by `text()`, which runs only when the walk keeps the log: a headless check
// builds no log text.
// Out of line and cold: the text's building stays out of the hot code of the hits that log.
template <class MakeText>
[[gnu::noinline, gnu::cold]] void addMadeLog(PlayState& bf, MakeText& text, Id color) {
    addLog(bf, std::string(text()), color);
}
template <class MakeText>
    requires std::is_invocable_r_v<std::string, MakeText&>
void addLog(PlayState& bf, MakeText&& text, Id color = {}) {
    if (keeps(bf, cmd::log::kind)) addMadeLog(bf, text, color);
}
void playEffect(PlayState& bf, const std::string& effect);

// fighters, hits and damage
// The pushers that every hit calls are inline (this one and the others so marked below): a walk
// that stores no presentation only counts them, without a call.
inline void runCmd(PlayState& bf, int64_t roleid, int64_t targetid, double start, bool back,
                   double need, Flag skillRun = {}) {
    push(bf,
         cmd::run{.roleid = roleid, .targetid = targetid, .start = start, .back = back,
                  .skillRun = skillRun},
         need);
}
void waitCmd(PlayState& bf, int64_t roleid);  // a `run` that carries only `roleid`
void preAttackCmd(PlayState& bf, int64_t roleid, Num frame, Num animScale, Flag skill = {});
void endAttackCmd(PlayState& bf, int64_t roleid, Num frame, Num animScale);  // frame not stored
void beHurtCmd(PlayState& bf, int64_t roleid, Value hurtAnim, Num start, Num need,
               Value noAnim = {}, Id hurtCnt = {});
// The same with the hurt animation ids as a list, made into the command's value only when the
// command is stored (every hit of an attack pushes one).
inline void beHurtCmd(PlayState& bf, int64_t roleid, const std::vector<int64_t>& hurtAnim,
                      Num start, Num need) {
    if (keeps(bf, cmd::beHurt::kind)) beHurtCmd(bf, roleid, Value(Json(hurtAnim)), start, need);
}
// Returns the command it pushed: the battle scene moves the target's HP bar with it at once.
// Both `start` and `time` carry the later time argument; the earlier one and the value after it
// are not stored.
ViewCommand redeceHpCmd(PlayState& bf, int64_t roleid, Num hp, Num roundHurt, Id attackerId,
                        Num from, Num to, Num unstoredTime, Value unstoredValue, Id factions,
                        Flag notCreateHurt, Num time, Num hit, Value superHit);
void dieCmd(PlayState& bf, int64_t roleid, double start);
void ReviveCmd(PlayState& bf, int64_t roleid, double start, Num total = {});
void dodgeCmd(PlayState& bf, int64_t roleid, double start);  // carries it as `roleId`
void parryCmd(PlayState& bf, int64_t roleid, Num hp, double start);
// The pushers of every hit ask whether their command is kept before they make it: a payload made
// first (as `push` takes it) is written field by field even when a walk stores none.
inline void damageEffect(PlayState& bf, int64_t hurterId, Id attackerId, Id factions, Num hurt,
                         Num endHurt) {
    if (!keeps(bf, cmd::damageEffect::kind)) return;
    pushStored(bf,
               cmd::damageEffect{.hurterId = hurterId, .attackerId = attackerId,
                                 .factions = factions, .hurt = hurt, .endHurt = endHurt},
               0.0);
}
inline void hitEffect(PlayState& bf, int64_t roleId, Num hit) {
    if (!keeps(bf, cmd::hitEffect::kind)) return;
    pushStored(bf, cmd::hitEffect{.roleId = roleId, .hit = hit}, 0.0);
}
inline void hpChangeEffect(PlayState& bf, int64_t roleId, double oldPercent,
                           double newPercent) {
    if (!keeps(bf, cmd::hpChangeEffect::kind)) return;
    pushStored(bf,
               cmd::hpChangeEffect{.roleId = roleId, .oldPercent = oldPercent,
                                   .newPercent = newPercent},
               0.0);
}
void damDesEffect(PlayState& bf, int64_t roleId);
void bloodEffect(PlayState& bf, int64_t teamId);
inline void changeSp(PlayState& bf, int64_t roleid, double sp) {
    push(bf, cmd::changeSp{.roleid = roleid, .sp = sp}, 0.0);
}
void addMp(PlayState& bf, int64_t teamId, Value main, Num nowMp);
inline void actionRoundChange(PlayState& bf, int64_t roleId, int64_t round,
                              Id roundChange = {}) {
    push(bf,
         cmd::actionRoundChange{.roleId = roleId, .round = round, .roundChange = roundChange});
}
void selectTarget(PlayState& bf, int64_t teamId, int64_t roleId);
void lastKillEffect(PlayState& bf);
void VictoryEffect(PlayState& bf);
void loseEffect(PlayState& bf);

// skills
void preSkillCmd(PlayState& bf, int64_t roleid, double start, Num need, Num speed, Id skillres,
                 Text sound = {});
void endSkillCmd(PlayState& bf, int64_t roleid, double start, Num need, Num speed = {});
void skillNameEffect(PlayState& bf, int64_t roleId, Text name);
void skillStartEffect(PlayState& bf, int64_t roleId, Value skill);  // as `roleid`, `skillName`
void onSkillActionEffect(PlayState& bf, int64_t skillId, int64_t roleId);
void skillHurtAnim(PlayState& bf, int64_t roleId, Id animId);
void specialPng(PlayState& bf, int64_t roleId, Text png);
void stopUserSkill(PlayState& bf);
void selectSwapPos(PlayState& bf, int64_t teamId, const std::string& propName, Value tpl);
void endSelectSwapPos(PlayState& bf);
void markOne(PlayState& bf, int64_t roleId, conf::Cell pos);
void hostSkill(PlayState& bf, int64_t teamId);
void startHostSkillShow(PlayState& bf);
inline void playerSkillEnd(PlayState& bf) { push(bf, cmd::playerSkillEnd{}); }

// board, links and super action
// The pushers of every link and burst step are inline, as the hit's are. Those the fighters'
// clock calls (panelVisable, swapTouchStatus, the attack's) stay out of line: inlined there, they
// left its hottest functions larger and slower.
void panelVisable(PlayState& bf, int64_t teamId, bool flag);
void swapTouchStatus(PlayState& bf, int64_t teamId, bool flag);
void updateSwapData(PlayState& bf, Flag noDrop = {});
void swapChangeEffect(PlayState& bf);
void startMoveEffect(PlayState& bf, int64_t teamId, IdList roleList, Flag actionSwap = {});
void startSuperMoveEffect(PlayState& bf, int64_t teamId, IdList roleList = {});
void swapComing(PlayState& bf);
void clearSwapEffect(PlayState& bf);
void cpuSelectEffect(PlayState& bf, std::vector<conf::Cell> list, Flag super, Flag noEnd,
                     Num delay);
void setSwapCnt(PlayState& bf, int64_t teamId, int64_t cnt, int64_t add);
void swapCntManual(PlayState& bf);
void startSuperAction(PlayState& bf, int64_t teamId);
void superTimeCounter(PlayState& bf, int64_t teamId, double second);
inline void afterSuperSwap(PlayState& bf, int64_t cnt) {
    push(bf, cmd::afterSuperSwap{.cnt = cnt});
}
inline void endSuperSwap(PlayState& bf) { push(bf, cmd::endSuperSwap{}); }
inline void updateSuperChainCount(PlayState& bf, int64_t teamId, double count) {
    push(bf, cmd::updateSuperChainCount{.teamId = teamId, .count = count});
}
void setSpBtnStatus(PlayState& bf, bool flag);

// buffs
void addBuff(PlayState& bf, const std::string& flag, int64_t roleid, Value buff, int64_t buffid);
void removeBuff(PlayState& bf, const std::string& flag, int64_t roleid, int64_t buffId);
// `name` (the buff's row, or "resistBuff" / "resistance") is not stored; `buff` stays empty
// because every caller leaves it out.
void buffEffect(PlayState& bf, int64_t roleId, const Value& name, Value buff = {});
void buffRoundChange(PlayState& bf, int64_t roleId, int64_t buffId, int64_t round);

// drops and results
inline void addGoldNoMove(PlayState& bf, int64_t role, Num num) {  // asks first, as the hits'
    if (!keeps(bf, cmd::addGoldNoMove::kind)) return;
    pushStored(bf, cmd::addGoldNoMove{.roleid = role, .num = num}, 0.0);
}
inline void collectGold(PlayState& bf) { push(bf, cmd::collectGold{}); }
void dropItem(PlayState& bf, int64_t roleid, int64_t id);
void collectItem(PlayState& bf);
inline void collectMagicPoint(PlayState& bf, int64_t teamId) {
    push(bf, cmd::collectMagicPoint{.teamId = teamId});
}
void onFinishStarQuest(PlayState& bf, Value type, Num limit, Id now, Id max);

// tutorial and guidance
void guideTips(PlayState& bf, Value info);
void pointAnim(PlayState& bf, int64_t animId);
void pointRoleAndClick(PlayState& bf, int64_t roleId);
void swapAndConnect(PlayState& bf, CellList cellList, Flag noStop = {});
void spMaxManual(PlayState& bf, int64_t role, Value tips = {});
void userTalk(PlayState& bf, int64_t roleId, Text name, Text context);
void leaveScene(PlayState& bf, int64_t id);
void runToScene(PlayState& bf);

// of the kinds no rule pushes, the two whose pushers do more than store their arguments
void collectExp(PlayState& bf);                    // the kind `collectExp`, not `collectGold`
void playLottery(PlayState& bf, Value lottery);    // `start` is the battle clock

}  // namespace battle::view
