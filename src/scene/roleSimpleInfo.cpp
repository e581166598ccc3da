/*
 * Loads one layout holding several hidden card templates, clones the one chosen by type, fills the
 * clone from the caller's JSON record and registers it with the scene manager and the back-key
 * list. `create` stores its inputs in the single `State`, then `fillPlayer` or `fillRecruit`
 * writes the texts and wires the touch handlers. Those handlers run the caller's actions through
 * `act` or open the profile card through `showProfile`, and both end in `exit`. `exit` leaves the
 * record, caller module and scene root in place, so `onPlayerInfo` also works with no card open,
 * whereas `reset` clears them too.
 */
#include "scene/roleSimpleInfo.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/role.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::roleSimpleInfo {

namespace {

namespace core = common::system::core;
namespace countLv = logic::countLv;
namespace gamedata = common::template_::gamedata;
namespace roleData = common::template_::data::role;
using common::template_::wholeNumber;
using platform::engine::NodePtr;
using tool::WidgetDesc;
namespace ui = platform::engine::ui;

// The layer the card takes when `create` hands its module to `addSubScene`.
constexpr int kZ = 11;
constexpr double kBackdropOpacity = 125;
// The backdrop stays clear for 0.2 s, then takes 0.3 s to reach its opacity, so the fade timer
// ends after 0.5 s.
constexpr double kFadeDelay = 0.2;
constexpr double kFadeTime = 0.3;

// The layout's templates by type; "bg4" is a spare the card does not use.
const char* templateName(int type) {
    // The number in the template's name follows the type only up to 3; type 4 uses "bg5". The null
    // for any other type is what makes `create` refuse it.
    switch (type) {
        case 1: return "bg1";
        case 2: return "bg2";
        case 3: return "bg3";
        case 4: return "bg5";
        default: return nullptr;
    }
}

std::optional<std::int64_t> numberIf(const Json& record, const char* key) {
    // `value` needs an object, so any other record is answered as having no number. Callers use
    // the empty result to tell a missing field from a 0.
    if (!record.is_object()) return std::nullopt;
    return wholeNumber(record.value(key, Json()));
}
std::int64_t number(const Json& record, const char* key, std::int64_t fallback = 0) {
    return numberIf(record, key).value_or(fallback);
}
std::string textOf(const Json& record, const char* key) {
    if (!record.is_object()) return "";
    const Json& value = record.value(key, Json());
    if (value.is_string()) return value.get<std::string>();
    // A name that arrives as a JSON number is shown by its digits; null, booleans, arrays and
    // objects give the empty string.
    if (value.is_number()) return value.dump();
    return "";
}

ui::WidgetPtr child(const NodePtr& parent, const char* name) {
    // A null parent gives a null child, so lookups can be nested without a check at each step, as
    // with the title's button when the title is missing.
    return parent ? tool::findChild(parent, name) : nullptr;
}
void setText(const NodePtr& parent, const char* name, const std::string& text) {
    if (const ui::WidgetPtr widget = child(parent, name)) widget->setText(text);
}
void setShown(const ui::WidgetPtr& widget, bool shown) {
    if (widget) widget->setVisible(shown);
}

// The widget answers the touch with handler's phases (the card's handlers act on "releaseUp").
void wire(const ui::WidgetPtr& widget, void (*handler)(const std::string&)) {
    // A template without this widget is passed over. The handler is a plain function that finds
    // the card through `state()`, so the listener holds no reference to the card.
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([handler](ui::TouchEvent event, const ui::Touch&) {
        handler(ui::touchEventName(event));
    });
}

// A role template the table holds: an id without a row reads template 1.
std::int64_t shownTemplate(std::int64_t tid) {
    if (gamedata::row("role", tid)) return tid;
    core::print("roleSimpleInfo: no role template", tid, "; template 1 is shown");
    return 1;
}

void fillHead(State& s, const NodePtr& panel, std::int64_t lv) {
    const ui::WidgetPtr area = child(panel, "head_layout");
    if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(child(area, "head_ico"))) {
        // `charId` comes from the kept record, which `create` copies before filling. The wait for
        // the picture is put in the card's own listener table, which `exit` replaces.
        tool::loadRemoteImage(s.life.listeners, icon, number(s.data, "charId"));
    }
    const auto lvAtlas = std::dynamic_pointer_cast<ui::LabelAtlas>(child(area, "lv"));
    if (lvAtlas) tool::setAtlasLvPos(child(area, "image_lv"), lvAtlas, lv);
}

