// Audio: the mixer's voices, audio sources (one-shots, loops, mute) and the synthesised clips.
#include <gtest/gtest.h>

#include <cmath>
#include <future>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "support/TestEngine.h"

namespace {

std::shared_ptr<const eng::AudioClip> Constant(float seconds, float value = 0.5f, int rate = 1000) {
    return eng::AudioClip::Create(
        "Constant", rate,
        std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), value));
}

float Peak(eng::AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    m.Mix(out.data(), frames);
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
}

TEST(AudioMixer, OneShotsEndLoopsGoOnAndMutedVoicesKeepTime) {
    eng::AudioMixer m(1000);
    const auto shot = m.Play(Constant(0.1f), 1.0f, false, 1, false);
    const auto loop = m.Play(Constant(0.1f), 1.0f, true, 2, false);
    EXPECT_EQ(m.voiceCount(), 2);
    EXPECT_GT(Peak(m, 50), 0.5f);  // both sound together (soft-limited, so not a plain 1.0)
    m.Advance(60);
    EXPECT_FALSE(m.IsPlaying(shot));
    EXPECT_TRUE(m.IsPlaying(loop));
    m.SetGroupMuted(2, true);
    EXPECT_EQ(Peak(m, 300), 0.0f);
    EXPECT_TRUE(m.IsPlaying(loop));
    m.SetGroupMuted(2, false);
    EXPECT_GT(Peak(m, 10), 0.4f);
    m.StopGroup(2);
    EXPECT_EQ(m.voiceCount(), 0);
    // Clips at another rate play for their own length.
    const auto slow = m.Play(Constant(0.5f, 0.5f, 500), 1.0f, false, 3, false);
    m.Advance(450);
    EXPECT_TRUE(m.IsPlaying(slow));
    m.Advance(100);
    EXPECT_FALSE(m.IsPlaying(slow));
    // Nothing to play is not a voice.
    EXPECT_EQ(m.Play(nullptr, 1.0f, false, 4, false), 0u);
    EXPECT_EQ(m.Play(Constant(0.0f), 1.0f, false, 4, false), 0u);
}

TEST(AudioMixer, AClipStillBeingMadeWaitsSilentAtItsStartThenPlaysFromThere) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads: the clip is made on the caller, whole.
    const auto made =
        eng::AudioClip::CreateLater("Short", 1000, 200, [] { return std::vector<float>(150, 0.5f); });
    EXPECT_TRUE(made->ready());
    EXPECT_EQ(made->samples().size(), 200u);
    GTEST_SKIP() << "no worker threads in this build";
#endif
    // The maker is held until the test lets it go, so the mixer certainly meets the clip unmade.
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    // A ramp, so where the voice starts is heard; the maker's short answer is padded to the promise.
    const auto clip = eng::AudioClip::CreateLater("Ramp", 1000, 200, [released] {
        released.wait();
        std::vector<float> s(150);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.001f * static_cast<float>(i + 1);
        return s;
    });
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(clip->frames(), 200u);
    EXPECT_FLOAT_EQ(clip->length(), 0.2f);
    eng::AudioMixer m(1000);
    const auto shot = m.Play(clip, 1.0f, false, 1, false);
    ASSERT_NE(shot, 0u);
    EXPECT_EQ(Peak(m, 500), 0.0f);
    m.Advance(500);
    EXPECT_TRUE(m.IsPlaying(shot)) << "a one-shot is not used up while its clip is being made";
    go.set_value();
    ASSERT_EQ(clip->samples().size(), 200u);  // waits for the worker
    EXPECT_TRUE(clip->ready());
    std::vector<float> out(2 * 3);
    m.Mix(out.data(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[2 * i], std::tanh(0.001f * static_cast<float>(i + 1)), 1e-6f) << i;
    EXPECT_EQ(clip->samples()[199], 0.0f);
    m.Advance(300);
    EXPECT_FALSE(m.IsPlaying(shot));
}

class AudioSourceTest : public test::EngineTest {
protected:
    eng::AudioSource* Source() { return scene().CreateObject("Sound")->AddComponent<eng::AudioSource>(); }
};

TEST_F(AudioSourceTest, WithoutAnAudioSystemNothingPlaysAndNothingBreaks) {
    auto* s = Source();
    s->clip = Constant(1.0f);
    s->Play();
    s->PlayOneShot(Constant(1.0f));
    s->SetMute(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesPlayingAndLaterSoundsOfThatSourceOnly) {
    auto* audio = engine.AddSystem<eng::AudioSystem>();  // silent output: time still passes
    auto* music = Source();
    music->clip = eng::SynthesizeMusicLoop(8000);
    music->loop = true;
    music->Play();
    auto* effects = Source();
    effects->SetMute(true);
    effects->PlayOneShot(Constant(0.5f, 0.5f, 8000));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio->mixer().voiceCount(), 2);
    // Only the music is heard.
    eng::AudioMixer& mixer = audio->mixer();
    std::vector<float> out(2 * 400);
    music->SetMute(true);
    mixer.Mix(out.data(), 400);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    effects->SetMute(false);
    EXPECT_GT(Peak(mixer, 100), 0.3f);  // the one-shot, unmuted while it plays

    // Frames advance the silent output in real time: the one-shot ends, the loop does not.
    Frames(60);
    EXPECT_EQ(mixer.voiceCount(), 1);
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, DisablingAndCloningStopSound) {
    engine.AddSystem<eng::AudioSystem>();
    auto* s = Source();
    s->clip = Constant(5.0f);
    s->loop = true;
    s->playOnAwake = true;
    s->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    s->Play();
    ASSERT_TRUE(s->isPlaying());
    auto* copyObject = scene().Instantiate(s->gameObject());
    auto* copy = copyObject->GetComponent<eng::AudioSource>();
    EXPECT_TRUE(copy->isPlaying());  // play on awake: its own voice
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(copy->isPlaying());
    copy->SetMute(true);
    EXPECT_FALSE(s->mute());
}

TEST(ClipSynth, ClipsAreAudibleBoundedAndTheLoopHasNoSeam) {
    for (auto clip :
         {eng::SynthesizeMusicLoop(), eng::SynthesizeTick(), eng::SynthesizeWhoosh(), eng::SynthesizeChime(),
          eng::SynthesizeArpeggio(true), eng::SynthesizeArpeggio(false)}) {
        float peak = 0.0f, energy = 0.0f;
        for (float v : clip->samples()) {
            ASSERT_TRUE(std::isfinite(v)) << clip->name();
            peak = std::max(peak, std::abs(v));
            energy += v * v;
        }
        EXPECT_LE(peak, 1.0f) << clip->name();
        EXPECT_GT(peak, 0.2f) << clip->name();
        EXPECT_GT(energy / static_cast<float>(clip->frames()), 1e-4f) << clip->name();
    }
    const auto music = eng::SynthesizeMusicLoop();
    EXPECT_NEAR(music->length(), 8.0f, 1e-3f);
    // Wrapping from the last sample to the first is no bigger a step than the clip takes anyway.
    const auto& s = music->samples();
    float biggest = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), biggest);
    // The same clip every time.
    EXPECT_EQ(eng::SynthesizeMusicLoop()->samples(), s);
}

}  // namespace
