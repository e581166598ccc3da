// The live hub over small level, badge and growth tables, on an Android phone (whose bridges
// answer): what the tests of its bars, counters and lower tab bar share.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/growUp.h"
#include "common/template/data/openFunction_new.h"
#include "common/template/data/vip.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/main.h"
#include "scene/sceneManager.h"
#include "sceneManagerFixture.h"
#include "support/table_rows.h"

namespace hubTest {

namespace core = common::system::core;
namespace tmpl = common::template_;
namespace hub = scene::main;
namespace ui = platform::engine::ui;
namespace SceneType = scene::sceneManager::SceneType;
using logic::userdata::data;

inline constexpr double kHourMs = 3600 * 1000;

// Levels 1-4 from 0, 100, 200 and 10200 experience (level 4 is the top), stamina caps 100, 100,
// 120 and 120.
// Badge templates: 10 evolves (to 11) with one more of its own kind, 20 with a 30 (line 2), 40
// never evolves; 50 and 51 are of group 7 (team badges). Ten crystals make a badge 10, five a
// badge 30. Each names a figure the resources hold. VIP levels 0 and 1 (from 100 experience).
inline void installTables() {
    tmpl::data::gametemplate::Registry registry;
    registry.add(support::tableFromObjects(
        tmpl::data::exp::schema(),
        Json::array({{{"id", 1}, {"lv", 1}, {"exp", 0}, {"active", 100}},
                     {{"id", 2}, {"lv", 2}, {"exp", 100}, {"active", 100}},
                     {{"id", 3}, {"lv", 3}, {"exp", 200}, {"active", 120}},
                     {{"id", 4}, {"lv", 4}, {"exp", 10200}, {"active", 120}}})));
    registry.add(support::tableFromObjects(
        tmpl::data::badge::schema(),
        Json::array(
            {{{"id", 10}, {"img", "032"}, {"nextBadge", 11}, {"growID", "1,1"}, {"badgeType", 2},
              {"fragment", 10}},
             {{"id", 11}, {"img", "033"}, {"growID", "1,1"}, {"badgeType", 2}},
             {{"id", 20}, {"img", "034"}, {"nextBadge", 21}, {"growID", "1,2"}, {"badgeType", 2}},
             {{"id", 21}, {"img", "035"}, {"growID", "1,1"}, {"badgeType", 2}},
             {{"id", 30}, {"img", "036"}, {"growID", "1,1"}, {"badgeType", 2}},
             {{"id", 40}, {"img", "037"}, {"nextBadge", 0}, {"growID", "1,1"}, {"badgeType", 2}},
             {{"id", 50}, {"img", "055"}, {"growID", "1,1"}, {"badgeType", 1}, {"groupId", 7}},
             {{"id", 51}, {"img", "056"}, {"growID", "1,1"}, {"badgeType", 1}, {"groupId", 7}}})));
    registry.add(support::tableFromObjects(
        // The growth table's own check asks for the personality table, which none of this reads.
        support::withoutCheck(tmpl::data::growUp::schema()),
        Json::array({{{"id", 1}, {"evolution", "10"}}, {{"id", 2}, {"evolution", "30,30"}}})));
    registry.add(support::tableFromObjects(
        tmpl::data::vip::schema(),
        Json::array({{{"id", 1}, {"lv", 0}, {"exp", 0}, {"colorType", 1}, {"title", "见习"}},
                     {{"id", 2}, {"lv", 1}, {"exp", 100}, {"colorType", 2}, {"title", "骑士"}}})));
    tmpl::data::gametemplate::adopt(std::move(registry));
}

// Adds feature-unlock step rows (objects of the fields that matter) to the installed tables.
inline void installSteps(const Json& rows) {
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::openFunction_new::schema()), rows));
}

// An open step at any level, drawing its hand.
inline Json openStep(int id) {
    return Json{{"id", id}, {"limitType", 1}, {"limitNum", 1}, {"arrow", 1}};
}

class HubCounters : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        installTables();
        // The phone's own bridges answer only on their platform.
        platform::host::setPlatformName("Android");
    }
    static std::int64_t nowMs() { return static_cast<std::int64_t>(core::getSyncedTime() * 1000); }
    static logic::userdata::UserInfoRecord& info() { return data().UserInfo; }
    void openHub() {
        scene::sceneManager::change(SceneType::mainScene);
        advance(0.6);
        ASSERT_TRUE(hub::isLive());
    }
    ui::WidgetPtr top(const char* path) { return hub::state().topWidget.at(path)->obj; }
    ui::WidgetPtr bottom(const char* path) { return hub::state().bottomWidget.at(path)->obj; }
    std::vector<std::string> bridgeMethods() {
        std::vector<std::string> out;
        for (const auto& call : platform::host::bridgeCalls()) out.push_back(call.methodName);
        return out;
    }
    // Counts the pushes of an event from now on.
    int& counter(const std::string& name) {
        int& n = counts.emplace_back(0);
        listeners.push_back(logic::event::listen(name, [&n](const std::vector<Json>&) { ++n; }));
        return n;
    }
    std::deque<int> counts;
    std::vector<logic::event::ListenerRef> listeners;
};

}  // namespace hubTest
