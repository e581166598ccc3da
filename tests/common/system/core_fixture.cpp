/*
 * Prepares the core for each test and gives access to its results: lastSent parses the fake
 * backend's newest text, and record collects a handler's arguments.
 */
#include "common/system/core_fixture.h"

#include "common/system/core.h"
#include "platform/host/fake_backend.h"

namespace core_test {

namespace core = common::system::core;

void core_runtime::SetUp() {
    FreshPlatform::SetUp();
    core::setIsClient(true);
    core::setRunningLogFolder(writable);
}

Json core_runtime::lastSent() const {
    const auto& sent = platform::host::fakeBackend().sent;
    return sent.empty() ? Json() : Json::parse(sent.back().text);
}

std::vector<std::vector<Json>>& core_runtime::record(const std::string& name) {
    // Map references stay valid when other names are added, so handler and caller share this list.
    auto& calls = recorded[name];
    core::regListner(name, [&calls](const std::vector<Json>& args) { calls.push_back(args); });
    return calls;
}

}  // namespace core_test
