// The play list's writer, walk and trace, and the JSON form of view commands; see view.h.
#include "battle/view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <new>

#include "platform/engine/errorhook.h"
#include "platform/engine/fileutils.h"

namespace battle::view {

// ---- JSON form ----------------------------------------------------------------------------------

Json numberJson(double value) {
    // JSON has no form for infinity or not-a-number, so both become null.
    if (!std::isfinite(value)) return nullptr;
    constexpr double exactLimit = 9007199254740992.0;  // 2^53: every whole double below is exact
    // Whole numbers are written as integers: 3.0 becomes 3, while 3.5 stays a double. The size
    // bound also keeps the cast to int64_t defined, since converting a double outside the
    // integer's range is not.
    if (value == std::floor(value) && std::fabs(value) < exactLimit)
        return static_cast<int64_t>(value);
    return value;
}

namespace {

Json cellJson(const conf::Cell& cell) { return Json{{"row", cell.row}, {"col", cell.col}}; }

}  // namespace

// In all these overloads an unset field writes no key, so a reader can tell an absent value from a
// zero, a false or an empty text.
void FieldWriter::operator()(const char* name, const Id& value) {
    if (value) out_[name] = *value;
}
// Goes through `numberJson`, so a field that is set but not finite still gets its key, with null
// as the value.
void FieldWriter::operator()(const char* name, const Num& value) {
    if (value) out_[name] = numberJson(*value);
}
void FieldWriter::operator()(const char* name, const Flag& value) {
    if (value) out_[name] = *value;
}
void FieldWriter::operator()(const char* name, const Text& value) {
    if (value) out_[name] = *value;
}
void FieldWriter::operator()(const char* name, const Value& value) {
    if (value) out_[name] = *value;
}
void FieldWriter::operator()(const char* name, const IdList& value) {
    if (value) out_[name] = *value;
}
void FieldWriter::operator()(const char* name, const CellList& value) {
    if (!value) return;
    // Started as an array so that a list that is set but empty is written as [] and not as null;
    // only an unset list leaves the key out.
    Json list = Json::array();
    for (const auto& cell : *value) list.push_back(cellJson(cell));
    out_[name] = std::move(list);
}
void FieldWriter::operator()(const char* name, const Pos& value) {
    if (value) out_[name] = cellJson(*value);
}

// The three keys `action`, `need` and `sysTime` are written for every command, with an unset
// `need` as 0. The payload then adds its own fields through the function it carries, so a new kind
// of command needs no change here.
Json toJson(const ViewCommand& c) {
    Json out = Json::object();
    out["action"] = std::string(actionOf(c));
    out["need"] = numberJson(c.need.value_or(0));
    out["sysTime"] = numberJson(c.sysTime);
    FieldWriter writer(out);
    c.payload.writeFields(c.payload.get(), writer);
    return out;
}

// Gives an array of {round, list} objects in the order `playList` is iterated, with each round's
// commands in the order they were pushed.
Json playListJson(const PlayState& bf) {
    Json rounds = Json::array();
    for (const auto& [round, list] : bf.playList) {
        Json commands = Json::array();
        for (const ViewCommand& c : list) commands.push_back(toJson(c));
        rounds.push_back(Json{{"round", round}, {"list", std::move(commands)}});
    }
    return rounds;
}

// ---- the arenas' blocks -------------------------------------------------------------------------

namespace {

// The blocks a thread's lists gave back, until a list of the thread asks for one of the same
// size and alignment (an arena asks for the same sizes in the same order every time).
struct KeptBlock {
    void* at = nullptr;
    // The size and alignment of the original request. They decide whether the block fits a new
    // request, and the matching `operator delete` needs them when the block is freed.
    std::size_t bytes = 0;
    std::size_t alignment = 0;
};
// A headless battle's list takes four blocks; a battle shown on screen, a few more.
constexpr std::size_t kKeptBlocks = 8;
// A larger block (a long battle with its presentation) goes back to the heap.
constexpr std::size_t kKeptBlockBytes = 1024 * 1024;

void freeBlock(void* at, std::size_t bytes, std::size_t alignment) {
    // Must make the same choice as `do_allocate`: memory from the aligned `operator new` may only
    // go back through the aligned `operator delete`.
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete(at, bytes, std::align_val_t(alignment));
    else
        ::operator delete(at, bytes);
}

struct KeptBlocks {
    // The first `count` entries are in use, ordered from the block kept longest to the one kept
    // last. Both taking a block and dropping one preserve that order.
    std::array<KeptBlock, kKeptBlocks> blocks{};
    std::size_t count = 0;
    ~KeptBlocks();
};
// Set once the thread's kept blocks are freed at its end: a list ended after that (one held by
// another thread-local record) frees its blocks at once. Plain, so that it is still readable then.
thread_local bool keptBlocksFreed = false;
// One set per thread, so taking and keeping blocks needs no lock.
thread_local KeptBlocks keptBlocks;

KeptBlocks::~KeptBlocks() {
    for (std::size_t i = 0; i < count; ++i)
        freeBlock(blocks[i].at, blocks[i].bytes, blocks[i].alignment);
    count = 0;
    // From here on `BlockKeeper` must not touch this thread's `keptBlocks`, whose lifetime is
    // over; the flag sends its requests straight to the heap.
    keptBlocksFreed = true;
}

// Holds no state of its own: the blocks live in the calling thread's `keptBlocks`, so one keeper
// can serve all threads. A block given back on another thread than the one that took it is simply
// kept by the thread that gives it back.
class BlockKeeper final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // The flag is read before `keptBlocks` is named, because using a thread-local object after
        // its destructor has run is undefined.
        if (!keptBlocksFreed) {
            KeptBlocks& kept = keptBlocks;
            // Searches from the newest block to the oldest. The test comes before the decrement,
            // so the unsigned index stops at 0 and does not wrap around.
            for (std::size_t i = kept.count; i-- > 0;) {
                // A copy, because the shift below overwrites this slot before the address is
                // returned.
                const KeptBlock block = kept.blocks[i];
                // Only an exact match will do. A larger block would be given back later under the
                // smaller size, and the size recorded for it would then be wrong.
                if (block.bytes != bytes || block.alignment != alignment) continue;
                // Closes the gap without changing the order of age. With four blocks kept and the
                // one at index 1 taken, those at 2 and 3 move to 1 and 2, and the count becomes 3.
                std::move(kept.blocks.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          kept.blocks.begin() + static_cast<std::ptrdiff_t>(kept.count),
                          kept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
                --kept.count;
                return block.at;
            }
        }
        // Nothing kept fits, so the heap serves the request; a failure throws `std::bad_alloc`, as
        // a memory resource is expected to do.
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return ::operator new(bytes, std::align_val_t(alignment));
        return ::operator new(bytes);
    }
    // With no room left, the block kept longest goes: the blocks of the list that ended last are
    // the ones the next list asks for.
    void do_deallocate(void* at, std::size_t bytes, std::size_t alignment) override {
        // A block of exactly 1 MiB is still kept. With 8 places, a thread holds on to 8 MiB at the
        // most.
        if (keptBlocksFreed || bytes > kKeptBlockBytes) return freeBlock(at, bytes, alignment);
        KeptBlocks& kept = keptBlocks;
        if (kept.count == kept.blocks.size()) {
            // Index 0 is the block kept longest. It is freed before the shift, which overwrites
            // its entry and with it the only record of its address.
            freeBlock(kept.blocks[0].at, kept.blocks[0].bytes, kept.blocks[0].alignment);
            std::move(kept.blocks.begin() + 1, kept.blocks.end(), kept.blocks.begin());
            --kept.count;
        }
        kept.blocks[kept.count++] = KeptBlock{at, bytes, alignment};
    }
    // Memory taken from one resource may be given back to another only when they compare equal.
    // Identity is enough here, as `arenaBlocks` hands out a single keeper.
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

}  // namespace

// The keeper is made on the first call; the language guarantees that a function's static is
// initialised once even when several threads arrive together.
std::pmr::memory_resource* arenaBlocks() {
    // Never destroyed: a list that is itself a static record may end after every other static.
    static BlockKeeper* const keeper = new BlockKeeper;
    return keeper;
}

// ---- writer -------------------------------------------------------------------------------------

namespace {

constexpr size_t kRoundCommands = 48;

void appendTrace(const PlayState& bf, const std::string& line) {
    // Asked here as well as in `pushAction`, because `debug` comes straight here.
    if (!tracing(bf)) return;
    // Never through a link, like every write of the client's own; a file that cannot be opened
    // is passed over.
    platform::engine::appendFile(bf.battlePlayListFile, line + '\n');
}

// The combat log's time: the battle clock rounded up to hundredths. A clock that is already a
// whole number of hundredths (1.23, whose double is a hair above) stays as it is.
double upToHundredths(double t) {
    const double scaled = t * 100.0;
    const double nearest = std::round(scaled);
    // Without this step the rounding error of the multiplication would count as a fraction: 0.07 *
    // 100 gives 7.000000000000001, which `ceil` would lift to 8 and so to 0.08. Within a millionth
    // of a whole number the nearest one is taken, giving 0.07. A clock of 1.234 scales to 123.4
    // and goes up to 1.24.
    if (std::fabs(scaled - nearest) < 1e-6) return nearest / 100.0;
    return std::ceil(scaled) / 100.0;
}

}  // namespace

void reset(PlayState& bf) {
    bf.playList.clear();
    // `roundNum` is the round being written; `round` and `playedAction` are the place being
    // played. All three count from 1, so a fresh list is written and played from the same spot.
    bf.roundNum = 1;
    bf.round = 1;
    bf.playedAction = 1;
    bf.time = 0;
}

// With room for the round's commands at once.
RoundList& newWriterList(PlayState& bf) {
    // Indexing creates the round's list on its first use, so no round has to be opened beforehand.
    RoundList& list = bf.playList[bf.roundNum];
    // A round holds a few dozen commands: room for them at once instead of five regrowths.
    if (list.capacity() == 0) list.reserve(kRoundCommands);
    return list;
}

// The trace line is made only when there is a trace.
void tracePush(const PlayState& bf, const RoundList& list) {
    // Reads the last command, so it must be called after the push and never on an empty list. The
    // size is then the command's place counted from 1: the fifth command of round 2 gives "2,5,"
    // followed by its action name.
    appendTrace(bf, std::to_string(bf.roundNum) + "," + std::to_string(list.size()) + "," +
                        std::string(actionOf(list.back())));
}

// Every stored command passes through here. The clock stamp replaces whatever `sysTime` the caller
// put in, and an unset `need` becomes 0. The returned reference is short-lived: another push can
// move the list's storage or overwrite the unstored slot, so a caller that wants to keep the
// command must copy it.
const ViewCommand& pushAction(PlayState& bf, ViewCommand command) {
    if (!command.need) command.need = 0.0;
    command.sysTime = bf.time;
    // Control commands are stored even when presentation is not, because the walk in `startPlay`
    // is steered by them.
    if (!bf.storePresentation && !isControlKind(kindOf(command))) {
        ++bf.unstoredCount;
        // One slot holds the latest unstored command, so that the caller still gets a reference to
        // something. The next one replaces it, and only the count tells how many there were.
        bf.unstored = std::move(command);
        return *bf.unstored;
    }
    RoundList& list = writerList(bf);
    list.push_back(std::move(command));
    if (tracing(bf)) tracePush(bf, list);
    return list.back();
}

const ViewCommand& pushCustomAction(PlayState& bf, Payload payload) {
    // The empty `need` and the 0 for the time are placeholders that `pushAction` fills in.
    return pushAction(bf, ViewCommand{std::move(payload), std::nullopt, 0});
}

// Writes to the trace file only. The play list is untouched, so such a line has no command behind
// it.
void debug(PlayState& bf, const std::string& text) { appendTrace(bf, text); }

// ---- walk ---------------------------------------------------------------------------------------

void registerActionHandler(Driver& driver, Kind kind, ActionHandler handler) {
    const auto index = static_cast<int>(kind);
    // A kind outside the table is ignored, since it would index past the end of both arrays.
    if (index < 0 || index >= conf::actionKindCount) return;
    driver.handlers[static_cast<size_t>(index)] = std::move(handler);
    // A kind has one handler, the one registered last. `startPlay` looks at the steps first, so a
    // step left in place here would hide the new handler.
    driver.steps[static_cast<size_t>(index)] = nullptr;
}

void registerStepHandler(Driver& driver, Kind kind, StepHandler handler) {
    const auto index = static_cast<int>(kind);
    if (index < 0 || index >= conf::actionKindCount) return;
    driver.steps[static_cast<size_t>(index)] = std::move(handler);
    // Clears the other table for the same reason: the later registration replaces the earlier one,
    // whichever form that had.
    driver.handlers[static_cast<size_t>(index)] = nullptr;
}

namespace {

// Runs a handler guarded in place: the walk wraps no function object per command.
template <class Call>
std::optional<WalkEnd> runGuarded(Call&& call) {
    Answer answer = Answer::goOn;
    // A call the guard reports as failed ends the walk with `failed`, whatever `answer` holds by
    // then. An empty result means the walk goes on.
    if (!platform::engine::callGuardedInPlace([&] { answer = call(); })) return WalkEnd::failed;
    if (answer == Answer::stopAction) return WalkEnd::stopAction;
    return std::nullopt;
}

}  // namespace

// Plays commands from the cursor until the list runs out, a handler asks to stop or a handler
// fails. The position lives in `bf`, not in this function, so a later call carries on where this
// one ended.
WalkEnd startPlay(PlayState& bf, Driver& driver) {
    for (;;) {
        // Looked up anew on every turn: the last handler may have pushed commands or moved the
        // cursor to another round.
        const ViewCommand* atCursor = commandAtCursor(bf);
        if (!atCursor) return WalkEnd::endOfList;
        const auto index = static_cast<size_t>(kindOf(*atCursor));
        // The cursor moves on before the handler runs. After a stop, the next call therefore
        // starts behind the command that stopped. It also lets `moveCursorToNextRound` work from
        // inside a handler: it sets the cursor to 1, and an increment after that would skip the
        // new round's first command.
        ++bf.playedAction;
        const StepHandler& step = driver.steps[index];
        // A step handler does not look at the command, so with no `beforeCommand` hook the copy
        // below can be spared.
        if (step && !driver.beforeCommand) {
            if (const auto end = runGuarded([&] { return step(bf); })) return *end;
            continue;
        }
        // A copy: the handler may push, and a push can move the list's storage.
        ViewCommand command = *atCursor;
        // Runs outside the guard and sees the command before either form of handler. The handler
        // was already chosen by the kind of the stored command, so this hook cannot redirect it.
        if (driver.beforeCommand) driver.beforeCommand(bf, command);
        if (step) {
            if (const auto end = runGuarded([&] { return step(bf); })) return *end;
            continue;
        }
        const auto& handler = driver.handlers[index];
        // A kind nobody registered is passed over; the cursor already stands behind it.
        if (!handler) continue;
        // The handler works on the copy, so what it changes there does not reach the play list.
        if (const auto end = runGuarded([&] { return handler(bf, command); })) return *end;
    }
}

// Moves only the place being played. `roundNum`, the round being written, is not changed.
void moveCursorToNextRound(PlayState& bf) {
    ++bf.round;
    bf.playedAction = 1;
}

// Goes through every kind and gives those with a control duty their handler, replacing what was
// registered before. A driver that wants its own handler for such a kind must register it after
// this call. The handlers hold their own copies of the hooks, as `hooks` ends with this function.
void registerControlDuties(Driver& driver, ControlHooks hooks) {
    // Wraps a hook that takes only the state as a step that goes on. An unset hook makes a step
    // that does nothing, where calling an empty function would throw.
    const auto step = [](std::function<void(PlayState&)> hook) -> StepHandler {
        return [hook = std::move(hook)](PlayState& bf) {
            if (hook) hook(bf);
            return Answer::goOn;
        };
    };
    const ActionHandler wait = [hook = hooks.waitForMove](PlayState& bf, ViewCommand& command) {
        // Unlike the other hooks, an unset one here stops the walk: with nobody to answer the
        // wait, going on would run past the point where a move is due.
        return hook ? hook(bf, command) : Answer::stopAction;
    };
    for (int k = 0; k < conf::actionKindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        // The duty, not the kind itself, decides, so several kinds can share one handler.
        switch (controlDutyOf(kind)) {
            case ControlDuty::nextStep:
                registerStepHandler(driver, kind, step(hooks.onRenderEnd));
                break;
            case ControlDuty::sync:
                registerStepHandler(driver, kind, step(hooks.sync));
                break;
            case ControlDuty::battleEnd:
                registerStepHandler(driver, kind, step(hooks.battleEndCallBack));
                break;
            case ControlDuty::endRound:
                // Needs no hook: the cursor is part of the state, and the walk picks up the first
                // command of the next round on its next turn.
                registerStepHandler(driver, kind, [](PlayState& bf) {
                    moveCursorToNextRound(bf);
                    return Answer::goOn;
                });
                break;
            case ControlDuty::waitForMove:
                registerActionHandler(driver, kind, wait);
                break;
            case ControlDuty::loadingEnd:
                // Stops after the hook in any case, even when the hook is unset; the walk goes on
                // only when `startPlay` is called again.
                registerStepHandler(driver, kind, [hook = hooks.loadingEnd](PlayState& bf) {
                    if (hook) hook(bf);
                    return Answer::stopAction;
                });
                break;
            case ControlDuty::stop:
                registerStepHandler(driver, kind, [](PlayState&) { return Answer::stopAction; });
                break;
            // Kinds without a duty keep whatever handler they have, or none.
            case ControlDuty::none:
                break;
        }
    }
    // Comes after the loop, so it holds for this kind whatever the loop registered. The walk
    // itself does not wait here.
    registerStepHandler(driver, Kind::nextActionDelay, [](PlayState&) { return Answer::goOn; });
}

// ---- pushers ------------------------------------------------------------------------------------

void getNextAction(PlayState& bf) { push(bf, cmd::getNextAction{}); }
// The delay travels as data in the command; under `registerControlDuties` the walk passes over it
// at once.
void nextActionDelay(PlayState& bf, double second) {
    push(bf, cmd::nextActionDelay{.delay = second});
}
// Only writes the command. The cursor moves to the next round when the walk reaches it, not at the
// time of this push.
void endRound(PlayState& bf) { push(bf, cmd::endRound{}); }
void roundChange(PlayState& bf, int64_t roundNum) {
    push(bf, cmd::roundChange{.round = roundNum});
}
void syncEvent(PlayState& bf) { push(bf, cmd::syncEvent{}); }
void waitAllAction(PlayState& bf, int64_t teamId) {
    push(bf, cmd::waitAllAction{.teamId = teamId});
}
void waitForSwap(PlayState& bf, int64_t teamId, double second) {
    cmd::waitForSwap c{.teamId = teamId};
    // Zero or a negative time leaves the field unset, which in the JSON form means no key at all
    // and not a 0.
    if (second > 0) c.second = second;
    push(bf, c);
}
void waitPlayerSkill(PlayState& bf) { push(bf, cmd::waitPlayerSkill{}); }
void waitForOppoFinish(PlayState& bf) { push(bf, cmd::waitForOppoFinish{}); }
void roundActionStart(PlayState& bf, bool self, int64_t teamId, double second, Text img) {
    push(bf, cmd::roundActionStart{
                 .self = self, .teamId = teamId, .second = second, .img = std::move(img)});
}
void stopRoundTimeCount(PlayState& bf) { push(bf, cmd::stopRoundTimeCount{}); }
void showLoseSelect(PlayState& bf) { push(bf, cmd::showLoseSelect{}); }
void bossComming(PlayState& bf) { push(bf, cmd::bossComming{}); }
void updatePvePrecent(PlayState& bf, int64_t from, int64_t to, int64_t total) {
    push(bf, cmd::updatePvePrecent{.from = from, .to = to, .total = total});
}
void battleEnd(PlayState& bf) { push(bf, cmd::battleEnd{}); }
void missionCompleted(PlayState& bf, Flag effect) {
    push(bf, cmd::missionCompleted{.effect = effect});
}
void missionFailed(PlayState& bf, Text img) { push(bf, cmd::missionFailed{.img = std::move(img)}); }
// The pushers that copy a text ask first: a walk that stores no presentation copies none.
void addLog(PlayState& bf, const std::string& log, Id color) {
    if (!keeps(bf, cmd::log::kind)) return;
    // The rounded time is for the log line only; the command's `sysTime` keeps the exact clock.
    push(bf, cmd::log{.log = log, .time = upToHundredths(bf.time), .color = color});
}
void playEffect(PlayState& bf, const std::string& effect) {
    if (!keeps(bf, cmd::playEffect::kind)) return;
    push(bf, cmd::playEffect{.effect = effect});
}

// The command pushed is `run`, despite the function's name.
void waitCmd(PlayState& bf, int64_t roleid) { push(bf, cmd::run{.roleid = roleid}); }
void preAttackCmd(PlayState& bf, int64_t roleid, Num frame, Num animScale, Flag skill) {
    push(bf, cmd::preAttack{.roleid = roleid, .frame = frame, .animScale = animScale,
                            .skill = skill});
}
// `frame` is accepted but not passed on; the command carries only the fighter and the animation
// scale.
void endAttackCmd(PlayState& bf, int64_t roleid, Num /*frame*/, Num animScale) {
    push(bf, cmd::endAttack{.roleid = roleid, .animScale = animScale});
}
// `need` belongs to the command as a whole and not to its payload, so it is handed to `push`
// separately.
void beHurtCmd(PlayState& bf, int64_t roleid, Value hurtAnim, Num start, Num need, Value noAnim,
               Id hurtCnt) {
    push(bf,
         cmd::beHurt{.roleid = roleid, .hurtAnim = std::move(hurtAnim), .start = start,
                     .noAnim = std::move(noAnim), .hurtCnt = hurtCnt},
         need);
}
// `time` fills both the `start` and the `time` field, and the two unstored parameters are not
// used. The command is returned by value because the reference `pushAction` gives does not outlast
// later pushes.
ViewCommand redeceHpCmd(PlayState& bf, int64_t roleid, Num hp, Num roundHurt, Id attackerId,
                        Num from, Num to, Num /*unstoredTime*/, Value /*unstoredValue*/,
                        Id factions, Flag notCreateHurt, Num time, Num hit, Value superHit) {
    // Built and handed back even when presentation is not stored: the caller may read it.
    cmd::redeceHp command{.roleid = roleid, .hp = hp, .roundHurt = roundHurt,
                          .attackerId = attackerId, .from = from, .to = to, .factions = factions,
                          .notCreateHurt = notCreateHurt, .start = time, .time = time, .hit = hit,
                          .superHit = std::move(superHit)};
    return pushAction(bf, ViewCommand{Payload(std::move(command)), std::nullopt, 0});
}
void dieCmd(PlayState& bf, int64_t roleid, double start) {
    push(bf, cmd::die{.roleid = roleid, .start = start});
}
void ReviveCmd(PlayState& bf, int64_t roleid, double start, Num total) {
    push(bf, cmd::revive{.roleid = roleid, .start = start, .total = total});
}
// The payload's field is `roleId` here but `roleid` in `die` and `parry`. The spelling differs
// from struct to struct, so check it when adding a pusher.
void dodgeCmd(PlayState& bf, int64_t roleid, double start) {
    push(bf, cmd::dodge{.roleId = roleid, .start = start});
}
void parryCmd(PlayState& bf, int64_t roleid, Num hp, double start) {
    push(bf, cmd::parry{.roleid = roleid, .start = start, .hp = hp});
}
void damDesEffect(PlayState& bf, int64_t roleId) { push(bf, cmd::damDesEffect{.roleId = roleId}); }
void bloodEffect(PlayState& bf, int64_t teamId) { push(bf, cmd::bloodEffect{.teamId = teamId}); }
void addMp(PlayState& bf, int64_t teamId, Value main, Num nowMp) {
    push(bf, cmd::addMp{.teamId = teamId, .main = std::move(main), .nowMp = nowMp});
}
void selectTarget(PlayState& bf, int64_t teamId, int64_t roleId) {
    push(bf, cmd::selectTarget{.teamId = teamId, .roleId = roleId});
}
void lastKillEffect(PlayState& bf) { push(bf, cmd::lastKillEffect{}); }
void VictoryEffect(PlayState& bf) { push(bf, cmd::VictoryEffect{}); }
void loseEffect(PlayState& bf) { push(bf, cmd::loseEffect{}); }

// `start` is part of the payload, while `need` goes beside it, as in `beHurtCmd`.
void preSkillCmd(PlayState& bf, int64_t roleid, double start, Num need, Num speed, Id skillres,
                 Text sound) {
    push(bf,
         cmd::preSkill{.roleid = roleid, .start = start, .speed = speed, .skillres = skillres,
                       .sound = std::move(sound)},
         need);
}
void endSkillCmd(PlayState& bf, int64_t roleid, double start, Num need, Num speed) {
    push(bf, cmd::endSkill{.roleid = roleid, .start = start, .speed = speed}, need);
}
void skillNameEffect(PlayState& bf, int64_t roleId, Text name) {
    push(bf, cmd::skillNameEffect{.roleId = roleId, .name = std::move(name)});
}
void skillStartEffect(PlayState& bf, int64_t roleId, Value skill) {
    // The skill value goes into the field `skillName`, and the fighter into `roleid`.
    push(bf, cmd::skillStartEffect{.roleid = roleId, .skillName = std::move(skill)});
}
void onSkillActionEffect(PlayState& bf, int64_t skillId, int64_t roleId) {
    push(bf, cmd::onSkillActionEffect{.skillId = skillId, .roleId = roleId});
}
void skillHurtAnim(PlayState& bf, int64_t roleId, Id animId) {
    push(bf, cmd::skillHurtAnim{.roleId = roleId, .animId = animId});
}
void specialPng(PlayState& bf, int64_t roleId, Text png) {
    push(bf, cmd::specialPng{.roleId = roleId, .png = std::move(png)});
}
void stopUserSkill(PlayState& bf) { push(bf, cmd::stopUserSkill{}); }
void selectSwapPos(PlayState& bf, int64_t teamId, const std::string& propName, Value tpl) {
    push(bf, cmd::selectSwapPos{.teamId = teamId, .propName = propName, .tpl = std::move(tpl)});
}
void endSelectSwapPos(PlayState& bf) { push(bf, cmd::endSelectSwapPos{}); }
void markOne(PlayState& bf, int64_t roleId, conf::Cell pos) {
    push(bf, cmd::markOne{.roleId = roleId, .pos = pos});
}
void hostSkill(PlayState& bf, int64_t teamId) { push(bf, cmd::hostSkill{.teamId = teamId}); }
void startHostSkillShow(PlayState& bf) { push(bf, cmd::startHostSkillShow{}); }

void panelVisable(PlayState& bf, int64_t teamId, bool flag) {
    push(bf, cmd::panelVisable{.teamId = teamId, .flag = flag});
}
void swapTouchStatus(PlayState& bf, int64_t teamId, bool flag) {
    push(bf, cmd::swapTouchStatus{.teamId = teamId, .flag = flag});
}
void updateSwapData(PlayState& bf, Flag noDrop) { push(bf, cmd::updateSwapData{.noDrop = noDrop}); }
void swapChangeEffect(PlayState& bf) { push(bf, cmd::swapChangeEffect{}); }
void startMoveEffect(PlayState& bf, int64_t teamId, IdList roleList, Flag actionSwap) {
    push(bf, cmd::startMoveEffect{.teamId = teamId, .roleList = std::move(roleList),
                                  .actionSwap = actionSwap});
}
void startSuperMoveEffect(PlayState& bf, int64_t teamId, IdList roleList) {
    push(bf, cmd::startSuperMoveEffect{.teamId = teamId, .roleList = std::move(roleList)});
}
void swapComing(PlayState& bf) { push(bf, cmd::swapComing{}); }
void clearSwapEffect(PlayState& bf) { push(bf, cmd::clearSwapEffect{}); }
// The list is taken by value and moved into the command, so a caller that is done with its own
// list can move it in and avoid a copy.
void cpuSelectEffect(PlayState& bf, std::vector<conf::Cell> list, Flag super, Flag noEnd,
                     Num delay) {
    push(bf, cmd::cpuSelectEffect{.list = std::move(list), .super = super, .noEnd = noEnd,
                                  .delay = delay});
}
void setSwapCnt(PlayState& bf, int64_t teamId, int64_t cnt, int64_t add) {
    push(bf, cmd::setSwapCnt{.teamId = teamId, .cnt = cnt, .add = add});
}
void swapCntManual(PlayState& bf) { push(bf, cmd::swapCntManual{}); }
void startSuperAction(PlayState& bf, int64_t teamId) {
    push(bf, cmd::startSuperAction{.teamId = teamId});
}
void superTimeCounter(PlayState& bf, int64_t teamId, double second) {
    push(bf, cmd::superTimeCounter{.teamId = teamId, .second = second});
}
void setSpBtnStatus(PlayState& bf, bool flag) { push(bf, cmd::setSpBtnStatus{.flag = flag}); }

void addBuff(PlayState& bf, const std::string& flag, int64_t roleid, Value buff, int64_t buffid) {
    // Asked before `flag` is copied and the payload is built, so a walk that does not keep this
    // kind pays for neither.
    if (!keeps(bf, cmd::addBuff::kind)) return;
    push(bf, cmd::addBuff{.roleid = roleid, .flag = flag, .buff = std::move(buff),
                          .buffId = buffid});
}
void removeBuff(PlayState& bf, const std::string& flag, int64_t roleid, int64_t buffId) {
    if (!keeps(bf, cmd::removeBuff::kind)) return;
    push(bf, cmd::removeBuff{.roleid = roleid, .flag = flag, .buffId = buffId});
}
// The name is ignored; the buff value alone describes the effect.
void buffEffect(PlayState& bf, int64_t roleId, const Value& /*name*/, Value buff) {
    push(bf, cmd::buffEffect{.roleid = roleId, .buff = std::move(buff)});
}
void buffRoundChange(PlayState& bf, int64_t roleId, int64_t buffId, int64_t round) {
    push(bf, cmd::buffRoundChange{.roleId = roleId, .buffId = buffId, .round = round});
}

void dropItem(PlayState& bf, int64_t roleid, int64_t id) {
    push(bf, cmd::dropItem{.roleid = roleid, .id = id});
}
void collectItem(PlayState& bf) { push(bf, cmd::collectItem{}); }
void onFinishStarQuest(PlayState& bf, Value type, Num limit, Id now, Id max) {
    push(bf, cmd::onFinishStarQuest{.type = std::move(type), .limit = limit, .now = now,
                                    .max = max});
}

void guideTips(PlayState& bf, Value info) { push(bf, cmd::guideTips{.info = std::move(info)}); }
void pointAnim(PlayState& bf, int64_t animId) { push(bf, cmd::pointAnim{.animId = animId}); }
void pointRoleAndClick(PlayState& bf, int64_t roleId) {
    push(bf, cmd::pointRoleAndClick{.roleId = roleId});
}
void swapAndConnect(PlayState& bf, CellList cellList, Flag noStop) {
    push(bf, cmd::swapAndConnect{.cellList = std::move(cellList), .noStop = noStop});
}
// `role` is the fighter's id and lands in the field `roleId`.
void spMaxManual(PlayState& bf, int64_t role, Value tips) {
    push(bf, cmd::spMaxManual{.roleId = role, .tips = std::move(tips)});
}
void userTalk(PlayState& bf, int64_t roleId, Text name, Text context) {
    push(bf, cmd::userTalk{.roleId = roleId, .name = std::move(name),
                           .context = std::move(context)});
}
void leaveScene(PlayState& bf, int64_t id) { push(bf, cmd::leaveScene{.id = id}); }
void runToScene(PlayState& bf) { push(bf, cmd::runToScene{}); }

void collectExp(PlayState& bf) { push(bf, cmd::collectExp{}); }
void playLottery(PlayState& bf, Value lottery) {
    // `start` takes the same clock that `pushAction` stamps as `sysTime`, so that the payload
    // carries its starting time itself.
    push(bf, cmd::lottery{.lottery = std::move(lottery), .start = bf.time});
}

}  // namespace battle::view
