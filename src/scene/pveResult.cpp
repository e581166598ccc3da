/*
 * Plays the result of a battle as a chain of stages: gold count, experience bar, role cards,
 * drops, first-clear reward, a wait for a tap, then closing. create() completes and sorts the raw
 * record in State::info, reads it into a Record, loads the layout hidden and arms a delayed start;
 * onEnter() slides the screen in. After that startStage() drives everything: each effect starts
 * the next stage when it ends, and onTap() cuts the running one short. Progress lives in
 * function-local statics that takeDown() clears, and delayed steps are wrapped in whileOpen() so
 * that they cannot act on a later opening. exitFunction() ends the chain by restoring the
 * surrounding panels and choosing the list to go back to.
 */
#include "scene/pveResult.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/data/battlePoint.h"
#include "common/template/gamedata.h"
#include "common/db.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "logic/interface.h"
#include "logic/roomAction.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/chat.h"
#include "scene/effectPanel.h"
#include "scene/kit.h"
#include "scene/main.h"
#include "scene/sceneManager.h"

namespace scene::pveResult {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace countLv = logic::countLv;
namespace points = common::template_::data::battlePoint;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/pve_result";
constexpr double kStartDelay = 0.3;
// Doubles as the start x of the role cards, inside the grid, and as the distance the banner, main
// panel and owner panel are shifted before they slide to their layout place.
constexpr double kSlide = 640;
constexpr double kSlideTime = 0.3;
// Time between two bar steps. A full segment from 0 to 100 has 21 values, the first shown at once,
// so it takes 20 of these intervals.
constexpr double kTick = 0.03;
constexpr double kOwnerStay = 2;
// The x, inside the grid, at which each drop cell starts before it slides left to its place.
constexpr double kCellStartX = 660;
constexpr int kLettersZ = 10000;
constexpr const char* kRewardLayout = "tavo/pve_reward_alert";
constexpr int kRewardZ = 17;
constexpr std::size_t kRewardsPerRow = 4;
constexpr double kRewardRowGap = 8;
constexpr double kRewardPanelWidth = 600;
// Height of the reward panel without its grid; the height of the reward rows is added to it.
constexpr double kRewardPanelBase = 215;
constexpr double kRewardGridWidth = 540;

// Holds the timers and image listeners of the current opening. takeDown() ends it, so work that
// must outlast the screen goes through afterClose() instead.
kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// ---- Reading the record -------------------------------------------------------------------------

// A whole number of 0 or more; anything else reads 0, printed. Absent reads 0 silently.
std::int64_t count(const Json& object, const char* field, const std::string& where) {
    const auto it = object.find(field);
    if (it == object.end() || it->is_null()) return 0;
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) return static_cast<std::int64_t>(it->get<std::uint64_t>());
    if (it->is_number_float()) {
        // A float such as 3.0 is accepted as 3, while 3.5 is refused. The 9e15 limit lies below
        // 2^53, so each whole number up to it is held exactly by a double.
        const double v = it->get<double>();
        if (v >= 0 && v <= 9e15 && std::floor(v) == v) return static_cast<std::int64_t>(v);
    }
    core::print("pveResult: " + where + " " + field + " is not a whole number of 0 or more (" +
                it->dump() + "); it reads 0");
    return 0;
}

// Unlike count(), this lets negative numbers through and reports nothing: absent, null, text or
// fractional values give nullopt, and the caller decides what that means.
std::optional<std::int64_t> wholeId(const Json& object, const char* field) {
    const auto it = object.find(field);
    if (it == object.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>() &&
        std::abs(it->get<double>()) <= 9e15)
        return static_cast<std::int64_t>(it->get<double>());
    return std::nullopt;
}

// The entries of a list field; a field that is there but not a list is printed and reads none.
const Json* listOf(const Json& info, const char* field) {
    // The returned pointer leads into info itself, so it holds only as long as info lives and the
    // field is not replaced.
    const auto it = info.find(field);
    if (it == info.end() || it->is_null()) return nullptr;
    if (it->is_array()) return &*it;
    core::print(std::string("pveResult: ") + field + " is not a list; it reads none");
    return nullptr;
}

// An entry without a usable id is dropped, but one with a bad num is kept with 0, because the id
// alone is enough to show a cell. The idField parameter is there because fragments carry their id
// as "tid" and the other lists as "id".
std::vector<Drop> dropsOf(const Json& info, const char* field, const char* idField) {
    std::vector<Drop> out;
    const Json* list = listOf(info, field);
    if (!list) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        const auto id = entry.is_object() ? wholeId(entry, idField) : std::nullopt;
        if (!id) {
            core::print("pveResult: " + where + " has no whole " + idField + "; it is left out");
            continue;
        }
        out.push_back({*id, count(entry, "num", where)});
    }
    return out;
}

// Only a true boolean or a number other than 0 counts as true. Text such as "1", null, lists and
// objects read as false.
bool truthy(const Json& info, const char* field) {
    const auto it = info.find(field);
    if (it == info.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return false;
}

// ---- The tree -----------------------------------------------------------------------------------

WidgetDesc tree() {
    // The names given here are the path parts that at() looks up later, so "panel/bar/per" works
    // only while this nesting stands. A renamed entry has to be changed here and in each path that
    // uses it.
    WidgetDesc root = WidgetDesc::root();
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("title", WidgetDesc::of("Label"))
        .add("gold", WidgetDesc::of("Label"))
        .add("exp", WidgetDesc::of("Label"))
        .add("level", WidgetDesc::of("LabelAtlas"))
        .add("bar", WidgetDesc::of("LoadingBar").add("per", WidgetDesc::of("Label")))
        .add("item_layout", WidgetDesc::of("Layout")
                                .add("item_title", WidgetDesc::of("ImageView")
                                                       .add("label", WidgetDesc::of("Label")))
                                .add("grid", WidgetDesc::of("Widget")));
    root.add("panel", std::move(panel));
    root.add("clear_img", WidgetDesc::of("ImageView"));
    root.add("owner", WidgetDesc::of("ImageView")
                          .add("head", WidgetDesc::of("ImageView"))
                          .add("charm_img", WidgetDesc::of("ImageView"))
                          .add("charm_num", WidgetDesc::of("Label"))
                          .add("dear_img", WidgetDesc::of("ImageView"))
                          .add("dear_num", WidgetDesc::of("Label")));
    // role_tmp and item_tmp are templates: roleEffect() and nextCell() clone them for each card or
    // cell and make the clone visible.
    root.add("role_tmp", WidgetDesc::of("ImageView")
                             .add("head", WidgetDesc::of("ImageView"))
                             .add("name", WidgetDesc::of("Label"))
                             .add("level", WidgetDesc::of("LabelAtlas"))
                             .add("bar", WidgetDesc::of("LoadingBar"))
                             .add("add", WidgetDesc::of("Label")));
    root.add("item_tmp", WidgetDesc::of("Widget")
                             .add("frame", WidgetDesc::of("ImageView"))
                             .add("pic", WidgetDesc::of("ImageView"))
                             .add("quality", WidgetDesc::of("LabelAtlas"))
                             .add("quality_img", WidgetDesc::of("ImageView"))
                             .add("label", WidgetDesc::of("Label")));
    return root;
}

// Gives null while the screen is closed, which is why the callers test the result before using it.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// A delayed step of this opening: it does nothing once the screen has closed or opened again.
std::function<void()> whileOpen(std::function<void()> fn) {
    // Takes the root that is open at the moment of the call, so it must be called after
    // state().this_ is set; earlier, the weak pointer is empty and fn would never run.
    return [root = std::weak_ptr<platform::engine::Node>(state().this_), fn = std::move(fn)] {
        // The held pointer keeps the root alive while fn runs, even when fn is exitFunction and
        // removes it. Comparing it with this_ matters too, since an old root may still be held
        // elsewhere after a new opening.
        const NodePtr held = root.lock();
        if (held && held == state().this_ && fn) fn();
    };
}

// Decides which surroundings are hidden in onEnter() and shown again on closing, and which way
// exitFunction() returns.
bool inRoomScene() {
    return sceneManager::currentScene() == sceneManager::SceneType::chatScene;
}

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr label = at(path)) label->setText(text);
}

