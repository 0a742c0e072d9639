/*
 * Turns the object by speed times deltaTime each update: 90 over 0.02 s adds 1.8 degrees.
 */
#include "src/core/RotationScript.h"

#include "engine/time/Time.h"

namespace ink {

void RotationScript::Update() {
    const glm::vec3 speed(X ? speedx : 0.0f, Y ? speedy : 0.0f, Z ? speedz : 0.0f);
    transform().Rotate(speed * eng::Time::deltaTime());
}

}  // namespace ink
