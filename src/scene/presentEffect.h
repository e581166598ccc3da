// The gift animation overlay: one overlay for the whole client that shows every gift sent in the
// player's sight, one at a time, from one queue. A gift shows on a strip (the sender's name, the
// gift's icon and a combo count) or, from 520 pieces up, as a big full-screen effect; its icons fly
// out of the gift's icon, into a picture of icons for the special counts and for paint gifts; then
// the intimacy and charm the gift brings rise over the screen. A gift of the same sender and gift
// that arrives while one shows or waits is merged into it.
//
// Owns the queue, the running entry and, while open, the overlay's tree on the running scene (z
// 120), its timers (one group), its sparkle sources, star streaks and gains texts; `exit` gives
// all of it back. Driven by `addGift` (the gift panel for the player's own gifts, handler/gift for
// the others') and by the exits of the main and room scenes, which call `exit`. The gift panel
// reads the queue and the running entry for its send button.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/giftRecords.h"
#include "platform/json.h"
#include "scene/tool.h"
#include "scene/tool_utils.h"

namespace scene::presentEffect {

inline constexpr const char* kLayout = "tavo/present_effect";
inline constexpr int kZ = 120;
inline constexpr int kGainsZ = 20;  // on the scene root, beneath the overlay
inline constexpr int kStrip = 1;
inline constexpr int kBig = 2;
inline constexpr std::int64_t kBigFrom = 520;
// Counts and gains from other players are whole numbers held to the server's 32-bit range.
inline constexpr std::int64_t kMaxCount = 2147483647;
inline constexpr const char* kTakeSound = "system_14";
inline constexpr const char* kSparkle = "dispel/flash01.png";
inline constexpr double kSlide = 0.3;  // every slide and fade of the strip and the big effect

// A grid point of a picture: from 1, y growing upward.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A queued or running gift: the `giftMessage` with the overlay's own fields.
struct Entry {
    logic::giftRecords::giftMessage gift;
    int effectType = kStrip;  // fixed when the gift enters the queue
    std::shared_ptr<tool::NumEffect> numEffect;  // the strip's count-up; none once it closes
    std::optional<std::int64_t> flyedNum;        // none until the first batch flies
    bool isExitting = false;
    std::vector<Point> points;  // the picture the next batch flies into; emptied once laid out
    std::int64_t takenNum = 0;  // `num` when the entry was taken
    std::uint64_t serial = 0;   // tells the entries apart for the steps that wait
};

// The piece scale of a special count (10, 66, 99, 188, 520 at 0.2; 1314 at 0.1).
std::optional<double> scaleOf(std::int64_t count);
// The points of a special count's shape, the resource "present/shape_<count>.txt" (rows of "0"
// and "1", the top row first, at most 50 by 50), read once: one point per "1", the character in
// row i and column j giving (j, h - i + 1). Empty for another count or a shape that is missing or
// malformed (printed once).
const std::vector<Point>& shapeOf(std::int64_t count);
// The points of a paint: one per "1" of a 2500-character text, the character at place
// (i - 1) * 50 + j giving (j, 51 - i).
std::vector<Point> paintPoints(std::string_view paint);
// How many icons a plain flight of n pieces launches: each icon stands for a fifth of what is left
// to fly, rounded up.
int plainIcons(std::int64_t n);
// Whether a gift's intimacy counts a fifth more: its sender guards the room the player is in and
// it has no target or targets that room.
bool guardedGift(std::int64_t sender, std::optional<std::int64_t> target);

struct State {
    std::vector<Entry> giftList;  // oldest first
    std::optional<Entry> data;    // the running entry, kept while it closes
    platform::engine::NodePtr root;  // present while open
    bool playing = false;
    tool::WidgetDesc widget;
};
const State& state();
bool isOpen();

// Offers one gift (a `giftMessage` record). Dropped, printed, when it is not a gift of a known
// item with a whole count from 1 up.
void addGift(const Json& gift);
// Closes the overlay at once and drops the queue; nothing when closed.
void exit();

void reset();

}  // namespace scene::presentEffect
