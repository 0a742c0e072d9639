/*
 * Plays sounds as voices on the running engine's mixer, tagging each with the source's group so
 * that mute and stop reach them all. Only the voice started by Play is remembered by id; one-shots
 * are reachable through the group alone. Without an engine or audio system nothing sounds, but
 * volume and mute are still stored for the next Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace eng {

namespace {
std::uint64_t NextGroup() {
    // For the program, like the tweens' ids: a voice of an old engine never matches a new source.
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

AudioSource::AudioSource() : group_(NextGroup()) {}

void AudioSource::OnCloned() {
    group_ = NextGroup();  // each source stops its own voices only
}

AudioMixer* AudioSource::Mixer() {
    if (!Engine::Exists()) return nullptr;
    auto* system = Engine::Get().GetSystem<AudioSystem>();
    return system ? &system->mixer() : nullptr;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // One-shots already playing keep the volume they started with.
    if (auto* m = Mixer(); m && mainVoice_) m->SetVolume(mainVoice_, volume_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (auto* m = Mixer()) m->SetGroupMuted(group_, mute);
}

void AudioSource::Play() {
    auto* m = Mixer();
    if (!m) return;
    if (mainVoice_) m->Stop(mainVoice_);
    // With no clip the mixer returns 0, which leaves the source without a main voice.
    mainVoice_ = m->Play(clip, volume_, loop, group_, mute_);
}

void AudioSource::Stop() {
    if (auto* m = Mixer()) m->StopGroup(group_);
    mainVoice_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (auto* m = Mixer())
        m->Play(std::move(oneShot), volume_ * std::max(0.0f, volumeScale), false, group_, mute_);
}

bool AudioSource::isPlaying() const {
    auto* m = Mixer();
    // The id outlives a finished voice, so the mixer has to be asked.
    return m && mainVoice_ && m->IsPlaying(mainVoice_);
}

void AudioSource::OnEnable() {
    // Runs on each enable, so a source that was disabled starts its clip from the beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace eng
