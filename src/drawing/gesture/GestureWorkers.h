#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ink {

// The recognizer's worker threads. They are started once and kept: starting a thread costs
// more than comparing a drawing with a template. Between jobs a worker spins briefly on the
// job word, so back-to-back recognitions find it awake, then sleeps on it until the next job
// wakes every sleeper at once. A worker that wakes after the caller has finished the job stays
// out of it, so one late thread on a busy core holds nobody up.
class GestureWorkers {
public:
    // More helpers than this are never used (the job words keep their number in 7 bits).
    static constexpr int kMaxHelpers = 127;

    GestureWorkers() = default;
    ~GestureWorkers();
    GestureWorkers(const GestureWorkers&) = delete;
    GestureWorkers& operator=(const GestureWorkers&) = delete;

    // Runs job on the caller and on those of `helpers` worker threads that wake before the
    // caller's copy returns; returns when every copy that started has returned. The copies
    // share the work among themselves, and the caller's copy must finish whatever no other copy
    // has taken. Each copy gets its place: 0 on the caller, 1 .. helpers on the threads, the
    // same thread for the same place every time. Runs one at a time. Returns how many helpers
    // took part.
    int Run(int helpers, const std::function<void(int place)>& job);

private:
    void Loop(int index, unsigned seen);

    std::mutex runLock_;  // one job at a time
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;  // published by call_
    // The job word: a count of jobs handed out (upper 24 bits) and how many helpers take part
    // in the latest (lower 8), in one word so that a worker left out never reads a later job's
    // count. Workers spin and sleep on it; alone on its cache line, as are the two below.
    alignas(64) std::atomic<unsigned> call_{0};
    // The door to the current job: the same count of jobs (upper 24 bits), a closed bit that the
    // caller sets when its copy returns, and how many helpers came in before that (lower 7).
    alignas(64) std::atomic<unsigned> door_{0};
    // Helpers that have come in and are done; the caller waits for it to reach those that came in.
    alignas(64) std::atomic<int> finished_{0};
    std::atomic<bool> stopping_{false};
};

}  // namespace ink
