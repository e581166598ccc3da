#include "scene/roleinfo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/template/data/charmExp.h"
#include "common/template/gamedata.h"
#include "logic/countLv.h"
#include "platform/resets.h"

namespace scene::roleinfo {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

namespace {
std::function<void()>& closeHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void create(const platform::engine::NodePtr&, const Json& record, std::function<void()> onClose) {
    ::scene::stubModule::record(log(), "create", {record});
    closeHook() = std::move(onClose);
}

void close() {
    ::scene::stubModule::record(log(), "close");
    if (auto hook = std::exchange(closeHook(), {})) hook();
}

namespace {

namespace gd = common::template_::gamedata;

// A threshold times a percentage, rounded down as a whole number.
int64_t scaled(int64_t dear, double fixRate) {
    return static_cast<int64_t>(std::floor(static_cast<double>(dear) * fixRate / 100));
}

int64_t fifthOf(double progress) { return static_cast<int64_t>(std::floor(progress * 100 / 20)); }

}  // namespace

charmReading ownCharmReading(int64_t charmExp) {
    const logic::countLv::levelResult level = logic::countLv::getCharmLv(charmExp);
    charmReading reading;
    const int64_t span = level.span > 0 ? level.span : 1;
    reading.progress = std::min(1.0, static_cast<double>(level.into) / static_cast<double>(span));
    reading.tip = level.into == 1 && level.span == 1
                      ? "魅力:已达上限"
                      : "魅力:" + std::to_string(level.into) + "/" + std::to_string(level.span);
    return reading;
}

charmReading recruitedCharmReading(int64_t roleLv, int64_t limitLv, int64_t playerLv, int64_t dear,
                                   double fixRate) {
    charmReading reading;
    const common::template_::templateRow* own = gd::row("charmExp", roleLv);
    const int64_t base = own ? own->integer("dear") : 0;
    const int64_t now = dear - base;
    if (const common::template_::templateRow* next = gd::row("charmExp", roleLv + 1)) {
        const int64_t all = scaled(next->integer("dear"), fixRate) - base;
        // A threshold at or below the base (a broken row or rate) counts as reached.
        reading.progress = all > 0 ? static_cast<double>(now) / static_cast<double>(all) : 1.0;
        reading.tip = "亲密度:" + std::to_string(now) + "/" + std::to_string(all);
    } else {
        reading.progress = 1;
        reading.tip = "亲密度:已达上限";
    }
    reading.progress = std::min(reading.progress, 1.0);
    if (roleLv < limitLv) {
        reading.upgradeShown = true;
        reading.upgradeEnabled = reading.progress >= 1;
    } else if (roleLv < playerLv) {
        reading.breakthroughShown = true;
    }
    return reading;
}

bool advanceTalent(std::optional<talentReading>& last, talentReading now) {
    if (!last) {
        last = now;
        return false;
    }
    if (now.level > last->level || fifthOf(now.progress) > fifthOf(last->progress)) {
        last = now;
        return true;
    }
    return false;
}

upgradeQuestion upgradeQuestionOf(int64_t roleLv, int64_t playerLv, double fixRate) {
    if (playerLv == roleLv) return {false, "魅力等级已同步"};
    const common::template_::Table* levels = gd::table("charmExp");
    const auto cost = levels ? common::template_::data::charmExp::recruitUpgrade(*levels, roleLv,
                                                                                fixRate)
                             : std::nullopt;
    if (!cost) return {false, ""};
    return {true, "是否花费" + std::to_string(cost->gold) + "金币升级?\n需要亲密度达到" +
                      std::to_string(cost->intimacy) + "。"};
}

void reset() {
    log() = {};
    closeHook() = {};
}

TAVO_RESET(reset);

}  // namespace scene::roleinfo
