// The badge picker: a full-height sub-screen of badge cells, five a row, that a host opens
// through its own createSubWidget in one of three modes, taken from the host and `parentFrom`:
// 1 a team slot (the team editor, team confirmation and co-op lobby: pick a badge, or take the
// slot's badge down), 2 equipment (open the equipment choice for a badge), 3 the overview (open the
// detail page; the capacity purchase cell last). The chosen badge goes back as
// "BADGE_CHOOSE_CLIKE". Owns the three fields callers set before opening (reset by `exit`), the
// mode and, while open, its root, list and scroll list.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/badgeGrid.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::badgeChoose {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/badge_choose";
inline constexpr const char* kTeamMask = "text/sz.png";
inline constexpr const char* kEquipMask = "text/zb.png";

// One cell of the list: the take-down entry (badge id 0), a badge, or the purchase cell.
struct Entry {
    enum Kind { takeDown, badge, purchase } kind = badge;
    std::int64_t id = 0;
};

struct State {
    // Set by callers before opening; `exit` puts them back.
    std::string parentFrom;               // "equip": mode 2 for a host outside mode 1
    bool canDown = false;                 // mode 1: the take-down cell first
    std::vector<std::int64_t> exceptList;  // mode 1: the host's team (0 for an empty slot)

    int chooseType = 3;  // written by create, kept after exit
    std::any host;       // the host module as handed to create
    badgeGrid::Grid grid;  // the listed badge ids in display order, the root, the scroll list
    bool equipOpen = false;
};
State& state();
bool isOpen();
// The sort choice in force (1-7): the badge grids' own, kept for the run.
std::int64_t sortType();

// The mode a host gets: 1 for the team editor, team confirmation and co-op lobby (by module
// identity: their sub-screen modules, or the editor's name while it is a stand-in); else 2 with
// `parentFrom` "equip"; else 3.
int modeFor(const std::any& host, const std::string& parentFrom);
// The listed badges in display order: type 1 (every type in mode 3), team badges first, larger key
// first, keyless after keyed, newest first among them. A badge without a template row is left out
// (printed).
std::vector<std::int64_t> selection(int mode);
// The cells in order: the take-down cell (mode 1 with canDown), the badges, the purchase cell
// (mode 3).
std::vector<Entry> cells();
// Whether a badge wears equipment in slot 1 or 2.
bool wearsEquipment(const Json& record);

// Builds the picker on parent for the host (hidden until onEnter).
NodePtr create(const NodePtr& parent, const std::any& host);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
// A tap on a cell, and a long press, as the scroll list reports them.
void onTap(const Entry& entry);
void onLongPress(const Entry& entry);
// Back: the host closes the picker (no badge event).
void onBack();
// The purchase cell's button: the spending dialog for more places.
void onBuy();
// The detail page's contract.
Json getBadgeInfoByIndex(std::int64_t index);
void onCloseBadgeInfo();
// The equipment choice closed: the list is built again so that the marks are current.
void onCloseEquipChoose();

::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::badgeChoose
