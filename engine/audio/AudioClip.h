#pragma once
// A sound held in memory: mono float samples in [-1, 1].
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)),
          sampleRate_(sampleRate > 0 ? sampleRate : 48000),
          samples_(std::move(samples)) {}
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate,
                                                   std::vector<float> samples) {
        return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
    }

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const { return samples_.size(); }
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace eng
