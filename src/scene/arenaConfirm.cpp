/*
 * Shows one arena pairing, opponent and player, and lets the player ask for an opponent of another
 * tier or start the battle. The pairing is kept apart from the screen's state, so it can be stored
 * before the screen is built and stays after it closes. initPlayerInfo stores it and ends the
 * pending wait, initPlayerInfoView draws it, and create draws whatever is already stored. create
 * also records where the moving widgets rest, which onEnter and onExit rely on. Tier changes and
 * the start share one request record.
 */
#include "scene/arenaConfirm.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/arena.h"
#include "scene/friendadd.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::arenaConfirm {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace gd = common::template_::gamedata;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/arena_confirm";
// The same distance arena::slideIn and slideOut use: the buttons cross it from the right while the
// panel crosses it from the left, both in 0.3 s.
constexpr double kSlide = 640;

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// Not part of State: exit() leaves it alone and only reset() clears it.
Pairing& held() {
    static Pairing p;
    return p;
}

// Null while the screen is closed, so callers test the result instead of checking isOpen() first.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

void onBack() {
    backList::removeList(state().back);
    arena::createSubWidget(nullptr);
}

// One request at a time: a tier change or the start takes no tap until its answer, its refusal
// or the request record's limit and box; the server still decides each one.
kit::Request& request() {
    static kit::Request r;
    return r;
}

void requestAnswered() { kit::answered(request()); }

// The stored tier does not move here; it changes only when initPlayerInfo brings the server's
// answer, so a refused request leaves it as it was. At an end the clamp keeps the tier: at 3, a
// step of 1 asks for tier 3 again.
void askTier(int step) {
    const int tier = std::clamp(held().tier + step, 1, 3);
    kit::send(request(), "getRandomPvpWithLv",
              [tier] { core::call(logic::interface::getRandomPvpWithLv, tier); });
}

void onStart() {
    // Checked before the event is pushed, so a tap during a pending request does not report the
    // click again.
    if (kit::waiting(request())) return;
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kArenaFinish));
    kit::send(request(), "startPvpBattle", [] {
        core::call(logic::interface::startPvpBattle, logic::userdata::data().mainTeamId);
    });
}

WidgetDesc button(std::function<void()> fn) {
    return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn)));
}

WidgetDesc slot() {
    WidgetDesc panel = WidgetDesc::of("Layout");
    for (const char* name :
         {"label_1", "label_2", "label_3", "label_4", "label_5", "label_5_0", "label_5_1",
          "label_6", "Label_9"})
        panel.add(name, WidgetDesc::of("Label"));
    panel.add("char_icon", WidgetDesc::of("ImageView"));
    return panel;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainFullSize(kBottomEmptyHeight).mainSub();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("top_bar", WidgetDesc::of("ImageView")
                            .add("back_btn", button(onBack))
                            .add("label", WidgetDesc::of("Label")));
    root.add("main_panel",
             WidgetDesc::of("Layout").add("layout_1", slot()).add("layout_2", slot()));
    root.add("btn1", button([] { askTier(-1); }));
    root.add("btn2", button([] { askTier(1); }));
    root.add("start_btn", button(onStart));
    return root;
}

// Runs at build and again on each OPEN_FUNCTION_CHANGE, so the start button follows an unlock that
// happens while the screen is open.
void checkStart() {
    if (!state().this_) return;
    guide::openFunction::checkOptions options;
    options.callback = [](const std::string& event) {
        if (event == "releaseUp") onStart();
    };
    guide::openFunction::checkAndShowFunction(kArenaFinish, at("start_btn"), options);
}

void setLabel(const std::string& path, const std::string& text) {
    if (const ui::WidgetPtr label = at(path)) label->setText(text);
}

// Level and rank are derived, not sent: activeExp gives the level, while pvpExp gives a rank level
// whose row in the "pvpExp" table holds the title. With no such row the title is emptied. A
// malformed number arrives from readSide as 0 and is drawn as such.
void drawSlot(const std::string& panel, const Json& record) {
    const arena::PlayerSide side = arena::readSide(record);
    // A name that is not a text leaves the label as it was.
    if (side.charName) setLabel(panel + "/label_1", *side.charName);
    setLabel(panel + "/label_3", std::to_string(logic::countLv::getActiveLv(side.activeExp).lv));
    const common::template_::templateRow* rank =
        gd::row("pvpExp", logic::countLv::getPvpLv(side.pvpExp).lv);
    setLabel(panel + "/label_4", rank ? rank->text("name") : "");
    setLabel(panel + "/label_6",
             std::to_string(side.pvpWin) + "胜 " + std::to_string(side.pvpLose) + "败");
    setLabel(panel + "/Label_9", std::to_string(side.pvpExp));
    if (const auto icon = kit::needAs<ui::ImageView>(state().widget, panel + "/char_icon"))
        tool::loadRemoteImage(life().listeners, icon, side.charId);
}

