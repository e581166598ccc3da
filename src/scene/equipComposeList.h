// The compose list: a sub-screen listing what the player can compose, a row per product, that
// leads to the composition screen (scene/equipCompose) in its own slot. In equipment mode it lists
// the unlocked equipment recipes; in stone mode (a magic-stone group given) the levels of that
// group. It also owns the two stone rules the composition screens share: the free stone count
// (one piece of a kind a team carries stays reserved) and the shortage test of a recipe.
// Opened by the hub (the city's theater, the compose tab bar) and by the team tab; the stone
// group list opens it in stone mode with an Opener record as its host. Owns, while open, its root
// and tree, the rows, the selected row and the slot.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/engine/node.h"
#include "scene/kit.h"
#include "scene/kit_screen.h"
#include "scene/tool.h"
#include "widget/countedList.h"

namespace scene::equipComposeList {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;

inline constexpr const char* kLayout = "tavo/equip_compose_list";
inline constexpr int kZ = 90;
inline constexpr double kRowHeight = 135;
inline constexpr double kRowCentreX = 306;
inline constexpr std::int64_t kChooseStep = 1205;  // the guide's pointer at equipment 1's row

// A host other than the hub (the stone group list) hands this record as the parent module: how
// it takes its own screen back, what it hears when this one closes and the counts it refreshes.
// A host without it is taken for the hub.
struct Opener {
    std::function<void(SubWidgetModule* module)> createSubWidget;
    std::function<void()> onCloseEquipComposeList;
    std::function<void(std::int64_t num)> updateSelectedNumber;
};

struct Row {
    std::int64_t id = 0;     // the product's template id
    std::int64_t count = 0;  // held
    bool shaded = false;     // some material short
};

struct State {
    NodePtr parent;
    std::any host;
    std::optional<std::int64_t> group;  // stone mode: the magic-stone group
    NodePtr this_;
    tool::WidgetDesc widget;
    std::vector<Row> rows;
    std::optional<std::size_t> selected;  // index into rows
    std::shared_ptr<widget::countedList::CountedList> list;
    kit::Slot slot;
};
State& state();
bool isOpen();

SubWidgetModule& subWidget();

// The row of a data table ("equip", "magicStone", "battlePoint", ...), or null.
const common::template_::templateRow* rowIn(const char* table, std::int64_t id);
// Held now: a stone's count in the stone list or a piece's in the bag (teams not deducted), 0
// without an entry.
std::int64_t heldCount(bool stone, std::int64_t id);

// Free stone count: the held count, one less when any team (the two-player one included) carries
// the kind and one is held.
std::int64_t getStoneNumRemoveOnTeam(std::int64_t stoneId);
// True when a material of the product's recipe is short (stones by their free count in stone
// mode, the bag in equipment mode); gold is not tested. A material naming no row counts 0.
bool isMaterialEnough(std::int64_t id, bool stones);
bool isMaterialEnough(std::int64_t id);  // in the open screen's mode

NodePtr create(const NodePtr& parent, const std::any& parentModule = {},
               std::optional<std::int64_t> group = std::nullopt);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
// Opens m in this screen's place (info: its creation argument), or with none brings this one back.
void createSubWidget(SubWidgetModule* m, bool noEffect = false,
                     std::optional<std::int64_t> info = std::nullopt);
// The composition screen's word: the selected product's held count.
void updateSelectedNumber(std::int64_t num);
void createEquipBtn();
void createStoneBtn();
void onBack(const std::string& event);
void onGuide(const std::string& event);
void onOpenFunctionChange();
void setTouchEnabled(bool flag);

// The widget showing row index (from 1), or null when it is not on screen.
platform::engine::ui::WidgetPtr rowWidget(std::int64_t index);

void reset();

// What the three composition screens (this list, scene/equipCompose, scene/equipComposeInfo)
// do alike.
namespace parts {
// The node fades in from 0 or out to 0 over time.
void fade(const platform::engine::ui::WidgetPtr& node, bool in, double time);
// The node comes in from x away (easing out), or leaves by x (easing in) and goes back in place.
void slide(const platform::engine::ui::WidgetPtr& node, double x, bool in, double time);
// The leaving's end: the title bar "top" moves 200 down over 0.3 s, then the root hides and func
// runs.
void dropTitle(kit::Screen& screen, std::function<void()> func);
// A screen's own bits dropped for a reset: its life, its slot, its back action and its root.
void drop(kit::Screen& screen, kit::Slot& slot);
// The sub-screen module of a screen whose create takes the product's or group's id as its third
// argument (creation argument 0; none when missing or of another type).
template <auto create, auto onEnter, auto onExit, auto exit, auto setTouchEnabled>
SubWidgetModule& moduleOf() {
    static SubWidgetModule module;
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>& args) {
            return create(parent, parentModule, kit::argAt<std::int64_t>(args, 0));
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
        module.setTouchEnabled = [](bool flag) { setTouchEnabled(flag); };
    }
    return module;
}
}  // namespace parts

}  // namespace scene::equipComposeList
