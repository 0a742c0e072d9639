#pragma once
// Mixes the playing voices into stereo floats. Thread-safe: the audio device's thread calls Mix
// while game code starts, stops and mutes voices on the main thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioMixer {
public:
    using VoiceId = std::uint64_t;  // 0: none

    explicit AudioMixer(int sampleRate = 48000) : sampleRate_(sampleRate) {}
    int sampleRate() const { return sampleRate_; }

    // group ties voices to their audio source (mute and stop act on the whole group).
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, std::uint64_t group,
                 bool muted);
    void Stop(VoiceId voice);
    void StopGroup(std::uint64_t group);
    void SetGroupMuted(std::uint64_t group, bool muted);
    void SetVolume(VoiceId voice, float volume);
    void SetMasterVolume(float volume);
    bool IsPlaying(VoiceId voice) const;
    bool IsGroupPlaying(std::uint64_t group) const;
    int voiceCount() const;
    // The voices playing this very clip (muted ones too): what has been started and not yet ended.
    int voiceCount(const AudioClip& clip) const;

    // Adds the voices into out (frames * 2 floats, interleaved left/right); muted voices advance
    // in silence, so unmuting picks up where the music would be. A voice of a clip still being made
    // (AudioClip::CreateLater) stays at its start until the clip is ready.
    void Mix(float* out, int frames);
    // Advances time without producing sound (the silent, headless output).
    void Advance(int frames);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position;  // in clip frames
        float volume;
        bool loop;
        bool muted;
        std::uint64_t group;
    };
    void Run(float* out, int frames);

    int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1.0f;
};

}  // namespace eng
