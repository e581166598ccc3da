/*
 * Shows one record on a popup card and runs that card from opening to removal, over a single
 * static state whose root pointer doubles as the open flag. Opening closes the former card, loads
 * the tree, registers the root as a sub-scene, then sets the first button, writes the texts and
 * pictures, and starts the entrance before the back key is bound. The two action buttons run the
 * opener's function and then close; the close button, the back key and the sub-scene's exit hook
 * lead to the same teardown. That teardown returns at once when nothing is open, so it may be
 * called at any time.
 */
#include "scene/badgeSimpleInfo.h"

#include <memory>
#include <utility>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "platform/resets.h"
#include "scene/sceneManager.h"
#include "scene/tool_effect.h"

namespace scene::badgeSimpleInfo {
namespace {

namespace core = common::system::core;
namespace badgeData = common::template_::data::badge;
namespace gamedata = common::template_::gamedata;
namespace ui = platform::engine::ui;
using common::template_::templateRow;
using common::template_::wholeNumber;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/badge_simple_info";
constexpr int kZ = 11;
constexpr double kBackdropOpacity = 200;
constexpr double kFadeDelay = 0.2;
constexpr double kFadeTime = 0.3;
constexpr double kInfoRaise = 50;
constexpr double kOutlineWidth = 3;

// The empty first argument leaves the stroke colour unset; the width alone is given.
WidgetDesc outlined() { return WidgetDesc::of("Label").stroke(std::nullopt, kOutlineWidth); }

WidgetDesc tree() {
    // The wrapped handlers receive the event name of whatever touch arrives; onUp, onInfo and
    // onClose do the filtering and react to "releaseUp".
    const auto release = [](void (*fn)(const std::string&)) {
        return backList::makeHandler([fn](const backList::TouchArgs& args) { fn(args.event); });
    };
    WidgetDesc root = WidgetDesc::root();
    root.add("Image_11", WidgetDesc::of("ImageView"));
    root.add("alert_bg",
             WidgetDesc::of("ImageView")
                 .add("btn_up", WidgetDesc::of("Button")
                                    .func(release(onUp))
                                    .ingnoreEffect()
                                    .add("img_up", WidgetDesc::of("ImageView")))
                 .add("btn_info", WidgetDesc::of("Button").func(release(onInfo)).ingnoreEffect())
                 .add("btn_close", WidgetDesc::of("Button").func(release(onClose)).ingnoreEffect())
                 .add("badge_tmp", WidgetDesc::of("ImageView")
                                       .add("badge_icon", WidgetDesc::of("ImageView"))
                                       .add("left_name", outlined())
                                       .add("nature_icon", WidgetDesc::of("ImageView"))
                                       .add("quality_num", WidgetDesc::of("LabelAtlas"))
                                       .add("lv", WidgetDesc::of("LabelAtlas"))
                                       .add("lb_lv", outlined()))
                 .add("quality_img", WidgetDesc::of("LabelAtlas"))
                 .add("panel", WidgetDesc::of("Layout")
                                   .add("lb_g", outlined())
                                   .add("lb_f", outlined())
                                   .add("lb_t", outlined())));
    return root;
}

// Callers test the result, so a widget that is not found skips its own step and the rest of the
// card still fills.
ui::WidgetPtr at(std::string_view path) { return kit::need(state().widget, path); }

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr widget = at(path)) widget->setText(text);
}

// Gives 0 for a record that is no object, a key that is absent and a value that is no whole
// number, so callers can add the result without checks.
std::int64_t numberOf(const Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return 0;
    return wholeNumber(record.at(key)).value_or(0);
}

// Returns a reference into the record, or to one static null value when the key is absent; the
// record must outlive the result.
const Json& fieldOf(const Json& record, const char* key) {
    static const Json none;
    return record.is_object() && record.contains(key) ? record.at(key) : none;
}

