#pragma once
// A component that plays clips: one main clip (Play/Stop, looped or not) and any number of
// one-shots on top. Mute silences everything this source plays, now and later. Without an
// AudioSystem in the engine it plays nothing and reports nothing playing.
//
//   auto* music = object->AddComponent<eng::AudioSource>();
//   music->clip = eng::SynthesizeMusicLoop();
//   music->loop = true;
//   music->Play();
//   effects->PlayOneShot(eng::SynthesizeTick());
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"

namespace eng {

class AudioMixer;

class AudioSource : public Component {
public:
    ENG_COMPONENT(AudioSource)
    AudioSource();
    void OnCloned() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void Play();  // restarts the main clip
    void Stop();  // stops the main clip and every one-shot of this source
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;  // the main clip is playing

    void OnEnable() override;
    void OnDisable() override;

private:
    static AudioMixer* Mixer();

    float volume_ = 1.0f;
    bool mute_ = false;
    std::uint64_t group_;
    Fresh<std::uint64_t> mainVoice_{0};
};

}  // namespace eng