// Fills types 1 to 3. `data` is the caller's own record and is changed here, so `create` copies it
// again afterwards.
void fillPlayer(State& s, Json& data, bool isTitleDisable) {
    const NodePtr panel = s.bg.root;
    const std::int64_t lv = countLv::getActiveLv(number(data, "activeExp")).lv;
    fillHead(s, panel, lv);
    const std::string name = textOf(data, "charName");
    setText(panel, "name", name);
    // These two types show the level as text and hide the nature row; type 3 keeps both as the
    // layout has them.
    if (s.type == 1 || s.type == 2) {
        setText(panel, "lv_num", "Lv." + std::to_string(lv));
        setShown(child(panel, "shuxin_name"), false);
        setShown(child(panel, "nature_label"), false);
    }
    // A count of 0 is shown as "0"; only a missing count hides the number together with its
    // caption.
    if (const std::optional<std::int64_t> fans = numberIf(data, "fansCount")) {
        setText(panel, "shouhu_num", std::to_string(*fans));
    } else {
        setShown(child(panel, "shouhu_num"), false);
        setShown(child(panel, "shouhuzhe_name"), false);
    }
    // This must come before the attributes are computed, as they read `tid`. A record with
    // `roleTid` 7 and `tid` 3 is computed, and kept, as 7.
    if (data.contains("roleTid")) data["tid"] = data["roleTid"];
    const countLv::baseAttribute attribute = countLv::getRoleBaseAttribute(
        shownTemplate(number(data, "tid", 1)), number(data, "activeExp"), 0);
    setText(panel, "atk_num", std::to_string(attribute.atk));
    setText(panel, "def_num", std::to_string(attribute.def));
    setText(panel, "phy_num", std::to_string(attribute.hp));
    wire(s.bg.close, onClose);

    setText(s.bg.title, "name_lbl", name);
    wire(s.bg.titleBtn, onPlayerInfo);
    // The title strip leads to the profile card. On the player's own card, or when the caller asks
    // for it, the strip is hidden and its button also stops taking touches, undoing the wiring
    // just above.
    const bool own = numberIf(data, "charId") == logic::userdata::data().UserInfo.charId();
    if (own || isTitleDisable) {
        setShown(s.bg.title, false);
        if (s.bg.titleBtn) s.bg.titleBtn->setTouchEnabled(false);
    }

    // An empty name hides the button and leaves it unwired. A name outside the card's vocabulary
    // has no text here: the button keeps the layout's caption but still answers touches.
    const auto caption = [](const ui::WidgetPtr& button, const std::string& name,
                            const std::optional<std::string>& text, void (*handler)(
                                const std::string&)) {
        if (!button) return;
        if (name.empty()) return setShown(button, false);
        if (text) setText(button, "label", *text);
        wire(button, handler);
    };
    caption(s.bg.btn1, s.buttons.name1, button1Caption(s.buttons.name1), onBtn1);
    caption(s.bg.btn2, s.buttons.name2, button2Caption(s.buttons.name2), onBtn2);
}

void fillRecruit(State& s, Json& data) {
    const NodePtr panel = s.bg.root;
    wire(s.bg.close, onClose);
    wire(s.bg.confirm, onBtn1);
    setText(child(panel, "head_bg"), "name", textOf(data, "charName"));
    if (const auto head = std::dynamic_pointer_cast<ui::ImageView>(child(panel, "head"))) {
        tool::loadRemotePhoto(s.life.listeners, head, number(data, "charId"));
    }
    // Only a `tid` of 0 is rewritten in the record. A missing one is read as 1 by the fallback and
    // stays missing, while an id without a template row falls back to 1 for display alone.
    if (number(data, "tid", 1) == 0) data["tid"] = 1;
    const std::int64_t tid = shownTemplate(number(data, "tid", 1));
    const common::template_::templateRow* role = gamedata::row("role", tid);
    // The order is the layout's: entry 0 goes to "lab_1" and entry 4 to "lab_5". Inserting a line
    // here shifts the ones after it, and the loop below must then count further. The fifth line is
    // the fixed text "0".
    const std::string lines[] = {
        std::to_string(countLv::getActiveLv(number(data, "activeExp")).lv),
        role ? roleData::personalityLabel(role->integer("preferenceId")) : "",
        sexText(data.value("sex", Json())),
        std::to_string(number(data, "recruitCnt")),
        "0",
    };
    for (int n = 1; n <= 5; ++n) {
        const std::string line = "lab_" + std::to_string(n);
        setText(child(panel, line.c_str()), "lab", lines[n - 1]);
    }
    const ui::WidgetPtr bar = child(panel, "img_qybar");
    const std::int64_t dear = number(data, "dear");
    const std::int64_t needed = number(data, "needIntimate");
    // With `dear` 30 and 120 needed the bar stands at 25. With 200 of 120 it is capped at 100,
    // though the label still reads "200/120". A need of 0 or less counts as full, which also
    // avoids dividing by zero.
    const double percent =
        needed > 0 ? std::min(100.0, static_cast<double>(dear) * 100 / static_cast<double>(needed))
                   : 100.0;
    if (const auto progress = std::dynamic_pointer_cast<ui::LoadingBar>(child(bar, "progress"))) {
        progress->setPercent(percent);
    }
    setText(bar, "label", std::to_string(dear) + "/" + std::to_string(needed));
}

