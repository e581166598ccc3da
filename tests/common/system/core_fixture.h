// The fixture of the core's tests: a fresh platform with isClient set and the running log in the
// test's own folder, plus helpers to read what was sent and to record a handler's calls. Shared by
// the core_*_test.cpp files, which group the core's tests by aspect.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/json.h"
#include "support/fresh_platform.h"

namespace core_test {

class core_runtime : public support::FreshPlatform {
protected:
    void SetUp() override;
    // The last envelope sent to the host, or null when none was.
    Json lastSent() const;
    // Registers a handler that records the arguments of every call.
    std::vector<std::vector<Json>>& record(const std::string& name);

    std::map<std::string, std::vector<std::vector<Json>>> recorded;
};

}  // namespace core_test
