#pragma once
// The player's haptics switch: stored under "is_haptic_enabled" (on for a fresh install) and carried
// by the haptics plugin's enabled flag, which every buzz of the game goes through.
namespace ink {

class HapticsSwitch {
public:
    static bool IsEnabled();
    // Stores the choice and switches the plugin at once.
    static void SetEnabled(bool enabled);
    // Puts the stored choice back into the plugin and hands the plugin to the drawing input and the
    // weapons (at start).
    static void Restore();
};

}  // namespace ink
