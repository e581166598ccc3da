/*
 * Shows the outcome of a finished battle and keeps its data between openings of the screen.
 * initResult() stores the answer and counts it; create() later loads the layout and calls
 * initResultView(), which turns both teams into Side values for drawSlot() to write into the two
 * halves. The result must therefore be stored before create() runs. The functions share one
 * state(), and widgets are reached by path through at(). onEnter() and onExit() animate the loaded
 * screen, exit() takes it down but leaves the result and gift, and reset() drops those too.
 */
#include "scene/arenaResult.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/arena.h"
#include "scene/friendadd.h"
#include "scene/main.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::arenaResult {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace gd = common::template_::gamedata;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/arena_result";
constexpr std::size_t kCells = 4;

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// Looks a widget up by its slash-separated path in the current tree. It gives null while the
// screen is closed, so callers test the pointer before use, and onExit() relies on that to notice
// there is nothing to slide out.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

double numberOr0(const Json& side, const char* key) {
    const auto it = side.find(key);
    return it != side.end() && it->is_number() ? it->get<double>() : 0;
}

// Floor comes before the cast because a cast alone cuts towards zero: 99.8 gives 99 either way,
// but -0.5 gives -1 here and 0 with the bare cast.
std::int64_t roundedDown(double value) { return static_cast<std::int64_t>(std::floor(value)); }

WidgetDesc badgeCell() {
    return WidgetDesc::of("Widget")
        .add("nature_icon", WidgetDesc::of("ImageView"))
        .add("badge_icon", WidgetDesc::of("ImageView"))
        .add("badge_tmp", WidgetDesc::of("ImageView"))
        .add("atlas_num", WidgetDesc::of("LabelAtlas"));
}

// Describes one half of the screen. The prefix tells the halves' cells apart: "badge_" gives
// badge_1 to badge_4, "target_" gives target_1 to target_4. These names must agree with the
// prefixes in kSlots, which drawCells() uses to find the cells again.
WidgetDesc slot(const char* cellPrefix) {
    WidgetDesc panel = WidgetDesc::of("Layout");
    for (const char* name : {"label_1", "label_2", "label_4"})
        panel.add(name, WidgetDesc::of("Label"));
    panel.add("char_icon", WidgetDesc::of("ImageView"));
    for (std::size_t k = 1; k <= kCells; ++k)
        panel.add(std::string(cellPrefix) + std::to_string(k), badgeCell());
    return panel;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("top_bar", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    WidgetDesc panel = WidgetDesc::of("Layout");
    panel.add("win_img", WidgetDesc::of("ImageView")).add("lose_img", WidgetDesc::of("ImageView"));
    panel.add("layout_1", slot("badge_")).add("layout_2", slot("target_"));
    // These labels hold the counters of both slots. label_4 also exists inside each slot, where it
    // shows arena experience, so the full path decides which one is meant.
    for (const char* name : {"label_3", "label_4", "label_5", "label_6"})
        panel.add(name, WidgetDesc::of("Label"));
    for (int i = 1; i <= 4; ++i)
        panel.add("win_ico_" + std::to_string(i), WidgetDesc::of("ImageView"));
    panel.add("back", WidgetDesc::of("Button").func(kit::onRelease(back)));
    root.add("main_panel", std::move(panel));
    return root;
}

void setLabel(const std::string& path, const std::string& text) {
    if (const ui::WidgetPtr label = at(path)) label->setText(text);
}

void setImage(const ui::WidgetPtr& cell, const char* name, const std::string& texture) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(cell, name)))
        image->loadTexture(texture);
}

// Fills the cells of one slot from the side's badge ids. Cell numbers start at 1 and the vector at
// 0, so cell 3 shows badges[2].
void drawCells(const std::string& panel, const char* prefix, const Side& side) {
    for (std::size_t k = 1; k <= kCells; ++k) {
        const ui::WidgetPtr cell = at(panel + "/" + prefix + std::to_string(k));
        if (!cell) continue;
        // Hidden first, so that a cell without a badge, or with an id the table lacks, stays out
        // of sight whichever way the loop moves on.
        cell->setVisible(false);
        if (k > side.badges.size()) continue;
        const std::int64_t tid = side.badges[k - 1];
        const templateRow* row = gd::row("badge", tid);
        if (!row) {
            core::print("arenaResult: no badge row, its cell stays hidden", tid);
            continue;
        }
        cell->setVisible(true);
        setImage(cell, "nature_icon", "Image/huanshenkuang" + row->text("factions") + ".png");
        setImage(cell, "badge_icon",
                 "Image/icon_charm_" + std::to_string(row->integer("quality")) + ".png");
        setImage(cell, "badge_tmp", "Image/icon_circle_" + row->text("img") + ".png");
        if (const ui::WidgetPtr atlas = tool::findChild(cell, "atlas_num"))
            atlas->setText(std::to_string(row->integer("quality")));
    }
}

