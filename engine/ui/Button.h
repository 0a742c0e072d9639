#pragma once
// Button: a click target with listeners. While pressed (and the pointer is still over it) it draws
// at pressedScale (0.94) with its target graphic tinted by pressedTint; released, it springs back
// over releaseSeconds (real time, so slow motion does not slow the UI). A button that is not
// interactable (itself or through a canvas group) shows disabledTint and never clicks.
// Clones start without listeners: those belong to whoever added them.
#include <functional>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"
#include "engine/scene/Fresh.h"

namespace eng {

class Button : public UiBehaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    ENG_COMPONENT(Button)
    UiKind uiKind() const override { return UiKind::Button; }

    Button() = default;

    ListenerId AddClickListener(std::function<void()> listener) { return onClick.Add(std::move(listener)); }
    bool RemoveClickListener(ListenerId id) { return onClick.Remove(id); }
    void RemoveAllClickListeners() { onClick.RemoveAll(); }
    UiEvent<> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    // Raises the click as a tap would (nothing when not interactable or inactive).
    void Click();

    // The graphic tinted on press (the first graphic on the button's object when unset).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

    glm::vec4 normalTint{1.0f};
    glm::vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.94f;
    float releaseSeconds = 0.1f;

    // The press animation's scale now (drawing only).
    float visualScale() const { return visualScale_; }
    bool pressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyTint(bool lookPressed);

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Fresh<bool> pressed_{false};
    Fresh<float> visualScale_{1.0f};
    Fresh<float> releaseT_{1.0f};
};

}  // namespace eng
