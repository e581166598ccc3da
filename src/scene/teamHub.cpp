/*
 * Runs the shared life of a hub screen: building its button column, sliding it in and out, and
 * swapping it with one hosted screen. A press goes from press through its operation to open, which
 * looks the screen up in the hub's table, and on to host, which fills the slot. That slot carries
 * the leave and enter steps given to hostInPlace, so hostInPlace has to run before anything is
 * hosted. No state lives here: a Hub is a bundle of references, so even a const Hub& changes the
 * hub's own fields.
 */
#include "scene/teamHub.h"

#include <utility>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "scene/backList.h"
#include "scene/main.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::teamHub {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;

constexpr double kRowHeight = 120;
// Shared by the title bar and the column, so both slides last equally long.
constexpr double kSlideSeconds = 0.3;

// The entrance's title bar drops in with the back button and label, then arrived runs; without a
// bar arrived runs at once.
void enterBar(const ui::WidgetPtr& bar, const ui::WidgetPtr& label,
              std::function<void()> arrived) {
    if (bar) {
        tool::setBackButtonAndEnter(bar, label, std::move(arrived));
    } else if (arrived) {
        arrived();
    }
}

// The end of an entrance: func, then the hub's one-shot afterEnter (taken before it runs).
void arrive(const Hub& hub, const std::function<void()>& func) {
    if (func) func();
    // The field is set to null explicitly because a moved-from std::function has an unspecified
    // value. Clearing it before the call lets the callback store a new afterEnter for the next
    // entrance without losing it.
    std::function<void()> after = std::move(hub.afterEnter);
    hub.afterEnter = nullptr;
    if (after) after();
}

// The leaving of the title bar: it sinks 200 in 0.3 s (faded too, with fade), then done; without a
// bar done runs at once.
void leaveBar(const ui::WidgetPtr& bar, bool fade, std::function<void()> done) {
    if (bar) {
        tool::createExitEffect(bar, {0, -200, fade, false}, kSlideSeconds, true, std::move(done));
    } else if (done) {
        done();
    }
}

// The column buttons slide off to the left in 0.3 s, the higher a button the further, and come
// back to their places once out; each then runs its done (when given).
void leaveColumn(const std::vector<ui::WidgetPtr>& buttons, const std::function<void()>& done) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // The first button travels 640 + 6 * 100 = 1240, the second 1140, the seventh 640. The
        // cast comes before the subtraction because an unsigned 7 - 8 would wrap at an eighth
        // button.
        const double by = 640 + (7 - static_cast<double>(i + 1)) * 100;
        tool::createExitEffect(buttons[i], {-by, 0, true, false}, kSlideSeconds, true, done);
    }
}

}  // namespace

void hostInPlace(const Hub& hub, kit::SlotStep leave, kit::SlotStep enter,
                 std::function<void(bool on)> rootTouches) {
    // The slot keeps a pointer to the module, not a copy, so the module must outlive the slot's
    // use.
    kit::attach(hub.slot, hub.screen.life, hub.screen.root, hub.parent, std::any(&hub.module), {},
                std::move(leave), std::move(enter));
    hub.slot.returnDelay = kReturnDelay;
    hub.slot.returned = [rootTouches = std::move(rootTouches)] {
        if (rootTouches) rootTouches(true);
    };
}

void asTeamTab() {
    backList::setBackScene(nullptr, true);
    main::changeSelectedBottomBtn("team");
}

std::vector<ui::WidgetPtr> buildColumn(
    const Hub& hub, const std::vector<int>& zorders,
    const std::function<void(std::size_t place, const ui::WidgetPtr& clone)>& dress) {
    const auto view = kit::needAs<ui::ScrollView>(hub.screen.tree, "scroll");
    if (view) {
        hub.list = widget::scrollList::create(
            view, kit::need(hub.screen.tree, "scroll_bg/scroll_bar"),
            kit::need(hub.screen.tree, "scroll_bg"), kRowHeight, view->contentSize().width / 2,
            widget::scrollList::OffsetHeight{true});
    }
    const ui::WidgetPtr templ = kit::need(hub.screen.tree, "scroll/btn_tmp");
    if (templ) {
        templ->setVisible(false);
        templ->setTouchEnabled(false);
    }
    std::vector<ui::WidgetPtr> clones;
    // The empty result tells the buildColumn template to stop before it reads positions from
    // buttons that have no clone.
    if (!templ || !hub.list) return clones;
    for (std::size_t i = 0; i < zorders.size(); ++i) {
        const ui::WidgetPtr clone = templ->clone();
        // The template was just hidden and made inert, so each clone has to be shown again;
        // touches are turned on by the caller's dress step.
        clone->setVisible(true);
        // Names count from 1 but dress gets the place from 0: btn_1 is place 0.
        clone->setName("btn_" + std::to_string(i + 1));
        if (dress) dress(i, clone);
        hub.list->pushItem(clone);
        clone->setLocalZOrder(zorders[i]);
        clones.push_back(clone);
    }
    return clones;
}

