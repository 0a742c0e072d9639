#pragma once
// The game's two audio sources (effects and music) behind one sound switch, and the hit sound with a
// rate limit so that a flurry of weapon contacts does not stack clicks.
//
//   SoundManager::Instance()->PlayOneShot(SoundManager::Clips::Tick);
//   SoundManager::Instance()->PlayHitSound();
//
// The switch is stored under "is_music_enabled" (on for a fresh install) and mutes both sources, so
// the music loop keeps time while muted. Nothing sounds without an audio system (headless).
//
// While enabled it also sounds the game's moments itself: the whoosh when a stroke ends (the bus's
// GameStopDrawing) and the win or lose arpeggio when a match is over (GameManager::GameOverEvent).
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "src/core/IEventHandler.h"
#include "src/core/SingletonComponent.h"
#include "src/game/GameOverData.h"
#include "engine/scene/Fresh.h"

namespace ink {

class SoundManager : public SingletonComponent<SoundManager>, public IEventHandler {
public:
    ENG_COMPONENT(SoundManager)

    // The names of the authored one-shots.
    struct Clips {
        static constexpr const char* Tick = "Tick";            // a button
        static constexpr const char* Whoosh = "Whoosh";        // a stroke finished
        static constexpr const char* Hit = "Hit";              // a weapon hit (through PlayHitSound)
        static constexpr const char* CoinChime = "CoinChime";  // an icon reached its counter
        static constexpr const char* Win = "Win";
        static constexpr const char* Lose = "Lose";
    };

    SoundManager() = default;
    SoundManager(const SoundManager&);  // the compiler's, made where the referenced types are complete

    eng::Ref<eng::AudioSource> audioSource;  // one-shot effects
    eng::Ref<eng::AudioSource> musicSource;  // the music loop (clip and looping authored)
    std::shared_ptr<const eng::AudioClip> hitSound;
    float hitSoundReloadTime = 0.3f;  // least scaled seconds between two hit sounds
    float hitSoundLastTime = 0.0f;    // scaled game time of the last hit sound
    std::map<std::string, std::shared_ptr<const eng::AudioClip>, std::less<>> clips;

    bool IsMusicEnabled() const;
    void SetIsMusicEnabled(bool enabled);
    void RefreshMusicAvailability();

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const std::string& eventKey, const EventParams& pars) override;

    void PlayOneShot(const std::shared_ptr<const eng::AudioClip>& clip);
    // An authored clip by name; an unknown name is logged once and plays nothing.
    void PlayOneShot(std::string_view clipName);
    void PlayHitSound();

    // The authored clip of that name, or null.
    std::shared_ptr<const eng::AudioClip> GetClip(std::string_view clipName) const;

private:
    void OnGameOver(const GameOverData& data);

    eng::Fresh<std::map<std::string, bool, std::less<>>> reportedMissing_;
    eng::Fresh<bool> listening_{false};
};

}  // namespace ink
