#pragma once
// One control point of a spline, in the spline's local space.
#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace eng {

// How a point's two tangents relate. The curve through the points is the same for every type; the
// type is kept for authored data and for tools that edit tangents.
enum class SplinePointType {
    SmoothMirrored,  // tangents opposite and of equal length
    Broken,          // tangents independent
    SmoothFree,      // tangents opposite, lengths independent
};

struct SplinePoint {
    SplinePointType type = SplinePointType::SmoothMirrored;
    glm::vec3 position{0.0f};
    Color color{1.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};  // the preferred "up" of a tube's cross-section here
    float size = 1.0f;                   // multiplies the tube radius at this point
    glm::vec3 tangent{0.0f};
    glm::vec3 tangent2{0.0f};

    SplinePoint() = default;
    explicit SplinePoint(const glm::vec3& p) : position(p) {}
};

}  // namespace eng