void press(const std::vector<int>& steps, bool clickable, const std::function<void()>& operation) {
    // The step events go out even when the button is not clickable; only the sound and the
    // operation are held back.
    for (int step : steps) logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
    if (!clickable) return;
    AudioEngine::playEffect("system_01");
    if (operation) operation();
}

void open(const Hub& hub, const std::string& event, const Opens& opens) {
    if (event != "releaseUp") return;
    std::optional<std::any> info;
    if (opens.info) info = std::any(*opens.info);
    // A null key is replaced first, since building a std::string from a null pointer is undefined.
    host(hub, hub.widgetID(opens.key ? opens.key : ""), std::move(info));
}

void openExplore(const Hub& hub, const std::string& event,
                 void (*refuse)(const std::string& text)) {
    if (event != "releaseUp") return;
    const std::int64_t exp = logic::userdata::data().UserInfo.activeExp();
    // The level is worked out from the experience at each press: level 9 is refused, level 10
    // opens. refuse is called unchecked, so it must not be null.
    if (logic::countLv::getActiveLv(exp).lv < kExploreLevel) {
        refuse(kExploreRefused);
        return;
    }
    open(hub, event, {"explore"});
}

bool enter(const Hub& hub, const char* bar, const char* label,
           const std::vector<tool::BtnListEntry>& column, bool showBottom,
           std::function<void()> func) {
    if (hub.screen.passIfClosed(func)) return false;
    main::showTopPanel();
    hub.screen.root->setVisible(true);
    // The lambda copies the Hub because the bar may arrive after this call has returned; the
    // copied references still need the hub's state to be alive.
    enterBar(hub.screen.at(bar), hub.screen.at(label),
             hub.screen.whileOpen([hub, func = std::move(func)] { arrive(hub, func); }));
    tool::setBtnListAnimation(column, showBottom);
    main::showBottomPanel();
    return true;
}

bool leave(const Hub& hub, const char* bar, bool fade, const std::vector<ui::WidgetPtr>& column,
           bool hideEach, std::function<void()> func) {
    if (hub.screen.passIfClosed(func)) return false;
    // Only the bar's slide carries func. The column's callbacks get an empty one, so func does not
    // run again for each button.
    leaveBar(hub.screen.at(bar), fade, hub.screen.hideThen(std::move(func)));
    leaveColumn(column, hideEach ? hub.screen.hideThen({}) : std::function<void()>());
    return true;
}

void setRootTouches(const Hub& hub, bool on) {
    // A null root or one that is not a widget fails the cast and is left alone.
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(hub.screen.root))
        root->setTouchEnabled(on);
}

void host(const Hub& hub, SubWidgetModule* m, std::optional<std::any> info) {
    if (!hub.screen.root) {
        core::print(std::string(hub.name) + ": createSubWidget while the hub is closed; nothing done");
        return;
    }
    if (hub.slot.moving) return;  // from a press or close until the switch has ended
    // Without info the arguments are emptied, so a screen never receives those of the one hosted
    // before it.
    if (m) hub.slot.args = info ? std::vector<std::any>{*info} : std::vector<std::any>{};
    kit::fill(hub.slot, m);
}

void close(const Hub& hub) {
    // Timers and listeners end first, before the objects they may use are released. afterEnter is
    // not cleared here, so one set before a reopening still runs at the next entrance.
    hub.screen.life.exit();
    if (hub.list) hub.list->clear();
    hub.list.reset();
    kit::clear(hub.slot);
    hub.screen.dropRoot();
    hub.module.this_.reset();
    hub.parent.reset();
}

}  // namespace scene::teamHub
