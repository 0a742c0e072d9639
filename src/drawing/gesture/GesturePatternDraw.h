#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "src/drawing/gesture/GesturePattern.h"

namespace ink {

// The ghost of the template on the drawing panel, as line segments for the UI's line graphic.
class GesturePatternDraw {
public:
    struct Segment {
        glm::vec2 from;
        glm::vec2 to;
    };

    std::shared_ptr<const GesturePattern> pattern;  // null draws nothing
    float endingSize = 0.0f;                        // half-size of the X on each line's last point
    glm::vec4 color{1.0f};

    // The template's lines fitted into the rectangle (aspect kept, centred), as segments between
    // consecutive points, a closed line also back to its start, and, when endingSize > 0, an X
    // over each line's last point.
    std::vector<Segment> BuildSegments(glm::vec2 rectMin, glm::vec2 rectSize) const;
};

}  // namespace ink
