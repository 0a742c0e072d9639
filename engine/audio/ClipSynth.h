#pragma once
// Sounds made in code, so the game ships no audio files. Deterministic: the same clip every time,
// so each is made once a process (for each sample rate) and shared. The tools below (noise, notes,
// normalising, SynthesizeOnce) are what a game builds its own sounds from.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

inline constexpr float kSynthTwoPi = 6.28318530718f;

// White noise in [-1, 1) of its own, so making sounds never moves the game's random sequence.
struct SynthNoise {
    std::uint32_t state = 0x1234567u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float MidiToHz(int note);
// Scales the samples so that the loudest reaches peak (silence stays silent).
void NormaliseClip(std::vector<float>& samples, float peak);
// The clip make() returns, made on the first call with key and shared by every later one (clips
// are immutable). Thread-safe; make must not call SynthesizeOnce itself.
std::shared_ptr<const AudioClip> SynthesizeOnce(
    const std::string& key, const std::function<std::shared_ptr<const AudioClip>()>& make);
// Adds a decaying note at start seconds; samples past the end wrap to the start (for loops) when
// wrap is set.
void AddSynthNote(std::vector<float>& out, int sampleRate, float start, float hz, float decay, float gain,
                  float harmonic, bool wrap);
// A light eight-second loop (plucked arpeggios over a soft bass) that repeats without a seam. Made
// on a worker thread where there are threads (see AudioClip::CreateLater).
std::shared_ptr<const AudioClip> SynthesizeMusicLoop(int sampleRate = 48000);
// A tiny tick for buttons.
std::shared_ptr<const AudioClip> SynthesizeTick(int sampleRate = 48000);
// Airy band-passed noise that swells and fades: a stroke finished.
std::shared_ptr<const AudioClip> SynthesizeWhoosh(int sampleRate = 48000);
// A bright bell-like ping: one coin reaching its counter.
std::shared_ptr<const AudioClip> SynthesizeChime(int sampleRate = 48000);
// Four plucked notes of a major chord, upwards (a win) or downwards in minor (a loss).
std::shared_ptr<const AudioClip> SynthesizeArpeggio(bool rising, int sampleRate = 48000);

}  // namespace eng
