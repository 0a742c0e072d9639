/*
 * Builds a short percussive clip one sample at a time from a falling sine and a decaying noise
 * burst, then levels it and wraps it as an AudioClip. The public function hands that work to
 * eng::SynthesizeOnce under a key.
 */
#include "content/art/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace ink {

namespace {

std::shared_ptr<const eng::AudioClip> MakeWeaponHit(int rate) {
    const int n = rate * 18 / 100;  // 0.18 s
    std::vector<float> s(static_cast<std::size_t>(n), 0.0f);
    eng::SynthNoise noise;
    float phase = 0.0f, previous = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // A body that drops from 160 Hz to 55 Hz, and a bright click in the first milliseconds.
        const float hz = 55.0f + 105.0f * std::exp(-t / 0.03f);
        // The pitch changes at every sample, so the phase is summed step by step; this keeps the
        // wave continuous.
        phase += eng::kSynthTwoPi * hz / static_cast<float>(rate);
        const float body = std::sin(phase) * std::exp(-t / 0.05f);
        const float white = noise.Next();
        const float bright = white - previous;  // a simple high-pass
        previous = white;
        const float click = bright * std::exp(-t / 0.006f);
        // Stays at 1 until the last 10 ms: at 48000 Hz, the final 480 of 8640 samples ramp down to
        // 1/480, so the clip does not end on a jump.
        const float fade = std::min(1.0f, static_cast<float>(n - i) / (0.01f * static_cast<float>(rate)));
        s[static_cast<std::size_t>(i)] = (0.9f * body + 0.5f * click) * fade;
    }
    eng::NormaliseClip(s, 0.8f);
    return eng::AudioClip::Create("HitClick", rate, std::move(s));
}

}  // namespace

std::shared_ptr<const eng::AudioClip> SynthesizeWeaponHit(int rate) {
    // The rate is in the key, so a request at another rate does not get this clip.
    return eng::SynthesizeOnce("HitClick@" + std::to_string(rate), [rate] { return MakeWeaponHit(rate); });
}

}  // namespace ink
