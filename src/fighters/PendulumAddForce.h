#pragma once
#include <glm/glm.hpp>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace ink {

class Character;

// On the moving part of a pendulum: a fighter it touches dies at once, and a
// few frames later its limp body is flung along the swing.
class PendulumAddForce : public eng::Component {
public:
    ENG_COMPONENT(PendulumAddForce)

    static constexpr float kPushForce = 350.0f;
    static constexpr float kPushStun = 0.5f;
    static constexpr int kPushDelayFrames = 4;

    glm::vec3 dir{0.0f};  // the last movement direction, unit length or zero
    glm::vec3 prevPos{0.0f};

    void Awake() override { prevPos = transform().position(); }
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    eng::Routine PushAfterFrames(eng::Ref<Character> character);
};

}  // namespace ink
