#pragma once
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace ink {

class ScreenBase;

// Gives a screen the common show and hide motion: an animator on target (a child panel of the
// screen's canvas; not the canvas object itself, whose scale the canvas sets) that scales it and fades
// a CanvasGroup on it (added when missing). Show: scale 0.85 -> 1 out-back over 0.25 s, alpha 0 -> 1
// over 0.15 s. Hide: scale 1 -> 0.9 and alpha 1 -> 0 over 0.15 s; leaving the hide state ends the
// screen's hide. The animator is appended to screen.animators and returned. Call it in the template
// builder, before the screen's Create.
eng::Animator* AddScreenShowHideAnimator(ScreenBase& screen, eng::GameObject& target);

}  // namespace ink
