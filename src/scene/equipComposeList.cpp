// The compose list; see equipComposeList.h.
#include "scene/equipComposeList.h"

#include <set>
#include <string>
#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/equip.h"
#include "common/template/gamedata.h"
#include "common/template/data/magicStone.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/equipCompose.h"
#include "scene/guide/openFunction.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::equipComposeList {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace equip = common::template_::data::equip;
namespace magicStone = common::template_::data::magicStone;
namespace of = guide::openFunction;
namespace ui = platform::engine::ui;
using common::template_::templateRow;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
constexpr double kBackAbove =
    40;  // the back panel is taller than the list by this, `bg` by kBgAbove
constexpr double kBgAbove = 10;
constexpr double kSlide = 640;
// Distance the title bar travels when it leaves; dropTitle uses it for this screen and for the
// material sources.
constexpr double kTopBarDrop = 200;
constexpr double kEffectTime = 0.3;
constexpr const char* kTitle = "装备合成";
// The parts that slide with the list.
constexpr const char* kSliding[] = {"bg", "bottom_bar", "scroll", "scroll_bg"};
// "bg" and "bottom_bar" are in both lists, so they fade and slide at once, while "back" only fades
// and the scroll parts only slide.
constexpr const char* kFading[] = {"back", "bg", "bottom_bar"};

// Tied to fields of the state that load fills. reset assigns into the same state object, so this
// one instance serves every opening.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("back_btn", WidgetDesc::of("Button").func(screen().back))
        .add("guide", kit::eventButton(onGuide))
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

// A missing id counts as 0. Searching with find keeps the map unchanged, where operator[] would
// add an entry.
std::int64_t countIn(const std::map<std::int64_t, std::int64_t>& counts, std::int64_t id) {
    const auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
}

// The group is the only mark of the mode: with a group the rows are levels of a magic stone,
// without one they are equipment. It therefore has to be set before any row is built, drawn or
// tapped.
bool stoneMode() { return state().group.has_value(); }

void setTexture(const ui::WidgetPtr& widget, const std::string& file) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(widget))
        image->loadTexture(file);
}

// Called by the counted list to fill a row widget. The list counts from 1 and rows from 0, so
// index 1 draws rows[0]; 0 or an index past the end draws nothing.
void drawRow(const ui::WidgetPtr& widget, std::int64_t index) {
    State& s = state();
    if (!widget || index < 1 || static_cast<std::size_t>(index) > s.rows.size()) return;
    const Row& row = s.rows[static_cast<std::size_t>(index - 1)];
    const bool stones = stoneMode();
    const templateRow* product = rowIn(stones ? "magicStone" : "equip", row.id);
    if (product) {
        setTexture(kit::childOf(kit::childOf(widget, "prop"), "icon"),
                   "item/icon_item_" + product->text("icon") + ".png");
        kit::setChildText(
            widget, "lb_name",
            stones ? product->text("name") + " Lv" + product->text("lv") : product->text("name"));
        kit::setChildText(widget, "lb_desc", product->text("desc"));
        if (stones) {
            kit::setChildText(widget, "lb_mp", product->text("mp"));
            kit::showChild(widget, "lb_mp", true);
            kit::showChild(widget, "lb2", true);
        }
    }
    // The count and the shade come from the Row, not the template, so they are drawn even for a
    // product without a template row.
    kit::setChildText(widget, "lb_num", std::to_string(row.count));
    kit::showChild(widget, "disable_layout", row.shaded);
    // The guide's pointer belongs to one configured piece of equipment. The mode is checked as
    // well, because a stone id from the other table could have the same number.
    if (!stones && row.id == of::CONF().EQUIP_SYNTHESIS_EQUIP_TEMPLATEID)
        of::checkAndShowFunction(kChooseStep, widget);
}

// The index counts from 1 and is checked again here, since the rows may have been rebuilt since
// the widget was drawn.
void onRowTap(std::int64_t index) {
    State& s = state();
    if (!isOpen() || index < 1 || static_cast<std::size_t>(index) > s.rows.size()) return;
    const std::size_t at = static_cast<std::size_t>(index - 1);
    if (!stoneMode()) logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kChooseStep));
    // Remembered as an index, not an id, so that updateSelectedNumber can find the row when the
    // composition screen reports a new count.
    s.selected = at;
    // isEquip is a field the composition screen reads, so it is set before the slot creates that
    // screen; the product id goes separately, as a create argument.
    equipCompose::state().isEquip = !stoneMode();
    createSubWidget(&equipCompose::subWidget(), true, s.rows[at].id);
}

