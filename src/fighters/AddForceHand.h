#pragma once
// A hand that shoves whatever ragdoll it touches on another physics layer: an impulse along +z of
// 250 to 450 on that ragdoll's main body.
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

namespace ink {

class AddForceHand : public eng::Component {
public:
    ENG_COMPONENT(AddForceHand)

    static constexpr float kMinForce = 250.0f;
    static constexpr float kMaxForce = 450.0f;

    void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace ink
