// The badge sort menu; see sortSetting.h.
#include "scene/sortSetting.h"

#include "logic/event.h"
#include "platform/json.h"
#include "platform/resets.h"
#include "scene/sort.h"

namespace scene::sortSetting {

const std::vector<Choice>& badgeChoices() {
    static const std::vector<Choice> choices = {{"星级", 1},   {"属性", 2},   {"等级", 3},
                                                {"入手时间", 4}, {"血量", 5}, {"攻击力", 6},
                                                {"防御力", 7}};
    return choices;
}

std::string badgeLabel(std::int64_t type) {
    for (const Choice& c : badgeChoices()) {
        if (c.type == type) return c.label;
    }
    return "";
}

void chooseBadge(std::int64_t type) {
    sort::initBadgeSort(type);
    logic::event::pushEvent(kSortChanged, {Json(type)});
}

kit::Popup& popup() {
    static kit::Popup p;
    static const bool filled = [] {
        p.layout = "tavo/sort_setting";
        p.name = "sortSetting";
        p.back = kit::closeOnBack(p);
        return true;
    }();
    (void)filled;
    return p;
}

namespace {

namespace ui = platform::engine::ui;

constexpr int kPerRow = 3;
constexpr double kColumnGap = 180;
constexpr double kRowGap = 90;

}  // namespace

void create(std::optional<std::int64_t> current) {
    tool::WidgetDesc panel = tool::WidgetDesc::of("ImageView");
    for (const Choice& c : badgeChoices()) {
        const std::int64_t type = c.type;
        panel.add("btn_" + std::to_string(type),
                  tool::WidgetDesc::of("Button").func(kit::onRelease([type, current] {
                      // Copied first: closing releases this handler.
                      const std::int64_t chosen = type;
                      const bool changed = type != current;
                      kit::close(popup());
                      if (changed) chooseBadge(chosen);
                  })));
    }
    tool::WidgetDesc tree =
        tool::WidgetDesc::root().add("layout", tool::WidgetDesc::of("Layout")).add("alert_bg", panel);
    if (!kit::open(popup(), std::move(tree))) return;
    // Three a row from the top, centred on the panel's anchor.
    for (std::size_t i = 0; i < badgeChoices().size(); ++i) {
        const Choice& c = badgeChoices()[i];
        const auto button = kit::needAs<ui::Button>(popup().widget,
                                                    "alert_bg/btn_" + std::to_string(c.type));
        if (!button) continue;
        button->setTitleText(c.label);
        const int column = static_cast<int>(i) % kPerRow;
        const int row = static_cast<int>(i) / kPerRow;
        button->setPosition((column - 1) * kColumnGap, kRowGap - row * kRowGap);
    }
}

void reset() { kit::close(popup()); }

TAVO_RESET(reset);

}  // namespace scene::sortSetting
