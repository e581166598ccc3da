// The frame counter of the fighter threads; see task.h.
#include "battle/task.h"

namespace battle::task {

FrameStats& frameStats() {
    static FrameStats stats;
    return stats;
}

}  // namespace battle::task
