// The equipment picker; see equipChoose.h.
#include "scene/equipChoose.h"

#include <string>
#include <utility>
#include <vector>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/badgeGrid.h"
#include "scene/badgeRecord.h"
#include "scene/guide/openFunction.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/tool_utils.h"

namespace scene::equipChoose {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace gamedata = common::template_::gamedata;
namespace of = guide::openFunction;
namespace ui = platform::engine::ui;
using common::template_::templateRow;
using tool::WidgetDesc;

// The height the layout coordinates are drawn for; code that adapts to the display works with
// Screen.height minus this, so a 1136 high screen gives 176 and a 960 high one gives 0.
constexpr double kDesignHeight = 960;
constexpr double kBackAbove = 75;  // `back` reaches this far above the list, `bg` kBgAbove
constexpr double kBgAbove = 50;
constexpr double kPartsSlide = 900;
constexpr double kTopBarSlide = 200;
constexpr double kEffectTime = 0.3;
// The parts that slide with the list.
constexpr const char* kParts[] = {"back", "bottom_bar", "bg", "scroll", "scroll_bg"};

// One Screen is built on first use and shared by every open. Its `back` is the callback that tree
// puts on the button and that create registers with backList, so the removals in onBack and exit
// name the same one.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

// The step number becomes part of the event's name: step 1304 is pushed as
// CLICK_OPEN_FUNCTION_1304.
void pushStep(std::int64_t step) {
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
}

// The names given here are the path segments used with screen().at, such as "top/back_btn" or
// "scroll_bg/scroll_bar", so renaming a node means changing its lookups too.
WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    // The guide button has no action on this screen.
    top.add("back_btn", WidgetDesc::of("Button").func(screen().back))
        .add("guide", WidgetDesc::of("Button"))
        .add("label", WidgetDesc::of("Label"));
    WidgetDesc scrollBg = WidgetDesc::of("ImageView");
    scrollBg.add("scroll_bar", WidgetDesc::of("ImageView"));
    WidgetDesc bottom = WidgetDesc::of("Layout");
    // The sort button has no action on this screen.
    bottom.add("char_num", WidgetDesc::of("Label")).add("sort_btn", WidgetDesc::of("Button"));
    return WidgetDesc::root()
        .add("top", top)
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", scrollBg)
        .add("badge_tmp", WidgetDesc::of("ImageView"))
        .add("bottom_bar", bottom)
        .add("back", WidgetDesc::of("ImageView"))
        .add("bg", WidgetDesc::of("ImageView"));
}

// Null both when the table is absent and when the id has no row; drawRow then leaves the icon and
// texts of the widget as they are.
const templateRow* equipRow(std::int64_t id) {
    const common::template_::Table* table = gamedata::table("equip");
    return table ? table->find(id) : nullptr;
}

void send(const std::vector<equipRows::Request>& requests) {
    // Back to back, without the spinner: the server answers them in order.
    for (const equipRows::Request& r : requests) {
        // Only the exact name "badgeEquip" selects the equip call; any other name goes out as the
        // unequip call.
        const std::string_view name =
            r.name == "badgeEquip" ? logic::interface::badgeEquip : logic::interface::badgeUnEquip;
        core::call(name, r.badge, r.equip);
    }
}

// A tap only sends requests. The row is repainted when the answer arrives as an event, in
// onEquipped or onUnequipped.
void onWearerTap(std::int64_t index) {
    State& s = state();
    const std::optional<equipRows::Row> row = equipRows::at(s.rows, index);
    if (!isOpen() || !s.info || !row) return;
    send(equipRows::tapWearer(s.rows, *row, *s.info, logic::userdata::data().BadgeList));
}

void onEquipTap(std::int64_t index) {
    State& s = state();
    const std::optional<equipRows::Row> row = equipRows::at(s.rows, index);
    // A row that has gained a wearer since its button was painted is refused here, because its tap
    // belongs to onWearerTap.
    if (!isOpen() || !s.info || !row || row->badge) return;
    pushStep(kEquipButtonStep);
    send(equipRows::tapEquip(s.rows, *row, *s.info, logic::userdata::data().BadgeList));
}

void setTexture(const ui::WidgetPtr& widget, const std::string& file) {
    // The cast gives null for a missing child as well as for a widget of another kind, so callers
    // can pass the result of childOf unchecked.
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(widget)) image->loadTexture(file);
}

