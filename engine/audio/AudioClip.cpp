#include "engine/audio/AudioClip.h"

#include <chrono>

#include "engine/platform/Background.h"

namespace eng {

std::shared_ptr<const AudioClip> AudioClip::CreateLater(std::string name, int sampleRate, std::size_t frames,
                                                        Maker make) {
    // Exactly the promised length, so that a voice started early never reads past the end.
    std::shared_future<std::vector<float>> samples =
        RunInBackground<std::vector<float>>([frames, make = std::move(make)] {
            std::vector<float> s = make();
            s.resize(frames, 0.0f);
            return s;
        });
    // No worker (the browser build): made now, on the caller.
    if (samples.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
        return Create(std::move(name), sampleRate, samples.get());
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
