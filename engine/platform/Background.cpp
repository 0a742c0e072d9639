#include "engine/platform/Background.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <pthread.h>
#endif

namespace eng {

namespace {

struct Piece {
    std::function<bool()> done;
    std::function<void()> join;
};

struct Running {
    std::mutex lock;
    std::vector<Piece> pieces;
};

Running& TheRunning() {
    static Running* running = [] {
        auto* r = new Running;  // never destroyed: a fork may come during the exit
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        pthread_atfork([] { WaitForBackgroundWork(); }, nullptr, nullptr);
#endif
        std::atexit([] { WaitForBackgroundWork(); });
        return r;
    }();
    return *running;
}

}  // namespace

namespace background {

void Track(std::function<bool()> done, std::function<void()> join) {
    Running& r = TheRunning();
    std::lock_guard guard(r.lock);
    // Finished pieces are joined now, so that a forked child is never left a worker to join.
    std::erase_if(r.pieces, [](const Piece& p) {
        if (!p.done()) return false;
        p.join();
        return true;
    });
    r.pieces.push_back({std::move(done), std::move(join)});
}

void SayNoWorker(const std::system_error& e) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
        Log::Warning("Work meant for a worker thread runs on the caller: no worker thread ({})", e.what());
}

}  // namespace background

void WaitForBackgroundWork() {
    Running& r = TheRunning();
    std::lock_guard guard(r.lock);
    for (const Piece& p : r.pieces) p.join();
    r.pieces.clear();
}

}  // namespace eng