// ---- Initial values -----------------------------------------------------------------------------

std::string titleOf(const Record& record) {
    // A point's title joins the chapter name and the point name, as in "A ----- B". With the
    // chapter row missing, the separator and the point name still appear. A team dungeon shows its
    // map's name, and a record with neither id gets an empty title.
    if (record.isPoint()) {
        const auto* point = gamedata::row("battlePoint", *record.pveId);
        if (!point) {
            core::print("pveResult: point " + std::to_string(*record.pveId) +
                        " has no row; the title stays empty");
            return "";
        }
        const auto* chapter = gamedata::row("battleChapter", point->integer("groupId"));
        const std::string chapterName = chapter ? chapter->text("name") : "";
        if (!chapter)
            core::print("pveResult: chapter " + std::to_string(point->integer("groupId")) +
                        " has no row");
        return chapterName + " ----- " + point->text("name");
    }
    if (record.multiBattleId) {
        if (const auto* map = gamedata::row("multiBattle", *record.multiBattleId))
            return map->text("name");
        core::print("pveResult: dungeon map " + std::to_string(*record.multiBattleId) +
                    " has no row; the title stays empty");
    }
    return "";
}

// Sets the bar and its number together, so that the label travels with the bar's end. The cast is
// needed because at() returns a plain widget and the percentage belongs to LoadingBar.
void showPercent(int percent) {
    if (const ui::WidgetPtr bar = at("panel/bar")) {
        if (auto loading = std::dynamic_pointer_cast<ui::LoadingBar>(bar))
            loading->setPercent(percent);
    }
    if (const ui::WidgetPtr label = at("panel/bar/per")) {
        label->setText(std::to_string(percent) + "%");
        label->setPosition(percentLabelX(percent), label->position().y);
    }
}

void showLevel(std::int64_t level) {
    state().levelShown = level;
    setText("panel/level", std::to_string(level));
}

void initPveResult() {
    State& s = state();
    setText("panel/title", titleOf(s.record));
    setText("panel/gold", "0");
    setText("panel/exp", "0");
    // The stored experience is taken as the total after the battle, so the old level comes from
    // subtracting the gain: with 500 stored and a gain of 30, the bar starts at the level and
    // percentage of 470. A gain larger than the total starts from 0.
    const std::int64_t exp = data().UserInfo.activeExp();
    s.oldLevel = countLv::getActiveLv(std::max<std::int64_t>(0, exp - s.record.activeExp));
    s.newLevel = countLv::getActiveLv(exp);
    showLevel(s.oldLevel.lv);
    showPercent(percentOf(s.oldLevel));
    // The drop area stays hidden until the role cards or the drops need it.
    if (const ui::WidgetPtr area = at("panel/item_layout")) area->setVisible(false);
    if (const ui::WidgetPtr title = at("panel/item_layout/item_title")) title->setVisible(false);
}

// Makes the drop area tall enough for all rows before anything is placed in it. It reads the drop
// count from state().record, so the record must be read first. The area only grows; with few drops
// the layout's own height is kept.
void refreshItemLayoutSize() {
    const ui::WidgetPtr area = at("panel/item_layout");
    if (!area) return;
    const double needed = dropAreaHeight(state().record.dropCount());
    const auto size = area->contentSize();
    const double grow = needed - size.height;
    if (grow > 0) {
        area->setContentSize(size.width, needed);
        // Downwards: the panel's top edge and what stands above the area stay where they are.
        if (const ui::WidgetPtr panel = at("panel")) {
            const auto p = panel->contentSize();
            panel->setContentSize(p.width, p.height + grow);
            const auto place = panel->position();
            // With grow at 100, the panel moves down by 50. The other children move up by 50
            // inside it and so end where they were; the area moves down by 50 more, 100 in all,
            // which its 100 of extra height makes up at the top.
            panel->setPosition(place.x, place.y - grow / 2);
            for (const NodePtr& child : panel->children()) {
                const auto at = child->position();
                child->setPosition(at.x, at.y + (child == area ? -grow / 2 : grow / 2));
            }
        }
    }
    // The cells hang from the area's top edge; the title bar rides above it.
    const double top = area->contentSize().height;
    // Cells are given negative y values by cellPlace() and hang below this point, so the grid has
    // to be put at the area's top edge after the resize.
    if (const ui::WidgetPtr grid = at("panel/item_layout/grid")) grid->setPosition(0, top);
    if (const ui::WidgetPtr title = at("panel/item_layout/item_title"))
        title->setPosition(title->position().x, top + title->contentSize().height / 2);
}

// ---- Stages -------------------------------------------------------------------------------------

void startStage(int stage);

// The running level-bar run of the player bar.
struct BarRun {
    // One entry per level the bar runs through, as built by segments().
    std::vector<Segment> segments;
    std::size_t segment = 0;
    // The percentages still to be shown for the current segment; tick is the index of the next
    // one.
    std::vector<int> ticks;
    std::size_t tick = 0;
    std::optional<platform::engine::TimerHandle> timer;
};
BarRun& barRun() {
    static BarRun r;
    return r;
}

// Works with or without a run in progress. It empties the segment list, so a reference into that
// list must not be used afterwards.
void stopBarRun() {
    BarRun& run = barRun();
    if (run.timer) life().timers.cancel(*run.timer);
    run = BarRun{};
}

// The level-up letters while they play: they stand on the screen's parent, and go with the screen.
std::vector<platform::engine::NodeWeak>& letters() {
    static std::vector<platform::engine::NodeWeak> l;
    return l;
}

// The letters are children of state().parent and not of the screen's root, so removing the root
// would leave them behind. The list is emptied here only; entries of letters that have finished by
// themselves simply fail to lock.
void dropLetters() {
    for (const auto& weak : letters()) {
        if (const NodePtr letter = weak.lock()) {
            letter->stopAllActions();
            letter->removeFromParent();
        }
    }
    letters().clear();
}

void stringEffect() {
    const NodePtr parent = state().parent;
    const ui::WidgetPtr bar = at("panel/bar");
    if (!parent || !bar) return;
    // The bar's centre in the parent's space (the hosts neither scale nor turn it).
    const platform::engine::Rect box = bar->worldBounds();
    const platform::engine::Vec2 origin = parent->worldTransform().apply({0, 0});
    const platform::engine::Vec2 centre{box.x + box.width / 2 - origin.x,
                                        box.y + box.height / 2 - origin.y};
    // Four letters, 40 apart, placed evenly around the bar's centre.
    const double offsets[] = {-60, -20, 20, 60};
    for (int k = 1; k <= 4; ++k) {
        const auto letter = ui::ImageView::create("tvUI/levelup0" + std::to_string(k) + ".png",
                                                  "levelup_" + std::to_string(k));
        letter->setAnchorPoint(0.5, 0.5);
        letter->setScale(0.6);
        letter->setVisible(false);
        letter->setPosition(centre.x + offsets[k - 1], centre.y + 50);
        parent->addChild(letter, kLettersZ);
        letters().push_back(letter);
        // The callbacks below hold the letter weakly: a strong pointer would let the letter's own
        // action keep the letter alive.
        const platform::engine::NodeWeak weak = letter;
        // Letter k appears after 0.1 * k, hops for 0.2 and then waits 0.1 * (4 - k). The sum is
        // 0.6 for each k, so the letters pop up one after another but rise and fade together.
        letter->runAction(action::sequence({
            action::delay(0.1 * k),
            action::callFunc([weak] {
                if (const NodePtr l = weak.lock()) l->setVisible(true);
            }),
            action::moveBy(0.1, {0, 20}),
            action::moveBy(0.1, {0, -20}),
            action::delay(0.1 * (4 - k)),
            action::moveBy(0.3, {0, 100}),
            action::fadeOut(0.3),
            action::callFunc([weak] {
                if (const NodePtr l = weak.lock()) l->removeFromParent();
            }),
        }));
    }
}

