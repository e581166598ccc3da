#include "scene/announce.h"
#include "platform/resets.h"

#include <algorithm>
#include <cstdint>

#include "common/system/core.h"
#include "logic/userdata.h"

namespace scene::announce {
namespace {

namespace core = common::system::core;

Announce& mutableState() {
    static Announce s;
    return s;
}

platform::engine::NodeWeak& openedOn() {
    static platform::engine::NodeWeak root;
    return root;
}

}  // namespace

const Announce& state() { return mutableState(); }

void setShowList(const std::string& text) { mutableState().showList = text; }

std::vector<Json> onTopFive(const std::vector<Json>& list) {
    const std::size_t count = std::min(list.size(), kTopCount);
    return std::vector<Json>(list.rbegin(), list.rbegin() + static_cast<std::ptrdiff_t>(count));
}

void countDownOnce() {
    std::vector<Json>& queue = logic::userdata::data().sysQueue;
    std::erase_if(queue, [](Json& notice) {
        const Json outTime = notice.is_object() ? notice.value("outTime", Json()) : Json();
        if (!outTime.is_number() || outTime.get<double>() <= 0) return true;
        if (outTime.is_number_integer()) {
            notice["outTime"] =
                outTime.get<std::int64_t>() - static_cast<std::int64_t>(kOutTimeStepMs);
        } else {
            notice["outTime"] = outTime.get<double>() - kOutTimeStepMs;
        }
        return false;
    });
}

void updateSysByTime() {
    Announce& s = mutableState();
    if (s.sysTimer) core::unSchedule(*s.sysTimer);
    countDownOnce();
    s.sysTimer = core::schedule([](double) { countDownOnce(); }, 1);
}


void create(const platform::engine::NodePtr& parent) { openedOn() = parent; }

void setAnnouncePositionY(double) {}

void stopAnnounce() { openedOn().reset(); }

platform::engine::NodePtr tickerParent() { return openedOn().lock(); }

void reset() {
    openedOn().reset();
    Announce& s = mutableState();
    if (s.sysTimer) core::unSchedule(*s.sysTimer);
    s = Announce{};
}

TAVO_RESET(reset);

}  // namespace scene::announce
