#pragma once
// The camera rig's authored values: a position offset and a look offset per game state, and the
// two easing factors. Read from "Data/CameraSettings".
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace ink {

struct CameraSettings {
    static constexpr const char* kAssetPath = "Data/CameraSettings";

    glm::vec3 menuPositionOffsets{0.0f};
    glm::vec3 gamePositionOffsets{0.0f};
    glm::vec3 resultPositionOffsets{0.0f};
    glm::vec3 shopPositionOffsets{0.0f};
    glm::vec3 menuRotationOffsets{0.0f};
    glm::vec3 gameRotationOffsets{0.0f};
    glm::vec3 resultRotationOffsets{0.0f};
    glm::vec3 shopRotationOffsets{0.0f};
    float cameraFollowSpeed = 0.1f;
    float cameraLookSpeed = 0.1f;
};

// Vectors are [x, y, z]; absent fields keep their defaults; a malformed, out-of-range or unknown field
// throws DataError with its name.
void from_json(const nlohmann::json& j, CameraSettings& s);

}  // namespace ink
