#include "logic/badgeRequests.h"

#include <utility>

#include "platform/resets.h"

namespace logic::badgeRequests {
namespace {

struct Notes {
    std::optional<Note> strength;
    std::optional<Note> breakThrough;
};

Notes& notes() {
    static Notes n;
    return n;
}

std::optional<Note> take(std::optional<Note>& slot) {
    std::optional<Note> held = std::move(slot);
    slot.reset();
    return held;
}

}  // namespace

void noteStrength(std::int64_t badgeId, std::vector<std::int64_t> materials) {
    notes().strength = Note{badgeId, std::move(materials)};
}

void noteBreakThrough(std::int64_t badgeId, std::vector<std::int64_t> claims, Sender sender) {
    notes().breakThrough = Note{badgeId, std::move(claims), sender};
}

std::optional<Note> takeStrength() { return take(notes().strength); }
std::optional<Note> takeBreakThrough() { return take(notes().breakThrough); }

void reset() { notes() = {}; }

TAVO_RESET(reset);

}  // namespace logic::badgeRequests
