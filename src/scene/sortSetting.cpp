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

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create() { ::scene::stubModule::record(log(), "create"); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::sortSetting
