// The screens above the "others" handlers, as recorders (the popup seam's message box and room
// question among them): each call is noted as one line of text. The members are defined once in
// othersFixture.cpp.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals.h"
#include "handler/others.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/host/host.h"
#include "popup.h"
#include "support/fresh_platform.h"

namespace othersTest {

namespace others = handler::others;
namespace core = common::system::core;
namespace event = logic::event;
using logic::userdata::data;

class OthersTest : public support::FreshPlatform {
protected:
    void SetUp() override;
    // Records every push of the names, with its first argument.
    void record(const std::vector<std::string>& names);
    std::vector<std::string> sentNames() const;

    std::vector<std::string> calls;
    std::vector<std::string> events;
    popup::MessageBox lastButtons;
    bool lottery = false;
    bool room = false;
};
using others_handlers = OthersTest;

}  // namespace othersTest