// The caption adds up the copies held while the list gets the number of rows: counts of 2, 0 and 3
// show 5 in the caption and make 3 rows.
void showRows() {
    State& s = state();
    std::int64_t total = 0;
    for (const Row& row : s.rows) total += row.count;
    screen().setText("bottom_bar/char_num", "数量 " + std::to_string(total));
    if (s.list) s.list->setTotal(static_cast<std::int64_t>(s.rows.size()));
}

void makeList() {
    State& s = state();
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(screen().at("scroll"));
    const ui::WidgetPtr rowTemplate = screen().at("badge_tmp");
    if (rowTemplate) rowTemplate->setVisible(false);
    widget::countedList::Config config;
    // The same height difference that moves the title bar up in create, so list and title follow
    // one rule on a taller screen.
    config.heightOffset = globals::state().Screen.height - kDesignHeight;
    config.width = 2 * kRowCentreX;
    config.height = kRowHeight;
    config.paint = drawRow;
    config.itemClick = onRowTap;
    s.list = widget::countedList::create(view, screen().at("scroll_bg/scroll_bar"),
                                         screen().at("scroll_bg"), rowTemplate, std::move(config));
    if (!view) return;
    // The panels stand behind the list, a little taller.
    const double listHeight = view->contentSize().height;
    for (const auto& [path, above] : {std::pair{"back", kBackAbove}, std::pair{"bg", kBgAbove}}) {
        if (const ui::WidgetPtr node = screen().at(path))
            node->setContentSize(node->contentSize().width, listHeight + above);
    }
}

// The hub's host record, when the host is not the hub.
const Opener* opener() { return std::any_cast<Opener>(&state().host); }

}  // namespace

State& state() { return kit::stateOf<State>(); }

// Null stands for an unknown table as well as an unknown id, so callers test one result for both.
const common::template_::templateRow* rowIn(const char* table, std::int64_t id) {
    const common::template_::Table* t = gamedata::table(table);
    return t ? t->find(id) : nullptr;
}

std::int64_t heldCount(bool stone, std::int64_t id) {
    return stone ? countIn(data().stoneList, id) : countIn(data().UserInfo.equipList(), id);
}

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    return parts::moduleOf<create, onEnter, onExit, exit, setTouchEnabled>();
}

// Counts the copies of a stone that are free to be used up. Ids from every team go into one set,
// so a stone carried by several teams is taken off once, not once per team.
std::int64_t getStoneNumRemoveOnTeam(std::int64_t stoneId) {
    std::set<std::int64_t> carried;
    for (const auto& [team, body] : data().newTeamList) {
        const auto stones = body.find("stoneList");
        if (stones == body.end() || !stones->is_array()) continue;
        for (const Json& stone : *stones) {
            // Entries that are not whole numbers, and zeros, are skipped, so they never mark a
            // stone as carried.
            if (const auto id = common::template_::wholeNumber(stone); id && *id != 0)
                carried.insert(*id);
        }
    }
    const std::int64_t held = countIn(data().stoneList, stoneId);
    // With 3 held, the result is 2 whether one team or two carry the stone; 1 held and carried
    // gives 0. The test for held keeps the result from going below zero.
    return held > 0 && carried.contains(stoneId) ? held - 1 : held;
}

// Returns true when at least one material is short, which is the reverse of what the name
// suggests; the result goes straight into Row::shaded. An unknown product and an empty recipe both
// give false.
bool isMaterialEnough(std::int64_t id, bool stones) {
    const templateRow* product = rowIn(stones ? "magicStone" : "equip", id);
    if (!product) return false;
    const std::vector<equip::ingredient> recipe =
        stones ? magicStone::composeOf(*product) : equip::composeOf(*product);
    const auto bag = data().UserInfo.equipList();
    for (const equip::ingredient& entry : recipe) {
        // Stones in use by a team are held back by one, while equipment is counted as it lies in
        // the bag. With 3 needed and 2 available the loop ends at once with true; exactly 3 is
        // enough.
        const std::int64_t have =
            stones ? getStoneNumRemoveOnTeam(entry.id) : countIn(bag, entry.id);
        if (have < entry.count) return true;
    }
    return false;
}

bool isMaterialEnough(std::int64_t id) { return isMaterialEnough(id, stoneMode()); }

