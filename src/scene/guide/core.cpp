#include "scene/guide/core.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/teachingEvent.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/conf.h"
#include "scene/guide/view.h"
#include "common/template/countLv.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/resets.h"

namespace guide::core {

namespace {

namespace sys = common::system::core;

std::set<long long>& list() {
    static std::set<long long> l;
    return l;
}

}  // namespace

const std::set<long long>& finishList() { return list(); }

bool isFinished(long long id) { return list().count(id) != 0; }

void finishedGuide(long long id) {
    list().insert(id);
    sys::call(logic::interface::setGuideFinish, id);
}

void onSetGuideSucceed(const Json& id) {
    const std::optional<long long> n = common::template_::wholeNumber(id);
    if (!n) {
        sys::print("onSetGuideSucceed: not a guide id, ignored", id);
        return;
    }
    list().insert(*n);
}

void onGetGuideFinishList(const Json& entries) {
    list().clear();
    if (!entries.is_array()) return;
    for (const Json& entry : entries) {
        const std::optional<long long> n = common::template_::wholeNumber(entry);
        if (!n) {
            sys::print("onGetGuideFinishList: not a guide id, skipped", entry);
            continue;
        }
        list().insert(*n);
    }
}

void reset() { list().clear(); }

TAVO_RESET(reset);

// ---- Teaching pages -----------------------------------------------------------------------------

namespace {

// One row of `teachingEvent`, copied out of the table: the index outlives any reload of the
// tables, so it holds no pointer into them.
struct TriggerRow {
    int64_t limitType = 0;
    int64_t limitNum = 0;
    int64_t group = 0;
};

struct TeachingIndex {
    bool built = false;
    std::map<int64_t, std::vector<TriggerRow>> byTrigger;  // each trigger's rows in id order
};

TeachingIndex& teachingIndex() {
    static TeachingIndex index;
    return index;
}

bool limitHolds(const TriggerRow& row, int64_t level, int64_t charmLevel) {
    switch (row.limitType) {
        case 0: return true;
        case conf::LIMIT::activeLvLimit: return row.limitNum <= level;
        case conf::LIMIT::charmExpLvLimit: return row.limitNum <= charmLevel;
        default: return false;
    }
}

void resetTeaching() { teachingIndex() = {}; }

}  // namespace

void preLoad() {
    TeachingIndex& index = teachingIndex();
    if (index.built) return;
    index.built = true;
    const common::template_::Table* events = common::template_::gamedata::table("teachingEvent");
    if (!events) {
        sys::print("guide: no teachingEvent table; no trigger opens a page");
        return;
    }
    namespace te = common::template_::data::teachingEvent;
    for (const auto& [trigger, rows] : te::gatherTriggers(*events)) {
        for (const common::template_::templateRow* row : rows) {
            index.byTrigger[trigger].push_back(
                {row->integer("limitType"), row->integer("limitNum"), row->integer("group")});
        }
    }
}

void checkAndOpenGuide(int event, std::function<void()> func, bool normal) {
    // A screen that only announces that it opened shows no page.
    if (!normal) {
        if (func) func();
        return;
    }
    preLoad();
    const auto found = teachingIndex().byTrigger.find(event);
    if (found == teachingIndex().byTrigger.end()) {
        if (func) func();
        return;
    }
    const logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    const int64_t level = logic::countLv::getActiveLv(info.activeExp()).lv;
    const int64_t charmLevel = logic::countLv::getCharmLv(info.charmExp()).lv;
    bool opened = false;
    // A copy: opening a group may run a continuation that asks again.
    const std::vector<TriggerRow> rows = found->second;
    for (const TriggerRow& row : rows) {
        if (!limitHolds(row, level, charmLevel)) continue;
        opened = true;
        checkAndstartGuide(row.group, func, normal);
    }
    if (!opened && func) func();
}

void checkAndstartGuide(long long id, std::function<void()> func, bool normal) {
    view::create(id, std::move(func), normal);
}

void getGuideFinishList() {}

// The server keeps no count of page views that the client could report: the request this once
// was went out as a login-server key exchange with the system key and fields of another message.
// Nothing calls it; it only says so.
void serverGuideCount(long long id) {
    sys::print("serverGuideCount: not reported", id);
}

TAVO_RESET(resetTeaching);

}  // namespace guide::core
