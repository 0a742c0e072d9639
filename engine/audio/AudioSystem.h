#pragma once
// The engine's sound output. With a device, SDL pulls mixed sound on its own thread; when silent
// (headless, tests, or no device could be opened) voices still advance with real frame time, so
// "is it still playing" answers the same either way. SDL_AUDIODRIVER=dummy gives a silent device.
#include <cstdint>

#include "engine/app/System.h"
#include "engine/audio/AudioMixer.h"

namespace eng {

enum class AudioOutput { Silent, Device };

class AudioSystem : public System {
public:
    explicit AudioSystem(AudioOutput output = AudioOutput::Silent, int sampleRate = 48000);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;

    AudioMixer& mixer() { return mixer_; }
    bool hasDevice() const { return device_ != 0; }

    void EndFrame() override;
    void OnPause(bool paused) override;

private:
    AudioMixer mixer_;
    std::uint32_t device_ = 0;
    double owedFrames_ = 0.0;
};

}  // namespace eng
