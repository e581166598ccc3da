// The coroutine type of the fighter threads: a lazy task that starts when first resumed or awaited
// and hands control straight back to the task awaiting it when it finishes (symmetric transfer,
// so a chain of nested steps costs no stack). A fighter's thread is a chain of such frames: the
// body at its root, the step it awaits below it, and so on; the thread suspends only at the
// fighter's wait (battle/core's `sleepUntil`), which records the innermost frame so that the
// render pass resumes exactly there. Destroying the root destroys the whole chain, since each
// awaited task lives in the frame that awaits it.
//
// An error thrown in a frame is kept by its promise and thrown again in the frame that awaits it,
// up to the root, whose promise keeps it for the render pass to report. No error leaves a resume.
//
//   task::Task<int> step(bf) { co_await sleepUntil(...); co_return 3; }
//   task::Task<void> body(bf) { int n = co_await step(bf); ... }
//
// Frames are counted (live frames and the size of the last one made) for tests and benchmarks,
// and their memory is reused (takeFrame).
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace battle::task {

struct FrameStats {
    int64_t live = 0;           // frames made and not yet destroyed
    std::size_t lastBytes = 0;  // size of the most recent frame
};
namespace detail {
inline FrameStats stats;
}  // namespace detail
inline FrameStats& frameStats() { return detail::stats; }

// Frame memory. A battle makes and ends thousands of frames of a few sizes, so ended frames are
// kept on free lists by size (per thread, freed when the thread ends) and handed out again; a
// build with the address sanitizer takes every frame from the heap, so that it still sees a
// frame used after its end. Taking and giving a kept frame are inline: every step of a fighter's
// turn makes a frame, whose size the compiler knows at the call, so the list is found without
// a division or a call.
namespace detail {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool reuseFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool reuseFrames = false;
#else
inline constexpr bool reuseFrames = true;
#endif
#else
inline constexpr bool reuseFrames = true;
#endif

// Sizes are rounded up to a grain; frames up to the last bucket are kept, larger ones are not.
inline constexpr std::size_t frameGrain = 64;
inline constexpr std::size_t frameBuckets = 32;  // up to 2 KiB
inline constexpr std::size_t bucketOf(std::size_t bytes) {
    return (bytes + frameGrain - 1) / frameGrain;
}

// The heads of this thread's lists of ended frames, each list threaded through the frames' first
// bytes. Plain data, so reaching it takes no first-use test; the thread's first frame from the
// heap (newFrame) sets up what frees the lists when the thread ends.
inline thread_local void* freeFrames[frameBuckets] = {};

// A frame from the heap, of `bucket` grains.
void* newFrame(std::size_t bucket);
}  // namespace detail

inline void* takeFrame(std::size_t bytes) {
    const std::size_t bucket = detail::bucketOf(bytes);
    if (!detail::reuseFrames || bucket >= detail::frameBuckets) return ::operator new(bytes);
    void*& head = detail::freeFrames[bucket];
    if (void* frame = head) {
        head = *static_cast<void**>(frame);
        return frame;
    }
    return detail::newFrame(bucket);
}

inline void giveFrame(void* frame, std::size_t bytes) noexcept {
    const std::size_t bucket = detail::bucketOf(bytes);
    if (!detail::reuseFrames || bucket >= detail::frameBuckets) {
        ::operator delete(frame, bytes);
        return;
    }
    void*& head = detail::freeFrames[bucket];
    *static_cast<void**>(frame) = head;
    head = frame;
}

template <class T>
class Task;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;  // the frame awaiting this one; none at the root
    std::exception_ptr error;

    static void* operator new(std::size_t bytes) {
        FrameStats& stats = frameStats();
        ++stats.live;
        stats.lastBytes = bytes;
        return takeFrame(bytes);
    }
    static void operator delete(void* frame, std::size_t bytes) {
        --frameStats().live;
        giveFrame(frame, bytes);
    }

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            const std::coroutine_handle<> next = self.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    void return_value(T result) { value = std::move(result); }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    // Destroys the frame and every frame it awaits.
    void destroy() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }
    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return handle_ && handle_.done(); }
    Handle handle() const { return handle_; }
    // The error the task ended with, if any.
    std::exception_ptr error() const { return handle_ ? handle_.promise().error : nullptr; }

    // Awaiting a task starts it and resumes the awaiting frame when it finishes.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    T await_resume() {
        promise_type& promise = handle_.promise();
        if (promise.error) std::rethrow_exception(promise.error);
        if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
    }

private:
    Handle handle_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// A fighter's thread: the root task and the frame at which it is suspended (the root itself
// before its first resume).
struct Thread {
    Task<void> root;
    std::coroutine_handle<> innermost;

    bool alive() const { return root.valid() && !root.done(); }
};

}  // namespace battle::task
