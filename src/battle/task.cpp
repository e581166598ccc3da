// The frame counter and the frame memory of the fighter threads; see task.h.
#include "battle/task.h"

#include <array>
#include <new>

namespace battle::task {

FrameStats& frameStats() {
    static FrameStats stats;
    return stats;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif
#else
constexpr bool kReuseFrames = true;
#endif

// Sizes are rounded up to a grain; frames up to the last bucket are kept, larger ones are not.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kBuckets = 32;  // up to 2 KiB

// The ended frames of one thread, each bucket a list threaded through the frames' first bytes.
struct FreeFrames {
    std::array<void*, kBuckets> heads{};
    ~FreeFrames() {
        for (std::size_t b = 0; b < kBuckets; ++b)
            while (void* frame = heads[b]) {
                heads[b] = *static_cast<void**>(frame);
                ::operator delete(frame, b * kGrain);
            }
    }
};

FreeFrames& freeFrames() {
    thread_local FreeFrames frames;
    return frames;
}

std::size_t bucketOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* takeFrame(std::size_t bytes) {
    const std::size_t bucket = bucketOf(bytes);
    if (!kReuseFrames || bucket >= kBuckets) return ::operator new(bytes);
    void*& head = freeFrames().heads[bucket];
    if (void* frame = head) {
        head = *static_cast<void**>(frame);
        return frame;
    }
    return ::operator new(bucket * kGrain);
}

void giveFrame(void* frame, std::size_t bytes) noexcept {
    const std::size_t bucket = bucketOf(bytes);
    if (!kReuseFrames || bucket >= kBuckets) {
        ::operator delete(frame, bytes);
        return;
    }
    void*& head = freeFrames().heads[bucket];
    *static_cast<void**>(frame) = head;
    head = frame;
}

}  // namespace battle::task
