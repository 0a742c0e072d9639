#pragma once
// Sounds made in code, so the game ships no audio files. Deterministic: the same clip every time.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace eng {

// A short soft thump with a click on top: a weapon hit.
std::shared_ptr<const AudioClip> SynthesizeHitClick(int sampleRate = 48000);
// A light eight-second loop (plucked arpeggios over a soft bass) that repeats without a seam.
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
