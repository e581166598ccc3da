#include "scene/badgeStreng.h"
#include "platform/resets.h"

#include "common/template/templateRow.h"
#include "scene/switch.h"

namespace scene::badgeStreng {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

namespace {
bool& opened() {
    static bool open = false;
    return open;
}
}  // namespace

bool isOpen() { return opened(); }
void setOpen(bool open) { opened() = open; }

// A chapter bought from the workshop: straight to its point list.
void onBuyPvpCntSucceed(const Json& chapterId) {
    ::scene::stubModule::record(log(), "onBuyPvpCntSucceed", {chapterId});
    if (const auto id = common::template_::wholeNumber(chapterId))
        switch_::gotoBattleChapterScene(*id);
}

void onUpgradeBadgeLV(const Json& before, const Json& values, const Json& per,
                      const Json& isSkillChange) {
    ::scene::stubModule::record(log(), "onUpgradeBadgeLV", {before, values, per, isSkillChange});
}

void onBreakThroughBadgeSucceed(const Json& before, const Json& badgeId, const Json& breakTime) {
    ::scene::stubModule::record(log(), "onBreakThroughBadgeSucceed", {before, badgeId, breakTime});
}

void setTouchEnabled(bool enabled) {
    ::scene::stubModule::record(log(), enabled ? "setTouchEnabled true" : "setTouchEnabled false");
}

std::vector<double> materialRowX(std::size_t count, double width) {
    std::vector<double> xs;
    if (count == 0) return xs;
    const double n = static_cast<double>(count);
    const double spacing = n * 120 > width ? width / n : 120;
    for (std::size_t k = 0; k < count; ++k) {
        xs.push_back(width / 2 - spacing * (n - 1) / 2 + static_cast<double>(k) * spacing);
    }
    return xs;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/badgeStreng", log());
    return module;
}

void reset() {
    log() = {};
    opened() = false;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeStreng
