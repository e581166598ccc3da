// The material sources; see equipComposeInfo.h.
#include "scene/equipComposeInfo.h"

#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/equip.h"
#include "common/template/templateRow.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/equipCompose.h"
#include "scene/equipComposeList.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/teamConfirm.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::equipComposeInfo {
namespace {

namespace core = common::system::core;
namespace equip = common::template_::data::equip;
namespace parts = equipComposeList::parts;
namespace ui = platform::engine::ui;
using common::template_::templateRow;
using logic::userdata::data;
using tool::WidgetDesc;

// adaptScreen hands out only what the screen has beyond this height, so a screen of 1136 leaves
// 176 to share and one of 960 or less is left as loaded.
constexpr double kDesignHeight = 960;
constexpr double kSlide = 640;
constexpr double kSlideTime = 0.3;
constexpr double kFadeTime = 0.5;
constexpr std::int64_t kHalvingBonus = 2;

// Made on first use and tied to the this_ and widget fields of the state, which load fills. reset
// assigns a new State into the same object instead of replacing it, so the tie holds from one
// opening to the next.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

// The names and the nesting here are the paths used by the rest of the code, such as
// "badge/prop/icon" or "container/scroll_point". A renamed node has to be renamed in those strings
// too, since the compiler does not check them.
WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    // The guide button has no action on this screen.
    top.add("back_btn", WidgetDesc::of("Button").func(screen().back))
        .add("guide", WidgetDesc::of("Button"))
        .add("label", WidgetDesc::of("Label"));
    WidgetDesc badge = WidgetDesc::of("Layout");
    badge.add("prop", WidgetDesc::of("Layout").add("icon", WidgetDesc::of("ImageView")))
        .add("lb_name", WidgetDesc::of("Label"))
        .add("lb_desc", WidgetDesc::of("Label"))
        .add("lb_num", WidgetDesc::of("Label"));
    WidgetDesc container = WidgetDesc::of("Layout");
    container.add("lb_source", WidgetDesc::of("Label"))
        .add("lb_point", WidgetDesc::of("Label"))
        .add("lb_multi", WidgetDesc::of("Label"))
        .add("line", WidgetDesc::of("ImageView"))
        .add("scroll_point", WidgetDesc::of("ScrollView"))
        .add("scroll_point_bg", WidgetDesc::of("ImageView"))
        .add("scroll_multi", WidgetDesc::of("ScrollView"))
        .add("scroll_multi_bg", WidgetDesc::of("ImageView"))
        .add("point_tmp", WidgetDesc::of("ImageView"))
        .add("multi_tmp", WidgetDesc::of("ImageView"));
    return WidgetDesc::root()
        .add("back", WidgetDesc::of("ImageView"))
        .add("top", top)
        .add("badge_bg", WidgetDesc::of("ImageView"))
        .add("badge", badge)
        .add("container", container);
}

// Does nothing for a null widget or one that is not an ImageView, so callers pass the result of a
// lookup straight in.
void setTexture(const ui::WidgetPtr& widget, const std::string& file) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(widget))
        image->loadTexture(file);
}

// A button's caption: its title, or a label child named "text".
void setCaption(const ui::WidgetPtr& button, const std::string& text) {
    if (const auto b = std::dynamic_pointer_cast<ui::Button>(button)) b->setTitleText(text);
}

// The point is written into the confirmation's state before the slot is filled, so it is already
// there when that screen is created. The isOpen check covers a touch that arrives after this
// screen has closed.
void onGo(std::int64_t pointId) {
    if (!isOpen()) return;
    teamConfirm::state().questId = pointId;
    createSubWidget(&teamConfirm::subWidget(), true);
}

// The pointer form of any_cast gives null for an empty host or one of another type instead of
// throwing, so each caller tests the result before using it.
const Opener* opener() { return std::any_cast<Opener>(&state().host); }

void clearRows(std::vector<NodePtr>& rows) {
    for (const NodePtr& row : rows) row->removeFromParent();
    rows.clear();
}

