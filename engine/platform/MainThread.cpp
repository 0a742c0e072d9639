#include "engine/platform/MainThread.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/EngineState.h"
#include "engine/time/Time.h"

namespace eng {
namespace {

struct Delayed {
    double due;
    std::function<void()> work;
};

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;  // from any thread
    std::vector<Delayed> delayed;               // main thread only

    // Work posted for an engine that has gone is dropped with it (eng::EngineState).
    void Reset() {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex);
            dropped.swap(posted);
        }
        delayed.clear();
    }
};

Queue& Q() {
    return EngineState<Queue>::Get();
}

void Hook() {
    // The frame-end hooks outlive engines, so this is added once for the program.
    static std::once_flag hooked;
    std::call_once(hooked, [] {
        Engine::AddFrameEndHook([] { MainThread::RunPending(); });
        Q();
    });
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    Hook();
    Queue& q = Q();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.posted.push_back(std::move(work));
}

void MainThread::PostAfter(float realSeconds, std::function<void()> work) {
    if (!work) return;
    Hook();
    Q().delayed.push_back({static_cast<double>(Time::unscaledTime()) + realSeconds, std::move(work)});
}

void MainThread::RunPending() {
    Queue& q = Q();
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        due.swap(q.posted);
    }
    const double now = Time::unscaledTime();
    // Work may post more; take the due delayed ones out first.
    for (auto it = q.delayed.begin(); it != q.delayed.end();) {
        if (now >= it->due) {
            due.push_back(std::move(it->work));
            it = q.delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& work : due) work();
}

std::size_t MainThread::PendingCount() {
    Queue& q = Q();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.posted.size() + q.delayed.size();
}

}  // namespace eng
