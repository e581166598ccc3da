/*
 * Shows the dungeon's goals from a widget tree held in one optional State; the panel is open
 * exactly while that optional has a value. create binds the layout, then initView reads the map
 * scene's room and the game tables, fills the labels and calls addRender for the finish condition
 * and for the bosses that have one. Rows are clones of a hidden template and get their positions
 * last, in placeRows, because the scroll height depends on how many there are. exit takes it all
 * down again, and both create and reset go through it.
 */
#include "scene/multiBattle/task.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/multiBattle.h"
#include "common/template/gamedata.h"
#include "logic/multiBattle.h"
#include "platform/engine/widget.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/multiBattle/main.h"

namespace scene::multiBattle::task {
namespace {

namespace core = common::system::core;
namespace data = common::template_::data;
namespace mb = logic::multiBattle;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using tool::WidgetDesc;

// rows keeps the clones in the order they were added, which is the order placeRows stacks them.
// The template is not among them.
struct State {
    NodePtr root;
    WidgetDesc widget;
    std::vector<ui::WidgetPtr> rows;
};

// A function-local static is built at its first use, so nothing here depends on the order in which
// globals are initialised.
std::optional<State>& state() {
    static std::optional<State> s;
    return s;
}

WidgetDesc tree() {
    const auto button = [](std::function<void()> fn) {
        return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn))).effect("system_02");
    };
    // addRender builds the same names, type1 to type3, name1 to name3 and num1 to num3, to find
    // the labels in a clone. A change of naming has to be made in both places.
    WidgetDesc row = WidgetDesc::of("Layout");
    for (int i = 1; i <= kGoalsPerRow; ++i) {
        const std::string n = std::to_string(i);
        row.add("type" + n, WidgetDesc::of("Label"))
            .add("name" + n, WidgetDesc::of("Label"))
            .add("num" + n, WidgetDesc::of("Label"));
    }
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("name", WidgetDesc::of("Label"))
        .add("star", WidgetDesc::of("Label"))
        .add("finish_desc", WidgetDesc::of("Label"))
        .add("time", WidgetDesc::of("Label"))
        .add("desc", WidgetDesc::of("Label"))
        .add("icon", WidgetDesc::of("ImageView"))
        .add("list", WidgetDesc::of("ScrollView"))
        .add("item_tmp", std::move(row))
        .add("back_btn", button(onBack))
        .add("exit_btn", button(onExitGame));
    return root;
}

// Null while the panel is closed, so callers test the result before they use it.
ui::WidgetPtr at(std::string_view path) {
    return state() ? kit::need(state()->widget, path) : nullptr;
}

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr w = at(path)) w->setText(text);
}

// Only dead bosses count, by template id: two dead ones of the same template give that id 2.
data::multiBattle::progress progressOf(const mb::Room& room) {
    data::multiBattle::progress counts{room.monsterMap, room.itemMap, {}};
    for (const mb::Boss& boss : room.bossList) {
        if (boss.isDead) ++counts.bossesDefeated[boss.templateId];
    }
    return counts;
}

// A goal of another type shows an empty title and name and "0/" + its number; a goal whose row is
// missing is left out (printed by goalLineOf).
std::optional<data::multiBattle::goalLine> lineOf(const data::multiBattle::goal& goal,
                                                  const data::multiBattle::progress& counts) {
    // Only types 1 to 3 reach goalLineOf. The fixed line for the others has met false, so its
    // count keeps its colour however far the room has got.
    if (goal.type < 1 || goal.type > 3) {
        return data::multiBattle::goalLine{"", "", "0/" + std::to_string(goal.num), false};
    }
    return data::multiBattle::goalLineOf(goal, counts);
}

// Gives null without the template or the list, and callers then leave their row out. The clone is
// shown here because create hid the template it comes from.
ui::WidgetPtr newRow() {
    const ui::WidgetPtr templ = at("item_tmp");
    const auto list = std::dynamic_pointer_cast<ui::ScrollView>(at("list"));
    if (!templ || !list) return nullptr;
    const ui::WidgetPtr row = templ->clone();
    row->setVisible(true);
    list->addChild(row);
    state()->rows.push_back(row);
    return row;
}

