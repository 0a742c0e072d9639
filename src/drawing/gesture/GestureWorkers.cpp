#include "src/drawing/gesture/GestureWorkers.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/log/Log.h"

namespace ink {
namespace {

// How long a worker spins after a job in case another one follows. Short: on a phone an idle
// game must not keep a core busy.
constexpr auto kWorkerSpin = std::chrono::microseconds(50);
// How long the caller spins for the helpers to finish before it sleeps; they usually finish
// about when it does.
constexpr auto kCallerSpin = std::chrono::microseconds(200);

constexpr unsigned kCountBits = 8;
constexpr unsigned kCountMask = 0x7f;
constexpr unsigned kClosed = 0x80;
constexpr unsigned kJobStep = 1u << kCountBits;

// Tells the core we are spinning: it saves power and lets a sibling hyperthread run.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

// Spins until done() or `limit` has passed; the clock is read every few rounds only.
template <class Done>
bool SpinUntil(Done done, std::chrono::microseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (done()) return true;
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() >= until) return done();
    }
}

}  // namespace

GestureWorkers::~GestureWorkers() {
    stopping_.store(true, std::memory_order_relaxed);
    // A new word with no helpers taking part; every worker sees it and stops.
    const unsigned jobBits = (call_.load(std::memory_order_relaxed) & ~(kJobStep - 1)) + kJobStep;
    call_.store(jobBits, std::memory_order_release);
    call_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int GestureWorkers::Run(int helpers, const std::function<void(int)>& job) {
    std::lock_guard run(runLock_);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads: the whole search runs on the caller, within its frame.
    helpers = 0;
#endif
    helpers = std::clamp(helpers, 0, kMaxHelpers);
    while (static_cast<int>(threads_.size()) < helpers) {
        try {
            const int index = static_cast<int>(threads_.size());
            // A new worker waits for the next job, not for one that was handed out before it.
            const unsigned seen = call_.load(std::memory_order_relaxed);
            threads_.emplace_back([this, index, seen] { Loop(index, seen); });
        } catch (const std::system_error& e) {
            eng::Log::Warning("Gesture recognition could not start a worker thread ({}); using {}", e.what(),
                              threads_.size());
            break;
        }
    }
    const int taking = std::min(helpers, static_cast<int>(threads_.size()));
    if (taking == 0) {
        job(0);
        return 0;
    }
    // Every helper of an earlier job has finished, so nobody touches these until the new word.
    job_ = &job;
    finished_.store(0, std::memory_order_relaxed);
    const unsigned jobBits = (call_.load(std::memory_order_relaxed) & ~(kJobStep - 1)) + kJobStep;
    door_.store(jobBits, std::memory_order_relaxed);
    call_.store(jobBits | static_cast<unsigned>(taking), std::memory_order_release);
    // One wake-up for every sleeping worker; nothing to do when all are still spinning.
    call_.notify_all();

    // The caller's copy has returned, so all work is taken: close the door and wait only for
    // the helpers that came in.
    const auto waitForHelpers = [this] {
        const int came = static_cast<int>(door_.fetch_or(kClosed, std::memory_order_acq_rel) & kCountMask);
        const auto done = [&] { return finished_.load(std::memory_order_acquire) == came; };
        if (SpinUntil(done, kCallerSpin)) return came;
        for (int left = finished_.load(std::memory_order_acquire); left != came;
             left = finished_.load(std::memory_order_acquire))
            finished_.wait(left, std::memory_order_acquire);
        return came;
    };
    try {
        job(0);
    } catch (...) {
        // The helpers still use the job; let them finish before it goes away.
        waitForHelpers();
        throw;
    }
    return waitForHelpers();
}

void GestureWorkers::Loop(int index, unsigned seen) {
    for (;;) {
        // Awake for a moment, then asleep until the next job.
        SpinUntil([&] { return call_.load(std::memory_order_acquire) != seen; }, kWorkerSpin);
        unsigned word = call_.load(std::memory_order_acquire);
        while (word == seen) {
            call_.wait(seen, std::memory_order_acquire);
            word = call_.load(std::memory_order_acquire);
        }
        seen = word;
        if (stopping_.load(std::memory_order_relaxed)) return;
        if (index >= static_cast<int>(word & kCountMask)) continue;
        // In through the door while it is open and still this job's; once in, the caller keeps
        // the job alive and hands out no other until this helper has counted itself finished.
        const unsigned jobBits = word & ~(kJobStep - 1);
        unsigned door = door_.load(std::memory_order_relaxed);
        bool in = false;
        while (!in && (door & ~(kJobStep - 1)) == jobBits && !(door & kClosed))
            in = door_.compare_exchange_weak(door, door + 1, std::memory_order_acquire,
                                             std::memory_order_relaxed);
        if (!in) continue;
        (*job_)(index + 1);
        finished_.fetch_add(1, std::memory_order_release);
        finished_.notify_one();
    }
}

}  // namespace ink
