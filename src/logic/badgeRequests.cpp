/*
 * Keeps two first-in, first-out queues in one function-local static, one for strengthenings and
 * one for awakenings. The note functions append at the back, and both take functions share one
 * lookup that removes what it returns, so a note is handed out once. Clearing empties both queues
 * together.
 */
#include "logic/badgeRequests.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/resets.h"

namespace logic::badgeRequests {
namespace {

struct Notes {
    std::deque<Note> strength;
    std::deque<Note> breakThrough;
};

Notes& notes() {
    static Notes n;
    return n;
}

std::optional<Note> take(std::deque<Note>& held, std::optional<std::int64_t> badgeId) {
    if (held.empty()) return std::nullopt;
    // The oldest note is the fallback when no id is given or none matches: with badges 7, 9, 7
    // held, asking for 9 takes the second, asking for 5 takes the first.
    auto found = held.begin();
    if (badgeId) {
        const auto same = std::find_if(held.begin(), held.end(),
                                       [&](const Note& note) { return note.badgeId == *badgeId; });
        if (same != held.end()) found = same;
    }
    // Moved out before the erase, which destroys the element.
    std::optional<Note> note = std::move(*found);
    held.erase(found);
    return note;
}

}  // namespace

void noteStrength(std::int64_t badgeId, std::vector<std::int64_t> materials) {
    notes().strength.push_back(Note{badgeId, std::move(materials)});
}

void noteBreakThrough(std::int64_t badgeId, std::vector<std::int64_t> claims, Sender sender) {
    notes().breakThrough.push_back(Note{badgeId, std::move(claims), sender});
}

std::optional<Note> takeStrength(std::optional<std::int64_t> badgeId) {
    return take(notes().strength, badgeId);
}
std::optional<Note> takeBreakThrough(std::optional<std::int64_t> badgeId) {
    return take(notes().breakThrough, badgeId);
}

void clear() { notes() = {}; }

void reset() { clear(); }

TAVO_RESET(reset);

}  // namespace logic::badgeRequests