// Rebuilds the rows from the table, the bag and the cleared stages, in the order composeList
// gives. The shortage is taken from its entries, so isMaterialEnough is not asked here.
void createEquipBtn() {
    State& s = state();
    s.rows.clear();
    if (const common::template_::Table* table = gamedata::table("equip")) {
        const auto bag = data().UserInfo.equipList();
        for (const equip::composable& entry :
             equip::composeList(*table, bag, data().UserInfo.multiBattleClear())) {
            const std::int64_t id = entry.row->id();
            s.rows.push_back({id, countIn(bag, id), entry.materialShort});
        }
    }
    showRows();
    screen().setText("top/label", kTitle);
}

// Lists the levels of the chosen group that can be composed, skipping the others. Unlike the
// equipment list it sets no title, so the label keeps what the layout gave it.
void createStoneBtn() {
    State& s = state();
    s.rows.clear();
    if (const common::template_::Table* table = gamedata::table("magicStone"); table && s.group) {
        for (const templateRow* row : magicStone::levelList(*table, *s.group, data().stoneList)) {
            if (!magicStone::composable(*row)) continue;
            s.rows.push_back({row->id(), countIn(data().stoneList, row->id()),
                              isMaterialEnough(row->id(), true)});
        }
    }
    showRows();
}

// Called by the composition screen with the product's held count. It needs a row tapped earlier
// and still within the list; otherwise nothing changes and the host is not told either.
void updateSelectedNumber(std::int64_t num) {
    State& s = state();
    if (!isOpen() || !s.selected || *s.selected >= s.rows.size()) return;
    if (stoneMode()) {
        // Counts and materials of stones come from the same store, so one composition can change
        // several rows; all are rebuilt and num is not needed for them.
        createStoneBtn();
    } else {
        Row& row = s.rows[*s.selected];
        row.count = num;
        row.shaded = isMaterialEnough(row.id, false);
        // The list counts from 1, so the stored index 0 is repainted as row 1.
        if (s.list) s.list->repaint(static_cast<std::int64_t>(*s.selected + 1));
    }
    // The count is also passed on to this screen's own host, if that host gave a callback for it.
    if (const Opener* o = opener(); o && o->updateSelectedNumber) o->updateSelectedNumber(num);
}

NodePtr create(const NodePtr& parent, const std::any& parentModule,
               std::optional<std::int64_t> group) {
    // A reopening closes the old screen first. exit clears parent, host and group, so the new
    // values must be stored after it.
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.host = parentModule;
    s.group = group;
    if (!screen().load(kLayout, tree(), parent, subWidget(), kZ)) return nullptr;
    // The title bar keeps its distance from the top of a taller screen.
    if (const ui::WidgetPtr top = screen().at("top"))
        top->setPosition(top->position().x,
                         top->position().y + globals::state().Screen.height - kDesignHeight);
    // The list has to exist before the rows are made, because showRows hands it their number;
    // without it the rows would be stored but not announced.
    makeList();
    if (group) {
        createStoneBtn();
    } else {
        createEquipBtn();
    }
    // The composition screen gets this record as its host: the first callback lets it give the
    // slot back, the second reports counts. The third is left empty, so its closing calls nothing
    // here.
    kit::attach(
        s.slot, screen().life, s.this_, parent,
        std::any(equipCompose::Opener{[](SubWidgetModule* m) { createSubWidget(m); },
                                      [](std::int64_t num) { updateSelectedNumber(num); },
                                      {}}),
        {}, [](std::function<void()> done) { onExit(std::move(done)); },
        [](std::function<void()> done) { onEnter(std::move(done)); });
    // The delays are cleared only after attach, so nothing that attach sets for them remains.
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();
    screen().offerBack();
    screen().life.listen("OPEN_FUNCTION_CHANGE",
                         [](const std::vector<Json>&) { onOpenFunctionChange(); });
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    state().this_->setVisible(true);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
        root->setTouchEnabled(true);
    // Back stays off until the title has arrived, so the player cannot leave halfway through the
    // entry. The caller's callback runs after it is on again.
    screen().setOffered("top/back_btn", false);
    screen().enterTitle("top", "top/label", [func = std::move(func)] {
        screen().setOffered("top/back_btn", true);
        if (func) func();
    });
    for (const char* path : kFading) parts::fade(screen().at(path), true, kEffectTime);
    for (const char* path : kSliding) parts::slide(screen().at(path), kSlide, true, kEffectTime);
    main::hideTopPanel();
    main::showBottomPanel();
}

