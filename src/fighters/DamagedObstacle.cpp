/*
 * Breaks an obstacle once: a collision goes through TryDamage to the virtual Damage, while
 * SetBroken reaches the same state without the haptic pulse.
 */
#include "src/fighters/DamagedObstacle.h"

#include "engine/platform/Haptics.h"

namespace ink {

void DamagedObstacle::OnCollisionEnter(const eng::Collision&) {
    TryDamage();
}

void DamagedObstacle::TryDamage() {
    if (isDamaged) return;
    // Set before Damage runs, so a contact raised during it is turned away.
    isDamaged = true;
    Damage();
}

void DamagedObstacle::SetBroken() {
    isDamaged = true;
    if (shouldDisableAfterCollide) gameObject().SetActive(false);
}

void DamagedObstacle::Damage() {
    eng::Haptics::Impact(static_cast<eng::HapticImpact>(collisionImpactType));
    if (shouldDisableAfterCollide) gameObject().SetActive(false);
}

}  // namespace ink