// The backdrop darkens after a short wait while the panel stretches and settles.
void enter(State& s, const ui::WidgetPtr& backdrop) {
    AudioEngine::playEffect("system_13");
    if (backdrop) {
        backdrop->setOpacity(0);
        // The timer holds the backdrop weakly, so it does not keep the widget alive once the card
        // is gone.
        const platform::engine::NodeWeak weak = backdrop;
        auto elapsed = std::make_shared<double>(0);
        // The callback has to cancel its own timer, but the handle is known only after `every`
        // returns. The shared box lets the callback read it later.
        auto handle = std::make_shared<platform::engine::TimerHandle>(0);
        *handle = s.life.every(
            [weak, elapsed, handle](double dt) {
                *elapsed += dt;
                const NodePtr held = weak.lock();
                const bool done = *elapsed >= kFadeDelay + kFadeTime;
                // The opacity grows in proportion to the time past the wait: at 0.35 s it is 125 *
                // 0.15 / 0.3 = 62.5. The last tick sets the full value directly, so a long frame
                // cannot overshoot it.
                if (held && *elapsed > kFadeDelay) {
                    held->setOpacity(done ? kBackdropOpacity
                                          : kBackdropOpacity * (*elapsed - kFadeDelay) / kFadeTime);
                }
                // Also stops the timer when the backdrop has gone before the fade ended.
                if (!held || done) state().life.timers.cancel(*handle);
            },
            0);
    }
    if (const NodePtr panel = s.bg.root) {
        // The panel starts at a tenth of its height, overshoots to 1.3 in 0.1 s and drops back to
        // 1 in 0.01 s.
        panel->setScale(1, 0.1);
        tool::createTwoEffet(tool::Effect::scale, kit::effect().time(0.1).scale(1, 1.3).easeOut(),
                             tool::Effect::scale, kit::effect().time(0.01).scale(1, 1), panel);
    }
}

// One module record serves each opening in turn. `exit` needs the same object that `create`
// registered, so both fetch it here.
sceneManager::SubSceneModule& module() {
    static sceneManager::SubSceneModule m;
    return m;
}

// `which` picks one of the three actions, so the three button handlers share this order: run the
// action first, then close the card. A button with an empty action just closes it.
void act(Action Buttons::*which) {
    State& s = state();
    if (!s.this_) return;
    // Copied: the action may open another card, which replaces this one.
    const Action action = s.buttons.*which;
    // The old root is held until the comparison below. If the action opened another card, `this_`
    // is a different node and that new card stays open. Holding the pointer also keeps the old
    // address from being reused for the new root.
    const NodePtr opened = s.this_;
    if (action) core::xpcall(action);
    if (s.this_ == opened) exit();
}

void showProfile(const Json& record) {
    State& s = state();
    // The caller's module answers the profile card when it is one of the card's openers.
    const auto* opener = std::any_cast<roleinfo2::Opener>(&s.parentModule);
    // `record` may be `s.data` itself. That is fine across the `exit` below, which keeps the
    // record, the caller module and the scene root.
    roleinfo2::create(s.sceneRoot, record, opener ? *opener : roleinfo2::Opener{}, false, false,
                      s.isChat);
    // Does nothing when the profile was asked for after the card had already closed.
    exit();
}

void stopWaitingForSummary() {
    State& s = state();
    // Can be called with no wait running, and is called by the summary listener itself to make it
    // answer once.
    if (s.summaryListener) logic::event::unListen("simple_user_info", s.summaryListener);
    s.summaryListener.reset();
    s.summaryFor.reset();
}

}  // namespace

State& state() {
    static State s;
    return s;
}