// Shows one percentage per call. After the last value of a segment it moves to the next level, and
// after the last segment it ends the run and starts the role stage.
void barTick() {
    BarRun& run = barRun();
    if (run.segment >= run.segments.size()) return;
    showPercent(run.ticks[run.tick]);
    if (++run.tick < run.ticks.size()) return;
    const Segment& done = run.segments[run.segment];
    if (++run.segment >= run.segments.size()) {
        // The end of a segment is never below its start, so it can differ from the real new
        // percentage. The true value is put up last.
        showPercent(percentOf(state().newLevel));
        stopBarRun();
        startStage(kStageRoles);
        return;
    }
    // A level crossed.
    AudioEngine::playEffect("system_04");
    stringEffect();
    // The segment just filled belonged to done.level, so the number becomes the one above it at
    // the moment the bar starts again from the left. The reference is still good here because the
    // list has not been changed.
    showLevel(done.level + 1);
    run.ticks = segmentTicks(run.segments[run.segment].from, run.segments[run.segment].to);
    run.tick = 0;
}

void startBarRun() {
    stopBarRun();
    BarRun& run = barRun();
    run.segments = segments(state().oldLevel, state().newLevel);
    if (run.segments.empty()) {
        startStage(kStageRoles);
        return;
    }
    run.ticks = segmentTicks(run.segments[0].from, run.segments[0].to);
    // The timer is stored before the first tick because that tick may already finish the run.
    // Without a gain in experience there is one segment with one value; barTick() then ends the
    // run at once and must find the timer in order to cancel it.
    run.timer = life().every([](double) { barTick(); }, kTick);
    barTick();
}

// ---- The drop reveal ----------------------------------------------------------------------------

enum class CellKind { badge, fragment, gift, stone, equip };
struct CellSpec {
    CellKind kind;
    std::int64_t id;
    // Shown for fragments and gifts only. Badges are entered with 1, and stone and equipment cells
    // show no number.
    std::int64_t num;
};

// What this opening has said about templates it cannot show.
std::set<std::string>& printed() {
    // Cleared by create(), so a missing template is reported once per opening, however many cells
    // ask for it. The drop cells and the reward popup share this set.
    static std::set<std::string> lines;
    return lines;
}

void printOnce(const std::string& line) {
    if (printed().insert(line).second) core::print(line);
}

// The drop reveal's progress.
struct Reveal {
    std::vector<CellSpec> cells;
    // The number of cells already started, which makes it both the index of the next cell and the
    // 1-based number of the latest.
    std::size_t next = 0;
    // The badges known when the reveal began, plus those met as new during it.
    std::set<std::int64_t> obtained;
};
Reveal& reveal() {
    static Reveal r;
    return r;
}

void showIn(const NodePtr& cell, const char* name, bool shown) {
    if (const ui::WidgetPtr child = tool::findChild(cell, name)) child->setVisible(shown);
}

// Shows the picture as well as loading it. fillCell() and fillReward() hide the parts first, so
// what they do not fill stays invisible.
void pictureIn(const NodePtr& cell, const char* name, const std::string& file) {
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(cell, name))) {
        image->loadTexture(file);
        image->setVisible(true);
    }
}

void textIn(const NodePtr& cell, const char* name, const std::string& text) {
    if (const ui::WidgetPtr label = tool::findChild(cell, name)) {
        label->setText(text);
        label->setVisible(true);
    }
}

// Fills a cell; a template without a row leaves a neutral cell (no frame, no picture).
void fillCell(const NodePtr& cell, const CellSpec& spec) {
    // All parts are hidden first, because the clone starts with whatever the template shows and
    // each kind uses a different selection of them.
    for (const char* part : {"frame", "pic", "quality", "quality_img", "label"})
        showIn(cell, part, false);
    const auto missing = [](const char* table, std::int64_t id) {
        printOnce("pveResult: " + std::string(table) + " has no row " + std::to_string(id) +
                  "; its cell stays empty");
    };
    switch (spec.kind) {
        // A fragment's id is a badge id: both kinds read the badge table and look alike, except
        // that a fragment adds its amount.
        case CellKind::badge:
        case CellKind::fragment: {
            const auto* badge = gamedata::row("badge", spec.id);
            if (!badge) return missing("badge", spec.id);
            pictureIn(cell, "frame", "Image/huanshenkuang" + badge->text("factions") + ".png");
            pictureIn(cell, "pic", "Image/icon_circle_" + badge->text("img") + ".png");
            textIn(cell, "quality", badge->text("quality"));
            showIn(cell, "quality_img", true);
            if (spec.kind == CellKind::fragment)
                textIn(cell, "label", "结晶x" + std::to_string(spec.num));
            return;
        }
        case CellKind::gift: {
            const auto* item = gamedata::row("item", spec.id);
            if (!item) return missing("item", spec.id);
            pictureIn(cell, "pic", "item/icon_item_" + item->text("icon") + ".png");
            textIn(cell, "label", "x" + std::to_string(spec.num));
            return;
        }
        // Both kinds build their picture from the icon column and differ only in the table they
        // read.
        case CellKind::stone:
        case CellKind::equip: {
            const char* table = spec.kind == CellKind::stone ? "magicStone" : "equip";
            const auto* row = gamedata::row(table, spec.id);
            if (!row) return missing(table, spec.id);
            pictureIn(cell, "pic", "item/icon_item_" + row->text("icon") + ".png");
            return;
        }
    }
}

void nextCell();

// A badge seen for the first time: kept in BadgeGot and celebrated; answers whether the
// celebration is up (the next cell waits for it). A template without a row has nothing to
// celebrate and is not kept, so that it still counts as new once its row comes with an update.
bool celebrateNewBadge(std::int64_t id) {
    Reveal& r = reveal();
    if (r.obtained.count(id) || !gamedata::row("badge", id)) return false;
    // Entered before the database write, so the same badge twice in one battle is celebrated at
    // most once, and a failed write is not tried again in this reveal. As the database then lacks
    // the badge, a later opening can still treat it as new.
    r.obtained.insert(id);
    if (!logic::db::exec(logic::db::fDB(), "INSERT INTO BadgeGot(tid) VALUES (?)", {id})) {
        core::print("pveResult: badge " + std::to_string(id) +
                    " could not be kept as obtained; no celebration");
        return false;
    }
    effectPanel::input().badgeTmpId = id;
    // Either the celebration calls nextCell() when it ends, or, when no panel opened, the false
    // answer makes the caller do it. If both did, two cells would slide in at once.
    return effectPanel::create(4, whileOpen(nextCell)) != nullptr;
}

