#include "engine/audio/AudioClip.h"

#include <chrono>
#include <system_error>

#include "engine/log/Log.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#define INKBRAWL_CLIP_WORKERS 1
#endif

namespace eng {

#ifdef INKBRAWL_CLIP_WORKERS
namespace {

// The clips still being made. A forked process (the balance simulator's workers) has none of its
// parent's threads, so a fork waits for them (and joins them) first: the child then inherits whole
// clips and no worker it would have to join.
struct Pending {
    std::mutex lock;
    std::vector<std::shared_future<std::vector<float>>> clips;
};
Pending& ThePending() {
    static Pending* pending = [] {
        auto* p = new Pending;  // never destroyed: a fork may come during the exit
        pthread_atfork([] { WaitForClipsBeingMade(); }, nullptr, nullptr);
        // The exit, too, lets every worker finish and joins it.
        std::atexit([] { WaitForClipsBeingMade(); });
        return p;
    }();
    return *pending;
}

void Remember(const std::shared_future<std::vector<float>>& clip) {
    Pending& p = ThePending();
    std::lock_guard guard(p.lock);
    // wait() also joins a finished worker, which a forked child could not do.
    std::erase_if(p.clips, [](const auto& c) {
        if (c.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        c.wait();
        return true;
    });
    p.clips.push_back(clip);
}

}  // namespace
#endif

void WaitForClipsBeingMade() {
#ifdef INKBRAWL_CLIP_WORKERS
    Pending& p = ThePending();
    std::lock_guard guard(p.lock);
    for (const auto& c : p.clips) c.wait();
    p.clips.clear();
#endif
}

std::shared_ptr<const AudioClip> AudioClip::CreateLater(std::string name, int sampleRate, std::size_t frames,
                                                        Maker make) {
    // Exactly the promised length, so that a voice started early never reads past the end.
    auto task = [frames, make = std::move(make)] {
        std::vector<float> s = make();
        s.resize(frames, 0.0f);
        return s;
    };
    std::shared_future<std::vector<float>> samples;
#ifdef INKBRAWL_CLIP_WORKERS
    try {
        samples = std::async(std::launch::async, task).share();
    } catch (const std::system_error& e) {
        Log::Warning("Sound {} is made on the main thread: no worker thread ({})", name, e.what());
    }
#endif
    // No threads (the browser build): made now, on the caller.
    if (!samples.valid()) return Create(std::move(name), sampleRate, task());
#ifdef INKBRAWL_CLIP_WORKERS
    Remember(samples);
#endif
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, frames, Later{std::move(samples)});
}

bool AudioClip::ready() const {
    if (ready_.load(std::memory_order_acquire)) return true;
    if (later_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    later_.wait();  // returns at once, and joins the finished worker
    ready_.store(true, std::memory_order_release);
    return true;
}

}  // namespace eng