// Slot 1 is the opponent, slot 2 the player; each measured against the other.
struct SlotPaths {
    const char* panel;
    const char* cells;
    const char* health;
    const char* damage;
    const char* healthMark;
    const char* damageMark;
    double kick;
};
// The initialisers follow the field order of SlotPaths: panel, cell prefix, health and damage
// counters, their two marks, then the kick. Swapping two strings still compiles but sends figures
// to the wrong widgets.
constexpr SlotPaths kSlots[2] = {
    {"main_panel/layout_1", "badge_", "main_panel/label_3", "main_panel/label_4",
     "main_panel/win_ico_1", "main_panel/win_ico_2", kCounterKick},
    {"main_panel/layout_2", "target_", "main_panel/label_5", "main_panel/label_6",
     "main_panel/win_ico_3", "main_panel/win_ico_4", -kCounterKick},
};

void drawSlot(const SlotPaths& paths, const Side& side, const Side& other) {
    // An incomplete side leaves its slot as the layout loaded it. Its health and damage may still
    // have been read, and the other slot uses them for its own figures.
    if (!side.drawn) return;
    const arena::PlayerSide info = arena::readSide(side.info);
    const std::string panel = paths.panel;
    if (info.charName) setLabel(panel + "/label_1", *info.charName);
    // The rank title is derived from the experience: getPvpLv() turns the points into a level, and
    // that level is the row id in the rank table. Without a row the title is blank.
    const templateRow* rank = gd::row("pvpExp", logic::countLv::getPvpLv(info.pvpExp).lv);
    setLabel(panel + "/label_2", rank ? rank->text("name") : "");
    setLabel(panel + "/label_4", std::to_string(info.pvpExp));
    if (const auto icon = kit::needAs<ui::ImageView>(state().widget, panel + "/char_icon"))
        tool::loadRemoteImage(life().listeners, icon, info.charId);
    if (const ui::WidgetPtr health = at(paths.health))
        tool::numEffectWithObj(health, 0, roundedDown(side.hp), tool::kNumLabel, paths.kick);
    // The damage this side dealt is what the other side took.
    if (const ui::WidgetPtr damage = at(paths.damage))
        tool::numEffectWithObj(damage, 0, roundedDown(other.hurt), tool::kNumLabel, paths.kick);
    // Equal figures mark both sides. The comparison uses the unrounded values, so 100.7 against
    // 100.2 marks one side although both counters show 100.
    if (const ui::WidgetPtr mark = at(paths.healthMark)) mark->setVisible(!(side.hp < other.hp));
    if (const ui::WidgetPtr mark = at(paths.damageMark))
        mark->setVisible(!(side.hurt > other.hurt));
    drawCells(panel, paths.cells, side);
}

}  // namespace

Side readSide(const Json& side) {
    Side read;
    if (!side.is_object()) return read;
    const auto info = side.find("info");
    const auto badges = side.find("badgeList");
    // Both figures are read before the check below, so that they reach the comparison even when
    // the side itself cannot be drawn.
    read.hp = numberOr0(side, "hp");
    read.hurt = numberOr0(side, "hurt");
    if (info == side.end() || !info->is_object() || badges == side.end() || !badges->is_array())
        return read;
    read.drawn = true;
    read.info = *info;
    for (const Json& badge : *badges) {
        if (read.badges.size() == kCells) break;
        // An entry that is no object, or whose id is no whole number, becomes 0 instead of being
        // skipped. It keeps its place, so the badges after it stay in their own cells.
        const Json tid = badge.is_object() ? badge.value("tid", Json()) : Json();
        read.badges.push_back(wholeNumber(tid).value_or(0));
    }
    return read;
}

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