// Reveals one cell and is called again when that cell has arrived, or when its celebration is
// over, so the cells appear strictly one after another. Running out of cells starts the reward
// stage, which also covers a battle without drops.
void nextCell() {
    Reveal& r = reveal();
    if (r.next >= r.cells.size()) {
        startStage(kStageReward);
        return;
    }
    const std::size_t i = ++r.next;
    // Copied, because the callback below carries it beyond this call, when the reveal may already
    // have been replaced.
    const CellSpec spec = r.cells[i - 1];
    const ui::WidgetPtr templ = at("item_tmp");
    const ui::WidgetPtr grid = at("panel/item_layout/grid");
    const ui::WidgetPtr area = at("panel/item_layout");
    if (!templ || !grid || !area) {
        // Without the needed widgets nothing can be shown, but next has already advanced, so this
        // recursion runs through the remaining cells and still reaches the reward stage.
        nextCell();
        return;
    }
    const ui::WidgetPtr cell = templ->clone();
    cell->setName("cell_" + std::to_string(i));
    cell->setVisible(true);
    fillCell(cell, spec);
    const platform::engine::Vec2 place =
        cellPlace(i, area->contentSize().width, templ->contentSize().width);
    // The cell starts in its own row, far to the right, so the move to its place is purely
    // horizontal.
    cell->setPosition(kCellStartX, place.y);
    grid->addChild(cell);
    cell->runAction(action::sequence({
        action::easeOut(action::moveTo(kSlideTime, place), 2),
        action::callFunc(whileOpen([spec] {
            if (spec.kind == CellKind::badge && celebrateNewBadge(spec.id)) return;
            nextCell();
        })),
    }));
}

// Queues the drops in a fixed order: badges, fragments, gifts, stones, equipment. The badges come
// in the order sortItemList() gave them, new ones first.
void itemEffect() {
    if (const ui::WidgetPtr area = at("panel/item_layout")) area->setVisible(true);
    if (const ui::WidgetPtr title = at("panel/item_layout/item_title")) title->setVisible(true);
    setText("panel/item_layout/item_title/label", kDropTitle);
    Reveal& r = reveal();
    r = Reveal{};
    // Read again here rather than kept from create(), so the reveal starts from what the database
    // holds when the drops come up.
    r.obtained = obtainedBadges();
    const Record& rec = state().record;
    for (std::int64_t id : rec.badges) r.cells.push_back({CellKind::badge, id, 1});
    for (const Drop& d : rec.fragments) r.cells.push_back({CellKind::fragment, d.id, d.num});
    for (const Drop& d : rec.gifts) r.cells.push_back({CellKind::gift, d.id, d.num});
    for (const Drop& d : rec.stones) r.cells.push_back({CellKind::stone, d.id, d.num});
    for (const Drop& d : rec.equips) r.cells.push_back({CellKind::equip, d.id, d.num});
    nextCell();
}

// ---- The role cards -----------------------------------------------------------------------------

struct Card {
    ui::WidgetPtr obj;
    // The place inside the grid where the card rests after sliding in. It is also where
    // finishCards() puts it when the slide is cut short.
    platform::engine::Vec2 place;
    countLv::levelResult from, to;
    std::vector<Segment> segments;
    std::size_t segment = 0;
    std::vector<int> ticks;
    std::size_t tick = 0;
    std::optional<platform::engine::TimerHandle> timer;
};
struct Cards {
    std::vector<Card> cards;
    // Set once the first card begins to leave. From then on finishCards() does nothing, so no card
    // is sent off twice.
    bool leaving = false;
};
Cards& cards() {
    static Cards c;
    return c;
}

// Only lv is read from the level; the bar's percentage comes separately, so that cardTick() can
// pass values in between.
void showCardState(Card& card, const countLv::levelResult& level, int percent) {
    if (const ui::WidgetPtr number = tool::findChild(card.obj, "level"))
        number->setText(std::to_string(level.lv));
    if (auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(tool::findChild(card.obj, "bar")))
        bar->setPercent(percent);
}

// Only the last card in the list moves on to the drops; the others are just removed. The callbacks
// know their card by index, so entries stay in the vector until it is cleared as a whole.
void cardGone(std::size_t k) {
    Cards& c = cards();
    if (k < c.cards.size() && c.cards[k].obj) c.cards[k].obj->removeFromParent();
    if (k + 1 != c.cards.size()) return;
    // The last card of the list has gone.
    tool::cleanEventHash(*life().listeners);
    // The list is emptied before the next stage starts, so no card of this stage is left in it
    // when the drops begin.
    c = Cards{};
    startStage(kStageDrops);
}

// After a pause the card slides out to the left, sinking by 18, and reports to cardGone().
void leaveLater(std::size_t k) {
    Card& card = cards().cards[k];
    if (!card.obj) return;
    card.obj->runAction(action::sequence({
        action::delay(1),
        action::easeIn(action::moveTo(kSlideTime, {-600, card.place.y - 18}), 2),
        action::callFunc(whileOpen([k] { cardGone(k); })),
    }));
}

void markLeaving() {
    cards().leaving = true;
}

// The counterpart of barTick() for one card: it shows a value, moves to the next segment when the
// current one is used up, and at the end puts up the real final state and sends the card off. The
// first card to finish also closes the way for finishCards().
void cardTick(std::size_t k) {
    Card& card = cards().cards[k];
    if (card.segment >= card.segments.size()) return;
    const Segment& seg = card.segments[card.segment];
    // The last two numbers only fill the structure; showCardState() reads the level alone.
    showCardState(card, {seg.level, 0, 1}, card.ticks[card.tick]);
    if (++card.tick < card.ticks.size()) return;
    if (++card.segment < card.segments.size()) {
        card.ticks = segmentTicks(card.segments[card.segment].from, card.segments[card.segment].to);
        card.tick = 0;
        return;
    }
    if (card.timer) life().timers.cancel(*card.timer);
    card.timer.reset();
    showCardState(card, card.to, percentOf(card.to));
    if (!cards().leaving) markLeaving();
    leaveLater(k);
}

// Runs when a card has reached its place: first the added intimacy floats up and fades, then the
// bar starts. A card without that label starts its bar at once.
void cardArrived(std::size_t k) {
    Card& card = cards().cards[k];
    const ui::WidgetPtr add = tool::findChild(card.obj, "add");
    const auto runBar = whileOpen([k] {
        Card& c = cards().cards[k];
        c.segments = segments(c.from, c.to);
        // Neither list can be empty: segments() returns at least one entry and segmentTicks() at
        // least the start value, so index 0 exists.
        c.segment = 0;
        c.ticks = segmentTicks(c.segments[0].from, c.segments[0].to);
        c.tick = 0;
        // Stored before the first cardTick(), for the same reason as in startBarRun(): a card
        // whose level does not move finishes in that very call and has to cancel this timer.
        c.timer = life().every([k](double) { cardTick(k); }, kTick);
        cardTick(k);
    });
    if (!add) return runBar();
    add->setText(":" + std::to_string(state().record.dearAdd));
    add->setVisible(true);
    add->runAction(action::sequence({action::moveTo(1, {181, 82}), action::fadeOut(0.3),
                                     action::callFunc(runBar)}));
}

void roleEffect() {
    if (const ui::WidgetPtr area = at("panel/item_layout")) area->setVisible(true);
    if (const ui::WidgetPtr title = at("panel/item_layout/item_title")) title->setVisible(true);
    const ui::WidgetPtr templ = at("role_tmp");
    const ui::WidgetPtr grid = at("panel/item_layout/grid");
    Cards& c = cards();
    c = Cards{};
    if (!templ || !grid) {
        // Without a template or a grid no card could ever report back, so the stage is passed over
        // here to keep the chain going.
        startStage(kStageDrops);
        return;
    }
    const Record& rec = state().record;
    for (std::size_t k = 0; k < rec.roles.size(); ++k) {
        const Role& role = rec.roles[k];
        Card card;
        card.obj = templ->clone();
        card.obj->setName("role_" + std::to_string(k + 1));
        card.obj->setVisible(true);
        // As with the player's experience, the record holds the value after the battle. With dear
        // at 100 and dearAdd at 25, the card runs from the level of 75 to that of 100; less than 0
        // is not assumed.
        card.from = countLv::getDearLv(std::max<std::int64_t>(0, role.dear - rec.dearAdd));
        card.to = countLv::getDearLv(role.dear);
        // Cards stand 290 apart, at x 8, 298, 588 and so on, and hang just below the grid's top
        // edge.
        card.place = {8 + 290 * static_cast<double>(k), -templ->contentSize().height - 5};
        if (const ui::WidgetPtr name = tool::findChild(card.obj, "name")) name->setText(role.name);
        if (auto head =
                std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(card.obj, "head")))
            tool::loadRemoteImage(life().listeners, head, role.charId);
        if (const ui::WidgetPtr add = tool::findChild(card.obj, "add")) add->setVisible(false);
        showCardState(card, card.from, percentOf(card.from));
        card.obj->setPosition(kSlide, card.place.y);
        grid->addChild(card.obj);
        c.cards.push_back(std::move(card));
    }
    // The slides start in a second loop, when the list is complete: the callbacks address cards by
    // index, and cardGone() compares with the list's size to find the last one.
    for (std::size_t k = 0; k < c.cards.size(); ++k) {
        c.cards[k].obj->runAction(action::sequence({
            action::easeOut(action::moveTo(kSlideTime, c.cards[k].place), 2),
            action::callFunc(whileOpen([k] { cardArrived(k); })),
        }));
    }
}

