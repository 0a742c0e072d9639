#pragma once
// The camera rig's authored values: a position offset and a look offset per game state, and the
// two easing factors. Read from "Data/CameraSettings".
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace ink {

// How the match camera frames both fighters. Shares are of the picture's width and height.
struct FightFraming {
    float widthShare = 0.7f;        // both fighters inside the middle share of the width
    float middleHeight = 0.555f;    // viewport height of the fighters' middle
    float lowestFeet = 0.47f;       // feet stay above this height (the drawing panel is below)
    float highestHead = 0.64f;      // heads stay under this height (the health panels are above)
    float headRise = 0.9f;          // from the followed body up to the top of the head, metres
    float feetDrop = 1.05f;         // from the followed body down to the soles, metres
    float minDistance = 9.0f;       // the closest the camera comes, metres
    float maxDistance = 24.0f;      // beyond this it stops zooming out (the edge marker takes over)
    float smoothTime = 0.2f;        // real seconds a critically damped spring takes to close most of a gap
};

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
    FightFraming framing;
};

// Vectors are [x, y, z]; absent fields keep their defaults; a malformed, out-of-range or unknown field
// throws DataError with its name.
void from_json(const nlohmann::json& j, CameraSettings& s);

}  // namespace ink
