// What the files of the badge workshop share beside its public operations: the names they read
// the tables and records by, the guide steps their controls push, the view texts, and the
// workshop's own helpers over its slots, cells, grid and request (defined in badgeStreng.cpp).
// The strengthening (badgeStreng_strengthen.cpp), the awakening (badgeStreng_awakening.cpp) and the
// material choice and sources (badgeStreng_materials.cpp) build on them. Only the workshop's own
// files include this.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "scene/badgeList.h"
#include "scene/badgeRecord.h"
#include "scene/badgeStreng.h"
#include "scene/badgeStrengPreview.h"
#include "scene/guide/openFunction.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::badgeStreng::detail {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace badgeData = common::template_::data::badge;
namespace action = platform::engine::action;
namespace of = guide::openFunction;
namespace grid = scene::badgeList;
namespace preview = scene::badgeStrengPreview;
using common::template_::templateRow;
using logic::userdata::data;
using badgeRecord::levelOf;
using badgeRecord::recordOf;
using badgeRecord::templateOf;
using badgeRecord::whole;
using tool::WidgetDesc;

// Where a cell sits in the main badge's holder.
inline constexpr platform::engine::Vec2 kCellInHolder{50, 50};

// Guide steps.
inline constexpr std::int64_t kStrengFinish = 2;
inline constexpr std::int64_t kStrengBeforeDialog = 204;
inline constexpr std::int64_t kStrengStartBtn = 207;
inline constexpr std::int64_t kStrengAfterDialog = 208;
inline constexpr std::int64_t kStrengBackBtn = 209;
inline constexpr std::int64_t kEvolutionFinish = 7;
inline constexpr std::int64_t kEvolutionBeforeDialog = 704;
inline constexpr std::int64_t kEvolutionStartBtn = 705;
inline constexpr std::int64_t kEvolutionAfterGift = 707;
inline constexpr std::int64_t kEvolutionAfterDialog = 706;

struct ViewText {
    const char* title;
    const char* mainHint;
    const char* materialHint;
    const char* word;  // the start checks' word
};
// The texts of view 1 (strengthen), 2 (awaken) or 3 (limit break); others read as the nearest.
const ViewText& textOf(int view);

// The listeners and timers registered while the workshop is open.
kit::ScreenLife& life();
// A widget of the workshop by its path, or null while closed.
ui::WidgetPtr at(std::string_view path);
// A field of the panel of view 1, 2 or 3.
ui::WidgetPtr panelField(int view, const std::string& field);
void setText(const ui::WidgetPtr& widget, const std::string& text);
// The panel's automatic-choice button takes touches and looks bright, or neither.
void setAutoButton(int view, bool enabled);

// The level cap before breaks of a template (its growth curve's), 0 without one.
std::int64_t baseCapOf(const templateRow& row);
bool hasMain();
std::optional<std::int64_t> mainId();
// The ids in the material slots, in placing order.
std::vector<std::int64_t> materialIds();

// The grid shows the view's marks again, around the main badge when withTarget.
void refreshGrid(bool withTarget);
// Paints an owned badge onto a slot cell.
void drawCell(const ui::WidgetPtr& cell, std::int64_t id);
// A new slot cell for an owned badge, armed for the long press and the release.
ui::WidgetPtr makeCell(std::int64_t id);
// Spreads the material cells over their row.
void layoutRow();
// Puts an owned badge into the next slot (the main one first); automatic: no shake when full.
void place(std::int64_t id, bool automatic);
// Takes out the slots whose badge is no longer owned (printed).
void dropVanished();
// The detail page a celebration ends on: the main badge's record (id, template, experience, skill
// level) with the page's own fields added. The workshop and its grid hide under it; closing it
// shows the workshop again and runs afterClose (not when the workshop closed meanwhile).
Json resultPage(const Json& record, std::int64_t id, Json extra);
void openResultPage(Json page, std::function<void()> afterClose);
// The guided strengthening's main badge and material sit in the first two slots.
bool guidedSetup();

// Sends a request through the workshop's record (awakening: breakThroughBadge, else
// strengthBadge); transmit notes it and calls the server. False, nothing sent, while one waits.
bool sendRequest(bool awakening, const std::function<void()>& transmit);
// How an answer of the kind (awakening or not) stands to the record's request; an answer of the
// other kind is none of the request's (an earlier request's, forgotten when this one was sent).
// readable false: the answer cannot be read, the box says so and the workshop reopens.
kit::Arrival arrivalOf(bool awakening, bool readable);
// An answer the workshop does not play (late, not the slots' badge, or none of its request's):
// the handler has written the records and taken the consumed badges out of the bag, so the slots
// lose them too, the main cell shows its badge as it is now and the grid and preview follow.
// inTime: the workshop reopens.
void showRecordsAsTheyAre(kit::Arrival arrival);

// Where a listed material can be won: the recommended chapter, asked for, or why there is none.
void recommendFor(std::int64_t tid);

}  // namespace scene::badgeStreng::detail
