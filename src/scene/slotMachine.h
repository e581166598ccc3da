// The slot reel popup: one to five reels of icons spin up, the host sets the result, each reel
// slows down and stops on its result icon with a flash, and when every reel stopped on the same
// icon a lightning plays over them; then the host's completion step runs. Owns its root and tree
// while open, the covers and reels it placed with each reel's spin state, and the lightning's
// armature registration. The workshop is its one host (it opens none today).
#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/armature.h"
#include "platform/json.h"
#include "scene/kit.h"

namespace scene::slotMachine {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

// The five reel places on the slot image, left to right.
inline constexpr double kPlaceX[5] = {-305, -182, -59, 65, 191};
inline constexpr double kPlaceY = -18;
inline constexpr const char* kLightning = "ui_shandian";

// What the host offers: told when the popup closes through closeSlot or onBack.
struct Host {
    std::function<void()> onCloseSlotMachine;
};

struct Reel {
    ui::WidgetPtr layout;              // the copy of the reel layout at its place
    std::vector<ui::WidgetPtr> icons;  // lowest first once started: a result names a place here
    std::vector<double> startY;        // each icon's starting height, beside it in `icons`
    double basePeriod = 0.1;           // seconds of one cycle at rest speed
    // The speed factor in steps of 0.2 (5 is 1, -5 is -1), kept whole so that the ten steps of a
    // stop land on -1 exactly.
    int factorSteps = 5;
    double cycleTime = 0.1;
    std::optional<int> result;  // the icon place to stop on
    int arrived = 0;            // icons that finished the running cycle
    int cycles = 0;             // cycles finished since the start
    int generation = 0;         // bumped when the reel's movements are stopped
    bool stopped = false;       // on its result
};

enum class Phase { closed, opening, spinning, stopping, stopped, closing };

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    Host host;
    int type = 1;
    int column = 1;
    int num = 3;
    std::vector<ui::WidgetPtr> covers;
    std::vector<Reel> reels;  // reel c at c - 1
    double reelHeight = 0;
    double spinDistance = 0;
    double iconHeight = 0;
    bool lightning = false;  // every result equals the one before it
    std::function<void()> callBack;
    std::function<void()> slotCompletedCallBack;
    platform::engine::ArmaturePtr flash;  // the lightning while it plays
    Phase phase = Phase::closed;
};
State& state();
bool isOpen();

// Opens the popup on parent and starts it; answers its root. `type` 2 takes the four-icon reel,
// any other the three-icon one; `column` is clamped to 1-5 and `num` to the icons a reel has
// (both printed when outside). `canRestart` has no effect.
NodePtr create(const NodePtr& parent, Host parentModule, int type, int column, int num,
               bool canRestart, std::function<void()> callBack,
               std::function<void()> slotCompletedCallBack);
// The results, one icon place per reel. A value that names no icon of its reel is refused
// (printed) and that reel spins on.
void setState(const Json& results);
// Every icon stops where it is, at opacity 255 and scale 1.
void stopSlot();
// The exit effect, then the host's onCloseSlotMachine, the close and callback.
void closeSlot(std::function<void()> callback = {});
// On "releaseUp": closeSlot without a callback / the host's start action.
void onBack(const std::string& event);
void onStart(const std::string& event);
// Closes at once and unloads the lightning. Safe twice.
void exit();

void reset();

}  // namespace scene::slotMachine