// The old rows go before the widgets are looked up, so a repeated call never doubles them, and an
// empty list of points simply leaves the view without rows.
void showPoints(const std::vector<equip::source>& points) {
    State& s = state();
    clearRows(s.pointRows);
    const auto view =
        std::dynamic_pointer_cast<ui::ScrollView>(screen().at("container/scroll_point"));
    const ui::WidgetPtr rowTemplate = screen().at("container/point_tmp");
    if (!view || !rowTemplate) return;
    rowTemplate->setVisible(false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const equip::source& source = points[i];
        const ui::WidgetPtr row = equipCompose::addListRow(view, rowTemplate, i, points.size());
        if (const templateRow* point = equipComposeList::rowIn("battlePoint", source.id)) {
            kit::setChildText(row, "lb_name", point->text("name"));
            kit::setChildText(row, "info1", point->text("process"));
            // The cost is shown through shownLoss, so a running bonus is already taken off the
            // number the player sees.
            kit::setChildText(row, "info2",
                              std::to_string(shownLoss(source.id, point->integer("loss"))));
        } else {
            kit::setChildText(row, "lb_name", std::to_string(source.id));
            core::print("equipComposeInfo: point " + std::to_string(source.id) + " has no row");
        }
        const ui::WidgetPtr go = kit::childOf(row, "btn_go");
        // The label itself decides whether the button works: only this exact text makes a row lead
        // on, and with any other text the caption is shown and touches are switched off. A change
        // of the wording in whereToGet has to be made here as well.
        const bool open = source.label == "前往";
        setCaption(go, source.label);
        if (go) {
            go->setTouchEnabled(open);
            // The listener outlives this call, while source refers into a vector that
            // showContainer drops on return, so the id is copied and captured by value.
            const std::int64_t id = source.id;
            if (open)
                go->addTouchEventListener([id](ui::TouchEvent event, const ui::Touch&) {
                    if (event == ui::TouchEvent::releaseUp) onGo(id);
                });
        }
        s.pointRows.push_back(row);
    }
}

// Built like the point rows, from its own view and template, but without a listener: a stage row
// informs and leads nowhere.
void showStages(const std::vector<equip::source>& stages) {
    State& s = state();
    clearRows(s.stageRows);
    const auto view =
        std::dynamic_pointer_cast<ui::ScrollView>(screen().at("container/scroll_multi"));
    const ui::WidgetPtr rowTemplate = screen().at("container/multi_tmp");
    if (!view || !rowTemplate) return;
    rowTemplate->setVisible(false);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const equip::source& source = stages[i];
        const ui::WidgetPtr row = equipCompose::addListRow(view, rowTemplate, i, stages.size());
        if (const templateRow* stage = equipComposeList::rowIn("multiBattle", source.id)) {
            kit::setChildText(row, "lb_name", stage->text("name"));
            kit::setChildText(row, "info1", stage->text("finish_desc"));
        } else {
            // A stage missing from the table still gets its row, with the bare id as its name, so
            // the source is not silently lost; the log names the id.
            kit::setChildText(row, "lb_name", std::to_string(source.id));
            core::print("equipComposeInfo: stage " + std::to_string(source.id) + " has no row");
        }
        // The button only shows the state.
        setCaption(kit::childOf(row, "btn_go"), source.label);
        s.stageRows.push_back(row);
    }
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setTouchEnabled>();
}

std::int64_t shownLoss(std::int64_t pointId, std::int64_t loss) {
    const logic::userdata::PveSpecialInfo& special = data().pveSpecialInfo;
    const auto kind = special.point.find(pointId);
    // The full cost stands unless the point has a bonus entry and an expiry time is known; a
    // missing expiry counts as no bonus.
    if (kind == special.point.end() || !special.expireTime) return loss;
    // The expiry is divided by 1000 to match the synced time: 5000 there means 5 here. The
    // comparison is strict, so the bonus still counts at the very moment of expiry.
    if (core::getSyncedTime() > static_cast<double>(*special.expireTime) / 1000) return loss;
    // Integer division rounds down: a cost of 15 is shown as 7, and a cost of 1 as 0. Other kinds
    // of bonus leave the cost unchanged.
    return kind->second == kHalvingBonus ? loss / 2 : loss;
}

