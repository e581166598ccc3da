// The campaign's point screens over a small table: two main-line chapters, a key-item chapter, a
// few points with their stars and rewards, the prices of the spending confirmation and the star
// counters, on the live hub (levels and stamina caps of the hub's fixture: 100 at levels 1 and 2).
#pragma once
#include <string>
#include <vector>

#include "common/template/data/battleChapter.h"
#include "common/template/data/battleCount.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/consume.h"
#include "common/template/data/equip.h"
#include "common/template/data/item.h"
#include "hubFixture.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "support/world.h"

namespace pointsTest {

using namespace hubTest;
using platform::engine::NodePtr;

// Chapter 1: points 1 (cost 5, two conditions), 2 (cost 30, one), 3 (cost 300, none); chapter 2:
// point 4. Key-item chapter 1001: points 1001 and 1003 open at once, 1002 after 1001.
inline void installPoints() {
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    // Chapter ids are what the points below refer to in groupId. Only the type 3 chapter names a
    // useItem, and 1001 there is the id of the item row added further down, so the two have to
    // change together.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::battleChapter::schema()), Json::parse(R"([
            {"id": 1, "type": 1, "name": "第一章", "icon": "1"},
            {"id": 2, "type": 1, "name": "第二章", "icon": "2"},
            {"id": 1001, "type": 3, "useItem": 1001, "duration": 1, "name": "物资关", "icon": "1001"}
        ])")));
    // In starJudge, ";" parts the conditions, and the first number of a condition is a battleCount
    // id: "19,50;20,10" pairs row 19 with 50 and row 20 with 10. In starReward, "|" parts the
    // stars, so points 1 and 1001 have two conditions and two rewards. Ids 501 and 1001 inside the
    // rewards match the equip and item rows below. Point 3 costs 300, three times the stamina cap
    // of 100 at level 1, while 5 and 30 fit under it.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::battlePoint::schema()), Json::parse(R"([
            {"id": 1, "groupId": 1, "name": "一", "loss": 5, "process": 3, "eventList": 2,
             "starJudge": "19,50;20,10", "starReward": "1,5000|7,501,6",
             "reward": "1,1000;3,50;5,1001;7,501,2"},
            {"id": 2, "groupId": 1, "name": "二", "loss": 30, "process": 2, "eventList": 1,
             "starJudge": "19,50", "starReward": "1,100", "reward": "1,100"},
            {"id": 3, "groupId": 1, "name": "三", "loss": 300, "process": 1, "eventList": 0,
             "starJudge": "", "starReward": "", "reward": ""},
            {"id": 4, "groupId": 2, "name": "四", "loss": 5, "starJudge": "19,50"},
            {"id": 1001, "groupId": 1001, "name": "甲", "loss": 10, "perPoint": 0,
             "starJudge": "19,50;20,10", "starReward": "1,1|1,2", "reward": "2,5"},
            {"id": 1002, "groupId": 1001, "name": "乙", "loss": 10, "perPoint": 1001,
             "starJudge": "19,50"},
            {"id": 1003, "groupId": 1001, "name": "丙", "loss": 10, "perPoint": 0,
             "starJudge": "19,50"}
        ])")));
    // The starJudge strings above use just ids 19 and 20. A point with another condition id wants
    // a row here too.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::battleCount::schema()), Json::parse(R"([
            {"id": 19, "desc": "总伤害", "count": "点"},
            {"id": 20, "desc": "回合数", "count": "回合"}
        ])")));
    // The coupons column holds zero, positive and negative values, so a change to one row can take
    // away the only case of its kind.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::consume::schema()), Json::parse(R"([
            {"id": 2, "desc": "购买活力", "diamond": 50, "coupons": 0},
            {"id": 4, "desc": "扩充好友", "diamond": 20, "coupons": 2},
            {"id": 6, "desc": "竞技点恢复", "diamond": 30, "coupons": 3},
            {"id": 10, "desc": "探索快速完成", "diamond": 40, "coupons": -1}
        ])")));
    // Badge 50 may stand in a team; badge 10 is a strengthening material.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()), Json::parse(R"([
            {"id": 50, "growID": "1,1", "badgeType": 1, "factions": 2, "img": "7", "quality": 3},
            {"id": 10, "growID": "1,1", "badgeType": 2}
        ])")));
    // The number 1001 is also a chapter id and a point id. The tables are separate, so the ids do
    // not clash.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::item::schema()),
        Json::parse(R"([{"id": 1001, "name": "物资石", "icon": "11"}])")));
    // Equip 501 appears in both the starReward and the reward of point 1.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::equip::schema()),
        Json::parse(R"([{"id": 501, "name": "铁剑", "icon": "77", "group": 1}])")));
}

class PointsFixture : public HubCounters {
protected:
    // The base goes first, so the rows and the experience set here are laid over what it prepared
    // and are not replaced by it.
    void SetUp() override {
        HubCounters::SetUp();
        installPoints();
        info().setActiveExp(0);  // level 1: stamina cap 100
    }
    // Gives one entry per sent message in sending order. A message without a functionName yields
    // an empty string, so the positions still match those in host().sent.
    std::vector<std::string> sentNames() {
        std::vector<std::string> out;
        for (const auto& message : host().sent)
            out.push_back(Json::parse(message.text).value("functionName", ""));
        return out;
    }
    // Collects the parameters of the calls with this name, in sending order, so the size of the
    // result tells how often the call went out. A call without parameters counts as well, with an
    // empty array.
    std::vector<Json> sentOf(const std::string& name) {
        std::vector<Json> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            if (envelope.value("functionName", "") == name)
                out.push_back(envelope.value("parameters", Json::array()));
        }
        return out;
    }
    static std::string alertText() {
        const auto box = scene::alert::box();
        return box ? box->text : "<none>";
    }
    // The node is dereferenced, so it must not be null.
    static platform::engine::Vec2 world(const NodePtr& node) { return support::worldCentre(*node); }
};

}  // namespace pointsTest
