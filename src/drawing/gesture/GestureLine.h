#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace ink {

// One line of a drawing, in drawing order.
class GestureLine {
public:
    std::vector<glm::vec2> points;
    // The line is a loop: its last point joins its first.
    bool closedLine = false;
};

}  // namespace ink
