// The picture loaders of the data-bound loader: a load asked from a bound image is queued, and
// the queue is gathered once per frame into the players asked for (photos and head images apart),
// each with the places in the queue that asked; nothing is requested from the server yet (the
// screens load players' pictures through the screen toolkit). Owns the queue and the pending
// frame's timer.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "common/system/core.h"
#include "platform/engine/widget.h"

namespace loader::imageLoader {

enum class Type { ROLE_IMAGE = 1, ROLE_PHOTO = 2, IMAGE = 3, SYSTEM_IMAGE = 4 };

struct Request {
    Type type = Type::ROLE_IMAGE;
    std::int64_t id = 0;
};

// The ids in the order first asked, and per id the queue places (from 1) that asked for it.
struct Group {
    std::vector<std::int64_t> ids;
    std::map<std::int64_t, std::vector<std::size_t>> positions;
};
struct Batch {
    Group photos;
    Group images;
};

struct State {
    std::vector<Request> ImageLoadTmp;
    std::optional<common::system::core::TimerHandle> handler;
    std::vector<Batch> batches;  // every batch gathered, oldest first
};
State& state();

// Queues the player's head image for the widget; the first request of a frame schedules the
// gathering for the next frame.
void roleImageLoader(const platform::engine::ui::WidgetPtr& widget, std::int64_t roleId);
// Takes the queue and groups it.
Batch loadAllImage();

void reset();

}  // namespace loader::imageLoader
