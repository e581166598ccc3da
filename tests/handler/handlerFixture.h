// A fresh runtime core with some handler modules registered, the player state and the event bus
// empty, and the order of what the handlers did recorded: pushed events (with their arguments)
// and the popup seam's message boxes, one line each. The members are defined once in
// handlerFixture.cpp.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/host/bridges.h"
#include "client/popup.h"
#include "support/screen.h"

namespace handlerTest {

class HandlerFixture : public support::ScreenPlatform {
protected:
    void SetUp() override;
    void registerModule(const common::system::core::HandlerTable& table);
    // Records each push of these events as "NAME" or "NAME [args]".
    void record(const std::vector<std::string>& names);
    // One server message through the host's entry, as it arrives on the wire.
    void deliver(const std::string& name, const Json& parameters);
    std::vector<std::string> log;
};

}  // namespace handlerTest
