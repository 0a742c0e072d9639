#pragma once
// CharacterMovement: walks a fighter along the world z axis by replacing the whole velocity of its
// movement body every frame tick (CustomUpdate, called by the fighter). The player follows the drag
// input (right: forward at the base speed, left: back at `back`, release: stop); a bot walks at
// `speed` in its `direction` and always swings its arm. Speed buffs raise the speed for a while.
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "src/drawing/DragType.h"

namespace ink {

class RagdollBalance;
using Example = RagdollBalance;

class CharacterMovement : public eng::Component {
public:
    ENG_COMPONENT(CharacterMovement)

    // Fields, named as the game names them.
    eng::Ref<eng::Rigidbody> moveableRB;
    float back = 3.0f;
    float baseSpeed = 3.0f;
    int direction = 1;
    float speed = 0.0f;
    float currentSpeed = 0.0f;
    bool isBuffSpeed = false;
    float buffSpeed = 0.0f;
    eng::RoutineHandle buffSpeedRoutine = 0;
    // Until the fighter class answers it: whether this is the player's fighter (else a bot's).
    bool isPlayer = true;

    // The fighter's speed skill; until the fighter class supplies it, `baseSpeed`.
    float BaseSpeed() const { return baseSpeed; }
    int Direction() const { return direction; }
    eng::Rigidbody* MoveableRB() const { return moveableRB.Get(); }
    void SetMoveableRB(eng::Rigidbody* body) { moveableRB = body; }

    void StartMove();
    void StopMove();
    void SetDirection(int dir);
    void SwitchDirection();
    void BuffSpeed(float time, float buff);
    void CustomUpdate();

    // The drag handlers (subscribed to the level's input while enabled).
    void OnDraggingStart(DragType type);
    void OnDraggingEnd();

    void Awake() override;

private:
    Example* Ragdoll() const;
    eng::Routine BuffSpeedRoutine(float time, float buff);
};

}  // namespace ink
