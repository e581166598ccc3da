#include "platform/resets.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace platform::resets {
namespace {

struct Entry {
    int layer;
    int order;
    std::string unit;
    void (*reset)();
};

// Built on first use: the registrations run during static initialisation, in no set order.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

Registration::Registration(int layer, int order, const char* unit, void (*reset)()) {
    entries().push_back({layer, order, unit, reset});
}

void runAll() {
    std::vector<Entry>& list = entries();
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return std::tie(b.layer, a.order, a.unit) < std::tie(a.layer, b.order, b.unit);
    });
    for (const Entry& entry : list) entry.reset();
}

int count() { return static_cast<int>(entries().size()); }

}  // namespace platform::resets
