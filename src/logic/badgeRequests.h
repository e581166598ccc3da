// The badge requests in flight whose answers change more than the badge they name: the workshop
// (and the older evolution screen) notes the materials of a strengthening and the claimed badges of
// an awakening just before it sends the request, and the answer's handler takes the note, so the
// consumed badges leave `BadgeList` when the answer arrives, whether or not the sending screen is
// still open. Owns the two notes; the senders write them, handler/badge takes them.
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

// A new note replaces one still held: the server answers one request of a kind at a time.
void noteStrength(std::int64_t badgeId, std::vector<std::int64_t> materials);
void noteBreakThrough(std::int64_t badgeId, std::vector<std::int64_t> claims,
                      Sender sender = Sender::workshop);

// The note, cleared; none when nothing was noted.
std::optional<Note> takeStrength();
std::optional<Note> takeBreakThrough();

void reset();

}  // namespace logic::badgeRequests
