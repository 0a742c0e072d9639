#pragma once
#include <glm/glm.hpp>

namespace eng {
class Transform;
}

namespace ink {

// Copies of vectors with one component replaced, and one-component edits of a transform's local pose.
struct VectorUtills {
    static glm::vec3 ToVector3(const glm::vec2& v) { return {v.x, v.y, 0.0f}; }
    static glm::vec3 SetX(glm::vec3 v, float x) {
        v.x = x;
        return v;
    }
    static glm::vec3 SetY(glm::vec3 v, float y) {
        v.y = y;
        return v;
    }
    static glm::vec3 SetZ(glm::vec3 v, float z) {
        v.z = z;
        return v;
    }
    static glm::vec2 SetY(glm::vec2 v, float y) {
        v.y = y;
        return v;
    }

    // The local position.
    static void SetXPosition(eng::Transform& transform, float x);
    static void SetYPosition(eng::Transform& transform, float y);
    static void SetZPosition(eng::Transform& transform, float z);
    // The local Euler angles, in degrees.
    static void SetXRotation(eng::Transform& transform, float x);
    static void SetYRotation(eng::Transform& transform, float y);
    static void SetZRotation(eng::Transform& transform, float z);
};

}  // namespace ink
