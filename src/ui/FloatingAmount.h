#pragma once
// FloatingAmount: "+N" rising from where a crate broke and fading away, so every pick-up says what
// it paid. It lives on the interface canvas and removes itself.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace ink {

class FloatingAmount : public eng::Component {
public:
    ENG_COMPONENT(FloatingAmount)

    float seconds = 0.9f;  // real time, so slow motion does not hold it up
    float rise = 140.0f;   // reference pixels

    // A "+amount" text under parent (a rectangle), centred at position in the parent's centred
    // coordinates.
    static FloatingAmount* Spawn(eng::GameObject& parent, glm::vec2 position, int amount, eng::Color colour);

    void Update() override;

private:
    float age_ = 0.0f;
    glm::vec2 start_{0.0f};
    eng::Color colour_{1.0f};
};

}  // namespace ink
