// The diamond store's and the growth fund's tests share this: a running scene on the real screen,
// the fake host's HTTP answered by the test, the popups recorded, a player (id 7, "Ann Lee", 50
// diamonds, level 6, VIP 0) with the channel's login user "u-9", the fund's eight rows needing
// levels 1, 5, 10, 15, 20, 30, 40 and 50, and the login server at kLoginUrl. Bridge calls are the
// host's record.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/exp.h"
#include "common/template/data/financing.h"
#include "common/template/data/gametemplate.h"
#include "logic/http.h"
#include "logic/userdata.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/buyDiamond.h"
#include "sceneManagerFixture.h"
#include "support/popup_recorder.h"
#include "support/table_rows.h"

namespace storeTest {

namespace core = common::system::core;
namespace gt = common::template_::data::gametemplate;
namespace store = scene::buyDiamond;
using logic::userdata::data;

inline constexpr const char* kLoginUrl = "http://login.test/lg";
inline constexpr const char* kOppoKey = "oppk";

// One list entry: product id, diamonds, price in fen, the channel's product id.
inline Json pack(int id, Json diamond, Json fen, int paraId = 0) {
    Json entry = {{"paraName", id}, {"diamond", diamond}, {"paraValue", fen}};
    if (paraId) entry["paraId"] = paraId;
    return entry;
}
inline Json listReply(const Json& entries) {
    return Json{{"errCode", 0}, {"errMsg", "true"}, {"list", entries}};
}

class StoreFixture : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        core::setIsClient(true);
        core::load();
        deploy::apply({{"syskey", "tstkey"},
                       {"oppoSyskey", kOppoKey},
                       {"appstoreProductId1", "cc.test.tavo.gameProductId1"},
                       {"appstoreProductId2", "cc.test.tavo.gameProductId2"},
                       {"appstoreProductId3", "cc.test.tavo.gameProductId3"},
                       {"appstoreProductId4", "cc.test.tavo.gameProductId4"}});
        logic::http::load();
        globals::state().loginServerUrl = kLoginUrl;
        popups = support::PopupRecord{};
        support::recordPopups(popups);
        gt::Registry registry;
        Json levels = Json::array();
        for (int lv = 1; lv <= 60; ++lv) levels.push_back({{"id", lv}, {"lv", lv}, {"exp", (lv - 1) * 100}});
        registry.add(support::tableFromObjects(common::template_::data::exp::schema(), levels));
        registry.add(support::tableFromObjects(
            common::template_::data::financing::schema(),
            Json::array({{{"id", 1}, {"lvNeed", 1}, {"diamond", 300}, {"coupe", 3}},
                         {{"id", 2}, {"lvNeed", 5}, {"diamond", 500}, {"coupe", 5}},
                         {{"id", 3}, {"lvNeed", 10}, {"diamond", 1000}, {"coupe", 8}},
                         {{"id", 4}, {"lvNeed", 15}, {"diamond", 1000}, {"coupe", 10}},
                         {{"id", 5}, {"lvNeed", 20}, {"diamond", 1200}, {"coupe", 12}},
                         {{"id", 6}, {"lvNeed", 30}, {"diamond", 1500}, {"coupe", 15}},
                         {{"id", 7}, {"lvNeed", 40}, {"diamond", 2000}, {"coupe", 20}},
                         {{"id", 8}, {"lvNeed", 50}, {"diamond", 2500}, {"coupe", 25}}})));
        gt::adopt(std::move(registry));
        auto& user = data().UserInfo;
        user.setId(7);
        user.setName("Ann Lee");
        user.setDiamonds(50);
        user.setActiveExp(500);  // level 6
        data().sdkPlatformInfo.uId = "u-9";
        useChannel("mi");
        install(scene::sceneManager::SceneType::black, "host");
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
        advance(0.6);
    }

    void useChannel(const std::string& name) {
        data().sdkplatform = name;
        const bool ios = name == "haima" || name == "itools" || name == "xy" || name == "xx" ||
                         name == "baidu" || name == "i4" || name == "pp" || name == "tongbu" ||
                         name == "kuaiyong";
        platform::host::setPlatformName(ios ? "IOS" : "Android");
    }

    // The HTTP requests whose address holds the fragment.
    std::vector<platform::host::FakeBackend::HttpRequest> requestsWith(const std::string& part) {
        std::vector<platform::host::FakeBackend::HttpRequest> out;
        for (const auto& request : host().httpRequests)
            if (request.url.find(part) != std::string::npos) out.push_back(request);
        return out;
    }
    // Answers the last request whose address holds the fragment; false when there is none.
    bool answer(const std::string& part, const std::string& body, bool ok = true) {
        const auto found = requestsWith(part);
        if (found.empty()) return false;
        host().respondHttp(found.back().id, {ok ? 0 : -1, "", body});
        frames(1);
        return true;
    }
    bool answer(const std::string& part, const Json& body) { return answer(part, body.dump()); }

    // Opens the store on the running channel with the list given.
    bool openWith(const Json& entries, std::optional<long long> roomOwner = std::nullopt) {
        store::create(roomOwner);
        advance(0.25);
        if (!answer("?type=50&", listReply(entries))) return false;
        advance(0.25);
        return store::isOpen();
    }
    static platform::engine::NodePtr button(std::size_t index) {
        const auto& buttons = store::state().buttons;
        return index < buttons.size() ? buttons[index] : nullptr;
    }
    static std::string labelOf(const platform::engine::NodePtr& node, const std::string& name) {
        const platform::engine::NodePtr child = node ? node->childByName(name) : nullptr;
        return child ? child->text() : "<none>";
    }
    // The channel payments recorded, oldest first.
    static std::vector<platform::host::BridgeCall> payments() {
        std::vector<platform::host::BridgeCall> out;
        for (const auto& call : platform::host::bridgeCalls())
            if (call.methodName == "platformPay") out.push_back(call);
        return out;
    }
    // A payment's fields: the iOS dictionary, or the Android list's one JSON text read back.
    static Json fieldsOf(const platform::host::BridgeCall& call) {
        if (call.platform == "IOS") return call.args;
        if (!call.args.is_array() || call.args.size() != 1 || !call.args[0].is_string()) return Json();
        return Json::parse(call.args[0].get<std::string>());
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& message : popups.messages) out.push_back(message.text);
        return out;
    }

    support::PopupRecord popups;
};

}  // namespace storeTest
