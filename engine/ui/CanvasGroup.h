#pragma once
// CanvasGroup: alpha and input settings for a whole subtree. Nested groups multiply their alpha
// and combine their flags (a group that ignores its parents starts afresh).
//   interactable false   nothing in the subtree reacts (buttons, fields, pointer handlers), but
//                        its graphics still catch the pointer, so touches do not fall through;
//   blocksRaycasts false the subtree's graphics are no pointer targets (touches pass through).
#include "engine/ui/UiBehaviour.h"

namespace eng {

class GameObject;

class CanvasGroup : public UiBehaviour {
public:
    ENG_COMPONENT(CanvasGroup)
    UiKind uiKind() const override { return UiKind::Group; }

    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined effect of the groups at and above an object.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    void Combine(Effect& e) const;  // applies this group (when enabled) to what its parents gave
    static Effect EffectOn(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object) { return EffectOn(object).interactable; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace eng
