// The frame counter and the frame memory of the fighter threads; see task.h.
#include "battle/task.h"

#include <new>

namespace battle::task {

namespace detail {

namespace {

// Frees this thread's kept frames when the thread ends. Made by the thread's first frame from the
// heap: no frame is kept before it.
struct FreeFramesOwner {
    ~FreeFramesOwner() {
        for (std::size_t b = 0; b < frameBuckets; ++b)
            while (void* frame = freeFrames[b]) {
                freeFrames[b] = *static_cast<void**>(frame);
                ::operator delete(frame, b * frameGrain);
            }
    }
};

}  // namespace

void* newFrame(std::size_t bucket) {
    thread_local FreeFramesOwner owner;
    (void)owner;
    return ::operator new(bucket * frameGrain);
}

}  // namespace detail

}  // namespace battle::task