// A tap before any card leaves: every card stands at its place with its new state, and leaves.
void finishCards() {
    Cards& c = cards();
    // Covers a second tap as well as a tap after a card has finished by itself.
    if (c.leaving) return;
    markLeaving();
    for (std::size_t k = 0; k < c.cards.size(); ++k) {
        Card& card = c.cards[k];
        if (card.timer) life().timers.cancel(*card.timer);
        card.timer.reset();
        // With no segments left, cardTick() returns at its first check should it still be called
        // for this card.
        card.segments.clear();
        // This also drops a pending cardArrived(), and stopping the label's actions below drops a
        // pending bar start. Otherwise the animation would begin again on a card that is already
        // leaving.
        card.obj->stopAllActions();
        card.obj->setPosition(card.place);
        if (const ui::WidgetPtr add = tool::findChild(card.obj, "add")) {
            add->stopAllActions();
            add->setVisible(false);
        }
        showCardState(card, card.to, percentOf(card.to));
        leaveLater(k);
    }
}

// ---- The first-clear reward ---------------------------------------------------------------------

struct RewardPanel {
    // Hangs on the running scene's root and not on the result screen's, so takeDown() has to
    // remove it separately.
    NodePtr root;
    WidgetDesc widget;
};
RewardPanel& rewardPanel() {
    static RewardPanel p;
    return p;
}

void exitAlertPanel() {
    RewardPanel& p = rewardPanel();
    if (p.root) p.root->removeFromParent();
    tool::cleanWidgetRef(p.widget);
    p = RewardPanel{};
}

// Confirming the popup does not close the screen. It only moves on to the waiting stage, where the
// next tap starts the closing. The stage is checked so that a late press cannot pull a later stage
// back.
void onResultOk() {
    exitAlertPanel();
    if (isOpen() && state().stage == kStageReward) state().stage = kStageWait;
}

ui::WidgetPtr inPanel(std::string_view path) {
    if (!rewardPanel().root) return nullptr;
    return kit::need(rewardPanel().widget, path);
}

void fillReward(const NodePtr& cell, const points::rewardEntry& entry) {
    for (const char* part : {"pic", "quality", "label"}) showIn(cell, part, false);
    const auto frame = std::dynamic_pointer_cast<ui::ImageView>(cell);
    // The cell itself is the frame image, so it is made transparent instead of hidden; hiding it
    // would take its picture and label with it.
    if (frame) frame->setOpacity(0);  // the badge frame shows for badges only
    const auto missing = [](const char* table, std::int64_t id) {
        printOnce("pveResult: " + std::string(table) + " has no row " + std::to_string(id) +
                  "; its reward cell stays empty");
    };
    // The meaning of value depends on the code: for gold and crystal it is the amount, for the
    // other kinds the id of a template row.
    switch (entry.code) {
        case points::rewardGold:
            pictureIn(cell, "pic", "tvUI/gold.png");
            textIn(cell, "label", "x" + std::to_string(entry.value));
            return;
        case points::rewardCrystal:
            pictureIn(cell, "pic", "tvUI/jew_gift2.png");
            textIn(cell, "label", "x" + std::to_string(entry.value));
            return;
        case points::rewardBadge: {
            const auto* badge = gamedata::row("badge", entry.value);
            if (!badge) return missing("badge", entry.value);
            if (frame) {
                frame->loadTexture("Image/huanshenkuang" + badge->text("factions") + ".png");
                frame->setOpacity(255);
            }
            pictureIn(cell, "pic", "Image/icon_circle_" + badge->text("img") + ".png");
            textIn(cell, "quality", badge->text("quality"));
            textIn(cell, "label", "x1");
            return;
        }
        case points::rewardItem:
        case points::rewardMagicStone:
        case points::rewardEquip: {
            const char* table = entry.code == points::rewardItem        ? "item"
                                : entry.code == points::rewardMagicStone ? "magicStone"
                                                                         : "equip";
            const auto* row = gamedata::row(table, entry.value);
            if (!row) return missing(table, entry.value);
            pictureIn(cell, "pic", "item/icon_item_" + row->text("icon") + ".png");
            // An item is labelled x1 whatever its entry says; stones and equipment show the
            // entry's count.
            textIn(cell, "label",
                   "x" + std::to_string(entry.code == points::rewardItem ? 1 : entry.count));
            return;
        }
        default:
            return;
    }
}

// The first-clear reward of a first clear, when the point has one: answers whether it opened.
bool createResultPanel() {
    // Answers false in each case without a popup, and startStage() then goes straight to waiting
    // for the tap. Only a reward text that does not decode is reported; a missing one is normal.
    const Record& rec = state().record;
    if (!rec.isPoint() || !rec.first) return false;
    const auto* point = gamedata::row("battlePoint", *rec.pveId);
    if (!point || point->text("reward").empty()) return false;
    std::string why;
    const auto rewards = points::decodeStageRewardList(point->text("reward"), &why);
    if (!rewards || rewards->empty()) {
        if (!rewards)
            core::print("pveResult: battlePoint " + std::to_string(*rec.pveId) +
                        " reward does not decode (" + why + "); no reward popup");
        return false;
    }
    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) return false;
    exitAlertPanel();
    RewardPanel& p = rewardPanel();
    p.widget = WidgetDesc::root().noSizeChange();
    p.widget.add("layout", WidgetDesc::of("Layout"))
        .add("bg", WidgetDesc::of("Layout")
                       .add("title", WidgetDesc::of("Label"))
                       .add("list", WidgetDesc::of("Layout"))
                       .add("ok_btn", WidgetDesc::of("Button").func(kit::onRelease(onResultOk)))
                       .add("cell_tmp", WidgetDesc::of("ImageView")
                                            .add("pic", WidgetDesc::of("ImageView"))
                                            .add("quality", WidgetDesc::of("LabelAtlas"))
                                            .add("label", WidgetDesc::of("Label"))));
    p.root = tool::loadWidget(kRewardLayout, p.widget);
    p.root->setName("pveRewardAlert");
    sceneRoot->addChild(p.root, kRewardZ);
    if (const ui::WidgetPtr cover = inPanel("layout")) cover->setTouchEnabled(true);

    const ui::WidgetPtr bg = inPanel("bg");
    const ui::WidgetPtr list = inPanel("bg/list");
    const ui::WidgetPtr templ = inPanel("bg/cell_tmp");
    if (bg && list && templ) {
        const std::size_t n = rewards->size();
        // Rounds up: 4 rewards fill one row, 5 need two. An empty list was turned away above, so
        // there is at least one row and the gap count cannot become negative.
        const std::size_t rows = (n + kRewardsPerRow - 1) / kRewardsPerRow;
        const double w = templ->contentSize().width;
        const double h = templ->contentSize().height;
        const double gridHeight =
            h * static_cast<double>(rows) + kRewardRowGap * (static_cast<double>(rows) - 1);
        bg->setContentSize(kRewardPanelWidth, kRewardPanelBase + gridHeight);
        list->setContentSize(kRewardGridWidth, gridHeight);
        // The free width is shared equally between the columns and both edges. With cells 100 wide
        // this gives (540 - 400) / 5 = 28, so the second column starts at 2 * 28 + 100 = 156.
        const double gap = (kRewardGridWidth - kRewardsPerRow * w) / (kRewardsPerRow + 1);
        if (const ui::WidgetPtr title = inPanel("bg/title"))
            title->setPosition(title->position().x, kRewardPanelBase + gridHeight - 33);
        for (std::size_t k = 1; k <= n; ++k) {
            const std::size_t column = (k - 1) % kRewardsPerRow + 1;
            const std::size_t row = (k + kRewardsPerRow - 1) / kRewardsPerRow;
            const ui::WidgetPtr cell = templ->clone();
            cell->setName("reward_" + std::to_string(k));
            cell->setVisible(true);
            fillReward(cell, (*rewards)[k - 1]);
            const double x =
                static_cast<double>(column) * gap + static_cast<double>(column - 1) * w;
            // Measured from the bottom of the list. With two rows of height 100 the grid is 208
            // high; the first row stands at 108 and the second at 0.
            cell->setPosition(x, gridHeight - static_cast<double>(row) * h -
                                     static_cast<double>(row - 1) * kRewardRowGap);
            list->addChild(cell);
        }
        // The entrance: the panel unfolds upright.
        bg->setScale(1, 0);
        // The height goes from nothing to 1.1 and settles at 1, which gives a slight bounce.
        bg->runAction(action::sequence({action::easeOut(action::scaleTo(0.1, 1, 1.1), 2),
                                        action::scaleTo(0.05, 1, 1)}));
    }
    return true;
}

