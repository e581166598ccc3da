// The composition screen; see equipCompose.h.
#include "scene/equipCompose.h"

#include <algorithm>
#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/equip.h"
#include "common/template/data/magicStone.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/effectPanel.h"
#include "scene/equipComposeInfo.h"
#include "scene/equipComposeList.h"
#include "scene/guide/openFunction.h"
#include "scene/kit_screen.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::equipCompose {
namespace {

namespace core = common::system::core;
namespace equip = common::template_::data::equip;
namespace magicStone = common::template_::data::magicStone;
namespace of = guide::openFunction;
namespace parts = equipComposeList::parts;
namespace ui = platform::engine::ui;
using common::template_::templateRow;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
// The sign gives the side. onEnter uses +640 for the card and -640 for the container and button,
// and onExit swaps the signs, so each group leaves on the side opposite to the one it came from.
constexpr double kSlide = 640;
constexpr double kSlideTime = 0.3;
constexpr double kFadeTime = 0.5;
// The two colours go on the held figure, never on the needed one.
constexpr platform::engine::Color3 kShort{255, 0, 0};
constexpr platform::engine::Color3 kEnough{255, 255, 255};
// The card slides in from the right going left, the container and the button the other way.
constexpr const char* kFromRight[] = {"badge", "badge_bg"};
constexpr const char* kFromLeft[] = {"container", "btn_make"};

// Built once and shared by every open. Its `back` serves the button in tree as well as the back
// list, which is why onBack takes an event name and acts on "releaseUp" alone.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

// The names form the paths used with screen().at. material_tmp is a template: addListRow hides it
// and clones it for each ingredient.
WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("back_btn", WidgetDesc::of("Button").func(screen().back))
        .add("guide", kit::eventButton(onGuide))
        .add("label", WidgetDesc::of("Label"));
    WidgetDesc badge = WidgetDesc::of("Layout");
    badge.add("prop", WidgetDesc::of("Layout").add("icon", WidgetDesc::of("ImageView")))
        .add("lb_name", WidgetDesc::of("Label"))
        .add("lb_desc", WidgetDesc::of("Label"))
        .add("lb_num", WidgetDesc::of("Label"));
    WidgetDesc bottom = WidgetDesc::of("Layout");
    bottom.add("needGold", WidgetDesc::of("Label")).add("haveGold", WidgetDesc::of("Label"));
    WidgetDesc container = WidgetDesc::of("Layout");
    container.add("top_panel", WidgetDesc::of("Layout"))
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", WidgetDesc::of("ImageView"))
        .add("line", WidgetDesc::of("ImageView"))
        .add("bottom_panel", bottom)
        .add("material_tmp", WidgetDesc::of("ImageView"));
    return WidgetDesc::root()
        .add("back", WidgetDesc::of("ImageView"))
        .add("top", top)
        .add("badge_bg", WidgetDesc::of("ImageView"))
        .add("badge", badge)
        .add("container", container)
        .add("btn_make", kit::eventButton(onMake));
}

// isEquip picks the table, the recipe reader, the cost field and the server call. create does not
// take it as a parameter, so it must be in the state before create runs; exit leaves it as it is.
const char* tableName() { return state().isEquip ? "equip" : "magicStone"; }

// A stone's name carries its level unless the level reads 0.
std::string stoneName(const templateRow& row) {
    const std::string lv = row.text("lv");
    return row.integer("lv") != 0 ? row.text("name") + " Lv" + lv : row.text("name");
}

void setTexture(const ui::WidgetPtr& widget, const std::string& file) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(widget))
        image->loadTexture(file);
}

void setColour(const ui::WidgetPtr& widget, platform::engine::Color3 colour) {
    if (widget) widget->setColor(colour);
}

// The id and the mode go into the info panel's state first, since createSubWidget passes only the
// module and the noEffect flag.
void onMaterialTap(std::int64_t id) {
    if (!isOpen()) return;
    equipComposeInfo::state().isEquip = state().isEquip;
    equipComposeInfo::state().info = id;
    createSubWidget(&equipComposeInfo::subWidget(), true);
}

// The pointer form of any_cast gives null for an empty host or one of another type instead of
// throwing, hence the checks at the callers. The pointer refers into state().host and must not be
// kept once host is replaced.
const Opener* opener() { return std::any_cast<Opener>(&state().host); }

