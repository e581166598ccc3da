// The hub's client-side counters and the figures they feed: the one-second exploration tick, the
// daily refill of lucky matches, the hourly arena points, the player level in the top bar (with
// the level-up alert) and the stamina panel of the bottom bar (with the phone's stamina-full
// notification). The timers' handles live in `UserInfo`, so a running timer is never started
// twice; the level memory and the display mode are the hub's state. Server messages overwrite
// what the counters advanced locally.
#include <cmath>
#include <cstdint>
#include <string>

#include "client/AudioEngine.h"
#include "client/bridge.h"
#include "client/umeng.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "scene/alert.h"
#include "scene/kit.h"
#include "scene/main.h"

namespace scene::main {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using logic::userdata::UserInfoRecord;

constexpr int kLuckyUses = 5;
constexpr int kArenaPoints = 5;
constexpr double kCounterPeriod = 5;  // seconds between two lucky or arena ticks
constexpr double kHour = 3600;
// The stamina ticker gives 5 points every 600 s.
constexpr std::int64_t kStaminaStep = 5;
constexpr std::int64_t kStaminaStepSeconds = 600;

UserInfoRecord& info() { return logic::userdata::data().UserInfo; }

std::int64_t nowMilliseconds(double now) {
    return static_cast<std::int64_t>(std::floor(now * 1000));
}

template <typename T>
std::shared_ptr<T> barWidget(const tool::WidgetDesc& tree, std::string_view path) {
    if (!isLive()) return nullptr;
    return kit::needAs<T>(tree, path);
}

void setText(const tool::WidgetDesc& tree, std::string_view path, const std::string& text) {
    if (const auto label = barWidget<ui::Widget>(tree, path)) label->setText(text);
}

void setFontSize(const tool::WidgetDesc& tree, std::string_view path, double size) {
    if (const auto label = barWidget<ui::Label>(tree, path)) label->setFontSize(size);
}

void setPercent(const tool::WidgetDesc& tree, std::string_view path, double percent) {
    if (const auto bar = barWidget<ui::LoadingBar>(tree, path)) bar->setPercent(percent);
}

// A share written with at most two decimals and no trailing zeros: 45.67, 50, 100.
std::string shortPercent(std::int64_t hundredths) {
    std::string text = std::to_string(hundredths / 100);
    const std::int64_t cents = hundredths % 100;
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    }
    return text;
}

std::int64_t digits(std::int64_t value) {
    return static_cast<std::int64_t>(std::to_string(value).size());
}

// The lucky matches come back to 5 on the first tick of each local day.
void luckyTick() {
    const double now = core::getSyncedTime();
    UserInfoRecord& user = info();
    const std::int64_t last = user.lastCleanLuckyTime();
    if (last == 0 || core::timeToDayStart(now) > core::timeToDayStart(last / 1000.0)) {
        user.setLastCleanLuckyTime(nowMilliseconds(now));
        user.setLuckyTime(kLuckyUses);
        logic::event::pushEvent("LUCKY_TIME_CHANGE");
    }
}

// An arena point comes back for every whole hour since the restore time; the part of an hour
// already counted carries over. A restore time ahead of the clock counts no hour.
void pvpCntTick() {
    const double now = core::getSyncedTime();
    UserInfoRecord& user = info();
    if (user.pvpRestoreTime() == 0) {
        user.setPvpRestoreTime(nowMilliseconds(now));
        user.setPvpCnt(kArenaPoints);
        logic::event::pushEvent("PVP_CNT_CHANGE");
        return;
    }
    if (user.pvpCnt() >= kArenaPoints) {
        user.setPvpCnt(kArenaPoints);
        user.setPvpRestoreTime(nowMilliseconds(now));
        return;
    }
    const double elapsed = now - user.pvpRestoreTime() / 1000.0;
    const std::int64_t hours =
        elapsed > 0 ? static_cast<std::int64_t>(std::floor(elapsed / kHour)) : 0;
    user.setPvpRestoreTime(user.pvpRestoreTime() + hours * static_cast<std::int64_t>(kHour) * 1000);
    user.setPvpCnt(user.pvpCnt() + hours);
    if (user.pvpCnt() >= kArenaPoints) {
        user.setPvpCnt(kArenaPoints);
        user.setPvpRestoreTime(nowMilliseconds(now));
    }
    if (hours > 0) logic::event::pushEvent("PVP_CNT_CHANGE");
}

void start(std::optional<platform::engine::TimerHandle>& handle, void (*tick)(), double period) {
    if (handle) return;
    handle = core::schedule([tick](double) { tick(); }, period);
}

void stop(std::optional<platform::engine::TimerHandle>& handle) {
    if (handle) core::unSchedule(*handle);
    handle.reset();
}