// The one place that moves the screen from stage to stage. A closed screen is ignored, so a late
// call cannot bring an effect back.
void startStage(int stage) {
    State& s = state();
    if (!isOpen()) return;
    // Set before the effect starts, because an effect with nothing to show calls startStage()
    // again from inside this call. Writing the stage afterwards would overwrite the later one.
    s.stage = stage;
    switch (stage) {
        case kStageGold:
            if (const ui::WidgetPtr gold = at("panel/gold")) {
                // The count's end leads on to the experience stage; without the label there is no
                // count to wait for, so the step is taken directly.
                tool::numEffectWithObj(gold, 0, s.record.gold, tool::kNumLabel, 0,
                                       whileOpen([] { startStage(kStageExp); }));
            } else {
                startStage(kStageExp);
            }
            return;
        case kStageExp:
            if (const ui::WidgetPtr exp = at("panel/exp"))
                tool::numEffectWithObj(exp, 0, s.record.activeExp, tool::kNumLabel, 0);
            // The number and the bar run side by side, but only the bar's run starts the next
            // stage.
            startBarRun();
            return;
        case kStageRoles:
            if (s.record.roles.empty()) {
                startStage(kStageDrops);
            } else {
                roleEffect();
            }
            return;
        case kStageDrops:
            itemEffect();
            return;
        case kStageReward:
            if (!createResultPanel()) s.stage = kStageWait;
            return;
        default:
            return;
    }
}

// ---- Closing ------------------------------------------------------------------------------------

void exitFunction();

// The room owner's panel is due: a point result of another's room with intimacy to show.
std::int64_t ownerDear() {
    // Zero stands for each case in which the panel is left out, including a point without a row
    // and a negative dear_exp.
    const Record& r = state().record;
    if (!r.isPoint() || r.roomId <= 0) return 0;
    if (data().UserInfo.id() == r.roomId) return 0;
    if (!data().currentRoom) return 0;
    const auto* point = gamedata::row("battlePoint", *r.pveId);
    return point ? std::max<std::int64_t>(0, point->integer("dear_exp")) : 0;
}

void albumCheck() {
    if (inRoomScene()) chat::afterPveAlbumCheck();
}

// First step of the closing. With nothing to show it goes straight to exitFunction(); otherwise
// the owner's panel slides in from the left, stays, and leaves to the right before the screen
// closes.
void anchorEffect() {
    State& s = state();
    const std::int64_t dear = ownerDear();
    const ui::WidgetPtr panel = at("owner");
    if (dear <= 0 || !panel) {
        exitFunction();
        return;
    }
    if (const auto head = std::dynamic_pointer_cast<ui::ImageView>(at("owner/head")))
        tool::loadRemoteImage(life().listeners, head, s.record.roomId);
    for (const char* hidden : {"owner/charm_img", "owner/charm_num"}) {
        if (const ui::WidgetPtr w = at(hidden)) w->setVisible(false);
    }
    setText("owner/dear_num", ":" + std::to_string(dear));
    const auto place = panel->position();
    panel->setPosition(place.x - kSlide, place.y);
    panel->setVisible(true);
    // True from here until the stay is over. Only in that time does a tap cut the panel short.
    s.ownerShowing = true;
    panel->runAction(action::sequence({
        action::easeIn(action::moveTo(kSlideTime, place), 2),
        action::delay(kOwnerStay),
        action::callFunc(whileOpen([] {
            state().ownerShowing = false;
            albumCheck();
        })),
        action::easeOut(action::moveBy(kSlideTime, {800, 0}), 2),
        action::callFunc(whileOpen(exitFunction)),
    }));
}

void quickAnchorEffect() {
    State& s = state();
    // Once the panel is sliding out, the tap is ignored: the album check has been made and the
    // running sequence will call exitFunction() by itself.
    if (!s.ownerShowing) return;
    s.ownerShowing = false;
    if (const ui::WidgetPtr panel = at("owner")) {
        // Drops the rest of the sequence, so the album check and exitFunction() run once, from the
        // calls below.
        panel->stopAllActions();
        panel->setVisible(false);
    }
    albumCheck();
    exitFunction();
}

// A step on the next frame, after the screen has gone (its own timers are gone with it).
platform::engine::TimerGroup& afterClose() {
    // Kept apart from life(), whose timers end in takeDown(). takeDown() does not touch this
    // group; reset() cancels it.
    static platform::engine::TimerGroup timers;
    return timers;
}

void nextFrameAfterClose(std::function<void()> fn) { afterClose().once(std::move(fn), 0); }

// Everything the screen has up goes: its timers, the bar run, the cards, the reward popup, the
// letters, its root and its bound widgets.
void takeDown() {
    State& s = state();
    life().exit();
    stopBarRun();
    exitAlertPanel();
    dropLetters();
    cards() = Cards{};
    reveal() = Reveal{};
    if (s.this_) s.this_->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    // From here on isOpen() is false, at() returns null and steps wrapped by whileOpen() do
    // nothing. The record, the raw info and the parent stay in the state until the next create()
    // or reset().
    s.this_ = nullptr;
    s.ownerShowing = false;
    subWidget().this_ = nullptr;
}