void onSucceed(const std::vector<Json>& args) {
    // Only a first argument of exactly true starts the celebration; with no arguments or another
    // value the figures are just refreshed.
    showContainer(!args.empty() && args[0] == Json(true));
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

// Places one row in a content area that grows upward from 0. With rows of 100 in a view 250 high,
// three rows make it 300 and their centres lie at 250, 150 and 50. A single row keeps the view's
// 250 and sits at 200, at the top. count must be the final number of rows in each call, or rows
// would be placed against different heights.
ui::WidgetPtr addListRow(const std::shared_ptr<ui::ScrollView>& view,
                         const ui::WidgetPtr& rowTemplate, std::size_t index, std::size_t count) {
    rowTemplate->setVisible(false);
    const double height =
        std::max(view->contentSize().height, kRowHeight * static_cast<double>(count));
    // Only a change of height resizes and jumps to the top, so in a run of calls with one count
    // this happens at the first row at most.
    if (view->innerContainer()->contentSize().height != height) {
        view->setInnerContainerSize({view->contentSize().width, height});
        view->jumpToTop();
    }
    const ui::WidgetPtr row = rowTemplate->clone();
    row->setVisible(true);
    // Adding the anchor's share of the width puts the left edge at kRowX for any anchor: with
    // anchor 0.5 and width 600 the position is kRowX + 300.
    row->setPosition(kRowX + row->anchorPoint().x * row->contentSize().width,
                     height - kRowHeight * (static_cast<double>(index) + 0.5));
    view->innerContainer()->addChild(row);
    return row;
}

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    return parts::moduleOf<create, onEnter, onExit, exit, setTouchEnabled>();
}

void showBadge() {
    State& s = state();
    if (!isOpen() || !s.info) return;
    std::int64_t held = 0;
    if (const templateRow* row = equipComposeList::rowIn(tableName(), *s.info)) {
        screen().setText("badge/lb_name", s.isEquip ? row->text("name") : stoneName(*row));
        screen().setText("badge/lb_desc", row->text("desc"));
        setTexture(screen().at("badge/prop/icon"), "item/icon_item_" + row->text("icon") + ".png");
    }
    // heldCount takes true for stones and false for equipment, the reverse of isEquip. The count
    // is shown and reported to the host even when the product has no row.
    held = s.isEquip ? equipComposeList::heldCount(false, *s.info)
                     : equipComposeList::heldCount(true, *s.info);
    screen().setText("badge/lb_num", std::to_string(held));
    if (const Opener* o = opener(); o && o->updateSelectedNumber) o->updateSelectedNumber(held);
}

// Rebuilds the ingredient rows and, with them, the two shortage flags and confirmText that onMake
// relies on. It runs on opening and after each success event, so those values are as fresh as the
// last such run.
void showMaterial() {
    State& s = state();
    if (!isOpen() || !s.info) return;
    const templateRow* product = equipComposeList::rowIn(tableName(), *s.info);
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(screen().at("container/scroll"));
    const ui::WidgetPtr rowTemplate = screen().at("container/material_tmp");
    // The rows are clones added to the scroll view by the previous run; without removing them the
    // new ones would lie on top.
    for (const NodePtr& node : s.rowNodes) node->removeFromParent();
    s.rowNodes.clear();
    s.materials.clear();
    s.materialNotEnough = false;
    s.goldNotEnouogh = false;
    s.confirmText.clear();
    const std::vector<equip::ingredient> recipe = !product    ? std::vector<equip::ingredient>{}
                                                  : s.isEquip ? equip::composeOf(*product)
                                                              : magicStone::composeOf(*product);
    for (const equip::ingredient& entry : recipe) {
        // The name starts as the id in digits and is replaced once a row is found, so an
        // ingredient without one can still be listed.
        Material m{entry.id, std::to_string(entry.id), entry.count, 0};
        if (const templateRow* row = equipComposeList::rowIn(tableName(), entry.id)) {
            m.name = !s.isEquip && !magicStone::isMaterial(*row)
                         ? row->text("name") + " Lv" + row->text("lv")
                         : row->text("name");
        } else {
            // The load check refuses such a recipe; shown by its id with nothing held.
            core::print("equipCompose: material " + std::to_string(entry.id) + " of " +
                        std::to_string(*s.info) + " has no row");
        }
        // For stones this is another count than the heldCount that showBadge puts on the card, so
        // the two figures for one stone may differ.
        m.have = s.isEquip ? equipComposeList::heldCount(false, entry.id)
                           : equipComposeList::getStoneNumRemoveOnTeam(entry.id);
        // One short ingredient marks the whole recipe: needing 3 and having 2 sets the flag,
        // having 3 does not.
        if (m.have < m.need) s.materialNotEnough = true;
        if (!s.confirmText.empty()) s.confirmText += ", ";
        // The separator goes in front of every entry but the first, giving for example "A×2, B×1"
        // for the confirmation.
        s.confirmText += m.name + "×" + std::to_string(m.need);
        s.materials.push_back(m);
    }
    if (view && rowTemplate) {
        // A second pass, because addListRow needs the full number of materials to place even the
        // first row.
        for (std::size_t i = 0; i < s.materials.size(); ++i) {
            const Material& m = s.materials[i];
            const ui::WidgetPtr row = addListRow(view, rowTemplate, i, s.materials.size());
            if (const templateRow* material = equipComposeList::rowIn(tableName(), m.id))
                setTexture(kit::childOf(kit::childOf(row, "prop"), "icon"),
                           "item/icon_item_" + material->text("icon") + ".png");
            kit::setChildText(row, "lb_name", m.name);
            kit::setChildText(row, "lb_need", std::to_string(m.need));
            kit::setChildText(row, "lb_have", std::to_string(m.have));
            setColour(kit::childOf(row, "lb_have"), m.have < m.need ? kShort : kEnough);
            row->setTouchEnabled(true);
            // Copied so the listener holds a plain value; m refers into s.materials, which the
            // next showMaterial clears while the listener may still exist.
            const std::int64_t id = m.id;
            row->addTouchEventListener([id](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) onMaterialTap(id);
            });
            s.rowNodes.push_back(row);
        }
    }
    // The price stands under composeGold in the equip table and under gold in the stone table.
    const std::int64_t cost = product ? product->integer(s.isEquip ? "composeGold" : "gold") : 0;
    const std::int64_t gold = data().UserInfo.gold();
    // Exactly enough counts as enough: 500 gold for a cost of 500 leaves the flag false.
    s.goldNotEnouogh = gold < cost;
    screen().setText("container/bottom_panel/needGold", std::to_string(cost));
    screen().setText("container/bottom_panel/haveGold", std::to_string(gold));
    setColour(screen().at("container/bottom_panel/haveGold"), s.goldNotEnouogh ? kShort : kEnough);
}

