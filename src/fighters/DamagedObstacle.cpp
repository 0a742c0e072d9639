#include "src/fighters/DamagedObstacle.h"

namespace ink {

void DamagedObstacle::OnCollisionEnter(const eng::Collision&) {
    TryDamage();
}

void DamagedObstacle::TryDamage() {
    if (isDamaged) return;
    isDamaged = true;
    Damage();
}

void DamagedObstacle::Damage() {
    // The haptic pulse of collisionImpactType is played here once haptics exist.
    if (shouldDisableAfterCollide) gameObject().SetActive(false);
}

}  // namespace ink
