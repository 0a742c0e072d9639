/*
 * Plays effect sounds through one function that tests the stored switch, the clip and the source.
 * Requests come by clip name, from two game events, or from the hit path with its time limit.
 * Initialize applies the stored sound and haptics switches, and listening_ keeps subscribing and
 * unsubscribing paired.
 */
#include "src/fx/SoundManager.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/fx/HapticsSwitch.h"
#include "src/game/GameManager.h"
#include "src/game/StatisticsManager.h"

namespace ink {

SoundManager::SoundManager(const SoundManager&) = default;

bool SoundManager::IsMusicEnabled() const {
    return StatisticsManager::Instance().IsMusicEnabled();
}

void SoundManager::SetIsMusicEnabled(bool enabled) {
    StatisticsManager::Instance().SetIsMusicEnabled(enabled);
    RefreshMusicAvailability();
}

void SoundManager::RefreshMusicAvailability() {
    const bool mute = !IsMusicEnabled();
    if (audioSource) audioSource->SetMute(mute);
    if (musicSource) musicSource->SetMute(mute);
}

void SoundManager::Initialize() {
    SingletonComponent<SoundManager>::Initialize();
    RefreshMusicAvailability();
    // The haptics plugin forgets its switch between runs; the stored one is put back at start.
    HapticsSwitch::Restore();
}

void SoundManager::OnEnable() {
    // A second OnEnable without an OnDisable between must not subscribe again.
    if (listening_) return;
    EventsManager::Instance().Subscribe(EventKeys::GameStopDrawing, this, false);
    GameManager::GameOverEvent().Subscribe(this, [this](const GameOverData& data) { OnGameOver(data); });
    listening_ = true;
}

void SoundManager::OnDisable() {
    if (!listening_) return;
    EventsManager::Instance().Unsubscribe(EventKeys::GameStopDrawing, this);
    GameManager::GameOverEvent().Unsubscribe(static_cast<const void*>(this));
    listening_ = false;
}

void SoundManager::OnEvent(const std::string& eventKey, const EventParams&) {
    if (eventKey == EventKeys::GameStopDrawing) PlayOneShot(Clips::Whoosh);
}

void SoundManager::OnGameOver(const GameOverData& data) {
    PlayOneShot(data.isWin ? Clips::Win : Clips::Lose);
}

void SoundManager::PlayOneShot(const std::shared_ptr<const eng::AudioClip>& clip) {
    // Muting alone would let a sound start silently and become audible if the switch came back on,
    // so a one-shot is refused here too.
    if (!IsMusicEnabled() || !clip || !audioSource) return;
    audioSource->PlayOneShot(clip);
}

void SoundManager::PlayOneShot(std::string_view clipName) {
    auto clip = GetClip(clipName);
    if (!clip) {
        // emplace reports true only for a new name, so later requests for it find the entry and
        // stay quiet.
        if (auto [it, first] = reportedMissing_.emplace(std::string(clipName), true); first)
            eng::Log::Warning("SoundManager has no clip named \"{}\"", clipName);
        return;
    }
    PlayOneShot(clip);
}

void SoundManager::PlayHitSound() {
    // The limit is in scaled game time, so slow motion stretches it with the fight. It runs before
    // the switch test, so the stamp moves on while the sound is off too.
    const float t = eng::Time::time();
    // With the default 0.3 and a last hit sound at 10.0, a hit at 10.2 is dropped and one at 10.35
    // goes through. A dropped hit does not move the stamp.
    if (t - hitSoundLastTime < hitSoundReloadTime) return;
    PlayOneShot(hitSound);
    hitSoundLastTime = t;
}

std::shared_ptr<const eng::AudioClip> SoundManager::GetClip(std::string_view clipName) const {
    // The map's std::less<> allows a search by string_view without building a string.
    auto it = clips.find(clipName);
    return it == clips.end() ? nullptr : it->second;
}

}  // namespace ink
