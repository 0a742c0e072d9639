#pragma once
// A pick-up that grants a speed buff to the fighter whose body enters it, then (by default) goes.
#include "engine/scene/Component.h"

namespace eng {
class Collider;
}

namespace ink {

class AddSpeedBuff : public eng::Component {
public:
    ENG_COMPONENT(AddSpeedBuff)

    float speed = 0.0f;
    float time = 0.0f;  // seconds
    bool destroyAfterUse = true;

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace ink
