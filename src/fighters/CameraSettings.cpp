#include "src/fighters/CameraSettings.h"

#include <nlohmann/json.hpp>

#include "src/core/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, CameraSettings& s) {
    JsonReader r(j);
    // Offsets are in metres from the fighter; past a kilometre the arena is out of sight.
    const Bounds offset = Bounds::Within(-1000, 1000);
    r.Optional("menuPositionOffsets", s.menuPositionOffsets, offset);
    r.Optional("gamePositionOffsets", s.gamePositionOffsets, offset);
    r.Optional("resultPositionOffsets", s.resultPositionOffsets, offset);
    r.Optional("shopPositionOffsets", s.shopPositionOffsets, offset);
    r.Optional("menuRotationOffsets", s.menuRotationOffsets, offset);
    r.Optional("gameRotationOffsets", s.gameRotationOffsets, offset);
    r.Optional("resultRotationOffsets", s.resultRotationOffsets, offset);
    r.Optional("shopRotationOffsets", s.shopRotationOffsets, offset);
    // A factor outside [0, 1] would overshoot or run away from the target every frame.
    r.Optional("cameraFollowSpeed", s.cameraFollowSpeed, Bounds::Within(0, 1));
    r.Optional("cameraLookSpeed", s.cameraLookSpeed, Bounds::Within(0, 1));
    r.RejectUnknownFields();
}

}  // namespace ink
