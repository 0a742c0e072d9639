#pragma once
// A sound held in memory: mono float samples in [-1, 1].
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)),
          sampleRate_(sampleRate > 0 ? sampleRate : 48000),
          frames_(samples.size()),
          samples_(std::move(samples)),
          ready_(true) {}
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate,
                                                   std::vector<float> samples) {
        return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
    }

    // A clip of frames samples that make() synthesises on a worker thread (on the caller where
    // there are no threads), for sounds too long to make while the game starts. It can be played at
    // once: a voice waits at its start, silent, until the samples are there.
    using Maker = std::function<std::vector<float>()>;
    static std::shared_ptr<const AudioClip> CreateLater(std::string name, int sampleRate, std::size_t frames,
                                                        Maker make);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    // Waits for a clip that is still being made.
    const std::vector<float>& samples() const { return later_.valid() ? later_.get() : samples_; }
    bool ready() const;  // never waits
    std::size_t frames() const { return frames_; }
    float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

    struct Later {
        std::shared_future<std::vector<float>> samples;
    };
    AudioClip(std::string name, int sampleRate, std::size_t frames, Later later)
        : name_(std::move(name)),
          sampleRate_(sampleRate > 0 ? sampleRate : 48000),
          frames_(frames),
          later_(std::move(later.samples)),
          ready_(false) {}

private:
    std::string name_;
    int sampleRate_;
    std::size_t frames_;
    std::vector<float> samples_;
    std::shared_future<std::vector<float>> later_;  // the worker's samples, when made later
    mutable std::atomic<bool> ready_;
};

}  // namespace eng