void exitFunction() {
    State& s = state();
    const bool room = inRoomScene();
    // Brings back exactly what onEnter() hid for the same kind of scene.
    if (room) {
        chat::showBottom();
    } else {
        main::showTopPanel();
        main::showBottomPanel();
        main::showAnnouncePanel();
    }
    // The way back is worked out from this copy, whatever takeDown() and the screens opened below
    // do to the shared state.
    const Record record = s.record;
    takeDown();

    if (!record.isPoint()) {
        // A record with neither a point nor a dungeon map has nowhere to go back to, so closing
        // the screen is all that happens.
        if (!record.multiBattleId) return;
        chat::onExitPve();
        if (const auto& room = data().currentRoom) {
            logic::roomAction::gameAction(room->id, Json{{"action", "checkAlreadyInRoom"}});
        }
        return;
    }
    const auto* point = gamedata::row("battlePoint", *record.pveId);
    const std::int64_t chapterId = point ? point->integer("groupId") : 0;
    const auto* chapter = point ? gamedata::row("battleChapter", chapterId) : nullptr;
    const bool mainLine = chapter && chapter->integer("type") == 1;
    // Both lists read their chapter and flag from shared fields, so these are filled before a list
    // is opened. The flags are cleared on both sides first, and then only the list being opened
    // gets the new value.
    battleChapter::fields().groupId = chapterId;
    battleChapter::fields().chapterId = chapterId;
    battleChapter::fields().newQuestStart = false;
    battlequest::state().newQuestStart = false;
    // Set only for a first clear with result 1 in a chapter of type 1. A replay or a point of
    // another chapter type leaves it false.
    const bool flag = record.first && record.result == 1 && mainLine;
    // A point without a row (or without a chapter) has no list to return to: the chapter list.
    const bool toPointList = point && chapter && (!mainLine || !checkGroupPassed(*record.pveId));
    if (room) {
        if (toPointList) {
            chat::enterPve();
            // The point list is placed on the chapter list's module, so the chapter list is opened
            // first and the point list follows on the next frame.
            nextFrameAfterClose([flag] {
                battleChapter::fields().newQuestStart = flag;
                battlequest::createSubWidget(&battleChapter::subWidget(), true);
            });
        } else {
            battlequest::state().newQuestStart = flag;
            chat::showTable();
            chat::enterPve();
        }
        return;
    }
    main::SubWidgetModule* chapters = main::widgetModule("battleQuest");
    if (toPointList) {
        battleChapter::fields().newQuestStart = flag;
        main::createSubWidget(chapters, true);
        nextFrameAfterClose(
            [] { battlequest::createSubWidget(&battleChapter::subWidget(), true); });
    } else {
        battlequest::state().newQuestStart = flag;
        main::createSubWidget(chapters);
    }
}

void effectFunc() {
    // Until this is set, onTap() ignores touches, so a tap during the start delay cannot skip the
    // gold count before it has begun.
    state().started = true;
    startStage(kStageGold);
}

}  // namespace

// ---- Pure parts ---------------------------------------------------------------------------------

Record readRecord(const Json& info) {
    // Turns the raw result into typed values without touching the screen. Bad parts are reported
    // and read as 0 or left out, so the stages need no checks of their own; null gives an empty
    // record silently.
    Record r;
    if (!info.is_object()) {
        if (!info.is_null()) core::print("pveResult: the result record is not an object");
        return r;
    }
    r.pveId = wholeId(info, "pveId");
    // A point id takes precedence: the dungeon id is read only when there is none, so at most one
    // of the two is set.
    if (!r.pveId) r.multiBattleId = wholeId(info, "multiBattleId");
    r.result = wholeId(info, "result").value_or(0);
    r.first = truthy(info, "first");
    r.roomId = wholeId(info, "roomId").value_or(0);
    r.gold = count(info, "gold", "record");
    r.activeExp = count(info, "activeExp", "record");
    r.dearAdd = count(info, "dearAdd", "record");
    if (const Json* roles = listOf(info, "roleList")) {
        for (std::size_t i = 0; i < roles->size(); ++i) {
            const Json& entry = (*roles)[i];
            const std::string where = "roleList[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                core::print("pveResult: " + where + " is not an object; it is left out");
                continue;
            }
            Role role;
            if (const auto name = entry.find("name"); name != entry.end() && name->is_string())
                role.name = name->get<std::string>();
            role.charId = wholeId(entry, "charId").value_or(0);
            role.dear = count(entry, "dear", where);
            r.roles.push_back(std::move(role));
        }
    }
    // Only the ids are kept here, since each entry stands for one badge. Repeated ids stay and get
    // a cell each.
    for (const Drop& badge : dropsOf(info, "itemList", "id")) r.badges.push_back(badge.id);
    r.fragments = dropsOf(info, "fragmentList", "tid");
    r.gifts = dropsOf(info, "giftList", "id");
    r.stones = dropsOf(info, "stoneList", "id");
    r.equips = dropsOf(info, "equipList", "id");
    return r;
}

std::set<std::int64_t> obtainedBadges() {
    std::set<std::int64_t> out;
    const logic::db::QueryResult read =
        logic::db::query(logic::db::fDB(), "SELECT tid FROM BadgeGot");
    if (!read.ok) {
        core::print("pveResult: the obtained badges cannot be read: " + read.error);
        // If the table cannot be read, the set is empty and each badge counts as new for the
        // sorting and the reveal.
        return out;
    }
    for (const logic::db::Row& row : read.rows) {
        const auto tid = row.find("tid");
        if (tid == row.end()) continue;
        try {
            // stoll throws on text that does not start with a number and on values out of range;
            // such a row is skipped and the others are still read.
            out.insert(std::stoll(tid->second));
        } catch (const std::exception&) {
            core::print("pveResult: a BadgeGot row holds no number (" + tid->second + ")");
        }
    }
    return out;
}

// Reorders itemList inside info, so it must run before readRecord(). With 3 already obtained, the
// ids 7, 3, 5 become 5, 7, 3.
void sortItemList(Json& info, const std::set<std::int64_t>& obtained) {
    if (!info.is_object()) return;
    const auto list = info.find("itemList");
    if (list == info.end() || !list->is_array()) return;
    // 0: new, by id; 1: obtained, in order; 2: not a badge entry, in order.
    auto rank = [&obtained](const Json& entry) -> std::pair<int, std::int64_t> {
        const auto id = entry.is_object() ? wholeId(entry, "id") : std::nullopt;
        if (!id) return {2, 0};
        if (obtained.count(*id)) return {1, 0};
        return {0, *id};
    };
    // Entries already obtained or without an id share equal ranks, so the sort has to be stable
    // for them to keep their order.
    std::stable_sort(list->begin(), list->end(),
                     [&rank](const Json& a, const Json& b) { return rank(a) < rank(b); });
}

double dropAreaHeight(std::size_t n) {
    // Rounds up to whole rows. With no drops the height is just the margin of 10.
    const std::size_t rows = (n + kCellsPerRow - 1) / kCellsPerRow;
    return kCellHeight * static_cast<double>(rows) + 10;
}

platform::engine::Vec2 cellPlace(std::size_t i, double width, double w) {
    // i counts from 1; a 0 would wrap around in the column's subtraction. The first cell past a
    // full row lands in row 2, column 1.
    const std::size_t row = (i + kCellsPerRow - 1) / kCellsPerRow;
    const std::size_t column = (i - 1) % kCellsPerRow + 1;
    const double gap = (width - kCellsPerRow * w) / (kCellsPerRow + 1);
    // The y is negative, as the grid stands at the area's top edge: row 1 lies one cell height
    // below it, row 2 two.
    return {static_cast<double>(column) * gap + static_cast<double>(column - 1) * w,
            -kCellHeight * static_cast<double>(row)};
}

int percentOf(const countLv::levelResult& s) {
    // Keeps a level without a span from dividing by zero; its bar stays empty.
    if (s.span <= 0) return 0;
    // Rounded down, so 299 of 300 shows 99 and the bar reads 100 only when the span is really
    // filled.
    return static_cast<int>(std::floor(static_cast<double>(s.into) / s.span * 100));
}

