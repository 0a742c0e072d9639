/*
 * Hands the scene a delayed destroy request on enabling, instead of counting the time itself.
 */
#include "src/core/DestroyAfterTime.h"

#include "engine/scene/Scene.h"

namespace ink {

void DestroyAfterTime::OnEnable() {
    gameObject().scene().Destroy(&gameObject(), timeToDestroy);
}

}  // namespace ink