// Back and the root's touches are switched off first, so a tap during the slide cannot start
// another action; onEnter switches both on again.
void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    screen().setOffered("top/back_btn", false);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
        root->setTouchEnabled(false);
    for (const char* path : kFading) parts::fade(screen().at(path), false, kEffectTime);
    for (const char* path : kSliding) parts::slide(screen().at(path), kSlide, false, kEffectTime);
    parts::dropTitle(screen(), std::move(func));
}

void exit() {
    State& s = state();
    screen().life.exit();
    if (!isOpen()) return;
    // The child in the slot is cleared while this screen's root still exists, and only then is the
    // root dropped.
    kit::clear(s.slot);
    if (screen().backOnStack()) backList::removeList(screen().back);
    s.list.reset();
    screen().dropRoot();
    const std::any host = std::exchange(s.host, {});
    s.rows.clear();
    s.selected.reset();
    s.group.reset();
    s.parent = nullptr;
    // The host hears of the closing last, when the fields are already cleared, so it finds this
    // screen closed and may open it again from the callback.
    if (const Opener* o = std::any_cast<Opener>(&host); o && o->onCloseEquipComposeList)
        o->onCloseEquipComposeList();
}

void createSubWidget(SubWidgetModule* m, bool noEffect, std::optional<std::int64_t> info) {
    State& s = state();
    if (!isOpen()) return;
    // Old arguments are removed first, otherwise a later module would be created with the id of an
    // earlier product. The id is added only when one is given.
    s.slot.args.clear();
    if (info) s.slot.args.push_back(*info);
    kit::fill(s.slot, m, noEffect);
}

// Switching the button off at once keeps a second tap from repeating the step while the screen
// leaves.
void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    screen().setOffered("top/back_btn", false);
    if (screen().backOnStack()) backList::removeList(screen().back);
    // A host with an Opener record gets its slot back through null. Without one, the list was
    // opened by the hub, and the hub's own calls below lead back to the city.
    if (const Opener* o = opener(); o && o->createSubWidget) {
        o->createSubWidget(nullptr);
        return;
    }
    main::hideBadgePanel();
    main::onBigCity("releaseUp");
}

void onGuide(const std::string&) {}  // the guide button has no action here

void onOpenFunctionChange() {}  // nothing on this screen follows the unlocks

void setTouchEnabled(bool) {}  // touches are not switched during the moves

// Counts from 1 like drawRow, and gives null while no list has been made.
ui::WidgetPtr rowWidget(std::int64_t index) {
    return state().list ? state().list->widgetOf(index) : nullptr;
}

void reset() {
    parts::drop(screen(), state().slot);
    state() = State{};
}

namespace parts {

// Fading in starts from zero whatever the opacity was; fading out starts from the current value,
// so a fade broken off halfway does not jump. A null node is skipped, so callers need not test
// their lookups.
void fade(const ui::WidgetPtr& node, bool in, double time) {
    if (!node) return;
    if (in) node->setOpacity(0);
    node->runAction(platform::engine::action::fadeTo(time, in ? 255 : 0));
}

// The offset x is where a part comes from when entering and where it goes when leaving, so the
// sign chooses the side.
void slide(const ui::WidgetPtr& node, double x, bool in, double time) {
    if (!node) return;
    if (in) {
        tool::createEnterEffect(node, {x, 0, false, true}, time);
    } else {
        tool::createExitEffect(node, {x, 0, true, false}, time, true);
    }
}

// func is called even when the layout has no "top", because the timer does not depend on the
// title. It runs after 0.3, the same time as the slides of both screens that use this.
void dropTitle(kit::Screen& screen, std::function<void()> func) {
    if (const ui::WidgetPtr top = screen.at("top"))
        tool::createExitEffect(top, {0, -kTopBarDrop, true, false}, kEffectTime, true);
    // The end by the screen's own timer: it dies with the opening.
    screen.life.once(screen.hideThen(std::move(func)), kEffectTime);
}

// The shared part of both screens' reset: the life ends first so that no timer acts on a
// half-removed screen, then the slot, the back handler and the root go. No host callback is
// called.
void drop(kit::Screen& screen, kit::Slot& slot) {
    screen.life.exit();
    kit::clear(slot);
    if (screen.backOnStack()) backList::removeList(screen.back);
    screen.dropRoot();
}

}  // namespace parts

TAVO_RESET(reset);

}  // namespace scene::equipComposeList
