/*
 * Keeps two separate speeds and turns one of them into a velocity along z. The drag handlers set
 * currentSpeed for the player, while StartMove, StopMove and the buff routine set speed for a bot.
 * These setters only change state; CustomUpdate applies the speed that isPlayer selects on the
 * next tick.
 */
#include "src/fighters/CharacterMovement.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "src/fighters/Example.h"

namespace ink {

void CharacterMovement::Awake() {
    buffSpeedRoutine = 0;
}

Example* CharacterMovement::Ragdoll() const {
    return GetComponent<Example>();
}

void CharacterMovement::StartMove() {
    // A walk started while a buff is running takes the buff speed, not the base speed.
    speed = isBuffSpeed ? buffSpeed : BaseSpeed();
}

void CharacterMovement::StopMove() {
    speed = 0.0f;
}

void CharacterMovement::SetDirection(int dir) {
    direction = dir;
    if (dir != -1 && dir != 1) eng::Log::Error("set wrong direction");
}

void CharacterMovement::SwitchDirection() {
    direction = -direction;
}

void CharacterMovement::BuffSpeed(float time, float buff) {
    buffSpeed = buff;
    buffSpeedRoutine = StartRoutine(BuffSpeedRoutine(time, buff));
}

eng::Routine CharacterMovement::BuffSpeedRoutine(float time, float buff) {
    isBuffSpeed = true;
    speed = buff;
    co_await eng::WaitSeconds{time};
    if (std::abs(speed) < 1e-6f) speed = BaseSpeed();
    isBuffSpeed = false;
}

void CharacterMovement::CustomUpdate() {
    eng::Rigidbody* body = moveableRB.Get();
    if (isPlayer) {
        if (body) body->SetVelocity(glm::vec3(0.0f, 0.0f, 1.0f) * currentSpeed);
        // The player's arm flag is left alone here, since the drag handlers switch it on and off.
        return;
    }
    if (body) body->SetVelocity(glm::vec3(0.0f, 0.0f, 1.0f) * static_cast<float>(direction) * speed);
    if (Example* ragdoll = Ragdoll()) ragdoll->isCanRotHand = true;
}

void CharacterMovement::OnDraggingStart(DragType type) {
    if (Example* ragdoll = Ragdoll()) ragdoll->isCanRotHand = true;
    // The speed is read once, when the drag starts, and then held until OnDraggingEnd.
    currentSpeed = type == DragType::Left ? -back : BaseSpeed();
}

void CharacterMovement::OnDraggingEnd() {
    if (Example* ragdoll = Ragdoll()) ragdoll->isCanRotHand = false;
    currentSpeed = 0.0f;
}

}  // namespace ink
