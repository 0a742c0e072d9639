// Sound and haptics: the hit sound's rate limit in game time, the two switches (stored, surviving a
// restart, on for a fresh install), the buttons that buzz and tick, and the sounds of a stroke and
// of a match's result.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/fx/FxContent.h"
#include "content/screens/ScreensManagerPrefab.h"
#include "content/screens/UiKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/GameTestFixture.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/drawing/MatchContext.h"
#include "src/fx/HapticButton.h"
#include "src/fx/HapticsSwitch.h"
#include "src/fx/PlayHitSound.h"
#include "src/fx/SoundManager.h"
#include "src/game/GameManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/SettingsScreen.h"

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
    // How many voices of the named clip are sounding.
    int Playing(const char* clip) { return audio->mixer().voiceCount(*sound().GetClip(clip)); }
    // The music is made on a worker at the first start of a process: wait for it, so that silence
    // here means muted, not "not made yet".
    float Peak(int frames = 2000) {
        if (SoundManager::InstanceIfCreated() && sound().musicSource && sound().musicSource->clip)
            (void)sound().musicSource->clip->samples();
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

TEST_F(SoundManagerTest, EachMomentPlaysItsOwnSoundOnceAndNoneWhileSoundIsOff) {
    eng::GameObject* canvas = scene().CreateObject("Canvas");
    const std::vector<const char*> clips = {SoundManager::Clips::Tick, SoundManager::Clips::Whoosh,
                                            SoundManager::Clips::Win, SoundManager::Clips::Lose};
    // A button of each builder of the kit, clicked after its first frame tick.
    const auto clickKit = [&](eng::Button* (*build)(eng::GameObject&, const std::string&, const std::string&,
                                                    const UiKit::Slot&),
                              const char* text) {
        return [this, canvas, build, text] {
            eng::Button* button = build(*canvas, "Button", text, UiKit::Fill());
            Frames(1);
            button->Click();
        };
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* clip;
    };
    const Case cases[] = {
        {"a stroke ends", [] { EventsManager::Instance().Send(EventKeys::GameStopDrawing); },
         SoundManager::Clips::Whoosh},
        {"a match is won", [] { GameManager::GameOverEvent().Invoke(GameOverData{true}); },
         SoundManager::Clips::Win},
        {"a match is lost", [] { GameManager::GameOverEvent().Invoke(GameOverData{false}); },
         SoundManager::Clips::Lose},
        {"a primary button", clickKit(&UiKit::PrimaryButton, "OK"), SoundManager::Clips::Tick},
        {"a video button", clickKit(&UiKit::VideoButton, "MORE"), SoundManager::Clips::Tick},
        {"a decline button", clickKit(&UiKit::DeclineButton, "NO, THANKS"), SoundManager::Clips::Tick},
        {"a round button", clickKit(&UiKit::RoundButton, "close"), SoundManager::Clips::Tick},
    };
    Frames(1);
    for (const bool on : {true, false}) {
        sound().SetIsMusicEnabled(on);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (on ? ", sound on" : ", sound off"));
            sound().audioSource->Stop();
            c.act();
            for (const char* clip : clips)
                EXPECT_EQ(Playing(clip), on && std::string_view(clip) == c.clip ? 1 : 0) << clip;
        }
    }
}

TEST_F(SoundManagerTest, TheSettingsSwitchTurnsSoundOffSilentlyAndBackOn) {
    RegisterScreensManagerPrefab();
    auto* settings = ScreensManager::Instance()->ShowPopup<SettingsScreen>();
    Frames(20);
    ASSERT_TRUE(settings && settings->musicButton);
    eng::Button* music = settings->musicButton->switchableButton.Get();
    ASSERT_TRUE(sound().musicSource->isPlaying());

    music->Click();
    EXPECT_FALSE(sound().IsMusicEnabled());
    EXPECT_EQ(Playing(SoundManager::Clips::Tick), 0) << "turning sound off does not tick";
    EXPECT_EQ(Peak(), 0.0f) << "the music stops at once";

    music->Click();
    EXPECT_TRUE(sound().IsMusicEnabled());
    EXPECT_TRUE(sound().musicSource->isPlaying());
    EXPECT_GT(Peak(), 0.01f);
}

}  // namespace
}  // namespace ink
