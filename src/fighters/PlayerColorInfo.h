#pragma once
#include <glm/vec4.hpp>
#include <string>

namespace ink {

// One colour the player can wear, with the swatch image the shop shows for it.
struct PlayerColorInfo {
    glm::vec4 Color{1.0f};
    std::string Sprite;
};

}  // namespace ink
