// The feature-unlock steps: which guided controls are locked (greyed or hidden), pointed at with
// the animated hand, or released, which steps play a guide dialogue or a chain of spotlight frames
// or ask the server for a guide gift, and the completion cascade that finishes a group's steps
// together. Also the step names (EVENT) and template constants (CONF) that guided screens share,
// the catch-up check that completes a group whose goal the player state already shows, and the
// main-team fill of the first gift.
//
// Owns the guide record of each checked control (kept on the control, holding it weakly), the
// running spotlight chain and the cascade's listener of "REFRESH_OPEN_FUNCTION",
// which lives for the run. Guided screens drive it: they check each guided control when they build
// it and again on "OPEN_FUNCTION_CHANGE", and push "CLICK_OPEN_FUNCTION_" + step id when it is
// used. Finished steps are held in the guide finish list of scene/guide/core.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"

namespace guide::openFunction {

using platform::engine::NodePtr;

// A feature step is finished when GUIDE_CONST_VAL + its id is in the guide finish list.
inline constexpr long long GUIDE_CONST_VAL = 10000;
// Every step finished, or the player skipped the guides.
inline constexpr int FINISH_ALL = 9999;
// The tutorial battle has been played.
inline constexpr int GUIDE_BATTLE_FINISH = 1;

// ---- The step names and template constants --------------------------------------------------

// The 118 step names by name. Step 1204 has a row but no name: no screen checks it.
const std::map<std::string, int64_t, std::less<>>& EVENT();
// The id of a step name; nothing for a name the table lacks.
std::optional<int64_t> stepId(std::string_view name);

struct Conf {
    std::set<int64_t> BADGE_STRENG_MAIN{13};
    int64_t BADGE_STRENG_MATERIAL = 1003;
    int64_t BADGE_USE_UP = 13;
    int64_t BADGE_USE_DOWN = 145;
    std::set<int64_t> BADGE_EVOLUTION_MAIN{3};
    std::set<int64_t> BADGE_EVOLUTION_RESULT{39};
    std::set<int64_t> BADGE_EQUIP_BADGE_TEMPLATEID{13, 61};
    std::set<int64_t> PVE_THREEBADGE{145, 147, 149};
    int64_t EQUIP_SYNTHESIS_EQUIP_TEMPLATEID = 1;
    int64_t PRESENT_GIFT = 22;
    // Campaign point (chapter) id to the group step that must be finished before the campaign
    // screen points the hand of step 402 (401) at it.
    std::map<int64_t, int64_t> PVE_QUEST_HAND_DIALOG{{2, 9}, {3, 5}, {5, 13}};
    std::map<int64_t, int64_t> PVE_CHAPTER_HAND_DIALOG{{2, 2}};
};
const Conf& CONF();

// ---- The finish list -------------------------------------------------------------------------

bool isGuideFinished(long long id);

// The player skipped every guide: finishes FINISH_ALL (reported to the server) and pushes
// "OPEN_FUNCTION_CHANGE". Every later check releases its control and finishes all steps.
void skipGuide();

// Finishes every step of the table not yet finished, asking for an unfinished gift step's gift
// first (its negative gift id). Each finish is sent, so a second run sends nothing.
void finishAll();

// ---- The guided controls ---------------------------------------------------------------------

// What the guide keeps on a control it checked; screens read it. Held on the control itself, and
// it holds the control weakly, so neither keeps the other alive past its screen.
struct guideRecord {
    platform::engine::NodeWeak control;
    // True once the step is open or finished, false while a gated step is locked (and before any
    // check); a screen that gates the control acts only when it is true.
    bool clickEnabled = false;
    // True while the control carries a hand or is served by a guide overlay; a further check of
    // an open step returns at once while it is set.
    bool hasHandEffect = false;
    // The hand's pieces while drawn: the pointing and pressing hands, the two rings.
    platform::engine::NodeWeak open_hand1, open_hand2, open_sprite, open_sprite2;
    // True while a spotlight step keeps the control hidden.
    bool openFunctionVis = false;
    // The guide overlay raised for the control, while it is up.
    platform::engine::NodeWeak touch;
    // Takes the overlay (when up) and the hand off and clears hasHandEffect.
    std::function<void()> removeHandFunc;
};
// The record of a checked control; null for a control never checked.
guideRecord* guideOf(const platform::engine::Node& control);

// The control's own touch handler, called with "releaseUp" by the guide overlay.
using controlHandler = std::function<void(const std::string& event)>;

struct checkOptions {
    double fx = 0;  // the hand's target, from the control's anchor
    double fy = 0;
    // Further images greyed and restored together with the control.
    std::vector<NodePtr> needShaderList;
    double rotate = 0;  // above 0 the hand comes from above, rotated
    double handScale = 1;
    // When given, an open step also raises a guide overlay whose tap calls it.
    controlHandler callback;
    // When given (callers pass false), the catch-up check is skipped.
    std::optional<bool> isCheckOff;
};

// Checks step id on the control (none for a step without a control). True: the step is finished,
// or open and armed; false: locked; nothing: every step is finished, the id is missing or has no
// row, the control already carries a hand, or a gift step completed at once.
std::optional<bool> checkAndShowFunction(std::optional<int64_t> id, const NodePtr& obj = nullptr,
                                         const checkOptions& options = {});

// The kinds of step without a control (checkAndShowFunction picks one by the step's row).
bool checkDialogue(int64_t id);
bool checkClip(int64_t id);
std::optional<bool> checkGift(int64_t id);
bool checkOther(int64_t id);

// Shows the spotlight frames of the group one after another, then pushes "CLICK_OPEN_FUNCTION_"
// + id. A chain already running is closed first, without its completion. A frame that is a
// whispered line goes into the room's private messages (scene/chat); while the room scene is not
// open the chain stops there, its step unfinished.
void showClipGuide(int64_t clipId, int64_t id);

// The unlock condition of a step: limitType 1-8 against limitNum, read from the player state. No
// player record, a fact that does not read, or another type: it does not hold.
bool isShow(int64_t limitType, int64_t limitNum);

// ---- The catalogue ---------------------------------------------------------------------------

// Completes the group steps whose goal the player state already shows (presents given, a role
// recruited, a badge strengthened, crystals or a badge of the use-up template, the composed
// equipment), each through its own check.
void checkOffNetwork();

// Puts the owned gift badges of the first campaign battle behind the kept badges of the main team
// and sends the team when fewer than four of its slots held a badge. A missing main team, or one
// whose badge list is not four slots, sends nothing (printed).
void autoSetTeam();

// Arms the completion cascade (every entry above does it first).
void load();

void reset();

}  // namespace guide::openFunction
