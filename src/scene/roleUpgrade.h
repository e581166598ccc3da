// The role level-up screen: moves experience from the player's experience container into one
// role picked on a carousel of role cards, asking for exactly what the role needs to reach its
// next level (or all the container holds when that is less); when the answer comes, sparks fly
// from the container into the level bar and a level-up banner plays. The upgrade button is held
// until the answer (or the role handler's refusal box); at the last level nothing is sent and the
// bar shows full; with no role the screen shows an empty state with the button off. It returns
// through the host that created it and puts its back action on the back-key stack. Owns its root
// and carousel, the four armatures, the pending grant, its listeners and its back entry; the team
// hubs host it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/armature.h"
#include "platform/engine/widget.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scaleList.h"

namespace scene::roleUpgrade {

namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/role_upgrade";
inline constexpr const char* kNoExp = "亲！神力不足了哦！是否要去打怪赚取神力？";

// What the screen asks of the host that created it: take it back (its createSubWidget(nil)).
struct Host {
    std::function<void()> createSubWidgetNone;
};

// One carousel entry per role, in carousel order.
struct Entry {
    ui::WidgetPtr obj;
    ui::WidgetPtr lv;
    std::int64_t id = 0;
    std::int64_t level = 1;
    std::int64_t into = 0;
    std::int64_t span = 1;
};

struct State {
    platform::engine::NodePtr this_;
    platform::engine::NodePtr parent;
    tool::WidgetDesc widget;
    Host host;
    std::vector<Entry> btnList;
    std::shared_ptr<widget::scaleList::ScaleList> list;
    std::vector<platform::engine::ArmaturePtr> armatures;
    std::optional<std::int64_t> needAddExpRoleId;  // the role of the last request, by its id
    std::int64_t noteExp = 0;                      // and the experience it had then
    kit::Request request;  // addRoleExp out: the button is off until its answer, refusal or limit
    backList::backHandler back;
    kit::ScreenLife life;
};
State& state();

void create(const platform::engine::NodePtr& parent, Host host);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
// The carousel settled: the bar shows the middle card's progress in its level.
void changeSelectedItem();
void onUpgrade(const std::string& event);
void onBack(const std::string& event);
void onGuide(const std::string& event);
// The role handler's refusal box of addRoleExp: the button takes touches again.
void onRequestFailed();

// The module the hubs host (its create reads a Host from parentModule).
sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::roleUpgrade
