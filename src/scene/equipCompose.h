// The composition screen of one product, a piece of equipment or a level of a magic stone: the
// product with the count held, the recipe's materials with the counts needed and held, the gold
// cost, and the make button that asks the server (`compressEquip`, `compressStone`) after a
// confirmation. The server takes the materials and the gold; the screen redraws from its answer
// and celebrates a composed piece of equipment. Each material row opens the material sources
// (scene/equipComposeInfo) in its slot. Opened by the compose list (scene/equipComposeList) in its
// slot, with an Opener record as the host. Owns, while open, its root and tree, the material rows,
// the flags of the last display and the slot.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::equipCompose {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr const char* kLayout = "tavo/equip_compose";
inline constexpr int kZ = 90;
inline constexpr double kRowHeight = 70;
inline constexpr double kRowX = 22;
inline constexpr std::int64_t kMakeStep = 1206;  // the guide's pointer at the make button
inline constexpr std::int64_t kFinishStep = 12;  // after the first composed piece

// What the host offers: how it takes its own screen back, the product's held count each time it
// is shown, and the word that this screen has closed.
struct Opener {
    std::function<void(SubWidgetModule* module)> createSubWidget;
    std::function<void(std::int64_t num)> updateSelectedNumber;
    std::function<void()> onCloseEquipCompose;
};

// A material row as drawn.
struct Material {
    std::int64_t id = 0;
    std::string name;
    std::int64_t need = 0;
    std::int64_t have = 0;
};

struct State {
    // Module fields: set by the opener before create.
    bool isEquip = true;
    std::optional<std::int64_t> info;  // the product's template id

    NodePtr parent;
    std::any host;
    NodePtr this_;
    tool::WidgetDesc widget;
    tool::WidgetDesc rowTree;
    std::vector<Material> materials;
    std::vector<NodePtr> rowNodes;
    bool materialNotEnough = false;
    bool goldNotEnouogh = false;
    std::string confirmText;  // "name×n, ..."
    kit::Slot slot;
};
State& state();
bool isOpen();

SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule = {},
               std::optional<std::int64_t> info = std::nullopt);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void createSubWidget(SubWidgetModule* m, bool noEffect = false);
// The card and the materials; with flag in equipment mode the celebration follows.
void showContainer(bool flag = false);
void showBadge();
void showMaterial();
void onMake(const std::string& event);
void onBack(const std::string& event);
void onOpenFunctionChange();
void adaptScreen();
void onGuide(const std::string& event);
void setTouchEnabled(bool flag);

// A clone of rowTemplate as the index-th (from 0) of count rows of the view, kRowHeight apart at
// kRowX from the top; the view's inner area is made to hold count rows. The sources screen's lists
// are laid out the same way.
platform::engine::ui::WidgetPtr addListRow(
    const std::shared_ptr<platform::engine::ui::ScrollView>& view,
    const platform::engine::ui::WidgetPtr& rowTemplate, std::size_t index, std::size_t count);

// The material row widget at index (from 0), or null.
NodePtr materialRow(std::size_t index);

void reset();

}  // namespace scene::equipCompose
