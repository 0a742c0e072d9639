/*
 * Feeds the mixer's sound to an SDL audio device or, when there is none, moves the voices on by
 * frame time. device_ picks the route: the SDL callback pulls samples while it is non-zero, and
 * EndFrame does the advancing while it is 0, so the two never both move the mixer. A failed start
 * only logs a warning and leaves device_ at 0.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
void Callback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // Bytes become stereo frames: two 4-byte floats are 8 bytes, so a buffer of 8192 bytes asks
    // for 1024 frames.
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

AudioSystem::AudioSystem(AudioOutput output, int sampleRate) : mixer_(sampleRate) {
    if (output == AudioOutput::Silent) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound: SDL audio did not start ({})", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Callback;
    want.userdata = &mixer_;
    SDL_AudioSpec have{};
    // The last 0 allows no changes to the requested format, so SDL converts where the hardware
    // differs and the callback can rely on stereo floats at the mixer's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning("No sound: no audio device ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
    Log::Info("Sound on {} at {} Hz", SDL_GetCurrentAudioDriver(), have.freq);
}

AudioSystem::~AudioSystem() {
    if (device_) {
        // Closed here, before the members are destroyed, because the callback holds a pointer to
        // mixer_.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::EndFrame() {
    if (device_) return;
    // The fraction is carried over so that rounding loses no time: 0.0167 s at 48000 Hz is 801.6
    // frames, of which 801 advance now and 0.6 waits.
    owedFrames_ += static_cast<double>(Time::unscaledDeltaTime()) * mixer_.sampleRate();
    const int frames = static_cast<int>(owedFrames_);
    owedFrames_ -= frames;
    if (frames > 0) mixer_.Advance(frames);
}

void AudioSystem::OnPause(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace eng