// The order is fixed: a button's index here is its index in State::buttonRest. A missing button
// stays as a null entry so the others keep their places.
std::vector<ui::WidgetPtr> buttons() {
    return {at("btn1"), at("btn2"), at("start_btn")};
}

}  // namespace

const Pairing& pairing() { return held(); }

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

// Stores without drawing, and works with the screen closed; an open screen shows the new pairing
// only after initPlayerInfoView.
void initPlayerInfo(const Json& self, const Json& opponent, const Json& lv) {
    Pairing& p = held();
    p.self = self;
    p.opponent = opponent;
    p.lv = lv;
    // Clamped as 64-bit before narrowing, so a huge value cannot wrap. A tier of 7 becomes 3, 0
    // becomes 1, and a value that is not a whole number counts as 1.
    p.tier = static_cast<int>(std::clamp<std::int64_t>(wholeNumber(lv).value_or(1), 1, 3));
    friendadd::friendId() = arena::readSide(opponent).charId;
    requestAnswered();
}

// The opponent goes in layout_1 and the player in layout_2.
void initPlayerInfoView() {
    if (!state().this_) return;
    drawSlot("main_panel/layout_1", held().opponent);
    drawSlot("main_panel/layout_2", held().self);
    for (const char* name : {"btn1", "btn2"}) {
        if (const ui::WidgetPtr button = at(name)) {
            button->setVisible(true);
            button->setTouchEnabled(true);
        }
    }
}

void onRequestRefused() { kit::refused(request()); }

void onRequestAnswered() { requestAnswered(); }

bool requestWaits() { return kit::waiting(request()); }

// The static object is refilled in place, so its address stays the same across a reset.
SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    // Built again after a reset empties it.
    if (!module.create) module = kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    // A second create closes the old screen first, so its root and listeners are not left behind.
    if (s.this_) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    // Stays hidden until onEnter, so it is not seen at rest before sliding in.
    s.this_->setVisible(false);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    // Rest positions must be read before any slide moves the widgets, since the slides are
    // computed from them.
    if (const ui::WidgetPtr panel = at("main_panel")) s.panelRest = panel->position();
    if (const ui::WidgetPtr bar = at("top_bar")) s.topRest = bar->position();
    const std::vector<ui::WidgetPtr> shown = buttons();
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i]) s.buttonRest[i] = shown[i]->position();
    initPlayerInfoView();
    s.back = kit::onRelease(onBack);
    backList::setBackScene(s.back);
    life().listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkStart(); });
    checkStart();
    return s.this_;
}

// func runs even when the screen is closed or has no panel, so a caller waiting on it can
// continue.
void onEnter(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    s.this_->setVisible(true);
    if (const ui::WidgetPtr bg = at("bg")) {
        bg->setOpacity(0);
        bg->runAction(action::fadeIn(0.3));
    }
    if (const ui::WidgetPtr bar = at("top_bar")) {
        // onExit lowers the bar by 300, so it is put back explicitly.
        bar->setPosition(s.topRest.x, s.topRest.y);
        tool::setBackButtonAndEnter(bar, at("top_bar/label"), {});
    }
    const std::vector<ui::WidgetPtr> shown = buttons();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        const platform::engine::Vec2 rest = s.buttonRest[i];
        // A move still running would fight the new one. A button resting at x 500 then starts at
        // 1140 and returns to 500.
        shown[i]->stopAllActions();
        shown[i]->setPosition(rest.x + kSlide, rest.y);
        shown[i]->runAction(action::moveTo(0.3, rest));
    }
    const ui::WidgetPtr panel = at("main_panel");
    if (!panel) {
        if (func) func();
        return;
    }
    arena::slideIn(panel, s.panelRest, [] { return state().this_; }, std::move(func));
}

// A closed screen also ends in the early return, because at() gives null then. Otherwise func is
// handed to slideOut, and the root stays in place until exit().
void onExit(std::function<void()> func) {
    State& s = state();
    const ui::WidgetPtr panel = at("main_panel");
    if (!panel) {
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr bar = at("top_bar")) bar->runAction(action::moveBy(0.3, {0, -300}));
    if (const ui::WidgetPtr bg = at("bg")) bg->runAction(action::fadeOut(0.3));
    for (const ui::WidgetPtr& button : buttons())
        if (button) button->runAction(action::moveBy(0.3, {kSlide, 0}));
    arena::slideOut(panel, s.panelRest, [] { return state().this_; }, std::move(func));
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    kit::exit(request());
    life().exit();
    backList::removeList(s.back);
    s.back.reset();
    // State lets go of the root before it is removed, so isOpen() is already false and at() gives
    // null during the removal.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.parent.reset();
    s.parentModule.reset();
}

// exit() does nothing on a closed screen, so the listeners and the request are ended again here.
// It has to run before State is replaced, as it needs the root and the back handler.
void reset() {
    exit();
    life().exit();
    kit::exit(request());
    state() = State{};
    held() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::arenaConfirm