// An unknown template ends the fill before a widget is written, so the card then keeps what the
// layout holds.
void fill(const Json& record) {
    const Json& info = fieldOf(record, "badgeInfo");
    const std::int64_t tid = numberOf(record, "badgeTid");
    const templateRow* badge = gamedata::row("badge", tid);
    if (!badge) {
        core::print("badgeSimpleInfo: no badge template; the card shows it empty", tid);
        return;
    }
    // Used twice: as it is for quality_num, and as the base of quality_img, where quality 5 with a
    // badgeBreakTime of 0 gives 5 + 0 - 1 = 4, and with 2 gives 6.
    const std::int64_t quality = badge->integer("quality");
    if (const auto icon = kit::needAs<ui::ImageView>(state().widget, "alert_bg/badge_tmp/badge_icon"))
        icon->loadTexture(badgeData::circleIcon(*badge));
    setText("alert_bg/badge_tmp/left_name", badge->text("name"));
    if (const auto nature =
            kit::needAs<ui::ImageView>(state().widget, "alert_bg/badge_tmp/nature_icon"))
        nature->loadTexture("Image/huanshenkuang" + std::to_string(badge->integer("factions")) +
                            ".png");
    setText("alert_bg/badge_tmp/quality_num", std::to_string(quality));
    // An owned badge's `breakTime` reads 0: the atlas shows its quality minus 1.
    setText("alert_bg/quality_img",
            std::to_string(quality + numberOf(record, "badgeBreakTime") - 1));
    // The break time goes in as the raw field here, not as a number, so an absent one arrives as a
    // null value instead of 0; limitBreak comes from the nested badgeInfo.
    const logic::countLv::levelResult level =
        logic::countLv::getBadgeLv(tid, numberOf(record, "badgeExp"),
                                   fieldOf(record, "badgeBreakTime"), fieldOf(info, "limitBreak"));
    setText("alert_bg/badge_tmp/lv", std::to_string(level.lv));
    const logic::countLv::badgeAttribute stats =
        logic::countLv::getBadgeBaseAttributeByInfo(info.is_object() ? info : Json::object());
    setText("alert_bg/panel/lb_g", std::to_string(stats.atk));
    setText("alert_bg/panel/lb_f", std::to_string(stats.def));
    setText("alert_bg/panel/lb_t", std::to_string(stats.hp));
}

// Has to run once per loaded tree: the raise is added to the info button's present height, so a
// second run with an empty name would lift it by 100.
void firstButton(const std::string& name1) {
    const ui::WidgetPtr up = at("alert_bg/btn_up");
    if (!up) return;
    if (name1.empty()) {
        // Hidden and closed to touch as well, so the empty place does not answer a tap.
        up->setVisible(false);
        up->setTouchEnabled(false);
        if (const ui::WidgetPtr info = at("alert_bg/btn_info"))
            info->setPosition(info->position().x, info->position().y + kInfoRaise);
        return;
    }
    const auto image = kit::needAs<ui::ImageView>(state().widget, "alert_bg/btn_up/img_up");
    if (!image) return;
    if (name1 == "选择") image->loadTexture("text/text_c_016.png");
    else if (name1 == "取消") image->loadTexture("text/text_c_017.png");
}

// The backdrop stays clear for 0.2 s and then darkens to 200 over 0.3 s, frame by frame; the card
// stretches past its height and settles.
void enter() {
    State& s = state();
    AudioEngine::playEffect("system_13");
    if (const ui::WidgetPtr backdrop = at("Image_11")) {
        backdrop->setOpacity(0);
        const platform::engine::NodeWeak weak = backdrop;
        const auto elapsed = std::make_shared<double>(0);
        // The callback needs the handle that every() returns only after the callback has been
        // built, so both share a cell that is filled by the assignment.
        const auto handle = std::make_shared<platform::engine::TimerHandle>(0);
        *handle = s.life.every(
            [weak, elapsed, handle](double dt) {
                *elapsed += dt;
                const NodePtr held = weak.lock();
                const bool done = *elapsed >= kFadeDelay + kFadeTime;
                // At 0.35 s the opacity is 200 * (0.35 - 0.2) / 0.3 = 100. From 0.5 s on the full
                // 200 is written directly, so a long last frame cannot overshoot.
                if (held && *elapsed > kFadeDelay)
                    held->setOpacity(done ? kBackdropOpacity
                                          : kBackdropOpacity * (*elapsed - kFadeDelay) / kFadeTime);
                // The timer also ends when the backdrop is gone, as the weak pointer keeps nothing
                // alive.
                if (!held || done) state().life.timers.cancel(*handle);
            },
            0);
    }
    if (const ui::WidgetPtr card = at("alert_bg")) {
        // The height runs from 0.1 to 1.3 in 0.1 s and back to 1 in 0.01 s; the width stays at 1
        // throughout.
        card->setScale(1, 0.1);
        tool::createTwoEffet(tool::Effect::scale, kit::effect().time(0.1).scale(1, 1.3).easeOut(),
                             tool::Effect::scale, kit::effect().time(0.01).scale(1, 1), card);
    }
}

