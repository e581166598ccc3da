// The gift handler on the fake host: its module registered, a player (id 42, "我") with a gift
// count, an item, reward and badge table of a few rows, the gift events and the popup seam's boxes,
// toasts and scene changes recorded in order, and a helper that makes a gift record.
#pragma once
#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "common/template/data/reward.h"
#include "handler/gift.h"
#include "handlerFixture.h"
#include "support/table_rows.h"

namespace gifttest {

namespace userdata = logic::userdata;

inline constexpr std::int64_t kMe = 42;
inline constexpr const char* kMyName = "我";

class GiftFixture : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        registerModule(handler::gift::exports());
        record({"REFRESH_GIFT_NUM", "PRESENT_MESSAGE", "CHANGE_DEAR"});
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, const popup::MessageBox&) {
            log.push_back("alert " + text);
        };
        screens.toast = [this](const std::string& text, int) { log.push_back("toast " + text); };
        screens.changeScene = [this](int id) { log.push_back("scene " + std::to_string(id)); };
        popup::install(std::move(screens));
        userdata::data().UserInfo.setId(kMe);
        userdata::data().UserInfo.setName(kMyName);
        installTables();
    }
    // Item 2 (a rose of 20 diamonds), rewards 100 (two entries) and 101 (a pack icon), badge 5.
    static void installTables() {
        namespace data = common::template_::data;
        data::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            data::item::schema(),
            Json::array({{{"id", 2}, {"name", "玫瑰"}, {"icon", "rose"}, {"diamonds", 20}}})));
        registry.add(support::tableFromObjects(
            data::reward::schema(),
            Json::array({{{"id", 100}, {"name", "新手礼"}, {"info", "新手礼包"},
                          {"itemList", "1,0,500;9,0,20"}},
                         {{"id", 101}, {"name", "大礼"}, {"info", "豪华礼包"},
                          {"itemList", "1,0,500"}, {"icon", "big"}}})));
        registry.add(support::tableFromObjects(
            data::badge::schema(),
            Json::array({{{"id", 5}, {"name", "炎狼"}, {"quality", 3}, {"factions", 2},
                          {"img", "005"}, {"growID", "1,1"}}})));
        data::gametemplate::adopt(std::move(registry));
    }
    // One server message with its parameters in order.
    void deliver(const std::string& name, std::vector<Json> parameters) {
        HandlerFixture::deliver(name, Json(std::move(parameters)));
    }
    static Json pack(std::int64_t id, std::int64_t type, std::int64_t tid = 0,
                     std::int64_t num = 0) {
        return Json{{"id", id}, {"type", type}, {"tid", tid}, {"num", num},
                    {"createTime", 1'700'000'000'000}};
    }
    static Json gift(std::int64_t from, const std::string& name, std::int64_t giftId = 2,
                     std::int64_t num = 10) {
        return Json{{"charId", from}, {"charName", name}, {"giftId", giftId}, {"num", num}};
    }
    // The record with the fields of extra written over.
    static Json with(Json base, const Json& extra) {
        base.update(extra);
        return base;
    }
    static std::vector<std::int64_t> heldIds() {
        std::vector<std::int64_t> ids;
        for (const auto& p : userdata::data().giftList) ids.push_back(p.id);
        return ids;
    }
};

}  // namespace gifttest
