/*
 * Drives one screen's visibility and passes its life cycle on to its components. Create collects
 * the animator behaviours and components, Initialize stores the show data and Show then reads it,
 * so they must run in that order. A hide parks its last step in hideScreenCallback, which runs
 * either at once or on the first animator state exit; Show takes a callback still set on an active
 * screen to mean a pending hide.
 */
#include "src/ui/ScreenBase.h"

#include "src/core/AnimatorHelper.h"
#include "src/core/Trigger.h"

namespace ink {

bool ScreenBase::IsActive() const {
    const eng::Canvas* canvas = screenCanvas.Get();
    return canvas && canvas->enabled();
}

void ScreenBase::Awake() {
    TakeOwnCanvas();
}

void ScreenBase::TakeOwnCanvas() {
    // Called from both Awake and Create, so neither depends on the other having run; a canvas
    // assigned beforehand is kept.
    if (!screenCanvas) screenCanvas = gameObject().GetComponent<eng::Canvas>();
}

void ScreenBase::Create() {
    TakeOwnCanvas();
    for (const auto& ref : animators)
        if (eng::Animator* animator = ref.Get())
            for (auto* behaviour : animator->GetBehaviours<StateMachineCustomBehaviour>())
                screenAnimatorBehaviours.push_back(behaviour);
    screenComponents.clear();
    for (eng::Component* c : gameObject().GetComponentsInChildren<eng::Component>())
        if (dynamic_cast<IScreenComponent*>(c)) screenComponents.emplace_back(c);
    ForEachScreenComponent([](IScreenComponent& c) { c.Create(); });
}

void ScreenBase::Initialize(std::shared_ptr<ScreenBaseShowInfo> data) {
    showData = data;
    ForEachScreenComponent([&](IScreenComponent& c) { c.Initialize(data); });
}

void ScreenBase::Show() {
    if (IsActive()) {
        // Shown again while its hide animation runs: the hide is called off, or the screen would
        // vanish when that animation ends (menu to menu would leave no menu).
        if (hideScreenCallback) CancelPendingHide();
        return;
    }
    SwitchVisibility(true);
    // Without show data the screen appears with no animation.
    SwitchScreenActivity(true, showData && showData->ShouldShowWithAnimation);
    ForEachScreenComponent([](IScreenComponent& c) { c.Show(); });
}

void ScreenBase::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    if (!IsActive()) return;
    // Set before the switch below, because an unanimated hide runs the callback inside that call.
    hideScreenCallback = [this] { SwitchVisibility(false); };
    SwitchScreenActivity(false, data && data->ShouldHideWithAnimation);
    // Components hear of the hide now, not when the animation ends.
    ForEachScreenComponent([](IScreenComponent& c) { c.Hide(); });
}

void ScreenBase::SwitchVisibility(bool isActive) {
    if (eng::Canvas* canvas = screenCanvas.Get()) canvas->SetEnabled(isActive);
    showObjectsSwitcher.SwitchActivity(isActive);
}

void ScreenBase::SwitchScreenActivity(bool isActive, bool withAnimation) {
    bool animatorActive = false;
    for (const auto& ref : animators)
        if (eng::Animator* a = ref.Get(); a && a->gameObject().activeInHierarchy()) animatorActive = true;
    const bool canAnimate = withAnimation && !animators.empty() && !screenAnimatorBehaviours.empty();
    if (animatorActive && canAnimate) {
        if (!isActive) {
            DropHideSubscriptions();  // a second hide in the window must not end the first twice
            for (auto* behaviour : screenAnimatorBehaviours)
                hideSubscriptions_.emplace_back(behaviour, behaviour->OnStateExitEvent.Subscribe(
                                                               [this] { ScreenHideOnStateExitEvent(); }));
        }
        AnimatorHelper::AnimatorsSet(animators, Trigger(isActive ? "Show" : "Hide"));
        return;
    }
    // An unanimated show has nothing more to do here, as Show has already called SwitchVisibility.
    if (!isActive) InvokeHideCallback();
}

// The components were told to hide when the hide began, so they are told to show again here. The
// canvas is still enabled at this point and needs no switch.
void ScreenBase::CancelPendingHide() {
    DropHideSubscriptions();
    hideScreenCallback = nullptr;
    AnimatorHelper::AnimatorsSet(animators, Trigger("Show"));
    ForEachScreenComponent([](IScreenComponent& c) { c.Show(); });
}

void ScreenBase::ScreenHideOnStateExitEvent() {
    // With three behaviours subscribed, the first exit drops all three, so a later exit from the
    // same hide cannot end a newer one.
    DropHideSubscriptions();
    InvokeHideCallback();
}

void ScreenBase::InvokeHideCallback() {
    if (!hideScreenCallback) return;
    auto callback = std::move(hideScreenCallback);
    // A moved-from function has an unspecified state, so it is emptied explicitly, and before the
    // call, so that the callback sees no pending hide.
    hideScreenCallback = nullptr;
    callback();
}

void ScreenBase::DropHideSubscriptions() {
    for (auto& [behaviour, id] : hideSubscriptions_) behaviour->OnStateExitEvent.Unsubscribe(id);
    hideSubscriptions_.clear();
}

}  // namespace ink
