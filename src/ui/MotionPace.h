#pragma once
// MotionPace: keeps the interface animators of its object at the player's motion pace, so that with
// reduced motion the show, hide and pop animations are over sooner. The pace is applied whenever the
// object becomes active and when the switch changes while it is.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"

namespace ink {

class MotionPace : public eng::Component {
public:
    ENG_COMPONENT(MotionPace)

    std::vector<eng::Ref<eng::Animator>> animators;  // empty: the animators on this object

    void OnEnable() override;
    void OnDisable() override;
    void Apply();

private:
    eng::Fresh<bool> subscribed_{false};
};

}  // namespace ink
