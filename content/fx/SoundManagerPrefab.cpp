#include "content/fx/SoundManagerPrefab.h"

#include "content/art/GameSounds.h"
#include "engine/audio/ClipSynth.h"
#include "engine/resources/Resources.h"
#include "src/fx/SoundManager.h"

namespace ink {

eng::GameObject* BuildSoundManager(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* object = scene.CreateObject("SoundManager", parent);
    auto* sound = object->AddComponent<SoundManager>();

    auto* effects = scene.CreateObject("Effects", &object->transform())->AddComponent<eng::AudioSource>();
    effects->SetVolume(0.8f);
    sound->audioSource = effects;

    auto* music = scene.CreateObject("Music", &object->transform())->AddComponent<eng::AudioSource>();
    // The loop is the same every time and immutable: made once per process, not once per engine (the
    // balance simulator starts an engine for every match).
    static const std::shared_ptr<const eng::AudioClip> kMusicLoop = eng::SynthesizeMusicLoop();
    music->clip = kMusicLoop;
    music->loop = true;
    music->playOnAwake = true;
    music->SetVolume(0.35f);  // under the effects, never over them
    sound->musicSource = music;

    sound->hitSound = SynthesizeWeaponHit();
    sound->hitSoundReloadTime = 0.3f;
    sound->clips = {
        {SoundManager::Clips::Tick, eng::SynthesizeTick()},
        {SoundManager::Clips::Whoosh, eng::SynthesizeWhoosh()},
        {SoundManager::Clips::Hit, sound->hitSound},
        {SoundManager::Clips::CoinChime, eng::SynthesizeChime()},
        {SoundManager::Clips::Win, eng::SynthesizeArpeggio(true)},
        {SoundManager::Clips::Lose, eng::SynthesizeArpeggio(false)},
    };
    return object;
}

void RegisterSoundManagerPrefab() {
    eng::Resources::RegisterTemplate("Prefabs/SoundManager", &BuildSoundManager);
}

}  // namespace ink