void showBadge() {
    State& s = state();
    if (!isOpen() || !s.info) return;
    if (const templateRow* row =
            equipComposeList::rowIn(s.isEquip ? "equip" : "magicStone", *s.info)) {
        // Only a stone with a level other than 0 gets the suffix: level 3 reads as the name
        // followed by " Lv3", while equipment and level 0 show the bare name.
        const bool levelled = !s.isEquip && row->integer("lv") != 0;
        screen().setText("badge/lb_name", levelled ? row->text("name") + " Lv" + row->text("lv")
                                                   : row->text("name"));
        setTexture(screen().at("badge/prop/icon"), "item/icon_item_" + row->text("icon") + ".png");
    } else {
        screen().setText("badge/lb_name", std::to_string(*s.info));
        core::print("equipComposeInfo: material " + std::to_string(*s.info) + " has no row");
    }
    screen().setText("badge/lb_desc", s.isEquip ? "合成装备材料" : "合成魔魂材料");
    // Equipment and stones are counted in separate stores that are both keyed by template id, so
    // the flag must match isEquip or the count of an unrelated item would appear.
    const std::int64_t held = s.isEquip ? equipComposeList::heldCount(false, *s.info)
                                        : equipComposeList::heldCount(true, *s.info);
    screen().setText("badge/lb_num", std::to_string(held));
}

// Redraws everything that depends on info, and does nothing until the opener has set it. If the
// material has no template row, sources stays empty and both lists are emptied rather than left
// with the previous material's rows.
void showContainer() {
    State& s = state();
    if (!isOpen() || !s.info) return;
    showBadge();
    equip::sources sources;
    if (const templateRow* row =
            equipComposeList::rowIn(s.isEquip ? "equip" : "magicStone", *s.info))
        sources = equip::whereToGet(*row, data().UserInfo.pvePointClear(),
                                    data().UserInfo.multiBattleClear());
    // Only equipment rows are given points.
    if (!s.isEquip) sources.points.clear();
    showPoints(sources.points);
    showStages(sources.stages);
}

void adaptScreen() {
    // Nothing is ever shrunk: zero or negative extra ends the call. With 176 extra, the container
    // and the back panel grow by 176 and each list by 88.
    const double extra = globals::state().Screen.height - kDesignHeight;
    if (extra <= 0) return;
    const auto grow = [](const ui::WidgetPtr& node, double by) {
        if (node) node->setContentSize(node->contentSize().width, node->contentSize().height + by);
    };
    const auto move = [](const ui::WidgetPtr& node, double dy) {
        if (node) node->setPosition(node->position().x, node->position().y + dy);
    };
    // The layout stands on its foot: the two lists share the extra height, each half of it, and
    // the captions and the line between them follow their lists; the card and the title bar keep
    // their distance from the top.
    for (const char* path : {"container", "back"}) grow(screen().at(path), extra);
    // The upper list moves up by the 88 that the lower one gains and grows by 88 itself, so its
    // top edge ends 176 higher, level with the card and title moved below.
    for (const char* path : {"container/scroll_point", "container/scroll_point_bg"}) {
        grow(screen().at(path), extra / 2);
        move(screen().at(path), extra / 2);
    }
    for (const char* path : {"container/scroll_multi", "container/scroll_multi_bg"})
        grow(screen().at(path), extra / 2);
    for (const char* path : {"container/lb_source", "container/lb_point", "top", "badge", "badge_bg"})
        move(screen().at(path), extra);
    for (const char* path : {"container/lb_multi", "container/line"}) move(screen().at(path), extra / 2);
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    // Exit comes before the new parent and host are stored, because it clears both. It leaves
    // isEquip and info alone, so the values the opener set for this opening survive a reopening.
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.host = parentModule;
    if (!screen().load(kLayout, tree(), parent, subWidget(), kZ)) return nullptr;
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    screen().setText("top/label", s.isEquip ? "装备材料" : "魔魂材料");
    // The sizes are settled before the rows are drawn, since addListRow lays rows out from the top
    // of the view.
    adaptScreen();
    showContainer();
    teamConfirm::Opener host;
    // A lambda rather than the function itself, because the record's callback takes one argument
    // and the default for noEffect is not part of a function pointer.
    host.createSubWidget = [](SubWidgetModule* m) { createSubWidget(m); };
    host.onCloseTeamConfirm = [] { onCloseTeamConfirm(); };
    host.composition = true;
    // The slot gets this screen's own leaving and entering as callbacks, each passing its done on,
    // so the moves around a hosted child are those of onExit and onEnter.
    kit::attach(
        s.slot, screen().life, s.this_, parent, std::any(host), {},
        [](std::function<void()> done) { onExit(std::move(done)); },
        [](std::function<void()> done) { onEnter(std::move(done)); });
    s.slot.returnDelay = kReturnDelay;
    // The team confirmation closes once, when it has left (its exit sends the teams it changed).
    s.slot.closeBeforeEntry = true;
    screen().offerBack();
    return s.this_;
}

