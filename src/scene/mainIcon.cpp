// The floating room icon; see mainIcon.h.
#include "scene/mainIcon.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/announceList.h"
#include "scene/kit_screen.h"
#include "scene/loadingMin.h"
#include "scene/tips.h"
#include "scene/tool_remote.h"

namespace scene::mainIcon {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using platform::engine::Vec2;
using tool::WidgetDesc;

// Where the bubble and its background stand, by the half of the screen the icon is on.
constexpr Vec2 kInfoLeft{118, -37}, kBgLeft{224, 67};
constexpr Vec2 kInfoRight{-462, -48}, kBgRight{246, 67};
constexpr const char* kBubbleLabels[] = {"name_label", "context_label", "time_label"};

// Answers null while no icon is open, so `widget` is searched only while its layer exists and
// callers test the result instead of calling isOpen first.
ui::WidgetPtr at(std::string_view path) {
    return state().this_ ? kit::need(state().widget, path) : nullptr;
}

// The current room in the user data wins over the id given to create, which serves only when no
// current room is recorded. onRoomEvent compares this id with a sender's charId to recognise the
// anchor.
std::int64_t roomId() {
    const auto& room = logic::userdata::data().currentRoom;
    return room ? room->id : state().realCharId;
}

// A missing or null field gives an empty string, a string comes without its quotes, and other
// values come as JSON text, so the number 12 gives "12".
std::string textOf(const Json& record, const char* field) {
    const auto found = record.find(field);
    if (found == record.end() || found->is_null()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// Wall-clock milliseconds, used for the time printed in the bubble. How long the bubble stays is
// measured apart from this, in seconds of core::localTime.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

WidgetDesc tree() {
    WidgetDesc info = WidgetDesc::of("Layout");
    info.add("bg", WidgetDesc::of("ImageView"));
    for (const char* name : kBubbleLabels) info.add(name, WidgetDesc::of("Label"));
    WidgetDesc control = WidgetDesc::of("Layout");
    // All four slots of the layout are described so that create can reach and hide the spare ones,
    // but only buttons 1 and 2 get a handler.
    for (int i = 1; i <= maxBtn; ++i) {
        WidgetDesc button = WidgetDesc::of("Button");
        if (i == 1) button.func(kit::onRelease(onExitRoom));
        if (i == 2) button.func(kit::onRelease(onBackRoom));
        control.add("btn_" + std::to_string(i),
                    std::move(button.add("Image_67", WidgetDesc::of("ImageView"))));
    }
    return WidgetDesc::root().add("club", WidgetDesc::of("Layout")
                                              .add("img", WidgetDesc::of("ImageView"))
                                              .add("role_ico", WidgetDesc::of("ImageView"))
                                              .add("info", std::move(info))
                                              .add("control", std::move(control)));
}

// The bubble lines' places in the layout, taken at creation: they follow the background.
std::vector<double>& lineX() {
    static std::vector<double> places;
    return places;
}

// An icon exactly on the middle line counts as right, and a missing icon as left.
bool onRightHalf() {
    const ui::WidgetPtr icon = at("club");
    return icon && icon->position().x >= globals::state().Screen.width / 2;
}

// The handle is emptied as well, so cancelling twice does nothing and the same field can take the
// next timer.
void cancel(std::optional<platform::engine::TimerHandle>& handle) {
    if (handle) state().life.timers.cancel(*handle);
    handle.reset();
}

// A touch stops the fade: full opacity until the fade starts again.
void stopFade() {
    cancel(state().timeHandler);
    if (const ui::WidgetPtr icon = at("club")) icon->setOpacity(255);
}

void startFade() {
    State& s = state();
    cancel(s.timeHandler);
    // Both stages keep their timer in `timeHandler`, one after the other, so stopFade ends the
    // fade whichever stage is pending. Counted from this call, the icon drops to opacity 200 after
    // 10 s and to 100 after 40 s, since the 30 s start when the first stage fires.
    s.timeHandler = s.life.once(
        [] {
            State& st = state();
            if (const ui::WidgetPtr icon = at("club")) icon->setOpacity(200);
            infoVisiable(false);
            st.timeHandler = st.life.once(
                [] {
                    state().timeHandler.reset();
                    if (const ui::WidgetPtr icon = at("club")) icon->setOpacity(100);
                },
                kSecondFade);
        },
        kFirstFade);
}

// Where quick button i (from 1) stands when fanned out, from the fan's origin.
Vec2 fanPlace(int i) {
    // Buttons are 30 degrees apart, starting at 15. With radius 170, button 1 stands near (164,
    // 44) and button 2 near (164, -44). The places always open to the right; showQuickBtn mirrors
    // the whole fan for an icon on the right half.
    const double degrees = 15.0 - (i - 1) * 30.0;
    const double radians = degrees * std::numbers::pi / 180.0;
    return {redis * std::cos(radians), redis * std::sin(radians)};
}

void onRoomEvent(const std::string& name, const Json& record) {
    // Also refuses the null value that the listener passes on when an event comes without
    // arguments.
    if (!isOpen() || !record.is_object()) return;
    const std::optional<std::int64_t> who = common::template_::wholeField(record, "charId");
    const bool byAnchor = who && *who == roomId();
    std::string text;
    if (name == "PRESENT_MESSAGE") {
        const std::optional<std::int64_t> giftId = common::template_::wholeField(record, "giftId");
        const auto* item = giftId ? common::template_::gamedata::row("item", *giftId) : nullptr;
        // Gifts show whoever sends them, unlike the branches below, which need the anchor. An item
        // named N with num 3 reads " 送出 Nx3"; an unknown item leaves the name empty and a missing
        // num counts as 0.
        text = " 送出 " + (item ? item->text("name") : std::string()) + "x" +
               std::to_string(common::template_::wholeField(record, "num").value_or(0));
    } else if (name == "ROOM_USER_ENTER" && byAnchor) {
        text = "我回来看你们啦~";
    } else if (name == "ROOM_USER_LEAVE" && byAnchor) {
        text = "下次再见哦~";
    } else if (name == "USER_CONTEXT" && byAnchor &&
               common::template_::wholeField(record, "type") == 1) {
        text = textOf(record, "context");
    } else {
        // Arrivals, departures and lines of other members, and lines whose type is not 1, leave
        // the bubble as it is.
        return;
    }
    talk(textOf(record, "charName"), text, nowMs());
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(std::int64_t charId) {
    State& s = state();
    // The open icon is closed before any field is overwritten, because exit needs the old layer
    // and tree to take them down.
    if (isOpen()) exit();
    s.realCharId = charId;
    s.leaveSent = false;  // a membership shown anew: no leave of an earlier one is awaited
    s.life.listeners = std::make_shared<tool::EventHash>();
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, nullptr);
    // `this_` stays null here, so isOpen answers false and the other operations find no widgets
    // and do nothing.
    if (!s.this_) {
        core::print("mainIcon: the icon's layout did not load; no icon shows");
        return nullptr;
    }
    s.this_->setName("mainIcon");
    s.life.attach(s.this_);
    if (const ui::WidgetPtr icon = at("club")) {
        icon->setTouchEnabled(true);
        icon->addTouchEventListener(onTouch);
    }
    if (const ui::WidgetPtr info = at("club/info")) info->setTouchEnabled(false);
    // The vector outlives the icon and must be filled afresh each time. A missing label stores 0,
    // which keeps the indices in step with kBubbleLabels.
    lineX().clear();
    for (const char* name : kBubbleLabels) {
        const ui::WidgetPtr label = at(std::string("club/info/") + name);
        lineX().push_back(label ? label->position().x : 0);
    }
    if (const auto head = kit::needAs<ui::ImageView>(s.widget, "club/role_ico"))
        tool::loadRemoteImage(s.life.listeners, head, s.realCharId);
    for (const char* name : {"PRESENT_MESSAGE", "ROOM_USER_ENTER", "ROOM_USER_LEAVE", "USER_CONTEXT"}) {
        s.life.listen(name, [name = std::string(name)](const std::vector<Json>& args) {
            onRoomEvent(name, args.empty() ? Json() : args[0]);
        });
    }
    startFade();
    s.qucikBtnStatus = false;
    if (const ui::WidgetPtr control = at("club/control")) control->setVisible(false);
    // Every slot starts folded at the fan's origin, small and without touches. Slots 1 and 2 are
    // visible inside the hidden `control`; 3 and 4 are hidden themselves, so showing `control`
    // later does not reveal them.
    for (int i = 1; i <= maxBtn; ++i) {
        const ui::WidgetPtr button = at("club/control/btn_" + std::to_string(i));
        if (!button) continue;
        button->setTouchEnabled(false);
        button->setVisible(i <= btnNum);
        button->setScale(0.2);
        button->setPosition(0, 0);
    }
    // With 0 here infoVisiable refuses to show the bubble, so releasing a touch before the first
    // room event does not open an empty one.
    s.infoHideTime = 0;
    if (const ui::WidgetPtr info = at("club/info")) info->setVisible(false);
    return s.this_;
}

// `leaveSent` is left alone on purpose of the leave flow: onExitRoom closes the icon first, and
// onLeaveRoom still reads the flag when the server's message comes. The steps before the `this_`
// check run even when no icon is open.
void exit() {
    State& s = state();
    s.life.exit();
    s.life.listeners = std::make_shared<tool::EventHash>();
    s.timeHandler.reset();
    s.hideHandler.reset();
    s.qucikBtnStatus = false;
    s.moved = false;
    if (!s.this_) return;
    // `this_` is cleared before the layer leaves its parent, so code that runs during the removal
    // already sees the icon as closed, while `held` keeps the node alive until this function ends.
    const NodePtr held = std::move(s.this_);
    s.this_.reset();
    held->removeFromParent();
    tool::cleanWidgetRef(s.widget);
}

void onTouch(ui::TouchEvent event, const ui::Touch& touch) {
    State& s = state();
    const ui::WidgetPtr icon = at("club");
    if (!icon) return;
    if (event == ui::TouchEvent::pushDown) {
        s.iconStart = icon->position();
        s.touchStart = touch.location;
        s.moved = false;
        infoVisiable(false);
        stopFade();
        return;
    }
    // Start minus current, hence the subtraction from `iconStart` below. A finger going from x 500
    // to x 440 gives 60, which is past 50, and the icon moves 60 to the left. `moved` then stays
    // set until the next push, so bringing the finger back does not turn the drag into a tap.
    const Vec2 offset{s.touchStart.x - touch.location.x, s.touchStart.y - touch.location.y};
    if (std::abs(offset.x) > kMoveThreshold || std::abs(offset.y) > kMoveThreshold) s.moved = true;
    // An open fan pins the icon in place; a drag is still noted, and the release folds the fan
    // either way.
    if (s.moved && !s.qucikBtnStatus) {
        const auto& screen = globals::state().Screen;
        // On a screen 640 wide x stays within 0 to 520. std::clamp needs its lower bound not above
        // the upper one, so the screen has to be at least 120 wide and 200 high.
        icon->setPosition(std::clamp(s.iconStart.x - offset.x, 0.0, screen.width - kIconWidth),
                          std::clamp(s.iconStart.y - offset.y, kLowestY, screen.height - kTopGap));
    }
    // Any phase other than push and move ends the touch and runs the lines below.
    if (event == ui::TouchEvent::move) return;
    // Brings back the bubble hidden at the push if its time is not over, now on the side that
    // suits the icon's new place. A tap that opens the fan hides it again at once.
    infoVisiable(true);
    if (s.qucikBtnStatus) {
        hideQuickBtn();
    } else if (!s.moved) {
        showQuickBtn();
    }
}

void talk(const std::string& name, const std::string& context, std::int64_t timeMs) {
    State& s = state();
    if (!isOpen()) return;
    if (const ui::WidgetPtr label = at("club/info/context_label")) label->setText(context);
    if (const ui::WidgetPtr label = at("club/info/time_label"))
        label->setText(announceList::timeText(Json(timeMs)));
    if (const ui::WidgetPtr label = at("club/info/name_label")) label->setText(name);
    // Set before infoVisiable, which checks it and would otherwise refuse the new line.
    s.infoHideTime = core::localTime() + kBubbleSeconds;
    infoVisiable(true);
    // Without this the timer of an earlier line would cut the new one short: lines at 100 s and
    // 106 s keep the bubble until 116 s, not 110 s.
    cancel(s.hideHandler);
    s.hideHandler = s.life.once(
        [] {
            state().hideHandler.reset();
            infoVisiable(false);
        },
        kBubbleSeconds);
}

void infoVisiable(bool flag) {
    const State& s = state();
    const ui::WidgetPtr info = at("club/info");
    const ui::WidgetPtr bg = at("club/info/bg");
    if (!info || !bg) return;
    // A request to show turns into a hide once the time is over, so callers may ask without
    // checking.
    if (flag && core::localTime() >= s.infoHideTime) flag = false;
    info->setVisible(flag);
    if (!flag) return;
    const bool right = onRightHalf();
    const Vec2 place = right ? kInfoRight : kInfoLeft;
    const Vec2 bgPlace = right ? kBgRight : kBgLeft;
    info->setPosition(place);
    bg->setPosition(bgPlace);
    // Only the background is flipped. The labels are its siblings under `info`, not its children,
    // so their text is not mirrored.
    bg->setScale(right ? -1 : 1, 1);
    // The lines stay readable and keep their places on the background.
    const double shift = bgPlace.x - kBgLeft.x;
    // On the right the shift is 246 - 224 = 22, on the left 0. It is added to the places stored at
    // creation, not to the current ones, so repeated calls do not push the lines further along.
    for (std::size_t i = 0; i < std::size(kBubbleLabels) && i < lineX().size(); ++i) {
        if (const ui::WidgetPtr label = at(std::string("club/info/") + kBubbleLabels[i]))
            label->setPosition(lineX()[i] + shift, label->position().y);
    }
}

void showQuickBtn() {
    State& s = state();
    const ui::WidgetPtr control = at("club/control");
    if (!control) return;
    s.qucikBtnStatus = true;
    infoVisiable(false);
    control->setVisible(true);
    const double mirror = onRightHalf() ? -1 : 1;
    control->setScale(mirror, 1);
    for (int i = 1; i <= btnNum; ++i) {
        const std::string path = "club/control/btn_" + std::to_string(i);
        const ui::WidgetPtr button = at(path);
        if (!button) continue;
        // The image is flipped a second time inside the flipped `control`; the two cancel out and
        // it reads the right way round.
        if (const ui::WidgetPtr label = at(path + "/Image_67")) label->setScale(mirror, 1);
        button->setTouchEnabled(true);
        // A fold may still be running. Stopping it and starting again from the origin keeps the
        // two animations from pulling the button both ways.
        button->stopAllActions();
        button->setScale(0.2);
        button->setPosition(0, 0);
        button->runAction(action::easeIn(
            action::spawn({action::scaleTo(kFanSeconds, 1), action::moveTo(kFanSeconds, fanPlace(i))}),
            2));
    }
}

void hideQuickBtn() {
    State& s = state();
    // Cleared before the animation ends, so a tap during the fold opens the fan again, and the
    // callback below then sees the flag set and leaves `control` visible.
    s.qucikBtnStatus = false;
    for (int i = 1; i <= btnNum; ++i) {
        const ui::WidgetPtr button = at("club/control/btn_" + std::to_string(i));
        if (!button) continue;
        button->setTouchEnabled(false);
        button->stopAllActions();
        std::vector<platform::engine::ActionPtr> steps{action::easeOut(
            action::spawn({action::scaleTo(kFanSeconds, 0.2), action::moveTo(kFanSeconds, {0, 0})}), 2)};
        // The fan hides once the last button has folded, unless it opened again meanwhile.
        if (i == btnNum) {
            steps.push_back(action::callFunc([] {
                if (state().qucikBtnStatus) return;
                if (const ui::WidgetPtr control = at("club/control")) control->setVisible(false);
            }));
        }
        button->runAction(action::sequence(std::move(steps)));
    }
    // The push that led here stopped the fade; folding starts it again from its first stage.
    startFade();
}

void onExitRoom() {
    alert::Options options;
    options.okFunc = [] {
        const std::int64_t id = roomId();
        exit();
        // Set before the request goes out, so the server's answer finds it however soon it is
        // handled. exit does not touch it.
        state().leaveSent = true;
        logic::roomAction::leave(id);
    };
    options.okStr = "确认";
    options.cancelStr = "返回";
    alert::create(kLeaveQuestion, std::move(options));
}

// The icon is not closed here, so it remains if the join does not succeed.
void onBackRoom() {
    loadingMin::create();
    logic::roomAction::join(roomId());
}

void onLeaveRoom() {
    State& s = state();
    if (s.leaveSent) tips::create(kLeftText);
    // Cleared whether or not it was set, so one sent leave gives one toast. A leave that did not
    // start from the icon closes it without a toast.
    s.leaveSent = false;
    exit();
}

void reset() {
    // Runs first because it still needs the tree that the next lines empty.
    exit();
    State& s = state();
    s.widget = {};
    s.realCharId = 0;
    s.infoHideTime = 0;
    s.leaveSent = false;
}

TAVO_RESET(reset);

}  // namespace scene::mainIcon
