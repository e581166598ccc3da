// The wish-skill screen: the four wish-skill slots of one recruited role, where the player opens
// the next slot and raises the level of an opened one with the role's free SP (its intimacy level
// less the SP already spent). It checks the SP first, sends the request and animates the answer;
// while a request is out its slot buttons take no touches, until the answer's event, the role
// handler's failure box for it, or the request record's limit (with its box). Owns its root (on the running scene's root at z 20), the
// slot views, its listeners and timers, its back-key entry and the opener's hooks; the team
// editor, the pre-battle confirmation and the profile card open it with a role record.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::equip_mohunji2 {

namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/equip_mohunji2";
inline constexpr int kZ = 20;
inline constexpr int kMeditationCrystal = 1003;
inline constexpr std::int64_t kRoleSkillClip = 23;           // ROLESKILL_CLIP
inline constexpr std::int64_t kRoleSkillInfoBack = 614;      // SECOND_PVE_ROLESKILLINFO_BACK

// What the screen asks of its opener: its createSubWidget(nil), and the optional close hook.
struct Opener {
    std::function<void()> createSubWidgetNone;
    std::function<void()> onCloseEquipSkill;
};

struct SlotView {
    ui::WidgetPtr image;   // wish_i, with line, name, info and the reroll button btn
    ui::WidgetPtr button;  // btn_i beside it
};

struct State {
    platform::engine::NodePtr this_;
    tool::WidgetDesc widget;
    Json role;  // the record given to create: its slots at opening and the leaving event
    Opener parentModule;
    static constexpr int maxNum = 4;
    std::vector<SlotView> wishImageList;
    double wishScale = 1;
    std::array<double, 4> posList{127, -3, -135, -269};
    std::array<double, 3> speedInit{1, 2, 4};
    double speed = 1;
    backList::backHandler back;
    kit::ScreenLife life;
    kit::Request request;  // the open, upgrade or reroll request out
};
State& state();

platform::engine::NodePtr create(const platform::engine::NodePtr& parent, Opener parentModule,
                                 const Json& roleInfo);
void onEnter();
void onExit(std::function<void()> func = {});
void onBack(const std::string& event);
void exit();

// Slot i (1 to 4) drawn from the live record by its state.
void showWish(int slot);

// The role handler's failure box of an open or upgrade request (and the silent refusal of a
// reroll): the buttons take touches again.
void onRequestFailed();

void reset();

}  // namespace scene::equip_mohunji2
