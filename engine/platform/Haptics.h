#pragma once
// Stand-in for the phone's haptics plugin: a vibration and impacts of three strengths, all ignored
// while the plugin is switched off. A desktop has no motor, so carried-out requests are only counted
// (tests and the debug overlay read the counts). The enabled flag is the plugin's own; whoever wants
// it kept across runs stores it and sets it again at start. Each engine starts with the plugin fresh:
// enabled, nothing counted. Main thread only.
#include <array>

namespace eng {

enum class HapticImpact { Light = 0, Medium = 1, Heavy = 2 };

class Haptics {
public:
    static bool enabled();
    static void SetEnabled(bool enabled);

    static void Vibrate();
    static void Impact(HapticImpact strength);

    // Requests carried out (made while enabled) since the plugin was last fresh.
    static int vibrationCount();
    static int impactCount(HapticImpact strength);
    static int impactCount();  // all strengths

    // Back to the fresh state (also done when an engine shuts down).
    static void Reset();
};

}  // namespace eng
