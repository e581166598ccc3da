#include "scene/teamHub.h"

#include <utility>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "scene/backList.h"
#include "scene/main.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::teamHub {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;

constexpr double kRowHeight = 120;
constexpr double kSlideSeconds = 0.3;

}  // namespace

void hostInPlace(const Hub& hub, kit::SlotStep leave, kit::SlotStep enter,
                 std::function<void(bool on)> rootTouches) {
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
    if (!templ || !hub.list) return clones;
    for (std::size_t i = 0; i < zorders.size(); ++i) {
        const ui::WidgetPtr clone = templ->clone();
        clone->setVisible(true);
        clone->setName("btn_" + std::to_string(i + 1));
        if (dress) dress(i, clone);
        hub.list->pushItem(clone);
        clone->setLocalZOrder(zorders[i]);
        clones.push_back(clone);
    }
    return clones;
}

void press(const std::vector<int>& steps, bool clickable, void (*func)(const std::string& event)) {
    for (int step : steps) logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
    if (!clickable) return;
    AudioEngine::playEffect("system_01");
    if (func) func("releaseUp");
}

void enterBar(const ui::WidgetPtr& bar, const ui::WidgetPtr& label,
              std::function<void()> arrived) {
    if (bar) {
        tool::setBackButtonAndEnter(bar, label, std::move(arrived));
    } else if (arrived) {
        arrived();
    }
}

void arrive(const Hub& hub, const std::function<void()>& func) {
    if (func) func();
    std::function<void()> after = std::move(hub.afterEnter);
    hub.afterEnter = nullptr;
    if (after) after();
}

void leaveBar(const ui::WidgetPtr& bar, bool fade, std::function<void()> done) {
    if (bar) {
        tool::createExitEffect(bar, {0, -200, fade, false}, kSlideSeconds, true, std::move(done));
    } else if (done) {
        done();
    }
}

void leaveColumn(const std::vector<ui::WidgetPtr>& buttons, const std::function<void()>& done) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        const double by = 640 + (7 - static_cast<double>(i + 1)) * 100;
        tool::createExitEffect(buttons[i], {-by, 0, true, false}, kSlideSeconds, true, done);
    }
}

void host(const Hub& hub, SubWidgetModule* m, std::optional<std::any> info) {
    if (!hub.screen.root) {
        core::print(std::string(hub.name) + ": createSubWidget while the hub is closed; nothing done");
        return;
    }
    if (hub.slot.moving) return;  // from a press or close until the switch has ended
    if (m) hub.slot.args = info ? std::vector<std::any>{*info} : std::vector<std::any>{};
    kit::fill(hub.slot, m);
}

void close(const Hub& hub) {
    hub.screen.life.exit();
    if (hub.list) hub.list->clear();
    hub.list.reset();
    kit::clear(hub.slot);
    hub.screen.dropRoot();
    hub.module.this_.reset();
    hub.parent.reset();
}

}  // namespace scene::teamHub
