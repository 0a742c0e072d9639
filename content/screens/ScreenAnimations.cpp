/*
 * Gives screens their common show and hide motion. One animator controller, built on first use, is
 * shared by every target; each target gets its own animator, which is added to the screen's list.
 * The controller rests in Visible, jumps to Show or Hide when the trigger of that name is set, and
 * returns to Visible when the clip ends. Scale is animated directly, while opacity goes through
 * the target's CanvasGroup.
 */
#include "content/screens/ScreenAnimations.h"

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "src/core/StateMachineCustomBehaviour.h"
#include "src/ui/MotionPace.h"
#include "src/ui/ScreenBase.h"

namespace ink {

namespace {

constexpr float kShowScaleSeconds = 0.25f;
constexpr float kFadeSeconds = 0.15f;
constexpr int kEaseSamples = 10;

// Does nothing on a target without a group, which is why the setup function adds one first.
void SetAlpha(eng::GameObject& target, float alpha) {
    if (auto* group = target.GetComponent<eng::CanvasGroup>()) group->SetAlpha(alpha);
}

// Samples the overshooting ease into 11 evenly spaced keys, both ends included. Over 0.25 seconds
// they are 0.025 apart, so key 4 falls at 0.1.
eng::AnimationClip::Keys OutBackKeys(float from, float to, float seconds) {
    eng::AnimationClip::Keys keys;
    for (int i = 0; i <= kEaseSamples; ++i) {
        const float t = static_cast<float>(i) / kEaseSamples;
        keys.push_back({t * seconds, from + (to - from) * eng::EaseValue(eng::Ease::OutBack, t)});
    }
    return keys;
}

std::shared_ptr<const eng::AnimatorController> ShowHideController() {
    static const std::shared_ptr<const eng::AnimatorController> controller = [] {
        auto rest = std::make_shared<eng::AnimationClip>("Visible");
        rest->Scale({{0.0f, 1.0f}}).Custom(&SetAlpha, {{0.0f, 1.0f}});
        auto show = std::make_shared<eng::AnimationClip>("Show");
        // The fade ends at 0.15 seconds and the scale at 0.25, so the overshoot settles on an
        // opaque panel.
        show->Scale(OutBackKeys(0.85f, 1.0f, kShowScaleSeconds))
            .Custom(&SetAlpha, {{0.0f, 0.0f}, {kFadeSeconds, 1.0f}});
        auto hide = std::make_shared<eng::AnimationClip>("Hide");
        hide->Scale({{0.0f, 1.0f}, {kFadeSeconds, 0.9f}})
            .Custom(&SetAlpha, {{0.0f, 1.0f}, {kFadeSeconds, 0.0f}});

        auto c = std::make_shared<eng::AnimatorController>();
        c->AddTrigger("Show").AddTrigger("Hide");
        // The resting state is fully visible, so a show without animation looks right.
        c->AddState("Visible", rest);
        c->AddState("Show", show);
        c->AddState("Hide", hide).AddBehaviour<StateMachineCustomBehaviour>();
        // Any state may be left this way, so a show can interrupt a hide that is still running,
        // and the reverse.
        c->AddAnyStateTransition("Show").When("Show");
        c->AddAnyStateTransition("Hide").When("Hide");
        c->AddTransition("Show", "Visible").ExitTime(1.0f);
        // Without this way back the target would stay at scale 0.9 and alpha 0 after a hide.
        c->AddTransition("Hide", "Visible").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

}  // namespace

// Call it once per target: an existing group or pace component is reused, but the animator is
// added and listed on every call.
eng::Animator* AddScreenShowHideAnimator(ScreenBase& screen, eng::GameObject& target) {
    if (!target.GetComponent<eng::CanvasGroup>()) target.AddComponent<eng::CanvasGroup>();
    auto* animator = target.AddComponent<eng::Animator>();
    animator->updateMode = eng::Animator::UpdateMode::UnscaledTime;  // menus ignore slow motion
    animator->SetController(ShowHideController());
    if (!target.GetComponent<MotionPace>()) target.AddComponent<MotionPace>();  // quicker with reduced motion
    screen.animators.emplace_back(animator);
    return animator;
}

}  // namespace ink
