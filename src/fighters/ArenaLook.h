#pragma once
// ArenaLook: on the level's root, puts the location's sky and light into the scene while the level
// is live, and lays the fighters' shadows on the walkway (fading at its ends, gone over the void).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "src/fighters/ArenaLooks.h"

namespace eng {
class BlobShadow;
}

namespace ink {

class ArenaLook : public eng::Component {
public:
    ENG_COMPONENT(ArenaLook)

    ArenaLookInfo look;
    // The walkway's top in the level's space: its height and its extent in x and z.
    float groundHeight = 0.0f;
    glm::vec2 groundMin{-1.0f};
    glm::vec2 groundMax{1.0f};

    // The sky, ambient and sun of look, in the render settings and the scene's light.
    void Apply() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    // The shadows under the level, found again whenever the scene's watched epoch moves.
    eng::Fresh<std::vector<eng::BlobShadow*>> shadows_;
    eng::Fresh<std::uint64_t> shadowsEpoch_{0};
};

}  // namespace ink