void drawWearer(const ui::WidgetPtr& group, std::int64_t badgeId) {
    const Json* record = badgeRecord::recordOf(badgeId);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    // Set before the early return below, so the mark is right for this badge even when its record
    // or template cannot be found.
    kit::showChild(group, "tip", badgeId == state().info);
    if (!record || !row) return;
    tool::setAtlasLvPos(kit::childOf(group, "lv_Image"),
                              std::dynamic_pointer_cast<ui::LabelAtlas>(kit::childOf(group, "lv")),
                              badgeRecord::levelOf(*record).lv);
    setTexture(kit::childOf(group, "nature_icon"),
               "Image/huanshenkuang" + std::to_string(row->integer("factions")) + ".png");
    setTexture(kit::childOf(group, "head"), "Image/icon_circle_" + row->text("img") + ".png");
}

// The paint callback of the counted list, also reached through repaint after an equip or unequip
// event. It sets visibility and touch both ways on each call, so a widget that showed a worn piece
// turns correctly into a free one and back.
void drawRow(const ui::WidgetPtr& widget, std::int64_t index) {
    const std::optional<equipRows::Row> row = equipRows::at(state().rows, index);
    if (!widget || !row) return;
    if (const templateRow* equip = equipRow(row->equipId)) {
        setTexture(kit::childOf(kit::childOf(widget, "prop"), "icon"),
                   "item/icon_item_" + equip->text("icon") + ".png");
        kit::setChildText(widget, "lb_name", equip->text("name"));
        kit::setChildText(widget, "lb_desc", equip->text("desc"));
    }
    const ui::WidgetPtr group = kit::childOf(widget, "badge");
    const ui::WidgetPtr button = kit::childOf(widget, "btn_equip");
    const bool worn = row->badge.has_value();
    if (group) {
        group->setVisible(worn);
        group->setTouchEnabled(worn);
        // The listener captures the index and not the row, so a tap reads what s.rows holds at
        // that moment rather than what it held when the widget was painted.
        group->addTouchEventListener(
            [index](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) onWearerTap(index);
            });
        if (worn) drawWearer(group, *row->badge);
    }
    if (button) {
        button->setVisible(!worn);
        button->setTouchEnabled(!worn);
        button->addTouchEventListener([index](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onEquipTap(index);
        });
        // The tutorial step is offered while painting, since the button it points at exists only
        // once its row has a widget. Just a free row of the configured piece qualifies.
        if (!worn && row->equipId == of::CONF().EQUIP_SYNTHESIS_EQUIP_TEMPLATEID)
            of::checkAndShowFunction(kEquipButtonStep, button);
    }
}

// Runs at the end of the build and again on each OPEN_FUNCTION_CHANGE. The equip button's step is
// not checked here but in drawRow, which has the button at hand.
void guideChecks() {
    of::checkAndShowFunction(kAfterDialogStep);
    if (const ui::WidgetPtr back = screen().at("top/back_btn"))
        of::checkAndShowFunction(kBackStep, back);
}

void buildList() {
    State& s = state();
    // The rows must be in the state before the list exists, because drawRow reads them from there.
    // They are computed once per open; later changes come in through putOn and takenOff.
    s.rows = equipRows::build(gamedata::table("equip"), logic::userdata::data().UserInfo.equipList(),
                              logic::userdata::data().BadgeList);
    screen().setText("bottom_bar/char_num", "数量 " + std::to_string(s.rows.size));
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(screen().at("scroll"));
    const ui::WidgetPtr rowTemplate = screen().at("badge_tmp");
    if (rowTemplate) rowTemplate->setVisible(false);
    widget::countedList::Config config;
    config.heightOffset = globals::state().Screen.height - kDesignHeight;
    // Twice the centre, 610, makes the row's middle fall on kRowCentreX.
    config.width = 2 * kRowCentreX;
    config.height = kRowHeight;
    config.paint = drawRow;
    s.list = widget::countedList::create(view, screen().at("scroll_bg/scroll_bar"),
                                         screen().at("scroll_bg"), rowTemplate, std::move(config));
    if (!view) return;
    // The backgrounds stand behind the list, reaching above it.
    const double listHeight = view->contentSize().height;
    // With a list 700 high, `back` becomes 775 and `bg` 750; both keep their width.
    for (const auto& [path, above] : {std::pair{"back", kBackAbove}, std::pair{"bg", kBgAbove}}) {
        if (const ui::WidgetPtr node = screen().at(path))
            node->setContentSize(node->contentSize().width, listHeight + above);
    }
    s.list->setTotal(s.rows.size);
}

