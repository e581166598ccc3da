// A fresh runtime core with some handler modules registered, the player state and the event bus
// empty, and the order of what the handlers did recorded: pushed events (with their arguments)
// and the popup seam's message boxes, one line each.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/host/bridges.h"
#include "popup.h"
#include "support/fresh_platform.h"

namespace handlerTest {

class HandlerFixture : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        common::system::core::setIsClient(true);
        common::system::core::setRunningLogFolder(writable);
        common::system::core::load();
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, const popup::MessageBox&) {
            log.push_back("alert " + text);
        };
        popup::install(std::move(screens));
    }
    void registerModule(const common::system::core::HandlerTable& table) {
        for (const auto& named : table)
            common::system::core::regListner(named.name, named.function);
    }
    // Records each push of these events as "NAME" or "NAME [args]".
    void record(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            logic::event::listen(name, [this, name](const std::vector<Json>& args) {
                log.push_back(args.empty() ? name : name + " " + Json(args).dump());
            });
        }
    }
    // One server message through the host's entry, as it arrives on the wire.
    void deliver(const std::string& name, const Json& parameters) {
        common::system::core::L_onRPC(
            Json{{"functionName", name}, {"parameters", parameters}}.dump());
    }
    std::vector<std::string> log;
};

}  // namespace handlerTest