// The rows stand from the top of the list down, 36 apart.
void placeRows() {
    const auto list = std::dynamic_pointer_cast<ui::ScrollView>(at("list"));
    if (!list) return;
    // The inner area is at least as high as the list, so a few rows still start at the top. With a
    // list 200 high and 3 rows, height is max(200, 108) = 200 and the rows get y 164, 128 and 92;
    // with 10 rows it is 360 and the last gets y 0.
    const double height = std::max(list->contentSize().height,
                                   kRowHeight * static_cast<double>(state()->rows.size()));
    list->setInnerContainerSize({list->contentSize().width, height});
    for (std::size_t i = 0; i < state()->rows.size(); ++i) {
        state()->rows[i]->setPosition(0, height - kRowHeight * static_cast<double>(i + 1));
    }
}

}  // namespace

NodePtr create() {
    // A second create starts over: the old root leaves its parent and the old rows are dropped
    // before the new state is made.
    exit();
    state().emplace();
    state()->widget = tree();
    state()->root = tool::loadWidget(kLayout, state()->widget, nullptr, std::nullopt, true);
    if (const ui::WidgetPtr templ = at("item_tmp")) templ->setVisible(false);
    return state()->root;
}

// Expects a fresh panel from create. Rows are only appended, so a second call would list the
// conditions twice.
void initView() {
    if (!state()) return;
    const mb::Room& room = main::roomData();
    // Settled before the table lookup, so leaving stays barred even when the dungeon's row is
    // missing and the function returns early.
    if (room.setting.exitType == 2) {
        if (const ui::WidgetPtr leave = at("exit_btn")) {
            leave->setEnabled(false);
            leave->setBright(false);
            leave->setTouchEnabled(false);
        }
    }
    const auto* map = common::template_::gamedata::row("multiBattle", room.battleTmpId);
    if (!map) {
        core::print("multiBattle task: no dungeon row " + std::to_string(room.battleTmpId));
        return;
    }
    setText("name", map->text("name"));
    if (const auto* chapter = common::template_::gamedata::row("multiBattleChapter", map->integer("chapter_id"))) {
        const int quality = static_cast<int>(chapter->integer("quality"));
        setText("star", tool::getStarStr(quality, quality));
    } else {
        core::print("multiBattle task: dungeon " + std::to_string(room.battleTmpId) +
                    " names no chapter row");
    }
    setText("finish_desc", map->text("finish_desc"));
    setText("time", std::to_string(map->integer("time_limit")) + "分钟");
    setText("desc", map->text("desc"));
    if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(at("icon")))
        icon->loadTexture("battle/icon_map_" + map->text("ico") + ".png");

    // The dungeon's own goal comes first and without a boss name, so it gets no title row.
    addRender(map->text("finish_condition"));
    std::string why;
    const auto bosses = data::multiBattle::decodePlaced(map->text("boss_pos"), &why);
    // An empty boss_pos that does not decode is passed over quietly; other unreadable text is
    // printed. Either way the goal row above still stands.
    if (!bosses) {
        if (!map->text("boss_pos").empty()) core::print("multiBattle task: boss_pos: " + why);
    } else {
        for (const auto& entry : *bosses) {
            const auto* boss = common::template_::gamedata::row("multiBattlePoint", entry.id);
            if (!boss) {
                core::print("multiBattle task: boss " + std::to_string(entry.id) + " has no row");
                continue;
            }
            // A boss without a condition adds no row; one with a condition and a name adds two,
            // the title and its goals.
            if (!boss->text("condition").empty()) addRender(boss->text("condition"), boss->text("name"));
        }
    }
    placeRows();
}

