// The badge requests in flight whose answers change more than the badge they name: the workshop
// (and the older evolution screen) notes the materials of a strengthening and the claimed badges of
// an awakening just before it sends the request, and the answer's handler takes the note, so the
// consumed badges leave `BadgeList` when the answer arrives, whether or not the sending screen is
// still open or still waits (a screen gives up waiting at its time limit, the note stays). Owns the
// notes, one per request sent, oldest first; the senders write them, handler/badge takes them.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace logic::badgeRequests {

// Which screen sent an awakening: the answer is played by that screen while it is open.
enum class Sender { workshop, olderEvolution };

struct Note {
    std::int64_t badgeId = 0;
    std::vector<std::int64_t> consumed;  // badge ids that the request uses up
    Sender sender = Sender::workshop;
};

// A note more: a request sent while an earlier one is still unanswered keeps both, since the
// server answers every request it receives, in order.
void noteStrength(std::int64_t badgeId, std::vector<std::int64_t> materials);
void noteBreakThrough(std::int64_t badgeId, std::vector<std::int64_t> claims,
                      Sender sender = Sender::workshop);

// The oldest note, cleared; with badgeId, the oldest note of that badge when one is held (an
// answer names the badge it improved). None when nothing was noted.
std::optional<Note> takeStrength(std::optional<std::int64_t> badgeId = std::nullopt);
std::optional<Note> takeBreakThrough(std::optional<std::int64_t> badgeId = std::nullopt);

// The server's whole badge list arrived (after a login or a reconnection): it already shows what
// the requests before it did, and those lost with a dropped connection are never answered, so no
// note is kept.
void clear();

void reset();

}  // namespace logic::badgeRequests