// The figures are refreshed before the celebration opens. flag is true only from onSucceed, and a
// composed stone gets the refresh without a celebration.
void showContainer(bool flag) {
    State& s = state();
    if (!isOpen()) return;
    showBadge();
    showMaterial();
    if (flag && s.isEquip && s.info) {
        // Variant 6 reads the piece from the panel's input, so this must precede create. The
        // finishing guide step waits in the callback until the player taps the celebration away.
        effectPanel::input().equipTmpId = *s.info;
        effectPanel::create(6, [] { of::checkAndShowFunction(kFinishStep); });
    }
}

void onMake(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !isOpen() || !s.info) return;
    // Gold is checked first, so a player short of both sees only the gold message.
    if (s.goldNotEnouogh) {
        alert::create(equip::goldShortText);
        return;
    }
    if (s.materialNotEnough) {
        alert::create(equip::materialShortText);
        return;
    }
    // The id is copied for okFunc, which runs later, when the state may show another product.
    const std::int64_t id = *s.info;
    alert::Options options;
    if (s.isEquip) {
        // The guide's click is pushed when the question opens, not when it is confirmed.
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kMakeStep));
        options.okFunc = [id] { core::call(logic::interface::compressEquip, id); };
        alert::create("确认消耗『" + s.confirmText + "』制作该装备吗？", std::move(options));
    } else {
        options.okFunc = [id] { core::call(logic::interface::compressStone, id); };
        alert::create("确认消耗『" + s.confirmText + "』制作该魔魂石吗？", std::move(options));
    }
}

void onOpenFunctionChange() {
    State& s = state();
    // The step is offered for the configured tutorial piece alone. create calls this once itself,
    // as the change event may have fired before the screen was listening.
    if (!isOpen() || !s.isEquip || s.info != of::CONF().EQUIP_SYNTHESIS_EQUIP_TEMPLATEID) return;
    if (const ui::WidgetPtr button = screen().at("btn_make"))
        of::checkAndShowFunction(kMakeStep, button);
}

// On a 1136 high screen extra is 176: the container and scroll view grow by 176 and the top parts
// move up by 176. The changes add to the present sizes, so it may run only once per load; a second
// run would make it 352.
void adaptScreen() {
    const double extra = globals::state().Screen.height - kDesignHeight;
    if (extra <= 0) return;
    const auto grow = [](const ui::WidgetPtr& node, double by) {
        if (node) node->setContentSize(node->contentSize().width, node->contentSize().height + by);
    };
    const auto move = [](const ui::WidgetPtr& node, double dy) {
        if (node) node->setPosition(node->position().x, node->position().y + dy);
    };
    // The layout stands on its foot: the list grows upward with its container, whose top panel
    // goes up with it, and the card and the title bar keep their distance from the top; the make
    // button, below the list, stays.
    for (const char* path : {"container", "back", "container/scroll", "container/scroll_bg"})
        grow(screen().at(path), extra);
    for (const char* path : {"container/top_panel", "top", "badge", "badge_bg"})
        move(screen().at(path), extra);
}

