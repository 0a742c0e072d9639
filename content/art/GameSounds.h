#pragma once
// The game's own sounds, made with the engine's synthesis tools (engine/audio/ClipSynth.h).
// Deterministic: the same clip every time, made once a process.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace ink {

// A short soft thump with a click on top: a weapon striking a fighter.
std::shared_ptr<const eng::AudioClip> SynthesizeWeaponHit(int sampleRate = 48000);

}  // namespace ink
