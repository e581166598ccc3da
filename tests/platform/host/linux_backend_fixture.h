// A fixture base for the tests of the real host's transports: a fresh platform with the Linux
// backend installed, and every envelope the client's entry receives kept in order, with helpers
// to look them up by name. The peers are the loopback stand-ins of tests/support.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "platform/json.h"
#include "support/fresh_platform.h"

class LinuxBackendFixture : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        platform::host::installLinuxBackend();
        platform::host::setEntry(
            [this](const std::string& text, platform::host::Origin) {
                received.push_back(Json::parse(text));
            });
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Json& event : received) out.push_back(event.value("functionName", ""));
        return out;
    }
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const Json& event : received)
            n += event.value("functionName", "") == name ? 1 : 0;
        return n;
    }
    const Json* last(const std::string& name) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->value("functionName", "") == name) return &*it;
        return nullptr;
    }
    std::vector<Json> received;
};
