/*
 * Drives the settings popup in a running game to check that its switches are stored. The two
 * switches start on, are clicked off, and must still be off after a restart, both in the popup and
 * in the haptics plugin. A last click on the music switch then has to turn the music on again.
 */
#include <gtest/gtest.h>

#include "content/screens/ScreensManagerPrefab.h"
#include "engine/platform/Haptics.h"
#include "game/GameTestFixture.h"
#include "src/fx/SoundManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/SettingsScreen.h"

namespace {

class SettingsScreenTest : public ink::gametest::GameTest {
protected:
    ink::SettingsScreen* Open() {
        ink::RegisterScreensManagerPrefab();
        auto* settings = ink::ScreensManager::Instance()->ShowPopup<ink::SettingsScreen>();
        Frames(20);
        return settings;
    }
};

TEST_F(SettingsScreenTest, TheSwitchesComeBackAsTheyWereLeftAfterARestart) {
    ink::SettingsScreen* settings = Open();
    ASSERT_NE(settings, nullptr);
    ink::SwitchableButton* music = settings->musicButton.Get();
    ink::SwitchableButton* haptic = settings->hapticButton.Get();
    ASSERT_TRUE(music && haptic);
    EXPECT_TRUE(music->isActive && haptic->isActive) << "a fresh install plays sound and buzzes";

    music->switchableButton->Click();
    haptic->switchableButton->Click();
    EXPECT_FALSE(ink::SoundManager::Instance()->IsMusicEnabled());
    EXPECT_FALSE(eng::Haptics::enabled());

    Restart();
    // The popup is opened afresh, as the pointers in music and haptic date from before the restart
    // and are not used again.
    settings = Open();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->musicButton->isActive);
    EXPECT_FALSE(settings->hapticButton->isActive);
    // Checks the drawn colour too, so a switch restored without being redrawn fails.
    EXPECT_EQ(settings->musicButton->targetGraphics->color(), settings->musicButton->disabledColor);
    EXPECT_FALSE(eng::Haptics::enabled()) << "the plugin has the stored switch again";

    settings->musicButton->switchableButton->Click();
    EXPECT_TRUE(ink::SoundManager::Instance()->IsMusicEnabled());
}

}  // namespace