std::optional<std::string> button1Caption(const std::string& name1) {
    // The one name whose caption differs from it: the caller's "设置嘉宾" is shown as "设为嘉宾". The
    // names in the list below are shown unchanged.
    if (name1 == "设置嘉宾") return "设为嘉宾";
    for (const char* own : {"取消队长", "设为队长", "取消关注", "关注", "取消嘉宾"}) {
        if (name1 == own) return name1;
    }
    return std::nullopt;
}

std::optional<std::string> button2Caption(const std::string& name2) {
    if (name2 == "私聊") return name2;
    return std::nullopt;
}

std::string sexText(const Json& sex) {
    // A value that is not a whole number gives no code, matches neither comparison and ends in the
    // printed case.
    const std::optional<std::int64_t> code = wholeNumber(sex);
    if (code == 1) return "男";
    if (code == 2) return "女";
    core::print("roleSimpleInfo: no sex line for the code", sex);
    return "";
}

NodePtr create(Json& data, int type, Buttons buttons, std::any parentModule, bool isTitleDisable) {
    // Closes an open card before the state is overwritten. This happens even when the new card is
    // then refused for its type.
    exit();
    State& s = state();
    // A caller that wants the chat flag has to set it after this call; a value set before is lost
    // here.
    s.isChat = false;
    const char* templ = templateName(type);
    if (!templ) {
        core::print("roleSimpleInfo: no card of type", type);
        return nullptr;
    }
    // `exit` returns early when no card is open, yet a summary can still be awaited then, since
    // the profile button's handler works on a closed card. Without this line that late answer
    // would open a profile over the new card.
    stopWaitingForSummary();
    // Kept before anything is built, so that the profile button can show this player later.
    s.data = data;
    s.parentModule = std::move(parentModule);
    s.sceneRoot = sceneManager::runningRoot();
    if (!s.sceneRoot) {
        core::print("roleSimpleInfo: no scene runs; the card does not open");
        return nullptr;
    }
    s.type = type;
    // Stored before the filling, because `fillPlayer` reads the type and the two button names from
    // the state.
    s.buttons = std::move(buttons);

    WidgetDesc tree = WidgetDesc::root().add("layout", WidgetDesc::of("Layout"));
    const NodePtr root = tool::loadWidget("tavo/role_simple_info", tree);
    const ui::WidgetPtr backdrop = tree.at("layout")->obj;
    // The templates are looked for under the parent of the "layout" widget, and the clone is added
    // there too. If "layout" was not found there is no source either, so past the check below
    // `layoutRoot` is not null.
    platform::engine::Node* layoutRoot = backdrop ? backdrop->parent() : nullptr;
    const ui::WidgetPtr source =
        layoutRoot ? tool::findChild(layoutRoot->shared_from_this(), templ) : nullptr;
    if (!source) {
        core::print("roleSimpleInfo: the layout has no template", templ);
        return nullptr;
    }
    s.bg = {};
    // The layout's template stays as it was; its copy is shown, renamed and wired.
    s.bg.root = source->clone();
    s.bg.root->setName("card");
    s.bg.root->setVisible(true);
    s.bg.close = child(s.bg.root, type == 4 ? "back_btn" : "close_btn");
    if (type == 4) {
        s.bg.confirm = child(s.bg.root, "confirm_btn");
    } else {
        s.bg.title = child(s.bg.root, "title_img");
        s.bg.titleBtn = child(s.bg.title, "btn");
        s.bg.btn1 = child(s.bg.root, "btn_1");
        s.bg.btn2 = child(s.bg.root, "btn_2");
    }
    // The third button exists for type 1 alone. It is wired at once, without the name test that
    // can hide buttons 1 and 2, and its caption stays the layout's.
    if (type == 1) {
        s.bg.btn3 = child(s.bg.root, "btn_3");
        wire(s.bg.btn3, onBtn3);
    }

    if (type == 3) {
        setText(s.bg.root, "cost_num", std::to_string(number(data, "needGold")));
        setText(s.bg.root, "intimate_num", std::to_string(number(data, "dear")) + "/" +
                                               std::to_string(number(data, "needIntimate")));
    }
    if (type == 4) {
        fillRecruit(s, data);
    } else {
        fillPlayer(s, data, isTitleDisable);
    }
    // The second copy picks up the `tid` that the filling may have written, so the profile card
    // gets the same value the card was computed from.
    s.data = data;

    if (backdrop) backdrop->setTouchEnabled(true);  // swallows every touch outside the buttons
    layoutRoot->addChild(s.bg.root);
    const auto& screen = globals::state().Screen;
    s.bg.root->setPosition(screen.width / 2, screen.height / 2);

    root->setName("roleSimpleInfo");
    // Set only once the card is complete. The failing returns above leave it null, which `exit`
    // and `act` read as no card open.
    s.this_ = root;
    s.life.attach(root);
    sceneManager::SubSceneModule& m = module();
    // The shared module is taken out before it is changed and added again. Its `exit` callback
    // lets the scene manager close the card by the same path as the close button.
    sceneManager::removeSubScene(m);
    m.this_ = root;
    m.exit = [] { exit(); };
    sceneManager::addSubScene(m, kZ);
    enter(s, backdrop);
    // The back-key handler is made once and reused by later cards. `exit` takes it off the list
    // but keeps the object; `reset` drops it.
    if (!s.back) s.back = backList::makeHandler([](const backList::TouchArgs& args) {
        onClose(args.event);
    });
    backList::setBackScene(s.back);
    return root;
}

