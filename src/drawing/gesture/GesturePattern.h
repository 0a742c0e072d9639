#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "src/drawing/gesture/GestureData.h"

namespace ink {

// A weapon template the player has to copy. Read-only once handed to a Recognizer: the
// recognizer keeps its normalised features for as long as the template lives.
class GesturePattern {
public:
    std::string id;
    std::vector<glm::vec2> points;  // authoring aid; the matcher reads `gesture`
    GestureData gesture;
    // Lines of a drawing are compared with the template's lines only in their drawn order.
    bool useLinesOrder = false;
    // Each line is compared only in its drawn direction.
    bool useLinesDirections = false;
};

}  // namespace ink
