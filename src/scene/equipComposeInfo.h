// The material sources: where one material of a recipe can be won, up to three campaign points
// whose monsters drop it and up to three team-dungeon stages that reward it. An open point leads
// to the team confirmation (scene/teamConfirm) for that point, hosted in this screen's slot.
// Opened by the composition screen (scene/equipCompose) from a material row, with an Opener record
// as the host. Owns, while open, its root and tree, the source rows and the slot.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/node.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::equipComposeInfo {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr const char* kLayout = "tavo/equip_compose_info";
inline constexpr int kZ = 90;
inline constexpr double kReturnDelay = 0.3;  // from a closed team confirmation to this screen

// What the host offers: how it takes its own screen back and the word that this one has closed.
struct Opener {
    std::function<void(SubWidgetModule* module)> createSubWidget;
    std::function<void()> onCloseComposeInfo;
};

struct State {
    // Module fields: set by the opener before create.
    bool isEquip = true;
    std::optional<std::int64_t> info;  // the material's template id

    NodePtr parent;
    std::any host;
    NodePtr this_;
    tool::WidgetDesc widget;
    std::vector<NodePtr> pointRows;
    std::vector<NodePtr> stageRows;
    kit::Slot slot;
};
State& state();
bool isOpen();

SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void createSubWidget(SubWidgetModule* m, bool noEffect = false);
void showContainer();
void showBadge();
// Team confirmation's word that it has closed: the hub's top panel goes away again.
void onCloseTeamConfirm();
void onBack(const std::string& event);
void adaptScreen();
void setTouchEnabled(bool flag);

// The stamina a point costs as shown now: halved while a kind-2 bonus of the point runs.
std::int64_t shownLoss(std::int64_t pointId, std::int64_t loss);

void reset();

}  // namespace scene::equipComposeInfo