void exit() {
    State& s = state();
    // Lets callers close without knowing whether a card is open, and keeps the closing sound from
    // playing for nothing.
    if (!s.this_) return;
    AudioEngine::playEffect("system_08");
    stopWaitingForSummary();  // a summary that comes after the card closed opens nothing
    s.life.exit();
    // The next card starts with an empty listener table instead of the one the closed card's
    // picture waits were put in.
    s.life.listeners = std::make_shared<tool::EventHash>();
    s.this_->removeFromParent();
    s.this_ = nullptr;
    sceneManager::removeSubScene(module());
    module().this_ = nullptr;
    // Releases whatever the caller's actions captured. `act` runs from its own copy, so an action
    // may itself close the card.
    s.buttons = {};
    s.bg = {};
    backList::removeList(s.back);
}

void onClose(const std::string& event) {
    if (event != "releaseUp") return;
    exit();
}

void onBtn1(const std::string& event) {
    if (event == "releaseUp") act(&Buttons::func1);
}
void onBtn2(const std::string& event) {
    if (event == "releaseUp") act(&Buttons::func2);
}
void onBtn3(const std::string& event) {
    if (event == "releaseUp") act(&Buttons::func3);
}

// Shows the kept record directly, or first asks for a summary and shows the answer. In the second
// case the card stays open until the answer comes, and closing it cancels the wait.
void onPlayerInfo(const std::string& event) {
    if (event != "releaseUp") return;
    State& s = state();
    if (!s.data.is_object()) {
        core::print("roleSimpleInfo: no player shown yet; no profile card opens");
        return;
    }
    const Json ask = s.data.value("needGetSimpleUserInfo", Json());
    // `true` and any number other than 0 ask for the summary. A missing field, `false`, 0 or a
    // string such as "1" shows the kept record at once.
    if (ask != Json(true) && !(ask.is_number() && ask != Json(0))) {
        showProfile(s.data);
        return;
    }
    const std::optional<std::int64_t> charId = numberIf(s.data, "charId");
    if (!charId) {
        core::print("roleSimpleInfo: the record has no charId; no summary is asked for");
        return;
    }
    // A second tap replaces the first wait, so at most one listener is registered.
    stopWaitingForSummary();
    s.summaryFor = charId;
    // Only the answer about the asked player opens the card: another screen's summary passes by.
    s.summaryListener = logic::event::listen("simple_user_info", [](const std::vector<Json>& args) {
        State& st = state();
        // A copy, because `masterId` is added to it. The kept record is not replaced by the
        // summary.
        Json summary = args.empty() ? Json() : args[0];
        if (!st.summaryFor || numberIf(summary, "charId") != st.summaryFor) return;
        // Ends the wait before the profile opens, so a repeated answer does not open it twice.
        stopWaitingForSummary();
        summary["masterId"] = summary["charId"];
        showProfile(summary);
    });
    // Asked for only after the listener is in place, so that even an immediate answer is heard.
    core::call(logic::interface::getSimpleUserInfo, *charId);
}

// Unlike `exit` it does its work whether or not a card is open, plays no sound, and also forgets
// the kept record, caller module and scene root. After it the profile button has nothing to show.
void reset() {
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    s.life.exit();
    s.life.listeners = std::make_shared<tool::EventHash>();
    s.this_ = nullptr;
    s.bg = {};
    s.isChat = false;
    s.type = 0;
    s.buttons = {};
    s.data = Json();
    s.parentModule.reset();
    s.sceneRoot = nullptr;
    s.back = nullptr;
    s.summaryFor.reset();
    s.summaryListener.reset();
    module() = {};
}

TAVO_RESET(reset);

}  // namespace scene::roleSimpleInfo
