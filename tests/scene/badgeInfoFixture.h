// The badge detail page's tests share these: small badge, level, skill, passive and equipment
// tables, owned badges and page records, and a fixture that opens the live hub over them.
#pragma once

#include "scene/badge_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "common/template/data/equip.h"
#include "common/template/data/passive.h"
#include "common/template/data/skill.h"
#include "hubFixture.h"
#include "common/template/countLv.h"
#include "common/db.h"
#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/badgeinfo.h"
#include "scene/effectPanel.h"
#include "scene/equipChoose.h"
#include "scene/roleinfo.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"

namespace badgeInfoTest {

using namespace hubTest;
namespace info = scene::badge_info;
namespace old = scene::badgeinfo;
namespace db = logic::db;
namespace userdata = logic::userdata;

// The character id the lock tests load user data under; a lock it sets on badge 5 is then read
// back by lockRows() as 5/1001.
inline constexpr std::int64_t kMe = 1001;

// Badge 1 (quality 3) awakens into 2 and 3: two awakenings ahead. Its base cap is 70, it has a
// limit-break panel, a skill of limit 10 and a passive; badge 4 has no bonus labels (attack limit
// 0), no skill and a passive that names no row.
inline void installPageTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    // Every badge starts with skill 7, passive 3 and group 1, so a case that needs something
    // missing has to override it below. The picture number is 100 plus the id, so badge 6 shows
    // picture 106.
    const auto badge = [](int id, int quality, int next, const char* grow) {
        return Json{{"id", id},         {"name", "幻神" + std::to_string(id)},
                    {"quality", quality}, {"nextBadge", next},
                    {"growID", grow},   {"expchange", 10},
                    {"img", std::to_string(100 + id)},
                    {"factions", 4},    {"groupId", 1},
                    {"atkAddLimit", 100}, {"defAddLimit", 50},
                    {"hpAddLimit", 200}, {"skill", 7},
                    {"passive", "3"},   {"describe", "说明" + std::to_string(id)}};
    };
    Json badges = Json::array({badge(1, 3, 2, "70,1"), badge(2, 4, 3, "75,1"),
                               badge(3, 5, 0, "80,1"), badge(4, 2, 0, "30,1"),
                               badge(5, 6, 0, "80,1")});
    // The only badge with a second skill and with faction 1. The rest keep faction 4, which lets
    // the tests tell the two element icons apart. It is added last and so takes index 5.
    Json water = badge(6, 3, 0, "70,1");
    water.update({{"factions", 1}, {"skill", 9}, {"skill2", 8}, {"badgeType", 3}, {"passive", ""}});
    badges.push_back(water);
    // The array counts from 0, so index 3 is badge 4. Inserting a badge before it would move these
    // overrides to another one.
    badges[3]["atkAddLimit"] = 0;
    badges[3]["skill"] = 0;
    badges[3]["passive"] = "99";
    badges[3]["groupId"] = 0;
    registry.add(
        support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()), badges));
    // Level lv begins at 100 x (lv - 1) experience: 250 is level 3 with half the bar filled, and
    // level 80 begins at 7900. The expected levels and percentages in the tests rest on this even
    // spacing.
    Json levels = Json::array();
    for (int lv = 1; lv <= 100; ++lv)
        levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}});
    registry.add(support::tableFromObjects(tmpl::data::badgeExp::schema(), levels));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::skill::schema()),
        Json::array({{{"id", 7},
                      {"name", "烈焰"},
                      {"lvLimit", 10},
                      {"needSp", 20},
                      {"reduceSp", 1},
                      {"description", "灼烧"}},
                     {{"id", 8}, {"name", "雷鸣"}, {"lvLimit", 15}, {"needSp", 30},
                      {"reduceSp", 2}, {"description", "震击"}},
                     {{"id", 9}, {"name", "烈焰"}, {"lvLimit", 20}, {"needSp", 40},
                      {"reduceSp", 1}, {"description", "灼烧"}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::passive::schema()),
        Json::array({{{"id", 3}, {"name", "坚守"}, {"description", "守护"}}})));
    // Equipment 11 has an empty icon to reach the fallback picture, and 12 has a name long enough
    // to widen its slot. Ids 0 and 99 are left out on purpose, since tests use them for a slot
    // without equipment.
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::equip::schema()),
        Json::array({{{"id", 11}, {"name", "短剑"}, {"icon", ""}},
                     {{"id", 12}, {"name", "很长很长的名字的装备"}, {"icon", "7"}}})));
}

// Keys in extra replace the defaults whole, so an equipList given there is the full list and not
// an addition to it.
inline Json owned(std::int64_t id, std::int64_t tid, Json extra = Json::object()) {
    Json record = {{"id", id},     {"tid", tid},    {"exp", 0},      {"breakTime", 0},
                   {"skillLv", 1}, {"limitBreak", 0}, {"atkAdd", 0}, {"defAdd", 0},
                   {"hpAdd", 0},   {"equipList", Json::array()}};
    record.update(extra);
    return record;
}

// The experience and skill level are copied beside the full badge record. A test that changes one
// of them afterwards must keep the two in step, or build the badge first with owned().
inline Json pageRecord(const Json& badge, std::int64_t index = 1) {
    return {{"badgeTid", badge.at("tid")}, {"badgeExp", badge.at("exp")},
            {"badgeBreakTime", 0},         {"badgeSkillLv", badge.at("skillLv")},
            {"badgeId", badge.at("id")},   {"index", index},
            {"badgeInfo", badge}};
}

class PageFixture : public HubCounters {
protected:
    // The databases and tables must be ready before the hub opens over them. A failed assertion
    // here returns at once, and the test body is then skipped.
    void SetUp() override {
        HubCounters::SetUp();
        ASSERT_TRUE(db::startDatabases());
        installPageTables();
        openHub();
    }
    static info::State& s() { return info::state(); }
    static ui::WidgetPtr at(const std::string& path) { return s().widget.at(path)->obj; }
    static std::string text(const std::string& path) { return at(path)->text(); }
    // Puts the badge among the owned ones before creating the page, because the lock button is
    // shown only for a badge held there. Tests of a badge that is not held call info::create
    // themselves.
    void open(const Json& badge, info::Opener opener = {}, bool isPage = false) {
        data().BadgeList[badge.at("id").get<std::int64_t>()] = badge;
        info::create(hub::state().this_, pageRecord(badge), std::move(opener), isPage, true);
        ASSERT_TRUE(info::isOpen());
    }
    // Gives each row as id/charId in insertion order, with a dash when the row carries no charId.
    static std::vector<std::string> lockRows() {
        std::vector<std::string> out;
        for (const db::Row& row :
             db::query(db::fDB(), "SELECT id, charId FROM BadgeLock ORDER BY rowid").rows)
            out.push_back(row.at("id") + "/" + (row.count("charId") ? row.at("charId") : "-"));
        return out;
    }
};

}  // namespace badgeInfoTest
