#pragma once
// The player's accessibility switches, stored with the other settings in the default save file:
// - left-handed: the fight's thumb controls (walk areas, DRAW, the walk hint) swap sides;
// - reduced motion: no screen shake and no slow motion on hits and knockouts, and the interface's
//   show, hide and pop animations run at MotionPace() times their speed.
// Views that follow a switch listen to OnChanged, which is raised after every change.
#include "src/core/Event.h"

namespace ink {

class Accessibility {
public:
    static bool IsLeftHanded();
    static void SetLeftHanded(bool enabled);
    static bool IsReducedMotion();
    static void SetReducedMotion(bool enabled);

    // How much faster interface animations play: 1, or kReducedMotionPace with reduced motion.
    static float MotionPace();
    static constexpr float kReducedMotionPace = 2.5f;

    static Event<>& OnChanged();
};

}  // namespace ink
