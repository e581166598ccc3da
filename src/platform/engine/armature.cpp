/*
 * Turns registered description paths into shared, read-only movement data and steps the nodes that
 * play it. Registering reads the movement list; Armature::create looks that data up, hands it to a
 * new node and enters the node in a list of weak references, which updateArmatures walks to call
 * Animation::update. Movements begin through Animation::start, which only resets state and raises
 * a run number, so events are sent later, from update. A listener may start, pause or drop
 * animations while it is being called, so update checks after Start and LoopComplete whether it
 * may go on.
 */
#include "platform/engine/armature.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/scheduler.h"
#include "platform/host/host.h"
#include "platform/json.h"

namespace platform::engine {
namespace {

constexpr std::string_view kDescriptionSuffix = ".ExportJson";

// Weak references, so being listed never keeps an armature alive; expired entries stay until the
// next updateArmatures removes them.
std::vector<std::weak_ptr<Armature>>& liveArmatures() {
    static std::vector<std::weak_ptr<Armature>> armatures;
    return armatures;
}

std::vector<Movement> defaultMovements() { return {Movement{"default", 1, false}}; }

// The movements of res/anim/<name>.movements.json; the default one when there is no such file, or
// (printed) when it is broken or holds no usable movement.
std::vector<Movement> readMovements(const std::string& name) {
    const std::string file = "anim/" + name + ".movements.json";
    const std::optional<std::string> text = readResource(file);
    if (!text) return defaultMovements();
    std::string error;
    const std::optional<Json> document = readJson(*text, error);
    if (!document || !document->is_array()) {
        writeLine(file + " refused: " + (error.empty() ? std::string("not a list") : error) +
                  "; the armature gets one movement of 1 s");
        return defaultMovements();
    }
    std::vector<Movement> movements;
    for (std::size_t i = 0; i < document->size(); ++i) {
        const Json& entry = (*document)[i];
        // Each test guards the next: a key must exist before it is indexed, and have the right
        // type before get reads it. A length of 0 passes, while negative, infinite and NaN lengths
        // fail. An entry with name "idle", seconds 0 and no loop is valid and plays once.
        const bool valid = entry.is_object() && entry.contains("name") &&
                           entry["name"].is_string() && !entry["name"].get<std::string>().empty() &&
                           entry.contains("seconds") && entry["seconds"].is_number() &&
                           entry["seconds"].get<double>() >= 0 &&
                           std::isfinite(entry["seconds"].get<double>()) &&
                           (!entry.contains("loop") || entry["loop"].is_boolean());
        if (!valid) {
            writeLine(file + ": movement " + std::to_string(i) +
                      " skipped: it needs a name, seconds of 0 or more and a true or false loop");
            continue;
        }
        movements.push_back(Movement{entry["name"].get<std::string>(),
                                     entry["seconds"].get<double>(),
                                     entry.value("loop", false)});
    }
    // Also reached for an empty list. The result therefore holds at least one movement whichever
    // way the function returns.
    if (movements.empty()) {
        writeLine(file + ": no usable movement; the armature gets one movement of 1 s");
        return defaultMovements();
    }
    return movements;
}

}  // namespace

// ---- Registry ------------------------------------------------------------------------------------

ArmatureRegistry& armatureRegistry() {
    static ArmatureRegistry registry;
    return registry;
}

// "Anim/N/N.ExportJson" loses its 11-character suffix, then everything up to the last slash, which
// leaves "N". A bare ".ExportJson" fails the length test; "Anim/.ExportJson" passes it but ends
// with an empty name, refused further down.
std::string ArmatureRegistry::nameOfFile(std::string_view path) {
    if (path.size() <= kDescriptionSuffix.size() || !path.ends_with(kDescriptionSuffix)) return "";
    path.remove_suffix(kDescriptionSuffix.size());
    const std::size_t slash = path.rfind('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // The name also names its movements file.
    if (name.empty() || name == "." || name == ".." || !isSafeRelativePath(name)) return "";
    return name;
}

bool ArmatureRegistry::addArmatureFileInfo(const std::string& path) {
    const std::string name = nameOfFile(path);
    if (name.empty()) {
        writeLine("addArmatureFileInfo refused: \"" + path + "\" is not an armature description");
        return false;
    }
    // The folder is not part of the key: "a/N.ExportJson" and "b/N.ExportJson" share the entry N,
    // and the later registration wins. The entry gets a new object instead of an edit in place,
    // because living armatures may share the old one.
    armatures_[name] = std::make_shared<const ArmatureData>(
        ArmatureData{name, path, readMovements(name)});
    return true;
}

void ArmatureRegistry::addArmatureFileInfoAsync(const std::string& path,
                                                std::function<void()> done) {
    host::C_LoadAnimAsync(path, std::move(done));
}

// Only the derived name counts, so a path in another folder with the same file name removes the
// entry too. A name that is not registered changes nothing.
void ArmatureRegistry::removeArmatureFileInfo(const std::string& path) {
    const std::string name = nameOfFile(path);
    if (!name.empty()) armatures_.erase(name);
}

bool ArmatureRegistry::isRegistered(std::string_view name) const {
    return armatures_.find(name) != armatures_.end();
}

ArmatureDataPtr ArmatureRegistry::data(std::string_view name) const {
    auto found = armatures_.find(name);
    return found == armatures_.end() ? nullptr : found->second;
}

const char* movementEventName(MovementEventType type) {
    switch (type) {
        case MovementEventType::Start: return "START";
        case MovementEventType::Complete: return "COMPLETE";
        case MovementEventType::LoopComplete: return "LOOP_COMPLETE";
    }
    return "START";
}

// ---- Animation -----------------------------------------------------------------------------------

void Animation::play(const std::string& name, int loop) {
    // Names are not checked for duplicates when they are read; the first match wins here, and a
    // later one can be reached only through playWithIndex.
    const std::vector<Movement>& movements = armature_.data().movements;
    for (std::size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == name) {
            start(static_cast<int>(i), loop);
            return;
        }
    }
    writeLine("play: armature " + armature_.armatureName() + " has no movement \"" + name + "\"");
}

void Animation::playWithIndex(int index, int loop) {
    if (index < 0 || index >= movementCount()) {
        writeLine("playWithIndex: armature " + armature_.armatureName() + " has no movement " +
                  std::to_string(index));
        return;
    }
    start(index, loop);
}

// The index must be in range, as it is used unchecked. The speed scale is not reset, so it carries
// over from one movement to the next.
void Animation::start(int index, int loop) {
    const Movement& movement = armature_.data().movements[static_cast<std::size_t>(index)];
    current_ = index;
    // With -1 the movement's own flag decides; 0 gives false and 2 gives true. Any other negative
    // number, such as -2, plays once.
    loop_ = loop == kLoopFromData ? movement.loop : loop > 0;
    elapsed_ = 0;
    paused_ = false;
    complete_ = false;
    startPending_ = true;
    startFrame_ = Director::instance().frameCount();
    // Raised even when the same movement restarts, so emit can notice a restart that leaves
    // current_ unchanged.
    ++run_;
}

bool Animation::hasMovement(const std::string& name) const {
    const std::vector<Movement>& movements = armature_.data().movements;
    return std::any_of(movements.begin(), movements.end(),
                       [&name](const Movement& movement) { return movement.name == name; });
}

int Animation::movementCount() const {
    return static_cast<int>(armature_.data().movements.size());
}

void Animation::setSpeedScale(double scale) {
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        writeLine("setSpeedScale refused: " + std::to_string(scale));
        return;
    }
    speed_ = scale;
}