std::vector<Segment> segments(const countLv::levelResult& from, const countLv::levelResult& to) {
    std::vector<Segment> out;
    // A lower level than the old one (a record that lowers experience) is shown as it stands.
    if (to.lv < from.lv) return {{to.lv, percentOf(to), percentOf(to)}};
    // From level 3 at 40 percent to level 5 at 20 percent this gives 3: 40 to 100, 4: 0 to 100 and
    // 5: 0 to 20.
    for (std::int64_t level = from.lv; level <= to.lv; ++level) {
        const int p1 = level == from.lv ? percentOf(from) : 0;
        const int p2 = level == to.lv ? percentOf(to) : 100;
        // Keeps a segment from running backwards: from 60 to 50 within one level becomes 60 to 60.
        out.push_back({level, p1, std::max(p1, p2)});
    }
    return out;
}

std::vector<int> segmentTicks(int from, int to) {
    std::vector<int> out;
    // Rounded up so that a segment takes at most 20 steps: 0 to 100 goes by 5, 30 to 75 by 3, and
    // 10 to 12 by 1. The last step is cut to end exactly on the target.
    const int step = std::max(1, (to - from + 19) / 20);
    int v = from;
    // The start value is entered even when there is nothing to run, so the callers can index the
    // first tick without a check.
    out.push_back(v);
    while (v < to) {
        v = std::min(to, v + step);
        out.push_back(v);
    }
    return out;
}

// Follows the bar's end up to a limit: 50 percent gives 221 and 90 gives 391.4, while from 91 on
// the label stays at 394.
double percentLabelX(int percent) { return std::min(394.0, 8 + 4.26 * percent); }

// ---- The module ---------------------------------------------------------------------------------

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

// Points into the popup's static storage, so the description is emptied when the popup closes; ask
// again instead of keeping the pointer.
const tool::WidgetDesc* rewardAlert() {
    return rewardPanel().root ? &rewardPanel().widget : nullptr;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    // Filled on first use, and again after reset() has emptied the module.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& host,
                           const std::vector<std::any>& args) {
            std::optional<bool> only;
            // The pointer form of any_cast gives null for another type instead of throwing, so a
            // first argument that is not a bool counts as not given.
            if (!args.empty()) {
                if (const bool* flag = std::any_cast<bool>(&args[0])) only = *flag;
            }
            return create(parent, host, only);
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& /*parentModule*/,
               std::optional<bool> onlyWidget) {
    State& s = state();
    // An opening that is still running is taken down first, so its timers, letters and popup
    // cannot mix with the new one.
    takeDown();
    s.parent = parent;
    s.onlyWidget = onlyWidget.value_or(false);
    s.stage = kStageGold;
    s.started = false;
    printed().clear();

    // The opener has to put the record into state().info before this call. Anything that is not an
    // object is replaced by an empty one, so the fields below can be written.
    if (!s.info.is_object()) s.info = Json::object();
    Json& info = s.info;
    const auto pveId = wholeId(info, "pveId");
    if (!pveId) {
        info["activeExp"] = 0;  // a team-dungeon result grants no player experience
    } else if (!info.contains("activeExp") || info["activeExp"].is_null()) {
        // A record that does not state the gain takes it from the point's row, or 0 without a row.
        // A value that is present is left alone.
        const auto* point = gamedata::row("battlePoint", *pveId);
        info["activeExp"] = point ? point->integer("activeExp") : 0;
    }
    if (!info.contains("dearAdd") || info["dearAdd"].is_null()) info["dearAdd"] = 25;
    sortItemList(info, obtainedBadges());
    // Read after the defaults and the sorting, because the stages work from this record and not
    // from info.
    s.record = readRecord(info);

    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, std::nullopt, s.onlyWidget);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    // These two need the loaded widgets and the record, and the sizes must be settled before the
    // first card or cell is placed.
    initPveResult();
    refreshItemLayoutSize();
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) {
        root->setTouchEnabled(true);
        root->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onTap();
        });
    }
    // Stays invisible until onEnter(), but the start delay already counts from here.
    s.this_->setVisible(false);
    life().once(whileOpen(effectFunc), kStartDelay);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (!isOpen()) {
        // The caller's continuation still runs when the screen is not open, so whoever waits for
        // the entrance is not left hanging.
        if (func) func();
        return;
    }
    if (inRoomScene()) {
        chat::hideBottom();
    } else {
        main::hideTopPanel();
        main::hideBottomPanel();
        main::hideAnnouncePanel();
    }
    state().this_->setVisible(true);
    if (const ui::WidgetPtr banner = at("clear_img")) {
        const auto place = banner->position();
        // The banner comes in from the left and the main panel from the right. Both read their
        // layout position first, as it is the target of the slide.
        banner->setPosition(place.x - kSlide, place.y);
        banner->runAction(action::easeOut(action::moveTo(kSlideTime, place), 2));
    }
    // The continuation belongs to this opening: if the screen is gone before the panel arrives, it
    // does not run.
    const auto arrived = whileOpen(std::move(func));
    if (const ui::WidgetPtr panel = at("panel")) {
        const auto place = panel->position();
        panel->setPosition(place.x + kSlide, place.y);
        panel->runAction(action::sequence(
            {action::easeOut(action::moveTo(kSlideTime, place), 2), action::callFunc(arrived)}));
    } else {
        arrived();
    }
}

// The screen closes itself; a host that replaces it while it runs (the hub opening another
// sub-screen) takes it down without its return.
void exit() {
    if (isOpen()) takeDown();
}

void onExit(std::function<void()> /*func*/) {}

// What a tap does depends on the stage: it completes the gold or experience count, sends the role
// cards off, starts the closing, or shortens the owner's panel. The drop and reward stages ignore
// it.
void onTap() {
    State& s = state();
    if (!isOpen() || !s.started) return;
    switch (s.stage) {
        case kStageGold:
            if (const ui::WidgetPtr gold = at("panel/gold")) {
                // Stopping the label comes before the final number and the stage change, so that a
                // running count can neither overwrite the number nor start the experience stage a
                // second time.
                gold->stopAllActions();
                gold->setText(std::to_string(s.record.gold));
            }
            startStage(kStageExp);
            return;
        case kStageExp:
            if (const ui::WidgetPtr exp = at("panel/exp")) {
                exp->stopAllActions();
                exp->setText(std::to_string(s.record.activeExp));
            }
            // The run is stopped before the final values are set; a further tick would put an
            // older percentage back and start the role stage again.
            stopBarRun();
            showLevel(s.newLevel.lv);
            showPercent(percentOf(s.newLevel));
            startStage(kStageRoles);
            return;
        case kStageWait:
            // Set before anchorEffect(), which may close the screen within this call. Another tap
            // then goes to quickAnchorEffect() and cannot start the closing twice.
            s.stage = kStageClosing;
            anchorEffect();
            return;
        case kStageRoles:
            finishCards();
            return;
        case kStageClosing:
            quickAnchorEffect();
            return;
        default:
            return;
    }
}

bool checkGroupPassed(std::int64_t pointId) {
    const std::int64_t cleared = data().UserInfo.pvePointClear();
    if (cleared <= 0) return false;
    // The chapter is judged by the point after the last cleared one. With 12 cleared and played,
    // it counts as passed when row 13 belongs to another chapter or does not exist.
    const auto* next = gamedata::row("battlePoint", cleared + 1);
    if (!next) return true;
    const auto* played = gamedata::row("battlePoint", pointId);
    // Also true when an older chapter is replayed, since the next open point then lies elsewhere,
    // and when the played point has no row.
    return !played || next->integer("groupId") != played->integer("groupId");
}

void reset() {
    life().exit();
    // Needed besides life().exit(), because a list opening planned for the next frame is not tied
    // to the screen.
    afterClose().cancelAll();
    exitAlertPanel();
    dropLetters();
    cards() = Cards{};
    reveal() = Reveal{};
    printed().clear();
    barRun() = BarRun{};
    // Goes further than takeDown(): the raw info, the record and the parent are dropped as well.
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::pveResult
