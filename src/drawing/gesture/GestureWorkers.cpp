#include "src/drawing/gesture/GestureWorkers.h"

#include <chrono>
#include <system_error>

#include "engine/log/Log.h"

namespace ink {
namespace {

// How long a worker stays awake after a job in case another one follows.
constexpr auto kAwake = std::chrono::microseconds(200);

}  // namespace

GestureWorkers::~GestureWorkers() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int GestureWorkers::Run(int helpers, const std::function<void(int)>& job) {
    std::lock_guard run(runLock_);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads: the whole search runs on the caller, within its frame.
    helpers = 0;
#endif
    while (static_cast<int>(threads_.size()) < helpers) {
        try {
            const int index = static_cast<int>(threads_.size());
            // A new worker waits for the next job, not for one that was handed out before it.
            const unsigned seen = generation_.load(std::memory_order_relaxed);
            threads_.emplace_back([this, index, seen] { Loop(index, seen); });
        } catch (const std::system_error& e) {
            eng::Log::Warning("Gesture recognition could not start a worker thread ({}); using {}", e.what(),
                              threads_.size());
            break;
        }
    }
    const int taking = std::min(helpers, static_cast<int>(threads_.size()));
    {
        std::lock_guard guard(lock_);
        job_ = &job;
        active_ = taking;
        running_.store(taking, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    try {
        job(0);
    } catch (...) {
        // The helpers still use the job; let them finish before it goes away.
        std::unique_lock guard(lock_);
        done_.wait(guard, [&] { return running_.load(std::memory_order_acquire) == 0; });
        throw;
    }
    // Helpers usually finish about when the caller does, so wait awake first.
    const auto until = std::chrono::steady_clock::now() + kAwake;
    while (running_.load(std::memory_order_acquire) > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    if (running_.load(std::memory_order_acquire) > 0) {
        std::unique_lock guard(lock_);
        done_.wait(guard, [&] { return running_.load(std::memory_order_acquire) == 0; });
    }
    return taking;
}

void GestureWorkers::Loop(int index, unsigned seen) {
    for (;;) {
        // Awake for a moment, then asleep until the next job.
        const auto until = std::chrono::steady_clock::now() + kAwake;
        while (generation_.load(std::memory_order_acquire) == seen &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        const std::function<void(int)>* job;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [&] { return generation_.load(std::memory_order_relaxed) != seen; });
            seen = generation_.load(std::memory_order_relaxed);
            if (stopping_) return;
            job = index < active_ ? job_ : nullptr;
        }
        if (!job) continue;
        (*job)(index + 1);
        if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard guard(lock_);
            done_.notify_all();
        }
    }
}

}  // namespace ink