NodePtr create(const NodePtr& parent, const std::any& parentModule,
               std::optional<std::int64_t> info) {
    // Closing the open screen tells the old host, through onCloseEquipCompose, before the new host
    // is stored.
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.host = parentModule;
    s.info = info;
    if (!screen().load(kLayout, tree(), parent, subWidget(), kZ)) return nullptr;
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    screen().setText("top/label", s.isEquip ? "装备合成" : "魔魂合成");
    // Has to come before showContainer, because addListRow places the rows by the scroll view's
    // height.
    adaptScreen();
    showContainer();
    screen().life.listen("ON_COMPRESS_EQUIP_SUCCEED", onSucceed);
    screen().life.listen("ON_COMPRESS_STONE_SUCCEED", onSucceed);
    screen().life.listen("OPEN_FUNCTION_CHANGE",
                         [](const std::vector<Json>&) { onOpenFunctionChange(); });
    // The last two callbacks let the slot send this screen away and bring it back around the info
    // panel, so onEnter and onExit can run several times during one open.
    kit::attach(
        s.slot, screen().life, s.this_, parent,
        std::any(equipComposeInfo::Opener{[](SubWidgetModule* m) { createSubWidget(m); }, {}}), {},
        [](std::function<void()> done) { onExit(std::move(done)); },
        [](std::function<void()> done) { onEnter(std::move(done)); });
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();
    onOpenFunctionChange();
    screen().offerBack();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    state().this_->setVisible(true);
    // Offers the button again after onBack withdrew it.
    screen().setOffered("top/back_btn", true);
    screen().enterTitle("top", "top/label", std::move(func));
    parts::fade(screen().at("back"), true, kFadeTime);
    for (const char* path : kFromRight) parts::slide(screen().at(path), kSlide, true, kSlideTime);
    for (const char* path : kFromLeft) parts::slide(screen().at(path), -kSlide, true, kSlideTime);
}

void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    parts::fade(screen().at("back"), false, kFadeTime);
    for (const char* path : kFromRight) parts::slide(screen().at(path), -kSlide, false, kSlideTime);
    for (const char* path : kFromLeft) parts::slide(screen().at(path), kSlide, false, kSlideTime);
    // func goes with the title's leaving and is not called here directly.
    parts::dropTitle(screen(), std::move(func));
}

// Unlike a reset it keeps isEquip and info in the state. The host is moved to a local before it is
// told, so its callback can open the screen again without the new host being lost.
void exit() {
    State& s = state();
    screen().life.exit();
    if (!isOpen()) return;
    kit::clear(s.slot);
    if (screen().backOnStack()) backList::removeList(screen().back);
    s.rowNodes.clear();
    s.materials.clear();
    screen().dropRoot();
    s.materialNotEnough = false;
    s.goldNotEnouogh = false;
    const std::any host = std::exchange(s.host, {});
    s.parent = nullptr;
    if (const Opener* o = std::any_cast<Opener>(&host); o && o->onCloseEquipCompose)
        o->onCloseEquipCompose();
}

void createSubWidget(SubWidgetModule* m, bool noEffect) {
    if (!isOpen()) return;
    // Clears what an earlier opening left in the slot, so the next panel does not start with old
    // arguments.
    state().slot.args.clear();
    kit::fill(state().slot, m, noEffect);
}

// Does not close the screen itself: it asks the host for an empty sub-widget and leaves the
// closing to it. The button is withdrawn and the back entry removed first, so a second press
// during the move does not ask again.
void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    screen().setOffered("top/back_btn", false);
    if (screen().backOnStack()) backList::removeList(screen().back);
    if (const Opener* o = opener(); o && o->createSubWidget) o->createSubWidget(nullptr);
}

void onGuide(const std::string&) {}  // the guide button has no action here

void setTouchEnabled(bool) {}  // touches are not switched during the moves

// Null past the last ingredient, and for every index after exit has cleared the rows.
NodePtr materialRow(std::size_t index) {
    return index < state().rowNodes.size() ? state().rowNodes[index] : nullptr;
}

void reset() {
    parts::drop(screen(), state().slot);
    // Also drops isEquip and info, which exit leaves in place, so the mode must be set again
    // before the next create.
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::equipCompose
