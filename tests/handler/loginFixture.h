// The login handlers with the popup seam recorded (boxes, scene changes, the spinner) on a fresh
// runtime with real databases and settings, a connected server entry, the iOS bridges recorded,
// and the resume check answering "no battle" unless a test puts another. Header only.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/pve.h"
#include "scene/guide/openFunction.h"
#include "handler/login.h"
#include "common/db.h"
#include "logic/event.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/screen.h"
#include "support/popup_recorder.h"

namespace loginTest {

namespace login = handler::login;
using logic::userdata::data;

class LoginTest : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        support::recordPopups(seen);
        logic::nc::state().server = Json{{"id", 7}, {"name", "s7"}};
        login::resumeCheck() = [] { return battle::pve::remuseResult{}; };
    }

    // The names of the messages sent to the game server, in order.
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& s : platform::host::fakeBackend().sent)
            names.push_back(platform::readJsonOrDiscarded(s.text).value("functionName", ""));
        return names;
    }
    Json lastSent() const {
        const auto& sent = platform::host::fakeBackend().sent;
        return sent.empty() ? Json() : platform::readJsonOrDiscarded(sent.back().text);
    }
    // Records every push of the names as "NAME" in `events`.
    void record(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            listeners.push_back(logic::event::listen(
                name, [this, name](const std::vector<Json>&) { events.push_back(name); }));
    }
    static std::string setting(const std::string& key) {
        return logic::setting::value(key).value_or("<none>");
    }

    // A reply of an existing character that has finished the guides.
    static Json existing() {
        return Json{{"accId", 11},
                    {"charId", 501},
                    {"charName", "阿明"},
                    {"isCreateChar", true},
                    {"diamonds", 30},
                    {"character",
                     {{"id", 501},
                      {"name", "阿明"},
                      {"sex", 2},
                      {"tid", 3},
                      {"activeExp", 0},
                      {"vipExp", 5},
                      {"mainTeamId", 2},
                      {"teamInfo", ""},
                      {"pvePointClear", 12},
                      {"pvePointBattle", 13}}}};
    }
    static Json guidesDone() { return Json::array({"19999"}); }

    void loginWith(const Json& reply, const Json& game = Json(), const Json& guides = guidesDone(),
                   const Json& token = "tok-next") {
        login::onLoginSucceed(reply, game, guides, token);
    }

    support::PopupRecord seen;
    std::vector<std::string> events;
    std::vector<logic::event::ListenerRef> listeners;
};

}  // namespace loginTest