// One static record, so opening and closing hand the same object to the scene manager.
sceneManager::SubSceneModule& module() {
    static sceneManager::SubSceneModule m;
    return m;
}

// Runs the button's action, then the click and the close; the action may open the detail page,
// which is then on screen before the card goes.
void act(std::function<void()> State::*which) {
    State& s = state();
    if (!s.this_) return;
    // A copy, because the action may close the card, and exit clears func1 and func2 while the
    // function is still running.
    const std::function<void()> action = s.*which;
    const NodePtr opened = s.this_;
    if (action) core::xpcall(action);
    AudioEngine::playEffect("system_08");
    // The action may have closed this card or opened another in its place; comparing roots keeps
    // exit from taking down the newer one.
    if (s.this_ == opened) exit();
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const Json& badgePageInfo, std::function<void()> func1, std::function<void()> func2,
               const std::string& name1, const std::string& /*name2*/, std::any parentModule) {
    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) {
        core::print("badgeSimpleInfo: no scene runs; the card does not open");
        return nullptr;
    }
    // Closed before the new actions are stored, since exit clears those same fields. With no
    // running scene the function has already returned, and an open card stays.
    exit();
    State& s = state();
    s.func1 = std::move(func1);
    s.func2 = std::move(func2);
    s.parentModule = std::move(parentModule);
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    if (!s.this_) {
        core::print("badgeSimpleInfo: the layout did not load");
        return nullptr;
    }
    s.this_->setName("badgeSimpleInfo");
    // The backdrop takes every touch outside the buttons, so nothing under the card reacts.
    // It covers the whole screen and the card stands in its middle, however tall: the root grows
    // with the screen, the backdrop and the card's place do not.
    const platform::engine::Size screen =
        s.widget.obj ? s.widget.obj->contentSize() : platform::engine::Size{};
    if (const ui::WidgetPtr backdrop = at("Image_11")) {
        backdrop->setTouchEnabled(true);
        if (s.widget.obj) backdrop->setContentSize(screen.width, screen.height);
    }
    if (const ui::WidgetPtr card = at("alert_bg"); card && s.widget.obj)
        card->setPosition(screen.width / 2, screen.height / 2);
    // Attached before enter, which starts the fade timer on this life.
    s.life.attach(s.this_);
    sceneManager::SubSceneModule& m = module();
    sceneManager::removeSubScene(m);
    m.this_ = s.this_;
    m.exit = [] { exit(); };
    sceneManager::addSubScene(m, kZ);
    firstButton(name1);
    fill(badgePageInfo);
    enter();
    // Made once and kept between openings, so exit removes the same handler that was put on the
    // stack.
    if (!s.back)
        s.back = backList::makeHandler([](const backList::TouchArgs& args) { onClose(args.event); });
    backList::setBackScene(s.back);
    return s.this_;
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    s.life.exit();
    // The pointer is emptied before the root is detached, so a nested call to exit during the
    // teardown finds nothing open and returns.
    const NodePtr root = std::exchange(s.this_, nullptr);
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    sceneManager::removeSubScene(module());
    module().this_ = nullptr;
    s.func1 = {};
    s.func2 = {};
    s.parentModule.reset();
    backList::removeList(s.back);
}

void onUp(const std::string& event) {
    if (event == "releaseUp") act(&State::func1);
}

void onInfo(const std::string& event) {
    if (event == "releaseUp") act(&State::func2);
}

void onClose(const std::string& event) {
    // The open check keeps a late back key from playing the click sound with no card on screen.
    if (event != "releaseUp" || !isOpen()) return;
    AudioEngine::playEffect("system_08");
    exit();
}

// Unlike exit it does not stop when no card is open, and it drops the back handler too, so the
// next opening builds a new one.
void reset() {
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    s.life.exit();
    s.this_ = nullptr;
    s.widget = {};
    s.func1 = {};
    s.func2 = {};
    s.parentModule.reset();
    s.back = nullptr;
    module() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeSimpleInfo
