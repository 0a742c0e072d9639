// Every button the kit builds buzzes on a click, and none does while the haptics switch is off.
#include <gtest/gtest.h>

#include "content/screens/UiKit.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Canvas.h"
#include "game/GameTestFixture.h"
#include "src/fx/HapticsSwitch.h"

namespace ink {
namespace {

class ButtonHapticsTest : public gametest::GameTest {};

// The same four buttons serve both passes, so the switch has to take effect at the click and not
// when a button is built.
TEST_F(ButtonHapticsTest, EveryKitButtonBuzzesUnlessTheSwitchIsOff) {
    eng::GameObject* root = scene().CreateObject("Canvas");
    root->AddComponent<eng::Canvas>();
    const UiKit::Slot slot{{0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    eng::Button* buttons[] = {UiKit::PrimaryButton(*root, "Primary", "GO", slot),
                              UiKit::VideoButton(*root, "Video", "x3", slot),
                              UiKit::DeclineButton(*root, "Decline", "NO THANKS", slot),
                              UiKit::RoundButton(*root, "Round", "gear", slot)};
    // Gives the new components their first frame before any click.
    Frames(1);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        HapticsSwitch::SetEnabled(enabled);
        for (eng::Button* button : buttons) {
            // The counter is a running total over all buttons, so only the difference around one
            // click tells whether this button buzzed, and that it did so once and not twice.
            const int before = eng::Haptics::impactCount();
            button->Click();
            EXPECT_EQ(eng::Haptics::impactCount() - before, enabled ? 1 : 0) << button->gameObject().name();
        }
    }
}

}  // namespace
}  // namespace ink