void Animation::gotoAndPause(int frame) {
    if (current_ < 0) return;
    const Movement& movement = armature_.data().movements[static_cast<std::size_t>(current_)];
    // At 60 frames per second, frame 30 gives 0.5 s. In a movement of 1 s, frame 90 would be 1.5 s
    // and is held at 1; a negative frame becomes 0.
    elapsed_ = std::clamp(std::max(frame, 0) / kArmatureFramesPerSecond, 0.0, movement.seconds);
    paused_ = true;
    // A Start event that was still waiting is dropped, so resume continues this run without one.
    startPending_ = false;
    // Lets a movement that had finished run again after resume, and so complete again.
    complete_ = false;
}

bool Animation::isPlaying() const { return current_ >= 0 && !complete_ && !paused_; }

std::string Animation::currentMovementID() const {
    if (current_ < 0) return "";
    return armature_.data().movements[static_cast<std::size_t>(current_)].name;
}

// The run number is noted before the call. If the listener plays anything, run_ differs afterwards
// and the caller must stop, since current_ and elapsed_ then belong to the new run. A pause does
// not change the number, which is why update tests paused_ separately.
bool Animation::emit(MovementEventType type) {
    if (!listener_) return true;
    const std::uint64_t run = run_;
    const MovementListener listener = listener_;  // it may replace itself
    const std::string name = currentMovementID();
    callGuarded([&] { listener(armature_, type, name); });
    return run == run_;
}

