/*
 * Keeps a list of playing voices and resamples each one into interleaved stereo output. Play
 * appends a voice, Run moves its position forward, and Run drops it once a non-looping clip has
 * played out. Mix and Advance both go through Run, so audible and silent output move voices in the
 * same way. One mutex guards the list and the master volume, and Run holds it for the whole pass,
 * so calls from game code wait until that pass ends.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                                     std::uint64_t group, bool muted) {
    // Refusing empty clips also keeps the clip length above zero, which the wrap-around in Run
    // divides by.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    const VoiceId id = nextId_++;
    voices_.push_back({id, std::move(clip), 0.0, volume, loop, muted, group});
    return id;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; }),
        voices_.end());
}

void AudioMixer::StopGroup(std::uint64_t group) {
    std::lock_guard lock(mutex_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.group == group; }),
        voices_.end());
}

void AudioMixer::SetGroupMuted(std::uint64_t group, bool muted) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.group == group) v.muted = muted;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.id == voice) v.volume = volume;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    // There is no upper bound here; Mix squeezes whatever exceeds full scale.
    master_ = std::max(0.0f, volume);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

bool AudioMixer::IsGroupPlaying(std::uint64_t group) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.group == group; });
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

int AudioMixer::voiceCount(const AudioClip& clip) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip.get() == &clip; }));
}

void AudioMixer::Run(float* out, int frames) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        // This test must come before samples(), which would block with the mutex held.
        if (!v.clip->ready()) continue;  // still being made: waits at its start
        const auto& samples = v.clip->samples();
        const double n = static_cast<double>(samples.size());
        // Clip frames per output frame: a 24000 Hz clip on a 48000 Hz mixer moves 0.5 each time,
        // so every second output frame falls between two samples.
        const double step = static_cast<double>(v.clip->sampleRate()) / static_cast<double>(sampleRate_);
        const float gain = v.muted ? 0.0f : v.volume * master_;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= n) {
                if (!v.loop) break;
                // Keeps the fraction so that the loop stays in time: with 100 frames, position
                // 100.5 becomes 0.5.
                v.position = std::fmod(v.position, n);
            }
            if (out && gain > 0.0f) {
                const auto a = static_cast<std::size_t>(v.position);
                // The last sample blends into the first when looping, otherwise into itself. With
                // 4 frames, position 3.25 pairs sample 3 with sample 0 or with 3 again.
                const std::size_t b = a + 1 < samples.size() ? a + 1 : (v.loop ? 0 : a);
                const float f = static_cast<float>(v.position - static_cast<double>(a));
                const float s = (samples[a] + (samples[b] - samples[a]) * f) * gain;
                out[2 * i] += s;
                out[2 * i + 1] += s;
            }
            v.position += step;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     // Uses frames(), not samples(), because a skipped voice's
                                     // clip may still be in the making and samples() would wait
                                     // for it.
                                     return !v.loop && v.position >= static_cast<double>(v.clip->frames());
                                 }),
                  voices_.end());
}

void AudioMixer::Mix(float* out, int frames) {
    // Run only adds to the buffer, so it has to start at zero.
    std::fill(out, out + 2 * frames, 0.0f);
    Run(out, frames);
    // Soft limit instead of hard clipping when many sounds stack.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::tanh(out[i]);
}

void AudioMixer::Advance(int frames) {
    Run(nullptr, frames);
}

}  // namespace eng
