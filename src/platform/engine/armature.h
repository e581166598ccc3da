// The engine's skeletal animations. The registry holds the armatures whose files are registered, by
// name ("Anim/N/N.ExportJson" registers N); nothing is read of the description itself: the named
// movements come from res/anim/N.movements.json ([{name, seconds, loop}]), and an armature without
// that file has one movement, "default", of 1 s played once. An Armature node plays one movement at
// a time through its Animation, on the scaled time of the frames, after the actions of the frame;
// its movement listener hears Start, Complete and LoopComplete from that frame update, never from
// inside play. Unregistering is not counted: it forgets the name at once, and the armatures already
// made keep their data and play on.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"

namespace platform::engine {

struct Movement {
    std::string name;
    double seconds = 1;
    bool loop = false;
};

struct ArmatureData {
    std::string name;
    std::string file;  // the description file it was registered from
    std::vector<Movement> movements;
};
using ArmatureDataPtr = std::shared_ptr<const ArmatureData>;

class ArmatureRegistry {
public:
    // Registers the armature of a description file ("…/N.ExportJson"), again if it already is (the
    // armatures made before keep the data they have). False (printed) for a path of another form.
    bool addArmatureFileInfo(const std::string& path);
    // Through the host's background load: registers the file, then calls done, on a later frame.
    void addArmatureFileInfoAsync(const std::string& path, std::function<void()> done);
    void removeArmatureFileInfo(const std::string& path);
    bool isRegistered(std::string_view name) const;
    ArmatureDataPtr data(std::string_view name) const;  // null when not registered
    // The armature name of a description file's path, or "" when the path is of another form.
    static std::string nameOfFile(std::string_view path);
    void reset() { armatures_.clear(); }

private:
    std::map<std::string, ArmatureDataPtr, std::less<>> armatures_;
};

ArmatureRegistry& armatureRegistry();

enum class MovementEventType { Start, Complete, LoopComplete };
const char* movementEventName(MovementEventType type);  // "START", "COMPLETE", "LOOP_COMPLETE"

class Armature;
using ArmaturePtr = std::shared_ptr<Armature>;
using MovementListener =
    std::function<void(Armature& armature, MovementEventType type, const std::string& movement)>;

// Frames of a movement, for gotoAndPause, counted at this rate.
inline constexpr double kArmatureFramesPerSecond = 60;

class Animation {
public:
    // The loop argument: kLoopFromData takes the movement's own, 0 plays once, above 0 loops.
    static constexpr int kLoopFromData = -1;

    explicit Animation(Armature& armature) : armature_(armature) {}
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Starts the movement from its beginning; its time counts from the next frame, when the
    // listener hears Start. A name the armature lacks changes nothing (printed).
    void play(const std::string& name, int loop = kLoopFromData);
    void playWithIndex(int index, int loop = kLoopFromData);
    bool hasMovement(const std::string& name) const;
    int movementCount() const;
    // 2 plays twice as fast; 0 stands still. Negative scales are refused (printed).
    void setSpeedScale(double scale);
    double speedScale() const { return speed_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Puts the current movement at a frame and stands still there until resume.
    void gotoAndPause(int frame);
    // A movement was started, has not completed and is not paused.
    bool isPlaying() const;
    bool isComplete() const { return complete_; }
    // The name of the movement last started, "" before any.
    std::string currentMovementID() const;
    bool loops() const { return loop_; }
    // Seconds into the current movement (of its own time, after the speed scale).
    double elapsed() const { return elapsed_; }
    void setMovementEventCallFunc(MovementListener listener) { listener_ = std::move(listener); }

private:
    friend class Armature;
    friend void updateArmatures(double seconds);
    void start(int index, int loop);
    void update(double seconds);
    // False when the listener started another movement meanwhile.
    bool emit(MovementEventType type);

    Armature& armature_;
    int current_ = -1;
    bool loop_ = false;
    double elapsed_ = 0;
    double speed_ = 1;
    bool paused_ = false;
    bool complete_ = false;
    bool startPending_ = false;
    std::uint64_t startFrame_ = 0;  // the frame in which the movement was started
    std::uint64_t run_ = 0;         // which start of a movement is current
    MovementListener listener_;
};

class Armature : public Node {
public:
    // Null (printed) when the name is not registered. Only armatures made here are animated.
    static ArmaturePtr create(const std::string& name);
    explicit Armature(ArmatureDataPtr data);  // for create (data not null)

    Animation& getAnimation() { return animation_; }
    const Animation& getAnimation() const { return animation_; }
    const ArmatureData& data() const { return *data_; }
    const std::string& armatureName() const { return data_->name; }

    std::string describeExtra() const override;
    // Of the same armature, playing the movement this one plays from its start (only armatures
    // made by create are animated, so the copy is made by it).
    NodePtr copyAlone() const override;

private:
    ArmatureDataPtr data_;
    Animation animation_;
};

// Steps the animation of every armature alive by the frame's scaled seconds (the Director, after
// the actions).
void updateArmatures(double seconds);
// Forgets the armatures alive (the Director's reset).
void forgetArmatures();

}  // namespace platform::engine
