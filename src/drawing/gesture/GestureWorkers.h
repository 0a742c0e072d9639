#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ink {

// The recognizer's worker threads. They are started once and kept: starting a thread costs
// more than comparing a drawing with a template. Between jobs a worker waits briefly awake, so
// back-to-back recognitions do not pay for waking it, then sleeps.
class GestureWorkers {
public:
    GestureWorkers() = default;
    ~GestureWorkers();
    GestureWorkers(const GestureWorkers&) = delete;
    GestureWorkers& operator=(const GestureWorkers&) = delete;

    // Runs job on `helpers` worker threads and on the caller at once; returns when every copy
    // has returned. Each copy gets its place: 0 on the caller, 1 .. helpers on the threads, the
    // same thread for the same place every time. Runs one at a time. Returns how many helpers
    // took part (fewer when threads could not be started).
    int Run(int helpers, const std::function<void(int place)>& job);

private:
    void Loop(int index, unsigned seen);

    std::mutex runLock_;  // one job at a time
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;  // guarded by lock_, published by generation_
    int active_ = 0;                                 // helpers that take part in the current job
    std::atomic<unsigned> generation_{0};
    std::atomic<int> running_{0};
    bool stopping_ = false;
};

}  // namespace ink
