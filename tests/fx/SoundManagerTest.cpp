// Sound and haptics: the hit sound's rate limit in game time, the two switches (stored, surviving a
// restart, on for a fresh install) and the buttons that buzz.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/fx/FxContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/GameTestFixture.h"
#include "src/drawing/MatchContext.h"
#include "src/fx/HapticButton.h"
#include "src/fx/HapticsSwitch.h"
#include "src/fx/PlayHitSound.h"
#include "src/fx/SoundManager.h"

namespace ink {
namespace {

class SoundManagerTest : public gametest::GameTest {
protected:
    SoundManagerTest() {
        RegisterFxContent();
        StartAudio();
    }
    // A restart is a new process: a new engine with its own (silent) sound output.
    void RestartGame() {
        Restart();
        StartAudio();
    }
    void StartAudio() { audio = engine->AddSystem<eng::AudioSystem>(eng::AudioOutput::Silent); }

    SoundManager& sound() { return *SoundManager::Instance(); }
    int voices() { return audio->mixer().voiceCount(); }
    float Peak(int frames = 2000) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
        audio->mixer().Mix(out.data(), frames);
        float peak = 0.0f;
        for (float v : out) peak = std::max(peak, std::abs(v));
        return peak;
    }
    int ClickHapticButton(eng::HapticImpact strength) {
        auto* object = scene().CreateObject("Button");
        auto* button = object->AddComponent<eng::Button>();
        object->AddComponent<HapticButton>()->impactFeedbackType = strength;
        Frames(1);
        const int before = eng::Haptics::impactCount(strength);
        button->Click();
        return eng::Haptics::impactCount(strength) - before;
    }

    eng::AudioSystem* audio = nullptr;
};

TEST_F(SoundManagerTest, HitSoundsAreLimitedInGameTime) {
    struct Case {
        const char* what;
        float timeScale;
        float realGap;  // seconds between the two hits
        int sounds;
    };
    const Case cases[] = {
        {"0.2 s apart", 1.0f, 0.2f, 1},
        {"0.31 s apart", 1.0f, 0.31f, 2},
        {"slow motion, 1 real s (0.2 game s)", 0.2f, 1.0f, 1},
        {"slow motion, 1.6 real s (0.32 game s)", 0.2f, 1.6f, 2},
    };
    // A long clip, so every hit that sounded is still a voice when counted.
    sound().hitSound = eng::AudioClip::Create("LongHit", 1000, std::vector<float>(5000, 0.5f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Time::SetTimeScale(1.0f);
        Frames(60);  // well clear of the previous case's hits
        const int before = voices();
        sound().PlayHitSound();
        eng::Time::SetTimeScale(c.timeScale);
        engine->StepSeconds(c.realGap, c.realGap / 8.0f);
        sound().PlayHitSound();
        EXPECT_EQ(voices() - before, c.sounds);
        sound().audioSource->Stop();
    }
    // The component on a fresh object goes through the same limit.
    eng::Time::SetTimeScale(1.0f);
    Frames(60);
    const int before = voices();
    scene().CreateObject("Sparks")->AddComponent<PlayHitSound>();
    scene().CreateObject("MoreSparks")->AddComponent<PlayHitSound>();
    Frames(1);
    EXPECT_EQ(voices() - before, 1);
}

TEST_F(SoundManagerTest, AFreshInstallPlaysSoundAndAllowsHaptics) {
    EXPECT_TRUE(sound().IsMusicEnabled());
    EXPECT_TRUE(HapticsSwitch::IsEnabled());
    Frames(1);
    ASSERT_TRUE(sound().musicSource && sound().musicSource->isPlaying());
    EXPECT_GT(Peak(), 0.01f);
    const int before = voices();
    sound().PlayOneShot(SoundManager::Clips::Tick);
    EXPECT_EQ(voices(), before + 1);
    EXPECT_EQ(ClickHapticButton(eng::HapticImpact::Heavy), 1);
    MatchContext::Vibrate();  // what drawing and weapon hits ask for
    EXPECT_EQ(eng::Haptics::vibrationCount(), 1);
}

TEST_F(SoundManagerTest, TheSwitchesActAtOnceAndSurviveARestart) {
    Frames(1);
    sound().SetIsMusicEnabled(false);
    HapticsSwitch::SetEnabled(false);
    // The music is muted at once, and later one-shots do not even start.
    EXPECT_EQ(Peak(), 0.0f);
    const int before = voices();
    sound().PlayOneShot(SoundManager::Clips::Win);
    EXPECT_EQ(voices(), before);
    EXPECT_EQ(ClickHapticButton(eng::HapticImpact::Medium), 0);
    MatchContext::Vibrate();  // what drawing and weapon hits ask for
    EXPECT_EQ(eng::Haptics::vibrationCount(), 0);

    RestartGame();
    EXPECT_FALSE(sound().IsMusicEnabled());
    Frames(1);
    EXPECT_TRUE(sound().musicSource->isPlaying());  // keeps time while muted
    EXPECT_EQ(Peak(), 0.0f);
    EXPECT_FALSE(eng::Haptics::enabled());
    EXPECT_EQ(ClickHapticButton(eng::HapticImpact::Light), 0);

    sound().SetIsMusicEnabled(true);
    HapticsSwitch::SetEnabled(true);
    EXPECT_GT(Peak(), 0.01f);
    EXPECT_EQ(ClickHapticButton(eng::HapticImpact::Light), 1);
    RestartGame();
    EXPECT_TRUE(sound().IsMusicEnabled());
    EXPECT_TRUE(eng::Haptics::enabled());
}

TEST_F(SoundManagerTest, AnUnknownClipIsLoggedOnceAndPlaysNothing) {
    test::LogCatcher log;
    sound().DummyCall();
    const int before = voices();
    sound().PlayOneShot("Kazoo");
    sound().PlayOneShot("Kazoo");
    EXPECT_EQ(voices(), before);
    EXPECT_EQ(log.Count("Kazoo"), 1);
}

}  // namespace
}  // namespace ink
