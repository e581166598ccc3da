// The info popup; see skillAlert.h.
#include "scene/skillAlert.h"

#include <utility>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/kit_screen.h"

namespace scene::skillAlert {
namespace {

namespace action = platform::engine::action;
namespace gamedata = common::template_::gamedata;
namespace ui = platform::engine::ui;
using common::template_::templateRow;
using tool::WidgetDesc;

constexpr const char* kStone = "stone";
constexpr double kFadeSeconds = 0.5;

// The kind persists between calls: create stores it, tableOf and textsOf read it, and exit and
// reset put it back.
std::string& kind() {
    static std::string k = kStone;
    return k;
}

// The data table each kind reads.
const char* tableOf(const std::string& k) {
    // A gift reads the "item" table, and a kind not named here falls back to magic stones. textsOf
    // has the same fallback, so a new kind must be added to both or the row's columns will not
    // match.
    if (k == "equip") return "equip";
    if (k == "gift") return "item";
    if (k == "wish") return "wish";
    return "magicStone";
}

struct Shown {
    std::string name, desc;
};

// An equip row of group 0 gets a fixed crafting-material text in place of its desc, and a stone
// row with cost -1 likewise. Other stones carry their level in the name, so lv 3 gives the row's
// name followed by " Lv3".
Shown textsOf(const std::string& k, const templateRow& row) {
    if (k == "equip") {
        return {row.text("name"), row.integer("group") != 0 ? row.text("desc") : "装备制作材料"};
    }
    if (k == "gift") return {row.text("name"), row.text("description")};
    if (k == "wish") return {row.text("name"), row.text("desc")};
    if (row.integer("cost") == -1) return {row.text("name"), "魔魂石制作材料"};
    return {row.text("name") + " Lv" + row.text("lv"), row.text("desc")};
}

// The icon column is preferred over res, and an empty cell falls back to a stock number: icon
// "205" gives item/icon_item_205.png, an empty res gives item/icon_type_001.png. A row with
// neither column answers "", and showInfo then leaves the image as it is.
std::string iconOf(const templateRow& row) {
    if (row.has("icon")) {
        const std::string icon = row.text("icon");
        return "item/icon_item_" + (icon.empty() ? std::string("100") : icon) + ".png";
    }
    if (row.has("res")) {
        const std::string res = row.text("res");
        return "item/icon_type_" + (res.empty() ? std::string("001") : res) + ".png";
    }
    return "";
}

WidgetDesc tree() {
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("iconBg", WidgetDesc::of("ImageView"))
        .add("item", WidgetDesc::of("ImageView"))
        .add("name", WidgetDesc::of("Label"))
        .add("desc", WidgetDesc::of("Label"))
        .add("story", WidgetDesc::of("Label"))
        .add("line_1", WidgetDesc::of("ImageView"))
        .add("line_2", WidgetDesc::of("ImageView"));
    return WidgetDesc::root().add("layout", WidgetDesc::of("ImageView")).add("img_bg", panel);
}

void closeOnRelease(const char* path) {
    const ui::WidgetPtr widget = kit::need(popup().widget, path);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) exit();
    });
}

}  // namespace

const std::string& cType() { return kind(); }

kit::Popup& popup() {
    static kit::Popup p;
    // Fills the description once, on the first call, through the initializer of a static; later
    // calls return the same object, so what kit::open stores in it is seen by the other functions.
    static const bool filled = [] {
        p.layout = kLayout;
        p.name = "skillAlert";
        p.z = kZ;
        p.panel = "img_bg";
        p.back = kit::onRelease([] { exit(); });
        // The panel's own pulse in place of the squash and settle (onEnter).
        p.panelEntrance = [](const NodePtr&) { onEnter(); };
        return true;
    }();
    (void)filled;
    return p;
}

NodePtr create(const Json& tid, std::optional<std::string> kindGiven) {
    const std::optional<std::int64_t> id = common::template_::wholeNumber(tid);
    if (!id || *id == 0) return nullptr;
    // exit puts the kind back to "stone", so the given kind must be stored after it. It also means
    // that a call without a kind over an open equip popup shows a stone. The id is checked
    // earlier, so a bad tid closes nothing.
    if (isOpen()) exit();
    if (kindGiven) kind() = *kindGiven;
    const NodePtr root = kit::open(popup(), tree());
    if (!root) return nullptr;
    closeOnRelease("layout");
    closeOnRelease("img_bg");
    showInfo(*id);
    return root;
}

void onEnter() {
    if (!isOpen()) return;
    // The fade and the pulse run side by side: the panel swells to 1.2 and is back at 1 after 0.15
    // s, while the root goes on fading in until 0.5 s.
    popup().root->setOpacity(0);
    popup().root->runAction(action::fadeTo(kFadeSeconds, 255));
    if (const ui::WidgetPtr panel = kit::need(popup().widget, "img_bg")) {
        panel->runAction(
            action::sequence({action::scaleTo(0.1, 1.2), action::scaleTo(0.05, 1)}));
    }
}

void onExit() {}

void showInfo(std::int64_t tid) {
    const tool::WidgetDesc& tree = popup().widget;
    // Comes before the row lookup, so the line is hidden even when the tid names no row and the
    // texts stay untouched.
    if (const ui::WidgetPtr line = kit::need(tree, "img_bg/line_2")) line->setVisible(false);
    const common::template_::Table* table = gamedata::table(tableOf(kind()));
    const templateRow* row = table ? table->find(tid) : nullptr;
    if (!row) {
        common::system::core::print("skillAlert: no row", tid, "in", tableOf(kind()));
        return;
    }
    const Shown shown = textsOf(kind(), *row);
    if (const ui::WidgetPtr name = kit::need(tree, "img_bg/name")) name->setText(shown.name);
    if (const ui::WidgetPtr desc = kit::need(tree, "img_bg/desc")) desc->setText(shown.desc);
    if (const ui::WidgetPtr story = kit::need(tree, "img_bg/story")) story->setText("");
    const std::string icon = iconOf(*row);
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(kit::need(tree, "img_bg/item"));
        image && !icon.empty())
        image->loadTexture(icon);
}

void exit() {
    if (!isOpen()) return;
    kit::close(popup());
    kind() = kStone;
}

bool isOpen() { return kit::isOpen(popup()); }

// Restores the kind even while the popup is closed, where exit would return early.
void reset() {
    kit::close(popup());
    kind() = kStone;
}

TAVO_RESET(reset);

}  // namespace scene::skillAlert