// The stamina cap of the player's level, or nothing (printed) when its row is missing or holds no
// usable cap.
std::optional<std::int64_t> staminaMax(std::int64_t level) {
    const std::optional<std::int64_t> cap = logic::countLv::staminaCap(level);
    if (!cap || *cap <= 0) {
        core::print("main: no stamina cap for level", level, "; the panel stays as it was");
        return std::nullopt;
    }
    return cap;
}

// The phone says "stamina full" when the stamina ticker will have filled it: one step of 5 points
// every 600 s, the next step due 600 s after the last one.
void scheduleStaminaNotice(std::int64_t active, std::int64_t max) {
    if (active >= max) {
        bridge::cancelStaminaPush();
        return;
    }
    const std::int64_t steps = (max - active + kStaminaStep - 1) / kStaminaStep;
    const double sinceStep = core::getSyncedTime() - info().lastActiveRecover() / 1000.0;
    const double delay = static_cast<double>(steps * kStaminaStepSeconds) - sinceStep;
    bridge::createStaminaPush(static_cast<std::int64_t>(std::max(0.0, std::ceil(delay))));
}

}  // namespace

void initExploreTimer() {
    start(
        info().exploreTimer, [] { logic::event::pushEvent("REFRESH_EXPLORE_INFO"); }, 1);
}

void initLuckyTimer() { start(info().luckyTimer, luckyTick, kCounterPeriod); }

void initPvpCntTimer() { start(info().pvpCntTimer, pvpCntTick, kCounterPeriod); }

void stopTimers() {
    UserInfoRecord& user = info();
    stop(user.pvpCntTimer);
    stop(user.luckyTimer);
    stop(user.exploreTimer);
}

void changeProgressType(int type) {
    state().staminaMode = type;
    refreshProgress();
}

void refreshProgress() {
    State& s = state();
    if (s.staminaMode != 1 || !isLive()) return;
    const UserInfoRecord& user = info();
    const std::optional<std::int64_t> max =
        staminaMax(logic::countLv::getActiveLv(user.activeExp()).lv);
    if (!max) return;
    const std::int64_t active = user.active();
    const std::string panel = "bottom_panel/activeBg/";
    setPercent(s.bottomWidget, panel + "progressBar",
               std::floor(static_cast<double>(active) / static_cast<double>(*max) * 100));
    setText(s.bottomWidget, panel + "lb_nowActive", std::to_string(active));
    setText(s.bottomWidget, panel + "lb_totalActive", "/" + std::to_string(*max));
    setFontSize(s.bottomWidget, panel + "lb_nowActive", digits(active) >= 3 ? 18 : 24);
    setFontSize(s.bottomWidget, panel + "lb_totalActive", digits(*max) >= 3 ? 15 : 17);
}

void onChangeActiveExp() {
    State& s = state();
    const UserInfoRecord& user = info();
    const logic::countLv::levelResult level = logic::countLv::getActiveLv(user.activeExp());
    setText(s.topWidget, "top_panel/lv", "Lv." + std::to_string(level.lv));
    if (s.levelMemory == 0) {
        s.levelMemory = static_cast<int>(level.lv);
    } else if (level.lv != s.levelMemory) {
        s.levelMemory = static_cast<int>(level.lv);
        AudioEngine::playEffect("system_04");
        alert::create("恭喜等级已提升至" + std::to_string(level.lv) + "级");
        umeng::umengUserLevel(level.lv);
    }
    const std::int64_t span = level.span > 0 ? level.span : 1;
    const std::int64_t into = std::clamp<std::int64_t>(level.into, 0, span);
    setPercent(s.topWidget, "top_panel/lv_bar_bg/lv_bar",
               std::floor(static_cast<double>(into) / static_cast<double>(span) * 100));
    setText(s.topWidget, "top_panel/lv_bar_bg/lv_per_label",
            shortPercent(into * 10000 / span) + "%");
    const std::optional<std::int64_t> max = staminaMax(level.lv);
    if (!max) return;
    refreshProgress();
    scheduleStaminaNotice(user.active(), *max);
}

void onChangeActive() { onChangeActiveExp(); }

void timeStringChange(const std::string& text) {
    setText(state().bottomWidget, "bottom_panel/activeBg/lb_time", text);
}

void showActiveTime(double t) {
    const std::int64_t left = std::max<std::int64_t>(0, static_cast<std::int64_t>(600 - t));
    const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    timeStringChange(two(left / 60) + ":" + two(left % 60));
}

platform::engine::Color3 getColor(double percent) {
    if (percent >= 100) return {0, 255, 0};
    if (percent >= 75) return {150, 255, 0};
    if (percent >= 50) return {255, 255, 0};
    if (percent >= 25) return {255, 150, 0};
    return {255, 0, 0};
}

void setActivePercent() {}

}  // namespace scene::main