// The goal row is added even when no goal could be read: its nine labels are then hidden, but it
// still takes its 36 of height. New rows have no place in the list until placeRows runs.
void addRender(const std::string& condition, const std::string& bossName) {
    if (!state()) return;
    if (!bossName.empty()) {
        if (const ui::WidgetPtr title = newRow()) {
            tool::setWidgetVal(title, "type1", bossName + " 出现条件");
            // The title is a clone of the same template, so the eight labels it does not use are
            // hidden.
            for (const char* hidden : {"name1", "num1", "type2", "name2", "num2", "type3", "name3", "num3"}) {
                if (const ui::WidgetPtr w = tool::findChild(title, hidden)) w->setVisible(false);
            }
        }
    }
    // A condition of more than three goals shows its first three, so each goal is read alone.
    const data::multiBattle::progress counts = progressOf(main::roomData());
    std::vector<data::multiBattle::goalLine> lines;
    std::size_t from = 0;
    // Stops at three lines kept, not three pieces read, so a piece that fails makes room for the
    // next. For "1,5,2|x|2,7,1" the pieces start at 0, 6 and 8, and then from is 14, past the size
    // of 13.
    while (from <= condition.size() && lines.size() < static_cast<std::size_t>(kGoalsPerRow)) {
        // The min turns "no more bars" into the text's end. Without it bar + 1 would wrap to 0 and
        // the loop would start again from the front.
        const std::size_t bar = std::min(condition.find('|', from), condition.size());
        const std::string piece = condition.substr(from, bar - from);
        from = bar + 1;
        std::string why;
        const auto goal = data::multiBattle::decodeGoals(piece, &why);
        if (!goal || goal->empty()) {
            core::print("multiBattle task: goal \"" + piece + "\": " + why);
            continue;
        }
        if (auto line = lineOf(goal->front(), counts)) lines.push_back(std::move(*line));
    }
    const ui::WidgetPtr row = newRow();
    if (!row) return;
    for (int i = 1; i <= kGoalsPerRow; ++i) {
        const std::string n = std::to_string(i);
        // Slots count from 1 and lines from 0. With two lines, slots 1 and 2 are shown and filled
        // and slot 3 is hidden.
        const bool shown = static_cast<std::size_t>(i) <= lines.size();
        for (const std::string& slot : {"type" + n, "name" + n, "num" + n}) {
            if (const ui::WidgetPtr w = tool::findChild(row, slot)) w->setVisible(shown);
        }
        if (!shown) continue;
        const auto& line = lines[static_cast<std::size_t>(i - 1)];
        tool::setWidgetVal(row, "type" + n, line.word);
        tool::setWidgetVal(row, "name" + n, line.name);
        tool::setWidgetVal(row, "num" + n, line.count);
        if (line.met) {
            if (const ui::WidgetPtr num = tool::findChild(row, "num" + n)) num->setColor({0, 255, 0});
        }
    }
}

void onBack() { main::exitPanel(); }

// Nothing is left until the confirm callback runs; the cancel one is empty. The callback captures
// nothing, so it holds no pointer into a panel that closed while the box was up.
void onExitGame() {
    popup::messageBox("退出游戏将无法获得任何产出，是否确认？",
                      {[] {
                           mb::exitGame();
                           main::exitPanel();
                       },
                       {}, "确认", "取消"});
}

// Does nothing when closed, which lets create and reset call it at any time. The tree's references
// are cleared and the root detached before the state that holds them goes.
void exit() {
    if (!state()) return;
    tool::cleanWidgetRef(state()->widget);
    if (state()->root) state()->root->removeFromParent();
    state().reset();
}

bool isOpen() { return state().has_value(); }

const WidgetDesc& widget() {
    // Gives the returned reference something to point at while closed. A reference taken while
    // open ends with exit.
    static const WidgetDesc none;
    return state() ? state()->widget : none;
}

std::vector<NodePtr> rows() {
    return state() ? std::vector<NodePtr>(state()->rows.begin(), state()->rows.end()) : std::vector<NodePtr>{};
}

void reset() { exit(); }

TAVO_RESET(reset);

}  // namespace scene::multiBattle::task
