// The creation screen's test fixture: a fresh platform with the screen's fixture layout, the
// login server's word filter and tutorial reports on the fake host, and helpers that open the
// screen, tap its controls and dialogs, read what was sent, and install a badge table lacking rows.
#pragma once
#include "scene/newCreate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/name.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/login.h"
#include "logic/event.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/random.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/json.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace newCreateTest {

namespace create = scene::newCreate;
namespace core = common::system::core;
namespace SceneType = scene::sceneManager::SceneType;
namespace ui = platform::engine::ui;
using logic::userdata::data;

class NewCreateFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        core::setIsClient(true);
        core::load();
        deploy::apply({{"syskey", "test-key"}});
        logic::http::load();
        scene::popupScreens::install();
        ASSERT_TRUE(::name::load());
        platform::engine::random::seed(31);
        logic::guideUpload::setServerUrl(std::string("http://127.0.0.1:9/login/"));
        logic::guideUpload::state().deviceId = "device-7";
    }

    // A new account (no character) unless a record is given.
    void open(const Json& record = Json{{"isCreateChar", false}}) {
        data().UserInfo.record = record;
        scene::sceneManager::change(SceneType::newCreate);
    }
    // Opens the screen and runs on to the sex step's touch areas.
    void openAtSexStep() {
        open();
        advance(1);
        ASSERT_EQ(create::state().step, "sex");
    }
    void openAtNameStep(int sex = 1) {
        openAtSexStep();
        tap(sex == 1 ? "sex/nan/nan_1" : "sex/nv/nv_2");
        ASSERT_TRUE(alertOpen());
        tapAlert("ok_btn");
        advance(1);
        ASSERT_EQ(create::state().step, "name");
    }

    static ui::WidgetPtr at(std::string_view path) { return create::bound(path); }
    static void tap(std::string_view path) {
        const ui::WidgetPtr widget = at(path);
        ASSERT_TRUE(widget) << path;
        ui::testing::tap(*widget);
    }
    static bool alertOpen() { return scene::alert::this_() != nullptr; }
    static std::string alertText() {
        const scene::tool::WidgetDesc* label = scene::alert::widget().at("alert_bg/label");
        return alertOpen() && label && label->obj ? label->obj->text() : "";
    }
    void tapAlert(const std::string& button) {
        const scene::tool::WidgetDesc* node = scene::alert::widget().at("alert_bg/" + button);
        ASSERT_TRUE(node && node->obj) << button;
        ui::testing::tap(*node->obj);
        frames(2);
    }
    // Closes an open dialog by its OK.
    void dismiss() {
        if (alertOpen()) tapAlert("ok_btn");
    }

    static std::string labelText() { return at("name/text_input/text")->text(); }
    static std::shared_ptr<ui::EditBox> input() { return create::state().textInput; }
    static std::string texture(std::string_view path) { return at(path)->texture(); }

    // The messages sent to the game server, as envelopes.
    std::vector<Json> sent(const std::string& name) {
        std::vector<Json> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text, nullptr, false);
            if (envelope.value("functionName", "") == name) out.push_back(envelope["parameters"]);
        }
        return out;
    }
    // The tutorial steps reported so far.
    std::vector<int> steps() {
        std::vector<int> out;
        for (const auto& request : host().httpRequests) {
            const std::size_t found = request.url.find("type=102&");
            const std::size_t action = request.url.find("actionId=");
            if (found != std::string::npos && action != std::string::npos)
                out.push_back(std::stoi(request.url.substr(action + 9)));
        }
        return out;
    }
    // The word filter's latest request and its answer.
    std::string filterAsked() {
        for (auto it = host().httpRequests.rbegin(); it != host().httpRequests.rend(); ++it) {
            if (it->url.find("type=99&") != std::string::npos) return it->url;
        }
        return "";
    }
    std::int64_t filterId() {
        for (auto it = host().httpRequests.rbegin(); it != host().httpRequests.rend(); ++it) {
            if (it->url.find("type=99&") != std::string::npos) return it->id;
        }
        return -1;
    }
    void answerFilter(const Json& reply) {
        const std::int64_t id = filterId();
        ASSERT_GE(id, 0) << "no filter request";
        host().respondHttp(id, {0, "", reply.dump()});
        frames(2);
    }
    std::size_t filterRequests() {
        std::size_t count = 0;
        for (const auto& request : host().httpRequests)
            count += request.url.find("type=99&") != std::string::npos ? 1 : 0;
        return count;
    }
    void typeName(const std::string& text) {
        tap("name/text_input");
        ASSERT_TRUE(input()->isVisible());
        input()->typeText(text);
    }
    // The packaged badge table without the given rows, installed over it.
    void installBadgesWithout(const std::set<int>& ids) {
        Json table = platform::readJsonOrDiscarded(
            platform::engine::readFile(TAVO_SOURCE_DIR "/res/data/badge.json").value_or(""));
        ASSERT_TRUE(table.is_object());
        // Rows whose awakening leads to a dropped one lead nowhere instead.
        std::size_t next = 0;
        while (next < table["fields"].size() && table["fields"][next] != "nextBadge") ++next;
        ASSERT_LT(next, table["fields"].size());
        Json rows = Json::array();
        for (Json row : table["rows"]) {
            if (ids.count(row[0].get<int>())) continue;
            if (row[next].is_number() && ids.count(row[next].get<int>())) row[next] = 0;
            rows.push_back(row);
        }
        table["rows"] = rows;
        ASSERT_TRUE(
            platform::engine::writeFile(writable + "update/data/badge.json", table.dump()));
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    }
};

}  // namespace newCreateTest
