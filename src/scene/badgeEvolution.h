// The older badge evolution screen, a sub-screen kept beside the workshop's awakening view: the
// player chooses one badge in the embedded grid, the screen claims the material badges its growth
// line lists (as the workshop does), previews grade, charm, level and stats, and sends the
// evolution; the answer plays a merge of the material cells into the chosen badge and the
// celebration. No control of the hub opens it (its team hub menu is not built).
//
// Owns, from create to exit: the root and its tree, the chosen badge and its material cells, the
// claimed ids, the request out (scene/kit_request), its listeners and back action.
// The host drives its life; the badge handler calls its answer when it sent the request.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/badgeCell.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::badgeEvolution {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/badge_evolution";
// The embedded grid's height less the screen's: it fills the band below the preview, from the
// screen's foot (186 high at the design height).
inline constexpr double kGridOffset = -664;

// The chosen badge, or a listed material with the badge claimed for it (0 when none).
using Slot = badgeCell::Placed;

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    std::vector<Slot> list;  // the chosen badge first, then one cell per listed material
    std::vector<std::int64_t> claims;
    bool touchFlag = true;   // closed from the request to its answer (or the record's limit)
    std::int64_t chosenTid = 0;  // the template the answer's celebration shows
};
State& state();
bool isOpen();
::scene::sceneManager::SubWidgetModule& subWidget();

// The grade letter of a quality: 1 to 8 give "F", "E", "D", "C", "B", "A", "S", "SS"; "" else.
std::string gradeLetter(std::int64_t quality);

// The preview of a chosen badge's record: grades and charms of its template and the next one,
// its maximum level and 1, and its stats now and with one awakening more.
struct Preview {
    std::string qualityOld, qualityNew, lvOld, lvNew = "1";
    std::string atkOld, atkNew, defOld, defNew, phyOld, phyNew;
    std::int64_t charmOld = 0, charmNew = 0;
};
std::optional<Preview> previewOf(const Json& record);

NodePtr create(const NodePtr& parent, const std::any& parentModule);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void onBack(const std::string& event);

// The grid's taps: choose a badge; a tap on the chosen (greyed) badge clears the choice.
void badgetClick(std::int64_t id);
void badgeDisabledClick(std::int64_t id);
// Empties the choice, its cells, claims and marks (the grid refreshed unless told not to).
void clearSelection(bool refreshGrid = true);

void onEvolution(const std::string& event);
void onGuide(const std::string& event);
// The answer to the evolution this screen sent, applied by the handler already (next template,
// experience 0, the claimed badges taken out): the merge and the celebration.
void onBreakThroughBadgeSucceed(const Json& answer = Json());
// The refusal's handler: the gate opens again.
void setTouchEnabled(bool enabled);

void reset();

}  // namespace scene::badgeEvolution