// Call it once per battle, as each call adds one to a counter. Only a "succeed" of 1 is a win; any
// other value, a missing one or a result that is no object counts as a loss.
void initResult(const Json& result) {
    state().result = result;
    const bool won = result.is_object() && wholeNumber(result.value("succeed", Json())) == 1;
    logic::userdata::UserInfoRecord& user = logic::userdata::data().UserInfo;
    // Shown on the hub until the next pairing brings the server's figures; never sent.
    if (won) {
        user.setPvpWin(user.pvpWin() + 1);
    } else {
        user.setPvpLose(user.pvpLose() + 1);
    }
}

void setGift(const Json& gift) {
    state().gift = gift;
}

// Meant to run once for each loaded layout, as create() does. A second run on the same widgets
// after a win would trade the two pictures back.
void initResultView() {
    const Json& result = state().result;
    if (!state().this_) return;
    if (!result.is_object()) {
        core::print("arenaResult: no result to show");
        return;
    }
    // The layout stands for a lost battle; a won one trades the two pictures' places.
    if (wholeNumber(result.value("succeed", Json())) == 1) {
        const ui::WidgetPtr win = at("main_panel/win_img");
        const ui::WidgetPtr lose = at("main_panel/lose_img");
        if (win && lose) {
            // The old position is copied before the first move, since the second move would
            // otherwise read the place win has just been given.
            const platform::engine::Vec2 winAt = win->position();
            win->setPosition(lose->position().x, lose->position().y);
            lose->setPosition(winAt.x, winAt.y);
        }
    }
    const Side player = readSide(result.value("team1", Json()));
    const Side opponent = readSide(result.value("team2", Json()));
    // Each call passes the same two sides in opposite order, because a slot's damage figure and
    // marks come from comparing its own side with the other.
    drawSlot(kSlots[0], opponent, player);
    drawSlot(kSlots[1], player, opponent);
}

void back() {
    friendadd::create([] {
        if (SubWidgetModule* hub = main::widgetModule("arena")) main::createSubWidget(hub);
    });
}

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    // Built again after a reset empties it.
    if (!module.create) module = kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    // One screen at a time: the old tree is taken down before s.widget and s.this_ are
    // overwritten.
    if (s.this_) exit();
    main::enterPvp();
    s.parent = parent;
    s.parentModule = parentModule;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    // The whole screen: nothing below it takes a touch.
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    // The rest positions are taken from the fresh layout, before anything slides. onEnter() and
    // onExit() use them as the fixed places to move from and to.
    if (const ui::WidgetPtr panel = at("main_panel")) s.panelRest = panel->position();
    if (const ui::WidgetPtr bar = at("top_bar")) s.topRest = bar->position();
    initResultView();
    // Drawn but hidden until onEnter() shows it, so the finished screen does not appear before its
    // entry animation.
    s.this_->setVisible(false);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    main::hideBottomPanel();
    main::hideTopPanel();
    if (!s.this_) {
        // The callback still runs when there is nothing to animate, so that a caller waiting for
        // it can go on.
        if (func) func();
        return;
    }
    s.this_->setVisible(true);
    if (const ui::WidgetPtr bg = at("bg")) {
        bg->setOpacity(0);
        bg->runAction(action::fadeIn(0.3));
    }
    if (const ui::WidgetPtr bar = at("top_bar")) {
        // onExit() shifts the bar by a relative move, so it is put back at its rest place before
        // entering again.
        bar->setPosition(s.topRest.x, s.topRest.y);
        tool::setBackButtonAndEnter(bar, at("top_bar/label"), {});
    }
    const ui::WidgetPtr panel = at("main_panel");
    if (!panel) {
        if (func) func();
        return;
    }
    arena::slideIn(panel, s.panelRest, [] { return state().this_; }, std::move(func));
}

void onExit(std::function<void()> func) {
    State& s = state();
    const ui::WidgetPtr panel = at("main_panel");
    if (!panel) {
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr bar = at("top_bar")) bar->runAction(action::moveBy(0.3, {0, -300}));
    if (const ui::WidgetPtr bg = at("bg")) bg->runAction(action::fadeOut(0.3));
    arena::slideOut(panel, s.panelRest, [] { return state().this_; }, std::move(func));
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    life().exit();
    // The local pointer keeps the root alive until it is removed from its parent. The shared
    // pointers are cleared first, so isOpen() and at() already report a closed screen during the
    // removal.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.parent.reset();
    s.parentModule.reset();
}

void reset() {
    exit();
    // exit() returns early when no screen is open, so life() is ended here as well for that case.
    life().exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::arenaResult