// After the closed check this_ can be used directly. The callback is moved into the title's entry,
// so nothing below may use func.
void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    state().this_->setVisible(true);
    main::hideBottomPanel();
    screen().setOffered("top/back_btn", true);
    screen().enterTitle("top", "top/label", std::move(func));
    parts::fade(screen().at("back"), true, kFadeTime);
    // The card and the container are given opposite offsets, so they come in from opposite sides.
    // onExit reverses both signs, and each part carries on in the direction it came.
    for (const char* path : {"badge", "badge_bg"})
        parts::slide(screen().at(path), kSlide, true, kSlideTime);
    parts::slide(screen().at("container"), -kSlide, true, kSlideTime);
}

void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    parts::fade(screen().at("back"), false, kFadeTime);
    for (const char* path : {"badge", "badge_bg"})
        parts::slide(screen().at(path), -kSlide, false, kSlideTime);
    parts::slide(screen().at("container"), kSlide, false, kSlideTime);
    // The callback goes with the title, whose timer in dropTitle hides the screen and then calls
    // it.
    parts::dropTitle(screen(), std::move(func));
}

void exit() {
    State& s = state();
    // Runs even when the screen is not open, so timers and listeners of an earlier opening cannot
    // fire later.
    screen().life.exit();
    if (!isOpen()) return;
    s.pointRows.clear();
    s.stageRows.clear();
    screen().dropRoot();
    // The host is moved out before its callback runs. The field is then already empty, so a nested
    // or second exit cannot report the closing twice, and the record stays alive for the length of
    // the call.
    const std::any host = std::exchange(s.host, {});
    if (const Opener* o = std::any_cast<Opener>(&host); o && o->onCloseComposeInfo)
        o->onCloseComposeInfo();
    kit::clear(s.slot);
    // onBack may already have taken the handler off the stack, so it is removed only if it is
    // still there.
    if (screen().backOnStack()) backList::removeList(screen().back);
    s.parent = nullptr;
}

void createSubWidget(SubWidgetModule* m, bool noEffect) {
    State& s = state();
    if (!isOpen()) return;
    s.slot.args.clear();
    // Worked out before fill, which changes the child. Only the step from an empty slot to a child
    // hides the bottom panel; swapping one child for another or emptying the slot does not.
    const bool intoEmpty = m && !s.slot.child;
    kit::fill(s.slot, m, noEffect, false, [intoEmpty] {
        if (intoEmpty && isOpen()) main::hideBottomPanel();
    });
}

void onCloseTeamConfirm() { main::hideTopPanel(); }

// Only the release counts, so one tap acts once. Passing null asks the host to empty its slot, and
// this screen is closed from there rather than by calling exit here.
void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    if (screen().backOnStack()) backList::removeList(screen().back);
    if (const Opener* o = opener(); o && o->createSubWidget) o->createSubWidget(nullptr);
}

void setTouchEnabled(bool) {}  // touches are not switched during the moves

// Unlike exit, this drops the screen without telling the host, and the new State also forgets
// isEquip and info.
void reset() {
    parts::drop(screen(), state().slot);
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::equipComposeInfo
