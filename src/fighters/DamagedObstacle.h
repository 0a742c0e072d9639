#pragma once
#include "engine/scene/Component.h"
#include "src/fighters/HapticImpactType.h"
#include "src/fighters/IDamaged.h"

namespace ink {

// An arena obstacle that breaks once, on the first contact of any kind.
class DamagedObstacle : public eng::Component, public IDamaged {
public:
    ENG_COMPONENT(DamagedObstacle)

    bool shouldDisableAfterCollide = false;  // hide the obstacle once broken
    HapticImpactType collisionImpactType = HapticImpactType::Medium;
    bool isDamaged = false;

    void OnCollisionEnter(const eng::Collision& collision) override;
    void TryDamage() override;
    // Broken before this build (paid in an earlier run of the same match): no feedback, no payout.
    void SetBroken();

protected:
    virtual void Damage();
};

}  // namespace ink
