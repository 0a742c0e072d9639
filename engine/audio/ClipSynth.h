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

}  // namespace eng