void Animation::update(double seconds) {
    if (current_ < 0 || paused_ || complete_) return;
    // Started during this frame: its time counts from the next one, like an action's.
    if (startFrame_ == Director::instance().frameCount()) return;
    if (startPending_) {
        // Cleared before the call, so Start is sent once per run even if the listener pauses here
        // and the movement is resumed later.
        startPending_ = false;
        if (!emit(MovementEventType::Start) || paused_) return;
    }
    const double length = armature_.data().movements[static_cast<std::size_t>(current_)].seconds;
    elapsed_ += seconds * speed_;
    if (!loop_) {
        // Sums of small steps drift: sixty steps of 1/60 s can land just under 1. The tolerance
        // keeps such a movement from needing an extra frame.
        if (elapsed_ + kTimeTolerance < length) return;
        elapsed_ = length;
        // Set before the event, so the listener already sees isComplete() as true, and a play from
        // inside it, which clears the flag, is not overwritten afterwards.
        complete_ = true;
        emit(MovementEventType::Complete);
        return;
    }
    // Must be handled before the loop below, where subtracting a length of 0 would never bring
    // elapsed_ down.
    if (length <= 0) {
        // A looping movement without length completes a cycle each frame.
        emit(MovementEventType::LoopComplete);
        return;
    }
    // One long frame can finish several cycles, each with its own event. With a length of 0.5, 1.2
    // s elapsed sends two events, leaving 0.7 and then 0.2. If the listener pauses in between, the
    // remaining time stays in elapsed_ for after resume.
    while (elapsed_ + kTimeTolerance >= length) {
        // The tolerance can let a cycle end slightly early, which would make the difference
        // negative; it is held at 0.
        elapsed_ = std::max(elapsed_ - length, 0.0);
        if (!emit(MovementEventType::LoopComplete) || paused_) return;
    }
}

// ---- Armature ------------------------------------------------------------------------------------

ArmaturePtr Armature::create(const std::string& name) {
    ArmatureDataPtr data = armatureRegistry().data(name);
    if (!data) {
        writeLine("Armature::create: armature \"" + name + "\" is not registered");
        return nullptr;
    }
    auto armature = std::make_shared<Armature>(std::move(data));
    armature->setName(name);
    // If a listener creates this during updateArmatures, it is not in the copy being walked, so
    // its first update comes with the next call.
    liveArmatures().push_back(armature);
    return armature;
}

// The animation keeps a reference to this node, so it is tied to this very object; its deleted
// copy operations make the node uncopyable too, and copyAlone builds a new one instead.
Armature::Armature(ArmatureDataPtr data)
    : Node(NodeKind::Armature), data_(std::move(data)), animation_(*this) {
    setAnchorPoint(0.5, 0.5);
}

std::string Armature::describeExtra() const {
    std::string extra = " armature=\"" + data_->name + "\"";
    if (animation_.current_ < 0) return extra;
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", animation_.elapsed_);
    extra += " movement=\"" + animation_.currentMovementID() + "\" at=" + at;
    if (animation_.loop_) extra += " loop";
    if (animation_.paused_) extra += " paused";
    if (animation_.complete_) extra += " complete";
    if (animation_.speed_ != 1) {
        std::snprintf(at, sizeof at, "%.2f", animation_.speed_);
        extra += std::string(" speed=") + at;
    }
    return extra;
}

void updateArmatures(double seconds) {
    std::vector<std::weak_ptr<Armature>>& live = liveArmatures();
    std::erase_if(live, [](const std::weak_ptr<Armature>& armature) { return armature.expired(); });
    // A copy: listeners may make or drop armatures.
    const std::vector<std::weak_ptr<Armature>> current = live;
    for (const std::weak_ptr<Armature>& weak : current) {
        // The locked pointer holds the armature through its whole update, even if a listener drops
        // the last other reference to it.
        if (const ArmaturePtr armature = weak.lock()) armature->getAnimation().update(seconds);
    }
}

// Armatures still held elsewhere stay valid, but updateArmatures no longer steps them.
void forgetArmatures() { liveArmatures().clear(); }

NodePtr Armature::copyAlone() const {
    // The name is looked up in the registry again, so this is null once the armature has been
    // unregistered, and the plain node copy is used.
    const ArmaturePtr copy = create(data_->name);
    if (!copy) return Node::copyAlone();
    copy->copyNodeProperties(*this);
    copy->animation_.speed_ = animation_.speed_;
    // Passes 1 or 0 rather than kLoopFromData, so the copy takes over the loop setting in effect,
    // which play may have set differently from the movement's own.
    if (animation_.current_ >= 0)
        copy->animation_.start(animation_.current_, animation_.loop_ ? 1 : 0);
    // Has to follow start, which clears the paused flag.
    if (animation_.paused_) copy->animation_.pause();
    return copy;
}

}  // namespace platform::engine
