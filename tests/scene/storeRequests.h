// What the screens that sell diamonds can see of the store they open: on a channel it serves, its
// product-list query leaves 0.2 s after the tap (the fake host records it).
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/host/fake_backend.h"

namespace storeRequests {

// The product-list queries of the channel so far.
inline std::size_t listQueries(const platform::host::FakeBackend& host,
                               const std::string& channel = "mi") {
    const std::string query = "?type=50&paratype=" + channel;
    return static_cast<std::size_t>(
        std::count_if(host.httpRequests.begin(), host.httpRequests.end(),
                      [&](const auto& request) { return request.url.find(query) != std::string::npos; }));
}

}  // namespace storeRequests