// The arguments are the equipment id, then the badge id, both whole numbers; anything else is
// ignored. putOn updates the row data and answers the row to repaint, or nothing when no row is
// concerned.
void onEquipped(const std::vector<Json>& args) {
    State& s = state();
    if (!isOpen() || !s.info || args.size() < 2) return;
    const auto equip = common::template_::wholeNumber(args[0]);
    const auto badge = common::template_::wholeNumber(args[1]);
    if (!equip || !badge) return;
    if (const auto index = equipRows::putOn(s.rows, *equip, *badge, *s.info)) s.list->repaint(*index);
}

// Does not look at s.info, unlike onEquipped: a piece may come off a badge other than the one
// being equipped, as when it is moved.
void onUnequipped(const std::vector<Json>& args) {
    State& s = state();
    if (!isOpen() || args.size() < 2) return;
    const auto equip = common::template_::wholeNumber(args[0]);
    const auto badge = common::template_::wholeNumber(args[1]);
    if (!equip || !badge) return;
    if (const auto index = equipRows::takenOff(s.rows, *equip, *badge)) s.list->repaint(*index);
}

void fade(const ui::WidgetPtr& node, bool in) {
    if (!node) return;
    // A fade in starts from 0 whatever opacity the node was left with; a fade out starts from the
    // present one.
    if (in) node->setOpacity(0);
    node->runAction(action::fadeTo(kEffectTime, in ? 255 : 0));
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const NodePtr& parent, Opener opener, std::int64_t badgeId) {
    // Closing the open picker calls its opener's onCloseEquipChoose before the new opener is
    // stored, so each opener hears of its own picker.
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.opener = std::move(opener);
    // Needed before buildList, as drawWearer compares each wearer with it to show the "tip" mark.
    s.info = badgeId;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZ);
    screen().life.attach(s.this_);
    // The title bar keeps its distance from the top of a taller screen.
    if (const ui::WidgetPtr top = screen().at("top"))
        top->setPosition(top->position().x,
                         top->position().y + globals::state().Screen.height - kDesignHeight);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(true);
    buildList();
    // Listening starts after buildList because the handlers use s.list, which does not exist
    // before.
    screen().life.listen("ON_BADGE_EQUIP_SUCCEED", onEquipped);
    screen().life.listen("ON_BADGE_UNEQUIP_SUCCEED", onUnequipped);
    screen().life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { guideChecks(); });
    guideChecks();
    onEnter();
    backList::setBackScene(screen().back);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    state().this_->setVisible(true);
    tool::setBackButtonAndEnter(screen().at("top"), screen().at("top/label"), std::move(func));
    fade(screen().at("scroll"), true);
    for (const char* path : kParts) badgeGrid::slide(screen().at(path), {0, kPartsSlide}, true);
    main::hideTopPanel();
    main::hideBottomPanel();
}

// The node has to outlive the moves: func is handed to a timer of kEffectTime, 0.3 seconds, and
// does not run within this call. That is why onBack passes exit as func instead of calling it
// next.
void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    fade(screen().at("scroll"), false);
    badgeGrid::slide(screen().at("top"), {0, -kTopBarSlide}, false);
    for (const char* path : kParts) badgeGrid::slide(screen().at(path), {0, kPartsSlide}, false);
    screen().life.once(screen().hideThen(std::move(func)), kEffectTime);
}

void onBack() {
    if (!isOpen()) return;
    pushStep(kBackStep);
    // Taken off the back list before the leaving starts, so the entry does not linger while the
    // parts move; exit checks backOnStack and then finds nothing to remove.
    backList::removeList(screen().back);
    onExit([] { exit(); });
}

void exit() {
    State& s = state();
    screen().life.exit();
    if (!isOpen()) return;
    if (screen().backOnStack()) backList::removeList(screen().back);
    s.list.reset();
    screen().dropRoot();
    // The opener is moved out before the state is replaced and called last, so its callback finds
    // the picker closed and may open another one without its state being wiped afterwards.
    const Opener opener = std::exchange(s.opener, {});
    s = State{};
    if (opener.onCloseEquipChoose) opener.onCloseEquipChoose();
}

ui::WidgetPtr rowWidget(std::int64_t index) {
    return state().list ? state().list->widgetOf(index) : nullptr;
}

// Tears down without the opener's callback, and without the isOpen check that lets exit stop
// early.
void reset() {
    screen().life.exit();
    if (screen().backOnStack()) backList::removeList(screen().back);
    screen().dropRoot();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::equipChoose
