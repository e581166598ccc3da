/*
 * Collects picture requests in one shared state and groups them by player in a single deferred
 * call. `handler` is the link between the two halves: while it is set, further requests only join
 * the queue, and the gathering clears it so that the next request schedules again.
 */
#include "widget/loader/imageLoader.h"
#include "platform/resets.h"

namespace loader::imageLoader {
namespace {

namespace system = common::system::core;

// Requests for ids 7, 9, 7 give `ids` 7, 9 and places 1, 3 for 7 and 2 for 9.
void add(Group& group, std::int64_t id, std::size_t position) {
    auto& places = group.positions[id];
    if (places.empty()) group.ids.push_back(id);
    places.push_back(position);
}

}  // namespace

State& state() {
    static State current;
    return current;
}

void roleImageLoader(const platform::engine::ui::WidgetPtr& widget, std::int64_t roleId) {
    (void)widget;  // nothing fills it yet
    State& loader = state();
    loader.ImageLoadTmp.push_back({Type::ROLE_IMAGE, roleId});
    if (loader.handler) return;
    loader.handler = system::performWithDelay([] { loadAllImage(); }, 0);
}

Batch loadAllImage() {
    State& loader = state();
    loader.handler.reset();
    const std::vector<Request> queue = std::move(loader.ImageLoadTmp);
    loader.ImageLoadTmp.clear();
    Batch batch;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].type == Type::ROLE_PHOTO) add(batch.photos, queue[i].id, i + 1);
        if (queue[i].type == Type::ROLE_IMAGE) add(batch.images, queue[i].id, i + 1);
    }
    loader.batches.push_back(batch);
    return batch;
}

void reset() {
    State& loader = state();
    // Cancelled before the state is replaced, since the handle is lost with it and the old timer
    // would gather into the new state.
    if (loader.handler) system::unSchedule(*loader.handler);
    loader = State{};
}

TAVO_RESET(reset);

}  // namespace loader::imageLoader
