// What the arena screens' tests share: the live hub over a small rank table, the intimacy, wish,
// buff and role tables of the role panel, badge rows the cells draw, and the opened arena hub.
#pragma once
#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/buff.h"
#include "common/template/data/dear.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/role.h"
#include "common/template/data/wish.h"
#include "hubFixture.h"
#include "platform/host/fake_backend.h"
#include "scene/arena.h"

namespace arenaTest {

using namespace hubTest;
namespace arena = scene::arena;

// Three ranks: 0, 100 and 300 points; the last is the top.
inline void installRanks() {
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        tmpl::data::pvpExp::schema(),
        Json::array({{{"id", 1}, {"exp", 0}, {"name", "新兵"}, {"gift", ""}},
                     {{"id", 2}, {"exp", 100}, {"name", "老兵"}, {"gift", ""}},
                     {{"id", 3}, {"exp", 300}, {"name", "精英"}, {"gift", ""}}})));
}

// Intimacy levels opening 1, 2 and (the last) 4 wish slots; wishes 1 (with its picture) and 2
// (without); role templates 1 and 5 with their buffs, 6 with none.
inline void installRoleTables() {
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    tables.add(support::tableFromObjects(
        tmpl::data::dear::schema(),
        Json::array({{{"id", 1}, {"lv", 1}, {"exp", 0}, {"open_slot", 1}},
                     {{"id", 2}, {"lv", 2}, {"exp", 100}, {"open_slot", 2}},
                     {{"id", 3}, {"lv", 3}, {"exp", 200}, {"open_slot", 3}}})));
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::wish::schema()),
        Json::array({{{"id", 1}, {"name", "祈愿"}, {"res", "007"}}, {{"id", 2}, {"name", "守护"}}})));
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::buff::schema()),
        Json::array({{{"id", 31}, {"name", "初始祝福"}}, {{"id", 32}, {"name", "烈焰"}}})));
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::role::schema()),
        Json::array({{{"id", 1}, {"singleBuff", 31}}, {{"id", 5}, {"singleBuff", 32}},
                     {{"id", 6}, {"singleBuff", 0}}})));
}

class ArenaFixture : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        installRanks();
        installRoleTables();
    }
    // The main team: badges by slot, blessing roles by slot.
    static void setTeam(const Json& badges, const Json& roles) {
        data().mainTeamId = 1;
        data().newTeamList[1] = {{"badgeList", badges}, {"roleList", roles}};
    }
    void openArena() {
        openHub();
        hub::createSubWidget(hub::widgetModule("arena"));
        advance(0.5);
        ASSERT_TRUE(arena::isOpen());
    }
    static ui::WidgetPtr at(const std::string& path) {
        return arena::state().widget.at(path)->obj;
    }
    static ui::WidgetPtr tab(const char* name) {
        return arena::state().bottomWidget.at(name)->obj;
    }
    static std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : platform::host::fakeBackend().sent) out.push_back(message.text);
        return out;
    }
};

}  // namespace arenaTest
