#pragma once
// ScreenBase: a view of the UI on its own canvas. The canvas's enabled flag is the screen's
// visibility. A hide with animation pushes "Hide" to the screen's animators and ends when any
// StateMachineCustomBehaviour on their states reports a state exit; with no such behaviour, no
// animator on an active object, or no animation asked for, the screen vanishes at once. A Show while
// the hide animation runs calls the hide off and shows the screen again.
// Subclasses put ENG_COMPONENT(ClassName) in their class: the class name is the ScreenName.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "src/core/Event.h"
#include "src/core/ObjectsSwitcher.h"
#include "src/core/StateMachineCustomBehaviour.h"
#include "src/ui/IScreen.h"
#include "src/ui/IScreenComponent.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ScreenBase : public eng::Component, public IScreen {
public:
    ScreenBase() = default;

    eng::Ref<eng::Canvas> screenCanvas;
    std::vector<eng::Ref<eng::Animator>> animators;
    ObjectsSwitcher showObjectsSwitcher;
    // Components implementing IScreenComponent, found by Create.
    eng::Fresh<std::vector<eng::Ref<eng::Component>>> screenComponents;
    // Owned by the animators; valid while their controllers stay as authored.
    eng::Fresh<std::vector<StateMachineCustomBehaviour*>> screenAnimatorBehaviours;
    eng::Fresh<std::shared_ptr<ScreenBaseShowInfo>> showData;
    std::function<void()> hideScreenCallback;

    std::string ScreenName() const { return TypeName(); }
    bool IsActive() const;

    // The show data as the screen's own info type; null when it is absent or of another type.
    template <typename T>
    std::shared_ptr<T> ShowDataAs() const {
        return std::dynamic_pointer_cast<T>(showData);
    }

    virtual void Create();
    void Initialize(std::shared_ptr<ScreenBaseShowInfo> data) override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

    void SwitchVisibility(bool isActive);
    void SwitchScreenActivity(bool isActive, bool withAnimation);
    void ScreenHideOnStateExitEvent();
    // Runs and clears hideScreenCallback (for animation events).
    void InvokeHideCallback();

    void Awake() override;

private:
    void TakeOwnCanvas();
    template <typename F>
    void ForEachScreenComponent(F&& f) {
        for (auto& ref : screenComponents)
            if (auto* c = dynamic_cast<IScreenComponent*>(ref.Get())) f(*c);
    }
    void DropHideSubscriptions();
    void CancelPendingHide();

    eng::Fresh<std::vector<std::pair<StateMachineCustomBehaviour*, Event<>::Id>>> hideSubscriptions_;
};

}  // namespace ink
